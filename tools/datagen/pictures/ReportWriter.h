// The data-set generator's picture of the chronicle's page, "CHRONICL.bmp" (752 × 432, 8-bit):
// a sheet of paper (colour 184) framed in 223 with its four corners cut away (colour 0, where
// the page keeps its own ground).
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

std::vector<u8> ChroniclePageImage();
bool WriteReportPictures(const std::string& folder);
