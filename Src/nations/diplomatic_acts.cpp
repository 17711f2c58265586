#include "nations/diplomatic_acts.h"

#include <array>

#include "data/base_table.h"
#include "data/country_table.h"

namespace {

constexpr BYTE kOccupation = 1;
constexpr BYTE kDestruction = 2;
constexpr WORD kPlanEntries = 3;

void settlePlansAgainst(WORD country, WORD other) {
    if (country >= kMajorPowerCount) return;
    std::array<BYTE, 2 * kPlanEntries> plan{};
    getCDplan(country, plan.data());
    for (WORD e = 0; e < kPlanEntries; ++e) {
        const BYTE kind = plan[2 * e];
        const BYTE target = plan[2 * e + 1];
        // An empty entry's base byte means nothing and is not looked up.
        if (kind != kOccupation && kind != kDestruction) continue;
        if (target < kMaxBases && getBDnoCountry(target) == other) setCDproponent(country, e);
    }
}

} // namespace

void cancelCDplanAgainst(WORD a, WORD b) {
    settlePlansAgainst(a, b);
    settlePlansAgainst(b, a);
}
