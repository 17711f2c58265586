// The fixed story effects the day step runs every day: the year's two earthquakes, the defection
// of countries that have turned against the player's enemy, and the lasting effects that event
// scripts switch on through their progress flags.
#pragma once

#include "data/game_date.h"
#include "platform/win/types.h"

// The special date of this year's home earthquake (ProgressFlag::HomeQuakeHarm makes it harmful).
inline constexpr WORD kHomeQuakeDate = 6;

// On 1 January draws this year's two earthquake days (special dates 6 and 7, HomeQuakeHarm and
// ForeignQuakeOdd for odd draws); on those days strikes a home base (date 6) or a foreign one
// (date 7). A world without a base that qualifies for the foreign earthquake has none that year.
void doEarthquakeEvent();
// While countries 0 and 1 are at war, a neutral country that has come to distrust the player
// joins the enemy's alliance.
void checkCDdefection();
// The effects the story's progress flags switch on (the Fuji class, the reinforcements, the
// bombers' raid): base repairs, a withheld unit type and the dated bomber raid.
void doDailyEventEffects();

// 1 January of the date's year plus n days, hour and minute kept; n of 365 in a common year
// gives 1 January of the next.
GameDate addDaysToNewYear(const GameDate& date, int n);
