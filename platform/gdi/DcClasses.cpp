// The class library's drawing classes and their wrappers of handles.
#include <cstring>
#include <unordered_map>

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiInternal.h"

namespace {

// Objects attached by the program, and temporary wrappers made by FromHandle.
struct Wrappers {
  // Borrowed pointers: Attach adds an entry and Detach takes it out, while the wrapper itself
  // belongs to whoever declared it.
  std::unordered_map<void*, CGdiObject*> objects;
  // Owns its wrappers. An entry stays until ForgetWrappersOf is called for the handle, so pointers
  // handed out by Wrap must not be deleted by the caller.
  std::unordered_map<void*, std::unique_ptr<CGdiObject>> temporaryObjects;
  std::unordered_map<void*, CDC*> dcs;
  std::unordered_map<void*, std::unique_ptr<CDC>> temporaryDcs;
};

// Never destroyed, as the object table.
Wrappers& Map() {
  // Kept on the heap and not freed, so that wrappers with static lifetime can still reach the maps
  // through Detach when their destructors run at exit.
  static Wrappers* w = new Wrappers;
  return *w;
}

// Finds the wrapper of a handle, preferring the program's own attached object to a temporary one.
// An entry whose class is not T is passed over: a handle attached to a plain CGdiObject still gets
// a separate temporary CPen when a CPen is asked for.
template <class T>
T* Wrap(HGDIOBJ h) {
  if (h == nullptr) return nullptr;
  Wrappers& w = Map();
  if (auto it = w.objects.find(h); it != w.objects.end())
    if (auto* p = dynamic_cast<T*>(it->second)) return p;
  if (auto it = w.temporaryObjects.find(h); it != w.temporaryObjects.end())
    if (auto* p = dynamic_cast<T*>(it->second.get())) return p;
  // A handle that the object table does not know gets no wrapper, so stale values do not fill the
  // map.
  if (FindObject(h) == nullptr) return nullptr;
  auto temporary = std::make_unique<T>();
  // Set directly and not through Attach, which would list the temporary among the program's own
  // objects.
  temporary->m_hObject = h;
  // Taken before the move below, which leaves the unique_ptr empty.
  T* p = temporary.get();
  w.temporaryObjects[h] = std::move(temporary);
  return p;
}

}  // namespace

// Drops the temporary wrappers of a handle without deleting the handle. Entries made by Attach are
// left alone, since Detach looks after those.
void ForgetWrappersOf(void* handle) {
  Wrappers& w = Map();
  if (auto it = w.temporaryObjects.find(handle); it != w.temporaryObjects.end()) {
    // Moved out of the map first, so the wrapper outlives the erase and is destroyed at the end of
    // this block, after its handle has been cleared.
    std::unique_ptr<CGdiObject> gone = std::move(it->second);
    w.temporaryObjects.erase(it);
    // The destructor calls DeleteObject, which returns at once on a null handle. With the handle
    // still set it would delete the object itself.
    gone->m_hObject = nullptr;
  }
  if (auto it = w.temporaryDcs.find(handle); it != w.temporaryDcs.end()) {
    std::unique_ptr<CDC> gone = std::move(it->second);
    w.temporaryDcs.erase(it);
    // Same reason as above: the CDC destructor would otherwise pass the handle to ::DeleteDC.
    gone->m_hDC = gone->m_hAttribDC = nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Objects.

CGdiObject::~CGdiObject() { DeleteObject(); }

// Picks the wrapper class from the handle's real type, so a caller can cast the result to CPen,
// CFont and so on. Types without a case here give null.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
      return Wrap<CPen>(hObject);
    case OBJ_BRUSH:
      return Wrap<CBrush>(hObject);
    case OBJ_FONT:
      return Wrap<CFont>(hObject);
    case OBJ_BITMAP:
      return Wrap<CBitmap>(hObject);
    case OBJ_PAL:
      return Wrap<CPalette>(hObject);
    case OBJ_REGION:
      return Wrap<CRgn>(hObject);
    default:
      return nullptr;
  }
}

