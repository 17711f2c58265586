// The game's own message boxes: one-, two- and three-line notices (modal with an OK button, or a
// modeless popup the caller closes) and the yes/no question, sized from their text and kept inside
// the main window's client area.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct NoticeDesc {
    std::int16_t x; // in the main window's client area; -1 centres
    std::int16_t y;
    std::int16_t width; // written by the notice
    const char* text;
    COLORREF textColour;
    COLORREF panelColour;
    std::uint8_t modal; // 1 = modal with OK; anything else = modeless
};

struct Notice2Desc {
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    const char* text1;
    const char* text2;
    COLORREF textColour;
    COLORREF panelColour;
    std::uint8_t modal;
};

struct Notice3Desc {
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::uint16_t flag; // national flag number
    const char* text1;
    const char* text2;
    const char* text3;
    COLORREF textColour;
    COLORREF panelColour;
    std::uint8_t modal;
};

struct YesNoDesc {
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    const char* text;
    COLORREF textColour;
    COLORREF panelColour;
};

inline constexpr int kNoticeTemplate = 101;
inline constexpr int kYesNoTemplate = 103;
inline constexpr int kNoticeOkId = 1244;
inline constexpr int kYesId = 1178;
inline constexpr int kNoId = 1179;

// Modeless: the popup (closed by the caller with destroyGlobalWindow), or 0 when no floating slot
// is free. Modal: 0 once the player has acknowledged it. The descriptor must live while a
// modeless notice is shown.
HWND showNotice(HWND parent, NoticeDesc* desc);
HWND showNotice2(HWND parent, Notice2Desc* desc);
HWND showNotice3(HWND parent, Notice3Desc* desc);
// 1 for "はい", 0 for "いいえ"; nothing else ends it.
int confirmYesNo(HWND parent, YesNoDesc* desc);
