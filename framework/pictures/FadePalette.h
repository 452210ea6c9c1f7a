// The palette of a visual-object window: the full-brightness colours of its picture, kept
// as the reference of every fade step, and the palette's file record.
#pragma once
#include "framework/pictures/DIB.h"
#include "platform/gdi/Dc.h"

class CFadePalette : public CPalette {
 public:
  // Windows keeps the first and the last ten entries for itself; fades and animation work on
  // the 236 entries from 10 to 245.
  static constexpr int kFirstAnimated = 10;
  static constexpr int kAnimatedCount = 236;
  static constexpr WORD kVersion = 0x300;

  CFadePalette() = default;

  BOOL CreateFromDIB(const CDIB* image);
  BOOL CopyFrom(CPalette* palette);
  virtual BOOL Read(CFile* file);
  virtual BOOL Write(CFile* file);

  int GetEntryCount() const;  // 0 when it cannot be read
  void PrepareAnimation();
  // The saved colours at level / steps: without a device context into the palette's animated
  // entries, with one into the colour table of the DIB section selected in it.
  void ApplyLevel(CDC* dc, int level, int steps);
  void Restore(CDC* dc);

  const PALETTEENTRY* GetSavedEntries() const { return m_saved; }

  // Every colour channel of the entry times level / steps, truncated; the flags stay.
  static PALETTEENTRY ScaleEntry(const PALETTEENTRY& entry, int level, int steps);

 private:
  // Makes and attaches a palette of the entries, replacing the one held.
  BOOL Build(const PALETTEENTRY* entries, int count);

  PALETTEENTRY m_saved[256] = {};
};
