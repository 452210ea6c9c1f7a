// The sound manager: music ids played as disc tracks through the CD-audio library, and sound
// effects with up to four voices each through the sound-effect library.
#include "app/sound/SoundManager.h"

#include "app/boxes/GameMessages.h"
#include "platform/audio/CDAudio.h"
#include "platform/loop/Clock.h"

// The game message box that waits for the player (the message boxes' module).

CSoundManager theSoundManager;

namespace {

// Music id n: the first byte is the disc track; the rest of each entry is unused.
const BYTE kTrackTable[CSoundManager::kMusicCount][7] = {
    {2, 0, 0, 0, 0, 0, 0},  {3, 0, 0, 0, 0, 0, 0},  {4, 0, 0, 0, 0, 0, 0},  {5, 0, 0, 0, 0, 0, 0},
    {6, 0, 0, 0, 0, 0, 0},  {7, 0, 0, 0, 0, 0, 0},  {8, 0, 0, 0, 0, 0, 0},  {9, 0, 0, 0, 0, 0, 0},
    {10, 0, 0, 0, 0, 0, 0}, {11, 0, 0, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0, 0}, {13, 0, 0, 0, 0, 0, 0},
    {14, 0, 0, 0, 0, 0, 0}, {15, 0, 0, 0, 0, 0, 0}, {16, 0, 0, 0, 0, 0, 0}, {17, 0, 0, 0, 0, 0, 0},
    {18, 0, 0, 0, 0, 0, 0}, {19, 0, 0, 0, 0, 0, 0},
};

// The index is the effect id, which is not always the number in the name: id 42 plays Se43.wav and
// id 43 plays Se42.wav.
const char* const kEffectFiles[CSoundManager::kEffectCount] = {
    "Se00.wav", "Se01.wav", "Se02.wav", "Se03.wav", "Se04.wav", "Se05.wav", "Se06.wav", "Se07.wav",
    "Se08.wav", "Se09.wav", "Se10.wav", "Se11.wav", "Se12.wav", "Se13.wav", "Se14.wav", "Se15.wav",
    "Se16.wav", "Se17.wav", "Se18.wav", "Se19.wav", "Se20.wav", "Se21.wav", "Se22.wav", "Se23.wav",
    "Se24.wav", "Se25.wav", "Se26.wav", "Se27.wav", "Se28.wav", "Se29.wav", "Se30.wav", "Se31.wav",
    "Se32.wav", "Se33.wav", "Se34.wav", "Se35.wav", "Se36.wav", "Se37.wav", "Se38.wav", "Se39.wav",
    "Se40.wav", "Se41.wav", "Se43.wav", "Se42.wav", "Se44.wav", "Se45.wav", "Se46.wav", "Se47.wav",
    "Se48.wav", "Se49.wav", "Se50.wav", "Se51.wav", "Se52.wav", "Se53.wav", "Se54.wav", "Se55.wav",
    "Se56.wav", "Se57.wav", "Se58.wav", "Se59.wav", "Se60.wav", "Se61.wav",
};

// Milliseconds, in the same order as kEffectFiles. These figures, not the library, decide when an
// effect counts as finished, so a replaced wave file needs its entry changed too.
const WORD kEffectLengths[CSoundManager::kEffectCount] = {
    1254, 449,  313,  267,  1867, 2490, 9552, 3450, 3480, 1270, 1326, 5597, 7733, 5416, 2644, 3665,
    4992, 7600, 3918, 4125, 630,  1491, 2180, 2270, 795,  2554, 6258, 4936, 1250, 1245, 1200, 1723,
    1540, 3330, 1788, 2437, 3630, 843,  1907, 5200, 6676, 7662, 9651, 8722, 8687, 7430, 9482, 8204,
    374,  1222, 1689, 1866, 1874, 1864, 1192, 5402, 1422, 1927, 2520, 1579, 1773, 1130,
};

bool IsEffectId(int id) { return id >= 0 && id < CSoundManager::kEffectCount; }

}  // namespace

// Since 0 is a valid music and effect id, -1 stands for none in the requests, m_playing and
// m_lastEffect, as it does for m_cdDevice. The library and voice handles use 0 for none.
CSoundManager::CSoundManager()
    : m_noCD(FALSE),
      m_noEffects(FALSE),
      m_musicOn(FALSE),
      m_effectsOn(FALSE),
      m_mainRequest(-1),
      m_queuedRequest(-1),
      m_playing(-1),
      m_mainRepeat(FALSE),
      m_queuedRepeat(FALSE),
      m_cdDevice(-1),
      m_effectsLibrary(0),
      m_voices{},
      m_lastEffect(-1),
      m_startTick(0) {}

// Id 0 gives track 2 and id 17 track 19; ids such as -1 or 18 give 0, which PlayTrack refuses.
int CSoundManager::MusicTrack(int id) {
  return id >= 0 && id < kMusicCount ? kTrackTable[id][0] : 0;
}

const char* CSoundManager::EffectFileName(int id) { return IsEffectId(id) ? kEffectFiles[id] : nullptr; }

DWORD CSoundManager::EffectLength(int id) { return IsEffectId(id) ? kEffectLengths[id] : 0; }

