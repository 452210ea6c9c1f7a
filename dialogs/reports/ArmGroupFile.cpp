#include "dialogs/reports/ArmGroupFile.h"

#include <array>

#include "framework/data/DataFile.h"
#include "framework/pictures/Canvas8.h"

namespace {

struct CRect4 {
  s32 x, y, width, height;
};

// The two frames of a troop picture come in three builds: the middle one, a narrower one and a
// wider one; branch b takes build b mod 3.
constexpr CRect4 kTroopFrames[3][2] = {
    {{28, 36, 68, 44}, {28, 34, 68, 46}},
    {{32, 38, 64, 42}, {32, 36, 64, 44}},
    {{24, 32, 72, 48}, {24, 30, 72, 50}},
};
constexpr CRect4 kEmblem = {8, 12, 40, 36};

constexpr std::array<CArmGroupEntry, kArmGroupPictureCount> MakeDirectory() {
  std::array<CArmGroupEntry, kArmGroupPictureCount> table{};
  u32 offset = 0;
  for (int k = 0; k < kArmGroupPictureCount; ++k) {
    CRect4 r = kEmblem;
    if (k < kArmGroupFirstEmblem) {
      const int branch = k / 2 - 1;  // -1: the pair of no branch
      r = kTroopFrames[branch < 0 ? 0 : branch % 3][k % 2];
    }
    table[static_cast<std::size_t>(k)] = CArmGroupEntry{offset, r.x, r.y, r.width, r.height};
    offset += static_cast<u32>(r.width * r.height);
  }
  return table;
}

constexpr std::array<CArmGroupEntry, kArmGroupPictureCount> kDirectory = MakeDirectory();

static_assert(kDirectory[2].x == 28 && kDirectory[2].y == 36 && kDirectory[2].width == 68 && kDirectory[2].height == 44);
static_assert(kDirectory[3].x == 28 && kDirectory[3].y == 34 && kDirectory[3].width == 68 && kDirectory[3].height == 46);

}  // namespace

const CArmGroupEntry* ArmGroupEntry(int picture) {
  if (picture < 0 || picture >= kArmGroupPictureCount) return nullptr;
  return &kDirectory[static_cast<std::size_t>(picture)];
}

u32 ArmGroupFileSize() {
  const CArmGroupEntry& last = kDirectory[kArmGroupPictureCount - 1];
  return last.offset + last.Size();
}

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
  if (entry->offset > m_size || size > m_size - entry->offset) return false;
  if (SeekFileHandle(m_file, static_cast<LONG>(entry->offset), 0) != entry->offset) return false;
  pixels->resize(size);
  if (ReadFileBytes(m_file, pixels->data(), size) != size) {
    pixels->clear();
    return false;
  }
  return true;
}

bool CArmGroupFile::Draw(int picture, CCanvas8* canvas, s16 dx) {
  std::vector<u8> pixels;
  if (canvas == nullptr || !Read(picture, &pixels)) return false;
  const CArmGroupEntry* entry = ArmGroupEntry(picture);
  canvas->Blit(static_cast<s16>(entry->x + dx), static_cast<s16>(entry->y), static_cast<s16>(entry->width),
               static_cast<s16>(entry->height), pixels.data(), 1);
  return true;
}

int CArmGroupFile::DrawTroop(int branch, CCanvas8* canvas) {
  int drawn = Draw(ArmGroupTroopPicture(branch, 0), canvas) ? 1 : 0;
  if (Draw(ArmGroupTroopPicture(branch, 1), canvas, kArmGroupFrameShift)) ++drawn;
  return drawn;
}

bool CArmGroupFile::DrawEmblem(int rank, CCanvas8* canvas) { return Draw(ArmGroupEmblemPicture(rank), canvas); }

bool ReadArmGroupPicture(int picture, std::vector<u8>* pixels, const char* name) {
  CArmGroupFile file;
  if (!file.Open(name)) {
    pixels->clear();
    return false;
  }
  return file.Read(picture, pixels);
}
