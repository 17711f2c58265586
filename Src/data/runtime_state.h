// Runtime values shared across the game and never saved (client and view geometry, selection,
// the unit reference list, action-target marks, the game result), the troop capacity of each
// country, the battle clock, and the fixed display labels of the game's codes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/game_date.h"
#include "platform/win/types.h"

// Puts every value back to its start-up state, the main window's client size included.
void resetRuntimeState();

void getMapViewPixelSize(WORD* out);
void setMapViewPixelSize(const WORD* in);
void getViewPosition(WORD scale, WORD* out);
void getViewMapSize(WORD scale, BYTE* out);
void setViewMapSize(const BYTE* in);
WORD getViewScale();
void setViewScale(WORD scale);
void getViewOrigin(BYTE* out);
void setViewOrigin(const BYTE* in);
BYTE getViewMode();
void setViewMode(BYTE mode);
DWORD getUserBreak();
void setUserBreak(DWORD value);
void setSelectedUnit(WORD kind, WORD index);
void getSelectedUnit(WORD* kind, WORD* index);
void setViewFlag1(DWORD value);
void setViewFlag2(DWORD value);
DWORD getViewFlag1();
DWORD getViewFlag2();
void setGameResult(WORD code);
WORD getGameResult();
DWORD checkMultiSelect();
void setMultiSelect(DWORD value);
WORD getAnnouncedCDsPoint();
void setAnnouncedCDsPoint(WORD value);
void setDesignByte(BYTE value);
BYTE getDesignByte();

// 1 for a night battle: every battle step other than the day battles (4).
int checkNightBattle();
// One minute on the battle clock, rolling into the next day by the calendar.
void tickBattleClock(GameDate* date);

// Troop capacity of a country (the bound of its troop numbers); 0 and a report for 10 or more.
WORD getMaxTroop(WORD country);

// Marks of the 8 scouting target slots: n while slot n is taken, 8 when free.
void clearActionTargetMarks();
void setActionTargetMark(WORD n);
BYTE getActionTargetMark(WORD n);

// The action targets of a set of troops, {UnitKey, target slot}; target 8 = none.
struct ActionTargetEntry {
    WORD key;
    BYTE target;
};
using ActionTargetList = std::vector<ActionTargetEntry>;
void buildActionTargetList(const WORD* keys, ActionTargetList* list, int count);
BYTE getActionTargetOfList(int i, ActionTargetList* list);
int freeActionTargetList(ActionTargetList* list);

// UnitKey list filled by selection dialogs and map orders (2,048 keys at most).
void clearUnitRefList();
void addUnitRef(WORD country, WORD index);
WORD getUnitRef(WORD i);
WORD getUnitRefCount();
// The troop number (low 12 bits of a reference) that ends a list.
inline constexpr WORD kUnitRefEnd = 0x7F8;

void setSpecialLaunchUnit(WORD country, WORD troop, WORD weapon);
int getSpecialLaunchUnit(WORD* country, WORD* troop, WORD* weapon);

// Top-left corner of the selection mark of a battle-map position (map units) in the view window.
void mapToViewPos(const WORD* position, std::int32_t* x, std::int32_t* y);

// The lowest serial number, counted from 1, not held by one of the country's land units.
WORD searchTDfreeNameNo(WORD country);
// The search over the serials less one held (entries of 2,040 or more mark nothing), within the
// first limit entries; limit + 1 when every one of them is taken.
WORD lowestFreeNameSerial(std::span<const WORD> heldSerials, WORD limit);

// Damage state 0-4 of a troop section (0 intact, 1 light, 2 medium, 3 heavy, 4 destroyed), and
// the rule that makes it from the current and full endurance.
int compTDendurance(WORD country, WORD troop, WORD section);
int classifyDamage(std::uint32_t current, std::uint32_t maximum);
WORD compTDminEndurance(WORD country, WORD troop);
const char* getDamageStateName(WORD country, WORD troop, WORD section, COLORREF* colour, int flag);
// Label and colour of a damage state (the part of getDamageStateName after the state is known).
const char* damageStateLabel(int state, COLORREF* colour, int flag);

// Fixed labels (cp932). A code without a label reports and gives null where stated.
const char* getUnitTypeName(BYTE kind);
const char* getCountryName(WORD country);
const char* getTroopTypeName(WORD role);
const char* getOpeTypeName(WORD order);
const char* getSpeedTypeName(WORD speedBits, int flag);
const char* getClassName(WORD altitudeClass);
const char* pgetMoveName(WORD method);
const char* pgetSpeedName(WORD speed);
const char* getSpeakerName(WORD n);
const char* getEraName();
const char* getTDgunHeadName(WORD country, WORD troop);
const char* getWDclassLabel(WORD armament);
