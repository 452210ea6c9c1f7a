// The CD-audio library over the shared audio device.
#include "platform/audio/CDAudio.h"

#include <cstdio>
#include <memory>

#include "platform/audio/Audio.h"

namespace {

constexpr int kDevice = 1;  // the handle of the one device

// Two steps stand before playback: CDAudioInitialize fills `output`, then CDAudioOpen sets `open`.
// The device is shared, so letting go of it here doesn't by itself close it.
struct CDAudioState {
  std::shared_ptr<CAudioDevice> output;
  bool open = false;
};

CDAudioState& State() {
  static CDAudioState state;
  return state;
}

// The gate for calls that take a device handle: null unless the handle is 1 and the device was
// opened. While `open` is set `output` is held, since CDAudioOpen refuses without it and
// CDAudioTerminate closes first.
CAudioDevice* OpenDevice(int device) {
  CDAudioState& s = State();
  return s.open && device == kDevice ? s.output.get() : nullptr;
}

}  // namespace

std::string CDAudioTrackFile(int track) {
  // The range keeps the number at two digits, so track 2 gives "music/Track02.ogg".
  if (track < 1 || track > 99) return {};
  static const char* const kKinds[] = {"ogg", "flac", "wav", "mp3"};
  // The first kind found wins: with both an .ogg and a .wav of a track, the .ogg plays.
  for (const char* kind : kKinds) {
    char name[32];
    std::snprintf(name, sizeof name, "music/Track%02d.%s", track, kind);
    std::string path = FindAudioDataFile(name);
    if (!path.empty()) return path;
  }
  return {};
}

BOOL CDAudioInitialize() {
  CDAudioState& s = State();
  // A repeated call keeps the device it already has.
  if (!s.output) s.output = AcquireAudioDevice();
  return s.output ? TRUE : FALSE;
}

void CDAudioTerminate() {
  CDAudioState& s = State();
  // Closing comes first because it needs `output` to stop the music, which could otherwise play on
  // in the shared device.
  if (s.open) CDAudioClose(kDevice);
  s.output.reset();
}

int CDAudioGetNumDrives() { return State().output ? 1 : 0; }

char CDAudioGetDriveLetter(int device) { return OpenDevice(device) != nullptr ? kCDAudioDriveLetter : 0; }

int CDAudioOpen(int drive) {
  CDAudioState& s = State();
  if (!s.output || drive != 0) return -1;
  s.open = true;
  return kDevice;
}

BOOL CDAudioPlayTrack(int device, int track, BOOL repeat) {
  CAudioDevice* output = OpenDevice(device);
  if (output == nullptr) return FALSE;
  const std::string file = CDAudioTrackFile(track);
  if (file.empty()) {
    // A track without a file still ends the music before it, so that silence follows.
    output->StopMusic();
    return FALSE;
  }
  return output->PlayMusic(file, repeat != FALSE) ? TRUE : FALSE;
}

BOOL CDAudioNextPlayTrack(int device, int track, BOOL repeat) {
  CAudioDevice* output = OpenDevice(device);
  if (output == nullptr) return FALSE;
  const std::string file = CDAudioTrackFile(track);
  // Unlike CDAudioPlayTrack, a missing file leaves the current music alone.
  if (file.empty()) return FALSE;
  return output->QueueMusic(file, repeat != FALSE) ? TRUE : FALSE;
}

BOOL CDAudioIsPlaying(int device) {
  CAudioDevice* output = OpenDevice(device);
  return output != nullptr && output->IsMusicPlaying() ? TRUE : FALSE;
}

BOOL CDAudioPause(int device) {
  CAudioDevice* output = OpenDevice(device);
  return output != nullptr && output->PauseMusic() ? TRUE : FALSE;
}

BOOL CDAudioResume(int device) {
  CAudioDevice* output = OpenDevice(device);
  return output != nullptr && output->ResumeMusic() ? TRUE : FALSE;
}

BOOL CDAudioStop(int device, int /*flag*/) {
  CAudioDevice* output = OpenDevice(device);
  if (output == nullptr) return FALSE;
  output->StopMusic();
  return TRUE;
}

BOOL CDAudioClose(int device) {
  CAudioDevice* output = OpenDevice(device);
  if (output == nullptr) return FALSE;
  output->StopMusic();
  State().open = false;
  return TRUE;
}
