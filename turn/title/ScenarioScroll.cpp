/*
 * Draws a scenario's story and its featured persons once on a tall 8-bit canvas, then moves a
 * fixed-height window down it. Build must come first: it lays out texts and faces, sets the height
 * that Step and CopyAt work with, and makes both canvases anew, so a pointer into an earlier view
 * is dead afterwards. Step then advances the position, takes the visible rows from CopyAt and
 * redraws the view in place, so the view's pixel address holds until the next Build.
 */
#include "turn/title/ScenarioScroll.h"

#include <algorithm>
#include <cstring>

#include "turn/title/TitleMap.h"
#include "world/text/Text.h"

// The first index is the scenario, and the order within it sets the place on the scroll: even
// entries stand on the left, odd ones on the right, 64 rows further down from one to the next.
const CFeaturedPerson kFeaturedPersons[4][kFeaturedPersonCount] = {
    {
        {"타르바스", "정복자", 17},
        {"주치", "외로운 손님", 61},
        {"수부타이", "사준사구 최고의 맹장", 67},
        {"쟈무카", "테무진의 숙적", 23},
        {"제베", "몽골군 최강의 신궁", 71},
        {"리처드 1세", "사자심왕", 0},
        {"필립 2세", "존엄왕", 1},
        {"프리드리히 1세", "적염왕", 2},
        {"단돌로", "눈먼 베네치아 통령", 557},
        {"이사키오스 2세", "비잔틴제국의 황제", 9},
        {"테오도르스", "비잔틴의 성전사", 82},
        {"살라딘", "이슬람의 수호자", 11},
        {"요리토모", "가마쿠라 쇼군", 22},
        {"야스히라", "히라이즈미 최후의 당주", 608},
        {"차나왕", "비운의 장군", 54},
        {"술탄 고리", "고르조의 창시자", 85},
        {"명사수 로빈후드", "셔우드 숲의 의적", 77},
        {"암살자 스난", "어새신들의 수장", 358},
    },
    {
        {"쿠빌라이 칸", "천하를 삼키려는 칸", 46},
        {"바얀  ", "원 최강의 명장", 95},
        {"하이두 칸", "원나라에 대립한 칸", 44},
        {"아바카", "이슬람을 위협한 칸", 42},
        {"문천상", "변치 않는 절의", 80},
        {"장세걸", "남송의 충신", 94},
        {"바이바르스", "십자군, 몽골군의 격퇴자", 39},
        {"헨리 3세", "영국의 허수아비 왕", 28},
        {"에드워드 1세", "영국 역사 최고의 왕", 92},
        {"프랑스 필립 3세", "십자군의 용맹왕", 29},
        {"필립 4세", "미남왕", 91},
        {"루돌프  1 세", "합스부르크가문의 왕", 30},
        {"마르코 폴로", "동방견문록의 저자", 90},
        {"도키무네", "몽골을 막아낸 싯켄", 53},
        {"진흥도", "베트남의 수호신", 99},
        {"하르지", "제 2의 알렉산더 대왕", 261},
        {"월레스", "스코틀랜드의 독립영웅", 88},
        {"마사시게", "칠생보국의 충성심", 604},
    },
    {
        {"오고타이", "술을 좋아하던 제 2대 칸 ", 619},
        {"차가타이", "주치의 앙숙", 62},
        {"툴루이", "타르바스의 막내아들", 620},
        {"몽케", "유달리 원칙에 엄격했던 칸 \r", 622},
        {"쿠빌라이", "원의 창시자", 46},
        {"훌라구", "서남 아시아의 대 칸", 623},
        {"바투", "현명 온화한 칸", 64},
        {"구유크", "포악하고 독단적인 대칸", 621},
        {"야율초재", "몽골제국 최고의 명 재상", 57},
        {"야라와치", "서역의 현인", 84},
        {"완안진화상", "금 최후의 불꽃", 96},
        {"루이 9세", "성왕", 75},
        {"프리드리히 2세", "최초의 르네상스인", 74},
        {"에첼리노", "프리드리히의 검", 536},
        {"발데마르", "승리왕", 513},
        {"야스토키", "가마쿠라 막부의 3대", 102},
        {"울리히", "바람과 방황의 음유시인", 624},
        {"알렉산드르", "네바강의 지배자", 73},
    },
    {
        {"티무르", "타르바스의 재림", 607},
        {"주원장", "명의 창시자", 605},
        {"주체", "최강의 정복군주", 626},
        {"서달", "주원장의 명장", 627},
        {"요광효", "영락제의 지낭", 628},
        {"무라트 1세", "오스만제국의 첫 술탄", 631},
        {"바야지트", "신속 과감한 번개의 술탄", 645},
        {"카지미에슈 3세", "폴란드 역사상 유일한 대왕", 632},
        {"카를 4세  ", "체코의 아버지", 633},
        {"명군 샤를 5세", "현명왕", 634},
        {"뒤 게클랭", "백년전쟁의 명장", 630},
        {"에드워드 3세", "가터기사단의 창건자", 648},
        {"에드워드 흑태자", "전 유럽을 떨게 한 맹장", 635},
        {"호크우드", "백색 용병단의 대장", 467},
        {"요시미쓰", "일본 최강의 권력자", 625},
        {"이성계", "조선왕조의 창시자", 606},
        {"정화", "남해 원정의 사령관", 629},
        {"엔리케", "항해 왕자", 636},
    },
};

