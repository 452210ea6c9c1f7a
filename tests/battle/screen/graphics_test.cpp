// The battle's pictures on small generated packs: the field picture's tiles and obstacles, the
// entries every kind of sprite reads, the frames they show, and damaged or missing packs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/field/field_fixture.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarScreens.h"
#include "tools/datagen/battle/WarPackWriter.h"

namespace {

// The tests write small packs into a folder, hang a fresh field into the world's battle and read
// single pixels back from what CWarGraphics makes of them. WarPackFrameColour gives the expected
// colour for an entry and a frame, so one pixel tells which entry and phase was read. A
// CWarGraphics remembers its reads, so a test that changes a pack on disk makes a new one before
// asking again. TearDown deletes the packs named here. The clock test at the end needs neither
// packs nor a field.
const char* const kPacks[] = {kWarLandPack, kWarObstaclePack, kWarInstallationPack, kWarMarkPack, kWarCorpsPack};

class WarGraphicsTest : public WarFieldTest {
 protected:
  void SetUp() override {
    WarFieldTest::SetUp();
    ASSERT_TRUE(WriteWarPicturePacks(m_folder));
    WriteGenerated();
    m_field = new CWarField;
    g_World.Battle().FieldField() = m_field;
    m_graphics = std::make_unique<CWarGraphics>();
  }
  // The pictures go first, then the world lets go of the field before it is deleted, so g_World is
  // left without a pointer to freed memory.
  void TearDown() override {
    m_graphics.reset();
    g_World.Battle().FieldField() = nullptr;
    delete m_field;
    for (const char* pack : kPacks) std::remove((m_folder + "/" + pack).c_str());
    WarFieldTest::TearDown();
  }
  void BuildLayout(const std::vector<u8>& layout) { m_field->BuildFromLayout(layout.data(), CWarFieldChoice{}); }
  // The sprite and the messages its request showed.
  CDIB* Request(u16 number, u32 kind, std::string* messages) {
    testing::internal::CaptureStderr();
    CDIB* sprite = m_graphics->GetSprite(number, kind);
    *messages = testing::internal::GetCapturedStderr();
    return sprite;
  }
  static int Centre(CDIB* sprite) {
    const BYTE* p = sprite->GetPixelAddress(sprite->GetWidth() / 2, sprite->GetHeight() / 2);
    return p ? *p : -1;
  }
  // A pack of the generated entries with one entry replaced.
  void WriteWith(const char* pack, std::vector<std::vector<u8>> entries, int n, std::vector<u8> entry) {
    entries[static_cast<std::size_t>(n)] = std::move(entry);
    ASSERT_TRUE(WriteBattlePack(m_folder, pack, entries));
  }

