/*
 * Runs the modal dialogs in which a player sets what a new unit takes from its city. Slider, spin
 * button and edit field of one amount share an index, and their messages all end in the virtual
 * SetAmount. That hands the value to a model, and the controls are then rewritten from what the
 * model kept. Each OnInitDialog fills the controls first and sets m_bInitialised last, so that the
 * edit fields' own change messages are ignored until then. OnOK writes the model's result into the
 * caller's record and ends with 0, and the launchers at the end turn any other result into -1.
 */
#include "units/command/FormingDlgs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButtonCtrl.h"
#include "platform/controls/Edit.h"
#include "platform/controls/lists/ComboBox.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "units/command/FormingDialogs.h"
#include "units/command/TroopBranchDlg.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/city/City.h"
#include "world/city/Product.h"
#include "world/city/TroopBranch.h"
#include "world/person/General.h"
#include "world/World.h"

namespace {

// Bases of the control ids: amount i has its slider at 1771 + i, its spin button at 1721 + i and
// its edit field at 1791 + i. The message map covers i = 0..5, and the handlers cut that to the
// dialog's own AmountCount().
constexpr int kSlider = 1771;
constexpr int kSpin = 1721;
constexpr int kEdit = 1791;
constexpr int kProductCombo = 1811;

// An index past the last branch gives an empty text, so a slot without a branch shows a blank
// name.
const char* BranchName(u32 b) { return b < kTroopBranchCount ? g_World.TroopBranch(b)->Name() : ""; }

// The general's name, qualities, aptitudes and the slider's end labels (1601..1610).
void ShowGeneral(CWnd* dlg, const CGeneral* general) {
  // Without a general the labels keep the text of the dialog template.
  if (!general) return;
  char text[16];
  dlg->SetDlgItemText(1601, general->Name());
  dlg->SetDlgItemInt(1602, general->Politics());
  dlg->SetDlgItemInt(1603, general->Battle());
  dlg->SetDlgItemInt(1604, general->Wits());
  for (u32 t = 0; t < 4; ++t) dlg->SetDlgItemText(1605 + int(t), CGeneral::TroopAptitudeLetter(general->TroopAptitude(t)));
  dlg->SetDlgItemText(1609, "0");
  std::snprintf(text, sizeof text, "%u", unsigned(general->MaxSoldiers()));
  dlg->SetDlgItemText(1610, text);
}

// Yes/no on a question; true without one.
bool Agreed(const std::string& question) { return question.empty() || GameAskYesNo("%s", question.c_str()); }

}  // namespace

// ---- the base ----

IMPLEMENT_DYNAMIC(CFormingDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CFormingDlg, CTarvas3Dlg)
  ON_MESSAGE(WM_HSCROLL, OnSliderMoved)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, kSpin, kSpin + 5, OnSpin)
  ON_CONTROL_RANGE(EN_CHANGE, kEdit, kEdit + 5, OnEditChange)
  ON_WM_CLOSE()
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CFormingDlg::CFormingDlg(UINT nIDTemplate, CGeneral* general, CCity* city, CWnd* pParent)
    : CTarvas3Dlg(nIDTemplate, pParent), m_pGeneral(general), m_pCity(city) {}

// Cancel and the window's close both end with -1, so 0 stays the sign of a confirmed dialog.
void CFormingDlg::OnCancel() { EndDialog(-1); }

void CFormingDlg::OnClose() { EndDialog(-1); }

void CFormingDlg::OnHelp() {
  // A help context of 0 opens nothing.
  if (const DWORD context = HelpContext()) CTarvas3App::ShowHelpContext(context);
}

void CFormingDlg::SetNumber(int id, s64 value) {
  char text[24];
  // Formats 64 bits with a sign, so a negative balance shows as such. The longest value takes 20
  // characters and the terminator, which fits the buffer.
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  SetDlgItemText(id, text);
}

