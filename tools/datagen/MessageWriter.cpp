/*
 * Translates message texts with codes in braces into the byte code of the message engine and packs
 * the results into one file of blocks. CAssembler::Run walks a text, copies plain characters and
 * hands each brace to Code, which uses Expression for conditions and insertions. Branch positions
 * are noted on the way, and Check then replays the engine's skips over the finished bytes to see
 * that they land there. CMessageFileWriter keeps the code by message number, Build lays out the
 * blocks in memory, and Write puts them on disk.
 */
#include "tools/datagen/MessageWriter.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/files/Files.h"
#include "world/text/Message.h"
#include "world/text/Text.h"
#include "world/World.h"

namespace {

constexpr u8 kIgnored = 7;  // a code the engine ignores: keeps a literal or a pair 5 5 apart

bool IsDigitByte(u8 b) { return b >= '0' && b <= '9'; }

std::string Decimal(u32 v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u", v);
  return buffer;
}

// ---- what the engine does with a skip, to check the branches a text makes ----

// The position where a skip of `count` branches from `start` lands; npos when it runs off.
std::size_t Landing(const std::vector<u8>& code, std::size_t start, std::size_t count) {
  // A branch ends at the first pair 5 5 with a non-zero byte before it, counted from the branch's
  // start on. In 65 5 5 66 a skip of one from position 0 lands on 3. A count of 0 answers the
  // start itself.
  std::size_t pos = start;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t k = pos;
    while (k + 2 < code.size() && !(code[k] != 0 && code[k + 1] == 5 && code[k + 2] == 5)) ++k;
    if (k + 2 >= code.size()) return std::string::npos;
    pos = k + 3;
  }
  return pos;
}

bool IsReturnAt(const std::vector<u8>& code, std::size_t pos) {
  return pos + 2 < code.size() && code[pos] == 5 && code[pos + 1] == 5 && code[pos + 2] == 5;
}

// The first position from `pos` on that the engine does not pass over unused.
std::size_t Effective(const std::vector<u8>& code, std::size_t pos) {
  while (pos < code.size()) {
    // A skip over 5 5 5 lands on the third 5, one before the place noted for the next branch.
    // Passing over such a lone 5 makes the two positions meet: in 65 5 5 5 66 the landing 3
    // becomes 4.
    if (code[pos] == kIgnored || (code[pos] == 5 && !IsReturnAt(code, pos))) {
      ++pos;
    } else {
      break;
    }
  }
  return pos;
}

bool SamePlace(const std::vector<u8>& code, std::size_t a, std::size_t b) {
  if (a == std::string::npos || b == std::string::npos) return false;
  a = Effective(code, a);
  b = Effective(code, b);
  // Two returns count as the same place even at different positions, since the message ends at
  // either.
  return a == b || (IsReturnAt(code, a) && IsReturnAt(code, b));
}

// Assembles one text into the vector it is given. Both references must outlive the object, and its
// state is not reset, so each text needs a new assembler. After a failure the vector holds the
// part written so far.
class CAssembler {
 public:
  CAssembler(std::vector<u8>& out, std::string& error) : m_out(out), m_error(error) {}

  bool Run(const char* text);

 private:
  struct CIf {
    std::size_t branch;  // where the skip starts
    std::size_t end;     // after the closing pair
  };
  struct CSwitch {
    std::size_t scanStart = 0;
    std::vector<std::size_t> branches;  // start of branch 1, 2, ...
  };

  bool Fail(const std::string& why) {
    m_error = why;
    return false;
  }
  void Emit(u8 b) {
    // Digits following a literal would be read as part of it: the literal 12 and then the text "3"
    // would become 123. With the ignored byte between them the code is % 1 2 7 3.
    if (m_afterLiteral && IsDigitByte(b)) m_out.push_back(kIgnored);
    m_afterLiteral = false;
    m_out.push_back(b);
  }
  // A pair 5 5 ends a skipped branch only after a non-zero byte that the skip reads, so the
  // pair never follows a 0, a 5 or the branch's start directly.
  void EmitPair(int fives, std::size_t branchStart = std::string::npos) {
    // An {if} with nothing in it has its end where it starts and becomes 7 5 5. Without a branch
    // start, npos matches no size and only the last byte decides.
    if (m_out.size() == branchStart || (!m_out.empty() && (m_out.back() == 0 || m_out.back() == 5))) {
      m_out.push_back(kIgnored);
    }
    m_afterLiteral = false;
    for (int i = 0; i < fives; ++i) m_out.push_back(5);
  }
  bool Code(const std::string& body);
  bool Expression(const std::string& text, bool insertion);
  bool Slot(const std::string& name, u8* subCode) const;
  bool Target(const std::string& arg, u32* number);
  bool Check();

