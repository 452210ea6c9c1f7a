/*
 * Shows one city in a window of tabbed pages and, for the player's own city, runs the commands
 * behind its buttons. SetCity is the centre: it stores the city, sets which buttons are enabled
 * and passes the city on to the current page and to the open general and unit lists. Button clicks
 * arrive in OnCommand, where the derived window tries its own ids before the base class. A command
 * typically lets the player pick from a list or a modal dialog, changes the world and ends with a
 * refresh that leads back to SetCity. Closing the window and moving to another city are requested
 * from the main frame. Commands that form or place a unit hand over to the world's unit
 * controller.
 */
#include "dialogs/city/CityDlg.h"
#include "units/command/UnitList.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/InfoWindows.h"
#include "dialogs/city/CityCommandDlgs.h"
#include "dialogs/city/CityPages.h"
#include "framework/pictures/Sprite.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "units/command/MoveUnitDlg.h"
#include "units/command/UnitController.h"
#include "units/transport/CaravanUnit.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr LPCSTR kKey = "CT";
constexpr UINT kBackground = IDB_CITY_BACKGROUND;

// The frame's commands the window sends.
constexpr UINT kCloseGeneralWindow = 109;
constexpr UINT kCloseCityWindow = 107;
constexpr UINT kCloseGeneralList = 123;
constexpr UINT kCloseUnitList = 125;
constexpr UINT kNationWindow = 154;
constexpr UINT kGeneralWindow = 156;
constexpr UINT kCityWindow = 158;
constexpr u32 kHintCityChanged = 3;
constexpr u32 kCityCode = 13;

// The unit buttons: id, kind (0 for sortie and disband), the four bitmaps, the leader list's
// special column set.
struct CUnitButton {
  // Also the control id the button is created with, so OnCommand can find the row from a click.
  int id;
  // Zero keeps a row out of the loops that enable and dispatch by kind; such buttons are handled
  // by their id.
  u32 kind;
  UINT bitmaps[4];
  int columns;
};
// The row order is also the screen order: CreateUnitButtons fills two columns from left to right,
// then goes down.
constexpr CUnitButton kButtonTable[CUserCityDlg::kUnitButtons] = {
    {1071, kUnitKindArmy, {808, 770, 771, 772}, 6},       {1072, kUnitKindTransport, {805, 806, 807, 809}, 7},
    {1073, kUnitKindWork, {789, 790, 791, 792}, 8},       {1074, kUnitKindEnvoy, {793, 794, 795, 796}, 9},
    {1075, kUnitKindSpy, {785, 786, 787, 788}, 10},       {1076, kUnitKindMove, {773, 774, 775, 776}, 0},
    {1077, kUnitKindCaravan, {801, 802, 803, 804}, 12},   {1078, kUnitKindMigration, {777, 778, 779, 780}, 13},
    {1132, 0, {797, 798, 799, 800}, 0},                    {1349, 0, {781, 782, 783, 784}, 0},
};
constexpr int kLordColumns = 15, kRecruitColumns = 14, kBuyColumns = 16, kSellColumns = 17;

// Mode 1 exchanges food for gold and mode 0 gold for food, as the buttons 1313 and 1312 pass them
// to Trade.
int MarketColumns(int mode) { return mode == 1 ? kSellColumns : kBuyColumns; }

// A null unit gives kind 0, which matches no unit button that goes through FormUnit.
u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit != nullptr ? unit->Kind(kind) : u8(0);
}

// The four pictures side by side: the strip of a picture button, one reference.
CPhasedSprite* ButtonStrip(const UINT (&bitmaps)[4]) {
  CDIB looks[4];
  for (int i = 0; i < 4; ++i)
    if (!looks[i].LoadFromResource(bitmaps[i])) return nullptr;
  // The first picture sets the cell size for the whole strip, so the four bitmaps of a button need
  // the same dimensions.
  const int w = looks[0].GetWidth(), h = looks[0].GetHeight();
  auto* strip = new CPhasedSprite;
  // The reference is taken before anything can fail, so the Release on the failure path gives back
  // exactly this one. On success it passes to the caller.
  strip->AddRef();
  if (!strip->CreateLike(looks[0].GetHeader(), 4 * w, h, 0)) {
    strip->Release();
    return nullptr;
  }
  // Picture i starts at i * w: with pictures 40 wide they land at 0, 40, 80 and 120. No colour key
  // is used, so the pixels are copied as they are.
  for (int i = 0; i < 4; ++i) looks[i].Blit(strip, i * w, 0, w, h, 0, 0, CDIB::kNoKey);
  strip->OnChanged();
  strip->SetColumnCount(4);
  return strip;
}

