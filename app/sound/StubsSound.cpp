// Stand-in for the game message box that waits for the player, until the message boxes exist:
// the text goes to the standard error stream and the box reports OK.
#include <cstdarg>
#include <cstdio>

#include "app/boxes/GameMessages.h"

int GameMessageWait(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 1;
}
