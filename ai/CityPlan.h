// The planner's working record of one city for one turn: the budget it takes out of the city,
// its wealth, strength, threats and neighbours, its attack target and the mode that decides
// how its generals are dealt out. Nothing of it outlives the planner's run.
#pragma once
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArmyUnit;
class CCity;
class CGeneral;
class CNationPlan;
class CUnit;
class CWorkUnit;

// Modes of a city plan.
constexpr u8 kPlanModeAttack = 0;
constexpr u8 kPlanModeDefend = 1;
constexpr u8 kPlanModeAlert = 2;
constexpr u8 kPlanModeDevelop = 3;
constexpr u8 kPlanModeProsper = 4;
constexpr u8 kPlanModeUndecided = 5;

// Threat states of a city plan; 0 is an attacking city that is itself attacked.
constexpr u8 kThreatAttackedWhileAttacking = 0;
constexpr u8 kThreatAttacked = 1;
constexpr u8 kThreatArmiesNear = 2;
constexpr u8 kThreatFrontier = 3;
constexpr u8 kThreatInner = 4;  // an inner city with foreign neighbours
constexpr u8 kThreatNone = 255;

// The planning style of every city a player entrusts to the computer (styles are 0, 1, 2).
constexpr u8 kPlanStyleEntrusted = 2;

constexpr int kReservedGenerals = 5;
constexpr int kNearCities = 4;

// ---- persons as the planner weighs them ----
// In use, and a general or a king.
bool IsUsablePerson(const CGeneral* person);
// Usable, not marked acted, and the unit he leads, if any, has no standing order.
bool IsIdlePerson(const CGeneral* person);
// 40 for the king and the royal family, 30 kin, 20 the king's son-in-law, 10 of the king's
// culture, 0 otherwise.
u32 StatusBonus(const CGeneral* person);
// The army the person leads; null when he leads none.
CArmyUnit* LedArmy(const CGeneral* person);

// The neighbour cell of the cell in the direction 0..3 (south-west, north-west, south-east,
// north-east on the staggered rows); off the map the opposite direction is taken, and when
// that is off the map too, the cell returned lies off the map.
CMapPoint StepToNeighbour(const CMapPoint& cell, u32 direction);

// The main and the second troop type (0 infantry, 1 archers, 2 cavalry) of a new army from
// the aptitudes with the specialty bonuses and the types whose branches the city can raise.
void ChooseArmyTypes(const u32 (&aptitude)[3], const bool (&available)[3], u8& mainType, u8& secondType);

// Purposes of the army operations.
constexpr u8 kArmiesHelpOthers = 0;
constexpr u8 kArmiesCounterThreats = 1;
constexpr u8 kArmiesOperations = 2;

// ---- strength ----
// The soldiers of the armies of the city's persons (inside) and of the armies it sent out
// (one and a half times; with near only those within 20 of the city), plus the potential of
// its other persons and units (five troop limits each), the potential cut to the garrison.
u32 CityStrength(const CCity* city, bool near);
// The city's soldiers and those of the armies led by its usable persons.
u32 CityGarrison(const CCity* city);

class CCityPlan {
 public:
  CCityPlan() = default;
  CCityPlan(const CCityPlan&) = delete;
  CCityPlan& operator=(const CCityPlan&) = delete;

  // The threshold from the king's personality, the years elapsed and the players' cities, or
  // from an entrusted city's policy; the shuffled territory and its radius.
  void Init(CCity* city, CNationPlan* plan, bool entrusted);
  // 2 for a player's city; for a computer nation's city by the nation's code.
  void InitStyle();
  // The lord and the budget, the survey, the reserved generals, the armies short of food, the
  // threats, the home region and the attack target.
  void Assess();
  // A computer nation with a target attacks the first foreign neighbour the target holds.
  void TakeAttackMode();
  // Leaves the mode at 0..4.
  void ChooseMode();
  // Enters the plan into the nation plan's lists of armies, goods and generals needed.
  void RegisterNeeds();
  // An entrusted transport-first city that can spare goods helps its policy target.
  void AddEntrustedTransport();
  // The own strength nearby beats the target's strength scaled by the threshold.
  bool CanAttack(const CCity* targetCity, u32 attackThreshold) const;
  // The loyalty of the city's persons, the king left out: false, after a banquet is arranged,
  // when it is too low; false with nobody.
  bool CheckLoyalty();
  // Deals out the generals and carries out the orders.
  void Act();

