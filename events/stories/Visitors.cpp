// The visitor events: a visit attempt each season at every player's court, and the healer.
#include "events/stories/Visitors.h"

#include <algorithm>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/sound/SoundManager.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "turn/PlayerSlot.h"
#include "turn/Turn.h"
#include "turn/names/Namers.h"
#include "units/work/WorkUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/WorldRules.h"
#include "world/city/City.h"
#include "world/city/Product.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

namespace {

// Rolls for a visit, picks one offer the nation can use, and plays it as a dialogue that ends in a
// yes or no. RunVisitorEvent checks the king and the capital, ChooseVisitorOffer probes four
// offers in a fixed order, and VisitorGroup picks which visitor brings it. Each offer function
// builds a CVisitScript, plays it through g_VisitorServices and then changes gold, people, stocks
// or map cells by the answer. General and consort records are made before the question, so a
// refusal has to undo them. HealerVisit uses the same script class but is entered separately and
// returns whether the cure was bought.
constexpr int kVisitMusic = 16;
constexpr u16 kCityGoldMax = 50000;
constexpr u32 kScriptCapacity = 40;
// Stands both for "no product found" in the searches and for a map cell that bears none, so the
// two uses must keep the same value.
constexpr u8 kNoProduct = 31;
constexpr u32 kCommandCentreOn = 248;

constexpr u16 kVisitorYears[4][2] = {{1194, 1199}, {1276, 1281}, {1234, 1239}, {1375, 1380}};
// The row follows the visitor's best ability, the column a die that favours column 0. See
// VisitorGeneralPrice for the odds.
constexpr u16 kVisitorPriceTable[4][4] = {
    {5000, 3000, 2000, 1000}, {3000, 5000, 2000, 1000}, {2000, 5000, 3000, 1000}, {1000, 5000, 3000, 2000}};
constexpr u8 kTeachableProducts[10] = {5, 9, 10, 11, 12, 17, 18, 19, 20, 30};
constexpr u8 kConsortSkillTable[7][3] = {{5, 7, 9}, {0, 2, 6}, {1, 3, 9}, {0, 8, 9}, {4, 6, 8}, {1, 5, 7}, {2, 3, 4}};

struct CVisitorGroup {
  void (*make)(CGeneral* person);
  s32 message;  // before the script; -1 none
  u32 effect;
  u32 refusal;
};
// Indexed by the result of VisitorGroup. The offer functions also test the literals 0 and 2 to
// choose their lines, so moving a row changes which visitor speaks which text.
constexpr CVisitorGroup kGroups[3] = {
    {MakeEventPersonMerchant, 4481, 44, 4501},
    {MakeEventPersonMinstrel, 4483, 55, 4502},
    {MakeEventPersonBlindMonk, -1, 40, 4503},
};

int PlayScript(CEventCommand* commands, int music) {
  CEventScript player;
  player.Play(commands, music);
  return player.Result();
}

// An index of kAreaCount means no area and yields zone 0, the same value as a real zone 0. A
// caller that must tell them apart has to test the index as well, as TeachProduct does.
u8 ZoneOfArea(u32 area) { return area < kAreaCount ? g_World.Area(area)->CultureZone() : 0; }

u8 CityZone(const CCity* city) {
  const CArea* area = city != nullptr ? city->Area() : nullptr;
  u8 index = kAreaCount;
  if (area != nullptr) area->Index(index);
  return ZoneOfArea(index);
}

u8 ProductValue(u8 product) { return g_World.Product(product)->BaseValue(); }

// The script of a visit, built command by command.
class CVisitScript {
 public:
  CVisitScript(CNation* nation, u8 group) : m_nation(nation), m_group(group) {
    kGroups[group].make(&m_visitor);
  }
  // The count stops at kScriptCapacity - 1, so m_commands[39] stays free for the end command that
  // Play writes. Past that point further commands overwrite this last slot instead of running off
  // the array.
  CEventCommand& Next() { return m_commands[m_count < kScriptCapacity - 1 ? m_count++ : m_count]; }
  void UL(const char* text) { Next().SetTextUpperLeft(text); }
  void LR(const char* text) { Next().SetTextLowerRight(text); }
  // The group's message, the opening command, the cards and the opening lines.
  void Open(CGeneral* king) {
    if (kGroups[m_group].message >= 0) GameMessage("%s", MessageTextP(static_cast<u32>(kGroups[m_group].message), king));
    Next().SetEffectThenMusic(kGroups[m_group].effect, kVisitMusic);
    Next().SetPersonCard1(king);
    Next().SetPersonCard2(&m_visitor);
    switch (m_group) {
      case 0: LR(MessageTextP(4482, king)); UL(MessageText(4485)); break;
      case 1: LR(MessageTextP(4484, king)); UL(MessageText(4485)); break;
      default:
        LR(MessageText(4486));
        UL(MessageTextP(4487, king));
        LR(MessageText(4488));
        UL(MessageTextP(4489, king));
        break;
    }
  }
  // The question, then the refusal lines: yes skips them to the acceptance lines.
  void Ask(const char* text, bool cure, CGeneral* patient) {
    // The second argument is the distance from the question itself to the first acceptance line. A
    // normal refusal is two lines, a message and an end, so yes jumps 5. The cure has one line
    // fewer and jumps 4. Adding or removing a refusal command means changing this number too.
    Next().SetTextOpArg(18, cure ? 4 : 5, text);
    if (cure) {
      LR(MessageTextP(4540, patient));
    } else {
      UL(MessageText(4499));
      LR(MessageText(4500));
    }
    Next().SetMessage(MessageText(kGroups[m_group].refusal));
    // Ends the refusal branch. Without it a no would run on into the acceptance lines that the
    // caller appends after Ask.
    Next().SetEnd();
  }
  int Play() {
    // Closes the acceptance branch. The slot is written without advancing m_count, and Next keeps
    // it within the array even when the script is full.
    m_commands[m_count].SetEnd();
    return g_VisitorServices.m_playScript(m_commands, CEventScript::kStopMusic);
  }
  u8 Group() const { return m_group; }

