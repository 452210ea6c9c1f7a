// Visual objects and their lists: order by z, what lies under a point, collecting by tag and
// flags, and what the sink hears.
#include <gtest/gtest.h>

#include <vector>

#include "vo_fixture.h"

namespace {

std::vector<CVisualObject*> Order(const CObList& list) {
  std::vector<CVisualObject*> out;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(static_cast<CVisualObject*>(list.GetNext(pos)));
  return out;
}

// Four 10 x 10 objects over one another at (0, 0), added with z 5, 3, 5, 4.
class VisualObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture = MakePicture(10, 10, [](int, int) { return 9u; });
    picture->AddRef();  // the test's own, so that the picture outlives the objects
    list.SetSink(&sink);
    list.SetTag(77);
    for (int z : {5, 3, 5, 4}) {
      objects.push_back(MakeObject(picture, 0, 0, z));
      list.Add(objects.back());
    }
    sink.notes.clear();
  }
  void TearDown() override {
    list.RemoveAll(TRUE);
    picture->Release();
  }

  CDIB* picture = nullptr;
  CRecordingSink sink;
  CVisualObjectList list;
  std::vector<CVisualObject*> objects;
};

TEST_F(VisualObjectListTest, AscendingZWithTheLaterOfEqualDepthsNearerTheTail) {
  EXPECT_EQ(Order(list), (std::vector<CVisualObject*>{objects[1], objects[3], objects[0], objects[2]}));
  EXPECT_EQ(list.FindAt(5, 5), objects[2]);  // the z-5 object added second
  const int four = 4;
  EXPECT_EQ(list.FindAt(5, 5, &four), objects[3]);  // both z-5 objects skipped
  EXPECT_EQ(list.FindAt(10, 5), nullptr);           // right edge excluded
  EXPECT_EQ(objects[0]->GetSink(), &sink);
  EXPECT_EQ(objects[0]->GetSinkTag(), 77);
}

TEST_F(VisualObjectListTest, NegativeDepthIsHiddenButCollected) {
  CVisualObject* hidden = MakeObject(picture, 0, 0, -1);
  list.Add(hidden);
  EXPECT_EQ(Order(list).front(), hidden);
  const int zero = 0;
  EXPECT_EQ(list.FindAt(5, 5, &zero), nullptr);  // the only one at or below 0 is hidden
  CObList found;
  EXPECT_TRUE(list.CollectAt(&found, 5, 5));
  EXPECT_EQ(Order(found), (std::vector<CVisualObject*>{hidden, objects[1], objects[3], objects[0], objects[2]}));
  CObList low;
  EXPECT_TRUE(list.CollectAt(&low, 5, 5, &zero));
  EXPECT_EQ(Order(low), (std::vector<CVisualObject*>{hidden}));
  CObList none;
  EXPECT_FALSE(list.CollectAt(&none, 50, 50));

  // Nothing of it is drawn.
  CDIB* target = MakePicture(10, 10, [](int, int) { return 1u; });
  hidden->Draw(target, nullptr, nullptr);
  EXPECT_EQ(PixelOf(*target, 5, 5), 1u);
  objects[1]->Draw(target, nullptr, nullptr);
  EXPECT_EQ(PixelOf(*target, 5, 5), 9u);
  delete target;
}

TEST_F(VisualObjectListTest, TheSinkHearsOfEveryChangeAndOfNoNonChange) {
  CVisualObject* o = objects[1];
  o->SetPos(0, 0);
  o->SetZ(3);
  EXPECT_TRUE(sink.notes.empty());

  o->SetPos(4, 2);
  ASSERT_EQ(sink.notes.size(), 1u);
  EXPECT_EQ(sink.notes[0].codes, VOCHANGE_MOVED);
  EXPECT_EQ(sink.notes[0].tag, 77);
  ExpectRect(sink.notes[0].rect, 0, 0, 10, 10);  // old area first
  ASSERT_TRUE(sink.notes[0].second);
  ExpectRect(sink.notes[0].rect2, 4, 2, 14, 12);

  o->SetZ(9);
  ASSERT_EQ(sink.notes.size(), 2u);
  EXPECT_EQ(sink.notes[1].codes, VOCHANGE_ZORDER);
  ExpectRect(sink.notes[1].rect, 4, 2, 14, 12);
  EXPECT_FALSE(sink.notes[1].second);

  sink.notes.clear();
  CDIB* taken = o->DetachImage();
  EXPECT_EQ(taken, picture);
  ASSERT_EQ(sink.notes.size(), 1u);
  EXPECT_EQ(sink.notes[0].codes, VOCHANGE_AREA);
  ExpectRect(sink.notes[0].rect, 4, 2, 14, 12);
  RECT empty;
  o->GetRect(&empty);
  EXPECT_TRUE(IsRectEmpty(&empty));
  o->SetImage(taken);  // the reference goes back
  ASSERT_EQ(sink.notes.size(), 2u);
  EXPECT_EQ(sink.notes[1].codes, VOCHANGE_AREA);
}