  // ---- dealing out the order kinds (CityOrders.cpp) ----
  // The generals per level from the mode's table and the general count.
  void SetQuotas();
  // The kinds of the style and mode onto their levels, shuffled, and the quotas dealt out.
  void DealKinds();
  // The generals dealt to the works (kinds 1 to 5).
  void CountMilitaryOrders();
  // Every dealt-out kind in order; what a kind leaves goes on to the next ones.
  void RunOrders();
  // The plan's city belongs to a computer nation and is not entrusted to the computer.
  bool IsComputerCity() const;

  // ---- army operations (CityArmies.cpp) ----
  // Orders armies of the city up to the count (new ones formed when needed); the count loses
  // the armies ordered.
  void OrderArmies(u8& count, u8 purpose);
  // Decides the army's order; true when it has an order it should keep.
  bool OrderArmy(CArmyUnit* army, CGeneral* leader, u8 purpose);
  // Forms a new army of the record under the general in the city and orders it.
  bool FormArmy(CArmyUnit* record, CGeneral* general, u8 purpose);
  // Armies moving to this city while another city of the nation stands next to it are given
  // the order again.
  void KeepMovesHome();
  // An attacking or defending city with an army free for it calls its workers and caravans home.
  void RecallWorkers();
  // Once a turn: armies go against the nearest unowned city within 49.
  void SendExpedition();
  // After the dealing: units without a use go to the nearest own city.
  void ReturnIdleUnits();
  // One of the city's four neighbour cells takes a unit of the kind.
  bool CanLeaveCity(u8 unitKind) const;
  // A unit still at the city goes in; one out on the map is disbanded; the soldiers clamped.
  void ReturnUnitToCity(CUnit* unit);

  // What a survey of the four cells next to the target city found.
  struct CTargetSurvey {
    u32 attackers = 0;        // soldiers of this nation's armies and its pact followers'
    u32 attackerArmies = 0;
    u32 defenders = 0;        // soldiers of the target owner's armies
    u32 others = 0;           // soldiers of every other nation's armies
    bool next = false;        // the army stands on one of the cells
    CUnit* unit = nullptr;    // a hostile unit to attack
    bool hasFreeCell = false;
    CMapPoint freeCell;
    CMapPoint fallback;       // the cell in the first direction
  };
  CTargetSurvey SurveyTarget(const CArmyUnit* army, const CCity* targetCity) const;
  // Own armies standing guard next to the city, whether the army is one of the cells' and the
  // first neighbour cell not taken by the city's units; false for the last when none is left.
  struct CGuardSurvey {
    u32 guards = 0;
    bool next = false;
    bool hasCell = false;
    CMapPoint cell;
  };
  CGuardSurvey FindGuardCell(const CArmyUnit* army) const;
  // The territory cell of the target city the army plunders best; it joins unitCells. False
  // without one.
  bool FindPlunderCell(const CArmyUnit* army, const CCity* targetCity, CMapPoint& cell);

  // The budget goes back to the city; the cell lists are freed.
  void Finish();

  // The assessment's steps.
  void ChooseLordAndBudget();
  // Returns the amount traded (0 when the city did not trade).
  u32 MarketTrade();
  void Survey();
  void ReserveGenerals();
  void FindUnsupplied();
  void DetectThreats();
  void CheckHomeRegion();
  void ChooseAttackTarget();

  // Ratings 1 poor, 2 middling, 3 rich.
  u8 StrengthRating() const;
  u8 FoodRating() const;
  u8 DefenceRating() const;
  u8 GoldRating() const;

  // The plan's lord or one of its reserved generals.
  bool IsKeptBack(const CGeneral* person) const;
  // Idle, and neither the lord nor reserved: free to be sent out.
  bool IsFreeGeneral(const CGeneral* person) const;
  // A player's nation owns the city.
  bool IsPlayerNation() const;

