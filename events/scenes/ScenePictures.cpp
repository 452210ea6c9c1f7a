/*
 * Brings in 8-bit pictures by two routes. Archive entries are checked against a compiled-in size
 * and unpacked into the caller's buffer, with the archive opened anew on each call. Tables and
 * figures are cut out of flat files: compiled-in offsets say where to seek, the bytes go into a
 * buffer the holder owns, and a sprite is attached to that buffer. Get returns the cached sprite
 * when there is one and otherwise reads it, opening the file on first need. Reset empties the
 * cache but leaves the file open, so a later Get reads again.
 */
#include "events/scenes/ScenePictures.h"

#include <cstring>

#include "app/boxes/GameMessages.h"
#include "events/Events.h"
#include "framework/data/DataFile.h"
#include "framework/pictures/Sprite.h"

namespace {

// One directory row, with the anchor being the blank margin cut off at the left and top of the
// frame. In each row anchorY + height is 128, so a trimmed figure keeps its feet on the frame's
// bottom edge: row 0 has 16 + 112.
struct CFigurePicture {
  s16 anchorX;
  s16 anchorY;
  s16 width;
  s16 height;
  // Length in the file, equal to width × height; the offsets of all later pictures depend on it.
  u32 bytes;
};

// The figures of "SmChara.zd" in file order.
constexpr CFigurePicture kFigures[CSceneSprites::kPictures] = {
    {0, 16, 96, 112, 10752},  // 0
    {4, 2, 88, 126, 11088},  // 1
    {4, 2, 88, 126, 11088},  // 2
    {12, 0, 84, 128, 10752},  // 3
    {4, 2, 88, 126, 11088},  // 4
    {4, 2, 88, 126, 11088},  // 5
    {0, 10, 96, 118, 11328},  // 6
    {4, 2, 88, 126, 11088},  // 7
    {4, 2, 88, 126, 11088},  // 8
    {12, 0, 84, 128, 10752},  // 9
    {4, 2, 88, 126, 11088},  // 10
    {4, 2, 88, 126, 11088},  // 11
    {0, 10, 96, 118, 11328},  // 12
    {4, 2, 88, 126, 11088},  // 13
    {4, 2, 88, 126, 11088},  // 14
    {12, 0, 84, 128, 10752},  // 15
    {4, 2, 88, 126, 11088},  // 16
    {4, 2, 88, 126, 11088},  // 17
    {0, 10, 96, 118, 11328},  // 18
    {4, 2, 88, 126, 11088},  // 19
    {4, 2, 88, 126, 11088},  // 20
    {0, 45, 96, 83, 7968},  // 21
    {0, 39, 96, 89, 8544},  // 22
    {0, 40, 96, 88, 8448},  // 23
    {0, 39, 96, 89, 8544},  // 24
    {0, 39, 96, 89, 8544},  // 25
    {0, 47, 96, 81, 7776},  // 26
    {0, 34, 96, 94, 9024},  // 27
    {0, 28, 96, 100, 9600},  // 28
    {0, 28, 96, 100, 9600},  // 29
    {0, 30, 92, 98, 9016},  // 30
    {0, 30, 92, 98, 9016},  // 31
    {0, 30, 92, 98, 9016},  // 32
    {0, 32, 96, 96, 9216},  // 33
    {0, 32, 96, 96, 9216},  // 34
    {0, 32, 96, 96, 9216},  // 35
    {0, 34, 92, 94, 8648},  // 36
    {0, 34, 92, 94, 8648},  // 37
    {0, 34, 92, 94, 8648},  // 38
    {0, 36, 96, 92, 8832},  // 39
    {0, 36, 96, 92, 8832},  // 40
    {0, 36, 96, 92, 8832},  // 41
    {0, 28, 92, 100, 9200},  // 42
    {0, 28, 92, 100, 9200},  // 43
    {0, 28, 92, 100, 9200},  // 44
    {0, 30, 96, 98, 9408},  // 45
    {0, 30, 96, 98, 9408},  // 46
    {0, 30, 96, 98, 9408},  // 47
    {0, 32, 92, 96, 8832},  // 48
    {0, 32, 92, 96, 8832},  // 49
    {0, 32, 92, 96, 8832},  // 50
    {0, 34, 96, 94, 9024},  // 51
    {0, 34, 96, 94, 9024},  // 52
    {0, 34, 96, 94, 9024},  // 53
    {0, 36, 92, 92, 8464},  // 54
    {0, 36, 92, 92, 8464},  // 55
    {0, 36, 92, 92, 8464},  // 56
    {0, 28, 96, 100, 9600},  // 57
    {0, 28, 96, 100, 9600},  // 58
    {0, 28, 96, 100, 9600},  // 59
    {0, 30, 92, 98, 9016},  // 60
    {0, 30, 92, 98, 9016},  // 61
    {0, 30, 92, 98, 9016},  // 62
    {0, 32, 96, 96, 9216},  // 63
    {0, 32, 96, 96, 9216},  // 64
    {0, 32, 96, 96, 9216},  // 65
    {0, 34, 92, 94, 8648},  // 66
    {0, 34, 92, 94, 8648},  // 67
    {0, 34, 92, 94, 8648},  // 68
    {8, 3, 88, 125, 11000},  // 69
    {8, 0, 84, 128, 10752},  // 70
    {16, 0, 80, 128, 10240},  // 71
    {4, 0, 88, 128, 11264},  // 72
    {12, 1, 84, 127, 10668},  // 73
    {12, 2, 80, 126, 10080},  // 74
    {8, 0, 88, 128, 11264},  // 75
    {8, 0, 84, 128, 10752},  // 76
    {16, 0, 80, 128, 10240},  // 77
    {4, 0, 88, 128, 11264},  // 78
    {12, 1, 84, 127, 10668},  // 79
    {12, 2, 80, 126, 10080},  // 80
    {8, 0, 88, 128, 11264},  // 81
    {8, 0, 84, 128, 10752},  // 82
    {16, 0, 80, 128, 10240},  // 83
    {4, 0, 88, 128, 11264},  // 84
    {12, 1, 84, 127, 10668},  // 85
    {12, 2, 80, 126, 10080},  // 86
    {8, 0, 88, 128, 11264},  // 87
    {8, 0, 84, 128, 10752},  // 88
    {16, 0, 80, 128, 10240},  // 89
    {4, 0, 88, 128, 11264},  // 90
    {12, 2, 84, 126, 10584},  // 91
    {12, 3, 80, 125, 10000},  // 92
    {8, 0, 88, 128, 11264},  // 93
    {8, 0, 84, 128, 10752},  // 94
    {16, 0, 80, 128, 10240},  // 95
    {4, 1, 88, 127, 11176},  // 96
    {12, 2, 84, 126, 10584},  // 97
    {12, 3, 80, 125, 10000},  // 98
    {8, 0, 88, 128, 11264},  // 99
    {8, 0, 84, 128, 10752},  // 100
    {16, 0, 80, 128, 10240},  // 101
    {4, 1, 88, 127, 11176},  // 102
    {12, 2, 84, 126, 10584},  // 103
    {12, 3, 80, 125, 10000},  // 104
    {8, 0, 88, 128, 11264},  // 105
    {8, 0, 84, 128, 10752},  // 106
    {16, 0, 80, 128, 10240},  // 107
    {4, 1, 88, 127, 11176},  // 108
    {12, 2, 84, 126, 10584},  // 109
    {12, 3, 80, 125, 10000},  // 110
    {8, 0, 88, 128, 11264},  // 111
    {8, 0, 84, 128, 10752},  // 112
    {16, 0, 80, 128, 10240},  // 113
    {4, 1, 88, 127, 11176},  // 114
    {28, 5, 68, 123, 8364},  // 115
    {28, 1, 68, 127, 8636},  // 116
    {28, 2, 68, 126, 8568},  // 117
    {28, 0, 68, 128, 8704},  // 118
    {28, 1, 68, 127, 8636},  // 119
    {28, 2, 68, 126, 8568},  // 120
    {28, 0, 68, 128, 8704},  // 121
    {4, 0, 156, 128, 19968},  // 122
    {4, 0, 156, 128, 19968},  // 123
    {4, 0, 156, 128, 19968},  // 124
    {4, 0, 156, 128, 19968},  // 125
    {4, 0, 156, 128, 19968},  // 126
    {4, 0, 156, 128, 19968},  // 127
    {4, 0, 156, 128, 19968},  // 128
    {4, 0, 156, 128, 19968},  // 129
    {4, 0, 156, 128, 19968},  // 130
    {4, 0, 156, 128, 19968},  // 131
    {20, 1, 76, 127, 9652},  // 132
    {20, 2, 76, 126, 9576},  // 133
    {20, 3, 76, 125, 9500},  // 134
    {20, 4, 76, 124, 9424},  // 135
    {20, 1, 76, 127, 9652},  // 136
    {20, 2, 76, 126, 9576},  // 137
    {20, 3, 76, 125, 9500},  // 138
    {20, 4, 76, 124, 9424},  // 139
    {20, 1, 76, 127, 9652},  // 140
    {20, 2, 76, 126, 9576},  // 141
    {20, 3, 76, 125, 9500},  // 142
    {20, 4, 76, 124, 9424},  // 143
    {20, 1, 76, 127, 9652},  // 144
    {20, 2, 76, 126, 9576},  // 145
    {20, 3, 76, 125, 9500},  // 146
    {20, 4, 76, 124, 9424},  // 147
    {20, 1, 76, 127, 9652},  // 148
    {20, 2, 76, 126, 9576},  // 149
    {20, 3, 76, 125, 9500},  // 150
    {20, 4, 76, 124, 9424},  // 151
    {20, 1, 76, 127, 9652},  // 152
    {20, 2, 76, 126, 9576},  // 153
    {20, 3, 76, 125, 9500},  // 154
    {20, 6, 76, 122, 9272},  // 155
    {12, 0, 84, 128, 10752},  // 156
    {12, 0, 84, 128, 10752},  // 157
};

// Wraps the array in a struct because a constexpr function cannot return a bare array. The extra
// last slot holds the end of the last picture, that is the expected file length.
struct CFigureOffsets {
  u32 offsets[CSceneSprites::kPictures + 1];
};

// Running sum of the picture lengths: picture 0 starts at 0, picture 1 at 10752, picture 2 at
// 10752 + 11088 = 21840. A row changed or moved in the table shifts the offsets behind it.
constexpr CFigureOffsets MakeOffsets() {
  CFigureOffsets o{};
  for (int i = 0; i < CSceneSprites::kPictures; ++i) o.offsets[i + 1] = o.offsets[i] + kFigures[i].bytes;
  return o;
}
constexpr CFigureOffsets kFigureOffsets = MakeOffsets();
// Stops the build when an edited row makes the table's total differ from the file size the header
// states.
static_assert(kFigureOffsets.offsets[CSceneSprites::kPictures] == CSceneSprites::kFileBytes);

// Checks that rows are stored without padding and that each width is a multiple of four, as in row
// 115: 68 × 123 = 8364.
constexpr bool CheckFigures() {
  for (const CFigurePicture& f : kFigures)
    if (static_cast<u32>(f.width) * static_cast<u32>(f.height) != f.bytes || f.width % 4 != 0) return false;
  return true;
}
static_assert(CheckFigures());

// Start of each style's table in its file, written by hand and so to be kept in step with
// PictureBytes. A small table takes 64 × 48 = 3072 bytes and a large one 148 × 94 = 13912, hence
// style 2 starts at 3072 + 13912 = 16984.
constexpr u32 kPropOffsets[CSceneProps::kStyles] = {0, 3072, 16984, 20056, 23128, 26200, 40112};

// Shared by all background loads, so a bad entry is told once until the flag is reset. A failure
// to open the archive does not consult it and is told each time.
bool g_bArchiveReported = false;
int g_nArchiveOpens = 0;

}  // namespace

