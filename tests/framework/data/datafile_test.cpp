// File wrappers, global blocks and the data file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/data/DataFile.h"

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

namespace {

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    m_root = fs::temp_directory_path() / ("tarvas3-datafile-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(m_root / "data");
    setenv("TARVAS3_DATA", (m_root / "data").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path Data(const std::string& name) const { return m_root / "data" / name; }
  fs::path User(const std::string& name) const { return m_root / "share" / "tarvas3" / name; }

  static void Write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static Bytes Counting(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<BYTE>(i * 7 + i / 251);
    return bytes;
  }

  fs::path m_root;
};

TEST_F(DataFileTest, FileFunctionsWriteSeekAndRead) {
  HANDLE file = INVALID_HANDLE_VALUE;
  ASSERT_TRUE(OpenFileByMode(&file, "User3.zdp", 3));
  EXPECT_EQ(WriteFileBytes(file, "abcdef", 6), 6u);
  EXPECT_EQ(SeekFileHandle(file, 0, 2), 6u);  // the length
  EXPECT_EQ(SeekFileHandle(file, 2, 0), 2u);
  char buffer[8] = {};
  EXPECT_EQ(ReadFileBytes(file, buffer, 8), 4u);
  EXPECT_STREQ(buffer, "cdef");
  EXPECT_EQ(ReadFileBytes(file, buffer, 8), 0u);  // at the end
  CloseFileHandle(file);
  EXPECT_EQ(Contents(User("User3.zdp")), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));

  // Creating for writing empties an existing file.
  HANDLE again = CreateFileForWrite("User3.zdp");
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  CloseFileHandle(again);
  EXPECT_TRUE(Contents(User("User3.zdp")).empty());

  // Reading finds data files; an existing file opened for writing is written in place.
  Write(Data("SceDat1.zd"), {1, 2, 3});
  ASSERT_TRUE(OpenFileByMode(&file, "SceDat1.zd", 0));
  EXPECT_EQ(ReadFileBytes(file, buffer, 8), 3u);
  EXPECT_EQ(WriteFileBytes(file, "x", 1), 0u);  // opened for reading only
  CloseFileHandle(file);
  ASSERT_TRUE(OpenFileByMode(&file, "User3.zdp", 1));
  EXPECT_EQ(WriteFileBytes(file, "xy", 2), 2u);
  CloseFileHandle(file);
  EXPECT_EQ(Contents(User("User3.zdp")), (Bytes{'x', 'y'}));
  CloseFileHandle(INVALID_HANDLE_VALUE);  // harmless
}

TEST_F(DataFileTest, OpenFileByModeRefusesBadModesAndNames) {
  Write(Data("Message.zd"), {1});
  HANDLE file = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(0x1234));
  EXPECT_FALSE(OpenFileByMode(&file, "Message.zd", 4));
  EXPECT_FALSE(OpenFileByMode(&file, "Message.zd", -1));
  EXPECT_EQ(file, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(0x1234)));  // left alone

  EXPECT_FALSE(OpenFileByMode(&file, "Missing.zd", 0));
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  const std::string longName = std::string(MAX_PATH, 'a');
  EXPECT_FALSE(OpenFileByMode(&file, longName.c_str(), 3));
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(OpenFileByMode(&file, "../Message.zd", 0));
  EXPECT_FALSE(OpenFileByMode(&file, "../escape.zdp", 3));
  EXPECT_FALSE(fs::exists(m_root / "share" / "escape.zdp"));

  CDataFile data;
  EXPECT_FALSE(data.Open(longName.c_str(), 0));
  EXPECT_FALSE(data.Open(nullptr, 0));
}

