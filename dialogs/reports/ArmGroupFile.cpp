/*
 * Reads the rankings' pictures from a headerless file whose directory is computed at compile time
 * from a table of rectangles. A branch or rank is turned into a picture index; Read checks that
 * entry against the length taken by Open and loads its bytes, and Draw places them in a canvas.
 * Open must succeed before a read gives anything, and the object owns the handle until Close or
 * its destructor.
 */
#include "dialogs/reports/ArmGroupFile.h"
#include "dialogs/reports/ArmGroupPanels.h"

#include <array>

#include "framework/data/DataFile.h"
#include "framework/pictures/Canvas8.h"

namespace {

struct CRect4 {
  s32 x, y, width, height;
};

// Each picture's rectangle in its canvas, in file order; the offsets follow from the sizes.
constexpr CRect4 kPlaces[kArmGroupPictureCount] = {
    {0, 0, 96, 96}, {0, 0, 96, 80}, {28, 36, 68, 44}, {28, 34, 68, 46}, {32, 36, 64, 44}, {32, 34, 64, 46},
    {28, 36, 68, 44}, {28, 34, 68, 46}, {32, 19, 64, 61}, {36, 18, 60, 62}, {32, 33, 64, 47}, {32, 31, 64, 49},
    {28, 33, 68, 47}, {28, 31, 68, 49}, {32, 29, 64, 51}, {32, 26, 64, 54}, {32, 34, 64, 46}, {36, 33, 60, 47},
    {28, 28, 68, 52}, {32, 27, 64, 53}, {28, 36, 68, 44}, {32, 34, 64, 46}, {28, 20, 68, 60}, {24, 21, 72, 59},
    {28, 21, 68, 59}, {28, 21, 68, 59}, {16, 16, 80, 64}, {20, 16, 76, 64}, {28, 21, 68, 59}, {28, 21, 68, 59},
    {28, 23, 68, 57}, {28, 22, 68, 58}, {28, 23, 68, 57}, {28, 22, 68, 58}, {28, 15, 68, 65}, {28, 16, 68, 64},
    {28, 20, 68, 60}, {28, 19, 68, 61}, {32, 8, 64, 72}, {32, 9, 64, 71}, {20, 17, 76, 63}, {20, 16, 76, 64},
    {12, 9, 84, 71}, {12, 9, 84, 71}, {4, 9, 92, 71}, {4, 9, 92, 71}, {12, 13, 84, 67}, {12, 13, 84, 67},
    {20, 1, 76, 79}, {20, 3, 76, 77}, {8, 12, 40, 36}, {8, 12, 40, 36}, {8, 12, 40, 36}, {8, 12, 40, 36},
    {8, 12, 40, 36}, {0, 9, 80, 71}, {0, 0, 80, 80}, {0, 7, 80, 73}, {8, 2, 72, 78}, {0, 0, 80, 80},
    {0, 1, 80, 79}, {0, 7, 80, 73}, {0, 0, 240, 96},
};

// Each offset is the sum of the sizes before it, so the rows of kPlaces must stay in file order.
// Picture 0 takes 96 × 96 = 9216 bytes and picture 1 takes 96 × 80 = 7680, which puts picture 2 at
// 16896.
constexpr std::array<CArmGroupEntry, kArmGroupPictureCount> MakeDirectory() {
  std::array<CArmGroupEntry, kArmGroupPictureCount> table{};
  u32 offset = 0;
  for (int k = 0; k < kArmGroupPictureCount; ++k) {
    const CRect4& r = kPlaces[k];
    table[static_cast<std::size_t>(k)] = CArmGroupEntry{offset, r.x, r.y, r.width, r.height};
    offset += static_cast<u32>(r.width * r.height);
  }
  return table;
}

constexpr std::array<CArmGroupEntry, kArmGroupPictureCount> kDirectory = MakeDirectory();

// Stops the build when an edited rectangle shifts the sums; the last picture adds 240 × 96 = 23040
// bytes to 263744.
static_assert(kDirectory[2].offset == 16896 && kDirectory[62].offset == 263744);
static_assert(kDirectory[62].offset + kDirectory[62].Size() == 286784);

}  // namespace

