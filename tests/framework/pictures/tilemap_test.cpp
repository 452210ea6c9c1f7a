// Buffered images and tile maps: the loaded window, scrolling it, resizing it, and pictures
// composed from the cell images of a tile-map file.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "dib_bmp.h"
#include "framework/pictures/BufferedDIB.h"
#include "platform/Platform.h"

namespace {

// A memory file that notes every read: where it started and how many bytes it asked for.
class CLoggedFile : public CMemFile {
 public:
  explicit CLoggedFile(const Bytes& b) : CMemFile(b.data(), static_cast<UINT>(b.size())) {}
  UINT Read(void* buffer, UINT count) override {
    // The position is taken before the base class moves it on, so the first number is where the
    // read starts. The second is the count asked for, even if fewer bytes come back.
    reads.emplace_back(GetPosition(), count);
    return CMemFile::Read(buffer, count);
  }
  std::vector<std::pair<DWORD, UINT>> reads;
};

// The screen is 40 x 30, so a loaded window is at most that.
class TileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformOptions options;
    // The screen size has to be set before a picture is read, because the first window is cut to
    // it: a 100 x 70 picture starts with 40 x 30 pixels loaded.
    options.nScreenWidth = 40;
    options.nScreenHeight = 30;
    ASSERT_TRUE(PlatformInit(BackendKind::Headless, options));
  }
  void TearDown() override { PlatformShutdown(); }
};

// One step right adds 7 and one step down adds 13, so a window that is off by a column or a row
// shows wrong values. Pixel (3, 2) is 21 + 26 = 47.
DWORD PicturePixel(int x, int y) { return static_cast<DWORD>((x * 7 + y * 13) & 0xFF); }

Bytes Picture(int width, int height, int bits = 8) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bits = bits;
  f.colours = bits <= 8 ? 256 : 0;
  if (bits == 24) {
    // The 8-bit value goes into all three colour bytes, so 0x2F becomes 0x2F2F2F.
    f.pixel = [](int x, int y) { return PicturePixel(x, y) * 0x010101u; };
  } else {
    f.pixel = PicturePixel;
  }
  return f.Build();
}

// Every pixel of the loaded window is the picture's; the rest of the picture gives null.
void ExpectWindowHolds(const CBufferedDIB& image, const std::function<DWORD(int, int)>& picture) {
  // The loops run over the whole picture and not just the window, so pixels that should have no
  // address are tested too. A failed ASSERT leaves only this helper; the calling test goes on with
  // its next statement.
  RECT w;
  image.GetRect(&w);
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const bool inside = x >= w.left && x < w.right && y >= w.top && y < w.bottom;
      const BYTE* p = image.GetPixelAddress(x, y);
      ASSERT_EQ(p != nullptr, inside) << x << "," << y;
      if (inside) {
        ASSERT_EQ(PixelOf(image, x, y), picture(x, y)) << x << "," << y;
      }
    }
  }
}

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST_F(TileMapTest, BufferedImageHoldsAScreenSizedWindow) {
  const Bytes b = Picture(100, 70);
  CLoggedFile file(b);
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  EXPECT_EQ(image.GetWidth(), 100);
  EXPECT_EQ(image.GetHeight(), 70);
  EXPECT_EQ(image.GetStride(), 40);
  EXPECT_EQ(image.GetImageSize(), 1200u);
  EXPECT_EQ(image.GetFile(), &file);
  // The pixels follow the two bitmap headers (14 + 40 bytes) and a colour table of 256 entries of
  // 4 bytes.
  EXPECT_EQ(image.GetPixelDataPosition(), 54u + 1024u);
  RECT r;
  image.GetRect(&r);
  ExpectRect(r, 0, 0, 40, 30);
  EXPECT_TRUE(image.Contains(39, 29));
  EXPECT_FALSE(image.Contains(40, 0));
  // Offsets count from the start of the pixel data, and the rows are stored bottom up. Row 69
  // therefore comes first in the file, and row 0 starts after the 69 rows below it.
  EXPECT_EQ(image.FileOffsetOf(3, 69), 3);
  EXPECT_EQ(image.FileOffsetOf(0, 0), 69 * 100);
  EXPECT_EQ(image.FileOffsetOf(100, 0), -1);
  ExpectWindowHolds(image, PicturePixel);
  CMemFile out;
  EXPECT_FALSE(image.Write(&out));  // a window of the picture is not the picture
}

