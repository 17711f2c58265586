/*
 * Tests the movement helpers of the game data. They cover nearness of two map points with the
 * east-west seam at x 800 and which bases a country may enter or treats as friendly. They also
 * cover the 2-by-2-cell passability bit map with its file, the line walk that decides whether a
 * leg crosses only passable cells, and the route table kept in work buffer 1 and its file. Further
 * groups cover the road search from a country's home base with its points, and the supply, fuel,
 * carrier and repair checks over squadrons and fleets. Points are packed as x in the low 16 bits
 * and y in the high 16 bits, and the high bit of each half carries flags.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi_fixtures.h"
#include "platform/win/message_box.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/reder_archive.h"
#include "shell/work_buffers.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/list_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

using namespace qorv::test::list_unit;

// Packs a point as the tests' DWORD: x low, y high, so at(3, 2) is 0x0002'0003.
DWORD at(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

// Near means at most two cells apart on each axis. x wraps at 800, so 799 and 1 are two apart
// across the seam while 798 and 1 are three.
TEST(MovementMapPoints, NearMeansTwoCellsEachWayAcrossTheSeam) {
    struct Case {
        DWORD a, b;
        BYTE near;
    } const cases[] = {
        {at(799, 10), at(1, 10), 1},   {at(1, 10), at(799, 10), 1},   {at(798, 10), at(1, 10), 0},
        {at(400, 10), at(402, 12), 1}, {at(400, 10), at(403, 10), 0}, {at(400, 10), at(400, 13), 0},
        {at(0, 0), at(0, 0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkPosNearWrap(c.a, c.b), c.near) << std::hex << c.a << " " << c.b;
}

class MovementMapBases : public qorv::test::UnitListTest {};

// Tiny bases: 0 the player's, 1 country 1's, 2 country 2's but out of play, 3 country 3's (secret),
// 4 unowned. Countries 0 and 2 are allies; country 1 is neutral toward 0.
TEST_F(MovementMapBases, EnterableAndFriendlyBases) {
    // Base 1 passes to country 2, and country 2's attitude toward country 0 becomes 0. The cases
    // show that the owner's attitude toward the visitor decides friendliness.
    setBDnoCountry(1, 2);
    setCDdiplo(2, 0, 0);
    struct Case {
        WORD country, base;
        BYTE enterable, friendly;
    } cases[] = {
        {0, 0, 1, 1}, // own
        {0, 1, 1, 1}, // an ally's base in play
        {1, 1, 1, 1}, // country 2 is friendly toward country 1 too
        {0, 2, 0, 1}, // an ally's base out of play
        {0, 4, 0, 0}, // no owner
        {2, 0, 0, 0}, // country 0 is neutral toward country 2: the owner's side counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkBDenterable(c.country, c.base), c.enterable) << c.country << " at " << c.base;
        EXPECT_EQ(checkBDfriendly(c.country, c.base), c.friendly) << c.country << " at " << c.base;
    }
    // A secret base of an ally is friendly but closed.
    setBDnoCountry(3, 2);
    setBDstatus(3, 0x09);
    EXPECT_EQ(checkBDenterable(0, 3), 0);
    EXPECT_EQ(checkBDfriendly(0, 3), 1);
    EXPECT_EQ(checkBDenterable(2, 3), 1);
}

TEST_F(MovementMapBases, ASquadronHasACarrierWhenAShipTypeCarriesAircraft) {
    // Squadron 96 stands for no fleet. A destroyer and a transport are no carrier, but a small
    // carrier or a tender is.
    const WORD escort = putSquadron(0, 1, 96, 0), air = putSquadron(0, 2, 96, 0),
               tender = putSquadron(0, 2, 96, 0);
    putTroop(0, 1, kDestroyer, escort);
    putTroop(0, 2, kTransport, escort);
    putTroop(0, 3, kDestroyer, air);
    putTroop(0, 4, kSmallCarrier, air);
    putTroop(0, 5, kTender, tender);
    EXPECT_EQ(checkCpDhasCarrier(0, escort), 0);
    EXPECT_EQ(checkCpDhasCarrier(0, air), 1);
    EXPECT_EQ(checkCpDhasCarrier(0, tender), 1);
}

} // namespace

namespace {

// Gives each test its own scratch directory and a freshly allocated movement map, freed again
// after the test.
class MoveMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = qorv::test::makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        qorv::test::freshHeadless();
        ASSERT_EQ(allocMoveMap(), 1);
    }
    void TearDown() override { freeMoveMap(); }
    // Copies the map bytes, so a test can compare the whole map with an expected vector.
    std::vector<std::uint8_t> map() const { return {viewMoveMap().begin(), viewMoveMap().end()}; }

    std::filesystem::path dir_;
};

// Each bit covers a 2-by-2 block, each byte covers 16 cells of x, and a row of blocks is 50 bytes.
// So byte = (y/2)*50 + x/16 and mask = 0x80 >> (x/2 % 8). For (400, 201) that is 100*50 + 25 with
// mask 0x80. For (799, 399) it is 9999 with mask 0x01.
TEST_F(MoveMapTest, EachPointAddressesTheBitOfItsTwoByTwoBlock) {
    struct Case {
        WORD x, y;
        std::size_t byte;
        BYTE mask;
    } const cases[] = {
        {0, 0, 0, 0x80},  {1, 1, 0, 0x80},  {2, 0, 0, 0x40},        {15, 1, 0, 0x01},
        {16, 0, 1, 0x80}, {0, 2, 50, 0x80}, {799, 399, 9999, 0x01}, {400, 201, 100 * 50 + 25, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::vector<std::uint8_t> expected(kMoveMapSize, 0);
        expected[c.byte] = c.mask;
        // Each case starts and ends with an empty map, so the exact expected vector shows that no
        // other byte was touched.
        EXPECT_EQ(checkMoveMapBit(at(c.x, c.y)), 0);
        setMoveMapBit(at(c.x, c.y));
        EXPECT_EQ(map(), expected);
        EXPECT_EQ(checkMoveMapBit(at(c.x, c.y)), 1);
        resetMoveMapBit(at(c.x, c.y));
        EXPECT_EQ(map(), std::vector<std::uint8_t>(kMoveMapSize, 0));
    }
    // Off the map: impassable and never written.
    setMoveMapBit(at(800, 0));
    setMoveMapBit(at(0, 400));
    EXPECT_EQ(map(), std::vector<std::uint8_t>(kMoveMapSize, 0));
    EXPECT_EQ(checkMoveMapBit(at(0xFFFF, 0xFFFF)), 0);
}

// A failed load clears the previous map and the loaded flag, and reports one error naming the
// file. A null name shows one error box instead.
TEST_F(MoveMapTest, AMissingFileIsReportedWithoutEndingTheGame) {
    setMoveMapBit(at(10, 20));
    const std::string file = (dir_ / "sea.map").string();
    ASSERT_EQ(saveMoveMap(file.c_str()), 1);
    ASSERT_EQ(loadMoveMap(file.c_str()), 1);
    EXPECT_EQ(isMoveMapLoaded(), 1);
    qorv::test::freshHeadless();
    EXPECT_EQ(loadMoveMap((dir_ / "gone.map").string().c_str()), 0);
    EXPECT_EQ(isMoveMapLoaded(), 0);
    EXPECT_EQ(checkMoveMapBit(at(10, 20)), 0);
    const auto errors = qorv::test::reportedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gone.map"), std::string::npos) << errors[0];
    const qorv::test::ExpectedErrorBoxes noName;
    EXPECT_EQ(loadMoveMap(nullptr), 0);
    EXPECT_EQ(noName.texts().size(), 1u) << "no name reads no map, and says so";
}

// A set bit means passable. A file of 0xFF bytes one size off is refused, and the map is left all
// zero even though it held bits just before.
TEST_F(MoveMapTest, FileRoundTripsAndAWrongSizedFileLeavesEverythingImpassable) {
    setMoveMapBit(at(10, 20));
    setMoveMapBit(at(799, 0));
    const auto before = map();
    const std::string file = (dir_ / "sea.map").string();
    ASSERT_EQ(saveMoveMap(file.c_str()), 1);
    EXPECT_EQ(qorv::test::readFileBytes(dir_ / "sea.map").size(), kMoveMapSize);
    resetMoveMapBit(at(10, 20));
    ASSERT_EQ(loadMoveMap(file.c_str()), 1);
    EXPECT_EQ(map(), before);

    // A good load runs before each bad one, so the zero map shows that the refusal clears the map
    // rather than keeping the old one.
    for (std::size_t size : {std::size_t{kMoveMapSize - 1}, std::size_t{kMoveMapSize + 1}}) {
        SCOPED_TRACE(size);
        qorv::test::writeFileBytes(dir_ / "bad.map", std::string(size, '\xFF'));
        ASSERT_EQ(loadMoveMap(file.c_str()), 1);
        qorv::test::freshHeadless();
        EXPECT_EQ(loadMoveMap((dir_ / "bad.map").string().c_str()), 0);
        EXPECT_EQ(map(), std::vector<std::uint8_t>(kMoveMapSize, 0));
        const auto errors = qorv::test::reportedErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("bad.map"), std::string::npos) << errors[0];
    }
}

// The cells a leg tests, in walking order.
std::vector<std::pair<int, int>> routeLineCells(DWORD a, DWORD b) {
    std::vector<std::pair<int, int>> cells;
    walkRouteLine(a, b, [&](int x, int y) {
        cells.emplace_back(x, y);
        return true;
    });
    return cells;
}

// The walk always starts at the western end and skips that first cell; a vertical leg starts at
// the smaller y. The high bit of b marks that b is the western end, which lets a leg cross the
// seam westward. Flat legs include side-step cells, as (1,1) and (2,2) on the way from (0,0) to
// (3,2).
TEST(RouteLine, ALegIsWalkedFromItsWesternEndTestingEveryCellButTheFirst) {
    const DWORD west = 0x8000'0000u;
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        DWORD a, b;
        Cells cells;
    } const cases[] = {
        {"east", at(10, 5), at(13, 5), {{11, 5}, {12, 5}, {13, 5}}},
        {"west, from the far end", at(13, 5), at(10, 5) | west, {{11, 5}, {12, 5}, {13, 5}}},
        {"east across the seam", at(798, 5), at(1, 5), {{799, 5}, {0, 5}, {1, 5}}},
        {"west across the seam", at(1, 5), at(798, 5) | west, {{799, 5}, {0, 5}, {1, 5}}},
        {"north, from the smaller y", at(4, 9), at(4, 6), {{4, 7}, {4, 8}, {4, 9}}},
        {"flat, a side step beside the line", at(0, 0), at(3, 2), {{1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}}},
        {"steep, going north", at(0, 3), at(1, 0), {{0, 2}, {0, 1}, {1, 1}, {1, 0}}},
        {"the flag bits of both ends are not cells",
         at(10, 5) | 0x8000u,
         at(12, 5) | 0x8000u,
         {{11, 5}, {12, 5}}},
        {"no leg", at(7, 7), at(7, 7), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routeLineCells(c.a, c.b), c.cells) << c.what;
}

// Closing the mid-cell side step (1,1) blocks the leg. At the corner near (2,2), one open
// neighbour is enough. The end cell counts, the start cell never.
TEST(RouteLine, ASideStepNeedsTheCellBesideTheLineUnlessTheLinePassesACorner) {
    // (0, 0) to (3, 2) steps aside past (1, 1) in mid-cell and past (2, 2) at a corner.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> closed;
        bool passes;
    } const cases[] = {
        {"all open", {}, true},
        {"beside the line in mid-cell", {{1, 1}}, false},
        {"the other neighbour in mid-cell", {{2, 0}}, true},
        {"one neighbour of the corner", {{2, 2}}, true},
        {"the other neighbour of the corner", {{3, 1}}, true},
        {"both neighbours of the corner", {{2, 2}, {3, 1}}, false},
        {"the end", {{3, 2}}, false},
        {"the start", {{0, 0}}, true},
    };
    for (const Case& c : cases) {
        const auto open = [&](int x, int y) {
            return std::find(c.closed.begin(), c.closed.end(), std::pair{x, y}) == c.closed.end();
        };
        EXPECT_EQ(walkRouteLine(at(0, 0), at(3, 2), open), c.passes) << c.what;
    }
}

// Map bits are blocks, so cells (0,0), (2,2) and (4,4) open the diagonal blocks. Each case adds
// the blocks beside the two corners, checks the leg, and closes them again, so every case starts
// from the bare diagonal.
TEST_F(MoveMapTest, ALegPassesOnlyOverMovableCellsAndAtACornerBesideEitherBlock) {
    // The diagonal blocks (0, 0), (1, 1), (2, 2): the leg (0, 0) to (4, 4) passes two corners, each
    // with a block beside it on either side.
    for (int b = 0; b < 3; ++b)
        setMoveMapBit(at(static_cast<WORD>(b * 2), static_cast<WORD>(b * 2)));
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, WORD>> opened; // blocks beside the corners, by their cells
        BYTE passes;
    } const cases[] = {
        {"both corners closed", {}, 0},         {"south of both", {{0, 2}, {2, 4}}, 1},
        {"east of both", {{2, 0}, {4, 2}}, 1},  {"one side at each", {{0, 2}, {4, 2}}, 1},
        {"only the first corner", {{0, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [x, y] : c.opened)
            setMoveMapBit(at(x, y));
        // Opening one block at each corner, on either side, lets the leg pass. Opening only the
        // first corner's block still leaves the second corner shut.
        EXPECT_EQ(checkRouteLine(at(0, 0), at(4, 4)), c.passes);
        for (const auto& [x, y] : c.opened)
            resetMoveMapBit(at(x, y));
    }
    // Only block (2, 2) is open on row 4: the western end of a leg is never tested, the eastern
    // always, so a leg west into a closed cell passes.
    EXPECT_EQ(checkRouteLine(at(3, 4), at(5, 4)), 1);
    EXPECT_EQ(checkRouteLine(at(4, 4), at(6, 4)), 0);
    EXPECT_EQ(checkRouteLine(at(5, 4), at(3, 4) | 0x8000'0000u), 1);
}

// Heads are one byte each at base*6 + slot. Points follow from byte 1350, at base*216 + slot*36 +
// k*4: 6 slots of 9 four-byte points per base. For (3, 2, 8) that is 1350 + 648 + 72 + 32.
TEST(MovRouteTable, LanePointsAndHeadsLieWhereTheFileHasThem) {
    ASSERT_EQ(allocWorkBuffers(), 1);
    BYTE* table = getWorkBuffer(1);
    table[224 * 6 + 5] = 17;
    EXPECT_EQ(getMovHead(224, 5), 17);
    setMovValue(3, 2, 8, 0x8001'0203u);
    const std::size_t at = 1350 + 3 * 216 + 2 * 36 + 8 * 4;
    EXPECT_EQ(loadLe32(table + at), 0x8001'0203u);
    DWORD back = 0;
    getMovValue(3, 2, 8, &back);
    EXPECT_EQ(back, 0x8001'0203u);
    // Point (224, 5, 8) is the table's final four bytes, so it must end exactly at kMovTableSize.
    setMovValue(224, 5, 8, 0xFFFF'FFFFu); // the last point of the table
    EXPECT_EQ(loadLe32(table + kMovTableSize - 4), 0xFFFF'FFFFu);

    // Out of range: reported, nothing written past the table.
    qorv::test::freshHeadless();
    const std::vector<BYTE> before(table, table + workBufferSize(1));
    setMovValue(225, 0, 0, 1);
    setMovValue(0, 6, 0, 1);
    setMovValue(0, 0, 9, 1);
    EXPECT_EQ(getMovHead(0, 6), 0);
    EXPECT_EQ(std::vector<BYTE>(table, table + workBufferSize(1)), before);
    EXPECT_EQ(qorv::test::reportedErrors().size(), 4u);
    freeWorkBuffers();
}

// The route table file beside a movement map: a lane from base 2 (slot 1) to base 5 with two
// turning points, and an unused slot whose bytes mean nothing.
class MovRouteFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = qorv::test::makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        qorv::test::freshHeadless();
        ASSERT_EQ(allocWorkBuffers(), 1);
        table_.assign(kMovTableSize, 0);
        table_[2 * 6 + 1] = 6;
        putPoint(2, 1, 0, 100, 50);
        putPoint(2, 1, 1, 0x8000 | 799, 0x8000 | 60);
        putPoint(2, 1, 2, 0xFFFF, 0xFFFF);
        putPoint(2, 1, 3, 5000, 5000);     // behind the end mark
        putPoint(7, 3, 0, 0xFFFE, 0xFFFE); // slot without a lane
    }
    void TearDown() override { freeWorkBuffers(); }

    // Writes x then y as 16-bit little-endian values at the same offset rule the module uses.
    void putPoint(WORD base, WORD slot, WORD k, WORD x, WORD y) {
        const std::size_t at = kMovHeadSize + base * 216 + slot * 36 + k * 4;
        storeLe16(table_.data() + at, x);
        storeLe16(table_.data() + at + 2, y);
    }
    // The table file is found from the map's name, with the extension replaced by ".mov".
    std::string mapName() const { return (dir_ / "SEA.MAP").string(); }
    void writeTable(const std::vector<BYTE>& bytes) const {
        qorv::test::writeFileBytes(dir_ / "SEA.mov", std::string(bytes.begin(), bytes.end()));
    }
    std::vector<BYTE> buffer() const { return {getWorkBuffer(1), getWorkBuffer(1) + kMovTableSize}; }

    std::filesystem::path dir_;
    std::vector<BYTE> table_;
};

// A whole table loads unchanged, and the flagged point reads back with y 0x803C in the high half
// and x 0x831F in the low half. No box is shown.
TEST_F(MovRouteFileTest, ASoundTableIsReadWhole) {
    writeTable(table_);
    EXPECT_EQ(findMovRouteTable(mapName().c_str()), 1);
    ASSERT_EQ(loadMovRouteTable(mapName().c_str()), 1);
    EXPECT_TRUE(buffer() == table_);
    EXPECT_EQ(getMovHead(2, 1), 6);
    DWORD point = 0;
    getMovValue(2, 1, 1, &point);
    EXPECT_EQ(point, 0x803C'831Fu);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

// Checking reaches lane points only up to a slot's end mark; the 5000 behind it and the 0xFFFE
// slot without a head do not spoil the sound table. A size one off, or a head or a point off the
// map, is refused.
TEST_F(MovRouteFileTest, ADamagedOrMissingTableIsReportedAndLeavesNoLanes) {
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    const Case cases[] = {
        {"one byte short", [](std::vector<BYTE>& t) { t.pop_back(); }},
        {"one byte long", [](std::vector<BYTE>& t) { t.push_back(0); }},
        {"a head naming base 225", [](std::vector<BYTE>& t) { t[2 * 6 + 1] = 226; }},
        {"a lane point east of the map",
         [](std::vector<BYTE>& t) { storeLe16(t.data() + kMovHeadSize + 2 * 216 + 36 + 4, 800); }},
        {"a lane point south of the map",
         [](std::vector<BYTE>& t) { storeLe16(t.data() + kMovHeadSize + 2 * 216 + 36 + 6, 400); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(table_);
        ASSERT_EQ(loadMovRouteTable(mapName().c_str()), 1);
        // A good load comes first, so the zero buffer shows that a refused table also wipes the
        // previous one.
        qorv::test::freshHeadless();
        std::vector<BYTE> bad = table_;
        c.damage(bad);
        writeTable(bad);
        EXPECT_EQ(loadMovRouteTable(mapName().c_str()), 0);
        EXPECT_TRUE(buffer() == std::vector<BYTE>(kMovTableSize, 0))
            << "not the previous table, not half of this one";
        const auto errors = qorv::test::reportedErrors();
        ASSERT_EQ(errors.size(), 1u) << "reported once, and no disk error box that would end the game";
        EXPECT_NE(errors[0].find("SEA.mov"), std::string::npos) << errors[0];
    }
}

// A table that is not there is read through the file layer as the scenario's other files are: the
// disk error box names it, and retry reads it once it is back; while failures are quiet it is
// named once as missing and leaves no lanes.
TEST_F(MovRouteFileTest, AMissingTableGoesToTheDiskErrorBoxOrIsNamedAsMissingWhileQuiet) {
    writeTable(table_);
    ASSERT_EQ(loadMovRouteTable(mapName().c_str()), 1);
    std::filesystem::remove(dir_ / "SEA.mov");
    EXPECT_EQ(findMovRouteTable(mapName().c_str()), 0);
    qorv::test::freshHeadless();
    {
        // While disk errors are quiet, the missing table is reported once and the load returns 0
        // without a box.
        QuietDiskErrors quiet;
        EXPECT_EQ(loadMovRouteTable(mapName().c_str()), 0);
    }
    EXPECT_TRUE(buffer() == std::vector<BYTE>(kMovTableSize, 0)) << "not the previous table";
    const auto errors = qorv::test::reportedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SEA.mov: ファイルがありません"), std::string::npos) << errors[0];
    // With errors loud, the disk error box appears. The queued retry answer rewrites the file
    // before the retry, so the load then succeeds.
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY, [this] { writeTable(table_); });
    ASSERT_EQ(loadMovRouteTable(mapName().c_str()), 1);
    EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
    EXPECT_TRUE(buffer() == table_);
}

// The name is cut at the first dot, not the last, and ".mov" is appended even when there is no
// dot.
TEST(MovRouteTable, FileNameTakesTheMovExtension) {
    EXPECT_EQ(movTableFileName("PACIFIC.MAP"), "PACIFIC.mov");
    EXPECT_EQ(movTableFileName("A.B.C"), "A.mov");
    EXPECT_EQ(movTableFileName("NODOT"), "NODOT.mov");
}

} // namespace

namespace {

// A road network over the tiny scenario's six bases (all in play, no buildings, so each base's
// points are its own):
//   0 (country 0, home, 100) -road- 1 (country 0, 20) -road- 3 (country 2, 400) -road- 4 (nobody, 0)
//   -road- 5 (country 0, 5000); and 0 -plain link- 2 (country 2, 3).
// Country 2 is country 0's ally.
class RoadNetworkTest : public qorv::test::TinyScenarioTest {
  protected:
    // Each test starts from the network as drawn.
    void SetUp() override {
        TinyScenarioTest::SetUp();
        reset();
    }
    // The network as drawn above.
    void reset() {
        std::vector<qorv::test::BaseSpec> bases = {
            {0x01, 0, "本港", "HOM", 0, 10, 10, 100, 0, {2, 3, 0, 0, 0, 0}, 0x01, {}},
            {0x01, 0, "北港", "NOR", 0, 20, 10, 20, 0, {1, 4, 0, 0, 0, 0}, 0x03, {}},
            {0x01, 2, "盟港", "ALY", 0, 10, 20, 3, 0, {1, 0, 0, 0, 0, 0}, 0x01, {}},
            {0x01, 2, "東港", "EST", 0, 30, 10, 400, 0, {2, 5, 0, 0, 0, 0}, 0x03, {}},
            {0x01, 10, "無人港", "NON", 0, 40, 10, 0, 0, {4, 6, 0, 0, 0, 0}, 0x03, {}},
            {0x01, 0, "遠港", "FAR", 0, 50, 10, 5000, 0, {5, 0, 0, 0, 0, 0}, 0x01, {}},
        };
        qorv::test::writeBytes(scratch("roads.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("roads.bdt"), loadBaseData), 1);
        setCDnoBase(0, 0);
        setCDdiplo(0, 2, 0);
        setCDdiplo(2, 0, 0);
        setCDdiplo(0, 1, 1);
        setCDdiplo(1, 0, 1);
    }
    // Lists the bases checkBDroute reports, in its order; the array holds one entry per possible
    // base. Mode 1 lists every base reached, mode 0 only the country's own.
    static std::vector<int> reached(WORD country, int mode) {
        std::array<BYTE, 225> out{};
        const int count = checkBDroute(country, out, mode);
        return std::vector<int>(out.begin(), out.begin() + count);
    }
};

TEST_F(RoadNetworkTest, TheSearchFollowsRoadsAndTransitThroughFriendlyBasesOnly) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<int> all, own;
    };
    // Base 4 belongs to country 10, so the road stops there. With transit on base 2 the plain link
    // opens, and base 2 is listed before base 1 because the search takes the most recently added
    // base first.
    const Case cases[] = {
        {"roads through the ally's base; the unowned one stops the way", [] {}, {0, 1, 3}, {0, 1}},
        {"transit opens the plain link, taken first as the last pushed",
         [] { setBDtrans(2, 1); },
         {0, 2, 1, 3},
         {0, 1}},
        {"the ally's secret base is closed to others", [] { setBDstatus(3, 0x09); }, {0, 1}, {0, 1}},
        {"a base of a country no longer allied is not passed", [] { setCDdiplo(0, 2, 1); }, {0, 1}, {0, 1}},
        {"an owned base in the middle opens the far end",
         [] { setBDnoCountry(4, 0); },
         {0, 1, 3, 4, 5},
         {0, 1, 4, 5}},
        {"a home base of an unfriendly country lists nothing", [] { setBDnoCountry(0, 1); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.change();
        EXPECT_EQ(reached(0, 1), c.all);
        EXPECT_EQ(reached(0, 0), c.own);
    }
}

TEST_F(RoadNetworkTest, ReachedPointsCountOnlyThePlayersOwnBases) {
    // Country 0 reaches its own bases 0 and 1, 100 + 20 = 120 points. The ally's base 3 is not
    // counted even in mode 1.
    EXPECT_EQ(listBDreachable(0, 1), 120u) << "the player's mode is always 0";
    setCDnoBase(2, 3);
    // Country 2 from base 3: its own base 3, country 0's bases 1 and 0 through the alliance.
    EXPECT_EQ(listBDreachable(2, 1), 520u);
    EXPECT_EQ(listBDreachable(2, 0), 400u);
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
}

TEST_F(RoadNetworkTest, BaseToBasePassesOnlyFriendlyOwners) {
    // A base reaches itself, and 0 reaches 3 through base 1. Unlike the search, this check ignores
    // secrecy but still refuses the unowned base 4, a plain link, and, once country 2 is an enemy,
    // its base 3 on the way to 5.
    EXPECT_EQ(checkBDrouteEnter(0, 5, 5), 1);
    EXPECT_EQ(checkBDrouteEnter(0, 0, 3), 1);
    EXPECT_EQ(checkBDrouteEnter(0, 0, 5), 0) << "only through the unowned base";
    EXPECT_EQ(checkBDrouteEnter(0, 0, 2), 0) << "a plain link without transit";
    setBDstatus(3, 0x09);
    EXPECT_EQ(checkBDrouteEnter(0, 0, 3), 1) << "secrecy is not asked here";
    setBDnoCountry(4, 0);
    EXPECT_EQ(checkBDrouteEnter(0, 0, 5), 1);
    setCDdiplo(0, 2, 3);
    EXPECT_EQ(checkBDrouteEnter(0, 0, 5), 0) << "the enemy's base is in the way";
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
}

} // namespace

namespace {

// Squadrons and fleets of unit types of their own: what they need and can do.
class UnitGroupTest : public qorv::test::UnitListTest {
  protected:
    // Type numbers in load order. The ship has 300 fuel, 10 power and a gun in slot 0, the carrier
    // has capacity 60, and the two submarine types differ only in kind.
    static constexpr WORD kShip = 0, kSub = 1, kSlowSub = 2, kTroops = 3, kCarrierShip = 4, kPlane = 5;
    void SetUp() override {
        UnitListTest::SetUp();
        using namespace unit_field;
        // The records are joined into one file; the loader returns the byte count, which must
        // equal the file's length.
        std::vector<qorv::test::UnitRecord> types = {
            qorv::test::UnitRecord(0x87, 0, "試験駆逐艦")
                .u16(kFPoint, 300)
                .u16(kEPoint, 10)
                .weapon(0, 0, 4, 1),
            qorv::test::UnitRecord(0x21, 0, "試験潜水艦").u16(kFPoint, 100),
            qorv::test::UnitRecord(36, 0, "試験潜航艇").u16(kFPoint, 100),
            qorv::test::UnitRecord(1, 0, "試験師団"),
            qorv::test::UnitRecord(0x82, 0, "試験空母").u8(kCarrier, 0x18).u16(kCapacity, 60),
            qorv::test::UnitRecord(0x40, 0, "試験艦戦").weapon(0, 0, 2, 1),
        };
        std::vector<std::uint8_t> file;
        for (const auto& r : types)
            file.insert(file.end(), r.bytes().begin(), r.bytes().end());
        qorv::test::writeBytes(scratch("groups.unt"), file);
        ASSERT_EQ(loadUnitTypeFile(scratch("groups.unt").c_str()), file.size());
    }
    // A unit as its type wants it: full fuel and power, every gun loaded.
    static void putFull(WORD country, WORD troop, WORD type, WORD corps) {
        putTroop(country, troop, type, corps);
        setTDfuel(country, troop, getUDnFPoint(type));
        setTDelec(country, troop, getUDnEPoint(type));
        setTDrestGun(country, troop, 0, getUDwpGun(type, 0));
    }
};

TEST_F(UnitGroupTest, AUnitNeedsSupplyWhenShortOfFuelPowerOrRounds) {
    struct Case {
        const char* what;
        WORD type;
        std::function<void(WORD)> change;
        BYTE need;
    };
    // Fuel 299 of 300, power 9 of 10 or 3 rounds short each needs supply. A launcher, bit
    // kMissileLauncherBit, is checked on slot 18 against 24 rounds, while scout bits 0x10 and 0x02
    // do not make one. Aircraft rounds are never checked.
    const Case cases[] = {
        {"full", kShip, [](WORD) {}, 0},
        {"fuel short", kShip, [](WORD t) { setTDfuel(0, t, 299); }, 1},
        {"power short", kShip, [](WORD t) { setTDelec(0, t, 9); }, 1},
        {"a gun short of rounds", kShip, [](WORD t) { setTDrestGun(0, t, 0, 3); }, 1},
        {"a missile launcher with its 24 rounds", kShip,
         [](WORD t) {
             bsetTDfScout(0, t, kMissileLauncherBit);
             setTDrestGun(0, t, 18, 24);
         },
         0},
        {"a missile launcher short of them", kShip,
         [](WORD t) {
             bsetTDfScout(0, t, kMissileLauncherBit);
             setTDrestGun(0, t, 18, 20);
         },
         1},
        {"fire-control radar is no launcher", kShip, [](WORD t) { bsetTDfScout(0, t, 0x10); }, 0},
        {"an engine refit is no launcher", kShip, [](WORD t) { bsetTDfScout(0, t, 0x02); }, 0},
        {"an aircraft's rounds are not asked", kPlane, [](WORD t) { setTDrestGun(0, t, 0, 0); }, 0},
    };
    // Each case gets a new fleet, a new squadron and two new troop numbers, so earlier cases do
    // not add to the squadron.
    WORD troop = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD fleet = putFleet(0, 0);
        const WORD corps = putSquadron(0, 1, fleet, 0);
        putFull(0, troop, kShip, corps);
        putFull(0, static_cast<WORD>(troop + 1), c.type, corps);
        c.change(static_cast<WORD>(troop + 1));
        // The full first troop never needs supply, so the squadron and fleet results come from the
        // changed troop alone.
        EXPECT_EQ(checkTDneedSupply(0, static_cast<WORD>(troop + 1)), c.need);
        EXPECT_EQ(checkTDneedSupply(0, troop), 0);
        EXPECT_EQ(checkCpDneedSupply(0, corps), c.need);
        EXPECT_EQ(checkFDneedSupply(0, fleet), c.need);
        troop = static_cast<WORD>(troop + 2);
    }
}

TEST_F(UnitGroupTest, ConvoysAndSlowSubmarinesBurnLittleFuel) {
    // A kind 6 squadron counts as low fuel use even while empty. A kind 5 squadron does so only
    // while it holds the slow submarine type, and the fleet counts because it holds such a
    // squadron.
    const WORD fleet = putFleet(0, 0);
    const WORD convoy = putSquadron(0, 6, 96, 0), subs = putSquadron(0, 5, 96, 0),
               slowSubs = putSquadron(0, 5, fleet, 0), line = putSquadron(0, 2, fleet, 0);
    putTroop(0, 1, kSub, subs);
    putTroop(0, 2, kSub, slowSubs);
    putTroop(0, 3, kSlowSub, slowSubs);
    putTroop(0, 4, kShip, line);
    EXPECT_EQ(checkCpDlowFuelUse(0, convoy), 1);
    EXPECT_EQ(checkCpDlowFuelUse(0, subs), 0);
    EXPECT_EQ(checkCpDlowFuelUse(0, slowSubs), 1);
    EXPECT_EQ(checkCpDlowFuelUse(0, line), 0);
    EXPECT_EQ(checkFDlowFuelUse(0, fleet), 1);
    // Until the surface squadron becomes kind 5, the fleet is not all submarine. A fleet without
    // squadrons counts as all submarine.
    EXPECT_EQ(checkFDallSubmarine(0, fleet), 0);
    setCpDkind(0, line, 5);
    EXPECT_EQ(checkFDallSubmarine(0, fleet), 1);
    EXPECT_EQ(checkFDallSubmarine(0, putFleet(0, 0)), 1) << "a fleet without squadrons";
}

TEST_F(UnitGroupTest, CarriersAndTheTroopsAboard) {
    const WORD fleet = putFleet(0, 0);
    const WORD carriers = putSquadron(0, 2, fleet, 0), plain = putSquadron(0, 1, fleet, 0);
    putTroop(0, 1, kCarrierShip, carriers);
    putTroop(0, 2, kShip, plain);
    EXPECT_EQ(checkCpDhasCarrier(0, carriers), 1);
    EXPECT_EQ(checkCpDhasCarrier(0, plain), 0);
    EXPECT_EQ(checkFDhasCarrier(0, fleet), 1);

    EXPECT_EQ(checkCpDcarriesKind1(0, carriers), 0) << "nothing aboard";
    // An aircraft aboard troop 1 does not count. A division aboard troop 2 makes the plain
    // squadron and the fleet report it.
    putTroop(0, 5, kPlane, 0);
    putAboard(0, 5, 1);
    EXPECT_EQ(checkCpDcarriesKind1(0, carriers), 0) << "aircraft first";
    EXPECT_EQ(checkFDcarriesKind1(0, fleet), 0);
    putTroop(0, 4, kTroops, 0);
    putAboard(0, 4, 2);
    EXPECT_EQ(checkCpDcarriesKind1(0, plain), 1);
    EXPECT_EQ(checkFDcarriesKind1(0, fleet), 1);
}

TEST_F(UnitGroupTest, TheLongestRepairOrRefitOfTheFleetOrSquadron) {
    const WORD fleet = putFleet(0, 0);
    const WORD first = putSquadron(0, 1, fleet, 0), second = putSquadron(0, 1, fleet, 0),
               other = putSquadron(0, 1, 96, 0);
    struct Ship {
        WORD troop, type, corps;
        bool repair, refit;
        BYTE place;
        WORD days;
    };
    // Only troops under repair or refit count, and only ships that are deployed and in the group
    // asked. Troop 3, troop 4, troop 5 at place 3, and the division all drop out.
    const Ship ships[] = {
        {1, kShip, first, true, false, 0, 5},    {2, kShip, second, false, true, 0, 9},
        {3, kShip, second, false, false, 0, 40}, // neither under repair nor refit
        {4, kShip, other, true, false, 0, 20},   // another squadron
        {5, kShip, first, true, false, 3, 30},   // newly built, not deployed
        {6, kTroops, first, true, false, 0, 50}, // not a ship
    };
    for (const Ship& s : ships) {
        putTroop(0, s.troop, s.type, s.corps);
        setTDtype(0, s.troop, s.place);
        if (s.repair) setTDrepair(0, s.troop);
        if (s.refit) setTDremodel(0, s.troop);
        setTDmCount(0, s.troop, s.days);
    }
    // The third argument 1 asks about a fleet, 0 about a squadron. The fleet's longest is troop
    // 2's 9 days, the first squadron's is troop 1's 5, and an empty fleet gives 0.
    EXPECT_EQ(checkFDneedRepairRemodel(0, fleet, 1), 9);
    EXPECT_EQ(checkFDneedRepairRemodel(0, first, 0), 5);
    EXPECT_EQ(checkFDneedRepairRemodel(0, other, 0), 20);
    EXPECT_EQ(checkFDneedRepairRemodel(0, putFleet(0, 0), 1), 0);
}

} // namespace
