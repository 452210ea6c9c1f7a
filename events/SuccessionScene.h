// The succession scene of a player's nation: the court asks, the player names the successor
// among the dead king's relatives, the new king holds court and receives homage. A stand-in
// (events/EventsStubs.cpp) until the scenes exist.
#pragma once

class CGeneral;
class CGeneralList;
class CNation;

class CSuccessionScene {
 public:
  // The candidates are the caller's: the relatives of the old king among the nation's generals.
  CSuccessionScene(CGeneral* oldKing, CNation* nation, CGeneralList& candidates);
  ~CSuccessionScene();
  CSuccessionScene(const CSuccessionScene&) = delete;
  CSuccessionScene& operator=(const CSuccessionScene&) = delete;

  // The successor; the player cannot cancel the choice, so there is one whenever the list
  // holds a candidate.
  CGeneral* Run();

 private:
  CGeneral* m_oldKing;
  CNation* m_nation;
  CGeneralList& m_candidates;
  CGeneral* m_successor = nullptr;
};
