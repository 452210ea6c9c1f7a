// What a city does at the start of its nation's turn: income, upkeep, the supply of products,
// soldiers, wounded, the capital's culture items, the development of facilities and the
// hazards at sea; and the production of the product sources and the standing orders of the
// city's units, which run elsewhere in the season.
#include <algorithm>
#include <initializer_list>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/Dialogs.h"
#include "turn/Turn.h"
#include "world/city/City.h"
#include "world/text/Message.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// Gold of a territory cell by facility kind 0..12; walls and no facility give none.
constexpr u8 kGoldOfKind[kFacilityWall] = {20, 0, 0, 6, 2, 5, 3, 7, 4, 7, 10, 4, 50};

// What a cell yields as food, settled in CellFood: fields and ranch come from the facility, plain
// from the land when neither stands there.
enum class CFoodType { kNone, kPlain, kFields, kRanch };

// Food base by the yield class 0..3 of the cell's region: plain, fields, ranch.
constexpr u8 kFoodBase[4][3] = {{5, 35, 30}, {1, 10, 15}, {3, 30, 25}, {1, 15, 20}};

// Salary factor by standing class 0..5 toward the king.
constexpr u8 kSalaryFactors[6] = {0, 8, 9, 10, 12, 15};

// Chance in percent of a hazard at sea by row and season: coastal sea in a rough region,
// coastal sea elsewhere, ocean in a rough region, ocean elsewhere.
constexpr u8 kSeaHazardChance[4][6] = {
    {20, 10, 10, 30, 10, 30},
    {10, 0, 0, 10, 0, 10},
    {40, 20, 20, 50, 10, 50},
    {20, 0, 0, 20, 0, 20},
};

constexpr u8 kNavyAptitude = 3;
constexpr u8 kBranchShips = 4;         // an army with ships of its own is safe at sea
constexpr u8 kSeafarersHomeArea = 36;  // persons from this region are never lost at sea
constexpr u8 kSafeNavigation = 100;
constexpr u8 kOceanNavigation = 90;
constexpr int kTargetReach = 8;

// The culture items the capital's technologies bring, in the order tested.
struct CCultureItemRule {
  // A code, not the item's index: TurnCultureItems looks the item up with FindCultureItemByCode.
  u8 code;
  u8 scenarios;         // bit s: granted in scenario s
  // Signed, because 0 is a real code (the first rule asks for it) and so cannot stand for none.
  s16 required;         // the code the owner must own, -1 none
  s16 alternative;      // a second code that also serves, -1 none
  u8 tech;
  u8 level;
  u8 secondTech;        // 10 none
  u8 secondLevel;
};

// Sets one bit for each scenario number: {0, 2, 3} gives 1 + 4 + 8 = 13.
constexpr u8 Scenarios(std::initializer_list<int> list) {
  u8 bits = 0;
  for (int s : list) bits = static_cast<u8>(bits | (1u << s));
  return bits;
}
// Covers scenarios 0 to 3; a higher scenario number would match no rule at all.
constexpr u8 kAnyScenario = 0x0F;

