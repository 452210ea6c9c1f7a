// The battle's smaller windows: the corps list with its control, the corps selection for the
// delegation and the betrayal, the war situation and the facing choice.
#include <cstdio>
#include <cstring>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarMapView.h"
#include "app/boxes/GameMessages.h"
#include <algorithm>
#include "battle/screen/WarScreens.h"
#include "battle/screen/WarWindows.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VOWindow.h"
#include "platform/controls/lists/ListCtrl.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/TroopBranch.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kTabs = 1851;
constexpr int kCorpsListId = 1317;
constexpr int kSelectListId = 1301;
constexpr int kSelectAll = 32824;

const char* const kNumerals[10] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};
const char* const kAptitudeLetters[6] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};
const char* const kStatusNames[6] = {"국왕", "왕족", "친족", "사위", "동향", "타향"};

// Indexed by field number, not by column. The case numbers in FieldText and SortKey and the
// layouts below use the same numbers, so a new field has to keep all of them in step.
const CListColumn kFieldColumns[CWarCorpsListCtrl::kFields] = {
    {LVCFMT_LEFT, 126, "국명"},          {LVCFMT_LEFT, 128, "지휘 장군"},    {LVCFMT_LEFT, 36, "신분"},
    {LVCFMT_CENTER, 72, "부대번호"},     {LVCFMT_CENTER, 108, "병과"},       {LVCFMT_CENTER, 54, "병사수"},
    {LVCFMT_CENTER, 36, "군량"},         {LVCFMT_CENTER, 54, "전투력"},      {LVCFMT_CENTER, 36, "사기"},
    {LVCFMT_CENTER, 72, "공격횟수"},     {LVCFMT_CENTER, 108, "남은 공격횟수"}, {LVCFMT_CENTER, 54, "이동력"},
    {LVCFMT_CENTER, 90, "남은 이동력"},  {LVCFMT_CENTER, 72, "총 부대수"},   {LVCFMT_CENTER, 54, "총 병력"},
    {LVCFMT_CENTER, 72, "장군 전투"},    {LVCFMT_CENTER, 72, "장군 지모"},   {LVCFMT_CENTER, 72, "장군 충성도"},
    {LVCFMT_CENTER, 36, "보병"},         {LVCFMT_CENTER, 36, "기병"},        {LVCFMT_CENTER, 36, "궁병"},
    {LVCFMT_CENTER, 36, "수군"},         {LVCFMT_CENTER, 36, "기동"},        {LVCFMT_CENTER, 36, "돌격"},
    {LVCFMT_CENTER, 36, "연사"},         {LVCFMT_CENTER, 36, "화공"},        {LVCFMT_CENTER, 36, "공성"},
    {LVCFMT_CENTER, 36, "복병"},
};

// Each layout lists field numbers in display order, so column and field differ. In kLayoutCorps
// column 6 shows field 7, and column 8 shows field 10.
const BYTE kLayoutCorps[] = {0, 1, 2, 3, 4, 5, 7, 8, 10, 9, 12, 11};
const BYTE kLayoutGenerals[] = {0, 1, 2, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
const BYTE kLayoutArmies[] = {0, 1, 2, 13, 14, 6};
const BYTE kLayoutAll[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 12, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

struct CLayout {
  const BYTE* fields;
  int count;
};
// Indexed by list kind, 0 to 5. Each count must equal the length of its array, because
// FieldOfColumn checks a column against nothing else.
const CLayout kLayouts[6] = {{kLayoutCorps, 12}, {kLayoutGenerals, 16}, {kLayoutArmies, 6},
                             {kLayoutAll, 26},   {kLayoutGenerals, 16}, {kLayoutCorps, 12}};

// Fields 18..21 by the troop type their titles name.
constexpr u32 kAptitudeTypes[4] = {0, 2, 1, 3};

// Folds the case of ASCII letters only. The bytes are read as unsigned, so those of Korean names
// stay positive and sort after ASCII. A name that is the start of a longer one comes first, since
// its terminator 0 is below the next byte.
int CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y || x == 0) return x - y;
  }
}

