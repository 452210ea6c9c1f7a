// The numbered messages of "Message.zd". A message is a small byte-code program: it copies
// text, inserts names and numbers of its parameter slots, branches on conditions, selects one
// of several variants and calls other messages. One engine interprets one message per call
// into its shared output buffer.
//
// The file: twelve blocks at fixed offsets; each block starts with a 16-bit count and that many
// 16-bit offsets of its messages, relative to the block's start (all numbers little-endian).
// Message number N is entry N % 1000 of block N / 1000.
//
// Byte code, read byte by byte from a message's start:
//   32..255        text; a lead byte (0x81..0xFC) takes the next byte with it, whatever it is
//   1 'C' lo hi    call message lo + 256 hi (the position after the call and the current block
//                  are pushed on the return stack)
//   1 'J' lo hi    go to message lo + 256 hi
//   1 'I' cond     when the condition is false, skip past the next pair 5 5 that follows a
//                  non-zero byte
//   1 'S' value    for a value n >= 1, skip n times as for 'I', so that branch n runs
//   2 expression   insert the expression's text or value
//   5 5 5          return; from the bottom of the stack it ends the message
//   8, 9, 10       layout codes copied to the output (10 is a line break)
//   27 'C', 27 'W' copied as two bytes for the message display; 27 'H', 27 'K', 27 'k' consumed
//   anything else  ignored
// Operands: 2 followed by a sub-code (1..5 person, 6..10 city, 11..15 nation, 16..20 string,
// 21..25 number, 26..29 consort parameter, 30..152 a query), or a decimal literal (a digit and
// up to ten more, or '%' and up to ten digits). Arithmetic: operand { 3 op operand } from left
// to right without precedence, op one of + - * / %. Comparison: arithmetic [ 4 op arithmetic ],
// op one of ! < = > { (at most) } (at least). Condition: comparison { 6 op comparison }, op & or |.
//
// A fault in the data (a read past the file's end, a call deeper than the return stack, a
// message that runs too many steps) ends the message with the text "그럼..".
#pragma once
#include "world/Values.h"

class CCity;
class CGeneral;
class CNation;
class CWife;

class CMessageEngine {
 public:
  static constexpr int kBlockCount = 12;
  static constexpr u32 kBlockOffsets[kBlockCount] = {0,      22720,  54214,  90002,  114406, 145696,
                                                     186540, 226585, 266395, 306294, 344211, 383441};
  static constexpr u32 kMessagesPerBlock = 1000;
  static constexpr u32 kMessageNumberCount = kBlockCount * kMessagesPerBlock;
  static constexpr int kOutputSize = 256;
  static constexpr int kTextLimit = 254;      // bytes of text a message gives at most
  static constexpr int kInsertionSize = 128;  // 127 bytes of inserted text and the terminator
  static constexpr int kStackSize = 128;
  static constexpr u32 kBottomMark = 255;
  static constexpr int kSlotCount = 6;  // per kind; the first five (four consorts) are used
  static constexpr int kStringSlotSize = kInsertionSize;
  // Steps one message may take (bytes and codes interpreted, operands read, skips and every
  // byte a skip passes), so that any message ends in bounded time.
  static constexpr u32 kStepLimit = 1u << 16;
  // Operands nested inside the operands of queries.
  static constexpr int kNestingLimit = 32;

  // Sub-codes of the operand marker 2.
  static constexpr u8 kFirstPerson = 1;
  static constexpr u8 kFirstCity = 6;
  static constexpr u8 kFirstNation = 11;
  static constexpr u8 kFirstString = 16;
  static constexpr u8 kFirstNumber = 21;
  static constexpr u8 kFirstConsort = 26;
  static constexpr u8 kFirstQuery = 30;
  static constexpr u8 kLastQuery = 152;

  CMessageEngine();
  ~CMessageEngine();
  CMessageEngine(const CMessageEngine&) = delete;
  CMessageEngine& operator=(const CMessageEngine&) = delete;

