// What the turn engine and the other subsystems tell the player about units and production: the
// production-complete message, the national power line of the information window, the naming of
// new units, the unit event notices (dialog 162), the supply notice (dialog 163) and the switch that
// silences both notices.
//
// A notice is modal and centred in the main window's client area; without the message pause it
// closes itself after the message wait of the speed setting (result 0). A click on it answers 1,
// and the map then moves to the unit it names.
#pragma once

#include "platform/win/messages.h"

// Unit event codes the turn code raises.
inline constexpr int kUnitEventImmobile = 35; // "航行不能！航行不能！"
// The supply notice's one code.
inline constexpr int kSupplyEventCode = 34;

inline constexpr int kUnitEventTemplate = 162;
inline constexpr int kSupplyEventTemplate = 163;
inline constexpr UINT_PTR kNoticeTimerId = 6;
inline constexpr int kUnitEventSound = 10;

// The production-complete message: country 10 with a unit type, or a country with its troop.
void showProductionDone(HWND window, WORD country, WORD unit, int count);
// The national power and industry line of a major power (0-4): the status line of the cursor lines
// (map_commands.h), in white, told to the information window; a country out of range is reported
// and changes nothing.
void showCDpowerLine(WORD country);

inline constexpr int kUnitNameBufferSize = 22;
// A default name (or, when the buffer held a name, a default class name) chosen from the free
// ones of the unit kind: 1 with the name in the buffer (22 bytes), else 0.
int inputUnitName(HWND window, BYTE kind, char* name);
// A ship name typed by the player, asked again while another unit bears it; inputName's result.
int inputShipName(HWND window, char* name);

// The unit event notice of the code for the troop (or the corps, fleet, building or unit type
// that the code's layout names) over the window; 1 when the player clicked it. x and y do not
// place it. Nothing is shown (0) while the switch is off, for a code without a text, and in the
// tactical mode as the report setting filters.
int showUnitEventMessage(HWND window, int x, int y, WORD country, WORD troop, int code);
// The supply notice (code 34): 1 when the player clicked its "確認", 0 otherwise.
int showSupplyMessage(HWND window, int x, int y, WORD country, WORD troop, int code);
// The two values some codes use: code 21's count; the second unit (country, troop) of layout 6.
void setUnitEventValues(WORD first, WORD second);
// 0 silences both notices, anything else lets them show.
void setUnitEventEnabled(DWORD flag);

// The notice being shown, or the last one shown: its lines, layout kind, client size and the map
// position that a click jumps to.
struct UnitEventShown {
    const char* line1;
    const char* line2; // null for a one-line notice
    int kind;          // 0-8; 9 the supply notice
    int width;
    int height;
    POINT position;
};
const UnitEventShown& getUnitEventShown();

// Puts the module back as a new run has it: notices on, no values, no line.
void resetUnitNoticeState();
