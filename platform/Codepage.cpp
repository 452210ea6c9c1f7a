// Conversion through the C library's iconv.
#include "platform/Codepage.h"

#include <iconv.h>

#include <cerrno>

std::string Utf8ToCp949(const std::string& utf8) {
  std::string out;
  iconv_t cd = iconv_open("CP949", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::string in = utf8;
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno == EINVAL) break;  // cut off in the middle of a character
    // A character without a code page 949 form (or a broken sequence): skip it.
    do {
      ++src;
      --srcLeft;
    } while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80);
  }
  iconv_close(cd);
  return out;
}
