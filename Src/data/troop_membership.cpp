#include "data/troop_membership.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/corps_table.h"
#include "shell/state_resets.h"

namespace {

constexpr int kNotListed = -1;

// One country's existing troops, all and by squadron byte, each list rising, and the list each
// troop stands in now.
struct CountryIndex {
    bool made = false;
    std::vector<WORD> existing;
    std::array<std::vector<WORD>, 256> byCorps;
    std::vector<int> listedUnder;
    // Where the last answer from each list stood, plus one: see nextListed.
    std::size_t existingCursor = 0;
    std::array<std::size_t, 256> corpsCursors{};
};
std::array<CountryIndex, kTroopCountryCount> gIndex;

// One country's troops with a carrier, ordered by the carrier field less 1 (what listTDcarried
// compares with a carrier's number), then by troop.
struct CarriedEntry {
    WORD match;
    WORD troop;
    auto operator<=>(const CarriedEntry&) const = default;
};
struct CarriedIndex {
    bool made = false;
    std::vector<CarriedEntry> entries;
};
std::array<CarriedIndex, kTroopCountryCount> gCarried;
int gCarriedScopes = 0;

const StateReset kStateReset(ResetStage::Values, [] {
    for (CountryIndex& index : gIndex)
        index = CountryIndex{};
    gCarried = {};
    gCarriedScopes = 0;
});

const BYTE* recordOf(WORD country, WORD troop) {
    return troopRecords().data() +
           (static_cast<std::size_t>(kTroopFirstIndex[country]) + troop) * kTroopRecordSize;
}

// The list a record belongs in: its squadron byte while it exists.
int listOf(const BYTE* record) {
    return (record[troop_field::kStatus] & 0x01) != 0 ? record[troop_field::kNoCorps] : kNotListed;
}

void make(WORD country) {
    CountryIndex& index = gIndex[country];
    index.existing.clear();
    for (std::vector<WORD>& list : index.byCorps)
        list.clear();
    const WORD troops = kTroopCapacity[country];
    index.listedUnder.assign(troops, kNotListed);
    if (troopRecords().allocated())
        for (WORD t = 0; t < troops; ++t) {
            const int list = listOf(recordOf(country, t));
            index.listedUnder[t] = list;
            if (list == kNotListed) continue;
            index.existing.push_back(t);
            index.byCorps[static_cast<std::size_t>(list)].push_back(t);
        }
    index.made = true;
}

void insertRising(std::vector<WORD>& list, WORD troop) {
    list.insert(std::ranges::lower_bound(list, troop), troop);
}

void eraseRising(std::vector<WORD>& list, WORD troop) {
    if (const auto at = std::ranges::lower_bound(list, troop); at != list.end() && *at == troop)
        list.erase(at);
}

// The next entry of a list from `from` on. In a build with assertions it is checked against the walk
// the index stands in for (a record in the list when `inList` says so): a stale index stops here.
// A walk asks next for the entry after the one it was given last: the cursor holds that place, and
// is taken only when the list shows it is the answer (the entry before it below `from`, itself at or
// past it, in a rising list of distinct troops), so it needs no keeping when the list changes.
template <typename InList>
WORD nextListed([[maybe_unused]] WORD country, const std::vector<WORD>& list, std::size_t& cursor, WORD from,
                [[maybe_unused]] const char* what, [[maybe_unused]] InList inList) {
    std::size_t at = cursor;
    if (at > list.size() || (at > 0 && list[at - 1] >= from) || (at < list.size() && list[at] < from))
        at = static_cast<std::size_t>(std::ranges::lower_bound(list, from) - list.begin());
    const WORD found = at < list.size() ? list[at] : kNoTroopNumber;
    cursor = at < list.size() ? at + 1 : at;
#ifndef NDEBUG
    WORD walked = kNoTroopNumber;
    if (troopRecords().allocated())
        for (WORD t = from; t < kTroopCapacity[country] && walked == kNoTroopNumber; ++t)
            if (inList(listOf(recordOf(country, t)))) walked = t;
    if (walked != found) {
        std::fprintf(stderr,
                     "troop index out of date (%s): country %u, from troop %u: the index gives %u, the "
                     "table %u\n",
                     what, country, from, found, walked);
        std::abort();
    }
#endif
    return found;
}

// The record's carrier field, and whether it names any carrier (0 names none).
WORD carrierFieldOf(const BYTE* record) {
    return loadLe16(record + troop_field::kNoCarrier);
}

void makeCarried(WORD country) {
    CarriedIndex& index = gCarried[country];
    index.entries.clear();
    if (troopRecords().allocated())
        for (WORD t = 0; t < kTroopCapacity[country]; ++t)
            if (const WORD field = carrierFieldOf(recordOf(country, t)); field != 0)
                index.entries.push_back({static_cast<WORD>(field - 1), t});
    std::ranges::sort(index.entries);
    index.made = true;
}

CountryIndex* indexOf(WORD country) {
    if (country >= kTroopCountryCount) return nullptr;
    CountryIndex& index = gIndex[country];
    if (!index.made) make(country);
    return &index;
}

} // namespace

