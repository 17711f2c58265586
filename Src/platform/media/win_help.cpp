#include "platform/media/win_help.h"

#include <filesystem>
#include <string>

#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "platform/sys/registry.h"

namespace platform {

std::string helpPagePath(const char* helpFile, UINT command) {
    namespace fs = std::filesystem;
    if (helpFile == nullptr) return {};
    // "QorvWin.hlp" gives the stem "QorvWin", which is lowered (ASCII letters only) to "qorvwin",
    // so the page is help/qorvwin.html.
    std::string stem = fs::path(cp932ToUtf8(helpFile)).stem().string();
    for (auto& c : stem)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    switch (command) {
    case HELP_CONTENTS:
    case HELP_FINDER:
    case HELP_CONTEXT:
    case HELP_KEY:
    case HELP_PARTIALKEY:
        break;
    case HELP_HELPONHELP:
        stem = "help";
        break;
    default:
        return {};
    }
    if (stem.empty()) return {};
    std::error_code ec;
    // lexically_normal folds any . or .. segments. If absolute fails, ec is set and the path it
    // returns is empty.
    return fs::absolute(fs::path(defaultSrcPath()) / "help" / (stem + ".html"), ec)
        .lexically_normal()
        .string();
}

bool helpPageExists(const std::string& page) {
    std::error_code ec;
    return !page.empty() && std::filesystem::is_regular_file(page, ec);
}

std::string helpPageUrl(const char* helpFile, UINT command, std::uintptr_t data) {
    const std::string page = helpPagePath(helpFile, command);
    if (!helpPageExists(page)) return {};
    std::string fragment;
    if (command == HELP_KEY || command == HELP_PARTIALKEY) {
        fragment = "#index";
        // data carries the key's pointer as a number. A null or empty key keeps #index.
        const char* key = reinterpret_cast<const char*>(data);
        if (key != nullptr && *key != '\0') fragment = "#" + cp932ToUtf8(key);
    }
    return "file://" + page + fragment;
}

} // namespace platform

BOOL WinHelpA(HWND, const char* helpFile, UINT command, std::uintptr_t data) {
    if (command == HELP_QUIT) return TRUE;
    std::string url = platform::helpPageUrl(helpFile, command, data);
    if (url.empty()) return FALSE;
    auto event = platform::mediaEvent(platform::MediaEvent::Kind::Help);
    event.name = std::move(url);
    event.command = command;
    return platform::currentBackend().openHelp(event) ? TRUE : FALSE;
}