TEST_F(TileMapTest, WholeRowsAreReadAtOnce) {
  const Bytes b = Picture(40, 70);  // rows of 40 bytes: the window spans whole file rows
  CLoggedFile file(b);
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  ASSERT_EQ(file.reads.size(), 2u + 256u + 1u);  // two headers, the table, one read of pixels
  // The window shows rows 0 to 29. Its bottom row, 29, has 69 - 29 = 40 rows of 40 bytes before it
  // in the file, and the 30 rows from there on lie in one piece of 1200 bytes.
  EXPECT_EQ(file.reads.back().first, 54u + 1024u + 40u * 40u);  // from the window's bottom row
  EXPECT_EQ(file.reads.back().second, 1200u);
  ExpectWindowHolds(image, PicturePixel);
}

TEST_F(TileMapTest, ScrollingReadsOnlyTheUncoveredStrip) {
  const Bytes b = Picture(100, 70);
  CLoggedFile file(b);
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  // The reads made while loading are dropped, so that the count below is that of the scroll alone.
  file.reads.clear();
  ASSERT_TRUE(image.ScrollBuffer(16, 0));
  RECT r;
  image.GetRect(&r);
  ExpectRect(r, 16, 0, 56, 30);
  // The strip is narrower than a file row, so its bytes are not in one piece and each of the 30
  // window rows takes its own read.
  ASSERT_EQ(file.reads.size(), 30u);
  for (const auto& read : file.reads) {
    EXPECT_EQ(read.second, 16u);
    // Taking off 1078 (54 + 1024) leaves the offset in the pixel data. Rows are 100 bytes long, so
    // the remainder is the column.
    EXPECT_EQ((read.first - 1078u) % 100u, 40u);  // columns 40 to 55
  }
  ExpectWindowHolds(image, PicturePixel);

  // Every direction, with and without overlap.
  const POINT moves[] = {{-3, 5}, {7, -2}, {0, 9}, {-20, 0}, {44, 28}, {-40, -40}, {1, 1}};
  // The moves add up, so their order matters: from (16, 0) the window goes to (13, 5), (20, 3),
  // (20, 12), (0, 12), (44, 40), (4, 0) and (5, 1). Each stop must keep left within 0 to 60 and
  // top within 0 to 40, or the scroll is refused. The moves by 44 and by -40 leave no overlap with
  // the old window.
  for (const POINT& m : moves) {
    SCOPED_TRACE(::testing::Message() << m.x << "," << m.y);
    ASSERT_TRUE(image.ScrollBuffer(m.x, m.y));
    ExpectWindowHolds(image, PicturePixel);
  }
}

TEST_F(TileMapTest, ScrollingPastTheEdgeChangesNothing) {
  const Bytes b = Picture(100, 70);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  // A move of nothing also returns false, so false does not always mean that an edge was hit.
  EXPECT_FALSE(image.ScrollBuffer(0, 0));
  EXPECT_FALSE(image.ScrollBuffer(-1, 0));
  // The furthest left edge is 100 - 40 = 60 and the furthest top is 70 - 30 = 40. One pixel more
  // is refused outright instead of being cut to fit. The move to (60, 40) below succeeds only
  // because the refused ones left the window at (0, 0).
  EXPECT_FALSE(image.ScrollBuffer(61, 0));
  EXPECT_FALSE(image.ScrollBuffer(0, 41));
  ASSERT_TRUE(image.ScrollBuffer(60, 40));
  RECT r;
  image.GetRect(&r);
  ExpectRect(r, 60, 40, 100, 70);
  ExpectWindowHolds(image, PicturePixel);
}

