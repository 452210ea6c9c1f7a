// A data folder named by TARVAS3_DATA holding the generated scene pictures, written once for
// the test program; tests that damage a file write their own folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/SceneWriter.h"

namespace scenetest {

// The folders (and screenshots) named for the test program, removed when it ends.
inline std::vector<std::string>& MadeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

inline std::string TempFolder(const char* what) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-" + what + "-" + std::to_string(getpid());
  if (MadeFolders().empty())
    std::atexit([] {
      std::error_code ec;
      for (const std::string& f : MadeFolders()) {
        std::filesystem::remove_all(f, ec);
        std::filesystem::remove(f + ".bmp", ec);  // a screenshot named after it
      }
    });
  MadeFolders().push_back(folder);
  return folder;
}

// The generated scene files, written on first use.
inline const std::string& GeneratedSceneFolder() {
  static const std::string folder = [] {
    const std::string f = TempFolder("scenes");
    EXPECT_TRUE(WriteSceneFiles(f));
    return f;
  }();
  return folder;
}

class SceneDataTest : public ::testing::Test {
 protected:
  void SetUp() override { UseFolder(GeneratedSceneFolder()); }
  void TearDown() override { unsetenv("TARVAS3_DATA"); }
  static void UseFolder(const std::string& folder) { setenv("TARVAS3_DATA", folder.c_str(), 1); }
  // A folder of its own with one file replaced by the bytes (the others generated).
  static std::string FolderWith(const char* what, const char* name, const std::vector<u8>& bytes) {
    const std::string f = TempFolder(what);
    MakeFolders(f);
    WriteFileReplacingAtPath(f + "/" + name, bytes.data(), bytes.size());
    return f;
  }
};

}  // namespace scenetest