// The order matters, because an item granted early in the pass can serve as the required one
// further down. With weapons at 130 an owner can gain 11, then 16, which asks for 11, in the same
// turn. Put a rule after the one that grants its requirement.
constexpr CCultureItemRule kCultureItemRules[] = {
    {1, Scenarios({0, 2, 3}), 0, -1, CCity::kTechAgriculture, 50, CCity::kNoTech, 0},
    {80, Scenarios({1, 3}), 1, -1, CCity::kTechAgriculture, 150, CCity::kNoTech, 0},
    {11, kAnyScenario, -1, -1, CCity::kTechWeapons, 80, CCity::kNoTech, 0},
    {16, kAnyScenario, 11, -1, CCity::kTechWeapons, 100, CCity::kNoTech, 0},
    {88, Scenarios({1, 3}), 16, -1, CCity::kTechWeapons, 130, CCity::kNoTech, 0},
    {86, Scenarios({1, 3}), 13, -1, CCity::kTechWeapons, 120, CCity::kNoTech, 0},
    {87, Scenarios({1, 3}), 15, -1, CCity::kTechWeapons, 110, CCity::kNoTech, 0},
    {91, Scenarios({1, 3}), 11, -1, CCity::kTechWeapons, 130, CCity::kNoTech, 0},
    {27, kAnyScenario, 29, -1, CCity::kTechNavigation, 100, CCity::kNoTech, 0},
    {28, kAnyScenario, 29, -1, CCity::kTechNavigation, 80, CCity::kNoTech, 0},
    {46, Scenarios({0}), 28, -1, CCity::kTechScholarship, 80, CCity::kTechNavigation, 90},
    {100, Scenarios({1, 2, 3}), 33, -1, CCity::kTechArchitecture, 80, CCity::kNoTech, 0},
    {38, kAnyScenario, -1, -1, CCity::kTechCrafts, 80, CCity::kNoTech, 0},
    {39, kAnyScenario, 38, -1, CCity::kTechCrafts, 100, CCity::kNoTech, 0},
    {108, Scenarios({1, 2, 3}), 100, -1, CCity::kTechArt, 60, CCity::kNoTech, 0},
    {64, Scenarios({0, 2}), 75, 74, CCity::kTechMedicine, 90, CCity::kNoTech, 0},
    {65, kAnyScenario, 68, -1, CCity::kTechScholarship, 110, CCity::kNoTech, 0},
    {114, Scenarios({1, 3}), 75, 74, CCity::kTechCrafts, 120, CCity::kNoTech, 0},
};

// Culture items that raise the fields' food, and the one that doubles the rare products.
constexpr u8 kItemFieldsDouble = 80;
// These are codes, tested from the strongest down in CellFood, where the first one owned decides
// and the others add nothing.
constexpr u8 kItemFieldsHalf = 1;
constexpr u8 kItemFieldsFifth = 0;
constexpr u8 kItemRareProducts = 114;
// The culture item (by index) that brings the summer crop.
constexpr u8 kItemSummerCrop = 2;

bool OwnsItem(const CNation* nation, u8 code) { return nation && nation->OwnsCultureItemByCode(code); }

void PlayEffect(int id) { theSoundManager.PlayEffect(id, FALSE, 1, 0); }
void ShowText(const char* text) { GameMessage("%s", text ? text : ""); }

// Tells the player of his city: the sound, then the text.
void Announce(const CCity* city, bool estimate, int effect, const char* text) {
  // An estimate must stay silent, and cities the player does not own have nobody to tell.
  if (estimate || !city->IsPlayerCity()) return;
  PlayEffect(effect);
  ShowText(text);
}

// MulDiv rounds to the nearest whole number where a plain division would cut off, so half of 5 is
// 3.
u32 HalfOf(u32 f) { return static_cast<u32>(MulDiv(static_cast<s32>(f), 1, 2)); }
u32 FifthOf(u32 f) { return static_cast<u32>(MulDiv(static_cast<s32>(f), 1, 5)); }

