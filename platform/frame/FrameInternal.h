// What the frame furniture shares inside the platform: the drag of a bar and the layout's moves.
#pragma once
#include "platform/Internal.h"
#include "platform/frame/ControlBar.h"

constexpr int kGripperSize = 6;  // the gripper's band along a docked bar's leading edge

// A bar being dragged: an outline shows where it would go; let go, it docks or floats there.
class CDockContext {
 public:
  CDockContext(CControlBar* pBar, POINT start);
  ~CDockContext();
  CDockContext(const CDockContext&) = delete;
  CDockContext& operator=(const CDockContext&) = delete;
  void Move(POINT screenPoint);
  void Commit();  // docks or floats the bar where the outline is

 private:
  void ShowOutline(const RECT& r);

  CControlBar* m_pBar;
  POINT m_start;
  CSize m_offset;          // from the bar's top-left to where it was taken
  CDockBar* m_pTarget = nullptr;  // null: it floats
  RECT m_rect{};           // the outline, on the screen
  DWORD m_floatStyle = CBRS_ALIGN_TOP;
  HWND m_outline[4] = {};  // four thin windows drawing the outline
};

// Ends the bar's drag: committed (docked or floated where the outline is) or taken back.
void EndDrag(CControlBar* pBar, bool commit);
// Moves a window as part of the layout's batch, when its rectangle changes.
void MoveInLayout(AFX_SIZEPARENTPARAMS* layout, HWND hWnd, const RECT& rect);
// The dock bar's id for a side (CBRS_ALIGN_ bit), 0 for none.
UINT DockBarIdOf(DWORD align);
void RegisterDragOutlineClass();
