// National power, measured each year, and the epithets a reign earns: the 103 entries of the
// epithet table with their conditions (the last that holds wins), the rule by which an epithet
// gives way, and the ruler's title text.
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u16 kPowerMax = 60000;
// One past the last table index, so the same value serves as the table size and as the mark for
// having no epithet.
constexpr u8 kNoEpithet = CNation::kNoEpithet;
// Subtracted from an entry's message number, this gives its group: 9389 becomes 1.
constexpr u16 kEpithetGroupBase = 9388;
constexpr u8 kChronicleEpithet = kChronicleNation | kChronicleCulture;
// How many places higher in the table a new epithet may stand and still replace a lasting one; see
// UpdateEpithet.
constexpr u32 kLastingReach = 26;

// The epithet table: text, whether the ruler's title word follows, the announcement.
constexpr CEpithet kEpithets[kNoEpithet] = {
    /*   0 */ {"황혼의 왕", false, 9481},
    /*   1 */ {"절망의 마왕", false, 9389},
    /*   2 */ {"영원한 제왕", false, 9390},
    /*   3 */ {"암흑의 ", true, 9391},
    /*   4 */ {"악명높은 해적왕", false, 9392},
    /*   5 */ {"남해의 고래", false, 9393},
    /*   6 */ {"얼음의 악마", false, 9394},
    /*   7 */ {"은빛 늑대", false, 9395},
    /*   8 */ {"거대 코끼리", false, 9396},
    /*   9 */ {"큰 호랑이", false, 9397},
    /*  10 */ {"강력한 비룡", false, 9398},
    /*  11 */ {"성검의 기사", false, 9399},
    /*  12 */ {"올림푸스의 후예", false, 9400},
    /*  13 */ {"사막의 뱀", false, 9401},
    /*  14 */ {"붉은 수염", false, 9402},
    /*  15 */ {"존엄왕", false, 9403},
    /*  16 */ {"성왕", false, 9404},
    /*  17 */ {"사자심왕", false, 9405},
    /*  18 */ {"미남왕", false, 9406},
    /*  19 */ {"뇌제", false, 9407},
    /*  20 */ {"흑태자", false, 9408},
    /*  21 */ {"항해 왕자", false, 9409},
    /*  22 */ {"빛의 왕", false, 9410},
    /*  23 */ {"대륙왕", false, 9411},
    /*  24 */ {"어둠의 ", true, 9412},
    /*  25 */ {"위압의 ", true, 9413},
    /*  26 */ {"문예부흥의 ", true, 9414},
    /*  27 */ {"배신의 ", true, 9415},
    /*  28 */ {"살인의 ", true, 9416},
    /*  29 */ {"비겁한 ", true, 9417},
    /*  30 */ {"무적의 ", true, 9418},
    /*  31 */ {"자비로운 ", true, 9419},
    /*  32 */ {"오르도의 왕", false, 9420},
    /*  33 */ {"연승의 ", true, 9421},
    /*  34 */ {"평등의 ", true, 9422},
    /*  35 */ {"정의왕", false, 9423},
    /*  36 */ {"백왕", false, 9424},
    /*  37 */ {"선량왕", false, 9425},
    /*  38 */ {"식민왕", false, 9426},
    /*  39 */ {"현왕", false, 9427},
    /*  40 */ {"극서의 신인", false, 9428},
    /*  41 */ {"승리왕", false, 9429},
    /*  42 */ {"농민왕", false, 9430},
    /*  43 */ {"네바강의 지배자", false, 9431},
    /*  44 */ {"문화의 ", true, 9434},
    /*  45 */ {"이민의 ", true, 9435},
    /*  46 */ {"개척의 ", true, 9436},
    /*  47 */ {"복수의 ", true, 9437},
    /*  48 */ {"격투의 ", true, 9438},
    /*  49 */ {"대지의 ", true, 9443},
    /*  50 */ {"인덕의 ", true, 9444},
    /*  51 */ {"전능한 ", true, 9445},
    /*  52 */ {"알몸의 왕", false, 9477},
    /*  53 */ {"교활한 ", true, 9471},
    /*  54 */ {"훈풍의 ", true, 9472},
    /*  55 */ {"화난 해신", false, 9432},
    /*  56 */ {"고요한 대지신", false, 9433},
    /*  57 */ {"지용의 ", true, 9439},
    /*  58 */ {"탐미의", true, 9440},
    /*  59 */ {"전투의 ", true, 9441},
    /*  60 */ {"풍요의 ", true, 9442},
    /*  61 */ {"항해왕", false, 9446},
    /*  62 */ {"치유왕", false, 9447},
    /*  63 */ {"예술왕", false, 9448},
    /*  64 */ {"장인왕", false, 9449},
    /*  65 */ {"지식왕", false, 9450},
    /*  66 */ {"병기왕", false, 9451},
    /*  67 */ {"용병왕", false, 9452},
    /*  68 */ {"공사왕", false, 9453},
    /*  69 */ {"개간왕", false, 9454},
    /*  70 */ {"목동왕", false, 9455},
    /*  71 */ {"강대국의 ", true, 9473},
    /*  72 */ {"제후의 ", true, 9474},
    /*  73 */ {"항해왕", false, 9446},
    /*  74 */ {"공사왕", false, 9453},
    /*  75 */ {"예술왕", false, 9448},
    /*  76 */ {"장인왕", false, 9449},
    /*  77 */ {"용병왕", false, 9452},
    /*  78 */ {"병기왕", false, 9451},
    /*  79 */ {"치유왕", false, 9447},
    /*  80 */ {"지식왕", false, 9450},
    /*  81 */ {"개간왕", false, 9454},
    /*  82 */ {"목동왕", false, 9455},
    /*  83 */ {"강국의 ", true, 9475},
    /*  84 */ {"대부족의 ", true, 9476},
    /*  85 */ {"우호", true, 9464},
    /*  86 */ {"혜안의 ", true, 9465},
    /*  87 */ {"기습의 ", true, 9458},
    /*  88 */ {"강습의 ", true, 9456},
    /*  89 */ {"화살의 ", true, 9457},
    /*  90 */ {"건설의 ", true, 9466},
    /*  91 */ {"무역의 ", true, 9467},
    /*  92 */ {"선박의 ", true, 9462},
    /*  93 */ {"군대의 ", true, 9459},
    /*  94 */ {"화살촉의 ", true, 9461},
    /*  95 */ {"화난 말의 ", true, 9460},
    /*  96 */ {"분노한 ", true, 9463},
    /*  97 */ {"현명한 ", true, 9470},
    /*  98 */ {"어진 ", true, 9468},
    /*  99 */ {"굳센 ", true, 9469},
    /* 100 */ {"가짜 기사", false, 9478},
    /* 101 */ {"겁쟁이 ", true, 9479},
    /* 102 */ {"얼간이 ", true, 9480},
};

