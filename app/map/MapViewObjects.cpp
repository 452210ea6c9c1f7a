// The map pane's objects: which objects the records of the visible cells, the cities and the
// units away from them get, the update hints that add, remove and refresh them, and the
// periodic animation.
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MainVO.h"
#include "app/map/MapEffect.h"
#include "app/map/MapSprites.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"

namespace {

// The order in which a cell's objects join the list, which is not numeric: 64 goes in before 32.
// The four high bits never come from CellObjectFlags; they reach a cell only when a caller passes
// them explicitly.
constexpr u32 kCellLayers[] = {1, 2, 4, 8, 16, 64, 32, 128, 0x10000000, 0x20000000, 0x40000000, 0x80000000};
constexpr u32 kUnitLayers[] = {0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000};

// Null both when the acting byte is out of range and when the acting nation is not a player.
// Callers then leave out the territory objects and the unit order marks.
CNation* ActingPlayerNation() {
  const u8 acting = g_World.ActingNationByte();
  if (acting >= kNationCount) return nullptr;
  CNation* nation = g_World.Nation(acting);
  return nation->IsPlayer() ? nation : nullptr;
}

// IntersectRect reports FALSE for an empty rectangle, so the empty result SpriteRect gives for an
// unknown picture never meets the view. Rectangles that merely share an edge do not meet either.
bool RectsMeet(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

// The area the picture takes at the cell; empty for a picture outside the table.
RECT SpriteRect(s32 picture, const CMapPoint& position) {
  const CMapSpriteEntry* entry = picture >= 0 ? MapSpriteEntry(static_cast<u32>(picture)) : nullptr;
  if (entry == nullptr) return RECT{};
  s32 px = 0;
  s32 py = 0;
  position.ToPixel(px, py);
  // The entry's offsets are relative to the cell's pixel position: with px 100, m_x -10 and
  // m_width 40 the area runs from 90 to 130.
  return RECT{px + entry->m_x, py + entry->m_y, px + entry->m_x + entry->m_width, py + entry->m_y + entry->m_height};
}

CCity* TerritoryCity(const CMapCell& cell) {
  const u32 v = cell.TerritoryCityValue();
  return v < kTerritoryCityNone ? g_World.City(v) : nullptr;
}

}  // namespace

bool CTarvas3View::IsStrategic() const {
  const CTarvas3Doc* doc = GetDocument();
  return doc != nullptr && doc->DisplayMode() == CTarvas3Doc::kDisplayStrategic;
}

// Works out which layer bits a cell should have right now from the world state and the options,
// without looking at the list. Zero means the cell gets no objects.
u32 CTarvas3View::CellObjectFlags(const CMapCell& cell) {
  u32 flags = 0;
  CNation* acting = ActingPlayerNation();
  if (acting != nullptr) {
    const bool own = g_World.Option(kOptionOwnTerritory) != 0;
    const bool other = g_World.Option(kOptionOtherTerritories) != 0;
    const CCity* selected = g_MapWindowServices.m_cityWindowCity();
    const CCity* territory = TerritoryCity(cell);
    // At most one of 2, 4, 8 and 16 is set: 2 or 4 for the acting player's own city, 8 or 16 for
    // another nation's, the lower of each pair when that city is open in the city window. The
    // masks 6, 24 and 30 in OnUpdateHint are built from these pairs.
    if ((own || other) && territory != nullptr && !territory->IsUnowned()) {
      if (territory->OwnerNation() == acting) {
        if (own) flags |= territory == selected ? 2 : 4;
      } else if (other) {
        flags |= territory == selected ? 8 : 16;
      }
    }
  }
  // Kind 0 gets neither road nor facility. The inner test against kFacilityNone drops only the
  // facility bit, so a road can appear on its own.
  if (cell.FacilityKindValue() != 0) {
    if (cell.HasRoad()) flags |= 1;
    if (cell.FacilityKindValue() != kFacilityNone) flags |= 64;
  }
  if (cell.ProductValue() != kProductNone) flags |= 32;
  if (cell.HasColdWaveMark()) flags |= 128;
  return flags;
}

u32 CTarvas3View::CityObjectFlags(const CCity& city) {
  if (!city.IsPlaced()) return 0;
  // 0x3000 is 0x1000 plus 0x2000, so a delegated player city gets two objects, while other placed
  // cities get one.
  return city.IsPlayerCity() && city.IsDelegated() ? 0x3000 : 0x1000;
}

u32 CTarvas3View::UnitObjectFlags(const CUnit& unit) {
  if (!unit.IsUsed()) return 0;
  // Bit 0x4000 is set for every used unit, selected or not; hint 19 relies on it to find the units
  // on the map. Selection adds 0x8000 on top.
  u32 flags = g_World.UnitController().SelectedUnit() == &unit ? 0xC000 : 0x4000;
  CNation* acting = ActingPlayerNation();
  // Exactly one of the four marks from 0x10000 to 0x80000 is chosen here. For the acting nation's
  // units a delegated home city takes precedence over a standing order.
  if (g_World.Option(kOptionUnits) != 0 && g_World.Phase() == 3 && acting != nullptr) {
    if (unit.Nation() == acting) {
      const CCity* home = unit.HomeCity();
      if (home != nullptr && home->IsDelegated())
        flags |= 0x40000;
      else if (unit.HasStandingOrder())
        flags |= 0x20000;
      else
        flags |= 0x10000;
    } else {
      flags |= 0x80000;
    }
  }
  if (unit.HasActed()) flags |= 0x100000;
  u8 kind = 0;
  // The kind test must stay on the left: the cast to CArmyUnit is valid only once the unit is
  // known to be an army.
  if (unit.Kind(kind) == kUnitKindArmy && static_cast<const CArmyUnit&>(unit).HasDisruptedTroops()) flags |= 0x200000;
  return flags;
}

BOOL CTarvas3View::CreateVOs(CVisualObjectList* pList, LPARAM a, LPARAM b, LPARAM c) {
  CTarvas3Doc* doc = GetDocument();
  if (doc == nullptr || doc->DisplayMode() != CTarvas3Doc::kDisplayStrategic) return FALSE;
  return CreateMapVOs(pList, static_cast<u32>(a), reinterpret_cast<const void*>(b), static_cast<u32>(c)) ? TRUE : FALSE;
}

// The tag decides what record points to: 7 a cell, 13 a city, 14 to 21 a unit, 22 a point, 23 a
// point list, 24 the effect. The pointer is cast unchecked, so tag and record must match. Flags of
// 0 ask for all bits the record currently deserves, except for tag 22, where flags is the picture.
bool CTarvas3View::CreateMapVOs(CVisualObjectList* list, u32 tag, const void* record, u32 flags) {
  CTarvas3Doc* doc = GetDocument();
  if (doc == nullptr || list == nullptr) return false;
  // Success is judged by whether the list grew, so a record whose pictures all lie outside the
  // view yields false, and the nested calls for tag 23 are counted too.
  const int before = static_cast<int>(list->GetCount());
  const RECT& visible = m_rcView;
  // A negative picture means there is nothing to show for that bit, and a null object from the
  // document is skipped.
  auto add = [&](s32 picture, u32 objectTag, const void* objectRecord, u32 bit, const CMapPoint& at, bool clip, bool animate) {
    if (picture < 0) return;
    if (clip && !RectsMeet(SpriteRect(picture, at), visible)) return;
    if (CVisualObject* object = doc->CreateMapObjectVO(picture, objectTag, objectRecord, bit, at, -1, animate))
      list->Add(object);
  };
  switch (tag) {
    case 7: {
      if (record == nullptr) return false;
      const auto& cell = *static_cast<const CMapCell*>(record);
      const CMapPoint at = g_World.Map().PointOfCell(cell);
      if (!at.IsValid()) return false;
      if (flags == 0) flags = CellObjectFlags(cell);
      // Bit 32 is the one cell layer added without the visibility test.
      for (u32 bit : kCellLayers)
        if (flags & bit) add(CTarvas3Doc::MapObjectPicture(7, record, bit), 7, record, bit, at, bit != 32, true);
      break;
    }
    case 13: {
      if (record == nullptr) return false;
      const auto& city = *static_cast<const CCity*>(record);
      if (!city.IsPlaced()) return false;
      if (flags == 0) flags = CityObjectFlags(city);
      for (u32 bit : {0x1000u, 0x2000u})
        if (flags & bit) add(CTarvas3Doc::MapObjectPicture(13, record, bit), 13, record, bit, city.Position(), true, true);
      break;
    }
    case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: {
      if (record == nullptr) return false;
      const auto& unit = *static_cast<const CUnit*>(record);
      if (!unit.IsShownToPlayer(false)) return false;
      if (flags == 0) flags = UnitObjectFlags(unit);
      u8 kind = 0;
      // The objects are tagged with the kind read here, not with the tag passed in, so
      // RemoveTagged has to be given that kind to find them again.
      unit.Kind(kind);
      for (u32 bit : kUnitLayers)
        if (flags & bit) add(CTarvas3Doc::MapObjectPicture(kind, record, bit), kind, record, bit, unit.Position(), true, true);
      break;
    }
    case 22: {
      if (record == nullptr) return false;
      const auto& point = *static_cast<const CMapPoint*>(record);
      add(static_cast<s32>(flags), 22, record, 0, point, true, true);
      break;
    }
    case 23: {
      const CMapPointList& points =
          record != nullptr ? *static_cast<const CMapPointList*>(record) : g_World.Map().Highlights();
      for (const CMapPoint& point : points)
        if (point.IsValid()) CreateMapVOs(list, 7, &g_World.Map().Cell(point), flags);
      break;
    }
    case 24: {
      if (record == nullptr) return false;
      const auto* effect = static_cast<const CMapEffect*>(record);
      if (effect->IsIdle()) return false;
      // Only effect kinds 2 to 5 carry a layer bit; the others get flags 0 and can be found by tag
      // but not by a flag mask.
      const u32 bit = effect->Kind() >= 2 && effect->Kind() <= 5 ? 0x400000 : 0;
      add(CTarvas3Doc::MapObjectPicture(24, record, bit), 24, record, bit, effect->Position(), false, true);
      break;
    }
    default:
      break;
  }
  return static_cast<int>(list->GetCount()) > before;
}

// Adds to the list without clearing it first. Cells go in first, then each city followed by its
// units, then the highlights and the effect.
bool CTarvas3View::BuildMapVOs() {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VisibleCellRange(x0, y0, x1, y1);
  CWorldMap& map = g_World.Map();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
      // The visible range can include coordinates that are not on the map, so each point is
      // checked before its cell is fetched.
      if (!p.IsValid()) continue;
      const CMapCell& cell = map.Cell(p);
      if (CellObjectFlags(cell) != 0) CreateMapVOs(list, 7, &cell, 0);
    }
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    if (!city->IsPlaced()) continue;
    CreateMapVOs(list, 13, city, 0);
    for (CUnit* unit : city->Units()) {
      // Unit slots can be null, and a unit standing on its city's own position gets no object of
      // its own.
      if (unit == nullptr || unit->Position() == city->Position()) continue;
      u8 kind = 0;
      CreateMapVOs(list, unit->Kind(kind), unit, 0);
    }
  }
  // Bit 0 wins when both display bits are set. The null record makes CreateMapVOs use the map's
  // highlight list.
  if (map.IsDisplayBit0Set())
    CreateMapVOs(list, 23, nullptr, 0x10000000);
  else if (map.IsDisplayBit2Set())
    CreateMapVOs(list, 23, nullptr, 0x20000000);
  if (!g_World.MapEffect().IsIdle()) CreateMapVOs(list, 24, &g_World.MapEffect(), 0);
  return true;
}

