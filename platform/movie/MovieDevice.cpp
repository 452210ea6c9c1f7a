// The movie device of the media control interface: the commands, the video window, the picture
// on the program's clock and the sound kept with it.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/CDAudio.h"
#include "platform/gdi/Dc.h"
#include "platform/files/Files.h"
#include "platform/Internal.h"
#include "platform/audio/Mci.h"
#include "platform/movie/MovieDecoder.h"

namespace {

// Both names are matched outside this code: programs look for the window class, and Open compares
// the type name without regard to case.
constexpr const char* kVideoClass = "AVIWnd32";
constexpr const char* kDeviceType = "avivideo";
constexpr UINT_PTR kFrameTimer = 1;
// How far ahead the sound is decoded, and how often a playing movie looks at it at least.
constexpr std::int64_t kSoundAheadMs = 400;
constexpr std::int64_t kSoundLookMs = 100;
// Decoded pictures waiting for their time: a few, and not more than this many bytes.
constexpr std::size_t kMaxPendingBytes = 48u << 20;
constexpr std::size_t kMaxPendingFrames = 8;
constexpr std::int64_t kMaxSoundStartMs = 10000;

// One opened device. The map owns it through a pointer, so its address stays the same while other
// devices come and go. Its parts change together: the play fields, the decoded pictures and the
// sound pass are reset by Halt, Rewind and StartSound.
struct Device {
  MCIDEVICEID id = 0;
  bool hasMovie = false;
  CMovieDecoder decoder;
  HWND parent = nullptr;  // the window the video window belongs to; its mouse messages go there
  HWND window = nullptr;  // the device's own video window
  HWND display = nullptr;  // where the video shows (its own window unless MCI_WINDOW named another)
  HWND full = nullptr;     // the full-screen window while a full-screen play runs
  RECT dest{};             // the video's rectangle in the display window
  // In thousandths: 1000 is normal and 2000 twice as fast. Set keeps it between 1 and 100000, so
  // the divisions by it never meet a zero.
  int speed = 1000;

  bool playing = false;
  bool repeat = false;
  HWND notify = nullptr;  // the window waiting for the notice of the play, or null
  std::uint64_t startTick = 0;  // the clock at the movie's time 0 (at speed)
  std::int64_t positionMs = 0;  // where a movie that does not play stands

  // In the order they were decoded; the front is the next to show and leaves when the clock
  // reaches its time.
  std::deque<CMovieDecoder::Frame> pending;
  CMovieDecoder::Frame current;
  bool haveCurrent = false;
  // Set by any decoder step that gives no picture, a failure included. Once set, nothing more is
  // read until Rewind takes a first picture again.
  bool decoderEnded = false;
  // The latest time among the decoded pictures, which may lie ahead of the one shown; EndMs builds
  // on it.
  std::int64_t lastPictureMs = 0;