// Indexed by culture 0 to 6; RulerTitleWord handles larger values.
const char* const kTitleWords[] = {"장군", "황제", "칸", "왕", "술탄", "왕", "왕"};

// Entries that share a message share a group: 61 and 73 both use 9446 and give 58. Having no
// epithet gives 0, which no table entry has.
u32 MessageGroup(u32 epithet) { return epithet < kNoEpithet ? kEpithets[epithet].message - kEpithetGroupBase : 0u; }

int CountCultureItems(const CNation* nation) {
  int n = 0;
  for (u32 i = 0; i < kCultureItemCount; ++i) n += nation->OwnsCultureItem(i) ? 1 : 0;
  return n;
}

// What the conditions of the epithets compare.
struct CReign {
  CNation* nation;
  CGeneral* king;
  // Set by the caller of SelectEpithet; some conditions hold just when it is true.
  bool final;
  u32 area;      // A
  u32 culture;   // C
  int generals;  // G
  int cities;    // N
  int years;     // Y
  int items;     // I
  // The epithet held before this selection, which conditions 26 and 102 look at.
  u32 epithet;   // E
  u16 titles;    // bit i: title i held by a city of the nation
  u32 threats, assassinations, breaks, executions, founded, draws, children;  // R1 .. R7
  u32 dismissed, abandoned, fought, won, led;

