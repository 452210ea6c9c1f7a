// Device-independent bitmaps: BMP reading and writing, creation, copies, reference counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include "dib_bmp.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/Sprite.h"

namespace {

// Builds BMP files as bytes in memory, loads them into CDIB images and checks the size, stride,
// colour table and pixels, and the bytes written back. A BmpFile describes a file, Build turns it
// into bytes, ReadBytes loads them and Written collects what the image writes, so a round trip can
// be compared byte by byte. The damage test spoils a file that has just loaded, which ties the
// refusal to one change. Later tests create, attach and copy images without a file, and follow the
// reference count through a subclass that reports its destruction.
Bytes Written(CDIB& image) {
  CMemFile out;
  EXPECT_TRUE(image.Write(&out));
  return out.GetData();
}

// The size is passed apart from the pointer, so a truncated vector looks to the reader like a
// truncated file. Comparing with FALSE counts any nonzero BOOL as success.
bool ReadBytes(CDIB& image, const Bytes& b) { return image.LoadFromMemory(b.data(), static_cast<DWORD>(b.size())) != FALSE; }

TEST(DibRead, EightBitWithFullTable) {
  BmpFile f;  // 5 x 3, stride 8
  CDIB image;
  ASSERT_TRUE(ReadBytes(image, f.Build()));
  EXPECT_EQ(image.GetWidth(), 5);
  EXPECT_EQ(image.GetHeight(), 3);
  EXPECT_EQ(image.GetBitCount(), 8);
  // Rows are padded to a multiple of four bytes: 5 pixels of 8 bits take 8 bytes, and three rows
  // take 24.
  EXPECT_EQ(image.GetStride(), 8);
  EXPECT_EQ(image.GetImageSize(), 24u);
  EXPECT_EQ(image.GetColorCount(), 256);
  EXPECT_FALSE(image.IsTopDown());
  for (int i : {0, 1, 128, 255}) {
    const RGBQUAD c = image.GetColorTable()[i];
    EXPECT_EQ(c.rgbBlue, TableColour(i).rgbBlue);
    EXPECT_EQ(c.rgbGreen, TableColour(i).rgbGreen);
    EXPECT_EQ(c.rgbRed, TableColour(i).rgbRed);
  }
  // Column plus ten times the row gives 0 to 4, 10 to 14 and 20 to 24. No value repeats, so
  // swapped rows or shifted columns show up.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(image, x, y), static_cast<DWORD>(x + 10 * y));
  // Files are bottom-up: the top row is the last in memory.
  EXPECT_EQ(image.GetPixelAddress(0, 0), image.GetBits() + 16);
  // Column 5 lies in the row's padding, inside the buffer, yet it has no address because the bound
  // is the width and not the stride.
  EXPECT_EQ(image.GetPixelAddress(5, 0), nullptr);
  EXPECT_EQ(image.GetPixelAddress(0, -1), nullptr);
  RECT r;
  image.GetRect(&r);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, 3);
}

TEST(DibRead, ShortTableAndWritingBack) {
  BmpFile f;
  f.colours = 16;
  f.clrUsed = 16;
  // The remainder keeps each index inside the sixteen-entry table.
  f.pixel = [](int x, int y) { return static_cast<DWORD>((x + y) % 16); };
  const Bytes original = f.Build();
  CDIB image;
  ASSERT_TRUE(ReadBytes(image, original));
  EXPECT_EQ(image.GetColorCount(), 16);
  const Bytes written = Written(image);
  EXPECT_EQ(Get32(written, 10), 118u);  // 54 + 64
  // Three rows of 8 bytes follow the pixel offset, so the size field says 142.
  EXPECT_EQ(Get32(written, 2), 118u + 24u);
  // Comparing the whole file also covers the padding and the header fields not read one by one
  // above.
  EXPECT_EQ(written, original);
}

