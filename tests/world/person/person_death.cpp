// The death of a person: the dead id of his descendants, a king's throne and consorts, what
// pointed at him, the chronicle and the end of the game.
#include <gtest/gtest.h>

#include "units/UnitServices.h"
#include "world/person/life_fixture.h"

namespace {

// The cases number their own persons from 5 up, because the setup has already put the two kings in
// slots 0 and 1. Where a case leaves the dead id counter alone, the first id handed out is 601.
class PersonDeathTest : public PersonLifeTest {};

TEST_F(PersonDeathTest, SonsAndGrandsonShareOneNewDeadId) {
  CGeneral* father = MakeGeneral(5, m_city);
  CGeneral* elder = MakeGeneral(6, m_city);
  elder->FatherField() = 5;
  CGeneral* younger = MakeChild(7, father, 1195);
  CGeneral* grandson = MakeChild(8, elder, 1198);
  CGeneral* sonInLaw = MakeGeneral(9, m_city);
  // The last argument is the father's index, so this consort is a daughter of person 5 and her
  // link must follow his death too.
  CWife* daughterMarried = MakeConsort(3, sonInLaw, 0, 5);
  g_World.NextDeadIdField() = 640;

  father->Die(nullptr, false);

  EXPECT_TRUE(father->IsFreeSlot());
  EXPECT_EQ(elder->FatherIndex(), 640);
  EXPECT_EQ(younger->FatherIndex(), 640);
  EXPECT_EQ(grandson->GrandfatherIndex(), 640);
  EXPECT_EQ(grandson->FatherIndex(), 6);
  EXPECT_EQ(daughterMarried->FatherIndex(), 640);
  // The counter moves once for the dead man, not once for a link: four links took 640 and the next
  // death would get 641.
  EXPECT_EQ(g_World.NextDeadIdField(), 641);
  // They stay brothers because both father links now hold the same 640.
  EXPECT_TRUE(elder->IsBrother(younger));
  EXPECT_FALSE(m_city->HasGeneral(father));

  // Nobody's father, grandfather or consort's father: the counter stays.
  MakeGeneral(10, m_city)->Die(nullptr, false);
  EXPECT_EQ(g_World.NextDeadIdField(), 641);
}

TEST_F(PersonDeathTest, AWaitingSonDiesWithHisFatherAndTheFamiliesKeepApart) {
  CGeneral* father = MakeGeneral(5, m_city);
  CGeneral* waiting = MakeChild(6, father, 1170);
  waiting->KindAssign(CGeneral::kKindAwaitingDebut);
  CGeneral* waitingsSon = MakeChild(7, waiting, 1195);  // grandfather link: the father
  CGeneral* son = MakeGeneral(8, m_city);
  son->FatherField() = 5;

  // One call frees two slots. The waiting son goes first, so the boy's father link becomes 601 and
  // his grandfather link then becomes 602.
  father->Die(nullptr, false);

  EXPECT_TRUE(waiting->IsFreeSlot());
  // The waiting son's own death took 601, his father's took 602: no two families share an
  // id, so the sons of the two dead men are no brothers.
  EXPECT_EQ(waitingsSon->FatherIndex(), 601);
  EXPECT_EQ(son->FatherIndex(), 602);
  EXPECT_EQ(waitingsSon->GrandfatherIndex(), 602);
  EXPECT_FALSE(son->IsBrother(waitingsSon));
  EXPECT_EQ(g_World.NextDeadIdField(), 603);
}

TEST_F(PersonDeathTest, AKingWithAnHeirPassesHisThroneAndConsorts) {
  MakePlayer(m_nation);
  CGeneral* heir = MakeGeneral(5, m_city);
  // Index 0 is the dying king, which makes the heir his son.
  heir->FatherField() = 0;
  CGeneral* tutor = MakeGeneral(6, m_city);
  CGeneral* prince = MakeChild(7, m_king, 1195);
  prince->SetTutor(6);
  CWife* first = MakeConsort(0, m_king);
  CWife* second = MakeConsort(1, m_king);
  // Face 0 lies below the range tested further down, so a consort who kept her old face would fail
  // there.
  first->FaceField() = second->FaceField() = 0;
  CDaughter* daughter = MakeDaughter(0, first);
  // One general married the heir's daughter, another the old king's.
  CGeneral* heirsSonInLaw = MakeGeneral(8, m_city);
  // The first 5 is the consort's slot, the last one the heir's index. The son-in-law mark is left
  // unset here and set by hand for the old king's son-in-law, so the test sees one mark appear and
  // the other vanish.
  MakeConsort(5, heirsSonInLaw, 0, 5);
  CGeneral* kingsSonInLaw = MakeGeneral(9, m_city);
  MakeConsort(6, kingsSonInLaw, 0, 0);
  kingsSonInLaw->SetSonInLaw(true);
  // Without this the scripted succession returns null and the line ends, as in the next test.
  s_heir = heir;

  // A player's nation puts its messages on stderr; they are captured here just to keep them out of
  // the test output.
  testing::internal::CaptureStderr();
  m_king->Die(nullptr, false);
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(s_successions, 1);
  EXPECT_TRUE(m_king->IsFreeSlot());
  EXPECT_TRUE(heir->IsKing());
  EXPECT_EQ(m_nation->King(), heir);
  for (CWife* consort : {first, second}) {
    EXPECT_EQ(consort->Husband(), heir);
    EXPECT_STRNE(consort->Name(), "Consort");
    EXPECT_STRNE(consort->Name(), "");
    EXPECT_GE(consort->Face(), 59);  // a face of area 0's women, 59..65, or the culture's 168
  }
  // Both consorts are renamed in the same succession and must not draw the same name.
  EXPECT_STRNE(first->Name(), second->Name());
  EXPECT_TRUE(daughter->IsFreeSlot());
  // The tutor himself lives on, yet the king's death cuts the prince's tie to him.
  EXPECT_EQ(prince->TutorIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(prince->FatherIndex(), 601);
  EXPECT_TRUE(tutor->IsGeneral());
  EXPECT_TRUE(heirsSonInLaw->IsSonInLaw());
  EXPECT_FALSE(kingsSonInLaw->IsSonInLaw());
  // The heir serves a player: his nation's history and the world's.
  const CChronicle& chronicle = g_World.Chronicle();
  EXPECT_STREQ(chronicle.Event(0)->Text(), "M9240");
  EXPECT_EQ(chronicle.Event(0)->Kind(), kChronicleNation);
  EXPECT_EQ(chronicle.Event(0)->NationCode(), m_nation->Code());
  EXPECT_STREQ(chronicle.Event(1)->Text(), "M9196");
  EXPECT_EQ(chronicle.Event(1)->Kind(), kChronicleWorld);
  EXPECT_EQ(chronicle.Event(1)->NationCode(), CChronicleEvent::kNoNation);
  // A free third slot proves that the succession wrote two entries and no more.
  EXPECT_TRUE(chronicle.Event(2)->IsFree());
}

TEST_F(PersonDeathTest, WithoutAnHeirTheConsortsAreReleased) {
  CWife* consort = MakeConsort(0, m_king);
  // A running pregnancy must not keep the consort's record in use.
  consort->PregnancyAssign(3);
  m_king->Die(nullptr, false);
  // The succession was asked once and answered with no heir, since the setup leaves the scripted
  // heir null.
  EXPECT_EQ(s_successions, 1);
  EXPECT_TRUE(consort->IsFreeSlot());
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());

  // With noSuccession nobody is asked; the nation keeps his name as the predecessor's.
  CGeneral* king = g_World.General(1);
  king->SetName("Last");
  // Any value but 0 would do: it makes the reset after the death visible.
  m_enemy->SuccessionRelationField() = 4;
  king->Die(m_nation, true);
  // Still the one call from the first king's death, so the second death did not ask for an heir.
  EXPECT_EQ(s_successions, 1);
  EXPECT_STREQ(m_enemy->PredecessorName(), "Last");
  EXPECT_EQ(m_enemy->SuccessionRelationField(), 0);
}

TEST_F(PersonDeathTest, TheChronicleKeepsOnlyNotableNaturalDeathsOfAPlayersGenerals) {
  MakePlayer(m_nation);
  // Ten able generals rank above the plain one.
  for (u16 i = 10; i < 20; ++i) MakeGeneral(i, m_city, 90, 90, 90);
  CGeneral* plain = MakeGeneral(5, m_city, 10, 10, 10);
  // His 95 beats the ten rivals' 90 in the first ability alone, which is enough for class 1
  // although his other two are 10.
  CGeneral* able = MakeGeneral(6, m_city, 95, 10, 10);
  // With 96 he outranks the able general, so a low rank cannot be why his death leaves no entry;
  // the killer passed to Die is.
  CGeneral* executed = MakeGeneral(7, m_city, 96, 10, 10);
  ASSERT_EQ(plain->AbilityClass(), 4);
  ASSERT_EQ(able->AbilityClass(), 1);

  // The two deaths that must leave no entry come before the one that does, so the first chronicle
  // slot can be tested after each.
  plain->Die(nullptr, false);
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());
  executed->Die(m_enemy, false);
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());
  able->Die(nullptr, false);
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9325");
  EXPECT_EQ(g_World.Chronicle().Event(0)->Kind(), kChronicleNation);
  EXPECT_EQ(g_World.Chronicle().Event(0)->NationCode(), m_nation->Code());
}

