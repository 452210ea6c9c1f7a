// The facility choice: the facilities a work unit may build where it stands, 12 down to 1, the
// text of the selected one, the origin-style check box.
#include "dialogs/FacilityChoiceDlg.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ListBox.h"
#include "res/Resource.h"
#include "units/command/UnitController.h"
#include "units/work/WorkUnit.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/map/MapCell.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Turns a facility kind into the action number CanWorkAt expects: kind 1 is action 4, kind 12 is
// action 15.
constexpr u32 kFirstFacilityAction = 3;  // action = kind + 3

// The cast is made only after the kind has been checked. No selection, an unused unit or a unit of
// another kind gives null, for which OfferedKinds returns an empty list.
CWorkUnit* SelectedWorkUnit() {
  CUnit* unit = g_World.UnitController().SelectedUnit();
  return unit != nullptr && unit->IsUsed() && UnitKindOf(unit) == kUnitKindWork ? static_cast<CWorkUnit*>(unit) : nullptr;
}

}  // namespace

// While m_choose is null the real dialog runs. A function set here answers in its place, until
// ResetFacilityChoiceServices clears it.
CFacilityChoiceServices g_FacilityChoiceServices = {nullptr};

void ResetFacilityChoiceServices() { g_FacilityChoiceServices = {nullptr}; }

IMPLEMENT_DYNAMIC(CFacilityChoiceDlg, CTarvas3Dlg)

CFacilityChoiceDlg::CFacilityChoiceDlg(CGeneral* leader, int mode, CWnd* parent)
    : CTarvas3Dlg(IDD_FACILITY_CHOICE, parent), m_pLeader(leader), m_nMode(mode) {}

// Returns the chosen kind, 1 to 12, or kCancelled. An answer from m_choose is passed on without a
// range check.
INT_PTR CFacilityChoiceDlg::DoModal() {
  if (g_FacilityChoiceServices.m_choose != nullptr) return g_FacilityChoiceServices.m_choose(m_pLeader, m_nMode, m_bChecked);
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->m_hWnd == nullptr) {
    // There is no main window to show the dialog over, so this counts as a cancel with the box
    // unchecked.
    m_bChecked = false;
    return kCancelled;
  }
  const INT_PTR result = CTarvas3Dlg::DoModal();
  // Anything outside 1 to 12 becomes kCancelled, including the -1 of a dialog that could not be
  // created.
  return result >= 1 && result <= 12 ? result : kCancelled;
}

// Tests the kinds at the unit's present position, from 12 down to 1. The third argument to
// CanWorkAt is true only for mode 0.
std::vector<int> CFacilityChoiceDlg::OfferedKinds(const CWorkUnit* unit, int mode) {
  std::vector<int> kinds;
  if (unit == nullptr) return kinds;
  for (int kind = 12; kind >= 1; --kind)
    if (unit->CanWorkAt(unit->Position(), static_cast<u32>(kind) + kFirstFacilityAction, mode == 0)) kinds.push_back(kind);
  return kinds;
}

// Kind 1 gives 46 or 49 and kind 2 gives 52 or 58, by their flags. Kinds 3 to 11 have 14 numbers
// each, two per culture: kind 4 with culture 2 is 64 + 14 + 4 = 82. A culture above 6 would run
// into the next kind's numbers. Other kinds give -1.
int CFacilityChoiceDlg::PreviewPicture(int kind, int culture, bool secondSet, bool thirdSet) {
  if (kind == 1) return 46 + 3 * (secondSet ? 1 : 0);
  if (kind == 2) return 52 + 6 * (thirdSet ? 1 : 0);
  if (kind >= 3 && kind <= 11) return 64 + 14 * (kind - 3) + 2 * culture;
  if (kind == 12) return 190;
  return -1;
}

BOOL CFacilityChoiceDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText("시설선택");
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kListId))) {
    for (int kind : OfferedKinds(SelectedWorkUnit(), m_nMode)) {
      const int row = list->AddString(FacilityKindName(static_cast<u32>(kind)));
      // The kind is stored with the row, so later code does not depend on the row's place in the
      // list.
      if (row >= 0) list->SetItemData(row, static_cast<DWORD_PTR>(kind));
    }
    // Nothing is selected at first, so OnOK insists on a deliberate choice.
    list->SetCurSel(-1);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%s의\n출신지 양식으로 건설", m_pLeader != nullptr ? m_pLeader->Name() : "");
  SetDlgItemText(kCheckId, text);
  return TRUE;
}

void CFacilityChoiceDlg::ShowSelection() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kListId));
  const int row = list != nullptr ? list->GetCurSel() : -1;
  if (row < 0) {
    SetDlgItemText(1601, "");
    return;
  }
  // The text follows from the stored kind: kind 1 shows message 1164, kind 12 message 1175.
  const int kind = static_cast<int>(list->GetItemData(row));
  const char* text = MessageText(1163u + static_cast<u32>(kind));
  SetDlgItemText(1601, text != nullptr ? text : "");
}

void CFacilityChoiceDlg::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kListId));
  const int row = list != nullptr ? list->GetCurSel() : -1;
  if (row < 0) {
    GameMessage("시설을\n선택해 주십시오.");
    return;
  }
  // The box is read while the dialog still exists; callers find it in m_bChecked after DoModal.
  // The kind itself becomes the dialog's result.
  m_bChecked = IsDlgButtonChecked(kCheckId) != 0;
  EndDialog(static_cast<int>(list->GetItemData(row)));
}

// The state of the box is kept on a cancel too.
void CFacilityChoiceDlg::OnCancel() {
  m_bChecked = IsDlgButtonChecked(kCheckId) != 0;
  EndDialog(kCancelled);
}

// A double click confirms the row as OnOK does. Every other notification of the list ends here and
// does not reach the base class.
BOOL CFacilityChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kListId) {
    if (HIWORD(wParam) == LBN_SELCHANGE) ShowSelection();
    if (HIWORD(wParam) == LBN_DBLCLK) OnOK();
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}
