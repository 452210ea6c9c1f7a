// The name file's default names are made from the roots and endings of seven cultures, in an
// order mixed by a fixed rule, so that the same program always writes the same file.
#include "tools/datagen/world/NameFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/files/Files.h"

namespace {

// Both sizes include a closing zero, since names are held to one byte less: 18 bytes for a nation,
// 20 for a city. Lengths count bytes, not letters.
constexpr std::size_t kNationRecordSize = 19;
constexpr std::size_t kCityRecordSize = 21;

// ---- the default names ----

struct CCultureNames {
  std::vector<const char*> roots;
  std::vector<const char*> endings;
};

// The table is indexed without a check, so the culture must be 0..6. Callers test for kNoCulture
// before they index with what CultureOfArea returns.
const CCultureNames& Culture(int culture) {
  static const CCultureNames kCultures[] = {
      // the eastern islands
      {{"야마", "나가", "미야", "타카", "이세", "무사", "에치", "카이", "시나", "오와", "미노", "사가", "아키",
        "후쿠", "이즈", "키이", "토사", "사누", "하리", "오미"},
       {"토", "시", "사키", "하라", "자와", "우라", "모토", "타", "노", "에"}},
      // the middle kingdom and the peninsula
      {{"양", "주", "안", "천", "하", "남", "북", "평", "한", "청", "광", "영", "동", "서", "강", "금", "원",
        "태", "익", "숙", "진", "화", "명", "운", "계", "경", "회", "소"},
       {"주", "양", "안", "릉", "천", "성", "산", "원", "평", "창", "령", "포"}},
      // the steppe and the high plateau
      {{"카라", "울란", "타르", "바얀", "알탄", "쿠케", "부얀", "나린", "테무", "오르", "하라", "시라", "에르",
        "도르", "케룰", "오논", "셀렝", "투울", "호브", "자브"},
       {"호토", "부르", "코룸", "노르", "타이", "가츠", "초르", "탁", "게르", "하안"}},
      // the southern lands
      {{"파탈리", "우자", "칸치", "마투", "바라", "아요", "카시", "데바", "비자", "수라", "라자", "찬드",
        "하스티", "마하", "간다", "코살", "말라", "앙가", "방가", "칼링", "푼드", "바타"},
       {"푸르", "바드", "나가르", "푸라", "가르", "칸", "바티", "라", "코트", "팟탄"}},
      // the lands of the caliphs
      {{"바그", "다마", "카이", "알레", "니사", "하마", "쿠파", "타브", "샤흐", "마르", "카즈", "야즈", "사마",
        "부하", "헤라", "무르", "발라", "시라", "키르", "아르"},
       {"다드", "스쿠스", "칸드", "란", "바드", "르", "잔", "라바트", "시르", "만"}},
      // the eastern plains
      {{"노브", "블라디", "스몰", "야로", "로스", "수즈", "페레", "벨", "트베", "브라", "노보", "즈베", "폴",
        "우글", "미로", "톨로", "보로", "리아", "코스", "세르"},
       {"고로드", "그라드", "스크", "미르", "슬라프", "차", "에프", "로프", "니차", "보"}},
      // the western kingdoms
      {{"베르", "로", "마르", "샤르", "아를", "브란", "하이", "프라", "몬테", "산타", "발", "린", "스토", "노르",
        "오스", "에버", "카스", "토르", "빌", "라", "그라", "펠", "도르", "셀"},
       {"부르크", "빌", "톤", "하임", "노", "몬", "포르트", "스테르", "달", "비크", "레온", "리아", "베리"}},
  };
  return kCultures[culture];
}

// Lies outside the table, so it must never reach Culture or the per-culture lists of the
// constructor.
constexpr int kNoCulture = -1;

// The culture whose names an area's blocks hold.
int CultureOfArea(u32 area) {
  // Codes 14..17 and 19..26 fall through to the default. They also have neither nation nor city
  // blocks, so nothing is filled for them.
  switch (area) {
    case 0: return 0;
    case 1: case 2: case 31: case 37: case 38: case 39: return 1;
    case 3: case 4: case 6: case 33: return 2;
    case 5: case 18: case 27: case 35: case 40: case 41: case 42: case 43: case 44: return 3;
    case 7: case 8: case 9: case 34: case 45: return 4;
    case 10: case 11: case 32: case 46: case 47: case 48: return 5;
    case 12: case 13: case 28: case 29: case 30: case 36:
    case 49: case 50: case 51: case 52: case 53: case 54: case 55:
      return 6;
    default: return kNoCulture;
  }
}

// Each step can be undone (a shifted xor, or a multiplication by an odd number modulo 2^32), so
// different inputs always give different keys. The unsigned arithmetic wraps the same way on every
// platform, which keeps the order stable.
u32 Mix(u32 v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// Every root and ending of the culture joined, in the fixed mixed order.
std::vector<std::string> CultureNames(int culture) {
  const CCultureNames& c = Culture(culture);
  std::vector<std::pair<u32, std::string>> keyed;
  // A root equal to the ending is left out, as with "양" in culture 1, which would only double
  // itself. The key's input is unique within a culture as long as it has at most 101 endings:
  // culture 1, root 2, ending 3 gives 10007 + 202 + 3 = 10212.
  for (std::size_t r = 0; r < c.roots.size(); ++r)
    for (std::size_t e = 0; e < c.endings.size(); ++e)
      if (std::string(c.roots[r]) != c.endings[e])
        keyed.emplace_back(Mix(static_cast<u32>(culture * 10007 + r * 101 + e)), std::string(c.roots[r]) + c.endings[e]);
  // Since no two keys of a culture are equal, the keys alone decide the order and the text is
  // never compared. Changing a multiplier, or the place of a root or ending, reshuffles the
  // default file.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> names;
  for (auto& [key, name] : keyed) names.push_back(std::move(name));
  return names;
}

// Fills the block with the next names of the culture not used yet.
void FillDefault(std::vector<std::string>& block, int count, std::size_t maxLength,
                 const std::vector<std::string>& names, std::size_t& next, std::set<std::string>& used) {
  // The cursor moves on even past a name that is too long or already used, so a name of 19 or 20
  // bytes passed over for a nation is not offered to a city later. When the culture's list runs
  // out, the block stays shorter than count.
  while (static_cast<int>(block.size()) < count && next < names.size()) {
    const std::string& name = names[next++];
    if (name.size() <= maxLength && used.insert(name).second) block.push_back(name);
  }
}

// A block without names adds nothing, not even a zero count. Otherwise the count goes low byte
// first: 17 city names give the bytes 17 and 0, then 17 × 21 = 357 bytes of records.
void AppendBlock(std::vector<u8>& image, const std::vector<std::string>& names, std::size_t recordSize) {
  if (names.empty()) return;
  image.push_back(static_cast<u8>(names.size() & 0xFF));
  image.push_back(static_cast<u8>(names.size() >> 8));
  for (const std::string& name : names) {
    const std::size_t start = image.size();
    // Growing the image with zeros first provides the padding, so only the name's own bytes are
    // copied. The name must not be longer than the record, which the length limits on entry
    // ensure.
    image.resize(start + recordSize, 0);
    std::copy(name.begin(), name.end(), image.begin() + static_cast<std::ptrdiff_t>(start));
  }
}

// Callers may pass null when they do not want the reason.
void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// The tests run from special to general: 40 and 47 must be caught before the range 38..54, or they
// would get 2. Areas 1 and 2 return 0 here although they have city blocks.
int CNameFileWriter::NationBlockCount(u32 area) {
  if (area == 0) return 4;
  if ((area >= 3 && area <= 13) || area == 18 || (area >= 27 && area <= 30) || (area >= 32 && area <= 36)) return 5;
  if (area == 31 || area == 37) return 6;
  if (area == 40 || area == 47) return 3;
  if (area == 55) return 1;
  if (area >= 38 && area <= 54) return 2;
  return 0;
}

// Order matters here too: the single codes between 40 and 54 come before the range 38..53. For
// example 42 gives 3, while 43 falls through to 2.
int CNameFileWriter::CityBlockCount(u32 area) {
  if (area == 0) return 17;
  if (area == 1) return 19;
  if ((area >= 2 && area <= 13) || area == 18 || (area >= 27 && area <= 37)) return 20;
  if (area == 40 || area == 54) return 5;
  if (area == 42 || area == 47) return 3;
  if (area == 45 || area == 49 || area == 51 || area == 52) return 1;
  if (area >= 38 && area <= 53) return 2;
  if (area == 55) return kDefaultLastCityBlockCount;
  return 0;
}

// One set of used names serves all cultures, and each culture has one cursor, so areas of the same
// culture carry on where the last one stopped. All nation blocks are filled before the first city
// block; swapping the two loops would change every default name that follows.
CNameFileWriter::CNameFileWriter() {
  std::set<std::string> used;
  std::vector<std::vector<std::string>> names;
  std::vector<std::size_t> next;
  for (int c = 0; c < 7; ++c) {
    names.push_back(CultureNames(c));
    next.push_back(0);
  }
  for (u32 area = 0; area < kNameFileAreas; ++area) {
    const int c = CultureOfArea(area);
    if (c != kNoCulture) FillDefault(m_nations[area], NationBlockCount(area), kNationRecordSize - 1, names[c], next[c], used);
  }
  for (u32 area = 0; area < kNameFileAreas; ++area) {
    const int c = CultureOfArea(area);
    if (c != kNoCulture) FillDefault(m_cities[area], CityBlockCount(area), kCityRecordSize - 1, names[c], next[c], used);
  }
}

const std::vector<std::string>& CNameFileWriter::NationNames(u32 area) const {
  // A shared empty list, so that the returned reference stays valid for an area out of range.
  static const std::vector<std::string> kNone;
  return area < kNameFileAreas ? m_nations[area] : kNone;
}

const std::vector<std::string>& CNameFileWriter::CityNames(u32 area) const {
  static const std::vector<std::string> kNone;
  return area < kNameFileAreas ? m_cities[area] : kNone;
}

bool CNameFileWriter::SetNames(std::vector<std::string>& block, int count, std::size_t maxLength, u32 area,
                               const std::vector<std::string>& names, std::string* error) {
  if (count == 0) {
    Fail(error, "area " + std::to_string(area) + " has no block");
    return false;
  }
  if (names.empty()) {
    Fail(error, "no name given");
    return false;
  }
  for (const std::string& name : names) {
    // A zero byte inside a name would look like the start of the padding and cut the name short
    // for a reader.
    if (name.empty() || name.size() > maxLength || name.find('\0') != std::string::npos) {
      Fail(error, "a name must hold 1 to " + std::to_string(maxLength) + " bytes");
      return false;
    }
  }
  std::vector<std::string> records;
  // The last city block is recognized by its address, so the nation block of area 55 still follows
  // its fixed count.
  const bool asGiven = &block == &m_cities[kNameFileAreas - 1];
  const std::size_t wanted = asGiven ? names.size() : static_cast<std::size_t>(count);
  // The count is stored in 16 bits, so 65535 is the most a block can announce.
  if (wanted > 0xFFFF) {
    Fail(error, "too many names");
    return false;
  }
  // With count 5 and the names A and B the block becomes A B A B A. With more names than count,
  // the surplus is dropped.
  for (std::size_t i = 0; i < wanted; ++i) records.push_back(names[i % names.size()]);
  block = std::move(records);
  return true;
}

bool CNameFileWriter::SetNationNames(u32 area, const std::vector<std::string>& names, std::string* error) {
  // This must come before the array is indexed, as it holds only kNameFileAreas blocks.
  if (area >= kNameFileAreas) {
    Fail(error, "no such area");
    return false;
  }
  return SetNames(m_nations[area], NationBlockCount(area), kNationRecordSize - 1, area, names, error);
}

bool CNameFileWriter::SetCityNames(u32 area, const std::vector<std::string>& names, std::string* error) {
  if (area >= kNameFileAreas) {
    Fail(error, "no such area");
    return false;
  }
  return SetNames(m_cities[area], CityBlockCount(area), kCityRecordSize - 1, area, names, error);
}

std::vector<u8> CNameFileWriter::Image() const {
  std::vector<u8> image;
  // The one block of free length, the cities of area 55, comes last, so its size moves no other
  // block.
  for (const auto& block : m_nations) AppendBlock(image, block, kNationRecordSize);
  for (const auto& block : m_cities) AppendBlock(image, block, kCityRecordSize);
  return image;
}

bool CNameFileWriter::Write(const char* folder, std::string* error) const {
  // The folder must not be null, since a string is built from it at once. The file is tried only
  // once the folder exists.
  const std::string path(folder);
  const std::vector<u8> image = Image();
  if (!MakeFolders(path) || !WriteFileReplacingAtPath(path + "/NewName.zd", image.data(), image.size())) {
    Fail(error, "cannot write " + path + "/NewName.zd");
    return false;
  }
  return true;
}

bool WriteDefaultNameFile(const char* folder, std::string* error) { return CNameFileWriter().Write(folder, error); }
