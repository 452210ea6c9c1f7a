// The army's standing orders: marches on units, cities and facilities, the attack of enemies
// met on the way, plunder, and the start of a war up to where the battle takes over.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "units/army/ArmyUnit.h"
#include "world/map/CellRules.h"
#include "world/map/Road.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u8 kActionAttack = 0;
constexpr u8 kActionPlunder = 1;

// Sound effects.
constexpr int kEffectClash = 19;
constexpr int kEffectPlunder = 33;
constexpr int kEffectPlayerAttacks = 36;

// Gives the world's battle object the plain function form that the services table holds.
bool StartBattleObject(CUnitList* participants, CUnit* attacker, const CMapPoint& cell) {
  return g_World.Battle().Start(participants, attacker, cell);
}

constexpr CArmyBattleServices kDefaultServices = {PrepareUnitBattle, PrepareCityBattle, StartBattleObject};

// The army's nation is hostile to the other; never without a nation of its own.
bool IsHostile(const CNation* mine, const CNation* other) { return mine && mine->IsHostileTo(other); }

// The attacker's leader and the defender's speak before the battle.
void ExchangeWords(CGeneral* leader, CGeneral* enemyLeader) {
  // Each line names its speaker first, so the two leaders change places between the messages.
  // Either may be missing, and then the other still speaks.
  if (leader) leader->Say(MessageTextPPSS(3054, leader, enemyLeader, "", ""));
  if (enemyLeader) enemyLeader->Say(MessageTextPPSS(3055, enemyLeader, leader, "", ""));
}

void PlayEffect(int effect) { theSoundManager.PlayEffect(effect, FALSE, 1, 0); }

// Other nations' armies and wars are told in full unless the brief-information option is on.
bool OthersInDetail() { return g_World.Option(kOptionBriefInfo) == 0; }

// A point off the map gives an empty name, so AreaAt is never asked about it and the message still
// gets a valid string.
const char* RegionName(const CMapPoint& p) { return IsMapPointInMap(p) ? g_World.Map().AreaAt(p)->Name() : ""; }

// The weight of a neighbour in the choice of whom to attack; 0 for kinds never attacked.
u32 AttackWeight(const CArmyUnit* army, const CUnit* candidate) {
  switch (UnitKindOf(candidate)) {
    case kUnitKindArmy:
      // A strictly smaller army weighs twice as much as an equal or larger one: with 3000 own
      // soldiers, an enemy of 2999 counts 10 and one of 3000 counts 5.
      return static_cast<const CArmyUnit*>(candidate)->SoldierCount() < army->SoldierCount() ? 10 : 5;
    case kUnitKindTransport: return 10;
    case kUnitKindCaravan: return 10;
    case kUnitKindWork: return 1;
    case kUnitKindMigration: return 15;
    default: return 0;
  }
}

}  // namespace

// The steps of a battle's start go through this table: AttackUnit and AttackCity call the two
// prepare functions, BeginWar the start. Replacing an entry changes that step for every army until
// ResetArmyBattleServices puts the defaults back.
CArmyBattleServices g_ArmyBattleServices = kDefaultServices;

void ResetArmyBattleServices() { g_ArmyBattleServices = kDefaultServices; }

// ---- the order ----

int CArmyUnit::ExecuteOrder() {
  // An army without a target has nothing to carry out, so it counts as having acted at once. On
  // the attack paths below, a result of 1 means that a war has begun.
  if (TargetKind() == kTargetKindNone || TargetId() == kTargetIdNone) {
    MarkActed();
    return 0;
  }
  switch (Action()) {
    case kActionAttack:
      if (TargetKind() == kTargetKindCity) return MarchOnCity();
      switch (TargetKind()) {
        case kUnitKindArmy:
        case kUnitKindTransport:
        case kUnitKindWork:
        case kUnitKindCaravan:
        case kUnitKindMigration: return PursueUnit();
        default: return 0;
      }
    case kActionPlunder: return TargetKind() == kTargetKindCell ? MarchToPlunder() : 0;
    case kUnitActionMove: return WalkToTarget();
    default: return 0;
  }
}

