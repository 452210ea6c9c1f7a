// The action menus of the eight kinds: a column of buttons, each ending the menu with its
// action; 중지 and the close box end it with 50. They read the selected unit and change nothing.
#include "dialogs/FacilityChoiceDlg.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitController.h"
#include "units/command/UnitDialogs.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"

namespace {

// Turns a click in a unit's action menu into the DoModal result that the unit dialog reads as the
// chosen action. A constant table per kind maps button ids to action numbers, and the shared base
// class looks the clicked id up in it. The transport, envoy, spy and caravan menus first disable
// buttons for which the unit's own tests find no target, run without messages. The work menu
// departs from its table for one button, which opens a second dialog and packs that result into
// the answer.
template <class T>
T* SelectedOf() {
  CUnit* unit = CUnitDlg::Unit();
  // Null when the selected unit is of another kind, so callers test the result; the kind check is
  // what makes the static_cast valid.
  return UnitKindOf(unit) == T::kKind ? static_cast<T*>(unit) : nullptr;
}

using Row = CUnitActionDlg::Row;
// Each row pairs a button id with the action it returns. Action 0 is a real action here, so 0
// cannot stand for no choice; kUnitActionNone does.
constexpr Row kArmyRows[] = {{1173, 49}, {1159, 0}, {1277, 1}};
constexpr Row kTransportRows[] = {{1173, 49}, {1172, 2}};
// Button 1135 has no row because its action depends on a further choice, made in
// CWorkActionDlg::Answer.
constexpr Row kWorkRows[] = {{1173, 49}, {1137, 3}, {1134, 18}, {1136, 16}};
constexpr Row kEnvoyRows[] = {{1173, 49}, {1154, 34}, {1153, 35}, {1155, 36}, {1156, 37}, {1157, 39}, {1158, 38}};
constexpr Row kSpyRows[] = {{1173, 49}, {1162, 40}, {1163, 41}, {1165, 42}, {1167, 43},
                            {1169, 44}, {1160, 45}, {1171, 46}};
constexpr Row kMoveRows[] = {{1173, 49}};
constexpr Row kCaravanRows[] = {{1173, 49}, {1079, 48}};
constexpr Row kMigrationRows[] = {{1173, 49}, {1161, 47}};

template <std::size_t N>
constexpr int Count(const Row (&)[N]) {
  // N is deduced from the array, so the count follows when a row is added; a plain pointer would
  // not compile.
  return static_cast<int>(N);
}

}  // namespace

IMPLEMENT_DYNAMIC(CUnitActionDlg, CTarvas3Dlg)

CUnitActionDlg::CUnitActionDlg(UINT nIDTemplate, const Row* rows, int count, CWnd* pParent)
    : CTarvas3Dlg(nIDTemplate, pParent), m_rows(rows), m_nRows(count) {}

BOOL CUnitActionDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  EnableActions();
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // to its default control.
  return FALSE;
}

// An id without a row leaves answer untouched and returns false, on which OnCommand keeps the menu
// open.
bool CUnitActionDlg::Answer(int id, int& answer) {
  for (int i = 0; i < m_nRows; ++i)
    if (m_rows[i].id == id) {
      answer = m_rows[i].action;
      return true;
    }
  return false;
}