 private:
  CNation* m_nation;
  u8 m_group;
  CGeneral m_visitor;
  CEventCommand m_commands[kScriptCapacity];
  u32 m_count = 0;
};

void ShowCapital(CCity* capital) {
  if (capital != nullptr) capital->NotifyMainWindow(true);
}

// A refused visitor general goes as he came: his record is emptied, nothing is written of him.
void SendAway(CGeneral* person) {
  if (person != nullptr) person->Reset();
}

// Only a result of 1 goes to the second column; any other value goes to the first.
void Count(u8 kind, int result) { ++g_VisitorTally.offers[kind][result == 1 ? 1 : 0]; }

// The general is created in full before the price is known, because the price depends on his
// abilities. Both ways out without a hire must therefore empty his record again. The price has a
// random part, so it is drawn once and the same figure is checked, quoted and paid.
void VisitorPersonOffer(CNation* nation, u8 group) {
  CCity* capital = nation->Capital();
  CGeneral* king = nation->King();
  CGeneral* person = MakeVisitorGeneral(capital);
  if (person == nullptr) return;
  const u16 price = VisitorGeneralPrice(person);
  if (capital->Gold() < price) {
    SendAway(person);
    return;
  }
  ShowCapital(capital);
  CVisitScript s(nation, group);
  s.Open(king);
  s.LR(MessageText(group == 2 ? 4491 : 4490));
  s.LR(MessageTextV(4492, price));
  s.Ask(MessageTextCV(4493, capital, price), false, nullptr);
  s.UL(MessageText(4494));
  s.LR(MessageTextP(4495, person));
  s.UL(MessageText(4496));
  s.LR(MessageText(4497));
  s.Next().SetPlayEffect(0);
  s.Next().SetMessage(MessageTextP(4498, person));
  const int result = s.Play();
  Count(kVisitorOfferGeneral, result);
  if (result != 1) {
    SendAway(person);
    return;
  }
  capital->GoldField() = SubMinU16(capital->Gold(), price, 0);
  person->JoinAsGeneral(capital);
  person->SetActed(false);
}

// MakeVisitorConsort has already entered the consort as married to the king when the question is
// put. Acceptance therefore only adds the clan score, while any other result clears the record and
// frees its slot.
void VisitorConsortOffer(CNation* nation, u8 group) {
  CCity* capital = nation->Capital();
  CGeneral* king = nation->King();
  CWife* consort = MakeVisitorConsort(king);
  if (consort == nullptr) return;
  ShowCapital(capital);
  CVisitScript s(nation, group);
  s.Open(king);
  if (group == 2) {
    s.LR(MessageTextP(4505, king));
    s.UL(MessageText(4506));
    s.LR(MessageTextP(4509, king));
  } else {
    s.LR(MessageTextP(4504, king));
    s.UL(MessageText(4506));
    s.LR(MessageTextP(group == 0 ? 4507 : 4508, king));
  }
  s.Ask(MessageText(4510), false, nullptr);
  s.UL(MessageText(4494));
  s.LR(MessageTextPW(4511, king, consort));
  s.Next().SetConsortCard2(consort);
  s.LR(MessageTextPW(4512, king, consort));
  s.Next().SetPlayEffect(0);
  s.Next().SetMessage(MessageTextW(4513, consort));
  const int result = s.Play();
  Count(kVisitorOfferConsort, result);
  if (result == 1)
    AddClanScore(nation);
  else
    consort->Clear();
}

void VisitorSaleOffer(CNation* nation, u8 group) {
  CCity* city = nullptr;
  u8 product = kNoProduct;
  if (!FindSurplusSale(nation, city, product)) return;
  // Fixed before the script so that the amount named in the question is the amount SellSurplus
  // takes from stock.
  const u16 amount = SurplusSaleAmount(city, product);
  const char* name = g_World.Product(product)->Name();
  ShowCapital(nation->Capital());
  CVisitScript s(nation, group);
  s.Open(nation->King());
  s.LR(MessageTextCS(group == 2 ? 4515 : 4514, city, name));
  s.Ask(MessageTextPSV(4516, nullptr, name, amount), false, nullptr);
  s.UL(MessageText(4494));
  const int result = s.Play();
  Count(kVisitorOfferSale, result);
  if (result != 0) SellSurplus(city, product, amount);
}

// The site and the product are chosen before the question, but the script is not given the
// product. The player learns its name from the message in TeachProduct after accepting.
void VisitorTeachOffer(CNation* nation, u8 group) {
  CMapPoint cell;
  if (FindTeachingSite(nation, cell) == nullptr) return;
  const u8 product = PickTaughtProduct();
  CGeneral* king = nation->King();
  ShowCapital(nation->Capital());
  CVisitScript s(nation, group);
  s.Open(king);
  if (group == 2)
    s.LR(MessageText(4521));
  else
    s.LR(MessageTextP(4520, king));
  s.Ask(MessageText(4522), false, nullptr);
  s.UL(MessageText(4494));
  const int result = s.Play();
  Count(kVisitorOfferProduct, result);
  if (result == 1) TeachProduct(product, cell);
}

int KingsConsorts(const CGeneral* king) {
  int n = 0;
  for (u32 i = 0; i < kWifeCount; ++i) {
    const CWife* w = g_World.Wife(i);
    if (w->IsMarried() && w->HusbandIndex() == king->Index()) ++n;
  }
  return n;
}

int ConsortsInUse() {
  int n = 0;
  for (u32 i = 0; i < kWifeCount; ++i) n += g_World.Wife(i)->IsInUse() ? 1 : 0;
  return n;
}

}  // namespace

