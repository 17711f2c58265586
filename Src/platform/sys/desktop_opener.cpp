/*
 * Runs the desktop opener found on the PATH through two forks. A watching child starts the opener
 * as a grandchild, polls for its exit for up to waitMs, and sends one status byte back over a
 * pipe. The parent waits only for that byte and for the watcher to end, so an opener that keeps
 * running never holds it.
 */
#include "platform/sys/desktop_opener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

constexpr const char* kOpener = "xdg-open";

// What the watching process reports in its one byte.
constexpr char kEndedWell = 'S';
constexpr char kEndedBadly = 'F';
constexpr char kStillRunning = 'R';

// Between fork and exit only calls that are safe in a child of a threaded process are made.
[[noreturn]] void watchOpener(const char* path, char* const argv[], int report, int waitMs) {
    // When this fork fails, opener is negative and the answer stays kEndedBadly.
    const pid_t opener = fork();
    if (opener == 0) {
        close(report);
        // Standard input and output of the opener go to /dev/null; standard error is left as it
        // is.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
        }
        execv(path, argv);
        // Reached only when execv fails; the non-zero status makes the watcher report kEndedBadly.
        _exit(127);
    }
    char answer = kEndedBadly;
    if (opener > 0) {
        answer = kStillRunning;
        const timespec step{0, 10 * 1000 * 1000};
        // Polls every 10 ms, so a waitMs of 3000 gives 301 checks, about three seconds. A negative
        // waitMs skips the loop, and the answer stays kStillRunning.
        for (int waited = 0; waited <= waitMs; waited += 10) {
            int status = 0;
            const pid_t ended = waitpid(opener, &status, WNOHANG);
            if (ended == opener) {
                answer = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kEndedWell : kEndedBadly;
                break;
            }
            if (ended < 0) {
                answer = kEndedBadly;
                break;
            }
            nanosleep(&step, nullptr);
        }
    }
    while (write(report, &answer, 1) < 0 && errno == EINTR) {
    }
    // An opener still running is left to init, so no zombie stays with the program.
    _exit(0);
}

} // namespace

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty()) return {};
    const std::string folders = path;
    std::size_t from = 0;
    // Runs once for each colon-separated entry, the last one included. An empty entry, from a
    // leading, doubled or trailing colon, means the current folder.
    while (from <= folders.size()) {
        std::size_t to = folders.find(':', from);
        if (to == std::string::npos) to = folders.size();
        std::string folder = folders.substr(from, to - from);
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return {};
}

DesktopOpen openWithDesktop(const std::string& target, int waitMs) {
    const std::string opener = findOnPath(kOpener);
    if (opener.empty()) return DesktopOpen::NoOpener;
    std::string name = kOpener, argument = target;
    char* const argv[] = {name.data(), argument.data(), nullptr};

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of any program started by exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return DesktopOpen::Failed;
    const pid_t watcher = fork();
    if (watcher == 0) {
        close(pipeEnds[0]);
        watchOpener(opener.c_str(), argv, pipeEnds[1], waitMs);
    }
    close(pipeEnds[1]);
    char answer = kEndedBadly;
    if (watcher > 0) {
        ssize_t got = 0;
        do {
            got = read(pipeEnds[0], &answer, 1);
        } while (got < 0 && errno == EINTR);
        // End of file without a byte, as when the watcher died early, counts as failure.
        if (got != 1) answer = kEndedBadly;
        int status = 0;
        while (waitpid(watcher, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipeEnds[0]);
    // kStillRunning counts as shown, just like kEndedWell.
    return answer == kEndedBadly ? DesktopOpen::Failed : DesktopOpen::Shown;
}

} // namespace platform
