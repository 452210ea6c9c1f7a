/*
 * Fills the world's chronicle with reigns and events and checks how it numbers, collects, cuts off
 * and saves them. The store and the war report live in g_World, so the fixture clears the store
 * before and after each test and resets the report at the end. The derived fixture begins a war
 * between the player's and the computer's city; its tests let the report write into the same store
 * and read the lines back through NationTexts. Because the loaded texts carry their own numbers,
 * an expected string tells which messages were used and in what order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Chronicle.h"
#include "dialogs/WarReport.h"
#include "turn/save/SaveArchive.h"
#include "turn/save/SaveRecords.h"
#include "world/city/city_fixture.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// A player nation 0 (code 0) with king "Aldo" in city 0 and a computer nation 1 in city 1;
// every message says "M<n>".
class ChronicleStoreTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    std::vector<u32> numbers = {9327, 9328, 9331, 9332, 9333, 9334, 9337, 9338, 9342, 9347, 9349};
    for (u32 n = 9260; n <= 9286; ++n) numbers.push_back(n);
    m_messages.clear();
    for (u32 n : numbers) m_messages.push_back("M" + std::to_string(n));
    std::vector<std::pair<u32, const char*>> texts;
    // The pointers are taken in a second pass, once m_messages has stopped growing: a later
    // push_back could move the strings and leave earlier pointers dangling.
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_messages[k].c_str());
    LoadTexts(texts);
    Store().Clear();
    m_player = MakeNation(0);
    m_player->CodeField() = 0;
    m_playerCity = MakeCity(0, m_player, CMapPoint(20, 20));
    m_king = MakeGeneral(0, m_playerCity);
    m_king->SetName("Aldo");
    MakePlayer(m_player);
    m_computer = MakeNation(1);
    m_computer->CodeField() = 1;
    m_computerCity = MakeCity(1, m_computer, CMapPoint(60, 20));
    m_computerKing = MakeGeneral(1, m_computerCity);
  }
  void TearDown() override {
    Store().Clear();
    g_World.WarReport().Reset();
    CityTest::TearDown();
  }
  static CChronicle& Store() { return g_World.Chronicle(); }
  // Counts the used records from the front and stops at the first free one, so a record behind a
  // gap is not counted. A full store gives kReignCount.
  static int UsedReigns() {
    int n = 0;
    while (n < CChronicle::kReignCount && !Store().Reign(n)->IsFree()) ++n;
    return n;
  }
  static std::vector<std::string> TextsOf(const CChronicleEventList& list) {
    std::vector<std::string> out;
    for (const CChronicleEvent* e : list) out.emplace_back(e->Text());
    return out;
  }
  // Reads back through the war history, so an event shows here only if it is of a war kind and
  // carries this nation's code.
  static std::vector<std::string> NationTexts(CNation* nation) {
    CChronicleEventList list;
    Store().CollectWarEvents(list, nation);
    return TextsOf(list);
  }

  std::vector<std::string> m_messages;
  CNation* m_player = nullptr;
  CCity* m_playerCity = nullptr;
  CGeneral* m_king = nullptr;
  CNation* m_computer = nullptr;
  CCity* m_computerCity = nullptr;
  CGeneral* m_computerKing = nullptr;
};

TEST_F(ChronicleStoreTest, AComputerKingsReignIsRecordedNowhereAndDropsNothing) {
  // Any nation code marks a record as used, so this fills the store: the case in which a new reign
  // would have to displace an old one. The 42 marks record 0, so that a shift would show.
  for (u32 i = 0; i < CChronicle::kReignCount; ++i) Store().Reign(i)->NationCodeField() = 7;
  Store().Reign(0)->ReignNumberField() = 42;
  Store().AddReign(m_computerKing, 1);
  EXPECT_EQ(Store().Reign(0)->ReignNumber(), 42);  // nothing moved
  EXPECT_EQ(UsedReigns(), CChronicle::kReignCount);
  // The same call on an empty store, where there is room: still no record is taken.
  Store().Clear();
  Store().AddReign(m_computerKing, 1);
  EXPECT_EQ(UsedReigns(), 0);
}

TEST_F(ChronicleStoreTest, APlayerKingsReignIsFilledFromHisNation) {
  m_player->AccessionYearField() = 1190;
  m_player->PowerField() = 1234;
  m_player->SetPredecessorName("Old");
  m_player->SuccessionRelationField() = 1;
  m_player->CitiesAbandonedField() = 3;
  m_king->FaceField() = 77;
  // The 2 is the reason for the end and comes back from EndReason(). The reign is the nation's
  // first, so its number is 0.
  Store().AddReign(m_king, 2);
  const CChronicleReign& r = *Store().Reign(0);
  EXPECT_EQ(r.NationCode(), 0);
  EXPECT_EQ(r.ReignNumber(), 0);
  EXPECT_STREQ(r.Name(), "Aldo");
  EXPECT_EQ(r.AccessionYear(), 1190);
  EXPECT_EQ(r.EndYear(), 1200);
  EXPECT_EQ(r.Face(), 77);
  EXPECT_STREQ(r.Epithet(), "");
  EXPECT_EQ(r.Power(), 1234u);
  EXPECT_STREQ(r.Predecessor(), "Old");
  EXPECT_EQ(r.Relation(), 1);
  EXPECT_EQ(r.EndReason(), 2);
  EXPECT_EQ(r.ReignCounter(), 3);
  EXPECT_STREQ(r.Summary(), "M9338\nM9342\nM9347\nM9349");
  // The file form has the same four lines, but with two tabs before each line break and none after
  // the last line.
  EXPECT_STREQ(r.SummaryForFile(), "M9338\t\t\nM9342\t\t\nM9347\t\t\nM9349");
  EXPECT_STREQ(r.EndLine(), "M9333");
  EXPECT_STREQ(r.SuccessionLine(), "M9327M9328");
  EXPECT_STREQ(r.EpithetLine(), "");
}

TEST_F(ChronicleStoreTest, ReignsComeInNumberOrderAndAGapTakesTheLastLeft) {
  Store().AddReign(m_king, 1);
  Store().AddReign(m_king, 1);
  ASSERT_EQ(Store().Reign(1)->ReignNumber(), 1);
  Store().Reign(1)->ReignNumberField() = 2;  // numbers 0 and 2
  // A record of another nation between the player's reigns: it must not enter his list, and it is
  // the only one in the computer nation's.
  CChronicleReign* other = &Store().TakeReignSlot();
  other->NationCodeField() = 1;
  Store().AddReign(m_king, 1);  // one more than the highest: 3
  CChronicleReignList list;
  // Place k is filled by looking for number k. From 0, 2 and 3, place 0 takes 0, place 1 finds no
  // 1 and takes 3, and place 2 takes 2, so the list reads 0, 3, 2.
  ASSERT_EQ(Store().CollectReigns(list, m_player), 3);
  EXPECT_EQ(list.GetAt(0)->ReignNumber(), 0);
  EXPECT_EQ(list.GetAt(1)->ReignNumber(), 3);  // no 1: the last remaining
  EXPECT_EQ(list.GetAt(2)->ReignNumber(), 2);
  EXPECT_EQ(Store().CollectReigns(list, m_computer), 1);
}

TEST_F(ChronicleStoreTest, TitleShowsBothYearsFromTheSecondReign) {
  // Both records get this accession year and differ in their reign numbers, 0 and 1. The first
  // title therefore leaves the year out by rule, not for want of data.
  m_player->AccessionYearField() = 1190;
  Store().AddReign(m_king, 1);
  Store().AddReign(m_king, 1);
  EXPECT_STREQ(Store().Reign(0)->Title(), "Aldo (∼1200)");
  EXPECT_STREQ(Store().Reign(1)->Title(), "Aldo (1190∼1200)");
}

TEST_F(ChronicleStoreTest, AnEventWithoutNationShowsOnlyInTheWorldHistory) {
  Store().AddEvent(kChronicleWorld, "world", nullptr);
  // Without a nation the record stores code 255, which matches neither nation here, so its nation,
  // war and culture bits bring it into none of their histories.
  Store().AddEvent(kChronicleNation | kChronicleWar | kChronicleCulture, "lost", nullptr);
  Store().AddEvent(kChronicleNation, "own", m_player);
  EXPECT_EQ(Store().Event(0)->NationCode(), 255);
  CChronicleEventList list;
  // The comma operator collects first and then hands the list on. The list is reused without being
  // emptied, so each collecting call must replace what it held: "world" is gone when "own" is
  // read.
  EXPECT_EQ(TextsOf((Store().CollectWorldEvents(list), list)), std::vector<std::string>{"world"});
  EXPECT_EQ(TextsOf((Store().CollectNationEvents(list, m_player), list)), std::vector<std::string>{"own"});
  EXPECT_EQ(Store().CollectWarEvents(list, m_player), 0);
  EXPECT_EQ(Store().CollectCultureEvents(list, m_player), 0);
  EXPECT_EQ(Store().CollectNationEvents(list, m_computer), 0);
}

TEST_F(ChronicleStoreTest, HistoriesEndAtTheFirstFreeRecord) {
  Store().AddEvent(kChronicleWorld, "a", nullptr);
  Store().StoreEvent(1200, 0, kChronicleWorld, "behind", 255);
  // Freeing record 1 leaves a gap, and record 2 is then filled by hand behind it. It is a valid
  // world event, yet the scan stops at the gap and returns only "a". Used records must therefore
  // stay contiguous.
  Store().Event(1)->Clear();
  Store().Event(2)->YearField() = 1200;
  Store().Event(2)->KindField() = kChronicleWorld;
  CChronicleEventList list;
  EXPECT_EQ(Store().CollectWorldEvents(list), 1);
}

TEST_F(ChronicleStoreTest, DamagedRecordsNeverReadPastTheirFields) {
  CChronicleEvent& e = *Store().Event(0);
  // These fills leave no terminating zero in the five text fields. Until TerminateTexts has run,
  // reading one as a string would go on into the bytes behind it.
  std::memset(e.TextField(), 'x', CChronicleEvent::kTextSize);
  e.YearField() = 1200;
  // Season 9, and below it relation 8 and end reason 5, lie outside the known values; their texts
  // must come out empty instead of being looked up.
  e.SeasonField() = 9;
  CChronicleReign& r = *Store().Reign(0);
  r.NationCodeField() = 0;
  std::memset(r.NameField(), 'n', CChronicleReign::kNameSize);
  std::memset(r.EpithetField(), 'e', CChronicleReign::kEpithetSize);
  std::memset(r.PredecessorField(), 'p', CChronicleReign::kPredecessorSize);
  std::memset(r.SummaryField(), 's', CChronicleReign::kSummarySize);
  r.RelationField() = 8;
  r.EndReasonField() = 5;
  Store().TerminateTexts();
  EXPECT_EQ(std::strlen(e.Text()), 82u);
  EXPECT_STREQ(e.SeasonName(), "");
  EXPECT_EQ(std::strlen(r.Name()), 17u);
  EXPECT_EQ(std::strlen(r.Epithet()), 41u);
  EXPECT_EQ(std::strlen(r.Predecessor()), 16u);
  EXPECT_EQ(std::strlen(r.Summary()), 203u);
  EXPECT_STREQ(r.EndLine(), "");
  EXPECT_STREQ(CChronicleReign::RelationWord(8), "");
  r.EndReasonField() = 0;
  EXPECT_STREQ(r.EndLine(), "");
}

TEST_F(ChronicleStoreTest, ASavedChronicleLoadsEqualByteForByte) {
  Store().AddEvent(kChronicleWorld, "first", nullptr);
  Store().AddEvent(kChronicleWar, "second", m_player);
  Store().AddReign(m_king, 4);
  std::vector<u8> saved;
  CSaveWriter writer(saved, g_World);
  ChronicleFields(writer, Store());
  // Pins the size of the saved chronicle: a changed field width or record count breaks this and
  // with it the reading of existing saves.
  ASSERT_EQ(saved.size(), 373000u);
  Store().Clear();
  CSaveReader reader(saved.data(), saved.size(), &g_World);
  ChronicleFields(reader, Store());
  // Run between loading and saving again, so the comparison also shows that ending the texts
  // changes no byte of sound records.
  Store().TerminateTexts();
  ASSERT_FALSE(reader.Failed());
  std::vector<u8> again;
  CSaveWriter writer2(again, g_World);
  ChronicleFields(writer2, Store());
  EXPECT_EQ(saved, again);
}

// ---- the battle in the histories ----

class WarReportWriteTest : public ChronicleStoreTest {
 protected:
  // The player's city 0 attacks the computer's city 1, with general 10 against general 11. Odds,
  // recruits and executed persons are left for each test to set.
  void SetUp() override {
    ChronicleStoreTest::SetUp();
    m_attacker = MakeGeneral(10, m_playerCity);
    m_defender = MakeGeneral(11, m_computerCity);
    War().Begin(m_playerCity, m_computerCity);
    War().SetAttackerGeneral(m_attacker);
    War().SetDefenderGeneral(m_defender);
  }
  static CWarReport& War() { return g_World.WarReport(); }
  CGeneral* m_attacker = nullptr;
  CGeneral* m_defender = nullptr;
};

TEST_F(WarReportWriteTest, TheAttackersLinesWhenTheAttackSucceeded) {
  War().SetOdds(CWarReport::kAttackerFarStronger);
  War().Recruited().AddTail(m_defender);
  // The first argument is the city of the winning side: the attacker's here, the defender's when
  // the attack fails.
  War().WriteForNation(m_playerCity, true, m_player);
  EXPECT_EQ(NationTexts(m_player), (std::vector<std::string>{"M9260", "M9262", "M9264", "M9266"}));
  // Kinds 6 and 4 share the bit 4, and both events turn up in the war history; the first belongs
  // to a second history as well.
  EXPECT_EQ(Store().Event(0)->Kind(), 6);
  EXPECT_EQ(Store().Event(1)->Kind(), 4);
}

TEST_F(WarReportWriteTest, TheAttackersLinesWhenTheAttackFailed) {
  War().SetOdds(CWarReport::kDefenderFarStronger);
  War().AddExecuted("장군 A");
  War().AddExecuted("장군 B");
  War().WriteForNation(m_computerCity, false, m_player);
  // Each executed person gets a line of his own, hence M9273 twice. M9270 comes from the odds;
  // without odds and executions only M9268 is left of the attacker's lines.
  EXPECT_EQ(NationTexts(m_player), (std::vector<std::string>{"M9268", "M9270", "M9273", "M9273"}));
}

TEST_F(WarReportWriteTest, AnOwnerOfBothCitiesGetsBothBlocks) {
  // The owner is changed after Begin and still counts, because ownership is read from the city
  // when the lines are written.
  m_computerCity->OwnerNationField() = g_World.IndexOf(m_player);
  War().WriteForNation(m_computerCity, false, m_player);
  // The attacker's failed attack, then the defender's held defence.
  EXPECT_EQ(NationTexts(m_player), (std::vector<std::string>{"M9268", "M9275"}));
}

TEST_F(WarReportWriteTest, AComputerNationOrANationOwningNeitherCityGetsNothing) {
  War().WriteForNation(m_computerCity, false, m_computer);
  // A player's nation this time, silent for the other reason: neither city is his.
  CNation* third = MakeNation(2);
  third->CodeField() = 2;
  MakePlayer(third);
  War().WriteForNation(m_computerCity, false, third);
  CChronicleEventList list;
  EXPECT_EQ(Store().CollectWorldEvents(list), 0);
  // The world history would not show an event of another kind; a free first record proves that
  // nothing at all was stored.
  EXPECT_TRUE(Store().Event(0)->IsFree());
}

TEST_F(WarReportWriteTest, AHeldDefenceWithoutGeneralWritesNoOddsLine) {
  // The player defends city 1 against the computer's city 0.
  m_playerCity->OwnerNationField() = g_World.IndexOf(m_computer);
  m_computerCity->OwnerNationField() = g_World.IndexOf(m_player);
  War().SetDefenderGeneral(nullptr);
  // Odds are set on purpose, so the missing line can only come from the missing general.
  War().SetOdds(CWarReport::kAttackerFarStronger);
  War().WriteForNation(m_computerCity, false, m_player);
  EXPECT_EQ(NationTexts(m_player), std::vector<std::string>{"M9275"});
}

TEST_F(WarReportWriteTest, SeveralRecruitsNameTheAbleFirstOnTheWinningSide) {
  CGeneral* weak = MakeGeneral(12, m_computerCity, 10, 10, 10);
  CGeneral* strong = MakeGeneral(13, m_computerCity, 90, 90, 90);
  War().Recruited().AddTail(weak);
  War().Recruited().AddTail(strong);
  War().WriteForNation(m_playerCity, false, m_player);
  // Writing sorts the report's own list, so the general added last now stands first. Both recruits
  // share the one line M9267, where a single recruit gives M9266.
  EXPECT_EQ(War().Recruited().GetAt(0), strong);
  EXPECT_EQ(NationTexts(m_player), (std::vector<std::string>{"M9260", "M9267"}));
}

TEST_F(WarReportWriteTest, TheAttackNoticeGoesToThePlayerOwnersOfBothCities) {
  War().WriteAttackNotice();  // only the attacker's city is a player's
  EXPECT_EQ(NationTexts(m_player), std::vector<std::string>{"M9274"});
  // Removes the first notice, so that the M9274 expected below comes from the second call.
  Store().Clear();
  m_computerCity->OwnerNationField() = g_World.IndexOf(m_player);
  War().WriteAttackNotice();
  // M9286 is the line for the defending city's owner and comes before the attacker's M9274.
  EXPECT_EQ(NationTexts(m_player), (std::vector<std::string>{"M9286", "M9274"}));
}

}  // namespace
