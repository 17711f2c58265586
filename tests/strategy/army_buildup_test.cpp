/*
 * Checks how the computer side builds up America's forces on a tiny campaign whose home base 1 is
 * also the capital. buildUpCompArmy raises divisions at the capital from reservists at 500 each,
 * forms air groups from the production stock, puts reserve squadrons to sea down to the stored
 * fleet pattern, and loads divisions onto empty transports. replenishCompUnits refills based
 * units, and raiseCompDivisions raises divisions for a minor country. The fixture starts each test
 * with no reservists, so only the counts a test sets are spent. The tests count units through
 * basedAt and reserveSquadron.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "strategy/army_buildup.h"
#include "strategy/fleet_organisation.h"
#include "strategy/unit_moves.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"

namespace {

namespace unit = qorv::test::campaign_unit;
using qorv::test::reportedErrors;
constexpr WORD kUs = 1;
constexpr WORD kUsHome = 1; // also its capital

class ArmyBuildUpTest : public qorv::test::TinyCampaignTest {
  protected:
    // Reservists start at zero, so no division is raised unless a test pays for it.
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
        setCDreservist(kUs, 0);
    }
    // Keeps the troops of the type whose state is 4 and whose corps field equals the base; for
    // state-4 troops that field holds the base they sit at.
    static std::vector<WORD> basedAt(WORD base, WORD type) {
        std::vector<WORD> out;
        for (WORD t : troopsOfType(kUs, type)) {
            if (getTDtype(kUs, t) == 4 && getTDnoCorps(kUs, t) == base) out.push_back(t);
        }
        return out;
    }
    // A corps outside every fleet with status bit 0x02 is what the tests count as a reserve
    // squadron; checkCpDnondeploy stays 1 while it remains in reserve.
    static WORD reserveSquadron(WORD kind) {
        const WORD corps = newCorpsData(kUs, kCorpsOutsideFleet);
        setCpDkind(kUs, corps, kind);
        bsetCpDstatus(kUs, corps, 0x02);
        return corps;
    }
};

TEST_F(ArmyBuildUpTest, TheCapitalRaisesNamedDivisionsWhileReservistsLast) {
    // 1600 reservists pay for three divisions at 500 each and leave 100, which is too few for a
    // fourth.
    setCDreservist(kUs, 3 * 500 + 100);
    buildUpCompArmy(kUs);
    const std::vector<WORD> divisions = basedAt(kUsHome, unit::kUsInfantry);
    ASSERT_EQ(divisions.size(), 3u);
    EXPECT_EQ(troopName(kUs, divisions[0]), "第１師団");
    EXPECT_EQ(troopName(kUs, divisions[2]), "第３師団");
    EXPECT_EQ(getTDendurance(kUs, divisions[1], 0), 500);
    EXPECT_EQ(getCDreservist(kUs), 100u);
}

TEST_F(ArmyBuildUpTest, AFullCapitalRaisesNoneHoweverManyReservistsRemain) {
    const struct {
        int held;
        std::size_t after;
    } kCases[] = {{59, 60}, {60, 60}, {61, 61}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.held);
        clearForces();
        for (int i = 0; i < c.held; ++i)
            setTDtype(kUs, newTroopData(kUs, kUsHome, unit::kUsInfantry), 4);
        setCDreservist(kUs, 1000000);
        buildUpCompArmy(kUs);
        EXPECT_EQ(basedAt(kUsHome, unit::kUsInfantry).size(), c.after);
        // after - held is 1 only for the 59 case, so 999500 remains there and the full million in
        // the other two cases.
        EXPECT_EQ(getCDreservist(kUs), 1000000u - 500 * (c.after - static_cast<std::size_t>(c.held)));
    }
}

TEST_F(ArmyBuildUpTest, AStoredPatternPastTheTableIsToldOnceAndReadAsTheFirstRow) {
    // The first row keeps one carrier squadron in reserve; the last would keep none.
    setTWfleetPatt(kUs, 5);
    std::vector<WORD> carriers;
    for (int i = 0; i < 3; ++i)
        carriers.push_back(reserveSquadron(1));
    // Pattern 5 lies past the table, so it is reported, stored back as 0 and read as row 0, which
    // keeps one of the three carriers.
    buildUpCompArmy(kUs);
    int kept = 0;
    for (WORD c : carriers)
        kept += checkCpDnondeploy(kUs, c);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"艦隊パターン(fleetPatternOf)\n"}));
    EXPECT_EQ(getTWfleetPatt(kUs), 0);
    // Mended, it is not told again.
    buildUpCompArmy(kUs);
    EXPECT_EQ(reportedErrors().size(), 1u);
}

TEST_F(ArmyBuildUpTest, AirGroupsFormAtTheHomeAirfieldFromTheStock) {
    setPNnum(kUs, unit::kUsFighter, 40);
    setPNnum(kUs, unit::kUsBomber, 15);
    buildUpCompArmy(kUs);
    const std::vector<WORD> fighters = basedAt(kUsHome, unit::kUsFighter);
    ASSERT_EQ(fighters.size(), 2u); // the second leaves fewer than 15
    int aboard = 0;
    for (WORD g : fighters)
        aboard += getTDnum(kUs, g);
    // The planes in the groups plus those left in stock still make 40: forming groups only moves
    // planes out of the stock.
    EXPECT_EQ(aboard + getPNnum(kUs, unit::kUsFighter), 40);
    const std::vector<WORD> bombers = basedAt(kUsHome, unit::kUsBomber);
    ASSERT_EQ(bombers.size(), 1u);
    // Exactly 15 bombers form one full group and empty the stock.
    EXPECT_EQ(getTDnum(kUs, bombers[0]), 15);
    EXPECT_EQ(getPNnum(kUs, unit::kUsBomber), 0);

    // A home base lost stops the build-up after the capital: no air groups, no deployment.
    clearForces();
    setPNnum(kUs, unit::kUsFighter, 40);
    const WORD corps = reserveSquadron(1);
    reserveSquadron(1);
    // Giving base 1 to country 3 takes away the home base. Nothing is raised, and the reserve
    // squadron stays in reserve.
    setBDnoCountry(kUsHome, 3);
    buildUpCompArmy(kUs);
    EXPECT_TRUE(troopsOf(kUs).empty());
    EXPECT_EQ(checkCpDnondeploy(kUs, corps), 1);
}

TEST_F(ArmyBuildUpTest, ReservesAreDeployedDownToTheFleetPattern) {
    setTWfleetPatt(kUs, 0); // keeps one carrier squadron, four line squadrons, one transport squadron
    std::vector<WORD> carriers, lines;
    for (int i = 0; i < 3; ++i)
        carriers.push_back(reserveSquadron(1));
    for (WORD kind : {2, 2, 3, 4, 4, 4})
        lines.push_back(reserveSquadron(kind));
    buildUpCompArmy(kUs);
    int stillCarriers = 0, stillLines = 0;
    for (WORD c : carriers)
        stillCarriers += checkCpDnondeploy(kUs, c);
    for (WORD c : lines)
        stillLines += checkCpDnondeploy(kUs, c);
    // Three carriers less the pattern's one leaves two at sea; of the six other squadrons four
    // stay back.
    EXPECT_EQ(stillCarriers, 1);
    EXPECT_EQ(stillLines, 4);
    for (WORD c : carriers) {
        if (checkCpDnondeploy(kUs, c) == 1) continue;
        EXPECT_EQ(checkCpDstay(kUs, c), 1);
        DWORD at = 0;
        getCpDposition(kUs, c, &at);
        // A carrier put to sea stays at home, with base 1 in both halves of the position: 1 | 1 <<
        // 16.
        EXPECT_EQ(at, kUsHome | kUsHome << 16);
    }
}

TEST_F(ArmyBuildUpTest, ReserveFleetsSailWithDivisionsAboardTheirEmptyTransports) {
    const WORD fleet = newFleetData(kUs);
    // Status 0x08 marks the fleet as a reserve fleet that the build-up may send out.
    bsetFDstatus(kUs, fleet, 0x08);
    const WORD corps = newCorpsData(kUs, fleet);
    setCpDkind(kUs, corps, 6);
    EXPECT_EQ(joinCpDtoFleet(nullptr, kUs, fleet, corps, 0), 1);
    std::vector<WORD> ships;
    for (WORD i = 0; i < 3; ++i) {
        ships.push_back(newTroopData(kUs, kNoSquadron, unit::kUsTransport));
        EXPECT_EQ(joinTDtoCorps(nullptr, kUs, corps, ships.back(), i), 1);
    }
    // The first already carries a division; the capital holds one more for the last.
    const WORD carried = newTroopData(kUs, 225, unit::kUsInfantry);
    // Carrier numbers are stored one above the troop index, as the check ships[0] + 1 shows.
    loadTDonCarrier(kUs, carried, ships[0]);
    const WORD atCapital = newTroopData(kUs, kUsHome, unit::kUsInfantry);
    setTDtype(kUs, atCapital, 4);
    setCDreservist(kUs, 500);
    // The capital raises one more division with the last reservists, so no new one is left for the
    // transports: both empty ones take the capital's divisions.
    buildUpCompArmy(kUs);
    EXPECT_EQ(checkFDnondeploy(kUs, fleet), 0);
    // The fleet leaves the reserve but is ordered to stay.
    EXPECT_EQ(checkFDstay(kUs, fleet), 1);
    EXPECT_EQ(getTDnoCarrier(kUs, carried), ships[0] + 1);
    int aboardSecond = 0, aboardThird = 0;
    for (WORD t : troopsOfType(kUs, unit::kUsInfantry)) {
        if (getTDtype(kUs, t) != 2) continue;
        aboardSecond += getTDnoCarrier(kUs, t) == ships[1] + 1;
        aboardThird += getTDnoCarrier(kUs, t) == ships[2] + 1;
    }
    EXPECT_EQ(aboardSecond, 1);
    EXPECT_EQ(aboardThird, 1);
    // State 2 means aboard a transport; the capital's own division left its base to go aboard.
    EXPECT_EQ(getTDtype(kUs, atCapital), 2);
    EXPECT_TRUE(basedAt(kUsHome, unit::kUsInfantry).empty());
    EXPECT_EQ(getCDreservist(kUs), 0u);
}

TEST_F(ArmyBuildUpTest, BasedUnitsAreRefilledAndTrainingThinsInProportion) {
    const struct {
        WORD endurance;
        BYTE experience;
        WORD afterEndurance;
        BYTE afterExperience;
    } kDivisions[] = {{250, 100, 500, 50}, {500, 80, 500, 80}, {400, 90, 450, 80}};
    std::vector<WORD> divisions;
    for (const auto& d : kDivisions) {
        const WORD t = newTroopData(kUs, kUsHome, unit::kUsInfantry);
        setTDtype(kUs, t, 4);
        setTDendurance(kUs, t, 0, d.endurance);
        setTDexp(kUs, t, d.experience);
        divisions.push_back(t);
    }
    const WORD group = newTroopData(kUs, kUsHome, unit::kUsFighter);
    setTDtype(kUs, group, 4);
    setTDnum(kUs, group, 12);
    setTDendurance(kUs, group, 0, 12 * 30);
    setPNnum(kUs, unit::kUsFighter, 5);
    setCDreservist(kUs, 300); // enough for the first and half the third
    replenishCompUnits(kUs);
    for (std::size_t i = 0; i < divisions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(getTDendurance(kUs, divisions[i], 0), kDivisions[i].afterEndurance);
        EXPECT_EQ(getTDexp(kUs, divisions[i]), kDivisions[i].afterExperience);
    }
    EXPECT_EQ(getCDreservist(kUs), 0u);
    // The 5 fighters in stock join the group, 12 + 5 = 17, and its endurance becomes 30 per plane,
    // 510.
    EXPECT_EQ(getTDnum(kUs, group), 17);
    EXPECT_EQ(getTDendurance(kUs, group, 0), 17 * 30);
    EXPECT_EQ(getPNnum(kUs, unit::kUsFighter), 0);
}

TEST_F(ArmyBuildUpTest, MinorCountriesRaiseDivisionsAtTheirOwnBases) {
    // Britain holds base 2 only.
    setCDreservist(2, 1200);
    raiseCompDivisions(2);
    const std::vector<WORD> divisions = troopsOfType(2, unit::kUkInfantry);
    ASSERT_EQ(divisions.size(), 2u);
    for (WORD d : divisions)
        EXPECT_EQ(getTDnoCorps(2, d), 2);
    // 1200 reservists pay for two divisions at 500 and leave 200. Both divisions sit at Britain's
    // only base.
    EXPECT_EQ(getCDreservist(2), 200u);
}

} // namespace
