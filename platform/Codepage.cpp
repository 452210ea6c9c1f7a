// Conversion through the C library's iconv.
#include "platform/Codepage.h"

#include <iconv.h>

#include <cerrno>

#include "platform/gdi/Font.h"

namespace {

// Converts the text; at a sequence iconv cannot convert, skip(src, srcLeft, out) steps past it.
template <class Skip>
std::string Convert(const char* to, const char* from, const std::string& text, Skip skip) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::string in = text;
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (!skip(src, srcLeft, out, errno)) break;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Utf8ToCp949(const std::string& utf8) {
  return Convert("CP949", "UTF-8", utf8, [](char*& src, std::size_t& srcLeft, std::string&, int error) {
    if (error == EINVAL) return false;  // cut off in the middle of a character
    // A character without a code page 949 form (or a broken sequence): leave it out.
    do {
      ++src;
      --srcLeft;
    } while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80);
    return true;
  });
}

std::string Cp949ToUtf8(const std::string& cp949) {
  return Convert("UTF-8", "CP949", cp949, [](char*& src, std::size_t& srcLeft, std::string& out, int) {
    // A code without a character, or a lead byte cut off at the end.
    out += "\xEF\xBF\xBD";
    const int skip = FontCharBytes(src, static_cast<int>(srcLeft < 2 ? srcLeft : 2));
    src += skip;
    srcLeft -= static_cast<std::size_t>(skip);
    return true;
  });
}