TEST_F(TileMapTest, ResizingTheWindowKeepsItInsideThePicture) {
  const Bytes b = Picture(100, 70);
  CLoggedFile file(b);
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  ASSERT_TRUE(image.ScrollBuffer(60, 20));
  file.reads.clear();
  EXPECT_TRUE(image.SetBufferSize(SIZE{40, 30}));  // the size it has
  EXPECT_TRUE(file.reads.empty());
  EXPECT_FALSE(image.SetBufferSize(SIZE{101, 10}));
  EXPECT_FALSE(image.SetBufferSize(SIZE{0, 10}));
  // With its left edge still at 60, a window 50 wide would end at 110, so it is pulled back to 50.
  // The top can stay, as 20 + 45 = 65 is within 70. The new size is larger than the screen, which
  // limits only the first window.
  ASSERT_TRUE(image.SetBufferSize(SIZE{50, 45}));
  RECT r;
  image.GetRect(&r);
  ExpectRect(r, 50, 20, 100, 65);
  // Rows of 50 bytes are padded to a multiple of four, hence 52.
  EXPECT_EQ(image.GetImageSize(), 52u * 45u);
  ExpectWindowHolds(image, PicturePixel);
}

TEST_F(TileMapTest, DeeperBufferedPicturesAndCopiesOutOfThem) {
  const Bytes b = Picture(50, 35, 24);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  EXPECT_EQ(image.GetStride(), 120);
  EXPECT_EQ(image.GetImageSize(), 120u * 30u);
  ExpectWindowHolds(image, [](int x, int y) { return PicturePixel(x, y) * 0x010101u; });
  ASSERT_TRUE(image.ScrollBuffer(5, 3));

  // A copy out of the picture stops at the loaded window.
  CDIB dest;
  ASSERT_TRUE(MakeImage(&dest, 30, 10, 24, 0x123456));
  // The window is now at (5, 3) and ends before column 45. Of the 30 columns asked for from column
  // 30 on, only 15 are loaded, so columns 0 to 14 of the target are drawn and the rest keep the
  // fill colour.
  image.Blit(&dest, 0, 0, 30, 10, 30, 3, CDIB::kNoKey);
  EXPECT_EQ(PixelOf(dest, 0, 0), PicturePixel(30, 3) * 0x010101u);
  EXPECT_EQ(PixelOf(dest, 14, 9), PicturePixel(44, 12) * 0x010101u);
  EXPECT_EQ(PixelOf(dest, 15, 0), 0x123456u);  // column 45 is outside the window
}

TEST_F(TileMapTest, FourBitPicturesScrollToOddEdges) {
  const Bytes b = Picture(101, 70, 4);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  auto picture = [](int x, int y) { return PicturePixel(x, y) & 0x0F; };
  ExpectWindowHolds(image, picture);
  // Odd and even left edges, whole strips and overlaps, and windows of odd and even widths.
  const POINT moves[] = {{1, 0}, {2, 1}, {-3, 0}, {17, 4}, {1, 1}, {-1, 0}, {40, 20}, {-20, -3}, {-34, -21}};
  // One round of moves adds up to 3 right and 2 down, so the second width meets the same moves
  // from other starting edges. With two pixels to a byte, an odd left edge falls in the middle of
  // a byte of the file.
  for (int width : {40, 33}) {
    ASSERT_TRUE(image.SetBufferSize(SIZE{width, 30}));
    for (const POINT& m : moves) {
      SCOPED_TRACE(::testing::Message() << width << ": " << m.x << "," << m.y);
      ASSERT_TRUE(image.ScrollBuffer(m.x, m.y));
      ExpectWindowHolds(image, picture);
    }
  }
  // A copy out of a window at an odd edge.
  RECT r;
  image.GetRect(&r);
  // The copy must start at an odd column, where source and target pixels sit in different halves
  // of their bytes. A scroll by one column turns an even edge into an odd one.
  if (r.left % 2 == 0) {
    ASSERT_TRUE(image.ScrollBuffer(1, 0));
  }
  image.GetRect(&r);
  ASSERT_EQ(r.left % 2, 1);
  CDIB dest;
  ASSERT_TRUE(MakeImage(&dest, 12, 4, 4, 0x0E));
  image.Blit(&dest, 0, 0, 12, 4, r.left, r.top, CDIB::kNoKey);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(PixelOf(dest, x, 2), picture(r.left + x, r.top + 2)) << x;
}

