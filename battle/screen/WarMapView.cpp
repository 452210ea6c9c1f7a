/*
 * Turns the state of a battle into visual objects in a view's list and keeps the two in step.
 * CreateWarVOs picks a maker by tag, and each picture carries that tag with a data value, usually
 * the address of its object, by which it is later found, changed or removed. RebuildWarVOs fills
 * the list, OnWarUpdateHint and PlayWarRequests apply single changes, and AnimateWarVOs moves the
 * phases on. The mouse handlers search the same list to turn a click into a menu, a command or a
 * move. Draw keys order the pictures, and a key of -1 marks a hidden one.
 */
#include "battle/screen/WarMapView.h"

#include <cstdio>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "app/sound/SoundManager.h"
#include "framework/visual/VisualObject.h"
#include "world/World.h"
#include "world/person/General.h"

namespace {

// Width in pixels of the box in which Centred places a sprite: one 32 wide moves right by (96 -
// 32) / 2 = 32, and one wider than the box moves left.
constexpr int kCellBox = 96;

// May be null, so the makers test it, or the sprite they got through it, before they add a
// picture.
CWarGraphics* Graphics() { return g_World.Battle().GraphicsField(); }

// Null stands for both missing graphics and a missing sprite, which lets callers make one test for
// the two.
CDIB* Mark(int n) { return Graphics() ? Graphics()->GetSprite(static_cast<u16>(n), kWarSpriteMark) : nullptr; }

// Moved right so that the sprite stands in the middle of the cell's box.
int Centred(int x, const CDIB* sprite) { return x + (kCellBox - sprite->GetWidth()) / 2; }

// Builds a companion's key from the object's own display key, with only the level chosen here. The
// display key must therefore be set first; for a corps MakeBody does that.
s32 OwnerKey(const CWarFieldObject* object, s32 level) {
  s32 key = 0;
  return MakeDrawKey(key, object->DisplayKey(), level);
}

CMapPoint CellScreen(const CMapPoint& cell) { return CellToScreenPoint(cell); }

CWarFieldObject* ObjectOf(INT_PTR data) { return reinterpret_cast<CWarFieldObject*>(data); }

// Null data and an object of another kind both give null, so one test covers the two.
CWarCorps* CorpsOf(INT_PTR data) {
  CWarFieldObject* object = ObjectOf(data);
  return object && object->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(object) : nullptr;
}

CWarInstallation* InstallationOf(INT_PTR data) {
  CWarFieldObject* object = ObjectOf(data);
  return object && object->Kind() == kWarObjectInstallation ? static_cast<CWarInstallation*>(object) : nullptr;
}

u8 PictureDirection(const CWarCorps* corps) { return static_cast<u8>(corps->Flag(CWarCorps::kPictureDirectionMask)); }
u8 Pose(const CWarCorps* corps) { return static_cast<u8>(corps->Flag(CWarCorps::kPoseMask)); }
// Drops the six low mark bits and keeps what lies above: marks of 0x80 give 2. MakeEffect and
// AnimateWarVOs read an effect's countdown from the same bits.
u8 Counter(const CWarFieldObject* object) { return static_cast<u8>(object->Marks() >> 6); }

// The corps body's sprite code.
u16 BodyCode(CWarCorps* corps) {
  // A variant owns four consecutive codes and a held pose adds blocks of 1024. Variant 10 in pose
  // 2 with counter 3 gives 2 * 1024 + 10 * 4 + 3 = 2091.
  const u32 v = corps->Variant();
  if (!corps->HasMark(CWarCorps::kMarkHoldsPose)) {
    const u32 n = Counter(corps);
    // With the counter at 0 a corps that is done shows the second of its four pictures, any other
    // corps the first.
    if (n == 0) return static_cast<u16>(v * 4 + (corps->IsDone() ? 1 : 0));
    // Asking for the code changes the corps here. The counter was copied into n beforehand, so
    // clearing the state marks can't alter the code returned below.
    corps->SetMark(CWarFieldObject::kStateMask, false);
    return static_cast<u16>(v * 4 + n);
  }
  const u32 pose = Pose(corps);
  // Must come before the test for pose 7: a leaving corps keeps the block of its pose whatever
  // that is, and its counter is ignored.
  if (corps->Has(CWarCorps::kLeavingMask)) return static_cast<u16>(pose * 1024 + v * 4 + 1);
  // Pose 7 uses no block of its own and falls back to the plain pictures, so variant 10 gives 41.
  if (pose == 7) return static_cast<u16>(v * 4 + 1);
  return static_cast<u16>(pose * 1024 + v * 4 + Counter(corps));
}

// An argument of 0 draws the corps as it stands and may update its display key. Any other argument
// draws a preview and leaves the corps' key alone.
BOOL MakeBody(CVisualObjectList* list, CWarCorps* corps, u32 argument) {
  CWarGraphics* graphics = Graphics();
  if (graphics == nullptr) return FALSE;
  if (argument != 0) {
    // A preview at another cell: byte 0 a direction flag, 1 the picture direction, 2 x + 1, 3 y.
    const u8 flag = static_cast<u8>(argument);
    // Worked example: 0x05040201 holds flag 1, direction 2, x = 4 - 1 = 3 and y = 5. As x is
    // stored one higher, a preview at cell 0,0 with flag and direction 0 is 0x00010000 and is not
    // taken for the live body.
    const u8 direction = static_cast<u8>(argument >> 8) & 3;
    const CMapPoint cell(static_cast<s16>(static_cast<u8>(argument >> 16) - 1), static_cast<s16>(static_cast<u8>(argument >> 24)));
    u32 graphic = corps->Graphic(flag != 0 ? 1 : -1);
    if (g_World.Battle().IsSiege() && corps->TroopSlot().BranchIndex() == 23 && corps->BranchIndex() == 7 && flag == 0)
      graphic = 23;
    // The same layout as in BodyCode, with graphic * 4 + direction as the variant and 1 as the
    // picture within it: graphic 23 in direction 2 gives (92 + 2) * 4 + 1 = 377.
    CDIB* sprite = graphics->GetSprite(static_cast<u16>((graphic * 4 + direction) * 4 + 1), kWarSpriteCorps);
    if (sprite == nullptr) return FALSE;
    const CMapPoint at = CellScreen(cell);
    // The preview has the tag and data of the live body, so a search by these can meet either one,
    // and removing all pictures of the corps takes both.
    AddWarVO(list, sprite, kWarVOFlagBody, kWarVOBody, reinterpret_cast<INT_PTR>(corps), at.x, at.y - 32,
             MakeFineDrawKey(cell, 7));
    return TRUE;
  }
  CDIB* sprite = graphics->GetSprite(BodyCode(corps), kWarSpriteCorps);
  if (sprite == nullptr) return FALSE;
  if (!IsCorpsVisible(corps)) {
    // A corps the player may not see still gets its body, but with key -1; the mouse handlers pass
    // over pictures with a key below 0.
    corps->DisplayKeyField() = -1;
  } else if (corps->DisplayKey() == -1) {
    // Only a missing key is computed. A key that is already set stays even when the corps has
    // moved, which is why RebuildCorps sets it to -1 beforehand.
    corps->DisplayKeyField() = MakeFineDrawKey(corps->Position(), 7);
  }
  const CMapPoint& at = corps->PicturePosition();
  AddWarVO(list, sprite, kWarVOFlagBody, kWarVOBody, reinterpret_cast<INT_PTR>(corps), at.x, at.y, corps->DisplayKey());
  return TRUE;
}

BOOL MakeBanner(CVisualObjectList* list, CWarCorps* corps) {
  // The mark is a sum of choices: side, support, direction and whether the corps is current. A
  // supporting attacker in direction 0 that is not current gives 80 + 4 + 1 + 18 = 103.
  int mark = corps->IsAttackerSide() ? 80 : 78;
  if (corps->IsSupport()) mark += 4;
  const u8 direction = PictureDirection(corps);
  if (direction <= 1) mark += 1;
  // Just the current corps' banner carries the animated flag, by which AnimateWarVOs finds it. The
  // choice is fixed when the banner is made, so a change of the current corps needs new banners.
  const bool current = g_World.Battle().CurrentCorpsField() == corps;
  DWORD flags = kWarVOFlagBanner;
  if (current)
    flags |= kWarVOFlagAnimated;
  else
    mark += 18;
  CDIB* sprite = Mark(mark);
  if (sprite == nullptr) return FALSE;
  const CMapPoint& at = corps->PicturePosition();
  // Directions 0 and 1 have the banner at the left edge of the body, 2 and 3 at the right; the
  // mark above is chosen by the same split.
  const int dx = direction <= 1 ? -3 : 51;
  AddWarVO(list, sprite, flags, kWarVOBanner, reinterpret_cast<INT_PTR>(corps), at.x + dx, at.y + 3, OwnerKey(corps, 9));
  return TRUE;
}

// Serves two tags. The low byte of the argument selects what is shown: 0 for soldiers or defence,
// 1 for the corps' number, 5 for defence at another place.
BOOL MakeNumber(CVisualObjectList* list, int tag, INT_PTR data, u32 argument) {
  CWarGraphics* graphics = Graphics();
  if (graphics == nullptr) return FALSE;
  const u32 kind = argument & 0xFF;
  CWarCorps* corps = CorpsOf(data);
  CWarInstallation* installation = InstallationOf(data);
  int value = 0;
  int x = 0;
  int y = 0;
  s32 key = kWarVOTop;
  DWORD flags = kWarVOFlagNumber;
  switch (kind) {
    case 0:
      if (corps != nullptr) {
        value = corps->Soldiers();
        x = corps->PicturePosition().x + 38;
        y = corps->PicturePosition().y + 54;
        // This flag lets the hint that switches the numbers off find all soldier counts without
        // knowing their corps.
        flags |= kWarVOFlagSoldiers;
        // The number is still made, but hidden, when numbers are off, when the corps itself has a
        // negative key or when it is in pose 7. A later SetZ can bring it up without making it
        // anew.
        if (!g_World.Battle().IsShown() || corps->DisplayKey() < 0 || Pose(corps) == 7) key = -1;
      } else if (installation != nullptr) {
        value = installation->Defence();
        const CMapPoint at = CellScreen(installation->Position());
        x = at.x + (installation->IsGate() ? 16 : 64);
        y = at.y + (installation->IsGate() ? 16 : 20);
      }
      break;
    case 1:
      if (corps == nullptr) return FALSE;
      // Counted from 1 for display, which also keeps the corps with number 0 from being dropped by
      // the test for value 0 below.
      value = corps->Number() + 1;
      x = corps->PicturePosition().x + (PictureDirection(corps) <= 1 ? 10 : 51);
      y = corps->PicturePosition().y + 23;
      key = Pose(corps) == 7 ? -1 : OwnerKey(corps, 10);
      flags |= kWarVOFlagBanner;
      break;
    case 5:
      if (installation == nullptr) return FALSE;
      value = installation->Defence();
      x = installation->PicturePosition().x;
      y = installation->PicturePosition().y + 47;
      break;
    default: return FALSE;
  }
  // Nothing is drawn for 0. That covers a corps without soldiers, an installation without defence,
  // and data that is neither of the two.
  if (value == 0) return FALSE;
  // The sprite code has 16 bits, so larger values are held at 65535; without the limit 70000 would
  // wrap round and show as 4464.
  CDIB* sprite = graphics->GetSprite(static_cast<u16>(value > 65535 ? 65535 : value), kWarSpriteNumber);
  if (sprite == nullptr) return FALSE;
  AddWarVO(list, sprite, flags, tag, data, x, y, key);
  return TRUE;
}

// Key offsets of an installation's picture by code, without and with an argument.
CMapPoint InstallationKeyOffset(const CWarInstallation* installation, u32 argument) {
  // The offsets count quarter cells, because MakeFineDrawKey multiplies the cell by 4 before
  // adding them. Code 7 at cell 5,5 is sorted as 21,20.
  switch (installation->Code()) {
    case 5:
    case 12: return CMapPoint(0, -2);
    case 6: return argument ? CMapPoint(1, 0) : CMapPoint(-3, 0);
    case 7:
    case 8: return CMapPoint(1, 0);
    case 9: return CMapPoint(0, 2);
    case 10: return argument ? CMapPoint(0, 0) : CMapPoint(-3, 0);
    case 11: return CMapPoint(-3, 0);
    case 15:
      // A closed gate sorts at its own cell. Open, its pictures add 1 and 5 to the diagonal, where
      // a whole cell is 4: one comes just after its own cell, the other just after the next
      // diagonal.
      if (!installation->IsGateOpen()) return CMapPoint(0, 0);
      return argument ? CMapPoint(3, 2) : CMapPoint(-1, 2);
    default: return CMapPoint(0, 0);
  }
}

BOOL MakeInstallation(CVisualObjectList* list, CWarInstallation* installation, u32 argument) {
  CWarGraphics* graphics = Graphics();
  if (graphics == nullptr) return FALSE;
  // The argument is added to the variant, so it both selects the second picture of a two-part
  // installation and, further down, that part's key offset.
  CDIB* sprite = graphics->GetSprite(static_cast<u16>(installation->Variant() + argument), kWarSpriteInstallation);
  if (sprite == nullptr) return FALSE;
  // A palace counts as attackable whatever its defence; a gate does so only until its defence
  // reaches 0, after which it gets the flag of a fixed object.
  const bool attackable = installation->IsPalace() || (installation->IsGate() && installation->Defence() > 0);
  const CMapPoint& at = installation->PicturePosition();
  CVisualObject* vo =
      AddWarVO(list, sprite, attackable ? kWarVOFlagAttackable : kWarVOFlagFixed, kWarVOInstallation,
               reinterpret_cast<INT_PTR>(installation), at.x, at.y,
               MakeFineDrawKey(installation->Position(), 11, InstallationKeyOffset(installation, argument)));
  // The remainder keeps the phase within the sprite: state 5 with 4 phases shows phase 1. Sprites
  // with a single phase are left as they are.
  if (installation->IsGate() && sprite->GetPhaseCount() > 1) vo->SetPhase(installation->State() % sprite->GetPhaseCount());
  return TRUE;
}

// Tags 6 and 7 share their places.
BOOL MakeTargetMark(CVisualObjectList* list, int tag, INT_PTR data) {
  CDIB* sprite = Mark(tag == kWarVOContactTarget ? 89 : 90);
  CWarFieldObject* object = ObjectOf(data);
  if (sprite == nullptr || object == nullptr) return FALSE;
  CWarInstallation* installation = InstallationOf(data);
  const CMapPoint at = CellScreen(object->Position());
  int x = Centred(at.x, sprite);
  int y = at.y - 16;
  // A gate's mark is placed at a fixed offset from its cell instead of being centred in the box.
  if (installation != nullptr && installation->IsGate()) {
    x = at.x + 8;
    y = at.y - 8;
  }
  // One object can carry both marks in the same place, so they are given different levels, 19 for
  // contact and 18 for ranged.
  AddWarVO(list, sprite, tag == kWarVOContactTarget ? kWarVOFlagContact : kWarVOFlagRanged, tag, data, x, y,
           OwnerKey(object, tag == kWarVOContactTarget ? 19 : 18));
  return TRUE;
}


CWarEffect* EffectOf(INT_PTR data) {
  CWarFieldObject* object = ObjectOf(data);
  return object && object->Kind() == kWarObjectEffect ? static_cast<CWarEffect*>(object) : nullptr;
}

// The effect's parameter holds the address of the object it is attached to. It may be null;
// MakeEffect accepts that for kinds 1 to 3, whose positions don't depend on an anchor.
const CWarFieldObject* AnchorOf(const CWarEffect* effect) {
  return reinterpret_cast<const CWarFieldObject*>(effect->Parameter());
}

// The flame groups: their first mark, marks and the key offsets of their parts.
struct CFlameGroup {
  // A group covers the kinds from first to first + count - 1. Only the first count entries of
  // offsets are meant; the rest stay zero.
  u8 first;
  u8 count;
  s8 offsets[5][2];
};
// The groups follow each other without gap or overlap from 25 to 68, so a kind in that range
// belongs to exactly one: 33 is in the group that starts at 31.
constexpr CFlameGroup kFlameGroups[12] = {
    {25, 1, {{0, 1}}},
    {26, 5, {{0, 1}, {0, 1}, {0, -3}, {0, -7}, {0, -11}}},
    {31, 5, {{0, 1}, {0, -3}, {4, -3}, {4, -3}, {4, -7}}},
    {36, 5, {{4, 1}, {4, 1}, {8, -3}, {8, -3}, {8, -3}}},
    {41, 5, {{4, 1}, {8, 1}, {12, 1}, {12, 1}, {0, 1}}},
    {46, 1, {{4, 5}}},
    {47, 1, {{4, 5}}},
    {48, 5, {{0, 13}, {0, 13}, {0, 13}, {0, 9}, {0, 5}}},
    {53, 5, {{-4, 13}, {-4, 13}, {-4, 9}, {0, 5}, {0, 5}}},
    {58, 5, {{-8, 9}, {-4, 9}, {-4, 9}, {0, 5}, {0, 5}}},
    {63, 5, {{-12, 1}, {-8, 1}, {-4, 1}, {-4, 1}, {0, 1}}},
    {68, 1, {{0, 1}}},
};

// Tags 16, 18 and 21 of an effect.
BOOL MakeEffect(CVisualObjectList* list, int tag, INT_PTR data) {
  CWarEffect* effect = EffectOf(data);
  if (effect == nullptr) return FALSE;
  const u8 kind = effect->EffectKind();
  const CWarFieldObject* anchor = AnchorOf(effect);
  // Kinds 1 to 3 hold their own place on the field. The picture position of the others is an
  // offset from the anchor, which is why a null anchor ends the call for them.
  const bool own = kind >= 1 && kind <= 3;
  if (!own && anchor == nullptr) return FALSE;
  const u32 countdown = effect->Marks() >> 6;
  const CMapPoint& at = effect->PicturePosition();
  if (tag == kWarVOEffectGroup) {
    const CFlameGroup* group = nullptr;
    // A new row in the table needs no change here, but it must not overlap another, as the last
    // match would win.
    for (const CFlameGroup& g : kFlameGroups)
      if (kind >= g.first && kind < g.first + g.count) group = &g;
    if (group == nullptr) return FALSE;
    BOOL made = FALSE;
    // Starts at the effect's own kind, not at the group's first, so a later kind shows fewer
    // parts: kind 33 in the group from 31 makes marks 33, 34 and 35.
    for (int mark = kind; mark < group->first + group->count; ++mark) {
      CDIB* sprite = Mark(mark);
      // A missing sprite leaves out its own part only; the call still succeeds if another part was
      // made.
      if (sprite == nullptr) continue;
      const int part = mark - group->first;
      // The table's offsets are added to the effect's position unscaled, and the key is then made
      // without the factor of 4 that MakeFineDrawKey applies.
      const CMapPoint key(static_cast<s16>(effect->Position().x + group->offsets[part][0]),
                          static_cast<s16>(effect->Position().y + group->offsets[part][1]));
      CVisualObject* vo = AddWarVO(list, sprite, kWarVOFlagEffect, tag, data, anchor->PicturePosition().x + at.x,
                                   anchor->PicturePosition().y + at.y, MakeCellDrawKey(key, 15));
      vo->SetPhase(static_cast<int>(countdown));
      made = TRUE;
    }
    return made;
  }
  CDIB* sprite = Mark(kind);
  if (sprite == nullptr) return FALSE;
  // On an effect this mark records that it has been shown, and RebuildWarVOs remakes only effects
  // that carry it. Flame groups have returned above and don't set it.
  effect->SetMark(CWarFieldObject::kMarkContactTarget, true);
  if (tag == kWarVOEffectMark) {
    AddWarVO(list, sprite, kWarVOFlagEffect, tag, data, anchor->PicturePosition().x + at.x, anchor->PicturePosition().y + at.y,
             MakeCellDrawKey(effect->Position(), 17));
    return TRUE;
  }
  CVisualObject* vo = nullptr;
  if (own) {
    // The fading flag hands the picture to AnimateWarVOs, which replaces it as the countdown
    // falls.
    vo = AddWarVO(list, sprite, kWarVOFlagFading | kWarVOFlagStatus, tag, data, at.x, at.y,
                  MakeFineDrawKey(effect->Position(), 15));
  } else if (kind == 22 || kind == 24) {
    vo = AddWarVO(list, sprite, kWarVOFlagStatus, tag, data, anchor->PicturePosition().x + at.x,
                  anchor->PicturePosition().y + at.y, OwnerKey(anchor, 15));
  } else {
    // The remaining kinds ignore the effect's own offset and are centred over the anchor.
    vo = AddWarVO(list, sprite, kWarVOFlagStatus, tag, data, Centred(anchor->PicturePosition().x, sprite),
                  anchor->PicturePosition().y, OwnerKey(anchor, 15));
  }
  // An effect of kind 1 to 3 shows its progress by changing kind, so its phase is left alone; for
  // the others the countdown is the phase.
  if (!own) vo->SetPhase(static_cast<int>(countdown));
  return TRUE;
}
}  // namespace

