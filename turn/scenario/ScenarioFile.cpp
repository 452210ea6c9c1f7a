/*
 * Loads a scenario file whole into memory and decodes its fixed-size records into the world's
 * objects. The scenario's counts fix the size and offset of each section, ReadScenarioImage reads
 * exactly that many bytes, and the record readers then pick fields at fixed offsets from a
 * record's start. The readers check no lengths, so they need a pointer into a fully read image.
 * Many indices and values are brought into range here, but only against the world's tables;
 * narrowing them to the scenario's own counts is left to the caller.
 */
#include "turn/scenario/ScenarioFile.h"

#include <cstring>

#include "framework/data/DataFile.h"
#include "platform/files/Files.h"
#include "world/World.h"

namespace {

const char* const kScenarioFileNames[kScenarioCount] = {"SceDat1.zd", "SceDat2.zd", "SceDat3.zd", "SceDat4.zd"};

// Nations, cities, persons and consorts of each scenario.
constexpr int kScenarioCounts[kScenarioCount][4] = {
    {30, 42, 204, 31},
    {27, 41, 149, 27},
    {25, 38, 145, 25},
    {29, 37, 126, 29},
};
// Same order as the columns of kScenarioCounts, since Count uses one index for both.
constexpr int kTableSizes[4] = {kNationCount, kCityCount, kPersonCount, kWifeCount};

// An unknown scenario has 0 of everything, so loops over its records do nothing.
int Count(u32 scenario, int which) {
  if (scenario >= kScenarioCount) return 0;
  const int n = kScenarioCounts[scenario][which];
  return n < kTableSizes[which] ? n : kTableSizes[which];
}

// A text field of the file: at most size - 1 bytes of it, never half of a character.
void ReadName(char* field, std::size_t fieldSize, const u8* bytes, std::size_t size) {
  char text[32] = {};
  // Copies at most 31 bytes into the zeroed buffer, so the text is terminated even when the file's
  // field is full.
  const std::size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
  std::memcpy(text, bytes, n);
  StoreName(field, fieldSize, text);
}

// The "none" passed in is the size of the table, so any index past its end collapses to that one
// value.
u8 IndexOrNone(u32 value, u32 none) { return static_cast<u8>(value < none ? value : none); }
u16 PersonOrNone(u32 value) { return static_cast<u16>(value < kPersonCount ? value : kPersonCount); }
u16 AtMost(u32 value, u32 limit) { return static_cast<u16>(value < limit ? value : limit); }

}  // namespace

const char* ScenarioFileName(u32 scenario) { return scenario < kScenarioCount ? kScenarioFileNames[scenario] : nullptr; }

int ScenarioNationCount(u32 scenario) { return Count(scenario, 0); }
int ScenarioCityCount(u32 scenario) { return Count(scenario, 1); }
int ScenarioPersonCount(u32 scenario) { return Count(scenario, 2); }
int ScenarioConsortCount(u32 scenario) { return Count(scenario, 3); }

CScenarioLayout ScenarioLayout(u32 scenario) {
  CScenarioLayout l;
  const std::size_t n = static_cast<std::size_t>(ScenarioNationCount(scenario));
  l.nations = kScenarioNationsOffset;
  // Relations form a square table: with the 25 nations of scenario 2 each record is the fixed part
  // plus 50 bytes, and the section holds 25 of them. Every later offset builds on the one before,
  // so the order of these lines is the order in the file.
  l.nationBytes = kScenarioNationFixedBytes + 2 * n;
  l.cities = l.nations + n * l.nationBytes;
  l.products = l.cities + static_cast<std::size_t>(ScenarioCityCount(scenario)) * kScenarioCityBytes;
  l.cultureItems = l.products + kProductCount * kScenarioProductBytes;
  l.troopBranches = l.cultureItems + kCultureItemCount * kScenarioCultureItemBytes;
  l.persons = l.troopBranches + kTroopBranchCount * kScenarioTroopBranchBytes;
  l.consorts = l.persons + static_cast<std::size_t>(ScenarioPersonCount(scenario)) * (kScenarioPersonBytes + kScenarioDebutBytes);
  l.size = l.consorts + static_cast<std::size_t>(ScenarioConsortCount(scenario)) * kScenarioConsortBytes;
  return l;
}

