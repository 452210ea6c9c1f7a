/*
 * Fills the city window's pages from a CCity and answers the mouse on them. CityPageTemplate and
 * NewCityPage turn a tab index into a template and a page object; OnInitDialog attaches the
 * controls and SetCity then writes the city's values into them, so the page's window has to exist
 * before SetCity runs. The overview and culture pages remember that they showed an icon, and Hover
 * tests a screen point against those icons to switch the tooltip. The culture chart is drawn
 * later, in OnPaint, from the stored city. The product, trade and conscription lists share one
 * settings key and are told apart by the list numbers 3, 5 and 6.
 */
#include "dialogs/city/CityPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/city/Product.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr LPCSTR kKey = "CT";
constexpr int kAlignFit = 5;  // left and top: the control is fitted to the picture

// May be null, so callers test the result before asking it for pictures or a palette.
CTarvas3Doc* Document() { return g_World.DocumentField(); }

void SetNumber(CWnd* page, int id, long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  page->SetDlgItemText(id, text);
}

// Two 32-bit values of at most 11 characters, the slash and the terminator come to 24 bytes, which
// fits the buffer.
void SetPair(CWnd* page, int id, long a, long b) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld/%ld", a, b);
  page->SetDlgItemText(id, text);
}

// The picture in the static, the static fitted to it; false without a picture.
bool ShowPicture(CDIBStatic& control, CDIB* picture) {
  // The caller gives its picture away with the call: it is released here when there is no control
  // to show it, and passed to SetImage otherwise. Callers can therefore pass a freshly created
  // picture straight in.
  if (picture == nullptr || control.m_hWnd == nullptr) {
    if (picture != nullptr) picture->Release();
    return false;
  }
  // GetWindowRect answers in screen coordinates but MoveWindow places a child in its parent's
  // client coordinates, hence the conversion. Only the top left corner is kept; the size comes
  // from the picture.
  CRect rect;
  control.GetWindowRect(&rect);
  control.GetParent()->ScreenToClient(&rect);
  control.MoveWindow(rect.left, rect.top, picture->GetWidth(), picture->GetHeight(), TRUE);
  control.SetImage(picture, nullptr, kAlignFit);
  control.ShowWindow(SW_SHOW);
  return true;
}

// The point is in screen coordinates, like the window's rectangle, so neither is converted. A
// hidden icon never matches, and the right and bottom edges count as outside.
bool InWindow(CWnd& window, CPoint point) {
  if (window.m_hWnd == nullptr || !window.IsWindowVisible()) return false;
  CRect rect;
  window.GetWindowRect(&rect);
  return rect.PtInRect(point) != FALSE;
}

CWnd* FrameWindow() { return CTarvas3Frame::Main(); }

}  // namespace

IMPLEMENT_DYNAMIC(CCityPage, CTarvas3Page)

UINT CityPageTemplate(int index) {
  // The order has to stay that of the cases in NewCityPage, since a page object and its template
  // are found by the same index. A further page needs an entry here, a case there and a higher
  // bound below.
  static constexpr UINT kTemplates[] = {IDD_CITY_OVERVIEW, IDD_CITY_TECH,  IDD_CITY_FINANCE,  IDD_CITY_PRODUCTS,
                                        IDD_CITY_ITEMS,    IDD_CITY_TRADE, IDD_CITY_CONSCRIPT};
  return index >= 0 && index < 7 ? kTemplates[index] : 0;
}

CCityPage* NewCityPage(int index, CWnd* parent) {
  switch (index) {
    case 0: return new CCityOverviewPage(parent);
    case 1: return new CCityTechPage(parent);
    case 2: return new CCityFinancePage(parent);
    case 3: return new CCityProductPage(parent);
    case 4: return new CCityItemPage(parent);
    case 5: return new CCityTradePage(parent);
    case 6: return new CCityConscriptPage(parent);
    default: return nullptr;
  }
}

// ---- 일반 ----

IMPLEMENT_DYNAMIC(CCityOverviewPage, CCityPage)

CCityOverviewPage::CCityOverviewPage(CWnd* pParent) : CCityPage(IDD_CITY_OVERVIEW, pParent) {}

