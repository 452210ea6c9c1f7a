// Single instance through flock on a lock file and a Unix socket beside it.
#include "platform/loop/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files/Files.h"

namespace {

// The folder exists, is a real folder (not a link) and belongs to this user.
bool IsOwnFolder(const std::string& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void SleepMilliseconds(long ms) {
  timespec wait{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace

CSingleInstance::CSingleInstance() : m_folder(DefaultFolder()) {}

CSingleInstance::CSingleInstance(std::string folder) : m_folder(std::move(folder)) {}

CSingleInstance::~CSingleInstance() { Stop(); }

std::string CSingleInstance::DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tarvas3";
  return "/tmp/tarvas3-" + std::to_string(static_cast<unsigned long>(::getuid()));
}

CSingleInstance::EResult CSingleInstance::Start() {
  if (m_lockFd >= 0) return kFirst;
  if (!MakeFolders(m_folder) || !IsOwnFolder(m_folder)) return kNoLock;
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return kNoLock;
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) return kNoLock;
    AskRunningToComeForward();
    return kRunning;
  }
  m_lockFd = fd;
  // The holder's process id, for whoever looks.
  const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  Listen();  // without a socket later starts still end; they only cannot call us forward
  return kFirst;
}

bool CSingleInstance::Listen() {
  sockaddr_un address{};
  if (!MakeAddress(SocketPath(), &address)) return false;
  ::unlink(SocketPath().c_str());  // left by an instance that died; we hold the lock now
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  m_listenFd = fd;
  return true;
}

bool CSingleInstance::AskRunningToComeForward() {
  sockaddr_un address{};
  if (!MakeAddress(SocketPath(), &address)) return false;
  // The running instance may have taken the lock a moment ago and not be listening yet.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      const char request = 'F';
      [[maybe_unused]] const ssize_t sent = ::send(fd, &request, 1, MSG_NOSIGNAL);
      ::close(fd);
      return true;
    }
    const int error = errno;
    ::close(fd);
    if (error != ECONNREFUSED && error != ENOENT && error != EINTR && error != EAGAIN) return false;
    SleepMilliseconds(25);
  }
  return false;
}

int CSingleInstance::Poll() {
  if (m_listenFd < 0) return 0;
  int taken = 0;
  for (;;) {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;  // nothing waiting (EAGAIN) or a failure that the next pass may not have
    }
    ::close(fd);  // a connection is the request itself
    ++taken;
    if (m_callback) m_callback();
  }
  return taken;
}

void CSingleInstance::Stop() {
  if (m_listenFd >= 0) {
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(SocketPath().c_str());  // before the lock goes, so the next holder's socket is safe
  }
  if (m_lockFd >= 0) {
    ::close(m_lockFd);  // releases the lock; the file stays for the next start
    m_lockFd = -1;
  }
}
