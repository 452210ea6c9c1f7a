// The input method: Hangul typed letter by letter in the desktop's input method.
//
// While an edit has the focus the desktop's text input runs (nowhere else: keys over the map
// never compose). A syllable being composed comes to the focus window as WM_IME_STARTCOMPOSITION,
// then a WM_IME_COMPOSITION with GCS_COMPSTR for each change of it, and the committed text as a
// WM_IME_COMPOSITION with GCS_RESULTSTR, then WM_IME_ENDCOMPOSITION; the texts (code page 949)
// are read with ImmGetCompositionString while the message is handled, and wParam holds the last
// character (lead byte high). A window that does not take the composition itself gets the
// committed text as WM_IME_CHAR and then WM_CHAR bytes (DefWindowProc). The edit shows the
// syllable at its caret and puts the candidate window there (ImmSetCandidateWindow).
#pragma once
#include "platform/WinTypes.h"

constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_IME_CHAR = 0x0286;  // one committed character: lead byte high, trail byte low

constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_RESULTSTR = 0x0800;

using HIMC = struct HIMC__*;

// The input context of a window: null for a window that does not exist.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);
// GCS_COMPSTR or GCS_RESULTSTR of the composition message being handled: the bytes copied (a
// double-byte character goes in whole or not at all), or with no buffer the bytes it needs.
LONG ImmGetCompositionString(HIMC hIMC, DWORD dwIndex, LPVOID lpBuf, DWORD dwBufLen);

constexpr DWORD CFS_CANDIDATEPOS = 0x0040;  // ptCurrentPos: the candidate window's corner
constexpr DWORD CFS_EXCLUDE = 0x0080;       // rcArea: the caret's box, which it must not hide
struct CANDIDATEFORM {
  DWORD dwIndex = 0;
  DWORD dwStyle = CFS_CANDIDATEPOS;
  POINT ptCurrentPos;  // client coordinates of the context's window
  RECT rcArea;
};
// Where the desktop's candidate window goes, for the window that takes text input.
BOOL ImmSetCandidateWindow(HIMC hIMC, const CANDIDATEFORM* lpCandidate);
