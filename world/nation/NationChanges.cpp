// Changes of a nation as a whole: its fall, the cutting of every relation toward it, a culture
// item with the technology it brings, the dismissal of a general and a king's abdication.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Dialogs.h"
#include "events/Events.h"
#include "events/scenes/AbdicationScene.h"
#include "turn/Turn.h"
#include "world/map/Road.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u8 kChronicleWorldLine = 1;
constexpr u8 kChronicleNationLine = 2;
constexpr u8 kNoticeFall = 4;
constexpr u8 kOrdinaryClass = 4;
constexpr u8 kReignAbdicated = 4;
constexpr u16 kAccessionYearMax = 60000;
constexpr u8 kCountMax = 255;
constexpr u32 kRelativeFriendship = 2;

void PlayEffect(int id) { theSoundManager.PlayEffect(id, FALSE, 1, 0); }

void AddChronicle(u8 kind, const char* text, const CNation* nation) { g_World.Chronicle().AddEvent(kind, text, nation); }

}  // namespace

// ---- the fall ----

void CNation::Fall(CNation* conqueror, CCity* spared) {
  // The answer is taken once, before relations, cities and the player entry are dismantled, and
  // every later branch of the fall relies on it.
  const bool player = IsPlayer();
  if (conqueror) AddChronicle(kChronicleWorldLine, MessageTextNN(9193, this, conqueror), nullptr);
  if (player) AddChronicle(kChronicleNationLine, MessageTextN(9239, this), this);
  ShowDisasterNotice(kNoticeFall, MessageTextS(203, Name()), Index(), -1);
  DetachRelations();

  // Releasing a city takes it out of the list: walk a copy.
  CCityList cities;
  for (CCity* city : m_cities) cities.AddTail(city);
  for (CCity* city : cities) city->Release();
  m_cities.RemoveAll();

  const u8 me = Index();
  // Persons refer to their former nation by index. The link is cut here because the record is
  // emptied by Reset below, and an index left behind would then point at a fallen nation.
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* person = g_World.General(i);
    if (person->IsInUse() && person->FormerNationIndex() == me) person->SetFormerNation(kNoNation);
  }

  if (conqueror) {
    for (u32 i = 0; i < kCultureItemCount; ++i) {
      // Only items that this nation owns and the conqueror lacks change hands. An item both own is
      // passed over, with no popup and no score.
      if (!OwnsCultureItem(i) || conqueror->OwnsCultureItem(i)) continue;
      CCultureItem* item = g_World.CultureItem(i);
      TakeCultureItem(i);
      if (conqueror->IsPlayer()) {
        PlayEffect(0);
        ShowCultureItemPopup(item, MessageTextNS(3193, this, item->Name()));
      }
      // The conqueror's cities gain the item's technology, except the spared city. The scene flag
      // is off, and the result is ignored because the score point is due for each item taken,
      // whether or not a city crossed a technology step.
      conqueror->AcquireCultureItem(item, true, false, spared);
      AddItemScore(conqueror, 1);
    }
  }

  if (player) {
    // The player entry must go before the question is asked, or this nation would still count as a
    // remaining player.
    g_World.RemovePlayerNation(this);
    if (NoPlayerNationLeft()) g_World.EndGame(1);
  }
  for (u32 i = 0; i < kRoadCount; ++i) {
    CRoad* road = g_World.Road(i);
    if (road->InUse() && road->OwnerNation() == this) road->Clear();
  }
  if (player) {
    // The story and the chronicle dialog are handed this nation, so both have to run while its
    // record is still filled, ahead of Reset.
    StoryOnNationFall(this);
    CChronicleDlg(this, nullptr).DoModal();
  }
  Reset();
  // Leaving the turn order and the test for a last nation come after Reset, so that test sees the
  // world without the fallen nation.
  g_World.TurnOrder().Remove(this);
  if (LastNation()) g_World.EndGame(2);
}

void CNation::DetachRelations() {
  // The index is used to address the other nations' tables, so a record without a valid index is
  // turned away here.
  const u8 me = Index();
  if (me >= kNoNation) return;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (n == this || !n->Exists()) continue;
    // Relations are kept on both sides, so friendship, treaty turns and alliance bit are each
    // cleared twice: in the other nation's entry for this one and in this nation's entry for the
    // other.
    n->FriendshipRef(me).Set(0);
    FriendshipRef(i).Set(0);
    n->BreakTreaty(this);
    // Without this nation's existence the treaty is not broken above; the counters go anyway.
    n->TreatyTurnsRef(me).Set(0);
    TreatyTurnsRef(i).Set(0);
    n->AllianceBitRef(me).Set(0);
    AllianceBitRef(i).Set(0);
    n->SetStance(me, 0);
    // Pacts aimed at this nation lose their purpose. The leader that the other nation follows is
    // released first, then the pact it leads itself, and the target is cleared last.
    if (n->TargetIndex() == me) {
      if (CNation* leader = n->PactLeader()) leader->EndPact();
      if (n->PactState() == kPactLeads) n->EndPact();
      n->SetTarget(nullptr);
    }
    if (n->PactFollower() == this) n->EndPact();
    if (n->PactLeader() == this) {
      EndPact();
      // EndPact runs on this nation as the leader. The second test clears a follower link that is
      // still there afterwards.
      if (n->PactLeader() == this) n->SetPactFollowing(nullptr);
    }
  }
}

