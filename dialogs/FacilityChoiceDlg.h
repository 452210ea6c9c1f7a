// The facility choice (template 239) of a general: which of the twelve facilities his work unit
// builds, with its check box for building in the style of his origin. Tests answer it through
// g_FacilityChoiceServices (null: the dialog runs; without the game's frame it cancels).
#pragma once
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/WinTypes.h"

class CGeneral;
class CWnd;
class CWorkUnit;

class CFacilityChoiceDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CFacilityChoiceDlg)

 public:
  static constexpr int kCancelled = 14;
  static constexpr UINT kListId = 1135;
  static constexpr UINT kCheckId = 1761;

  // Mode 0 from a work unit's command page (the unit's full test), 1 from its action menu (the
  // lighter test of the work rules).
  CFacilityChoiceDlg(CGeneral* leader, int mode, CWnd* parent = nullptr);
  // 1..12 the facility chosen, 14 cancelled.
  INT_PTR DoModal() override;
  bool IsChecked() const { return m_bChecked; }

  // The facility kinds offered, 12 down to 1, those the work unit may build where it stands.
  static std::vector<int> OfferedKinds(const CWorkUnit* unit, int mode);
  // The preview picture of kind k in culture n (origin or city style by the check box).
  static int PreviewPicture(int kind, int culture, bool secondSet, bool thirdSet);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSelection();

  CGeneral* m_pLeader;
  int m_nMode;
  bool m_bChecked = false;
};

struct CFacilityChoiceServices {
  int (*m_choose)(CGeneral* leader, int mode, bool& checked);
};
extern CFacilityChoiceServices g_FacilityChoiceServices;
void ResetFacilityChoiceServices();
