/*
 * Composes the battle's ground into one 8-bit image and hands out the sprites drawn over it, with
 * the pixels taken from pack files by entry number. GetSprite picks the maker by kind.
 * Installations, obstacles, marks and patterns stay in pointer arrays that hold one reference per
 * sprite, while corps and numbers are built anew on each request. New sprites take their format
 * and colours from m_spriteHeader, which the constructor fills before anything else is made. m_raw
 * holds the standing-pose entries of the corps, but its slot 1 also serves as scratch space while
 * the field is composed. ReleaseAll empties the caches, and they fill again on demand.
 */
#include "battle/screen/WarGraphics.h"

#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "battle/Battle.h"
#include "battle/field/BattlePack.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/screen/WarScreens.h"
#include "framework/visual/VOWindow.h"
#include "framework/visual/VisualObject.h"
#include "world/World.h"
#include "world/map/Area.h"

const char kWarLandPack[] = "WLandCG.zd";
const char kWarObstaclePack[] = "WHurdCG.zd";
const char kWarInstallationPack[] = "WInstCG.zd";
const char kWarMarkPack[] = "WMarkCG.zd";
const char kWarCorpsPack[] = "WCorpsCG.zd";

namespace {

// The pictures hold one byte a pixel, so width times height is also the exact entry size that the
// readers below insist on.
constexpr int kTileBytes = kWarCellWidth * kWarCellHeight;
constexpr int kObstacleBytes = kWarCellWidth * kWarObstacleHeight;
constexpr int kStripFrames = 4;
constexpr int kPatternSize = 256;

// The packs, one bit each, for the message shown once.
enum : int { kPackMap = 0, kPackLand, kPackObstacle, kPackInstallation, kPackMark, kPackCorps };

}  // namespace

int WarInstallationFrames(int n) {
  if (n == 0) return 2;
  if (n == 14 || n == 15) return 3;
  return 1;
}

// The table lists the marks with more than one frame. Numbers in its gaps, such as 23 or 72, fall
// through to 1, and a number outside 0..103 gives 0, which SpriteFromEntry refuses.
int WarMarkFrames(int n) {
  if (n == kWarDigitMark) return 10;
  if (n < 0 || n >= kWarMarkCount) return 0;
  if (n >= kWarMarkFileEntries) return 1;
  static constexpr struct {
    u8 first, last, frames;
  } kRanges[] = {{22, 22, 2}, {24, 25, 2}, {26, 30, 3}, {31, 40, 2}, {41, 45, 3}, {46, 47, 2}, {48, 52, 3},
                 {53, 62, 2}, {63, 67, 3}, {68, 68, 2}, {69, 71, 3}, {73, 73, 2}, {78, 85, 3}, {86, 87, 2}};
  for (const auto& r : kRanges)
    if (n >= r.first && n <= r.last) return r.frames;
  return 1;
}

// Eight rows are two frames for each of four facings; poses 3 and 6 have one row per facing. Corps
// picks its row by this count.
int WarPoseFrames(int pose) { return pose == 3 || pose == 6 ? 4 : 8; }

// Marks 96..103 have no entries of their own: 96 - 18 = 78, so they read entries 78..85 again.
// WarMarkFrames gives them one frame, where marks 78..85 have three.
int WarMarkEntry(int n) { return n < kWarMarkFileEntries ? n : n - 18; }

bool ReadPackFile(const char* fileName, s16 entry, std::vector<u8>& out, bool quiet) {
  out.clear();
  CFile file;
  bool read = false;
  if (entry >= 0 && file.Open(fileName, CFile::modeRead)) {
    // Results other than kPackEntryDamaged count as read, so true says nothing about the length of
    // out. Callers compare the size themselves.
    read = ReadPackEntry(file, static_cast<u32>(entry), out) != kPackEntryDamaged;
    file.Close();
  }
  if (!read) {
    out.clear();
    if (!quiet) GameMessageBox("%sがありません", fileName);
  }
  return read;
}

CWarGraphics::CWarGraphics() { MakeSpriteHeader(); }

CWarGraphics::~CWarGraphics() { ReleaseAll(); }