// ---- culture items ----

bool CNation::AcquireCultureItem(CCultureItem* item, bool announce, bool scene, const CCity* spared) {
  // A scene is only possible together with an announcement.
  if (!announce) scene = false;
  const u8 index = g_World.IndexOf(item);
  // An item already owned returns false before the loop, so its technology cannot be added to the
  // cities a second time.
  if (!item || index >= kCultureItemCount || OwnsCultureItem(index)) return false;
  bool crossed = false;
  for (CCity* city : m_cities) {
    if (city == spared || city->HasCultureItem(index)) continue;
    // The compound assignment calls RaiseTech even when an earlier city has already set the flag.
    // A short-circuit "or" would leave the remaining cities without the technology.
    crossed |= city->RaiseTech(item->Technology(), item->Amount(), announce, scene) != 0;
  }
  GiveCultureItem(index);
  return crossed;
}

// ---- generals and kings ----

void CNation::DismissGeneral(CGeneral* person) {
  if (!person || !person->IsInUse()) return;
  if (IsPlayer()) person->Say(MessageTextPP(7544, person, King()));
  m_generalsDismissed = AddCapU8(m_generalsDismissed, 1, kCountMax);
  // Read before Release, as the pupil notice and the chronicle line depend on the state he is
  // still in.
  const bool underPlayer = person->IsUnderPlayer();
  if (underPlayer && person->HasPupil()) {
    PlayEffect(1);
    GameMessage("%s", MessageTextPP(9386, person, person->Pupil()));
  }
  if (underPlayer && person->AbilityClass() != kOrdinaryClass)
    AddChronicle(kChronicleNationLine, MessageTextPS(9324, person, person->ClassTitle()), this);
  // His army's soldiers go back to his city.
  person->Release(true, true);
  // A liege under the same king is given up, while one who serves another king is kept.
  if (const CGeneral* liege = person->Liege(); liege && liege->King() == King()) person->SetLiege(CGeneral::kNoPerson);
  person->SetFormerNation(Index());
}

void CNation::Abdicate() {
  if (!IsPlayer()) return;
  CGeneral* old = King();
  if (!old) return;
  CAbdicationScene scene(old, this);
  scene.Run();
  CGeneral* heir = scene.Heir();
  // If the scene yields no heir, the old king himself or a person no longer in use, the method
  // ends here with the nation's fields unchanged.
  if (!heir || heir == old || !heir->IsInUse()) return;

  AddChronicle(kChronicleNationLine, MessageTextPP(9241, old, heir), this);
  AddChronicle(kChronicleWorldLine, MessageTextPPN(9197, old, heir, this), nullptr);
  // The reign is recorded while the nation still holds the old king's accession year and season
  // count, which are overwritten below.
  g_World.Chronicle().AddReign(old, kReignAbdicated);

  // The relation is worked out before BecomeKing and Abdicate change the standing of either man.
  m_successionRelation = SuccessionRelation(heir);
  SetPredecessorName(old->Name());
  m_childrenAtAccession = 0;
  const u16 year = g_World.Year();
  // The stored year stops at 60000: year 1200 is kept as it is, year 60500 becomes 60000.
  m_accessionYear = year < kAccessionYearMax ? year : kAccessionYearMax;
  m_reignSeasons = 0;

  heir->BecomeKing();
  if (CityCount() >= 2) SuccessionRevolts(heir, old, this);
  old->Abdicate();
  RefreshSonsInLaw(this, heir);
  SuccessionLoyalty(heir);
  // The steps above receive the heir as an argument. This method writes the king index only once
  // they have run.
  m_king = heir->Index();

  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    if (other == this || !other->Exists()) continue;
    const CGeneral* king = other->King();
    // Each other nation whose king is a relative of the heir gains 2 points of friendship, in both
    // directions.
    if (king && king->IsRelative(heir)) AddFriendshipMutual(other, kRelativeFriendship);
  }
  heir->SetFormerNation(kNoNation);
  heir->SetIncited(false);

  RebuildRoadLinks();
  if (CCity* city = old->City()) city->SortGenerals();
  if (CCity* city = heir->City()) city->SortGenerals();
  PlayEffect(0);
  GameMessage("%s", MessageTextP(10684, heir));
}
