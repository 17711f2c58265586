// The commander references against the commander table the scenario files are made from: every
// reference the story names must find its commander, and the phase scripts' roles must match.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "strategy/base_networks.h"
#include "support/combat_fixture.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

namespace fs = std::filesystem;

// std::getline drops a trailing empty field, so a line ending in a tab gets one added back:
// "a\tb\t" gives "a", "b" and "". An empty line gives no fields.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

struct Row {
    std::string name;
    int ref;
    std::set<std::string> roles;
};

// The rows of the commander table that carry a reference; false when the table is not there.
bool readCommanders(std::vector<Row>& rows) {
    // The table is read from the source tree, not from the built data.
    const fs::path file = fs::path(QORV_SOURCE_DIR) / "content/world/commanders.tsv";
    if (!fs::exists(file)) return false;
    std::stringstream text(qorv::test::readFileBytes(file));
    std::string line;
    std::map<std::string, std::size_t> column;
    while (std::getline(text, line)) {
        // Lines ending in CR LF lose the CR, so the last field compares cleanly.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        // The first line that is neither empty nor a comment is the header, mapping each column
        // name to its index; a header without name, ref and roles makes the whole read fail.
        if (column.empty()) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                column[fields[i]] = i;
            if (!column.count("name") || !column.count("ref") || !column.count("roles")) return false;
            continue;
        }
        // A row shorter than the header reads an empty string for any missing column.
        auto field = [&](const char* name) {
            const std::size_t i = column[name];
            return i < fields.size() ? fields[i] : std::string();
        };
        // Rows with an empty ref are skipped, so rows holds only the commanders the story refers
        // to; a ref that is not a number makes std::stoi throw.
        if (field("ref").empty()) continue;
        Row row{field("name"), std::stoi(field("ref")), {}};
        std::stringstream roles(field("roles"));
        std::string role;
        while (std::getline(roles, role, ','))
            row.roles.insert(role);
        rows.push_back(row);
    }
    return true;
}

TEST(CommanderReferences, TheScenarioCommandersBearTheNamesTheReferencesLookFor) {
    std::vector<Row> rows;
    if (!readCommanders(rows)) QORV_MISSING("no commander table with references in content/world");
    // Each ref must lie in range and appear once, so the size check after the loop proves that
    // every number from 0 to kCommanderRefCount - 1 is used.
    std::set<int> seen;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_GE(row.ref, 0);
        ASSERT_LT(row.ref, kCommanderRefCount);
        EXPECT_TRUE(seen.insert(row.ref).second) << "reference " << row.ref << " twice";
        // The first four CP932 bytes (two double-byte characters of a kanji or kana name) are
        // compared with the name the reference looks for.
        const std::string name = utf8ToCp932(row.name);
        ASSERT_GE(name.size(), 4u);
        EXPECT_EQ(name.substr(0, 4), std::string(commanderRefName(row.ref), 4));

        // A commander carries lost_in_phase6 or lost_in_phase7 exactly when its ref is in that
        // phase's list, and new_head_phase6 exactly when its ref is kPhase6NewHeadRef.
        const bool lost6 =
            std::find(kPhase6LostRefs.begin(), kPhase6LostRefs.end(), row.ref) != kPhase6LostRefs.end();
        const bool lost7 =
            std::find(kPhase7LostRefs.begin(), kPhase7LostRefs.end(), row.ref) != kPhase7LostRefs.end();
        EXPECT_EQ(row.roles.count("lost_in_phase6") == 1, lost6);
        EXPECT_EQ(row.roles.count("lost_in_phase7") == 1, lost7);
        EXPECT_EQ(row.roles.count("new_head_phase6") == 1, row.ref == kPhase6NewHeadRef);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCommanderRefCount))
        << "every reference names a commander";
}

