// Kernel file functions over POSIX file descriptors.
#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Gives Windows-style file calls over POSIX descriptors, with open files held as slots in a shared
// table and the error code kept per thread. CreateFile takes bare names: plain reads try the
// user's folder and then the data folder, while whatever may write or create stays in the user's
// folder. Whole-file saves begin a replace, fill a temporary file through WriteFile and end in a
// commit or a cancel, so the old contents stay until the new ones are complete. Committing two
// files together writes a journal from which a later process can finish an interrupted pair.
thread_local DWORD g_lastError = ERROR_SUCCESS;

// One open file. While replacing is set, DiscardSlot still has to remove tempPath, so a commit
// clears the flag once the rename has taken that name away. writeFailed is never cleared while the
// slot is open, which makes one failed write spoil the whole replace.
struct FileSlot {
  bool used = false;
  int fd = -1;
  bool readable = false;
  bool writable = false;
  bool writeFailed = false;  // a write did not go through whole
  bool replacing = false;    // writes go to tempPath, which replaces finalPath on commit
  std::string tempPath;
  std::string finalPath;
};

// Guards g_slots. A pointer from SlotOf holds only while this lock is held, because NewSlot may
// grow the vector and move its elements. The mutex is not recursive, so a function that locks it
// must not be called with it held.
std::mutex g_slotsLock;
std::vector<FileSlot> g_slots;

CFileFaultHook g_faultHook = nullptr;

// The hook's answer for a step: 0 to go on, else the errno the step fails with.
int FaultAt(CFileStep step, int fd = -1, const void* data = nullptr, std::size_t size = 0) {
  return g_faultHook != nullptr ? g_faultHook(step, fd, data, size) : 0;
}

// The system calls of a replace, each asking the hook first; -1 with errno set as the call's own.
int Fails(int error) {
  errno = error;
  return -1;
}
int SyncFd(int fd) {
  if (const int e = FaultAt(CFileStep::kSync, fd)) return Fails(e);
  return ::fsync(fd);
}
int RenamePath(const std::string& from, const std::string& to) {
  if (const int e = FaultAt(CFileStep::kRename)) return Fails(e);
  return ::rename(from.c_str(), to.c_str());
}
int LinkPath(const std::string& from, const std::string& to) {
  if (const int e = FaultAt(CFileStep::kLink)) return Fails(e);
  return ::link(from.c_str(), to.c_str());
}
int UnlinkPath(const std::string& path) {
  if (const int e = FaultAt(CFileStep::kUnlink)) return Fails(e);
  return ::unlink(path.c_str());
}
// mkostemp writes the name it chose over the six X's, so the caller's string must be changeable
// and afterwards holds the real path.
int MakeTemporary(std::string& pattern) {
  if (const int e = FaultAt(CFileStep::kCreate)) return Fails(e);
  return ::mkostemp(pattern.data(), O_CLOEXEC);
}

// Handles are small multiples of four, never null and never INVALID_HANDLE_VALUE.
HANDLE HandleOfSlot(std::size_t index) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>((index + 1) * 4));
}

// Undoes HandleOfSlot: handle 12 gives 12 / 4 - 1, slot 2. INVALID_HANDLE_VALUE has all bits set
// and so is not a multiple of four; it yields nullptr, like a number whose slot is free or past
// the end.
FileSlot* SlotOf(HANDLE handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value == 0 || value % 4 != 0) return nullptr;
  const std::size_t index = value / 4 - 1;
  if (index >= g_slots.size() || !g_slots[index].used) return nullptr;
  return &g_slots[index];
}

// Takes the lowest free slot before growing the table, so a closed handle's value comes back for a
// later file. The caller holds g_slotsLock.
HANDLE NewSlot(const FileSlot& slot) {
  std::size_t index = 0;
  while (index < g_slots.size() && g_slots[index].used) ++index;
  if (index == g_slots.size()) g_slots.emplace_back();
  g_slots[index] = slot;
  g_slots[index].used = true;
  return HandleOfSlot(index);
}

DWORD ErrorOfErrno(int error, DWORD fallback) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return fallback;
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
  }
  return *a == *b;
}

