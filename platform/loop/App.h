// The application object and its message loop.
//
// Run takes messages until the quit request; while none waits it calls OnIdle with a count
// that grows by one per pass and starts again at 0 after each message IsIdleMessage accepts.
// The base OnIdle runs the command-update handlers (WM_IDLEUPDATECMDUI to the main window and
// all its descendants) on pass 0 and asks for no more idle time after pass 1; an application
// that answers TRUE always is called again and again while the queue is empty.
//
// A pass that found nothing to do (no game step ran, nothing animates) calls AfxIdleRest: when
// OnIdle returns, Run waits for the next input, timer or display frame (kIdleRestMs) before it
// calls OnIdle again, instead of spinning; passes that do work follow each other at once.
//
// The game's idle tick must not run inside itself nor from a nested loop: it holds a
// CTickGuard, which is entered only when no tick runs and at most one message loop (Run) runs.
//
// Documents: the application keeps its document templates (DocTemplate.h), which it deletes when
// it goes; ProcessShellCommand makes the first document, frame and view from the parsed command
// line; ID_FILE_NEW, ID_FILE_OPEN and ID_APP_EXIT have handlers here (OnFileNew, OnFileOpen,
// OnAppExit) that a derived message map may name.
#pragma once
#include <string>
#include <vector>

#include "platform/Collections.h"
#include "platform/loop/Pump.h"
#include "platform/window/Wnd.h"

class CCommandLineInfo;
class CDocument;
class CDocTemplate;

class CWinApp : public CCmdTarget {
 public:
  CWnd* m_pMainWnd = nullptr;
  MSG m_msgCur;
  int m_nCmdShow = SW_SHOWNORMAL;  // how the main window first shows

  CWinApp();  // becomes the application object (there is one at a time)
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();  // answers the exit code
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();  // one message of Run; FALSE for the quit request

  // Document templates: the application owns them.
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& rPos) const;
  virtual void CloseAllDocuments(BOOL bEndSession);
  virtual BOOL SaveAllModified();

  // The command line: the arguments AfxSetCommandLine was given, each through ParseParam.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // A new document, the file opened or nothing, as the command line asks; FALSE when no main
  // window came of it.
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);

  // The class library's settings: the company key the profile is kept under, the recent files.
  void SetRegistryKey(LPCSTR lpszRegistryKey);
  const std::string& GetRegistryKey() const { return m_strRegistryKey; }
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  UINT GetMaxRecentFiles() const { return m_nMaxMRU; }
  // The desktop's 3-D controls; the platform's controls are drawn in 3-D already.
  BOOL Enable3dControlsStatic() { return TRUE; }

  // The standard commands.
  void OnFileNew();   // a new document of the first template
  void OnFileOpen();  // no file chooser here: nothing is opened
  void OnAppExit();   // the main window is asked to close

 protected:
  std::vector<CDocTemplate*> m_templates;
  std::string m_strRegistryKey;
  UINT m_nMaxMRU = 0;

  DECLARE_MESSAGE_MAP()

 private:
  POINT m_ptLastMouse{-1, -1};
  UINT m_nLastMouseMsg = 0;
};

CWinApp* AfxGetApp();
constexpr DWORD kIdleRestMs = 15;  // one display frame
void AfxIdleRest();
CWnd* AfxGetMainWnd();
// InitInstance, then Run (or ExitInstance when the start failed); answers the exit code.
int AfxWinMain();

class CTickGuard {
 public:
  CTickGuard();
  ~CTickGuard();
  CTickGuard(const CTickGuard&) = delete;
  CTickGuard& operator=(const CTickGuard&) = delete;
  explicit operator bool() const { return m_bEntered; }
  static BOOL InTick();

 private:
  bool m_bEntered = false;
};
