// The battle-start notice and the battles left to automatic resolution, fought without the
// tactical map inside the strategic battle phase.
#pragma once

// A battle the tactical map does not show: marks the countries that took part, shows the notice
// of the battle and resolves it; the caller goes on.
void showBattleNotice();
