// The scene pictures: the background archive, the tables and the figures read from the
// generated files, lazily and once; damaged files told once and nothing read past a buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "events/Events.h"
#include "events/scenes/ScenePictures.h"
#include "framework/pictures/Sprite.h"
#include "tests/events/scene_fixture.h"
#include "tools/datagen/SceneWriter.h"

namespace {

using scenetest::SceneDataTest;

// The search resumes one byte after each hit and not behind the whole match, so overlapping
// matches would count separately; no match gives 0.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ScenePicturesTable, RowsAndPairs) {
  struct Row {
    u32 id;
    s16 ax, ay, w, h;
  };
  // Columns are id, anchor, then size. In these rows anchor plus size lands exactly on the frame's
  // right and bottom edges: id 3 gives 12 + 84 = 96 and 0 + 128 = 128, id 122 gives 4 + 156 = 160.
  // A mistyped row shows up that way.
  const Row rows[] = {{0, 0, 16, 96, 112},  {3, 12, 0, 84, 128},  {21, 0, 45, 96, 83},  {26, 0, 47, 96, 81},
                      {27, 0, 34, 96, 94},  {69, 8, 3, 88, 125},  {115, 28, 5, 68, 123}, {122, 4, 0, 156, 128},
                      {155, 20, 6, 76, 122}, {157, 12, 0, 84, 128}};
  for (const Row& r : rows) {
    EXPECT_EQ(CSceneSprites::AnchorX(r.id), r.ax) << r.id;
    EXPECT_EQ(CSceneSprites::AnchorY(r.id), r.ay) << r.id;
    EXPECT_EQ(CSceneSprites::Width(r.id), r.w) << r.id;
    EXPECT_EQ(CSceneSprites::Height(r.id), r.h) << r.id;
    // One byte a pixel with no row padding, so id 0 takes 96 * 112 = 10,752 bytes.
    EXPECT_EQ(CSceneSprites::PictureBytes(r.id), static_cast<u32>(r.w * r.h)) << r.id;
  }
  EXPECT_EQ(CSceneSprites::FileOffset(0), 0u);
  // With id 0 at offset 0, this pins both ends of the file: the last figure stops exactly at the
  // file size.
  EXPECT_EQ(CSceneSprites::FileOffset(157) + CSceneSprites::PictureBytes(157), CSceneSprites::kFileBytes);
  // 158 is the first id past the table and must give a width of 0 instead of reading beyond it.
  EXPECT_EQ(CSceneSprites::Width(158), 0);
  // Every frame fits its 96 × 128 (musicians 160 × 128) frame.
  for (u32 id = 0; id < 158; ++id) {
    const int frame = id >= 122 && id <= 131 ? 160 : 96;
    EXPECT_LE(CSceneSprites::AnchorX(id) + CSceneSprites::Width(id), frame) << id;
    EXPECT_LE(CSceneSprites::AnchorY(id) + CSceneSprites::Height(id), 128) << id;
  }
  // The two lists take neighbours on both sides of a pair: 19 is a first frame and 20 is not, 130
  // is and 131 is not.
  const u32 paired[] = {1, 4, 19, 21, 24, 66, 75, 77, 80, 113, 122, 124, 130};
  for (u32 id : paired) EXPECT_TRUE(CSceneSprites::IsPairedFirstFrame(id)) << id;
  const u32 single[] = {0, 2, 3, 20, 22, 23, 69, 74, 76, 78, 114, 121, 123, 131, 132, 157};
  for (u32 id : single) EXPECT_FALSE(CSceneSprites::IsPairedFirstFrame(id)) << id;
  EXPECT_EQ(CSceneProps::FileOffset(6) + CSceneProps::PictureBytes(6), 40112u + 13912u);
}

