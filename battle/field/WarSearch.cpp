// The field searches: threats, step costs, the movement range with its targets, the distance
// maps of the battle's computer player and the paths. Every search leaves its results in the
// field (search flags, distances, came-from directions, object marks) for the next caller.
#include <vector>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "world/city/TroopBranch.h"
#include "world/World.h"

namespace {

constexpr u32 kActAtAll = CWarCorps::kActNotBurning | CWarCorps::kActNormal;
// Sums are capped here so that they cannot wrap in the u16 distance table.
constexpr u16 kMaxDistance = 0xFFFE;
// Friendly cells up to this distance take the extra 32; the largest sum is 0xFF70, which still
// fits a u16.
constexpr u16 kFriendlyCellMost = 0xFF50;
constexpr u16 kFriendlyCellExtra = 32;
// The largest s8. MoveStepCost returns it for a cell that a corps blocks, and RangeSearch compares
// against it to keep such a cell out of the range.
constexpr s8 kBlockedByCorps = 127;
constexpr s8 kGateEdgeExtra = 32;
constexpr u16 kPalaceNeighbourStart = 127;
constexpr u16 kImpassableStep = 4094;
constexpr u16 kTooLongStep = 768;

// May be null, so the callers test the list before they walk it.
const CWarCorpsList* BattleCorps() { return g_World.Battle().CorpsField(); }

// The occupant can be another kind of field object, so the kind is checked before the cast; null
// stands for an empty cell too.
CWarCorps* CorpsOn(const CWarCell& cell) {
  CWarFieldObject* o = cell.Occupant();
  return o != nullptr && o->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(o) : nullptr;
}

// Asks nothing about the side, unlike HoldsHiddenEnemy: a rampaging corps may run into a hidden
// corps of either side.
bool IsHiddenObject(const CWarFieldObject* o) {
  return o != nullptr && o->Kind() == kWarObjectCorps && static_cast<const CWarCorps*>(o)->IsHidden();
}

// The occupant of the cell is a hidden corps of the other side.
bool HoldsHiddenEnemy(const CWarCell& cell, const CWarCorps& corps) {
  const CWarCorps* o = CorpsOn(cell);
  return o != nullptr && o->IsHidden() && !o->IsSameSide(&corps);
}

// Picks the side from which the four-way loops start. The searches replace a distance only by a
// smaller one, so among equal ways the direction tried first wins. A result beyond west becomes
// north.
u8 FirstDirection(const CMapPoint& from, const CMapPoint& to) {
  const u8 d = WarDirectionTo(from, to);
  return d > kWarWest ? kWarNorth : d;
}

// Adds in 32 bits before capping: 65000 + 1000 gives 65534 instead of wrapping to 464.
u16 AddDistance(u32 d0, u32 k) {
  const u32 v = d0 + k;
  return static_cast<u16>(v < kMaxDistance ? v : kMaxDistance);
}

}  // namespace

// ---- the queue ----

void CWarField::QueueStart(const CMapPoint& p) {
  // Empties the queue and enters one cell. The callers store the start's distance first, since
  // QueuePlace orders by the distance table.
  m_queueHead = 0;
  m_queueTail = 0;
  m_queued.fill(false);
  QueuePlace(WarCellIndex(p));
}

// Takes the nearest cell. There is no check for an empty queue, so callers test QueueEmpty first.
// Clearing the queued mark lets the cell enter again if its distance drops later.
int CWarField::QueuePop() {
  const int index = m_searchQueue[static_cast<std::size_t>(m_queueHead++)];
  m_queued[static_cast<std::size_t>(index)] = false;
  return index;
}

