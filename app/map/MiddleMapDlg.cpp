/*
 * Shows the whole map as one tab page at a time and turns mouse points on it into a region, a city
 * or a map cell. SetCurrentPage destroys the old page, creates the new one and then has it build
 * its layers. The dialog owns the four layer switches; a page works on copies, taken when it is
 * made and renewed by Toggle. Mouse events travel the other way: the map control notifies the
 * page's WindowProc, which converts the point and calls MapMouseMove or MapDoubleClick on the
 * dialog.
 */
#include "app/map/MiddleMapDlg.h"

#include <algorithm>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/Sprite.h"
#include "platform/controls/Button.h"
#include "platform/controls/TabCtrl.h"
#include "res/Resource.h"
#include "units/command/UnitController.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"

namespace {

constexpr int kMargin = 10;

struct CPageKind {
  const char* title;
  UINT templateId;
};
// The index is the page number, and MakePage switches on the same number, so a new or moved row
// needs the matching case there.
constexpr CPageKind kPages[CMiddleMapDlg::kPageCount] = {
    {"지형", IDD_LAND_TYPE_PAGE}, {"지역", IDD_AREA_PAGE}, {"지배", IDD_RULE_PAGE}, {"백지도", IDD_BLANK_PAGE}};

struct CSwitchSetting {
  const char* key;
  int defaultValue;
};
// Without a stored value the cities start switched on and the other three layers off.
constexpr CSwitchSetting kCitiesKey{"CTS", 1}, kRoadsKey{"RDS", 0}, kSeaRoutesKey{"SRS", 0}, kWallsKey{"SWS", 0};

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// The switches go in as cities, roads, walls, sea routes. They share one type, so a swapped pair
// would still compile. The caller owns the page; DestroyPage deletes it.
CMiddleMapPage* MakePage(int index, const CMiddleMapDlg& d, CWnd* parent) {
  const UINT id = kPages[index].templateId;
  switch (index) {
    case 0: return new CLandTypePage(d.m_bCities, d.m_bRoads, d.m_bWalls, d.m_bSeaRoutes, id, parent);
    case 1: return new CAreaPage(d.m_bCities, d.m_bRoads, d.m_bWalls, d.m_bSeaRoutes, id, parent);
    case 2: return new CRulePage(d.m_bCities, d.m_bRoads, d.m_bWalls, d.m_bSeaRoutes, id, parent);
    default: return new CBlankPage(d.m_bCities, d.m_bRoads, d.m_bWalls, d.m_bSeaRoutes, id, parent);
  }
}

// The z of each layer.
constexpr int kLayerZ[7] = {0, 0, 4, 1, 3, 5, 2};

}  // namespace

// ---------------------------------------------------------------------------------------
// The pages.

IMPLEMENT_DYNAMIC(CMiddleMapPage, CTarvas3Page)

CMiddleMapPage::CMiddleMapPage(BOOL cities, BOOL roads, BOOL walls, BOOL seaRoutes, UINT nIDTemplate, CWnd* pParent)
    : CTarvas3Page(nIDTemplate, pParent), m_sink(&m_ctrl), m_bCities(cities), m_bRoads(roads), m_bSeaRoutes(seaRoutes), m_bWalls(walls) {
  CVOCtrl::RegisterClass();
  // Ties changes in the object list to the control through the sink, which was given the control's
  // address in the initialiser list.
  m_objects.SetSink(&m_sink);
}

CMiddleMapPage::~CMiddleMapPage() {
  // The objects go before the pixel buffers, because their sprites were attached to those buffers
  // in MakeLayer.
  m_objects.RemoveAll(TRUE);
  for (u8** picture : {&m_pRuleMap, &m_pCityMap, &m_pRoadMap, &m_pSeaRouteMap, &m_pWallMap}) {
    delete[] *picture;
    *picture = nullptr;
  }
  // Gives back the reference taken in OnInitDialog.
  if (m_pBackground != nullptr) m_pBackground->Release();
}

// Stores the copies that BuildLayers reads. It adds or removes no layer itself; Toggle does that
// right after.
void CMiddleMapPage::SetSwitches(BOOL cities, BOOL roads, BOOL walls, BOOL seaRoutes) {
  m_bCities = cities;
  m_bRoads = roads;
  m_bWalls = walls;
  m_bSeaRoutes = seaRoutes;
}

