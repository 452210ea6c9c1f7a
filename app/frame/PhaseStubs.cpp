// Stand-ins for the modal dialogs that the phase machine runs, until they exist. The title loop
// waits on the title picture: Enter starts a new game of the setup's scenario with every nation
// played by the computer; Escape, or closing the window, goes back (0).
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/loop/App.h"
#include "platform/window/Input.h"

int RunTitleLoop(char* fileName) {
  if (fileName) fileName[0] = '\0';
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return 0;
  const HWND main = frame->m_hWnd;
  CLoopScope loop;
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) return 0;
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) return 1;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return 0;
    if (msg.message == WM_CLOSE && msg.hwnd == main) return 0;
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE && msg.hwnd == main) return 0;
    if (!AfxPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!::IsWindow(main)) return 0;
  }
}

int RunSaveSlotDlg(bool, char* fileName) {
  if (fileName) fileName[0] = '\0';
  return 0;
}
int RunNewRulerDlg() { return 0; }
void OpenGuidanceHelp() {}
const char* ScenarioName(u32) { return ""; }
