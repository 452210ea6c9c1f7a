/*
 * Gives the figures and seats of a stage their places, sprite numbers and spoken lines. A position
 * number fixes a figure's coordinates when it is made; RandomPose then changes only the look, and
 * SpriteId works out the sprite from pose, culture, side and hall style at each call. StepTalk
 * runs a counter that tells when a figure starts and stops talking. TalkLine draws at random, so
 * two calls can give different texts and a caller should keep the one it got.
 */
#include "events/scenes/SceneFigure.h"

#include <cstdlib>

#include "units/Unit.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/World.h"

namespace {

struct CStagePlace {
  s16 x;
  s16 y;
  s32 z;
};

// Indexed by position: 0 is the host, 1 to 8 the consorts, 9 to 24 the guests, 25 a unit's
// general, 26 and 27 the musicians, 28 and 29 the dancers. Rows 9 to 16 repeat 1 to 8 so that
// guests can follow on from the last consort; the two rows must stay equal.
constexpr CStagePlace kPlaces[CSceneFigure::kPositions] = {
    {76, 150, 30},
    {251, 171, 10}, {97, 246, 42}, {311, 201, 15}, {157, 276, 45}, {371, 231, 20}, {217, 306, 52}, {431, 261, 25}, {277, 336, 55},
    {251, 171, 10}, {97, 246, 42}, {311, 201, 15}, {157, 276, 45}, {371, 231, 20}, {217, 306, 52}, {431, 261, 25}, {277, 336, 55},
    {275, 154, 10}, {85, 247, 42}, {335, 184, 15}, {145, 277, 45}, {395, 214, 20}, {205, 307, 52}, {455, 244, 25}, {265, 337, 55},
    {323, 285, 35}, {320, 152, 8}, {440, 210, 9}, {313, 319, 36}, {373, 279, 37},
};

// Seats 0 to 3 serve hall styles 1, 5 and 6, and seats 4 to 11 the others, as AddSeats picks them.
constexpr CStagePlace kSeats[12] = {
    {216, 250, 19}, {152, 282, 40}, {326, 305, 29}, {262, 337, 50}, {227, 257, 18}, {151, 295, 40},
    {287, 287, 19}, {211, 325, 41}, {347, 317, 28}, {271, 355, 50}, {407, 347, 29}, {331, 385, 51},
};

// Poses in the order they are danced. Each must lie in 7 to 14, for CDancersFigure::SpriteId
// subtracts 7 and draws the first step for anything else.
constexpr u8 kDance[18] = {11, 12, 11, 12, 7, 8, 11, 12, 13, 14, 11, 12, 7, 8, 9, 10, 13, 14};

// Draws one of the first n lines, all of them by default. An n below the array's length shuts out
// the lines at its end, so their order can matter; it must not exceed that length.
template <std::size_t N>
const char* Pick(const char* const (&lines)[N], std::size_t n = N) {
  return lines[Random(static_cast<u16>(n))];
}

constexpr const char* kDrinking[] = {"하핫 좋은 술이군", "한잔 더 해볼까나  ", "좀 졸리는구나 ", "마시고 먹고 좋구나",
                                     "한잔 더 주십시오"};
constexpr const char* kCulture4[] = {"고기가 살살 녹는구나", "술은 못해도 재미있군요  ", "저 음식은 무엇일까"};

// The line of an origin area, null for most.
const char* AreaLine(u32 area) {
  static const char* const k12[] = {"진수성찬 이군 ", "기름진 음식에는 차가 좋군요 "};
  switch (area) {
    case 0: return "정말 환상적인 술맛이로다";
    case 1:
    case 2:
    case 38: return Pick(k12);
    case 4:
    case 6: return "고기는 양고기가 최고다";
    case 5:
    case 43: return "이것이 진짜 카레향이다";
    case 7:
    case 9: return "단식을 오래 했더니 뱃속이 좀";
    case 10:
    case 11: return "오오 신기한 요리로군요";
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 53:
    case 54: return "와인은 고기에 참 어울리는군 ";
    case 31: return "매운 김치를 먹으니 덥구나 ";
    // Areas 46 to 51 share the line of 53 and 54, while 52 has none.
    default: return area >= 46 && area <= 51 ? "와인은 고기에 참 어울리는군 " : nullptr;
  }
}

const char* GeneralSeasonLine(u32 season) {
  static const char* const k0[] = {"올해는 더 노력해 보이겠소 ", "올해의 목표는 무엇일까", "일족의 번영을 위해 건배!",
                                   "올해도 좋은 일만 있기를 ", "새해 만큼은 모두 즐기자 "};
  static const char* const k1[] = {"점점 날씨가 따뜻해지는구나", "요즘은 자주 졸리는군요  "};
  static const char* const k2[] = {"덥다고 게을러 질 수는 없지", "이정도 더위는 견딜수 있다 "};
  static const char* const k4[] = {"올해의 수확을 즐겨봅시다!   ", "최근 식욕이 좀 늘었는데 "};
  static const char* const k5[] = {"한해동안 참 수고했소", "고생했소 내년에도 부탁하오", "올해에 패업은 실패했지만.."};
  // Seasons 2 and 3 share the lines about heat, and 5 or more takes those about the year's end.
  switch (season) {
    case 0: return Pick(k0);
    case 1: return Pick(k1);
    case 2:
    case 3: return Pick(k2);
    case 4: return Pick(k4);
    default: return Pick(k5);
  }
}

// Steps 1 and 2 of the host's and a guest's lines: the area's line, then the culture's.
const char* PersonOpening(const CGeneral* person) {
  // The area's line is tried in one call of ten, and an area without one falls through to the
  // culture. The person must not be null; both callers check first.
  if (Random(10) == 0)
    if (const char* line = AreaLine(person->OriginAreaIndex())) return line;
  // Culture 4 always ends here, so its people never reach the callers' drinking or season lines.
  if (person->OriginCulture() == 4) return Pick(kCulture4);
  return nullptr;
}

bool NarrowHall(int style) { return style == 0 || style == 3 || style == 4; }

}  // namespace