BOOL CCityOverviewPage::OnInitDialog() {
  CCityPage::OnInitDialog();
  // The controls exist only once the dialog's window does, so they are attached here and not in
  // the constructor.
  m_face.SubclassDlgItem(1219, this);
  m_blight.SubclassDlgItem(1353, this);
  m_plague.SubclassDlgItem(1354, this);
  // The pictures show only once they are given.
  for (CDIBStatic* picture : {&m_face, &m_blight, &m_plague}) picture->ShowWindow(SW_HIDE);
  return TRUE;
}

// Pictures are shown here but not hidden again for a city without them. The blight and plague
// flags are likewise only touched when the condition holds, and NeedsRebuild reports them so that
// the next city gets a new page.
void CCityOverviewPage::SetCity(CCity* city) {
  CCityPage::SetCity(city);
  if (city == nullptr) return;
  CTarvas3Doc* doc = Document();
  CGeneral* lord = city->Lord();
  if (lord != nullptr && doc != nullptr) ShowPicture(m_face, doc->CreateFaceImage(lord));
  if (city->HasBlightedCell() && doc != nullptr) m_bBlight = ShowPicture(m_blight, doc->CreateSmallPicture(13));
  if (city->IsPlagued() && doc != nullptr) m_bPlague = ShowPicture(m_plague, doc->CreateSmallPicture(14));
  SetDlgItemText(1217, city->Name());
  // An unowned city is tested first because the owner's name is read through the pointer without a
  // null check.
  SetDlgItemText(1112, city->IsUnowned() ? "" : city->OwnerNation()->Name());
  SetDlgItemText(1064, lord != nullptr ? lord->Name() : "");
  SetPair(this, 1601, city->GeneralCount(), city->PersonCount());
  // The scale is shown against a fixed 8, so a scale of 5 reads "5/8".
  SetPair(this, 1602, city->Scale(), 8);
  SetNumber(this, 1603, city->Wounded());
  SetNumber(this, 1604, city->Defence());
  SetNumber(this, 1605, city->Gold());
  SetNumber(this, 1606, city->Soldiers());
  SetNumber(this, 1607, city->Food());
  char text[32];
  // Three kinds in stock with 120 units in total read "3종120개". The cast makes the total match %u.
  std::snprintf(text, sizeof text, "%d종%u개", city->StockedProductCount(), static_cast<unsigned>(city->TotalStock()));
  SetDlgItemText(1608, text);
}

// Works out which icon lies under the mouse: -1 for none, 0 for blight, 1 for plague. Plague is
// tested last and so wins if both match.
void CCityOverviewPage::Hover(CPoint point) {
  int over = -1;
  if (m_bBlight && InWindow(m_blight, point)) over = 0;
  if (m_bPlague && InWindow(m_plague, point)) over = 1;
  // The tooltip is touched only when the icon changes, so moving the mouse within one icon does
  // not open it again.
  if (over == m_nTooltip) return;
  if (over == -1) {
    CTarvas3Frame::CloseTooltip();
  } else {
    CTarvas3Frame::ShowTooltip(over == 0 ? "흉작" : "역병");
  }
  m_nTooltip = over;
}

// ---- 문화 ----

IMPLEMENT_DYNAMIC(CCityTechPage, CCityPage)

BEGIN_MESSAGE_MAP(CCityTechPage, CCityPage)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CCityTechPage::CCityTechPage(CWnd* pParent) : CCityPage(IDD_CITY_TECH, pParent) {}

// A higher step means a smaller full scale, so low levels still fill the chart. A highest level of
// 35 gives step 2, whose full scale is 50, and that level reaches 70% of the radius. The limits
// are exclusive: 20 already gives step 2.
int CCityTechPage::ChartScale(int highest) {
  if (highest < 20) return 3;
  if (highest < 50) return 2;
  if (highest < 100) return 1;
  return 0;
}

int CCityTechPage::FullScale(int step) {
  static constexpr int kScales[] = {200, 100, 50, 20};
  // The clamp keeps a step outside 0..3 from reading past the table.
  return kScales[std::clamp(step, 0, 3)];
}