// ---- Start and end ----

bool CSoundManager::Init(BOOL noCD, BOOL noEffects) {
  m_noCD = noCD;
  m_noEffects = noEffects;
  m_playing = -1;
  m_musicOn = TRUE;
  m_effectsOn = TRUE;
  m_cdDevice = -1;
  if (!m_noCD) {
    // Without the CD-audio library the game goes on without music.
    if (!CDAudioInitialize()) {
      // From here on this reads as if the caller had asked for no CD, so Terminate does not end a
      // library that never started.
      m_noCD = TRUE;
    } else if (CDAudioGetNumDrives() > 0) {
      // With no drive the device stays -1 while m_noCD stays FALSE, so music calls do nothing but
      // Terminate still ends the library.
      m_cdDevice = CDAudioOpen(0);
    }
  }
  if (!m_noEffects) InitEffects();
  return true;
}

bool CSoundManager::InitEffects() {
  if (m_effectsLibrary != 0) TerminateEffects();
  for (auto& slots : m_voices)
    for (DSHANDLE& voice : slots) voice = 0;
  m_effectsLibrary = DSoundInitialize(nullptr, 0);
  if (m_effectsLibrary == 0) {
    GameMessageWait("現在の環境ではPCM音源は有效ではありません。\nゲ―ム中效果音は鳴りません。");
    m_effectsOn = FALSE;
  }
  return true;
}

void CSoundManager::Terminate() {
  if (!m_noCD) {
    CloseCDDevice();
    CDAudioTerminate();
  }
  if (!m_noEffects) TerminateEffects();
}

// Setting the device to -1 makes a second call harmless. The music is stopped first, while the
// handle is still valid, and that also clears the recorded requests.
void CSoundManager::CloseCDDevice() {
  if (m_cdDevice == -1) return;
  if (IsMusicPlaying()) StopMusic(0);
  CDAudioClose(m_cdDevice);
  m_cdDevice = -1;
}

void CSoundManager::TerminateEffects() {
  if (m_effectsLibrary != 0) DSoundTerminate(m_effectsLibrary);
  m_effectsOn = FALSE;
  m_effectsLibrary = 0;
  // Handles from the ended library must not survive, or StartVoices would later try to close them.
  for (auto& slots : m_voices)
    for (DSHANDLE& voice : slots) voice = 0;
}

char CSoundManager::GetDriveLetter() const {
  return m_cdDevice == -1 ? 0 : CDAudioGetDriveLetter(m_cdDevice);
}

// ---- Music ----

void CSoundManager::RecordRequest(int id, BOOL repeat, BOOL queued) {
  if (queued) {
    m_queuedRequest = id;
    m_queuedRepeat = repeat;
  } else {
    m_mainRequest = id;
    m_mainRepeat = repeat;
    // A new main request drops the piece queued behind the old one.
    m_queuedRequest = -1;
    m_queuedRepeat = FALSE;
  }
}

// Id -1 only clears the record and does not stop the disc; StopMusic does that. In the other cases
// m_playing takes the id even when false is returned, so CurrentMusic tells what was asked for,
// not what sounds.
bool CSoundManager::StartMusic(int id, BOOL repeat, BOOL queued) {
  RecordRequest(id, repeat, queued);
  if (id == -1) {
    m_playing = -1;
    return true;
  }
  if (!m_musicOn) {
    // Nothing sounds; the request waits for the music to be switched on.
    m_playing = id;
    return true;
  }
  if (m_noCD) {
    m_playing = id;
    return false;
  }
  const bool started = PlayTrack(id, repeat, queued);
  m_playing = id;
  return started;
}

// Returns the id that was sounding, or -1 for none; with music switched off it returns the main
// request instead. Asking for the id already sounding does not restart its track, but the request
// is still recorded.
int CSoundManager::PlayMusic(int id, BOOL repeat, BOOL queued) {
  int previous = -1;
  if (!m_musicOn) {
    previous = m_mainRequest;
  } else if (!m_noCD) {
    if (IsMusicPlaying()) previous = m_playing;
    if (previous != id) {
      if (id == -1) {
        StopMusic(0);
      } else if (!PlayTrack(id, repeat, queued)) {
        StopMusic(0);
      }
    }
  }
  // Must follow the calls above, because StopMusic sets both requests to -1 and would wipe the new
  // one.
  RecordRequest(id, repeat, queued);
  m_playing = id;
  return previous;
}

// The requests are cleared even while music is off, so a later SetMusicOn(TRUE) has nothing to
// start.
void CSoundManager::StopMusic(int flag) {
  if (m_musicOn && CDDeviceOpen()) CDAudioStop(m_cdDevice, flag);
  m_mainRequest = -1;
  m_queuedRequest = -1;
  m_playing = -1;
}

BOOL CSoundManager::PauseMusic() {
  if (!m_musicOn || !CDDeviceOpen()) return FALSE;
  return CDAudioPause(m_cdDevice);
}

BOOL CSoundManager::ResumeMusic() {
  if (!m_musicOn || !CDDeviceOpen()) return FALSE;
  return CDAudioResume(m_cdDevice);
}

