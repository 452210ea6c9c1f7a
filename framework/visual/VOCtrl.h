// The visual-object control: a visual-object window that a dialog template places as a control
// of the window class "VOCtrl" (faces, maps, scene pictures in dialogs). It talks to its parent:
//
//   0x500 (VOCM_UPDATEHINT)  wParam the control id, lParam a VOUPDATEHINT: an update hint for
//                            the control; the parent does the work, and its answer is the hint's
//   0x503 (VOCM_GETIMAGE)    lParam a CDIB** to fill: with VOCS_ASKIMAGE, the image to show
//                            (a non-zero answer and an image: that one)
//   0x504 (VOCM_GETVOLIST)   lParam a CVisualObjectList** to fill: with VOCS_ASKVOLIST, likewise
//   WM_COMMAND               with VOCS_NOTIFY: the control id and a VOCN_ code; lParam the point in
//                            image coordinates (x low 16 bits, y high 16 bits), or with
//                            VOCS_NOTIFYOBJECT the visual object under it (null when none)
//
// The control's style bits are the low 16 bits of its creation style (a template item's style),
// taken out of the window's style when it is made; its window id is its control id. A control
// made by the class for a template deletes itself when its window goes; one made by code is
// its maker's. A CVOCtrl that takes over a template's control (SubclassDlgItem, DDX_Control)
// keeps the control's style bits.
#pragma once
#include <climits>

#include "framework/visual/VOWindow.h"

constexpr UINT VOCM_UPDATEHINT = 0x500;
constexpr UINT VOCM_GETIMAGE = 0x503;
constexpr UINT VOCM_GETVOLIST = 0x504;

// Control styles.
constexpr DWORD VOCS_NOTIFY = 0x0001;        // mouse notifications to the parent
constexpr DWORD VOCS_NOTIFYOBJECT = 0x0002;  // ... carrying the object under the mouse
constexpr DWORD VOCS_ASKIMAGE = 0x0004;      // the parent is asked for the image
constexpr DWORD VOCS_ASKVOLIST = 0x0008;     // the parent is asked for the object list

// Notification codes.
constexpr WORD VOCN_LBUTTONDOWN = 1;
constexpr WORD VOCN_LBUTTONUP = 2;
constexpr WORD VOCN_RBUTTONDOWN = 3;
constexpr WORD VOCN_LBUTTONDBLCLK = 5;
constexpr WORD VOCN_MOUSEMOVE = 6;

// What 0x500 carries (pointer-sized: a sub-tag may be a record's address).
struct VOUPDATEHINT {
  LPARAM hint;
  LPARAM a;
  LPARAM b;
  LPARAM c;
};

class CVOCtrl : public CVOWindow {
  DECLARE_DYNCREATE(CVOCtrl)

 public:
  static constexpr const char* kClassName = "VOCtrl";
  static constexpr int kNoHitLimit = INT_MIN;  // no highest z for the hit tests

  CVOCtrl() = default;

  // Registers "VOCtrl" (double clicks, no background); when it exists already, answers whether
  // it is this control's class.
  static BOOL RegisterClass();

  LRESULT OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c) override;  // 0 without a parent
  BOOL RebuildVOs() override;
  CDIB* GetImage() override;
  CVisualObjectList* GetVOList() override;
  void PostNcDestroy() override;
  void PreSubclassWindow() override;

  DWORD GetControlStyle() const { return m_dwControlStyle; }
  void SetControlStyle(DWORD dwStyle) { m_dwControlStyle = dwStyle & 0xFFFF; }
  int GetHitTestMaxZ() const { return m_nHitTestMaxZ; }
  void SetHitTestMaxZ(int z) { m_nHitTestMaxZ = z; }

 protected:
  LRESULT OnNcCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcDestroyMessage(WPARAM wParam, LPARAM lParam);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  // The mouse notification of a client point, when the style asks for them.
  void NotifyParent(WORD nCode, CPoint point);
  LRESULT AskParent(UINT message, void* pAnswer);

  DWORD m_dwControlStyle = 0;
  int m_nHitTestMaxZ = kNoHitLimit;

  DECLARE_MESSAGE_MAP()
};
