#include "units/command/RoadListDlgs.h"

#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/Sprite.h"
#include "platform/controls/Button.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"
#include "world/person/General.h"

const CConstructionTexts kRoadTexts = {
    "가도건설", "전체가도", "완성구간", "진행중인 가도에 추가로 이어질 새로운 가도를 건설해 주십시오.",
    "선택된 가도의\n건설을 중지", "가도의 건설을\n선택해 주십시오.", "ARM", "CRM", "ARD", "CRD", "RML", 2148,
    kConstructionRoadTag};
const CConstructionTexts kWallTexts = {
    "방벽건설", "전체방벽", "완성구간", "진행중인 방벽의 건설에 참여하거나 새 방벽을 건설해 주십시오.",
    "선택된 방벽의\n건설을 중지", "방벽의 건설을\n선택해 주십시오.", "AWM", "CWM", "AWD", "CWD", "WML", 6090,
    kConstructionWallTag};

namespace {

constexpr int kMargin = 8;
constexpr int kPictureWidth = 508, kPictureHeight = 233;

// The list being sorted and its excluded person.
const CListCtrlEx* t_sorting = nullptr;
const CGeneral* t_excluded = nullptr;

int CompareRoads(LPARAM a, LPARAM b, LPARAM column) {
  return CompareRoadRows(*reinterpret_cast<const CRoad*>(a), *reinterpret_cast<const CRoad*>(b), static_cast<u32>(column),
                         t_sorting != nullptr && t_sorting->IsColumnDescending(static_cast<int>(column)), t_excluded);
}

int CompareWalls(LPARAM a, LPARAM b, LPARAM column) {
  return CompareWallRows(*reinterpret_cast<const CWall*>(a), *reinterpret_cast<const CWall*>(b), static_cast<u32>(column),
                         t_sorting != nullptr && t_sorting->IsColumnDescending(static_cast<int>(column)), t_excluded);
}

void InsertConstructionColumns(CListCtrlProfile& list, LPCSTR key, int sub) {
  CRect client;
  list.GetClientRect(&client);
  const int width = std::max(0, client.Width() - GetSystemMetrics(SM_CXVSCROLL));
  for (int c = 0; c < kConstructionColumnCount; ++c) {
    const CConstructionColumn& column = kConstructionColumns[c];
    const CListColumn row{static_cast<DWORD>(column.alignment == kColumnAlignCentre ? LVCFMT_CENTER : LVCFMT_LEFT),
                          width * column.share / kConstructionWidthShares, column.title};
    list.InsertProfileColumn(key, sub, c, row);
  }
}

template <class Row>
void AppendRow(CListCtrlProfile& list, const Row& row) {
  const int at = list.InsertItem(list.GetItemCount(), row.text[kConstructionSection]);
  for (int c = 1; c < kConstructionColumnCount; ++c) list.SetItemText(at, c, row.text[c]);
  list.SetItemData(at, reinterpret_cast<DWORD_PTR>(row.record));
}

CGeneral* SelectedLeader() {
  CUnit* unit = g_World.UnitController().SelectedUnit();
  return unit != nullptr ? unit->Leader() : nullptr;
}

}  // namespace

// ---- the lists ----

IMPLEMENT_DYNCREATE(CRoadListCtrl, CListCtrlProfile)
IMPLEMENT_DYNCREATE(CWallListCtrl, CListCtrlProfile)

void CRoadListCtrl::InitColumns(LPCSTR key, int sub) { InsertConstructionColumns(*this, key, sub); }

void CRoadListCtrl::Fill(const CRoadList& roads, LPCSTR, int) {
  DeleteAllItems();
  for (CRoad* road : roads) AppendRow(*this, MakeRoadRow(*road, m_pExcluded));
  SortByColumn(kConstructionSection);
}

void CRoadListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  t_excluded = m_pExcluded;
  SortItems(CompareRoads, nColumn);
  t_sorting = nullptr;
  t_excluded = nullptr;
}

void CWallListCtrl::InitColumns(LPCSTR key, int sub) { InsertConstructionColumns(*this, key, sub); }

void CWallListCtrl::Fill(const CWallList& walls, LPCSTR, int) {
  DeleteAllItems();
  for (CWall* wall : walls) AppendRow(*this, MakeWallRow(*wall, m_pExcluded));
  SortByColumn(kConstructionSection);
}

void CWallListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  t_excluded = m_pExcluded;
  SortItems(CompareWalls, nColumn);
  t_sorting = nullptr;
  t_excluded = nullptr;
}

// ---- the dialogs' machinery ----