// Clears the archive's flag only; the table and figure holders keep their own flags per object.
void ResetScenePictureReports() { g_bArchiveReported = false; }
int SceneArchiveOpenCount() { return g_nArchiveOpens; }

// Entries below 33 without a case of their own are full stage pictures, so 23 gives 640 × 480.
// From 33 on the size is 0 × 0, which the loader takes as a refusal.
CScenePictureSize SceneArchiveEntrySize(u32 entry) {
  switch (entry) {
    case kInsetPictureEntry:
    case kInsetPicture2Entry: return {96, 120};
    case kPanelBackgroundEntry: return {64, 64};
    case kGaugeEntry: return {432, 32};
    case kFavourGaugeEntry: return {232, 32};
    case kCoupleFirstEntry:
    case kCoupleFirstEntry + 1:
    case kCoupleFirstEntry + 2: return {280, 200};
    case kGaugeSideEntry: return {64, 32};
    default: return entry < kSceneArchiveEntries ? CScenePictureSize{kStageWidth, kStageHeight} : CScenePictureSize{0, 0};
  }
}

// The entry is unpacked only when the archive gives it at the size the game knows, so that a
// damaged archive never writes past the caller's buffer.
bool LoadSceneBackground(u32 entry, u8* buffer) {
  // The buffer must hold the full size of the entry asked for, 307200 bytes for a stage picture.
  // The result is true only when exactly the expected number of bytes was unpacked.
  CDataFile archive;
  // Counted before the open is tried, so failed opens count too.
  ++g_nArchiveOpens;
  if (!archive.OpenArchive("SmBack.zd", 0)) {
    GameMessageBox("SmBack.zd Open Error!!");
    return false;
  }
  // Only the low byte selects the entry: 261 would load entry 5.
  const u32 index = entry & 0xFF;
  const CScenePictureSize size = SceneArchiveEntrySize(index);
  const DWORD expected = static_cast<DWORD>(size.cx) * static_cast<DWORD>(size.cy);
  bool ok = false;
  // A zero size marks an unknown entry and must not reach the extraction, even if the archive
  // reports zero as well.
  if (buffer != nullptr && expected != 0 && archive.GetEntrySize(static_cast<int>(index)) == expected)
    ok = archive.ExtractEntry(static_cast<int>(index), buffer, expected) == expected;
  archive.CloseArchive();
  archive.FreeMemoryImage();
  // A null buffer makes the call fail without a message.
  if (!ok && buffer != nullptr && !g_bArchiveReported) {
    g_bArchiveReported = true;
    GameMessageBox("SmBack.zd Open Error!!");
  }
  return ok;
}

