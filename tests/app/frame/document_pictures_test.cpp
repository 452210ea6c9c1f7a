// The document's picture sheets and "MainCG.zd" on the generator's files: the readers and the
// one-face cache, the sheet check, a short "MainCG.zd" and the small pictures over its block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "framework/pictures/DIB.h"
#include "platform/files/Files.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "world/World.h"
#include "world/city/CultureItem.h"
#include "world/city/Product.h"
#include "world/map/Area.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Cell i of the generated sheet, top row first.
std::vector<u8> ExpectedCell(int sheet, int cell) {
  static std::vector<u8> pixels[5];
  if (pixels[sheet].empty()) pixels[sheet] = SheetPixels(sheet);
  const CSheetSpec& s = kGeneratedSheets[sheet];
  const int columns = s.width / s.cellWidth;
  std::vector<u8> out;
  for (int y = 0; y < s.cellHeight; ++y) {
    const auto row = pixels[sheet].begin() + static_cast<std::ptrdiff_t>((cell / columns) * s.cellHeight + y) * s.width +
                     (cell % columns) * s.cellWidth;
    out.insert(out.end(), row, row + s.cellWidth);
  }
  return out;
}

class DocumentPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char root[] = "/tmp/tarvas3-sheets-XXXXXX";
    ASSERT_NE(mkdtemp(root), nullptr);
    m_folder = root;
    ASSERT_TRUE(WriteSheets(m_folder));
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    m_savedDocument = g_World.DocumentField();
  }
  void TearDown() override {
    m_doc.reset();
    g_World.DocumentField() = m_savedDocument;
    unsetenv("TARVAS3_DATA");
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(m_folder);
  }
  CTarvas3Doc& Doc() {
    if (!m_doc) m_doc = std::make_unique<CTarvas3Doc>();
    return *m_doc;
  }
  void Replace(const char* name, const std::vector<u8>& bytes) {
    ASSERT_TRUE(WriteFileReplacingAtPath(m_folder + "/" + name, bytes.data(), bytes.size()));
  }
  // Cuts the file to its first `size` bytes in place (an open handle sees it shrink).
  void Truncate(const char* name, std::size_t size) {
    ASSERT_EQ(std::filesystem::exists(m_folder + "/" + name), true);
    std::filesystem::resize_file(m_folder + "/" + name, size);
  }
  // OpenPictureFiles with what it wrote to the error stream (the plain message box's stand-in).
  bool Open(std::string* messages) {
    ::testing::internal::CaptureStderr();
    const bool ok = Doc().OpenPictureFiles();
    *messages = ::testing::internal::GetCapturedStderr();
    return ok;
  }

  std::string m_folder;
  std::unique_ptr<CTarvas3Doc> m_doc;
  CTarvas3Doc* m_savedDocument = nullptr;
};

TEST_F(DocumentPicturesTest, FacesOfMenThroughTheCache) {
  std::string messages;
  ASSERT_TRUE(Open(&messages)) << messages;
  std::vector<u8> face(64 * 80);
  // No person: face 617.
  ASSERT_TRUE(Doc().ReadFaceCell(nullptr, face.data()));
  EXPECT_EQ(face, ExpectedCell(0, 617));
  CGeneral person;
  person.FaceField() = 700;  // past the sheet: its last face
  ASSERT_TRUE(Doc().ReadFaceCell(&person, face.data()));
  EXPECT_EQ(face, ExpectedCell(0, 679));
  person.FaceField() = 5;
  ASSERT_TRUE(Doc().ReadFaceCell(&person, face.data()));
  EXPECT_EQ(face, ExpectedCell(0, 5));

  // The same face again does not touch the file: it reads even with the sheet cut away.
  Truncate("MenXen.bmp", 1078);
  std::fill(face.begin(), face.end(), 0);
  ASSERT_TRUE(Doc().ReadFaceCell(&person, face.data()));
  EXPECT_EQ(face, ExpectedCell(0, 5));
  // Another face cannot be read whole: false, and the cache no longer holds face 5.
  person.FaceField() = 6;
  EXPECT_FALSE(Doc().ReadFaceCell(&person, face.data()));
  person.FaceField() = 5;
  EXPECT_FALSE(Doc().ReadFaceCell(&person, face.data()));
}