TEST_F(SceneDataTest, PairedFrameLoadsItsSecondFrameOnce) {
  CSceneSprites sprites;
  // Id 4 is a paired first frame, so one Get costs two reads, for 4 and 5. The later calls for
  // either id return the kept sprite and leave the count at 2.
  CSprite* first = sprites.Get(4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), CSceneSprites::Width(4));
  EXPECT_TRUE(sprites.IsLoaded(5));
  EXPECT_EQ(sprites.Reads(), 2);
  EXPECT_EQ(sprites.Get(4), first);
  EXPECT_EQ(sprites.Get(5), sprites.Get(5));
  EXPECT_EQ(sprites.Reads(), 2);
  // Id 0 and ids above 130 never preload.
  sprites.Get(0);
  sprites.Get(131);
  sprites.Get(132);
  EXPECT_FALSE(sprites.IsLoaded(1));
  EXPECT_FALSE(sprites.IsLoaded(133));
  // The two reads of the pair plus one each for 0, 131 and 132; a preload by any of these would
  // push the count past 5.
  EXPECT_EQ(sprites.Reads(), 5);
  EXPECT_EQ(sprites.Get(158), nullptr);
}

// The generated file holds each figure at its offset: its top-left pixel is transparent and
// the whole file is read to its last byte.
TEST_F(SceneDataTest, GeneratedFiguresFillTheFile) {
  const std::vector<u8> file = SceneFiguresImage();
  ASSERT_EQ(file.size(), CSceneSprites::kFileBytes);
  CSceneSprites sprites;
  CSprite* last = sprites.Get(157);
  ASSERT_NE(last, nullptr);
  // Comparing the last figure with the file's bytes at its offset checks the offset table at its
  // far end, where an error in the sizes before it would have added up.
  const u32 at = CSceneSprites::FileOffset(157);
  EXPECT_EQ(std::memcmp(last->GetBits(), file.data() + at, CSceneSprites::PictureBytes(157)), 0);
}

TEST_F(SceneDataTest, PropsReadAgainAfterResetFromTheOpenFile) {
  CSceneProps props;
  CSprite* small = props.Get(0);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->GetWidth(), 64);
  EXPECT_EQ(small->GetHeight(), 48);
  CSprite* large = props.Get(5);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->GetWidth(), 148);
  EXPECT_EQ(props.Get(5), large);
  EXPECT_EQ(props.Reads(), 2);
  // Reset drops the pictures but keeps the file open and the read count running, so the next Get
  // reads again and makes 3.
  props.Reset();
  EXPECT_TRUE(props.IsOpen());
  EXPECT_NE(props.Get(5), nullptr);
  EXPECT_EQ(props.Reads(), 3);
  EXPECT_EQ(props.Get(7), nullptr);
}

TEST_F(SceneDataTest, BackgroundsFromTheArchive) {
  CSceneBackground background;
  // The open count is shared by the whole program, so the test compares against its value here and
  // not against zero.
  const int opens = SceneArchiveOpenCount();
  // The plain background is filled with colour 223 without touching the archive.
  EXPECT_EQ(background.Load(kPlainBackground), 1);
  EXPECT_EQ(SceneArchiveOpenCount(), opens);
  // A stride of 997 samples the stage quickly and moves across the columns from row to row; ASSERT
  // stops at the first wrong pixel instead of reporting hundreds.
  for (u32 i = 0; i < kStageBytes; i += 997) ASSERT_EQ(background.Pixels()[i], 223);
  EXPECT_EQ(background.Load(3), 1);
  EXPECT_EQ(SceneArchiveOpenCount(), opens + 1);
  const std::vector<std::vector<u8>> entries = SceneArchiveEntries();
  EXPECT_EQ(std::memcmp(background.Pixels(), entries[3].data(), kStageBytes), 0);
  // Night halls are the day halls darker, each entry its size.
  EXPECT_NE(entries[10][kStageWidth * 300], entries[3][kStageWidth * 300]);
  // The loader gets a bare pointer and no length, so the caller must provide the entry's full 432
  // * 32 = 13,824 bytes.
  std::vector<u8> gauge(432 * 32);
  EXPECT_TRUE(LoadSceneBackground(kGaugeEntry, gauge.data()));
  EXPECT_EQ(gauge, entries[kGaugeEntry]);
  const u32 sizes[][3] = {{21, 96, 120}, {22, 96, 120}, {26, 64, 64}, {27, 432, 32},
                          {28, 232, 32}, {30, 280, 200}, {32, 64, 32}, {25, 640, 480}};
  for (const auto& s : sizes) EXPECT_EQ(entries[s[0]].size(), s[1] * s[2]) << s[0];
}

