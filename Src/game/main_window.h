// The main window: its procedure, which offers every message to the current game mode first, the
// mode switch, the menu commands, the new-game command and the about dialog. What the modes share
// of it (the mode byte, its messages and cursors, the mode change) is strategy/main_mode.h.
#pragma once

#include "platform/win/messages.h"

inline constexpr int kAboutDialogId = 102;

// The game's own title, maker and about text (cp932).
const char* gameTitle();
const char* gameMakerName();
// The project's version, as `qorv --version` prints it and the version box shows it.
const char* gameVersion();

LRESULT mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The menu's Open, Save and new-game commands go to the saved games and the new games: the start-up
// hands them over with the window classes (registerWindowClasses), and a test may hand over its own.
struct GameFileCommands {
    int (*loadGame)(HWND window); // 1 after a load
    int (*saveGame)(HWND window);
    int (*newGame)(int scenario); // 1 when the scenario's game was set up
};
void setGameFileCommands(const GameFileCommands& commands);
void startNewGame(HWND window, int scenario);
INT_PTR aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
