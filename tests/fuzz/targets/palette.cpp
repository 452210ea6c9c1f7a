// The palette and its file record (CFadePalette::Read): a palette read is faded through its
// levels, with and without a device context, restored, and written and read back unchanged.
#include <vector>

#include "framework/pictures/DIB.h"
#include "framework/pictures/FadePalette.h"
#include "framework/pictures/dib_bmp.h"
#include "platform/gdi/Dc.h"
#include "tests/fuzz/FuzzSupport.h"

// Feeds the input to a palette as a memory file and stops early if the record is refused. The
// entries are copied out only after the fades have been restored; the same palette then goes
// through a second memory file into a second palette, and the two copies are compared field by
// field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzStartHeadless();
  CMemFile file(data, static_cast<UINT>(size));
  CFadePalette palette;
  if (!palette.Read(&file)) {
    FuzzCheck(palette.GetSafeHandle() == nullptr, "a refused record makes no palette");
    return 0;
  }
  const int count = palette.GetEntryCount();
  // Bytes 2 and 3 hold the entry count, low byte first: 0x10 then 0x01 means 272. Zero entries
  // must have been refused by Read.
  FuzzCheck(count >= 1 && count == (data[2] | (data[3] << 8)), "the palette has the record's entries");

  CDIB screen;
  CDC* dc = MakeImage(&screen, 8, 8, 8) ? screen.GetMemoryDC(nullptr) : nullptr;
  palette.PrepareAnimation();
  // With 16 passed as the last argument, these levels cover both ends, values next to them and 17,
  // one beyond.
  for (int level : {0, 1, 7, 15, 16, 17}) {
    palette.ApplyLevel(nullptr, level, 16);
    if (dc != nullptr) palette.ApplyLevel(dc, level, 16);
  }
  // Must precede GetPaletteEntries, and the release of the screen's context that dc points to.
  palette.Restore(dc);
  screen.ReleaseMemoryDC();

  std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(count));
  palette.GetPaletteEntries(0, static_cast<UINT>(count), entries.data());
  CMemFile out;
  FuzzCheck(palette.Write(&out) != FALSE, "a palette read can be written");
  CMemFile back(out.GetData().data(), static_cast<UINT>(out.GetData().size()));
  CFadePalette again;
  FuzzCheck(again.Read(&back) != FALSE && again.GetEntryCount() == count, "a palette written can be read");
  std::vector<PALETTEENTRY> reread(static_cast<std::size_t>(count));
  again.GetPaletteEntries(0, static_cast<UINT>(count), reread.data());
  for (int i = 0; i < count; ++i) {
    const PALETTEENTRY& a = entries[static_cast<std::size_t>(i)];
    const PALETTEENTRY& b = reread[static_cast<std::size_t>(i)];
    FuzzCheck(a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags,
              "a palette written and read back is unchanged");
  }
  return 0;
}