// Keeps the live entries between head and tail sorted by distance, so that QueuePop yields the
// nearest. The new distance must be stored before the call, and for a queued cell it may only have
// dropped, because an entry moves toward the head and not back. With queued distances 2, 5, 9 a
// new 5 goes between 5 and 9.
void CWarField::QueuePlace(int index) {
  const u16 nd = m_distances[static_cast<std::size_t>(index)];
  int at = -1;
  if (m_queued[static_cast<std::size_t>(index)]) {
    // A cell whose distance dropped keeps its one entry; it lies toward the tail.
    for (int i = m_queueTail - 1; i >= m_queueHead; --i)
      if (m_searchQueue[static_cast<std::size_t>(i)] == index) {
        at = i;
        break;
      }
  }
  if (at < 0) {
    if (m_queueTail >= kSearchQueueSize) {
      // The taken entries make room; a cell is never live twice, so there always is some.
      if (m_queueHead == 0) return;
      // Slides the live entries down to slot 0 in their order: head 3 and tail 10 become 0 and 7.
      // The cell being placed is not among them here, so no remembered slot goes stale.
      int n = 0;
      for (int i = m_queueHead; i < m_queueTail; ++i)
        m_searchQueue[static_cast<std::size_t>(n++)] = m_searchQueue[static_cast<std::size_t>(i)];
      m_queueHead = 0;
      m_queueTail = n;
    }
    at = m_queueTail++;
    m_queued[static_cast<std::size_t>(index)] = true;
  }
  // Entries with a larger distance move one place toward the tail; equal ones stay before it.
  int j = at;
  while (j > m_queueHead && m_distances[m_searchQueue[static_cast<std::size_t>(j - 1)]] > nd) {
    m_searchQueue[static_cast<std::size_t>(j)] = m_searchQueue[static_cast<std::size_t>(j - 1)];
    --j;
  }
  // The index is stored as a byte, so cell indexes have to fit 0..255.
  m_searchQueue[static_cast<std::size_t>(j)] = static_cast<u8>(index);
}

// ---- clearing ----

void CWarField::ClearSearch() {
  // Clears queue, distances and range list but not the cells' search flags; ResetSearch does that
  // as well.
  m_searchQueue.fill(0);
  m_queued.fill(false);
  m_queueHead = 0;
  m_queueTail = 0;
  m_distances.fill(kUnreached);
  m_rangeList.RemoveAll();
}

// Prepares a new search. Flags in kSearchKept survive, and the marks of palace and gate go only in
// a siege. The corps' marks stay, so PrepareCorpsTurn resets them itself before it searches.
void CWarField::ResetSearch() {
  ClearSearch();
  for (CWarCell& cell : m_cells) cell.SearchFlagsField() &= CWarCell::kSearchKept;
  if (g_World.Battle().IsSiege()) {
    if (m_palace != nullptr) m_palace->ResetMarks();
    if (m_gate != nullptr) m_gate->ResetMarks();
  }
}

// ---- threats ----

void CWarField::MarkThreats(const CWarCorps* mover) {
  // Flags the cells round the corps that matter to the mover. Flags are only added, so the range
  // callers run ResetSearch first. A rampaging mover counts its own side as threats too, and with
  // a null mover each corps on the list counts.
  const bool rampaging = mover != nullptr && mover->State() == CWarCorps::kRampaging;
  if (const CWarCorpsList* list = BattleCorps()) {
    for (const CWarCorps* e : *list) {
      if (e == nullptr) continue;
      if (mover != nullptr && e->IsSameSide(mover) && !(rampaging && e != mover)) continue;
      const CMapPoint at = e->Position();
      for (u8 d = 0; d < 4; ++d) {
        const CWarEdge* edge = EdgeAt(at, d);
        if (edge == nullptr) continue;
        CMapPoint n = at;
        StepWarCell(n, d);
        CWarCell& cell = Cell(n);
        if (cell.IsImpassable()) continue;
        // A visible corps marks its neighbours as beside it and, over an edge open to contact, as
        // threatened. A hidden one leaves only its separate flag, so its presence does not show up
        // as a threat.
        if (!e->IsHidden()) {
          if (!IsEdgePassable(edge, true)) continue;
          cell.SetSearch(CWarCell::kSearchBesideVisible);
          if (edge->Has(CWarEdge::kOpenToContact))
            cell.SetSearch(CWarCell::kSearchBesideContact | CWarCell::kSearchThreatened);
        } else if (IsEdgePassable(edge, false)) {
          cell.SetSearch(CWarCell::kSearchBesideHidden);
        }
      }
    }
  }
  if (!g_World.Battle().IsSiege()) return;
  if (m_palace != nullptr && !m_palace->IsBurning()) {
    const CMapPoint at = m_palace->Position();
    for (u8 d = 0; d < 4; ++d) {
      CMapPoint n = at;
      // On the field's border the palace's own cell stands for the missing neighbour.
      StepWarCell(n, d);
      Cell(n).SetSearch(CWarCell::kSearchThreatened);
    }
  }
  // A gate with defence left threatens its own cell and the one south of it, the two sides of the
  // gate. The mover's side is not asked.
  if (m_gate != nullptr && m_gate->Defence() > 0) {
    CMapPoint at = m_gate->Position();
    Cell(at).SetSearch(CWarCell::kSearchThreatened);
    if (StepWarCell(at, kWarSouth)) Cell(at).SetSearch(CWarCell::kSearchThreatened);
  }
}