// The path of the existing regular file `name` in `folder`: the exact name, else the first
// (in byte order) of the names that differ from it only in ASCII letter case.
bool FindInFolder(const std::string& folder, const char* name, std::string* path) {
  const std::string exact = folder + "/" + name;
  if (IsRegularFile(exact)) {
    *path = exact;
    return true;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(dir)) {
    if (SameNameIgnoringCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  // readdir gives names in no fixed order; sorting makes the same file win each time when two
  // differ only in case.
  std::sort(matches.begin(), matches.end());
  for (const std::string& match : matches) {
    const std::string candidate = folder + "/" + match;
    if (IsRegularFile(candidate)) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/tmp";
}

// $variable/tarvas3 when the variable holds an absolute path, else ~/homeRelative/tarvas3.
std::string XdgFolder(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::string(value) + "/tarvas3";
  return HomeFolder() + "/" + homeRelative + "/tarvas3";
}

// A rename is sure to last through a power cut only when the folder holding the name is flushed,
// not just the file. The folder is whatever stands before the last slash: "/a" gives "/", and a
// path without a slash gives ".".
bool SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = SyncFd(fd) == 0;
  ::close(fd);
  return ok;
}

// Repeats until the whole buffer is out, since write may take only a part: 100 bytes of which 60
// are accepted leave 40 for the next turn. A failure sets the last error and *done tells how much
// went out; success leaves the last error untouched.
bool WriteAll(int fd, const void* data, std::size_t size, std::size_t* done) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t written = 0;
  bool ok = true;
  while (written < size) {
    const int fault = FaultAt(CFileStep::kWrite, fd, bytes + written, size - written);
    const ssize_t n = fault != 0 ? Fails(fault) : ::write(fd, bytes + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorOfErrno(errno, ERROR_WRITE_FAULT));
      ok = false;
      break;
    }
    if (n == 0) {
      SetLastError(ERROR_DISK_FULL);
      ok = false;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  *done = written;
  return ok;
}

// Opens a fresh temporary file beside `finalPath`; the caller holds g_slotsLock.
HANDLE BeginReplacingAtPath(const std::string& finalPath) {
  // The temporary file stands in the same folder as the target because rename can replace a file
  // atomically only within one filesystem.
  std::string pattern = finalPath + ".tmpXXXXXX";
  const int fd = MakeTemporary(pattern);
  if (fd < 0) {
    SetLastError(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
    return INVALID_HANDLE_VALUE;
  }
  FileSlot slot;
  slot.fd = fd;
  slot.readable = true;
  slot.writable = true;
  slot.replacing = true;
  slot.tempPath = pattern;
  slot.finalPath = finalPath;
  return NewSlot(slot);
}

// Flushes and closes the temporary file of a replacing slot; true when it was written whole.
bool FinishTemporary(FileSlot& slot) {
  bool ok = !slot.writeFailed;
  // The data must reach the disk before any rename; otherwise a power cut could leave the final
  // name on an incomplete file.
  if (SyncFd(slot.fd) != 0) ok = false;
  if (::close(slot.fd) != 0) ok = false;
  // Cleared even when close failed, so that DiscardSlot does not close a number that may by then
  // belong to another file.
  slot.fd = -1;
  return ok;
}

// Keeps the old contents of `path` reachable under `backup`: a second link to the file, or the
// file moved aside where the folder takes no links. True with nothing kept when there is no
// old file; false when it could be kept in neither way.
bool KeepOldFile(const std::string& path, const std::string& backup, bool* kept) {
  *kept = false;
  // Trying the link first keeps the old file in place under its own name. The errno test leaves
  // out the rename when link found no such file, and that same errno is what the next test reads.
  if (LinkPath(path, backup) == 0 || (errno != ENOENT && RenamePath(path, backup) == 0)) {
    *kept = true;
    return true;
  }
  if (errno == ENOENT) return true;
  SetLastError(ErrorOfErrno(errno, ERROR_WRITE_FAULT));
  return false;
}

// Ends a slot whatever its state: closes a descriptor still open, removes a temporary file not yet
// renamed, and resets the entry so that its handle is no longer valid. A second call on the same
// slot does nothing, which CommitReplaceFiles relies on.
void DiscardSlot(FileSlot& slot) {
  if (slot.fd >= 0) ::close(slot.fd);
  if (slot.replacing) UnlinkPath(slot.tempPath);
  slot = FileSlot{};
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kJournalSuffix[] = ".commit";

bool EndsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A temporary name of a replace: "<name>.tmpXXXXXX", or its backup "<name>.tmpXXXXXX.old".
bool IsTemporaryName(const std::string& name) {
  // The suffix .tmp plus six characters is ten long, and something must precede it: "a.tmpAbC123"
  // has 11 characters and .tmp at index 1. A trailing .old is cut off first.
  const std::string stem = EndsWith(name, ".old") ? name.substr(0, name.size() - 4) : name;
  return stem.size() > 10 && stem.compare(stem.size() - 10, 4, ".tmp") == 0;
}

// Notes that both temporary files are whole: "<temp>\n<final>\n" for each, bare names of one
// folder, written through a temporary file of its own and renamed into place.
bool WriteJournal(const std::string& journal, const FileSlot& a, const FileSlot& b) {
  std::string text;
  for (const FileSlot* slot : {&a, &b}) text += NameOf(slot->tempPath) + "\n" + NameOf(slot->finalPath) + "\n";
  std::string pattern = journal + ".tmpXXXXXX";
  const int fd = MakeTemporary(pattern);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = WriteAll(fd, text.data(), text.size(), &done) && SyncFd(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && RenamePath(pattern, journal) != 0) ok = false;
  if (!ok) {
    UnlinkPath(pattern);
    return false;
  }
  return SyncFolderOf(journal);
}

// Finishes the replaces a cut interrupted in the folder and removes the temporary files left
// there, but those of this process's open replaces; the caller holds g_slotsLock.
void FinishInterruptedReplacesIn(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> journals;
  std::vector<std::string> temporaries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (EndsWith(name, kJournalSuffix)) journals.push_back(name);
    else if (IsTemporaryName(name)) temporaries.push_back(name);
  }
  ::closedir(dir);
  bool changed = false;
  // Journals come before leftovers: a temporary file named in a journal holds finished data and
  // must be renamed before the sweep below could delete it.
  for (const std::string& journal : journals) {
    const std::string path = folder + "/" + journal;
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4 * 256];
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
      text.assign(buffer, n);
      std::fclose(f);
    }
    std::vector<std::string> names;
    // Only text closed by a newline counts as a name, so a cut last line is dropped and the count
    // of four fails.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      names.push_back(text.substr(at, end - at));
    bool sound = names.size() == 4;
    // Bare names keep the renames inside this folder.
    for (const std::string& name : names) sound = sound && IsBareFileName(name.c_str());
    // A note that is not whole was cut before its rename made it one: nothing to finish.
    for (std::size_t i = 0; sound && i < 4; i += 2) {
      const std::string temp = folder + "/" + names[i];
      struct stat info {};
      // A missing temporary file means its rename was already done, so the step can be repeated:
      // with names {t1, a, t2, b} and t1 gone, only t2 is renamed to b.
      if (::stat(temp.c_str(), &info) == 0 && S_ISREG(info.st_mode)) RenamePath(temp, folder + "/" + names[i + 1]);
    }
    // The renames are flushed before the journal goes, so a cut in between still finds the note
    // and can do the work again.
    if (sound) SyncFolderOf(path);
    UnlinkPath(path);
    changed = true;
  }
  for (const std::string& name : temporaries) {
    const std::string path = folder + "/" + name;
    bool open = false;
    for (const FileSlot& slot : g_slots) open = open || (slot.used && slot.replacing && slot.tempPath == path);
    if (open) continue;
    UnlinkPath(path);
    changed = true;
  }
  // SyncFolderOf drops what follows the last slash, so the added "/." makes it flush the folder
  // itself and not its parent.
  if (changed) SyncFolderOf(folder + "/.");
}

// The user's folder is looked at once by each process (a forked child is a process of its own).
void FinishInterruptedReplaces() {
  // The process id and the folder are both remembered, so a fork or a changed environment brings a
  // fresh look. The caller must not hold g_slotsLock, which is taken below.
  static std::mutex lock;
  static pid_t lookedBy = 0;
  static std::string lookedAt;
  const std::string folder = GetUserFolder();
  {
    std::lock_guard<std::mutex> guard(lock);
    if (lookedBy == ::getpid() && lookedAt == folder) return;
    lookedBy = ::getpid();
    lookedAt = folder;
  }
  std::lock_guard<std::mutex> slots(g_slotsLock);
  FinishInterruptedReplacesIn(folder);
}

}  // namespace

