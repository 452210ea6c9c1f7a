// The record of one person: a general, a king, a free person on the map, a king's son still a
// child, or a historical person waiting for his debut. The world holds 500 of them and a spare
// one; index 500 means no person everywhere.
#pragma once
#include <cstddef>
#include <vector>

#include "world/Hash.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CCity;
class CGeneralList;
class CMapPointList;
class CNation;
class CUnit;
class CWife;

constexpr std::size_t kPersonNameSize = 17;  // names of persons, consorts and daughters

// Stores a name in a name field of kPersonNameSize bytes: at most 16 bytes, never half of a
// double-byte character, zero-filled behind. A null text stores the empty name.
void StorePersonName(char* field, const char* text);

// A 16-bit year field: 0 stands for 1188 and 65535 for 1500; any other year is kept as it is.
class CYearField {
 public:
  explicit CYearField(u16& field) : m_field(field) {}
  void Assign(u16 year) { m_field = year == 0 ? u16(1188) : year == 0xFFFF ? u16(1500) : year; }
  u16 Get() const { return m_field; }
  // The stored value itself, for the file readers.
  u16& Ref() { return m_field; }

 private:
  u16& m_field;
};

// An ability byte: 1..100, 0 stored as 1.
class CAbilityByte {
 public:
  explicit CAbilityByte(u8& field) : m_field(field) {}
  void Assign(u32 v) { m_field = static_cast<u8>(v == 0 ? 1 : v < 100 ? v : 100); }
  u8 Get() const { return m_field; }

 private:
  u8& m_field;
};

class CGeneral {
 public:
  // ---- values of the fields ----
  static constexpr u16 kIdMadeInPlay = 0xFFFF;  // births, generated persons, free slots
  static constexpr u8 kNoCity = 80;
  static constexpr u8 kNoNation = 80;
  static constexpr u8 kNoArea = 56;
  static constexpr u16 kNoUnit = 4080;
  static constexpr u16 kNoPerson = 500;
  static constexpr u16 kNotInService = 1500;
  static constexpr u8 kTroopTypeCount = 4;  // infantry, archers, cavalry, navy
  static constexpr u8 kAptitudeMax = 5;
  static constexpr u8 kSpecialtyCount = 12;
  static constexpr u8 kBattleSpecialtyFirst = 6;
  static constexpr u8 kProficiencyCount = 4;  // agriculture, commerce, construction, culture
  static constexpr u8 kProficiencyMax = 10;

  // Kinds of the state word.
  static constexpr u8 kKindFreeSlot = 0;
  static constexpr u8 kKindAwaitingDebut = 1;
  static constexpr u8 kKindGeneral = 2;
  static constexpr u8 kKindFree = 3;
  static constexpr u8 kKindKing = 4;
  static constexpr u8 kKindChild = 5;

  // Birth word.
  static constexpr u16 kBirthYearMask = BitsMask<u16>(0, 10);
  static constexpr u16 kBirthSeasonMask = BitsMask<u16>(11, 13);
  // Talents word: bits 0-5 domestic and 6-11 battle specialties, one bit each.
  static constexpr u16 kSentToRecruitMask = BitsMask<u16>(12, 12);
  static constexpr u16 kBattleMarkMask = BitsMask<u16>(13, 13);
  // Set and cleared by events. The scenario file calls it the healed mark: a healer's visit
  // once saved the person from death.
  static constexpr u16 kEventMarkMask = BitsMask<u16>(14, 14);
  static constexpr u16 kTalentBitsMask = BitsMask<u16>(0, 14);
  // State word.
  static constexpr u16 kKindMask = BitsMask<u16>(0, 2);
  static constexpr u16 kMortalityMask = BitsMask<u16>(3, 6);
  static constexpr u16 kPersonalityMask = BitsMask<u16>(7, 9);
  static constexpr u16 kTroopTypeMask = BitsMask<u16>(10, 11);
  static constexpr u16 kIncitedMask = BitsMask<u16>(12, 12);
  static constexpr u16 kSonInLawMask = BitsMask<u16>(13, 13);
  static constexpr u16 kActedMask = BitsMask<u16>(14, 14);
  static constexpr u16 kBuiltInMask = BitsMask<u16>(15, 15);