TEST_F(VisualObjectListTest, RemovingTellsTheSinkAndUntiesTheObject) {
  CVisualObject stranger;
  EXPECT_EQ(list.Remove(&stranger, FALSE), nullptr);
  EXPECT_TRUE(sink.notes.empty());

  CVisualObject* o = objects[3];
  EXPECT_EQ(list.Remove(o, FALSE), o);
  ASSERT_EQ(sink.notes.size(), 1u);
  EXPECT_EQ(sink.notes[0].object, o);
  EXPECT_EQ(sink.notes[0].codes, VOCHANGE_AREA);
  EXPECT_EQ(o->GetSink(), nullptr);
  EXPECT_EQ(o->GetSinkTag(), 77);
  EXPECT_EQ(list.GetCount(), 3);
  o->SetPos(1, 1);  // nobody hears now
  EXPECT_EQ(sink.notes.size(), 1u);
  delete o;

  // Each of another list's objects removed and deleted; RemoveAll tells of every one.
  CObList two;
  two.AddTail(objects[0]);
  two.AddTail(objects[1]);
  list.RemoveEach(two);
  EXPECT_EQ(Order(list), (std::vector<CVisualObject*>{objects[2]}));
  sink.notes.clear();
  list.RemoveAll(TRUE);
  EXPECT_EQ(sink.notes.size(), 1u);
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(VisualObjectListTest, ResortMovesAnObjectToItsNewDepth) {
  objects[1]->SetZ(6);  // no window here: the list sorts it when asked
  list.Resort(objects[1]);
  EXPECT_EQ(Order(list), (std::vector<CVisualObject*>{objects[3], objects[0], objects[2], objects[1]}));
  EXPECT_EQ(list.FindAt(5, 5), objects[1]);
}

TEST_F(VisualObjectListTest, CollectingByTagAndByFlags) {
  const INT_PTR record = reinterpret_cast<INT_PTR>(&sink);  // a sub-tag may be a record's address
  objects[0]->SetTag(13, record);
  objects[1]->SetTag(13, 2);
  objects[2]->SetTag(14, record);
  objects[0]->SetFlags(0x7);
  objects[1]->SetFlags(0x4);
  objects[3]->SetFlags(0x2);
  CObList byTag;
  EXPECT_TRUE(list.CollectByTag(&byTag, 13, 0));
  EXPECT_EQ(Order(byTag), (std::vector<CVisualObject*>{objects[1], objects[0]}));  // from the head
  CObList bySub;
  EXPECT_TRUE(list.CollectByTag(&bySub, 13, record));
  EXPECT_EQ(Order(bySub), (std::vector<CVisualObject*>{objects[0]}));
  CObList none;
  EXPECT_FALSE(list.CollectByTag(&none, 15, 0));

  struct {
    int mode;
    std::vector<CVisualObject*> expected;
  } cases[] = {
      {VOFLAGS_ANY, {objects[1], objects[3], objects[0]}},
      {VOFLAGS_ALL, {objects[0]}},  // 0x7 taken, 0x4 skipped
      {VOFLAGS_NONE, {objects[2]}},
      {VOFLAGS_NOTALL, {objects[1], objects[3], objects[2]}},
      {0, {}},
      {5, {}},
  };
  for (const auto& c : cases) {
    CObList out;
    EXPECT_EQ(list.CollectByFlags(&out, 0x6, c.mode) != FALSE, !c.expected.empty()) << c.mode;
    EXPECT_EQ(Order(out), c.expected) << c.mode;
  }
}

TEST(VisualObject, NewObjectAndList) {
  CVisualObject o;
  EXPECT_EQ(o.GetX(), 0);
  EXPECT_EQ(o.GetZ(), 0);
  EXPECT_EQ(o.GetPhase(), CDIB::kNoPhase);
  EXPECT_EQ(o.GetImage(), nullptr);
  EXPECT_EQ(o.GetSink(), nullptr);
  INT_PTR sub = -1;
  EXPECT_EQ(o.GetTag(&sub), 0);
  EXPECT_EQ(sub, 0);
  EXPECT_FALSE(o.HitTest(0, 0));
  CVisualObjectList list;
  EXPECT_EQ(list.GetTag(), 59648);
  EXPECT_EQ(list.GetSink(), nullptr);
  EXPECT_TRUE(RUNTIME_CLASS(CVisualObjectList)->IsDerivedFrom(RUNTIME_CLASS(CObList)));
  CObject* made = RUNTIME_CLASS(CVisualObject)->CreateObject();
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CVisualObject)));
  delete made;
}

