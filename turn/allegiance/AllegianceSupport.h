// What the rules of the changes of lord share among their files: speech that is skipped for a
// missing speaker, sounds, the chronicle's kind of a change of lord and the free nation record.
#pragma once
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "world/person/General.h"
#include "world/World.h"

namespace allegiance {

// A change of lord is written into the nation's history and the war history.
constexpr u8 kChronicleChangeOfLord = kChronicleNation | kChronicleWar;

constexpr int kEffectGood = 0;
constexpr int kEffectBad = 1;

inline void PlayEffect(int effect) { theSoundManager.PlayEffect(effect, FALSE, 1, 0); }

// The person says the text; nothing without a person.
inline void Say(CGeneral* person, const char* text) {
  if (person) person->Say(text);
}

inline void ShowText(const char* text) { GameMessage("%s", text ? text : ""); }

// A nation record is free for a new nation.
inline bool NationRecordFree() { return g_World.FreeNationSlot() != nullptr; }

// The person serves a human player's nation.
inline bool ServesPlayer(const CGeneral* person) { return person && person->IsUnderPlayer(); }

// Other nations' news are told in full.
inline bool FullInformation() { return g_World.Option(kOptionBriefInfo) == 0; }

}  // namespace allegiance