// An 8-bit header whose colours are those of the document's main view, grey without one.
void CWarGraphics::MakeSpriteHeader() {
  // The header and its 256 colours lie in one block because the BITMAPINFO is followed directly by
  // its colour table. The size of 1 × 1 is a filler, since CreateLike is given the real size each
  // time.
  m_spriteHeader.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(m_spriteHeader.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = 1;
  info->bmiHeader.biHeight = 1;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  info->bmiHeader.biClrUsed = 256;
  RGBQUAD* colours = info->bmiColors;
  const RGBQUAD* theirs = nullptr;
  int count = 0;
  if (CTarvas3Doc* doc = g_World.DocumentField()) {
    if (auto* view = dynamic_cast<CVOWindow*>(doc->GetMainView())) {
      // Another bit depth has no table of 256 colours to take over, so the grey ramp stays. A
      // shorter 8-bit table is filled up with grey from its count onwards.
      if (CDIB* image = view->GetImage(); image && image->GetBitCount() == 8) {
        theirs = image->GetColorTable();
        count = image->GetColorCount();
      }
    }
  }
  for (int i = 0; i < 256; ++i) {
    if (theirs != nullptr && i < count) {
      colours[i] = theirs[i];
    } else {
      colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
  }
}

// The bit of a pack is set at its first failure, and from then on ReadPackFile is called quietly
// for that pack. Later calls still try the file again.
bool CWarGraphics::Read(const char* fileName, int packBit, s16 entry, std::vector<u8>& out) {
  const bool quiet = (m_reported & (1u << packBit)) != 0;
  if (ReadPackFile(fileName, entry, out, quiet)) return true;
  m_reported |= 1u << packBit;
  return false;
}

BOOL CWarGraphics::LoadFieldPicture() {
  const auto* header = reinterpret_cast<const BITMAPINFO*>(m_spriteHeader.data());
  if (!CreateLike(header, kWarPictureWidth, kWarPictureHeight, 0)) return FALSE;
  std::vector<u8> picture;
  const bool read = Read(kWarMapFileName, kPackMap, static_cast<s16>(kWarMapPictureEntry), picture);
  if (!read || picture.size() != static_cast<std::size_t>(kWarPictureWidth) * kWarPictureHeight) {
    // A picture of another size is refused like a missing one.
    if (read) GameMessageBox("%sがありません", kWarMapFileName);
    m_reported |= 1u << kPackMap;
    return FALSE;
  }
  // The width of 1632 is a multiple of four, so the image rows have no padding and one copy is
  // enough.
  std::memcpy(GetBits(), picture.data(), picture.size());  // both bottom row first, rows of 1632
  OnChanged();
  return TRUE;
}

// Pictures 2..4 are fixed at entries 10..12. Pictures 0 and 1 have five variants each, chosen by
// the scenery of the battle's cell and the season. Picture 1 on scenery 5 in season 4 gives v = 2
// and entry 5 + 2 = 7. A cell outside the map gives variant 0, and another picture number gives
// -1.
int CWarGraphics::ObstacleEntry(int n) {
  if (n >= 2 && n <= 4) return 8 + n;
  if (n != 0 && n != 1) return -1;
  const CMapPoint cell = g_World.Battle().Cell();
  int v = 0;
  if (IsMapPointInMap(cell)) {
    const u8 scenery = g_World.Map().AreaAt(cell)->ClassField();
    const u8 season = g_World.Season();
    const CWarField* field = g_World.Battle().FieldField();
    if (scenery >= 4 && scenery <= 7) {
      v = season == 4 ? 2 : season == 5 ? ((field && field->FieldType() == 4) ? 3 : 4) : 1;
    } else if (scenery >= 8 && scenery <= 10) {
      v = 4;
    }
  }
  return 5 * n + v;
}

// Stacks four obstacle pictures in m_raw[1] for BuildFieldPicture. The first two follow the
// season: season 5 gives s = 2 and entries 15, 18, 19, 20. What was kept in the slot for corps
// graphic 1 is overwritten.
BOOL CWarGraphics::LoadObstacleStrip() {
  std::vector<u8>& strip = m_raw[1];
  strip.assign(static_cast<std::size_t>(kObstacleBytes) * kStripFrames, 0);
  const u8 season = g_World.Season();
  const int s = season == 4 ? 1 : season == 5 ? 2 : 0;
  const int entries[kStripFrames] = {13 + s, 16 + s, 19, 20};
  std::vector<u8> picture;
  for (int i = 0; i < kStripFrames; ++i) {
    if (!Read(kWarObstaclePack, kPackObstacle, static_cast<s16>(entries[i]), picture)) return FALSE;
    if (picture.size() != static_cast<std::size_t>(kObstacleBytes)) {
      GameMessageBox("%sがありません", kWarObstaclePack);
      m_reported |= 1u << kPackObstacle;
      return FALSE;
    }
    std::memcpy(strip.data() + static_cast<std::size_t>(kObstacleBytes) * i, picture.data(), kObstacleBytes);
  }
  return TRUE;
}

BOOL CWarGraphics::BuildFieldPicture() {
  m_landReads = 0;
  m_landDraws = 0;
  const CWarField* field = g_World.Battle().FieldField();
  // The order counts: the backdrop must be in the image before tiles are drawn on it, and the
  // strip must be filled before it is attached below.
  BOOL composed = LoadFieldPicture() && LoadObstacleStrip() && field != nullptr;
  if (composed) {
    CDIB strip;
    strip.Attach8Bit(kWarCellWidth, kWarObstacleHeight * kStripFrames, m_raw[1].data());
    // The tile sprites are attached to these buffers, so a buffer must not change once its sprite
    // is attached. Declared first, the buffers also outlive the sprites. With one slot for each
    // value of the 8-bit terrain code, a tile is read at its first use and then drawn from memory.
    std::vector<u8> tiles[256];
    CSprite tileSprites[256];
    std::vector<u8> entry;
    for (int y = 0; y < kWarFieldSize && composed; ++y) {
      for (int x = 0; x < kWarFieldSize; ++x) {
        s32 sx = x;
        s32 sy = y;
        CellToScreen(sx, sy);
        const CWarCell& cell = field->Cell(CMapPoint(static_cast<s16>(x), static_cast<s16>(y)));
        const u8 t = cell.TerrainCode();
        if (tiles[t].empty()) {
          ++m_landReads;
          if (!Read(kWarLandPack, kPackLand, t, entry) || entry.size() != static_cast<std::size_t>(kTileBytes)) {
            // A failed Read leaves entry empty and has dealt with its own message, so this one is
            // for an entry of the wrong size.
            if (!entry.empty()) GameMessageBox("%sがありません", kWarLandPack);
            m_reported |= 1u << kPackLand;
            composed = FALSE;
            break;
          }
          tiles[t] = entry;
          tileSprites[t].Attach8Bit(kWarCellWidth, kWarCellHeight, tiles[t].data());
        }
        CSprite& tile = tileSprites[t];
        // The tile is drawn with the low byte of its sprite's own colour key, whereas the
        // obstacles below use key 0.
        tile.Blit(this, sx, sy, kWarCellWidth, kWarCellHeight, 0, 0, tile.m_nColorKey & 0xFF);
        ++m_landDraws;
        // Ground codes 6..9 stand for the four strip pictures. Code 8 takes its source at (8 - 6)
        // * 80 = 160, and the picture starts 32 pixels above the cell's own position.
        const u8 o = cell.GroundCode();
        if (o >= 6 && o <= 9)
          strip.Blit(this, sx, sy - 32, kWarCellWidth, kWarObstacleHeight, 0, (o - 6) * kWarObstacleHeight, 0);
      }
    }
  }
  // Slots 0 and 1 are given back empty, so Corps reads the standing pose of graphics 0 and 1 from
  // the pack again. The strip sprite has already gone out of scope, so nothing is still attached
  // to slot 1.
  m_raw[0].clear();
  m_raw[0].shrink_to_fit();
  m_raw[1].clear();
  m_raw[1].shrink_to_fit();
  if (composed) OnChanged();
  return composed;
}

// Builds a sprite from an entry whose first two bytes are the width and height of one frame, with
// pixels from byte 6 on. The frames lie one under another: 40 × 50 with 8 frames needs 16000 bytes
// after the header. Longer entries are accepted, shorter ones refused. The result has no reference
// yet, so the caller must add one to keep it.
CSprite* CWarGraphics::SpriteFromEntry(const std::vector<u8>& entry, int frames, bool phased) {
  if (entry.size() < static_cast<std::size_t>(kWarSpriteHeaderSize) || frames < 1) return nullptr;
  const int width = entry[0];
  const int height = entry[1];
  const std::size_t need = static_cast<std::size_t>(width) * height * frames;
  if (width == 0 || height == 0 || need > entry.size() - kWarSpriteHeaderSize) return nullptr;
  CSprite* sprite = phased ? new CPhasedSprite : new CSprite;
  const auto* header = reinterpret_cast<const BITMAPINFO*>(m_spriteHeader.data());
  if (!sprite->CreateLike(header, width, height * frames, 0)) {
    delete sprite;
    return nullptr;
  }
  // Both bottom row first; the image's rows are padded to four bytes.
  const u8* source = entry.data() + kWarSpriteHeaderSize;
  // Rows are copied one by one because the entry has no padding: a width of 41 takes 41 bytes
  // there but 44 in the image.
  const int stride = sprite->GetStride();
  for (int row = 0; row < height * frames; ++row)
    std::memcpy(sprite->GetBits() + static_cast<std::size_t>(stride) * row, source + static_cast<std::size_t>(width) * row,
                static_cast<std::size_t>(width));
  sprite->m_nColorKey = 0;
  sprite->OnChanged();
  if (phased) static_cast<CPhasedSprite*>(sprite)->SetRowCount(frames);
  return sprite;
}

// A facility on the battle's cell decides the style; without one it is the culture zone of the
// area. A cell outside the map gives style 0.
int CWarGraphics::InstallationStyle() {
  const CMapPoint cell = g_World.Battle().Cell();
  if (!IsMapPointInMap(cell)) return 0;
  const CWorldMap& map = g_World.Map();
  if (map.HasFacilityAt(cell)) {
    u8 style = 0;
    map.StyleAt(cell, style);
    return style;
  }
  return map.AreaAt(cell)->CultureZone();
}

CSprite* CWarGraphics::Installation(int n) {
  if (n < 0 || n >= kWarInstallationPictures) return nullptr;
  if (m_installations[n] != nullptr) return m_installations[n];
  // Each style has 16 entries in a row, so style 2, picture 5 is entry 37. The cache is indexed by
  // n alone: a picture once loaded keeps its style until ReleaseAll.
  const int entryNumber = InstallationStyle() * 16 + n;
  std::vector<u8> entry;
  if (!Read(kWarInstallationPack, kPackInstallation, static_cast<s16>(entryNumber), entry)) return nullptr;
  const int frames = WarInstallationFrames(n);
  CSprite* sprite = SpriteFromEntry(entry, frames, frames > 1);
  if (sprite == nullptr) {
    if ((m_reported & (1u << kPackInstallation)) == 0) GameMessageBox("%sがありません", kWarInstallationPack);
    m_reported |= 1u << kPackInstallation;
    return nullptr;
  }
  sprite->AddRef();
  return m_installations[n] = sprite;
}

CSprite* CWarGraphics::Obstacle(int n) {
  const int entryNumber = ObstacleEntry(n);
  if (entryNumber < 0) return nullptr;
  // The cache goes by entry number and not by n, so a change of season or cell leads to another
  // slot and not to an outdated picture.
  if (m_obstacles[entryNumber] != nullptr) return m_obstacles[entryNumber];
  std::vector<u8> entry;
  if (!Read(kWarObstaclePack, kPackObstacle, static_cast<s16>(entryNumber), entry)) return nullptr;
  if (entry.size() != static_cast<std::size_t>(kObstacleBytes)) {
    if ((m_reported & (1u << kPackObstacle)) == 0) GameMessageBox("%sがありません", kWarObstaclePack);
    m_reported |= 1u << kPackObstacle;
    return nullptr;
  }
  auto* sprite = new CSprite;
  const auto* header = reinterpret_cast<const BITMAPINFO*>(m_spriteHeader.data());
  // The negative height makes the image top row first, the order of the rows in the entry.
  if (!sprite->CreateLike(header, kWarCellWidth, -kWarObstacleHeight, 0)) {
    delete sprite;
    return nullptr;
  }
  std::memcpy(sprite->GetBits(), entry.data(), entry.size());  // top row first, rows of 96
  sprite->m_nColorKey = 0;
  sprite->OnChanged();
  sprite->AddRef();
  return m_obstacles[entryNumber] = sprite;
}

CSprite* CWarGraphics::Mark(int n) {
  if (n < 0 || n >= kWarMarkCount) return nullptr;
  if (m_marks[n] != nullptr) return m_marks[n];
  std::vector<u8> entry;
  if (!Read(kWarMarkPack, kPackMark, static_cast<s16>(WarMarkEntry(n)), entry)) return nullptr;
  const int frames = WarMarkFrames(n);
  CSprite* sprite = SpriteFromEntry(entry, frames, frames > 1);
  if (sprite == nullptr) {
    if ((m_reported & (1u << kPackMark)) == 0) GameMessageBox("%sがありません", kWarMarkPack);
    m_reported |= 1u << kPackMark;
    return nullptr;
  }
  sprite->AddRef();
  return m_marks[n] = sprite;
}

// Unpacks the code made by CorpsSpriteCode. Graphic 3, pose 1, facing 2, frame 1 is 48 + 1024 + 8
// + 1 = 1081 and reads entry 3 * 7 + 1 = 22. The sprite is new on each call and has no reference,
// so the caller has to take one and release it.
CDIB* CWarGraphics::Corps(u16 code) {
  const int graphic = (code >> 4) & 63;
  const int pose = code >> 10;
  const int facing = (code >> 2) & 3;
  int frame = code & 3;
  if (graphic >= kWarGraphicCount || pose >= kWarPoseCount) return nullptr;
  const int entryNumber = graphic * kWarPoseCount + pose;
  std::vector<u8> read;
  const std::vector<u8>* entry = &read;
  if (pose == 0) {
    // Pose 0 is drawn for every standing corps: read once per graphic and kept.
    if (m_raw[graphic].empty() && !Read(kWarCorpsPack, kPackCorps, static_cast<s16>(entryNumber), m_raw[graphic]))
      return nullptr;
    entry = &m_raw[graphic];
    // In the standing pose, frame 0 means that the clock chooses between the two frames. A caller
    // who wants a still picture passes 1.
    if (frame == 0) frame = CWarAnimator::Clock(4) & 1;
  } else if (!Read(kWarCorpsPack, kPackCorps, static_cast<s16>(entryNumber), read)) {
    return nullptr;
  }
  const int frames = WarPoseFrames(pose);
  CSprite* sprite = SpriteFromEntry(*entry, frames, true);
  if (sprite == nullptr) {
    if ((m_reported & (1u << kPackCorps)) == 0) GameMessageBox("%sがありません", kWarCorpsPack);
    m_reported |= 1u << kPackCorps;
    // The kept bytes are dropped so that the next request reads the entry again instead of failing
    // on the same data.
    if (pose == 0) m_raw[graphic].clear();
    return nullptr;
  }
  // With eight rows, facing 2 and frame 1 give row 5. With four rows the frame is ignored.
  static_cast<CPhasedSprite*>(sprite)->SetRow(frames == 8 ? facing * 2 + (frame & 1) : facing);
  return sprite;
}

// Draws up to four digits, each 5 pixels wide, right-aligned in a 20 × 8 image. For 305 the 5 goes
// to x = 15, the 0 to 10 and the 3 to 5; leading zeros are not drawn, and 0 itself draws no digit.
// Larger numbers show as 9999.
CDIB* CWarGraphics::Number(int n) {
  CSprite* digits = Mark(kWarDigitMark);
  auto* sprite = new CSprite;
  const auto* header = reinterpret_cast<const BITMAPINFO*>(m_spriteHeader.data());
  if (digits == nullptr || !sprite->CreateLike(header, 20, -8, 0)) {
    delete sprite;
    return nullptr;
  }
  if (n > kWarLargestNumber) n = kWarLargestNumber;
  const int cellWidth = digits->GetWidth() >= 5 ? 5 : digits->GetWidth();
  const int cellHeight = digits->GetHeight() >= 8 ? 8 : digits->GetHeight();
  for (int x = 15; n > 0 && x >= 0; x -= 5, n /= 10) {
    const int digit = n % 10;
    for (int row = 0; row < cellHeight; ++row) {
      // The digits lie one under another in the mark, so digit 3 starts three digit heights down.
      // The call names CDIB to count rows over the whole image and not within the current phase.
      const BYTE* from = digits->CDIB::GetPixelAddress(0, digit * digits->GetHeight() + row);
      BYTE* to = sprite->CDIB::GetPixelAddress(x, row);
      if (from != nullptr && to != nullptr) std::memcpy(to, from, static_cast<std::size_t>(cellWidth));
    }
  }
  sprite->m_nColorKey = 0;
  sprite->OnChanged();
  return sprite;
}

// Tiles a mark over a 256 × 256 area, twice, as the two phases of one sprite. Pattern n uses mark
// slot 86 + n, and the finished pattern takes the place of the mark there, so a later Mark call
// for that number returns the pattern.
CSprite* CWarGraphics::Pattern(int n) {
  if (n < 0 || n >= kWarPatternCount) return nullptr;
  const int slot = kWarFirstPatternMark + n;
  // The slot is shared: a mark read there first is what a pattern request gets.
  if (m_marks[slot] != nullptr) return m_marks[slot];
  CSprite* source = Mark(slot);
  if (source == nullptr) return nullptr;
  auto* pattern = new CPhasedSprite;
  const auto* header = reinterpret_cast<const BITMAPINFO*>(m_spriteHeader.data());
  if (!pattern->CreateLike(header, kPatternSize, -2 * kPatternSize, 0)) {
    delete pattern;
    return nullptr;
  }
  const int w = source->GetWidth();
  const int h = source->GetHeight();
  const int frames = source->GetPhaseCount();
  for (int half = 0; half < 2; ++half) {
    // A mark with one frame fills both halves with the same picture, so the two phases look alike.
    const int frame = half < frames ? half : 0;
    for (int y = 0; y < kPatternSize; ++y) {
      const BYTE* from = source->CDIB::GetPixelAddress(0, frame * h + y % h);
      BYTE* to = pattern->CDIB::GetPixelAddress(0, half * kPatternSize + y);
      if (from == nullptr || to == nullptr) continue;
      for (int x = 0; x < kPatternSize; ++x) to[x] = from[x % w];
    }
  }
  pattern->m_nColorKey = 0;
  pattern->OnChanged();
  pattern->SetRowCount(2);
  pattern->AddRef();
  m_marks[slot] = pattern;
  // Mark left the cache's reference on source. The slot now holds the pattern, so that reference
  // is given up here, after the last pixel has been copied.
  source->Release();
  return pattern;
}

CDIB* CWarGraphics::GetSprite(u16 number, u32 kind) {
  switch (kind & 0xFF) {
    case kWarSpriteInstallation: return Installation(number);
    case kWarSpriteObstacle: return Obstacle(number);
    case kWarSpriteMark: return Mark(number);
    case kWarSpriteCorps: return Corps(number);
    case kWarSpriteNumber: return Number(number);
    case kWarSpritePattern: return Pattern(number);
    default: return nullptr;
  }
}

// The views' visual objects go first, while the sprites they may show still exist. The pointers
// are then set to null, so the sprites load again on demand and a second call, as from the
// destructor, finds nothing to release. The bits in m_reported stay set.
void CWarGraphics::ReleaseAll() {
  if (CTarvas3Doc* doc = g_World.DocumentField()) {
    POSITION pos = doc->GetFirstViewPosition();
    while (pos != nullptr) {
      if (auto* window = dynamic_cast<CVOWindow*>(doc->GetNextView(pos)))
        if (CVisualObjectList* list = window->GetVOList()) list->RemoveAll(TRUE);
    }
  }
  for (std::vector<u8>& raw : m_raw) {
    raw.clear();
    raw.shrink_to_fit();
  }
  for (CSprite*& sprite : m_marks) {
    if (sprite) sprite->Release();
    sprite = nullptr;
  }
  for (CSprite*& sprite : m_installations) {
    if (sprite) sprite->Release();
    sprite = nullptr;
  }
  for (CSprite*& sprite : m_obstacles) {
    if (sprite) sprite->Release();
    sprite = nullptr;
  }
}
