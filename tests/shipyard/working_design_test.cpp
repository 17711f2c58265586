// The working design: a design record's part bytes entering it (damaged entries dropped with one
// report, the rest kept byte for byte), the kinds shown in the views, and every hull of the data
// set loading with its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "data/ship_designs.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/palette.h"
#include "shipyard/design_layout.h"
#include "shipyard/working_design.h"
#include "support/data_fixture.h"
#include "support/design_fixture.h"
#include "support/test_env.h"

namespace {

using namespace qorv::test;

// The serialised bytes of the entries, compared byte for byte in the tests below.
std::array<BYTE, kPlacedPartsSize> bytesOf(const PlacedParts& parts) {
    std::array<BYTE, kPlacedPartsSize> bytes{};
    writePlacedParts(parts, bytes);
    return bytes;
}

// A record's parts: two sound entries (0 and 6), a sound submarine load (124), and one of each
// kind of damage.
PlacedParts damagedRecordParts() {
    // The fixture design is begun first so the candidates' rows refer to the fixture hull's list.
    beginFixtureDesign();
    PlacedParts parts;
    parts.fill(emptyPlacedPart());
    parts[0] = fixtureCandidate(kTurretRow, 100, 60, 1);
    parts[6] = fixtureCandidate(kBoilerRow, 300, 60);
    parts[1] = parts[0];
    parts[1].row = kPartListRows; // past every list
    parts[2] = parts[0];
    parts[2].row = kFixtureRows; // past this hull's list
    parts[3] = parts[0];
    parts[3].x = kGridLength; // anchor off the grid
    parts[4] = parts[6];
    parts[4].boxZ = 25; // box past z 27
    parts[5] = parts[0];
    parts[5].code[9] = kEquipmentSlots; // no such slot
    // The first group entry after kFirstGroupPart carries a load of code[1] 3 for slot 1. The next
    // one copies it with slot 30, for which no slot exists.
    parts[kFirstGroupPart + 1] = emptyPlacedPart();
    parts[kFirstGroupPart + 1].code[1] = 3;
    parts[kFirstGroupPart + 1].code[9] = 1;
    parts[kFirstGroupPart + 2] = parts[kFirstGroupPart + 1];
    parts[kFirstGroupPart + 2].code[9] = 30; // a load for no slot
    return parts;
}

// The five damaged single entries and the bad group entry make 6 dropped. Each dropped entry must
// become an empty entry's bytes, every other entry keeps its bytes, and one report names design 12
// and the count 6.
TEST(WorkingDesignTest, ADamagedRecordLosesOnlyItsBadEntriesWithOneReport) {
    freshHeadless();
    const PlacedParts parts = damagedRecordParts();
    const auto bytes = bytesOf(parts);

    WorkingDesign& d = beginFixtureDesign();
    EXPECT_EQ(enterDesignParts(12, bytes), 6);
    const auto kept = bytesOf(d.parts());
    for (WORD n = 0; n < kPlacedParts; ++n) {
        // The explicit exclusion counts the slot-30 group entry as dropped, whatever empty() says
        // of it.
        const bool sound =
            n == 0 || n == 6 || n == kFirstGroupPart + 1 || (parts[n].empty() && n != kFirstGroupPart + 2);
        const std::size_t at = n * kPlacedPartSize;
        // Expected is either the whole original byte array or a whole array of empty entries. Only
        // the slice at this entry's offset is compared.
        const auto expected = sound ? bytes : bytesOf([] {
            PlacedParts empty;
            empty.fill(emptyPlacedPart());
            return empty;
        }());
        EXPECT_TRUE(std::equal(kept.begin() + at, kept.begin() + at + kPlacedPartSize, expected.begin() + at))
            << "entry " << n << (sound ? " kept as it was" : " emptied");
    }
    const auto texts = qorv::test::reportedErrors();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("艦船設計12"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("6個"), std::string::npos) << texts[0];

    // The layout stands on what was kept.
    layOutDesign(d, nullptr);
    EXPECT_EQ(d.equipment[1].count, 1);
    EXPECT_EQ(d.equipment[8].count, 2);
}

// With the damaged entries emptied, the entry count dropped is 0. The bytes enter unchanged and no
// message box is shown.
TEST(WorkingDesignTest, ASoundRecordEntersWithoutAReport) {
    freshHeadless();
    PlacedParts parts = damagedRecordParts();
    for (WORD n = 1; n <= 5; ++n)
        parts[n] = emptyPlacedPart();
    parts[kFirstGroupPart + 2] = emptyPlacedPart();
    WorkingDesign& d = beginFixtureDesign();
    EXPECT_EQ(enterDesignParts(3, bytesOf(parts)), 0);
    EXPECT_EQ(bytesOf(d.parts()), bytesOf(parts));
    EXPECT_TRUE(shownBoxTexts().empty());
}

TEST(WorkingDesignTest, TheRecordsOwnPartBytesEnterThroughTheSameCheck) {
    freshHeadless();
    ASSERT_EQ(allocShipDesigns(), 1);
    const auto bytes = bytesOf(damagedRecordParts());
    // The record is stored in the design table at index 40 with hull 6. enterShipDesignParts then
    // reads those bytes through the same check and reports under design 40.
    setShipDesignHull(40, 6);
    setShipDesignParts(40, bytes.data());
    beginFixtureDesign();
    EXPECT_EQ(enterShipDesignParts(40), 6);
    const auto texts = qorv::test::reportedErrors();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("艦船設計40"), std::string::npos) << texts[0];
}

