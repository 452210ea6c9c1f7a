// Lines of fire: whether a corps standing on a cell may shoot a corps, the gate or the palace,
// and the firing range the battle map shows round a corps.
#include <initializer_list>
#include <vector>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "world/World.h"

namespace {

constexpr u8 kBranchCatapult = 20;
constexpr u8 kBranchCannon = 21;
constexpr u8 kBranchCrossbow = 22;  // blocked by walls and by friends
constexpr u8 kBranchFireArcher = 23;  // shoots over walls

bool IsSiegeEngine(const CWarCorps& corps) {
  return corps.BranchIndex() == kBranchCatapult || corps.BranchIndex() == kBranchCannon;
}

// Burning installations are out of reach of these kinds.
bool IsKeptOffByFire(const CWarCorps& corps) {
  const u8 kind = corps.BranchKind();
  return kind == 1 || kind == 3 || kind == 7;
}

// The rules of one step along a line.
enum StepRules : u8 {
  kNoBuilding = 0x01,   // no palace or house in the cell
  kPassable = 0x02,     // the cell's base cost below the blocked cost
  kNoFriend = 0x04,     // the crossbows' friends stand in the way
  kStraight = 0x08,     // the edge rule of straight lines (otherwise of the others)
};

bool NoBuilding(const CWarCell& cell) {
  const u32 code = cell.InstallationCode() != 0 ? cell.InstallationCode() : 17u;
  return code > 4 && cell.GroundCode() < 10;
}

bool NoFriendInTheWay(const CWarCell& cell, const CWarCorps& shooter) {
  if (shooter.BranchIndex() != kBranchCrossbow) return true;
  const CWarFieldObject* o = cell.Occupant();
  if (o == nullptr || o->Kind() != kWarObjectCorps) return true;
  const CWarCorps* friendCorps = static_cast<const CWarCorps*>(o);
  if (!friendCorps->IsSameSide(&shooter)) return true;
  if (!friendCorps->IsHidden()) return false;
  const CWarCorps* acting = g_World.Battle().CurrentCorps();
  return !(acting != nullptr && friendCorps->IsSameSide(acting));
}

bool EdgeLetsThrough(const CWarEdge& edge, u32 direction, const CWarCorps& shooter, bool straight) {
  if (edge.Has(CWarEdge::kOpenToSight)) return true;
  if (!straight && !edge.Has(CWarEdge::kWall | CWarEdge::kGateEdge)) return true;
  if (shooter.BranchIndex() == kBranchCrossbow) return false;
  if (shooter.BranchIndex() == kBranchFireArcher) return true;
  return IsWallOnSide(&edge, direction);
}

CMapPoint Offset(const CMapPoint& p, int dx, int dy) {
  return CMapPoint(static_cast<s16>(p.x + dx), static_cast<s16>(p.y + dy));
}

}  // namespace

namespace {

// One step of a line from the cell in the direction, with its rules; the cell moves on. False
// off the field or when a rule fails.
bool LineStep(const CWarField& field, CMapPoint& at, u32 direction, u8 rules, const CWarCorps& shooter,
              const CMapPoint* exempt) {
  const CWarEdge* edge = field.EdgeAt(at, direction);
  if (edge == nullptr) return false;
  StepWarCell(at, direction);
  if (!EdgeLetsThrough(*edge, direction, shooter, (rules & kStraight) != 0)) return false;
  if (exempt != nullptr && at == *exempt) return true;
  const CWarCell& cell = field.Cell(at);
  if ((rules & kNoBuilding) && !NoBuilding(cell)) return false;
  if ((rules & kPassable) && cell.IsImpassable()) return false;
  if ((rules & kNoFriend) && !NoFriendInTheWay(cell, shooter)) return false;
  return true;
}

bool LinePath(const CWarField& field, CMapPoint at, std::initializer_list<u8> directions, u8 rules,
              const CWarCorps& shooter, const CMapPoint* exempt) {
  for (u8 d : directions)
    if (!LineStep(field, at, d, rules, shooter, exempt)) return false;
  return true;
}

struct CLineAxes {
  u8 along;   // the longer axis (or y on a diagonal)
  u8 across;  // the shorter one (or x on a diagonal)
};

u8 AlongY(int dy) { return dy <= 0 ? kWarNorth : kWarSouth; }
u8 AlongX(int dx) { return dx >= 0 ? kWarEast : kWarWest; }

CLineAxes AxesOf(int dx, int dy) {
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  if (ax > ay) return {AlongX(dx), AlongY(dy)};
  return {AlongY(dy), AlongX(dx)};
}

constexpr u8 kOtherRules = kNoBuilding;
constexpr u8 kFirstPathRules = kNoBuilding | kPassable | kNoFriend;

// The two short paths of an exact diagonal: y then x, and x then y.
bool DiagonalPaths(const CWarField& field, const CMapPoint& from, int dx, int dy, const CWarCorps& shooter,
                   const CMapPoint* exempt) {
  return LinePath(field, from, {AlongY(dy), AlongX(dx)}, kOtherRules, shooter, exempt) &&
         LinePath(field, from, {AlongX(dx), AlongY(dy)}, kOtherRules, shooter, exempt);
}

// The paths M, m, M from the cell (with the cell rules) and M, m from the cell beyond M.
bool OtherPaths(const CWarField& field, const CMapPoint& from, const CLineAxes& axes, const CWarCorps& shooter,
                const CMapPoint* exempt) {
  if (!LinePath(field, from, {axes.along, axes.across, axes.along}, kFirstPathRules, shooter, exempt)) return false;
  CMapPoint beyond = from;
  if (!StepWarCell(beyond, axes.along)) return false;
  return LinePath(field, beyond, {axes.along, axes.across}, kOtherRules, shooter, exempt);
}

}  // namespace

