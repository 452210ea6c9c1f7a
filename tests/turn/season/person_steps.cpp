// The season steps of persons: births, coming of age, debuts, the title cities' growth and
// the persons handed to the turn's decisions, in their order.
#include <gtest/gtest.h>

#include "turn/season/season_fixture.h"
#include "world/map/MapPoint.h"

namespace {

// Two realms face each other here: person 0 rules the player's nation 0 from the capital, person 1
// the computer's nation 1 from the other city. A test arranges persons, wives or daughters around
// them, sets the season where it matters and calls one or more steps through Run. It reads the
// outcome from the records in g_World, from the message texts that Run returns and from the
// entries that scripted decisions leave in Log(). SetUp takes persons 0 and 1, so new persons go
// into slots from 2 on.
class PersonStepTest : public SeasonStepTest {
 protected:
  void SetUp() override {
    SeasonStepTest::SetUp();
    LoadNumberedMessages({2011, 2012, 2013, 2014, 2015, 2072, 9322});
    m_player = MakeNation(0);
    m_capital = MakeCity(0, m_player, CMapPoint(40, 40));
    m_king = MakeGeneral(0, m_capital);
    MakePlayer(m_player);
    // The player's slot needs an open year before a step runs, since births are counted in the
    // current year's record and ClanScore reads it there. MakePlayer has to come first, because
    // the slot is looked up by its nation.
    g_World.PlayerSlotOf(m_player)->OpenYear();
    m_computer = MakeNation(1);
    m_other = MakeCity(1, m_computer, CMapPoint(120, 40));
    m_otherKing = MakeGeneral(1, m_other);
  }

  u32 ClanScore() const { return g_World.PlayerSlotOf(m_player)->CurrentYear()->Value(12); }

  CNation* m_player = nullptr;
  CNation* m_computer = nullptr;
  CCity* m_capital = nullptr;
  CCity* m_other = nullptr;
  CGeneral* m_king = nullptr;
  CGeneral* m_otherKing = nullptr;
};

}  // namespace

// The counter falls by one a run: 5 becomes 4 in the first run, the one that tells the player,
// then 3, 2 and 1 in the silent loop, and the fifth run brings the birth. Both queens carry sons,
// so the person table grows by two at once.
TEST_F(PersonStepTest, APregnancyIsToldOnlyToAPlayersHusbandAndEndsInABirthFourSeasonsLater) {
  CWife* queen = MakeConsort(0, m_king, 5, true);
  CWife* other = MakeConsort(1, m_otherKing, 5, true);
  CWife* idle = MakeConsort(2, m_king, 0, false);
  EXPECT_EQ(Shown(Run(SeasonStepBirths), 2072), 1);
  EXPECT_EQ(queen->PregnancyCounter(), 4);
  EXPECT_EQ(other->PregnancyCounter(), 4);
  EXPECT_EQ(idle->PregnancyCounter(), 0);
  const int persons = g_World.PersonCount();
  for (int season = 0; season < 3; ++season) {
    EXPECT_EQ(Shown(Run(SeasonStepBirths), 2072), 0);
    EXPECT_EQ(g_World.PersonCount(), persons);
  }
  EXPECT_EQ(queen->PregnancyCounter(), 1);
  Run(SeasonStepBirths);
  EXPECT_EQ(g_World.PersonCount(), persons + 2);
  EXPECT_FALSE(queen->ExpectsSon());
  EXPECT_EQ(ClanScore(), 1u);  // the computer king's son counts in no player's record
}

