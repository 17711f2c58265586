#include "strategy/story_calls.h"

#include "shell/start_up_hooks.h"

namespace {

void noEvents(int) {}
void noJudgement() {}

// Handed over as the program starts (setEventRunner, setGameEndJudge): configuration, which no reset
// clears.
using EventRunner = void (*)(int trigger);
using GameEndJudge = void (*)();
constinit EventRunner gEventRunnerHook = noEvents;
constinit GameEndJudge gGameEndJudgeHook = noJudgement;
const HookPoint kEventRunnerPoint(gEventRunnerHook, "setEventRunner");
const HookPoint kGameEndJudgePoint(gGameEndJudgeHook, "setGameEndJudge");

} // namespace

void runEventsByTrigger(int trigger) {
    gEventRunnerHook(trigger);
}

void setEventRunner(void (*run)(int trigger)) {
    gEventRunnerHook = run;
}

void judgeGameEnd() {
    gGameEndJudgeHook();
}

void setGameEndJudge(void (*judge)()) {
    gGameEndJudgeHook = judge;
}
