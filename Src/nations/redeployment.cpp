/*
 * Computer countries move surplus troops and squadrons between neighbouring bases. survey counts
 * each country's at-base troops per base and per group (army, air, air kind 1), then fillQuota
 * gives every allied base its usability, its access, its caps and the surplus above its garrison
 * quota. redeployCompForces walks the troops in troop order and orders a move for some of them,
 * spending the surplus of the base each one leaves. The squadron pass runs last, apart from those
 * quotas. The unit counts are the ones the survey took; moves ordered in the pass do not change
 * them.
 */
#include "nations/redeployment.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "shell/random.h"
#include "strategy/base_networks.h"
#include "strategy/unit_moves.h"

namespace {

// Neighbour slots per base, read from both the node links and the movement heads.
constexpr WORD kSlots = 6;

// Garrisons of the capital and of the home base: air, air kind 1, army.
struct Garrison {
    WORD air;
    WORD air1;
    WORD army;
};
struct GarrisonRow {
    Garrison capital;
    Garrison home;
};
// Indexed by country; row 0 holds no garrison, so a country-0 capital or home base keeps quota 0
// but still gets the garrison army cap.
constexpr std::array<GarrisonRow, kMajorPowerCount> kGarrisons = {{
    {{0, 0, 0}, {0, 0, 0}},
    {{35, 15, 50}, {35, 15, 50}},
    {{7, 3, 10}, {4, 2, 6}},
    {{17, 8, 50}, {17, 8, 50}},
    {{14, 6, 20}, {14, 6, 20}},
}};
// Army cap of a garrisoned capital or home base; the other caps apply to every allied base.
constexpr WORD kGarrisonArmyCap = 60;
constexpr WORD kArmyCap = 40;
constexpr WORD kAirCap = 50;
constexpr WORD kAir1Cap = 20;

// Below this many units a base lets one go with odds (count + 1) in 51.
constexpr WORD kFewUnits = 5;

// The base that sends and takes no air units in the days around a landing there.
constexpr const char* kClosedAirBase = "KSH";
// Both ends count as closed, by compareGameDates.
constexpr GameDate kClosedFrom{17, 4, 18, 0, 0, 0};
constexpr GameDate kClosedTo{17, 4, 30, 0, 0, 0};

enum class Group : BYTE { None, Army, Air, Air1 };

// Base numbers at or past this are ignored, so quota vectors sized kMaxBases are never overrun.
WORD baseCount() {
    return std::min<WORD>(getSDnumBase(), kMaxBases);
}

BYTE baseWeather(WORD base) {
    WORD xy[2] = {};
    getBDposition(base, xy);
    return getWeatherAt(xy);
}

bool closedAirBase(WORD base) {
    if (base != getEventBaseRef(kClosedAirBase)) return false;
    GameDate today{};
    getUDdate(&today);
    return compareGameDates(today, kClosedFrom) >= 0 && compareGameDates(today, kClosedTo) <= 0;
}

// A division counts as army only when not overrun; an overrun division falls into an air group by
// its type's air kind.
Group groupOf(WORD country, WORD troop) {
    const WORD type = getTDnoUnit(country, troop);
    if (getUDtype(type) == kDivisionKind && checkTDarmyOverrun(country, troop) == 0) return Group::Army;
    return getUDairKind(type) == 1 ? Group::Air1 : Group::Air;
}

WORD surplus(WORD count, WORD quota) {
    return count > quota ? static_cast<WORD>(count - quota) : 0;
}

// A base that fails the first checks keeps its counts but no flags, caps or surplus: nothing
// leaves it and nothing chooses it.
void fillQuota(WORD country, WORD base, BaseQuota& q) {
    const BYTE owner = getBDnoCountry(base);
    if (checkBDenter(base) != 1 || owner >= kNoOwner || owner >= getSDnumCountry()) return;
    if (getCDdiplo(country, owner) != kRelationAlliance) return;
    const BYTE weather = baseWeather(base);
    if (weather != kStormWeather) {
        q.usable = kQuotaUsable;
        if (getBDcts(base) != 0) q.usable |= kQuotaStock;
        if (getBDtrans(base) != 0) q.usable |= kQuotaTrans;
    }
    // Stricter than the storm test: a base may be usable for armies yet closed to aircraft.
    if (weather <= kFairWeatherLimit && !closedAirBase(base)) {
        if (checkEnableAirport(base) == 1) q.access = kQuotaAirport;
        if (checkEnablePort(base) == 1) q.access |= kQuotaPort;
    }
    q.armyCap = kArmyCap;
    q.airCap = kAirCap;
    q.air1Cap = kAir1Cap;
    const bool capital = base == getCDnoCapital(country);
    // The capital takes precedence when it is also the home base.
    if ((capital || base == getCDnoBase(country)) && country < kMajorPowerCount) {
        const Garrison& g = capital ? kGarrisons[country].capital : kGarrisons[country].home;
        q.armyQuota = g.army;
        q.airQuota = g.air;
        q.air1Quota = g.air1;
        q.armyCap = kGarrisonArmyCap;
    }
    // The surplus is the number of units allowed to leave; each move ordered takes one from it.
    q.armySurplus = surplus(q.army, q.armyQuota);
    q.airSurplus = surplus(q.air, q.airQuota);
    q.air1Surplus = surplus(q.air1, q.air1Quota);
}

struct Survey {
    std::vector<BaseQuota> quotas;
    std::vector<std::pair<WORD, Group>> troops; // base and group by troop number
};

// Only existing troops lying at a base are counted; the others keep kNoBase and are skipped later.
Survey survey(WORD country) {
    Survey s;
    s.quotas.assign(kMaxBases, BaseQuota{});
    const WORD troops = country < getSDnumCountry() ? getMaxTroop(country) : 0;
    s.troops.assign(troops, {kNoBase, Group::None});
    const WORD bases = baseCount();
    for (WORD t = 0; t < troops; ++t) {
        if (checkTDexistence(country, t) != 1 || getTDtype(country, t) != kAtBaseType) continue;
        const WORD base = getTDnoCorps(country, t);
        if (base >= bases) continue;
        const Group g = groupOf(country, t);
        s.troops[t] = {base, g};
        BaseQuota& q = s.quotas[base];
        WORD& count = g == Group::Army ? q.army : g == Group::Air1 ? q.air1 : q.air;
        ++count;
    }
    for (WORD b = 0; b < bases; ++b)
        fillQuota(country, b, s.quotas[b]);
    return s;
}

// Slot bytes hold base + 1, so 0 means an empty slot.
WORD neighbourAt(BYTE slotValue) {
    return slotValue == 0 ? kNoBase : static_cast<WORD>(slotValue - 1);
}

// Odds of a unit leaving a base holding `count` of its group: (count + 1) in 51 below five units,
// else one in `oneIn`.
bool goes(WORD count, int oneIn) {
    // With count 2 the draw 0..50 passes on 0, 1 or 2, three chances in 51; with 5 or more units
    // and oneIn 3, one in three.
    if (count < kFewUnits) return getRandomRange(0, 50) <= count;
    return getRandomRange(0, oneIn - 1) == 0;
}

template <typename T> T pick(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(list.size()) - 1))];
}

