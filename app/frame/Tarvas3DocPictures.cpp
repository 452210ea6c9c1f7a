// The document's pictures: the five sheets kept open and read one cell at a time, the one-face
// cache of the men's faces, the two blocks of "MainCG.zd" and the small pictures over them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/map/MapSprites.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/FadePalette.h"
#include "framework/visual/VOWindow.h"
#include "world/World.h"
#include "world/city/CultureItem.h"
#include "world/city/Product.h"
#include "world/map/Area.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Byte offset of the first pixel row in an 8-bit BMP: 14 bytes of file header, 40 of info header
// and 256 palette entries of 4 bytes, so 1078.
constexpr DWORD kPixelsStart = 14 + 40 + 1024;
constexpr int kFaceWidth = 64;
constexpr int kFaceHeight = 80;
constexpr int kFaceBytes = kFaceWidth * kFaceHeight;

// Sizes are in pixels and the grid is derived from them: MenXen.bmp has 1280 / 64 = 20 columns and
// 2720 / 80 = 34 rows, so 680 cells.
struct CSheet {
  const char* name;
  int width, height;
  int cellWidth, cellHeight;
  int Columns() const { return width / cellWidth; }
  int Rows() const { return height / cellHeight; }
};

// Indexed by sheet number, so the order must agree with the k...Sheet constants. The widths are
// multiples of 4, which means the BMP rows carry no padding; ReadSheetCell counts on that.
constexpr CSheet kSheets[CTarvas3Doc::kSheetCount] = {
    {"MenXen.bmp", 1280, 2720, 64, 80},  {"WomenXek.bmp", 896, 2080, 64, 80}, {"Products.bmp", 640, 320, 80, 80},
    {"ItemsXen.bmp", 800, 1120, 80, 80}, {"Events.bmp", 560, 480, 280, 160},
};

// The k...Cell and k...Face limits are clamps: a number past the end shows the last picture of its
// range instead of failing. 679 is 20 * 34 - 1.
constexpr int kLastManFace = 679;
constexpr int kLastWomanFace = 181;
// The women's sheet is 14 columns by 26 rows. Its upper 13 rows are the first 182 cells, and the
// couple and daughter pictures are counted from cell 182.
constexpr int kWomenHalfCells = 14 * 13;
constexpr int kFirstDaughterCell = 161;
constexpr int kCoupleOffset = 182;
constexpr int kLastProductCell = 31;
constexpr int kLastItemCell = 139;
constexpr int kEventCount = 5;

// The one-face cache of the program: the last men's face read.
u8 s_faceCache[kFaceBytes];
// Holds the cell whose pixels are in s_faceCache, or -1 for none. Set it only after a complete
// read.
int s_cachedFace = -1;

struct CSmallPicture {
  int width, height;
  DWORD offset;
};

// Size and byte offset of a small picture in its block. The pictures lie back to back: picture 1
// starts at 64 * 48 = 3072, picture 2 at 3072 + 128 * 80 = 13312, and picture 15 at 13312 + 13 *
// 576 = 20800. Changing one size moves all the offsets after it. The caller checks the range of n.
CSmallPicture SmallPicture(int n) {
  if (n == 0) return {64, 48, 0};
  if (n == 1) return {128, 80, 3072};
  if (n <= 14) return {24, 24, 13312u + 576u * static_cast<DWORD>(n - 2)};
  if (n <= 18) return {40, 24, 20800u + 960u * static_cast<DWORD>(n - 15)};
  if (n <= 24) return {72, 24, 24640u + 1728u * static_cast<DWORD>(n - 19)};
  return {40, 24, 35008u + 960u * static_cast<DWORD>(n - 25)};
}

// A short read counts as failure, so a truncated file is never taken for a full one.
bool ReadExactly(HANDLE file, void* buffer, DWORD count) { return ReadFileBytes(file, buffer, count) == count; }

u16 Get16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
// The top byte is widened to u32 before its shift, which keeps bit 31 out of signed arithmetic.
u32 Get32(const u8* p) { return static_cast<u32>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<u32>(p[3]) << 24); }

}  // namespace

void EmptyFaceCache() { s_cachedFace = -1; }

