// The strategic map's objects: which picture and depth an object of a record's layer takes,
// which are drawn in two frames, and making them over the sprite block.
#include <cstring>

#include "app/frame/Tarvas3Doc.h"
#include "app/map/MainVO.h"
#include "app/map/MapEffect.h"
#include "app/map/MapSprites.h"
#include "framework/pictures/Sprite.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "units/work/WorkUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/TroopBranch.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

IMPLEMENT_DYNCREATE(CMainVO, CVisualObject)

namespace {

// Negative, because 0 is a real picture: a road with direction value 1 takes it. CreateMapObjectVO
// makes no object for a negative number.
constexpr s32 kNoPicture = -1;
constexpr s32 kRowStep = 15;
// 15 × 225 + 53 = 3428, one more than the highest row-dependent layer, 52, would reach in row 225,
// so the two cell marks that use it lie on top.
constexpr s32 kTopZ = kRowStep * 225 + 53;

// Three pictures a culture sphere: on land, on water, working.
constexpr u16 kSpherePictures[21] = {287, 301, 315, 317, 331, 345, 347, 331, 361, 363, 377,
                                     391, 393, 377, 407, 409, 423, 437, 409, 423, 437};
// Bases stand 14 apart: seven styles of two frames each. Kind 4 with style 3 gives 78 + 6 = 84,
// and 85 is its second frame.
constexpr u16 kStyledFacilityBase[9] = {64, 78, 92, 106, 120, 134, 148, 162, 176};

CMapPoint CellPoint(const void* record) {
  return g_World.Map().PointOfCell(*static_cast<const CMapCell*>(record));
}

bool IsUnitTag(u32 tag) { return tag >= 14 && tag <= 21; }

s32 CellPicture(const CMapCell& cell, const CMapPoint& point, u32 flags) {
  switch (flags) {
    case 1: {
      const u32 bits = cell.RoadDirectionsValue();
      return bits >= 1 && bits <= 15 ? static_cast<s32>(bits) - 1 : kNoPicture;
    }
    case 2: return 452;
    case 4: return 453;
    case 8: return 454;
    case 16: return 455;
    case 32: {
      const u32 product = cell.ProductValue();
      return product <= 30 ? static_cast<s32>(15 + product) : kNoPicture;
    }
    case 64: {
      const u32 facility = cell.FacilityKindValue();
      u8 altOut = 0;
      const CArea* area = point.IsValid() ? g_World.Map().AreaAt(point) : nullptr;
      const u32 alt = area != nullptr && area->UsesAltPictureSet(altOut) != 0 ? 1 : 0;
      // A bumper mark wins when both are set. The value counts within a set of three, and the
      // alternative set follows three further on: kind 2 with a poor harvest in it gives 52 + 2 ×
      // (3 + 2) = 62. Kind 1 steps by one instead of two, because IsAnimatedObject leaves it out.
      const u32 harvest = cell.HasBumperHarvestMark() ? 1 : cell.HasPoorHarvestMark() ? 2 : 0;
      const u32 style = cell.StyleValue();
      if (facility == 1) return static_cast<s32>(46 + 3 * alt + harvest);
      if (facility == 2) return static_cast<s32>(52 + 2 * (3 * alt + harvest));
      if (facility >= 3 && facility <= 11) {
        if (style > 6) return kNoPicture;
        return kStyledFacilityBase[facility - 3] + static_cast<s32>(2 * style);
      }
      if (facility == kFacilityPort) {
        // Ports stand on bays only; another land type would name another facility's picture.
        if (!IsBayLandType(cell.LandTypeValue())) return kNoPicture;
        return static_cast<s32>(72 + 2 * cell.LandTypeValue());
      }
      if (facility == kFacilityWall) return cell.IsRiver() || cell.HasRoad() ? 497 : 495;
      return kNoPicture;  // a city site or none: the city's own object shows it
    }
    case 128: return 240;
    case 0x4000000: return 464;
    case 0x10000000: {
      if (cell.FacilityKindValue() == kFacilityCitySite) return 458;
      if (cell.TerritoryCityValue() >= kTerritoryCityNone) return 457;
      const CCity* owner = g_World.City(cell.TerritoryCityValue());
      const CUnit* selected = g_World.UnitController().SelectedUnit();
      // The owner is checked for null first; otherwise an unowned city would match a selected unit
      // without a nation.
      if (selected != nullptr && owner->OwnerNation() != nullptr && owner->OwnerNation() == selected->Nation())
        return 456;
      return 457;
    }
    case 0x20000000: return 458;
    case 0x40000000: return 459;
    case 0x80000000: return 460;
    default: return 0;
  }
}

s32 CityPicture(const CCity& city, u32 flags) {
  switch (flags) {
    case 0x1000: {
      const u32 zone = city.Style();
      const u32 scale = city.ScaleFromDefense();
      if (zone > 6 || scale < 1 || scale > 8) return kNoPicture;
      // Scales 1..3, 4..6 and 7..8 share a picture pair, six pictures to a style. Style 2 with
      // scale 5 gives 198 + 12 + 2 = 212; the largest result, 238, keeps its second frame, 239,
      // below the 240 used by cells.
      return static_cast<s32>(198 + 6 * zone + 2 * ((scale - 1) / 3));
    }
    case 0x2000: return 439;
    case 0x800000: return 461;
    case 0x1000000: return 462;
    case 0x4000000: return 464;
    case 0x8000000: return 465;
    default: return 0;
  }
}

s32 UnitPicture(u32 tag, const CUnit& unit, u32 flags) {
  switch (flags) {
    case 0x4000: {
      const u32 water = unit.IsOnWater() ? 1 : 0;
      if (tag == kUnitKindArmy) {
        const auto& army = static_cast<const CArmyUnit&>(unit);
        const CTroopBranch* branch = army.SlotBranch(CTroopSlotIndex(0));
        // The first troop slot decides how the army looks. An empty slot becomes kind 8, which the
        // next test turns into no picture. Kind 3 on water gives 255 + 2 × (3 + 8) = 277.
        const u32 kind = branch != nullptr ? branch->Kind() : 8;
        if (kind > 7) return kNoPicture;
        return static_cast<s32>(255 + 2 * (kind + 8 * water));
      }
      const u32 sphere = unit.Culture();
      if (sphere > 6) return kNoPicture;
      // The working picture needs movie mode, a working action, work left and a unit that is not
      // selected. The tag test stands first because the cast to CWorkUnit is valid only for that
      // kind.
      if (tag == kUnitKindWork && g_World.Option(kOptionMovieMode) != 0 && IsWorkingActionCode(unit.Action()) &&
          static_cast<const CWorkUnit&>(unit).WorkLeft() > 0 && g_World.UnitController().SelectedUnit() != &unit)
        return kSpherePictures[3 * sphere + 2];
      return kSpherePictures[3 * sphere + water] + static_cast<s32>(2 * (tag - 15));
    }
    case 0x8000: return 441;
    case 0x10000: return 442;
    case 0x20000: return 444;
    case 0x40000: return 446;
    case 0x80000: return 448;
    case 0x100000: return 450;
    case 0x200000: return 451;
    case 0x800000: return 461;
    case 0x1000000: return 462;
    case 0x4000000: return 464;
    default: return 0;
  }
}

// The tag tells what the record pointer is, and the casts rely on it, so tag and record must
// belong together. No record means row 0.
s32 ObjectRow(u32 tag, const void* record, u32 flags) {
  if (record == nullptr) return 0;
  switch (tag) {
    case 7: return CellPoint(record).y;
    case 13: return static_cast<const CCity*>(record)->Position().y;
    case 0: {
      const auto* person = static_cast<const CGeneral*>(record);
      if (flags == 0x2000000) {
        const CCity* city = person->City();
        return city != nullptr ? city->Position().y : 0;
      }
      return person->Position().y;
    }
    case 22: return static_cast<const CMapPoint*>(record)->y;
    case 24: return static_cast<const CMapEffect*>(record)->Position().y;
    default: return IsUnitTag(tag) ? static_cast<const CUnit*>(record)->Position().y : 0;
  }
}

// The layer; -1 when the object takes a fixed depth (none for an unknown one).
s32 ObjectLayer(u32 tag, u32 flags, bool roads) {
  // With the roads option on, road lines rise from layer 0 to 38 and cities, units and effects by
  // 31, so these stay over the roads. Facilities and products keep their low layers: a road in row
  // 10 lies at 188, over a facility in row 12 at 183.
  if (tag == 7) {
    switch (flags) {
      case 1: return roads ? 38 : 0;
      case 2: case 4: case 8: case 16: return 1;
      case 32: return 2;
      case 64: return 3;
      case 128: return 51;
      case 0x4000000: case 0x10000000: case 0x20000000: return 52;
      default: return -1;
    }
  }
  if (tag == 13) {
    switch (flags) {
      case 0x1000: return roads ? 39 : 8;
      case 0x2000: return roads ? 40 : 9;
      case 0x800000: case 0x1000000: case 0x4000000: case 0x8000000: return roads ? 41 : 10;
      default: return -1;
    }
  }
  if (IsUnitTag(tag)) {
    switch (flags) {
      case 0x8000: return roads ? 42 : 11;
      case 0x10000: case 0x20000: case 0x40000: case 0x80000: return roads ? 43 : 12;
      case 0x4000: return (roads ? 44 : 13) + (IsEnvoySpyOrMoveKind(tag) ? 1 : 0);
      case 0x100000: return roads ? 46 : 15;
      case 0x200000: return roads ? 47 : 16;
      case 0x800000: case 0x1000000: case 0x4000000: return roads ? 48 : 17;
      default: return -1;
    }
  }
  if (tag == 0 && (flags == 0x2000000 || flags == 0x4000000)) return roads ? 48 : 17;
  if (tag == 24) return roads ? 49 : 18;
  if (tag == 22) return 50;
  return -1;
}

}  // namespace