TEST_F(PersonStepTest, TheChildIsASonOrADaughterByTheSonBit) {
  for (bool son : {true, false}) {
    SCOPED_TRACE(son);
    g_World.ResetDaughters(0);
    // Freeing all but the two kings makes slot 2 the first free one again. A son must land there,
    // and in the daughter's pass the slot must no longer hold the son born before.
    for (u16 i = 2; i < kPersonCount; ++i) g_World.General(i)->Reset();
    CWife* queen = MakeConsort(0, m_king, 1, son);
    const u32 clan = ClanScore();
    Run(SeasonStepBirths);
    EXPECT_FALSE(queen->IsPregnant());
    EXPECT_FALSE(queen->ExpectsSon() || queen->ExpectsDaughter());
    // The year's record carries over between the passes, so the difference is checked and not the
    // total: 0 to 1 for the son, then 1 to 2 for the daughter.
    EXPECT_EQ(ClanScore(), clan + 1);
    const CGeneral* child = g_World.General(2);
    EXPECT_EQ(child->IsChild(), son);
    if (son) {
      EXPECT_EQ(child->FatherIndex(), 0);
    }
    EXPECT_EQ(g_World.DaughterCount(), son ? 0 : 1);
    if (!son) {
      EXPECT_EQ(g_World.Daughter(0)->Mother(), queen);
    }
  }
}

TEST_F(PersonStepTest, NoChildIsBornIntoAFullTableAndNoneCounts) {
  // With the two kings, these free persons leave no slot for a son. The pregnancy still has to
  // end, with counter and son bit cleared, while neither the person count nor the clan score
  // moves.
  for (u16 i = 2; i < kPersonCount; ++i) {
    g_World.General(i)->KindAssign(CGeneral::kKindFree);
    g_World.General(i)->PositionField() = CMapPoint(5, 5);
  }
  CWife* queen = MakeConsort(0, m_king, 1, true);
  Run(SeasonStepBirths);
  EXPECT_FALSE(queen->IsPregnant());
  EXPECT_FALSE(queen->ExpectsSon());
  EXPECT_EQ(g_World.PersonCount(), kPersonCount);
  EXPECT_EQ(ClanScore(), 0u);
}

// The father's standing decides. A king or general gives the child his city and becomes his liege;
// a free person gives his position and becomes liege without a city; a link that leads to nobody
// in the table leaves the child free on plain land.
TEST_F(PersonStepTest, ChildrenOfEightComeOfAgeByTheirFather) {
  LoadNumberedMessages({2011, 2012, 2013, 2014, 2015});
  CGeneral* general = MakeGeneral(2, m_capital);
  CGeneral* computerGeneral = MakeGeneral(3, m_other);
  CGeneral* wanderer = MakeFreePerson(4, CMapPoint(70, 70));
  CGeneral* freeSlot = g_World.General(5);  // a father whose record was freed
  struct Case {
    const char* what;
    u16 father;
    u32 message;  // shown, 0 for none
  };
  const Case cases[] = {
      {"king's son", 0, 2011}, {"general's son", 2, 2015}, {"computer general's son", 3, 0},
      {"free person's son", 4, 0}, {"orphan", CGeneral::kNoPerson, 0}, {"son of a dead father", 700, 0},
      {"father link to a free slot", 5, 0},
  };
  g_World.SeasonField() = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Age counts the birth year as one, so age 8 means a birth year of Year() - 7. The child in
    // slot 10 is just old enough; the one in slot 11, born a year later, is just too young.
    CGeneral* child = MakeChild(10, c.father, 8);
    child->SetTutor(1);
    child->SetActed(true);
    CGeneral* young = MakeChild(11, c.father, 7);
    const std::string out = Run(SeasonStepComingOfAge);
    EXPECT_TRUE(young->IsChild());
    // The link is checked against the table size before the lookup, and one beyond it becomes
    // null. Slot 5 gives a valid pointer, but it matches none of the four fathers, so it ends in
    // the last branch too.
    CGeneral* father = c.father < kPersonCount ? g_World.General(c.father) : nullptr;
    if (father == m_king || father == general || father == computerGeneral) {
      CCity* city = father->City();
      EXPECT_TRUE(child->IsGeneral());
      EXPECT_EQ(child->City(), city);
      EXPECT_TRUE(city->HasGeneral(child));
      EXPECT_EQ(child->Position(), city->Position());
      EXPECT_EQ(child->Liege(), father);
      EXPECT_EQ(child->ServiceYear(), g_World.Year());
      EXPECT_FALSE(child->HasActed());
      // A player's king's son is judged and loses his tutor; a computer's loses him at once.
      EXPECT_EQ(child->TutorIndex(), father == general ? 1 : CGeneral::kNoPerson);
      // Slot 10 is reset for the next case, so the city must stop listing it first.
      city->RemoveGeneral(child);
    } else if (father == wanderer) {
      EXPECT_TRUE(child->IsFree());
      EXPECT_EQ(child->Position(), wanderer->Position());
      EXPECT_EQ(child->Liege(), wanderer);
      EXPECT_EQ(child->ServiceYear(), 1188);
      EXPECT_FALSE(child->HasActed());
    } else {
      EXPECT_TRUE(child->IsFree());
      EXPECT_EQ(child->CityIndex(), kCityCount);
      EXPECT_EQ(At(child->Position()).LandTypeValue(), kLandPlain);
    }
    // A king's son brings two messages, 2011 and 2012, while the general's son brings 2015 alone.
    // That is why 2012 is also expected when the case names 2011.
    for (u32 n : {2011u, 2012u, 2015u})
      EXPECT_EQ(Shown(out, n), (n == c.message || (c.message == 2011 && n == 2012)) ? 1 : 0) << n;
  }
  EXPECT_TRUE(freeSlot->IsFreeSlot());
}

