// Stand-ins for the information windows until the information dialogs exist.
#include "dialogs/InfoWindows.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

int Nations() { return CNationList().Collect(kNationQueryExists); }

}  // namespace

CInfoListStandIn::CInfoListStandIn(LPCSTR key, UINT id, const char* caption, CWnd* parent, int (*count)())
    : CStandInDlg(key, id, caption, parent), m_count(count) {}

bool CInfoListStandIn::Fill() {
  ++m_nFills;
  return m_count() > 0;
}

CNationListDlg::CNationListDlg(CWnd* parent) : CInfoListStandIn("NL", 150, "국가 리스트", parent, Nations) {}
bool CNationListDlg::Fill(CNation* acting) {
  m_pActing = acting;
  return CInfoListStandIn::Fill();
}

CNationDlg::CNationDlg(CWnd* parent) : CRecordStandInDlg("NT", 159, "국가 정보", parent) {}

