// The numbers the war commands, the movement search and the battle's computer player ask of a
// corps: the strength of a command, the cost of a step, the range of its missiles and the
// chances of shock and of a tripled strike.
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Culture items of the general's nation (by code) that strengthen a command.
constexpr u8 kItemCatapults = 87;
constexpr u8 kItemCannons = 88;
constexpr u8 kItemStrikeBonus = 90;
constexpr u8 kItemFireArrows = 91;
constexpr u8 kItemWarships = 98;

// The generals (by scenario id) under whom their own branch fights harder.
constexpr u16 kGeneralOfBranch2 = 289;
constexpr u16 kGeneralOfBranch5 = 532;
constexpr u16 kGeneralOfBranch3 = 2;
constexpr u16 kGeneralOfBranch13 = 502;

constexpr u32 kMaxPower = 1010;
constexpr u16 kSearchBesideEnemy = 0x8000;  // the search flag of a cell next to a visible enemy

constexpr u32 kMessageRampage = 3149;
constexpr u32 kMessageConfusion = 3128;
constexpr int kSoundShock = 37;

bool NationOwns(const CGeneral* general, u8 code) {
  const CNation* nation = general ? general->Nation() : nullptr;
  return nation && nation->OwnsCultureItemByCode(code);
}

u32 Min100(u32 v) { return v < 100 ? v : 100; }

s32 Clamp1010(s32 v) { return v <= 0 ? 0 : v >= static_cast<s32>(kMaxPower) ? static_cast<s32>(kMaxPower) : v; }

// 2 burning, 1 confused or rampaging, 0 in order: the target's disorder enlarges its divisor.
u32 DisorderTerm(const CWarCorps& c) {
  if (c.IsBurning()) return 2;
  return c.State() != CWarCorps::kNormal ? 1 : 0;
}

// The special units' factor: a branch that fights best in its element or under its own general.
// Only the close-combat commands and the strength on a map cell use it.
u32 SpecialFactor(const CWarCorps& c, bool onWater, bool onDesert, bool closeCombat) {
  // Power multiplies by the factor and halves the product, so 4 doubles a strength, 3 adds half to
  // it and 2 leaves it as it is. The first match wins.
  const CGeneral* general = c.General();
  const u32 branch = c.BranchIndex();
  // A corps without a general gets an id that equals none of the four, so only its element can
  // raise the factor.
  const u16 id = general ? general->Id() : u16(0xFFFF);
  if (branch == 4 && onWater) return 4;
  if (branch == 18 && onDesert) return 4;
  if (branch == 2 && id == kGeneralOfBranch2) return 4;
  if (branch == 5 && id == kGeneralOfBranch5) return 4;
  if (branch == 3 && id == kGeneralOfBranch3) return 4;
  if (closeCombat && c.IsAboard() && NationOwns(general, kItemWarships)) return 4;
  if (branch == 13 && id == kGeneralOfBranch13) return 3;
  return 2;
}

struct CPowerTerms {
  u32 soldiers = 0;  // S
  u32 strength = 0;  // St
  u32 divisor = 1;   // D
  u32 aptitude = 0;  // A
  u32 factor = 2;    // F
};

// The core of every command's strength, the terms prepared.
u16 Power(const CWarCorps& c, u32 command, const CPowerTerms& terms) {
  const CGeneral* general = c.General();
  const s32 battle = general ? general->Battle() : 0;
  const s32 divisor = terms.divisor > 0 ? static_cast<s32>(terms.divisor) : 1;
  // The integer steps run from left to right and each drops its remainder, so reordering them
  // changes results. With 90 soldiers, strength 80 and morale 100: (90 + 10) / 10 = 10, then 10 *
  // 80 / 10 = 80, then 80 * 100 / 100 = 80.
  const s32 t = static_cast<s32>((terms.soldiers + 10u) / 10u * terms.strength / 10u * (c.Morale() / 2u + 50u) / 100u);
  if (command == kWarCommandAssassination) return static_cast<u16>(Clamp1010(battle * t / 100 / divisor));
  // Battle 80, aptitude 4 and t 80 give 9 * 80 * 10 / 100 = 72, then 72 * 80 / 100 = 57; a factor
  // of 4 makes it 114. The clamp comes before the factor, so a result can reach 2020.
  s32 r = Clamp1010((static_cast<s32>(terms.aptitude) + 5) * battle * 10 / 100 * t / 100 / divisor);
  r = r * static_cast<s32>(terms.factor) / 2;
  const u8 kind = c.BranchKind();
  // Kinds 2 to 5 lose a third of a normal attack while aboard: 90 becomes 60.
  if (command == kWarCommandNormalAttack && c.IsAboard() && kind >= 2 && kind <= 5) r = 2 * r / 3;
  return static_cast<u16>(r);
}

}  // namespace

