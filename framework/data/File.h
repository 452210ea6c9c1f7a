// The class library's file as the framework uses it: a file of the game's folders opened by
// its bare name, and a file over memory (bitmap resources, tests, images built in memory).
// Reads answer the bytes they got; a short read is the caller's to judge.
#pragma once
#include <vector>

#include "platform/files/FileTypes.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    modeCreate = 0x1000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // A bare file name, looked up as the kernel's file functions do (platform/files/Files.h).
  virtual BOOL Open(LPCSTR name, UINT flags);
  virtual void Close();
  virtual UINT Read(void* buffer, UINT count);
  virtual BOOL Write(const void* buffer, UINT count);  // true when every byte was written
  virtual LONG Seek(LONG offset, UINT from);           // the new position, -1 when refused
  virtual DWORD GetPosition() const;
  virtual DWORD GetLength() const;

  BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

 protected:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

// A file over memory: a read-only view of the caller's bytes, or a growing block of its own.
class CMemFile : public CFile {
 public:
  CMemFile() = default;
  CMemFile(const void* data, UINT size);  // read-only; the caller keeps the bytes alive

  BOOL Open(LPCSTR name, UINT flags) override;  // refused: a memory file has no name
  void Close() override;
  UINT Read(void* buffer, UINT count) override;
  BOOL Write(const void* buffer, UINT count) override;
  LONG Seek(LONG offset, UINT from) override;
  DWORD GetPosition() const override { return m_nPosition; }
  DWORD GetLength() const override;

  // The bytes of a writable memory file.
  const std::vector<BYTE>& GetData() const { return m_data; }

 private:
  const BYTE* Contents() const { return m_pView != nullptr ? m_pView : m_data.data(); }

  const BYTE* m_pView = nullptr;
  DWORD m_nViewSize = 0;
  std::vector<BYTE> m_data;
  DWORD m_nPosition = 0;
};