  CWarField* m_field = nullptr;
  std::unique_ptr<CWarGraphics> m_graphics;
};

TEST_F(WarGraphicsTest, FieldOfTerrainZeroReadsOneTileAndDrawsItEverywhere) {
  BuildLayout(PlainLayout());
  ASSERT_TRUE(m_graphics->BuildFieldPicture());
  EXPECT_EQ(m_graphics->LandTileReads(), 1);
  EXPECT_EQ(m_graphics->LandTileDraws(), kWarCellCount);
  EXPECT_EQ(m_graphics->GetWidth(), kWarPictureWidth);
  EXPECT_EQ(m_graphics->GetHeight(), kWarPictureHeight);
  for (int i : {0, 112, 224}) {
    const CMapPoint at = CellToScreenPoint(WarCellPoint(i));
    EXPECT_EQ(*m_graphics->GetPixelAddress(at.x + 48, at.y + 24), WarLandColour(0)) << i;
  }
}

TEST_F(WarGraphicsTest, TilesKeepTheBackdropAtTheirCornersAndObstaclesStandAboveTheirCell) {
  std::vector<u8> layout = PlainLayout();
  Byte(layout, 7, 7, 0) = 40;  // terrain
  Byte(layout, 7, 7, 2) = 7;   // grass: strip frame 1, entry 16 in summer
  BuildLayout(layout);
  const std::vector<u8>& picture = Generated()[kWarMapPictureEntry];
  ASSERT_TRUE(m_graphics->BuildFieldPicture());
  // One read for each distinct terrain, 0 and 40, however many cells share it.
  EXPECT_EQ(m_graphics->LandTileReads(), 2);
  const CMapPoint at = CellToScreenPoint(P(7, 7));
  // The tile's centre is covered by the obstacle's middle pixel 8 rows lower in the strip.
  EXPECT_EQ(*m_graphics->GetPixelAddress(at.x + 48, at.y + 8), WarPackFrameColour(16, 0));
  EXPECT_EQ(*m_graphics->GetPixelAddress(at.x + 48, at.y + 40), WarLandColour(40));
  // The far corner of the picture, outside every cell, is the backdrop's.
  const std::size_t bottomLeft = 0;
  // The stored picture begins with its bottom row, so its byte 0 lands at x 0 of the last row.
  EXPECT_EQ(*m_graphics->GetPixelAddress(0, kWarPictureHeight - 1), picture[bottomLeft]);
}

TEST_F(WarGraphicsTest, ObstacleEntriesFollowSceneryClassSeasonAndFieldType) {
  struct Case {
    u8 scenery, season, fieldType;
    int picture, entry;
  } const cases[] = {
      {5, 5, 4, 0, 3}, {5, 5, 2, 0, 4}, {5, 4, 2, 0, 2}, {5, 1, 2, 0, 1}, {5, 2, 4, 0, 1},
      {2, 5, 4, 0, 0}, {11, 5, 4, 1, 5}, {9, 1, 2, 1, 9}, {10, 4, 2, 0, 4}, {0, 0, 0, 2, 10},
      {0, 0, 0, 3, 11}, {0, 0, 0, 4, 12}, {0, 0, 0, 5, -1},
  };
  for (const Case& c : cases) {
    g_World.Area(kRegion)->ClassField() = c.scenery;
    g_World.SeasonField() = c.season;
    CWarFieldChoice choice;
    choice.fieldType = c.fieldType;
    m_field->BuildFromLayout(PlainLayout().data(), choice);
    // ObstacleEntry is static and gets just the picture number, so scenery, season and field type
    // reach it through the world. With scenery 5 and season 5 picture 0 gives entry 3 for field
    // type 4 and entry 4 for type 2. Pictures 2, 3 and 4 are the entries 10, 11 and 12, and 5 is
    // past the end with -1.
    EXPECT_EQ(CWarGraphics::ObstacleEntry(c.picture), c.entry)
        << int(c.scenery) << " " << int(c.season) << " " << int(c.fieldType) << " " << c.picture;
  }
}

TEST_F(WarGraphicsTest, MarksReadTheirEntryWithTheirFrames) {
  std::string messages;
  CDIB* m100 = Request(100, kWarSpriteMark, &messages);
  ASSERT_NE(m100, nullptr);
  EXPECT_EQ(dynamic_cast<CPhasedSprite*>(m100), nullptr);
  EXPECT_EQ(m100->GetHeight(), 30);  // one frame of entry 82's three
  // The mark is kept by m_graphics and handed out again, so the test does not delete it, and a
  // phase set here stays on the shared sprite.
  CDIB* m82 = m_graphics->GetSprite(82, kWarSpriteMark);
  ASSERT_NE(m82, nullptr);
  EXPECT_EQ(m82->GetPhaseCount(), 3);
  for (int f = 0; f < 3; ++f) {
    m82->SetPhase(f);
    EXPECT_EQ(Centre(m82), WarPackFrameColour(82, f)) << f;
  }
  EXPECT_EQ(m_graphics->GetSprite(82, kWarSpriteMark), m82);  // cached
  EXPECT_EQ(m_graphics->GetSprite(91, kWarSpriteMark)->GetPhaseCount(), 10);
  EXPECT_EQ(m_graphics->GetSprite(22, kWarSpriteMark)->GetPhaseCount(), 2);
  EXPECT_EQ(dynamic_cast<CPhasedSprite*>(m_graphics->GetSprite(23, kWarSpriteMark)), nullptr);
  EXPECT_TRUE(messages.empty()) << messages;
}

// The entry is graphic * 7 + pose: graphic 25 in pose 5 reads 25 * 7 + 5 = 180. The row follows
// facing and frame: in pose 0 facing 1 starts at row 2, so frame 1 is row 3, while frame 0 takes
// its step from animator clock 4 instead.
TEST_F(WarGraphicsTest, CorpsCodesSelectEntryAndRowByFacing) {
  struct Case {
    int graphic, pose, facing, frame, entry, row;
  } const cases[] = {
      {3, 0, 1, 0, 21, 2 + CWarAnimator::Clock(4) % 2}, {3, 0, 1, 1, 21, 3}, {0, 1, 3, 1, 1, 7},
      {25, 5, 2, 2, 180, 4}, {2, 3, 2, 1, 17, 2}, {4, 6, 3, 0, 34, 3},
  };
  for (const Case& c : cases) {
    // Unlike the marks, a corps sprite belongs to the caller, and it arrives with its phase
    // already on the right row.
    std::unique_ptr<CDIB> sprite(m_graphics->GetSprite(
        CorpsSpriteCode(static_cast<u32>(c.graphic), static_cast<u32>(c.pose), static_cast<u32>(c.facing),
                        static_cast<u32>(c.frame)),
        kWarSpriteCorps));
    ASSERT_NE(sprite, nullptr) << c.entry;
    EXPECT_EQ(sprite->GetPhaseCount(), WarPoseFrames(c.pose));
    EXPECT_EQ(sprite->GetPhase(), c.row) << c.entry;
    EXPECT_EQ(Centre(sprite.get()), WarPackFrameColour(c.entry, c.row)) << c.entry;
  }
}

// The number is cut at 9999, so 12345 shows 9999, and leading zeros stay blank while inner ones
// are drawn: 305 is blank, 3, 0, 5. By the same rule 0 draws nothing.
TEST_F(WarGraphicsTest, NumbersShowTheirDigitsFromTheRight) {
  struct Case {
    int number;
    int digits[4];  // at x = 0, 5, 10, 15; -1 none
  } const cases[] = {
      {1234, {1, 2, 3, 4}}, {7, {-1, -1, -1, 7}}, {0, {-1, -1, -1, -1}}, {12345, {9, 9, 9, 9}}, {9999, {9, 9, 9, 9}},
      {305, {-1, 3, 0, 5}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDIB> sprite(m_graphics->GetSprite(static_cast<u16>(c.number), kWarSpriteNumber));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetWidth(), 20);
    EXPECT_EQ(sprite->GetHeight(), 8);
    for (int k = 0; k < 4; ++k) {
      const int expected = c.digits[k] < 0 ? 0 : WarPackFrameColour(kWarDigitMark, c.digits[k]);
      EXPECT_EQ(*sprite->GetPixelAddress(5 * k + 2, 4), expected) << c.number << " digit " << k;
    }
  }
}

// Patterns 0 and 1 take the slots of marks 86 and 87. Pattern 0 is mark 86 as it stands, while
// pattern 1 is tiled to 256 by 256 pixels and kept in its slot, so mark 87 asked for afterwards is
// the tiled picture.
TEST_F(WarGraphicsTest, PatternsShareTheMarkSlots) {
  CDIB* mark = m_graphics->GetSprite(86, kWarSpriteMark);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(m_graphics->GetSprite(0, kWarSpritePattern), mark);  // the cached mark itself
  CDIB* pattern = m_graphics->GetSprite(1, kWarSpritePattern);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->GetWidth(), 256);
  EXPECT_EQ(pattern->GetHeight(), 256);
  EXPECT_EQ(pattern->GetPhaseCount(), 2);
  EXPECT_EQ(m_graphics->GetSprite(87, kWarSpriteMark), pattern);
  // The source tile repeats: its centre at every multiple of 16.
  for (int phase = 0; phase < 2; ++phase) {
    pattern->SetPhase(phase);
    EXPECT_EQ(*pattern->GetPixelAddress(8 + 16 * 5, 8 + 16 * 9), WarPackFrameColour(87, phase)) << phase;
  }
}

