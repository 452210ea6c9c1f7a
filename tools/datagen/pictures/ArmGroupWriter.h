// The data-set generator's "ArmGroup.zd": the rankings' pictures at the offsets and sizes of the
// game's directory (dialogs/reports/ArmGroupFile.h), in the map palette with colour 0
// transparent. A troop picture is a figure in its branch's colour with the branch number, its
// second frame the figure raised with a flag; an emblem is a round medal with its rank numeral.
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

// The whole file image, ArmGroupFileSize() bytes.
std::vector<u8> ArmGroupImage();
// Writes it into the folder.
bool WriteArmGroupFile(const std::string& folder);
