/*
 * Builds the computer countries' navies on a build-up day. reorganizeCompFleets first gathers
 * loose ships into reserve squadrons, then forms a transport squadron from stock, then founds a
 * fleet when the reserve meets the country's fleet pattern, and last tops up deployed fleets lying
 * in port. Formation places come from kFleetFormationTable through formationOrigin and
 * formationPlaceOf, and arrangeFDcorps uses them after a fleet's squadrons change. Carriers get
 * aircraft through embarkCompAircraft as their squadrons form. Most choices are drawn through
 * getRandomRange, so results follow its state.
 */
#include "strategy/fleet_reorganisation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/number_text.h"
#include "shell/random.h"
#include "strategy/army_buildup.h"
#include "strategy/base_networks.h"
#include "strategy/fleet_organisation.h"
#include "strategy/unit_moves.h"

// Four formations of six rows (one per squadron place) by six ship places. Row 0's first entry is
// the origin, the place of the fleet's leading ship. Every other entry is added to that origin, so
// formation 0, row 1, place 2 gives (20 + 4, 12 + 24) = (24, 36), the word 0x2418.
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

// Squadron kind 1, the kind squadronKindOfShip gives carriers.
constexpr BYTE kCarrierSquadron = 1;

// Writes the squadron's place in its fleet's order, cut to a WORD and passed by address.
void setOrderNumber(WORD country, WORD corps, std::size_t order) {
    const WORD value = static_cast<WORD>(order);
    setCpDrela(country, corps, &value);
}

// Ships past the sixth place of a squadron have no place in the table; they keep theirs.
void placeShips(WORD country, WORD corps, int formation, int row, bool leadsFleet) {
    // Ships are taken in listTroopsOf order. Only the first ship of the squadron that leads the
    // fleet stands on the origin itself; every other ship takes the origin plus its row and place
    // offset.
    const std::vector<WORD> ships = listTroopsOf(country, corps, 1);
    for (std::size_t k = 0; k < ships.size() && k < static_cast<std::size_t>(kFormationPlaces); ++k) {
        const WORD place = leadsFleet && k == 0 ? formationOrigin(formation)
                                                : formationPlaceOf(formation, row, static_cast<int>(k));
        setTDrelaFleet(country, ships[k], &place);
    }
}

} // namespace

WORD formationOrigin(int formation) {
    // An unknown formation gives 0, the place (0, 0).
    if (formation < 0 || formation >= kFormationCount) return 0;
    const FormationOffset origin = kFleetFormationTable[static_cast<std::size_t>(formation)][0][0];
    return formationPlace(static_cast<BYTE>(origin.x), static_cast<BYTE>(origin.y));
}

WORD formationPlaceOf(int formation, int row, int place) {
    if (formation < 0 || formation >= kFormationCount) return 0;
    // A row or place outside the table falls back to the origin instead of reading past it.
    if (row < 0 || row >= kFormationRows || place < 0 || place >= kFormationPlaces)
        return formationOrigin(formation);
    const FormationOffset origin = kFleetFormationTable[static_cast<std::size_t>(formation)][0][0];
    const FormationOffset offset =
        kFleetFormationTable[static_cast<std::size_t>(formation)][static_cast<std::size_t>(row)]
                            [static_cast<std::size_t>(place)];
    // Each sum is cast to BYTE on its own, so an x or y outside 0 to 255 wraps within its byte
    // without touching the other.
    return formationPlace(static_cast<BYTE>(origin.x + offset.x), static_cast<BYTE>(origin.y + offset.y));
}

