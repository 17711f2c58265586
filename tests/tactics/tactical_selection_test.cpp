#include "tactics/tactical_selection.h"

#include <gtest/gtest.h>

#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "shell/palette.h"
#include "support/back_buffer_probe.h"
#include "support/combat_fixture.h"
#include "support/tac_order_fixture.h"

namespace {

namespace unit = qorv::test::combat_unit;

constexpr COLORREF kWhite = RGB(255, 255, 255);

class TacticalSelectionTest : public qorv::test::TacOrderTest {
  protected:
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        enter(0, 1, unit::kBomber, 1, 100, 120, 6);
        enter(0, 2, unit::kTorpedoPlane, 1, 140, 120, 6);
        enter(0, 3, unit::kDivision, 1, 60, 60, 4);
        enter(0, 4, unit::kDivision, 1, 80, 60, 4);
        enter(0, 5, unit::kShip, 1, 200, 200, 4);
        enter(1, 1, unit::kBomber, 1, 220, 200, 6);
    }
    // Whether every visible cell is still marked for a repaint: a repaint of the view clears them.
    static bool viewMarked() {
        for (WORD y = 0; y < 32; ++y)
            for (WORD x = 0; x < 48; ++x)
                if (checkMCredrow(x, y) == 0) return false;
        return true;
    }
    static void markView() { rsetMCredrow(0, 0, 64, 64); }
};

// The groups never mix: a division after an aircraft, or an aircraft after a division, is refused
// and leaves the selection as it was; ships, buildings and another country's troops never join.
TEST_F(TacticalSelectionTest, AddingKeepsToOneGroupOfThePlayersOwnTroops) {
    struct Case {
        WORD firstTroop;
        WORD country;
        WORD troop;
        int result;
    };
    const Case cases[] = {
        {1, 0, 2, 1},  // a second aircraft unit
        {1, 0, 3, 2},  // an aircraft, then a division
        {3, 0, 4, 1},  // a second division
        {3, 0, 1, 2},  // a division, then an aircraft
        {1, 0, 1, 0},  // already selected
        {1, 0, 5, 2},  // a ship
        {1, 1, 1, 2},  // another country's aircraft
        {1, 10, 0, 2}, // a building
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firstTroop << " then " << c.country << "/" << c.troop);
        clearTacSelection(0);
        ASSERT_EQ(addTacSelection(0, c.firstTroop), 1);
        EXPECT_EQ(addTacSelection(c.country, c.troop), c.result);
        const bool added = c.result == 1;
        EXPECT_EQ(getTacSelectionCount(), added ? 2 : 1);
        EXPECT_EQ(getUnitRef(0), c.firstTroop);
        EXPECT_EQ(getUnitRef(1), added ? static_cast<WORD>(c.country << 12 | c.troop) : 0x7F8);
        EXPECT_EQ(checkTacSelected(c.country, c.troop), c.result == 2 ? 0 : 1);
    }
    // The first troop's country is refused alone too.
    clearTacSelection(0);
    EXPECT_EQ(addTacSelection(1, 1), 2);
    EXPECT_EQ(getTacSelectionCount(), 0);
}

TEST_F(TacticalSelectionTest, RemovingKeepsTheOthersAtTheirPositionsNow) {
    ASSERT_EQ(addTacSelection(0, 1), 1);
    ASSERT_EQ(addTacSelection(0, 2), 1);
    setMultiSelect(1);
    const WORD moved[2] = {104, 124};
    setTDposition(0, 2, moved);
    removeTacSelection(0, 1);
    EXPECT_EQ(getTacSelectionCount(), 1);
    EXPECT_EQ(checkTacSelected(0, 1), 0);
    EXPECT_EQ(checkTacSelected(0, 2), 1);
    EXPECT_EQ(checkMultiSelect(), 0u) << "emptied on the way";
    // The kept unit's frame is drawn where it stands now: (104, 124) → (100..108) × 4.
    EXPECT_EQ(qorv::test::backBufferPixel(400, 28 + 120 * 4), kWhite);
    // Removing a troop that was never selected keeps the rest.
    removeTacSelection(0, 3);
    EXPECT_EQ(getTacSelectionCount(), 1);
}

TEST_F(TacticalSelectionTest, EmptyingRepaintsOnlyWhenSomethingWasSelected) {
    // The view is marked for a repaint beforehand: a repaint leaves no mark behind.
    markView();
    clearTacSelection(1);
    EXPECT_TRUE(viewMarked()) << "an empty selection is not redrawn";
    ASSERT_EQ(addTacSelection(0, 3), 1);
    setMultiSelect(1);
    markView();
    clearTacSelection(0);
    EXPECT_TRUE(viewMarked());
    EXPECT_EQ(checkMultiSelect(), 0u);
    EXPECT_EQ(getUnitRef(0), 0x7F8);
    ASSERT_EQ(addTacSelection(0, 3), 1);
    markView();
    clearTacSelection(1);
    EXPECT_FALSE(viewMarked());
    EXPECT_EQ(getTacSelectionCount(), 0);
}

// A troop at (2, 2) with the view at (0, 0): the frame from (−2, −2) clipped to (0, 0) up to
// (6, 6), four pixels a unit, under the 28 pixels of the bar: (0, 28) to (23, 51).
TEST_F(TacticalSelectionTest, TheFrameIsClippedToTheViewAndScaled) {
    enter(0, 6, unit::kDivision, 1, 2, 2, 4);
    ASSERT_EQ(addTacSelection(0, 6), 1);
    using qorv::test::backBufferPixel;
    EXPECT_EQ(backBufferPixel(0, 28), kWhite);
    EXPECT_EQ(backBufferPixel(23, 51), kWhite);
    EXPECT_EQ(backBufferPixel(23, 28), kWhite);
    EXPECT_EQ(backBufferPixel(0, 51), kWhite);
    EXPECT_NE(backBufferPixel(24, 52), kWhite);
    EXPECT_NE(backBufferPixel(24, 28), kWhite);
    EXPECT_NE(backBufferPixel(12, 40), kWhite) << "an outline, not a box";
    // At scale 1 the same troop's frame is half as large.
    clearTacSelection(0);
    setViewScale(1);
    const WORD at[2] = {20, 20};
    setTDposition(0, 6, at);
    ASSERT_EQ(addTacSelection(0, 6), 1);
    EXPECT_EQ(backBufferPixel(32, 28 + 32), kWhite);
    EXPECT_EQ(backBufferPixel(47, 28 + 47), kWhite);
    setViewScale(0);
}

// Out of the view nothing is drawn, but the troop is selected.
TEST_F(TacticalSelectionTest, ATroopOutOfViewIsSelectedWithoutAFrame) {
    enter(0, 6, unit::kDivision, 1, 500, 500, 4);
    EXPECT_EQ(addTacSelection(0, 6), 1);
    EXPECT_EQ(checkTacSelected(0, 6), 1);
}

} // namespace
