// The audio device over SDL2_mixer.
//
// Each sound is its own chunk, so the channel it was last given tells whether it still plays.
// Music plays one pass at a time: when a pass ends, SDL's finished hook (on the audio thread)
// asks SDL's timer thread to start the next pass of a looping stream or the queued stream,
// because the mixer may not be called from the hook itself. A generation count makes a request
// that was overtaken by a later play or stop do nothing.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/Audio.h"

namespace {

struct MusicState {
  std::mutex mutex;  // guards the fields below the atomics
  std::atomic<unsigned> generation{0};
  std::atomic<bool> halting{false};      // the stream is being stopped
  std::atomic<bool> continues{false};    // a finished pass is followed by another
  std::atomic<bool> passPending{false};  // the next pass is about to start
  Mix_Music* current = nullptr;
  bool loop = false;
  Mix_Music* queued = nullptr;
  bool queuedLoop = false;
  bool paused = false;
};

// Reached from SDL's threads, so it lives for the whole run.
MusicState& Music() {
  static MusicState* const state = new MusicState;
  return *state;
}

std::atomic<bool> g_open{false};

Uint32 SDLCALL StartNextPass(Uint32 /*interval*/, void* param) {
  MusicState& m = Music();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(param)) != m.generation.load()) return 0;
  m.passPending = false;
  if (m.queued != nullptr) {
    if (m.current != nullptr) Mix_FreeMusic(m.current);
    m.current = m.queued;
    m.loop = m.queuedLoop;
    m.queued = nullptr;
  } else if (m.current == nullptr || !m.loop) {
    return 0;
  }
  m.continues = m.loop;
  if (Mix_PlayMusic(m.current, 0) != 0) {
    Mix_FreeMusic(m.current);
    m.current = nullptr;
    m.continues = false;
  } else if (m.paused) {
    Mix_PauseMusic();
  }
  return 0;
}

void SDLCALL OnMusicFinished() {
  MusicState& m = Music();
  // The generation is read before the halting flag, which is set before the generation changes.
  const unsigned generation = m.generation.load();
  if (m.halting.load() || !m.continues.load()) return;
  m.passPending = true;
  if (SDL_AddTimer(1, StartNextPass, reinterpret_cast<void*>(static_cast<std::uintptr_t>(generation))) == 0) {
    m.passPending = false;
  }
}

class CSdlAudioDevice final : public CAudioDevice {
 public:
  ~CSdlAudioDevice() override {
    StopMusic();
    for (auto& entry : m_sounds) Mix_FreeChunk(entry.second.chunk);
    m_sounds.clear();
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
    g_open = false;
  }

  int LoadSound(const std::string& path) override {
    if (path.empty()) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) return 0;
    const int id = m_nextSound++;
    m_sounds[id] = Sound{chunk, -1};
    return id;
  }

  void FreeSound(int sound) override {
    auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) return;
    StopSound(sound);
    Mix_FreeChunk(it->second.chunk);
    m_sounds.erase(it);
  }

  bool PlaySound(int sound, bool loop) override {
    auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) return false;
    StopSound(sound);
    int channel = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    if (channel < 0) {
      // Every channel is busy: make more.
      const int count = Mix_AllocateChannels(-1);
      if (count < 256) Mix_AllocateChannels(count * 2);
      channel = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    }
    it->second.channel = channel;
    return channel >= 0;
  }

  void StopSound(int sound) override {
    if (IsSoundPlaying(sound)) Mix_HaltChannel(m_sounds[sound].channel);
  }

  bool IsSoundPlaying(int sound) override {
    auto it = m_sounds.find(sound);
    if (it == m_sounds.end() || it->second.channel < 0) return false;
    const int channel = it->second.channel;
    return Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == it->second.chunk;
  }

  bool PlayMusic(const std::string& path, bool loop) override {
    MusicState& m = Music();
    std::lock_guard<std::mutex> lock(m.mutex);
    return StartLocked(path, loop);
  }

  bool QueueMusic(const std::string& path, bool loop) override {
    MusicState& m = Music();
    std::lock_guard<std::mutex> lock(m.mutex);
    if (!SoundingLocked() && !m.paused) return StartLocked(path, loop);
    Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (music == nullptr) return false;
    if (m.queued != nullptr) Mix_FreeMusic(m.queued);
    m.queued = music;
    m.queuedLoop = loop;
    m.continues = true;
    return true;
  }

  void StopMusic() override {
    MusicState& m = Music();
    std::lock_guard<std::mutex> lock(m.mutex);
    HaltLocked();
  }

  bool PauseMusic() override {
    MusicState& m = Music();
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.paused || !SoundingLocked()) return false;
    Mix_PauseMusic();
    m.paused = true;
    return true;
  }

  bool ResumeMusic() override {
    MusicState& m = Music();
    std::lock_guard<std::mutex> lock(m.mutex);
    if (!m.paused || m.current == nullptr) return false;
    Mix_ResumeMusic();
    m.paused = false;
    return true;
  }

  bool IsMusicPlaying() override {
    MusicState& m = Music();
    std::lock_guard<std::mutex> lock(m.mutex);
    return !m.paused && SoundingLocked();
  }

 private:
  struct Sound {
    Mix_Chunk* chunk;
    int channel;  // the channel it was last given, -1 none
  };

  static bool SoundingLocked() {
    MusicState& m = Music();
    return m.current != nullptr && (Mix_PlayingMusic() != 0 || m.passPending.load());
  }

  // Stops and frees the streams. Once the halt returns no hook of the old stream is running,
  // and any pass it asked for carries an old generation.
  static void HaltLocked() {
    MusicState& m = Music();
    m.halting = true;
    ++m.generation;
    Mix_HaltMusic();
    m.halting = false;
    if (m.current != nullptr) Mix_FreeMusic(m.current);
    if (m.queued != nullptr) Mix_FreeMusic(m.queued);
    m.current = nullptr;
    m.queued = nullptr;
    m.continues = false;
    m.passPending = false;
    m.paused = false;
  }

  static bool StartLocked(const std::string& path, bool loop) {
    MusicState& m = Music();
    HaltLocked();
    Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (music != nullptr) {
      m.current = music;
      m.loop = loop;
      m.continues = loop;
      if (Mix_PlayMusic(music, 0) != 0) {
        Mix_FreeMusic(music);
        m.current = nullptr;
        m.continues = false;
      }
    }
    return m.current != nullptr;
  }

  std::map<int, Sound> m_sounds;
  int m_nextSound = 1;
};

}  // namespace

std::unique_ptr<CAudioDevice> CreateSdlAudioDevice() {
  if (g_open.exchange(true)) return nullptr;  // the mixer is one for the process
  if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) {
    g_open = false;
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
    g_open = false;
    return nullptr;
  }
  Mix_AllocateChannels(16);
  Mix_HookMusicFinished(OnMusicFinished);
  return std::make_unique<CSdlAudioDevice>();
}
