/*
 * Forwards the day's event runs and the war-end judgement through two function pointers handed
 * over at start-up; until then each points at a default that does nothing, so a call made that
 * early is harmless.
 */
#include "strategy/story_calls.h"

#include "shell/start_up_hooks.h"

namespace {

void noEvents(EventTrigger) {}
void noJudgement() {}

// Handed over as the program starts (setEventRunner, setGameEndJudge): configuration, which no reset
// clears.
using EventRunner = void (*)(EventTrigger trigger);
using GameEndJudge = void (*)();
// constinit fills in the defaults before any code runs, so no start-up order can reach an unset
// pointer.
constinit EventRunner gEventRunnerHook = noEvents;
constinit GameEndJudge gGameEndJudgeHook = noJudgement;
const HookPoint kEventRunnerPoint(gEventRunnerHook, "setEventRunner");
const HookPoint kGameEndJudgePoint(gGameEndJudgeHook, "setGameEndJudge");

} // namespace

void runEventsByTrigger(EventTrigger trigger) {
    gEventRunnerHook(trigger);
}

void setEventRunner(void (*run)(EventTrigger trigger)) {
    // Replaces the runner for every later call; it is not reset afterwards.
    gEventRunnerHook = run;
}

void judgeGameEnd() {
    gGameEndJudgeHook();
}

void setGameEndJudge(void (*judge)()) {
    gGameEndJudgeHook = judge;
}
