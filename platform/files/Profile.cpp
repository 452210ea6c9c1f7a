// Profile settings in an INI file.
#include "platform/files/Profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/files/Files.h"

namespace {

// Works without the locale: only A to Z are folded, and bytes above 0x7F compare exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The lengths are compared first, so a prefix never matches and the loop stays inside both
// strings. `b` must not be null.
bool SameIgnoringCase(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// For text that is all blanks, `begin` runs up to `end` and the result is an empty string.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool HasLineBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

// A section name the file can hold: one line, no brackets, not empty, no blanks around it.
bool IsValidSectionName(LPCSTR name) {
  if (name == nullptr || name[0] == '\0' || HasLineBreak(name)) return false;
  if (std::strpbrk(name, "[]") != nullptr) return false;
  // Parse takes the text between the brackets as it is, so a header such as "[ Sound ]" fails here
  // and counts as unreadable.
  return Trimmed(name) == name;
}

// A key the file can hold: one line, no '=', not taken for a section or a comment.
bool IsValidKey(LPCSTR key) {
  if (key == nullptr || key[0] == '\0' || HasLineBreak(key)) return false;
  // Parse splits a line at its first '=', so a key holding one would come back cut short.
  if (std::strchr(key, '=') != nullptr || key[0] == '[' || key[0] == ';' || key[0] == '#') return false;
  return Trimmed(key) == key;
}

// The whole text must be one decimal number, blanks around it aside: " 7" gives 7, while "12abc"
// and "" fail. `*value` is set only on success.
bool ParseInt(const std::string& text, long long* value) {
  const std::string digits = Trimmed(text);
  if (digits.empty()) return false;
  // strtoll sets errno on overflow but does not clear it, so an older error would otherwise look
  // like a failure here.
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(digits.c_str(), &end, 10);
  if (errno != 0 || end == digits.c_str() || *end != '\0') return false;
  *value = parsed;
  return true;
}

// A file that cannot be examined gets four -1 values, so one that stays missing compares as
// unchanged and one that appears later does not.
bool StampOf(const std::string& path, long long stamp[4]) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    for (int i = 0; i < 4; ++i) stamp[i] = -1;
    return false;
  }
  stamp[0] = static_cast<long long>(info.st_mtim.tv_sec);
  stamp[1] = static_cast<long long>(info.st_mtim.tv_nsec);
  stamp[2] = static_cast<long long>(info.st_size);
  stamp[3] = static_cast<long long>(info.st_ino);
  return true;
}

}  // namespace

CProfile::CProfile(std::string path) : m_path(std::move(path)) {}

CProfile& CProfile::Game() {
  // The empty path never equals the one built below, so the first call always puts a real profile
  // in its place. A later change of folder does the same and drops the loaded sections.
  static CProfile profile{std::string()};
  const std::string path = GetConfigFolder() + "/settings.ini";
  if (profile.m_path != path) profile = CProfile(path);
  return profile;
}

void CProfile::Refresh() {
  // The stamp is taken before the file is read. If the file changes in between, the stored stamp
  // is the older one and the next call reads again.
  long long stamp[4];
  StampOf(m_path, stamp);
  if (m_loaded && std::memcmp(stamp, m_stamp, sizeof stamp) == 0) return;
  m_sections.clear();
  std::ifstream in(m_path, std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
  }
  std::memcpy(m_stamp, stamp, sizeof stamp);
  m_loaded = true;
}

// Takes sections and keys line by line. A line that is not a blank line, a comment, a section
// header or a key=value line under a section is skipped and kept as it was, so that rewriting
// the file loses nothing; so are a header that cannot be read and the lines under it (they
// belong to no section that can be named).
void CProfile::Parse(const std::string& text) {
  m_sections.push_back(Section{std::string(), {}});  // what comes before the first header
  Section* current = nullptr;
  // An index, not a pointer, because adding to m_sections can move its elements.
  std::size_t keep = 0;  // where the lines that are kept unread go
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Files edited on Windows end lines with CR, some with more than one.
    while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) line.pop_back();
    // An empty key marks a kept line, with the whole line as its value; Format then writes it
    // without '='.
    const auto unread = [&] { m_sections[keep].entries.push_back(Entry{std::string(), line}); };
    // A zero byte makes a line unreadable; a header with one still ends the section above it.
    const bool damaged = line.find('\0') != std::string::npos;
    const std::string trimmed = Trimmed(line);
    // Blank lines and comments leave no entry, so Format does not write them back.
    if (!damaged && (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')) continue;
    if (trimmed[0] == '[') {
      // A lone "[" has no closing bracket and "[]" has nothing inside; both give an empty name,
      // which is refused below.
      const std::string name = trimmed.back() == ']' ? trimmed.substr(1, trimmed.size() - 2) : std::string();
      if (damaged || !IsValidSectionName(name.c_str())) {
        // The header and its lines stay together, apart from every section written later.
        current = nullptr;
        m_sections.push_back(Section{std::string(), {}});
        keep = m_sections.size() - 1;
        unread();
        continue;
      }
      // A header that repeats an earlier name, in whatever letter case, continues that section
      // instead of starting a second one.
      current = FindSection(name.c_str());
      if (current == nullptr) {
        m_sections.push_back(Section{name, {}});
        current = &m_sections.back();
      }
      keep = static_cast<std::size_t>(current - m_sections.data());
      continue;
    }
    if (damaged) {
      unread();
      continue;
    }
    const std::size_t equals = line.find('=');
    // Only the key is trimmed: "Volume = 7" gives the key "Volume" and the value " 7". A line
    // without '=' gets an empty key and is kept unread.
    const std::string key = equals != std::string::npos ? Trimmed(line.substr(0, equals)) : std::string();
    if (current == nullptr || !IsValidKey(key.c_str())) {
      unread();
      continue;
    }
    bool known = false;
    for (const Entry& entry : current->entries) {
      if (SameIgnoringCase(entry.key, key.c_str())) known = true;
    }
    if (!known) current->entries.push_back(Entry{key, line.substr(equals + 1)});  // the first one counts
  }
}