void arrangeFDcorps(WORD country, WORD fleet) {
    // A missing fleet or one without squadrons is left as it is.
    if (checkFDexistence(country, fleet) == 0) return;
    std::vector<WORD> squadrons = listSquadronsOf(country, fleet, 1);
    if (squadrons.empty()) return;

    // A lone squadron leads in formation 0 with order 0, with no sort and no random draw.
    if (squadrons.size() == 1) {
        setOrderNumber(country, squadrons[0], 0);
        setFDnoFlagship(country, fleet, static_cast<BYTE>(squadrons[0]));
        placeShips(country, squadrons[0], 0, 0, true);
        return;
    }

    // Exchange sort by squadron kind, lowest first; squadrons of the same kind keep no guaranteed
    // order among themselves.
    for (std::size_t i = 0; i < squadrons.size(); ++i) {
        for (std::size_t j = i + 1; j < squadrons.size(); ++j) {
            if (getCpDkind(country, squadrons[j]) < getCpDkind(country, squadrons[i]))
                std::swap(squadrons[i], squadrons[j]);
        }
    }
    // r picks one of each pair: formation 2 or 3 normally, 0 or 1 when a carrier squadron sorts
    // first. With kinds 1, 2, 4 the carrier swaps with the kind-2 squadron, which then leads while
    // the carrier takes row 1. There are at least two squadrons here, so squadrons[1] exists.
    const int r = getRandomRange(0, 1);
    int formation = r + 2;
    // Carriers sail behind the fleet's leading squadron, never at its head.
    if (getCpDkind(country, squadrons[0]) == kCarrierSquadron) {
        std::swap(squadrons[0], squadrons[1]);
        formation = r;
    }
    // Transport squadrons take rows 5, 4, 3 ... from the rear, wrapping back to 5 after 0; the
    // others take the row of their order. Kinds 2, 4, 6, 6 give rows 0, 1, 5, 4.
    int transportRow = kFormationRows - 1;
    for (std::size_t i = 0; i < squadrons.size(); ++i) {
        const WORD corps = squadrons[i];
        setOrderNumber(country, corps, i);
        // The fleet's flagship squadron is stored as a byte of the squadron number.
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

BYTE squadronKindOfShip(BYTE unitKind) {
    // Submarines are tested first. Unit kinds 0x80 to 0x91 map through the table at kind minus
    // 0x80, so 0x85 gives 3; every other kind gives 0.
    if (isSubmarineKind(unitKind)) return 5;
    static constexpr BYTE kByShipKind[] = {2, 2, 1, 1, 1, 3, 4, 4, 4, 2, 2, 1, 3, 4, 4, 1, 6, 2};
    if (unitKind >= 0x80 && unitKind <= 0x91) return kByShipKind[unitKind - 0x80];
    return 0;
}

namespace {

// Most air groups the large-carrier branch of embarkCompAircraft puts on one ship.
constexpr int kMaxAirGroups = 12;
// formTransportSquadron forms no further transport squadron while the country already holds this
// many in reserve.
constexpr WORD kMaxNonDeployedTransports = 2;

// Odds in 100 of squadron sizes 1 to 5 (the rest gives 6), by squadron kind 1 to 5.
constexpr std::array<std::array<int, 5>, 6> kSizeWeights = {{
    {0, 0, 0, 0, 0},
    {40, 40, 10, 10, 0},
    {30, 30, 20, 10, 5},
    {20, 30, 30, 10, 5},
    {5, 5, 20, 30, 30},
    {20, 30, 30, 10, 10},
}};

// Swaps each element with one at a random index anywhere in the vector. The empty check keeps last
// from becoming -1.
template <typename T> void shuffle(std::vector<T>& items) {
    if (items.empty()) return;
    const int last = static_cast<int>(items.size()) - 1;
    for (std::size_t i = 0; i < items.size(); ++i)
        std::swap(items[i], items[static_cast<std::size_t>(getRandomRange(0, last))]);
}

// The items must not be empty; every caller here checks first.
template <typename T> T pickRandom(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(items.size()) - 1))];
}

