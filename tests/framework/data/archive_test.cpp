// The compressed archive: a tiny encoder builds archives in the test, the reader unpacks them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive_builder.h"
#include "framework/data/DataFile.h"

namespace fs = std::filesystem;

namespace {

using namespace archivetest;

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    m_root = fs::temp_directory_path() / ("tarvas3-archive-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(m_root / "data");
    setenv("TARVAS3_DATA", (m_root / "data").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "user").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(m_root); }

  void WriteData(const std::string& name, const Bytes& bytes) {
    std::ofstream out(m_root / "data" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path m_root;
};

TEST_F(ArchiveTest, DecodesTheDocumentedStreams) {
  Bytes table(256, 0);
  table[1] = 0x61;
  table[2] = 0x62;
  table[3] = 0x41;
  WriteData("SmBack.zd", BuildArchive({{4, {0x9F, 0xE0, 0x30}}, {7, {0x63, 0xF8, 0x12, 0x00}}}, table));

  CDataFile file;
  ASSERT_TRUE(file.OpenArchive("SmBack.zd", 0));
  EXPECT_EQ(file.GetEntryCount(), 2);
  Bytes out(7, 0xCC);
  // A literal, then a copy of distance 1 and length 3.
  EXPECT_EQ(file.ExtractEntry(0, out.data(), 7), 4u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), (Bytes{0x41, 0x41, 0x41, 0x41, 0xCC}));
  // Two literals, then an overlapping copy of distance 2 and length 5.
  EXPECT_EQ(file.ExtractEntry(1, out.data(), 7), 7u);
  EXPECT_EQ(out, (Bytes{0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61}));

  // Outside the directory nothing is written.
  Bytes untouched(8, 0xCC);
  EXPECT_EQ(file.ExtractEntry(2, untouched.data(), 8), 0u);
  EXPECT_EQ(file.ExtractEntry(-1, untouched.data(), 8), 0u);
  EXPECT_EQ(untouched, Bytes(8, 0xCC));
  file.CloseArchive();
  EXPECT_EQ(file.GetEntryCount(), 0);
  EXPECT_EQ(file.ExtractEntry(0, out.data(), 7), 0u);
}

TEST_F(ArchiveTest, EntryCountComesFromTheFirstOffset) {
  const Bytes one = {0x00};  // the code 00: literal 0
  WriteData("Three.zd", BuildArchive({{1, one}, {1, one}, {1, one}}, EncoderTable()));
  CDataFile file;
  ASSERT_TRUE(file.OpenArchive("Three.zd", 0));
  EXPECT_EQ(file.ReadU32(280, TRUE), 312u);
  EXPECT_EQ(file.GetEntryCount(), 3);
  BYTE byte = 0;
  EXPECT_EQ(file.ExtractEntry(2, &byte, 1), 1u);
  EXPECT_EQ(byte, TableByte(0));
  EXPECT_EQ(file.ExtractEntry(3, &byte, 1), 0u);

  // A first offset of 276 is an archive without entries.
  Bytes empty = BuildArchive({}, EncoderTable());
  empty.insert(empty.end(), {0, 0, 0, 0, 0x00, 0x00, 0x01, 0x14});  // the word at 280 reads 276
  WriteData("Empty.zd", empty);
  CDataFile none;
  ASSERT_TRUE(none.OpenArchive("Empty.zd", 0));
  EXPECT_EQ(none.GetEntryCount(), 0);
  EXPECT_EQ(none.ExtractEntry(0, &byte, 1), 0u);
}

// A stream longer than the decoder's 1024-byte buffer, in every way of reading the file.
class ArchiveModeTest : public ArchiveTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(ArchiveModeTest, RoundTripsThroughTheEncoder) {
  std::mt19937 random(7);
  std::vector<Bytes> pictures;
  for (int n = 0; n < 2; ++n) {
    Bytes picture;
    while (picture.size() < 6000) {
      if (picture.size() > 10 && random() % 3 == 0) {  // repeat an earlier run, overlapping or not
        const std::size_t distance = 1 + random() % std::min<std::size_t>(picture.size(), 200);
        const std::size_t length = 3 + random() % 40;
        for (std::size_t i = 0; i < length; ++i) picture.push_back(picture[picture.size() - distance]);
      } else {
        picture.push_back(static_cast<BYTE>(random()));
      }
    }
    pictures.push_back(picture);
  }
  std::vector<EntrySpec> entries;
  for (const Bytes& picture : pictures) entries.push_back({static_cast<DWORD>(picture.size()), Encode(picture)});
  ASSERT_GT(entries[0].stream.size(), 1024u);  // more than one refill of the decoder
  WriteData("SmBack.zd", BuildArchive(entries, EncoderTable()));

  CDataFile file;
  ASSERT_TRUE(file.OpenArchive("SmBack.zd", GetParam()));
  EXPECT_EQ(file.IsInMemory(), (GetParam() & DATAFILE_IN_MEMORY) != 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i >= 0; --i) {  // any order, any number of times
      const Bytes& want = pictures[static_cast<std::size_t>(i)];
      Bytes out(want.size() + 16, 0xCC);
      ASSERT_EQ(file.ExtractEntry(i, out.data(), static_cast<DWORD>(out.size())), want.size());
      EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
      EXPECT_EQ(out[want.size()], 0xCC);
    }
  }
  file.CloseArchive();
  file.FreeMemoryImage();
  EXPECT_FALSE(file.IsInMemory());
}