s32 CTarvas3Doc::MapObjectPicture(u32 tag, const void* record, u32 flags) {
  if (record == nullptr && tag != 22) return kNoPicture;
  if (tag == 7) {
    const auto& cell = *static_cast<const CMapCell*>(record);
    return CellPicture(cell, CellPoint(record), flags);
  }
  if (tag == 13) return CityPicture(*static_cast<const CCity*>(record), flags);
  if (IsUnitTag(tag)) return UnitPicture(tag, *static_cast<const CUnit*>(record), flags);
  if (tag == 0) return flags == 0x2000000 ? 463 : flags == 0x4000000 ? 464 : 0;
  if (tag == 24) {
    const auto* effect = static_cast<const CMapEffect*>(record);
    const u16 picture = effect->CurrentPicture();
    // CurrentPicture says 0 for no picture, which here would name a road, so it is turned into
    // kNoPicture.
    return picture != 0 ? picture : kNoPicture;
  }
  return 0;
}

s32 CTarvas3Doc::ObjectZ(u32 tag, const void* record, u32 flags) {
  if (tag == 7 && (flags == 0x40000000 || flags == 0x80000000)) return kTopZ;
  const s32 layer = ObjectLayer(tag, flags, g_World.Option(kOptionRoads) != 0);
  if (layer < 0) return 0;
  // A row further down gives a larger depth. A city with flag 0x1000 in row 100 gets 1508 without
  // the roads option and 1539 with it.
  return ObjectRow(tag, record, flags) * kRowStep + layer;
}

