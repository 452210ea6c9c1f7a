// The framework's application: the start-up sequence and its hooks.
#include "framework/app/GameApp.h"

#include "framework/views/MovieCtrl.h"
#include "framework/visual/VOCtrl.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/loop/SingleInstance.h"

IMPLEMENT_DYNAMIC(CGameApp, CWinApp)

CGameApp::CGameApp() = default;

CGameApp::~CGameApp() {
  if (m_pInstance) m_pInstance->Stop();
}

BOOL CGameApp::RegisterWindowClass() {
  LPCSTR name = GetWindowClassName();
  if (name == nullptr) return TRUE;
  // Windows of the class are made by their objects (CWnd::CreateEx); the background is black.
  const WNDCLASSINFO info{name, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNWINDOW, RGB(0, 0, 0), nullptr,
                          nullptr};
  if (::RegisterWindowClass(info)) return TRUE;
  // Code page 949 has no long-vowel mark: a horizontal bar stands for it.
  AfxMessageBox("アプリケ―ションの初期化ができません");
  return FALSE;
}

void CGameApp::SetEUDCFont(LPCSTR) {}

void CGameApp::ComeForward() {
  CWnd* main = m_pMainWnd;
  if (main == nullptr || main->m_hWnd == nullptr) return;
  if (main->IsIconic()) main->ShowWindow(SW_RESTORE);
  if (CWnd* popup = main->GetLastActivePopup()) popup->SetForegroundWindow();
}

BOOL CGameApp::InitInstance() {
  if (GetWindowClassName() != nullptr) {
    m_pInstance = m_instanceFolder.empty() ? std::make_unique<CSingleInstance>()
                                           : std::make_unique<CSingleInstance>(m_instanceFolder);
    // A program already running was asked to come forward: this one ends.
    if (m_pInstance->Start() == CSingleInstance::kRunning) {
      m_pInstance.reset();
      return FALSE;
    }
    m_pInstance->SetComeForwardCallback([this] { ComeForward(); });
  }
  Enable3dControlsStatic();
  SetRegistryKey(kCompanyKey);
  LoadStdProfileSettings(4);
  if (!RegisterWindowClass()) return FALSE;
  CVOCtrl::RegisterClass();
  CMovieCtrl::RegisterClass();
  AddDocTemplates();
  SetEUDCFont(GetEUDCFontName());
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!CheckEnvironment(cmdInfo)) return FALSE;
  if (!ProcessShellCommand(cmdInfo)) return FALSE;
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
  }
  return OnStart();
}

int CGameApp::ExitInstance() {
  const int result = OnExit();
  CWinApp::ExitInstance();
  if (m_pInstance) m_pInstance->Stop();
  return result;
}

BOOL CGameApp::OnIdle(LONG lCount) {
  if (m_pInstance) m_pInstance->Poll();
  return CWinApp::OnIdle(lCount);
}