  // Load, then current block 0.
  bool Init();
  // The file loaded reaches every block and its offsets name texts of their own blocks; a
  // damaged file is read message by message all the same, its damaged messages empty.
  bool IsWhole() const;
  // Reads "Message.zd" whole; tells the player and keeps no data when it cannot. Without data
  // every message is empty.
  bool Load();
  void Free();
  bool HasData() const { return m_data != nullptr; }
  u32 DataSize() const { return m_size; }
  int CurrentBlock() const { return m_block; }

  // Formats message `number`. Each non-null array replaces the six slots of its kind; a null
  // array leaves that kind's slots as the previous call left them. String slots are copied (at
  // most 127 bytes each). The text stays valid until the next call.
  const char* Format(u32 number, CGeneral* const* persons, CCity* const* cities, CNation* const* nations,
                     const char* const* strings, const u16* numbers, CWife* const* consorts);
  const char* Text() const { return m_output; }

  // ---- what the queries read and write ----
  // A record operand: the marker 2 and a sub-code of the kind; null when the slot holds none or
  // the sub-code is of another kind.
  CGeneral* ReadPersonOperand();
  CCity* ReadCityOperand();
  CNation* ReadNationOperand();
  CWife* ReadConsortOperand();
  // A number operand: an arithmetic expression.
  s32 ReadNumberOperand();
  // Text of a text query: kept in the insertion buffer while an insertion is evaluated (the
  // last writer wins), dropped otherwise. Null is the empty text.
  void InsertText(const char* text);
  bool IsInserting() const { return m_inserting; }

  // Shows the message box about a code the engine does not know.
  void ReportUnknownCode(u32 code);

 private:
  struct CSlots {
    CGeneral* persons[kSlotCount] = {};
    CCity* cities[kSlotCount] = {};
    CNation* nations[kSlotCount] = {};
    char strings[kSlotCount][kStringSlotSize] = {};
    u16 numbers[kSlotCount] = {};
    CWife* consorts[kSlotCount] = {};
  };

  bool Seek(u32 number);
  void Run();
  void Fault();
  bool Step();
  int ReadByte();        // -1, and a fault, past the end
  int PeekByte() const;  // -1 past the end
  void Write(u8 b);
  void WriteText(const char* text);
  void Push(u32 value);
  u32 Pop();
  void Return();
  void Call(u32 number);
  void Jump(u32 number);
  bool SkipBranches(s32 count);
  void Insert();
  s32 ReadOperand();
  s32 ReadLiteral(int first);
  s32 ReadArithmetic();
  bool ReadComparison();
  bool ReadCondition();
  int RecordSubCode(u8 first, u8 count);

  u8* m_data = nullptr;
  u32 m_size = 0;
  char m_output[kOutputSize] = {};
  int m_count = 0;
  u32 m_position = 0;
  int m_block = 0;
  u32 m_stack[kStackSize] = {};
  int m_depth = 0;
  bool m_end = false;
  bool m_fault = false;
  u32 m_steps = 0;
  int m_nesting = 0;
  bool m_kana = false;
  bool m_halfWidthKana = false;
  bool m_inserting = false;
  char m_insertion[kInsertionSize] = {};
  CSlots m_slots;
};

// A query: reads its operands through the engine and gives its value; a text query writes its
// text with CMessageEngine::InsertText and gives 0.
using MessageQueryFunction = s32 (*)(CMessageEngine& engine);
// The query of a code 30..152; null for a code without one.
MessageQueryFunction MessageQueryFor(u32 code);

// The engine of the running program.
extern CMessageEngine& g_MessageEngine;

