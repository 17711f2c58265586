// Attack resolution: one attack at a time, and the national-plan objectives a battle at a base
// tests.
#pragma once

// Tests the objectives of the national plans at the battle's base (its radar, its key buildings).
void checkPlanTarget();