u16 ReadFileU16(HANDLE file) {
  u8 bytes[2] = {};
  // A short read gives 0, which a caller cannot tell from a stored 0.
  if (ReadFileBytes(file, bytes, 2) != 2) return 0;
  return ReadU16At(bytes);
}

int ReadScenarioImage(u32 scenario, std::vector<u8>& buffer) {
  const char* name = ScenarioFileName(scenario);
  HANDLE file = INVALID_HANDLE_VALUE;
  // An unknown scenario has no file name and ends here as well, with the buffer untouched.
  if (!name || !OpenFileByMode(&file, name, 0)) return 0;
  const std::size_t size = ScenarioLayout(scenario).size;
  buffer.assign(size, 0);
  std::size_t total = 0;
  // A read may deliver less than was asked for, so the loop goes on until the image is full. A
  // read of 0 bytes ends it, or a short file would keep it running forever.
  while (total < size) {
    const DWORD got = ReadFileBytes(file, buffer.data() + total, static_cast<DWORD>(size - total));
    if (got == 0) break;
    total += got;
  }
  CloseFileHandle(file);
  // 2 means whole and 1 short; in a short image the bytes that were not read are 0. Bytes past the
  // expected size are neither read nor counted as an error.
  return total == size ? 2 : 1;
}

// ---- record readers ----

void ReadScenarioArea(CArea& area, const u8* r) {
  area.CodeField() = r[0];
  ReadName(area.NameField(), kAreaNameSize, r + 1, kAreaNameSize);
  area.LandmassField() = r[16];
  // A zone or class out of range takes the highest allowed value, not a default: zone 9 becomes 6.
  area.CultureZoneField() = r[17] < 7 ? r[17] : u8(6);
  area.ClassField() = r[18] <= 10 ? r[18] : u8(10);
  area.PlagueField() = 0;
}

void ReadScenarioNation(CNation& nation, const u8* r, u32 scenario) {
  ReadName(nation.NameField(), CNation::kNameSize, r, CNation::kNameSize);
  nation.CodeField() = r[19];
  nation.KingIdField() = PersonOrNone(ReadU16At(r + 20));
  const int n = ScenarioNationCount(scenario);
  // Only as many relation words as the scenario has nations are read; the one towards nation 3 is
  // at offset 28. Relations to later indices are left as they are.
  for (int i = 0; i < n; ++i) nation.RelationWordField(static_cast<u32>(i)) = ReadU16At(r + 22 + 2 * i);
  nation.ClearCultureItems();
}

void ReadScenarioCity(CCity& city, const u8* r) {
  ReadName(city.NameField(), CCity::kNameSize, r, CCity::kNameSize);
  city.CodeField() = r[21];
  city.OwnerNationField() = IndexOrNone(r[22], CCity::kNoNation);
  SetScaleByte(city.ScaleRef(), r[23]);
  const u16 defence = ReadU16At(r + 24);
  // Defence is kept from 1 to the maximum, so a stored 0 becomes 1.
  city.DefenceField() = defence < 1 ? u16(1) : AtMost(defence, CCity::kMaxDefence);
  SetWordMax50000(city.GoldField(), ReadU16At(r + 26));
  SetWordMax50000(city.FoodRef(), ReadU16At(r + 28));
  SetWordMax50000(city.SoldiersField(), ReadU16At(r + 30));
  SetWordMax50000(city.WoundedField(), ReadU16At(r + 32));
  // The coordinates are signed: a stored 0xFFFF becomes -1, fails the map test and leaves the city
  // unplaced.
  const s16 x = static_cast<s16>(ReadU16At(r + 34));
  const s16 y = static_cast<s16>(ReadU16At(r + 36));
  if (IsMapXYInMap(x, y)) {
    city.Position() = CMapPoint(x, y);
  } else {
    city.Position() = CMapPoint(-1, -1);
    // An unplaced city also loses its owner, which keeps it out of the list of cities in play in
    // ReadScenarioCities.
    city.OwnerNationField() = CCity::kNoNation;
  }
  city.SetStyle(r[38]);
  for (u8 t = 0; t < CCity::kTechCount; ++t) SetByteMax200(city.TechLevelField(t), r[39 + t]);
  for (u32 s = 0; s < CCity::kCultureSlots; ++s) city.CultureItemSlotField(s) = IndexOrNone(r[49 + s], CCity::kNoCultureItem);
  // Drops the bits that stand for no troop branch.
  city.BranchesField() = ReadU32At(r + 57) & BitsMask<u32>(0, kTroopBranchCount - 1);
}

