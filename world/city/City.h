// The record of a city: its owner, defence, gold, food and troops, its stocks and supply of the
// 31 specialty products, ten technology levels, eight culture-item slots, titles, policy, the
// persons who stand in it and the units it has sent out. The world holds 80 of them and a
// spare one; index 80 means no city everywhere.
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Store.h"
#include "world/Values.h"

class CAmbassadorUnit;
class CArea;
class CArmyUnit;
class CCaravanUnit;
class CCultureItem;
class CMigrationUnit;
class CMoveUnit;
class CNation;
class CProduct;
class CSpyUnit;
class CTransportUnit;
class CTroopBranch;
class CTroopSlot;
class CWorkUnit;

// Field setters that clamp.
inline void SetWordMax50000(u16& field, u32 v) { field = static_cast<u16>(v < 50000 ? v : 50000); }
inline void SetWordMax3000(u16& field, u32 v) { field = static_cast<u16>(v < 3000 ? v : 3000); }
inline void SetByteMax200(u8& field, u32 v) { field = static_cast<u8>(v < 200 ? v : 200); }
inline void SetSupplyMax40(u8& field, u32 v) { field = static_cast<u8>(v < 40 ? v : 40); }
// A city's scale: 1..8, 0 stored as 1.
inline void SetScaleByte(u8& field, u32 v) { field = static_cast<u8>(v < 1 ? 1 : v < 8 ? v : 8); }
inline void CopyId16(u16& field, u16 id) { field = id; }

// The name of technology i (0..9); empty for any other i.
const char* TechnologyName(u32 i);
// The facility that stands for technology i (0..9) in a city; empty for any other i.
const char* FacilityNameOfTech(u32 i);
// The title of the city that leads technology i (0..9); empty for any other i.
const char* CityTitleName(u32 i);
// The price of a product in a city by its supply level: below 10 "최고" .. 40 "최저".
const char* SupplyPriceLabel(u32 supply);

// The placed city whose code is the given one, scanning the records in index order; null when
// none.
CCity* FindCityByCode(u8 code);
bool CityCodeExists(u8 code);
// The first owned city of the world's city list that holds title i; null when none.
CCity* FindCityWithFacility(u32 i);
// Clears the poor-harvest mark on every cell of the city's territory.
void ClearPoorHarvest(CCity* city);
// The player gives the city up (CityCommands.cpp): its persons and units move to the city he
// chooses, its cell and territory empty, and the record becomes a free slot. False, nothing
// changed, when he chooses no city or does not confirm.
bool AbandonCity(CCity* city);
// A new unit of the unit record's kind formed in the city under the person (CityUnits.cpp);
// false when nothing was launched.
bool CreateUnit(CCity* city, CUnit* unit, CGeneral* person);

class CCity {
 public:
  static constexpr int kNameSize = 21;
  static constexpr u8 kProductKinds = 31;
  static constexpr u8 kTechCount = 10;
  static constexpr u8 kCultureSlots = 8;
  static constexpr u8 kRoadLinkWords = 5;  // 80 bits, one per city

  static constexpr u8 kNoNation = 80;
  static constexpr u8 kNoCity = 80;
  static constexpr u8 kNoCultureItem = 80;
  static constexpr u8 kNoCode = 255;
  static constexpr u16 kMaxDefence = 800;
  static constexpr u16 kMaxAmount = 50000;  // gold, food, soldiers, wounded
  static constexpr u8 kMaxStock = 200;
  static constexpr u8 kSourceSupply = 40;   // a source of the product lies in the territory
  static constexpr u8 kMaxTechLevel = 200;
  static constexpr u8 kTechAnnounceLevel = 20;  // a level first reached is announced
  static constexpr u8 kNoTech = 10;
  static constexpr u8 kNoProduct = 31;
  static constexpr int kFullNameSize = 42;  // nation name, a blank, city name, terminator

  // Technologies.
  static constexpr u8 kTechAgriculture = 0;
  static constexpr u8 kTechHerding = 1;
  static constexpr u8 kTechWeapons = 2;
  static constexpr u8 kTechTactics = 3;
  static constexpr u8 kTechNavigation = 4;
  static constexpr u8 kTechArchitecture = 5;
  static constexpr u8 kTechScholarship = 6;
  static constexpr u8 kTechArt = 7;
  static constexpr u8 kTechMedicine = 8;
  static constexpr u8 kTechCrafts = 9;