TEST_F(PersonStepTest, AnOrphanComesOfAgeOnAPlainCellNotInTheCorner) {
  // Odd rows are one cell shorter, hence the y % 2. With forest everywhere else, (100, 101) is the
  // one plain cell, so the expected position does not depend on a draw.
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) Map().CellXY(x, y).LandTypeAssign(kLandForest);
  Map().CellXY(100, 101).LandTypeAssign(kLandPlain);
  CGeneral* orphan = MakeChild(10, 700, 9);
  Run(SeasonStepComingOfAge);
  EXPECT_EQ(orphan->Position(), CMapPoint(100, 101));
}

TEST_F(PersonStepTest, AChildWhoComesOfAgeFreeKeepsNoCity) {
  // Scenario children may carry their father's city; a free person has none.
  CGeneral* father = MakeFreePerson(20, CMapPoint(30, 30));
  CGeneral* son = MakeChild(10, 20, 9);
  CGeneral* orphan = MakeChild(11, 700, 9);
  // City 0 is the player's capital, so both children start with a link to a real, owned city.
  // Person 20 is a free father and 700 leads to nobody; both ways of coming of age must drop the
  // link.
  son->SetCity(0);
  orphan->SetCity(0);
  Run(SeasonStepComingOfAge);
  for (CGeneral* p : {son, orphan}) {
    EXPECT_TRUE(p->IsFree()) << p->Index();
    EXPECT_EQ(p->CityIndex(), CGeneral::kNoCity) << p->Index();
    EXPECT_EQ(p->Nation(), nullptr) << p->Index();
  }
  EXPECT_EQ(son->Position(), father->Position());
}

TEST_F(PersonStepTest, ComingOfAgeOnlyInTheNewSeason) {
  CGeneral* child = MakeChild(10, 0, 8);
  g_World.SeasonField() = 1;
  Run(SeasonStepComingOfAge);
  EXPECT_TRUE(child->IsChild());
}

