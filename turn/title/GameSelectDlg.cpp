/*
 * Lets the players pick their rulers for a new game from a checked list and a map of city squares.
 * LoadScenarioRulers builds the nations, cities and kings from the scenario file and appends the
 * slots of the new-ruler store; the list rows then hold plain pointers to those kings, so each
 * reload must be followed by FillRows. Clicks on the list or the map lead to ShowRulerInfo for the
 * panel and to OnRulerToggled, which creates or deletes a created ruler. The dialog ends with the
 * chosen nations, a cancel, or a result that names the slot to create.
 */
#include "turn/title/GameSelectDlg.h"

#include <algorithm>
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/Sprite.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Input.h"
#include "res/Resource.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/save/SaveSlots.h"
#include "turn/scenario/ScenarioFile.h"
#include "turn/title/TitleMap.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

IMPLEMENT_DYNAMIC(CEmperorListCtrl, CListCtrlProfile)

namespace {

constexpr u8 kKingKind = 4;

// The four shares add up to 44, the divisor InsertColumns uses to split the list's width.
struct CRulerColumn {
  const char* title;
  int share;  // of 44
  int format;
};
constexpr CRulerColumn kRulerColumns[4] = {
    {"국왕명", 18, LVCFMT_LEFT},
    {"국명", 18, LVCFMT_LEFT},
    {"도시", 4, LVCFMT_CENTER},
    {"장군", 4, LVCFMT_CENTER},
};

// The dialog whose arrays the list's sort reads.
CGameSelectDlg* g_gameSelect = nullptr;

// The list control hands a sort callback only the two items' data and one value, here the column,
// so the dialog and its sort direction are reached through g_gameSelect.
int CompareRulerRows(LPARAM a, LPARAM b, LPARAM sort) {
  const int column = static_cast<int>(sort);
  const bool direction = g_gameSelect != nullptr && g_gameSelect->m_list.DirectionBit(column);
  return CEmperorListCtrl::CompareRows(reinterpret_cast<const CGeneral*>(a), reinterpret_cast<const CGeneral*>(b),
                                       column, direction);
}

}  // namespace

// ---- the list ----

void CEmperorListCtrl::InsertColumns(CGameSelectDlg*) {
  RECT client{};
  GetClientRect(&client);
  // The scroll bar's width is set aside so that a full list needs no horizontal scrolling. A saved
  // width above 0 wins; otherwise a room of 440 pixels gives columns of 180, 180, 40 and 40.
  const int room = (client.right - client.left) - GetSystemMetrics(SM_CXVSCROLL);
  for (int c = 0; c < 4; ++c) {
    int width = CTarvas3App::GetColumnWidthSetting(kProfileName, 0, c);
    if (width <= 0) width = kRulerColumns[c].share * room / 44;
    InsertColumn(c, kRulerColumns[c].title, kRulerColumns[c].format, width);
  }
}

// Each row keeps its king's address as item data, and the dialog owns the king. Rows start
// unchecked, so a caller that wants checks must set them afterwards. The sort comes last and can
// reorder the rows: from then on a row number is no index into the kings, and the king must be
// read from the item data.
void CEmperorListCtrl::FillRows(CGameSelectDlg* dlg) {
  DeleteAllItems();
  for (int i = 0; i < dlg->KingCount(); ++i) {
    CGeneral* king = dlg->King(i);
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, i, king->Name(), INDEXTOSTATEIMAGEMASK(kUnchecked),
                               LVIS_STATEIMAGEMASK, 0, reinterpret_cast<LPARAM>(king));
    const u8 nation = dlg->NationOfKing(king);
    SetItemText(row, 1, CGameSelectDlg::IsCreated(king) ? dlg->StoreNationName(CGameSelectDlg::SlotOf(king)) : dlg->NationName(nation));
    char text[16];
    std::snprintf(text, sizeof text, "%d", dlg->CityCountOf(nation));
    SetItemText(row, 2, text);
    std::snprintf(text, sizeof text, "%d", dlg->PersonCountOf(nation));
    SetItemText(row, 3, text);
  }
  RestoreSort(kDefaultSortColumn, kProfileName, kProfileSub);
}

