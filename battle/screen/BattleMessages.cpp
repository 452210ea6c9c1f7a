/*
 * Shows battle messages and plays battle sounds while the battle is on screen. The message
 * functions follow one path: they return unless Shown, play a sound first where they take one,
 * build the text with the MessageText variant that fits their arguments, and pass it to Talk for a
 * portrait box or to Notice for a plain one. The effect functions skip the text and go straight to
 * the battle's animator.
 */
#include "battle/screen/BattleMessages.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/WarScreens.h"
#include "world/World.h"
#include "world/text/Message.h"

namespace {

constexpr int kBoxKind = 8;  // no buttons, closes at a click or after the reading time
constexpr int kNoSound = -1;

bool Shown() { return g_World.Battle().IsShown(); }

// The sound goes to the battle animator, not to the box, which is opened with kNoSound. Without an
// animator the sound is dropped and the message still appears.
void SoundFirst(int sound) {
  if (sound == kNoSound) return;
  if (CWarAnimator* animator = g_World.Battle().AnimatorField()) animator->PlayBattleSound(sound, FALSE, 1, 0);
}

void Talk(CGeneral* speaker, const char* text) { ShowPersonMessage(speaker, text, kBoxKind, kNoSound); }
void Notice(const char* text) { ShowGameMessage(text, kBoxKind, kNoSound); }

}  // namespace

void ShowBattleTalk(CGeneral* speaker, u32 id, CGeneral* p1, CGeneral* p2, const char* text) {
  if (!Shown()) return;
  Talk(speaker, MessageTextPPSS(id, p1, p2, text, ""));
}

void ShowBattleTalkSound(CGeneral* speaker, u32 id, CGeneral* p1, CGeneral* p2, int sound) {
  if (!Shown()) return;
  SoundFirst(sound);
  Talk(speaker, MessageTextPPSS(id, p1, p2, "", ""));
}

void ShowBattleTalkText(CGeneral* speaker, u32 id, CGeneral* person, const char* text) {
  if (!Shown()) return;
  Talk(speaker, MessageTextPS(id, person, text));
}

void ShowBattleTalk1Sound(CGeneral* speaker, u32 id, CGeneral* person, int sound) {
  if (!Shown()) return;
  SoundFirst(sound);
  Talk(speaker, MessageTextP(id, person));
}

void ShowBattleNoticePersons(u32 id, CGeneral* p1, CGeneral* p2) {
  if (!Shown()) return;
  Notice(MessageTextPPSS(id, p1, p2, "", ""));
}

void ShowBattleNoticeSound(u32 id, CGeneral* person, const char* text, int sound) {
  if (!Shown()) return;
  SoundFirst(sound);
  Notice(MessageTextPS(id, person, text));
}

void ShowBattleNoticePerson(u32 id, CGeneral* person) {
  if (!Shown()) return;
  Notice(MessageTextP(id, person));
}

void ShowBattleNotice(u32 id, const char* text) {
  if (!Shown()) return;
  Notice(MessageTextS(id, text));
}

void PlayBattleEffect(int id, bool loop) {
  if (!Shown() || id == kNoSound) return;
  if (CWarAnimator* animator = g_World.Battle().AnimatorField()) animator->PlayBattleSound(id, loop ? TRUE : FALSE, 1, 0);
}

void StopBattleEffect(int id) {
  if (!Shown()) return;
  if (CWarAnimator* animator = g_World.Battle().AnimatorField()) animator->StopBattleSound(id, 0, TRUE);
}

char* FormatCorpsNumber(char* buffer, std::size_t size, const CWarCorps& corps) {
  static constexpr const char* kNumerals[10] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};
  // With no buffer or a size of 0 nothing is written, not even a terminator, and the pointer comes
  // back as given.
  if (buffer == nullptr || size == 0) return buffer;
  const u32 n = corps.Number();
  // Number() counts from 0, so 0 prints １ and 8 prints ９. From 9 upwards the index stays at 9 and
  // prints １０, which keeps it inside the table.
  std::snprintf(buffer, size, "제 %2s부대", kNumerals[n < 10 ? n : 9]);
  return buffer;
}
