// Choosing and sharing the audio device.
#include <cstdlib>
#include <cstring>

#include "platform/audio/Audio.h"

namespace {

// Hands out one audio device to all who ask. An override wins while set; otherwise the live device
// is reused, or a new one is opened and remembered only weakly, so it closes when its last user
// lets go.
struct DeviceChoice {
  std::weak_ptr<CAudioDevice> shared;
  std::shared_ptr<CAudioDevice> override;
};

DeviceChoice& Choice() {
  static DeviceChoice choice;
  return choice;
}

bool Headless() {
  const char* value = std::getenv("TARVAS3_HEADLESS");
  // Unset, empty and "0" all leave the SDL device as first choice.
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

std::shared_ptr<CAudioDevice> AcquireAudioDevice() {
  DeviceChoice& choice = Choice();
  if (choice.override) return choice.override;
  if (std::shared_ptr<CAudioDevice> device = choice.shared.lock()) return device;
  std::unique_ptr<CAudioDevice> opened;
  if (!Headless()) opened = CreateSdlAudioDevice();
  if (!opened) opened = CreateSilentAudioDevice();
  std::shared_ptr<CAudioDevice> device(std::move(opened));
  choice.shared = device;
  return device;
}

void SetAudioDeviceOverride(std::shared_ptr<CAudioDevice> device) { Choice().override = std::move(device); }