void CFormingDlg::ShowAmount(int index, s64 lo, s64 hi, s64 value) {
  // The range goes in before the position, because a slider cuts a new position to the range it
  // has at that moment. Only the second range message asks for a redraw.
  SendDlgItemMessage(kSlider + index, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(lo));
  SendDlgItemMessage(kSlider + index, TBM_SETRANGEMAX, TRUE, static_cast<LPARAM>(hi));
  SendDlgItemMessage(kSlider + index, TBM_SETPOS, TRUE, static_cast<LPARAM>(value));
  MoveAmount(index, value);
}

void CFormingDlg::MoveAmount(int index, s64 value) {
  // Leaves the slider alone when it already stands there, as it does while the player drags it.
  if (SendDlgItemMessage(kSlider + index, TBM_GETPOS) != value)
    SendDlgItemMessage(kSlider + index, TBM_SETPOS, TRUE, static_cast<LPARAM>(value));
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  // The comparison ends a loop: setting the text raises EN_CHANGE, which leads through
  // OnEditChange and SetAmount back here. If a typed 5000 is cut to 1000, the field is rewritten
  // once, the second pass finds "1000" already there and stops. It also keeps the caret in place
  // while valid digits are typed.
  if (CWnd* edit = GetDlgItem(kEdit + index))
    if (edit->GetWindowText() != text) edit->SetWindowText(text);
}

// A slider's notification: the control is a slider, not a scroll bar.
LRESULT CFormingDlg::OnSliderMoved(WPARAM, LPARAM lParam) {
  HWND hWnd = reinterpret_cast<HWND>(lParam);
  // The handle is null when the message comes from a window's own scroll bar and not from a
  // control.
  if (!hWnd) return 0;
  const int index = ::GetDlgCtrlID(hWnd) - kSlider;
  if (index < 0 || index >= AmountCount()) return 0;
  // Reads the position from the control, since the message's WPARAM carries one only for thumb
  // codes and only in 16 bits.
  SetAmount(index, static_cast<s64>(SendDlgItemMessage(kSlider + index, TBM_GETPOS)));
  return 0;
}

void CFormingDlg::OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
  const int index = int(id) - kSpin;
  // The delta is subtracted, so a step of -1 raises the amount: 100 - (-1) = 101. The bounds are
  // left to SetAmount.
  if (index >= 0 && index < AmountCount() && pNMHDR)
    SetAmount(index, Amount(index) - reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
  if (pResult) *pResult = 1;  // the spin's own position stays
}

void CFormingDlg::OnEditChange(UINT id) {
  const int index = int(id) - kEdit;
  // Until the dialog is filled, each text set by ShowAmount would come back here as if the player
  // had typed it and change the model halfway through.
  if (!m_bInitialised || index < 0 || index >= AmountCount()) return;
  // Read as unsigned; an empty or unreadable field gives 0, which SetAmount then treats like any
  // typed value.
  SetAmount(index, GetDlgItemInt(int(id), nullptr, FALSE));
}

void CFormingDlg::FocusCancel() {
  // Since the focus is set here by hand, the OnInitDialog methods that call this return FALSE;
  // with TRUE the system would move it to the first control.
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
}

// ---- the army ----

IMPLEMENT_DYNAMIC(CCreateArmyDlg, CFormingDlg)

BEGIN_MESSAGE_MAP(CCreateArmyDlg, CFormingDlg)
  ON_COMMAND_RANGE(1702, 1706, OnChooseBranch)
  ON_BN_CLICKED(1707, OnAllBranches)
  ON_BN_CLICKED(1701, OnMaximum)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CCreateArmyDlg::CCreateArmyDlg(CArmyUnit& copy, CGeneral* general, CCity* city, bool flag, CWnd* pParent)
    : CFormingDlg(IDD_CREATE_ARMY, general, city, pParent), m_copy(copy), m_model(copy, general, city), m_bFlag(flag) {}

BOOL CCreateArmyDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  ShowGeneral(this, m_pGeneral);
  // For slot i the branch name is at 1797 + i, directly after the six edit fields 1791..1796, and
  // the cost at 1611 + i.
  for (int i = 0; i < 5; ++i) {
    SetDlgItemText(1797 + i, BranchName(m_model.Branch(i)));
    ShowAmount(i, 0, m_model.Limit(), m_model.Soldiers(i));
    SetNumber(1611 + i, m_model.SlotCost(i));
  }
  SetNumber(1621, m_model.FoodMin());
  SetNumber(1622, m_model.FoodMax());
  // Food is amount 5, after the five troop slots 0..4.
  ShowAmount(5, m_model.FoodMin(), m_model.FoodMax(), m_model.Food());
  ShowTotals();
  FocusCancel();
  // From here on changes in the edit fields reach the model.
  m_bInitialised = true;
  return FALSE;
}