  // The shift binds tighter than the mask, so this tests bit i alone.
  bool Title(u32 i) const { return (titles >> i & 1u) != 0; }
  bool Large() const { return generals >= 120 && cities >= 50; }
  bool LargeAndOld() const { return Large() && years >= 10; }
  // Ten wars of the nation count as much as one led by the king himself.
  bool HasFought() const { return fought >= 10 || led >= 1; }
  bool KingIs(u16 id) const { return king->Id() == id; }
  u8 Aptitude(u32 type) const { return king->TroopAptitude(type); }

  int Treaties() const {
    int n = 0;
    for (u32 i = 0; i < kNationCount; ++i) {
      // The nation itself and nations no longer in existence are left out before the treaty is
      // asked about.
      const CNation* other = g_World.Nation(i);
      if (other != nation && other->Exists() && nation->HasTreatyWith(other)) ++n;
    }
    return n;
  }
  int WorkUnits() const {
    CWorkUnitList units;
    // Collect returns the number found; the list is local and serves just to count.
    return units.Collect(kWorkQueryInUse, nation);
  }
  int Caravans() const {
    CCaravanUnitList units;
    return units.Collect(kFieldUnitQueryInUse, nation);
  }
  bool SeafaringCity() const {
    for (const CCity* city : nation->Cities())
      if (city->TechLevel(CCity::kTechNavigation) > 20) return true;
    return false;
  }
  // No wife, no kin among his generals, no son still a child.
  bool Alone() const {
    // The direct family is tested first, so the list of generals is built just for a king without
    // wife or son.
    if (king->HasWife() || king->HasSon(true)) return false;
    CGeneralList generals;
    // Kin are sought among this nation's generals alone; a relative serving elsewhere does not end
    // the solitude.
    generals.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral);
    for (const CGeneral* g : generals) {
      if (king->IsGrandfather(g) || king->IsFather(g) || king->IsFatherInLaw(g) || king->IsSon(g) ||
          king->IsGrandson(g) || king->IsBrother(g) || king->IsUncle(g) || king->IsNephew(g) || king->IsSonInLaw(g))
        return false;
    }
    return true;
  }
};

// Takes one snapshot of king and nation, so all conditions of a selection compare the same values
// and the counts are made once. Both pointers must be valid; SelectEpithet checks them.
CReign ReignOf(CNation* nation, CGeneral* king, bool final) {
  // Value initialisation matters here: the title bits are gathered by OR and must start from zero.
  CReign r{};
  r.nation = nation;
  r.king = king;
  r.final = final;
  r.area = king->OriginAreaIndex();
  r.culture = king->OriginCulture();
  r.generals = nation->GeneralCount();
  r.cities = nation->CityCount();
  // Converted to int before subtracting, so an accession year after the current one would give a
  // negative reign, not a huge one.
  r.years = int(g_World.Year()) - int(nation->AccessionYearField());
  r.items = CountCultureItems(nation);
  r.epithet = nation->Epithet();
  // Merges the titles of all cities; the mask keeps bits 0 to 9, the ten titles the conditions ask
  // for.
  for (const CCity* city : nation->Cities()) r.titles = static_cast<u16>(r.titles | (city->Titles() & 0x3FFu));
  r.threats = nation->ReignStatistic1Field();
  r.assassinations = nation->ReignStatistic2Field();
  r.breaks = nation->ReignStatistic3Field();
  r.executions = nation->ReignStatistic4Field();
  r.founded = nation->ReignStatistic5Field();
  r.draws = nation->ReignStatistic6Field();
  r.children = nation->ChildrenAtAccessionField();
  r.dismissed = nation->GeneralsDismissedField();
  r.abandoned = nation->CitiesAbandonedField();
  r.fought = nation->WarsFoughtField();
  r.won = nation->WarsWonField();
  r.led = nation->WarsFoughtUnderKingField();
  return r;
}

