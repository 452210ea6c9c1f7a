// What the common controls share (list views, headers, tab controls, sliders, spin buttons):
// their notifications come to the parent as WM_NOTIFY with an NMHDR (MsgMap.h) at the start of
// the control's own record; the notices every one of them may send are here.
#pragma once
#include "platform/loop/MsgMap.h"

constexpr UINT NM_FIRST = 0U;
constexpr UINT NM_CLICK = NM_FIRST - 2;  // a left click; list views send an NMITEMACTIVATE
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;

// Owner-drawn common controls (DRAWITEMSTRUCT::CtlType).
constexpr UINT ODT_HEADER = 100;
constexpr UINT ODT_TAB = 101;
constexpr UINT ODT_LISTVIEW = 102;

// The colour every common control takes back to its default.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Nothing to do: the controls' classes are registered when the platform starts.
inline void InitCommonControls() {}
