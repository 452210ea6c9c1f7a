// Image lists and CImageList.
#include "platform/controls/lists/ImageList.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiInternal.h"
#include "platform/window/Look.h"

namespace {

// A list: its pictures' pixels (0x00RRGGBB) side by side and which of them are transparent.
struct ImageListData {
  int cx = 0;
  int cy = 0;
  // Only ILC_MASK has an effect here; pixels are kept as 32-bit values whatever colour depth the
  // flags name.
  UINT flags = 0;
  COLORREF bk = CLR_NONE;
  int count = 0;
  std::vector<DWORD> pixels;  // count * cx wide, cy high, rows top down
  std::vector<bool> clear;    // transparent pixels, same layout
  CImageList* owner = nullptr;              // the object that holds the list
  std::unique_ptr<CImageList> wrapper;      // FromHandle's object when none holds it

  // Grows with count, so the index of every pixel below the first row changes whenever a picture
  // is added or removed.
  int Stride() const { return count * cx; }
  // With three pictures 16 wide the stride is 48, and At(2, 5, 1) is 48 + 2 * 16 + 5 = 85.
  std::size_t At(int i, int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(Stride()) + static_cast<std::size_t>(i * cx + x);
  }
};

// The lists by handle. A handle is just a number and no pointer, so one that is stale or null is
// looked up and not found instead of being followed.
std::unordered_map<std::uintptr_t, std::unique_ptr<ImageListData>>& Lists() {
  static std::unordered_map<std::uintptr_t, std::unique_ptr<ImageListData>> lists;
  return lists;
}

ImageListData* Find(HIMAGELIST h) {
  auto it = Lists().find(reinterpret_cast<std::uintptr_t>(h));
  return it != Lists().end() ? it->second.get() : nullptr;
}

// Appends n pictures, taken by pick(i, x, y) → (colour, transparent).
template <class Pick>
int Append(ImageListData& l, int n, Pick pick) {
  // The strip is rebuilt because wider rows move every row after the first: going from two to
  // three pictures 16 wide, the start of row 1 moves from 32 to 48. The list itself is untouched
  // until the new strip is complete. Answers the index of the first new picture.
  const int first = l.count;
  const int newCount = l.count + n;
  std::vector<DWORD> pixels(static_cast<std::size_t>(newCount) * static_cast<std::size_t>(l.cx) * static_cast<std::size_t>(l.cy));
  std::vector<bool> clear(pixels.size(), false);
  const int oldStride = l.Stride(), newStride = newCount * l.cx;
  for (int y = 0; y < l.cy; ++y)
    for (int x = 0; x < oldStride; ++x) {
      const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(oldStride) + static_cast<std::size_t>(x);
      const std::size_t to = static_cast<std::size_t>(y) * static_cast<std::size_t>(newStride) + static_cast<std::size_t>(x);
      pixels[to] = l.pixels[from];
      clear[to] = l.clear[from];
    }
  for (int i = 0; i < n; ++i)
    for (int y = 0; y < l.cy; ++y)
      for (int x = 0; x < l.cx; ++x) {
        const std::size_t to = static_cast<std::size_t>(y) * static_cast<std::size_t>(newStride) +
                               static_cast<std::size_t>((first + i) * l.cx + x);
        bool transparent = false;
        pixels[to] = pick(i, x, y, &transparent);
        // Without ILC_MASK what pick says about transparency is dropped and the picture is wholly
        // opaque.
        clear[to] = transparent && (l.flags & ILC_MASK) != 0;
      }
  l.pixels = std::move(pixels);
  l.clear = std::move(clear);
  // Set together with the new pixels, since Stride and At work from count.
  l.count = newCount;
  return first;
}

// Mixes two 0x00RRGGBB colours channel by channel, b counting bParts out of of. The division
// rounds down: 0x00 with one part in four of 0xFF gives 255 / 4 = 63.
DWORD Mix(DWORD a, DWORD b, int bParts, int of) {
  const auto channel = [&](int shift) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<DWORD>((ca * (of - bParts) + cb * bParts) / of) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  // The upper bound limits a picture to 4096 by 4096. The last two parameters, the initial size
  // and the growth, are ignored: the strip is always exactly as long as its pictures.
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
  // Handles count up from here and are not given out again, so the handle of a destroyed list
  // cannot come to mean a newer one.
  static std::uintptr_t next = 0x10;
  auto data = std::make_unique<ImageListData>();
  data->cx = cx;
  data->cy = cy;
  data->flags = flags;
  const std::uintptr_t handle = next++;
  Lists()[handle] = std::move(data);
  return reinterpret_cast<HIMAGELIST>(handle);
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  auto it = Lists().find(reinterpret_cast<std::uintptr_t>(himl));
  if (it == Lists().end()) return FALSE;
  // Taken out of the map before the erase, so that the list and its wrapper are destroyed at the
  // end of the function, when the map no longer knows the handle.
  std::unique_ptr<ImageListData> data = std::move(it->second);
  Lists().erase(it);
  // Both objects forget the handle: the owner can then take another list, and the wrapper's
  // destructor, run when data goes, finds nothing to delete.
  if (data->owner != nullptr) data->owner->m_hImageList = nullptr;
  if (data->wrapper != nullptr) data->wrapper->m_hImageList = nullptr;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  const ImageListData* l = Find(himl);
  return l != nullptr ? l->count : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  const ImageListData* l = Find(himl);
  if (l == nullptr) return FALSE;
  if (cx != nullptr) *cx = l->cx;
  if (cy != nullptr) *cy = l->cy;
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo) {
  const ImageListData* l = Find(himl);
  if (l == nullptr || pImageInfo == nullptr || i < 0 || i >= l->count) return FALSE;
  *pImageInfo = IMAGEINFO();
  // Picture 2 of a list 16 wide has left 32 and right 48.
  pImageInfo->rcImage = RECT{i * l->cx, 0, (i + 1) * l->cx, l->cy};
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  ImageListData* l = Find(himl);
  BitmapObject* image = FindBitmap(hbmImage);
  if (l == nullptr || image == nullptr || !image->surface.Valid()) return -1;
  const Surface& s = image->surface;
  const BitmapObject* maskObject = FindBitmap(hbmMask);
  const Surface* mask = maskObject != nullptr && maskObject->surface.Valid() ? &maskObject->surface : nullptr;
  // Whole pictures only: a bitmap 50 wide cut at 16 gives three, and its last two columns are
  // dropped.
  const int n = s.width / l->cx;
  if (n <= 0) return -1;
  return Append(*l, n, [&](int i, int x, int y, bool* transparent) -> DWORD {
    const int sx = i * l->cx + x;
    // A bitmap lower than the list's pictures leaves the missing rows transparent, or black in a
    // list without ILC_MASK.
    if (y >= s.height) {
      *transparent = true;
      return 0;
    }
    // Any mask colour other than black counts as transparent, and pixels past the mask's edges
    // stay opaque.
    if (mask != nullptr && sx < mask->width && y < mask->height) *transparent = mask->ToRgb(mask->Get(sx, y)) != 0;
    return s.ToRgb(s.Get(sx, y));
  });
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  ImageListData* l = Find(himl);
  BitmapObject* image = FindBitmap(hbmImage);
  if (l == nullptr || image == nullptr || !image->surface.Valid()) return -1;
  const Surface& s = image->surface;
  const int n = s.width / l->cx;
  if (n <= 0) return -1;
  // COLORREF keeps red in the low byte while the strip keeps it in the high one, so the colour is
  // converted once here and then compared exactly.
  const DWORD key = RgbOf(crMask);
  return Append(*l, n, [&](int i, int x, int y, bool* transparent) -> DWORD {
    if (y >= s.height) {
      *transparent = true;
      return 0;
    }
    const DWORD rgb = s.ToRgb(s.Get(i * l->cx + x, y));
    *transparent = crMask != CLR_NONE && rgb == key;
    return rgb;
  });
}

// Pictures after the removed one move down by one, so indices held by callers shift with them. The
// background colour, the owner and the wrapper stay as they are.
BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  ImageListData* l = Find(himl);
  if (l == nullptr || i < -1 || i >= l->count) return FALSE;
  if (i == -1) {
    l->count = 0;
    l->pixels.clear();
    l->clear.clear();
    return TRUE;
  }
  ImageListData copy;
  copy.cx = l->cx;
  copy.cy = l->cy;
  // The flags must come along: without ILC_MASK in the copy, Append would make the remaining
  // pictures opaque.
  copy.flags = l->flags;
  const ImageListData& from = *l;
  Append(copy, l->count - 1, [&](int k, int x, int y, bool* transparent) {
    // Steps over the removed picture: with four pictures and i = 1, k = 0, 1, 2 reads 0, 2, 3.
    const int src = k < i ? k : k + 1;
    *transparent = from.clear[from.At(src, x, y)];
    return from.pixels[from.At(src, x, y)];
  });
  l->pixels = std::move(copy.pixels);
  l->clear = std::move(copy.clear);
  l->count = copy.count;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  ImageListData* l = Find(himl);
  if (l == nullptr) return CLR_NONE;
  const COLORREF old = l->bk;
  l->bk = clrBk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  const ImageListData* l = Find(himl);
  return l != nullptr ? l->bk : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF rgbFg,
                      UINT fStyle) {
  const ImageListData* l = Find(himl);
  DcObject* dc = FindDc(hdcDst);
  if (l == nullptr || dc == nullptr || i < 0 || i >= l->count) return FALSE;
  DrawTarget t;
  if (!ResolveTarget(*dc, t)) return TRUE;  // nothing of it shows
  // dx and dy crop and do not stretch: for a picture 16 wide, 10 draws 10 columns, while 40 and 0
  // both draw 16.
  const int w = dx > 0 ? std::min(dx, l->cx) : l->cx;
  const int h = dy > 0 ? std::min(dy, l->cy) : l->cy;
  const COLORREF bk = rgbBk == CLR_DEFAULT ? l->bk : rgbBk;
  // With no background colour to fill with, ILD_NORMAL behaves as ILD_TRANSPARENT.
  const bool transparent = (fStyle & ILD_TRANSPARENT) || bk == CLR_NONE;
  const DWORD bkRgb = ResolveRgb(*dc, bk);
  // ILD_BLEND50 wins when both bits are set.
  const int blend = (fStyle & ILD_BLEND50) ? 2 : (fStyle & ILD_BLEND25) ? 1 : 0;  // quarters of the blend colour
  const bool blendUnder = rgbFg == CLR_NONE;
  const DWORD fgRgb = rgbFg == CLR_DEFAULT ? RgbOf(GetSysColor(COLOR_HIGHLIGHT)) : blendUnder ? 0 : ResolveRgb(*dc, rgbFg);
  Surface& s = *t.surface;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      // Each pixel is mapped and tested against the clip region on its own, so a partly covered
      // picture draws just its visible part.
      const POINT p = LogicalToSurface(*dc, t, x + px, y + py);
      if (!t.clip.Contains(p.x, p.y)) continue;
      const std::size_t at = l->At(i, px, py);
      DWORD rgb;
      // Transparent pixels are skipped or take the plain background; the blend applies to the
      // picture's own pixels only.
      if (l->clear[at]) {
        if (transparent) continue;
        rgb = bkRgb;
      } else {
        rgb = l->pixels[at];
        // For CLR_NONE the destination is read before it is overwritten. A blend of 2 gives (2 *
        // picture + 2 * other) / 4, and 1 gives three quarters picture.
        if (blend > 0) rgb = Mix(rgb, blendUnder ? s.ToRgb(s.Get(p.x, p.y)) : fgRgb, blend, 4);
      }
      s.Put(p.x, p.y, s.FromRgb(rgb));
    }
  if (t.screen) MarkScreenDirty();
  return TRUE;
}

