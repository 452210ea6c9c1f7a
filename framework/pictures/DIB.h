// Device-independent bitmaps: the framework's image of 4, 8, 16 or 24 bits per pixel, a
// bitmap header with its colour table and the pixel rows, shared by reference count.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/window/Resource.h"  // FindBitmapResource: the bitmaps of res/
#include "framework/data/File.h"

class CDC;
class CPalette;

class CDIB {
 public:
  static constexpr int kNoPhase = 32767;
  static constexpr LONG kNoKey = -1;

  CDIB();
  virtual ~CDIB();
  CDIB(const CDIB&) = delete;
  CDIB& operator=(const CDIB&) = delete;

  // A new image has count 0: every holder that will release it adds a reference first.
  LONG AddRef();
  LONG Release();  // deletes the image when the count goes from 1 to 0; the new count

  virtual void OnChanged();
  virtual BOOL CopyFrom(CDIB* source);
  virtual BYTE* GetPixelAddress(int x, int y) const;  // null outside the image
  virtual BOOL LoadFromResource(UINT id);
  virtual BOOL LoadFromFile(LPCSTR path);
  virtual BOOL Read(CFile* file);  // a BMP image at the file's current position
  virtual BOOL Write(CFile* file);
  virtual BOOL SaveToFile(LPCSTR path);
  virtual BOOL WriteHeader(CFile* file);
  virtual BOOL WriteBits(CFile* file);  // bottom row first
  virtual void Draw(CDC* dc, int x, int y);
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual void GetRect(RECT* rect) const;
  virtual BOOL ScrollBuffer(int dx, int dy);
  virtual BOOL SetBufferSize(SIZE size);
  // Copies width x height pixels from (sx, sy) of this image to (dx, dy) of the destination,
  // converting between depths; source pixels equal to the key (-1: none) are left out. The
  // rectangle is clipped against both images.
  virtual void Blit(CDIB* destination, int dx, int dy, int width, int height, int sx, int sy, LONG key);
  virtual DWORD GetImageSize() const;
  virtual void GetBitsFromBitmap();
  virtual int GetPhase() const;
  virtual int SetPhase(int phase);
  virtual int GetPhaseCount() const;
  // The pixel bytes of a BMP image whose pixel data starts at the file's position and holds
  // `size` bytes; null when they cannot all be read. The block is the caller's.
  virtual BYTE* ReadBits(CFile* file, const BITMAPINFO* header, DWORD size);
  virtual int GetStride() const;

  // Creation and attachment. Each replaces header and bits together (the old bits are freed
  // when they were this image's own) and ends with OnChanged; false leaves the image as it was.
  BOOL MakeHeader(int width, int height, DWORD headerBytes);  // height < 0: top-down
  BOOL AttachBits(const BITMAPINFO* header, BYTE* bits, BOOL copy);
  BOOL CreateLike(const BITMAPINFO* header, int width, int height, BYTE fill);
  BOOL MakeHeaderFromPalette(int width, int height, CPalette* palette);
  BOOL CreateWithPalette(CPalette* palette, int width, int height, BYTE fill);
  BOOL Attach8Bit(int width, int height, BYTE* bits);  // top-down, over the caller's memory
  // A BMP file held in memory, read as from a file.
  virtual BOOL LoadFromMemory(const void* data, DWORD size);

  // Drawing onto the image through a device context.
  CDC* GetMemoryDC(CDC* reference);
  void ReleaseMemoryDC();

  int GetColorCount() const;
  RGBQUAD* GetColorTable() const;  // null without a header
  BITMAPINFO* GetHeader() const { return m_pHeader; }
  BYTE* GetBits() const { return m_pBits; }
  int GetBitCount() const;
  BOOL IsTopDown() const { return m_bTopDown; }
  BOOL IsEmpty() const { return m_pHeader == nullptr || m_pBits == nullptr; }

  // The value colour keys compare: the index for 4 and 8 bits, the word for 16 bits, and for
  // 24 bits the bytes in memory order as one number (blue in the high byte). False outside.
  BOOL GetPixelValue(int x, int y, DWORD* value) const;

  // Blending weights of the destination and the source pixel (defaults 0 and 255: no blending).
  void SetWeights(short destination, short source) {
    m_nDestWeight = destination;
    m_nSourceWeight = source;
  }

  static int ColorCountOf(const BITMAPINFOHEADER* header);  // 0 above 256
  static int StrideOf(int width, int bitCount);
  static DWORD PixelValueAt(const BYTE* pixel, int bitCount, BOOL lowHalf);

 protected:
  // Replaces header and bits; the old ones are freed (the bits when owned).
  void Replace(BITMAPINFO* header, DWORD headerBytes, BYTE* bits, BOOL ownsBits, BOOL topDown);
  static BITMAPINFO* NewHeader(DWORD headerBytes);
  static void FreeHeader(BITMAPINFO* header);
  static BYTE* NewBits(DWORD size);
  static void FreeBits(BYTE* bits);
  // The byte count of the header with its colour table.
  static DWORD HeaderBytesOf(const BITMAPINFOHEADER* header);
  // Stride x height of a header, or 0 when it overflows 2^31.
  static DWORD ImageSizeOf(const BITMAPINFOHEADER* header);

  // One row of `width` pixels from source to destination. The halves say where 4-bit rows
  // start inside their first byte.
  void ConvertRow(BYTE* dest, const BYTE* source, int destBits, int sourceBits, int width, LONG key,
                  BOOL destLowHalf, BOOL sourceLowHalf) const;

  BITMAPINFO* m_pHeader = nullptr;
  DWORD m_nHeaderBytes = 0;
  BYTE* m_pBits = nullptr;
  BOOL m_bOwnsBits = FALSE;
  LONG m_nRefCount = 0;
  BOOL m_bTopDown = FALSE;
  CDC* m_pMemoryDC = nullptr;
  HBITMAP m_hSection = nullptr;
  short m_nDestWeight = 0;
  short m_nSourceWeight = 255;
};