  // Policies (flag word bits 0-2); any policy but direct rule entrusts the city to the computer.
  static constexpr u8 kPolicyDirect = 0;
  static constexpr u8 kPolicyActiveAttack = 1;
  static constexpr u8 kPolicyPassiveAttack = 2;
  static constexpr u8 kPolicyTransport = 3;
  static constexpr u8 kPolicyDomestic = 4;

  // Flag word.
  static constexpr u16 kPolicyMask = BitsMask<u16>(0, 2);
  static constexpr u16 kConscriptionMask = BitsMask<u16>(3, 3);  // "징병"
  static constexpr u16 kEventMarksMask = BitsMask<u16>(4, 7);
  // Event mark i (0..3) is bit 4 + i; 0 for any other i.
  static constexpr u16 EventMarkMask(u32 i) { return i < 4 ? static_cast<u16>(1u << (4 + i)) : u16(0); }

  // The name of policy p; empty for p above 4.
  static const char* PolicyNameOf(u32 policy);
  // min(8000 + 1500 × √defence, 50000): 9500 at defence 1, 50000 from 784 on.
  static u16 CapacityOfDefence(u16 defence);

  // Owner 80, scale 1, defence 1, policy target 80, everything else 0: the code, the position
  // (0, 0) and the culture-item slots included. The world resets the record before use.
  CCity();

  // A free slot as the world resets it: code 255, empty name, owner 80, scale and defence 1,
  // amounts, stocks, supplies, levels, titles, branches, road links and flags 0, position
  // (-1, -1), culture-item slots 80, policy target 80, both lists emptied. The style is kept.
  void Reset();

  // ---- identity, place and owner ----
  // The record's index 0..79, 80 for an address that is not a city record; written to out
  // and returned.
  u8 Index(u8& out) const;

  u8& CodeField() { return m_code; }
  u8 Code() const { return m_code; }

  // A zero-terminated text of code page 949 in a 21-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StoreName(m_name, kNameSize, text); }

  // The owner nation's index; 80 or more means no owner.
  u8& OwnerNationField() { return m_owner; }
  u8 OwnerIndex() const { return m_owner; }
  bool IsUnowned() const { return m_owner >= kNoNation; }

  CMapPoint& Position() { return m_position; }
  const CMapPoint& Position() const { return m_position; }
  // The record holds a city: the position's x, read unsigned, is below 65535.
  bool IsPlaced() const { return static_cast<u16>(m_position.x) != 0xFFFF; }
  bool IsAt(const CMapPoint& p) const { return IsPlaced() && m_position == p; }

  // The owner's record; null when unowned or not placed.
  CNation* OwnerNation() const;
  // The owner's king; null without an owner or king.
  CGeneral* OwnerKing() const;
  // The owner's king lives in this city.
  bool IsCapital() const;
  // Placed, owned, and the owner is one of the eight player nations.
  bool IsPlayerCity() const;
  // The owner has more than one city.
  bool HasOtherCities() const;

  // The region of the city's cell; null when not placed.
  CArea* Area() const;
  // The region's plague byte is 1.
  bool IsPlagued() const;
  // The yield class 0..4 of the region (4 when not placed).
  u8 AreaClass() const;
  // The region-code groups the story chains test.
  bool AreaInGroup1() const;
  bool AreaInGroup2() const;
  bool AreaInGroup3() const;

  // The owner's name and a blank when owned, then the city's name, into a buffer of at least
  // kFullNameSize bytes; returns the buffer.
  char* FormatFullName(char* buffer) const;

  // The culture zone of the city's buildings, 0..6 (0 Japan .. 6 Western Europe); 7 = none.
  u8& StyleField() { return m_zone; }
  u8 Style() const { return m_zone; }
  void SetStyle(u32 v) { CByteMax7(m_zone).Assign(v); }

  // ---- defence and scale ----
  u8& ScaleRef() { return m_scale; }
  u8 Scale() const { return m_scale; }
  // (defence + 99) / 100, clamped to 1..8.
  u8 ScaleFromDefense() const;
  u16 DefenceDisplay() const { return static_cast<u16>(m_scale * 20u); }

  u16& DefenceField() { return m_defence; }
  u16 Defence() const { return m_defence; }
  // defence = min(defence + n, 800); the scale follows.
  void AddDefense(u32 n);

  // ---- amounts ----
  u16& GoldField() { return m_gold; }
  u16 Gold() const { return m_gold; }
  u16& FoodRef() { return m_food; }
  u16 Food() const { return m_food; }

