// The document's picture files (CTarvas3Doc::OpenPictureFiles): the input's first byte picks one
// of the five picture sheets or "MainCG.zd", the rest is that file; the others are whole and
// plain. When the files are taken, faces through the one-face cache, a cell of every sheet and
// every small picture are read; a read answers the same the second time.
#include <cstring>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "framework/pictures/DIB.h"
#include "tests/fuzz/FuzzSupport.h"
#include "world/World.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Keeps a folder of plain picture files in which one file at a time is replaced by the input. The
// document is created once and reused: each run writes the chosen file, opens the set, reads cells
// twice into two buffers to compare them, closes the set and puts the plain file back. That last
// step matters, because the next run relies on every file but its own choice being plain.
struct CSheetSize {
  int width, height;
};
constexpr CSheetSize kSizes[CTarvas3Doc::kSheetCount] = {{1280, 2720}, {896, 2080}, {640, 320}, {800, 1120}, {560, 480}};

// A plain sheet of the size: the headers and every pixel its row number.
std::vector<std::uint8_t> PlainSheet(int width, int height) {
  // The pixels start at 1078: 14 bytes of file header, 40 of info header and 256 colours of 4
  // bytes. Rows need no padding because every width in kSizes is a multiple of 4.
  std::vector<std::uint8_t> out(1078 + static_cast<std::size_t>(width) * height, 0);
  // Stores the low byte first, as BMP headers need: 1078 (0x436) becomes 36 04 00 00.
  auto put32 = [&out](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 1078);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  out[26] = 1;
  out[28] = 8;
  // The row number wraps at 256, so row 257 is filled with 1. Height is positive, so row 0 is the
  // bottom of the picture.
  for (int y = 0; y < height; ++y) std::memset(out.data() + 1078 + static_cast<std::size_t>(y) * width, y & 0xFF, width);
  return out;
}

// An index equal to kSheetCount stands for the data file, here and in PlainFile.
const char* FileName(int which) {
  return which < CTarvas3Doc::kSheetCount ? CTarvas3Doc::SheetName(which) : CTarvas3Doc::DataFileName();
}

std::vector<std::uint8_t> PlainFile(int which) {
  if (which < CTarvas3Doc::kSheetCount) return PlainSheet(kSizes[which].width, kSizes[which].height);
  return std::vector<std::uint8_t>(CTarvas3Doc::kSpriteBlockBytes + CTarvas3Doc::kSmallPictureBlockBytes, 7);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Both reads
// must agree on success, and the pixels are compared only when both succeed. The static buffers
// keep bytes from earlier reads, but both have gone through the same sequence of reads.
void ReadTwice(bool (*read)(CTarvas3Doc&, u8*), CTarvas3Doc& doc, const char* what) {
  static std::vector<u8> first(280 * 160), second(280 * 160);
  const bool a = read(doc, first.data());
  const bool b = read(doc, second.data());
  FuzzCheck(a == b, what);
  if (a && b) FuzzCheck(first == second, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CTarvas3Doc* doc = nullptr;
  if (doc == nullptr) {
    FuzzSetUpFolders();
    for (int which = 0; which <= CTarvas3Doc::kSheetCount; ++which) {
      const std::vector<std::uint8_t> plain = PlainFile(which);
      FuzzWriteDataFile(FileName(which), plain.data(), plain.size());
    }
    doc = new CTarvas3Doc;
  }
  CFuzzBytes bytes(data, size);
  // With five sheets the remainder is 0 to 5: a first byte of 7 picks sheet 1, and 5 picks the
  // data file.
  const int which = bytes.U8() % (CTarvas3Doc::kSheetCount + 1);
  FuzzWriteDataFile(FileName(which), bytes.Rest(), bytes.RestSize());

  if (doc->OpenPictureFiles()) {
    for (int s = 0; s < CTarvas3Doc::kSheetCount; ++s) FuzzCheck(doc->SheetOpen(s), "every sheet open after a start");
    ReadTwice([](CTarvas3Doc& d, u8* out) { return d.ReadFaceCell(nullptr, out); }, *doc, "the face of no person");
    ReadTwice([](CTarvas3Doc& d, u8* out) {
      CGeneral person;
      person.FaceField() = 0;
      return d.ReadFaceCell(&person, out);
    }, *doc, "face 0");
    ReadTwice([](CTarvas3Doc& d, u8* out) {
      CWife consort;
      consort.FaceField() = 181;
      return d.ReadCoupleFaceCell(&consort, out);
    }, *doc, "the last couple");
    ReadTwice([](CTarvas3Doc& d, u8* out) { return d.ReadProductCell(g_World.Product(31), out); }, *doc, "product 31");
    ReadTwice([](CTarvas3Doc& d, u8* out) { return d.ReadEventCell(4, out); }, *doc, "event 4");
    for (int n = 0; n < CTarvas3Doc::kSmallPictureCount; ++n) {
      CDIB* picture = doc->CreateSmallPicture(n);
      FuzzCheck(picture != nullptr, "every small picture of a file read whole");
      if (picture == nullptr) continue;
      // Offset of the last pixel from the first, counting rows of exactly the picture's width; it
      // must fall before the end of the block.
      const int last = picture->GetWidth() * picture->GetHeight() - 1;
      FuzzCheck(picture->GetBits() + last < doc->SmallPictureMemory().PtrAt(0) + CTarvas3Doc::kSmallPictureBlockBytes,
                "a small picture inside its block");
      picture->Release();
    }
  } else {
    // A damaged sheet may be refused, but the data file only when it is too short. The first input
    // byte is the choice, hence size - 1.
    FuzzCheck(which < CTarvas3Doc::kSheetCount || size - 1 < CTarvas3Doc::kSpriteBlockBytes + CTarvas3Doc::kSmallPictureBlockBytes,
              "a whole MainCG.zd is taken");
  }
  doc->ClosePictureFiles();
  const std::vector<std::uint8_t> plain = PlainFile(which);
  FuzzWriteDataFile(FileName(which), plain.data(), plain.size());
  return 0;
}
