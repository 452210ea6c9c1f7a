// The silent audio device keeps time, and the CD-audio and sound-effect functions over it.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/CDAudio.h"
#include "platform/loop/Clock.h"
#include "platform/audio/DSound.h"
#include "platform/Platform.h"
#include "platform/audio_test_files.h"

using audio_test::MakeWave;
using audio_test::TempDataFolder;
using audio_test::WriteBytes;

namespace {

// Waits while `playing` holds, at most `limit` ms; returns the time waited.
template <typename F>
DWORD WaitWhile(F playing, DWORD limit = 3000) {
  // Ticks are compared as an unsigned difference, which stays right when GetTickCount wraps round
  // to 0.
  const DWORD start = GetTickCount();
  while (playing() && GetTickCount() - start < limit) Sleep(5);
  // Sleeping in steps makes the result overshoot a little. Callers therefore check the lower bound
  // exactly and leave the upper one loose.
  return GetTickCount() - start;
}

}  // namespace

// Each case is written to a file and read back. The length is the data size over the byte rate:
// MakeWave(150) holds 1200 bytes at 8000 per second, so 150 ms.
TEST(AudioWaveLength, ReadsTheLengthFromTheHeader) {
  TempDataFolder data;
  const auto dir = data.Path();
  struct Case {
    const char* name;
    std::vector<char> bytes;
    bool ok;
    DWORD ms;
  };
  // Only the first byte is spoiled, so a refusal can come from nothing but the RIFF tag.
  std::vector<char> notRiff = MakeWave(100);
  notRiff[0] = 'X';
  // The data chunk comes with no format chunk before it, so there is no byte rate to turn its 4
  // bytes into a time.
  std::vector<char> dataFirst = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4};
  const Case cases[] = {
      {"plain.wav", MakeWave(150), true, 150},
      {"padded.wav", MakeWave(80, 0, true), true, 80},
      {"short.wav", MakeWave(100, 80000), true, 100},  // declares 10 s, holds 100 ms
      {"notriff.wav", notRiff, false, 0},
      {"datafirst.wav", dataFirst, false, 0},
      {"empty.wav", {}, false, 0},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / c.name, c.bytes);
    // No case expects this value, so a reader that reports success without setting the length is
    // caught.
    DWORD ms = 12345;
    EXPECT_EQ(ReadWaveLength((dir / c.name).string(), &ms), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(ms, c.ms) << c.name;
    }
  }
  DWORD ms = 0;
  EXPECT_FALSE(ReadWaveLength((dir / "missing.wav").string(), &ms));
}

TEST(AudioDataFile, MatchesLetterCaseAndRefusesEscapes) {
  TempDataFolder data;
  WriteBytes(data.Path() / "Music" / "TRACK05.WAV", MakeWave(10));
  WriteBytes(data.Path() / "Se00.wav", MakeWave(10));
  EXPECT_EQ(FindAudioDataFile("Se00.wav"), (data.Path() / "Se00.wav").string());
  // Folder and file name both match without regard to case, and the result carries the spelling on
  // disk, which a case-sensitive file system needs to open it.
  EXPECT_EQ(FindAudioDataFile("music/Track05.wav"), (data.Path() / "Music" / "TRACK05.WAV").string());
  EXPECT_EQ(FindAudioDataFile("Se01.wav"), "");
  EXPECT_EQ(FindAudioDataFile("music"), "");  // a folder is not a file
  EXPECT_EQ(FindAudioDataFile("../Se00.wav"), "");
  EXPECT_EQ(FindAudioDataFile("/etc/passwd"), "");
  // Track 5 is looked up with two digits in the music folder, again in any letter case. A track
  // without a file gives an empty string.
  EXPECT_EQ(CDAudioTrackFile(5), (data.Path() / "Music" / "TRACK05.WAV").string());
  EXPECT_EQ(CDAudioTrackFile(6), "");
}

