#include "turn/title/GameSelectDlg.h"

#include <algorithm>
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Input.h"
#include "res/Resource.h"
#include "turn/NewRulerStore.h"
#include "turn/save/SaveSlots.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

IMPLEMENT_DYNAMIC(CEmperorListCtrl, CListCtrl)

namespace {

constexpr u8 kKingKind = 4;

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

int CompareRulerRows(LPARAM a, LPARAM b, LPARAM sort) {
  const auto* list = reinterpret_cast<const CEmperorListCtrl*>(sort >> 4 << 4);
  const int column = static_cast<int>(sort & 15);
  return CEmperorListCtrl::CompareRows(reinterpret_cast<const CGeneral*>(a), reinterpret_cast<const CGeneral*>(b),
                                       column, list->DirectionBit(column));
}

}  // namespace

// ---- the list ----

void CEmperorListCtrl::InsertColumns(CGameSelectDlg*) {
  RECT client{};
  GetClientRect(&client);
  const int room = (client.right - client.left) - GetSystemMetrics(SM_CXVSCROLL);
  for (int c = 0; c < 4; ++c) {
    int width = CTarvas3App::GetColumnWidthSetting(kProfileName, 0, c);
    if (width <= 0) width = kRulerColumns[c].share * room / 44;
    InsertColumn(c, kRulerColumns[c].title, kRulerColumns[c].format, width);
  }
}

void CEmperorListCtrl::FillRows(CGameSelectDlg* dlg) {
  DeleteAllItems();
  for (int i = 0; i < dlg->KingCount(); ++i) {
    CGeneral* king = dlg->King(i);
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, i, king->Name(), INDEXTOSTATEIMAGEMASK(kUnchecked),
                               LVIS_STATEIMAGEMASK, 0, reinterpret_cast<LPARAM>(king));
    const u8 nation = dlg->NationOfKing(king);
    SetItemText(row, 1, dlg->NationName(nation));
    char text[16];
    std::snprintf(text, sizeof text, "%d", dlg->CityCountOf(nation));
    SetItemText(row, 2, text);
    std::snprintf(text, sizeof text, "%d", dlg->PersonCountOf(nation));
    SetItemText(row, 3, text);
  }
}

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
  SortItems(CompareRulerRows, reinterpret_cast<DWORD_PTR>(this) | static_cast<DWORD_PTR>(column));
  m_directions ^= 1u << column;
}

bool CEmperorListCtrl::IsChecked(int row) const {
  return (GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == kChecked;
}

void CEmperorListCtrl::SetChecked(int row, bool checked) {
  SetItemState(row, INDEXTOSTATEIMAGEMASK(checked ? kChecked : kUnchecked), LVIS_STATEIMAGEMASK);
}

int CEmperorListCtrl::CheckedCount() const {
  int n = 0;
  for (int i = 0; i < GetItemCount(); ++i) n += IsChecked(i) ? 1 : 0;
  return n;
}

bool CEmperorListCtrl::ToggleCheck(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  if (IsChecked(row)) {
    SetChecked(row, false);
    return true;
  }
  if (CheckedCount() >= m_limit) return false;
  SetChecked(row, true);
  return true;
}

// ---- the map ----

BEGIN_MESSAGE_MAP(CGameSelectMap, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CGameSelectMap::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  if (!m_dlg) return;
  for (int i = 0; i < m_dlg->CityCount(); ++i) {
    const CCity* city = m_dlg->City(i);
    if (!city->IsPlaced()) continue;
    const int x = 2 * city->Position().x + (city->Position().y & 1), y = city->Position().y;
    const u8 owner = city->OwnerIndex();
    // A colour a nation, spread over the hues; grey without an owner.
    const COLORREF colour = owner >= 80 ? RGB(128, 128, 128)
                                        : RGB(static_cast<BYTE>(64 + owner * 53 % 192), static_cast<BYTE>(64 + owner * 97 % 192),
                                              static_cast<BYTE>(64 + owner * 31 % 192));
    dc.FillSolidRect(x, y, 8, 8, colour);
  }
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CGameSelectDlg, CTarvas3Dlg)
  ON_BN_CLICKED(1360, OnHelp)
  ON_CONTROL(STN_CLICKED, CGameSelectDlg::kMapId, OnMapClicked)
  ON_NOTIFY(NM_CLICK, CGameSelectDlg::kListId, OnListClick)
  ON_NOTIFY(NM_DBLCLK, CGameSelectDlg::kListId, OnListDoubleClick)
  ON_NOTIFY(LVN_COLUMNCLICK, CGameSelectDlg::kListId, OnColumnClick)
END_MESSAGE_MAP()

CGameSelectDlg::CGameSelectDlg(std::string* loadName, CNewRulerStore* store, int scenario, CWnd* parent)
    : CTarvas3Dlg(kTemplate, parent), m_loadName(loadName), m_store(store), m_scenario(std::clamp(scenario, 0, 3)) {
  if (m_loadName) m_loadName->clear();
}

CGameSelectDlg::~CGameSelectDlg() {
  if (g_gameSelect == this) g_gameSelect = nullptr;
}

void CGameSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kMapId, m_map);
}

