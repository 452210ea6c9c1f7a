/*
 * Gives a fuzz process its own temporary folder tree and environment, then starts the platform and
 * writes input files inside it. FuzzWriteDataFile and FuzzStartHeadless call FuzzSetUpFolders
 * themselves; the folder getters and FuzzRemoveDataFile do not, so they need an earlier call,
 * before which the paths are empty. A set-up that fails aborts the process.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <ftw.h>

#include "platform/files/Files.h"
#include "platform/Platform.h"

namespace {

// Empty until mkdtemp succeeds, which also makes it the mark that the folders exist.
std::string s_root;
std::string s_data;
std::string s_config;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// The folder this process made, with what the targets left in it.
void RemoveTree() {
  // FTW_DEPTH visits a folder after its contents, so it is empty when std::remove reaches it;
  // FTW_PHYS keeps the walk from following links out of the tree.
  if (!s_root.empty()) nftw(s_root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

void FuzzSetUpFolders() {
  if (!s_root.empty()) return;
  // Memory-backed when the machine has it: the loaders' files are written for every input.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  if (FILE* probe = std::fopen("/dev/shm/.tarvas3-fuzz-probe", "w")) {
    std::fclose(probe);
    std::remove("/dev/shm/.tarvas3-fuzz-probe");
    base = "/dev/shm";
  }
  std::string pattern = base + "/tarvas3-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "fuzz: cannot make a temporary folder in %s\n", base.c_str());
    std::abort();
  }
  s_root = pattern;
  s_data = s_root + "/data";
  s_config = s_root + "/config";
  MakeFolders(s_data);
  MakeFolders(s_root + "/user");
  MakeFolders(s_config + "/tarvas3");
  setenv("TARVAS3_DATA", s_data.c_str(), 1);
  setenv("XDG_DATA_HOME", (s_root + "/user").c_str(), 1);
  setenv("XDG_CONFIG_HOME", s_config.c_str(), 1);
  setenv("TARVAS3_HEADLESS", "1", 1);
  std::atexit(RemoveTree);
}

const std::string& FuzzDataFolder() { return s_data; }
const std::string& FuzzConfigFolder() { return s_config; }

bool FuzzWriteFileAt(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  // fclose stands first so that the file is closed after a short write too.
  return std::fclose(file) == 0 && ok;
}

bool FuzzWriteDataFile(const char* name, const std::uint8_t* data, std::size_t size) {
  FuzzSetUpFolders();
  return FuzzWriteFileAt(s_data + "/" + name, data, size);
}

void FuzzRemoveDataFile(const char* name) { std::remove((s_data + "/" + name).c_str()); }

void FuzzStartHeadless(int screenWidth, int screenHeight) {
  static bool started = false;
  if (started) return;
  FuzzSetUpFolders();
  PlatformOptions options;
  options.nScreenWidth = screenWidth;
  options.nScreenHeight = screenHeight;
  if (!PlatformInit(BackendKind::Headless, options)) {
    std::fprintf(stderr, "fuzz: the headless platform does not start\n");
    std::abort();
  }
  started = true;
}

void FuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz: broken: %s\n", what);
  std::abort();
}
