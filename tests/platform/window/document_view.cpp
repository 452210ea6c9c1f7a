// The class library's lists and hash maps, the document with its views, and the screen depth
// a test may have reported.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core_fixture.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Document.h"
#include "platform/files/Files.h"

namespace {

std::vector<int> Walk(const CList<int, int>& list, bool backwards = false) {
  std::vector<int> out;
  POSITION pos = backwards ? list.GetTailPosition() : list.GetHeadPosition();
  while (pos != nullptr) out.push_back(backwards ? list.GetPrev(pos) : list.GetNext(pos));
  return out;
}

TEST(Collections, ListsWalkBothWaysAndInsertWhereAsked) {
  CList<int, int> list(3);  // blocks of 3: the list outgrows several
  const POSITION two = list.AddTail(2);
  list.AddHead(1);
  list.AddTail(5);
  list.InsertAfter(two, 3);
  const POSITION five = list.Find(5);
  list.InsertBefore(five, 4);
  list.InsertBefore(nullptr, 0);   // at the head
  list.InsertAfter(nullptr, 6);    // at the tail
  EXPECT_EQ(Walk(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Walk(list, true), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(list.GetCount(), 7);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), 3);
  EXPECT_EQ(list.FindIndex(7), nullptr);
  EXPECT_EQ(list.Find(2, two), nullptr);  // searched after the position
  list.RemoveAt(list.Find(3));
  list.SetAt(list.Find(4), 40);
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveTail(), 6);
  EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 40, 5}));
  for (int i = 0; i < 20; ++i) list.AddTail(100 + i);  // freed nodes come back first
  EXPECT_EQ(list.GetCount(), 24);
  EXPECT_EQ(list.GetTail(), 119);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail(7);
  EXPECT_EQ(Walk(list), (std::vector<int>{7}));
}

TEST(Collections, MapsWalkBucketByBucketNewestFirst) {
  CMap<UINT, UINT, int, int> map;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  // Buckets: 500 -> 14, 40 -> 2, 16 -> 1, 288 -> 1.
  for (UINT id : {500u, 40u, 16u, 288u}) map[id] = static_cast<int>(id) * 2;
  int value = 0;
  EXPECT_TRUE(map.Lookup(16, value));
  EXPECT_EQ(value, 32);
  EXPECT_TRUE(map.Lookup(288, value));
  EXPECT_EQ(value, 576);
  EXPECT_FALSE(map.Lookup(17, value));
  std::vector<UINT> order;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    UINT key = 0;
    map.GetNextAssoc(pos, key, value);
    order.push_back(key);
  }
  EXPECT_EQ(order, (std::vector<UINT>{288, 16, 40, 500}));
  map.SetAt(16, 1);  // replaced in place
  EXPECT_EQ(map.GetCount(), 4);
  EXPECT_TRUE(map.RemoveKey(288));
  EXPECT_FALSE(map.RemoveKey(288));
  EXPECT_TRUE(map.Lookup(16, value));
  EXPECT_EQ(value, 1);
  for (UINT id = 1000; id < 1100; ++id) map[id] = 1;  // many blocks of 10
  EXPECT_EQ(map.GetCount(), 103);
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.InitHashTable(5);
  map[7] = 3;
  EXPECT_EQ(map.GetHashTableSize(), 5u);
  map.InitHashTable(9);  // not while it holds something
  EXPECT_EQ(map.GetHashTableSize(), 5u);
}

// Notes what the document and the frame tell it.
class CNoteView : public CView {
 public:
  void OnDraw(CDC* pDC) override {
    ++draws;
    RECT r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(10, 20, 30));
  }
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
    updates.push_back(lHint);
    CView::OnUpdate(pSender, lHint, pHint);
  }
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override {
    activations.push_back(bActivate);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  }
  int draws = 0;
  std::vector<LPARAM> updates;
  std::vector<BOOL> activations;
};

class CNoteDoc : public CDocument {
 public:
  void DeleteContents() override { ++deletes; }
  int deletes = 0;
};

class DocumentTest : public HeadlessTest {
 protected:
  CNoteView* MakeView(CFrameWnd* frame, CDocument* doc, const RECT& r) {
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    auto* view = new CNoteView;  // deletes itself with its window
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, r, frame, 0xE900, &context));
    return view;
  }
  CFrameWnd* MakeFrame(const RECT& r) {
    auto* frame = new CFrameWnd;  // deletes itself with its window
    EXPECT_TRUE(frame->Create(nullptr, "", WS_POPUP | WS_VISIBLE, &r));
    return frame;
  }
};