// Packs the level into bits 0 to 4, a row into bits 8 to 15 and the diagonal x + y into bits 16 to
// 27, so the diagonal decides first and the level last. Point 20,12 at level 7 has diagonal 32 and
// row 255 - 20 = 235, giving 0x0020EB07. The top bits stay clear, so no key made here can equal
// the -1 of hidden pictures.
s32 MakeCellDrawKey(const CMapPoint& p, u32 level) {
  const u32 diagonal = static_cast<u32>(p.x + p.y) & 0xFFF;
  // The row runs against x on even diagonals and with it on odd ones: 20,12 gives 235, while 21,12
  // gives 21.
  const u32 row = ((p.x + p.y) % 2 == 0 ? 255 - p.x : p.x) & 0xFF;
  return static_cast<s32>((level < 31 ? level : 31) | row << 8 | diagonal << 16);
}

// Scales cells by 4, so neighbouring diagonals lie 4 apart and an offset can sort a picture
// between them. Cell 5,3 becomes 20,12 before the offset is added.
s32 MakeFineDrawKey(const CMapPoint& cell, u32 level, const CMapPoint& offset) {
  return MakeCellDrawKey(CMapPoint(static_cast<s16>(4 * cell.x + offset.x), static_cast<s16>(4 * cell.y + offset.y)), level);
}