// Gives a field as a number, for sorting and for the text of plain numeric columns. A missing
// general, unit, army or branch counts as 0. Fields 1 and 4 are names, which CompareKeys compares
// before it gets here.
long SortKey(const CWarCorps* c, int field) {
  const CGeneral* g = c->General();
  const CArmyUnit* unit = c->ArmyUnit();
  const CWarArmy* army = c->Army();
  switch (field) {
    case 0: return c->IsAttackerSide() ? 1 : 0;
    case 2: return g ? g->StatusClass() : 0;
    case 3: return c->Number();
    case 5: return c->Soldiers();
    case 6: return unit ? unit->Food() : 0;
    case 7: return c->Strength();
    case 8: return c->Morale();
    case 9: return c->Branch() ? c->Branch()->Attacks() : 0;
    case 10: return c->AttacksLeft();
    case 11: return c->DayMovement();
    case 12: return c->MovementLeft();
    case 13: return unit ? static_cast<long>(unit->FilledSlotCount()) : 0;
    case 14: return army ? army->CorpsList().SoldiersOnField() : 0;
    case 15: return g ? g->Battle() : 0;
    case 16: return g ? g->Wits() : 0;
    case 17: return g ? g->Loyalty() : 0;
    case 18:
    case 19:
    case 20:
    case 21: return g ? g->TroopAptitude(kAptitudeTypes[field - 18]) : 0;
    // Fields 22 to 27 map to specialties 6 to 11 and give 1 or 0. Any other field that reaches
    // this line gives 0.
    default: return g && field >= 22 && field <= 27 && g->HasSpecialty(static_cast<u32>(field - 16)) ? 1 : 0;
  }
}

// The sort callback gets a single extra parameter, which already carries the field, so the control
// being sorted is passed through this variable. It is set only while SortItems runs.
CWarCorpsListCtrl* s_sorting = nullptr;

// The first two parameters are the item data of two rows, which Fill sets to the corps pointers.
int CompareWarCorps(LPARAM a, LPARAM b, LPARAM field) {
  const int f = static_cast<int>(field);
  const int result = CWarCorpsListCtrl::CompareKeys(reinterpret_cast<const CWarCorps*>(a), reinterpret_cast<const CWarCorps*>(b), f);
  return s_sorting != nullptr && !s_sorting->IsColumnDescending(f) ? -result : result;
}

}  // namespace

// ---- the corps list control ----

CWarCorpsListCtrl::CWarCorpsListCtrl() = default;

// Leaves an empty string for a null corps, so the buffer must hold at least one byte. Names,
// letters and signs are written by their own cases; the other fields fall through to the number
// from SortKey.
void CWarCorpsListCtrl::FieldText(int field, const CWarCorps* c, char* text, std::size_t size) {
  text[0] = 0;
  if (c == nullptr) return;
  const CGeneral* g = c->General();
  const CNation* nation = g ? g->Nation() : nullptr;
  const CTroopBranch* branch = c->Branch();
  switch (field) {
    case 0: std::snprintf(text, size, "%s", nation ? nation->Name() : ""); return;
    case 1: std::snprintf(text, size, "%s", g ? g->Name() : ""); return;
    case 2: std::snprintf(text, size, "%s", g && g->StatusClass() < 6 ? kStatusNames[g->StatusClass()] : ""); return;
    // The stored number counts from 0 and the shown one from 1: number 0 reads "１" and number 9
    // reads "１０".
    case 3: std::snprintf(text, size, "%s", kNumerals[c->Number() % 10]); return;
    case 4: std::snprintf(text, size, "%s", branch ? branch->Name() : ""); return;
    case 17:
      // Status class 0 is the king, whose loyalty is shown as a dash. Sorting this column still
      // uses the loyalty value behind it.
      if (g && g->StatusClass() == 0) {
        std::snprintf(text, size, "%s", "―");
        return;
      }
      break;
    case 18:
    case 19:
    case 20:
    case 21: {
      const u32 a = g ? g->TroopAptitude(kAptitudeTypes[field - 18]) : 0;
      // Values above 5 are held at the last letter, so the index stays inside the table; without a
      // general the lowest letter is shown.
      std::snprintf(text, size, "%s", kAptitudeLetters[a < 6 ? a : 5]);
      return;
    }
    default:
      if (field >= 22 && field <= 27) {
        std::snprintf(text, size, "%s", SortKey(c, field) ? "○" : "×");
        return;
      }
      break;
  }
  std::snprintf(text, size, "%u", static_cast<unsigned>(SortKey(c, field)));
}

// Negative, zero or positive in the manner of strcmp. Two names are compared as text, everything
// else by the difference of the sort keys, and a null corps counts as equal to any other.
int CWarCorpsListCtrl::CompareKeys(const CWarCorps* a, const CWarCorps* b, int field) {
  if (a == nullptr || b == nullptr) return 0;
  if (field == 1) {
    const CGeneral* ga = a->General();
    const CGeneral* gb = b->General();
    return CompareNames(ga ? ga->Name() : "", gb ? gb->Name() : "");
  }
  if (field == 4) {
    const CTroopBranch* x = a->Branch();
    const CTroopBranch* y = b->Branch();
    return CompareNames(x ? x->Name() : "", y ? y->Name() : "");
  }
  return static_cast<int>(SortKey(a, field) - SortKey(b, field));
}

// Turns a column of the current kind into its field number. It gives -1 for an unset kind or a
// column beyond the layout, which SortByColumn takes as nothing to sort.
int CWarCorpsListCtrl::FieldOfColumn(int column) const {
  if (m_kind < 0 || m_kind > 5 || column < 0 || column >= kLayouts[m_kind].count) return -1;
  return kLayouts[m_kind].fields[column];
}

