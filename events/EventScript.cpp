/*
 * Plays a list of event commands in order up to its first end marker. The setters fill a command
 * by releasing what it held and then storing the new op and its data. The play loop runs map,
 * sound, message box and popup commands itself, the map and sound ones through a replaceable table
 * of functions. It hands the remaining known commands to the modal picture window, which gives
 * back the command where it stopped. Both sides share the position in the list, and forward skips
 * are held inside the bounds found when play begins.
 */
#include "events/EventScript.h"

#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapEffect.h"
#include "app/sound/SoundManager.h"
#include "events/EventPictureDlg.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/loop/Pump.h"
#include "world/World.h"

// ---- the commands ----

void CEventCommand::Release() {
  // Only the text is owned; the three records are just forgotten. Clearing the pointer makes a
  // second release harmless, as when the destructor runs later.
  delete[] m_text;
  m_text = nullptr;
  m_person = nullptr;
  m_consort = nullptr;
  m_item = nullptr;
  m_op = kOpEnd;
  m_a = 0;
  m_b = 0;
}

void CEventCommand::SetEnd() { Release(); }

// Overwrites the pointer without freeing it, so callers release first. They must not pass the
// command's own text, which is gone by then. A null text becomes an empty string.
void CEventCommand::CopyText(const char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  m_text = new char[length + 1];
  if (length) std::memcpy(m_text, text, length);
  m_text[length] = '\0';
}

void CEventCommand::SetText(u32 speaker, const char* text) {
  Release();
  m_op = kOpText;
  m_a = speaker;
  CopyText(text);
}

void CEventCommand::Set(u32 op, u32 b) {
  Release();
  m_op = op;
  m_b = b;
}

void CEventCommand::Set(u32 op, CGeneral* person) {
  Release();
  m_op = op;
  m_person = person;
}

void CEventCommand::SetTextOp(u32 op, const char* text) { SetTextOpArg(op, 0, text); }

void CEventCommand::SetTextOpArg(u32 op, u32 a, const char* text) {
  Release();
  m_op = op;
  m_a = a;
  CopyText(text);
}

// Coordinates are widened with their sign: -1 is stored as 0xFFFFFFFF, and Play narrows it back to
// -1.
void CEventCommand::SetCentreMap(const CMapPoint& point) {
  Release();
  m_op = kOpCentreMap;
  m_a = static_cast<u32>(static_cast<s32>(point.x));
  m_b = static_cast<u32>(static_cast<s32>(point.y));
}

// The op is set last because the shared setter writes its own.
void CEventCommand::SetMapAnimation(const CMapPoint& point) {
  SetCentreMap(point);
  m_op = kOpMapAnimation;
}

void CEventCommand::SetCard(u32 op, CGeneral* person, CWife* consort) {
  Release();
  m_op = op;
  m_a = consort != nullptr ? 1 : 0;
  m_person = person;
  m_consort = consort;
}

// Without a text the pointer stays null instead of becoming an empty string, and Play hands that
// null to the popup.
void CEventCommand::SetCultureItem(CCultureItem* item, const char* text) {
  Release();
  m_op = kOpCultureItem;
  m_item = item;
  if (text != nullptr) CopyText(text);
}

void CEventCommand::SetPlayEffect(u32 effect) {
  Release();
  m_op = kOpPlayEffect;
  m_a = effect;
}

void CEventCommand::SetMusic(s32 music) {
  Release();
  m_op = kOpMusic;
  m_a = static_cast<u32>(music);
}

void CEventCommand::SetEffectThenMusic(u32 effect, s32 music) {
  Release();
  m_op = kOpEffectThenMusic;
  m_a = effect;
  m_b = static_cast<u32>(music);
}

void CEventCommand::SetPause(u32 ticks) {
  Release();
  m_op = kOpPause;
  m_a = ticks;
}

// ---- the services ----

namespace {

void PlayEffect(int effect) { theSoundManager.PlayEffect(effect, FALSE, 1, 0); }
bool EffectSounding(int effect) { return theSoundManager.IsLastEffectSounding(effect); }
void PlayMusic(int music) { theSoundManager.PlayMusic(music, TRUE, FALSE); }
void StopMusic() { theSoundManager.StopMusic(0); }
// Answers -1 when nothing is playing, so Play then has no music to bring back.
int CurrentMusic() { return theSoundManager.IsMusicPlaying() ? theSoundManager.CurrentMusic() : -1; }

void CentreMap(const CMapPoint& cell) {
  if (CTarvas3View* view = MapSplitterPane(0, 0)) view->CentreOn(cell, TRUE);
}

// The effect plays in its waiting mode; then the sound is waited out on the clock.
void MapAnimation(const CMapPoint& cell) {
  constexpr int kSound = 5;
  // The sound number given to the effect is the one polled afterwards. The poll goes through the
  // table, so a replaced check also decides when this wait ends.
  g_World.MapEffect().Play(CMapEffect::kOccupation, cell, CMapEffect::kPlayOnceAndWait, 0, kSound);
  while (g_EventScriptServices.m_effectSounding(kSound)) Sleep(10);
}

// The entries are matched by position, and PlayEffect and PlayMusic have the same signature, so
// swapping them would still compile.
const CEventScriptServices kDefaultServices = {PlayEffect, EffectSounding, PlayMusic,   StopMusic,
                                               CurrentMusic, CentreMap,    MapAnimation};

}  // namespace