// Takes over the handle: the wrapper will delete it unless Detach is called first. A null handle
// is refused before anything changes, so a failed create call passed in here returns FALSE and
// leaves the object held so far in place.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == nullptr) return FALSE;
  if (m_hObject != nullptr) DeleteObject();
  m_hObject = hObject;
  Map().objects[hObject] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  const HGDIOBJ h = m_hObject;
  if (h != nullptr) {
    auto& objects = Map().objects;
    // The entry goes only if it names this wrapper. A temporary wrapper of the same handle must
    // not unregister the program's attached object.
    if (auto it = objects.find(h); it != objects.end() && it->second == this) objects.erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach runs first, so the map entry and the member are already cleared when the handle is
  // deleted, and a later call or the destructor finds nothing left to do.
  return ::DeleteObject(Detach());
}

// The stock handle is held like a created one, so it too goes to ::DeleteObject when the wrapper
// lets go of it.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

CPen* CPen::FromHandle(HPEN hPen) { return Wrap<CPen>(hPen); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return Wrap<CBrush>(hBrush); }
CFont* CFont::FromHandle(HFONT hFont) { return Wrap<CFont>(hFont); }
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return Wrap<CBitmap>(hBitmap); }
CPalette* CPalette::FromHandle(HPALETTE hPalette) { return Wrap<CPalette>(hPalette); }
CRgn* CRgn::FromHandle(HRGN hRgn) { return Wrap<CRgn>(hRgn); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
  return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                             nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC*) {
  // The size is in tenths of a point and the scale is fixed at 96 dots per inch, so the CDC is not
  // used. 90 (9 points) gives 90 * 96 / 720 = 12, and 100 gives 13 after truncation. The minus
  // sign asks for a character height, not a cell height.
  return CreateFont(-(nPointSize * 96 / 720), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, lpszFaceName);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC != nullptr ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }

int CPalette::GetEntryCount() {
  WORD count = 0;
  // For a palette, GetObject writes the number of entries as a WORD; a failed call gives 0.
  return GetObject(sizeof(WORD), &count) != 0 ? count : 0;
}

// The result is written into the region this object already holds, so one must have been created
// or attached before the call. The return value is the kind of region, as in GDI.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
  return ::CombineRgn(*this, pRgn1 != nullptr ? static_cast<HRGN>(*pRgn1) : nullptr,
                      pRgn2 != nullptr ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) {
  return ::CombineRgn(*this, pRgnSrc != nullptr ? static_cast<HRGN>(*pRgnSrc) : nullptr, nullptr, RGN_COPY);
}

// ---------------------------------------------------------------------------------------
// Device contexts.

