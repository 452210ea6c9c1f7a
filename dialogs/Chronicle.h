// The game's written history: 2500 dated event lines, each tagged with the histories that show
// it, and 500 summaries of finished reigns of player nations' kings. Both tables are used from
// the front; the first free record ends the used part. The save game keeps them byte for byte
// (the event records, then the reign records, in this order and with these field widths).
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/Values.h"

class CNation;
class CGeneral;

// The histories an event belongs to (bits of its kind).
constexpr u8 kChronicleWorld = 1;    // world history
constexpr u8 kChronicleNation = 2;   // own nation's history
constexpr u8 kChronicleWar = 4;      // war history
constexpr u8 kChronicleCulture = 8;  // culture history

// One dated line of the chronicle, 90 bytes.
class CChronicleEvent {
 public:
  static constexpr int kTextSize = 83;  // 82 bytes of text and the terminator
  static constexpr u16 kFreeYear = 65535;
  static constexpr u8 kNoNation = 255;

  // Year 65535, nation 255, season 0, kind 0, empty text, reserved word 65535. The text bytes
  // behind the terminator keep what they held.
  void Clear();
  bool IsFree() const { return m_year == kFreeYear; }

  u16& YearField() { return m_year; }
  u16 Year() const { return m_year; }
  u8& NationCodeField() { return m_nationCode; }
  u8 NationCode() const { return m_nationCode; }
  u8& SeasonField() { return m_season; }
  u8 Season() const { return m_season; }
  // "새봄" .. "겨울"; empty for a season past 5 (a damaged file).
  const char* SeasonName() const;
  u8& KindField() { return m_kind; }
  u8 Kind() const { return m_kind; }
  char* TextField() { return m_text; }
  const char* Text() const { return m_text; }
  // Copies at most 82 bytes, never half of a double-byte character; zero-filled behind.
  void SetText(const char* text);
  u16& ReservedField() { return m_reserved; }
  u16 Reserved() const { return m_reserved; }

  // A text without terminator (a damaged file) ends at the field's last byte.
  void TerminateText();

  void Hash(CWorldHash& h) const;

 private:
  u16 m_year = 0;
  u8 m_nationCode = 0;  // the code byte of the nation record; 255 = no nation
  u8 m_season = 0;      // 0..5 at the time of writing
  u8 m_kind = 0;        // kChronicle... bits
  char m_text[kTextSize] = {};
  u16 m_reserved = 0;  // always 65535
};

// The summary of a finished reign, 296 bytes.
class CChronicleReign {
 public:
  static constexpr int kNameSize = 18;
  static constexpr int kEpithetSize = 42;
  static constexpr int kPredecessorSize = 17;
  static constexpr int kSummarySize = 204;
  static constexpr u8 kFreeNation = 255;

  // Nation 255; reign number, the first byte of every text, the years, the face, the power,
  // the relation, the end reason and the counter 0. The other text bytes keep what they held.
  void Clear();
  bool IsFree() const { return m_nationCode == kFreeNation; }

  u8& NationCodeField() { return m_nationCode; }
  u8 NationCode() const { return m_nationCode; }
  // 0 for the first recorded reign of the nation, else one more than its highest.
  u8& ReignNumberField() { return m_reignNumber; }
  u8 ReignNumber() const { return m_reignNumber; }
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  u16& AccessionYearField() { return m_accessionYear; }
  u16 AccessionYear() const { return m_accessionYear; }
  u16& EndYearField() { return m_endYear; }
  u16 EndYear() const { return m_endYear; }
  u16& FaceField() { return m_face; }
  u16 Face() const { return m_face; }
  char* EpithetField() { return m_epithet; }
  const char* Epithet() const { return m_epithet; }
  u32& PowerField() { return m_power; }
  u32 Power() const { return m_power; }
  char* PredecessorField() { return m_predecessor; }
  const char* Predecessor() const { return m_predecessor; }
  // 0 subordinate, 1 son, 2 father, 3 grandson, 4 grandfather, 5 royal house, 6 kinsman,
  // 7 son-in-law of the old king.
  u8& RelationField() { return m_relation; }
  u8 Relation() const { return m_relation; }
  u8& EndReasonField() { return m_endReason; }  // 1..4
  u8 EndReason() const { return m_endReason; }
  u8& ReignCounterField() { return m_reignCounter; }
  u8 ReignCounter() const { return m_reignCounter; }
  char* SummaryField() { return m_summary; }
  const char* Summary() const { return m_summary; }