BOOL CMiddleMapPage::OnInitDialog() {
  CTarvas3Page::OnInitDialog();
  // The control must be bound to its window first, since the calls below work through m_ctrl.
  m_ctrl.SubclassDlgItem(IDC_PAGE_MAP, this);
  CTarvas3Doc* doc = Document();
  m_ctrl.SetDocument(doc);
  m_ctrl.SetWindowId(IDC_PAGE_MAP);
  // Control and page get the exact size of the picture, so a pixel offset in the control is a
  // pixel offset in the map, as MapPointAt and CityAt assume.
  m_ctrl.MoveWindow(0, 0, CMiddleMapDlg::kWidth, CMiddleMapDlg::kHeight, FALSE);
  MoveWindow(0, 0, CMiddleMapDlg::kWidth, CMiddleMapDlg::kHeight, FALSE);
  // If the picture is missing the page still opens: m_pBackground stays null and VOCM_GETIMAGE
  // answers 0.
  CDIB* background = doc != nullptr ? doc->LoadImage(BackgroundName(), FALSE, IDC_PAGE_MAP) : nullptr;
  if (background != nullptr) {
    background->AddRef();
    m_pBackground = background;
    m_ctrl.SetPaletteMode(1);
    m_ctrl.ResetBuffer(m_pBackground);
  }
  return TRUE;
}