TEST_F(DocumentPicturesTest, HalfASheetGivesNoHalfFace) {
  // The cells at the top of the picture are stored last: cut the file in the middle of face 0.
  const CSheetSpec& men = kGeneratedSheets[0];
  Truncate("MenXen.bmp", 1078 + static_cast<std::size_t>(men.width) * (men.height - 40));
  std::string messages;
  ASSERT_TRUE(Open(&messages)) << messages;
  std::vector<u8> face(64 * 80);
  CGeneral person;
  person.FaceField() = 679;  // the bottom row: whole
  ASSERT_TRUE(Doc().ReadFaceCell(&person, face.data()));
  person.FaceField() = 0;
  EXPECT_FALSE(Doc().ReadFaceCell(&person, face.data()));
  person.FaceField() = 679;
  ASSERT_TRUE(Doc().ReadFaceCell(&person, face.data()));
  EXPECT_EQ(face, ExpectedCell(0, 679));
}

TEST_F(DocumentPicturesTest, WomenDaughtersProductsItemsAndEvents) {
  std::string messages;
  ASSERT_TRUE(Open(&messages)) << messages;
  std::vector<u8> cell(280 * 160);
  CWife consort;
  consort.FaceField() = 200;  // past her range: face 181
  ASSERT_TRUE(Doc().ReadWomanFaceCell(&consort, cell.data()));
  EXPECT_EQ(std::vector<u8>(cell.begin(), cell.begin() + 64 * 80), ExpectedCell(1, 181));
  consort.FaceField() = 12;
  ASSERT_TRUE(Doc().ReadCoupleFaceCell(&consort, cell.data()));
  EXPECT_EQ(std::vector<u8>(cell.begin(), cell.begin() + 64 * 80), ExpectedCell(1, 12 + 182));
  EXPECT_FALSE(Doc().ReadWomanFaceCell(nullptr, cell.data()));

  // A daughter whose mother came from an area of culture zone 3: cell 164 of the lower half.
  CArea* area = g_World.Area(9);
  const u8 zone = area->CultureZone();
  area->CultureZoneField() = 3;
  CWife* mother = g_World.Wife(4);
  const u8 origin = mother->OriginAreaIndex();
  mother->SetOriginArea(9);
  CDaughter* daughter = g_World.Daughter(2);
  const u8 motherBefore = daughter->MotherIndex();
  const u8 state = daughter->State();
  daughter->SetMother(4);
  daughter->StateAssign(2);
  const bool read = Doc().ReadDaughterFaceCell(daughter, cell.data());
  daughter->StateAssign(state);
  daughter->SetMother(motherBefore);
  mother->SetOriginArea(origin);
  area->CultureZoneField() = zone;
  ASSERT_TRUE(read);
  EXPECT_EQ(std::vector<u8>(cell.begin(), cell.begin() + 64 * 80), ExpectedCell(1, 14 * 13 + 164));
  EXPECT_FALSE(Doc().ReadDaughterFaceCell(nullptr, cell.data()));

  // The spare product record (index 31) reads the last cell; so would any index past it.
  ASSERT_TRUE(Doc().ReadProductCell(g_World.Product(31), cell.data()));
  EXPECT_EQ(std::vector<u8>(cell.begin(), cell.begin() + 80 * 80), ExpectedCell(2, 31));
  ASSERT_TRUE(Doc().ReadProductCell(g_World.Product(7), cell.data()));
  EXPECT_EQ(std::vector<u8>(cell.begin(), cell.begin() + 80 * 80), ExpectedCell(2, 7));

  CCultureItem item;
  item.CodeField() = 200;  // past the sheet: item 139
  ASSERT_TRUE(Doc().ReadItemCell(&item, cell.data()));
  EXPECT_EQ(std::vector<u8>(cell.begin(), cell.begin() + 80 * 80), ExpectedCell(3, 139));
  EXPECT_FALSE(Doc().ReadItemCell(nullptr, cell.data()));

  ASSERT_TRUE(Doc().ReadEventCell(4, cell.data()));
  EXPECT_EQ(cell, ExpectedCell(4, 4));
  EXPECT_FALSE(Doc().ReadEventCell(5, cell.data()));
  EXPECT_FALSE(Doc().ReadEventCell(-1, cell.data()));
}

// A BMP file header and information header as the sheet check reads them.
std::vector<u8> SheetHeader(const char* type, u32 infoSize, int width, int height, int bits) {
  std::vector<u8> out(14 + 40 + 1024, 0);
  out[0] = static_cast<u8>(type[0]);
  out[1] = static_cast<u8>(type[1]);
  auto put32 = [&out](std::size_t at, u32 v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<u8>(v >> (8 * i));
  };
  put32(14, infoSize);
  put32(18, static_cast<u32>(width));
  put32(22, static_cast<u32>(height));
  out[26] = 1;
  out[28] = static_cast<u8>(bits);
  return out;
}