CEventScriptServices g_EventScriptServices = kDefaultServices;
void ResetEventScriptServices() { g_EventScriptServices = kDefaultServices; }

// ---- the player ----

CEventCommand* CEventScript::Skip(CEventCommand* from, s32 distance) const {
  // Commands only go forward: a skip of none or backward would hold the script for ever.
  if (distance <= 0) return m_end;
  // The sum is checked as an index before a pointer is made from it. With the end marker at index
  // 10, 3 on from index 7 gives the marker itself, and 4 on gives 11, which is cut back to it.
  const std::ptrdiff_t at = (from - m_first) + distance;
  if (at > m_end - m_first) return m_end;
  return m_first + at;
}

// Does nothing while the effect still sounds, so it has to be called repeatedly; Play does so
// before each command. A pending music of -1 starts nothing, but the pair is still cleared.
void CEventScript::StartPendingMusic() {
  if (m_pendingEffect == -1 || g_EventScriptServices.m_effectSounding(m_pendingEffect)) return;
  if (m_pendingMusic != -1) g_EventScriptServices.m_playMusic(m_pendingMusic);
  m_pendingEffect = -1;
  m_pendingMusic = -1;
}

void CEventScript::RunPictureWindow() {
  // Input that came while the main screens ran is dropped; the rest is dispatched.
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  PumpPending();
  CEventPictureDlg window(this, m_current, AfxGetMainWnd());
  // Set only while the modal loop runs, so Window() is null at other times.
  m_window = &window;
  const INT_PTR result = window.DoModal();
  m_window = nullptr;
  // The result of an earlier window is kept in this case.
  if (result == -1) {
    // No window could be made, or the program quits: the script ends here.
    m_current = m_end;
    return;
  }
  m_result = static_cast<int>(result);
  // Play does not step on after this call. It looks at the command where the window stopped, which
  // is either one for Play itself or the end marker.
  m_current = window.Current();
}

// The list must contain an end marker, since the scan for it has no other limit. A null list runs
// no commands, though the music argument still takes effect.
void CEventScript::Play(CEventCommand* commands, int music) {
  m_first = commands;
  m_end = commands;
  if (m_end != nullptr)
    while (m_end->IsNotEnd()) ++m_end;
  // Read before the new music starts, or the restore at the end would bring back the wrong piece.
  const int playing = g_EventScriptServices.m_currentMusic();
  if (music == kStopMusic)
    g_EventScriptServices.m_stopMusic();
  else if (music != kKeepMusic)
    g_EventScriptServices.m_playMusic(music);

  m_current = commands;
  while (m_current != nullptr && m_current->IsNotEnd()) {
    StartPendingMusic();
    CEventCommand& c = *m_current;
    switch (c.Op()) {
      case CEventCommand::kOpText:
        // Speaker 0 uses the message box and 1 to 4 the picture window.
        if (c.A() == 0) {
          ShowGameMessage(c.Text(), 8, -1);
          ++m_current;
        } else if (c.A() <= 4) {
          RunPictureWindow();
        } else {
          ++m_current;  // nobody speaks
        }
        break;
      case CEventCommand::kOpCentreMap:
        g_EventScriptServices.m_centreMap(
            CMapPoint(static_cast<s16>(static_cast<s32>(c.A())), static_cast<s16>(static_cast<s32>(c.B()))));
        ++m_current;
        break;
      case CEventCommand::kOpPlayEffect:
        g_EventScriptServices.m_playEffect(static_cast<int>(c.A()));
        ++m_current;
        break;
      case CEventCommand::kOpMusic:
        if (static_cast<s32>(c.A()) != -1) g_EventScriptServices.m_playMusic(static_cast<int>(c.A()));
        ++m_current;
        break;
      case CEventCommand::kOpEffectThenMusic:
        g_EventScriptServices.m_playEffect(static_cast<int>(c.A()));
        SetPending(static_cast<int>(c.A()), static_cast<int>(c.B()));
        ++m_current;
        break;
      case CEventCommand::kOpCultureItem:
        ShowCultureItemPopup(c.Item(), c.Text());
        ++m_current;
        break;
      case CEventCommand::kOpMapAnimation: {
        const CMapPoint cell(static_cast<s16>(static_cast<s32>(c.A())), static_cast<s16>(static_cast<s32>(c.B())));
        g_EventScriptServices.m_centreMap(cell);
        g_EventScriptServices.m_mapAnimation(cell);
        g_EventScriptServices.m_centreMap(cell);
        ++m_current;
        break;
      }
      // The loop stops on op 31 before the switch, so the else branch takes only ops above it.
      default:
        // Every other known command is the picture window's; unknown ones are passed over.
        if (c.Op() < CEventCommand::kOpEnd)
          RunPictureWindow();
        else
          ++m_current;
        break;
    }
  }
  // With kKeepMusic nothing is restored, so music started by a command plays on after the script.
  if (music != kKeepMusic && playing != -1) g_EventScriptServices.m_playMusic(playing);
}