BOOL CSoundManager::IsMusicPlaying() {
  if (!m_musicOn || !CDDeviceOpen()) return FALSE;
  return CDAudioIsPlaying(m_cdDevice);
}

void CSoundManager::SetMusicOn(BOOL on) {
  const BOOL wanted = on ? TRUE : FALSE;
  if (wanted == (m_musicOn ? TRUE : FALSE)) return;
  if (wanted) {
    // Set before StartMusic, which would otherwise only record the request and leave the disc
    // silent.
    m_musicOn = TRUE;
    if (m_mainRequest != -1) {
      // Starting the main piece clears the queued request, so it is copied first. With main 3 and
      // queued 5, piece 3 starts and 5 is then queued again behind it.
      const int queued = m_queuedRequest;
      const BOOL queuedRepeat = m_queuedRepeat;
      StartMusic(m_mainRequest, m_mainRepeat, FALSE);
      if (queued != -1) StartMusic(queued, queuedRepeat, TRUE);
    }
  } else {
    // Stops the device directly, since StopMusic would forget the requests needed when music is
    // switched on again.
    if (CDDeviceOpen()) CDAudioStop(m_cdDevice, 0);
    m_musicOn = FALSE;
  }
}

bool CSoundManager::PlayTrack(int id, BOOL repeat, BOOL queued) {
  if (m_cdDevice == -1) return false;
  const int track = MusicTrack(id);
  if (track == 0) return false;
  const BOOL started = queued ? CDAudioNextPlayTrack(m_cdDevice, track, repeat)
                              : CDAudioPlayTrack(m_cdDevice, track, repeat);
  return started != FALSE;
}

// ---- Effects ----

bool CSoundManager::PlayEffect(int id, BOOL loop, int count, int delay) {
  if (!EffectsUsable()) return false;
  if (!StartVoices(id, loop, count, delay)) return false;
  m_lastEffect = id;
  m_startTick = GetTickCount();
  return true;
}

// Without close the voices are stopped but their handles stay in the slots until StartVoices
// reuses them.
void CSoundManager::StopEffect(int id, int stopFlag, BOOL close) {
  if (!IsEffectId(id) || id != m_lastEffect) return;
  if (EffectsUsable()) StopVoices(id, stopFlag, close);
  m_lastEffect = -1;
  m_startTick = 0;
}

bool CSoundManager::IsEffectPlaying(int id) {
  if (!EffectsUsable()) return false;
  return IsLastEffectSounding(id);
}

void CSoundManager::WaitEffect(int id, int /*ignored*/) {
  // Sleeping out the rest of the effect lets the clock move on when it is virtual.
  while (IsEffectPlaying(id)) {
    const DWORD elapsed = GetTickCount() - m_startTick;
    const DWORD length = EffectLength(id);
    // The extra millisecond matters because an effect still counts as sounding when elapsed equals
    // length. For effect 0 (1254 ms) after 254 ms the sleep is 1001, which ends at 1255. The other
    // branch covers time running out since the loop test.
    Sleep(length >= elapsed ? length - elapsed + 1 : 1);
  }
  StopEffect(id, 0, TRUE);
}

void CSoundManager::SetEffectsOn(BOOL on) {
  // Comes before the flag changes, because StopEffect reaches the voices only while effects are
  // usable.
  if (!on && m_lastEffect != -1) StopEffect(m_lastEffect, 0, TRUE);
  m_effectsOn = on ? TRUE : FALSE;
}

bool CSoundManager::StartVoices(int id, BOOL loop, int count, int delay) {
  if (!IsEffectId(id) || count < 1) return false;
  // Keeps the loop inside the effect's four slots: a count of 6 starts 4 voices.
  if (count > kVoicesPerEffect) count = kVoicesPerEffect;
  DSHANDLE* slots = m_voices[id];
  for (int i = 0; i < count; ++i) {
    // A voice left open from an earlier play of this effect is closed before its slot is reused.
    if (slots[i] != 0) {
      DSoundClose(slots[i]);
      slots[i] = 0;
    }
    slots[i] = DSoundOpen(m_effectsLibrary, EffectFileName(id));
    if (slots[i] == 0) return false;
    if (!DSoundPlay(slots[i], loop)) return false;
    // Pauses after each voice, the last included, so 3 voices with delay 50 hold the caller for
    // about 150 ms.
    if (delay > 0) Sleep(static_cast<DWORD>(delay));
  }
  return true;
}

void CSoundManager::StopVoices(int id, int stopFlag, BOOL close) {
  if (!IsEffectId(id)) return;
  for (DSHANDLE& voice : m_voices[id]) {
    if (voice == 0) continue;
    DSoundStop(voice, stopFlag);
    if (close) {
      DSoundClose(voice);
      voice = 0;
    }
  }
}

// Judged by the clock alone, so a looping effect also counts as finished after one length. The
// unsigned subtraction stays right when the tick count wraps past zero.
bool CSoundManager::IsLastEffectSounding(int id) const {
  if (id != m_lastEffect || id == -1) return false;
  return EffectLength(id) >= GetTickCount() - m_startTick;
}
