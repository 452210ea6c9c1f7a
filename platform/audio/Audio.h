// The audio output under the CD-audio and sound-effect functions.
//
// One device is shared by both: the first of them to start opens it, the last to end closes it.
// On a screen it is SDL2_mixer; headless (TARVAS3_HEADLESS=1) or when no audio output can be
// opened it is a silent device that still keeps time by the program's clock, so that "is playing"
// and waits behave as with sound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/WinTypes.h"

// A stream of 16-bit samples, interleaved by channel, at the device's rate and channels: the
// movies' sound. What is queued plays in order from where the stream is; an empty queue is
// silence that counts for nothing. Closing the object stops it.
class CAudioStream {
 public:
  virtual ~CAudioStream() = default;
  virtual int GetRate() const = 0;      // frames a second
  virtual int GetChannels() const = 0;  // samples a frame
  virtual void Queue(const std::int16_t* samples, std::size_t frames) = 0;
  virtual std::size_t GetQueuedFrames() = 0;   // queued and not heard yet
  virtual std::uint64_t GetPlayedFrames() = 0;  // heard since it opened (inserted silence not counted)
  // Throws queued frames away from the front (the sound is late); answers how many went.
  virtual std::size_t Skip(std::size_t frames) = 0;
  // Plays this much silence before what is queued (the sound is early).
  virtual void Delay(std::size_t frames) = 0;
  virtual void Clear() = 0;  // drops what is queued and the silence
};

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

  // One stream at a time beside the sounds and the music; null while another is open or when
  // it cannot start (and from a device without streams). The stream must go before the device.
  virtual std::unique_ptr<CAudioStream> OpenStream() { return nullptr; }
  // The rate and channels a stream will have.
  virtual void GetStreamFormat(int* rate, int* channels) {
    *rate = 44100;
    *channels = 2;
  }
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