void CWarCorpsListCtrl::SetKind(int kind, LPCSTR profile, int number) {
  // A repeated kind returns here and keeps the columns as they stand, so refilling the same tab
  // does not rebuild them.
  if (kind < 0 || kind > 5 || kind == m_kind) return;
  // The state images are loaded once, and the first kind set decides which: kind 5 needs the
  // ticked and unticked pair, the others the four images for side and support.
  if (!m_imagesLoaded) {
    LoadStateImages(kind == 5 ? 681 : 741);
    m_imagesLoaded = true;
  }
  m_kind = kind;
  RebuildColumns(profile, number, kFieldColumns, kLayouts[kind].fields, kLayouts[kind].count);
}

// The rows come from the given list, or without one from the battle: for kinds 1, 2 and 4 the
// first corps of each army in battle, for the rest every corps on the field. The kind must be set
// first, because FieldOfColumn reads the layout through it.
void CWarCorpsListCtrl::Fill(int kind, const CWarCorpsList* list, LPCSTR profile, int number) {
  SetKind(kind, profile, number);
  DeleteAllItems();
  std::vector<CWarCorps*> corps;
  CBattle& battle = g_World.Battle();
  if (list != nullptr) {
    m_bCheckMode = kind == 5 ? TRUE : FALSE;
    for (CWarCorps* c : *list) corps.push_back(c);
  } else if (kind == 1 || kind == 2 || kind == 4) {
    if (battle.ArmiesField())
      for (CWarArmy* army : *battle.ArmiesField())
        if (army->IsInBattle())
          if (CWarCorps* c = army->Corps(0)) corps.push_back(c);
  } else if (battle.CorpsField()) {
    for (CWarCorps* c : *battle.CorpsField()) corps.push_back(c);
  }
  int row = 0;
  char text[64];
  for (CWarCorps* c : corps) {
    // Corps no longer standing get no row. The row number therefore advances only after a
    // successful insert.
    if (!c->IsStanding()) continue;
    FieldText(FieldOfColumn(0), c, text, sizeof text);
    const int item = InsertItem(row, text);
    if (item < 0) continue;
    // The row keeps the bare corps pointer, which CorpsAt, the sorting and the dialogs read back.
    // The corps has to outlive the row; the list passed to Fill does not.
    SetItemData(item, reinterpret_cast<DWORD_PTR>(c));
    // State image 0 means no image, so the others start at 1: a defender gives 1, a supporting
    // defender 2, an attacker 3 and a supporting attacker 1 + 1 + 2 = 4.
    const int image = kind == 5 ? (c->IsDelegated() ? kChecked : kUnchecked)
                                : 1 + (c->IsSupport() ? 1 : 0) + (c->IsAttackerSide() ? 2 : 0);
    SetStateImage(item, image);
    for (int col = 1; col < kLayouts[m_kind].count; ++col) {
      FieldText(FieldOfColumn(col), c, text, sizeof text);
      SetItemText(item, col, text);
    }
    ++row;
  }
  RestoreSort(-1, profile, number);
}

void CWarCorpsListCtrl::SortByColumn(int nColumn) {
  const int field = FieldOfColumn(nColumn);
  if (field < 0) return;
  s_sorting = this;
  SortItems(CompareWarCorps, field);
  s_sorting = nullptr;
}

// Changes the tick images alone. The corps keep their flags until ApplyDelegation runs.
void CWarCorpsListCtrl::CheckAll(BOOL on) {
  for (int i = 0; i < GetItemCount(); ++i) SetStateImage(i, on ? kChecked : kUnchecked);
}

// Copies the ticks into the delegation flags of the listed corps. It has to run before the list is
// refilled, because Fill deletes the rows and draws new ticks from those flags.
void CWarCorpsListCtrl::ApplyDelegation() {
  for (int i = 0; i < GetItemCount(); ++i)
    if (CWarCorps* c = CorpsAt(i)) c->SetFlag(CWarCorps::kDelegatedMask, StateImage(i) == kChecked ? 1 : 0);
}

CWarCorps* CWarCorpsListCtrl::CorpsAt(int item) const {
  if (item < 0 || item >= GetItemCount()) return nullptr;
  return reinterpret_cast<CWarCorps*>(GetItemData(item));
}

// ---- the corps list window ----

BEGIN_MESSAGE_MAP(CWarCorpsListDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(1360, OnHelp)
END_MESSAGE_MAP()

CWarCorpsListDlg::CWarCorpsListDlg() : CTarvas3Dlg("WCL", kTemplate) {}

void CWarCorpsListDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabs, m_tabs);
  DDX_Control(pDX, kCorpsListId, m_list);
}

