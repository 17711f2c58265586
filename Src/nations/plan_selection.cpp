/*
 * Chooses targets for operation plans from a country's front bases. Each candidate is scored by
 * handing it to a country for a moment through withOwner and reading listBDreachable (or
 * listBDreachableIntact), then spreading the score with noisy, so picks vary between calls. The
 * pickers serve both the player's staffs and makeCompOperationPlan, which combines them by country
 * kind and writes up to kPlanEntries occupation entries after declaring war both ways on any
 * target's owner not yet an enemy. Country 1's three protected bases are skipped unless wide is 1,
 * and in its opening month it draws from fixed rows of base codes.
 */
#include "nations/plan_selection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "shell/random.h"
#include "strategy/base_networks.h"
#include "strategy/daily_movement.h"

namespace {

constexpr BYTE kOccupationEntry = 1;
// Per-cent bounds for noisy: wide picks vary by up to 25, narrow ones by up to 10.
constexpr int kWideSpread = 25;
constexpr int kNarrowSpread = 10;
// The least morale country 1 keeps when war between it and country 0 is declared.
constexpr WORD kMoraleFloor = 50;

// Country 1's bases that stay out of every choice made without the wide view.
constexpr std::array<const char*, 3> kProtectedCodes = {"NYK", "SFC", "WST"};

constexpr std::array<std::array<const char*, 3>, 6> kOpeningRows = {{
    {"JLT", "MTS", "PLU"},
    {"THL", "NHA", "HNI"},
    {"IOJ", "MTS", "SPN"},
    {"TPE", "SHI", "TRK"},
    {"NHA", "TPE", "KRE"},
    {"TRK", "PLU", "TPE"},
}};

// Protection holds only while country 1 holds the base; once taken it is an ordinary target.
bool isProtected(WORD base) {
    if (getBDnoCountry(base) != 1) return false;
    return std::any_of(kProtectedCodes.begin(), kProtectedCodes.end(),
                       [base](const char* code) { return getEventBaseRef(code) == base; });
}

// The value, moved up or down by a random share of at most `spread` per cent.
DWORD noisy(DWORD value, int spread) {
    // Example: value 200 with a draw of 7 gives a share of 14, so 214 or 186; the 64-bit product
    // keeps a large value from overflowing before the division.
    const bool up = getRandomRange(0, 1) == 0;
    const auto share =
        static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(getRandomRange(0, spread)) / 100;
    return static_cast<DWORD>(up ? value + share : value - share);
}

// The reading taken while the base is the taker's; its owner is put back at once.
template <typename Reading> DWORD withOwner(WORD base, WORD taker, Reading read) {
    // The owner is restored before returning, so the change lasts only for the reading.
    const BYTE owner = getBDnoCountry(base);
    setBDnoCountry(base, static_cast<BYTE>(taker));
    const DWORD value = read();
    setBDnoCountry(base, owner);
    return value;
}

std::vector<WORD> frontOf(WORD country, int linkMode, int hostility) {
    std::array<BYTE, kNetworkCapacity> front{};
    const int n = listBDfront(country, linkMode, front, hostility);
    // Only the first n slots that listBDfront filled are kept.
    return {front.begin(), front.begin() + n};
}

DWORD gainOf(WORD country, WORD base, int spread) {
    // The country's own reading with the base counted as its own, so a higher value means a larger
    // gain.
    return noisy(withOwner(base, country, [country] { return listBDreachable(country, 1); }), spread);
}

bool listed(const std::vector<WORD>& targets, WORD base) {
    return std::find(targets.begin(), targets.end(), base) != targets.end();
}

// Country 1's opening month, December of year 16, once it is at war with the player.
bool inOpening() {
    GameDate date{};
    getUDdate(&date);
    return date.year == 16 && date.month == 12 && getCDdiplo(1, 0) == kRelationWar;
}

// Both ways at war with the owner of each target not yet an enemy; country 1 going to war with
// the player is never short of morale for it.
void declareOnOwners(WORD country, const std::vector<WORD>& targets) {
    // Owners are bounded by the scenario's count and by kNoOwner, so an unowned base never starts
    // a war.
    const WORD countries = std::min<WORD>(getSDnumCountry(), kNoOwner);
    for (WORD base : targets) {
        const BYTE owner = getBDnoCountry(base);
        if (owner >= countries || owner == country || getCDdiplo(country, owner) == kRelationWar) continue;
        setCDdiplo(country, owner, kRelationWar);
        setCDdiplo(owner, country, kRelationWar);
        const bool playerAndOne = (country == 0 && owner == 1) || (country == 1 && owner == 0);
        if (playerAndOne && getCDmPoint(1) < kMoraleFloor) setCDmPoint(1, kMoraleFloor);
    }
}

void writePlan(WORD country, const std::vector<WORD>& targets) {
    declareOnOwners(country, targets);
    BYTE entries[2 * kPlanEntries] = {};
    // At most kPlanEntries targets, each as an occupation; unused slots stay zero and the
    // proponent is written as 0.
    for (std::size_t i = 0; i < targets.size() && i < kPlanEntries; ++i) {
        entries[2 * i] = kOccupationEntry;
        entries[2 * i + 1] = static_cast<BYTE>(targets[i]);
    }
    setCDplan(country, entries, 0);
}

bool landPower(WORD country) {
    return country == 1 || country == 2 || country == 4;
}

// Countries 1, 2 and 4 read the front with hostility 0, country 3 with 2, any other with 1.
int hostilityOf(WORD country) {
    if (landPower(country)) return 0;
    return country == 3 ? 2 : 1;
}

} // namespace