  // Sound: decoded while nothing plays it, it waits in the backlog.
  std::vector<std::int16_t> backlog;
  // The movie time of the backlog's first sample, taken from the block that finds the backlog
  // empty.
  std::int64_t backlogMs = -1;
  std::shared_ptr<CAudioDevice> audio;
  // Open from StartSound to StopSound. Its presence decides whether OnSound queues the samples or
  // puts them in the backlog.
  std::unique_ptr<CAudioStream> stream;
  // The format the decoder was asked for. Rate and channels are either both above 0 or both 0.
  int rate = 0;
  int channels = 0;
  std::int64_t soundStartMs = -1;      // the movie time of the pass's first sample queued
  std::uint64_t soundBase = 0;         // the stream's frames heard when the pass began
  std::uint64_t soundQueued = 0;       // frames queued in this pass
  std::int64_t soundEndMs = 0;         // the movie time of the end of what was decoded
  std::uint64_t correctionDue = 0;     // no new correction before this tick (silence playing)
};

std::map<MCIDEVICEID, std::unique_ptr<Device>>& Devices() {
  static std::map<MCIDEVICEID, std::unique_ptr<Device>> devices;
  return devices;
}

// Advanced only when a device is registered, so an open that fails uses up no id.
MCIDEVICEID g_nextId = 1;
int g_fileOpens = 0;

Device* DeviceOf(MCIDEVICEID id) {
  auto it = Devices().find(id);
  return it != Devices().end() ? it->second.get() : nullptr;
}

// Finds a device by its own window or its full-screen window, not by a foreign display window. The
// null test comes first because these fields are null in many devices and would match a null
// handle.
Device* DeviceOfWindow(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  for (auto& entry : Devices())
    if (entry.second->window == hWnd || entry.second->full == hWnd) return entry.second.get();
  return nullptr;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The client area in the window's own coordinates, starting at 0, 0. A handle without a node gives
// an empty rectangle, which DrawFrame then skips.
RECT ClientOf(HWND hWnd) {
  const WndNode* n = NodeOf(hWnd);
  return n != nullptr ? RECT{0, 0, Width(n->client), Height(n->client)} : RECT{0, 0, 0, 0};
}

// ---------------------------------------------------------------------------------------
// Time.

std::int64_t MovieNow(const Device& d) {
  // While stopped the clock plays no part. Halt and Play must therefore store the position before
  // they clear the playing flag.
  if (!d.playing) return d.positionMs;
  const std::uint64_t now = ClockNow();
  // A start that lies ahead of the clock counts as no time passed; the unsigned subtraction would
  // otherwise wrap to a huge value.
  const std::uint64_t elapsed = now > d.startTick ? now - d.startTick : 0;
  // At speed 2000, 500 ms on the clock are 1000 ms of the movie.
  return static_cast<std::int64_t>(elapsed * static_cast<std::uint64_t>(d.speed) / 1000);
}

// The later of the last picture's end and, while a stream is open, the sound's end. With the last
// picture at 960, frames of 40 ms and sound up to 1100 the answer is 1100, or 1000 once the stream
// is gone. It grows as decoding goes on, so it is final only when the decoder has ended.
std::int64_t EndMs(const Device& d) {
  return std::max(d.lastPictureMs + d.decoder.FrameMs(), d.stream != nullptr ? d.soundEndMs : 0);
}

// Movie time to clock time.
std::uint64_t WallMs(const Device& d, std::int64_t movieMs) {
  // The reverse of MovieNow: 1000 ms of the movie at speed 2000 take 500 ms. Negative times count
  // as 0.
  return static_cast<std::uint64_t>(std::max<std::int64_t>(movieMs, 0)) * 1000 / static_cast<std::uint64_t>(d.speed);
}

// 22050 frames at a rate of 22050 are 1000 ms on the clock, and at speed 2000 they cover 2000 ms
// of the movie. Without a rate the answer is 0, which also avoids a division by zero.
std::int64_t FramesToMs(const Device& d, std::uint64_t frames) {
  if (d.rate <= 0) return 0;
  // Frames of the resampled sound are clock time; the movie's time runs at the speed.
  return static_cast<std::int64_t>(frames * 1000 / static_cast<std::uint64_t>(d.rate) *
                                   static_cast<std::uint64_t>(d.speed) / 1000);
}

// The way back: 100 ms at speed 1000 and a rate of 22050 are 2205 frames, at speed 2000 only 1102,
// since each division rounds down.
std::uint64_t MsToFrames(const Device& d, std::int64_t movieMs) {
  if (movieMs <= 0) return 0;
  return static_cast<std::uint64_t>(movieMs) * 1000 / static_cast<std::uint64_t>(d.speed) *
         static_cast<std::uint64_t>(d.rate) / 1000;
}

// The sound's place on the movie's time line; -1 without sound.
std::int64_t SoundMs(Device& d) {
  if (d.stream == nullptr || d.soundStartMs < 0) return -1;
  // The stream's count does not start again with a pass, so what was heard before this one is
  // taken off.
  const std::uint64_t heard = d.stream->GetPlayedFrames() - d.soundBase;
  return d.soundStartMs + FramesToMs(d, heard);
}

// ---------------------------------------------------------------------------------------
// The picture.

void DrawFrame(const Device& d, HDC hdc, const RECT& target) {
  // Without a picture or with an empty target nothing is drawn, so callers need not check either.
  if (!d.haveCurrent || Width(target) <= 0 || Height(target) <= 0) return;
  const int w = d.decoder.Width(), h = d.decoder.Height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // rows top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(hdc, target.left, target.top, Width(target), Height(target), 0, 0, w, h, d.current.pixels.data(),
                &info, DIB_RGB_COLORS, SRCCOPY);
}

// Where the picture goes in a window of the device.
RECT TargetIn(const Device& d, HWND hWnd) {
  // Full screen stretches the picture over the whole client area, whatever its proportions;
  // elsewhere the rectangle set by Put holds.
  return hWnd == d.full ? ClientOf(hWnd) : d.dest;
}

// Draws at once, outside WM_PAINT. The full-screen window takes precedence over the display
// window, and a hidden target is left alone.
void ShowCurrent(const Device& d) {
  const HWND target = d.full != nullptr ? d.full : d.display;
  if (target == nullptr || !IsWindowVisible(target)) return;
  const HDC hdc = GetDC(target);
  if (hdc == nullptr) return;
  DrawFrame(d, hdc, TargetIn(d, target));
  ReleaseDC(target, hdc);
}

// Reads one picture and makes it current without the clock. On failure the current picture is left
// as it was and the decoder counts as ended.
void TakeFirstPicture(Device& d) {
  CMovieDecoder::Frame frame;
  d.pending.clear();
  d.decoderEnded = d.decoder.Next(&frame) != CMovieDecoder::Step::kFrame;
  if (!d.decoderEnded) {
    d.current = std::move(frame);
    d.haveCurrent = true;
    d.lastPictureMs = d.current.ms;
  }
}

// How many pictures may wait, from their size at 4 bytes a pixel. 640x480 would allow 40 and is
// held to 8; 1920x1080 gives 6; 4096x4096 would give 0 and is raised to 1, because with a limit of
// 0 Decode would never read anything.
std::size_t MaxPending(const Device& d) {
  const std::size_t bytes = static_cast<std::size_t>(d.decoder.Width()) * static_cast<std::size_t>(d.decoder.Height()) * 4;
  return std::clamp<std::size_t>(bytes > 0 ? kMaxPendingBytes / bytes : kMaxPendingFrames, 1, kMaxPendingFrames);
}

// ---------------------------------------------------------------------------------------
// The sound.

void OnSound(MCIDEVICEID id, const std::int16_t* samples, std::size_t frames, std::int64_t ms) {
  // The sink knows the device by its id, not by a pointer, so a block for a device that is not in
  // the map is dropped.
  Device* d = DeviceOf(id);
  if (d == nullptr || frames == 0 || d->channels <= 0) return;
  if (d->stream == nullptr) {
    if (d->backlog.empty()) d->backlogMs = ms;
    // The samples of all channels lie side by side: 100 frames of stereo are 200 values.
    d->backlog.insert(d->backlog.end(), samples, samples + frames * static_cast<std::size_t>(d->channels));
    return;
  }
  // AVI sound starts with the movie; a damaged start is kept near it.
  if (d->soundStartMs < 0) d->soundStartMs = std::clamp<std::int64_t>(ms, 0, kMaxSoundStartMs);
  // After the first block of a pass the time given with a block no longer counts. The end is
  // worked out from all frames queued so far, so the rounding of single blocks does not add up.
  d->stream->Queue(samples, frames);
  d->soundQueued += frames;
  d->soundEndMs = d->soundStartMs + FramesToMs(*d, d->soundQueued);
}

// Begins a new sound pass: the counters are cleared, a stream is opened if there is none, and the
// backlog goes in first. The pass takes its start time from the first block queued.
void StartSound(Device& d) {
  d.soundStartMs = -1;
  d.soundQueued = 0;
  d.soundEndMs = 0;
  d.correctionDue = 0;
  if (!d.decoder.HasSound()) return;
  if (d.stream == nullptr) {
    if (d.audio == nullptr) d.audio = AcquireAudioDevice();
    d.stream = d.audio->OpenStream();
    if (d.stream == nullptr) return;  // another movie sounds: this one plays silent
  }
  // Read before anything is queued, so that SoundMs counts from the first sample of this pass.
  d.soundBase = d.stream->GetPlayedFrames();
  if (!d.backlog.empty()) {
    // Moved out first; with the stream now open, OnSound queues these samples instead of storing
    // them again. The division by the channels cannot meet a zero, since OnSound stores nothing
    // without channels.
    const std::vector<std::int16_t> backlog = std::move(d.backlog);
    d.backlog.clear();
    OnSound(d.id, backlog.data(), backlog.size() / static_cast<std::size_t>(d.channels), d.backlogMs);
  }
  d.backlogMs = -1;
}

// The start of -1 makes SoundMs answer that there is no sound; the next StartSound opens a new
// stream.
void StopSound(Device& d) {
  d.stream.reset();
  d.soundStartMs = -1;
}

// Keeps the sound within a frame of the picture: late sound is skipped, early sound waits.
void KeepSoundWithPicture(Device& d, std::int64_t now) {
  const std::int64_t sound = SoundMs(d);
  // Nothing is corrected without sound on the time line, with an empty queue, or while the silence
  // of an earlier correction still runs.
  if (sound < 0 || d.stream->GetQueuedFrames() == 0 || ClockNow() < d.correctionDue) return;
  // Half a frame, but at least 20 ms: frames of 100 ms allow 50, frames of 33 ms allow 20. Smaller
  // differences are left alone.
  const std::int64_t limit = std::max<std::int64_t>(d.decoder.FrameMs() / 2, 20);
  // Negative when the sound is behind. With the sound at 900 and the movie at 1000 it is -100, and
  // at normal speed and a rate of 22050 the code asks to skip 2205 frames.
  const std::int64_t off = sound - now;
  if (off < -limit) {
    const std::size_t gone = d.stream->Skip(static_cast<std::size_t>(MsToFrames(d, -off)));
    // The start moves on by what was really skipped, which may be less than asked, so SoundMs
    // shows the new place at once.
    d.soundStartMs += FramesToMs(d, gone);
  } else if (off > limit) {
    const std::uint64_t frames = MsToFrames(d, off);
    d.stream->Delay(static_cast<std::size_t>(frames));
    // The waiting time is clock time: 100 ms of the movie at speed 2000 are over after 50 ms.
    // Without this mark the following ticks could add silence for the same difference again.
    d.correctionDue = ClockNow() + WallMs(d, off);
  }
}

// ---------------------------------------------------------------------------------------
// Playing.

void PostNotice(HWND window, WPARAM code, MCIDEVICEID id) {
  if (window != nullptr) PostMessage(window, MM_MCINOTIFY, code, static_cast<LPARAM>(id));
}

// The handle is cleared before the window is destroyed, so its WM_DESTROY finds no device and
// changes nothing.
void EndFullScreen(Device& d) {
  if (d.full == nullptr) return;
  const HWND full = d.full;
  d.full = nullptr;
  DestroyWindow(full);
}

// Stops a play; its notice gets the code (0: none).
void Halt(Device& d, WPARAM code) {
  // A device that does not play has nothing to stop, so a second Halt posts no second notice.
  if (!d.playing) return;
  // Read before the playing flag falls, because afterwards MovieNow only gives back the stored
  // position.
  d.positionMs = MovieNow(d);
  d.playing = false;
  if (d.window != nullptr) KillTimer(d.window, kFrameTimer);
  StopSound(d);
  EndFullScreen(d);
  const HWND notify = d.notify;
  d.notify = nullptr;
  if (code != 0) PostNotice(notify, code, d.id);
}

void Schedule(Device& d);

// Puts decoder and picture back to the start but leaves the clock, the play and the stream to the
// caller. The backlog is emptied before the first picture is read, since reading it may bring the
// sound of the new start.
bool Rewind(Device& d) {
  d.backlog.clear();
  d.backlogMs = -1;
  d.positionMs = 0;
  d.haveCurrent = false;
  d.pending.clear();
  if (!d.decoder.Rewind()) {
    // Keeps Decode from reading on from an unknown place; the caller learns of it from the answer.
    d.decoderEnded = true;
    return false;
  }
  TakeFirstPicture(d);
  return true;
}

void Tick(Device& d);

void TimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
  if (Device* d = DeviceOfWindow(hWnd)) Tick(*d);
}