std::string CProfile::Format() const {
  std::string text;
  for (const Section& section : m_sections) {
    // A section whose last key was removed vanishes from the file, header included.
    if (section.entries.empty()) continue;
    if (!section.name.empty()) {
      if (!text.empty()) text += '\n';
      text += '[' + section.name + "]\n";
    }
    for (const Entry& entry : section.entries)
      text += entry.key.empty() ? entry.value + '\n' : entry.key + '=' + entry.value + '\n';
  }
  return text;
}

BOOL CProfile::Save() {
  const std::size_t slash = m_path.rfind('/');
  // No folder is made when the path has no slash or its only slash is the leading one.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(m_path.substr(0, slash))) return FALSE;
  const std::string text = Format();
  if (!WriteFileReplacingAtPath(m_path, text.data(), text.size())) return FALSE;
  // Records our own write, so that the next Refresh does not take it for a change from outside and
  // read the file again.
  StampOf(m_path, m_stamp);
  return TRUE;
}

// The pointer goes into m_sections and holds only until that list is changed or reloaded.
CProfile::Section* CProfile::FindSection(LPCSTR name) {
  for (Section& section : m_sections) {
    if (SameIgnoringCase(section.name, name)) return &section;
  }
  return nullptr;
}

// Checks the file on each lookup. The result points into an entry, so callers use or copy it
// before anything else touches the profile.
const std::string* CProfile::FindValue(LPCSTR section, LPCSTR key) {
  if (section == nullptr || key == nullptr) return nullptr;
  Refresh();
  Section* found = FindSection(section);
  if (found == nullptr) return nullptr;
  for (const Entry& entry : found->entries) {
    if (SameIgnoringCase(entry.key, key)) return &entry.value;
  }
  return nullptr;
}

UINT CProfile::GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  const std::string* text = FindValue(section, key);
  long long value = 0;
  // The range covers both signed and unsigned settings: with a 32-bit UINT, "-1" returns
  // 4294967295, while "4294967296" is too large and gives the default.
  if (text == nullptr || !ParseInt(*text, &value) || value < INT_MIN || value > static_cast<long long>(UINT_MAX)) {
    return static_cast<UINT>(defaultValue);
  }
  return static_cast<UINT>(value);
}

BOOL CProfile::WriteProfileInt(LPCSTR section, LPCSTR key, int value) {
  return WriteProfileString(section, key, std::to_string(value).c_str());
}

// A key that is present with nothing after '=' returns an empty string, not the default.
std::string CProfile::GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
  const std::string* text = FindValue(section, key);
  if (text != nullptr) return *text;
  return defaultValue != nullptr ? defaultValue : "";
}

BOOL CProfile::WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  if (!IsValidSectionName(section)) return FALSE;
  if (key != nullptr && !IsValidKey(key)) return FALSE;
  if (value != nullptr && HasLineBreak(value)) return FALSE;
  // Save writes the whole file from memory, so changes made on disc since the last read must be
  // taken in first or they would be overwritten.
  Refresh();
  Section* found = FindSection(section);
  if (key == nullptr) {
    if (found == nullptr) return TRUE;
    m_sections.erase(m_sections.begin() + (found - m_sections.data()));
    return Save();
  }
  if (found == nullptr) {
    // Removing something that is not there succeeds without touching the file.
    if (value == nullptr) return TRUE;
    m_sections.push_back(Section{section, {}});
    found = &m_sections.back();
  }
  for (std::size_t i = 0; i < found->entries.size(); ++i) {
    if (!SameIgnoringCase(found->entries[i].key, key)) continue;
    if (value == nullptr) {
      found->entries.erase(found->entries.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // An unchanged value costs no rewrite. Otherwise only the value is replaced, and the key
      // keeps its spelling from the file.
      if (found->entries[i].value == value) return TRUE;
      found->entries[i].value = value;
    }
    return Save();
  }
  if (value == nullptr) return TRUE;
  found->entries.push_back(Entry{key, value});
  return Save();
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return CProfile::Game().GetProfileInt(section, key, defaultValue);
}

BOOL WriteProfileInt(LPCSTR section, LPCSTR key, int value) {
  return CProfile::Game().WriteProfileInt(section, key, value);
}

// Returns a copy, which stays good when a later call reloads the file.
std::string GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue) {
  return CProfile::Game().GetProfileString(section, key, defaultValue);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return CProfile::Game().WriteProfileString(section, key, value);
}