TEST_F(DocumentTest, ViewsJoinThroughTheirContextAndHearOfUpdates) {
  CNoteDoc doc;
  doc.m_bAutoDelete = FALSE;
  CFrameWnd* frame = MakeFrame(RECT{0, 0, 200, 100});
  CNoteView* a = MakeView(frame, &doc, RECT{0, 0, 100, 100});
  CNoteView* b = MakeView(frame, &doc, RECT{100, 0, 200, 100});
  EXPECT_EQ(a->GetDocument(), &doc);
  POSITION pos = doc.GetFirstViewPosition();
  EXPECT_EQ(doc.GetNextView(pos), a);
  EXPECT_EQ(doc.GetNextView(pos), b);
  EXPECT_EQ(pos, nullptr);

  HeadlessRunUntilIdle();
  EXPECT_GE(a->draws, 1);  // OnDraw from WM_PAINT
  EXPECT_EQ(GetScreenPixel(50, 50), RGB(10, 20, 30));
  a->OnInitialUpdate();
  EXPECT_EQ(a->updates, (std::vector<LPARAM>{0}));
  doc.UpdateAllViews(a, 7);
  EXPECT_EQ(a->updates.size(), 1u);  // the sender is not told
  EXPECT_EQ(b->updates, (std::vector<LPARAM>{7}));
  const int before = b->draws;
  HeadlessRunUntilIdle();
  EXPECT_GT(b->draws, before);  // the base's update repaints

  // The frame's active view hears of it.
  frame->SetActiveView(a);
  EXPECT_EQ(a->activations, (std::vector<BOOL>{TRUE}));
  EXPECT_EQ(CWnd::GetFocus(), a);
  frame->SetActiveView(b);
  EXPECT_EQ(a->activations, (std::vector<BOOL>{TRUE, FALSE}));
  EXPECT_EQ(b->activations, (std::vector<BOOL>{TRUE}));
  // A click on the other view makes it the active one.
  HeadlessClick(50, 50);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame->GetActiveView(), a);

  // A view that goes leaves the document and the frame.
  a->DestroyWindow();
  EXPECT_EQ(frame->GetActiveView(), nullptr);
  pos = doc.GetFirstViewPosition();
  EXPECT_EQ(doc.GetNextView(pos), b);
  EXPECT_EQ(pos, nullptr);
  frame->DestroyWindow();
  EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
  EXPECT_EQ(doc.deletes, 0);  // not auto-deleting: nothing closed
}

TEST_F(DocumentTest, ClosingDestroysTheFramesAndTheLastViewClosesAnAutoDeletingDocument) {
  auto* doc = new CNoteDoc;  // auto-deleting
  CFrameWnd* one = MakeFrame(RECT{0, 0, 100, 100});
  CFrameWnd* two = MakeFrame(RECT{100, 0, 200, 100});
  MakeView(one, doc, RECT{0, 0, 100, 100});
  MakeView(two, doc, RECT{0, 0, 100, 100});
  EXPECT_TRUE(doc->CanCloseFrame(one));  // the other frame still shows it
  doc->SetModifiedFlag();
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->SaveModified());
  const HWND hOne = one->m_hWnd, hTwo = two->m_hWnd;
  doc->OnCloseDocument();  // deletes the document (the sanitizer would see a leak or a double delete)
  EXPECT_FALSE(IsWindow(hOne));
  EXPECT_FALSE(IsWindow(hTwo));

  auto* last = new CNoteDoc;
  CFrameWnd* frame = MakeFrame(RECT{0, 0, 100, 100});
  CNoteView* view = MakeView(frame, last, RECT{0, 0, 100, 100});
  view->DestroyWindow();  // the last view: the document closes and goes
  frame->DestroyWindow();
}

TEST_F(DocumentTest, NewAndOpenedDocuments) {
  CNoteDoc doc;
  doc.m_bAutoDelete = FALSE;
  doc.SetModifiedFlag();
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.deletes, 1);
  char folder[] = "/tmp/tarvas3-doc-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("TARVAS3_DATA", folder, 1);
  setenv("XDG_DATA_HOME", folder, 1);
  EXPECT_FALSE(doc.OnOpenDocument("Missing.sav"));
  EXPECT_EQ(doc.deletes, 1);  // nothing changed
  const std::string path = std::string(folder) + "/Game.sav";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fclose(f);
  EXPECT_TRUE(doc.OnOpenDocument("Game.sav"));
  EXPECT_EQ(doc.deletes, 2);
  EXPECT_EQ(doc.GetPathName(), "Game.sav");
  std::remove(path.c_str());
  rmdir((std::string(folder) + "/tarvas3").c_str());
  rmdir(folder);
  unsetenv("TARVAS3_DATA");
  unsetenv("XDG_DATA_HOME");
  doc.SetTitle("제목");
  EXPECT_EQ(doc.GetTitle(), "제목");
}

TEST_F(DocumentTest, AViewWithoutWindowLeavesWhenItsDocumentCloses) {
  auto* doc = new CNoteDoc;
  auto* view = new CNoteView;
  doc->AddView(view);
  doc->AddView(view);  // once only
  POSITION pos = doc->GetFirstViewPosition();
  doc->GetNextView(pos);
  EXPECT_EQ(pos, nullptr);
  doc->OnCloseDocument();  // the view is let go, the document deleted
  EXPECT_EQ(view->GetDocument(), nullptr);
  delete view;
}

TEST_F(DocumentTest, ATestMayHaveTheScreenReportAPaletteDepth) {
  const HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_FALSE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
  HeadlessSetScreenDepth(8);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
  EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
  EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
  EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
  HeadlessSetScreenDepth(16);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);  // only palette depths are reported
  HeadlessSetScreenDepth(4);
  ReleaseDC(nullptr, screen);
  PlatformShutdown();
  ASSERT_TRUE(PlatformInit(BackendKind::Headless));
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 32);  // every start reports true colour
  EXPECT_TRUE(GdiFlush());
}

}  // namespace