TEST_F(WarGraphicsTest, NumbersOutOfRangeGiveNoSprite) {
  // Graphics end at 25 and poses at 6. With entries counted as graphic * 7 + pose, pose 7 would
  // otherwise read the next graphic's first entry.
  EXPECT_EQ(m_graphics->GetSprite(CorpsSpriteCode(26, 0, 0, 1), kWarSpriteCorps), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(CorpsSpriteCode(1, 7, 0, 1), kWarSpriteCorps), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(104, kWarSpriteMark), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(16, kWarSpriteInstallation), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(5, kWarSpriteObstacle), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(5, kWarSpritePattern), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(0, 7), nullptr);
  EXPECT_NE(m_graphics->GetSprite(15, kWarSpriteInstallation), nullptr);
  EXPECT_EQ(m_graphics->GetSprite(15, kWarSpriteInstallation)->GetPhaseCount(), 3);
}

// A city site takes its style from the third argument, 3, and a cell without a facility from the
// fourth, 5. The entry is style * 16 + number, so gate 14 of style 5 is entry 94.
TEST_F(WarGraphicsTest, InstallationsReadTheStyleOfTheCell) {
  SetBattleCell(kFacilityCitySite, kLandPlain, 3, 5, 200);
  EXPECT_EQ(CWarGraphics::InstallationStyle(), 3);
  SetBattleCell(kFacilityNone, kLandPlain, 3, 5);
  EXPECT_EQ(CWarGraphics::InstallationStyle(), 5);
  CDIB* gate = m_graphics->GetSprite(14, kWarSpriteInstallation);
  ASSERT_NE(gate, nullptr);
  gate->SetPhase(2);
  EXPECT_EQ(Centre(gate), WarPackFrameColour(5 * 16 + 14, 2));
}

