// The tactician's evaluation of cells, paths and targets. Every routine reads the danger map
// and what the last field search left in the field (search flags, distances, came-from
// directions, the range list, object marks).
#include <vector>

#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "world/World.h"

namespace {

CWarField& Field() { return WarFieldOfBattle(); }

CWarCorps* CorpsOn(const CWarCell& cell) {
  CWarFieldObject* o = cell.Occupant();
  return o != nullptr && o->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(o) : nullptr;
}

// May be null, so each user here tests it before walking the list.
const CWarCorpsList* DayList() { return g_World.Battle().CorpsField(); }

// Works on a copy, so the caller's point stays put. The step's result is dropped because callers
// have already found an edge in that direction, which means there is a neighbour.
CMapPoint Stepped(CMapPoint p, u32 d) {
  StepWarCell(p, d);
  return p;
}

// The cells from the start back along the came-from directions to the corps' cell, both
// included; false when the walk passes the bound first.
bool WalkBack(const CMapPoint& start, const CWarCorps& k, std::vector<CMapPoint>& walked) {
  walked.clear();
  const CWarField& field = Field();
  CMapPoint at = start;
  // The bound ends the walk if the came-from directions form a loop or never reach the corps. The
  // cells passed so far stay in the list even when the result is false.
  for (int i = 0; i < CWarAIState::kMaxWalk; ++i) {
    walked.push_back(at);
    if (at == k.Position()) return true;
    // The field test must come first, since Cell is only asked about a point known to lie on the
    // field.
    if (!IsInsideWarField(at) || !StepWarCell(at, field.Cell(at).CameFrom())) return false;
  }
  return false;
}

// Of the walked cells, the firing position nearest to the aim from which the test passes.
template <class CanShoot>
bool NearestFiringCell(const std::vector<CMapPoint>& walked, const CMapPoint& aim, CanShoot canShoot, CMapPoint& out) {
  bool found = false;
  int best = 0;
  for (const CMapPoint& p : walked) {
    if (!Field().Cell(p).HasSearch(CWarCell::kSearchFiringPosition) || !canShoot(p)) continue;
    const int d = WarCellDistance(p, aim);
    // The strict comparison keeps the earlier cell on a tie. With distances 5, 3, 3 along the walk
    // the second cell wins, the one closer to the walk's start. With no match, out is left
    // untouched.
    if (!found || d < best) {
      found = true;
      best = d;
      out = p;
    }
  }
  return found;
}

int CountAllOutBeside(const CWarCorps* x, const CWarCorps* excluded) {
  const CWarCorpsList* day = DayList();
  if (day == nullptr) return 0;
  CWarCorpsList adjacent;
  int n = day->CollectAdjacent(adjacent, x, true);
  // The excluded corps is taken off only if it was really collected; subtracting it blindly would
  // give a count one too low.
  if (excluded != nullptr && adjacent.Find(excluded) >= 0) --n;
  return n;
}

}  // namespace

// The lower value wins and overwrites best, so a caller that only wants to test a key must pass a
// copy. Equal keys are settled by a coin toss: of three equal candidates in a row, the last is
// kept half the time and the first only a quarter.
bool KeepBetterKey(CPriorityKey& best, const CPriorityKey& candidate) {
  if (candidate.Value() < best.Value()) {
    best = candidate;
    return true;
  }
  if (candidate.Value() == best.Value() && Random(2) == 0) {
    best = candidate;
    return true;
  }
  return false;
}

bool NumberFlag(const CWarCorps* corps) { return corps != nullptr && !corps->IsCommander(); }

bool CWarAIState::IsEdgeOpenToContact(const CWarEdge* edge) {
  return edge != nullptr && edge->Has(CWarEdge::kOpenToContact);
}

// Fills out with the usable neighbours of p, best first, so callers take GetAt(0) as the choice.
// It reads the flags and distances of the last search and must run before another search replaces
// them.
int CWarAIState::FreeNeighbourCells(CWarPointList& out, const CMapPoint& p, const CWarCorps*, bool ignoreContact) {
  out.RemoveAll();
  const CWarField& field = Field();
  // Runs parallel to out: entry i is the key of point i, so both get their insertions at the same
  // index.
  std::vector<CPriorityKey> keys;
  for (u8 d = 0; d < 4; ++d) {
    const CWarEdge* edge = field.EdgeAt(p, d);
    if (edge == nullptr) continue;
    const CMapPoint n = Stepped(p, d);
    const CWarCell& cell = field.Cell(n);
    if (!cell.HasSearch(CWarCell::kSearchInRange) || cell.HasSearch(CWarCell::kSearchMoveEnding)) continue;
    if (!IsEdgePassable(edge, ignoreContact)) continue;
    const CPriorityKey key(!IsEdgeOpenToContact(edge), Danger(n), field.Distance(n), false);
    // The default is the end of the list, used when the new key beats none of those already there.
    std::size_t at = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // KeepBetterKey overwrites its first argument when the candidate wins. The copy keeps the
      // stored key intact, as only the position is wanted here.
      CPriorityKey entry = keys[i];
      if (KeepBetterKey(entry, key)) {
        at = i;
        break;
      }
    }
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    std::vector<CMapPoint> points(out.begin(), out.end());
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), n);
    out.RemoveAll();
    for (const CMapPoint& q : points) out.AddTailCopy(q);
  }
  return out.GetCount();
}