u16 CWarCorps::MapCellPower(const CMapPoint& mapCell) const {
  const bool inMap = IsMapPointInMap(mapCell);
  CPowerTerms terms;
  terms.soldiers = Soldiers();
  terms.strength = Strength();
  terms.divisor = 1;
  terms.aptitude = Aptitude(4);
  // For a point off the map both tests turn false before Cell is called.
  terms.factor = SpecialFactor(*this, inMap && g_World.Map().Cell(mapCell).IsWater(),
                               inMap && g_World.Map().Cell(mapCell).IsDesert(), false);
  return Power(*this, kWarCommandMapCell, terms);
}

// Each case prepares the terms and Power does the sum. With another object given, this corps' own
// disorder, and in close combat and assassination also the angle from that object onto its facing,
// enlarge the divisor and so lower the number. Without one these terms stay out.
u16 CWarCorps::CommandPower(u32 command, const CWarFieldObject* other) const {
  const CGeneral* general = General();
  const CWarCell& cell = Cell();
  const u8 kind = BranchKind();
  const u32 angle = other ? AttackAngleFactor(other->Position(), Position(), Facing()) : 0;
  CPowerTerms terms;
  terms.soldiers = Soldiers();
  terms.strength = Strength();
  switch (command) {
    case kWarCommandMapCell:
      // Without the map cell: neither water nor desert.
      terms.divisor = 1;
      terms.aptitude = Aptitude(4);
      terms.factor = SpecialFactor(*this, false, false, false);
      break;
    case kWarCommandArchery:
    case kWarCommandFireArrows:
      if (command == kWarCommandFireArrows && NationOwns(general, kItemFireArrows)) terms.factor = 4;
      terms.divisor = cell.EffectClass(6);
      terms.aptitude = Aptitude(1);
      // With no other object the kind adjusts the strength: kind 1 at strength 30 counts as 90, at
      // 40 as 100 through the cap.
      if (other == nullptr) {
        if (kind == 1) terms.strength = Min100(3 * terms.strength);
        else if (kind == 3 && (BranchIndex() == 16 || BranchIndex() == 17)) terms.strength = 3 * terms.strength / 4;
        else if (kind == 7) terms.strength = Min100(4 * terms.strength);
      } else {
        if (kind == 7) terms.strength = Min100(5 * terms.strength);
        terms.divisor += DisorderTerm(*this);
        // A volley strikes as hard from a weak corps as from a full one.
        terms.soldiers = 90;
      }
      break;
    case kWarCommandCatapult:
    case kWarCommandCannon:
      terms.divisor = cell.EffectClass(2);
      terms.aptitude = Aptitude(1);
      // Strength 9 gives a cannon 90 and a catapult 100, its 108 being capped.
      terms.strength = Min100((command == kWarCommandCatapult ? 12 : 10) * terms.strength);
      if (NationOwns(general, command == kWarCommandCatapult ? kItemCatapults : kItemCannons)) terms.factor = 4;
      break;
    case kWarCommandAssassination:
      terms.divisor = 1;
      // When the battle is wet, a confused corps with an angle factor of 1 gets 2 + 1 + 1 + 1 = 5.
      if (other) terms.divisor = (g_World.Battle().IsWet() ? 2 : 0) + DisorderTerm(*this) + angle + 1;
      break;
    default:
      // 2 the normal attack; 3, 4, 5, 10 and every other number as 3.
      if (command != kWarCommandNormalAttack) terms.strength = Min100(3 * terms.strength);
      terms.divisor = cell.EffectClass(2);
      terms.aptitude = Aptitude(4);
      if (other) terms.divisor += angle + DisorderTerm(*this);
      terms.factor = SpecialFactor(*this, IsAboard(), cell.IsDesert(), true);
      command = command == kWarCommandNormalAttack ? kWarCommandNormalAttack : kWarCommandAllOutAttack;
      break;
  }
  return Power(*this, command, terms);
}