// Creates a squadron outside any fleet, with the kind, the next free sequence number and the
// not-deployed status. Returns kNoSquadron when none can be created.
WORD newReserveSquadron(WORD country, WORD kind) {
    const WORD corps = newCorpsData(country, kCorpsOutsideFleet);
    if (corps == kNoSquadron) return kNoSquadron;
    setCpDkind(country, corps, kind);
    setCpDseqNo(country, corps, static_cast<BYTE>(searchCpDseqNo(country, corps)));
    bsetCpDstatus(country, corps, kCorpsNotDeployed);
    return corps;
}

// Gathers only existing troops not yet in a squadron, leaves out aircraft and divisions, and
// buckets the rest by the squadron kind they form. Kind-0 and transport (6) ships are collected
// but never formed here.
void formSquadronsOfShips(WORD country) {
    std::array<std::vector<WORD>, kSquadronKinds> ships;
    const WORD troops = getMaxTroop(country);
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) != kNoSquadronType) continue;
        const BYTE kind = getUDtype(getTDnoUnit(country, t));
        if (isAircraftKind(kind) || kind == kDivisionKind) continue;
        ships[squadronKindOfShip(kind)].push_back(t);
    }
    // Each squadron uses the kind's stored size, and a fresh size is then drawn for the next one.
    // The loop stops once fewer ships remain than that size, and the size stays stored. With 7
    // kind-4 ships and a stored 3, one squadron of 3 forms; if 5 is drawn next, the other 4 wait.
    // A stored 0 forms nothing.
    for (WORD kind = 1; kind <= 5; ++kind) {
        std::vector<WORD>& group = ships[kind];
        shuffle(group);
        std::size_t next = 0;
        for (BYTE size = getTWcorpsConstiNum(country, kind); size != 0 && group.size() - next >= size;
             size = getTWcorpsConstiNum(country, kind)) {
            const WORD corps = newReserveSquadron(country, kind);
            // A failed squadron creation ends the whole pass, so later kinds stay unformed.
            if (corps == kNoSquadron) return;
            for (WORD place = 0; place < size; ++place) {
                const WORD ship = group[next++];
                // A stored size past six leaves the ships past the sixth in reserve, free for the
                // next squadron; a carrier without aircraft in stock sails without.
                (void)joinTDtoCorps(nullptr, country, corps, ship, place);
                (void)embarkCompAircraft(country, ship);
            }
            setTWcorpsConstiNum(country, kind, drawSquadronSize(kind));
        }
    }
}

void formTransportSquadron(WORD country) {
    // A stored transport size, a transport unit type and a stock covering that size are all
    // needed. The ships are created new, one each, and the stock is written back lowered only by
    // the ships actually made.
    const BYTE size = getTWcorpsConstiNum(country, 6);
    const WORD type = searchUDkind144(country);
    if (size == 0 || type >= kScenarioUnitTypes) return;
    WORD stock = getPNnum(country, type);
    if (size > stock || reserveSquadrons(country)[6].size() >= kMaxNonDeployedTransports) return;
    const WORD corps = newReserveSquadron(country, 6);
    if (corps == kNoSquadron) return;
    WORD placed = 0;
    // At most six ships are made, even when the stored size is larger.
    for (WORD place = 0; place < size && place < kFleetSlots; ++place) {
        const WORD ship = newTroopData(country, kNoSquadron, type);
        if (ship == kNoTroopNumber) break;
        setTDnum(country, ship, 1);
        setTDtype(country, ship, kNoSquadronType);
        if (stock != kUnlimitedStock) --stock;
        (void)joinTDtoCorps(nullptr, country, corps, ship, place); // place stays below the six slots
        (void)embarkNewDivision(country, ship); // without the reservists for one it sails empty
        ++placed;
    }
    setPNnum(country, type, stock);
    // A squadron that got no ship is deleted again.
    if (placed == 0) killCorpsData(country, corps);
}

