// Forces one country keeps at another country's bases (aircraft and divisions stationed there,
// squadrons in port there): whether there are any, their withdrawal or loss when the two fall
// out, and the commander's warning (dialog 166) before an act that puts them at risk.
#pragma once

#include "platform/win/types.h"

// 1 when country a has forces at bases of country b. With resolve 1 they are dealt with: lost,
// or, when b is the player (country 0), moved to a's refuges (ships and aircraft to a port,
// other base units to the capital) where there are any; a fleet commander whose fleet is gone is
// killed.
int withdrawStayTroops(WORD a, WORD b, int resolve);

// The warning before acting against b while a has forces at b's bases: dialog 166 with the text
// variant (0 plain, 1 the ordered unit itself at risk); 1 to go on (also when nothing is at risk),
// 0 to stop.
int confirmStayTroopRisk(HWND window, WORD a, WORD b, int variant);
// Before an alliance of a with b: the warning (variant 2) when a has forces with an ally c of a's
// that b is at war with; 1 to go on, 0 to stop.
int confirmAllianceChange(HWND window, WORD a, WORD b);

inline constexpr int kStayRiskTemplate = 166;

// A side allied with a third country its new partner is at war with: the forces the side and the
// third keep at each other's bases are withdrawn and the two become neutral both ways.
void leaveAllyAtWarWithPartner(WORD side, WORD partner, WORD third);