// ---- step costs ----

s8 CWarField::MoveStepCost(const CWarCorps& corps, const CMapPoint& from, u32 direction) {
  // Returns 0 for no step, a positive cost for an ordinary step and a negative one for a step that
  // ends the move. Callers must test the sign before they add the cost to a distance.
  CMapPoint to = from;
  if (!IsInsideWarField(from) || !StepWarCell(to, direction)) return 0;
  const CWarCell& target = Cell(to);
  if (target.IsImpassable()) return 0;
  // Kept wider than the s8 result, because a closed gate and a blocking corps together give 32 +
  // 127 = 159.
  s32 extra = 0;
  if (g_World.Battle().IsSiege()) {
    const CWarEdge* edge = EdgeAt(from, direction);
    // A wall is crossed only by a corps that can breach it, and not from a water cell.
    if (edge->Has(CWarEdge::kWall) && !(corps.CanBreachWall() && !Cell(from).IsWater())) return 0;
    if (edge->Has(CWarEdge::kGateEdge) && (edge->Has(CWarEdge::kBurning) || !edge->Has(CWarEdge::kPassable)))
      extra = kGateEdgeExtra;
  }
  // Only an enemy visible to the corps adds to the cost; a hidden one changes nothing here. A
  // corps of the same side blocks when it cannot act.
  if (const CWarCorps* o = CorpsOn(target)) {
    if (o->IsVisibleEnemy(&corps)) extra += kBlockedByCorps;
    if (o->IsSameSide(&corps) && !o->CanAct(kActAtAll)) extra += kBlockedByCorps;
  }
  const s32 base = corps.StepCost(to, from);
  // The sum is cut to 127 so that it fits the return type: base 3 plus 127 gives 127, and base 2
  // at a closed gate gives 34. A move-ending step with an extra becomes -127, which keeps its
  // sign.
  if (base >= 0) return static_cast<s8>(base + extra < kBlockedByCorps ? base + extra : kBlockedByCorps);
  return static_cast<s8>(extra > 0 ? -kBlockedByCorps : base);
}

// Stricter than MoveStepCost: water, walls, gate edges and occupied cells are refused outright, so
// no extras are needed. A cell with a hidden corps stays open to the step.
s8 CWarField::RampageStepCost(const CWarCorps& corps, const CMapPoint& from, u32 direction) {
  CMapPoint to = from;
  if (!IsInsideWarField(from) || !StepWarCell(to, direction)) return 0;
  const CWarCell& target = Cell(to);
  if (target.IsImpassable() || target.IsWater()) return 0;
  if (g_World.Battle().IsSiege() && EdgeAt(from, direction)->Has(CWarEdge::kWall | CWarEdge::kGateEdge)) return 0;
  if (target.Occupant() != nullptr && !IsHiddenObject(target.Occupant())) return 0;
  return corps.StepCost(to, from);
}

// ---- the range searches ----

void CWarField::ComputeMoveRange(CWarCorps& corps) {
  // The order matters: the reset would wipe the threat flags, the search reads them for its
  // targets, and BreachWalls adds only cells that the search left out of the range.
  ResetSearch();
  MarkThreats(&corps);
  RangeSearch(corps, SearchKind::kMove);
  BreachWalls(corps);
  if (g_World.Battle().IsShown()) ShowFiringRange(corps, corps.Position());
}

// Leaves out BreachWalls and the firing range, as a rampaging corps crosses no walls and nobody
// aims for it.
void CWarField::ComputeRampageRange(CWarCorps& corps) {
  ResetSearch();
  MarkThreats(&corps);
  RangeSearch(corps, SearchKind::kRampage);
}

