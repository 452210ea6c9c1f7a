// The title dialogs' pictures: the faces on the scroll, the scroll over the checkered map, the
// ruler list's map with its squares, tooltip and faces, and the created rulers' rows.
#include <cstring>
#include <string>
#include <vector>

#include "app/boxes/FaceChoiceDlg.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/DIB.h"
#include "platform/backend/Headless.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/scenario/ScenarioFile.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioScroll.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "turn/title/ScenarioTexts.h"
#include "turn/title/TitleMap.h"
#include "turn/title/title_fixture.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Face n: every byte n mod 200 + 20.
bool NumberedFace(u32 face, u8* destination) {
  // The values run from 20 to 219, so they fit a byte and none is 0, which the scroll's view
  // leaves out. Face 405 gives 405 % 200 + 20 = 25.
  std::memset(destination, static_cast<int>(face % 200 + 20), 64 * 80);
  return true;
}

TEST(ScenarioScrollFaces, EvenPersonsLeftOddRightEightRowsBelowTheirPlace) {
  // The reader is a global service: it has to be in place before Build fetches the faces, and it
  // is reset right after so that later tests read the real sheets.
  g_TitleFaceServices.m_readFace = NumberedFace;
  CScenarioScroll scroll;
  scroll.Build("한 줄\n두 줄", 0);
  ResetTitleFaceServices();
  // Each text line adds 16 rows to a fixed 1176. That is 8 rows of offset, 17 steps of 64 and the
  // last face's 80 rows: 8 + 1088 + 80.
  const int lines = (scroll.Height() - 1176) / 16;
  ASSERT_EQ(lines, 2);
  CCanvas8* canvas = scroll.Scroll();
  for (int i : {0, 1, 17}) {
    const int x = i % 2 == 0 ? 16 : 368;
    // Faces are 80 rows high but only 64 apart. They do not overlap because neighbours stand on
    // opposite sides, which leaves 128 rows between two on the same side. With two lines, person 0
    // starts at row 40 and person 17 at 1128, ending at 1207, the last row of a scroll 1208 high.
    const int y = 16 * lines + 64 * i + 8;
    const u8 face = static_cast<u8>(kFeaturedPersons[0][i].face % 200 + 20);
    EXPECT_EQ(*canvas->PixelAddress(static_cast<s16>(x), static_cast<s16>(y)), face) << i;
    // The opposite corner, 63 right and 79 down, shows that the whole face was placed and not cut.
    EXPECT_EQ(*canvas->PixelAddress(static_cast<s16>(x + 63), static_cast<s16>(y + 79)), face) << i;
    EXPECT_NE(*canvas->PixelAddress(static_cast<s16>(x - 1), static_cast<s16>(y)), face) << i;
  }
}

using TitlePictures = TitlePicturesTest;