// With two player sides, a hidden corps is visible to the side of the current corps and to nobody
// while there is none. Otherwise the player sees hidden corps of his own only. The answer can
// therefore change whenever the current corps does.
bool IsCorpsVisible(const CWarCorps* corps) {
  if (!corps->IsHidden()) return true;
  const CWarArmyList* armies = g_World.Battle().ArmiesField();
  const CWarCorps* current = g_World.Battle().CurrentCorpsField();
  if (armies != nullptr && armies->PlayerSides() == 2) return current != nullptr && current->IsSameSide(corps);
  return corps->IsPlayerCorps();
}

// The sprite must not be null. Each picture takes its own reference to it, so many pictures can
// share one sprite. The returned object is already in the list; callers use it to set a phase.
CVisualObject* AddWarVO(CVisualObjectList* list, CDIB* sprite, DWORD flags, int tag, INT_PTR data, int x, int y, s32 key) {
  auto* vo = new CVisualObject;
  sprite->AddRef();
  vo->SetImage(sprite);
  vo->SetFlags(flags);
  vo->SetTag(tag, data);
  vo->SetPos(x, y);
  vo->SetZ(key);
  list->Add(vo);
  return vo;
}

// Returns TRUE only if at least one picture was added. Earlier pictures with the same tag and data
// are not looked for, so a caller that replaces one has to remove it first, as MakeAgain does.
BOOL CreateWarVOs(CVisualObjectList* list, int tag, INT_PTR data, u32 argument) {
  if (list == nullptr || Graphics() == nullptr) return FALSE;
  CWarCorps* corps = CorpsOf(data);
  CWarInstallation* installation = InstallationOf(data);
  switch (tag) {
    case kWarVOFire: {
      CWarFieldObject* object = ObjectOf(data);
      CDIB* sprite = Mark(69);
      if (object == nullptr || sprite == nullptr) return FALSE;
      const CMapPoint& at = object->PicturePosition();
      int x = Centred(at.x, sprite);
      int y = at.y + 16;
      // Level 8 puts the fire of a corps one step above its body at level 7; other objects have
      // theirs at 13.
      s32 key = corps ? OwnerKey(corps, 8) : OwnerKey(object, 13);
      // The fire of a gate is placed from its cell, not from its picture, and its key is moved
      // three quarters of a cell along y.
      if (installation && installation->IsGate()) {
        const CMapPoint cell = CellScreen(installation->Position());
        x = cell.x - 16;
        y = cell.y - 16;
        key = MakeFineDrawKey(installation->Position(), 13, CMapPoint(0, 3));
      }
      CVisualObject* vo = AddWarVO(list, sprite, kWarVOFlagAnimated | kWarVOFlagFire, tag, data, x, y, key);
      vo->SetPhase(0);
      return TRUE;
    }
    case kWarVOBody: return corps ? MakeBody(list, corps, argument) : FALSE;
    case kWarVORangedCell:
    case kWarVOMoveCell: {
      // The data is a packed cell here, with x in the low 16 bits and y above them: 0x00050003 is
      // x 3, y 5.
      const CMapPoint cell(static_cast<s16>(data & 0xFFFF), static_cast<s16>(data >> 16));
      CDIB* sprite = Mark(tag == kWarVORangedCell ? 90 : 88);
      if (sprite == nullptr) return FALSE;
      const CMapPoint at = CellScreen(cell);
      if (tag == kWarVORangedCell) {
        // The fixed keys 4 and 3 lie below those of objects on the field; even cell 0,0 has its
        // row of 255 in bits 8 to 15. Ranged cells come above move cells.
        AddWarVO(list, sprite, kWarVOFlagRangedCell, tag, data, Centred(at.x, sprite), at.y, 4);
      } else {
        AddWarVO(list, sprite, kWarVOFlagMoveCell, tag, data, at.x, at.y, 3);
      }
      return TRUE;
    }
    case kWarVOContactTarget:
    case kWarVORangedTarget: return MakeTargetMark(list, tag, data);
    case kWarVOBanner:
    case kWarVOBannerAgain: return corps ? MakeBanner(list, corps) : FALSE;
    case kWarVONumber:
    case kWarVOLabel: return MakeNumber(list, tag, data, argument);
    case kWarVOCursor: {
      CDIB* sprite = Mark(0);
      // Outside the await-command state no cursor is made, so the routines that refresh a corps
      // can ask for one without testing the state themselves.
      if (corps == nullptr || sprite == nullptr || g_World.Battle().SubState() != kSubStateAwaitCommand) return FALSE;
      AddWarVO(list, sprite, kWarVOFlagCursor, tag, data, corps->PicturePosition().x, corps->PicturePosition().y + 32, 1);
      return TRUE;
    }
    case kWarVOObstacle: {
      CWarFieldObject* object = ObjectOf(data);
      CDIB* sprite = object ? Graphics()->GetSprite(object->Variant(), kWarSpriteObstacle) : nullptr;
      if (sprite == nullptr) return FALSE;
      // Computed once and then kept on the object, so a later rebuild uses the same key again.
      if (object->DisplayKey() == -1) object->DisplayKeyField() = MakeFineDrawKey(object->Position(), 12);
      AddWarVO(list, sprite, kWarVOFlagFixed, tag, data, object->PicturePosition().x, object->PicturePosition().y,
               object->DisplayKey());
      return TRUE;
    }
    case kWarVOInstallation: return installation ? MakeInstallation(list, installation, argument) : FALSE;
    case kWarVOStatus: {
      if (corps == nullptr) return FALSE;
      const bool rampaging = corps->State() == CWarCorps::kRampaging;
      // A corps in any other state gets no picture. Removing the old status and asking again is
      // therefore enough to clear it once the state has ended.
      if (!rampaging && corps->State() != CWarCorps::kConfused) return FALSE;
      CDIB* sprite = Mark(rampaging ? 73 : 72);
      if (sprite == nullptr) return FALSE;
      const CMapPoint at = CellScreen(corps->Position());
      AddWarVO(list, sprite, rampaging ? kWarVOFlagAnimated | kWarVOFlagStatus : kWarVOFlagStatus, tag, data,
               Centred(at.x, sprite), at.y - 16, MakeFineDrawKey(corps->Position(), 18));
      return TRUE;
    }
    case kWarVOCover: {
      if (corps == nullptr || !corps->IsHidden()) return FALSE;
      // Bit 0 of the cell's marks selects the second pair of cover sprites, 76 and 77 in place of
      // 74 and 75.
      const bool marked = (g_World.Battle().FieldField() != nullptr &&
                           (g_World.Battle().FieldField()->Cell(corps->Position()).Marks() & 0x01) != 0);
      const CMapPoint at = CellScreen(corps->Position());
      BOOL made = FALSE;
      for (int part = 0; part < 2; ++part) {
        CDIB* sprite = Mark((marked ? 76 : 74) + part);
        if (sprite == nullptr) continue;
        // Both parts stand on the same base line, 48 below the cell's point: a sprite 40 high
        // starts at y + 8. Levels 6 and 14 lie on either side of the body's 7, so the corps stands
        // between them.
        AddWarVO(list, sprite, kWarVOFlagStatus, tag, data, at.x, at.y + 48 - sprite->GetHeight(),
                 OwnerKey(corps, part == 0 ? 6 : 14));
        made = TRUE;
      }
      return made;
    }
    case kWarVOWeather: {
      CDIB* pattern = Graphics()->GetSprite(static_cast<u16>(argument), kWarSpritePattern);
      if (pattern == nullptr) return FALSE;
      // The tile at 0,0 is made here, which is why the loops below leave it out.
      AddWarVO(list, pattern, kWarVOFlagAnimated | kWarVOFlagWeather, tag, 0, 0, 0, kWarVOTop);
      // The pattern repeats over the whole field picture.
      for (int y = 0; y < kWarPictureHeight; y += pattern->GetHeight())
        for (int x = 0; x < kWarPictureWidth; x += pattern->GetWidth())
          if (x != 0 || y != 0) AddWarVO(list, pattern, kWarVOFlagAnimated | kWarVOFlagWeather, tag, 0, x, y, kWarVOTop);
      return TRUE;
    }
    case kWarVOPoint: {
      CDIB* sprite = Mark(95);
      if (sprite == nullptr) return FALSE;
      // The halves are signed pixel positions, not a cell. The sprite is centred on x and ends at
      // y, so one of 32 by 40 at 100,200 starts at 84,160.
      const int x = static_cast<s16>(data & 0xFFFF);
      const int y = static_cast<s16>(data >> 16);
      AddWarVO(list, sprite, kWarVOFlagFading, tag, data, x - sprite->GetWidth() / 2, y - sprite->GetHeight(), kWarVOTop);
      return TRUE;
    }
    case kWarVOCharge: {
      CDIB* sprite = Mark(4);
      if (corps == nullptr || sprite == nullptr) return FALSE;
      AddWarVO(list, sprite, kWarVOFlagStatus, tag, data, Centred(corps->PicturePosition().x, sprite),
               corps->PicturePosition().y - 16, MakeFineDrawKey(corps->Position(), 15));
      return TRUE;
    }
    case kWarVOEffect:
    case kWarVOEffectMark:
    case kWarVOEffectGroup: return MakeEffect(list, tag, data);
    default: return FALSE;  // tag 3
  }
}