// Created rulers stay above the scenario's whatever the column or direction, ordered among
// themselves by id; these cases return before the direction is applied. For the rest a set
// direction bit means ascending: 5 cities against 3 give d = 2, which puts the first row later,
// and a clear bit turns it into −2.
int CEmperorListCtrl::CompareRows(const CGeneral* a, const CGeneral* b, int column, bool directionBit) {
  const bool createdA = CGameSelectDlg::IsCreated(a), createdB = CGameSelectDlg::IsCreated(b);
  if (createdA && createdB) return static_cast<int>(a->Id()) - static_cast<int>(b->Id());
  if (createdA) return -1;
  if (createdB) return 1;
  int d = 0;
  CGameSelectDlg* dlg = g_gameSelect;
  switch (column) {
    case 0: d = CompareNamesIgnoringCase(a->Name(), b->Name()); break;
    case 1:
      if (dlg) d = CompareNamesIgnoringCase(dlg->NationName(dlg->NationOfKing(a)), dlg->NationName(dlg->NationOfKing(b)));
      break;
    case 2:
      if (dlg) d = dlg->CityCountOf(dlg->NationOfKing(a)) - dlg->CityCountOf(dlg->NationOfKing(b));
      break;
    default:
      if (dlg) d = dlg->PersonCountOf(dlg->NationOfKing(a)) - dlg->PersonCountOf(dlg->NationOfKing(b));
      break;
  }
  return directionBit ? d : -d;
}

void CEmperorListCtrl::SortByColumn(int column) {
  if (column < 0 || column > 3) return;
  SortItems(CompareRulerRows, column);
}

bool CEmperorListCtrl::IsChecked(int row) const { return StateImage(row) == static_cast<int>(kChecked); }

void CEmperorListCtrl::SetChecked(int row, bool checked) { SetStateImage(row, static_cast<int>(checked ? kChecked : kUnchecked)); }

// Returns whether the check changed. Clearing a check is allowed even at the limit, while setting
// one is refused once the limit is reached; a limit of −1 means none.
bool CEmperorListCtrl::ToggleCheck(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  if (IsChecked(row)) {
    SetChecked(row, false);
    return true;
  }
  if (m_nMaxChecked != -1 && CheckedCount() >= m_nMaxChecked) return false;
  SetChecked(row, true);
  return true;
}

LRESULT CEmperorListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK) return CListCtrlProfile::WindowProc(message, wParam, lParam);
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  const int row = HitTest(point);
  // A double click counts as a click on the check box anywhere in the row; a single click counts
  // only to the left of the icon.
  bool onCheck = message == WM_LBUTTONDBLCLK;
  if (row >= 0 && !onCheck) {
    CRect icon;
    GetItemRect(row, &icon, LVIR_ICON);
    onCheck = point.x < icon.left;
  }
  // The state is read before the base class handles the click, because comparing it with the state
  // afterwards is how the dialog learns that the check changed.
  const bool before = row >= 0 && IsChecked(row);
  const LRESULT result = CListCtrlProfile::WindowProc(message, wParam, lParam);
  if (row >= 0 && onCheck && m_dlg != nullptr) {
    // The panel comes first: OnRulerToggled may reload the rulers and refill the list, after which
    // this row can belong to another king.
    m_dlg->ShowRulerInfo(reinterpret_cast<const CGeneral*>(GetItemData(row)));
    // A refused ninth check changed nothing.
    if (IsChecked(row) != before) m_dlg->OnRulerToggled(row, IsChecked(row));
  }
  return result;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CGameSelectDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(1360, OnHelp)
  ON_NOTIFY(NM_CLICK, CGameSelectDlg::kListId, OnListClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CGameSelectDlg::kListId, OnColumnClick)
END_MESSAGE_MAP()

CGameSelectDlg::CGameSelectDlg(std::string* loadName, CNewRulerStore* store, int scenario, CWnd* parent)
    : CTarvas3Dlg(kTemplate, parent), m_loadName(loadName), m_store(store), m_scenario(std::clamp(scenario, 0, 3)) {
  if (m_loadName) m_loadName->clear();
  // The window class must exist before the dialog is created from its template, since Windows
  // cannot create a control of an unregistered class.
  CVOCtrl::RegisterClass();
  m_mapSink.m_pWindow = &m_map;
  m_mapObjects.SetSink(&m_mapSink);
}

