// The terrain design of content/terrain and the files the terrain maker makes from it: the rules
// of each set, the reader's and checker's messages for a broken table, and the flag file and open
// sea map as the game loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tables/terrain_tables.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tables::TerrainLook;

// Every table below is read from the content tree in the source folder, not from a built copy, so
// these tests check the design as shipped.
const fs::path kContent = fs::path(QORV_SOURCE_DIR) / "content";

// Reads the shipped table of one set through the same reader the maker uses; a failed read is
// recorded as a test failure, but the design is still returned so that the caller's checks run on
// whatever was read.
tables::TerrainSetDesign shippedSet(int set) {
    tables::TerrainSetDesign design;
    std::vector<std::string> errors;
    const std::string file = tables::terrainSource(set);
    const std::string text = qorv::test::readFileBytes(kContent / file);
    EXPECT_TRUE(tables::readTerrainSet(text, file, design, errors)) << testing::PrintToString(errors);
    return design;
}

// Looks are compared by name rather than by enum, so a mismatch prints which look a code got.
std::string lookOf(const tables::TerrainCode& code) {
    return std::string(tables::terrainLookName(code.look));
}

// For each set: code 0 is deep sea, the set's plain-ground code is open ground, and each of the 80
// codes is either the building the case names or no building kind at all; the checker must then
// accept the whole set.
TEST(TerrainDesign, EachSetHasItsPlainGroundAndBuildingCellsWhereTheBuildingTableSays) {
    // Sets 0 and 1 share these four port cells; set 2 has its port elsewhere, and set 3 keeps only
    // 48 as a port.
    const std::map<int, std::string> ports = {{48, "port"}, {49, "port"}, {50, "port"}, {51, "port"}};
    const std::map<int, std::string> common = {
        {52, "airfield"}, {53, "radar"}, {54, "fuel tanks"}, {55, "headquarters"}, {60, "battery"}};
    struct Case {
        int set;
        int plainGround;
        std::map<int, std::string> buildings; // beyond the common ones
    };
    // `extra` is taken by copy, and `insert` never overwrites a key, so a case's own entry for 48
    // to 51 wins over the shared ports.
    auto with = [&](std::map<int, std::string> extra, bool fourPorts) {
        if (fourPorts) extra.insert(ports.begin(), ports.end());
        return extra;
    };
    // Case fields: the set, the code that must look like open ground, and the buildings beyond the
    // common five.
    const Case cases[] = {
        {0, 2, with({{56, "factory"}, {58, "special works"}}, true)},
        {1, 1, with({{56, "factory"}}, true)},
        {2, 1, with({{61, "port"}, {62, "lock"}}, false)},
        {3, 2,
         with({{48, "port"},
               {49, "capital"},
               {50, "capital"},
               {51, "capital"},
               {56, "factory"},
               {57, "key factory"},
               {59, "capital"}},
              false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set);
        const auto design = shippedSet(c.set);
        std::map<int, std::string> buildings = c.buildings;
        // `insert` keeps the case's entries, so a common code named again by a case would keep the
        // case's name.
        buildings.insert(common.begin(), common.end());
        EXPECT_EQ(lookOf(design[0]), "deep sea");
        EXPECT_EQ(lookOf(design[c.plainGround]), "open ground");
        for (int code = 0; code < 80; ++code) {
            const auto it = buildings.find(code);
            if (it != buildings.end()) {
                EXPECT_EQ(lookOf(design[code]), it->second) << code;
            } else {
                // A code outside the list must not be a building of any kind, not merely a
                // different building.
                EXPECT_EQ(tables::terrainLookBuildingKind(design[code].look), BuildingKind::None)
                    << code << " " << lookOf(design[code]);
            }
        }
        std::vector<std::string> errors;
        EXPECT_TRUE(tables::checkTerrainDesign(c.set, design, "set", errors))
            << testing::PrintToString(errors);
    }
}

TEST(TerrainDesign, FlagsFollowTheLookAndOnlyBeachesTakeLandings) {
    // Looks missing from this map must carry exactly aircraft and others; for example, a forest
    // code expects `kTerrainAircraft | kTerrainOthers` with no ship, submarine or landing flag.
    const std::map<std::string, WORD> byLook = {
        {"deep sea", kTerrainShips | kTerrainSubmarines | kTerrainAircraft},
        {"shallows", kTerrainShips | kTerrainSubmarines | kTerrainAircraft},
        {"beach", kTerrainAircraft | kTerrainOthers | kTerrainLanding},
        {"port", kTerrainShips | kTerrainSubmarines | kTerrainAircraft | kTerrainOthers},
    };
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(testing::Message() << "set " << set);
        const auto design = shippedSet(set);
        std::set<std::string> looks;
        for (int code = 0; code < 80; ++code) {
            const auto& c = design[code];
            looks.insert(lookOf(c));
            const auto it = byLook.find(lookOf(c));
            EXPECT_EQ(c.flags, it != byLook.end() ? it->second : WORD{kTerrainAircraft | kTerrainOthers})
                << code << " " << c.name;
            // The landing search's sea is what admits ships and submarines alike.
            EXPECT_EQ((c.flags & kTerrainShips) != 0, (c.flags & kTerrainSubmarines) != 0) << code;
        }
        // Each set must use all four of these looks somewhere among its 80 codes.
        for (const char* needed : {"deep sea", "shallows", "beach", "open ground"})
            EXPECT_TRUE(looks.count(needed)) << needed;
    }
}

