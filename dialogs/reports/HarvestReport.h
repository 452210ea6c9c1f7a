// The autumn's harvest report: the cities on a small map of the world, each square coloured by
// its harvest (bumper, poor, ordinary, none without an owner), with the legend and the line of
// the season; it closes by itself after a time that follows the message speed, or at a click.
#pragma once
#include "app/dialogs/PictureControls.h"
#include "app/map/MapPopups.h"

class CHarvestReportDlg : public CMiniMapPopup {
 public:
  static constexpr UINT_PTR kTimerId = 402;

  explicit CHarvestReportDlg(CWnd* pParent = nullptr);
  // (message speed + 1) × 5.6 seconds.
  static UINT Interval();
  // The harvest's fill of the city's square: 230 bumper, 226 poor, 111 ordinary, 184 no owner.
  static u8 HarvestColour(const CCity* city);

 protected:
  BOOL OnInitDialog() override;
  void BuildObjects() override;
  void StartTimer() override;
  void OnTimer(UINT_PTR nIDEvent);
  void OnRButtonDown(UINT nFlags, CPoint point);

 private:
  CDIBStatic m_markers[3];

  DECLARE_MESSAGE_MAP()
};