bool CWarField::PassesLine(const CMapPoint& from, const CMapPoint& aim, const CWarCorps& corps,
                           const CMapPoint* exempt) const {
  const int dx = aim.x - from.x;
  const int dy = aim.y - from.y;
  if (dx == 0 || dy == 0) {
    const u8 d = WarDirectionTo(from, aim);
    CMapPoint at = from;
    while (!(at == aim))
      if (!LineStep(*this, at, d, kPassable | kNoFriend | kStraight, corps, exempt)) return false;
    return true;
  }
  if (dx == dy || dx == -dy) return DiagonalPaths(*this, from, dx, dy, corps, exempt);
  const CLineAxes axes = AxesOf(dx, dy);
  return OtherPaths(*this, from, axes, corps, exempt) &&
         LinePath(*this, from, {axes.across, axes.along}, kOtherRules, corps, exempt);
}

bool CWarField::CanShootAt(CWarFieldObject* target, const CMapPoint& from, const CWarCorps& corps) {
  if (target == nullptr || !IsInsideWarField(from)) return false;
  if (Cell(from).IsWater() != corps.IsAboard()) return false;
  if (target == m_gate) return CanShootGate(*m_gate, from, corps);
  if (target == m_palace) return CanShootPalace(*m_palace, from, corps);
  const CMapPoint aim = target->Position();
  const u32 r = corps.MissileRange(target);
  if (r == 0 || !IsInsideWarField(aim) || WarCellDistance(from, aim) > static_cast<int>(r)) return false;
  if (!IsSiegeEngine(corps) && !PassesLine(from, aim, corps, nullptr)) return false;
  target->SetMark(CWarFieldObject::kMarkRangedTarget, true);
  Cell(from).SetSearch(CWarCell::kSearchFiringPosition);
  return true;
}

bool CWarField::CanShootPalace(CWarInstallation& palace, const CMapPoint& from, const CWarCorps& corps) {
  if (!IsInsideWarField(from) || Cell(from).IsWater() != corps.IsAboard()) return false;
  if (palace.IsBurning() && IsKeptOffByFire(corps)) return false;
  const CMapPoint aim = palace.Position();
  const u32 r = corps.MissileRange(&palace);
  if (r == 0 || !IsInsideWarField(aim) || WarCellDistance(from, aim) > static_cast<int>(r)) return false;
  if (!IsSiegeEngine(corps) && !PassesLine(from, aim, corps, &aim)) return false;
  palace.SetMark(CWarFieldObject::kMarkRangedTarget, true);
  Cell(from).SetSearch(CWarCell::kSearchFiringPosition);
  return true;
}

