#include "units/command/TargetChoiceDlgs.h"

#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "units/command/MoveUnitDlg.h"
#include "world/city/City.h"
#include "world/World.h"
#include "world/nation/Nation.h"

namespace {

constexpr char kProfile[] = "TC";
constexpr char kNationProfile[] = "TN";
constexpr int kMargin = 10;
constexpr int kPictureWidth = 508, kPictureHeight = 233;

// Selects and centres the list's row of the record; false when no row holds it.
bool SelectRowOf(CListCtrlProfile& list, const void* record) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (list.GetItemData(row) != reinterpret_cast<DWORD_PTR>(record)) continue;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisibleCentered(row);
    return true;
  }
  return false;
}

// The map's tooltip names the city under the mouse.
void HoverCity(CCity* city, CCity*& hovered) {
  if (city == hovered) return;
  if (city == nullptr) {
    CTarvas3Frame::CloseTooltip();
  } else {
    char name[64];
    CTarvas3Frame::ShowTooltip(city->FormatFullName(name));
  }
  hovered = city;
}

// The selected row's record, or 0.
DWORD_PTR SelectedRecord(CListCtrlProfile& list) {
  DWORD_PTR data = 0;
  return list.GetFirstSelectedData(&data) < 0 ? 0 : data;
}

}  // namespace

static void ArrangeTargetChoice(CDialog* dlg, int listId);

IMPLEMENT_DYNAMIC(CTargetCityDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CTargetCityDlg, CTarvas3Dlg)
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
  ON_NOTIFY(LVN_COLUMNCLICK, kTargetChoiceList, OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, kTargetChoiceList, OnListDoubleClick)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTargetCityDlg::CTargetCityDlg(CCityList& cities, CCity* marked, const char* prompt, int columnSet, bool withCancel,
                               CWnd* pParent)
    : CTarvas3Dlg(IDD_TARGET_CITY, pParent),
      m_cities(cities),
      m_pMarked(marked),
      m_strPrompt(prompt != nullptr ? prompt : ""),
      m_nColumnSet(columnSet >= 0 && columnSet < CCityListCtrl::kLayoutCount ? columnSet : 0),
      m_bWithCancel(withCancel) {
  CVOCtrl::RegisterClass();
}

CTargetCityDlg::~CTargetCityDlg() {
  if (m_pPicture != nullptr) m_pPicture->Release();
  delete[] m_pPixels;
}

void CTargetCityDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTargetChoiceList, m_list);
}

BOOL CTargetCityDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetDlgItemText(kTargetChoicePrompt, m_strPrompt.c_str());
  m_list.SetLayout(m_nColumnSet, m_cities, kProfile, m_nColumnSet, false);
  m_pPicture = RenderCityMapPicture(&m_cities, m_pMarked, m_pPixels);
  if (auto* map = dynamic_cast<CVOWindow*>(GetDlgItem(kTargetChoiceMap)); map != nullptr && m_pPicture != nullptr) {
    map->ResetBuffer(m_pPicture);
    map->InvalidateRect(nullptr, FALSE);
  }
  Arrange();
  if (m_bWithCancel) {
    if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  } else {
    ModifyStyle(WS_SYSMENU, 0);
    if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->EnableWindow(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
  }
  return FALSE;
}

// The map keeps the picture's size; the other controls keep their places relative to its
// bottom edge.
static void ArrangeTargetChoice(CDialog* dlg, int listId) {
  CWnd* map = dlg->GetDlgItem(kTargetChoiceMap);
  if (map == nullptr) return;
  CRect was;
  map->GetWindowRect(&was);
  dlg->ScreenToClient(&was);
  map->MoveWindow(was.left, was.top, kPictureWidth, kPictureHeight, FALSE);
  const int dy = kPictureHeight - was.Height();
  int right = was.left + kPictureWidth, bottom = was.top + kPictureHeight;
  for (int id : {listId, IDOK, IDCANCEL, IDC_HELP_BUTTON, kTargetChoicePrompt}) {
    CWnd* w = dlg->GetDlgItem(id);
    if (w == nullptr) continue;
    CRect r;
    w->GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    r.OffsetRect(0, dy);
    w->MoveWindow(r.left, r.top, r.Width(), r.Height(), FALSE);
    right = std::max<int>(right, r.right);
    bottom = std::max<int>(bottom, r.bottom);
  }
  dlg->SetWindowPos(nullptr, 0, 0, right + kMargin / 2 + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                    bottom + kMargin / 2 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  dlg->CenterWindow();
}

void CTargetCityDlg::Arrange() { ArrangeTargetChoice(this, kTargetChoiceList); }

LRESULT CTargetCityDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (static_cast<int>(wParam) != kTargetChoiceMap || answer == nullptr || m_pPicture == nullptr) return 0;
  *answer = m_pPicture;
  return 1;
}

