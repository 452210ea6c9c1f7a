// The new-ruler store's records, slots and seats.
#include "app/frame/Tarvas3View.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr u16 kNoFace = 65535;
constexpr u8 kNoOriginArea = 56;
constexpr u8 kNoCity = 80;
constexpr u16 kNoUnit = 4080;
constexpr u16 kNoCode = 65535;

// A person record standing for an empty place.
void MakeEmptyPerson(CGeneral* person) {
  if (person == nullptr) return;
  person->Reset();
  person->SetName("");
  person->FaceField() = kNoFace;
  person->KindRef().Set(CGeneral::kKindFreeSlot);
  person->OriginAreaField() = kNoOriginArea;
  person->CityField() = kNoCity;
  person->UnitField() = kNoUnit;
}

}  // namespace

// Adds to the lists without emptying them, so it must start from an empty store, as after
// construction or Reset.
void CNewRulerStore::Init() {
  for (CGeneralList& generals : m_generals)
    for (u32 j = 0; j < kGeneralCount; ++j) generals.AddTail(new CGeneral);
  for (u32 e = 0; e < kSlotCount; ++e) m_cities.AddTail(new CCity);
  for (u32 e = 0; e < kSlotCount; ++e) m_nations.AddTail(new CNation);
  for (u32 e = 0; e < kSlotCount; ++e) {
    auto* king = new CGeneral;
    // ResetSlot clears only a king's name and face, so the rest of his empty state is set here.
    MakeEmptyPerson(king);
    m_kings.AddTail(king);
  }
  m_initialized = 1;
  m_scenario = -1;
  for (u32& seat : m_seats) seat = kSeatFree;
  // Runs after the lists are filled, since ResetSlot finds its records through them.
  for (u32 e = 0; e < kSlotCount; ++e) ResetSlot(e);
  m_selected = -1;
}

// The lists still hold the deleted pointers when this returns, so the caller must empty them
// before any other use.
void CNewRulerStore::FreeRecords() {
  for (int i = 0; i < m_cities.GetCount(); ++i) delete m_cities.GetAt(i);
  for (int i = 0; i < m_nations.GetCount(); ++i) delete m_nations.GetAt(i);
  for (int i = 0; i < m_kings.GetCount(); ++i) delete m_kings.GetAt(i);
  for (CGeneralList& generals : m_generals)
    for (int i = 0; i < generals.GetCount(); ++i) delete generals.GetAt(i);
}

void CNewRulerStore::ResetSlot(u32 slot) {
  if (slot >= kSlotCount) return;
  m_used[slot] = 0;
  m_type[slot] = kTypeStandard;
  if (CGeneral* king = King(slot)) {
    king->SetName("");
    king->FaceField() = kNoFace;
  }
  if (CNation* nation = Nation(slot)) nation->SetName("");
  if (CCity* city = City(slot)) city->SetName("");
  for (u32 j = 0; j < kGeneralCount; ++j) ResetGeneral(slot, j);
}

void CNewRulerStore::ResetGeneral(u32 slot, u32 j) {
  if (slot >= kSlotCount || j >= kGeneralCount) return;
  if (CGeneral* general = General(slot, j)) {
    MakeEmptyPerson(general);
    general->IdField() = kNoCode;
  }
  // The whole word is set, not just the empty bit, so the prince bit and the talent type go back
  // to 0.
  m_generalFlags[slot][j] = kGeneralEmptyMask;
}

int CNewRulerStore::CountUsedSlots() const {
  int n = 0;
  for (u32 used : m_used) n += used != 0 ? 1 : 0;
  return n;
}

int CNewRulerStore::CountGenerals(u32 slot) const {
  if (!IsSlotUsed(slot)) return 0;
  int n = 0;
  // Example: flag words 1, 4 and 0 give 2, as only the first has the empty bit set.
  for (u32 j = 0; j < kGeneralCount; ++j) n += (m_generalFlags[slot][j] & kGeneralEmptyMask) == 0 ? 1 : 0;
  return n;
}

void CNewRulerStore::ReleaseSeats() {
  // With slot 2 selected, seats holding 10002 go back to 65535; without a selection no id is
  // formed from -1.
  if (m_selected < 0) return;
  for (u32& seat : m_seats)
    if (seat == kCreatedRulerId + static_cast<u32>(m_selected)) seat = kSeatFree;
}

void CNewRulerStore::EraseMarker() {
  // Both values repeat kHintMarksGone and kSiteMarkBits of the site code and must change with
  // them. The stored pane, cell and validity stay until ResetMarker.
  if (m_markerPane != nullptr) m_markerPane->OnUpdateHint(4u, 0u, nullptr, 0xC0000000u);  // the site mark gone
}
