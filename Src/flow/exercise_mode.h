// The military exercise (game mode 5): one of five prepared battles against the computer, loaded as
// a whole saved game and fought on the tactical map, then graded with a score and a spoken comment.
// The mode's handler is exerciseWindowHook (strategy/game_modes.h).
#pragma once

#include <string>

#include "platform/win/messages.h"

// The mode's own steps, posted to the main window: the exercise menu, and the way back to the
// opening screen.
inline constexpr UINT kMsgExerciseMenu = WM_USER + 200;
inline constexpr UINT kMsgExerciseLeave = WM_USER + 201;

inline constexpr int kExerciseCount = 5;
// The menu's last item ends the mode.
inline constexpr int kExerciseEndItem = 5;

// The exercise games, one per menu item.
const char* exerciseFileName(int exercise);

// What the mode needs of the game above it: the test game set up, and a saved game loaded whole
// (1 when it loaded).
struct ExerciseServices {
    int (*loadTaimanScenario)();
    int (*loadAllData)(const char* fileName);
};
void setExerciseServices(const ExerciseServices& services);

// The exercise menu as the player answers it: the item chosen, or -1 when it was left.
int runExerciseMenu(HWND window);

// The menu, the title screen and the score's message, replaceable so that a test can answer and
// watch them. Null (or a null member) puts the real ones back.
struct ExerciseDialogs {
    int (*menu)(HWND window);
    void (*drawScreen)(HWND window);
    void (*showScore)(HWND window, int score);
};
void setExerciseDialogsForTest(const ExerciseDialogs* dialogs);

// The exercise chosen last (0 to 4).
int currentExercise();

// The grade of the battle just fought in the exercise: the weighted losses of both sides, with the
// buildings broken at the battle's base, as a share of the exercise's divisor; 0 when the enemy did
// not lose more than the player.
int getExerciseScore(int exercise);
// The comment's text (cp932, "@0" closing each line) for a score.
std::string exerciseScoreText(int score);
// The text spoken by speaker 1, waiting for the player.
void showExerciseScore(HWND window, int score);

// Runs the menu and starts the exercise chosen (the load, the flags, every troop refilled, the
// battle); the last item or a cancel leave the mode.
void startExercise(HWND window);