TEST_F(PersonStepTest, DaughtersOfEightGrowUpAndAPlayersFatherIsTold) {
  CWife* queen = MakeConsort(0, m_king, 0, false);
  CWife* other = MakeConsort(1, m_otherKing, 0, false);
  // Ages count as in MakeChild, so 8 gives a birth year of Year() - 7. The father is reached
  // through the mother, which is why a daughter without one stays a child even at 9, unlike a
  // fatherless son, who becomes a free person.
  auto daughter = [](u8 i, const CWife* mother, u32 age) {
    CDaughter* d = g_World.Daughter(i);
    d->SetMother(g_World.IndexOf(mother));
    d->BirthYearField() = static_cast<u16>(g_World.Year() + 1 - age);
    d->StateAssign(CDaughter::kStateChild);
    return d;
  };
  CDaughter* princess = daughter(0, queen, 8);
  CDaughter* younger = daughter(1, queen, 7);
  CDaughter* foreign = daughter(2, other, 9);
  CDaughter* orphan = daughter(3, g_World.Wife(kWifeCount), 9);  // no mother, so no father
  const std::string out = Run(SeasonStepComingOfAge);
  EXPECT_TRUE(princess->IsGrown());
  EXPECT_TRUE(younger->IsChild());
  EXPECT_TRUE(foreign->IsGrown());
  EXPECT_TRUE(orphan->IsChild());
  EXPECT_EQ(Shown(out, 2013), 1);
  EXPECT_EQ(Shown(out, 2014), 1);
}

TEST_F(PersonStepTest, DebutsComeByTheEntryYearWithOrWithoutAFather) {
  g_PersonDecisions.m_debutWithFather = [](CGeneral* p, CGeneral* father) {
    Note(PersonEntry("with father", p) + " " + std::to_string(g_World.IndexOf(father)));
  };
  auto waiting = [](u16 i, u16 father, u32 area, int entryYear) {
    CGeneral* p = g_World.General(i);
    p->Reset();
    p->KindAssign(CGeneral::kKindAwaitingDebut);
    p->FatherField() = father;
    p->SetOriginArea(area);
    p->SetBirthYear(g_World.Year() - 20u);
    if (entryYear > 0) {
      CDebutEntry* entry = g_World.DebutEntry(i);
      entry->m_person = i;
      entry->m_year = static_cast<u16>(entryYear);
    }
    return p;
  };
  // Region 3 lies left of x = 125, region 4 from there on. The single plain cell at (200, 100)
  // serves the person without a region, who is placed by land and not by area.
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
      Map().CellXY(x, y).AreaAssign(x < 125 ? 3 : 4);
      Map().CellXY(x, y).LandTypeAssign(kLandForest);
    }
  Map().CellXY(200, 100).LandTypeAssign(kLandPlain);
  const u16 year = g_World.Year();
  CGeneral* due = waiting(10, CGeneral::kNoPerson, 4, year);
  CGeneral* late = waiting(11, CGeneral::kNoPerson, 4, year - 3);
  CGeneral* early = waiting(12, CGeneral::kNoPerson, 4, year + 1);
  CGeneral* unscheduled = waiting(13, CGeneral::kNoPerson, 4, 0);
  CGeneral* son = waiting(14, 1, 4, year);
  CGeneral* noRegion = waiting(15, 800, kAreaCount, year);

  g_World.SeasonField() = 2;
  Run(SeasonStepDebuts);
  EXPECT_TRUE(due->IsAwaitingDebut());

  g_World.SeasonField() = 0;
  Run(SeasonStepDebuts);
  for (CGeneral* p : {due, late, noRegion}) {
    EXPECT_TRUE(p->IsFree()) << g_World.IndexOf(p);
    EXPECT_EQ(p->CityIndex(), kCityCount);
    EXPECT_EQ(p->ServiceYear(), CGeneral::kNotInService);
  }
  EXPECT_GE(due->Position().x, 123);  // beside a cell of region 4
  EXPECT_LE(MapDistance(noRegion->Position(), CMapPoint(200, 100)), 2);  // beside the plain
  EXPECT_TRUE(early->IsAwaitingDebut());
  EXPECT_TRUE(unscheduled->IsAwaitingDebut());
  EXPECT_TRUE(son->IsAwaitingDebut());  // the scripted decision does nothing
  EXPECT_EQ(Log(), std::vector<std::string>{"with father 14 1"});
}