// Compares the data only and ignores the tag, so it gathers body, banner, numbers and marks of an
// object at once. It appends to out and reports whether this call added anything. Data 0 would
// match the weather tiles.
BOOL CollectVOsOfObject(const CVisualObjectList* list, CObList* out, INT_PTR data) {
  if (list == nullptr || out == nullptr) return FALSE;
  const INT_PTR before = out->GetCount();
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(list->GetNext(pos));
    INT_PTR sub = 0;
    vo->GetTag(&sub);
    if (sub == data) out->AddTail(vo);
  }
  return out->GetCount() > before;
}

// Data of 0 matches any picture with the tag; the first one in list order is returned.
CVisualObject* FindWarVO(const CVisualObjectList* list, int tag, INT_PTR data) {
  if (list == nullptr) return nullptr;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(list->GetNext(pos));
    INT_PTR sub = 0;
    if (vo->GetTag(&sub) == tag && (data == 0 || sub == data)) return vo;
  }
  return nullptr;
}

// ---- the view in war mode ----

namespace {

void RemoveWhere(CVisualObjectList* list, int tag, INT_PTR data) {
  // The pictures are gathered first and removed afterwards, so the list doesn't change while it is
  // being searched.
  CObList found;
  list->CollectByTag(&found, tag, data);
  list->RemoveEach(found);
}

void RemoveAllOf(CVisualObjectList* list, INT_PTR data) {
  CObList found;
  CollectVOsOfObject(list, &found, data);
  list->RemoveEach(found);
}

void RebuildCorps(CVisualObjectList* list, CWarCorps* corps) {
  const INT_PTR data = reinterpret_cast<INT_PTR>(corps);
  // Takes away every picture with this corps as data, target marks included. Those are not made
  // again here; RebuildWarVOs adds them after this call.
  RemoveAllOf(list, data);
  // The reset makes MakeBody compute a fresh key. The body has to come first below, since banner,
  // fire and cover take their keys from the corps' display key.
  corps->DisplayKeyField() = -1;
  CreateWarVOs(list, kWarVOBody, data, 0);
  CreateWarVOs(list, kWarVOCursor, data, 0);
  CreateWarVOs(list, kWarVOBanner, data, 0);
  CreateWarVOs(list, kWarVOStatus, data, 0);
  if (corps->IsBurning()) CreateWarVOs(list, kWarVOFire, data, 0);
  if (corps->IsHidden()) CreateWarVOs(list, kWarVOCover, data, 0);
  CreateWarVOs(list, kWarVOLabel, data, 0);
}

void RemoveByFlags(CVisualObjectList* list, DWORD flags) {
  CObList found;
  list->CollectByFlags(&found, flags, VOFLAGS_ANY);
  list->RemoveEach(found);
}

void MakeWeather(CVisualObjectList* list) {
  RemoveByFlags(list, kWarVOFlagWeather);
  const u8 weather = g_World.Battle().Weather();
  // Weather below 2 has no pattern, and the patterns count from 0, so weather 3 uses pattern 1.
  // The old tiles are gone by now and don't pile up.
  if (weather >= 2) CreateWarVOs(list, kWarVOWeather, 0, weather - 2u);
}

// Moves the companions of a corps' body with it.
void PlaceBody(CVisualObjectList* list, CWarCorps* corps) {
  const INT_PTR data = reinterpret_cast<INT_PTR>(corps);
  // These three take their place from the corps only when they are made, so they are removed and
  // made again; the body is merely moved and keeps its phase. Status, fire and cover pictures are
  // not touched.
  RemoveWhere(list, kWarVOBanner, data);
  RemoveWhere(list, kWarVOLabel, data);
  RemoveWhere(list, kWarVOCursor, data);
  if (CVisualObject* body = FindWarVO(list, kWarVOBody, data))
    body->SetPos(corps->PicturePosition().x, corps->PicturePosition().y);
  CreateWarVOs(list, kWarVOBanner, data, 0);
  CreateWarVOs(list, kWarVOLabel, data, 0);
  CreateWarVOs(list, kWarVOCursor, data, 0);
}

// The value is a set of bits naming what has changed, or -1 to rebuild everything: 0x01 body, 0x02
// and 0x04 phase, 0x10 banner, 0x20 status, 0x40 key, 0x80 place. So 0xC0 gives the body its new
// key and moves it with its companions.
void UpdateCorps(CVisualObjectList* list, CWarCorps* corps, s32 value) {
  const INT_PTR data = reinterpret_cast<INT_PTR>(corps);
  if (value == -1) {
    RebuildCorps(list, corps);
    return;
  }
  const u32 bits = static_cast<u32>(value);
  if (CVisualObject* body = FindWarVO(list, kWarVOBody, data)) {
    if (bits & 0x20) {
      RemoveWhere(list, kWarVOStatus, data);
      CreateWarVOs(list, kWarVOStatus, data, 0);
    }
    if (bits & 0x01) {
      RemoveWhere(list, kWarVOBody, data);
      // The new body reads the corps' present sprite code, place and key, so the bits for key and
      // place are not applied to it separately.
      CreateWarVOs(list, kWarVOBody, data, 0);
    } else {
      // Pose 3 has one phase for each direction, the others two: direction 2 with counter 1 shows
      // phase 5.
      if (bits & 0x06) body->SetPhase(Pose(corps) == 3 ? PictureDirection(corps) : PictureDirection(corps) * 2 + Counter(corps));
      if (bits & 0x40) body->SetZ(corps->DisplayKey());
      if (bits & 0x80) PlaceBody(list, corps);
    }
  } else if (Pose(corps) == 7) {
    // A corps without a body in the list gets one here only in pose 7; otherwise the body bits
    // have no effect.
    CreateWarVOs(list, kWarVOBody, data, 0);
  }
  if (bits & 0x10) {
    RemoveWhere(list, kWarVONumber, data);
    RemoveWhere(list, kWarVOBanner, data);
    CreateWarVOs(list, kWarVOBanner, data, 0);
  }
}

// Sub-code 2 as an animation frame asks it.
void UpdateCorpsAnimated(CVisualObjectList* list, CWarCorps* corps, s32 value) {
  // Reads the same bits as UpdateCorps, with three differences: the status bit is ignored, a new
  // body also brings its companions along when 0x80 is set, and the banner bit gives the covers
  // new keys.
  const INT_PTR data = reinterpret_cast<INT_PTR>(corps);
  if (value == -1) {
    RebuildCorps(list, corps);
    return;
  }
  const u32 bits = static_cast<u32>(value);
  if (CVisualObject* body = FindWarVO(list, kWarVOBody, data)) {
    if (bits & 0x01) {
      RemoveWhere(list, kWarVOBody, data);
      CreateWarVOs(list, kWarVOBody, data, 0);
      if (bits & 0x80) PlaceBody(list, corps);
    } else {
      if (bits & 0x06) body->SetPhase(Pose(corps) == 3 ? PictureDirection(corps) : PictureDirection(corps) * 2 + Counter(corps));
      if (bits & 0x40) body->SetZ(corps->DisplayKey());
      if (bits & 0x80) PlaceBody(list, corps);
    }
  } else if (Pose(corps) == 7) {
    CreateWarVOs(list, kWarVOBody, data, 0);
  }
  if (bits & 0x10) {
    RemoveWhere(list, kWarVONumber, data);
    RemoveWhere(list, kWarVOBanner, data);
    CreateWarVOs(list, kWarVOBanner, data, 0);
    if (corps->IsHidden()) {
      CObList covers;
      list->CollectByTag(&covers, kWarVOCover, data);
      for (POSITION pos = covers.GetHeadPosition(); pos != nullptr;) {
        auto* vo = static_cast<CVisualObject*>(covers.GetNext(pos));
        s32 key = 0;
        // The low five bits of the old key are the level. Keeping them leaves one part of the
        // cover behind the body and the other in front, while the rest follows the corps' new key.
        vo->SetZ(MakeDrawKey(key, corps->DisplayKey(), vo->GetZ() & 31));
      }
    }
  }
}

// Removes in either case and creates on request, so repeating a request doesn't stack up pictures.
void MakeAgain(CVisualObjectList* list, int tag, INT_PTR data, bool make) {
  RemoveWhere(list, tag, data);
  if (make) CreateWarVOs(list, tag, data, 0);
}

// The value packs a sound id in the low 16 bits, a loop flag in the next byte and a wait flag in
// the top one. 0x01000012 plays sound 18 once and waits for it; both flags together, as in
// 0x01010012, stop it.
void PlayFrameSound(s32 value) {
  const int id = value & 0xFFFF;
  const bool loop = ((value >> 16) & 0xFF) != 0;
  const bool wait = ((static_cast<u32>(value) >> 24) & 0xFF) != 0;
  if (loop && wait) {
    StopBattleEffect(id);
    return;
  }
  PlayBattleEffect(id, loop);
  if (wait) theSoundManager.WaitEffect(id, 1);
}

}  // namespace

