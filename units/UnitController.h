// The map-view unit controller: the selected unit and the state of the command in progress
// (placement, target picking, the hover mark).
#pragma once
#include <variant>

#include "units/AmbassadorUnit.h"
#include "units/ArmyUnit.h"
#include "units/CaravanUnit.h"
#include "units/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/SpyUnit.h"
#include "units/TransportUnit.h"
#include "units/WorkUnit.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWorldMap;
class CCity;
class CGeneral;
class CTarvas3View;

// A copy of a unit record of any kind; empty when nothing is saved.
using CSavedUnit = std::variant<std::monostate, CArmyUnit, CTransportUnit, CWorkUnit, CAmbassadorUnit, CSpyUnit,
                                CMoveUnit, CCaravanUnit, CMigrationUnit>;

// The home city before a unit was formed from it.
struct CSavedCityState {
  static constexpr u16 kNothingSaved = 0xFFFF;
  static constexpr u32 kProductCount = 31;

  u16 gold = kNothingSaved;  // 0xFFFF = nothing saved
  u16 food = 0;
  u8 productStocks[kProductCount] = {};
  u16 soldiers = 0;

  bool IsEmpty() const { return gold == kNothingSaved; }
};

class CUnitController {
 public:
  explicit CUnitController(CWorldMap* map);

  CWorldMap* Map() const { return m_map; }
  CUnit* SelectedUnit() const { return m_unit; }

 private:
  CWorldMap* m_map;
  CCity* m_homeCity = nullptr;      // the selected unit's home city when the command began
  CGeneral* m_leader = nullptr;     // the selected unit's leader
  CUnit* m_unit = nullptr;          // the selected unit
  CUnit* m_replacedUnit = nullptr;  // while placing: the general's former unit, or the unit itself
  CSavedUnit m_savedUnit;           // the unit's own fields when the command began
  CSavedCityState m_savedCityState;
  u32 m_mode = 0;             // 1 while a formed or departing unit is being placed
  CMapPoint m_savedPosition;  // the unit's cell when the command began
  CTarvas3View* m_hoverPane = nullptr;
  CMapPoint m_hoverCell;  // (-1, -1) = no hover mark
  u32 m_hoverFlags = 0;   // 1 when the hovered cell is a valid target
};
