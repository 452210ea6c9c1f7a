// The visual-object window: the dirty queue, batches, what reaches the screen in both buffer
// modes, the view origin and its limits, smooth scrolls and update hints.
#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/Clock.h"
#include "vo_fixture.h"

namespace {

// The background's colour at an image point: a pattern that differs between neighbours.
DWORD Background(int x, int y) { return static_cast<DWORD>(20 + (x * 7 + y * 13) % 100); }

class VOWindowTest : public VOTest {
 protected:
  // A 100 x 80 window at (10, 10) of the parent, showing a 200 x 150 background.
  CVOWindow* MakeStandard(UINT id = 300, DWORD style = 0) {
    return MakeWindow(id, RECT{10, 10, 110, 90}, MakePicture(200, 150, Background), style);
  }
};

TEST_F(VOWindowTest, TheHeadAloneMergesAndTheQueueCollapsesAt64) {
  CVOWindow* w = MakeStandard();
  w->BeginUpdate();
  RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, c{20, 20, 30, 30}, d{12, 12, 14, 14}, e{13, 13, 22, 22};
  w->AddDirtyRect(&a);
  w->AddDirtyRect(&b);
  ASSERT_EQ(w->GetDirtyQueue().size(), 1u);
  ExpectRect(w->GetDirtyQueue().front(), 0, 0, 15, 15);
  w->AddDirtyRect(&c);
  w->AddDirtyRect(&d);  // touches only the older rectangle: queued apart
  ASSERT_EQ(w->GetDirtyQueue().size(), 3u);
  ExpectRect(w->GetDirtyQueue().front(), 12, 12, 14, 14);
  w->AddDirtyRect(&e);  // touches the head and c: merged with the head alone
  ASSERT_EQ(w->GetDirtyQueue().size(), 3u);
  ExpectRect(w->GetDirtyQueue().front(), 12, 12, 22, 22);
  ExpectRect(w->GetDirtyQueue()[1], 20, 20, 30, 30);

  // Outside the visible part: dropped in buffer mode 1.
  RECT outside{150, 100, 160, 110};
  w->AddDirtyRect(&outside);
  EXPECT_EQ(w->GetDirtyQueue().size(), 3u);

  // The 65th separate rectangle leaves one: the visible rectangle.
  w->RemoveAllDirty();
  for (int i = 0; i < 64; ++i) {
    RECT r{(i % 10) * 10, (i / 10) * 10, (i % 10) * 10 + 2, (i / 10) * 10 + 2};
    w->AddDirtyRect(&r);
  }
  ASSERT_EQ(w->GetDirtyQueue().size(), 64u);
  RECT last{95, 75, 97, 77};
  w->AddDirtyRect(&last);
  ASSERT_EQ(w->GetDirtyQueue().size(), 1u);
  ExpectRect(w->GetDirtyQueue().front(), 0, 0, 100, 80);
  w->EndUpdate();
  EXPECT_TRUE(w->GetDirtyQueue().empty());
}

TEST_F(VOWindowTest, InBufferModeTwoTheQueueCollapsesToTheWholePicture) {
  CVOWindow* w = MakeStandard();
  EXPECT_TRUE(w->SetBufferMode(2));
  EXPECT_FALSE(w->SetBufferMode(2));
  EXPECT_FALSE(w->SetBufferMode(3));
  w->BeginUpdate();
  RECT outside{150, 100, 160, 110};
  w->AddDirtyRect(&outside);  // kept: the buffer holds the whole picture
  ASSERT_EQ(w->GetDirtyQueue().size(), 1u);
  for (int i = 0; i < 64; ++i) {
    RECT r{(i % 10) * 10, (i / 10) * 10, (i % 10) * 10 + 2, (i / 10) * 10 + 2};
    w->AddDirtyRect(&r);
  }
  ASSERT_EQ(w->GetDirtyQueue().size(), 1u);
  ExpectRect(w->GetDirtyQueue().front(), 0, 0, 200, 150);
  w->EndUpdate();
}

TEST_F(VOWindowTest, NestedBatchesDrawOnceAtTheOutermostEnd) {
  CVOWindow* w = MakeStandard();
  CVisualObjectList* list = doc->GetVOList(300);
  CSprite* sprite = MakeSprite(10, 10, 200);
  EXPECT_EQ(At(w, 30, 30), TableRgb(static_cast<int>(Background(30, 30))));
  EXPECT_TRUE(w->BeginUpdate());
  EXPECT_FALSE(w->BeginUpdate());
  list->Add(MakeObject(sprite, 30, 30, 1));
  EXPECT_FALSE(w->EndUpdate());
  EXPECT_EQ(w->GetBatchDepth(), 1);
  EXPECT_EQ(At(w, 32, 32), TableRgb(static_cast<int>(Background(32, 32))));  // nothing drawn yet
  // Drawing during a batch only queues.
  EXPECT_TRUE(w->DrawRect(nullptr));
  ASSERT_EQ(w->GetDirtyQueue().size(), 1u);
  ExpectRect(w->GetDirtyQueue().front(), 0, 0, 100, 80);
  EXPECT_EQ(PixelOf(*w->GetBackBuffer(), 32, 32), Background(32, 32));
  EXPECT_TRUE(w->EndUpdate());
  EXPECT_FALSE(w->IsBatchOpen());
  EXPECT_TRUE(w->GetDirtyQueue().empty());
  EXPECT_EQ(At(w, 32, 32), TableRgb(200));
}

// Objects in z order with their colour keys, cut at the view's edges; the same picture in
// buffer modes 1 and 2.
TEST_F(VOWindowTest, ObjectsShowInZOrderOverTheBackgroundInBothModes) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    CVOWindow* w = MakeStandard(300 + mode);
    if (mode == 2) {
      ASSERT_TRUE(w->SetBufferMode(2));
    }
    CVisualObjectList* list = doc->GetVOList(w->GetWindowId());
    ASSERT_NE(list, nullptr);
    w->BeginUpdate();
    // A (z 1) with a hole at its (5, 5), B (z 2) over its lower right quarter, C over the right
    // edge.
    list->Add(MakeObject(MakeSprite(20, 20, 201, [](int x, int y) { return x == 5 && y == 5; }), 30, 30, 1));
    list->Add(MakeObject(MakeSprite(20, 20, 202), 40, 40, 2));
    list->Add(MakeObject(MakeSprite(20, 20, 203), 90, 10, 1));
    w->EndUpdate();
    HeadlessRunUntilIdle();
    EXPECT_EQ(At(w, 31, 31), TableRgb(201));
    EXPECT_EQ(At(w, 35, 35), TableRgb(static_cast<int>(Background(35, 35))));  // through the hole
    EXPECT_EQ(At(w, 45, 45), TableRgb(202));                                    // B over A
    EXPECT_EQ(At(w, 99, 15), TableRgb(203));
    POINT past{100, 15};  // the window ends: the parent shows there
    w->ClientToScreen(&past);
    EXPECT_EQ(GetScreenPixel(past.x, past.y), RGB(1, 2, 3));