int CGameSelectDlg::CityAtMapPoint(int x, int y) const {
  for (std::size_t i = 0; i < m_cities.size(); ++i) {
    const CCity& city = *m_cities[i];
    if (!city.IsPlaced()) continue;
    const int cx = 2 * city.Position().x + (city.Position().y & 1), cy = city.Position().y;
    if (cx <= x && x <= cx + 7 && cy <= y && y <= cy + 7) return static_cast<int>(i);
  }
  return -1;
}

int CGameSelectDlg::RowOfCity(int city) {
  if (city < 0 || city >= CityCount()) return -1;
  const u8 owner = m_cities[static_cast<std::size_t>(city)]->OwnerIndex();
  if (owner >= 80) return -1;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (NationOfKing(reinterpret_cast<const CGeneral*>(m_list.GetItemData(row))) == owner) return row;
  return -1;
}

void CGameSelectDlg::OnMapClicked() {
  POINT p{};
  GetCursorPos(&p);
  m_map.ScreenToClient(&p);
  const int row = RowOfCity(CityAtMapPoint(p.x, p.y));
  if (row < 0) return;
  m_list.EnsureVisible(row, FALSE);
  ClickRow(row, true);
}

bool CGameSelectDlg::IsCreated(const CGeneral* king) {
  return king && king->Id() >= kCreatedId && king->Id() < kCreatedId + CNewRulerStore::kSlotCount;
}

u8 CGameSelectDlg::NationOfKing(const CGeneral* king) const {
  if (!king) return CCity::kNoNation;
  if (IsCreated(king)) return static_cast<u8>(m_nationCount + (king->Id() - kCreatedId));
  const u8 city = king->CityIndex();
  if (city >= m_cities.size()) return CCity::kNoNation;
  return m_cities[city]->OwnerIndex();
}

const char* CGameSelectDlg::NationName(u8 nation) const {
  return nation < m_nations.size() ? m_nations[nation]->Name() : "";
}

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
  m_description[CScenarioTexts::kDescriptionSize] = '\0';

  m_nationCount = ScenarioNationCount(scenario);
  m_cityCount = ScenarioCityCount(scenario);
  const int persons = ScenarioPersonCount(scenario);
  for (int i = 0; i < m_nationCount; ++i) {
    auto nation = std::make_unique<CNation>();
    ReadScenarioNation(*nation, file + layout.nations + static_cast<std::size_t>(i) * layout.nationBytes, scenario);
    m_nations.push_back(std::move(nation));
  }
  for (int i = 0; i < m_cityCount; ++i) {
    auto city = std::make_unique<CCity>();
    ReadScenarioCity(*city, file + layout.cities + static_cast<std::size_t>(i) * kScenarioCityBytes);
    if (city->OwnerIndex() < 80) ++m_cityCounts[city->OwnerIndex()];
    m_cities.push_back(std::move(city));
  }
  const std::size_t stride = kScenarioPersonBytes + kScenarioDebutBytes;
  for (int i = 0; i < persons; ++i) {
    const u8* record = file + layout.persons + static_cast<std::size_t>(i) * stride;
    const u8 city = record[20];
    if (city < m_cities.size() && m_cities[city]->OwnerIndex() < 80) ++m_personCounts[m_cities[city]->OwnerIndex()];
    // One king a nation: more kings than nations are not read.
    if (ScenarioPersonKind(record) != kKingKind || static_cast<int>(m_kings.size()) >= m_nationCount) continue;
    auto king = std::make_unique<CGeneral>();
    ReadScenarioPerson(*king, record);
    m_kings.push_back(std::move(king));
  }
  // The three created rulers follow, their nations at N + slot and their cities at K + slot.
  for (u32 e = 0; e < CNewRulerStore::kSlotCount; ++e) {
    auto nation = std::make_unique<CNation>();
    auto city = std::make_unique<CCity>();
    auto king = std::make_unique<CGeneral>();
    nation->SetName("신왕국");
    king->SetName("신국왕");
    city->SetName("신도시");
    city->Position() = CMapPoint(-1, -1);
    city->OwnerNationField() = CCity::kNoNation;
    king->IdField() = static_cast<u16>(kCreatedId + e);
    king->CityField() = static_cast<u8>(m_cityCount + static_cast<int>(e));
    m_nations.push_back(std::move(nation));
    m_cities.push_back(std::move(city));
    m_kings.push_back(std::move(king));
  }
  return true;
}

