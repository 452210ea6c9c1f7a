// The sound manager over a fake audio device that records what it is asked to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/sound/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/loop/Clock.h"
#include "platform/files/Files.h"

namespace {

// Checks the sound manager by the requests that reach a fake device, which logs each one as a line
// of text with the folder cut from the file name. The fixture fills a temporary data folder with
// empty files, leaving one effect and one track out, and installs the fake before Init. Start
// throws away what Init itself logged, and TakeCalls empties the log, so each comparison covers
// only the calls since the one before. Tests on waiting and effect lengths run against the clock.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A fresh data folder of empty sound files, named by TARVAS3_DATA while it lives.
class TempDataFolder {
 public:
  TempDataFolder() {
    // An unset or empty TMPDIR falls back to /tmp, and the random number keeps runs side by side
    // out of each other's folder.
    const char* tmp = std::getenv("TMPDIR");
    m_path = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvas3-sound-" +
             std::to_string(std::random_device{}());
    MakeFolders(m_path + "/music");
    setenv("TARVAS3_DATA", m_path.c_str(), 1);
  }
  ~TempDataFolder() {
    unsetenv("TARVAS3_DATA");
    // Files go first, then the inner folder, then the outer one, since a folder that still holds
    // something cannot be removed.
    for (const std::string& file : m_files) std::remove(file.c_str());
    std::remove((m_path + "/music").c_str());
    std::remove(m_path.c_str());
  }
  void Add(const std::string& name) {
    m_files.push_back(m_path + "/" + name);
    // The temporary stream creates the empty file and closes it at once. The name may include the
    // music folder, which already exists.
    std::ofstream(m_files.back(), std::ios::binary);
  }

 private:
  std::string m_path;
  std::vector<std::string> m_files;
};

// Records requests and plays nothing. Handles count up from 1, because 0 is the answer for a sound
// that could not be loaded.
class FakeAudioDevice final : public CAudioDevice {
 public:
  int LoadSound(const std::string& path) override {
    calls.push_back("load " + BaseName(path));
    // The attempt is logged before it fails, so a test can tell a refused file from one never
    // asked for.
    if (failing.count(BaseName(path)) != 0) return 0;
    const int id = next++;
    open[id] = BaseName(path);
    return id;
  }
  void FreeSound(int sound) override {
    // The name is read before the entry is erased, as the log line needs it.
    calls.push_back("free " + open[sound]);
    open.erase(sound);
  }
  bool PlaySound(int sound, bool loop) override {
    calls.push_back("play " + open[sound] + (loop ? " loop" : ""));
    return true;
  }
  void StopSound(int sound) override { calls.push_back("stop " + open[sound]); }
  // Never reports a sound as playing, so a manager that says an effect is playing must know it
  // from elsewhere.
  bool IsSoundPlaying(int) override { return false; }

  bool PlayMusic(const std::string& path, bool loop) override {
    calls.push_back("music " + BaseName(path) + (loop ? " loop" : ""));
    music = true;
    return true;
  }
  bool QueueMusic(const std::string& path, bool loop) override {
    calls.push_back("queue " + BaseName(path) + (loop ? " loop" : ""));
    music = true;
    return true;
  }
  void StopMusic() override {
    calls.push_back("stop music");
    music = false;
  }
  bool PauseMusic() override {
    calls.push_back("pause");
    // Answers whether there was music to pause and leaves the flag alone, so paused music still
    // counts as playing.
    return music;
  }
  bool ResumeMusic() override {
    calls.push_back("resume");
    return music;
  }
  bool IsMusicPlaying() override { return music; }

