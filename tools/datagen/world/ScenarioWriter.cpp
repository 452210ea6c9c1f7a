/*
 * Builds a playable start situation for each of the four scenarios from the generated map and
 * turns it into the bytes of a scenario file. CScenarioBuilder fills a CScenarioData step by step,
 * each step leaning on capitals, owners and kings that earlier ones stored, and a last step
 * renumbers people and cities to fit the fixed cast tables. All choices come from one random
 * stream seeded by map and scenario, so an added or moved draw changes everything after it.
 * ScenarioImage then writes the records in a fixed order into a buffer of the layout's size, and
 * the write functions put the images into the folder.
 */
#include "tools/datagen/world/ScenarioWriter.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/files/Files.h"
#include "tools/datagen/GenRandom.h"
#include "tools/datagen/world/MapWriter.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/city/City.h"
#include "world/map/MapPoint.h"
#include "world/map/WorldMap.h"

namespace {

constexpr int kZones = 7;
const char* const kScenarioFileNames[kGeneratedScenarios] = {"SceDat1.zd", "SceDat2.zd", "SceDat3.zd", "SceDat4.zd"};
// Indexed by scenario, and not in rising order: scenario 1 starts in 1270, scenario 2 in 1228.
constexpr u16 kStartYears[kGeneratedScenarios] = {1188, 1270, 1228, 1369};
// A person's first id is this base plus his index in the list, so person 4 of scenario 3 starts as
// 304. Cast may swap ids afterwards.
constexpr u16 kIdBases[kGeneratedScenarios] = {0, 50, 100, 300};
// The nations whose story chains open at the first new year, and the nation of scenario 1's
// correction: every scenario holds them.
// The cast of the events and chains adds theirs.
const std::vector<u8> kNamedCodes[kGeneratedScenarios] = {
    {28, 19, 1, 10, 0, 2, 27}, {41, 24, 0, 37, 1, 2}, {45, 23, 2, 1, 29}, {48, 50, 10, 1, 0, 47, 52}};

// The cast that the historical events and the story chains name: kings of their nations,
// generals serving a nation, cities owned as the history starts (or owned by another nation
// than the one that wants them), consorts married to a person.
struct CCastKing {
  u8 nation;
  u16 id;
};
// Nations in the cast tables are given by code, not by their index in the scenario; Cast
// translates them with NationIndexOfCode.
struct CCastGeneral {
  u16 id;
  u8 nation;
};
struct CCastCity {
  u8 code;
  u8 nation;
  bool owned;  // false: a city of any other nation
};
// The husband is a person id, unlike the husband in the consort record, which is an index into the
// persons.
struct CCastConsort {
  u8 id;
  u16 husband;
};
struct CScenarioCast {
  std::vector<CCastKing> kings;
  std::vector<CCastGeneral> generals;
  std::vector<CCastCity> cities;
  std::vector<CCastConsort> consorts;
};
// A nation used here should also stand in kNamedCodes of the same scenario. Otherwise it may not
// take part, and Cast silently skips its entries. Each husband listed is also one of the cast
// kings, whose ids are handed out first.
const CScenarioCast kCasts[kGeneratedScenarios] = {
    {{{28, 0}, {19, 32}, {1, 142}, {10, 109}, {0, 150}},
     {{4, 28}, {7, 28}, {33, 19}, {34, 19}, {35, 19}, {37, 19}, {38, 19}, {39, 19}, {40, 19}, {41, 19},
      {42, 19}, {44, 19}, {53, 19}, {146, 1}, {111, 10}, {167, 10}, {151, 0}, {153, 0}, {137, 2}},
     {{29, 28, true}, {35, 28, true}, {51, 28, false}, {21, 19, true}, {22, 19, true}, {33, 19, true},
      {25, 19, true}, {1, 1, true}, {0, 1, false}, {10, 10, true}, {6, 10, false}},
     {{17, 32}, {0, 150}}},
    {{{41, 188}, {24, 196}, {0, 285}, {37, 200}},
     {{170, 41}, {26, 24}, {197, 24}, {199, 24}, {198, 24}, {287, 0}, {201, 37}},
     {{29, 41, true}, {35, 41, true}, {26, 24, true}, {27, 24, true}, {47, 37, true}, {0, 0, true}, {1, 1, true},
      {28, 37, true}},
     {{48, 196}}},
    {{{45, 353}, {23, 347}, {2, 135}, {1, 396}},
     {{355, 45}, {356, 45}, {357, 45}, {359, 45}, {360, 45}, {41, 45}},
     {},
     {{75, 353}}},
    {{{48, 451}, {50, 299}, {10, 478}, {1, 495}, {0, 501}, {47, 457}, {52, 403}},
     {{419, 50}, {422, 50}, {425, 50}, {426, 50}, {502, 0}},
     {{0, 0, true}, {16, 48, true}, {34, 48, true}, {56, 47, true}},
     {}},
};
// Nations skips this code and the two after it (53..55) when it fills up the list of nations.
constexpr u8 kFirstCreatedRulerCode = 53;

// ---- names, by culture zone (0 Japan, 1 China, 2 Mongolia, 3 India, 4 Islam, 5 Eastern
// Europe, 6 Western Europe) ----

struct CNameParts {
  std::vector<const char*> first;
  std::vector<const char*> second;
  const char* separator;
};

// MaleName joins one entry of each list with the separator between them. The lists may differ in
// length, since each is drawn from by its own size.
const CNameParts kMaleNames[kZones] = {
    {{"미나모토", "다이라", "호조", "아시카가", "닛타", "구스노키", "다케다", "우에스기", "후지와라", "사사키", "오토모", "시마즈"},
     {"요시쓰네", "요리토모", "도키무네", "다카우지", "마사시게", "노부미쓰", "우지마사", "가게토키", "시게타다", "무네모리", "히데사토", "야스토키"},
     ""},
    {{"조", "왕", "이", "장", "유", "진", "양", "한", "송", "여", "악", "채", "문", "범", "곽", "하"},
     {"광윤", "세충", "비무", "덕명", "안계", "원정", "호연", "수천", "문환", "자의", "중달", "백언", "경략", "사도"},
     ""},
    {{"테무", "보오", "무칼", "수부", "쿠빌", "바투", "훌라", "오고", "차가", "톨루", "아릭", "제베", "카사", "벨구"},
     {"진", "르추", "리", "타이", "라이", "게", "부카", "치", "다르", "순", "테이"},
     ""},
    {{"라자", "찬드라", "프리트비", "데바", "비크라마", "아르준", "말라", "라지", "비라", "하리"},
     {"싱", "굽타", "팔라", "세나", "데브", "바르만", "라오"},
     " "},
    {{"살라딘", "아흐마드", "유수프", "알리", "하산", "후세인", "오마르", "무사", "카심", "자파르"},
     {"알카밀", "알아딜", "바이바르", "칼라운", "샤", "알만수르", "알자히르"},
     " "},
    {{"블라디미르", "야로슬라프", "이반", "드미트리", "보리스", "스테판", "표트르", "미하일", "바실리", "다닐"},
     {"네프스키", "돈스코이", "무드리", "갈리츠키", "두샨", "벨라", "아센"},
     " "},
    {{"리처드", "필리프", "루이", "헨리", "에드워드", "오토", "샤를", "기욤", "로베르", "알폰소", "페드로", "하인리히"},
     {"드블루아", "카페", "부르봉", "발루아", "튜더", "요크", "드몽포르", "바르셀로나"},
     " "},
};

// These lists are short, so later consorts of a zone often get names composed of syllables
// instead.
const std::vector<const char*> kFemaleNames[kZones] = {
    {"마사코", "도키코", "시즈카", "도모에", "기요코", "후지코", "아사코"},
    {"서시", "초선", "소군", "여희", "채문희", "양비", "이청조", "소소"},
    {"보르테", "쿨란", "이수겐", "차비", "소르칵타니", "예수이"},
    {"파드미니", "라지야", "사비트리", "락슈미", "시타", "찬드리카"},
    {"샤자르", "아이샤", "파티마", "자이납", "마리암", "라일라"},
    {"올가", "안나", "소피아", "마리나", "엘레나", "예브도키아"},
    {"엘레오노르", "이사벨", "블랑슈", "마틸다", "콘스탄체", "베아트리스"},
};

// Syllables for names the lists run out of, and for the regions.
const std::vector<const char*> kSyllables[kZones] = {
    {"야", "마", "토", "사", "쓰", "무", "시", "나", "노", "에", "치", "고", "카", "이", "오", "키", "미", "와"},
    {"하", "남", "산", "동", "서", "북", "강", "천", "주", "양", "운", "촉", "월", "연", "제", "노", "진", "초"},
    {"카", "라", "코", "룸", "알", "타", "이", "오", "논", "케", "룰", "렌", "셀", "게", "투", "울", "바", "한"},
    {"벵", "갈", "데", "칸", "구", "자", "라", "트", "말", "와", "펀", "잡", "신", "드", "오", "리", "사", "두"},
    {"호", "라", "산", "바", "그", "다", "드", "시", "리", "아", "이", "집", "트", "파", "르", "스", "메", "흐"},
    {"키", "예", "프", "루", "스", "볼", "가", "드", "네", "르", "갈", "리", "치", "아", "모", "라", "비", "세"},
    {"프", "랑", "스", "부", "르", "고", "뉴", "노", "망", "디", "아", "키", "텐", "카", "티", "롬", "바", "잉"},
};

const std::vector<const char*> kNationRoots[kZones] = {
    {"가마쿠라", "교토", "규슈", "오슈", "야마토"},
    {"송", "금", "서하", "대리", "고려", "안남", "참파"},
    {"몽골", "케레이트", "나이만", "메르키트", "타타르", "위구르", "카라키타이", "킵차크"},
    {"델리", "촐라", "팔라", "구르", "라지푸트", "세나"},
    {"셀주크", "아이유브", "호라즘", "가즈니", "압바스", "룸", "맘루크"},
    {"키예프", "노브고로드", "블라디미르", "비잔틴", "불가리아", "세르비아", "헝가리", "폴란드"},
    {"프랑스", "잉글랜드", "카스티야", "아라곤", "시칠리아", "베네치아", "제노바", "보헤미아", "신성로마"},
};

const std::vector<const char*> kCityNames[kZones] = {
    {"교토", "가마쿠라", "하카타", "나라", "오사카", "히라이즈미", "다자이후", "사카이"},
    {"카이펑", "항저우", "연경", "개경", "장안", "낙양", "성도", "남경", "광주", "천주", "탕롱", "흥경"},
    {"카라코룸", "알말리크", "베시발리크", "투르판", "하미", "상경"},
    {"델리", "라호르", "가우르", "탄자부르", "우자인", "베나레스", "칸나우지"},
    {"바그다드", "카이로", "다마스쿠스", "알레포", "이스파한", "사마르칸트", "부하라", "헤라트", "코니아", "메카"},
    {"키예프", "노브고로드", "블라디미르", "콘스탄티노플", "트르노보", "크라쿠프", "에스테르곰", "프라하"},
    {"파리", "런던", "톨레도", "사라고사", "팔레르모", "베네치아", "제노바", "로마", "아헨", "밀라노", "리스본"},
};

// As many names as there are sea regions, so the modulo in Areas never repeats one.
const char* const kSeaNames[12] = {"북해", "동해", "서해", "남해", "흑해", "홍해", "대양", "내해", "외해", "심해", "산호해", "빙해"};

const char* const kProductNames[31] = {"비단", "차", "도자기", "후추", "말", "모피", "호박", "상아", "진주", "금", "은",
                                       "구리", "철", "소금", "포도주", "양모", "면화", "유리", "종이", "칠기", "보석", "산호",
                                       "옥", "향료", "설탕", "쌀", "밀", "꿀", "목재", "염료", "인삼"};
// Ten materials times eight objects give the 80 culture items; CultureItems relies on exactly
// these two lengths.
const char* const kItemMaterials[10] = {"황금", "백옥", "청자", "은빛", "칠보", "비취", "상아", "수정", "흑요석", "산호"};
const char* const kItemObjects[8] = {"왕관", "향로", "검", "거울", "불상", "경전", "병풍", "술잔"};

// Name, kind (0 infantry; 1, 6, 7 archers; 2..5 cavalry), base strength, cost unit.
struct CBranchPlan {
  const char* name;
  u8 kind;
  u8 strength;
  u8 cost;
};
// The position is the branch's number, and the cities refer to it by bit in their branch mask.
// Moving a row therefore changes which troops the cities can raise.
const CBranchPlan kBranches[24] = {
    {"보병", 0, 40, 10},   {"창병", 0, 48, 14},   {"중보병", 0, 58, 20}, {"검병", 0, 52, 16},   {"도끼병", 0, 55, 18},
    {"민병", 0, 30, 6},    {"궁병", 1, 42, 14},   {"노병", 6, 50, 18},   {"장궁병", 7, 56, 22}, {"기병", 2, 55, 24},
    {"중기병", 3, 68, 34}, {"궁기병", 4, 58, 28}, {"낙타기병", 5, 52, 26}, {"코끼리병", 3, 75, 40}, {"기사", 3, 72, 38},
    {"경기병", 2, 48, 20}, {"수군", 0, 45, 16},   {"전함병", 1, 50, 22}, {"투석병", 6, 46, 20}, {"화병", 7, 60, 30},
    {"승병", 0, 50, 12},   {"근위병", 0, 64, 30}, {"용병", 2, 54, 26},   {"산악병", 0, 50, 15},
};

// ---- the image ----

class CImageWriter {
 public:
  // The buffer has its final size from the start and is zeroed, so whatever is not written stays
  // 0.
  explicit CImageWriter(std::size_t size) : m_bytes(size, 0) {}
  void U8(u32 v) { Put(static_cast<u8>(v)); }
  // Low byte first: 1188 = 0x04A4 is stored as A4 04.
  void U16(u32 v) {
    Put(static_cast<u8>(v));
    Put(static_cast<u8>(v >> 8));
  }
  void U32(u32 v) {
    U16(v & 0xFFFFu);
    U16(v >> 16);
  }
  // The text in a field of size bytes, zero-terminated within it.
  void Text(const std::string& text, std::size_t size) {
    // One byte is kept for the zero, so a 15-byte field carries 14 bytes of text. This is why the
    // name limits in the builder are one less than the field sizes in ScenarioImage. The size must
    // be at least 1, or the subtraction wraps.
    const std::size_t n = std::min(text.size(), size - 1);
    for (std::size_t i = 0; i < size; ++i) Put(i < n ? static_cast<u8>(text[i]) : u8(0));
  }
  std::size_t Position() const { return m_at; }
  std::vector<u8> Take() { return std::move(m_bytes); }