// Three phases, for a height of 1496 (20 lines). Entering: position 10 shows source rows 0..9 from
// view row 152 down. Full: position 500 shows 162 rows from source 338. Leaving: position 1500
// starts at source 1338 and has 158 rows left, so the view's bottom stays empty. Positions 0 and
// height + 162 both give a count of 0.
CScenarioScroll::CCopy CScenarioScroll::CopyAt(int position, int height) {
  const int h = kViewHeight;
  CCopy copy{std::max(position - h, 0), std::max(h - position, 0), 0};
  if (position > height) {
    copy.count = height - copy.source;
  } else if (position < h) {
    copy.count = position;
  } else {
    copy.count = h;
  }
  copy.count = std::max(copy.count, 0);
  return copy;
}

void CScenarioScroll::Build(const char* story, u32 scenario) {
  char wrapped[kWrappedSize] = "";
  // 56 columns of 8 pixels fill the canvas width of 448.
  WrapText(story ? story : "", wrapped, 56);
  wrapped[kWrappedSize - 1] = '\0';
  const u32 lines = CountLines(wrapped);
  // The height ends exactly with the last face: entry 17 starts 64 * 17 = 1088 rows below the
  // story, its face 8 lower and 80 high, which makes 1176.
  m_height = ScrollHeight(lines);
  m_scroll = std::make_unique<CCanvas8>(kWidth, static_cast<s16>(m_height));
  // 0 is the empty colour: Step skips it when copying.
  m_scroll->Fill(0);
  m_scroll->m_nColor = kTextColour;
  m_scroll->DrawText(0, 0, wrapped);
  const CFeaturedPerson* persons = kFeaturedPersons[scenario & 3];
  for (int i = 0; i < kFeaturedPersonCount; ++i) {
    const s16 y = static_cast<s16>(16 * static_cast<int>(lines) + 64 * i);
    const bool left = i % 2 == 0;
    u8 face[64 * 80];
    // A face that cannot be read leaves its place empty; the person's texts are still drawn.
    if (ReadTitleFace(persons[i].face, face)) m_scroll->Blit(left ? s16{16} : s16{368}, static_cast<s16>(y + 8), 64, 80, face, 0);
    for (const auto& [text, dy] : {std::pair{persons[i].epithet, 16}, std::pair{persons[i].name, 48}}) {
      const int length = static_cast<int>(std::strlen(text));
      // Right-hand texts end at x 352, 16 pixels before the face at 368, counting 8 pixels a byte:
      // 10 bytes start at 8 * 34 = 272.
      const s16 x = left ? s16{96} : static_cast<s16>(8 * (44 - length));
      m_scroll->DrawText(x, static_cast<s16>(y + dy), text);
    }
  }
  m_view = std::make_unique<CCanvas8>(kWidth, kViewHeight);
  m_view->Fill(0);
  m_position = 0;
}

void CScenarioScroll::Step() {
  if (!Built()) return;
  ++m_position;
  if (m_position > kViewHeight + m_height) m_position = 0;
  // The copy below skips pixels of 0, so without this the previous step's picture would show
  // through.
  m_view->Fill(0);
  const CCopy copy = CopyAt(m_position, m_height);
  for (int r = 0; r < copy.count; ++r) {
    const u8* from = m_scroll->PixelAddress(0, static_cast<s16>(copy.source + r));
    u8* to = m_view->PixelAddress(0, static_cast<s16>(copy.target + r));
    if (!from || !to) break;
    for (int x = 0; x < kWidth; ++x)
      if (from[x] != 0) to[x] = from[x];
  }
  // Rows 0..3 and 158..161: even rows lose their even columns and odd rows their odd ones, so
  // texts fade at the edges instead of being cut off.
  for (const s16 band : {s16{0}, static_cast<s16>(kViewHeight - 4)}) {
    for (s16 y = band; y < band + 4; ++y) {
      u8* row = m_view->PixelAddress(0, y);
      if (!row) continue;
      for (int x = (y & 1); x < kWidth; x += 2) row[x] = 0;
    }
  }
}
