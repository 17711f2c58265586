// The headless backend: no screen, no sound device. Tests script its answers and read its log.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::headless {

class HeadlessBackend final : public Backend {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    [[noreturn]] void exitProcess(int code) override;

    // The answer for the next box (IDOK, IDRETRY, …); boxes without a queued answer take their
    // first button, as pressing Enter would.
    void queueMessageBoxAnswer(int answer) { answers_.push_back(answer); }
    void clearMessageBoxAnswers() { answers_.clear(); }
    std::size_t pendingMessageBoxAnswers() const { return answers_.size(); }

    // Every box shown, in order.
    const std::vector<MessageBoxRequest>& messageBoxLog() const { return boxes_; }
    void clearMessageBoxLog() { boxes_.clear(); }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> boxes_;
};

HeadlessBackend& backend();

// The answer a box of this type gives when nobody presses anything but Enter.
int defaultMessageBoxAnswer(UINT type);

} // namespace platform::headless
