// Accelerator tables: keys that send a command to a window (WM_COMMAND with 1 in the high word
// of wParam). A window's loop offers its key messages to TranslateAccelerator, a frame does it
// in its PreTranslateMessage. Tables are resources of res/ (FindAcceleratorTemplate).
#pragma once
#include "platform/loop/Message.h"
#include "platform/window/Resource.h"

using HACCEL = struct HACCEL__*;

constexpr BYTE FVIRTKEY = 0x01;  // key is a key code (else a character of WM_CHAR)
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

struct AcceleratorTemplate {
  UINT id;
  const ACCEL* entries;
  int count;
};
const AcceleratorTemplate* FindAcceleratorTemplate(UINT id);

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// A resource's table; the same handle for every load of one table (not to be destroyed).
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
// TRUE when the message is one of the table's keys: the command goes to the window then, unless
// the window is disabled or a menu is open (nothing is taken), or its item in the window's
// menu bar is greyed after the item's pop-up was told (WM_INITMENU, WM_INITMENUPOPUP): the key
// is then spent without a command.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);
void DestroyAllAccelerators();  // the platform's end
