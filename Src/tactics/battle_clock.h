// The end of a tactical turn: the battle clock's milestones, the test whether the battle is over
// (time out, or no two hostile sides left, with the rules of a battle at a base), and the per-turn
// spread of fire, flooding and engine damage with the crews' morale tests. The phase cycle runs
// the update once a turn and the end test after the clock has moved on.
#pragma once

// 1 ends the battle, 0 goes on. Day battles end with hour 14, night battles with hour 2, unless
// the battle is a military exercise; with the player gone the rest is resolved automatically.
int checkBattleEnd();
// Fire, flooding and engine damage of every troop on the map for one turn. A troop lost to its
// fire leaves the pass to the troops after it.
void updateTacTroopsPerTurn();
// Stops the turn cycle at the next order wait and shows the stop on the progress bar.
void requestTacBreak();
