/*
 * Keeps one running process per folder by holding an exclusive flock on a lock file, and lets a
 * later start wake the holder through a named FIFO in the same folder. acquire takes the lock and
 * makes the FIFO. signalRunning writes one byte into the FIFO from the second process. The message
 * loop drains it through checkSingleInstanceRequests, using the instance and class name that
 * installSingleInstance stored.
 */
#include "platform/win/single_instance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/window.h"

namespace platform {

namespace {

constexpr const char* kLockName = "qorv.lock";
constexpr const char* kFifoName = "qorv.raise";

SingleInstance* gInstalled = nullptr;
std::string gMainClass;

} // namespace

SingleInstance::~SingleInstance() {
    // Unregistering first keeps the message loop from reaching a destroyed instance.
    if (gInstalled == this) gInstalled = nullptr;
    release();
}

void SingleInstance::release() {
    if (fifoFd_ >= 0) ::close(fifoFd_);
    if (fifoKeepAlive_ >= 0) ::close(fifoKeepAlive_);
    fifoFd_ = fifoKeepAlive_ = -1;
    // Only the lock holder removes the FIFO, and it does so before letting the lock go, so a later
    // holder's FIFO is never deleted.
    if (lockFd_ >= 0) {
        std::error_code ec;
        std::filesystem::remove(fifoPath_, ec);
        ::close(lockFd_); // releases the lock
        lockFd_ = -1;
    }
}

bool SingleInstance::acquire(const std::filesystem::path& folder) {
    if (lockFd_ >= 0) return true;
    problem_.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int fd = ::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        problem_ = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem_ = "the lock is not a regular file";
        return false;
    }
    // A lock held elsewhere fails here with problem_ left empty, which is how callers tell
    // contention from an error.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    // The doorbell a second start rings; ours stays open for writing too, so reads never see an end.
    fifoPath_ = folder / kFifoName;
    std::filesystem::remove(fifoPath_, ec);
    if (::mkfifo(fifoPath_.c_str(), 0600) == 0) {
        // The read end must open first, because a nonblocking open for writing fails while no
        // reader exists.
        fifoFd_ = ::open(fifoPath_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fifoKeepAlive_ = ::open(fifoPath_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
    return true;
}

bool SingleInstance::signalRunning(const std::filesystem::path& folder) {
    int fd = ::open((folder / kFifoName).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char bell = 'r';
    bool ok = ::write(fd, &bell, 1) == 1;
    ::close(fd);
    return ok;
}

bool SingleInstance::raiseRequested() {
    if (fifoFd_ < 0) return false;
    char buffer[64];
    bool rung = false;
    // Draining every waiting byte folds several rings into one request.
    while (::read(fifoFd_, buffer, sizeof buffer) > 0)
        rung = true;
    return rung;
}

void installSingleInstance(SingleInstance* instance, const std::string& mainClassName) {
    gInstalled = instance;
    gMainClass = mainClassName;
}

void checkSingleInstanceRequests() {
    if (gInstalled == nullptr || !gInstalled->raiseRequested()) return;
    HWND main = FindWindowA(gMainClass.c_str(), nullptr);
    if (main == nullptr) return;
    if (IsIconic(main)) ShowWindow(main, SW_RESTORE);
    SetForegroundWindow(main);
}

} // namespace platform