// CVisitScript::Play reads this table at each call, so a replaced entry takes effect at once.
// Message boxes and sounds outside the script do not go through it.
CVisitorServices g_VisitorServices = {PlayScript};

void ResetVisitorServices() { g_VisitorServices = {PlayScript}; }

CVisitorTally g_VisitorTally;

// The odds fall as the scenario ages: 3 in 40 before its first year in the table, 1 in 20 up to
// the second, 1 in 40 from then on. For scenario 0 that is 3 in 40 in 1193, 1 in 20 from 1194 to
// 1198 and 1 in 40 from 1199. The mask keeps the option within the four rows.
bool VisitorChance() {
  const u16 year = g_World.Year();
  const u16* years = kVisitorYears[g_World.Option(kOptionScenario) & 3u];
  if (year < years[0]) return Random(40) < 3;
  if (year < years[1]) return Random(20) == 0;
  return Random(40) == 0;
}

bool WantsVisitorGeneral(CNation* nation) {
  const int generals = nation->GeneralCount();
  // At least 1, since the count is a divisor below.
  const u32 cities = static_cast<u32>(std::max(1, nation->CityCount()));
  if (generals == 0) return false;
  // Whole division, so the limit is fewer than four generals per city: with three cities 11
  // generals still pass (11 / 3 = 3) and 12 do not.
  if (static_cast<u32>(generals) / cities > 3) return false;
  return CountPersonsInUse() < kPersonCount;
}