int CArmyUnit::PursueUnit() {
  CUnit* target = TargetUnit();
  // The chase is over when the target is gone, has gone into its home city or is no longer
  // hostile. The order then becomes a move to the army's own home city, and the walk starts in
  // this same call.
  if (!target || !target->IsUsed() || target->IsInHomeCity() || !IsHostile(Nation(), target->Nation())) {
    SetAction(kUnitActionMove);
    SetTargetCity(HomeCity());
    ReportWithEffect1(MessageTextP(2179, Leader()), true, true);
    return WalkToCity();
  }
  // The target stands on its own cell, so the army heads for a free cell beside it. The distance
  // is measured again after the walk, which lets an army that has just arrived attack in the same
  // call.
  WalkToward(FindFreeCellNear(target->Position()), nullptr);
  if (MapDistance(Position(), target->Position()) == 1 && !IsInHomeCity()) {
    if (IsReadyToAttack() && IsAttackableUnit(target)) return AttackUnit(target);
    // Next to the target but unable to attack, for instance with a disrupted slot or without food
    // against an army: the army waits here and keeps its order.
    MarkActed();
    return 0;
  }
  // Still on the way: an enemy standing next to the army may be attacked instead of the target.
  return AttackNeighbour();
}

int CArmyUnit::MarchOnCity() {
  CCity* city = TargetCity();
  // A city id out of range (a damaged order) ends the order.
  if (!city) {
    ClearOrderAndMarkActed(true);
    return 0;
  }
  const CNation* mine = Nation();
  const CNation* owner = city->OwnerNation();
  // An unowned city passes this test and is marched on like a hostile one.
  if (owner && !IsHostile(mine, owner)) {
    SetAction(kUnitActionMove);
    // For an own city the target stays as it is, so the army walks to that very city. For another
    // nation's city that is not hostile, the target changes to the home city.
    if (owner == mine) {
      ReportWithEffect1(MessageTextPC(2180, Leader(), city), true, true);
    } else {
      ReportWithEffect1(MessageTextPC(2181, Leader(), city), true, true);
      SetTargetCity(HomeCity());
    }
    return WalkToCity();
  }
  WalkToward(FindFreeCellNear(city->Position()), nullptr);
  if (MapDistance(Position(), city->Position()) == 1 && !IsInHomeCity()) {
    if (IsReadyToAttack() && IsAttackableCity(city)) return AttackCity(city);
    MarkActed();
    return 0;
  }
  return AttackNeighbour();
}

int CArmyUnit::MarchToPlunder() {
  CMapPoint p;
  TargetPoint(p);
  // A cell off the map (a damaged order) ends the order.
  if (!IsMapPointInMap(p)) {
    ClearOrderAndMarkActed(true);
    return 0;
  }
  const CWorldMap& map = g_World.Map();
  const CNation* mine = Nation();
  CGeneral* leader = Leader();
  // This check also ends the order of an army that has already plundered the cell, once the
  // facility there is gone.
  if (!map.HasFacilityAt(p)) {
    ClearOrderAndMarkActed(true);
    ReportWithEffect1(MessageTextP(2185, leader), true, true);
    return 0;
  }
  CCity* site = map.CitySiteAt(p);
  // The city site is tested before the territory, so that the report names the city on the cell
  // itself rather than the one whose land it is.
  if (site && !site->IsUnowned() && !IsHostile(mine, site->OwnerNation())) {
    ClearOrderAndMarkActed(true);
    ReportWithEffect1(MessageTextPC(2183, leader, site), true, true);
    return 0;
  }
  CCity* territory = map.TerritoryCityAt(p);
  if (territory && !territory->IsUnowned() && !IsHostile(mine, territory->OwnerNation())) {
    ClearOrderAndMarkActed(true);
    ReportWithEffect1(MessageTextPC(2184, leader, territory), true, true);
    return 0;
  }
  // Unlike the marches on units and cities, this walk leads onto the cell itself, because plunder
  // needs the army to stand there.
  WalkToward(p, nullptr);
  if (Position() == p) {
    // Disrupted troops cannot plunder. The army stays on the cell with its order, to try again at
    // a later execution.
    if (HasDisruptedTroops()) {
      MarkActed();
      return 0;
    }
    // Only a refusal (-1) clears the order here. After a failed attempt (0) the order stands and
    // the attempt can be repeated.
    if (Plunder(p) == -1) ClearOrderAndMarkActed(true);
    return 0;
  }
  // A city site that the army stands next to but did not enter cannot be plundered, so the order
  // ends with a report.
  if (site && MapDistance(Position(), p) == 1 && !IsInHomeCity()) {
    ClearOrderAndMarkActed(true);
    ReportWithEffect1(MessageTextPC(2182, leader, site), true, true);
    return 0;
  }
  return AttackNeighbour();
}

