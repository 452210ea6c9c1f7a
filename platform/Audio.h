// The audio output under the CD-audio and sound-effect functions.
//
// One device is shared by both: the first of them to start opens it, the last to end closes it.
// On a screen it is SDL2_mixer; headless (TARVAS3_HEADLESS=1) or when no audio output can be
// opened it is a silent device that still keeps time by the program's clock, so that "is playing"
// and waits behave as with sound.
#pragma once
#include <memory>
#include <string>

#include "platform/WinTypes.h"

class CAudioDevice {
 public:
  virtual ~CAudioDevice() = default;

  // Sounds are loaded whole from a file; each plays on at most one voice at a time.
  virtual int LoadSound(const std::string& path) = 0;  // 0 when the file cannot be loaded
  virtual void FreeSound(int sound) = 0;               // stops it first
  virtual bool PlaySound(int sound, bool loop) = 0;    // from the start, also when it is playing
  virtual void StopSound(int sound) = 0;
  virtual bool IsSoundPlaying(int sound) = 0;

  // One music stream. A queued stream follows when the current one ends its pass (a looping
  // stream ends its pass when something is queued behind it); with nothing playing it starts
  // at once.
  virtual bool PlayMusic(const std::string& path, bool loop) = 0;
  virtual bool QueueMusic(const std::string& path, bool loop) = 0;
  virtual void StopMusic() = 0;                        // also drops the queued stream
  virtual bool PauseMusic() = 0;                       // false when nothing was sounding
  virtual bool ResumeMusic() = 0;                      // false when nothing was paused
  virtual bool IsMusicPlaying() = 0;                   // sounding, not paused
};

std::unique_ptr<CAudioDevice> CreateSdlAudioDevice();  // null when no audio output opens
std::unique_ptr<CAudioDevice> CreateSilentAudioDevice();

// The shared device; opened on first use (never null).
std::shared_ptr<CAudioDevice> AcquireAudioDevice();
// Makes every later acquisition hand out this device (null: back to the usual choice).
void SetAudioDeviceOverride(std::shared_ptr<CAudioDevice> device);

// Length in milliseconds of the sound in a WAV file, from its header; false when the file is
// missing or is not a readable WAV file.
bool ReadWaveLength(const std::string& path, DWORD* milliseconds);

// The path of `relative` ("Se00.wav", "music/Track02.ogg") inside the data folder. Each part of
// the name that does not exist as written is matched ignoring letter case. Empty when no such
// file exists.
std::string FindAudioDataFile(const std::string& relative);