DWORD GetLastError() { return g_lastError; }

void SetFileFaultHook(CFileFaultHook hook) { g_faultHook = hook; }

void SetLastError(DWORD error) { g_lastError = error; }

// Accepts only a name that stands for an entry of one folder: no slash of either kind, not ".", at
// most 259 bytes. The test for ".." finds it anywhere, so "a..b" is refused too. No last error is
// set; CheckName adds that.
BOOL IsBareFileName(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') return FALSE;
  if (std::strlen(name) > MAX_PATH - 1) return FALSE;
  if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr) return FALSE;
  if (std::strstr(name, "..") != nullptr || std::strcmp(name, ".") == 0) return FALSE;
  return TRUE;
}

namespace {

bool CheckName(LPCSTR name) {
  if (name != nullptr && std::strlen(name) > MAX_PATH - 1) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (!IsBareFileName(name)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  return true;
}

}  // namespace

std::string GetDataFolder() {
  const char* folder = std::getenv("TARVAS3_DATA");
  if (folder != nullptr && folder[0] != '\0') return folder;
  return ".";
}

std::string GetUserFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string GetConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

BOOL MakeFolders(const std::string& path) {
  if (path.empty()) return FALSE;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over a leading slash: "/a/b" makes "/a" and then, when no slash
    // is left, the whole path.
    pos = path.find('/', pos + 1);
    const std::string part = path.substr(0, pos);
    if (part.empty()) continue;
    // An existing entry is accepted here even if it is a file; the stat after the loop is what
    // requires a folder at the end. Mode 0700 keeps new folders to the user alone.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      SetLastError(ErrorOfErrno(errno, ERROR_PATH_NOT_FOUND));
      return FALSE;
    }
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL EnsureUserFolder() { return MakeFolders(GetUserFolder()); }

BOOL FindFileForReading(LPCSTR name, std::string* path) {
  if (!CheckName(name)) return FALSE;
  // Runs before the search, so that a pair cut short in an earlier process is completed before
  // either file is read.
  FinishInterruptedReplaces();
  if (FindInFolder(GetUserFolder(), name, path)) return TRUE;
  if (FindInFolder(GetDataFolder(), name, path)) return TRUE;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

// Opens a bare name by access and disposition and returns INVALID_HANDLE_VALUE on failure. Having
// neither write access nor a creating disposition is the one way to reach the data folder here;
// OPEN_ALWAYS works in the user's folder even for reading.
HANDLE CreateFile(LPCSTR name, DWORD access, DWORD /*shareMode*/, void* /*security*/, DWORD disposition,
                  DWORD /*attributes*/, HANDLE /*templateFile*/) {
  if (!CheckName(name)) return INVALID_HANDLE_VALUE;
  const bool wantRead = (access & GENERIC_READ) != 0;
  const bool wantWrite = (access & GENERIC_WRITE) != 0;
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !wantWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const bool creates = disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING;

  std::string path;
  int flags = O_CLOEXEC;
  if (!wantWrite && !creates) {
    // Reading an existing file: the user's folder first, then the data folder.
    if (!FindFileForReading(name, &path)) return INVALID_HANDLE_VALUE;
    flags |= O_RDONLY;
  } else {
    // Anything that writes stays inside the user's folder.
    const std::string folder = GetUserFolder();
    if (!MakeFolders(folder)) return INVALID_HANDLE_VALUE;
    std::string existing;
    const bool found = FindInFolder(folder, name, &existing);
    switch (disposition) {
      case CREATE_NEW:
        path = folder + "/" + name;
        flags |= O_CREAT | O_EXCL;
        break;
      case CREATE_ALWAYS:
        path = folder + "/" + name;
        flags |= O_CREAT | O_TRUNC;
        break;
      case OPEN_ALWAYS:
        path = found ? existing : folder + "/" + name;
        flags |= O_CREAT;
        break;
      case OPEN_EXISTING:
      case TRUNCATE_EXISTING:
        if (!found) {
          SetLastError(ERROR_FILE_NOT_FOUND);
          return INVALID_HANDLE_VALUE;
        }
        path = existing;
        if (disposition == TRUNCATE_EXISTING) flags |= O_TRUNC;
        break;
      default: break;
    }
  }
  flags |= wantWrite ? (wantRead ? O_RDWR : O_WRONLY) : O_RDONLY;

  // Must be looked up before the open, which would create the file. Success then reports
  // ERROR_ALREADY_EXISTS, so that code does not mean failure here.
  const bool existedBefore = (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) && IsRegularFile(path);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) {
    SetLastError(ErrorOfErrno(errno, ERROR_ACCESS_DENIED));
    return INVALID_HANDLE_VALUE;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }

  FileSlot slot;
  slot.fd = fd;
  slot.readable = wantRead;
  slot.writable = wantWrite;
  HANDLE handle;
  {
    std::lock_guard<std::mutex> lock(g_slotsLock);
    handle = NewSlot(slot);
  }
  SetLastError(existedBefore ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* /*overlapped*/) {
  if (read != nullptr) *read = 0;
  int fd;
  {
    // The lock covers the lookup alone: the read works on a copy of the descriptor and does not
    // hold up other files.
    std::lock_guard<std::mutex> lock(g_slotsLock);
    FileSlot* slot = SlotOf(file);
    if (slot == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (!slot->readable) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    fd = slot->fd;
  }
  if (count > 0 && buffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* bytes = static_cast<unsigned char*>(buffer);
  DWORD got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, bytes + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorOfErrno(errno, ERROR_READ_FAULT));
      if (read != nullptr) *read = got;
      return FALSE;
    }
    if (n == 0) break;  // end of the file
    got += static_cast<DWORD>(n);
  }
  // At the end of the file the call still succeeds with a short count: asking for 100 bytes with
  // 30 left gives TRUE and 30, then TRUE and 0.
  if (read != nullptr) *read = got;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* /*overlapped*/) {
  if (written != nullptr) *written = 0;
  std::lock_guard<std::mutex> lock(g_slotsLock);
  FileSlot* slot = SlotOf(file);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!slot->writable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (count > 0 && buffer == nullptr) {
    slot->writeFailed = true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::size_t done = 0;
  const bool ok = WriteAll(slot->fd, buffer, count, &done);
  if (written != nullptr) *written = static_cast<DWORD>(done);
  if (!ok) {
    slot->writeFailed = true;
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  int fd;
  {
    std::lock_guard<std::mutex> lock(g_slotsLock);
    FileSlot* slot = SlotOf(file);
    if (slot == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return INVALID_SET_FILE_POINTER;
    }
    fd = slot->fd;
  }
  std::int64_t offset = distance;
  if (distanceHigh != nullptr) {
    // Both halves form one signed 64-bit offset. The low half is taken as unsigned so that its
    // sign does not spread upward: high 1, low 0 is 4294967296, and high -1, low -1 is -1.
    offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                                       static_cast<std::uint32_t>(distance));
  }
  int whence;
  switch (method) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
  }
  // Work out the target first so that a seek before the start fails as the kernel's does.
  std::int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = ::lseek(fd, 0, SEEK_CUR);
  } else if (whence == SEEK_END) {
    struct stat info {};
    base = ::fstat(fd, &info) == 0 ? info.st_size : -1;
  }
  if (base < 0) {
    SetLastError(ErrorOfErrno(errno, ERROR_INVALID_PARAMETER));
    return INVALID_SET_FILE_POINTER;
  }
  const std::int64_t target = base + offset;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // With no place for the high half, the result must fit in 32 bits and differ from
  // INVALID_SET_FILE_POINTER, so 0xFFFFFFFE is the largest position allowed.
  if (distanceHigh == nullptr && target > 0xFFFFFFFEll) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) {
    SetLastError(ErrorOfErrno(errno, ERROR_INVALID_PARAMETER));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target & 0xFFFFFFFFll);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  int fd;
  {
    std::lock_guard<std::mutex> lock(g_slotsLock);
    FileSlot* slot = SlotOf(file);
    if (slot == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return INVALID_FILE_SIZE;
    }
    fd = slot->fd;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    SetLastError(ErrorOfErrno(errno, ERROR_READ_FAULT));
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // Without sizeHigh a file of 4 GiB or more reports its low half alone: 4294967301 bytes come
  // back as 5.
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL CloseHandle(HANDLE object) {
  std::lock_guard<std::mutex> lock(g_slotsLock);
  FileSlot* slot = SlotOf(object);
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Closing a replacing handle gives the replace up: DiscardSlot closes and removes the temporary
  // file, and the old file stays. An ordinary descriptor is closed here so that its result can be
  // returned.
  const bool ok = slot->replacing || ::close(slot->fd) == 0;
  if (!slot->replacing) slot->fd = -1;
  DiscardSlot(*slot);
  return ok ? TRUE : FALSE;
}

HANDLE BeginReplaceFile(LPCSTR name) {
  if (!CheckName(name)) return INVALID_HANDLE_VALUE;
  const std::string folder = GetUserFolder();
  if (!MakeFolders(folder)) return INVALID_HANDLE_VALUE;
  FinishInterruptedReplaces();
  std::lock_guard<std::mutex> lock(g_slotsLock);
  return BeginReplacingAtPath(folder + "/" + name);
}

void CancelReplaceFile(HANDLE file) {
  std::lock_guard<std::mutex> lock(g_slotsLock);
  if (FileSlot* slot = SlotOf(file)) DiscardSlot(*slot);
}

// Consumes a replacing handle whether it succeeds or not. The order is flush, close, rename, flush
// the folder; the rename swaps the file in one step, so another reader sees the old contents or
// the new.
BOOL CommitReplaceFile(HANDLE file) {
  std::lock_guard<std::mutex> lock(g_slotsLock);
  FileSlot* slot = SlotOf(file);
  if (slot == nullptr || !slot->replacing) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  bool ok = FinishTemporary(*slot);
  if (ok && RenamePath(slot->tempPath, slot->finalPath) != 0) {
    SetLastError(ErrorOfErrno(errno, ERROR_WRITE_FAULT));
    ok = false;
  }
  if (ok) {
    SyncFolderOf(slot->finalPath);
    slot->replacing = false;  // nothing left to remove
  } else if (GetLastError() == ERROR_SUCCESS) {
    SetLastError(ERROR_WRITE_FAULT);
  }
  DiscardSlot(*slot);
  return ok ? TRUE : FALSE;
}

BOOL CommitReplaceFiles(HANDLE first, HANDLE second) {
  std::lock_guard<std::mutex> lock(g_slotsLock);
  FileSlot* a = SlotOf(first);
  FileSlot* b = SlotOf(second);
  // A pair that cannot be committed is given up as a whole: a valid replacing handle among the two
  // is discarded, while an ordinary one stays open.
  if (a == nullptr || b == nullptr || a == b || !a->replacing || !b->replacing) {
    if (a != nullptr && a->replacing) DiscardSlot(*a);
    if (b != nullptr && b->replacing && b != a) DiscardSlot(*b);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  const bool aWhole = FinishTemporary(*a);
  const bool bWhole = FinishTemporary(*b);
  bool ok = aWhole && bWhole;
  // The first file's old contents stay under a backup name until the second rename has gone
  // through, so that a failure of the second puts them back: both files or neither. A cut
  // between the renames is finished by the next process from the journal.
  const std::string backup = a->tempPath + ".old";
  const std::string journal = a->finalPath + kJournalSuffix;
  bool kept = false;
  if (ok && !KeepOldFile(a->finalPath, backup, &kept)) ok = false;
  // The journal declares both temporary files complete, so it must follow their flush. It must
  // also precede the first rename, or a cut between the renames would leave nothing to finish
  // from.
  const bool journaled = ok && WriteJournal(journal, *a, *b);
  if (!journaled) ok = false;
  if (ok && RenamePath(a->tempPath, a->finalPath) != 0) ok = false;
  if (ok) {
    a->replacing = false;
    if (RenamePath(b->tempPath, b->finalPath) != 0) ok = false;
    else b->replacing = false;
  }
  if (!ok && GetLastError() == ERROR_SUCCESS) SetLastError(ErrorOfErrno(errno, ERROR_WRITE_FAULT));
  // With no old file kept, undoing the first rename means deleting the new first file.
  if (!ok && !a->replacing) {
    // The first was renamed, the second was not: the first file goes back to what it was.
    if (kept) RenamePath(backup, a->finalPath);
    else UnlinkPath(a->finalPath);
  } else if (!ok && kept) {
    // Where the backup is a second link to the same file, this rename does nothing and the unlink
    // below removes the extra name.
    RenamePath(backup, a->finalPath);  // it had been moved aside
  }
  if (!ok) DiscardSlot(*b);  // no journal names a second file left to rename
  if (journaled) {
    // The renames, or their undoing, are flushed before the journal is removed.
    SyncFolderOf(a->finalPath);
    UnlinkPath(journal);
  }
  if (kept) UnlinkPath(backup);
  if (!a->replacing || !b->replacing || kept || journaled) SyncFolderOf(a->finalPath);
  DiscardSlot(*a);
  DiscardSlot(*b);
  return ok ? TRUE : FALSE;
}

namespace {

// Passes an invalid handle straight through and stops at the first failed write without reporting
// it: writeFailed in the slot makes the commit fail, so callers check only for
// INVALID_HANDLE_VALUE. With size 0 the file stays empty and can still be committed.
HANDLE WriteTemporary(HANDLE file, const void* data, std::size_t size) {
  if (file == INVALID_HANDLE_VALUE) return file;
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    // WriteFile counts in 32 bits, so large data goes in pieces of 1 GiB: 2.5 GiB is written as 1,
    // 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes, chunk, &written, nullptr)) break;
    bytes += chunk;
    size -= chunk;
  }
  return file;
}

}  // namespace

BOOL WriteFileReplacing(LPCSTR name, const void* data, std::size_t size) {
  HANDLE file = WriteTemporary(BeginReplaceFile(name), data, size);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  return CommitReplaceFile(file);
}

BOOL WriteFilesReplacing(LPCSTR firstName, const void* firstData, std::size_t firstSize, LPCSTR secondName,
                         const void* secondData, std::size_t secondSize) {
  HANDLE first = WriteTemporary(BeginReplaceFile(firstName), firstData, firstSize);
  if (first == INVALID_HANDLE_VALUE) return FALSE;
  HANDLE second = WriteTemporary(BeginReplaceFile(secondName), secondData, secondSize);
  if (second == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    CancelReplaceFile(first);
    SetLastError(error);
    return FALSE;
  }
  return CommitReplaceFiles(first, second);
}

// Takes a full path and so skips the name check, the creation of folders and the clean-up of
// interrupted replaces; the target's folder must already exist.
BOOL WriteFileReplacingAtPath(const std::string& path, const void* data, std::size_t size) {
  HANDLE file;
  {
    std::lock_guard<std::mutex> lock(g_slotsLock);
    file = BeginReplacingAtPath(path);
  }
  file = WriteTemporary(file, data, size);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  return CommitReplaceFile(file);
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  (void)flags;  // fixed or moveable, the memory never moves; it is always cleared
  // One byte stands in for zero, since calloc may return null for an empty request and null here
  // means failure.
  void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (memory == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return memory;
}

void* GlobalLock(HGLOBAL memory) { return memory; }

BOOL GlobalUnlock(HGLOBAL memory) {
  (void)memory;
  SetLastError(ERROR_SUCCESS);
  return FALSE;  // no lock count is kept: the block is unlocked
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  std::free(memory);
  return nullptr;
}

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
  if (lpBuffer == nullptr) return;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long free = sysconf(_SC_AVPHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a value it cannot supply, which becomes 0. Widening before the
  // multiplication avoids overflow where long has 32 bits.
  lpBuffer->dwTotalPhys = pages > 0 && page > 0 ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(page) : 0;
  lpBuffer->dwAvailPhys = free > 0 && page > 0 ? static_cast<unsigned long long>(free) * static_cast<unsigned long long>(page) : 0;
  // 8 GiB in all with 2 GiB free gives 100 - 25 = 75. A total of 0 gives 0 and avoids dividing by
  // zero.
  lpBuffer->dwMemoryLoad = lpBuffer->dwTotalPhys == 0 ? 0 : static_cast<DWORD>(100 - lpBuffer->dwAvailPhys * 100 / lpBuffer->dwTotalPhys);
}
