// The movie decoder over FFmpeg's libavformat, libavcodec, libswscale and libswresample.
#include "platform/movie/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace {

// Failed pictures in a row after which the stream cannot go on.
constexpr int kMaxFailuresInARow = 64;
// Integer division makes this 66 ms.
constexpr std::int64_t kDefaultFrameMs = 1000 / 15;
constexpr std::int64_t kMaxGapMs = 10000;

}  // namespace

// Everything one open movie holds. Next reads packets in file order: a video packet feeds the
// picture decoder, and a sound packet is decoded, resampled and passed to the sink at once, inside
// the same call.
struct CMovieDecoder::Impl {
  std::string path;
  int outRate = 0;
  int outChannels = 0;
  // Close leaves speed, sink, path and the output rate and channels alone, so Rewind can open the
  // file again with the same settings.
  int speed = 1000;
  SoundSink sink;

  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  AVPacket* packet = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  // What the resampler was made for.
  int resampleRate = 0;
  int resampleFormat = -1;
  AVChannelLayout resampleLayout{};
  std::vector<std::int16_t> resampled;

  int width = 0;
  int height = 0;
  std::int64_t frameMs = kDefaultFrameMs;
  AVRational videoBase{1, 1000};
  std::int64_t videoStart = 0;
  AVRational audioBase{1, 1000};
  std::int64_t audioStart = 0;
  // Starts at -1 so that the first picture may have time 0 and still be later than the last one.
  std::int64_t lastMs = -1;

  bool inputEnded = false;  // no more packets (or none can be read)
  bool videoFlushed = false;
  int failures = 0;  // in a row
  int dropped = 0;
  bool haveFirst = false;
  Frame first;
  // The sound read with the first picture waits for it: it goes out when the picture does.
  bool holdSound = false;
  std::vector<std::int16_t> heldSound;
  std::int64_t heldMs = -1;

  ~Impl() { Close(); }

  // May run on a half-opened movie or twice in a row: the FFmpeg calls here accept null, and those
  // given an address set the pointer to null. sws_freeContext takes the pointer by value, hence
  // the reset by hand. The end flags and lastMs are left to ResetState.
  void Close() {
    sws_freeContext(scaler);
    scaler = nullptr;
    swr_free(&resampler);
    av_channel_layout_uninit(&resampleLayout);
    resampleRate = 0;
    resampleFormat = -1;
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    videoIndex = audioIndex = -1;
    width = height = 0;
    haveFirst = false;
    first = Frame{};
    heldSound.clear();
    heldMs = -1;
  }

  // A false return can leave some contexts allocated; the callers then run Close.
  bool OpenFile() {
    const AVInputFormat* avi = av_find_input_format("avi");
    if (avi == nullptr) return false;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The explicit prefix keeps a colon in the path, as after a drive letter, from being read as a
    // protocol name.
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&format, url.c_str(), avi, &options);
    av_dict_free(&options);
    if (opened < 0) {
      format = nullptr;
      return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) return false;

