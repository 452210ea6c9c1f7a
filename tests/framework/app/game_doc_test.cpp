// The game document: its registries, the pictures it loads, and the routes of hints and
// messages to its windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/views/GameView.h"
#include "framework/visual/vo_fixture.h"

namespace {

constexpr UINT kAskMessage = WM_USER + 5;

// Answers hints and kAskMessage with its own values and notes what reached it, in a shared log.
template <class Base>
class CAnswering : public Base {
 public:
  using Base::GetGameDoc;
  using Base::GetWindowId;
  // The id is noted before the hook runs, so the log shows the order of arrival even when the hook
  // changes the set of windows. The hint's arguments are ignored.
  LRESULT OnUpdateHint(int, LPARAM, LPARAM, LPARAM) override {
    log->push_back(GetWindowId());
    if (onHint) onHint();
    return hintAnswer;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The two palette messages are noted and then handled by the base class; kAskMessage ends here
    // with the window's own answer.
    if (message == kAskMessage || message == WM_PALETTECHANGED || message == WM_QUERYNEWPALETTE) {
      log->push_back(GetWindowId());
      // The broadcast state has to be read while the message is being handled, because the
      // document has cleared it again by the time SendToWindows returns.
      if (message == WM_QUERYNEWPALETTE) sawBroadcast = GetGameDoc() != nullptr && GetGameDoc()->IsInPaletteBroadcast();
      if (message == kAskMessage) return askAnswer;
    }
    return Base::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT>* log = nullptr;
  LRESULT hintAnswer = 0;
  LRESULT askAnswer = 0;
  BOOL sawBroadcast = FALSE;
  std::function<void()> onHint;
};
using CAnsweringWindow = CAnswering<CVOWindow>;
// The document's views that hints reach are its game views.
using CAnsweringView = CAnswering<CGameView>;

class GameDocTest : public VOTest {
 protected:
  // The id decides the bucket, and with it the place in the walk; x merely keeps the windows
  // apart. All windows made here write to the one log, so the order between them can be compared.
  CAnsweringWindow* Answering(UINT id, int x) {
    auto* w = MakeWindow<CAnsweringWindow>(id, RECT{x, 0, x + 20, 20});
    w->log = &log;
    return w;
  }
  // A view of the document (it joined through its creation context).
  template <class W = CAnsweringView>
  W* AnsweringView(UINT id) {
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    auto* w = new W;
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(w->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{300, 200, 320, 220}, m_parent.get(), id, &context));
    w->log = &log;
    return w;
  }
  // Release returns the count that is left, so a matched AddRef and Release reads it without
  // changing it. The image must still have an owner, or the Release here would be the last.
  static LONG Count(CDIB* image) {
    image->AddRef();
    return image->Release();
  }
  std::vector<UINT> log;
};

TEST_F(GameDocTest, IdsOfOneBucketAreBothKept) {
  // The key is shifted right by four bits before the remainder: 16 gives 1, 288 gives 18, and 18 %
  // 17 is 1 as well. Both ids therefore share a bucket and must be told apart by the full id.
  EXPECT_EQ(HashKey<UINT>(16) % 17, HashKey<UINT>(288) % 17);
  CDIB* a = MakePicture(4, 4, [](int, int) { return 1u; });
  CDIB* b = MakePicture(4, 4, [](int, int) { return 2u; });
  // SetImage takes over a reference from the caller instead of adding its own, so each picture
  // gets one before it is handed in.
  a->AddRef();
  b->AddRef();
  EXPECT_TRUE(doc->SetImage(a, 16));  // no window: TRUE
  EXPECT_TRUE(doc->SetImage(b, 288));
  EXPECT_EQ(doc->GetImage(16), a);
  EXPECT_EQ(doc->GetImage(288), b);
  doc->RemoveImage(16);
  EXPECT_EQ(doc->GetImage(16), nullptr);
  EXPECT_EQ(doc->GetImage(288), b);
  CVisualObjectList* l16 = doc->GetOrCreateVOList(16);
  CVisualObjectList* l288 = doc->GetOrCreateVOList(288);
  EXPECT_NE(l16, l288);
  EXPECT_EQ(doc->GetOrCreateVOList(16), l16);
  EXPECT_EQ(l288->GetTag(), 288);
  EXPECT_EQ(l288->GetSink(), nullptr);  // the base document gives no sink
  // The first removal finds the list, the second has nothing left to remove. The list of the other
  // id in the same bucket is untouched.
  EXPECT_TRUE(doc->RemoveVOList(16));
  EXPECT_FALSE(doc->RemoveVOList(16));
  EXPECT_EQ(doc->GetVOList(288), l288);
}

TEST_F(GameDocTest, StoringTheStoredImageAgainKeepsItsReference) {
  CDIB* image = MakePicture(4, 4, [](int, int) { return 1u; });
  image->AddRef();  // the test's own
  image->AddRef();  // the document's
  doc->SetImage(image, 5);
  doc->SetImage(image, 5);
  // Two references, the test's and the document's. A repeat that released the old image before
  // storing the new one would have left 1.
  EXPECT_EQ(Count(image), 2);
  CDIB* other = MakePicture(4, 4, [](int, int) { return 2u; });
  other->AddRef();
  doc->SetImage(other, 5);  // replaced: the document's reference of the first goes
  EXPECT_EQ(Count(image), 1);

  // Extra images: the same again keeps the reference and marks the document modified.
  image->AddRef();
  doc->SetModifiedFlag(FALSE);
  doc->SetExtraImage(image, 6);
  // The first call may have set the flag; clearing it again ties the check below to the repeated
  // call.
  doc->SetModifiedFlag(FALSE);
  doc->SetExtraImage(image, 6);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Count(image), 2);
  doc->RemoveExtraImage(6);
  EXPECT_EQ(Count(image), 1);
  // Gives back the test's own reference, the last one.
  image->Release();
}