s64 CCreateArmyDlg::Amount(int index) const { return index < 5 ? m_model.Soldiers(index) : m_model.Food(); }

// The value passed in is a wish. Soldiers are read back from the model in ShowSlot and food is
// taken from SetFood's result, so a value the model cut replaces the typed one on screen. The
// totals depend on both and are renewed either way.
void CCreateArmyDlg::SetAmount(int index, s64 value) {
  if (index < 5) {
    m_model.SetSoldiers(index, value);
    ShowSlot(index);
  } else {
    MoveAmount(5, m_model.SetFood(value));
  }
  ShowTotals();
}

void CCreateArmyDlg::ShowSlot(int i) {
  MoveAmount(i, m_model.Soldiers(i));
  SetNumber(1611 + i, m_model.SlotCost(i));
}

// Everything here is derived by the model, so each handler that changes a branch, soldiers or food
// has to call this afterwards.
void CCreateArmyDlg::ShowTotals() {
  SetNumber(1616, m_model.TotalCost());
  SetNumber(1617, m_model.GoldLeft());
  SetNumber(1618, m_model.TotalSoldiers());
  SetNumber(1619, m_model.SoldiersLeft());
  SetNumber(1620, m_model.FoodLeft());
  char text[24];
  // Shows for how many turns the chosen food lasts.
  std::snprintf(text, sizeof text, "%u턴분", m_model.FoodSeasons());
  SetDlgItemText(1623, text);
}

void CCreateArmyDlg::OnChooseBranch(UINT id) {
  // Buttons 1702..1706 belong to slots 0..4.
  const int i = int(id) - 1702;
  // Closing the chooser gives no branch and the slot keeps the one it had; the redraw below then
  // shows the same values again.
  if (CTroopBranch* b = CTroopBranchDlg::ChooseBranch(m_model.Branches(i), this)) m_model.SetBranch(i, b->GetIndex());
  SetDlgItemText(1797 + i, BranchName(m_model.Branch(i)));
  ShowSlot(i);
  ShowTotals();
}

void CCreateArmyDlg::OnAllBranches() {
  // Passes -1 where the choice for a single slot passes its index 0..4.
  CTroopBranch* b = CTroopBranchDlg::ChooseBranch(m_model.Branches(-1), this);
  if (b == nullptr) return;
  m_model.SetAllBranches(b->GetIndex());
  // All five slots are read back from the model, as one choice has replaced every branch.
  for (int i = 0; i < 5; ++i) {
    SetDlgItemText(1797 + i, BranchName(m_model.Branch(i)));
    ShowSlot(i);
  }
  ShowTotals();
}

void CCreateArmyDlg::OnMaximum() {
  // The model picks the amounts; soldiers, costs and food are then all read back, food separately
  // because ShowSlot covers slots only.
  m_model.Maximum();
  for (int i = 0; i < 5; ++i) ShowSlot(i);
  MoveAmount(5, m_model.Food());
  ShowTotals();
}

void CCreateArmyDlg::OnOK() {
  const std::string refusal = m_model.Refusal();
  // A refusal text keeps the dialog open with the player's input intact and the caller's copy
  // unwritten. It is passed through "%s", so a percent sign in it is not taken for a format.
  if (!refusal.empty()) {
    GameMessage("%s", refusal.c_str());
    return;
  }
  m_model.WriteTo(m_copy);
  EndDialog(0);
}

void CCreateArmyDlg::OnClose() {
  // Replaces the base's handler: with the flag set, closing the window does nothing and the dialog
  // stays open.
  if (!m_bFlag) EndDialog(-1);
}

// ---- the corps ----

IMPLEMENT_DYNAMIC(CCreateCorpsDlg, CFormingDlg)