// Adds the masked layers for visible cells, limited to one city's territory when city is given. It
// does not check for objects already in the list, which is why RefreshCellVOs removes first.
bool CTarvas3View::AddCellVOs(u32 mask, const CCity* city) {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return false;
  bool added = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  VisibleCellRange(x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
      if (!p.IsValid()) continue;
      const CMapCell& cell = g_World.Map().Cell(p);
      // The mask only narrows what the cell deserves: flags 37 with mask 30 leave 4. The zero test
      // below is essential, because CreateMapVOs would take 0 as a request for every layer.
      const u32 bits = CellObjectFlags(cell) & mask;
      if (bits == 0 || (city != nullptr && TerritoryCity(cell) != city)) continue;
      added |= CreateMapVOs(list, 7, &cell, bits);
    }
  return added;
}

// Searches the whole list rather than the visible cells. Without a city, every object with a bit
// of the mask goes, whatever its tag; withUnowned matters only when a city is given.
bool CTarvas3View::RemoveCellVOs(u32 mask, const CCity* city, bool withUnowned) {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return false;
  CObList found;
  list->CollectByFlags(&found, mask, VOFLAGS_ANY);
  CObList doomed;
  for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(found.GetNext(pos));
    if (city != nullptr) {
      INT_PTR sub = 0;
      if (object->GetTag(&sub) != 7) continue;
      const CCity* territory = TerritoryCity(*reinterpret_cast<const CMapCell*>(sub));
      // A cell that has dropped out of the city's territory no longer leads back to it, so
      // withUnowned also takes objects on cells without a territory city.
      if (territory != city && !(withUnowned && territory == nullptr)) continue;
    }
    doomed.AddTail(object);
  }
  if (doomed.IsEmpty()) return false;
  list->RemoveEach(doomed);
  return true;
}

