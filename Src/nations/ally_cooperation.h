// Cooperation with allies, and what a broken promise brings.
#pragma once

#include "platform/win/types.h"

// The ally's declaration of total war, dialog 126, which closes on a click.
inline constexpr int kBetrayalTemplate = 126;

// The ally of the player's open cooperation request declares total war for the broken promise
// (progress flag 201): its head of state says so, its confidence in the player falls to -99, the
// two are at war both ways, its morale rises to 99, and the flag and the request are cleared.
void declareWarOnBetrayal(HWND window);
