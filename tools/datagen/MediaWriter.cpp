/*
 * Builds RIFF files, uncompressed AVI movies and WAV tones, as byte vectors in memory and writes
 * each to disk in one piece. The images grow by appending: Open leaves a zero where a chunk's size
 * belongs, and Close fills it in once the contents are there. Chunks nest, so the inner one has to
 * be closed before the one around it. Frame and Tone supply the pictures and samples, and
 * WriteMedia chooses the parameters and file names.
 */
#include "tools/datagen/MediaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files/Files.h"
#include "tools/datagen/pictures/BlockFont.h"

namespace {

// Low byte first, as RIFF wants it: 0x1234 becomes 34 12. Bits above the sixteenth are dropped,
// which Put32 and the callers passing samples count on.
void Put16(std::vector<u8>& out, u32 v) {
  out.push_back(static_cast<u8>(v));
  out.push_back(static_cast<u8>(v >> 8));
}
void Put32(std::vector<u8>& out, u32 v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Takes exactly four characters and writes no terminator, so short tags need their blank, as in
// "fmt ".
void PutTag(std::vector<u8>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(tag[i]));
}
// Overwrites four bytes that must already exist; it does not lengthen the vector.
void Set32(std::vector<u8>& out, std::size_t at, u32 v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<u8>(v >> (8 * i));
}

// Opens a chunk (or a list, with its kind) and answers where its size goes.
std::size_t Open(std::vector<u8>& out, const char* tag, const char* kind = nullptr) {
  PutTag(out, tag);
  const std::size_t size = out.size();
  Put32(out, 0);
  // The kind comes after the size field and so counts as part of the list's contents.
  if (kind != nullptr) PutTag(out, kind);
  return size;
}
// The size leaves out the tag and the four size bytes themselves. An odd chunk gets a zero behind
// it that its own size does not count: 5 bytes of contents are stored as size 5 and take 6. The
// enclosing list does count that zero, because it is closed later.
void Close(std::vector<u8>& out, std::size_t size) {
  Set32(out, size, static_cast<u32>(out.size() - size - 4));
  if (out.size() % 2 != 0) out.push_back(0);
}

// The offset is the number of samples already played. With it, the wave goes on where the last
// piece stopped, and the joints between a movie's sound chunks are not heard. The peak of 6000
// stays well inside 16 bits.
std::vector<s16> Tone(int rate, int hz, int samples, int offset) {
  std::vector<s16> out(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i + offset) / rate;
    out[static_cast<std::size_t>(i)] = static_cast<s16>(std::lround(6000.0 * std::sin(2.0 * 3.14159265358979 * hz * t)));
  }
  return out;
}

std::vector<u8> Frame(const CMovieSpec& spec, int number) {
  // Rows are padded to a multiple of four bytes: a width of 320 gives 960, a width of 321 gives
  // 963 and so 964. AviMovieImage repeats this formula for its sizes, and the two must agree.
  const int stride = (spec.width * 3 + 3) & ~3;
  std::vector<u8> bits(static_cast<std::size_t>(stride) * spec.height);
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      u8* p = &bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
      p[0] = spec.blue;
      p[1] = spec.green;
      p[2] = spec.red;
    }
  const std::string text = std::to_string(number);
  const int dot = 12;
  const int left = (spec.width - BlockTextWidth(text, dot)) / 2;
  // The digits are 7 dots high, so 84 pixels; in a picture of 240 rows they begin at row 78.
  const int top = (spec.height - 7 * dot) / 2;
  DrawBlockText(text, left, top, dot, [&](int x, int y) {
    // A number wider or higher than the picture is cut at the edges instead of being written
    // outside the buffer.
    if (x < 0 || x >= spec.width || y < 0 || y >= spec.height) return;
    // The rows are stored bottom first, so row 0 of the text's coordinates is the last in memory.
    u8* p = &bits[static_cast<std::size_t>(spec.height - 1 - y) * stride + static_cast<std::size_t>(x) * 3];
    p[0] = p[1] = p[2] = 240;
  });
  return bits;
}

