// The succession scene of a player's nation: the court asks, the player names the successor
// among the dead king's relatives, the new king holds court and receives homage; in one
// historical setting a passed-over heir rebels that night. Beside it, a prince's education:
// the tutor chosen at his birth and the teaching judged when he comes of age.
#pragma once
#include "events/scenes/Scene.h"
#include "world/Lists.h"

class CGeneral;
class CGeneralList;
class CNation;

class CSuccessionScene : public CScene {
 public:
  // The candidates are the caller's: the relatives of the old king among the nation's generals.
  CSuccessionScene(CGeneral* oldKing, CNation* nation, CGeneralList& candidates);
  ~CSuccessionScene() override;

  // The successor; the player cannot cancel the choice, so there is one whenever the list
  // holds a candidate.
  CGeneral* Run();

  u8 GetBackground() override;
  void AttachWindow(CDinnerDlg* window) override;
  void Play() override;
  void Step() override;
  // The window closes only once the scene has been played.
  int CanExit() override { return m_played; }

  bool IsRebellionCase() const;
  // The court of the successor: at most 3 consorts and, with them, 8 consorts and generals.
  void BuildCourt();
  CGeneral* Successor() const { return m_successor; }
  void SetSuccessor(CGeneral* person) { m_successor = person; }
  bool Animating() const { return m_animate != 0; }

 private:
  void AskSuccessor();
  void HoldCourt();
  void PayHomage(bool rebellion);
  void Rebellion();

  CGeneral* m_oldKing;
  CNation* m_nation;
  CGeneral* m_successor = nullptr;
  CGeneralList& m_candidates;
  u32 m_animate = 0;
  int m_played = 0;
};

// ---- education ----
// Empties the list and takes the nation's king, royals and kin (not those who already tutor
// a child with excludeTutors); the count.
int CollectTutorCandidates(CGeneralList& list, const CNation* nation, bool excludeTutors);
// The score: 300 for a royal, 300 more for one who is not the king, plus his ability sum.
u32 TutorScore(const CGeneral* person);
// The first of the highest score above 0; none for an empty list.
CGeneral* PickBestTutor(CGeneralList& list);
// The ability the tutor teaches: 0 politics, 1 battle, 2 wits (a tie goes to battle).
u32 TaughtAbility(const CGeneral* tutor);