INSTANTIATE_TEST_SUITE_P(Modes, ArchiveModeTest,
                         ::testing::Values(DWORD{0}, DATAFILE_IN_MEMORY, DATAFILE_KEEP_OPEN));

TEST_F(ArchiveTest, CopyPastTheEntrySizeStopsAtTheEnd) {
  BitWriter stream;
  stream.Code(7);        // one literal
  stream.Code(256 + 1);  // then a copy of distance 1 ...
  stream.Code(20);       // ... and length 23, of which 4 fit
  WriteData("Over.zd", BuildArchive({{5, stream.Data()}}, EncoderTable()));
  CDataFile file;
  ASSERT_TRUE(file.OpenArchive("Over.zd", 0));
  Bytes out(8, 0xCC);
  EXPECT_EQ(file.ExtractEntry(0, out.data(), 8), 5u);
  EXPECT_EQ(out, (Bytes{TableByte(7), TableByte(7), TableByte(7), TableByte(7), TableByte(7), 0xCC, 0xCC, 0xCC}));
}

// Damaged code streams: each is refused, and the destination holds no half picture.
struct DamagedStream {
  const char* what;
  DWORD size;
  std::vector<unsigned> codes;  // values; see raw for bits that are not codes
  const char* raw;              // bits appended after the codes
};

TEST_F(ArchiveTest, RefusesDamagedStreams) {
  const DamagedStream cases[] = {
      {"data ends before the entry is complete", 10, {1, 2, 3}, ""},
      {"data ends inside a copy's length", 10, {2, 2, 257}, ""},  // 24 bits: no padding to read as a code
      // 31 one-bits: the value would not fit in 32 bits
      {"an all-ones prefix", 4, {}, "1111111111111111111111111111111" "0" "00000000000000000000000000000000" "00000000"},
      {"a copy of distance 0", 8, {1, 2, 3, 256, 0}, ""},
      {"a copy before anything was produced", 8, {257, 0}, ""},
      {"a copy reaching before the start of the entry", 8, {1, 2, 256 + 3, 0}, ""},
  };
  std::vector<EntrySpec> entries;
  for (const DamagedStream& c : cases) {
    BitWriter stream;
    for (unsigned code : c.codes) stream.Code(code);
    stream.Bits(c.raw);
    entries.push_back({c.size, stream.Data()});
  }
  WriteData("Bad.zd", BuildArchive(entries, EncoderTable()));
  for (DWORD mode : {DWORD{0}, DATAFILE_IN_MEMORY}) {
    CDataFile file;
    ASSERT_TRUE(file.OpenArchive("Bad.zd", mode));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      Bytes out(16, 0xCC);
      EXPECT_EQ(file.ExtractEntry(static_cast<int>(i), out.data(), 16), 0u) << cases[i].what;
      EXPECT_EQ(Bytes(out.begin(), out.begin() + cases[i].size), Bytes(cases[i].size, 0)) << cases[i].what;
      EXPECT_EQ(Bytes(out.begin() + cases[i].size, out.end()), Bytes(16 - cases[i].size, 0xCC)) << cases[i].what;
    }
  }
}

TEST_F(ArchiveTest, RefusesEntriesThatDoNotFitOrLieOutsideTheFile) {
  Bytes archive = BuildArchive({{4, {0x00}}, {4, {0x00}}}, EncoderTable());
  archive[276 + 12 + 4] = 0x7F;  // entry 1's code stream far past the end of the file
  WriteData("Odd.zd", archive);
  CDataFile file;
  ASSERT_TRUE(file.OpenArchive("Odd.zd", 0));
  Bytes out(8, 0xCC);
  EXPECT_EQ(file.GetEntrySize(0), 4u);
  EXPECT_EQ(file.ExtractEntry(0, out.data(), 3), 0u);  // 4 bytes do not fit in 3
  EXPECT_EQ(out, Bytes(8, 0xCC));
  EXPECT_EQ(file.ExtractEntry(1, out.data(), 8), 0u);
}

TEST_F(ArchiveTest, RefusesDamagedDirectories) {
  const Bytes good = BuildArchive({{1, {0x00}}}, EncoderTable());
  struct Case {
    const char* what;
    Bytes file;
  };
  std::vector<Case> cases;
  Bytes low = good;
  low[280] = low[281] = low[282] = 0;
  low[283] = 200;  // a first offset below 276 would make the count huge
  cases.push_back({"first offset below the directory", low});
  Bytes zero = good;
  zero[280] = zero[281] = zero[282] = zero[283] = 0;
  cases.push_back({"first offset 0", zero});
  Bytes far = good;
  far[280] = 0x10;  // a directory of millions of entries in a file of 289 bytes
  cases.push_back({"first offset past the end", far});
  cases.push_back({"file too short for a directory", Bytes(good.begin(), good.begin() + 282)});
  cases.push_back({"file too short for the code table", Bytes(good.begin(), good.begin() + 100)});

  for (const Case& c : cases) {
    WriteData("Broken.zd", c.file);
    CDataFile file;
    EXPECT_FALSE(file.OpenArchive("Broken.zd", 0)) << c.what;
    EXPECT_EQ(file.GetEntryCount(), 0) << c.what;
    BYTE byte = 0xCC;
    EXPECT_EQ(file.ExtractEntry(0, &byte, 1), 0u) << c.what;
  }
  CDataFile missing;
  EXPECT_FALSE(missing.OpenArchive("Missing.zd", 0));
}

}  // namespace