bool WantsVisitorConsort(CNation* nation) {
  const CGeneral* king = nation->King();
  if (king == nullptr) return false;
  const int consorts = KingsConsorts(king);
  // Up to one consort there is no demand on cities. Beyond that four cities are needed for each
  // one held: 8 for two, 12 for three. Testing consorts first also keeps the division from seeing
  // zero.
  if (consorts >= 2 && nation->CityCount() / consorts < 4) return false;
  // Counts the records in use across the whole table, not just this king's, because a new consort
  // needs a free slot there.
  return ConsortsInUse() < kWifeCount;
}

// The first offer that fits wins, so a sale or a product comes up only when neither a general nor
// a consort is wanted. What the searches find here is dropped and the offer function searches
// again. If the chosen offer then fails, for instance because the capital cannot pay the general,
// no other kind is tried.
u8 ChooseVisitorOffer(CNation* nation) {
  if (WantsVisitorGeneral(nation)) return kVisitorOfferGeneral;
  if (WantsVisitorConsort(nation)) return kVisitorOfferConsort;
  CCity* city = nullptr;
  u8 product = kNoProduct;
  if (FindSurplusSale(nation, city, product)) return kVisitorOfferSale;
  CMapPoint cell;
  if (FindTeachingSite(nation, cell) != nullptr) return kVisitorOfferProduct;
  return kVisitorOfferNone;
}

u8 VisitorGroup(CNation* nation) {
  const CCity* capital = nation->Capital();
  // Without a capital, 7 matches none of the tests below and leads to group 0.
  const u8 style = capital != nullptr ? capital->Style() : 7;
  if (style == 0) return 2;
  if (style == 5 || style == 6) return 1;
  if (style == 1 && nation->Culture() == 0) return 2;
  return 0;
}

void RunVisitorEvent(CNation* nation) {
  if (nation == nullptr || !nation->Exists() || !VisitorChance()) return;
  CGeneral* king = nation->King();
  // The offer functions use the king and the capital without testing them again, so these checks
  // must stay ahead of the switch.
  if (king == nullptr || !king->IsInCityGenerals() || nation->Capital() == nullptr) return;
  const u8 kind = ChooseVisitorOffer(nation);
  if (kind == kVisitorOfferNone) return;
  const u8 group = VisitorGroup(nation);
  switch (kind) {
    case kVisitorOfferGeneral: VisitorPersonOffer(nation, group); break;
    case kVisitorOfferConsort: VisitorConsortOffer(nation, group); break;
    case kVisitorOfferSale: VisitorSaleOffer(nation, group); break;
    default: VisitorTeachOffer(nation, group); break;
  }
}

CGeneral* MakeVisitorGeneral(CCity* capital) {
  if (capital == nullptr) return nullptr;
  CCityList cities;
  cities.Collect(kCityQueryPlaced | kCityQueryOwned);
  CGeneral* person = CreateNewGeneral(cities.RandomPick(nullptr));
  if (person == nullptr) return nullptr;
  // He was created for a random owned city; from here on he is placed at the capital he visits.
  person->PositionField() = capital->Position();
  person->SetOriginArea(VisitorOriginArea(capital));
  person->FaceField() = person->PickFace();
  // Adds 0 to 14 and keeps the result within 1 to 98: 60 with a roll of 9 gives 69, 90 with a roll
  // of 12 gives 98.
  auto raise = [](u8 v) { return std::max<u32>(1, std::min<u32>(98, v + Random(15))); };
  person->SetBattle(raise(person->Battle()));
  person->SetPolitics(raise(person->Politics()));
  person->SetWits(raise(person->Wits()));
  // Nothing is called on the namer; creating it is enough. The consort's namer is used in the same
  // way.
  CGeneralNamer namer(person);
  return person;
}

