// Movie files: the bytes as the data folder's "op.AVI", opened by the movie device under the name
// the game gives it ("D:\Op.avi") as a child of a window, shown and played on the virtual clock
// to its end (a few seconds at most), then closed. A refused file leaves nothing; an open one is
// one device with its video window, and closing it leaves nothing either.
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/backend/Headless.h"
#include "platform/audio/Mci.h"
#include "platform/window/Wnd.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

MCIERROR Send(MCIDEVICEID id, UINT message, DWORD_PTR flags, void* params) {
  return mciSendCommand(id, message, flags, reinterpret_cast<DWORD_PTR>(params));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CWnd* parent = nullptr;
  if (parent == nullptr) {
    FuzzSetUpFolders();
    SetAudioDeviceOverride(std::shared_ptr<CAudioDevice>(CreateSilentAudioDevice()));
    FuzzStartHeadless();
    parent = new CWnd;
    FuzzCheck(parent->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr) != FALSE,
              "the parent window is made");
  }
  FuzzWriteDataFile("op.AVI", data, size);
  MCI_DGV_OPEN_PARMS open;
  open.lpstrElementName = "D:\\Op.avi";
  open.dwStyle = WS_CHILD;
  open.hWndParent = parent->m_hWnd;
  if (Send(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT, &open) == 0) {
    FuzzCheck(MovieDeviceCount() == 1, "an open movie is one device");
    MCI_DGV_STATUS_PARMS status;
    status.dwItem = MCI_DGV_STATUS_HWND;
    FuzzCheck(Send(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, &status) == 0 &&
                  IsWindow(reinterpret_cast<HWND>(status.dwReturn)),
              "an open movie has its video window");
    MCI_DGV_WINDOW_PARMS window;
    window.nCmdShow = SW_SHOW;
    Send(open.wDeviceID, MCI_WINDOW, MCI_DGV_WINDOW_STATE, &window);
    MCI_DGV_PLAY_PARMS play;
    play.dwCallback = reinterpret_cast<DWORD_PTR>(parent->m_hWnd);
    Send(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, &play);
    for (int step = 0; step < 60; ++step) {
      status.dwItem = MCI_STATUS_MODE;
      if (Send(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, &status) != 0 || status.dwReturn != MCI_MODE_PLAY) break;
      HeadlessAdvanceClock(50);
    }
    LONG picture = 0, sound = 0;
    FuzzCheck(MovieDeviceTimes(open.wDeviceID, &picture, &sound) != FALSE && picture >= 0, "a picture shows");
    Send(open.wDeviceID, MCI_CLOSE, 0, nullptr);
  }
  FuzzCheck(MovieDeviceCount() == 0, "nothing is left open");
  FuzzCheck(parent->GetWindow(GW_CHILD) == nullptr, "no video window is left");
  HeadlessRunUntilIdle();
  return 0;
}
