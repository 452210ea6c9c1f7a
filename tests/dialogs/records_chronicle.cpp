/*
 * Checks the in-memory records of the chronicle and of the war report without any window. The
 * chronicle tests cover the record sizes, the free state, filling from the front, and the
 * discarding of the oldest records when a table is full. The two ExpectFree helpers define what a
 * free record looks like and are shared by the tests on construction, clearing and storing. The
 * remaining tests cover cutting texts to their fields and the return of a war report to its first
 * state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dialogs/Chronicle.h"
#include "dialogs/WarReport.h"

namespace {

// A free event has 65535 as year and 255 as nation. The text is compared only up to its
// terminator, so bytes left behind it do not matter.
void ExpectFreeEvent(const CChronicleEvent& e) {
  EXPECT_TRUE(e.IsFree());
  EXPECT_EQ(e.Year(), 65535);
  EXPECT_EQ(e.NationCode(), 255);
  EXPECT_EQ(e.Season(), 0);
  EXPECT_EQ(e.Kind(), 0);
  EXPECT_STREQ(e.Text(), "");
  EXPECT_EQ(e.Reserved(), 65535);
}

void ExpectFreeReign(const CChronicleReign& r) {
  EXPECT_TRUE(r.IsFree());
  EXPECT_EQ(r.NationCode(), 255);
  EXPECT_EQ(r.ReignNumber(), 0);
  EXPECT_STREQ(r.Name(), "");
  EXPECT_EQ(r.AccessionYear(), 0);
  EXPECT_EQ(r.EndYear(), 0);
  EXPECT_EQ(r.Face(), 0);
  EXPECT_STREQ(r.Epithet(), "");
  EXPECT_EQ(r.Power(), 0u);
  EXPECT_STREQ(r.Predecessor(), "");
  EXPECT_EQ(r.Relation(), 0);
  EXPECT_EQ(r.EndReason(), 0);
  EXPECT_EQ(r.ReignCounter(), 0);
  EXPECT_STREQ(r.Summary(), "");
}

// The store is 373,000 bytes: keep it off the stack.
std::unique_ptr<CChronicle> NewChronicle() { return std::make_unique<CChronicle>(); }

// These widths account for the size of the store: 2500 events of 90 bytes and 500 reigns of 296
// bytes make 225,000 + 148,000 = 373,000. A changed member would shift every record after it.
TEST(ChronicleRecord, RecordsHaveTheirFileWidths) {
  EXPECT_EQ(sizeof(CChronicleEvent), 90u);
  EXPECT_EQ(sizeof(CChronicleReign), 296u);
}

TEST(ChronicleRecord, ConstructedWithEveryRecordFree) {
  auto c = NewChronicle();
  for (u32 i = 0; i < CChronicle::kEventCount; ++i) ExpectFreeEvent(*c->Event(i));
  for (u32 i = 0; i < CChronicle::kReignCount; ++i) ExpectFreeReign(*c->Reign(i));
  // An index equal to the count is already outside and gives nullptr.
  EXPECT_EQ(c->Event(CChronicle::kEventCount), nullptr);
  EXPECT_EQ(c->Reign(CChronicle::kReignCount), nullptr);
}

// Clear only ends the text at its first byte. After "abc" the field reads as empty, yet its second
// byte is still 'b'.
TEST(ChronicleRecord, ClearingKeepsTheBytesBehindTheFirstTextByte) {
  CChronicleEvent e;
  e.SetText("abc");
  e.Clear();
  ExpectFreeEvent(e);
  EXPECT_EQ(e.TextField()[1], 'b');

  CChronicleReign r;
  r.SetName("xyz");
  r.SetSummary("line");
  r.Clear();
  ExpectFreeReign(r);
  EXPECT_EQ(r.NameField()[1], 'y');
  EXPECT_EQ(r.SummaryField()[1], 'i');
}

TEST(ChronicleRecord, StoredEventsFillTheTableFromTheFront) {
  auto c = NewChronicle();
  c->StoreEvent(1190, 3, kChronicleNation | kChronicleWar, "first", 19);
  c->StoreEvent(1191, 0, kChronicleWorld, "second", CChronicleEvent::kNoNation);

  const CChronicleEvent& a = *c->Event(0);
  EXPECT_EQ(a.Year(), 1190);
  EXPECT_EQ(a.Season(), 3);
  // The kinds are bits that can be joined: nation and war together give 6.
  EXPECT_EQ(a.Kind(), 6);
  EXPECT_EQ(a.NationCode(), 19);
  EXPECT_STREQ(a.Text(), "first");
  EXPECT_EQ(a.Reserved(), 65535);
  EXPECT_EQ(c->Event(1)->Year(), 1191);
  EXPECT_EQ(c->Event(1)->NationCode(), 255);
  EXPECT_STREQ(c->Event(1)->Text(), "second");
  ExpectFreeEvent(*c->Event(2));
}

// Each event carries its own index as year and text, so any shift shows. The store after the
// 2500th drops events 0 to 199, moves the other 2300 to the front and puts the new one at 2300,
// leaving 199 free.
TEST(ChronicleRecord, FullEventTableDropsTheOldest200) {
  auto c = NewChronicle();
  for (u32 i = 0; i < CChronicle::kEventCount; ++i) {
    c->StoreEvent(static_cast<u16>(i), 0, 1, std::to_string(i).c_str(), 0);
  }
  c->StoreEvent(60000, 5, 8, "new", 7);

  for (u32 i = 0; i < 2300; ++i) {
    ASSERT_EQ(c->Event(i)->Year(), i + 200) << i;
    ASSERT_EQ(std::string(c->Event(i)->Text()), std::to_string(i + 200)) << i;
  }
  EXPECT_EQ(c->Event(2300)->Year(), 60000);
  EXPECT_STREQ(c->Event(2300)->Text(), "new");
  for (u32 i = 2301; i < CChronicle::kEventCount; ++i) ASSERT_TRUE(c->Event(i)->IsFree()) << i;
}

TEST(ChronicleRecord, FullReignTableDropsTheOldest50) {
  auto c = NewChronicle();
  for (u32 i = 0; i < CChronicle::kReignCount; ++i) {
    CChronicleReign& r = c->TakeReignSlot();
    // The nation code stays below 80 and so never equals the 255 of a free record; the end year
    // identifies the reign.
    r.NationCodeField() = static_cast<u8>(i % 80);
    r.EndYearField() = static_cast<u16>(1200 + i);
  }
  CChronicleReign& slot = c->TakeReignSlot();

  // Reigns 0 to 49 are gone, and old reign 50, with end year 1250, is now first. The returned slot
  // is still free until the caller fills it, which is why the last loop may start at 450.
  EXPECT_EQ(&slot, c->Reign(450));
  for (u32 i = 0; i < 450; ++i) ASSERT_EQ(c->Reign(i)->EndYear(), 1200 + 50 + i) << i;
  for (u32 i = 450; i < CChronicle::kReignCount; ++i) ASSERT_TRUE(c->Reign(i)->IsFree()) << i;
}

TEST(ChronicleRecord, TextsAreCutToTheirFieldsOnCharacterBoundaries) {
  const std::string hangul = "가";  // two bytes in code page 949
  ASSERT_EQ(hangul.size(), 2u);
  struct Case {
    std::string text;
    std::size_t stored;
  };
  const Case cases[] = {
      {std::string(82, 'a'), 82},
      {std::string(100, 'a'), 82},
      {std::string(81, 'a') + hangul, 81},  // the double-byte character would not fit
      {std::string(80, 'a') + hangul + "b", 82},
      {"", 0},
  };
  // The limit is 82 bytes. With 81 letters a two-byte character would end at 83, so it is left out
  // whole; with 80 it ends exactly at 82 and only the "b" is lost.
  for (const Case& k : cases) {
    CChronicleEvent e;
    e.SetText(k.text.c_str());
    EXPECT_EQ(std::strlen(e.Text()), k.stored) << k.text;
    EXPECT_EQ(std::string(e.Text()), k.text.substr(0, k.stored));
  }

  CChronicleReign r;
  r.SetName(std::string(30, 'n').c_str());
  r.SetEpithet(std::string(60, 'e').c_str());
  r.SetPredecessor(std::string(30, 'p').c_str());
  r.SetSummary(std::string(300, 's').c_str());
  EXPECT_EQ(std::strlen(r.Name()), 17u);
  EXPECT_EQ(std::strlen(r.Epithet()), 41u);
  EXPECT_EQ(std::strlen(r.Predecessor()), 16u);
  EXPECT_EQ(std::strlen(r.Summary()), 203u);
}

// Every value checked at the end is first set to something else, or a Reset that did nothing would
// pass.
TEST(WarReportRecord, ResetReturnsToTheConstructedState) {
  CWarReport w;
  CCity* city = reinterpret_cast<CCity*>(&w);  // only stored, never followed
  CGeneral* general = reinterpret_cast<CGeneral*>(&w);
  w.Begin(city, city);
  w.SetAttackerGeneral(general);
  w.SetDefenderGeneral(general);
  w.SetOdds(CWarReport::kAttackerFarStronger);
  w.AddExecuted("장군 누구");
  w.Recruited().AddTail(general);

  w.Reset();

  EXPECT_EQ(w.AttackingCity(), nullptr);
  EXPECT_EQ(w.DefendingCity(), nullptr);
  EXPECT_EQ(w.AttackingGeneral(), nullptr);
  EXPECT_EQ(w.DefendingGeneral(), nullptr);
  EXPECT_EQ(w.Odds(), 0);
  EXPECT_TRUE(w.Executed().empty());
  EXPECT_TRUE(w.Recruited().IsEmpty());
}

TEST(WarReportRecord, ExecutedTextsAreCutTo48Bytes) {
  CWarReport w;
  w.AddExecuted(std::string(60, 'x').c_str());
  w.AddExecuted((std::string(47, 'x') + "가").c_str());
  // A null text still adds an entry, an empty one, so the count is three. The text before it is 47
  // + 2 = 49 bytes and loses its whole last character.
  w.AddExecuted(nullptr);
  ASSERT_EQ(w.Executed().size(), 3u);
  EXPECT_EQ(w.Executed()[0].size(), 48u);
  EXPECT_EQ(w.Executed()[1].size(), 47u);
  EXPECT_EQ(w.Executed()[2], "");
}

}  // namespace