TEST(AudioSilentDevice, SoundPlaysForItsLength) {
  TempDataFolder data;
  const std::string wave = (data.Path() / "Se00.wav").string();
  WriteBytes(wave, MakeWave(150));
  auto device = CreateSilentAudioDevice();
  EXPECT_EQ(device->LoadSound((data.Path() / "none.wav").string()), 0);
  const int sound = device->LoadSound(wave);
  ASSERT_NE(sound, 0);
  EXPECT_FALSE(device->IsSoundPlaying(sound));
  ASSERT_TRUE(device->PlaySound(sound, false));
  const DWORD waited = WaitWhile([&] { return device->IsSoundPlaying(sound); });
  // The sound must not end before its 150 ms. The upper bound is wide because a busy machine may
  // wake the polling thread late.
  EXPECT_GE(waited, 150u);
  EXPECT_LT(waited, 1000u);

  // Looping goes on past the length until stopped.
  ASSERT_TRUE(device->PlaySound(sound, true));
  // 200 ms is past the 150 ms length, so a sound that did not loop would have ended.
  Sleep(200);
  EXPECT_TRUE(device->IsSoundPlaying(sound));
  device->StopSound(sound);
  EXPECT_FALSE(device->IsSoundPlaying(sound));
  device->FreeSound(sound);
  EXPECT_FALSE(device->PlaySound(sound, false));
}

// Runs the CD functions over a silent device. The override is in place before CDAudioInitialize,
// and TearDown clears it only after the library has been terminated.
class AudioSilentCD : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(m_data.Path() / "music" / "Track02.wav", MakeWave(150));
    WriteBytes(m_data.Path() / "music" / "Track03.wav", MakeWave(100));
    WriteBytes(m_data.Path() / "music" / "Track04.ogg", {'O', 'g', 'g', 'S'});  // length unknown
    SetAudioDeviceOverride(std::shared_ptr<CAudioDevice>(CreateSilentAudioDevice()));
    ASSERT_TRUE(CDAudioInitialize());
    // One drive is reported whatever the machine has, and its number is 0.
    ASSERT_EQ(CDAudioGetNumDrives(), 1);
    m_device = CDAudioOpen(0);
    ASSERT_NE(m_device, -1);
  }
  void TearDown() override {
    CDAudioClose(m_device);
    CDAudioTerminate();
    SetAudioDeviceOverride(nullptr);
  }
  bool Playing() const { return CDAudioIsPlaying(m_device) != FALSE; }

  TempDataFolder m_data;
  // The same value a failed open returns. TearDown runs even when an ASSERT in SetUp fails, so
  // CDAudioClose may be given it.
  int m_device = -1;
};

TEST_F(AudioSilentCD, TrackPlaysForItsLengthAndMissingTrackIsSilence) {
  EXPECT_EQ(CDAudioGetDriveLetter(m_device), kCDAudioDriveLetter);
  // A handle that was never opened has no drive letter.
  EXPECT_EQ(CDAudioGetDriveLetter(m_device + 1), 0);
  EXPECT_EQ(CDAudioOpen(1), -1);

  ASSERT_TRUE(CDAudioPlayTrack(m_device, 2, FALSE));
  EXPECT_TRUE(Playing());
  const DWORD waited = WaitWhile([&] { return Playing(); });
  EXPECT_GE(waited, 150u);
  EXPECT_LT(waited, 1000u);

  ASSERT_TRUE(CDAudioPlayTrack(m_device, 2, TRUE));
  EXPECT_FALSE(CDAudioPlayTrack(m_device, 5, TRUE));  // no file: the music stops
  // Track 2 was repeating and could not have ended by itself, so the silence comes from the failed
  // request.
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(CDAudioNextPlayTrack(m_device, 5, TRUE));
  EXPECT_FALSE(CDAudioPlayTrack(m_device + 1, 2, TRUE));

  // A file of unknown length plays until it is stopped.
  ASSERT_TRUE(CDAudioPlayTrack(m_device, 4, FALSE));
  Sleep(50);
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(CDAudioStop(m_device, 0));
  EXPECT_FALSE(Playing());
}