  static constexpr u16 SpecialtyMask(u32 n) { return n < 16 ? static_cast<u16>(1u << n) : u16(0); }
  // Proficiency i (0..3) is bits 4i..4i+3.
  static constexpr u16 ProficiencyMask(u32 i) { return i < kProficiencyCount ? BitsMask<u16>(4 * i, 4 * i + 3) : u16(0); }

  // Specialty names in talents-bit order ("농업" .. "복병"); empty for n of 12 and above.
  static const char* SpecialtyName(u32 n);
  // The letter shown for an aptitude 0..5, "Ｅ" .. "Ｓ"; empty above 5.
  static const char* TroopAptitudeLetter(u32 aptitude);

  // Empty name, origin area, city, unit, liege and former nation 0, service year 1188,
  // abilities 1, loyalty, merit and aptitudes 0, grandfather, father and tutor 500, kind 0;
  // every other field 0, the position (0, 0) included.
  CGeneral();

  // A free slot as the world resets it: id 65535, empty name, city 80, unit 4080, the four
  // links 500, former nation 80, service year 1500, abilities 1, loyalty, merit and aptitudes
  // 0, proficiencies 1, talents bits 0-14 and the state word cleared but for the built-in
  // flag, which is set. Face, origin area, birth and position keep their values.
  void Reset();

  // ---- plain fields ----
  u16& IdField() { return m_id; }
  u16 Id() const { return m_id; }
  u16& FaceField() { return m_face; }
  u16 Face() const { return m_face; }
  // 6000 + face below 338, else 7662 + face.
  u16 FacePictureId() const { return static_cast<u16>(m_face < 338 ? 6000 + m_face : 7662 + m_face); }

  // A zero-terminated text of code page 949 in a 17-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StorePersonName(m_name, text); }

  u8& OriginAreaField() { return m_originArea; }
  u8 OriginAreaIndex() const { return m_originArea; }
  void SetOriginArea(u32 area) { SetAreaIndex(m_originArea, area); }

  u8& CityField() { return m_city; }
  u8 CityIndex() const { return m_city; }
  void SetCity(u32 city) { SetNationIndex(m_city, city); }  // 80 for anything from 80 up

  u16& UnitField() { return m_unit; }
  u16 UnitId() const { return m_unit; }
  void SetUnit(u32 id) { m_unit = static_cast<u16>(id < kNoUnit ? id : kNoUnit); }

  CMapPoint& PositionField() { return m_position; }
  const CMapPoint& Position() const { return m_position; }

  // Family links may hold a dead id (601 and up) that names no record.
  u16& GrandfatherField() { return m_grandfather; }
  u16 GrandfatherIndex() const { return m_grandfather; }
  u16& FatherField() { return m_father; }
  u16 FatherIndex() const { return m_father; }
  u16& LiegeField() { return m_liege; }
  u16 LiegeIndex() const { return m_liege; }
  void SetLiege(u32 person) { SetPersonIndex(m_liege, person); }
  u16& TutorField() { return m_tutor; }
  u16 TutorIndex() const { return m_tutor; }
  void SetTutor(u32 person) { SetPersonIndex(m_tutor, person); }

  u8& FormerNationField() { return m_formerNation; }
  u8 FormerNationIndex() const { return m_formerNation; }
  void SetFormerNation(u32 nation) { SetNationIndex(m_formerNation, nation); }

  CYearField ServiceYearField() { return CYearField(m_serviceYear); }
  u16 ServiceYear() const { return m_serviceYear; }
  bool IsInService() const { return m_serviceYear != kNotInService; }

  // ---- abilities and standing ----
  u8& PoliticsField() { return m_politics; }
  u8& BattleField() { return m_battle; }
  u8& WitsField() { return m_wits; }
  u8 Politics() const { return m_politics; }
  u8 Battle() const { return m_battle; }
  u8 Wits() const { return m_wits; }
  void SetPolitics(u32 v) { CAbilityByte(m_politics).Assign(v); }
  void SetBattle(u32 v) { CAbilityByte(m_battle).Assign(v); }
  void SetWits(u32 v) { CAbilityByte(m_wits).Assign(v); }
  u16 AbilitySum() const { return static_cast<u16>(m_politics + m_battle + m_wits); }
  u8 BestAbility() const;

