// The class library's profile settings, kept in a small INI text file.
//
// The game's settings live in settings.ini under GetConfigFolder() ($XDG_CONFIG_HOME/tarvas3,
// default ~/.config/tarvas3). Sections and keys are matched without regard to ASCII letter case,
// as the registry does, and keep the spelling they were first written with. Values are bytes
// (code page 949) written as they are. Every change writes the whole file to a temporary name
// and renames it over the old one. A line that cannot be read is skipped (and a header that
// cannot be read with the lines under it), and kept as it stands when the file is rewritten.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"

class CProfile {
 public:
  explicit CProfile(std::string path);

  const std::string& GetPath() const { return m_path; }

  UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR key, int value);
  std::string GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue = nullptr);
  // A null value removes the key; a null key removes the whole section.
  BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

  // The profile of the game itself: settings.ini in the configuration folder, which is looked
  // up again on every call (so a changed XDG_CONFIG_HOME takes effect).
  static CProfile& Game();

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  void Refresh();  // reloads the file when it changed on disc
  void Parse(const std::string& text);
  std::string Format() const;
  BOOL Save();
  Section* FindSection(LPCSTR name);
  const std::string* FindValue(LPCSTR section, LPCSTR key);

  std::string m_path;
  std::vector<Section> m_sections;
  bool m_loaded = false;
  // What the file was when last read or written: change time, size and inode.
  long long m_stamp[4] = {-1, -1, -1, -1};
};

// The game's profile functions, on CProfile::Game().
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileInt(LPCSTR section, LPCSTR key, int value);
std::string GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue = nullptr);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
