// The framework's application: its start-up hooks in order, each early end, the one running
// instance, the document, frame and view the shell command makes, closing and exiting.
#include <string>
#include <vector>

#include "framework/app/GameApp.h"
#include "framework/app/GameFrame.h"
#include "framework/views/GameView.h"
#include "framework/views/game_view_fixture.h"
#include "platform/dialog/Dialog.h"
#include "platform/loop/SingleInstance.h"

namespace {

// The document template creates the document and view from their runtime classes, without
// arguments, so a global log is how their calls reach the test. GameAppTest::SetUp empties it and
// sets both flags back.
std::vector<std::string> g_calls;
bool g_newDocumentFails = false;
bool g_mayClose = true;

class CRecordingDoc : public CGameDoc {
  DECLARE_DYNCREATE(CRecordingDoc)

 public:
  BOOL OnNewDocument() override {
    g_calls.push_back("OnNewDocument");
    // When the flag is set the base class is not called at all, and the FALSE makes the shell
    // command fail.
    return !g_newDocumentFails && CGameDoc::OnNewDocument();
  }
  BOOL OnOpenDocument(LPCSTR lpszPathName) override {
    // Logs the path and reports success without calling the base class, so a test can name a file
    // that does not exist.
    g_calls.push_back(std::string("OnOpenDocument ") + lpszPathName);
    return TRUE;
  }
  BOOL SaveModified() override {
    g_calls.push_back("SaveModified");
    return g_mayClose;
  }
};
IMPLEMENT_DYNCREATE(CRecordingDoc, CGameDoc)

class CRecordingView : public CGameView {
  DECLARE_DYNCREATE(CRecordingView)

 public:
  void OnInitialUpdate() override {
    g_calls.push_back("OnInitialUpdate");
    CGameView::OnInitialUpdate();
  }
};
IMPLEMENT_DYNCREATE(CRecordingView, CGameView)

class CTestApp : public CGameApp {
 public:
  LPCSTR className = "TestGameWnd";
  // Names the hook that is to refuse; empty lets each of them pass. OnNewDocument is steered by
  // g_newDocumentFails instead, as it belongs to the document.
  std::string failAt;
  CCommandLineInfo* seenInfo = nullptr;
  BOOL splash = TRUE;
  std::string fileName;

  LPCSTR GetWindowClassName() override {
    g_calls.push_back("GetWindowClassName");
    return className;
  }
  BOOL RegisterWindowClass() override {
    g_calls.push_back("RegisterWindowClass");
    // A chosen failure skips the real registration; otherwise the base class registers the window
    // classes that the later steps need.
    return failAt != "RegisterWindowClass" && CGameApp::RegisterWindowClass();
  }
  void AddDocTemplates() override {
    g_calls.push_back("AddDocTemplates");
    // The application takes over the template. 128 is the resource id that the frame must report
    // once it has been created.
    AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CRecordingDoc), RUNTIME_CLASS(CGameFrame),
                                          RUNTIME_CLASS(CRecordingView)));
  }
  LPCSTR GetEUDCFontName() override {
    g_calls.push_back("GetEUDCFontName");
    return nullptr;
  }
  BOOL CheckEnvironment(CCommandLineInfo& info) override {
    g_calls.push_back("CheckEnvironment");
    // Copied out so that a test can look at the parsed command line after InitInstance has
    // returned.
    splash = info.m_bShowSplash;
    fileName = info.m_strFileName;
    return failAt != "CheckEnvironment";
  }
  BOOL OnStart() override {
    g_calls.push_back("OnStart");
    return failAt != "OnStart";
  }
  int OnExit() override {
    g_calls.push_back("OnExit");
    // A value unlike the usual 0, so the test can tell that ExitInstance passes on this very
    // result.
    return 7;
  }
};

// The hooks in the order they were first called.
std::vector<std::string> FirstCalls() {
  // Later repeats of a hook are dropped: a log of A, B, A, C gives A, B, C. The start-up test thus
  // checks the order without depending on how often a hook is asked.
  std::vector<std::string> first;
  for (const std::string& c : g_calls)
    if (std::find(first.begin(), first.end(), c) == first.end()) first.push_back(c);
  return first;
}

int TopLevelWindows() {
  int n = 0;
  // Top-level windows are the children of the desktop, linked as siblings. The count is compared
  // before and after a failed start to find a frame left open.
  for (CWnd* w = CWnd::FromHandle(GetDesktopWindow())->GetWindow(GW_CHILD); w != nullptr; w = w->GetWindow(GW_HWNDNEXT))
    ++n;
  return n;
}