// Builds the path into the field's range list, then cuts cells off its far end until the corps can
// stop on the last one. The list then holds the path and no longer the range, so anything needed
// from the range must be read beforehand. A path of 5 whose last two cells are out of range
// returns 3.
int CWarAIState::TrimPathEnd(const CWarCorps& k, const CMapPoint& target) {
  CWarField& field = Field();
  const int length = field.BuildPath(k, target);
  std::vector<CMapPoint> path(field.RangeList().begin(), field.RangeList().end());
  int removed = 0;
  for (int i = 0; i < length && !path.empty(); ++i) {
    const CWarCell& cell = field.Cell(path.back());
    const CWarCorps* o = CorpsOn(cell);
    // A stopping cell must be both in range and empty, or held by the corps itself. Other cells
    // are dropped, apart from the case below.
    if (cell.HasSearch(CWarCell::kSearchInRange) && (cell.Occupant() == nullptr || o == &k)) break;
    if (o != nullptr && o->IsHidden() && !o->IsSameSide(&k)) break;  // a hidden enemy may be walked into
    path.pop_back();
    ++removed;
  }
  // The range list is rewritten only when something was cut; otherwise it already holds the right
  // path.
  if (removed > 0) {
    field.RangeList().RemoveAll();
    for (const CMapPoint& q : path) field.RangeList().AddCopy(q);
  }
  return length - removed;
}

// Returns the neighbour of p to look at, not a direction. A marked enemy beside p decides alone;
// otherwise the four sides are weighed by their edges and by where the greatest danger lies.
CMapPoint CWarAIState::FacingCell(const CWarCorps& k, const CMapPoint& p) {
  const CWarField& field = Field();
  // The most dangerous other cell gives the default facing.
  u8 facing = k.Facing();
  u16 highest = 0;
  bool any = false;
  for (int i = 0; i < kWarCellCount; ++i) {
    const CMapPoint q = WarCellPoint(i);
    // Starting from 0 with a strict test, a map without danger leaves the flag unset, and then the
    // edges alone decide. Among equally dangerous cells the lowest index wins.
    if (q == p || m_danger[static_cast<std::size_t>(i)] <= highest) continue;
    highest = m_danger[static_cast<std::size_t>(i)];
    facing = WarDirectionTo(p, q);
    any = true;
  }
  int weight[4] = {0, 0, 0, 0};
  bool enemy = false;
  u8 enemyDirection = 0;
  CPriorityKey best;
  for (u8 d = 0; d < 4; ++d) {
    const CWarEdge* edge = field.EdgeAt(p, d);
    if (edge == nullptr) continue;
    const CMapPoint n = Stepped(p, d);
    const CWarCorps* e = CorpsOn(field.Cell(n));
    if (e != nullptr && e->IsVisibleEnemy(&k) && e->HasMark(CWarFieldObject::kMarkMeleeTarget) &&
        IsEdgePassable(edge, true)) {
      // The done state takes the slot that other keys use for distance, since these enemies are
      // all one step away.
      if (KeepBetterKey(best, CPriorityKey(false, Danger(n), e->IsDone(), NumberFlag(e)))) enemyDirection = d;
      enemy = true;
    }
    // Once one enemy is found the weights are no longer read, so the remaining sides are checked
    // for enemies only.
    if (enemy) continue;
    // A side with open sight gets 10, a wall or gate 6, any other edge -10. A side without an edge
    // keeps 0.
    if (edge->Has(CWarEdge::kOpenToSight))
      weight[d] += 10;
    else if (edge->Has(CWarEdge::kWall) || edge->Has(CWarEdge::kGateEdge))
      weight[d] += 6;
    else
      weight[d] -= 10;
  }
  if (enemy) {
    facing = enemyDirection;
  } else {
    // The side toward the danger gains 15 and its two neighbours 10 each. If that side is closed
    // it ends at -10 + 15 = 5, while an open neighbour reaches 10 + 10 = 20 and is faced instead.
    if (any && facing < 4) {
      weight[facing] += 15;
      weight[NextWarDirection(facing)] += 10;
      weight[(facing + 3) & 3u] += 10;
    }
    u8 chosen = 0;
    // Equal weights go to the lower direction number, as only a strictly greater weight replaces
    // the choice.
    for (u8 d = 1; d < 4; ++d)
      if (weight[d] > weight[chosen]) chosen = d;
    facing = chosen;
  }
  // The point may lie off the field when p is on the border. It serves to give a direction and
  // must not be used to look up a cell without a test.
  CMapPoint out = p;
  switch (facing) {
    case kWarNorth: --out.y; break;
    case kWarEast: ++out.x; break;
    case kWarSouth: ++out.y; break;
    default: --out.x; break;
  }
  return out;
}

