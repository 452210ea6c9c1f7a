// The nation window, its three pages and the five windows it owns.
#include "dialogs/nation/NationDlg.h"

#include <cstdio>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/culture/CultureDlgs.h"
#include "dialogs/nation/NationList.h"
#include "dialogs/person/ChildrenDlg.h"
#include "dialogs/person/GeneralList.h"
#include "framework/pictures/DIB.h"
#include "res/Resource.h"
#include "turn/Turn.h"
#include "units/command/UnitList.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"

namespace {

constexpr int kCommandPhase = 3;
constexpr UINT kBackground = IDB_CITY_BACKGROUND;
// The key and number under which the item list's column settings are kept. Filling and saving must
// use the same pair, or the saved layout is not found again.
constexpr LPCSTR kItemKey = "NT";
constexpr int kItemListNumber = 1;
constexpr int kAlignFit = 5;

// The commands the window sends and takes.
constexpr UINT kCloseNationWindow = 105;
// These two requests, to open a general or a city, are passed up to the owner. The close ids after
// them come from the windows this one owns.
constexpr UINT kGeneralWindow = 156;
constexpr UINT kCityWindow = 158;
constexpr UINT kCloseChildren = 378;
constexpr UINT kCloseRelations = 381;
constexpr UINT kCloseCityList = 133;
constexpr UINT kCloseGeneralList = 123;
constexpr UINT kCloseUnitList = 125;

// A byte of kNationCount or more stands for no acting nation and must not be used as an index.
CNation* ActingNation() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

// The buffer holds the longest 64-bit value, 20 characters with its sign, and the terminator.
void SetNumber(CWnd* page, int id, long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  page->SetDlgItemText(id, text);
}

const char* NameOf(const CGeneral* p) { return p != nullptr ? p->Name() : ""; }

}  // namespace

// Children come from two sources: persons of the child kind, and the separate daughter list. The
// first query covers the whole world, so each child's father is compared with the king; the
// daughter query filters by the king itself. Without a nation or a king the answer is false.
// SetNation uses it to enable the children button.
bool KingHasChildren(const CNation* nation) {
  if (nation == nullptr || !nation->Exists()) return false;
  const CGeneral* king = nation->King();
  if (king == nullptr) return false;
  CGeneralList children;
  children.Collect(kPersonQueryInUse | kPersonQueryKindChild);
  for (const CGeneral* child : children)
    if (child->FatherIndex() == nation->KingId()) return true;
  CDaughterList daughters;
  return daughters.Collect(kDaughterQueryInUse, nullptr, king) > 0;
}

// ---- the pages ----

IMPLEMENT_DYNAMIC(CNationPage, CTarvas3Page)

UINT CNationPage::TemplateOf(int index) {
  // The position is the page number. It has to match the order of the tab titles in
  // CNationDlg::OnInitDialog and the cases in ShowNation. An index out of range gives template 0.
  static constexpr UINT kTemplates[kPageCount] = {IDD_NATION_GENERAL, IDD_NATION_ITEMS, IDD_NATION_POWER};
  return index >= 0 && index < kPageCount ? kTemplates[index] : 0;
}

CNationPage::CNationPage(int index, CWnd* owner) : CTarvas3Page(TemplateOf(index), owner), m_nIndex(index) {}

// The list object was made with new in OnInitDialog and belongs to the page; on the other pages
// the pointer is null, which delete accepts.
CNationPage::~CNationPage() { delete m_pItems; }

BOOL CNationPage::OnInitDialog() {
  CTarvas3Page::OnInitDialog();
  // Page 1 has the item list and no face; pages 0 and 2 have the face and no list.
  if (m_nIndex == 1) {
    m_pItems = new CItemListCtrl;
    if (m_pItems != nullptr) m_pItems->SubclassDlgItem(1115, this);
  } else {
    m_face.SubclassDlgItem(1218, this);
    m_face.ShowWindow(SW_HIDE);  // shown once it has the king's face
  }
  return TRUE;
}

