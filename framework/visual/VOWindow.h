// The visual-object window: a background image and the visual objects of one list, drawn into
// an off-screen back buffer that only redraws what changed, copied to the screen, and faded
// from or to black through its palette.
//
// The window does not own its picture: it asks its document (a CGameDoc) for the image and the
// object list kept under its window id; without one it shows its own image, if it was given one.
//
// Coordinates: image coordinates are pixels of the background; client (0, 0) shows image point
// (view left, view top), the view origin. Buffer mode 1 keeps a back buffer of at most the
// screen's size whose (0, 0) is the view origin; buffer mode 2 one laid out as the image (for a
// buffered image, as its loaded window).
//
// Drawing is batched: between BeginUpdate and EndUpdate (which nest) every change of an object
// becomes a dirty rectangle (through the list's sink, a CVOUpdateSink bound to this window);
// the outermost EndUpdate renders each queued rectangle into the back buffer (background, then
// the objects in ascending z) and copies it to the screen. A new rectangle that overlaps the one
// queued last is merged into it; at 64 queued rectangles the queue collapses to one.
//
// Fades: StartFade(kind, interval, steps, animate) runs on the window's timer 0xFADE (kind 1
// in from black, 2 out to black; the steps are halved on screens deeper than 8 bits), WaitForFade
// waits for the end. A faded-out window holds every drawing back, queued, until the next fade in.
// On the true-colour screen a fade rewrites the back buffer's colour table and blits; the
// palette-animation path runs only where the screen reports 8 bits or fewer.
#pragma once
#include <deque>
#include <memory>

#include "framework/pictures/FadePalette.h"
#include "framework/visual/VisualObject.h"
#include "platform/window/Document.h"

class CGameDoc;

// Change codes of the update hints (OnUpdateHint).
constexpr int VOHINT_REBUILD = 0;
constexpr int VOHINT_ADD = 1;
constexpr int VOHINT_REMOVE = 2;
constexpr int VOHINT_UPDATE = 3;

class CVOWindow : public CView {
  DECLARE_DYNCREATE(CVOWindow)

 public:
  static constexpr UINT_PTR kFadeTimer = 0xFADE;
  static constexpr DWORD kFadeAnimate = 0x1000;  // fade flags: animate the palette
  static constexpr int kMaxDirty = 64;
  // Each step of a smooth scroll is shown and lasts this long, so that it is seen.
  static constexpr DWORD kScrollStepMs = 10;

  CVOWindow();
  ~CVOWindow() override;

  // The picture.
  virtual BOOL ResetBuffer(CDIB* pImage);  // a back buffer for the image, everything redrawn
  virtual CDIB* GetImage();                // the document's image for the window id, else the own one
  virtual CVisualObjectList* GetVOList();  // the document's list for the window id; null without one
  virtual BOOL DrawRect(const RECT* pClientRect);  // renders an area (null: all) into the back buffer
  virtual void RedrawAll();
  virtual BOOL ActivatesOnClick() { return FALSE; }