// Looks from each visible enemy outward for a cell to attack it from, ranking by angle of approach
// before distance. The distances must come from a search made for k just before.
CWarCorps* CWarAIState::BestCellBesideEnemy(const CWarCorpsList& list, const CWarCorps& k, CMapPoint& out) {
  const CWarField& field = Field();
  CWarCorps* chosen = nullptr;
  CPriorityKey best;
  for (CWarCorps* e : list) {
    if (!e->IsVisibleEnemy(&k)) continue;
    for (u8 d = 0; d < 4; ++d) {
      const CWarEdge* edge = field.EdgeAt(e->Position(), d);
      if (edge == nullptr || !IsEdgePassable(edge, false)) continue;
      const CMapPoint n = Stepped(e->Position(), d);
      const CWarCell& cell = field.Cell(n);
      if (cell.BaseCost() >= CWarCell::kBlockedCost || !cell.HasSearch(CWarCell::kSearchBesideVisible)) continue;
      // Compares the direction of approach with the enemy's facing: 0 is from behind, 1 from the
      // side, 2 head-on. Directions run in a circle, so 3 against 0 gives a difference of 3, which
      // is really one quarter turn.
      int a = static_cast<int>(WarDirectionTo(n, e->Position())) - static_cast<int>(e->Facing());
      if (a < 0) a = -a;
      if (a == 3) a = 1;
      if (KeepBetterKey(best, CPriorityKey(false, static_cast<u32>(a), field.Distance(n), NumberFlag(e)))) {
        chosen = e;
        out = n;
      }
    }
  }
  return chosen;
}

CWarCorps* CWarAIState::SafestCorpsWithRoom(const CWarCorpsList& list, const CWarCorps* ignored, bool ignoreContact) {
  CWarCorps* chosen = nullptr;
  u32 best = 65535;
  CWarPointList cells;
  for (CWarCorps* c : list) {
    const u16 danger = Danger(c->Position());
    // Equal danger passes, so among equals the later corps in the list wins. The limit is lowered
    // only after the room test, so a corps without a free neighbour cannot shut out the others.
    if (danger > best) continue;
    if (FreeNeighbourCells(cells, c->Position(), ignored, ignoreContact) == 0) continue;
    chosen = c;
    best = danger;
  }
  return chosen;
}

CWarCorps* CWarAIState::CellBesideCorps(const CWarCorpsList& list, const CWarCorps* ignored, CMapPoint& out,
                                         bool ignoreContact) {
  CWarCorps* s = SafestCorpsWithRoom(list, ignored, ignoreContact);
  if (s == nullptr) return nullptr;
  CWarPointList cells;
  // The cells are collected again because the search for the corps returns only the corps. Ties
  // are tossed anew, so the first cell need not be the one seen during that search.
  if (FreeNeighbourCells(cells, s->Position(), ignored, ignoreContact) == 0) return nullptr;
  out = cells.GetAt(0);
  return s;
}

CWarCorps* CWarAIState::TargetAtHighestDanger(const CWarCorpsList& list) {
  const CWarField& field = Field();
  CWarCorps* chosen = nullptr;
  CPriorityKey chosenKey;
  for (CWarCorps* c : list) {
    // Danger is left at 0 in the key because it is compared separately below: here the highest
    // danger wins, while a key prefers low values. The key only separates corps at equal danger.
    const CPriorityKey key(true, 0, field.Distance(c->Position()), NumberFlag(c));
    if (chosen == nullptr || Danger(c->Position()) > Danger(chosen->Position())) {
      chosen = c;
      chosenKey = key;
    } else if (Danger(c->Position()) == Danger(chosen->Position()) && KeepBetterKey(chosenKey, key)) {
      chosen = c;
    }
  }
  return chosen;
}