// ---- checks ----

bool CArmyUnit::CanAttackCity(const CCity* city, bool show) const {
  if (!city) return false;
  // Tested before any nation is looked up, so an unowned city can be attacked even by an army
  // without a nation.
  if (city->IsUnowned()) return true;
  const CNation* mine = Nation();
  if (city->OwnerNation() == mine) {
    if (show) GameMessage("%s", MessageText(1013));
    return false;
  }
  if (IsHostile(mine, city->OwnerNation())) return true;
  if (show) GameMessage("%s", MessageText(1014));
  return false;
}

bool CArmyUnit::CanAttackUnit(const CUnit* unit, bool show) const {
  // These refusals are silent even with show set; messages are given only when the unit's nation
  // is the reason.
  if (!unit || !unit->IsUsed() || unit->IsEnvoySpyOrMove() || unit->IsInHomeCity()) return false;
  const CNation* mine = Nation();
  if (unit->Nation() == mine) {
    if (show) GameMessage("%s", MessageText(1015));
    return false;
  }
  if (IsHostile(mine, unit->Nation())) return true;
  if (show) GameMessage("%s", MessageText(1016));
  return false;
}

bool CArmyUnit::CanAttackCell(const CMapPoint& point) const {
  if (!IsMapPointInMap(point)) return false;
  const CWorldMap& map = g_World.Map();
  const u8 kind = map.FacilityKindAt(point);
  // Facility kinds from 1 up to and including the port can be attacked; 0 and anything above the
  // port cannot.
  if (kind < 1 || kind > kFacilityPort) return false;
  const CCity* city = map.TerritoryCityAt(point);
  return !city || city->IsUnowned() || IsHostile(Nation(), city->OwnerNation());
}

bool CArmyUnit::CanPlunderCell(const CMapPoint& point, bool show) const {
  if (!IsMapPointInMap(point)) return false;
  const CWorldMap& map = g_World.Map();
  // From the wall kind upwards, an own or friendly territory gets its own message. Lower kinds
  // skip this block and, if CanAttackCell refuses them, get the general message 1017.
  if (map.FacilityKindAt(point) >= kFacilityWall) {
    const CNation* mine = Nation();
    if (const CNation* nation = map.TerritoryNationAt(point)) {
      if (nation == mine) {
        if (show) GameMessage("%s", MessageText(1018));
        return false;
      }
      if (!IsHostile(mine, nation)) {
        if (show) GameMessage("%s", MessageText(1019));
        return false;
      }
    }
  }
  if (CanAttackCell(point)) return true;
  if (show) GameMessage("%s", MessageText(1017));
  return false;
}

bool CArmyUnit::IsReadyToAttack() const {
  // One disrupted slot with soldiers holds back the whole army. An army without soldiers passes,
  // as empty slots are not looked at.
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers() && slot.IsDisrupted()) return false;
  return true;
}

bool CArmyUnit::IsAttackableUnit(const CUnit* unit) const {
  if (!unit || !unit->IsUsed() || unit->IsEnvoySpyOrMove() || unit->IsInHomeCity()) return false;
  if (!IsHostile(Nation(), unit->Nation())) return false;
  // Food is needed only against another army; work units, caravans and the like can be attacked
  // with empty stores.
  return UnitKindOf(unit) != kUnitKindArmy || m_food > 0;
}

bool CArmyUnit::IsAttackableCity(const CCity* city) const {
  if (!city) return false;
  // An unowned city can be attacked without food, while an owned one needs hostility and some food
  // left.
  if (city->IsUnowned()) return true;
  return IsHostile(Nation(), city->OwnerNation()) && m_food > 0;
}

int CArmyUnit::CollectAttackableNeighbours(CUnitList& out) const {
  // The list is emptied first, so a caller may reuse it. An army inside its home city has no
  // neighbours to attack and leaves it empty.
  out.RemoveAll();
  if (IsInHomeCity()) return 0;
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (CUnit* unit = NeighbourUnit(d); IsAttackableUnit(unit)) out.AddTail(unit);
  return out.GetCount();
}

CCity* CArmyUnit::AttackableNeighbourCity() const {
  // The first attackable city in direction order is taken; there is no weighing as there is for
  // units.
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (CCity* city = NeighbourCity(d); IsAttackableCity(city)) return city;
  return nullptr;
}

// ---- the choice of an enemy met on the way ----

