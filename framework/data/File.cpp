// The class library's file over the kernel's file functions, and the memory file.
#include "framework/data/File.h"

#include <cstring>

#include "platform/files/Files.h"

// CFile

CFile::~CFile() { CFile::Close(); }

// A file already open is closed first, even if the new open then fails. With modeCreate an
// existing file is emptied; without it the file must exist. Access bits that match neither write
// mode give read access.
BOOL CFile::Open(LPCSTR name, UINT flags) {
  Close();
  DWORD access = GENERIC_READ;
  if ((flags & 3) == modeWrite) access = GENERIC_WRITE;
  if ((flags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;
  const DWORD disposition = (flags & modeCreate) != 0 ? CREATE_ALWAYS : OPEN_EXISTING;
  m_hFile = CreateFile(name, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen() ? TRUE : FALSE;
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

// Gives 0 for a closed file, a failed read and the end of the file alike.
UINT CFile::Read(void* buffer, UINT count) {
  DWORD read = 0;
  if (!IsOpen() || !ReadFile(m_hFile, buffer, count, &read, nullptr)) return 0;
  return read;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  DWORD written = 0;
  if (!IsOpen() || !WriteFile(m_hFile, buffer, count, &written, nullptr)) return FALSE;
  return written == count ? TRUE : FALSE;
}

LONG CFile::Seek(LONG offset, UINT from) {
  if (!IsOpen() || from > end) return -1;
  // The SeekPosition values are passed straight through, as they equal FILE_BEGIN, FILE_CURRENT
  // and FILE_END. Positions that do not fit a LONG are reported as -1.
  const DWORD position = SetFilePointer(m_hFile, offset, nullptr, from);
  if (position == INVALID_SET_FILE_POINTER || position > 0x7FFFFFFFu) return -1;
  return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const {
  if (!IsOpen()) return 0;
  // Moving by 0 from the current place returns the position without changing it.
  const DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
  return position == INVALID_SET_FILE_POINTER ? 0 : position;
}

DWORD CFile::GetLength() const {
  if (!IsOpen()) return 0;
  const DWORD length = GetFileSize(m_hFile, nullptr);
  return length == INVALID_FILE_SIZE ? 0 : length;
}

// CMemFile

CMemFile::CMemFile(const void* data, UINT size)
    : m_pView(static_cast<const BYTE*>(data)), m_nViewSize(data != nullptr ? size : 0) {}

BOOL CMemFile::Open(LPCSTR, UINT) { return FALSE; }

// Drops the view as well as the own bytes, so a former read-only view becomes an empty, writable
// file.
void CMemFile::Close() {
  m_pView = nullptr;
  m_nViewSize = 0;
  m_data.clear();
  m_nPosition = 0;
}

DWORD CMemFile::GetLength() const {
  return m_pView != nullptr ? m_nViewSize : static_cast<DWORD>(m_data.size());
}

UINT CMemFile::Read(void* buffer, UINT count) {
  const DWORD length = GetLength();
  // The position may lie past the end after a Seek; this test keeps the subtraction below from
  // wrapping around.
  if (buffer == nullptr || m_nPosition >= length) return 0;
  const UINT n = count < length - m_nPosition ? count : length - m_nPosition;
  std::memcpy(buffer, Contents() + m_nPosition, n);
  m_nPosition += n;
  return n;
}

BOOL CMemFile::Write(const void* buffer, UINT count) {
  if (m_pView != nullptr) return FALSE;  // a view of someone else's bytes
  if (count == 0) return TRUE;
  // Seek and Write both keep the position of a writable file at or below 0x7FFFFFFF, so this
  // subtraction cannot wrap and the new end stays within the same limit.
  if (buffer == nullptr || count > 0x7FFFFFFFu - m_nPosition) return FALSE;
  const std::size_t endPos = static_cast<std::size_t>(m_nPosition) + count;
  // Grows the block only when the write passes its end. With 4 bytes held and 2 written at
  // position 6, the size becomes 8 and bytes 4 and 5 are zero.
  if (endPos > m_data.size()) m_data.resize(endPos, 0);
  std::memcpy(m_data.data() + m_nPosition, buffer, count);
  m_nPosition = static_cast<DWORD>(endPos);
  return TRUE;
}

LONG CMemFile::Seek(LONG offset, UINT from) {
  long long base = 0;
  if (from == current) base = m_nPosition;
  else if (from == end) base = GetLength();
  else if (from != begin) return -1;
  const long long position = base + offset;
  if (position < 0 || position > 0x7FFFFFFF) return -1;
  m_nPosition = static_cast<DWORD>(position);  // past the end reads nothing; a write fills the gap
  return static_cast<LONG>(position);
}
