// The evaluation panels' pictures of "ArmGroup.zd": the culture groups' pictures 55 .. 61 and
// the panel background 62.
#pragma once
#include <vector>

#include "dialogs/reports/ArmGroupFile.h"

constexpr int kArmGroupFirstCulturePicture = 55;
constexpr int kArmGroupPanelPicture = 62;

// The picture's bytes and its place; false (pixels emptied) when it cannot be read whole.
bool ReadArmGroupPanelPicture(CArmGroupFile* file, int picture, std::vector<u8>* pixels, CArmGroupEntry* place);