void CWarField::ComputeViewRange(CWarCorps& corps, const CWarCorps* viewer) {
  // Shows the range with a fresh set of attacks and the remaining movement as the day's allowance,
  // by overwriting both flags for the length of the search. The attacks are capped at 2, so a
  // branch with 3 gets 2.
  const u32 allowance = corps.Flag(CWarCorps::kDayMovementMask);
  const u32 attacks = corps.Flag(CWarCorps::kAttacksLeftMask);
  const u32 left = corps.MovementLeft();
  const u32 perDay = corps.Branch()->Attacks();
  corps.SetFlag(CWarCorps::kDayMovementMask, left < CWarCorps::kMaxMovement ? left : CWarCorps::kMaxMovement);
  corps.SetFlag(CWarCorps::kAttacksLeftMask, perDay < 2 ? perDay : 2u);
  ResetSearch();
  MarkThreats(&corps);
  // The other side's viewer gets no range for a hidden corps. This wraps the search instead of
  // returning early, because the flags below must be restored on both ways.
  if (!(corps.IsHidden() && viewer != nullptr && !viewer->IsSameSide(&corps))) {
    RangeSearch(corps, SearchKind::kView);
    BreachWalls(corps);
    ShowFiringRange(corps, corps.Position());
  }
  corps.SetFlag(CWarCorps::kDayMovementMask, allowance);
  corps.SetFlag(CWarCorps::kAttacksLeftMask, attacks);
}