// The sum is made in 32 bits before the limit is applied. With 45000 in the field and 30000 added,
// 75000 reaches SetWordMax50000; in 16 bits it would already have wrapped to 9464.
void AddCapped(u16& field, u32 amount) { SetWordMax50000(field, static_cast<u32>(field) + amount); }

}  // namespace

// ---- CCityDlg ----

IMPLEMENT_DYNAMIC(CCityDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CCityDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_MOUSEMOVE()
  ON_NOTIFY(TCN_SELCHANGE, CCityDlg::kTabsId, OnTabChange)
END_MESSAGE_MAP()

CCityDlg::CCityDlg(UINT nIDTemplate, CWnd* pParent) : CTarvas3Dlg(kKey, nIDTemplate, pParent) {
  m_nBackground = kBackground;
}

// The lists and the page object are owned here. The page's window may already be gone, because
// Windows destroys child windows with their parent, so its handle is tested before DestroyWindow
// while the object is deleted either way.
CCityDlg::~CCityDlg() {
  DestroyModelessDlg(m_pGeneralList);
  DestroyModelessDlg(m_pUnitList);
  if (m_pPage != nullptr) {
    if (m_pPage->m_hWnd != nullptr) m_pPage->DestroyWindow();
    delete m_pPage;
  }
}

BOOL CCityDlg::CreateWindowFor(CWnd* parent) { return Create(m_nIDTemplate, parent); }

// The tab control is attached and filled before a page is chosen, since SelectPage sets the tab
// selection and centres the page in that control.
BOOL CCityDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_tabs.SubclassDlgItem(kTabsId, this);
  static const char* const kTabs[kPageCount] = {"일반", "문화", "수지", "특산품", "아이템", "교역", "징병"};
  for (int i = 0; i < kPageCount; ++i) m_tabs.InsertItem(i, kTabs[i]);
  RestorePlacement(FALSE);
  RestorePage();
  // Still -1 means that no page was restored, so the first one is opened.
  if (m_nPage == -1) SelectPage(0);
  // SelectPage leaves the focus on the tabs, so the close button gets it afterwards. Returning
  // FALSE then tells the dialog manager to leave the focus where it was put.
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->SetFocus();
  return FALSE;
}

// An index out of range opens page 0 instead of failing. The result is FALSE when the page could
// not be created, because SelectPage then leaves no page behind.
BOOL CCityDlg::SetCurrentPage(int nPage) {
  SelectPage(nPage >= 0 && nPage < kPageCount ? nPage : 0);
  return m_pPage != nullptr;
}

// Replaces the current page. The old one is destroyed first and m_nPage stays -1 until the new
// window exists, so a failure on the way leaves a consistent state without a page. Choosing the
// page already shown does nothing.
void CCityDlg::SelectPage(int index) {
  if (index == m_nPage && m_pPage != nullptr) return;
  CTarvas3Frame::CloseTooltip();
  if (m_pPage != nullptr) {
    m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
  }
  m_nPage = -1;
  if (index < 0 || index >= kPageCount) return;
  // Setting the selection from code sends no TCN_SELCHANGE, so this does not come back through
  // OnTabChange.
  m_tabs.SetCurSel(index);
  CCityPage* page = NewCityPage(index, this);
  if (page == nullptr) return;
  if (!page->Create(CityPageTemplate(index), this)) {
    delete page;
    return;
  }
  m_pPage = page;
  m_nPage = index;
  // The page gets the window's current city, which is still null if SetCity has not been called
  // yet.
  page->SetCity(m_pCity);
  page->CenterInTabCtrl(&m_tabs);
  ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  page->ShowWindow(SW_SHOW);
  m_tabs.SetFocus();
}

// The notification arrives after the control has switched, so GetCurSel already gives the new tab.
void CCityDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  SelectPage(m_tabs.GetCurSel());
  *pResult = 0;
}

