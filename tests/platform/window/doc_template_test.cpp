// The single-document skeleton: templates making the document, the frame and its view, the
// frame's layout and idle work, closing, and the class library's window classes.
#include <string>
#include <vector>

#include "platform/core_fixture.h"
#include "platform/gdi/Dc.h"
#include "platform/window/DocTemplate.h"

namespace {

// Drives a CWinApp with one registered single-document template through opening, idle layout,
// failed creation and exit, with no real screen. The template makes its objects from runtime
// classes, so a test can't reach them beforehand. They report into g_notes instead, and
// g_viewFails tells the next view to refuse. Both outlive a test, so SetUp resets them before the
// application is built.
std::vector<std::string> g_notes;
bool g_viewFails = false;

class CSkeletonDoc : public CDocument {
  DECLARE_DYNCREATE(CSkeletonDoc)

 public:
  // Noted because a test has no other way to see the deletion of a document it did not make.
  ~CSkeletonDoc() override { g_notes.push_back("~doc"); }
  BOOL OnNewDocument() override {
    g_notes.push_back("new");
    SetTitle("Doc");
    return CDocument::OnNewDocument();
  }
};
IMPLEMENT_DYNCREATE(CSkeletonDoc, CDocument)

class CSkeletonView : public CView {
  DECLARE_DYNCREATE(CSkeletonView)

 public:
  void OnInitialUpdate() override {
    g_notes.push_back("initial update");
    CView::OnInitialUpdate();
  }
  void OnDraw(CDC*) override {}

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    // A create handler that returns -1 makes the window's creation fail. Returning ahead of the
    // base call also keeps the base's own create handling from running.
    if (g_viewFails) return -1;
    return CView::OnCreate(cs);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSkeletonView, CView)
BEGIN_MESSAGE_MAP(CSkeletonView, CView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// Counts its layouts; one layout may ask for another.
class CLayoutFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CLayoutFrame)

 public:
  int layouts = 0;
  bool askAgain = false;
  void RecalcLayout(BOOL bNotify) override {
    ++layouts;
    CFrameWnd::RecalcLayout(bNotify);
    // Cleared before asking, so one setting gives one further request; otherwise every layout
    // would ask for the next without end.
    if (askAgain) {
      askAgain = false;
      DelayRecalcLayout();
    }
  }
};
IMPLEMENT_DYNCREATE(CLayoutFrame, CFrameWnd)

class DocTemplateTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_notes.clear();
    g_viewFails = false;
    app = std::make_unique<CWinApp>();
    docTemplate = new CSingleDocTemplate(128, RUNTIME_CLASS(CSkeletonDoc), RUNTIME_CLASS(CLayoutFrame),
                                         RUNTIME_CLASS(CSkeletonView));
    app->AddDocTemplate(docTemplate);
  }
  // Open documents are closed while the application still exists, and the application goes before
  // the platform under it is shut down.
  void TearDown() override {
    app->CloseAllDocuments(FALSE);
    app.reset();
    HeadlessTest::TearDown();
  }
  // Walks the desktop's first child and then its siblings. Hidden windows count too, so a frame
  // that was made but never shown would be noticed.
  int TopLevelWindows() {
    int n = 0;
    for (CWnd* w = CWnd::FromHandle(GetDesktopWindow())->GetWindow(GW_CHILD); w != nullptr;
         w = w->GetWindow(GW_HWNDNEXT))
      ++n;
    return n;
  }

  std::unique_ptr<CWinApp> app;
  CSingleDocTemplate* docTemplate = nullptr;
};

TEST_F(DocTemplateTest, TheShellCommandMakesTheDocumentTheFrameAndItsView) {
  CCommandLineInfo info;
  // An info that parsed nothing stands at FileNew, so this asks for a new document.
  ASSERT_TRUE(app->ProcessShellCommand(info));
  auto* frame = dynamic_cast<CLayoutFrame*>(app->m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsWindowVisible());
  auto* view = dynamic_cast<CSkeletonView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  // The order matters to a view: its document has been set up by the time the first update reads
  // from it.
  EXPECT_EQ(g_notes, (std::vector<std::string>{"new", "initial update"}));
  EXPECT_EQ(frame->GetActiveDocument(), view->GetDocument());
  EXPECT_EQ(view->GetDocument()->GetDocTemplate(), docTemplate);
  EXPECT_EQ(frame->GetWindowText(), "Doc");  // the document's title in the frame's
  // The view takes the client area, on every size.
  RECT client, own;
  frame->GetClientRect(&client);
  view->GetWindowRect(&own);
  // GetWindowRect answers in screen coordinates, while the client rectangle starts at 0, 0.
  frame->ScreenToClient(&own);
  EXPECT_TRUE(EqualRect(&client, &own));
  // No messages are run between the resize and the next reading, so the view must be laid out
  // within this call.
  frame->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER);
  frame->GetClientRect(&client);
  view->GetWindowRect(&own);
  frame->ScreenToClient(&own);
  EXPECT_TRUE(EqualRect(&client, &own));
  // Opening again reuses the one document and its frame.
  CDocument* doc = view->GetDocument();
  EXPECT_EQ(docTemplate->OpenDocumentFile(nullptr), doc);
  EXPECT_EQ(app->m_pMainWnd, frame);
  // Two notes from the first opening and two from the second; a document thrown away and replaced
  // would have added "~doc".
  EXPECT_EQ(g_notes.size(), 4u);
}