IMPLEMENT_DYNAMIC(CConstructionDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CConstructionDlg, CTarvas3Dlg)
  ON_BN_CLICKED(kConstructionShowAll, OnShowAll)
  ON_BN_CLICKED(kConstructionShowBuilt, OnShowBuilt)
  ON_BN_CLICKED(kConstructionNew, OnNew)
  ON_BN_CLICKED(kConstructionStop, OnStop)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
  ON_NOTIFY(NM_CLICK, kConstructionList, OnListClick)
  ON_NOTIFY(NM_RCLICK, kConstructionList, OnListClick)
  ON_NOTIFY(NM_DBLCLK, kConstructionList, OnListDoubleClick)
  ON_NOTIFY(LVN_COLUMNCLICK, kConstructionList, OnColumnClick)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CConstructionDlg::CConstructionDlg(const CConstructionTexts& texts, bool stop, std::string listKey, CWnd* pParent)
    : CTarvas3Dlg(stop ? IDD_CONSTRUCTION_STOP : IDD_CONSTRUCTION_JOIN, pParent),
      m_texts(texts),
      m_bStop(stop),
      m_strListKey(std::move(listKey)),
      m_sink(&m_picture) {
  CVOCtrl::RegisterClass();
  m_objects.SetSink(&m_sink);
}

CConstructionDlg::~CConstructionDlg() {
  m_objects.RemoveAll(TRUE);
  for (u8*& picture : m_pictures) delete[] picture;
  m_pictures.clear();
  delete[] m_pAllPicture;
  m_pAllPicture = nullptr;
  if (m_pBackground != nullptr) m_pBackground->Release();
}

BOOL CConstructionDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_picture.SubclassDlgItem(kConstructionPicture, this);
  CTarvas3Doc* doc = g_World.DocumentField();
  m_picture.SetDocument(doc);
  m_picture.SetWindowId(kConstructionPicture);
  CDIB* background = doc != nullptr ? doc->LoadImage("BlankMap.bmp", FALSE, kConstructionPicture) : nullptr;
  if (background == nullptr) {
    auto* own = new CDIB;
    if (own->LoadFromFile("BlankMap.bmp")) {
      own->AddRef();
      background = own;
    } else {
      delete own;
    }
  } else {
    background->AddRef();
  }
  m_pBackground = background;
  m_picture.SetBufferMode(1);
  m_picture.SetPaletteMode(1);
  if (m_pBackground != nullptr) m_picture.ResetBuffer(m_pBackground);
  Arrange();

  InitListColumns();
  FillList();
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->SetFocus();

  SetWindowText(m_texts.caption);
  SetDlgItemText(kConstructionShowAll, m_texts.showAll);
  SetDlgItemText(kConstructionShowBuilt, m_texts.showBuilt);
  if (m_bStop)
    SetDlgItemText(kConstructionStop, m_texts.stopButton);
  else
    SetDlgItemText(kConstructionPrompt, m_texts.joinPrompt);
  const char* allKey = m_bStop ? m_texts.stopShowAllKey : m_texts.joinShowAllKey;
  const char* builtKey = m_bStop ? m_texts.stopShowBuiltKey : m_texts.joinShowBuiltKey;
  if (CTarvas3App::GetSettingInt(allKey, 0) == 1) {
    CheckDlgButton(kConstructionShowAll, BST_CHECKED);
    SetShowAll(true);
  }
  if (CTarvas3App::GetSettingInt(builtKey, 0) == 1) {
    CheckDlgButton(kConstructionShowBuilt, BST_CHECKED);
    SetShowBuilt(true);
  }
  Rebuild();
  return FALSE;
}

