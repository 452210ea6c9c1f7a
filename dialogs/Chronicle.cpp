/*
 * Keeps two fixed tables, one of dated events and one of the ended reigns of player kings, and
 * turns their records into display lines. A new record takes the first free slot; a full table
 * drops its oldest records and moves the rest down, so used records stay packed at the front in
 * the order they were added. The Collect methods rely on this and stop at the first free record.
 * Their lists hold pointers into the tables, so they must not be kept across a later add, which
 * may move other records there. Texts that come from a file need TerminateTexts before they are
 * used as strings.
 */
#include "dialogs/Chronicle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "turn/Turn.h"
#include "world/Store.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// A text field read from a file may lack its terminator: it then ends at its last byte.
void TerminateField(char* field, std::size_t size) {
  // The last byte is overwritten only when the field holds no zero at all, so a properly ended
  // text is unchanged. The size must not be 0.
  if (!std::memchr(field, 0, size)) field[size - 1] = '\0';
}

constexpr const char* kChronicleSeasonNames[6] = {"새봄", "봄", "여름", "늦여름", "가을", "겨울"};
constexpr const char* kChronicleRelationWords[8] = {"부하", "왕자", "부친", "손자", "조부", "왕족", "친족", "사위"};
// The end line's message by end reason 1..4.
constexpr u32 kEndLineMessages[4] = {9331, 9333, 9334, 9332};

}  // namespace

// ---- event records ----

void CChronicleEvent::Clear() {
  m_year = kFreeYear;
  m_nationCode = kNoNation;
  m_season = 0;
  m_kind = 0;
  m_text[0] = '\0';
  m_reserved = 65535;
}

void CChronicleEvent::SetText(const char* text) { StoreName(m_text, sizeof m_text, text); }

// A season outside 0..5 gives an empty string instead of reading past the table.
const char* CChronicleEvent::SeasonName() const { return m_season < 6 ? kChronicleSeasonNames[m_season] : ""; }

void CChronicleEvent::TerminateText() { TerminateField(m_text, sizeof m_text); }

// The whole text field is hashed, including bytes behind the terminator. Changing the order or
// width of a field changes the hash.
void CChronicleEvent::Hash(CWorldHash& h) const {
  h.U16(m_year);
  h.U8(m_nationCode);
  h.U8(m_season);
  h.U8(m_kind);
  h.Bytes(m_text, sizeof m_text);
  h.U16(m_reserved);
}

// ---- reign records ----

void CChronicleReign::Clear() {
  // The nation code marks a reign as free, where an event uses its year.
  m_nationCode = kFreeNation;
  m_reignNumber = 0;
  m_name[0] = '\0';
  m_accessionYear = 0;
  m_endYear = 0;
  m_face = 0;
  m_epithet[0] = '\0';
  m_power = 0;
  m_predecessor[0] = '\0';
  m_relation = 0;
  m_endReason = 0;
  m_reignCounter = 0;
  m_summary[0] = '\0';
}

void CChronicleReign::SetName(const char* text) { StoreName(m_name, sizeof m_name, text); }
void CChronicleReign::SetEpithet(const char* text) { StoreName(m_epithet, sizeof m_epithet, text); }
void CChronicleReign::SetPredecessor(const char* text) {
  StoreName(m_predecessor, sizeof m_predecessor, text);
}
void CChronicleReign::SetSummary(const char* text) { StoreName(m_summary, sizeof m_summary, text); }

void CChronicleReign::TerminateTexts() {
  TerminateField(m_name, sizeof m_name);
  TerminateField(m_epithet, sizeof m_epithet);
  TerminateField(m_predecessor, sizeof m_predecessor);
  TerminateField(m_summary, sizeof m_summary);
}

// An unknown relation gives an empty word, so a record with an odd value can still be shown.
const char* CChronicleReign::RelationWord(u8 relation) { return relation < 8 ? kChronicleRelationWords[relation] : ""; }

// Reign number 0, the first one recorded for the nation, is shown without an accession year: "name
// (∼240)" instead of "name (220∼240)". The static buffer is overwritten by the next call, so copy
// the result to keep two titles.
const char* CChronicleReign::Title() const {
  static char text[64];
  if (m_reignNumber > 0)
    std::snprintf(text, sizeof text, "%s (%d∼%d)", m_name, m_accessionYear, m_endYear);
  else
    std::snprintf(text, sizeof text, "%s (∼%d)", m_name, m_endYear);
  return text;
}

const char* CChronicleReign::EpithetLine() const { return m_epithet[0] ? MessageTextS(9337, m_epithet) : ""; }

