// Mouse cursors: the system's arrow and wait cursors and the program's own cursors of res/,
// the current cursor, which the desktop window shows (SDL), and where the mouse is.
//
// A cursor resource is a picture of rows of text, one character a pixel: '#' black, '+' white,
// anything else transparent; its hot spot is the pixel that points.
#pragma once
#include "platform/window/Resource.h"
#include "platform/window/Wnd.h"

inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);

struct CursorResource {
  UINT id;
  int width;
  int height;
  POINT hotSpot;
  const char* const* rows;  // height rows of width characters
};
// The cursors res/ holds: null when there is none.
const CursorResource* FindCursorResource(UINT id);

// A system cursor (null instance: IDC_ARROW, IDC_WAIT) or a cursor resource of the program;
// null when there is none. The handles live as long as the program.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// Makes the cursor current (null hides it) and answers the one current before.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// What the desktop shows for a cursor: the system kind (0 none, 1 arrow, 2 wait) or, for a
// resource cursor (kind 0 with pixels), 32-bit ARGB pixels row by row.
struct CursorImage {
  int systemKind = 0;
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  const std::uint32_t* pixels = nullptr;
};
BOOL GetCursorImage(HCURSOR hCursor, CursorImage* pImage);