  std::vector<u8>& m_out;
  std::string& m_error;
  // True just after a literal's last digit; Emit, EmitPair and {x} clear it.
  bool m_afterLiteral = false;
  bool m_endsWithReturn = false;
  bool m_inIf = false;
  // One record is enough because an {if} may not stand inside another. At {endif} it moves to
  // m_ifs, where Check finds it.
  CIf m_openIf{};
  std::vector<CIf> m_ifs;
  bool m_inSwitch = false;
  // The switch that {case} adds to. It moves to m_switches when another switch opens, at a
  // {return} or at the end of the text, and only from there is it checked.
  CSwitch m_switch;
  std::vector<CSwitch> m_switches;
};

bool CAssembler::Slot(const std::string& name, u8* subCode) const {
  struct CKind {
    const char* word;
    u8 first;
    u8 count;
  };
  static constexpr CKind kKinds[] = {
      {"person", CMessageEngine::kFirstPerson, 5}, {"city", CMessageEngine::kFirstCity, 5},
      {"nation", CMessageEngine::kFirstNation, 5}, {"string", CMessageEngine::kFirstString, 5},
      {"number", CMessageEngine::kFirstNumber, 5}, {"consort", CMessageEngine::kFirstConsort, 4}};
  for (const CKind& k : kKinds) {
    const std::size_t len = std::strlen(k.word);
    // The name must be the word and one more character: "city3" gives kFirstCity + 2, "city6" is
    // out of range, and "city12" fails on its length. On false, subCode is left as it was.
    if (name.size() == len + 1 && name.compare(0, len, k.word) == 0) {
      const int slot = name[len] - '0';
      if (slot < 1 || slot > k.count) return false;
      *subCode = static_cast<u8>(k.first + slot - 1);
      return true;
    }
  }
  return false;
}

// Tokens are separated by white space and written in the order they stand, with no precedence:
// "season = 2" becomes 2 125, 4 '=', '%' '2'. "season=2" would be one unknown token.
bool CAssembler::Expression(const std::string& text, bool insertion) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) tokens.push_back(text.substr(i, j - i));
    i = j;
  }
  if (tokens.empty()) return Fail("empty expression");
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string& tok = tokens[t];
    u8 sub = 0;
    if (Slot(tok, &sub)) {
      Emit(2);
      Emit(sub);
    } else if (tok == "year" || tok == "season") {
      Emit(2);
      Emit(tok == "year" ? 124 : 125);
    } else if (tok.size() > 1 && tok[0] == 'q' && std::isdigit(static_cast<unsigned char>(tok[1]))) {
      const long code = std::strtol(tok.c_str() + 1, nullptr, 10);
      if (code < CMessageEngine::kFirstQuery || code > CMessageEngine::kLastQuery) return Fail("no query " + tok);
      Emit(2);
      Emit(static_cast<u8>(code));
    } else if (std::isdigit(static_cast<unsigned char>(tok[0]))) {
      // The length is tested first, so the conversion cannot overflow. The limit is the largest
      // signed 32-bit number.
      if (tok.size() > 10 || tok.find_first_not_of("0123456789") != std::string::npos ||
          std::strtoull(tok.c_str(), nullptr, 10) > 2147483647ull) {
        return Fail("bad literal " + tok);
      }
      // Concerns the first token only: {= year + 1} passes, {= 1 + year} does not. Conditions may
      // begin with a literal.
      if (insertion && t == 0) return Fail("an insertion cannot begin with a literal");
      Emit('%');
      for (char c : tok) m_out.push_back(static_cast<u8>(c));
      m_afterLiteral = true;
    } else if (tok == "+" || tok == "-" || tok == "*" || tok == "/" || tok == "%") {
      Emit(3);
      Emit(static_cast<u8>(tok[0]));
    } else if (tok == "!=" || tok == "<" || tok == "=" || tok == ">" || tok == "<=" || tok == ">=") {
      Emit(4);
      Emit(tok == "!=" ? '!' : tok == "<=" ? '{' : tok == ">=" ? '}' : static_cast<u8>(tok[0]));
    } else if (tok == "&" || tok == "|") {
      Emit(6);
      Emit(static_cast<u8>(tok[0]));
    } else {
      return Fail("unknown token " + tok);
    }
  }
  return true;
}

