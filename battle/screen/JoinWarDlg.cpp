/*
 * Asks a player which units around a target cell join the fight. The constructor sorts the
 * candidates into four direction slots, OnInitDialog fills the panels and decides which slots can
 * be ticked, and OnToggle flips a slot's chosen flag. OnOK reads those flags, not the check boxes,
 * appends the chosen units of the asking side to the caller's list and ends the dialog with their
 * count. RunJoinWarDialog wraps the whole exchange and returns that count.
 */
#include "battle/screen/JoinWarDlg.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "battle/war/WarPreparation.h"
#include "platform/controls/Button.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/TroopBranch.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr const char* kNumerals[5] = {"①", "②", "③", "④", "⑤"};
constexpr int kCentre = 4;
constexpr int kCentreRows = 1661;

// First control id of a slot's troop rows. A slot has 15 ids: five numerals, five branch names,
// five soldier counts. Slot 2 starts at 1631, so its soldier counts are 1641 to 1645.
int RowBase(int slot) { return slot == kCentre ? kCentreRows : 1601 + 15 * slot; }

}  // namespace

BEGIN_MESSAGE_MAP(CJoinWarDlg, CTarvas3Dlg)
  ON_CONTROL_RANGE(BN_CLICKED, CJoinWarDlg::kFirstCheck, CJoinWarDlg::kFirstCheck + 3, OnToggle)
  ON_BN_CLICKED(1360, OnHelp)
END_MESSAGE_MAP()

CJoinWarDlg::CJoinWarDlg(int side, CUnit* target, CUnit* attacker, const CUnitList& attackerCandidates,
                         const CUnitList& defenderCandidates, CUnitList* result, CWnd* pParent)
    : CTarvas3Dlg(kTemplate, pParent), m_side(side), m_target(target), m_attacker(attacker), m_result(result) {
  auto place = [this](CUnit* unit, int unitSide) {
    if (!unit || !m_target) return;
    const u8 d = DirectionToward(m_target->Position(), unit->Position());
    // A unit whose direction is 4 or more has no slot on the dialog and is left out; the test also
    // keeps the index inside m_slots.
    if (d >= 4) return;
    m_slots[d] = CJoinWarSlot{unit, unitSide, FALSE};
  };
  for (CUnit* unit : attackerCandidates) place(unit, 0);
  place(attacker, 0);
  for (CUnit* unit : defenderCandidates) place(unit, 1);
}

CJoinWarDlg::~CJoinWarDlg() = default;

void CJoinWarDlg::FillSlot(int slot, CUnit* unit, const char* sideWord) {
  CGeneral* leader = unit->Leader();
  char text[64];
  if (sideWord)
    std::snprintf(text, sizeof text, "%s %s", sideWord, leader ? leader->Name() : "");
  else
    std::snprintf(text, sizeof text, "%s", leader ? leader->Name() : "");
  SetDlgItemText((slot == kCentre ? 1845 : kFirstBox + slot), text);
  CNation* nation = unit->Nation();
  SetDlgItemText(kFirstNation + slot, nation ? nation->Name() : "");
  // Other kinds of unit stop here with title and nation, because the cast below holds for army
  // units alone.
  if (UnitKindOf(unit) != kUnitKindArmy) return;
  const auto* army = static_cast<const CArmyUnit*>(unit);
  const int rows = RowBase(slot);
  for (int j = 0; j < 5; ++j) {
    const CTroopSlot& troops = army->TroopSlot(static_cast<u32>(j));
    // An empty troop slot leaves its row blank instead of moving later ones up, so a row's numeral
    // still tells the troop slot.
    if (!troops.HasSoldiers()) continue;
    const CTroopBranch* branch = troops.Branch();
    SetDlgItemText(rows + j, kNumerals[j]);
    SetDlgItemText(rows + 5 + j, branch ? branch->Name() : "");
    std::snprintf(text, sizeof text, "%d", troops.Soldiers());
    SetDlgItemText(rows + 10 + j, text);
  }
}

BOOL CJoinWarDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText(m_side == 0 ? "공격측 지원부대선택" : "방어측 지원부대선택");
  const CUnit* sideUnit = m_side == 0 ? m_attacker : m_target;
  // The nation of the asking side. It is compared by pointer below, so a unit without a nation
  // matches a side without one.
  const CNation* dn = sideUnit ? sideUnit->Nation() : nullptr;
  for (int i = 0; i < 4; ++i) {
    CJoinWarSlot& slot = m_slots[i];
    CWnd* box = GetDlgItem(kFirstCheck + i);
    if (!slot.unit) {
      if (box) box->ShowWindow(SW_HIDE);
      continue;
    }
    FillSlot(i, slot.unit, slot.side == 0 ? "공격측" : "방어측");
    if (!box) continue;
    // Units of the other side are shown for information, without a check box.
    if (slot.side != m_side) {
      box->ShowWindow(SW_HIDE);
      continue;
    }
    const CNation* nation = slot.unit->Nation();
    if (nation == dn) {
      if (slot.unit == m_attacker) {
        // The attacker always takes part.
        static_cast<CButton*>(box)->SetCheck(BST_CHECKED);
        // The chosen flag stays FALSE here and a disabled box sends no click, so OnOK does not put
        // the attacker in the result list.
        box->EnableWindow(FALSE);
      } else if (!dn || !dn->IsPlayer()) {
        // A unit of the side's own nation, when no player runs that nation, is taken without
        // asking: the box is hidden and the flag set here.
        box->ShowWindow(SW_HIDE);
        slot.chosen = TRUE;
      }
    } else if (!nation || !nation->IsPlayer()) {
      box->SetWindowText("참전요청");
    }
  }
  if (m_target) FillSlot(kCentre, m_target, nullptr);
  return TRUE;
}

void CJoinWarDlg::OnToggle(UINT nID) {
  const int i = static_cast<int>(nID) - kFirstCheck;
  // The flag is flipped rather than read from the button, so flag and box have to start in the
  // same state.
  if (i >= 0 && i < 4) m_slots[i].chosen = !m_slots[i].chosen;
}

void CJoinWarDlg::OnOK() {
  int count = 0;
  for (const CJoinWarSlot& slot : m_slots) {
    if (!slot.unit || slot.side != m_side || !slot.chosen) continue;
    if (m_result) m_result->AddTail(slot.unit);
    ++count;
  }
  EndDialog(count);
}

void CJoinWarDlg::OnCancel() {}

void CJoinWarDlg::OnHelp() {
  if (auto* app = dynamic_cast<CTarvas3App*>(AfxGetApp())) app->ShowHelpContext(kHelpTopic);
}

int RunJoinWarDialog(int side, CUnit* target, CUnit* attacker, CUnitList& attackerCandidates,
                     CUnitList& defenderCandidates, CUnitList& result) {
  // Without a main frame nobody can answer: no support unit is chosen.
  if (!GameMainFrameUp()) return 0;
  CJoinWarDlg dlg(side, target, attacker, attackerCandidates, defenderCandidates, &result);
  const INT_PTR n = dlg.DoModal();
  // DoModal gives -1 when the dialog cannot be created; the caller then gets 0, the same as
  // confirming with nothing chosen.
  return n > 0 ? static_cast<int>(n) : 0;
}