BEGIN_MESSAGE_MAP(CCreateCorpsDlg, CFormingDlg)
  ON_BN_CLICKED(1701, OnChooseBranch)
END_MESSAGE_MAP()

CCreateCorpsDlg::CCreateCorpsDlg(u32 slot, CTroopSlot& copy, CGeneral* general, CCity* city, CWnd* pParent)
    : CFormingDlg(IDD_CREATE_CORPS, general, city, pParent), m_slot(slot), m_copy(copy), m_model(general, city) {}

BOOL CCreateCorpsDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  static const char* const kNumerals[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};
  char caption[48];
  // The slot counts from 0, so slot 0 is titled with numeral 1 and slot 4 with 5. Anything above 9
  // shows the last numeral instead of reading past the table.
  std::snprintf(caption, sizeof caption, "제 %s부대 작성", kNumerals[std::min<u32>(m_slot, 9)]);
  SetWindowText(caption);
  ShowGeneral(this, m_pGeneral);
  SetDlgItemText(1792, BranchName(m_model.Branch()));
  // SetSoldiers(0) runs while the arguments are built: the corps starts at zero and the slider
  // gets the value the model kept.
  ShowAmount(0, 0, FormingSoldierLimit(m_pGeneral), m_model.SetSoldiers(0));
  Refresh();
  FocusCancel();
  m_bInitialised = true;
  return FALSE;
}

// There is a single amount, so the index is ignored here and in SetAmount.
s64 CCreateCorpsDlg::Amount(int) const { return m_model.Soldiers(); }

void CCreateCorpsDlg::SetAmount(int, s64 value) {
  m_model.SetSoldiers(value);
  Refresh();
}

// Cost, gold left and soldiers left follow from branch and soldiers together, so a change of
// either rewrites them all.
void CCreateCorpsDlg::Refresh() {
  MoveAmount(0, m_model.Soldiers());
  SetNumber(1611, m_model.Cost());
  SetNumber(1612, m_model.GoldLeft());
  SetNumber(1613, m_model.SoldiersLeft());
}

void CCreateCorpsDlg::OnChooseBranch() {
  if (CTroopBranch* b = CTroopBranchDlg::ChooseBranch(m_model.Branches(), this)) m_model.SetBranch(b->GetIndex());
  SetDlgItemText(1792, BranchName(m_model.Branch()));
  Refresh();
}

void CCreateCorpsDlg::OnOK() {
  // As with the army, the slot copy is written only once the model has no objection.
  const std::string refusal = m_model.Refusal();
  if (!refusal.empty()) {
    GameMessage("%s", refusal.c_str());
    return;
  }
  m_model.WriteTo(m_copy);
  EndDialog(0);
}

// ---- transport and migration ----

IMPLEMENT_DYNAMIC(CCreateTransportDlg, CFormingDlg)

CCreateTransportDlg::CCreateTransportDlg(CTransportUnit& copy, CGeneral* general, CCity* city, CWnd* pParent)
    : CCreateTransportDlg(IDD_CREATE_TRANSPORT, copy, general, city, pParent) {}

// Shared with the migration dialog. The template id also picks the share rule, because while this
// constructor runs the object is not yet a CCreateMigrationDlg and a virtual call would stay in
// this class. Without a city there is nothing to share: gold and food count as 0.
CCreateTransportDlg::CCreateTransportDlg(UINT nIDTemplate, CTransportUnit& copy, CGeneral* general, CCity* city,
                                         CWnd* pParent)
    : CFormingDlg(nIDTemplate, general, city, pParent), m_copy(copy) {
  const u32 gold = city ? city->Gold() : 0, food = city ? city->Food() : 0;
  if (nIDTemplate == IDD_CREATE_MIGRATION) {
    m_gold = MigrationShare(copy.Gold(), gold);
    m_food = MigrationShare(copy.Food(), food);
  } else {
    m_gold = LoadShare(copy.Gold(), gold);
    m_food = LoadShare(copy.Food(), food);
  }
}