CGameSelectDlg::~CGameSelectDlg() {
  // Cleared only when it still points here, so that a newer dialog's pointer survives.
  if (g_gameSelect == this) g_gameSelect = nullptr;
  // The sink is detached before the objects go, so their removal is not reported to the map
  // control during destruction.
  m_mapObjects.SetSink(nullptr);
  m_mapObjects.RemoveAll(TRUE);
  delete[] m_squares;
  if (m_mapImage != nullptr) m_mapImage->Release();
  if (m_faceImage != nullptr) m_faceImage->Release();
}

void CGameSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

// The picture controls own neither image nor objects: they ask for them by message, with their
// control id in wParam and the address for the answer in lParam. 1 means answered; a control
// without an image falls through to the base class.
LRESULT CGameSelectDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE: {
      CDIB* image = wParam == kMapId ? m_mapImage : wParam == kFaceId ? m_faceImage : nullptr;
      if (image == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = image;
      return 1;
    }
    case VOCM_GETVOLIST:
      if (wParam != kMapId) break;
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_mapObjects;
      return 1;
    case VOCM_UPDATEHINT:
      if (wParam == kMapId) DrawMap();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kMapId) {
        // For the map, lParam carries a packed point and not a window handle. The casts to short
        // keep the sign of coordinates that lie left of or above the control.
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        if (HIWORD(wParam) == VOCN_LBUTTONDOWN) OnMapClick(x, y);
        if (HIWORD(wParam) == VOCN_MOUSEMOVE) OnMapMove(x, y);
        return 0;
      }
      break;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// The squares of the dialog's cities (the scenario's and the created ones) over the map.