BOOL CCityTechPage::OnInitDialog() {
  CCityPage::OnInitDialog();
  for (int i = 0; i < 10; ++i) {
    // Control 1941 + i belongs to facility i. Hover relies on the same numbering to get from an
    // icon back to its facility.
    m_icons[i].SubclassDlgItem(static_cast<UINT>(1941 + i), this);
    m_icons[i].ShowWindow(SW_HIDE);
  }
  // OnPaint reads the palette only when this flag is set and uses its fixed shades otherwise.
  if (CTarvas3Doc* doc = Document()) m_bPalette = doc->BuildPalette(&m_palette);
  return TRUE;
}

// A null city returns before the base class is called, so the page keeps the city it had.
void CCityTechPage::SetCity(CCity* city) {
  if (city == nullptr) return;
  CTarvas3Doc* doc = Document();
  for (u32 i = 0; i < CCity::kTechCount; ++i) {
    SetNumber(this, static_cast<int>(1601 + i), city->TechLevel(static_cast<CTechIndex>(i)));
    // The small picture for facility i is number i + 2, so facility 0 takes picture 2 and facility
    // 9 takes picture 11. The flag is set only if a picture was really shown. The icon array has
    // ten entries, which kTechCount must not exceed.
    if (city->HasFacility(i) && doc != nullptr && ShowPicture(m_icons[i], doc->CreateSmallPicture(static_cast<int>(i + 2))))
      m_bFacilities = true;
  }
  // The chart is painted by the page itself and not by the control, which only marks the place.
  // Its rectangle is invalidated in the page's client coordinates.
  if (CWnd* chart = GetDlgItem(kChartId)) {
    CRect rect;
    chart->GetWindowRect(&rect);
    ScreenToClient(&rect);
    InvalidateRect(&rect, TRUE);
  }
  // Storing the city after the invalidation is early enough: InvalidateRect only marks the area,
  // and WM_PAINT arrives later, when OnPaint finds the new city.
  CCityPage::SetCity(city);
}

// Here the hovered icon is remembered by control id, 1941 to 1950, and the base is subtracted
// again to get the title's index. Without a city the loop does not run, so an open tooltip is
// closed.
void CCityTechPage::Hover(CPoint point) {
  int over = -1;
  for (int i = 0; i < 10 && m_pCity != nullptr; ++i)
    if (m_pCity->HasFacility(static_cast<u32>(i)) && InWindow(m_icons[i], point)) over = 1941 + i;
  if (over == m_nTooltipId) return;
  if (over == -1) {
    CTarvas3Frame::CloseTooltip();
  } else {
    CTarvas3Frame::ShowTooltip(CityTitleName(static_cast<u32>(over - 1941)));
  }
  m_nTooltipId = over;
}

void CCityTechPage::OnRepaintNotice(CWnd* pChanger) {
  // The page's own repaint is ignored; answering it with another invalidation would make the page
  // repaint without end.
  if (pChanger == this) return;
  if (CWnd* chart = GetDlgItem(kChartId)) {
    CRect rect;
    chart->GetWindowRect(&rect);
    ScreenToClient(&rect);
    InvalidateRect(&rect, TRUE);
  }
}