void ReadScenarioProduct(CProduct& product, const u8* r) {
  ReadName(product.NameField(), CProduct::kNameSize, r, CProduct::kNameSize);
  product.Byte11Field() = r[11];
  product.BaseValueField() = r[12];
  // An unknown technology falls back to 0, since it serves as an index into a city's technologies.
  product.TechnologyField() = r[13] < CCity::kTechCount ? r[13] : u8(0);
  for (u32 z = 0; z < CProduct::kZoneCount; ++z) product.DeclineField(z) = r[14 + z];
}

void ReadScenarioCultureItem(CCultureItem& item, const u8* r) {
  item.CodeField() = r[0];
  ReadName(item.NameField(), CCultureItem::kNameSize, r + 1, CCultureItem::kNameSize);
  item.TechnologyField() = r[24] < CCity::kTechCount ? r[24] : u8(0);
  item.AttributesField() = r[25];
}

void ReadScenarioTroopBranch(CTroopBranch& branch, const u8* r) {
  ReadName(branch.NameField(), CTroopBranch::kNameSize, r, CTroopBranch::kNameSize);
  branch.KindField() = r[13] < 8 ? r[13] : u8(0);
  branch.BaseStrengthField() = r[14];
  branch.CostUnitField() = r[15];
  branch.MovementField() = r[16];
  branch.AttacksField() = r[17];
}

void ReadScenarioPerson(CGeneral& p, const u8* r) {
  p.IdField() = ReadU16At(r);
  // One byte longer than the field and zeroed, so a name that fills the whole field still ends in
  // a terminator.
  char name[kPersonNameSize + 1] = {};
  std::memcpy(name, r + 2, kPersonNameSize);
  p.SetName(name);
  p.SetOriginArea(r[19]);
  // The city is passed on as the file gives it; ReadScenarioPersons checks whether it is a placed
  // city of the scenario.
  p.SetCity(r[20]);
  p.FatherField() = PersonOrNone(ReadU16At(r + 21));
  p.GrandfatherField() = PersonOrNone(ReadU16At(r + 23));
  p.BirthWordField() = ReadU16At(r + 25);
  // The birth word is stored whole first, then a season above 5 is brought down to 5.
  if (p.BirthSeason() > 5) p.SetBirthSeason(5);
  p.ServiceYearField().Ref() = ReadU16At(r + 27);
  p.LiegeField() = PersonOrNone(ReadU16At(r + 29));
  p.SetPolitics(r[31]);
  p.SetBattle(r[32]);
  p.SetWits(r[33]);
  p.LoyaltyField().Assign(r[34]);
  p.MeritField().Assign(r[35]);
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) p.SetTroopAptitude(t, r[36 + t]);
  p.TalentsField() = ReadU16At(r + 40);
  p.ProficiencyField() = ReadU16At(r + 42);
  // Writes each value back through its setter, so that any limit the setter keeps also holds for
  // the word taken from the file.
  for (u32 i = 0; i < CGeneral::kProficiencyCount; ++i) p.SetProficiency(i, p.Proficiency(i));
  p.StateField() = ReadU16At(r + 44);
  if (p.Mortality() > 8) p.MortalityAssign(8);
  p.FaceField() = ReadU16At(r + 46);
}

void ReadScenarioDebut(CDebutEntry& entry, const u8* d) {
  // Year 0 means no debut; ReadScenarioPersons then gives the entry to the next person.
  entry.m_year = ReadU16At(d);
  entry.m_nation = IndexOrNone(d[2], kNationCount);
}

void ReadScenarioConsort(CWife& w, const u8* r) {
  w.IdField() = r[0];
  char name[kPersonNameSize + 1] = {};
  std::memcpy(name, r + 1, kPersonNameSize);
  w.SetName(name);
  w.SetOriginArea(r[18]);
  w.HusbandField() = PersonOrNone(ReadU16At(r + 19));
  w.SkillField().Assign(r[21]);
  w.StateByteField() = r[22];
  w.FaceField() = r[23];
}
