// fontgen: reads GNU Unifont's unifont.hex and writes the game's font as a C++ table of the
// glyphs code page 949 can name, so the program carries its font.
//
//   fontgen <unifont.hex> <FontTable.cpp>
//
// Single bytes are 8 x 16, double-byte characters 16 x 16. Each code is mapped to Unicode through
// iconv; a code with no character or no glyph gets a hollow box. Rows are stored top to bottom,
// the leftmost pixel in the most significant bit.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLeadFirst = 0x81;
constexpr int kLeadLast = 0xFE;
constexpr int kLeadCount = kLeadLast - kLeadFirst + 1;
constexpr int kTrailCount = 26 + 26 + 126;

using Narrow = std::array<std::uint8_t, 16>;
using Wide = std::array<std::uint8_t, 32>;

// Unifont glyphs are 16 rows of 8 or 16 pixels.
struct HexGlyph {
  int width = 0;
  std::vector<std::uint8_t> rows;  // width / 8 bytes a row
};

int TrailByte(int index) {
  if (index < 26) return 0x41 + index;
  if (index < 52) return 0x61 + index - 26;
  return 0x81 + index - 52;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ReadHex(const char* path, std::unordered_map<std::uint32_t, HexGlyph>& glyphs) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "fontgen: cannot open " << path << "\n";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    const std::string digits = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    bool ok = colon != std::string::npos && colon >= 4 && colon <= 6 &&
              (digits.size() == 32 || digits.size() == 64);
    std::uint32_t code = 0;
    for (std::size_t i = 0; ok && i < colon; ++i) {
      const int d = HexDigit(line[i]);
      ok = d >= 0;
      code = code * 16 + static_cast<std::uint32_t>(d < 0 ? 0 : d);
    }
    HexGlyph glyph;
    glyph.width = digits.size() == 64 ? 16 : 8;
    for (std::size_t i = 0; ok && i < digits.size(); i += 2) {
      const int hi = HexDigit(digits[i]);
      const int lo = HexDigit(digits[i + 1]);
      ok = hi >= 0 && lo >= 0;
      glyph.rows.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    if (!ok) {
      std::cerr << "fontgen: " << path << ":" << lineNo << ": not a glyph line\n";
      return false;
    }
    glyphs[code] = std::move(glyph);
  }
  if (glyphs.empty()) {
    std::cerr << "fontgen: " << path << " holds no glyphs\n";
    return false;
  }
  return true;
}

// The one Unicode character a code page 949 sequence stands for, or -1.
long ToUnicode(iconv_t cd, const std::string& bytes) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in = bytes;
  char* src = in.data();
  std::size_t srcLeft = in.size();
  unsigned char out[16];
  char* dst = reinterpret_cast<char*>(out);
  std::size_t dstLeft = sizeof out;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) return -1;
  if (sizeof out - dstLeft != 4) return -1;
  return static_cast<long>(out[0]) | static_cast<long>(out[1]) << 8 | static_cast<long>(out[2]) << 16 |
         static_cast<long>(out[3]) << 24;
}

Narrow NarrowBox() {
  Narrow g{};
  g[2] = g[13] = 0x7E;
  for (int r = 3; r < 13; ++r) g[r] = 0x42;
  return g;
}

Wide WideBox() {
  Wide g{};
  g[2 * 2] = g[2 * 13] = 0x7F;
  g[2 * 2 + 1] = g[2 * 13 + 1] = 0xFE;
  for (int r = 3; r < 13; ++r) {
    g[2 * r] = 0x40;
    g[2 * r + 1] = 0x02;
  }
  return g;
}

