// One running game per user.
//
// The first start takes a lock file in the user's runtime folder ($XDG_RUNTIME_DIR/tarvas3, else
// /tmp/tarvas3-<uid>) and listens on a Unix socket beside it. A later start finds the lock taken,
// connects to the socket to ask the running game to come to the front, and must end. The running
// game calls Poll on idle; it never blocks and calls the callback once per request.
#pragma once
#include <functional>
#include <string>
#include <utility>

class CSingleInstance {
 public:
  enum EResult {
    kFirst,     // this is the only instance; it holds the lock
    kRunning,   // another instance holds the lock; it was asked to come forward when it could be reached
    kNoLock,    // the lock could not be taken nor tested (no folder, no file); the caller may run anyway
  };

  CSingleInstance();                             // the user's runtime folder
  explicit CSingleInstance(std::string folder);  // a folder of the caller's choice
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  EResult Start();
  // Asks the running instance to come forward; true when it was reached. Start does it already.
  bool AskRunningToComeForward();
  // Called by the application on idle: takes every waiting request without blocking.
  // Gives the number of requests taken.
  int Poll();
  void SetComeForwardCallback(std::function<void()> callback) { m_callback = std::move(callback); }
  void Stop();  // releases the lock and the socket

  bool IsFirst() const { return m_lockFd >= 0; }
  const std::string& GetFolder() const { return m_folder; }
  static std::string DefaultFolder();

 private:
  std::string LockPath() const { return m_folder + "/tarvas3.lock"; }
  std::string SocketPath() const { return m_folder + "/tarvas3.sock"; }
  bool Listen();

  std::string m_folder;
  int m_lockFd = -1;
  int m_listenFd = -1;
  std::function<void()> m_callback;
};
