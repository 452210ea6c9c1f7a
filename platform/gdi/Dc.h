// The class library's drawing classes: CGdiObject and its kinds (CPen, CBrush, CFont, CBitmap,
// CPalette, CRgn), and the device contexts CDC, CClientDC, CWindowDC and CPaintDC, over the
// functions of Gdi.h.
//
// An object made by the program owns its handle and deletes it with itself. FromHandle answers
// the object attached to a handle, or a temporary one that lives until the handle is deleted
// (or, for device contexts, released); SelectObject answers the previous object that way.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/Geometry.h"
#include "platform/window/Wnd.h"

// The base that the drawing object kinds share: one untyped handle, with creation, attachment and
// deletion built on it. The kinds below add no fields, just typed conversions and their own
// creation calls. Copying is deleted because two objects holding one handle would both delete it;
// pass objects by pointer or reference instead.
class CGdiObject {
 public:
  // Null means that no object is attached. The kinds cast this handle back to their own type with
  // static_cast, which checks nothing at run time, so a handle of the wrong kind stored here goes
  // unnoticed until a call on it fails.
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject();

  // Each kind declares its own FromHandle, which hides this one and gives a typed pointer. A
  // temporary answer belongs to the library: use it while the handle lives, and neither delete it
  // nor keep it.
  static CGdiObject* FromHandle(HGDIOBJ hObject);
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int nIndex);
  // The leading :: is needed, since the member has the same name as the global function and would
  // otherwise be found first. The structure has to suit the kind of object, as LOGPEN suits a pen;
  // the GetLog... helpers and GetBitmap below pass the matching size.
  int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
  UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor can't answer a BOOL, so the result of CreatePen is dropped here. A caller who
  // must know whether the pen was made starts from the default constructor and calls CreatePen.
  CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
  static CPen* FromHandle(HPEN hPen);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  // The pattern of the inline creation methods: the global function makes the handle, Attach hands
  // it to this object, and the answer of Attach is what the caller sees.
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
  }
  BOOL CreatePenIndirect(LOGPEN* lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // Explicit because COLORREF is a plain integer type: without it, a number passed where a CBrush
  // is expected would quietly create a brush.
  explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
  static CBrush* FromHandle(HBRUSH hBrush);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT hFont);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
  // The parameters follow the field order of LOGFONT: five ints, eight bytes, then the face name.
  // Neighbours share a type, so two arguments swapped by mistake still compile.
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
  // nPointSize in tenths of a point, at 96 pixels an inch.
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, class CDC* pDC = nullptr);
  int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP hBitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  // CDC is defined further down, so the parameter names it as "class CDC", which declares it on
  // the spot.
  BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  BOOL LoadBitmap(UINT nIDResource);  // the bitmap resource (Resource.h)
};

class CPalette : public CGdiObject {
 public:
  static CPalette* FromHandle(HPALETTE hPalette);
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
  int GetEntryCount();
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, PALETTEENTRY* lpPaletteColors) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
  }
  // Changes the palette's own table. Where colours go through a system palette, the screen follows
  // once the palette is realized again, unlike AnimatePalette, which acts on the realized entries
  // at once.
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, const PALETTEENTRY* lpPaletteColors) {
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
  }
  // Replaces entries that were created with the PC_RESERVED flag; others are left as they are.
  // Pixels already drawn with those entries change colour without being repainted.
  void AnimatePalette(UINT nStartIndex, UINT nNumEntries, const PALETTEENTRY* lpPaletteColors) {
    ::AnimatePalette(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
  }
  UINT GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
  }
  BOOL ResizePalette(UINT nNumEntries) { return ::ResizePalette(static_cast<HPALETTE>(m_hObject), nNumEntries); }
};

class CRgn : public CGdiObject {
 public:
  static CRgn* FromHandle(HRGN hRgn);
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  // The right and bottom edges lie outside the region: with (0, 0, 10, 10), PtInRegion answers
  // true for (9, 9) and false for (10, 10).
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(const RECT* lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
  BOOL CreateEllipticRgnIndirect(const RECT* lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
  }
  // This region becomes the combination of the two (which may include this one).
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
  int CopyRgn(const CRgn* pRgnSrc);
  // Reshapes the region already held and keeps its handle, so one must have been created first;
  // CreateRectRgn makes a new handle instead.
  void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
  void SetRectRgn(const RECT* lpRect) { ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  int OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
  int OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }
  // True as soon as some part of the rectangle lies in the region; it need not be wholly inside.
  BOOL RectInRegion(const RECT* lpRect) const { return ::RectInRegion(*this, lpRect); }
  int GetRgnBox(RECT* lpRect) const { return ::GetRgnBox(*this, lpRect); }
  BOOL EqualRgn(const CRgn* pRgn) const { return ::EqualRgn(*this, *pRgn); }
};

// A device context held by its handle. The inline methods pass m_hDC untested to the global
// function of the same name, so a device context must be attached before drawing. Many setters
// answer the previous value, which lets a caller put the state back afterwards.
class CDC {
 public:
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;  // the same device context

  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();  // deletes a device context still attached

