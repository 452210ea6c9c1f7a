// Stand-ins for the message boxes and the unit chooser, until they exist: the text goes to the
// standard error stream, a box reports OK and a question is answered no.
#include <cstdarg>
#include <cstdio>

#include "app/GameMessages.h"
#include "world/Lists.h"

namespace {

void Print(const char* format, std::va_list args) {
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

}  // namespace

int GameMessageBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
  return 1;
}

int GameMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
  return 1;
}

bool GameAskOkCancel(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Print(format, args);
  va_end(args);
  return false;
}

int ShowPersonMessage(CGeneral*, const char* text, int, int) { return GameMessage("%s", text ? text : ""); }

int ShowCultureItemPopup(CCultureItem*, const char* text) { return GameMessage("%s", text ? text : ""); }

// Without the choice dialog, a list of two or more is a choice the player cancelled.
CUnit* ChooseUnitFromList(CUnitList& list, bool) { return list.GetCount() == 1 ? list.GetAt(0) : nullptr; }

namespace {

bool AnswerNo(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  return false;
}

constexpr CGameMessageServices kDefaultMessageServices = {AnswerNo};

}  // namespace

CGameMessageServices g_GameMessageServices = kDefaultMessageServices;

void ResetGameMessageServices() { g_GameMessageServices = kDefaultMessageServices; }

bool GameAskYesNo(const char* format, ...) {
  char text[1024];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return g_GameMessageServices.m_askYesNo(text);
}

void ShowCityMapPopup(CCity*, const char* text, const char*) { GameMessage("%s", text ? text : ""); }

void ShowDisasterNotice(int, const char* text, int, int) { GameMessage("%s", text ? text : ""); }