// Opens a sheet and compares its header with the size the cell arithmetic is built on, with a
// message for the first mismatch. After a failed check the handle stays open in *handle, and
// closing it is left to the caller.
bool CheckSheetFile(HANDLE* handle, const char* name, int width, int height) {
  if (!OpenFileByMode(handle, name, 0)) {
    GameMessageBox("%sがオ―プン出來ません", name);
    return false;
  }
  u8 fileHeader[14];
  // 19778 is 0x4D42, the letters "BM" read as a little-endian word.
  if (!ReadExactly(*handle, fileHeader, sizeof fileHeader) || Get16(fileHeader) != 19778) {
    GameMessageBox("%sがＢＭＰファイルではありません", name);
    return false;
  }
  u8 info[40];
  if (!ReadExactly(*handle, info, sizeof info) || Get32(info) != 40) {
    GameMessageBox("%sのフォ―マットが變更されています", name);
    return false;
  }
  // The height must match as a positive number, which in a BMP means the rows are stored
  // bottom-up, as ReadSheetCell expects.
  if (static_cast<int>(Get32(info + 4)) != width || static_cast<int>(Get32(info + 8)) != height) {
    GameMessageBox("%sのサイズが變更されています", name);
    return false;
  }
  if (Get16(info + 14) != 8) {
    GameMessageBox("%sの色數が變更されています", name);
    return false;
  }
  return true;
}

// Reads one cell as w * h packed bytes, top row first. Cells are numbered from the top left but
// the file begins with the bottom row, hence rows - 1 - cell / columns. In the men's sheet cell 21
// is row 1, column 1: 1078 + 64 * (32 * 20 * 80 + 1) = 3277942, the start of that cell's lowest
// pixel row.
bool ReadSheetCell(HANDLE file, int w, int h, int columns, int rows, int cell, u8* destination) {
  if (file == INVALID_HANDLE_VALUE || destination == nullptr || w <= 0 || h <= 0 || columns <= 0 || rows <= 0 ||
      cell < 0 || cell >= columns * rows) {
    return false;
  }
  const long long start =
      kPixelsStart + static_cast<long long>(w) * ((rows - 1 - cell / columns) * static_cast<long long>(columns) * h + cell % columns);
  // The seek takes a signed 32-bit distance, so a start beyond that range is refused before the
  // cast can cut it.
  if (start > 0x7FFFFFFF || SeekFileHandle(file, static_cast<LONG>(start), 0) != static_cast<DWORD>(start)) return false;
  // From the end of one row of the cell to its next row lies the rest of the sheet's row: 19 * 64
  // = 1216 bytes in the men's sheet.
  const LONG skip = static_cast<LONG>((columns - 1) * w);
  for (int k = 1; k <= h; ++k) {
    // The first row read is the cell's bottom one and goes to the end of the destination. On
    // failure the destination may already be partly filled.
    if (!ReadExactly(file, destination + static_cast<std::size_t>(h - k) * w, static_cast<DWORD>(w))) return false;
    // The last row needs no move: a sheet ends with the cells' top rows.
    if (k < h && skip > 0 && SeekFileHandle(file, skip, 1) == INVALID_SET_FILE_POINTER) return false;
  }
  return true;
}

const char* CTarvas3Doc::SheetName(int sheet) {
  return sheet >= 0 && sheet < kSheetCount ? kSheets[sheet].name : "";
}

// Starts from a closed state, so it can be called again to reopen. A failure returns at once and
// keeps what was already opened or allocated; ClosePictureFiles releases it.
bool CTarvas3Doc::OpenPictureFiles() {
  ClosePictureFiles();
  if (!m_spriteBlock.Alloc(kSpriteBlockBytes) || !m_smallPictureBlock.Alloc(kSmallPictureBlockBytes)) return false;
  for (int s = 0; s < kSheetCount; ++s) {
    const CSheet& sheet = kSheets[s];
    if (!CheckSheetFile(&m_sheets[s], sheet.name, sheet.width, sheet.height)) return false;
  }
  if (!OpenFileByMode(&m_dataFile, DataFileName(), 0)) {
    GameMessageBox("%sがオ―プン出來ません", DataFileName());
    return false;
  }
  // A file shorter than its two blocks is refused like a changed sheet.
  if (!ReadExactly(m_dataFile, m_spriteBlock.PtrAt(0), kSpriteBlockBytes) ||
      !ReadExactly(m_dataFile, m_smallPictureBlock.PtrAt(0), kSmallPictureBlockBytes)) {
    GameMessageBox("%sのサイズが變更されています", DataFileName());
    return false;
  }
  return true;
}

// The handles are set back to invalid so that ReadSheetCell refuses later reads, and the face
// cache is emptied so that no face outlives the sheet it came from.
void CTarvas3Doc::ClosePictureFiles() {
  for (HANDLE& sheet : m_sheets) {
    CloseFileHandle(sheet);
    sheet = INVALID_HANDLE_VALUE;
  }
  CloseFileHandle(m_dataFile);
  m_dataFile = INVALID_HANDLE_VALUE;
  m_spriteBlock.Free();
  m_smallPictureBlock.Free();
  EmptyFaceCache();
}

