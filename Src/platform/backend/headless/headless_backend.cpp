/*
 * Gives the headless backend its behaviour: each message box is logged and answered from a queue
 * of scripted answers, or with its type's first button, and error boxes are also copied to a
 * process-wide list that reset() leaves alone. Input and actions wait in one deque ordered by
 * virtual time, then by the order they were added; pollInput runs the due actions and hands out
 * the first due input event. waitForInput moves the clock on to the next scheduled time, fires the
 * run-over handler once, or ends the process when nothing could ever wake the program. Media calls
 * go to a bounded log stamped with the clock.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/backend/headless/error_boxes.h"
#include "platform/sys/desktop_opener.h"
#include "platform/win/message_box.h"
#include "platform/win/termination.h"

namespace platform::headless {

// Each layout's first button: Abort for abort/retry/ignore, Yes for yes/no with or without cancel,
// Retry for retry/cancel; every other type, OK/Cancel included, gives IDOK.
int defaultMessageBoxAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

namespace {

// A function-local static, so the list exists on first use from any caller; reset() never touches
// it.
std::vector<MessageBoxRequest>& errorBoxes() {
    static std::vector<MessageBoxRequest> boxes;
    return boxes;
}

} // namespace

bool isErrorBox(const MessageBoxRequest& request) {
    return request.caption == "ERROR" || (request.type & MB_ICONMASK) == MB_ICONHAND;
}

const std::vector<MessageBoxRequest>& errorBoxLog() {
    return errorBoxes();
}

void forgetErrorBoxes(std::size_t from) {
    // Resizing only ever shrinks: an index at or past the end leaves the list as it is.
    if (from < errorBoxes().size()) errorBoxes().resize(from);
}

int HeadlessBackend::showMessageBox(const MessageBoxRequest& request) {
    boxes_.push_back(request);
    if (isErrorBox(request)) errorBoxes().push_back(request);
    // Answers are used in order, one for each box; a MB_YESNO box with an empty queue gets IDYES.
    if (answers_.empty()) return defaultMessageBoxAnswer(request.type);
    QueuedAnswer queued = std::move(answers_.front());
    answers_.pop_front();
    // This runs after the box is logged but before its answer is returned, so whatever it changes
    // is already in place when the caller acts on the answer.
    if (queued.meanwhile) queued.meanwhile();
    return queued.answer;
}

void HeadlessBackend::exitProcess(int code) {
    // The hook may change the code. std::_Exit runs no atexit handlers or static destructors, so
    // stdio buffers are flushed by hand first.
    code = runProcessExitHook(code);
    std::fflush(nullptr);
    std::_Exit(code);
}

void HeadlessBackend::insert(Scheduled item) {
    // upper_bound on (time, order) puts a new item after every item with the same time, because
    // order_ only grows: two injections at 2000 with orders 5 and 6 come out 5, then 6.
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), item,
                               [](const Scheduled& a, const Scheduled& b) {
                                   return a.time != b.time ? a.time < b.time : a.order < b.order;
                               });
    scheduled_.insert(at, std::move(item));
}

void HeadlessBackend::injectAt(std::uint64_t time, const InputEvent& event) {
    insert(Scheduled{time, order_++, true, event, {}});
}

void HeadlessBackend::scheduleAt(std::uint64_t time, std::function<void()> action) {
    insert(Scheduled{time, order_++, false, {}, std::move(action)});
}

bool HeadlessBackend::pollInput(InputEvent& out) {
    // Due actions run inline and the loop goes on, so one poll may run several of them, but it
    // returns at the first due input event.
    while (!scheduled_.empty() && scheduled_.front().time <= clock_) {
        // A run asked to end (SIGTERM or SIGINT, from outside or from its own script) takes no step
        // after the request: the message loop acts on it before another would run, in a run of due
        // shots too, and the rest of the script is dropped, so that nothing is left to take once the
        // request has been acted on.
        if (terminationRequestCount() != 0) {
            scheduled_.clear();
            return false;
        }
        Scheduled item = std::move(scheduled_.front());
        scheduled_.pop_front();
        if (item.isInput) {
            out = std::move(item.event);
            return true;
        }
        // An action may schedule more, show boxes or post messages; it runs at its own time.
        if (item.action) item.action();
    }
    return false;
}

void HeadlessBackend::waitForInput(std::uint64_t until) {
    std::uint64_t next = until;
    if (!scheduled_.empty()) next = std::min(next, scheduled_.front().time);
    // The run-over handler fires only when nothing is scheduled, the program waits on a real
    // deadline (a timer) and that deadline lies past runOverAt_. It is moved out before the call,
    // so it runs only once even if it waits again itself.
    if (runOver_ && scheduled_.empty() && next != UINT64_MAX && next > runOverAt_) {
        std::function<void()> over = std::move(runOver_);
        runOver_ = nullptr;
        over();
    }
    // No deadline and an empty schedule: no timer and no script step could ever wake the program.
    if (next == UINT64_MAX) {
        if (idleHandler_) {
            idleHandler_();
            return;
        }
        std::fprintf(stderr,
                     "headless: the program waits for input that will never come (virtual time %llu ms)\n",
                     static_cast<unsigned long long>(clock_));
        exitProcess(3);
    }
    // The max keeps the clock from running backwards when the deadline has already passed.
    clock_ = std::max(clock_, next);
}

void HeadlessBackend::logMedia(const MediaLogEntry& entry) {
    // At 2 × kMediaLogTail entries the oldest kMediaLogTail are dropped, so a full log holds
    // between kMediaLogTail and 2 × kMediaLogTail entries.
    if (media_.size() >= 2 * kMediaLogTail)
        media_.erase(media_.begin(), media_.begin() + static_cast<std::ptrdiff_t>(kMediaLogTail));
    media_.push_back(entry);
}

void HeadlessBackend::playWave(const MediaEvent& event, std::span<const std::uint8_t>) {
    logMedia({clock_, event});
}
void HeadlessBackend::stopWave() {
    logMedia({clock_, mediaEvent(MediaEvent::Kind::WaveStop)});
}
void HeadlessBackend::playMusic(const MediaEvent& event) {
    logMedia({clock_, event});
}
void HeadlessBackend::stopMusic() {
    logMedia({clock_, mediaEvent(MediaEvent::Kind::MusicStop)});
}
void HeadlessBackend::recordMci(const MediaEvent& event) {
    logMedia({clock_, event});
}
bool HeadlessBackend::openHelp(const MediaEvent& event) {
    logMedia({clock_, event});
    // When the desktop opener is asked for, only a Shown result counts as opened.
    if (helpUsesDesktop_) return openWithDesktop(event.name) == DesktopOpen::Shown;
    return helpOpens_;
}

// order_ is not reset, and neither is the error box list.
void HeadlessBackend::reset() {
    scheduled_.clear();
    answers_.clear();
    boxes_.clear();
    media_.clear();
    debug_.clear();
    idleHandler_ = nullptr;
    runOverAt_ = 0;
    runOver_ = nullptr;
    helpOpens_ = true;
    helpUsesDesktop_ = false;
}

HeadlessBackend& backend() {
    static HeadlessBackend instance;
    return instance;
}

} // namespace platform::headless