// The -1 keeps a missing city apart from style 0, so NarrowHall is false for it.
int HallStyleOf(const CCity* city) { return city != nullptr ? static_cast<int>(city->Style()) : -1; }

s16 CSceneFigure::PositionX(u32 p) { return kPlaces[p < kPositions ? p : kPositions - 1].x; }
s16 CSceneFigure::PositionY(u32 p) { return kPlaces[p < kPositions ? p : kPositions - 1].y; }
s32 CSceneFigure::PositionZ(u32 p) { return kPlaces[p < kPositions ? p : kPositions - 1].z; }

// The talk counter starts anywhere from 0 to 7, so the figures don't all become ready to talk on
// the same tick.
CSceneFigure::CSceneFigure(u32 position, u8 pose)
    : m_position(static_cast<u8>(position < kPositions ? position : kPositions - 1)),
      m_x(PositionX(position)),
      m_y(PositionY(position)),
      m_z(PositionZ(position)),
      m_pose(pose),
      m_talk(static_cast<u8>(Random(8))) {}

// Swings between poses 0 and 1 and returns 1 only on a change. With of = 4, pose 0 gives way three
// times in four and pose 1 every second time; other poses stay as they are.
int CSceneFigure::StandardPose(u16 of) {
  if (m_pose == 0) {
    if (Random(of) != 0) {
      m_pose = 1;
      return 1;
    }
  } else if (m_pose == 1) {
    if (Random(2) == 0) {
      m_pose = 0;
      return 1;
    }
  }
  return 0;
}

// The counter climbs from 0 to 8 and rests there until a talk starts, one call in five when
// allowed. It then goes from 9 up to 16, so a talk stops on the seventh call after its start and
// the climb begins again at 0. mayStart counts only at 8 and doesn't cut off a talk under way.
int CSceneFigure::StepTalk(int mayStart) {
  if (m_talk == 8) {
    if (mayStart && Random(5) == 0) {
      m_talk = 9;
      return kStartTalking;
    }
    return kNoTalk;
  }
  ++m_talk;
  if (m_talk >= 16) {
    m_talk = 0;
    return kStopTalking;
  }
  return kNoTalk;
}

// ---- the host general ----

CGeneralFigure::CGeneralFigure(CGeneral* person) : CSceneFigure(0, 0), m_person(person) { m_mood = 100; }

// Three sprites for each of seven cultures, 0 to 20. Culture 2 gives 7 in pose 0, 8 in pose 1 and
// 6 in pose 3.
u32 CGeneralFigure::SpriteId() const {
  const u32 k = m_person != nullptr ? m_person->OriginCulture() % 7 : 0;
  switch (m_pose) {
    case 0: return 3 * k + 1;
    case 1: return 3 * k + 2;
    case 3: return 3 * k;
    default: return 0;
  }
}