// An id that the dialog's template lacks is passed over, which lets the base class serve templates
// with different buttons.
void CCityDlg::EnableItem(int id, bool enable) {
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Makes the window show the given city and brings buttons, page and lists into line with it. A
// null city is stored, but the display stays as it was.
void CCityDlg::SetCity(CCity* city, BOOL redraw) {
  m_pCity = city;
  if (city == nullptr) return;
  char caption[64];
  std::snprintf(caption, sizeof caption, "도시정보 :  %s", city->Name());
  SetWindowText(caption);
  // From here a null owner stands for an unowned city, and the conditions below test it before
  // asking the nation anything.
  CNation* owner = city->IsUnowned() ? nullptr : city->OwnerNation();
  EnableItem(1112, owner != nullptr);
  EnableItem(1106, city->PersonCount() > 0);
  EnableItem(151, city->UnitCount() > 0);
  // Stepping to the previous or next city needs a second city of the same nation.
  const bool several = owner != nullptr && owner->CityCount() > 1;
  EnableItem(1096, several);
  EnableItem(1097, several);
  if (GetDlgItem(1107) != nullptr) EnableItem(1107, city->HasOtherCities());
  if (GetDlgItem(1108) != nullptr) EnableItem(1108, owner == nullptr || owner->HasSonGeneral());
  if (m_pPage != nullptr) {
    if (m_pPage->NeedsRebuild()) {
      // The index is kept because m_nPage is reset before SelectPage builds the page anew. The new
      // page receives this city through m_pCity, which was set at the top.
      const int index = m_nPage;
      m_pPage->DestroyWindow();
      delete m_pPage;
      m_pPage = nullptr;
      m_nPage = -1;
      SelectPage(index);
    } else {
      m_pPage->SetCity(city);
    }
  }
  if (redraw) UpdateWindow();
  // A list with nothing left to show is closed rather than shown empty; the pointer is tested
  // again before the list is given the city.
  if (m_pGeneralList != nullptr && city->PersonCount() == 0) DestroyModelessDlg(m_pGeneralList);
  if (m_pGeneralList != nullptr) m_pGeneralList->ShowCityOwn(city);
  if (m_pUnitList != nullptr && city->UnitCount() == 0) DestroyModelessDlg(m_pUnitList);
  if (m_pUnitList != nullptr) m_pUnitList->ShowCity(city);
}

void CCityDlg::Refresh() {
  // The city may have been given up or lost its place since it was shown. The window then asks the
  // frame to close it instead of reading the city further.
  if (m_pCity == nullptr || !m_pCity->IsPlaced()) {
    SendToFrame(kCloseCityWindow, nullptr);
    return;
  }
  SetCity(m_pCity, IsWindowVisible());
}

// Searches backwards through the world's city table, wrapping at the start, for the nearest placed
// city with the same owner. Null means there is none to go to.
CCity* CCityDlg::PrevCity() const {
  if (m_pCity == nullptr || m_pCity->IsUnowned() || m_pCity->OwnerNation()->CityCount() < 2) return nullptr;
  u8 index = 0;
  m_pCity->Index(index);
  for (int step = 1; step < kCityCount; ++step) {
    // Adding kCityCount before subtracting keeps the value from going negative. In a table of 10,
    // index 2 and step 3 give (2 + 10 - 3) % 10 = 9. Steps from 1 to kCityCount - 1 visit the
    // other slots once and never the city itself.
    CCity* city = g_World.City(static_cast<u32>((index + kCityCount - step) % kCityCount));
    if (city->IsPlaced() && city->OwnerIndex() == m_pCity->OwnerIndex()) return city;
  }
  return nullptr;
}

// The counterpart of PrevCity, searching upwards and wrapping at the end: in a table of 10, index
// 8 and step 3 give 1.
CCity* CCityDlg::NextCity() const {
  if (m_pCity == nullptr || m_pCity->IsUnowned() || m_pCity->OwnerNation()->CityCount() < 2) return nullptr;
  u8 index = 0;
  m_pCity->Index(index);
  for (int step = 1; step < kCityCount; ++step) {
    CCity* city = g_World.City(static_cast<u32>((index + step) % kCityCount));
    if (city->IsPlaced() && city->OwnerIndex() == m_pCity->OwnerIndex()) return city;
  }
  return nullptr;
}

// Reuses the list window if it is already open and creates it otherwise. If creation fails, or the
// city has nobody to show, the list is destroyed again, so no empty window stays behind.
void CCityDlg::OpenGeneralList() {
  if (m_pGeneralList == nullptr) {
    m_pGeneralList = new CGeneralListDlg(this, "CGL");
    if (!m_pGeneralList->CreateWindowFor(this)) {
      DestroyModelessDlg(m_pGeneralList);
      return;
    }
  }
  if (m_pCity == nullptr || m_pCity->PersonCount() == 0 || !m_pGeneralList->ShowCityOwn(m_pCity)) {
    DestroyModelessDlg(m_pGeneralList);
    return;
  }
  m_pGeneralList->Show();
}

// Works like OpenGeneralList, with the city's units in place of its persons.
void CCityDlg::OpenUnitList() {
  if (m_pUnitList == nullptr) {
    m_pUnitList = new CUnitListDlg(this, "CUL");
    if (!m_pUnitList->CreateList(this)) {
      DestroyModelessDlg(m_pUnitList);
      return;
    }
  }
  if (m_pCity == nullptr || m_pCity->UnitCount() == 0 || !m_pUnitList->ShowCity(m_pCity)) {
    DestroyModelessDlg(m_pUnitList);
    return;
  }
  m_pUnitList->Show();
}

// The record travels as a raw pointer in lParam, so it must still be valid when the command is
// handled. Without a main frame the request is dropped.
void CCityDlg::SendToFrame(UINT command, const void* record) {
  CWnd* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return;
  // The frame destroys this window on 107: the request waits until this handler has returned.
  if (command == kCloseCityWindow) {
    frame->PostMessage(WM_COMMAND, command, reinterpret_cast<LPARAM>(record));
    return;
  }
  // Sent rather than posted, so the frame has finished with the command when this returns.
  frame->SendMessage(WM_COMMAND, command, reinterpret_cast<LPARAM>(record));
}

BOOL CCityDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Requests that carry a record in lParam with notification code 0 are passed on to the frame
  // unchanged. The ids are checked as well, because an ordinary button click also has code 0 and a
  // nonzero lParam, its window handle.
  if (lParam != 0 && HIWORD(wParam) == 0 && (id == kCloseGeneralWindow || id == kNationWindow || id == kGeneralWindow)) {
    SendToFrame(id, reinterpret_cast<const void*>(lParam));
    return TRUE;
  }
  switch (id) {
    case kCloseGeneralList: DestroyModelessDlg(m_pGeneralList); return TRUE;
    case kCloseUnitList: DestroyModelessDlg(m_pUnitList); return TRUE;
    case 1112:
      if (m_pCity != nullptr && !m_pCity->IsUnowned()) SendToFrame(kNationWindow, m_pCity->OwnerNation());
      return TRUE;
    case 1106: OpenGeneralList(); return TRUE;
    case 151: OpenUnitList(); return TRUE;
    case 1096:
      if (CCity* city = PrevCity()) SendToFrame(kCityWindow, city);
      return TRUE;
    case 1097:
      if (CCity* city = NextCity()) SendToFrame(kCityWindow, city);
      return TRUE;
    default: break;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// The window does not destroy itself: it posts the close request and the frame does the rest.
void CCityDlg::OnCancel() { SendToFrame(kCloseCityWindow, nullptr); }
void CCityDlg::OnClose() { OnCancel(); }

void CCityDlg::OnMouseMove(UINT, CPoint point) {
  if (m_pPage == nullptr || m_pPage->m_hWnd == nullptr) return;
  CRect rect;
  m_pPage->GetWindowRect(&rect);
  // The page's rectangle is in screen coordinates, so the point is converted before the test, and
  // Hover receives screen coordinates too.
  ClientToScreen(&point);
  if (rect.PtInRect(point)) m_pPage->Hover(point);
}

// The two lists follow the window, so a command that hides it, such as Abandon, takes them off the
// screen as well.
BOOL CCityDlg::Hide() {
  if (m_pGeneralList != nullptr) m_pGeneralList->Hide();
  if (m_pUnitList != nullptr) m_pUnitList->Hide();
  return CTarvas3Dlg::Hide();
}

BOOL CCityDlg::Show() {
  const BOOL shown = CTarvas3Dlg::Show();
  if (m_pGeneralList != nullptr) m_pGeneralList->Show();
  if (m_pUnitList != nullptr) m_pUnitList->Show();
  return shown;
}

BOOL CCityDlg::OnPaletteChange(CWnd* pChanger) {
  // Of the pages, only the one with index 1 is told of a palette change here.
  if (m_nPage == 1 && m_pPage != nullptr) m_pPage->OnRepaintNotice(pChanger);
  return CTarvas3Dlg::OnPaletteChange(pChanger);
}

// The page and the two lists go with the window; their objects are deleted with this one.
void CCityDlg::OnDestroy() {
  if (m_pGeneralList != nullptr) m_pGeneralList->Hide();
  if (m_pUnitList != nullptr) m_pUnitList->Hide();
  CTarvas3Dlg::OnDestroy();
}

// ---- CCompCityDlg ----

IMPLEMENT_DYNAMIC(CCompCityDlg, CCityDlg)

CCompCityDlg::CCompCityDlg(CWnd* pParent) : CCityDlg(IDD_COMP_CITY, pParent) {}

// ---- CUserCityDlg ----

IMPLEMENT_DYNAMIC(CUserCityDlg, CCityDlg)

CUserCityDlg::CUserCityDlg(CWnd* pParent) : CCityDlg(IDD_USER_CITY, pParent) {}

// A single static entry that stands for having no leader. FormUnit recognises it by its address
// and turns it into a null leader, so it must not be copied or treated as a person of the world.
CGeneral* CUserCityDlg::NoLeaderEntry() {
  static CGeneral entry;
  static bool named = false;
  if (!named) {
    entry.SetName("장군없음");
    named = true;
  }
  return &entry;
}

// The base class runs first because the buttons are placed relative to the tab control it
// attaches.
BOOL CUserCityDlg::OnInitDialog() {
  const BOOL result = CCityDlg::OnInitDialog();
  CreateUnitButtons();
  return result;
}

void CUserCityDlg::CreateUnitButtons() {
  CRect tabs;
  m_tabs.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  const int left = tabs.right + 12, top = tabs.top + 4;
  for (int i = 0; i < kUnitButtons; ++i) {
    // The column is i % 2 and the row i / 2, with a gap of 4 pixels: button 5 stands in the right
    // column of the third row.
    const int x = left + (i % 2) * (kButtonWidth + 4), y = top + (i / 2) * (kButtonHeight + 4);
    CDIBButton& button = m_buttons[i];
    if (!button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(x, y, x + kButtonWidth, y + kButtonHeight),
                       this, static_cast<UINT>(kButtonTable[i].id)))
      continue;
    button.SetImage(ButtonStrip(kButtonTable[i].bitmaps));
  }
}

// Sets the buttons of the player's window, then lets the base class store the city and update the
// rest. A null city goes straight to the base class.
void CUserCityDlg::SetCity(CCity* city, BOOL redraw) {
  if (city != nullptr) {
    CNation* owner = city->IsUnowned() ? nullptr : city->OwnerNation();
    EnableItem(1111, !city->IsCapital());
    EnableItem(1064, city->CanMoveGenerals());
    EnableItem(1313, city->CanTradeFoodForGold());
    EnableItem(1312, city->CanTradeGoldForFood());
    EnableItem(1103, city->CanBanish());
    EnableItem(1080, city->HasActiveGeneral());
    EnableItem(1061, owner != nullptr && owner->CanMarryOffPrincess());
    EnableItem(1105, city->CanHoldBanquet());
    for (const CUnitButton& b : kButtonTable) {
      if (b.kind == 0) continue;
      // The list is needed just for the call and is made anew for each kind; what counts here is
      // the number returned.
      CGeneralList leaders;
      // A caravan can travel without a leader, so it has a test of its own instead of the number
      // of possible leaders.
      EnableItem(b.id, b.kind == kUnitKindCaravan ? city->CanSendCaravan() : city->CanCreateUnit(leaders, b.kind) > 0);
    }
    CUnitList units;
    EnableItem(1132, city->ListActiveInsideUnits(units) > 0);
    // The list still holds the result of the sortie query, so it is emptied before the second one.
    units.RemoveAll();
    EnableItem(1349, city->ListInsideUnits(units) > 0);
    CheckDlgButton(1262, city->Conscription() ? BST_CHECKED : BST_UNCHECKED);
  }
  CCityDlg::SetCity(city, redraw);
}

BOOL CUserCityDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != 0 && HIWORD(wParam) != BN_CLICKED) return CCityDlg::OnCommand(wParam, lParam);
  // The command handlers use m_pCity without testing it, so no command gets past this point
  // without a city.
  if (m_pCity == nullptr) return CCityDlg::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case 1111: Delegate(); return TRUE;
    case 1064: ChangeLord(); return TRUE;
    case 1313: Trade(1); return TRUE;
    case 1312: Trade(0); return TRUE;
    case 1103: Banish(); return TRUE;
    case 1080: Recruit(); return TRUE;
    case 1061: Marry(); return TRUE;
    case 1105: HoldBanquet(); return TRUE;
    case 1107: Abandon(); return TRUE;
    case 1108: Abdicate(); return TRUE;
    case 1134: BuildRoads(false); return TRUE;
    case 1136: BuildRoads(true); return TRUE;
    case 1262: ToggleConscription(); return TRUE;
    // Caught before the table loop, because moving generals has its own dialog and reaches
    // FormUnit only in some cases.
    case 1076: MoveGenerals(); return TRUE;
    case 1132: Sortie(); return TRUE;
    case 1349: Disband(); return TRUE;
    default: break;
  }
  for (const CUnitButton& b : kButtonTable)
    if (b.kind != 0 && LOWORD(wParam) == b.id) {
      FormUnit(b.kind);
      return TRUE;
    }
  return CCityDlg::OnCommand(wParam, lParam);
}

