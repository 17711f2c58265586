#include "shell/error_report.h"

#include <string>

#include "Class/window_handles.h"
#include "platform/win/message_box.h"

void showErrorMessage(const char* text) {
    // Built as a string: the reported texts come from data and have no fixed bound.
    std::string message = "ERROR:";
    if (text != nullptr) message += text;
    message += '\n';
    showErrorBox(message.c_str());
}

void showErrorBox(const char* text) {
    MessageBoxA(mainWindow(), text != nullptr ? text : "", "ERROR", MB_OK);
}