// Answers the control's requests for the picture and the object list, and passes its mouse
// notifications on to the dialog. A result of 0 means that nothing was written through lParam.
LRESULT CMiddleMapPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      if (m_pBackground == nullptr || lParam == 0) return 0;
      *reinterpret_cast<CDIB**>(lParam) = m_pBackground;
      return 1;
    case VOCM_GETVOLIST:
      if (lParam == 0) return 0;
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
      return 1;
    case VOCM_UPDATEHINT: return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_PAGE_MAP) {
        // The mouse over the map goes on to the window, in its client coordinates.
        auto* owner = dynamic_cast<CMiddleMapDlg*>(CWnd::FromHandle(::GetParent(::GetParent(m_hWnd))));
        // The casts to short keep the sign: a packed 0xFFFF becomes -1, not 65535, for a point
        // left of or above the map.
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (owner != nullptr && m_ctrl.m_hWnd != nullptr) {
          // Taking off the view origin turns the reported point into a client point of the
          // control. From there it goes through screen coordinates to the dialog's client area.
          const POINT origin = m_ctrl.GetViewOrigin();
          point.Offset(-origin.x, -origin.y);
          m_ctrl.ClientToScreen(&point);
          owner->ScreenToClient(&point);
          if (HIWORD(wParam) == VOCN_MOUSEMOVE) owner->MapMouseMove(point);
          if (HIWORD(wParam) == VOCN_LBUTTONDBLCLK) owner->MapDoubleClick(point);
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return CTarvas3Page::WindowProc(message, wParam, lParam);
}

// Builds the object for one layer without adding it to the list. The area and mask pictures come
// from files, the other layers are drawn by the document into a buffer of this page. Returns null
// if the number is out of range or the picture can't be had.
CVisualObject* CMiddleMapPage::MakeLayer(int n) {
  if (n < 0 || n > 6) return nullptr;
  CSprite* sprite = nullptr;
  // Files are placed at this corner, just inside the margin of 4 pixels. For a drawn layer the
  // rectangle is empty until the document fills it in, which the size check below relies on.
  RECT rect{4, 4, 4, 4};
  if (n == kAreaLayer || n == kMaskLayer) {
    sprite = new CSprite;
    if (!sprite->LoadFromFile(n == kAreaLayer ? "AreaMap.bmp" : "MaskMap.bmp")) {
      delete sprite;
      return nullptr;
    }
  } else {
    CTarvas3Doc* doc = Document();
    if (doc == nullptr) return nullptr;
    // Points at the member that holds this layer's buffer, so the document can set it. The buffer
    // stays with the page when the layer is removed and is freed in the destructor.
    u8** cache = nullptr;
    switch (n) {
      case kRuleLayer: cache = &m_pRuleMap; doc->RenderRuleMap(cache, &rect); break;
      case kCityLayer: cache = &m_pCityMap; doc->RenderCityMap(cache, &rect, 0, nullptr, nullptr); break;
      case kRoadLayer: cache = &m_pRoadMap; doc->RenderAllRoads(cache, &rect); break;
      case kWallLayer: cache = &m_pWallMap; doc->RenderAllWalls(cache, &rect); break;
      default: cache = &m_pSeaRouteMap; doc->RenderSeaRoutes(cache, &rect); break;
    }
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (*cache == nullptr || w <= 0 || h <= 0) return nullptr;
    sprite = new CSprite;
    if (!sprite->Attach8Bit(w, h, *cache)) {
      // No reference has been taken yet, so a sprite that failed is deleted directly rather than
      // released.
      delete sprite;
      return nullptr;
    }
  }
  sprite->m_nColorKey = 0;
  sprite->AddRef();
  auto* object = new CVisualObject;
  object->SetPos(rect.left, rect.top);
  // The tag is how RemoveLayer and CountLayer find the object again; both search for the pair (n,
  // 0).
  object->SetTag(n, 0);
  // Depth comes from the table, not from the order of adding: the mask has 1, sea routes 2, roads
  // 3, cities 4 and walls 5. A layer switched on late therefore still gets its proper place.
  object->SetZ(kLayerZ[n]);
  object->SetImage(sprite);
  return object;
}

// A layer that can't be made is skipped, and the list stays as it was.
void CMiddleMapPage::AddLayer(int n) {
  CVisualObject* object = MakeLayer(n);
  if (object == nullptr) return;
  m_ctrl.BeginUpdate();
  m_objects.Add(object);
  m_ctrl.EndUpdate();
}

// Takes out whatever carries the layer's tag, so a layer that is not there is no error.
void CMiddleMapPage::RemoveLayer(int n) {
  CObList found;
  m_objects.CollectByTag(&found, n, 0);
  m_ctrl.BeginUpdate();
  m_objects.RemoveEach(found);
  m_ctrl.EndUpdate();
}

int CMiddleMapPage::CountLayer(int n) const {
  CObList found;
  m_objects.CollectByTag(&found, n, 0);
  return static_cast<int>(found.GetCount());
}

// Starts from an empty list, so a second call doesn't double the layers. The update pairs inside
// AddLayer nest within the one here.
void CMiddleMapPage::BuildLayers() {
  m_ctrl.BeginUpdate();
  m_objects.RemoveAll(TRUE);
  AddBaseLayers();
  if (m_bCities) AddLayer(kCityLayer);
  if (m_bRoads) AddLayer(kRoadLayer);
  if (m_bSeaRoutes) AddLayer(kSeaRouteLayer);
  if (m_bWalls) AddLayer(kWallLayer);
  m_ctrl.EndUpdate();
}

// The mask has a higher z than the area picture and so lies over it.
void CAreaPage::AddBaseLayers() {
  AddLayer(kAreaLayer);
  AddLayer(kMaskLayer);
}

void CRulePage::AddBaseLayers() {
  AddLayer(kRuleLayer);
  AddLayer(kMaskLayer);
}

// ---------------------------------------------------------------------------------------
// The window.

IMPLEMENT_DYNAMIC(CMiddleMapDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CMiddleMapDlg, CTarvas3Dlg)
  ON_NOTIFY(TCN_SELCHANGE, IDC_MIDDLE_MAP_TABS, OnTabChange)
  ON_BN_CLICKED(IDC_SHOW_CITIES, OnCities)
  ON_BN_CLICKED(IDC_SHOW_ROADS, OnRoads)
  ON_BN_CLICKED(IDC_SHOW_WALLS, OnWalls)
  ON_BN_CLICKED(IDC_SHOW_SEA_ROUTES, OnSeaRoutes)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMiddleMapDlg::CMiddleMapDlg(CWnd* parent) : CTarvas3Dlg("MM", IDD_MIDDLE_MAP, parent), m_pOwner(parent) {}

// The page goes first, while its parent tab control still exists. The window is destroyed here
// rather than left to the base class, so that OnDestroy of this class still runs and saves the
// switches.
CMiddleMapDlg::~CMiddleMapDlg() {
  CTarvas3Frame::CloseTooltip();
  DestroyPage();
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CMiddleMapDlg::Create(CWnd* parent) {
  // A parent given to the constructor stays the receiver of the commands, even if the window is
  // created under another one.
  if (m_pOwner == nullptr) m_pOwner = parent;
  return CTarvas3Dlg::Create(IDD_MIDDLE_MAP, parent);
}

BOOL CMiddleMapDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(IDC_MIDDLE_MAP_TABS)))
    for (int i = 0; i < kPageCount; ++i) tabs->InsertItem(i, kPages[i].title);
  LayoutControls();
  // The switches must be read before RestorePage or SetCurrentPage runs, because MakePage copies
  // them into the new page.
  m_bCities = CTarvas3App::GetSettingInt(kCitiesKey.key, kCitiesKey.defaultValue) != 0;
  m_bRoads = CTarvas3App::GetSettingInt(kRoadsKey.key, kRoadsKey.defaultValue) != 0;
  m_bSeaRoutes = CTarvas3App::GetSettingInt(kSeaRoutesKey.key, kSeaRoutesKey.defaultValue) != 0;
  m_bWalls = CTarvas3App::GetSettingInt(kWallsKey.key, kWallsKey.defaultValue) != 0;
  CheckDlgButton(IDC_SHOW_CITIES, m_bCities ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SHOW_ROADS, m_bRoads ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SHOW_SEA_ROUTES, m_bSeaRoutes ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SHOW_WALLS, m_bWalls ? BST_CHECKED : BST_UNCHECKED);
  RestorePlacement(TRUE);
  RestorePage();
  // Falls back to the first tab when no page was restored.
  if (m_nPage == -1) SetCurrentPage(0);
  // Comes after the page is set, since SetCurrentPage moves the focus to the tabs. The FALSE below
  // tells the dialog manager to leave the focus here.
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->SetFocus();
  return FALSE;
}

