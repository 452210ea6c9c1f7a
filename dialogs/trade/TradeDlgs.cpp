/*
 * Runs the dialogs that trade a city's gold and food, move supplies from a transport, and choose
 * an envoy's gift. Slider, spin and edit field all lead to SetAmount, which has the amount limited
 * and then writes the result back to the controls through ShowAmount. The market and supply sums
 * live in models that know no windows, and the city and units are changed only in OnOK, so
 * cancelling leaves them alone. The gift dialog has no model and answers through two references of
 * its caller. The Run functions check their arguments and open the dialogs modally.
 */
#include "dialogs/trade/TradeDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/boxes/GameMessages.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButtonCtrl.h"
#include "platform/controls/lists/ComboBox.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr long long kArmyFoodCap = CArmyUnit::kMaxFood;
constexpr long long kParseLimit = 1000000000;

long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }
long long Cap(long long v, long long cap) { return Clamp(v, 0, cap); }

// Points at the unit's own field, so OnOK can write through it; null means there is nothing to
// write, and Value reads it as 0.
u16* GoldOf(CUnit* unit) { return unit != nullptr ? unit->GoldCargoField() : nullptr; }
u16* FoodOf(CUnit* unit) { return unit != nullptr ? unit->FoodCargoField() : nullptr; }
long long Value(const u16* field) { return field != nullptr ? *field : 0; }

const char* LeaderName(CUnit* unit) {
  CGeneral* leader = unit != nullptr ? unit->Leader() : nullptr;
  return leader != nullptr ? leader->Name() : "";
}

}  // namespace

long long ParseAmountText(const char* text) {
  long long value = 0;
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    // Anything but a digit is skipped, so "1,250" gives 1250 and an empty text 0.
    if (*p < '0' || *p > '9') continue;
    // Limiting at each digit keeps the next multiplication far inside the range of long long,
    // however many digits are typed.
    value = std::min(kParseLimit, value * 10 + (*p - '0'));
  }
  return value;
}

// ---- the market ----

CMarketModel::CMarketModel(int mode, long long gold, long long food, int rate, bool bonus)
    : m_mode(mode), m_g0(gold), m_f0(food), m_r(std::max(rate, 1)), m_h(std::max(rate / 2, 1)),
      m_buy(bonus ? 11 : 10), m_sell(bonus ? 9 : 10), m_gold(gold), m_food(food) {
  // Mode 0 buys food, any other mode sells it. At rate 20, 100 gold buy 100 * 10 / 20 = 50 food,
  // or 55 with the bonus (11). Selling uses half the rate: 100 food bring 100 * 10 / 10 = 100
  // gold, or 111 with the bonus (9). The rate and its half are held at 1 or more because both
  // serve as divisors.
  if (m_mode == 0) {
    m_goldMax = m_g0;
    // Gold can fall only until the food it buys fills the store to the cap, and not below 0.
    m_goldMin = std::max<long long>(0, m_g0 - (kTradeAmountCap - m_f0) * m_r / m_buy);
    m_foodMax = std::min(m_f0 + m_buy * m_g0 / m_r, kTradeAmountCap);
    m_foodMin = m_f0;
  } else {
    m_goldMax = std::min(m_g0 + m_h * m_f0 / m_sell, kTradeAmountCap);
    m_goldMin = m_g0;
    m_foodMax = m_f0;
    // The same limit the other way round: food is sold only until the gold reaches its cap.
    m_foodMin = std::max<long long>(0, m_f0 - (kTradeAmountCap - m_g0) * m_sell / m_h);
  }
}

// Returns false when the limited value is the one already held, which is how callers know there is
// nothing new to show.
bool CMarketModel::SetGold(long long gold) {
  gold = Clamp(gold, m_goldMin, m_goldMax);
  if (gold == m_gold) return false;
  m_gold = gold;
  // Reckoned from the starting amounts, not the current ones, so dragging back and forth does not
  // pile up rounding losses. From 1000 gold and 500 food at rate 20 without bonus, gold 900 gives
  // food 550.
  m_food = m_mode == 0 ? m_f0 + (m_g0 - gold) * m_buy / m_r : m_f0 - (gold - m_g0) * m_sell / m_h;
  return true;
}

bool CMarketModel::SetFood(long long food) {
  food = Clamp(food, m_foodMin, m_foodMax);
  if (food == m_food) return false;
  m_food = food;
  // The inverse of SetGold, again from the start: in the same example, food 550 costs 50 * 20 / 10
  // = 100 and leaves 900 gold.
  m_gold = m_mode == 0 ? m_g0 - (food - m_f0) * m_r / m_buy : m_g0 + (m_f0 - food) * m_h / m_sell;
  return true;
}

