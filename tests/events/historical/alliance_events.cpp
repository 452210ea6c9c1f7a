/*
 * Checks how computer nations band together against a player's nation, through event 19 as a whole
 * and through its single steps: choosing members, pacts and treaties, the rise in city stores,
 * defecting lords and the leader's speech. The fixture gives areas 5, 6 and 4 as culture zones
 * where needed, then Player and Member build nations that meet or miss the conditions by city
 * count, culture and the king's birth area. Results are read from the world and from the lines
 * recorded in s_shown.
 */
#include <gtest/gtest.h>

#include "dialogs/Chronicle.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "events/later_events_fixture.h"
#include "world/map/Area.h"

namespace {

// A player's nation of 15 cities (code 60, king born in area 0) with city 5 in European area
// 10; two computer nations of Western Europe (area 11, culture zone 6).
class AllianceEvents : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    g_World.Area(10)->CultureZoneField() = 5;
    g_World.Area(11)->CultureZoneField() = 6;
    g_World.Area(7)->CultureZoneField() = 4;
  }
  // The capital is one of the counted cities, so the loop adds from 1, and the count must be at
  // least 1. The index 5 % cities stays inside the list: 5 for 15 cities, 2 for 3, and the capital
  // itself for 1.
  CNation* Player(int cities) {
    m_player = Nation(60, 600, 100, true);
    for (int i = 1; i < cities; ++i) City(static_cast<u8>(100 + i), m_player);
    PutInArea(m_player->Cities().GetAt(5 % cities), 10, 10);
    return m_player;
  }
  // The king's id and the city code follow from the nation code, so distinct codes keep them
  // apart: code 2 gives king 702 and city 152, above the player's city codes, which reach 129 in
  // the largest case.
  CNation* Member(u8 code, u8 culture, u8 kingArea, u16 soldiers = 1000) {
    CNation* n = Nation(code, static_cast<u16>(700 + code), static_cast<u8>(code + 150));
    n->SetCulture(culture);
    King(n)->SetOriginArea(kingArea);
    n->Cities().GetAt(0)->SoldiersField() = soldiers;
    return n;
  }
  CNation* m_player = nullptr;
};

TEST_F(AllianceEvents, FifteenCitiesAndTwoMembersFormTheAlliance) {
  Player(15);
  CNation* a = Member(1, 6, 11, 500);
  CNation* b = Member(2, 5, 11, 9000);  // the stronger: the leader
  ActEvent19();
  EXPECT_TRUE(g_World.IsEventDone(19));
  ASSERT_GE(s_shown.size(), 4u);
  EXPECT_TRUE(s_shown[0].rfind("script:", 0) == 0);
  EXPECT_NE(s_shown[0].find("music 13"), std::string::npos);
  // The per-member lines, the leader first.
  EXPECT_EQ(s_shown[1], "msg M7624");
  EXPECT_EQ(s_shown[2], "msg M7624");
  EXPECT_TRUE(Has(7645));
  EXPECT_EQ(a->Target(), m_player);
  EXPECT_EQ(b->Target(), m_player);
  EXPECT_EQ(a->Friendship(m_player), 0);
  EXPECT_EQ(a->TreatyTurns(b), 36);
  EXPECT_GE(a->Friendship(b), 8);
  EXPECT_TRUE(b->LeadsPactWith(a));
  const CChronicle& c = g_World.Chronicle();
  EXPECT_STREQ(c.Event(0)->Text(), "M9230");
  EXPECT_EQ(c.Event(0)->Kind(), kChronicleWorld);
  EXPECT_STREQ(c.Event(1)->Text(), "M9306");
  EXPECT_EQ(c.Event(1)->Kind(), kChronicleNation | kChronicleWar);
}

TEST_F(AllianceEvents, NoAllianceWithoutItsConditions) {
  struct Case {
    const char* what;
    int cities;
    int members;
    u8 kingArea;
  };
  // Each row breaks one condition and meets the others. The last has 30 cities, far over the 15
  // needed, so only the king's birth area can stop the alliance.
  const Case cases[] = {
      {"14 cities", 14, 2, 0},
      {"a single member", 15, 1, 0},
      {"a king born in the region", 30, 2, 12},
  };
  for (const Case& k : cases) {
    SetUp();
    Player(k.cities);
    King(m_player)->SetOriginArea(k.kingArea);
    for (int i = 0; i < k.members; ++i) Member(static_cast<u8>(1 + i), 6, 11);
    ActEvent19();
    EXPECT_FALSE(g_World.IsEventDone(19)) << k.what;
    EXPECT_TRUE(s_shown.empty()) << k.what;
    TearDown();
  }
}