TEST_F(TitlePictures, TheScrollRisesOverTheCheckeredMapWithTheFacesOfTheSheet) {
  // The tick at which the first person's face top reaches view row 40.
  CScenarioTexts texts;
  ASSERT_TRUE(ReadScenarioTexts(0, texts));
  // A second scroll is built from the same text only to learn its line count, which the moment of
  // the later check depends on.
  CScenarioScroll probe;
  probe.Build(texts.description, 0);
  const int lines = (probe.Height() - 1176) / 16;
  // The face top lies at scroll row 16 * lines + 8, and the scroll's own top is at view row 162 -
  // ticks. Setting their sum to 40 gives this number; ten lines need 160 + 8 + 162 - 40 = 290
  // ticks.
  const int ticks = 16 * lines + 8 + 162 - 40;
  u8 face[64 * 80];
  ASSERT_TRUE(ReadTitleFace(kFeaturedPersons[0][0].face, face));

  CScenarioSelectDlg dlg(nullptr);
  int mapCorner = -1, mapNext = -1, objects = -1;
  POINT at{-1, -1};
  bool faceShown = false, bufferShown = false;
  HeadlessSchedule(5, [&] {
    CDIB* map = dlg.MapImage();
    ASSERT_NE(map, nullptr);
    mapCorner = *map->GetPixelAddress(0, 0);
    mapNext = *map->GetPixelAddress(1, 0);
    objects = dlg.Picture().GetVOList() != nullptr ? static_cast<int>(dlg.Picture().GetVOList()->GetCount()) : -1;
    if (dlg.ViewObject() != nullptr) at = POINT{dlg.ViewObject()->GetX(), dlg.ViewObject()->GetY()};
  });
  // The check has to fall after tick number "ticks" and before the next one, because the position
  // is compared exactly. A change of the scroll interval must leave room for the added
  // milliseconds.
  HeadlessSchedule(5 + static_cast<DWORD>(ticks) * CScenarioSelectDlg::kScrollMs + 50, [&] {
    ASSERT_EQ(dlg.Scroll().Position(), ticks);
    CCanvas8* view = dlg.Scroll().View();
    // Face pixels that are not 0 (0 is left out of the view) lie in rows 40 on at x 16.
    faceShown = true;
    // Only the upper 40 of the face's 80 rows are compared, at view rows 40 to 79. A single
    // differing pixel clears the flag.
    for (int y = 0; y < 40 && faceShown; ++y)
      for (int x = 0; x < 64; ++x) {
        const u8 f = face[y * 64 + x];
        if (f != 0 && *view->PixelAddress(static_cast<s16>(16 + x), static_cast<s16>(40 + y)) != f) faceShown = false;
      }
    // The picture window's back buffer shows the view's pixel there.
    CDIB* buffer = dlg.Picture().GetBackBuffer();
    ASSERT_NE(buffer, nullptr);
    bufferShown = false;
    // Here one matching opaque pixel is enough, unlike the full comparison above. The view sits at
    // (30, 35) in the picture window, so face pixel (0, 0) is looked for at (46, 75).
    for (int y = 0; y < 40 && !bufferShown; ++y)
      for (int x = 0; x < 64 && !bufferShown; ++x) {
        // Where the face is 0 the map shows through, so such a pixel says nothing about the face.
        if (face[y * 64 + x] == 0) continue;
        DWORD value = 0;
        if (buffer->GetBitCount() == 8 && buffer->GetPixelValue(30 + 16 + x, 35 + 40 + y, &value))
          bufferShown = value == face[y * 64 + x];
        else
          bufferShown = buffer->GetBitCount() != 8;  // a true-colour buffer: the view's colours converted
      }
    dlg.EndDialog(-1);
  });
  dlg.DoModal();
  EXPECT_EQ(mapCorner, kTitleCheckerColour);
  EXPECT_NE(mapNext, kTitleCheckerColour);
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 35);
  EXPECT_TRUE(faceShown);
  EXPECT_TRUE(bufferShown);
}

