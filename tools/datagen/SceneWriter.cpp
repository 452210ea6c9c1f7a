/*
 * Builds three picture files in memory and writes them out. Halls, framed pictures, figures and
 * tables are drawn on 8-bit canvases and taken over as bare pixel rows. SceneArchiveEntries gives
 * its pictures to ArchiveImage, which packs them with variable-length codes behind a literal table
 * and a directory; the figure and table files are plain concatenations with neither. The files
 * store no ids, so a picture's place in the sequence is what identifies it, and the loops have to
 * keep their order.
 */
#include "tools/datagen/SceneWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "events/scenes/ScenePictures.h"
#include "framework/pictures/Canvas8.h"
#include "platform/files/Files.h"

namespace {

using Bytes = std::vector<u8>;

// The colour of a hall style by day; its night hall takes the colour 8 indexes further, the
// darker shade of the same hue.
constexpr u8 kHallColour[7] = {40, 56, 72, 88, 104, 120, 136};
// Wall, columns and floor use the indexes base to base + 5, so a shift of 8 keeps night clear of
// day and below the next style: style 0 has 40..45 by day and 48..53 by night, style 1 starts at
// 56.
constexpr u8 kNightShift = 8;

// Canvas rows lie m_nStride bytes apart, so they are copied one at a time; the result has no
// padding between rows.
Bytes Pixels(const CCanvas8& canvas) {
  Bytes out(static_cast<std::size_t>(canvas.m_nWidth) * canvas.m_nHeight);
  for (int y = 0; y < canvas.m_nHeight; ++y)
    std::copy_n(canvas.m_pPixels + static_cast<std::size_t>(y) * canvas.m_nStride, canvas.m_nWidth,
                out.begin() + static_cast<std::ptrdiff_t>(y) * canvas.m_nWidth);
  return out;
}

void Label(CCanvas8& canvas, int x, int y, int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  canvas.DrawOutlinedText(static_cast<s16>(x), static_cast<s16>(y), text, 223, 1);
}

// A hall: the wall with its columns above, the tiled floor below.
Bytes Hall(int entry) {
  const int style = entry % 7;
  const u8 base = static_cast<u8>(kHallColour[style] + (entry >= 7 ? kNightShift : 0));
  CCanvas8 c(kStageWidth, kStageHeight);
  c.m_nColor = base;
  c.DrawRect(0, 0, kStageWidth, 200, 1);
  c.m_nColor = static_cast<u8>(base + 2);
  for (int x = 40 + style * 6; x < kStageWidth; x += 120 - style * 8) c.DrawRect(static_cast<s16>(x), 0, 24, 200, 1);
  for (int y = 200; y < kStageHeight; y += 40)
    for (int x = 0; x < kStageWidth; x += 40) {
      c.m_nColor = static_cast<u8>(base + 4 + ((x / 40 + y / 40) & 1));
      c.DrawRect(static_cast<s16>(x), static_cast<s16>(y), 40, 40, 1);
    }
  Label(c, 8, 8, entry);
  return Pixels(c);
}

// A picture of the size, framed, its entry number in the middle.
Bytes Numbered(int entry, int width, int height, u8 colour) {
  CCanvas8 c(static_cast<s16>(width), static_cast<s16>(height));
  c.Fill(colour);
  c.m_nColor = static_cast<u8>(colour + 3);
  c.DrawRect(1, 1, static_cast<s16>(width - 3), static_cast<s16>(height - 3), 0);
  Label(c, width / 2 - 8, height / 2 - 8, entry);
  return Pixels(c);
}

Bytes PanelBackground() {
  Bytes out(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) out[static_cast<std::size_t>(y * 64 + x)] = static_cast<u8>(((x / 8 + y / 8) & 1) ? 150 : 151);
  return out;
}

// The kind of a figure id and its colour.
u8 FigureColour(u32 id) {
  if (id <= 20) return 200;   // generals
  if (id <= 68) return 168;   // consorts
  if (id <= 114) return 137;  // other persons
  if (id <= 121) return 210;  // a unit's general
  if (id <= 131) return 180;  // musicians
  if (id <= 155) return 190;  // dancers
  return 230;
}

// A standing figure in the picture: head, body of a width and slant of its own, the id on it.
Bytes Figure(u32 id) {
  const int w = CSceneSprites::Width(id);
  const int h = CSceneSprites::Height(id);
  CCanvas8 c(static_cast<s16>(w), static_cast<s16>(h));
  const u8 colour = FigureColour(id);
  // Separate remainders vary head, lean, shoulders and hem. Id 30 gets a head of 14, a centre one
  // pixel left of the middle, shoulders of 10 and a hem of 23 where the width allows it.
  const int head = 10 + static_cast<int>(id % 4) * 2;
  const int cx = w / 2 + static_cast<int>(id % 7) - 3;
  c.m_nColor = static_cast<u8>(colour + 1);
  c.DrawRect(static_cast<s16>(cx - head / 2), 2, static_cast<s16>(head), static_cast<s16>(head), 1);
  const int top = head + 4;
  const int shoulder = 10 + static_cast<int>(id % 5) * 3;
  const int hem = std::min(w / 2 - 1, 14 + static_cast<int>(id % 9) * 3);
  c.m_nColor = colour;
  for (int y = top; y < h; ++y) {
    // The half width runs in a straight line from shoulder towards hem; hem may be the smaller
    // one, and the body then narrows downwards.
    const int half = shoulder + (hem - shoulder) * (y - top) / std::max(1, h - top);
    const int x0 = std::max(0, cx - half);
    const int x1 = std::min(w - 1, cx + half);
    c.DrawRect(static_cast<s16>(x0), static_cast<s16>(y), static_cast<s16>(x1 - x0 + 1), 1, 1);
  }
  Label(c, cx - 12, h / 2, static_cast<int>(id));
  return Pixels(c);
}

Bytes Table(u32 style) {
  const bool large = CSceneProps::IsLargeTable(style);
  const int w = large ? 148 : 64;
  const int h = large ? 94 : 48;
  CCanvas8 c(static_cast<s16>(w), static_cast<s16>(h));
  c.m_nColor = static_cast<u8>(kHallColour[style] + 6);
  c.DrawRect(0, 0, static_cast<s16>(w), static_cast<s16>(h * 2 / 3), 1);
  c.DrawRect(2, static_cast<s16>(h * 2 / 3), 6, static_cast<s16>(h / 3), 1);
  c.DrawRect(static_cast<s16>(w - 8), static_cast<s16>(h * 2 / 3), 6, static_cast<s16>(h / 3), 1);
  Label(c, w / 2 - 4, 4, static_cast<int>(style));
  return Pixels(c);
}

// Bits fill each byte from the top, and the unused low bits of the last byte stay zero. One writer
// serves one stream: Take moves the bytes out but does not reset m_bits.
class CBitWriter {
 public:
  void Bit(int b) {
    if (m_bits % 8 == 0) m_bytes.push_back(0);
    if (b) m_bytes.back() |= static_cast<u8>(0x80 >> (m_bits % 8));
    ++m_bits;
  }
  // k one-bits, a zero bit, k + 1 suffix bits: the value 2^(k+1) - 2 + suffix.
  void Code(u32 value) {
    // k is the smallest group that holds the value: 0 and 1 take two bits, 2..5 four, 6..13 six.
    // Value 5 has k = 1 and suffix 5 - 2 = 3, written as 1 0 11.
    int k = 0;
    while (value >= (2u << (k + 1)) - 2) ++k;
    for (int i = 0; i < k; ++i) Bit(1);
    Bit(0);
    const u32 suffix = value - ((2u << k) - 2);
    for (int i = k; i >= 0; --i) Bit(static_cast<int>((suffix >> i) & 1));
  }
  Bytes Take() { return std::move(m_bytes); }