BOOL CCreateTransportDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (m_pGeneral) SetDlgItemText(1601, m_pGeneral->Name());
  if (m_pCity) SetDlgItemText(1602, m_pCity->Name());
  // Amounts 0 and 1 are the unit's gold and food, 2 and 3 the city's. SetAmount relies on this
  // order.
  ShowAmount(0, m_gold.UnitMin(), m_gold.UnitMax(), m_gold.Unit());
  ShowAmount(1, m_food.UnitMin(), m_food.UnitMax(), m_food.Unit());
  ShowAmount(2, m_gold.CityMin(), m_gold.CityMax(), m_gold.City());
  ShowAmount(3, m_food.CityMin(), m_food.CityMax(), m_food.City());
  // The bounds are written once, as moving an amount shifts the split between unit and city but
  // not these labels.
  SetNumber(1603, m_gold.UnitMin());
  SetNumber(1604, m_gold.UnitMax());
  SetNumber(1607, m_food.UnitMin());
  SetNumber(1608, m_food.UnitMax());
  SetNumber(1605, m_gold.CityMin());
  SetNumber(1606, m_gold.CityMax());
  SetNumber(1609, m_food.CityMin());
  SetNumber(1610, m_food.CityMax());
  FocusCancel();
  m_bInitialised = true;
  return FALSE;
}

s64 CCreateTransportDlg::Amount(int index) const {
  switch (index) {
    case 0: return m_gold.Unit();
    case 1: return m_food.Unit();
    case 2: return m_gold.City();
    default: return m_food.City();
  }
}

void CCreateTransportDlg::SetAmount(int index, s64 value) {
  // Even indexes are gold, odd ones food; below 2 is the unit's side. Index 3 thus sets the city's
  // food.
  CShareModel& share = index % 2 == 0 ? m_gold : m_food;
  const bool changed = index < 2 ? share.SetUnit(value) : share.SetCity(value);
  // Redraws when the split moved, since the other side has to follow, and also when the model kept
  // something other than the wish, so that the control goes back to the kept value. Otherwise
  // nothing is touched: a field emptied while its amount is 0 reads as 0 and stays empty.
  if (changed || Amount(index) != value) Refresh();
}

void CCreateTransportDlg::Refresh() {
  for (int i = 0; i < 4; ++i) MoveAmount(i, Amount(i));
}

std::string CCreateTransportDlg::Question() const { return TransportQuestion(m_gold.Unit(), m_food.Unit()); }

void CCreateTransportDlg::OnOK() {
  // A "no" returns to the open dialog with nothing written. An empty question counts as agreement.
  if (!Agreed(Question())) return;
  // The cap is applied to the wide value before the cast; a bare cast to 16 bits would wrap,
  // turning 70000 into 4464.
  m_copy.GoldField() = static_cast<u16>(std::min(m_gold.Unit(), kLoadCap));
  m_copy.FoodField() = static_cast<u16>(std::min(m_food.Unit(), kLoadCap));
  EndDialog(0);
}

IMPLEMENT_DYNAMIC(CCreateMigrationDlg, CCreateTransportDlg)

CCreateMigrationDlg::CCreateMigrationDlg(CMigrationUnit& copy, CGeneral* general, CCity* city, CWnd* pParent)
    : CCreateTransportDlg(IDD_CREATE_MIGRATION, copy, general, city, pParent) {}

// Called through the inherited OnOK, which writes gold and food for the migration unit as well.
std::string CCreateMigrationDlg::Question() const { return MigrationQuestion(m_gold.Unit(), m_food.Unit()); }

// ---- envoy and spy ----

IMPLEMENT_DYNAMIC(CCreateAmbassadorDlg, CFormingDlg)

CCreateAmbassadorDlg::CCreateAmbassadorDlg(CAmbassadorUnit& copy, CGeneral* general, CCity* city, CWnd* pParent)
    : CCreateAmbassadorDlg(IDD_CREATE_ENVOY, copy, general, city, pParent) {}

// The spy dialog comes through here too, with its own template. Only gold is shared, and a missing
// city counts as having none.
CCreateAmbassadorDlg::CCreateAmbassadorDlg(UINT nIDTemplate, CAmbassadorUnit& copy, CGeneral* general, CCity* city,
                                           CWnd* pParent)
    : CFormingDlg(nIDTemplate, general, city, pParent), m_copy(copy), m_gold(LoadShare(copy.Gold(), city ? city->Gold() : 0)) {}