bool CAssembler::Target(const std::string& arg, u32* number) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(arg.c_str(), &end, 10);
  if (arg.empty() || *end != '\0' || v >= CMessageEngine::kMessageNumberCount) return Fail("bad message number " + arg);
  // A skip looks at raw bytes and cannot tell an operand from a 5 that ends a branch. Message 261
  // (0x105) is refused for its low byte, and 1280 to 1535 for their high byte.
  if ((v & 0xFF) == 5 || (v >> 8) == 5) return Fail("message " + arg + " cannot be named by a call or a jump");
  *number = static_cast<u32>(v);
  return true;
}

// The body comes without its braces and is split at the first blank into name and argument. The
// return mark is cleared here and set again only by {return}.
bool CAssembler::Code(const std::string& body) {
  const std::size_t space = body.find(' ');
  const std::string name = body.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : body.substr(space + 1);
  m_endsWithReturn = false;
  u8 sub = 0;
  if (arg.empty() && Slot(name, &sub)) {
    Emit(2);
    // Strings and numbers are inserted by their slot alone. This test and the chain below depend
    // on the first codes rising in the order person, city, nation, string, number, consort.
    // {city1} becomes 2 107 2 kFirstCity.
    if (sub >= CMessageEngine::kFirstString && sub < CMessageEngine::kFirstConsort) {
      Emit(sub);
    } else {
      // The name query of the kind, then the slot as its record operand.
      Emit(sub < CMessageEngine::kFirstCity     ? 30
           : sub < CMessageEngine::kFirstNation ? 107
           : sub < CMessageEngine::kFirstString ? 88
                                                : 136);
      Emit(2);
      Emit(sub);
    }
    return true;
  }
  if (name == "year" || name == "season") return Expression(name, true);
  if (name == "seasonname") {
    // Six conditions in a row, one per season, of which the one that matches prints its name.
    // Their pairs 5 5 also count for a skip from outside, so the code fails in Check when it
    // stands inside an {if}.
    for (int s = 0; s < 6; ++s) {
      Emit(1);
      Emit('I');
      if (!Expression("season = " + Decimal(static_cast<u32>(s)), false)) return false;
      const CIf branch{m_out.size(), 0};
      for (const char* p = kSeasonNames[s]; *p != '\0'; ++p) Emit(static_cast<u8>(*p));
      EmitPair(2, branch.branch);
      m_ifs.push_back({branch.branch, m_out.size()});
    }
    return true;
  }
  if (name == "=") return Expression(arg, true);
  if (name == "if") {
    if (m_inIf) return Fail("{if} inside {if}");
    Emit(1);
    Emit('I');
    if (!Expression(arg, false)) return false;
    m_inIf = true;
    m_openIf = {m_out.size(), 0};
    return true;
  }
  if (name == "endif") {
    if (!m_inIf) return Fail("{endif} without {if}");
    // The branch start is passed along so that an empty branch still gets a byte for the skip to
    // read before the pair.
    EmitPair(2, m_openIf.branch);
    m_openIf.end = m_out.size();
    m_ifs.push_back(m_openIf);
    m_inIf = false;
    return true;
  }
  if (name == "switch") {
    if (m_inIf) return Fail("{switch} inside {if}");
    // Switches do not nest: from here on {case} belongs to the new one, and the older one is put
    // away for Check with the branches it has.
    if (m_inSwitch) m_switches.push_back(m_switch);
    Emit(1);
    Emit('S');
    if (!Expression(arg, false)) return false;
    m_inSwitch = true;
    m_switch = CSwitch{};
    // The engine counts branches from behind the expression, so the start is taken after
    // Expression has written it.
    m_switch.scanStart = m_out.size();
    return true;
  }
  if (name == "case") {
    if (!m_inSwitch) return Fail("{case} without {switch}");
    // Ends the text before it with a return, so one branch never runs into the next. Directly
    // behind the expression, the first 5 serves as the non-zero byte and the other two as the
    // pair, and the skip lands exactly on the new branch.
    EmitPair(3);
    m_switch.branches.push_back(m_out.size());
    return true;
  }
  if (name == "return") {
    // The three 5s of a return contain a pair, which would end the skipped branch ahead of its
    // {endif}.
    if (m_inIf) return Fail("{return} inside {if}");
    EmitPair(3);
    // A {return} closes the whole switch, so a {case} after it is an error. Branches are parted by
    // {case} alone.
    if (m_inSwitch) {
      m_switches.push_back(m_switch);
      m_inSwitch = false;
    }
    m_endsWithReturn = true;
    return true;
  }
  if (name == "call" || name == "jump") {
    u32 target = 0;
    if (!Target(arg, &target)) return false;
    Emit(1);
    Emit(name == "call" ? 'C' : 'J');
    // Low byte first: message 258 is written as 2 1.
    m_out.push_back(static_cast<u8>(target & 0xFF));
    m_out.push_back(static_cast<u8>(target >> 8));
    return true;
  }
  if (name == "esc") {
    if (arg.size() != 1 || std::strchr("CWHKk", arg[0]) == nullptr) return Fail("bad {esc " + arg + "}");
    Emit(27);
    Emit(static_cast<u8>(arg[0]));
    return true;
  }
  // Hexadecimal bytes of one or two digits, parted by blanks: {x 1b 43} writes 27 67. They go in
  // as they are, without the guarding byte 7 that Emit and EmitPair add, though Check still reads
  // them when it follows a skip.
  if (name == "x") {
    std::size_t i = 0;
    while (i < arg.size()) {
      while (i < arg.size() && arg[i] == ' ') ++i;
      if (i >= arg.size()) break;
      char* end = nullptr;
      const unsigned long v = std::strtoul(arg.c_str() + i, &end, 16);
      const std::size_t used = static_cast<std::size_t>(end - (arg.c_str() + i));
      if (used == 0 || used > 2 || v > 0xFF) return Fail("bad raw byte in {x " + arg + "}");
      m_afterLiteral = false;
      m_out.push_back(static_cast<u8>(v));
      i += used;
    }
    return true;
  }
  return Fail("unknown code {" + body + "}");
}

