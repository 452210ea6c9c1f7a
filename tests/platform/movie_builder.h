// Small AVI movies for the tests, written with FFmpeg's own encoders: raw BGR pictures of known
// colours and a PCM tone, so that the pixels read back are exactly the ones written.
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace movie_test {

// The defaults give four solid frames at 10 a second, 0.4 seconds in all, with a 440 Hz tone. fps
// has to be positive: WriteMovie uses it as the denominator of the video time base and divides
// soundRate by it.
struct MovieSpec {
  int width = 32;
  int height = 24;
  int fps = 10;
  int frames = 4;
  // The colour (0xRRGGBB) of a pixel of a frame.
  std::function<std::uint32_t(int frame, int x, int y)> pixel = [](int frame, int, int) {
    static const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    return colours[frame % 6];
  };
  // Samples a second, in one channel. A multiple of fps keeps sound and picture equally long, as
  // the samples for a frame are a whole-number division: 22050 / 10 = 2205.
  int soundRate = 22050;  // 0: no sound
  int toneHz = 440;
};

namespace detail {

// Moves each packet the encoder has ready into the file. It runs after each avcodec_send_frame, so
// the encoder has room for the next frame. One packet serves throughout, because
// av_interleaved_write_frame takes over its data and leaves it blank.
inline bool Drain(AVCodecContext* codec, AVStream* stream, AVFormatContext* out, AVPacket* packet) {
  for (;;) {
    const int got = avcodec_receive_packet(codec, packet);
    // EAGAIN means the encoder wants another frame, EOF that it has been flushed. Both are normal
    // ends here; other negative codes are failures.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    // The encoder stamps packets in its own time base, but the muxer may have picked another for
    // the stream when the header was written.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    // The muxer tells picture packets from sound packets by this index alone.
    packet->stream_index = stream->index;
    if (av_interleaved_write_frame(out, packet) < 0) return false;
  }
}

// Gives back an open encoder that the caller must free, or nullptr with nothing left allocated.
// The stream stays the property of out. setUp runs between allocation and opening, because size,
// format and rate must be in place before avcodec_open2.
inline AVCodecContext* OpenEncoder(AVCodecID id, AVFormatContext* out, AVStream* stream,
                                   const std::function<void(AVCodecContext*)>& setUp) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  setUp(context);
  // Some containers keep codec headers in the file header instead of the packets. The encoder must
  // know this before it is opened.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The muxer writes its header from the stream's codecpar, so the opened encoder's settings are
  // copied there.
  if (avcodec_open2(context, codec, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, context) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  // Only a wish: avformat_write_header may replace it, which is why Drain rescales.
  stream->time_base = context->time_base;
  return context;
}

}  // namespace detail

// Writes the movie as an AVI file; false when it cannot.
inline bool WriteMovie(const std::string& path, const MovieSpec& spec) {
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "avi", path.c_str()) < 0 || out == nullptr) return false;
  bool ok = true;
  AVStream* videoStream = avformat_new_stream(out, nullptr);
  AVCodecContext* video = videoStream == nullptr ? nullptr
                                                  : detail::OpenEncoder(AV_CODEC_ID_RAWVIDEO, out, videoStream,
                                                                        [&](AVCodecContext* c) {
                                                                          c->width = spec.width;
                                                                          c->height = spec.height;
                                                                          // Raw video in this format stores the bytes as
                                                                          // given, with no colour conversion and no lossy
                                                                          // step.
                                                                          c->pix_fmt = AV_PIX_FMT_BGR24;
                                                                          c->time_base = AVRational{1, spec.fps};
                                                                          c->framerate = AVRational{spec.fps, 1};
                                                                        });
  AVStream* soundStream = nullptr;
  AVCodecContext* sound = nullptr;
  // Sound is tried only once the video encoder is open; a sound encoder that fails to open then
  // fails the whole movie.
  if (spec.soundRate > 0 && video != nullptr) {
    soundStream = avformat_new_stream(out, nullptr);
    sound = soundStream == nullptr ? nullptr
                                   : detail::OpenEncoder(AV_CODEC_ID_PCM_S16LE, out, soundStream, [&](AVCodecContext* c) {
                                       c->sample_rate = spec.soundRate;
                                       c->sample_fmt = AV_SAMPLE_FMT_S16;
                                       av_channel_layout_default(&c->ch_layout, 1);
                                       c->time_base = AVRational{1, spec.soundRate};
                                     });
    ok = sound != nullptr;
  }
  // From here each step runs only if the ones before it succeeded, and control still reaches the
  // freeing code at the end.
  ok = ok && video != nullptr && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(out, nullptr) >= 0;
  AVPacket* packet = av_packet_alloc();
  AVFrame* picture = av_frame_alloc();
  AVFrame* samples = av_frame_alloc();
  const int perFrame = spec.soundRate > 0 ? spec.soundRate / spec.fps : 0;
  for (int i = 0; ok && i < spec.frames; ++i) {
    // Lets go of the last picture's buffer, which the encoder may still refer to, and resets the
    // fields, so format and size are set again for each frame.
    av_frame_unref(picture);
    picture->format = AV_PIX_FMT_BGR24;
    picture->width = spec.width;
    picture->height = spec.height;
    ok = av_frame_get_buffer(picture, 0) >= 0;
    for (int y = 0; ok && y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x) {
        const std::uint32_t c = spec.pixel(i, x, y);
        // Rows are linesize bytes apart, which can be more than 3 * width because the buffer is
        // aligned.
        std::uint8_t* p = picture->data[0] + y * picture->linesize[0] + 3 * x;
        // Blue goes first: 0xFF0000, red, is stored as the bytes 0, 0, 255.
        p[0] = static_cast<std::uint8_t>(c & 0xFF);
        p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        p[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
      }
    // Counted in units of 1/fps, so the frame number is the time stamp.
    picture->pts = i;
    ok = ok && avcodec_send_frame(video, picture) >= 0 && detail::Drain(video, videoStream, out, packet);
    if (ok && sound != nullptr) {
      av_frame_unref(samples);
      samples->format = AV_SAMPLE_FMT_S16;
      samples->sample_rate = spec.soundRate;
      av_channel_layout_default(&samples->ch_layout, 1);
      samples->nb_samples = perFrame;
      ok = av_frame_get_buffer(samples, 0) >= 0;
      auto* s = reinterpret_cast<std::int16_t*>(samples->data[0]);
      for (int k = 0; ok && k < perFrame; ++k) {
        // Time runs from the start of the movie, not of the frame, so the tone has no jump between
        // blocks: at the defaults frame 1 starts at 2205 / 22050 = 0.1 s.
        const double t = static_cast<double>(i * perFrame + k) / spec.soundRate;
        s[k] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * spec.toneHz * t));
      }
      // Counted in samples, to match the sound time base: frame 2 starts at 4410.
      samples->pts = static_cast<std::int64_t>(i) * perFrame;
      ok = ok && avcodec_send_frame(sound, samples) >= 0 && detail::Drain(sound, soundStream, out, packet);
    }
  }
  // A null frame tells the encoder that no more will come, and Drain then collects what it held
  // back until EOF. Both encoders are flushed before the trailer.
  if (ok) ok = avcodec_send_frame(video, nullptr) >= 0 && detail::Drain(video, videoStream, out, packet);
  if (ok && sound != nullptr) ok = avcodec_send_frame(sound, nullptr) >= 0 && detail::Drain(sound, soundStream, out, packet);
  if (ok) ok = av_write_trailer(out) >= 0;
  // These calls accept null pointers, so the same lines serve a movie that failed halfway.
  av_frame_free(&picture);
  av_frame_free(&samples);
  av_packet_free(&packet);
  avcodec_free_context(&video);
  avcodec_free_context(&sound);
  // The file is closed before the context, since the context holds the pointer to it.
  if (out->pb != nullptr) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

// The movie's bytes (written through a temporary file).
inline std::vector<std::uint8_t> BuildMovie(const MovieSpec& spec, const std::string& scratch) {
  // Stays empty when the movie cannot be written, which is how a caller sees the failure.
  std::vector<std::uint8_t> bytes;
  if (!WriteMovie(scratch, spec)) return bytes;
  if (FILE* f = std::fopen(scratch.c_str(), "rb")) {
    std::uint8_t buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  std::remove(scratch.c_str());
  return bytes;
}

}  // namespace movie_test