HIMAGELIST ImageList_LoadBitmap(HINSTANCE hi, LPCSTR lpbmp, int cx, int, COLORREF crMask) {
  const HBITMAP bitmap = LoadBitmap(hi, lpbmp);
  const BitmapObject* b = FindBitmap(bitmap);
  if (b == nullptr || !b->surface.Valid() || cx <= 0) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }
  // The bitmap's full height becomes the height of the pictures, so only its width is cut up.
  const HIMAGELIST list = ImageList_Create(cx, b->surface.height, crMask != CLR_NONE ? ILC_MASK : 0, 0, 0);
  // Fails when the bitmap is narrower than cx; the still empty list is then destroyed, so the
  // caller gets null instead of a list without pictures.
  if (list != nullptr && ImageList_AddMasked(list, bitmap, crMask) < 0) {
    ImageList_Destroy(list);
    DeleteObject(bitmap);
    return nullptr;
  }
  // The list has its own copy of the pixels, so the bitmap is deleted on success as well as on
  // failure.
  DeleteObject(bitmap);
  return list;
}

// ---------------------------------------------------------------------------------------
// CImageList.

IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList() { DeleteImageList(); }

// A failed creation yields null, which Attach refuses, so the caller sees FALSE.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask));
}

// Takes the list over: a list has one owner at a time, and the previous one loses its handle, so
// that two destructors do not both claim the list. An object that already holds a list refuses
// another.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
  ImageListData* l = Find(hImageList);
  if (l == nullptr || m_hImageList != nullptr) return FALSE;
  if (l->owner != nullptr) l->owner->m_hImageList = nullptr;
  l->owner = this;
  m_hImageList = hImageList;
  return TRUE;
}

