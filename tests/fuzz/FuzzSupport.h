// What the fuzz targets share: a temporary data folder for the files a loader reads by name,
// and the headless platform for the targets that draw.
//
// A target is one file in tests/fuzz/targets/ that defines LLVMFuzzerTestOneInput; its seeds
// live in tests/fuzz/corpus/<target>/. Each input must leave the program as the next input
// expects it: a target resets what it changed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes the process's temporary folders once (data, user and configuration folders, removed at
// exit) and points TARVAS3_DATA, XDG_DATA_HOME and XDG_CONFIG_HOME at them.
void FuzzSetUpFolders();
// The folders FuzzSetUpFolders made.
const std::string& FuzzDataFolder();
const std::string& FuzzConfigFolder();
// Writes the bytes as the named file of the data folder (or, with a full path, at that path);
// removes it for a null `data`. False when it cannot.
bool FuzzWriteDataFile(const char* name, const std::uint8_t* data, std::size_t size);
bool FuzzWriteFileAt(const std::string& path, const std::uint8_t* data, std::size_t size);
void FuzzRemoveDataFile(const char* name);
// Starts the headless platform once, with a screen of the size (a buffered picture's window is
// at most the screen).
void FuzzStartHeadless(int screenWidth = 800, int screenHeight = 600);
// A condition the loaded data must keep; a broken one aborts, as a sanitizer report would.
void FuzzCheck(bool condition, const char* what);

// Reads little-endian values from a byte string, giving 0 past its end.
class CFuzzBytes {
 public:
  CFuzzBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(U16()) | (static_cast<std::uint32_t>(U16()) << 16); }
  // The bytes not read yet.
  const std::uint8_t* Rest() const { return m_data + (m_pos < m_size ? m_pos : m_size); }
  std::size_t RestSize() const { return m_pos < m_size ? m_size - m_pos : 0; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};