  // Each copies at most the field's size less one byte, never half of a double-byte
  // character, and zero-fills behind.
  void SetName(const char* text);
  void SetEpithet(const char* text);
  void SetPredecessor(const char* text);
  void SetSummary(const char* text);
  // Texts without terminator (a damaged file) end at their fields' last bytes.
  void TerminateTexts();

  // ---- the texts shown; each stays valid until the next call of the same operation ----
  // "name (accession∼end)"; the first recorded reign "name (∼end)".
  const char* Title() const;
  // The epithet's message; empty without an epithet.
  const char* EpithetLine() const;
  static const char* EmptyLine() { return ""; }
  // The message of the end reason with the end year; empty for a reason outside 1..4.
  const char* EndLine() const;
  // The predecessor and the relation word (none for a relation past 7), then the counter.
  const char* SuccessionLine() const;
  // The summary with every line feed written as two tabs and the line feed.
  const char* SummaryForFile() const;
  // The word for a relation 0..7; empty past 7.
  static const char* RelationWord(u8 relation);

  void Hash(CWorldHash& h) const;

 private:
  u8 m_nationCode = 0;
  u8 m_reignNumber = 0;
  char m_name[kNameSize] = {};
  u16 m_accessionYear = 0;
  u16 m_endYear = 0;
  u16 m_face = 0;
  char m_epithet[kEpithetSize] = {};  // empty when the nation had no epithet
  u32 m_power = 0;                    // national power, a 16-bit value
  char m_predecessor[kPredecessorSize] = {};
  u8 m_relation = 0;
  u8 m_endReason = 0;
  u8 m_reignCounter = 0;
  char m_summary[kSummarySize] = {};  // lines separated by a line feed
};

using CChronicleEventList = CTypedPtrList<CChronicleEvent>;
using CChronicleReignList = CTypedPtrList<CChronicleReign>;

// How a reign ended.
constexpr u8 kReignEndFirst = 1;
constexpr u8 kReignEndLast = 4;

class CChronicle {
 public:
  static constexpr int kEventCount = 2500;
  static constexpr int kReignCount = 500;
  static constexpr int kEventsDropped = 200;  // when the event table is full
  static constexpr int kReignsDropped = 50;   // when the reign table is full

  // Every byte 0, then every record cleared.
  CChronicle();

  // Every event record and every reign record becomes free.
  void Clear();

  // Record i; null past the table.
  CChronicleEvent* Event(u32 i) { return i < kEventCount ? &m_events[i] : nullptr; }
  const CChronicleEvent* Event(u32 i) const { return i < kEventCount ? &m_events[i] : nullptr; }
  CChronicleReign* Reign(u32 i) { return i < kReignCount ? &m_reigns[i] : nullptr; }
  const CChronicleReign* Reign(u32 i) const { return i < kReignCount ? &m_reigns[i] : nullptr; }

  // The first free event record. When none is free the oldest 200 are dropped (the rest move
  // to the front in their order) and the first record after the survivors is given.
  CChronicleEvent& TakeEventSlot();
  // The first free reign record; when none is free the oldest 50 are dropped.
  CChronicleReign& TakeReignSlot();

  // Stores one event in a slot taken as above: the date, the kind, the nation's code (255
  // for none), the text cut to its field, and 65535 in the reserved word.
  void StoreEvent(u16 year, u8 season, u8 kind, const char* text, u8 nationCode);

  // An event dated now for the nation (none allowed); the text is stored as given.
  void AddEvent(u8 kind, const char* text, const CNation* nation);
  // The reign of a king who leaves the throne now, with its end reason (1..4); recorded only
  // for a player nation. Called while the nation still describes the ending reign.
  void AddReign(CGeneral* king, u8 reason);

  // Each empties the list and appends the matching events up to the first free record, oldest
  // first; the count. The nation histories keep the events of the nation's code.
  int CollectWorldEvents(CChronicleEventList& list);
  int CollectNationEvents(CChronicleEventList& list, const CNation* nation);
  int CollectWarEvents(CChronicleEventList& list, const CNation* nation);
  int CollectCultureEvents(CChronicleEventList& list, const CNation* nation);
  // The nation's reigns in reign order: number 0, 1, ...; where a number is missing, the last
  // one left.
  int CollectReigns(CChronicleReignList& list, const CNation* nation);

  // After a load: every text ends inside its field.
  void TerminateTexts();

  void Hash(CWorldHash& h) const;

 private:
  CChronicleEvent m_events[kEventCount];
  CChronicleReign m_reigns[kReignCount];
};
