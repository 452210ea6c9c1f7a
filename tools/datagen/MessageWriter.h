// The writer of the message file "Message.zd": messages given in a readable form are assembled
// into the engine's byte code and laid out in the twelve blocks at their fixed offsets.
//
// A message text is plain text with codes in braces:
//
//   text                     copied as it stands (code page 949); a double-byte character is
//                            copied whole whatever its second byte; line break, tab and byte 8
//                            are the layout codes and copied too; no other byte below 32
//   {{                       a '{'
//   {person1} .. {person5}   the name of that person slot
//   {city1} .. {city5}       the name of that city slot
//   {nation1} .. {nation5}   the name of that nation slot
//   {consort1} .. {consort4} the name of that consort slot
//   {string1} .. {string5}   the text of that string slot
//   {number1} .. {number5}   the value of that number slot
//   {year} {season}          the current year, the season 0..5
//   {seasonname}             the season's name ("새봄" .. "겨울")
//   {= expr}                 the text or value of an expression; its first operand is not a
//                            literal (the engine reads the insertion's code as its first marker)
//   {if cond}...{endif}      the text between runs only when the condition holds; no nesting,
//                            and no {return} inside
//   {switch expr}b0{case}b1{case}b2{return}
//                            branch n runs for the value n (b0 for values below 1); every branch
//                            ends the message (or returns from a call), so a switch comes last
//   {call N} {jump N}        call or go to message N (0..11999); a number whose low or high byte
//                            is 5 cannot be named (it would end a skipped branch)
//   {return}                 return from a call; the end of the message
//   {esc X}                  the display code 27 X (X one of C W H K k)
//   {x 01 49 ...}            raw bytes in hexadecimal
//
// An expression (in {= }, {if }, {switch }) is a list of tokens separated by blanks, each
// written as its bytes in the order given (the engine evaluates from left to right without
// precedence):
//   person1..5 city1..5 nation1..5 string1..5 number1..5 consort1..4   a parameter slot
//   year season                 the current year and season
//   q<code>                     query <code> (30..152); its operands follow as further tokens
//   a decimal number            a literal (0..2147483647)
//   + - * / %                   arithmetic
//   != < = > <= >=              comparison
//   & |                         and, or
//
// Every message ends with a return, appended unless the text ends with one.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "world/Values.h"

// Assembles one message text into byte code; false with the reason in `error`.
bool AssembleMessage(const char* text, std::vector<u8>* code, std::string* error);

class CMessageFileWriter {
 public:
  // Adds or replaces message `number` (0..11999) from its readable text.
  bool Add(u32 number, const char* text, std::string* error = nullptr);
  // Adds or replaces message `number` with byte code as it stands.
  bool AddCode(u32 number, const std::vector<u8>& code);
  bool Has(u32 number) const { return m_messages.count(number) != 0; }
  std::size_t MessageCount() const { return m_messages.size(); }
  void Clear() { m_messages.clear(); }

  // The bytes of the file. Each block holds the entries up to its highest message, entries
  // between them point to one empty message; the file ends with its last block that holds
  // messages. False when a block does not fit before the next one's offset.
  bool Build(std::vector<u8>* file, std::string* error = nullptr) const;
  // Writes the file as "Message.zd" in the folder, made when missing.
  bool Write(const char* folder, std::string* error = nullptr) const;

 private:
  std::map<u32, std::vector<u8>> m_messages;
};

// ---- the default message file ----

// The parameter kinds of a message number the game shows, as the letters of the typed wrappers
// in slot order (P person, C city, N nation, S string, V number, W consort; "" for none); null
// for a number the game does not show.
const char* MessageParameterKinds(u32 number);
// The readable text that says the message's number and its parameters, for example
// "[9238] P1={person1} N1={nation1}".
std::string DefaultMessageText(u32 number, const char* kinds);
// Every message number 0..11999: those the game shows with their parameters, the rest with
// their number alone.
bool AddDefaultMessages(CMessageFileWriter& writer, std::string* error = nullptr);
// Writes the default "Message.zd" into the folder.
bool WriteDefaultMessageFile(const char* folder, std::string* error = nullptr);
