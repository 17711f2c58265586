// A fought battle from the regular game's prepared game, for the end-to-end battle tests and the
// battle benchmarks: the player's ヴェルトラ艦隊 ordered through the strategic map's attack order to
// attack Alexandria by day (the base of the battle test save), the day-battle phase's scan starting
// the battle as one the player fights, and the game's main window run in the tactical mode on the
// virtual clock.
//
// The settings of the run: both of the player's automatic switches on, so that the computer orders
// the player's troops as every other country's; "RealFightMode" and "ReportMode" "なし" (no
// animation, no popups or unit messages); game speed 0; a fixed random seed.
//
// Nothing here asserts: each step answers with the reason it could not be done (empty when it
// was), so that a benchmark can use it as well as a test.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace qorv::test {

inline constexpr std::uint32_t kBattleRunSeed = 20261213;

// The game's main window over the build's data tree, its ini file (and so the settings) in dir.
std::string openBattleRunWindow(const std::filesystem::path& dir);
// Closes the window, frees the tables and puts the strategic mode's handler back.
void closeBattleRunWindow();
// How often the strategic mode has been entered while the window was open.
int strategicModeEntries();

struct BattleTroop {
    WORD country = 0;
    WORD troop = 0;
    // When the battle began:
    BYTE experience = 0;
    BYTE strength = 0;
    WORD endurance = 0; // of section 0: a division's men
};

struct FoughtBattle {
    WORD fleet = 0;                  // the player's attacking fleet
    WORD base = 0;                   // the base it attacks
    std::vector<BattleTroop> troops; // every participant, as the set-up entered them
    BYTE date[6] = {};               // the game date at the first order wait
    BYTE owner = 0;                  // the base's owner when the battle began
    std::vector<WORD> buildings;     // the base's building endurances then, by slot (0 for none)
};

// Loads the prepared game, sets the run's settings and seed, gives the attack order and starts the
// day-battle phase's scan with the fight branch taken; returns at the battle's first order wait.
// The strategic map's marks are in force when the battle starts, as the map has them.
std::string startFoughtBattle(FoughtBattle& battle);

// The battle test save (the same fleet against the same base, saved at its first order wait) loaded
// as the opening screen's load takes a saved game: the run's settings and seed, and the strategic
// mode entered to resume it, which goes straight back into the battle; returns at the battle's
// first order wait.
std::string startSavedBattle();

struct BattleRunResult {
    std::string error;                // empty when the run came to its end
    std::vector<std::string> notices; // every notice shown (UTF-8), in order
    std::size_t boxes = 0;            // message boxes shown (range and data errors among them)
    bool backOnMap = false;           // the strategic mode took message 1037
    LPARAM endKind = -1;              // its kind: 1 the battle's end by the time limit or a side's end
    bool dayWentOn = false;           // the strategic mode asked for the day to go on after it
    int turns = 0;                    // turns run (changes of the battle clock)
    std::array<int, 10> rows{};       // how often each row of the battle's turn was entered
    int noticeMinute = -1;            // the battle clock when the last notice was acknowledged
};

// From an open order wait: the orders ended (kCmdTacResume) and the battle run by itself until the
// strategic mode has taken the battle's end. Every notice is dismissed as it opens. With breakAt
// (hour * 60 + minute of the battle clock) at or above 0 a break (kCmdTacPause) is asked for in
// that minute, after its order wait, and the run stops at the first order wait of the next minute
// (row 1, which holds the battle while the input is open).
BattleRunResult runFoughtBattle(int breakAt = -1);

struct DelegatedRunResult {
    std::string error;
    std::vector<std::string> notices; // the battle's notices as traced (UTF-8): "battle notice: …"
    std::size_t boxes = 0;            // message boxes shown
    std::uint64_t elapsed = 0;        // virtual milliseconds the scan took, its notices open
    bool dayWentOn = false;           // the scan asked for the day to go on after the battle
};

// The same battle left to the automatic resolution: the prepared game, settings and order as for
// the fought battle, "EnemyFightMode" "ON", and the day-battle phase's scan with the game's own
// answer to the battle-occurred choice (not to fight), so that the battle notice (dialog 170)
// resolves it and closes by its timer, the occupation notice (171) too when the base falls. The
// participants are taken as the set-up entered them.
DelegatedRunResult runDelegatedBattle(FoughtBattle& battle);

// The battle's digest: each participant's existence, section endurances, strength, experience,
// morale and fuel; the base's owner and building endurances; the loss counters; the war record's
// last entry; the number of battle log records and the last ten of them. One fact a line.
std::string battleDigest(const FoughtBattle& battle);

} // namespace qorv::test
