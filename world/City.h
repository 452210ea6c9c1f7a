// The record of a city: its owner, defence, gold, food and troops, its stocks and supply of the
// 31 specialty products, ten technology levels, eight culture-item slots, titles, policy, the
// persons who stand in it and the units it has sent out. The world holds 80 of them and a
// spare one; index 80 means no city everywhere.
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/MapPoint.h"
#include "world/Store.h"
#include "world/Values.h"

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

  // ---- identity and place ----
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
  int StockedProductCount() const;
  u32 TotalStock() const;
  bool HasAnyStock() const { return StockedProductCount() != 0; }

  // ---- technologies; index 10 (none) reads 0 and writes a scratch byte ----
  u8& TechLevelField(CTechIndex i) { return i < kTechCount ? m_tech[i] : Scratch(0); }
  u8 TechLevel(CTechIndex i) const { return i < kTechCount ? m_tech[i] : u8(0); }
  u32 TechTotal() const;
  // The total / 10, at most 200.
  u8 TechAverage() const;

  // ---- culture items ----
  // Slot i (0..7) holds a culture-item index, 80 when empty; any other i reads as empty.
  u8& CultureItemSlotField(u32 i) { return i < kCultureSlots ? m_cultureItems[i] : Scratch(kNoCultureItem); }
  u8 CultureItemSlot(u32 i) const { return i < kCultureSlots ? m_cultureItems[i] : kNoCultureItem; }
  // One of the slots holds item index (0..79); never true for the empty index.
  bool HasCultureItem(u32 index) const;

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

  // ---- policy ----
  // The city the policy aims at (an enemy city to attack, an own city to supply); 80 = none.
  u8& PolicyTargetField() { return m_policyTarget; }
  u8 DelegationTargetIndex() const { return m_policyTarget; }
  void SetDelegationTargetIndex(u32 city) { m_policyTarget = static_cast<u8>(city < kNoCity ? city : kNoCity); }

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