TEST(WorkingDesignTest, HiddenKindsStayInTheGridButAreNotDrawn) {
    // Counts the painter's draw calls for each view.
    struct Counter final : DesignPartPainter {
        int upper = 0, lower = 0;
        void beginViews() override {}
        void drawUpper(const PlacedPart&) override { ++upper; }
        void drawLower(const PlacedPart&) override { ++lower; }
    };
    WorkingDesign& d = beginFixtureDesign();
    d.parts()[0] = fixtureCandidate(kTurretRow, 100, 60);
    d.parts()[1] = fixtureCandidate(kBoilerRow, 300, 60);
    d.parts()[2] = fixtureCandidate(kBridgeRow, 500, 60);
    Counter all;
    layOutDesign(d, &all);
    EXPECT_EQ(all.upper, 3);
    EXPECT_EQ(all.lower, 3);
    // The kinds hidden here include the boiler's but not the turret's or the bridge's. Two parts
    // are drawn in each view, yet the machinery's cells stay filled.
    setDesignPartView(8, 13, 0);
    Counter some;
    layOutDesign(d, &some);
    EXPECT_EQ(some.upper, 2);
    EXPECT_EQ(some.lower, 2);
    EXPECT_EQ(d.cell(75, 26, 15), 1) << "the machinery still fills its cells";
    // A range running past the last kind is clipped: exactly kPartKinds entries are set to shown.
    setDesignPartView(0, kPartKinds + 5, 1);
    EXPECT_EQ(std::count(d.partView.begin(), d.partView.end(), 1), kPartKinds);
}

// Each hull kind must load its list, patterns, views, common sheet and parameters. It must start
// with no parts and an all-empty grid after rebuilding. The palette is loaded first.
TEST(WorkingDesignTest, EveryHullLoadsWithItsFiles) {
    const qorv::test::NoGameReadout noGame;
    readInstallPaths();
    if (findGameFile("hlg55.ktq").empty() || findGameFile("PAL.KTQ").empty())
        QORV_MISSING("the design data set in the build's data tree");
    ASSERT_EQ(loadGamePalette(), 1);
    for (BYTE hull = 0; hull < kHullKindCount; ++hull) {
        loadDesignHull(hull);
        const WorkingDesign* d = getWorkingDesign();
        ASSERT_NE(d, nullptr) << int(hull);
        EXPECT_EQ(d->hullKind, hull);
        EXPECT_GT(d->hull.listRows, 0) << int(hull);
        EXPECT_GE(d->patterns.size(), d->hull.shapesUsed()) << int(hull);
        EXPECT_NE(d->upperView, nullptr);
        EXPECT_NE(d->commonSheet, nullptr);
        EXPECT_EQ(d->parameters.size(), kDesignParameterSize);
        EXPECT_TRUE(
            std::all_of(d->parts().begin(), d->parts().end(), [](const PlacedPart& p) { return p.empty(); }))
            << "hull " << int(hull) << " starts with no parts";
        rebuildDesignLayout();
        EXPECT_TRUE(std::all_of(d->grid.begin(), d->grid.end(), [](BYTE c) { return c == kEmptyCell; }));
    }
}

} // namespace