  // Compares whole lines, so a looped play is not counted as a plain one.
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  std::vector<std::string> calls;
  std::map<int, std::string> open;  // sounds loaded and not freed
  // Base names whose loading is to fail although the file exists.
  std::set<std::string> failing;
  bool music = false;
  int next = 1;
};

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 0; n < 64; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "Se%02d.wav", n);
      if (n != 40) m_data.Add(name);  // Se40.wav is missing
    }
    for (int track = 2; track <= 19; ++track) {
      char name[32];
      std::snprintf(name, sizeof name, "music/Track%02d.ogg", track);
      if (track != 12) m_data.Add(name);  // track 12 is missing
    }
    m_fake = std::make_shared<FakeAudioDevice>();
    // Has to come before Init. The test keeps its own share of the fake, so the log stays readable
    // after the manager closes it.
    SetAudioDeviceOverride(m_fake);
  }
  void TearDown() override {
    // Ends the manager while the fake is still installed. Some tests have ended it already, so a
    // second call must do no harm.
    m_sound.Terminate();
    SetAudioDeviceOverride(nullptr);
  }
  void Start(BOOL noCD = FALSE, BOOL noEffects = FALSE) {
    // A failure here leaves only this helper, not the test that called it.
    ASSERT_TRUE(m_sound.Init(noCD, noEffects));
    m_fake->calls.clear();
  }
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    calls.swap(m_fake->calls);
    return calls;
  }
  using Calls = std::vector<std::string>;

  // Declared first and so destroyed last: the files outlast the manager that plays them.
  TempDataFolder m_data;
  std::shared_ptr<FakeAudioDevice> m_fake;
  CSoundManager m_sound;
};

TEST(SoundTables, TracksFileNamesAndLengths) {
  // A music id is two below its track, so 0 gives 2 and 17 gives 19; ids just outside that range
  // give 0.
  const std::pair<int, int> tracks[] = {{0, 2}, {3, 5}, {17, 19}, {18, 0}, {-1, 0}};
  for (const auto& [id, track] : tracks) EXPECT_EQ(CSoundManager::MusicTrack(id), track) << id;

  struct Effect {
    int id;
    const char* file;
    DWORD length;
  };
  // Ids 42 and 43 have their files crossed: 42 plays Se43.wav and 43 plays Se42.wav. The last id
  // is 61.
  const Effect effects[] = {{0, "Se00.wav", 1254}, {41, "Se41.wav", 7662}, {42, "Se43.wav", 9651},
                            {43, "Se42.wav", 8722}, {44, "Se44.wav", 8687}, {61, "Se61.wav", 1130},
                            {62, nullptr, 0},       {-1, nullptr, 0}};
  for (const Effect& e : effects) {
    EXPECT_EQ(CSoundManager::EffectLength(e.id), e.length) << e.id;
    if (e.file == nullptr) {
      EXPECT_EQ(CSoundManager::EffectFileName(e.id), nullptr) << e.id;
    } else {
      EXPECT_STREQ(CSoundManager::EffectFileName(e.id), e.file) << e.id;
    }
  }
}

TEST_F(SoundManagerTest, MusicIdsPlayDiscTracks) {
  Start();
  EXPECT_TRUE(m_sound.StartMusic(0, TRUE, FALSE));
  EXPECT_TRUE(m_sound.StartMusic(17, FALSE, FALSE));
  // Ids out of range are refused before the device is asked, so the log holds only the two good
  // starts.
  EXPECT_FALSE(m_sound.PlayTrack(18, TRUE, FALSE));
  EXPECT_FALSE(m_sound.PlayTrack(-1, TRUE, FALSE));
  EXPECT_EQ(TakeCalls(), (Calls{"music Track02.ogg loop", "music Track19.ogg"}));

  // A track without its file does not start, but the request stands.
  EXPECT_FALSE(m_sound.StartMusic(10, TRUE, FALSE));
  EXPECT_EQ(m_sound.CurrentMusic(), 10);
  EXPECT_FALSE(m_sound.IsMusicPlaying());
}