WORD nextExistingTroop(WORD country, WORD from) {
    CountryIndex* index = indexOf(country);
    if (index == nullptr) return kNoTroopNumber;
    return nextListed(country, index->existing, index->existingCursor, from, "existing troops",
                      [](int list) { return list != kNotListed; });
}

WORD nextTroopWithCorpsByte(WORD country, BYTE corps, WORD from) {
    CountryIndex* index = indexOf(country);
    if (index == nullptr) return kNoTroopNumber;
    return nextListed(country, index->byCorps[corps], index->corpsCursors[corps], from, "squadron members",
                      [corps](int list) { return list == corps; });
}

WORD nextSquadronCandidate(WORD country, WORD corps, WORD from) {
    if (corps >= kSquadronsPerPower || country >= troopCountryLimit(TroopCountryBound::Scenario)) return from;
    return nextTroopWithCorpsByte(country, static_cast<BYTE>(corps), from);
}

void troopRecordWritten(WORD country, WORD troop) {
    if (country >= kTroopCountryCount || troop >= kTroopCapacity[country]) return;
    troopCarrierWritten(country, troop);
    CountryIndex& index = gIndex[country];
    if (!index.made) return;
    const int now = troopRecords().allocated() ? listOf(recordOf(country, troop)) : kNotListed;
    int& listed = index.listedUnder[troop];
    if (now == listed) return;
    if (listed != kNotListed) {
        eraseRising(index.byCorps[static_cast<std::size_t>(listed)], troop);
        if (now == kNotListed) eraseRising(index.existing, troop);
    }
    if (now != kNotListed) {
        insertRising(index.byCorps[static_cast<std::size_t>(now)], troop);
        if (listed == kNotListed) insertRising(index.existing, troop);
    }
    listed = now;
}

void troopTableWritten() {
    for (CountryIndex& index : gIndex)
        index.made = false;
    for (CarriedIndex& index : gCarried)
        index.made = false;
}

CarriedTroopsScope::CarriedTroopsScope() {
    ++gCarriedScopes;
}

CarriedTroopsScope::~CarriedTroopsScope() {
    if (--gCarriedScopes > 0) return;
    for (CarriedIndex& index : gCarried)
        index = CarriedIndex{};
}

bool keptCarriedCandidates(WORD country, WORD match, std::vector<WORD>& out) {
    if (gCarriedScopes == 0 || country >= kTroopCountryCount) return false;
    CarriedIndex& index = gCarried[country];
    if (!index.made) makeCarried(country);
    out.clear();
    const auto first = std::ranges::lower_bound(index.entries, CarriedEntry{match, 0});
    for (auto at = first; at != index.entries.end() && at->match == match; ++at)
        out.push_back(at->troop);
#ifndef NDEBUG
    // A stale list stops here, as a stale index does in nextListed.
    std::vector<WORD> walked;
    if (troopRecords().allocated())
        for (WORD t = 0; t < kTroopCapacity[country]; ++t)
            if (const WORD field = carrierFieldOf(recordOf(country, t));
                field != 0 && static_cast<WORD>(field - 1) == match)
                walked.push_back(t);
    if (walked != out) {
        std::fprintf(stderr, "carried troops out of date: country %u, carrier %u\n", country, match);
        std::abort();
    }
#endif
    return true;
}

void troopCarrierWritten(WORD country, WORD troop) {
    if (gCarriedScopes == 0 || country >= kTroopCountryCount || troop >= kTroopCapacity[country]) return;
    CarriedIndex& index = gCarried[country];
    if (!index.made) return;
    std::erase_if(index.entries, [troop](const CarriedEntry& e) { return e.troop == troop; });
    if (!troopRecords().allocated()) return;
    if (const WORD field = carrierFieldOf(recordOf(country, troop)); field != 0) {
        const CarriedEntry entry{static_cast<WORD>(field - 1), troop};
        index.entries.insert(std::ranges::lower_bound(index.entries, entry), entry);
    }
}