TEST(DibRead, TwentyFourBitsWithAndWithoutTable) {
  BmpFile f;
  f.bits = 24;
  f.width = 3;  // stride 12
  f.height = 2;
  f.colours = 0;
  // The three channels differ and grow with the column, while the row goes into the lowest byte.
  // Pixel (2, 1) is 0x306091, so a wrong channel order or row is noticed.
  f.pixel = [](int x, int y) { return static_cast<DWORD>(0x102030 * (x + 1) + y); };
  CDIB image;
  ASSERT_TRUE(ReadBytes(image, f.Build()));
  EXPECT_EQ(image.GetColorCount(), 0);
  EXPECT_EQ(image.GetStride(), 12);
  EXPECT_EQ(PixelOf(image, 2, 1), 0x102030u * 3 + 1);
  EXPECT_EQ(image.GetPixelAddress(1, 1), image.GetBits() + 3);  // row 1 is the bottom one
  const Bytes written = Written(image);
  EXPECT_EQ(Get32(written, 10), 54u);
  EXPECT_EQ(written.size(), 54u + 24u);

  // Pixels of 24 bits do not index a table, but a file may still carry one. Its 256 entries put
  // 1024 more bytes before the pixels, which the reader has to step over.
  f.colours = 256;
  f.clrUsed = 256;
  CDIB tabled;
  ASSERT_TRUE(ReadBytes(tabled, f.Build()));
  EXPECT_EQ(tabled.GetColorCount(), 256);
  EXPECT_EQ(PixelOf(tabled, 0, 0), 0x102030u);  // the pixels start after the table
}

TEST(DibRead, FourAndSixteenBits) {
  BmpFile four;
  four.bits = 4;
  four.width = 7;  // stride 4
  four.colours = 16;
  four.pixel = [](int x, int y) { return static_cast<DWORD>((x + 3 * y) & 15); };
  CDIB a;
  ASSERT_TRUE(ReadBytes(a, four.Build()));
  EXPECT_EQ(a.GetColorCount(), 16);
  // Row 2 holds 6 to 12. Two pixels share a byte, so seven neighbours test both halves, and the
  // last byte is only half used.
  for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelOf(a, x, 2), static_cast<DWORD>((x + 6) & 15));

  BmpFile sixteen;
  sixteen.bits = 16;
  sixteen.colours = 0;
  // The largest value, at x = 4 and y = 2, is 0x7C86, which still fits 16 bits. Five pixels take
  // 10 bytes, padded to 12.
  sixteen.pixel = [](int x, int y) { return static_cast<DWORD>(0x7C00 + x * 33 + y); };
  CDIB b;
  ASSERT_TRUE(ReadBytes(b, sixteen.Build()));
  EXPECT_EQ(b.GetStride(), 12);
  EXPECT_EQ(PixelOf(b, 4, 2), 0x7C00u + 4 * 33 + 2);
}

TEST(DibRead, ReadsAtTheFilePositionAndEndsAfterThePixelData) {
  BmpFile f;
  // Seven foreign bytes before the bitmap and one after it show whether reading starts at the
  // current position and stops at the bitmap's end.
  Bytes b(7, 0xEE);
  const Bytes bmp = f.Build();
  b.insert(b.end(), bmp.begin(), bmp.end());
  b.push_back(0x99);
  CMemFile file(b.data(), static_cast<UINT>(b.size()));
  ASSERT_EQ(file.Seek(7, CFile::begin), 7);
  CDIB image;
  ASSERT_TRUE(image.Read(&file));
  EXPECT_EQ(PixelOf(image, 4, 2), 24u);
  // The position ends at 7 plus the bitmap's length, so the 0x99 byte is left for whoever reads
  // next.
  EXPECT_EQ(file.GetPosition(), 7u + bmp.size());
}

// One way to spoil a valid file. An entry may leave shape null, but patch is called without a
// check, so every entry must supply it.
struct Damage {
  const char* what;
  std::function<void(BmpFile&)> shape;  // changes the file before it is built
  std::function<void(Bytes&)> patch;    // then its bytes
};

