// The fixed story effects the day step runs every day: the year's two earthquakes, the defection
// of countries that have turned against the player's enemy, and the lasting effects that event
// scripts switch on through their progress flags.
#pragma once

void doEarthquakeEvent();
// While countries 0 and 1 are at war, a neutral country that has come to distrust the player
// joins the enemy's alliance.
void checkCDdefection();
void doDailyEventEffects();
