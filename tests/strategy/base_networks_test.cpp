#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "strategy/base_networks.h"
#include "support/campaign_fixture.h"

namespace {

constexpr WORD kUs = 1;

// Ports 0 to 5 of the naval bases joined both ways: 1-3, 3-2, 2-4, 1-5, 5-4, 2-0.
class BaseNetworkTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
        const WORD lanes[][2] = {{1, 3}, {3, 2}, {2, 4}, {1, 5}, {5, 4}, {2, 0}};
        std::array<WORD, 6> used{};
        for (const auto& lane : lanes) {
            setLane(lane[0], used[lane[0]]++, lane[1]);
            setLane(lane[1], used[lane[1]]++, lane[0]);
        }
    }
    static std::vector<BYTE> route(WORD from, WORD to) {
        std::array<BYTE, kNetworkCapacity> out{};
        const int n = findBDseaRoute(kUs, from, to, out);
        return {out.begin(), out.begin() + n};
    }
};

TEST_F(BaseNetworkTest, RoutesRunThroughFriendlyPortsToAnyPort) {
    // Base 5 has no port, so the way to base 4 goes round by the ally's port.
    EXPECT_EQ(route(1, 4), (std::vector<BYTE>{1, 3, 2, 4}));
    // A foreign destination may be entered, a foreign port is never passed.
    EXPECT_EQ(route(1, 0), (std::vector<BYTE>{1, 3, 2, 0}));
    setBDnoCountry(2, 0);
    EXPECT_EQ(route(1, 4), std::vector<BYTE>{});
    EXPECT_EQ(route(1, 2), (std::vector<BYTE>{1, 3, 2}));
    setBDnoCountry(2, 2);
    // No port at the destination: never reached.
    EXPECT_EQ(route(1, 5), std::vector<BYTE>{});
    EXPECT_EQ(route(1, 1), std::vector<BYTE>{});
}

TEST_F(BaseNetworkTest, SecretBasesAndAClosedPanamaBlockTheWay) {
    setUDfGlobal(ProgressFlag::PanamaClosed);
    EXPECT_EQ(route(1, 4), std::vector<BYTE>{});
    std::array<NetworkEntry, kNetworkCapacity> entries{};
    EXPECT_EQ(listBDseaNetwork(kUs, 1, entries), 1);
    resetUDfGlobal(ProgressFlag::PanamaClosed);

    // The network lists by depth, each with the entry it came from.
    const int n = listBDseaNetwork(kUs, 1, entries);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(entries[1].base, 3);
    EXPECT_EQ(entries[2].base, 2);
    EXPECT_EQ(entries[2].depth, 2);
    EXPECT_EQ(entries[2].parent, 1);

    // Another country's secret base is shut; one's own is not.
    setBDstatus(2, static_cast<BYTE>(getBDstatus(2) | 0x08));
    EXPECT_EQ(route(1, 4), std::vector<BYTE>{});
    setBDstatus(3, static_cast<BYTE>(getBDstatus(3) | 0x08));
    EXPECT_EQ(route(1, 3), (std::vector<BYTE>{1, 3}));
}

TEST_F(BaseNetworkTest, RouteOrdersSetTheLegAndPutTheUnitOutOfPort) {
    const WORD fleet = newFleetData(kUs);
    const DWORD inPort = 3 | 3u << 16;
    setFDposition(kUs, fleet, &inPort);
    bsetFDstatus(kUs, fleet, 0x80);
    setFDcompTarget(kUs, fleet, 3, 2, 4);
    DWORD slot[3] = {};
    for (WORD i = 0; i < 3; ++i)
        getFDstrTarget(kUs, fleet, i, &slot[i]);
    EXPECT_EQ(slot[0], 0xF0BEu | 2u << 16);
    EXPECT_EQ(slot[1], 3u | 1u << 16); // base 3's lane slot 1 leads to base 2
    EXPECT_EQ(slot[2], 4u << 16);
    EXPECT_EQ(getFDcompThink(kUs, fleet) & 0x80, 0x80);
    EXPECT_EQ(checkFDstay(kUs, fleet), 0);
    EXPECT_EQ(fleetPosition(kUs, fleet), 130u | 53u << 16);

    // The last leg clears the thinking bit; a start without a lane to the next base gives slot 6.
    setFDcompTarget(kUs, fleet, 0, 4, 4);
    getFDstrTarget(kUs, fleet, 1, &slot[1]);
    EXPECT_EQ(slot[1], 0u | 6u << 16);
    EXPECT_EQ(getFDcompThink(kUs, fleet) & 0x80, 0);

    const WORD corps = newCorpsData(kUs, kCorpsOutsideFleet);
    sendCpDalongRoute(kUs, corps, 1, 5);
    for (WORD i = 0; i < 3; ++i)
        getCpDstrTarget(kUs, corps, i, &slot[i]);
    EXPECT_EQ(slot[0], 0xF0BEu | 5u << 16);
    EXPECT_EQ(slot[1], 1u | 1u << 16);
    EXPECT_EQ(slot[2], 0u);
}

} // namespace

