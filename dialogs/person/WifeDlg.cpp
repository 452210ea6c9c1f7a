// The consort list with its seven columns in two sets, the consort list dialog in its uses and
// the consort window with its face change.
#include "dialogs/person/WifeDlg.h"

#include <cstdio>
#include <iterator>

#include "app/boxes/FaceChoiceDlg.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/WorldRules.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Lists consorts in a table, lets one be chosen, and shows a single consort in a window where her
// face can be changed. The list works by column ids: a set maps header positions to ids, which
// select both cell text and compare, and each row carries the consort's pointer. The list dialog
// keeps its own copy of the consorts and refuses an empty one. The consort window runs modally or
// modelessly; the modal one ends itself, while the modeless one asks its owner to close it. Face
// choice goes through a replaceable service table.
constexpr UINT kCloseWifeWindow = 113;
constexpr UINT kWifeWindow = 114;
constexpr UINT kCloseWifeList = 129;
constexpr DWORD kHelpContext = 5012;
constexpr CRecordListDlg::Commands kCommands{kWifeWindow, kCloseWifeList, kHelpContext};
constexpr const char* kDash3 = "―――";
constexpr u32 kMarriedConsorts = kWifeQueryInUse | kWifeQueryMarried;  // 5
// Counters 1 to 4 show as pregnant in the cell. From 5 on the cell shows the cross, and the sort
// key is 0, the same as for counter 0.
constexpr u8 kLastPregnancyMark = 4;

constexpr DWORD kLeft = LVCFMT_LEFT;
constexpr DWORD kCentre = LVCFMT_CENTER;
// The index is the column id used by CellText and Compare, so the three must be kept in step.
constexpr CListColumn kColumns[CWifeListCtrl::kColumnCount] = {
    {kLeft, 112, "이름"}, {kLeft, 98, "출신지역"},  {kLeft, 112, "아버지"}, {kLeft, 112, "부"},
    {kCentre, 72, "결혼년수"}, {kCentre, 72, "문화경향"}, {kCentre, 36, "임신"},
};
constexpr BYTE kSet0[] = {0, 1, 2, 3, 4, 5, 6};
// Position 1 is the years married here but the origin in kSet0, so a header position means nothing
// without its set.
constexpr BYTE kSet1[] = {0, 4};
struct ColumnSet {
  const BYTE* ids;
  int count;
};
constexpr ColumnSet kSets[CWifeListCtrl::kSetCount] = {{kSet0, static_cast<int>(std::size(kSet0))},
                                                       {kSet1, static_cast<int>(std::size(kSet1))}};