void CGameSelectDlg::DrawMap() {
  if (m_map.m_hWnd == nullptr) return;
  m_map.BeginUpdate();
  m_mapObjects.RemoveAll(TRUE);
  // The rectangle starts empty and stays so when nothing is rendered. The width and height tests
  // below then keep squares left from an earlier drawing off the map.
  RECT rect{};
  if (auto* doc = g_World.DocumentField(); doc != nullptr && !m_cities.empty()) {
    doc->RenderCitySquares(m_scenario, m_cities.data(), static_cast<int>(m_cities.size()), &m_squares, &rect, 0,
                           nullptr, nullptr);
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  auto* sprite = new CSprite;
  if (m_squares != nullptr && width > 0 && height > 0 && sprite->Attach8Bit(width, height, m_squares)) {
    sprite->m_nColorKey = 0;
    sprite->AddRef();  // the object's reference
    auto* object = new CVisualObject;
    object->SetImage(sprite);
    object->SetPos(rect.left, rect.top);
    object->SetZ(1);
    m_mapObjects.Add(object);
  } else {
    // No visual object has taken the sprite on this path, so it is deleted here.
    delete sprite;
  }
  m_map.EndUpdate();
}

int CGameSelectDlg::CityCount() const { return static_cast<int>(m_cities.size()); }
const CCity* CGameSelectDlg::City(int i) const { return &m_cities[static_cast<std::size_t>(i)]; }

int CGameSelectDlg::CityAtMapPoint(int x, int y) const {
  for (std::size_t i = 0; i < m_cities.size(); ++i) {
    const CCity& city = m_cities[i];
    if (!city.IsPlaced()) continue;
    // Map cells are turned into picture pixels: two pixels a column, odd rows shifted by one, one
    // pixel a row. A city at column 10, row 5 starts at (21, 5) and is hit from 21 to 28 across
    // and from 5 to 12 down. Where squares overlap, the city that comes first in the list wins.
    const int cx = 2 * city.Position().x + (city.Position().y & 1), cy = city.Position().y;
    if (cx <= x && x <= cx + 7 && cy <= y && y <= cy + 7) return static_cast<int>(i);
  }
  return -1;
}

// Goes from the city's owner to the row whose king leads that nation. The rows are searched one by
// one because sorting changes their order. An owner of 80 or above counts as no nation and gives
// −1, as does a city index out of range, so callers may pass CityAtMapPoint's result unchecked.
int CGameSelectDlg::RowOfCity(int city) {
  if (city < 0 || city >= CityCount()) return -1;
  const u8 owner = m_cities[static_cast<std::size_t>(city)].OwnerIndex();
  if (owner >= 80) return -1;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (NationOfKing(reinterpret_cast<const CGeneral*>(m_list.GetItemData(row))) == owner) return row;
  return -1;
}

std::string CGameSelectDlg::CityTooltip(int city) const {
  if (city < 0 || city >= CityCount()) return "";
  const CCity& c = m_cities[static_cast<std::size_t>(city)];
  const u8 owner = c.OwnerIndex();
  // An owner outside the loaded nations leaves the city's name alone in the tooltip.
  if (owner >= m_nations.size()) return c.Name();
  return std::string(NationName(owner)) + " " + c.Name();
}

void CGameSelectDlg::OnMapMove(int x, int y) {
  const int city = CityAtMapPoint(x, y);
  // Mouse moves arrive in quick succession; the tooltip and the panel are renewed only when the
  // city under the cursor changes.
  if (city == m_cityUnderCursor) return;
  m_cityUnderCursor = city;
  if (city < 0) {
    CTarvas3Frame::CloseTooltip();
    return;
  }
  CTarvas3Frame::ShowTooltip(CityTooltip(city).c_str());
  const int row = RowOfCity(city);
  // Over a city without a ruler's row the panel keeps the ruler shown last.
  if (row >= 0) ShowRulerInfo(reinterpret_cast<const CGeneral*>(m_list.GetItemData(row)));
}

void CGameSelectDlg::OnMapClick(int x, int y) {
  const int row = RowOfCity(CityAtMapPoint(x, y));
  if (row < 0) return;
  const auto* king = reinterpret_cast<const CGeneral*>(m_list.GetItemData(row));
  ShowRulerInfo(king);
  // A created ruler's check is not flipped here. It follows the use of his slot, so OnRulerToggled
  // gets the present state and asks about deleting him when the slot is used.
  if (IsCreated(king)) {
    OnRulerToggled(row, m_list.IsChecked(row));
    return;
  }
  // A full list refuses a new check, but a checked ruler can still be cleared from the map.
  if (!m_list.IsChecked(row) && m_list.CheckedCount() >= m_list.Limit()) return;
  m_list.EnsureVisible(row, FALSE);
  m_list.ToggleCheck(row);
}

int CGameSelectDlg::SlotOf(const CGeneral* king) { return IsCreated(king) ? static_cast<int>(king->Id() - kCreatedId) : -1; }

const char* CGameSelectDlg::StoreNationName(int slot) const {
  const CNation* nation = m_store != nullptr && slot >= 0 ? m_store->Nation(static_cast<u32>(slot)) : nullptr;
  return nation != nullptr ? nation->Name() : "";
}

bool CGameSelectDlg::IsSlotUsed(int slot) const {
  return m_store != nullptr && slot >= 0 && m_store->IsSlotUsed(static_cast<u32>(slot));
}

bool CGameSelectDlg::IsCreated(const CGeneral* king) {
  return king && king->Id() >= kCreatedId && king->Id() < kCreatedId + CNewRulerStore::kSlotCount;
}

// A created ruler's nation follows from his slot: with 12 nations in the scenario, slot 1 gives
// 13. A scenario king's nation is the owner of the city he is in, so a king whose city index is
// out of range has none.
u8 CGameSelectDlg::NationOfKing(const CGeneral* king) const {
  if (!king) return CCity::kNoNation;
  if (IsCreated(king)) return static_cast<u8>(m_nationCount + (king->Id() - kCreatedId));
  const u8 city = king->CityIndex();
  if (city >= m_cities.size()) return CCity::kNoNation;
  return m_cities[city].OwnerIndex();
}

const char* CGameSelectDlg::NationName(u8 nation) const {
  return nation < m_nations.size() ? m_nations[nation]->Name() : "";
}

// Frees the kings of the previous load, so the pointers in the list rows and in m_shownRuler are
// stale until the caller refreshes both. When the scenario cannot be read it returns false with
// all lists empty, the created rulers included.
bool CGameSelectDlg::LoadScenarioRulers() {
  m_nations.clear();
  m_cities.clear();
  m_kings.clear();
  std::fill(std::begin(m_cityCounts), std::end(m_cityCounts), 0);
  std::fill(std::begin(m_personCounts), std::end(m_personCounts), 0);
  m_description[0] = '\0';
  m_nationCount = 0;
  m_cityCount = 0;

  const u32 scenario = static_cast<u32>(m_scenario);
  std::vector<u8> image;
  if (ReadScenarioImage(scenario, image) != 2) return false;
  const CScenarioLayout layout = ScenarioLayout(scenario);
  const u8* file = image.data();
  std::copy_n(file + 19, CScenarioTexts::kDescriptionSize, m_description);
  // The description is copied at its full fixed size, so the terminator goes into the one extra
  // byte behind it.
  m_description[CScenarioTexts::kDescriptionSize] = '\0';

  m_nationCount = ScenarioNationCount(scenario);
  m_cityCount = ScenarioCityCount(scenario);
  const int persons = ScenarioPersonCount(scenario);
  for (int i = 0; i < m_nationCount; ++i) {
    auto nation = std::make_unique<CNation>();
    ReadScenarioNation(*nation, file + layout.nations + static_cast<std::size_t>(i) * layout.nationBytes, scenario);
    m_nations.push_back(std::move(nation));
  }
  // Room for the created rulers' cities is reserved as well, so the cities appended below do not
  // move the ones already loaded.
  m_cities.reserve(static_cast<std::size_t>(m_cityCount) + CNewRulerStore::kSlotCount);
  for (int i = 0; i < m_cityCount; ++i) {
    CCity& city = m_cities.emplace_back();
    ReadScenarioCity(city, file + layout.cities + static_cast<std::size_t>(i) * kScenarioCityBytes);
    if (city.OwnerIndex() < 80) ++m_cityCounts[city.OwnerIndex()];
  }
  // In the file each person's record is followed by his debut bytes, so both sizes make up the
  // step to the next person.
  const std::size_t stride = kScenarioPersonBytes + kScenarioDebutBytes;
  for (int i = 0; i < persons; ++i) {
    const u8* record = file + layout.persons + static_cast<std::size_t>(i) * stride;
    const u8 city = record[20];
    // A person counts for the nation that owns his city, kings included. Both tests guard an
    // index: the first the city list, the second the count array.
    if (city < m_cities.size() && m_cities[city].OwnerIndex() < 80) ++m_personCounts[m_cities[city].OwnerIndex()];
    // One king a nation: more kings than nations are not read.
    if (ScenarioPersonKind(record) != kKingKind || static_cast<int>(m_kings.size()) >= m_nationCount) continue;
    // Kings are allocated one by one, so their addresses stay valid as item data while the vector
    // grows.
    auto king = std::make_unique<CGeneral>();
    ReadScenarioPerson(*king, record);
    m_kings.push_back(std::move(king));
  }
  // The three created rulers follow, their nations at N + slot and their cities at K + slot:
  // copies of the store's records, blank names where the slot is empty.
  for (u32 e = 0; e < CNewRulerStore::kSlotCount; ++e) {
    auto nation = std::make_unique<CNation>();
    CCity& city = m_cities.emplace_back();
    auto king = std::make_unique<CGeneral>();
    if (m_store != nullptr) {
      if (const CNation* stored = m_store->Nation(e)) *nation = *stored;
      if (const CCity* stored = m_store->City(e)) city = *stored;
      if (const CGeneral* stored = m_store->King(e)) *king = *stored;
    }
    // Set after the copy, whatever id the stored record holds, because IsCreated and SlotOf
    // recognise a created ruler by this id alone.
    king->IdField() = static_cast<u16>(kCreatedId + e);
    const u8 nationIndex = static_cast<u8>(m_nationCount + static_cast<int>(e));
    if (IsSlotUsed(static_cast<int>(e))) {
      king->CityField() = static_cast<u8>(m_cityCount + static_cast<int>(e));
      city.OwnerNationField() = nationIndex;
      m_cityCounts[nationIndex] = 1;
    } else {
      nation->SetName("신왕국");
      king->SetName("신국왕");
      city.SetName("신도시");
      // An empty slot still gets a city, which keeps the index K + slot valid, but with no place
      // on the map and no owner.
      city.Position() = CMapPoint(-1, -1);
      city.OwnerNationField() = CCity::kNoNation;
      king->CityField() = static_cast<u8>(m_cityCount + static_cast<int>(e));
      m_cityCounts[nationIndex] = 0;
    }
    // The king himself is the one added: a used slot with 3 generals shows 4, an empty slot 0.
    m_personCounts[nationIndex] = IsSlotUsed(static_cast<int>(e)) ? m_store->CountGenerals(e) + 1 : 0;
    m_nations.push_back(std::move(nation));
    m_kings.push_back(std::move(king));
  }
  return true;
}

BOOL CGameSelectDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // A scenario remembered in the store overrides the one passed to the constructor; −1 means none
  // is remembered.
  if (m_store && m_store->Scenario() != -1) m_scenario = std::clamp(m_store->Scenario(), 0, 3);
  for (u32 s = 0; s < 4; ++s) ReadScenarioTexts(s, m_texts[s]);
  LoadScenarioRulers();
  SetDlgItemText(kTitleId, m_texts[m_scenario].title);
  SetDlgItemText(kDescriptionId, m_description);
  m_mapImage = CreateTitleMapPicture(false);
  if (m_map.SubclassDlgItem(kMapId, this)) {
    m_map.SetPaletteMode(1);
    m_map.ResetBuffer(m_mapImage);
    m_map.FitWindowToImage(0);
  }
  if (m_face.SubclassDlgItem(kFaceId, this)) m_face.ShowWindow(SW_HIDE);
  if (CWnd* load = GetDlgItem(kLoadId)) {
    load->EnableWindow(FALSE);
    load->ShowWindow(SW_HIDE);
  }
  m_list.LoadStateImages(IDB_LIST_CHECKS);
  m_list.SetLimit(kMaxPlayers);
  m_list.m_dlg = this;
  // Set before FillRows, whose sort reads the dialog's names and counts through this pointer.
  g_gameSelect = this;
  m_list.InsertColumns(this);
  m_list.FillRows(this);
  // Checks the rulers seated in the store again. SetChecked is used directly, so neither the limit
  // nor the questions of OnRulerToggled come into play.
  if (m_store) {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      const auto* king = reinterpret_cast<const CGeneral*>(m_list.GetItemData(row));
      for (u32 seat = 0; seat < CNewRulerStore::kSeatCount; ++seat) {
        const u32 id = m_store->SeatField(seat);
        if (id != CNewRulerStore::kSeatFree && king && id == king->Id()) m_list.SetChecked(row, true);
      }
    }
  }
  ShowRulerInfo(nullptr);
  DrawMap();
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  // FALSE tells Windows to leave the focus where it was just set.
  return FALSE;
}

