// The work unit (kind 16): builds facilities, walls and roads and extends cities.
#pragma once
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

  // Job actions of the wall and road jobs: a road piece is 18 + its direction bits.
  static constexpr u8 kActionBuildWall = 16;
  static constexpr u8 kActionDemolishWall = 17;
  static constexpr u8 kActionFirstRoadPiece = 18;
  static constexpr u8 kActionLastRoadPiece = 33;

  CWorkUnit() : CUnit(kCount) {}

  // Every work unit in use on a road piece (wall job) aimed at the road (wall) loses its
  // order: its clear-order operation, which keeps the action when the continue flag is set.
  static void DropRoadJobs(u32 road);
  static void DropWallJobs(u32 wall);

  void SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) override;
  void SetOrder(u32 action, u32 targetKind, u16 id) override;
  void Reset() override;
  u32 MovePoints() const override { return 18; }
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
  // A season's work on the job in hand (UnitStubs.cpp until the work progress exists).
  void DoSeasonWork();

  void Hash(CWorldHash& h) const override;

 private:
  u16 m_jobWord = 0;
};

// The persons in use of the nation, other than the excluded one, who lead a unit with a
// standing order aimed at the target (target kind and id).
int CountLeadersAimedAt(const CNation* nation, u32 targetKind, u32 targetId, const CGeneral* excluded);