// The condition of epithet i.
bool Holds(u32 i, const CReign& r) {
  const CGeneral& k = *r.king;
  const u32 a = r.area;
  const int g = r.generals;
  const int n = r.cities;
  const int y = r.years;
  // The case numbers are the indices of kEpithets. When several conditions hold, SelectEpithet
  // takes the highest number, so moving an entry changes its priority as well as its text.
  switch (i) {
    case 0: return r.final && y <= 1;
    case 1: return r.final && r.assassinations >= 1999 && r.threats >= 1999 && r.breaks >= 7 && r.executions >= 250;
    case 2: return r.final && g >= 149 && n >= 70;
    case 3: return r.assassinations >= 1000 && r.threats >= 1000 && r.breaks >= 5 && r.executions >= 200;
    case 4: return (a == 36 || a == 49) && r.LargeAndOld();
    case 5: return a >= 37 && a <= 45 && r.LargeAndOld();
    case 6: return (a == 11 || a == 32 || a == 27) && r.LargeAndOld();
    // Unlike its neighbours, this one asks for size alone and can hold before the tenth year.
    case 7: return a == 4 && r.Large();
    case 8: return a == 5 && r.LargeAndOld();
    case 9: return r.culture == 1 && r.LargeAndOld();
    case 10: return a == 0 && r.LargeAndOld();
    case 11: return r.culture == 6 && r.LargeAndOld();
    case 12: return r.culture == 5 && r.LargeAndOld();
    case 13: return r.culture == 4 && r.LargeAndOld();
    // Conditions on the king's id hold from his first day, whatever the nation has achieved.
    case 14: return r.KingIs(133);
    case 15: return r.KingIs(142);
    case 16: return r.KingIs(144) || r.KingIs(396);
    case 17: return r.KingIs(150);
    case 18: return r.KingIs(281);
    case 19: return r.KingIs(300) || r.KingIs(457);
    case 20: return r.KingIs(502);
    case 21: return r.KingIs(508);
    // Holds for a king who has reigned since the year the game started.
    case 22: return r.final && r.nation->AccessionYearField() == g_World.StartYear();
    case 23: return r.final && g < 100 && n < 50;
    case 24: return r.assassinations >= 2000;
    case 25: return r.threats >= 2000;
    // Keeps an epithet already held but cannot grant it anew.
    case 26: return r.epithet == 26;
    case 27: return r.breaks >= 5;
    case 28: return r.executions >= 200;
    case 29: return r.dismissed >= 20;
    case 30: return r.fought >= 30 && r.won == r.fought && r.led >= 1;
    // Won must equal fought, so a single lost or drawn war ends it.
    case 31: return r.led >= 10 && r.executions == 0;
    case 32: return r.children >= 100;
    case 33: return r.fought >= 10 && r.won == r.fought;
    // The test for 20 wars stands before the division and so keeps the divisor from being zero.
    // With 16 draws in 20 wars the share is exactly 80 percent and the condition holds.
    case 34: return r.led >= 1 && r.fought >= 20 && r.draws * 100 / r.fought >= 80;
    case 35: return r.KingIs(123);
    case 36: return r.KingIs(124);
    case 37: return r.KingIs(127);
    case 38: return r.KingIs(159);
    case 39: return r.KingIs(290);
    case 40: return r.KingIs(350);
    case 41: return r.KingIs(393);
    case 42: return r.KingIs(471);
    case 43:
      // This king needs more than his id: a human player, scenario 2 and event 53 already done.
      return r.KingIs(119) && r.nation->IsPlayer() && g_World.Option(kOptionScenario) == 2 && g_World.IsEventDone(53);
    case 44: return r.items >= 40;
    case 45: return r.founded >= 10 && r.abandoned == r.founded;
    // Equality is the point: with ten cities founded, exactly ten must have been abandoned.
    case 46: return r.founded >= 10;
    case 47: return r.abandoned >= 10;
    case 48: return r.led >= 30 && y >= 10;
    case 49: return n >= 30 && y >= 10;
    case 50: return g >= 100 && y >= 10;
    case 51: return k.Politics() >= 90 && k.Battle() >= 90 && k.Wits() >= 90 && y >= 10 && n >= 30;
    // Alone may walk all generals, so the cheap test of the years comes first.
    case 52: return y >= 10 && r.Alone();
    case 53: return k.Age() >= 80 && n >= 3;
    case 54: return k.Age() <= 17;
    // The three titles may lie in different cities, since the bits are merged over the whole
    // nation.
    case 55: return r.Title(4) && r.Title(2) && r.Title(3) && y >= 10;
    case 56: return r.Title(5) && r.Title(0) && r.Title(1) && y >= 10;
    case 57: return r.Title(8) && r.Title(6) && y >= 10;
    case 58: return r.Title(7) && r.Title(9) && y >= 10;
    case 59: return r.Title(2) && r.Title(3);
    case 60: return r.Title(0) && r.Title(1);
    case 71: return n >= 20 && y >= 5;
    case 72: return g >= 50 && y >= 5;
    case 73: return r.Title(4);
    case 74: return r.Title(5);
    case 75: return r.Title(7);
    case 76: return r.Title(9);
    case 77: return r.Title(3);
    case 78: return r.Title(2);
    case 79: return r.Title(8);
    case 80: return r.Title(6);
    case 81: return r.Title(0);
    case 82: return r.Title(1);
    case 83: return n >= 5 && y >= 5;
    case 84: return a == 4 && g >= 20;
    // The treaty count loops over all nations and is therefore tested last.
    case 85: return k.HasDiplomacySpecialty() && k.Wits() >= 80 && r.Treaties() >= 2;
    case 86: return k.HasRecruitingSpecialty() && r.nation->HasRankedGeneral() && k.Politics() >= 80;
    // Aptitude 5 is out of reach of the seasonal growth, which raises 3 to 4 and then stops.
    case 87: return r.Aptitude(0) == 5 && r.HasFought() && k.HasAmbushSpecialty();
    case 88: return r.Aptitude(2) == 5 && r.HasFought() && k.HasChargeSpecialty();
    case 89: return r.Aptitude(1) == 5 && r.HasFought() && k.HasVolleySpecialty();
    case 90: return k.HasConstructionSpecialty() && k.Politics() >= 80 && r.WorkUnits() >= 10;
    case 91: return k.HasCultureSpecialty() && k.HasCommerceSpecialty() && k.Politics() >= 80 && r.Caravans() >= 10;
    // The search through the cities runs just when the king's own abilities and wars already
    // qualify.
    case 92: return r.Aptitude(3) == 5 && k.Battle() >= 80 && r.HasFought() && r.SeafaringCity();
    case 93: return r.Aptitude(0) == 5 && k.Battle() >= 80 && r.HasFought();
    case 94: return r.Aptitude(1) == 5 && k.Battle() >= 80 && r.HasFought();
    case 95: return r.Aptitude(2) == 5 && k.Battle() >= 80 && r.HasFought();
    case 96: return k.HasFireAttackSpecialty() && k.Wits() >= 80 && r.HasFought();
    case 97: return k.Politics() >= 80;
    case 98: return k.Wits() >= 80;
    case 99: return k.Battle() >= 80;
    case 100: return (r.culture == 6 || r.culture == 5) && r.fought == 0 && y >= 10;
    case 101: return r.fought == 0 && y >= 10;
    // Depends on the epithet still stored in the nation, so a long reign earns it just when
    // nothing was held before.
    case 102: return y >= 20 && r.epithet == kNoEpithet;
    default: return false;  // 61-70 are never chosen
  }
}

}  // namespace