TEST(TerrainDesign, CoverIsTheGamesTableAndTheLookFollowsIt) {
    // Each cover value with the non-building looks allowed for it; `at` throws for any other cover
    // value, and gtest reports that as a failure of the test.
    const std::map<int, std::set<std::string>> looksOfCover = {
        {0, {"deep sea", "shallows", "beach", "open ground"}},
        {20, {"brush", "fields", "town"}},
        {38, {"forest", "jungle", "broken hills"}},
        {55, {"mountains", "rock"}},
    };
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(testing::Message() << "set " << set);
        const auto design = shippedSet(set);
        for (int code = 0; code < 80; ++code) {
            const auto& c = design[code];
            // The design's cover must equal the game's own cover lookup for the same set and code,
            // so the table and the game cannot drift apart.
            EXPECT_EQ(c.cover, getTerrainCover(static_cast<WORD>(set), static_cast<BYTE>(code))) << code;
            if (tables::terrainLookBuildingKind(c.look) == BuildingKind::None) {
                EXPECT_TRUE(looksOfCover.at(c.cover).count(lookOf(c)))
                    << code << " " << lookOf(c) << " " << c.cover;
            }
        }
        EXPECT_EQ(design[55].cover, 38) << "the headquarters";
    }
    // In set 3 the capital cells take the mountain cover of 55, not the building cover of 38.
    const auto capitals = shippedSet(3);
    for (int code : {49, 50, 51, 59})
        EXPECT_EQ(capitals[code].cover, 55) << code;
}

// A table of all 80 codes of set 0 as shipped, with one row replaced.
std::string setZeroWith(int code, const std::string& row) {
    // The search for "\n" followed by the code and a tab finds the row that starts with that code,
    // never a header or a cell in the middle of a row; for code 7, everything from "7\t" up to the
    // next newline is replaced, and both newlines are kept.
    std::string text = qorv::test::readFileBytes(kContent / tables::terrainSource(0));
    const std::string start = "\n" + std::to_string(code) + "\t";
    const auto at = text.find(start);
    const auto end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + row + text.substr(end);
}

