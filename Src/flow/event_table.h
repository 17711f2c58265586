// The campaign's compiled event table and its interpreter: entries of {trigger type, script
// offset} followed by the scripts, read from the scenario's event file after every load and new
// game. The turn engine asks for the events of one trigger at fixed points of the day; each
// matching entry runs its script to its end instruction in one go.
//
// A script is a run of instructions {u8 opcode, operands}; multi-byte operands are u16
// little-endian. A condition carries two skip bytes T and F last: the counter moves past the
// instruction, then on by T when the condition holds (its routine answered exactly 1), else by F.
// Every fetch is checked against the end of the table: a script that runs out of it (no end
// instruction, an operand or a skip past the body) stops there with one report, and the scripts
// after it still run.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/win/types.h"
#include "strategy/story_calls.h"

inline constexpr std::uint32_t kEventTableSize = 6000;

// Opcodes 0 to 50; any above, and opcode 23, is a one-byte no-op.
inline constexpr int kEventOpcodeCount = 51;
// Operand bytes after each opcode (the skip bytes of a condition included).
inline constexpr std::array<BYTE, kEventOpcodeCount> kEventOperandBytes = {
    0, 2, 0, 6, 4, 0, 0, 3, 4, 3, 2, 2, 4, 4, 15, 6, 3, 3, 1, 6, 7, 2, 2,  0, 4, 5,
    4, 3, 2, 4, 4, 5, 2, 0, 0, 1, 1, 0, 2, 6, 0,  4, 3, 0, 0, 2, 2, 6, 39, 7, 0};
// 1 for the opcodes that test a condition and end with their two skip bytes.
bool isEventCondition(int opcode);
// The base lists of opcodes 14 and 48 have room for this many bases; a larger count reads these.
inline constexpr int kNoForcesBases = 12;
inline constexpr int kHeldBases = 35;

// The table, emptied; 1.
[[nodiscard]] int allocEventTable();
// 1 when a table was in use, 0 when there was none.
int freeEventTable();
// Reads the file's entry count and body size, then the body. The table is taken only when the
// body fits (size <= 6,000), the entries fit inside it (count x 3 <= size), the whole body was
// read and every entry has a known trigger type and a script start inside the scripts; otherwise
// the error is reported, the table is left empty (no events run) and 0 is returned. A file that
// cannot be opened goes to the disk error box, or while failures are quiet is named as missing or
// unreadable, as every reader of the game's files names one.
[[nodiscard]] int loadEventTable(const char* name);

WORD getEventCount();
WORD getEventBodySize();
// Trigger type and script start (from the script base) of entry n; 0 past the entries.
BYTE getEventTrigger(WORD n);
WORD getEventScriptStart(WORD n);
// The scripts, from the script base to the end of the body.
std::span<const BYTE> viewEventScripts();

// The script act that makes the person (a commander number) the country's head of state, with the
// intelligence record of that country naming him too (countries 1-4 keep one).
void changeCDpresident(WORD country, WORD person);

// The script act that sets the relation between countries a and b both ways (0 alliance, 1 neutral,
// 3 war). War or peace between the player and country 1 keeps country 1's m-points at 50 or more;
// the player's change toward a major power asks its offensive (offensiveRequestFlag), and toward
// country 1 makes that country plan anew. Peace or alliance settles the plans each had against the
// other; an alliance leaves each side neutral with a third country it was allied with while the new
// partner was at war with it, the forces they kept at each other's bases withdrawn.
void changeDiplomacy(WORD a, WORD b, BYTE relation);

// Runs the scripts of the trigger type, as runEventsByTrigger (strategy/story_calls.h) asks once it
// is handed this function.
void runTriggerScripts(EventTrigger trigger);
// The scripts of the trigger type that did at least one act when runEventsByTrigger ran them,
// counted since start-up (through new games and loads): what a long run reports of its story.
DWORD getEventScriptsActed(EventTrigger trigger);
// Runs one script from its offset (from the script base) to its end instruction: 1; 0 when it
// ran out of the table and was stopped.
[[nodiscard]] int runEventScript(WORD offset);

// What the scripts show and ask, and the acts that reach other subsystems' windows and modes,
// replaceable so that a test can see them and give their answers. Null puts the real ones back.
struct EventScriptCalls {
    void (*showEventMessage)(int msg);
    void (*showEventPortrait)(int speaker, int msg);
    void (*showEventTitled)(int heading, int msg);
    // 1 for yes.
    int (*askQuestion)(int msg);
    void (*openEventPicture)(int picture);
    void (*closeEventPicture)();
    int (*updateOperationPlan)();
    // 0 when a design request was taken, which sends the game into the ship design mode.
    int (*startDesignRequestEvent)(HWND window);
    void (*enterDesignMode)();
};
void setEventScriptCallsForTest(const EventScriptCalls* calls);
// The calls in use, so that a test can watch them on their way through.
EventScriptCalls getEventScriptCalls();
