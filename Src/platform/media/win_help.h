// WinHelp in place of the help engine: the help files are our own HTML manual in the data tree,
// help/<file's stem in lower case>.html, opened in the desktop's browser by the backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// Opens the manual page of the help file (a bare name such as "QorvWin.hlp"): its contents for
// HELP_CONTENTS, HELP_FINDER and HELP_CONTEXT, its index for the key searches (the key, when there
// is one, as the page's fragment), help/help.html for HELP_HELPONHELP. HELP_QUIT does nothing.
// FALSE when the page does not exist, the command is not one of these, or nothing could show the
// page (no browser).
BOOL WinHelpA(HWND window, const char* helpFile, UINT command, std::uintptr_t data);

namespace platform {
// The manual's file for the help file and command (absolute, UTF-8), whether it exists or not;
// empty for a command that opens no page.
std::string helpPagePath(const char* helpFile, UINT command);
// Whether the page at that path is there to be shown (a plain file): the one check of the page's
// presence, for WinHelpA and for what the game tells the player when the page cannot be shown.
bool helpPageExists(const std::string& page);
// The page WinHelpA opens (a file:// URL), or empty when it does not open one.
std::string helpPageUrl(const char* helpFile, UINT command, std::uintptr_t data);
} // namespace platform