BOOL CGameSelectDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (m_store && m_store->Scenario() != -1) m_scenario = std::clamp(m_store->Scenario(), 0, 3);
  for (u32 s = 0; s < 4; ++s) ReadScenarioTexts(s, m_texts[s]);
  LoadScenarioRulers();
  SetDlgItemText(kTitleId, m_texts[m_scenario].title);
  SetDlgItemText(kDescriptionId, m_description);
  if (CWnd* load = GetDlgItem(kLoadId)) {
    load->EnableWindow(FALSE);
    load->ShowWindow(SW_HIDE);
  }
  if (m_stateImages.Create(IDB_LIST_CHECKS, 16, 1, RGB(192, 192, 192))) m_list.SetImageList(&m_stateImages, LVSIL_STATE);
  m_list.m_limit = kMaxPlayers;
  m_map.m_dlg = this;
  g_gameSelect = this;
  m_list.InsertColumns(this);
  m_list.FillRows(this);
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
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  return FALSE;
}

void CGameSelectDlg::ShowRulerInfo(const CGeneral* king) {
  if (!king) {
    SetDlgItemText(kRulerNameId, "");
    SetDlgItemText(kRulerTextId, "");
    return;
  }
  if (IsCreated(king)) {
    SetDlgItemText(kRulerNameId, "신국왕(미작성)");
    SetDlgItemText(kRulerTextId, "아직 작성되지\n않았습니다.");
    return;
  }
  SetDlgItemText(kRulerNameId, king->Name());
  const u32 id = king->Id();
  SetDlgItemText(kRulerTextId, MessageText(id < 338 ? 6000 + id : 7662 + id));
}

void CGameSelectDlg::ClickRow(int row, bool onCheck) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  const auto* king = reinterpret_cast<const CGeneral*>(m_list.GetItemData(row));
  ShowRulerInfo(king);
  // Created rulers wait for the new-ruler editor: their rows cannot be checked yet.
  if (!onCheck || IsCreated(king)) return;
  m_list.ToggleCheck(row);
}

void CGameSelectDlg::OnListClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  UINT flags = 0;
  const int row = m_list.HitTest(click->ptAction, &flags);
  ClickRow(row, (flags & LVHT_ONITEMSTATEICON) != 0);
  *result = 0;
}

void CGameSelectDlg::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
  UINT flags = 0;
  const int row = m_list.HitTest(click->ptAction, &flags);
  ClickRow(row, (flags & LVHT_ONITEMSTATEICON) == 0);  // the single click already toggled the box
  *result = 0;
}

void CGameSelectDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CGameSelectDlg::OnOK() {
  if (m_list.CheckedCount() == 0 && !GameAskOkCancel("%s", MessageText(192))) return;
  m_chosen.clear();
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (!m_list.IsChecked(row)) continue;
    const u8 nation = NationOfKing(reinterpret_cast<const CGeneral*>(m_list.GetItemData(row)));
    if (nation < m_nationCount) m_chosen.push_back(nation);
  }
  EndDialog(1);
}

void CGameSelectDlg::OnCancel() { EndDialog(0); }

void CGameSelectDlg::OnHelp() {
  if (auto* app = dynamic_cast<CTarvas3App*>(AfxGetApp())) app->ShowHelpContext(kHelpTopic);
}
