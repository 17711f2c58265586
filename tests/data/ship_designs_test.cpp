/*
 * Tests the ship-design table. Setters place hull, armour, name, parts, torpedo loads and
 * electronics at fixed offsets in each record, and out-of-range arguments are reported without a
 * write. The save writes the table as it stands, and a load refuses a bad hull, a bad armour value
 * or a short file without touching the table. The menu queries combine the design table with the
 * unit-type records, production lines and troops to decide which of the player's designs exist and
 * which may be deleted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/production_lines.h"
#include "data/ship_designs.h"
#include "data/unit_types.h"
#include "support/combat_fixture.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class ShipDesignsTest : public qorv::test::CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_EQ(allocShipDesigns(), 1);
        ASSERT_EQ(allocProductionData(), 1);
    }
    void TearDown() override {
        freeProductionData();
        freeShipDesigns();
        CombatTest::TearDown();
    }
    // Reads the whole table as one block starting at design 0, so tests can compare every record
    // at once.
    static Bytes table() {
        const BYTE* t = getShipDesign(0);
        return {t, t + kShipDesignTableSize};
    }
    // A design's country lives in its unit-type record, at index kFirstDesignType + n, and not in
    // the design table.
    static void makeDesign(WORD n, BYTE hull, BYTE country) {
        setShipDesignHull(n, hull);
        pgetUDrecord(static_cast<WORD>(kFirstDesignType + n))[unit_field::kCountry] = country;
    }
};

TEST_F(ShipDesignsTest, FieldsLandAtTheirOffsetsAndClearingFreesTheRecord) {
    // A fresh table marks every record free through its hull byte.
    for (WORD n = 0; n < kShipDesignCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(getShipDesignHull(n), kFreeHull);
    }
    Bytes name(kShipDesignNameSize, 0);
    name[0] = 0x41;
    Bytes parts(kShipDesignPartsSize);
    for (std::size_t k = 0; k < parts.size(); ++k)
        parts[k] = static_cast<BYTE>(k * 7);
    setShipDesignHull(3, 9);
    setShipDesignArmour(3, 12);
    setShipDesignName(3, name.data());
    setShipDesignParts(3, parts.data());
    setShipDesignTorpedoLoad(3, 6, 0x1234);
    setShipDesignElectronics(3, 0x98);
    // Layout shown here: hull at 0, armour at 1, a 20-byte name at 2, parts from 22 to 3141.
    // Torpedo slot 6 is at 3154 in little-endian order (0x1234 is stored as 0x34, 0x12), and
    // electronics is at 3156.
    const BYTE* r = getShipDesign(3);
    EXPECT_EQ(r[0], 9);
    EXPECT_EQ(r[1], 12);
    EXPECT_EQ(Bytes(r + 2, r + 22), name);
    EXPECT_EQ(Bytes(r + 22, r + 3142), parts);
    EXPECT_EQ(r[3154], 0x34);
    EXPECT_EQ(r[3155], 0x12);
    EXPECT_EQ(r[3156], 0x98);
    Bytes back(kShipDesignPartsSize);
    copyShipDesignParts(3, back.data());
    EXPECT_EQ(back, parts);
    EXPECT_EQ(getShipDesignTorpedoLoad(3, 6), 0x1234);

    // Out of range: reported, nothing written.
    const Bytes before = table();
    qorv::test::freshHeadless();
    // Design 64 and torpedo slot 7 are out of range: each call reports once, and the table stays
    // identical.
    setShipDesignHull(64, 1);
    setShipDesignTorpedoLoad(3, 7, 1);
    EXPECT_EQ(getShipDesign(64), nullptr);
    EXPECT_EQ(qorv::test::reportedErrors().size(), 2u);
    EXPECT_EQ(table(), before);

    // A cleared record is all zeros apart from the hull byte, which is set to kFreeHull.
    clearShipDesign(3);
    Bytes cleared(kShipDesignSize, 0);
    cleared[0] = kFreeHull;
    EXPECT_EQ(Bytes(getShipDesign(3), getShipDesign(3) + kShipDesignSize), cleared);
}

TEST_F(ShipDesignsTest, SaveLoadsBackAndDamageIsRefused) {
    // The highest accepted values, hull 31 and armour 15, plus a design at the other end with hull
    // 0, so the round trip covers the edges of both ranges.
    setShipDesignHull(0, 31);
    setShipDesignArmour(0, 15);
    setShipDesignHull(63, 0);
    const Bytes before = table();
    const Bytes saved = qorv::test::saveWith(scratch("d.bin"), saveShipDesigns);
    EXPECT_EQ(saved, before);
    EXPECT_EQ(saved.size(), getShipDesignsSize());
    clearShipDesigns();
    ASSERT_EQ(qorv::test::loadWith(scratch("d.bin"), loadShipDesigns), 1);
    EXPECT_EQ(table(), before);

    struct Case {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    // Offset 5 * kShipDesignSize is design 5's hull byte and offset 1 is design 0's armour, each
    // set one past the value that loaded above.
    const Case cases[] = {
        {"hull past the hull kinds", 5 * kShipDesignSize, 32},
        {"armour past the settings", 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = saved;
        bad[c.offset] = c.value;
        qorv::test::writeBytes(scratch("bad.bin"), bad);
        // A refused load leaves the table as it was before, so the check happens before anything
        // is copied in.
        EXPECT_EQ(qorv::test::loadWith(scratch("bad.bin"), loadShipDesigns), 0);
        EXPECT_EQ(table(), before);
    }
    qorv::test::writeBytes(scratch("short.bin"), Bytes(saved.begin(), saved.end() - 1));
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadShipDesigns), 0);
    EXPECT_EQ(table(), before);
}

TEST_F(ShipDesignsTest, MenuQueriesSeeOnlyThePlayersDesignsAndTheirUse) {
    // Only country 0's designs count as the player's, so a design for country 1 leaves the answer
    // at 0.
    EXPECT_EQ(hasPlayerDesign(), 0);
    makeDesign(1, 20, 1); // another country's cruiser
    EXPECT_EQ(hasPlayerDesign(), 0);
    makeDesign(2, 24, 0); // the player's destroyer
    makeDesign(4, 2, 0);  // the player's carrier
    EXPECT_EQ(hasPlayerDesign(), 1);
    // With 1 as the second argument, classes 3 and 0 report the player's designs with hulls 24 and
    // 2, and class 2 reports none.
    EXPECT_EQ(classHasDesigns(2, 1), 0);
    EXPECT_EQ(classHasDesigns(3, 1), 1);
    EXPECT_EQ(classHasDesigns(0, 1), 1);
    EXPECT_EQ(hasDeletableDesign(), 1);

    // A design built on a production line is in use and may not be deleted.
    setPLno(0, 0, 19, kFirstDesignType + 2 + 1);
    EXPECT_EQ(isDesignTypeUnused(kFirstDesignType + 2), 0);
    EXPECT_EQ(classHasDesigns(3, 0), 0);
    EXPECT_EQ(classHasDesigns(3, 1), 1);
    EXPECT_EQ(hasDeletableDesign(), 1);
    // So is one a troop of the player's serves in.
    makeTroop(0, 2, kFirstDesignType + 4);
    EXPECT_EQ(isDesignTypeUnused(kFirstDesignType + 4), 0);
    EXPECT_EQ(hasDeletableDesign(), 0);
    EXPECT_EQ(classHasDesigns(0, 0), 0);
}

} // namespace
