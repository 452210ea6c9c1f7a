// The fade palette: colour tables, fade levels and the file record.
#include "framework/pictures/FadePalette.h"

#include <vector>

namespace {

bool IsStaticEntry(int i) { return i < 10 || i > 246; }

// RGBQUAD stores blue first and PALETTEENTRY red first, so the channels are set one by one. The
// flags are dropped.
void ToTable(const PALETTEENTRY* entries, RGBQUAD* table, int count) {
  for (int i = 0; i < count; ++i) table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
}

}  // namespace

PALETTEENTRY CFadePalette::ScaleEntry(const PALETTEENTRY& entry, int level, int steps) {
  // This also keeps a zero step count away from the division below.
  if (steps <= 0 || level >= steps) return entry;
  if (level <= 0) return PALETTEENTRY{0, 0, 0, entry.peFlags};
  // With level below steps the result stays within a byte: 200 at level 3 of 8 gives 600 / 8 = 75,
  // and 255 at level 1 of 16 gives 15.
  auto scale = [level, steps](BYTE c) { return static_cast<BYTE>(c * level / steps); };
  return PALETTEENTRY{scale(entry.peRed), scale(entry.peGreen), scale(entry.peBlue), entry.peFlags};
}

BOOL CFadePalette::Build(const PALETTEENTRY* entries, int count) {
  // The upper limit is what the WORD palNumEntries can hold.
  if (count < 1 || count > 0xFFFF) return FALSE;
  // The record: version, count, then the entries.
  std::vector<WORD> record(2 + 2 * static_cast<std::size_t>(count));
  // LOGPALETTE starts with two WORDs, and each entry takes two more, so 256 entries need 2 + 512 =
  // 514 WORDs.
  auto* log = reinterpret_cast<LOGPALETTE*>(record.data());
  log->palVersion = kVersion;
  log->palNumEntries = static_cast<WORD>(count);
  auto* into = reinterpret_cast<PALETTEENTRY*>(record.data() + 2);
  for (int i = 0; i < count; ++i) into[i] = entries[i];
  HPALETTE palette = ::CreatePalette(log);
  if (palette == nullptr) return FALSE;
  // The old palette is deleted only once the new one exists, so a failed CreatePalette leaves the
  // held one usable.
  DeleteObject();
  return Attach(palette);
}

BOOL CFadePalette::CreateFromDIB(const CDIB* image) {
  if (image == nullptr) return FALSE;
  const int count = image->GetColorCount();
  // The limit matches the entries array and m_saved, which both hold 256.
  if (count == 0 || count > 256) return FALSE;
  PALETTEENTRY entries[256];
  const RGBQUAD* table = image->GetColorTable();
  for (int i = 0; i < count; ++i) {
    entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue,
                              IsStaticEntry(i) ? BYTE{0} : PC_NOCOLLAPSE};
  }
  if (!Build(entries, count)) return FALSE;
  // The reference colours are replaced only after Build has succeeded, so they do not change when
  // it fails.
  for (int i = 0; i < count; ++i) m_saved[i] = entries[i];
  return TRUE;
}

BOOL CFadePalette::CopyFrom(CPalette* palette) {
  if (palette == nullptr) return FALSE;
  WORD count = 0;
  // For a palette, GetObject fills in a single WORD, the number of entries.
  if (palette->GetObject(sizeof(WORD), &count) == 0 || count == 0) return FALSE;
  std::vector<PALETTEENTRY> entries(count);
  palette->GetPaletteEntries(0, count, entries.data());
  if (!Build(entries.data(), count)) return FALSE;
  // A larger palette is still attached, but m_saved has no room for it and keeps its earlier
  // colours.
  if (count <= 256) {
    for (int i = 0; i < count; ++i) m_saved[i] = entries[static_cast<std::size_t>(i)];
  }
  return TRUE;
}

int CFadePalette::GetEntryCount() const {
  WORD count = 0;
  return m_hObject != nullptr && GetObject(sizeof(WORD), &count) != 0 ? count : 0;
}