class GameAppTest : public GameViewTest {
 protected:
  void SetUp() override {
    GameViewTest::SetUp();
    g_calls.clear();
    g_newDocumentFails = false;
    g_mayClose = true;
    // The command line belongs to the whole process, so it is cleared before and after each test;
    // otherwise the file named by one test would be opened by the next.
    AfxSetCommandLine(0, nullptr);
    std::snprintf(m_lockFolder, sizeof m_lockFolder, "/tmp/tarvas3-app-XXXXXX");
    // mkdtemp fills in the XXXXXX, which gives each test its own lock folder. A game running on
    // the same machine, or another test, is then not taken for the first instance.
    ASSERT_NE(mkdtemp(m_lockFolder), nullptr);
    m_topLevel = TopLevelWindows();
  }
  void TearDown() override {
    GameViewTest::TearDown();
    AfxSetCommandLine(0, nullptr);
    // rmdir removes empty folders only, so the lock and socket files have to go first.
    std::remove((std::string(m_lockFolder) + "/tarvas3.lock").c_str());
    std::remove((std::string(m_lockFolder) + "/tarvas3.sock").c_str());
    rmdir(m_lockFolder);
  }
  std::unique_ptr<CTestApp> MakeApp() {
    auto app = std::make_unique<CTestApp>();
    // Must be set before InitInstance, which is where the application looks for a running
    // instance.
    app->SetInstanceFolder(m_lockFolder);
    return app;
  }

  char m_lockFolder[64] = {};
  int m_topLevel = 0;
};

TEST_F(GameAppTest, TheHooksRunInOrderAndTheShellCommandMakesTheDocumentFrameAndView) {
  auto app = MakeApp();
  ASSERT_TRUE(app->InitInstance());
  EXPECT_EQ(FirstCalls(), (std::vector<std::string>{"GetWindowClassName", "RegisterWindowClass", "AddDocTemplates",
                                                     "GetEUDCFontName", "CheckEnvironment", "OnNewDocument",
                                                     "OnInitialUpdate", "OnStart"}));
  EXPECT_EQ(app->GetRegistryKey(), "Tovi");
  EXPECT_EQ(app->GetMaxRecentFiles(), 4u);
  EXPECT_NE(FindWindowClass("TestGameWnd"), nullptr);
  EXPECT_NE(FindWindowClass("VOCtrl"), nullptr);
  EXPECT_NE(FindWindowClass("MovieCtrl"), nullptr);
  auto* main = dynamic_cast<CGameFrame*>(app->m_pMainWnd);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsWindowVisible());
  EXPECT_EQ(main->GetResourceId(), 128u);
  auto* view = dynamic_cast<CRecordingView*>(main->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_TRUE(view->IsInitialUpdateDone());
  POSITION pos = app->GetFirstDocTemplatePosition();
  CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
  ASSERT_NE(docTemplate, nullptr);
  // The position is null after one step, so the application has exactly one template.
  EXPECT_EQ(pos, nullptr);
  POSITION docPos = docTemplate->GetFirstDocPosition();
  CDocument* document = docTemplate->GetNextDoc(docPos);
  EXPECT_EQ(document, view->GetDocument());
  EXPECT_EQ(document->GetDocTemplate(), docTemplate);
  EXPECT_EQ(main->GetActiveDocument(), document);

  // A new document again: the same document and frame.
  g_calls.clear();
  app->OnFileNew();
  // The document is asked whether it may be replaced before it is filled anew. OnStart is absent
  // from the list: it belongs to the start of the application, not to a new document.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"SaveModified", "OnNewDocument", "OnInitialUpdate"}));
  EXPECT_EQ(app->m_pMainWnd, main);
  docPos = docTemplate->GetFirstDocPosition();
  EXPECT_EQ(docTemplate->GetNextDoc(docPos), document);

  // Exiting: the hook first, its answer the result.
  g_calls.clear();
  EXPECT_EQ(app->ExitInstance(), 7);
  EXPECT_EQ(g_calls.front(), "OnExit");
}

TEST_F(GameAppTest, EachHookThatRefusesEndsTheStart) {
  struct Case {
    const char* failAt;
    const char* lastCall;
    // True just for OnStart, which runs after the shell command has made the frame; the other
    // refusals must leave m_pMainWnd null.
    bool mainWindow;
  } cases[] = {{"RegisterWindowClass", "RegisterWindowClass", false},
               {"CheckEnvironment", "CheckEnvironment", false},
               {"OnNewDocument", "OnNewDocument", false},
               {"OnStart", "OnStart", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failAt);
    // Renews the platform through the base fixture alone. The lock folder and the window count of
    // this fixture stay, but the call log must be cleared by hand.
    GameViewTest::TearDown();
    GameViewTest::SetUp();
    g_calls.clear();
    g_newDocumentFails = std::string(c.failAt) == "OnNewDocument";
    {
      // The application lives in an inner block so that it is gone before the next round tears the
      // platform down.
      auto app = MakeApp();
      app->className = c.failAt[0] == 'R' ? "TestGameWnd" : "TestGameWnd2";
      app->failAt = c.failAt;
      EXPECT_FALSE(app->InitInstance());
      // The refusing hook is the last entry, so nothing further was run after it.
      EXPECT_EQ(g_calls.back(), c.lastCall);
      EXPECT_EQ(app->m_pMainWnd != nullptr, c.mainWindow);
      if (!c.mainWindow) {
        EXPECT_EQ(TopLevelWindows(), m_topLevel);  // no frame left behind
      }
    }
  }
}