TEST_F(PersonDeathTest, WhatPointedAtHimLetsGo) {
  MakePlayer(m_nation);
  CGeneral* dead = MakeGeneral(5, m_city);
  CGeneral* vassal = MakeGeneral(6, m_city);
  vassal->SetLiege(5);
  CGeneral* pupil1 = MakeChild(7, nullptr, 1195);
  CGeneral* pupil2 = MakeChild(8, nullptr, 1195);
  pupil1->SetTutor(5);
  pupil2->SetTutor(5);
  CArmyUnit* army = MakeArmy(0, dead, 300);
  // The army stands outside the city's cell but is still in the city's unit list, so the death has
  // to clear both the record and the list entry.
  army->PositionField() = CMapPoint(52, 52);
  m_city->AddUnit(army);
  CGeneral* hunter = MakeGeneral(9, m_enemyCity);
  CArmyUnit* hunting = MakeArmy(1, hunter, 200);
  m_enemyCity->AddUnit(hunting);
  // The enemy's order names person 5 by index; left standing, it would chase an empty slot.
  hunting->SetOrder(kUnitActionMove, kTargetKindGeneral, 5);
  CWife* consort = MakeConsort(0, dead);

  testing::internal::CaptureStderr();
  dead->Die(nullptr, false);
  const std::string output = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(army->IsUsed());
  // A negative position means that the army is no longer in the list.
  EXPECT_LT(m_city->Units().Find(army), 0);
  EXPECT_EQ(hunting->TargetKind(), kTargetKindCity);  // ordered home
  EXPECT_EQ(hunting->TargetId(), g_World.IndexOf(m_enemyCity));
  EXPECT_EQ(vassal->LiegeIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(pupil1->TutorIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(pupil2->TutorIndex(), 5);  // only the first pupil
  EXPECT_EQ(Shown(output, 9383), 1);
  EXPECT_TRUE(consort->IsFreeSlot());
}

TEST_F(PersonDeathTest, TheLastGeneralsDeathEndsTheGame) {
  CGeneral* last = MakeGeneral(6, m_city);
  // Both kings die without a succession, which leaves person 6 as the last general.
  for (u16 i : {0, 1}) g_World.General(i)->Die(nullptr, true);
  EXPECT_NE(g_World.EndKindField(), 3);
  CGeneral* free = g_World.General(5);
  free->KindAssign(CGeneral::kKindFree);
  free->Die(nullptr, false);
  // The death of a free person does not end the game while person 6 still serves.
  EXPECT_NE(g_World.EndKindField(), 3);
  last->Die(nullptr, false);
  EXPECT_EQ(g_World.EndKindField(), 3);
}

TEST_F(PersonDeathTest, StoryAndEventMarksOfTwoPersons) {
  CGeneral* storied = MakeGeneral(5, m_city);
  storied->IdField() = 446;
  g_World.StoryBits() = 1u << 24;
  storied->Die(m_enemy, false);  // not natural: no mark
  EXPECT_EQ(g_World.StoryBits(), 1u << 24);
  // The first death freed slot 5, so the person is built anew with the same id for the natural
  // death.
  storied = MakeGeneral(5, m_city);
  storied->IdField() = 446;
  storied->Die(nullptr, false);
  // The whole word is compared: bit 24 has been cleared as well as bit 25 set.
  EXPECT_EQ(g_World.StoryBits(), 1u << 25);

  g_World.SetOption(kOptionScenario, 0);
  CGeneral* historical = MakeGeneral(6, m_city);
  historical->IdField() = 32;
  // Unlike the story mark above, this one is set although the death has a killer.
  historical->Die(m_enemy, false);
  EXPECT_EQ(g_World.EventDoneBits()[0], 1u << 3);
}

TEST_F(PersonDeathTest, AFreeSlotIsLeftAlone) {
  CGeneral* slot = g_World.General(5);
  // A leftover link to the living king shows whether Die touches the slot: it must still be 0
  // afterwards, and no dead id may be used up.
  slot->FatherField() = 0;
  const u16 before = g_World.NextDeadIdField();
  slot->Die(nullptr, false);
  EXPECT_EQ(g_World.NextDeadIdField(), before);
  EXPECT_EQ(slot->FatherIndex(), 0);
}

}  // namespace
