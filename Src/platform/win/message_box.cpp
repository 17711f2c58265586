#include "platform/win/message_box.h"

#include "platform/backend/backend.h"

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    platform::MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", type};
    return platform::currentBackend().showMessageBox(request);
}

HWND GetDesktopWindow()
{
    // The virtual desktop has no window object of its own; a fixed non-null value stands for it.
    return reinterpret_cast<HWND>(std::uintptr_t{1});
}