  CByteMax100 LoyaltyField() { return CByteMax100(m_loyalty); }
  u8 Loyalty() const { return m_loyalty; }
  CByteMax255 MeritField() { return CByteMax255(m_merit); }
  u8 Merit() const { return m_merit; }

  // Aptitude for troop type 0..3. Type 4 (no type) reads 0, and what is written through it is
  // dropped: the record has no fifth aptitude.
  u8& TroopAptitudeField(u32 type);
  u8 TroopAptitude(u32 type) const { return type < kTroopTypeCount ? m_troopAptitudes[type] : u8(0); }
  // Stores min(v, 5); nothing for a type beyond navy.
  void SetTroopAptitude(u32 type, u32 v);

  // ---- the record's place and its links to other records ----
  // The record's index 0..499; 500 for the spare record and for a record outside the table.
  u16 Index() const;
  u16& Index(u16& out) const;
  // His city; none when he is not in use or has none.
  CCity* City() const;
  // None when he is not in use. Without a city a child takes his father's nation (the rule
  // applied again to the father) and anyone else has none; with a city, the city's owner.
  CNation* Nation() const;
  // He himself when he is a king, else the king of his nation; none without a nation.
  CGeneral* King() const;
  bool IsSubjectOf(const CGeneral* king) const { return King() == king; }
  // In use, with a city owned by a human player's nation.
  bool IsUnderPlayer() const;
  // The unit of the unit field; none for 4080.
  CUnit* Unit() const;
  // The kind 14..21 of his unit, 26 without one.
  u8& UnitKind(u8& out) const;
  // Moves him, and the unit he leads, to the point.
  void SetPositionWithUnit(const CMapPoint& point);
  bool IsAtOneOf(const CMapPointList& points) const;
  CArea* OriginArea() const;
  // The culture zone 0..6 of his origin region.
  u8 OriginCulture() const;
  u8& OriginCulture(u8& out) const;
  // |his culture − the other's culture|.
  u8 CultureDistance(const CGeneral* other) const;
  // None when the field is 80.
  CNation* FormerNation() const;
  // The persons the links name; none for 500 and for a dead id (601 and up), which names no
  // record.
  CGeneral* Father() const { return LinkedPerson(m_father); }
  CGeneral* Grandfather() const { return LinkedPerson(m_grandfather); }
  CGeneral* Liege() const { return LinkedPerson(m_liege); }
  CGeneral* Tutor() const { return LinkedPerson(m_tutor); }
  bool IsBoundTo(const CGeneral* person) const { return person && Liege() == person; }
  // The first child (in index order) whom he tutors.
  CGeneral* Pupil() const;
  bool HasPupil() const { return Pupil() != nullptr; }
  // He stands in his city's list of generals.
  bool IsInCityGenerals() const;
  // His unit stands in his city's list of units sent out.
  bool IsUnitInCity() const;
  // He is the first of his city's list of generals.
  bool IsCityLord() const;
  // The cell he stands on belongs to the city's territory, or to no territory and lies
  // within the city's territory radius.
  bool IsInCityTerritory(const CCity* city) const;
  // A general or king whose envoy, spy or move unit stands in his city's list of units.
  bool IsCommandingUnitInCity() const;
  // For a free person: the city of the world's city list standing on his cell.
  CCity* CityStandingIn() const;
  // Current year − birth year + 1, as a byte; 0 when he is born after the current year.
  u8 Age() const;
  // For a general (kind 2) whose service year is not ahead: current year − service year + 1;
  // else 0.
  u16 YearsOfService() const;
  // "<nation> <name>", or his name alone without a nation, cut to the buffer's size.
  char* FormatNameWithNation(char* buffer, std::size_t size) const;

  // ---- ranking among all generals ----
  // He is one of the first n of the list.
  bool IsAmongFirst(const CGeneralList& list, int n) const;
  // Among the first ten of the generals in use (he added at the end when he is none of
  // them) by ability 0 politics, 1 battle, 2 wits.
  bool IsTopTenIn(u32 ability) const;
  // The same list sorted by politics, then again by battle, then again by wits: among the
  // first ten after one of the three sorts.
  bool IsTopTenInAny() const;

