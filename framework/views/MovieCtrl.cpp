// The movie control and its window class.
#include "framework/views/MovieCtrl.h"

#include "platform/gdi/Dc.h"

namespace {

// RegisterClass compares this function's address to tell whether an existing "MovieCtrl"
// registration is this control's.
CWnd* MakeTemplateControl() { return new CMovieCtrl; }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The device takes rectangles as left, top, width and height.
RECT ToDevice(const RECT& r) { return RECT{r.left, r.top, Width(r), Height(r)}; }
// The inverse of ToDevice: {10, 20, 320, 240} from the device becomes {10, 20, 330, 260}.
RECT FromDevice(const RECT& r) { return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom}; }

}  // namespace

IMPLEMENT_DYNCREATE(CMovieCtrl, CWnd)

BEGIN_MESSAGE_MAP(CMovieCtrl, CWnd)
  ON_MESSAGE(WM_NCCREATE, OnNcCreateMessage)
  ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CMovieCtrl::~CMovieCtrl() {
  // OnDestroy closes too, but a second Close finds m_bOpen false and does nothing.
  Close();
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CMovieCtrl::RegisterClass() {
  if (const WNDCLASSINFO* cls = FindWindowClass(kClassName)) return cls->pfnCreate == &MakeTemplateControl;
  return RegisterWindowClass(WNDCLASSINFO{kClassName, CS_DBLCLKS | CS_SAVEBITS, CLR_NONE, &MakeTemplateControl, nullptr});
}

void CMovieCtrl::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

BOOL CMovieCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // A dwStyle of 0x50000005 leaves 5 here (MVCS_NOTIFY and MVCS_AUTOPLAY), and the window is made
  // with 0x50000000.
  m_dwControlStyle = dwStyle & 0xFFFF;
  static const HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  // The window gets a generated class rather than kClassName; its black brush fills what the video
  // leaves free.
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, nullptr, black);
  if (!CWnd::Create(cls, "", dwStyle & ~0xFFFFu, rect, pParentWnd, nID)) return FALSE;
  // The device is tried once: a missing one shows at the first movie.
  MCI_DGV_OPEN_PARMS open;
  open.lpstrDeviceType = "avivideo";
  // A trial open that succeeds is closed at once, so no device id is kept and m_bOpen stays false.
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&open)) == 0)
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
  return TRUE;
}

LRESULT CMovieCtrl::OnNcCreateMessage(WPARAM wParam, LPARAM lParam) {
  // The class's own windows carry their style bits in the creation style.
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (cs != nullptr && cs->lpszClass != nullptr && FindWindowClass(cs->lpszClass) == FindWindowClass(kClassName)) {
    m_dwControlStyle = static_cast<DWORD>(cs->style) & 0xFFFF;
    // The control's bits are cleared from the window once they are stored, so that nothing reads
    // them as window style bits.
    ModifyStyle(0xFFFF, 0);
  }
  return DefWindowProc(WM_NCCREATE, wParam, lParam);
}

// Only stores the values. Open applies the destination and stretch options, Play the speed,
// full-screen, repeat and reverse ones, so a playing movie is not changed by this call. A null
// destination clears the rectangle.
DWORD CMovieCtrl::SetOptions(DWORD dwOptions, const RECT* pDestination, DWORD dwSpeed) {
  const DWORD before = m_dwOptions;
  m_dwOptions = dwOptions;
  m_rcDestination = pDestination != nullptr ? *pDestination : RECT{};
  m_dwSpeed = dwSpeed;
  return before;
}

// Needs an open device; both callers see to that. The stored rectangle has right and bottom edges,
// so it is converted first.
void CMovieCtrl::PutDestination() {
  MCI_DGV_RECT_PARMS put;
  put.rc = ToDevice(m_rcDestination);
  mciSendCommand(m_nDeviceId, MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_DESTINATION, reinterpret_cast<DWORD_PTR>(&put));
}

