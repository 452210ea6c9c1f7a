// The sound manager: background music as disc tracks and the 62 sound effects.
#pragma once
#include "platform/audio/DSound.h"
#include "platform/WinTypes.h"

class CSoundManager {
 public:
  static constexpr int kMusicCount = 18;
  static constexpr int kEffectCount = 62;
  static constexpr int kVoicesPerEffect = 4;

  CSoundManager();

  // Start and end.
  bool Init(BOOL noCD, BOOL noEffects);
  bool InitEffects();
  void Terminate();
  void CloseCDDevice();
  void TerminateEffects();
  char GetDriveLetter() const;

  // Music.
  bool StartMusic(int id, BOOL repeat, BOOL queued);
  int PlayMusic(int id, BOOL repeat, BOOL queued);
  void StopMusic(int flag);
  BOOL PauseMusic();
  BOOL ResumeMusic();
  BOOL IsMusicPlaying();
  int CurrentMusic() const { return m_playing; }
  void SetMusicOn(BOOL on);
  bool PlayTrack(int id, BOOL repeat, BOOL queued);

  // Effects.
  bool PlayEffect(int id, BOOL loop, int count, int delay);
  void StopEffect(int id, int stopFlag, BOOL close);
  bool IsEffectPlaying(int id);
  void WaitEffect(int id, int ignored);
  void SetEffectsOn(BOOL on);
  bool StartVoices(int id, BOOL loop, int count, int delay);
  void StopVoices(int id, int stopFlag, BOOL close);
  bool IsLastEffectSounding(int id) const;

  BOOL IsMusicOn() const { return m_musicOn; }
  BOOL IsEffectsOn() const { return m_effectsOn; }
  int LastEffect() const { return m_lastEffect; }

  // The compiled-in tables: the disc track of a music id (0 none), the file name of an effect
  // (null outside 0..61) and its length in milliseconds (0 outside 0..61).
  static int MusicTrack(int id);
  static const char* EffectFileName(int id);
  static DWORD EffectLength(int id);

 private:
  void RecordRequest(int id, BOOL repeat, BOOL queued);
  bool CDDeviceOpen() const { return !m_noCD && m_cdDevice != -1; }
  bool EffectsUsable() const { return m_effectsOn && !m_noEffects; }

  BOOL m_noCD;
  BOOL m_noEffects;
  BOOL m_musicOn;
  BOOL m_effectsOn;
  int m_mainRequest;
  int m_queuedRequest;
  int m_playing;
  BOOL m_mainRepeat;
  BOOL m_queuedRepeat;
  int m_cdDevice;
  DSHANDLE m_effectsLibrary;
  DSHANDLE m_voices[kEffectCount][kVoicesPerEffect];
  int m_lastEffect;
  DWORD m_startTick;
};

// The one sound manager of the program.
extern CSoundManager theSoundManager;
