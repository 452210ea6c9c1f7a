// Stand-ins for the information windows until the information dialogs exist.
#include "dialogs/InfoWindows.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// The count comes from a fresh collection at each call, so it follows wives added or freed since
// the last one.
int Wives() { return CWifeList().Collect(kWifeQueryInUse); }
int Always() { return 1; }

}  // namespace

CInfoListStandIn::CInfoListStandIn(LPCSTR key, UINT id, const char* caption, CWnd* parent, int (*count)())
    : CStandInDlg(key, id, caption, parent), m_count(count) {}

// Counts each attempt, also one that finds nothing; false means that the counting function gave 0
// records.
bool CInfoListStandIn::Fill() {
  ++m_nFills;
  return m_count() > 0;
}

CWifeListDlg::CWifeListDlg(CWnd* parent) : CInfoListStandIn("WL", 179, "후비 리스트", parent, Wives) {}
CItemListDlg::CItemListDlg(CWnd* parent) : CInfoListStandIn("IL", 152, "문화품 리스트", parent, Always) {}
CProductListDlg::CProductListDlg(CWnd* parent) : CInfoListStandIn("PL", 180, "특산품 리스트", parent, Always) {}

CWifeDlg::CWifeDlg(CWnd* parent) : CRecordStandInDlg("WF", 160, "후비 정보", parent) {}
CItemDlg::CItemDlg(CWnd* parent) : CRecordStandInDlg("IT", 586, "문화품 정보", parent) {}
CProductDlg::CProductDlg(CWnd* parent) : CRecordStandInDlg("PD", 587, "특산품 정보", parent) {}
CFacilityDlg::CFacilityDlg(CWnd* parent) : CRecordStandInDlg("INS", 688, "시설정보", parent) {}

// The position is copied first because SetRecord is given its address: the record then points into
// this window and not at the caller's argument, which may be a temporary.
void CFacilityDlg::SetPosition(const CMapPoint& position, int flag) {
  m_position = position;
  SetRecord(&m_position, flag);
}