    // The view moved to (50, 20): client (0, 0) shows image (50, 20); C's part left of x = 100
    // lies at client 40..49, its part right of the client was never shown and now is.
    w->SetViewOrigin(POINT{50, 20});
    w->RedrawAll();
    EXPECT_EQ(At(w, 0, 0), TableRgb(static_cast<int>(Background(50, 20))));
    EXPECT_EQ(At(w, 45, 0), TableRgb(203));
    EXPECT_EQ(At(w, 55, 5), TableRgb(203));   // image (105, 25)
    EXPECT_EQ(At(w, 62, 5), TableRgb(static_cast<int>(Background(112, 25))));
    EXPECT_EQ(At(w, 0, 25), TableRgb(202));   // image (50, 45)
    w->DestroyWindow();
  }
}

TEST_F(VOWindowTest, ABufferedPictureScrollsItsLoadedWindowAlong) {
  // A 1200 x 900 picture: its loaded window is the screen's size (800 x 600).
  const Bytes file = [] {
    BmpFile f;
    f.width = 1200;
    f.height = 900;
    f.pixel = Background;
    return f.Build();
  }();
  auto* picture = new CBufferedDIB;
  ASSERT_TRUE(picture->LoadFromMemory(file.data(), static_cast<DWORD>(file.size())));
  picture->AddRef();  // the test's own
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    CVOWindow* w = MakeWindow(310 + mode, RECT{10, 10, 110, 90}, picture);
    if (mode == 2) {
      ASSERT_TRUE(w->SetBufferMode(2));
    }
    doc->GetVOList(w->GetWindowId())->Add(MakeObject(MakeSprite(10, 10, 204), 1010, 810, 1));
    w->SetViewOrigin(POINT{1000, 800});
    EXPECT_EQ(w->GetViewOrigin().x, 1000);
    RECT loaded;
    picture->GetRect(&loaded);
    EXPECT_LE(loaded.left, 1000);
    EXPECT_GE(loaded.right, 1100);
    EXPECT_GE(loaded.bottom, 880);
    w->RedrawAll();
    EXPECT_EQ(At(w, 0, 0), TableRgb(static_cast<int>(Background(1000, 800))));
    EXPECT_EQ(At(w, 99, 79), TableRgb(static_cast<int>(Background(1099, 879))));
    EXPECT_EQ(At(w, 12, 12), TableRgb(204));
    w->SetViewOrigin(POINT{0, 0});
    w->RedrawAll();
    EXPECT_EQ(At(w, 5, 5), TableRgb(static_cast<int>(Background(5, 5))));
    doc->RemoveImage(w->GetWindowId());  // the next window takes the picture again
    w->DestroyWindow();
  }
  picture->Release();
}