// Campaign 1 (phase 4) withholds the special submarines and the last designs by name, exactly.
TEST(WithheldTypes, PhaseFourMakesTheNamedTypesUnbuildable) {
    const fs::path dir = qorv::test::makeScratchDir("withheld_types");
    ASSERT_EQ(allocUserData(), 1);
    clearUserData();
    using namespace unit_field;
    // Only two of the four names are withheld, and each of the others is longer or shorter than a
    // withheld name, so neither a longer nor a shorter name is caught.
    qorv::test::setUpUnitTypes(dir, {
                                        qorv::test::UnitRecord(0x21, 0, "伊５００型").u16(kEnter, 120),
                                        qorv::test::UnitRecord(0x21, 0, "伊５００型改").u16(kEnter, 130),
                                        qorv::test::UnitRecord(0x85, 0, "鳴門型").u16(kEnter, 140),
                                        qorv::test::UnitRecord(0x87, 0, "特呂").u16(kEnter, 150),
                                    });
    for (BYTE phase : {3, 4}) {
        SCOPED_TRACE(static_cast<int>(phase));
        setUDphase(phase);
        resolveEventReferences();
        const bool withheld = phase == 4;
        // In phase 3 every entry value stays; in phase 4 the withheld types read 60000.
        EXPECT_EQ(getUDnEnter(0), withheld ? 60000 : 120);
        EXPECT_EQ(getUDnEnter(1), 130) << "another name";
        EXPECT_EQ(getUDnEnter(2), withheld ? 60000 : 140);
        EXPECT_EQ(getUDnEnter(3), 150) << "a shorter name";
    }
    // The unit types are torn down before the user data, the reverse of setup.
    qorv::test::tearDownTinyUnits();
    freeUserData();
}

} // namespace

namespace {

// The base name field is 16 bytes; it is cut at its first zero and turned from CP932 into UTF-8. A
// null pointer gives an empty string.
std::string baseName(WORD base) {
    const BYTE* name = pgetBDnameBase(base);
    if (name == nullptr) return {};
    const std::string text(reinterpret_cast<const char*>(name), 16);
    return cp932ToUtf8(text.substr(0, text.find('\0')));
}

// listBDseaNetwork fills only the first count entries, so the search stops there rather than
// reading entries left from an earlier call.
bool listed(std::span<const NetworkEntry> entries, int count, WORD base) {
    for (int i = 0; i < count; ++i)
        if (entries[static_cast<std::size_t>(i)].base == base) return true;
    return false;
}

bool contentBuilt() {
    // Both the environment variable and the built scenario file must be there, or the content
    // tests report missing data instead of failing.
    const char* built = std::getenv("QORV_SRCPATH");
    return built != nullptr && fs::exists(fs::path(built) / "game/scen002.ktq");
}

// The regular game of the content: the codes the story names find their bases, and America's
// ships pass Panama only while it is open.
TEST(ContentReferences, TheRegularGameFindsItsCodedBasesAndClosesPanama) {
    if (!contentBuilt()) QORV_MISSING("the build's data tree is not made");
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadScenarioNo(1), 1) << ::testing::PrintToString(qorv::test::reportedErrors());
    // KPT and PNM must resolve once scenario 1 is loaded, while a code the references never look
    // for resolves to kNoBaseRef.
    const WORD kpt = getEventBaseRef("KPT");
    const WORD pnm = getEventBaseRef("PNM");
    ASSERT_NE(kpt, kNoBaseRef);
    ASSERT_NE(pnm, kNoBaseRef);
    EXPECT_EQ(baseName(kpt), "小笠原");
    EXPECT_EQ(baseName(pnm), "パナマ");
    EXPECT_EQ(getEventBaseRef("XYZ"), kNoBaseRef) << "a code the references do not look for";
    EXPECT_NE(getEventUnitTypeRef("伊９００"), kNoTypeRef);
    EXPECT_NE(getEventArmamentRef("45cm魚雷"), kNoTypeRef);

    std::array<NetworkEntry, kNetworkCapacity> entries{};
    // The network is listed from country 1's home base, and the same array is filled anew by each
    // call. Panama is in the sea network while PanamaClosed is down and drops out once it is
    // raised.
    const WORD home = getCDnoBase(1);
    resetUDfGlobal(ProgressFlag::PanamaClosed);
    EXPECT_TRUE(listed(entries, listBDseaNetwork(1, home, entries), pnm));
    setUDfGlobal(ProgressFlag::PanamaClosed);
    EXPECT_FALSE(listed(entries, listBDseaNetwork(1, home, entries), pnm));
    exitModules();
}

} // namespace