  u16& SoldiersField() { return m_soldiers; }
  u16 Soldiers() const { return m_soldiers; }
  u16& WoundedField() { return m_wounded; }
  u16 Wounded() const { return m_wounded; }
  u16 MaxSoldiers() const { return CapacityOfDefence(m_defence); }
  // soldiers = min(soldiers + n, capacity); returns the new count.
  u16 AddSoldiers(u32 n);
  // wounded = min(wounded + n, capacity); returns the new count.
  u16 AddWounded(u32 n);
  // soldiers = min(soldiers, capacity), after anything that may lower the capacity.
  void ClampSoldiers();
  // Moves up to n wounded back to the soldiers, no more than the wounded there are and than
  // the capacity leaves room for.
  void ReturnWounded(u32 n);

  // The armies led by persons of the generals list (the armies inside the city).
  int CollectGeneralsArmies(CArmyUnitList& list) const;
  u32 GeneralsArmySoldiers() const;
  // The soldiers of the armies the city has sent out.
  u32 FieldArmySoldiers() const;
  // The city's soldiers and those of both kinds of armies.
  u32 TotalTroops() const;
  // The gold pays for one troop of branch 0.
  bool CanPayOneTroop(bool dear) const;

  // ---- specialty products; index 31 (none) reads 0 and writes a scratch byte ----
  u8& ProductStockField(CProductIndex i) { return i < kProductKinds ? m_stock[i] : Scratch(0); }
  u8& ProductStateField(CProductIndex i) { return i < kProductKinds ? m_supply[i] : Scratch(0); }
  u8 ProductStock(CProductIndex i) const { return i < kProductKinds ? m_stock[i] : u8(0); }
  u8 ProductSupply(CProductIndex i) const { return i < kProductKinds ? m_supply[i] : u8(0); }
  // stock = min(stock + n, 200).
  void AddProductStock(CProductIndex i, u32 n);
  // stock = max(stock - n, 0).
  void TakeProductStock(CProductIndex i, u32 n);
  // supply = min(v, 40).
  void SetProductSupply(CProductIndex i, u32 v) { SetSupplyMax40(ProductStateField(i), v); }
  // The price of the product here, by its supply ("최고" .. "최저").
  const char* PriceLabel(CProductIndex i) const { return SupplyPriceLabel(ProductSupply(i)); }
  // The same by product record; a record outside the table is the index none.
  u8 ProductStock(const CProduct& product) const;
  u8 ProductSupply(const CProduct& product) const;
  void AddProductStock(const CProduct& product, u32 n);
  void TakeProductStock(const CProduct& product, u32 n);
  void SetProductSupply(const CProduct& product, u32 v);
  int StockedProductCount() const;
  u32 TotalStock() const;
  bool HasAnyStock() const { return StockedProductCount() != 0; }
  // The product the other city has in stock whose supply here is lowest, the later of equal
  // supplies; 31 when none. Caravans choose their goods with it.
  u8 MostNeededProductFrom(const CCity* other) const;

  // ---- technologies; index 10 (none) reads 0 and writes a scratch byte ----
  u8& TechLevelField(CTechIndex i) { return i < kTechCount ? m_tech[i] : Scratch(0); }
  u8 TechLevel(CTechIndex i) const { return i < kTechCount ? m_tech[i] : u8(0); }
  u32 TechTotal() const;
  // The total / 10, at most 200.
  u8 TechAverage() const;
  // The technology of the highest level, the first of equals; 0 when all are 0.
  u8 LeadingTech() const;
  // The technology in which this city leads the other by the most, the first of equals; 10
  // when it leads in none.
  u8 TechLeadOver(const CCity* other) const;
  // The technology that governs a facility kind of the map (1..9 and 12); 10 for the city
  // site, downtowns, villages, walls and none.
  static u8 TechOfCellKind(u32 kind);
  // That technology's level field; null when the kind has none.
  u8* TechForCellKind(u32 kind);
  // Below level 20: level = min(level + n, 200), and when it reaches 20 a player city
  // announces it (centring the view first with centreView) and 1 is returned whether
  // announced or not. From 20 up: level = min(level + n, 200) and 0.
  int RaiseTech(CTechIndex i, u32 n, bool announce = false, bool centreView = false);
  // This city comes first when the placed cities are sorted ascending by their technology
  // totals, the table order kept among equals: it is the least advanced city of the world
  // (the title step favours it in a tie).
  bool IsTopTechCity() const;

