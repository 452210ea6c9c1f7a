// The game's file wrappers, global memory blocks and the data file with its compressed archive.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileTypes.h"

// File functions. Names are bare file names of at most MAX_PATH - 1 characters.
HANDLE CreateFileForWrite(LPCSTR name);  // creates the file, or empties an existing one
HANDLE OpenExistingFile(LPCSTR name, int access);  // access 0 read, 1 write, 2 both
// Mode 0..2 opens an existing file with that access, 3 creates for writing. The handle is
// stored (INVALID_HANDLE_VALUE on failure, which gives false); any other mode gives false and
// leaves the handle alone.
BOOL OpenFileByMode(HANDLE* handle, LPCSTR name, int mode);
DWORD ReadFileBytes(HANDLE handle, void* buffer, DWORD count);
DWORD WriteFileBytes(HANDLE handle, const void* buffer, DWORD count);
DWORD SeekFileHandle(HANDLE handle, LONG offset, int method);  // 0 begin, 1 current, 2 end
void CloseFileHandle(HANDLE handle);

// A fixed block of global memory with clamped copies.
class CGlobalBlock {
 public:
  CGlobalBlock() = default;
  ~CGlobalBlock() { Free(); }
  CGlobalBlock(const CGlobalBlock&) = delete;
  CGlobalBlock& operator=(const CGlobalBlock&) = delete;

  BOOL Alloc(DWORD size);
  void Free();
  BYTE* PtrAt(DWORD offset) const;  // an offset past the end gives the end
  DWORD ReadAt(DWORD offset, void* buffer, DWORD count) const;
  DWORD WriteAt(DWORD offset, const void* buffer, DWORD count);

  DWORD GetSize() const { return m_nSize; }
  BOOL IsAllocated() const { return m_bAllocated; }

 private:
  DWORD m_nSize = 0;
  BOOL m_bAllocated = FALSE;
  HGLOBAL m_hMemory = nullptr;
  BYTE* m_pData = nullptr;
};

// Mode bits of CDataFile::Open beside the access in the low 8 bits.
constexpr DWORD DATAFILE_IN_MEMORY = 0x100;
constexpr DWORD DATAFILE_KEEP_OPEN = 0x200;

// A read-only data file, read through its handle or held whole in memory; also the reader of
// the compressed archive ("SmBack.zd").
class CDataFile {
 public:
  struct CArchiveEntry {
    DWORD offset;  // file position of the entry's code stream
    DWORD size;    // bytes after unpacking
  };

  CDataFile() = default;
  ~CDataFile();
  CDataFile(const CDataFile&) = delete;
  CDataFile& operator=(const CDataFile&) = delete;

  BOOL Open(LPCSTR path, DWORD mode);
  int LoadMemoryImage();  // the size, or -1
  void FreeMemoryImage();
  void Close();
  DWORD Seek(LONG offset, int origin);
  DWORD ReadAt(DWORD position, void* buffer, DWORD count);
  DWORD Read(void* buffer, DWORD count);
  DWORD ReadU32(DWORD position, BOOL bigEndian);

  BOOL OpenArchive(LPCSTR path, DWORD mode);
  // Unpacks entry `index` into `destination`, which holds `capacity` bytes. The entry's size,
  // or 0 when the index is out of range, the entry does not fit, or its data is damaged.
  DWORD ExtractEntry(int index, void* destination, DWORD capacity);
  DWORD GetEntrySize(int index) const;  // 0 for an index out of range
  int GetEntryCount() const { return m_nEntries; }
  void CloseArchive();

  BOOL IsInMemory() const { return m_bInMemory; }
  DWORD GetPosition() const { return m_nPosition; }
  DWORD GetSize() const { return m_nSize; }

 private:
  BOOL Decompress(BYTE* destination, DWORD size);
  int ReadCode();  // the next code's value, or -1 at the end of the data or on a damaged code
  int ReadBit();   // 0 or 1, or -1 at the end of the data
  DWORD FileLength();

  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  CGlobalBlock* m_pImage = nullptr;
  std::string m_strPath;
  DWORD m_nMode = 0;
  BOOL m_bInMemory = FALSE;
  BOOL m_bKeepOpen = FALSE;
  DWORD m_nSize = 0;
  DWORD m_nPosition = 0;
  int m_nEntries = 0;
  std::vector<CArchiveEntry> m_directory;
  std::unique_ptr<std::array<BYTE, 256>> m_pCodeTable;

  // The decoder's bit reader.
  std::array<BYTE, 1024> m_bitBuffer{};
  DWORD m_nBitBufferUsed = 0;
  DWORD m_nBitBufferFill = 0;
  BYTE m_nCurrentByte = 0;
  int m_nBitsLeft = 0;
};