TEST_F(TileMapTest, FarScrollsAreRefusedWithoutWrappingAround) {
  const Bytes b = Picture(100, 70);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CBufferedDIB image;
  ASSERT_TRUE(image.Read(&file));
  // The window must be away from 0 first: 10 + INT_MAX no longer fits in an int, while 0 + INT_MAX
  // would, and the left edge would not be put to the test.
  ASSERT_TRUE(image.ScrollBuffer(10, 10));
  const POINT moves[] = {{INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MIN}};
  for (const POINT& m : moves) EXPECT_FALSE(image.ScrollBuffer(m.x, m.y));
  RECT r;
  image.GetRect(&r);
  ExpectRect(r, 10, 10, 50, 40);
  ExpectWindowHolds(image, PicturePixel);
}

TEST_F(TileMapTest, BufferedPicturesLoadedByNameKeepTheirFile) {
  char folder[] = "/tmp/tarvas3-buffered-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("TARVAS3_DATA", folder, 1);
  const std::string path = std::string(folder) + "/Map.bmp";
  const Bytes b = Picture(100, 70);
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), out), b.size());
  std::fclose(out);

  {
    CBufferedDIB image;
    ASSERT_TRUE(image.LoadFromFile("Map.bmp"));
    ASSERT_TRUE(image.ScrollBuffer(30, 20));  // reads the file the loader opened
    ExpectWindowHolds(image, PicturePixel);
    // A failed load must leave both the old picture and its open file in place; the scroll after
    // it needs to read new strips from that file.
    EXPECT_FALSE(image.LoadFromFile("Missing.bmp"));  // the picture stays as it was
    ASSERT_TRUE(image.ScrollBuffer(-7, 3));
    ExpectWindowHolds(image, PicturePixel);
  }
  {
    CBufferedDIB image;
    // A picture loaded from memory can scroll as well, so its source has to stay readable after
    // the load.
    ASSERT_TRUE(image.LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
    ASSERT_TRUE(image.ScrollBuffer(60, 40));
    ExpectWindowHolds(image, PicturePixel);
  }
  std::remove(path.c_str());
  rmdir(folder);
}

TEST_F(TileMapTest, BufferedReaderRefusesPicturesShortOfTheirRows) {
  Bytes b = Picture(100, 70);
  // The last byte of the file is pixel (99, 0), since the top row is stored last. The first window
  // ends at column 39 and would not need it, so the refusal shows that the length of the whole
  // picture is checked and not just the part to be loaded.
  b.resize(b.size() - 1);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CBufferedDIB image;
  EXPECT_FALSE(image.Read(&file));
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.GetFile(), nullptr);
  RECT r;
  image.GetRect(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
}

// Tile maps. Cell image i holds 16 i + 6 y + x at cell pixel (x, y) (plus 1 everywhere, so that
// no drawn pixel is 0).
DWORD CellPixel(DWORD image, int x, int y) { return (16 * image + 6 * y + x + 1) & 0xFF; }

Bytes TileMapFile(int columns, int rows, int cellW, int cellH, int images) {
  return TileMapBmp(columns, rows, cellW, cellH, images,
                    [](int image, int x, int y) { return CellPixel(static_cast<DWORD>(image), x, y); });
}

Bytes CellTable(const std::vector<DWORD>& images) {
  // The filler makes a reader that takes the wrong half of a record, or steps by 4 bytes instead
  // of 8, come up with image 0xCCCCCCCC.
  Bytes t(images.size() * 8, 0xCC);  // the second half of each record is not used
  for (std::size_t i = 0; i < images.size(); ++i) Put32(t, 8 * i, images[i]);
  return t;
}

TEST_F(TileMapTest, CellsWithoutTableShowTheirOwnNumber) {
  const Bytes b = TileMapFile(3, 2, 6, 4, 6);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CMapDIB map;
  // The grid is set before the picture is read, because reading already composes the window from
  // the cells.
  ASSERT_TRUE(map.SetGrid(3, 2, SIZE{6, 4}, nullptr, FALSE));
  ASSERT_TRUE(map.Read(&file));
  EXPECT_EQ(map.GetWidth(), 18);
  EXPECT_EQ(map.GetHeight(), 8);
  // Without a table, cells are numbered along the rows. Pixel (13, 5) is in column 2 of row 1, so
  // it shows image 5 at cell pixel (1, 1), which is 80 + 6 + 1 + 1 = 88.
  ExpectWindowHolds(map, [](int x, int y) { return CellPixel((y / 4) * 3 + x / 6, x % 6, y % 4); });
}