const CArmGroupEntry* ArmGroupEntry(int picture) {
  if (picture < 0 || picture >= kArmGroupPictureCount) return nullptr;
  return &kDirectory[static_cast<std::size_t>(picture)];
}

u32 ArmGroupFileSize() {
  const CArmGroupEntry& last = kDirectory[kArmGroupPictureCount - 1];
  return last.offset + last.Size();
}

// Branch 0 starts at picture 2; branch 23 with frame 1 gives 2 × 23 + 2 + 1 = 49, just below the
// first emblem. A nonzero frame counts as 1.
int ArmGroupTroopPicture(int branch, int frame) {
  if (branch < 0 || branch >= kArmGroupBranchCount) branch = 0;
  return 2 * branch + 2 + (frame != 0 ? 1 : 0);
}

int ArmGroupEmblemPicture(int rank) {
  if (rank < 0) rank = 0;
  if (rank >= kArmGroupEmblemCount) rank = kArmGroupEmblemCount - 1;
  return kArmGroupFirstEmblem + rank;
}

CArmGroupFile::~CArmGroupFile() { Close(); }

bool CArmGroupFile::Open(const char* name) {
  Close();
  if (!OpenFileByMode(&m_file, name, 0)) {
    m_file = INVALID_HANDLE_VALUE;
    return false;
  }
  const DWORD end = SeekFileHandle(m_file, 0, 2);
  // A failed seek leaves the size at 0, and Read then refuses every picture.
  m_size = end == INVALID_SET_FILE_POINTER ? 0 : end;
  return true;
}

void CArmGroupFile::Close() {
  if (m_file != INVALID_HANDLE_VALUE) CloseFileHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
  m_size = 0;
}

bool CArmGroupFile::Read(int picture, std::vector<u8>* pixels) {
  pixels->clear();
  const CArmGroupEntry* entry = ArmGroupEntry(picture);
  if (entry == nullptr || !IsOpen()) return false;
  const u32 size = entry->Size();
  // The offset is tested first so that the unsigned subtraction cannot wrap.
  if (entry->offset > m_size || size > m_size - entry->offset) return false;
  if (SeekFileHandle(m_file, static_cast<LONG>(entry->offset), 0) != entry->offset) return false;
  pixels->resize(size);
  if (ReadFileBytes(m_file, pixels->data(), size) != size) {
    pixels->clear();
    return false;
  }
  return true;
}

// An index out of range already fails in Read, so the entry fetched afterwards is not null.
bool CArmGroupFile::Draw(int picture, CCanvas8* canvas, s16 dx) {
  std::vector<u8> pixels;
  if (canvas == nullptr || !Read(picture, &pixels)) return false;
  const CArmGroupEntry* entry = ArmGroupEntry(picture);
  canvas->Blit(static_cast<s16>(entry->x + dx), static_cast<s16>(entry->y), static_cast<s16>(entry->width),
               static_cast<s16>(entry->height), pixels.data(), 1);
  return true;
}

// The poses count separately, so a file cut short between them still draws the first and returns
// 1.
int CArmGroupFile::DrawTroop(int branch, CCanvas8* canvas) {
  int drawn = Draw(ArmGroupTroopPicture(branch, 0), canvas) ? 1 : 0;
  if (Draw(ArmGroupTroopPicture(branch, 1), canvas, kArmGroupFrameShift)) ++drawn;
  return drawn;
}

bool CArmGroupFile::DrawEmblem(int rank, CCanvas8* canvas) { return Draw(ArmGroupEmblemPicture(rank), canvas); }

bool ReadArmGroupPanelPicture(CArmGroupFile* file, int picture, std::vector<u8>* pixels, CArmGroupEntry* place) {
  const CArmGroupEntry* entry = ArmGroupEntry(picture);
  if (file == nullptr || entry == nullptr || !file->Read(picture, pixels)) {
    if (pixels != nullptr) pixels->clear();
    return false;
  }
  // The place is optional and written only after a complete read.
  if (place != nullptr) *place = *entry;
  return true;
}

bool ReadArmGroupPicture(int picture, std::vector<u8>* pixels, const char* name) {
  CArmGroupFile file;
  if (!file.Open(name)) {
    pixels->clear();
    return false;
  }
  return file.Read(picture, pixels);
}