TEST_F(VOWindowTest, OriginsOutsideTheLimitsAreRefusedAndSizingKeepsTheViewInRange) {
  CVOWindow* w = MakeStandard();
  SIZE limits;
  w->GetScrollLimits(&limits);
  EXPECT_EQ(limits.cx, 100);
  EXPECT_EQ(limits.cy, 70);
  for (POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{101, 0}, POINT{0, 71}}) {
    w->SetViewOrigin(p);
    EXPECT_EQ(w->GetViewOrigin().x, 0);
    EXPECT_EQ(w->GetViewOrigin().y, 0);
  }
  w->SetViewOrigin(POINT{100, 70});
  RECT visible;
  EXPECT_TRUE(w->GetVisibleRect(&visible));
  ExpectRect(visible, 100, 70, 200, 150);

  // A larger client: the view moves back so that it stays inside the picture.
  w->MoveWindow(10, 10, 150, 100);
  ExpectRect(w->GetViewRect(), 50, 50, 200, 150);
  // Larger than the picture: the origin goes to 0, never below.
  w->MoveWindow(10, 10, 250, 200);
  ExpectRect(w->GetViewRect(), 0, 0, 250, 200);
  w->GetScrollLimits(&limits);
  EXPECT_EQ(limits.cx, 0);
  EXPECT_EQ(limits.cy, 0);
}

// Records every origin the view takes.
class CTracedWindow : public CVOWindow {
 public:
  void OnViewMoved() override {
    origins.push_back(GetViewOrigin());
    CVOWindow::OnViewMoved();
  }
  std::vector<POINT> origins;
};