 private:
  void Put(u8 b) {
    // Bytes beyond the end are dropped while the position still advances, so the image never
    // outgrows the layout.
    if (m_at < m_bytes.size()) m_bytes[m_at] = b;
    ++m_at;
  }
  std::vector<u8> m_bytes;
  std::size_t m_at = 0;
};

// Gives an empty record for a missing index, so a short list still fills its part of the file. The
// result refers to one of the arguments and lasts only as long as they do.
template <class R>
const R& RecordOr(const std::vector<R>& list, std::size_t i, const R& empty) {
  return i < list.size() ? list[i] : empty;
}

// ---- the scenario ----

class CScenarioBuilder {
 public:
  // The map is kept by reference and must outlive the builder. Seed 1188 and scenario 2 give 1188
  // × 977 + 2 + 7 = 1160685; the factor keeps the four scenarios of neighbouring map seeds from
  // sharing a start value.
  CScenarioBuilder(const CGeneratedMap& map, int scenario)
      : m_map(map), m_s(scenario), m_random(static_cast<std::uint64_t>(map.seed) * 977 + static_cast<std::uint64_t>(scenario) + 7) {}

  // Meant to be called once per builder, since the result is moved out at the end.
  CScenarioData Build() {
    const u32 s = static_cast<u32>(m_s);
    m_n = ScenarioNationCount(s);
    m_k = ScenarioCityCount(s);
    m_p = ScenarioPersonCount(s);
    m_w = ScenarioConsortCount(s);
    m_data.scenario = m_s;
    m_data.startYear = GeneratedStartYear(m_s);
    m_data.title = "생성 시나리오 " + std::to_string(m_s + 1);
    m_data.description = "자료 생성기가 지도에서 만든 시나리오입니다. 나라 " + std::to_string(m_n) + "개, 도시 " +
                         std::to_string(m_k) + "개, 인물 " + std::to_string(m_p) + "명.";
    // The order is binding. Capitals sets the owners that Cities and Persons read, Nations must
    // exist before Persons stores the kings in them, Consorts needs the kings, and Cast rearranges
    // finished records.
    Areas();
    Capitals();
    Nations();
    Cities();
    Products();
    CultureItems();
    TroopBranches();
    Persons();
    Consorts();
    Cast();
    return std::move(m_data);
  }

