// The battle clock's milestones, the end-of-turn test of a battle, the per-turn damage update of
// its troops, and the player's request to stop for orders.
#pragma once

// After the clock has advanced: 1 ends the battle, 0 goes on.
int checkBattleEnd();
// Fire, flooding and engine damage of every troop on the map, with their morale tests.
void updateTacTroopsPerTurn();
// The next wait row stops for orders, and the information window's progress bar turns red.
void requestTacBreak();