// The sheet number is not checked here and must be a valid index; the cell number is checked by
// ReadSheetCell.
bool CTarvas3Doc::ReadCell(int sheet, int cell, u8* destination) {
  const CSheet& s = kSheets[sheet];
  return ReadSheetCell(m_sheets[sheet], s.cellWidth, s.cellHeight, s.Columns(), s.Rows(), cell, destination);
}

// Replaceable functions: where a pointer is set, the matching reader below hands the whole call to
// it and leaves the sheet or block alone.
CFaceCellServices g_FaceCellServices;
void ResetFaceCellServices() { g_FaceCellServices = CFaceCellServices{}; }
CSpriteBlockServices g_SpriteBlockServices;
void ResetSpriteBlockServices() { g_SpriteBlockServices = CSpriteBlockServices{}; }

const u8* CTarvas3Doc::SpriteBlock() {
  if (g_SpriteBlockServices.m_spriteBlock != nullptr) return g_SpriteBlockServices.m_spriteBlock();
  return m_spriteBlock.IsAllocated() ? static_cast<const u8*>(m_spriteBlock.PtrAt(0)) : nullptr;
}

// A null person is a valid request and gets the kNoPersonFace cell. The cell goes through the
// one-face cache, so asking for the same face again costs a copy and no file access.
bool CTarvas3Doc::ReadFaceCell(CGeneral* person, u8* destination) {
  if (g_FaceCellServices.m_readFaceCell != nullptr) return g_FaceCellServices.m_readFaceCell(person, destination);
  if (destination == nullptr) return false;
  const int face = person != nullptr ? std::min<int>(person->Face(), kLastManFace) : kNoPersonFace;
  if (face != s_cachedFace) {
    // A cell read in part leaves the cache holding no face.
    EmptyFaceCache();
    if (!ReadCell(kMenSheet, face, s_faceCache)) return false;
    s_cachedFace = face;
  }
  std::memcpy(destination, s_faceCache, kFaceBytes);
  return true;
}

bool CTarvas3Doc::ReadWomanFaceCell(CWife* consort, u8* destination) {
  if (g_FaceCellServices.m_readWomanFaceCell != nullptr) return g_FaceCellServices.m_readWomanFaceCell(consort, destination);
  if (consort == nullptr) return false;
  return ReadCell(kWomenSheet, std::min<int>(consort->Face(), kLastWomanFace), destination);
}

// The couple picture sits 182 cells after the wife's own face: face 5 gives cell 187, and the
// clamped maximum is 181 + 182 = 363, the sheet's last cell.
bool CTarvas3Doc::ReadCoupleFaceCell(CWife* consort, u8* destination) {
  if (consort == nullptr) return false;
  return ReadCell(kWomenSheet, std::min<int>(consort->Face(), kLastWomanFace) + kCoupleOffset, destination);
}

// The picture depends on the culture zone of the daughter's origin area, not on a face number of
// her own. Zone 0 is cell 182 + 161 = 343, also used when she has no origin area; zone 2 is cell
// 345.
bool CTarvas3Doc::ReadDaughterFaceCell(CDaughter* daughter, u8* destination) {
  if (daughter == nullptr) return false;
  const CArea* area = daughter->OriginArea();
  const int zone = area != nullptr ? std::min<int>(area->CultureZone(), CProduct::kZoneCount - 1) : 0;
  return ReadCell(kWomenSheet, kWomenHalfCells + kFirstDaughterCell + zone, destination);
}

// The cell is the product's index in the world, so the sheet must keep the world's product order.
bool CTarvas3Doc::ReadProductCell(CProduct* product, u8* destination) {
  if (product == nullptr) return false;
  return ReadCell(kProductSheet, std::min<int>(g_World.IndexOf(product), kLastProductCell), destination);
}

bool CTarvas3Doc::ReadItemCell(CCultureItem* item, u8* destination) {
  if (item == nullptr) return false;
  return ReadCell(kItemSheet, std::min<int>(item->Code(), kLastItemCell), destination);
}

// An event number out of range is refused, not clamped. The grid has 2 * 3 = 6 cells, of which the
// first five are used.
bool CTarvas3Doc::ReadEventCell(int n, u8* destination) {
  if (n < 0 || n >= kEventCount) return false;
  return ReadCell(kEventSheet, n, destination);
}

// Makes a picture with the main view's palette and lets read fill it. The negative height makes it
// top-down, matching the row order of ReadSheetCell. Cell rows are written without padding, so the
// width of a sheet cell must be a multiple of 4. A failed read drops the picture and returns null;
// otherwise the caller receives it with a reference added.
template <typename Reader>
CDIB* CTarvas3Doc::CreateCellImage(int width, int height, Reader read) {
  auto* view = dynamic_cast<CVOWindow*>(GetMainView());
  auto image = std::make_unique<CDIB>();
  if (view == nullptr || !image->CreateWithPalette(view->GetPalette(), width, -height, 0)) return nullptr;
  if (!read(image->GetBits())) return nullptr;
  CDIB* made = image.release();
  made->AddRef();
  return made;
}