  // ---- growth and speech (PersonGrowth.cpp) ----
  // 0 top ten in all three abilities with 10 years of service or more, 1 top ten in politics,
  // 2 in battle, 3 in wits, 4 none of these.
  u8 AbilityClass() const;
  // The title of his class, ending with a blank.
  const char* ClassTitle() const;
  // Merit for a deed (0..3) against the other person, after both standing classes; capped.
  void GainMerit(const CGeneral* other, u32 deed);
  // His aptitude for the troop type is at least each of his four aptitudes.
  bool IsBestTroopType(u32 type) const;
  // "보병", "궁병", "기병", "수군" by type modulo 4.
  static const char* TroopTypeName(u32 type);
  // With a chance of wits / 2 + 1 percent he learns one battle specialty that the other has
  // and he lacks, drawn at random; a player's person is told.
  void LearnBattleSpecialties(const CGeneral* other);
  // After a battle: without byExample, one troop type of the other's army may rise in his
  // aptitude (the rarer the higher it is); with it, by his politics, the type in which the
  // other most surpasses him rises by 1. A player's person is told.
  void GrowAptitudesAfterBattle(CGeneral* other, bool byExample);
  // n steps of a domestic proficiency toward 10; at 10 the specialty is gained and the value
  // starts again at 1. Nothing once he has the specialty and the value is 10.
  void TrainAgriculture(u32 n) { TrainProficiency(0, n); }
  void TrainCommerce(u32 n) { TrainProficiency(1, n); }
  void TrainConstruction(u32 n) { TrainProficiency(2, n); }
  void TrainCulture(u32 n) { TrainProficiency(3, n); }
  // A prince is taught by the tutor in a short scene: the gain is (tutor − pupil) / 5 + 1
  // when the tutor is not below him, else 0. The tutor link is left as it is.
  void TeachPolitics(CGeneral* tutor);
  void TeachBattle(CGeneral* tutor);
  // The text in the message box with his portrait and name.
  void Say(const char* text);
  // The same as a yes/no question; true on yes.
  bool Ask(const char* text);

  // ---- presentation and faces (Faces.cpp) ----
  // Centres the first map pane on him: command 251, or 250 (which moves the view even when he
  // is in sight) with alternative.
  void NotifyMapView(bool alternative);
  // The map turns to him, sound effect 1 (0) plays with withSound, and he says the text.
  void AnnounceWithEffect1(const char* text, bool withSound);
  void AnnounceWithEffect0(const char* text, bool withSound);
  // A face for a new person: of his origin area's faces and his culture's, one of the least
  // used among the first 250 persons in use, drawn at random; 0 when there is none.
  u16 PickFace() const;

  // ---- life and death (PersonDeath.cpp) ----
  // Removes the person from the game: the chronicle, the succession of a king (skipped with
  // noSuccession, which closes the reign without an heir), his unit, the units sent against
  // him, his daughters, consorts, vassals and pupils; the links of his descendants and of his
  // consorts' fathers become one fresh dead id; then the record is a free slot. The captor is
  // the nation that has him killed, none for a natural death. Nothing for a free slot.
  void Die(CNation* captor, bool noSuccession);

