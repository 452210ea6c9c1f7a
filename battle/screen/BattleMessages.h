// What a battle tells the player: the portrait and plain message boxes of kind 8 and the
// battle sound channel. Each does nothing while the battle is not shown. "The sound first":
// a sound id other than -1 plays once on the battle channel before the box opens.
#pragma once
#include <cstddef>

#include "world/Values.h"

class CGeneral;
class CWarCorps;

// In the speaker's portrait box.
void ShowBattleTalk(CGeneral* speaker, u32 id, CGeneral* p1, CGeneral* p2, const char* text);
void ShowBattleTalkSound(CGeneral* speaker, u32 id, CGeneral* p1, CGeneral* p2, int sound);
void ShowBattleTalkText(CGeneral* speaker, u32 id, CGeneral* person, const char* text);
void ShowBattleTalk1Sound(CGeneral* speaker, u32 id, CGeneral* person, int sound);
// In the plain game message box.
void ShowBattleNoticePersons(u32 id, CGeneral* p1, CGeneral* p2);
void ShowBattleNoticeSound(u32 id, CGeneral* person, const char* text, int sound);
void ShowBattleNoticePerson(u32 id, CGeneral* person);
void ShowBattleNotice(u32 id, const char* text);

// The effect on the battle channel (nothing for -1).
void PlayBattleEffect(int id, bool loop);
// Stops the effect; the background sound resumes.
void StopBattleEffect(int id);

// "제 %2s부대" with the full-width numeral of the corps number + 1; 16 bytes hold it.
char* FormatCorpsNumber(char* buffer, std::size_t size, const CWarCorps& corps);
