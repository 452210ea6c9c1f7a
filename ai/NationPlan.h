// The planner's working record of one nation for one turn: its city plans, its target, the
// diplomatic pairs for the envoys and the cities that need help from the others.
#pragma once
#include <memory>
#include <vector>

#include "ai/CityPlan.h"
#include "world/Lists.h"
#include "world/Values.h"

class CCity;
class CMapPoint;
class CNation;

class CNationPlan {
 public:
  CNationPlan() = default;
  ~CNationPlan();
  CNationPlan(const CNationPlan&) = delete;
  CNationPlan& operator=(const CNationPlan&) = delete;

  // The target, one city plan per planned city, the players' city count (returned).
  u32 Build(CNation* planner);
  void RunSteps();
  // Stores a computer nation's target and tears the city plans down.
  void Finish();

  // The city of the plan whose city is nearest to the cell, the first of equals; null when
  // there is no city plan.
  CCity* NearestPlannedCity(const CMapPoint& cell) const;
  // The strength of the nation's placed cities, computed once.
  u32 OwnStrength();
  // The memory toward the other nation holds the action; when it does it is forgotten with a
  // chance of 1 in n first.
  bool WasProposed(u8 action, const CNation* other, u16 n);
  // Remembers alliance, marriage, break, threat and joint war (34..38); nothing else.
  void RememberProposal(u8 action, const CNation* other);
  void ForgetProposal(const CNation* other);

  // The nation-level steps, computer nations only.
  void ChooseTarget();
  void PlanThreat();
  void PlanGift();
  void PlanBreak();
  void PlanAlliance();
  void PlanPeace();
  void PlanMarriageProposal();
  void MarryPrincess();
  // Pairs the needy city plans with the plans that can help them.
  void MatchHelpers();
  // Seasons 0 and 3: a computer nation's roads with nothing built and nobody working go.
  void DropIdleRoads();

  static bool HelpsWithArmies(const CCityPlan& helper, const CCityPlan& needy);
  static bool HelpsWithGoods(const CCityPlan& helper, const CCityPlan& needy);
  static bool HelpsWithGenerals(const CCityPlan& helper, const CCityPlan& needy);
  // 0 most urgent .. 4, 255 not urgent.
  static u8 UrgencyLevel(const CCityPlan& plan);
  static bool IsMoreUrgent(const CCityPlan& needy, const CCityPlan& helper);

  // The nation's own pact partner byte is not 80.
  bool InJointPact() const;
  bool IsComputerNation() const;

  CNation* nation = nullptr;
  CCityPlanList cityPlans;  // in the order of the nation's cities
  CNation* target = nullptr;
  // Pairs of cities: the own city that sends the envoy, then the other nation's capital.
  CCityList allianceList;
  CCityList breakList;
  CCityList marriageList;
  CCityList threatList;
  CCityList jointWarList;
  CCityList giftList;
  CCityPlanList needArmies;
  CCityPlanList needGoods;
  CCityPlanList needGenerals;
  u32 playerCityCount = 0;
  u32 ownStrength = 0;  // 0 = not computed yet

 private:
  // Appends (nearest planned city to the capital, the capital); false without either.
  bool AddPair(CCityList& list, const CNation* other);
  void ClearPlans();

  std::vector<std::unique_ptr<CCityPlan>> m_storage;  // owns the city plans
};

// The sum of CityStrength(city, near) over the nation's placed cities.
u32 NationStrength(const CNation* nation, bool near);
