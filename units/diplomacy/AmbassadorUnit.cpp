/*
 * Takes an envoy's gold and one order from the home city to a foreign king and turns the order
 * into a single negotiation. Each ExecuteOrder call on a diplomatic order looks up the king's city
 * again, walks toward it and, once within one cell, repeats the checks before the negotiation runs
 * through g_EnvoyServices. The Can tests are silent and gate the negotiation itself, while the
 * Check tests and the arrival checks can also tell the player why something fails. Gold lives in
 * m_gold and is settled with a city at launch and disband, and map marks follow the position only
 * through MoveTo, SetPosition and RemoveFromMap.
 */
#include "units/diplomacy/AmbassadorUnit.h"

#include "app/boxes/GameMessages.h"
#include "events/scenes/NegotiationScene.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

// A treaty counter from which no further alliance is proposed.
constexpr u8 kTreatyNoAlliance = 36;

// The scene lives on the stack, so it is built, run and destroyed within this call. What Run
// returns travels back through Negotiate to the caller of the action.
int NegotiateInScene(CAmbassadorUnit* envoy, CNation* nation, u32 action) {
  CNegotiationScene scene(envoy, nation, action);
  return scene.Run();
}

constexpr CEnvoyServices kDefaultEnvoyServices = {NegotiateInScene};

// The range test holds only while the six envoy codes stay contiguous, 34 to 39: 33 and 40 both
// fail.
constexpr bool IsEnvoyAction(u32 action) { return action >= kUnitActionAlliance && action <= kUnitActionGift; }

// The own nation is in a joint pact whose target is the nation.
bool IsPledgedAgainst(const CNation* own, const CNation* nation) {
  // Both parts are needed: a target without a pact does not count as a pledge, and a null nation
  // on either side gives false.
  return own && nation && own->InPact() && own->Target() == nation;
}

// The partner of the own nation's pact: the nation that follows it, else the one it follows.
CNation* PactPartnerOf(const CNation* own) {
  if (!own) return nullptr;
  CNation* follower = own->PactFollower();
  return follower ? follower : own->PactLeader();
}

// The message that the king of the order can no longer be met, by action.
u32 KingGoneMessage(u32 action) {
  // The gift has no case of its own and takes 2213 from the default, as does a code outside the
  // list.
  switch (action) {
    case kUnitActionAlliance: return 2206;
    case kUnitActionMarriage: return 2208;
    case kUnitActionBreak: return 2210;
    case kUnitActionThreat: return 2212;
    case kUnitActionJointWar: return 2215;
    default: return 2213;
  }
}

// The text is passed as an argument of "%s" and not as the format, so a percent sign in a message
// is printed as it is.
void Show(bool show, u32 message) {
  if (show) GameMessage("%s", MessageText(message));
}

}  // namespace

CEnvoyServices g_EnvoyServices = kDefaultEnvoyServices;

void ResetEnvoyServices() { g_EnvoyServices = kDefaultEnvoyServices; }

// ---- record and map ----

void CAmbassadorUnit::Reset() {
  // The gold is dropped here without crediting a city; Disband is the way to give it back.
  m_gold = 0;
  CUnit::Reset();
}

// Only the difference from the gold already held is settled, so a relaunch does not charge twice.
// With 100 held and 300 asked the city pays 200; with 300 held and 100 asked it gets 200 back.
void CAmbassadorUnit::Launch(const CMapPoint& point, CGeneral* general, u32 gold) {
  if (!general) return;
  const u16 old = m_gold;
  m_gold = static_cast<u16>(gold < kMaxGold ? gold : kMaxGold);
  if (CCity* city = general->City()) {
    // The branch keeps both subtractions from going negative; equal amounts take the second one
    // and add 0.
    if (m_gold > old)
      city->GoldField() = SubSatU16(city->Gold(), static_cast<u16>(m_gold - old));
    else
      CWordMax50000(city->GoldField()).Add(old - m_gold);
  }
  CUnit::Launch(point, general);
}

// The home city is looked up before the base disbands the record. The gold is zeroed in every
// case, so without returnGold or without a home city it is gone.
void CAmbassadorUnit::Disband(bool returnGold, bool leaveList) {
  CCity* home = HomeCity();
  if (home && returnGold) CWordMax50000(home->GoldField()).Add(m_gold);
  m_gold = 0;
  CUnit::Disband(returnGold, leaveList);
}