const char* CChronicleReign::EndLine() const {
  static char text[CMessageEngine::kOutputSize];
  text[0] = '\0';
  // Reasons start at 1 and the table at 0: reason 2 picks message 9333. A reason outside the range
  // leaves the line empty.
  if (m_endReason >= kReignEndFirst && m_endReason <= kReignEndLast)
    StoreName(text, sizeof text, MessageTextV(kEndLineMessages[m_endReason - 1], m_endYear));
  return text;
}

// Joins up to two messages in one static buffer, which the next call overwrites. Without a
// predecessor only the second message appears.
const char* CChronicleReign::SuccessionLine() const {
  static char text[2 * CMessageEngine::kOutputSize];
  text[0] = '\0';
  if (m_predecessor[0]) StoreName(text, sizeof text, MessageTextSS(9327, m_predecessor, RelationWord(m_relation)));
  const std::size_t used = std::strlen(text);
  // The second message is written over the terminator of the first, within the space that is left.
  StoreName(text + used, sizeof text - used, MessageTextV(9328, m_reignCounter));
  return text;
}

// Each line break becomes two tabs and a line break, so "a\nb" is written as "a\t\t\nb". The
// result lies in a static buffer and lasts until the next call.
const char* CChronicleReign::SummaryForFile() const {
  static char text[3 * kSummarySize];
  std::size_t n = 0;
  // One step writes at most three bytes, and the fourth is kept for the terminator, so the loop
  // stops before the buffer can overflow.
  for (const char* p = m_summary; *p && n + 4 <= sizeof text; ++p) {
    if (*p == '\n') {
      text[n++] = '\t';
      text[n++] = '\t';
    }
    text[n++] = *p;
  }
  text[n] = '\0';
  return text;
}

void CChronicleReign::Hash(CWorldHash& h) const {
  h.U8(m_nationCode);
  h.U8(m_reignNumber);
  h.Bytes(m_name, sizeof m_name);
  h.U16(m_accessionYear);
  h.U16(m_endYear);
  h.U16(m_face);
  h.Bytes(m_epithet, sizeof m_epithet);
  h.U32(m_power);
  h.Bytes(m_predecessor, sizeof m_predecessor);
  h.U8(m_relation);
  h.U8(m_endReason);
  h.U8(m_reignCounter);
  h.Bytes(m_summary, sizeof m_summary);
}

// ---- the store ----

CChronicle::CChronicle() { Clear(); }

void CChronicle::Clear() {
  for (CChronicleEvent& e : m_events) e.Clear();
  for (CChronicleReign& r : m_reigns) r.Clear();
}

namespace {

// The first free record, or the first after the survivors once the oldest `dropped` records
// have gone.
template <class T, std::size_t N>
T& TakeSlot(T (&table)[N], std::size_t dropped) {
  // For a table of 10 with 3 dropped, records 3..9 move to 0..6, 7..9 are cleared and record 7 is
  // returned. The count dropped must be between 1 and N; 0 would return a reference past the end.
  for (T& record : table) {
    if (record.IsFree()) return record;
  }
  // Copying forwards is correct for these overlapping ranges because the destination lies before
  // the source.
  std::copy(table + dropped, table + N, table);
  for (std::size_t i = N - dropped; i < N; ++i) table[i].Clear();
  return table[N - dropped];
}

}  // namespace

CChronicleEvent& CChronicle::TakeEventSlot() { return TakeSlot(m_events, kEventsDropped); }

CChronicleReign& CChronicle::TakeReignSlot() { return TakeSlot(m_reigns, kReignsDropped); }

// The slot is taken first, which in a full table already discards the oldest events. The kind is a
// set of bits that CollectEvents tests, so one event can appear in several lists.
void CChronicle::StoreEvent(u16 year, u8 season, u8 kind, const char* text, u8 nationCode) {
  CChronicleEvent& e = TakeEventSlot();
  e.YearField() = year;
  e.SeasonField() = season;
  e.KindField() = kind;
  e.NationCodeField() = nationCode;
  e.SetText(text);
  e.ReservedField() = 65535;
}

void CChronicle::AddEvent(u8 kind, const char* text, const CNation* nation) {
  // The event is dated with the world's current year and season, and an event without a nation is
  // stored under kNoNation.
  StoreEvent(g_World.Year(), g_World.Season(), kind, text, nation ? nation->Code() : CChronicleEvent::kNoNation);
}

