// The two small input dialogs: the calculator-style number entry ("電卓") worked with the mouse on a
// painted keypad, and the one-line name entry.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct InputNumberDesc {
    std::int16_t x; // -1 = resolved by inputNumber and written back
    std::int16_t y;
    std::uint16_t unused;
    std::uint32_t minimum;
    std::uint32_t maximum;
    std::uint32_t value;     // the default, shown at the start
    std::uint16_t showPanel; // 1 = the Min/Max/Def panel beside the keypad
};

struct InputNameDesc {
    std::int16_t x; // not used by the dialog
    std::int16_t y;
    std::uint32_t unused;
    char* buffer;        // the initial text, and the name on return; at least 2 × limit + 2 bytes
    std::uint16_t limit; // in full-width characters
    const char* caption;
};

inline constexpr int kInputNumberTemplate = 238;
inline constexpr int kInputNameTemplate = 193;
inline constexpr int kCalcKeyClear = 10;
inline constexpr int kCalcKeyEnter = 11;
inline constexpr int kCalcMinButton = 400;
inline constexpr int kCalcMaxButton = 401;
inline constexpr int kCalcDefButton = 402;
inline constexpr int kNameEdit = 1001;
inline constexpr int kNameAccept = 1219;
inline constexpr int kNameCancel = 1220;

// The value typed, or -1 when the player cancelled. A null prompt asks "入力してください";
// positionFlag 1 resolves x, y = -1 against the parent's client area instead of the desktop's.
long inputNumber(HWND parent, InputNumberDesc* desc, const char* prompt, int positionFlag);
long inputNumberDefault(HWND parent, InputNumberDesc* desc);
// The client point of a keypad key's centre (0–9, kCalcKeyClear, kCalcKeyEnter).
POINT calcKeyCentre(int key);
// 1 when a non-empty name was accepted (it is in the buffer), 0 when cancelled.
int inputName(HWND parent, InputNameDesc* desc);
