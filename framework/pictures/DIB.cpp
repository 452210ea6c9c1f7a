// Device-independent bitmaps: creation, attachment, pixel addresses, BMP reading and writing.
#include "framework/pictures/DIB.h"

#include <climits>
#include <cstring>
#include <new>

#include "framework/pictures/Sprite.h"

namespace {

// Builds, owns and addresses uncompressed bitmaps and moves them to and from BMP data. AttachBits,
// CreateLike, CopyFrom and Read share one pattern: they build a new header and pixel block aside,
// free them on failure, and otherwise hand them to Replace and call OnChanged, so a failed call
// leaves the old image in place. The header keeps a positive height while m_bTopDown remembers the
// row order, which GetPixelAddress and WriteBits turn into memory rows. Loading from a path, a
// resource or memory ends in Read, which takes the pixels from ReadBits; Write runs WriteHeader
// before WriteBits.
constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kFileHeaderBytes = 14;
constexpr DWORD kInfoHeaderBytes = 40;
constexpr long long kMaxImageBytes = 0x7FFFFFFF;

// Works byte by byte, low byte first, so neither the machine's byte order nor the alignment of p
// matters. The bytes 42 4D give 0x4D42.
WORD GetU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD GetU32(const BYTE* p) {
  // Each byte is widened to DWORD before its shift; a byte promoted to int and shifted by 24 would
  // reach the sign bit.
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
void PutU16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
void PutU32(BYTE* p, DWORD v) {
  // The cast keeps the low eight bits of each shifted value: 0x00000436 is stored as 36 04 00 00.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

// Needs 40 readable bytes at p. Width and height are read unsigned and then made signed, so FF FF
// FF FF becomes -1 and IsReadableFormat can refuse it.
void ParseInfoHeader(const BYTE* p, BITMAPINFOHEADER* h) {
  h->biSize = GetU32(p);
  h->biWidth = static_cast<LONG>(GetU32(p + 4));
  h->biHeight = static_cast<LONG>(GetU32(p + 8));
  h->biPlanes = GetU16(p + 12);
  h->biBitCount = GetU16(p + 14);
  h->biCompression = GetU32(p + 16);
  h->biSizeImage = GetU32(p + 20);
  h->biXPelsPerMeter = static_cast<LONG>(GetU32(p + 24));
  h->biYPelsPerMeter = static_cast<LONG>(GetU32(p + 28));
  h->biClrUsed = GetU32(p + 32);
  h->biClrImportant = GetU32(p + 36);
}

// The offsets must stay in step with ParseInfoHeader, or a saved image would not read back. Needs
// room for 40 bytes at p.
void StoreInfoHeader(const BITMAPINFOHEADER* h, BYTE* p) {
  PutU32(p, h->biSize);
  PutU32(p + 4, static_cast<DWORD>(h->biWidth));
  PutU32(p + 8, static_cast<DWORD>(h->biHeight));
  PutU16(p + 12, h->biPlanes);
  PutU16(p + 14, h->biBitCount);
  PutU32(p + 16, h->biCompression);
  PutU32(p + 20, h->biSizeImage);
  PutU32(p + 24, static_cast<DWORD>(h->biXPelsPerMeter));
  PutU32(p + 28, static_cast<DWORD>(h->biYPelsPerMeter));
  PutU32(p + 32, h->biClrUsed);
  PutU32(p + 36, h->biClrImportant);
}

// The table is taken to start at byte 40 whatever biSize says. The const is cast away so that a
// caller can fill the table through the result.
RGBQUAD* TableOf(const BITMAPINFO* header) {
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(const_cast<BITMAPINFO*>(header)) + kInfoHeaderBytes);
}

// The files this reader takes: uncompressed, bottom-up, 4, 8, 16 or 24 bits, not empty.
bool IsReadableFormat(const BITMAPINFOHEADER& h) {
  // Compressed rows have no fixed length, while the code here finds rows by multiplying a stride.
  if (h.biCompression != BI_RGB) return false;
  // A negative height would mean a top-down file. Refusing it is what lets Read always pass FALSE
  // for the direction.
  if (h.biWidth <= 0 || h.biHeight <= 0) return false;
  return h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 || h.biBitCount == 24;
}

// The negative of INT_MIN does not fit in an int, so that one value becomes INT_MAX.
int Abs(int v) { return v >= 0 ? v : (v == INT_MIN ? INT_MAX : -v); }

}  // namespace

// Construction and reference counting

CDIB::CDIB() = default;

// The memory DC is released while header and bits are still in place. Borrowed bits are left to
// their owner.
CDIB::~CDIB() {
  ReleaseMemoryDC();
  FreeHeader(m_pHeader);
  if (m_bOwnsBits) FreeBits(m_pBits);
}

LONG CDIB::AddRef() { return ++m_nRefCount; }

LONG CDIB::Release() {
  // The new count is held in a local because the member no longer exists once the object has
  // deleted itself.
  const LONG count = --m_nRefCount;
  if (count == 0) delete this;
  return count;
}

// Storage

BITMAPINFO* CDIB::NewHeader(DWORD headerBytes) {
  if (headerBytes < kInfoHeaderBytes) return nullptr;
  void* block = ::operator new(headerBytes, std::nothrow);
  if (block == nullptr) return nullptr;
  // The zeros carry meaning: biCompression 0 is BI_RGB and biClrUsed 0 stands for the full table
  // of the depth. MakeHeader and Attach8Bit leave both fields unset and depend on this.
  std::memset(block, 0, headerBytes);
  return static_cast<BITMAPINFO*>(block);
}

// Pairs with the raw operator new in NewHeader; a null header is accepted.
void CDIB::FreeHeader(BITMAPINFO* header) { ::operator delete(header); }

// A size of 0 still gets one byte, so a null result can only mean that memory ran out.
BYTE* CDIB::NewBits(DWORD size) { return new (std::nothrow) BYTE[size == 0 ? 1 : size]; }

void CDIB::FreeBits(BYTE* bits) { delete[] bits; }

// Without biClrUsed, 4 bits give 16 entries and 8 bits give 256. A 40-byte header with biClrUsed
// 20 at 8 bits gives 20; a value above the depth's maximum is ignored.
int CDIB::ColorCountOf(const BITMAPINFOHEADER* header) {
  if (header == nullptr) return 0;
  int depth = header->biBitCount;
  // The 12-byte header has 16-bit width, height and planes after its size, which puts the bit
  // count at offset 4 + 2 + 2 + 2 = 10.
  if (header->biSize == 12) depth = GetU16(reinterpret_cast<const BYTE*>(header) + 10);
  if (depth > 8) {
    // Deeper images carry a table only when they name one of at most 256 colours.
    if (header->biSize == kInfoHeaderBytes && header->biClrUsed != 0 && header->biClrUsed <= 256) {
      return static_cast<int>(header->biClrUsed);
    }
    return 0;
  }
  int count = 1 << depth;
  if (header->biSize == kInfoHeaderBytes && header->biClrUsed != 0 && header->biClrUsed < static_cast<DWORD>(count)) {
    count = static_cast<int>(header->biClrUsed);
  }
  return count;
}

// A full 8-bit image needs 40 + 4 * 256 = 1064 bytes, a 24-bit image without a table just 40.
DWORD CDIB::HeaderBytesOf(const BITMAPINFOHEADER* header) {
  return kInfoHeaderBytes + 4 * static_cast<DWORD>(ColorCountOf(header));
}

// Rounds the bits up to whole bytes, then the bytes up to a multiple of four. Five pixels at 4
// bits are (20 + 7) / 8 = 3 bytes, stride 4; three pixels at 24 bits are 9 bytes, stride 12. A
// result of 0 also reports a row too long for an int.
int CDIB::StrideOf(int width, int bitCount) {
  const long long bytes = (static_cast<long long>(width) * bitCount + 7) / 8;
  const long long stride = (bytes + 3) & ~3LL;
  return stride > kMaxImageBytes || stride < 0 ? 0 : static_cast<int>(stride);
}

DWORD CDIB::ImageSizeOf(const BITMAPINFOHEADER* header) {
  if (header == nullptr) return 0;
  // The stride is widened before the multiplication, so an oversized product is caught on the next
  // line instead of wrapping. Callers must tell a 0 for overflow from a 0 for an image without
  // rows.
  const long long size = static_cast<long long>(StrideOf(header->biWidth, header->biBitCount)) * Abs(header->biHeight);
  return size > kMaxImageBytes ? 0 : static_cast<DWORD>(size);
}

// An old block is freed unless the same pointer is passed back in. Nothing here can fail, so
// callers finish their allocations first; calling OnChanged is also left to them.
void CDIB::Replace(BITMAPINFO* header, DWORD headerBytes, BYTE* bits, BOOL ownsBits, BOOL topDown) {
  if (m_pHeader != header) FreeHeader(m_pHeader);
  if (m_bOwnsBits && m_pBits != bits) FreeBits(m_pBits);
  m_pHeader = header;
  m_nHeaderBytes = headerBytes;
  m_pBits = bits;
  m_bOwnsBits = ownsBits;
  m_bTopDown = topDown;
}

// Queries

int CDIB::GetBitCount() const { return m_pHeader != nullptr ? m_pHeader->bmiHeader.biBitCount : 0; }

int CDIB::GetColorCount() const {
  if (m_pHeader == nullptr) return 0;
  const int count = ColorCountOf(&m_pHeader->bmiHeader);
  // The block may be shorter than the depth asks for: an 8-bit header made with 40 bytes has room
  // for 0 entries, not 256. NewHeader refuses fewer than 40 bytes, so the subtraction cannot wrap.
  const int room = static_cast<int>((m_nHeaderBytes - kInfoHeaderBytes) / 4);
  return count < room ? count : room;
}

RGBQUAD* CDIB::GetColorTable() const { return m_pHeader != nullptr ? TableOf(m_pHeader) : nullptr; }

int CDIB::GetWidth() const { return m_pHeader != nullptr ? m_pHeader->bmiHeader.biWidth : 0; }

int CDIB::GetHeight() const { return m_pHeader != nullptr ? m_pHeader->bmiHeader.biHeight : 0; }

void CDIB::GetRect(RECT* rect) const { SetRect(rect, 0, 0, GetWidth(), GetHeight()); }

int CDIB::GetStride() const {
  return m_pHeader != nullptr ? StrideOf(m_pHeader->bmiHeader.biWidth, m_pHeader->bmiHeader.biBitCount) : 0;
}

DWORD CDIB::GetImageSize() const { return m_pHeader != nullptr ? ImageSizeOf(&m_pHeader->bmiHeader) : 0; }

BYTE* CDIB::GetPixelAddress(int x, int y) const {
  if (IsEmpty()) return nullptr;
  const BITMAPINFOHEADER& h = m_pHeader->bmiHeader;
  if (x < 0 || y < 0 || x >= h.biWidth || y >= h.biHeight) return nullptr;
  // With height 100, y = 0 is memory row 99 in a bottom-up image and row 0 in a top-down one.
  const int row = m_bTopDown ? y : h.biHeight - 1 - y;
  // At 4 bits two pixels share an address: x = 4 and x = 5 both give byte 2. The caller picks the
  // half, the low one for odd x.
  return m_pBits + static_cast<std::size_t>(StrideOf(h.biWidth, h.biBitCount)) * row +
         static_cast<std::size_t>(x) * h.biBitCount / 8;
}

DWORD CDIB::PixelValueAt(const BYTE* p, int bitCount, BOOL lowHalf) {
  switch (bitCount) {
    // The left pixel of a pair is in the high half: 0x3A holds 3, then 10.
    case 4: return lowHalf ? (p[0] & 0x0F) : (p[0] >> 4);
    case 8: return p[0];
    case 16: return GetU16(p);
    // The bytes 10 20 30 give 0x102030, the layout of a COLORREF, since memory holds blue, green,
    // red.
    case 24: return (static_cast<DWORD>(p[0]) << 16) | (static_cast<DWORD>(p[1]) << 8) | p[2];
    default: return 0;
  }
}

// When the result is FALSE, *value has not been written.
BOOL CDIB::GetPixelValue(int x, int y, DWORD* value) const {
  const BYTE* p = GetPixelAddress(x, y);
  if (p == nullptr) return FALSE;
  *value = PixelValueAt(p, GetBitCount(), (x & 1) != 0);
  return TRUE;
}

// Defaults for an image without phases: the argument of SetPhase is ignored and kNoPhase comes
// back.
int CDIB::GetPhase() const { return kNoPhase; }
int CDIB::SetPhase(int) { return kNoPhase; }
int CDIB::GetPhaseCount() const { return 0; }
// This default and the next report success without touching the pixels, so TRUE does not prove
// that anything moved or was resized.
BOOL CDIB::ScrollBuffer(int, int) { return TRUE; }
BOOL CDIB::SetBufferSize(SIZE) { return TRUE; }
// A hook for derived classes. It is called after Replace, so an override sees the new header and
// bits together.
void CDIB::OnChanged() {}

// Creation and attachment

BOOL CDIB::MakeHeader(int width, int height, DWORD headerBytes) {
  // The block arrives zeroed, so a colour table that headerBytes leaves room for starts out black.
  BITMAPINFO* header = NewHeader(headerBytes);
  if (header == nullptr) return FALSE;
  BITMAPINFOHEADER& h = header->bmiHeader;
  h.biSize = kInfoHeaderBytes;
  h.biWidth = width;
  // The sign survives only as the direction flag: a height of -200 is stored as 200 with top-down
  // set.
  h.biHeight = Abs(height);
  h.biPlanes = 1;
  h.biBitCount = 8;
  // The old bits do not fit the new header: the image is empty until bits are given.
  Replace(header, headerBytes, nullptr, FALSE, height < 0);
  return TRUE;
}

BOOL CDIB::AttachBits(const BITMAPINFO* source, BYTE* bits, BOOL copy) {
  if (source == nullptr) return FALSE;
  // The size comes from the source's own fields, so its colour table must follow it in memory; the
  // copy below reads both in one go.
  const DWORD headerBytes = HeaderBytesOf(&source->bmiHeader);
  BITMAPINFO* header = NewHeader(headerBytes);
  if (header == nullptr) return FALSE;
  std::memcpy(header, source, headerBytes);
  const LONG height = header->bmiHeader.biHeight;
  header->bmiHeader.biHeight = Abs(height);
  // A zero width or height passes and gives an image without rows. A negative width, or positive
  // sides whose product is too large, is refused.
  if (header->bmiHeader.biWidth < 0 || (header->bmiHeader.biWidth > 0 && header->bmiHeader.biHeight > 0 &&
                                          ImageSizeOf(&header->bmiHeader) == 0)) {
    FreeHeader(header);  // no rows of that size fit in memory
    return FALSE;
  }
  // Without copy the caller's memory is used directly: it must outlive its use here and hold
  // stride times height bytes. Null bits leave the image empty.
  BYTE* own = bits;
  if (copy) {
    const DWORD size = ImageSizeOf(&header->bmiHeader);
    own = NewBits(size);
    if (own == nullptr) {
      FreeHeader(header);
      return FALSE;
    }
    if (bits != nullptr) {
      std::memcpy(own, bits, size);
    } else {
      std::memset(own, 0, size);
    }
  }
  // The copy flag doubles as ownership, since only a copied block was allocated here. The
  // direction comes from the height as it was before Abs.
  Replace(header, headerBytes, own, copy, height < 0);
  OnChanged();
  return TRUE;
}

// Takes the depth and colour table from the source, but the size and row direction from the
// arguments.
BOOL CDIB::CreateLike(const BITMAPINFO* source, int width, int height, BYTE fill) {
  if (source == nullptr || width <= 0 || height == 0) return FALSE;
  const DWORD headerBytes = HeaderBytesOf(&source->bmiHeader);
  BITMAPINFO* header = NewHeader(headerBytes);
  if (header == nullptr) return FALSE;
  std::memcpy(header, source, headerBytes);
  BITMAPINFOHEADER& h = header->bmiHeader;
  h.biWidth = width;
  h.biHeight = Abs(height);
  // A stride of 0 from StrideOf makes the size 0, so an oversized row and an oversized image both
  // end in the null check below.
  const long long size = static_cast<long long>(StrideOf(width, h.biBitCount)) * h.biHeight;
  BYTE* bits = size > 0 && size <= kMaxImageBytes ? NewBits(static_cast<DWORD>(size)) : nullptr;
  if (bits == nullptr) {
    FreeHeader(header);
    return FALSE;
  }
  h.biSizeImage = static_cast<DWORD>(size);
  // The fill is a raw byte, not a colour: 0x11 sets both pixels of a 4-bit pair to index 1.
  std::memset(bits, fill, static_cast<std::size_t>(size));
  Replace(header, headerBytes, bits, TRUE, height < 0);
  OnChanged();
  return TRUE;
}

BOOL CDIB::Attach8Bit(int width, int height, BYTE* bits) {
  if (width <= 0 || height <= 0 || bits == nullptr) return FALSE;
  // Room for the full table, which starts black; the caller sets colours through GetColorTable.
  const DWORD headerBytes = kInfoHeaderBytes + 4 * 256;
  BITMAPINFO* header = NewHeader(headerBytes);
  if (header == nullptr) return FALSE;
  BITMAPINFOHEADER& h = header->bmiHeader;
  h.biSize = kInfoHeaderBytes;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  // Bits are borrowed and the first row is the top one. The caller's rows must be padded to four
  // bytes: a width of 5 takes 8 bytes per row.
  Replace(header, headerBytes, bits, FALSE, TRUE);
  OnChanged();
  return TRUE;
}

BOOL CDIB::CopyFrom(CDIB* source) {
  if (source == nullptr || source == this || source->IsEmpty()) return FALSE;
  // A sprite copied into a plain image becomes a picture of one cell. A sprite copied into a
  // sprite takes the general path below.
  auto* phased = dynamic_cast<CPhasedSprite*>(source);
  if (phased != nullptr && dynamic_cast<CPhasedSprite*>(this) == nullptr) {
    // The source's current cell, its keyed pixels left 0.
    const int width = phased->GetWidth();
    const int height = phased->GetHeight();
    // The negative height passes the source's row order on to CreateLike.
    if (!CreateLike(phased->GetHeader(), width, phased->IsTopDown() ? -height : height, 0)) return FALSE;
    phased->Blit(this, 0, 0, width, height, 0, 0, kNoKey);
    return TRUE;
  }
  // A private copy of header, bits and direction; OnChanged sees the finished image.
  const BITMAPINFO* theirs = source->GetHeader();
  const DWORD headerBytes = HeaderBytesOf(&theirs->bmiHeader);
  BITMAPINFO* header = NewHeader(headerBytes);
  if (header == nullptr) return FALSE;
  std::memcpy(header, theirs, headerBytes);
  header->bmiHeader.biHeight = Abs(header->bmiHeader.biHeight);
  const DWORD size = ImageSizeOf(&header->bmiHeader);
  BYTE* bits = NewBits(size);
  if (bits == nullptr) {
    FreeHeader(header);
    return FALSE;
  }
  // GetImageSize is virtual and may report less than the header implies. If the header needs 1000
  // bytes and the source reports 800, then 800 are copied and 200 set to 0.
  const DWORD available = source->GetImageSize();
  const DWORD copied = size < available ? size : available;
  std::memcpy(bits, source->GetBits(), copied);
  std::memset(bits + copied, 0, size - copied);
  Replace(header, headerBytes, bits, TRUE, source->IsTopDown());
  OnChanged();
  return TRUE;
}

BOOL CDIB::LoadFromMemory(const void* data, DWORD size) {
  if (data == nullptr) return FALSE;
  // The pixels are copied into a block of the image's own, so the wrapper can go when the call
  // returns.
  CMemFile file(data, size);
  return Read(&file);
}

BOOL CDIB::LoadFromResource(UINT id) {
  DWORD size = 0;
  const BYTE* data = FindBitmapResource(id, &size);
  return data != nullptr ? LoadFromMemory(data, size) : FALSE;
}

// Reading

BOOL CDIB::Read(CFile* file) {
  if (file == nullptr) return FALSE;
  // The pixel offset counts from the start of the BMP data, which need not be the start of the
  // file.
  const DWORD start = file->GetPosition();
  BYTE fileHeader[kFileHeaderBytes];
  BYTE infoHeader[kInfoHeaderBytes];
  if (file->Read(fileHeader, kFileHeaderBytes) != kFileHeaderBytes) return FALSE;
  if (file->Read(infoHeader, kInfoHeaderBytes) != kInfoHeaderBytes) return FALSE;
  if (GetU16(fileHeader) != kBitmapType) return FALSE;
  const DWORD fileSize = GetU32(fileHeader + 2);
  const DWORD pixelOffset = GetU32(fileHeader + 10);
  BITMAPINFOHEADER parsed;
  ParseInfoHeader(infoHeader, &parsed);
  // The colour table is read straight after these 40 bytes; behind a header of another size it
  // would begin elsewhere.
  if (parsed.biSize != kInfoHeaderBytes) return FALSE;
  // The size must not be below the offset, or the unsigned subtraction passed to ReadBits would
  // wrap to a huge count.
  if (!IsReadableFormat(parsed) || fileSize < pixelOffset) return FALSE;

  const DWORD headerBytes = HeaderBytesOf(&parsed);
  BITMAPINFO* header = NewHeader(headerBytes);
  if (header == nullptr) return FALSE;
  header->bmiHeader = parsed;
  const int colours = ColorCountOf(&parsed);
  RGBQUAD* table = TableOf(header);
  for (int i = 0; i < colours; ++i) {
    BYTE entry[4];
    if (file->Read(entry, 4) != 4) {
      FreeHeader(header);
      return FALSE;
    }
    table[i] = RGBQUAD{entry[0], entry[1], entry[2], entry[3]};
  }
  const long long pixels = static_cast<long long>(start) + pixelOffset;
  BYTE* bits = nullptr;
  // Seeking allows for a gap between table and pixels. The limit is tested first so that the cast
  // to LONG keeps the value.
  if (pixels <= kMaxImageBytes && file->Seek(static_cast<LONG>(pixels), CFile::begin) == pixels) {
    bits = ReadBits(file, header, fileSize - pixelOffset);
  }
  if (bits == nullptr) {
    FreeHeader(header);
    return FALSE;
  }
  Replace(header, headerBytes, bits, TRUE, FALSE);
  OnChanged();
  return TRUE;
}

BYTE* CDIB::ReadBits(CFile* file, const BITMAPINFO* header, DWORD size) {
  // Every row must be there, at the stride of the image's depth.
  const DWORD need = ImageSizeOf(&header->bmiHeader);
  // A need of 0 means that the size overflowed; a need above size means that the file declares too
  // few bytes for its rows.
  if (need == 0 || need > size) return nullptr;
  // Tested before allocating, so a short file with a large declared size costs no large block.
  const long long available = static_cast<long long>(file->GetLength()) - file->GetPosition();
  if (available < need) return nullptr;
  BYTE* bits = NewBits(need);
  if (bits == nullptr) return nullptr;
  if (file->Read(bits, need) != need) {
    FreeBits(bits);
    return nullptr;
  }
  // The file's position ends after the whole pixel data, rows or not.
  if (size - need <= 0x7FFFFFFFu) file->Seek(static_cast<LONG>(size - need), CFile::current);
  return bits;
}

// Writing

BOOL CDIB::WriteHeader(CFile* file) {
  if (file == nullptr || m_pHeader == nullptr) return FALSE;
  // Uses the count capped by the allocated block, so the loop below cannot read past the table.
  const int colours = GetColorCount();
  const DWORD tableBytes = 4 * static_cast<DWORD>(colours);
  BYTE fileHeader[kFileHeaderBytes] = {};
  PutU16(fileHeader, kBitmapType);
  // An 8-bit image of 100 x 50 gives 5000 + 1024 + 14 + 40 = 6078 bytes, with its pixels at offset
  // 1078.
  PutU32(fileHeader + 2, ImageSizeOf(&m_pHeader->bmiHeader) + tableBytes + kFileHeaderBytes + kInfoHeaderBytes);
  PutU32(fileHeader + 10, tableBytes + kFileHeaderBytes + kInfoHeaderBytes);
  BYTE infoHeader[kInfoHeaderBytes];
  // The stored height is positive, which declares the file bottom-up; WriteBits has to deliver the
  // rows in that order.
  StoreInfoHeader(&m_pHeader->bmiHeader, infoHeader);
  if (!file->Write(fileHeader, kFileHeaderBytes) || !file->Write(infoHeader, kInfoHeaderBytes)) return FALSE;
  const RGBQUAD* table = GetColorTable();
  for (int i = 0; i < colours; ++i) {
    const BYTE entry[4] = {table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed, table[i].rgbReserved};
    if (!file->Write(entry, 4)) return FALSE;
  }
  return TRUE;
}

BOOL CDIB::WriteBits(CFile* file) {
  if (file == nullptr || IsEmpty()) return FALSE;
  const DWORD size = ImageSizeOf(&m_pHeader->bmiHeader);
  if (GetImageSize() != size) return FALSE;  // the memory holds only part of the picture
  // Bottom-up memory already has the file's row order and goes out as one block.
  if (!m_bTopDown) return file->Write(m_pBits, size);
  const int stride = StrideOf(m_pHeader->bmiHeader.biWidth, m_pHeader->bmiHeader.biBitCount);
  // In top-down memory the last row is the picture's bottom one, so three rows are written as 2,
  // 1, 0.
  for (int row = m_pHeader->bmiHeader.biHeight - 1; row >= 0; --row) {
    if (!file->Write(m_pBits + static_cast<std::size_t>(stride) * row, static_cast<UINT>(stride))) return FALSE;
  }
  return TRUE;
}

// The header must come first because both parts are written at the file's current position; if it
// fails, the pixels are not attempted.
BOOL CDIB::Write(CFile* file) { return WriteHeader(file) && WriteBits(file) ? TRUE : FALSE; }

BOOL CDIB::LoadFromFile(LPCSTR path) {
  if (path == nullptr || path[0] == '\0') return FALSE;  // no file dialog to ask with
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  return Read(&file);
}

BOOL CDIB::SaveToFile(LPCSTR path) {
  if (path == nullptr || path[0] == '\0') return FALSE;
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) return FALSE;
  return Write(&file);
}
