/*
 * Holds the helpers that place units, give a general a move unit, end orders aimed at a unit and
 * trim a nation's armies. CreateMoveUnitFor relies on FindPlacementCell for its cell and on
 * IsBattleDisplayShown to decide whether the panes are updated. The two clean-up helpers scan the
 * world's unit tables and skip records not in use.
 */
#include "units/UnitServices.h"

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"
#include "world/map/CellRules.h"
#include "world/World.h"

bool IsBattleDisplayShown() {
  // With no document the answer is false, so callers go on updating the strategic map's panes.
  const CTarvas3Doc* doc = g_World.DocumentField();
  return doc && doc->DisplayMode() == CTarvas3Doc::kDisplayBattle;
}

CMapPoint& FindPlacementCell(CMapPoint& out, const CMapPoint& centre, const CUnit* unit, int radius) {
  const u8 kind = UnitKindOf(unit);
  const CCity* city = unit ? unit->HomeCity() : nullptr;
  const CWorldMap& map = g_World.Map();
  out = centre;
  if (map.CanPlaceUnitAt(centre, kind, city)) return out;
  CMapPointList ring;
  for (int r = 1; r <= radius; ++r) {
    CollectMapRing(ring, centre, r);
    for (const CMapPoint& p : ring) {
      if (!map.CanPlaceUnitAt(p, kind, city)) continue;
      // The cell is copied out before the list it belongs to is emptied.
      out = p;
      DeleteListItems(ring);
      return out;
    }
    DeleteListItems(ring);
  }
  return out;
}

// Returns null, with nothing changed, when there is no person or no free move unit slot. The
// general's index is stored before SetPosition, which passes the found cell on to the unit's
// leader.
CMoveUnit* CreateMoveUnitFor(CGeneral* person) {
  if (!person) return nullptr;
  CMoveUnit* unit = static_cast<CMoveUnit*>(g_World.FreeUnitSlot(kUnitKindMove));
  if (!unit) return nullptr;
  unit->CultureField().Assign(person->OriginCulture());
  unit->GeneralField() = person->Index();
  u16 id = kUnitIdNone;
  person->SetUnit(unit->GlobalId(id));
  CMapPoint cell;
  unit->SetPosition(FindPlacementCell(cell, person->Position(), unit, 100));
  // A general who has already acted gets a unit that has acted too, so the new unit brings no
  // extra turn.
  if (person->HasActed()) unit->SetActedBit();
  person->SetSentToRecruit(false);
  if (!IsBattleDisplayShown()) CTarvas3App::UpdatePanes(1, kUnitKindMove, unit, 0);
  return unit;
}

void ClearOrdersAimedAt(const CUnit* unit) {
  if (!unit) return;
  const u8 kind = UnitKindOf(unit);
  u16 id = kUnitIdNone;
  unit->GlobalId(id);
  // Units inside their cities too: one that kept such an order would follow whatever record
  // takes the freed one's place.
  for (s32 other = 0; other < kUnitIdNone; ++other) {
    CUnit* u = g_World.UnitById(other);
    // Kind and id must both match, since a city target can carry the same number as a unit.
    if (u->IsUsed() && u->TargetKind() == kind && u->TargetId() == id) u->ClearOrder(true);
  }
}

void CapNationArmiesToLeaders(const CNation* nation) {
  if (!nation) return;
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    if (army->IsUsed() && army->Nation() == nation) army->CutToCommandLimit();
  }
}
