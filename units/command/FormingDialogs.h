// The dialogs that form a unit in a city. Each works on a copy of the unit record (or of one
// troop slot) and changes neither the city nor the unit: "실행" writes the copy and ends with
// 0, "중지" ends with -1. The city's unit creation launches the unit from the copy.
#pragma once
#include "world/Values.h"

class CAmbassadorUnit;
class CArmyUnit;
class CCaravanUnit;
class CCity;
class CGeneral;
class CMigrationUnit;
class CSpyUnit;
class CTransportUnit;
class CTroopSlot;

// "군대 유닛 작성" (267): the five corps and the food of the army copy.
int RunCreateArmyDialog(CArmyUnit& copy, CGeneral* general, CCity* city, bool flag);
// "제 %s부대 작성" (573): one corps, the slot-th, at the emergency price.
int RunCreateCorpsDialog(u32 slot, CTroopSlot& copy, CGeneral* general, CCity* city);
// "수송 유닛 작성" (269), "사신 유닛 작성" (270), "간첩 유닛 작성" (271), "이주 유닛" (272):
// the gold (and food) the unit takes; "대상 유닛 편성" (273): the caravan's product.
int RunCreateTransportDialog(CTransportUnit& copy, CGeneral* general, CCity* city);
int RunCreateEnvoyDialog(CAmbassadorUnit& copy, CGeneral* general, CCity* city);
int RunCreateSpyDialog(CSpyUnit& copy, CGeneral* general, CCity* city);
int RunCreateMigrationDialog(CMigrationUnit& copy, CGeneral* general, CCity* city);
int RunCreateCaravanDialog(CCaravanUnit& copy, CGeneral* general, CCity* city);

// The forming dialogs the city opens. The defaults are the dialogs above; tests replace
// entries to answer for the player.
struct CFormingDialogServices {
  int (*m_army)(CArmyUnit& copy, CGeneral* general, CCity* city, bool flag);
  int (*m_corps)(u32 slot, CTroopSlot& copy, CGeneral* general, CCity* city);
  int (*m_transport)(CTransportUnit& copy, CGeneral* general, CCity* city);
  int (*m_envoy)(CAmbassadorUnit& copy, CGeneral* general, CCity* city);
  int (*m_spy)(CSpyUnit& copy, CGeneral* general, CCity* city);
  int (*m_migration)(CMigrationUnit& copy, CGeneral* general, CCity* city);
  int (*m_caravan)(CCaravanUnit& copy, CGeneral* general, CCity* city);
};
extern CFormingDialogServices g_FormingDialogServices;
// Puts the default dialogs back.
void ResetFormingDialogServices();
