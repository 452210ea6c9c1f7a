// The talk scenes of the historical events and the story chains: a numbered scene plays its
// script, a fixed sequence of speeches and cues, with its cast on a staged court or over a
// plain picture. The scripts are a table of steps that a small interpreter runs.
#pragma once
#include "events/scenes/Scene.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "world/Values.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

class CCity;
class CNation;

// Up to nine record pointers (persons, consorts, cities or nations, fixed per scene); a word
// that may be missing holds null.
struct TalkSceneCast {
  static constexpr int kWordCount = 9;
  const void* words[kWordCount] = {};
};

// Where a line is spoken.
enum TalkPanel : u8 {
  kTalkTopLeft = 0,
  kTalkBottomRight = 1,
  kTalkCentre = 2,
  kTalkConsortTopLeft = 3,
  kTalkConsortBottomRight = 4,
  kTalkNarration = 5,
};

// What a script does besides speaking.
enum TalkCue : u8 {
  kCueFade = 0,     // fade to the picture
  kCueEffect,       // a sound effect once
  kCueLoop,         // a sound effect looping
  kCueStop,         // a looping effect stopped
  kCueAwait,        // busy wait until the effect is silent
  kCueFinish,       // the sound manager's wait for the effect
  kCueMusic,        // music with repeat
  kCueWait,         // ticks
  kCueNight,        // the stage cleared, the night hall, the night caption
  kCueInset,        // the inset picture in the speech balloon
  kCueDarkPassage,  // the stage faded out, cleared, picture 25, faded in
  kCueBackground,   // the picture shown at once
};

class CEventTalkScene : public CScene {
 public:
  static constexpr const char* kCaption = "역사 이벤트";
  static constexpr u32 kColumns = 38;
  // Roles of a script beside the cast words 0-8.
  enum Role : u8 {
    kKing = 9,
    kAblest,
    kGuest1,
    kGuest2,
    kStock,
    kTemp1,
    kTemp2,
    kConsort,
    kNationOf,     // the scene's nation
    kOtherNation,  // scene 30's nation of more than ten cities
    kRoleCount,
    kNobody = 255,
  };

  explicit CEventTalkScene(u32 scene);
  ~CEventTalkScene() override;
  // Plays the scene's script with the cast, the caller's for the time of the call, in the
  // scene window; back when it has ended.
  void Run(const TalkSceneCast* cast);
  u8 Scene() const { return m_scene; }
  void Play() override;
  void Step() override;

  // Empties the list and takes up to n of the person's consorts, longest married first,
  // skipping the two given; the number taken.
  static int CollectConsorts(CWifeList& list, const CGeneral* person, int n, const CWife* skip1 = nullptr,
                             const CWife* skip2 = nullptr);
  // Scene 44's picture in the speech balloon, waiting like a speech.
  void ShowInsetPicture();
  // The record a role stands for in this scene (after staging); null when missing.
  const void* RoleRecord(u32 role) const { return role < kRoleCount ? m_roles[role] : nullptr; }

 protected:
  // What the script shows; a test's recording scene overrides them.
  virtual void Say(u32 panel, const void* speaker, u32 message, const char* text, u32 columns);
  virtual void Cue(u32 cue, u32 value);
  // Scene 38's offer: non-zero when the person accepts.
  virtual int Recruit(CGeneral* person, CGeneral* recruiter);
  // Runs the script that was set up; called by Play inside the window's first tick.
  void RunScript();
  void SetCast(const TalkSceneCast* cast) { m_cast = cast; }

 private:
  void SetUpRoles();
  void StageCourt(CGeneral* host, CWifeList& consorts, CGeneralList& guests, CCity* hall);
  void StageByHand(CGeneral* host, CGeneral* envoyLeader, CGeneral* third, CCity* hall);
  void MakeTemporaryGeneral(CGeneral& record, const CGeneral* from, CCity* city);
  void Empty();
  template <class T>
  T* Word(int k) const {
    return m_cast ? static_cast<T*>(const_cast<void*>(m_cast->words[k])) : nullptr;
  }

  u8 m_scene;
  const TalkSceneCast* m_cast = nullptr;
  const void* m_roles[kRoleCount] = {};
  CCity* m_hall = nullptr;
  CGeneral m_temp[2];
  CWife m_tempConsort;
  CAmbassadorUnit m_envoy;
  bool m_staged = false;
};

// The music the scene of the number plays with (the historical events' scenes by their event
// numbers); -1 keeps the music that plays.
int TalkSceneMusic(u32 scene);
// The number of steps of the scene's script; 0 for a number without one.
u32 TalkScriptLength(u32 scene);

// How the starters run a talk scene: null runs the scene itself; tests and tools put an entry
// here to record the number and the cast instead.
struct CTalkSceneServices {
  void (*m_run)(u32 scene, const TalkSceneCast& cast);
};
extern CTalkSceneServices g_TalkSceneServices;
void ResetTalkSceneServices();