void CChronicle::AddReign(CGeneral* king, u8 reason) {
  // A computer king's reign is not recorded and drops nothing from a full table.
  CNation* nation = king ? king->Nation() : nullptr;
  if (!nation || !nation->IsPlayer()) return;
  // The slot is taken before the earlier reigns are collected. It is still free at that point, so
  // the new record does not count itself, and its nation code must not be set before the number is
  // found.
  CChronicleReign& r = TakeReignSlot();
  CChronicleReignList earlier;
  u32 number = 0;
  if (CollectReigns(earlier, nation) > 0) {
    // The highest surviving number plus one is used: reigns 0 and 1 lead to 2, and a nation
    // without recorded reigns starts at 0. Numbering therefore goes on after old records are
    // dropped, as long as one of the nation's reigns is left.
    for (const CChronicleReign* e : earlier) number = std::max<u32>(number, e->ReignNumber() + 1u);
  }
  r.NationCodeField() = nation->Code();
  // The number is held at 255 so that it cannot wrap to 0 and be shown as a first reign.
  r.ReignNumberField() = static_cast<u8>(std::min<u32>(number, 255));
  r.SetName(king->Name());
  r.AccessionYearField() = nation->AccessionYearField();
  r.EndYearField() = g_World.Year();
  r.FaceField() = king->Face();
  char epithet[kRulerEpithetSize];
  r.SetEpithet(nation->Epithet() != CNation::kNoEpithet ? FormatRulerEpithet(nation, epithet) : "");
  r.PowerField() = nation->Power();
  r.SetPredecessor(nation->PredecessorName());
  r.RelationField() = nation->SuccessionRelationField();
  r.EndReasonField() = reason;
  r.ReignCounterField() = nation->CitiesAbandonedField();
  // Four messages are gathered into one string, separated by line breaks, which SummaryForFile
  // later expands. The last one reports the nation's war counters, two of which are raised during
  // battle preparation.
  std::string summary = MessageTextP(9338, king);
  summary += '\n';
  summary += MessageTextP(9342, king);
  summary += '\n';
  summary += MessageTextP(9347, king);
  summary += '\n';
  summary += MessageTextVVVVV(9349, nation->WarsFoughtField(), nation->WarsWonField(), nation->ReignStatistic6Field(),
                              nation->WarsFoughtUnderKingField(), nation->WarsWonUnderKingField());
  r.SetSummary(summary.c_str());
}

namespace {

int CollectEvents(CChronicleEvent* table, int count, CChronicleEventList& list, u8 bit, const CNation* nation,
                  bool ofNation) {
  list.RemoveAll();
  // The first free record ends the search, which is correct only while the used records are packed
  // at the front.
  for (int i = 0; i < count && !table[i].IsFree(); ++i) {
    const CChronicleEvent& e = table[i];
    if ((e.Kind() & bit) == 0) continue;
    // When a nation is required but none is given, no event matches and the list comes back empty.
    if (ofNation && (!nation || e.NationCode() != nation->Code())) continue;
    list.AddTail(&table[i]);
  }
  return list.GetCount();
}

}  // namespace

int CChronicle::CollectWorldEvents(CChronicleEventList& list) {
  // World events are not filtered by nation, whatever code they carry.
  return CollectEvents(m_events, kEventCount, list, kChronicleWorld, nullptr, false);
}
int CChronicle::CollectNationEvents(CChronicleEventList& list, const CNation* nation) {
  return CollectEvents(m_events, kEventCount, list, kChronicleNation, nation, true);
}
int CChronicle::CollectWarEvents(CChronicleEventList& list, const CNation* nation) {
  return CollectEvents(m_events, kEventCount, list, kChronicleWar, nation, true);
}
int CChronicle::CollectCultureEvents(CChronicleEventList& list, const CNation* nation) {
  return CollectEvents(m_events, kEventCount, list, kChronicleCulture, nation, true);
}

int CChronicle::CollectReigns(CChronicleReignList& list, const CNation* nation) {
  list.RemoveAll();
  if (!nation) return 0;
  std::vector<CChronicleReign*> gathered;
  for (CChronicleReign& r : m_reigns) {
    if (r.IsFree()) break;
    if (r.NationCode() == nation->Code()) gathered.push_back(&r);
  }
  // Each pass moves exactly one record from gathered to the list, so the loop ends even if reign
  // numbers are missing or occur twice.
  for (u32 n = 0; !gathered.empty(); ++n) {
    auto it = std::find_if(gathered.begin(), gathered.end(), [n](const CChronicleReign* r) { return r->ReignNumber() == n; });
    if (it == gathered.end()) it = gathered.end() - 1;
    list.AddTail(*it);
    gathered.erase(it);
  }
  return list.GetCount();
}

void CChronicle::TerminateTexts() {
  // All records are treated, free ones included, so the pass does not depend on the tables being
  // packed.
  for (CChronicleEvent& e : m_events) e.TerminateText();
  for (CChronicleReign& r : m_reigns) r.TerminateTexts();
}

void CChronicle::Hash(CWorldHash& h) const {
  // Free records are hashed too, so the number of bytes hashed does not depend on how full the
  // tables are.
  for (const CChronicleEvent& e : m_events) e.Hash(h);
  for (const CChronicleReign& r : m_reigns) r.Hash(h);
}