// Searches outward from the corps, nearest cells first, up to the day's allowance. It leaves
// distances, came-from directions, the range flags and the range list, and marks targets on the
// way. ResetSearch and MarkThreats must have run before.
void CWarField::RangeSearch(CWarCorps& corps, SearchKind kind) {
  const CMapPoint start = corps.Position();
  if (!IsInsideWarField(start)) return;
  const int startIndex = WarCellIndex(start);
  m_distances[static_cast<std::size_t>(startIndex)] = 0;
  QueueStart(start);
  m_rangeList.AddCopy(start);
  Cell(start).SetSearch(CWarCell::kSearchInRange);

  const bool rampage = kind == SearchKind::kRampage;
  // Only the computer's moves mark targets from the cells they can reach. For a player's corps
  // PrepareCorpsTurn marks those it can attack from where it stands.
  const bool computer = kind == SearchKind::kMove && (!corps.IsPlayerCorps() || corps.IsDelegated());
  const bool siegeAttacker = kind == SearchKind::kMove && g_World.Battle().IsSiege() && corps.IsAttackerSide();
  CWarInstallation* palace = siegeAttacker ? m_palace : nullptr;
  CWarInstallation* gate = siegeAttacker ? m_gate : nullptr;
  std::vector<CWarCorps*> enemies;
  if (computer)
    if (const CWarCorpsList* list = BattleCorps())
      for (CWarCorps* e : *list)
        if (e != nullptr && e->IsVisibleEnemy(&corps)) enemies.push_back(e);

  // The allowance bounds the distances; what is left of the movement is only compared with the
  // price of a move-ending step.
  const u32 allowance = corps.DayMovement();
  const u32 left = corps.MovementLeft();
  const bool startCastle = Cell(start).IsCastleInterior();

  while (!QueueEmpty()) {
    const int index = QueuePop();
    const CMapPoint at = WarCellPoint(index);
    const u32 d0 = m_distances[static_cast<std::size_t>(index)];
    // Set when a neighbour on the field was not newly reached. The checks for adjacent targets run
    // only then, which spares cells whose neighbours were all free to enter.
    bool someNotNew = false;
    u8 direction = FirstDirection(at, start);
    for (int turn = 0; turn < 4; ++turn, direction = NextWarDirection(direction)) {
      CMapPoint n = at;
      if (!StepWarCell(n, direction)) continue;
      const std::size_t ni = static_cast<std::size_t>(WarCellIndex(n));
      CWarCell& cell = Cell(n);
      bool firstReach = false;
      // Runs once; a break rejects this direction and leaves firstReach false, so the code after
      // the block still runs.
      do {
        // No step costs less than nothing: a cell at d0 or nearer improves no more.
        if (m_distances[ni] <= d0) break;
        s8 k = rampage ? RampageStepCost(corps, at, direction) : MoveStepCost(corps, at, direction);
        // A rampaging corps stays on the side of the castle boundary where it started.
        if (rampage && cell.IsCastleInterior() != startCastle) k = 0;
        if (k == 0) break;
        u32 nd = 0;
        const bool ending = k < 0;
        if (k > 0) {
          nd = d0 + static_cast<u32>(k);
        } else {
          // A move-ending step needs a price below the movement left and at least 4 of the
          // allowance unspent, and then uses up the whole day. With allowance 20, left 30 and cost
          // -12, a cell at distance 16 allows it and the neighbour gets 20; a cell at 17 does not.
          if (!(static_cast<u32>(-k) < left && d0 + 4 <= allowance)) break;
          nd = allowance;
        }
        if (nd >= m_distances[ni]) break;
        // Written even when the cell proves too far. That does no harm to paths, since the cell's
        // distance stays unreached and BuildPath refuses such cells.
        cell.SetCameFrom(OppositeWarDirection(direction));
        if (nd > allowance) break;
        if (m_distances[ni] == kUnreached) {
          m_distances[ni] = static_cast<u16>(nd);
          firstReach = true;
          if (k != kBlockedByCorps) {
            // Only an empty cell, or one whose occupant is hidden from the mover, becomes a place
            // to stop. A cell with a friendly corps still gets a distance and is queued, so the
            // way can lead through it.
            const bool enters = cell.Occupant() == nullptr ||
                                (rampage ? IsHiddenObject(cell.Occupant()) : HoldsHiddenEnemy(cell, corps));
            if (!cell.HasSearch(CWarCell::kSearchInRange) && enters) {
              cell.SetSearch(CWarCell::kSearchInRange);
              m_rangeList.AddCopy(n);
            }
            cell.AssignSearch(CWarCell::kSearchMoveEnding, ending);
          }
          // A cell reached by the move's end is not queued, as nothing can be reached beyond it.
          if (!ending) QueuePlace(static_cast<int>(ni));
        } else {
          // A cheaper way by an ordinary step: the cell is no longer reached by the move's end.
          m_distances[ni] = static_cast<u16>(nd);
          // Only ordinary steps arrive here: a move-ending step gives the full allowance, and no
          // distance stored so far is larger.
          cell.ClearSearchFlags(CWarCell::kSearchMoveEnding);
          QueuePlace(static_cast<int>(ni));
        }
      } while (false);
      if (!firstReach) someNotNew = true;
    }

    CWarCell& here = Cell(at);
    // Attacks are considered only from cells where the corps can stop with its move unfinished.
    if (computer && here.HasSearch(CWarCell::kSearchInRange) && !here.HasSearch(CWarCell::kSearchMoveEnding)) {
      const u32 f = corps.AttacksLeft() > 0 ? corps.MissileRange(nullptr) : 0;
      for (CWarCorps* e : enemies) {
        const CMapPoint ep = e->Position();
        // Melee needs a passable edge to an adjacent enemy; the contact mark also needs the edge
        // open to contact and this cell threatened.
        if (someNotNew && here.HasSearch(CWarCell::kSearchBesideVisible) && WarCellDistance(at, ep) == 1) {
          const CWarEdge* edge = EdgeAt(at, WarDirectionTo(at, ep));
          if (IsEdgePassable(edge, true)) {
            e->SetMark(CWarFieldObject::kMarkMeleeTarget, true);
            if (edge->Has(CWarEdge::kOpenToContact) && here.HasSearch(CWarCell::kSearchThreatened))
              e->SetMark(CWarFieldObject::kMarkContactTarget, true);
          }
        }
        if (f > 0) CanShootAt(e, at, corps);
      }
      if (f > 0 && siegeAttacker) {
        if (palace != nullptr) CanShootPalace(*palace, at, corps);
        if (gate != nullptr) CanShootGate(*gate, at, corps);
      }
    }
    // A rampaging corps gets contact targets of either side, but only from cells where it can
    // stand and while it has attacks left. Hidden and burning corps are passed over.
    if (rampage && someNotNew && here.HasSearch(CWarCell::kSearchInRange) &&
        (here.Occupant() == nullptr || here.Occupant() == &corps || IsHiddenObject(here.Occupant())) &&
        corps.AttacksLeft() > 0 && here.HasSearch(CWarCell::kSearchBesideVisible) &&
        here.HasSearch(CWarCell::kSearchThreatened)) {
      if (const CWarCorpsList* list = BattleCorps()) {
        for (CWarCorps* e : *list) {
          if (e == nullptr || e == &corps || e->IsHidden() || e->IsBurning()) continue;
          const CMapPoint ep = e->Position();
          if (WarCellDistance(at, ep) != 1) continue;
          if (IsEdgePassable(EdgeAt(at, WarDirectionTo(at, ep)), false))
            e->SetMark(CWarFieldObject::kMarkContactTarget, true);
        }
      }
    }
  }
}

