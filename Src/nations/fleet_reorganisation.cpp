/*
 * Lays out the ships of a fleet on a formation grid. arrangeFDcorps reads the fleet's squadrons,
 * orders them by kind, numbers them, names the first as flagship and picks a formation. placeShips
 * then gives each of the first six ships of a squadron a place through formationOrigin or
 * formationPlaceOf. kFleetFormationTable holds four formations of six rows of six offsets, each
 * offset added to the formation's origin, which is the first entry of its first row.
 * squadronKindOfShip separately maps a unit kind to a squadron kind from 0 to 6.
 */
#include "nations/fleet_reorganisation.h"

#include <utility>
#include <vector>

#include "command/fleet_organisation.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/unit_lists.h"
#include "shell/random.h"

const std::array<Formation, kFormationCount> kFleetFormationTable = {{
    {{
        {{{20, 12}, {16, 0}, {-4, 16}, {20, 16}, {0, 32}, {16, 32}}},
        {{{4, 8}, {12, 8}, {4, 24}, {12, 24}, {-20, -12}, {36, -12}}},
        {{{8, -12}, {8, 44}, {-8, 4}, {24, 4}, {-8, 28}, {24, 28}}},
        {{{-8, -12}, {24, -12}, {-20, 4}, {36, 4}, {-20, 28}, {36, 28}}},
        {{{0, 44}, {16, 44}, {-20, 16}, {36, 16}, {-16, -8}, {32, -8}}},
        {{{-16, 40}, {-20, 44}, {-12, 44}, {32, 40}, {28, 44}, {36, 44}}},
    }},
    {{
        {{{20, 12}, {16, 0}, {-4, 16}, {20, 16}, {0, 32}, {16, 32}}},
        {{{4, 8}, {12, 8}, {4, 24}, {12, 24}, {-20, -12}, {36, -12}}},
        {{{8, -12}, {8, 44}, {-8, 4}, {24, 4}, {-8, 28}, {24, 28}}},
        {{{-8, -12}, {24, -12}, {-16, 0}, {32, 0}, {-20, 20}, {36, 20}}},
        {{{-20, 36}, {-12, 36}, {-20, 40}, {-12, 40}, {-20, 44}, {-12, 44}}},
        {{{28, 36}, {36, 36}, {28, 40}, {36, 40}, {28, 44}, {36, 44}}},
    }},
    {{
        {{{24, 12}, {8, 0}, {0, 12}, {8, 12}, {0, 24}, {8, 24}}},
        {{{-12, 12}, {20, 12}, {-8, -4}, {16, 28}, {16, -4}, {-8, 28}}},
        {{{0, -12}, {8, -12}, {-8, -12}, {16, -12}, {-16, -12}, {24, -12}}},
        {{{-24, 0}, {32, 0}, {-24, 16}, {32, 16}, {-24, 32}, {32, 32}}},
        {{{-24, 40}, {32, 40}, {-24, 24}, {32, 24}, {-24, 8}, {32, 8}}},
        {{{0, 36}, {8, 36}, {0, 40}, {8, 40}, {0, 44}, {8, 44}}},
    }},
    {{
        {{{24, 4}, {8, 0}, {0, 12}, {8, 12}, {0, 24}, {8, 24}}},
        {{{-12, 12}, {20, 12}, {-8, -4}, {16, 28}, {16, -4}, {-8, 28}}},
        {{{-24, 0}, {32, 0}, {-24, 16}, {32, 16}, {-24, 32}, {32, 32}}},
        {{{-24, 40}, {32, 40}, {-24, 24}, {32, 24}, {-24, 8}, {32, 8}}},
        {{{-12, 44}, {-4, 44}, {-12, 48}, {-4, 48}, {-12, 52}, {-4, 52}}},
        {{{12, 44}, {20, 44}, {12, 48}, {20, 48}, {12, 52}, {20, 52}}},
    }},
}};

namespace {

constexpr BYTE kCarrierSquadron = 1;
constexpr BYTE kTransportSquadron = 6;

// Sizes the list to kSquadronListCapacity, then shrinks it to the count the list call returns;
// each key keeps only its low 12 bits, so the upper four bits never reach the callers.
std::vector<WORD> squadronsOf(WORD country, WORD fleet) {
    std::vector<WORD> keys(kSquadronListCapacity);
    keys.resize(static_cast<std::size_t>(getCpDlistSubordFor(country, fleet, keys, 1)));
    for (WORD& key : keys)
        key &= 0x0FFF;
    return keys;
}

// The same as squadronsOf, for the ships under one squadron, with a list of kTroopListCapacity
// entries.
std::vector<WORD> shipsOf(WORD country, WORD corps) {
    std::vector<WORD> keys(kTroopListCapacity);
    keys.resize(static_cast<std::size_t>(getTDlistSubordFor(country, corps, keys, 1)));
    for (WORD& key : keys)
        key &= 0x0FFF;
    return keys;
}

// The squadron's position in the sorted fleet, stored as a WORD; 0 goes to the leading squadron.
void setOrderNumber(WORD country, WORD corps, std::size_t order) {
    const WORD value = static_cast<WORD>(order);
    setCpDrela(country, corps, &value);
}

// Ships past the sixth place of a squadron have no place in the table; they keep theirs.
void placeShips(WORD country, WORD corps, int formation, int row, bool leadsFleet) {
    const std::vector<WORD> ships = shipsOf(country, corps);
    // Only the first kFormationPlaces ships get a place. The fleet's leading ship sits on the
    // origin itself, since formationPlaceOf(f, 0, 0) would add the origin twice: for formation 0
    // that gives (40, 24) instead of (20, 12).
    for (std::size_t k = 0; k < ships.size() && k < static_cast<std::size_t>(kFormationPlaces); ++k) {
        const WORD place = leadsFleet && k == 0 ? formationOrigin(formation)
                                                : formationPlaceOf(formation, row, static_cast<int>(k));
        setTDrelaFleet(country, ships[k], &place);
    }
}

} // namespace

