// The one-time special events of a player's nation: the warning after too many abandoned
// cities, the gathering of the king's consorts, the visitor of old, and for a player-created
// ruler's small nation the two gifts and the newcomer.
#pragma once
#include "world/Values.h"

class CCity;
class CNation;
class CWife;

// The events themselves; the entries of g_SeasonEventServices point at them by default.
void PlaySpecialEventConsorts(CNation* nation);
void PlaySpecialEventAncientVisitor(CNation* nation);
void PlaySpecialEventFoodGift(CNation* nation);
void PlaySpecialEventGoldGift(CNation* nation);
void PlaySpecialEventNewcomer(CNation* nation);
void SpecialEventAbandon(CNation* nation, CCity* abandoned);

// The newcomer's cases, tested in this order; the fourth is the fallback.
bool NewcomerCaseA(const CNation* nation);
bool NewcomerCaseB(const CNation* nation);
bool NewcomerCaseC(const CNation* nation);
void NewcomerEventA(CNation* nation);
void NewcomerEventB(CNation* nation);
void NewcomerEventC(CNation* nation);
void NewcomerEventD(CNation* nation, CWife* consort);

// The existing nation of the same culture sphere with the largest strength; none without one.
CNation* StrongestKindredNation(const CNation* nation);
// 200 × (generals + 2 × cities) + soldiers / 100; a nation without cities counts no generals.
u32 NationStrength(const CNation* nation);
// A region of one of the two spheres paired with the region's sphere, at random; 0 for none.
u32 PickForeignRegion(u32 region);

// The done bits: the visitors 54-60, the food gift 61, the gold gift 62, the newcomers of
// nations 53-55 at 63-65.
constexpr u32 kFirstVisitorBit = 54;
constexpr u32 kFoodGiftBit = 61;
constexpr u32 kGoldGiftBit = 62;
constexpr u32 kNewcomerBitOffset = 10;

// What the autoplayer counts: each special event by kind (0 abandonment, 1 consorts, 2 visitor
// of old, 3 food gift, 4 gold gift, 5-8 newcomer cases A-D).
struct CSpecialEventCounts {
  u32 byKind[9] = {};
};
extern CSpecialEventCounts g_SpecialEventCounts;
