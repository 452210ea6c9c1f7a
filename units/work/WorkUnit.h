// The work unit (kind 16): a general with labourers who extends cities and builds facilities,
// walls and roads for his nation. Its jobs are the work actions 3..33: 3 extends a city, 4..15
// build the facilities 1..12 (action - 3), 16 builds and 17 demolishes a wall, 18 removes the
// road of a cell and 19..33 build a road piece with the direction bits action - 18.
#pragma once
#include <cstddef>

#include "units/Unit.h"

class CWorkUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindWork;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 1000;

  // The job word.
  static constexpr u16 kWorkLeftMask = 0x03FF;     // bits 0-9: work left, 0 = no job in hand
  static constexpr u16 kContinueMask = 0x0400;     // bit 10: look for the next site of the same job
  static constexpr u16 kLeaderStyleMask = 0x0800;  // bit 11: facilities take the leader's style
  static constexpr u16 kMaxWorkLeft = 1023;

  // Job actions.
  static constexpr u8 kActionExtendCity = 3;
  static constexpr u8 kActionFields = 4;
  static constexpr u8 kActionRanch = 5;
  static constexpr u8 kActionDowntown = 13;
  static constexpr u8 kActionVillage = 14;
  static constexpr u8 kActionPort = 15;
  static constexpr u8 kActionBuildWall = 16;
  static constexpr u8 kActionDemolishWall = 17;
  static constexpr u8 kActionFirstRoadPiece = 18;  // 18 removes a cell's road
  static constexpr u8 kActionRemoveRoad = 18;
  static constexpr u8 kActionLastRoadPiece = 33;

  // Skill groups: the leader's specialty bit and proficiency of the same number.
  static constexpr u8 kSkillAgriculture = 0;
  static constexpr u8 kSkillCommerce = 1;
  static constexpr u8 kSkillConstruction = 2;
  static constexpr u8 kSkillCulture = 3;
  static constexpr u8 kSkillNone = 4;

  // Work: a job sets at most 1000 and a season takes 50 off.
  static constexpr u16 kFullWork = 1000;
  static constexpr u16 kWorkPerSeason = 50;
  static constexpr u16 kForeignWallWork = 255;  // a wall in another nation's territory
  static constexpr u16 kRoadRemovalWork = 244;
  // Gold paid at the start of a job.
  static constexpr u16 kFacilityCost = 100;
  static constexpr u16 kWallCost = 200;
  static constexpr u16 kRoadCost = 50;
  // Gold of a season's extension per step of the city's scale.
  static constexpr u16 kExtensionCostPerScale = 20;

  CWorkUnit() : CUnit(kCount) {}

  // Every work unit in use on a road piece (wall job) aimed at the road (wall) loses its
  // order: its clear-order operation, which keeps the action when the continue flag is set.
  static void DropRoadJobs(u32 road);
  static void DropWallJobs(u32 wall);

  // The road action that builds the direction bits: 18 + bits for 1..15, 50 for any other.
  static u8 RoadActionOf(u32 bits);
  // The skill group of a job; none for an action that is no job.
  static u8 SkillGroupOf(u32 action);
  // The technology 0..9 of the home city a facility job needs at level 20; 10 for none.
  static u8 TechnologyFor(u32 action);
  // The base of a job's work on the cell (0 where it cannot be done).
  static u32 JobBase(u32 action, const CMapPoint& p);
  // Gold a job costs at its start; 0 for extension and other actions.
  static u16 JobCost(u32 action);

  // The whole job word is cleared, then the unit is put out.
  void Launch(const CMapPoint& point, CGeneral* general);

  // A new order that is no work action drops the continue flag; any drops the job in hand.
  void SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) override;
  void SetOrder(u32 action, u32 targetKind, u16 id) override;
  void Reset() override;
  void Disband(bool returnTroops, bool leaveList) override;
  void OnNationChanged() override;
  int ExecuteOrder() override;
  u32 MovePoints() const override { return 18; }
  // The job in hand goes; with the action the continue flag goes too.
  void ClearOrder(bool withAction) override;
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& JobWordField() { return m_jobWord; }
  u16 JobWord() const { return m_jobWord; }
  u16 WorkLeft() const { return GetFieldU16(m_jobWord, kWorkLeftMask); }
  void SetWorkLeft(u32 v) { SetFieldU16(m_jobWord, kWorkLeftMask, v < kMaxWorkLeft ? v : kMaxWorkLeft); }
  bool HasContinueFlag() const { return GetFieldU16(m_jobWord, kContinueMask) != 0; }
  void SetContinueFlag(bool on) { SetFieldU16(m_jobWord, kContinueMask, on ? 1 : 0); }
  bool HasLeaderStyleFlag() const { return GetFieldU16(m_jobWord, kLeaderStyleMask) != 0; }
  void SetLeaderStyleFlag(bool on) { SetFieldU16(m_jobWord, kLeaderStyleMask, on ? 1 : 0); }

  // The first of the four cells next to the unit, in direction order, that holds a city
  // site; (-1, -1) when none does.
  CMapPoint AdjacentCitySite() const;

  // ---- jobs (WorkUnit.cpp) ----
  // The work left of a job of the base under this leader and home city: from base / 4 for a
  // master to 5 base / 4, by the proficiency and specialty of the action's group, politics
  // and the home city's architecture. WorkAmount uses the unit's action.
  u32 WorkAmountFor(u32 action, u32 base) const;
  u32 WorkAmount(u32 base) const { return WorkAmountFor(Action(), base); }
  // The work left a job of the action sets on the cell: walls in another nation's territory
  // 255, demolition a fifth more, road removal 244, extension 1000; at most 1000.
  u32 JobWorkAt(u32 action, const CMapPoint& p) const;
  // False when the home city's gold is below the job's cost, else the cost is paid.
  bool PayJobCost(u32 action);
  // Whether the job can be done at the cell; with withTechnology a facility job also needs its
  // technology at 20 in the home city. Walls are tested by their start.
  bool CanWorkAt(const CMapPoint& p, u32 action, bool withTechnology) const;
  // The unit's cell is no sea or lake, and the city is its nation's with defence below 800.
  bool CanExtendFromHere(const CCity* city) const;
  // Whether the order may be given; with show a refusal shows its message.
  bool ValidateWorkOrder(u32 action, const CMapPoint& p, bool show) const;
  // The starts: 1 with the job in hand (the action, the work left, the target, marked acted),
  // -1 refused and nothing changed. With show the leader announces the start and a want of
  // gold is shown.
  int StartExtendCity(const CMapPoint& p, bool show);
  int StartFacilityJob(const CMapPoint& p, u32 job, bool show);
  int StartWallJob(const CMapPoint& p, bool show, bool setTarget);
  int StartRoadJob(const CMapPoint& p, u32 action, bool show, bool setTarget);
  // The current action started at the cell without messages; the panes are told.
  int StartJobHere(const CMapPoint& p);
  // "작업준비중", "작업중" (an extension) or "작업종료까지 앞으로 %d턴" into the buffer; false
  // and an empty text for an action that is no job.
  bool WorkStatusText(char* buffer, std::size_t capacity) const;
  bool HasJobSpecialty(u32 action) const;
  u8 JobProficiency(u32 action) const;
  // The leader's proficiency of the action's group rises by n steps.
  void TrainJobSkill(u32 action, u32 n);
  // What a season's extension is worth under this leader.
  u32 ExtensionRate() const;

  // ---- the season's work (WorkSeason.cpp) ----
  // One season of the job in hand; the season step calls it for the work units sent out
  // with work left.
  void DoSeasonWork();
  // Work left, a work action and a target; work left under another action is dropped.
  bool HasJobInHand();
  // 1 when the step did its work this season, 0 when it did nothing.
  int ExtendCityStep();
  int FacilityStep();
  int RoadStep();
  int WallStep();
  // The text, only for the player who directs the unit.
  void Announce(const char* text);

  // ---- the standing order (WorkOrders.cpp) ----
  // 0 when the pass ends here, 1 to go on with the target.
  int PrepareOrder();
  void RecheckTarget();
  bool PickNextTarget();
  bool PickCityToExtend();
  bool PickFacilitySite();
  bool PickRoad();
  bool PickWall();
  // 0 valid, 1 invalid (reported), 2 a facility job aimed at a city site of the nation.
  int CheckTarget();
  // The cell to stand on; (-1, -1) for none.
  CMapPoint WorkSite();
  CMapPoint NextRoadCell();
  CMapPoint NextWallCell() const;
  void GoToWork();

  void Hash(CWorldHash& h) const override;

 private:
  // A season's work off the job in hand; true when none is left.
  bool CountDownWork();
  // The order ends; with the continue flag the action stays for the next site.
  void DropJob() { ClearOrder(!HasContinueFlag()); }
  // The start's common end: the action, the work, marked acted.
  int BeginJob(u32 action, u32 work);
  // The refusal of a start for want of gold.
  void ShowNoGold(u32 message);
  void SayStart(const char* text);
  // The target cell of the order; (-1, -1) for none.
  CMapPoint TargetCell() const;

  u16 m_jobWord = 0;
};

// The persons in use of the nation, other than the excluded one, who lead a unit with a
// standing order aimed at the target (target kind and id).
int CountLeadersAimedAt(const CNation* nation, u32 targetKind, u32 targetId, const CGeneral* excluded);