// Rows that break the format must fail the reader with a file:line message, and rows that read but
// break a rule must fail the checker with a message naming the code.
TEST(TerrainDesign, BrokenTablesAreReportedByFileAndLineOrCode) {
    struct Case {
        const char* what;
        std::string text;
        // Only a prefix of the first error is compared, so the reader may add detail after it.
        std::string message; // the only one expected
        bool readable;       // the reader takes it; the rules do not
    };
    const Case cases[] = {
        {"unknown look", setZeroWith(7, "7\tvillage\thamlet\tAD\t20"), "set0.tsv:10: no look \"hamlet\"",
         false},
        {"flag letter twice", setZeroWith(7, "7\tvillage\ttown\tADD\t20"), "set0.tsv:10: flags are letters",
         false},
        {"cover not a number", setZeroWith(7, "7\tvillage\ttown\tAD\tx"), "set0.tsv:10: the cover is 0 to 99",
         false},
        {"code twice", setZeroWith(7, "6\tvillage\ttown\tAD\t20"), "set0.tsv:10: code 6 is already", false},
        {"no header", "", "set0.tsv: no header line", false},
        {"sea that turns away submarines", setZeroWith(5, "5\tshallows\tshallows\tSA\t0"),
         "set0.tsv: code 5: shallows takes flags SUA", true},
        {"landing off a beach", setZeroWith(2, "2\tgrassland\topen ground\tADL\t0"),
         "set0.tsv: code 2: open ground takes flags AD", true},
        {"a building where the set has none", setZeroWith(57, "57\tworks\tfactory\tAD\t0"),
         "set0.tsv: code 57: names no building in this set", true},
        {"a building cell that looks like land", setZeroWith(58, "58\tfield\tfields\tAD\t20"),
         "set0.tsv: code 58: is the cell of building kind 9: look \"special works\"", true},
        {"cover off the table", setZeroWith(1, "1\tpine forest\tforest\tAD\t20"),
         "set0.tsv: code 1: the cover is 38", true},
        {"a look that does not match the cover", setZeroWith(6, "6\tfields\tforest\tAD\t20"),
         "set0.tsv: code 6: forest gives cover 38, not 20", true},
        {"open ground as the sea", setZeroWith(0, "0\tmud\topen ground\tAD\t0"),
         "set0.tsv: code 0: must be deep sea", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables::TerrainSetDesign design;
        std::vector<std::string> errors;
        // The reader must accept exactly the rows marked readable, and reject every other case.
        const bool read = tables::readTerrainSet(c.text, "set0.tsv", design, errors);
        EXPECT_EQ(read, c.readable);
        if (read) {
            // The checker runs only on a design that was read, and adds its messages to the same
            // list after any from the reader.
            EXPECT_FALSE(tables::checkTerrainDesign(0, design, "set0.tsv", errors));
        }
        // A row that cannot be read leaves its code missing as well.
        ASSERT_FALSE(errors.empty());
        // A `rfind` at position 0 is a prefix test: it succeeds only when the first error starts
        // with the expected message.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
        // A readable case must raise its one rule error alone; an unreadable row may add further
        // errors, such as its code being missing, so no count is checked for it.
        if (c.readable) {
            EXPECT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        }
    }
}

// The maker runs once for the whole suite into a scratch folder; each test then starts the
// tactical map module and works inside the made game folder, so the game's loaders read the files
// just made.
class TerrainFilesTest : public qorv::test::TinyScenarioTest {
  protected:
    static void SetUpTestSuite() {
        out_ = qorv::test::makeScratchDir("terrain_maker");
        // `--only terrain` restricts mkdata to the terrain files, and any failure stops the whole
        // suite here.
        ASSERT_EQ(qorv::test::runTool("mkdata", {"--only", "terrain", kContent, out_}).exitCode, 0);
    }
    void SetUp() override {
        TinyScenarioTest::SetUp();
        ASSERT_EQ(initTacMap(), 1);
        // The working folder is switched after the map module starts; `TearDown` undoes these
        // steps in the reverse order.
        inMade_ = std::make_unique<qorv::test::CwdGuard>((out_ / "game").string());
    }
    void TearDown() override {
        inMade_.reset();
        exitTacMap();
        TinyScenarioTest::TearDown();
    }

    static fs::path out_;
    std::unique_ptr<qorv::test::CwdGuard> inMade_;
};

// The static folder is defined outside the class, since it is not an inline member.
fs::path TerrainFilesTest::out_;

// The data tree the build made must hold byte-for-byte the same flag and map files as this fresh
// run of the maker.
TEST_F(TerrainFilesTest, TheDataTreeHoldsTheFilesAsTheMakerMakesThem) {
    for (const char* name : {"LAND.KTQ", "TACMAP.KTQ"}) {
        SCOPED_TRACE(name);
        const fs::path built = fs::path(QORV_DATA_DIR) / "game" / name;
        ASSERT_TRUE(fs::exists(built));
        EXPECT_EQ(qorv::test::readFileBytes(built), qorv::test::readFileBytes(out_ / "game" / name));
    }
}

TEST_F(TerrainFilesTest, TheFlagFileHoldsEachSetByDayAndAgainByNight) {
    const std::string land = qorv::test::readFileBytes(out_ / "game/LAND.KTQ");
    // The flag file holds eight records: sets 0 to 3 by day, then the same four again at 4 to 7
    // for night, and the night copy must equal the day record.
    ASSERT_EQ(land.size(), 8 * kLandRecordSize);
    for (int set = 0; set < 4; ++set) {
        SCOPED_TRACE(set);
        EXPECT_EQ(land.substr(set * kLandRecordSize, kLandRecordSize),
                  land.substr((set + 4) * kLandRecordSize, kLandRecordSize));
        const auto design = shippedSet(set);
        // Adding 4 loads the set's night record, so the flags are checked through both copies the
        // game can load.
        for (WORD night : {0, 4}) {
            loadLandTable(static_cast<WORD>(set + night));
            for (WORD code = 0; code < kTerrainCount; ++code) {
                const WORD flags = design[code].flags;
                // Each of the unit masks 0x80, 0x20, 0x40 and 0x01 must be admitted exactly when
                // the design sets the flag paired with it here, and a landing must be allowed only
                // on codes with the landing flag.
                ASSERT_EQ(checkMGmove(code, 0x80), (flags & kTerrainShips) != 0 ? 1 : 0) << code;
                ASSERT_EQ(checkMGmove(code, 0x20), (flags & kTerrainSubmarines) != 0 ? 1 : 0) << code;
                ASSERT_EQ(checkMGmove(code, 0x40), (flags & kTerrainAircraft) != 0 ? 1 : 0) << code;
                ASSERT_EQ(checkMGmove(code, 0x01), (flags & kTerrainOthers) != 0 ? 1 : 0) << code;
                ASSERT_EQ(checkMGlanding(code), (flags & kTerrainLanding) != 0 ? 1 : 0) << code;
            }
        }
    }
    // Loading all eight records must not have reported any error.
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

TEST_F(TerrainFilesTest, TheOpenSeaMapLetsShipsInOneCellFromTheEdgeBehindTheirHeading) {
    setUDdayStep(5); // a night battle: the night record loads too
    // Open sea map 0 must load, use terrain set 0, and hold code 0, deep sea, in every cell.
    loadTacMap(0);
    ASSERT_EQ(checkMCmapLoaded(), 1);
    EXPECT_EQ(getMCterrainSet(), 0);
    for (WORD y = 0; y < kTacMapSide; ++y)
        for (WORD x = 0; x < kTacMapSide; ++x)
            ASSERT_EQ(getMCcode(x, y), 0) << x << "," << y;
    // heading -> cell (x, y): 0 bottom middle, then clockwise round the edges
    const int cells[8][2] = {{32, 62}, {1, 62}, {1, 32}, {1, 1}, {32, 1}, {62, 1}, {62, 32}, {62, 62}};
    for (WORD d = 0; d < 8; ++d) {
        WORD ship = 0xFFFF, division = 0xFFFF;
        // A position is packed with x in the low byte and y in the high byte, so heading 0 expects
        // 32 | 62 << 8; the `0xFFFF` start shows whether the call wrote anything at all.
        getMCpos(0, d, &ship);
        getMCpos(1, d, &division);
        EXPECT_EQ(ship & 0xFF, cells[d][0]) << d;
        EXPECT_EQ(ship >> 8, cells[d][1]) << d;
        // The second kind of unit is placed at 0 for every heading on this map.
        EXPECT_EQ(division, 0) << d;
    }
    // Deep sea must take a mask holding the ship bit, and submarines, but not others.
    EXPECT_EQ(checkMGmove(getMCcode(5, 5), 0x90), 1);
    EXPECT_EQ(checkMGmove(getMCcode(5, 5), 0x20), 1);
    EXPECT_EQ(checkMGmove(getMCcode(5, 5), 0x01), 0);
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