BOOL CCreateAmbassadorDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (m_pGeneral) SetDlgItemText(1601, m_pGeneral->Name());
  if (m_pCity) SetDlgItemText(1602, m_pCity->Name());
  // Amount 0 is the gold the unit takes, amount 1 what the city keeps.
  ShowAmount(0, m_gold.UnitMin(), m_gold.UnitMax(), m_gold.Unit());
  ShowAmount(1, m_gold.CityMin(), m_gold.CityMax(), m_gold.City());
  SetNumber(1603, m_gold.UnitMin());
  SetNumber(1604, m_gold.UnitMax());
  SetNumber(1605, m_gold.CityMin());
  SetNumber(1606, m_gold.CityMax());
  FocusCancel();
  m_bInitialised = true;
  return FALSE;
}

s64 CCreateAmbassadorDlg::Amount(int index) const { return index == 0 ? m_gold.Unit() : m_gold.City(); }

void CCreateAmbassadorDlg::SetAmount(int index, s64 value) {
  const bool changed = index == 0 ? m_gold.SetUnit(value) : m_gold.SetCity(value);
  if (changed || Amount(index) != value) Refresh();
}

void CCreateAmbassadorDlg::Refresh() {
  // Both sides are rewritten together, because they are two views of one split.
  MoveAmount(0, m_gold.Unit());
  MoveAmount(1, m_gold.City());
}

void CCreateAmbassadorDlg::OnOK() {
  // Asks before writing; on "no" the dialog stays open and the copy keeps its gold.
  if (!Agreed(EnvoyQuestion(m_gold.Unit()))) return;
  m_copy.GoldField() = static_cast<u16>(std::min(m_gold.Unit(), kLoadCap));
  EndDialog(0);
}

IMPLEMENT_DYNAMIC(CCreateSpyDlg, CCreateAmbassadorDlg)

CCreateSpyDlg::CCreateSpyDlg(CSpyUnit& copy, CGeneral* general, CCity* city, CWnd* pParent)
    : CCreateAmbassadorDlg(IDD_CREATE_SPY, copy, general, city, pParent) {}

// ---- the caravan ----

IMPLEMENT_DYNAMIC(CCreateCaravanDlg, CFormingDlg)

BEGIN_MESSAGE_MAP(CCreateCaravanDlg, CFormingDlg)
  ON_CONTROL(CBN_SELCHANGE, kProductCombo, OnProductChange)
END_MESSAGE_MAP()

CCreateCaravanDlg::CCreateCaravanDlg(CCaravanUnit& copy, CGeneral* general, CCity* city, CWnd* pParent)
    : CFormingDlg(IDD_CREATE_CARAVAN, general, city, pParent), m_copy(copy), m_model(copy, city) {}

BOOL CCreateCaravanDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetDlgItemText(1601, m_pGeneral ? m_pGeneral->Name() : "장군이 없습니다");
  if (m_pCity) SetDlgItemText(1602, m_pCity->Name());
  // The list holds just the products the model offers, so a row number is not a product number.
  // Each row therefore carries its product as item data, which OnProductChange reads back.
  for (u32 p : m_model.Products()) {
    const LRESULT at =
        SendDlgItemMessage(kProductCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_World.Product(p)->Name()));
    SendDlgItemMessage(kProductCombo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(p));
    // Selects the row of the product the model starts with. If the list lacks it, no row is
    // selected.
    if (p == m_model.Product()) SendDlgItemMessage(kProductCombo, CB_SETCURSEL, static_cast<WPARAM>(at));
  }
  Refresh();
  FocusCancel();
  m_bInitialised = true;
  return FALSE;
}

void CCreateCaravanDlg::OnProductChange() {
  const LRESULT at = SendDlgItemMessage(kProductCombo, CB_GETCURSEL);
  // CB_GETCURSEL gives a negative value when no row is selected; the model then gets 31 in place
  // of a row's product.
  m_model.SelectProduct(at >= 0 ? u32(SendDlgItemMessage(kProductCombo, CB_GETITEMDATA, static_cast<WPARAM>(at))) : 31);
  Refresh();
}

