/*
 * Turns numbered byte-code messages from a data file into finished text. Load brings the whole
 * file into memory; Format then fills the parameter slots, finds the message with Seek and lets
 * Run interpret it byte by byte into one shared output buffer. Calls between messages use an
 * explicit return stack, while expressions are parsed by mutually recursive readers that take
 * operands from the slots or from query functions, which in turn read their own operands through
 * the engine. Faults set flags that make the readers and loops unwind. The wrappers at the end
 * collect typed arguments and pass them to the single shared engine.
 */
#include "world/text/Message.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/boxes/GameMessages.h"
#include "framework/data/DataFile.h"
#include "world/text/Text.h"


namespace {

constexpr const char* kMessageFileName = "Message.zd";
constexpr const char* kFaultText = "그럼..";

// The one engine behind g_MessageEngine. Its slots, output and interpreter state are shared by
// every wrapper below, so one Format call must finish before another begins.
CMessageEngine s_engine;

// Copies at most size - 1 bytes, never half of a double-byte character.
void CopyText(char* destination, std::size_t size, const char* text) {
  // size must be at least 1, because the terminator is written even for null or empty text.
  std::size_t n = 0;
  if (text) {
    while (text[n] != '\0') {
      // A lead byte directly before the terminator counts as one byte, so the scan cannot step
      // over the end of the text.
      const std::size_t len = IsLeadByte(static_cast<u8>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
      // With size 128, a double-byte character starting at n = 126 would need 128 bytes where 127
      // are allowed, so the copy stops at 126.
      if (n + len > size - 1) break;
      n += len;
    }
    std::memcpy(destination, text, n);
  }
  destination[n] = '\0';
}

bool IsDigit(int b) { return b >= '0' && b <= '9'; }

}  // namespace

CMessageEngine& g_MessageEngine = s_engine;

CMessageEngine::CMessageEngine() = default;

CMessageEngine::~CMessageEngine() { Free(); }

// The block is reset even when loading fails; Load itself does not touch it.
bool CMessageEngine::Init() {
  const bool loaded = Load();
  m_block = 0;
  return loaded;
}

bool CMessageEngine::Load() {
  // The old data goes first, so a failed reload leaves the engine without data rather than with
  // the previous file.
  Free();
  HANDLE file = INVALID_HANDLE_VALUE;
  if (!OpenFileByMode(&file, kMessageFileName, 0)) {
    GameMessageBox("メッセ―ジファイルがありません");
    return false;
  }
  // Seeking to the end yields the file size; the next call returns to the start so that the read
  // begins at byte 0.
  const DWORD size = SeekFileHandle(file, 0, 2);
  SeekFileHandle(file, 0, 0);
  // A failed seek and a failed allocation both end up as null here. The sum is done in size_t, and
  // the size 0xFFFFFFFF is excluded first, so adding one cannot wrap to zero.
  u8* data = size == 0xFFFFFFFFu ? nullptr : new (std::nothrow) u8[static_cast<std::size_t>(size) + 1];
  if (!data) {
    CloseFileHandle(file);
    GameMessageBox("メッセ―ジ用メモリが確保できません");
    return false;
  }
  // An empty file skips the read and still counts as loaded; Seek then refuses every number
  // because no block table fits.
  const DWORD read = size == 0 ? 0 : ReadFileBytes(file, data, size);
  CloseFileHandle(file);
  // A short read is treated as a failure, and the buffer is released before m_data ever points to
  // it.
  if (read != size) {
    delete[] data;
    GameMessageBox("メッセ―ジファイルがありません");
    return false;
  }
  // The extra zero byte is not counted in m_size, which is the bound the readers check.
  data[size] = 0;
  m_data = data;
  m_size = size;
  return true;
}

// Every block is in the file with its table of offsets, and each offset names a text of its own
// block, past the table.
bool CMessageEngine::IsWhole() const {
  const u8* data = m_data;
  const u32 size = m_size;
  // Checking the last block first means the file reaches 383443 bytes at least, so the count and
  // offset reads below stay inside the data.
  if (data == nullptr || kBlockOffsets[kBlockCount - 1] + 2 > size) return false;
  for (int block = 0; block < kBlockCount; ++block) {
    const u32 start = kBlockOffsets[block];
    // A block ends where the next one starts, and the last one at the end of the file: block 0
    // covers 0 to 22719.
    const u32 end = block + 1 < kBlockCount ? kBlockOffsets[block + 1] : size;
    if (start + 2 > end) return false;
    const u32 count = data[start] | (data[start + 1] << 8);
    // The first byte after the offset table. A block at 0 with 1000 messages has its table end at
    // 2002, so an offset below 2002 would point into the table itself.
    const u32 table = start + 2 + 2 * count;
    if (count > kMessagesPerBlock || table > end) return false;
    for (u32 i = 0; i < count; ++i) {
      const u32 position = start + (data[start + 2 + 2 * i] | (data[start + 3 + 2 * i] << 8));
      if (position < table || position >= end) return false;
    }
  }
  return true;
}

// May be called repeatedly, since deleting null does nothing. The zero size goes with the null
// pointer, as ReadByte and PeekByte test only the size.
void CMessageEngine::Free() {
  delete[] m_data;
  m_data = nullptr;
  m_size = 0;
}

const char* CMessageEngine::Format(u32 number, CGeneral* const* persons, CCity* const* cities, CNation* const* nations,
                                   const char* const* strings, const u16* numbers, CWife* const* consorts) {
  // Each array passed must have all kSlotCount entries, because six are read whatever the message
  // uses.
  for (int i = 0; i < kSlotCount; ++i) {
    if (persons) m_slots.persons[i] = persons[i];
    if (cities) m_slots.cities[i] = cities[i];
    if (nations) m_slots.nations[i] = nations[i];
    // The strings are copied before the output is cleared below, so an argument may be the text
    // returned by the previous call.
    if (strings) CopyText(m_slots.strings[i], kStringSlotSize, strings[i]);
    if (numbers) m_slots.numbers[i] = numbers[i];
    if (consorts) m_slots.consorts[i] = consorts[i];
  }
  m_count = 0;
  m_output[0] = '\0';
  // An unknown number, or an engine without data, gives the empty text and not the fault text.
  if (!Seek(number)) return m_output;

  // Interpreter state is reset per message. A nested Format call made from a query would wipe the
  // state of the message still running.
  m_kana = false;
  m_halfWidthKana = false;
  m_end = false;
  m_fault = false;
  m_steps = 0;
  m_nesting = 0;
  m_inserting = false;
  m_depth = 0;
  // The bottom mark lies where Return expects a block number. Blocks run from 0 to 11, so 255
  // cannot be mistaken for one.
  Push(kBottomMark);
  Run();
  if (m_fault) {
    // The fault text replaces everything written so far; a half-built message is not shown.
    std::strcpy(m_output, kFaultText);
    m_count = static_cast<int>(std::strlen(kFaultText));
  }
  // Write stops at 254 bytes, so the terminator fits in the 256-byte buffer.
  m_output[m_count] = '\0';
  return m_output;
}

// ---- reading the data ----

bool CMessageEngine::Seek(u32 number) {
  if (!m_data || number >= kMessageNumberCount) return false;
  const u32 block = number / kMessagesPerBlock;
  const u32 index = number % kMessagesPerBlock;
  const u32 start = kBlockOffsets[block];
  if (start + 2 > m_size) return false;
  const u32 count = m_data[start] | (m_data[start + 1] << 8);
  if (index >= count) return false;
  const u32 entry = start + 2 + 2 * index;
  if (entry + 2 > m_size) return false;
  const u32 position = start + (m_data[entry] | (m_data[entry + 1] << 8));
  if (position >= m_size) return false;
  m_position = position;
  m_block = static_cast<int>(block);
  return true;
}

// Both flags are needed: m_end stops Run and WriteText, while m_fault makes every further read
// return -1 so that nested expression readers unwind.
void CMessageEngine::Fault() {
  m_fault = true;
  m_end = true;
}

// Charges one unit of work to the message. The 65536th step still passes and the next one faults,
// which ends jump cycles that would otherwise run forever.
bool CMessageEngine::Step() {
  if (m_fault) return false;
  if (++m_steps > kStepLimit) {
    Fault();
    return false;
  }
  return true;
}

int CMessageEngine::ReadByte() {
  if (m_fault) return -1;
  if (m_position >= m_size) {
    Fault();
    return -1;
  }
  return m_data[m_position++];
}

// Unlike ReadByte, looking past the end is no fault: the expression readers simply see no further
// operator.
int CMessageEngine::PeekByte() const {
  if (m_fault || m_position >= m_size) return -1;
  return m_data[m_position];
}

// ---- output ----

void CMessageEngine::Write(u8 b) {
  if (m_count >= kTextLimit) return;
  m_output[m_count++] = static_cast<char>(b);
  // A full buffer ends the message without a fault, so the first 254 bytes are kept as its text.
  if (m_count >= kTextLimit) m_end = true;
}

void CMessageEngine::WriteText(const char* text) {
  for (const char* p = text; *p != '\0' && !m_end; ++p) Write(static_cast<u8>(*p));
}

// ---- the return stack ----

void CMessageEngine::Push(u32 value) {
  // A full stack drops the value silently, so Call checks the room for both of its values
  // beforehand.
  if (m_depth < kStackSize) m_stack[m_depth++] = value;
}

u32 CMessageEngine::Pop() { return m_depth > 0 ? m_stack[--m_depth] : 0; }

// Pops in the reverse order of Call: block first, then position. The bottom mark has no position
// beneath it, so it must be tested before the second Pop.
void CMessageEngine::Return() {
  const u32 block = Pop();
  if (block == kBottomMark) {
    m_end = true;
    return;
  }
  const u32 position = Pop();
  if (block >= static_cast<u32>(kBlockCount) || position >= m_size) {
    Fault();
    return;
  }
  m_block = static_cast<int>(block);
  m_position = position;
}

void CMessageEngine::Call(u32 number) {
  // A call whose return could not be kept is a fault (a call cycle ends here).
  if (m_depth + 2 > kStackSize) {
    Fault();
    return;
  }
  // Run has already read the target number, so this position is the first byte after the call.
  Push(m_position);
  Push(static_cast<u32>(m_block));
  if (!Seek(number)) Return();  // an empty message returns at once
}

// Nothing is pushed, so the target's return goes to whoever called the current message. A target
// that cannot be found acts as a return.
void CMessageEngine::Jump(u32 number) {
  if (!Seek(number)) Return();
}

// Moves past count branch ends. From the bytes 'A' 'B' 5 5 'C' one skip lands on 'C'. When a
// branch ends in 5 5 5 after text, the match uses the first two and leaves the third, which Run
// ignores unless two more follow it.
bool CMessageEngine::SkipBranches(s32 count) {
  for (s32 i = 0; i < count; ++i) {
    if (!Step()) return false;
    // Every byte the scan passes is a step: a skip that loops back cannot rescan the file
    // without end.
    u32 k = m_position;
    while (k + 2 < m_size && !(m_data[k] != 0 && m_data[k + 1] == 5 && m_data[k + 2] == 5)) {
      ++k;
      if (++m_steps > kStepLimit) {
        Fault();
        return false;
      }
    }
    // No branch end is left in the file, so there is no place to continue from.
    if (k + 2 >= m_size) {
      Fault();
      return false;
    }
    m_position = k + 3;
  }
  return true;
}

// ---- interpretation ----

void CMessageEngine::Run() {
  while (!m_end) {
    if (!Step()) return;
    const int b = ReadByte();
    if (b < 0) return;
    if (b >= 32) {
      Write(static_cast<u8>(b));
      if (IsLeadByte(static_cast<u8>(b)) && !m_end) {
        // The trail byte is taken raw; sent through the loop, a value below 32 would be
        // interpreted as a code.
        const int trail = ReadByte();
        if (trail < 0) return;
        Write(static_cast<u8>(trail));
      }
      continue;
    }
    switch (b) {
      case 1: {
        // The letter is only peeked at. If it is none of the four, it stays unread and the loop
        // handles it as an ordinary byte.
        const int op = PeekByte();
        if (op == 'C' || op == 'J') {
          ReadByte();
          const int lo = ReadByte();
          const int hi = ReadByte();
          // Testing hi covers lo as well, because after one failed read every later one returns -1
          // too.
          if (hi < 0) return;
          // The bytes 213 and 7 give 213 + 256 * 7 = 2005.
          const u32 target = static_cast<u32>(lo) + 256u * static_cast<u32>(hi);
          if (op == 'C') {
            Call(target);
          } else {
            Jump(target);
          }
        } else if (op == 'I') {
          ReadByte();
          // A true condition runs straight on into the text that follows. A fault during the skip
          // sets m_end, so the result needs no check here.
          if (!ReadCondition()) SkipBranches(1);
        } else if (op == 'S') {
          ReadByte();
          const s32 n = ReadArithmetic();
          if (n >= 1) SkipBranches(n);
        }
        break;
      }
      case 2:
        --m_position;  // the code is read again as the first operand's marker
        Insert();
        break;
      case 5:
        // One 5 has been read already, so two more complete the return code. A 5 without them is
        // passed over.
        if (m_position + 1 < m_size && m_data[m_position] == 5 && m_data[m_position + 1] == 5) {
          m_position += 2;
          Return();
        }
        break;
      case 8:
      case 9:
      case 10:
        Write(static_cast<u8>(b));
        break;
      case 27: {
        const int code = PeekByte();
        if (code == 'C' || code == 'W') {
          // At 252 bytes the pair just fits; at 253 the message ends there.
          ReadByte();
          // Both bytes or neither: the display must never find half of the pair.
          if (m_count + 2 <= kTextLimit) {
            Write(27);
            Write(static_cast<u8>(code));
          } else {
            m_end = true;
          }
        } else if (code == 'K' || code == 'k') {
          ReadByte();
          m_kana = code == 'K';
        } else if (code == 'H') {
          ReadByte();
          m_halfWidthKana = true;
        }
        break;
      }
      default:
        break;  // ignored
    }
  }
}

// Captured text takes precedence over the expression's value. The capture buffer is cleared first,
// so text from an earlier insertion cannot appear again.
void CMessageEngine::Insert() {
  m_insertion[0] = '\0';
  m_inserting = true;
  const s32 value = ReadArithmetic();
  // Capturing stops here, so operands read later by conditions and selections leave no text
  // behind.
  m_inserting = false;
  if (m_fault) return;
  if (m_insertion[0] != '\0') {
    WriteText(m_insertion);
  } else {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", static_cast<u32>(value));
    WriteText(digits);
  }
}

void CMessageEngine::InsertText(const char* text) {
  // Conditions and selections evaluate the same operands as insertions; this test keeps their
  // texts out of the buffer.
  if (m_inserting) CopyText(m_insertion, kInsertionSize, text);
}

void CMessageEngine::ReportUnknownCode(u32 code) {
  GameMessageBox("Unknown instruction in message data ! CODE:%x(h)\n", code);
}

// The caller has consumed the first byte; the digits '4' '2' give 42, and so do '%' '4' '2'.
// Unsigned arithmetic makes large literals wrap: 4294967301 becomes 5. The first byte that is no
// digit is left for the operator checks.
s32 CMessageEngine::ReadLiteral(int first) {
  u32 value = first == '%' ? 0u : static_cast<u32>(first - '0');
  for (int i = 0; i < 10 && IsDigit(PeekByte()); ++i) value = value * 10u + static_cast<u32>(ReadByte() - '0');
  return static_cast<s32>(value);
}

// Reads one operand and returns its value, or 0 when it has none or a read fails. Callers tell a
// fault from a real 0 by m_fault. Its range tests run in ascending sub-code order, each relying on
// the ones before it.
s32 CMessageEngine::ReadOperand() {
  if (!Step()) return 0;
  const int b = ReadByte();
  if (b < 0) return 0;
  if (IsDigit(b) || b == '%') return ReadLiteral(b);
  if (b != 2) {
    ReportUnknownCode(static_cast<u32>(b));
    return 0;
  }
  const int code = ReadByte();
  if (code < 0) return 0;
  if (code >= kFirstPerson && code < kFirstString) return 0;  // persons, cities, nations
  if (code >= kFirstString && code < kFirstNumber) {
    InsertText(m_slots.strings[code - kFirstString]);
    return 0;
  }
  if (code >= kFirstNumber && code < kFirstConsort) {
    // A number slot gives both a text and a value, so it serves insertions and conditions alike.
    // The largest, 65535, needs six bytes with its terminator.
    const u16 v = m_slots.numbers[code - kFirstNumber];
    char digits[8];
    std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(v));
    InsertText(digits);
    return v;
  }
  if (code >= kFirstConsort && code < kFirstQuery) return 0;
  // Sub-codes outside the slot ranges arrive here, 0 and those above the last query included, so a
  // null result must be handled.
  const MessageQueryFunction query = MessageQueryFor(static_cast<u32>(code));
  if (!query) {
    ReportUnknownCode(static_cast<u32>(code));
    return 0;
  }
  // A query may read number operands that are queries again. This bounds the C++ recursion, which
  // the step limit alone would allow to grow far deeper.
  if (m_nesting >= kNestingLimit) {
    Fault();
    return 0;
  }
  ++m_nesting;
  const s32 value = query(*this);
  --m_nesting;
  return value;
}

