// The game's message boxes and the launchers of the dialogs that game logic opens.
//
// Every launcher runs its dialog modally over the dialog parent (the main frame while it is
// enabled, else its last active pop-up, so that a box opened from inside a dialog stays above
// it) and then drains the input that piled up meanwhile. While the main frame is minimised the
// boxes that only inform and most launchers show nothing and answer as if the player had
// gone on. Without a main frame (tests, the autoplayer) the boxes write their text to the
// standard error stream: one that informs answers 1 at once, a question the answer of its
// Escape key.
#pragma once
#include <cstdarg>
#include <cstddef>

#include "world/Values.h"

class CArea;
class CCity;
class CCityList;
class CCultureItem;
class CDaughter;
class CDaughterList;
class CAmbassadorUnit;
class CArea;
class CGeneral;
class CGeneralList;
class CNation;
class CNationList;
class CUnit;
class CUnitList;
class CWnd;
class CWife;
class CWifeList;

// The wrappers' texts: formatted into 256 bytes, longer ones cut at 255 bytes between
// characters.
constexpr std::size_t kGameMessageBufferSize = 256;
// Formats into the buffer (kGameMessageBufferSize bytes), cut between characters; the buffer.
char* FormatGameMessage(char* buffer, const char* format, std::va_list args);
// Copies the text into the buffer as it stands, cut the same way; the buffer.
char* CopyGameMessage(char* buffer, const char* text);
// The length of the longest start of the text of at most limit bytes that ends between
// characters of code page 949.
std::size_t CharacterBoundary(const char* text, std::size_t limit);

// The text in the box of the kind (the formatted one when arguments follow) without sound;
// the box's result.
int ShowGameMessageText(int kind, const char* text);
int ShowGameMessageFormat(int kind, const char* format, ...);
// The plain message box of the platform with the exclamation mark (file and data errors).
int ShowPlatformMessageText(const char* text);
int ShowPlatformMessageFormat(const char* format, ...);

// printf-style. A text without arguments is shown as it stands: a "%" in it is no format.
template <class... Args>
int GameMessageKind(int kind, const char* format, Args... args) {
  if constexpr (sizeof...(Args) == 0)
    return ShowGameMessageText(kind, format);
  else
    return ShowGameMessageFormat(kind, format, args...);
}
// The platform's message box; its result.
template <class... Args>
int GameMessageBox(const char* format, Args... args) {
  if constexpr (sizeof...(Args) == 0)
    return ShowPlatformMessageText(format);
  else
    return ShowPlatformMessageFormat(format, args...);
}
// Kind 0: "확인", closes after the reading time.
template <class... Args>
int GameMessageOk(const char* format, Args... args) {
  return GameMessageKind(0, format, args...);
}
// Kind 7: "확인", waits for the player.
template <class... Args>
int GameMessageWait(const char* format, Args... args) {
  return GameMessageKind(7, format, args...);
}
// Kind 8: no buttons, closes after the reading time or at a click.
template <class... Args>
int GameMessage(const char* format, Args... args) {
  return GameMessageKind(8, format, args...);
}
// Questions: "실행" / "중지" (true on "실행"), "예" / "아니오" (true on "예"), the retry
// button / "중지" (true on retry). Escape answers the second button.
template <class... Args>
bool GameAskOkCancel(const char* format, Args... args) {
  return GameMessageKind(1, format, args...) == 1;
}
bool AskYesNoText(const char* text);
char* FormatYesNo(char* buffer, const char* format, ...);
template <class... Args>
bool GameAskYesNo(const char* format, Args... args) {
  if constexpr (sizeof...(Args) == 0) {
    return AskYesNoText(format);
  } else {
    char text[kGameMessageBufferSize];
    return AskYesNoText(FormatYesNo(text, format, args...));
  }
}
template <class... Args>
bool GameAskRetryCancel(const char* format, Args... args) {
  return GameMessageKind(5, format, args...) == 4;
}
// The text in the game's message box of the kind (any other than 0..8 is 8) with the sound
// effect (-1 none); the command id with which the box ended.
int ShowGameMessage(const char* text, int kind, int effect);
// The same beside the person's portrait and name, or a consort's, or a daughter's.
int ShowPersonMessage(CGeneral* person, const char* text, int kind, int effect);
int ShowConsortMessage(CWife* consort, const char* text, int kind, int effect);
int ShowDaughterMessage(CDaughter* daughter, const char* text, int kind, int effect);
// What a box closed with Escape answers (1 for the kinds that only inform).
int GameMessageEscapeAnswer(int kind);