// The patches write straight to header offsets: 2 is the file size, 10 the pixel offset, 14 the
// header size, 18 the width, 22 the height, 28 the bit depth and 30 the compression. They work on
// the 6 x 4 file set up in the test below, whose 8-bit rows take 8 bytes.
const Damage kDamages[] = {
    {"type not BM", nullptr, [](Bytes& b) { b[1] = 'A'; }},
    {"core header", nullptr, [](Bytes& b) { Put32(b, 14, 12); }},
    {"version 4 header", nullptr, [](Bytes& b) { Put32(b, 14, 108); }},
    {"run-length compressed", nullptr, [](Bytes& b) { Put32(b, 30, 1); }},
    {"bit fields", [](BmpFile& f) { f.bits = 16; f.colours = 0; }, [](Bytes& b) { Put32(b, 30, 3); }},
    {"negative height", nullptr, [](Bytes& b) { Put32(b, 22, static_cast<DWORD>(-4)); }},
    {"zero width", nullptr, [](Bytes& b) { Put32(b, 18, 0); }},
    {"one bit",
     [](BmpFile& f) {
       // The two-entry table is set while the file still has 8 bits, so the undamaged form loads
       // and the patch changes nothing but the depth.
       f.colours = 2;
       f.clrUsed = 2;
     },
     [](Bytes& b) { Put16(b, 28, 1); }},
    {"thirty-two bits", [](BmpFile& f) { f.bits = 24; f.colours = 0; },
     [](Bytes& b) {
       // Six pixels need 24 bytes a row at 32 bits against 20 at 24 bits, hence 4 more for each of
       // four rows. With the size field raised as well, only the depth is left to refuse.
       Put16(b, 28, 32);
       b.resize(b.size() + 4 * 4);  // every row of 32 bits is there
       Put32(b, 2, static_cast<DWORD>(b.size()));
     }},
    {"size below the pixel offset", nullptr, [](Bytes& b) { Put32(b, 2, 100); }},
    {"size field short of the rows", nullptr, [](Bytes& b) { Put32(b, 2, Get32(b, 2) - 1); }},
    {"file short of the rows", nullptr, [](Bytes& b) { b.pop_back(); }},
    {"rows of the 8-bit stride in a 24-bit file",
     [](BmpFile& f) {
       f.bits = 24;
       f.colours = 0;
     },
     [](Bytes& b) {
       b.resize(54 + 8 * 4);  // 6 x 4 at 8 bits would be 8 bytes a row; 24 bits need 20
       // The size field agrees with the shortened file, so the fault shows only when the rows are
       // worked out from the real depth: 80 bytes needed, 32 present.
       Put32(b, 2, static_cast<DWORD>(b.size()));
     }},
    {"short table", nullptr, [](Bytes& b) { b.resize(54 + 100); }},
    {"short header", nullptr, [](Bytes& b) { b.resize(40); }},
    {"pixel offset past the end", nullptr, [](Bytes& b) {
       // The offset is below the claimed size, so comparing those two fields alone finds nothing
       // wrong. The claim leaves 15 bytes for 32 bytes of rows, and the real data ends long before
       // either.
       Put32(b, 10, 0x7FFFFFF0u);
       Put32(b, 2, 0x7FFFFFFFu);
     }},
    {"rows beyond any memory", nullptr, [](Bytes& b) {
       // A row of 0x40000000 bytes times four rows is 2 to the 32nd, which wraps to 0 in 32 bits
       // and would then seem to fit.
       Put32(b, 18, 0x40000000u);
       Put32(b, 2, 0xFFFFFFFFu);
     }},
};

TEST(DibRead, DamagedFilesAreRefusedAndTheImageIsKept) {
  CDIB image;
  BmpFile good;
  // A constant 77 and a size of 5 x 3 set the kept image apart from the 6 x 4 files tried against
  // it.
  good.pixel = [](int, int) { return 77u; };
  ASSERT_TRUE(ReadBytes(image, good.Build()));
  const BYTE* bits = image.GetBits();
  const BITMAPINFO* header = image.GetHeader();
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    BmpFile f;
    f.width = 6;
    f.height = 4;
    if (damage.shape) damage.shape(f);
    Bytes b = f.Build();
    // The file has to load before it is spoiled; otherwise a later refusal would prove nothing.
    // Loading it replaces the good image.
    if (!ReadBytes(image, b)) {
      // The same file undamaged is taken, so the damage alone was refused.
      ADD_FAILURE() << "the undamaged file was refused";
      continue;
    }
    // Puts the 5 x 3 image back after the trial load. Its pointers are fetched again because a
    // successful load may have changed the storage.
    ASSERT_TRUE(ReadBytes(image, good.Build()));
    bits = image.GetBits();
    header = image.GetHeader();
    damage.patch(b);
    EXPECT_FALSE(ReadBytes(image, b));
    // Equal addresses mean that the refusal came before the held header and pixels were replaced.
    EXPECT_EQ(image.GetBits(), bits);
    EXPECT_EQ(image.GetHeader(), header);
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(PixelOf(image, 2, 1), 77u);
  }
}

