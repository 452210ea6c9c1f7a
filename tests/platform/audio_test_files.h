// Small WAV files and a temporary data folder for the audio tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

inline void Put32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// An 8 kHz mono 8-bit WAV file of `ms` milliseconds (a quiet square wave).
inline std::vector<char> MakeWave(unsigned ms, std::uint32_t declaredData = 0, bool extraChunk = false) {
  const std::uint32_t samples = 8 * ms;
  std::vector<char> out = {'R', 'I', 'F', 'F'};
  Put32(out, 0);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);     // PCM
  Put16(out, 1);     // mono
  Put32(out, 8000);  // rate
  Put32(out, 8000);  // bytes per second
  Put16(out, 1);     // block
  Put16(out, 8);     // bits
  if (extraChunk) {  // an odd-sized chunk with its pad byte
    out.insert(out.end(), {'L', 'I', 'S', 'T'});
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
  }
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, declaredData != 0 ? declaredData : samples);
  for (std::uint32_t i = 0; i < samples; ++i) out.push_back(static_cast<char>((i / 20) % 2 ? 0x90 : 0x70));
  const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
  return out;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder named by TARVAS3_DATA for the life of the object.
class TempDataFolder {
 public:
  TempDataFolder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() / ("tarvas3-audio-" + std::to_string(stamp));
    std::filesystem::create_directories(m_path);
    setenv("TARVAS3_DATA", m_path.c_str(), 1);
  }
  ~TempDataFolder() {
    unsetenv("TARVAS3_DATA");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace audio_test
