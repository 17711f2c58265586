#include "flow/daily_events.h"

// The earthquakes come with the event interpreter's dated effects, which are not written yet: no
// day is drawn and no base is struck.
void doEarthquakeEvent() {}

// The defections come with the diplomacy of the event scripts, not written yet: no country
// changes sides.
void checkCDdefection() {}

// The effects of the event scripts' progress flags are not written yet: nothing happens.
void doDailyEventEffects() {}
