// Stand-ins for the unit windows until the unit dialogs exist.
#include "units/Unit.h"
#include "units/command/UnitDialogs.h"

CUnitDlgStandIn::CUnitDlgStandIn(UINT id, const char* caption, bool commanding, CWnd* parent)
    : CRecordStandInDlg<CUnit>("UN", id, caption, parent), m_bCommanding(commanding) {}

void CUnitDlgStandIn::Refresh(bool) { CountRefresh(); }

#define TARVAS3_UNIT_DLG(Name, id, caption, commanding) \
  Name::Name(CWnd* parent) : CUnitDlgStandIn(id, caption, commanding, parent) {}
TARVAS3_UNIT_DLG(CUserArmyDlg, 191, "군대 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserTransportDlg, 197, "수송 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserWorkDlg, 198, "노동 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserAmbassadorDlg, 190, "사신 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserSpyDlg, 196, "간첩 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserMoveDlg, 194, "이동 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserCaravanDlg, 192, "대상 유닛 정보", true)
TARVAS3_UNIT_DLG(CUserMigrationDlg, 193, "이주 유닛 정보", true)
TARVAS3_UNIT_DLG(CCompArmyDlg, 205, "군대 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompTransportDlg, 211, "수송 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompWorkDlg, 212, "노동 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompAmbassadorDlg, 206, "사신 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompSpyDlg, 210, "간첩 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompMoveDlg, 209, "이동 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompCaravanDlg, 207, "대상 유닛 정보", false)
TARVAS3_UNIT_DLG(CCompMigrationDlg, 208, "이주 유닛 정보", false)
#undef TARVAS3_UNIT_DLG

CUnitDlgStandIn* NewUnitDialog(u8 kind, bool commanding, CWnd* parent) {
  switch (kind) {
    case kUnitKindArmy: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserArmyDlg(parent)) : new CCompArmyDlg(parent);
    case kUnitKindTransport: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserTransportDlg(parent)) : new CCompTransportDlg(parent);
    case kUnitKindWork: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserWorkDlg(parent)) : new CCompWorkDlg(parent);
    case kUnitKindEnvoy: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserAmbassadorDlg(parent)) : new CCompAmbassadorDlg(parent);
    case kUnitKindSpy: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserSpyDlg(parent)) : new CCompSpyDlg(parent);
    case kUnitKindMove: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserMoveDlg(parent)) : new CCompMoveDlg(parent);
    case kUnitKindCaravan: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserCaravanDlg(parent)) : new CCompCaravanDlg(parent);
    case kUnitKindMigration: return commanding ? static_cast<CUnitDlgStandIn*>(new CUserMigrationDlg(parent)) : new CCompMigrationDlg(parent);
    default: return nullptr;
  }
}