int pickOpeningTargets(std::span<WORD> out) {
    // A first draw of 0 picks a row from 3 to 5, any other a row from 0 to 2; only bases still
    // held by country 0 are kept, so fewer than three, or none, may come back.
    const int row = getRandomRange(0, 1) == 0 ? getRandomRange(3, 5) : getRandomRange(0, 2);
    std::size_t n = 0;
    for (const char* code : kOpeningRows[static_cast<std::size_t>(row)]) {
        const WORD base = getEventBaseRef(code);
        if (base == kNoBaseRef || getBDnoCountry(base) != 0 || n >= out.size()) continue;
        out[n++] = base;
    }
    return static_cast<int>(n);
}

WORD pickBestGainTarget(WORD country, int linkMode, int hostility, int wide) {
    WORD best = kNoPlanTarget;
    DWORD bestValue = 0;
    for (WORD base : frontOf(country, linkMode, hostility)) {
        if (wide == 0 && isProtected(base)) continue;
        const DWORD v = gainOf(country, base, wide == 1 ? kWideSpread : kNarrowSpread);
        // Strictly greater: a zero reading is never chosen and ties keep the base met first.
        if (v > bestValue) {
            best = base;
            bestValue = v;
        }
    }
    return best;
}

int pickTwoGainTargets(WORD country, int linkMode, std::span<WORD> out) {
    WORD best = kNoPlanTarget, second = kNoPlanTarget;
    DWORD bestValue = 0;
    for (WORD base : frontOf(country, linkMode, 2)) {
        const DWORD v = gainOf(country, base, kWideSpread);
        // second takes the old best only when a new best replaces it.
        if (v > bestValue) {
            second = best;
            best = base;
            bestValue = v;
        }
    }
    std::size_t n = 0;
    for (WORD base : {best, second})
        if (base != kNoPlanTarget && n < out.size()) out[n++] = base;
    return static_cast<int>(n);
}

WORD pickMostHarmTarget(WORD country, int linkMode, int hostility, int wide) {
    WORD best = kNoPlanTarget;
    DWORD bestValue = 0;
    const WORD countries = std::min<WORD>(getSDnumCountry(), kNoOwner);
    for (WORD base : frontOf(country, linkMode, hostility)) {
        const BYTE owner = getBDnoCountry(base);
        // Unowned bases and owners past the country range are skipped.
        if (owner >= countries || (wide == 0 && isProtected(base))) continue;
        const DWORD left = withOwner(base, country, [owner] { return listBDreachable(owner, 1); });
        const DWORD v = noisy(left, wide == 1 ? kWideSpread : kNarrowSpread);
        // Lowest wins: the base whose capture leaves its owner the smallest reading; the first
        // candidate is taken whatever its value.
        if (best == kNoPlanTarget || v < bestValue) {
            best = base;
            bestValue = v;
        }
    }
    return best;
}