bool CArmyUnit::WantsToAttack(const CUnit* unit) const {
  const CNation* mine = Nation();
  const CNation* theirs = unit ? unit->Nation() : nullptr;
  // IsHostile is false for an army without a nation, so mine can be used below without another
  // check.
  if (!IsHostile(mine, theirs)) return false;
  if (mine->Friendship(theirs) == 0) return true;
  // From here on friendship is above 0, and the army needs a reason to attack: its nation is in a
  // pact aimed at theirs, or its own order is. An army marching on a city thus also fights that
  // owner's units on the way.
  if (mine->Target() == theirs && (mine->PactFollower() || mine->PactLeader())) return true;
  if (IsUnitKind(TargetKind())) {
    const CUnit* target = TargetUnit();
    return target && target->Nation() == theirs;
  }
  if (TargetKind() == kTargetKindCity) {
    const CCity* city = TargetCity();
    return city && city->OwnerNation() == theirs;
  }
  if (TargetKind() == kTargetKindCell) {
    CMapPoint p;
    TargetPoint(p);
    return IsMapPointInMap(p) && g_World.Map().TerritoryNationAt(p) == theirs;
  }
  return false;
}

CUnit* CArmyUnit::PickAttackTarget(const CUnitList& candidates) const {
  // A single candidate is taken outright, without asking WantsToAttack or the weights.
  if (candidates.GetCount() == 1) return candidates.GetAt(0);
  const auto kept = [this](const CUnit* unit) { return WantsToAttack(unit) ? AttackWeight(this, unit) : 0u; };
  // A draw by weight in two passes: add up the weights, roll, then walk the list until the running
  // sum passes the roll. With weights 10, 0 and 5 a roll of 12 passes over the first two (sum 10)
  // and takes the third (sum 15). A weight of 0 never raises the sum, so such a unit is never
  // drawn.
  u32 total = 0;
  for (const CUnit* unit : candidates) total += kept(unit);
  if (total == 0) return nullptr;
  // The range is cut to 0xFFFF because Random takes a u16, and a larger total would wrap to a
  // small one.
  const u32 r = Random(static_cast<u16>(total < 0xFFFF ? total : 0xFFFF));
  u32 sum = 0;
  for (CUnit* unit : candidates) {
    sum += kept(unit);
    if (sum > r) return unit;
  }
  return nullptr;
}

int CArmyUnit::AttackNeighbour() {
  // Disrupted troops make the army pass up any fight on the way, so AttackUnit is reached from
  // here only with all slots in order.
  if (HasDisruptedTroops()) {
    MarkActed();
    return 0;
  }
  CUnitList candidates;
  if (CollectAttackableNeighbours(candidates) > 0)
    if (CUnit* unit = PickAttackTarget(candidates)) return AttackUnit(unit);
  MarkActed();
  return 0;
}

// ---- plunder ----