TEST_F(GameDocTest, OnlyVisualObjectWindowsRegister) {
  CWnd plain;
  ASSERT_TRUE(plain.Create(nullptr, "", WS_CHILD, RECT{0, 0, 10, 10}, m_parent.get(), 7));
  // A plain CWnd is refused with null and nothing is stored under the id, just as with a null
  // window.
  EXPECT_EQ(doc->RegisterWindow(&plain, 7), nullptr);
  EXPECT_EQ(doc->GetWindow(7), nullptr);
  EXPECT_EQ(doc->RegisterWindow(nullptr, 7), nullptr);
  CVOWindow* first = MakeWindow(8, RECT{0, 0, 10, 10});
  EXPECT_EQ(first->GetDocument(), doc);
  auto* second = new CVOWindow;
  ASSERT_TRUE(second->Create(nullptr, "", WS_CHILD, RECT{0, 0, 10, 10}, m_parent.get(), 9));
  EXPECT_EQ(doc->RegisterWindow(second, 8), first);  // the one stored there before
  EXPECT_EQ(doc->GetWindow(8), second);
  // A window that has been replaced loses its link to the document at once, not when it is
  // destroyed.
  EXPECT_EQ(first->GetDocument(), nullptr);
  // The first window was created with id 8, the place the second one now holds. Its removal must
  // compare the window itself and not just the id, or the newcomer would be unregistered.
  first->DestroyWindow();  // takes nothing of the newcomer's
  EXPECT_EQ(doc->GetWindow(8), second);
  EXPECT_TRUE(doc->UnregisterWindow(8));
  EXPECT_EQ(second->GetDocument(), nullptr);
  EXPECT_FALSE(doc->UnregisterWindow(8));
}

