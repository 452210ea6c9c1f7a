// The menus: 128 of the strategic display and 315 of the war display, and the accelerator table.
#include <iterator>

#include "platform/menus/Accelerator.h"
#include "platform/menus/Menu.h"
#include "res/Resource.h"

namespace {

// Holds the menu trees and the keyboard shortcuts as constant tables and finds them by resource
// id. Each menu is a flat array read front to back: an entry with kPopup opens a deeper level, the
// entries after it belong to that level, and one with kEnd is the last of its level. A small index
// table pairs each id with its array and length, and the two lookup functions at the end search
// those index tables. Nothing here changes at run time, so the calls need no order.
constexpr UINT kPopup = MF_POPUP;
// Nesting depth is not stored anywhere, so this flag alone ends a level. When an entry is added
// after the last one of a popup, the flag must move to it, or the levels below shift. An entry
// with both flags is the last of its parent but still opens its own children: "4번" does this, so
// its "이동" closes the inner popup and "도구 모음" is back on the bar.
constexpr UINT kEnd = MF_END;
// A separator has no command id and a null text pointer, so code walking the table must test for
// it before using the text. It never carries kEnd, so it cannot stand last in a popup.
constexpr MenuTemplateItem Separator() { return MenuTemplateItem{MF_SEPARATOR, 0, nullptr}; }

// 128: the strategic display's menu.
constexpr MenuTemplateItem kMainMenu[] = {
    {kPopup, 0, "파일(&F)"},
    {0, ID_GAME_NEW, "신규(&N)"},
    {0, ID_GAME_LOAD, "불러오기(&L)"},
    {0, ID_GAME_SAVE, "저장하기(&S)"},
    Separator(),
    {kEnd, ID_APP_EXIT, "종료(&X)"},
    {0, ID_END_TURN, "관망(&A)"},
    {kPopup, 0, "찾기(&C)"},
    {0, ID_FIND_KING, "국왕(&K)"},
    {0, ID_FIND_CAPITAL, "수도(&C)"},
    {kEnd, ID_FIND_IDLE_UNIT, "미행동(&U)"},
    {kPopup, 0, "지도표시(&M)"},
    {0, ID_VIEW_SMALL_MAP, "소지도(&S)"},
    {0, ID_VIEW_MIDDLE_MAP, "중지도(&M)"},
    Separator(),
    {0, ID_VIEW_OWN_TERRITORY, "자국 영역(&O)"},
    {0, ID_VIEW_OTHER_TERRITORY, "타국 영역(&A)"},
    {0, ID_VIEW_ROADS, "가도(&R)"},
    {kEnd, ID_VIEW_UNITS, "유닛(&U)"},
    {kPopup, 0, "정보(&I)"},
    {0, ID_LIST_NATIONS, "국가(&K)"},
    {0, ID_LIST_CITIES, "도시(&C)"},
    {0, ID_LIST_GENERALS, "장군(&G)"},
    {0, ID_LIST_CONSORTS, "왕비(&W)"},
    {0, ID_LIST_UNITS, "유닛(&U)"},
    Separator(),
    {0, ID_LIST_CULTURE_ITEMS, "문화 아이템(&I)"},
    {0, ID_LIST_PRODUCTS, "특산품(&P)"},
    {0, ID_CULTURE_BEST10, "문화 레벨 Best10(&B)"},
    Separator(),
    {0, ID_CHRONICLE, "견문록(&Y)"},
    {0, ID_EVALUATION, "플레이 평가(&T)"},
    {kEnd, ID_POWER_BEST5, "국력 Best5(&N)"},
    {kPopup, 0, "부하일람(&S)"},
    {0, ID_OWN_GENERALS, "장군(&G)"},
    {kEnd, ID_OWN_UNITS, "유닛(&U)"},
    {kPopup, 0, "지도이동(&U)"},
    {kPopup, 0, "1번(&L)"},
    {0, ID_BOOKMARK1_SET, "설정(&S)"},
    {kEnd, ID_BOOKMARK1_GO, "이동(&M)"},
    {kPopup, 0, "2번(&R)"},
    {0, ID_BOOKMARK2_SET, "설정(&S)"},
    {kEnd, ID_BOOKMARK2_GO, "이동(&M)"},
    {kPopup, 0, "3번(&E)"},
    {0, ID_BOOKMARK3_SET, "설정(&S)"},
    {kEnd, ID_BOOKMARK3_GO, "이동(&M)"},
    {kPopup | kEnd, 0, "4번(&F)"},
    {0, ID_BOOKMARK4_SET, "설정(&S)"},
    {kEnd, ID_BOOKMARK4_GO, "이동(&M)"},
    {kPopup, 0, "도구 모음(&T)"},
    {0, ID_TOOLBAR_END_TURN, "관망(&W)"},
    {0, ID_TOOLBAR_FIND, "찾기(&M)"},
    {0, ID_TOOLBAR_MAP_VIEW, "지도 표시(&V)"},
    {0, ID_TOOLBAR_INFO, "정보(&I)"},
    {0, ID_TOOLBAR_SUBORDINATES, "부하일람(&S)"},
    {0, ID_TOOLBAR_BOOKMARKS, "지도이동(&D)"},
    {kEnd, ID_TOOLBAR_EXTRA, "엑센(&P)"},
    {kPopup, 0, "환경(&E)"},
    {0, ID_ENTRUST_NATION, "컴퓨터에게 맡긴다(&U)"},
    {0, ID_CLOSE_ALL_WINDOWS, "모든 윈도우를 닫는다(&C)"},
    Separator(),
    {kPopup, 0, "ＢＧＭ(&B)"},
    {0, ID_MUSIC_AUTO, "자동(&A)"},
    Separator(),
    {0, ID_MUSIC_JAPAN, "일본(&J)"},
    {0, ID_MUSIC_CHINA, "중국(&C)"},
    {0, ID_MUSIC_MONGOLIA, "몽고(&M)"},
    {0, ID_MUSIC_INDIA, "인도(&I)"},
    {0, ID_MUSIC_ISLAM, "이슬람(&S)"},
    {0, ID_MUSIC_EAST_EUROPE, "동유럽(&E)"},
    {0, ID_MUSIC_WEST_EUROPE, "서유럽(&W)"},
    Separator(),
    {kEnd, ID_MUSIC_OFF, "끔(&K)"},
    {kPopup, 0, "효과음(&S)"},
    {0, ID_EFFECTS_ON, "켬(&I)"},
    {kEnd, ID_EFFECTS_OFF, "끔(&K)"},
    {kPopup, 0, "동화상 모드(&A)"},
    {0, ID_MOVIE_ON, "켬(&I)"},
    {kEnd, ID_MOVIE_OFF, "끔(&K)"},
    {kPopup, 0, "메시지 속도(&M)"},
    {0, ID_SPEED_FAST, "빠름(&F)"},
    {0, ID_SPEED_NORMAL, "보통(&M)"},
    {kEnd, ID_SPEED_SLOW, "느림(&S)"},
    {kPopup, 0, "타국 정보(&I)"},
    {0, ID_OTHERS_DETAILED, "상세(&D)"},
    {kEnd, ID_OTHERS_BRIEF, "간략(&S)"},
    {kPopup | kEnd, 0, "자국 전쟁(&W)"},
    {0, ID_OWN_WAR_WATCH, "본다(&M)"},
    {0, ID_OWN_WAR_ASK, "그때마다 선택(&S)"},
    {kEnd, ID_OWN_WAR_SKIP, "안 본다(&A)"},
    {kEnd, ID_APP_ABOUT, "도움주신 분들(&H)"},
};

// 315: the war display's menu. The sound, movie and speed items carry no mnemonics here.
constexpr MenuTemplateItem kWarMenu[] = {
    {kPopup, 0, "파일(&F)"},
    {kEnd, ID_APP_EXIT, "종료(&X)"},
    {0, ID_WAR_WAIT, "대기(&W)"},
    {0, ID_WAR_DELEGATE, "위임(&C)"},
    {kPopup, 0, "지도표시(&M)"},
    {0, ID_WAR_SHOW_SOLDIERS, "병사수 표시(&S)"},
    {0, ID_WAR_SHOW_MOVE_RANGE, "이동 범위(&A)"},
    {kEnd, ID_WAR_SHOW_FIRE_RANGE, "사정 범위(&C)"},
    {kPopup, 0, "정보(&I)"},
    {0, ID_WAR_CORPS_LIST, "부대일람(&L)"},
    {kEnd, ID_WAR_SITUATION, "전황(&S)"},
    {kPopup, 0, "도구 모음(&T)"},
    {0, ID_TOOLBAR_WAR_WAIT, "대기(&W)"},
    {0, ID_TOOLBAR_WAR_INFO, "정보(&I)"},
    {kEnd, ID_TOOLBAR_WAR_MAP_VIEW, "지도 표시(&V)"},
    {kPopup, 0, "환경(&E)"},
    {0, ID_WAR_SCROLL_BARS, "스크롤바 표시(&V)"},
    Separator(),
    {kPopup, 0, "ＢＧＭ(&B)"},
    {0, ID_MUSIC_AUTO, "자동"},
    Separator(),
    {0, ID_MUSIC_JAPAN, "일본"},
    {0, ID_MUSIC_CHINA, "중국"},
    {0, ID_MUSIC_MONGOLIA, "몽고"},
    {0, ID_MUSIC_INDIA, "인도"},
    {0, ID_MUSIC_ISLAM, "이슬람"},
    {0, ID_MUSIC_EAST_EUROPE, "동유럽"},
    {0, ID_MUSIC_WEST_EUROPE, "서유럽"},
    Separator(),
    {kEnd, ID_MUSIC_OFF, "끔"},
    {kPopup, 0, "효과음(&S)"},
    {0, ID_EFFECTS_ON, "켬"},
    {kEnd, ID_EFFECTS_OFF, "끔"},
    {kPopup, 0, "동화상 모드(&A)"},
    {0, ID_MOVIE_ON, "켬"},
    {kEnd, ID_MOVIE_OFF, "끔"},
    {kPopup | kEnd, 0, "메시지 속도(&M)"},
    {0, ID_SPEED_FAST, "빠름"},
    {0, ID_SPEED_NORMAL, "보통"},
    {kEnd, ID_SPEED_SLOW, "느림"},
    {kPopup, 0, "도움말(&H)"},
    {0, ID_HELP_CONTEXT, "해설(&E)"},
    {0, ID_HELP_CONTENTS, "항목 검색(&S)"},
    {kEnd, ID_HELP_ON_HELP, "도움말 사용법(&H)"},
    {kEnd, ID_APP_ABOUT, "버전 정보(&A)"},
};

// The count covers the whole flattened tree, not the bar alone: kWarMenu has 45 entries, of which
// nine sit on the bar. std::size keeps it right when entries are added, as long as it gets the
// array itself.
const MenuTemplate kMenus[] = {
    {IDR_MAINFRAME, kMainMenu, static_cast<int>(std::size(kMainMenu))},
    {IDR_WAR_MENU, kWarMenu, static_cast<int>(std::size(kWarMenu))},
};

// 128: the class library's file keys; only "new" and "open" have handlers, the application's.
constexpr ACCEL kMainAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', static_cast<WORD>(ID_FILE_NEW)},
    {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(ID_FILE_OPEN)},
};

// The keys send ID_FILE_NEW and ID_FILE_OPEN, while the menu's entries name ID_GAME_NEW and
// ID_GAME_LOAD, so changing a menu id leaves the keys as they are. The casts to WORD would
// silently cut an id above 65535.
const AcceleratorTemplate kAccelerators[] = {
    {IDR_MAINFRAME_ACCEL, kMainAccelerators, static_cast<int>(std::size(kMainAccelerators))},
};

}  // namespace

// The result points into the static table, so it stays valid for the whole run and the caller must
// not free it.
const MenuTemplate* FindMenuTemplate(UINT id) {
  // The loop variable has to be a reference: the address of a copy would dangle after the return.
  // If an id stood twice, the first entry would win.
  for (const MenuTemplate& m : kMenus)
    if (m.id == id) return &m;
  // An unknown id gives null, which callers have to check.
  return nullptr;
}

// Menus and accelerators have separate tables, so the two kinds may use the same number without
// clashing.
const AcceleratorTemplate* FindAcceleratorTemplate(UINT id) {
  for (const AcceleratorTemplate& a : kAccelerators)
    if (a.id == id) return &a;
  return nullptr;
}
