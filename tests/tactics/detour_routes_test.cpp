/*
 * Tests the detour route table, a ring of fixed-size entries with one more byte at its end naming
 * the next slot to write. Each entry holds the country plus one (zero marks a free slot), the
 * troop number as a little-endian 16-bit value, a cell x and y, a step index and eight step codes
 * (0 up, 2 right, 4 down, 6 left, 255 the end mark). The tests save and load the block and check
 * that damaged blocks are refused. They step entries by hand and clear a troop's entries. They
 * also lay small sea areas on an all-land map and check the routes searchTDroute writes, the cases
 * where it writes none, how it picks its destination and how the ring wraps.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "support/combat_fixture.h"
#include "support/data_fixture.h"
#include "support/tac_unit_fixture.h"
#include "support/test_env.h"
#include "tactics/detour_routes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two live entries and a ring that has moved on.
void fillRoutes() {
    clearRouteTable();
    auto t = viewRouteTable();
    // Slot 0 is troop 7 of country 0 at cell (10, 63), two steps taken. Slot 49 is troop 0x1234 of
    // country 2 with its step index at 8, so every step is used up.
    const BYTE a[kRouteEntrySize] = {1, 7, 0, 10, 63, 2, 0, 2, 4, 6, 255, 255, 255, 255};
    const BYTE b[kRouteEntrySize] = {3, 0x34, 0x12, 0, 0, 8, 6, 6, 6, 6, 6, 6, 6, 6};
    std::copy(std::begin(a), std::end(a), t.begin());
    std::copy(std::begin(b), std::end(b), t.begin() + 49 * kRouteEntrySize);
    // The ring's next-slot byte, here slot 2.
    t[kRouteTableSize - 1] = 2;
}

TEST(DetourRoutes, BlockRoundTripsAsItStands) {
    const auto dir = qorv::test::makeScratchDir("routes_roundtrip");
    fillRoutes();
    // The image is copied before saving, so the comparisons below see the table as it stood.
    const Bytes before(viewRouteTable().begin(), viewRouteTable().end());
    const Bytes saved = qorv::test::saveWith(dir / "r.bin", saveRouteTable);
    // The saved block is the table's bytes unchanged, with nothing added in front or behind.
    EXPECT_EQ(saved, before);
    EXPECT_EQ(saved.size(), getRouteTableSize());
    // Clearing first means the comparison after loading can only pass if the load put every byte
    // back.
    clearRouteTable();
    ASSERT_EQ(qorv::test::loadWith(dir / "r.bin", loadRouteTable), 1);
    EXPECT_EQ(Bytes(viewRouteTable().begin(), viewRouteTable().end()), before);
}

TEST(DetourRoutes, DamagedBlocksAreRefusedAndLeaveTheTable) {
    const auto dir = qorv::test::makeScratchDir("routes_damaged");
    fillRoutes();
    const Bytes good = qorv::test::saveWith(dir / "good.bin", saveRouteTable);
    struct Case {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    // Offsets 3 to 7 fall in slot 0. Cell 64 is one past the last cell, 63. A step index of 9 is
    // past the eight codes. Code 3 is odd, so it names no direction. A next-slot value of 50 is
    // past the ring.
    const Case cases[] = {
        {"cell x past the map", 3, 64},
        {"cell y past the map", 4, 200},
        {"step index past the route", 5, 9},
        {"direction code that is no direction", 6 + 1, 3},
        {"next slot past the ring", kRouteTableSize - 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        bad[c.offset] = c.value;
        qorv::test::writeBytes(dir / "bad.bin", bad);
        clearRouteTable();
        EXPECT_EQ(qorv::test::loadWith(dir / "bad.bin", loadRouteTable), 0);
        // A refused load writes nothing, so the cleared table stays all zero.
        EXPECT_EQ(Bytes(viewRouteTable().begin(), viewRouteTable().end()), Bytes(kRouteTableSize, 0));
    }
    // A free entry's leftover bytes are not read by the movement, so they do not spoil a save.
    Bytes freeEntry = good;
    // Offset kRouteEntrySize + 3 is the x of slot 1, whose first byte is zero, so the value 99
    // there is accepted.
    freeEntry[kRouteEntrySize + 3] = 99;
    qorv::test::writeBytes(dir / "free.bin", freeEntry);
    EXPECT_EQ(qorv::test::loadWith(dir / "free.bin", loadRouteTable), 1);

    // A block one byte short is refused too. fillRoutes runs first so the check can show the table
    // keeps what it held.
    Bytes shortBlock(good.begin(), good.end() - 1);
    qorv::test::writeBytes(dir / "short.bin", shortBlock);
    fillRoutes();
    EXPECT_EQ(qorv::test::loadWith(dir / "short.bin", loadRouteTable), 0);
    EXPECT_EQ(Bytes(viewRouteTable().begin(), viewRouteTable().end()), good);
}

} // namespace

namespace {

TEST(DetourRouteEntries, StepsFollowTheCodesUntilTheRouteIsUsedUp) {
    clearRouteTable();
    auto t = viewRouteTable();
    // Troop 7 of country 0 at cell (3, 5): right, down, then the end mark.
    const BYTE route[kRouteEntrySize] = {1, 7, 0, 3, 5, 0, 2, 4, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(route), std::end(route), t.begin() + 4 * kRouteEntrySize);
    WORD point[2] = {0, 0};
    // The point is the centre of the entry's current cell: 3 * 8 + 4 = 28 and 5 * 8 + 4 = 44.
    ASSERT_EQ(getRouteEntry(0, 7, point), 1);
    EXPECT_EQ(point[0], 28);
    EXPECT_EQ(point[1], 44);
    // Each step that follows a code returns 0. Right takes the cell to (4, 5), then down takes it
    // to (4, 6).
    EXPECT_EQ(stepRouteEntry(0, 7), 0);
    EXPECT_EQ(stepRouteEntry(0, 7), 0);
    getRouteEntry(0, 7, point);
    EXPECT_EQ(point[0], 4 * 8 + 4);
    EXPECT_EQ(point[1], 6 * 8 + 4);
    // Return values: -1 when the next code is the end mark, 1 when the troop has no entry, and 0
    // from getRouteEntry when there is none.
    EXPECT_EQ(stepRouteEntry(0, 7), -1); // end mark
    EXPECT_EQ(stepRouteEntry(1, 7), 1);  // no entry
    EXPECT_EQ(getRouteEntry(0, 8, point), 0);

    struct Case {
        const char* what;
        BYTE x, y, step, code;
    } const cases[] = {
        {"all eight steps taken", 10, 10, 8, 2}, {"step off the top", 10, 0, 0, 0},
        {"step off the right", 63, 10, 0, 2},    {"step off the left", 0, 10, 0, 6},
        {"step off the bottom", 10, 63, 0, 4},
    };
    // In each case the step must return -1 without moving. Bytes 3 and 4 of slot 0 keep the cell
    // whether the steps are used up or the move would leave the map.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearRouteTable();
        const BYTE e[kRouteEntrySize] = {3,      1,      0,      c.x,    c.y,    c.step, c.code,
                                         c.code, c.code, c.code, c.code, c.code, c.code, c.code};
        std::copy(std::begin(e), std::end(e), viewRouteTable().begin());
        EXPECT_EQ(stepRouteEntry(2, 1), -1);
        EXPECT_EQ(viewRouteTable()[3], c.x);
        EXPECT_EQ(viewRouteTable()[4], c.y);
    }
}

class DetourRouteTroopTest : public qorv::test::CombatTest {};

// Troop 2 of country 1 has entries in slots 0 and 30 and its route flag set. Troop 3 has one entry
// in slot 1.
TEST_F(DetourRouteTroopTest, ClearingDropsEveryEntryOfTheTroopAndItsFlag) {
    makeTroop(1, 2, qorv::test::combat_unit::kShip);
    makeTroop(1, 3, qorv::test::combat_unit::kShip);
    setTDdefrag(1, 2);
    clearRouteTable();
    auto t = viewRouteTable();
    const BYTE mine[kRouteEntrySize] = {2, 2, 0, 1, 1, 0, 2, 255, 255, 255, 255, 255, 255, 255};
    const BYTE other[kRouteEntrySize] = {2, 3, 0, 1, 1, 0, 2, 255, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(mine), std::end(mine), t.begin());
    std::copy(std::begin(other), std::end(other), t.begin() + kRouteEntrySize);
    std::copy(std::begin(mine), std::end(mine), t.begin() + 30 * kRouteEntrySize);
    // Clearing must reset the flag and zero every slot of troop 2 while leaving troop 3's entry
    // where it is.
    clearRouteEntry(1, 2);
    EXPECT_EQ(checkTDdefrag(1, 2), 0);
    // A null point is passed, since only whether an entry exists is checked.
    EXPECT_EQ(getRouteEntry(1, 2, nullptr), 0);
    EXPECT_EQ(getRouteEntry(1, 3, nullptr), 1);
    EXPECT_EQ(Bytes(t.begin() + 30 * kRouteEntrySize, t.begin() + 31 * kRouteEntrySize),
              Bytes(kRouteEntrySize, 0));
}

} // namespace

namespace {

namespace unit = qorv::test::combat_unit;
using qorv::test::kBeachTerrain;
using qorv::test::kSeaTerrain;

struct Cell {
    int x = -1, y = -1;
    bool operator==(const Cell&) const = default;
};

// A small sea area laid into a map that is land everywhere else, so the search cannot go round
// it: '#' land, '.' sea, 'S' the troop, 'T' its target point, '*' both, 's' the troop on land;
// '1' to '8' the cells the route should lead through in order, before the target.
struct SmallMap {
    Cell start, target;
    std::vector<Cell> route;
};

// Every cell is first set to beach terrain, so the laid rows are the only sea. Every character but
// '#' and 's' becomes sea, so 's' puts the troop on land.
SmallMap layMap(const std::vector<std::string>& rows, int ox, int oy) {
    for (WORD y = 0; y < kTacMapSide; ++y)
        for (WORD x = 0; x < kTacMapSide; ++x)
            setMCcode(x, y, kBeachTerrain);
    SmallMap m;
    std::vector<Cell> numbered(9);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char ch = rows[r][c];
            const Cell at{ox + c, oy + r};
            // 'S', 'T', '*' and the digits are sea cells as well as marks.
            if (ch != '#' && ch != 's')
                setMCcode(static_cast<WORD>(at.x), static_cast<WORD>(at.y), kSeaTerrain);
            if (ch == 'S' || ch == '*' || ch == 's') m.start = at;
            if (ch == 'T' || ch == '*') m.target = at;
            if (ch >= '1' && ch <= '8') numbered[ch - '0'] = at;
        }
    }
    // The numbered cells are read from 1 up and stop at the first number not drawn. The troop's
    // own cell is never part of the list.
    for (int n = 1; n <= 8 && numbered[n].x >= 0; ++n)
        m.route.push_back(numbered[n]);
    // A route that reaches the target within its eight moves ends with the move into it.
    if (m.route.size() < kRouteSteps) m.route.push_back(m.target);
    return m;
}

struct MapCase {
    const char* what;
    std::vector<std::string> rows;
};

// Cell 3 has its centre at 28, the same point getRouteEntry reports.
WORD centre(int cell) {
    return static_cast<WORD>(cell * 8 + 4);
}

// The step code from one cell to its 4-neighbour.
BYTE codeOf(Cell from, Cell to) {
    // Any cell that is not above, right of or below the start gets 6, left.
    if (to.y < from.y) return 0;
    if (to.x > from.x) return 2;
    if (to.y > from.y) return 4;
    return 6;
}

// Plain breadth-first distances from the target through the sea cells, to check that every step
// of a route brings the troop one cell closer.
std::vector<int> distancesFrom(Cell target) {
    // A cell the search never reaches keeps -1. The target gets 0 whatever its terrain, and only
    // sea cells are entered from it.
    std::vector<int> d(kTacMapSide * kTacMapSide, -1);
    std::deque<Cell> open{target};
    d[target.y * kTacMapSide + target.x] = 0;
    while (!open.empty()) {
        const Cell c = open.front();
        open.pop_front();
        const Cell next[4] = {{c.x, c.y - 1}, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - 1, c.y}};
        for (const Cell& n : next) {
            if (n.x < 0 || n.y < 0 || n.x >= kTacMapSide || n.y >= kTacMapSide) continue;
            int& dn = d[n.y * kTacMapSide + n.x];
            if (dn >= 0 || getMCcode(static_cast<WORD>(n.x), static_cast<WORD>(n.y)) != kSeaTerrain) continue;
            dn = d[c.y * kTacMapSide + c.x] + 1;
            open.push_back(n);
        }
    }
    return d;
}

class DetourSearchTest : public qorv::test::TacUnitTest {
  protected:
    static constexpr WORD kCountry = 1;
    static constexpr WORD kTroop = 3;

    // The troop goes onto the map once here. Each test then moves it and sets its target with
    // place.
    void SetUp() override {
        TacUnitTest::SetUp();
        clearRouteTable();
        enter(kCountry, kTroop, unit::kShip, 1, 0, 0, 4);
    }

    // The troop at the centre of one cell, bound for the centre of another.
    static void place(Cell start, Cell target) {
        const WORD at[2] = {centre(start.x), centre(start.y)};
        setTDposition(kCountry, kTroop, at);
        const WORD to[2] = {centre(target.x), centre(target.y)};
        setTDtarget(kCountry, kTroop, to, 0);
    }

    static Bytes table() { return Bytes(viewRouteTable().begin(), viewRouteTable().end()); }
};

TEST_F(DetourSearchTest, RoutesLeadTheShortestWayWithFirstReachedParents) {
    const MapCase cases[] = {
        {"open water: ties go to the cell that reached the troop's side first",
         {"S12.", //
          "..3.", //
          "..T."}},
        {"a wall between: over the top, tried before the way below",
         {".123.", //
          ".S#T.", //
          "....."}},
        {"round a long wall in eight moves, the last into the target",
         {"S#T", //
          "1#7", //
          "2#6", //
          "345"}},
        {"a longer detour keeps its first eight moves",
         {"S#T", //
          "1#.", //
          "2#.", //
          "3#.", //
          "4#8", //
          "567"}},
        {"a channel that turns back on itself",
         {"T.....", //
          "#####.", //
          "....#.", //
          "S...#.", //
          "1####8", //
          "234567"}},
    };
    for (const MapCase& c : cases) {
        const int width = static_cast<int>(c.rows.back().size());
        const int height = static_cast<int>(c.rows.size());
        // At the top left corner the map's edges bound the area, at the bottom right its land.
        for (const Cell corner :
             {Cell{0, 0}, Cell{kTacMapSide - width, kTacMapSide - height}, Cell{20, 30}}) {
            SCOPED_TRACE(::testing::Message() << c.what << " at " << corner.x << "," << corner.y);
            clearRouteTable();
            resetTDdefrag(kCountry, kTroop);
            const SmallMap m = layMap(c.rows, corner.x, corner.y);
            place(m.start, m.target);
            // A written route must also set the troop's route flag.
            ASSERT_EQ(searchTDroute(kCountry, kTroop), 1);
            EXPECT_EQ(checkTDdefrag(kCountry, kTroop), 1);

            const BYTE* e = viewRouteTable().data();
            // The entry goes into slot 0 because the table was just cleared and its next-slot byte
            // is 0.
            EXPECT_EQ(e[0], kCountry + 1);
            EXPECT_EQ(loadLe16(e + 1), kTroop);
            EXPECT_EQ(e[5], 0);
            // The stored cell is the first cell the troop moves into, not its own cell. The codes
            // then lead on from there, and unused codes are end marks.
            EXPECT_EQ((Cell{e[3], e[4]}), m.route.front());
            Bytes codes;
            for (std::size_t k = 1; k < m.route.size(); ++k)
                codes.push_back(codeOf(m.route[k - 1], m.route[k]));
            codes.resize(kRouteSteps, kRouteEnd);
            EXPECT_EQ(Bytes(e + 6, e + kRouteEntrySize), codes);

            // Followed to its end, the entry visits the expected cells, each one nearer the target.
            const std::vector<int> d = distancesFrom(m.target);
            Cell was = m.start;
            // Each cell the entry reports must match the drawn route and lie one step nearer the
            // target by the breadth-first count. A step between cells returns 0.
            for (const Cell& expected : m.route) {
                WORD point[2] = {0, 0};
                ASSERT_EQ(getRouteEntry(kCountry, kTroop, point), 1);
                const Cell now{point[0] / 8, point[1] / 8};
                EXPECT_EQ(now, expected);
                EXPECT_EQ(d[now.y * kTacMapSide + now.x], d[was.y * kTacMapSide + was.x] - 1);
                was = now;
                if (&expected != &m.route.back()) {
                    EXPECT_EQ(stepRouteEntry(kCountry, kTroop), 0);
                }
            }
            // Past the last cell the next code is the end mark, so the step returns -1.
            EXPECT_EQ(stepRouteEntry(kCountry, kTroop), -1);
        }
    }
}

TEST_F(DetourSearchTest, NoPathWritesNoEntry) {
    const MapCase cases[] = {
        {"the target walled in",
         {"S...", //
          ".#..", //
          "#T#.", //
          ".#.."}},
        {"the troop walled in",
         {".#..", //
          "#S#T", //
          ".#.."}},
        {"the troop already in the target's cell", {"...", ".*.", "..."}},
        {"the troop on a cell it cannot enter", {"s.T"}},
    };
    // A stale entry in the slot the search would fill must not be handed out as a route.
    const BYTE stale[kRouteEntrySize] = {kCountry + 1, kTroop, 0,   9,   9,   0,  2, 2,
                                         255,          255,    255, 255, 255, 255};
    // The stale slot 7 and a next-slot byte of 7 make sure a failed search neither writes that
    // slot nor moves the pointer.
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearRouteTable();
        resetTDdefrag(kCountry, kTroop);
        auto t = viewRouteTable();
        std::copy(std::begin(stale), std::end(stale), t.begin() + 7 * kRouteEntrySize);
        t[kRouteTableSize - 1] = 7;
        const Bytes before = table();
        const SmallMap m = layMap(c.rows, 30, 30);
        place(m.start, m.target);
        // A failed search returns 0, leaves the whole table byte for byte as it was and leaves the
        // flag clear.
        EXPECT_EQ(searchTDroute(kCountry, kTroop), 0);
        EXPECT_EQ(table(), before);
        EXPECT_EQ(checkTDdefrag(kCountry, kTroop), 0);
    }
}

TEST_F(DetourSearchTest, TheTroopIsBoundForItsPointOrTheUnitItFollows) {
    constexpr WORD kFollowed = 9;
    // The troop at (11, 12) behind a wall down to the bottom at x = 12: the way out is over the top.
    enter(2, kFollowed, unit::kShip, 1, centre(20), centre(12), 4);
    // Rows from y = 10 at x = 10. The wall is column x = 12 from y = 11 down through the last row.
    // The followed ship at (20, 12) lies off the drawn rows, on open sea.
    layMap({"............", //
            "..#.........", //
            "..#.........", //
            "..#.........", //
            "..#........."},
           10, 10);
    constexpr WORD kNone = 0xF0C0;
    constexpr WORD kAttackTarget = 0xF0BF;
    struct Case {
        const char* what;
        WORD point[2];
        BYTE attackCountry, moveCountry;
        BYTE attackState;
        Bytes codes; // the first three; empty: no entry
    };
    // Up, up, then left to the point at (10, 10); up, up, right round the wall to the unit.
    const Bytes toPoint = {0, 6, 255};
    const Bytes toUnit = {0, 2, 2};
    // A plain point wins even when both unit countries are set. The unit is chosen for the
    // kAttackTarget point, for kNone with a move country, or when bit 0x01 of the attack state is
    // set. A point of 600 is far past the last cell's centre, so no entry is made.
    const Case cases[] = {
        {"its point", {centre(10), centre(10)}, 3, 3, 0, toPoint},
        {"the attack target unit", {kAttackTarget, kAttackTarget}, 3, 0, 0, toUnit},
        {"the move target unit", {kNone, kNone}, 0, 3, 0, toUnit},
        {"the unit it follows while its point is held back", {centre(10), centre(10)}, 0, 3, 0x01, toUnit},
        {"nothing", {kNone, kNone}, 0, 0, 0, {}},
        {"a point off the map", {600, centre(12)}, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearRouteTable();
        const WORD at[2] = {centre(11), centre(12)};
        setTDposition(kCountry, kTroop, at);
        setTDtarget(kCountry, kTroop, c.point, 0);
        setTDtCountry(kCountry, kTroop, c.attackCountry);
        // Both unit fields hold kFollowed + 1 in every case. Only the countries, the point and the
        // attack state change which destination is taken.
        setTDtTroop(kCountry, kTroop, kFollowed + 1);
        setTDmCountry(kCountry, kTroop, c.moveCountry);
        setTDmTroop(kCountry, kTroop, kFollowed + 1);
        bresetTDsAttack(kCountry, kTroop, 0xFF);
        bsetTDsAttack(kCountry, kTroop, c.attackState);
        // When no entry is expected, the table must stay all zero, next-slot byte included.
        ASSERT_EQ(searchTDroute(kCountry, kTroop), c.codes.empty() ? 0 : 1);
        if (c.codes.empty()) {
            EXPECT_EQ(table(), Bytes(kRouteTableSize, 0));
            continue;
        }
        const BYTE* e = viewRouteTable().data();
        // Every route starts with the move up from (11, 12) to (11, 11). To the point it then goes
        // up and left to (10, 10), where it ends. To the unit it goes up and then right round the
        // wall.
        EXPECT_EQ((Cell{e[3], e[4]}), (Cell{11, 11}));
        EXPECT_EQ(Bytes(e + 6, e + 9), c.codes);
    }
    // A followed unit that has left the map gives nothing to steer for.
    bresetTDstatus2(2, kFollowed, 0x02);
    const WORD none[2] = {kNone, kNone};
    setTDtarget(kCountry, kTroop, none, 0);
    clearRouteTable();
    EXPECT_EQ(searchTDroute(kCountry, kTroop), 0);
}

TEST_F(DetourSearchTest, TheFiftyFirstSearchWritesTheFirstSlotAgain) {
    const SmallMap m = layMap({"S#T", "..."}, 5, 5);
    place(m.start, m.target);
    // The same troop is searched for again and again, and each search takes the next slot. After
    // kRouteEntryCount searches the next-slot byte is back at 0.
    for (std::uint32_t n = 0; n < kRouteEntryCount; ++n)
        ASSERT_EQ(searchTDroute(kCountry, kTroop), 1);
    EXPECT_EQ(viewRouteTable()[kRouteTableSize - 1], 0);
    enter(kCountry, 4, unit::kShip, 1, 0, 0, 4);
    const WORD at[2] = {centre(m.start.x), centre(m.start.y)};
    setTDposition(kCountry, 4, at);
    const WORD to[2] = {centre(m.target.x), centre(m.target.y)};
    setTDtarget(kCountry, 4, to, 0);
    // The new troop's search takes slot 0 over the old entry. Slot 1 still holds troop 3, and the
    // pointer moves to 1.
    ASSERT_EQ(searchTDroute(kCountry, 4), 1);
    const auto t = viewRouteTable();
    EXPECT_EQ(loadLe16(t.data() + 1), 4);
    EXPECT_EQ(loadLe16(t.data() + kRouteEntrySize + 1), kTroop);
    EXPECT_EQ(t[kRouteTableSize - 1], 1);
}

} // namespace