// Null empties the panel, and a created ruler whose slot is unused gets a placeholder text without
// a face.
void CGameSelectDlg::ShowRulerInfo(const CGeneral* king) {
  m_shownRuler = king;
  // The old face is released and the pointer cleared first, since the returns below may leave
  // without a new one and the control asks for m_faceImage by message.
  if (m_faceImage != nullptr) m_faceImage->Release();
  m_faceImage = nullptr;
  const int slot = SlotOf(king);
  if (king == nullptr || (slot >= 0 && !IsSlotUsed(slot))) {
    if (m_face.m_hWnd != nullptr) m_face.ShowWindow(SW_HIDE);
    SetDlgItemText(kRulerNameId, king ? "신국왕(미작성)" : "");
    SetDlgItemText(kRulerTextId, king ? "아직 작성되지\n않았습니다." : "");
    return;
  }
  if (auto* doc = g_World.DocumentField()) m_faceImage = doc->CreateFaceImage(const_cast<CGeneral*>(king));
  if (m_face.m_hWnd != nullptr) {
    m_face.ResetBuffer(m_faceImage);
    m_face.FitWindowToImage(0);
    m_face.ShowWindow(m_faceImage != nullptr ? SW_SHOW : SW_HIDE);
    m_face.InvalidateRect(nullptr, FALSE);
  }
  SetDlgItemText(kRulerNameId, king->Name());
  if (slot >= 0) {
    std::string text = MessageTextP(6339, const_cast<CGeneral*>(king));
    // One ability above 80 is enough, and 80 itself does not count; likewise one of the four troop
    // aptitudes at its maximum adds its sentence.
    const bool able = king->Politics() > 80 || king->Battle() > 80 || king->Wits() > 80;
    bool apt = false;
    for (int t = 0; t < 4; ++t) apt = apt || king->TroopAptitude(static_cast<u32>(t)) == CGeneral::kAptitudeMax;
    if (able) text += MessageText(6341);
    if (apt) text += MessageText(6342);
    SetDlgItemText(kRulerTextId, text.c_str());
    return;
  }
  const u32 id = king->Id();
  // The texts lie in two blocks: id 337 takes message 6337, while id 338 takes 8000.
  SetDlgItemText(kRulerTextId, MessageText(id < 338 ? 6000 + id : 7662 + id));
}

