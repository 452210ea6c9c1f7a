// The death of a person: the one place where a person's slot is given back. Everything that
// pointed at him lets go, a king's throne and consorts pass to his heir, and the family links
// of his descendants become one fresh dead id.
#include "app/boxes/GameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/sound/SoundManager.h"
#include "events/Events.h"
#include "turn/Turn.h"
#include "units/Unit.h"
#include "units/UnitServices.h"
#include "world/map/Road.h"
#include "world/person/LifeServices.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u8 kPlainClass = 4;
constexpr u16 kStoryPersonId = 446;
// The chain of the person whose removal closes it.
constexpr u32 kStoryChainOfHisRemoval = 12;
constexpr u16 kEventPersonId = 32;
constexpr u32 kEventOfHisDeath = 3;
constexpr u8 kReignEndedWithoutHeir = 3;

// The dead id of one death: taken, and the world's counter advanced, when a first link is
// rewritten, so that a death inside this one (a son waiting for his debut) takes its own.
class CDeadId {
 public:
  u16 Take() {
    if (!m_taken) {
      u16& next = g_World.NextDeadIdField();
      m_id = next;
      if (next < 0xFFFF) ++next;
      m_taken = true;
    }
    return m_id;
  }

 private:
  u16 m_id = 0;
  bool m_taken = false;
};

// Persons in use other than the one who dies are generals or kings, and some placed city is
// owned.
bool GeneralsAndCitiesLeftBesides(const CGeneral* dying) {
  CGeneralList persons;
  persons.Collect(kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  bool any = false;
  for (const CGeneral* p : persons)
    if (p != dying) any = true;
  CCityList cities;
  return any && cities.Collect(kCityQueryPlaced | kCityQueryOwned) != 0;
}

CNation* ActingNation() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

}  // namespace

void CGeneral::Die(CNation* captor, bool noSuccession) {
  if (!IsInUse()) return;
  const u16 me = Index();
  const bool natural = captor == nullptr;
  CChronicle& chronicle = g_World.Chronicle();

  if (IsGeneral() && IsUnderPlayer() && natural && AbilityClass() != kPlainClass)
    chronicle.AddEvent(kChronicleNation, MessageTextPS(9325, this, ClassTitle()), Nation());
  if (m_id == kStoryPersonId && natural)
    g_World.StoryBits() =
        (g_World.StoryBits() | StoryDoneBit(kStoryChainOfHisRemoval)) & ~StoryOpenBit(kStoryChainOfHisRemoval);
  StoryOnRulerDeath(this);

  const bool wasKing = IsKing();
  CNation* nation = wasKing ? Nation() : nullptr;
  CGeneral* heir = nullptr;
  if (wasKing && !noSuccession) {
    heir = g_PersonLifeServices.m_kingDies(this, captor);
    StatusShowNation(ActingNation());
    RebuildRoadLinks();
    if (heir) {
      if (heir->IsUnderPlayer()) chronicle.AddEvent(kChronicleNation, MessageTextPPP(9240, this, heir, nullptr), nation);
      chronicle.AddEvent(kChronicleWorld, MessageTextPPN(9196, this, heir, nation), nullptr);
    }
  } else if (wasKing) {
    chronicle.AddReign(this, kReignEndedWithoutHeir);
    if (nation) {
      nation->SetPredecessorName(Name());
      nation->SuccessionRelationField() = 0;
    }
  }

  if (CUnit* unit = Unit()) unit->Disband(natural, true);
  CUnitList sentOut;
  sentOut.CollectSentOut();
  for (CUnit* unit : sentOut)
    if (unit->IsUsed() && unit->TargetKind() == kTargetKindGeneral && unit->TargetId() == me) unit->OrderReturnHome();
  for (u32 i = 0; i < kDaughterCount; ++i) {
    CDaughter* daughter = g_World.Daughter(i);
    if (daughter->IsInUse() && daughter->Father() == this) daughter->Clear();
  }
  if (wasKing) {
    PassConsortsTo(heir);
  } else {
    for (u32 i = 0; i < kWifeCount; ++i) {
      CWife* consort = g_World.Wife(i);
      if (consort->IsMarried() && consort->HusbandIndex() == me) consort->Clear();
    }
  }

  CCity* city = City();
  const bool wasLord = IsCityLord();
  const bool underPlayer = IsUnderPlayer();
  if (IsGeneral() || wasKing) {
    MoveToCity(nullptr);
    if (wasLord && city) city->SortGenerals();
  }

  CGeneralList persons;
  persons.Collect(kPersonQueryInUse);
  for (CGeneral* p : persons)
    if (p != this && p->m_liege == me) p->m_liege = kNoPerson;
  for (CGeneral* p : persons) {
    if (p == this || p->m_tutor != me) continue;
    if (underPlayer) {
      theSoundManager.PlayEffect(1, FALSE, 1, 0);
      GameMessage("%s", MessageTextPPP(9383, this, p, nullptr));
    }
    p->m_tutor = kNoPerson;
    break;
  }
  if (wasKing)
    for (CGeneral* p : persons)
      if (p != this && p->IsChild() && p->m_father == me) p->m_tutor = kNoPerson;

  CDeadId deadId;
  for (CGeneral* p : persons) {
    if (p == this) continue;
    if (p->m_father == me) {
      if (p->IsAwaitingDebut())
        p->Die(nullptr, false);
      else
        p->m_father = deadId.Take();
    }
    if (p->IsInUse() && p->m_grandfather == me) p->m_grandfather = deadId.Take();
  }
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* consort = g_World.Wife(i);
    if (consort->IsInUse() && consort->FatherIndex() == me) consort->FatherField() = deadId.Take();
  }

  if (wasKing && nation && nation->Exists()) {
    RefreshSonsInLaw(nation, heir);
    CapNationArmiesToLeaders(nation);
  }
  if (!GeneralsAndCitiesLeftBesides(this)) g_World.EndGame(3);
  if (g_World.Option(kOptionScenario) == 0 && m_id == kEventPersonId) g_World.MarkEventDone(kEventOfHisDeath);
  Reset();
}