void formFleetFromReserve(WORD country) {
    std::array<std::vector<WORD>, kSquadronKinds> reserve = reserveSquadrons(country);
    const auto& pattern = fleetPatternOf(country);
    // Kinds 0, 1, 5 and 6 in reserve must each reach the pattern's count. The line kinds 2 to 4
    // together must reach pattern[2], unless there are none of them at all; then the fleet forms
    // without them.
    for (int kind : {0, 1, 5, 6}) {
        if (reserve[static_cast<std::size_t>(kind)].size() < pattern[static_cast<std::size_t>(kind)]) return;
    }
    const std::size_t lineSquadrons = reserve[2].size() + reserve[3].size() + reserve[4].size();
    if (lineSquadrons > 0 && lineSquadrons < pattern[2]) return;

    const WORD fleet = newFleetData(country);
    if (fleet == kNoFleet) return;
    // A free admiral is drawn at random and stored one above its commander number, the form
    // listFreeAdmirals compares against. With none free, the fleet gets no admiral.
    std::array<WORD, kCommanderCount> admirals{};
    const int free = listFreeAdmirals(country, admirals.data());
    if (free > 0)
        setFDnoAdmiral(
            country, fleet,
            static_cast<WORD>(admirals[static_cast<std::size_t>(getRandomRange(0, free - 1))] + 1));
    // The name is the format filled with the fleet number plus one, passed through
    // convertStrFullWidth into a zeroed 17-byte buffer: 16 name bytes and a terminator.
    char name[32];
    std::snprintf(name, sizeof name, sj("第%d艦隊"), fleet + 1);
    std::array<char, 17> wide{};
    convertStrFullWidth(wide, name);
    setFDsName(country, fleet, wide.data());
    bsetFDstatus(country, fleet, kFleetNotDeployed);
    // Reserve squadrons join in kind order 0, 1, 2 ..., shuffled within each kind, until six slots
    // are filled. Squadrons beyond the sixth stay in reserve, whatever the pattern asked for.
    WORD place = 0;
    for (std::vector<WORD>& squadrons : reserve) {
        shuffle(squadrons);
        for (WORD corps : squadrons) {
            if (place >= kFleetSlots) break;
            (void)joinCpDtoFleet(nullptr, country, fleet, corps, place++); // place stays below the six slots
        }
    }
    arrangeFDcorps(country, fleet);
    setTWfleetPatt(country, static_cast<BYTE>(getRandomRange(0, 3)));
}