void CUserCityDlg::RefreshAll(CNation* nation, CGeneral* person) {
  CTarvas3Frame::RefreshInfoWindows(false, nation, m_pCity, person);
  // Without a frame (or when the frame's refresh skipped this window) the window shows the
  // city again itself.
  if (m_hWnd != nullptr && CTarvas3Frame::Main() == nullptr && m_pCity != nullptr) SetCity(m_pCity, TRUE);
}

// The city is not changed in this function; it runs the dialog and, after OK, updates the frame's
// panes and this window.
bool CUserCityDlg::Delegate() {
  CDelegationDlg dlg(m_pCity, this);
  if (dlg.DoModal() != IDOK) return false;
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->UpdatePanes(kHintCityChanged, kCityCode, m_pCity, 0);
  SetCity(m_pCity, TRUE);
  return true;
}

bool CUserCityDlg::ChangeLord() {
  CGeneralList list;
  // There is no kPersonQueryNotActed here, so a general who has already acted can still be made
  // lord.
  list.CollectInCity(m_pCity, kPersonQueryInUse | kPersonQueryKindGeneral);
  CGeneral* lord = ShowGeneralList(list, true, kLordColumns);
  if (lord == nullptr) return false;
  // The chosen person is already in the city, so he is taken out before being added again with the
  // flag set.
  m_pCity->RemoveGeneral(lord);
  m_pCity->AddGeneral(lord, true);
  SetCity(m_pCity, TRUE);
  return true;
}