// Operators apply strictly from left to right, so 2 + 3 * 4 gives 20. The running value is
// unsigned to make overflow wrap instead of being undefined.
s32 CMessageEngine::ReadArithmetic() {
  u32 value = static_cast<u32>(ReadOperand());
  while (!m_fault && PeekByte() == 3) {
    ReadByte();
    const int op = ReadByte();
    const s32 right = ReadOperand();
    const s32 left = static_cast<s32>(value);
    switch (op) {
      case '+':
        value += static_cast<u32>(right);
        break;
      case '-':
        value -= static_cast<u32>(right);
        break;
      case '*':
        value *= static_cast<u32>(right);
        break;
      case '/':
        // Dividing the lowest s32 by -1 overflows in C++, so the case is done as a wrapping
        // negation. A zero divisor leaves the value as it was: 7 / 0 stays 7.
        if (right == -1) {
          value = 0u - value;
        } else if (right != 0) {
          value = static_cast<u32>(left / right);
        }
        break;
      case '%':
        // The remainder by -1 is 0 for every value, and computing it directly would hit the same
        // overflow as the division.
        if (right == -1) {
          value = 0;
        } else if (right != 0) {
          value = static_cast<u32>(left % right);
        }
        break;
      // The right operand has been read by now, so an unknown operator only drops it and parsing
      // goes on behind it.
      default:
        break;
    }
  }
  return static_cast<s32>(value);
}

