// What deaths of age and the succession of kings call outside the turn engine's own rules:
// the events' scenes and story events, the healer, the chronicle dialog, and the rebellion's
// operations. The defaults are their owners'; tests may replace entries.
#pragma once
#include "world/Values.h"

class CGeneral;
class CGeneralList;
class CNation;

// The story persons whose death of age an event may take over, in the order they are tested.
constexpr u32 kStoryDeathCount = 4;

struct CDeathServices {
  // The player names the successor among the candidates (never an empty list).
  CGeneral* (*m_successionScene)(CGeneral* oldKing, CNation* nation, CGeneralList& candidates);
  // A player's nation left without a successor leaves the player's hands: its open story
  // chain ends.
  void (*m_heirlessNationScene)(CNation* nation);
  // True when the healer saved him.
  bool (*m_healerVisit)(CGeneral* person);
  // Story death k (events 4, 31, 33 and 40): its condition (non-zero: ready) and its action.
  s32 (*m_storyCondition[kStoryDeathCount])();
  void (*m_storyEvent[kStoryDeathCount])();
  // The nation's chronicle, shown modally.
  void (*m_chronicleDialog)(CNation* nation);
  void (*m_rebel)(CGeneral* person, bool announce, bool transfer);
  u8 (*m_initialFriendship)(CGeneral* a, CGeneral* b);
};
extern CDeathServices g_DeathServices;
// Puts the default services back.
void ResetDeathServices();
