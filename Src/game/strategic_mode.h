// The strategic map mode (game mode 1): its message handler and the day's cycle of eleven phases.
//
// The day never blocks: each phase ends by posting the message that starts timer 5 again, and the
// timer's tick enters the next row of the table. A player-order phase that stops simply posts
// nothing; the resume command (endOrderPhase) sets the cycle going again.
#pragma once

#include "platform/win/messages.h"
#include "strategy/story_calls.h"

// One row of a phase table: its handler (step 0 entering, 1 a further step; null for none) and the
// row that follows.
using PhaseHandler = int (*)(DWORD step, DWORD argument);
struct PhaseStep {
    PhaseHandler handler;
    BYTE next;
};

inline constexpr int kDayPhaseRows = 12;
// Row 0 starts a new game; 4 and 7 are the player's order phases, 9 and 10 the battle phases.
extern const PhaseStep DayPhaseTable[kDayPhaseRows];

inline constexpr UINT kDayTimerMs = 100;

LRESULT runStrMapPhase(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled);
// Entering the mode: argument 1 resumes a loaded game at its saved row, anything else starts a new
// game's cycle at row 0.
void startStrMapMode(HWND window, LPARAM argument);
// The return from the tactical mode: 1 the battle is over, 0 back to the mode that started an
// exercise battle, anything else back to the opening screen.
void resumeStrAfterBattle(LPARAM argument);
// The resume command while the day waits: greys the game commands, clears the pause and the stop
// request, shows the bar's running form and sets the cycle going.
void endOrderPhase(HWND window);

// The right button on the map while the day waits: the lane editor's edit cancelled, or else the
// target pick under way stepped back.
void onStrMapRightClick();

// The phase handlers of the table.
int runDayStartPhase(DWORD step, DWORD argument);
int runDevelopRepairPhase(DWORD step, DWORD argument);
int runDiplomacyPhase(DWORD step, DWORD argument);
int runPlayerOrderPhase(DWORD step, DWORD argument);
int runMovementPhase(DWORD step, DWORD argument);
int runArrivalPhase(DWORD step, DWORD argument);
int runPlayerOrderPhase2(DWORD step, DWORD argument);
int runCompPlanTurnPhase(DWORD step, DWORD argument);
int runDayBattlePhase(DWORD step, DWORD argument);
int runNightBattlePhase(DWORD step, DWORD argument);
int runDayEndPhase(DWORD step, DWORD argument);

// The mode's state (the waits and window states it shares with the map view are
// strategy/day_cycle.h).
BYTE getDayPhase();
// 1 when the next order phase stops whatever the StrategyTurn setting says.
BYTE getStopAtOrders();

// The calls of the first phases into other subsystems, replaceable so that a test can see which
// of them a day made. Null puts the real ones back.
struct DayPhaseCalls {
    void (*updateWeatherMap)();
    void (*runStormEvents)(HWND window);
    void (*runEventsByTrigger)(EventTrigger trigger);
    void (*announceNewEquipment)(WORD now, WORD before);
    void (*finishOperation)();
    void (*runMonthlyEvents)();
    void (*runDiplomacyEventPhase)();
};
void setDayPhaseCallsForTest(const DayPhaseCalls* calls);

// The calls of the map's commands, its window messages and its mouse into the subsystems that own
// them, replaceable so that a test can see which were made and give their answers. Null puts the
// real ones back.
struct MapCommandCalls {
    int (*showOperationTarget)(HWND parent);
    int (*showDiplomacyMenu)(HWND parent);
    void (*runDeployCommand)(HWND window);
    int (*showFleetInfoWindow)(HWND owner);
    void (*runDesignCommand)(HWND window);
    int (*showNationalPolicyMenu)(HWND parent, int country);
    void (*issueTargetOrder)();
    void (*showCommanderAppointment)(HWND parent, int country);
    int (*doIntelligence)(HWND parent);
    int (*openSupplyDialogFromMap)(HWND parent, WORD base, LPARAM fromMap);
    void (*openFDinfoFromMap)(HWND window, WORD key, LPARAM place);
    void (*openCpDinfoFromMap)(HWND window, WORD key, LPARAM place);
    void (*onStrMapClick)(HWND window, LPARAM lParam);
    void (*onStrMapPointerMove)(HWND window, LPARAM lParam);
    void (*cancelLaneEdit)();
    int (*stepBackTargetPick)();
};
void setMapCommandCallsForTest(const MapCommandCalls* calls);