// True promises that the picture after the chosen one is the second frame, so this must agree with
// the numbering in the picture functions. With 0x1000 a city is animated only when one of its ten
// low title bits is set.
bool CTarvas3Doc::IsAnimatedObject(u32 tag, const void* record, u32 flags) {
  switch (flags) {
    case 0x2000: case 0x4000: case 0x10000: case 0x20000: case 0x40000: case 0x80000:
      return IsUnitTag(tag) || tag == 13;
    case 0x1000:
      return tag == 13 && record != nullptr && (static_cast<const CCity*>(record)->Titles() & 0x3FF) != 0;
    case 64:
      return tag == 7 && record != nullptr && static_cast<const CMapCell*>(record)->FacilityKindValue() != 1;
    default:
      return false;
  }
}

// Null when the pixels would not lie in the block. The sprite is returned with one reference
// counted, and the callers pass it to SetImage without a Release of their own.
CDIB* NewMapSprite(const CMapSpriteEntry& entry, const u8* block) {
  if (block == nullptr || !MapSpriteFits(entry, kMapSpriteBlockSize)) return nullptr;
  auto* sprite = new CSprite;
  sprite->m_nColorKey = 0;
  if (!sprite->Attach8Bit(entry.m_width, entry.m_height, const_cast<u8*>(block + entry.m_offset))) {
    delete sprite;
    return nullptr;
  }
  sprite->m_nColorKey = 0;
  sprite->AddRef();
  return sprite;
}

