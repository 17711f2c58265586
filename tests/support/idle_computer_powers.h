// The computer powers' routines replaced by ones that do nothing, for the tests of the day's phases
// that must not have the powers act: the phases are under test, not what the powers do, and their
// attacks would open the battle choice, which nobody answers there.
#pragma once

#include "nations/computer_phases.h"

namespace qorv::test {

inline const ComputerPowerCalls kIdlePowers = {
    [](WORD, WORD, WORD) { return 1; },
    [](WORD) {},
    [](WORD) { return 1; },
    [](WORD) {},
    [](WORD) {},
    [] { return 1; },
    [](WORD) { return 1; },
    [](WORD) { return 1; },
    [] { return 1; },
    [](WORD) {},
};

} // namespace qorv::test
