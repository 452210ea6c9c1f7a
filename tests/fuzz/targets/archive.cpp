// The compressed archive "SmBack.zd" and the data file under it: the archive opened through the
// file's handle, kept open, and from its memory image, every entry unpacked the way the scene
// code does (into a buffer of the largest picture); all three ways must agree. Then reads at
// positions the input names, through the handle and from memory.
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/data/DataFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr DWORD kPictureBytes = 640 * 480;
constexpr int kEntriesUnpacked = 64;

struct CUnpacked {
  bool opened = false;
  int count = 0;
  std::vector<DWORD> sizes;
  std::vector<std::vector<BYTE>> bytes;
};

CUnpacked Unpack(DWORD mode) {
  static std::vector<BYTE> buffer(kPictureBytes);
  CUnpacked result;
  CDataFile file;
  result.opened = file.OpenArchive("SmBack.zd", mode) != FALSE;
  if (!result.opened) return result;
  result.count = file.GetEntryCount();
  for (int i = 0; i < std::min(result.count, kEntriesUnpacked); ++i) {
    const DWORD size = file.ExtractEntry(i, buffer.data(), kPictureBytes);
    FuzzCheck(size == 0 || size == file.GetEntrySize(i), "an unpacked entry has its directory's size");
    result.sizes.push_back(size);
    result.bytes.emplace_back(buffer.begin(), buffer.begin() + size);
  }
  FuzzCheck(file.ExtractEntry(result.count, buffer.data(), kPictureBytes) == 0, "no entry past the count");
  file.CloseArchive();
  file.FreeMemoryImage();
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWriteDataFile("SmBack.zd", data, size);
  const CUnpacked byHandle = Unpack(0);
  const CUnpacked kept = Unpack(DATAFILE_KEEP_OPEN);
  const CUnpacked inMemory = Unpack(DATAFILE_IN_MEMORY);
  for (const CUnpacked* other : {&kept, &inMemory}) {
    FuzzCheck(other->opened == byHandle.opened && other->count == byHandle.count, "every way opens alike");
    FuzzCheck(other->sizes == byHandle.sizes && other->bytes == byHandle.bytes, "every way unpacks alike");
  }

  // Plain reads of the data file at the positions of the input's first bytes.
  CFuzzBytes in(data, size);
  CDataFile handle;
  CDataFile memory;
  if (!handle.Open("SmBack.zd", 0) || !memory.Open("SmBack.zd", DATAFILE_IN_MEMORY)) return 0;
  FuzzCheck(memory.IsInMemory() && memory.GetSize() == size, "the memory image holds the file");
  for (int i = 0; i < 4; ++i) {
    const DWORD position = in.U32() % (static_cast<DWORD>(size) + 8);
    const DWORD count = in.U16() % 600;
    BYTE a[600];
    BYTE b[600];
    const DWORD gotA = handle.ReadAt(position, a, count);
    const DWORD gotB = memory.ReadAt(position, b, count);
    FuzzCheck(gotA == gotB && std::memcmp(a, b, gotA) == 0, "handle and memory read alike");
    FuzzCheck(handle.ReadU32(position, i & 1) == memory.ReadU32(position, i & 1), "words read alike");
    const LONG offset = static_cast<LONG>(in.U16()) - 300;
    FuzzCheck(handle.Seek(offset, i % 3) == memory.Seek(offset, i % 3), "seeks agree");
  }
  return 0;
}