TEST_F(SoundManagerTest, PlayMusicKeepsWhatPlaysAndStartMusicRestarts) {
  Start();
  // The return value is the request that stood before, or -1 for none. The second call finds 5
  // already playing and leaves it alone, hence a single line in the log.
  EXPECT_EQ(m_sound.PlayMusic(5, TRUE, FALSE), -1);
  EXPECT_EQ(m_sound.PlayMusic(5, TRUE, FALSE), 5);
  EXPECT_EQ(TakeCalls(), (Calls{"music Track07.ogg loop"}));
  EXPECT_TRUE(m_sound.StartMusic(5, TRUE, FALSE));
  EXPECT_EQ(TakeCalls(), (Calls{"music Track07.ogg loop"}));

  // An id of -1 stops the music and becomes the current request.
  EXPECT_EQ(m_sound.PlayMusic(-1, FALSE, FALSE), 5);
  EXPECT_EQ(TakeCalls(), (Calls{"stop music"}));
  EXPECT_EQ(m_sound.CurrentMusic(), -1);

  // A track that cannot start stops the music and is still recorded.
  m_sound.PlayMusic(1, TRUE, FALSE);
  TakeCalls();
  // Id 10 means track 12, which has no file, yet the earlier request 1 is still what is returned.
  EXPECT_EQ(m_sound.PlayMusic(10, TRUE, FALSE), 1);
  EXPECT_EQ(TakeCalls(), (Calls{"stop music", "stop music"}));  // the silent track, then the manager
  EXPECT_EQ(m_sound.CurrentMusic(), 10);
}

TEST_F(SoundManagerTest, RequestWhileMusicIsOffPlaysWhenSwitchedOn) {
  Start();
  m_sound.PlayMusic(1, TRUE, FALSE);
  m_sound.SetMusicOn(FALSE);
  m_sound.SetMusicOn(FALSE);  // no change, nothing done
  EXPECT_EQ(TakeCalls(), (Calls{"music Track03.ogg loop", "stop music"}));

  EXPECT_EQ(m_sound.PlayMusic(3, TRUE, FALSE), 1);  // the previous request
  EXPECT_EQ(m_sound.CurrentMusic(), 3);
  EXPECT_FALSE(m_sound.IsMusicPlaying());
  // While music is switched off, even a pause is answered without asking the device.
  EXPECT_FALSE(m_sound.PauseMusic());
  EXPECT_TRUE(TakeCalls().empty());

  m_sound.SetMusicOn(TRUE);
  EXPECT_EQ(TakeCalls(), (Calls{"music Track05.ogg loop"}));
  EXPECT_TRUE(m_sound.IsMusicPlaying());
}

TEST_F(SoundManagerTest, SwitchingOnRestartsMainAndQueuedRequests) {
  Start();
  m_sound.SetMusicOn(FALSE);
  EXPECT_TRUE(m_sound.StartMusic(2, TRUE, FALSE));
  // The last argument queues this one behind request 2. Both are kept while music is off and are
  // sent in the same order, each with its own loop setting.
  EXPECT_TRUE(m_sound.StartMusic(4, FALSE, TRUE));
  TakeCalls();
  m_sound.SetMusicOn(TRUE);
  EXPECT_EQ(TakeCalls(), (Calls{"music Track04.ogg loop", "queue Track06.ogg"}));
  EXPECT_EQ(m_sound.CurrentMusic(), 4);

  // Stopping forgets the requests: switching off and on again plays nothing.
  m_sound.StopMusic(0);
  m_sound.SetMusicOn(FALSE);
  m_sound.SetMusicOn(TRUE);
  EXPECT_EQ(TakeCalls(), (Calls{"stop music", "stop music"}));
}

TEST_F(SoundManagerTest, WithoutCDAudioNothingReachesTheDevice) {
  Start(TRUE, FALSE);
  EXPECT_FALSE(m_sound.StartMusic(3, TRUE, FALSE));
  EXPECT_EQ(m_sound.CurrentMusic(), 3);
  // Without disc audio the answer is -1, although request 3 was recorded just before.
  EXPECT_EQ(m_sound.PlayMusic(4, TRUE, FALSE), -1);
  EXPECT_FALSE(m_sound.IsMusicPlaying());
  EXPECT_EQ(m_sound.GetDriveLetter(), 0);
  EXPECT_TRUE(TakeCalls().empty());
  // Effects do not depend on disc audio and still play.
  EXPECT_TRUE(m_sound.PlayEffect(0, FALSE, 1, 0));
}