u8 UnitKind(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

bool IsRoughArea(u8 area) {
  switch (area) {
    case 14: case 15: case 16: case 17: case 19: case 24: case 25: return true;
    default: return false;
  }
}

bool HasShips(const CUnit* unit) {
  return UnitKind(unit) == kUnitKindArmy && static_cast<const CArmyUnit*>(unit)->CountSlotsOfBranch(kBranchShips) > 0;
}

// The city an order targets; null for another target.
CCity* TargetCityOf(const CUnit* unit) {
  // The id is checked against the number of cities before it is used, so a target that is no valid
  // city gives null.
  return unit->TargetKind() == kTargetKindCity && unit->TargetId() < kCityCount ? g_World.City(unit->TargetId())
                                                                                : nullptr;
}

// The percent chance that the sea strikes the unit, its leader's navy aptitude counted.
u32 SeaHazardPercent(const CUnit* unit, bool ocean, u32 navigation) {
  const CMapPoint& at = unit->Position();
  // Rows 0 and 1 are coastal sea, 2 and 3 ocean; the odd row of each pair is the calmer region.
  const u32 row = (ocean ? 2u : 0u) + (IsRoughArea(g_World.Map().Cell(at).AreaValue()) ? 0u : 1u);
  const u8 season = g_World.Season();
  const u32 chance = kSeaHazardChance[row][season < 6 ? season : 5];
  const CGeneral* leader = unit->Leader();
  const u32 aptitude = leader ? leader->TroopAptitude(kNavyAptitude) : 0;
  // Coast in a rough region in season 0 starts at 20; navigation 30 and aptitude 2 take off 10 +
  // 4, leaving 6. The ocean row divides navigation by 4 but counts aptitude three times.
  const u32 reduction = ocean ? navigation / 4 + 3 * aptitude : navigation / 3 + 2 * aptitude;
  // Compared before subtracting, since the values are unsigned and a skilled crew would otherwise
  // wrap to a huge chance.
  return chance > reduction ? chance - reduction : 0;
}

// The sea takes the unit: the view moves to it, the player is told, the unit is disbanded and
// its leader walks home.
void LoseUnitAtSea(const CCity* city, CUnit* unit, const CCity* target) {
  const char* areaName = g_World.Map().AreaAt(unit->Position())->Name();
  unit->CentreView(true);
  PlayEffect(12);
  // Fetched before the unit is disbanded, because he speaks first and still has to travel home
  // afterwards.
  CGeneral* leader = unit->Leader();
  if (!leader) {
    ShowText(MessageTextSS(2164, areaName, city->Name()));
    unit->Disband(false, true);
    return;
  }
  if (target) {
    leader->Say(MessageTextPC(2165, leader, const_cast<CCity*>(target)));
    ShowText(MessageTextPSS(2166, leader, unit->ShipName(), areaName));
  } else {
    leader->Say(MessageTextP(2162, leader));
    ShowText(MessageTextPSS(2163, leader, unit->ShipName(), areaName));
  }
  unit->Disband(false, true);
  // This comes after Disband, when he no longer leads the lost unit and can be given a move unit.
  leader->TravelInMoveUnit(true);
}

// A unit with a standing order that has not acted runs one step of it; true while it is busy.
bool RunStandingOrder(CUnit* unit) {
  // Units no longer in use are passed over, as an earlier order in the same pass may have ended
  // them.
  if (!unit->IsUsed() || unit->HasActed() || !unit->HasStandingOrder()) return false;
  CTarvas3Frame::PumpPendingMessages();
  return unit->ExecuteOrder() != 0;
}

}  // namespace

// ---- income ----

bool CCity::HostileArmyAt(const CMapPoint& p) const {
  // A point off the map holds no army, which spares callers their own check before they ask about
  // a neighbouring cell.
  const CUnit* unit = IsMapPointInMap(p) ? g_World.Map().UnitAt(p) : nullptr;
  if (!unit || !unit->IsUsed() || UnitKind(unit) != kUnitKindArmy) return false;
  const CNation* nation = unit->Nation();
  return nation && nation->IsHostileTo(OwnerNation());
}

// The city is surrounded only when each neighbouring cell holds a hostile army. One free side is
// enough to keep it open, and a side beyond the map edge counts as free.
bool CCity::HasOpenSide() const {
  for (u32 d = 0; d < kDirectionCount; ++d) {
    CMapPoint p = m_position;
    StepMapPoint(p, d);
    if (!HostileArmyAt(p)) return true;
  }
  return false;
}

// True in season 3 alone, so the summer crop never falls together with the main harvest of season
// 4.
bool CCity::HasSummerCrop() const {
  const CNation* owner = OwnerNation();
  return owner && owner->OwnsCultureItem(kItemSummerCrop) && g_World.Season() == 3 &&
         (m_zone == 0 || m_zone == 1 || m_zone == 3);
}

u32 CCity::CellGold(const CMapPoint&, u32 kind, u32 value) const {
  if (kind >= kFacilityWall) return 0;
  // A value of 0 stands for the plain base, not for nothing: kind 0 gives 20 at value 0, also 20
  // at value 1, and 60 at value 3.
  u32 gold = value == 0 ? kGoldOfKind[kind] : kGoldOfKind[kind] * value;
  if (IsPlagued() && !HasHospital()) gold /= 2;
  return gold;
}