TEST_F(TitlePictures, TheRulerMapShowsTheSquaresTheTooltipAndTheFaceOfTheRuler) {
  g_World.SetOption(kOptionScenario, 0);
  CGameSelectDlg dlg(nullptr, g_World.NewRulerStore(), 0);
  int city = -1, fill = -1, border = -1, expectedFill = -2;
  // The start values differ from what is expected, so a callback that did not run cannot pass as a
  // closed tooltip or a matching colour.
  std::string tip, expectedTip, shownName, tipAfterLeaving = "open";
  bool face = false;
  int under = -2;
  HeadlessSchedule(10, [&] {
    for (int i = 0; i < dlg.CityCount() && city < 0; ++i)
      if (dlg.City(i)->IsPlaced() && dlg.City(i)->OwnerIndex() < dlg.NationCount()) city = i;
    ASSERT_GE(city, 0);
    const CMapPoint p = dlg.City(city)->Position();
    const int left = 2 * p.x + (p.y & 1), top = p.y;
    CVisualObjectList* list = dlg.m_map.GetVOList();
    ASSERT_NE(list, nullptr);
    // All squares are drawn into one image held by a single visual object, not into one object for
    // each city.
    ASSERT_EQ(list->GetCount(), 1);
    auto* squares = static_cast<CVisualObject*>(list->GetHead());
    CDIB* image = squares->GetImage();
    ASSERT_NE(image, nullptr);
    // The image has its own origin, so the object's position is taken off the map point. With the
    // object at (10, 5) and a square at (41, 21), the fill is read at (34, 19). Three pixels
    // inwards is past the border, which the next line reads at the corner.
    fill = *image->GetPixelAddress(left + 3 - squares->GetX(), top + 3 - squares->GetY());
    border = *image->GetPixelAddress(left - squares->GetX(), top - squares->GetY());
    expectedFill = CTarvas3Doc::NationColour(0, dlg.City(city)->OwnerIndex());
    expectedTip = dlg.CityTooltip(city);
    POINT move{left + 3, top + 3};
    dlg.m_map.ClientToScreen(&move);
    HeadlessMouseMove(move.x, move.y);
    HeadlessRunUntilIdle();
    under = dlg.CityUnderCursor();
    // The tooltip belongs to the frame, not to the dialog. Its pointer and its window are both
    // tested, as the object may exist without an open window.
    if (CCursorTipDlg* t = m_frame->Slots().tooltip; t != nullptr && t->m_hWnd != nullptr) tip = t->Text();
    if (dlg.ShownRuler() != nullptr) shownName = dlg.ShownRuler()->Name();
    face = dlg.FaceImage() != nullptr && dlg.m_face.IsWindowVisible();
    // Off every square: the tooltip closes.
    POINT away{-1, -1};
    // A coarse search in steps of 3 is enough to find a point outside the squares; the loops stop
    // as soon as away.x is set.
    for (int y = 0; y < 225 && away.x < 0; y += 3)
      for (int x = 0; x < 500 && away.x < 0; x += 3)
        if (dlg.CityAtMapPoint(x, y) < 0) away = POINT{x, y};
    dlg.m_map.ClientToScreen(&away);
    HeadlessMouseMove(away.x, away.y);
    HeadlessRunUntilIdle();
    CCursorTipDlg* t = m_frame->Slots().tooltip;
    tipAfterLeaving = t != nullptr && t->m_hWnd != nullptr ? t->Text() : "";
    dlg.EndDialog(0);
  });
  dlg.DoModal();
  EXPECT_EQ(fill, expectedFill);
  EXPECT_EQ(border, 10);
  EXPECT_EQ(under, city);
  EXPECT_EQ(tip, expectedTip);
  EXPECT_NE(expectedTip.find(' '), std::string::npos);
  EXPECT_FALSE(shownName.empty());
  EXPECT_TRUE(face);
  EXPECT_EQ(tipAfterLeaving, "");
}

// A store with slot 1 committed: its capital placed and owned, a general present.
void CommitSlotOne(CNewRulerStore* store) {
  // The slots' objects exist only after Init, and before it the accessors return null. A store
  // already set up is left as it is.
  if (store->NeedsInit()) store->Init();
  store->Nation(1)->SetName("새나라");
  store->King(1)->SetName("홍길동");
  store->King(1)->FaceField() = 5;
  store->City(1)->SetName("새도읍");
  store->City(1)->Position() = CMapPoint(20, 20);
  store->GeneralFlagsField(1, 0) = 0;  // present
  // The slot counts as committed only through this flag; without it CountGenerals gives 0 whatever
  // the presence flags say.
  store->UsedField(1) = 1;
}

// ScriptedYesNo is a plain function without captures, so its answer and its log live outside the
// tests. Both outlast a test, so each test that uses them clears the log and sets the answer
// before it matters.
bool g_answer = true;
std::vector<std::string> g_asked;
bool ScriptedYesNo(const char* text) {
  g_asked.emplace_back(text);
  return g_answer;
}

using CreatedRows = TitlePicturesTest;

