#include "data/event_references.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/troop_combat.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/state_resets.h"

namespace {

// A surname is matched on the name field's first four bytes.
constexpr std::size_t kSurnameBytes = 4;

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
        if (std::strlen(surname) < kSurnameBytes) continue;
        for (WORD no = 0; no < kCommanderCount; ++no) {
            const BYTE* name = pgetADname(no);
            // The last commander bearing the name stands.
            if (name != nullptr && std::memcmp(name, surname, kSurnameBytes) == 0)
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

// Unit types by the start of their short names. The four special submarines keep their first
// match (the refitted forms follow them); every other reference the last.
constexpr std::array<const char*, 20> kUnitRefNames = {
    "伊９００",     "伊６０１",     "伊５００",       "伊７０１",        "鹵獲戦艦",
    "不明",         "Ｚ44",         "ジークフリート", "ブレーメン",      "ブリュンヒルデ",
    "ホルス１６ｆ", "ホルス１６ｃ", "Ｆｌ３０２",     "Ｆｌ３１２",      "Ｆｗ１９０",
    "Ｍｅ２６２",   "Ｔａ１５２",   "特呂型",         "B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ", "Ｆｌ７２０"};
constexpr std::size_t kFirstMatchRefs = 4;

constexpr std::array<const char*, 53> kBaseRefCodes = {
    "TKY", "KRE", "HWI", "KPT", "SEZ", "PNM", "MNL", "GUM", "MND", "WKE", "SGP", "PBN", "RGN", "JRT",
    "SRB", "DHB", "SMA", "CMS", "LAM", "SDG", "NBG", "AHG", "FFG", "MJG", "WHH", "KIL", "NYK", "BSL",
    "HKN", "SFC", "DWN", "JLT", "MTS", "PLU", "THL", "NHA", "HNI", "IOJ", "SPN", "TPE", "SHI", "TRK",
    "WST", "NGY", "MRK", "SPR", "ANC", "VCV", "STL", "LOS", "PTL", "STT", "KSH"};

constexpr std::array<const char*, 9> kArmamentRefNames = {"対空噴進弾", "怪力線",         "爆雷",
                                                          "45cm魚雷",   "40mm機銃",       "対潜ロケット",
                                                          "誘導魚雷",   "30mm回転機関砲", "ン式弾"};
constexpr std::size_t kArmamentNameBytes = 6;

std::array<WORD, kUnitRefNames.size()> gUnitRefs = [] {
    std::array<WORD, kUnitRefNames.size()> refs{};
    refs.fill(kNoTypeRef);
    return refs;
}();
std::array<WORD, kBaseRefCodes.size()> gBaseRefs = [] {
    std::array<WORD, kBaseRefCodes.size()> refs{};
    refs.fill(kNoBaseRef);
    return refs;
}();
std::array<WORD, kArmamentRefNames.size()> gArmamentRefs = [] {
    std::array<WORD, kArmamentRefNames.size()> refs{};
    refs.fill(kNoTypeRef);
    return refs;
}();
const StateReset kStateReset(ResetStage::Values, [] {
    gUnitRefs.fill(kNoTypeRef);
    gBaseRefs.fill(kNoBaseRef);
    gArmamentRefs.fill(kNoTypeRef);
    gCommanderRefs.fill(kNoCommanderRef);
});

// The names compared over their own length (unit types, cut to the name field) or a fixed one.
bool startsWith(const BYTE* field, std::size_t fieldSize, const char* name, std::size_t bytes) {
    const std::size_t n = std::min(bytes, std::strlen(name));
    return field != nullptr && n <= fieldSize && std::memcmp(field, name, n) == 0;
}

// Like the commanders, every reference is looked up afresh so that one the new scenario lacks
// does not keep the previous scenario's number.
void resolveUnitRefs() {
    gUnitRefs.fill(kNoTypeRef);
    for (std::size_t r = 0; r < kUnitRefNames.size(); ++r) {
        const char* name = sj(kUnitRefNames[r]);
        for (WORD type = 0; type < kUnitTypeCount; ++type) {
            if (checkUDexistence(type) != 1 ||
                !startsWith(pgetUDsName(type), kUnitNameSize, name, kUnitNameSize))
                continue;
            gUnitRefs[r] = type;
            if (r < kFirstMatchRefs) break;
        }
    }
}

void resolveBaseRefs() {
    gBaseRefs.fill(kNoBaseRef);
    const WORD bases = std::min<WORD>(getSDnumBase(), kMaxBases);
    for (std::size_t r = 0; r < kBaseRefCodes.size(); ++r) {
        for (WORD b = 0; b < bases; ++b)
            if (startsWith(pgetBDnamebase(b), kBaseCodeBytes, kBaseRefCodes[r], kBaseCodeBytes))
                gBaseRefs[r] = b;
    }
}

void resolveArmamentRefs() {
    gArmamentRefs.fill(kNoTypeRef);
    // Each armament's name is made once, not once for every reference looked up.
    std::vector<std::array<char, kArmamentNameBufferSize>> names(kArmamentCount);
    for (WORD a = 0; a < kArmamentCount; ++a)
        getWDsName(a, names[a].data());
    for (std::size_t r = 0; r < kArmamentRefNames.size(); ++r) {
        const char* name = sj(kArmamentRefNames[r]);
        for (WORD a = 0; a < kArmamentCount; ++a) {
            if (startsWith(reinterpret_cast<const BYTE*>(names[a].data()), kArmamentNameBufferSize, name,
                           kArmamentNameBytes))
                gArmamentRefs[r] = a;
        }
    }
}

// Compared over these lengths, not the whole names: the names run on in the commander table.
struct AdmiralHitName {
    const char* name;
    std::size_t bytes;
};
constexpr std::array<AdmiralHitName, kAdmiralHitNameCount> kAdmiralHitNames = {{
    {"ﾌﾞﾗﾑﾌｨｰﾙﾄﾞ", 8},
    {"コートランド", 8},
    {"ウィンスレイ", 12},
    {"ヴァイスバッハ", 8},
    {"ザヴォロフ", 8},
}};
constexpr std::size_t kCommanderNameFieldBytes = 16;

constexpr std::array<const char*, kAirRaidKeyBaseCount> kAirRaidKeyBases = {"TKY", "KRE"};
constexpr std::array<const char*, kCountry1KeyBaseCount> kCountry1KeyBases = {"HWI", "SFC", "NYK", "WST"};

template <std::size_t N>
WORD lookUp(const std::array<const char*, N>& names, const std::array<WORD, N>& refs, const char* name,
            WORD none) {
    if (name == nullptr) return none;
    for (std::size_t r = 0; r < N; ++r)
        if (std::strcmp(names[r], name) == 0) return refs[r];
    return none;
}

} // namespace

void resolveEventReferences() {
    // The ray weapon that weapon slot 8 fires.
    resolveTDspecialArmament();
    resolveUnitRefs();
    resolveBaseRefs();
    resolveArmamentRefs();
    resolveCommanderRefs();
    if (getUDphase() == 4) withholdPhase4Types();
}

WORD getEventBaseRef(const char* code) {
    return lookUp(kBaseRefCodes, gBaseRefs, code, kNoBaseRef);
}

WORD getEventUnitTypeRef(const char* name) {
    return lookUp(kUnitRefNames, gUnitRefs, name, kNoTypeRef);
}

WORD getEventArmamentRef(const char* name) {
    return lookUp(kArmamentRefNames, gArmamentRefs, name, kNoTypeRef);
}

WORD getAirRaidKeyBase(int n) {
    return n >= 0 && n < kAirRaidKeyBaseCount ? getEventBaseRef(kAirRaidKeyBases[static_cast<std::size_t>(n)])
                                              : kNoBaseRef;
}

WORD getCountry1KeyBase(int n) {
    return n >= 0 && n < kCountry1KeyBaseCount
               ? getEventBaseRef(kCountry1KeyBases[static_cast<std::size_t>(n)])
               : kNoBaseRef;
}

WORD getB30TypeRef() {
    // Asked for each troop of a delegated battle: its place in the list is found when compiling.
    constexpr std::size_t kAt = [] {
        std::size_t r = 0;
        while (r < kUnitRefNames.size() && std::string_view(kUnitRefNames[r]) != "B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ")
            ++r;
        return r;
    }();
    static_assert(kAt < kUnitRefNames.size());
    return gUnitRefs[kAt];
}

std::optional<ProgressFlag> getAdmiralHitFlag(const BYTE* name) {
    if (name == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < kAdmiralHitNames.size(); ++i) {
        const char* wanted = sj(kAdmiralHitNames[i].name);
        const std::size_t bytes =
            std::min({kAdmiralHitNames[i].bytes, std::strlen(wanted), kCommanderNameFieldBytes});
        if (std::memcmp(name, wanted, bytes) == 0) return admiralHitFlag(i);
    }
    return std::nullopt;
}

BYTE getCommanderRef(int n) {
    return n >= 0 && n < kCommanderRefCount ? gCommanderRefs[static_cast<std::size_t>(n)] : kNoCommanderRef;
}

const char* commanderRefName(int n) {
    return n >= 0 && n < kCommanderRefCount ? sj(kCommanderSurnames[static_cast<std::size_t>(n)]) : nullptr;
}