void CCityTechPage::OnPaint() {
  // Constructed before the early return on purpose: CPaintDC validates the update region, and
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CWnd* chart = GetDlgItem(kChartId);
  if (m_pCity == nullptr || chart == nullptr) return;
  CRect rect;
  chart->GetWindowRect(&rect);
  ScreenToClient(&rect);
  // The pens' colours are the document palette's entries; without a document, or where the
  // map's picture leaves the entry unused (black), fixed shades.
  auto colour = [this](WORD index, COLORREF fallback) {
    PALETTEENTRY entry{};
    if (!m_bPalette || m_palette.GetPaletteEntries(index, 1, &entry) != 1) return fallback;
    const COLORREF c = RGB(entry.peRed, entry.peGreen, entry.peBlue);
    return c != RGB(0, 0, 0) ? c : fallback;
  };

  int highest = 0;
  for (u32 i = 0; i < CCity::kTechCount; ++i) highest = std::max<int>(highest, m_pCity->TechLevel(static_cast<CTechIndex>(i)));
  // The highest of the levels picks the scale, so one high level shrinks the drawing of the
  // others.
  const int s = ChartScale(highest);
  const int full = FullScale(s);
  static constexpr int kRings[] = {200, 100, 50, 20};
  static constexpr WORD kPens[] = {66, 39, 68, 244};
  static constexpr COLORREF kFallback[] = {RGB(0, 96, 160), RGB(96, 160, 96), RGB(160, 96, 0), RGB(160, 0, 0)};
  const CPoint centre = rect.CenterPoint();
  // Rings are drawn from the largest to the smallest, because each filled ellipse covers the
  // middle of the one before. Starting at s makes the first ring fill the whole area: for step 1
  // the rings 100, 50 and 20 take 100%, 50% and 20% of the width.
  for (int k = s; k <= 3; ++k) {
    // Multiplied before dividing, since integer division would otherwise give 0 for the inner
    // rings. A width of 150 with ring 20 of 100 gives 30.
    const int w = rect.Width() * kRings[k] / full, h = rect.Height() * kRings[k] / full;
    CPen pen(PS_SOLID, 1, colour(kPens[k], kFallback[k]));
    CBrush brush(k == s ? RGB(0, 0, 0) : colour(kPens[k], kFallback[k]));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // The far edges are the near edges plus the full size, so an odd size loses no pixel: a width
    // of 31 runs from centre - 15 to centre + 16.
    dc.Ellipse(centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h);
    // The old objects go back into the device context before the pen and brush are destroyed at
    // the end of the pass, as a GDI object must not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  const double rx = rect.Width() / 2.0, ry = rect.Height() / 2.0;
  constexpr double kPi = 3.14159265358979323846;
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&white);
  for (int i = 0; i < 10; ++i) {
    // Axis i stands 36 degrees times i clockwise from the top. The sine gives x and the cosine is
    // subtracted for y because screen y grows downwards: axis 0 points straight up, axis 5
    // straight down. Separate radii let the axes follow an ellipse.
    const double a = kPi * 36.0 * i / 180.0;
    dc.MoveTo(centre);
    dc.LineTo(centre.x + static_cast<int>(std::lround(rx * std::sin(a))), centre.y - static_cast<int>(std::lround(ry * std::cos(a))));
  }
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  // The return value, the white pen, is not kept; oldPen still holds the context's original pen,
  // which is selected back at the end before both pens are destroyed.
  dc.SelectObject(&black);
  CPoint points[10];
  for (int i = 0; i < 10; ++i) {
    const double a = kPi * 36.0 * i / 180.0;
    // The level as a fraction of the full scale, in floating point so that it is not cut to 0.
    // Level 35 on a scale of 50 lies 0.7 of the way out along its axis.
    const double f = static_cast<double>(m_pCity->TechLevel(static_cast<CTechIndex>(i))) / full;
    points[i] = CPoint(centre.x + static_cast<int>(std::lround(rx * f * std::sin(a))),
                       centre.y - static_cast<int>(std::lround(ry * f * std::cos(a))));
  }
  dc.MoveTo(points[0]);
  for (int i = 1; i < 10; ++i) dc.LineTo(points[i]);
  // Joins the tenth point back to the first to close the outline.
  dc.LineTo(points[0]);
  dc.SelectObject(oldPen);
}

// ---- 수지 ----

IMPLEMENT_DYNAMIC(CCityFinancePage, CCityPage)

CCityFinancePage::CCityFinancePage(CWnd* pParent) : CCityPage(IDD_CITY_FINANCE, pParent) {}

void CCityFinancePage::SetCity(CCity* city) {
  CCityPage::SetCity(city);
  if (city == nullptr) return;
  u32 gold = 0, food = 0;
  // Income hands both amounts back through its arguments, so it has to run before fields 1602 and
  // 1605 are written.
  city->Income(gold, food, true);
  SetNumber(this, 1601, city->Gold());
  SetNumber(this, 1602, static_cast<long>(gold));
  SetNumber(this, 1603, static_cast<long>(city->PaySalaries(true)));
  SetNumber(this, 1604, city->Food());
  SetNumber(this, 1605, static_cast<long>(food));
  SetNumber(this, 1606, static_cast<long>(city->FeedTroops(true)));
  SetNumber(this, 1607, city->Soldiers());
  SetNumber(this, 1608, static_cast<long>(city->SoldierGrowth()));
}

// ---- 특산품 ----

IMPLEMENT_DYNAMIC(CCityProductPage, CCityPage)