  // ---- service and rank (PersonService.cpp) ----
  // A person waiting for his debut appears: below 8 a child standing on the city's cell,
  // else a general of the city.
  void DebutAtCity(CCity* city);
  // A person waiting for his debut appears as a free person on a random valid cell two
  // diagonal steps from the point (the point itself when there is none).
  void DebutAsFreePerson(const CMapPoint& point);
  // After his city passed to the nation: his new loyalty by culture distance (the liege is
  // the new king from 80), a new service. Nothing for the new king himself.
  void EnterNewService(CNation* newNation);
  // Recruited into the city: a general of it with a loyalty by his ties there and his
  // culture; his liege becomes the king unless the liege serves the same king.
  void JoinAsGeneral(CCity* city);
  // A free person joins the recruiter's city; standing elsewhere he walks there in a move
  // unit (straight into the city when none can be made).
  void JoinRecruiter(CGeneral* recruiter);
  // Goes over to the city's owner. A unit inside its home city goes out next to him (or is
  // disbanded when there is no room); without a unit he travels in a move unit. Without
  // keepUnitThere his unit is ordered to the new city.
  void Defect(CCity* city, bool keepUnitThere);
  // Leaves service as a free person: a king steps down first; his unit is disbanded with the
  // flags; with remove he also leaves his city's list of generals.
  void Release(bool disbandFlag, bool remove);
  // Made king: a new reign for his nation, his sons waiting for their debut die, his city
  // returns to direct rule. The nation's king link is the caller's.
  void BecomeKing();
  // A king steps down: his consorts' pregnancies end, his daughters go, his children lose
  // their tutor; he is a general of loyalty 100.
  void Abdicate();
  // He changes city (none: he is left without one): a unit of his that is sent out moves to
  // the new city's units sent out; when he stands among his city's generals he joins the new
  // city's, his unit inside going with him; a king moving ends the new city's delegation.
  // Without a present and a new city nothing happens.
  void MoveToCity(CCity* city);
  // He goes out of his city with the unit: the recruiting mark cleared, out of the generals
  // (the city re-sorts them when he was its lord), the unit into the list of units sent out,
  // the unit marked acted when he has acted, his position the unit's.
  void LeaveCityWithUnit(CUnit* unit);
  // His caught unit, beset by the enemy unit's nation, tries to get him away: withdrawing and
  // alone (a support army left alone) set the odds. True when he gets away, then on his way
  // home in a move unit unless his army keeps fighting.
  bool TryEscape(const CUnit* enemyUnit, bool withdrawing, bool alone);
  // A move unit ordered home (with orderHome) takes him out of his city's generals; when none
  // can be made he stands in his city at once.
  void TravelInMoveUnit(bool orderHome);

  // ---- consorts (Wife.cpp) ----
  // His consorts in use pass to the heir as new consorts, or are released without one. A
  // king without consorts gives an heir without a wife a new one.
  void PassConsortsTo(CGeneral* heir);
  // He takes the married consorts of the other that may marry him, when he is in use, has no
  // battle mark and stands in his city or leads a unit it sent out; told with tell. The
  // number taken.
  int TakeWivesOf(CGeneral* other, bool tell);

  // ---- family and relations (Family.cpp); each is named from his side: IsFather(other)
  // holds when other is his father ----
  bool IsGrandfather(const CGeneral* other) const;
  bool IsFather(const CGeneral* other) const;
  bool IsSon(const CGeneral* other) const;
  bool IsGrandson(const CGeneral* other) const;
  bool IsFatherOrSon(const CGeneral* other) const { return IsFather(other) || IsSon(other); }
  // Another person with his father link, which may be a dead id.
  bool IsBrother(const CGeneral* other) const;
  bool IsUncle(const CGeneral* other) const;
  bool IsNephew(const CGeneral* other) const;
  // Seniority of brothers: the earlier birth, and at the same year and season the higher
  // record index, is the elder. Of two brothers exactly one is the elder.
  bool IsElderBrother(const CGeneral* other) const;
  bool IsYoungerBrother(const CGeneral* other) const;

  // Ties through the king's daughters (the son-in-law flag).
  bool IsKingsSonInLaw() const;
  // His king when he is the king's son-in-law.
  CGeneral* FatherInLaw() const;
  bool IsSonInLaw(const CGeneral* other) const;
  bool IsFatherInLaw(const CGeneral* other) const;
  bool IsMaternalGrandfather(const CGeneral* other) const;
  bool IsMaternalGrandson(const CGeneral* other) const;

  // Ties through consorts.
  bool IsSister(const CWife* consort) const;
  bool IsAunt(const CWife* consort) const;
  bool IsNiece(const CWife* consort) const;
  // Other, a king's son-in-law, is married to his aunt, his niece or his sister.
  bool IsUncleByMarriage(const CGeneral* other) const;
  bool IsNieceHusband(const CGeneral* other) const;
  bool IsSisterHusband(const CGeneral* other) const;
  bool IsWifesBrother(const CGeneral* other) const;

  // The king's family.
  // The king, or his father, son, grandfather or grandson.
  bool IsRoyal() const;
  // Related to a king other than himself.
  bool IsKinOfKing() const;
  // He is in use and other is his father or son, brother, uncle, nephew, son-in-law,
  // father-in-law, grandfather or grandson.
  bool IsRelative(const CGeneral* other) const;
  // Other is he, or both have the same king (or both none).
  bool ServesSameKing(const CGeneral* other) const;
  bool IsSameCultureAsKing() const;
  bool IsOtherCultureThanKing() const;
  bool IsSameCulture(const CGeneral* other) const;