void CGameSelectDlg::ClickRow(int row, bool onCheck) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  ShowRulerInfo(reinterpret_cast<const CGeneral*>(m_list.GetItemData(row)));
  if (!onCheck || !m_list.ToggleCheck(row)) return;
  OnRulerToggled(row, m_list.IsChecked(row));
}

void CGameSelectDlg::OnRulerToggled(int row, bool checked) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  const auto* clicked = reinterpret_cast<const CGeneral*>(m_list.GetItemData(row));
  // The other created rulers' checks are brought back in line with their slots: checked when the
  // slot is used, clear when it is empty.
  for (int r = 0; r < m_list.GetItemCount(); ++r) {
    if (r == row) continue;
    const int slot = SlotOf(reinterpret_cast<const CGeneral*>(m_list.GetItemData(r)));
    if (slot >= 0) m_list.SetChecked(r, IsSlotUsed(slot));
  }
  const int slot = SlotOf(clicked);
  if (slot < 0) return;
  if (IsSlotUsed(slot)) {
    char question[160];
    std::snprintf(question, sizeof question, "신국왕 %s는 삭제됩니다.\n괜찮습니까?", clicked->Name());
    if (!GameAskYesNo("%s", question)) {
      // The click may already have cleared the check, so a refusal sets it again.
      m_list.SetChecked(row, true);
      return;
    }
    // Cleared before the reload, because ReloadRulers remembers the checked ids and would
    // otherwise check the emptied slot again.
    m_list.SetChecked(row, false);
    m_store->ResetSlot(static_cast<u32>(slot));
    // The reload frees the king behind clicked, so nothing may use that pointer afterwards.
    ReloadRulers();
    return;
  }
  if (!checked || m_list.CheckedCount() >= 9) return;
  if (!GameAskYesNo("%s", "신국왕을 작성해도\n괜찮습니까?")) {
    m_list.SetChecked(row, false);
    return;
  }
  StartRulerCreation(slot);
}

