// Image lists: pictures of one size kept side by side (a strip), with a mask, and CImageList.
//
// Pictures come from bitmaps cut into pieces of the list's width; with ILC_MASK the mask colour
// (or a mask bitmap's white) marks what is transparent. Drawing: ILD_NORMAL fills the
// transparent part with the list's background colour, or leaves it when that is CLR_NONE (the
// default); ILD_TRANSPARENT always leaves it; ILD_BLEND50 (ILD_BLEND25) mixes the picture half
// and half (a quarter) with the blend colour (CLR_DEFAULT: the highlight colour; CLR_NONE: what
// is under it). An index past the pictures answers -1 or FALSE and changes nothing.
#pragma once
#include "platform/gdi/Dc.h"
#include "platform/Object.h"
#include "platform/window/Resource.h"
#include "platform/controls/CommCtrl.h"

using HIMAGELIST = struct HIMAGELIST__*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILC_COLORDDB = 0x00FE;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;

struct IMAGEINFO {
  HBITMAP hbmImage = nullptr;  // not kept: the pictures live in the list
  HBITMAP hbmMask = nullptr;
  int Unused1 = 0;
  int Unused2 = 0;
  RECT rcImage;  // the picture's place in the strip
};

// Null when the size is not positive.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
// Adds the bitmap's pieces (as many as its width holds); answers the first one's index, -1 when
// the bitmap is no bitmap or narrower than one picture.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
BOOL ImageList_Remove(HIMAGELIST himl, int i);  // -1: all of them
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// dx, dy: the part drawn (0: the whole picture); rgbBk as the list's background colour
// (CLR_DEFAULT: the list's own), rgbFg the blend colour.
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk, COLORREF rgbFg,
                      UINT fStyle);
// A list from a bitmap resource cut into pieces cx wide (its height is theirs), crMask
// transparent (CLR_NONE: no mask); null when the bitmap cannot be loaded.
HIMAGELIST ImageList_LoadBitmap(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask);

class CImageList : public CObject {
  DECLARE_DYNAMIC(CImageList)

 public:
  HIMAGELIST m_hImageList = nullptr;

  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  ~CImageList() override;  // destroys the list it holds

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  // The object that holds the list, or one the list keeps for itself; null for no list.
  static CImageList* FromHandle(HIMAGELIST hImageList);

  int GetImageCount() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  BOOL Remove(int nImage);
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};