    const AVCodec* videoCodec = nullptr;
    videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (videoIndex < 0 || videoCodec == nullptr) return false;
    AVStream* stream = format->streams[videoIndex];
    const AVCodecParameters* par = stream->codecpar;
    // This size becomes the output size for the whole movie; Convert scales to it if later
    // pictures differ.
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) return false;
    video = avcodec_alloc_context3(videoCodec);
    if (video == nullptr || avcodec_parameters_to_context(video, par) < 0) return false;
    video->thread_count = 1;
    if (avcodec_open2(video, videoCodec, nullptr) < 0) return false;
    width = par->width;
    height = par->height;
    videoBase = stream->time_base;
    // The stream's own start is subtracted from its timestamps later, so times count from 0.
    videoStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    // One picture's time is the inverse of the rate: 30000/1001 gives 1000 * 1001 / 30000 = 33 ms.
    frameMs = rate.num > 0 && rate.den > 0 ? std::clamp<std::int64_t>(1000LL * rate.den / rate.num, 1, 10000)
                                           : kDefaultFrameMs;

    if (outRate > 0 && outChannels > 0) OpenSound();

    packet = av_packet_alloc();
    picture = av_frame_alloc();
    sound = av_frame_alloc();
    return packet != nullptr && picture != nullptr && sound != nullptr;
  }

  // A movie without usable sound plays silent.
  void OpenSound() {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &codec, 0);
    if (index < 0 || codec == nullptr) return;
    AVStream* stream = format->streams[index];
    audio = avcodec_alloc_context3(codec);
    // The comma expression sets the thread count after the parameters are copied and before the
    // codec opens. On failure audio is null again and audioIndex stays -1, so HasSound is false
    // and sound packets are skipped.
    if (audio == nullptr || avcodec_parameters_to_context(audio, stream->codecpar) < 0 ||
        (audio->thread_count = 1, avcodec_open2(audio, codec, nullptr) < 0)) {
      avcodec_free_context(&audio);
      return;
    }
    audioIndex = index;
    audioBase = stream->time_base;
    audioStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  }

  std::int64_t PictureMs(const AVFrame* f) {
    const std::int64_t pts = f->best_effort_timestamp;
    // With a time base of 1/15, a timestamp 3 units after the start gives 200 ms.
    std::int64_t ms = pts != AV_NOPTS_VALUE ? av_rescale_q(pts - videoStart, videoBase, AVRational{1, 1000})
                                            : lastMs + frameMs;
    // Times only go forward, and never by more than kMaxGapMs: a damaged time base would stop
    // the movie on one picture for hours.
    if (ms <= lastMs) ms = lastMs + 1;
    // After a picture at 500 ms, a second one at 500 becomes 501, and one at 3600000 becomes
    // 10500.
    ms = std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(lastMs, 0) + kMaxGapMs);
    return ms;
  }

  bool Convert(const AVFrame* f, Frame* out) {
    if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide || f->format < 0) return false;
    // The context is reused while size and pixel format stay the same, and rebuilt when either
    // changes.
    scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return false;
    out->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(out->pixels.data()), nullptr, nullptr, nullptr};
    int dstStride[4] = {width * 4, 0, 0, 0};
    if (sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, dstStride) != height) return false;
    // BGRA bytes read as a little-endian word are 0xAARRGGBB; the mask clears the alpha byte.
    for (std::uint32_t& p : out->pixels) p &= 0x00FFFFFFu;
    // The clock moves only once a picture has converted, so a dropped one leaves lastMs as it was.
    out->ms = PictureMs(f);
    lastMs = out->ms;
    return true;
  }

  // A null packet starts draining: the decoder then gives out the frames it still holds.
  void DecodeSound(const AVPacket* p) {
    if (audio == nullptr) return;
    if (avcodec_send_packet(audio, p) < 0) return;  // a damaged sound packet is silence
    while (avcodec_receive_frame(audio, sound) == 0) {
      Resample(sound);
      av_frame_unref(sound);
    }
  }

  void Resample(const AVFrame* f) {
    if ((!sink && !holdSound) || f->nb_samples <= 0 || f->sample_rate <= 0 || f->ch_layout.nb_channels <= 0) return;
    // Speed works by overstating the input rate. Sound at 22050 with speed 2000 is declared as
    // 44100, so it yields half the samples and plays twice as fast, at a higher pitch. The product
    // needs 64 bits: 44100 * 100000 does not fit in an int.
    const int inRate = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(f->sample_rate) * speed / 1000, 1, 10'000'000));
    // A speed change also lands here, since it alters inRate.
    if (resampler == nullptr || resampleRate != inRate || resampleFormat != f->format ||
        av_channel_layout_compare(&resampleLayout, &f->ch_layout) != 0) {
      swr_free(&resampler);
      AVChannelLayout outLayout;
      av_channel_layout_default(&outLayout, outChannels);
      const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, outRate, const_cast<AVChannelLayout*>(&f->ch_layout),
                                           static_cast<AVSampleFormat>(f->format), inRate, 0, nullptr);
      av_channel_layout_uninit(&outLayout);
      if (made < 0 || swr_init(resampler) < 0) {
        swr_free(&resampler);
        return;
      }
      resampleRate = inRate;
      resampleFormat = f->format;
      av_channel_layout_uninit(&resampleLayout);
      av_channel_layout_copy(&resampleLayout, &f->ch_layout);
    }
    // An upper bound per channel that includes samples buffered in the resampler; swr_convert
    // returns the real count.
    const int room = swr_get_out_samples(resampler, f->nb_samples);
    if (room <= 0) return;
    resampled.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(outChannels));
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(resampled.data())};
    const int made = swr_convert(resampler, out, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
    if (made <= 0) return;
    const std::int64_t pts = f->best_effort_timestamp;
    const std::int64_t ms =
        pts != AV_NOPTS_VALUE ? av_rescale_q(pts - audioStart, audioBase, AVRational{1, 1000}) : -1;
    const std::size_t samples = static_cast<std::size_t>(made) * static_cast<std::size_t>(outChannels);
    if (holdSound) {
      // Only the first held piece sets the time; later ones are appended behind it.
      if (heldSound.empty()) heldMs = ms;
      heldSound.insert(heldSound.end(), resampled.begin(), resampled.begin() + static_cast<std::ptrdiff_t>(samples));
      return;
    }
    // The samples lie in a buffer that the next sound frame overwrites, so the sink must use or
    // copy them before it returns. The time is -1 when the frame has no timestamp.
    sink(resampled.data(), static_cast<std::size_t>(made), ms);
  }

  void ReleaseHeldSound() {
    // The sink is looked up only now, so one set after Open still gets the opening sound. With no
    // sink it is discarded.
    if (sink && !heldSound.empty())
      sink(heldSound.data(), heldSound.size() / static_cast<std::size_t>(outChannels), heldMs);
    heldSound.clear();
    heldMs = -1;
  }

  Step Next(Frame* out) {
    if (haveFirst) {
      ReleaseHeldSound();
      *out = std::move(first);
      haveFirst = false;
      return Step::kFrame;
    }
    if (video == nullptr) return Step::kEnd;
    for (;;) {
      // Pictures are taken out before more is read, because one packet need not yield exactly one
      // picture.
      const int got = avcodec_receive_frame(video, picture);
      if (got == 0) {
        const bool converted = Convert(picture, out);
        av_frame_unref(picture);
        if (converted) {
          failures = 0;
          return Step::kFrame;
        }
        if (Failed()) return Step::kEnd;
        continue;
      }
      if (got == AVERROR_EOF) return Step::kEnd;
      // EAGAIN only means that the decoder wants another packet, so it is not counted as a
      // failure.
      if (got != AVERROR(EAGAIN) && Failed()) return Step::kEnd;
      if (inputEnded) {
        // Draining starts only once; without this exit, a decoder that kept asking for input would
        // loop here forever.
        if (videoFlushed) return Step::kEnd;
        videoFlushed = true;
        // The null packet makes the decoder release pictures it held back for reordering.
        avcodec_send_packet(video, nullptr);
        if (audio != nullptr) DecodeSound(nullptr);
        continue;
      }
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        // The end, or a file that cannot be read on: either way the movie ends here.
        inputEnded = true;
        continue;
      }
      if (packet->stream_index == videoIndex) {
        const int sent = avcodec_send_packet(video, packet);
        if (sent < 0 && sent != AVERROR(EAGAIN) && Failed()) {
          av_packet_unref(packet);
          return Step::kEnd;
        }
      } else if (packet->stream_index == audioIndex) {
        DecodeSound(packet);
      }
      av_packet_unref(packet);
    }
  }

  // A picture dropped; true when the stream cannot go on.
  bool Failed() {
    // dropped keeps adding up, while failures returns to 0 at the next good picture; the 64th
    // failure in a row ends the movie.
    ++dropped;
    return ++failures >= kMaxFailuresInARow;
  }

  // Runs the ordinary Next and stores its picture for the caller's first Next. haveFirst must be
  // false beforehand, or Next would return the stored picture instead of decoding; callers run
  // ResetState first.
  bool DecodeFirst() {
    Frame frame;
    lastMs = -1;
    heldSound.clear();
    holdSound = true;
    const bool got = Next(&frame) == Step::kFrame;
    holdSound = false;
    if (!got) return false;
    first = std::move(frame);
    haveFirst = true;
    return true;
  }

  void ResetState() {
    inputEnded = false;
    videoFlushed = false;
    failures = 0;
    lastMs = -1;
    haveFirst = false;
  }
};