void CGameSelectDlg::StartRulerCreation(int slot) {
  if (m_list.CheckedCount() > kMaxPlayers) {
    GameMessage("%s", "이미 8명의 장군이\n등록되어 있습니다.");
    return;
  }
  if (m_store == nullptr || slot < 0 || slot >= static_cast<int>(CNewRulerStore::kSlotCount)) return;
  g_World.SetOption(kOptionScenario, static_cast<u32>(m_scenario));
  m_store->ScenarioField() = m_scenario;
  const u32 created = kCreatedId + static_cast<u32>(slot);
  u32 seat = 0;
  // The seats are filled anew in row order by the other checked rulers, and the created one
  // follows them: with two others checked he takes seat 2. He is skipped in the loop so that he is
  // not seated twice. If the others fill every seat, he replaces the last of them.
  for (u32 i = 0; i < CNewRulerStore::kSeatCount; ++i) m_store->SeatField(i) = CNewRulerStore::kSeatFree;
  for (int r = 0; r < m_list.GetItemCount() && seat < CNewRulerStore::kSeatCount; ++r) {
    if (!m_list.IsChecked(r)) continue;
    const auto* king = reinterpret_cast<const CGeneral*>(m_list.GetItemData(r));
    if (king == nullptr || king->Id() == created) continue;
    m_store->SeatField(seat++) = king->Id();
  }
  m_store->SeatField(seat < CNewRulerStore::kSeatCount ? seat : CNewRulerStore::kSeatCount - 1) = created;
  // The slot travels in the dialog's result, so the caller can tell which ruler to create.
  EndDialog(kCreateResult + slot);
}