void CTarvas3View::RefreshCellVOs(u32 mask, const CCity* city) {
  BeginUpdate();
  RemoveCellVOs(mask, city, true);
  AddCellVOs(mask, city);
  EndUpdate();
}

bool CTarvas3View::RemoveTagged(u32 tag, const void* record) {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return false;
  CObList found;
  list->CollectByTag(&found, static_cast<int>(tag), reinterpret_cast<INT_PTR>(record));
  if (found.IsEmpty()) return false;
  list->RemoveEach(found);
  return true;
}

// Removes only those objects of the record that carry at least one bit of the mask, leaving its
// other layers in place.
bool CTarvas3View::RemoveTaggedFlags(u32 tag, const void* record, u32 mask) {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return false;
  CObList found;
  if (tag == 23) {
    const CMapPointList& points =
        record != nullptr ? *static_cast<const CMapPointList*>(record) : g_World.Map().Highlights();
    // The points are read now, so the highlight list must still hold the cells whose objects are
    // to go; points taken out of it earlier are not found.
    for (const CMapPoint& point : points)
      if (point.IsValid()) list->CollectByTag(&found, 7, reinterpret_cast<INT_PTR>(&g_World.Map().Cell(point)));
  } else {
    list->CollectByTag(&found, static_cast<int>(tag), reinterpret_cast<INT_PTR>(record));
  }
  CObList doomed;
  for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(found.GetNext(pos));
    if (object->GetFlags() & mask) doomed.AddTail(object);
  }
  if (doomed.IsEmpty()) return false;
  list->RemoveEach(doomed);
  return true;
}

