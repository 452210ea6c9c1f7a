// The succession of a dead king: the heir by kinship or ability (a player names one), the
// nation's relations begun afresh, the revolts of the other cities' best generals and the
// generals' loyalty toward the new king.
#include "app/boxes/GameMessages.h"
#include "turn/DeathServices.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u32 kGeneralsOfNation = kPersonQueryInUse | kPersonQueryKindGeneral;
constexpr u32 kCityGenerals = kGeneralsOfNation | kPersonQueryAmongGenerals;
constexpr u8 kReignContinued = 1;
constexpr u8 kReignEndedWithoutHeir = 3;
constexpr u16 kAccessionYearMax = 60000;
constexpr u32 kKinFriendship = 2;
// Royal standing outweighs the other terms: a royal of 16 who is not the king's son scores 2016, a
// son of 40 who is not royal 100 + 30 + 40 = 170. Being a son is worth 30 years of age.
constexpr u32 kRoyalScore = 2000;
constexpr u32 kKinScore = 100;
constexpr u32 kSonScore = 30;
constexpr u32 kSameCultureFactor = 4;

u32 Scenario() { return g_World.Option(kOptionScenario); }

// A story heir: the person of the id, when he is a general of the nation.
CGeneral* StoryHeir(u16 id, const CNation* nation) {
  CGeneral* heir = FindGeneralById(id);
  return heir && heir->IsGeneral() && heir->Nation() == nation ? heir : nullptr;
}

// A null here is no failure: KinshipHeir then goes on to score the relatives. In scenario 3 person
// 419 is tried only when 509 was not found or his event is not done.
CGeneral* StoryHeirOf(const CGeneral* king, const CNation* nation) {
  if (nation->IsPlayer()) return nullptr;
  if (Scenario() == 2 && nation->Code() == 45) {
    if (king->Id() == 353 && g_World.IsEventDone(34)) return StoryHeir(360, nation);
    if (king->Id() == 360 && g_World.IsEventDone(36)) return StoryHeir(356, nation);
  } else if (Scenario() == 3 && nation->Code() == 50) {
    CGeneral* heir = g_World.IsEventDone(41) ? StoryHeir(509, nation) : nullptr;
    if (!heir && g_World.IsEventDone(43)) heir = StoryHeir(419, nation);
    return heir;
  }
  return nullptr;
}

// The story heirs take the throne without revolts.
bool IsStoryHeir(const CGeneral* successor, const CNation* nation) {
  const u16 id = successor->Id();
  if (Scenario() == 2 && nation->Code() == 45)
    return (id == 360 && g_World.IsEventDone(34)) || (id == 356 && g_World.IsEventDone(36));
  if (Scenario() == 3) return (id == 299 && g_World.IsEventDone(41)) || (id == 509 && g_World.IsEventDone(43));
  return false;
}

// Of two candidates with an equal score, the later one wins half the time.
bool LaterWinsTie() { return Random(2) != 0; }

u32 TieKey(const CGeneral* p) { return 300u * p->AbilitySum() + p->Merit(); }

// The relations toward another nation begin afresh: friendship f both ways, no treaty, no
// alliance.
void BeginRelations(CNation* nation, CNation* other, u8 friendship) {
  nation->SetFriendship(other, friendship);
  other->SetFriendship(nation, friendship);
  nation->TreatyTurnsRef(g_World.IndexOf(other)).Set(0);
  other->TreatyTurnsRef(g_World.IndexOf(nation)).Set(0);
  nation->EndAllianceWith(other);
}

// A consort of the new king of whom the general is the brother or uncle (elder side), or the
// nephew (younger side).
bool IsConsortsKin(const CGeneral* general, const CGeneral* king, bool elderSide) {
  CWifeList consorts;
  consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, king);
  for (const CWife* w : consorts) {
    if (elderSide && (general->IsSister(w) || general->IsNiece(w))) return true;
    if (!elderSide && general->IsAunt(w)) return true;
  }
  return false;
}

}  // namespace