BOOL CMovieCtrl::Open(LPCSTR lpszPath) {
  // Closing first means that a failed Open leaves no movie open, not the former one.
  Close();
  // The window is both the parent of the video and the receiver of the device's notifications.
  if (m_hWnd == nullptr) return FALSE;
  MCI_DGV_OPEN_PARMS open;
  open.dwCallback = reinterpret_cast<DWORD_PTR>(m_hWnd);
  open.lpstrElementName = lpszPath;
  open.dwStyle = WS_CHILD;
  open.hWndParent = m_hWnd;
  MCIERROR error = 0;
  // The error of the last try survives the loop, so five failures end in FALSE below.
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT,
                           reinterpret_cast<DWORD_PTR>(&open));
    // A file that is not there or cannot be read does not come by trying again.
    if (error == 0 || error == MCIERR_FILE_NOT_FOUND || error == MCIERR_INVALID_FILE) break;
  }
  if (error != 0) return FALSE;
  m_nDeviceId = open.wDeviceID;
  m_bOpen = TRUE;

  MCI_DGV_WINDOW_PARMS window;
  // The video stays hidden until its size and place are settled, and is shown at the end.
  window.nCmdShow = SW_HIDE;
  mciSendCommand(m_nDeviceId, MCI_WINDOW, MCI_DGV_WINDOW_STATE, reinterpret_cast<DWORD_PTR>(&window));
  MCI_DGV_STATUS_PARMS status;
  // The device makes the video window itself, so its handle has to be asked for before CentreVideo
  // can place it.
  status.dwItem = MCI_DGV_STATUS_HWND;
  mciSendCommand(m_nDeviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
  m_hVideoWnd = reinterpret_cast<HWND>(status.dwReturn);
  // The video window hands its mouse messages to this control by itself.

  if ((m_dwOptions & MVO_STRETCH) && !(m_dwOptions & MVO_DESTINATION)) GetClientRect(&m_rcDestination);
  // With both options set, the caller's rectangle holds until the next OnSize, which replaces it
  // with the client area.
  if (m_dwOptions & (MVO_DESTINATION | MVO_STRETCH)) PutDestination();

  // Either the control keeps its size and the video is centred in it, or the control is resized to
  // the video.
  if (m_dwControlStyle & MVCS_NOTIFY) {
    RECT client;
    GetClientRect(&client);
    CentreVideo(client);
  } else {
    // FitWindowToVideo tests only bits 2 and 4, so 1 keeps the top-left corner in place.
    FitWindowToVideo(1);
  }

  window.hWnd = m_hVideoWnd;
  window.nCmdShow = SW_SHOW;
  mciSendCommand(m_nDeviceId, MCI_WINDOW, MCI_DGV_WINDOW_HWND | MCI_DGV_WINDOW_STATE,
                 reinterpret_cast<DWORD_PTR>(&window));
  if (m_dwControlStyle & MVCS_AUTOPLAY) Play();
  return TRUE;
}

BOOL CMovieCtrl::Play() {
  if (!m_bOpen) return FALSE;
  if ((m_dwOptions & MVO_SPEED) && m_dwSpeed != 1000) {
    MCI_DGV_SET_PARMS set;
    set.dwSpeed = m_dwSpeed;
    mciSendCommand(m_nDeviceId, MCI_SET, MCI_DGV_SET_SPEED, reinterpret_cast<DWORD_PTR>(&set));
  }
  MCI_SEEK_PARMS seek;
  // MCI_WAIT holds the call until the seek is done, so that a movie that has played to its end
  // starts again from the beginning.
  mciSendCommand(m_nDeviceId, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
  MCI_DGV_PLAY_PARMS play;
  play.dwCallback = reinterpret_cast<DWORD_PTR>(m_hWnd);
  // MCI_NOTIFY makes the device send MM_MCINOTIFY to this window when the play ends, which is what
  // brings OnMciNotify into action.
  DWORD flags = MCI_NOTIFY | ((m_dwOptions & MVO_FULLSCREEN) ? MCI_MCIAVI_PLAY_FULLSCREEN : MCI_MCIAVI_PLAY_WINDOW);
  if (m_dwOptions & MVO_REPEAT) flags |= MCI_DGV_PLAY_REPEAT;
  if (m_dwOptions & MVO_REVERSE) flags |= MCI_DGV_PLAY_REVERSE;
  mciSendCommand(m_nDeviceId, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&play));
  return TRUE;
}

