/*
 * Runs the modal choice of a road piece's shape and hands back the direction bits of the chosen
 * button. On opening, the roads on the selected unit's cell decide which buttons are enabled. A
 * click only stores an index; OnOK turns that index into the bits that end the dialog. The dialog
 * owns the button bitmaps and reloads them when the system colours change.
 */
#include "units/command/RoadShapeDlg.h"

#include "app/boxes/GameMessages.h"
#include "platform/controls/Button.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "world/World.h"

IMPLEMENT_DYNAMIC(CRoadShapeDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CRoadShapeDlg, CTarvas3Dlg)
  ON_COMMAND_RANGE(1741, 1752, OnChoose)
  ON_WM_SYSCOLORCHANGE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CRoadShapeDlg::CRoadShapeDlg(CWnd* pParent) : CTarvas3Dlg(IDD_ROAD_SHAPE, pParent) {}

CRoadShapeDlg::~CRoadShapeDlg() { FreePictures(); }

void CRoadShapeDlg::FreePictures() {
  for (HBITMAP& picture : m_hPictures) {
    if (picture != nullptr) DeleteObject(picture);
    // Nulling the handle lets the destructor run this again after OnDestroy without deleting a
    // bitmap twice.
    picture = nullptr;
  }
}

void CRoadShapeDlg::LoadPictures() {
  for (int i = 0; i < kRoadShapeButtonCount; ++i) {
    const HBITMAP fresh = static_cast<HBITMAP>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kRoadShapeButtons[i].bitmap),
                                                         IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    // The button gets the new bitmap before the old one is deleted, so it is not left with a dead
    // handle.
    SendDlgItemMessage(kRoadShapeButtons[i].id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh));
    if (m_hPictures[i] != nullptr) DeleteObject(m_hPictures[i]);
    m_hPictures[i] = fresh;
  }
}

BOOL CRoadShapeDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  CUnit* unit = g_World.UnitController().SelectedUnit();
  const u32 roads = unit != nullptr ? g_World.Map().RoadDirectionsAt(unit->Position()) : 0;
  LoadPictures();
  for (const CRoadShapeButton& button : kRoadShapeButtons)
    if (CWnd* w = GetDlgItem(button.id)) w->EnableWindow(IsRoadShapeEnabled(button.bits, roads));
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  // FALSE keeps the focus set above; TRUE would let Windows move it to the first control.
  return FALSE;
}

// The index is the id's distance from the first button's id, so the table's ids must be
// consecutive and in order.
void CRoadShapeDlg::OnChoose(UINT id) { m_nSelected = static_cast<u8>(id - kRoadShapeButtons[0].id); }

void CRoadShapeDlg::OnOK() {
  if (m_nSelected >= kRoadShapeButtonCount) {
    GameMessage("%s", "가도 형태를\n지정해 주십시오.");
    return;
  }
  EndDialog(kRoadShapeButtons[m_nSelected].bits);
}

void CRoadShapeDlg::OnCancel() { EndDialog(kRoadShapeCancelled); }

void CRoadShapeDlg::OnSysColorChange() {
  CTarvas3Dlg::OnSysColorChange();
  LoadPictures();
}

void CRoadShapeDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  FreePictures();
}

u8 RunRoadShapeDialog() {
  CRoadShapeDlg dlg(GameDialogParent());
  const INT_PTR result = dlg.DoModal();
  // A result of 5 passes through as direction bits 5; -1, DoModal's failure value, becomes
  // kRoadShapeCancelled.
  return result >= 0 && result <= 15 ? static_cast<u8>(result) : kRoadShapeCancelled;
}