 private:
  u8 RegionAt(const CMapPoint& p) const { return m_map.region[m_map.Index(p.x, p.y)]; }
  // A region out of range, such as the 56 of a consort without a husband, counts as zone 0.
  u8 ZoneOfRegion(u8 region) const { return region < kGeneratedRegions ? m_map.regionCultureZone[region] : u8(0); }
  u8 ZoneOfCity(int c) const { return ZoneOfRegion(RegionAt(Site(c))); }
  // Not checked: the map must hold at least as many city sites as the scenario has cities.
  CMapPoint Site(int c) const { return m_map.citySites[static_cast<std::size_t>(c)]; }

  // A name not used yet in the set, of at most maxBytes: from the lists first, else composed of
  // the zone's syllables with the suffix.
  std::string UniqueName(std::set<std::string>& used, const std::vector<std::string>& candidates, u8 zone,
                         const char* suffix, std::size_t maxBytes) {
    // The first candidate that fits and is new wins. Inserting it in the same test reserves it at
    // once.
    for (const std::string& c : candidates)
      if (c.size() <= maxBytes && used.insert(c).second) return c;
    const std::vector<const char*>& syllables = kSyllables[zone % kZones];
    // Loops until a name is found, so suffix and two syllables must fit in maxBytes. The first 50
    // tries use 2 or 3 syllables, later ones up to 4, which opens many more combinations once the
    // short ones are taken.
    for (int tries = 0;; ++tries) {
      std::string c;
      const u32 n = 2 + m_random.Below(tries < 50 ? 2 : 3);
      for (u32 k = 0; k < n; ++k) c += syllables[m_random.Below(static_cast<u32>(syllables.size()))];
      c += suffix;
      if (c.size() <= maxBytes && used.insert(c).second) return c;
    }
  }

  std::string MaleName(u8 zone) {
    const CNameParts& parts = kMaleNames[zone % kZones];
    std::vector<std::string> candidates;
    // All three candidates are drawn even if the first would do, so the number of draws here does
    // not depend on which names are taken.
    for (int k = 0; k < 3; ++k) {
      const char* a = parts.first[m_random.Below(static_cast<u32>(parts.first.size()))];
      const char* b = parts.second[m_random.Below(static_cast<u32>(parts.second.size()))];
      candidates.push_back(std::string(a) + parts.separator + b);
    }
    return UniqueName(m_personNames, candidates, zone, "", 16);
  }

  std::string FemaleName(u8 zone) {
    const std::vector<const char*>& list = kFemaleNames[zone % kZones];
    std::vector<std::string> candidates;
    for (int k = 0; k < 2; ++k) candidates.push_back(list[m_random.Below(static_cast<u32>(list.size()))]);
    // Women share the set of names with the men, so no person and consort have the same name. The
    // limit of 16 leaves room for the zero in the 17-byte field.
    return UniqueName(m_personNames, candidates, zone, "희", 16);
  }

