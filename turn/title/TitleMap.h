// The map picture of the title dialogs: "MidMap.bmp" as a top-down 8-bit image, and the faces
// of the men's sheet as plain pixels.
#pragma once
#include "world/Values.h"

class CDIB;

constexpr int kTitleMapWidth = 508;
constexpr int kTitleMapHeight = 233;
constexpr u8 kTitleCheckerColour = 223;

// "MidMap.bmp" top row first, with one reference; covered with the 8 x 4 checker of colour 223
// when asked. Without a readable 8-bit file, a black picture of the map's size.
CDIB* CreateTitleMapPicture(bool checker);

// Face n of the men's sheet, 64 x 80 bytes top row first, through the document; false without
// a document or when the cell cannot be read. Tests may put their own reader here.
struct CTitleFaceServices {
  bool (*m_readFace)(u32 face, u8* destination);
};
extern CTitleFaceServices g_TitleFaceServices;
void ResetTitleFaceServices();
bool ReadTitleFace(u32 face, u8* destination);