const CEpithet* EpithetEntry(u32 epithet) { return epithet < kNoEpithet ? &kEpithets[epithet] : nullptr; }

const char* RulerTitleWord(u32 culture) { return culture < 7 ? kTitleWords[culture] : "왕"; }

// ---- national power ----

void ComputeNationalPower(CNation* nation) {
  if (!nation) return;
  const u32 cities = static_cast<u32>(nation->CityCount());
  const u32 world = static_cast<u32>(g_World.CityList().GetCount());
  // A world without cities in play leaves every nation the least share.
  u32 a = world ? cities * 100u / world * 20u : 0u;
  // The share is cut to a whole percent before it is multiplied: 12 of 50 cities are 24 percent
  // and give 480. A share of 1 percent gives 20 and is lifted to 25; the full world gives 2000.
  a = a < 25 ? 25 : a > 2000 ? 2000 : a;

  u32 b = 0;
  u32 c = 0;
  int titles = 0;
  for (const CCity* city : nation->Cities()) {
    b += city->LeadingTech();
    c += city->ScaleFromDefense();
    titles += city->FacilityCount();
  }
  b = b < 100 ? 100 : b > 2000 ? 2000 : b;
  // The average scale times 50: a total of 30 over 5 cities gives 300. The test for zero also
  // keeps a nation without cities from dividing by zero; it then gets the floor of 100.
  if (c != 0) c = c * 50u / cities;
  if (c > 400) c = 400;
  if (c < 100) c = 100;
  // Each quotient is cut separately: 40 culture items give 30 and 5 facilities give 30, together
  // 60. There is no floor here, so this part may be 0.
  u32 d = static_cast<u32>(CountCultureItems(nation)) * 60u / 80u + static_cast<u32>(titles) * 60u / 10u;
  if (d > 600) d = 600;

  // The bounds of the four parts put the sum between 225 and 5000, which fits the u16 field.
  const u32 power = a + b + c + d;
  nation->PowerField() = static_cast<u16>(power < kPowerMax ? power : kPowerMax);
}