bool CWarField::CanShootGate(CWarInstallation& gate, const CMapPoint& from, const CWarCorps& corps) {
  if (!IsInsideWarField(from) || Cell(from).IsWater() != corps.IsAboard()) return false;
  if (gate.IsBurning() && IsKeptOffByFire(corps)) return false;
  // From the south the gate is aimed at through the cell before it.
  CMapPoint aim = gate.Position();
  const bool movedSouth = aim.y < from.y;
  if (movedSouth) ++aim.y;
  if (!IsInsideWarField(aim)) return false;
  const u32 r = corps.MissileRange(&gate);
  if (r == 0 || WarCellDistance(from, aim) > static_cast<int>(r)) return false;
  if (!IsSiegeEngine(corps)) {
    // Along the row before the gate only the cells beside the aim see it, but for fire archers.
    const int side = from.x > aim.x ? from.x - aim.x : aim.x - from.x;
    if (movedSouth && from.y == aim.y && side > 1 && corps.BranchIndex() != kBranchFireArcher) return false;
    const CWarCell& aimCell = Cell(aim);
    if (aimCell.Occupant() != &corps && !NoFriendInTheWay(aimCell, corps)) return false;
    if (!(from == aim) && !PassesLine(from, aim, corps, nullptr)) return false;
  }
  gate.SetMark(CWarFieldObject::kMarkRangedTarget, true);
  Cell(from).SetSearch(CWarCell::kSearchFiringPosition);
  return true;
}

void CWarField::ShowFiringRange(const CWarCorps& corps, const CMapPoint& p) {
  if (corps.AttacksLeft() == 0 || !IsInsideWarField(p)) return;
  const int r = corps.MissileRange(nullptr);
  if (r == 0) return;
  if (IsSiegeEngine(corps)) {
    for (int i = 0; i < kWarCellCount; ++i) {
      const CMapPoint q = WarCellPoint(i);
      if (WarCellDistance(p, q) > r) continue;
      CWarCell& cell = Cell(q);
      const bool palaceCell = m_palace != nullptr && m_palace->Position() == q;
      if (cell.IsImpassable() && !palaceCell) continue;
      const CWarFieldObject* o = cell.Occupant();
      const bool enemy = o != nullptr && o->Kind() == kWarObjectCorps && static_cast<const CWarCorps*>(o)->IsVisibleEnemy(&corps);
      if (o == nullptr || enemy) cell.SetSearch(CWarCell::kSearchInFiringRange);
    }
    return;
  }

  // The candidates: for r = 3 the diagonal neighbours at distance 2 first, then the cells at
  // distance r in the row and the column, then the others, each group row by row.
  std::vector<CMapPoint> offsets;
  if (r == 3)
    for (int dy : {-1, 1})
      for (int dx : {-1, 1}) offsets.emplace_back(static_cast<s16>(dx), static_cast<s16>(dy));
  for (int pass = 0; pass < 2; ++pass)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) != r) continue;
        if ((dx == 0 || dy == 0) == (pass == 0)) offsets.emplace_back(static_cast<s16>(dx), static_cast<s16>(dy));
      }

  for (const CMapPoint& off : offsets) {
    const int dx = off.x;
    const int dy = off.y;
    const CMapPoint q = Offset(p, dx, dy);
    if (dx == 0 || dy == 0) {
      const u8 d = WarDirectionTo(p, q);
      CMapPoint at = p;
      for (int step = 0; step < r; ++step) {
        if (!LineStep(*this, at, d, kPassable | kNoFriend | kStraight, corps, nullptr)) break;
        Cell(at).SetSearch(CWarCell::kSearchInFiringRange);
      }
      continue;
    }
    // Candidates off the field are never marked.
    if (!IsInsideWarField(q)) continue;
    CWarCell& cell = Cell(q);
    if (dx == dy || dx == -dy) {
      if (!cell.IsImpassable() && NoFriendInTheWay(cell, corps) && DiagonalPaths(*this, p, dx, dy, corps, nullptr))
        cell.SetSearch(CWarCell::kSearchInFiringRange);
      continue;
    }
    const CLineAxes axes = AxesOf(dx, dy);
    CMapPoint first = p;
    StepWarCell(first, axes.along);
    CMapPoint second = first;
    StepWarCell(second, axes.across);
    if (OtherPaths(*this, p, axes, corps, nullptr) && Cell(first).HasSearch(CWarCell::kSearchInFiringRange) &&
        Cell(second).HasSearch(CWarCell::kSearchInFiringRange))
      cell.SetSearch(CWarCell::kSearchInFiringRange);
  }
}
