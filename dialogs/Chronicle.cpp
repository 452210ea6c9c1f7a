#include "dialogs/Chronicle.h"

#include <algorithm>

#include "world/Store.h"
#include "world/World.h"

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
  for (T& record : table) {
    if (record.IsFree()) return record;
  }
  std::copy(table + dropped, table + N, table);
  for (std::size_t i = N - dropped; i < N; ++i) table[i].Clear();
  return table[N - dropped];
}

}  // namespace

CChronicleEvent& CChronicle::TakeEventSlot() { return TakeSlot(m_events, kEventsDropped); }

CChronicleReign& CChronicle::TakeReignSlot() { return TakeSlot(m_reigns, kReignsDropped); }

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
  StoreEvent(g_World.Year(), g_World.Season(), kind, text, nation ? nation->Code() : CChronicleEvent::kNoNation);
}

void CChronicle::Hash(CWorldHash& h) const {
  for (const CChronicleEvent& e : m_events) e.Hash(h);
  for (const CChronicleReign& r : m_reigns) r.Hash(h);
}