BOOL CWarCorpsListDlg::OnInitDialog() {
  // The base call attaches m_tabs and m_list through DoDataExchange, so neither may be used before
  // it.
  CTarvas3Dlg::OnInitDialog();
  m_tabs.DeleteAllItems();
  // The order matters: Refill passes the tab index straight on as the list kind, 0 to 3.
  const char* const tabs[4] = {"부대", "장군", "군대", "총일람"};
  for (int i = 0; i < 4; ++i) m_tabs.InsertItem(i, tabs[i]);
  RestorePlacement(TRUE);
  // Selecting a tab from code sends no TCN_SELCHANGE, so the first fill has to be called by hand.
  m_tabs.SetCurSel(0);
  Refill();
  return TRUE;
}

// Does nothing while the window does not exist. The tab index serves as list kind and as profile
// number, so each tab keeps its own settings. The button is disabled because the new rows start
// without a selection.
void CWarCorpsListDlg::Refill() {
  if (m_hWnd == nullptr) return;
  const int tab = m_tabs.GetCurSel() < 0 ? 0 : m_tabs.GetCurSel();
  m_list.Fill(tab, nullptr, "WCL", tab);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
}

// Hands the selected corps to the info window as a posted command and leaves this window open, so
// several corps can be picked one after another.
void CWarCorpsListDlg::OnOK() {
  DWORD_PTR data = 0;
  if (m_list.GetFirstSelectedData(&data) < 0 || data == 0) return;
  if (CWarInfoDlg* info = g_World.Battle().InfoDlg(); info != nullptr && info->m_hWnd != nullptr)
    info->PostMessage(WM_COMMAND, kWarSelectCorps, static_cast<LPARAM>(data));
}

BOOL CWarCorpsListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr) return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
  if (header->idFrom == static_cast<UINT_PTR>(kTabs)) {
    // While the change is pending, GetCurSel still names the old tab, so the settings are saved
    // under the tab whose columns are on screen.
    if (header->code == TCN_SELCHANGING) {
      const int tab = m_tabs.GetCurSel();
      m_list.SaveProfile("WCL", tab);
    } else if (header->code == TCN_SELCHANGE) {
      Refill();
    }
    return TRUE;
  }
  if (header->idFrom == static_cast<UINT_PTR>(kCorpsListId)) {
    DWORD_PTR data = 0;
    const bool selected = m_list.GetFirstSelectedData(&data) >= 0;
    if (header->code == LVN_COLUMNCLICK) {
      m_list.SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    } else if (header->code == NM_CLICK) {
      // The button follows the selection: a click on empty space disables it, and a click on a row
      // enables it.
      if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(selected ? TRUE : FALSE);
    } else if (header->code == NM_DBLCLK) {
      if (selected)
        OnOK();
      else if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    }
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

void CWarCorpsListDlg::OnDestroy() {
  // At WM_DESTROY the child controls still exist, so the columns can still be read. The check
  // covers a window that goes before its list was attached.
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile("WCL", m_tabs.GetCurSel());
  CTarvas3Dlg::OnDestroy();
}

void CWarCorpsListDlg::OnHelp() {
  if (auto* app = dynamic_cast<CTarvas3App*>(AfxGetApp())) app->ShowHelpContext(5032);
}

// ---- the corps selection ----

BEGIN_MESSAGE_MAP(CWarCorpsSelectDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(32824, OnSelectAll)
  ON_BN_CLICKED(1360, OnHelp)
END_MESSAGE_MAP()

CWarCorpsSelectDlg::CWarCorpsSelectDlg() : CTarvas3Dlg("WAM", kTemplate) {}

INT_PTR CWarCorpsSelectDlg::Run(int mode) {
  // The mode must be set before DoModal, because OnInitDialog builds one of two quite different
  // dialogs from it. Without a main frame the result is 0 and no window opens.
  m_mode = mode;
  if (!GameMainFrameUp()) return 0;
  return DoModal();
}

void CWarCorpsSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabs, m_tabs);
  DDX_Control(pDX, kSelectListId, m_list);
}

CWarArmy* CWarCorpsSelectDlg::TabArmy(int tab) const {
  return tab >= 0 && tab < static_cast<int>(m_armies.size()) ? m_armies[static_cast<std::size_t>(tab)] : nullptr;
}

