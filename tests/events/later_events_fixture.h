// The later events on small worlds: what they show is recorded as lines ("script: ...",
// "msg M<n>", "talk <n>", "scene <kind>", "says M<n>"), the player's answers come from queues.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "events/EventScript.h"
#include "events/EventStaging.h"
#include "events/events_fixture.h"
#include "events/scenes/StoryEventScene.h"
#include "events/scenes/TalkScene.h"
#include "events/stories/Stories.h"
#include "world/World.h"
#include "world/map/Area.h"

// Turns whatever an event shows into text lines in s_shown and answers its questions from queues,
// so a whole event can run without a player. SetUp installs recording handlers in the staging,
// story, talk and scene services, and TearDown resets these four. A test fills the answer queues
// first, runs the event, then looks through the lines with Count, ShownAnywhere or Has. The
// handlers capture nothing, so the state they share is static and has to be emptied before each
// test.
class LaterEventsTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    for (u32 i = 0; i < kAreaCount; ++i) {
      g_World.Area(i)->CultureZoneField() = 0;
      g_World.Area(i)->CodeField() = 0;
    }
    s_shown.clear();
    s_scriptAnswers.clear();
    s_sceneAnswers.clear();
    s_yesNo.clear();
    s_talkEffect = nullptr;
    // An empty queue answers 0, so a test has to queue just the answers that differ from 0. The
    // line is recorded before the answer is taken.
    g_EventStagingServices.m_playScript = [](CEventCommand* commands, int music) {
      s_shown.push_back(ScriptLine(commands, music));
      if (s_scriptAnswers.empty()) return 0;
      const int answer = s_scriptAnswers.front();
      s_scriptAnswers.pop_front();
      return answer;
    };
    g_EventStagingServices.m_message = [](const char* text) { s_shown.push_back(std::string("msg ") + text); };
    g_EventStagingServices.m_messageOk = [](const char* text) { s_shown.push_back(std::string("msg ") + text); };
    g_EventStagingServices.m_consortSays = [](CWife*, const char* text) {
      s_shown.push_back(std::string("says ") + text);
    };
    // With nothing queued the question is answered no.
    g_EventStagingServices.m_askYesNo = [](const char* text) {
      s_shown.push_back(std::string("ask ") + text);
      if (s_yesNo.empty()) return false;
      const bool yes = s_yesNo.front();
      s_yesNo.pop_front();
      return yes;
    };
    g_StoryServices.m_playScript = [](CEventCommand* commands, int music) {
      s_shown.push_back(ScriptLine(commands, music));
    };
    g_StoryServices.m_message = [](const char* text) { s_shown.push_back(std::string("msg ") + text); };
    // Each word of the cast adds " x" when it is set and " -" when it is null. The effect runs
    // after the line is stored, so lines it causes come later in s_shown.
    g_TalkSceneServices.m_run = [](u32 scene, const TalkSceneCast& cast) {
      std::string line = "talk ";
      line += std::to_string(scene);
      for (const void* w : cast.words) line += w ? " x" : " -";
      s_shown.push_back(line);
      if (s_talkEffect) s_talkEffect(scene, cast);
    };
    g_StoryEventSceneServices.m_run = [](u32 kind, StoryEventArgs& args) {
      std::string line = "scene ";
      line += std::to_string(kind);
      s_shown.push_back(line);
      // Only kind 6 takes an answer, handed back through words[3]. With an empty queue the word
      // keeps what the caller put there.
      if (kind == 6 && !s_sceneAnswers.empty()) {
        args.words[3] = static_cast<std::uintptr_t>(s_sceneAnswers.front());
        s_sceneAnswers.pop_front();
      }
    };
    std::vector<u32> numbers = {4229, 4230, 2161};
    for (u32 n = 7600; n <= 7800; ++n) numbers.push_back(n);
    for (u32 n = 9200; n <= 9330; ++n) numbers.push_back(n);
    for (u32 n = 10000; n <= 10700; ++n) numbers.push_back(n);
    for (u32 n = 11000; n <= 11180; ++n) numbers.push_back(n);
    m_texts.clear();
    m_texts.reserve(numbers.size());
    for (u32 n : numbers) {
      std::string text = "M";
      text += std::to_string(n);
      m_texts.push_back(text);
    }
    std::vector<std::pair<u32, const char*>> texts;
    // The pointers are taken in a second pass, once m_texts has stopped growing: a short string
    // can hold its characters inside itself, so a move of the vector would leave them dangling.
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_texts[k].c_str());
    LoadTexts(texts);
  }
  void TearDown() override {
    ResetEventStagingServices();
    ResetStoryServices();
    ResetTalkSceneServices();
    ResetStoryEventSceneServices();
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = 0;
    EventsTest::TearDown();
  }

  // A script's items: its op, with speaker and text for the text ops; then the music.
  static std::string ScriptLine(CEventCommand* commands, int music) {
    // Speaker and text follow each other without a gap: speaker 3 with text M7600 gives "/3M7600".
    // The music is added only when the script changes it.
    std::string line = "script:";
    for (CEventCommand* c = commands; c->IsNotEnd(); ++c) {
      line += ' ';
      line += std::to_string(c->Op());
      if (c->Op() == CEventCommand::kOpText) {
        line += '/';
        line += std::to_string(c->A());
        line += c->Text();
      }
    }
    if (music != CEventScript::kKeepMusic) {
      line += " music ";
      line += std::to_string(music);
    }
    return line;
  }
  static int Count(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 matches only at the start of a line. The prefix may end inside a
    // number, so "talk 1" also counts "talk 12".
    for (const std::string& s : s_shown) n += s.rfind(prefix, 0) == 0;
    return n;
  }
  static bool ShownAnywhere(const std::string& text) {
    for (const std::string& s : s_shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  // Message n was shown somewhere (its text "M<n>" not followed by another digit).
  static bool Has(u32 n) {
    // Looking for 760 in "M7600" finds "M760" followed by the digit 0, so that hit is passed over
    // and the search goes on one character further.
    std::string text = "M";
    text += std::to_string(n);
    for (const std::string& s : s_shown)
      for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) {
        const std::size_t after = at + text.size();
        if (after >= s.size() || s[after] < '0' || s[after] > '9') return true;
      }
    return false;
  }

  static inline std::vector<std::string> s_shown;
  static inline std::deque<int> s_scriptAnswers;
  static inline std::deque<int> s_sceneAnswers;
  static inline std::deque<bool> s_yesNo;
  static inline void (*s_talkEffect)(u32 scene, const TalkSceneCast& cast) = nullptr;
};