TEST_F(AllianceEvents, MemberTestsOfEuropeAndIslam) {
  Member(1, 6, 10);  // a king of culture 5 ruling a culture-6 nation
  Member(2, 4, 11);  // culture 4, king of culture 6
  Member(3, 4, 7);   // both 4
  CNationList members;
  EXPECT_EQ(CollectAllianceMembers(members, IsEuropeanNation), 1);
  // The list is reused: nation 3 must come first in it, not the European nation from the call
  // before. Nation 2 shows that culture 4 alone is not enough when the king's area is of zone 6.
  EXPECT_EQ(CollectAllianceMembers(members, IsIslamicNation), 1);
  EXPECT_EQ(members.GetAt(0)->Code(), 3);
}

TEST_F(AllianceEvents, ThreeMembersTwoPactsNoneForTheThird) {
  Player(1);
  CNation* m[3] = {Member(1, 6, 11), Member(2, 6, 11), Member(3, 6, 11)};
  CNationList members;
  for (CNation* n : m) members.AddTail(n);
  FormRegionalAlliance(m_player, members);
  EXPECT_TRUE(m[0]->LeadsPactWith(m[1]));
  // The pact joins only the first two, while the treaty of 36 turns below binds each pair, the
  // third member included.
  EXPECT_FALSE(m[2]->InPact());
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == j) continue;
      EXPECT_EQ(m[i]->TreatyTurns(m[j]), 36) << i << j;
    }
}

TEST_F(AllianceEvents, TheCitiesGainAFifthWithinTheCaps) {
  Player(1);
  CNation* a = Member(1, 6, 11);
  CNation* b = Member(2, 6, 11);
  CCity* full = a->Cities().GetAt(0);
  full->DefenceField() = 784;  // capacity 50000
  full->SoldiersField() = 45000;
  full->GoldField() = 45000;
  full->FoodRef() = 4;
  CCity* small = b->Cities().GetAt(0);
  small->DefenceField() = 576;  // capacity 44000
  small->SoldiersField() = 40000;
  small->GoldField() = 100;
  CNationList members;
  members.AddTail(a);
  members.AddTail(b);
  FormRegionalAlliance(m_player, members);
  // 45000 and a fifth is 54000, cut to the capacity of 50000. The smaller city would reach 48000
  // and stops at 44000, its own capacity from its defence.
  EXPECT_EQ(full->Soldiers(), 50000);
  EXPECT_EQ(full->Gold(), 50000);
  // A fifth of 4 is 0 in whole numbers, so the food does not grow.
  EXPECT_EQ(full->Food(), 4);
  EXPECT_EQ(small->Soldiers(), 44000);
  EXPECT_EQ(small->Gold(), 120);
}

TEST_F(AllianceEvents, OnlyAForeignLordOfLowLoyaltyDefects) {
  Player(3);
  CCity* city = m_player->Cities().GetAt(1);
  CGeneral* lord = Person(900, city);
  city->MakeLord(lord);
  lord->SetOriginArea(11);
  CNationList members;
  struct Case {
    u8 loyalty;
    bool sonInLaw;
    bool defects;
  };
  // Loyalty 0 always defects; 71 never; a son-in-law never, whatever his loyalty.
  for (const Case& k : {Case{71, false, false}, Case{0, true, false}, Case{0, false, true}}) {
    lord->LoyaltyField().Assign(k.loyalty);
    lord->SetSonInLaw(k.sonInLaw);
    s_shown.clear();
    members.RemoveAll();
    RunAllianceDefections(m_player, IsEuropeanArea, members, "유럽 동맹");
    EXPECT_EQ(Has(7649), k.defects) << int(k.loyalty) << k.sonInLaw;
    EXPECT_EQ(members.GetCount(), k.defects ? 1 : 0);
  }
  ASSERT_EQ(members.GetCount(), 1);
  EXPECT_EQ(members.GetAt(0)->King(), lord);
  EXPECT_EQ(city->OwnerNation(), members.GetAt(0));
}

TEST_F(AllianceEvents, TheLeaderSpeaksAloneWithoutAGeneral) {
  Player(1);
  CNation* a = Member(1, 6, 11);
  ShowAllianceLeaderSpeech(King(a), m_player, "유럽 동맹");
  ASSERT_EQ(s_shown.size(), 1u);
  EXPECT_NE(s_shown[0].find("5 0/4M7646"), std::string::npos);  // card 3, the king alone
  s_shown.clear();
  // A second person beside the king is enough to change the speech from M7646 to M7642.
  Person(901, a->Cities().GetAt(0));
  ShowAllianceLeaderSpeech(King(a), m_player, "유럽 동맹");
  EXPECT_NE(s_shown[0].find("0/3M7642"), std::string::npos);
}

}  // namespace
