/*
 * Shows a popup map of the world's cities with a legend of three markers, and ends it by timer or
 * right click. OnInitDialog lets the base class set up first, then lays the legend into the row
 * where the text line stands; BuildObjects has the document render the map and wraps the picture
 * as a visual object. Both ways out end with IDOK, and ShowHarvestReport ignores the result.
 */
#include "dialogs/reports/HarvestReport.h"

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "dialogs/Dialogs.h"
#include "framework/pictures/DIB.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/city/City.h"

BEGIN_MESSAGE_MAP(CHarvestReportDlg, CMiniMapPopup)
  ON_WM_TIMER()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CHarvestReportDlg::CHarvestReportDlg(CWnd* pParent)
    : CMiniMapPopup(IDD_HARVEST_REPORT, IDC_HARVEST_MAP, "가을입니다. 봉록을 지급합니다.", "수확", pParent) {}

// In milliseconds, as SetTimer takes it: option 0 gives 5600, option 2 gives 16800.
UINT CHarvestReportDlg::Interval() { return (g_World.Option(kOptionMessageSpeed) + 1) * 5600; }

// The first test that holds decides: a city without an owner is 184 whatever its cells hold, and
// one with both a bumper and a blighted cell counts as bumper.
u8 CHarvestReportDlg::HarvestColour(const CCity* city) {
  if (city->IsUnowned()) return 184;
  if (city->HasBumperCell()) return 230;
  if (city->HasBlightedCell()) return 226;
  return 111;
}

BOOL CHarvestReportDlg::OnInitDialog() {
  CMiniMapPopup::OnInitDialog();
  // The legend in the row of the text: three markers with their labels, the line after them.
  CRect text;
  if (CWnd* line = GetDlgItem(IDC_INFO1)) {
    line->GetWindowRect(&text);
    ScreenToClient(&text);
  }
  const int y = text.top;
  CTarvas3Doc* doc = g_World.DocumentField();
  // Markers start 64 apart; a label begins 12 right of its marker and is 48 wide, which leaves 4
  // before the next marker.
  for (int k = 0; k < 3; ++k) {
    const int x = kMargin + 64 * k;
    if (m_markers[k].SubclassDlgItem(static_cast<UINT>(IDC_HARVEST_MARKER + k), this)) {
      m_markers[k].MoveWindow(x, y + 4, 8, 8, FALSE);
      if (CDIB* marker = doc != nullptr ? doc->CreateLegendMarker(k) : nullptr) m_markers[k].SetImage(marker, nullptr, 5);
    }
    if (CWnd* label = GetDlgItem(IDC_INFO2 + k)) label->MoveWindow(x + 12, y, 48, text.Height(), FALSE);
  }
  if (CWnd* line = GetDlgItem(IDC_INFO1)) line->MoveWindow(kMargin + 64 * 3, y, kWidth - 64 * 3, text.Height(), FALSE);
  return TRUE;
}

void CHarvestReportDlg::BuildObjects() {
  CTarvas3Doc* doc = g_World.DocumentField();
  if (doc == nullptr) return;
  RECT rect{};
  doc->RenderCityMap(&m_pPictures[0], &rect, 1, nullptr, nullptr);
  if (CVisualObject* object = MakeObject(m_pPictures[0], rect, 0, 0)) m_objects.Add(object);
}

void CHarvestReportDlg::StartTimer() { m_nTimer = SetTimer(kTimerId, Interval(), nullptr); }

void CHarvestReportDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) EndDialog(IDOK);
}

void CHarvestReportDlg::OnRButtonDown(UINT, CPoint) {
  if (IsWindowVisible()) EndDialog(IDOK);
}

void ShowHarvestReport() {
  if (!GameMainFrameUp() || GameMainFrameMinimised()) return;
  CHarvestReportDlg dlg(GameDialogParent());
  dlg.DoModal();
}