TEST_F(GameDocTest, HintsGoToTheViewsThenTheWindowsBucketByBucket) {
  // Registered in this order; the buckets are 14, 2, 1 and 1.
  CAnsweringWindow* w500 = Answering(500, 0);
  Answering(40, 30);
  CAnsweringWindow* w16 = Answering(16, 60);
  Answering(288, 90);
  CAnsweringView* view = AnsweringView(CGameDoc::kMainViewId);
  EXPECT_EQ(doc->UpdateWindows(VOHINT_UPDATE, 1, 2, 3, CGameDoc::kAllWindows), 0);
  // Views come first, then the buckets in rising order: 1, 2, 14. Within bucket 1 the window added
  // last, 288, comes before 16.
  EXPECT_EQ(log, (std::vector<UINT>{CGameDoc::kMainViewId, 288, 16, 40, 500}));
  w16->hintAnswer = 1;
  w500->hintAnswer = 4;
  // The answers 1 and 4 combine to 5; with one id, as below, the answer is that window's own.
  EXPECT_EQ(doc->UpdateWindows(VOHINT_UPDATE, 1, 2, 3, CGameDoc::kAllWindows), 5);  // or-ed
  log.clear();
  EXPECT_EQ(doc->UpdateWindows(VOHINT_UPDATE, 1, 2, 3, 16), 1);
  EXPECT_EQ(log, (std::vector<UINT>{16}));
  view->hintAnswer = 9;
  EXPECT_EQ(doc->UpdateWindows(VOHINT_ADD, 0, 0, 0, CGameDoc::kMainViewId), 9);
  // An id that belongs to no window or view gives 0.
  EXPECT_EQ(doc->UpdateWindows(VOHINT_ADD, 0, 0, 0, 12345), 0);
}

TEST_F(GameDocTest, OnlyGameViewsAreFoundByWindowIdAndTold) {
  // A visual-object view that is not a game view counts by its control id, as any view.
  auto* plain = AnsweringView<CAnsweringWindow>(300);
  // The window id now equals the main view's, but the control id is still 300. FindView goes by
  // the control id for a view that is not a game view, so it is found under 300 and not as the
  // main view.
  plain->SetWindowId(CGameDoc::kMainViewId);
  EXPECT_EQ(doc->FindView(CGameDoc::kMainViewId), nullptr);
  EXPECT_EQ(doc->FindView(300), plain);
  EXPECT_EQ(doc->UpdateWindows(VOHINT_UPDATE, 0, 0, 0, CGameDoc::kAllWindows), 0);
  // The view is part of the document, yet a hint sent to all windows passes it by.
  EXPECT_TRUE(log.empty());
  CAnsweringView* game = AnsweringView(CGameDoc::kMainViewId);
  EXPECT_EQ(doc->GetMainView(), game);
  doc->UpdateWindows(VOHINT_UPDATE, 0, 0, 0, CGameDoc::kAllWindows);
  EXPECT_EQ(log, (std::vector<UINT>{CGameDoc::kMainViewId}));
}

TEST_F(GameDocTest, MessagesStopAtTheFirstAnswer) {
  Answering(500, 0)->askAnswer = 3;
  CAnsweringWindow* w40 = Answering(40, 30);
  Answering(16, 60);
  w40->askAnswer = 7;
  // Window 16 answers 0, so the walk goes on; 40 answers 7 and ends it before 500 is reached. Sent
  // to all windows, the result is just 1 for "answered"; sent to one id, it is the window's own 7.
  EXPECT_EQ(doc->SendToWindows(kAskMessage, 0, 0, CGameDoc::kAllWindows), 1);
  EXPECT_EQ(log, (std::vector<UINT>{16, 40}));
  log.clear();
  EXPECT_EQ(doc->SendToWindows(kAskMessage, 0, 0, 40), 7);
  EXPECT_EQ(doc->SendToWindows(kAskMessage, 0, 0, 41), 0);

  // A palette change made by one of them reaches none; one made elsewhere reaches all.
  log.clear();
  // With WM_PALETTECHANGED, wParam is the window that changed the palette. Answering it again from
  // within the same document could set off a chain of further changes.
  EXPECT_EQ(doc->SendToWindows(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(w40->m_hWnd), 0, CGameDoc::kAllWindows), 0);
  EXPECT_TRUE(log.empty());
  doc->SendToWindows(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(m_parent->m_hWnd), 0, CGameDoc::kAllWindows);
  EXPECT_EQ(log.size(), 3u);
  // The palette request runs as a broadcast.
  EXPECT_EQ(doc->SendToWindows(WM_QUERYNEWPALETTE, 0, 0, 40), 0);
  EXPECT_TRUE(w40->sawBroadcast);
  // The broadcast state ends with the call and does not linger in the document.
  EXPECT_FALSE(doc->IsInPaletteBroadcast());
}