// ---- the background ----

CSceneBackground::~CSceneBackground() { delete[] m_pPixels; }

// The buffer is allocated zeroed once and then reused, so an entry refused for its size leaves
// colour 0 on the first load and the previous picture later on. The plain id '!' is 33, one past
// the last archive entry, and so hides no real picture.
int CSceneBackground::Load(u32 id) {
  if (m_pPixels == nullptr) m_pPixels = new u8[kStageBytes]();
  if (id == kPlainBackground)
    std::memset(m_pPixels, kPlainBackgroundColour, kStageBytes);
  else
    LoadSceneBackground(id, m_pPixels);
  return 1;
}

// ---- the tables ----

namespace {

// Reads count bytes at the offset of the open file into the buffer.
bool ReadAt(HANDLE file, u32 offset, u8* buffer, u32 count) {
  // Seeks from the start of the file for each read, so pictures can be asked for in any order. A
  // position other than the one wanted, or a short read, counts as failure.
  if (SeekFileHandle(file, static_cast<LONG>(offset), 0) != offset) return false;
  return ReadFileBytes(file, buffer, count) == count;
}

// The pixels stay the property of the caller, here the holder's buffer array; on failure only the
// sprite is deleted.
CSprite* MakeSprite(u8* pixels, int width, int height) {
  auto* sprite = new CSprite;
  if (!sprite->Attach8Bit(width, height, pixels)) {
    delete sprite;
    return nullptr;
  }
  // Palette index 0 is the transparent colour of the pictures.
  sprite->m_nColorKey = 0;
  sprite->AddRef();  // the holder's reference; the stage's objects add their own
  return sprite;
}

}  // namespace