const char* CGeneralFigure::TalkLine() const {
  if (m_person == nullptr) return nullptr;
  if (const char* line = PersonOpening(m_person)) return line;
  static const char* const kLines[] = {"역시 연회는 재미있군", "우리나라도 안심이구나", "늘 이렇게 즐기면서 살자   ",
                                       "행복한 날이로다 ", "모두의 의견에 감사하오", "오늘은 마음껏 즐겨보자  "};
  // Personality 2 always gets a drinking line. The others get one in a third of the calls, and a
  // season line in one of eight of the rest.
  if (Random(3) != 0 && m_person->Personality() != 2) {
    if (Random(8) == 0) return GeneralSeasonLine(g_World.Season());
    return Pick(kLines);
  }
  return Pick(kDrinking);
}

const char* CGeneralFigure::Name() const { return m_person != nullptr ? m_person->Name() : nullptr; }

// ---- consorts ----

CConsortFigure::CConsortFigure(CWife* consort, u32 position) : CSceneFigure(position, 0), m_consort(consort) {}

u32 CConsortFigure::SpriteId() const {
  if (m_pose > 2) return 0;
  // Even places form the second row, whose figures use the sprites for the other side.
  const bool otherSide = m_position == 2 || m_position == 4 || m_position == 6 || m_position == 8;
  const u32 k = m_consort != nullptr ? m_consort->OriginCulture() % 7 : 0;
  const CGeneral* husband = m_consort != nullptr ? m_consort->Husband() : nullptr;
  const int style = HallStyleOf(husband != nullptr ? husband->City() : nullptr);
  // Culture 0 has sprites of its own, 21 to 26, in the halls of styles 0, 3 and 4; the hall is
  // that of her husband's city.
  if (k == 0 && NarrowHall(style)) return (otherSide ? 24u : 21u) + m_pose;
  // Six sprites a culture, three for each side. Culture 1 on the other side in pose 2 gives 27 + 6
  // + 3 + 2 = 38.
  return 27 + 6 * k + (otherSide ? 3u : 0u) + m_pose;
}

int CConsortFigure::RandomPose() {
  m_toggle ^= 1;
  // Pose 2 never changes by itself, but it reports a change each time so that the figure is drawn
  // again with the flipped toggle.
  if (m_pose == 2) return 1;
  return StandardPose(4);
}

// Her season lines cover seasons 0 to 4; in winter she says one of her ordinary lines.
const char* CConsortFigure::TalkLine() const {
  static const char* const kSeason[] = {"요즘 감기를 조심하십시오  ", "꽃들이 예쁘게 피었습니다", "생명 넘치는 신록이 예쁘군요 ",
                                        "잠시만 쉬고 싶군요", "쌀쌀해서 쓸쓸한 계절이군요"};
  static const char* const kLines[] = {"호호호  ", "오늘 밤을 기대하고 있었습니다", "귀한 요리와 좋은 술이군요 ",
                                       "어쩐지 조금 어지럽습니다  "};
  const u32 season = g_World.Season();
  if (Random(7) == 0 && season < 5) return kSeason[season];
  const bool culture4 = m_consort != nullptr && m_consort->OriginCulture() == 4;
  // Culture 4 is kept to the first two lines; the last two speak of good drink and of dizziness.
  return Pick(kLines, culture4 ? 2 : 4);
}

const char* CConsortFigure::Name() const { return m_consort != nullptr ? m_consort->Name() : nullptr; }

// ---- other persons ----

CPersonFigure::CPersonFigure(CGeneral* person, u32 position) : CSceneFigure(position, 0), m_person(person) {}

u32 CPersonFigure::SpriteId() const {
  const bool otherSide = m_position >= 10 && m_position <= 24 && m_position % 2 == 0;
  const u32 k = m_person != nullptr ? m_person->OriginCulture() % 7 : 0;
  const CGeneral* king = m_person != nullptr ? m_person->King() : nullptr;
  const int style = HallStyleOf(king != nullptr ? king->City() : nullptr);
  // Only poses 0 and 1 have special sprites here, so pose 3 goes on to the tables below even in
  // these halls.
  if (k == 0 && NarrowHall(style) && m_pose <= 1) return (otherSide ? 73u : 70u) + m_pose;
  static constexpr u8 kPose0[2][7] = {{75, 80, 86, 92, 98, 104, 110}, {77, 83, 89, 95, 101, 107, 113}};
  static constexpr u8 kPose1[2][7] = {{76, 81, 87, 93, 99, 105, 111}, {78, 84, 90, 96, 102, 108, 114}};
  static constexpr u8 kPose3[2][7] = {{69, 79, 85, 91, 97, 103, 109}, {72, 82, 88, 94, 100, 106, 112}};
  const int side = otherSide ? 1 : 0;
  switch (m_pose) {
    case 0: return kPose0[side][k];
    case 1: return kPose1[side][k];
    case 3: return kPose3[side][k];
    default: return 0;
  }
}