// Handles the requests in order and leaves them in the list, apart from those with hint 23 and
// sub-code 18. FALSE is returned only for a null list of requests.
BOOL CTarvas3View::PlayWarRequests(void* requests) {
  auto* all = static_cast<CWarAnimRequestList*>(requests);
  CVisualObjectList* list = GetVOList();
  if (all == nullptr) return FALSE;
  CWarAnimator* animator = g_World.Battle().AnimatorField();
  for (std::size_t i = 0; i < all->size();) {
    // A copy, because the entry itself may be erased further down while its values are still in
    // use.
    const CWarAnimRequest r = (*all)[i];
    const INT_PTR data = static_cast<INT_PTR>(r.m_object);
    // Delays are handled before the test for a picture list, so they take effect even in a view
    // that has none.
    if (r.m_hint == 24) {
      OnWarUpdateHint(24, r.m_subCode, 0, 0);
      ++i;
      continue;
    }
    if (list == nullptr || Graphics() == nullptr) {
      ++i;
      continue;
    }
    CWarCorps* corps = CorpsOf(data);
    CWarEffect* effect = EffectOf(data);
    if (r.m_hint == 21) {
      switch (r.m_subCode) {
        case 1: MakeAgain(list, kWarVOFire, data, r.m_value != 0); break;
        case 2:
          if (corps) UpdateCorpsAnimated(list, corps, r.m_value);
          break;
        case 13:
          if (CWarInstallation* installation = InstallationOf(data)) {
            RemoveWhere(list, kWarVOInstallation, data);
            CreateWarVOs(list, kWarVOInstallation, data, 0);
            // A gate consists of two pictures, so the second has to be made again together with
            // the first.
            if (installation->IsGate()) CreateWarVOs(list, kWarVOInstallation, data, 1);
          }
          break;
        case 15: MakeAgain(list, kWarVOCharge, data, corps != nullptr && corps->Has(CWarCorps::kRoutedMask)); break;
        case 16: MakeAgain(list, kWarVOEffect, data, r.m_value < 3); break;
        case 18:
          if (r.m_value == 0) {
            // Value 0 takes the mark away. Otherwise an existing picture is moved in place, and a
            // new one is made only if there was none.
            RemoveWhere(list, kWarVOEffectMark, data);
          } else if (CVisualObject* vo = FindWarVO(list, kWarVOEffectMark, data); vo != nullptr && effect != nullptr) {
            const CWarFieldObject* anchor = AnchorOf(effect);
            if (anchor != nullptr)
              vo->SetPos(anchor->PicturePosition().x + effect->PicturePosition().x,
                         anchor->PicturePosition().y + effect->PicturePosition().y);
            vo->SetZ(effect->DisplayKey());
          } else {
            CreateWarVOs(list, kWarVOEffectMark, data, 0);
          }
          break;
        case 19:
          if (r.m_value == 0) {
            RemoveWhere(list, kWarVOLabel, data);
          } else {
            // The value is the new place, x in the low half and y in the high half, both signed:
            // 0x00C80064 is 100,200. As 0 means removal, the place 0,0 can't be asked for.
            if (FindWarVO(list, kWarVOLabel, data) == nullptr) CreateWarVOs(list, kWarVOLabel, data, 0);
            if (CVisualObject* vo = FindWarVO(list, kWarVOLabel, data)) {
              vo->SetPos(static_cast<s16>(r.m_value & 0xFFFF), static_cast<s16>((static_cast<u32>(r.m_value) >> 16) & 0xFFFF));
              // Overrides the key from MakeNumber, which may be -1, so the label shows even while
              // soldier numbers are switched off.
              vo->SetZ(kWarVOTop);
            }
          }
          break;
        case 21: MakeAgain(list, kWarVOEffectGroup, data, r.m_value != 0); break;
        case 23: PlayFrameSound(r.m_value); break;
        default: break;
      }
    } else if (r.m_hint == 23) {
      switch (r.m_subCode) {
        case 2:
        case 4:
        case 5:
        case 19: OnWarUpdateHint(23, r.m_subCode, static_cast<LPARAM>(data), r.m_value); break;
        case 17:
          if (corps) MakeAgain(list, kWarVOCover, data, corps->IsHidden());
          break;
        case 18:
          // The effect goes; the request with it, so that no other pane deletes it again.
          if (effect != nullptr) {
            // The pictures go before the effect does, because their data is its address.
            RemoveAllOf(list, data);
            if (animator != nullptr) animator->Effects().Remove(effect, true);
          }
          all->erase(all->begin() + static_cast<std::ptrdiff_t>(i));
          // Skips the increment: after the erase the next request already stands at index i.
          continue;
        default: break;
      }
    }
    ++i;
  }
  return TRUE;
}