CDIB* CTarvas3Doc::CreateFaceImage(CGeneral* person) {
  return CreateCellImage(kFaceWidth, kFaceHeight, [&](u8* bits) { return ReadFaceCell(person, bits); });
}

CDIB* CTarvas3Doc::CreateWomanFaceImage(CWife* consort) {
  return CreateCellImage(kFaceWidth, kFaceHeight, [&](u8* bits) { return ReadWomanFaceCell(consort, bits); });
}

CDIB* CTarvas3Doc::CreateDaughterFaceImage(CDaughter* daughter) {
  return CreateCellImage(kFaceWidth, kFaceHeight, [&](u8* bits) { return ReadDaughterFaceCell(daughter, bits); });
}

CDIB* CTarvas3Doc::CreateProductImage(CProduct* product) {
  return CreateCellImage(80, 80, [&](u8* bits) { return ReadProductCell(product, bits); });
}

CDIB* CTarvas3Doc::CreateItemImage(CCultureItem* item) {
  return CreateCellImage(80, 80, [&](u8* bits) { return ReadItemCell(item, bits); });
}

CDIB* CTarvas3Doc::CreateEventImage(int n) {
  return CreateCellImage(280, 160, [&](u8* bits) { return ReadEventCell(n, bits); });
}

// Takes a face number instead of a person, and reads the sheet directly, past both the cache and
// the replaceable functions.
CDIB* CTarvas3Doc::CreateFaceImageOf(u32 face) {
  const int cell = static_cast<int>(std::min<u32>(face, kLastManFace));
  return CreateCellImage(kFaceWidth, kFaceHeight, [&](u8* bits) { return ReadCell(kMenSheet, cell, bits); });
}

CDIB* CTarvas3Doc::CreateWomanFaceImageOf(u32 face) {
  const int cell = static_cast<int>(std::min<u32>(face, kLastWomanFace));
  return CreateCellImage(kFaceWidth, kFaceHeight, [&](u8* bits) { return ReadCell(kWomenSheet, cell, bits); });
}

CDIB* CTarvas3Doc::CreateSmallPicture(int n) {
  if (n < 0 || n >= kSmallPictureCount || !m_smallPictureBlock.IsAllocated()) return nullptr;
  const CSmallPicture p = SmallPicture(n);
  auto image = std::make_unique<CDIB>();
  // Bottom-up over the block: the header of an 8-bit picture of positive height.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biSize = 40;
  info.header.biWidth = p.width;
  info.header.biHeight = p.height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biSizeImage = static_cast<DWORD>(p.width * p.height);
  // Without a view or palette the colour table stays zeroed and the picture is still made.
  if (auto* view = dynamic_cast<CVOWindow*>(GetMainView()); view != nullptr && view->GetPalette() != nullptr) {
    PALETTEENTRY entries[256] = {};
    view->GetPalette()->GetPaletteEntries(0, 256, entries);
    // The fields are reordered by hand because PALETTEENTRY begins with red and RGBQUAD with blue.
    for (int i = 0; i < 256; ++i) info.colours[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  if (!image->AttachBits(reinterpret_cast<const BITMAPINFO*>(&info), m_smallPictureBlock.PtrAt(p.offset), FALSE)) return nullptr;
  CDIB* made = image.release();
  made->AddRef();
  return made;
}

// Copies a map sprite from the block and puts the palette colour nearest to ground where the
// sprite holds index 0, its see-through value. A negative picture number, or an entry that does
// not fit the block, gives null.
CDIB* CTarvas3Doc::CreateMapSpriteImage(s32 picture, COLORREF ground) {
  const CMapSpriteEntry* entry = picture >= 0 ? MapSpriteEntry(static_cast<u32>(picture)) : nullptr;
  const u8* block = SpriteBlock();
  auto* view = dynamic_cast<CVOWindow*>(GetMainView());
  if (entry == nullptr || block == nullptr || !MapSpriteFits(*entry, kMapSpriteBlockSize) || view == nullptr ||
      view->GetPalette() == nullptr)
    return nullptr;
  const u8 clear = static_cast<u8>(view->GetPalette()->GetNearestPaletteIndex(ground));
  const int w = entry->m_width, h = entry->m_height;
  return CreateCellImage(w, h, [&](u8* bits) {
    // Sprite rows are packed in the block but padded to 4 bytes in the picture: a sprite 30 wide
    // advances 30 bytes in the source and 32 in the target.
    const int stride = CDIB::StrideOf(w, 8);
    const u8* from = block + entry->m_offset;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const u8 c = from[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)] = c != 0 ? c : clear;
      }
    return true;
  });
}
