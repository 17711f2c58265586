#include "tactics/tactical_ai.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TacAIUnit> gTacAIUnits;

} // namespace

std::span<const TacAIUnit> viewTacAIUnits() {
    return gTacAIUnits;
}

void setTacAIUnits(std::span<const TacAIUnit> units) {
    const std::size_t count = std::min<std::size_t>(units.size(), kTacAIUnitLimit);
    gTacAIUnits.assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count));
}

void clearTacAIUnits() {
    gTacAIUnits.clear();
}

// The computer's turn driver is not written yet: the computer gives no orders.
void runTacAI(WORD) {}

void runTacAIminor(WORD) {}