// Compares where a skip really lands with the place noted during assembly. It catches pairs that
// come too early: an {if} inside a switch branch has a pair of its own, which is counted as a
// branch, so a later {case} of that switch would be missed.
bool CAssembler::Check() {
  for (const CIf& branch : m_ifs) {
    if (!SamePlace(m_out, Landing(m_out, branch.branch, 1), branch.end)) {
      return Fail("a skipped {if} branch would not end at its {endif}");
    }
  }
  for (const CSwitch& s : m_switches) {
    for (std::size_t n = 0; n < s.branches.size(); ++n) {
      // Branch n of the vector is reached by n + 1 skips, because the text between the expression
      // and the first {case} is passed over as well.
      if (!SamePlace(m_out, Landing(m_out, s.scanStart, n + 1), s.branches[n])) {
        return Fail("branch " + Decimal(static_cast<u32>(n + 1)) + " of a {switch} would not be reached");
      }
    }
  }
  return true;
}

// A null or empty text is a valid message consisting of the return 5 5 5 alone.
bool CAssembler::Run(const char* text) {
  const char* p = text ? text : "";
  while (*p != '\0') {
    const u8 b = static_cast<u8>(*p);
    if (b == '{') {
      // "{{" stands for one brace in the text. A '}' outside a code needs no doubling and is
      // copied like any character.
      if (p[1] == '{') {
        Emit('{');
        m_endsWithReturn = false;
        p += 2;
        continue;
      }
      const char* close = std::strchr(p, '}');
      if (!close) return Fail("unclosed {");
      if (!Code(std::string(p + 1, close))) return false;
      p = close + 1;
      continue;
    }
    m_endsWithReturn = false;
    // Both bytes of a double-byte character are taken together, so the second is never tested as a
    // brace or a control byte.
    if (IsLeadByte(b) && p[1] != '\0') {
      Emit(b);
      m_out.push_back(static_cast<u8>(p[1]));
      p += 2;
      continue;
    }
    // Low bytes are codes to the engine, 1 to 6 and 27 among them, so a stray one in the text
    // would be carried out instead of shown. Backspace, tab and line feed are let through.
    if (b < 32 && b != 8 && b != 9 && b != 10) return Fail("control byte " + Decimal(b) + " in text");
    Emit(b);
    ++p;
  }
  if (m_inIf) return Fail("{if} without {endif}");
  // A text that does not end in {return} gets its return here, which also closes a switch still
  // open so that Check sees it.
  if (!m_endsWithReturn) {
    EmitPair(3);
    if (m_inSwitch) {
      m_switches.push_back(m_switch);
      m_inSwitch = false;
    }
  }
  return Check();
}

void PutU16(std::vector<u8>& file, std::size_t at, u32 v) {
  file[at] = static_cast<u8>(v & 0xFF);
  file[at + 1] = static_cast<u8>(v >> 8);
}

}  // namespace