void fillFleetsInPort(WORD country) {
    // Only existing, deployed fleets lying in port are topped up. They are measured against
    // pattern 0, whatever the country's own pattern.
    const auto& wanted = kFleetPatterns[0];
    bool transportMissing = false;
    for (WORD fleet = 0; fleet < kFleetsPerCountry; ++fleet) {
        if (checkFDexistence(country, fleet) != 1 || checkFDstay(country, fleet) != 1 ||
            checkFDnondeploy(country, fleet) == 1)
            continue;
        std::vector<WORD> own = listSquadronsOf(country, fleet, 1);
        std::array<std::size_t, kSquadronKinds> count{};
        for (WORD corps : own) {
            const BYTE kind = getCpDkind(country, corps);
            if (kind < kSquadronKinds) ++count[kind];
        }
        DWORD position = 0;
        getFDposition(country, fleet, &position);
        // The low word of the fleet's position is taken as the base it lies in.
        const WORD base = static_cast<WORD>(position & 0xFFFF);
        bool listed = false;
        std::array<std::vector<WORD>, kSquadronKinds> staying;
        // Kinds are visited in order while the fleet has fewer than six squadrons. count is not
        // updated after a join, so each kind gains at most one squadron per fleet and call.
        for (WORD kind = 0; kind < kSquadronKinds && own.size() < static_cast<std::size_t>(kFleetSlots);
             ++kind) {
            if (count[kind] >= wanted[kind]) continue;
            // The squadrons staying at the base and not busy are listed once per fleet, and only
            // when a first gap is found. A squadron taken is erased from the list, so it cannot be
            // appended twice.
            if (!listed) {
                std::array<WORD, kSquadronListCapacity> keys{};
                const int n = getCpDlistStayAtBase(country, base, keys);
                for (WORD corps :
                     unitKeyIndices(std::span<const WORD>(keys.data(), static_cast<std::size_t>(n)))) {
                    const BYTE k = getCpDkind(country, corps);
                    if (k < kSquadronKinds && checkCpDcommand(country, corps) == 0)
                        staying[k].push_back(corps);
                }
                listed = true;
            }
            std::vector<WORD>& here = staying[kind];
            if (!here.empty()) {
                const std::size_t at =
                    static_cast<std::size_t>(getRandomRange(0, static_cast<int>(here.size()) - 1));
                appendCpDtoFleet(country, here[at], fleet);
                here.erase(here.begin() + static_cast<std::ptrdiff_t>(at));
                arrangeFDcorps(country, fleet);
                own = listSquadronsOf(country, fleet, 1);
            } else if (callCpDtoBase(country, base, kind) == 0 && kind == 6) {
                transportMissing = true;
            }
        }
        // Without transports to fill it the fleet goes home, where new ones are formed.
        if (transportMissing && checkFDstay(country, fleet) == 1 && checkFDcommand(country, fleet) == 0) {
            // The route runs from the fleet's base to the country's home base. Its second entry is
            // handed over as the next step, and a route of one entry or none sends nothing.
            const WORD home = getCDnoBase(country);
            std::array<BYTE, kNetworkCapacity> route{};
            if (findBDseaRoute(country, base, home, route) > 1)
                setFDcompTarget(country, fleet, base, route[1], home);
        }
    }
}

} // namespace

BYTE drawSquadronSize(WORD kind) {
    // Walks the kind's odds, taking away each weight that r reaches. Kind 1 with r 85: 85 - 40 =
    // 45, 45 - 40 = 5, and 10 exceeds 5, so the size is 3. Kind 1's odds end in 0, so it reaches
    // only 4; kinds whose odds sum below 100 give 6 for the top draws. Kind 0 and kinds past 5
    // give 1.
    if (kind == 0 || kind >= kSizeWeights.size()) return 1;
    int r = getRandomRange(0, 99);
    int j = 0;
    const auto& weights = kSizeWeights[kind];
    while (j < 5 && weights[static_cast<std::size_t>(j)] <= r) {
        r -= weights[static_cast<std::size_t>(j)];
        ++j;
    }
    return static_cast<BYTE>(j + 1);
}

int reorganizeCompFleets(WORD country) {
    // Countries from kMajorPowerCount on, or past the scenario's country count, are left alone.
    // The steps run in this order so that squadrons formed in the first two are in place before a
    // fleet is founded from the reserve.
    if (country >= std::min<WORD>(kMajorPowerCount, getSDnumCountry())) return 1;
    formSquadronsOfShips(country);
    formTransportSquadron(country);
    formFleetFromReserve(country);
    fillFleetsInPort(country);
    return 1;
}