// Shows the king's face, or hides the control if there is no king, document or picture.
void CNationPage::ShowKing(CNation* nation) {
  CTarvas3Doc* doc = g_World.DocumentField();
  CGeneral* king = nation->King();
  CDIB* face = king != nullptr && doc != nullptr ? doc->CreateFaceImage(king) : nullptr;
  if (face == nullptr || m_face.m_hWnd == nullptr) {
    // An image that was made but has no control to go to is released here.
    if (face != nullptr) face->Release();
    m_face.ShowWindow(SW_HIDE);
    return;
  }
  CRect rect;
  m_face.GetWindowRect(&rect);
  ScreenToClient(&rect);
  // The control keeps its top left corner and takes the size of the face.
  m_face.MoveWindow(rect.left, rect.top, face->GetWidth(), face->GetHeight(), TRUE);
  m_face.SetImage(face, nullptr, kAlignFit);
  m_face.ShowWindow(SW_SHOW);
}

// Fills whichever page this is. SelectPage calls it for a new page and SetNation for the current
// one; a null nation or a missing window is ignored.
void CNationPage::ShowNation(CNation* nation) {
  if (nation == nullptr || m_hWnd == nullptr) return;
  switch (m_nIndex) {
    case 0: {
      ShowKing(nation);
      SetDlgItemText(1601, nation->Name());
      SetDlgItemText(1602, NameOf(nation->King()));
      const CCity* capital = nation->Capital();
      SetDlgItemText(1603, capital != nullptr ? capital->Name() : "");
      SetNumber(this, 1604, nation->CityCount());
      SetNumber(this, 1605, nation->GeneralCount() + 1);
      SetNumber(this, 1606, static_cast<long>(nation->SoldierCount()));
      CNation* acting = ActingNation();
      // Friendship, alliance and treaty turns are relative to the acting nation. They show only in
      // the command phase, when a player is acting, and for a nation other than the player's own;
      // in all other cases the fields show dashes.
      if (g_World.Phase() == kCommandPhase && acting != nullptr && acting->IsPlayer() && acting != nation) {
        SetNumber(this, 1607, nation->Friendship(acting));
        SetDlgItemText(1608, acting->IsAlliedWith(nation) ? "유" : "무");
        char turns[32];
        std::snprintf(turns, sizeof turns, "앞으로 %d 턴", acting->TreatyTurnsLeft(nation));
        SetDlgItemText(1609, turns);
      } else {
        SetDlgItemText(1607, "―");
        SetDlgItemText(1608, "―");
        SetDlgItemText(1609, "――");
      }
      break;
    }
    case 1: {
      if (m_pItems == nullptr) break;
      // The list is local, but the rows point to the items in the world, so they stay valid after
      // it is gone.
      CCultureItemList items;
      for (u32 i = 0; i < kCultureItemCount; ++i)
        if (nation->OwnsCultureItem(i)) items.AddTail(g_World.CultureItem(i));
      m_pItems->Fill(items, kItemKey, kItemListNumber);
      break;
    }
    case 2: {
      ShowKing(nation);
      SetDlgItemText(1601, nation->Name());
      SetDlgItemText(1602, NameOf(nation->King()));
      SetNumber(this, 1395, nation->Power());
      char epithet[kRulerEpithetSize];
      SetDlgItemText(1396, FormatRulerEpithet(nation, epithet));
      break;
    }
    default: break;
  }
}

// WM_DESTROY reaches a parent before its children are destroyed, so the list window still exists
// and its columns can be read. In the destructor it would be too late.
LRESULT CNationPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && m_pItems != nullptr && m_pItems->m_hWnd != nullptr)
    m_pItems->SaveProfile(kItemKey, kItemListNumber);
  return CTarvas3Page::WindowProc(message, wParam, lParam);
}

// ---- the window ----

IMPLEMENT_DYNAMIC(CNationDlg, CTarvas3Dlg)

CNationDlg::CNationDlg(CWnd* owner, LPCSTR key) : CTarvas3Dlg(key, IDD_NATION, owner), m_pOwner(owner) {
  m_nBackground = kBackground;
}

// The owned windows go first, then the page. The page's window is destroyed before its object is
// deleted, which lets the page save its list settings in WM_DESTROY.
CNationDlg::~CNationDlg() {
  CloseOwned();
  if (m_pPage != nullptr) {
    if (m_pPage->m_hWnd != nullptr) m_pPage->DestroyWindow();
    delete m_pPage;
  }
}

