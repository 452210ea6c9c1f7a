// The framework's application: InitInstance runs the start-up through virtual hooks that the
// product's application fills, in this order:
//   1. GetWindowClassName: with a name, a second start of the program asks the running one to
//      come forward (the one-instance lock, platform/loop/SingleInstance.h) and ends;
//   2. the 3-D controls, the company key "Tovi", four recent files;
//   3. RegisterWindowClass (FALSE ends the start), then the classes "VOCtrl" and "MovieCtrl";
//   4. AddDocTemplates, SetEUDCFont(GetEUDCFontName());
//   5. the command line is parsed, CheckEnvironment (FALSE ends the start);
//   6. ProcessShellCommand (FALSE ends the start), the main window shown and updated;
//   7. OnStart, whose answer is InitInstance's.
// ExitInstance runs OnExit first and answers its result.
#pragma once
#include <memory>
#include <string>

#include "platform/loop/App.h"
#include "platform/window/DocTemplate.h"

class CSingleInstance;

class CGameApp : public CWinApp {
  DECLARE_DYNAMIC(CGameApp)

 public:
  static constexpr const char* kCompanyKey = "Tovi";

  CGameApp();
  ~CGameApp() override;

  UINT m_nIconId = 0;  // the main window class's icon

  // The hooks, with their defaults.
  virtual LPCSTR GetWindowClassName() { return nullptr; }
  virtual LPCSTR GetEUDCFontName() { return nullptr; }
  virtual void AddDocTemplates() {}
  virtual BOOL CheckEnvironment(CCommandLineInfo&) { return TRUE; }
  virtual BOOL OnStart() { return TRUE; }
  virtual int OnExit() { return 0; }
  // Registers the window class GetWindowClassName names (TRUE without a name); a failure shows
  // its message and answers FALSE.
  virtual BOOL RegisterWindowClass();
  // The font of user-defined characters: the desktop has none to set, so nothing is done.
  void SetEUDCFont(LPCSTR lpszFontName);

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;  // also takes the requests of later starts to come forward

  // The folder of the one-instance lock (the user's runtime folder unless set before the start).
  void SetInstanceFolder(const std::string& folder) { m_instanceFolder = folder; }
  CSingleInstance* GetSingleInstance() const { return m_pInstance.get(); }
  // What a later start asks: the main window restored and its last pop-up brought forward.
  void ComeForward();

 private:
  std::unique_ptr<CSingleInstance> m_pInstance;
  std::string m_instanceFolder;
};