void WriteBytes(std::ostream& out, const std::uint8_t* bytes, int count) {
  static const char kDigits[] = "0123456789ABCDEF";
  out << "{";
  for (int i = 0; i < count; ++i) {
    out << (i ? ",0x" : "0x") << kDigits[bytes[i] >> 4] << kDigits[bytes[i] & 15];
  }
  out << "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen <unifont.hex> <FontTable.cpp>\n";
    return 2;
  }
  std::unordered_map<std::uint32_t, HexGlyph> hex;
  if (!ReadHex(argv[1], hex)) return 1;
  iconv_t cd = iconv_open("UTF-32LE", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::cerr << "fontgen: iconv cannot convert from CP949\n";
    return 1;
  }

  // Single bytes: printable ASCII from Unifont, control codes blank, the rest a box unless
  // code page 949 gives the byte a character of its own.
  std::vector<Narrow> narrow(256, Narrow{});
  int narrowFound = 0;
  for (int b = 0; b < 256; ++b) {
    if (b < 0x20 || b == 0x7F) continue;
    narrow[b] = NarrowBox();
    const long u = ToUnicode(cd, std::string(1, static_cast<char>(b)));
    const auto it = u < 0 ? hex.end() : hex.find(static_cast<std::uint32_t>(u));
    if (it == hex.end() || it->second.width != 8) continue;
    for (int r = 0; r < 16; ++r) narrow[b][r] = it->second.rows[r];
    ++narrowFound;
  }

  // Double bytes: every lead and trail code page 949 allows, indexed directly; glyph 0 is the box.
  std::vector<Wide> wide{WideBox()};
  std::map<Wide, int> seen{{wide[0], 0}};
  std::vector<int> index(kLeadCount * kTrailCount, 0);
  int mapped = 0;
  int missing = 0;
  for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
    for (int t = 0; t < kTrailCount; ++t) {
      const std::string code{static_cast<char>(lead), static_cast<char>(TrailByte(t))};
      const long u = ToUnicode(cd, code);
      if (u < 0) continue;
      ++mapped;
      const auto it = hex.find(static_cast<std::uint32_t>(u));
      if (it == hex.end()) {
        ++missing;
        continue;
      }
      Wide g{};
      for (int r = 0; r < 16; ++r) {
        if (it->second.width == 16) {
          g[2 * r] = it->second.rows[2 * r];
          g[2 * r + 1] = it->second.rows[2 * r + 1];
        } else {  // a narrow glyph sits in the middle of the cell
          const unsigned v = static_cast<unsigned>(it->second.rows[r]) << 4;
          g[2 * r] = static_cast<std::uint8_t>(v >> 8);
          g[2 * r + 1] = static_cast<std::uint8_t>(v & 0xFF);
        }
      }
      auto [pos, added] = seen.emplace(g, static_cast<int>(wide.size()));
      if (added) wide.push_back(g);
      index[(lead - kLeadFirst) * kTrailCount + t] = pos->second;
    }
  }
  iconv_close(cd);
  if (mapped == 0 || narrowFound < 95) {
    std::cerr << "fontgen: iconv's CP949 names no characters; is the C library's gconv installed?\n";
    return 1;
  }
  if (wide.size() > 0xFFFF) {
    std::cerr << "fontgen: too many glyphs\n";
    return 1;
  }

  const std::string target = argv[2];
  const std::string temp = target + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << "// Generated by fontgen from GNU Unifont; do not edit.\n"
        << "// " << mapped << " double-byte codes, " << wide.size() << " glyphs, " << missing
        << " codes without a glyph.\n"
        << "#include \"platform/gdi/FontTable.h\"\n\n"
        << "namespace font_table {\n\n"
        << "const std::uint8_t kNarrow[256][16] = {\n";
    for (int b = 0; b < 256; ++b) {
      WriteBytes(out, narrow[b].data(), 16);
      out << ",\n";
    }
    out << "};\n\nconst std::uint16_t kWideIndex[kLeadCount][kTrailCount] = {\n";
    for (int l = 0; l < kLeadCount; ++l) {
      out << "{";
      for (int t = 0; t < kTrailCount; ++t) out << (t ? "," : "") << index[l * kTrailCount + t];
      out << "},\n";
    }
    out << "};\n\nconst int kWideCount = " << wide.size() << ";\n\n"
        << "const std::uint8_t kWide[" << wide.size() << "][32] = {\n";
    for (const Wide& g : wide) {
      WriteBytes(out, g.data(), 32);
      out << ",\n";
    }
    out << "};\n\n}  // namespace font_table\n";
    out.close();
    if (!out) {
      std::cerr << "fontgen: cannot write " << temp << "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    std::cerr << "fontgen: cannot write " << target << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
