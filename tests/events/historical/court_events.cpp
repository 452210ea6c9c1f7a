/*
 * Runs single court events on small worlds and checks what they show and what they change: a
 * king's politics, a capital's stores, the chronicle, sons born to a king, and the done bit. Each
 * test builds the ruler, city or consort the event looks for, calls its ActEvent function directly
 * and compares the recorded lines. Where one test covers several cases, state left by the pass
 * before is cleared first, since a done bit or an old person record would spoil the next check.
 */
#include <gtest/gtest.h>

#include "dialogs/Chronicle.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "events/later_events_fixture.h"

namespace {

using CourtEvents = LaterEventsTest;

TEST_F(CourtEvents, Event24RaisesPoliticsUpToTheCap) {
  for (u8 politics : {u8(97), u8(95)}) {
    SetUp();
    CNation* n = Nation(7, 70, 35, true);
    King(n)->PoliticsField() = politics;
    ActEvent24();
    // From 97 the gain passes the cap and the result is exactly 100. From 95 both 99 and 100 are
    // accepted, as the gain may be 4 or 5.
    if (politics == 97) EXPECT_EQ(King(n)->Politics(), 100);
    else EXPECT_TRUE(King(n)->Politics() == 99 || King(n)->Politics() == 100) << int(King(n)->Politics());
    EXPECT_TRUE(g_World.IsEventDone(24));
    EXPECT_EQ(s_shown, (std::vector<std::string>{"msg M7707", "talk 24 x - - - - - - - -", "msg M7716"}));
    EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9310");
    TearDown();
  }
}

TEST_F(CourtEvents, Event25WithoutItsCityWaits) {
  Nation(7, 70, 2, true);
  ActEvent25();
  // Without its city the event neither speaks nor sets its done bit, so it can still happen later.
  EXPECT_FALSE(g_World.IsEventDone(25));
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(CourtEvents, Event28SetsTheCapitalsValues) {
  CNation* low = Nation(7, 70, 3);
  CNation* high = Nation(8, 80, 4);
  // The order matters: nation 8 becomes a player first and takes the lower slot, though nation 7
  // was made first. Both meet the same conditions, so only the slot decides who gains.
  MakePlayer(high);
  MakePlayer(low);
  for (CNation* n : {low, high}) {
    for (u32 i = 0; i < kCultureItemCount; ++i) n->GiveCultureItem(i);
    Person(static_cast<u16>(200 + n->Code()), n->Capital());
    Person(static_cast<u16>(210 + n->Code()), n->Capital());
  }
  CCity* capital = high->Capital();
  capital->GoldField() = 100;
  capital->SoldiersField() = 3000;
  // Index 0 is the king, placed when the nation was made; index 1 is the first person added after
  // him.
  CGeneral* man = high->Capital()->Persons().GetAt(1);
  man->LoyaltyField().Assign(40);
  ActEvent28();
  // The lower player slot holds nation 8.
  EXPECT_EQ(capital->Gold(), 50000);
  EXPECT_EQ(capital->Food(), 50000);
  EXPECT_EQ(capital->Soldiers(), 50000);
  EXPECT_EQ(capital->Defence(), 800);
  EXPECT_EQ(capital->TechLevel(6), 200);
  EXPECT_EQ(man->Loyalty(), 100);
  EXPECT_NE(low->Capital()->Gold(), 50000);
  EXPECT_TRUE(g_World.IsEventDone(28));
}

TEST_F(CourtEvents, Event29ForAComputerOwnerWritesOneChronicleLine) {
  Nation(7, 70, 21);
  ActEvent29();
  EXPECT_TRUE(g_World.IsEventDone(29));
  // An empty second entry proves that a single line was written.
  EXPECT_STREQ(g_World.Chronicle().Event(1)->Text(), "");
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9235");
  EXPECT_EQ(s_shown, (std::vector<std::string>{"msg M7769", "talk 29 x - - - - - - - -"}));
}

TEST_F(CourtEvents, Event50BornBefore1100StoresThe1100AndTheId337) {
  CNation* n = Nation(19, 32, 5, true);
  CGeneral* h = King(n);
  CWife* w = Consort(0, 17, h);
  w->SetOriginArea(9);
  for (u16 year : {u16(1050), u16(1190)}) {
    g_World.YearField() = year;
    // The second pass needs the event open again, as the first one marked it done.
    g_World.ClearEventDone(50);
    s_shown.clear();
    ActEvent50();
    CGeneral* son = FindGeneralById(337);
    ASSERT_NE(son, nullptr);
    EXPECT_STREQ(son->Name(), "툴루이");
    EXPECT_EQ(son->BirthYear(), year < 1100 ? 1100 : year);
    EXPECT_EQ(son->Father(), h);
    // The birth area is the mother's, set to 9 above.
    EXPECT_EQ(son->OriginAreaIndex(), 9);
    EXPECT_EQ(son->Kind(), CGeneral::kKindChild);
    EXPECT_EQ(son->CityIndex(), CGeneral::kNoCity);
    EXPECT_EQ(son->Politics(), 63);
    EXPECT_TRUE(son->HasAmbushSpecialty());
    EXPECT_FALSE(son->HasCommerceSpecialty());
    EXPECT_TRUE(g_World.IsEventDone(50));
    EXPECT_EQ(s_shown, (std::vector<std::string>{"says M4229", "msg M4230"}));
    // Gives the record back, so that the next pass finds the son it made itself and not the one
    // born in 1100.
    son->KindAssign(CGeneral::kKindFreeSlot);
  }
}

TEST_F(CourtEvents, Event51SonComesFromArea13) {
  CNation* n = Nation(0, 285, 5);
  Consort(0, 29, King(n))->SetOriginArea(3);
  ActEvent51();
  CGeneral* son = FindGeneralById(287);
  ASSERT_NE(son, nullptr);
  // The mother comes from area 3, so here the son's area is fixed by the event and not taken from
  // her.
  EXPECT_EQ(son->OriginAreaIndex(), 13);
  EXPECT_EQ(son->TroopAptitude(3), 1);
  EXPECT_TRUE(s_shown.empty());  // a computer's king: no lines
}

TEST_F(CourtEvents, Event23TalksAndChangesNothing) {
  CNation* n = Nation(7, 70, 5, true);
  CGeneral* g = Person(300, n->Capital());
  Consort(0, 23, King(n));
  const u8 loyalty = g->Loyalty();
  ActEvent23();
  ASSERT_EQ(s_shown.size(), 1u);
  EXPECT_NE(s_shown[0].find("music 17"), std::string::npos);
  EXPECT_TRUE(Has(7706));
  // Loyalty is compared with the value read before the event, whatever the fixture gave him.
  EXPECT_EQ(g->Loyalty(), loyalty);
  EXPECT_TRUE(g_World.IsEventDone(23));
}

}  // namespace
