// The abdication of a player nation's king: he announces it at court among his consort and
// best generals, the player names the heir among his sons who serve as generals, and the heir
// holds court. The scene only chooses and shows; the nation's abdication reads the heir.
#pragma once
#include "events/scenes/Scene.h"

class CGeneral;
class CNation;

class CAbdicationScene : public CScene {
 public:
  CAbdicationScene(CGeneral* oldKing, CNation* nation);
  ~CAbdicationScene() override;
  void Run();
  CGeneral* Heir() const { return m_heir; }

  u8 GetBackground() override;
  void AttachWindow(CDinnerDlg* window) override;
  void Play() override;
  void Step() override;
  // The window closes only once the scene has been played.
  int CanExit() override { return m_played; }

  // The courts: the host, at most one consort and seven generals (the heir not among his own).
  void BuildOldCourt();
  void BuildNewCourt();
  // Every figure, seat and talk entry, the couple picture and the night caption go.
  void TearDownStage();
  bool Animating() const { return m_animate != 0; }

 private:
  void AskHeir();
  void PayHomage();

  CGeneral* m_heir = nullptr;
  CGeneral* m_oldKing;
  CNation* m_nation;
  u32 m_animate = 0;
  int m_played = 0;
};