void CCreateCaravanDlg::Refresh() {
  const CShareModel& share = m_model.Share();
  // Uses ShowAmount and not MoveAmount, since another product brings another share with its own
  // bounds, and the sliders need the new range before the position.
  ShowAmount(0, share.UnitMin(), share.UnitMax(), share.Unit());
  ShowAmount(1, share.CityMin(), share.CityMax(), share.City());
  SetNumber(1603, share.UnitMin());
  SetNumber(1604, share.UnitMax());
  SetNumber(1605, share.CityMin());
  SetNumber(1606, share.CityMax());
  // The product may lie outside the product table, so it is checked before the lookup; the label
  // is then blank.
  SetDlgItemText(1607, m_model.Product() < CCity::kProductKinds ? g_World.Product(m_model.Product())->Name() : "");
}

s64 CCreateCaravanDlg::Amount(int index) const {
  return index == 0 ? m_model.Share().Unit() : m_model.Share().City();
}

void CCreateCaravanDlg::SetAmount(int index, s64 value) {
  CShareModel& share = m_model.Share();
  const bool changed = index == 0 ? share.SetUnit(value) : share.SetCity(value);
  // The product stays the same here, so the ranges still hold and moving the two positions is
  // enough.
  if (changed || Amount(index) != value) {
    MoveAmount(0, share.Unit());
    MoveAmount(1, share.City());
  }
}

void CCreateCaravanDlg::OnOK() {
  if (!Agreed(CaravanQuestion(m_model.Share().Unit()))) return;
  // The model writes the result into the caravan copy, after the player has agreed to the amount.
  m_model.WriteTo(m_copy);
  EndDialog(0);
}

// ---- the launchers ----

namespace {

// Without the main window no dialog shows: the forming is cancelled, as a player closing it.
template <class Dlg, class... Args>
int RunForming(Args&&... args) {
  // The check comes before the dialog is built, so no control is ever created without a main
  // window to own it.
  if (!GameMainFrameUp()) return -1;
  // The parent window is appended as the last argument, so every dialog used here needs a
  // constructor that ends with it. The dialog keeps a reference to the caller's copy, which
  // outlives it because DoModal returns before this function does.
  Dlg dlg(std::forward<Args>(args)..., GameDialogParent());
  // Any result but 0 becomes -1, including a dialog that could not be opened.
  return dlg.DoModal() == 0 ? 0 : -1;
}

}  // namespace

// The flag ends up in CCreateArmyDlg::OnClose and decides whether closing the window cancels.
int RunCreateArmyDialog(CArmyUnit& copy, CGeneral* general, CCity* city, bool flag) {
  return RunForming<CCreateArmyDlg>(copy, general, city, flag);
}
int RunCreateCorpsDialog(u32 slot, CTroopSlot& copy, CGeneral* general, CCity* city) {
  return RunForming<CCreateCorpsDlg>(slot, copy, general, city);
}
int RunCreateTransportDialog(CTransportUnit& copy, CGeneral* general, CCity* city) {
  return RunForming<CCreateTransportDlg>(copy, general, city);
}
int RunCreateEnvoyDialog(CAmbassadorUnit& copy, CGeneral* general, CCity* city) {
  return RunForming<CCreateAmbassadorDlg>(copy, general, city);
}
// The spy unit is handled as an ambassador unit by the base dialog, which writes its gold.
int RunCreateSpyDialog(CSpyUnit& copy, CGeneral* general, CCity* city) {
  return RunForming<CCreateSpyDlg>(copy, general, city);
}
// The migration unit is likewise handled as a transport unit, with its own shares and question.
int RunCreateMigrationDialog(CMigrationUnit& copy, CGeneral* general, CCity* city) {
  return RunForming<CCreateMigrationDlg>(copy, general, city);
}
int RunCreateCaravanDialog(CCaravanUnit& copy, CGeneral* general, CCity* city) {
  return RunForming<CCreateCaravanDlg>(copy, general, city);
}
