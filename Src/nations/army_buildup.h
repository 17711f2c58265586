// The computer countries' army build-up: divisions raised from reservists. Only what the fleet
// reorganisation and the deployment scripts use is here so far; the capital garrisons, air groups
// and reserve deployment of the build-up days come with the computer-power turn.
#pragma once

#include "platform/win/types.h"

// Men a new division takes from the country's reservists, and its starting endurance.
inline constexpr DWORD kDivisionMen = 500;

// Names the division "第%d師団" (full-width) with the country's lowest free division number and
// keeps that number in the name's last two bytes, where the next search finds it.
void nameTDdivision(WORD country, WORD troop);

// With at least 500 reservists: a new division of the country's first army type goes aboard the
// ship, 500 reservists less. 1 when the division was raised.
int embarkNewDivision(WORD country, WORD ship);