std::string Number(const char* format, int value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

const char* OriginNameOf(const CWife* w) {
  const CArea* area = w->OriginArea();
  return area != nullptr ? area->Name() : "";
}
// Null marks a missing father, which CellText shows as dashes and Compare ranks below any father.
// A missing husband gives an empty text instead.
const char* FatherNameOf(const CWife* w) {
  const CGeneral* father = w->Father();
  return father != nullptr ? father->Name() : nullptr;
}
const char* HusbandNameOf(const CWife* w) {
  const CGeneral* husband = w->Husband();
  return husband != nullptr ? husband->Name() : "";
}
// A counter of 5 or more is no pregnancy shown.
int PregnancyKey(const CWife* w) { return w->PregnancyCounter() <= kLastPregnancyMark ? w->PregnancyCounter() : 0; }

int Names(const char* a, const char* b) { return CompareNamesIgnoringCase(a != nullptr ? a : "", b != nullptr ? b : ""); }

// Set only while SortItems runs, so that the plain callback can find the control's set and sort
// direction.
thread_local const CWifeListCtrl* t_sorting = nullptr;

// The item data are the consort pointers stored by Fill, and the column is a header position that
// is first turned into an id; one outside the set falls back to the name. The result is kept when
// the descending flag is set and negated otherwise: 12 years married against 5 gives 7 or -7.
int CompareRows(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const int id = t_sorting->ColumnIdAt(static_cast<int>(column));
  const int result =
      CWifeListCtrl::Compare(reinterpret_cast<const CWife*>(a), reinterpret_cast<const CWife*>(b), id < 0 ? 0 : id);
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

CTarvas3Doc* Document() { return g_World.DocumentField(); }

}  // namespace

// ---- CWifeListCtrl ----

IMPLEMENT_DYNCREATE(CWifeListCtrl, CListCtrlProfile)

const BYTE* CWifeListCtrl::SetColumns(int set, int* count) {
  if (set < 0 || set >= kSetCount) {
    if (count != nullptr) *count = 0;
    return nullptr;
  }
  if (count != nullptr) *count = kSets[set].count;
  return kSets[set].ids;
}

const CListColumn& CWifeListCtrl::Column(int id) { return kColumns[id >= 0 && id < kColumnCount ? id : 0]; }

std::string CWifeListCtrl::CellText(const CWife* w, int id) {
  if (w == nullptr) return "";
  switch (id) {
    case 0: return w->Name();
    case 1: return OriginNameOf(w);
    case 2: return FatherNameOf(w) != nullptr ? FatherNameOf(w) : kDash3;
    case 3: return HusbandNameOf(w);
    case 4: return Number("%d", w->YearsMarried());
    case 5: return TechnologyName(w->Skill());
    case 6: {
      const u8 counter = w->PregnancyCounter();
      // The lower bound matters: counter 0 must show the cross.
      return counter >= 1 && counter <= kLastPregnancyMark ? "○" : "×";
    }
    default: return "";
  }
}

int CWifeListCtrl::Compare(const CWife* a, const CWife* b, int id) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  switch (id) {
    case 0: return Names(a->Name(), b->Name());
    // Ordered by area index although the cell shows the area's name, so the rows are grouped by
    // area but need not be in alphabetical order.
    case 1: return int{a->OriginAreaIndex()} - int{b->OriginAreaIndex()};
    case 2: {
      const char* fa = FatherNameOf(a);
      const char* fb = FatherNameOf(b);
      // The pointers are checked here because Names would treat a missing father like one with an
      // empty name. Null against a name gives -1, two nulls give 0.
      if (fa == nullptr || fb == nullptr) return (fa != nullptr) - (fb != nullptr);
      return Names(fa, fb);
    }
    case 3: return Names(HusbandNameOf(a), HusbandNameOf(b));
    case 4: return int{a->YearsMarried()} - int{b->YearsMarried()};
    // The order follows the skill number, not the technology name in the cell.
    case 5: return int{a->Skill()} - int{b->Skill()};
    case 6: return PregnancyKey(a) - PregnancyKey(b);
    default: return 0;
  }
}

// Gives -1 for a position outside the set or while no valid set is shown: in set 1, position 1
// gives id 4 and position 2 gives -1.
int CWifeListCtrl::ColumnIdAt(int position) const {
  if (m_nSet < 0 || m_nSet >= kSetCount) return -1;
  return position >= 0 && position < kSets[m_nSet].count ? kSets[m_nSet].ids[position] : -1;
}

void CWifeListCtrl::BuildColumns(int set, LPCSTR key) {
  // Columns already showing this set are left alone, so filling again does not rebuild them.
  if (set < 0 || set >= kSetCount || set == m_nSet) return;
  RebuildColumns(key, set, kColumns, kSets[set].ids, kSets[set].count);
  m_nSet = set;
  // The remembered sort column is a position in the former set and could mean another id in the
  // new one, so it is dropped.
  m_nSortColumn = -1;
}

// Columns come first, then the rows in list order, and last the stored sort, which needs the
// complete rows.
void CWifeListCtrl::Fill(const CWifeList& list, int set, LPCSTR key) {
  if (set < 0 || set >= kSetCount) return;
  BuildColumns(set, key);
  DeleteAllItems();
  const ColumnSet& columns = kSets[set];
  for (CWife* consort : list) {
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), consort->Name(), 0, 0, 0, reinterpret_cast<LPARAM>(consort));
    if (row < 0) continue;
    // Starts at 1 because the insertion already wrote the name, which is id 0 at the head of both
    // sets.
    for (int c = 1; c < columns.count; ++c) SetItemText(row, c, CellText(consort, columns.ids[c]).c_str());
  }
  RestoreSort(0, key, set);
}