// The name entry of a new city, the speaker beside it, of a newborn son, or daughter, with
// the mother speaking: the dialog ends only once a name has been accepted and written into the
// record (1); 0 when no dialog ran.
int AskCityName(CCity* city, CGeneral* speaker);
int AskGeneralName(CGeneral* person, CWife* mother);
int AskDaughterName(CDaughter* daughter, CWife* mother);
// The mother chooses the culture in which the child is raised (his origin area becomes the
// father's or hers); when the choice was left to chance she announces it (message 239).
void AskEducationPolicy(CGeneral* child, CWife* mother);
// The recruit dialog: whether the player's nation takes the candidate whom the recruiter
// brings (the candidate offering himself with withSpeech); not 0 when he accepts.
int ShowRecruitDialog(CGeneral* candidate, CGeneral* recruiter, bool withSpeech);
// The prisoner held in the city: 0 released, 1 beheaded, 2 recruited (the three values pass
// through to the caller's dialog).
int ShowPrisonerDialog(CCity* city, CGeneral* prisoner, int value1, int value2, int value3);
// The notice window with its picture: kind 0 cold wave, 1 drought, 2 plague, 3 city title (the
// subject is the title's index), 4 fall of a nation (the subject is the nation's index); the
// sound effect unless it is -1.
void ShowDisasterNotice(int kind, const char* text, int subject, int effect);

// The culture-item popup with the item and the text.
int ShowCultureItemPopup(CCultureItem* item, const char* text);
// The city's mini-map popup with the text and the caption.
void ShowCityMapPopup(CCity* city, const char* text, const char* caption);
// The area's mini-map popup with the text and the caption, the area's cells painted in the
// colour (0: the area's own); nothing while the main frame is minimised.
void ShowAreaMapPopup(CArea* area, const char* text, const char* caption, u8 colour);
// A nation of the list picked in the nation choice dialog under the prompt, seen from the
// reference nation (none: the acting one); none for an empty list ("국가가 없습니다") and,
// with withCancel, when the player cancels.
CNation* ChooseNation(CNationList& list, const char* prompt, CNation* reference, bool withCancel);
// A city of the list picked in the city choice dialog under the prompt, the framed cities
// marked on its map and the list in the column set; none for an empty list ("도시가
// 없습니다.") and, with withCancel, when the player cancels.
CCity* ChooseCity(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel);
// The list dialogs in choice mode: the record picked, none when cancelled; an empty list shows
// its notice ("국가가 없습니다", "유닛이 없습니다.", "장군이 없습니다", "공주가 없습니다").
CNation* ShowNationList(CNationList& list, CNation* reference, bool withCancel);
CUnit* ShowUnitChoiceDialog(CUnitList& list, bool withCancel);
// The owner's units that pass the query flags ("in use" added), in the unit choice.
CUnit* ChooseUnitOf(CNation* owner, u32 flags, bool withCancel);
// A unit of the list: none for an empty list (no notice), the only one without asking, else
// the unit choice.
CUnit* ChooseUnitFromList(CUnitList& list, bool withCancel);
CGeneral* ShowGeneralList(CGeneralList& list, bool withCancel, int value);
CGeneral* ShowNationGenerals(CNation* nation, u32 flags, bool withCancel, int value);
CGeneral* ShowCityGenerals(CCity* city, u32 flags, bool withCancel, int value);
CDaughter* ShowDaughterList(CDaughterList& list, bool withCancel);
CDaughter* ShowDaughtersOf(CGeneral* parent, u32 flags, bool withCancel);
// The supply dialog between a transport and an army, or a transport and a city: on "실행" it
// moves the gold and food set in it and credits the leader's merit. 1 when confirmed, 0 when
// cancelled (nothing moved).
int ShowSupplyDialog(CUnit* transport, CUnit* army);
int ShowSupplyDialogFor(CUnit* transport, CCity* city);
// The banquet preparation: the player keeps in the two lists the consorts and the guests he
// invites; 0 when he calls the banquet off.
int ShowBanquetPreparation(CCity* city, CWifeList& consorts, CGeneralList& guests);
// The gift an envoy offers the target nation: the gold and the culture item's code (134 none)
// chosen; with withCancel the player may offer nothing.
void ShowGiftDialog(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel);

