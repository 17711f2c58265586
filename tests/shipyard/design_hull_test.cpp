// Reading a hull's design data: a sound entry reads back as it was written, and each kind of
// damage is refused with its own reason before anything is kept.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shipyard/design_hull.h"
#include "support/design_fixture.h"

namespace {

using qorv::test::fixtureHull;

// Writes a kind-14 fixture hull with a marked name, reads it back, and rewrites it. Matching
// fields and identical bytes show that the reader keeps everything the writer emits.
TEST(DesignHullTest, ASoundEntryReadsBackAsWritten) {
    DesignHull hull = fixtureHull(14);
    // The mark tells a name that was read from the bytes apart from one left at its default.
    hull.name[0] = 'A';
    const std::vector<BYTE> bytes = writeDesignHull(hull);
    // Any length other than kHullEntrySize is refused as WrongSize, so the written length is
    // pinned before reading.
    ASSERT_EQ(bytes.size(), kHullEntrySize);
    DesignHull back;
    // The kind passed in must equal the entry's own kind, 14 here, or the read is refused as
    // WrongHullKind.
    ASSERT_EQ(readDesignHull(bytes, 14, back), HullEntryError::None);
    EXPECT_EQ(back.hullKind, 14);
    EXPECT_EQ(back.name[0], 'A');
    EXPECT_EQ(back.listRows, qorv::test::kFixtureRows);
    EXPECT_EQ(back.shapesUsed(), 5);
    EXPECT_EQ(back.plan(qorv::test::kFixtureDeck, 50), 0x08);
    EXPECT_EQ(back.side(qorv::test::kFixtureNearSide, 50), 0xC0);
    // Rewriting what was read must reproduce the bytes exactly, so the round trip neither drops
    // nor reshapes a field.
    EXPECT_EQ(writeDesignHull(back), bytes);
}

TEST(DesignHullTest, DamagedEntriesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
        HullEntryError error;
    };
    // Byte offsets of a part-list row, a shape and a placed part inside the written entry, used to
    // aim each damage at one field.
    const auto rowAt = [](WORD row) { return kHullPartListAt + row * kPartListRowSize; };
    const auto shapeAt = [](WORD shape) { return kHullShapesAt + shape * kPartShapeSize; };
    const auto partAt = [](WORD n) { return kHullPartsAt + n * kPlacedPartSize; };
    const Case cases[] = {
        {"cut short", [](std::vector<BYTE>& b) { b.pop_back(); }, HullEntryError::WrongSize},
        {"too long", [](std::vector<BYTE>& b) { b.push_back(0); }, HullEntryError::WrongSize},
        {"another hull", [](std::vector<BYTE>& b) { b[0] = 7; }, HullEntryError::WrongHullKind},
        {"a row names shape 205", [&](std::vector<BYTE>& b) { b[rowAt(1) + 10] = 205; },
         HullEntryError::BadShapeRef},
        {"a row names an empty shape", [&](std::vector<BYTE>& b) { b[rowAt(1) + 10] = 9; },
         HullEntryError::BadShape},
        {"a box wider than its pictures", [&](std::vector<BYTE>& b) { b[shapeAt(0) + 13] = 9; },
         HullEntryError::BadShape},
        {"a box past the footprint rows",
         [&](std::vector<BYTE>& b) {
             // Both bytes of shape 2 are set to 23 together, so the box reaches past the footprint
             // rows as the case names.
             b[shapeAt(2) + 9] = 23;
             b[shapeAt(2) + 15] = 23;
         },
         HullEntryError::BadShape},
        {"a preset part on a row past the list",
         [&](std::vector<BYTE>& b) {
             // Placed part 3 is pointed at a row beyond the end of the part list.
             b[partAt(3)] = 6;
             b[partAt(3) + 1] = 0;
         },
         HullEntryError::BadPresetPart},
    };
    // The sound entry is written once, and each case damages only its own copy, so no damage
    // carries over into the next case.
    const std::vector<BYTE> sound = writeDesignHull(fixtureHull(6));
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = sound;
        c.damage(bytes);
        // The output starts as kind 9, so a read that kept anything from the damaged entry would
        // change hullKind.
        DesignHull out = fixtureHull(9);
        EXPECT_EQ(readDesignHull(bytes, 6, out), c.error) << c.what;
        EXPECT_EQ(out.hullKind, 9) << c.what << ": nothing is kept from a damaged entry";
    }
    // An entry naming a hull kind past the 32, even the one asked for, names no hull.
    DesignHull out;
    EXPECT_EQ(readDesignHull(writeDesignHull(fixtureHull(kHullKindCount)), kHullKindCount, out),
              HullEntryError::WrongHullKind);
}

TEST(DesignHullTest, RowsPastTheEndOfTheListAreNotRead) {
    // Garbage after the first unused row names nothing the game will reach.
    std::vector<BYTE> bytes = writeDesignHull(fixtureHull(6));
    // Row kFixtureRows is the first unused row, and past is the row after it; byte 10 of a row
    // names its shape, as in the shape-205 case above.
    const std::size_t past = kHullPartListAt + (qorv::test::kFixtureRows + 1) * kPartListRowSize;
    bytes[past] = 0;
    bytes[past + 10] = 250;
    DesignHull out;
    ASSERT_EQ(readDesignHull(bytes, 6, out), HullEntryError::None);
    // The list ends at the first unused row, so the garbage row after it is neither counted nor
    // checked.
    EXPECT_EQ(out.listRows, qorv::test::kFixtureRows);
}

} // namespace
