// The silent audio device: nothing sounds, but every sound and stream "plays" for its length by
// the program's clock. Lengths come from WAV headers; a stream of another format has no known
// length and plays until it is stopped. A sample stream is heard at its rate by the clock.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/audio/Audio.h"
#include "platform/loop/Clock.h"

namespace {

// t1 is at or after t0 on the wrapping millisecond clock.
bool NotBefore(DWORD t1, DWORD t0) { return static_cast<LONG>(t1 - t0) >= 0; }

// Heard by the clock: from the last look, the time passed is turned into frames (silence first,
// then the queue); what the division leaves over carries to the next look.
class CSilentAudioStream final : public CAudioStream {
 public:
  explicit CSilentAudioStream(bool* open) : m_open(open), m_last(GetTickCount()) { *m_open = true; }
  ~CSilentAudioStream() override { *m_open = false; }

  int GetRate() const override { return kRate; }
  int GetChannels() const override { return kChannels; }

  void Queue(const std::int16_t*, std::size_t frames) override {
    Advance();
    m_queued += frames;
  }
  std::size_t GetQueuedFrames() override {
    Advance();
    return m_queued;
  }
  std::uint64_t GetPlayedFrames() override {
    Advance();
    return m_played;
  }
  std::size_t Skip(std::size_t frames) override {
    Advance();
    const std::size_t gone = std::min(frames, m_queued);
    m_queued -= gone;
    return gone;
  }
  void Delay(std::size_t frames) override {
    Advance();
    m_silence += frames;
  }
  void Clear() override {
    Advance();
    m_queued = 0;
    m_silence = 0;
  }

 private:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  void Advance() {
    const DWORD now = GetTickCount();
    const std::uint64_t units = static_cast<std::uint64_t>(now - m_last) * kRate + m_carry;
    m_last = now;
    m_carry = units % 1000;
    std::uint64_t frames = units / 1000;
    if (m_silence == 0 && m_queued == 0) {
      m_carry = 0;  // an empty stream waits: its time starts again with the next sound
      return;
    }
    const std::uint64_t quiet = std::min<std::uint64_t>(frames, m_silence);
    m_silence -= quiet;
    frames -= quiet;
    const std::uint64_t heard = std::min<std::uint64_t>(frames, m_queued);
    m_queued -= heard;
    m_played += heard;
  }

  bool* m_open;
  DWORD m_last;
  std::uint64_t m_carry = 0;
  std::size_t m_queued = 0;
  std::size_t m_silence = 0;
  std::uint64_t m_played = 0;
};

class CSilentAudioDevice final : public CAudioDevice {
 public:
  std::unique_ptr<CAudioStream> OpenStream() override {
    if (m_streamOpen) return nullptr;
    return std::make_unique<CSilentAudioStream>(&m_streamOpen);
  }

  int LoadSound(const std::string& path) override {
    DWORD length = 0;
    if (path.empty() || !ReadWaveLength(path, &length)) return 0;
    const int id = m_nextSound++;
    m_sounds[id] = Sound{length, false, false, 0};
    return id;
  }

  void FreeSound(int sound) override { m_sounds.erase(sound); }

  bool PlaySound(int sound, bool loop) override {
    auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) return false;
    it->second.playing = true;
    it->second.loop = loop;
    it->second.start = GetTickCount();
    return true;
  }

  void StopSound(int sound) override {
    auto it = m_sounds.find(sound);
    if (it != m_sounds.end()) it->second.playing = false;
  }

  bool IsSoundPlaying(int sound) override {
    auto it = m_sounds.find(sound);
    if (it == m_sounds.end() || !it->second.playing) return false;
    const Sound& s = it->second;
    if (s.loop || GetTickCount() - s.start < s.length) return true;
    it->second.playing = false;
    return false;
  }

  bool PlayMusic(const std::string& path, bool loop) override {
    StopMusic();
    std::optional<Stream> stream = OpenStream(path, loop);
    if (!stream) return false;
    Start(*stream, GetTickCount());
    return true;
  }

  bool QueueMusic(const std::string& path, bool loop) override {
    const DWORD now = GetTickCount();
    Advance(now);
    std::optional<Stream> stream = OpenStream(path, loop);
    if (!stream) return false;
    if (!m_current) {
      Start(*stream, now);
      return true;
    }
    m_queued = stream;
    // A looping stream ends the pass it is in.
    if (!m_end && m_current->known) {
      const DWORD at = m_paused ? m_pausedAt : now;
      const DWORD length = m_current->length;
      const DWORD passes = length == 0 ? 0 : (at - m_start) / length + 1;
      m_end = m_start + passes * length;
    }
    return true;
  }

  void StopMusic() override {
    m_current.reset();
    m_queued.reset();
    m_end.reset();
    m_paused = false;
  }

  bool PauseMusic() override {
    const DWORD now = GetTickCount();
    Advance(now);
    if (!m_current || m_paused) return false;
    m_paused = true;
    m_pausedAt = now;
    return true;
  }

  bool ResumeMusic() override {
    if (!m_current || !m_paused) return false;
    const DWORD held = GetTickCount() - m_pausedAt;
    m_start += held;
    if (m_end) *m_end += held;
    m_paused = false;
    return true;
  }

  bool IsMusicPlaying() override {
    Advance(GetTickCount());
    return m_current && !m_paused;
  }

 private:
  struct Sound {
    DWORD length;
    bool playing;
    bool loop;
    DWORD start;
  };

  struct Stream {
    bool known;     // the length is known
    DWORD length;
    bool loop;
  };

  static std::optional<Stream> OpenStream(const std::string& path, bool loop) {
    if (path.empty()) return std::nullopt;
    Stream stream{false, 0, loop};
    if (ReadWaveLength(path, &stream.length)) {
      stream.known = true;
    } else if (std::error_code error; !std::filesystem::is_regular_file(path, error)) {
      return std::nullopt;
    }
    return stream;
  }

  void Start(const Stream& stream, DWORD at) {
    m_current = stream;
    m_start = at;
    m_end.reset();
    if (stream.known && !stream.loop) m_end = at + stream.length;
  }

  // Moves the streams on to the time `now`.
  void Advance(DWORD now) {
    while (m_current && !m_paused && m_end && NotBefore(now, *m_end)) {
      const DWORD end = *m_end;
      if (m_queued) {
        const Stream next = *m_queued;
        m_queued.reset();
        Start(next, end);
      } else {
        m_current.reset();
        m_end.reset();
      }
    }
  }

  std::map<int, Sound> m_sounds;
  int m_nextSound = 1;
  bool m_streamOpen = false;
  std::optional<Stream> m_current;
  std::optional<Stream> m_queued;
  DWORD m_start = 0;
  std::optional<DWORD> m_end;  // when the current pass ends; none: plays until stopped
  bool m_paused = false;
  DWORD m_pausedAt = 0;
};

}  // namespace

std::unique_ptr<CAudioDevice> CreateSilentAudioDevice() { return std::make_unique<CSilentAudioDevice>(); }
