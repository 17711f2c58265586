// The computer powers' routines replaced by ones that do nothing, for the tests of the day's phases
// that must not have the powers act: the phases are under test, not what the powers do, and their
// attacks would open the battle choice, which nobody answers there.
#pragma once

#include "nations/computer_phases.h"

namespace qorv::test {

inline const ComputerPowerCalls kIdlePowers = {
    .chooseCompProduct = [](WORD, WORD, WORD) { return 1; },
    .buildUpCompArmy = [](WORD) {},
    .reorganizeCompFleets = [](WORD) { return 1; },
    .raiseCompDivisions = [](WORD) {},
    .replenishCompUnits = [](WORD) {},
    .runCompScouting = [] { return 1; },
    .redeployCompForces = [](WORD) { return 1; },
    .launchCompOffensive = [](WORD) { return 1; },
    .planComputerCountries = [] { return 1; },
    .makeCompOperationPlan = [](WORD) {},
};

} // namespace qorv::test