TEST_F(TileMapTest, CellTableNamesTheImages) {
  const Bytes b = TileMapFile(3, 2, 6, 4, 2);  // two images for six cells: fewer bytes than rows
  const Bytes table = CellTable({1, 0, 1, 0, 0, 7});  // image 7 is not in the file
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  MAPGRIDINFO grid;
  grid.nColumns = 3;
  grid.nRows = 2;
  grid.nCellWidth = 6;
  grid.nCellHeight = 4;
  grid.pCellTable = table.data();
  CMapDIB map;
  ASSERT_TRUE(map.SetGridFrom(grid));
  // Reading succeeds although the last cell names an image that is not there; only that cell stays
  // 0.
  ASSERT_TRUE(map.Read(&file));
  const DWORD images[] = {1, 0, 1, 0, 0, 7};
  ExpectWindowHolds(map, [&images](int x, int y) {
    const DWORD image = images[(y / 4) * 3 + x / 6];
    return image == 7 ? 0u : CellPixel(image, x % 6, y % 4);  // a cell that cannot be read is left out
  });
}

TEST_F(TileMapTest, DiamondCellsKeepTheirCorners) {
  const Bytes b = TileMapFile(3, 2, 8, 4, 6);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  CMapDIB map;
  ASSERT_TRUE(map.SetGrid(3, 2, SIZE{8, 4}, nullptr, TRUE));
  ASSERT_TRUE(map.Read(&file));
  ExpectWindowHolds(map, [](int x, int y) {
    return CMapDIB::InDiamond(8, 4, x % 8, y % 4) ? CellPixel((y / 4) * 3 + x / 8, x % 8, y % 4) : 0u;
  });
  // The largest value drawn here is 80 + 18 + 7 + 1 = 106, without wrapping, so 0 can only mean a
  // pixel that was not drawn.
  EXPECT_EQ(PixelOf(map, 0, 0), 0u);
  EXPECT_EQ(PixelOf(map, 4, 2), CellPixel(0, 4, 2));
}

TEST_F(TileMapTest, TileMapsTakeEightBitPicturesOnly) {
  for (int bits : {4, 16, 24}) {
    SCOPED_TRACE(bits);
    // The 48 x 16 picture fits the grid of 3 x 2 cells of 16 x 8 exactly, which leaves the depth
    // as the reason for the refusal.
    const Bytes b = Picture(48, 16, bits);
    for (BOOL diamond : {FALSE, TRUE}) {
      CMemFile file(b.data(), static_cast<UINT>(b.size()));
      CMapDIB map;
      ASSERT_TRUE(map.SetGrid(3, 2, SIZE{16, 8}, nullptr, diamond));
      EXPECT_FALSE(map.Read(&file));
      EXPECT_TRUE(map.IsEmpty());
      EXPECT_EQ(map.GetFile(), nullptr);
    }
  }
}

TEST_F(TileMapTest, ScrollingATileMapComposesTheNewStrips) {
  const Bytes b = TileMapFile(10, 10, 8, 5, 100);  // 80 x 50 on a 40 x 30 screen
  CLoggedFile file(b);
  CMapDIB map;
  ASSERT_TRUE(map.SetGrid(10, 10, SIZE{8, 5}, nullptr, FALSE));
  ASSERT_TRUE(map.Read(&file));
  EXPECT_EQ(map.GetImageSize(), 40u * 30u);
  auto picture = [](int x, int y) { return CellPixel((y / 5) * 10 + x / 8, x % 8, y % 5); };
  ExpectWindowHolds(map, picture);
  const POINT moves[] = {{8, 5}, {3, 0}, {0, 7}, {-11, -12}, {40, 20}, {-40, 0}};
  for (const POINT& m : moves) {
    SCOPED_TRACE(::testing::Message() << m.x << "," << m.y);
    file.reads.clear();
    ASSERT_TRUE(map.ScrollBuffer(m.x, m.y));
    ExpectWindowHolds(map, picture);
    // A cell is 8 x 5 = 40 bytes and is read whole even when the strip needs less of it: the move
    // by 3 uncovers just columns 48 to 50.
    for (const auto& read : file.reads) EXPECT_EQ(read.second, 40u);  // whole cells, one at a time
  }
}

