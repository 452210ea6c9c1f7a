// WAV headers: a sound effect file in the data folder, found by name as the sound-effect
// functions find it, its length read from its header, and loaded and played on the silent
// device, which keeps time by that length; then played as music.
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<CAudioDevice> device;
  if (!device) {
    FuzzSetUpFolders();
    device = CreateSilentAudioDevice();
  }
  FuzzWriteDataFile("se07.WAV", data, size);
  const std::string path = FindAudioDataFile("Se07.wav");
  FuzzCheck(!path.empty(), "the effect is found ignoring letter case");
  DWORD length = 0;
  const bool readable = ReadWaveLength(path, &length);
  const int sound = device->LoadSound(path);
  FuzzCheck((sound != 0) == readable, "the device loads what has a readable header");
  if (sound != 0) {
    device->PlaySound(sound, false);
    device->IsSoundPlaying(sound);
    device->PlaySound(sound, true);
    device->StopSound(sound);
    FuzzCheck(!device->IsSoundPlaying(sound), "a stopped sound is silent");
    device->FreeSound(sound);
  }
  // The same file as music: a stream whose length its header gives.
  if (device->PlayMusic(path, true)) {
    device->QueueMusic(path, false);
    device->IsMusicPlaying();
    device->PauseMusic();
    device->ResumeMusic();
  }
  device->StopMusic();
  return 0;
}