// Candidates are the areas in the city's own zone or one next to it, with the neighbours held
// within 0 to 6: zone 0 takes 0 and 1, zone 3 takes 2, 3 and 4. Each group 4 area is kept on an
// even chance, which makes it rarer. If nothing remains, any area may come up, with none of the
// filters applied.
u8 VisitorOriginArea(const CCity* city) {
  const u8 z = CityZone(city);
  const u8 up = static_cast<u8>(std::min(z + 1, 6));
  const u8 down = static_cast<u8>(z > 0 ? z - 1 : 0);
  std::vector<u8> candidates;
  for (u8 i = 0; i < kAreaCount; ++i) {
    const CArea* area = g_World.Area(i);
    if (area->IsEventExcluded()) continue;
    const u8 zone = area->CultureZone();
    if (zone != z && zone != up && zone != down) continue;
    if (area->IsInGroup4() && Random(2) != 0) continue;
    candidates.push_back(i);
  }
  if (candidates.empty()) return static_cast<u8>(Random(kAreaCount));
  return candidates[Random(static_cast<u16>(candidates.size()))];
}

// Rolls 0 to 6 take column 0, and 7, 8 and 9 take columns 1, 2 and 3. With a best ability of 75
// the row is 1, so the price is 3000 seven times in ten and 5000, 2000 or 1000 once each. Each
// call rolls anew.
u16 VisitorGeneralPrice(const CGeneral* person) {
  const u8 best = std::max({person->Politics(), person->Battle(), person->Wits()});
  const int row = best >= 80 ? 0 : best >= 70 ? 1 : best >= 60 ? 2 : 3;
  const u16 r = Random(10);
  const int column = r > 6 ? r - 6 : 0;
  return kVisitorPriceTable[row][column];
}

// Returns null when there is no husband or no free slot. Otherwise the slot is taken at once, and
// the caller must Clear it if the match does not come about.
CWife* MakeVisitorConsort(CGeneral* husband) {
  if (husband == nullptr) return nullptr;
  CWife* consort = g_World.FreeWifeSlot();
  if (consort == nullptr) return nullptr;
  consort->StateAssign(CWife::kStateMarried);
  consort->SetHusband(husband->Index());
  consort->FatherField() = CGeneral::kNoPerson;
  consort->IdField() = 255;
  const u8 origin = VisitorOriginArea(husband->City());
  consort->SetOriginArea(origin);
  consort->MarriageYearField().Assign(g_World.Year());
  consort->StateByteField() = static_cast<u8>(consort->StateByte() & ~BitsMask<u8>(2, 6));
  consort->FaceField() = static_cast<u8>(consort->PickFace());
  CWomanNamer namer(consort);
  // The skill is one of three for the consort's zone of origin, not the husband's. The zone is
  // capped at 6, the last row of the table.
  consort->SkillField().Assign(kConsortSkillTable[std::min<u8>(ZoneOfArea(origin), 6)][Random(3)]);
  return consort;
}

u8 LargestSurplusProduct(const CCity* city) {
  u8 best = kNoProduct;
  // A stock must exceed 150 to count as surplus. On a tie the lower product index stays, because
  // an equal stock is passed over.
  u8 bestStock = 150;
  for (u8 p = 0; p < CCity::kProductKinds; ++p) {
    const u8 stock = city->ProductStock(p);
    if (stock <= bestStock) continue;
    best = p;
    bestStock = stock;
    if (stock >= CCity::kMaxStock) break;
  }
  return best;
}

// Sorts a copy, so the nation's own city order is untouched. The first city that passes wins, with
// its largest surplus. The output parameters are written only on success.
bool FindSurplusSale(CNation* nation, CCity*& city, u8& product) {
  CCityList cities;
  for (CCity* c : nation->Cities()) cities.AddTail(c);
  cities.SortByKey(11, false);
  for (CCity* c : cities) {
    if (c->HasRoadToFriend() || c->Gold() == kCityGoldMax) continue;
    const u8 p = LargestSurplusProduct(c);
    if (p == kNoProduct) continue;
    city = c;
    product = p;
    return true;
  }
  return false;
}