// The parameters change meaning with the hint. For 24 the sub-code is a delay in milliseconds, for
// 22 the object is a list of requests, and for 21 and 23 the sub-code names the change and the
// object is the one that changed.
LRESULT CTarvas3View::OnWarUpdateHint(int hint, LPARAM subCode, LPARAM object, LPARAM value) {
  CVisualObjectList* list = GetVOList();
  if (hint == 24) {
    if (CTarvas3Frame* frame = CTarvas3Frame::Main()) {
      DWORD ms = static_cast<DWORD>(subCode);
      // Without this option the delay is halved, 100 becoming 50, and a minimised frame doesn't
      // wait at all.
      if ((g_World.Options() & 0x40) == 0) ms /= 2;
      if (frame->m_hWnd != nullptr && frame->IsIconic()) ms = 0;
      frame->SetMinimumDelay(ms);
    }
    return TRUE;
  }
  if (hint == 22) return PlayWarRequests(reinterpret_cast<void*>(object));
  if (list == nullptr || Graphics() == nullptr) return FALSE;
  auto* target = reinterpret_cast<CWarFieldObject*>(object);
  CWarCorps* corps = CorpsOf(object);
  if (hint == 21) {
    switch (subCode) {
      case 2:
        if (corps) UpdateCorps(list, corps, static_cast<s32>(value));
        break;
      case 8: {
        // Object and value each name a corps, and either may be null. A corps without a banner in
        // the list is passed over. The new banner is stored under the ordinary banner tag, so
        // later searches still find it.
        for (CWarCorps* c : {corps, CorpsOf(value)}) {
          if (c == nullptr) continue;
          const INT_PTR data = reinterpret_cast<INT_PTR>(c);
          if (FindWarVO(list, kWarVOBanner, data) == nullptr) continue;
          RemoveWhere(list, kWarVOBanner, data);
          CreateWarVOs(list, kWarVOBannerAgain, data, 0);
        }
        // Which hidden corps can be seen may depend on the current corps, so after a change each
        // of them on the field is rebuilt with a fresh key.
        if (CWarCorpsList* all = g_World.Battle().CorpsField())
          for (CWarCorps* c : *all)
            if (c->IsOnField() && c->IsHidden()) RebuildCorps(list, c);
        break;
      }
      case 20: MakeWeather(list); break;
      default: break;
    }
    return TRUE;
  }
  if (hint == 23) {
    switch (subCode) {
      case 1:
        RemoveWhere(list, kWarVOFire, object);
        if (value != 0) CreateWarVOs(list, kWarVOFire, object, 0);
        break;
      case 2:
        // From 4 upward the object loses all its pictures; below that only a corps' body is made
        // again.
        if (value >= 4) {
          RemoveAllOf(list, object);
        } else if (corps) {
          RemoveWhere(list, kWarVOBody, object);
          CreateWarVOs(list, kWarVOBody, object, 0);
        }
        break;
      case 19: {
        // Switching off hides the soldier numbers by their key and leaves them in the list.
        // Switching on makes every label anew, and corps that are off the field lose theirs.
        if (value == 0) {
          CObList found;
          list->CollectByFlags(&found, kWarVOFlagSoldiers, VOFLAGS_ANY);
          for (POSITION pos = found.GetHeadPosition(); pos != nullptr;)
            static_cast<CVisualObject*>(found.GetNext(pos))->SetZ(-1);
        } else if (CWarCorpsList* all = g_World.Battle().CorpsField()) {
          for (CWarCorps* c : *all) {
            const INT_PTR data = reinterpret_cast<INT_PTR>(c);
            RemoveWhere(list, kWarVOLabel, data);
            if (c->IsOnField()) CreateWarVOs(list, kWarVOLabel, data, 0);
          }
        }
        break;
      }
      default: break;
    }
    (void)target;
    return TRUE;
  }
  return FALSE;
}