int CArmyUnit::Plunder(const CMapPoint& point) {
  // The result is -1 when the cell may not be attacked, with nothing changed; 0 when the attempt
  // failed; 1 when the facility was destroyed.
  if (!CanAttackCell(point)) return -1;
  CWorldMap& map = g_World.Map();
  const u8 kind = map.FacilityKindAt(point);
  CCity* city = map.TerritoryCityAt(point);
  const char* name = FacilityKindName(kind);
  if (!name) name = "";
  CGeneral* leader = Leader();
  const bool player = IsPlayerUnit();
  // Shown includes having a leader, so the branches under it use him without a further check.
  const bool shown = leader && (player || (city && city->IsPlayerCity()));

  if (shown) {
    CentreView(true);
    PlayEffect(Random(2) != 0 ? kEffectClash : kEffectPlunder);
    leader->Say(city ? MessageTextPCS(1057, leader, city, name) : MessageTextPS(1061, leader, name));
  }

  // Only an owned city resists; on unowned land or land of no city the plunder succeeds without a
  // roll.
  if (city && !city->IsUnowned()) {
    // For example, 5000 soldiers under a leader with battle 80 and wits 60 give 50 + 40 + 15 =
    // 105. Against a lord with wits 80 (defence 20) the chance is 85. Without a lord the owner's
    // king defends, but with a tenth of his wits instead of a quarter.
    const u32 attack = SoldierCount() / 100u + (leader ? leader->Battle() / 2u + leader->Wits() / 4u : 0u);
    u32 defence = 0;
    if (const CGeneral* lord = city->Lord())
      defence = lord->Wits() / 4u;
    else if (const CGeneral* king = city->OwnerNation()->King())
      defence = king->Wits() / 10u;
    u32 chance = attack > defence ? attack - defence : 0;
    if (city->HasTrainingGround()) chance = 100;
    if (!Chance(static_cast<u16>(chance < 100 ? chance : 100))) {
      if (shown) leader->AnnounceWithEffect1(MessageTextPCS(1060, leader, city, name), player);
      MarkActed();
      // A failed attempt costs the nation as much loyalty and friendship as a successful one.
      PlunderLoyaltyLoss(point);
      return 0;
    }
  }

  if (shown)
    leader->AnnounceWithEffect0(city ? MessageTextPCS(1059, leader, city, name) : MessageTextPS(1063, leader, name),
                                player);
  map.DestroyFacility(point);
  // The kind was read before the destruction, as the cell may no longer tell it here. Losing a
  // port makes the road links be built anew.
  if (kind == kFacilityPort) RebuildRoadLinks();
  if (leader) leader->MeritField().Assign(leader->Merit() + 10u);
  RaiseAllMorale(5);
  // The gain starts at 375 without a leader. With one, a roll up to his battle value is added to
  // the 50: a roll of 40 gives 750 * 90 / 100 = 675. The sum with the food in hand stays within
  // kMaxFood.
  const u32 gain = 750u * (50u + (leader ? Random(leader->Battle()) : 0u)) / 100u;
  m_food = static_cast<u16>(AddCapU32Safe(m_food, gain < kMaxFood ? gain : kMaxFood, kMaxFood));
  PlunderLoyaltyLoss(point);
  MarkActed();
  return 1;
}

void CArmyUnit::PlunderLoyaltyLoss(const CMapPoint& point) {
  CNation* mine = Nation();
  if (!mine) return;
  CNation* victim = IsMapPointInMap(point) ? g_World.Map().TerritoryNationAt(point) : nullptr;
  const u32 friendship = victim ? mine->Friendship(victim) : 0;
  // Plundering a friendlier nation costs more loyalty: friendship 15 gives a base of 5, and 5 or
  // less gives 0. Persons with politics of 70 or more lose one point on top.
  const u32 base = (friendship > 5 ? friendship - 5 : 0) / 2;
  CGeneralList persons;
  persons.CollectOfNation(mine, kPersonQueryInUse | kPersonQueryKindGeneral);
  for (CGeneral* person : persons) {
    if (person->OriginCulture() == 2) continue;
    u32 loss = 0;
    if (victim) {
      loss = person->Politics() >= 70 ? base + 1 : base;
    } else {
      // On land without a nation, those whose politics outweigh their battle value resent the
      // plunder: politics 85 and battle 42 lose 8 - 4 = 4, while a person with equal tens loses
      // nothing.
      const u32 politics = person->Politics() / 10u;
      const u32 battle = person->Battle() / 10u;
      loss = politics > battle ? politics - battle : 0;
    }
    // Loyalty stops at 0 instead of wrapping round.
    person->LoyaltyField().Assign(SubSatU32(person->Loyalty(), loss));
  }
  if (victim) victim->ReduceFriendship(mine, 1);
}

// ---- the start of a war ----

int CArmyUnit::AttackUnit(CUnit* defender) {
  // Marked before anything else, so the army has used its action even if no battle comes of it.
  MarkActed();
  if (!defender) return 0;
  CGeneral* leader = Leader();
  CGeneral* enemyLeader = defender->Leader();
  // Only a clash of armies is told here; attacks on other kinds of unit go on without this
  // message.
  if (UnitKindOf(defender) == kUnitKindArmy) {
    const CArmyUnit* enemy = static_cast<const CArmyUnit*>(defender);
    const char* region = RegionName(defender->Position());
    if (IsPlayerUnit()) {
      CentreView(false);
      PlayEffect(kEffectPlayerAttacks);
      GameMessage("%s", MessageTextPPSS(3058, leader, enemyLeader, enemy->FormationName(), region));
    } else if (defender->IsPlayerUnit()) {
      CentreView(false);
      PlayEffect(kEffectClash);
      // The attacker's formation is named for the defender's cell, not its own, because
      // FormationName answers differently at sea. The same holds for the message to third parties
      // below.
      GameMessage("%s", MessageTextPPSS(3059, leader, enemyLeader, FormationName(defender->Position()), region));
    } else if (OthersInDetail()) {
      CentreView(false);
      PlayEffect(kEffectClash);
      GameMessage("%s", MessageTextPPSSS(3060, leader, enemyLeader, FormationName(defender->Position()),
                                          enemy->FormationName(), region));
    }
  }
  // The friendship drops by the attack itself, before it is known whether a battle can be
  // prepared.
  if (CNation* theirs = defender->Nation()) theirs->ReduceFriendship(Nation(), 1);

  CUnitList participants;
  // A result of 2 leads to a war that is skipped, 1 to one that is fought, provided there are
  // participants; any other value ends the attack without a war.
  const int prepared = g_ArmyBattleServices.m_prepareUnitBattle(this, defender, participants);
  if (prepared == 2) return BeginWar(participants, defender->Position(), true);
  if (prepared == 1 && !participants.IsEmpty()) {
    if (OthersInDetail()) {
      CentreView(false);
      AnnounceUnitBattle(defender);
    }
    return BeginWar(participants, defender->Position(), false);
  }
  return 0;
}

