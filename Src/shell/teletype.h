// The teletype: prints a text into a window one character at a time. The window draws; the
// teletype lays the characters out on lines and cells, tells the window through notice 1524, and
// pauses after each character while it keeps the message queue moving.
#pragma once

#include <cstdint>

#include "platform/win/messages.h"

inline constexpr UINT kTeletypeNotice = 1524;
inline constexpr UINT_PTR kTeletypeTimer = 20000;
inline constexpr UINT kTeletypeTickMs = 16;

// Notice kinds (wParam of kTeletypeNotice).
inline constexpr WPARAM kTeletypeChar = 0;     // lParam: the TeletypeCharNotice
inline constexpr WPARAM kTeletypePageFull = 1; // answer 0 to go on at line 0, anything else stops
inline constexpr WPARAM kTeletypeNewLine = 2;  // lParam: the new line number
inline constexpr WPARAM kTeletypeClicked = 3;  // the window was clicked during a pause

inline constexpr std::uint8_t kTeletypeOneCell = 0x01; // every character one cell; sizes swap
inline constexpr std::uint8_t kTeletypeNoPause = 0x10;

// Run states.
inline constexpr DWORD kTeletypeRunning = 0;
inline constexpr DWORD kTeletypeFinished = 1;
inline constexpr DWORD kTeletypeHold = 2;
inline constexpr DWORD kTeletypeAbort = 3;

struct TeletypePause {
    const char* text; // one character and a NUL; null in entry 0
    std::uint16_t ticks;
    std::uint32_t reserved;
};

struct TeletypeRequest {
    std::uint8_t lines;          // cells per line with kTeletypeOneCell
    std::uint8_t cells;          // line count with kTeletypeOneCell
    const char* text;            // cp932, NUL-terminated
    const char* marker;          // the line break; null = two carriage returns
    const TeletypePause* pauses; // null = the default table
    std::uint8_t pauseCount;
    std::uint8_t flags;
    std::uint32_t callerValue;
};

struct TeletypeCharNotice {
    const char* character; // its bytes and a NUL
    const TeletypePause* pause;
    std::uint8_t bytes;
    std::uint8_t line;        // the cell with kTeletypeOneCell
    std::uint8_t cell;        // the line with kTeletypeOneCell
    std::uint32_t substitute; // the window sets 1 to have substituteText printed instead
    const char* substituteText;
    std::uint32_t callerValue;
};

// 0 at once while another printing is under way; else 1 when this one has ended.
DWORD printTeletype(HWND window, const TeletypeRequest* request);
void setTeletypeState(DWORD state);
DWORD getTeletypeState();
// A window's default answer: 0 for the teletype's notice, -1 for any other message.
DWORD defaultTeletypeNotice(HWND window, UINT message, WPARAM wParam);
// The default pause table (11 entries, entry 0 for every character not listed).
const TeletypePause* defaultTeletypePauses(int* count);