  // ---- culture items ----
  // Slot i (0..7) holds a culture-item index, 80 when empty; any other i reads 0 and writes a
  // scratch byte.
  u8& CultureItemSlotField(u32 i) { return i < kCultureSlots ? m_cultureItems[i] : Scratch(0); }
  u8 CultureItemSlot(u32 i) const { return i < kCultureSlots ? m_cultureItems[i] : u8(0); }
  // One of the slots holds item index (0..79); never true for the empty index.
  bool HasCultureItem(u32 index) const;
  // The same for a record; one outside the table is the empty index.
  bool HasCultureItemRecord(const CCultureItem* item) const;

  // ---- titles: bit i (0..9) is the title of technology i and stands for its facility ----
  u16& TitlesField() { return m_titles; }
  u16 Titles() const { return m_titles; }
  bool HasFacility(u32 i) const { return i < kTechCount && (m_titles >> i) & 1u; }
  bool HasFields() const { return HasFacility(0); }
  bool HasRanch() const { return HasFacility(1); }
  bool HasArmsFactory() const { return HasFacility(2); }
  bool HasTrainingGround() const { return HasFacility(3); }
  bool HasPort() const { return HasFacility(4); }
  bool HasSawmill() const { return HasFacility(5); }
  bool HasUniversity() const { return HasFacility(6); }
  bool HasArtWorkshop() const { return HasFacility(7); }
  bool HasHospital() const { return HasFacility(8); }
  bool HasCraftsWorkshop() const { return HasFacility(9); }
  bool HasAnyTitle() const { return (m_titles & kTitleBits) != 0; }
  int FacilityCount() const;
  // Sets or clears title bit i; nothing for i above 9. (The title step calls it setting the
  // facility.)
  void SetTitle(u32 i, bool on);
  CFieldRef16 TitleBit7Ref() { return CFieldRef16(m_titles, BitsMask<u16>(7, 7)); }
  CFieldRef16 TitleBit8Ref() { return CFieldRef16(m_titles, BitsMask<u16>(8, 8)); }
  CFieldRef16 TitleBit9Ref() { return CFieldRef16(m_titles, BitsMask<u16>(9, 9)); }

  // ---- unlocked troop branches: bit b (0..23) ----
  u32& BranchesField() { return m_branches; }
  u32 Branches() const { return m_branches; }
  bool IsBranchBitSet(u32 b) const { return b < 32 && (m_branches >> b) & 1u; }
  void UnlockBranch(u32 b) {
    if (b < 32) m_branches |= 1u << b;
  }
  void LockBranch(u32 b) {
    if (b < 32) m_branches &= ~(1u << b);
  }

  // ---- road links: bit (i mod 16) of word (i div 16) for city i ----
  u16& RoadLinkWordField(u32 w) { return w < kRoadLinkWords ? m_roadLinks[w] : ScratchWord(); }
  u16 RoadLinkWord(u32 w) const { return w < kRoadLinkWords ? m_roadLinks[w] : u16(0); }
  bool IsRoadLinkBitSet(u32 i) const { return i < kNoCity && (m_roadLinks[i / 16] >> (i % 16)) & 1u; }
  void SetRoadLinkBit(u32 i) {
    if (i < kNoCity) m_roadLinks[i / 16] = static_cast<u16>(m_roadLinks[i / 16] | (1u << (i % 16)));
  }
  void ClearRoadLinks();
  bool IsRoadLinked(const CCity* city) const;
  void SetRoadLink(const CCity* city);
  // Another owned city of the world's city list, road-linked to this one, has an owner that
  // is not hostile to this city's owner.
  bool HasRoadToFriend() const;

  // ---- policy ----
  // The city the policy aims at (an enemy city to attack, an own city to supply); 80 = none.
  u8& PolicyTargetField() { return m_policyTarget; }
  u8 DelegationTargetIndex() const { return m_policyTarget; }
  void SetDelegationTargetIndex(u32 city) { m_policyTarget = static_cast<u8>(city < kNoCity ? city : kNoCity); }
  // The policy target's record; null for none.
  CCity* DelegationTarget() const;
  // Stores the city's index, 80 for null.
  void SetDelegationTarget(const CCity* city);