TEST_F(VOWindowTest, ScrollToStepsAlongTheLineOnTheClock) {
  auto* w = MakeWindow<CTracedWindow>(320, RECT{10, 10, 110, 90}, MakePicture(500, 300, Background));
  const DWORD before = timeGetTime();
  w->ScrollTo(POINT{300, 100}, SIZE{16, 16}, FALSE);
  const DWORD took = timeGetTime() - before;
  ASSERT_EQ(w->origins.size(), 19u);
  // x leads by 16 a step; y follows the line 100 x progress / 300 and lands once it is less
  // than a step away.
  LONG y = 0;
  for (int k = 1; k <= 18; ++k) {
    y = 100 - y < 16 ? 100 : 16 * k * 100 / 300;
    EXPECT_EQ(w->origins[k - 1].x, 16 * k);
    EXPECT_EQ(w->origins[k - 1].y, y) << k;
  }
  EXPECT_EQ(w->origins.back().x, 300);
  EXPECT_EQ(w->origins.back().y, 100);
  EXPECT_GE(took, 19 * CVOWindow::kScrollStepMs);
  EXPECT_LT(took, 20 * CVOWindow::kScrollStepMs);
  // The screen shows the new place.
  EXPECT_EQ(At(w, 0, 0), TableRgb(static_cast<int>(Background(300, 100))));
  EXPECT_EQ(At(w, 99, 79), TableRgb(static_cast<int>(Background(399, 179))));

  // Centred: the point comes to the middle, within the limits.
  w->origins.clear();
  w->ScrollTo(POINT{250, 150}, SIZE{1000, 1000}, TRUE);
  ASSERT_EQ(w->origins.size(), 1u);
  EXPECT_EQ(w->origins[0].x, 200);
  EXPECT_EQ(w->origins[0].y, 110);
  // Steps of at least 1, a target within the limits.
  w->SetViewOrigin(POINT{3, 2});
  w->origins.clear();
  w->ScrollTo(POINT{0, 0}, SIZE{0, 0}, TRUE);
  ASSERT_EQ(w->origins.size(), 3u);
  EXPECT_EQ(w->origins[0].x, 2);
  EXPECT_EQ(w->origins[0].y, 2);  // 2 - 2 / 3, truncated towards the start
  EXPECT_EQ(w->GetViewOrigin().x, 0);
  EXPECT_EQ(w->GetViewOrigin().y, 0);
}

// Makes two objects of tag a with sub-tags 1 and 2; counts the rebuilds.
class CHintWindow : public CVOWindow {
 public:
  BOOL RebuildVOs() override {
    ++rebuilds;
    return TRUE;
  }
  BOOL CreateVOs(CVisualObjectList* pList, LPARAM a, LPARAM, LPARAM) override {
    for (int sub = 1; sub <= 2; ++sub) {
      CVisualObject* o = MakeObject(MakeSprite(4, 4, 210), 10 * sub, 10, 1);
      o->SetTag(static_cast<int>(a), sub);
      pList->AddTail(o);
    }
    ++creates;
    return TRUE;
  }
  int rebuilds = 0;
  int creates = 0;
};

int CountTag(CVisualObjectList* list, int tag) {
  CObList found;
  list->CollectByTag(&found, tag, 0);
  return static_cast<int>(found.GetCount());
}

TEST_F(VOWindowTest, UpdateHintsRebuildAddRemoveAndReplace) {
  auto* w = MakeWindow<CHintWindow>(330, RECT{10, 10, 110, 90}, MakePicture(200, 150, Background));
  CVisualObjectList* list = doc->GetVOList(330);
  EXPECT_EQ(w->OnUpdateHint(VOHINT_REBUILD, 0, 0, 0), TRUE);
  EXPECT_EQ(w->rebuilds, 1);
  Batch(w, [&] {
    EXPECT_EQ(w->OnUpdateHint(VOHINT_ADD, 7, 0, 0), TRUE);
    EXPECT_EQ(w->OnUpdateHint(VOHINT_ADD, 8, 0, 0), TRUE);
  });
  EXPECT_EQ(CountTag(list, 7), 2);
  EXPECT_EQ(At(w, 11, 11), TableRgb(210));  // the sink marked their areas
  // Replacing tag 7: every object of it goes (any sub-tag), then the new ones come.
  EXPECT_EQ(w->OnUpdateHint(VOHINT_UPDATE, 7, 0, 0), TRUE);
  EXPECT_EQ(w->creates, 3);
  EXPECT_EQ(CountTag(list, 7), 2);
  EXPECT_EQ(CountTag(list, 8), 2);
  Batch(w, [&] {
    EXPECT_EQ(w->OnUpdateHint(VOHINT_REMOVE, 8, 0, 0), TRUE);
    EXPECT_EQ(w->OnUpdateHint(VOHINT_REMOVE, 7, 0, 0), TRUE);
  });
  EXPECT_EQ(CountTag(list, 8), 0);
  EXPECT_TRUE(list->IsEmpty());
  EXPECT_EQ(At(w, 11, 11), TableRgb(static_cast<int>(Background(11, 11))));
  EXPECT_EQ(w->OnUpdateHint(9, 0, 0, 0), FALSE);
  // Without a list the new objects are not kept.
  doc->RemoveVOList(330);
  EXPECT_EQ(w->OnUpdateHint(VOHINT_ADD, 7, 0, 0), FALSE);
  EXPECT_EQ(w->OnUpdateHint(VOHINT_REMOVE, 7, 0, 0), FALSE);
}