TEST(DibRead, MemoryAndResources) {
  CDIB image;
  EXPECT_FALSE(image.LoadFromMemory(nullptr, 10));
  EXPECT_FALSE(image.LoadFromResource(1));  // res/ holds no bitmaps yet
  EXPECT_FALSE(image.LoadFromFile(nullptr));
  EXPECT_FALSE(image.LoadFromFile(""));
  // Four failed loads in a row must leave no half-made image behind.
  EXPECT_TRUE(image.IsEmpty());
}

TEST(DibFile, SaveAndLoadThroughTheUsersFolder) {
  std::random_device seed;
  // A random suffix keeps runs at the same time from sharing a folder.
  const auto root = std::filesystem::temp_directory_path() / ("tarvas3-dib-" + std::to_string(seed()));
  // Both variables name the temporary folder and must be set before the first save or load.
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  setenv("TARVAS3_DATA", root.c_str(), 1);
  BmpFile f;
  CDIB image;
  ASSERT_TRUE(ReadBytes(image, f.Build()));
  ASSERT_TRUE(image.SaveToFile("Shot.bmp"));
  CDIB again;
  ASSERT_TRUE(again.LoadFromFile("Shot.bmp"));
  EXPECT_EQ(Written(again), f.Build());
  EXPECT_FALSE(again.LoadFromFile("Missing.bmp"));
  // A name that climbs out of the folder is refused.
  EXPECT_FALSE(image.SaveToFile("../Escape.bmp"));
  std::filesystem::remove_all(root);
}

TEST(DibCreate, TopDownKeepsAPositiveHeightAndIsWrittenBottomUp) {
  CDIB like;
  ASSERT_TRUE(MakeImage(&like, 2, 2, 8));
  CDIB image;
  // The negative height asks for a top-down image, and the last argument is the value that fills
  // it. Three pixels are padded to 4 bytes, so two rows make 8.
  ASSERT_TRUE(image.CreateLike(like.GetHeader(), 3, -2, 5));
  EXPECT_TRUE(image.IsTopDown());
  // The header's height stays positive, so the direction must be asked of IsTopDown and cannot be
  // read from the sign.
  EXPECT_EQ(image.GetHeader()->bmiHeader.biHeight, 2);
  EXPECT_EQ(image.GetHeader()->bmiHeader.biWidth, 3);
  EXPECT_EQ(image.GetHeader()->bmiHeader.biSizeImage, 8u);
  EXPECT_EQ(image.GetPixelAddress(0, 0), image.GetBits());
  EXPECT_EQ(PixelOf(image, 2, 1), 5u);
  *image.GetPixelAddress(1, 0) = 9;  // top row
  *image.GetPixelAddress(2, 1) = 7;  // bottom row
  const Bytes b = Written(image);
  // The start of the pixels is taken from the file, as it depends on the length of the colour
  // table.
  const std::size_t pixels = Get32(b, 10);
  EXPECT_EQ(b[pixels + 2], 7);      // the file's first row is the bottom one
  EXPECT_EQ(b[pixels + 4 + 1], 9);  // then the top one
  // Reading back turns the memory order round, but coordinates still count from the top, so both
  // marked pixels keep their places.
  CDIB back;
  ASSERT_TRUE(ReadBytes(back, b));
  EXPECT_FALSE(back.IsTopDown());
  EXPECT_EQ(PixelOf(back, 1, 0), 9u);
  EXPECT_EQ(PixelOf(back, 2, 1), 7u);
}