  static CDC* FromHandle(HDC hDC);
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC hDC);
  // Gives up the handle without deleting it. A device context borrowed from elsewhere and put in
  // with Attach must be detached before this object dies, or the destructor deletes it.
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();
  // Answers the number of the saved state, for RestoreDC. The state includes the selected objects,
  // clipping, colours and origins.
  int SaveDC() { return ::SaveDC(m_hDC); }
  // A positive number names a saved state, a negative one counts back from the latest. After two
  // saves numbered 1 and 2, RestoreDC(-1) undoes the second, while RestoreDC(1) goes back to the
  // first and discards both.
  BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
  // A memory device context belongs to no window, so the handle looked up is null there.
  CWnd* GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

  // Objects.
  CPen* SelectObject(CPen* pPen);
  // The overload is chosen by the pointer's type, so the previous object comes back typed. An
  // object must outlive its selection: keep the answer, draw, then select the old object again
  // before the new one is destroyed.
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  // For a pointer whose kind is not known at compile time, such as the answer of
  // SelectStockObject. A CPalette* converts to this overload too, but GDI takes palettes through
  // SelectPalette.
  CGdiObject* SelectObject(CGdiObject* pObject);
  int SelectObject(CRgn* pRgn);  // the clipping region's kind
  CGdiObject* SelectStockObject(int nIndex);
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  // Maps the entries of the palette now selected to the system palette, so SelectPalette has to
  // come first.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;
  CPalette* GetCurrentPalette() const;

  // Coordinates.
  int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  // The viewport origin is in device units, the window origin in logical ones, and they shift the
  // drawing in opposite directions. In MM_TEXT, a viewport origin of (10, 20) puts logical (0, 0)
  // at device (10, 20); a window origin of (10, 20) puts logical (10, 20) at device (0, 0).
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CPoint GetViewportOrg() const;
  CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint GetWindowOrg() const;
  void DPtoLP(POINT* lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
  // Treats the RECT as two points, left-top and right-bottom, which works because its four fields
  // lie in that order. In a mapping mode whose y axis points up, top can come out greater than
  // bottom.
  void DPtoLP(RECT* lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(lpRect), 2); }
  void LPtoDP(POINT* lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
  void LPtoDP(RECT* lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(lpRect), 2); }