int embarkCompAircraft(WORD country, WORD ship) {
    // A ship type with no carrier capacity takes nothing. Fitting aircraft are the available types
    // sharing a bit with the ship's carrier mask, and the room is what compTDrCarrier gives for
    // the ship.
    const WORD shipType = getTDnoUnit(country, ship);
    const BYTE mask = getUDfCarrier(shipType);
    const WORD capacity = getUDrCarrier(shipType);
    if (capacity == 0) return 0;
    std::vector<WORD> candidates =
        availableAirTypes(country, [mask](WORD type) { return (getUDfhCarrier(type) & mask) != 0; });
    if (candidates.empty()) return 0;

    int groups = 0;
    auto board = [&](WORD type, WORD n) {
        const WORD troop = newAirGroup(country, kAboardCorps, type, n);
        if (troop == kNoTroopNumber) return false;
        loadTDonCarrier(country, troop, ship);
        ++groups;
        return true;
    };

    WORD room = compTDrCarrier(country, ship);
    // A ship whose capacity is below kAirGroupStock gets one group of a random type, with as many
    // aircraft as the room holds: room 30 at 4 per aircraft boards 7.
    if (capacity < kAirGroupStock) {
        if (room == 0) return 0;
        const WORD type = pickRandom(candidates);
        const WORD size = std::max<WORD>(getUDrCarrier(type), 1);
        // A room smaller than one aircraft takes none.
        if (room / size > 0) board(type, static_cast<WORD>(room / size));
        return groups > 0 ? 1 : 0;
    }
    // Larger carriers take up to twelve groups of 15 to 20 aircraft, fewer when the stock is
    // smaller. They stop at the first group that does not fit or cannot be created, and a type
    // drops out once its stock falls below kAirGroupStock. The need is computed in 32 bits so n
    // times the per-aircraft room cannot wrap a WORD.
    for (int g = 0; g < kMaxAirGroups && !candidates.empty(); ++g) {
        const WORD type = pickRandom(candidates);
        const WORD n = std::min<WORD>(getPNnum(country, type), static_cast<WORD>(getRandomRange(15, 20)));
        const std::uint32_t needs = static_cast<std::uint32_t>(n) * getUDrCarrier(type);
        if (room < needs) break;
        if (!board(type, n)) break;
        room = static_cast<WORD>(room - needs);
        if (getPNnum(country, type) < kAirGroupStock)
            candidates.erase(std::find(candidates.begin(), candidates.end(), type));
    }
    return groups > 0 ? 1 : 0;
}

int callCpDtoBase(WORD country, WORD base, WORD kind) {
    // Lane slots holding kMovBases have no neighbour, and only existing bases of the country
    // count. Neighbours are tried in random order; the first with a ready squadron of the kind
    // sends a random one along the route to the base.
    std::vector<WORD> neighbours;
    for (WORD slot = 0; slot < kMovSlots; ++slot) {
        const WORD n = laneNeighbour(base, slot);
        if (n == kMovBases) continue;
        if (checkBDexistence(n) == 1 && getBDnoCountry(n) == country) neighbours.push_back(n);
    }
    shuffle(neighbours);
    for (WORD n : neighbours) {
        std::array<WORD, kSquadronListCapacity> keys{};
        const int count = getCpDlistStayAtBase(country, n, keys);
        std::vector<WORD> ready;
        for (WORD corps :
             unitKeyIndices(std::span<const WORD>(keys.data(), static_cast<std::size_t>(count)))) {
            if (getCpDkind(country, corps) == kind && checkCpDcommand(country, corps) == 0)
                ready.push_back(corps);
        }
        if (ready.empty()) continue;
        sendCpDalongRoute(country, pickRandom(ready), n, base);
        return 1;
    }
    return 0;
}

int listFreeAdmirals(WORD country, WORD* out) {
    // Counts commanders with status 1, of the country, who are admirals. Only for countries below
    // kMajorPowerCount are the fleets searched for one the admiral commands (stored as number plus
    // one); in other countries every such admiral counts as free. out may be null to count only;
    // otherwise it needs room for every match.
    int count = 0;
    for (WORD no = 0; no < kCommanderCount; ++no) {
        if (getADstatus(no) != 1 || getADnoCountry(no) != country || checkADadmiral(no) != 1) continue;
        bool commands = false;
        if (country < kMajorPowerCount) {
            for (WORD fleet = 0; fleet < kFleetsPerCountry && !commands; ++fleet)
                commands = checkFDexistence(country, fleet) == 1 && getFDnoAdmiral(country, fleet) == no + 1;
        }
        if (commands) continue;
        if (out != nullptr) out[count] = no;
        ++count;
    }
    return count;
}