BEGIN_MESSAGE_MAP(CCityProductPage, CCityPage)
  ON_WM_DESTROY()
  ON_NOTIFY(LVN_COLUMNCLICK, 1120, OnHeaderClick)
  ON_NOTIFY(NM_DBLCLK, 1120, OnDoubleClick)
END_MESSAGE_MAP()

CCityProductPage::CCityProductPage(CWnd* pParent) : CCityPage(IDD_CITY_PRODUCTS, pParent) {}

BOOL CCityProductPage::OnInitDialog() {
  CCityPage::OnInitDialog();
  m_list.SubclassDlgItem(1120, this);
  // The key and the number 3 must be the same in Build, Fill and SaveProfile, so that all three
  // refer to the same stored settings.
  m_list.Build(kKey, 3);
  return TRUE;
}

void CCityProductPage::SetCity(CCity* city) {
  CCityPage::SetCity(city);
  if (city != nullptr) m_list.Fill(city, kKey, 3);
}

void CCityProductPage::OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult) {
  // For LVN_COLUMNCLICK the header is the start of an NMLISTVIEW, whose iSubItem is the clicked
  // column.
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
  *pResult = 0;
}

void CCityProductPage::OnDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  DWORD_PTR data = 0;
  // The row's data is a product index and 0 is a valid one, so an empty selection is recognised by
  // the negative result and not by the data.
  if (m_list.GetFirstSelectedData(&data) < 0) return;
  if (CWnd* frame = FrameWindow())
    frame->SendMessage(WM_COMMAND, 120, reinterpret_cast<LPARAM>(g_World.Product(static_cast<u32>(data))));
}

void CCityProductPage::OnDestroy() {
  // At WM_DESTROY the child windows still exist, so the list can still be read. The handle test
  // covers a list that was never attached.
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile(kKey, 3);
  CCityPage::OnDestroy();
}

// ---- 아이템 ----

IMPLEMENT_DYNAMIC(CCityItemPage, CCityPage)

BEGIN_MESSAGE_MAP(CCityItemPage, CCityPage)
  ON_NOTIFY(NM_DBLCLK, 1115, OnDoubleClick)
END_MESSAGE_MAP()

CCityItemPage::CCityItemPage(CWnd* pParent) : CCityPage(IDD_CITY_ITEMS, pParent) {}

BOOL CCityItemPage::OnInitDialog() {
  CCityPage::OnInitDialog();
  m_list.SubclassDlgItem(1115, this);
  m_list.InsertColumn(0, "이름", LVCFMT_LEFT, 240);
  return TRUE;
}

void CCityItemPage::SetCity(CCity* city) {
  CCityPage::SetCity(city);
  // Cleared before the null test, so a null city leaves an empty list.
  m_list.DeleteAllItems();
  if (city == nullptr) return;
  for (u32 slot = 0; slot < CCity::kCultureSlots; ++slot) {
    const u8 item = city->CultureItemSlot(slot);
    // A slot value at or above the item count stands for no item and is skipped. Rows are added at
    // the end of the list, so empty slots leave no gaps and a row's number is not its slot.
    if (item >= kCultureItemCount) continue;
    CCultureItem* record = g_World.CultureItem(item);
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), record->Name(), 0, 0, 0,
                      reinterpret_cast<LPARAM>(record));
  }
}

void CCityItemPage::OnDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  DWORD_PTR data = 0;
  // Here the row's data is the record pointer stored by SetCity, so a zero is refused as well.
  if (m_list.GetFirstSelectedData(&data) < 0 || data == 0) return;
  if (CWnd* frame = FrameWindow()) frame->SendMessage(WM_COMMAND, 157, static_cast<LPARAM>(data));
}

// ---- 교역 ----

IMPLEMENT_DYNAMIC(CCityTradePage, CCityPage)

BEGIN_MESSAGE_MAP(CCityTradePage, CCityPage)
  ON_WM_DESTROY()
  ON_NOTIFY(LVN_COLUMNCLICK, 1113, OnHeaderClick)
END_MESSAGE_MAP()

CCityTradePage::CCityTradePage(CWnd* pParent) : CCityPage(IDD_CITY_TRADE, pParent) {}

