// The facility choice (template 239) of a general: which of the twelve facilities to build,
// with its check box for the leader's style. Stand-in until the general windows are built
// (FacilityChoiceStubs.cpp): the dialog answers through g_FacilityChoiceServices, whose default
// cancels.
#pragma once
#include "platform/WinTypes.h"

class CGeneral;
class CWnd;

class CFacilityChoiceDlg {
 public:
  static constexpr int kCancelled = 14;

  // Mode 0 from a work unit's command page, 1 from its action menu.
  CFacilityChoiceDlg(CGeneral* leader, int mode, CWnd* parent = nullptr);
  // 1..12 the facility chosen, 14 cancelled.
  INT_PTR DoModal();
  bool IsChecked() const { return m_bChecked; }

 private:
  CGeneral* m_pLeader;
  int m_nMode;
  bool m_bChecked = false;
};

struct CFacilityChoiceServices {
  int (*m_choose)(CGeneral* leader, int mode, bool& checked);
};
extern CFacilityChoiceServices g_FacilityChoiceServices;
void ResetFacilityChoiceServices();