  // Update hints: 0 rebuild, 1 add, 2 remove, 3 replace the objects that (a, b, c) name.
  virtual LRESULT OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c);
  virtual BOOL RebuildVOs() { return FALSE; }
  // Makes the objects (a, b, c) names into the list; nothing here.
  virtual BOOL CreateVOs(CVisualObjectList* pList, LPARAM a, LPARAM b, LPARAM c);
  virtual BOOL RemoveVOs(LPARAM a, LPARAM b, LPARAM c);
  virtual BOOL AddVOs(LPARAM a, LPARAM b, LPARAM c);
  virtual BOOL UpdateVOs(LPARAM a, LPARAM b, LPARAM c);
  // The window list's objects of tag a (and sub-tag b unless 0).
  virtual BOOL CollectVOs(CObList* pOut, LPARAM a, LPARAM b, LPARAM c);
  virtual void OnViewMoved();
  // The largest view origin: per axis the picture's size less the client's (or the scroll
  // bar's own limit when larger), never below 0; (0, 0) without a picture or a client area.
  virtual void GetScrollLimits(SIZE* pSize);

  // Batches and drawing.
  BOOL BeginUpdate();  // TRUE when no batch was open
  BOOL EndUpdate();    // the outermost flushes; answers whether a batch was open
  void UnlockAndFlush();
  void AddDirtyRect(const RECT* pRect);  // image coordinates
  void RemoveAllDirty() { m_dirty.clear(); }
  // Copies the back buffer (a client rectangle, null: all) to the device context (null: the
  // window's own).
  void Blit(CDC* pDC, const RECT* pClientRect);
  void Flush();

  // The back buffer.
  BOOL CreateBackBuffer(CDIB* pImage);
  BOOL SetBufferMode(int nMode);  // 1 or 2; FALSE when unchanged
  int GetBufferMode() const { return m_nBufferMode; }
  // 1: a palette of the image's colours; 2: a copy of the document's main view's palette and
  // back-buffer format; 3: the palette kept as it is. Set before the back buffer is made.
  void SetPaletteMode(int nMode) { m_nPaletteMode = nMode; }
  int GetPaletteMode() const { return m_nPaletteMode; }

  // The view.
  // The client area at the view origin; FALSE (and the stored view rectangle) when they differ.
  BOOL GetVisibleRect(RECT* pRect);
  void SetViewOrigin(POINT point);  // ignored outside 0 ... the scroll limits
  void SetViewRect(const RECT& rect);
  POINT GetViewOrigin() const { return POINT{m_rcView.left, m_rcView.top}; }
  const RECT& GetViewRect() const { return m_rcView; }
  // Scrolls smoothly to the target (the new origin, or with bCentre the point to bring to the
  // middle), by the step per axis along a straight line.
  void ScrollTo(POINT target, SIZE step, BOOL bCentre);
  // Sizes the window so that its client area is the picture; flag 2 keeps its vertical centre,
  // flag 4 its horizontal centre.
  BOOL FitWindowToImage(UINT nFlags);
  // The document, without joining its views (a control in a dialog).
  void SetDocument(CDocument* pDocument) { m_pDocument = pDocument; }
  CGameDoc* GetGameDoc() const;

  // Fades.
  // Kind 1 fades in (3 too), 2 out; FALSE when nothing was started or a fade of the same kind
  // was running (it starts again).
  BOOL StartFade(int nKind, UINT nInterval, int nSteps, BOOL bAnimate);
  void FadeStep();
  void EndFade();
  // Until no fade runs. Mode 0 steps the fade itself, an interval apart, dispatching nothing
  // but the pending paints first; other modes dispatch messages meanwhile. FALSE when the
  // program quits meanwhile (the quit request is posted again).
  BOOL WaitForFade(UINT nInterval, int nMode);
  BOOL RealizeOwnPalette(BOOL bBackground);

  // State.
  UINT GetWindowId() const { return m_nWindowId; }
  void SetWindowId(UINT nId) { m_nWindowId = nId; }
  // An image of the window itself (its reference passes to the window), for a window without a
  // document; shown from the next ResetBuffer (ResetBuffer(GetImage())).
  void SetOwnImage(CDIB* pImage);
  CFadePalette* GetPalette() const { return m_pPalette.get(); }
  CDIB* GetBackBuffer() const { return m_pBackBuffer.get(); }
  CDC* GetMemoryDC() const { return m_pMemDC.get(); }
  const std::deque<RECT>& GetDirtyQueue() const { return m_dirty; }  // newest first
  BOOL IsBatchOpen() const { return m_bBatchOpen; }
  int GetBatchDepth() const { return m_nBatchDepth; }
  DWORD GetFadeFlags() const { return m_dwFadeFlags; }
  int GetFadeSteps() const { return m_nFadeSteps; }
  int GetFadeLevel() const { return m_nFadeLevel; }
  BOOL IsFadedOut() const { return m_bFadedOut; }
  BOOL IsContentChanged() const { return m_bContentChanged; }
  // While set, flushes in buffer mode 1 do nothing (a view scrolling its contents).
  void SetFlushSuspended(BOOL bSuspended) { m_bFlushSuspended = bSuspended; }

  void OnDraw(CDC* pDC) override;  // the back buffer, where the device context may draw
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnSize(UINT nType, int cx, int cy);
  void OnDestroy();
  void OnPaletteChanged(CWnd* pFocusWnd);
  BOOL OnQueryNewPalette();
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);

  BOOL FadeRunning() const { return m_dwFadeFlags != 0; }
  static int ScreenBitsPerPixel();
  // Sends the palette request to this window through the document, realising without invalidating.
  void BroadcastOwnPalette();
  void DeleteBackBuffer();
  static void FadeTimerProc(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD dwTime);

  std::unique_ptr<CDIB> m_pBackBuffer;
  CDIB* m_pOwnImage = nullptr;
  std::unique_ptr<CFadePalette> m_pPalette;
  BOOL m_bContentChanged = FALSE;
  HBITMAP m_hSection = nullptr;
  std::unique_ptr<CDC> m_pMemDC;
  HGDIOBJ m_hOldBitmap = nullptr;
  RECT m_rcView{};
  std::deque<RECT> m_dirty;
  BOOL m_bBatchOpen = FALSE;
  int m_nBatchDepth = 0;
  DWORD m_dwFadeFlags = 0;
  int m_nFadeSteps = 0;
  int m_nFadeLevel = 0;
  BOOL m_bFadedOut = FALSE;
  UINT m_nWindowId = 0;
  int m_nBufferMode = 1;
  int m_nPaletteMode = 1;
  BOOL m_bInPaletteBroadcast = FALSE;
  BOOL m_bFlushSuspended = FALSE;

  DECLARE_MESSAGE_MAP()
};
