// Reading an AVI movie with FFmpeg: its pictures as 32-bit frames at their times, its sound as
// 16-bit samples at the audio device's rate and channels (platform use only).
//
// Only the AVI container is read, from a file, and a movie is refused at Open unless its first
// picture decodes: no video stream, a codec FFmpeg lacks, a frame size of 0 or above 4096 × 4096,
// a damaged or cut file. Later, a picture that fails to decode is dropped; a stream that cannot
// go on (a read error, a run of failures) ends as at its end.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMovieDecoder {
 public:
  static constexpr int kMaxSide = 4096;

  struct Frame {
    std::int64_t ms = 0;               // its time from the movie's start
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top down, Width() to a row
  };
  // Sound met on the way: samples interleaved by channel and the time of the first, in ms.
  using SoundSink = std::function<void(const std::int16_t* samples, std::size_t frames, std::int64_t ms)>;
  enum class Step { kFrame, kEnd };

  CMovieDecoder();
  ~CMovieDecoder();
  CMovieDecoder(const CMovieDecoder&) = delete;
  CMovieDecoder& operator=(const CMovieDecoder&) = delete;

  // outRate 0: the sound is not decoded.
  bool Open(const std::string& path, int outRate, int outChannels);
  void Close();
  int Width() const;
  int Height() const;
  std::int64_t FrameMs() const;  // one picture's time (from the stream's rate; 1/15 s when unknown)
  bool HasSound() const;
  // The sound plays this many times faster (speed in thousandths, 1000 = as recorded).
  void SetSpeed(int speed);
  void SetSoundSink(SoundSink sink);
  // Reads on to the next picture; kEnd at the end of the movie or when it cannot go on.
  Step Next(Frame* frame);
  // Back to the start; false when the file cannot be read again (the movie then ends).
  bool Rewind();
  // Pictures dropped because they would not decode, since Open.
  int DroppedFrames() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};
