// The sound-effect library over the shared audio device.
#include "platform/audio/DSound.h"

#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace {

// DSoundInitialize takes the shared device and gives out `library`; DSoundOpen then adds voices
// under it. Both counters go on rising after a close or terminate, so an old handle doesn't come
// to mean something new.
struct DSoundState {
  std::shared_ptr<CAudioDevice> output;
  DSHANDLE library = 0;
  DSHANDLE nextLibrary = 1;
  DSHANDLE nextVoice = 1;
  std::map<DSHANDLE, int> voices;  // voice handle -> the device's sound
};

DSoundState& State() {
  static DSoundState state;
  return state;
}

// Returns 0 for an unknown voice. A nonzero result also means `output` is held, because voices are
// added only under an open library and cleared before the device is let go.
int VoiceSound(DSHANDLE voice) {
  DSoundState& s = State();
  auto it = s.voices.find(voice);
  return it == s.voices.end() ? 0 : it->second;
}

}  // namespace

DSHANDLE DSoundInitialize(HWND /*window*/, DWORD /*flags*/) {
  DSoundState& s = State();
  // Initialising again gives the same handle and keeps no count, so one DSoundTerminate ends it
  // for all callers.
  if (s.library != 0) return s.library;
  s.output = AcquireAudioDevice();
  if (!s.output) return 0;
  s.library = s.nextLibrary++;
  return s.library;
}

DSHANDLE DSoundOpen(DSHANDLE library, LPCSTR fileName) {
  DSoundState& s = State();
  // `nextVoice` is 0 only after the counter has wrapped; opening stops there, so no handle is 0 or
  // used twice.
  if (library == 0 || library != s.library || fileName == nullptr || s.nextVoice == 0) return 0;
  const std::string path = FindAudioDataFile(fileName);
  if (path.empty()) return 0;
  const int sound = s.output->LoadSound(path);
  if (sound == 0) return 0;
  const DSHANDLE voice = s.nextVoice++;
  s.voices[voice] = sound;
  return voice;
}

BOOL DSoundPlay(DSHANDLE voice, BOOL loop) {
  const int sound = VoiceSound(voice);
  return sound != 0 && State().output->PlaySound(sound, loop != FALSE) ? TRUE : FALSE;
}

BOOL DSoundStop(DSHANDLE voice, int /*flag*/) {
  const int sound = VoiceSound(voice);
  if (sound == 0) return FALSE;
  State().output->StopSound(sound);
  return TRUE;
}

BOOL DSoundClose(DSHANDLE voice) {
  const int sound = VoiceSound(voice);
  if (sound == 0) return FALSE;
  DSoundState& s = State();
  s.output->FreeSound(sound);
  s.voices.erase(voice);
  return TRUE;
}

void DSoundTerminate(DSHANDLE library) {
  DSoundState& s = State();
  if (library == 0 || library != s.library) return;
  // The shared device may live on for other users, so its sounds are freed one by one.
  for (const auto& entry : s.voices) s.output->FreeSound(entry.second);
  s.voices.clear();
  s.output.reset();
  s.library = 0;
}