// ---- the supply ----

CSupplyModel::CSupplyModel(long long transportGold, long long transportFood, long long gold1, long long food1, bool toCity) {
  // An army takes no gold, hence the cap of 0, and its food has a cap of its own.
  const long long goldCap = toCity ? kTradeAmountCap : 0;
  const long long foodCap = toCity ? kTradeAmountCap : kArmyFoodCap;
  if (!toCity) gold1 = 0;
  m_total[0] = transportGold + gold1;
  m_total[1] = transportFood + food1;
  // Amounts 0 and 1 are the transport's gold and food, 2 and 3 those of the receiver.
  const long long start[4] = {transportGold, transportFood, gold1, food1};
  for (int a = 0; a < 4; ++a) m_start[a] = m_amount[a] = start[a];
  // Goods flow only from the transport: it cannot exceed its start, nor the receiver drop below
  // its own. What would not fit under the receiver's cap has to stay aboard. With 300 gold aboard,
  // 200 in the city and a cap above 500, the transport ranges over 0 to 300 and the city over 200
  // to 500. For an army the minimum is 300 too, so the gold is fixed.
  m_min[0] = m_total[0] - std::min(m_total[0], goldCap);
  m_max[0] = transportGold;
  m_min[1] = m_total[1] - std::min(m_total[1], foodCap);
  m_max[1] = transportFood;
  m_min[2] = gold1;
  m_max[2] = std::min(m_total[0], goldCap);
  m_min[3] = food1;
  m_max[3] = std::min(m_total[1], foodCap);
  // Side 1 over its cap (a damaged save): nothing moves there.
  for (int a = 0; a < 4; ++a) m_max[a] = std::max(m_max[a], m_min[a]);
}

bool CSupplyModel::Set(int a, long long value) {
  if (a < 0 || a > 3) return false;
  value = Clamp(value, m_min[a], m_max[a]);
  if (value == m_amount[a]) return false;
  // The parity gives the good, and the partner on the other side lies two places away.
  const int good = a % 2;
  const int other = a < 2 ? a + 2 : a - 2;
  const long long rest = m_total[good] - value;
  // Both sides must stay in range, otherwise neither changes. With a total of 500, setting the
  // city's gold to 350 leaves 150 aboard.
  if (rest < m_min[other] || rest > m_max[other]) return false;
  m_amount[a] = value;
  m_amount[other] = rest;
  return true;
}

long long CSupplyModel::Moved() const {
  // Only the transport's side is counted; the receiver's changes mirror it and would double the
  // sum.
  return std::llabs(m_amount[0] - m_start[0]) + std::llabs(m_amount[1] - m_start[1]);
}

// ---- the amounts ----

BEGIN_MESSAGE_MAP(CAmountDlg, CTarvas3Dlg)
  ON_MESSAGE(WM_HSCROLL, OnSliderMoved)
  ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_AMOUNT_SPIN1, IDC_AMOUNT_SPIN4, OnSpin)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_AMOUNT_EDIT1, IDC_AMOUNT_EDIT4, OnEditChange)
END_MESSAGE_MAP()

void CAmountDlg::SetNumber(int id, long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  SetDlgItemText(id, text);
}

void CAmountDlg::ShowRange(int a, long long lo, long long hi, int minLabel, int maxLabel) {
  // The first message holds back the redraw, the second repaints with both ends set.
  SendDlgItemMessage(IDC_AMOUNT_SLIDER1 + a, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(lo));
  SendDlgItemMessage(IDC_AMOUNT_SLIDER1 + a, TBM_SETRANGEMAX, TRUE, static_cast<LPARAM>(hi));
  SetNumber(minLabel, lo);
  SetNumber(maxLabel, hi);
}

void CAmountDlg::ShowAmount(int a, long long value) {
  if (SendDlgItemMessage(IDC_AMOUNT_SLIDER1 + a, TBM_GETPOS) != value)
    SendDlgItemMessage(IDC_AMOUNT_SLIDER1 + a, TBM_SETPOS, TRUE, static_cast<LPARAM>(value));
  CWnd* edit = GetDlgItem(IDC_AMOUNT_EDIT1 + a);
  // Setting the text sends EN_CHANGE, which returns through OnEditChange to SetAmount. Writing
  // only when the number differs ends that loop and leaves a text such as "007" as typed while it
  // means the same value.
  if (edit != nullptr && ParseAmountText(edit->GetWindowText().c_str()) != value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    edit->SetWindowText(text);
  }
}

