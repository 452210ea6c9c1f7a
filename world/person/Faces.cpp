// The faces of new persons and consorts, and the person's ways of being pointed at on the map.
#include <algorithm>

#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "world/person/Wife.h"
#include "world/World.h"

namespace {

// A run of consecutive face numbers: {100, 44} stands for 100 to 143. With count 0 AppendRange
// adds nothing, whatever first holds.
struct CFaceRange {
  u16 first;
  u16 count;  // 0: none
};

constexpr u32 kCultureCount = 7;

// Men: the faces of each origin area and the further range of each culture.
constexpr CFaceRange kMenByArea[kAreaCount] = {
    {100, 44}, {144, 25}, {169, 25}, {194, 10}, {204, 55}, {259, 30}, {289, 25}, {314, 25}, {339, 21}, {360, 15},
    {375, 25}, {400, 20}, {420, 30}, {450, 25}, {0, 0},    {0, 0},    {0, 0},    {0, 0},    {585, 14}, {0, 0},
    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 0},    {475, 20}, {495, 30}, {525, 35},
    {560, 15}, {575, 10}, {400, 20}, {289, 25}, {314, 25}, {475, 20}, {495, 30}, {575, 10}, {169, 25}, {169, 25},
    {585, 14}, {585, 14}, {585, 14}, {259, 30}, {259, 30}, {360, 15}, {375, 25}, {375, 25}, {525, 35}, {525, 35},
    {525, 35}, {525, 35}, {560, 15}, {560, 15}, {450, 25}, {495, 30},
};
// Culture 3 has no range of its own, and cultures 5 and 6 share faces 647 and 648. These numbers
// lie above all the area ranges, so an area's candidates and its culture's never repeat each
// other.
constexpr CFaceRange kMenByCulture[kCultureCount] = {{638, 3}, {649, 10}, {641, 3}, {0, 0}, {644, 3}, {647, 2}, {647, 2}};

// Women: the faces of each origin area and one further face of each culture (0: none).
constexpr CFaceRange kWomenByArea[kAreaCount] = {
    {59, 7},  {66, 5},  {71, 5},  {76, 3},  {79, 8},  {87, 5},  {92, 6},  {98, 5},  {103, 5}, {108, 5},
    {113, 5}, {118, 4}, {122, 6}, {128, 5}, {0, 0},   {0, 0},   {0, 0},   {0, 0},   {156, 3}, {0, 0},
    {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0},   {133, 4}, {137, 6}, {143, 7},
    {150, 3}, {153, 3}, {118, 4}, {98, 5},  {98, 5},  {133, 4}, {137, 6}, {153, 3}, {71, 5},  {71, 5},
    {156, 3}, {156, 3}, {156, 3}, {87, 5},  {87, 5},  {108, 5}, {143, 7}, {143, 7}, {143, 7}, {143, 7},
    {143, 7}, {143, 7}, {150, 3}, {150, 3}, {128, 5}, {137, 6},
};
// The 0 of culture 3 has to be tested before it is appended, because 0 is also what LeastUsedFace
// returns for no face.
constexpr u16 kWomenByCulture[kCultureCount] = {168, 170, 169, 0, 171, 172, 172};

// Map view commands.
constexpr WPARAM kCommandShowPerson = 251;
constexpr WPARAM kCommandShowPersonAlways = 250;

// Appends without looking for duplicates; callers that merge several areas filter them out
// themselves.
void AppendRange(std::vector<u16>& list, const CFaceRange& range) {
  for (u16 i = 0; i < range.count; ++i) list.push_back(static_cast<u16>(range.first + i));
}

// Makes no range check of its own, so callers bound the area by kAreaCount first.
u8 CultureOfArea(u32 area) { return g_World.Area(area)->CultureZone(); }

// One of the candidates used least often among the faces, drawn with Random(their number);
// 0 without candidates.
u16 LeastUsedFace(const std::vector<u16>& candidates, const std::vector<u16>& faces) {
  // Without this return min_element would give the end iterator, which must not be dereferenced
  // below.
  if (candidates.empty()) return 0;
  // uses[i] counts the wearers of candidates[i]; faces that are no candidates are ignored.
  std::vector<u32> uses(candidates.size(), 0);
  for (u16 face : faces)
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i] == face) ++uses[i];
  // With uses of {2, 0, 1, 0} the least is 0, and the second and fourth candidates go into the
  // draw.
  const u32 least = *std::min_element(uses.begin(), uses.end());
  std::vector<u16> kept;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (uses[i] == least) kept.push_back(candidates[i]);
  // Random is called even when a single candidate is left, so a shortcut for that case would
  // change how many draws are made.
  return kept[Random(static_cast<u16>(kept.size()))];
}

