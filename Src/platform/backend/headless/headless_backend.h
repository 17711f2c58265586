// The headless backend: no screen, no sound device, a virtual clock. Tests script its input, its
// message-box answers and its time, and read its log.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::headless {

class HeadlessBackend final : public Backend {
  public:
    int showMessageBox(const MessageBoxRequest& request) override;
    [[noreturn]] void exitProcess(int code) override;
    std::uint64_t ticks() override { return clock_; }
    bool pollInput(InputEvent& out) override;
    void waitForInput(std::uint64_t until) override;
    void idlePoll() override { ++clock_; }

    // The answer for the next box (IDOK, IDRETRY, …); boxes without a queued answer take their
    // first button, as pressing Enter would. `meanwhile` runs while the box stands, before it is
    // answered: what the player does outside the game first (puts a file back, say).
    void queueMessageBoxAnswer(int answer, std::function<void()> meanwhile = {}) {
        answers_.push_back({answer, std::move(meanwhile)});
    }
    void clearMessageBoxAnswers() { answers_.clear(); }

    // Every box shown, in order.
    const std::vector<MessageBoxRequest>& messageBoxLog() const { return boxes_; }
    void clearMessageBoxLog() { boxes_.clear(); }

    // The virtual clock. It never runs backwards; it jumps forward when the program waits.
    std::uint64_t now() const { return clock_; }
    void advanceClock(std::uint64_t ms) { clock_ += ms; }

    // Input and actions at virtual times (absolute milliseconds); equal times keep their order.
    void injectAt(std::uint64_t time, const InputEvent& event);
    void scheduleAt(std::uint64_t time, std::function<void()> action);
    bool hasScheduled() const { return !scheduled_.empty(); }
    void clearScheduled() { scheduled_.clear(); }

    // What happens when the program waits with nothing that could ever wake it: by default the
    // process ends with a message, so that a test fails instead of hanging.
    void setIdleHandler(std::function<void()> handler) { idleHandler_ = std::move(handler); }
    // What happens when the program waits only on its own timers once the clock has passed `time`
    // and nothing more is scheduled (a script's end and a grace after it): a dialog left open by a
    // script would otherwise tick on for ever. Called once; an empty handler watches nothing.
    void setRunOver(std::uint64_t time, std::function<void()> handler) {
        runOverAt_ = time;
        runOver_ = std::move(handler);
    }

    // Sound, music, MCI and help calls, logged against the virtual clock.
    struct MediaLogEntry {
        std::uint64_t time;
        MediaEvent event;
    };
    void playWave(const MediaEvent& event, std::span<const std::uint8_t> wav) override;
    void stopWave() override;
    void playMusic(const MediaEvent& event) override;
    void stopMusic() override;
    void recordMci(const MediaEvent& event) override;
    // A help page is logged; it opens unless a test says the desktop has no browser, or asks for
    // the desktop's own opener to be run as the window does.
    bool openHelp(const MediaEvent& event) override;
    void setHelpOpens(bool opens) { helpOpens_ = opens; }
    void setHelpUsesDesktopOpener(bool desktop) { helpUsesDesktop_ = desktop; }
    // The log keeps its last kMediaLogTail entries at least, and never many more: a run whose
    // timers play sounds for ever must not fill the memory.
    static constexpr std::size_t kMediaLogTail = 100000;
    const std::vector<MediaLogEntry>& mediaLog() const { return media_; }
    void clearMediaLog() { media_.clear(); }

    // The program's trace output (OutputDebugStringA), cp932, in order.
    void debugOutput(std::string_view text) override { debug_.emplace_back(text); }
    const std::vector<std::string>& debugLog() const { return debug_; }
    void clearDebugLog() { debug_.clear(); }

    // Back to no schedule, no answers, no logs, the default idle handler, help pages that open (the
    // clock keeps its time).
    void reset();

  private:
    struct Scheduled {
        std::uint64_t time;
        std::uint64_t order;
        bool isInput;
        InputEvent event;
        std::function<void()> action;
    };
    void insert(Scheduled item);
    void logMedia(const MediaLogEntry& entry);

    std::uint64_t clock_ = 1000;
    std::uint64_t order_ = 0;
    std::deque<Scheduled> scheduled_; // by time, then order
    struct QueuedAnswer {
        int answer;
        std::function<void()> meanwhile;
    };
    std::deque<QueuedAnswer> answers_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<MediaLogEntry> media_;
    std::vector<std::string> debug_;
    std::function<void()> idleHandler_;
    std::uint64_t runOverAt_ = 0;
    std::function<void()> runOver_;
    bool helpOpens_ = true;
    bool helpUsesDesktop_ = false;
};

HeadlessBackend& backend();

// The answer a box of this type gives when nobody presses anything but Enter.
int defaultMessageBoxAnswer(UINT type);

} // namespace platform::headless
