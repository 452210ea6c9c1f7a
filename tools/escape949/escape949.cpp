// Writes a copy of a C++ source whose narrow string and character literals hold their
// non-ASCII text as octal escapes of its code-page-949 bytes, for compilers that cannot take
// -fexec-charset=CP949 (clang). Comments, prefixed literals (u8, u, U, L) and everything else
// are copied as they stand. The conversion is iconv's, the one the compiler's own charset
// option uses, so a gcc object of the copy equals the object of the original built with
// -fexec-charset=CP949 (tools/escape949/check-object.sh compares them).
//
//   tarvas3-escape949 <source> <copy>
//
// Fails, writing nothing, on text that code page 949 cannot hold and on a raw string literal
// with non-ASCII text (it cannot carry escapes).
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

class Escaper {
 public:
  Escaper(const std::string& text, const std::string& name) : m_in(text), m_name(name) {
    m_iconv = iconv_open("CP949", "UTF-8");
  }
  ~Escaper() {
    if (m_iconv != reinterpret_cast<iconv_t>(-1)) iconv_close(m_iconv);
  }

  bool Run(std::string* out) {
    if (m_iconv == reinterpret_cast<iconv_t>(-1)) return Fail("iconv has no UTF-8 to CP949 conversion");
    while (m_pos < m_in.size()) {
      const char c = m_in[m_pos];
      if (c == '/' && Peek(1) == '/') {
        CopyUntil("\n", false);
      } else if (c == '/' && Peek(1) == '*') {
        m_out += "/*";
        m_pos += 2;
        CopyUntil("*/", true);
      } else if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
        CopyNumber();
      } else if (IsIdentifierChar(c) || !IsAscii(c)) {
        if (!CopyIdentifierOrPrefixedLiteral()) return false;
      } else if (c == '"' || c == '\'') {
        if (!CopyLiteral(c, true)) return false;
      } else {
        m_out += c;
        ++m_pos;
      }
    }
    *out = m_out;
    return true;
  }

 private:
  char Peek(std::size_t ahead) const { return m_pos + ahead < m_in.size() ? m_in[m_pos + ahead] : '\0'; }

  bool Fail(const std::string& why) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < m_pos && i < m_in.size(); ++i) line += m_in[i] == '\n' ? 1 : 0;
    std::cerr << m_name << ":" << line << ": " << why << "\n";
    return false;
  }

  // Copies through the end mark (or the end of the text); the mark itself too when asked.
  void CopyUntil(const char* mark, bool includeMark) {
    const std::size_t end = m_in.find(mark, m_pos);
    const std::size_t stop = end == std::string::npos ? m_in.size() : end + (includeMark ? std::string(mark).size() : 0);
    m_out.append(m_in, m_pos, stop - m_pos);
    m_pos = stop;
  }

  // A preprocessing number: digit separators (') and exponent signs belong to it.
  void CopyNumber() {
    const std::size_t start = m_pos;
    while (m_pos < m_in.size()) {
      const char c = m_in[m_pos];
      if ((c == '+' || c == '-') && m_pos > start && std::string("eEpP").find(m_in[m_pos - 1]) != std::string::npos) {
        ++m_pos;
      } else if (c == '\'' && IsIdentifierChar(Peek(1))) {
        m_pos += 2;
      } else if (IsIdentifierChar(c) || c == '.') {
        ++m_pos;
      } else {
        break;
      }
    }
    m_out.append(m_in, start, m_pos - start);
  }

  bool CopyIdentifierOrPrefixedLiteral() {
    const std::size_t start = m_pos;
    while (m_pos < m_in.size() && (IsIdentifierChar(m_in[m_pos]) || !IsAscii(m_in[m_pos]))) ++m_pos;
    const std::string word = m_in.substr(start, m_pos - start);
    m_out += word;
    const char next = m_pos < m_in.size() ? m_in[m_pos] : '\0';
    if (next != '"' && next != '\'') return true;
    const bool raw = !word.empty() && word.back() == 'R';
    const std::string prefix = raw ? word.substr(0, word.size() - 1) : word;
    const bool narrow = prefix.empty();
    if (prefix != "" && prefix != "u8" && prefix != "u" && prefix != "U" && prefix != "L") return true;
    if (raw && next == '"') return CopyRawString(narrow);
    return CopyLiteral(next, narrow);
  }

  // R"delimiter( ... )delimiter", copied as it stands; non-ASCII text in a narrow one is refused.
  bool CopyRawString(bool narrow) {
    const std::size_t open = m_in.find('(', m_pos);
    if (open == std::string::npos) return Fail("unterminated raw string literal");
    // Appended piece by piece: gcc 12 warns falsely of overlapping copies in "x" + std::string&&.
    std::string close = ")";
    close.append(m_in, m_pos + 1, open - m_pos - 1);
    close += '"';
    const std::size_t end = m_in.find(close, open);
    if (end == std::string::npos) return Fail("unterminated raw string literal");
    const std::size_t stop = end + close.size();
    for (std::size_t i = m_pos; narrow && i < stop; ++i) {
      if (!IsAscii(m_in[i])) return Fail("non-ASCII text in a raw string literal");
    }
    m_out.append(m_in, m_pos, stop - m_pos);
    m_pos = stop;
    return true;
  }

  // A quoted literal from its opening quote; escapes are copied as they stand. In a narrow
  // literal each run of non-ASCII text becomes the octal escapes of its code-page-949 bytes
  // (three digits each, so a digit that follows is never taken into the escape).
  bool CopyLiteral(char quote, bool narrow) {
    m_out += quote;
    ++m_pos;
    while (m_pos < m_in.size()) {
      const char c = m_in[m_pos];
      if (c == quote) {
        m_out += c;
        ++m_pos;
        return true;
      }
      if (c == '\n') return Fail("line break inside a literal");
      if (c == '\\') {
        m_out.append(m_in, m_pos, 2);
        m_pos += 2;
        continue;
      }
      if (IsAscii(c) || !narrow) {
        m_out += c;
        ++m_pos;
        continue;
      }
      const std::size_t start = m_pos;
      while (m_pos < m_in.size() && !IsAscii(m_in[m_pos])) ++m_pos;
      std::string bytes;
      if (!Convert(m_in.substr(start, m_pos - start), &bytes)) return false;
      for (unsigned char b : bytes) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%03o", b);
        m_out += escape;
      }
    }
    return Fail("unterminated literal");
  }

  bool Convert(const std::string& utf8, std::string* cp949) {
    std::string input = utf8;
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::string output(4 * input.size() + 4, '\0');
    char* out = output.data();
    std::size_t outLeft = output.size();
    iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_iconv, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(m_iconv, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return Fail("text that code page 949 cannot hold: " + utf8);
    }
    output.resize(output.size() - outLeft);
    *cp949 = output;
    return true;
  }

  const std::string& m_in;
  std::string m_name;
  std::string m_out;
  std::size_t m_pos = 0;
  iconv_t m_iconv;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tarvas3-escape949 <source> <copy>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  std::string copy;
  Escaper escaper(source, argv[1]);
  if (!escaper.Run(&copy)) return 1;
  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << copy;
    if (!out) {
      std::cerr << argv[2] << ": cannot be written\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