TEST_F(CreatedRows, RowsFromTheStoreTheUnownedCityTipAndAnEmptySlotConfirmedEndsWithItsResult) {
  CNewRulerStore* store = g_World.NewRulerStore();
  CommitSlotOne(store);
  // The handler replaces a global service and has to be reset after the dialog, or later tests
  // would get scripted answers.
  g_GameMessageServices.m_askYesNo = ScriptedYesNo;
  g_answer = true;
  g_asked.clear();
  const int n = ScenarioNationCount(0);
  CGameSelectDlg dlg(nullptr, store, 0);
  std::string usedNation, usedCities, usedGenerals, emptyNation, emptyCities, emptyTip, usedTip;
  u32 firstKing = 0;
  HeadlessSchedule(10, [&] {
    // A created king's id is 10000 plus his slot, which finds his row whatever the sort order.
    const int slot0 = RowOfKing(dlg.m_list, 10000), slot1 = RowOfKing(dlg.m_list, 10001);
    const int slot2 = RowOfKing(dlg.m_list, 10002);
    // Sorted: the created rows first, by slot.
    EXPECT_EQ(slot0, 0);
    EXPECT_EQ(slot1, 1);
    EXPECT_EQ(slot2, 2);
    EXPECT_EQ(dlg.m_list.GetItemCount(), n + 3);
    usedNation = dlg.m_list.GetItemText(slot1, 1);
    usedCities = dlg.m_list.GetItemText(slot1, 2);
    usedGenerals = dlg.m_list.GetItemText(slot1, 3);
    emptyNation = dlg.m_list.GetItemText(slot0, 1);
    emptyCities = dlg.m_list.GetItemText(slot0, 2);
    // The cities of the created slots are the last three: CityCount() - 3 is slot 0, and - 2 is
    // slot 1.
    emptyTip = dlg.CityTooltip(dlg.CityCount() - 3);  // slot 0's city: no owner
    usedTip = dlg.CityTooltip(dlg.CityCount() - 2);
    firstKing = reinterpret_cast<const CGeneral*>(dlg.m_list.GetItemData(kFirstScenarioRow))->Id();
    ClickCheckBox(dlg.m_list, kFirstScenarioRow);
    ClickCheckBox(dlg.m_list, slot2);  // empty: asked and confirmed
  });
  // Without this the test would hang if the confirmed slot did not end the dialog. Each
  // ClickCheckBox moves the clock on by 1000 ms, so the two clicks above use 2000 of the 3000.
  HeadlessSchedule(3000, [&] { dlg.EndDialog(-7); });  // not ended by then: a failure
  EXPECT_EQ(dlg.DoModal(), CGameSelectDlg::kCreateResult + 2);
  ResetGameMessageServices();
  EXPECT_EQ(usedNation, "새나라");
  EXPECT_EQ(usedCities, "1");
  // The ruler counts as well: he and the one general marked present make 2.
  EXPECT_EQ(usedGenerals, "2");
  EXPECT_EQ(emptyNation, "");
  EXPECT_EQ(emptyCities, "0");
  EXPECT_EQ(emptyTip, "신도시");
  EXPECT_EQ(usedTip, "새나라 새도읍");
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0], "신국왕을 작성해도\n괜찮습니까?");
  // The seats in row order: the used slot's ruler (checked with the first toggle), the scenario
  // king, then the new one.
  EXPECT_EQ(store->SeatField(0), CNewRulerStore::kCreatedRulerId + 1);
  EXPECT_EQ(store->SeatField(1), firstKing);
  // Slot 2 stands in row 2, above the king in row 3, yet takes the last seat, because its ruler is
  // still to be created.
  EXPECT_EQ(store->SeatField(2), CNewRulerStore::kCreatedRulerId + 2);
  EXPECT_EQ(store->SeatField(3), CNewRulerStore::kSeatFree);
  EXPECT_EQ(store->Scenario(), 0);
}

