// The scenario files "SceDat1.zd" .. "SceDat4.zd": the start year, a title and a description,
// then the records of the 56 regions and of the scenario's nations, cities, specialty
// products, culture items, troop branches, persons with their debut data and consorts. The
// file does not say how many nations, cities, persons and consorts it holds: the game knows
// them per scenario. Numbers are little-endian; texts are zero-terminated code page 949 in
// fixed-width fields; the sections follow each other without gaps.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/WinTypes.h"
#include "world/Values.h"

class CArea;
class CCity;
class CCultureItem;
class CGeneral;
class CNation;
class CProduct;
class CTroopBranch;
class CWife;
struct CDebutEntry;

constexpr u32 kScenarioCount = 4;

// Record sizes in bytes.
constexpr std::size_t kScenarioTitleBytes = 17;
constexpr std::size_t kScenarioDescriptionBytes = 500;
constexpr std::size_t kScenarioAreaBytes = 19;
constexpr std::size_t kScenarioNationFixedBytes = 22;  // then one relation word per nation
constexpr std::size_t kScenarioCityBytes = 61;
constexpr std::size_t kScenarioProductBytes = 21;
constexpr std::size_t kScenarioCultureItemBytes = 26;
constexpr std::size_t kScenarioTroopBranchBytes = 18;
constexpr std::size_t kScenarioPersonBytes = 48;
constexpr std::size_t kScenarioDebutBytes = 3;
constexpr std::size_t kScenarioConsortBytes = 24;
constexpr std::size_t kScenarioAreasOffset = 519;
constexpr std::size_t kScenarioNationsOffset = 1583;

// A person's kind in the file: a general who is lord of his city; read as a general.
constexpr u8 kScenarioKindCityLord = 6;

// "SceDat1.zd" .. "SceDat4.zd" for scenario 0..3; null for any other.
const char* ScenarioFileName(u32 scenario);

// The counts of scenario 0..3 (0 for any other), within the world's tables.
int ScenarioNationCount(u32 scenario);
int ScenarioCityCount(u32 scenario);
int ScenarioPersonCount(u32 scenario);
int ScenarioConsortCount(u32 scenario);

// Where each section of a scenario's file starts, and the file's length:
// 4746 + 2N(N + 11) + 61K + 51P + 24W bytes.
struct CScenarioLayout {
  std::size_t nations = 0;
  std::size_t nationBytes = 0;  // one nation record
  std::size_t cities = 0;
  std::size_t products = 0;
  std::size_t cultureItems = 0;
  std::size_t troopBranches = 0;
  std::size_t persons = 0;
  std::size_t consorts = 0;
  std::size_t size = 0;
};
CScenarioLayout ScenarioLayout(u32 scenario);

// Two little-endian bytes.
inline u16 ReadU16At(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
inline u32 ReadU32At(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
// Two bytes of the file read as a number; 0 when they could not be read.
u16 ReadFileU16(HANDLE file);

// Reads the first size bytes of the scenario's file into the buffer. 0 when the file cannot
// be opened, 1 when it is shorter than its sections, 2 when it was read whole (a longer file's
// tail is not read).
int ReadScenarioImage(u32 scenario, std::vector<u8>& buffer);

// ---- the record readers: each reads one record of the file, field by field, into a record
// (of the world's tables or of the dialogs' own). An index past its table becomes the table's
// none; a value past its field's limit is cut to the limit; a name always ends within its
// field. ----

// Code, name, landmass, culture zone and climate kind; the plague flag is cleared.
void ReadScenarioArea(CArea& area, const u8* record);
// Name, code, king and the relation words toward the scenario's nations 0..N-1; the
// culture-item set is cleared. The other relation words are not touched.
void ReadScenarioNation(CNation& nation, const u8* record, u32 scenario);
// Name, code, owner, scale, defence, gold, food, soldiers, wounded, position, building style,
// technology levels, culture-item slots and the unlocked troop branches. A position off the
// map leaves the record without a city (position (-1, -1), no owner).
void ReadScenarioCity(CCity& city, const u8* record);
void ReadScenarioProduct(CProduct& product, const u8* record);
void ReadScenarioCultureItem(CCultureItem& item, const u8* record);
void ReadScenarioTroopBranch(CTroopBranch& branch, const u8* record);
// The 48 bytes of a person. The kind word is kept as the file gives it, so a city lord reads
// kind 6 until the persons' section reader places him.
void ReadScenarioPerson(CGeneral& person, const u8* record);
// The 3 bytes after a person: the debut year and nation (the entry's person is not touched).
void ReadScenarioDebut(CDebutEntry& entry, const u8* data);
void ReadScenarioConsort(CWife& consort, const u8* record);

// A person's kind as the file gives it (0..7, 6 a city lord).
inline u8 ScenarioPersonKind(const u8* record) { return static_cast<u8>(ReadU16At(record + 44) & 7u); }