TEST_F(AudioSilentCD, QueuedTrackFollowsTheEndOfTheRepeatingPass) {
  // Taken before the track starts, so the time measured below cannot come out shorter than the
  // music.
  const DWORD start = GetTickCount();
  ASSERT_TRUE(CDAudioPlayTrack(m_device, 2, TRUE));
  Sleep(20);
  ASSERT_TRUE(CDAudioNextPlayTrack(m_device, 3, FALSE));
  // The rest of the 150 ms pass, then 100 ms of track 3.
  WaitWhile([&] { return Playing(); });
  // 150 ms for the whole pass of track 2 and 100 ms for track 3. Queuing 20 ms into the pass must
  // not cut it short.
  EXPECT_GE(GetTickCount() - start, 250u);
  // Had track 2 kept repeating, the wait would have lasted its full 3000 ms.
  EXPECT_LT(GetTickCount() - start, 1000u);

  // Queued with nothing playing: it starts at once.
  ASSERT_TRUE(CDAudioNextPlayTrack(m_device, 3, FALSE));
  EXPECT_TRUE(Playing());
  CDAudioStop(m_device, 0);
}

TEST_F(AudioSilentCD, PauseHoldsTheClock) {
  const DWORD start = GetTickCount();
  ASSERT_TRUE(CDAudioPlayTrack(m_device, 2, FALSE));
  ASSERT_TRUE(CDAudioPause(m_device));
  // Pausing twice is refused, and so is resuming twice below: each call reports whether it changed
  // anything.
  EXPECT_FALSE(CDAudioPause(m_device));
  // Longer than the whole track, so a clock that ran on through the pause would leave nothing to
  // resume.
  Sleep(200);
  EXPECT_FALSE(Playing());
  ASSERT_TRUE(CDAudioResume(m_device));
  EXPECT_FALSE(CDAudioResume(m_device));
  EXPECT_TRUE(Playing());  // the track's 150 ms did not run while paused
  WaitWhile([&] { return Playing(); });
  // 150 ms of track and 200 ms of pause.
  EXPECT_GE(GetTickCount() - start, 350u);
}

TEST(AudioSilentDSound, VoicesOpenAndCloseOverTheDataFolder) {
  TempDataFolder data;
  WriteBytes(data.Path() / "Se07.wav", MakeWave(50));
  SetAudioDeviceOverride(std::shared_ptr<CAudioDevice>(CreateSilentAudioDevice()));
  const DSHANDLE library = DSoundInitialize(nullptr, 0);
  ASSERT_NE(library, 0u);
  EXPECT_EQ(DSoundOpen(library, "Se08.wav"), 0u);
  // A handle that is not the library's opens nothing, even for a file that exists.
  EXPECT_EQ(DSoundOpen(library + 1, "Se07.wav"), 0u);
  const DSHANDLE a = DSoundOpen(library, "se07.WAV");
  const DSHANDLE b = DSoundOpen(library, "Se07.wav");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  // Both names reach the same file, yet each open gives a voice of its own, so closing one leaves
  // the other open.
  EXPECT_NE(a, b);
  EXPECT_TRUE(DSoundPlay(a, FALSE));
  EXPECT_TRUE(DSoundStop(a, 0));
  EXPECT_TRUE(DSoundClose(a));
  EXPECT_FALSE(DSoundClose(a));
  EXPECT_FALSE(DSoundPlay(a, FALSE));
  DSoundTerminate(library);
  EXPECT_FALSE(DSoundPlay(b, FALSE));  // closed with the library
  // The library handle is dead too, not only the voices opened from it.
  EXPECT_EQ(DSoundOpen(library, "Se07.wav"), 0u);
  SetAudioDeviceOverride(nullptr);
}