// The arrays have no initialisers of their own, and Get and Reset both test or delete these
// pointers.
CSceneProps::CSceneProps() {
  for (int i = 0; i < kStyles; ++i) {
    m_sprites[i] = nullptr;
    m_buffers[i] = nullptr;
  }
}

CSceneProps::~CSceneProps() {
  Reset();
  // The flag is set only after a successful open, so an invalid handle is not closed.
  if (m_bOpened) CloseFileHandle(m_hFile);
}

u32 CSceneProps::FileOffset(u32 style) { return style < kStyles ? kPropOffsets[style] : 0; }

void CSceneProps::Reset() {
  for (int i = 0; i < kStyles; ++i) {
    // The sprite is released before the pixels it was attached to are deleted.
    if (m_sprites[i] != nullptr) m_sprites[i]->Release();
    m_sprites[i] = nullptr;
    delete[] m_buffers[i];
    m_buffers[i] = nullptr;
  }
}

// The returned pointer is the holder's own; no reference is added for the caller.
CSprite* CSceneProps::Get(u32 style) {
  if (style >= kStyles) return nullptr;
  if (m_sprites[style] != nullptr) return m_sprites[style];
  const u32 bytes = PictureBytes(style);
  // An earlier failed try can leave a buffer without a sprite, which is dropped here before the
  // new one is allocated.
  delete[] m_buffers[style];
  m_buffers[style] = new u8[bytes]();
  if (!m_bOpened) {
    m_hFile = OpenExistingFile("SmKomono.zd", 0);
    // The open flag stays 0 here, so the next call tries to open the file again and repeats the
    // message if that fails.
    if (m_hFile == INVALID_HANDLE_VALUE) {
      GameMessageBox("SmKomono.zd Open Error!!");
      return nullptr;
    }
    m_bOpened = 1;
  }
  ++m_nReads;
  if (!ReadAt(m_hFile, kPropOffsets[style], m_buffers[style], bytes)) {
    // A failed read is told once per holder, though later calls still try to read.
    if (!m_bReported) {
      m_bReported = 1;
      GameMessageBox("SmKomono.zd Open Error!!");
    }
    return nullptr;
  }
  const bool large = IsLargeTable(style);
  m_sprites[style] = MakeSprite(m_buffers[style], large ? 148 : 64, large ? 94 : 48);
  return m_sprites[style];
}

