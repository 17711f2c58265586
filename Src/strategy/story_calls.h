// What the subsystems call in the story above them (flow): the event table's run of a trigger's
// scripts at fixed points of the day (flow/event_table.h), and the judgement of whether the war has
// ended (flow/game_end.h). Both are handed over as the program starts.
#pragma once

#include "platform/win/types.h"

// The trigger types, the one home of their numbers (the event file stores an entry's trigger as
// this number): the day's start, after the player's diplomacy or intelligence (an act, a
// discovery, a country joining), after every battle (fought or settled), the month's events
// (day 11), the entry into the strategic map mode.
enum class EventTrigger : BYTE { DayStart = 0, Diplomacy = 1, AfterBattle = 2, Monthly = 3, MapEntry = 4 };
inline constexpr BYTE kEventTriggerTypes = 5;

// Runs every entry of the trigger type, in table order, with the scenario's text table loaded;
// nothing runs on or before 30 November of era year 16.
void runEventsByTrigger(EventTrigger trigger);
void setEventRunner(void (*run)(EventTrigger trigger));

// Decides and stores the game result (read back with getGameResult).
void judgeGameEnd();
void setGameEndJudge(void (*judge)());