void CAmountDlg::FocusCancel() {
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
}

LRESULT CAmountDlg::OnSliderMoved(WPARAM, LPARAM lParam) {
  HWND hWnd = reinterpret_cast<HWND>(lParam);
  // Only a scroll from a control carries its window in lParam.
  if (hWnd == nullptr) return 0;
  const int a = ::GetDlgCtrlID(hWnd) - IDC_AMOUNT_SLIDER1;
  if (a < 0 || a >= AmountCount()) return 0;
  // The position is asked from the slider because not every scroll message carries it.
  SetAmount(a, static_cast<long long>(SendDlgItemMessage(IDC_AMOUNT_SLIDER1 + a, TBM_GETPOS)));
  return 0;
}

void CAmountDlg::OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult) {
  const int a = static_cast<int>(id) - IDC_AMOUNT_SPIN1;
  if (a >= 0 && a < AmountCount() && pNMHDR != nullptr)
    SetAmount(a, AmountOf(a) - reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
  // A result of 1 refuses the spin control's own change of position, so the amount is kept in one
  // place only.
  if (pResult != nullptr) *pResult = 1;
}

void CAmountDlg::OnEditChange(UINT id) {
  const int a = static_cast<int>(id) - IDC_AMOUNT_EDIT1;
  // While OnInitDialog writes the first numbers, the edit fields already report changes; the flag
  // keeps those from being taken as input.
  if (!m_bInitialised || a < 0 || a >= AmountCount()) return;
  CWnd* edit = GetDlgItem(static_cast<int>(id));
  if (edit != nullptr) SetAmount(a, ParseAmountText(edit->GetWindowText().c_str()));
}

// ---- the market dialog ----

CMarketDlg::CMarketDlg(int mode, CCity* city, bool bonus, CWnd* parent)
    : CAmountDlg(IDD_MARKET, parent), m_mode(mode), m_city(city),
      m_model(mode, city->Gold(), city->Food(), g_World.MarketRateField(), bonus) {}

BOOL CMarketDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText(m_mode == 0 ? "구입" : "매각");
  // The range goes before the amount, since a slider keeps its position within the range it has at
  // that moment.
  ShowRange(0, m_model.GoldMin(), m_model.GoldMax(), IDC_INFO1, IDC_INFO2);
  ShowAmount(0, m_model.Gold());
  ShowRange(1, m_model.FoodMin(), m_model.FoodMax(), IDC_INFO3, IDC_INFO4);
  ShowAmount(1, m_model.Food());
  SetDlgItemText(IDC_INFO5, m_mode == 0 ? "식량을 금으로 구입합니다." : "식량으로 금을 얻습니다.");
  FocusCancel();
  m_bInitialised = true;
  return FALSE;
}

void CMarketDlg::SetAmount(int a, long long value) {
  if (!(a == 0 ? m_model.SetGold(value) : m_model.SetFood(value))) {
    // The model did not change, but the control may still show what was entered: with gold at its
    // maximum, a larger number typed is limited to the same value, and the field has to be set
    // back.
    ShowAmount(a, AmountOf(a));
    return;
  }
  ShowAmount(0, m_model.Gold());
  ShowAmount(1, m_model.Food());
}

void CMarketDlg::OnOK() {
  // The amounts are capped before they are narrowed to the city's 16-bit fields.
  m_city->GoldField() = static_cast<u16>(Cap(m_model.Gold(), kTradeAmountCap));
  m_city->FoodRef() = static_cast<u16>(Cap(m_model.Food(), kTradeAmountCap));
  EndDialog(IDOK);
}

BOOL CMarketDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_HELP_BUTTON) return TRUE;  // topic 3580 / 3570: no help file
  return CAmountDlg::OnCommand(wParam, lParam);
}

// ---- the supply dialog ----

CSupplyDlg::CSupplyDlg(CUnit* transport, CCity* city, CWnd* parent)
    : CAmountDlg(IDD_SUPPLY, parent), m_transport(transport), m_city(city), m_army(nullptr),
      m_model(Value(GoldOf(transport)), Value(FoodOf(transport)), city->Gold(), city->Food(), true) {}