void CWifeListCtrl::SortByColumn(int nColumn) {
  // The pointer must be set before SortItems, which runs the callback before it returns; otherwise
  // all rows would compare as equal.
  t_sorting = this;
  SortItems(CompareRows, nColumn);
  t_sorting = nullptr;
}

// ---- CWifeListDlg ----

IMPLEMENT_DYNAMIC(CWifeListDlg, CRecordListDlg)

CWifeListDlg::CWifeListDlg(CWnd* parent, LPCSTR key) : CRecordListDlg(key, IDD_WIFE_LIST, parent, kListId, kCommands) {}

CWifeListDlg::CWifeListDlg(const CWifeList& list, bool withCancel, LPCSTR key, CWnd* parent)
    : CRecordListDlg(withCancel, key, IDD_WIFE_LIST, parent, kListId, kCommands), m_consorts(list) {}

// Until columns are built there is no set, and so no profile to name.
int CWifeListDlg::ProfileSub() {
  return m_list.CurrentSet() != CWifeListCtrl::kNoSet ? m_list.CurrentSet() : kNoProfile;
}

BOOL CWifeListDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_WIFE_LIST, parent); }

BOOL CWifeListDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  // The control must be attached to m_list before columns or rows can go into it.
  m_list.SubclassDlgItem(kListId, this);
  SetWindowText(m_bChoice ? "비 선택" : "비 일람");
  if (m_bChoice) {
    m_list.Fill(m_consorts, 0, m_pszPlacementKey);
  } else {
    // The modeless window starts with columns only; its rows come with a later call of Fill.
    m_list.BuildColumns(0, m_pszPlacementKey);
  }
  RestorePlacement(m_bChoice ? TRUE : FALSE);
  LayoutList(&m_list);
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
  // default control.
  return FALSE;
}

bool CWifeListDlg::Fill(const CWifeList& list) {
  // Refused before the copy, so a failed request leaves the consorts on show as they were.
  if (list.IsEmpty()) {
    GameMessage("왕비가 없습니다");
    return false;
  }
  if (&list != &m_consorts) m_consorts = list;
  // Before the window exists there is no control to fill, and the list is only stored.
  if (m_hWnd != nullptr) m_list.Fill(m_consorts, 0, m_pszPlacementKey);
  return true;
}

bool CWifeListDlg::ShowAllWives() {
  CWifeList list;
  list.Collect(kMarriedConsorts);
  return Fill(list);
}

bool CWifeListDlg::ShowWivesOf(CGeneral* husband) {
  CWifeList list;
  // Without a husband the list stays empty and ends in the message of Fill, instead of collecting
  // the consorts of everyone.
  if (husband != nullptr) list.Collect(kMarriedConsorts, nullptr, husband);
  return Fill(list);
}

// ---- CWifeDlg ----

IMPLEMENT_DYNAMIC(CWifeDlg, CTarvas3Dlg)

CWifeDlg::CWifeDlg(CWnd* owner, LPCSTR key) : CTarvas3Dlg(key, IDD_WIFE, owner), m_pOwner(owner), m_bModal(false) {}

CWifeDlg::CWifeDlg(CWife* consort, CWnd* owner)
    : CTarvas3Dlg(IDD_WIFE, owner), m_pWife(consort), m_pOwner(owner), m_bModal(true) {}

CWifeDlg::~CWifeDlg() = default;

BOOL CWifeDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_WIFE, parent); }

