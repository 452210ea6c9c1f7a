// The battle's computer tactician: its work record with the danger map, the priority key that
// ranks its candidates, the evaluation of cells, paths and targets, the choice of commands and
// the queueing of a corps' orders, and the decision of a corps' action with its tactic.
#pragma once
#include <array>

#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarGeometry.h"
#include "battle/field/WarPointList.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWarCorps;
class CWarCorpsList;
class CWarEdge;
class CWarFieldObject;
class CWarInstallation;
class CMapPointList;

// A candidate's rank: smaller is better. Bit 29 the penalty, bits 17-28 the primary value
// (at most 4095), bits 1-16 the secondary value, bit 0 the last flag.
class CPriorityKey {
 public:
  static constexpr u32 kWorst = 0x3FFFFFFF;

  CPriorityKey() = default;
  CPriorityKey(bool penalty, u32 primary, u32 secondary, bool last)
      : m_value((penalty ? 1u << 29 : 0u) | ((primary < 4095 ? primary : 4095u) << 17) |
                ((secondary < 65535 ? secondary : 65535u) << 1) | (last ? 1u : 0u)) {}
  void SetWorst() { m_value = kWorst; }
  u32 Value() const { return m_value; }
  bool Penalty() const { return (m_value & (1u << 29)) != 0; }
  friend bool operator==(const CPriorityKey& a, const CPriorityKey& b) { return a.m_value == b.m_value; }

 private:
  u32 m_value = kWorst;
};

// A smaller candidate replaces the best; an equal one replaces it at Random(2) = 0. True when
// the best was replaced.
bool KeepBetterKey(CPriorityKey& best, const CPriorityKey& candidate);

// A field object as an order's argument.
inline WarOrderArg ObjectArg(const CWarFieldObject* object) { return reinterpret_cast<WarOrderArg>(object); }

// The number flag of the rankings: 0 for the commander's corps, which so wins ties.
bool NumberFlag(const CWarCorps* corps);

// The tactician's work record, one per battle.
class CWarAIState {
 public:
  static constexpr u16 kBaseDanger = 2047;
  // A walk back along the came-from directions gives up after this many cells.
  static constexpr int kMaxWalk = 101;
  static constexpr CMapPoint kOffField{15, 15};

  CWarAIState() { m_danger.fill(0); }
  CWarAIState(const CWarAIState&) = delete;
  CWarAIState& operator=(const CWarAIState&) = delete;

  u16 Tactic() const { return m_tactic; }
  void SetTactic(u32 t) { m_tactic = static_cast<u16>(t); }
  // The danger of a cell; 0xFFFF off the field.
  u16 Danger(const CMapPoint& p) const {
    return IsInsideWarField(p) ? m_danger[static_cast<std::size_t>(WarCellIndex(p))] : u16(0xFFFF);
  }
  void SetDanger(const CMapPoint& p, u32 v) {
    if (IsInsideWarField(p)) m_danger[static_cast<std::size_t>(WarCellIndex(p))] = static_cast<u16>(v);
  }
  void FillDanger(u16 v) { m_danger.fill(v); }

