/*
 * Carries out the computer countries' build-up. Troops come from newTroopData and are given
 * strength, endurance and troop type, paid for from the reservists or the aircraft stock.
 * buildUpCompArmy runs its steps in a fixed order: capital divisions, home air groups, squadrons
 * trimmed to the fleet pattern, then reserve fleets with divisions loaded onto the ships of their
 * kind-6 squadrons. Because of that order, the fleets only get the reservists left after the
 * capital is filled. Random draws pick the bases, the aircraft types, the group sizes and which
 * surplus squadrons are sent.
 */
#include "strategy/army_buildup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/error_report.h"
#include "shell/number_text.h"
#include "shell/random.h"
#include "strategy/unit_moves.h"

namespace {

// The division serial takes the name's last two bytes; the name text is written only in the bytes
// before them.
constexpr std::size_t kSerialAt = kTroopNameSize - 2;
constexpr WORD kCapitalDivisions = 60;
constexpr BYTE kFullAirGroup = 20;

// Air groups wanted at the home base by major country 1-4: air kind 0, air kind 1.
constexpr std::array<std::array<int, 2>, 5> kHomeAirWanted = {
    {{0, 0}, {50, 30}, {10, 5}, {30, 20}, {20, 15}}};

// What getTDlistGroundAtBase lists of the base: a stationed division not overrunning.
bool isGroundAtBase(WORD country, WORD troop, WORD base) {
    // All five tests must hold. buildUpCompArmy uses this test to decide whether a newly raised
    // division would appear in the list that divisionsAt reads.
    return checkTDexistence(country, troop) == 1 && getTDtype(country, troop) == kAtBaseType &&
           getTDnoCorps(country, troop) == base && getUDtype(getTDnoUnit(country, troop)) == kDivisionKind &&
           checkTDarmyOverrun(country, troop) == 0;
}

std::vector<WORD> divisionsAt(WORD country, WORD base) {
    std::vector<WORD> keys(kTroopListCapacity);
    // The vector is sized to the list capacity first, then cut down to the count that
    // getTDlistGroundAtBase returns.
    keys.resize(static_cast<std::size_t>(getTDlistGroundAtBase(country, base, keys)));
    return unitKeyIndices(keys);
}

// Air groups of random types of the list at the home base until the want is met, the list is empty
// or no troop record is free.
void formAirGroups(WORD country, WORD home, std::vector<WORD>& types, int want) {
    while (!types.empty() && want > 0) {
        const std::size_t at =
            static_cast<std::size_t>(getRandomRange(0, static_cast<int>(types.size()) - 1));
        const WORD type = types[at];
        // A group takes the smaller of the stock and a random 15-20. For example, stock 17 and a
        // draw of 19 give a group of 17 and leave 0, so the type is dropped because its stock fell
        // below kAirGroupStock. A type that keeps 15 or more may be drawn again.
        const WORD n = std::min<WORD>(getPNnum(country, type), static_cast<WORD>(getRandomRange(15, 20)));
        // No free troop record ends all formation for this list, not just for this type.
        if (newAirGroup(country, home, type, n) == kNoTroopNumber) return;
        --want;
        if (getPNnum(country, type) < kAirGroupStock)
            types.erase(types.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

bool airfieldStands(WORD base, BuildingKind kind) {
    // A base without the building, or with it broken, counts as having none.
    const WORD b = searchBdDkind(base, kind);
    return b != kNoBuilding && checkBdDbreak(base, b) == 0;
}

void deployReserveSquadrons(WORD country) {
    const auto& pattern = fleetPatternOf(country);
    std::array<std::vector<WORD>, kSquadronKinds> reserve = reserveSquadrons(country);
    // For kinds 1, 5 and 6, the surplus over the pattern's count goes: a partial shuffle swaps
    // each of the first `go` entries with a random one, and those first `go` are sent. For
    // example, 5 reserve squadrons of kind 6 under a pattern of 1 send 4.
    for (int kind : {1, 5, 6}) {
        std::vector<WORD>& list = reserve[static_cast<std::size_t>(kind)];
        const std::size_t keep = pattern[static_cast<std::size_t>(kind)];
        if (list.size() <= keep) continue;
        const std::size_t go = list.size() - keep;
        const int last = static_cast<int>(list.size()) - 1;
        for (std::size_t i = 0; i < go; ++i)
            std::swap(list[i], list[static_cast<std::size_t>(getRandomRange(0, last))]);
        for (std::size_t i = 0; i < go; ++i)
            returnCpDtoBase(country, list[i]);
    }
    // Kinds 2-4 share the pattern's byte 2. While their combined count is over it, one squadron of
    // a randomly drawn non-empty kind is sent, and the lists are read again so only squadrons
    // still in reserve count.
    auto lineCount = [&] { return reserve[2].size() + reserve[3].size() + reserve[4].size(); };
    while (lineCount() > pattern[2]) {
        int kind = -1;
        for (int draw = 0; draw < 100 && kind < 0; ++draw) {
            const int k = getRandomRange(2, 4);
            if (!reserve[static_cast<std::size_t>(k)].empty()) kind = k;
        }
        // Only if all 100 draws land on empty kinds does the trimming end early.
        if (kind < 0) return;
        returnCpDtoBase(country, reserve[static_cast<std::size_t>(kind)].front());
        reserve = reserveSquadrons(country);
    }
}

void deployReserveFleets(WORD country) {
    std::vector<WORD> keys(kFleetsPerCountry);
    keys.resize(static_cast<std::size_t>(getFDlistNondeploy(country, keys)));
    // The capital's divisions are counted once here and then counted down, rather than read again
    // for each ship.
    std::size_t capitalDivisions = divisionsAt(country, getCDnoCapital(country)).size();
    for (WORD fleet : unitKeyIndices(keys)) {
        returnFDtoBase(country, fleet);
        for (WORD corps : listSquadronsOf(country, fleet, 0)) {
            if (getCpDkind(country, corps) != 6) continue;
            for (WORD ship : listTroopsOf(country, corps, 0)) {
                // A ship already carrying something is skipped. Otherwise it first gets a new
                // division from the reservists, and only when that fails one from the capital.
                if (listTDcarried(country, ship, nullptr, 0) != 0) continue;
                if (embarkNewDivision(country, ship) == 1) continue;
                if (capitalDivisions > 0 && embarkCapitalDivision(country, ship) == 1) --capitalDivisions;
            }
        }
    }
}

} // namespace

WORD raiseDivision(WORD country, WORD base) {
    const WORD type = searchUDkind1(country);
    // A type search that fails returns a value at or past kScenarioUnitTypes, and nothing is
    // created.
    if (type >= kScenarioUnitTypes) return kNoTroopNumber;
    const WORD troop = newTroopData(country, base, type);
    if (troop == kNoTroopNumber) return kNoTroopNumber;
    nameTDdivision(country, troop);
    setTDnum(country, troop, 1);
    setTDendurance(country, troop, 0, static_cast<WORD>(kDivisionMen));
    setTDtype(country, troop, kAtBaseType);
    return troop;
}

std::vector<WORD> availableAirTypes(WORD country, const std::function<bool(WORD)>& keep) {
    std::vector<WORD> types;
    for (WORD type = 0; type < kUnitTypeCount; ++type) {
        if (checkUDexistence(type) == 1 && getPNnum(country, type) >= kAirGroupStock &&
            getUDfCountry(type) == country && keep(type))
            types.push_back(type);
    }
    return types;
}

WORD newAirGroup(WORD country, WORD place, WORD type, WORD n) {
    const WORD troop = newTroopData(country, place, type);
    if (troop == kNoTroopNumber) return kNoTroopNumber;
    // Strength is a byte, so the count is clipped at 255, while the stock taken and the endurance
    // use the full n. For example, endurance 4,000 × 20 = 80,000 is stored as 65,535.
    setTDnum(country, troop, static_cast<BYTE>(std::min<WORD>(n, 0xFF)));
    const std::uint32_t endurance = static_cast<std::uint32_t>(getUDendurance(type)) * n;
    setTDendurance(country, troop, 0, static_cast<WORD>(std::min<std::uint32_t>(endurance, 0xFFFF)));
    setTDtype(country, troop, kAtBaseType);
    takePNstock(country, type, n);
    return troop;
}

std::array<std::vector<WORD>, kSquadronKinds> reserveSquadrons(WORD country) {
    std::array<std::vector<WORD>, kSquadronKinds> byKind;
    for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
        if (checkCpDexistence(country, corps) != 1 || checkCpDnondeploy(country, corps) != 1) continue;
        const BYTE kind = getCpDkind(country, corps);
        // Kinds at or past kSquadronKinds go into no list.
        if (kind < kSquadronKinds) byKind[kind].push_back(corps);
    }
    return byKind;
}

void nameTDdivision(WORD country, WORD troop) {
    BYTE* current = pgetTDsName(country, troop);
    if (current == nullptr) return;
    // The name copied from the unit type says nothing about a number; it must not hold one.
    current[kSerialAt] = ' ';
    current[kSerialAt + 1] = ' ';
    const WORD number = searchTDfreeNameNo(country);
    char text[32];
    std::snprintf(text, sizeof text, sj("第%d師団"), number);
    std::array<BYTE, kTroopNameSize> name{};
    // The name is zeroed first and the text is limited to the first kSerialAt bytes, so the text
    // never overwrites the serial.
    convertStrFullWidth(std::span<char>(reinterpret_cast<char*>(name.data()), kSerialAt), text);
    // The serial stored is number - 1, low byte first; for example, division 300 stores 299 as the
    // bytes 0x2B, 0x01.
    const WORD serial = static_cast<WORD>(number - 1);
    name[kSerialAt] = static_cast<BYTE>(serial & 0xFF);
    name[kSerialAt + 1] = static_cast<BYTE>(serial >> 8);
    setTDsName(country, troop, name.data());
}

int embarkNewDivision(WORD country, WORD ship) {
    const DWORD men = getCDreservist(country);
    // Reservists are checked before the raise but paid only after a record exists, so a failed
    // raise costs nothing.
    if (men < kDivisionMen) return 0;
    const WORD troop = raiseDivision(country, kAboardCorps);
    if (troop == kNoTroopNumber) return 0;
    setCDreservist(country, men - kDivisionMen);
    loadTDonCarrier(country, troop, ship);
    return 1;
}

int embarkCapitalDivision(WORD country, WORD ship) {
    const std::vector<WORD> divisions = divisionsAt(country, getCDnoCapital(country));
    if (divisions.empty()) return 0;
    loadTDonCarrier(country, divisions.front(), ship);
    return 1;
}

void buildUpCompArmy(WORD country) {
    const WORD capital = getCDnoCapital(country);
    // Counted once; a raised division adds itself when the capital's list would show it.
    std::size_t atCapital = divisionsAt(country, capital).size();
    // For example, 58 divisions at the capital and 1,200 reservists raise two divisions and leave
    // 200.
    while (atCapital < kCapitalDivisions && getCDreservist(country) >= kDivisionMen) {
        const WORD troop = raiseDivision(country, capital);
        if (troop == kNoTroopNumber) break;
        setCDreservist(country, getCDreservist(country) - kDivisionMen);
        if (isGroundAtBase(country, troop, capital)) ++atCapital;
    }
    const WORD home = getCDnoBase(country);
    if (getBDnoCountry(home) != country) return;

    std::array<int, 2> want{};
    // Only countries 1-4 want groups; row 0 and countries past the table want none. A want is the
    // table's value less the groups already listed at home, never below 0; keys is only scratch
    // space.
    if (country < kHomeAirWanted.size()) {
        std::array<WORD, kTroopListCapacity> keys{};
        want[0] = std::max(0, kHomeAirWanted[country][0] - getTDlistAirKind0AtBase(country, home, keys));
        want[1] = std::max(0, kHomeAirWanted[country][1] - getTDlistAirKind1AtBase(country, home, keys));
    }
    std::array<std::vector<WORD>, 2> types;
    for (WORD type : availableAirTypes(country, [](WORD t) { return isAircraftKind(getUDtype(t)); }))
        types[getUDairKind(type) == 1 ? 1 : 0].push_back(type);
    if (!airfieldStands(home, BuildingKind::Airfield)) types[0].clear();
    if (!airfieldStands(home, BuildingKind::Port)) types[1].clear();
    formAirGroups(country, home, types[0], want[0]);
    formAirGroups(country, home, types[1], want[1]);

    deployReserveSquadrons(country);
    deployReserveFleets(country);
}

void raiseCompDivisions(WORD country) {
    std::vector<WORD> bases;
    const WORD count = std::min<WORD>(getSDnumBase(), kMaxBases);
    for (WORD b = 0; b < count; ++b) {
        if (checkBDexistence(b) == 1 && getBDnoCountry(b) == country) bases.push_back(b);
    }
    if (bases.empty()) return;
    DWORD men = getCDreservist(country);
    // Each division goes to a random base among the country's own, so one base may get several.
    // The reservists are written back once at the end, also after a failed raise.
    while (men >= kDivisionMen) {
        const WORD base =
            bases[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(bases.size()) - 1))];
        if (raiseDivision(country, base) == kNoTroopNumber) break;
        men -= kDivisionMen;
    }
    setCDreservist(country, men);
}

