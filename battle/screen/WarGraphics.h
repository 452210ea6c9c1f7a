// The battle's pictures: the field picture composed from the backdrop, the land tiles and the
// field obstacles into one 1632 × 816 image, and the sprites of installations, obstacles,
// corps, marks, numbers and ground patterns, read from the battle packs on demand.
#pragma once
#include <vector>

#include "framework/pictures/Sprite.h"
#include "world/Values.h"

// The kinds of sprite GetSprite serves.
enum WarSpriteKind : u8 {
  kWarSpriteInstallation = 1,
  kWarSpriteObstacle = 2,
  kWarSpriteMark = 3,
  kWarSpriteCorps = 4,
  kWarSpriteNumber = 5,
  kWarSpritePattern = 6,
};

// The 16-bit code of a corps sprite: bits 0-1 the frame (0: animation clock 4), 2-3 the
// facing, 4-9 the graphic, 10-15 the pose.
constexpr u16 CorpsSpriteCode(u32 graphic, u32 pose, u32 facing, u32 frame) {
  return static_cast<u16>((frame & 3u) | (facing & 3u) << 2 | (graphic & 63u) << 4 | (pose & 63u) << 10);
}

constexpr int kWarObstacleHeight = 80;
constexpr int kWarSpriteHeaderSize = 6;
constexpr int kWarGraphicCount = 26;
constexpr int kWarPoseCount = 7;
constexpr int kWarMarkCount = 104;
constexpr int kWarMarkFileEntries = 96;
constexpr int kWarInstallationPictures = 16;
constexpr int kWarObstaclePictures = 5;
constexpr int kWarObstacleEntries = 21;
constexpr int kWarDigitMark = 91;
constexpr int kWarFirstPatternMark = 86;
constexpr int kWarPatternCount = 5;
constexpr int kWarLargestNumber = 9999;

// The pack file names.
extern const char kWarLandPack[];
extern const char kWarObstaclePack[];
extern const char kWarInstallationPack[];
extern const char kWarMarkPack[];
extern const char kWarCorpsPack[];

// The frames of installation picture n, of mark n (0..103) and of corps pose p.
int WarInstallationFrames(int n);
int WarMarkFrames(int n);
int WarPoseFrames(int pose);
// The entry of "WMarkCG.zd" that holds mark n (0..103).
int WarMarkEntry(int n);

// Entry n of the pack into out. When the file cannot be opened or the entry is damaged,
// "%sがありません" with the file name (unless quiet) and false, out emptied.
bool ReadPackFile(const char* fileName, s16 entry, std::vector<u8>& out, bool quiet = false);

class CWarGraphics : public CDIB {
 public:
  CWarGraphics();
  ~CWarGraphics() override;

  // The backdrop, then the land tiles and the field obstacles cell by cell; FALSE after the
  // one message when a pack is missing or damaged.
  BOOL BuildFieldPicture();
  BOOL LoadFieldPicture();
  BOOL LoadObstacleStrip();
  // The sprite of the kind (low byte); null for another kind, a number out of range or a
  // damaged entry. Kinds 1, 2, 3 and 6 are cached (the cache keeps its reference), kinds 4
  // and 5 are new with no reference yet.
  CDIB* GetSprite(u16 number, u32 kind);
  void ReleaseAll();

  // ---- tests ----
  int LandTileReads() const { return m_landReads; }
  int LandTileDraws() const { return m_landDraws; }
  // The entry of "WHurdCG.zd" obstacle picture n (0..4) reads for the battle's cell.
  static int ObstacleEntry(int n);
  // The style of the installation pictures for the battle's cell.
  static int InstallationStyle();

 private:
  // A sprite of width × (height × frames) from a sprite entry, phased when frames > 1.
  CSprite* SpriteFromEntry(const std::vector<u8>& entry, int frames, bool phased);
  CSprite* Installation(int n);
  CSprite* Obstacle(int n);
  CSprite* Mark(int n);
  CDIB* Corps(u16 code);
  CDIB* Number(int n);
  CSprite* Pattern(int n);
  // The pack read, its message shown once per pack.
  bool Read(const char* fileName, int packBit, s16 entry, std::vector<u8>& out);
  void MakeSpriteHeader();

  std::vector<u8> m_raw[kWarGraphicCount];  // corps pose 0 by graphic; slot 1 the strip while composing
  CSprite* m_marks[kWarMarkCount] = {};
  CSprite* m_installations[25] = {};
  CSprite* m_obstacles[kWarObstacleEntries] = {};
  std::vector<u8> m_spriteHeader;  // an 8-bit header with the view's colours
  u32 m_reported = 0;              // the packs whose message was shown
  int m_landReads = 0;
  int m_landDraws = 0;
};
