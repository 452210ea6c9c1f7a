/*
 * Lets the player pick a city or a nation from an offered list, either by its row or by clicking a
 * city on the map picture. The shared base fills the list, draws the map, lays out the controls
 * and turns map clicks into row selections; the two derived dialogs supply the list, the picture
 * and the record a city stands for. Each row's item data is the record's pointer, which OnOK
 * stores and Chosen casts back after the modal run. The lists are held by reference, so the caller
 * must keep them alive until the dialog is gone.
 */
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
    // Rows are matched by record pointer and not by position, so the search still works after the
    // player sorts a column.
    if (list.GetItemData(row) != reinterpret_cast<DWORD_PTR>(record)) continue;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisibleCentered(row);
    return true;
  }
  return false;
}

// The map's tooltip names the city under the mouse.
void HoverCity(CCity* city, CCity*& hovered) {
  // Mouse moves arrive in quick succession; the tooltip changes only when the city under the mouse
  // does.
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
  // A negative row index means nothing is selected. Zero item data reads the same way, so a record
  // must not be null.
  return list.GetFirstSelectedData(&data) < 0 ? 0 : data;
}

}  // namespace

// ---- CTargetChoiceDlg ----

IMPLEMENT_DYNAMIC(CTargetChoiceDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CTargetChoiceDlg, CTarvas3Dlg)
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTargetChoiceDlg::CTargetChoiceDlg(UINT nIDTemplate, int listId, DWORD helpTopic, const char* prompt, bool withCancel,
                                   CWnd* pParent)
    : CTarvas3Dlg(nIDTemplate, pParent),
      m_nListId(listId),
      m_nHelpTopic(helpTopic),
      m_strPrompt(prompt != nullptr ? prompt : ""),
      m_bWithCancel(withCancel) {
  // Registration in the constructor comes before the dialog template creates its controls.
  CVOCtrl::RegisterClass();
}

CTargetChoiceDlg::~CTargetChoiceDlg() {
  // RenderMap yields the picture and its pixel buffer as a pair; the picture is released before
  // the buffer is freed.
  if (m_pPicture != nullptr) m_pPicture->Release();
  delete[] m_pPixels;
}

void CTargetChoiceDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  // Attaches the derived class's list object to the control. The base OnInitDialog brings this
  // about through UpdateData, so the list is usable by the time FillList runs.
  DDX_Control(pDX, m_nListId, ChoiceList());
}

BOOL CTargetChoiceDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetDlgItemText(kTargetChoicePrompt, m_strPrompt.c_str());
  FillList();
  // The picture and its pixels stay members because the map control asks for the picture again
  // through OnGetImage.
  m_pPicture = RenderMap(m_pPixels);
  if (auto* map = dynamic_cast<CVOWindow*>(GetDlgItem(kTargetChoiceMap)); map != nullptr && m_pPicture != nullptr) {
    map->ResetBuffer(m_pPicture);
    map->InvalidateRect(nullptr, FALSE);
  }
  Arrange();
  if (m_bWithCancel) {
    if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  } else {
    // Without cancelling, the close box goes along with the system menu and the cancel button is
    // disabled. Escape can still reach OnCancel, which refuses it there.
    ModifyStyle(WS_SYSMENU, 0);
    if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->EnableWindow(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
  }
  return FALSE;
}

// The map keeps the picture's size; the other controls keep their places relative to its
// bottom edge.
void CTargetChoiceDlg::Arrange() {
  CWnd* map = GetDlgItem(kTargetChoiceMap);
  if (map == nullptr) return;
  CRect was;
  map->GetWindowRect(&was);
  ScreenToClient(&was);
  map->MoveWindow(was.left, was.top, kPictureWidth, kPictureHeight, FALSE);
  // A template map 200 high gives dy = 33, and the controls below move down by 33. A taller map
  // gives a negative dy and moves them up.
  const int dy = kPictureHeight - was.Height();
  int right = was.left + kPictureWidth, bottom = was.top + kPictureHeight;
  for (int id : {m_nListId, IDOK, IDCANCEL, IDC_HELP_BUTTON, kTargetChoicePrompt}) {
    CWnd* w = GetDlgItem(id);
    if (w == nullptr) continue;
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    r.OffsetRect(0, dy);
    w->MoveWindow(r.left, r.top, r.Width(), r.Height(), FALSE);
    // The far edges start at the map's own and grow with each control, so the window is sized to
    // enclose them all.
    right = std::max<int>(right, r.right);
    bottom = std::max<int>(bottom, r.bottom);
  }
  // The edges are client coordinates, while SetWindowPos takes the outer size; hence the dialog
  // frames and the caption are added to the 5 pixel margin.
  SetWindowPos(nullptr, 0, 0, right + kMargin / 2 + 2 * GetSystemMetrics(SM_CXDLGFRAME),
               bottom + kMargin / 2 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
}

LRESULT CTargetChoiceDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  // Returning 0 tells the control there is no picture, either because the id is another control's
  // or because RenderMap gave none.
  if (static_cast<int>(wParam) != kTargetChoiceMap || answer == nullptr || m_pPicture == nullptr) return 0;
  *answer = m_pPicture;
  return 1;
}

