#include "strategy/story_calls.h"

namespace {

void noEvents(EventTrigger) {}
void noJudgement() {}

// Set as the program starts (setEventRunner, setGameEndJudge): configuration, which no reset clears.
void (*gEventRunnerHook)(EventTrigger trigger) = noEvents;
void (*gGameEndJudgeHook)() = noJudgement;

} // namespace

void runEventsByTrigger(EventTrigger trigger) {
    gEventRunnerHook(trigger);
}

void setEventRunner(void (*run)(EventTrigger trigger)) {
    gEventRunnerHook = run;
}

void judgeGameEnd() {
    gGameEndJudgeHook();
}

void setGameEndJudge(void (*judge)()) {
    gGameEndJudgeHook = judge;
}