struct SheetCase {
  const char* what;
  std::vector<u8> file;  // empty: no file
  const char* message;
};

TEST_F(DocumentPicturesTest, EveryChangedSheetIsRefusedWithItsMessage) {
  const SheetCase cases[] = {
      {"missing", {}, "MenXen.bmpがオ―プン出來ません"},
      {"not a BMP", SheetHeader("XX", 40, 1280, 2720, 8), "MenXen.bmpがＢＭＰファイルではありません"},
      {"a short file", {'B', 'M', 0}, "MenXen.bmpがＢＭＰファイルではありません"},
      {"another header", SheetHeader("BM", 12, 1280, 2720, 8), "MenXen.bmpのフォ―マットが變更されています"},
      {"one row more", SheetHeader("BM", 40, 1280, 2721, 8), "MenXen.bmpのサイズが變更されています"},
      {"24 bits", SheetHeader("BM", 40, 1280, 2720, 24), "MenXen.bmpの色數が變更されています"},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file.empty()) {
      std::remove((m_folder + "/MenXen.bmp").c_str());
    } else {
      Replace("MenXen.bmp", c.file);
    }
    std::string messages;
    EXPECT_FALSE(Open(&messages));
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    EXPECT_FALSE(Doc().SheetOpen(CTarvas3Doc::kWomenSheet));
  }
  // A later sheet that fails leaves the ones before it open until the files are closed.
  Replace("MenXen.bmp", SheetImage(0));
  Replace("Events.bmp", SheetHeader("BM", 40, 560, 480, 4));
  std::string messages;
  EXPECT_FALSE(Open(&messages));
  EXPECT_NE(messages.find("Events.bmpの色數が變更されています"), std::string::npos) << messages;
  EXPECT_TRUE(Doc().SheetOpen(CTarvas3Doc::kMenSheet));
  EXPECT_TRUE(Doc().SheetOpen(CTarvas3Doc::kItemSheet));
  Doc().ClosePictureFiles();
  EXPECT_FALSE(Doc().SheetOpen(CTarvas3Doc::kMenSheet));
}

TEST_F(DocumentPicturesTest, AMainPictureFileShorterThanItsBlocksIsRefused) {
  const std::size_t whole = CTarvas3Doc::kSpriteBlockBytes + CTarvas3Doc::kSmallPictureBlockBytes;
  for (const std::size_t size : {whole - 1, std::size_t{CTarvas3Doc::kSpriteBlockBytes}, std::size_t{0}}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(WriteSheets(m_folder));
    Truncate("MainCG.zd", size);
    std::string messages;
    EXPECT_FALSE(Open(&messages));
    EXPECT_NE(messages.find("MainCG.zdのサイズが變更されています"), std::string::npos) << messages;
  }
  std::remove((m_folder + "/MainCG.zd").c_str());
  std::string messages;
  EXPECT_FALSE(Open(&messages));
  EXPECT_NE(messages.find("MainCG.zdがオ―プン出來ません"), std::string::npos) << messages;
}

TEST_F(DocumentPicturesTest, SmallPicturesLieOverTheBlock) {
  std::string messages;
  EXPECT_EQ(Doc().CreateSmallPicture(0), nullptr);  // nothing read yet
  ASSERT_TRUE(Open(&messages)) << messages;
  struct Expected {
    int n, width, height;
    u32 offset;
  };
  for (const Expected& e : {Expected{0, 64, 48, 0}, Expected{1, 128, 80, 3072}, Expected{14, 24, 24, 13312 + 576 * 12},
                            Expected{15, 40, 24, 20800}, Expected{24, 72, 24, 24640 + 1728 * 5},
                            Expected{55, 40, 24, 35008 + 960 * 30}}) {
    SCOPED_TRACE(e.n);
    CDIB* picture = Doc().CreateSmallPicture(e.n);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), e.width);
    EXPECT_EQ(picture->GetHeight(), e.height);
    EXPECT_FALSE(picture->IsTopDown());
    EXPECT_EQ(picture->GetBits(), Doc().SmallPictureMemory().PtrAt(e.offset));
    // The generator frames each picture in white: the stored first row is its bottom edge.
    EXPECT_EQ(picture->GetBits()[1], 15);
    EXPECT_EQ(picture->GetBits()[e.width + 1], 16 + e.n % 10);
    picture->Release();
  }
  EXPECT_EQ(960u * 30 + 35008 + 960, CTarvas3Doc::kSmallPictureBlockBytes);
  EXPECT_EQ(Doc().CreateSmallPicture(56), nullptr);
}

}  // namespace