// Adds the cells directly behind walls round the start. The corps must not have spent any of the
// day's movement, be aboard or stand in contact with an enemy, so MarkThreats has to run first.
void CWarField::BreachWalls(const CWarCorps& corps) {
  const CMapPoint start = corps.Position();
  if (!g_World.Battle().IsSiege() || !corps.CanBreachWall() || !IsInsideWarField(start)) return;
  if (Cell(start).HasSearch(CWarCell::kSearchBesideContact) || corps.MovementLeft() != corps.DayMovement() ||
      corps.IsAboard())
    return;
  for (u8 d = 0; d < 4; ++d) {
    const CWarEdge* edge = EdgeAt(start, d);
    if (edge == nullptr || !edge->Has(CWarEdge::kWall)) continue;
    CMapPoint n = start;
    StepWarCell(n, d);
    CWarCell& cell = Cell(n);
    if (cell.HasSearch(CWarCell::kSearchInRange) || cell.IsWater() || cell.IsImpassable()) continue;
    if (cell.Occupant() != nullptr && !HoldsHiddenEnemy(cell, corps)) continue;
    // Breaching costs all the movement, so the cell counts as reached by the move's end, like a
    // move-ending step in RangeSearch.
    m_distances[static_cast<std::size_t>(WarCellIndex(n))] = corps.MovementLeft();
    cell.SetCameFrom(OppositeWarDirection(d));
    cell.SetSearch(CWarCell::kSearchInRange | CWarCell::kSearchMoveEnding);
    m_rangeList.AddCopy(n);
  }
}

// ---- distance maps ----

void CWarField::DistanceMap(const CWarCorps& corps, const CMapPoint& target) {
  // Fills in how far each cell is from the target, measured in the direction of travel toward it.
  // Flags, came-from directions and range list stay as they were. A target off the field leaves
  // all cells unreached.
  m_distances.fill(kUnreached);
  m_queueHead = m_queueTail = 0;
  m_queued.fill(false);
  if (!IsInsideWarField(target)) return;
  m_distances[static_cast<std::size_t>(WarCellIndex(target))] = 0;
  QueueStart(target);
  ReverseSearch(corps, false);
}

void CWarField::DistanceMapTo(const CWarCorps& corps, const CWarInstallation& installation) {
  // Like DistanceMap, but ReverseSearch also gives numbers to cells whose step toward the
  // installation is impossible or too dear.
  m_distances.fill(kUnreached);
  m_queueHead = m_queueTail = 0;
  m_queued.fill(false);
  const CMapPoint at = installation.Position();
  if (!IsInsideWarField(at)) return;
  m_distances[static_cast<std::size_t>(WarCellIndex(at))] = 0;
  if (installation.IsPalace()) {
    // The palace's cell is never entered: the search starts from the cells round it.
    for (u8 d = 0; d < 4; ++d) {
      CMapPoint n = at;
      if (!StepWarCell(n, d) || Cell(n).IsImpassable()) continue;
      // The palace itself holds 0 and its open neighbours 127. As 0 cannot be improved, the search
      // does not come back to the palace.
      m_distances[static_cast<std::size_t>(WarCellIndex(n))] = kPalaceNeighbourStart;
      QueuePlace(WarCellIndex(n));
    }
  } else {
    QueueStart(at);
  }
  ReverseSearch(corps, true);
}

