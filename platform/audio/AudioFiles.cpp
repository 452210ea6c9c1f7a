// Finding the sound files in the data folder and reading the length of a WAV file.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/audio/Audio.h"
#include "platform/files/Files.h"

namespace fs = std::filesystem;

namespace {

// Resolves a relative sound name to a real path in the data folder, one path part at a time, and
// works out a WAV file's length by walking its chunks. The lookup and the length reader are
// independent; both report failure through their result rather than by throwing on a missing file.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because tolower is undefined for negative char values other than
           // EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The entry `name` of `folder`, as written or else differing only in letter case.
bool FindEntry(const fs::path& folder, const std::string& name, fs::path* found) {
  std::error_code error;
  const fs::path exact = folder / name;
  // An exact match wins over a differently cased one, and saves listing the folder.
  if (fs::exists(exact, error)) {
    *found = exact;
    return true;
  }
  // An error while opening or advancing the listing ends the loop, which counts as not found.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameIgnoringCase(it->path().filename().string(), name)) {
      *found = it->path();
      return true;
    }
  }
  return false;
}

// Builds the value byte by byte, so the host's byte order doesn't matter. Each byte is widened
// first, since shifting a promoted int by 24 could reach its sign bit.
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

std::string FindAudioDataFile(const std::string& relative) {
  fs::path at = GetDataFolder();
  for (const fs::path& part : fs::path(relative)) {
    const std::string name = part.string();
    // Refuses rooted names and dot parts, so a name can't climb out of the data folder by its
    // spelling.
    if (name.empty() || name == "." || name == ".." || part.has_root_path()) return {};
    fs::path next;
    if (!FindEntry(at, name, &next)) return {};
    at = next;
  }
  std::error_code error;
  // Also turns away an empty name, for which the path is still the data folder itself.
  if (!fs::is_regular_file(at, error)) return {};
  return at.string();
}

bool ReadWaveLength(const std::string& path, DWORD* milliseconds) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff fileSize = in.tellg();
  in.seekg(0);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (!std::equal(header, header + 4, "RIFF") || !std::equal(header + 8, header + 12, "WAVE")) return false;

  std::uint32_t byteRate = 0;
  std::streamoff pos = 12;
  // Requires room for a whole chunk header, which also keeps fileSize - body from going negative
  // further down.
  while (pos + 8 <= fileSize) {
    unsigned char chunk[8];
    in.seekg(pos);
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return false;
    const std::uint32_t size = Le32(chunk + 4);
    const std::streamoff body = pos + 8;
    if (std::equal(chunk, chunk + 4, "fmt ")) {
      unsigned char fmt[16];
      // Only the first 16 bytes are needed; a longer format chunk is accepted and its rest
      // skipped.
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return false;
      const std::uint16_t channels = Le16(fmt + 2);
      const std::uint32_t rate = Le32(fmt + 4);
      byteRate = Le32(fmt + 8);
      // A zero byte rate would divide by zero in the length below.
      if (channels == 0 || rate == 0 || byteRate == 0) return false;
    } else if (std::equal(chunk, chunk + 4, "data")) {
      if (byteRate == 0) return false;  // the format must come first
      // A file cut short plays what it holds.
      const std::uint64_t bytes = std::min<std::uint64_t>(size, static_cast<std::uint64_t>(fileSize - body));
      *milliseconds = static_cast<DWORD>(std::min<std::uint64_t>(bytes * 1000 / byteRate, 0xFFFFFFFFu));
      return true;
    }
    // Chunks are padded to an even length that the size field leaves out: a body at 20 of size 17
    // puts the next chunk at 38.
    pos = body + size + (size & 1);
  }
  return false;
}