TEST_F(GameAppTest, ASecondStartAsksTheFirstToComeForwardAndEnds) {
  CSingleInstance running(m_lockFolder);
  ASSERT_EQ(running.Start(), CSingleInstance::kFirst);
  {
    auto app = MakeApp();
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"GetWindowClassName"}));
    // The one waiting request is the refused start asking the first instance to show itself.
    EXPECT_EQ(running.Poll(), 1);
  }
  // Releases the folder so that the second part can take the first place again.
  running.Stop();
  // Without a class name the question is not asked.
  auto app = MakeApp();
  app->className = nullptr;
  CSingleInstance again(m_lockFolder);
  ASSERT_EQ(again.Start(), CSingleInstance::kFirst);
  // The start succeeds although another instance holds the folder, which shows that without a
  // class name the check is skipped.
  EXPECT_TRUE(app->InitInstance());
  EXPECT_EQ(app->GetSingleInstance(), nullptr);
}

TEST_F(GameAppTest, TheRunningGameComesForwardWhenALaterStartAsks) {
  auto app = MakeApp();
  ASSERT_TRUE(app->InitInstance());
  CWnd* main = app->m_pMainWnd;
  main->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(main->IsIconic());
  CSingleInstance later(m_lockFolder);
  EXPECT_EQ(later.Start(), CSingleInstance::kRunning);
  // The request waits until the running game is idle; this call fetches it, restores the minimized
  // window and activates it.
  app->OnIdle(0);
  EXPECT_FALSE(main->IsIconic());
  EXPECT_EQ(CWnd::GetActiveWindow(), main);
}

TEST_F(GameAppTest, AClassThatCannotBeRegisteredIsReported) {
  auto app = MakeApp();
  app->className = "AfxWnd";  // the platform's own: taken
  std::string shown;
  // The message box is modal and InitInstance does not return while it is open. The function that
  // reads and closes it must therefore be scheduled beforehand. The captured string outlives the
  // call, as both are local to this test.
  HeadlessSchedule(0, [&shown] {
    if (CDialog* box = HeadlessFindDialog(kMessageBoxTemplateId)) {
      char text[128] = {};
      // 0xFFFF is the id shared by static controls, here the text of the box.
      box->GetDlgItemText(0xFFFF, text, sizeof text);
      shown = text;
      box->EndDialog(IDOK);
    }
  });
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(shown, "アプリケ―ションの初期化ができません");
  EXPECT_EQ(FirstCalls(), (std::vector<std::string>{"GetWindowClassName", "RegisterWindowClass"}));
}

TEST_F(GameAppTest, ClosingTheMainWindowAsksTheDocumentAndEndsTheLoop) {
  auto app = MakeApp();
  ASSERT_TRUE(app->InitInstance());
  CWnd* main = app->m_pMainWnd;
  // The handle is kept apart because the frame object deletes itself when its window is destroyed;
  // after that the pointer must not be used.
  const HWND hMain = main->m_hWnd;
  g_mayClose = false;
  main->SendMessage(WM_CLOSE);
  EXPECT_TRUE(IsWindow(hMain));
  EXPECT_EQ(g_calls.back(), "SaveModified");
  g_mayClose = true;
  EXPECT_TRUE(app->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr));  // the exit command closes it
  EXPECT_FALSE(IsWindow(hMain));
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  POSITION pos = app->GetFirstDocTemplatePosition();
  EXPECT_EQ(app->GetNextDocTemplate(pos)->GetFirstDocPosition(), nullptr);  // the document went too
  MSG msg;
  // PM_NOREMOVE just looks at the queue. A WM_QUIT waiting there is what would end the message
  // loop.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(GameAppTest, TheCommandLineCanNameAFileToOpen) {
  // The flag turns the splash screen off, the first plain argument becomes the file name, and the
  // second plain one does not replace it.
  const char* args[] = {"-nologo", "Save1.zdp", "other"};
  AfxSetCommandLine(3, args);
  auto app = MakeApp();
  ASSERT_TRUE(app->InitInstance());
  EXPECT_FALSE(app->splash);
  EXPECT_EQ(app->fileName, "Save1.zdp");
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "OnOpenDocument Save1.zdp"), g_calls.end());
  // Opening a file takes the place of the new document; the two never both happen in this start.
  EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "OnNewDocument"), g_calls.end());
  CCommandLineInfo nothing;
  nothing.m_nShellCommand = CCommandLineInfo::FileNothing;
  // A command to do nothing counts as success.
  EXPECT_TRUE(app->ProcessShellCommand(nothing));
}

}  // namespace
