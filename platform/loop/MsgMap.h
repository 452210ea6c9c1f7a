// Message maps: each class that handles messages or commands has one static table of
// handlers, chained to its base class's table. A window procedure looks a message up from the
// most derived class towards the base; the first entry found handles it, and a handler passes
// a message on by calling its base class's handler or CWnd::Default.
//
//   class CMyWnd : public CWnd { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_WM_TIMER()                          // calls OnTimer(UINT_PTR)
//     ON_COMMAND(ID_SOMETHING, OnSomething)  // handlers are named as members: OnSomething or CBase::OnSomething
//   END_MESSAGE_MAP()
//
// Every entry is a small function that calls the handler with its own typed arguments, so a
// handler of the wrong shape does not compile; a virtual handler is called virtually.
// Commands, updates and notifications are found through CCmdTarget::OnCmdMsg, which frames
// override to route further; window messages through CWnd::OnWndMsg.
#pragma once
#include <type_traits>

#include "platform/loop/Message.h"
#include "platform/Object.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

// What a handler entry is called with.
struct AFX_MSG_CALL {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT nID = 0;            // the command id (commands, updates, notifications)
  void* pExtra = nullptr;  // CCmdUI* for updates, AFX_NOTIFY* for notifications
};
using AFX_MSG_THUNK = LRESULT (*)(CCmdTarget* pTarget, const AFX_MSG_CALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // a window message; WM_COMMAND for commands, updates and notifications
  int nCode;      // commands: the notification code, CN_UPDATE_COMMAND_UI or MAKELONG(code, WM_NOTIFY)
  UINT nID;       // first command id (0 for window messages)
  UINT nLastID;   // last command id
  AFX_MSG_THUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
constexpr int BN_CLICKED = 0;

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Asks OnCmdMsg only whether a handler exists; it is not called.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  ~CCmdTarget() override = default;

  // Finds and calls the handler of a command, update or notification in this object's table
  // chain; windows that route further (frames, views) override it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The entry for a window message, searched from the most derived table.
  static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);
};

// The state of one command's user-interface item, handed to its update handler.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CWnd* m_pOther = nullptr;  // the window of the item, when it is a window (a dialog control)
  BOOL m_bEnableChanged = FALSE;

  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  // Runs the update handler of m_nID found through pTarget; without one, and when asked, the
  // item is enabled exactly when a command handler exists.
  void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

#define DECLARE_MESSAGE_MAP()                               \
 protected:                                                 \
  static const AFX_MSGMAP* GetThisMessageMap();             \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
    using ThisClass = theClass;                                                       \
    using TheBaseClass = baseClass;                                                   \
    static const AFX_MSGMAP_ENTRY messageEntries_[] = {
#define END_MESSAGE_MAP()                                                             \
  {0, 0, 0, 0, nullptr}};                                                             \
  static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);                          \
  static const AFX_MSGMAP messageMap_ = {&TheBaseClass::GetThisMessageMap, &messageEntries_[0]}; \
  return &messageMap_;                                                                \
  }

// One handler entry; in body, p_ is the object and c_ the call.
#define AFX_ENTRY(msg, code, id, lastId, ...)                             \
  {msg, code, id, lastId,                                                 \
   [](CCmdTarget* t_, [[maybe_unused]] const AFX_MSG_CALL& c_) -> LRESULT { \
     [[maybe_unused]] ThisClass* p_ = static_cast<ThisClass*>(t_);        \
     __VA_ARGS__                                                          \
   }},

// Handlers are named as members of the class (OnFoo, or CBase::OnFoo for a base's own).
#define ON_MESSAGE(message, memberFxn) AFX_ENTRY(message, 0, 0, 0, return p_->memberFxn(c_.wParam, c_.lParam);)

// Commands: menu items, accelerators, toolbar buttons, controls' notifications.
#define ON_COMMAND(id, memberFxn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, p_->memberFxn(); return 0;)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, p_->memberFxn(c_.nID); return 0;)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, p_->memberFxn(static_cast<CCmdUI*>(c_.pExtra)); return 0;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, p_->memberFxn(static_cast<CCmdUI*>(c_.pExtra)); return 0;)
#define ON_CONTROL(code, id, memberFxn) AFX_ENTRY(WM_COMMAND, code, id, id, p_->memberFxn(); return 0;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, code, id, idLast, p_->memberFxn(c_.nID); return 0;)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define AFX_NOTIFY_CODE(code) static_cast<int>(MAKELONG(static_cast<WORD>(code), static_cast<WORD>(WM_NOTIFY)))
#define ON_NOTIFY(code, id, memberFxn)                                       \
  AFX_ENTRY(WM_COMMAND, AFX_NOTIFY_CODE(code), id, id,                       \
            auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra);                  \
            p_->memberFxn(n_->pNMHDR, n_->pResult); return 0;)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                         \
  AFX_ENTRY(WM_COMMAND, AFX_NOTIFY_CODE(code), id, idLast,                   \
            auto* n_ = static_cast<AFX_NOTIFY*>(c_.pExtra);                  \
            p_->memberFxn(c_.nID, n_->pNMHDR, n_->pResult); return 0;)