TEST_F(SoundManagerTest, PauseResumeAndDriveLetter) {
  Start();
  EXPECT_NE(m_sound.GetDriveLetter(), 0);
  // Music is on but nothing plays: the pause does reach the device, which answers that there was
  // nothing to pause.
  EXPECT_FALSE(m_sound.PauseMusic());
  m_sound.PlayMusic(6, TRUE, FALSE);
  EXPECT_TRUE(m_sound.PauseMusic());
  EXPECT_TRUE(m_sound.ResumeMusic());
  EXPECT_EQ(TakeCalls(), (Calls{"pause", "music Track08.ogg loop", "pause", "resume"}));
}

TEST_F(SoundManagerTest, VoicesPerEffect) {
  Start();
  const DWORD start = GetTickCount();
  EXPECT_TRUE(m_sound.PlayEffect(7, FALSE, 3, 100));
  // The delay follows every voice, the last one included: 3 voices at 100 ms take at least 300 ms.
  EXPECT_GE(GetTickCount() - start, 300u);
  EXPECT_EQ(TakeCalls(), (Calls{"load Se07.wav", "play Se07.wav", "load Se07.wav", "play Se07.wav",
                                "load Se07.wav", "play Se07.wav"}));
  EXPECT_EQ(m_sound.LastEffect(), 7);

  EXPECT_TRUE(m_sound.PlayEffect(42, TRUE, 1, 0));
  EXPECT_EQ(TakeCalls(), (Calls{"load Se43.wav", "play Se43.wav loop"}));
  EXPECT_TRUE(m_sound.IsEffectPlaying(42));

  // At most four voices; fewer than one plays nothing.
  EXPECT_TRUE(m_sound.PlayEffect(1, FALSE, 6, 0));
  EXPECT_EQ(m_fake->Count("load Se01.wav"), 4);
  EXPECT_FALSE(m_sound.PlayEffect(2, FALSE, 0, 0));
  // A refused request does not replace the last effect.
  EXPECT_EQ(m_sound.LastEffect(), 1);
  // Refused for its id and not for want of a file, since Se62.wav is in the folder.
  EXPECT_FALSE(m_sound.PlayEffect(62, FALSE, 1, 0));
  EXPECT_FALSE(m_sound.PlayEffect(-1, FALSE, 1, 0));
}

TEST_F(SoundManagerTest, ReplayingAnEffectClosesItsEarlierVoices) {
  Start();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m_sound.PlayEffect(0, FALSE, 2, 0));
  EXPECT_EQ(m_fake->open.size(), 2u);
  // Three rounds open two voices each; the second and third first free the pair before them, so 4
  // are freed and 2 stay open.
  EXPECT_EQ(m_fake->Count("free Se00.wav"), 4);
  m_sound.Terminate();
  EXPECT_TRUE(m_fake->open.empty());
}

TEST_F(SoundManagerTest, AVoiceThatCannotOpenIsNotRemembered) {
  Start();
  EXPECT_TRUE(m_sound.PlayEffect(3, FALSE, 1, 0));
  m_fake->failing.insert("Se05.wav");
  EXPECT_FALSE(m_sound.PlayEffect(5, FALSE, 1, 0));
  // Neither a failed load nor a missing file may displace effect 3 as the last one.
  EXPECT_FALSE(m_sound.PlayEffect(40, FALSE, 1, 0));  // no file
  EXPECT_EQ(m_sound.LastEffect(), 3);
}