  u16& FlagsField() { return m_flags; }
  u16 Flags() const { return m_flags; }
  CFieldRef16 FlagsRef(u16 mask) { return CFieldRef16(m_flags, mask); }
  u8 Policy() const { return static_cast<u8>(GetFieldU16(m_flags, kPolicyMask)); }
  // Stores the policy, 4 for anything from 4 up.
  void PolicyAssign(u32 policy) { SetFieldU16(m_flags, kPolicyMask, policy < kPolicyDomestic ? policy : kPolicyDomestic); }
  const char* PolicyName() const { return PolicyNameOf(Policy()); }
  bool IsDelegated() const { return Policy() != kPolicyDirect; }
  // Direct rule and no policy target.
  void ClearDelegation();
  // Domestic priority; the target stays.
  void SetDomesticPolicy() { PolicyAssign(kPolicyDomestic); }

  CFieldRef16 ConscriptionRef() { return CFieldRef16(m_flags, kConscriptionMask); }
  bool Conscription() const { return (m_flags & kConscriptionMask) != 0; }
  // Event mark i (0..3); an unbound reference for any other i.
  CFieldRef16 EventMarkRef(u32 i) { return i < 4 ? CFieldRef16(m_flags, EventMarkMask(i)) : CFieldRef16(); }
  bool EventMark(u32 i) const { return (m_flags & EventMarkMask(i)) != 0; }

  // ---- the persons who stand in the city (the lord first) and the units it has sent out ----
  CGeneralList& Persons() { return m_generals; }
  const CGeneralList& Persons() const { return m_generals; }
  CUnitList& Units() { return m_units; }
  const CUnitList& Units() const { return m_units; }

  // Appends the person, or puts him at the head (the new lord) with atHead.
  void AddGeneral(CGeneral* person, bool atHead);
  bool RemoveGeneral(const CGeneral* person) { return m_generals.Remove(person); }
  bool HasGeneral(const CGeneral* person) const { return m_generals.Find(person) >= 0; }
  // Moves the person to the head of the list when he is in it.
  void MakeLord(CGeneral* person);
  // The first person of the list; null when it is empty or the city is not placed.
  CGeneral* Lord() const { return IsPlaced() ? m_generals.GetAt(0) : nullptr; }
  // Persons in the list; 0 when the city is not placed.
  int GeneralCount() const { return IsPlaced() ? m_generals.GetCount() : 0; }

  void AddUnit(CUnit* unit) { m_units.AddTail(unit); }
  bool RemoveUnit(const CUnit* unit) { return m_units.Remove(unit); }
  // The person leads a unit that the city has sent out.
  bool HasUnitOf(const CGeneral* person) const;
  // The units sent out that are in use and have a leader.
  int LedUnitCount() const { return m_units.CountLed(); }
  // GeneralCount + LedUnitCount ("장군 %d/%d").
  int PersonCount() const { return GeneralCount() + LedUnitCount(); }

  // The rank of a person in his city: 30000 for the king; else 5500 royal, 3000 kin, 1500 the
  // king's son-in-law, 0 otherwise; plus years of service, the ability sum and 6 × loyalty
  // (loyalty + 20 for a person of the king's culture).
  static u32 GeneralRankKey(const CGeneral* person);
  // Sorts the generals by rank, highest first, so that the lord is the highest ranked.
  void SortGenerals();

  // Among the persons of the city that pass the person flags and are at least the age, the
  // one with the largest ability × 100 + age (a 16-bit key; the first of equals; key 0 never
  // wins); null when none.
  CGeneral* BestGeneralByPolitics(u32 flags, u32 minimumAge) const;
  CGeneral* BestGeneralByBattle(u32 flags, u32 minimumAge) const;
  CGeneral* BestGeneralByWits(u32 flags, u32 minimumAge) const;
  CGeneral* BestGeneralByAbilities(u32 flags, u32 minimumAge) const;
  // The generals of the generals list other than the excluded one with at least those wits:
  // the one with the highest wits (the first of equals; wits 0 never win); null when none.
  CGeneral* WisestOtherGeneral(const CGeneral* excluded, u32 minimumWits) const;
  // The generals of the generals list sorted by ability sum, highest first: the first that is
  // neither a nor b; null when none.
  CGeneral* OtherGeneral(const CGeneral* a, const CGeneral* b) const;
  // The generals list holds a person in use who has not acted this season.
  bool HasActiveGeneral() const;
  // A general in use is in the city.
  bool HasServingGeneral() const;
  // At least one general in use is in the city.
  bool CanBanish() const { return HasServingGeneral(); }
  // False with fewer than two persons; true when the owner's king lives in another city;
  // else true only when the king is not among the generals.
  bool CanMoveGenerals() const;
  bool CanTradeFoodForGold() const;
  bool CanTradeGoldForFood() const;