// Works outward from the fixed page size: the tab control is made to fit the page, the row of
// controls goes below it, and the window is sized last to enclose both.
void CMiddleMapDlg::LayoutControls() {
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(IDC_MIDDLE_MAP_TABS));
  if (tabs == nullptr) return;
  // The tab control holds the page with its own frame.
  RECT page{0, 0, kWidth, kHeight};
  // With TRUE the call goes from the wanted page area to the larger rectangle of the whole tab
  // control, tabs and border included.
  tabs->AdjustRect(TRUE, &page);
  const int tabWidth = page.right - page.left, tabHeight = page.bottom - page.top;
  tabs->MoveWindow(kMargin, kMargin, tabWidth, tabHeight, TRUE);
  const int row = kMargin + tabHeight + kMargin;
  const int boxHeight = 40, switchWidth = 56, switchHeight = 18;
  // Four switches of 56 and two margins of 10 make 244, so the region group starts at 10 + 244 +
  // 10 = 264.
  const int showWidth = 4 * switchWidth + 2 * kMargin;
  if (CWnd* group = GetDlgItem(IDC_SHOW_GROUP)) group->MoveWindow(kMargin, row, showWidth, boxHeight, TRUE);
  int x = 2 * kMargin;
  for (int id : {IDC_SHOW_CITIES, IDC_SHOW_ROADS, IDC_SHOW_WALLS, IDC_SHOW_SEA_ROUTES}) {
    if (CWnd* box = GetDlgItem(id)) box->MoveWindow(x, row + 16, switchWidth - 4, switchHeight, TRUE);
    x += switchWidth;
  }
  CRect close(0, 0, 64, 24);
  if (CWnd* button = GetDlgItem(IDCANCEL)) {
    // The close button keeps its own size if that is larger than 64 by 24. Only the width and
    // height matter, so screen coordinates will do.
    button->GetWindowRect(&close);
    close = CRect(0, 0, std::max<int>(64, close.Width()), std::max<int>(24, close.Height()));
  }
  const int right = kMargin + tabWidth;
  const int closeLeft = right - close.Width();
  const int regionLeft = kMargin + showWidth + kMargin;
  // The region group takes the space left before the close button, but at least 40 pixels.
  const int regionWidth = std::max(40, closeLeft - kMargin - regionLeft);
  if (CWnd* group = GetDlgItem(IDC_REGION_GROUP)) group->MoveWindow(regionLeft, row, regionWidth, boxHeight, TRUE);
  if (CWnd* text = GetDlgItem(IDC_REGION_NAME)) text->MoveWindow(regionLeft + kMargin, row + 17, regionWidth - 2 * kMargin, 16, TRUE);
  if (CWnd* button = GetDlgItem(IDCANCEL)) button->MoveWindow(closeLeft, row + boxHeight - close.Height(), close.Width(), close.Height(), TRUE);
  if (CWnd* help = GetDlgItem(IDC_HELP_BUTTON)) help->MoveWindow(closeLeft - 24, row + boxHeight - 20, 20, 20, TRUE);
  // Adds the frame on both sides and the caption, because SetWindowPos takes the outer size.
  const int width = right + kMargin + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height = row + boxHeight + kMargin + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMiddleMapDlg::DestroyPage() {
  if (m_pPage == nullptr) return;
  if (m_pPage->m_hWnd != nullptr) m_pPage->DestroyWindow();
  delete m_pPage;
  m_pPage = nullptr;
}

