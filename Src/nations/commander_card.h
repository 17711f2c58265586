// The commander card: a small floating window with the commander's name, portrait and the grades
// Ａ to Ｅ of his skill bonuses, shown beside the appointment list.
#pragma once

#include <string>

#include "platform/win/types.h"

inline constexpr int kCommanderCardWidth = 232;
inline constexpr int kCommanderCardHeight = 128;

// The card of the commander at (x, y) of the main window's client area; null when no floating
// window is free.
HWND openCommanderCard(int x, int y, WORD commander);
void closeCommanderCard(HWND card);
// The grade ("Ａ" to "Ｅ", cp932) of a skill bonus value by its thresholds for Ａ to Ｄ.
std::string skillGrade(BYTE value, const BYTE (&thresholds)[4]);
