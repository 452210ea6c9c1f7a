// "ArmGroup.zd": the rankings' pictures, raw 8-bit pictures back to back without a header, each
// stored top row first with colour 0 transparent. The program holds the file's directory: for
// picture k its offset in the file and the rectangle it is drawn at in its canvas.
//
// Picture 0 is the background of a 96 × 96 grid cell, 1 a 96 × 80 ground; 2 .. 49 are the 24
// troop branches, two poses each (branch b: 2b + 2 and 2b + 3, each placed in a 96-pixel cell;
// the rankings draw both into a 192 × 80 canvas, the second 96 pixels to the right); 50 .. 54
// the emblems of rank positions 0 .. 4 (in a 48 × 48 canvas); 55 .. 61 the culture groups'
// pictures and 62 the 240 × 96 background of an evaluation panel.
#pragma once
#include <vector>

#include "platform/files/FileTypes.h"
#include "world/Values.h"

class CCanvas8;

constexpr const char* kArmGroupFileName = "ArmGroup.zd";
constexpr int kArmGroupPictureCount = 63;
constexpr int kArmGroupBranchCount = 24;
constexpr int kArmGroupFirstEmblem = 50;
constexpr int kArmGroupEmblemCount = 5;
// The canvases the pictures are drawn into, and the second frame's shift.
constexpr s16 kArmGroupTroopWidth = 192;
constexpr s16 kArmGroupTroopHeight = 80;
constexpr s16 kArmGroupFrameShift = 96;
constexpr s16 kArmGroupEmblemSize = 48;

struct CArmGroupEntry {
  u32 offset;  // in the file
  s32 x, y;    // where the picture goes in its canvas
  s32 width, height;
  constexpr u32 Size() const { return static_cast<u32>(width) * static_cast<u32>(height); }
};

// The directory; an index outside 0 .. kArmGroupPictureCount - 1 gives null.
const CArmGroupEntry* ArmGroupEntry(int picture);
// The whole file's length: the end of the last picture.
u32 ArmGroupFileSize();
// Frame 0 or 1 of branch b (a branch outside 0 .. 23 counts as 0); the emblem of rank position i
// (0 .. 4, clamped).
int ArmGroupTroopPicture(int branch, int frame);
int ArmGroupEmblemPicture(int rank);

// The file opened once and read picture by picture. A picture not wholly in the file (a short
// or damaged file) is not read and not drawn.
class CArmGroupFile {
 public:
  CArmGroupFile() = default;
  ~CArmGroupFile();
  CArmGroupFile(const CArmGroupFile&) = delete;
  CArmGroupFile& operator=(const CArmGroupFile&) = delete;

  // Opens the data file of the name (the game's: kArmGroupFileName); false when it cannot.
  bool Open(const char* name = kArmGroupFileName);
  void Close();
  bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
  // The picture's width × height bytes, top row first; false (pixels emptied) when the index is
  // out of range, the file is not open or the picture is not wholly in it.
  bool Read(int picture, std::vector<u8>* pixels);
  // Reads the picture and copies it with colour 0 left out into the canvas at its rectangle,
  // shifted dx pixels to the right. False when nothing was drawn.
  bool Draw(int picture, CCanvas8* canvas, s16 dx = 0);
  // Both frames of the branch side by side into a troop canvas; the emblem into an emblem
  // canvas. The number of pictures drawn.
  int DrawTroop(int branch, CCanvas8* canvas);
  bool DrawEmblem(int rank, CCanvas8* canvas);

 private:
  HANDLE m_file = INVALID_HANDLE_VALUE;
  u32 m_size = 0;
};

// One picture read from the named data file, opened for this read alone.
bool ReadArmGroupPicture(int picture, std::vector<u8>* pixels, const char* name = kArmGroupFileName);