TEST(DibCreate, AttachCopyAndHeaders) {
  CDIB source;
  ASSERT_TRUE(MakeImage(&source, 4, 2, 8, 3));
  *source.GetPixelAddress(1, 1) = 42;

  CDIB shared;
  // FALSE shares the caller's pixels and TRUE copies them. The shared image points into source,
  // which therefore has to outlive it.
  ASSERT_TRUE(shared.AttachBits(source.GetHeader(), source.GetBits(), FALSE));
  EXPECT_EQ(shared.GetBits(), source.GetBits());
  CDIB copied;
  ASSERT_TRUE(copied.AttachBits(source.GetHeader(), source.GetBits(), TRUE));
  EXPECT_NE(copied.GetBits(), source.GetBits());
  EXPECT_EQ(PixelOf(copied, 1, 1), 42u);
  EXPECT_EQ(copied.GetColorTable()[200].rgbRed, TableColour(200).rgbRed);

  BYTE memory[6 * 2] = {};
  memory[6 + 5] = 8;
  CDIB over;
  // The height is given as positive, yet the result is top-down: row 0 starts at the caller's
  // pointer.
  ASSERT_TRUE(over.Attach8Bit(6, 2, memory));
  EXPECT_TRUE(over.IsTopDown());
  EXPECT_EQ(over.GetColorCount(), 256);
  EXPECT_EQ(over.GetStride(), 8);  // rows of the caller's memory follow the stride rule
  EXPECT_EQ(over.GetPixelAddress(0, 0), memory);

  CDIB made;
  // The size covers a 40-byte header and 256 colours of 4 bytes. It makes an 8-bit image
  // description that has no pixels yet.
  ASSERT_TRUE(made.MakeHeader(10, -4, 40 + 1024));
  EXPECT_EQ(made.GetHeader()->bmiHeader.biHeight, 4);
  EXPECT_EQ(made.GetBitCount(), 8);
  EXPECT_TRUE(made.IsTopDown());
  EXPECT_EQ(made.GetBits(), nullptr);

  CDIB copy;
  ASSERT_TRUE(copy.CopyFrom(&source));
  EXPECT_NE(copy.GetBits(), source.GetBits());
  EXPECT_EQ(PixelOf(copy, 1, 1), 42u);
  EXPECT_EQ(PixelOf(copy, 0, 0), 3u);
  EXPECT_FALSE(copy.CopyFrom(nullptr));
}

TEST(DibCreate, CopyOfTopDownSpriteTakesItsKeyFromTheTopLeftPixel) {
  CDIB source;
  EXPECT_FALSE(source.CreateLike(nullptr, 2, 2, 0));
  CDIB like;
  ASSERT_TRUE(MakeImage(&like, 2, 2, 8));
  ASSERT_TRUE(source.CreateLike(like.GetHeader(), 2, -2, 0));
  *source.GetPixelAddress(0, 0) = 6;
  CSprite sprite;
  // Only the top-left pixel is 6 and the others are 0, so a key taken from the bottom row would
  // come out as 0.
  ASSERT_TRUE(sprite.CopyFrom(&source));
  EXPECT_TRUE(sprite.IsTopDown());
  EXPECT_EQ(sprite.m_nColorKey, 6);
}

// Reports its own destruction, which makes the delete inside Release visible to the test.
class CCountedDIB : public CDIB {
 public:
  explicit CCountedDIB(bool* deleted) : m_deleted(deleted) {}
  ~CCountedDIB() override { *m_deleted = true; }

 private:
  // Not owned. The destructor writes through it, so the flag must outlive the image.
  bool* m_deleted;
};

TEST(DibLife, ReferenceCounts) {
  bool deleted = false;
  // Allocated with new because Release deletes the object when its count falls to 0.
  auto* image = new CCountedDIB(&deleted);
  // A new image starts at 0, not 1, so its creator must call AddRef to hold it.
  EXPECT_EQ(image->AddRef(), 1);
  EXPECT_EQ(image->AddRef(), 2);
  EXPECT_EQ(image->Release(), 1);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(image->Release(), 0);
  EXPECT_TRUE(deleted);

  deleted = false;
  auto* never = new CCountedDIB(&deleted);
  EXPECT_EQ(never->Release(), -1);  // a count of 0 goes below it, the image lives
  EXPECT_FALSE(deleted);
  delete never;
}

TEST(DibLife, PlainImagesHaveNoPhaseAndNoBuffer) {
  CDIB image;
  ASSERT_TRUE(MakeImage(&image, 3, 3, 8));
  // The phase asked for makes no difference: a plain image answers 32767. Likewise the 1 x 1
  // buffer size is accepted below while the width stays 3.
  EXPECT_EQ(image.SetPhase(2), 32767);
  EXPECT_EQ(image.GetPhase(), 32767);
  EXPECT_EQ(image.GetPhaseCount(), 0);
  EXPECT_TRUE(image.ScrollBuffer(4, 4));
  EXPECT_TRUE(image.SetBufferSize(SIZE{1, 1}));
  EXPECT_EQ(image.GetWidth(), 3);
}

}  // namespace
