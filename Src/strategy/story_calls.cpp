#include "strategy/story_calls.h"

namespace {

void noEvents(int) {}
void noJudgement() {}

// Set as the program starts (setEventRunner, setGameEndJudge): configuration, which no reset clears.
void (*gEventRunnerHook)(int trigger) = noEvents;
void (*gGameEndJudgeHook)() = noJudgement;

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
