#include "flow/event_references.h"

#include <array>
#include <cstring>

#include "data/commander_table.h"
#include "data/game_state.h"
#include "data/troop_combat.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"

namespace {

constexpr std::size_t kCommanderNameBytes = 4;

// Surnames of the story's commanders, in reference order (the commander table of the scenario
// files carries the same order in its "ref" column).
constexpr std::array<const char*, kCommanderRefCount> kCommanderSurnames = {
    "鷹野", "篠原", "桐生", "ウィ", "葛城", "ﾌﾞﾗﾑ", "三柳", "瀬尾", "日向", "相良", "雨宮", "志摩", "南条",
};

std::array<BYTE, kCommanderRefCount> gCommanderRefs = [] {
    std::array<BYTE, kCommanderRefCount> refs{};
    refs.fill(kNoCommanderRef);
    return refs;
}();

// Every reference is looked up afresh: one the new scenario's table does not name must not keep
// the number of another commander from the scenario before.
void resolveCommanderRefs() {
    gCommanderRefs.fill(kNoCommanderRef);
    for (std::size_t r = 0; r < kCommanderSurnames.size(); ++r) {
        const char* surname = sj(kCommanderSurnames[r]);
        if (std::strlen(surname) < kCommanderNameBytes) continue;
        for (WORD no = 0; no < kCommanderCount; ++no) {
            const BYTE* name = pgetADname(no);
            // The last commander bearing the name stands.
            if (name != nullptr && std::memcmp(name, surname, kCommanderNameBytes) == 0)
                gCommanderRefs[r] = static_cast<BYTE>(no);
        }
    }
}

// Campaign 1 (phase 4) is fought without the special submarines and the last designs: they can
// never be built there.
constexpr std::array<const char*, 7> kPhase4Withheld = {
    "伊５００型", "伊６０１型", "伊７０１型", "伊９００型", "伊１０００型", "鳴門型", "特呂型"};
constexpr WORD kWithheldEntry = 60000;

bool nameIs(const BYTE* field, const char* name) {
    const std::size_t n = std::strlen(name);
    if (field == nullptr || n > kUnitNameSize || std::memcmp(field, name, n) != 0) return false;
    return n == kUnitNameSize || field[n] == 0;
}

void withholdPhase4Types() {
    for (const char* utf8 : kPhase4Withheld) {
        const char* name = sj(utf8);
        for (WORD type = 0; type < kUnitTypeCount; ++type) {
            if (checkUDexistence(type) == 1 && nameIs(pgetUDsName(type), name))
                setUDnEnter(type, kWithheldEntry);
        }
    }
}

} // namespace

void resolveEventReferences() {
    // The ray weapon that weapon slot 8 fires.
    resolveTDspecialArmament();
    resolveCommanderRefs();
    if (getUDphase() == 4) withholdPhase4Types();
    // The bases and unit types that the event scripts name come with the event interpreter; until
    // it exists nothing reads them.
}

BYTE getCommanderRef(int n) {
    return n >= 0 && n < kCommanderRefCount ? gCommanderRefs[static_cast<std::size_t>(n)] : kNoCommanderRef;
}

const char* commanderRefName(int n) {
    return n >= 0 && n < kCommanderRefCount ? sj(kCommanderSurnames[static_cast<std::size_t>(n)]) : nullptr;
}