// Window messages with their usual handler shapes.
#define AFX_WND_ARG(v) CWnd::FromHandle(reinterpret_cast<HWND>(v))
#define AFX_PT_ARG CPoint(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam))
#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, 0, 0, 0, return p_->OnCreate(reinterpret_cast<CREATESTRUCT*>(c_.lParam));)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, 0, 0, 0, p_->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, p_->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, 0, 0, 0, p_->OnClose(); return 0;)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, 0, 0, 0, p_->OnPaint(); return 0;)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, 0, 0, 0, p_->OnTimer(static_cast<UINT_PTR>(c_.wParam)); return 0;)
#define ON_WM_SIZE() \
  AFX_ENTRY(WM_SIZE, 0, 0, 0, p_->OnSize(static_cast<UINT>(c_.wParam), GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam)); return 0;)
#define ON_WM_MOVE() AFX_ENTRY(WM_MOVE, 0, 0, 0, p_->OnMove(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam)); return 0;)
#define ON_WM_SHOWWINDOW() \
  AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, p_->OnShowWindow(static_cast<BOOL>(c_.wParam), static_cast<UINT>(c_.lParam)); return 0;)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, 0, 0, 0, p_->OnEnable(static_cast<BOOL>(c_.wParam)); return 0;)
#define AFX_MOUSE_ENTRY(msg, fn) AFX_ENTRY(msg, 0, 0, 0, p_->fn(static_cast<UINT>(c_.wParam), AFX_PT_ARG); return 0;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MOUSEWHEEL()                                                                        \
  AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                               \
            return p_->OnMouseWheel(LOWORD(c_.wParam), static_cast<short>(HIWORD(c_.wParam)), AFX_PT_ARG);)
#define AFX_KEY_ENTRY(msg, fn)                                                              \
  AFX_ENTRY(msg, 0, 0, 0,                                                                   \
            p_->fn(static_cast<UINT>(c_.wParam), LOWORD(static_cast<std::uintptr_t>(c_.lParam)), \
                   HIWORD(static_cast<std::uintptr_t>(c_.lParam)));                         \
            return 0;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, p_->OnSetFocus(AFX_WND_ARG(c_.wParam)); return 0;)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, p_->OnKillFocus(AFX_WND_ARG(c_.wParam)); return 0;)
#define ON_WM_CAPTURECHANGED() AFX_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, p_->OnCaptureChanged(AFX_WND_ARG(c_.lParam)); return 0;)
#define ON_WM_ACTIVATE()                                                                          \
  AFX_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                                 \
            p_->OnActivate(LOWORD(c_.wParam), AFX_WND_ARG(c_.lParam), HIWORD(c_.wParam) != 0); return 0;)
#define ON_WM_ACTIVATEAPP() \
  AFX_ENTRY(WM_ACTIVATEAPP, 0, 0, 0, p_->OnActivateApp(static_cast<BOOL>(c_.wParam), static_cast<DWORD>(c_.lParam)); return 0;)
#define ON_WM_MOUSEACTIVATE()                                                                \
  AFX_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0,                                                       \
            return p_->OnMouseActivate(AFX_WND_ARG(c_.wParam), LOWORD(static_cast<std::uintptr_t>(c_.lParam)), \
                                       HIWORD(static_cast<std::uintptr_t>(c_.lParam)));)
#define ON_WM_SYSCOMMAND() AFX_ENTRY(WM_SYSCOMMAND, 0, 0, 0, p_->OnSysCommand(static_cast<UINT>(c_.wParam), c_.lParam); return 0;)
#define ON_WM_GETMINMAXINFO() \
  AFX_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c_.lParam)); return 0;)
#define ON_WM_DRAWITEM()                                                                          \
  AFX_ENTRY(WM_DRAWITEM, 0, 0, 0,                                                                 \
            p_->OnDrawItem(static_cast<int>(c_.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)); return 0;)
#define ON_WM_MEASUREITEM()                                                                          \
  AFX_ENTRY(WM_MEASUREITEM, 0, 0, 0,                                                                 \
            p_->OnMeasureItem(static_cast<int>(c_.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)); return 0;)
#define ON_WM_SYSCOLORCHANGE() AFX_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, p_->OnSysColorChange(); return 0;)
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, 0, 0, 0, return p_->OnNcHitTest(AFX_PT_ARG);)
#define ON_WM_NCLBUTTONDOWN() \
  AFX_ENTRY(WM_NCLBUTTONDOWN, 0, 0, 0, p_->OnNcLButtonDown(static_cast<UINT>(c_.wParam), AFX_PT_ARG); return 0;)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, return static_cast<LRESULT>(p_->OnGetDlgCode());)
#define ON_WM_QUERYNEWPALETTE() AFX_ENTRY(WM_QUERYNEWPALETTE, 0, 0, 0, return p_->OnQueryNewPalette();)
#define ON_WM_PALETTECHANGED() AFX_ENTRY(WM_PALETTECHANGED, 0, 0, 0, p_->OnPaletteChanged(AFX_WND_ARG(c_.wParam)); return 0;)
