// The victory dinner ("만찬") of the last nation standing when a player commands it: the king
// dines with up to three consorts and five leading persons who speak in turn; then the
// player's evaluation and the chronicle.
#pragma once
#include "events/scenes/Scene.h"
#include "world/Lists.h"

class CNation;

class CDinnerScene : public CScene {
 public:
  static constexpr int kConsorts = 3;
  static constexpr int kPersons = 5;
  explicit CDinnerScene(CNation* nation);
  ~CDinnerScene() override;

  u8 GetBackground() override;
  void Play() override;
  void Step() override;
  // The window closes only once the dinner has been played.
  int CanExit() override { return m_played; }

  // The roles of the talk for the persons chosen: opener, second, third, fourth, last (none
  // where the role is empty).
  void Roles(CGeneral* roles[5]) const;
  u32 Chosen() const { return m_chosen; }
  CGeneral* King() const { return m_king; }
  CWifeList& Consorts() { return m_consorts; }
  CGeneralList& Persons() { return m_persons; }

 private:
  void Talk();

  CNation* m_nation;
  CGeneral* m_king = nullptr;
  CWifeList m_consorts;
  CGeneralList m_persons;
  u32 m_chosen = 0;
  u32 m_animate = 0;
  int m_played = 0;
};

// The order of the dinner's persons: royals first, then kin, the son-in-law, then service.
u32 DinnerPersonKey(const CGeneral* person, const CGeneral* king);
// Shows the current scene in the scene window, as the dinner does.
void RunDinnerWindow();
