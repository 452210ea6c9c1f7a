// Resources: the program's dialog templates and bitmaps, which res/ holds as C++ tables and
// answers through the two finders below, and the functions that load them.
//
// A dialog template gives the dialog's caption, style, size and position in dialog units
// (MapDialogRect: a unit is a quarter of the font's 8-pixel width across and an eighth of its
// 16-pixel height down, so 2 pixels either way), its font, and its controls, each with its
// window class, text, id, rectangle (dialog units) and style. A control's class is any
// registered window class; a static with SS_BITMAP names its picture as "#id".
#pragma once
#include <cstdint>
#include <string>

#include "platform/gdi/Gdi.h"

using HINSTANCE = struct HINSTANCE__*;

inline LPCSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
// The program's one module (its resources are linked in).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

struct DialogItemTemplate {
  LPCSTR className;  // "Button", "Static", "Edit", "ScrollBar", "msctls_progress32", ...
  LPCSTR text;
  int id;            // IDC_STATIC (-1) for none
  short x, y, cx, cy;
  DWORD style;       // WS_CHILD is implied
  DWORD exStyle;
};

struct DialogTemplate {
  UINT id;
  LPCSTR caption;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;  // the client area's size; its position relative to the owner's client area
  LPCSTR fontFace;     // kept for the font's description: every font draws with the program's one
  WORD pointSize;
  const DialogItemTemplate* items;
  int itemCount;
  LPCSTR className = nullptr;  // null: the dialog class
};

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x0001;  // the position is on the screen, not the owner's
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;  // a dialog inside another: tabbing goes through it
constexpr DWORD DS_CENTER = 0x0800;   // centred on the owner (or the work area)
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;

// The resources res/ holds: null when there is none. A bitmap is the bytes of a BMP file that
// stay valid for the program's life.
const DialogTemplate* FindDialogTemplate(UINT id);
const BYTE* FindBitmapResource(UINT id, DWORD* size);

// Strings: the text of a string resource, null when there is none.
const char* FindStringResource(UINT id);
// Copies the string (cut at a character boundary, always terminated); answers the bytes, 0 for
// none.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
// The string's text, empty when there is none; FALSE then.
BOOL LoadString(UINT uID, std::string& text);
// The part n (0, 1, ...) of a text whose parts are divided by the separator; FALSE past the last.
BOOL AfxExtractSubString(std::string& part, LPCSTR lpszFullString, int iSubString, char chSep = '\n');

// LoadImage.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADTRANSPARENT = 0x0020;   // the colour of the top-left pixel becomes the window colour
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;   // the three greys become the 3-D colours
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;

// A bitmap resource as a DIB section of its own depth; null when there is none or it is damaged.
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);
// IMAGE_BITMAP only. With LR_LOADMAP3DCOLORS the greys 128, 192 and 223 become COLOR_3DSHADOW,
// COLOR_3DFACE and COLOR_3DLIGHT (with LR_LOADTRANSPARENT the top-left pixel's colour becomes
// COLOR_3DFACE, else COLOR_WINDOW).
HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
// A DIB section made from the bytes of a BMP file (1, 4, 8, 24 or 32 bits, uncompressed);
// null for damaged bytes. fuLoad as LoadImage's.
HBITMAP CreateBitmapFromBmp(const BYTE* data, DWORD size, UINT fuLoad);
