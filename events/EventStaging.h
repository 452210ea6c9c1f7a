// What the later historical events, the special events and the later story chains share: the
// messages they format, the scripts they build and play, the music they keep, and the services
// they show through (tests replace the entries to record what was shown and answer for the
// player).
#pragma once
#include <initializer_list>

#include "events/EventScript.h"
#include "events/scenes/TalkScene.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCity;
class CGeneral;
class CNation;
class CWife;

struct CEventStagingServices {
  // Plays the script with the music (-1 keeps it); the player's result.
  int (*m_playScript)(CEventCommand* commands, int music);
  // The game message box.
  void (*m_message)(const char* text);
  // A consort speaks in her portrait box.
  void (*m_consortSays)(CWife* consort, const char* text);
  // A yes-or-no question outside a script: true on yes.
  bool (*m_askYesNo)(const char* text);
  // The game message box of kind 0, without a sound.
  void (*m_messageOk)(const char* text);
};
extern CEventStagingServices g_EventStagingServices;
void ResetEventStagingServices();

// Message n with its slots: persons 1.., city 1, nation 1, string 1.
struct CEventText {
  std::initializer_list<CGeneral*> persons = {};
  CCity* city = nullptr;
  CNation* nation = nullptr;
  const char* string = nullptr;
  CWife* consort = nullptr;
};
const char* EventText(u32 n, const CEventText& slots = {});

// The game message box with message n.
void EventMessage(u32 n, const CEventText& slots = {});
// Sound effect e once.
void EventEffect(int effect);
// The talk scene n with the cast words in order.
void EventTalk(u32 scene, std::initializer_list<const void*> words);
// Announces the city on the main window (flag set); nothing without one.
void EventNotify(const CCity* city);

// Remembers the music that plays and starts another (with repeat); gives the remembered one
// back when it ends, unless none played.
class CEventMusic {
 public:
  explicit CEventMusic(int music = -1);
  ~CEventMusic() { Restore(); }
  CEventMusic(const CEventMusic&) = delete;
  CEventMusic& operator=(const CEventMusic&) = delete;
  void Play(int music);
  void Restore();

 private:
  int m_saved;
  bool m_restored = false;
};

// A script built item by item. A card slot given no record stays empty, and the lines spoken
// beside an empty card (upper left for slot 1, lower right for slot 2) are left out.
class CEventScriptBuilder {
 public:
  CEventScriptBuilder() = default;
  CEventScriptBuilder(const CEventScriptBuilder&) = delete;
  CEventScriptBuilder& operator=(const CEventScriptBuilder&) = delete;

  CEventScriptBuilder& Map(const CMapPoint& cell);
  CEventScriptBuilder& MapCity(const CCity* city);
  CEventScriptBuilder& MapOf(const CGeneral* person);
  CEventScriptBuilder& Card(int slot, CGeneral* person);
  CEventScriptBuilder& ConsortCard(int slot, CWife* consort);
  CEventScriptBuilder& Drop(int slot);
  // Text commands: the message box, centred, upper left, lower right, lower right higher.
  CEventScriptBuilder& Box(const char* text) { return Text(0, text); }
  CEventScriptBuilder& Ctr(const char* text) { return Text(1, text); }
  CEventScriptBuilder& UL(const char* text) { return m_card[0] ? Text(2, text) : *this; }
  CEventScriptBuilder& LR(const char* text) { return m_card[1] ? Text(3, text) : *this; }
  CEventScriptBuilder& LRH(const char* text) { return Text(4, text); }
  // The same with message n and its slots.
  CEventScriptBuilder& Box(u32 n, const CEventText& slots = {}) { return Box(EventText(n, slots)); }
  CEventScriptBuilder& Ctr(u32 n, const CEventText& slots = {}) { return Ctr(EventText(n, slots)); }
  CEventScriptBuilder& UL(u32 n, const CEventText& slots = {}) { return UL(EventText(n, slots)); }
  CEventScriptBuilder& LR(u32 n, const CEventText& slots = {}) { return LR(EventText(n, slots)); }
  CEventScriptBuilder& LRH(u32 n, const CEventText& slots = {}) { return LRH(EventText(n, slots)); }
  CEventScriptBuilder& Boxes(u32 first, u32 last);
  CEventScriptBuilder& Effect(u32 effect);
  CEventScriptBuilder& Music(int music);
  // The yes-or-no question of the op (18 with its skip distance for yes).
  CEventScriptBuilder& Ask(u32 op, const char* text, u32 distance = 0);
  // The university's naming choice offering the king's name.
  CEventScriptBuilder& NameChoice(const char* name);
  CEventScriptBuilder& NameEntry(CGeneral* person);
  CEventScriptBuilder& CultureItem(CCultureItem* item, const char* text);
  CEventScriptBuilder& End();
  // Op 22: the map centred on the cell with its effect, played to its end.
  CEventScriptBuilder& MapAnimation(const CMapPoint& cell) {
    Next().SetMapAnimation(cell);
    return *this;
  }
  // Op 15: the script goes on `distance` commands further.
  CEventScriptBuilder& Jump(u32 distance) {
    Next().Set(CEventCommand::kOpJump, distance);
    return *this;
  }
  // Ends the list and plays it through the staging services; the player's result.
  int Play(int music = CEventScript::kKeepMusic);
  // The same through the story chains' services.
  void PlayAsStory();
  int Count() const { return m_count; }
  CEventCommand* Commands() { return m_commands; }

 private:
  static constexpr int kCapacity = 96;
  CEventCommand& Next() { return m_commands[m_count < kCapacity - 1 ? m_count++ : m_count]; }
  CEventScriptBuilder& Text(u32 speaker, const char* text);
  CEventCommand m_commands[kCapacity];
  int m_count = 0;
  bool m_card[3] = {false, false, false};
};