// One of m_city and m_army is set and the other null; the texts, the merit and the writing back in
// OnOK all depend on which it is.
CSupplyDlg::CSupplyDlg(CUnit* transport, CArmyUnit* army, CWnd* parent)
    : CAmountDlg(IDD_SUPPLY, parent), m_transport(transport), m_city(nullptr), m_army(army),
      m_model(Value(GoldOf(transport)), Value(FoodOf(transport)), 0, army->Food(), false) {}

BOOL CSupplyDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  char text[96];
  std::snprintf(text, sizeof text, "수송 유닛    :  %s", LeaderName(m_transport));
  SetDlgItemText(IDC_INFO1, text);
  if (m_city != nullptr) {
    SetDlgItemText(IDC_INFO2, m_city->Name());
  } else {
    std::snprintf(text, sizeof text, "군대 유닛    :  %s", LeaderName(m_army));
    SetDlgItemText(IDC_INFO2, text);
  }
  // Labels (minimum, maximum) by amount: side 0 gold, side 0 food, side 1 gold, side 1 food.
  constexpr int kLabels[4][2] = {{IDC_INFO3, IDC_INFO4}, {IDC_INFO7, IDC_INFO8}, {IDC_INFO5, IDC_INFO6}, {IDC_INFO9, IDC_INFO10}};
  for (int a = 0; a < 4; ++a) ShowRange(a, m_model.Min(a), m_model.Max(a), kLabels[a][0], kLabels[a][1]);
  ShowAll();
  FocusCancel();
  m_bInitialised = true;
  return FALSE;
}

void CSupplyDlg::ShowAll() {
  for (int a = 0; a < 4; ++a) ShowAmount(a, m_model.Amount(a));
}

void CSupplyDlg::SetAmount(int a, long long value) {
  m_model.Set(ModelIndex(a), value);
  // All four are shown whatever Set returned: a success changes both sides, and a refusal must
  // bring the touched control back.
  ShowAll();
}

void CSupplyDlg::OnOK() {
  const long long moved = m_model.Moved();
  // Merit is paid only if something moved, and far more for an army: 4500 moved give 4500 / 2000 +
  // 1 = 3 at a city and 4500 / 100 + 1 = 46 at an army.
  if (moved > 0 && m_transport != nullptr) m_transport->AddLeaderMerit(static_cast<u32>(m_city != nullptr ? moved / 2000 + 1 : moved / 100 + 1));
  if (u16* gold = GoldOf(m_transport)) *gold = static_cast<u16>(Cap(m_model.Amount(0), kTradeAmountCap));
  if (u16* food = FoodOf(m_transport)) *food = static_cast<u16>(Cap(m_model.Amount(1), kTradeAmountCap));
  if (m_city != nullptr) {
    m_city->GoldField() = static_cast<u16>(Cap(m_model.Amount(2), kTradeAmountCap));
    m_city->FoodRef() = static_cast<u16>(Cap(m_model.Amount(3), kTradeAmountCap));
  } else if (m_army != nullptr) {
    // An army receives food only; its gold amount has stayed 0 in the model.
    m_army->FoodField() = static_cast<u16>(Cap(m_model.Amount(3), kArmyFoodCap));
  }
  EndDialog(IDOK);
}

// ---- the gift dialog ----

CGiftDlg::CGiftDlg(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel, CWnd* parent)
    : CAmountDlg(IDD_GIFT, parent), m_envoy(envoy), m_target(target), m_goldOut(gold), m_itemOut(item),
      m_bWithCancel(withCancel), m_goldMax(envoy != nullptr ? envoy->GoldField() : 0) {}

BOOL CGiftDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // The gift is compulsory here: the close box and the cancel button go, and OnCancel ignores the
  // Escape key.
  if (!m_bWithCancel) {
    ModifyStyle(WS_SYSMENU, 0);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
  }
  CNation* own = m_envoy != nullptr ? m_envoy->Nation() : nullptr;
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHOICE_COMBO))) {
    for (u32 i = 0; i < kCultureItemCount; ++i) {
      CCultureItem* item = g_World.CultureItem(i);
      // Offers what the envoy's nation owns and the target does not have. An envoy without a
      // nation leaves the list empty.
      if (own == nullptr || !own->OwnsCultureItem(i) || (m_target != nullptr && m_target->OwnsCultureItem(i))) continue;
      const int row = combo->AddString(item->Name());
      // The item travels with its row, so OnOK does not depend on the order of the list.
      if (row >= 0) combo->SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
    }
  }
  ShowRange(0, 0, m_goldMax, IDC_INFO1, IDC_INFO2);
  ShowAmount(0, 0);
  CGeneral* king = m_target != nullptr ? m_target->King() : nullptr;
  char text[96];
  std::snprintf(text, sizeof text, "%s에게 무엇을 헌상합니까?", king != nullptr ? king->Name() : "");
  SetDlgItemText(IDC_INFO3, text);
  EnableChoice();
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  m_bInitialised = true;
  return FALSE;
}

