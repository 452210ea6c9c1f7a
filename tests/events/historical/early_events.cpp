// The first two scenarios' actions on small worlds: what they show, the player's answers, the
// records, scores, chronicle and done bits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Chronicle.h"
#include "events/Events.h"
#include "events/historical/HistoricalEvents.h"
#include "events/later_events_fixture.h"
#include "turn/PlayerSlot.h"
#include "world/city/CultureItem.h"

namespace {

// Calls the PlayEvent functions directly to check the actions themselves; only the last test goes
// through the ActEvent entries. Answers to a script's question are queued in s_scriptAnswers
// before the event starts.
class EarlyEvents : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    // EventsTest leaves m_play recording event numbers. The reset takes that recorder out, and the
    // last test installs it again for itself.
    ResetHistoricalActionServices();
    std::vector<u32> numbers = {2161};
    for (u32 n = 4000; n <= 4260; ++n) numbers.push_back(n);
    for (u32 n = 9200; n <= 9330; ++n) numbers.push_back(n);
    // All strings are stored before any c_str is taken, because a growing vector may move them and
    // leave the pointers dangling. Being a member, m_early also outlives this function. Number
    // 4053 becomes the text M4053, which the checks can look for.
    m_early.clear();
    for (u32 n : numbers) m_early.push_back("M" + std::to_string(n));
    std::vector<std::pair<u32, const char*>> texts;
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_early[k].c_str());
    LoadTexts(texts);
    for (u32 i = 0; i < kPersonCount; ++i)
      if (!g_World.General(i)->IsInUse()) g_World.General(i)->Reset();
  }
  // Person 32's nation with persons 33-37 in its capital.
  CNation* Court32(bool player = true) {
    CNation* n = Nation(3, 32, 10, player);
    // These five follow the king in the capital's list; no person 36 is made.
    for (u16 id : {u16(33), u16(34), u16(35), u16(37), u16(38)}) Person(id, n->Capital());
    return n;
  }
  // The nation's clan points this year (value 12), its year opened on first use.
  static u32 ClanScore(CNation* n) {
    // A computer nation has no player slot and scores 0. Opening the year here lets a test read
    // the score before the event as well as after it, and compare the difference.
    auto* slot = g_World.PlayerSlotOf(n);
    if (!slot) return 0;
    if (!slot->CurrentYear()) slot->OpenYear();
    return slot->CurrentYear()->Value(12);
  }
  static int WivesInUse() {
    int n = 0;
    for (u32 i = 0; i < kWifeCount; ++i) n += g_World.Wife(i)->IsInUse();
    return n;
  }
  // Counts the entries with text among the first 400, passing over null ones. Tests compare the
  // count before and after an event, so lines already there do not matter.
  static int ChronicleLines() {
    int n = 0;
    for (u32 i = 0; i < 400; ++i)
      if (const CChronicleEvent* e = g_World.Chronicle().Event(i)) n += e->Text()[0] != '\0';
    return n;
  }
  std::vector<std::string> m_early;
};

TEST_F(EarlyEvents, Event0AcceptedMarriesKhulanAndEnlistsNayaa) {
  CNation* n = Court32();
  CGeneral* king = King(n);
  // Person 32 stands at another index than 32: the consort is his by his record.
  ASSERT_NE(king->Index(), 32u);
  s_scriptAnswers = {1};
  const u32 clan = ClanScore(n);
  PlayEvent0();
  CWife* khulan = FindWifeById(57);
  ASSERT_NE(khulan, nullptr);
  EXPECT_STREQ(khulan->Name(), "크란");
  EXPECT_EQ(khulan->Husband(), king);
  EXPECT_EQ(khulan->MarriageYear(), 1200);
  CGeneral* nayaa = FindGeneralById(313);
  ASSERT_NE(nayaa, nullptr);
  // He joins at the end of the capital's list, behind the court made earlier.
  EXPECT_EQ(n->Capital()->Persons().GetAt(n->Capital()->Persons().GetCount() - 1), nayaa);
  EXPECT_EQ(nayaa->Loyalty(), 95);
  EXPECT_TRUE(nayaa->HasSpecialty(2));
  EXPECT_EQ(ClanScore(n), clan + 1);
  // Consort 111 belongs to the declined branch and must not appear when the offer is accepted.
  EXPECT_EQ(FindWifeById(111), nullptr);
  EXPECT_TRUE(g_World.IsEventDone(0));
  EXPECT_EQ(Count("script:"), 1);
}

TEST_F(EarlyEvents, Event0DeclinedWithdrawsTheOfferAndMarriesTwo) {
  CNation* n = Court32();
  CGeneral* king = King(n);
  s_scriptAnswers = {0};
  const int lines = ChronicleLines();
  const u32 clan = ClanScore(n);
  PlayEvent0();
  EXPECT_EQ(FindWifeById(57), nullptr);
  EXPECT_EQ(FindGeneralById(313), nullptr);  // gone without a death
  // The chronicle is unchanged, so his withdrawal is not recorded as a death.
  EXPECT_EQ(ChronicleLines(), lines);
  for (u8 id : {u8(111), u8(112)}) {
    CWife* w = FindWifeById(id);
    ASSERT_NE(w, nullptr) << int(id);
    EXPECT_EQ(w->Husband(), king);
  }
  EXPECT_EQ(Count("script:"), 2);
  // Two marriages give two clan points, against one for the accepted offer.
  EXPECT_EQ(ClanScore(n), clan + 2);
  EXPECT_TRUE(g_World.IsEventDone(0));
}