int CPersonFigure::StepTalk(int mayStart) {
  // Guests in places 17 to 24 never start a talk. With three consorts that begins with the sixth
  // guest, at 9 + 3 + 5 = 17.
  return CSceneFigure::StepTalk(m_position >= 17 && m_position <= 24 ? 0 : mayStart);
}

const char* CPersonFigure::TalkLine() const {
  if (m_person == nullptr) return nullptr;
  if (const char* line = PersonOpening(m_person)) return line;
  static const char* const kLines[] = {"초대주셔서 감사합니다 ", "우리나라도 안심이구나", "가끔은 모든 것을 잊어보자 ",
                                       "이런 이야기 자리도 참 좋구나", "내일부터 다시 힘내자", "오늘은 좋은 자리로군"};
  // Personality 2 always gets a drinking line, the others in half of the calls.
  if (Random(2) == 0 && m_person->Personality() != 2) return Pick(kLines);
  return Pick(kDrinking);
}

const char* CPersonFigure::Name() const { return m_person != nullptr ? m_person->Name() : nullptr; }

// ---- a unit's general ----

CUnitFigure::CUnitFigure(CUnit* unit) : CSceneFigure(25, 4), m_unit(unit) {}

// One sprite a culture, 115 to 121, whatever the pose. A missing unit or leader counts as culture
// 0.
u32 CUnitFigure::SpriteId() const {
  const CGeneral* leader = m_unit != nullptr ? m_unit->Leader() : nullptr;
  return 115 + (leader != nullptr ? leader->OriginCulture() % 7 : 0);
}

const char* CUnitFigure::Name() const {
  const CGeneral* leader = m_unit != nullptr ? m_unit->Leader() : nullptr;
  return leader != nullptr ? leader->Name() : nullptr;
}

// ---- musicians and dancers ----

CMusiciansFigure::CMusiciansFigure(u32 style, u32 position) : CSceneFigure(position, 5), m_style(style) {}

// Each style has a pair of sprites, one for pose 5 and the next for pose 6: style 5 in pose 6
// gives 131. Styles 3 and 4 share a pair, as do 5 and 6, and an unlisted style takes that of style
// 0.
u32 CMusiciansFigure::SpriteId() const {
  u32 id = 122;
  switch (m_style) {
    case 1: id = 124; break;
    case 2: id = 126; break;
    case 3:
    case 4: id = 128; break;
    case 5:
    case 6: id = 130; break;
    default: break;
  }
  return id + (m_pose == 6 ? 1 : 0);
}

int CMusiciansFigure::RandomPose() {
  m_pose = m_pose == 5 ? 6 : 5;
  return 1;
}

CDancersFigure::CDancersFigure(u32 style, u32 position) : CSceneFigure(position, 11), m_style(style) {}

// Eight steps a style: style 2 in pose 9 gives 140 + 2 = 142.
u32 CDancersFigure::SpriteId() const {
  const u32 step = m_pose >= 7 && m_pose <= 14 ? m_pose - 7u : 0u;
  switch (m_style) {
    case 0: return 132 + step;
    case 2: return 140 + step;
    case 3:
    case 4: return 148 + step;
    default: return 132;
  }
}

// No two neighbours in kDance are equal, the last and first included, so the pose changes at each
// call and 1 is always right.
int CDancersFigure::RandomPose() {
  m_frame = static_cast<u8>((m_frame + 1) % 18);
  m_pose = kDance[m_frame];
  return 1;
}

// ---- seats ----

CSceneSeat::CSceneSeat(CCity* city, u32 index)
    : m_index(static_cast<u8>(index < 12 ? index : 11)),
      m_x(kSeats[m_index].x),
      m_y(kSeats[m_index].y),
      m_z(kSeats[m_index].z),
      m_city(city) {}

// A seat without a city counts as style 0; the -1 turned into an unsigned number would be a huge
// style.
u32 CSceneSeat::Style() const {
  const int style = HallStyleOf(m_city);
  return style < 0 ? 0u : static_cast<u32>(style);
}