BOOL CUnitActionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Button clicks other than IDCANCEL stop here even without a row, so an IDOK sent by the Enter
  // key does not reach the base class and close the menu.
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDCANCEL) {
    int answer = kUnitActionNone;
    if (Answer(LOWORD(wParam), answer)) EndDialog(answer);
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// The MFC default would end with IDCANCEL, which is 2, and 2 is also the transport action of
// button 1172.
void CUnitActionDlg::OnCancel() { EndDialog(kUnitActionNone); }

#define TARVAS3_ACTION_DLG(Name, id, rows) \
  Name::Name(CWnd* pParent) : CUnitActionDlg(id, rows, Count(rows), pParent) {}
TARVAS3_ACTION_DLG(CArmyActionDlg, 259, kArmyRows)
TARVAS3_ACTION_DLG(CTransportActionDlg, 257, kTransportRows)
TARVAS3_ACTION_DLG(CWorkActionDlg, 244, kWorkRows)
TARVAS3_ACTION_DLG(CAmbassadorActionDlg, 255, kEnvoyRows)
TARVAS3_ACTION_DLG(CSpyActionDlg, 258, kSpyRows)
TARVAS3_ACTION_DLG(CMoveActionDlg, 262, kMoveRows)
TARVAS3_ACTION_DLG(CCaravanActionDlg, 260, kCaravanRows)
TARVAS3_ACTION_DLG(CMigrationActionDlg, 261, kMigrationRows)
#undef TARVAS3_ACTION_DLG

void CTransportActionDlg::EnableActions() {
  CTransportUnit* transport = SelectedOf<CTransportUnit>();
  bool able = false;
  if (transport != nullptr) {
    // One possible target is enough: once able is true, the || skips the remaining army tests and
    // the city loop stops.
    CArmyUnitList armies;
    armies.Collect(kUnitQueryInUse | kUnitQuerySentOut);
    for (CArmyUnit* army : armies) able = able || transport->CheckArmyTarget(army, false);
    for (u32 i = 0; i < kCityCount && !able; ++i) {
      CCity* city = g_World.City(i);
      able = city->IsPlaced() && transport->CheckCityTarget(city, false);
    }
  }
  if (CWnd* b = GetDlgItem(1172)) b->EnableWindow(able ? TRUE : FALSE);
}

void CAmbassadorActionDlg::EnableActions() {
  CAmbassadorUnit* envoy = SelectedOf<CAmbassadorUnit>();
  struct Test {
    int id;
    int kind;
    // kind is just the index into passes below, not the action: button 1153 is kind 0 here but
    // action 35 in kEnvoyRows.
    bool found;
  } tests[6] = {{1153, 0, false}, {1154, 1, false}, {1155, 2, false}, {1156, 3, false}, {1157, 4, false}, {1158, 5, false}};
  auto passes = [envoy](int kind, const CGeneral* king) {
    switch (kind) {
      case 0: return envoy->CanProposeMarriage(king);
      case 1: return envoy->CanProposeAlliance(king);
      case 2: return envoy->CanBreakRelations(king);
      case 3: return envoy->CanThreaten(king);
      case 4: return envoy->CanGiveGift(king);
      default: return envoy->CanProposeJointWar(king);
    }
  };
  if (envoy != nullptr) {
    int count = 0;
    for (u32 n = 0; n < kNationCount && count < 6; ++n) {
      CNation* nation = g_World.Nation(n);
      if (!nation->Exists() || nation == envoy->Nation()) continue;
      CGeneral* king = nation->King();
      if (king == nullptr) continue;
      // Different buttons may owe their state to different kings. A found test is not run again,
      // and the nation loop ends early once all six are found.
      for (Test& t : tests)
        if (!t.found && passes(t.kind, king)) {
          t.found = true;
          ++count;
        }
    }
  }
  for (const Test& t : tests)
    if (CWnd* b = GetDlgItem(t.id)) b->EnableWindow(t.found ? TRUE : FALSE);
}

void CSpyActionDlg::EnableActions() {
  CSpyUnit* spy = SelectedOf<CSpyUnit>();
  bool dispute = false, disrupt = false;
  if (spy != nullptr) {
    for (u32 n = 0; n < kNationCount && !dispute; ++n) {
      CNation* nation = g_World.Nation(n);
      if (!nation->Exists() || nation == spy->Nation()) continue;
      CGeneral* king = nation->King();
      dispute = king != nullptr && spy->CheckKingTarget(king, false);
    }
    CArmyUnitList armies;
    armies.Collect(kUnitQueryInUse);
    for (CArmyUnit* army : armies) disrupt = disrupt || spy->CheckArmyTarget(army, false);
  }
  // Buttons 1167 and 1171 alone are decided here; the other spy buttons keep the state they had.
  if (CWnd* b = GetDlgItem(1167)) b->EnableWindow(dispute ? TRUE : FALSE);
  if (CWnd* b = GetDlgItem(1171)) b->EnableWindow(disrupt ? TRUE : FALSE);
}

void CCaravanActionDlg::EnableActions() {
  CCaravanUnit* caravan = SelectedOf<CCaravanUnit>();
  CCity* home = caravan != nullptr ? caravan->HomeCity() : nullptr;
  if (CWnd* b = GetDlgItem(1079)) b->EnableWindow(home != nullptr && home->HasRoadToFriend() ? TRUE : FALSE);
}

bool CWorkActionDlg::Answer(int id, int& answer) {
  if (id != 1135) return CUnitActionDlg::Answer(id, answer);
  CUnit* unit = CUnitDlg::Unit();
  CFacilityChoiceDlg choice(unit != nullptr ? unit->Leader() : nullptr, 1, this);
  const int n = static_cast<int>(choice.DoModal());
  // False keeps the menu open after a cancelled choice, so the player can pick another action.
  if (n == CFacilityChoiceDlg::kCancelled || n < 1 || n > 12) return false;
  // Choices 1 to 12 become facility actions 4 to 15, and the check box travels in bit 0x800, above
  // the action numbers. Choice 5 with the box checked gives 8 | 0x800 = 0x808, which
  // CUserWorkDlg::ChooseAction splits again.
  answer = (n + 3) | (choice.IsChecked() ? 0x800 : 0);
  return true;
}