  std::string FromList(std::set<std::string>& used, const std::vector<const char*>& list, u8 zone, const char* suffix,
                       std::size_t maxBytes) {
    std::vector<std::string> candidates(list.begin(), list.end());
    // Shuffled as a whole, so every name of the list is tried, in random order, before one is
    // composed.
    m_random.Shuffle(candidates);
    return UniqueName(used, candidates, zone, suffix, maxBytes);
  }

  void Areas() {
    std::set<std::string> names;
    std::array<u32, kGeneratedRegions> rows{};
    std::array<u32, kGeneratedRegions> cells{};
    // Odd rows have one cell less. Their unused last slot holds 0 and would otherwise count as a
    // cell of region 0.
    for (int y = 0; y < kMapHeight; ++y)
      for (int x = 0; x < kMapWidth - (y & 1); ++x) {
        const u8 r = m_map.region[m_map.Index(x, y)];
        if (r >= kGeneratedRegions) continue;
        rows[r] += static_cast<u32>(y);
        ++cells[r];
      }
    int sea = 0;
    for (u32 code = 0; code < kGeneratedRegions; ++code) {
      CScenarioAreaRecord& a = m_data.areas[code];
      a.code = static_cast<u8>(code);
      a.landmass = m_map.regionLandmass[code];
      a.cultureZone = m_map.regionCultureZone[code];
      // The mean row of the region's cells; a region without cells gets row 0 instead of a
      // division by zero.
      const u32 row = cells[code] ? rows[code] / cells[code] : 0;
      // Splits the map's height into eleven bands from 0 at row 0: mean row 112 gives 112 × 11 /
      // 225 = 5, and the last row, 224, gives 10.
      a.climate = static_cast<u8>(std::min<u32>(10, row * 11 / kMapHeight));
      if (IsGeneratedSeaRegion(code)) a.name = kSeaNames[sea++ % 12];
      else a.name = UniqueName(names, {}, a.cultureZone, "", 14);
    }
  }

  // The capitals lie as far from each other as the sites allow.
  void Capitals() {
    m_capital.assign(static_cast<std::size_t>(m_n), 0);
    // Holds each city's distance to the nearest capital chosen so far. It starts huge, so the
    // first capital always lowers it.
    std::vector<int> nearest(static_cast<std::size_t>(m_k), 1 << 30);
    int next = 0;
    for (int i = 0; i < m_n; ++i) {
      // The first capital is always site 0; every later one is the site farthest from all capitals
      // before it.
      m_capital[static_cast<std::size_t>(i)] = next;
      int best = -1;
      for (int c = 0; c < m_k; ++c) {
        int& d = nearest[static_cast<std::size_t>(c)];
        d = std::min(d, MapDistance(Site(c), Site(next)));
        // A distance of 0 means the site is a capital already. On a tie the lower index stays:
        // nearest distances 0, 12, 30, 30 choose site 2.
        if (d > 0 && (best < 0 || d > nearest[static_cast<std::size_t>(best)])) best = c;
      }
      // Site 0 is the fallback when no site is left. Distinct capitals need at least as many sites
      // as nations.
      next = best < 0 ? 0 : best;
    }
    // 80 marks a city without a nation. Tests compare with m_n, so there can be at most 80
    // nations.
    m_owner.assign(static_cast<std::size_t>(m_k), 80);
    for (int i = 0; i < m_n; ++i) m_owner[static_cast<std::size_t>(m_capital[static_cast<std::size_t>(i)])] = static_cast<u8>(i);
    for (int c = 0; c < m_k; ++c) {
      // Capitals are skipped before the draw; of the others about 15 in 100 stay free. The rest go
      // to the nearest capital, the lower nation index winning a tie.
      if (m_owner[static_cast<std::size_t>(c)] != 80 || m_random.Percent(15)) continue;
      int best = 0;
      for (int i = 1; i < m_n; ++i)
        if (MapDistance(Site(c), Site(m_capital[static_cast<std::size_t>(i)])) <
            MapDistance(Site(c), Site(m_capital[static_cast<std::size_t>(best)])))
          best = i;
      m_owner[static_cast<std::size_t>(c)] = static_cast<u8>(best);
    }
  }