BOOL CWarCorpsSelectDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  CBattle& battle = g_World.Battle();
  // The betrayal offers one row for each candidate army, its first corps, in a single-selection
  // list. Tabs and the select-all button belong to the delegation and are hidden.
  if (m_mode == kBetrayal) {
    CWarCorpsList candidates;
    CWarCorps* current = battle.CurrentCorps();
    if (battle.ArmiesField())
      for (CWarArmy* army : *battle.ArmiesField())
        if (army->IsBetrayalCandidate(current))
          if (CWarCorps* c = army->Corps(0)) candidates.AddTail(c);
    m_list.ModifyStyle(0, LVS_SINGLESEL);
    m_list.Fill(1, &candidates, "WAM", 0);
    candidates.RemoveAll();
    if (CWnd* w = GetDlgItem(kSelectAll)) w->ShowWindow(SW_HIDE);
    m_tabs.ShowWindow(SW_HIDE);
    Invalidate(TRUE);
    RestorePlacement(TRUE);
    return TRUE;
  }
  m_saved = 0;
  m_selectAll = 0;
  m_tabs.DeleteAllItems();
  m_armies.clear();
  if (battle.ArmiesField())
    for (CWarArmy* army : *battle.ArmiesField()) {
      CWarCorps* commander = army->Corps(0);
      CGeneral* g = army->General();
      CUnit* unit = g ? g->Unit() : nullptr;
      // A tab is made only for a player's army that is fighting and whose first corps still
      // stands.
      if (unit == nullptr || !unit->IsPlayerUnit() || !army->IsFighting() || commander == nullptr || !commander->IsStanding())
        continue;
      // The tab index equals the index in m_armies, since both grow together here. TabArmy and
      // OnCancel rely on that.
      const int tab = static_cast<int>(m_armies.size());
      m_tabs.InsertItem(tab, g->Name());
      m_armies.push_back(army);
      // Records the flags as they are on opening, for OnCancel. Each tab takes five bits: corps
      // number 3 on tab 2 is bit 3 + 5 * 2 = 13. Tabs stay apart as long as corps numbers are
      // below 5, and OnCancel must use the same formula.
      for (CWarCorps* c : army->CorpsList())
        if (c->IsDelegated() && c->Number() + 5 * tab < 32) m_saved |= 1u << (c->Number() + 5 * tab);
    }
  // With no army to delegate the dialog closes before it is shown, and Run returns 0.
  if (m_armies.empty()) {
    EndDialog(0);
    return TRUE;
  }
  m_list.ModifyStyle(LVS_SINGLESEL, 0);
  m_tabs.SetCurSel(0);
  FillTab(0);
  RestorePlacement(TRUE);
  return TRUE;
}

void CWarCorpsSelectDlg::FillTab(int tab) {
  m_tab = tab;
  CWarArmy* army = TabArmy(tab);
  if (army == nullptr) return;
  m_list.Fill(5, &army->CorpsList(), "WAM", 1);
  // Passing -1 works the button's state out from the ticks just filled in.
  UpdateSelectAll(-1);
}

// With 0 or 1 the state is set outright; with -1 it follows the ticks. All ticked turns it on,
// none ticked turns it off, and anything between keeps the former state: after 5 of 5, unticking
// down to 3 still offers to clear, and only 0 switches back.
void CWarCorpsSelectDlg::UpdateSelectAll(int all) {
  // The state is one bit per tab in a 32-bit word, and a shift by 32 or more would be undefined.
  if (m_tab < 0 || m_tab >= 32) return;
  const u32 bit = 1u << m_tab;
  bool selected = (m_selectAll & bit) != 0;
  if (all >= 0) {
    selected = all != 0;
  } else {
    const int n = m_list.GetItemCount();
    const int ticked = m_list.CountChecked();
    if (n > 0 && ticked == n) selected = true;
    if (ticked == 0) selected = false;
  }
  SetDlgItemText(kSelectAll, selected ? "전 해제" : "전 선택");
  m_selectAll = selected ? m_selectAll | bit : m_selectAll & ~bit;
}

void CWarCorpsSelectDlg::OnSelectAll() {
  char text[16] = {};
  GetDlgItemText(kSelectAll, text, sizeof text);
  // The caption itself tells what the button does next, so this text must match the one
  // UpdateSelectAll writes.
  const bool select = std::strcmp(text, "전 선택") == 0;
  m_list.CheckAll(select ? TRUE : FALSE);
  UpdateSelectAll(select ? 1 : 0);
}