  // Standing toward his king.
  static constexpr u8 kStatusKing = 0;
  static constexpr u8 kStatusRoyal = 1;
  static constexpr u8 kStatusKin = 2;
  static constexpr u8 kStatusSonInLaw = 3;
  static constexpr u8 kStatusSameCulture = 4;
  static constexpr u8 kStatusOtherCulture = 5;
  static constexpr u8 kStatusNone = 255;
  // 0 the king, 1 royal, 2 kin, 3 the king's son-in-law, 4 of the king's culture, 5 of
  // another culture; 255 for free persons, persons waiting for their debut, children without
  // a tie to the king and persons without a king.
  u8 StatusClass() const;
  // 20, 15, 10, 10, 5, 0 by class; 0 for none.
  u8 StatusWeight() const;
  // "국왕" .. "타향"; empty for none.
  static const char* StatusClassName(u32 statusClass);
  // Soldiers one troop slot of his army may hold: 1000 royal, 800 son-in-law or kin, 600.
  u16 MaxSoldiers() const;

  // Sets the son-in-law flag when one of his married consorts is a daughter of the king (who
  // is not he), clears it otherwise; then an army he leads is cut to his new command limit.
  bool UpdateSonInLawFlag(const CGeneral* king);
  // The same toward his own king, when he and his king are in use.
  void RefreshSonInLaw();

  // Persons in use whose father he is: children, or children and generals.
  int CountSons(bool childrenOnly) const;
  // Some person in use has him as father; with the flag only a child counts.
  bool HasSon(bool childrenOnly) const;
  // A king's daughters in use, only those still children with the flag; 0 for anyone else.
  int CountDaughters(bool youngOnly) const;
  bool HasDaughter(bool youngOnly) const { return CountDaughters(youngOnly) != 0; }
  // His consorts in use and married.
  int CountWives() const;
  bool HasWife() const { return CountWives() != 0; }
  // The first person he tutors who does not serve his king (any, when he has no king) loses
  // his tutor; false when there is none.
  bool ReleasePupil();

  // ---- birth word ----
  u16& BirthWordField() { return m_birth; }
  u16 BirthWord() const { return m_birth; }
  CFieldRef16 BirthYearRef() { return CFieldRef16(m_birth, kBirthYearMask); }
  CFieldRef16 BirthSeasonRef() { return CFieldRef16(m_birth, kBirthSeasonMask); }
  u16 BirthYear() const { return GetFieldU16(m_birth, kBirthYearMask); }
  u8 BirthSeason() const { return static_cast<u8>(GetFieldU16(m_birth, kBirthSeasonMask)); }
  void SetBirthYear(u32 year) { SetFieldU16(m_birth, kBirthYearMask, year < 2047 ? year : 2047); }
  void SetBirthSeason(u32 season) { SetFieldU16(m_birth, kBirthSeasonMask, season < 5 ? season : 5); }

  // ---- talents word ----
  u16& TalentsField() { return m_talents; }
  u16 Talents() const { return m_talents; }
  // Bit n of the talents word (n taken modulo 32; 0..11 are the specialties).
  bool HasSpecialty(u32 n) const { return (m_talents & SpecialtyMask(n % 32)) != 0; }
  // Battle specialty k (0..5) is bit 6 + k; any other k has none.
  bool HasBattleSpecialty(u32 k) const { return k < 6 && HasSpecialty(kBattleSpecialtyFirst + k); }
  void GainSpecialty(u32 n) { m_talents = static_cast<u16>(m_talents | SpecialtyMask(n % 32)); }
  void LoseSpecialty(u32 n) { m_talents = static_cast<u16>(m_talents & ~SpecialtyMask(n % 32)); }