// ---- choosing the heir ----

CGeneral* ChooseSuccessor(CGeneral* king) {
  // Cleared first on all paths, because KingDies reads the flag later and a true left from an
  // earlier succession would open the chronicle dialog.
  g_World.HeirlessFlagField() = false;
  CNation* nation = king ? king->Nation() : nullptr;
  if (!nation) return nullptr;
  if (!nation->IsPlayer()) {
    CGeneral* heir = KinshipHeir(king);
    return heir ? heir : AbilityHeir(king);
  }
  CGeneralList relatives;
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  for (CGeneral* p : generals)
    if (p != king && king->IsRelative(p)) relatives.AddTail(p);
  // Naming nobody in the scene leads to the same end as having no relatives: the nation passes
  // from the player to the computer.
  if (!relatives.IsEmpty())
    if (CGeneral* named = g_DeathServices.m_successionScene(king, nation, relatives)) return named;

  // Removed before the check, or this nation would itself count as a player nation left. The
  // nation lives on under AbilityHeir's choice; only a null from there makes KingDies bring it
  // down.
  g_World.RemovePlayerNation(nation);
  if (NoPlayerNationLeft()) g_World.EndGame(1);
  GameMessage("%s", MessageTextP(193, king));
  g_World.HeirlessFlagField() = true;
  g_DeathServices.m_heirlessNationScene(nation);
  return AbilityHeir(king);
}

// A story heir comes first, then the relative with the highest score. Equal scores go to TieKey,
// and a random draw decides only when those match too. Null when no relative serves among the
// nation's generals, which for a computer nation sends ChooseSuccessor on to AbilityHeir.
CGeneral* KinshipHeir(CGeneral* king) {
  CNation* nation = king ? king->Nation() : nullptr;
  if (!nation) return nullptr;
  if (CGeneral* heir = StoryHeirOf(king, nation)) return heir;
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  CGeneral* best = nullptr;
  u32 bestScore = 0;
  for (CGeneral* p : generals) {
    if (p == king || !king->IsRelative(p)) continue;
    const u32 score = (p->IsRoyal() ? kRoyalScore : kKinScore) + (king->IsSon(p) ? kSonScore : 0u) + p->Age();
    bool wins = !best || score > bestScore;
    if (best && score == bestScore) {
      const u32 mine = TieKey(p);
      const u32 theirs = TieKey(best);
      wins = mine < theirs || (mine == theirs && LaterWinsTie());
    }
    if (wins) {
      best = p;
      bestScore = score;
    }
  }
  return best;
}

// Kinship is not asked here, so KingDies has to test the result with IsRelative. Null means the
// nation has no general besides the king. On equal scores the older wins, and equal ages are drawn
// by lot.
CGeneral* AbilityHeir(CGeneral* king) {
  CNation* nation = king ? king->Nation() : nullptr;
  if (!nation) return nullptr;
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  const u8 culture = king->OriginCulture();
  CGeneral* best = nullptr;
  u32 bestScore = 0;
  for (CGeneral* p : generals) {
    if (p == king) continue;
    const u32 score = p->AbilitySum() * (p->OriginCulture() == culture ? kSameCultureFactor : 1u);
    bool wins = !best || score > bestScore;
    if (best && score == bestScore)
      wins = p->Age() > best->Age() || (p->Age() == best->Age() && LaterWinsTie());
    if (wins) {
      best = p;
      bestScore = score;
    }
  }
  return best;
}

// ---- the death of a king ----

