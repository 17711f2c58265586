// The ending sequences: command streams of the packed container "ending.ktq" played in a 640 × 400
// client area, with a talking head, full-screen pictures, palette fades and the staff roll. A
// missing face sheet, stream or picture ends the program; a damaged stream ends the sequence with
// a report.
#pragma once

#include <span>

#include "data/ending_stream.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

// Plays ending n (0 to 8); any other number plays nothing.
void playEnding(int n);

// Fades a picture entry of the current container, drawn full screen after each of 8 steps: mode 2
// in from black (its colours kept as the goal of a later fade out), 3 out to black from the kept
// colours, 0 toward the red, green and blue overrides (255 keeps that component).
void fadeEndingPicture(int entry, int mode, const BYTE* overrides);

// What the tests watch of a sequence as it plays.
struct EndingTestHooks {
    void (*onWait)(int ticks) = nullptr;
    void (*onBlink)(BYTE frame) = nullptr;
    void (*onScroll)(int pixels) = nullptr;
    void (*onFadeStep)(int step, std::span<const RGBQUAD> colours) = nullptr;
    void (*onRollStep)(int shift) = nullptr;
    void (*onFault)(EndingStreamError error) = nullptr;
};
void setEndingTestHooks(const EndingTestHooks& hooks);