  // The city nearest to this one among the nation's cities, or with no nation among all
  // placed cities, skipping the excluded city and cities on this city's cell; null when none.
  CCity* NearestCity(const CNation* nation, const CCity* excluded) const;
  // Asks the main map view to centre on the city (command 243 with flag, else 144).
  void NotifyMainWindow(bool flag) const;
  // The city's persons that pass the person flags, the lord left out, who stand in the
  // territory or in no city's territory within the territory radius; the count.
  int PersonsInReach(CGeneralList& list, u32 flags) const;
  // The same with the generals in use who have not acted.
  int GuestsInReach(CGeneralList& list) const;
  // The free persons standing in the territory whose former nation is not the owner; the
  // count.
  int FreePersonsInTerritory(CGeneralList& list) const;

  // ---- units formed in the city and its units (CityUnits.cpp) ----
  // The persons who may lead a new unit of the kind (14..21) into the list; the count. Any
  // other kind has none.
  int CanCreateUnit(CGeneralList& list, u32 kind);
  // Persons in the city (not acted, with notActedOnly); without soldiers only army leaders,
  // who re-form their armies; without gold for a troop of branch 0 only army leaders and
  // leaders of units that carry that much gold; without food only leaders of armies and
  // transports that carry food.
  int ArmyLeaderCandidates(CGeneralList& list, bool dear, bool notActedOnly);
  // Persons in the city who have not acted; with neither gold nor food only leaders of units
  // that carry some.
  int TransportLeaderCandidates(CGeneralList& list);
  int WorkLeaderCandidates(CGeneralList& list);
  int EnvoyLeaderCandidates(CGeneralList& list);
  int SpyLeaderCandidates(CGeneralList& list);
  int MoveLeaderCandidates(CGeneralList& list);
  // None without a road to a friendly city; without any stock only leaders of caravans that
  // carry goods.
  int CaravanLeaderCandidates(CGeneralList& list);
  // None below scale 8 or when migrations and cities in play already come to 80.
  int MigrationLeaderCandidates(CGeneralList& list);
  // The forming of each kind from the city's position, the unit being a free record or the
  // person's own unit inside the city: the kind's forming dialog on a copy of the unit, then
  // its launch with what the dialog settled. False, and nothing changed, when the dialog was
  // cancelled.
  bool CreateArmy(CArmyUnit* army, CGeneral* person, bool flag);
  bool CreateTransport(CTransportUnit* transport, CGeneral* person);
  bool CreateWorkUnit(CWorkUnit* work, CGeneral* person);
  bool CreateEnvoy(CAmbassadorUnit* envoy, CGeneral* person);
  bool CreateSpy(CSpyUnit* spy, CGeneral* person);
  bool CreateMoveUnit(CMoveUnit* move, CGeneral* person);
  bool CreateCaravan(CCaravanUnit* caravan, CGeneral* person);
  bool CreateMigration(CMigrationUnit* migration, CGeneral* person);
  // Re-forms one troop slot of the army in the corps dialog (-1: the first slot without
  // soldiers) and launches the army again at the emergency price. False when the dialog was
  // cancelled, no slot is free or the index names no slot.
  bool ReinforceArmySlot(CArmyUnit* army, int index);
  // A road to a friendly city, and goods: a caravan inside carrying some, or a stock.
  bool CanSendCaravan() const;
  // The units in use inside the city, in unit-id order; the count.
  int ListInsideUnits(CUnitList& list) const;
  // The same with those that have not acted this season.
  int ListActiveInsideUnits(CUnitList& list) const;
  // The units sent out; those inside; both together (0 when the city is not placed).
  int FieldUnitCount() const;
  int InsideUnitCount() const;
  int UnitCount() const;
  // The units of the kind (26: any) led by the persons of the city, and for any kind or
  // caravans the caravans of the city waiting inside it; the count.
  int CityUnitsOfKind(CUnitList& list, u32 kind) const;

