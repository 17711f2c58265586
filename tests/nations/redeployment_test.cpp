// The computer countries' redeployment on the naval bases of the campaign fixture with the random
// draws scripted: the quotas of capital, home and other bases, the odds of a unit leaving, where it
// may go (roads, transport, storms, the closed air base) and the squadrons' walk over the sea
// network.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "nations/redeployment.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"

namespace {

namespace unit = qorv::test::campaign_unit;
using qorv::test::ScriptedRandom;
using Range = std::pair<int, int>;

constexpr WORD kUs = 1;
constexpr WORD kBritain = 2;

// Node links 0-1 (road), 1-2 (no road), 2-3, 3-4, 1-5 (roads); sea lanes both ways 1-3, 3-2, 2-4,
// 1-5, 5-4, 2-0. America's capital and home base is 1; base 2 is its ally Britain's, 4 nobody's.
// Base b stands in weather cell (10 + b, 5).
class RedeploymentTest : public qorv::test::TinyCampaignTest {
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
        today(17, 1, 10);
    }
    void TearDown() override {
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    static std::vector<WORD> stationed(WORD country, WORD base, int n, WORD type) {
        std::vector<WORD> out;
        for (int i = 0; i < n; ++i) {
            const WORD t = newTroopData(country, base, type);
            setTDtype(country, t, kAtBaseType);
            out.push_back(t);
        }
        return out;
    }
    static void today(int year, int month, int day) {
        const GameDate d{static_cast<std::uint8_t>(year),
                         static_cast<std::uint8_t>(month),
                         static_cast<std::uint8_t>(day),
                         6,
                         0,
                         0};
        setUDdate(&d);
    }
    static void weatherAt(WORD base, BYTE weather) { setWeatherCell(10 + base, 5, weather); }
    // The base each troop was sent to, 0xFFFF for none.
    static std::vector<WORD> sentTo(WORD country, const std::vector<WORD>& troops) {
        std::vector<WORD> out;
        for (WORD t : troops)
            out.push_back(getTDstrAction(country, t) == 1 ? getTDstrActionTarget(country, t) : 0xFFFF);
        return out;
    }
    static void makeSeaplanes() {
        BYTE* record = pgetUDrecord(unit::kUsBomber);
        ASSERT_NE(record, nullptr);
        record[0] = 0x4A; // a flying boat: air kind 1
    }
};
constexpr WORD kStays = 0xFFFF;

TEST_F(RedeploymentTest, QuotasFollowTheGarrisonTableAtTheCapitalAndTheHomeBase) {
    // Britain: capital and home row apart, then one base both (the capital's row).
    setBDnoCountry(3, kBritain);
    stationed(kBritain, 2, 12, unit::kUkInfantry);
    const struct {
        WORD capital, home;
        std::array<WORD, 3> at2; // army, air, air1 quotas of base 2
        std::array<WORD, 3> at3;
    } kCases[] = {
        {2, 3, {10, 7, 3}, {6, 4, 2}},
        {2, 2, {10, 7, 3}, {0, 0, 0}},
        {3, 2, {6, 4, 2}, {10, 7, 3}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "capital " << c.capital << ", home " << c.home);
        setCDnoCapital(kBritain, static_cast<BYTE>(c.capital));
        setCDnoBase(kBritain, static_cast<BYTE>(c.home));
        const std::vector<BaseQuota> q = makeBaseQuotas(kBritain);
        EXPECT_EQ((std::array<WORD, 3>{q[2].armyQuota, q[2].airQuota, q[2].air1Quota}), c.at2);
        EXPECT_EQ((std::array<WORD, 3>{q[3].armyQuota, q[3].airQuota, q[3].air1Quota}), c.at3);
        EXPECT_EQ(q[2].armyCap, 60);
        EXPECT_EQ(q[2].army, 12);
        EXPECT_EQ(q[2].armySurplus, 12 - c.at2[0]);
    }
    // Any other base wants nothing and takes up to 40 divisions, 50 air units, 20 of air kind 1;
    // a base nobody holds does not qualify at all.
    const std::vector<BaseQuota> q = makeBaseQuotas(kBritain);
    EXPECT_EQ((std::array<WORD, 4>{q[1].armyQuota, q[1].armyCap, q[1].airCap, q[1].air1Cap}),
              (std::array<WORD, 4>{0, 40, 50, 20}));
    EXPECT_EQ(q[1].usable, kQuotaUsable | kQuotaStock);
    EXPECT_EQ(q[1].access, kQuotaAirport | kQuotaPort);
    EXPECT_EQ(q[4].armyCap, 0);
    EXPECT_EQ(q[4].usable, 0);
}

TEST_F(RedeploymentTest, AFewDivisionsLeaveWithOddsOfTheirCountPlusOneAndManyOneInThree) {
    // Base 3's only qualifying neighbour is Britain's 2, by road. The counts do not fall as units
    // leave: every draw is against the count the day began with.
    const struct {
        int divisions;
        std::vector<int> draws; // per division its odds draw, then the pick when it goes
        std::vector<WORD> sent;
        Range odds;
    } kCases[] = {
        {2, {2, 0, 2, 0}, {2, 2}, {0, 50}},
        {2, {3, 0, 0}, {kStays, 2}, {0, 50}},
        {4, {4, 0, 5, 50, 0, 0}, {2, kStays, kStays, 2}, {0, 50}},
        {5, {0, 0, 1, 2, 0, 0, 2}, {2, kStays, kStays, 2, kStays}, {0, 2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.divisions);
        clearForces();
        const std::vector<WORD> divisions = stationed(kUs, 3, c.divisions, unit::kUsInfantry);
        ScriptedRandom draws{};
        for (int d : c.draws)
            draws.add({d});
        redeployCompForces(kUs);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(sentTo(kUs, divisions), c.sent);
        EXPECT_EQ(draws.asked().front(), c.odds);
    }
}

TEST_F(RedeploymentTest, AirUnitsLeaveOneInFourAndAirKind1OneInThreeByTheirOwnLinks) {
    // Air: node neighbours of 3 first (2; 4 is nobody's), then its sea neighbours (1, 2).
    {
        const std::vector<WORD> fighters = stationed(kUs, 3, 5, unit::kUsFighter);
        ScriptedRandom draws{0, 1, 1, 2, 3, 0, 2};
        redeployCompForces(kUs);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(sentTo(kUs, fighters), (std::vector<WORD>{1, kStays, kStays, kStays, 2}));
        EXPECT_EQ(draws.asked()[0], (Range{0, 3}));
        EXPECT_EQ(draws.asked()[1], (Range{0, 2})); // three candidates, base 2 twice
    }
    // Air kind 1: the sea neighbours only (1, 2).
    clearForces();
    makeSeaplanes();
    const std::vector<WORD> boats = stationed(kUs, 3, 5, unit::kUsBomber);
    ScriptedRandom draws{0, 0, 1, 2, 0, 1, 1};
    redeployCompForces(kUs);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(sentTo(kUs, boats), (std::vector<WORD>{1, kStays, kStays, 2, kStays}));
    EXPECT_EQ(draws.asked()[0], (Range{0, 2}));
    EXPECT_EQ(draws.asked()[1], (Range{0, 1}));
}

TEST_F(RedeploymentTest, AStormBaseNeitherSendsNorReceives) {
    const std::vector<WORD> divisions = stationed(kUs, 3, 5, unit::kUsInfantry);
    const std::vector<WORD> fighters = stationed(kUs, 3, 5, unit::kUsFighter);
    {
        weatherAt(3, kStormWeather);
        ScriptedRandom draws{};
        redeployCompForces(kUs);
        EXPECT_TRUE(draws.asked().empty());
    }
    // A storm over base 2 leaves base 3's divisions nowhere to go, and its air units base 1 alone.
    weatherAt(3, 0);
    weatherAt(2, kStormWeather);
    ScriptedRandom draws{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    redeployCompForces(kUs);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(sentTo(kUs, divisions), std::vector<WORD>(5, kStays));
    EXPECT_EQ(sentTo(kUs, fighters), std::vector<WORD>(5, 1));
    EXPECT_EQ(draws.asked()[1], (Range{0, 0}));
    // Rain closes the airfields but not the roads.
    clearForces();
    weatherAt(2, 2);
    const std::vector<WORD> more = stationed(kUs, 3, 1, unit::kUsInfantry);
    const std::vector<WORD> flyers = stationed(kUs, 2, 1, unit::kUsFighter);
    ScriptedRandom rain{0, 0};
    redeployCompForces(kUs);
    EXPECT_EQ(rain.left(), 0u);
    EXPECT_EQ(sentTo(kUs, more), std::vector<WORD>{2});
    EXPECT_EQ(sentTo(kUs, flyers), std::vector<WORD>{kStays});
}

TEST_F(RedeploymentTest, ADivisionCrossesALinkWithoutRoadOnlyToABaseWithTransport) {
    // From Britain's base 2: base 1 by the link without road (slot 0), base 3 by road (slot 1).
    for (const BYTE trans : {BYTE{0}, BYTE{5}}) {
        SCOPED_TRACE(static_cast<int>(trans));
        clearForces();
        setBDtrans(1, trans);
        const std::vector<WORD> divisions = stationed(kUs, 2, 5, unit::kUsInfantry);
        ScriptedRandom draws{0, 0};
        for (int i = 1; i < 5; ++i)
            draws.add({1});
        redeployCompForces(kUs);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(draws.asked()[1], (Range{0, trans == 0 ? 0 : 1}));
        EXPECT_EQ(sentTo(kUs, divisions)[0], trans == 0 ? 3 : 1);
    }
}

TEST_F(RedeploymentTest, TheClosedAirBaseNeitherSendsNorReceivesAirUnitsInItsWindow) {
    std::memcpy(pgetBDnamebase(2), "KSH", 3);
    resolveEventReferences();
    ASSERT_EQ(getEventBaseRef("KSH"), 2);
    const struct {
        int month, day;
        bool closed;
    } kCases[] = {{4, 17, false}, {4, 18, true}, {4, 30, true}, {5, 1, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day);
        clearForces();
        today(17, c.month, c.day);
        // Air units at 3 may go to 2 (node), 1 and 2 (sea); those at 2 to 1 (node), 3, 4 and 0 (sea:
        // 4 and 0 do not qualify).
        const std::vector<WORD> at3 = stationed(kUs, 3, 1, unit::kUsFighter);
        const std::vector<WORD> at2 = stationed(kUs, 2, 1, unit::kUsFighter);
        ScriptedRandom draws{0, 0};
        if (!c.closed) draws.add({0, 0});
        redeployCompForces(kUs);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(draws.asked()[1], (Range{0, c.closed ? 0 : 2}));
        EXPECT_EQ(sentTo(kUs, at3)[0], c.closed ? 1 : 2);
        EXPECT_EQ(sentTo(kUs, at2)[0], c.closed ? kStays : 1);
    }
    // Divisions still go there.
    clearForces();
    today(17, 4, 20);
    const std::vector<WORD> divisions = stationed(kUs, 3, 1, unit::kUsInfantry);
    ScriptedRandom draws{0, 0};
    redeployCompForces(kUs);
    EXPECT_EQ(sentTo(kUs, divisions), std::vector<WORD>{2});
}

TEST_F(RedeploymentTest, SquadronsWalkTheSeaNetworkFromTheDeepestBasesWithShuffles) {
    // An extra lane 1-2 puts bases 3 and 2 both at depth 1 from home base 1.
    setLane(1, 2, 2);
    setLane(2, 3, 1);
    auto squadronAt = [](WORD base) {
        const WORD corps = newCorpsData(kUs, kCorpsOutsideFleet);
        setCpDkind(kUs, corps, 2);
        const DWORD p = base;
        setCpDposition(kUs, corps, &p);
        bsetCpDstatus(kUs, corps, kCorpsInPort);
        return corps;
    };
    const WORD at3 = squadronAt(3);
    const WORD at2 = squadronAt(2);
    const WORD stays = squadronAt(2);
    // The shuffle of {3, 2} (1, 1) gives {2, 3}. At 2 (America's neighbours 3 and 1): the first goes
    // (0) to the second (1), the other stays (2). At 3 (neighbour 1 only): it goes to 1. At home
    // (neighbours 3 and base 5, without port but America's): nothing lies there.
    ScriptedRandom draws{1, 1, 0, 1, 2, 0, 0};
    redeployCompForces(kUs);
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(draws.asked(), (std::vector<Range>{{0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 2}, {0, 0}}));
    DWORD leg = 0;
    getCpDstrTarget(kUs, at2, 0, &leg);
    EXPECT_EQ(leg, 0xF0BEu | 1u << 16);
    getCpDstrTarget(kUs, at3, 0, &leg);
    EXPECT_EQ(leg, 0xF0BEu | 1u << 16);
    EXPECT_EQ(checkCpDstay(kUs, stays), 1);
}

} // namespace
