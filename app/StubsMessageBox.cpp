// Stand-in for the standard message box with the exclamation icon, until the message boxes
// exist: the text goes to the standard error stream and the box reports OK.
#include <cstdarg>
#include <cstdio>

#include "app/GameMessages.h"

int GameMessageBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 1;
}

// The same for the game's own message boxes and launchers.
int GameMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 1;
}

int ShowPersonMessage(CGeneral*, const char* text, int, int) { return GameMessage("%s", text ? text : ""); }

int ShowCultureItemPopup(CCultureItem*, const char* text) { return GameMessage("%s", text ? text : ""); }
