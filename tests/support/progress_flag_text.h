// Progress flags and event triggers in test messages, by their numbers: gtest prints values
// through these, and a message may stream them.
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
