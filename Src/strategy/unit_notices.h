// Notices about single units: the unit event popup that tells the player what happened to one of
// his units (out of fuel, sunk, arrived, ...).
#pragma once

#include "platform/win/types.h"

// Unit event codes the turn code raises.
inline constexpr int kUnitEventImmobile = 35; // "航行不能！航行不能！"

// The production notice: for country 10 the unit is a unit type of which count were made,
// otherwise a troop of the country that has just been built.
void showProductionDone(HWND window, WORD country, WORD unit, int count);

// Shows the notice of the event code for the troop over the window; 1 when the player clicked it.
int showUnitEventMessage(HWND window, int x, int y, WORD country, WORD troop, int code);