BOOL CFadePalette::Read(CFile* file) {
  if (file == nullptr) return FALSE;
  BYTE head[4];
  if (file->Read(head, 4) != 4) return FALSE;
  // The record is little-endian whatever the machine: the bytes 00 03 give 0x300. Write produces
  // the same layout, four head bytes followed by red, green, blue and flags for each entry.
  const WORD version = static_cast<WORD>(head[0] | (head[1] << 8));
  const WORD count = static_cast<WORD>(head[2] | (head[3] << 8));
  if (version != kVersion || count == 0) return FALSE;
  std::vector<BYTE> bytes(4 * static_cast<std::size_t>(count));
  // A record cut short fails here, before Build replaces the palette held.
  if (file->Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) return FALSE;
  std::vector<PALETTEENTRY> entries(count);
  for (std::size_t i = 0; i < count; ++i)
    entries[i] = PALETTEENTRY{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  if (!Build(entries.data(), count)) return FALSE;
  // Only a full record of 256 entries becomes the new reference for fades.
  if (count == 256) {
    for (int i = 0; i < 256; ++i) m_saved[i] = entries[static_cast<std::size_t>(i)];
  }
  return TRUE;
}

BOOL CFadePalette::Write(CFile* file) {
  const int count = GetEntryCount();
  if (file == nullptr || count == 0) return FALSE;
  std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(count));
  // The entries come from the palette object and not from m_saved, so they are written in their
  // present state, with any change made by PrepareAnimation or ApplyLevel.
  GetPaletteEntries(0, static_cast<UINT>(count), entries.data());
  std::vector<BYTE> bytes{static_cast<BYTE>(kVersion), static_cast<BYTE>(kVersion >> 8), static_cast<BYTE>(count),
                          static_cast<BYTE>(count >> 8)};
  for (const PALETTEENTRY& e : entries) bytes.insert(bytes.end(), {e.peRed, e.peGreen, e.peBlue, e.peFlags});
  return file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CFadePalette::PrepareAnimation() {
  // AnimatePalette changes only entries marked PC_RESERVED, so this must run before ApplyLevel is
  // used without a device context.
  for (int i = kFirstAnimated; i < kFirstAnimated + kAnimatedCount; ++i) m_saved[i].peFlags = PC_RESERVED;
  SetPaletteEntries(kFirstAnimated, kAnimatedCount, m_saved + kFirstAnimated);
}

void CFadePalette::ApplyLevel(CDC* dc, int level, int steps) {
  PALETTEENTRY scaled[256];
  // Each step is computed from m_saved and not from the previous step, so truncation does not add
  // up over a fade.
  for (int i = 0; i < 256; ++i) scaled[i] = ScaleEntry(m_saved[i], level, steps);
  if (dc == nullptr) {
    // The saved flags may be PC_NOCOLLAPSE, so the animated range is marked again in the scaled
    // copy.
    for (int i = kFirstAnimated; i < kFirstAnimated + kAnimatedCount; ++i) scaled[i].peFlags = PC_RESERVED;
    AnimatePalette(kFirstAnimated, kAnimatedCount, scaled + kFirstAnimated);
    return;
  }
  RGBQUAD table[256];
  // A DIB section has a colour table of its own, so here all 256 entries are scaled, also the ones
  // outside the animated range.
  ToTable(scaled, table, 256);
  ::SetDIBColorTable(dc->GetSafeHdc(), 0, 256, table);
}

void CFadePalette::Restore(CDC* dc) {
  // Takes back the mark set by PrepareAnimation, so another fade through the palette needs
  // PrepareAnimation again.
  for (int i = kFirstAnimated; i < kFirstAnimated + kAnimatedCount; ++i) m_saved[i].peFlags = PC_NOCOLLAPSE;
  SetPaletteEntries(kFirstAnimated, kAnimatedCount, m_saved + kFirstAnimated);
  if (dc == nullptr) return;
  RGBQUAD table[256];
  ToTable(m_saved, table, 256);
  ::SetDIBColorTable(dc->GetSafeHdc(), 0, 256, table);
}
