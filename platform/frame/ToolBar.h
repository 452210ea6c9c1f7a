// Toolbars (CToolBar): a row (or, docked at the left or right or floating upright, a column) of
// picture buttons that send their commands to the owner frame.
//
// A toolbar resource (res/, FindToolBarTemplate) lists the buttons' commands with 0 for a
// separator; its picture strip is the bitmap of the same id, one image of the template's size
// per button, its greys taking the 3-D colours. A button is pressed while the left button is
// held on it, sends WM_COMMAND (BN_CLICKED, the bar as the control) when let go over it, and
// shows raised while the mouse is over it (hot), sunken while pressed or checked, embossed when
// disabled; its update handler runs on idle. With CBRS_TOOLTIPS a button shows the tip part of
// its command's string ("status text\ntip") after the hover delay; with CBRS_FLYBY the status
// part shows in the frame's message pane while the mouse is over it.
#pragma once
#include <vector>

#include "platform/controls/ToolTip.h"
#include "platform/frame/ControlBar.h"

// Button styles.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_GROUP = 0x0004;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_PRESSED = 0x0200;
constexpr UINT TBBS_DISABLED = 0x0400;
constexpr UINT TBBS_HIDDEN = 0x0800;
constexpr UINT TBBS_INDETERMINATE = 0x1000;

struct ToolBarTemplate {
  UINT id;
  int cxImage, cyImage;
  const UINT* items;  // commands, ID_SEPARATOR for a separator
  int itemCount;
};
const ToolBarTemplate* FindToolBarTemplate(UINT id);

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  // The buttons and pictures of a toolbar resource; FALSE when it or its strip is missing.
  BOOL LoadToolBar(UINT nIDResource);
  BOOL LoadBitmap(UINT nIDResource);
  // The strip of images (cut by the image size; the bar keeps copies).
  BOOL SetBitmap(HBITMAP hbmImageWell);
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  CSize GetButtonSize() const { return m_sizeButton; }
  CSize GetImageSize() const { return m_sizeImage; }

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, RECT* lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  int HitTest(CPoint point) const;  // the button under a client point, -1 for none
  int GetHotItem() const { return m_iHot; }
  CToolTipCtrl* GetToolTips() { return m_toolTip.m_hWnd != nullptr ? &m_toolTip : nullptr; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  BOOL CanDragAt(CPoint point) const override;
  void DoPaint(CDC* pDC) override;
  void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;  // tips come and go with CBRS_TOOLTIPS

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnSize(UINT nType, int cx, int cy);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnCaptureChanged(CWnd* pWnd);
  void OnTimer(UINT_PTR nIDEvent);

 private:
  struct Button {
    UINT id = 0;
    UINT style = 0;
    int image = -1;
    RECT rect{};
  };
  // The size of the bar laid out upright or across, with or without its gripper.
  CSize SizeOf(BOOL bHorz, bool gripper) const;
  void LayOutButtons();
  void InvalidateButton(int nIndex);
  void SetHot(int nIndex);
  void FreeImages();
  // The embossed look of an image on the face colour, made once (again when the colours change).
  HBITMAP DisabledImage(int image);

  std::vector<Button> m_buttons;
  std::vector<HBITMAP> m_images;
  std::vector<HBITMAP> m_disabled;  // null until first drawn
  COLORREF m_disabledFace = CLR_NONE;
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  int m_iCapture = -1;  // the button pressed with the mouse
  bool m_bCaptureInside = false;
  int m_iHot = -1;
  CToolTipCtrl m_toolTip;

  friend class CToolCmdUI;
  DECLARE_MESSAGE_MAP()
};