BOOL CWarCorpsSelectDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr) return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
  if (header->idFrom == static_cast<UINT_PTR>(kTabs)) {
    if (header->code == TCN_SELCHANGING) {
      m_list.SaveProfile("WAM", 1);
      // Stores the ticks of the tab being left; FillTab for the next tab deletes these rows.
      m_list.ApplyDelegation();
    } else if (header->code == TCN_SELCHANGE) {
      FillTab(m_tabs.GetCurSel());
    }
    return TRUE;
  }
  if (header->idFrom == static_cast<UINT_PTR>(kSelectListId)) {
    if (header->code == LVN_COLUMNCLICK) {
      m_list.SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    } else if (header->code == NM_CLICK && m_mode == kDelegation) {
      // The base handles the click before the ticks are counted, so a tick it changes is included.
      // Returning here keeps the notification from reaching the base twice.
      const BOOL result = CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
      UpdateSelectAll(-1);
      return result;
    } else if (header->code == NM_DBLCLK && m_mode == kBetrayal) {
      DWORD_PTR data = 0;
      if (m_list.GetFirstSelectedData(&data) >= 0) OnOK();
    }
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

void CWarCorpsSelectDlg::OnOK() {
  if (m_mode == kBetrayal) {
    DWORD_PTR data = 0;
    CBattle& battle = g_World.Battle();
    CWarInfoDlg* info = battle.InfoDlg();
    if (m_list.GetFirstSelectedData(&data) >= 0 && data != 0 && info != nullptr) {
      auto* corps = reinterpret_cast<CWarCorps*>(data);
      // The mark and the info window's selected field name the target, so both are set before the
      // command is issued for the current corps. With no row selected the dialog just closes.
      corps->SetMark(CWarFieldObject::kMarkContactTarget, true);
      info->SelectedField() = corps;
      IssueCommand(battle.CurrentCorps(), kWarBetrayal);
    }
    EndDialog(IDOK);
    return;
  }
  // Only the visible tab is left to store, since the others were stored when they were left.
  m_list.ApplyDelegation();
  EndDialog(IDOK);
}

// Ticks of tabs already left have been written to the corps, so closing is not enough: the flags
// of each listed army are put back from m_saved. The betrayal changes nothing before OK and needs
// no undoing.
void CWarCorpsSelectDlg::OnCancel() {
  if (m_mode == kDelegation)
    for (int tab = 0; tab < static_cast<int>(m_armies.size()); ++tab)
      for (CWarCorps* c : m_armies[static_cast<std::size_t>(tab)]->CorpsList()) {
        const u32 bit = c->Number() + 5u * static_cast<u32>(tab);
        c->SetFlag(CWarCorps::kDelegatedMask, bit < 32 && (m_saved & (1u << bit)) ? 1 : 0);
      }
  EndDialog(IDCANCEL);
}

void CWarCorpsSelectDlg::OnDestroy() {
  // The profile numbers match those used in filling: 0 for the betrayal, 1 for the delegation.
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile("WAM", m_mode == kBetrayal ? 0 : 1);
  CTarvas3Dlg::OnDestroy();
}

void CWarCorpsSelectDlg::OnHelp() {
  if (auto* app = dynamic_cast<CTarvas3App*>(AfxGetApp())) app->ShowHelpContext(m_mode == kBetrayal ? 4750 : 2920);
}

// ---- the war situation ----

CWarSituationDlg::CWarSituationDlg() : CTarvas3Dlg("WST", kTemplate) {}
CWarSituationDlg::~CWarSituationDlg() {
  for (CDIB*& face : m_faces)
    if (face != nullptr) face->Release();
}

BOOL CWarSituationDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  CBattle& battle = g_World.Battle();
  CTarvas3Doc* doc = g_World.DocumentField();
  for (u32 side = 0; side < 2 && battle.ArmiesField() != nullptr; ++side) {
    const CWarArmy* army = battle.ArmiesField()->MainArmyOfSide(side);
    CGeneral* g = army ? army->General() : nullptr;
    // A side without a main army or general keeps the texts of the dialog template.
    if (g == nullptr) continue;
    const bool defenders = side == kSideDefenders;
    const CNation* nation = g->Nation();
    SetDlgItemText(defenders ? 1927 : 1926, nation ? nation->Name() : "");
    SetDlgItemText(defenders ? 1929 : 1928, g->Name());
    CDIB* face = doc != nullptr ? doc->CreateFaceImage(g) : nullptr;
    if (face == nullptr) continue;
    // The slot takes over the new face's reference and gives up the old one; the destructor
    // releases the last. It is filled before the control is reset, because WindowProc answers the
    // control's image request from m_faces.
    CDIB*& slot = m_faces[side];
    if (slot != nullptr) slot->Release();
    slot = face;
    if (auto* control = dynamic_cast<CVOWindow*>(GetDlgItem(defenders ? 1934 : 1933))) {
      control->ResetBuffer(face);
      control->FitWindowToImage(0);
    }
  }
  RestorePlacement(TRUE);
  return TRUE;
}