 private:
  Bytes m_bytes;
  std::size_t m_bits = 0;
};

// The source may overlap the bytes being matched: five equal bytes become one literal and a copy
// of length 4 at distance 1, so a reader has to copy forward byte by byte. The caller makes sure
// that pos is not below distance.
std::size_t MatchLength(const Bytes& data, std::size_t pos, std::size_t distance) {
  std::size_t n = 0;
  while (pos + n < data.size() && data[pos + n] == data[pos + n - distance]) ++n;
  return n;
}

void Put32(Bytes& out, u32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<u8>(v >> shift));
}

}  // namespace

std::vector<std::vector<u8>> SceneArchiveEntries() {
  std::vector<Bytes> entries;
  for (u32 n = 0; n < kSceneArchiveEntries; ++n) {
    const CScenePictureSize size = SceneArchiveEntrySize(n);
    if (n < 14)
      entries.push_back(Hall(static_cast<int>(n)));
    else if (n == kPanelBackgroundEntry)
      entries.push_back(PanelBackground());
    else
      entries.push_back(Numbered(static_cast<int>(n), size.cx, size.cy, static_cast<u8>(20 + n * 4)));
  }
  return entries;
}

std::vector<u8> ArchiveImage(const std::vector<std::vector<u8>>& entries, const std::vector<int>& rowWidths) {
  // The most frequent bytes take the shortest literal codes.
  std::array<u32, 256> counts{};
  for (const Bytes& e : entries)
    for (u8 b : e) ++counts[b];
  std::array<u8, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<u8>(i);
  // The sort is stable, so bytes of equal count stay in numeric order and the result is
  // repeatable. The table leads from code to byte and goes into the file; codeOf is its inverse
  // for the encoder.
  std::stable_sort(table.begin(), table.end(), [&counts](u8 a, u8 b) { return counts[a] > counts[b]; });
  std::array<u32, 256> codeOf{};
  for (u32 c = 0; c < 256; ++c) codeOf[table[c]] = c;

  std::vector<Bytes> streams;
  for (std::size_t n = 0; n < entries.size(); ++n) {
    const Bytes& data = entries[n];
    const std::size_t row = n < rowWidths.size() ? static_cast<std::size_t>(rowWidths[n]) : 0;
    CBitWriter out;
    std::size_t pos = 0;
    while (pos < data.size()) {
      std::size_t best = pos >= 1 ? MatchLength(data, pos, 1) : 0;
      std::size_t distance = 1;
      // A row of 1 would repeat the test just made and 0 means no row copies; pos >= row prevents
      // a read before the data. On a tie distance 1 stays, as its code is never longer.
      if (row > 1 && pos >= row) {
        const std::size_t up = MatchLength(data, pos, row);
        if (up > best) {
          best = up;
          distance = row;
        }
      }
      // Lengths are stored less 3, so a shorter match has no code and its first byte goes out as a
      // literal. Codes 0..255 are literals and 256 + distance is a copy: ten bytes at distance 1
      // become 257, then 7.
      if (best >= 3) {
        out.Code(static_cast<u32>(256 + distance));
        out.Code(static_cast<u32>(best - 3));
        pos += best;
      } else {
        out.Code(codeOf[data[pos]]);
        ++pos;
      }
    }
    streams.push_back(out.Take());
  }

  // The header, the code table and four zero bytes.
  Bytes file(16 + table.size() + 4, 0);
  std::copy(table.begin(), table.end(), file.begin() + 16);
  // Offsets count from the start of the file: 16 + 256 + 4 bytes, then 12 for each directory
  // record, so with two entries the first stream starts at 300. A stream has no end code; the
  // unpacked size in its record tells where it stops.
  u32 offset = static_cast<u32>(276 + 12 * entries.size());
  for (std::size_t n = 0; n < entries.size(); ++n) {
    Put32(file, static_cast<u32>(entries[n].size()));
    Put32(file, offset);
    Put32(file, 0);
    offset += static_cast<u32>(streams[n].size());
  }
  for (const Bytes& s : streams) file.insert(file.end(), s.begin(), s.end());
  return file;
}