BOOL CNationDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_NATION, parent); }

BOOL CNationDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_tabs.SubclassDlgItem(kTabsId, this);
  static const char* const kTabs[CNationPage::kPageCount] = {"일반", "아이템", "파워업"};
  // The tabs must exist before a page is chosen, since SelectPage sets the current tab and centres
  // the page in the control.
  for (int t = 0; t < CNationPage::kPageCount; ++t) m_tabs.InsertItem(t, kTabs[t]);
  RestorePlacement(FALSE);
  RestorePage();
  // If no page was restored, m_nPage is still negative and the first page opens.
  if (m_nPage < 0) SelectPage(0);
  LayoutButtons();
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

// The five buttons in one row under the tabs, each a fifth of the tabs' width, the row centred.
void CNationDlg::LayoutButtons() {
  // The first button gives the row its top and height, and the tabs give it its width. With tabs
  // 303 wide, each button gets 60 and the 3 pixels left over move the row 1 to the right.
  CWnd* first = GetDlgItem(kButtons[0]);
  if (first == nullptr || m_tabs.m_hWnd == nullptr) return;
  CRect tabs, row;
  m_tabs.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  first->GetWindowRect(&row);
  ScreenToClient(&row);
  const int width = tabs.Width() / kButtonCount;
  const int left = tabs.left + (tabs.Width() % kButtonCount) / 2;
  for (int i = 0; i < kButtonCount; ++i)
    if (CWnd* button = GetDlgItem(kButtons[i])) button->MoveWindow(left + i * width, row.top, width, row.Height(), TRUE);
}

// TRUE means that a page now exists, not just that the number was valid: creating the page can
// fail.
BOOL CNationDlg::SetCurrentPage(int nPage) {
  if (m_hWnd == nullptr || nPage < 0 || nPage >= CNationPage::kPageCount) return FALSE;
  SelectPage(nPage);
  return m_pPage != nullptr;
}

// Only one page exists at a time; changing tabs destroys the old one and builds the new one.
// Asking for the page already shown does nothing, so it is not rebuilt.
void CNationDlg::SelectPage(int index) {
  if (index == m_nPage && m_pPage != nullptr) return;
  if (m_pPage != nullptr) {
    m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
  }
  // Until the new page is complete the window counts as having none. If creation fails, m_nPage
  // stays -1 and m_pPage null, so a later call for the same index tries again.
  m_nPage = -1;
  if (index < 0 || index >= CNationPage::kPageCount) return;
  m_tabs.SetCurSel(index);
  auto* page = new CNationPage(index, this);
  if (!page->Create(CNationPage::TemplateOf(index), this)) {
    if (page->m_hWnd != nullptr) page->DestroyWindow();
    delete page;
    return;
  }
  m_pPage = page;
  m_nPage = index;
  // The page is filled and placed before it is shown. The nation may still be null at this point;
  // ShowNation then leaves the page alone, and SetNation fills it later.
  page->ShowNation(m_pNation);
  page->CenterInTabCtrl(&m_tabs);
  ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  page->ShowWindow(SW_SHOW);
}