// The typed wrappers: the arguments fill slots 1, 2, ... of their kinds in the order of the
// letters (P person, C city, N nation, S string, V number, W consort).
const char* MessageText(u32 n);
const char* MessageTextP(u32 n, CGeneral* p1);
const char* MessageTextC(u32 n, CCity* c1);
const char* MessageTextN(u32 n, CNation* n1);
const char* MessageTextS(u32 n, const char* s1);
const char* MessageTextV(u32 n, u16 v1);
const char* MessageTextW(u32 n, CWife* w1);
const char* MessageTextPP(u32 n, CGeneral* p1, CGeneral* p2);
const char* MessageTextPPP(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3);
const char* MessageTextPPPP(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3, CGeneral* p4);
const char* MessageTextPC(u32 n, CGeneral* p1, CCity* c1);
const char* MessageTextPN(u32 n, CGeneral* p1, CNation* n1);
const char* MessageTextPS(u32 n, CGeneral* p1, const char* s1);
const char* MessageTextPV(u32 n, CGeneral* p1, u16 v1);
const char* MessageTextPW(u32 n, CGeneral* p1, CWife* w1);
const char* MessageTextPPSS(u32 n, CGeneral* p1, CGeneral* p2, const char* s1, const char* s2);
const char* MessageTextPPSSS(u32 n, CGeneral* p1, CGeneral* p2, const char* s1, const char* s2, const char* s3);
const char* MessageTextPPVV(u32 n, CGeneral* p1, CGeneral* p2, u16 v1, u16 v2);
const char* MessageTextPPCC(u32 n, CGeneral* p1, CGeneral* p2, CCity* c1, CCity* c2);
const char* MessageTextPPCN(u32 n, CGeneral* p1, CGeneral* p2, CCity* c1, CNation* n1);
const char* MessageTextPPCNS(u32 n, CGeneral* p1, CGeneral* p2, CCity* c1, CNation* n1, const char* s1);
const char* MessageTextPPN(u32 n, CGeneral* p1, CGeneral* p2, CNation* n1);
const char* MessageTextPPW(u32 n, CGeneral* p1, CGeneral* p2, CWife* w1);
const char* MessageTextPPSV(u32 n, CGeneral* p1, CGeneral* p2, const char* s1, u16 v1);
const char* MessageTextPPPC(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3, CCity* c1);
const char* MessageTextPPPPV(u32 n, CGeneral* p1, CGeneral* p2, CGeneral* p3, CGeneral* p4, u16 v1);
const char* MessageTextPCS(u32 n, CGeneral* p1, CCity* c1, const char* s1);
const char* MessageTextPCV(u32 n, CGeneral* p1, CCity* c1, u16 v1);
const char* MessageTextPCSS(u32 n, CGeneral* p1, CCity* c1, const char* s1, const char* s2);
const char* MessageTextPCSV(u32 n, CGeneral* p1, CCity* c1, const char* s1, u16 v1);
const char* MessageTextPNS(u32 n, CGeneral* p1, CNation* n1, const char* s1);
const char* MessageTextPSS(u32 n, CGeneral* p1, const char* s1, const char* s2);
const char* MessageTextPSV(u32 n, CGeneral* p1, const char* s1, u16 v1);
const char* MessageTextPWC(u32 n, CGeneral* p1, CWife* w1, CCity* c1);
const char* MessageTextPWN(u32 n, CGeneral* p1, CWife* w1, CNation* n1);
const char* MessageTextWP(u32 n, CWife* w1, CGeneral* p1);
const char* MessageTextWPP(u32 n, CWife* w1, CGeneral* p1, CGeneral* p2);
const char* MessageTextWPC(u32 n, CWife* w1, CGeneral* p1, CCity* c1);
const char* MessageTextWPCN(u32 n, CWife* w1, CGeneral* p1, CCity* c1, CNation* n1);
const char* MessageTextWPSV(u32 n, CWife* w1, CGeneral* p1, const char* s1, u16 v1);
const char* MessageTextNN(u32 n, CNation* n1, CNation* n2);
const char* MessageTextNNP(u32 n, CNation* n1, CNation* n2, CGeneral* p1);
const char* MessageTextNS(u32 n, CNation* n1, const char* s1);
const char* MessageTextCC(u32 n, CCity* c1, CCity* c2);
const char* MessageTextCN(u32 n, CCity* c1, CNation* n1);
const char* MessageTextCS(u32 n, CCity* c1, const char* s1);
const char* MessageTextCV(u32 n, CCity* c1, u16 v1);
const char* MessageTextCSS(u32 n, CCity* c1, const char* s1, const char* s2);
const char* MessageTextCSV(u32 n, CCity* c1, const char* s1, u16 v1);
const char* MessageTextSS(u32 n, const char* s1, const char* s2);
const char* MessageTextSV(u32 n, const char* s1, u16 v1);
const char* MessageTextVVVVV(u32 n, u16 v1, u16 v2, u16 v3, u16 v4, u16 v5);
