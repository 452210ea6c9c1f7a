// The sage's advice at a human player's court: one of four learned persons of the scenarios,
// or the wisest person of the capital of a nation owning one of two culture items, warns the
// king of a plague, teaches a son of his, or points him at a foreign city of his culture.
#pragma once
#include "world/Values.h"

class CEventCommand;
class CGeneral;
class CNation;

// The scenario ids of the four sages, in the order they are looked for.
constexpr u16 kSageIds[4] = {12, 129, 183, 173};

// The tests for one nation with the sages found (null where none serves); true when a scene
// played.
bool TrySageAdvice(CNation* nation, CGeneral* const (&sages)[4]);
// The three scenes: 1 when played, 0 when refused.
int PlagueWarningScene(CNation* nation, CGeneral* adviser);
int TeachSonScene(CNation* nation, CGeneral* adviser);
int ForeignCityScene(CNation* nation, CGeneral* adviser);

// How the scenes play their scripts: the event-script player with the music by default; tests
// replace it to record what was played.
struct CSageServices {
  int (*m_playScript)(CEventCommand* commands, int music);
};
extern CSageServices g_SageServices;
void ResetSageServices();