  bool HasAgricultureSpecialty() const { return HasSpecialty(0); }
  bool HasCommerceSpecialty() const { return HasSpecialty(1); }
  bool HasConstructionSpecialty() const { return HasSpecialty(2); }
  bool HasCultureSpecialty() const { return HasSpecialty(3); }
  bool HasDiplomacySpecialty() const { return HasSpecialty(4); }
  bool HasRecruitingSpecialty() const { return HasSpecialty(5); }
  bool HasMobilitySpecialty() const { return HasSpecialty(6); }
  bool HasChargeSpecialty() const { return HasSpecialty(7); }
  bool HasVolleySpecialty() const { return HasSpecialty(8); }
  bool HasFireAttackSpecialty() const { return HasSpecialty(9); }
  bool HasSiegeSpecialty() const { return HasSpecialty(10); }
  bool HasAmbushSpecialty() const { return HasSpecialty(11); }

  CFieldRef16 MobilityRef() { return CFieldRef16(m_talents, SpecialtyMask(6)); }
  CFieldRef16 ChargeRef() { return CFieldRef16(m_talents, SpecialtyMask(7)); }
  CFieldRef16 VolleyRef() { return CFieldRef16(m_talents, SpecialtyMask(8)); }
  CFieldRef16 FireAttackRef() { return CFieldRef16(m_talents, SpecialtyMask(9)); }
  CFieldRef16 SiegeRef() { return CFieldRef16(m_talents, SpecialtyMask(10)); }
  CFieldRef16 AmbushRef() { return CFieldRef16(m_talents, SpecialtyMask(11)); }
  CFieldRef16 SentToRecruitRef() { return CFieldRef16(m_talents, kSentToRecruitMask); }
  CFieldRef16 BattleMarkRef() { return CFieldRef16(m_talents, kBattleMarkMask); }
  CFieldRef16 EventMarkRef() { return CFieldRef16(m_talents, kEventMarkMask); }

  bool IsSentToRecruit() const { return (m_talents & kSentToRecruitMask) != 0; }
  void SetSentToRecruit(bool on) { SetFlag(m_talents, kSentToRecruitMask, on); }
  bool HasBattleMark() const { return (m_talents & kBattleMarkMask) != 0; }
  void SetBattleMark(bool on) { SetFlag(m_talents, kBattleMarkMask, on); }
  bool HasEventMark() const { return (m_talents & kEventMarkMask) != 0; }
  void SetEventMark(bool on) { SetFlag(m_talents, kEventMarkMask, on); }

  // ---- proficiency word: four values 1..10 of the domestic skills agriculture, commerce,
  // construction and culture (not to be confused with the troop aptitudes 0..5) ----
  u16& ProficiencyField() { return m_proficiency; }
  CFieldRef16 ProficiencyRef(u32 i) { return CFieldRef16(m_proficiency, ProficiencyMask(i)); }
  // 0 for i beyond the four.
  u8 Proficiency(u32 i) const { return static_cast<u8>(GetFieldU16(m_proficiency, ProficiencyMask(i))); }
  // Stores v within 1..10 (0 stores 1); nothing for i beyond the four.
  void SetProficiency(u32 i, u32 v) {
    SetFieldU16(m_proficiency, ProficiencyMask(i), v < 1 ? 1u : v < kProficiencyMax ? v : kProficiencyMax);
  }

  // ---- state word ----
  u16& StateField() { return m_state; }
  u16 State() const { return m_state; }
  CFieldRef16 KindRef() { return CFieldRef16(m_state, kKindMask); }
  CFieldRef16 MortalityRef() { return CFieldRef16(m_state, kMortalityMask); }
  CFieldRef16 PersonalityRef() { return CFieldRef16(m_state, kPersonalityMask); }
  CFieldRef16 TroopTypeRef() { return CFieldRef16(m_state, kTroopTypeMask); }
  CFieldRef16 IncitedRef() { return CFieldRef16(m_state, kIncitedMask); }
  CFieldRef16 SonInLawRef() { return CFieldRef16(m_state, kSonInLawMask); }
  CFieldRef16 ActedRef() { return CFieldRef16(m_state, kActedMask); }
  CFieldRef16 BuiltInFlagRef() { return CFieldRef16(m_state, kBuiltInMask); }