namespace {

using EventReferencesTest = qorv::test::CombatTest;

void setCode(WORD base, const char* code) {
    // Writes only the three code bytes at the start of the base's name field, with no terminator.
    std::copy_n(code, 3, pgetBDnamebase(base));
}

// Base 0 is a real base: a code the scenario lacks must not find it. The last base bearing a code
// stands, as for every reference.
TEST_F(EventReferencesTest, KeyBasesAndTheBomberAreNoneUntilARecordBearsThem) {
    // Before any base or type bears a name, every index answers none, even the one before the
    // first and the one past the last.
    resolveEventReferences();
    for (int n = -1; n <= kAirRaidKeyBaseCount; ++n)
        EXPECT_EQ(getAirRaidKeyBase(n), kNoBaseRef) << n;
    for (int n = -1; n <= kCountry1KeyBaseCount; ++n)
        EXPECT_EQ(getCountry1KeyBase(n), kNoBaseRef) << n;
    EXPECT_EQ(getB30TypeRef(), kNoTypeRef);

    // Base 0 bearing TKY makes air-raid key 0 resolve to base 0, so 0 counts as a found base and
    // not as none. KRE is borne by bases 1 and 2, and the later one, 2, is kept. With no HWI,
    // country key 0 stays none, while WST on base 3 gives key 3.
    setCode(0, "TKY");
    setCode(1, "KRE");
    setCode(2, "KRE");
    setCode(3, "WST");
    BYTE* name = pgetUDsName(qorv::test::combat_unit::kTransport);
    // "B-30" is four bytes and the eleven half-width katakana one byte each, 15 in CP932; the name
    // field is zeroed first, so the bytes after them are zeros.
    const std::string b30 = utf8ToCp932("B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ");
    ASSERT_EQ(b30.size(), 15u);
    std::fill_n(name, kUnitNameSize, BYTE{0});
    std::copy(b30.begin(), b30.end(), name);
    resolveEventReferences();
    EXPECT_EQ(getAirRaidKeyBase(0), 0);
    EXPECT_EQ(getAirRaidKeyBase(1), 2);
    EXPECT_EQ(getCountry1KeyBase(0), kNoBaseRef);
    EXPECT_EQ(getCountry1KeyBase(3), 3);
    EXPECT_EQ(getB30TypeRef(), qorv::test::combat_unit::kTransport);
}

// Each of the five names over its own length: 8 bytes but for ウィンスレイ's 12.
TEST_F(EventReferencesTest, AdmiralHitFlagsCompareEachNameOverItsOwnLength) {
    struct Case {
        const char* name;
        int flag;
    };
    // A name matches when its first bytes equal an admiral's over that admiral's own length. That
    // length is 8 half-width bytes for the first name, 4 kana (8 bytes) for most, and 6 kana (12
    // bytes) for ウィンスレイ. So longer names still match, ヴァイスマン shares the 8 bytes of ヴァイス, ウィンスレー
    // differs inside its 12, and ﾌﾞﾗﾑﾌｨｰ (7 bytes), コート and ザヴォ (6 each) are too short.
    const Case cases[] = {
        {"ﾌﾞﾗﾑﾌｨｰﾙﾄﾞ", 50},     {"ﾌﾞﾗﾑﾌｨｰﾙ", 50},       {"ﾌﾞﾗﾑﾌｨｰ", 0},
        {"コートランド", 51},   {"コートラス", 51},     {"コート", 0},
        {"ウィンスレイ", 52},   {"ウィンスレイ卿", 52}, {"ウィンスレー", 0},
        {"ヴァイスバッハ", 53}, {"ヴァイスマン", 53},   {"ザヴォロフ", 54},
        {"ザヴォ", 0},          {"鷹野　宗一郎", 0},    {"", 0},
    };
    // The flag's number, which a saved game keeps (0 for none).
    const auto number = [](const BYTE* name) {
        const std::optional<ProgressFlag> flag = getAdmiralHitFlag(name);
        return flag ? int{flagNumber(*flag)} : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each name is copied into a zeroed 16-byte field like a commander's and cut at 16 bytes.
        std::array<BYTE, 16> field{};
        const std::string name = utf8ToCp932(c.name);
        std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
        EXPECT_EQ(number(field.data()), c.flag);
    }
    EXPECT_EQ(number(nullptr), 0);
    EXPECT_EQ(number(pgetADname(2)), 52) << "the fixture's ウィンスレイ";
    EXPECT_EQ(number(pgetADname(3)), 53) << "the fixture's ヴァイスバッハ";
}

// Every scenario of the content holds each base the battles name, the bomber and the five
// admirals, each once, so that none is looked up as another or found twice.
TEST(ContentReferences, EveryScenarioHoldsTheBattlesBasesBomberAdmiralsAndStoryReferences) {
    if (!contentBuilt()) QORV_MISSING("the build's data tree is not made");
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    // These are the codes the key bases resolve from; each must be borne by exactly one base and
    // resolve to that base.
    const char* codes[] = {"TKY", "KRE", "HWI", "SFC", "NYK", "WST", "BSL", "PNM", "LAM", "NBG", "AHG"};
    const std::string b30 = utf8ToCp932("B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ");
    // Scenarios 0 to 8 load by number, and 9 stands for the taiman scenario.
    for (int scenario = 0; scenario <= 9; ++scenario) {
        SCOPED_TRACE(scenario == 9 ? std::string("taiman") : scenarioFileName(scenario));
        ASSERT_EQ(scenario == 9 ? loadTaimanScenario() : loadScenarioNo(scenario), 1)
            << ::testing::PrintToString(qorv::test::reportedErrors());
        const WORD bases = getSDnumBase();
        for (const char* code : codes) {
            SCOPED_TRACE(code);
            int bearing = 0;
            for (WORD b = 0; b < bases; ++b)
                bearing += std::memcmp(pgetBDnamebase(b), code, 3) == 0 ? 1 : 0;
            EXPECT_EQ(bearing, 1);
            const WORD ref = getEventBaseRef(code);
            ASSERT_LT(ref, bases);
            EXPECT_EQ(std::memcmp(pgetBDnamebase(ref), code, 3), 0);
        }
        // The key-base lookups must give the same bases as looking the codes up directly.
        EXPECT_EQ(getAirRaidKeyBase(0), getEventBaseRef("TKY"));
        EXPECT_EQ(getAirRaidKeyBase(1), getEventBaseRef("KRE"));
        EXPECT_EQ(getCountry1KeyBase(0), getEventBaseRef("HWI"));
        EXPECT_EQ(getCountry1KeyBase(1), getEventBaseRef("SFC"));
        EXPECT_EQ(getCountry1KeyBase(2), getEventBaseRef("NYK"));
        EXPECT_EQ(getCountry1KeyBase(3), getEventBaseRef("WST"));

        int bombers = 0;
        // Counts only existing types whose name starts with the 15 bytes: exactly one must, and
        // the bomber reference must be type 219.
        for (WORD type = 0; type < kUnitTypeCount; ++type)
            bombers +=
                checkUDexistence(type) == 1 && std::memcmp(pgetUDsName(type), b30.data(), b30.size()) == 0;
        EXPECT_EQ(bombers, 1);
        EXPECT_EQ(getB30TypeRef(), 219);

        // What the story and the fixed rules look up by name finds its record in every scenario.
        for (const char* code : {"TKY", "KRE", "HWI", "KPT", "SEZ", "PNM", "MNL", "GUM", "MND", "WKE", "SGP",
                                 "PBN", "RGN", "JRT", "SRB", "DHB", "SMA", "CMS", "LAM", "SDG", "NBG", "AHG",
                                 "FFG", "MJG", "WHH", "KIL", "NYK", "BSL", "HKN", "SFC", "DWN", "JLT", "MTS",
                                 "PLU", "THL", "NHA", "HNI", "IOJ", "SPN", "TPE", "SHI", "TRK", "WST", "NGY",
                                 "MRK", "SPR", "ANC", "VCV", "STL", "LOS", "PTL", "STT", "KSH"})
            EXPECT_NE(getEventBaseRef(code), kNoBaseRef) << code;
        for (const char* name :
             {"伊９００",     "伊６０１",     "伊５００",       "伊７０１",        "鹵獲戦艦",
              "不明",         "Ｚ44",         "ジークフリート", "ブレーメン",      "ブリュンヒルデ",
              "ホルス１６ｆ", "ホルス１６ｃ", "Ｆｌ３０２",     "Ｆｌ３１２",      "Ｆｗ１９０",
              "Ｍｅ２６２",   "Ｔａ１５２",   "特呂型",         "B-30ｽｰﾊﾟｰﾌｫｰﾄﾚｽ", "Ｆｌ７２０"})
            EXPECT_NE(getEventUnitTypeRef(name), kNoTypeRef) << name;
        for (const char* name : {"対空噴進弾", "怪力線", "爆雷", "45cm魚雷", "40mm機銃", "対潜ロケット",
                                 "誘導魚雷", "30mm回転機関砲", "ン式弾"})
            EXPECT_NE(getEventArmamentRef(name), kNoTypeRef) << name;
        for (int n = 0; n < kCommanderRefCount; ++n)
            EXPECT_NE(getCommanderRef(n), kNoCommanderRef) << "commander reference " << n;

        // For each admiral name row, exactly one commander number may raise that row's flag.
        for (std::size_t row = 0; row < kAdmiralHitNameCount; ++row) {
            int admirals = 0;
            for (WORD no = 0; no < kCommanderCount; ++no)
                admirals += getAdmiralHitFlag(pgetADname(no)) == admiralHitFlag(row) ? 1 : 0;
            EXPECT_EQ(admirals, 1) << "admiral " << row;
        }
    }
    exitModules();
}

} // namespace