BOOL CMovieCtrl::Close() {
  // Open, OnDestroy and the destructor all call this without asking whether a movie is open.
  if (!m_bOpen) return TRUE;
  mciSendCommand(m_nDeviceId, MCI_CLOSE, 0, 0);
  m_bOpen = FALSE;
  m_nDeviceId = 0;
  m_hVideoWnd = nullptr;
  return TRUE;
}

LRESULT CMovieCtrl::OnMciNotify(WPARAM wParam, LPARAM lParam) {
  // lParam carries the device id, so a late notice of a movie closed meanwhile is dropped; so are
  // aborted, superseded and failed plays.
  if (!m_bOpen || static_cast<MCIDEVICEID>(lParam) != m_nDeviceId || wParam != MCI_NOTIFY_SUCCESSFUL) return 0;
  // The handle is copied because the object may be gone when SendMessage returns. The test
  // afterwards uses this copy and compares only the pointer before Play touches a member.
  const HWND self = m_hWnd;
  const HWND parent = ::GetParent(self);
  if (parent == nullptr) return 0;
  // For control id 12 wParam is 0x0007000C, the code 7 in the high word.
  const LRESULT again =
      ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), MVN_ENDED), 0);
  // The parent may have let the control go meanwhile.
  if (again != 0 && ::IsWindow(self) && CWnd::FromHandle(self) == this) Play();
  return 0;
}

void CMovieCtrl::GetVideoRect(RECT* pRect) {
  if (m_dwOptions & (MVO_DESTINATION | MVO_STRETCH)) {
    *pRect = m_rcDestination;
    return;
  }
  MCI_DGV_RECT_PARMS where;
  // With no movie open, or when the device does not answer, the rectangle is empty and callers see
  // a size of 0 by 0.
  if (!m_bOpen ||
      mciSendCommand(m_nDeviceId, MCI_WHERE, MCI_DGV_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where)) != 0) {
    *pRect = RECT{};
    return;
  }
  *pRect = FromDevice(where.rc);
}

