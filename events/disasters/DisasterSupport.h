// What the disasters share inside their folder: the main frame's waits, the music kept across
// a disaster, the advisers of a player nation.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCity;
class CGeneral;
class CNation;

namespace disasters {

// The main view centred on the position (command 248).
void CentreMainView(const CMapPoint& position);
// The main frame's delay mark at the tick count now; nothing without a frame.
void MarkDelay();
// The frame's minimum-delay wait; nothing without a frame.
void WaitDelay(u32 ms);
void HideInfoWindows();
void ShowInfoWindows();
// The music playing now, stopped; -1 when none played.
int StopMusicNoted();
// The noted music again (nothing for -1).
void RestoreMusic(int music);
void PlayEffect(int effect);
// The nation's king says the text (nothing without a king).
void KingSays(CNation* nation, const char* text);
// The nation's best general in its capital, the adviser; none possible.
CGeneral* Adviser(CNation* nation);

}  // namespace disasters