// Runs the market with a chosen general who has not yet acted. His specialty is passed to the
// market, and his action is spent only when the market ends with OK, so cancelling costs nothing.
bool CUserCityDlg::Trade(int mode) {
  if (!m_pCity->CheckNotSurrounded()) return false;
  CGeneralList list;
  list.CollectInCity(m_pCity, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryNotActed);
  CGeneral* person = ShowGeneralList(list, true, MarketColumns(mode));
  if (person == nullptr) return false;
  if (g_CityCommandServices.m_market(mode, m_pCity, person->HasCommerceSpecialty(), this) != IDOK) return false;
  // For a general who leads or belongs to a unit the action is recorded on the unit, otherwise on
  // the person.
  if (CUnit* unit = person->Unit()) {
    unit->MarkActed();
  } else {
    person->SetActed(true);
  }
  RefreshAll(m_pCity->OwnerNation(), person);
  return true;
}

bool CUserCityDlg::Banish() {
  CGeneralList list;
  // Without kPersonQueryKindGeneral the list is not limited to generals.
  list.CollectInCity(m_pCity, kPersonQueryInUse);
  CNation* owner = m_pCity->OwnerNation();
  // In the capital the king is taken off the list, so he cannot be picked for banishment.
  if (m_pCity->IsCapital() && owner != nullptr) list.Remove(owner->King());
  CGeneral* person = ShowGeneralList(list, true, 0);
  if (person == nullptr) return false;
  CBanishDlg dlg(person, this);
  if (dlg.DoModal() != IDOK) return false;
  if (owner != nullptr) owner->DismissGeneral(person);
  RefreshAll(owner, nullptr);
  return true;
}