std::vector<u8> SceneFiguresImage() {
  Bytes file;
  file.reserve(CSceneSprites::kFileBytes);
  for (u32 id = 0; id < CSceneSprites::kPictures; ++id) {
    const Bytes f = Figure(id);
    file.insert(file.end(), f.begin(), f.end());
  }
  return file;
}

std::vector<u8> ScenePropsImage() {
  Bytes file;
  for (u32 style = 0; style < CSceneProps::kStyles; ++style) {
    const Bytes t = Table(style);
    file.insert(file.end(), t.begin(), t.end());
  }
  return file;
}

bool WriteSceneFiles(const std::string& folder) {
  if (!MakeFolders(folder)) return false;
  std::vector<int> widths;
  for (u32 n = 0; n < kSceneArchiveEntries; ++n) widths.push_back(SceneArchiveEntrySize(n).cx);
  // All three images are built before the first write. The writes stop at the first failure, and
  // files already written stay in place.
  const Bytes archive = ArchiveImage(SceneArchiveEntries(), widths);
  const Bytes figures = SceneFiguresImage();
  const Bytes props = ScenePropsImage();
  return WriteFileReplacingAtPath(folder + "/SmBack.zd", archive.data(), archive.size()) &&
         WriteFileReplacingAtPath(folder + "/SmChara.zd", figures.data(), figures.size()) &&
         WriteFileReplacingAtPath(folder + "/SmKomono.zd", props.data(), props.size());
}