// Searches backwards from the cells queued by the caller, so the price is asked for the step from
// the neighbour to the current cell, which may differ from the reverse.
void CWarField::ReverseSearch(const CWarCorps& corps, bool toInstallation) {
  const CMapPoint own = corps.Position();
  const u32 allowance = corps.DayMovement();
  const u32 left = corps.MovementLeft();
  while (!QueueEmpty()) {
    const int index = QueuePop();
    const CMapPoint at = WarCellPoint(index);
    const u32 d0 = m_distances[static_cast<std::size_t>(index)];
    u8 direction = FirstDirection(at, own);
    for (int turn = 0; turn < 4; ++turn, direction = NextWarDirection(direction)) {
      CMapPoint n = at;
      if (!StepWarCell(n, direction) || Cell(n).IsImpassable()) continue;
      const std::size_t ni = static_cast<std::size_t>(WarCellIndex(n));
      // No step costs less than nothing: a cell at d0 or nearer improves no more (but for
      // the impassable steps' mark).
      if (m_distances[ni] <= d0 && m_distances[ni] <= kImpassableStep) continue;
      // The cost of moving from the neighbour toward the target.
      const s8 k = MoveStepCost(corps, n, OppositeWarDirection(direction));
      u16 nd = 0;
      bool queued = true;
      if (k > 0) {
        nd = AddDistance(d0, static_cast<u32>(k));
      } else if (k == 0) {
        if (!toInstallation) continue;
        // The neighbour gets a large placeholder that a real way can still undercut. It is not
        // queued, so no distances are built on it.
        nd = kImpassableStep;
        queued = false;
      } else if (static_cast<u32>(-k) < left) {
        // Near the target a move-ending step fills the day; farther off it adds all the movement
        // left. With allowance 20 and left 30, d0 = 10 gives 20 and d0 = 50 gives 80.
        nd = d0 + 4 <= allowance ? static_cast<u16>(allowance) : AddDistance(d0, left);
      } else if (toInstallation) {
        nd = AddDistance(d0, kTooLongStep);
        queued = false;
      } else {
        nd = AddDistance(d0, left);
      }
      if (nd >= m_distances[ni]) continue;
      m_distances[ni] = nd;
      // A cell already queued moves forward to its new place; it is never queued twice.
      if (queued) QueuePlace(static_cast<int>(ni));
    }
  }
}

// Searches forward from the corps without the allowance as a limit, so it covers ways longer than
// one day, and leaves came-from directions for BuildPath. With raw set, the adjustments for other
// corps are skipped.
void CWarField::DistanceMapFrom(const CWarCorps& corps, bool raw) {
  m_distances.fill(kUnreached);
  m_queueHead = m_queueTail = 0;
  m_queued.fill(false);
  const CMapPoint start = corps.Position();
  if (!IsInsideWarField(start)) return;
  const u32 allowance = corps.DayMovement();
  const u32 left = corps.MovementLeft();
  m_distances[static_cast<std::size_t>(WarCellIndex(start))] = 0;
  QueueStart(start);
  while (!QueueEmpty()) {
    const int index = QueuePop();
    const CMapPoint at = WarCellPoint(index);
    const u32 d0 = m_distances[static_cast<std::size_t>(index)];
    u8 direction = FirstDirection(start, at);
    for (int turn = 0; turn < 4; ++turn, direction = NextWarDirection(direction)) {
      CMapPoint n = at;
      if (!StepWarCell(n, direction)) continue;
      const std::size_t ni = static_cast<std::size_t>(WarCellIndex(n));
      if (m_distances[ni] <= d0) continue;  // no step costs less than nothing
      const s8 k = MoveStepCost(corps, at, direction);
      if (k == 0) continue;
      u16 nd = 0;
      // Unlike in RangeSearch, a move-ending step is queued afterwards, and one that does not fit
      // the day adds the movement left instead of being refused.
      if (k > 0) nd = AddDistance(d0, static_cast<u32>(k));
      else if (static_cast<u32>(-k) < left && d0 + 4 <= allowance) nd = static_cast<u16>(allowance);
      else nd = AddDistance(d0, left);
      if (nd >= m_distances[ni]) continue;
      Cell(n).SetCameFrom(OppositeWarDirection(direction));
      m_distances[ni] = nd;
      QueuePlace(static_cast<int>(ni));
    }
  }
  if (raw) return;
  std::vector<CMapPoint> enemies;
  if (const CWarCorpsList* list = BattleCorps()) {
    for (const CWarCorps* e : *list) {
      if (e == nullptr || e == &corps || !IsInsideWarField(e->Position())) continue;
      u16& d = m_distances[static_cast<std::size_t>(WarCellIndex(e->Position()))];
      if (e->IsSameSide(&corps)) {
        // The extra makes cells held by the corps' own side less attractive without closing them.
        if (d <= kFriendlyCellMost) d = static_cast<u16>(d + kFriendlyCellExtra);
      } else if (!e->IsHidden()) {
        enemies.push_back(e->Position());
      }
    }
  }
  // Relaxed after the whole list was walked, because RelaxCell reads the neighbours' distances and
  // these must already hold the friendly extra.
  for (const CMapPoint& p : enemies) RelaxCell(p);
}