bool CWarAIState::SafestFreeCell(const CWarPointList& points, CMapPoint& out) const {
  bool found = false;
  u16 best = 0;
  for (const CMapPoint& p : points) {
    // Cells beside a visible enemy are skipped however low their danger, so the result can be
    // false for a list that is not empty.
    if (Field().Cell(p).HasSearch(CWarCell::kSearchBesideVisible)) continue;
    if (!found || Danger(p) < best) {
      found = true;
      best = Danger(p);
      out = p;
    }
  }
  return found;
}

// The result tells whether a firing cell away from visible enemies was found. On false, out may
// still hold a firing cell beside an enemy, or lie off the field when there was none at all.
bool CWarAIState::ShootingPosition(const CWarPointList& points, const CWarCorps& k, CWarFieldObject* target,
                                   CMapPoint& out) {
  CWarField& field = Field();
  bool anyCell = false;
  bool anyAway = false;
  CMapPoint first = kOffField;
  CMapPoint away = kOffField;
  u16 firstDanger = 0;
  u16 awayDanger = 0;
  for (const CMapPoint& q : points) {
    const CWarCell& cell = field.Cell(q);
    // A corps aboard may only fire from water, and one on land only from land.
    if (cell.IsWater() != k.IsAboard() || !cell.HasSearch(CWarCell::kSearchFiringPosition)) continue;
    if (target == nullptr || !field.CanShootAt(target, q, k)) continue;
    const u16 danger = Danger(q);
    // Equal danger replaces the choice, so the last of several equal points is kept.
    if (!anyCell || danger <= firstDanger) {
      anyCell = true;
      firstDanger = danger;
      first = q;
    }
    if (!field.Cell(q).HasSearch(CWarCell::kSearchBesideVisible) && (!anyAway || danger <= awayDanger)) {
      anyAway = true;
      awayDanger = danger;
      away = q;
    }
  }
  out = anyAway ? away : first;
  if (!IsInsideWarField(out)) return false;
  std::vector<CMapPoint> walked;
  // The route back to the corps may cross a firing cell closer to the target, which then replaces
  // the choice. The chosen cell is itself first on the walk, so there is always something to
  // compare with.
  WalkBack(out, k, walked);
  CMapPoint nearer;
  if (NearestFiringCell(walked, target->Position(), [&](const CMapPoint& p) { return field.CanShootAt(target, p, k); },
                        nearer))
    out = nearer;
  return anyAway;
}

void CWarAIState::CellTowardEnemy(const CWarCorpsList& list, const CWarCorps& k, CMapPoint& out) {
  CWarField& field = Field();
  // BestCellBesideEnemy ranks by distance, so this search must come before it.
  field.DistanceMapFrom(k, false);
  CMapPoint cell;
  if (BestCellBesideEnemy(list, k, cell) == nullptr) {
    out = k.Position();
    return;
  }
  // This search replaces the distances of the first one. The range list cell with the lowest new
  // distance is taken, and the corps' own cell stands if the list is empty.
  field.DistanceMap(k, cell);
  out = k.Position();
  bool found = false;
  u16 best = 0;
  for (const CMapPoint& p : field.RangeList()) {
    if (!found || field.Distance(p) < best) {
      found = true;
      best = field.Distance(p);
      out = p;
    }
  }
}

CWarCorps* CWarAIState::ChooseMeleeTarget(CWarCorpsList& list, const CWarCorps& k, CMapPoint& out, bool& engaged) {
  engaged = false;
  const CWarField& field = Field();
  CWarCorps* chosen = nullptr;
  CMapPoint chosenCell;
  CPriorityKey best;
  CWarPointList cells;
  for (CWarCorps* x : list) {
    bool penalty = true;
    if (k.BranchKind() == 0) {
      // The corps itself is left out of the count. One to three others beside the target lift the
      // penalty; 0 or 4 keep it.
      const int n = CountAllOutBeside(x, &k);
      if (n > 0 && n < 4) penalty = false;
    }
    if (FreeNeighbourCells(cells, x->Position(), &k, false) == 0) continue;
    const CMapPoint h = cells.GetAt(0);
    if (KeepBetterKey(best, CPriorityKey(penalty, Danger(x->Position()), field.Distance(h), NumberFlag(x)))) {
      chosen = x;
      chosenCell = h;
    }
  }
  if (chosen == nullptr) return nullptr;
  // Reorders the caller's list, so it waits until the loop over that list has ended.
  list.MoveToHead(chosen);
  out = chosenCell;
  // Read from the winning key: true only when the chosen target had its penalty lifted.
  engaged = !best.Penalty();
  return chosen;
}