TEST_F(PersonStepTest, OnlyTheFirstOwnedTitleCityWithPersonsGrows) {
  CCity* unowned = MakeCity(2, nullptr, CMapPoint(40, 100));
  CCity* second = MakeCity(3, m_computer, CMapPoint(100, 100));
  // The city list runs unowned, capital, second: the capital is the first owned holder.
  g_World.CityList().RemoveAll();
  // The list order decides, not the city index: city 2 comes first but has no owner, city 0 is
  // taken, and city 3 is passed over although it has an owner and a general.
  for (CCity* c : {unowned, m_capital, second}) {
    c->SetTitle(CCity::kTechScholarship, true);
    g_World.CityList().AddTail(c);
  }
  MakeGeneral(5, unowned, 1, 1, 1);
  CGeneral* student = MakeGeneral(6, m_capital, 1, 1, 1);
  CGeneral* passedOver = MakeGeneral(7, second, 1, 1, 1);
  const u16 before = passedOver->AbilitySum();
  const u16 beforeUnowned = g_World.General(5)->AbilitySum();
  // Growth depends on draws, so one season may bring the student nothing. He starts at 1 + 1 + 1 =
  // 3, and sixty runs give the draws room to lift an ability or a talent.
  for (int season = 0; season < 60; ++season) Run(SeasonStepAbilityGrowth);
  EXPECT_GT(student->AbilitySum() + student->Talents(), 3);
  EXPECT_EQ(passedOver->AbilitySum(), before);
  EXPECT_EQ(passedOver->Talents(), 0);
  EXPECT_EQ(g_World.General(5)->AbilitySum(), beforeUnowned);

  // A holder without persons grows nobody, and draws nothing.
  m_capital->RemoveGeneral(student);
  m_capital->RemoveGeneral(m_king);
  // City 3 still holds the title and has a general. The unchanged generator shows that the step
  // stops at the emptied capital and does not move on to the next holder.
  const u32 state = RandomState();
  Run(SeasonStepAbilityGrowth);
  EXPECT_EQ(RandomState(), state);
}

