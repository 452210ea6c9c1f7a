// Ability growth: once a season each of five title cities may teach one of its generals an
// ability that fits its facility.
#pragma once
#include "world/Values.h"

class CCity;
class CGeneral;

// The abilities RaiseAbility knows: 0 politics, 1 wits, 2 battle, 3..14 the twelve
// specialties in talents-bit order, 15..18 the aptitudes of troop types 0..3.
constexpr u32 kGrowthAbilityCount = 19;
// The ability's name in the growth messages; empty outside 0..18.
const char* GrowthAbilityName(u32 ability);

// One growth handler: the title (facility) its city needs and what it teaches there.
struct CGrowthHandler {
  u8 facility;
  void (*grow)(CCity* city);
};
constexpr int kGrowthHandlerCount = 5;
// In the order the season tries them: the university, the training ground, the harbour, the
// arms factory and the ranch.
extern const CGrowthHandler kGrowthHandlers[kGrowthHandlerCount];

// The university teaches statecraft or a domestic specialty, the training ground battle or a
// battle specialty, the harbour the navy, the arms factory the archers, the ranch the cavalry.
void GrowAtUniversity(CCity* city);
void GrowAtTrainingGround(CCity* city);
void GrowAtHarbour(CCity* city);
void GrowAtArmsFactory(CCity* city);
void GrowAtRanch(CCity* city);

// A random general or king of the city other than its lord, standing in its territory or on
// no city's land within its radius; none for an unowned city or when there is no one.
CGeneral* PickGrowthCandidate(CCity* city);
// The ability's rule: politics, wits and battle below 80 may rise, a specialty not held may
// be learnt, an aptitude below Ａ may rise; a player is told. Nothing outside 0..18.
void RaiseAbility(u32 ability, CGeneral* person);
// An aptitude of Ｅ to Ｂ rises by one with 30 − 2 × a² percent; true when it rose.
bool RaiseTroopAptitude(CGeneral* person, u32 type);
// A player's person: the map turns to him and the text is shown with sound effect 0.
void AnnounceGrowth(CGeneral* person, const char* text);
