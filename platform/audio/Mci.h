// The media control interface's movie device ("avivideo"): AVI movies played in a window.
//
// mciSendCommand opens the device by type alone (to see that it exists) or with a movie file as
// its element. A movie named "X:\Name.avi", X being the CD-audio drive's letter, is the file
// Name.avi of the data folder (the disc's root), its name matched ignoring case; other drives,
// folders, ".." and plain names are refused, as are files FFmpeg cannot read (MovieDecoder.h).
// A refused open leaves nothing behind.
//
// An open movie has a video window: a platform child of the window MCI_DGV_OPEN_PARENT names,
// with the MCI_DGV_OPEN_WS style, of the video's size and hidden until shown. It shows the frame
// due at each moment of the program's clock, stretched to the destination rectangle (MCI_PUT),
// and hands its mouse messages to its parent, with the point in the parent's client coordinates.
// The sound plays as a stream of the shared audio device (Audio.h) and is kept within a frame of
// the picture. Playing to the end posts MM_MCINOTIFY (MCI_NOTIFY_SUCCESSFUL, the device) to the
// window that asked for the notice; a repeating play starts again instead and posts nothing. A
// play that is stopped, closed or replaced by another posts MCI_NOTIFY_ABORTED or
// MCI_NOTIFY_SUPERSEDED for its notice. Backwards plays forwards; full screen covers the whole
// screen with the video stretched over it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/WinTypes.h"

using MCIDEVICEID = UINT;
constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFFFFFF;  // MCI_CLOSE of every open device
using MCIERROR = DWORD;
using DWORD_PTR = std::uintptr_t;

constexpr UINT MM_MCINOTIFY = 0x03B9;  // wParam the MCI_NOTIFY_ code, lParam the device
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Commands.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_SEEK = 0x0807;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_SET = 0x080D;
constexpr UINT MCI_STATUS = 0x0814;
constexpr UINT MCI_WINDOW = 0x0841;
constexpr UINT MCI_PUT = 0x0842;
constexpr UINT MCI_WHERE = 0x0843;

// Flags of every command.
constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
constexpr DWORD MCI_FROM = 0x00000004;
constexpr DWORD MCI_TO = 0x00000008;
// MCI_OPEN.
constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
constexpr DWORD MCI_DGV_OPEN_WS = 0x00010000;
constexpr DWORD MCI_DGV_OPEN_PARENT = 0x00020000;
// MCI_SEEK.
constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
constexpr DWORD MCI_SEEK_TO_END = 0x00000200;
// MCI_STATUS.
constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;    // milliseconds (the device's one time format)
constexpr DWORD MCI_STATUS_POSITION = 0x00000002;  // milliseconds from the start
constexpr DWORD MCI_STATUS_MODE = 0x00000004;
constexpr DWORD MCI_DGV_STATUS_HWND = 0x00004001;
constexpr DWORD MCI_MODE_STOP = 525;
constexpr DWORD MCI_MODE_PLAY = 526;
// MCI_WINDOW.
constexpr DWORD MCI_DGV_WINDOW_HWND = 0x00010000;
constexpr DWORD MCI_DGV_WINDOW_STATE = 0x00040000;
// MCI_PUT and MCI_WHERE.
constexpr DWORD MCI_DGV_RECT = 0x00010000;
constexpr DWORD MCI_DGV_PUT_SOURCE = 0x00020000;
constexpr DWORD MCI_DGV_PUT_DESTINATION = 0x00040000;
constexpr DWORD MCI_DGV_WHERE_SOURCE = 0x00020000;
constexpr DWORD MCI_DGV_WHERE_DESTINATION = 0x00040000;
// MCI_SET.
constexpr DWORD MCI_DGV_SET_SPEED = 0x00020000;
// MCI_PLAY.
constexpr DWORD MCI_DGV_PLAY_REPEAT = 0x00010000;
constexpr DWORD MCI_DGV_PLAY_REVERSE = 0x00020000;
constexpr DWORD MCI_MCIAVI_PLAY_WINDOW = 0x01000000;
constexpr DWORD MCI_MCIAVI_PLAY_FULLSCREEN = 0x02000000;

// Errors (0 is success).
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
constexpr MCIERROR MCIERR_OUT_OF_MEMORY = 264;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = 274;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
constexpr MCIERROR MCIERR_OUTOFRANGE = 282;
constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = 284;
constexpr MCIERROR MCIERR_INVALID_FILE = 296;
constexpr MCIERROR MCIERR_NO_WINDOW = 346;

struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback = 0;  // the window that gets the notice (MCI_NOTIFY)
};

struct MCI_DGV_OPEN_PARMS {
  DWORD_PTR dwCallback = 0;
  MCIDEVICEID wDeviceID = 0;  // out: the open device
  LPCSTR lpstrDeviceType = nullptr;
  LPCSTR lpstrElementName = nullptr;
  LPCSTR lpstrAlias = nullptr;
  DWORD dwStyle = 0;
  HWND hWndParent = nullptr;
};
using MCI_OPEN_PARMS = MCI_DGV_OPEN_PARMS;

struct MCI_DGV_PLAY_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwFrom = 0;
  DWORD dwTo = 0;
};

struct MCI_SEEK_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwTo = 0;
};

struct MCI_DGV_SET_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwTimeFormat = 0;
  DWORD dwAudio = 0;
  DWORD dwFileFormat = 0;
  DWORD dwSpeed = 1000;  // thousandths of the recorded speed
};

struct MCI_DGV_STATUS_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD_PTR dwReturn = 0;
  DWORD dwItem = 0;
  DWORD dwTrack = 0;
  LPSTR lpstrDrive = nullptr;
  DWORD dwReference = 0;
};

struct MCI_DGV_WINDOW_PARMS {
  DWORD_PTR dwCallback = 0;
  HWND hWnd = nullptr;  // MCI_DGV_WINDOW_HWND: the window to show the video in (null: its own)
  UINT nCmdShow = 0;    // MCI_DGV_WINDOW_STATE
  LPCSTR lpstrText = nullptr;
};

struct MCI_DGV_RECT_PARMS {
  DWORD_PTR dwCallback = 0;
  RECT rc{};  // left, top, width and height, as the interface has it
};

MCIERROR mciSendCommand(MCIDEVICEID IDDevice, UINT uMsg, DWORD_PTR fdwCommand, DWORD_PTR dwParam);

// The file a movie path names (the rules above); empty when it is refused or missing.
std::string MovieFileForPath(LPCSTR lpszPath);

// For tests: where a playing device's picture and sound are on the movie's time line, in ms
// (the sound -1 without sound); FALSE for a device that is not open.
BOOL MovieDeviceTimes(MCIDEVICEID IDDevice, LONG* pPictureMs, LONG* pSoundMs);
// The number of open movie devices, and of the movie files the device has tried to open.
int MovieDeviceCount();
int MovieFileOpenCount();