// An entry whose header asks for more pixels than it holds is refused with one message.
TEST_F(WarGraphicsTest, DamagedEntriesOfEachPackAreRefused) {
  struct Case {
    const char* pack;
    std::vector<std::vector<u8>> entries;
    // The entry that is cut short; number is the request that reads it. Corps graphic 1 in pose 1
    // reads 1 * 7 + 1 = 8, and obstacle picture 2 reads entry 10.
    int entry;
    u16 number;
    u32 kind;
  } const cases[] = {
      {kWarMarkPack, WarMarkEntries(), 40, 40, kWarSpriteMark},
      {kWarCorpsPack, WarCorpsEntries(), 8, CorpsSpriteCode(1, 1, 0, 1), kWarSpriteCorps},
      {kWarCorpsPack, WarCorpsEntries(), 7, CorpsSpriteCode(1, 0, 0, 1), kWarSpriteCorps},
      {kWarInstallationPack, WarInstEntries(), 2, 2, kWarSpriteInstallation},
      {kWarObstaclePack, WarHurdEntries(), 10, 2, kWarSpriteObstacle},
  };
  for (const Case& c : cases) {
    std::vector<u8> damaged = c.entries[static_cast<std::size_t>(c.entry)];
    damaged.resize(damaged.size() - 1);
    WriteWith(c.pack, c.entries, c.entry, damaged);
    // A new object is needed, because the old one remembers what it has read or failed to read.
    m_graphics = std::make_unique<CWarGraphics>();
    std::string first;
    std::string second;
    EXPECT_EQ(Request(c.number, c.kind, &first), nullptr) << c.pack;
    EXPECT_EQ(Request(c.number, c.kind, &second), nullptr) << c.pack;
    EXPECT_NE(first.find(std::string(c.pack) + "がありません"), std::string::npos) << first;
    // The failure is remembered: the second request returns null again without repeating the
    // message.
    EXPECT_TRUE(second.empty()) << second;
    // The pack is restored because the next case may use it again, as the two corps cases do.
    ASSERT_TRUE(WriteBattlePack(m_folder, c.pack, c.entries));
  }
  // A sprite header of no pixels at all.
  WriteWith(kWarMarkPack, WarMarkEntries(), 3, std::vector<u8>(6, 0));
  m_graphics = std::make_unique<CWarGraphics>();
  std::string messages;
  EXPECT_EQ(Request(3, kWarSpriteMark, &messages), nullptr);
}