int CArmyUnit::AttackCity(CCity* city) {
  MarkActed();
  if (!city) return 0;
  CGeneral* leader = Leader();
  CNation* mine = Nation();
  CNation* owner = city->OwnerNation();
  const bool playerCity = city->IsPlayerCity();
  if (OthersInDetail() || playerCity || IsPlayerUnit()) {
    CentreView(false);
    PlayEffect(kEffectClash);
    // Message 3038 is for a city owned by a nation other than the player's; an unowned city and
    // the player's own both use 3039.
    GameMessage("%s", MessageTextPCS(owner && !playerCity ? 3038 : 3039, leader, city, FormationName(city->Position())));
  }
  if (owner) owner->ReduceFriendship(mine, 1);
  // A player's nation outside any pact takes the attacked owner as its target. Within a pact the
  // target is left alone.
  if (IsPlayerUnit() && owner && mine && !mine->InPact()) mine->SetTarget(owner);

  CUnitList participants;
  const int prepared = g_ArmyBattleServices.m_prepareCityBattle(this, city, participants);
  if (prepared == 2) {
    // The city cannot defend itself.
    const bool underPlayer = leader && leader->IsUnderPlayer();
    if (OthersInDetail() || playerCity || underPlayer) {
      // The first reason that holds is told: no food, then no soldiers, then no lord. A city with
      // neither food nor soldiers therefore reports the food, and the leader's words below make
      // the same choice.
      const u32 why = city->Food() == 0       ? 3047
                      : city->Soldiers() == 0 ? 3048
                      : !city->Lord()         ? 3046
                                              : 3049;
      GameMessage("%s", MessageTextC(why, city));
      if ((playerCity || underPlayer) && leader)
        leader->Say(MessageTextPC(city->Food() == 0 ? 3057 : 3056, leader, city));
    }
    return BeginWar(participants, city->Position(), true);
  }
  if (prepared == 1) {
    if (OthersInDetail()) AnnounceCityBattle(city);
    return BeginWar(participants, city->Position(), false);
  }
  return 0;
}

int CArmyUnit::BeginWar(CUnitList& participants, const CMapPoint& cell, bool skip) {
  // A battle that cannot be set up leaves nothing behind and the game where it was.
  if (!g_ArmyBattleServices.m_startBattle(&participants, this, cell)) {
    g_World.Battle().CleanUp();
    return 0;
  }
  // Noted before the war is started or skipped, so it is the music that was playing ahead of the
  // battle.
  g_World.WarMusicField() = static_cast<u8>(theSoundManager.CurrentMusic());
  if (skip)
    g_World.SkipWar();
  else
    g_World.StartWar();
  return 1;
}

void CArmyUnit::AnnounceUnitBattle(CUnit* defender) {
  // The leaders speak only if one side is the player's, so battles between other nations pass
  // without words.
  if (!defender || (!IsPlayerUnit() && !defender->IsPlayerUnit())) return;
  ExchangeWords(Leader(), defender->Leader());
}

void CArmyUnit::AnnounceCityBattle(CCity* city) {
  if (!city || (!IsPlayerUnit() && !city->IsPlayerCity())) return;
  // The unit standing on the city's cell speaks for the city; without one there is no exchange.
  const CUnit* defender = g_World.Map().UnitAt(city->Position());
  if (!defender) return;
  ExchangeWords(Leader(), defender->Leader());
}