// Only the new cell is marked. A unit that already stands on the map must go through MoveTo, or
// its old cell keeps the mark.
void CAmbassadorUnit::SetPosition(const CMapPoint& point) {
  PositionField() = point;
  if (CGeneral* leader = Leader()) leader->PositionField() = point;
  if (IsInTable()) MarkCell(point, true);
}

// The old cell is cleared first, because SetPosition overwrites the position needed to find it.
// When both cells are the same, clearing and then setting leaves the mark on.
void CAmbassadorUnit::MoveTo(const CMapPoint& point) {
  if (IsUsed() && IsInTable()) MarkCell(Position(), false);
  SetPosition(point);
}

void CAmbassadorUnit::RemoveFromMap() {
  if (IsInTable()) MarkCell(Position(), false);
}

// Kind is virtual, so a spy record that runs this shared code gets its own mark and the two kinds
// do not clear each other's.
void CAmbassadorUnit::MarkCell(const CMapPoint& point, bool on) const {
  CWorldMap& map = g_World.Map();
  u8 kind = 0;
  if (Kind(kind) == kUnitKindSpy) {
    if (on)
      map.SetSpyUnitFlag(point);
    else
      map.ClearSpyUnitFlag(point);
  } else if (on) {
    map.SetEnvoyUnitFlag(point);
  } else {
    map.ClearEnvoyUnitFlag(point);
  }
}

// Gold is the only field this class adds to the base record, so it is all that follows the base's
// part.
void CAmbassadorUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_gold);
}

// ---- proposals ----

bool CAmbassadorUnit::CanApproachKing(const CGeneral* person) const {
  // The proposal tests below call this first and then use Nation() and person->Nation() without
  // null checks, so it must keep rejecting a missing nation on either side.
  if (!person || !person->IsInUse() || !person->IsKing()) return false;
  const CNation* own = Nation();
  const CNation* theirs = person->Nation();
  return own && theirs && theirs != own;
}

bool CAmbassadorUnit::CanProposeAlliance(const CGeneral* person) const {
  if (!CanApproachKing(person)) return false;
  const CNation* own = Nation();
  const CNation* theirs = person->Nation();
  // A running treaty does not block a new proposal until its counter reaches the limit: 35 passes,
  // 36 fails.
  return own->TreatyTurns(theirs) < kTreatyNoAlliance && !IsPledgedAgainst(own, theirs);
}

// An own king must exist here, since kinship is judged between him and the person. The daughters
// are collected only for their count, and the number of wives in the world must still be below
// kWifeCount.
bool CAmbassadorUnit::CanProposeMarriage(const CGeneral* person) const {
  if (!CanApproachKing(person)) return false;
  const CGeneral* leader = Leader();
  const CGeneral* ownKing = leader ? leader->King() : nullptr;
  if (!ownKing || ownKing->IsRelative(person)) return false;
  const CNation* own = Nation();
  if (IsPledgedAgainst(own, person->Nation())) return false;
  CDaughterList daughters;
  if (own->CollectMarriageableDaughters(daughters, person) == 0) return false;
  return g_World.WifeCount() < kWifeCount;
}

bool CAmbassadorUnit::CanBreakRelations(const CGeneral* person) const {
  return CanApproachKing(person) && Nation()->HasTreatyWith(person->Nation());
}

bool CAmbassadorUnit::CanThreaten(const CGeneral* person) const { return CanApproachKing(person); }

// Needs a treaty with the king's nation, an own nation that neither follows nor leads a pact, and
// at least one third nation to fight.
bool CAmbassadorUnit::CanProposeJointWar(const CGeneral* person) const {
  if (!CanApproachKing(person)) return false;
  const CNation* own = Nation();
  const CNation* theirs = person->Nation();
  if (!own->HasTreatyWith(theirs) || own->PactFollower() || own->PactLeader()) return false;
  CNationList enemies;
  return CollectJointWarEnemies(enemies, own, theirs) > 0;
}

bool CAmbassadorUnit::CanGiveGift(const CGeneral* person) const {
  if (!CanApproachKing(person)) return false;
  // An envoy without gold can still give, provided the other nation lacks a culture item of the
  // own one.
  return m_gold > 0 || person->Nation()->LacksCultureItemOf(Nation());
}