// Returns the first wall direction that qualifies, in direction order and not by merit, or 4 for
// none. The corps must still have its whole day's movement.
u8 CWarAIState::WallBreachDirection(const CWarCorps& k, const CMapPoint& p) const {
  if (!k.CanBreachWall() || k.Aptitude(0) < 3 || k.MovementLeft() != k.DayMovement()) return 4;
  const CWarField& field = Field();
  for (u8 d = 0; d < 4; ++d) {
    const CWarEdge* edge = field.EdgeAt(p, d);
    if (edge == nullptr || !edge->Has(CWarEdge::kWall)) continue;
    const CMapPoint n = Stepped(p, d);
    if (field.Cell(n).Occupant() != nullptr) continue;
    // Branch kind 0 goes ahead whatever the danger beyond the wall; the others refuse a cell above
    // 2050.
    if (k.BranchKind() != 0 && Danger(n) > 2050) continue;
    return d;
  }
  return 4;
}

// Picks the point from which to approach a gate or palace. True means the chosen cell is adjacent
// to it; on false, out can still be a useful step on the way, or the corps' own cell when nothing
// was found.
bool CWarAIState::GateApproachCell(const CWarInstallation& installation, const CWarPointList& points,
                                   const CWarCorps& k, CMapPoint& out, bool strict) {
  CWarField& field = Field();
  out = k.Position();
  CMapPoint aim = installation.Position();
  const bool gate = installation.IsGate();
  if (!gate && !installation.IsPalace()) return false;
  // Must run before the loop and before the range test below, which read the distances and flags
  // it leaves.
  field.DistanceMapTo(k, installation);
  if (gate) ++aim.y;
  // An attacker who cannot reach the cell in front of the gate falls back to the looser rule.
  if (gate && strict && k.IsAttackerSide() && !field.Cell(aim).HasSearch(CWarCell::kSearchInRange)) strict = false;
  bool chosen = false;
  bool haveNear = false;
  CMapPoint choice;
  CMapPoint near;
  u32 choiceW = 1;
  u32 choiceDistance = 0xFFFF;
  int choiceReach = 1 << 20;
  u16 choiceDanger = 0;
  bool choiceInside = false;
  for (const CMapPoint& p : points) {
    // 1 when the field reports a wall direction for the point, 0 otherwise. It starts at 1 in the
    // choice so that the first point of either kind can pass.
    const u32 w = field.WallDirectionOf(p, 5) < 4 ? 1u : 0u;
    const u32 distance = field.Distance(p);
    const int reach = WarCellDistance(p, aim);
    bool replace = false;
    if (gate && !strict) {
      // Cells on or next to the aim are held in reserve and used only if no other point is chosen.
      // One beside the aim is preferred to the aim itself.
      if (reach <= 1) {
        if (reach == 1 || !haveNear) near = p;
        haveNear = true;
        continue;
      }
      // After a point with w 0 is chosen, points with w 1 are refused even if closer. The reverse
      // does not hold: a w 0 point at distance 4 does not displace a w 1 point at distance 3.
      replace = w <= choiceW && (distance < choiceDistance || (distance == choiceDistance && reach < choiceReach));
    } else if (gate) {
      const bool inside = field.Cell(p).IsCastleInterior();
      // A castle cell, once chosen, can only be replaced by another castle cell.
      if (chosen && choiceInside && !inside) continue;
      replace = !chosen || distance < choiceDistance || (distance == choiceDistance && reach < choiceReach) ||
                (distance == choiceDistance && reach == choiceReach && w <= choiceW);
    } else if (!strict) {
      // On a full tie of distance and reach this branch favours a point with a wall direction,
      // while the strict gate branch above favours one without.
      replace = !chosen || distance < choiceDistance || (distance == choiceDistance && reach < choiceReach) ||
                (distance == choiceDistance && reach == choiceReach && w >= choiceW);
    } else {
      replace = !chosen || distance < choiceDistance || (distance == choiceDistance && reach < choiceReach) ||
                (distance == choiceDistance && reach == choiceReach && Danger(p) >= choiceDanger);
    }
    if (!replace) continue;
    chosen = true;
    choice = p;
    choiceW = w;
    choiceDistance = distance;
    choiceReach = reach;
    choiceDanger = Danger(p);
    choiceInside = field.Cell(p).IsCastleInterior();
  }
  if (chosen)
    out = choice;
  else if (haveNear)
    out = near;
  else
    return false;
  return installation.IsAdjacentTo(out);
}