// x and y are the place of the first frame, whichever frame is asked for; the difference of the
// two entries' offsets moves the second one. The members change only once the sprite exists, so a
// failure leaves the object as it was.
bool CMainVO::SetUp(const CMapSpriteEntry* first, const u8* block, int frame, int x, int y) {
  if (first == nullptr || frame < 0 || frame > 1) return false;
  const CMapSpriteEntry& entry = first[frame];
  CDIB* sprite = NewMapSprite(entry, block);
  if (sprite == nullptr) return false;
  m_pFirst = first;
  m_nFrame = frame;
  SetPos(x + entry.m_x - first->m_x, y + entry.m_y - first->m_y);
  SetImage(sprite);
  return true;
}

bool CMainVO::ToggleFrame(const u8* block) {
  if (m_pFirst == nullptr) return false;
  const int next = 1 - m_nFrame;
  const CMapSpriteEntry& now = m_pFirst[m_nFrame];
  const CMapSpriteEntry& entry = m_pFirst[next];
  CDIB* sprite = NewMapSprite(entry, block);
  if (sprite == nullptr) return false;
  m_nFrame = next;
  // The step is relative to the current place, so two toggles bring the object back: with offsets
  // 4 and 7 it moves 3 to the right, then 3 to the left.
  SetPos(GetX() + entry.m_x - now.m_x, GetY() + entry.m_y - now.m_y);
  SetImage(sprite);
  return true;
}

// The caller gets the new object, or null when the picture, its pixels or a needed second frame is
// not to be had. A z of -1 asks for the depth from ObjectZ.
CVisualObject* CTarvas3Doc::CreateMapObjectVO(s32 picture, u32 tag, const void* record, u32 flags,
                                              const CMapPoint& position, s32 z, bool animate) {
  if (picture < 0) return nullptr;
  const CMapSpriteEntry* entry = MapSpriteEntry(static_cast<u32>(picture));
  const u8* block = SpriteBlock();
  if (entry == nullptr || block == nullptr || !MapSpriteFits(*entry, kMapSpriteBlockSize)) return nullptr;
  const bool animated = IsAnimatedObject(tag, record, flags);
  // The second frame must lie in the table and the block as well.
  if (animated && (MapSpriteEntry(static_cast<u32>(picture) + 1) == nullptr ||
                   !MapSpriteFits(entry[1], kMapSpriteBlockSize)))
    return nullptr;
  if (z == -1) z = ObjectZ(tag, record, flags);
  s32 px = 0;
  s32 py = 0;
  position.ToPixel(px, py);
  // The record's address travels in the tag and is read back by the map view's hit tests, so the
  // record must stay in place while the object exists.
  const INT_PTR subTag = reinterpret_cast<INT_PTR>(record);
  if (animated) {
    const int frame = animate && g_World.Option(kOptionMovieMode) != 0 ? Random(2) : 0;
    auto* object = new CMainVO;
    object->SetTag(static_cast<int>(tag), subTag);
    object->SetFlags(flags);
    if (!object->SetUp(entry, block, 0, px + entry->m_x, py + entry->m_y) ||
        (frame == 1 && !object->ToggleFrame(block))) {
      delete object;
      return nullptr;
    }
    object->SetZ(z);
    return object;
  }
  CDIB* sprite = NewMapSprite(*entry, block);
  if (sprite == nullptr) return nullptr;
  auto* object = new CVisualObject;
  object->SetTag(static_cast<int>(tag), subTag);
  object->SetFlags(flags);
  object->SetPos(px + entry->m_x, py + entry->m_y);
  object->SetZ(z);
  object->SetImage(sprite);
  return object;
}
