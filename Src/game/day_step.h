// The day step at the end of every strategic day: everything that counts down or accrues per day
// (deletions, production, building repair, isolated bases, training, plan counters, status
// resets, experience, repairs and refits, base stocks, scouting upkeep, unit types entering play),
// then the new date, the end of the war by date and, on the first of a month, the monthly step.
#pragma once

#include "platform/win/types.h"

// 1 normally; 0 while a developer command steps several days at once, when the production,
// buildable, income and technology notices are not shown.
extern DWORD gNoticeSwitch;

// Ends the day: 1 when the war ended by date (the game result is then set and the date is left
// as it was), else 0.
int runDayStep();

// A production line entry (country, line kind 0 ships / 1 aircraft, entry 0-19) whose days have
// run out: aircraft go to the stock, anything else becomes a new troop. While the troop table
// has no room the entry stays as it is and completes again the next day.
void completePLentry(WORD country, WORD kind, WORD entry);
// The troop leaves the yard repaired as its repair flags say; 1.
int completeTDrepair(WORD country, WORD troop);
// The troop's refit is finished.
void completeTDremodel(WORD country, WORD troop);
// The upkeep of the major powers' scouting and covering units: one point of their base's stock
// a day, or they stop for want of it.
void supplyScoutingUnits();
// Hints at one unscouted fleet (or stand-alone squadron) of a country at war with the player.
void hintHiddenEnemy();
// The hint about that fleet (isFleet 1) or squadron, which also counts as a scouting report.
void showHiddenEnemyHint(HWND window, WORD country, WORD index, int isFleet);