bool WriteWhole(const std::string& folder, const std::string& name, const std::vector<u8>& image) {
  return WriteFileReplacingAtPath(folder + "/" + name, image.data(), image.size()) != FALSE;
}

}  // namespace

std::vector<u8> AviMovieImage(const CMovieSpec& spec) {
  const int stride = (spec.width * 3 + 3) & ~3;
  const u32 frameBytes = static_cast<u32>(stride * spec.height);
  // 22050 / 5 = 4410 samples, or 8820 bytes, go with each frame. A remainder is dropped, so a
  // sound rate that the frame rate does not divide makes the sound slightly shorter than the
  // pictures. The frame rate must not be 0.
  const int samplesPerFrame = spec.soundRate / spec.fps;
  const u32 audioBytes = static_cast<u32>(samplesPerFrame * 2);
  std::vector<u8> out;
  const std::size_t riff = Open(out, "RIFF", "AVI ");
  const std::size_t hdrl = Open(out, "LIST", "hdrl");
  const std::size_t avih = Open(out, "avih");
  // Microseconds per frame: 200000 at 5 frames a second.
  Put32(out, static_cast<u32>(1000000 / spec.fps));
  Put32(out, (frameBytes + audioBytes) * static_cast<u32>(spec.fps));
  Put32(out, 0);
  Put32(out, 0x10 | 0x100);  // an index, interleaved
  Put32(out, static_cast<u32>(spec.frames));
  Put32(out, 0);
  Put32(out, 2);
  Put32(out, frameBytes);
  Put32(out, static_cast<u32>(spec.width));
  Put32(out, static_cast<u32>(spec.height));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  Close(out, avih);

  const std::size_t video = Open(out, "LIST", "strl");
  std::size_t strh = Open(out, "strh");
  PutTag(out, "vids");
  PutTag(out, "DIB ");
  Put32(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, 0);
  // Scale and rate: the rate divided by the scale is the number of frames a second.
  Put32(out, 1);
  Put32(out, static_cast<u32>(spec.fps));
  Put32(out, 0);
  Put32(out, static_cast<u32>(spec.frames));
  Put32(out, frameBytes);
  Put32(out, 0xFFFFFFFF);
  Put32(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<u32>(spec.width));
  Put16(out, static_cast<u32>(spec.height));
  Close(out, strh);
  std::size_t strf = Open(out, "strf");
  Put32(out, 40);
  Put32(out, static_cast<u32>(spec.width));
  // A positive height tells the reader that the rows run bottom first, the way Frame stores them.
  Put32(out, static_cast<u32>(spec.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, frameBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Close(out, strf);
  Close(out, video);

  const std::size_t audio = Open(out, "LIST", "strl");
  strh = Open(out, "strh");
  PutTag(out, "auds");
  Put32(out, 0);
  Put32(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, 0);
  Put32(out, 2);                                  // a block of one 16-bit sample
  Put32(out, static_cast<u32>(spec.soundRate * 2));  // bytes a second
  Put32(out, 0);
  // The length is in samples here, not in chunks: 4410 × 15 = 66150 with the default values.
  Put32(out, static_cast<u32>(samplesPerFrame * spec.frames));
  Put32(out, audioBytes);
  Put32(out, 0xFFFFFFFF);
  Put32(out, 2);
  for (int i = 0; i < 4; ++i) Put16(out, 0);
  Close(out, strh);
  strf = Open(out, "strf");
  // Format 1 is plain PCM, and the second 1 is the channel count.
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, static_cast<u32>(spec.soundRate));
  Put32(out, static_cast<u32>(spec.soundRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  Put16(out, 0);
  Close(out, strf);
  Close(out, audio);
  Close(out, hdrl);

  struct Entry {
    const char* tag;
    u32 offset, size;
  };
  std::vector<Entry> index;
  const std::size_t movi = Open(out, "LIST", "movi");
  const std::size_t moviStart = movi + 4;  // the offsets count from the list's kind
  for (int f = 0; f < spec.frames; ++f) {
    const std::vector<u8> bits = Frame(spec, f + 1);
    // Noted before Open, so the offset is that of the chunk's tag. The first frame gets 4, just
    // behind the list's kind.
    index.push_back({"00db", static_cast<u32>(out.size() - moviStart), frameBytes});
    const std::size_t chunk = Open(out, "00db");
    out.insert(out.end(), bits.begin(), bits.end());
    Close(out, chunk);
    const std::vector<s16> tone = Tone(spec.soundRate, spec.toneHz, samplesPerFrame, f * samplesPerFrame);
    index.push_back({"01wb", static_cast<u32>(out.size() - moviStart), audioBytes});
    const std::size_t sound = Open(out, "01wb");
    for (s16 s : tone) Put16(out, static_cast<u16>(s));
    Close(out, sound);
  }
  Close(out, movi);
  const std::size_t idx1 = Open(out, "idx1");
  for (const Entry& e : index) {
    PutTag(out, e.tag);
    // Marks a key frame: each picture is whole and can be shown without the ones before it.
    Put32(out, 0x10);
    Put32(out, e.offset);
    Put32(out, e.size);
  }
  Close(out, idx1);
  Close(out, riff);
  return out;
}

std::vector<u8> WaveToneImage(int rate, int hz, int ms) {
  // Rounded down: 22050 × 250 / 1000 gives 5512 samples.
  const int samples = rate * ms / 1000;
  std::vector<u8> out;
  const std::size_t riff = Open(out, "RIFF", "WAVE");
  const std::size_t fmt = Open(out, "fmt ");
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, static_cast<u32>(rate));
  Put32(out, static_cast<u32>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  Close(out, fmt);
  const std::size_t data = Open(out, "data");
  std::vector<s16> tone = Tone(rate, hz, samples, 0);
  // A short fade at both ends keeps the effect from clicking.
  const int fade = std::min(samples / 4, rate / 100);
  // With 5512 samples at 22050 Hz the fade is 220 long: the outermost sample becomes 0, and the
  // one 110 further in keeps half its height. Below 4 samples fade is 0 and the loop, with its
  // division, does not run.
  for (int i = 0; i < fade; ++i) {
    tone[static_cast<std::size_t>(i)] = static_cast<s16>(tone[static_cast<std::size_t>(i)] * i / fade);
    tone[static_cast<std::size_t>(samples - 1 - i)] = static_cast<s16>(tone[static_cast<std::size_t>(samples - 1 - i)] * i / fade);
  }
  for (s16 s : tone) Put16(out, static_cast<u16>(s));
  Close(out, data);
  Close(out, riff);
  return out;
}

// From 220 Hz for effect 0 to 1440 Hz for effect 61.
int EffectToneHz(int n) { return 220 + 20 * n; }

// Stops at the first file that cannot be written and leaves the earlier ones in place. The opening
// movie takes the defaults of CMovieSpec, and the ending differs in colour and pitch.
bool WriteMedia(const std::string& folder) {
  MakeFolders(folder);
  CMovieSpec opening;
  CMovieSpec ending;
  ending.red = 96;
  ending.green = 40;
  ending.blue = 32;
  ending.toneHz = 262;
  if (!WriteWhole(folder, "Op.avi", AviMovieImage(opening)) || !WriteWhole(folder, "Ed.avi", AviMovieImage(ending)))
    return false;
  for (int n = 0; n < kEffectCount; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Se%02d.wav", n);
    if (!WriteWhole(folder, name, WaveToneImage(22050, EffectToneHz(n), 250))) return false;
  }
  return true;
}