LRESULT CTarvas3View::OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c) {
  CTarvas3Doc* doc = GetDocument();
  const int mode = doc != nullptr ? doc->DisplayMode() : CTarvas3Doc::kDisplayNone;
  const u32 tag = static_cast<u32>(a);
  const void* record = reinterpret_cast<const void*>(b);
  const u32 flags = static_cast<u32>(c);
  if (nHint == 0) return RebuildVOs();
  // 21 to 24: the battle's pictures and pacing (battle/screen/WarMapView.cpp).
  if (nHint >= 21 && nHint <= 24) return OnWarUpdateHint(nHint, a, b, c);
  // Hints 1 to 5 work in any display mode; the later ones handled below apply only to the
  // strategic map.
  if (nHint >= 6 && mode != CTarvas3Doc::kDisplayStrategic) return FALSE;
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return FALSE;
  // Every case must leave by break, not return, so that EndUpdate is reached.
  BeginUpdate();
  LRESULT result = FALSE;
  switch (nHint) {
    case 1: result = AddVOs(a, b, c); break;
    case 2: result = RemoveTagged(tag, record); break;
    case 3:
      // Replaces only what is already there: if nothing was removed, nothing is added. Once
      // something was removed the result is TRUE whatever AddVOs returns.
      if (RemoveTagged(tag, record)) result = AddVOs(a, b, c) || TRUE;
      break;
    case 4: {
      CObList found;
      list->CollectByFlags(&found, flags, VOFLAGS_ANY);
      result = !found.IsEmpty();
      list->RemoveEach(found);
      break;
    }
    case 5: result = RemoveTaggedFlags(tag, record, flags); break;
    case 6:
      if (tag >= 14 && tag <= 21) {
        const bool removed = RemoveTagged(tag, record);
        // Unlike hint 3, this adds even when nothing was removed, so a unit that has just come
        // into view gets its objects, and one no longer shown simply loses them.
        const bool added = AddVOs(a, b, c) != FALSE;
        if (removed || added)
          if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->SetMinimumDelay(50);
        result = removed || added;
      }
      break;
    case 7: result = AddCellVOs(128, nullptr); break;
    case 8: result = RemoveCellVOs(128, nullptr, false); break;
    case 9: {
      const auto* point = static_cast<const CMapPoint*>(record);
      if (point != nullptr) {
        CPixelRect tile = point->ToPixelRect();
        CPixelRect r{m_rcView.left, m_rcView.top, m_rcView.right, m_rcView.bottom};
        // Shifts the view by the distance between the two centres, keeping its size: a tile from
        // 640 to 704 and a view from 0 to 800 give dx 272, so the view becomes 272 to 1072 before
        // clamping.
        const s32 dx = (tile.left + tile.right) / 2 - (r.left + r.right) / 2;
        const s32 dy = (tile.top + tile.bottom) / 2 - (r.top + r.bottom) / 2;
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
        ClampRectToMap(r);
        SetViewOrigin(POINT{r.left, r.top});
        SetScrollPos(SB_HORZ, m_rcView.left);
        SetScrollPos(SB_VERT, m_rcView.top);
        // Has to follow the scroll, since CreateMapVOs tests the picture against m_rcView and
        // could reject a marker outside the old view.
        result = CreateMapVOs(list, 22, point, flags);
        // the marker goes in through the list so that the sink draws it
      }
      break;
    }
    case 10: {
      // Clears the earlier markers so that only the new one stays; c holds its picture and a is
      // ignored.
      RemoveTagged(22, nullptr);
      result = AddVOs(22, b, c);
      break;
    }
    case 11: RefreshCellVOs(1, nullptr); result = TRUE; break;
    case 12: result = AddCellVOs(6, nullptr); break;
    case 13: result = RemoveCellVOs(6, nullptr, false); break;
    case 14: result = AddCellVOs(24, nullptr); break;
    case 15: result = RemoveCellVOs(24, nullptr, false); break;
    case 16: result = AddCellVOs(30, nullptr); break;
    case 17: result = RemoveCellVOs(30, nullptr, false); break;
    // Refreshes both territory pairs for one city, or for all cities when the record is null.
    case 18: RefreshCellVOs(30, static_cast<const CCity*>(record)); result = TRUE; break;
    case 19: {
      CObList found;
      list->CollectByFlags(&found, 0x4000, VOFLAGS_ANY);
      // Tags and records are copied out before anything changes, because RemoveTagged takes the
      // collected objects out of the list during the loop below. The flags of 0 passed to AddVOs
      // have the layers worked out afresh.
      std::vector<std::pair<int, INT_PTR>> units;
      for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
        INT_PTR sub = 0;
        const int t = static_cast<CVisualObject*>(found.GetNext(pos))->GetTag(&sub);
        units.emplace_back(t, sub);
      }
      for (const auto& [t, sub] : units)
        if (RemoveTagged(static_cast<u32>(t), reinterpret_cast<const void*>(sub))) AddVOs(t, sub, 0);
      result = TRUE;
      break;
    }
    case 20: {
      CObList found;
      // The mask covers both 0x40000000 and 0x80000000, so whichever was shown before goes and at
      // most one cell is marked afterwards. A null or invalid point just clears the mark.
      list->CollectByFlags(&found, 0xC0000000, VOFLAGS_ANY);
      list->RemoveEach(found);
      const auto* point = static_cast<const CMapPoint*>(record);
      if (point != nullptr && point->IsValid())
        CreateMapVOs(list, 7, &g_World.Map().Cell(*point), flags == 0 ? 0x40000000u : 0x80000000u);
      result = TRUE;
      break;
    }
    default: break;
  }
  EndUpdate();
  return result;
}