BOOL CCityTradePage::OnInitDialog() {
  CCityPage::OnInitDialog();
  m_list.SubclassDlgItem(1113, this);
  m_list.EnsureStateImages();
  const int saved = CTarvas3App::GetColumnWidthSetting(kKey, 5, 0);
  // A setting of -1 means that no width is stored, and the default is used.
  m_list.InsertColumn(0, "도시명", LVCFMT_LEFT, saved != -1 ? saved : 156);
  m_list.SetColumnKeys({0});
  return TRUE;
}

// The columns depend on the products in stock, so all but the name column are built anew for each
// city, followed by the rows.
void CCityTradePage::SetCity(CCity* city) {
  CCityPage::SetCity(city);
  if (city == nullptr) return;
  // Column 1 is deleted until that fails: the later columns move down each time, and the name in
  // column 0 stays.
  while (m_list.DeleteColumn(1)) {
  }
  // The key of every column present: the name, then a stock and a demand per product held.
  std::vector<BYTE> keys{0};
  for (u32 p = 0; p < CCity::kProductKinds; ++p) {
    if (city->ProductStock(static_cast<CProductIndex>(p)) == 0) continue;
    const char* name = g_World.Product(p)->Name();
    // The number of keys so far is the next free column, which keeps keys[i] describing column i.
    // The first product held takes columns 1 and 2, the second 3 and 4.
    const int column = static_cast<int>(keys.size());
    // Stored widths are looked up by column position and not by product, so a width set for one
    // city's product applies to whatever stands in that column for another.
    const int savedName = CTarvas3App::GetColumnWidthSetting(kKey, 5, column);
    // Nine pixels per byte of the name, but at least 36: a name of 6 bytes gets 54, one of 2 bytes
    // gets 36.
    const int defaultName = std::strlen(name) < 5 ? 36 : static_cast<int>(9 * std::strlen(name));
    m_list.InsertColumn(column, name, LVCFMT_CENTER, savedName != -1 ? savedName : defaultName);
    const int savedDemand = CTarvas3App::GetColumnWidthSetting(kKey, 5, column + 1);
    m_list.InsertColumn(column + 1, "수요", LVCFMT_CENTER, savedDemand != -1 ? savedDemand : 36);
    keys.push_back(static_cast<BYTE>(CCityListCtrl::kKeyStockFirst + p));
    keys.push_back(static_cast<BYTE>(CCityListCtrl::kKeyDemandFirst + p));
  }
  // The keys are set before rows are added and sorted, because neither of those calls is told what
  // the columns hold.
  m_list.SetColumnKeys(keys);
  m_list.DeleteAllItems();
  for (u32 c = 0; c < kCityCount; ++c) {
    CCity* other = g_World.City(c);
    if (city->IsRoadLinked(other)) m_list.AppendCityRow(other);
  }
  // Sorting comes last, once all rows are in the list.
  m_list.RestoreSort(0, kKey, 5);
}

void CCityTradePage::OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult) {
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
  *pResult = 0;
}

void CCityTradePage::OnDestroy() {
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile(kKey, 5);
  CCityPage::OnDestroy();
}

// ---- 징병 ----

IMPLEMENT_DYNAMIC(CCityConscriptPage, CCityPage)

BEGIN_MESSAGE_MAP(CCityConscriptPage, CCityPage)
  ON_WM_DESTROY()
  ON_NOTIFY(LVN_COLUMNCLICK, 1346, OnHeaderClick)
END_MESSAGE_MAP()

CCityConscriptPage::CCityConscriptPage(CWnd* pParent) : CCityPage(IDD_CITY_CONSCRIPT, pParent) {}

BOOL CCityConscriptPage::OnInitDialog() {
  CCityPage::OnInitDialog();
  m_list.SubclassDlgItem(1346, this);
  // List number 6 is used again in Fill and SaveProfile and has to stay the same in all three.
  m_list.BuildColumns(kKey, 6);
  return TRUE;
}

void CCityConscriptPage::SetCity(CCity* city) {
  CCityPage::SetCity(city);
  if (city != nullptr) m_list.Fill(city, kKey, 6);
}

void CCityConscriptPage::OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult) {
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
  *pResult = 0;
}

void CCityConscriptPage::OnDestroy() {
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile(kKey, 6);
  CCityPage::OnDestroy();
}