  u8 Kind() const { return static_cast<u8>(GetFieldU16(m_state, kKindMask)); }
  void KindAssign(u32 kind) { SetFieldU16(m_state, kKindMask, kind < kKindChild ? kind : kKindChild); }
  u8 Mortality() const { return static_cast<u8>(GetFieldU16(m_state, kMortalityMask)); }
  void MortalityAssign(u32 v) { SetFieldU16(m_state, kMortalityMask, v < 8 ? v : 8); }
  u8 Personality() const { return static_cast<u8>(GetFieldU16(m_state, kPersonalityMask)); }
  void PersonalityAssign(u32 v) { SetFieldU16(m_state, kPersonalityMask, v < 7 ? v : 7); }
  u8 TroopType() const { return static_cast<u8>(GetFieldU16(m_state, kTroopTypeMask)); }
  // The 2-bit field nothing reads; the value is stored modulo 4, the incited and son-in-law
  // bits beside it untouched.
  void SetTroopType(u32 v) { SetFieldU16(m_state, kTroopTypeMask, v % 4u); }
  bool IsIncited() const { return (m_state & kIncitedMask) != 0; }
  void SetIncited(bool on) { SetFlag(m_state, kIncitedMask, on); }
  // The son-in-law flag itself; IsSonInLaw(other) is the relation.
  bool IsSonInLaw() const { return (m_state & kSonInLawMask) != 0; }
  void SetSonInLaw(bool on) { SetFlag(m_state, kSonInLawMask, on); }
  bool HasActed() const { return (m_state & kActedMask) != 0; }
  void SetActed(bool on = true) { SetFlag(m_state, kActedMask, on); }
  bool IsBuiltIn() const { return (m_state & kBuiltInMask) != 0; }
  void SetBuiltIn(bool on) { SetFlag(m_state, kBuiltInMask, on); }

  bool IsInUse() const { return Kind() != kKindFreeSlot; }
  bool IsFreeSlot() const { return Kind() == kKindFreeSlot; }
  bool IsAwaitingDebut() const { return Kind() == kKindAwaitingDebut; }
  bool IsGeneral() const { return Kind() == kKindGeneral; }
  bool IsFree() const { return Kind() == kKindFree; }
  bool IsKing() const { return Kind() == kKindKing; }
  bool IsChild() const { return Kind() == kKindChild; }

  // Every field in record order.
  void Hash(CWorldHash& h) const;

 private:
  static void SetFlag(u16& word, u16 mask, bool on) { SetFieldU16(word, mask, on ? 1u : 0u); }
  // The record a link names; none for 500 and above.
  static CGeneral* LinkedPerson(u16 link);
  void TrainProficiency(u32 k, u32 n);
  void RaiseAptitude(u32 type);
  void Teach(CGeneral* tutor, bool battle);

  u16 m_id;
  u16 m_face;
  char m_name[kPersonNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_originArea;                   // area index, 56 = none; its culture is his
  u8 m_city;                         // 80 = none
  u16 m_unit;                        // global unit id, 4080 = none
  CMapPoint m_position;
  u16 m_grandfather;                 // paternal grandfather, 500 = none
  u16 m_father;
  u16 m_liege;
  u8 m_formerNation;                 // 80 = none
  u16 m_birth;                       // bits 0-10 year, 11-13 season
  u16 m_serviceYear;                 // 1500 = not in service
  u8 m_politics;
  u8 m_battle;
  u8 m_wits;
  u8 m_loyalty;
  u8 m_merit;
  u8 m_troopAptitudes[kTroopTypeCount];
  u16 m_talents;
  u16 m_proficiency;
  u16 m_state;
  u16 m_tutor;                       // the general who educates this child, 500 = none
  u8 m_noTroopAptitude = 0;          // not part of the record: what troop type 4 reads
};

// The men's faces of the area's range and of its culture's range, appended to the list; the
// number appended. An area of 56 or more has none.
int FaceCandidatesOfArea(u32 area, std::vector<u16>& list);
// For every area of the culture, its candidates not yet in the list; the number appended.
int FaceCandidatesOfCulture(std::vector<u16>& list, u32 culture);
// The women's faces of every area of the culture and the culture's further face, each once,
// appended when not yet in the list; the number appended.
int ConsortFaceCandidatesOfCulture(std::vector<u16>& list, u32 culture);

// The in-use person whose scenario id is id: the first record (in index order) with that id
// answers, and only when it is in use; none otherwise.
CGeneral* FindGeneralById(u16 id);
