// The attack orders at the battle phases: the scan of every country's troops for meetings.
#pragma once

// Scans from the saved scan position; a battle the player fights switches to the tactical mode,
// and a scan that passes the last country lets the day go on.
void findStrBattles();