void CTarvas3View::AnimateMapVOs() {
  CVisualObjectList* list = GetVOList();
  CTarvas3Doc* doc = GetDocument();
  if (list == nullptr || doc == nullptr) return;
  const bool movie = g_World.Option(kOptionMovieMode) != 0;
  const CTarvas3Frame* frame = CTarvas3Frame::Main();
  // Ordinary objects change frame on every second tick only, and not at all without a main frame.
  const bool evenTick = frame != nullptr && frame->GetTickCounter() % 2 == 0;
  CMapEffect& effect = g_World.MapEffect();
  const u8* block = doc->SpriteBlock();
  BeginUpdate();
  // Objects to drop are gathered here and removed after the loop, so the list is not changed while
  // it is being walked.
  CObList doomed;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(list->GetNext(pos));
    INT_PTR sub = 0;
    const int tag = object->GetTag(&sub);
    if (tag == 24) {
      // The effect advances on odd ticks too, and runs without movie mode when forced. A false
      // result from UpdateVO marks its object for removal.
      if ((movie || effect.IsForced()) && !effect.UpdateVO(object)) doomed.AddTail(object);
      continue;
    }
    if (!movie || !evenTick) continue;
    auto* animated = dynamic_cast<CMainVO*>(object);
    if (animated == nullptr) continue;
    // Equality is enough because CreateMapVOs gives each cell object a single bit. Walls never
    // animate, and other facilities skip ticks at random so that they do not all change together.
    if (object->GetFlags() == 64) {
      const auto* cell = reinterpret_cast<const CMapCell*>(sub);
      if (cell != nullptr && cell->FacilityKindValue() == kFacilityWall) continue;
      if (Chance(75)) continue;
    }
    // An object whose frame cannot be toggled is removed from the list, not left on its old frame.
    if (!animated->ToggleFrame(block)) doomed.AddTail(object);
  }
  list->RemoveEach(doomed);
  EndUpdate();
}
