// Palettes: on the true-colour screen they carry colours for PALETTEINDEX and DIB_PAL_COLORS,
// and realising them changes nothing.
#include <algorithm>

#include "platform/gdi/GdiInternal.h"

namespace {

// Keeps palettes as plain lists of entries behind GDI handles and answers the palette calls from
// them. Creation and resizing bound the list length, reads and writes clip their range to it, and
// stock palettes refuse changes. Selecting a palette only stores its handle in the device context,
// where later colour lookups can find it. The system palette is built on demand from the entries
// of the default stock palette.
constexpr UINT kMaxEntries = 1024;

// The twenty static colours, as the default palette holds them.
const std::vector<PALETTEENTRY>& StaticColours() { return FindPalette(GetStockObject(DEFAULT_PALETTE))->entries; }

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  if (plpal == nullptr || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 || plpal->palNumEntries > kMaxEntries)
    return nullptr;
  auto p = std::make_unique<PaletteObject>();
  p->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
  return static_cast<HPALETTE>(AddObject(std::move(p)));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  const PaletteObject* p = FindPalette(hpal);
  if (p == nullptr) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  if (pPalEntries == nullptr) return size;
  if (iStart >= size) return 0;
  // The subtraction cannot wrap because iStart is below size here; asking for 10 entries from 250
  // of 256 gives 6.
  const UINT n = std::min(cEntries, size - iStart);
  std::copy(p->entries.begin() + iStart, p->entries.begin() + iStart + n, pPalEntries);
  return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
  PaletteObject* p = FindPalette(hpal);
  // Stock palettes are shared, and the default one also supplies the colours of
  // GetSystemPaletteEntries.
  if (p == nullptr || pPalEntries == nullptr || p->stock) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  if (iStart >= size) return 0;
  const UINT n = std::min(cEntries, size - iStart);
  std::copy(pPalEntries, pPalEntries + n, p->entries.begin() + iStart);
  return n;
}

BOOL AnimatePalette(HPALETTE hPal, UINT iStartIndex, UINT cEntries, const PALETTEENTRY* ppe) {
  PaletteObject* p = FindPalette(hPal);
  if (p == nullptr || ppe == nullptr || p->stock) return FALSE;
  const UINT size = static_cast<UINT>(p->entries.size());
  for (UINT i = 0; i < cEntries && iStartIndex + i < size; ++i) {
    PALETTEENTRY& e = p->entries[iStartIndex + i];
    // The old flags are kept, so a reserved entry stays reserved and can be animated again.
    if (e.peFlags & PC_RESERVED) e = PALETTEENTRY{ppe[i].peRed, ppe[i].peGreen, ppe[i].peBlue, e.peFlags};
  }
  return TRUE;
}

BOOL ResizePalette(HPALETTE hpal, UINT n) {
  PaletteObject* p = FindPalette(hpal);
  if (p == nullptr || p->stock || n == 0 || n > kMaxEntries) return FALSE;
  // Growing appends zeroed entries, which are black with no flags; shrinking drops the tail.
  p->entries.resize(n);
  return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  const PaletteObject* p = FindPalette(h);
  if (p == nullptr) return CLR_INVALID;
  UINT best = 0;
  // Larger than any real distance, which is at most 3 * 255 * 255 = 195075. The strict comparison
  // below lets the lowest index win a tie.
  int bestDistance = 1 << 30;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    const int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || FindPalette(hPal) == nullptr) return nullptr;
  const HPALETTE old = dc->state.palette;
  // The new palette is held before the old one is let go, so selecting the same palette again
  // leaves no moment without a hold.
  HoldObject(hPal);
  dc->state.palette = hPal;
  LetGoObject(old);
  return old;
}

UINT RealizePalette(HDC hdc) { return FindDc(hdc) != nullptr ? 0 : GDI_ERROR; }

UINT GetSystemPaletteEntries(HDC, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  if (pPalEntries == nullptr) return 256;
  const std::vector<PALETTEENTRY>& statics = StaticColours();
  UINT n = 0;
  // The twenty static colours sit at both ends of the 256 slots: slot 9 takes static 9, slot 246
  // takes static 10 and slot 255 takes static 19. Slots 10 to 245 stay black.
  for (UINT i = iStart; i < 256 && n < cEntries; ++i, ++n) {
    PALETTEENTRY e{};
    if (i < 10)
      e = statics[i];
    else if (i >= 246)
      e = statics[i - 236];
    e.peFlags = 0;
    pPalEntries[n] = e;
  }
  return n;
}
