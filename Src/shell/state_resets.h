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
// The test programs walk the registrations before every test, so that a test finds no state another
// left behind; the game itself never walks them. Its own resets (a new game, a load, the end of a
// battle) stay the modules' own functions, which a registration may call.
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