// Picks the kind of food, takes its base for the region, scales it by cell value and technology,
// applies the harvest mark, then adds the bonuses. With grainOnly, anything but fields gives 0,
// which is how the summer crop is counted.
u32 CCity::CellFood(const CMapPoint& p, u32 kind, u32 value, bool grainOnly) const {
  if (!IsMapPointInMap(p)) return 0;
  const CMapCell& cell = g_World.Map().Cell(p);
  CFoodType type = CFoodType::kNone;
  if (kind == 1)
    type = CFoodType::kFields;
  else if (kind == 2)
    type = CFoodType::kRanch;
  else if (cell.LandTypeValue() == kLandPlain)
    type = CFoodType::kPlain;
  if (type == CFoodType::kNone || (grainOnly && type != CFoodType::kFields)) return 0;
  const u8 areaClass = g_World.Map().AreaAt(p)->Class();
  // The food table has four region classes; a higher one must stop here or it would read past the
  // table.
  if (areaClass > 3) return 0;

  u32 f = 0;
  switch (type) {
    case CFoodType::kFields:
      // Region class 0, value 2 and agriculture 99 give 35 * 2 * 10 / 10 = 70. The division comes
      // last so that less is lost to rounding, and the + 1 keeps technology 0 from wiping out the
      // yield.
      f = kFoodBase[areaClass][1] * value * ISqrtU16(static_cast<u16>(m_tech[kTechAgriculture] + 1)) / 10;
      break;
    case CFoodType::kRanch:
      f = kFoodBase[areaClass][2] * value * ISqrtU16(static_cast<u16>(m_tech[kTechHerding] + 1)) / 10;
      break;
    default: f = kFoodBase[areaClass][0]; break;
  }
  // The mark changes the base itself, so a poor harvest also halves what the bonuses below are
  // worth: 70 becomes 35, or 105 with a bumper harvest.
  if (cell.HasPoorHarvestMark())
    f -= HalfOf(f);
  else if (cell.HasBumperHarvestMark())
    f += HalfOf(f);

  // Bonuses are each worked out from f and added to r, so they do not multiply one another: a
  // yield of 70 with the city's fields bonus is 140, and the doubling item brings it to 210, not
  // 280.
  u32 r = f;
  if ((type == CFoodType::kFields && HasFields()) || (type == CFoodType::kRanch && HasRanch())) r = 2 * f;
  if (type == CFoodType::kFields) {
    if (const CNation* owner = OwnerNation()) {
      if (OwnsItem(owner, kItemFieldsDouble))
        r += f;
      else if (OwnsItem(owner, kItemFieldsHalf))
        r += HalfOf(f);
      else if (OwnsItem(owner, kItemFieldsFifth))
        r += FifthOf(f);
    }
  }
  return r;
}

// Changes nothing in the city; TurnIncome books the result. An estimate disregards the season and
// counts both gold and a full harvest, yet a surrounded city yields zero there too.
void CCity::Income(u32& gold, u32& food, bool estimate) {
  gold = 0;
  food = 0;
  const bool summer = HasSummerCrop();
  if (!HasOpenSide()) {
    Announce(this, estimate, 1, MessageTextC(2157, this));
    return;
  }
  const u8 season = g_World.Season();
  const bool goldSeason = season == 1 || season == 4 || estimate;
  const bool harvest = season == 4 || estimate;
  CMapPointList cells;
  CollectTerritory(cells, false);
  for (const CMapPoint& p : cells) {
    // A hostile army standing on a cell withholds that cell alone; the rest of the territory still
    // pays.
    if (HostileArmyAt(p)) continue;
    const u8 kind = g_World.Map().FacilityKindAt(p);
    // Stays 0 for walls and cells with no facility, which is harmless: they give no gold, and the
    // food of a plain cell does not use the value.
    u32 value = 0;
    if (kind == kFacilityCitySite)
      value = m_scale;
    else if (kind < kFacilityWall)
      value = g_World.Map().CellValueAt(p);
    if (goldSeason) gold += CellGold(p, kind, value);
    if (harvest)
      food += CellFood(p, kind, value, false);
    else if (summer)
      food += CellFood(p, kind, value, true);
  }
  // Having both workshops doubles the gold once, not twice.
  if (HasArtWorkshop() || HasCraftsWorkshop()) gold *= 2;
}