TEST_F(VOWindowTest, ChangedObjectsRedrawOnlyTheirAreas) {
  CVOWindow* w = MakeStandard();
  CVisualObjectList* list = doc->GetVOList(300);
  CVisualObject* o = MakeObject(MakeSprite(10, 10, 205), 20, 20, 1);
  CVisualObject* cover = MakeObject(MakeSprite(10, 10, 206), 60, 20, 2);
  Batch(w, [&] {
    list->Add(o);
    list->Add(cover);
  });
  EXPECT_EQ(At(w, 25, 25), TableRgb(205));
  // Moved: its old place shows the background again, its new one the object.
  Batch(w, [&] { o->SetPos(50, 20); });
  EXPECT_EQ(At(w, 25, 25), TableRgb(static_cast<int>(Background(25, 25))));
  EXPECT_EQ(At(w, 55, 25), TableRgb(205));
  EXPECT_EQ(At(w, 62, 25), TableRgb(206));
  // Raised above the other: the window's sink sorts it again.
  Batch(w, [&] {
    o->SetZ(3);
    o->SetPos(58, 20);
  });
  EXPECT_EQ(list->GetTail(), o);
  EXPECT_EQ(At(w, 62, 25), TableRgb(205));
  // A new image: the area shows it.
  CSprite* other = MakeSprite(10, 10, 207);
  other->AddRef();
  Batch(w, [&] { o->SetImage(other); });
  EXPECT_EQ(At(w, 62, 25), TableRgb(207));
  // Removed and deleted.
  Batch(w, [&] { list->Remove(o, TRUE); });
  EXPECT_EQ(At(w, 62, 25), TableRgb(206));
}

TEST_F(VOWindowTest, AWindowWithoutDocumentShowsItsOwnImage) {
  auto* w = new CVOWindow;
  ASSERT_TRUE(w->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{200, 100, 260, 140}, m_parent.get(), 340));
  EXPECT_EQ(w->GetWindowId(), 340u);
  CDIB* own = MakePicture(60, 40, Background);
  own->AddRef();
  w->SetOwnImage(own);
  ASSERT_TRUE(w->ResetBuffer(w->GetImage()));
  EXPECT_EQ(w->GetImage(), own);
  EXPECT_TRUE(w->IsContentChanged());
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(w, 3, 4), TableRgb(static_cast<int>(Background(3, 4))));
  EXPECT_EQ(w->GetVOList(), nullptr);
  EXPECT_TRUE(w->FitWindowToImage(0));
  // A repaint comes from the back buffer.
  w->Invalidate(TRUE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(w, 59, 39), TableRgb(static_cast<int>(Background(59, 39))));
}

TEST_F(VOWindowTest, FittingTheWindowToItsPictureKeepsTheCentresAsked) {
  CVOWindow* w = MakeWindow(350, RECT{100, 100, 150, 130}, MakePicture(80, 60, Background), WS_BORDER);
  ASSERT_TRUE(w->FitWindowToImage(2 | 4));
  RECT client;
  w->GetClientRect(&client);
  EXPECT_EQ(client.right, 80);
  EXPECT_EQ(client.bottom, 60);
  RECT r;
  w->GetWindowRect(&r);
  m_parent->ScreenToClient(&r);
  EXPECT_EQ((r.left + r.right) / 2, 125);
  EXPECT_EQ((r.top + r.bottom) / 2, 115);
  ASSERT_TRUE(w->FitWindowToImage(0));  // the top-left stays
  RECT again;
  w->GetWindowRect(&again);
  m_parent->ScreenToClient(&again);
  EXPECT_EQ(again.left, r.left);
  EXPECT_EQ(again.top, r.top);
}