// ---- the figures ----

CSceneSprites::CSceneSprites() {
  for (int i = 0; i < kPictures; ++i) {
    m_sprites[i] = nullptr;
    m_buffers[i] = nullptr;
  }
}

CSceneSprites::~CSceneSprites() {
  Reset();
  if (m_bOpened) CloseFileHandle(m_hFile);
}

s16 CSceneSprites::AnchorX(u32 id) { return id < kPictures ? kFigures[id].anchorX : 0; }
s16 CSceneSprites::AnchorY(u32 id) { return id < kPictures ? kFigures[id].anchorY : 0; }
s16 CSceneSprites::Width(u32 id) { return id < kPictures ? kFigures[id].width : 0; }
s16 CSceneSprites::Height(u32 id) { return id < kPictures ? kFigures[id].height : 0; }
u32 CSceneSprites::PictureBytes(u32 id) { return id < kPictures ? kFigures[id].bytes : 0; }
u32 CSceneSprites::FileOffset(u32 id) { return id < kPictures ? kFigureOffsets.offsets[id] : 0; }

// The groups run in steps of three, so 1, 4, 7 up to 19 are first frames, then 21 to 66 and 77 to
// 113 likewise; from 122 to 130 it is the even ids. The highest first frame is 130, which keeps id
// + 1 inside the arrays.
bool CSceneSprites::IsPairedFirstFrame(u32 id) {
  if (id >= 1 && id <= 19) return (id - 1) % 3 == 0;
  if (id >= 21 && id <= 66) return (id - 21) % 3 == 0;
  if (id == 75) return true;
  if (id >= 77 && id <= 113) return (id - 77) % 3 == 0;
  return id >= 122 && id <= 130 && id % 2 == 0;
}

void CSceneSprites::Reset() {
  for (int i = 0; i < kPictures; ++i) {
    if (m_sprites[i] != nullptr) m_sprites[i]->Release();
    m_sprites[i] = nullptr;
    delete[] m_buffers[i];
    m_buffers[i] = nullptr;
  }
}

// Reads the picture anew even when it is already loaded, replacing the old sprite and buffer.
// After a failure the slot holds no sprite, so Get will try again.
int CSceneSprites::Load(u32 id) {
  if (id >= kPictures) return 0;
  if (m_sprites[id] != nullptr) m_sprites[id]->Release();
  m_sprites[id] = nullptr;
  delete[] m_buffers[id];
  m_buffers[id] = new u8[kFigures[id].bytes]();
  if (!m_bOpened) {
    m_hFile = OpenExistingFile("SmChara.zd", 0);
    if (m_hFile == INVALID_HANDLE_VALUE) {
      GameMessageBox("SmChara.zd Open Error!!");
      return 0;
    }
    m_bOpened = 1;
  }
  ++m_nReads;
  if (!ReadAt(m_hFile, kFigureOffsets.offsets[id], m_buffers[id], kFigures[id].bytes)) {
    if (!m_bReported) {
      m_bReported = 1;
      GameMessageBox("SmChara.zd Open Error!!");
    }
    return 0;
  }
  m_sprites[id] = MakeSprite(m_buffers[id], kFigures[id].width, kFigures[id].height);
  return m_sprites[id] != nullptr ? 1 : 0;
}

CSprite* CSceneSprites::Get(u32 id) {
  if (id >= kPictures) return nullptr;
  if (m_sprites[id] != nullptr) return m_sprites[id];
  // The second frame is fetched only after the first was read, and only if absent, since Load
  // would replace a sprite already handed out. Asking for 21 reads 21 and 22, while asking for 22
  // first reads just 22. A failure of the second frame does not change the result for the first.
  if (Load(id) && IsPairedFirstFrame(id) && m_sprites[id + 1] == nullptr) Load(id + 1);
  return m_sprites[id];
}