void CCity::TurnIncome() {
  u32 gold = 0;
  u32 food = 0;
  // Called in every season, even those that pay nothing, so the player hears each turn that his
  // city is surrounded.
  Income(gold, food, false);
  const u8 season = g_World.Season();
  // The sums are added through a type capped at 50000, so a rich season cannot overflow the 16-bit
  // stores.
  if (season == 1 || season == 4) CWordMax50000(m_gold).Add(gold);
  if (season == 4) {
    CWordMax50000(m_food).Add(food);
    return;
  }
  if (HasSummerCrop()) CWordMax50000(m_food).Add(food);
}

// ---- upkeep ----

void CCity::TurnUpkeep() {
  if (g_World.Season() != 4) return;
  FeedTroops(false);
  PaySalaries(false);
}

// Returns the food needed, 6 for each 100 soldiers, counting the garrison and the generals'
// armies. An estimate stops there and leaves food and soldiers alone.
u32 CCity::FeedTroops(bool estimate) {
  const u32 troops = m_soldiers + GeneralsArmySoldiers();
  const u32 need = troops * 6 / 100;
  if (estimate) return need;
  if (need > m_food) {
    // A shortage of 90 gives 90 * 50 / 9 + 100 = 600 deserters. They leave the garrison only,
    // which is why the number is capped by it, though the armies' needs count too.
    u32 deserters = (need - m_food) * 50 / 9 + 100;
    if (deserters > m_soldiers) deserters = m_soldiers;
    Announce(this, false, 1, MessageTextC(2158, this));
    m_soldiers = static_cast<u16>(m_soldiers - deserters);
  }
  // The store stops at 0 when the need is larger, so a shortage is not carried into the next year.
  m_food = static_cast<u16>(SubSatU32(m_food, need < kMaxAmount ? need : kMaxAmount));
  return need;
}

u8 CCity::SalaryFactor(u32 statusClass) { return statusClass < 6 ? kSalaryFactors[statusClass] : u8(0); }

