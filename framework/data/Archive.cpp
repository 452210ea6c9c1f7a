// The compressed archive: directory, literal table and the variable-length code streams.
#include <cstring>
#include <new>

#include "framework/data/DataFile.h"

namespace {

constexpr DWORD kCodeTableOffset = 16;
constexpr DWORD kDirectoryOffset = 276;
constexpr DWORD kEntryBytes = 12;
constexpr DWORD kHeaderBytes = kDirectoryOffset + 8;  // up to the first entry's offset word
// Longer prefixes would give values beyond any entry's size (and beyond an int).
constexpr int kMaxPrefix = 29;

DWORD BigEndianAt(const BYTE* bytes) {
  return (static_cast<DWORD>(bytes[0]) << 24) | (static_cast<DWORD>(bytes[1]) << 16) |
         (static_cast<DWORD>(bytes[2]) << 8) | bytes[3];
}

}  // namespace

BOOL CDataFile::OpenArchive(LPCSTR path, DWORD mode) {
  m_directory.clear();
  m_pCodeTable.reset();
  m_nEntries = 0;
  if (!Open(path, mode)) return FALSE;

  bool ok = false;
  try {
    // The entry count is not stored: the first code stream begins right behind the directory.
    // A first offset before the directory or past the end of the file is a damaged archive.
    const DWORD length = FileLength();
    const DWORD first = length >= kHeaderBytes ? ReadU32(kDirectoryOffset + 4, TRUE) : 0;
    if (first >= kDirectoryOffset && first <= length) {
      const DWORD count = (first - kDirectoryOffset) / kEntryBytes;
      std::vector<BYTE> bytes(static_cast<std::size_t>(count) * kEntryBytes);
      auto table = std::make_unique<std::array<BYTE, 256>>();
      if ((count == 0 || ReadAt(kDirectoryOffset, bytes.data(), count * kEntryBytes) == count * kEntryBytes) &&
          ReadAt(kCodeTableOffset, table->data(), 256) == 256) {
        m_directory.resize(count);
        for (DWORD i = 0; i < count; ++i) {
          m_directory[i].size = BigEndianAt(&bytes[i * kEntryBytes]);
          m_directory[i].offset = BigEndianAt(&bytes[i * kEntryBytes + 4]);
        }
        m_pCodeTable = std::move(table);
        m_nEntries = static_cast<int>(count);
        ok = true;
      }
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    m_directory.clear();
    m_pCodeTable.reset();
    m_nEntries = 0;
    Close();
  }
  return ok ? TRUE : FALSE;
}

DWORD CDataFile::GetEntrySize(int index) const {
  if (index < 0 || index >= m_nEntries) return 0;
  return m_directory[static_cast<std::size_t>(index)].size;
}

DWORD CDataFile::ExtractEntry(int index, void* destination, DWORD capacity) {
  if (index < 0 || index >= m_nEntries || !m_pCodeTable) return 0;
  const CArchiveEntry& entry = m_directory[static_cast<std::size_t>(index)];
  if (entry.size > capacity || (destination == nullptr && entry.size > 0)) return 0;
  Seek(static_cast<LONG>(entry.offset), 0);
  auto* bytes = static_cast<BYTE*>(destination);
  if (!Decompress(bytes, entry.size)) {
    std::memset(bytes, 0, entry.size);  // no half picture
    return 0;
  }
  return entry.size;
}

void CDataFile::CloseArchive() {
  Close();
  m_directory.clear();
  m_pCodeTable.reset();
  m_nEntries = 0;
}

// Decodes the code stream at the current position into exactly `size` bytes. False when the
// data ends early or a code is damaged: a prefix too long, a copy from distance 0 or from before
// the start of the entry. A copy running past the end stops at the end.
BOOL CDataFile::Decompress(BYTE* destination, DWORD size) {
  m_nBitBufferUsed = 0;
  m_nBitBufferFill = 0;
  m_nBitsLeft = 0;
  const std::array<BYTE, 256>& table = *m_pCodeTable;
  DWORD produced = 0;
  while (produced < size) {
    const int code = ReadCode();
    if (code < 0) return FALSE;
    if (code < 256) {
      destination[produced++] = table[static_cast<std::size_t>(code)];
      continue;
    }
    const DWORD distance = static_cast<DWORD>(code - 256);
    const int length = ReadCode();
    if (length < 0 || distance == 0 || distance > produced) return FALSE;
    DWORD count = static_cast<DWORD>(length) + 3;
    if (count > size - produced) count = size - produced;
    for (DWORD i = 0; i < count; ++i, ++produced) destination[produced] = destination[produced - distance];
  }
  return TRUE;
}

int CDataFile::ReadBit() {
  if (m_nBitsLeft == 0) {
    if (m_nBitBufferUsed == m_nBitBufferFill) {
      m_nBitBufferFill = Read(m_bitBuffer.data(), static_cast<DWORD>(m_bitBuffer.size()));
      m_nBitBufferUsed = 0;
      if (m_nBitBufferFill == 0) return -1;
    }
    m_nCurrentByte = m_bitBuffer[m_nBitBufferUsed++];
    m_nBitsLeft = 8;
  }
  --m_nBitsLeft;
  return (m_nCurrentByte >> m_nBitsLeft) & 1;
}

int CDataFile::ReadCode() {
  int prefix = 0;
  for (;;) {
    const int bit = ReadBit();
    if (bit < 0) return -1;
    if (bit == 0) break;
    if (++prefix > kMaxPrefix) return -1;
  }
  int suffix = 0;
  for (int i = 0; i <= prefix; ++i) {
    const int bit = ReadBit();
    if (bit < 0) return -1;
    suffix = (suffix << 1) | bit;
  }
  return (1 << (prefix + 1)) - 2 + suffix;
}
