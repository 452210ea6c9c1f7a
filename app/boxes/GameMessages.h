// The game's message boxes and the launchers of the dialogs that game logic opens. Only the
// ones the world and the units call are declared so far.
#pragma once

class CCity;
class CCityList;
class CCultureItem;
class CDaughter;
class CGeneral;
class CGeneralList;
class CNation;
class CNationList;
class CUnit;
class CUnitList;
class CWife;
class CWifeList;

// printf-style: the plain message box of the framework (start-up and file errors); its result.
int GameMessageBox(const char* format, ...);
// printf-style: a message box that waits for the player; its result.
int GameMessageWait(const char* format, ...);
// printf-style: the text in the game's message box with an OK button (kind 0, no sound); the
// box's result.
int GameMessageOk(const char* format, ...);
// printf-style: the text in the game's message box that closes by itself after the reading
// time or at a click (kind 8, no sound); the box's result.
int GameMessage(const char* format, ...);
// The text in the game's message box of the kind (8: no buttons, closes by itself after the
// reading time or at a click) with the sound effect (-1 none); the button pressed, 1 for the
// first.
int ShowGameMessage(const char* text, int kind, int effect);
// printf-style questions in the game's message box: "실행" / "중지" (true on "실행"), and
// "예" / "아니오" (true on "예").
bool GameAskOkCancel(const char* format, ...);
bool GameAskYesNo(const char* format, ...);
// The text in the message box with the person's portrait and name, of the box kind, with
// the sound effect (-1 none); the command id with which the box ended.
int ShowPersonMessage(CGeneral* person, const char* text, int kind, int effect);
// The same with the portrait of a consort, or of a daughter.
int ShowConsortMessage(CWife* consort, const char* text, int kind, int effect);
int ShowDaughterMessage(CDaughter* daughter, const char* text, int kind, int effect);
// The name entry of a newborn son, or daughter, with the mother speaking: the dialog ends
// only once a name has been accepted and written into the record (1); 0 when no dialog ran.
int AskGeneralName(CGeneral* person, CWife* mother);
int AskDaughterName(CDaughter* daughter, CWife* mother);
// The mother chooses the culture in which the child is raised (his origin area becomes the
// father's or hers); when the choice was left to chance she announces it (message 239).
void AskEducationPolicy(CGeneral* child, CWife* mother);
// The culture-item popup with the item and the text.
int ShowCultureItemPopup(CCultureItem* item, const char* text);
// A unit of the list: none for an empty list, the only one without asking, else the one the
// player picks in the unit choice dialog (none when he cancels, with withCancel).
CUnit* ChooseUnitFromList(CUnitList& list, bool withCancel);
// A nation of the list picked in the nation choice dialog under the prompt, seen from the
// reference nation (none: the acting one); none for an empty list ("국가가 없습니다") and,
// with withCancel, when the player cancels.
CNation* ChooseNation(CNationList& list, const char* prompt, CNation* reference, bool withCancel);
// The supply dialog between a transport and an army, or a transport and a city: on "실행" it
// moves the gold and food set in it and credits the leader's merit. 1 when confirmed, 0 when
// cancelled (nothing moved).
int ShowSupplyDialog(CUnit* transport, CUnit* army);
int ShowSupplyDialogFor(CUnit* transport, CCity* city);
// A city of the list picked in the city choice dialog under the prompt, the framed cities
// marked on its map and the list in the column set; none for an empty list ("도시가
// 없습니다.") and, with withCancel, when the player cancels.
CCity* ChooseCity(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel);
// The banquet preparation: the player keeps in the two lists the consorts and the guests he
// invites; 0 when he calls the banquet off.
int ShowBanquetPreparation(CCity* city, CWifeList& consorts, CGeneralList& guests);
// The name entry of a new city, the speaker beside it: the dialog ends only once a name has
// been accepted and written into the record (1); 0 when no dialog ran.
int AskCityName(CCity* city, CGeneral* speaker);
// The recruit dialog: the player decides whether his nation takes the candidate whom the
// recruiter brings (the candidate offering himself with withSpeech); not 0 when he accepts.
int ShowRecruitDialog(CGeneral* candidate, CGeneral* recruiter, bool withSpeech);

// A person of the list picked in the general list of the column set; none for an empty list
// ("장군이 없습니다") and, with withCancel, when the player cancels.
CGeneral* ShowGeneralList(CGeneralList& list, bool withCancel, int columnSet);

// Until the message boxes and dialogs exist, the boxes that ask and the supply, city choice,
// banquet and recruit dialogs are answered here, and the city popup shown; tests replace the answers. The default answers "no" (as a box closed with
// Escape) after writing the text to the standard error stream, and cancels a dialog.
struct CGameMessageServices {
  bool (*m_askYesNo)(const char* text);
  // The supply dialogs; the default cancels.
  int (*m_supplyArmy)(CUnit* transport, CUnit* army);
  int (*m_supplyCity)(CUnit* transport, CCity* city);
  // The city choice and the banquet preparation; the defaults cancel (the city choice takes
  // the first city when it may not be cancelled).
  CCity* (*m_chooseCity)(CCityList& list, const char* prompt, bool withCancel);
  int (*m_banquetPreparation)(CCity* city, CWifeList& consorts, CGeneralList& guests);
  // The default writes the text to the standard error stream and answers 1.
  int (*m_showGameMessage)(const char* text, int kind, int effect);
  // The recruit dialog's answer; the default declines.
  int (*m_recruitDialog)(CGeneral* candidate, CGeneral* recruiter, bool withSpeech);
  // The city's mini-map popup; the default writes the text.
  void (*m_cityMapPopup)(CCity* city, const char* text, const char* caption);
  // The general list's choice; the default takes the first person.
  CGeneral* (*m_generalList)(CGeneralList& list, bool withCancel, int columnSet);
  // The prisoner dialog's choice; the default releases.
  int (*m_prisonerDialog)(CCity* captorCity, CGeneral* prisoner, bool war, bool last, CCity* occupied);
};
extern CGameMessageServices g_GameMessageServices;
// Puts the default answers back.
void ResetGameMessageServices();
// The prisoner dialog "포로 처우" of the city's owner: 0 release ("석방"), 1 execute ("참수"), 2
// recruit ("등용"). War: taken in a battle rather than caught in a raid; last: the occupied
// city was the prisoner's nation's last. It cannot be cancelled.
int ShowPrisonerDialog(CCity* captorCity, CGeneral* prisoner, bool war, bool last, CCity* occupied);
// The city's mini-map popup with the text and the caption; nothing while the main window is
// minimised.
void ShowCityMapPopup(CCity* city, const char* text, const char* caption);
// The notice window with its animated picture: kind 0 cold wave, 1 drought, 2 plague, 3 city
// title (the index names the title), 4 fall of a nation; the sound effect unless it is -1.
void ShowDisasterNotice(int kind, const char* text, int index, int effect);
