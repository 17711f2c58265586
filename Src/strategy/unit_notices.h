// Notices about single units: the unit event popup that tells the player what happened to one of
// his units (out of fuel, sunk, arrived, ...).
#pragma once

#include "platform/win/types.h"

// Unit event codes the turn code raises.
inline constexpr int kUnitEventImmobile = 35; // "航行不能！航行不能！"

// Shows the notice of the event code for the troop over the window; 1 when the player clicked it.
int showUnitEventMessage(HWND window, int x, int y, WORD country, WORD troop, int code);
// The supply notice (code 34): 1 when the player clicked its "確認", 0 otherwise.
int showSupplyMessage(HWND window, int x, int y, WORD country, WORD troop, int code);
// The two values some codes use: code 21's count; the second unit (country, troop) of layout 6.
void setUnitEventValues(WORD first, WORD second);