// Returns FALSE and changes nothing for a page out of range, the page already shown, or a window
// not yet created. Later failures leave no page, with m_nPage at -1.
BOOL CMiddleMapDlg::SetCurrentPage(int nPage) {
  if (nPage < 0 || nPage >= kPageCount || nPage == m_nPage || m_hWnd == nullptr) return FALSE;
  SetRegionText(nullptr);
  CTarvas3Frame::CloseTooltip();
  // Forgets the hovered city along with its tooltip, so the next mouse move over that city shows
  // it again.
  m_pCity = nullptr;
  DestroyPage();
  m_nPage = -1;
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(IDC_MIDDLE_MAP_TABS));
  if (tabs == nullptr) return FALSE;
  // Needed when the change comes from code; after a click the tab is already selected. Setting it
  // this way sends no TCN_SELCHANGE, so OnTabChange isn't entered again.
  tabs->SetCurSel(nPage);
  m_pPage = MakePage(nPage, *this, tabs);
  if (!m_pPage->Create(kPages[nPage].templateId, tabs)) {
    DestroyPage();
    return FALSE;
  }
  m_pPage->CenterInTabCtrl(tabs);
  // Comes after Create, when the control is bound and has its background.
  m_pPage->BuildLayers();
  m_pPage->ShowWindow(SW_SHOW);
  // Set only now, so m_nPage names a page that was really built.
  m_nPage = nPage;
  tabs->SetFocus();
  return TRUE;
}

void CMiddleMapDlg::Refresh() {
  const int page = m_nPage;
  if (page < 0) return;
  DestroyPage();
  // SetCurrentPage refuses the page already shown, so the number is cleared first.
  m_nPage = -1;
  SetCurrentPage(page);
}

void CMiddleMapDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(IDC_MIDDLE_MAP_TABS))) SetCurrentPage(tabs->GetCurSel());
  if (pResult != nullptr) *pResult = 0;
}

// The reference is to one of the dialog's own switches, so flipping it first lets SetSwitches pass
// on the new value. Without a page the switch still changes and counts for the next one.
void CMiddleMapDlg::Toggle(BOOL& on, int layer) {
  on = !on;
  if (m_pPage != nullptr) {
    m_pPage->SetSwitches(m_bCities, m_bRoads, m_bWalls, m_bSeaRoutes);
    if (on)
      m_pPage->AddLayer(layer);
    else
      m_pPage->RemoveLayer(layer);
  }
  CTarvas3Frame::PumpPendingMessages();
}

void CMiddleMapDlg::OnCities() { Toggle(m_bCities, CMiddleMapPage::kCityLayer); }
void CMiddleMapDlg::OnRoads() { Toggle(m_bRoads, CMiddleMapPage::kRoadLayer); }
void CMiddleMapDlg::OnWalls() { Toggle(m_bWalls, CMiddleMapPage::kWallLayer); }
void CMiddleMapDlg::OnSeaRoutes() { Toggle(m_bSeaRoutes, CMiddleMapPage::kSeaRouteLayer); }

void CMiddleMapDlg::OnHelpButton() { CTarvas3App::ShowHelpContext(2620); }

// Closing is left to the owner, which gets a command; the base handler is not called.
void CMiddleMapDlg::OnCancel() {
  if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) m_pOwner->SendMessage(WM_COMMAND, kCloseCommand, 0);
}

// Writes the switches under the keys that OnInitDialog reads.
void CMiddleMapDlg::OnDestroy() {
  CTarvas3App::WriteSettingInt(kCitiesKey.key, m_bCities ? 1 : 0);
  CTarvas3App::WriteSettingInt(kRoadsKey.key, m_bRoads ? 1 : 0);
  CTarvas3App::WriteSettingInt(kSeaRoutesKey.key, m_bSeaRoutes ? 1 : 0);
  CTarvas3App::WriteSettingInt(kWallsKey.key, m_bWalls ? 1 : 0);
  CTarvas3Dlg::OnDestroy();
}

// ---- the mouse ----