TEST_F(GameDocTest, AWindowThatGoesDuringTheWalkIsPassedOver) {
  CAnsweringWindow* w16 = Answering(16, 30);
  CAnsweringWindow* w288 = Answering(288, 0);  // added last: first in their bucket
  w16->hintAnswer = 2;
  // The first to hear closes the second and registers a newcomer.
  w288->onHint = [&] {
    w16->DestroyWindow();
    // Id 41 falls into bucket 2, which the walk has yet to reach. It still hears nothing this
    // time: the walk covers the windows that were registered when it began.
    Answering(41, 60);
  };
  // The 2 of the closed window is missing from the result, as it was never asked.
  EXPECT_EQ(doc->UpdateWindows(VOHINT_REBUILD, 0, 0, 0, CGameDoc::kAllWindows), 0);
  EXPECT_EQ(log, (std::vector<UINT>{288}));
  EXPECT_EQ(doc->GetWindow(16), nullptr);
  log.clear();
  // Left in place, the hook would run again, close the window that is already gone and make a
  // second one with id 41.
  w288->onHint = nullptr;
  doc->UpdateWindows(VOHINT_REBUILD, 0, 0, 0, CGameDoc::kAllWindows);
  EXPECT_EQ(log, (std::vector<UINT>{288, 41}));
}

TEST_F(GameDocTest, AWindowLeavesItsRegistrationPictureAndListBehindWhenItGoes) {
  CVOWindow* w = MakeWindow(70, RECT{0, 0, 40, 40}, MakePicture(40, 40, [](int, int) { return 9u; }));
  CVisualObjectList* list = doc->GetVOList(70);
  Batch(w, [&] { list->Add(MakeObject(MakeSprite(5, 5, 200), 1, 1, 1)); });
  // The sprite of 5 x 5 placed at (1, 1) covers this pixel, so the list was in use before the
  // window goes.
  EXPECT_EQ(At(w, 2, 2), TableRgb(200));
  w->DestroyWindow();
  // Destroying the window clears all three entries of its id from the document: window, picture
  // and list.
  EXPECT_EQ(doc->GetWindow(70), nullptr);
  EXPECT_EQ(doc->GetImage(70), nullptr);
  EXPECT_EQ(doc->GetVOList(70), nullptr);
}

TEST_F(GameDocTest, DeleteContentsEmptiesTheListsAndKeepsTheWindows) {
  CVOWindow* w = MakeWindow(71, RECT{0, 0, 40, 40}, MakePicture(40, 40, [](int, int) { return 9u; }));
  doc->GetVOList(71)->Add(MakeObject(MakeSprite(5, 5, 200), 1, 1, 1));
  CDIB* extra = MakePicture(2, 2, [](int, int) { return 1u; });
  extra->AddRef();
  doc->SetExtraImage(extra, 72);
  doc->DeleteContents();
  EXPECT_EQ(doc->GetImage(71), nullptr);
  EXPECT_EQ(doc->GetExtraImage(72), nullptr);
  ASSERT_NE(doc->GetVOList(71), nullptr);
  // The list object itself stays for the window that shows it and just loses its contents, while
  // pictures and extra pictures are removed outright.
  EXPECT_TRUE(doc->GetVOList(71)->IsEmpty());
  EXPECT_EQ(doc->GetWindow(71), w);
}

TEST_F(GameDocTest, WindowsOutlivingTheirDocumentForgetIt) {
  CVOWindow* w = MakeWindow(73, RECT{0, 0, 10, 10});
  CVOWindow* view = AnsweringView(74);
  delete doc;
  // Set to null so that nothing afterwards uses the deleted document.
  doc = nullptr;
  EXPECT_EQ(w->GetDocument(), nullptr);
  EXPECT_EQ(view->GetDocument(), nullptr);
  // Destroying the windows comes last on purpose: their cleanup must cope with having no document
  // to sign off from.
  w->DestroyWindow();
  view->DestroyWindow();
}

