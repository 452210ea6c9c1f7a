// The settings file settings.ini, read by the profile functions line by line. Every key the file
// seems to hold is read as a number and as a string; then one setting is written, and a fresh
// reader of the rewritten file must read every one of them as before, and the rewritten file
// must still hold every line that was a setting or could not be read.
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/Profile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The (section, key) names the text seems to hold: lines "[name]" and "key=...".
std::vector<std::pair<std::string, std::string>> NamesIn(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  std::size_t pos = 0;
  while (pos < text.size() && names.size() < 64) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (line[first] == '[') {
      const std::size_t close = line.find(']', first);
      if (close != std::string::npos) section = line.substr(first + 1, close - first - 1);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(first, equals - first);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    // A name with a zero byte cannot be asked for: its C string would name another setting.
    const bool askable = section.find('\0') == std::string::npos && key.find('\0') == std::string::npos;
    if (!section.empty() && !key.empty() && askable) names.emplace_back(section, key);
  }
  names.emplace_back("Settings", "Tutorial");
  return names;
}

std::string Fold(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of the original a rewrite must keep: settings (as key=value, the key's blanks gone)
// and the lines the reader could not take. Blank lines, comments, headers, repeated keys and
// the section the target writes itself are left out.
std::vector<std::pair<std::string, std::string>> LinesToKeep(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> keep;  // the line, or its key=value form
  std::set<std::pair<std::string, std::string>> seen;
  std::string section;
  for (const std::string& line : LinesOf(text)) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';' || line[first] == '#') continue;
    if (line[first] == '[') {
      const std::size_t close = line.find(']', first);
      if (close != std::string::npos) section = line.substr(first + 1, close - first - 1);
      continue;
    }
    std::string normal = line;
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      std::string key = line.substr(first, equals - first);
      while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
      if (!seen.insert({Fold(section), Fold(key)}).second || Fold(section) == "fuzzwritten") continue;
      normal = key + '=' + line.substr(equals + 1);
    }
    keep.emplace_back(line, normal);
  }
  return keep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSetUpFolders();
  const std::string path = FuzzConfigFolder() + "/tarvas3/settings.ini";
  FuzzWriteFileAt(path, data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto names = NamesIn(text);

  CProfile profile(path);
  std::vector<std::pair<UINT, std::string>> before;
  for (const auto& [section, key] : names) {
    before.emplace_back(profile.GetProfileInt(section.c_str(), key.c_str(), -7),
                        profile.GetProfileString(section.c_str(), key.c_str(), "\x01none"));
  }
  // A setting of its own, in a section of its own, so that nothing read before changes.
  if (!profile.WriteProfileInt("FuzzWritten", "Marker", 12345)) return 0;
  CProfile reader(path);
  FuzzCheck(reader.GetProfileInt("FuzzWritten", "Marker", 0) == 12345, "a setting written reads back");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& [section, key] = names[i];
    std::string folded = section;
    for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (folded == "fuzzwritten") continue;
    FuzzCheck(reader.GetProfileInt(section.c_str(), key.c_str(), -7) == before[i].first &&
                  reader.GetProfileString(section.c_str(), key.c_str(), "\x01none") == before[i].second,
              "every setting read before a write reads the same after it");
  }
  std::ifstream in(path, std::ios::binary);
  const std::string rewritten{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<std::string> present;
  for (const std::string& line : LinesOf(rewritten)) present.insert(line);
  for (const auto& [line, normal] : LinesToKeep(text))
    FuzzCheck(present.count(line) != 0 || present.count(normal) != 0, "a rewrite keeps every other line of the file");
  return 0;
}