  void Nations() {
    std::vector<u8> codes;
    // The named codes come first, so the story nations are in the list before it is filled up with
    // the lowest unused codes.
    for (u8 code : kNamedCodes[m_s])
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    for (u8 code = 0; static_cast<int>(codes.size()) < m_n; ++code) {
      if (code >= kFirstCreatedRulerCode && code < kFirstCreatedRulerCode + 3) continue;
      if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    codes.resize(static_cast<std::size_t>(m_n));
    // Sorted after filling, so a nation's index follows its code but is not equal to it. Owners,
    // capitals and relations all use the index.
    std::sort(codes.begin(), codes.end());
    std::set<std::string> names;
    m_data.nations.resize(static_cast<std::size_t>(m_n));
    for (int i = 0; i < m_n; ++i) {
      CScenarioNationRecord& n = m_data.nations[static_cast<std::size_t>(i)];
      n.code = codes[static_cast<std::size_t>(i)];
      const u8 zone = ZoneOfCity(m_capital[static_cast<std::size_t>(i)]);
      n.name = FromList(names, kNationRoots[zone], zone, "국", 18);
      // One entry per nation including itself; its own entry stays 0.
      n.relations.assign(static_cast<std::size_t>(m_n), 0);
    }
    // Friendships both ways alike, some treaties, a few marriages.
    for (int a = 0; a < m_n; ++a)
      for (int b = a + 1; b < m_n; ++b) {
        // The friendship sits in the low four bits, the term from bit 4 and the marriage flag in
        // bit 12. Friendship 7 with a marriage gives 7 + 960 + 4096 = 5063; friendship 8 with a
        // term of 24 gives 8 + 384 = 392.
        u32 word = m_random.Between(3, 12);
        const u32 r = m_random.Below(100);
        if (r < 5) word |= (60u << 4) | (1u << 12);
        else if (r < 15) word |= m_random.Between(12, 36) << 4;
        // The same word is stored in both directions; changing one alone would break the symmetry.
        m_data.nations[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = static_cast<u16>(word);
        m_data.nations[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = static_cast<u16>(word);
      }
  }

  void Cities() {
    std::set<std::string> names;
    m_data.cities.resize(static_cast<std::size_t>(m_k));
    for (int c = 0; c < m_k; ++c) {
      CScenarioCityRecord& city = m_data.cities[static_cast<std::size_t>(c)];
      const u8 zone = ZoneOfCity(c);
      const bool capital = std::find(m_capital.begin(), m_capital.end(), c) != m_capital.end();
      city.name = FromList(names, kCityNames[zone], zone, "성", 20);
      // The code equals the index only until Cast swaps codes. Persons keep the index in their
      // city field, so those swaps do not touch them.
      city.code = static_cast<u8>(c);
      city.owner = m_owner[static_cast<std::size_t>(c)];
      city.scale = static_cast<u8>(capital ? m_random.Between(4, 7) : m_random.Between(1, 5));
      // Each scale has its own band of a hundred: scale 3 gives 201..300.
      city.defence = static_cast<u16>((city.scale - 1) * 100 + m_random.Between(1, 100));
      city.gold = static_cast<u16>(m_random.Between(1000, 15000));
      city.food = static_cast<u16>(m_random.Between(2000, 30000));
      // Capped by what the defence can hold, before the narrowing to 16 bits. Scale 4 asks for
      // 1500 + 4 × 500..1500, thus 3500..7500.
      city.soldiers = static_cast<u16>(
          std::min<u32>(CCity::CapacityOfDefence(city.defence), 1500u + city.scale * m_random.Between(500, 1500)));
      // At most a tenth of the soldiers; the + 1 keeps the bound above zero for a tiny garrison.
      city.wounded = static_cast<u16>(m_random.Below(city.soldiers / 10 + 1));
      city.x = static_cast<u16>(Site(c).x);
      city.y = static_cast<u16>(Site(c).y);
      city.style = zone;
      // Larger cities know more: scale 5 adds 0..29 to the base of 2..40. Even scale 7 ends at 81
      // at most, below the leaders' 100 set after this loop.
      for (u8& level : city.tech) level = static_cast<u8>(m_random.Between(2, 40) + m_random.Below(city.scale * 6));
      // Branches 0 and 7 everywhere, a few of the zone's and some at random.
      city.branches = 1u | 1u << 7 | 1u << (8 + zone) | 1u << m_random.Below(24);
    }
    // Two leaders in every technology, so the titles have cities to go to.
    for (u8 t = 0; t < 10; ++t)
      for (int k = 0; k < 2 && m_k > 0; ++k)
        m_data.cities[m_random.Below(static_cast<u32>(m_k))].tech[t] = static_cast<u8>(m_random.Between(100, 200));
  }

  void Products() {
    for (int i = 0; i < 31; ++i) {
      CScenarioProductRecord& p = m_data.products[static_cast<std::size_t>(i)];
      p.name = kProductNames[i];
      p.byte11 = 1;
      p.baseValue = static_cast<u8>(m_random.Between(5, 30));
      p.technology = static_cast<u8>(m_random.Below(10));
      for (u8& d : p.decline) d = static_cast<u8>(m_random.Between(1, 5));
    }
  }

  void CultureItems() {
    for (int i = 0; i < 80; ++i) {
      CScenarioCultureItemRecord& item = m_data.cultureItems[static_cast<std::size_t>(i)];
      item.code = static_cast<u8>(i);
      // Material by the last digit, object by the tens: item 37 is material 7 and object 3, "수정
      // 거울". Each pair occurs once, so the names are unique.
      item.name = std::string(kItemMaterials[i % 10]) + " " + kItemObjects[i / 10];
      item.technology = static_cast<u8>(m_random.Below(10));
      // Two values share the byte, the first in the low four bits, the second above: 5 and 3 give
      // 5 + 48 = 53.
      item.attributes = static_cast<u8>(m_random.Between(1, 9) | m_random.Between(1, 7) << 4);
    }
    // Half of them lie in the cities, at most four in a city.
    for (int i = 0; i < 40 && m_k > 0; ++i) {
      // The step of 7 scatters the items. In scenario 1 with 30 cities, i = 5 goes to city (35 +
      // 1) % 30 = 6 and places item 10.
      CScenarioCityRecord& city = m_data.cities[static_cast<std::size_t>((i * 7 + m_s) % m_k)];
      for (u8& slot : city.items) {
        // 80 is an empty slot, one past the last item code. If all slots of the city are taken,
        // the item is left out.
        if (slot != 80) continue;
        slot = static_cast<u8>(i * 2 % 80);
        break;
      }
    }
  }

  void TroopBranches() {
    for (int i = 0; i < 24; ++i) {
      CScenarioTroopBranchRecord& b = m_data.troopBranches[static_cast<std::size_t>(i)];
      b.name = kBranches[i].name;
      b.kind = kBranches[i].kind;
      b.baseStrength = kBranches[i].strength;
      b.costUnit = kBranches[i].cost;
      // Kinds 2 to 5, the mounted ones, move 6 and all others 4.
      b.movement = static_cast<u8>(kBranches[i].kind >= 2 && kBranches[i].kind <= 5 ? 6 : 4);
      b.attacks = static_cast<u8>(kBranches[i].kind == 7 ? 2 : 1);
    }
  }

  // A person of the kind at the city (80 none), aged age at the start year.
  CScenarioPersonRecord& NewPerson(u8 kind, u8 city, u8 region, u32 age) {
    // Adding a person may move the whole list, so the returned reference is good only until the
    // next call. Callers that need someone longer keep his index.
    CScenarioPersonRecord& p = m_data.persons.emplace_back();
    const std::size_t index = m_data.persons.size() - 1;
    p.id = static_cast<u16>(kIdBases[m_s] + index);
    p.region = region;
    p.name = MaleName(ZoneOfRegion(region));
    p.city = city;
    // The birth year counts as year one: age 30 in 1188 gives 1159. The minimum keeps the
    // subtraction from going below zero.
    const u32 year = m_data.startYear + 1u - std::min<u32>(age, m_data.startYear);
    // The year takes the low 11 bits, a value of 0..5 the bits above, so the year must be masked
    // with 0x7FF before any comparison.
    p.birth = static_cast<u16>((year & 0x7FFu) | m_random.Below(6) << 11);
    const bool serving = kind == 2 || kind == 4 || kind == kScenarioKindCityLord;
    // Service began at most 19 years ago and not before the person was about 16: age 18 gives 0..2
    // years back, age 60 gives 0..19. The fallback of 1 keeps the bound valid for the young.
    // Persons not serving get 1500.
    p.serviceYear = static_cast<u16>(serving ? m_data.startYear - m_random.Below(std::min<u32>(age > 15 ? age - 15 : 1, 20)) : 1500);
    p.politics = static_cast<u8>(m_random.Between(kind == 4 ? 40 : 15, 95));
    p.battle = static_cast<u8>(m_random.Between(kind == 4 ? 40 : 15, 95));
    p.wits = static_cast<u8>(m_random.Between(kind == 4 ? 40 : 15, 95));
    p.loyalty = static_cast<u8>(kind == 4 ? 100 : serving ? m_random.Between(45, 100) : 0);
    p.merit = static_cast<u8>(serving ? m_random.Below(150) : 0);
    // The two draws add up to 0..5, with 2 and 3 the most frequent.
    for (u8& a : p.aptitudes) a = static_cast<u8>(std::min<u32>(5, m_random.Below(4) + m_random.Below(3)));
    for (u32 b = 0; b < 12; ++b)
      if (m_random.Percent(12)) p.specialties = static_cast<u16>(p.specialties | 1u << b);
    p.proficiency = 0;
    // Four values of 1..10, one in each group of four bits; the field is cleared first because
    // they are joined by or.
    for (u32 k = 0; k < 4; ++k) p.proficiency = static_cast<u16>(p.proficiency | m_random.Between(1, 10) << (4 * k));
    // The kind fills the low three bits, with drawn values from bits 3, 7 and 10 and bit 15 always
    // set. Kind() must be used to compare kinds, not the raw field.
    p.kind = static_cast<u16>(kind | m_random.Below(5) << 3 | m_random.Below(8) << 7 | m_random.Below(4) << 10 | 1u << 15);
    // 37 shares no factor with 338, so the first 338 persons of a scenario all have different
    // faces.
    p.face = static_cast<u16>((index * 37 + static_cast<std::size_t>(m_s) * 11) % 338);
    return p;
  }

  // Works only on a reference into the persons list. The index is what father, husband and king
  // fields hold; it is not the id.
  u16 IndexOf(const CScenarioPersonRecord& p) const { return static_cast<u16>(&p - m_data.persons.data()); }

  u8 CityRegion(int c) const { return RegionAt(Site(c)); }

  void Persons() {
    // The cities of each nation by index. Every nation's list contains its capital, so the
    // generals below always have a city to be placed in.
    std::vector<std::vector<int>> citiesOf(static_cast<std::size_t>(m_n));
    for (int c = 0; c < m_k; ++c)
      if (m_owner[static_cast<std::size_t>(c)] < m_n) citiesOf[m_owner[static_cast<std::size_t>(c)]].push_back(c);

    // The kings in their capitals, with their grown sons.
    std::vector<u16> kings(static_cast<std::size_t>(m_n));
    std::vector<std::vector<u16>> sons(static_cast<std::size_t>(m_n));
    for (int n = 0; n < m_n; ++n) {
      const int capital = m_capital[static_cast<std::size_t>(n)];
      const u32 age = m_random.Between(30, 62);
      const u16 king = IndexOf(NewPerson(4, static_cast<u8>(capital), CityRegion(capital), age));
      kings[static_cast<std::size_t>(n)] = king;
      m_data.nations[static_cast<std::size_t>(n)].king = king;
      // A king under 34 gets no son, which keeps the range 16..age - 18 from turning upside down;
      // at 34 it is exactly 16. Others get none or one.
      const u32 sonCount = age >= 34 ? m_random.Below(2) : 0;
      for (u32 k = 0; k < sonCount; ++k) {
        const u8 region = m_data.persons[king].region;
        CScenarioPersonRecord& son = NewPerson(2, static_cast<u8>(capital), region, m_random.Between(16, age - 18));
        son.father = kings[static_cast<std::size_t>(n)];
        son.loyalty = static_cast<u8>(m_random.Between(90, 100));
        sons[static_cast<std::size_t>(n)].push_back(IndexOf(son));
      }
    }
    // A lord in every other city of a nation.
    for (int n = 0; n < m_n; ++n)
      for (int c : citiesOf[static_cast<std::size_t>(n)])
        if (c != m_capital[static_cast<std::size_t>(n)]) NewPerson(kScenarioKindCityLord, static_cast<u8>(c), CityRegion(c), m_random.Between(25, 60));

    const int children = m_n / 2;
    const int free = m_p / 10;
    const int waiting = std::min(m_p / 12, 90);
    // Generals take whatever the other groups leave, so that the total is m_p. With m_p = 600, 40
    // nations and 120 persons so far, the groups are 20, 60 and 50, and 350 remain. The rest must
    // not be negative.
    const int generals = m_p - static_cast<int>(m_data.persons.size()) - children - free - waiting;
    // Generals of the nations' cities; some are the sons of generals before them.
    std::vector<std::vector<u16>> generalsOf(static_cast<std::size_t>(m_n));
    for (int g = 0; g < generals; ++g) {
      // Dealt out in turn, so the nations' numbers of generals differ by at most one, whatever
      // their size.
      const int n = g % m_n;
      const std::vector<int>& cities = citiesOf[static_cast<std::size_t>(n)];
      const int c = cities[m_random.Below(static_cast<u32>(cities.size()))];
      CScenarioPersonRecord& p = NewPerson(2, static_cast<u8>(c), CityRegion(c), m_random.Between(18, 60));
      std::vector<u16>& own = generalsOf[static_cast<std::size_t>(n)];
      if (!own.empty() && m_random.Percent(25)) {
        const CScenarioPersonRecord& father = m_data.persons[own[m_random.Below(static_cast<u32>(own.size()))]];
        // A father must be at least 18 years older: born 1130, he can have a son born in 1148. If
        // the drawn man is too young, the general simply stays without a father. Both years are
        // masked, as birth carries more bits.
        if ((father.birth & 0x7FFu) + 18 <= (p.birth & 0x7FFu)) {
          p.father = IndexOf(father);
          p.grandfather = father.father;
        }
      }
      own.push_back(IndexOf(p));
    }
    // The kings' children and grandchildren, not of age.
    for (int j = 0; j < children; ++j) {
      // Steps through the nations by seven: with 40 nations child 6 goes to nation 42 % 40 = 2.
      const int n = (j * 7) % m_n;
      const u16 king = kings[static_cast<std::size_t>(n)];
      const std::vector<u16>& kingsSons = sons[static_cast<std::size_t>(n)];
      // Only odd children of a king who has a grown son become grandsons; otherwise the king is
      // the father.
      const bool grandson = !kingsSons.empty() && j % 2 == 1;
      CScenarioPersonRecord& child = NewPerson(5, static_cast<u8>(m_capital[static_cast<std::size_t>(n)]),
                                               m_data.persons[king].region, m_random.Between(1, 7));
      child.father = grandson ? kingsSons[0] : king;
      child.grandfather = grandson ? king : m_data.persons[king].father;
    }
    // Free persons near a city, waiting persons with their debut.
    for (int j = 0; j < free; ++j) {
      // Any city will do, even one without a nation, since a free person serves nobody.
      const int c = static_cast<int>(m_random.Below(static_cast<u32>(m_k)));
      NewPerson(3, static_cast<u8>(c), CityRegion(c), m_random.Between(18, 50));
    }
    for (int j = 0; j < waiting; ++j) {
      const int n = static_cast<int>(m_random.Below(static_cast<u32>(m_n)));
      const int c = m_capital[static_cast<std::size_t>(n)];
      CScenarioPersonRecord& p = NewPerson(1, 80, CityRegion(c), m_random.Between(14, 30));
      // Falls in one of the six years after the start year. One in five of these persons has no
      // debut nation, marked by 80.
      p.debutYear = static_cast<u16>(m_data.startYear + 1 + m_random.Below(6));
      p.debutNation = m_random.Percent(80) ? static_cast<u8>(n) : u8(80);
    }
    // Kept for Consorts, which deals the husbands out from this list.
    m_kings = std::move(kings);
  }

  void Consorts() {
    for (int i = 0; i < m_w; ++i) {
      CScenarioConsortRecord& w = m_data.consorts.emplace_back();
      // The kings take turns: with 40 kings, consorts 1 and 41 share a husband. 500 stands for
      // none, in which case the region becomes 56.
      const u16 husband = m_kings.empty() ? u16(500) : m_kings[static_cast<std::size_t>(i) % m_kings.size()];
      w.id = static_cast<u8>(i);
      w.husband = husband;
      w.region = husband < m_data.persons.size() ? m_data.persons[husband].region : u8(56);
      w.name = FemaleName(ZoneOfRegion(w.region));
      w.skill = static_cast<u8>(m_random.Below(10));
      w.state = static_cast<u8>(2 | 1u << 7);
      // Together with the bits set above, the first consort's state is 2 + 128 + 20 + 32 = 182.
      if (i == 0) w.state = static_cast<u8>(w.state | 5u << 2 | 1u << 5);  // expecting a son
      w.face = static_cast<u8>(m_random.Below(100));
    }
  }

  // Returns -1 for a nation not in this scenario; each caller in Cast then skips its entry.
  int NationIndexOfCode(u8 code) const {
    for (std::size_t i = 0; i < m_data.nations.size(); ++i)
      if (m_data.nations[i].code == code) return static_cast<int>(i);
    return -1;
  }
  // The person of the index takes the id; one who held it takes his old one.
  void GiveId(u16 index, u16 id) {
    // The exchange keeps ids unique: if person 53 is given 188, the one who held 188 becomes 53.
    // Kinship and king fields hold indexes, so they need no update.
    for (CScenarioPersonRecord& q : m_data.persons)
      if (q.id == id) q.id = m_data.persons[index].id;
    m_data.persons[index].id = id;
  }
  bool IdIsCast(u16 id) const {
    const CScenarioCast& cast = kCasts[m_s];
    for (const CCastKing& k : cast.kings)
      if (k.id == id) return true;
    for (const CCastGeneral& g : cast.generals)
      if (g.id == id) return true;
    return false;
  }
  bool CodeIsCast(u8 code) const {
    for (const CCastCity& c : kCasts[m_s].cities)
      if (c.code == code) return true;
    return false;
  }

  void Cast() {
    const CScenarioCast& cast = kCasts[m_s];
    // Kings come first, so their ids are settled before generals are chosen and consorts look up
    // their husbands.
    for (const CCastKing& k : cast.kings) {
      const int n = NationIndexOfCode(k.nation);
      if (n >= 0) GiveId(m_data.nations[static_cast<std::size_t>(n)].king, k.id);
    }
    // Generals: one of the nation's generals not yet cast, else one of another nation brought
    // to the capital.
    for (const CCastGeneral& g : cast.generals) {
      const int n = NationIndexOfCode(g.nation);
      if (n < 0) continue;
      const u8 capital = static_cast<u8>(m_capital[static_cast<std::size_t>(n)]);
      int pick = -1;
      // The first pass looks only among the nation's own cities, the second anywhere.
      for (int pass = 0; pass < 2 && pick < 0; ++pass)
        for (std::size_t i = 0; i < m_data.persons.size() && pick < 0; ++i) {
          const CScenarioPersonRecord& p = m_data.persons[i];
          // Anyone holding a cast id is passed over, even if he holds it by chance; he loses it
          // when GiveId hands it to the chosen man. The city check must come before m_owner is
          // indexed, as 80 means no city.
          if (p.Kind() != 2 || IdIsCast(p.id) || p.city >= m_k) continue;
          if (pass == 0 && m_owner[p.city] != n) continue;
          pick = static_cast<int>(i);
        }
      if (pick < 0) continue;
      CScenarioPersonRecord& p = m_data.persons[static_cast<std::size_t>(pick)];
      if (m_owner[p.city] != n) p.city = capital;
      GiveId(static_cast<u16>(pick), g.id);
    }
    // Cities: the code goes to a city of the nation (or of another one) not yet cast.
    for (const CCastCity& c : cast.cities) {
      const int n = NationIndexOfCode(c.nation);
      if (n < 0) continue;
      CScenarioCityRecord* chosen = nullptr;
      for (CScenarioCityRecord& city : m_data.cities) {
        const bool ofNation = city.owner == n;
        // A city whose code is claimed by another cast entry is left alone, so one city cannot
        // serve two entries. One that already has the wanted code may be chosen.
        if (city.owner >= m_n || ofNation != c.owned || (CodeIsCast(city.code) && city.code != c.code)) continue;
        chosen = &city;
        break;
      }
      // A nation short of cities is given another nation's city that is no capital.
      for (std::size_t i = 0; !chosen && c.owned && i < m_data.cities.size(); ++i) {
        CScenarioCityRecord& city = m_data.cities[i];
        const bool capital = std::find(m_capital.begin(), m_capital.end(), static_cast<int>(i)) != m_capital.end();
        if (city.owner >= m_n || city.owner == n || capital || CodeIsCast(city.code)) continue;
        // The owner is stored twice, in the record and in m_owner, and both must change together,
        // since later entries and the general search read one or the other.
        city.owner = static_cast<u8>(n);
        m_owner[i] = static_cast<u8>(n);
        chosen = &city;
      }
      if (!chosen || chosen->code == c.code) continue;
      // Another exchange, so that codes stay unique: if the chosen city has 12 and needs 29, the
      // holder of 29 gets 12.
      for (CScenarioCityRecord& other : m_data.cities)
        if (other.code == c.code) other.code = chosen->code;
      chosen->code = c.code;
    }
    for (const CCastConsort& w : cast.consorts) {
      u16 husband = 500;
      // Turns the husband's person id into his index, which is what the consort record stores.
      for (std::size_t i = 0; i < m_data.persons.size(); ++i)
        if (m_data.persons[i].id == w.husband) husband = static_cast<u16>(i);
      if (husband == 500 || m_data.consorts.empty()) continue;
      CScenarioConsortRecord* record = nullptr;
      for (CScenarioConsortRecord& r : m_data.consorts)
        if (r.id == w.id) record = &r;
      if (!record) {
        // No consort has the id, so an existing one is renamed to it: the last who is not already
        // this husband's and whose id is neither 0 nor 17, or else simply the last record.
        record = &m_data.consorts.back();
        for (CScenarioConsortRecord& r : m_data.consorts)
          if (r.husband != husband && r.id != 0 && r.id != 17) record = &r;
        record->id = w.id;
      }
      record->husband = husband;
      // The region follows the new husband, while the name given by the old region's zone stays.
      record->region = m_data.persons[husband].region;
    }
  }

  const CGeneratedMap& m_map;
  int m_s;
  CGenRandom m_random;
  CScenarioData m_data;
  int m_n = 0, m_k = 0, m_p = 0, m_w = 0;
  // City index by nation index.
  std::vector<int> m_capital;
  // Nation index by city index, 80 for none; kept equal to the owner in the city records.
  std::vector<u8> m_owner;
  std::vector<u16> m_kings;
  std::set<std::string> m_personNames;
};

}  // namespace

u16 GeneratedStartYear(int scenario) {
  return scenario >= 0 && scenario < kGeneratedScenarios ? kStartYears[scenario] : 0;
}

CScenarioData GenerateScenario(const CGeneratedMap& map, int scenario) {
  // An unknown scenario is built as scenario 0, and its data says so too.
  return CScenarioBuilder(map, scenario >= 0 && scenario < kGeneratedScenarios ? scenario : 0).Build();
}

std::vector<u8> ScenarioImage(const CScenarioData& d) {
  const u32 s = static_cast<u32>(d.scenario);
  const CScenarioLayout layout = ScenarioLayout(s);
  const std::size_t n = static_cast<std::size_t>(ScenarioNationCount(s));
  // The layout fixes the size by scenario, so the writes below must match it field by field; a
  // changed width shifts everything behind it.
  CImageWriter w(layout.size);
  w.U16(d.startYear);
  w.Text(d.title, kScenarioTitleBytes);
  w.Text(d.description, kScenarioDescriptionBytes);
  for (const CScenarioAreaRecord& a : d.areas) {
    w.U8(a.code);
    w.Text(a.name, 15);
    w.U8(a.landmass);
    w.U8(a.cultureZone);
    w.U8(a.climate);
  }
  const CScenarioNationRecord noNation;
  // The counts come from the scenario, not from the lists: missing records are written as default
  // ones and surplus ones are ignored.
  for (std::size_t i = 0; i < n; ++i) {
    const CScenarioNationRecord& r = RecordOr(d.nations, i, noNation);
    w.Text(r.name, 19);
    w.U8(r.code);
    w.U16(r.king);
    // Always n words, even if the list is short, so every nation record has the same length: with
    // 40 nations 19 + 1 + 2 + 80 = 102 bytes.
    for (std::size_t j = 0; j < n; ++j) w.U16(j < r.relations.size() ? r.relations[j] : 0);
  }
  const CScenarioCityRecord noCity;
  for (std::size_t i = 0; i < static_cast<std::size_t>(ScenarioCityCount(s)); ++i) {
    const CScenarioCityRecord& r = RecordOr(d.cities, i, noCity);
    w.Text(r.name, 21);
    w.U8(r.code);
    w.U8(r.owner);
    w.U8(r.scale);
    w.U16(r.defence);
    w.U16(r.gold);
    w.U16(r.food);
    w.U16(r.soldiers);
    w.U16(r.wounded);
    w.U16(r.x);
    w.U16(r.y);
    w.U8(r.style);
    for (u8 t : r.tech) w.U8(t);
    // Empty slots are written as well, so the branch mask after them keeps its place.
    for (u8 item : r.items) w.U8(item);
    w.U32(r.branches);
  }
  // Products, culture items and troop branches do not depend on the scenario's counts, so they are
  // written straight from the data.
  for (const CScenarioProductRecord& r : d.products) {
    w.Text(r.name, 11);
    w.U8(r.byte11);
    w.U8(r.baseValue);
    w.U8(r.technology);
    for (u8 b : r.decline) w.U8(b);
  }
  for (const CScenarioCultureItemRecord& r : d.cultureItems) {
    w.U8(r.code);
    w.Text(r.name, 23);
    w.U8(r.technology);
    w.U8(r.attributes);
  }
  for (const CScenarioTroopBranchRecord& r : d.troopBranches) {
    w.Text(r.name, 13);
    w.U8(r.kind);
    w.U8(r.baseStrength);
    w.U8(r.costUnit);
    w.U8(r.movement);
    w.U8(r.attacks);
  }
  const CScenarioPersonRecord noPerson;
  for (std::size_t i = 0; i < static_cast<std::size_t>(ScenarioPersonCount(s)); ++i) {
    const CScenarioPersonRecord& r = RecordOr(d.persons, i, noPerson);
    w.U16(r.id);
    w.Text(r.name, 17);
    w.U8(r.region);
    w.U8(r.city);
    // Father and grandfather go out as indexes into this same list, so the records must be written
    // in list order.
    w.U16(r.father);
    w.U16(r.grandfather);
    w.U16(r.birth);
    w.U16(r.serviceYear);
    w.U16(r.liege);
    w.U8(r.politics);
    w.U8(r.battle);
    w.U8(r.wits);
    w.U8(r.loyalty);
    w.U8(r.merit);
    for (u8 a : r.aptitudes) w.U8(a);
    w.U16(r.specialties);
    w.U16(r.proficiency);
    w.U16(r.kind);
    w.U16(r.face);
    w.U16(r.debutYear);
    w.U8(r.debutNation);
  }
  const CScenarioConsortRecord noConsort;
  for (std::size_t i = 0; i < static_cast<std::size_t>(ScenarioConsortCount(s)); ++i) {
    const CScenarioConsortRecord& r = RecordOr(d.consorts, i, noConsort);
    w.U8(r.id);
    w.Text(r.name, 17);
    w.U8(r.region);
    w.U16(r.husband);
    w.U8(r.skill);
    w.U8(r.state);
    w.U8(r.face);
  }
  return w.Take();
}

bool WriteScenarioFile(const std::string& folder, const CScenarioData& data) {
  // Refused here, before the scenario is used to pick the file name.
  if (data.scenario < 0 || data.scenario >= kGeneratedScenarios) return false;
  return WriteMapFileImage(folder, kScenarioFileNames[data.scenario], ScenarioImage(data));
}

bool WriteScenarioFiles(const std::string& folder, const CGeneratedMap& map) {
  bool ok = true;
  // The write stands left of the &&, so the remaining files are still tried after one has failed.
  for (int s = 0; s < kGeneratedScenarios; ++s) ok = WriteScenarioFile(folder, GenerateScenario(map, s)) && ok;
  return ok;
}