BOOL CWifeDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_face.SubclassDlgItem(1259, this);
  if (m_pWife != nullptr) SetWife(m_pWife, true);
  RestorePlacement(FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

// Stores the consort and writes all fields anew. Without a window only the pointer is kept, for
// OnInitDialog to show; a null consort is stored too, but the fields keep their former text.
void CWifeDlg::SetWife(CWife* w, bool redraw) {
  m_pWife = w;
  if (m_hWnd == nullptr || w == nullptr) return;
  char caption[96];
  std::snprintf(caption, sizeof caption, "비정보  : %s", w->Name());
  SetWindowText(caption);
  CTarvas3Doc* doc = Document();
  if (doc != nullptr && m_face.m_hWnd != nullptr) {
    if (CDIB* face = doc->CreateWomanFaceImage(w)) {
      CRect rect;
      m_face.GetWindowRect(&rect);
      // GetWindowRect gives screen coordinates while MoveWindow takes those of the dialog's client
      // area. The control keeps its corner and takes the size of the picture.
      ScreenToClient(&rect);
      m_face.MoveWindow(rect.left, rect.top, face->GetWidth(), face->GetHeight(), TRUE);
      m_face.SetImage(face, nullptr, 5);
    }
  }
  SetDlgItemText(1217, w->Name());
  const CNation* nation = w->HusbandNation();
  SetDlgItemText(1112, nation != nullptr ? nation->Name() : "");
  const CArea* area = w->OriginArea();
  SetDlgItemText(1300, area != nullptr ? area->Name() : "");
  // The culture is shown only together with a known origin area.
  SetDlgItemText(1363, area != nullptr ? CultureRegionName(w->OriginCulture()) : "");
  const CGeneral* father = w->Father();
  SetDlgItemText(1099, father != nullptr ? father->Name() : kDash3);
  const CGeneral* husband = w->Husband();
  SetDlgItemText(1320, husband != nullptr ? husband->Name() : "");
  SetDlgItemText(1369, Number("%d", w->YearsMarried()).c_str());
  if (redraw) UpdateWindow();
}

// A window whose consort is gone or no longer married closes itself; otherwise the fields are
// written again from her current data.
void CWifeDlg::Refresh() {
  if (m_pWife == nullptr || !m_pWife->IsMarried()) {
    OnCancel();
    return;
  }
  SetWife(m_pWife, IsWindowVisible() != FALSE);
}

// EndDialog suits only the modal form. The modeless window does not destroy itself: it posts the
// close command with its consort to the owner, so the current handler finishes first. Without an
// owner nothing happens.
void CWifeDlg::OnCancel() {
  if (m_bModal) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_pOwner != nullptr) m_pOwner->PostMessage(WM_COMMAND, kCloseWifeWindow, reinterpret_cast<LPARAM>(m_pWife));
}

void CWifeDlg::ChangeFace() {
  CWife* w = m_pWife;
  if (w == nullptr) return;
  const int chosen = g_WifeDlgServices.m_chooseFace(w, this);
  // A negative answer means no choice, and picking the present face changes nothing, so neither
  // leads to the question.
  if (chosen < 0 || chosen == w->Face()) return;
  const u8 old = w->Face();
  // The new face is stored before the question is asked, which is why the old number is kept and
  // put back on a no.
  w->FaceField() = static_cast<u8>(chosen);
  if (!w->Ask("마음에 드세요?")) {
    w->FaceField() = old;
    SetWife(w, true);
    return;
  }
  // After a yes the other information windows are refreshed for this consort too, then this one is
  // redrawn.
  CTarvas3Frame::RefreshInfoWindows(false, nullptr, nullptr, nullptr, w);
  SetWife(w, true);
}

BOOL CWifeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only a click on the face button is taken here; its other notifications and all other commands
  // go to the base class.
  if (LOWORD(wParam) == 1380 && HIWORD(wParam) == BN_CLICKED) {
    ChangeFace();
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

LRESULT CWifeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing by the title bar takes the same path as cancelling, so the modeless window leaves its
  // end to the owner in this case too.
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// ---- services ----

namespace {

constexpr CWifeDlgServices kWifeDefaults{ChooseConsortFace};

}  // namespace

// ChangeFace calls through this table each time, so a replaced entry takes effect at the next
// click until the reset below restores the default.
CWifeDlgServices g_WifeDlgServices = kWifeDefaults;

void ResetWifeDlgServices() { g_WifeDlgServices = kWifeDefaults; }