TEST_F(SceneDataTest, MissingFilesAreToldAtEachAttempt) {
  UseFolder(scenetest::TempFolder("scenes-empty"));
  testing::internal::CaptureStderr();
  CSceneSprites sprites;
  EXPECT_EQ(sprites.Get(1), nullptr);
  // Asked twice on purpose: a failed open is not remembered, so each Get tells it again, which
  // makes the 2 counted below. Id 1 is a paired first frame, yet its partner adds no message of
  // its own.
  EXPECT_EQ(sprites.Get(1), nullptr);
  CSceneProps props;
  EXPECT_EQ(props.Get(0), nullptr);
  std::vector<u8> buffer(kStageBytes, 7);
  EXPECT_FALSE(LoadSceneBackground(0, buffer.data()));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(told, "SmChara.zd Open Error!!"), 2);
  EXPECT_EQ(Count(told, "SmKomono.zd Open Error!!"), 1);
  EXPECT_EQ(Count(told, "SmBack.zd Open Error!!"), 1);
  EXPECT_EQ(buffer[0], 7);
}

// A figure file too short for the id, a tables file cut short and an archive whose entry has
// another size than the game knows: told once, the picture missing, no byte past a buffer.
TEST_F(SceneDataTest, DamagedFilesAreToldOnce) {
  std::vector<u8> figures = SceneFiguresImage();
  // The cut falls ten bytes into figure 100: 99 is still whole, 100 is partial and 101 lies wholly
  // beyond the end.
  figures.resize(CSceneSprites::FileOffset(100) + 10);
  const std::string folder = FolderWith("scenes-damaged", "SmChara.zd", figures);
  std::vector<u8> props = ScenePropsImage();
  // 21,000 bytes end after prop 2 but before the end of prop 3.
  props.resize(21000);
  FolderWith("scenes-damaged", "SmKomono.zd", props);
  // Entry 0 says 1,000 bytes, entry 27 (the gauge) a whole stage.
  std::vector<std::vector<u8>> entries = SceneArchiveEntries();
  entries[0].resize(1000);
  // An entry of a whole stage would overrun the small gauge buffer if it were copied by its stored
  // size.
  entries[kGaugeEntry].resize(kStageBytes);
  FolderWith("scenes-damaged", "SmBack.zd", ArchiveImage(entries, {}));
  UseFolder(folder);
  // What has been told is kept outside the picture objects, so it is cleared here to make the
  // counts independent of earlier tests, and again at the end for later ones.
  ResetScenePictureReports();

  testing::internal::CaptureStderr();
  CSceneSprites sprites;
  EXPECT_NE(sprites.Get(99), nullptr);
  EXPECT_EQ(sprites.Get(100), nullptr);
  EXPECT_EQ(sprites.Get(101), nullptr);
  CSceneProps table;
  EXPECT_NE(table.Get(2), nullptr);
  EXPECT_EQ(table.Get(3), nullptr);
  EXPECT_EQ(table.Get(6), nullptr);
  // Filled with 5 so that even a partial copy by the refused load would show.
  std::vector<u8> gauge(432 * 32, 5);
  EXPECT_FALSE(LoadSceneBackground(kGaugeEntry, gauge.data()));
  EXPECT_EQ(gauge, std::vector<u8>(432 * 32, 5));
  CSceneBackground background;
  background.Load(0);
  // A bad entry does not condemn the archive: entry 5 of the same file still loads.
  EXPECT_TRUE(LoadSceneBackground(5, background.Pixels()));
  const std::string told = testing::internal::GetCapturedStderr();
  // Two pictures failed in this file, 100 and 101, but one message is told, unlike a missing file,
  // which is told at each attempt.
  EXPECT_EQ(Count(told, "SmChara.zd Open Error!!"), 1);
  EXPECT_EQ(Count(told, "SmKomono.zd Open Error!!"), 1);
  EXPECT_EQ(Count(told, "SmBack.zd Open Error!!"), 1);
  ResetScenePictureReports();
}

}  // namespace
