// The data-set generator's scene pictures: the compressed archive "SmBack.zd" (the halls of
// the seven styles 0..6 and their darker night halls 7..13, the backgrounds 14..25 with their
// number on them, the two 96 × 120 inset pictures 21 and 22, the panel background 26, the
// gauges 27 and 28, the couple frames 29..31 and the picture 32 beside the gauge), the figures
// "SmChara.zd" (each id its own shape, coloured by its kind, its id on it) and the tables
// "SmKomono.zd" (one per hall style, at the offsets the game's directory gives).
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

// The entries of the scene archive, each width × height bytes.
std::vector<std::vector<u8>> SceneArchiveEntries();
// An archive of the entries: the 16-byte head, the literal table, the directory and the code
// streams; each entry coded with literals and copies from one byte or one row back (rowWidths
// gives each entry's row width; a missing one means no row copies).
std::vector<u8> ArchiveImage(const std::vector<std::vector<u8>>& entries, const std::vector<int>& rowWidths);
// The figure file and the table file.
std::vector<u8> SceneFiguresImage();
std::vector<u8> ScenePropsImage();

// Writes "SmBack.zd", "SmChara.zd" and "SmKomono.zd" into the folder.
bool WriteSceneFiles(const std::string& folder);