TEST_F(WarGraphicsTest, FieldPictureRefusedForMissingOrDamagedPacks) {
  BuildLayout(PlainLayout());
  struct Case {
    const char* file;
    bool damage;  // an entry cut short instead of the file missing
  } const cases[] = {{kWarMapFileName, false}, {kWarMapFileName, true}, {kWarObstaclePack, false},
                     {kWarObstaclePack, true}, {kWarLandPack, false},   {kWarLandPack, true}};
  for (const Case& c : cases) {
    if (c.damage) {
      if (std::string(c.file) == kWarMapFileName) {
        std::vector<std::vector<u8>> entries = Generated();
        entries[kWarMapPictureEntry].pop_back();
        WritePack(entries);
      } else if (std::string(c.file) == kWarObstaclePack) {
        WriteWith(kWarObstaclePack, WarHurdEntries(), 16, std::vector<u8>(100, 1));
      } else {
        WriteWith(kWarLandPack, WarLandEntries(), 0, std::vector<u8>(4609, 1));
      }
    } else {
      std::remove((m_folder + "/" + c.file).c_str());
    }
    m_graphics = std::make_unique<CWarGraphics>();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_graphics->BuildFieldPicture()) << c.file;
    const std::string messages = testing::internal::GetCapturedStderr();
    const std::string expected = std::string(c.file) + "がありません";
    EXPECT_EQ(messages, expected + "\n") << c.file;
    // Both sets are rewritten whichever file was hit, so the next case starts with exactly one
    // fault.
    WriteGenerated();
    ASSERT_TRUE(WriteWarPicturePacks(m_folder));
  }
}

}  // namespace

// Clock 0 runs 0, 1, 2, 1 and back to 0, a cycle of four steps. Clock 4, set to 6 by AdvanceClock,
// drops to 0 on the next step, and TickClocks raises it to 1 together with clocks 1 and 2. Not
// every clock takes a given value: clock 3 given 5 reads 0.
TEST(WarAnimatorClocks, ClockZeroSwingsAndTheOthersToggle) {
  CWarAnimator animator;
  std::vector<int> swing;
  for (int i = 0; i < 7; ++i) {
    animator.AdvanceClock(0, -1);
    swing.push_back(animator.GetClock(0));
  }
  EXPECT_EQ(swing, (std::vector<int>{1, 2, 1, 0, 1, 2, 1}));
  animator.AdvanceClock(4, 6);
  EXPECT_EQ(animator.GetClock(4), 6);
  animator.AdvanceClock(4, -1);
  EXPECT_EQ(animator.GetClock(4), 0);
  animator.TickClocks();
  EXPECT_EQ(animator.GetClock(4), 1);
  EXPECT_EQ(animator.GetClock(1), 1);
  EXPECT_EQ(animator.GetClock(2), 1);
  animator.AdvanceClock(3, 5);
  EXPECT_EQ(animator.GetClock(3), 0);
  animator.SetClock(5, 12);
  EXPECT_EQ(animator.GetClock(5), 7);
}