void CWarField::RelaxCell(const CMapPoint& p) {
  // Gives an enemy's cell the smallest distance among its neighbours over passable edges, which
  // removes the 127 for entering it. It starts from the came-from neighbour, so ties keep that
  // direction: came-from at 12 and another at 10 gives 10 and turns the direction there.
  if (!IsInsideWarField(p)) return;
  CWarCell& cell = Cell(p);
  u8 best = cell.CameFrom();
  CMapPoint n = p;
  if (!StepWarCell(n, best)) return;
  u16 bestDistance = Distance(n);
  for (u8 d = 0; d < 4; ++d) {
    if (!IsEdgePassable(EdgeAt(p, d), false)) continue;
    CMapPoint q = p;
    StepWarCell(q, d);
    if (Distance(q) < bestDistance) {
      best = d;
      bestDistance = Distance(q);
    }
  }
  m_distances[static_cast<std::size_t>(WarCellIndex(p))] = bestDistance;
  cell.SetCameFrom(best);
}

// ---- paths ----

int CWarField::BuildPath(const CWarCorps& corps, const CMapPoint& target) {
  // Follows the came-from directions from the target back to the corps, then writes the cells in
  // walking order. It needs a search from the corps' present position and replaces the range list.
  m_rangeList.RemoveAll();
  const CMapPoint start = corps.Position();
  if (!IsInsideWarField(target) || !IsInsideWarField(start)) return 0;
  std::vector<CMapPoint> back{target};
  CMapPoint at = target;
  int steps = 0;
  while (!(at == start)) {
    // An unreached cell or a walk longer than the field has no path.
    if (Distance(at) == kUnreached || steps >= kMaxPathSteps) return 0;
    if (!StepWarCell(at, Cell(at).CameFrom())) return 0;
    ++steps;
    back.push_back(at);
  }
  // The start is left out: back = T, B, A, S yields A, B, T and 3 steps. If the target is the
  // start, the list is empty and the result 0, the same as for no path.
  for (std::size_t i = back.size() - 1; i-- > 0;) m_rangeList.AddCopy(back[i]);
  return steps;
}

// ---- contact ----

void CWarField::MarkAdjacentTargets(const CMapPoint& p, const CWarCorps& corps) {
  // Marks what the corps can attack by contact from p. Marks are only added, so old ones must be
  // reset before.
  const bool siegeAttacker = g_World.Battle().IsSiege() && corps.IsAttackerSide();
  for (u8 d = 0; d < 4; ++d) {
    const CWarEdge* edge = EdgeAt(p, d);
    if (edge == nullptr) continue;
    if (siegeAttacker) {
      if (edge->Has(CWarEdge::kGateEdge)) {
        if (m_gate != nullptr && m_gate->IsAdjacentTo(corps.Position()) && m_gate->Defence() > 0)
          m_gate->SetMark(CWarFieldObject::kMarkContactTarget, true);
      } else if (m_palace != nullptr && WarCellDistance(m_palace->Position(), corps.Position()) == 1) {
        m_palace->SetMark(CWarFieldObject::kMarkContactTarget, true);
      }
    }
    // Tested after palace and gate, because their marks do not depend on the edge being open to
    // contact.
    if (!edge->Has(CWarEdge::kOpenToContact)) continue;
    CMapPoint n = p;
    StepWarCell(n, d);
    if (CWarCorps* o = CorpsOn(Cell(n)); o != nullptr && o->IsVisibleEnemy(&corps))
      o->SetMark(CWarFieldObject::kMarkContactTarget, true);
  }
}

bool CWarField::IsOpenCell(const CMapPoint& p) const {
  // Relies on the flags of MarkThreats, so the answer is only as fresh as the last threat marking.
  if (!IsInsideWarField(p)) return false;
  const CWarCell& cell = Cell(p);
  return !cell.IsWater() && !cell.HasSearch(CWarCell::kSearchBesideVisible) && !cell.IsCastleInterior();
}

bool CWarField::IsClearOfEnemies(const CWarCorps& corps, const CMapPoint& p) const {
  // Reads the occupants directly, not the search flags, and so counts hidden enemies as well as
  // visible ones.
  if (!IsInsideWarField(p) || corps.IsAboard() || Cell(p).IsCastleInterior()) return false;
  for (u8 d = 0; d < 4; ++d) {
    if (!IsEdgePassable(EdgeAt(p, d), true)) continue;
    CMapPoint n = p;
    StepWarCell(n, d);
    if (const CWarCorps* o = CorpsOn(Cell(n)); o != nullptr && !o->IsSameSide(&corps)) return false;
  }
  return true;
}