TEST_F(EarlyEvents, Event0With196ConsortsInUseFindsItsSlots) {
  for (int answer : {0, 1}) {
    SetUp();
    CNation* n = Court32();
    CGeneral* other = King(Nation(9, 900, 20));
    // Id 200 is shared by all the fillers and differs from 57, 111 and 112, so a search by id
    // cannot meet a filler in place of a new consort.
    for (u8 i = 0; i < 196; ++i) Consort(i, static_cast<u8>(200), other);
    s_scriptAnswers = {answer};
    PlayEvent0();
    // Accepting adds one consort to the 196, declining adds two.
    EXPECT_EQ(WivesInUse(), answer ? 197 : 198);
    EXPECT_TRUE(g_World.IsEventDone(0));
    (void)n;
    TearDown();
  }
}

TEST_F(EarlyEvents, Event2MakesPerson35FullyLoyalOnce) {
  for (u32 loyalty : {90u, 100u}) {
    SetUp();
    Court32();
    FindGeneralById(35)->LoyaltyField().Assign(loyalty);
    PlayEvent2();
    // The line M4053 is shown only when loyalty really rises: at 90 it appears, at 100 it does
    // not.
    EXPECT_EQ(Has(4053), loyalty < 100);
    EXPECT_EQ(FindGeneralById(35)->Loyalty(), 100);
    EXPECT_TRUE(ShownAnywhere("talk 2 x x x x x - - - -"));
    EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9201");
    EXPECT_TRUE(g_World.IsEventDone(2));
    TearDown();
  }
}

TEST_F(EarlyEvents, Event4EndsByLoyalty) {
  struct Case {
    u32 loyalty;
    int answer;
    bool alive;
    u32 loyaltyAfter;
  };
  // With answer 0 the limit is 80: at 80 he becomes fully loyal and his mortality falls from 3 to
  // 2, at 79 he keeps his loyalty and takes the lead of the city. Answer 1 ends his life even at
  // 95.
  const Case cases[] = {{80, 0, true, 100}, {79, 0, true, 79}, {95, 1, false, 0}};
  for (const Case& c : cases) {
    SetUp();
    CNation* n = Court32(false);
    CGeneral* a = FindGeneralById(33);
    a->LoyaltyField().Assign(c.loyalty);
    a->MortalityAssign(3);
    s_scriptAnswers = {c.answer};
    PlayEvent4();
    EXPECT_EQ(FindGeneralById(33) != nullptr, c.alive) << c.loyalty;
    if (c.alive && c.loyalty >= 80) {
      EXPECT_EQ(a->Loyalty(), 100);
      EXPECT_EQ(a->Mortality(), 2);
    }
    if (c.alive && c.loyalty < 80) {
      EXPECT_EQ(a->City()->Lord(), a);  // he took his city's lead
    }
    EXPECT_TRUE(g_World.IsEventDone(4));
    (void)n;
    TearDown();
  }
}

TEST_F(EarlyEvents, Event7RenamesAndClosesChainZero) {
  CNation* n = Nation(28, 500, 10);
  // Value 1 sets only bit 0, the bit of chain zero, so the event must bring the whole word back to
  // 0.
  g_World.StoryBits() = 1;
  PlayEvent7();
  EXPECT_STREQ(n->Name(), "가마쿠라 막부");
  EXPECT_EQ(g_World.StoryBits(), 0u);
  EXPECT_TRUE(g_World.IsEventDone(7));
}

TEST_F(EarlyEvents, Event9MovesAQuarterOfTheGold) {
  struct Case {
    u16 from, to;
    u16 fromAfter, toAfter;
  };
  // A quarter of 3 is 0 in whole numbers, so nothing moves. From 4000 goes 1000. In the last row
  // the receiver is already at 50000 and gains nothing, yet the giver still pays the 1000.
  const Case cases[] = {{3, 100, 3, 100}, {4000, 100, 3000, 1100}, {4000, 50000, 3000, 50000}};
  for (const Case& c : cases) {
    SetUp();
    CNation* n0 = Nation(0, 500, 10);
    Nation(1, 501, 11);
    CNation* n2 = Nation(2, 502, 12);
    n0->Capital()->GoldField() = c.from;
    n2->Capital()->GoldField() = c.to;
    PlayEvent9();
    EXPECT_EQ(n0->Capital()->Gold(), c.fromAfter);
    EXPECT_EQ(n2->Capital()->Gold(), c.toAfter);
    EXPECT_EQ(n0->Target(), FindNationByCode(1));
    EXPECT_TRUE(ShownAnywhere("talk 9"));
    EXPECT_TRUE(g_World.IsEventDone(9));
    TearDown();
  }
}