// The picture at the corner; below it the prompt, then the list with the check boxes and the
// buttons in a column beside it, each control keeping its template size.
void CConstructionDlg::Arrange() {
  int width = kPictureWidth, height = kPictureHeight;
  if (m_pBackground != nullptr && m_pBackground->GetWidth() > 0) {
    width = m_pBackground->GetWidth();
    height = std::abs(m_pBackground->GetHeight());
  }
  m_picture.MoveWindow(kMargin, kMargin, width, height, FALSE);
  int y = kMargin + height + kMargin;
  auto sizeOf = [this](int id) {
    CRect r;
    if (CWnd* w = GetDlgItem(id)) w->GetWindowRect(&r);
    return r.Size();
  };
  if (CWnd* prompt = GetDlgItem(kConstructionPrompt); prompt != nullptr && !m_bStop) {
    const CSize s = sizeOf(kConstructionPrompt);
    prompt->MoveWindow(kMargin, y, width, s.cy, FALSE);
    y += s.cy + kMargin / 2;
  }
  const CSize list = sizeOf(kConstructionList);
  if (CWnd* w = GetDlgItem(kConstructionList)) w->MoveWindow(kMargin, y, list.cx, list.cy, FALSE);
  const int x = kMargin + list.cx + kMargin;
  int column = y;
  const int ids[] = {kConstructionShowAll, kConstructionShowBuilt, kConstructionStop, kConstructionNew, IDOK, IDCANCEL};
  for (int id : ids) {
    CWnd* w = GetDlgItem(id);
    if (w == nullptr) continue;
    const CSize s = sizeOf(id);
    w->MoveWindow(x, column, s.cx, s.cy, FALSE);
    column += s.cy + 4;
  }
  const int right = std::max(kMargin + width, x + sizeOf(IDCANCEL).cx) + kMargin;
  const int bottom = std::max(y + list.cy, column) + kMargin;
  SetWindowPos(nullptr, 0, 0, right + 2 * GetSystemMetrics(SM_CXDLGFRAME),
               bottom + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

u8*& CConstructionDlg::PictureOf(void* record) {
  if (record == nullptr) return m_pAllPicture;
  for (std::size_t i = 0; i < m_pictureRecords.size(); ++i)
    if (m_pictureRecords[i] == record) return m_pictures[i];
  m_pictureRecords.push_back(record);
  m_pictures.push_back(nullptr);
  return m_pictures.back();
}

CVisualObject* CConstructionDlg::FindObject(int tag, const void* record) {
  for (POSITION pos = m_objects.GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(m_objects.GetNext(pos));
    INT_PTR sub = 0;
    if (object->GetTag(&sub) == tag && sub == reinterpret_cast<INT_PTR>(record)) return object;
  }
  return nullptr;
}

void CConstructionDlg::AddObject(int tag, void* record) {
  CTarvas3Doc* doc = g_World.DocumentField();
  if (doc == nullptr) return;
  u8*& pixels = PictureOf(record);
  RECT rect{};
  Render(doc, &pixels, &rect, record);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (pixels == nullptr || w <= 0 || h <= 0) return;
  auto* sprite = new CSprite;
  if (!sprite->Attach8Bit(w, h, pixels)) {
    delete sprite;
    return;
  }
  sprite->m_nColorKey = 0;
  sprite->AddRef();
  auto* object = new CVisualObject;
  object->SetPos(rect.left, rect.top);
  object->SetZ(record == nullptr ? 0 : record == m_pSelected ? 2 : 1);
  object->SetTag(tag, reinterpret_cast<INT_PTR>(record));
  object->SetImage(sprite);
  m_objects.Add(object);
}

void CConstructionDlg::RemoveObject(int tag, void* record) {
  if (CVisualObject* object = FindObject(tag, record)) m_objects.Remove(object, TRUE);
}

void CConstructionDlg::RenewObject(int tag, void* record) {
  CVisualObject* object = FindObject(tag, record);
  if (object == nullptr) return;
  m_objects.Remove(object, TRUE);
  AddObject(tag, record);
}

void CConstructionDlg::Rebuild() {
  const BOOL batch = m_picture.m_hWnd != nullptr && m_picture.BeginUpdate();
  m_objects.RemoveAll(TRUE);
  if (m_bShowAll) AddObject(kConstructionAllTag, nullptr);
  for (int i = 0; i < RecordCount(); ++i) AddObject(m_texts.recordTag, Record(i));
  if (batch) m_picture.EndUpdate();
}

LRESULT CConstructionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      if (m_pBackground == nullptr || lParam == 0) return 0;
      *reinterpret_cast<CDIB**>(lParam) = m_pBackground;
      return 1;
    case VOCM_GETVOLIST:
      if (lParam == 0) return 0;
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
      return 1;
    case VOCM_UPDATEHINT: {
      const auto* hint = reinterpret_cast<const VOUPDATEHINT*>(lParam);
      if (static_cast<int>(wParam) != kConstructionPicture || hint == nullptr) return 0;
      auto* record = reinterpret_cast<void*>(hint->b);
      const int tag = static_cast<int>(hint->a);
      switch (hint->hint) {
        case 0: Rebuild(); break;
        case 1: AddObject(tag, record); break;
        case 2: RemoveObject(tag, record); break;
        case 3: RenewObject(tag, record); break;
        default: break;
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kConstructionPicture) return 0;  // the picture's own commands
      break;
    default: break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CConstructionDlg::SetShowAll(bool on) {
  m_bShowAll = on;
  if (on) {
    if (FindObject(kConstructionAllTag, nullptr) == nullptr) AddObject(kConstructionAllTag, nullptr);
  } else {
    RemoveObject(kConstructionAllTag, nullptr);
  }
}

void CConstructionDlg::SetShowBuilt(bool on) {
  m_bShowBuilt = on;
  for (int i = 0; i < RecordCount(); ++i) RenewObject(m_texts.recordTag, Record(i));
}

void CConstructionDlg::OnShowAll() {
  SetShowAll(!m_bShowAll);
  CTarvas3Frame::PumpPendingMessages();
}

void CConstructionDlg::OnShowBuilt() {
  SetShowBuilt(!m_bShowBuilt);
  CTarvas3Frame::PumpPendingMessages();
}

void CConstructionDlg::SelectRecord(void* record) {
  if (record == m_pSelected) return;
  void* old = m_pSelected;
  m_pSelected = record;
  if (old != nullptr) RenewObject(m_texts.recordTag, old);
  if (record != nullptr) RenewObject(m_texts.recordTag, record);
}

void CConstructionDlg::OnListClick(NMHDR*, LRESULT* result) {
  SelectRecord(reinterpret_cast<void*>(List().GetDataAtCursor()));
  *result = 0;
}

void CConstructionDlg::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  OnListClick(header, result);
  if (!m_bStop) OnOK();
}

void CConstructionDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  List().SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CConstructionDlg::OnOK() {
  if (m_bStop) return;
  DWORD_PTR data = 0;
  if (List().GetFirstSelectedData(&data) < 0 || data == 0) {
    GameMessage("%s", m_texts.noSelection);
    return;
  }
  m_pSelected = reinterpret_cast<void*>(data);
  EndDialog(1);
}

void CConstructionDlg::OnNew() {
  if (!m_bStop) EndDialog(0);
}

void CConstructionDlg::OnCancel() { EndDialog(m_bStop ? (m_bChanged ? 1 : 0) : -1); }

void CConstructionDlg::OnStop() {
  if (!m_bStop) return;
  DWORD_PTR data = 0;
  const int row = List().GetFirstSelectedData(&data);
  if (row < 0 || data == 0) return;
  void* record = reinterpret_cast<void*>(data);
  // The row, the picture's object and the record's place in the dialog go before the record
  // is cleared.
  if (!StopRecord(record)) return;
  List().DeleteItem(row);
  RemoveObject(m_texts.recordTag, record);
  if (m_pSelected == record) m_pSelected = nullptr;
  Invalidate(FALSE);
  m_bChanged = true;
}

void CConstructionDlg::OnHelp() { CTarvas3App::ShowHelpContext(m_texts.help); }

void CConstructionDlg::OnDestroy() {
  CTarvas3App::WriteSettingInt(m_bStop ? m_texts.stopShowAllKey : m_texts.joinShowAllKey, m_bShowAll ? 1 : 0);
  CTarvas3App::WriteSettingInt(m_bStop ? m_texts.stopShowBuiltKey : m_texts.joinShowBuiltKey, m_bShowBuilt ? 1 : 0);
  List().SaveProfile(m_strListKey.c_str(), CListCtrlProfile::kNoSub);
  CTarvas3Dlg::OnDestroy();
}

// ---- roads ----

IMPLEMENT_DYNAMIC(CRoadDlg, CConstructionDlg)

CRoadDlg::CRoadDlg(const CRoadList& roads, bool stop, std::string listKey, const CGeneral* excluded, CWnd* pParent)
    : CConstructionDlg(kRoadTexts, stop, std::move(listKey), pParent) {
  m_list.m_pExcluded = excluded;
  for (CRoad* road : roads) {
    m_shown.AddTail(road);
    m_roads.push_back(road);
  }
}

CRoadDlg::~CRoadDlg() = default;

void CRoadDlg::DoDataExchange(CDataExchange* pDX) {
  CConstructionDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kConstructionList, m_list);
}

void CRoadDlg::InitListColumns() { m_list.InitColumns(m_strListKey.c_str(), CListCtrlProfile::kNoSub); }
void CRoadDlg::FillList() { m_list.Fill(m_shown, m_strListKey.c_str(), CListCtrlProfile::kNoSub); }

void CRoadDlg::Render(CTarvas3Doc* doc, u8** buffer, RECT* rect, void* record) {
  if (record == nullptr)
    doc->RenderAllRoads(buffer, rect);
  else
    doc->RenderRoad(buffer, rect, static_cast<const CRoad*>(record), record == m_pSelected, m_bShowBuilt);
}

bool CRoadDlg::StopRecord(void* record) {
  auto* road = static_cast<CRoad*>(record);
  if (!StopRoadConstruction(road)) return false;
  m_roads.erase(std::remove(m_roads.begin(), m_roads.end(), road), m_roads.end());
  return true;
}

CRoadJoinDlg::CRoadJoinDlg(const CRoadList& roads, CWnd* pParent)
    : CRoadDlg(roads, false, kRoadTexts.joinListKey, SelectedLeader(), pParent) {}

CRoadStopDlg::CRoadStopDlg(const CRoadList& roads, LPCSTR listKey, CWnd* pParent)
    : CRoadDlg(roads, true, listKey != nullptr ? listKey : "", nullptr, pParent) {}

// ---- walls ----

IMPLEMENT_DYNAMIC(CWallDlg, CConstructionDlg)

CWallDlg::CWallDlg(const CWallList& walls, bool stop, std::string listKey, const CGeneral* excluded, CWnd* pParent)
    : CConstructionDlg(kWallTexts, stop, std::move(listKey), pParent) {
  m_list.m_pExcluded = excluded;
  for (CWall* wall : walls) {
    m_shown.AddTail(wall);
    m_walls.push_back(wall);
  }
}

CWallDlg::~CWallDlg() = default;

void CWallDlg::DoDataExchange(CDataExchange* pDX) {
  CConstructionDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kConstructionList, m_list);
}