// Arms the timer for the next thing to do: the first waiting picture, the end once all is decoded,
// or else one frame from now. With sound it looks again after 100 ms at the latest. At speed 2000,
// movie time 1000 and a picture due at 1040, the timer is set to 20 ms.
void Schedule(Device& d) {
  if (!d.playing || d.window == nullptr) return;
  const std::int64_t now = MovieNow(d);
  std::int64_t next = !d.pending.empty() ? d.pending.front().ms : d.decoderEnded ? EndMs(d) : now + d.decoder.FrameMs();
  if (d.stream != nullptr) next = std::min(next, now + kSoundLookMs);
  const std::uint64_t due = d.startTick + WallMs(d, next);
  const std::uint64_t clock = ClockNow();
  // Something overdue gets 1 ms. Long waits are cut at a minute, which does no harm: a tick that
  // comes early finds nothing due and schedules again.
  const UINT interval = due > clock ? static_cast<UINT>(std::min<std::uint64_t>(due - clock, 60000)) : 1;
  SetTimer(d.window, kFrameTimer, interval, TimerProc);
}

// The pictures and sound up to a little past now.
void Decode(Device& d, std::int64_t now) {
  const std::size_t limit = MaxPending(d);
  // The limit on waiting pictures goes before the sound: when it is reached, decoding stops even
  // if less sound is ready than wanted.
  while (!d.decoderEnded && d.pending.size() < limit) {
    // One picture beyond now is enough, and Schedule takes its time for the next tick.
    const bool pictureNeeded = d.pending.empty() || d.pending.back().ms <= now;
    // With now at 1000 and sound decoded to 1300, decoding goes on although a picture for 1040
    // already waits, because sound is wanted up to 1400.
    const bool soundNeeded = d.stream != nullptr && d.soundEndMs < now + kSoundAheadMs;
    if (!pictureNeeded && !soundNeeded) break;
    CMovieDecoder::Frame frame;
    if (d.decoder.Next(&frame) != CMovieDecoder::Step::kFrame) {
      d.decoderEnded = true;
      break;
    }
    // A picture with an earlier time than one before it must not pull the end of the movie back.
    d.lastPictureMs = std::max(d.lastPictureMs, frame.ms);
    d.pending.push_back(std::move(frame));
  }
}