TEST_F(SoundManagerTest, OnlyTheLastEffectCanBeStoppedOrWaitedFor) {
  Start();
  ASSERT_TRUE(m_sound.PlayEffect(2, FALSE, 1, 0));
  ASSERT_TRUE(m_sound.PlayEffect(48, FALSE, 1, 0));  // 374 ms
  TakeCalls();

  EXPECT_FALSE(m_sound.IsEffectPlaying(2));
  EXPECT_TRUE(m_sound.IsEffectPlaying(48));
  // Effect 48 has taken over as the last one, so stopping or waiting for 2 returns at once and
  // sends nothing.
  m_sound.StopEffect(2, 0, TRUE);
  const DWORD before = GetTickCount();
  m_sound.WaitEffect(2, 0);
  EXPECT_LT(GetTickCount() - before, 100u);
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(m_sound.LastEffect(), 48);

  // Waits until the 374 ms have run out, then stops and frees the voice and forgets the effect.
  m_sound.WaitEffect(48, 0);
  EXPECT_FALSE(m_sound.IsEffectPlaying(48));
  EXPECT_EQ(TakeCalls(), (Calls{"stop Se48.wav", "free Se48.wav"}));
  EXPECT_EQ(m_sound.LastEffect(), -1);

  // Its known length is what "playing" means.
  ASSERT_TRUE(m_sound.PlayEffect(2, FALSE, 1, 0));  // 313 ms
  TakeCalls();
  EXPECT_TRUE(m_sound.IsEffectPlaying(2));
  // 340 ms is just past the 313 ms length, so the answer must now change to false.
  Sleep(340);
  EXPECT_FALSE(m_sound.IsEffectPlaying(2));
  m_sound.StopEffect(2, 0, FALSE);
  EXPECT_EQ(m_sound.LastEffect(), -1);
  EXPECT_EQ(TakeCalls(), (Calls{"stop Se02.wav"}));  // stopped, left open
}

TEST_F(SoundManagerTest, EffectsSwitchedOff) {
  Start();
  ASSERT_TRUE(m_sound.PlayEffect(9, TRUE, 1, 0));
  TakeCalls();
  m_sound.SetEffectsOn(FALSE);
  // Switching effects off also closes the voice that is looping.
  EXPECT_EQ(TakeCalls(), (Calls{"stop Se09.wav", "free Se09.wav"}));
  EXPECT_FALSE(m_sound.PlayEffect(9, FALSE, 1, 0));
  EXPECT_FALSE(m_sound.IsEffectPlaying(9));
  EXPECT_TRUE(TakeCalls().empty());
  m_sound.SetEffectsOn(TRUE);
  EXPECT_TRUE(m_sound.PlayEffect(9, FALSE, 1, 0));
}

TEST_F(SoundManagerTest, BeforeInitAndWithoutEffectsNothingSounds) {
  EXPECT_TRUE(m_sound.StartMusic(3, TRUE, FALSE));  // music is off until the start
  EXPECT_FALSE(m_sound.PlayEffect(0, FALSE, 1, 0));
  EXPECT_FALSE(m_sound.IsMusicPlaying());
  Start(FALSE, TRUE);
  EXPECT_FALSE(m_sound.PlayEffect(0, FALSE, 1, 0));
  EXPECT_FALSE(m_sound.IsEffectPlaying(0));
  // Start cleared the log after Init, so this covers only the effect requests that came after it.
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SoundManagerTest, TerminateClosesTheDevice) {
  Start();
  m_sound.PlayMusic(0, TRUE, FALSE);
  m_sound.PlayEffect(4, TRUE, 2, 0);
  TakeCalls();
  m_sound.Terminate();
  // The looping voices are freed without a stop of their own, after the music has been stopped.
  EXPECT_EQ(TakeCalls(), (Calls{"stop music", "stop music", "free Se04.wav", "free Se04.wav"}));
  EXPECT_FALSE(m_sound.IsMusicPlaying());
  EXPECT_FALSE(m_sound.PlayEffect(4, FALSE, 1, 0));
}

}  // namespace
