// File wrappers, global memory blocks and the data file.
#include "framework/data/DataFile.h"

#include <cstring>
#include <new>

#include "platform/files/Files.h"

namespace {

constexpr DWORD kChunk = 512;  // a memory image is read in chunks of this size

// A null name counts as not too long here, so callers test for null themselves. With MAX_PATH at
// 260, a name of 259 characters passes and one of 260 does not, which leaves room for the
// terminator.
bool IsNameTooLong(LPCSTR name) { return name != nullptr && std::strlen(name) > MAX_PATH - 1; }

}  // namespace

// Tries to create the file first and truncates only when the error says the name is already taken.
// Any other error, such as a missing folder, comes back as INVALID_HANDLE_VALUE. The share mode is
// 0, so a second open fails until this handle is closed.
HANDLE CreateFileForWrite(LPCSTR name) {
  HANDLE file = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Read at once, because a later system call may overwrite the thread's last error.
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      file = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_ARCHIVE,
                        nullptr);
    }
  }
  return file;
}

HANDLE OpenExistingFile(LPCSTR name, int access) {
  DWORD rights = GENERIC_READ;
  if (access == 1) rights = GENERIC_WRITE;
  if (access == 2) rights = GENERIC_READ | GENERIC_WRITE;
  return CreateFile(name, rights, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Mode 3 goes through CreateFileForWrite, so opening with it empties a file that already exists.
BOOL OpenFileByMode(HANDLE* handle, LPCSTR name, int mode) {
  if (handle == nullptr || mode < 0 || mode > 3) return FALSE;
  if (name == nullptr || IsNameTooLong(name)) {
    *handle = INVALID_HANDLE_VALUE;
    return FALSE;
  }
  *handle = mode == 3 ? CreateFileForWrite(name) : OpenExistingFile(name, mode);
  return *handle != INVALID_HANDLE_VALUE ? TRUE : FALSE;
}

// A failed read and the end of the file both give 0, so callers cannot tell them apart.
DWORD ReadFileBytes(HANDLE handle, void* buffer, DWORD count) {
  DWORD read = 0;
  if (!ReadFile(handle, buffer, count, &read, nullptr)) return 0;
  return read;
}

// There is no separate error result: a count smaller than asked for is the only sign of a failed
// or partial write.
DWORD WriteFileBytes(HANDLE handle, const void* buffer, DWORD count) {
  DWORD written = 0;
  WriteFile(handle, buffer, count, &written, nullptr);
  return written;
}

DWORD SeekFileHandle(HANDLE handle, LONG offset, int method) {
  return SetFilePointer(handle, offset, nullptr, static_cast<DWORD>(method));
}

void CloseFileHandle(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

// CGlobalBlock

BOOL CGlobalBlock::Alloc(DWORD size) {
  // A held block is never resized or replaced; Free must come first, so pointers from PtrAt stay
  // valid until then.
  if (m_bAllocated) return FALSE;
  m_hMemory = GlobalAlloc(GMEM_FIXED, size);
  if (m_hMemory == nullptr) return FALSE;
  m_nSize = size;
  m_pData = static_cast<BYTE*>(GlobalLock(m_hMemory));
  m_bAllocated = TRUE;
  return TRUE;
}

// Harmless when nothing is held, so the destructor may run after an explicit Free.
void CGlobalBlock::Free() {
  if (!m_bAllocated) return;
  GlobalUnlock(m_hMemory);
  GlobalFree(m_hMemory);
  m_hMemory = nullptr;
  m_pData = nullptr;
  m_nSize = 0;
  m_bAllocated = FALSE;
}

BYTE* CGlobalBlock::PtrAt(DWORD offset) const {
  if (!m_bAllocated) return nullptr;
  // The end pointer returned for a large offset is one past the last byte and must not be read or
  // written through.
  return m_pData + (offset < m_nSize ? offset : m_nSize);
}

DWORD CGlobalBlock::ReadAt(DWORD offset, void* buffer, DWORD count) const {
  if (!m_bAllocated || buffer == nullptr) return 0;
  const DWORD start = offset < m_nSize ? offset : m_nSize;
  // The room left is found by subtraction, because offset + count could wrap around in 32 bits. In
  // a block of 1000 bytes, offset 900 with count 200 copies 100 bytes, and offset 2000 is pulled
  // back to 1000 and copies none.
  const DWORD n = count < m_nSize - start ? count : m_nSize - start;
  if (n > 0) std::memcpy(buffer, m_pData + start, n);
  return n;
}

// Clamps like ReadAt: bytes that do not fit are dropped and the result tells how many were stored.
DWORD CGlobalBlock::WriteAt(DWORD offset, const void* buffer, DWORD count) {
  if (!m_bAllocated || buffer == nullptr) return 0;
  const DWORD start = offset < m_nSize ? offset : m_nSize;
  const DWORD n = count < m_nSize - start ? count : m_nSize - start;
  if (n > 0) std::memcpy(m_pData + start, buffer, n);
  return n;
}

// CDataFile

CDataFile::~CDataFile() {
  Close();
  FreeMemoryImage();
}

BOOL CDataFile::Open(LPCSTR path, DWORD mode) {
  if (path == nullptr || IsNameTooLong(path)) return FALSE;
  Close();  // a file kept open from an earlier Open
  m_strPath = path;  // our own copy: the caller's text need not outlive us
  // The low byte is the OpenFileByMode mode and the flags sit above it: 0x202 means mode 2 with
  // DATAFILE_KEEP_OPEN.
  m_nMode = mode & 0xFF;

  // Opens the file once to learn whether the path and mode work. The probe must be closed before
  // the opens below, since files are opened without sharing.
  HANDLE probe = INVALID_HANDLE_VALUE;
  if (!OpenFileByMode(&probe, m_strPath.c_str(), static_cast<int>(m_nMode))) return FALSE;
  CloseFileHandle(probe);

  if (m_bInMemory) return TRUE;
  m_nPosition = 0;
  m_bInMemory = FALSE;
  m_bKeepOpen = FALSE;
  // A failed load is not an error: control falls through and the file is read through a handle
  // instead. Once an image is loaded, no handle is kept, even if DATAFILE_KEEP_OPEN is set too.
  if ((mode & DATAFILE_IN_MEMORY) != 0 && LoadMemoryImage() >= 0) {
    m_bInMemory = TRUE;
    return TRUE;
  }
  if ((mode & DATAFILE_KEEP_OPEN) == 0) return TRUE;
  if (!OpenFileByMode(&m_hFile, m_strPath.c_str(), static_cast<int>(m_nMode))) return FALSE;
  m_bKeepOpen = TRUE;
  return TRUE;
}

int CDataFile::LoadMemoryImage() {
  HANDLE file = INVALID_HANDLE_VALUE;
  if (!OpenFileByMode(&file, m_strPath.c_str(), static_cast<int>(m_nMode))) return -1;
  const DWORD length = SeekFileHandle(file, 0, 2);
  // The length is returned as an int and chunk offsets are passed as LONG, so 2 GB and more is
  // refused.
  if (length == INVALID_SET_FILE_POINTER || length > 0x7FFFFFFFu) {
    CloseFileHandle(file);
    return -1;
  }
  auto* block = new (std::nothrow) CGlobalBlock;
  if (block == nullptr) {
    CloseFileHandle(file);
    return -1;
  }
  if (!block->Alloc(length)) {
    delete block;
    CloseFileHandle(file);
    return -1;
  }
  BYTE chunk[kChunk];
  // Stops at the first short read. A file of 1300 bytes gives 512, 512 and 276; one of 1024 gives
  // 512, 512 and then 0.
  for (DWORD offset = 0;; offset += kChunk) {
    if (SeekFileHandle(file, static_cast<LONG>(offset), 0) == INVALID_SET_FILE_POINTER) break;
    const DWORD read = ReadFileBytes(file, chunk, kChunk);
    block->WriteAt(offset, chunk, read);
    if (read < kChunk) break;
  }
  CloseFileHandle(file);
  // The old image is released only now, so the failures above leave it as it was.
  if (m_pImage != nullptr) {
    m_pImage->Free();
    delete m_pImage;
  }
  m_pImage = block;
  m_nSize = length;
  return static_cast<int>(length);
}

void CDataFile::FreeMemoryImage() {
  if (!m_bInMemory) return;
  m_pImage->Free();
  delete m_pImage;
  m_pImage = nullptr;
  m_bInMemory = FALSE;
}

// The path and mode are kept, so a later ReadAt still works by opening the file for that one read.
void CDataFile::Close() {
  if (!m_bKeepOpen) return;
  CloseFileHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bKeepOpen = FALSE;
}

DWORD CDataFile::FileLength() {
  if (m_bInMemory) return m_nSize;
  if (m_bKeepOpen) {
    // This moves the kept handle's file pointer to the end. Seek and ReadAt both set the pointer
    // again afterwards, so they do not depend on where it was left.
    const DWORD length = SeekFileHandle(m_hFile, 0, 2);
    return length == INVALID_SET_FILE_POINTER ? 0 : length;
  }
  HANDLE file = INVALID_HANDLE_VALUE;
  if (!OpenFileByMode(&file, m_strPath.c_str(), static_cast<int>(m_nMode))) return 0;
  const DWORD length = SeekFileHandle(file, 0, 2);
  CloseFileHandle(file);
  return length == INVALID_SET_FILE_POINTER ? 0 : length;
}

// Origin 0 stores the offset unclamped, while origins 1 and 2 keep the result between 0 and the
// file length. Origin 2 counts back from the end: in a file of 100 bytes, Seek(16, 2) gives 84. An
// unknown origin changes nothing.
DWORD CDataFile::Seek(LONG offset, int origin) {
  if (origin < 0 || origin > 2) return m_nPosition;
  if (origin == 0) {
    m_nPosition = static_cast<DWORD>(offset);
  } else {
    // A memory image has its size; a file read through its handle is asked for its length.
    const long long size = FileLength();
    long long position = origin == 1 ? static_cast<long long>(m_nPosition) + offset : size - offset;
    if (position < 0) position = 0;
    if (position > size) position = size;
    m_nPosition = static_cast<DWORD>(position);
  }
  if (m_bKeepOpen) SeekFileHandle(m_hFile, static_cast<LONG>(m_nPosition), 0);
  return m_nPosition;
}

DWORD CDataFile::ReadAt(DWORD position, void* buffer, DWORD count) {
  DWORD read = 0;
  if (m_bInMemory) {
    read = m_pImage->ReadAt(position, buffer, count);
  } else {
    // Uses the kept handle if there is one; otherwise the file is opened for this read alone and
    // closed again below.
    HANDLE file = m_hFile;
    bool opened = false;
    if (!m_bKeepOpen) opened = OpenFileByMode(&file, m_strPath.c_str(), static_cast<int>(m_nMode)) != FALSE;
    if ((m_bKeepOpen || opened) && position <= 0x7FFFFFFFu &&
        SeekFileHandle(file, static_cast<LONG>(position), 0) != INVALID_SET_FILE_POINTER) {
      read = ReadFileBytes(file, buffer, count);
    }
    if (opened) CloseFileHandle(file);
  }
  // Set even when nothing was read, so the next Read continues from the position asked for here
  // plus the bytes obtained.
  m_nPosition = position + read;
  return read;
}

DWORD CDataFile::Read(void* buffer, DWORD count) { return ReadAt(m_nPosition, buffer, count); }

DWORD CDataFile::ReadU32(DWORD position, BOOL bigEndian) {
  // Bytes the file cannot supply stay zero. If only 12 34 (hex) remain, the big-endian result is
  // 0x12340000 and the little-endian one 0x00003412.
  BYTE bytes[4] = {0, 0, 0, 0};
  ReadAt(position, bytes, 4);
  if (bigEndian) {
    return (static_cast<DWORD>(bytes[0]) << 24) | (static_cast<DWORD>(bytes[1]) << 16) |
           (static_cast<DWORD>(bytes[2]) << 8) | bytes[3];
  }
  return (static_cast<DWORD>(bytes[3]) << 24) | (static_cast<DWORD>(bytes[2]) << 16) |
         (static_cast<DWORD>(bytes[1]) << 8) | bytes[0];
}