BOOL CTargetCityDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kTargetChoiceMap) return CTarvas3Dlg::OnCommand(wParam, lParam);
  OnMapMouse(HIWORD(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  return TRUE;
}

bool CTargetCityDlg::SelectCity(CCity* city) {
  return city != nullptr && m_cities.Find(city) >= 0 && SelectRowOf(m_list, city);
}

void CTargetCityDlg::OnMapMouse(WORD code, int x, int y) {
  CCity* city = CityAtMapPixel(x, y);
  switch (code) {
    case VOCN_LBUTTONDOWN: SelectCity(city); break;
    case VOCN_LBUTTONDBLCLK:
      if (SelectCity(city)) OnOK();
      break;
    case VOCN_MOUSEMOVE: HoverCity(city, m_pHovered); break;
    default: break;
  }
}

void CTargetCityDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  m_list.SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CTargetCityDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void CTargetCityDlg::OnOK() {
  const DWORD_PTR data = SelectedRecord(m_list);
  if (data == 0) return;
  m_pChosen = reinterpret_cast<CCity*>(data);
  EndDialog(IDOK);
}

void CTargetCityDlg::OnCancel() {
  if (m_bWithCancel) EndDialog(IDCANCEL);
}

void CTargetCityDlg::OnHelp() { CTarvas3App::ShowHelpContext(2144); }

void CTargetCityDlg::OnDestroy() {
  m_list.SaveProfile(kProfile, m_nColumnSet);
  CTarvas3Dlg::OnDestroy();
}

CCity* ShowTargetCityChoice(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  CCity* marked = framed != nullptr && !framed->IsEmpty() ? framed->GetAt(0) : nullptr;
  CTargetCityDlg dlg(list, marked, prompt, columnSet, withCancel, GameDialogParent());
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}

// ---- CTargetNationDlg ----

IMPLEMENT_DYNAMIC(CTargetNationDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CTargetNationDlg, CTarvas3Dlg)
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
  ON_NOTIFY(LVN_COLUMNCLICK, kTargetNationList, OnColumnClick)
  ON_NOTIFY(NM_DBLCLK, kTargetNationList, OnListDoubleClick)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTargetNationDlg::CTargetNationDlg(CNation* reference, CNationList& nations, const char* prompt, bool withCancel,
                                   CWnd* pParent)
    : CTarvas3Dlg(IDD_TARGET_NATION, pParent),
      m_nations(nations),
      m_pReference(reference),
      m_strPrompt(prompt != nullptr ? prompt : ""),
      m_bWithCancel(withCancel) {
  CVOCtrl::RegisterClass();
  m_list.SetViewpoint(reference);
  for (u32 c = 0; c < kCityCount; ++c) {
    CCity* city = g_World.City(c);
    if (city->IsPlaced() && !city->IsUnowned() && m_nations.Find(city->OwnerNation()) >= 0) m_mapCities.AddTail(city);
  }
}

CTargetNationDlg::~CTargetNationDlg() {
  if (m_pPicture != nullptr) m_pPicture->Release();
  delete[] m_pPixels;
}

void CTargetNationDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTargetNationList, m_list);
}

BOOL CTargetNationDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetDlgItemText(kTargetChoicePrompt, m_strPrompt.c_str());
  m_list.Fill(m_nations, 0, kNationProfile);
  m_pPicture = RenderCityMapPicture(&m_mapCities, nullptr, m_pPixels);
  if (auto* map = dynamic_cast<CVOWindow*>(GetDlgItem(kTargetChoiceMap)); map != nullptr && m_pPicture != nullptr) {
    map->ResetBuffer(m_pPicture);
    map->InvalidateRect(nullptr, FALSE);
  }
  ArrangeTargetChoice(this, kTargetNationList);
  if (m_bWithCancel) {
    if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  } else {
    ModifyStyle(WS_SYSMENU, 0);
    if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->EnableWindow(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
  }
  return FALSE;
}

LRESULT CTargetNationDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (static_cast<int>(wParam) != kTargetChoiceMap || answer == nullptr || m_pPicture == nullptr) return 0;
  *answer = m_pPicture;
  return 1;
}

BOOL CTargetNationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kTargetChoiceMap) return CTarvas3Dlg::OnCommand(wParam, lParam);
  OnMapMouse(HIWORD(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  return TRUE;
}

bool CTargetNationDlg::SelectNation(CNation* nation) {
  return nation != nullptr && m_nations.Find(nation) >= 0 && SelectRowOf(m_list, nation);
}

void CTargetNationDlg::OnMapMouse(WORD code, int x, int y) {
  CCity* city = CityAtMapPixel(x, y);
  CNation* owner = city != nullptr && !city->IsUnowned() ? city->OwnerNation() : nullptr;
  switch (code) {
    case VOCN_LBUTTONDOWN: SelectNation(owner); break;
    case VOCN_LBUTTONDBLCLK:
      if (SelectNation(owner)) OnOK();
      break;
    case VOCN_MOUSEMOVE: HoverCity(city, m_pHovered); break;
    default: break;
  }
}

void CTargetNationDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  m_list.SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CTargetNationDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void CTargetNationDlg::OnOK() {
  const DWORD_PTR data = SelectedRecord(m_list);
  if (data == 0) return;
  m_pChosen = reinterpret_cast<CNation*>(data);
  EndDialog(IDOK);
}

void CTargetNationDlg::OnCancel() {
  if (m_bWithCancel) EndDialog(IDCANCEL);
}

void CTargetNationDlg::OnHelp() { CTarvas3App::ShowHelpContext(2146); }

void CTargetNationDlg::OnDestroy() {
  if (m_list.CurrentSet() != CNationListCtrl::kNoSet) m_list.SaveProfile(kNationProfile, 0);
  CTarvas3Dlg::OnDestroy();
}

CNation* ShowTargetNationChoice(CNationList& list, const char* prompt, CNation* reference, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  CTargetNationDlg dlg(reference, list, prompt, withCancel, GameDialogParent());
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}