// ---- epithets ----

u8 SelectEpithet(CNation* nation, bool final) {
  CGeneral* king = nation ? nation->King() : nullptr;
  // A nation without a king in use has no epithet, and ReignOf is not reached with a null king.
  if (!king || !king->IsInUse()) return kNoEpithet;
  const CReign reign = ReignOf(nation, king, final);
  // The last entry whose condition holds wins: test from the end.
  for (u32 i = kNoEpithet; i-- > 0;)
    if (Holds(i, reign)) return static_cast<u8>(i);
  return kNoEpithet;
}

void UpdateEpithet(CNation* nation, bool final) {
  if (!nation || !nation->Exists()) return;
  // Any stored value beyond the table is treated as none, so the comparisons below see one single
  // mark for it.
  const u32 old = nation->Epithet() < kNoEpithet ? nation->Epithet() : kNoEpithet;
  // Selected before the field is written, because some conditions read the epithet still held.
  const u8 chosen = SelectEpithet(nation, final);
  const u32 group = MessageGroup(old);
  // For entries 1 to 43 the group equals the index, so the lasting ones are 1 to 29, 32 and 35 to
  // 43; the others give way freely. From a lasting 10, entry 36 is accepted and 37 refused, while
  // a lower index is accepted at any distance.
  const bool givesWay = old == kNoEpithet || (group >= 58 && group <= 67) || group == 30 || group == 31 ||
                        group == 33 || group == 34 || group >= 44;
  // A lasting epithet is never removed, and gives way only to one not too far behind it.
  if (!givesWay && (chosen == kNoEpithet || chosen > old + kLastingReach)) return;
  // Where the old epithet gives way, this may also store none, which removes it without a message.
  nation->EpithetField() = chosen;

  CGeneral* king = nation->King();
  // Other nations' epithets change silently, and a player hears nothing when the epithet stays the
  // same or is lost.
  if (!nation->IsPlayer() || chosen == old || chosen == kNoEpithet || !king) return;
  char title[kRulerEpithetSize];
  // Reads the epithet from the nation, so it must follow the assignment above or the old title
  // would be announced.
  FormatRulerEpithet(nation, title);
  // Adding the base back to the group restores the entry's own message number: entry 71 has group
  // 85 and gives 9473.
  GameMessageOk("%s", MessageTextPS(kEpithetGroupBase + MessageGroup(chosen), king, title));
  g_World.Chronicle().AddEvent(kChronicleEpithet, MessageTextPS(9249, king, title), nation);
}

const char* FormatRulerEpithet(const CNation* nation, char* buffer) {
  // Used when the caller passes no buffer; the next such call overwrites it, so the result must be
  // used or copied before then.
  static char s_title[kRulerEpithetSize];
  char* out = buffer ? buffer : s_title;
  // Emptied first, so a null nation or one without an epithet yields an empty string.
  out[0] = '\0';
  const CEpithet* entry = nation ? EpithetEntry(nation->Epithet()) : nullptr;
  if (!entry) return out;
  // The copy is unchecked: a caller's buffer must have room for kRulerEpithetSize characters.
  std::strcpy(out, entry->text);
  // The word is joined without a separator, so a space has to come from the table text. Entry 3
  // under culture 1 gives "암흑의 황제".
  if (entry->titleWord) std::strcat(out, RulerTitleWord(nation->Culture()));
  return out;
}