// Pictures loaded from the data folder.
class GameDocFilesTest : public GameDocTest {
 protected:
  void SetUp() override {
    GameDocTest::SetUp();
    ASSERT_NE(mkdtemp(m_folder), nullptr);
    setenv("TARVAS3_DATA", m_folder, 1);
    setenv("XDG_DATA_HOME", m_folder, 1);  // nothing of the user's own in the way
  }
  void TearDown() override {
    // The base fixture goes first, as its document may still hold picture files open; then the
    // files are removed and after them the folders, which must be empty.
    GameDocTest::TearDown();
    for (const std::string& f : m_files) std::remove(f.c_str());
    rmdir((std::string(m_folder) + "/tarvas3").c_str());
    rmdir(m_folder);
    unsetenv("TARVAS3_DATA");
    unsetenv("XDG_DATA_HOME");
  }
  void Write(const char* name, const Bytes& b) {
    // The path is noted before the file is opened, so TearDown removes it even if writing fails
    // halfway. A failed ASSERT leaves just this function, not the calling test.
    m_files.push_back(std::string(m_folder) + "/" + name);
    FILE* out = std::fopen(m_files.back().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), out), b.size());
    std::fclose(out);
  }
  static Bytes Picture(int w, int h) {
    BmpFile f;
    f.width = w;
    f.height = h;
    // Gives a pixel value that can be worked out from its place: (4, 5) holds 4 + 15 = 19.
    f.pixel = [](int x, int y) { return static_cast<DWORD>((x + 3 * y) % 200); };
    return f.Build();
  }

  char m_folder[64] = "/tmp/tarvas3-gamedoc-XXXXXX";
  std::vector<std::string> m_files;
};

// Describes "Tiles.bmp" as a grid of 4 x 3 cells of 8 x 8; names its main picture.
class CTiledDoc : public CGameDoc {
 public:
  BOOL GetMapInfo(MAPGRIDINFO* pGrid, LPCSTR lpszPath, UINT) override {
    // FALSE for any other name means the picture is not a grid and is loaded as an ordinary one.
    if (std::string(lpszPath) != "Tiles.bmp") return FALSE;
    pGrid->nColumns = 4;
    pGrid->nRows = 3;
    pGrid->nCellWidth = 8;
    pGrid->nCellHeight = 8;
    return TRUE;
  }
  BOOL GetMainImageName(std::string* pName) override {
    // Without a name the document has no main picture, which is not an error.
    if (mainName.empty()) return FALSE;
    *pName = mainName;
    return TRUE;
  }
  std::string mainName;
};

