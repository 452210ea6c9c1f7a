// A save over an existing slot cut short at every step that changes a file (a child process
// ends there, halfway through a write for a write), then the slot loaded by a fresh process:
// it holds the old save or the new one, whole, never a mix and never neither. A full disc and a
// folder that takes no files fail the save with its message and keep the old one.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "save_fixture.h"

using namespace savetest;

namespace {

const char kOpenFailed[] = "세이브 데이터를 여는데 실패했습니다.";
constexpr int kCutStatus = 42;     // the child ended at its cut
constexpr int kSavedStatus = 43;   // the save ran to its end before the cut was reached
constexpr int kRefusedStatus = 44; // the save said it failed

int g_cutAt = 0;
int g_steps = 0;

int CutAtStep(CFileStep step, int fd, const void* data, std::size_t size) {
  if (++g_steps < g_cutAt) return 0;
  // Half the bytes reach the file, then the power is gone.
  if (step == CFileStep::kWrite && fd >= 0) (void)!::write(fd, data, size / 2);
  _exit(kCutStatus);
}

CFileStep g_failKind = CFileStep::kWrite;
int g_failErrno = 0;
int FailKind(CFileStep step, int, const void*, std::size_t) { return step == g_failKind ? g_failErrno : 0; }

void RestoreBeforeLoad() {
  g_World.PhaseField() = 9;
  g_World.PreviousPhaseField() = 3;
}

class SaveCuts : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    BuildFixtureWorld();
    ASSERT_TRUE(Save("User1.zd"));
    m_oldSum = SavedStateChecksum();
    m_oldState = UserFile("User1.zdp");
    m_oldChronicle = UserFile("User1.zdc");
    // The new game differs in the state file and in the chronicle.
    g_World.YearField() = 1250;
    g_World.Chronicle().StoreEvent(1249, 2, kChronicleWorld, "a later season", 255);
    m_newSum = SavedStateChecksum();
    ASSERT_NE(m_oldSum, m_newSum);
  }
  void TearDown() override {
    SetFileFaultHook(nullptr);
    SaveTest::TearDown();
  }

  // The user's folder as the old save left it.
  void PutBackOldSave() {
    for (const std::string& name : UserFiles()) std::remove((m_user + "/" + name).c_str());
    for (const auto& [name, bytes] : {std::pair{"User1.zdp", &m_oldState}, std::pair{"User1.zdc", &m_oldChronicle}}) {
      FILE* f = std::fopen((m_user + "/" + name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(bytes->data(), 1, bytes->size(), f), bytes->size());
      std::fclose(f);
    }
  }

  // Runs the body in a child process and gives its exit status (-1 when it did not exit).
  template <typename F>
  static int InChild(F body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The slot loaded by a fresh process: the checksum of what it loaded, or 0 when it refused.
  static std::uint64_t LoadedInChild() {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    InChild([&] {
      ::close(fds[0]);
      ReconstructWorld();
      std::string messages;
      std::uint64_t sum = 0;
      if (Load("User1.zd", &messages) && messages.empty()) {
        RestoreBeforeLoad();
        sum = SavedStateChecksum();
      }
      (void)!::write(fds[1], &sum, sizeof sum);
      return 0;
    });
    ::close(fds[1]);
    std::uint64_t sum = 0;
    if (::read(fds[0], &sum, sizeof sum) != static_cast<ssize_t>(sizeof sum)) sum = 0;
    ::close(fds[0]);
    return sum;
  }

  std::uint64_t m_oldSum = 0;
  std::uint64_t m_newSum = 0;
  std::vector<u8> m_oldState;
  std::vector<u8> m_oldChronicle;
};

TEST_F(SaveCuts, ACutAtAnyStepLeavesTheOldSaveOrTheNewOneWhole) {
  int cuts = 0;
  int oldOnes = 0;
  int newOnes = 0;
  for (int at = 1;; ++at) {
    PutBackOldSave();
    const int status = InChild([at] {
      g_cutAt = at;
      g_steps = 0;
      SetFileFaultHook(CutAtStep);
      const bool saved = SaveGame("User1.zd");
      SetFileFaultHook(nullptr);
      return saved ? kSavedStatus : kRefusedStatus;
    });
    if (status == kSavedStatus) break;  // every step has been cut
    ASSERT_EQ(status, kCutStatus) << "cut " << at;
    ++cuts;
    const std::uint64_t loaded = LoadedInChild();
    EXPECT_TRUE(loaded == m_oldSum || loaded == m_newSum) << "cut " << at;
    oldOnes += loaded == m_oldSum;
    newOnes += loaded == m_newSum;
    // The next process finished or dropped what the cut left: the slot's two files alone.
    EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User1.zdc", "User1.zdp"})) << "cut " << at;
  }
  std::printf("save cut at %d steps: %d loaded the old save, %d the new one\n", cuts, oldOnes, newOnes);
  EXPECT_GE(cuts, 15);
  EXPECT_GT(oldOnes, 0);
  EXPECT_GT(newOnes, 0);
  // Uncut, the save is the new one.
  PutBackOldSave();
  ASSERT_TRUE(Save("User1.zd"));
  EXPECT_EQ(LoadedInChild(), m_newSum);
}

TEST_F(SaveCuts, AFullDiscOrAFolderThatTakesNoFilesKeepsTheOldSave) {
  const struct {
    const char* what;
    CFileStep step;
    int error;
  } cases[] = {
      {"no space left for a write", CFileStep::kWrite, ENOSPC},
      {"no space left for the flush", CFileStep::kSync, ENOSPC},
      {"the folder takes no new file", CFileStep::kCreate, EACCES},
      {"the folder takes no rename", CFileStep::kRename, EACCES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutBackOldSave();
    g_failKind = c.step;
    g_failErrno = c.error;
    SetFileFaultHook(FailKind);
    std::string messages;
    const bool saved = Save("User1.zd", &messages);
    SetFileFaultHook(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_NE(messages.find(kOpenFailed), std::string::npos) << messages;
    EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User1.zdc", "User1.zdp"}));
    EXPECT_TRUE(UserFile("User1.zdp") == m_oldState);
    EXPECT_TRUE(UserFile("User1.zdc") == m_oldChronicle);
    // The game goes on: its world is the one it had, and the next save goes through.
    EXPECT_EQ(g_World.Year(), 1250);
    ASSERT_TRUE(Save("User1.zd"));
    EXPECT_EQ(LoadedInChild(), m_newSum);
  }
}

}  // namespace