void CMovieCtrl::CentreVideo(const RECT& rect) {
  if (m_hVideoWnd == nullptr || !::IsWindow(m_hVideoWnd)) return;
  if (IsIconic()) {
    ::ShowWindow(m_hVideoWnd, SW_HIDE);
    return;
  }
  RECT video;
  GetVideoRect(&video);
  const int w = Width(video), h = Height(video);
  // A video 320 wide in a client area 640 wide starts at 160. One wider than the area gets a
  // negative offset, so both sides are cut alike.
  const int x = rect.left + (Width(rect) - w) / 2;
  const int y = rect.top + (Height(rect) - h) / 2;
  ::SetWindowPos(m_hVideoWnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMovieCtrl::FitWindowToVideo(UINT nFlags) {
  if (m_hWnd == nullptr) return;
  RECT video;
  GetVideoRect(&video);
  const DWORD style = GetStyle();
  int w = Width(video), h = Height(video);
  // The video size is a client size, so the border on both sides and the scroll bars are added to
  // get the window size.
  if (style & WS_BORDER) {
    w += 2 * GetSystemMetrics(SM_CXBORDER);
    h += 2 * GetSystemMetrics(SM_CYBORDER);
  }
  if (style & WS_VSCROLL) w += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) h += GetSystemMetrics(SM_CYHSCROLL);
  RECT now;
  GetWindowRect(&now);
  // Only the difference is applied: a window 100 wide that needs 330 grows by 230 on the right,
  // and flag 4 then moves it 115 to the left.
  const int dw = w - Width(now), dh = h - Height(now);
  RECT r{now.left, now.top, now.right + dw, now.bottom + dh};
  if (nFlags & 2) OffsetRect(&r, 0, -(dh / 2));
  if (nFlags & 4) OffsetRect(&r, -(dw / 2), 0);
  // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's.
  if ((style & WS_CHILD) && GetParent() != nullptr) GetParent()->ScreenToClient(&r);
  MoveWindow(r, TRUE);
}

void CMovieCtrl::OnSize(UINT nType, int cx, int cy) {
  if (m_dwOptions & MVO_STRETCH) {
    // The destination must be stored before CentreVideo, which reads it back through GetVideoRect;
    // the video then fills the client area at offset 0.
    m_rcDestination = RECT{0, 0, cx, cy};
    if (m_bOpen) PutDestination();
    CentreVideo(RECT{0, 0, cx, cy});
  } else if (m_dwControlStyle & MVCS_NOTIFY) {
    CentreVideo(RECT{0, 0, cx, cy});
  }
  CWnd::OnSize(nType, cx, cy);
}

// The CPaintDC must be made even though nothing is drawn: it validates the update region, without
// which WM_PAINT would keep coming.
void CMovieCtrl::OnPaint() {
  // The video window paints itself; around it the class's background shows.
  CPaintDC dc(this);
}

void CMovieCtrl::OnDestroy() {
  // A window gets WM_DESTROY before its children do, so the video window still exists when the
  // device is closed.
  Close();
  CWnd::OnDestroy();
}

void CMovieCtrl::NotifyParent(WORD nCode, CPoint point) {
  // Only the mouse codes pass here; MVN_ENDED is sent by OnMciNotify whatever the style.
  if (!(m_dwControlStyle & MVCS_NOTIFY) || m_hWnd == nullptr) return;
  const HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return;
  BOOL onVideo = FALSE;
  if (m_hVideoWnd != nullptr && ::IsWindow(m_hVideoWnd) && ::IsWindowVisible(m_hVideoWnd)) {
    RECT video;
    // The video's rectangle comes in screen coordinates and the point in client ones, so the
    // rectangle is converted before the test.
    CWnd::FromHandle(m_hVideoWnd)->GetWindowRect(&video);
    ScreenToClient(&video);
    onVideo = PtInRect(&video, point);
  }
  // Nothing of this object is touched afterwards: the parent may let the control go.
  ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), nCode), onVideo ? 1 : 0);
}

void CMovieCtrl::OnLButtonDown(UINT, CPoint point) { NotifyParent(MVN_LBUTTONDOWN, point); }
void CMovieCtrl::OnLButtonUp(UINT, CPoint point) { NotifyParent(MVN_LBUTTONUP, point); }
void CMovieCtrl::OnRButtonDown(UINT, CPoint point) { NotifyParent(MVN_RBUTTONDOWN, point); }
void CMovieCtrl::OnLButtonDblClk(UINT, CPoint point) { NotifyParent(MVN_LBUTTONDBLCLK, point); }
void CMovieCtrl::OnMouseMove(UINT, CPoint point) { NotifyParent(MVN_MOUSEMOVE, point); }

BOOL CMovieCtrl::OnQueryNewPalette() {
  // The palette in use is the video window's, so its answer is returned as this control's.
  if (m_bOpen && m_hVideoWnd != nullptr) return static_cast<BOOL>(::SendMessage(m_hVideoWnd, WM_QUERYNEWPALETTE, 0, 0));
  return CWnd::OnQueryNewPalette();
}

void CMovieCtrl::OnPaletteChanged(CWnd* pFocusWnd) {
  if (m_bOpen && m_hVideoWnd != nullptr)
    ::SendMessage(m_hVideoWnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(pFocusWnd != nullptr ? pFocusWnd->m_hWnd : nullptr), 0);
  else
    CWnd::OnPaletteChanged(pFocusWnd);
}
