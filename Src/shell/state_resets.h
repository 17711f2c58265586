// The resets of the game's file-scope state. Each module that keeps state at file scope registers,
// beside that state, the function that puts it back as a fresh process has it:
//
//     std::vector<WORD> gPoints;
//     BYTE gPicked = 0;
//     const StateReset kStateReset(ResetStage::Values, [] {
//         gPoints.clear();
//         gPicked = 0;
//     });
//
// The test programs walk every registration before every test, so that a test finds no state another
// left behind. The game itself walks one stage, Game, whenever a new game or a load has put its
// tables in place: what a module keeps of the running game beyond its tables is registered there,
// so that the next game starts from it as a fresh process does, and the tests reach it through the
// same registration. (A module that put such state only in Values would pass every test that starts
// fresh and carry the state from one game into the next.)
//
// A registration is made while the program starts (static initialisation). A module of the static
// library is linked whole or not at all, so its state and its registration are in a program
// together or are both absent. tools/check-state-resets.sh checks over the library's objects that
// every module with file-scope state registers.
#pragma once

#include <string_view>
#include <vector>

// When a reset runs. Resets of one stage do not depend on each other; they run in the order of their
// modules' paths, the same in every program.
enum class ResetStage : unsigned char {
    // The module's windows, destroyed first, while what their procedures draw with still exists.
    Windows,
    // Drawing objects, bitmaps, devices and open files, given back while the platform holds them.
    Handles,
    // Everything else: tables, values, test seams. Runs after the platform's own reset.
    Values,
    // What the running game keeps beyond its tables and the save: the day's and the battle's working
    // values, choices remembered from one day to the next. Run by the game at every new game and
    // load, once its tables are in; by the tests after Values. Nothing here may hold a window, an
    // object of the platform, a setting or a test seam: the game runs the stage with all of those
    // in place.
    Game,
};

class StateReset {
  public:
    // file is the registering module's source, which names the module (its path below Src/).
    StateReset(ResetStage stage, void (*reset)(), const char* file = __builtin_FILE());
};

struct RegisteredReset {
    std::string_view module;
    ResetStage stage;
    void (*reset)();
};

// Every registration of the program, in the order they run: by stage, then by module.
std::vector<RegisteredReset> registeredResets();

// Runs the registrations of one stage.
void resetModuleState(ResetStage stage);

// What a new game and a load run once the game's tables are in: the Game stage.
void resetGameState();