  // ---- cells, paths and targets ----
  // The neighbours of p in range, not move-ending, across a passable edge, ordered: across an
  // edge open to contact first, then lower danger, then lower distance. The count.
  int FreeNeighbourCells(CWarPointList& out, const CMapPoint& p, const CWarCorps* ignored, bool ignoreContact);
  static bool IsEdgeOpenToContact(const CWarEdge* edge);
  // k's path to the target into the range list, its end dropped while it cannot be entered;
  // the steps left.
  int TrimPathEnd(const CWarCorps& k, const CMapPoint& target);
  // The neighbour of p that k should face (may lie off the field).
  CMapPoint FacingCell(const CWarCorps& k, const CMapPoint& p);
  // The visible enemy of the list to strike and, in out, the cell beside it; null when none.
  CWarCorps* BestCellBesideEnemy(const CWarCorpsList& list, const CWarCorps& k, CMapPoint& out);
  CWarCorps* SafestCorpsWithRoom(const CWarCorpsList& list, const CWarCorps* ignored, bool ignoreContact);
  // SafestCorpsWithRoom and its best free neighbour; null and out untouched when none has room.
  CWarCorps* CellBesideCorps(const CWarCorpsList& list, const CWarCorps* ignored, CMapPoint& out, bool ignoreContact);
  CWarCorps* TargetAtHighestDanger(const CWarCorpsList& list);
  // The point on the lowest danger not beside a visible enemy; false when none.
  bool SafestFreeCell(const CWarPointList& points, CMapPoint& out) const;
  // A firing cell into out; true when it is not beside an enemy. With no cell at all, out is
  // (15, 15) and false.
  bool ShootingPosition(const CWarPointList& points, const CWarCorps& k, CWarFieldObject* target, CMapPoint& out);
  // The cell of k's range nearest to the best cell beside an enemy, else k's own cell.
  void CellTowardEnemy(const CWarCorpsList& list, const CWarCorps& k, CMapPoint& out);
  // The target moves to the head of the list and its best free neighbour goes to out; engaged
  // is true when one to three others may attack it all out. Null, the list unchanged, when no
  // target has a free neighbour.
  CWarCorps* ChooseMeleeTarget(CWarCorpsList& list, const CWarCorps& k, CMapPoint& out, bool& engaged);
  // The direction across a wall into a free cell that k may breach; 4 for none.
  u8 WallBreachDirection(const CWarCorps& k, const CMapPoint& p) const;
  // The cell to approach the gate or the palace from; true when it is next to it. False with
  // out k's own cell when no point qualifies.
  bool GateApproachCell(const CWarInstallation& installation, const CWarPointList& points, const CWarCorps& k,
                        CMapPoint& out, bool strict);
  static bool CellsAwayFromEnemyOf(const CWarPointList& points, CWarPointList& out);
  static bool CastleCellsOf(const CWarPointList& points, CWarPointList& out);
  static bool OutsideCellsOf(const CWarPointList& points, CWarPointList& out);
  static bool OpenCellsOf(const CWarPointList& points, CWarPointList& out);
  // The visible enemies of k outside / inside the castle (of the day list for none).
  static int CollectEnemiesOutside(const CWarCorps& k, const CWarCorpsList* list, CWarCorpsList& out);
  static int CollectEnemiesInside(const CWarCorps& k, const CWarCorpsList* list, CWarCorpsList& out);
  // A target marked as shootable with a firing cell on the way from start to k, into start.
  CWarCorps* ReachableMarkedTarget(const CWarCorps& k, const CWarCorpsList& list, CMapPoint& start);
  static bool IsObjectMarked(const CWarFieldObject* object);
  CMapPoint SafestCellInRange(const CWarPointList& points, const CWarCorps& k);
  // The enemy commander's corps for the side (or of the corps' army).
  static CWarCorps* EnemyCommanderCorps(u32 side, const CWarCorps* corps);
  // The point with the highest danger other than k's own cell; false with out k's cell for an
  // empty list.
  bool MostDangerousOtherCell(const CWarPointList& points, const CWarCorps& k, CMapPoint& out) const;
  CMapPoint EscapePath(const CWarCorps& k);
  static bool CanMove();
  // The point nearest to the target by the distance table (the distance map to it first when
  // k is given); false with out k's cell (or the target) for an empty list.
  static bool NearestOfList(const CWarPointList& points, const CMapPoint& target, const CWarCorps* k, CMapPoint& out);
  CWarCorps* BestAdjacentTarget(const CWarCorpsList& list, const CWarCorps& k, const CMapPoint& p, bool& outFlag);
  void MarkFriendlyRelief(const CWarCorps& k);
  void MarkGateThreat(const CWarInstallation& gate);
  bool SiegeEngineTargetCell(const CWarCorps& k, CWarInstallation& installation, const CWarPointList& points,
                             CMapPoint& out);

  // ---- commands and orders ----
  // k's orders: commands 13, 15 and 16 first, the move to the target with its facing, the turn
  // to face without a move, another command, the stop; then the done bit.
  void QueueCorpsOrder(CWarCorps& k, const CMapPoint* target, const CMapPoint* face, u32 command,
                       WarOrderArg argument, bool markDone);
  void HoldAndFace(CWarCorps& k);
  static u8 AttackCommandFor(const CWarCorps& k, const CWarFieldObject* target, bool allowAllOut);
  static u8 ArcheryCommand(const CWarCorps& k);
  static u8 MeleeFireCommand(const CWarCorps& k, const CWarFieldObject* target);
  static u8 InstallationFireCommand(const CWarCorps& k, const CWarInstallation& installation);
  bool EncourageIfLowMorale(CWarCorps& k);
  bool CommanderOrders(CWarCorps& k);
  CWarCorps* SupportCommand(const CWarCorps& k, u32& outCommand);
  bool TryBetrayal(CWarCorps& k);
  static bool CompareSidePower(const CWarCorps& k);
  void MoveUncontrolledCorps(CWarCorps& k);

  // ---- the decision ----
  u8 ChooseTactic(CWarCorps& k);
  u8 AssessForces(const CWarCorps& k, bool adviceOnly);
  void MarkCorpsThreat(const CWarCorps& corps, u32 power, bool sign);
  bool RaiseGarrisonCorps(CWarCorps& k);

  // The guard of a corps acting again: true when it has neither moved nor spent an attack
  // since its last decision.
  bool RepeatsWithoutProgress(const CWarCorps& k);

 private:
  u16 m_tactic = 0;
  std::array<u16, kWarCellCount> m_danger{};
  const CWarCorps* m_lastCorps = nullptr;
  u32 m_lastFlags = 0;
  CMapPoint m_lastPosition;
};

// The tactic of the balance: a the attackers' sum, d the defenders', for the deciding corps'
// side in a field battle or a siege.
u8 ClassifyForces(u32 a, u32 d, bool siege, bool attackerSide);

// The corps' orders for this turn go into the battle's queue, ending with a stop order.
void DecideCorpsAction(CWarAIState* state, CWarCorps* corps);
// The tactic 1..8 that the forces around the corps call for (also the advice to a player).
u8 AssessForces(CWarAIState* state, CWarCorps* corps, bool forAdvice);

// The battle's tests script the decision through this table; its defaults are the routines
// above.
struct CWarAIServices {
  void (*m_decideCorpsAction)(CWarAIState* state, CWarCorps* corps);
  u8 (*m_assessForces)(CWarAIState* state, CWarCorps* corps, bool forAdvice);
};
extern CWarAIServices g_WarAIServices;
void ResetWarAIServices();
