// The start scene of a player-created ruler at the first new year: he is given a queen at
// court. A stand-in (turn/TurnStubs.cpp) until the scenes exist.
#pragma once

class CNation;

class CNewRulerScene {
 public:
  // Takes the nation's king and creates his queen.
  explicit CNewRulerScene(CNation* nation);
  ~CNewRulerScene();
  CNewRulerScene(const CNewRulerScene&) = delete;
  CNewRulerScene& operator=(const CNewRulerScene&) = delete;

  // Plays the scene in the scene window, modally.
  void Run();

 private:
  CNation* m_nation;
};