void replenishCompUnits(WORD country) {
    DWORD men = getCDreservist(country);
    const WORD troops = getMaxTroop(country);
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) != kAtBaseType) continue;
        const WORD type = getTDnoUnit(country, t);
        const BYTE kind = getUDtype(type);
        if (kind == kDivisionKind) {
            const WORD e = getTDendurance(country, t, 0);
            if (checkTDarmyOverrun(country, t) == 1 || e >= kDivisionMen) continue;
            // A division takes up to its gap to 500 men from the reservists, and its experience
            // shrinks by old over new men. For example, 300 men at experience 80 refilled by 200
            // give 80 × 300 / 500 = 48.
            const WORD a = static_cast<WORD>(std::min<DWORD>(kDivisionMen - e, men));
            if (a == 0) continue;
            setTDendurance(country, t, 0, static_cast<WORD>(e + a));
            setTDexp(country, t,
                     static_cast<BYTE>(static_cast<std::uint32_t>(getTDexp(country, t)) * e / (e + a)));
            men -= a;
            // When the reservists run out, the whole pass stops, including any air groups later in
            // the table.
            if (men == 0) break;
        } else if (isAircraftKind(kind)) {
            const BYTE n = getTDnum(country, t);
            if (n >= kFullAirGroup) continue;
            // Air groups are filled up to 20 from the aircraft stock, not from the reservists.
            // Their endurance grows by the type's endurance for each aircraft added, clipped at
            // 0xFFFF.
            const WORD added = std::min<WORD>(static_cast<WORD>(kFullAirGroup - n), getPNnum(country, type));
            if (added == 0) continue;
            setTDnum(country, t, static_cast<BYTE>(n + added));
            takePNstock(country, type, added);
            const std::uint32_t endurance =
                getTDendurance(country, t, 0) + static_cast<std::uint32_t>(getUDendurance(type)) * added;
            setTDendurance(country, t, 0, static_cast<WORD>(std::min<std::uint32_t>(endurance, 0xFFFF)));
        }
    }
    setCDreservist(country, men);
}

const FleetPattern& fleetPatternOf(WORD country) {
    const BYTE pattern = getTWfleetPatt(country);
    if (pattern < kFleetPatterns.size()) return kFleetPatterns[pattern];
    // Only a damaged save holds such a pattern: told once, and mended to the first row that it is
    // read as from now on.
    showErrorMessage(sj("艦隊パターン(fleetPatternOf)\n"));
    setTWfleetPatt(country, 0);
    return kFleetPatterns[0];
}