// An out-of-range formation gives 0; otherwise the first entry of row 0 is used as an absolute
// position, not an offset.
WORD formationOrigin(int formation) {
    if (formation < 0 || formation >= kFormationCount) return 0;
    const FormationOffset origin = kFleetFormationTable[static_cast<std::size_t>(formation)][0][0];
    return formationPlace(static_cast<BYTE>(origin.x), static_cast<BYTE>(origin.y));
}

// Every place is origin plus offset, each sum cut to a byte. For example, formation 0, row 1,
// place 4 gives (20 - 20, 12 - 12) = (0, 0). A bad row or place falls back to the origin, and a
// bad formation gives 0.
WORD formationPlaceOf(int formation, int row, int place) {
    if (formation < 0 || formation >= kFormationCount) return 0;
    if (row < 0 || row >= kFormationRows || place < 0 || place >= kFormationPlaces)
        return formationOrigin(formation);
    const FormationOffset origin = kFleetFormationTable[static_cast<std::size_t>(formation)][0][0];
    const FormationOffset offset =
        kFleetFormationTable[static_cast<std::size_t>(formation)][static_cast<std::size_t>(row)]
                            [static_cast<std::size_t>(place)];
    return formationPlace(static_cast<BYTE>(origin.x + offset.x), static_cast<BYTE>(origin.y + offset.y));
}

void arrangeFDcorps(WORD country, WORD fleet) {
    // A missing fleet or one with no squadrons is left untouched.
    if (checkFDexistence(country, fleet) == 0) return;
    std::vector<WORD> squadrons = squadronsOf(country, fleet);
    if (squadrons.empty()) return;

    // A lone squadron always uses formation 0, row 0, with its first ship on the origin.
    if (squadrons.size() == 1) {
        setOrderNumber(country, squadrons[0], 0);
        setFDnoFlagship(country, fleet, static_cast<BYTE>(squadrons[0]));
        placeShips(country, squadrons[0], 0, 0, true);
        return;
    }

    // An exchange sort that orders the squadrons by ascending kind; squadrons of equal kind may
    // change their relative order.
    for (std::size_t i = 0; i < squadrons.size(); ++i) {
        for (std::size_t j = i + 1; j < squadrons.size(); ++j) {
            if (getCpDkind(country, squadrons[j]) < getCpDkind(country, squadrons[i]))
                std::swap(squadrons[i], squadrons[j]);
        }
    }
    // r picks one of a pair of formations: 2 or 3 normally, 0 or 1 when a carrier squadron sorts
    // first.
    const int r = getRandomRange(0, 1);
    int formation = r + 2;
    // Carriers sail behind the fleet's leading squadron, never at its head.
    if (getCpDkind(country, squadrons[0]) == kCarrierSquadron) {
        // Needs at least two squadrons, which the single-squadron return above ensures. After the
        // swap the list is no longer strictly sorted.
        std::swap(squadrons[0], squadrons[1]);
        formation = r;
    }
    // Transport squadrons take rows from the last row upward, wrapping from 0 back to the last
    // row. With kinds 2, 3, 6, 6, the rows are 0, 1, 5 and 4. A non-transport at index 5 would
    // share row 5 with the first transport.
    int transportRow = kFormationRows - 1;
    for (std::size_t i = 0; i < squadrons.size(); ++i) {
        const WORD corps = squadrons[i];
        setOrderNumber(country, corps, i);
        // Only the byte-sized low part of the squadron key is stored as the flagship.
        if (i == 0) setFDnoFlagship(country, fleet, static_cast<BYTE>(corps));
        int row = static_cast<int>(i);
        if (getCpDkind(country, corps) == kTransportSquadron) {
            row = transportRow;
            transportRow = transportRow == 0 ? kFormationRows - 1 : transportRow - 1;
        }
        // A seventh squadron has no row; its ships keep their places.
        if (row >= kFormationRows) continue;
        placeShips(country, corps, formation, row, i == 0);
    }
}

// Any kind with bit 0x20 is squadron kind 5. Kinds 0x80 to 0x91 index the 18-entry table; all
// others give 0.
BYTE squadronKindOfShip(BYTE unitKind) {
    if (unitKind & 0x20) return 5;
    static constexpr BYTE kByShipKind[] = {2, 2, 1, 1, 1, 3, 4, 4, 4, 2, 2, 1, 3, 4, 4, 1, 6, 2};
    if (unitKind >= 0x80 && unitKind <= 0x91) return kByShipKind[unitKind - 0x80];
    return 0;
}
