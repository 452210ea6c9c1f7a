// The start scene of a player-created ruler at the first new year: he is given a queen at
// court. The queen is made here; the court talk that presents her is a stand-in
// (turn/TurnStubs.cpp) until the scene is written on the scene machinery.
#pragma once

class CGeneral;
class CNation;
class CWife;

class CNewRulerScene {
 public:
  // Takes the nation's king and creates his queen in a free consort record (none when the
  // table is full; the season step then plays no scene).
  explicit CNewRulerScene(CNation* nation);
  ~CNewRulerScene();
  CNewRulerScene(const CNewRulerScene&) = delete;
  CNewRulerScene& operator=(const CNewRulerScene&) = delete;

  CGeneral* King() const { return m_king; }
  CWife* Queen() const { return m_queen; }

  // Plays the scene in the scene window, modally.
  void Run();

 private:
  CNation* m_nation;
  CGeneral* m_king = nullptr;
  CWife* m_queen = nullptr;
};
