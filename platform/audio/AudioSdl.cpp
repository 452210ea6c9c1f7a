// The audio device over SDL2_mixer.
//
// Each sound is its own chunk, so the channel it was last given tells whether it still plays.
// Music plays one pass at a time: when a pass ends, SDL's finished hook (on the audio thread)
// asks SDL's timer thread to start the next pass of a looping stream or the queued stream,
// because the mixer may not be called from the hook itself. A generation count makes a request
// that was overtaken by a later play or stop do nothing.
//
// The sample stream plays on mixer channel 0, kept out of the sounds' reach: a looping chunk of
// silence there is overwritten by an effect that takes the stream's queue (on the audio thread).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio/Audio.h"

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

constexpr int kStreamChannel = 0;

// What the stream's effect and the stream object share; the effect runs on the audio thread.
struct StreamShared {
  std::mutex mutex;
  std::deque<std::int16_t> queue;
  std::size_t silence = 0;    // frames of silence before the queue
  std::uint64_t played = 0;   // frames heard, up to the last buffer taken
  std::uint64_t lastTaken = 0;  // frames of sound in that buffer
  Uint64 lastTick = 0;          // when it was taken
  int channels = 2;
  int rate = 44100;
};

void SDLCALL StreamEffect(int, void* stream, int len, void* udata) {
  auto* shared = static_cast<StreamShared*>(udata);
  auto* out = static_cast<std::int16_t*>(stream);
  const std::size_t samples = static_cast<std::size_t>(len) / sizeof(std::int16_t);
  std::lock_guard<std::mutex> lock(shared->mutex);
  const std::size_t channels = static_cast<std::size_t>(shared->channels);
  std::size_t frames = samples / channels;
  std::size_t at = 0;
  const std::size_t quiet = std::min(frames, shared->silence);
  std::memset(out, 0, quiet * channels * sizeof(std::int16_t));
  shared->silence -= quiet;
  at += quiet * channels;
  frames -= quiet;
  const std::size_t heard = std::min(frames, shared->queue.size() / channels);
  std::copy_n(shared->queue.begin(), heard * channels, out + at);
  shared->queue.erase(shared->queue.begin(), shared->queue.begin() + static_cast<std::ptrdiff_t>(heard * channels));
  at += heard * channels;
  std::memset(out + at, 0, (samples - at) * sizeof(std::int16_t));
  shared->played += shared->lastTaken;
  shared->lastTaken = heard;
  shared->lastTick = SDL_GetTicks64();
}

class CSdlAudioStream final : public CAudioStream {
 public:
  CSdlAudioStream(std::unique_ptr<StreamShared> shared, Mix_Chunk* silence, std::vector<std::uint8_t> silenceBytes,
                  bool* open)
      : m_shared(std::move(shared)), m_chunk(silence), m_silenceBytes(std::move(silenceBytes)), m_open(open) {
    *m_open = true;
  }
  ~CSdlAudioStream() override {
    Mix_HaltChannel(kStreamChannel);
    Mix_UnregisterAllEffects(kStreamChannel);
    Mix_FreeChunk(m_chunk);
    *m_open = false;
  }

  int GetRate() const override { return m_shared->rate; }
  int GetChannels() const override { return m_shared->channels; }

  void Queue(const std::int16_t* samples, std::size_t frames) override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queue.insert(m_shared->queue.end(), samples, samples + frames * static_cast<std::size_t>(m_shared->channels));
  }
  std::size_t GetQueuedFrames() override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->queue.size() / static_cast<std::size_t>(m_shared->channels) + Unheard();
  }
  std::uint64_t GetPlayedFrames() override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->played + m_shared->lastTaken - Unheard();
  }
  std::size_t Skip(std::size_t frames) override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    const std::size_t channels = static_cast<std::size_t>(m_shared->channels);
    const std::size_t gone = std::min(frames, m_shared->queue.size() / channels);
    m_shared->queue.erase(m_shared->queue.begin(), m_shared->queue.begin() + static_cast<std::ptrdiff_t>(gone * channels));
    return gone;
  }
  void Delay(std::size_t frames) override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->silence += frames;
  }
  void Clear() override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queue.clear();
    m_shared->silence = 0;
  }

 private:
  // Of the buffer taken last, the frames that have not sounded yet: it sounds from when it was
  // taken, at the stream's rate.
  std::uint64_t Unheard() const {
    const Uint64 elapsed = SDL_GetTicks64() - m_shared->lastTick;
    const std::uint64_t sounded = elapsed * static_cast<std::uint64_t>(m_shared->rate) / 1000;
    return m_shared->lastTaken > sounded ? m_shared->lastTaken - sounded : 0;
  }

  std::unique_ptr<StreamShared> m_shared;
  Mix_Chunk* m_chunk;
  std::vector<std::uint8_t> m_silenceBytes;  // the chunk's samples
  bool* m_open;
};

class CSdlAudioDevice final : public CAudioDevice {
 public:
  void GetStreamFormat(int* rate, int* channels) override {
    Uint16 format = 0;
    if (Mix_QuerySpec(rate, &format, channels) == 0) CAudioDevice::GetStreamFormat(rate, channels);
  }

  std::unique_ptr<CAudioStream> OpenStream() override {
    if (m_streamOpen) return nullptr;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) return nullptr;
    auto shared = std::make_unique<StreamShared>();
    shared->rate = rate;
    shared->channels = channels;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(4096 * channels) * sizeof(std::int16_t), 0);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes.data(), static_cast<Uint32>(bytes.size()));
    if (chunk == nullptr) return nullptr;
    if (Mix_PlayChannel(kStreamChannel, chunk, -1) != kStreamChannel ||
        Mix_RegisterEffect(kStreamChannel, StreamEffect, nullptr, shared.get()) == 0) {
      Mix_HaltChannel(kStreamChannel);
      Mix_FreeChunk(chunk);
      return nullptr;
    }
    return std::make_unique<CSdlAudioStream>(std::move(shared), chunk, std::move(bytes), &m_streamOpen);
  }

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
  bool m_streamOpen = false;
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
  Mix_ReserveChannels(1);  // channel 0 is the sample stream's
  Mix_HookMusicFinished(OnMusicFinished);
  return std::make_unique<CSdlAudioDevice>();
}