bool CWarAIState::CellsAwayFromEnemyOf(const CWarPointList& points, CWarPointList& out) {
  // Clearing comes before reading, so out must not be the same list as points. The three filters
  // below share this rule.
  out.RemoveAll();
  for (const CMapPoint& p : points)
    if (!Field().Cell(p).HasSearch(CWarCell::kSearchBesideVisible)) out.AddTailCopy(p);
  return !out.IsEmpty();
}

bool CWarAIState::CastleCellsOf(const CWarPointList& points, CWarPointList& out) {
  out.RemoveAll();
  for (const CMapPoint& p : points)
    if (Field().Cell(p).IsCastleInterior()) out.AddTailCopy(p);
  return !out.IsEmpty();
}

bool CWarAIState::OutsideCellsOf(const CWarPointList& points, CWarPointList& out) {
  out.RemoveAll();
  for (const CMapPoint& p : points)
    if (!Field().Cell(p).IsCastleInterior()) out.AddTailCopy(p);
  return !out.IsEmpty();
}

bool CWarAIState::OpenCellsOf(const CWarPointList& points, CWarPointList& out) {
  out.RemoveAll();
  const CWarField& field = Field();
  for (const CMapPoint& p : points) {
    if (!field.IsOpenCell(p)) continue;
    // The search start has distance 0 and was entered from nowhere, so it has no edge to test. Any
    // other cell is dropped if the search entered it across a wall.
    if (field.Distance(p) != 0) {
      const CWarEdge* edge = field.EdgeAt(p, field.Cell(p).CameFrom());
      if (edge == nullptr || edge->Has(CWarEdge::kWall)) continue;
    }
    out.AddTailCopy(p);
  }
  return !out.IsEmpty();
}

namespace {

int CollectEnemiesBy(const CWarCorps& k, const CWarCorpsList* list, CWarCorpsList& out, bool inside) {
  out.RemoveAll();
  // A null list means all corps of the day. Passing the same list as source and out would empty it
  // before it is read.
  if (list == nullptr) list = DayList();
  if (list == nullptr) return 0;
  for (CWarCorps* c : *list)
    if (c->IsOnField() && c->IsVisibleEnemy(&k) && c->Cell().IsCastleInterior() == inside) out.AddTail(c);
  return out.GetCount();
}

}  // namespace

int CWarAIState::CollectEnemiesOutside(const CWarCorps& k, const CWarCorpsList* list, CWarCorpsList& out) {
  return CollectEnemiesBy(k, list, out, false);
}

int CWarAIState::CollectEnemiesInside(const CWarCorps& k, const CWarCorpsList* list, CWarCorpsList& out) {
  return CollectEnemiesBy(k, list, out, true);
}

// On entry start is the cell to walk back from; on success it becomes the firing cell. It is
// unchanged when null is returned.
CWarCorps* CWarAIState::ReachableMarkedTarget(const CWarCorps& k, const CWarCorpsList& list, CMapPoint& start) {
  CWarField& field = Field();
  std::vector<CWarCorps*> order;
  std::vector<CPriorityKey> keys;
  for (CWarCorps* c : list) {
    if (!c->HasMark(CWarFieldObject::kMarkRangedTarget)) continue;
    const CPriorityKey key(false, Danger(c->Position()), field.Distance(c->Position()), NumberFlag(c));
    std::size_t at = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      CPriorityKey entry = keys[i];
      if (KeepBetterKey(entry, key)) {
        at = i;
        break;
      }
    }
    // Keys and corps are inserted at the same index, so the targets are tried in key order, best
    // first.
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), c);
  }
  std::vector<CMapPoint> walked;
  for (CWarCorps* target : order) {
    // The walk does not depend on the target, so if it fails for one it fails for all and the
    // result is null.
    if (!WalkBack(start, k, walked)) continue;
    CMapPoint cell;
    if (NearestFiringCell(walked, target->Position(),
                          [&](const CMapPoint& p) { return field.CanShootAt(target, p, k); }, cell)) {
      start = cell;
      return target;
    }
  }
  return nullptr;
}

bool CWarAIState::IsObjectMarked(const CWarFieldObject* object) {
  return object != nullptr && object->HasMark(CWarFieldObject::kMarkRangedTarget);
}