CGeneral* KingDies(CGeneral* king, CNation* conqueror) {
  CNation* nation = king ? king->Nation() : nullptr;
  if (!nation) return nullptr;
  CChronicle& chronicle = g_World.Chronicle();
  // Read before ChooseSuccessor, which may take the nation from the player; comparing player with
  // IsPlayer afterwards shows whether it did.
  const bool single = nation->CityCount() < 2;
  const bool story = g_World.IsEventDone(43) && king->Id() == 509 && nation->Code() == 50;
  const bool player = nation->IsPlayer();

  CGeneral* successor = ChooseSuccessor(king);
  const bool lostToComputer = player && !nation->IsPlayer();
  if (!successor) {
    if (lostToComputer) g_World.AddPlayerNation(nation);
    chronicle.AddReign(king, kReignEndedWithoutHeir);
    if (!conqueror) chronicle.AddEvent(kChronicleWorld, MessageTextN(9195, nation), nullptr);
    nation->Fall(conqueror, nullptr);
    return nullptr;
  }

  const bool relative = king->IsRelative(successor);
  if (!relative) {
    // The nation is a player's again only while AddReign runs, so the chronicle meets it as one;
    // after that it goes on under the computer.
    if (lostToComputer) g_World.AddPlayerNation(nation);
    chronicle.AddReign(king, kReignEndedWithoutHeir);
    if (lostToComputer) g_World.RemovePlayerNation(nation);
    if (g_World.HeirlessFlagField()) g_DeathServices.m_chronicleDialog(nation);
  } else {
    chronicle.AddReign(king, kReignContinued);
    // Taken while the dead king is still the nation's king; CrownSuccessor replaces him further
    // down.
    nation->SuccessionRelationField() = nation->SuccessionRelation(successor);
    nation->SetPredecessorName(king->Name());
    nation->ChildrenAtAccessionField() = 0;
    const u16 year = g_World.Year();
    nation->AccessionYearField() = year < kAccessionYearMax ? year : kAccessionYearMax;
    nation->ReignSeasonsField() = 0;
  }
  // The order matters. CrownSuccessor begins the relations afresh, so the friendship for related
  // kings comes after it or would be overwritten. Revolts come before SuccessionLoyalty, which
  // then collects only the generals still in the nation.
  CrownSuccessor(successor, king);
  successor->BecomeKing();
  if (!single) SuccessionRevolts(successor, king, nation);
  RefreshSonsInLaw(nation, successor);
  if (relative) {
    SuccessionLoyalty(successor);
    for (u32 i = 0; i < kNationCount; ++i) {
      CNation* other = g_World.Nation(i);
      if (other == nation || !other->Exists()) continue;
      const CGeneral* otherKing = other->King();
      if (otherKing && otherKing->IsInUse() && otherKing->IsRelative(successor))
        nation->AddFriendshipMutual(other, kKinFriendship);
    }
    // SuccessionLoyalty passes over the successor, so his own marks are cleared here.
    successor->SetFormerNation(CGeneral::kNoNation);
    successor->SetIncited(false);
  }
  if (!story || successor->Id() != 419) GameMessage("%s", MessageTextP(202, successor));
  return successor;
}

CNation* CrownSuccessor(CGeneral* successor, CGeneral*) {
  CNation* nation = successor ? successor->Nation() : nullptr;
  if (!nation) return nullptr;
  // The field holds the person's index, not the Id() that the story checks compare.
  nation->KingIdField() = successor->Index();
  nation->SetTarget(nullptr);
  nation->DetachRelations();
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    if (other == nation || !other->Exists()) continue;
    CGeneral* otherKing = other->King();
    // A nation without a king in use is passed over and keeps what DetachRelations left.
    if (!otherKing || !otherKing->IsInUse()) continue;
    BeginRelations(nation, other, g_DeathServices.m_initialFriendship(successor, otherKing));
  }
  return nation;
}

// ---- what the new king's nation does ----

