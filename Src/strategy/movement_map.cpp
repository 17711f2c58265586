/*
 * Answers the strategic map's network questions from the base, country and troop tables. Map
 * points are packed with x in the low word and y in the high word. The entry and friendliness
 * tests read a base's owner and that owner's relation to the asking country, and the carrier test
 * scans the ships under a squadron for a carrier flag.
 */
#include "strategy/movement_map.h"

#include <array>
#include <cstdlib>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"

namespace {

constexpr BYTE kNoOwner = 10;

int xOf(DWORD point) {
    return static_cast<int>(point & 0xFFFF);
}
int yOf(DWORD point) {
    return static_cast<int>(point >> 16);
}

} // namespace

BYTE checkPosNearWrap(DWORD a, DWORD b) {
    const int direct = std::abs(xOf(a) - xOf(b));
    // Example: x 799 and x 1 give direct 798 and across 2, so the two points count as 2 apart.
    const int across = std::abs(kStrMapWidth - direct);
    const int dx = direct < across ? direct : across;
    return dx <= 2 && std::abs(yOf(a) - yOf(b)) <= 2 ? 1 : 0;
}

BYTE checkBDenterable(WORD country, WORD base) {
    const BYTE owner = getBDnoCountry(base);
    if (owner == kNoOwner) return 0;
    if (checkBDenter(base) != 1) return 0;
    if (owner == country) return 1;
    // The owner decides: its relation toward the visitor, not the other way round.
    if (getCDdiplo(owner, country) != 0) return 0;
    return checkBDscecret(base) == 1 ? 0 : 1;
}

BYTE checkBDfriendly(WORD country, WORD base) {
    const BYTE owner = getBDnoCountry(base);
    if (owner == kNoOwner) return 0;
    return owner == country || getCDdiplo(owner, country) == 0 ? 1 : 0;
}

BYTE checkCpDhasCarrier(WORD country, WORD corps) {
    std::array<WORD, kTroopListCapacity> troops{};
    const int count = getTDlistSubordFor(country, corps, troops, 0);
    for (int i = 0; i < count; ++i)
        if ((getUDfCarrier(getTDnoUnit(country, troops[i] & 0xFFF)) & 8) != 0) return 1;
    return 0;
}