void CWallDlg::InitListColumns() { m_list.InitColumns(m_strListKey.c_str(), CListCtrlProfile::kNoSub); }
void CWallDlg::FillList() { m_list.Fill(m_shown, m_strListKey.c_str(), CListCtrlProfile::kNoSub); }

void CWallDlg::Render(CTarvas3Doc* doc, u8** buffer, RECT* rect, void* record) {
  if (record == nullptr)
    doc->RenderAllWalls(buffer, rect);
  else
    doc->RenderWall(buffer, rect, static_cast<const CWall*>(record), record == m_pSelected, m_bShowBuilt);
}

bool CWallDlg::StopRecord(void* record) {
  auto* wall = static_cast<CWall*>(record);
  if (!StopWallConstruction(wall)) return false;
  m_walls.erase(std::remove(m_walls.begin(), m_walls.end(), wall), m_walls.end());
  return true;
}

CWallJoinDlg::CWallJoinDlg(const CWallList& walls, CWnd* pParent)
    : CWallDlg(walls, false, kWallTexts.joinListKey, SelectedLeader(), pParent) {}

CWallStopDlg::CWallStopDlg(const CWallList& walls, LPCSTR listKey, CWnd* pParent)
    : CWallDlg(walls, true, listKey != nullptr ? listKey : "", nullptr, pParent) {}