TEST_F(EarlyEvents, Event11LeavesTheArcherFreeAtCity3) {
  CNation* owner = Nation(5, 500, 3);
  PlayEvent11();
  CGeneral* tell = FindGeneralById(314);
  ASSERT_NE(tell, nullptr);
  EXPECT_TRUE(tell->IsFree());
  EXPECT_EQ(tell->Position(), owner->Capital()->Position());
  // Though free, he remembers the nation that owns city 3 as his former one.
  EXPECT_EQ(tell->FormerNationIndex(), g_World.IndexOf(owner));
  EXPECT_TRUE(ShownAnywhere("talk 11 x x x"));
  EXPECT_TRUE(g_World.IsEventDone(11));
}

TEST_F(EarlyEvents, Event14AtItsLeastDefence) {
  CNation* n = Nation(5, 500, 28);
  Person(195, n->Capital());
  // The event takes 100 from the defence, so 101 is the least that leaves something: 1.
  n->Capital()->DefenceField() = 101;
  PlayEvent14();
  EXPECT_EQ(n->Capital()->Defence(), 1);
  EXPECT_TRUE(g_World.IsEventDone(14));
  // The last check reads this bit, so the mark left by the first run has to go before the second.
  g_World.ClearEventDone(14);
  CityTest::SetUp();
  PlayEvent14();  // no city 28: the event stays open
  EXPECT_FALSE(g_World.IsEventDone(14));
}

TEST_F(EarlyEvents, Event17BothAnswers) {
  g_World.CultureItem(0)->CodeField() = 105;
  for (int answer : {0, 1}) {
    SetUp();
    // The item gets its code again after SetUp, so each pass starts with an item 105 for the event
    // to find.
    g_World.CultureItem(0)->CodeField() = 105;
    CNation* n = Nation(5, 500, 3);
    City(6, n);
    City(41, n);
    s_scriptAnswers = {answer};
    const int lines = ChronicleLines();
    PlayEvent17();
    CGeneral* dante = FindGeneralById(295);
    EXPECT_EQ(dante != nullptr, answer == 1);
    if (dante) {
      EXPECT_TRUE(dante->IsGeneral());
      EXPECT_EQ(dante->Loyalty(), 95);
      EXPECT_EQ(dante->City()->Persons().GetAt(dante->City()->Persons().GetCount() - 1), dante);
      EXPECT_TRUE(n->OwnsCultureItemByCode(105));
    }
    // Only acceptance writes to the chronicle; a refusal closes the event without a line.
    EXPECT_EQ(ChronicleLines(), lines + (answer ? 1 : 0));
    EXPECT_TRUE(g_World.IsEventDone(17));
    TearDown();
  }
}

TEST_F(EarlyEvents, Event15GivesTheInventionToHisNation) {
  g_World.CultureItem(0)->CodeField() = 102;
  CNation* n = Nation(5, 500, 3);
  // The nation is found through person 282, who is not its king but serves in its capital.
  Person(282, n->Capital());
  PlayEvent15();
  EXPECT_TRUE(n->OwnsCultureItemByCode(102));
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9224");
  EXPECT_TRUE(g_World.IsEventDone(15));
}

TEST_F(EarlyEvents, Event1OverTheYears) {
  SetScenario(1);
  g_World.CultureItem(0)->CodeField() = 105;
  CNation* n = Nation(5, 500, 6);
  int before1322 = 0, from1322 = 0;
  // The year is set by hand and the event is played once for each, from 1300 to 1339.
  for (u16 year = 1300; year < 1340; ++year) {
    g_World.YearField() = year;
    PlayEvent1();
    const bool owned = n->OwnsCultureItemByCode(105);
    if (year < 1322) before1322 += owned;
    // Keeps the first year in which the item is owned. It stays 0 if that never happens, so the
    // check against 1322 also proves that the item was given at some point in the 18 years tried.
    if (owned && !from1322) from1322 = year;
  }
  EXPECT_EQ(before1322, 0);
  EXPECT_GE(from1322, 1322);
  EXPECT_FALSE(g_World.IsEventDone(1));  // never finished
}

TEST_F(EarlyEvents, TheEntryRecordsInsteadOfPlaying) {
  g_HistoricalActionServices.m_play = [](u32 n) { s_played.push_back(n); };
  // Numbers 3, 5, 10 and 12 are not among these entries. Each entry must hand its own number to
  // m_play once and show nothing itself.
  for (void (*act)() : {ActEvent0, ActEvent1, ActEvent2, ActEvent4, ActEvent6, ActEvent7, ActEvent8, ActEvent9,
                        ActEvent11, ActEvent13, ActEvent14, ActEvent15, ActEvent16, ActEvent17, ActEvent18})
    act();
  EXPECT_EQ(s_played, (std::vector<u32>{0, 1, 2, 4, 6, 7, 8, 9, 11, 13, 14, 15, 16, 17, 18}));
  EXPECT_TRUE(s_shown.empty());
}

}  // namespace