BOOL CTargetChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kTargetChoiceMap) return CTarvas3Dlg::OnCommand(wParam, lParam);
  // The map control packs the pixel into lParam, where an ordinary control passes its window
  // handle. The casts to short keep a negative coordinate negative.
  OnMapMouse(HIWORD(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  return TRUE;
}

BOOL CTargetChoiceDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && static_cast<int>(header->idFrom) == m_nListId) {
    if (header->code == LVN_COLUMNCLICK) {
      ChoiceList().SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    // A double click on the empty part of the list goes through OnOK too, which does nothing
    // without a selected row.
    if (header->code == NM_DBLCLK) {
      if (pResult != nullptr) *pResult = 0;
      OnOK();
      return TRUE;
    }
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

bool CTargetChoiceDlg::SelectRecordAt(CCity* city) {
  // A city outside the offer gives null and leaves the current selection as it was.
  const void* record = city != nullptr ? OfferedRecordAt(city) : nullptr;
  return record != nullptr && SelectRowOf(ChoiceList(), record);
}

void CTargetChoiceDlg::OnMapMouse(WORD code, int x, int y) {
  CCity* city = CityAtMapPixel(x, y);
  switch (code) {
    case VOCN_LBUTTONDOWN: SelectRecordAt(city); break;
    case VOCN_LBUTTONDBLCLK:
      // Decides only when the click itself hit an offered city; otherwise a double click on open
      // sea would confirm the row selected earlier.
      if (SelectRecordAt(city)) OnOK();
      break;
    case VOCN_MOUSEMOVE: HoverCity(city, m_pHovered); break;
    default: break;
  }
}

void CTargetChoiceDlg::OnOK() {
  const DWORD_PTR data = SelectedRecord(ChoiceList());
  if (data == 0) return;
  // Stored before the dialog ends, because the list control is gone once DoModal returns.
  m_chosen = data;
  EndDialog(IDOK);
}

void CTargetChoiceDlg::OnCancel() {
  if (m_bWithCancel) EndDialog(IDCANCEL);
}

void CTargetChoiceDlg::OnHelp() { CTarvas3App::ShowHelpContext(m_nHelpTopic); }

void CTargetChoiceDlg::OnDestroy() {
  // The list window still exists at this point of WM_DESTROY, since child windows are destroyed
  // after their parent's handler; its columns can still be read.
  SaveListProfile();
  CTarvas3Dlg::OnDestroy();
}

// ---- CTargetCityDlg ----

IMPLEMENT_DYNAMIC(CTargetCityDlg, CTargetChoiceDlg)

CTargetCityDlg::CTargetCityDlg(CCityList& cities, CCity* marked, const char* prompt, int columnSet, bool withCancel,
                               CWnd* pParent)
    : CTargetChoiceDlg(IDD_TARGET_CITY, kTargetChoiceList, 2144, prompt, withCancel, pParent),
      m_cities(cities),
      m_pMarked(marked),
      m_nColumnSet(columnSet >= 0 && columnSet < CCityListCtrl::kLayoutCount ? columnSet : 0) {}

// The column set serves both as the layout and as the profile's number, so each layout keeps its
// own saved settings.
void CTargetCityDlg::FillList() { m_list.SetLayout(m_nColumnSet, m_cities, kProfile, m_nColumnSet, false); }

CDIB* CTargetCityDlg::RenderMap(u8*& pixels) { return RenderCityMapPicture(&m_cities, m_pMarked, pixels); }

const void* CTargetCityDlg::OfferedRecordAt(CCity* city) { return m_cities.Find(city) >= 0 ? city : nullptr; }

void CTargetCityDlg::SaveListProfile() { m_list.SaveProfile(kProfile, m_nColumnSet); }

CCity* ShowTargetCityChoice(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // An empty list gives null even when cancelling is not allowed, so callers must handle null in
  // both modes.
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  // Of the framed list only the first city is marked on the map.
  CCity* marked = framed != nullptr && !framed->IsEmpty() ? framed->GetAt(0) : nullptr;
  CTargetCityDlg dlg(list, marked, prompt, columnSet, withCancel, GameDialogParent());
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}

// ---- CTargetNationDlg ----

IMPLEMENT_DYNAMIC(CTargetNationDlg, CTargetChoiceDlg)

CTargetNationDlg::CTargetNationDlg(CNation* reference, CNationList& nations, const char* prompt, bool withCancel,
                                   CWnd* pParent)
    : CTargetChoiceDlg(IDD_TARGET_NATION, kTargetNationList, 2146, prompt, withCancel, pParent), m_nations(nations) {
  m_list.SetViewpoint(reference);
  for (u32 c = 0; c < kCityCount; ++c) {
    CCity* city = g_World.City(c);
    // The unowned test comes before the owner lookup. An offered nation with five placed cities
    // adds all five, while one without cities appears only in the list.
    if (city->IsPlaced() && !city->IsUnowned() && m_nations.Find(city->OwnerNation()) >= 0) m_mapCities.AddTail(city);
  }
}

void CTargetNationDlg::FillList() { m_list.Fill(m_nations, 0, kNationProfile); }

CDIB* CTargetNationDlg::RenderMap(u8*& pixels) { return RenderCityMapPicture(&m_mapCities, nullptr, pixels); }

const void* CTargetNationDlg::OfferedRecordAt(CCity* city) {
  CNation* owner = !city->IsUnowned() ? city->OwnerNation() : nullptr;
  // Any city of an offered nation leads to the same row, its owner's.
  return owner != nullptr && m_nations.Find(owner) >= 0 ? owner : nullptr;
}

void CTargetNationDlg::SaveListProfile() {
  // With no column set in place there are no settings to save under the profile.
  if (m_list.CurrentSet() != CNationListCtrl::kNoSet) m_list.SaveProfile(kNationProfile, 0);
}

CNation* ShowTargetNationChoice(CNationList& list, const char* prompt, CNation* reference, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  CTargetNationDlg dlg(reference, list, prompt, withCancel, GameDialogParent());
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}
