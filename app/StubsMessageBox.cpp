// Stand-in for the standard message box with the exclamation icon, until the message boxes
// exist: the text goes to the standard error stream and the box reports OK.
#include <cstdarg>
#include <cstdio>

int GameMessageBox(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return 1;
}
