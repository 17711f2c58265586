#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "strategy/movement_map.h"
#include "support/list_fixture.h"

namespace {

using namespace qorv::test::list_unit;

DWORD at(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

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
