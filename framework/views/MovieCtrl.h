// The movie control: plays an AVI movie of the movie device (platform/audio/Mci.h) inside a child
// window. The main view plays the opening and ending movies in one (CGameView::PlayMovie), and
// dialog templates can place it by its window class "MovieCtrl".
//
// It tells its parent of the mouse and of the end of the movie through WM_COMMAND, the control id
// in the low word of wParam and the code in the high word:
//   1 left button down, 2 left button up, 3 right button down, 5 left double click, 6 mouse
//     move (only with MVCS_NOTIFY; lParam 1 when the point lies on the video, else 0);
//   7 the movie played to its end (lParam 0): a non-zero answer plays it again.
// The control's style bits are the low 16 bits of its creation style, taken out of the window's.
// A control the class makes for a template deletes itself when its window goes; one made by
// code is its maker's.
#pragma once
#include "platform/audio/Mci.h"
#include "platform/window/Wnd.h"

// Control styles.
constexpr DWORD MVCS_NOTIFY = 0x0001;    // mouse notifications; the video is centred in the control
constexpr DWORD MVCS_AUTOPLAY = 0x0004;  // plays as soon as it is opened

// Options.
constexpr DWORD MVO_WINDOW = 0x0001;      // plays in its window (the default)
constexpr DWORD MVO_FULLSCREEN = 0x0002;  // over the whole screen
constexpr DWORD MVO_REPEAT = 0x0004;      // loops by itself: no end notice
constexpr DWORD MVO_REVERSE = 0x0008;     // asked backwards (the device plays forwards)
constexpr DWORD MVO_DESTINATION = 0x0010;  // the given destination rectangle
constexpr DWORD MVO_SPEED = 0x0020;       // the given speed
constexpr DWORD MVO_STRETCH = 0x0040;     // the video stretched over the client area

// Notification codes.
constexpr WORD MVN_LBUTTONDOWN = 1;
constexpr WORD MVN_LBUTTONUP = 2;
constexpr WORD MVN_RBUTTONDOWN = 3;
constexpr WORD MVN_LBUTTONDBLCLK = 5;
constexpr WORD MVN_MOUSEMOVE = 6;
constexpr WORD MVN_ENDED = 7;

class CMovieCtrl : public CWnd {
  DECLARE_DYNCREATE(CMovieCtrl)

 public:
  static constexpr const char* kClassName = "MovieCtrl";
  static constexpr int kOpenAttempts = 5;

  CMovieCtrl() = default;
  ~CMovieCtrl() override;

  // Registers "MovieCtrl"; when it exists already, answers whether it is this control's class.
  static BOOL RegisterClass();

  // A child window; TRUE whenever the window was made (the device is tried once beside it).
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Answers the options before.
  DWORD SetOptions(DWORD dwOptions, const RECT* pDestination, DWORD dwSpeed);
  DWORD GetOptions() const { return m_dwOptions; }
  // Opens the movie (closing one open before); FALSE when it cannot be opened. A missing or
  // unreadable file fails at once; other failures are tried again, five times in all.
  BOOL Open(LPCSTR lpszPath);
  BOOL Play();   // from the start; FALSE when nothing is open
  BOOL Close();  // TRUE, also when nothing was open
  BOOL IsOpen() const { return m_bOpen; }
  MCIDEVICEID GetDeviceId() const { return m_nDeviceId; }
  HWND GetVideoWindow() const { return m_hVideoWnd; }
  DWORD GetControlStyle() const { return m_dwControlStyle; }

  // The video's rectangle: the destination with MVO_DESTINATION or MVO_STRETCH, else the
  // video's own size at (0, 0).
  void GetVideoRect(RECT* pRect);
  // The video window, of the video's size, centred in the rectangle (hidden while minimised).
  void CentreVideo(const RECT& rect);
  // The control takes the video's size plus its border and scroll bars; flag 2 keeps the
  // vertical centre, flag 4 the horizontal one, else the top-left corner stays.
  void FitWindowToVideo(UINT nFlags);

  void PostNcDestroy() override;
  // From now on the object goes with its window (whose end is under way).
  void DeleteWithWindow() { m_bAutoDelete = TRUE; }

 protected:
  LRESULT OnNcCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
  void OnSize(UINT nType, int cx, int cy);
  void OnPaint();
  void OnDestroy();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* pFocusWnd);
  // The mouse notification of a client point, when the style asks for them.
  void NotifyParent(WORD nCode, CPoint point);
  void PutDestination();

  HWND m_hVideoWnd = nullptr;
  DWORD m_dwControlStyle = 0;
  MCIDEVICEID m_nDeviceId = 0;
  BOOL m_bOpen = FALSE;
  DWORD m_dwOptions = MVO_WINDOW;
  RECT m_rcDestination{};
  DWORD m_dwSpeed = 1000;

  DECLARE_MESSAGE_MAP()
};