// The list lives on without an owner, and whoever takes the handle has to destroy it or attach it
// again.
HIMAGELIST CImageList::Detach() {
  const HIMAGELIST h = m_hImageList;
  if (ImageListData* l = Find(h); l != nullptr && l->owner == this) l->owner = nullptr;
  m_hImageList = nullptr;
  return h;
}

// Destroys the list only for an object that is not the list's own wrapper. The list owns its
// wrapper, so destroying it from there would delete the object in the middle of its own call.
BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  const HIMAGELIST h = Detach();
  ImageListData* l = Find(h);
  if (l != nullptr && l->wrapper.get() == this) {  // the list's own object: the list stays
    return FALSE;
  }
  return ImageList_Destroy(h);
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  ImageListData* l = Find(hImageList);
  if (l == nullptr) return nullptr;
  if (l->owner != nullptr) return l->owner;
  if (l->wrapper == nullptr) {
    l->wrapper = std::make_unique<CImageList>();
    // Set directly and not through Attach, so the list still has no owner and a later Attach can
    // claim it. Repeated calls answer this same object, which lives as long as the list and must
    // not be deleted by the caller.
    l->wrapper->m_hImageList = hImageList;
  }
  return l->wrapper.get();
}

// With no list held the handle is null and Find fails, so this answers 0 and the other forwarding
// methods give their failure values.
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}
COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, pbmImage != nullptr ? static_cast<HBITMAP>(pbmImage->m_hObject) : nullptr,
                       pbmMask != nullptr ? static_cast<HBITMAP>(pbmMask->m_hObject) : nullptr);
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, pbmImage != nullptr ? static_cast<HBITMAP>(pbmImage->m_hObject) : nullptr,
                             crMask);
}
BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  // A null pDC answers FALSE before it is followed; pt is the picture's top left corner in the
  // DC's logical coordinates.
  return pDC != nullptr && ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