// Corps and weather clear their old pictures first, but obstacles, installations, cells and
// effects are simply added. The list must not hold those already, or they would appear twice.
BOOL CTarvas3View::RebuildWarVOs() {
  CVisualObjectList* list = GetVOList();
  CBattle& battle = g_World.Battle();
  if (list == nullptr || Graphics() == nullptr) return TRUE;
  const CWarCorps* current = battle.CurrentCorpsField();
  // Cells in range and target marks are shown only while the current corps belongs to the player
  // and is not delegated.
  const bool interactive = current != nullptr && current->IsPlayerCorps() && !current->IsDelegated();
  if (CWarCorpsList* all = battle.CorpsField()) {
    for (CWarCorps* corps : *all) {
      if (!corps->IsOnField()) continue;
      RebuildCorps(list, corps);
      const INT_PTR data = reinterpret_cast<INT_PTR>(corps);
      // Has to follow RebuildCorps, which removes every picture of the corps, these marks
      // included.
      if (interactive && corps->HasMark(CWarFieldObject::kMarkContactTarget)) CreateWarVOs(list, kWarVOContactTarget, data, 0);
      if (interactive && corps->HasMark(CWarFieldObject::kMarkRangedTarget)) CreateWarVOs(list, kWarVORangedTarget, data, 0);
    }
  }
  if (CWarField* field = battle.FieldField()) {
    if (interactive) {
      for (int y = 0; y < kWarFieldSize; ++y)
        for (int x = 0; x < kWarFieldSize; ++x) {
          const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
          const CWarCell& cell = field->Cell(p);
          if (cell.HasSearch(CWarCell::kSearchInRange)) CreateWarVOs(list, kWarVOMoveCell, PackWarCell(p), 0);
          // An occupant marked as a ranged target gets its own mark with the same sprite, so its
          // cell is left out.
          if (cell.HasSearch(CWarCell::kSearchInFiringRange) &&
              (cell.Occupant() == nullptr || !cell.Occupant()->HasMark(CWarFieldObject::kMarkRangedTarget)))
            CreateWarVOs(list, kWarVORangedCell, PackWarCell(p), 0);
        }
    }
    for (CWarObstacle* obstacle : field->Obstacles()) CreateWarVOs(list, kWarVOObstacle, reinterpret_cast<INT_PTR>(obstacle), 0);
    for (CWarInstallation* installation : field->Installations()) {
      const INT_PTR data = reinterpret_cast<INT_PTR>(installation);
      CreateWarVOs(list, kWarVOInstallation, data, 0);
      const u8 code = installation->Code();
      // These codes have a second picture, found 7, 4 or 1 places after the variant: code 6 with
      // variant 20 uses sprites 20 and 27.
      if (code == 6 || code == 10 || code == 15) CreateWarVOs(list, kWarVOInstallation, data, code == 6 ? 7 : code == 10 ? 4 : 1);
      if (installation->IsBurning()) CreateWarVOs(list, kWarVOFire, data, 0);
      if (interactive && installation->HasMark(CWarFieldObject::kMarkContactTarget))
        CreateWarVOs(list, kWarVOContactTarget, data, 0);
      if (interactive && installation->HasMark(CWarFieldObject::kMarkRangedTarget))
        CreateWarVOs(list, kWarVORangedTarget, data, 0);
    }
  }
  if (CWarAnimator* animator = battle.AnimatorField()) {
    for (CWarEffect* effect : animator->Effects()) {
      // Set by MakeEffect when an effect is first shown; an effect that has not been shown yet is
      // not brought up by a rebuild.
      if (!effect->HasMark(CWarFieldObject::kMarkContactTarget)) continue;
      const u8 kind = effect->EffectKind();
      const INT_PTR data = reinterpret_cast<INT_PTR>(effect);
      if ((kind >= 1 && kind <= 3) || kind == 22 || kind == 24) {
        CreateWarVOs(list, kWarVOEffect, data, 0);
      } else if (kind >= 4 && kind <= 23) {
        CreateWarVOs(list, kWarVOEffectMark, data, 0);
      }
    }
  }
  MakeWeather(list);
  return TRUE;
}

void CTarvas3View::AnimateWarVOs() {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr || list->IsEmpty() || g_World.Battle().State() == 0) return;
  CWarAnimator* channel = g_World.Battle().AnimatorField();
  // The animator is shared by all panes. Advancing it in one of them alone keeps effects from
  // running faster when more panes are open.
  if (channel != nullptr && GetWindowId() == kFirstWindowId) {
    channel->UpdateEffects();
    channel->ResumeBackgroundSound();
  }
  // The fading effects show their countdown; at 0 their pictures go.
  CObList fading;
  list->CollectByFlags(&fading, kWarVOFlagFading, VOFLAGS_ANY);
  for (POSITION pos = fading.GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(fading.GetNext(pos));
    INT_PTR data = 0;
    if (vo->GetTag(&data) != kWarVOEffect) continue;
    CWarEffect* effect = EffectOf(data);
    if (effect == nullptr || channel == nullptr || channel->Effects().Find(effect) < 0) continue;
    if (effect->EffectKind() < 1 || effect->EffectKind() > 3) continue;
    const u32 countdown = effect->Marks() >> 6;
    RemoveWhere(list, kWarVOEffect, data);
    if (countdown == 0) continue;
    // Countdowns 3, 2 and 1 become kinds 1, 2 and 3, so the picture steps forward as the count
    // falls. The kind must be set before the new picture is made, as it selects the sprite.
    effect->SetEffectKind(4 - countdown);
    CreateWarVOs(list, kWarVOEffect, data, 0);
  }
  // The clocks advance on every second tick, in the first pane only.
  static bool s_second = false;
  if (GetWindowId() == kFirstWindowId) s_second = !s_second;
  // The switch is static and so common to all panes: the others follow whatever the first one last
  // set.
  if (!s_second) return;
  if (channel != nullptr && GetWindowId() == kFirstWindowId) channel->TickClocks();
  CObList animated;
  list->CollectByFlags(&animated, kWarVOFlagAnimated, VOFLAGS_ANY);
  for (POSITION pos = animated.GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(animated.GetNext(pos));
    const int tag = vo->GetTag(nullptr);
    // With the option off the weather tiles stay in the list but stand still.
    if (tag == kWarVOWeather && (g_World.Options() & 0x40) == 0) continue;
    // Fire and banners run on clock 0, the remaining animated pictures on clock 1.
    vo->SetPhase(CWarAnimator::Clock(tag == kWarVOFire || tag == kWarVOBanner ? 0 : 1));
  }
  CObList bodies;
  list->CollectByFlags(&bodies, kWarVOFlagBody, VOFLAGS_ANY);
  for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(bodies.GetNext(pos));
    INT_PTR data = 0;
    vo->GetTag(&data);
    CWarCorps* corps = CorpsOf(data);
    // A corps that holds a pose has its phase set by UpdateCorps or UpdateCorpsAnimated, and one
    // that is done stands still.
    if (corps == nullptr || corps->HasMark(CWarCorps::kMarkHoldsPose) || corps->IsDone()) continue;
    // Two phases for each direction, in step for all corps: direction 3 alternates between 6 and
    // 7.
    vo->SetPhase(CWarAnimator::Clock(4) % 2 + 2 * PictureDirection(corps));
  }
}