CDC::~CDC() {
  // The derived classes below detach in their own destructors, which run before this one, so their
  // contexts are released and do not reach DeleteDC.
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

// Works as Wrap does, but without a class check. For an attached handle the result is the
// program's own object, which may be a derived one such as CClientDC.
CDC* CDC::FromHandle(HDC hDC) {
  if (hDC == nullptr) return nullptr;
  Wrappers& w = Map();
  if (auto it = w.dcs.find(hDC); it != w.dcs.end()) return it->second;
  if (auto it = w.temporaryDcs.find(hDC); it != w.temporaryDcs.end()) return it->second.get();
  if (FindDc(hDC) == nullptr) return nullptr;
  auto temporary = std::make_unique<CDC>();
  // Both handles are set by hand, which keeps the temporary out of the map of attached contexts.
  temporary->m_hDC = temporary->m_hAttribDC = hDC;
  CDC* p = temporary.get();
  w.temporaryDcs[hDC] = std::move(temporary);
  return p;
}

// Output and attribute handles are always set together here. A context already held is deleted
// first, but a null argument is refused before that.
BOOL CDC::Attach(HDC hDC) {
  if (hDC == nullptr) return FALSE;
  if (m_hDC != nullptr) DeleteDC();
  m_hDC = m_hAttribDC = hDC;
  Map().dcs[hDC] = this;
  return TRUE;
}

HDC CDC::Detach() {
  const HDC h = m_hDC;
  if (h != nullptr) {
    auto& dcs = Map().dcs;
    // As for objects, another wrapper's entry for the same handle is left in place.
    if (auto it = dcs.find(h); it != dcs.end() && it->second == this) dcs.erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}

// Returns the wrapper of the pen that was selected before, usually so that the caller can select
// it back. If that pen was not attached by the program, the wrapper is a temporary one owned by
// the map. The overloads for brushes, fonts and bitmaps work the same way.
CPen* CDC::SelectObject(CPen* pPen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen != nullptr ? pPen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return CBrush::FromHandle(
      static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush != nullptr ? pBrush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* pFont) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont != nullptr ? pFont->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return CBitmap::FromHandle(
      static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap != nullptr ? pBitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  if (pObject != nullptr && ::GetObjectType(pObject->m_hObject) == OBJ_REGION)
    return nullptr;  // a region is selected as the clipping region, not as an object
  // The class of the result follows the type of the old object, as the static type says nothing
  // about it.
  return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject != nullptr ? pObject->m_hObject : nullptr));
}

// Returns the kind of clipping region, not an old object, so there is nothing to select back. A
// null pRgn removes the clipping region.
int CDC::SelectObject(CRgn* pRgn) {
  return ::SelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr);
}

// Selects the handle without attaching it to a wrapper, so the caller has nothing to delete.
CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return CPalette::FromHandle(
      ::SelectPalette(m_hDC, pPalette != nullptr ? static_cast<HPALETTE>(*pPalette) : nullptr, bForceBackground));
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CPalette* CDC::GetCurrentPalette() const {
  return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // Zeroed so that a failed call returns (0, 0) and not stray values; the other origin and
  // position methods do the same.
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetViewportOrg() const {
  POINT p{};
  ::GetViewportOrgEx(m_hDC, &p);
  return CPoint(p);
}

// Returns the origin as it was before the offset, not the new one.
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT old{};
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
  return CPoint(old);
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetWindowOrg() const {
  POINT p{};
  ::GetWindowOrgEx(m_hDC, &p);
  return CPoint(p);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}

// Fills by drawing an empty string with ETO_OPAQUE, which paints the rectangle in the background
// colour and needs no brush. The context's background colour stays set to clr afterwards.
void CDC::FillSolidRect(const RECT* lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(const RECT* lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// The right and bottom strips are full length and own the shared corners. With x = y = 0, cx = 10
// and cy = 5, the top covers columns 0 to 8 and the left rows 0 to 3, while the right is column 9
// over rows 0 to 4 and the bottom is row 4 over columns 0 to 9.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString) {
  // strlen must not see a null pointer, so a null string counts as empty.
  return ::TextOut(m_hDC, x, y, lpszString, lpszString != nullptr ? static_cast<int>(std::strlen(lpszString)) : 0);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE s{};
  ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &s);
  return CSize(s);
}

CSize CDC::GetTextExtent(LPCSTR lpszString) const {
  return GetTextExtent(lpszString, lpszString != nullptr ? static_cast<int>(std::strlen(lpszString)) : 0);
}

// m_hWnd is kept because ReleaseDC needs the same window again. A null pWnd passes a null window,
// which in GDI means the screen.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  // A context from GetDC is given back with ReleaseDC, not deleted. Detach also clears m_hDC, so
  // the base destructor does not call DeleteDC on it.
  if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
  if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) {
  // m_ps is a member because EndPaint in the destructor needs the structure that BeginPaint
  // filled.
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  // When BeginPaint gave no context nothing was attached, and EndPaint is not called.
  if (m_hDC == nullptr) return;
  // Only unregisters the handle and clears the members; EndPaint finds the context in m_ps.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}
