// Smoke test of the SDL2_mixer device (run with SDL_AUDIODRIVER=dummy).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio_test_files.h"

using audio_test::MakeWave;
using audio_test::TempDataFolder;
using audio_test::WriteBytes;

namespace {

// Polls about every 5 ms and returns true at the first false reading, or false once limitMs has
// passed. The mixer plays in real time, so the tests wait for an end instead of trusting one fixed
// sleep.
template <typename F>
bool BecomesFalse(F playing, int limitMs = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (playing()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class AudioSdl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment; dummy is only the
    // default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WriteBytes(m_data.Path() / "a.wav", MakeWave(120));
    WriteBytes(m_data.Path() / "b.wav", MakeWave(80));
    WriteBytes(m_data.Path() / "long.wav", MakeWave(400));
    m_device = CreateSdlAudioDevice();
    // The skip returns from SetUp and leaves the test body out, so a machine without sound output
    // does not count as a failure.
    if (!m_device) GTEST_SKIP() << "no SDL audio output";
    // The mixer is one per process.
    EXPECT_EQ(CreateSdlAudioDevice(), nullptr);
  }
  std::string File(const char* name) const { return (m_data.Path() / name).string(); }

  TempDataFolder m_data;
  // Declared after m_data and so destroyed before it: the device is gone when the folder with its
  // files is removed.
  std::unique_ptr<CAudioDevice> m_device;
};

}  // namespace

TEST_F(AudioSdl, SoundsPlayStopAndEnd) {
  EXPECT_EQ(m_device->LoadSound(File("missing.wav")), 0);
  const int a = m_device->LoadSound(File("long.wav"));
  const int b = m_device->LoadSound(File("a.wav"));
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  ASSERT_TRUE(m_device->PlaySound(a, false));
  ASSERT_TRUE(m_device->PlaySound(b, true));
  EXPECT_TRUE(m_device->IsSoundPlaying(a));
  EXPECT_TRUE(BecomesFalse([&] { return m_device->IsSoundPlaying(a); }));
  // The 400 ms sound has ended by now, so this 120 ms one must have started again at least twice.
  EXPECT_TRUE(m_device->IsSoundPlaying(b));  // looping
  m_device->StopSound(b);
  EXPECT_FALSE(m_device->IsSoundPlaying(b));
  m_device->FreeSound(a);
  EXPECT_FALSE(m_device->PlaySound(a, false));
  m_device->FreeSound(b);
}

TEST_F(AudioSdl, MusicEndsRepeatsAndQueues) {
  EXPECT_FALSE(m_device->PlayMusic(File("missing.wav"), false));
  EXPECT_FALSE(m_device->IsMusicPlaying());

  ASSERT_TRUE(m_device->PlayMusic(File("long.wav"), false));
  EXPECT_TRUE(m_device->IsMusicPlaying());
  EXPECT_TRUE(BecomesFalse([&] { return m_device->IsMusicPlaying(); }));

  // A repeating stream starts its next passes by itself.
  ASSERT_TRUE(m_device->PlayMusic(File("b.wav"), true));
  // More than three passes of the 80 ms file, so music still playing here must have restarted.
  Pause(300);
  EXPECT_TRUE(m_device->IsMusicPlaying());
  ASSERT_TRUE(m_device->PauseMusic());
  // Paused music counts as not playing, though it can still be resumed.
  EXPECT_FALSE(m_device->IsMusicPlaying());
  ASSERT_TRUE(m_device->ResumeMusic());
  EXPECT_TRUE(m_device->IsMusicPlaying());

  // Something queued ends the repetition after the current pass.
  ASSERT_TRUE(m_device->QueueMusic(File("a.wav"), false));
  // The rest of the 80 ms pass and then 120 ms of a.wav are left. If the repetition went on, the 3
  // s limit would run out and this would fail.
  EXPECT_TRUE(BecomesFalse([&] { return m_device->IsMusicPlaying(); }));

  ASSERT_TRUE(m_device->PlayMusic(File("a.wav"), true));
  m_device->StopMusic();
  EXPECT_FALSE(m_device->IsMusicPlaying());
  // Unlike a pause, a stop leaves nothing to resume.
  EXPECT_FALSE(m_device->ResumeMusic());
}

TEST_F(AudioSdl, AStreamIsTakenByTheMixer) {
  int rate = 0, channels = 0;
  m_device->GetStreamFormat(&rate, &channels);
  ASSERT_GT(rate, 0);
  auto stream = m_device->OpenStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(m_device->OpenStream(), nullptr);
  EXPECT_EQ(stream->GetRate(), rate);
  EXPECT_EQ(stream->GetChannels(), channels);
  // 300 ms of sound: at 44100 Hz, 13230 frames. A frame holds one sample per channel, hence the
  // larger buffer below.
  const std::size_t frames = static_cast<std::size_t>(rate) * 3 / 10;
  std::vector<std::int16_t> tone(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i / 50) % 2 ? 3000 : -3000);
  stream->Queue(tone.data(), frames);
  stream->Queue(tone.data(), frames);
  EXPECT_EQ(stream->Skip(frames), frames);  // the first 300 ms are never heard
  EXPECT_TRUE(BecomesFalse([&] { return stream->GetQueuedFrames() > 0; }));
  // Two blocks were queued and one skipped. Only the block that was heard counts as played.
  EXPECT_EQ(stream->GetPlayedFrames(), frames);
  // Sounds still play beside it.
  const int a = m_device->LoadSound(File("a.wav"));
  ASSERT_TRUE(m_device->PlaySound(a, false));
  EXPECT_TRUE(m_device->IsSoundPlaying(a));
  // The device gives out one stream at a time, so this one must go before the next can open.
  stream.reset();
  EXPECT_NE(m_device->OpenStream(), nullptr);
  m_device->FreeSound(a);
}