bool CUserCityDlg::Recruit() {
  CGeneralList list;
  list.CollectInCity(m_pCity, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryNotActed);
  CGeneral* person = ShowGeneralList(list, true, kRecruitColumns);
  if (person == nullptr) return false;
  m_pCity->AssignRecruiter(person);
  RefreshAll(m_pCity->OwnerNation(), person);
  return true;
}

bool CUserCityDlg::Marry() {
  CNation* owner = m_pCity->OwnerNation();
  if (owner == nullptr) return false;
  CMarriageDlg dlg(owner, this);
  if (dlg.DoModal() != IDOK || dlg.Husband() == nullptr || dlg.Wife() == nullptr) return false;
  // The marriage is carried out by the husband's own nation; the city's owner steps in when he has
  // none.
  CNation* nation = dlg.Husband()->Nation();
  (nation != nullptr ? nation : owner)->MarryPrincess(dlg.Husband(), dlg.Wife());
  RefreshAll(owner, dlg.Husband());
  return true;
}

void CUserCityDlg::HoldBanquet() {
  m_pCity->HoldBanquet();
  RefreshAll(m_pCity->OwnerNation(), nullptr);
}

// The window and its lists are hidden while AbandonCity runs and come back only if the city was
// kept. The local copy of the pointer keeps the refresh on the same city whatever happens to
// m_pCity meanwhile.
bool CUserCityDlg::Abandon() {
  Hide();
  CCity* city = m_pCity;
  if (AbandonCity(city)) return true;  // the city is given up: the frame closes this window
  Show();
  CTarvas3Frame::RefreshInfoWindows(true, nullptr, city);
  return false;
}