TEST(VisualObject, NextPhaseOfAFourPhaseSpriteWraps) {
  auto* sheet = MakePicture<CPhasedSprite>(8, 32, [](int, int y) { return static_cast<DWORD>(1 + y / 8); });
  sheet->m_nColorKey = CDIB::kNoKey;
  ASSERT_TRUE(sheet->SetRowCount(4));
  ASSERT_EQ(sheet->SetPhase(3), 3);
  CRecordingSink sink;
  CVisualObject o;
  sheet->AddRef();
  o.SetImage(sheet);
  EXPECT_EQ(o.GetPhase(), 3);
  o.SetSink(&sink, 1);
  o.SetPhase(-1);
  EXPECT_EQ(o.GetPhase(), 0);
  EXPECT_EQ(sheet->GetPhase(), 0);
  ASSERT_EQ(sink.notes.size(), 1u);  // same area: told once, of the new one
  EXPECT_EQ(sink.notes[0].codes, VOCHANGE_AREA);
  RECT cell;
  o.GetRect(&cell);
  ExpectRect(cell, 0, 0, 8, 8);

  // Drawing shows the object's own phase, whatever the shared sheet shows meanwhile.
  o.SetPhase(2);
  sheet->SetPhase(0);
  CDIB* target = MakePicture(8, 8, [](int, int) { return 0u; });
  o.Draw(target, nullptr, nullptr);
  EXPECT_EQ(PixelOf(*target, 3, 3), 3u);
  delete target;

  // An image without phases: the next phase is always 0, and nobody hears of it.
  auto* plain = MakePicture(4, 4, [](int, int) { return 1u; });
  plain->AddRef();
  o.SetImage(plain);  // the sheet's reference is let go
  sink.notes.clear();
  o.SetPhase(-1);
  EXPECT_EQ(o.GetPhase(), 0);
  EXPECT_TRUE(sink.notes.empty());
}

TEST(VisualObject, DrawCutsToTheClipAndTheOriginAndKeepsTheKey) {
  // A 6 x 4 sprite at (10, 20): a hole at its column 1.
  CSprite* sprite = MakeSprite(6, 4, 5, [](int x, int) { return x == 1; });
  CVisualObject* o = MakeObject(sprite, 10, 20, 0);
  CDIB* target = MakePicture(8, 8, [](int, int) { return 2u; });
  const RECT clip{0, 0, 100, 100};
  const RECT origin{8, 18, 16, 26};  // the visible part: the target is its 8 x 8 pixels
  o->Draw(target, &clip, &origin);
  EXPECT_EQ(PixelOf(*target, 1, 1), 2u);   // before the object
  EXPECT_EQ(PixelOf(*target, 2, 2), 5u);   // its first pixel
  EXPECT_EQ(PixelOf(*target, 3, 2), 2u);   // the hole keeps what was there
  EXPECT_EQ(PixelOf(*target, 7, 5), 5u);   // cut at the origin's right edge
  EXPECT_EQ(PixelOf(*target, 2, 6), 2u);   // below the object
  const RECT narrow{12, 0, 13, 100};
  CDIB* second = MakePicture(8, 8, [](int, int) { return 2u; });
  o->Draw(second, &narrow, &origin);
  EXPECT_EQ(PixelOf(*second, 4, 3), 5u);
  EXPECT_EQ(PixelOf(*second, 2, 3), 2u);
  EXPECT_EQ(PixelOf(*second, 5, 3), 2u);
  // Hit tests follow the sprite's pixels.
  EXPECT_TRUE(o->HitTest(10, 20));
  EXPECT_FALSE(o->HitTest(11, 20));
  EXPECT_FALSE(o->HitTest(16, 20));
  delete o;
  delete target;
  delete second;
}

TEST(VisualObject, ReplacedImagesLoseTheObjectsReference) {
  CDIB* first = MakePicture(2, 2, [](int, int) { return 1u; });
  CDIB* second = MakePicture(3, 3, [](int, int) { return 1u; });
  first->AddRef();  // the test's own
  {
    CVisualObject o;
    first->AddRef();
    o.SetImage(first);
    EXPECT_EQ(first->AddRef(), 3);
    first->Release();
    o.SetImage(first);  // the same image: nothing let go
    EXPECT_EQ(first->AddRef(), 3);
    first->Release();
    second->AddRef();
    o.SetImage(second);
    EXPECT_EQ(first->AddRef(), 2);  // only the test's own and this one
    first->Release();
  }  // the object lets the second one go: deleted
  EXPECT_EQ(first->Release(), 0);
}

}  // namespace