// Half the stock, or less when the city's gold is near its limit. With value 8, stock 180 and
// 49900 gold, the room is 100 and 100 * 10 / 64 gives 15 instead of 90. The value is raised to 1
// at least to keep the divisor from being zero, and the result is at least 1.
u16 SurplusSaleAmount(const CCity* city, u8 product) {
  const u32 v = std::max<u32>(1, ProductValue(product));
  const u32 stock = city->ProductStock(product);
  const u32 room = city->Gold() < kCityGoldMax ? kCityGoldMax - city->Gold() : 0;
  const u32 amount = std::min<u32>(stock / 2, room * 10 / (v * v));
  return static_cast<u16>(std::max<u32>(1, amount));
}

void SellSurplus(CCity* city, u8 product, u16 amount) {
  const u32 v = ProductValue(product);
  const u16 before = city->Gold();
  // Above 5000 gold the city gets a tenth of value squared times amount; at or below it, one to
  // three times the full product. For value 8 and amount 90 that is 576 against 5760, 11520 or
  // 17280. The income is then cut to the room left below the gold limit.
  u32 income = before > 5000 ? v * v * amount / 10 : (1u + Random(3)) * v * v * amount;
  const u32 room = before < kCityGoldMax ? kCityGoldMax - before : 0;
  income = std::min(income, room);
  city->GoldField() = static_cast<u16>(std::min<u32>(before + income, kCityGoldMax));
  city->ProductStockField(product) = SubMinU8(city->ProductStock(product), static_cast<u8>(std::min<u16>(amount, 200)), 0);
  theSoundManager.PlayEffect(0, FALSE, 1, 0);
  const char* name = g_World.Product(product)->Name();
  GameMessage("%s", MessageTextPCSV(4517, nullptr, city, name, static_cast<u16>(income)));
  // Uses the gold from before the sale, so the king's line matches the rate that was applied.
  if (CGeneral* king = city->OwnerKing()) king->Say(MessageText(before > 5000 ? 4518 : 4519));
}

u32 SupplyTotal(const CCity* city) {
  u32 total = 0;
  for (u8 p = 0; p < CCity::kProductKinds; ++p) total += city->ProductSupply(p);
  return total;
}

// Returns a point off the map, (-1, -1), when there is no site. Six or more product cells within
// 10 of the city rule it out, whoever holds them. Otherwise one cell is picked at random from its
// territory.
CMapPoint FindProductSite(const CCity* city) {
  const CMapPoint none(-1, -1);
  if (city == nullptr || !city->IsPlaced()) return none;
  CMapPointList near;
  near.CollectWithin(city->Position(), 10);
  int products = 0;
  for (const CMapPoint& p : near)
    if (IsMapPointInMap(p) && g_World.Map().Cell(p).ProductValue() != kNoProduct) ++products;
  if (products >= 6) return none;
  CMapPointList territory;
  city->CollectTerritory(territory, false);
  CMapPointList candidates;
  for (const CMapPoint& p : territory) {
    if (!IsMapPointInMap(p)) continue;
    const CMapCell& cell = g_World.Map().Cell(p);
    if (cell.ProductValue() != kNoProduct || IsBayAt(p) || cell.FacilityKindValue() != 14) continue;
    const CUnit* unit = g_World.Map().UnitAt(p);
    u8 kind = 0;
    // A work unit blocks the cell only while it has work left; one that has finished does not, nor
    // does another kind of unit.
    if (unit != nullptr && unit->IsUsed() && unit->Kind(kind) == kUnitKindWork &&
        static_cast<const CWorkUnit*>(unit)->WorkLeft() > 0)
      continue;
    candidates.AddCopy(p);
  }
  if (candidates.IsEmpty()) return none;
  CMapPoint out;
  candidates.RandomValidPoint(out);
  return out;
}

// Tries the cities from the lowest total supply upwards, so the poorest one with a usable cell is
// served. The stable sort keeps the nation's order among equals. On failure the cell is left off
// the map.
CCity* FindTeachingSite(CNation* nation, CMapPoint& cell) {
  cell = CMapPoint(-1, -1);
  std::vector<CCity*> cities(nation->Cities().begin(), nation->Cities().end());
  std::stable_sort(cities.begin(), cities.end(),
                   [](const CCity* a, const CCity* b) { return SupplyTotal(a) < SupplyTotal(b); });
  for (CCity* city : cities) {
    const CMapPoint site = FindProductSite(city);
    if (!IsMapPointInMap(site)) continue;
    cell = site;
    return city;
  }
  return nullptr;
}

