/*
 * Tests the tactical map. loadTacMap reads one entry of the map archive into 64 by 64 terrain
 * cells, eight ship and eight division entry cells and a terrain set, and loads the flag record
 * for that set from the land file. A separate mark layer holds landing, redraw, submarine and
 * submarine-area marks, and clearTacMarkLayer empties it between cases. The map and the layer are
 * saved together as framed blocks and loaded back over a map that is already in place. Every
 * out-of-range argument reports through reportedErrors and changes nothing. A damaged map entry or
 * save block leaves an empty map or the previous one, never a partial result.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "data/game_state.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "shell/block_packing.h"
#include "shell/reder_archive.h"
#include "support/data_fixture.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::TacMapSpec;
using Errors = std::vector<std::string>;
using LandRecords = std::vector<std::array<std::uint16_t, 80>>;

// Eight terrain sets; in set s terrain 10 + s is the one that allows landing, so the flags in use
// tell which record was read.
LandRecords landBySet() {
    // In record s, only terrain 10 + s allows landing. landingTerrain then shows which record was
    // loaded: set 3 gives 13.
    LandRecords sets(8);
    for (std::size_t s = 0; s < sets.size(); ++s)
        sets[s][10 + s] = kTerrainLanding | kTerrainShips;
    return sets;
}

// Returns the single landing terrain, -1 when there is none, and 1000 when there are two or more,
// so an exact match proves exactly one flag is set.
int landingTerrain() {
    int found = -1;
    for (WORD t = 0; t < kTerrainCount; ++t)
        if (checkMGlanding(t) != 0) found = found < 0 ? t : 1000;
    return found;
}

// Every test here starts from the eight-record land file and day step 4.
class TacticalMapTest : public qorv::test::TacMapTest {
  protected:
    void SetUp() override {
        TacMapTest::SetUp();
        qorv::test::writeLandFile(scratch(""), landBySet());
        setUDdayStep(4); // a day battle
    }
};

// Loading a second entry must replace the first one's cells and clear its landing mark, not merge
// with them.
TEST_F(TacticalMapTest, LoadingAnEntryGivesItsCellsEntriesAndSetWithMarksCleared) {
    TacMapSpec first;
    first.set(3, 4, 70);
    TacMapSpec second;
    second.terrainSet = 3;
    // The low byte holds x and the high byte holds y, so 0x3F01 is cell (1, 63). The out-of-range
    // comments further down, which mark 0x0140 as x 64 and 0x4001 as y 64, show the same split.
    second.shipEntries[7] = 0x3F01;
    second.divisionEntries[0] = 0x0220;
    second.set(0, 0, 11);
    second.set(63, 0, 12);
    second.set(0, 63, 13);
    second.set(63, 63, 79);
    qorv::test::writeTacMapFile(scratch(""), {first, second});

    EXPECT_EQ(checkMCmapLoaded(), 0);
    loadTacMap(0);
    EXPECT_EQ(checkMCmapLoaded(), 1);
    EXPECT_EQ(getMCcode(3, 4), 70);
    setMClanding(3, 4);
    ASSERT_EQ(checkMClanding(3, 4), 1);

    loadTacMap(1);
    EXPECT_EQ(getMCcode(3, 4), 0);
    EXPECT_EQ(checkMClanding(3, 4), 0);
    EXPECT_EQ(getMCcode(0, 0), 11);
    EXPECT_EQ(getMCcode(63, 0), 12);
    EXPECT_EQ(getMCcode(0, 63), 13);
    EXPECT_EQ(getMCcode(63, 63), 79);
    EXPECT_EQ(getMCterrainSet(), 3);
    EXPECT_EQ(gTacTerrainSet, 3);
    // Terrain set 3 in daylight loads record 3, whose landing terrain is 13.
    EXPECT_EQ(landingTerrain(), 13);
    WORD cell = 0;
    // The first argument picks ships (0) or divisions (1), and the second picks one of the eight
    // entries.
    getMCpos(0, 7, &cell);
    EXPECT_EQ(cell, 0x3F01);
    getMCpos(1, 0, &cell);
    EXPECT_EQ(cell, 0x0220);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TacticalMapTest, NightBattlesUseTheTerrainFlagsFourSetsOn) {
    TacMapSpec map;
    map.terrainSet = 2;
    qorv::test::writeTacMapFile(scratch(""), {map});
    // day step -> the record whose flags are loaded
    const struct {
        BYTE dayStep;
        int landing;
    } cases[] = {{4, 12}, {5, 16}, {0, 16}};
    for (const auto& c : cases) {
        setUDdayStep(c.dayStep);
        loadTacMap(0);
        EXPECT_EQ(landingTerrain(), c.landing) << int(c.dayStep);
        EXPECT_EQ(gTacTerrainSet, 2);
    }
}

TEST_F(TacticalMapTest, AnEntryThatIsMissingShortOrDamagedLeavesAnEmptyMap) {
    TacMapSpec map;
    map.terrainSet = 1;
    map.set(5, 5, 40);
    auto shortEntry = qorv::test::makeTacMapEntry(map);
    shortEntry.pop_back();
    TacMapSpec badCell = map;
    badCell.set(63, 63, 80);
    TacMapSpec badSet = map;
    badSet.terrainSet = 4;
    TacMapSpec badShipEntry = map;
    // Each spec differs from the good one in a single place: a cell code of 80, terrain set 4, or
    // an entry cell at x 64 or y 64.
    badShipEntry.shipEntries[5] = 0x0140; // x 64
    TacMapSpec badDivisionEntry = map;
    badDivisionEntry.divisionEntries[7] = 0x4001; // y 64
    std::vector<std::uint8_t> file;
    const std::vector<std::vector<std::uint8_t>> entries = {
        qorv::test::makeTacMapEntry(map),          shortEntry,
        qorv::test::makeTacMapEntry(badCell),      qorv::test::makeTacMapEntry(badSet),
        qorv::test::makeTacMapEntry(badShipEntry), qorv::test::makeTacMapEntry(badDivisionEntry)};
    // The archive holds six entries numbered 0 to 5; entry 6 does not exist.
    ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
    qorv::test::writeBytes(scratch("TACMAP.KTQ"), file);

    // entries 1 to 5 are damaged; 6 is not in the file
    for (WORD n : {1, 2, 3, 4, 5, 6}) {
        // The good entry is loaded first so each failure has a map to wipe. Errors are reset next,
        // so each case must report exactly one message.
        loadTacMap(0);
        ASSERT_EQ(getMCcode(5, 5), 40);
        qorv::test::freshHeadless();
        loadTacMap(n);
        EXPECT_EQ(getMCcode(5, 5), 0) << n;
        EXPECT_EQ(getMCcode(63, 63), 0) << n;
        EXPECT_EQ(getMCterrainSet(), 0) << n;
        EXPECT_EQ(checkMCmapLoaded(), 0) << n;
        // The entry cell is set to 0xFFFF before the call, so reading 0 proves the failed load
        // cleared it.
        WORD cell = 0xFFFF;
        getMCpos(0, 5, &cell);
        EXPECT_EQ(cell, 0) << n << ": no entry cell is left over";
        EXPECT_EQ(reportedErrors(), Errors{"TACMAP.KTQ: 戦闘マップが読めません\n"}) << n;
    }
}

TEST_F(TacticalMapTest, ATerrainSetTheFlagFileDoesNotHoldLeavesNoFlags) {
    const LandRecords all = landBySet();
    // With only three records in the land file, set 2 loads its flags. Set 3 leaves no terrain
    // able to land and reports one error.
    qorv::test::writeLandFile(scratch(""), LandRecords(all.begin(), all.begin() + 3));
    loadLandTable(2);
    EXPECT_EQ(landingTerrain(), 12);
    loadLandTable(3);
    EXPECT_EQ(landingTerrain(), -1);
    EXPECT_EQ(reportedErrors(), Errors{"LAND.KTQ: 地形データが読めません\n"});
}

TEST_F(TacticalMapTest, OutOfRangeArgumentsReportAndChangeNothing) {
    qorv::test::writeTacMapFile(scratch(""), {TacMapSpec{}});
    loadTacMap(0);
    setMCcode(63, 63, 79);
    EXPECT_EQ(getMCcode(63, 63), 79);
    EXPECT_TRUE(reportedErrors().empty());

    WORD cell = 0x1234;
    EXPECT_EQ(getMCcode(64, 0), 0);
    EXPECT_EQ(getMCcode(0, 64), 0);
    EXPECT_EQ(getMCcode(64, 64), 0); // x is tested first and ends the call
    // Terrain codes run from 0 to 79, so 80 is refused. Entry kinds are 0 and 1 and directions 0
    // to 7.
    setMCcode(63, 63, 80);
    setMCcode(63, 64, 1);
    setMClanding(64, 0);
    EXPECT_EQ(checkMClanding(0, 64), 0);
    getMCpos(2, 0, &cell);
    getMCpos(0, 8, &cell);
    EXPECT_EQ(checkMGlanding(80), 0);
    EXPECT_EQ(reportedErrors(), (Errors{
                                    "マップＸ座標(getMCcode)\n",
                                    "マップＹ座標(getMCcode)\n",
                                    "マップＸ座標(getMCcode)\n",
                                    "地形コード(setMCcode)\n",
                                    "マップＹ座標(setMCcode)\n",
                                    "マップＸ座標(setMClanding)\n",
                                    "マップＹ座標(checkMClanding)\n",
                                    "艦船・師団が範囲外です(getMCpos)\n",
                                    "方角が範囲外です(getMCpos)\n",
                                    "引数の地形番号(checkMGlanding)\n",
                                }));
    // After all the refused calls the cell still holds 79 and the output word still holds 0x1234.
    // Terrain 79 has no landing flag in this land file.
    EXPECT_EQ(getMCcode(63, 63), 79);
    EXPECT_EQ(cell, 0x1234);
    EXPECT_EQ(checkMGlanding(79), 0);
}

// Cells and marks as a battle leaves them: a varied map packs poorly, an empty one well.
struct MapState {
    std::vector<std::uint8_t> cells;
    std::vector<BYTE> landing;
};

// Reads cells and landing marks row by row, so two states can be compared as whole vectors.
MapState readState() {
    MapState s;
    for (WORD y = 0; y < kTacMapSide; ++y) {
        for (WORD x = 0; x < kTacMapSide; ++x) {
            s.cells.push_back(getMCcode(x, y));
            s.landing.push_back(checkMClanding(x, y));
        }
    }
    return s;
}

// The cells whose redraw mark is set, as (x, y) pairs in row order; each row's word of marks
// must say the same.
std::vector<std::pair<int, int>> redrawCells() {
    std::vector<std::pair<int, int>> cells;
    for (WORD y = 0; y < kTacMapSide; ++y) {
        std::uint64_t row = 0;
        for (WORD x = 0; x < kTacMapSide; ++x)
            if (checkMCredrow(x, y) != 0) {
                cells.emplace_back(x, y);
                row |= std::uint64_t{1} << x;
            }
        EXPECT_EQ(getMCredrowRow(y), row) << "row " << y;
    }
    return cells;
}

using Cells = std::vector<std::pair<int, int>>;

TEST_F(TacticalMapTest, RedrawMarksOverRectanglesStayOnTheMapAndLeaveOtherMarks) {
    struct Case {
        WORD x, y, w, h;
        Cells marked;
        Errors errors;
    };
    // A rectangle ending exactly at column or row 63 is marked. One that would pass the edge is
    // refused whole, with nothing marked, and is not cut to the map.
    const Case cases[] = {
        {60, 0, 4, 1, {{60, 0}, {61, 0}, {62, 0}, {63, 0}}, {}},
        {62, 62, 2, 2, {{62, 62}, {63, 62}, {62, 63}, {63, 63}}, {}},
        {60, 0, 5, 1, {}, {"マップ横幅(rsetMCredrow)\n"}},
        {0, 62, 1, 3, {}, {"マップ縦幅(rsetMCredrow)\n"}},
        {64, 0, 0, 0, {}, {"マップＸ座標(rsetMCredrow)\n"}},
        {0, 64, 1, 1, {}, {"マップＹ座標(rsetMCredrow)\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        clearTacMarkLayer();
        qorv::test::freshHeadless();
        setMClanding(60, 0);
        rsetMCredrow(c.x, c.y, c.w, c.h);
        EXPECT_EQ(redrawCells(), c.marked);
        EXPECT_EQ(reportedErrors(), c.errors);
        EXPECT_EQ(checkMClanding(60, 0), 1) << "the landing mark shares the byte";
    }

    // Marks on both edges of every eight cells, among landing marks that share their bytes.
    clearTacMarkLayer();
    Cells edges;
    for (WORD x = 0; x < kTacMapSide; ++x) {
        setMClanding(x, 9);
        if (x % 8 == 0 || x % 8 == 7) {
            setMCredrow(x, 9);
            edges.emplace_back(x, 9);
        }
    }
    setMCredrow(63, 63);
    edges.emplace_back(63, 63);
    EXPECT_EQ(redrawCells(), edges);

    clearTacMarkLayer();
    // The 2 by 2 reset clears (1,1) to (2,2) inside the 3 by 3 set, and resetMCredrow clears
    // (0,0). That leaves four cells of the first block plus (5, 6).
    rsetMCredrow(0, 0, 3, 3);
    rresetMCredrow(1, 1, 2, 2);
    resetMCredrow(0, 0);
    setMCredrow(5, 6);
    EXPECT_EQ(redrawCells(), (Cells{{1, 0}, {2, 0}, {0, 1}, {0, 2}, {5, 6}}));
    qorv::test::freshHeadless();
    // A width of 65 is refused with one message; the checkMCredrow query then reports separately
    // for x 64.
    rresetMCredrow(0, 0, 65, 1);
    EXPECT_EQ(reportedErrors(), Errors{"マップ横幅(rresetMCredrow)\n"});
    EXPECT_EQ(checkMCredrow(64, 0), 0);
    EXPECT_EQ(reportedErrors(), (Errors{"マップ横幅(rresetMCredrow)\n", "マップＸ座標(checkMCredrow)\n"}));
}

TEST_F(TacticalMapTest, RedrawAroundAUnitCoversItsNeighboursCutToTheMap) {
    const struct {
        WORD x, y;
        Cells marked;
    } cases[] = {
        {0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, // on a cell corner at the map's corner
        {4, 4, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {508, 508, {{62, 62}, {63, 62}, {62, 63}, {63, 63}}},
        {16, 12, {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}}, // x on an edge, y inside a cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        clearTacMarkLayer();
        setMCredrowAround(c.x, c.y);
        EXPECT_EQ(redrawCells(), c.marked);
    }
    EXPECT_TRUE(reportedErrors().empty()) << testing::PrintToString(reportedErrors());
}

TEST_F(TacticalMapTest, SaveBlockRestoresMapAndMarksOverTheBaseMap) {
    TacMapSpec varied;
    varied.terrainSet = 2;
    varied.shipEntries[3] = 0x1020;
    std::uint32_t seed = 12345;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // A fixed linear congruential sequence gives the same codes 0 to 79 on every run;
            // varied cells make the map block pack poorly.
            seed = seed * 1103515245u + 12345u;
            varied.set(x, y, static_cast<std::uint8_t>((seed >> 16) % 80));
        }
    }
    TacMapSpec plain;
    plain.set(5, 5, 20);
    qorv::test::writeTacMapFile(scratch(""), {plain, varied});

    struct Case {
        const char* what;
        WORD entry;
        bool rawBlock;
    };
    const Case cases[] = {{"map that packs", 0, false}, {"map that does not pack", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadTacMap(c.entry);
        setMClanding(1, 2);
        setMClanding(63, 63);
        setMCcode(9, 9, 40);
        const MapState before = readState();
        const auto saved = qorv::test::saveWith(scratch("map.bin"), saveTacMap);
        EXPECT_EQ(saved.size(), getTacMapSaveSize());
        // A first length of 0 marks the map block as stored raw, unpacked. The layer frame follows
        // it, where length 0 again means the raw layer size.
        const WORD firstLength = static_cast<WORD>(saved[0] | (saved[1] << 8));
        EXPECT_EQ(firstLength == 0, c.rawBlock);
        if (c.rawBlock) {
            // Length 0, then exactly the raw block, then the layer's frame.
            const std::size_t at = 2 + kTacMapBlockSize;
            const WORD layerLength = static_cast<WORD>(saved[at] | (saved[at + 1] << 8));
            EXPECT_EQ(saved.size(), at + 2 + (layerLength != 0 ? layerLength : kTacMarkLayerSize));
        }

        // The other entry is loaded first, so a restored terrain set and cells can only have come
        // from the save block.
        loadTacMap(c.entry == 0 ? 1 : 0); // the load pass puts a map in place first
        ASSERT_EQ(qorv::test::loadWith(scratch("map.bin"), loadTacMapSave), 1);
        const MapState after = readState();
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.landing, before.landing);
        EXPECT_EQ(getMCterrainSet(), c.entry == 0 ? 0 : 2);
        EXPECT_EQ(checkMCmapLoaded(), 1);
        // Saving again after the load must give the same bytes, so nothing is lost or re-encoded
        // differently on the way through.
        EXPECT_EQ(qorv::test::saveWith(scratch("again.bin"), saveTacMap), saved);
    }
}

TEST_F(TacticalMapTest, DamagedSaveBlocksLeaveTheMapInPlace) {
    TacMapSpec map;
    map.set(2, 3, 33);
    qorv::test::writeTacMapFile(scratch(""), {map});
    loadTacMap(0);
    setMClanding(4, 4);
    const MapState before = readState();

    std::vector<std::uint8_t> block = qorv::test::makeTacMapEntry(map);
    const std::vector<std::uint8_t> layer(kTacMarkLayerSize, 0);
    auto frame = [&](const std::vector<std::uint8_t>& b, const std::vector<std::uint8_t>& l) {
        auto out = packBlock(b, BlockLength::U16);
        const auto second = packBlock(l, BlockLength::U16);
        out.insert(out.end(), second.begin(), second.end());
        return out;
    };
    auto badSet = block;
    // The map block is laid out as the entry cells (two bytes each, from offset 0), the terrain
    // set at 32 and cells from 34. Each case damages one of these.
    badSet[32] = 4;
    auto badCode = block;
    badCode[34 + 100] = 80;
    auto badEntry = block;
    badEntry[2 * 3] = 64; // ship entry cell 3 at x 64
    auto whole = frame(block, layer);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"terrain set past the four", frame(badSet, layer)},
        {"cell past the terrain numbers", frame(badCode, layer)},
        {"entry cell off the map", frame(badEntry, layer)},
        {"layer cut short", std::vector<std::uint8_t>(whole.begin(), whole.end() - 1)},
        {"map block only", packBlock(block, BlockLength::U16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorv::test::writeBytes(scratch("bad.bin"), c.file);
        EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadTacMapSave), 0);
        const MapState after = readState();
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.landing, before.landing);
    }
    qorv::test::writeBytes(scratch("good.bin"), whole);
    EXPECT_EQ(qorv::test::loadWith(scratch("good.bin"), loadTacMapSave), 1);
    // The intact file loads its all-zero layer, which clears the landing mark set after the map
    // was loaded.
    EXPECT_EQ(checkMClanding(4, 4), 0);
}

// The columns of a row whose submarine area mark is set.
std::vector<int> areaColumns(WORD y) {
    std::vector<int> columns;
    for (WORD x = 0; x < kTacMapSide; ++x)
        if (checkMCsubmarineArea(x, y) != 0) columns.push_back(x);
    return columns;
}

// Inclusive at both ends: span(16, 23) holds eight columns.
std::vector<int> span(int from, int to) {
    std::vector<int> v;
    for (int x = from; x <= to; ++x)
        v.push_back(x);
    return v;
}

TEST_F(TacticalMapTest, ASubmarinesAreaIsCutAtTheMapsEdgesNeverShifted) {
    struct Case {
        WORD x, y;
        std::vector<std::pair<WORD, std::vector<int>>> rows; // row and its area columns
    };
    // The area spans x-4 to x+3 on the submarine's row, x-3 to x+2 one and two rows away, and x-2
    // to x+1 three rows away; four rows off it is empty. At (0, 10), row 10 is cut to 0 to 3
    // rather than shifted right to keep its width.
    const Case cases[] = {
        {0,
         10,
         {{6, {}},
          {7, span(0, 1)},
          {8, span(0, 2)},
          {9, span(0, 2)},
          {10, span(0, 3)},
          {11, span(0, 2)},
          {12, span(0, 2)},
          {13, span(0, 1)},
          {14, {}}}},
        {63, 10, {{7, span(61, 63)}, {8, span(60, 63)}, {10, span(59, 63)}, {13, span(61, 63)}}},
        {20, 0, {{0, span(16, 23)}, {1, span(17, 22)}, {3, span(18, 21)}, {4, {}}}},
        {30, 63, {{60, span(28, 31)}, {62, span(27, 32)}, {63, span(26, 33)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        clearTacMarkLayer();
        setMCsubmarine(c.x, c.y);
        EXPECT_EQ(checkMCsubmarine(c.x, c.y), 1);
        for (const auto& [row, columns] : c.rows)
            EXPECT_EQ(areaColumns(row), columns) << "row " << row;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(TacticalMapTest, SubmarinesArePlacedByTheirPositionAndNeverOffTheMap) {
    // The position is divided by 8 to find the cell: 87 and 80 fall in cell (10, 10), and its
    // row's area is 6 to 13.
    setMCsubmarineAt(87, 80); // cell (10, 10)
    EXPECT_EQ(checkMCsubmarine(10, 10), 1);
    EXPECT_EQ(areaColumns(10), span(6, 13));

    clearTacMarkLayer();
    setMCredrow(0, 0);
    const MapState before = readState();
    // Placements off the map are ignored without a report and change no mark. Only the query and
    // remove calls below report bad coordinates.
    setMCsubmarineAt(512, 80); // cell 64: one past the row
    setMCsubmarineAt(80, 512);
    setMCsubmarine(64, 0);
    setMCsubmarine(0xFFFF, 0xFFFF);
    for (WORD y = 0; y < kTacMapSide; ++y) {
        EXPECT_TRUE(areaColumns(y).empty()) << y;
        for (WORD x = 0; x < kTacMapSide; ++x)
            ASSERT_EQ(checkMCsubmarine(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(readState().landing, before.landing);
    EXPECT_EQ(redrawCells(), (Cells{{0, 0}}));
    EXPECT_TRUE(reportedErrors().empty());

    EXPECT_EQ(checkMCsubmarine(64, 64), 0);
    EXPECT_EQ(checkMCsubmarineArea(0, 64), 0);
    killMCsubmarineArea(64, 0);
    EXPECT_EQ(reportedErrors(),
              (Errors{"マップＸ座標(checkMCsubmarine)\n", "マップＹ座標(checkMCsubmarineArea)\n",
                      "マップＸ座標(killMCsubmarineArea)\n"}));
}

TEST_F(TacticalMapTest, RemovingASubmarineTakesTheNearestAndLaysTheOthersAreasAgain) {
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, WORD>> submarines;
        WORD atX, atY;
        std::pair<WORD, WORD> removed;
    };
    // The ties choose the entry with the lower cell index: row (24, 10) wins over (20, 14), and
    // (16, 20) wins over (24, 20) in the same row.
    const Case cases[] = {
        {"the nearer by steps across and down", {{10, 10}, {30, 10}}, 25, 12, {30, 10}},
        {"two at equal distance: the lower cell index", {{20, 14}, {24, 10}}, 22, 12, {24, 10}},
        {"equal distance in one row: the left", {{16, 20}, {24, 20}}, 20, 20, {16, 20}},
        {"the only one", {{40, 40}}, 0, 0, {40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTacMarkLayer();
        for (const auto& [x, y] : c.submarines)
            setMCsubmarine(x, y);
        // The expected layer is rebuilt by placing only the remaining submarines, so areas that
        // overlapped the removed one must be laid again and not simply erased.
        killMCsubmarineArea(c.atX, c.atY);

        // The layer is as if only the others had been placed, plus the redraw mark where the
        // removed one lay.
        std::vector<std::vector<int>> areas, expected;
        std::vector<BYTE> subs, expectedSubs;
        for (WORD y = 0; y < kTacMapSide; ++y) {
            areas.push_back(areaColumns(y));
            for (WORD x = 0; x < kTacMapSide; ++x)
                subs.push_back(checkMCsubmarine(x, y));
        }
        EXPECT_EQ(redrawCells(), (Cells{{c.removed.first, c.removed.second}}));
        clearTacMarkLayer();
        for (const auto& sub : c.submarines)
            if (sub != c.removed) setMCsubmarine(sub.first, sub.second);
        for (WORD y = 0; y < kTacMapSide; ++y) {
            expected.push_back(areaColumns(y));
            for (WORD x = 0; x < kTacMapSide; ++x)
                expectedSubs.push_back(checkMCsubmarine(x, y));
        }
        EXPECT_EQ(areas, expected);
        EXPECT_EQ(subs, expectedSubs);
    }
    clearTacMarkLayer();
    // With no submarine placed, removal does nothing and marks nothing for redraw.
    killMCsubmarineArea(5, 5);
    EXPECT_TRUE(redrawCells().empty()) << "no submarine, nothing to redraw";
    EXPECT_TRUE(reportedErrors().empty());
}

// A second exit returns 0, and the accessors then answer 0 instead of reading freed tables.
TEST(TacticalMapTables, FreedOnceAndOnlyOnce) {
    ASSERT_EQ(initTacMap(), 1);
    EXPECT_EQ(exitTacMap(), 1);
    EXPECT_EQ(exitTacMap(), 0);
    // Without tables the accessors answer 0.
    EXPECT_EQ(getMCterrainSet(), 0);
}

} // namespace
