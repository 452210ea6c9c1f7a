// What the list box and the combo box's drop list share (controls only): their strings with
// item data, the one selection, the first row shown, and how the rows are drawn and scrolled.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/controls/ControlsInternal.h"

constexpr int kListItemHeight = kFontHeight + 2;  // pixels a row

struct ListItem {
  std::string text;
  UINT_PTR data = 0;
};

struct ListData {
  std::vector<ListItem> items;
  int sel = -1;  // -1: none
  int top = 0;   // the first row shown

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  // -1 for an index past the items; index -1 appends. Answers the new item's index.
  int Insert(int index, LPCSTR text);
  // The items left, or -1 for an index past the items; the selection follows its item.
  int Delete(int index);
  void Reset();
  // The first item after start (going round) whose text begins with the character, without
  // regard to the case of ASCII letters; -1 when none.
  int FindPrefix(int start, const std::string& ch) const;
  // The first row shown once row i is brought into a page of rows.
  int TopToShow(int i, int rows) const;
  int MaxTop(int rows) const;
};

// Draws the rows from data.top into the rectangle: highlight is the row drawn selected (-1:
// none), focus the row that gets the focus rectangle (-1: none).
void PaintListRows(HWND hCtl, HDC hdc, const RECT& area, const ListData& data, int highlight, int focus, bool enabled);
// The row under a point of the area, -1 below the last item (or outside across).
int ListRowAt(const RECT& area, const ListData& data, POINT p);