void SuccessionRevolts(CGeneral* successor, CGeneral*, CNation* nation) {
  if (!successor || !nation || IsStoryHeir(successor, nation)) return;
  // A rebel takes his city out of the nation's list: walk a copy made first.
  CCityList cities;
  for (CCity* city : nation->Cities()) cities.AddTail(city);
  const CCity* capital = successor->City();
  for (CCity* city : cities) {
    // The copy can be out of date: an earlier rebel may have taken this city too.
    if (city == capital || city->OwnerNation() != nation) continue;
    // Only the city's best general can lead a revolt. A lord related to the new king prevents it,
    // and so does a best general related or bound to him.
    CGeneral* best = city->BestGeneralByAbilities(kCityGenerals, 0);
    if (!best || best->City() == capital) continue;
    const CGeneral* lord = city->Lord();
    if (lord && lord->IsRelative(successor)) continue;
    if (best->IsRelative(successor) || best->IsBoundTo(successor)) continue;
    // Distance of culture drives the revolt: a distance of 3 passes 30 to Chance, a distance of 0
    // passes 0.
    if (!Chance(static_cast<u16>(10u * best->CultureDistance(successor)))) continue;
    city->NotifyMainWindow(false);
    best->Say(MessageTextPPP(194, best, successor, nullptr));
    city->MakeLord(best);
    g_DeathServices.m_rebel(best, false, false);
  }
}

void SuccessionLoyalty(CGeneral* successor) {
  CNation* nation = successor ? successor->Nation() : nullptr;
  if (!nation) return;
  const bool wasSonInLaw = successor->IsSonInLaw();
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  for (CGeneral* p : generals) {
    if (p == successor) continue;
    const u32 loyalty = p->Loyalty();
    // The first matching branch decides, so a brother bound to the new king gains loyalty instead
    // of losing it.
    if (successor->IsSon(p) || successor->IsGrandson(p) || p->IsBoundTo(successor)) {
      p->LoyaltyField().Assign(loyalty + Random(10));
    } else if (successor->IsElderBrother(p) || successor->IsNephew(p) ||
               (wasSonInLaw && IsConsortsKin(p, successor, true))) {
      // The draw stays below its argument, so a loyalty of 80 ends between 1 and 80 and needs no
      // guard against wrapping.
      p->LoyaltyField().Assign(loyalty - Random(static_cast<u16>(loyalty)));
      InciteByKinship(p, successor, 3);
    } else if (successor->IsYoungerBrother(p) || successor->IsUncle(p) ||
               (wasSonInLaw && IsConsortsKin(p, successor, false))) {
      const u32 loss = Random(10);
      p->LoyaltyField().Assign(loyalty > loss ? loyalty - loss : 0u);
      InciteByKinship(p, successor, 6);
    } else {
      // The + 1 leaves a risk even at distance 0, a loss of 0 to 9; at distance 3 it is 0 to 39.
      // The comparison below keeps the unsigned difference from wrapping.
      const u32 loss = Random(static_cast<u16>((p->CultureDistance(successor) + 1u) * 10u));
      p->LoyaltyField().Assign(loyalty > loss ? loyalty - loss : 0u);
      InciteByKinship(p, successor, 2);
    }
  }
}

// Loyalty is read here, so callers lower it before the call. With loyalty 60, culture distance 3,
// politics 80 and wits 80 the odds are 40 + 6 - 30 = 16; divisor 2 makes that 8, divisor 6 makes
// it 2. The flag is only set here, not cleared.
void InciteByKinship(CGeneral* general, CGeneral* king, u32 divisor) {
  if (!general || !king) return;
  const int discontent = 100 - general->Loyalty();
  int odds = (discontent > 0 ? discontent : 0) + 2 * general->CultureDistance(king) -
             (king->Politics() / 4 + king->Wits() / 8);
  if (odds < 0) odds = 0;
  if (Chance(static_cast<u16>(static_cast<u32>(odds) / (divisor > 1 ? divisor : 1u)))) general->SetIncited(true);
}

void RefreshSonsInLaw(CNation* nation, CGeneral* successor) {
  if (!nation) return;
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  for (CGeneral* general : generals) general->UpdateSonInLawFlag(successor);
}