void CGameSelectDlg::ReloadRulers() {
  // Ids are remembered and not pointers, because LoadScenarioRulers frees the kings the rows point
  // to. The ids must be gathered before that call, while the rows can still be read.
  std::vector<u32> remembered;
  for (int r = 0; r < m_list.GetItemCount() && remembered.size() < kMaxPlayers; ++r)
    if (m_list.IsChecked(r)) remembered.push_back(reinterpret_cast<const CGeneral*>(m_list.GetItemData(r))->Id());
  LoadScenarioRulers();
  SetDlgItemText(kDescriptionId, m_description);
  ShowRulerInfo(nullptr);
  m_list.FillRows(this);
  DrawMap();
  // The store's seats are rewritten in the order of the refilled rows, so they match the restored
  // checks.
  u32 seat = 0;
  if (m_store != nullptr)
    for (u32 i = 0; i < CNewRulerStore::kSeatCount; ++i) m_store->SeatField(i) = CNewRulerStore::kSeatFree;
  for (int r = 0; r < m_list.GetItemCount(); ++r) {
    const u32 id = reinterpret_cast<const CGeneral*>(m_list.GetItemData(r))->Id();
    if (std::find(remembered.begin(), remembered.end(), id) == remembered.end()) continue;
    m_list.SetChecked(r, true);
    if (m_store != nullptr && seat < CNewRulerStore::kSeatCount) m_store->SeatField(seat++) = id;
  }
}

// A click on a row off its check box: the panel of the row (the list handles the checks).
void CGameSelectDlg::OnListClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  ClickRow(m_list.HitTest(click->ptAction), false);
  *result = 0;
}

void CGameSelectDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CGameSelectDlg::OnOK() {
  // Starting without any ruler is possible but has to be confirmed; a refusal leaves the dialog
  // open.
  if (m_list.CheckedCount() == 0 && !GameAskOkCancel("%s", MessageText(192))) return;
  m_chosen.clear();
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (!m_list.IsChecked(row)) continue;
    const auto* king = reinterpret_cast<const CGeneral*>(m_list.GetItemData(row));
    const u8 nation = NationOfKing(king);
    // A created ruler's nation comes after the scenario's, made by the new game.
    const bool created = IsCreated(king) && IsSlotUsed(SlotOf(king)) && nation < kNationCount;
    // The result is a list of nation indices in row order. A king without a nation is passed over,
    // and so is a created ruler whose slot is empty or whose index would reach kNationCount.
    if (nation < m_nationCount || created) m_chosen.push_back(nation);
  }
  EndDialog(1);
}

void CGameSelectDlg::OnCancel() {
  // The question comes only when a created ruler exists; otherwise cancelling closes the dialog at
  // once.
  if (m_store != nullptr && m_store->CountUsedSlots() > 0 &&
      !GameAskYesNo("%s", "현재 신국왕이\n등록되어 있습니다.\n중지하면 신국왕 내용은 삭제됩니다."))
    return;
  EndDialog(0);
}

void CGameSelectDlg::OnDestroy() {
  // The tooltip belongs to the main frame and would stay on screen after the dialog. The list's
  // layout is saved here because child windows still exist while their parent handles WM_DESTROY.
  CTarvas3Frame::CloseTooltip();
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile(CEmperorListCtrl::kProfileName, CEmperorListCtrl::kProfileSub);
  CTarvas3Dlg::OnDestroy();
}

void CGameSelectDlg::OnHelp() {
  if (auto* app = dynamic_cast<CTarvas3App*>(AfxGetApp())) app->ShowHelpContext(kHelpTopic);
}
