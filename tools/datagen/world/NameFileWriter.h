// The writer of the name file "NewName.zd": the nation blocks of areas 0 .. 55, then the city
// blocks, each a 16-bit count and its names in zero-padded records of 19 (nations) or 21
// (cities) bytes, back to back without a header. Every block holds its fixed number of records,
// so that each starts at the offset the game reads it from; the last city block (area 55)
// holds as many as it is given.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/Values.h"

constexpr u32 kNameFileAreas = 56;
constexpr int kDefaultLastCityBlockCount = 4;

class CNameFileWriter {
 public:
  // Every block filled with the default names: plausible names of the area's culture, none
  // twice in the file.
  CNameFileWriter();

  // The number of records of the area's block; 0 when the area has none.
  static int NationBlockCount(u32 area);
  // For area 55 the default's count.
  static int CityBlockCount(u32 area);

  // The block's names become these, repeated in turn to fill its count (the last city block
  // takes them as they are). False with the reason, and nothing changed, when the area has no
  // block, no name is given, or a name is empty or longer than 18 (nations) or 20 (cities)
  // bytes.
  bool SetNationNames(u32 area, const std::vector<std::string>& names, std::string* error = nullptr);
  bool SetCityNames(u32 area, const std::vector<std::string>& names, std::string* error = nullptr);

  // The records of the block as they will be written; empty for an area without a block.
  const std::vector<std::string>& NationNames(u32 area) const;
  const std::vector<std::string>& CityNames(u32 area) const;

  // The bytes of the file.
  std::vector<u8> Image() const;
  // Writes the file as "NewName.zd" in the folder, made when missing.
  bool Write(const char* folder, std::string* error = nullptr) const;

 private:
  bool SetNames(std::vector<std::string>& block, int count, std::size_t maxLength, u32 area,
                const std::vector<std::string>& names, std::string* error);

  std::array<std::vector<std::string>, kNameFileAreas> m_nations;
  std::array<std::vector<std::string>, kNameFileAreas> m_cities;
};

// Writes the default "NewName.zd" into the folder.
bool WriteDefaultNameFile(const char* folder, std::string* error = nullptr);
