// Stand-in for the facility choice until the general windows exist: it cancels.
#include "dialogs/FacilityChoiceDlg.h"

namespace {

int Cancel(CGeneral*, int, bool& checked) {
  checked = false;
  return CFacilityChoiceDlg::kCancelled;
}

}  // namespace

CFacilityChoiceServices g_FacilityChoiceServices = {Cancel};

void ResetFacilityChoiceServices() { g_FacilityChoiceServices = {Cancel}; }

CFacilityChoiceDlg::CFacilityChoiceDlg(CGeneral* leader, int mode, CWnd*) : m_pLeader(leader), m_nMode(mode) {}

INT_PTR CFacilityChoiceDlg::DoModal() { return g_FacilityChoiceServices.m_choose(m_pLeader, m_nMode, m_bChecked); }