// Where the boxes and the dialogs of other subsystems answer. Tests and the autoplayer set
// their own answers; the defaults show the real windows while a main frame exists. Without one
// a box writes its text to the standard error stream and answers as above, and a dialog is
// cancelled (the city and nation choices and the nation list take the first record when they may
// not be).
struct CGameMessageServices {
  bool (*m_askYesNo)(const char* text);
  int (*m_supplyArmy)(CUnit* transport, CUnit* army);
  int (*m_supplyCity)(CUnit* transport, CCity* city);
  CCity* (*m_chooseCity)(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel);
  int (*m_banquetPreparation)(CCity* city, CWifeList& consorts, CGeneralList& guests);
  int (*m_showGameMessage)(const char* text, int kind, int effect);
  int (*m_recruitDialog)(CGeneral* candidate, CGeneral* recruiter, bool withSpeech);
  void (*m_cityMapPopup)(CCity* city, const char* text, const char* caption);
  // The portrait box: exactly one of the three speakers is set.
  int (*m_portraitMessage)(CGeneral* person, CWife* consort, CDaughter* daughter, const char* text, int kind,
                           int effect);
  int (*m_prisonerDialog)(CCity* city, CGeneral* prisoner, int value1, int value2, int value3);
  // The name entries (1 when a name was written); the education dialog's result (0: left to
  // chance, the child's origin area already set).
  int (*m_cityName)(CCity* city, CGeneral* speaker);
  int (*m_generalName)(CGeneral* person, CWife* mother);
  int (*m_daughterName)(CDaughter* daughter, CWife* mother);
  int (*m_educationPolicy)(CGeneral* child, CWife* mother);
  void (*m_disasterNotice)(int kind, const char* text, int subject, int effect);
  // The dialogs that other subsystems own; the defaults write the text or cancel (the culture-
  // item popup's shows its window over the main frame).
  int (*m_cultureItemPopup)(CCultureItem* item, const char* text);
  CNation* (*m_chooseNation)(CNationList& list, const char* prompt, CNation* reference, bool withCancel);
  CNation* (*m_nationList)(CNationList& list, CNation* reference, bool withCancel);
  CUnit* (*m_unitChoice)(CUnitList& list, bool withCancel);
  CGeneral* (*m_generalList)(CGeneralList& list, bool withCancel, int value);
  CDaughter* (*m_daughterList)(CDaughterList& list, bool withCancel);
  void (*m_giftDialog)(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel);
  // The area's mini-map popup; the default writes the text.
  void (*m_areaMapPopup)(CArea* area, const char* text, const char* caption, u8 colour);
};
extern CGameMessageServices g_GameMessageServices;
// Puts the default answers back.
void ResetGameMessageServices();

// The window the game's dialogs open over: the main frame while it is enabled, else its last
// active pop-up; null without a main frame.
CWnd* GameDialogParent();
// A main frame exists (its window is made).
bool GameMainFrameUp();
// The main frame is minimised.
bool GameMainFrameMinimised();