  // ---- ownership (CityOwnership.cpp) ----
  // defence = max(defence − n, 1); when the scale falls the territory shrinks to the new
  // radius, the product sources are counted again and the owner's work units check their
  // sites (told with notify).
  void ReduceDefense(u32 n, bool notify);
  // The city passes to the nation, or with none becomes unowned: its units inside and its
  // caravans out are disbanded, the other units sent out come into it, the policy target
  // goes. Territories are redrawn, the road links rebuilt with relink when the city has a
  // port or a road exit, and the city returns to direct rule.
  void SetOwner(CNation* nation, bool relink);
  // SetOwner, then the city's generals and the generals leading its units enter the new
  // nation's service, and their units and the leaderless ones follow the new nation.
  void TransferTo(CNation* nation, bool relink);
  // An owned city of a falling nation loses its territory and its owner.
  void Release();
  // The conqueror takes the city with the general as its lord. The defenders' units go to the
  // old owner's nearest city; without one their leaders die or are released, the king's
  // consorts pass to the conqueror's king, leaderless units are disbanded. The conqueror gains
  // the culture items of the city that it lacks.
  void Conquer(CNation* conqueror, CGeneral* general);
  // The units inside the city are disbanded, their troops returned (a kind other than 26 is
  // spared); the caravans out in the field; the armies inside.
  void DisbandInsideUnits(u32 kind);
  void DisbandCaravans();
  void DisbandInsideArmies();

  // ---- commands (CityCommands.cpp) ----
  // A lord who has not acted, with a guest in reach or being the king himself.
  bool CanHoldBanquet() const;
  // The player's banquet: the king's consorts and the guests in reach, as the player invites
  // them in the preparation dialog, at the banquet scene.
  void HoldBanquet();
  // The computer's banquet: the consorts may conceive, the guests gain 3 loyalty; the guests
  // and the lord have acted. Nothing without a lord or anybody invited.
  void HoldComputerBanquet(CWifeList& consorts, CGeneralList& guests);
  // The person goes out to recruit (told to the player of a city he rules), and has acted.
  void AssignRecruiter(CGeneral* person);
  // Some side of the city is free of hostile armies; otherwise the player of a city he rules
  // is told (1226) and false.
  bool CheckNotSurrounded() const;

  // ---- territory ----
  // scale + 2 for an owned city, 2 for an unowned one; with a scale given, that scale + 2.
  u8 TerritoryRadius(u32 scale = 0) const;
  // The cell lies on the map within the radius and is marked as this city's.
  bool IsInTerritory(const CMapPoint& p) const;
  // Empties the list and fills it with the territory's cells in the order of
  // CMapPointList::CollectWithin; with facilityCellsOnly only the cells with a facility other
  // than the city site. Returns the count.
  int CollectTerritory(CMapPointList& list, bool facilityCellsOnly) const;
  // The cells within the radius marked as this city's become nobody's.
  void ReleaseTerritory(u32 radius);
  // The cells within the radius become this city's: within 3 whoever holds them, farther
  // only when nobody does; cells of plain, desert, forest, marsh and bays, and any cell with a
  // product source.
  void ClaimTerritory();
  // Releases the cells of the current radius (claimed again by ClaimTerritory).
  void RecomputeTerritory() { ReleaseTerritory(TerritoryRadius()); }
  bool HasBlightedCell() const;
  bool HasBumperCell() const;
  void MarkPoorHarvest();
  void MarkBumperHarvest();
  // Facility cells of the kind in the territory; 0 with plagueCheck for a plagued city
  // without title 8.
  int CountFacilityCells(u32 kind, bool plagueCheck) const;
  int VillageCount(bool plagueCheck) const { return CountFacilityCells(11, plagueCheck); }
  int PortCount(bool plagueCheck) const { return CountFacilityCells(12, plagueCheck); }
  // The city's cell is road-connected to a neighbour.
  bool HasRoadExit() const;
  // |the lord's origin culture − the city's zone|; 0 without a lord.
  u8 LordCultureDistance() const;

  // ---- the start of the owner's turn, one step for all cities at a time (CityTurn.cpp) ----
  // Gold in seasons 1 and 4, food in season 4 (and the fields' food of a summer crop in
  // season 3).
  void TurnIncome();
  // In season 4 the troops are fed and the persons paid.
  void TurnUpkeep();
  // The supplies fall in season 0 and follow the sources in the other seasons.
  void TurnProducts();
  void TurnSoldiers();
  void TurnWounded();
  // The capital's technologies bring culture items (season 2).
  void TurnCultureItems();
  void TurnFacilities();
  // Sea hazards of the units at sea, then the growth of navigation.
  void TurnEvents();
  // The sources produce their products into the stocks (after every nation's turn).
  void ProduceProducts();
  // The standing orders of the units sent out, then of those inside: 1 when a unit is still
  // busy (call again), 0 when none has anything left to do.
  int RunUnitOrders();

