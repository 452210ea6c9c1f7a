/*
 * Builds, empties and destroys the store: Reset deletes the records before it drops the lists that
 * point at them, and Init has to run again before the slots have records.
 */
#include "turn/newruler/NewRulerStore.h"

CNewRulerStore::CNewRulerStore() {
  for (u32& seat : m_seats) seat = kSeatFree;
}

CNewRulerStore::~CNewRulerStore() { Reset(); }

void CNewRulerStore::Reset() {
  FreeRecords();
  m_cities.RemoveAll();
  m_nations.RemoveAll();
  m_kings.RemoveAll();
  for (CGeneralList& list : m_generals) list.RemoveAll();
  for (u32& used : m_used) used = 0;
  m_initialized = 0;
  m_scenario = -1;
  for (u32& seat : m_seats) seat = kSeatFree;
  m_selected = -1;
}

void CNewRulerStore::ResetMarker() {
  m_markerPane = nullptr;
  m_markerPoint = CMapPoint();
  m_markerValid = -1;
}
