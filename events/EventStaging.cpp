/*
 * Turns numbered messages and game records into event scripts and shows them through replaceable
 * services. Builder calls fill the next place in a fixed array and return the builder, so they can
 * be chained. Card calls also note which slots are filled, and the lines beside slots 1 and 2
 * depend on that, so cards must be added before their lines. Texts are copied into the commands,
 * and playing closes the list with an end marker.
 */
#include "events/EventStaging.h"

#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "events/stories/Stories.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

namespace {

// A new player is used for each script, so the result is 0 when no picture window gave an answer.
int PlayScript(CEventCommand* commands, int music) {
  CEventScript player;
  player.Play(commands, music);
  return player.Result();
}
// The text is passed as an argument, so a percent sign in it is not read as a format.
void ShowMessage(const char* text) { GameMessage("%s", text); }
void ConsortSays(CWife* consort, const char* text) {
  if (consort) consort->Say(text);
}
bool AskYesNo(const char* text) { return GameAskYesNo("%s", text); }
void ShowMessageOk(const char* text) { ShowGameMessage(text, 0, -1); }

constexpr CEventStagingServices kDefaultServices = {PlayScript, ShowMessage, ConsortSays, AskYesNo, ShowMessageOk};

}  // namespace

CEventStagingServices g_EventStagingServices = kDefaultServices;

void ResetEventStagingServices() { g_EventStagingServices = kDefaultServices; }

// City, nation, string and consort fill only the first slot of their arrays. A missing string
// becomes an empty one there, while the later string slots stay null.
const char* EventText(u32 n, const CEventText& slots) {
  CGeneral* persons[CMessageEngine::kSlotCount] = {};
  CCity* cities[CMessageEngine::kSlotCount] = {slots.city};
  CNation* nations[CMessageEngine::kSlotCount] = {slots.nation};
  const char* strings[CMessageEngine::kSlotCount] = {slots.string ? slots.string : ""};
  u16 numbers[CMessageEngine::kSlotCount] = {};
  CWife* consorts[CMessageEngine::kSlotCount] = {slots.consort};
  int i = 0;
  // A null person still takes up a slot, so later ones keep their numbers: in {a, null, b}, b is
  // the third. Persons after the fifth are dropped.
  for (CGeneral* p : slots.persons)
    if (i < 5) persons[i++] = p;
  return g_MessageEngine.Format(n, persons, cities, nations, strings, numbers, consorts);
}

void EventMessage(u32 n, const CEventText& slots) { g_EventStagingServices.m_message(EventText(n, slots)); }

void EventEffect(int effect) { theSoundManager.PlayEffect(effect, FALSE, 1, 0); }

// Null words keep their place too, and words beyond the cast's size are ignored.
void EventTalk(u32 scene, std::initializer_list<const void*> words) {
  TalkSceneCast cast;
  int i = 0;
  for (const void* word : words)
    if (i < TalkSceneCast::kWordCount) cast.words[i++] = word;
  CEventTalkScene(scene).Run(&cast);
}

void EventNotify(const CCity* city) {
  if (city) city->NotifyMainWindow(true);
}

// The current music is saved before the new one starts. A negative number only saves.
CEventMusic::CEventMusic(int music) : m_saved(theSoundManager.CurrentMusic()) {
  if (music >= 0) Play(music);
}

void CEventMusic::Play(int music) { theSoundManager.PlayMusic(music, TRUE, FALSE); }

// The flag makes this work once. After an early call the destructor leaves the music alone, even
// if another piece was started since.
void CEventMusic::Restore() {
  if (m_restored) return;
  m_restored = true;
  if (m_saved != -1) theSoundManager.PlayMusic(m_saved, TRUE, FALSE);
}

CEventScriptBuilder& CEventScriptBuilder::Map(const CMapPoint& cell) {
  Next().SetCentreMap(cell);
  return *this;
}

// Adds no command for a missing or unplaced city, which matters when counting the distance of a
// skip across it.
CEventScriptBuilder& CEventScriptBuilder::MapCity(const CCity* city) {
  if (city && city->IsPlaced()) Map(city->Position());
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::MapOf(const CGeneral* person) {
  return MapCity(person ? person->City() : nullptr);
}

CEventScriptBuilder& CEventScriptBuilder::Card(int slot, CGeneral* person) {
  // Numbers out of range go to the nearest slot: 0 becomes 1 and 7 becomes 3.
  const int k = std::clamp(slot, 1, 3);
  // A null person marks the slot empty, so its lines are left out, but adds no removal command;
  // Drop does that.
  m_card[k - 1] = person != nullptr;
  if (!person) return *this;
  if (k == 1) Next().SetPersonCard1(person);
  else if (k == 2) Next().SetPersonCard2(person);
  else Next().SetPersonCard3(person);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::ConsortCard(int slot, CWife* consort) {
  const int k = std::clamp(slot, 1, 3);
  m_card[k - 1] = consort != nullptr;
  if (!consort) return *this;
  if (k == 1) Next().SetConsortCard1(consort);
  else if (k == 2) Next().SetConsortCard2(consort);
  else Next().SetConsortCard3(consort);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::Drop(int slot) {
  const int k = std::clamp(slot, 1, 3);
  m_card[k - 1] = false;
  CEventCommand& c = Next();
  // The removal setters change only the op, so older contents have to be cleared here.
  c.Release();
  if (k == 1) c.SetRemoveCard1();
  else if (k == 2) c.SetRemoveCard2();
  else c.SetRemoveCard3();
  return *this;
}

// Both ends are included: 7 to 9 gives three boxes. A last number below the first gives just the
// first box.
CEventScriptBuilder& CEventScriptBuilder::Boxes(u32 first, u32 last) {
  for (u32 n = first; n <= std::max(first, last); ++n) Box(n);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::Effect(u32 effect) {
  Next().SetPlayEffect(effect);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::Music(int music) {
  Next().SetMusic(music);
  return *this;
}

// The distance goes into a, whereas Jump keeps its distance in b.
CEventScriptBuilder& CEventScriptBuilder::Ask(u32 op, const char* text, u32 distance) {
  Next().SetTextOpArg(op, distance, text);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::NameChoice(const char* name) {
  Next().SetTextOp(CEventCommand::kOpUniversity, name);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::NameEntry(CGeneral* person) {
  Next().Set(CEventCommand::kOpNameEntry, person);
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::CultureItem(CCultureItem* item, const char* text) {
  Next().SetCultureItem(item, text);
  return *this;
}

// The player takes the first end marker as the end of the list, so commands added after this one
// are not reached, even by a skip.
CEventScriptBuilder& CEventScriptBuilder::End() {
  Next().SetEnd();
  return *this;
}

CEventScriptBuilder& CEventScriptBuilder::Text(u32 speaker, const char* text) {
  Next().SetTextOf(speaker, text);
  return *this;
}

int CEventScriptBuilder::Play(int music) {
  // The count stops at 95, the last index of the 96 places, so this write stays inside the array.
  // A script therefore holds 95 commands; a further one lands in the last place and is replaced by
  // the marker.
  m_commands[m_count].SetEnd();
  return g_EventStagingServices.m_playScript(m_commands, music);
}

// Keeps the music and drops the player's result, unlike Play.
void CEventScriptBuilder::PlayAsStory() {
  m_commands[m_count].SetEnd();
  g_StoryServices.m_playScript(m_commands, CEventScript::kKeepMusic);
}