TEST_F(CreatedRows, DeletingACreatedRulerOnYesKeepsTheOtherChecksAndNoKeepsHim) {
  CNewRulerStore* store = g_World.NewRulerStore();
  CommitSlotOne(store);
  g_GameMessageServices.m_askYesNo = ScriptedYesNo;
  g_asked.clear();
  CGameSelectDlg dlg(nullptr, store, 0);
  const int used = 1, a = kFirstScenarioRow, b = kFirstScenarioRow + 1;
  bool keptOnNo = false, otherKept = false, deletedUnchecked = false;
  std::string nameAfter;
  HeadlessSchedule(10, [&] {
    // Ids are kept instead of row numbers, since deleting the ruler refills the list and may move
    // the rows.
    const u32 kingA = reinterpret_cast<const CGeneral*>(dlg.m_list.GetItemData(a))->Id();
    const u32 kingB = reinterpret_cast<const CGeneral*>(dlg.m_list.GetItemData(b))->Id();
    ClickCheckBox(dlg.m_list, a);
    ClickCheckBox(dlg.m_list, b);  // the used slot's row comes checked by the first toggle
    g_answer = false;
    // Taking the check off a used slot means deleting its ruler, so it asks first. After a no,
    // both the check and the slot have to remain.
    ClickCheckBox(dlg.m_list, used);
    keptOnNo = dlg.m_list.IsChecked(used) && store->IsSlotUsed(1);
    g_answer = true;
    // The same click answered with yes empties the slot, and its row falls back to the default
    // name "신국왕".
    ClickCheckBox(dlg.m_list, used);
    // Refilled and sorted anew: the checks follow the kings.
    const int rowA = RowOfKing(dlg.m_list, kingA), rowB = RowOfKing(dlg.m_list, kingB);
    const int slot1 = RowOfKing(dlg.m_list, 10001);
    otherKept = rowA >= 0 && rowB >= 0 && dlg.m_list.IsChecked(rowA) && dlg.m_list.IsChecked(rowB);
    deletedUnchecked = !dlg.m_list.IsChecked(slot1) && !store->IsSlotUsed(1);
    nameAfter = dlg.m_list.GetItemText(slot1, 0);
    dlg.EndDialog(0);
  });
  dlg.DoModal();
  ResetGameMessageServices();
  EXPECT_TRUE(keptOnNo);
  EXPECT_TRUE(otherKept);
  EXPECT_TRUE(deletedUnchecked);
  EXPECT_EQ(nameAfter, "신국왕");
  ASSERT_GE(g_asked.size(), 2u);
  EXPECT_EQ(g_asked[0], "신국왕 홍길동는 삭제됩니다.\n괜찮습니까?");
}

TEST(NewRulerStoreSlots, InitMakesEmptySlotsAndResetFreesThem) {
  CNewRulerStore store;
  EXPECT_TRUE(store.NeedsInit());
  EXPECT_EQ(store.City(0), nullptr);
  store.Init();
  EXPECT_FALSE(store.NeedsInit());
  for (u32 e = 0; e < 3; ++e) {
    ASSERT_NE(store.King(e), nullptr);
    // An empty slot is marked by values outside the normal range: 65535 for a missing face or id,
    // 80 for no city, and flag 1 for a general who is not present.
    EXPECT_EQ(store.King(e)->FaceField(), 65535);
    EXPECT_STREQ(store.Nation(e)->Name(), "");
    for (u32 j = 0; j < 3; ++j) {
      ASSERT_NE(store.General(e, j), nullptr);
      EXPECT_EQ(store.General(e, j)->Id(), 65535);
      EXPECT_EQ(store.General(e, j)->CityIndex(), 80);
      EXPECT_EQ(store.GeneralFlagsField(e, j), 1u);
    }
    EXPECT_EQ(store.CountGenerals(e), 0);
  }
  // Slots run from 0 to 2, so index 3 gives null instead of reading past the end.
  EXPECT_EQ(store.General(3, 0), nullptr);
  // An uncommitted slot counts no generals, a committed one its present ones.
  store.GeneralFlagsField(0, 1) = 0;
  EXPECT_EQ(store.CountGenerals(0), 0);
  store.UsedField(0) = 1;
  EXPECT_EQ(store.CountGenerals(0), 1);
  EXPECT_EQ(store.CountUsedSlots(), 1);
  // The seats of the selected ruler alone are released.
  store.SeatField(0) = 10001;
  store.SeatField(1) = 10002;
  store.SeatField(2) = 10001;
  // Selecting slot 1 makes 10001 the id to release: seats 0 and 2 become free, while seat 1 with
  // 10002 stays taken.
  store.Select(1);
  store.ReleaseSeats();
  EXPECT_EQ(store.SeatField(0), CNewRulerStore::kSeatFree);
  EXPECT_EQ(store.SeatField(1), 10002u);
  EXPECT_EQ(store.SeatField(2), CNewRulerStore::kSeatFree);
  store.Reset();
  EXPECT_TRUE(store.NeedsInit());
  // Reset takes the store back to its state before Init, so pointers obtained from it earlier must
  // not be used any more.
  EXPECT_EQ(store.King(0), nullptr);
}

}  // namespace