LRESULT CWarSituationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A picture control asks for its image with its id in wParam and the place for the pointer in
  // lParam. The answer is 1 with an image and 0 without; no reference is added, so the dialog
  // stays the owner.
  if (message == VOCM_GETIMAGE) {
    CDIB* face = wParam == 1933 ? m_faces[kSideAttackers] : wParam == 1934 ? m_faces[kSideDefenders] : nullptr;
    auto** answer = reinterpret_cast<CDIB**>(lParam);
    if (answer == nullptr || face == nullptr) return 0;
    *answer = face;
    return 1;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CWarSituationDlg::Refresh() {
  CBattle& battle = g_World.Battle();
  CTarvas3Doc* doc = g_World.DocumentField();
  // May be called at any time: without the window, outside the battle display or with no armies it
  // returns untouched.
  if (m_hWnd == nullptr || doc == nullptr || doc->DisplayMode() != CTarvas3Doc::kDisplayBattle ||
      battle.ArmiesField() == nullptr)
    return;
  u32 totals[2] = {0, 0};
  char text[16];
  for (CWarArmy* army : *battle.ArmiesField()) {
    if (!army->IsInBattle()) continue;
    const bool attackers = army->IsAttackerSide();
    // Food is shown for the main army alone, while soldiers are summed over all armies of the side
    // in battle: 3000 in the main army and 2000 in a supporting one show as 5000.
    if (army->IsMain()) {
      const CArmyUnit* unit = army->ArmyUnit();
      std::snprintf(text, sizeof text, "%u", unit ? static_cast<unsigned>(unit->Food()) : 0u);
      SetDlgItemText(attackers ? 1266 : 1267, text);
    }
    totals[attackers ? 1 : 0] += army->CorpsList().SoldiersOnField();
  }
  std::snprintf(text, sizeof text, "%u", totals[1]);
  SetDlgItemText(1771, text);
  std::snprintf(text, sizeof text, "%u", totals[0]);
  SetDlgItemText(1772, text);
}

// ---- the facing choice ----

CWarDirectionDlg::CWarDirectionDlg() : CTarvas3Dlg(kTemplate) {}
CWarDirectionDlg::~CWarDirectionDlg() {
  if (m_picture != nullptr) m_picture->Release();
}

// Returns a direction from 0 to 3, or 4 when nothing was chosen or the dialog cannot run. The
// dialog object belongs to the info window and is used again for each choice.
u8 CWarDirectionDlg::ChooseDirection(CWarCorps* corps) {
  CWarInfoDlg* info = g_World.Battle().InfoDlg();
  if (corps == nullptr || info == nullptr) return 4;
  return info->DirectionDlg().Run(corps, corps->Position());
}

// Splits the picture at x 96 and y 80 into four quadrants. The point (100, 30) is top right and
// gives north, (20, 100) is bottom left and gives south.
u8 CWarDirectionDlg::QuadrantDirection(int x, int y) {
  const bool right = x >= 96;
  const bool below = y >= 80;
  if (!right) return below ? kWarSouth : kWarWest;
  return below ? kWarEast : kWarNorth;
}

u8 CWarDirectionDlg::Run(CWarCorps* corps, const CMapPoint& cell) {
  m_corps = corps;
  m_cell = cell;
  m_chosen = corps ? corps->Facing() : 4;
  if (corps == nullptr || !GameMainFrameUp() || g_World.Battle().GraphicsField() == nullptr) return 4;
  const INT_PTR result = DoModal();
  const u8 chosen = m_chosen;
  // Cleared only after DoModal, since the drawing, the timer and the WM_DESTROY handling all use
  // the corps while the dialog is up.
  m_corps = nullptr;
  return result == IDOK && chosen < 4 ? chosen : 4;
}

// Draws the whole picture anew: even ground, the excerpt of the field, then the corps. It needs
// m_corps and m_excerpt set, which Run and OnInitDialog do before the first call.
void CWarDirectionDlg::BuildScene() {
  CWarGraphics* field = g_World.Battle().GraphicsField();
  if (m_picture == nullptr || field == nullptr) return;
  BYTE* bits = m_picture->GetBits();
  if (bits == nullptr) return;
  const int stride = m_picture->GetStride();
  // Clears each row first, so that a part the field does not cover shows no remains of the
  // previous scene.
  for (int y = 0; y < kHeight; ++y) std::memset(m_picture->GetPixelAddress(0, y), 10, static_cast<std::size_t>(kWidth));
  (void)stride;
  field->Blit(m_picture, 0, 0, kWidth, kHeight, m_excerpt.left, m_excerpt.top, CDIB::kNoKey);
  // The corps turned to the chosen direction on its cell.
  CDIB* sprite = field->GetSprite(CorpsSpriteCode(m_corps->Graphic(0), 0, m_chosen < 4 ? m_chosen : m_corps->Facing(), 1),
                                  kWarSpriteCorps);
  if (sprite != nullptr) {
    // The position is in field coordinates, and taking off the excerpt's corner makes it relative
    // to the picture: x 500 with the excerpt starting at 450 lands at 50.
    const CMapPoint at = m_corps->PicturePosition();
    sprite->Blit(m_picture, at.x - m_excerpt.left, at.y - m_excerpt.top, sprite->GetWidth(), sprite->GetHeight(), 0, 0, 0);
    // A corps sprite comes without a reference.
    sprite->AddRef();
    sprite->Release();
  }
  if (auto* control = dynamic_cast<CVOWindow*>(GetDlgItem(1200))) {
    control->ResetBuffer(m_picture);
    control->InvalidateRect(nullptr, FALSE);
  }
}

BOOL CWarDirectionDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  CWarGraphics* field = g_World.Battle().GraphicsField();
  const CMapPoint corner = CellToScreenPoint(CMapPoint(static_cast<s16>(m_cell.x - 1), m_cell.y));
  m_excerpt = CRect(corner.x, corner.y - 32, corner.x + kWidth, corner.y - 32 + kHeight);
  if (m_picture != nullptr) m_picture->Release();
  m_picture = new CDIB;
  m_picture->AddRef();
  // The field's header gives the picture the same format, and the negative height makes it
  // top-down, with row 0 at the top. If creation fails the picture is dropped, and the choice goes
  // on without a preview.
  if (field == nullptr || !m_picture->CreateLike(field->GetHeader(), kWidth, -kHeight, 10)) {
    m_picture->Release();
    m_picture = nullptr;
  }
  if (auto* control = dynamic_cast<CVOWindow*>(GetDlgItem(1200)); control != nullptr && m_picture != nullptr) {
    control->ResetBuffer(m_picture);
    control->FitWindowToImage(0);
  }
  BuildScene();
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  POINT cursor{};
  GetCursorPos(&cursor);
  CRect r;
  GetWindowRect(&r);
  RECT desk{};
  GetWorkAreaRect(&desk);
  const int half = r.Width() / 2, halfH = r.Height() / 2;
  // Centres the window on the cursor but keeps it in the work area. With a right edge of 1920 and
  // a half width of 120, a cursor at 1900 is held at 1800, so the window ends at 1920. If the
  // window is wider than the area, the left edge wins.
  const int cx = std::max<int>(static_cast<int>(desk.left) + half, std::min<int>(static_cast<int>(desk.right) - half, cursor.x));
  const int cy = std::max<int>(static_cast<int>(desk.top) + halfH, std::min<int>(static_cast<int>(desk.bottom) - halfH, cursor.y));
  SetWindowPos(nullptr, cx - half, cy - halfH, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The picture does not report moves outside itself, so the timer polls the cursor to notice that
  // it has left.
  SetTimer(kTimerId, 100, nullptr);
  // FALSE tells the dialog manager to leave the focus on the cancel button, where it was just put.
  return FALSE;
}

void CWarDirectionDlg::Turn(u8 direction) {
  // Skips an unchanged direction, so that mouse moves within one quadrant do not redraw the scene.
  if (direction >= 4 || direction == m_chosen) return;
  m_chosen = direction;
  BuildScene();
}

void CWarDirectionDlg::PointerAt(int x, int y) {
  m_inside = x >= 0 && y >= 0 && x < kWidth && y < kHeight;
  if (m_inside) Turn(QuadrantDirection(x, y));
}

LRESULT CWarDirectionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    POINT p{};
    GetCursorPos(&p);
    CWnd* picture = GetDlgItem(1200);
    if (picture != nullptr) {
      picture->ScreenToClient(&p);
      // With the pointer off the picture, the preview goes back to the corps's present facing.
      if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) {
        m_inside = false;
        if (m_corps != nullptr) Turn(m_corps->Facing());
      }
    }
    return 0;
  }
  if (message == VOCM_GETIMAGE) {
    auto** answer = reinterpret_cast<CDIB**>(lParam);
    if (wParam != 1200 || answer == nullptr || m_picture == nullptr) return 0;
    *answer = m_picture;
    return 1;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == 1200) {
    // The picture's mouse: its moves turn the corps, its buttons decide.
    const int x = static_cast<int>(static_cast<s16>(LOWORD(static_cast<DWORD>(lParam))));
    // The coordinates are packed as two 16-bit halves. The cast to s16 keeps the sign, so 65535
    // becomes -1 and PointerAt sees it as outside.
    const int y = static_cast<int>(static_cast<s16>(HIWORD(static_cast<DWORD>(lParam))));
    switch (HIWORD(wParam)) {
      case VOCN_MOUSEMOVE: PointerAt(x, y); return 0;
      case VOCN_LBUTTONDOWN:
        // Takes the direction from the click itself, so the choice is right even if no move came
        // before it.
        PointerAt(x, y);
        OnOK();
        return 0;
      case VOCN_RBUTTONDOWN: OnCancel(); return 0;
      default: return 0;
    }
  }
  if (message == WM_DESTROY) {
    KillTimer(kTimerId);
    if (m_corps != nullptr) m_corps->DisplayKeyField() = MakeFineDrawKey(m_corps->Position(), 7);
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// The choice stays in m_chosen, where Run reads it after DoModal returns.
void CWarDirectionDlg::OnOK() { EndDialog(IDOK); }

void CWarDirectionDlg::OnCancel() {
  m_chosen = 4;
  EndDialog(IDCANCEL);
}