// Without a comparison operator, any non-zero value counts as true. Only one operator is taken, so
// comparisons do not chain.
bool CMessageEngine::ReadComparison() {
  const s32 left = ReadArithmetic();
  if (m_fault || PeekByte() != 4) return left != 0;
  ReadByte();
  const int op = ReadByte();
  const s32 right = ReadArithmetic();
  switch (op) {
    case '!':
      return left != right;
    case '<':
      return left < right;
    case '=':
      return left == right;
    case '>':
      return left > right;
    case '{':
      return left <= right;
    case '}':
      return left >= right;
    default:
      return false;
  }
}

// & and | have equal rank and apply from left to right: 1 | 0 & 0 is (1 | 0) & 0, which is false.
bool CMessageEngine::ReadCondition() {
  bool value = ReadComparison();
  while (!m_fault && PeekByte() == 6) {
    ReadByte();
    const int op = ReadByte();
    // Reading into a variable first keeps C++ short-circuiting from skipping the read, which would
    // leave the position in the middle of the condition.
    const bool right = ReadComparison();  // every comparison is read and evaluated
    if (op == '&') {
      value = value && right;
    } else if (op == '|') {
      value = value || right;
    }
  }
  return value;
}

// ---- record operands of the queries ----

int CMessageEngine::RecordSubCode(u8 first, u8 count) {
  const int marker = ReadByte();
  if (marker < 0) return -1;
  if (marker != 2) {
    ReportUnknownCode(static_cast<u32>(marker));
    return -1;
  }
  const int code = ReadByte();
  if (code < first || code >= first + count) return -1;
  return code - first;
}

