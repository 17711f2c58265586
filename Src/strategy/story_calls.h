// What the subsystems call in the story above them (flow): the event table's run of a trigger's
// scripts at fixed points of the day (flow/event_table.h), and the judgement of whether the war has
// ended (flow/game_end.h). Both are handed over as the program starts.
#pragma once

#include "platform/win/types.h"

// The trigger types: the day's start, after the player's diplomacy or intelligence, after every
// battle, the month's events (day 11), the entry into the strategic map mode.
inline constexpr BYTE kTriggerDayStart = 0;
inline constexpr BYTE kTriggerDiplomacy = 1;
inline constexpr BYTE kTriggerAfterBattle = 2;
inline constexpr BYTE kTriggerMonthly = 3;
inline constexpr BYTE kTriggerMapEntry = 4;

// Runs every entry of the trigger type, in table order, with the scenario's text table loaded;
// nothing runs on or before 30 November of era year 16.
void runEventsByTrigger(int trigger);
void setEventRunner(void (*run)(int trigger));

// Decides and stores the game result (read back with getGameResult).
void judgeGameEnd();
void setGameEndJudge(void (*judge)());