TEST(AudioDeviceChoice, OneDeviceIsSharedWhileInUse) {
  setenv("TARVAS3_HEADLESS", "1", 1);
  std::shared_ptr<CAudioDevice> a = AcquireAudioDevice();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AcquireAudioDevice(), a);
  ASSERT_TRUE(CDAudioInitialize());
  const DSHANDLE library = DSoundInitialize(nullptr, 0);
  ASSERT_NE(library, 0u);
  // Drops the test's own reference, so from here on only the two libraries can keep the device
  // alive.
  a.reset();
  // Still held by the two libraries.
  std::weak_ptr<CAudioDevice> held = AcquireAudioDevice();
  EXPECT_FALSE(held.expired());
  CDAudioTerminate();
  DSoundTerminate(library);
  // With both libraries ended nobody holds the device, so AcquireAudioDevice itself must not keep
  // an owning reference.
  EXPECT_TRUE(held.expired());
  unsetenv("TARVAS3_HEADLESS");
}

TEST(AudioSilentStream, IsHeardByTheClockFromItsQueue) {
  // On this clock Sleep moves time by exactly the amount asked, which is why the frame counts
  // below are compared for equality.
  ASSERT_TRUE(PlatformInit(BackendKind::Headless));  // the virtual clock
  auto device = CreateSilentAudioDevice();
  int rate = 0, channels = 0;
  device->GetStreamFormat(&rate, &channels);
  auto stream = device->OpenStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetRate(), rate);
  EXPECT_EQ(stream->GetChannels(), channels);
  EXPECT_EQ(device->OpenStream(), nullptr);  // one at a time
  // One second of zero samples; rate times channels, because the samples of all channels lie in
  // one buffer.
  const std::vector<std::int16_t> second(static_cast<std::size_t>(rate * channels));
  stream->Queue(second.data(), static_cast<std::size_t>(rate));
  Sleep(250);
  EXPECT_EQ(stream->GetPlayedFrames(), static_cast<std::uint64_t>(rate / 4));
  EXPECT_EQ(stream->GetQueuedFrames(), static_cast<std::size_t>(rate - rate / 4));
  // Skipped sound is never heard; delayed sound waits behind silence that counts for nothing.
  EXPECT_EQ(stream->Skip(static_cast<std::size_t>(rate / 4)), static_cast<std::size_t>(rate / 4));
  // At this point a quarter second is played, a quarter skipped and half a second still queued.
  // The delay puts 100 ms of silence in front of that half.
  stream->Delay(static_cast<std::size_t>(rate / 10));
  Sleep(100);
  // The 100 ms just slept went into the delay, so the count has not moved.
  EXPECT_EQ(stream->GetPlayedFrames(), static_cast<std::uint64_t>(rate / 4));
  Sleep(100);
  EXPECT_EQ(stream->GetPlayedFrames(), static_cast<std::uint64_t>(rate / 4 + rate / 10));
  Sleep(2000);
  // The whole second less the skipped quarter: at 44100 Hz, 44100 - 11025 = 33075 frames. The
  // delay adds nothing.
  EXPECT_EQ(stream->GetPlayedFrames(), static_cast<std::uint64_t>(rate - rate / 4));
  EXPECT_EQ(stream->GetQueuedFrames(), 0u);
  // Skip returns the frames it really dropped, which is none from an empty queue.
  EXPECT_EQ(stream->Skip(100), 0u);
  // An empty stream waits: its time goes on with the next sound.
  Sleep(500);
  stream->Queue(second.data(), static_cast<std::size_t>(rate / 10));
  Sleep(50);
  // 100 ms were queued after the idle half second and 50 ms have gone by, so just a twentieth of a
  // second is added.
  EXPECT_EQ(stream->GetPlayedFrames(), static_cast<std::uint64_t>(rate - rate / 4 + rate / 20));
  // Half of the last block is still waiting here, so the clear has something to remove.
  stream->Clear();
  EXPECT_EQ(stream->GetQueuedFrames(), 0u);
  stream.reset();
  EXPECT_NE(device->OpenStream(), nullptr);
  PlatformShutdown();
}
