// Surrender in battle: the player demands that an enemy in
// the battle surrender, or sounds it out about surrendering his own forces there; the troops that
// give themselves up leave the battle and the game, and the receiver gains part of their worth.
#pragma once

#include <vector>

#include "platform/win/types.h"

// The surrender menu of the battle's bar ("降伏勧告", "降伏打診", then the enemy country): 1 when
// a surrender took place, 0 when an item was chosen but none took place, -1 when the popup was
// dismissed.
int selectSurrenderMenu(HWND window);

// The countries 1-9 at war with the player that have a troop in the battle, entered or not yet, in
// rising order.
std::vector<WORD> listSurrenderCountries();

// The demand to the country after the question: 1 when it was accepted (its troops have given
// themselves up), 0 when the player held back or the country refused (its entered troops' morale
// then rises by 5). An acceptance at the country's own base hands the base to the player.
int demandBattleSurrender(HWND parent, WORD country);
// The player's own surrender to the country after the question: 1 when made. At the player's own
// base the base goes to the country.
int soundOutBattleSurrender(HWND parent, WORD country);
// Every troop of the country in the battle gives itself up: counted as lost, removed, its fleet's
// commander taken prisoner; a major power receiving the surrender gains a fifth of their points.
void surrenderBattleTroops(WORD country, WORD receiver);
