// Archives made in memory: a bit writer for code streams, a greedy encoder, and the file
// layout of directory, literal table and streams. The archive tests and the fuzz seeds use it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/files/FileTypes.h"

namespace archivetest {

using Bytes = std::vector<BYTE>;

class BitWriter {
 public:
  void Bit(int b) {
    if (m_bits % 8 == 0) m_bytes.push_back(0);
    if (b) m_bytes.back() |= static_cast<BYTE>(0x80 >> (m_bits % 8));
    ++m_bits;
  }
  void Bits(const char* text) {
    for (; *text; ++text) Bit(*text == '1');
  }
  // k one-bits, a zero bit, then k + 1 suffix bits: value 2^(k+1) - 2 + suffix.
  void Code(unsigned value) {
    int k = 0;
    while (value >= (2u << (k + 1)) - 2) ++k;
    for (int i = 0; i < k; ++i) Bit(1);
    Bit(0);
    const unsigned suffix = value - ((2u << k) - 2);
    for (int i = k; i >= 0; --i) Bit((suffix >> i) & 1);
  }
  const Bytes& Data() const { return m_bytes; }

 private:
  Bytes m_bytes;
  std::size_t m_bits = 0;
};

// The literal table used by the encoder: code c stands for the byte c ^ 0x5A.
inline BYTE TableByte(int code) { return static_cast<BYTE>(code ^ 0x5A); }

// Greedy encoder: the longest earlier match of 3 bytes or more, else a literal.
inline Bytes Encode(const Bytes& data) {
  BitWriter out;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t bestLength = 0;
    std::size_t bestDistance = 0;
    for (std::size_t distance = 1; distance <= pos && distance <= 300; ++distance) {
      std::size_t length = 0;
      while (pos + length < data.size() && data[pos + length] == data[pos + length - distance]) ++length;
      if (length > bestLength) {
        bestLength = length;
        bestDistance = distance;
      }
    }
    if (bestLength >= 3) {
      out.Code(static_cast<unsigned>(256 + bestDistance));
      out.Code(static_cast<unsigned>(bestLength - 3));
      pos += bestLength;
    } else {
      out.Code(static_cast<unsigned>(data[pos] ^ 0x5A));
      ++pos;
    }
  }
  return out.Data();
}

struct EntrySpec {
  DWORD size;     // bytes after unpacking, as the directory says
  Bytes stream;   // the code stream
};

inline Bytes BuildArchive(const std::vector<EntrySpec>& entries, const Bytes& table) {
  Bytes file(16 + table.size() + 4, 0xEE);
  std::copy(table.begin(), table.end(), file.begin() + 16);
  DWORD offset = static_cast<DWORD>(276 + 12 * entries.size());
  auto put32 = [&file](DWORD v) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<BYTE>(v >> shift));
  };
  for (const EntrySpec& entry : entries) {
    put32(entry.size);
    put32(offset);
    put32(0xEEEEEEEE);
    offset += static_cast<DWORD>(entry.stream.size());
  }
  for (const EntrySpec& entry : entries) file.insert(file.end(), entry.stream.begin(), entry.stream.end());
  return file;
}

inline Bytes EncoderTable() {
  Bytes table(256);
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = TableByte(c);
  return table;
}

}  // namespace archivetest
