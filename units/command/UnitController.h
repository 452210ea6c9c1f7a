// The map-view unit controller: the selected unit and the state of the command in progress
// (its reachable cells shown, the placement of a unit leaving its city, target picking with
// the hover mark), and the undoing of all of it when the command is cancelled.
#pragma once
#include <variant>

#include "units/diplomacy/AmbassadorUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWorldMap;
class CCity;
class CGeneral;
class CTarvas3View;
class CUnitList;
class CUnitWindow;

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

// The questions, the unit chooser and the frame's unit window as the controller reaches them.
// The defaults are the message boxes' and the frame's own; tests replace entries, and
// ResetUnitControllerServices puts the defaults back.
struct CUnitControllerServices {
  bool (*m_askYesNo)(const char* text);
  bool (*m_askOkCancel)(const char* text);
  CUnit* (*m_chooseUnitFromList)(CUnitList& list, bool withCancel);
  void (*m_openUnitWindow)();
  void (*m_closeUnitWindow)();
  CUnitWindow* (*m_unitWindow)();
};
extern CUnitControllerServices g_UnitControllerServices;
void ResetUnitControllerServices();

class CUnitController {
 public:
  // Flags of the map update hints for the controller's marks.
  static constexpr u32 kMarkHighlight = 0x10000000;  // the reachable cells
  static constexpr u32 kMarkRoutePlan = 0x20000000;  // a planned road or wall course
  static constexpr u32 kMarkHover = 0xC0000000;      // the hover mark

  explicit CUnitController(CWorldMap* map);

  CWorldMap* Map() const { return m_map; }
  CUnit* SelectedUnit() const { return m_unit; }
  u32 Mode() const { return m_mode; }
  const CMapPoint& SavedPosition() const { return m_savedPosition; }
  const CSavedCityState& SavedCityState() const { return m_savedCityState; }
  CTarvas3View* HoverPane() const { return m_hoverPane; }
  const CMapPoint& HoverCell() const { return m_hoverCell; }
  u32 HoverFlags() const { return m_hoverFlags; }

  // A unit is selected, its nation is the acting human player's, and it is the command phase
  // (3) or a battle or its aftermath (5 to 8).
  bool CanCommand() const;
  // Makes the unit the selected one (mode 1 while it is placed out of its city).
  void BeginCommand(CUnit* unit, u32 mode);
  // Starts placing a unit formed in its city or leaving it: replaced is the general's former
  // unit the new one replaces, or the unit itself when it leaves its city; leaderWasLord
  // tells whether the leader was his city's lord. False when no cell can be reached and the
  // player declines to take the unit into the city instead (the caller then cancels).
  bool BeginPlacement(CUnit* unit, CUnit* replaced, bool leaderWasLord);
  // Shows the cells the unit (or the selected one, for null) can reach this season; false
  // when there are none.
  bool ShowMoveRange(CUnit* unit);
  void HideMoveRange();
  // A unit was clicked on the map or chosen in the unit list; withoutRange opens its window
  // without showing its reachable cells.
  void Select(CUnit* unit, bool withoutRange);
  // The selected unit walks to the highlighted cell (asked first when it is a city).
  void MoveUnitTo(const CMapPoint& cell);

  // ---- the map view's mouse ----
  // True when the controller took the click; without a command in progress the answer is
  // whether the selected unit may be commanded (else the view selects what was clicked).
  bool OnLeftClick(CCity* city, CUnitList& units, const CMapPoint& cell);
  bool OnRightClick();
  // The hover while a target is picked: the mark on the pane's cell, valid or not.
  bool OnMouseMove(CTarvas3View* pane, CCity* city, CUnitList& units, const CMapPoint& cell);
  // The pane loses the hover mark when it holds it.
  void ClearHoverMark(CTarvas3View* pane);
  void SetHoverMark(CTarvas3View* pane, const CMapPoint& cell, bool valid);

  // Ends the command in progress; false when the player declined (nothing changed). With
  // quiet nothing is asked.
  bool Cancel(bool quiet);
  // A command given to the selected unit has been carried out; with orderDone its order ends.
  void FinishCommand(bool orderDone);
  // The selected unit enters the city (unless it is inside its own) and its command ends.
  void EnterCity(CCity* city);
  void ClearMarks();
  void ClearRoutePlan();
  void EndTargetPicking();

  // The unit's record as it was when the command began (with armiesOnly only an army's).
  // RestoreUnit changes nothing unless the saved record is this very record.
  void SaveUnit(const CUnit* unit, bool armiesOnly);
  void RestoreUnit(CUnit* unit, bool armiesOnly);
  // The city's gold, food, soldiers and stocks before a unit was formed from it; restoring
  // writes them back (within their limits) once.
  void SaveCityState(const CCity* city);
  void RestoreCityState(CCity* city);
  // A newly formed unit is disbanded and the general gets his former unit back; a unit that
  // was leaving its city is put back inside as it was.
  void UndoPlacement();
  // The selection ends: with refreshWindows the information windows are refreshed, the unit
  // window closes, the panes get the hint for the unit (when it is out on the map, or always
  // with alwaysHint), with showWindows the information windows show again.
  void EndSelection(bool refreshWindows, bool showWindows, u32 hint, bool alwaysHint);
  // Marks the selected unit acted; true when it had not acted yet.
  bool MarkUnitActed();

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
  bool m_leaderWasLord = false;  // the placed unit's leader was his city's lord
};