// Works on local vectors, so the caller's code is untouched when the text is refused. The error
// pointer may be null, the code pointer may not.
bool AssembleMessage(const char* text, std::vector<u8>* code, std::string* error) {
  std::vector<u8> out;
  std::string why;
  CAssembler assembler(out, why);
  if (!assembler.Run(text)) {
    if (error) *error = why;
    return false;
  }
  *code = std::move(out);
  return true;
}

bool CMessageFileWriter::Add(u32 number, const char* text, std::string* error) {
  if (number >= CMessageEngine::kMessageNumberCount) {
    if (error) *error = "message number " + Decimal(number) + " out of range";
    return false;
  }
  std::vector<u8> code;
  std::string why;
  if (!AssembleMessage(text, &code, &why)) {
    if (error) *error = "message " + Decimal(number) + ": " + why;
    return false;
  }
  // A number used before gets the new text; a refused text leaves the earlier one standing.
  m_messages[number] = std::move(code);
  return true;
}

// Takes finished bytes and tests the number only; the code does not pass through Check.
bool CMessageFileWriter::AddCode(u32 number, const std::vector<u8>& code) {
  if (number >= CMessageEngine::kMessageNumberCount) return false;
  m_messages[number] = code;
  return true;
}

bool CMessageFileWriter::Build(std::vector<u8>* file, std::string* error) const {
  std::vector<u8> out(2, 0);  // at least block 0's count
  for (int b = 0; b < CMessageEngine::kBlockCount; ++b) {
    const u32 first = static_cast<u32>(b) * CMessageEngine::kMessagesPerBlock;
    const auto begin = m_messages.lower_bound(first);
    const auto end = m_messages.lower_bound(first + CMessageEngine::kMessagesPerBlock);
    if (begin == end) continue;
    // Counted up to the highest number used, not by messages present: a block with its messages 0
    // and 3 has a count of 4.
    const u32 count = std::prev(end)->first - first + 1;
    const u32 start = CMessageEngine::kBlockOffsets[b];
    const u32 limit = b + 1 < CMessageEngine::kBlockCount ? CMessageEngine::kBlockOffsets[b + 1] : 0xFFFFFFFFu;
    // A block begins with its count and one 16-bit offset per message, measured from the block's
    // start. A count of 4 makes a head of 10 bytes.
    std::vector<u8> block(2 + 2 * count, 0);
    PutU16(block, 0, count);
    const bool gaps = static_cast<u32>(std::distance(begin, end)) < count;
    const u32 empty = static_cast<u32>(block.size());
    if (gaps) block.insert(block.end(), {5, 5, 5});
    // Each entry first points at the one shared return behind the head, and the messages present
    // then overwrite theirs. With messages 0 and 3 of 4, entries 1 and 2 stay at 10 and message 0
    // begins at 13. Without gaps no entry keeps this value.
    for (u32 i = 0; i < count; ++i) PutU16(block, 2 + 2 * i, empty);
    for (auto it = begin; it != end; ++it) {
      const u32 at = static_cast<u32>(block.size());
      // Only a message's start has to fit in 16 bits; the last one may run on past 65535.
      if (at > 0xFFFF) {
        if (error)
          *error = "block " + Decimal(static_cast<u32>(b)) + ": message " + Decimal(it->first) +
                   " lies beyond 16-bit offsets";
        return false;
      }
      PutU16(block, 2 + 2 * (it->first - first), at);
      block.insert(block.end(), it->second.begin(), it->second.end());
    }
    // Blocks begin at fixed places, so one that grew past the next start would be overwritten. The
    // last block has no neighbour, and its limit is just the largest 32-bit number.
    if (start + block.size() > limit) {
      if (error) {
        *error = "block " + Decimal(static_cast<u32>(b)) + " holds " + Decimal(static_cast<u32>(block.size())) +
                 " bytes, room for " + Decimal(limit - start);
      }
      return false;
    }
    // Fills the space up to the block's fixed start with zeros. The limit test for the block
    // before ensures that nothing of it is cut off here.
    out.resize(start, 0);
    out.insert(out.end(), block.begin(), block.end());
  }
  *file = std::move(out);
  return true;
}

bool CMessageFileWriter::Write(const char* folder, std::string* error) const {
  std::vector<u8> file;
  // The file is built completely before the disk is touched, so a message that does not fit leaves
  // an existing file alone.
  if (!Build(&file, error)) return false;
  // A null or empty folder means the current one.
  const std::string dir = folder && *folder ? folder : ".";
  if (!MakeFolders(dir)) {
    if (error) *error = "cannot make the folder " + dir;
    return false;
  }
  const std::string path = dir + "/Message.zd";
  if (!WriteFileReplacingAtPath(path, file.data(), file.size())) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}
