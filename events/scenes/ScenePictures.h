// The scene window's pictures: the 640 × 480 stage background unpacked from the archive
// "SmBack.zd", the hall tables of "SmKomono.zd" and the figures of "SmChara.zd". Pictures are
// 8-bit palette indexes, rows top-down, colour 0 transparent; the holders keep one reference
// of each sprite. The two plain files are read lazily through their
// directories compiled in here and stay open for the life of their holder.
#pragma once
#include "platform/files/FileTypes.h"
#include "world/Values.h"

class CSprite;

constexpr int kStageWidth = 640;
constexpr int kStageHeight = 480;
constexpr u32 kStageBytes = kStageWidth * kStageHeight;
// The background id that is no archive entry: the plain colour 223.
constexpr u32 kPlainBackground = '!';
constexpr u8 kPlainBackgroundColour = 223;

// Archive entries the scene engine takes itself.
constexpr u32 kInsetPictureEntry = 21;      // 96 × 120
constexpr u32 kInsetPicture2Entry = 22;     // 96 × 120
constexpr u32 kPanelBackgroundEntry = 26;   // 64 × 64
constexpr u32 kGaugeEntry = 27;             // 432 × 32
constexpr u32 kFavourGaugeEntry = 28;       // 232 × 32
constexpr u32 kCoupleFirstEntry = 29;       // 29..31, 280 × 200
constexpr u32 kGaugeSideEntry = 32;         // 64 × 32
constexpr u32 kSceneArchiveEntries = 33;

// The width and height of an archive entry (0 × 0 for an entry the game has not).
struct CScenePictureSize {
  s16 cx;
  s16 cy;
};
CScenePictureSize SceneArchiveEntrySize(u32 entry);

// The stage background, allocated on the first load and kept.
class CSceneBackground {
 public:
  CSceneBackground() = default;
  ~CSceneBackground();
  CSceneBackground(const CSceneBackground&) = delete;
  CSceneBackground& operator=(const CSceneBackground&) = delete;

  // '!' fills the stage with colour 223; any other id is unpacked from the archive (on failure
  // the buffer keeps what it had). Always 1.
  int Load(u32 id);
  u8* Pixels() const { return m_pPixels; }

 private:
  u8* m_pPixels = nullptr;
};

// The tables of a hall, one picture per hall style 0..6: 64 × 48 for styles 0, 2, 3, 4 and
// 148 × 94 for the large tables of styles 1, 5, 6.
class CSceneProps {
 public:
  static constexpr int kStyles = 7;

  CSceneProps();
  ~CSceneProps();
  CSceneProps(const CSceneProps&) = delete;
  CSceneProps& operator=(const CSceneProps&) = delete;

  // The style's sprite; null when the style is out of range or the file cannot be read.
  CSprite* Get(u32 style);
  // Every picture released; the file stays open.
  void Reset();
  static bool IsLargeTable(u32 style) { return style == 1 || style == 5 || style == 6; }
  static u32 FileOffset(u32 style);
  static u32 PictureBytes(u32 style) { return IsLargeTable(style) ? 148 * 94 : 64 * 48; }
  bool IsOpen() const { return m_bOpened != 0; }
  int Reads() const { return m_nReads; }

 private:
  CSprite* m_sprites[kStyles];
  u8* m_buffers[kStyles];
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  u32 m_bOpened = 0;
  u32 m_bReported = 0;  // a damaged file is told once
  int m_nReads = 0;
};

// The figures, picture ids 0..157, each a trimmed cut-out of its 96 × 128 frame (160 × 128 for
// the musicians): drawn at the figure's point plus its anchor it stands where the frame would.
class CSceneSprites {
 public:
  static constexpr int kPictures = 158;
  static constexpr u32 kFileBytes = 1663880;

  CSceneSprites();
  ~CSceneSprites();
  CSceneSprites(const CSceneSprites&) = delete;
  CSceneSprites& operator=(const CSceneSprites&) = delete;

  // The id's sprite, loaded when needed together with the second frame of a paired pose; null
  // when it could not be read.
  CSprite* Get(u32 id);
  // 1 when the id's picture was read.
  int Load(u32 id);
  void Reset();
  bool IsLoaded(u32 id) const { return id < kPictures && m_sprites[id] != nullptr; }
  bool IsOpen() const { return m_bOpened != 0; }
  int Reads() const { return m_nReads; }

  // The compiled-in directory (0 for an id out of range).
  static s16 AnchorX(u32 id);
  static s16 AnchorY(u32 id);
  static s16 Width(u32 id);
  static s16 Height(u32 id);
  static u32 PictureBytes(u32 id);
  static u32 FileOffset(u32 id);
  // The first frame of a two-frame pose: its next id is its second frame.
  static bool IsPairedFirstFrame(u32 id);

 private:
  CSprite* m_sprites[kPictures];
  u8* m_buffers[kPictures];
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  u32 m_bOpened = 0;
  u32 m_bReported = 0;
  int m_nReads = 0;
};

// Tests: the damaged-data messages may be told again.
void ResetScenePictureReports();
// How often the archive was opened for a background (tests count it).
int SceneArchiveOpenCount();
