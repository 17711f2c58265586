// The BGM test: a small picture with a spot for each of twelve tracks, play-again and stop; the
// chosen track plays even while the music setting is off.
#pragma once

#include "platform/win/messages.h"

inline constexpr int kBGMTestDialog = 180;
inline constexpr int kBGMTestWidth = 232;
inline constexpr int kBGMTestHeight = 104;
inline constexpr int kBGMPlayAgain = 13;
inline constexpr int kBGMStop = 14;

// Runs the dialog modally over the parent; a dialog that cannot be made ends the game.
void openBGMTestDialog(HWND parent);
INT_PTR bgmTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// -1 stops the music and ends the dialog, 13 plays the selected track from its start, 14 stops the
// music, 0 to 11 choose and play a track (nothing when it is the selected one already).
void onBGMTestCommand(HWND dialog, int id);
// The track's name on a black strip at (88, 16) of the drawing DC.
void drawBGMTrackName(int n);
