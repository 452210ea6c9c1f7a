// The battle field's visual objects in the main view's panes: their tags, draw keys and flags.
#pragma once
#include "battle/screen/WarGraphics.h"
#include "world/map/MapPoint.h"

class CObList;
class CVisualObject;
class CVisualObjectList;

// The tags of the battle's visual objects.
enum WarVOTag : int {
  kWarVOFire = 1,
  kWarVOBody = 2,
  kWarVORangedCell = 4,
  kWarVOMoveCell = 5,
  kWarVOContactTarget = 6,
  kWarVORangedTarget = 7,
  kWarVOBanner = 8,
  kWarVOBannerAgain = 9,
  kWarVONumber = 10,
  kWarVOCursor = 11,
  kWarVOObstacle = 12,
  kWarVOInstallation = 13,
  kWarVOStatus = 14,
  kWarVOCharge = 15,
  kWarVOEffect = 16,
  kWarVOCover = 17,
  kWarVOEffectMark = 18,
  kWarVOLabel = 19,
  kWarVOWeather = 20,
  kWarVOEffectGroup = 21,
  kWarVOPoint = 22,
};

// Flags of the battle's visual objects.
constexpr DWORD kWarVOFlagFire = 0x1;
constexpr DWORD kWarVOFlagBody = 0x2;
constexpr DWORD kWarVOFlagRangedCell = 0x4;
constexpr DWORD kWarVOFlagMoveCell = 0x8;
constexpr DWORD kWarVOFlagContact = 0x10;
constexpr DWORD kWarVOFlagRanged = 0x20;
constexpr DWORD kWarVOFlagBanner = 0x40;
constexpr DWORD kWarVOFlagCursor = 0x80;
constexpr DWORD kWarVOFlagFixed = 0x100;
constexpr DWORD kWarVOFlagAttackable = 0x200;
constexpr DWORD kWarVOFlagStatus = 0x400;
constexpr DWORD kWarVOFlagEffect = 0x800;
constexpr DWORD kWarVOFlagNumber = 0x1000;
constexpr DWORD kWarVOFlagWeather = 0x2000;
constexpr DWORD kWarVOFlagSoldiers = 0x4000;
constexpr DWORD kWarVOFlagFading = 0x8000;
constexpr DWORD kWarVOFlagAnimated = 0x80000000u;
constexpr s32 kWarVOTop = 2147483647;

// The drawing order of a picture at position p (cell or quarter-cell grid) on the level:
// bits 0-4 the level, 8-15 the row order, 16-30 the diagonal.
s32 MakeCellDrawKey(const CMapPoint& p, u32 level);
// The same at 4 × cell + offset.
s32 MakeFineDrawKey(const CMapPoint& cell, u32 level, const CMapPoint& offset = CMapPoint(0, 0));

// A packed cell (x + 65536 × y) as the data of tags 4 and 5.
constexpr INT_PTR PackWarCell(const CMapPoint& p) { return static_cast<INT_PTR>(p.x) + 65536 * static_cast<INT_PTR>(p.y); }

// A new visual object of the members added to the list; the sprite gains a reference.
CVisualObject* AddWarVO(CVisualObjectList* list, CDIB* sprite, DWORD flags, int tag, INT_PTR data, int x, int y, s32 key);
// The visual objects of one tag; TRUE when something was made.
BOOL CreateWarVOs(CVisualObjectList* list, int tag, INT_PTR data, u32 argument);
// Appends every visual object of the data; TRUE when the out list grew.
BOOL CollectVOsOfObject(const CVisualObjectList* list, CObList* out, INT_PTR data);
// The first visual object of the tag and data (0: any).
CVisualObject* FindWarVO(const CVisualObjectList* list, int tag, INT_PTR data);
// Whether the corps' body is drawn: a hidden corps only for the side that may see it.
bool IsCorpsVisible(const class CWarCorps* corps);
