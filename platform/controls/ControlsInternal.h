// What the controls share inside the platform: scroll-bar geometry and drawing (the
// scroll-bar control and a window's own bars), and the colours a control asks of its parent.
#pragma once
#include <string>

#include "platform/Internal.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/ScrollBar.h"

// The parts of a scroll bar, in order along it.
enum ScrollPart { kPartNone = 0, kPartLineUp, kPartPageUp, kPartThumb, kPartPageDown, kPartLineDown };

struct ScrollLayout {
  bool vertical = true;
  bool active = false;      // enabled with something to scroll
  bool thumbShown = false;
  RECT up, down, track, thumb;
  int trackStart = 0;       // along the bar, in the coordinates the bar rectangle was given in
  int trackLength = 0;
  int thumbLength = 0;
};

int ScrollLimit(const ScrollData& d);        // the largest position
bool ScrollCanScroll(const ScrollData& d);   // the range is more than one page
ScrollLayout ScrollLayoutOf(const RECT& bar, bool vertical, const ScrollData& d, bool enabled);
int ScrollPartAt(const ScrollLayout& l, POINT p);
// The position that puts the thumb's start at that coordinate along the bar.
int ScrollPosFromThumb(const ScrollLayout& l, const ScrollData& d, int thumbStart);
int ScrollCodeOfPart(int part);  // SB_LINEUP ... SB_LINEDOWN
void PaintScrollBar(HDC hdc, const RECT& bar, bool vertical, const ScrollData& d, bool enabled);
// SCROLLINFO into and out of a bar's values (positions clamped); answers the position.
int ApplyScrollInfo(ScrollData& d, const SCROLLINFO& si);
void ReadScrollInfo(const ScrollData& d, SCROLLINFO* si);

// The brush and colours the parent gives a control for drawing (WM_CTLCOLOR*): sent to the
// parent with the control's device context.
HBRUSH ControlColors(HWND hCtl, HDC hdc, UINT message);
// True for a brush that paints nothing (the hollow brush): the parent's background shows.
bool IsHollowBrush(HBRUSH brush);
// Draws the parent's background into the control's device context under the rectangle (its
// WM_ERASEBKGND through the control's device context, moved to the parent's coordinates).
void DrawParentBackground(HWND hCtl, HDC hdc);
// Fills with the brush, or with the parent's background for a hollow brush.
void FillControlBackground(HWND hCtl, HDC hdc, const RECT& r, HBRUSH brush);
// The font a control draws with selected into the device context; answers the one before.
HGDIOBJ SelectControlFont(HWND hCtl, HDC hdc);
// WM_PAINT: draws through the paint device context (a control paints all of itself).
template <class Draw>
LRESULT PaintControl(HWND hCtl, Draw draw) {
  PAINTSTRUCT ps;
  if (const HDC hdc = BeginPaint(hCtl, &ps)) draw(hdc);
  EndPaint(hCtl, &ps);
  return 0;
}
// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyParent(HWND hCtl, UINT code);
// Sends WM_NOTIFY to the control's parent with the record (which starts with its NMHDR, filled
// here); answers the parent's answer (0 without a parent).
LRESULT SendNotify(HWND hCtl, UINT code, NMHDR* hdr);
inline LRESULT SendNotify(HWND hCtl, UINT code) {
  NMHDR hdr;
  return SendNotify(hCtl, code, &hdr);
}
// The row a navigation key leads to among count rows from current (-1: none yet): the arrows
// (Left and Right as Up and Down when leftRight), page rows back or on, Home, End; -1 for any
// other key or when there are no rows.
int RowForKey(UINT vk, int current, int count, int page, bool leftRight);
// A typed byte (WM_CHAR) into the character it completes: a lead byte waits in lead for its
// trail byte. False while it waits and for a control character.
bool TypedChar(int& lead, BYTE b, std::string& ch);
// The client area's size as a rectangle at (0, 0).
RECT ClientRectOf(HWND h);
// A text drawn on one line inside the rectangle, vertically centred, cut with "..." when too
// long, aligned by DT_LEFT, DT_CENTER or DT_RIGHT.
void DrawCellText(HDC hdc, const std::string& text, RECT r, UINT align);
// The side margin of a cell's text: the wanted one, less down to 2 pixels where the text then
// fits the cell whole.
int CellTextMargin(HDC hdc, const std::string& text, LONG cellWidth, int wanted);

// The classes, registered at the platform's start.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterScrollBarClass();
void RegisterProgressClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();  // and its drop list
void RegisterHeaderClass();
void RegisterListViewClass();
void RegisterTabClass();
void RegisterTrackBarClass();
void RegisterUpDownClass();