CMovieDecoder::CMovieDecoder() : m(std::make_unique<Impl>()) {}

CMovieDecoder::~CMovieDecoder() = default;

bool CMovieDecoder::Open(const std::string& path, int outRate, int outChannels) {
  Close();
  m->path = path;
  m->outRate = outRate;
  m->outChannels = outChannels;
  m->dropped = 0;
  m->ResetState();
  // This level is global to FFmpeg in the process, not just to this decoder.
  av_log_set_level(AV_LOG_QUIET);
  if (!m->OpenFile() || !m->DecodeFirst()) {
    Close();
    return false;
  }
  return true;
}

void CMovieDecoder::Close() { m->Close(); }

int CMovieDecoder::Width() const { return m->width; }

int CMovieDecoder::Height() const { return m->height; }

std::int64_t CMovieDecoder::FrameMs() const { return m->frameMs; }

bool CMovieDecoder::HasSound() const { return m->audio != nullptr; }

// Applies from the next sound frame decoded; sound already held with the first picture keeps the
// speed it was resampled at.
void CMovieDecoder::SetSpeed(int speed) { m->speed = std::clamp(speed, 1, 100000); }

void CMovieDecoder::SetSoundSink(SoundSink sink) { m->sink = std::move(sink); }

CMovieDecoder::Step CMovieDecoder::Next(Frame* frame) { return m->Next(frame); }

bool CMovieDecoder::Rewind() {
  if (m->format == nullptr) return false;
  bool ok = av_seek_frame(m->format, m->videoIndex, m->videoStart, AVSEEK_FLAG_BACKWARD) >= 0;
  if (ok) {
    // After a seek the decoders must forget frames from the old position; flushing also lets them
    // accept packets again after draining.
    avcodec_flush_buffers(m->video);
    if (m->audio != nullptr) avcodec_flush_buffers(m->audio);
    // Drops samples left over from the old position; the next sound frame builds a new resampler.
    swr_free(&m->resampler);
    m->resampleRate = 0;
    m->ResetState();
    ok = m->DecodeFirst();
  }
  if (!ok) {
    // Read from the start anew.
    const int dropped = m->dropped;
    // OpenFile overwrites the context pointers, so the old ones must be freed first.
    m->Close();
    m->ResetState();
    ok = m->OpenFile() && m->DecodeFirst();
    // Failures met during this second reading of the start are not added to the count.
    m->dropped = dropped;
    if (!ok) m->Close();
  }
  return ok;
}

int CMovieDecoder::DroppedFrames() const { return m->dropped; }