// Returns the full sum asked, even when the treasury cannot cover it, so the total can exceed what
// was paid. An estimate leaves gold, loyalty and merit unchanged.
u32 CCity::PaySalaries(bool estimate) {
  CGeneralList persons;
  persons.CollectInCity(this, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  // The order decides who goes short: each is paid from what the earlier ones left.
  persons.SortByKey(4, true);
  const s32 art = m_tech[kTechArt];
  u32 total = 0;
  bool toldShort = false;
  for (CGeneral* p : persons) {
    if (p->IsKing()) {
      // The king draws no pay and has no loyalty to adjust; his merit is still cleared for the new
      // year.
      if (!estimate) p->MeritField().Assign(0);
      continue;
    }
    const u32 abilities = p->AbilitySum();
    // Ability sum 200 and merit 15 ask for 140 + 30 = 170.
    u32 pay = abilities * 7 / 10 + 2u * p->Merit();
    total += pay;
    if (pay > m_gold) {
      if (!toldShort) Announce(this, estimate, 1, MessageTextC(2159, this));
      toldShort = true;
      // The first one the gold cannot cover gets all that is left, and those after him may get
      // nothing. The player is told once, not for each person.
      pay = m_gold;
    }
    if (estimate) continue;
    m_gold = static_cast<u16>(m_gold - pay);

    // Ability sum 200 in class 3 (factor 10) expects 200, less 10 after five years of service:
    // 190. The signed type matters, since long service can push this below 0.
    s32 expected = static_cast<s32>(abilities * SalaryFactor(p->StatusClass()) / 10) - 2 * s32(p->YearsOfService());
    if (expected < 0) expected = 0;
    // An incited person, or one with a former nation on record, expects half as much again: 190
    // becomes 285.
    if (p->IsIncited() || p->FormerNationIndex() < kNoNation) expected = expected * 15 / 10;
    s32 loyalty = p->Loyalty();
    const s32 paid = static_cast<s32>(pay);
    if (paid >= expected) {
      // A margin of 40 is ignored and each further 40 counts one point, so loyalty first rises for
      // pay at 80 above the expected sum. The art bonus below comes on top, even for exact pay.
      const s32 above = paid - expected - 40;
      if (above > 0) loyalty = std::min(loyalty + above / 40, 100);
      loyalty = std::min(loyalty + art / 10, 100);
    } else if (!HasArtWorkshop()) {
      const s32 below = expected - paid - 40;
      // Paid 100 where 190 was expected: 90 short, 50 beyond the margin, one point lost. Art at 80
      // then gives back 4, so a city rich in art can outweigh meagre pay.
      if (below > 0) loyalty = std::max(loyalty - below / 40, 0);
      loyalty = std::min(loyalty + art / 20, 100);
    }
    p->LoyaltyField().Assign(static_cast<u32>(loyalty));
    // Merit has now been paid for, so it starts again from 0 and is not rewarded twice.
    p->MeritField().Assign(0);
  }
  return total;
}

// ---- products ----

namespace {

// What a product's supply falls by in a city each new spring besides its decline.
u32 ProductExtraDecline(const CCity& city, u32 product) {
  const u8 areaClass = city.AreaClass();
  auto tenth = [&city](u8 tech) { return u32(city.TechLevel(tech)) / 10; };
  // Here technology slows the decline: level 50 leaves 15, and from 200 on nothing is left. With
  // tenth it is the reverse, and a higher level makes the supply fall faster.
  auto rest = [&tenth](u8 tech) { return SubSatU32(20, tenth(tech)); };
  switch (product) {
    case 0: case 1: case 2: case 3: case 20: return tenth(CCity::kTechArt);
    case 4: return areaClass <= 1 ? 10 : 0;
    case 5: return tenth(CCity::kTechAgriculture);
    case 6: return areaClass == 0 ? 10 : 0;
    case 7: return areaClass == 1 ? 10 : 0;
    case 8: return city.PortCount(false) == 0 ? 10 : 0;
    case 9: return areaClass == 3 ? 10 : 0;
    case 10: case 12: return rest(CCity::kTechAgriculture);
    case 11: return rest(CCity::kTechHerding);
    case 13: case 14: case 15: case 16: return rest(CCity::kTechCrafts);
    case 17: case 18: case 19: return city.Scale();
    case 21: return rest(CCity::kTechArt);
    case 22: case 23: case 24: case 25: case 26: case 27: return tenth(CCity::kTechCrafts);
    case 28: return tenth(CCity::kTechArchitecture);
    case 29: return tenth(CCity::kTechMedicine);
    case 30: return tenth(CCity::kTechWeapons);
    default: return 0;
  }
}

}  // namespace

void CCity::TurnProducts() {
  // Supplies decline in season 0 alone; in the other seasons the sources are merely marked again
  // from the territory.
  if (g_World.Season() != 0) {
    RefreshProductSources();
    return;
  }
  for (u32 p = 0; p < kProductKinds; ++p) {
    // A product with a source in the territory is held at its mark and does not decline.
    if (m_supply[p] >= kSourceSupply) continue;
    const u32 declined = SubSatU32(m_supply[p], g_World.Product(p)->Decline(m_zone));
    SetSupplyMax40(m_supply[p], SubSatU32(declined, ProductExtraDecline(*this, p)));
  }
}

// Marks which products have a source in the territory without adding stock. It must run after the
// territory changes, as ReduceDefense does, or a lost source would keep its mark.
void CCity::RefreshProductSources() {
  bool source[kProductKinds] = {};
  CMapPointList cells;
  CollectTerritory(cells, false);
  for (const CMapPoint& p : cells) {
    const u8 product = g_World.Map().Cell(p).ProductValue();
    if (product < kProductKinds) source[product] = true;
  }
  for (u32 p = 0; p < kProductKinds; ++p) {
    if (source[p])
      m_supply[p] = kSourceSupply;
    else if (m_supply[p] == kSourceSupply)
      m_supply[p] = kSourceSupply - 1;
  }
}

void CCity::ProduceProducts() {
  for (u8& supply : m_supply)
    if (supply == kSourceSupply) supply = kSourceSupply - 1;
  const bool surrounded = !HasOpenSide();
  const CNation* owner = OwnerNation();
  CMapPointList cells;
  CollectTerritory(cells, false);
  for (const CMapPoint& p : cells) {
    const u8 index = g_World.Map().Cell(p).ProductValue();
    if (index >= kProductKinds) continue;
    m_supply[index] = kSourceSupply;
    if (surrounded || HostileArmyAt(p)) continue;
    const CProduct* product = g_World.Product(index);
    const u16 yield = product->BaseValue();
    u16 amount = static_cast<u16>(yield * (TechLevel(product->Technology()) + 40u) / 40u);
    if (amount > 0 && (yield == 18 || yield == 19) && OwnsItem(owner, kItemRareProducts))
      amount = static_cast<u16>(amount * 2);
    AddProductStock(index, amount);
  }
}

// ---- soldiers and wounded ----

u32 CCity::GrowthPerVillage() const {
  if (IsPlagued() && !HasHospital()) return 0;
  const u32 distance = LordCultureDistance();
  u32 growth = ISqrtU16(static_cast<u16>(m_scale + 1)) * 100u * (distance < 10 ? 10 - distance : 0) / 10;
  if (HasTrainingGround()) growth *= 2;
  return growth;
}

u32 CCity::SoldierGrowth() const {
  if (!Conscription() || m_soldiers >= MaxSoldiers()) return 0;
  return static_cast<u32>(VillageCount(true)) * GrowthPerVillage();
}

void CCity::TurnSoldiers() {
  if (!HasOpenSide()) return;
  const u32 growth = SoldierGrowth();
  if (growth > 0 && m_food > 0) AddSoldiers(growth);
}

void CCity::TurnWounded() {
  const u16 capacity = MaxSoldiers();
  if (m_soldiers >= capacity || m_wounded == 0) return;
  const u32 room = capacity - m_soldiers;
  u32 n = room;
  if (!HasHospital()) {
    n = (m_wounded / 2u + 100u) * m_tech[kTechMedicine] / 100u;
    if (n > room) n = room;
  }
  if (n > m_wounded) n = m_wounded;
  ReturnWounded(n);
}

// ---- technologies and culture items ----

int CCity::RaiseTech(CTechIndex i, u32 n, bool announce, bool centreView) {
  if (i >= kTechCount) return 0;
  u8& level = m_tech[i];
  const bool below = level < kTechAnnounceLevel;
  level = static_cast<u8>(AddCapU32Safe(level, n, kMaxTechLevel));
  if (!below || level < kTechAnnounceLevel) return 0;
  if (announce && IsPlayerCity()) {
    if (centreView) NotifyMainWindow(true);
    PlayEffect(0);
    ShowText(MessageTextCSS(235, this, TechnologyName(i), FacilityNameOfTech(i)));
  }
  return 1;
}

void CCity::TurnCultureItems() {
  CNation* owner = OwnerNation();
  if (!owner) return;
  const u32 scenario = g_World.Option(kOptionScenario);
  auto owns = [owner](s16 code) { return code >= 0 && OwnsItem(owner, static_cast<u8>(code)); };
  for (const CCultureItemRule& rule : kCultureItemRules) {
    if (owns(rule.code)) continue;
    if (!(rule.scenarios & (1u << scenario))) continue;
    if (rule.required >= 0 && !owns(rule.required) && !owns(rule.alternative)) continue;
    if (m_tech[rule.tech] < rule.level) continue;
    if (rule.secondTech < kTechCount && m_tech[rule.secondTech] < rule.secondLevel) continue;
    CCultureItem* item = FindCultureItemByCode(rule.code);
    if (!item) return;
    if (IsPlayerCity()) {
      NotifyMainWindow(true);
      PlayEffect(0);
      ShowCultureItemPopup(item, MessageTextCSV(2161, this, item->Name(), item->GiftWeight()));
    }
    owner->AcquireCultureItem(item, true, true, nullptr);
    AddItemScore(owner, 3);
    if (owner->IsPlayer()) g_World.Chronicle().AddEvent(10, MessageTextCS(9250, this, item->Name()), owner);
  }
}

// ---- facilities ----

void CCity::TurnFacilities() {
  CWorldMap& map = g_World.Map();
  CMapPointList cells;
  CollectTerritory(cells, true);
  for (const CMapPoint& p : cells) {
    const u8 kind = map.FacilityKindAt(p);
    if (kind == kFacilityWall) continue;
    u8* tech = TechForCellKind(kind);
    const u32 t = tech ? *tech : (kind == 10 || kind == 11) ? TechAverage() : 0u;
    const u8 level = map.FacilityLevelAt(p);
    if (level == kFacilityLevelMax || t < 50) continue;
    if (level == 1) {
      if (Chance(static_cast<u16>((t - 20) / 2))) map.RaiseFacilityLevel(p, 1);
    } else if (level == 2 && t >= 100) {
      if (Chance(static_cast<u16>((t - 80) / 2))) {
        map.RaiseFacilityLevel(p, 1);
        if (tech) *tech = static_cast<u8>(AddCapU32Safe(*tech, 1, kMaxTechLevel));
      }
    }
  }
}

// ---- events ----

void CCity::TurnEvents() {
  if (IsPlayerCity())
    SeaHazardPlayer();
  else
    SeaHazardComputer();
  NavigationGrowth();
}

void CCity::SeaHazardPlayer() {
  const u32 navigation = m_tech[kTechNavigation];
  if (navigation >= kSafeNavigation) return;
  const bool ocean = navigation >= kOceanNavigation;
  const u8 water = ocean ? kLandOcean : kLandCoastalSea;
  CUnitList candidates;
  for (CUnit* unit : m_units) {
    const CMapPoint& at = unit->Position();
    if (!IsMapPointInMap(at) || g_World.Map().LandTypeAt(at) != water) continue;
    const u8 kind = UnitKind(unit);
    if (kind == kUnitKindWork || kind == kUnitKindSpy || kind == kUnitKindMove || HasShips(unit)) continue;
    const CGeneral* leader = unit->Leader();
    if (leader && leader->OriginAreaIndex() == kSeafarersHomeArea) continue;
    candidates.AddTail(unit);
  }
  if (candidates.IsEmpty()) return;
  CUnit* unit = candidates.GetAt(Random(static_cast<u16>(candidates.GetCount())));
  if (Chance(static_cast<u16>(SeaHazardPercent(unit, ocean, navigation)))) LoseUnitAtSea(this, unit, nullptr);
}

void CCity::SeaHazardComputer() {
  const u32 navigation = m_tech[kTechNavigation];
  if (navigation >= kSafeNavigation) return;
  const bool ocean = navigation >= kOceanNavigation;
  const u8 water = ocean ? kLandOcean : kLandCoastalSea;
  CUnitList candidates;
  for (CUnit* unit : m_units) {
    const CMapPoint& at = unit->Position();
    if (UnitKind(unit) != kUnitKindArmy || !IsMapPointInMap(at) || g_World.Map().LandTypeAt(at) != water) continue;
    const CGeneral* leader = unit->Leader();
    if (!leader || leader->OriginAreaIndex() == kSeafarersHomeArea || HasShips(unit)) continue;
    if (!unit->HasStandingOrder() || unit->Action() != 0) continue;
    const CCity* target = TargetCityOf(unit);
    if (!target || !target->IsPlayerCity() || MapDistance(at, target->Position()) > kTargetReach) continue;
    candidates.AddTail(unit);
  }
  if (candidates.IsEmpty()) return;
  CUnit* unit = candidates.GetAt(Random(static_cast<u16>(candidates.GetCount())));
  if (Chance(static_cast<u16>(SeaHazardPercent(unit, ocean, navigation) * 2 / 3)))
    LoseUnitAtSea(this, unit, TargetCityOf(unit));
}

void CCity::NavigationGrowth() {
  if (m_tech[kTechNavigation] >= kMaxTechLevel) return;
  const u8 season = g_World.Season();
  if (season != 2 && season != 3) return;
  const u32 chance = 20u * static_cast<u32>(PortCount(false));
  if (!Chance(static_cast<u16>(chance < 100 ? chance : 100))) return;
  const bool player = IsPlayerCity();
  RaiseTech(kTechNavigation, 1, player, player);
}

// ---- standing orders ----

int CCity::RunUnitOrders() {
  const CUnitList sentOut = m_units;
  for (CUnit* unit : sentOut)
    if (RunStandingOrder(unit)) return 1;
  CUnitList inside;
  inside.CollectAll(kUnitQueryInUse | kUnitQueryInsideHome, nullptr, this);
  for (CUnit* unit : inside)
    if (RunStandingOrder(unit)) return 1;
  return 0;
}
