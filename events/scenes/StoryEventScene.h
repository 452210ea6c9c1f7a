// The story-event scene: the special events' conversations in the scene window, one fixed
// staging per kind 0-6. The caller fills the argument block, builds the scene with its kind,
// runs it, reads the result word (kind 6) and destroys it.
#pragma once
#include <cstdint>

#include "events/scenes/Scene.h"
#include "world/Values.h"

class CCity;
class CGeneral;

// Ten words on the caller's stack, all 0 before the caller fills them. Kinds 0-6 read:
// 0 king, best general of the capital, abandoned city; 1, 2 and 4 king, capital; 3 king,
// capital, the visitor's table row; 5 the other nation's king, the newcomer; 6 king, best
// general, newcomer, and word 3 set to 1 when the player accepts him.
struct StoryEventArgs {
  static constexpr int kWordCount = 10;
  std::uintptr_t words[kWordCount] = {};
  void Set(int i, const void* record) { words[i] = reinterpret_cast<std::uintptr_t>(record); }
  template <class T>
  T* Get(int i) const {
    return reinterpret_cast<T*>(words[i]);
  }
};

// One visitor of old: the region he comes to, his culture sphere, his name, the technology he
// teaches and his face.
struct AncientVisitor {
  u8 region;
  u8 sphere;
  const char* name;
  u8 technology;
  u16 face;
};
constexpr int kAncientVisitorCount = 7;
extern const AncientVisitor AncientVisitorTable[kAncientVisitorCount];
// The ten technologies' names.
extern const char* const kTechnologyNames[10];

class CStoryEventScene : public CScene {
 public:
  static constexpr u32 kKindCount = 7;
  explicit CStoryEventScene(u32 kind);
  ~CStoryEventScene() override;
  // Shows the staging in the scene window, back when it has ended.
  void Run(StoryEventArgs* args);
  void Play() override;
  void Step() override;
  u8 Kind() const { return m_kind; }

 private:
  void PlayKind0();
  void PlayKind1();
  void PlayKind2();
  void PlayKind3();
  void PlayKind4();
  void PlayKind5();
  void PlayKind6();
  void FadeOut();
  void FadeIn();
  void Hall(const CCity* city, u32 plus);
  void Empty();

  u8 m_kind;
  StoryEventArgs* m_args = nullptr;
};

// How the special events run a story-event scene: by default the scene itself; tests replace
// the entry to record the kind and the block and to answer kind 6.
struct CStoryEventSceneServices {
  void (*m_run)(u32 kind, StoryEventArgs& args);
};
extern CStoryEventSceneServices g_StoryEventSceneServices;
void ResetStoryEventSceneServices();
// Builds the scene of the kind, runs it on the block and destroys it.
void RunStoryEventScene(u32 kind, StoryEventArgs& args);