// A weighted draw in which cheaper products are likelier: value 5 weighs 12, value 12 weighs 5,
// and from 17 up the weight is 0. The first product whose running sum exceeds the roll is taken,
// so a weight of 0 is passed over. If every weight is 0, the loop finds none and the last product
// in the table is returned.
u8 PickTaughtProduct() {
  u32 weights[10];
  u32 sum = 0;
  for (int i = 0; i < 10; ++i) {
    const u32 v = ProductValue(kTeachableProducts[i]);
    weights[i] = v < 17 ? 17 - v : 0;
    sum += weights[i];
  }
  const u32 r = Random(static_cast<u16>(std::min<u32>(sum, 0xFFFF)));
  u32 running = 0;
  for (int i = 0; i < 10; ++i) {
    running += weights[i];
    if (running > r) return kTeachableProducts[i];
  }
  return kTeachableProducts[9];
}

void TeachProduct(u8 product, const CMapPoint& cell) {
  if (!IsMapPointInMap(cell)) return;
  const CArea* area = g_World.Map().AreaAt(cell);
  u8 index = kAreaCount;
  if (area != nullptr) area->Index(index);
  const u8 zone = ZoneOfArea(index);
  // Product 11 is replaced by 5 in zones 0, 1 and 3. The index test is needed because a cell
  // without an area also reports zone 0. The swap comes before the cell is written, so the map and
  // the final message agree.
  if (product == 11 && index < kAreaCount && (zone == 0 || zone == 1 || zone == 3)) product = 5;
  g_World.Map().Cell(cell).ProductAssign(g_World.IndexOf(g_World.Product(product)));
  CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
  CTarvas3App::SendCommandToMainView(kCommandCentreOn, reinterpret_cast<LPARAM>(&cell));
  theSoundManager.PlayEffect(0, FALSE, 1, 0);
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) {
    frame->SetMinimumDelay(1045);
    frame->WaitMinimumDelay(1045);
  }
  GameMessage("%s", MessageTextCS(4523, g_World.Map().TerritoryCityAt(cell), g_World.Product(product)->Name()));
}

// Offers the cure to any person of a nation, paid for by the nation's capital. Returns true only
// when it was bought; every other way out leaves the person and the gold unchanged.
bool HealerVisit(CGeneral* person) {
  CNation* nation = person != nullptr ? person->Nation() : nullptr;
  if (nation == nullptr) return false;
  CCity* capital = nation->Capital();
  CGeneral* king = nation->King();
  if (capital == nullptr) return false;
  // Nine tenths of the capital's gold, so the city can always pay: 40000 gold gives a price of
  // 36000, which also brings in the extra lines for 30000 and up. A price of zero ends the visit
  // before any script.
  const u16 price = MulDivU16(capital->Gold(), 9, 10);
  if (price == 0) return false;
  const u8 group = VisitorGroup(nation);
  CVisitScript s(nation, group);
  s.Open(king);
  s.LR(MessageTextP(4524, person));
  s.UL(MessageText(4525));
  s.LR(MessageText(4526));
  s.UL(MessageTextPP(4527, king, person));
  s.LR(MessageText(4528));
  s.UL(MessageTextP(4529, king));
  s.LR(MessageTextP(4530, person));
  s.UL(MessageText(4531));
  s.LR(MessageText(4532));
  s.LR(MessageTextV(4492, price));
  if (price >= 30000) {
    s.UL(MessageTextPV(4533, king, price));
    s.LR(MessageTextP(4534, person));
    s.LR(MessageTextV(4535, price));
    s.UL(MessageText(4536));
  }
  s.Ask(MessageTextCV(4537, capital, price), true, person);
  s.LR(MessageTextP(4538, person));
  s.Next().SetPlayEffect(0);
  s.Next().SetMessage(MessageTextP(4539, person));
  if (s.Play() != 1) return false;
  ++g_VisitorTally.cures;
  const u32 fall = 2u + Random(2);
  // Lowers mortality by 2 or 3 and stops at 0. The comparison comes first so that the subtraction
  // cannot go below zero.
  person->MortalityAssign(person->Mortality() > fall ? person->Mortality() - fall : 0);
  person->SetEventMark(true);
  capital->GoldField() = SubMinU16(capital->Gold(), price, 0);
  return true;
}