TEST_F(PersonStepTest, TheDecisionsGetTheirPersonsInRecordOrder) {
  g_PersonDecisions.m_rebellionTest = [](CGeneral* p) {
    Note(PersonEntry("rebellion test", p));
    return true;
  };
  g_PersonDecisions.m_rebel = [](CGeneral* p, bool announce, bool transfer) {
    Note(PersonEntry("rebel", p) + (announce && transfer ? " 1 1" : " ?"));
  };
  // Person 4 fails, so his test is logged without a departure. For the others the action follows
  // their own test at once, before the next person is tested.
  g_PersonDecisions.m_defectionTest = [](CGeneral* p) {
    Note(PersonEntry("defection test", p));
    return g_World.IndexOf(p) != 4;
  };
  g_PersonDecisions.m_defectAlone = [](CGeneral* p) { Note(PersonEntry("defect alone", p)); };
  g_PersonDecisions.m_armyDefectionTest = [](CGeneral* p) {
    Note(PersonEntry("army defection test", p));
    return true;
  };
  g_PersonDecisions.m_armyDefects = [](CGeneral* p) { Note(PersonEntry("army defects", p)); };
  g_PersonDecisions.m_offerServiceAtCity = [](CGeneral* p, CCity* c) {
    Note(PersonEntry("offer service", p) + " at " + std::to_string(g_World.IndexOf(c)));
  };
  // A null find is written as 500. The recruiting mark is read inside the call because the step
  // clears it afterwards, even for person 7, who finds nobody.
  g_PersonDecisions.m_recruitSearch = [](CGeneral* p, CCity* c, CGeneral* f) {
    Note(PersonEntry("recruit search", p) + " in " + std::to_string(g_World.IndexOf(c)) + " finds " +
         std::to_string(f ? g_World.IndexOf(f) : 500) + (p->IsSentToRecruit() ? " sent" : " ?"));
  };
  g_PersonDecisions.m_recruiterSeeks = [](CGeneral* p) { Note(PersonEntry("recruiter seeks", p)); };
  g_PersonDecisions.m_foundNationOnEmptyCity = [](CGeneral* p) { Note(PersonEntry("found nation", p)); };
  g_PersonDecisions.m_wanderStep = [](CGeneral* p) { Note(PersonEntry("wander", p)); };

  // Capital: king 0 (lord), generals 2 (sent to recruit), 3 (an army inside), 4 (sent to
  // recruit); 5 leads an army sent out, 6 a recruiting specialist leads a work unit sent out.
  // The other city: king 1 (lord), general 7 (lord of nothing, sent to recruit).
  CGeneral* recruiter = MakeGeneral(2, m_capital);
  CGeneral* armyInside = MakeGeneral(3, m_capital);
  CGeneral* refuser = MakeGeneral(4, m_capital);
  MakeArmy(0, armyInside, 100);
  // An army is in the field once the city lists its unit and no longer its general. General 3
  // stays inside with army 0 and is asked by neither defection test.
  CGeneral* fieldArmy = MakeGeneral(5, m_capital);
  MakeArmy(1, fieldArmy, 100);
  m_capital->RemoveGeneral(fieldArmy);
  m_capital->AddUnit(g_World.ArmyUnit(1));
  CGeneral* specialist = MakeGeneral(6, m_capital);
  specialist->GainSpecialty(5);
  CWorkUnit* work = g_World.WorkUnit(0);
  work->CultureField().Assign(0);
  // The link runs both ways: the work unit names general 6, and he holds the unit's global id. The
  // defection steps then treat him as a person alone, not as an army's leader.
  work->GeneralField() = 6;
  u16 workId = 0;
  specialist->SetUnit(work->GlobalId(workId));
  m_capital->RemoveGeneral(specialist);
  m_capital->AddUnit(work);
  CGeneral* lonely = MakeGeneral(7, m_other);
  // A third city whose lord is a general.
  CCity* third = MakeCity(3, m_computer, CMapPoint(120, 120));
  MakeGeneral(8, third);
  for (CGeneral* p : {recruiter, refuser, lonely}) p->SetSentToRecruit(true);
  // Free persons: 20 on the capital, 21 on the capital's territory, 22 on an unowned city,
  // 23 far away; 24 came from the capital's owner and stands in its territory.
  MakeCity(2, nullptr, CMapPoint(40, 100));
  m_capital->ClaimTerritory();
  MakeFreePerson(20, CMapPoint(40, 40));
  MakeFreePerson(21, CMapPoint(41, 42));
  MakeFreePerson(22, CMapPoint(40, 100));
  MakeFreePerson(23, CMapPoint(200, 200));
  MakeFreePerson(24, CMapPoint(39, 41));
  for (u16 i : {20, 21, 22, 23, 24}) g_World.General(i)->SetFormerNation(i == 24 ? 0 : 1);

  for (void (*step)() : {SeasonStepRebellion, SeasonStepDefectAlone, SeasonStepDefectWithArmy, SeasonStepOfferService,
                         SeasonStepRecruitSearch, SeasonStepRecruiterSeeks, SeasonStepBreakaway, SeasonStepWandering})
    Run(step);
  const std::vector<std::string> expected = {
      // Kings are no generals: only a general who is a lord rebels.
      "rebellion test 8", "rebel 8 1 1",
      "defection test 2", "defect alone 2", "defection test 4", "defection test 6", "defect alone 6",
      "defection test 7", "defect alone 7",
      "army defection test 5", "army defects 5",
      "offer service 20 at 0",
      "recruit search 2 in 0 finds 20 sent", "recruit search 4 in 0 finds 21 sent",
      "recruit search 7 in 1 finds 500 sent",  // the city has nobody free in its territory
      "recruiter seeks 6",
      "found nation 20", "found nation 21", "found nation 22", "found nation 23", "found nation 24",
      "wander 20", "wander 21", "wander 22", "wander 23", "wander 24",
  };
  EXPECT_EQ(Log(), expected);
  for (CGeneral* p : {recruiter, refuser, lonely}) EXPECT_FALSE(p->IsSentToRecruit());
}
