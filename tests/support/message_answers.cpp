/*
 * Answers the game's message dialogs from the headless backend's idle handler. When nothing else
 * can wake the program, it finds the visible message dialog and queues a mouse press and release
 * on its OK button. If no such dialog is up, it ends the process with code 3. shownMessages reads
 * the texts back from the backend's debug log.
 */
#include "support/message_answers.h"

#include <cstdio>

#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "strategy/event_messages.h"

namespace qorv::test {

namespace {

HWND openMessageDialog() {
    // Takes the first visible top-level window built from the message template.
    for (HWND top : platform::windowSystem().topLevels)
        if (IsWindowVisible(top) && dialogTemplateId(top) == kMessageTemplate) return top;
    return nullptr;
}

void answerOrFail() {
    auto& backend = platform::headless::backend();
    HWND dialog = openMessageDialog();
    HWND button = dialog != nullptr ? GetDlgItem(dialog, kMessageButtonId) : nullptr;
    // Without a dialog and its button, no input could ever arrive, so the run ends with exit code
    // 3 instead of hanging.
    if (button == nullptr) {
        std::fprintf(stderr,
                     "headless: the program waits for input that will never come (virtual time %llu "
                     "ms, no message dialog up)\n",
                     static_cast<unsigned long long>(backend.now()));
        backend.exitProcess(3);
    }
    RECT r{};
    GetWindowRect(button, &r);
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    using K = platform::InputEvent::Kind;
    // The move and press land 1 ms ahead and the release 1 ms after them, so the button sees a
    // whole click.
    const std::uint64_t t = backend.now() + 1;
    backend.injectAt(t, {K::MouseMove, x, y, 0, 0, {}});
    backend.injectAt(t, {K::MouseDown, x, y, 0, 0, {}});
    backend.injectAt(t + 1, {K::MouseUp, x, y, 0, 0, {}});
}

} // namespace

void answerMessageDialogs() {
    platform::headless::backend().setIdleHandler(answerOrFail);
}

std::vector<std::string> shownMessages() {
    std::vector<std::string> out;
    // "message NAME: TEXT", or "message: TEXT" for a message without a heading.
    const std::string head = "message";
    for (const std::string& line : platform::headless::backend().debugLog()) {
        // Skips lines that do not start with "message", as well as a bare "message".
        if (line.rfind(head, 0) != 0 || line.size() == head.size()) continue;
        // "message NAME: TEXT" gives "NAME: TEXT", while "message: TEXT" keeps its colon and gives
        // ": TEXT".
        if (line[head.size()] == ' ')
            out.push_back(cp932ToUtf8(line.substr(head.size() + 1)));
        else if (line[head.size()] == ':')
            out.push_back(cp932ToUtf8(line.substr(head.size())));
    }
    return out;
}

} // namespace qorv::test