void CUserCityDlg::Abdicate() {
  Hide();
  // The owner is read before the abdication, so the refresh afterwards names the same nation.
  CNation* owner = m_pCity->OwnerNation();
  if (owner != nullptr) owner->Abdicate();
  Show();
  RefreshAll(owner, nullptr);
}

// Both variants run through the replaceable service table and differ in the dialog and the key
// they use. Without OK nothing is refreshed.
void CUserCityDlg::BuildRoads(bool walls) {
  CNation* owner = m_pCity->OwnerNation();
  const int result = walls ? g_CityCommandServices.m_wallStop(owner, "CCL", this)
                           : g_CityCommandServices.m_roadStop(owner, "CRL", this);
  if (result != IDOK) return;
  CTarvas3Frame::RefreshInfoWindows(true, owner, m_pCity);
}

void CUserCityDlg::ToggleConscription() {
  m_pCity->ConscriptionRef().Set(m_pCity->Conscription() ? 0u : 1u);
  // The box is set from the stored value, so it agrees with the city whatever state the click left
  // it in.
  CheckDlgButton(1262, m_pCity->Conscription() ? BST_CHECKED : BST_UNCHECKED);
  RefreshAll(m_pCity->OwnerNation(), nullptr);
}

// Credits the city with what a leader's earlier unit holds, before he gets a unit of another kind.
// FormUnit calls it after SaveCityState, so that the credit falls under the state it restores if
// the new unit is not made.
void CUserCityDlg::ReturnUnitStock(CUnit* old) {
  if (old == nullptr || m_pCity == nullptr) return;
  switch (KindOf(old)) {
    case kUnitKindArmy: {
      auto* army = static_cast<CArmyUnit*>(old);
      // An army holds no gold to hand back, so the cost of each slot with soldiers is credited
      // instead; its food is added as it is.
      for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i)
        if (army->TroopSlot(i).HasSoldiers()) AddCapped(m_pCity->GoldField(), army->TroopSlot(i).Cost(m_pCity, false));
      AddCapped(m_pCity->FoodRef(), army->Food());
      break;
    }
    case kUnitKindTransport:
    case kUnitKindMigration:
      // A null field means that the unit has no cargo of that sort.
      if (u16* gold = old->GoldCargoField()) AddCapped(m_pCity->GoldField(), *gold);
      if (u16* food = old->FoodCargoField()) AddCapped(m_pCity->FoodRef(), *food);
      break;
    case kUnitKindEnvoy:
    case kUnitKindSpy:
    case kUnitKindCaravan:
      if (u16* gold = old->GoldCargoField()) AddCapped(m_pCity->GoldField(), *gold);
      break;
    default: break;
  }
}