void CNationDlg::EnableItem(int id, bool enable) {
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Switches the whole window to a nation: caption, page, buttons and the open windows that depend
// on it. The nation is stored even before the window exists, so a page created later can show it.
void CNationDlg::SetNation(CNation* nation, BOOL redraw) {
  m_pNation = nation;
  if (nation == nullptr || m_hWnd == nullptr) return;
  char caption[64];
  std::snprintf(caption, sizeof caption, "국가정보: %s", nation->Name());
  SetWindowText(caption);
  if (m_pPage != nullptr) m_pPage->ShowNation(nation);
  // 151 is the button for the unit list and 1427 the one for the children; each is enabled only if
  // there is something to list.
  EnableItem(151, nation->HasUnits());
  EnableItem(1427, KingHasChildren(nation));
  if (redraw) UpdateWindow();
  // An open window is refilled for the new nation, and one that reports nothing to show is closed.
  // The open methods test these pointers for null, so they must be null after DestroyModelessDlg.
  if (m_pRelations != nullptr && !m_pRelations->ShowRelations(nation)) DestroyModelessDlg(m_pRelations);
  if (m_pCityList != nullptr && !m_pCityList->ShowNationCities(nation)) DestroyModelessDlg(m_pCityList);
  // The lists are refilled without their notices: one left with nothing closes.
  if (m_pGeneralList != nullptr) {
    CGeneralList persons;
    persons.CollectOfNation(nation, kPersonQueryInUse);
    if (persons.IsEmpty() || !m_pGeneralList->Fill(persons)) DestroyModelessDlg(m_pGeneralList);
  }
  if (m_pUnitList != nullptr) {
    CUnitList units;
    units.CollectAll(kUnitQueryInUse, nation);
    // Units are filtered before the empty test, so a list whose units are all filtered out closes
    // as well.
    HideUnitsFrom(units, nation, false);
    if (units.IsEmpty() || !m_pUnitList->FillList(units)) DestroyModelessDlg(m_pUnitList);
  }
}

// A nation that no longer exists makes the window ask to be closed. Otherwise everything is read
// again, with an immediate repaint only if the window is visible.
void CNationDlg::Refresh() {
  if (m_pNation == nullptr || !m_pNation->Exists()) {
    OnCancel();
    return;
  }
  SetNation(m_pNation, IsWindowVisible());
}

// The window is created on first use and kept. A later call fills it again for the current nation
// and shows it. If creating or filling fails it is destroyed, so the next call starts afresh.
void CNationDlg::OpenRelations() {
  if (m_pRelations == nullptr) {
    m_pRelations = new CNationRelationDlg(this);
    if (!m_pRelations->CreateWindowFor(this)) {
      DestroyModelessDlg(m_pRelations);
      return;
    }
  }
  if (!m_pRelations->ShowRelations(m_pNation)) {
    DestroyModelessDlg(m_pRelations);
    return;
  }
  m_pRelations->Show();
}

// Works like OpenRelations. "NCL" is the list's own placement key, distinct from those of the
// other lists.
void CNationDlg::OpenCityList() {
  if (m_pCityList == nullptr) {
    m_pCityList = new CCityListDlg(this, "NCL");
    if (!m_pCityList->CreateWindowFor(this)) {
      DestroyModelessDlg(m_pCityList);
      return;
    }
  }
  if (!m_pCityList->ShowNationCities(m_pNation)) {
    DestroyModelessDlg(m_pCityList);
    return;
  }
  m_pCityList->Show();
}

// Fills through ShowNation, whereas SetNation collects the persons itself and calls Fill.
void CNationDlg::OpenGeneralList() {
  if (m_pGeneralList == nullptr) {
    m_pGeneralList = new CGeneralListDlg(this, "NGL");
    if (!m_pGeneralList->CreateWindowFor(this)) {
      DestroyModelessDlg(m_pGeneralList);
      return;
    }
  }
  if (!m_pGeneralList->ShowNation(m_pNation)) {
    DestroyModelessDlg(m_pGeneralList);
    return;
  }
  m_pGeneralList->Show();
}

// Follows the same steps, but this window is made with CreateList instead of CreateWindowFor.
void CNationDlg::OpenUnitList() {
  if (m_pUnitList == nullptr) {
    m_pUnitList = new CUnitListDlg(this, "NUL");
    if (!m_pUnitList->CreateList(this)) {
      DestroyModelessDlg(m_pUnitList);
      return;
    }
  }
  if (!m_pUnitList->ShowNation(m_pNation)) {
    DestroyModelessDlg(m_pUnitList);
    return;
  }
  m_pUnitList->Show();
}

namespace {

// Returns a window that is already filled and visible, or null if there is no king or the window
// could not be created or filled. CNationDlg keeps the result in m_pChildren and destroys it with
// its other windows.
CTarvas3Dlg* ShowKingsChildren(CNation* nation, CWnd* owner) {
  if (nation == nullptr || nation->King() == nullptr) return nullptr;
  auto* window = new CChildrenDlg("NHL", owner);
  if (!window->CreateWindowFor(owner) || !window->ShowChildrenOf(nation->King())) {
    DestroyModelessDlg(window);
    return nullptr;
  }
  window->Show();
  return window;
}

constexpr CNationDlgServices kNationDlgDefaults{ShowKingsChildren};

}  // namespace

// OpenChildren calls through this table, so another function can take the place of
// ShowKingsChildren until ResetNationDlgServices restores the default.
CNationDlgServices g_NationDlgServices = kNationDlgDefaults;

void ResetNationDlgServices() { g_NationDlgServices = kNationDlgDefaults; }

// A window already open is only shown again, not filled anew. A null result leaves m_pChildren
// null, so the next press tries again.
void CNationDlg::OpenChildren() {
  if (m_pChildren != nullptr) {
    m_pChildren->Show();
    return;
  }
  m_pChildren = g_NationDlgServices.m_children(m_pNation, this);
}

BOOL CNationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // A request to open a general or a city must carry a value in lParam. It is sent on to the owner
  // at once and counts as handled even if there is no owner.
  if (lParam != 0 && HIWORD(wParam) == 0 && (id == kGeneralWindow || id == kCityWindow)) {
    if (m_pOwner != nullptr) m_pOwner->SendMessage(WM_COMMAND, id, lParam);
    return TRUE;
  }
  switch (id) {
    // The owned windows do not destroy themselves; these requests make their owner do it. The
    // numbers after them are the five buttons.
    case kCloseChildren: DestroyModelessDlg(m_pChildren); return TRUE;
    case kCloseRelations: DestroyModelessDlg(m_pRelations); return TRUE;
    case kCloseCityList: DestroyModelessDlg(m_pCityList); return TRUE;
    case kCloseGeneralList: DestroyModelessDlg(m_pGeneralList); return TRUE;
    case kCloseUnitList: DestroyModelessDlg(m_pUnitList); return TRUE;
    case 1125: OpenRelations(); return TRUE;
    case 1124: OpenCityList(); return TRUE;
    case 1106: OpenGeneralList(); return TRUE;
    case 151: OpenUnitList(); return TRUE;
    case 1427: OpenChildren(); return TRUE;
    default: break;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// By the time TCN_SELCHANGE arrives the tab control has already changed, so GetCurSel gives the
// new tab.
BOOL CNationDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == kTabsId && header->code == TCN_SELCHANGE) {
    SelectPage(m_tabs.GetCurSel());
    return TRUE;
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

// The owner destroys this window on 105: the request waits until this handler has returned.
void CNationDlg::OnCancel() {
  if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr)
    m_pOwner->PostMessage(WM_COMMAND, kCloseNationWindow, reinterpret_cast<LPARAM>(m_pNation));
}

// The owned windows are hidden first and then this one; Show works the other way round, so that
// they appear after their owner.
BOOL CNationDlg::Hide() {
  for (CTarvas3Dlg* w : Owned())
    if (w != nullptr) w->Hide();
  return CTarvas3Dlg::Hide();
}

// The result is that of this window alone; the owned windows do not affect it.
BOOL CNationDlg::Show() {
  const BOOL shown = CTarvas3Dlg::Show();
  for (CTarvas3Dlg* w : Owned())
    if (w != nullptr) w->Show();
  return shown;
}

// Entries are null for windows that are not open, so each caller tests before use. A new owned
// window has to be added here and in CloseOwned, and the array size is tied to the number of
// buttons.
std::array<CTarvas3Dlg*, CNationDlg::kButtonCount> CNationDlg::Owned() const {
  return {m_pRelations, m_pCityList, m_pGeneralList, m_pUnitList, m_pChildren};
}

void CNationDlg::CloseOwned() {
  DestroyModelessDlg(m_pRelations);
  DestroyModelessDlg(m_pCityList);
  DestroyModelessDlg(m_pGeneralList);
  DestroyModelessDlg(m_pUnitList);
  DestroyModelessDlg(m_pChildren);
}

// WM_CLOSE is turned into a request to the owner, so the window is not destroyed while its own
// message is being handled.
LRESULT CNationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  if (message == WM_DESTROY) {
    // The page and the owned windows go with this window; their objects are deleted with this one.
    for (CTarvas3Dlg* w : Owned())
      if (w != nullptr) w->Hide();
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}