WORD pickSeaRaidTarget(WORD country) {
    WORD best = kNoPlanTarget;
    // Readings at or above kWreckedWorks are dropped, so it also serves as the starting bound.
    DWORD bestValue = kWreckedWorks;
    const WORD majors = std::min<WORD>(getSDnumCountry(), kMajorPowerCount);
    auto standing = [](WORD base, BuildingKind kind) {
        const WORD b = searchBdDkind(base, kind);
        // A base with no building of the kind counts as standing.
        return b >= kNoBuilding || getBdDendurance(base, b) != 0;
    };
    for (WORD enemy = 0; enemy < majors; ++enemy) {
        if (enemy == country || getCDdiplo(country, enemy) != kRelationWar) continue;
        const WORD home = getCDnoBase(enemy);
        const WORD capital = getCDnoCapital(enemy);
        std::array<BYTE, kNetworkCapacity> border{};
        const int n = listBDborder(enemy, border, 1, 1);
        for (int i = 0; i < n; ++i) {
            const WORD base = border[static_cast<std::size_t>(i)];
            // The enemy's heart is raided only when it has little else on the sea.
            if (n >= 3 && (base == home || base == capital)) continue;
            bool facesUs = false;
            for (WORD slot = 0; slot < kMovSlots && !facesUs; ++slot) {
                const WORD next = laneNeighbour(base, slot);
                facesUs = next < getSDnumBase() && getBDnoCountry(next) == country;
            }
            if (!facesUs || isProtected(base) || !standing(base, BuildingKind::Factory) ||
                !standing(base, BuildingKind::FuelTank))
                continue;
            DWORD v = withOwner(base, country, [enemy] { return listBDreachableIntact(enemy, 1); });
            if (v >= kWreckedWorks) continue;
            // Scaled by 80 to 120 per cent: a reading of 100 with a draw of 25 becomes 105.
            v = static_cast<DWORD>(static_cast<std::uint64_t>(v) * (80 + getRandomRange(0, 40)) / 100);
            if (v < bestValue) {
                best = base;
                bestValue = v;
            }
        }
    }
    return best;
}

void makeCompOperationPlan(WORD country) {
    // Only the major powers hold plans.
    if (country >= std::min<WORD>(getSDnumCountry(), kMajorPowerCount)) return;
    std::vector<WORD> targets;
    auto add = [&targets](WORD base) {
        if (base == kNoPlanTarget || listed(targets, base)) return false;
        targets.push_back(base);
        return true;
    };
    // Country 1 in its opening month takes the fixed rows when any of their bases is still country
    // 0's; otherwise the normal picks below run.
    if (country == 1 && inOpening()) {
        std::array<WORD, kPlanEntries> opening{};
        const int n = pickOpeningTargets(opening);
        if (n > 0) {
            writePlan(country, {opening.begin(), opening.begin() + n});
            return;
        }
    }
    // Land powers start with one best-gain target on link 0 and a distinct most-harm target; sea
    // powers take up to two best-gain targets on link 1 with hostility 2.
    const int h = hostilityOf(country);
    if (landPower(country)) {
        const WORD a = pickBestGainTarget(country, 0, h, 1);
        add(a);
        const WORD b = pickMostHarmTarget(country, 0, h, 1);
        // A second sea target different from the first makes the plan; otherwise land targets
        // are looked for as well.
        if (b != kNoPlanTarget && !targets.empty() && b != a) {
            add(b);
            writePlan(country, targets);
            return;
        }
        // With no first target, the most-harm pick becomes the first, if there is one.
        if (targets.empty()) add(b);
    } else {
        std::array<WORD, 2> two{};
        const int n = pickTwoGainTargets(country, 1, two);
        targets.assign(two.begin(), two.begin() + n);
    }
    const int link = landPower(country) ? 1 : 0;
    // The best-gain pick on the other link is tried; the most-harm pick follows unless that
    // addition succeeded and filled the plan, and add drops duplicates. writePlan keeps at most
    // kPlanEntries of the result.
    if (!(add(pickBestGainTarget(country, link, h, 1)) && targets.size() == kPlanEntries))
        add(pickMostHarmTarget(country, link, h, 1));
    writePlan(country, targets);
}