bool CAmbassadorUnit::CanPropose(u32 action, const CGeneral* person) const {
  switch (action) {
    case kUnitActionAlliance: return CanProposeAlliance(person);
    case kUnitActionMarriage: return CanProposeMarriage(person);
    case kUnitActionBreak: return CanBreakRelations(person);
    case kUnitActionThreat: return CanThreaten(person);
    case kUnitActionJointWar: return CanProposeJointWar(person);
    case kUnitActionGift: return CanGiveGift(person);
    default: return false;
  }
}

bool CAmbassadorUnit::KingDestination(const CGeneral* person, CMapPoint& out) const {
  if (!CanApproachKing(person)) return false;
  const CCity* city = person->City();
  if (!city) return false;
  out = city->Position();
  return true;
}

// Treaties are asked from the candidate's side. If C has a treaty with the own nation and D has
// none with either, the list holds only D and the count is 1.
int CAmbassadorUnit::CollectJointWarEnemies(CNationList& list, const CNation* own, const CNation* target) {
  CNationList existing;
  existing.Collect(kNationQueryExists);
  list.RemoveAll();
  for (CNation* nation : existing)
    if (nation != own && nation != target && !nation->HasTreatyWith(own) && !nation->HasTreatyWith(target))
      list.AddTail(nation);
  return list.GetCount();
}

// ---- checks ----

bool CAmbassadorUnit::CheckNotRelative(const CGeneral* person, bool show) const {
  // A null person fails without a message. Without a leader or an own king there is no kinship to
  // find and the check passes, unlike CanProposeMarriage, which refuses then.
  if (!person) return false;
  const CGeneral* leader = Leader();
  const CGeneral* ownKing = leader ? leader->King() : nullptr;
  if (!ownKing || !ownKing->IsRelative(person)) return true;
  Show(show, 1037);
  return false;
}

bool CAmbassadorUnit::CheckTreaty(const CGeneral* person, bool show) const {
  const CNation* theirs = person ? person->Nation() : nullptr;
  if (theirs && theirs->HasTreatyWith(Nation())) return true;
  Show(show, 1039);
  return false;
}

bool CAmbassadorUnit::CheckJointWarPact(CGeneral* person, bool show) const {
  const CNation* own = Nation();
  const CNation* theirs = person ? person->Nation() : nullptr;
  if (!theirs || !theirs->HasTreatyWith(own)) {
    Show(show, 1289);
    return false;
  }
  // The treaty is settled first, so a nation that has neither a treaty nor a free hand reports
  // only 1289.
  const CNation* partner = PactPartnerOf(own);
  if (!partner) return true;
  if (show) {
    if (partner == theirs)
      GameMessage("%s", MessageTextP(1291, person));
    else
      GameMessage("%s", MessageTextP(1292, partner->King()));
  }
  return false;
}

bool CAmbassadorUnit::IsForeignPerson(const CGeneral* person) const { return person && person->Nation() != Nation(); }

// ---- actions ----

int CAmbassadorUnit::Negotiate(CGeneral* king, u32 action) {
  // A refusal returns before MarkActed, which leaves the unit free to do something else. Once the
  // test passes, the unit has acted whatever the scene returns, and the king's nation is known to
  // exist.
  if (!CanPropose(action, king)) return -1;
  MarkActed();
  return g_EnvoyServices.m_negotiate(this, king->Nation(), action);
}

int CAmbassadorUnit::ProposeAlliance(CGeneral* king) { return Negotiate(king, kUnitActionAlliance); }
int CAmbassadorUnit::ProposeMarriage(CGeneral* king) { return Negotiate(king, kUnitActionMarriage); }
int CAmbassadorUnit::BreakRelations(CGeneral* king) { return Negotiate(king, kUnitActionBreak); }
int CAmbassadorUnit::Threaten(CGeneral* king) { return Negotiate(king, kUnitActionThreat); }
int CAmbassadorUnit::ProposeJointWar(CGeneral* king) { return Negotiate(king, kUnitActionJointWar); }
int CAmbassadorUnit::GiveGift(CGeneral* king) { return Negotiate(king, kUnitActionGift); }

int CAmbassadorUnit::RunDiplomaticAction(CGeneral* king) {
  switch (Action()) {
    case kUnitActionAlliance: return ProposeAlliance(king);
    case kUnitActionMarriage: return ProposeMarriage(king);
    case kUnitActionBreak: return BreakRelations(king);
    case kUnitActionThreat: return Threaten(king);
    case kUnitActionJointWar: return ProposeJointWar(king);
    case kUnitActionGift: return GiveGift(king);
    default: return 0;
  }
}

