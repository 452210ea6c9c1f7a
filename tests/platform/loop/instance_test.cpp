// One running game: the lock, the second start, the call to come forward.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/loop/SingleInstance.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder name of its own, so tests running side by side do not meet on one lock.
// The folder is not created here: Start makes it when needed, and remove_all accepts a missing
// one.
class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    m_folder = fs::temp_directory_path() / ("tarvas3-instance-" + std::to_string(seed()) + std::to_string(seed()));
  }
  void TearDown() override { fs::remove_all(m_folder); }

  fs::path m_folder;
};

TEST_F(InstanceTest, SecondStartAsksTheFirstToComeForward) {
  CSingleInstance first(m_folder.string());
  int calls = 0;
  first.SetComeForwardCallback([&calls] { ++calls; });
  EXPECT_EQ(first.Poll(), 0);  // not started: nothing to poll
  ASSERT_EQ(first.Start(), CSingleInstance::kFirst);
  EXPECT_TRUE(first.IsFirst());
  EXPECT_EQ(first.Poll(), 0);  // nobody asked; does not block

  CSingleInstance second(m_folder.string());
  // Start itself sends the request when it finds a running instance, which is why the first poll
  // below returns 1 without a separate call.
  EXPECT_EQ(second.Start(), CSingleInstance::kRunning);
  EXPECT_FALSE(second.IsFirst());
  EXPECT_EQ(second.Poll(), 0);
  EXPECT_EQ(first.Poll(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(first.Poll(), 0);

  // Two more starts, one poll: each request is taken.
  CSingleInstance third(m_folder.string());
  EXPECT_EQ(third.Start(), CSingleInstance::kRunning);
  // One request came from Start and one from this call, so the next poll takes 2 and the callback
  // total goes from 1 to 3.
  EXPECT_TRUE(third.AskRunningToComeForward());
  EXPECT_EQ(first.Poll(), 2);
  EXPECT_EQ(calls, 3);

  // When the first ends, the next start is the first again.
  first.Stop();
  CSingleInstance next(m_folder.string());
  EXPECT_EQ(next.Start(), CSingleInstance::kFirst);
  // An object that was never started can ask too, and the request outlives the temporary that made
  // it.
  EXPECT_TRUE(CSingleInstance(m_folder.string()).AskRunningToComeForward());
  EXPECT_EQ(next.Poll(), 1);
}

TEST_F(InstanceTest, AnotherProcessIsTurnedAway) {
  CSingleInstance running(m_folder.string());
  int calls = 0;
  running.SetComeForwardCallback([&calls] { ++calls; });
  ASSERT_EQ(running.Start(), CSingleInstance::kFirst);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CSingleInstance late(m_folder.string());
    // The exit code carries the result, since a failed expectation in the child would not reach
    // the parent's test run. _exit also skips destructors and TearDown, so the child's copy of the
    // running instance cleans up nothing the parent still uses.
    _exit(late.Start() == CSingleInstance::kRunning ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(running.Poll(), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(InstanceTest, StaleFilesOfADeadInstanceDoNotMatter) {
  fs::create_directories(m_folder);
  // Both files exist but no live process holds them. Start must still win the lock, and the later
  // request must get through despite an ordinary file under the socket's name.
  std::ofstream(m_folder / "tarvas3.lock") << "12345\n";
  std::ofstream(m_folder / "tarvas3.sock") << "left over";
  CSingleInstance instance(m_folder.string());
  int calls = 0;
  instance.SetComeForwardCallback([&calls] { ++calls; });
  ASSERT_EQ(instance.Start(), CSingleInstance::kFirst);
  EXPECT_EQ(CSingleInstance(m_folder.string()).Start(), CSingleInstance::kRunning);
  EXPECT_EQ(instance.Poll(), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(InstanceTest, FolderComesFromTheRuntimeDirectory) {
  setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
  EXPECT_EQ(CSingleInstance::DefaultFolder(), (m_folder / "tarvas3").string());
  EXPECT_EQ(CSingleInstance().GetFolder(), (m_folder / "tarvas3").string());
  unsetenv("XDG_RUNTIME_DIR");
  // Without the variable the path carries the user id, so users sharing /tmp get separate locks.
  EXPECT_EQ(CSingleInstance::DefaultFolder(), "/tmp/tarvas3-" + std::to_string(getuid()));

  // A folder that cannot be made gives no lock, and the caller may run.
  std::ofstream(m_folder.string() + ".file") << "x";
  // The parent of "sub" is an ordinary file, so creating the folder fails whatever the user's
  // rights.
  CSingleInstance blocked(m_folder.string() + ".file/sub");
  EXPECT_EQ(blocked.Start(), CSingleInstance::kNoLock);
  // This file lies beside m_folder, not inside it, so TearDown would leave it behind.
  fs::remove(m_folder.string() + ".file");
}

}  // namespace
