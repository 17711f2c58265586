#include "platform/backend/log_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "platform/win/termination.h"

namespace platform {

namespace {

// How long a wait for a reader looks up between its checks for a request to end.
constexpr int kPollMilliseconds = 100;
// How long a run already ending on a request waits for a reader that takes nothing.
constexpr auto kEndingPatience = std::chrono::seconds(1);

// SIGPIPE ignored while it lives: a reader gone is a failed write (EPIPE) to report, not the end of
// the program.
class IgnoredBrokenPipes {
  public:
    IgnoredBrokenPipes() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &before_);
    }
    ~IgnoredBrokenPipes() { sigaction(SIGPIPE, &before_, nullptr); }
    IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
    IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

  private:
    struct sigaction before_ {};
};

} // namespace

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::open(const std::filesystem::path& path, std::string& why) {
    if (fd_ >= 0) ::close(fd_);
    // Without waiting: a named pipe with no reader is refused (ENXIO) rather than waited on for
    // ever, and the writes below wait only as long as they choose.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    why = errno == ENXIO ? "a named pipe that nobody reads" : std::strerror(errno);
    return false;
}

bool LogFile::writeAndClose(std::string_view text, std::string& why) {
    if (fd_ < 0) {
        why = "the log is not open";
        return false;
    }
    const IgnoredBrokenPipes ignored;
    const unsigned requestsBefore = terminationRequestCount();
    using Clock = std::chrono::steady_clock;
    auto progress = Clock::now();
    bool written = true;
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            progress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A reader holds the pipe full: wait for room, but not past a request to end.
            if (terminationRequestCount() != requestsBefore ||
                (requestsBefore != 0 && Clock::now() - progress >= kEndingPatience)) {
                why = "its reader took no more before the run was asked to end";
                written = false;
                break;
            }
            pollfd room{fd_, POLLOUT, 0};
            (void)::poll(&room, 1, kPollMilliseconds); // woken early by room, a signal or a hang-up
            continue;
        }
        why = n == 0 ? "nothing was written" : std::strerror(errno);
        written = false;
        break;
    }
    // Some file systems say only at the close that the bytes could not be kept.
    const bool closed = ::close(fd_) == 0;
    if (!closed && written) {
        why = std::strerror(errno);
        written = false;
    }
    fd_ = -1;
    return written;
}

} // namespace platform
