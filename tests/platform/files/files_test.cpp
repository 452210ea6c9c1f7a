// Kernel file functions: where files are found, refused names, whole-file replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// Runs the Win32-style file calls against a throwaway folder tree, where environment variables say
// which folder holds the data files and which one takes the user's saves. The calls under test get
// bare file names, while Put and Get reach the same files by full path through standard streams,
// so each side checks the other. Reads try the user's folder before the data folder, and writes go
// to the user's folder alone. The replacement tests follow one order: begin, write, then commit,
// cancel or close. After it they check both the contents and that no extra file remains.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    m_root = fs::temp_directory_path() / ("tarvas3-files-" + std::to_string(seed()) + std::to_string(seed()));
    // Only the data folder is made here. The share folder stays absent, because one test checks
    // that the first write creates it.
    fs::create_directories(m_root / "data");
    setenv("TARVAS3_DATA", (m_root / "data").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path Data(const std::string& name) const { return m_root / "data" / name; }
  // The code under test adds the tarvas3 level itself; XDG_DATA_HOME names only the folder above
  // it.
  fs::path User(const std::string& name) const { return m_root / "share" / "tarvas3" / name; }

  // Makes missing parent folders first, so it can fill any place in the tree. The stream is a
  // temporary that closes at the end of its statement, so the text is on disc before the next call
  // looks for it.
  static void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, just like an empty one. Where the
  // difference matters, UserFiles shows whether the name exists.
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reads through the code under test, at most 256 bytes. A failed open returns the marker at
  // once, so the caller can still ask GetLastError for the reason.
  static std::string ReadAll(LPCSTR name) {
    HANDLE file = CreateFile(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
  }
  // The names in the user's folder: no temporary file may be left behind.
  std::vector<std::string> UserFiles() const {
    std::vector<std::string> names;
    if (!fs::exists(m_root / "share" / "tarvas3")) return names;
    for (const auto& entry : fs::directory_iterator(m_root / "share" / "tarvas3")) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order, so the names are sorted to compare with a literal
    // list. Folders are listed as well as files.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_root;
};

TEST_F(FilesTest, FindsDataFilesIgnoringLetterCase) {
  Put(Data("SCEDAT1.ZD"), "disc");
  EXPECT_EQ(ReadAll("SceDat1.zd"), "disc");
  EXPECT_EQ(ReadAll("scedat1.zd"), "disc");
  // The exact name wins over one that differs in case.
  Put(Data("SceDat1.zd"), "exact");
  EXPECT_EQ(ReadAll("SceDat1.zd"), "exact");
  EXPECT_EQ(ReadAll("SCEDAT1.ZD"), "disc");
  EXPECT_EQ(ReadAll("SceDat2.zd"), "<none>");
  // This is the error left by the CreateFile inside ReadAll, so no other file call may come
  // between the two lines.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A folder of that name is no file.
  fs::create_directories(Data("Music.zd"));
  EXPECT_EQ(ReadAll("Music.zd"), "<none>");

  // Without TARVAS3_DATA the working folder is the data folder.
  unsetenv("TARVAS3_DATA");
  const fs::path before = fs::current_path();
  fs::current_path(m_root / "data");
  // Two files now match when case is ignored, and neither is spelled exactly like this. The
  // expected one is SCEDAT1.ZD, which also comes first in byte order.
  EXPECT_EQ(ReadAll("scedat1.ZD"), "disc");
  // The working folder belongs to the whole process, so it is put back before TearDown removes the
  // tree it points into.
  fs::current_path(before);
}

TEST_F(FilesTest, SavesGoToTheUserFolderWhichIsReadFirst) {
  // The same name in the data folder shows two things later: that the save hides it when read, and
  // that writing leaves it alone.
  Put(Data("User1.zdp"), "old disc save");
  EXPECT_FALSE(fs::exists(m_root / "share"));
  HANDLE file = CreateFile("User1.zdp", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);  // the folder is made on first use
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "new save", 8, &written, nullptr));
  EXPECT_EQ(written, 8u);
  EXPECT_EQ(GetFileSize(file, nullptr), 8u);
  // Three back from the end of 8 bytes is offset 5, where "new save" continues with "ave".
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 5u);
  char tail[4] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, tail, 3, &read, nullptr));
  EXPECT_STREQ(tail, "ave");
  // A target before the start of the file is refused with its own error code.
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(CloseHandle(file));  // closed already

  EXPECT_EQ(Get(Data("User1.zdp")), "old disc save");  // the data folder is never written
  EXPECT_EQ(Get(User("User1.zdp")), "new save");
  EXPECT_EQ(ReadAll("User1.zdp"), "new save");
  EXPECT_EQ(GetUserFolder(), (m_root / "share" / "tarvas3").string());

  // Creating a new file refuses an existing one, which the caller then empties.
  EXPECT_EQ(CreateFile("User1.zdp", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  // Unlike CREATE_NEW, this needs the file to exist and cuts it to zero length, which the last
  // check of the test sees.
  file = CreateFile("User1.zdp", GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReadFile(file, tail, 1, &read, nullptr));  // opened for writing only
  CloseHandle(file);
  EXPECT_EQ(Get(User("User1.zdp")), "");
}

TEST_F(FilesTest, UserFolderDefaultsUnderHome) {
  // With no XDG_DATA_HOME the folder is built from HOME, so both are set inside the tree's root
  // and the real home is not consulted.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", (m_root / "home").c_str(), 1);
  EXPECT_EQ(GetUserFolder(), (m_root / "home" / ".local" / "share" / "tarvas3").string());
  setenv("XDG_DATA_HOME", "relative/path", 1);  // only an absolute path counts
  EXPECT_EQ(GetUserFolder(), (m_root / "home" / ".local" / "share" / "tarvas3").string());
  setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
  EXPECT_EQ(GetConfigFolder(), (m_root / "config" / "tarvas3").string());
}

TEST_F(FilesTest, RefusesNamesThatLeaveTheFolders) {
  // This lies one level above the data folder, exactly where "../secret.zd" would lead. Its text
  // is checked at the end.
  Put(m_root / "secret.zd", "outside");
  Put(Data("inside.zd"), "inside");
  // MAX_PATH characters leave no room for the closing null in a buffer of MAX_PATH. The table
  // keeps a pointer into this string, so it must outlive the loop.
  const std::string tooLong(MAX_PATH, 'a');
  const struct {
    const char* name;
    DWORD error;
  } cases[] = {
      {"", ERROR_INVALID_NAME},           {"../secret.zd", ERROR_INVALID_NAME},
      {"..", ERROR_INVALID_NAME},         {".", ERROR_INVALID_NAME},
      {"data/inside.zd", ERROR_INVALID_NAME}, {"data\\inside.zd", ERROR_INVALID_NAME},
      {"/etc/passwd", ERROR_INVALID_NAME}, {"a..zd", ERROR_INVALID_NAME},
      {tooLong.c_str(), ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IsBareFileName(c.name));
    // Opening and both ways of creating must refuse the name with the same error, so the check
    // cannot depend on whether a file is there.
    for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, CREATE_NEW}) {
      const DWORD access = disposition == OPEN_EXISTING ? GENERIC_READ : GENERIC_WRITE;
      EXPECT_EQ(CreateFile(c.name, access, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(BeginReplaceFile(c.name), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFileReplacing(c.name, "x", 1));
  }
  EXPECT_EQ(CreateFile(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsBareFileName("User3.zdp"));
  EXPECT_EQ(Get(m_root / "secret.zd"), "outside");
  // None of the refused creations may leave even an empty file in the user's folder.
  EXPECT_TRUE(UserFiles().empty());
}

TEST_F(FilesTest, ReplacingWritesWholeOrLeavesTheOldFile) {
  ASSERT_TRUE(WriteFileReplacing("User2.zdp", "first", 5));
  EXPECT_EQ(Get(User("User2.zdp")), "first");
  ASSERT_TRUE(WriteFileReplacing("User2.zdp", "second", 6));
  EXPECT_EQ(Get(User("User2.zdp")), "second");

  // Given up halfway: by cancelling, or by closing without committing.
  HANDLE file = BeginReplaceFile("User2.zdp");
  // From here the writes go to a file apart from the old one, which stays readable under its name
  // until a commit.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "half", 4, &written, nullptr));
  CancelReplaceFile(file);
  file = BeginReplaceFile("User2.zdp");
  EXPECT_TRUE(WriteFile(file, "half", 4, &written, nullptr));
  EXPECT_TRUE(CloseHandle(file));
  // Closing has already given the replacement up, so its handle can no longer be committed.
  EXPECT_FALSE(CommitReplaceFile(file));
  EXPECT_EQ(Get(User("User2.zdp")), "second");
  EXPECT_EQ(UserFiles(), std::vector<std::string>{"User2.zdp"});
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileIntact) {
  // 2 << 20 is 2,097,152 bytes, twice the limit of 1 << 20 set below, so writing it must fail
  // partway.
  const std::string big(2 << 20, 'B');
  ASSERT_TRUE(WriteFilesReplacing("User5.zdp", "state", 5, "User5.zdc", "chronicle", 9));
  {
    CFileSizeLimit limit(1 << 20);  // high enough to spare a log file that takes the test's output
    HANDLE file = BeginReplaceFile("User5.zdp");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(file, big.data(), static_cast<DWORD>(big.size()), &written, nullptr));
    EXPECT_LT(written, big.size());
    // The result is not checked, since what counts is that the handle remembers the earlier
    // failure and the commit refuses.
    WriteFile(file, "more", 4, &written, nullptr);  // a later write that fits does not mend it
    EXPECT_FALSE(CommitReplaceFile(file));

    // A pair: the second file fails, so neither is replaced.
    EXPECT_FALSE(WriteFilesReplacing("User5.zdp", "new state", 9, "User5.zdc", big.data(), big.size()));
    // The same pair again through separate handles: the first is written whole, but the failure of
    // the second must hold both back.
    HANDLE state = BeginReplaceFile("User5.zdp");
    HANDLE chronicle = BeginReplaceFile("User5.zdc");
    EXPECT_TRUE(WriteFile(state, "new state", 9, &written, nullptr));
    EXPECT_FALSE(WriteFile(chronicle, big.data(), static_cast<DWORD>(big.size()), &written, nullptr));
    EXPECT_FALSE(CommitReplaceFiles(state, chronicle));
  }
  // The limit ended with the block above. Both old texts must be there, and the list shows that
  // the failed attempts left nothing.
  EXPECT_EQ(Get(User("User5.zdp")), "state");
  EXPECT_EQ(Get(User("User5.zdc")), "chronicle");
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User5.zdc", "User5.zdp"}));

  // Both written whole: both replaced.
  HANDLE state = BeginReplaceFile("User5.zdp");
  HANDLE chronicle = BeginReplaceFile("User5.zdc");
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(state, "new state", 9, &written, nullptr));
  // The write that failed under the limit now succeeds whole.
  EXPECT_TRUE(WriteFile(chronicle, big.data(), static_cast<DWORD>(big.size()), &written, nullptr));
  EXPECT_TRUE(CommitReplaceFiles(state, chronicle));
  EXPECT_EQ(Get(User("User5.zdp")), "new state");
  // Compared inside EXPECT_TRUE, so a mismatch does not print two megabytes.
  EXPECT_TRUE(Get(User("User5.zdc")) == big);
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User5.zdc", "User5.zdp"}));
}

TEST_F(FilesTest, APairWhoseSecondRenameFailsKeepsTheOldFirstFile) {
  DWORD written = 0;
  // The second name is taken by a folder, so its rename fails after the first one went through.
  fs::create_directories(User("User6.zdc"));
  // The first round has an old file, which must come back after the failed commit. The second has
  // none, so undoing the first rename means that no User6.zdp remains.
  for (int withOldFile = 1; withOldFile >= 0; --withOldFile) {
    if (withOldFile) ASSERT_TRUE(WriteFileReplacing("User6.zdp", "old state", 9));
    else fs::remove(User("User6.zdp"));
    HANDLE state = BeginReplaceFile("User6.zdp");
    // Beginning and writing succeed although the final name is a folder; only the commit runs into
    // it.
    HANDLE chronicle = BeginReplaceFile("User6.zdc");
    EXPECT_TRUE(WriteFile(state, "new state", 9, &written, nullptr));
    EXPECT_TRUE(WriteFile(chronicle, "new chronicle", 13, &written, nullptr));
    EXPECT_FALSE(CommitReplaceFiles(state, chronicle));
    if (withOldFile) {
      EXPECT_EQ(Get(User("User6.zdp")), "old state");
      // User6.zdc in this list is the folder in the way, not a file that was written.
      EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User6.zdc", "User6.zdp"}));
    } else {
      EXPECT_EQ(UserFiles(), std::vector<std::string>{"User6.zdc"});
    }
  }

  // Without the folder in the way both are replaced and no backup is left.
  fs::remove(User("User6.zdc"));
  ASSERT_TRUE(WriteFileReplacing("User6.zdp", "old state", 9));
  EXPECT_TRUE(WriteFilesReplacing("User6.zdp", "new state", 9, "User6.zdc", "new chronicle", 13));
  EXPECT_EQ(Get(User("User6.zdp")), "new state");
  EXPECT_EQ(Get(User("User6.zdc")), "new chronicle");
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User6.zdc", "User6.zdp"}));
}

TEST_F(FilesTest, GlobalMemoryIsFixedAndCleared) {
  // Win32 promises cleared memory only with GMEM_ZEROINIT. Here GMEM_FIXED alone must give it too,
  // and the last of the 64 bytes is checked.
  HGLOBAL memory = GlobalAlloc(GMEM_FIXED, 64);
  ASSERT_NE(memory, nullptr);
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  // For fixed memory the handle is the address itself, so locking returns the same pointer.
  EXPECT_EQ(static_cast<void*>(bytes), memory);
  EXPECT_EQ(bytes[63], 0);
  GlobalUnlock(memory);
  // GlobalFree answers null on success and the handle on failure.
  EXPECT_EQ(GlobalFree(memory), nullptr);
}

}  // namespace