// The sign carries a second meaning: a positive cost lets the corps go on, a negative one ends its
// move with this step, and 0 is returned where no step is possible. In a field battle, going from
// land into water out of a cell beside an enemy costs 3 + 4 = 7 and returns -7.
s8 CWarCorps::StepCost(const CMapPoint& to, const CMapPoint& from) const {
  // Only a step to a neighbour has a cost.
  if (!IsInsideWarField(to) || !IsInsideWarField(from) || WarCellDistance(to, from) != 1) return 0;
  CWarField& field = WarFieldOfBattle();
  const CWarEdge* edge = field.EdgeAt(from, WarDirectionTo(from, to));
  const bool wall = edge && edge->Has(CWarEdge::kWall);
  if (wall && !CanBreachWall()) return 0;
  const CWarCell& source = field.Cell(from);
  const CWarCell& target = field.Cell(to);
  const u8 kind = BranchKind();
  // Taken from the cell being left, not the one entered, so the search flags must be up to date
  // before this is called.
  s32 cost = (source.SearchFlags() & kSearchBesideEnemy) ? 3 : 0;
  bool ends = false;
  if (source.IsWater() != target.IsWater()) {
    cost += 4;
    ends = true;
  } else if (target.IsWater()) {
    cost += WaterStepCost();
  } else if (target.IsDesert()) {
    cost += kind == 5 ? 2 : 3;
  } else if (!wall) {
    if (kind <= 1 || kind == 6 || kind == 7)
      cost += target.IsRough() ? 2 : target.BaseCost();
    else
      cost += target.BaseCost();
    if (IsHidden() && !target.IsCastleInterior()) cost += 1;
  }
  if (g_World.Battle().IsSiege() && IsAttackerSide()) {
    // The closed gate is looked for on the north edge of the cell being left, so a step from there
    // in any direction pays the 3.
    const CWarEdge* north = field.EdgeAt(from, kWarNorth);
    if (north && north->Has(CWarEdge::kGateEdge) && !north->Has(CWarEdge::kPassable)) cost += 3;
    if (target.IsCastleInterior() && kind >= 2 && kind <= 5) cost += 2;
  }
  if (wall) {
    // Over a wall on plain land the day's movement stands in place of the ground's cost: with 12
    // and no surcharge the result is -12.
    cost += DayMovement();
    ends = true;
  }
  return static_cast<s8>(ends ? -cost : cost);
}

// Zero means no shot. A target other than a corps can be hit by the attackers' side alone, and
// only if it is an installation with defence left. A corps or a null target takes the second
// table.
u8 CWarCorps::MissileRange(const CWarFieldObject* target) const {
  if (IsHidden()) return 0;
  const CGeneral* general = General();
  const bool dry = !g_World.Battle().IsWet();
  const bool fireAttack = general && general->HasFireAttackSpecialty();
  const bool targetBurning = target && target->HasMark(kMarkBurning);
  const u8 branch = BranchIndex();
  if (target && target->Kind() != kWarObjectCorps) {
    if (!IsAttackerSide()) return 0;
    const bool defended =
        target->Kind() == kWarObjectInstallation && static_cast<const CWarInstallation*>(target)->Defence() > 0;
    if (!defended) return 0;
    switch (branch) {
      // These branches reach a corps without conditions, but an installation only when it is dry,
      // the target is not burning yet and the general has the fire attack specialty.
      case 7:
      case 14:
      case 15:
      case 16:
      case 17: return dry && !targetBurning && fireAttack ? 2 : 0;
      case 8:
      case 9: return dry && !targetBurning && fireAttack ? 3 : 0;
      case 20: return IsAboard() ? 0 : 5;
      case 21: return !dry || IsAboard() ? 0 : 5;
      case 22: return dry && !targetBurning ? 3 : 0;
      case 23: return dry && fireAttack ? 3 : 0;
      default: return 0;
    }
  }
  switch (branch) {
    case 7:
    case 14:
    case 15:
    case 16:
    case 17: return 2;
    case 8:
    case 9:
    case 23: return 3;
    case 20: return IsAboard() ? 0 : 5;
    case 21: return !dry || IsAboard() ? 0 : 5;
    case 22: return dry && !targetBurning ? 3 : 0;
    default: return 0;
  }
}

