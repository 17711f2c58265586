#include "strategy/day_step.h"

#include "data/game_state.h"
#include "strategy/game_date.h"

// Of the day step only the calendar is written: the date moves on by one day. Production,
// supply, repairs, the monthly step and the end of the war at the scenario's second date are not
// written yet.
int runDayStep() {
    GameDate date{};
    getUDdate(&date);
    nextDate(&date);
    setUDdate(&date);
    return 0;
}
