// The game's own message box: a small modal dialog sized to its text with one of nine button
// sets, an optional sound effect while it is open, and for the informing kinds a reading time
// after which it closes by itself.
//
// Kinds (buttons with their results, left to right as 1701, 1702, 1703):
//   0 "확인" (1), closes after the reading time      5 "재시도" (4), "중지" (2)
//   1 "실행" (1), "중지" (2)                          6 "확인" (1), closes after the reading
//   2 "실패" (3), "재시도" (4), "무시" (5)              time and the end of its sound
//   3 "예" (6), "아니오" (7), "중지" (2)               7 "확인" (1)
//   4 "예" (6), "아니오" (7)                          8 none; closes after the reading time or
//                                                      at any mouse press (it holds the mouse)
// Any other kind given to a constructor is 8; derived dialogs with buttons of their own have -1.
#pragma once
#include <string>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/controls/Button.h"
#include "platform/gdi/Dc.h"

class CMessageBoxDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CMessageBoxDlg)

 public:
  static constexpr int kMargin = 10;
  static constexpr int kButtonGap = 10;
  static constexpr UINT_PTR kTimerId = 407;
  static constexpr UINT kTickMs = 100;
  static constexpr int kMaxButtons = 3;

  // On template 391.
  CMessageBoxDlg(const char* text, int kind, int effect, CWnd* pParent = nullptr);
  // On another template (the portrait popup's).
  CMessageBoxDlg(const char* text, UINT nIDTemplate, int kind, int effect, CWnd* pParent = nullptr);
  // Kind -1, no effect, no text: for derived dialogs that carry their own buttons.
  CMessageBoxDlg(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CMessageBoxDlg() override;

  // The rectangle the text needs with the box's font (from (0, 0)), its lines broken only at
  // their own line ends; FALSE when the font cannot be made.
  BOOL MeasureText(const char* text, RECT* pRect);
  int ButtonCount() const;
  void MeasureButtons();
  // The kind's buttons left to right from (x, y); the first gets the focus.
  void CreateButtons(int x, int y);

  // The steps initialisation and destruction share with the derived dialogs; each does
  // nothing for the kinds it does not apply to.
  void StartTimer();
  void StopTimer();
  void TakeCapture();
  void ReleaseMouse();
  void PlayOpeningEffect();
  void StopOpeningEffect();

  int Kind() const { return m_nKind; }
  int TicksLeft() const { return m_nTicksLeft; }
  const std::string& Text() const { return m_strText; }
  const CRect& TextRect() const { return m_rcText; }
  int ButtonWidth() const { return m_nButtonWidth; }
  int ButtonHeight() const { return m_nButtonHeight; }
  // The title and the result of button i (0..2) of a kind; 0 for no such button.
  static const char* KindTitle(int kind);
  static int ButtonResult(int kind, int i);
  static const char* ButtonText(int kind, int i);
  // The reading time in 100 ms ticks of a text of that length at the message speed (0..2).
  static int ReadingTicks(std::size_t length, int speed);

  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnButton1();
  void OnButton2();
  void OnButton3();
  // Draws the text in the text rectangle with the box's font in the colour.
  void DrawMessageText(CDC* pDC, COLORREF colour);
  CFont* BoxFont();
  // Ends a kind-8 box at a mouse press while it shows.
  void EndAtPress();

  CRect m_rcText;
  std::string m_strText;
  int m_nKind = 8;
  int m_nEffect = -1;
  int m_nTicksLeft = 0;
  int m_nButtonWidth = 0;
  int m_nButtonHeight = 0;
  std::vector<CButton*> m_buttons;
  CFont m_font;
  BOOL m_bTimer = FALSE;

  DECLARE_MESSAGE_MAP()
};

// The message speed of the world's options (0 fast, 1 normal, 2 slow).
int MessageSpeedOption();