namespace {

std::vector<BYTE> bytes(std::span<const BYTE> list, int n) {
    return {list.begin(), list.begin() + n};
}

TEST_F(BaseNetworkTest, RoadNetworksReachOwnAndAlliedBasesByDepth) {
    std::array<NetworkEntry, kNetworkCapacity> entries{};
    // Alone: Britain's base stays outside, so the far American base is not reached.
    ASSERT_EQ(listBDroadNetwork(kUs, 0, entries, 0), 2);
    EXPECT_EQ(entries[1].base, 5);
    const struct { BYTE base, depth, parent; } kWithAllies[] = {{1, 0, 0}, {2, 1, 0}, {5, 1, 0}, {3, 2, 1}};
    ASSERT_EQ(listBDroadNetwork(kUs, 1, entries, 1), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].base, kWithAllies[i].base);
        EXPECT_EQ(entries[i].depth, kWithAllies[i].depth);
        EXPECT_EQ(entries[i].parent, kWithAllies[i].parent);
    }
}

TEST_F(BaseNetworkTest, FrontsTakeHostileBasesByTheirLinks) {
    setBDnoCountry(4, 3); // Germany, at war with America
    setCDdiplo(kUs, 3, 3);
    std::array<BYTE, kNetworkCapacity> out{};
    const struct {
        int linkMode, hostility;
        std::vector<BYTE> front;
    } kCases[] = {
        {1, 0, {4}}, // by road from the allied port
        {2, 0, {4}},
        {1, 2, {0, 4}}, // a neutral Japan counts too
        {0, 0, {4}},    // at sea: the road to 4 is no sea link, the lane from 5 is
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.linkMode * 10 + c.hostility);
        EXPECT_EQ(bytes(out, listBDfront(kUs, c.linkMode, out, c.hostility)), c.front);
    }
    // Unowned bases are fronts only from hostility 1 on.
    setBDnoCountry(4, 10);
    EXPECT_EQ(listBDfront(kUs, 1, out, 0), 0);
    EXPECT_EQ(bytes(out, listBDfront(kUs, 1, out, 1)), std::vector<BYTE>{4});
}

TEST_F(BaseNetworkTest, BordersAreTheOwnBasesThatFirstSeeAnEnemy) {
    setBDnoCountry(4, 3);
    setCDdiplo(kUs, 3, 3);
    std::array<BYTE, kNetworkCapacity> out{};
    EXPECT_EQ(bytes(out, listBDborder(kUs, out, 1, 0)), std::vector<BYTE>{3});
    // On the sea lanes base 5 meets base 4 first, so base 2 next to it is no border.
    EXPECT_EQ(bytes(out, listBDborder(kUs, out, 1, 1)), std::vector<BYTE>{5});
    // Without allies the way through Britain's port is shut.
    EXPECT_EQ(listBDborder(kUs, out, 0, 0), 0);
    setBDnoCountry(1, 3);
    EXPECT_EQ(listBDborder(kUs, out, 1, 0), 0);
}

// Base 2 held by an enemy is on the sea front twice: by the node link from home that is no road,
// and by the lane from base 3. The list takes what the caller has room for and no more.
TEST_F(BaseNetworkTest, ASeaFrontHoldingABaseTwiceStopsWhenTheListIsFull) {
    setBDnoCountry(2, 3);
    setCDdiplo(kUs, 3, 3);
    const struct {
        std::size_t room;
        std::vector<BYTE> front;
    } kCases[] = {{1, {2}}, {2, {2, 2}}, {3, {2, 2}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.room);
        std::array<BYTE, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(bytes(out, listBDseaFront(kUs, 0, std::span(out).first(c.room), 0)), c.front);
        EXPECT_EQ(out[c.room], 0xEE) << "nothing written past the room given";
    }
}

} // namespace