// The map command goes out first and the text last, so the view has been asked to turn to the
// person before he speaks.
void Announce(CGeneral* person, const char* text, bool withSound, int effect) {
  person->NotifyMapView(false);
  if (withSound) theSoundManager.PlayEffect(effect, FALSE, 1, 0);
  person->Say(text);
}

}  // namespace

int FaceCandidatesOfArea(u32 area, std::vector<u16>& list) {
  // Such an area would index past kMenByArea and has no culture to ask for.
  if (area >= kAreaCount) return 0;
  const std::size_t before = list.size();
  AppendRange(list, kMenByArea[area]);
  const u8 culture = CultureOfArea(area);
  if (culture < kCultureCount) AppendRange(list, kMenByCulture[culture]);
  return static_cast<int>(list.size() - before);
}

// Several areas may share a range, and the culture's own range comes back with each of its areas,
// so every face is checked against the list. A culture that no area has adds nothing, not even its
// own range; ConsortFaceCandidatesOfCulture differs there.
int FaceCandidatesOfCulture(std::vector<u16>& list, u32 culture) {
  const std::size_t before = list.size();
  for (u32 area = 0; area < kAreaCount; ++area) {
    if (CultureOfArea(area) != culture) continue;
    std::vector<u16> faces;
    FaceCandidatesOfArea(area, faces);
    for (u16 face : faces)
      if (std::find(list.begin(), list.end(), face) == list.end()) list.push_back(face);
  }
  return static_cast<int>(list.size() - before);
}

u16 CGeneral::PickFace() const {
  std::vector<u16> candidates;
  FaceCandidatesOfArea(OriginAreaIndex(), candidates);
  std::vector<u16> faces;
  // The first half of the table is counted, so a face worn just by persons of higher index still
  // passes for unused.
  for (u32 i = 0; i < kPersonCount / 2; ++i) {
    const CGeneral* p = g_World.General(i);
    // A freed record keeps its old face, because Reset leaves m_face alone; without this test the
    // dead would count as wearers.
    if (p->IsInUse()) faces.push_back(p->Face());
  }
  return LeastUsedFace(candidates, faces);
}

// The same draw as for the men, but over the women's tables and the first half of the consorts. An
// area out of range leaves the candidates empty, which gives 0. The highest face in the tables is
// 172, so the result fits a byte; a table entry above 255 would be cut by the cast.
u8 CWife::PickFace() const {
  std::vector<u16> candidates;
  const u32 area = OriginAreaIndex();
  if (area < kAreaCount) {
    AppendRange(candidates, kWomenByArea[area]);
    const u8 culture = CultureOfArea(area);
    if (culture < kCultureCount && kWomenByCulture[culture] != 0) candidates.push_back(kWomenByCulture[culture]);
  }
  std::vector<u16> faces;
  for (u32 i = 0; i < kWifeCount / 2; ++i) {
    const CWife* w = g_World.Wife(i);
    if (w->IsInUse()) faces.push_back(w->Face());
  }
  return static_cast<u8>(LeastUsedFace(candidates, faces));
}

void CGeneral::NotifyMapView(bool alternative) {
  // The command carries the address of the record itself, not its index.
  CTarvas3App::SendCommandToMainView(alternative ? kCommandShowPersonAlways : kCommandShowPerson,
                                     reinterpret_cast<LPARAM>(this));
}

void CGeneral::AnnounceWithEffect1(const char* text, bool withSound) { Announce(this, text, withSound, 1); }

void CGeneral::AnnounceWithEffect0(const char* text, bool withSound) { Announce(this, text, withSound, 0); }

// Gathers the faces of all the culture's areas first and then merges them, so the result counts
// what was really added. Areas can share a range, as {71, 5} does by standing in the table three
// times, and the list may hold faces from before the call. The culture's further face is added
// even when no area belongs to the culture.
int ConsortFaceCandidatesOfCulture(std::vector<u16>& list, u32 culture) {
  const std::size_t before = list.size();
  std::vector<u16> faces;
  for (u32 area = 0; area < kAreaCount; ++area)
    if (CultureOfArea(area) == culture) AppendRange(faces, kWomenByArea[area]);
  if (culture < kCultureCount && kWomenByCulture[culture] != 0) faces.push_back(kWomenByCulture[culture]);
  for (u16 face : faces)
    if (std::find(list.begin(), list.end(), face) == list.end()) list.push_back(face);
  return static_cast<int>(list.size() - before);
}