// Choice 0 is the item, 1 the gold. Any other value leaves both groups disabled and both buttons
// unchecked, and OnOK then asks for a choice.
void CGiftDlg::EnableChoice() {
  if (CWnd* combo = GetDlgItem(IDC_CHOICE_COMBO)) combo->EnableWindow(m_choice == 0 ? TRUE : FALSE);
  for (int id : {IDC_AMOUNT_SLIDER1, IDC_AMOUNT_SPIN1, IDC_AMOUNT_EDIT1})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(m_choice == 1 ? TRUE : FALSE);
  CheckDlgButton(IDC_GIFT_ITEM, m_choice == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_GIFT_GOLD, m_choice == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CGiftDlg::SetAmount(int, long long value) {
  value = Clamp(value, 0, m_goldMax);
  if (value != m_gold) {
    m_gold = value;
    // The caller's gold follows each change at once; OnOK and OnCancel settle its final value.
    m_goldOut = static_cast<u32>(value);
  }
  ShowAmount(0, m_gold);
}

BOOL CGiftDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if ((id == IDC_GIFT_ITEM || id == IDC_GIFT_GOLD) && HIWORD(wParam) == BN_CLICKED) {
    m_choice = id == IDC_GIFT_ITEM ? 0 : 1;
    EnableChoice();
    return TRUE;
  }
  return CAmountDlg::OnCommand(wParam, lParam);
}

void CGiftDlg::OnOK() {
  // One kind of gift goes out: choosing the item clears the gold, choosing gold sets kGiftNoItem.
  // An incomplete choice brings a message and leaves the dialog open.
  if (m_choice == 0) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHOICE_COMBO));
    const int row = combo != nullptr ? combo->GetCurSel() : -1;
    auto* item = row >= 0 ? reinterpret_cast<CCultureItem*>(combo->GetItemData(row)) : nullptr;
    if (item == nullptr) {
      GameMessageWait("문화 아이템을\n선택하세요.");
      return;
    }
    m_itemOut = item->Code();
    m_goldOut = 0;
    EndDialog(IDOK);
  } else if (m_choice == 1) {
    if (m_gold <= 0) {
      GameMessageWait("금의 액수를 결정하세요");
      return;
    }
    m_goldOut = static_cast<u32>(m_gold);
    m_itemOut = kGiftNoItem;
    EndDialog(IDOK);
  } else {
    GameMessageWait("문화아이템이나\n금 중에서 하나를\n고르세요.");
  }
}

void CGiftDlg::OnCancel() {
  if (!m_bWithCancel) return;
  m_goldOut = 0;
  m_itemOut = kGiftNoItem;
  EndDialog(IDCANCEL);
}

// ---- the launchers ----

int RunMarketDialog(int mode, CCity* city, bool bonus, CWnd* parent) {
  // The dialog's constructor reads the city, so null has to be turned away before it.
  if (city == nullptr) return IDCANCEL;
  CMarketDlg dlg(mode, city, bonus, parent != nullptr ? parent : GameDialogParent());
  return static_cast<int>(dlg.DoModal());
}

int RunCitySupplyDialog(CUnit* transport, CCity* city) {
  if (transport == nullptr || city == nullptr || !GameMainFrameUp()) return 0;
  CSupplyDlg dlg(transport, city, GameDialogParent());
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int RunArmySupplyDialog(CUnit* transport, CUnit* army) {
  if (transport == nullptr || army == nullptr || !GameMainFrameUp()) return 0;
  // The cast is not checked at run time: the caller must pass a unit that really is an army.
  CSupplyDlg dlg(transport, static_cast<CArmyUnit*>(army), GameDialogParent());
  return dlg.DoModal() == IDOK ? 1 : 0;
}

void RunGiftDialog(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel) {
  // Set before the checks, so the caller finds "no gift" also when the dialog is never opened.
  gold = 0;
  item = kGiftNoItem;
  if (envoy == nullptr || !GameMainFrameUp()) return;
  CGiftDlg dlg(envoy, target, gold, item, withCancel, GameDialogParent());
  dlg.DoModal();
}