// ---- the launchers ----

namespace {

template <class Dialog, class Record>
int RunJoin(Dialog& dlg, Record*& chosen) {
  chosen = nullptr;
  const INT_PTR result = dlg.DoModal();
  CTarvas3Frame::PumpPendingMessages();
  if (result == 0) return 0;
  if (result != 1 || dlg.Selected() == nullptr) return -1;
  chosen = static_cast<Record*>(dlg.Selected());
  return 1;
}

}  // namespace

int RunRoadJoinDialog(CGeneral* leader, CRoad*& road) {
  CRoadList roads;
  roads.Collect(kRoadQueryInUse, leader != nullptr ? leader->Nation() : nullptr);
  CRoadJoinDlg dlg(roads, GameDialogParent());
  return RunJoin(dlg, road);
}

int RunWallJoinDialog(CGeneral* leader, CWall*& wall) {
  CWallList walls;
  walls.Collect(kWallQueryInUse, leader != nullptr ? leader->Nation() : nullptr);
  CWallJoinDlg dlg(walls, GameDialogParent());
  return RunJoin(dlg, wall);
}

int RunRoadStopDialog(CNation* nation, LPCSTR listKey, CWnd* parent) {
  CRoadList roads;
  roads.Collect(kRoadQueryInUse, nation);
  CRoadStopDlg dlg(roads, listKey, parent != nullptr ? parent : GameDialogParent());
  const INT_PTR result = dlg.DoModal();
  CTarvas3Frame::PumpPendingMessages();
  return result == 1 ? IDOK : IDCANCEL;
}

int RunWallStopDialog(CNation* nation, LPCSTR listKey, CWnd* parent) {
  CWallList walls;
  walls.Collect(kWallQueryInUse, nation);
  CWallStopDlg dlg(walls, listKey, parent != nullptr ? parent : GameDialogParent());
  const INT_PTR result = dlg.DoModal();
  CTarvas3Frame::PumpPendingMessages();
  return result == 1 ? IDOK : IDCANCEL;
}
