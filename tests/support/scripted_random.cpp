/*
 * Installs the scripted answers as the random range hook for the object's life; a file-level
 * pointer lets the static hook reach the live object, so a second instance takes the hook over and
 * destroying either clears it.
 */
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include "shell/random.h"

namespace qorv::test {

namespace {
ScriptedRandom* gCurrent = nullptr;
} // namespace

ScriptedRandom::ScriptedRandom(std::initializer_list<int> draws) : draws_(draws) {
    gCurrent = this;
    setRandomRangeHookForTest(&ScriptedRandom::draw);
}

ScriptedRandom::~ScriptedRandom() {
    setRandomRangeHookForTest(nullptr);
    gCurrent = nullptr;
}

void ScriptedRandom::add(std::initializer_list<int> draws) {
    draws_.insert(draws_.end(), draws);
}

int ScriptedRandom::draw(int lo, int hi) {
    ScriptedRandom& self = *gCurrent;
    self.asked_.emplace_back(lo, hi);
    // Past the list the test fails, yet the draw still answers the range's low end so the code
    // under test runs on.
    if (self.next_ == self.draws_.size()) {
        ADD_FAILURE() << "an unscripted draw of " << lo << ".." << hi;
        return lo;
    }
    const int value = self.draws_[self.next_++];
    EXPECT_TRUE(value >= lo && value <= hi) << value << " is outside the draw " << lo << ".." << hi;
    return value;
}

} // namespace qorv::test
