// The pieces of the regional alliances and of the later scenarios' historical events that
// tests and other steps call by themselves.
#pragma once
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CCity;
class CGeneral;
class CNation;
class CWorkUnit;

// ---- the regional alliances (events 19-22) ----
using AllianceAreaTest = bool (*)(u32 areaIndex);
using AllianceMemberTest = bool (*)(const CNation* nation);
bool IsEuropeanArea(u32 areaIndex);
bool IsIslamicArea(u32 areaIndex);
bool IsEastAsianArea(u32 areaIndex);
bool IsSouthAsianArea(u32 areaIndex);
bool IsEuropeanNation(const CNation* nation);
bool IsIslamicNation(const CNation* nation);
bool IsEastAsianNation(const CNation* nation);
bool IsSouthAsianNation(const CNation* nation);

struct RegionalAllianceEvent {
  u8 event;
  AllianceAreaTest areaTest;
  AllianceMemberTest memberTest;
  const char* name;
  u16 memberMessage;
  u16 chronicleWorld;
  u16 chronicleOwn;
};
// Events 19, 20, 21 and 22 in that order.
extern const RegionalAllianceEvent RegionalAllianceEvents[4];

// The computer nations that pass the member test, in table order; their number.
int CollectAllianceMembers(CNationList& members, AllianceMemberTest memberTest);
// The player's nation provokes the region's alliance; fills the members.
bool FindAllianceTarget(CNation* nation, CNationList& members, AllianceAreaTest areaTest,
                        AllianceMemberTest memberTest);
void ShowAllianceLeaderSpeech(CGeneral* leader, CNation* target, const char* name);
// Lords of the target's cities born in the region may break away and join; their new nations
// are appended to the members.
void RunAllianceDefections(CNation* target, AllianceAreaTest areaTest, CNationList& members, const char* name);
// The members' relations, treaties, pacts and cities.
void FormRegionalAlliance(CNation* target, CNationList& members);

// ---- the third scenario ----
// The nearest free cell of the city's territory for the university; (-1, -1) when none.
CMapPoint FindUniversitySite(const CCity* city);
bool IsCellBeingBuilt(const CTypedPtrList<CWorkUnit>& workUnits, const CMapPoint& cell);
void MakeJalal(CGeneral* person, const CCity* city);
// A person made for an offer and then withdrawn leaves as if he had never come: out of his
// city's list, his record a free slot again, with no chronicle line and no announcement.
void WithdrawOfferedPerson(CGeneral* person);

// ---- the fourth scenario ----
void MakeJianwen(CGeneral* person, CCity* city);
CGeneral* PickGeneralOfAreaZero(const CNation* nation);

// What the events count for the autoplayer: alliances formed, court and reward events played,
// the later story events by number.
struct CLaterEventCounts {
  u32 alliances = 0;
  u32 defections = 0;
  u32 court = 0;
  u32 story[54] = {};
};
extern CLaterEventCounts g_LaterEventCounts;
