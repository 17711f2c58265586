// One running game per player and data folder. The first start holds a lock; a second start finds
// it held, asks the running one to restore and raise its main window, and ends.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class SingleInstance {
  public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock in the folder (made when missing). False when another process holds it, or
    // when the lock cannot be made at all (then problem() says why).
    bool acquire(const std::filesystem::path& folder);
    bool held() const { return lockFd_ >= 0; }
    // Why the last acquire could not make the lock (a folder that cannot be written, say); empty
    // when it failed only because another process holds it.
    const std::string& problem() const { return problem_; }
    // Lets the lock go and removes the doorbell, as the end of the process must (also on its
    // forced exit, which runs no destructor).
    void release();
    // Asks the process holding the lock in the folder to raise its main window. False when there
    // is nobody to ask.
    static bool signalRunning(const std::filesystem::path& folder);
    // True (once per request) when a second start asked this process to raise its window.
    bool raiseRequested();

  private:
    int lockFd_ = -1;
    int fifoFd_ = -1;
    int fifoKeepAlive_ = -1;
    std::filesystem::path fifoPath_;
    std::string problem_;
};

// The process's lock, connected to the message loop: while it is held, a request from a second
// start restores the main window (the first unowned top-level window of the given class) and
// makes it active.
void installSingleInstance(SingleInstance* instance, const std::string& mainClassName);
// Called by the message loop when it looks for work.
void checkSingleInstanceRequests();

} // namespace platform