// The source needs both usable and stock flags. A neighbour qualifies by a road on that slot or by
// transport at the neighbour.
void moveArmy(WORD country, WORD troop, WORD from, std::vector<BaseQuota>& quotas) {
    BaseQuota& q = quotas[from];
    if (q.armySurplus == 0 || (q.usable & (kQuotaUsable | kQuotaStock)) != (kQuotaUsable | kQuotaStock))
        return;
    std::vector<WORD> candidates;
    for (WORD slot = 0; slot < kSlots; ++slot) {
        const WORD n = neighbourAt(getBDnode(from, slot));
        if (n >= baseCount()) continue;
        const BaseQuota& nq = quotas[n];
        // Room is judged on the survey count, so several troops may pick the same base in one
        // pass.
        if (nq.usable == 0 || nq.army >= nq.armyCap) continue;
        if (checkBDnodeRoad(from, slot) == 1 || (nq.usable & kQuotaTrans) != 0) candidates.push_back(n);
    }
    if (candidates.empty() || !goes(q.army, 3)) return;
    setTDactionMove(country, troop, pick(candidates));
    --q.armySurplus;
}

// Air kind 1 needs port access at both ends and the others need airport access. The source must
// also have a nonzero cts value.
void moveAir(WORD country, WORD troop, WORD from, std::vector<BaseQuota>& quotas, bool kind1) {
    BaseQuota& q = quotas[from];
    WORD& left = kind1 ? q.air1Surplus : q.airSurplus;
    const WORD access = kind1 ? kQuotaPort : kQuotaAirport;
    if (left == 0 || (q.access & access) == 0 || getBDcts(from) == 0) return;
    std::vector<WORD> candidates;
    auto consider = [&](WORD n) {
        if (n >= baseCount()) return;
        const BaseQuota& nq = quotas[n];
        const bool room = kind1 ? nq.air1 < nq.air1Cap : nq.air < nq.airCap;
        if ((nq.access & access) != 0 && room) candidates.push_back(n);
    };
    // Ordinary aircraft may also go over node links; kind 1 uses only movement heads. A base
    // reached both ways is listed twice and so drawn twice as often.
    if (!kind1)
        for (WORD slot = 0; slot < kSlots; ++slot)
            consider(neighbourAt(getBDnode(from, slot)));
    for (WORD slot = 0; slot < kSlots; ++slot)
        consider(neighbourAt(getMovHead(from, slot)));
    // Ordinary aircraft leave one in four from a crowded base, kind 1 one in three.
    if (candidates.empty() || !goes(kind1 ? q.air1 : q.air, kind1 ? 3 : 4)) return;
    setTDactionMoveTo(country, troop, kTargetKindBase, pick(candidates));
    --left;
}

