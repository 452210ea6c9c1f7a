#include "platform/dialog/Help.h"

BOOL WinHelp(HWND, LPCSTR, UINT uCommand, DWORD) {
  return uCommand == HELP_QUIT ? TRUE : FALSE;  // nothing is ever open to close
}