// ---- the standing order ----

bool CAmbassadorUnit::FindDestination(CMapPoint& out) {
  // Runs at each step of the journey, so a king who has lost his throne or city since the order
  // was given is noticed on the way.
  CGeneral* leader = Leader();
  CGeneral* king = TargetGeneral();
  if (!KingDestination(king, out)) {
    ReportWithEffect1(MessageTextP(KingGoneMessage(Action()), leader), true, true);
    return false;
  }
  const CNation* own = leader ? leader->Nation() : nullptr;
  if (IsPledgedAgainst(own, king->Nation())) {
    // A pledge to fight the king's nation stops only alliance and marriage; the other four actions
    // go on.
    if (Action() == kUnitActionAlliance || Action() == kUnitActionMarriage) {
      ReportWithEffect1(MessageTextPPP(Action() == kUnitActionAlliance ? 2237 : 2238, leader, king, nullptr), true, true);
      return false;
    }
  }
  return true;
}

// Conditions may have changed during the walk, so they are tested again. The checks are looser
// than CanPropose: kinship and the wife count are not looked at, for instance, and Negotiate can
// still answer -1 afterwards.
bool CAmbassadorUnit::CheckOnArrival(CGeneral* king) {
  const CNation* own = Nation();
  const CNation* theirs = king ? king->Nation() : nullptr;
  if (!own || !theirs) return false;
  u32 message = 0;
  switch (Action()) {
    case kUnitActionAlliance:
      if (own->TreatyTurns(theirs) < kTreatyNoAlliance) return true;
      message = 2207;
      break;
    case kUnitActionMarriage: {
      CDaughterList daughters;
      // A lack of daughters fails without a message, unlike the other failing actions.
      return own->CollectMarriageableDaughters(daughters, king) > 0;
    }
    case kUnitActionBreak:
      if (own->HasTreatyWith(theirs)) return true;
      message = 2211;
      break;
    case kUnitActionThreat:
      return true;
    case kUnitActionJointWar: {
      const bool treaty = own->HasTreatyWith(theirs);
      if (treaty && !PactPartnerOf(own)) return true;
      message = treaty ? 2217 : 2216;
      break;
    }
    case kUnitActionGift:
      if (m_gold > 0 || theirs->LacksCultureItemOf(own)) return true;
      message = 2214;
      break;
    default:
      return false;
  }
  ReportWithEffect1(MessageTextPPP(message, Leader(), king, nullptr), true, true);
  return false;
}

int CAmbassadorUnit::ExecuteOrder() {
  // An order without a target is used up by marking the unit as acted.
  if (TargetKind() == kTargetKindNone || TargetId() == kTargetIdNone) {
    MarkActed();
    return 0;
  }
  if (IsEnvoyAction(Action())) return DiplomacyStep();
  if (Action() == kUnitActionMove) return WalkToTarget();
  return 0;
}

// The envoy walks to a cell next to the king's city (it never enters it) and negotiates
// once; then it heads home.
int CAmbassadorUnit::DiplomacyStep() {
  CMapPoint destination;
  if (!FindDestination(destination)) {
    OrderReturnHome();
    WalkToCity();
    return 0;
  }
  // Kept from before the walk, so that HeadHome can tell whether this step has already moved the
  // unit.
  const CMapPoint start = Position();
  WalkToward(destination, nullptr);
  // A distance of 0 or 1 counts as arrived. Farther away the order stays in place and the next
  // call walks on.
  if (MapDistance(destination, Position()) > 1) {
    MarkActed();
    return 0;
  }
  CGeneral* king = TargetGeneral();
  if (CheckOnArrival(king)) {
    // Negotiate marks the unit itself unless it refuses with -1, so this covers the refusal and
    // the unit has acted either way.
    if (RunDiplomaticAction(king) == -1) MarkActed();
    OrderReturnHome();
    return 0;
  }
  HeadHome(start);
  return 0;
}

void CAmbassadorUnit::HeadHome(const CMapPoint& start) {
  OrderReturnHome();
  // An envoy that was already beside the city has not used its walk and may start home at once.
  if (Position() == start)
    WalkToCity();
  else
    MarkActed();
}