// Null stands for both an empty slot and an unusable operand, so queries must expect it. Only
// slots 0 to 4 can be reached this way.
CGeneral* CMessageEngine::ReadPersonOperand() {
  const int i = RecordSubCode(kFirstPerson, 5);
  return i < 0 ? nullptr : m_slots.persons[i];
}

CCity* CMessageEngine::ReadCityOperand() {
  const int i = RecordSubCode(kFirstCity, 5);
  return i < 0 ? nullptr : m_slots.cities[i];
}

CNation* CMessageEngine::ReadNationOperand() {
  const int i = RecordSubCode(kFirstNation, 5);
  return i < 0 ? nullptr : m_slots.nations[i];
}

CWife* CMessageEngine::ReadConsortOperand() {
  // Four codes, 26 to 29, because 30 is already the first query.
  const int i = RecordSubCode(kFirstConsort, 4);
  return i < 0 ? nullptr : m_slots.consorts[i];
}

// Takes a whole expression, including operators that follow: a query whose last operand is 5
// followed by + 1 receives 6, and the addition is not applied to the query's result.
s32 CMessageEngine::ReadNumberOperand() { return ReadArithmetic(); }

// ---- the typed wrappers ----

namespace {

// Collects the arguments of one wrapper call. Each adder fills the next slot of its kind and
// returns the object for chaining. The adders do not check the index, so a kind may be added at
// most kSlotCount times; the wrappers below use five at most.
struct CArgs {
  CGeneral* p[CMessageEngine::kSlotCount] = {};
  CCity* c[CMessageEngine::kSlotCount] = {};
  CNation* n[CMessageEngine::kSlotCount] = {};
  const char* s[CMessageEngine::kSlotCount] = {};
  u16 v[CMessageEngine::kSlotCount] = {};
  CWife* w[CMessageEngine::kSlotCount] = {};
  bool hasP = false, hasC = false, hasN = false, hasS = false, hasV = false, hasW = false;
  int np = 0, nc = 0, nn = 0, ns = 0, nv = 0, nw = 0;