TEST_F(DataFileTest, GlobalBlockClampsEveryCopy) {
  CGlobalBlock block;
  BYTE buffer[10] = {};
  EXPECT_EQ(block.PtrAt(0), nullptr);
  EXPECT_EQ(block.ReadAt(0, buffer, 4), 0u);
  EXPECT_EQ(block.WriteAt(0, buffer, 4), 0u);

  ASSERT_TRUE(block.Alloc(8));
  EXPECT_FALSE(block.Alloc(16));  // exists already
  EXPECT_EQ(block.GetSize(), 8u);
  const BYTE pattern[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(block.WriteAt(0, pattern, 10), 8u);
  EXPECT_EQ(block.ReadAt(6, buffer, 10), 2u);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(buffer[1], 8);
  EXPECT_EQ(block.ReadAt(100, buffer, 10), 0u);
  EXPECT_EQ(block.WriteAt(5, pattern, 10), 3u);
  EXPECT_EQ(*block.PtrAt(5), 1);
  EXPECT_EQ(block.PtrAt(8 + 5), block.PtrAt(0) + 8);

  block.Free();
  EXPECT_FALSE(block.IsAllocated());
  EXPECT_EQ(block.PtrAt(0), nullptr);
  EXPECT_TRUE(block.Alloc(16));
}

TEST_F(DataFileTest, ReadsTheSameInEveryMode) {
  const Bytes bytes = Counting(1300);  // not a multiple of the 512-byte chunks
  Write(Data("SmBack.zd"), bytes);
  for (DWORD mode : {DWORD{0}, DATAFILE_IN_MEMORY, DATAFILE_KEEP_OPEN, DATAFILE_IN_MEMORY | DATAFILE_KEEP_OPEN}) {
    SCOPED_TRACE(mode);
    CDataFile file;
    std::string path = "SmBack.zd";
    ASSERT_TRUE(file.Open(path.c_str(), mode));
    path.assign(64, 'x');  // the file keeps its own copy of the name
    EXPECT_EQ(file.IsInMemory(), (mode & DATAFILE_IN_MEMORY) != 0);
    Bytes out(20);
    EXPECT_EQ(file.ReadAt(1290, out.data(), 20), 10u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), Bytes(bytes.begin() + 1290, bytes.end()));
    EXPECT_EQ(file.GetPosition(), 1300u);
    EXPECT_EQ(file.Seek(500, 0), 500u);
    EXPECT_EQ(file.Read(out.data(), 20), 20u);
    EXPECT_EQ(out, Bytes(bytes.begin() + 500, bytes.begin() + 520));
    EXPECT_EQ(file.Seek(-20, 1), 500u);
    EXPECT_EQ(file.Seek(10000, 1), 1300u);  // stops at the size
    EXPECT_EQ(file.Seek(4, 2), 1296u);
    EXPECT_EQ(file.Read(out.data(), 20), 4u);
    EXPECT_EQ(file.ReadU32(0, TRUE), 0x00070E15u);
    EXPECT_EQ(file.ReadU32(0, FALSE), 0x150E0700u);
    file.Close();
    file.FreeMemoryImage();
  }
}

TEST_F(DataFileTest, MemoryImageLoadsWholeAndKeepsItOnReopen) {
  Write(Data("Whole.zd"), Counting(1024));  // a multiple of the chunk size
  CDataFile file;
  ASSERT_TRUE(file.Open("Whole.zd", DATAFILE_IN_MEMORY));
  EXPECT_EQ(file.GetSize(), 1024u);
  Bytes out(1024);
  EXPECT_EQ(file.ReadAt(0, out.data(), 2000), 1024u);
  EXPECT_EQ(out, Counting(1024));

  // The image does not depend on the file any more; a new Open keeps it.
  Write(Data("Whole.zd"), {9, 9, 9, 9});
  ASSERT_TRUE(file.Open("Whole.zd", DATAFILE_IN_MEMORY));
  EXPECT_EQ(file.ReadAt(0, out.data(), 4), 4u);
  EXPECT_EQ(out[0], Counting(1)[0]);

  CDataFile small;
  ASSERT_TRUE(small.Open("Whole.zd", DATAFILE_IN_MEMORY));
  EXPECT_EQ(small.Seek(10, 2), 0u);  // size - offset stops at 0
  EXPECT_EQ(small.Seek(1, 2), 3u);
  EXPECT_EQ(small.ReadAt(100, out.data(), 4), 0u);
}

TEST_F(DataFileTest, ReadingAFileThatWentAwayGivesNothing) {
  Write(Data("Gone.zd"), {1, 2, 3, 4});
  CDataFile perRead;
  CDataFile keptOpen;
  ASSERT_TRUE(perRead.Open("Gone.zd", 0));
  ASSERT_TRUE(keptOpen.Open("Gone.zd", DATAFILE_KEEP_OPEN));
  fs::remove(Data("Gone.zd"));
  BYTE out[4] = {};
  EXPECT_EQ(perRead.ReadAt(0, out, 4), 0u);
  EXPECT_EQ(perRead.GetPosition(), 0u);
  EXPECT_EQ(keptOpen.ReadAt(0, out, 4), 4u);  // its handle still reads the file
  EXPECT_EQ(out[3], 4);
  EXPECT_FALSE(perRead.Open("Gone.zd", 0));
}

}  // namespace