// One step of a play: decode ahead, show what is due, correct the sound, then either finish or set
// the timer for the next step. Play calls it directly for the first step, the timer for the later
// ones.
void Tick(Device& d) {
  if (!d.playing) return;
  std::int64_t now = MovieNow(d);
  Decode(d, now);
  bool shown = false;
  // Late pictures are passed over and only the last one due is drawn. With 40, 80 and 120 waiting
  // and now at 100, 80 is shown and 120 stays.
  while (!d.pending.empty() && d.pending.front().ms <= now) {
    d.current = std::move(d.pending.front());
    d.pending.pop_front();
    d.haveCurrent = true;
    shown = true;
  }
  if (shown) ShowCurrent(d);
  if (d.stream != nullptr) KeepSoundWithPicture(d, now);
  // All three must hold, so the last picture stands for its full time and the sound is heard to
  // its end.
  if (d.decoderEnded && d.pending.empty() && now >= EndMs(d)) {
    if (d.repeat) {
      // Again from the start, at once and without a notice.
      StopSound(d);
      // The stream is closed before this, so sound read with the first picture waits in the
      // backlog and StartSound puts it into the new stream. If the rewind fails, the play ends
      // below like one without repeat.
      if (Rewind(d)) {
        d.startTick = ClockNow();
        StartSound(d);
        ShowCurrent(d);
        Schedule(d);
        return;
      }
    }
    // Taken before Halt, which closes the stream and with it the sound's share of the end. Halt
    // stores the clock's position, which may lie past the end, so the position is set again
    // afterwards.
    const std::int64_t end = EndMs(d);
    Halt(d, MCI_NOTIFY_SUCCESSFUL);
    d.positionMs = end;
    return;
  }
  Schedule(d);
}