// Picks a leader, finds or reuses a unit, lets CreateUnit fill it in and then starts its
// placement. False means that nothing was formed: no possible leader, a cancelled choice, no free
// unit slot or a failed CreateUnit.
bool CUserCityDlg::FormUnit(u32 kind) {
  CCity* city = m_pCity;
  CGeneralList list;
  city->CanCreateUnit(list, kind);
  if (kind == kUnitKindCaravan) list.InsertAt(0, NoLeaderEntry());
  if (list.IsEmpty()) return false;
  int columns = 0;
  for (const CUnitButton& b : kButtonTable)
    if (b.kind == kind) columns = b.columns;
  CGeneral* leader = ShowGeneralList(list, true, columns);
  if (leader == nullptr) return false;
  if (leader == NoLeaderEntry()) leader = nullptr;
  CUnitController& controller = g_World.UnitController();
  // The unit the leader already has decides the path below: one of the same kind is reopened, one
  // of another kind is replaced by a new unit.
  CUnit* previous = leader != nullptr ? leader->Unit() : nullptr;
  // Read before CreateUnit runs, so the placement is told whether he was lord before the command.
  const bool wasLord = leader != nullptr && city->Lord() == leader;
  CUnit* unit = nullptr;
  if (previous != nullptr && KindOf(previous) == kind) {
    unit = previous;
    // The city is saved before anything draws on its stock; RestoreCityState below depends on it.
    controller.SaveCityState(city);
    controller.BeginCommand(unit, 0);
  } else {
    unit = g_World.FreeUnitSlot(kind);
    // Checked before the city is saved or the old stock credited, so running out of slots leaves
    // both untouched.
    if (unit == nullptr) {
      GameMessage("%s유닛을 더 이상 작성할 수 없습니다.", UnitKindName(kind));
      return false;
    }
    controller.SaveCityState(city);
    if (previous != nullptr) ReturnUnitStock(previous);
  }
  if (!CreateUnit(city, unit, leader)) {
    controller.RestoreCityState(city);
    return false;
  }
  // When no placement can begin, the command is called off through the controller.
  if (!controller.BeginPlacement(unit, previous, wasLord)) controller.Cancel(true);
  return true;
}

// Appends the units made in the dialog to the caller's list. Any result other than OK, a failure
// to open included, is returned as IDCANCEL and leaves the list as it was.
int RunCityMoveGenerals(CCity* city, CUnitList& formed, CWnd* parent) {
  CVOCtrl::RegisterClass();  // the picture's class, made once
  CMoveUnitDlg dlg(city, parent);
  const INT_PTR result = dlg.DoModal();
  CTarvas3Frame::PumpPendingMessages();
  if (result != IDOK) return IDCANCEL;
  for (CUnit* unit : dlg.MadeUnits()) formed.AddTail(unit);
  return IDOK;
}

bool CUserCityDlg::MoveGenerals() {
  CNation* owner = m_pCity->OwnerNation();
  // With a single city there is no other city of the nation to move to, so the ordinary unit
  // command is used.
  if (owner == nullptr || owner->CityCount() < 2) return FormUnit(kUnitKindMove);
  CUnitList formed;
  if (g_CityCommandServices.m_moveGenerals(m_pCity, formed, this) != IDOK) return false;
  CTarvas3Frame::HideInfoWindows();
  for (CUnit* unit : formed) {
    CMapPoint target;
    // TargetPoint fills the local point and its result goes straight into the walk.
    unit->WalkToward(unit->TargetPoint(target), unit->TargetCity());
    // The walk may have ended the unit, so it is marked as having acted only while it is still in
    // use and not yet marked.
    if (unit->IsUsed() && !unit->HasActed()) unit->MarkActed();
  }
  CTarvas3Frame::RefreshInfoWindows(false, owner, m_pCity);
  CTarvas3Frame::ShowInfoWindows();
  return true;
}

bool CUserCityDlg::Sortie() {
  CUnitList list;
  m_pCity->ListActiveInsideUnits(list);
  CUnit* unit = ShowUnitChoiceDialog(list, true);
  if (unit == nullptr) return false;
  CUnitController& controller = g_World.UnitController();
  const CGeneral* leader = unit->Leader();
  const bool wasLord = leader != nullptr && m_pCity->Lord() == leader;
  controller.BeginCommand(unit, 0);
  // The unit already exists, so it is passed both as the unit to place and as the previous one.
  if (!controller.BeginPlacement(unit, unit, wasLord)) controller.Cancel(true);
  return true;
}

bool CUserCityDlg::Disband() {
  CUnitList list;
  m_pCity->ListInsideUnits(list);
  CUnit* unit = ShowUnitChoiceDialog(list, true);
  if (unit == nullptr) return false;
  // The leader is fetched before disbanding, while the unit still has one, and is needed for the
  // refresh.
  CGeneral* leader = unit->Leader();
  unit->Disband(true, false);
  RefreshAll(m_pCity->OwnerNation(), leader);
  return true;
}
