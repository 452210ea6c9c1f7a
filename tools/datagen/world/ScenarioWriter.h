// The data-set generator's scenarios: "SceDat1.zd" .. "SceDat4.zd" in the game's layout and
// counts, made from the generated map so that the cities stand on the sites the map's layer of
// the scenario marks.
//
// A scenario is kept as records mirroring the file, so tests can change a field and write the
// file again. Writing pads the record lists to the scenario's counts with empty records (a
// nation without king, a city without position, a free person slot, a free consort) and cuts
// longer lists.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/Values.h"

struct CGeneratedMap;

struct CScenarioAreaRecord {
  u8 code = 0;
  std::string name;
  u8 landmass = 0;
  u8 cultureZone = 0;
  u8 climate = 0;
};

struct CScenarioNationRecord {
  std::string name;
  u8 code = 255;
  u16 king = 500;  // person index; 500 = no nation
  std::vector<u16> relations;  // toward nations 0..N-1: friendship 0-3, treaty 4-11, alliance 12
};

struct CScenarioCityRecord {
  std::string name;
  u8 code = 255;
  u8 owner = 80;
  u8 scale = 1;
  u16 defence = 1;
  u16 gold = 0;
  u16 food = 0;
  u16 soldiers = 0;
  u16 wounded = 0;
  u16 x = 0xFFFF;
  u16 y = 0xFFFF;
  u8 style = 7;
  std::array<u8, 10> tech{};
  std::array<u8, 8> items{80, 80, 80, 80, 80, 80, 80, 80};
  u32 branches = 0;
};

struct CScenarioProductRecord {
  std::string name;
  u8 byte11 = 1;
  u8 baseValue = 1;
  u8 technology = 0;
  std::array<u8, 7> decline{};
};

struct CScenarioCultureItemRecord {
  u8 code = 0;
  std::string name;
  u8 technology = 0;
  u8 attributes = 0;
};

struct CScenarioTroopBranchRecord {
  std::string name;
  u8 kind = 0;
  u8 baseStrength = 0;
  u8 costUnit = 0;
  u8 movement = 4;
  u8 attacks = 1;
};

struct CScenarioPersonRecord {
  u16 id = 65535;
  std::string name;
  u8 region = 56;
  u8 city = 80;
  u16 father = 500;
  u16 grandfather = 500;
  u16 birth = 0;  // year in bits 0-10, season in bits 11-13
  u16 serviceYear = 1500;
  u16 liege = 500;
  u8 politics = 1;
  u8 battle = 1;
  u8 wits = 1;
  u8 loyalty = 0;
  u8 merit = 0;
  std::array<u8, 4> aptitudes{};
  u16 specialties = 0;
  u16 proficiency = 0x1111;
  u16 kind = 0;  // the kind word: kind 0-2, mortality 3-6, personality 7-9, troop type 10-11, bit 15
  u16 face = 0;
  u16 debutYear = 0;
  u8 debutNation = 80;

  u8 Kind() const { return static_cast<u8>(kind & 7u); }
  void SetKind(u8 k) { kind = static_cast<u16>((kind & ~7u) | (k & 7u)); }
};

struct CScenarioConsortRecord {
  u8 id = 255;
  std::string name;
  u8 region = 56;
  u16 husband = 500;
  u8 skill = 10;
  u8 state = 0x80;  // state 0-1, pregnancy 2-4, a son 5, a daughter 6, bit 7
  u8 face = 0;
};

struct CScenarioData {
  int scenario = 0;
  u16 startYear = 0;
  std::string title;
  std::string description;
  std::array<CScenarioAreaRecord, 56> areas;
  std::vector<CScenarioNationRecord> nations;
  std::vector<CScenarioCityRecord> cities;
  std::array<CScenarioProductRecord, 31> products;
  std::array<CScenarioCultureItemRecord, 80> cultureItems;
  std::array<CScenarioTroopBranchRecord, 24> troopBranches;
  std::vector<CScenarioPersonRecord> persons;
  std::vector<CScenarioConsortRecord> consorts;
};

// The start year written into the files of scenario 0..3; the game's first new year makes it
// the year the scenario dialog shows (one later).
u16 GeneratedStartYear(int scenario);

// Scenario 0..3 of the map: the same map gives the same scenario.
CScenarioData GenerateScenario(const CGeneratedMap& map, int scenario);
// The file image in the exact layout of the scenario's counts.
std::vector<u8> ScenarioImage(const CScenarioData& data);

// Writes "SceDat1.zd" .. "SceDat4.zd" into the folder (made when missing); false when a file
// could not be written.
bool WriteScenarioFiles(const std::string& folder, const CGeneratedMap& map);
bool WriteScenarioFile(const std::string& folder, const CScenarioData& data);