// ---------------------------------------------------------------------------------------
// The video window.

LRESULT VideoWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Says the background is done: WM_PAINT fills the whole client area itself, and erasing
      // first would only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC hdc = BeginPaint(hWnd, &ps);
      if (hdc != nullptr) {
        const RECT client = ClientOf(hWnd);
        // Black goes under the picture, so the parts outside the destination rectangle, or all of
        // it without a picture, come out black.
        FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (Device* d = DeviceOfWindow(hWnd)) DrawFrame(*d, hdc, TargetIn(*d, hWnd));
      }
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      // The parent hears of the mouse as if on itself.
      Device* d = DeviceOfWindow(hWnd);
      const HWND to = d != nullptr ? d->parent : GetParent(hWnd);
      if (to == nullptr || !IsWindow(to)) return 0;
      // The coordinates are signed 16-bit values: 0xFFFF is -1, a point left of or above the
      // window. They are mapped to the parent's client area before they are packed again.
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      MapWindowPoints(hWnd, to, &pt, 1);
      return SendMessage(to, message, wParam, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    }
    case WM_DESTROY:
      if (Device* d = DeviceOfWindow(hWnd)) {
        // Losing the full-screen window does not stop the play; the next picture goes to the
        // display window.
        if (d->full == hWnd) {
          d->full = nullptr;
        } else {
          // Halt comes before the handle is cleared because it needs the window to stop the timer.
          // Without its own window the device stays open, but Play then refuses.
          Halt(*d, MCI_NOTIFY_ABORTED);
          d->window = nullptr;
          if (d->display == hWnd) d->display = nullptr;
        }
      }
      return 0;
    default:
      return DefWindowProc(hWnd, message, wParam, lParam);
  }
}

bool EnsureVideoClass() {
  if (FindWindowClass(kVideoClass) != nullptr) return true;
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, one of the messages handed to the parent.
  return RegisterWindowClass(
             WNDCLASSINFO{kVideoClass, CS_DBLCLKS, RGB(0, 0, 0), [] { return new CWnd; }, VideoWndProc}) != FALSE;
}

// ---------------------------------------------------------------------------------------
// The commands.

MCIERROR Open(DWORD_PTR flags, MCI_DGV_OPEN_PARMS* p) {
  if (p == nullptr) return MCIERR_MISSING_PARAMETER;
  if (flags & MCI_OPEN_TYPE) {
    if (p->lpstrDeviceType == nullptr || strcasecmp(p->lpstrDeviceType, kDeviceType) != 0)
      return MCIERR_INVALID_DEVICE_NAME;
  }
  // Without MCI_OPEN_ELEMENT the device is registered with no movie, and the commands that need
  // one answer that they are unsupported. Until it is registered the device belongs to this
  // function, so each early return frees it.
  auto d = std::make_unique<Device>();
  if (flags & MCI_OPEN_ELEMENT) {
    // Counted before the file is looked for, so failed opens count too.
    ++g_fileOpens;
    const std::string file = MovieFileForPath(p->lpstrElementName);
    if (file.empty()) return MCIERR_FILE_NOT_FOUND;
    if (!PlatformReady() || !EnsureVideoClass()) return MCIERR_NO_WINDOW;
    // The sound is decoded at the rate and channels of the device's stream.
    d->audio = AcquireAudioDevice();
    d->audio->GetStreamFormat(&d->rate, &d->channels);
    if (d->rate <= 0 || d->channels <= 0) d->rate = d->channels = 0;
    if (!d->decoder.Open(file, d->rate, d->channels)) return MCIERR_INVALID_FILE;
    d->hasMovie = true;
    // The sink needs the id now, ahead of the registration below, which takes the same number and
    // only then advances the counter.
    d->id = g_nextId;
    const MCIDEVICEID id = d->id;
    d->decoder.SetSoundSink(
        [id](const std::int16_t* samples, std::size_t frames, std::int64_t ms) { OnSound(id, samples, frames, ms); });
    // The video window, hidden, of the video's size.
    const HWND parent = (flags & MCI_DGV_OPEN_PARENT) && IsWindow(p->hWndParent) ? p->hWndParent : nullptr;
    DWORD style = (flags & MCI_DGV_OPEN_WS) ? p->dwStyle : (WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME);
    // A child window cannot exist without a parent, so the style is dropped when none was given.
    if (parent == nullptr) style &= ~WS_CHILD;
    style &= ~WS_VISIBLE;
    RECT frame{0, 0, d->decoder.Width(), d->decoder.Height()};
    // Grows the rectangle by the borders and caption, so that the client area and not the whole
    // window gets the video's size.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND window = CreateWindowEx(0, kVideoClass, "", style, 0, 0, Width(frame), Height(frame), parent, nullptr,
                                       nullptr);
    if (window == nullptr) return MCIERR_NO_WINDOW;
    d->window = window;
    d->display = window;
    d->parent = parent;
    d->dest = RECT{0, 0, d->decoder.Width(), d->decoder.Height()};
  }
  d->id = g_nextId++;
  p->wDeviceID = d->id;
  Device& device = *d;
  // The device must be in the map before the first picture is read, because OnSound looks it up
  // there and would drop its samples. The reference taken above stays good, as only the pointer
  // moves.
  Devices()[d->id] = std::move(d);
  // The first picture shows before the play; its sound waits for it.
  if (device.hasMovie) TakeFirstPicture(device);
  return 0;
}