  CArgs& P(CGeneral* x) {
    p[np++] = x;
    hasP = true;
    return *this;
  }
  CArgs& C(CCity* x) {
    c[nc++] = x;
    hasC = true;
    return *this;
  }
  CArgs& N(CNation* x) {
    n[nn++] = x;
    hasN = true;
    return *this;
  }
  CArgs& S(const char* x) {
    s[ns++] = x;
    hasS = true;
    return *this;
  }
  CArgs& V(u16 x) {
    v[nv++] = x;
    hasV = true;
    return *this;
  }
  CArgs& W(CWife* x) {
    w[nw++] = x;
    hasW = true;
    return *this;
  }
  const char* Format(u32 number) const {
    // A kind that was used sends its whole array, which resets its remaining slots to null or 0.
    // An unused kind sends null and keeps the slots of earlier calls.
    return g_MessageEngine.Format(number, hasP ? p : nullptr, hasC ? c : nullptr, hasN ? n : nullptr,
                                  hasS ? s : nullptr, hasV ? v : nullptr, hasW ? w : nullptr);
  }
};

}  // namespace

// The temporary CArgs dies at the end of the statement, but the returned text lives in the engine
// and lasts until the next message.
const char* MessageText(u32 n) { return CArgs().Format(n); }
const char* MessageTextP(u32 n, CGeneral* p1) { return CArgs().P(p1).Format(n); }
const char* MessageTextC(u32 n, CCity* c1) { return CArgs().C(c1).Format(n); }
const char* MessageTextN(u32 n, CNation* n1) { return CArgs().N(n1).Format(n); }
const char* MessageTextS(u32 n, const char* s1) { return CArgs().S(s1).Format(n); }
const char* MessageTextV(u32 n, u16 v1) { return CArgs().V(v1).Format(n); }
const char* MessageTextW(u32 n, CWife* w1) { return CArgs().W(w1).Format(n); }
const char* MessageTextPP(u32 n, CGeneral* p1, CGeneral* p2) { return CArgs().P(p1).P(p2).Format(n); }
const char* MessageTextPPP(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3) {
  return CArgs().P(p1).P(p2).P(p3).Format(n);
}
const char* MessageTextPPPP(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3, CGeneral* p4) {
  return CArgs().P(p1).P(p2).P(p3).P(p4).Format(n);
}
const char* MessageTextPC(u32 n, CGeneral* p1, CCity* c1) { return CArgs().P(p1).C(c1).Format(n); }
const char* MessageTextPN(u32 n, CGeneral* p1, CNation* n1) { return CArgs().P(p1).N(n1).Format(n); }
const char* MessageTextPS(u32 n, CGeneral* p1, const char* s1) { return CArgs().P(p1).S(s1).Format(n); }
const char* MessageTextPV(u32 n, CGeneral* p1, u16 v1) { return CArgs().P(p1).V(v1).Format(n); }
const char* MessageTextPW(u32 n, CGeneral* p1, CWife* w1) { return CArgs().P(p1).W(w1).Format(n); }
const char* MessageTextPPSS(u32 n, CGeneral* p1, CGeneral* p2, const char* s1, const char* s2) {
  return CArgs().P(p1).P(p2).S(s1).S(s2).Format(n);
}
const char* MessageTextPPSSS(u32 n, CGeneral* p1, CGeneral* p2, const char* s1, const char* s2, const char* s3) {
  return CArgs().P(p1).P(p2).S(s1).S(s2).S(s3).Format(n);
}
const char* MessageTextPPVV(u32 n, CGeneral* p1, CGeneral* p2, u16 v1, u16 v2) {
  return CArgs().P(p1).P(p2).V(v1).V(v2).Format(n);
}
const char* MessageTextPPCC(u32 n, CGeneral* p1, CGeneral* p2, CCity* c1, CCity* c2) {
  return CArgs().P(p1).P(p2).C(c1).C(c2).Format(n);
}
// The kinds are numbered separately: here a message reaches p1 and p2 as sub-codes 1 and 2, c1 as
// 6 and n1 as 11.
const char* MessageTextPPCN(u32 n, CGeneral* p1, CGeneral* p2, CCity* c1, CNation* n1) {
  return CArgs().P(p1).P(p2).C(c1).N(n1).Format(n);
}
const char* MessageTextPPCNS(u32 n, CGeneral* p1, CGeneral* p2, CCity* c1, CNation* n1, const char* s1) {
  return CArgs().P(p1).P(p2).C(c1).N(n1).S(s1).Format(n);
}
const char* MessageTextPPN(u32 n, CGeneral* p1, CGeneral* p2, CNation* n1) {
  return CArgs().P(p1).P(p2).N(n1).Format(n);
}
const char* MessageTextPPW(u32 n, CGeneral* p1, CGeneral* p2, CWife* w1) { return CArgs().P(p1).P(p2).W(w1).Format(n); }
const char* MessageTextPPSV(u32 n, CGeneral* p1, CGeneral* p2, const char* s1, u16 v1) {
  return CArgs().P(p1).P(p2).S(s1).V(v1).Format(n);
}
const char* MessageTextPPPC(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3, CCity* c1) {
  return CArgs().P(p1).P(p2).P(p3).C(c1).Format(n);
}
const char* MessageTextPPPPV(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3, CGeneral* p4, u16 v1) {
  return CArgs().P(p1).P(p2).P(p3).P(p4).V(v1).Format(n);
}
const char* MessageTextPCS(u32 n, CGeneral* p1, CCity* c1, const char* s1) {
  return CArgs().P(p1).C(c1).S(s1).Format(n);
}
const char* MessageTextPCV(u32 n, CGeneral* p1, CCity* c1, u16 v1) { return CArgs().P(p1).C(c1).V(v1).Format(n); }
const char* MessageTextPCSS(u32 n, CGeneral* p1, CCity* c1, const char* s1, const char* s2) {
  return CArgs().P(p1).C(c1).S(s1).S(s2).Format(n);
}
const char* MessageTextPCSV(u32 n, CGeneral* p1, CCity* c1, const char* s1, u16 v1) {
  return CArgs().P(p1).C(c1).S(s1).V(v1).Format(n);
}
const char* MessageTextPNS(u32 n, CGeneral* p1, CNation* n1, const char* s1) {
  return CArgs().P(p1).N(n1).S(s1).Format(n);
}
const char* MessageTextPSS(u32 n, CGeneral* p1, const char* s1, const char* s2) {
  return CArgs().P(p1).S(s1).S(s2).Format(n);
}
const char* MessageTextPSV(u32 n, CGeneral* p1, const char* s1, u16 v1) { return CArgs().P(p1).S(s1).V(v1).Format(n); }
const char* MessageTextPWC(u32 n, CGeneral* p1, CWife* w1, CCity* c1) { return CArgs().P(p1).W(w1).C(c1).Format(n); }
const char* MessageTextPWN(u32 n, CGeneral* p1, CWife* w1, CNation* n1) { return CArgs().P(p1).W(w1).N(n1).Format(n); }
// Fills the same slots as MessageTextPW; only the parameter order differs, since each kind has its
// own counter.
const char* MessageTextWP(u32 n, CWife* w1, CGeneral* p1) { return CArgs().W(w1).P(p1).Format(n); }
const char* MessageTextWPP(u32 n, CWife* w1, CGeneral* p1, CGeneral* p2) { return CArgs().W(w1).P(p1).P(p2).Format(n); }
const char* MessageTextWPC(u32 n, CWife* w1, CGeneral* p1, CCity* c1) { return CArgs().W(w1).P(p1).C(c1).Format(n); }
const char* MessageTextWPCN(u32 n, CWife* w1, CGeneral* p1, CCity* c1, CNation* n1) {
  return CArgs().W(w1).P(p1).C(c1).N(n1).Format(n);
}
const char* MessageTextWPSV(u32 n, CWife* w1, CGeneral* p1, const char* s1, u16 v1) {
  return CArgs().W(w1).P(p1).S(s1).V(v1).Format(n);
}
const char* MessageTextNN(u32 n, CNation* n1, CNation* n2) { return CArgs().N(n1).N(n2).Format(n); }
const char* MessageTextNNP(u32 n, CNation* n1, CNation* n2, CGeneral* p1) {
  return CArgs().N(n1).N(n2).P(p1).Format(n);
}
const char* MessageTextNS(u32 n, CNation* n1, const char* s1) { return CArgs().N(n1).S(s1).Format(n); }
const char* MessageTextCC(u32 n, CCity* c1, CCity* c2) { return CArgs().C(c1).C(c2).Format(n); }
const char* MessageTextCN(u32 n, CCity* c1, CNation* n1) { return CArgs().C(c1).N(n1).Format(n); }
const char* MessageTextCS(u32 n, CCity* c1, const char* s1) { return CArgs().C(c1).S(s1).Format(n); }
const char* MessageTextCV(u32 n, CCity* c1, u16 v1) { return CArgs().C(c1).V(v1).Format(n); }
const char* MessageTextCSS(u32 n, CCity* c1, const char* s1, const char* s2) {
  return CArgs().C(c1).S(s1).S(s2).Format(n);
}
const char* MessageTextCSV(u32 n, CCity* c1, const char* s1, u16 v1) { return CArgs().C(c1).S(s1).V(v1).Format(n); }
// Two results of these wrappers cannot be passed together as s1 and s2: both point to the shared
// output buffer, which holds only the later text.
const char* MessageTextSS(u32 n, const char* s1, const char* s2) { return CArgs().S(s1).S(s2).Format(n); }
const char* MessageTextSV(u32 n, const char* s1, u16 v1) { return CArgs().S(s1).V(v1).Format(n); }
// Uses every number slot a message can name: v1 is sub-code 21 and v5 is 25.
const char* MessageTextVVVVV(u32 n, u16 v1, u16 v2, u16 v3, u16 v4, u16 v5) {
  return CArgs().V(v1).V(v2).V(v3).V(v4).V(v5).Format(n);
}