  CCity* city = nullptr;
  u32 threshold = 0;               // percent of the enemy's strength to beat
  CCity* target = nullptr;         // the attack target of this turn
  CCityList neighbours;            // placed owned cities within 80, nearest first
  CNationPlan* plan = nullptr;
  CUnitList threats;               // hostile armies threatening the city
  int threatPosition = 0;          // where the next threat is taken
  CUnitList unsupplied;            // own armies short of food without a transport coming
  CMapPointList unitCells;         // cells of the units with a usable leader
  CGeneralList targetGenerals;     // persons the spies aim at
  int targetGeneralPosition = 0;
  CGeneral* lord = nullptr;
  CGeneral* reserved[kReservedGenerals] = {};
  CMapPointList territory;         // the territory's cells in random order
  s32 radius = 0;                  // the farthest territory cell
  u8 homeRegion = 0;
  u32 strength = 0;
  u16 defence = 0;
  u32 foodWealth = 0;
  u32 goldWealth = 0;
  u8 idleGenerals = 0;
  u8 freePersons = 0;
  u8 techChoice = 10;
  u32 foodBudget = 0;
  u32 goldBudget = 0;
  u32 soldierBudget = 0;
  u32 entrusted = 0;
  u32 canPaySalaries = 0;
  CCity* foreignNear[kNearCities] = {};
  u8 foreignNearCount = 0;
  CCity* ownNear[kNearCities] = {};
  u8 ownNearCount = 0;
  u32 expedition = 0;              // 0 not yet, 255 done this turn
  CCity* expeditionTarget = nullptr;
  u8 militaryOrders = 0;
  u8 quota[5] = {};
  u8 slotGenerals[5][16] = {};
  u8 slotKind[5][16] = {};
  u8 slotCount[5] = {};
  u8 generals = 0;                 // usable generals other than the lord
  u8 mode = kPlanModeUndecided;
  u8 threatState = 0;
  u8 style = 0;
  u8 assaultOrdered = 0;           // an army of this city was sent to assault the target this turn
  CCityList armyHelp;              // needy cities this city sends armies to
  int armyHelpPosition = 0;        // where the next needy city is taken
  CCityList goodsHelp;
  CCityList generalHelp;
  int generalHelpPosition = 0;     // where the next needy city is taken

  // ==== the domestic order kinds: works, transport, persons ====
  // Each routine that takes a count spends from it what it uses and leaves the rest there.

  // -- works (CityWorks.cpp) --
  // Keeps up to *n work units busy on the group's work (0 extension, 1 fields or ranch,
  // 2 village, 3 downtown, 4 port, 5 the technology facility).
  void OrderWorks(u8* n, u32 group);
  // The site for the work code and the unit's standing order.
  void PlaceWork(CWorkUnit* unit, u32 code);
  // Sends the general out with the work unit and places its work; false when no work unit
  // can leave the city.
  bool LaunchWorker(CWorkUnit* unit, CGeneral* general, u32 code);
  // A port where a bay lacks one, else downtown or the technology facility.
  void OrderPortWorks(u8* count);
  void OrderTechWorks(u8* count);

  // -- settlers, roads, caravans and goods (CityTransport.cpp) --
  bool OrderSettlers();
  bool OrderRoads();
  // The route of a road from this city to the target into the list; false when the nation
  // may not build it or it runs longer than 100 cells.
  bool PlanCityRoad(const CCity* target, CMapPointList& route);
  bool OrderCaravans();
  void OrderGoodsTransport(u8* count);
  // The gold and food this city spares for the target city.
  void GoodsFor(const CCity* target, u32& gold, u32& food) const;
  // The food for the army; false when it comes to nothing.
  bool FoodForArmy(const CArmyUnit* army, u32& food) const;
  // Seasons from now until season s, counting five to the year.
  static u8 SeasonsUntil(u32 s);

  // -- persons (CityPersons.cpp) --
  bool RecruitFreePerson();
  bool SendEnvoy();
  void MoveGenerals(u8* count);
  // The banquet of a city whose persons' loyalty runs low.
  void ArrangeConsorts();
  void OrderSpies(u8* count);
};

// What the domestic order kinds did, counted for the autoplayer.
struct CDomesticOrderCounts {
  u32 works[6] = {};  // by work group
  u32 settlers = 0;
  u32 roads = 0;
  u32 caravans = 0;
  u32 transportsToCities = 0;
  u32 transportsToArmies = 0;
  u32 recruiters = 0;
  u32 envoys[6] = {};  // by action, alliance first
  u32 gifts = 0;       // envoys carrying a gift
  u32 generalsMoved = 0;
  u32 banquets = 0;
  u32 spies[7] = {};   // by action, betrayal first
};
extern CDomesticOrderCounts g_DomesticOrderCounts;

// A person's skill for a spy's action 40..46: the spy sent is the most skilled.
u32 PlannerSpySkill(const CGeneral* person, u32 action);

// Where the planner's technology works take their new seed from: the game on a screen takes
// the clock; by default, and so in the autoplayer and the tests, the generator's next draw,
// so that a seed gives one game.
struct CPlannerServices {
  u32 (*m_techSeed)();
};
extern CPlannerServices g_PlannerServices;
// The local time in seconds.
u32 PlannerClockSeed();
// The generator's next draw.
u32 PlannerDrawSeed();
// Puts the default back: the generator's next draw.
void ResetPlannerServices();