CRect CMiddleMapDlg::ControlRect() const {
  if (m_pPage == nullptr || m_pPage->m_ctrl.m_hWnd == nullptr) return CRect();
  CRect r;
  m_pPage->m_ctrl.GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

// Reverses the drawing formula. With the control at (0, 0), point (25, 9) gives px 21 and py 5;
// row 5 is odd and shifted by one, so the column is (21 - 1) / 2 = 10 and the cell is (10, 5).
// Points off the map give an invalid cell.
CMapPoint CMiddleMapDlg::MapPointAt(int x, int y) const {
  const CRect control = ControlRect();
  if (control.IsRectEmpty() || !control.PtInRect(CPoint(x, y))) return CMapPoint();
  const int px = x - control.left - 4, py = y - control.top - 4;
  // The margin round the map holds no cell.
  if (px < 0 || py < 0) return CMapPoint();
  const CMapPoint cell(static_cast<s16>((px - py % 2) / 2), static_cast<s16>(py));
  return cell.IsValid() ? cell : CMapPoint();
}

CArea* CMiddleMapDlg::AreaAt(int x, int y) const {
  const CMapPoint cell = MapPointAt(x, y);
  return cell.IsValid() ? g_World.Map().AreaAt(cell) : nullptr;
}

// Here the margin of 4 is not taken off, which centres the square on the city's cell. A city at
// (10, 5) covers 21 to 28 across and 5 to 12 down, around its cell's pixel (25, 9). Where squares
// overlap, the lower city index wins.
CCity* CMiddleMapDlg::CityAt(int x, int y) const {
  const CRect control = ControlRect();
  if (control.IsRectEmpty() || !control.PtInRect(CPoint(x, y))) return nullptr;
  const int px = x - control.left, py = y - control.top;
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    if (!city->IsPlaced() || city->IsUnowned()) continue;
    const CMapPoint at = city->Position();
    const int left = 2 * at.x + (at.y & 1);
    if (px >= left && px < left + 8 && py >= at.y && py < at.y + 8) return city;
  }
  return nullptr;
}

void CMiddleMapDlg::SetRegionText(CArea* region) {
  SetDlgItemText(IDC_REGION_NAME, region != nullptr ? region->Name() : "");
  m_pArea = region;
  if (m_hWnd != nullptr) UpdateWindow();
}

// Text and tooltip change only when the region or city differs from the last one, which avoids
// redrawing on each move. Off the map both lookups give null, and that clears them.
void CMiddleMapDlg::MapMouseMove(CPoint point) {
  CArea* region = AreaAt(point.x, point.y);
  if (region != m_pArea) SetRegionText(region);
  CCity* city = CityAt(point.x, point.y);
  if (city == m_pCity) return;
  if (city != nullptr) {
    char full[CCity::kFullNameSize + 8] = {};
    city->FormatFullName(full);
    CTarvas3Frame::ShowTooltip(full);
  } else {
    CTarvas3Frame::CloseTooltip();
  }
  m_pCity = city;
}

// A city takes precedence over the cell beneath it. It goes to the owner as kOpenCityCommand when
// no unit can be commanded and no bookmark prompt is open, otherwise to the main view.
void CMiddleMapDlg::MapDoubleClick(CPoint point) {
  if (CCity* city = CityAt(point.x, point.y)) {
    if (!g_World.UnitController().CanCommand() && !CTarvas3Frame::IsBookmarkPromptOpen()) {
      if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr)
        m_pOwner->SendMessage(WM_COMMAND, kOpenCityCommand, reinterpret_cast<LPARAM>(city));
    } else {
      CTarvas3App::SendCommandToMainView(243, reinterpret_cast<LPARAM>(city));
    }
    return;
  }
  const CMapPoint cell = MapPointAt(point.x, point.y);
  // The pointer is to a local, so the receiver may use it only during the call.
  if (cell.IsValid()) CTarvas3App::SendCommandToMainView(249, reinterpret_cast<LPARAM>(&cell));
}

// Moves over the dialog outside the map control arrive here and clear the region and tooltip.
void CMiddleMapDlg::OnMouseMove(UINT, CPoint point) { MapMouseMove(point); }

void CMiddleMapDlg::OnLButtonDblClk(UINT, CPoint point) { MapDoubleClick(point); }

void CMiddleMapDlg::OnKillFocus(CWnd* pNewWnd) {
  CTarvas3Dlg::OnKillFocus(pNewWnd);
  SetRegionText(nullptr);
  CTarvas3Frame::CloseTooltip();
  // Cleared with the tooltip, or MapMouseMove would take the city as unchanged and not show it
  // again.
  m_pCity = nullptr;
}
