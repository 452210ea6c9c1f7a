// Stand-ins for the message boxes and the unit chooser, until they exist: the text goes to the
// standard error stream, a box reports OK and a question is answered no. While the game's main
// frame is up, the plain box and the questions ask through the platform's message box.
#include <cstdarg>
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/dialog/Dialog.h"
#include "world/Lists.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"
#include "world/WorldRules.h"

namespace {

void Print(const char* format, std::va_list args) {
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

// The platform's message box over the main frame, or 0 without one.
int AskPlatform(const char* text, UINT type) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return 0;
  return MessageBox(frame->m_hWnd, text, CTarvas3App::kTitle, type);
}

}  // namespace

int GameMessageBox(const char* format, ...) {
  char text[1024];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (const int answer = AskPlatform(text, MB_OK | MB_ICONEXCLAMATION)) return answer;
  std::fprintf(stderr, "%s\n", text);
  return 1;
}

int GameMessageOk(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
  return IDOK;
}

int GameMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
  return 1;
}

bool GameAskOkCancel(const char* format, ...) {
  char text[1024];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (const int answer = AskPlatform(text, MB_OKCANCEL | MB_ICONQUESTION)) return answer == IDOK;
  std::fprintf(stderr, "%s\n", text);
  return false;
}

namespace {

// Kinds 1 to 5 ask; the stand-in's answer is the second button's.
int PortraitMessage(const char* text, int kind) {
  const int shown = GameMessage("%s", text ? text : "");
  switch (kind) {
    case 1:
    case 5: return IDCANCEL;
    case 2: return 4;
    case 3:
    case 4: return IDNO;
    default: return shown;
  }
}

}  // namespace

int ShowPersonMessage(CGeneral*, const char* text, int kind, int) { return PortraitMessage(text, kind); }

int ShowConsortMessage(CWife*, const char* text, int kind, int) { return PortraitMessage(text, kind); }

int ShowDaughterMessage(CDaughter*, const char* text, int kind, int) { return PortraitMessage(text, kind); }

// No name entry yet: the record keeps the name it has.
int AskGeneralName(CGeneral*, CWife*) { return 0; }
int AskDaughterName(CDaughter*, CWife*) { return 0; }

// No education dialog yet: the child keeps his mother's culture, as a choice left to chance
// may give, and she says so.
void AskEducationPolicy(CGeneral* child, CWife* mother) {
  if (!child || !mother) return;
  ShowConsortMessage(mother, MessageTextSS(239, child->Name(), CultureRegionName(child->OriginCulture())), 0, -1);
}

int ShowCultureItemPopup(CCultureItem*, const char* text) { return GameMessage("%s", text ? text : ""); }

// Without the choice dialog, a list of two or more is a choice the player cancelled.
CUnit* ChooseUnitFromList(CUnitList& list, bool) { return list.GetCount() == 1 ? list.GetAt(0) : nullptr; }

// Without the choice dialog the player cancels when he may, else takes the first nation.
CNation* ChooseNation(CNationList& list, const char* prompt, CNation*, bool withCancel) {
  if (list.IsEmpty()) {
    GameMessage("%s", "국가가 없습니다");
    return nullptr;
  }
  GameMessage("%s", prompt ? prompt : "");
  return withCancel ? nullptr : list.GetAt(0);
}

namespace {

bool AskYesNoOrDecline(const char* text) {
  if (const int answer = AskPlatform(text, MB_YESNO | MB_ICONQUESTION)) return answer == IDYES;
  std::fprintf(stderr, "%s\n", text);
  return false;
}

int CancelSupply(CUnit*, CUnit*) { return 0; }
int CancelCitySupply(CUnit*, CCity*) { return 0; }
int PrintMessage(const char* text, int, int) { return GameMessage("%s", text ? text : ""); }

CCity* CancelCityChoice(CCityList& list, const char* prompt, bool withCancel) {
  GameMessage("%s", prompt ? prompt : "");
  return withCancel ? nullptr : list.GetAt(0);
}

int CancelBanquet(CCity*, CWifeList&, CGeneralList&) { return 0; }

int DeclineRecruit(CGeneral*, CGeneral*, bool) { return 0; }

void WriteCityPopup(CCity*, const char* text, const char*) { GameMessage("%s", text ? text : ""); }

CGeneral* FirstGeneral(CGeneralList& list, bool, int) { return list.GetAt(0); }
int ReleasePrisoner(CCity*, CGeneral*, bool, bool, CCity*) { return 0; }

constexpr CGameMessageServices kDefaultMessageServices = {AskYesNoOrDecline, CancelSupply,   CancelCitySupply,
                                                          CancelCityChoice,  CancelBanquet,  PrintMessage,
                                                          DeclineRecruit,    WriteCityPopup, FirstGeneral,
                                                          ReleasePrisoner};

}  // namespace

CGameMessageServices g_GameMessageServices = kDefaultMessageServices;

void ResetGameMessageServices() { g_GameMessageServices = kDefaultMessageServices; }

CGeneral* ShowGeneralList(CGeneralList& list, bool withCancel, int columnSet) {
  if (list.IsEmpty()) {
    GameMessage("%s", "장군이 없습니다");
    return nullptr;
  }
  return g_GameMessageServices.m_generalList(list, withCancel, columnSet);
}

int ShowGameMessage(const char* text, int kind, int effect) {
  return g_GameMessageServices.m_showGameMessage(text, kind, effect);
}

bool GameAskYesNo(const char* format, ...) {
  char text[1024];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return g_GameMessageServices.m_askYesNo(text);
}

void ShowCityMapPopup(CCity* city, const char* text, const char* caption) {
  g_GameMessageServices.m_cityMapPopup(city, text, caption);
}

int ShowPrisonerDialog(CCity* captorCity, CGeneral* prisoner, bool war, bool last, CCity* occupied) {
  return g_GameMessageServices.m_prisonerDialog(captorCity, prisoner, war, last, occupied);
}

int ShowRecruitDialog(CGeneral* candidate, CGeneral* recruiter, bool withSpeech) {
  return g_GameMessageServices.m_recruitDialog(candidate, recruiter, withSpeech);
}

void ShowDisasterNotice(int, const char* text, int, int) { GameMessage("%s", text ? text : ""); }

int ShowSupplyDialog(CUnit* transport, CUnit* army) { return g_GameMessageServices.m_supplyArmy(transport, army); }

int ShowSupplyDialogFor(CUnit* transport, CCity* city) { return g_GameMessageServices.m_supplyCity(transport, city); }

CCity* ChooseCity(CCityList& list, CCityList*, const char* prompt, int, bool withCancel) {
  if (list.IsEmpty()) {
    GameMessage("%s", "도시가 없습니다.");
    return nullptr;
  }
  return g_GameMessageServices.m_chooseCity(list, prompt, withCancel);
}

int ShowBanquetPreparation(CCity* city, CWifeList& consorts, CGeneralList& guests) {
  return g_GameMessageServices.m_banquetPreparation(city, consorts, guests);
}

// No name entry yet: the record keeps the name it has.
int AskCityName(CCity*, CGeneral*) { return 0; }