  // Clipping.
  int GetClipBox(RECT* lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  // A null region removes the clipping. GDI uses a copy, so the region may be deleted afterwards.
  // Its coordinates are device units, unlike those of IntersectClipRect. The cast gives both arms
  // of the conditional the type HRGN.
  int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr); }
  // Combines the region with the present clipping as nMode says. Null is meant for RGN_COPY, where
  // it removes the clipping.
  int SelectClipRgn(CRgn* pRgn, int nMode) {
    return ::ExtSelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr, nMode);
  }
  // Takes logical coordinates and can only shrink the clipping. To widen it again, bracket the
  // work with SaveDC and RestoreDC or select a new region.
  int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
  int IntersectClipRect(const RECT* lpRect) {
    return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
  int ExcludeClipRect(const RECT* lpRect) {
    return ::ExcludeClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
  BOOL RectVisible(const RECT* lpRect) const { return ::RectVisible(m_hDC, lpRect); }

  // Drawing state.
  int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  // FillSolidRect changes this colour as well, so a caller who needs it kept across such a fill
  // saves it and sets it back.
  COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  // With TA_UPDATECP, text output starts at the current position and ignores the x and y passed to
  // it.
  UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  CPoint GetCurrentPosition() const;

  // Lines, shapes, fills.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  // Draws from the current position up to but not including the point, which then becomes the
  // current position. With a one-pixel pen, MoveTo(0, 0) and LineTo(5, 0) paint x from 0 to 4.
  BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  // Outlined with the selected pen and filled with the selected brush; select a hollow brush for
  // the outline alone. The right and bottom edges are excluded, so (0, 0, 10, 10) paints 0 to 9
  // both ways.
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(const RECT* lpRect) {
    return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(const RECT* lpRect) {
    return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  // x3 and y3 are the full width and height of the corner ellipse, not its radii: 8 and 8 give
  // corners of radius 4.
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
  BOOL RoundRect(const RECT* lpRect, POINT point) {
    return ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
  }
  // Uses the brush passed in, not the selected one. The pointer is dereferenced, so it must not be
  // null.
  void FillRect(const RECT* lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(*pBrush)); }
  void FrameRect(const RECT* lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(*pBrush)); }
  void InvertRect(const RECT* lpRect) { ::InvertRect(m_hDC, lpRect); }
  // Drawn by XOR: a second call with the same rectangle erases the first, so calls have to be
  // paired.
  void DrawFocusRect(const RECT* lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  // A solid fill that leaves the background colour set to the fill's, as the class library's does.
  void FillSolidRect(const RECT* lpRect, COLORREF clr);
  // Takes a size where the other overload takes edges: the rectangle 10, 10, 30, 20 is x 10, y 10,
  // cx 20, cy 10 here.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  // Top and left edges in the first colour, bottom and right in the second.
  void Draw3dRect(const RECT* lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight);
  }
  BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }
  BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
  // Answers the colour really painted, which may be an approximation of the one asked for;
  // SetPixelV reports just success or failure.
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }

  // Blits.
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
  }
  // pSrcDC may be null for raster operations that read no source, such as BLACKNESS or PATCOPY.
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
  }
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                  DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
  }
  // Source pixels of colour clrTransparent are skipped, leaving the destination as it was there.
  BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr,
                            xSrc, ySrc, nSrcWidth, nSrcHeight, clrTransparent);
  }

  // Text.
  BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
  BOOL TextOut(int x, int y, LPCSTR lpszString);
  // With ETO_OPAQUE the rectangle is filled with the background colour, even when nCount is 0.
  // lpDxWidths gives the advance of each character, or is null for the font's own spacing.
  BOOL ExtTextOut(int x, int y, UINT nOptions, const RECT* lpRect, LPCSTR lpszString, UINT nCount,
                  const int* lpDxWidths) {
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
  }
  // nCount of -1 means text ending in a null. With DT_CALCRECT nothing is drawn and lpRect is
  // changed to fit the text, which is why it is not const.
  int DrawText(LPCSTR lpszString, int nCount, RECT* lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
  }
  // Measures with the font now selected, so select the font before asking.
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
  CSize GetTextExtent(LPCSTR lpszString) const;
  // Output and attribute device contexts are one and the same here, so the plain extent is the
  // answer.
  CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
  BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
};

// The client area of a window, from GetDC to ReleaseDC.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  // Runs before ~CDC, which deletes a device context still attached. One from GetDC is to be
  // released, not deleted, so it has to be detached by the time the base destructor runs.
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// The whole window, frame included.
class CWindowDC : public CDC {
 public:
  // The origin is the top left corner of the window's frame, not of the client area, so
  // coordinates from a CClientDC don't carry over.
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// The painting of WM_PAINT, from BeginPaint to EndPaint.
class CPaintDC : public CDC {
 public:
  // For use inside a WM_PAINT handler. BeginPaint also validates the update region; a handler that
  // never does so is sent WM_PAINT again and again.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  // Filled by BeginPaint and needed again by EndPaint, so leave it unchanged. Its rcPaint bounds
  // the area to repaint, which a handler can use to skip the rest.
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd = nullptr;
};

// WM_ERASEBKGND with the device context to erase through: BOOL OnEraseBkgnd(CDC* pDC).
#define ON_WM_ERASEBKGND() \
  AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, return p_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)));)

// Every WM_CTLCOLOR* message: HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), the kind
// being CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC. The brush answered paints the control's background;
// the stock hollow brush lets the parent's background show through.
constexpr UINT CTLCOLOR_MSGBOX = 0;
// The kinds run in the order of the Windows messages, so a kind is the message less
// WM_CTLCOLORMSGBOX: for WM_CTLCOLORSTATIC, 0x0138 - 0x0132 = 6.
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;
// The wParam carries the device context, the lParam the control, and nID the kind. The handler's
// brush goes back as the message result and is used after the handler returns, so it must outlive
// the call: keep it in a member or use a stock brush, not a local CBrush. The CDC is borrowed for
// the length of the call.
#define ON_WM_CTLCOLOR()                                                                                  \
  AFX_ENTRY(WM_CTLCOLOR, 0, 0, 0,                                                                         \
            return reinterpret_cast<LRESULT>(p_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)), \
                                                            AFX_WND_ARG(c_.lParam), c_.nID));)