// A second window copies the palette and the format of the document's main view.
TEST_F(VOWindowTest, PaletteModeTwoTakesTheMainViewsPaletteAndFormat) {
  CCreateContext context;
  context.m_pCurrentDoc = doc;
  auto* main = new CVOWindow;
  ASSERT_TRUE(main->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, m_parent.get(),
                           CGameDoc::kMainViewId, &context));
  EXPECT_EQ(doc->GetMainView(), main);
  CDIB* mainPicture = MakePicture(100, 100, [](int, int) { return 3u; });
  mainPicture->AddRef();
  ASSERT_TRUE(doc->SetImage(mainPicture, CGameDoc::kMainViewId));
  auto* second = new CVOWindow;
  second->SetPaletteMode(2);
  ASSERT_TRUE(second->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{100, 0, 150, 50}, m_parent.get(), 360));
  doc->RegisterWindow(second, 360);
  CDIB* picture = MakePicture(50, 50, [](int, int) { return 4u; });
  for (int i = 0; i < 256; ++i) picture->GetColorTable()[i] = RGBQUAD{0, 0, 0, 0};
  picture->AddRef();
  ASSERT_TRUE(doc->SetImage(picture, 360));
  ASSERT_NE(second->GetPalette(), nullptr);
  PALETTEENTRY e;
  second->GetPalette()->GetPaletteEntries(4, 1, &e);
  EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), TableRgb(4));  // the main view's colours
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(second, 5, 5), TableRgb(4));
}

// A child that clips its siblings is redrawn through its parent's paint cycle.
TEST_F(VOWindowTest, AWindowClippingItsSiblingsRepaintsThroughThePaintCycle) {
  CVOWindow* w = MakeStandard(370, WS_CLIPSIBLINGS);
  CVisualObjectList* list = doc->GetVOList(370);
  Batch(w, [&] { list->Add(MakeObject(MakeSprite(10, 10, 208), 5, 5, 1)); });
  EXPECT_TRUE(w->GetDirtyQueue().empty());
  HeadlessRunUntilIdle();  // the window's paint comes through the queue
  EXPECT_EQ(At(w, 6, 6), TableRgb(208));
}

TEST_F(VOWindowTest, ADisplayChangeRebuildsTheBufferAndKeepsTheView) {
  CVOWindow* w = MakeStandard();
  w->SetViewOrigin(POINT{40, 30});
  w->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
  EXPECT_NE(w->GetBackBuffer(), nullptr);
  EXPECT_EQ(w->GetViewOrigin().x, 40);
  EXPECT_EQ(w->GetViewOrigin().y, 30);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(w, 0, 0), TableRgb(static_cast<int>(Background(40, 30))));
}

class CActivatingWindow : public CVOWindow {
 public:
  BOOL ActivatesOnClick() override { return TRUE; }
};

TEST_F(VOWindowTest, OnlyWindowsThatAskForItBecomeTheActiveViewOnAClick) {
  auto* frame = new CFrameWnd;  // deletes itself with its window
  const RECT at{0, 320, 200, 420};
  ASSERT_TRUE(frame->Create(nullptr, "", WS_POPUP | WS_VISIBLE, &at));
  auto* plain = new CVOWindow;
  ASSERT_TRUE(plain->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frame, 1));
  auto* eager = new CActivatingWindow;
  ASSERT_TRUE(eager->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{100, 0, 200, 100}, frame, 2));
  HeadlessRunUntilIdle();
  HeadlessClick(50, 370);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame->GetActiveView(), nullptr);
  HeadlessClick(150, 370);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame->GetActiveView(), eager);
  frame->DestroyWindow();
}

}  // namespace