TEST_F(DocTemplateTest, LayoutsWaitForTheIdlePassAndOneAskedMeanwhileWaitsForTheNext) {
  CCommandLineInfo info;
  ASSERT_TRUE(app->ProcessShellCommand(info));
  auto* frame = static_cast<CLayoutFrame*>(app->m_pMainWnd);
  // Serves whatever requests making the frame has left, so that the count below starts clean.
  frame->SendMessage(WM_IDLEUPDATECMDUI);
  frame->layouts = 0;
  frame->DelayRecalcLayout();
  frame->DelayRecalcLayout();
  EXPECT_EQ(frame->layouts, 0);
  // The layout of the next pass now asks for another. That request survives only if the pass
  // clears its flag before it lays out, not after.
  frame->askAgain = true;
  frame->SendMessage(WM_IDLEUPDATECMDUI);
  EXPECT_EQ(frame->layouts, 1);  // two requests, one layout
  EXPECT_EQ(frame->m_nIdleFlags & CFrameWnd::idleLayout, CFrameWnd::idleLayout);  // asked meanwhile: kept
  // The title request shares m_nIdleFlags with the layout still pending, so the zero below means
  // that one pass served both.
  frame->DelayUpdateFrameTitle();
  frame->SendMessage(WM_IDLEUPDATECMDUI);
  EXPECT_EQ(frame->layouts, 2);
  EXPECT_EQ(frame->m_nIdleFlags, 0u);
  frame->SendMessage(WM_IDLEUPDATECMDUI);
  EXPECT_EQ(frame->layouts, 2);
}

TEST_F(DocTemplateTest, AViewThatCannotBeMadeLeavesNeitherFrameNorDocument) {
  const int before = TopLevelWindows();
  g_viewFails = true;
  CCommandLineInfo info;
  EXPECT_FALSE(app->ProcessShellCommand(info));
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(TopLevelWindows(), before);
  EXPECT_EQ(docTemplate->GetFirstDocPosition(), nullptr);
  // Neither "new" nor "initial update" appears: the view is made, and here fails, before the
  // document is initialised.
  EXPECT_EQ(g_notes, (std::vector<std::string>{"~doc"}));
  // Files to open and commands not served.
  g_viewFails = false;
  // Views can be made again, so the refusal below comes from the file.
  CCommandLineInfo open;
  // The argument is passed as no flag and as the last one on the line.
  open.ParseParam("missing.zdp", FALSE, TRUE);
  EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_FALSE(app->ProcessShellCommand(open));  // not there: OnOpenDocument refuses
  EXPECT_EQ(TopLevelWindows(), before);
  CCommandLineInfo print;
  print.m_nShellCommand = CCommandLineInfo::FilePrint;
  EXPECT_FALSE(app->ProcessShellCommand(print));
}

TEST_F(DocTemplateTest, TheExitCommandClosesTheMainWindowAndItsDocument) {
  CCommandLineInfo info;
  ASSERT_TRUE(app->ProcessShellCommand(info));
  // The handle is copied first, because the frame object does not outlive its window and
  // m_pMainWnd is null afterwards.
  const HWND main = app->m_pMainWnd->m_hWnd;
  // Routed from the frame to the application.
  ::SendMessage(main, WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(docTemplate->GetFirstDocPosition(), nullptr);
  EXPECT_EQ(g_notes.back(), "~doc");
  MSG msg;
  // Closing the main window must also end the message loop, so a quit message is expected at the
  // front of the queue.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

// All four arguments are parsed, with no program name ahead of them. "/nologo" and "-x" lose their
// first character and are kept as flags; "Save2.zdp" names the file and turns the command to
// FileOpen; "more" comes too late to replace it.
TEST(CommandLine, PlainArgumentsNameTheFileAndFlagsAreKept) {
  const char* args[] = {"/nologo", "-x", "Save2.zdp", "more"};
  AfxSetCommandLine(4, args);
  CWinApp app;
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_EQ(info.m_strFileName, "Save2.zdp");
  EXPECT_EQ(info.m_flags, (std::vector<std::string>{"nologo", "x"}));
  EXPECT_FALSE(info.m_bShowSplash);
  // The command line is kept outside the application object, so it is emptied here for the second
  // parse.
  AfxSetCommandLine(0, nullptr);
  CCommandLineInfo none;
  app.ParseCommandLine(none);
  EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST_F(HeadlessTest, ClassesByAttributesAreRegisteredOnce) {
  const HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  LPCSTR a = AfxRegisterWndClass(CS_DBLCLKS, nullptr, red);
  LPCSTR b = AfxRegisterWndClass(CS_DBLCLKS, nullptr, red);
  // One more style bit is enough for a class of its own. The names are compared as text, since two
  // pointers could differ and still name the same class.
  LPCSTR c = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, nullptr, red);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_STRNE(a, c);
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, a, "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr));
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetScreenPixel(30, 30), RGB(200, 0, 0));  // the brush's colour is the background
  DeleteObject(red);
  // The window rectangle round a client rectangle, a client edge left out unless asked for.
  CWnd framed;
  ASSERT_TRUE(framed.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 0, 80, 80, nullptr,
                              nullptr));
  // The border is one pixel a side, so 100 becomes 102. With the client edge, two more a side, it
  // becomes 106. The vertical scroll bar in the style widens neither.
  RECT r{0, 0, 100, 50};
  framed.CalcWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 102);  // the border only
  RECT outside{0, 0, 100, 50};
  framed.CalcWindowRect(&outside, CWnd::adjustOutside);
  EXPECT_EQ(outside.right - outside.left, 106);  // border and client edge, no bar
}

}  // namespace