TEST_F(GameDocFilesTest, PlainBufferedAndTiledPictures) {
  Write("Plain.bmp", Picture(30, 20));
  Write("Big.bmp", Picture(900, 700));
  Write("Tiles.bmp", TileMapBmp(4, 3, 8, 8, 12, [](int i, int, int) { return static_cast<DWORD>(i + 1); }));
  delete doc;
  auto* tiled = new CTiledDoc;
  // Keeps the document from deleting itself when its last view goes; the fixture owns it and
  // deletes it.
  tiled->m_bAutoDelete = FALSE;
  doc = tiled;

  CDIB* plain = doc->LoadImage("Plain.bmp", FALSE, 1);
  ASSERT_NE(plain, nullptr);
  // Loaded without buffering, the picture is wholly in memory and no file stays open for its id.
  EXPECT_EQ(dynamic_cast<CBufferedDIB*>(plain), nullptr);
  EXPECT_EQ(doc->GetImage(1), plain);
  EXPECT_EQ(doc->GetFile(1), nullptr);
  EXPECT_EQ(PixelOf(*plain, 4, 5), 19u);

  CDIB* big = doc->LoadImage("Big.bmp", TRUE, 2);
  ASSERT_NE(dynamic_cast<CBufferedDIB*>(big), nullptr);
  EXPECT_NE(doc->GetFile(2), nullptr);  // kept open for the scrolls
  ASSERT_TRUE(big->ScrollBuffer(100, 100));
  // The point is in picture coordinates, not relative to the buffer. The pattern gives 850 + 1950
  // = 2800, and 2800 % 200 is 0.
  EXPECT_EQ(PixelOf(*big, 850, 650), static_cast<DWORD>((850 + 3 * 650) % 200));

  // GetMapInfo describes this file as a grid, so the load yields a CMapDIB rather than a buffered
  // picture.
  CDIB* tiles = doc->LoadImage("Tiles.bmp", TRUE, 3);
  ASSERT_NE(dynamic_cast<CMapDIB*>(tiles), nullptr);
  EXPECT_EQ(PixelOf(*tiles, 9, 1), 2u);  // cell 1 shows image 1
  // Column 31 / 8 = 3 and row 23 / 8 = 2 give cell 2 * 4 + 3 = 11, whose image is filled with 12.
  EXPECT_EQ(PixelOf(*tiles, 31, 23), 12u);

  // A plain picture stored over a buffered one closes its file.
  CDIB* again = doc->LoadImage("Plain.bmp", FALSE, 2);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(doc->GetFile(2), nullptr);

  // Shown by the window of the id.
  CVOWindow* w = MakeWindow(4, RECT{0, 0, 30, 20});
  ASSERT_NE(doc->LoadImage("Plain.bmp", FALSE, 4), nullptr);
  // Lets the pending repaint happen before the window's pixels are read.
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(w, 4, 5), TableRgb(19));
}

TEST_F(GameDocFilesTest, PicturesThatCannotBeReadLeaveNothingBehind) {
  Bytes damaged = Picture(30, 20);
  damaged.resize(damaged.size() / 2);
  Write("Damaged.bmp", damaged);
  // Both ways of loading must fail alike for a missing file, a cut-off one and a null name.
  // Neither a picture nor an open file may remain under the id.
  for (BOOL buffered : {FALSE, TRUE}) {
    EXPECT_EQ(doc->LoadImage("Missing.bmp", buffered, 1), nullptr);
    EXPECT_EQ(doc->LoadImage("Damaged.bmp", buffered, 1), nullptr);
    EXPECT_EQ(doc->LoadImage(nullptr, buffered, 1), nullptr);
    EXPECT_EQ(doc->GetImage(1), nullptr);
    EXPECT_EQ(doc->GetFile(1), nullptr);
  }
  EXPECT_EQ(doc->LoadExtraImage("Damaged.bmp", 0, 1), nullptr);
  EXPECT_EQ(doc->GetExtraImage(1), nullptr);
}

TEST_F(GameDocFilesTest, ANewDocumentLoadsItsMainPictureBuffered) {
  Write("Main.bmp", Picture(40, 30));
  delete doc;
  auto* named = new CTiledDoc;
  named->m_bAutoDelete = FALSE;
  doc = named;
  EXPECT_TRUE(doc->OnNewDocument());  // no name: nothing to load
  EXPECT_EQ(doc->GetImage(CGameDoc::kMainViewId), nullptr);
  named->mainName = "Main.bmp";
  EXPECT_TRUE(doc->OnNewDocument());
  EXPECT_NE(dynamic_cast<CBufferedDIB*>(doc->GetImage(CGameDoc::kMainViewId)), nullptr);
  // The file named here does not exist. As long as there is a main picture the document loads that
  // one and does not read the path.
  EXPECT_TRUE(doc->OnOpenDocument("Whatever.sav"));  // the main picture again
  named->mainName = "Missing.bmp";
  EXPECT_FALSE(doc->OnNewDocument());
  named->mainName.clear();
  // With no main picture the path decides: null leaves nothing to load and succeeds, a missing
  // file fails, and a readable picture is opened and its path kept as given.
  EXPECT_TRUE(doc->OnOpenDocument(nullptr));
  EXPECT_FALSE(doc->OnOpenDocument("Missing.sav"));
  EXPECT_TRUE(doc->OnOpenDocument("Main.bmp"));
  EXPECT_EQ(doc->GetPathName(), "Main.bmp");
}

}  // namespace