TEST(TileMapGrid, CellsRangesAndOffsets) {
  CMapInfo grid;
  EXPECT_FALSE(grid.SetGrid(0, 2, SIZE{6, 4}, nullptr, FALSE));
  EXPECT_FALSE(grid.SetGrid(2, 2, SIZE{0, 4}, nullptr, FALSE));
  ASSERT_TRUE(grid.SetGrid(4, 3, SIZE{6, 4}, nullptr, FALSE));
  // A row of 6 pixels is padded to 8 bytes, and 4 rows make 32.
  EXPECT_EQ(grid.m_nCellBytes, 32);  // rows of 8 bytes
  DWORD index = 0;
  ASSERT_TRUE(grid.GetCellIndex(1, 1, &index));
  EXPECT_EQ(index, 5u);
  EXPECT_FALSE(grid.GetCellIndex(4, 0, &index));
  EXPECT_FALSE(grid.GetCellIndex(0, -1, &index));
  RECT r;
  ASSERT_TRUE(grid.GetCellRect(3, 2, &r));
  ExpectRect(r, 18, 8, 24, 12);
  EXPECT_FALSE(grid.GetCellRect(0, 3, &r));
  EXPECT_EQ(grid.GetCellOffset(3), 96);

  grid.GetCellRange(&r, FALSE);
  ExpectRect(r, 0, 0, 4, 3);
  // The range holds every cell the area touches, with right and bottom exclusive. Columns run from
  // 5 / 6 rounded down to 20 / 6 rounded up, 0 to 4, and rows from 3 / 4 to 9 / 4 in the same way,
  // 0 to 3.
  grid.m_rcArea = RECT{5, 3, 20, 9};
  grid.GetCellRange(&r, TRUE);
  ExpectRect(r, 0, 0, 4, 3);
  // Edges that lie exactly on cell borders take in no neighbour: 6 to 12 is column 1 alone and 4
  // to 8 is row 1 alone.
  grid.m_rcArea = RECT{6, 4, 12, 8};
  grid.GetCellRange(&r, TRUE);
  ExpectRect(r, 1, 1, 2, 2);

  const Bytes table = CellTable({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12});
  ASSERT_TRUE(grid.SetGrid(4, 3, SIZE{6, 4}, table.data(), TRUE));
  // Cell (2, 2) is record 2 * 4 + 2 = 10. That record holds 11, so the result must come from the
  // table and not from the cell's own number.
  ASSERT_TRUE(grid.GetCellIndex(2, 2, &index));
  EXPECT_EQ(index, 11u);
}

TEST(TileMapGrid, DiamondOfA64By32Tile) {
  // The tips are two pixels wide, columns 31 and 32, in both the top and the bottom row, while the
  // sides reach columns 1 and 62 in row 16.
  for (const POINT p : {POINT{1, 16}, POINT{62, 16}, POINT{31, 0}, POINT{32, 0}, POINT{31, 31}, POINT{32, 31},
                        POINT{32, 16}})
    EXPECT_TRUE(CMapDIB::InDiamond(64, 32, p.x, p.y)) << p.x << "," << p.y;
  for (const POINT p : {POINT{0, 16}, POINT{63, 16}, POINT{0, 0}, POINT{63, 31}})
    EXPECT_FALSE(CMapDIB::InDiamond(64, 32, p.x, p.y)) << p.x << "," << p.y;
  for (int y = 0; y < 32; ++y) {
    EXPECT_FALSE(CMapDIB::InDiamond(64, 32, 0, y));
    EXPECT_FALSE(CMapDIB::InDiamond(64, 32, 63, y));
    // Column x mirrors column 63 - x, so checking the left half against the right covers the whole
    // width.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(CMapDIB::InDiamond(64, 32, x, y), CMapDIB::InDiamond(64, 32, 63 - x, y));
  }
  // A cell without width has no pixel inside it, and asking about one must give false.
  EXPECT_FALSE(CMapDIB::InDiamond(0, 32, 0, 0));
}

}  // namespace
