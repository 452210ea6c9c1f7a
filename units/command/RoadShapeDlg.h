// "가도건설" (240): the shape of the road piece a work unit lays on its own cell, one of twelve
// picture buttons; the shapes that would take away a road already there are disabled.
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/map/RoadDialogs.h"

class CRoadShapeDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CRoadShapeDlg)

 public:
  explicit CRoadShapeDlg(CWnd* pParent = nullptr);
  ~CRoadShapeDlg() override;

  // The modal run ends with the chosen shape's direction bits, kRoadShapeCancelled for "중지".
  void OnOK() override;
  void OnCancel() override;
  u8 Selection() const { return m_nSelected; }

 protected:
  BOOL OnInitDialog() override;
  void OnChoose(UINT id);
  void OnSysColorChange();
  void OnDestroy();
  void LoadPictures();
  void FreePictures();

  u8 m_nSelected = kRoadShapeNoSelection;
  HBITMAP m_hPictures[kRoadShapeButtonCount] = {};

  DECLARE_MESSAGE_MAP()
};

// The shape dialog for the selected unit's cell: its direction bits, kRoadShapeCancelled when
// the player cancels.
u8 RunRoadShapeDialog();