CMapPoint CWarAIState::SafestCellInRange(const CWarPointList& points, const CWarCorps& k) {
  // Changes the danger map, so it must precede the first reading of danger. The corps moves only
  // for strictly lower danger.
  MarkFriendlyRelief(k);
  CMapPoint choice = k.Position();
  u16 best = Danger(choice);
  for (const CMapPoint& p : points)
    if (Danger(p) < best) {
      best = Danger(p);
      choice = p;
    }
  return choice;
}

CWarCorps* CWarAIState::EnemyCommanderCorps(u32 side, const CWarCorps* corps) {
  if (corps != nullptr) return corps->Army() ? corps->Army()->Corps(0) : nullptr;
  const CWarArmyList* armies = g_World.Battle().ArmiesField();
  CWarArmy* army = armies ? armies->MainArmyOfSide(side) : nullptr;
  if (army == nullptr) return nullptr;
  CWarCorps* chosen = nullptr;
  u32 best = 0;
  for (CWarCorps* c : army->CorpsList()) {
    // Adding 8 ranks hidden corps behind visible ones while numbers stay below 8: a visible number
    // 3 gives 3 and beats a hidden number 0, which gives 8.
    const u32 rank = c->Number() + (c->IsHidden() ? 8u : 0u);
    if (chosen == nullptr || rank < best) {
      chosen = c;
      best = rank;
    }
  }
  if (chosen != nullptr && chosen->IsHidden()) return army->Corps(0);
  return chosen;
}

bool CWarAIState::MostDangerousOtherCell(const CWarPointList& points, const CWarCorps& k, CMapPoint& out) const {
  out = k.Position();
  if (points.IsEmpty()) return false;
  // The first point is the starting value, so true says only that the list was not empty.
  out = points.GetAt(0);
  u16 best = Danger(out);
  for (const CMapPoint& p : points) {
    if (p == k.Position() || Danger(p) <= best) continue;
    best = Danger(p);
    out = p;
  }
  return true;
}

CMapPoint CWarAIState::EscapePath(const CWarCorps& k) {
  CWarField& field = Field();
  field.DistanceMapFrom(k, true);
  CMapPoint choice = k.Position();
  // Border cells with a distance of 65534 or more are never chosen. If none is nearer, the choice
  // stays at the corps' own cell.
  u16 best = 65534;
  const auto offer = [&](const CMapPoint& a, const CMapPoint& b) {
    const CMapPoint& lower = field.Distance(b) < field.Distance(a) ? b : a;
    if (field.Distance(lower) < best) {
      best = field.Distance(lower);
      choice = lower;
    }
  };
  for (s16 i = 0; i < kWarFieldSize; ++i) offer(CMapPoint(0, i), CMapPoint(14, i));
  // The corners were covered by the columns above, so this loop leaves them out.
  for (s16 i = 1; i < kWarFieldSize - 1; ++i) offer(CMapPoint(i, 0), CMapPoint(i, 14));
  // Steps back from the border toward the corps until a cell in this turn's range is met. The
  // marks stop the walk if the directions lead in a circle.
  std::array<bool, kWarCellCount> seen{};
  CMapPoint at = choice;
  for (int i = 0; i < kWarCellCount; ++i) {
    if (field.Cell(at).HasSearch(CWarCell::kSearchInRange)) return at;
    seen[static_cast<std::size_t>(WarCellIndex(at))] = true;
    CMapPoint next = at;
    if (!StepWarCell(next, field.Cell(at).CameFrom()) || seen[static_cast<std::size_t>(WarCellIndex(next))]) return at;
    at = next;
  }
  return at;
}

bool CWarAIState::CanMove() { return Field().RangeList().GetCount() > 1; }

bool CWarAIState::NearestOfList(const CWarPointList& points, const CMapPoint& target, const CWarCorps* k,
                                CMapPoint& out) {
  CWarField& field = Field();
  out = k ? k->Position() : target;
  if (points.IsEmpty()) return false;
  // With a corps a new search is made and replaces the field's distances; without one the
  // distances already there are used.
  if (k != nullptr) field.DistanceMap(*k, target);
  out = points.GetAt(0);
  for (const CMapPoint& p : points)
    if (field.Distance(p) < field.Distance(out)) out = p;
  return true;
}