// Acts in two modes. While a command is awaited, a click opens a menu or orders a move; while a
// target is being chosen, it settles the target. Other sub-states do nothing.
void CTarvas3View::OnWarLButtonDown(UINT, int x, int y) {
  CBattle& battle = g_World.Battle();
  CVisualObjectList* list = GetVOList();
  CWarInfoDlg* info = battle.InfoDlg();
  CWarCorps* current = battle.CurrentCorps();
  if (battle.State() == kBattleIdle || list == nullptr || info == nullptr || current == nullptr) return;
  // Pictures and cells are found in field coordinates, so the scroll origin is added; the menus
  // further down need the plain window position instead.
  const POINT origin = GetViewOrigin();
  const int px = x + origin.x, py = y + origin.y;
  CWarField* field = battle.FieldField();
  CWarInstallation* gate = field ? field->Gate() : nullptr;
  // In a siege a gate without defence no longer catches clicks, so what lies behind it, or its
  // cell, can be chosen.
  const bool gateDown = battle.IsSiege() && gate != nullptr && gate->Defence() == 0;
  // The top-most picture of a field object under the click.
  CObList found;
  list->CollectAt(&found, px, py);
  CVisualObject* hit = nullptr;
  // Walks from the tail, where the top-most pictures are, and stops at the first that fits. A
  // negative key means hidden, so such a picture can't be hit.
  for (POSITION pos = found.GetTailPosition(); pos != nullptr && hit == nullptr;) {
    auto* vo = static_cast<CVisualObject*>(found.GetPrev(pos));
    if ((vo->GetFlags() & 0x272) == 0 || vo->GetZ() < 0 || !vo->HitTest(px, py)) continue;
    INT_PTR data = 0;
    const int tag = vo->GetTag(&data);
    if (gateDown && tag == kWarVOInstallation && data == reinterpret_cast<INT_PTR>(gate)) continue;
    hit = vo;
  }
  const u8 sub = battle.SubState();
  if (hit != nullptr) {
    INT_PTR data = 0;
    const int tag = hit->GetTag(&data);
    switch (tag) {
      case 1:
      case 2:
      case 6:
      case 7:
      case 8:
      case 10:
      case 13: break;
      default: return;
    }
    CWarFieldObject* object = ObjectOf(data);
    if (object == nullptr) return;
    if (object->Kind() == kWarObjectCorps) {
      if (sub == kSubStateAwaitCommand) {
        info->SelectedField() = object;
        u32 mask = AvailableCommands(object);
        // The commands on offer differ between the current corps and any other one, and with none
        // left no menu opens.
        mask &= object == current ? kOwnCorpsCommands : kOtherCorpsCommands;
        if (mask == 0) return;
        POINT screen{x, y};
        ClientToScreen(&screen);
        info->ShowCommandMenu(mask, screen);
      } else if (sub == kSubStateChoosingTarget) {
        info->SelectedField() = object;
        // A corps with the contact mark is given the confusion command; any other corps leads to
        // command 0.
        IssueCommand(current, object->HasMark(CWarFieldObject::kMarkContactTarget) ? static_cast<u32>(kWarConfusion) : 0u);
      }
      return;
    }
    if (object->Kind() == kWarObjectInstallation && sub == kSubStateAwaitCommand) {
      info->SelectedField() = object;
      const u32 mask = AvailableCommands(object) & kInstallationCommands;
      if (mask == 0) return;
      POINT screen{x, y};
      ClientToScreen(&screen);
      info->ShowCommandMenu(mask, screen);
      return;
    }
    // An installation clicked while a target is being chosen goes on to the cell test below; in
    // other states the click ends here.
    if (sub != kSubStateChoosingTarget) return;
  }
  // ScreenToCell replaces the pixel position with the cell, so cx and cy count as a cell only if
  // it returned true.
  s32 cx = px, cy = py;
  const bool onField = ScreenToCell(cx, cy);
  const CMapPoint cell(static_cast<s16>(cx), static_cast<s16>(cy));
  if (sub == kSubStateChoosingTarget) {
    if (onField && field != nullptr && (field->Cell(cell).SearchFlags() & CWarCell::kSearchInRange) != 0) {
      ScrollBattleViewTo(field->Palace());
      // The cell is stored before the command is issued. A click outside the range issues command
      // 0 instead.
      info->ChosenCells().AddCopy(cell);
      IssueCommand(current, kWarReinforce);
    } else {
      IssueCommand(current, 0);
    }
    return;
  }
  // A move: the cell lies in the corps' range.
  if (sub != kSubStateAwaitCommand || !onField || field == nullptr) return;
  if (!current->IsPlayerCorps() || current->IsDelegated()) return;
  const u16 here = field->Cell(current->Position()).SearchFlags();
  const u16 there = field->Cell(cell).SearchFlags();
  // The corps' own cell must be marked as well as the target, so marks that don't cover where it
  // stands start no move. Clicking its own cell does nothing.
  if ((here & CWarCell::kSearchInRange) != 0 && (there & CWarCell::kSearchInRange) != 0 && !(cell.x == current->Position().x && cell.y == current->Position().y))
    battle.OrderMoveTo(cell);
}

void CTarvas3View::OnWarRButtonDblClk(UINT, int, int) {
  CBattle& battle = g_World.Battle();
  CWarInfoDlg* info = battle.InfoDlg();
  if (battle.State() == kBattleIdle || battle.CurrentCorps() == nullptr || battle.SubState() != kSubStateAwaitCommand ||
      info == nullptr || info->m_hWnd == nullptr)
    return;
  // Posted rather than sent, so the dialog handles the wait command only after this handler has
  // returned.
  info->PostMessage(WM_COMMAND, kWarCommandBase + kWarWait, 0);
}
void CTarvas3View::OnWarMouseMove(UINT, int x, int y) {
  CBattle& battle = g_World.Battle();
  CVisualObjectList* list = GetVOList();
  if (battle.State() == kBattleIdle || battle.State() == kBattleFinish || list == nullptr) return;
  const POINT origin = GetViewOrigin();
  const int px = x + origin.x, py = y + origin.y;
  // The top-most picture of a corps or an installation under the pointer.
  CObList found;
  list->CollectAt(&found, px, py);
  CVisualObject* hit = nullptr;
  for (POSITION pos = found.GetTailPosition(); pos != nullptr && hit == nullptr;) {
    auto* vo = static_cast<CVisualObject*>(found.GetPrev(pos));
    if ((vo->GetFlags() & 0x242) != 0 && vo->GetZ() >= 0 && vo->HitTest(px, py)) hit = vo;
  }
  // Done before the tooltip is chosen, so the status bar follows the pointer on every path below.
  if (CTarvas3Frame* frame = CTarvas3Frame::Main(); frame != nullptr && frame->GetStatusBar().m_hWnd != nullptr)
    CTarvas3Bar::FormatCellInfo(frame->GetStatusBar(), *this, x, y);
  char text[96];
  INT_PTR data = 0;
  const int tag = hit != nullptr ? hit->GetTag(&data) : 0;
  if (tag == kWarVOBody || tag == kWarVOContactTarget || tag == kWarVORangedTarget || tag == kWarVOBanner) {
    // A target mark may belong to an installation. There is no corps then, and the tooltip is
    // closed at the end.
    if (CWarCorps* corps = CorpsOf(data)) {
      const CGeneral* general = corps->General();
      // A corps without a general shows an empty name, and snprintf cuts a text that is too long
      // for the buffer.
      std::snprintf(text, sizeof text, "%s 사기:%u", general ? general->Name() : "", corps->Morale());
      CTarvas3Frame::ShowTooltip(text);
      return;
    }
  }
  if (tag == kWarVONumber || tag == kWarVOInstallation) {
    CWarInstallation* installation = InstallationOf(data);
    // An installation with no defence left gets no tooltip.
    if (installation != nullptr && installation->Defence() > 0) {
      std::snprintf(text, sizeof text, "%s 방어도:%u", installation->Name(), installation->Defence());
      CTarvas3Frame::ShowTooltip(text);
      return;
    }
  }
  // Reached whenever no text was shown, so an old tooltip doesn't stay behind when the pointer
  // moves off.
  CTarvas3Frame::CloseTooltip();
}
