#include "nations/battle_surrender.h"

#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "data/troop_combat.h"
#include "data/unit_types.h"
#include "tactics/tactical_ground_orders.h"

namespace {

constexpr WORD kDivisionEntries = 1;

} // namespace

void getTDoverrunEntryPos(WORD country, WORD troop, WORD* out) {
    const WORD first = static_cast<WORD>(getTDarmyOverrun(country, troop, nullptr) >> 8);
    for (WORD i = 0; i < 8; ++i) {
        WORD packed = 0;
        getMCpos(kDivisionEntries, static_cast<WORD>((first + i) % 8), &packed);
        const WORD x = packed & 0xFF;
        const WORD y = packed >> 8;
        if (checkMGmove(getMCcode(x, y), kDivisionKind) != 0) {
            out[0] = static_cast<WORD>(x * 8);
            out[1] = static_cast<WORD>(y * 8);
            return;
        }
    }
    BYTE cell[2] = {0, 0};
    getTacLandingCell(cell);
    if (cell[0] == kLandingUnsearched) {
        searchLandingPoint(0);
        getTacLandingCell(cell);
        if (cell[0] == kLandingUnsearched) return;
    }
    out[0] = static_cast<WORD>(cell[0] * 8);
    out[1] = static_cast<WORD>(cell[1] * 8);
}

// The surrender demand and sounding are not written yet: no popup, nothing chosen.
int selectSurrenderMenu(HWND) {
    return -1;
}
