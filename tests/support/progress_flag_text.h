// Progress flags and event triggers in test messages, by their numbers: gtest prints values
// through these, and a message may stream them. And the flag a test names by number, as its event
// scripts do (the game makes a number a flag only in its event-script reader).
#pragma once

#include <ostream>

#include "data/progress_flags.h"
#include "strategy/story_calls.h"

inline std::ostream& operator<<(std::ostream& out, ProgressFlag flag) {
    return out << flagNumber(flag);
}

inline std::ostream& operator<<(std::ostream& out, EventTrigger trigger) {
    return out << int{static_cast<BYTE>(trigger)};
}

constexpr ProgressFlag scriptFlag(WORD number) {
    return static_cast<ProgressFlag>(number);
}
