// The talk scenes of the historical events and the story chains: a scripted conversation of a
// numbered scene with its cast. The least form until the scenes exist: Run hands the scene
// number and the cast to a replaceable entry that shows nothing.
#pragma once
#include "world/Values.h"

// Up to nine record pointers (persons, consorts, cities or nations, fixed per scene); a word
// that may be missing holds null.
struct TalkSceneCast {
  static constexpr int kWordCount = 9;
  const void* words[kWordCount] = {};
};

class CEventTalkScene {
 public:
  explicit CEventTalkScene(u32 scene) : m_scene(static_cast<u8>(scene)) {}
  // Plays the scene's script with the cast, the caller's for the time of the call.
  void Run(const TalkSceneCast* cast);
  u8 Scene() const { return m_scene; }

 private:
  u8 m_scene;
  const TalkSceneCast* m_cast = nullptr;
};

// The music the scene of the number plays with (the historical events' scenes by their event
// numbers); -1 keeps the music that plays.
int TalkSceneMusic(u32 scene);

// ---- stand-in (TalkSceneStubs.cpp): what Run does until the scenes exist; tests replace it ----
struct CTalkSceneStandIns {
  void (*m_run)(u32 scene, const TalkSceneCast& cast);
};
extern CTalkSceneStandIns g_TalkSceneStandIns;
void ResetTalkSceneStandIns();