  // The season's income; in estimate mode as if in season 4, and nothing is announced.
  void Income(u32& gold, u32& food, bool estimate);
  // The food the troops eat (soldiers and the armies inside, 6 %); outside estimate mode it
  // is eaten, and a shortage makes soldiers desert. Returns the need.
  u32 FeedTroops(bool estimate);
  // The generals are paid by merit, the king is not; their loyalty follows what they expected.
  // Returns the pay asked.
  u32 PaySalaries(bool estimate);
  // The gold of a territory cell of the facility kind and value.
  u32 CellGold(const CMapPoint& cell, u32 kind, u32 value) const;
  // The food of a territory cell; with grainOnly only fields give food.
  u32 CellFood(const CMapPoint& cell, u32 kind, u32 value, bool grainOnly) const;
  // The salary factor of a standing class toward the king; 0 for none.
  static u8 SalaryFactor(u32 statusClass);
  // Some neighbour cell holds no army of a nation hostile to the owner; false: surrounded.
  bool HasOpenSide() const;
  // The map object of the cell is an army whose nation is hostile to the owner.
  bool HostileArmyAt(const CMapPoint& p) const;
  // Owned, the owner holds the third culture item, season 3, zone 0, 1 or 3.
  bool HasSummerCrop() const;
  // Supply 40 for every product with a source in the territory; 39 for one of supply 40
  // without.
  void RefreshProductSources();
  // The soldiers conscription adds this season.
  u32 SoldierGrowth() const;
  u32 GrowthPerVillage() const;
  void SeaHazardPlayer();
  void SeaHazardComputer();
  void NavigationGrowth();

  // ---- troop branches and raising troops (TroopBranch.cpp) ----
  // Bit b of the unlocked branches here or in a road-linked city of the same owner.
  bool HasBranchUnlocked(u32 b) const;
  // The branch may be raised here; with checkGold one troop must be payable at the dear cost.
  bool CanRaiseBranch(u32 b, bool checkGold) const;
  // The gold n troops of the branch cost, at least 1; 0 for none.
  u32 BranchCost(u32 b, u32 n, bool dear) const;
  // The troops a sum of gold buys; 0 for no gold or a branch without a cost unit.
  u32 BranchTroopsForGold(u32 b, u32 gold, bool dear) const;
  // The strength 0..100 of the branch raised here.
  u8 BranchStrength(const CTroopBranch* branch) const;
  // The branch the person is given, by his preferences for the mode; 24 when the city can
  // raise none, 0 when none of his preferred branches can be raised.
  u8 ChooseTroopBranch(u8& out, const CGeneral* person, u32 mode) const;
  // The branch of the second choice (battles), with the culture lists only in the field.
  u8 ChooseTroopBranchB(u8& out, const CGeneral* person, bool fieldFlag) const;
  // Raises as many troops of the chosen branch as the person may lead, the city has and its
  // gold pays into the slot; false with the slot empty when none can be raised.
  bool FillTroopSlot(CTroopSlot& slot, const CGeneral* person, u32 mode);
  bool FillTroopSlotB(CTroopSlot& slot, const CGeneral* person, bool allSoldiers, bool fieldFlag, bool dear);

  // Every value field in order; the two lists are left to the world.
  void Hash(CWorldHash& h) const;

 private:
  static constexpr u16 kTitleBits = BitsMask<u16>(0, 9);

  // The field handed out for an index past an array: reset each time, so it reads as `value`
  // and nothing written to it lasts.
  u8& Scratch(u8 value) {
    m_spareByte = value;
    return m_spareByte;
  }
  u16& ScratchWord() {
    m_spareWord = 0;
    return m_spareWord;
  }

  u8 m_code;
  char m_name[kNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_owner;
  u8 m_scale;
  u16 m_defence;
  u16 m_gold;
  u16 m_food;
  u16 m_soldiers;
  u16 m_wounded;
  u8 m_stock[kProductKinds];
  u8 m_supply[kProductKinds];
  CMapPoint m_position;
  u8 m_zone;
  u8 m_tech[kTechCount];
  u8 m_cultureItems[kCultureSlots];
  u16 m_titles;
  u32 m_branches;
  u16 m_roadLinks[kRoadLinkWords];
  u8 m_policyTarget;
  u16 m_flags;
  CGeneralList m_generals;
  CUnitList m_units;
  // Not part of the record.
  u8 m_spareByte = 0;
  u16 m_spareWord = 0;
};
