// Surrender in battle and the entry of overrunning divisions. Only the entry search is here yet:
// the surrender demand and sounding come with the tactical command that offers them.
#pragma once

#include "platform/win/types.h"

// Where the country's overrunning division enters the battle map, in map units (cell × 8): the
// division entry cell of the first direction, from the one its overrun record keeps and going round
// clockwise, whose terrain a division may enter; when there is none, the battle's landing cell,
// searched first when none is known yet. out is left as it was when no landing cell is found either.
void getTDoverrunEntryPos(WORD country, WORD troop, WORD* out);

// The surrender menu of the battle's bar: 1 when a surrender act was made, 0 when an item was
// chosen but no act made, -1 when the popup was dismissed.
int selectSurrenderMenu(HWND window);