// Stops the play while id and window are still in place, so the waiting window hears that it was
// aborted.
MCIERROR Close(Device& d) {
  Halt(d, MCI_NOTIFY_ABORTED);
  const MCIDEVICEID id = d.id;
  const HWND window = d.window;
  d.window = nullptr;
  d.display = nullptr;
  d.stream.reset();
  d.audio.reset();
  // The device goes before its window, whose end then finds nothing to stop.
  auto node = std::move(Devices()[id]);
  // The local pointer still holds the device, so it lives until this function returns.
  Devices().erase(id);
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  return 0;
}

MCIERROR Play(Device& d, DWORD_PTR flags, const MCI_DGV_PLAY_PARMS* p) {
  if (!d.hasMovie) return MCIERR_UNSUPPORTED_FUNCTION;
  if (d.window == nullptr) return MCIERR_NO_WINDOW;
  // A play that is replaced loses its notice.
  if (d.playing) {
    // Only the notice and the clock of the old play are ended here. Its stream stays open, so a
    // play that simply goes on keeps its sound.
    const HWND old = d.notify;
    d.notify = nullptr;
    if (old != nullptr) PostNotice(old, MCI_NOTIFY_SUPERSEDED, d.id);
    d.positionMs = MovieNow(d);
    d.playing = false;
    KillTimer(d.window, kFrameTimer);
  }
  d.repeat = (flags & MCI_DGV_PLAY_REPEAT) != 0;
  // Kept until the play ends, is stopped or is replaced; the notice is not sent when the command
  // returns.
  d.notify = (flags & MCI_NOTIFY) && p != nullptr ? reinterpret_cast<HWND>(p->dwCallback) : nullptr;
  // Only a start from 0 is acted on, and only if the movie stands elsewhere; another start leaves
  // the position as it is.
  if ((flags & MCI_FROM) && p != nullptr && p->dwFrom == 0 && d.positionMs != 0) Rewind(d);
  if (flags & MCI_MCIAVI_PLAY_FULLSCREEN) {
    if (d.full == nullptr) {
      // The top-level window above the parent becomes the owner of the full-screen window.
      WndNode* top = TopLevelOf(NodeOf(d.parent));
      const HWND owner = top != nullptr ? top->hwnd : nullptr;
      d.full = CreateWindowEx(WS_EX_TOPMOST, kVideoClass, "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), owner, nullptr, nullptr);
    }
  } else {
    EndFullScreen(d);
  }
  d.playing = true;
  // The start is dated back so the clock gives the present position: at normal speed and position
  // 2000 it lies 2000 ms ago.
  d.startTick = ClockNow() - WallMs(d, d.positionMs);
  if (d.stream == nullptr) StartSound(d);
  ShowCurrent(d);
  Tick(d);
  return 0;
}

MCIERROR Seek(Device& d, DWORD_PTR flags, const MCI_SEEK_PARMS* p) {
  if (!d.hasMovie) return MCIERR_UNSUPPORTED_FUNCTION;
  // Only the two ends can be reached; a time of 0 counts as the start and other times are refused
  // before the play is touched.
  const bool toStart = (flags & MCI_SEEK_TO_START) || ((flags & MCI_TO) && p != nullptr && p->dwTo == 0);
  if (!toStart && !(flags & MCI_SEEK_TO_END)) return MCIERR_MISSING_PARAMETER;
  Halt(d, MCI_NOTIFY_ABORTED);
  if (toStart) {
    Rewind(d);
    ShowCurrent(d);
  } else {
    // To the end: the last picture.
    CMovieDecoder::Frame frame;
    // The end is reached by decoding everything that is left, so the call takes longer the more of
    // the movie remains. Each picture replaces the one before it.
    while (!d.decoderEnded) {
      if (d.decoder.Next(&frame) != CMovieDecoder::Step::kFrame) {
        d.decoderEnded = true;
      } else {
        d.current = std::move(frame);
        d.haveCurrent = true;
        d.lastPictureMs = std::max(d.lastPictureMs, d.current.ms);
      }
    }
    d.pending.clear();
    // The sound passed over on the way must not be heard at the next play.
    d.backlog.clear();
    d.positionMs = EndMs(d);
    ShowCurrent(d);
  }
  return 0;
}

// Answers one item for each call. Mode, position and length also work without a movie; the window
// handle does not.
MCIERROR Status(Device& d, DWORD_PTR flags, MCI_DGV_STATUS_PARMS* p) {
  if (p == nullptr || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
  switch (p->dwItem) {
    case MCI_DGV_STATUS_HWND:
      p->dwReturn = reinterpret_cast<DWORD_PTR>(d.display);
      return d.hasMovie ? 0 : MCIERR_UNSUPPORTED_FUNCTION;
    case MCI_STATUS_MODE:
      p->dwReturn = d.playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
      return 0;
    case MCI_STATUS_POSITION:
      p->dwReturn = static_cast<DWORD_PTR>(std::max<std::int64_t>(MovieNow(d), 0));
      return 0;
    case MCI_STATUS_LENGTH:  // as far as it was read
      p->dwReturn = static_cast<DWORD_PTR>(EndMs(d));
      return 0;
    default:
      return MCIERR_UNSUPPORTED_FUNCTION;
  }
}

MCIERROR Window(Device& d, DWORD_PTR flags, const MCI_DGV_WINDOW_PARMS* p) {
  if (!d.hasMovie) return MCIERR_UNSUPPORTED_FUNCTION;
  if (p == nullptr) return MCIERR_MISSING_PARAMETER;
  if (flags & MCI_DGV_WINDOW_HWND) {
    if (p->hWnd == nullptr) {
      // A null handle gives the picture back to the device's own window. A handle that is no
      // window leaves the display as it was.
      d.display = d.window;
    } else if (IsWindow(p->hWnd)) {
      d.display = p->hWnd;
    } else {
      return MCIERR_NO_WINDOW;
    }
  }
  if (flags & MCI_DGV_WINDOW_STATE) {
    if (d.display == nullptr) return MCIERR_NO_WINDOW;
    ShowWindow(d.display, static_cast<int>(p->nCmdShow));
    if (IsWindowVisible(d.display)) InvalidateRect(d.display, nullptr, FALSE);
  }
  return 0;
}

MCIERROR Put(Device& d, DWORD_PTR flags, const MCI_DGV_RECT_PARMS* p) {
  if (!d.hasMovie) return MCIERR_UNSUPPORTED_FUNCTION;
  if (p == nullptr || !(flags & MCI_DGV_RECT)) return MCIERR_MISSING_PARAMETER;
  // A rectangle of 10, 20, 320, 240 is stored as 10, 20, 330, 260. A negative width or height
  // becomes 0, and nothing is drawn then.
  if (flags & MCI_DGV_PUT_DESTINATION) {
    // Left, top, width and height.
    d.dest = RECT{p->rc.left, p->rc.top, p->rc.left + std::max<LONG>(p->rc.right, 0),
                  p->rc.top + std::max<LONG>(p->rc.bottom, 0)};
    if (d.display != nullptr) InvalidateRect(d.display, nullptr, FALSE);
  }
  return 0;
}

// Answers in the form Put takes, with width and height in place of right and bottom. Without the
// destination flag it gives the video's own size.
MCIERROR Where(Device& d, DWORD_PTR flags, MCI_DGV_RECT_PARMS* p) {
  if (!d.hasMovie) return MCIERR_UNSUPPORTED_FUNCTION;
  if (p == nullptr) return MCIERR_MISSING_PARAMETER;
  if (flags & MCI_DGV_WHERE_DESTINATION)
    p->rc = RECT{d.dest.left, d.dest.top, Width(d.dest), Height(d.dest)};
  else
    p->rc = RECT{0, 0, d.decoder.Width(), d.decoder.Height()};
  return 0;
}

MCIERROR Set(Device& d, DWORD_PTR flags, const MCI_DGV_SET_PARMS* p) {
  if (p == nullptr) return MCIERR_MISSING_PARAMETER;
  if (flags & MCI_DGV_SET_SPEED) {
    if (p->dwSpeed == 0 || p->dwSpeed > 100000) return MCIERR_OUTOFRANGE;
    // Read while the old speed still holds. With 3000 ms played and a change from 1000 to 2000,
    // the start is set 1500 ms back, and the movie still stands at 3000.
    const std::int64_t now = MovieNow(d);
    d.speed = static_cast<int>(p->dwSpeed);
    d.decoder.SetSpeed(d.speed);
    if (d.playing) {
      // The clock goes on from here at the new speed; the sound decoded so far plays as it was.
      d.startTick = ClockNow() - WallMs(d, now);
      // The timer already set was worked out for the old speed.
      Schedule(d);
    }
  }
  return 0;
}

}  // namespace

// Each Close takes its entry out of the map, so the first one is asked for again every round and
// no iterator is kept.
void CloseAllMovieDevices() {
  while (!Devices().empty()) Close(*Devices().begin()->second);
}

MCIERROR mciSendCommand(MCIDEVICEID IDDevice, UINT uMsg, DWORD_PTR fdwCommand, DWORD_PTR dwParam) {
  // Handled before the lookup, since an open has no device yet and receives its id through the
  // parameters.
  if (uMsg == MCI_OPEN) return Open(fdwCommand, reinterpret_cast<MCI_DGV_OPEN_PARMS*>(dwParam));
  if (uMsg == MCI_CLOSE && IDDevice == MCI_ALL_DEVICE_ID) {
    CloseAllMovieDevices();
    return 0;
  }
  Device* d = DeviceOf(IDDevice);
  if (d == nullptr) return MCIERR_INVALID_DEVICE_ID;
  MCIERROR result = MCIERR_UNRECOGNIZED_COMMAND;
  switch (uMsg) {
    case MCI_CLOSE:
      // Returns at once: the device is gone, and the common notice below is not posted for a
      // close.
      return Close(*d);
    case MCI_PLAY:
      result = Play(*d, fdwCommand, reinterpret_cast<const MCI_DGV_PLAY_PARMS*>(dwParam));
      // The success notice of a play comes from its end, through Halt, so the common notice below
      // must be passed by.
      return result;
    case MCI_STOP:
      Halt(*d, MCI_NOTIFY_ABORTED);
      result = 0;
      break;
    case MCI_SEEK:
      result = Seek(*d, fdwCommand, reinterpret_cast<const MCI_SEEK_PARMS*>(dwParam));
      break;
    case MCI_STATUS:
      result = Status(*d, fdwCommand, reinterpret_cast<MCI_DGV_STATUS_PARMS*>(dwParam));
      break;
    case MCI_WINDOW:
      result = Window(*d, fdwCommand, reinterpret_cast<const MCI_DGV_WINDOW_PARMS*>(dwParam));
      break;
    case MCI_PUT:
      result = Put(*d, fdwCommand, reinterpret_cast<const MCI_DGV_RECT_PARMS*>(dwParam));
      break;
    case MCI_WHERE:
      result = Where(*d, fdwCommand, reinterpret_cast<MCI_DGV_RECT_PARMS*>(dwParam));
      break;
    case MCI_SET:
      result = Set(*d, fdwCommand, reinterpret_cast<const MCI_DGV_SET_PARMS*>(dwParam));
      break;
    default:
      return MCIERR_UNRECOGNIZED_COMMAND;
  }
  // A command done at once that asked for a notice gets it now.
  const auto* generic = reinterpret_cast<const MCI_GENERIC_PARMS*>(dwParam);
  // Reads the window from dwCallback, the first field of each MCI parameter block. A failed
  // command posts nothing.
  if (result == 0 && (fdwCommand & MCI_NOTIFY) && generic != nullptr)
    PostNotice(reinterpret_cast<HWND>(generic->dwCallback), MCI_NOTIFY_SUCCESSFUL, IDDevice);
  return result;
}

// Accepts only a file directly on the disc drive: the drive letter in either case, a colon, a
// slash of either kind and at least one character of a name. Anything else gives an empty string,
// which Open reports as a file not found.
std::string MovieFileForPath(LPCSTR lpszPath) {
  if (lpszPath == nullptr) return {};
  const std::string path = lpszPath;
  if (path.size() < 4 || std::toupper(static_cast<unsigned char>(path[0])) != kCDAudioDriveLetter || path[1] != ':' ||
      (path[2] != '\\' && path[2] != '/'))
    return {};
  const std::string name = path.substr(3);
  if (!IsBareFileName(name.c_str())) return {};
  return FindAudioDataFile(name);
}

// A time of -1 means no picture or no sound. Either pointer may be null if that time is not
// wanted.
BOOL MovieDeviceTimes(MCIDEVICEID IDDevice, LONG* pPictureMs, LONG* pSoundMs) {
  Device* d = DeviceOf(IDDevice);
  if (d == nullptr) return FALSE;
  const auto toLong = [](std::int64_t ms) { return static_cast<LONG>(std::clamp<std::int64_t>(ms, -1, 0x7FFFFFFF)); };
  if (pPictureMs != nullptr) *pPictureMs = toLong(d->haveCurrent ? d->current.ms : -1);
  if (pSoundMs != nullptr) *pSoundMs = toLong(SoundMs(*d));
  return TRUE;
}

int MovieDeviceCount() { return static_cast<int>(Devices().size()); }

int MovieFileOpenCount() { return g_fileOpens; }