// The 50 added to the morale keeps the divisor above 0. A loss of 200 at base 10 and morale 50
// gives 2000 / 100 = 20; angle factor 1 makes it 30, factor 2 makes it 60.
u16 CWarCorps::ShockChance(u32 lost, u32 base, const CWarCorps* attacker) const {
  u16 v = static_cast<u16>(lost * base / (Morale() + 50u));
  if (attacker) {
    const u8 f = AttackAngleFactor(attacker->Position(), Position(), Facing());
    if (f == 1) v = static_cast<u16>(v + v / 2);
    else if (f == 2) v = static_cast<u16>(3 * v);
  }
  return v;
}

// Only marks the shock; AfterHit carries it out. The first roll is for confusion; when it fails,
// kinds 2 to 5 not aboard get a second one for rampage. If both fail, the flags stay as they were.
bool CWarCorps::ShockRoll(u32 command, u32 lost, const CWarCorps* attacker) {
  if (attacker == nullptr || !attacker->IsStanding() || !IsStanding() || State() != kNormal || IsBurning())
    return false;
  u32 base = 5;
  if (command == kWarCommandAllOutAttack || command == kWarCommandAmbushEngagement) base = 10;
  else if (command == kWarCommandCharge || command == kWarCommandCatapult || command == kWarCommandCannon) base = 15;
  const u16 chance = ShockChance(lost, base, attacker);
  if (Chance(chance)) {
    SetFlag(kPendingMask, 1);
    SetFlag(kRampageMask, 0);
    return true;
  }
  const u8 kind = BranchKind();
  if (!IsAboard() && kind >= 2 && kind <= 5) {
    // For a cannon the second roll uses base 20 instead of 15; other commands repeat the first
    // chance.
    if (Chance(command == kWarCommandCannon ? ShockChance(lost, 20, attacker) : chance)) {
      SetFlag(kPendingMask, 1);
      SetFlag(kRampageMask, 1);
      return true;
    }
  }
  return false;
}

void CWarCorps::AfterHit(const CWarCorps* attacker) {
  // A corps whose army has left the fight keeps its shock for later.
  if (!Has(kPendingMask) || m_army == nullptr || !m_army->IsFighting()) return;
  // If the attacker no longer stands, or this corps burns or does not stand, the shock is dropped:
  // the mark is cleared below without effect.
  if (!IsBurning() && attacker && attacker->IsStanding() && IsStanding()) {
    CGeneral* general = General();
    if (Has(kRampageMask)) {
      Rampage();
      if (!IsSameSide(attacker) && IsStanding()) ShowBattleTalk1Sound(general, kMessageRampage, general, kSoundShock);
    } else {
      Confuse();
      if (!IsSameSide(attacker) && IsStanding())
        ShowBattleTalkSound(general, kMessageConfusion, general, attacker->General(), kSoundShock);
    }
  }
  SetFlag(kPendingMask, 0);
}

// Reports through the same pending mark that ShockRoll sets and AfterHit reads. A failed roll
// clears it, so a shock still waiting would be lost here.
bool CWarCorps::CounterReadyRoll() {
  const u8 branch = BranchIndex();
  const CGeneral* general = General();
  // NationOwns is false without a general, which is what allows the unguarded general->Battle()
  // below.
  if ((branch == 0 || branch == 1 || branch == 6) && NationOwns(general, kItemStrikeBonus)) {
    // Aptitudes from files may pass 7: the divisor is at least 1.
    const s32 divisor = 4 - static_cast<s32>(Aptitude(4)) / 2;
    // With battle 80, aptitude 2 gives 80 / 3 = 26 and aptitude 6 gives 80 / 1 = 80; aptitude 9
    // brings the divisor to 0, which is lifted to 1.
    if (Chance(static_cast<u16>(general->Battle() / (divisor > 1 ? divisor : 1)))) {
      SetFlag(kPendingMask, 1);
      return true;
    }
  }
  SetFlag(kPendingMask, 0);
  return false;
}