CWarCorps* CWarAIState::BestAdjacentTarget(const CWarCorpsList& list, const CWarCorps& k, const CMapPoint& p,
                                           bool& outFlag) {
  const CWarField& field = Field();
  // A commander's corps gets the top value, so the power test below drops only targets at 65535 or
  // more. Others attack only a strictly weaker target.
  const u32 own = k.IsCommander() ? 65535u : k.CommandPower(kWarCommandNormalAttack);
  outFlag = k.BranchKind() == 0;
  CWarCorps* chosen = nullptr;
  CPriorityKey best;
  for (CWarCorps* x : list) {
    if (WarCellDistance(x->Position(), p) != 1) continue;
    if (!IsEdgeOpenToContact(field.EdgeAt(p, WarDirectionTo(p, x->Position())))) continue;
    if (x->CommandPower(kWarCommandNormalAttack) >= own) continue;
    // Nobody is left out of this count, so more than one is required, where ChooseMeleeTarget
    // leaves out the corps itself and is content with one.
    const bool penalty = !(k.BranchKind() == 0 && CountAllOutBeside(x, nullptr) > 1);
    if (KeepBetterKey(best, CPriorityKey(penalty, Danger(x->Position()), 0, NumberFlag(x)))) chosen = x;
  }
  outFlag = chosen != nullptr && !best.Penalty();
  return chosen;
}

void CWarAIState::MarkFriendlyRelief(const CWarCorps& k) {
  const CWarCorpsList* day = DayList();
  if (day == nullptr) return;
  for (const CWarCorps* f : *day) {
    if (f == &k || !f->IsOnField() || !f->IsSameSide(&k)) continue;
    MarkCorpsThreat(*f, f->CommandPower(f->StandardAttackCommand()), false);
  }
}

// Raises danger around the cell one row below the gate. The amounts are added to what is there, so
// a second call for the same gate raises them again.
void CWarAIState::MarkGateThreat(const CWarInstallation& gate) {
  struct Offset {
    s8 x, y;
  };
  static constexpr Offset kOffsets[27] = {
      {0, 1},  {0, 2},  {0, 3},   {-1, 1}, {1, 1},  {0, 4},  {-1, 2}, {-2, 1}, {-1, 0}, {0, 0},
      {1, 0},  {2, 1},  {1, 2},   {0, 5},  {-1, 4}, {-1, 3}, {-2, 2}, {-3, 1}, {-2, 0}, {-1, -1},
      {0, -1}, {1, -1}, {2, 0},   {3, 1},  {2, 2},  {1, 3},  {1, 4}};
  // Each entry is the index just past its ring. Integer division makes the rings add 30, 15, 7, 5
  // and 3; index 4 is in ring 2 and adds 15 / 2 = 7.
  static constexpr int kRingEnds[5] = {1, 2, 5, 13, 27};
  int ring = 0;
  for (int i = 0; i < 27; ++i) {
    while (i >= kRingEnds[ring]) ++ring;
    const u32 add = ring == 0 ? 30u : 15u / static_cast<u32>(ring);
    const CMapPoint p(static_cast<s16>(gate.Position().x + kOffsets[i].x),
                      static_cast<s16>(gate.Position().y + kOffsets[i].y));
    if (IsInsideWarField(p)) SetDanger(p, static_cast<u16>(Danger(p) + add));
  }
}

bool CWarAIState::SiegeEngineTargetCell(const CWarCorps& k, CWarInstallation& installation,
                                        const CWarPointList& points, CMapPoint& out) {
  if (!installation.HasMark(CWarFieldObject::kMarkRangedTarget)) return false;
  switch (k.KindClass()) {
    case 0:
    case 2:
    case 4:
    case 5: return false;
    case 1:
    case 3:
    case 7:
      // These classes take part only when fire arrows are the command at this moment, which
      // depends on the weather and the corps' specialty.
      if (InstallationFireCommand(k, installation) != kOrderFireArrows) return false;
      break;
    default: break;
  }
  if (!installation.IsGate()) return false;
  CWarField& field = Field();
  CPriorityKey best;
  bool found = false;
  CMapPoint choice;
  for (const CMapPoint& p : points) {
    const CWarCell& cell = field.Cell(p);
    if (!cell.HasSearch(CWarCell::kSearchFiringPosition)) continue;
    // The comparison runs on a copy because a better key counts only if the shot is possible.
    // Otherwise a cell that cannot shoot would block the later ones.
    CPriorityKey trial = best;
    const CPriorityKey key(cell.HasSearch(CWarCell::kSearchBesideVisible), Danger(p), field.Distance(p), false);
    if (KeepBetterKey(trial, key) && field.CanShootGate(installation, p, k)) {
      best = trial;
      choice = p;
      found = true;
    }
  }
  if (!found) return false;
  out = choice;
  std::vector<CMapPoint> walked;
  if (!WalkBack(choice, k, walked)) return false;
  return NearestFiringCell(walked, installation.Position(),
                           [&](const CMapPoint& p) { return field.CanShootAt(&installation, p, k); }, out);
}
