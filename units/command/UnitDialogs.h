// The unit windows of the frame's unit slot, commanding and read-only, one pair per unit kind.
//
// Stand-ins until the unit dialogs are built (UnitDialogStubs.cpp): the least window of the
// caption and the unit (app/dialogs/StandInDlg.h).
#pragma once
#include "app/dialogs/StandInDlg.h"
#include "units/command/UnitWindow.h"

class CUnit;

class CUnitDlgStandIn : public CRecordStandInDlg<CUnit>, public CUnitWindow {
 public:
  CUnitDlgStandIn(UINT id, const char* caption, bool commanding, CWnd* parent);
  // Shows the unit: flag 0 when the window is new, 1 when it showed one before.
  void Update(CUnit* unit, int flag) { SetRecord(unit, flag); }
  void Refresh(bool update) override;
  bool IsCommanding() const { return m_bCommanding; }

 private:
  bool m_bCommanding;
};

#define TARVAS3_UNIT_DLG(Name) \
  class Name : public CUnitDlgStandIn { \
   public: \
    explicit Name(CWnd* parent = nullptr); \
  };
TARVAS3_UNIT_DLG(CUserArmyDlg)
TARVAS3_UNIT_DLG(CUserTransportDlg)
TARVAS3_UNIT_DLG(CUserWorkDlg)
TARVAS3_UNIT_DLG(CUserAmbassadorDlg)
TARVAS3_UNIT_DLG(CUserSpyDlg)
TARVAS3_UNIT_DLG(CUserMoveDlg)
TARVAS3_UNIT_DLG(CUserCaravanDlg)
TARVAS3_UNIT_DLG(CUserMigrationDlg)
TARVAS3_UNIT_DLG(CCompArmyDlg)
TARVAS3_UNIT_DLG(CCompTransportDlg)
TARVAS3_UNIT_DLG(CCompWorkDlg)
TARVAS3_UNIT_DLG(CCompAmbassadorDlg)
TARVAS3_UNIT_DLG(CCompSpyDlg)
TARVAS3_UNIT_DLG(CCompMoveDlg)
TARVAS3_UNIT_DLG(CCompCaravanDlg)
TARVAS3_UNIT_DLG(CCompMigrationDlg)
#undef TARVAS3_UNIT_DLG

// The unit window of kind 14..21 in the variant; null for another kind.
CUnitDlgStandIn* NewUnitDialog(u8 kind, bool commanding, CWnd* parent);