// Squadrons lying in the country's ports move on, one in three, to a neighbouring port of its own,
// the deepest bases of the sea network from home first.
void moveSquadrons(WORD country) {
    std::array<NetworkEntry, kNetworkCapacity> network{};
    const int entries = listBDseaNetwork(country, getCDnoBase(country), network);
    if (entries <= 0) return;
    // The stand-alone squadrons lying at each base, in squadron order.
    std::vector<std::vector<WORD>> staying(kMaxBases);
    // Only deployed, stand-alone squadrons that are staying count.
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (checkCpDexistence(country, s) != 1 || checkCpDnondeploy(country, s) != 0 ||
            checkCpDsubord(country, s) != 0 || checkCpDstay(country, s) != 1)
            continue;
        DWORD p = 0;
        getCpDposition(country, s, &p);
        // The low byte of the position is taken as the base.
        const WORD base = p & 0xFF;
        if (base < kMaxBases) staying[base].push_back(s);
    }
    // Entries of equal depth form one group, taken from the end of the list; each group is
    // shuffled by swapping each place with a random one.
    int end = entries;
    while (end > 0) {
        int begin = end - 1;
        while (begin > 0 && network[begin - 1].depth == network[end - 1].depth)
            --begin;
        std::vector<WORD> group;
        for (int i = begin; i < end; ++i)
            group.push_back(network[static_cast<std::size_t>(i)].base);
        if (group.size() > 1)
            for (std::size_t i = 0; i < group.size(); ++i)
                std::swap(
                    group[i],
                    group[static_cast<std::size_t>(getRandomRange(0, static_cast<int>(group.size()) - 1))]);
        for (WORD base : group) {
            std::vector<WORD> destinations;
            for (WORD slot = 0; slot < kSlots; ++slot) {
                const WORD n = neighbourAt(getMovHead(base, slot));
                if (n < baseCount() && checkBDenter(n) == 1 && getBDnoCountry(n) == country)
                    destinations.push_back(n);
            }
            if (destinations.empty()) continue;
            // The stay flag is read again when sending rather than trusted from the list built
            // earlier.
            for (WORD s : staying[base])
                if (getRandomRange(0, 2) == 0 && checkCpDstay(country, s) == 1)
                    sendCpDalongRoute(country, s, base, pick(destinations));
        }
        end = begin;
    }
}

} // namespace

std::vector<BaseQuota> makeBaseQuotas(WORD country) {
    return survey(country).quotas;
}

// Only existing major powers redeploy; always 1.
int redeployCompForces(WORD country) {
    if (country >= getSDnumCountry() || country >= kMajorPowerCount) return 1;
    Survey s = survey(country);
    for (std::size_t t = 0; t < s.troops.size(); ++t) {
        const auto [base, group] = s.troops[t];
        const auto troop = static_cast<WORD>(t);
        // Troops already given a strategic action are left alone. Earlier troop numbers use up a
        // base's surplus first.
        if (base == kNoBase || getTDstrAction(country, troop) != 0) continue;
        switch (group) {
        case Group::Army:
            moveArmy(country, troop, base, s.quotas);
            break;
        case Group::Air:
            moveAir(country, troop, base, s.quotas, false);
            break;
        case Group::Air1:
            moveAir(country, troop, base, s.quotas, true);
            break;
        case Group::None:
            break;
        }
    }
    moveSquadrons(country);
    return 1;
}
