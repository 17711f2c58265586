#include "platform/backend/headless/headless_backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win/message_box.h"

namespace platform::headless {

int defaultMessageBoxAnswer(UINT type)
{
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

int HeadlessBackend::showMessageBox(const MessageBoxRequest& request)
{
    boxes_.push_back(request);
    if (answers_.empty()) return defaultMessageBoxAnswer(request.type);
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void HeadlessBackend::exitProcess(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

HeadlessBackend& backend()
{
    static HeadlessBackend instance;
    return instance;
}

} // namespace platform::headless
