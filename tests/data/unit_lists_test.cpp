/*
 * Checks the list queries that gather keys of troops, squadrons, fleets, bases, commanders and
 * unit types into a caller's span and return how many they wrote. Units are placed with the
 * fixture's put helpers, and expected results are built with makeUnitKey. Squadron and
 * carrier-ship keys carry kSquadronKeyMark or kCarrierShipKeyMark in their index. listOf fills the
 * span with 0xEEEE and trims it to the returned count, and passing an empty span makes a query
 * only count. BaseListQueries loads a six-base table before each of its tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/unit_lists.h"
#include "support/data_fixture.h"
#include "support/list_fixture.h"

namespace {

using namespace qorv::test::list_unit;
using qorv::test::reportedErrors;

// Builds the expected keys in the given order, because the queries' order is part of what is
// checked.
std::vector<WORD> keys(std::initializer_list<std::pair<WORD, WORD>> list) {
    std::vector<WORD> out;
    for (auto [c, i] : list)
        out.push_back(makeUnitKey(c, i));
    return out;
}

template <typename Query> std::vector<WORD> listOf(Query query, std::size_t capacity = kTroopListCapacity) {
    // 0xEEEE marks untouched slots. Shrinking to n leaves exactly the keys the query claims to
    // have written.
    std::vector<WORD> out(capacity, 0xEEEE);
    const int n = query(std::span<WORD>(out));
    EXPECT_GE(n, 0);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

class UnitListQueries : public qorv::test::UnitListTest {};

TEST_F(UnitListQueries, SquadronTroopsSortBySequenceAndRenumber) {
    const WORD s = putSquadron(0, 1, 96, 0);
    putTroop(0, 4, kDestroyer, s);
    putTroop(0, 7, kDestroyer, s);
    putTroop(0, 9, kDestroyer, s);
    setTDseqNo(0, 4, 5);
    setTDseqNo(0, 7, 2);
    setTDseqNo(0, 9, 9);
    // Neither a new troop (type 3) nor an aircraft stands under a squadron.
    putTroop(0, 10, kDestroyer, s);
    setTDtype(0, 10, 3);
    putTroop(0, 11, kFighter, s);

    // With sort flag 0 the troops come in troop index order (4, 7, 9), and new troop 10 and
    // fighter 11 are left out.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistSubordFor(0, s, out, 0); }),
              keys({{0, 4}, {0, 7}, {0, 9}}));
    EXPECT_EQ(getTDseqNo(0, 4), 5) << "an unsorted list renumbers nothing";
    EXPECT_EQ(getTDlistSubordFor(0, s, {}, 1), 3) << "without an array the query only counts";

    // With flag 1 they sort by sequence number: 2, 5, 9 gives troops 7, 4, 9. The numbers are then
    // rewritten to their positions 0, 1, 2.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistSubordFor(0, s, out, 1); }),
              keys({{0, 7}, {0, 4}, {0, 9}}));
    EXPECT_EQ(getTDseqNo(0, 7), 0);
    EXPECT_EQ(getTDseqNo(0, 4), 1);
    EXPECT_EQ(getTDseqNo(0, 9), 2);
}

TEST_F(UnitListQueries, FleetSquadronsSortBySignedFormationSlot) {
    const WORD fleet = putFleet(0, 0);
    const WORD a = putSquadron(0, 1, fleet, 0), b = putSquadron(0, 1, fleet, 0),
               c = putSquadron(0, 1, fleet, 0);
    // Read as signed, 0x00FF is -1, so the sorted list is c (-1), b (0), a (1). Unsorted, the
    // squadrons come in the order they were placed.
    const WORD slots[] = {0x0001, 0x0000, 0x00FF};
    setCpDrela(0, a, &slots[0]);
    setCpDrela(0, b, &slots[1]);
    setCpDrela(0, c, &slots[2]);
    putSquadron(0, 1, 96, 0); // stands alone

    EXPECT_EQ(listOf([&](auto out) { return getCpDlistSubordFor(0, fleet, out, 0); }),
              keys({{0, a}, {0, b}, {0, c}}));
    EXPECT_EQ(listOf([&](auto out) { return getCpDlistSubordFor(0, fleet, out, 1); }),
              keys({{0, c}, {0, b}, {0, a}}));
}

TEST_F(UnitListQueries, FleetTroopsGoSquadronBySquadronAndStopAtTheArray) {
    const WORD fleet = putFleet(0, 0);
    const WORD first = putSquadron(0, 1, fleet, 0), second = putSquadron(0, 1, fleet, 0);
    // The troops are placed alternately in the two squadrons. The expected 2, 5, 1, 3 shows the
    // list goes squadron by squadron, by troop index inside each.
    putTroop(0, 1, kDestroyer, second);
    putTroop(0, 2, kDestroyer, first);
    putTroop(0, 3, kDestroyer, second);
    putTroop(0, 5, kDestroyer, first);

    EXPECT_EQ(listOf([&](auto out) { return getTDlistOfFleet(0, fleet, out, 0); }),
              keys({{0, 2}, {0, 5}, {0, 1}, {0, 3}}));

    std::array<WORD, 4> small{0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    // With room for three, the query writes three and returns 3, not the four it holds.
    EXPECT_EQ(getTDlistOfFleet(0, fleet, std::span<WORD>(small).first(3), 0), 3);
    EXPECT_EQ(small[3], 0xEEEE) << "nothing is written past the array";
    // The same cap applies here: room for one returns 1, though squadron first holds two troops.
    EXPECT_EQ(getTDlistSubordFor(0, first, std::span<WORD>(small).first(1), 1), 1);
}

TEST_F(UnitListQueries, CarriersAndWhatTheyCarry) {
    const WORD fleet = putFleet(0, 0);
    const WORD air = putSquadron(0, 2, fleet, 0), escort = putSquadron(0, 1, fleet, 0);
    putTroop(0, 10, kBigCarrier, air);
    putTroop(0, 11, kTender, air); // mask exactly 8: counts as an aircraft carrier
    putTroop(0, 12, kTransport, escort);
    putTroop(0, 13, kDestroyer, escort);
    putTroop(0, 20, kFighter, 225, 10);
    putAboard(0, 20, 10);
    putTroop(0, 21, kFighter, 225, 5);
    putAboard(0, 21, 10);
    putTroop(0, 22, kDivision, 225, 3);
    putAboard(0, 22, 12);

    // Of the air squadron's two carriers, only tender 11 is listed, not big carrier 10.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistCarrierInCpD(0, air, out); }), keys({{0, 11}}));
    EXPECT_EQ(getTDlistCarriedInCpD(0, air, {}), 0) << "the tender carries nothing";
    // For the fleet with flag 1, carrier 10 and transport 12 come from both squadrons. For the
    // escort squadron with flag 0, only 12 is listed.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistOtherCarrier(0, fleet, 1, out); }),
              keys({{0, 10}, {0, 12}}));
    EXPECT_EQ(listOf([&](auto out) { return getTDlistOtherCarrier(0, escort, 0, out); }), keys({{0, 12}}));
    EXPECT_EQ(listOf([&](auto out) { return getCpDlistWithCarrier(0, fleet, out); }), keys({{0, air}}));
    EXPECT_EQ(listOf([&](auto out) { return getTDlistAirAtPlace(0, fleet, 1, out); }),
              keys({{0, 20}, {0, 21}}))
        << "the division aboard the transport is no aircraft";
    EXPECT_EQ(getTDlistAirAtPlace(0, escort, 0, {}), 0);
    // The total for troop 10 is the last putTroop arguments of fighters 20 and 21 aboard it, 10 +
    // 5 = 15. The division aboard troop 12 is not counted.
    EXPECT_EQ(compTDcarriedNum(0, 10), 15u);
}

TEST_F(UnitListQueries, KindCountsOfASquadronOrAFleet) {
    const WORD fleet = putFleet(0, 0);
    const WORD a = putSquadron(0, 6, fleet, 0), b = putSquadron(0, 2, fleet, 0);
    putTroop(0, 1, kTransport, a);
    putTroop(0, 2, kSpecialSub, a);
    putTroop(0, 3, kBigCarrier, b);
    putTroop(0, 4, kBattleship, b);
    putTroop(0, 5, kDestroyer, b);
    putTroop(0, 6, kDestroyer, b);
    setTDtype(0, 6, 3); // new: not counted
    putTroop(0, 7, kDivision, b);

    std::array<BYTE, 6> counts{};
    // Squadron a holds a transport and a special sub, which fill slots 4 and 5.
    countTDkinds(0, a, 0, counts);
    EXPECT_EQ(counts, (std::array<BYTE, 6>{0, 0, 0, 0, 1, 1}));
    countTDkinds(0, fleet, 1, counts);
    // For the fleet, squadron b's carrier, battleship and first destroyer add slots 0, 1 and 3,
    // while troop 6, set to type 3, adds nothing.
    EXPECT_EQ(counts, (std::array<BYTE, 6>{1, 1, 0, 1, 1, 1}));
}

TEST_F(UnitListQueries, RepairNeedOfASquadronAndItsFleet) {
    const WORD fleet = putFleet(0, 0);
    const WORD a = putSquadron(0, 1, fleet, 0), b = putSquadron(0, 1, fleet, 0);
    putTroop(0, 1, kDestroyer, a);
    putTroop(0, 2, kDestroyer, b);
    putTroop(0, 3, kDestroyer, 225);
    setTDstatusDamage(0, 3, 0x80); // on fire, but in no squadron
    // No troop in a squadron has 0x40 yet, so neither squadron nor the fleet needs repair. Troop
    // 3's 0x80 is outside every squadron.
    EXPECT_EQ(checkCpDneedRepair(0, a), 0);
    EXPECT_EQ(checkFDneedRepair(0, fleet), 0);
    setTDstatusDamage(0, 2, 0x40);
    EXPECT_EQ(checkCpDneedRepair(0, a), 0);
    // 0x40 on troop 2 makes squadron b need repair, and the fleet through it, while a stays at 0.
    EXPECT_EQ(checkCpDneedRepair(0, b), 1);
    EXPECT_EQ(checkFDneedRepair(0, fleet), 1);
}

TEST_F(UnitListQueries, AtPlaceWithTheOwnerAndItsAllies) {
    // Base 1 belongs to country 2, an ally of country 0 and at war with country 1.
    setBDnoCountry(1, 2);
    setCDdiplo(2, 1, 3);
    const WORD f0 = putFleet(0, 1);
    const WORD hidden = putFleet(0, 1);
    bsetFDstatus(0, hidden, 0x08); // not deployed
    const WORD s0 = putSquadron(0, 1, 96, 1);
    putSquadron(0, 1, f0, 1); // a member: only its fleet is listed
    putFleet(1, 1);
    const WORD s2 = putSquadron(2, 1, 96, 1);
    putSquadron(2, 1, 96, 0); // elsewhere

    // Country 0's deployed fleet comes first, then its standalone squadron with the mark, then
    // country 2's squadron. The hidden fleet (0x08), the member squadron, country 1's fleet and
    // the squadron at place 0 are left out.
    EXPECT_EQ(listOf([&](auto out) { return getFDCpDlistAtPlace(kOwnerAndAllies, 1, out); }),
              (std::vector<WORD>{makeUnitKey(0, f0), makeUnitKey(0, kSquadronKeyMark | s0),
                                 makeUnitKey(2, kSquadronKeyMark | s2)}));
    // This query lists squadrons only, as plain keys without the mark.
    EXPECT_EQ(listOf([&](auto out) { return getCpDlistStayAtBase(kOwnerAndAllies, 1, out); }),
              keys({{0, s0}, {2, s2}}));
    EXPECT_EQ(getFDCpDlistAtPlace(1, 1, {}), 1) << "asked by itself, country 1 sees its own fleet";
    EXPECT_EQ(getFDCpDlistAtPlace(kOwnerAndAllies, 4, {}), 0) << "base 4 has no owner";
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitListQueries, ShipsAndCarrierSquadronsAtABase) {
    const WORD fleet = putFleet(0, 0);
    const WORD member = putSquadron(0, 2, fleet, 0);
    const WORD alone = putSquadron(0, 1, 96, 0);
    const WORD carrierAlone = putSquadron(0, 2, 96, 0);
    const WORD away = putSquadron(0, 1, 96, 225, 300, 40);
    putTroop(0, 1, kBigCarrier, member);
    putTroop(0, 2, kDestroyer, alone);
    putTroop(0, 3, kDestroyer, away);
    putTroop(0, 4, kSmallCarrier, carrierAlone);
    putTroop(0, 5, kDivision, alone);

    // Lists the troops of squadrons at base 0: carrier 1 of the fleet's member squadron, destroyer
    // 2 and small carrier 4. Troop 3's squadron is away, and division 5 is left out.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistAtPlace(0, 0, out); }), keys({{0, 1}, {0, 2}, {0, 4}}));
    EXPECT_EQ(listOf([&](auto out) { return getCpDlistCarrierAtPlace(0, 0, out); }),
              keys({{0, member}, {0, carrierAlone}}));
}

TEST_F(UnitListQueries, FleetsAndSquadronsInRangeAtSea) {
    // Fleet 3 at the seam, another across it, one busy and one too far.
    std::array<WORD, 4> fleets{};
    for (WORD& f : fleets)
        f = putFleet(0, 225, 0, 0);
    // A position packs x in the low 16 bits and y in the high 16 bits. x = 1 counts as near x =
    // 799, though their plain difference is 798, while x = 795 does not, so nearness is measured
    // across the seam.
    const DWORD self = 799u | 100u << 16, across = 1u | 101u << 16, far = 795u | 100u << 16;
    setFDposition(0, fleets[3], &self);
    setFDposition(0, fleets[0], &across);
    setFDposition(0, fleets[1], &across);
    bsetFDstatus(0, fleets[1], 0x10); // supplying: busy
    setFDposition(0, fleets[2], &far);
    const WORD standAlone = putSquadron(0, 1, 96, 225, 799, 99);
    putSquadron(0, 1, fleets[0], 225, 799, 99); // a member of fleet 0: it stands where the fleet does
    const WORD inPort = putSquadron(0, 1, 96, 0);

    // Only fleet 0 is listed: fleet 1 is busy, fleet 2 too far, and fleet 3 is the one asking.
    EXPECT_EQ(listOf([&](auto out) { return getFDlistInRange(0, fleets[3], kPlaceAtSea, out); }),
              keys({{0, fleets[0]}}));
    // Adds the standalone squadron at (799, 99) with the mark. Fleet 0's member is not listed on
    // its own.
    EXPECT_EQ(listOf([&](auto out) { return getFDCpDlistInRange(0, fleets[3], 1, out); }),
              (std::vector<WORD>{makeUnitKey(0, fleets[0]), makeUnitKey(0, kSquadronKeyMark | standAlone)}));
    // A squadron sees the fleets near it and the squadrons of its kind near it that stand alone.
    const WORD other = putSquadron(0, 1, 96, 225, 0, 100);
    // Asked from the squadron, fleets 0 and 3 both appear. The other squadron at (0, 100) is near
    // across the seam.
    EXPECT_EQ(listOf([&](auto out) { return getFDCpDlistInRange(0, standAlone, 0, out); }),
              (std::vector<WORD>{makeUnitKey(0, fleets[0]), makeUnitKey(0, fleets[3]),
                                 makeUnitKey(0, kSquadronKeyMark | other)}));
    EXPECT_EQ(listOf([&](auto out) { return getCpDlistInRange(0, other, 0, out); }), keys({{0, inPort}}))
        << "with a base: those staying there";
}

TEST_F(UnitListQueries, TroopsStationedAtABase) {
    setCDdiplo(0, 2, 0);
    putStationed(0, 1, kFighter, 0);
    putStationed(0, 2, kFlyingBoat, 0);
    putStationed(0, 3, kDivision, 0);
    putStationed(0, 4, kDivision, 0);
    // The overrun setting keeps troop 4 out of the ground list, leaving division 3.
    setTDarmyOverrun(0, 4, 1, 0, 100);
    putStationed(0, 5, kFighter, 1); // another base
    putStationed(2, 6, kForeignFighter, 0);
    putTroop(0, 7, kFighter, 0); // under a squadron number, not stationed

    // Country 2's foreign fighter appears next to troop 1 once setCDdiplo(0, 2, 0) is set. Troop 5
    // is at base 1 and troop 7 sits under squadron 0, so neither is listed.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistAirKind0AtBase(kOwnerAndAllies, 0, out); }),
              keys({{0, 1}, {2, 6}}));
    EXPECT_EQ(listOf([&](auto out) { return getTDlistAirKind1AtBase(0, 0, out); }), keys({{0, 2}}));
    EXPECT_EQ(listOf([&](auto out) { return getTDlistGroundAtBase(0, 0, out); }), keys({{0, 3}}));
}

TEST_F(UnitListQueries, CarrierAircraftLargestCarrierFirstAndShipsWithRoomAfterTheirAircraft) {
    const WORD fleet = putFleet(0, 0);
    const WORD a = putSquadron(0, 2, fleet, 0);
    const WORD b = putSquadron(0, 2, 96, 0);
    const WORD away = putSquadron(0, 2, 96, 225, 300, 40);
    putTroop(0, 30, kSmallCarrier, a);
    putTroop(0, 31, kBigCarrier, b);
    putTroop(0, 32, kBigCarrier, away);
    putTroop(0, 5, kFighter, 225, 40);
    putAboard(0, 5, 30); // the small carrier is full
    putTroop(0, 8, kFighter, 225, 10);
    putAboard(0, 8, 31);
    putTroop(0, 3, kFighter, 225, 10);
    putAboard(0, 3, 31);
    putTroop(0, 9, kFighter, 225, 10);
    putAboard(0, 9, 32); // at sea

    // Big carrier 31's aircraft come first (3 and 8, by troop index), then 31's ship key, since it
    // still has room. Small carrier 30's aircraft 5 comes last, with no ship key because that
    // carrier is full. Carrier 32's squadron is away, so fighter 9 is absent.
    EXPECT_EQ(listOf([&](auto out) { return getTDlistCarrierAir(0, 0, out); }),
              (std::vector<WORD>{makeUnitKey(0, 3), makeUnitKey(0, 8),
                                 makeUnitKey(0, kCarrierShipKeyMark | 31), makeUnitKey(0, 5)}));
}

TEST_F(UnitListQueries, FleetsNotDeployedAndUsableTypes) {
    const WORD deployed = putFleet(0, 0);
    const WORD reserve = putFleet(0, 0);
    bsetFDstatus(0, reserve, 0x08);
    // Only the fleet with status 0x08 counts as not deployed.
    EXPECT_EQ(listOf([&](auto out) { return getFDlistNondeploy(0, out); }), keys({{0, reserve}}));
    (void)deployed;

    for (WORD type : {kDestroyer, kTransport, kFighter, kSpecialSub, kForeignFighter})
        setUDfUseableUnit(type);
    // Keys carry the type as their index. Country 0 with 0 gives destroyer and special sub, with 1
    // gives fighter, and country 2 with 1 gives its foreign fighter.
    EXPECT_EQ(listOf([&](auto out) { return getUDlistUsable(0, 0, out); }),
              keys({{0, kDestroyer}, {0, kSpecialSub}}))
        << "a transport is never listed";
    EXPECT_EQ(listOf([&](auto out) { return getUDlistUsable(0, 1, out); }), keys({{0, kFighter}}));
    EXPECT_EQ(listOf([&](auto out) { return getUDlistUsable(2, 1, out); }), keys({{2, kForeignFighter}}));
}

TEST_F(UnitListQueries, AQueryForACountryOutOfPlayReportsOnce) {
    // Countries out of play return 0, and each query adds one line naming itself.
    EXPECT_EQ(getTDlistSubordFor(7, 0, {}, 0), 0);
    EXPECT_EQ(getFDlistNondeploy(6, {}), 0);
    EXPECT_EQ(reportedErrors(),
              (std::vector<std::string>{"国番号(getTDlistSubordFor)\n", "国番号(getFDlistNondeploy)\n"}));
}

// Bases for the road-network lists: 0 and 1 are the player's (1 secret), 2 country 2's with
// transport capacity, 3 country 1's at war, 4 unowned, 5 out of play.
class BaseListQueries : public qorv::test::UnitListTest {
  protected:
    void SetUp() override {
        UnitListTest::SetUp();
        using qorv::test::BaseSpec;
        std::vector<BaseSpec> bases = {
            {0x01, 0, "甲", "AAA", 0, 10, 10, 0, 0, {2, 3, 4, 5, 6, 0}, 0x0B, {}},
            {0x09, 0, "乙", "BBB", 0, 20, 10, 0, 0, {1, 0, 0, 0, 0, 0}, 0x01, {}},
            {0x01, 2, "丙", "CCC", 0, 30, 10, 0, 0, {1, 4, 0, 0, 0, 0}, 0x00, {}},
            {0x01, 1, "丁", "DDD", 0, 40, 10, 0, 0, {1, 0, 0, 0, 0, 0}, 0x01, {}},
            {0x01, 10, "戊", "EEE", 0, 50, 10, 0, 0, {1, 0, 0, 0, 0, 0}, 0x01, {}},
            {0x03, 0, "己", "FFF", 0, 60, 10, 0, 0, {1, 0, 0, 0, 0, 0}, 0x01, {}},
        };
        // Writes the specs as a base-table file and loads it through loadBaseData, as a real file
        // would be.
        qorv::test::writeBytes(scratch("lists.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("lists.bdt"), loadBaseData), 1);
        // Gives base 2 the transport capacity that the road queries use.
        setBDtrans(2, 5);
    }
    template <typename Query> static std::vector<BYTE> bases(Query query) {
        // Room for every base, then shrunk to the count returned.
        std::vector<BYTE> out(kMaxBases);
        out.resize(static_cast<std::size_t>(query(std::span<BYTE>(out))));
        return out;
    }
};

TEST_F(BaseListQueries, EnterableLinkedAndForeignBases) {
    // Country 0 sees its own bases 0 and 1, including the secret one.
    EXPECT_EQ(bases([](auto out) { return getBDlistEnterable(0, out); }), (std::vector<BYTE>{0, 1}));
    setBDnoCountry(1, 2);
    EXPECT_EQ(bases([](auto out) { return getBDlistEnterable(2, out); }), (std::vector<BYTE>{2}))
        << "another country's secret bases stay out";

    // Gives base 1 back to country 0 for the link queries.
    setBDnoCountry(1, 0);
    // Base 0's links: 1 road, 2 road, 3 no road (enemy), 4 road (unowned), 5 (out of play).
    EXPECT_EQ(bases([](auto out) { return getBDlistRoadLinked(0, 0, out, 0); }), (std::vector<BYTE>{1, 2}));
    // Base 2 has no roads but transport capacity.
    EXPECT_EQ(bases([](auto out) { return getBDlistRoadLinked(0, 2, out, 0); }), (std::vector<BYTE>{0}));
    // With a last argument of 1 base 2 lists nothing, while with 0 it lists base 0.
    EXPECT_EQ(bases([](auto out) { return getBDlistRoadLinked(0, 2, out, 1); }), (std::vector<BYTE>{}));
    // Base 0's foreign neighbours are country 2's base 2 and unowned base 4. Enemy base 3 and
    // out-of-play base 5 are left out.
    EXPECT_EQ(bases([](auto out) { return getBDlistNeighbourForeign(0, 0, out); }),
              (std::vector<BYTE>{2, 4}));
}

TEST_F(BaseListQueries, FreeAdmirals) {
    // Of the tiny commanders only the second is a free admiral of country 0.
    EXPECT_EQ(bases([](auto out) { return getADlistFree(0, out); }), (std::vector<BYTE>{1}));
    // Counted with an empty span, country 1 has no free admiral.
    EXPECT_EQ(getADlistFree(1, {}), 0);
}

} // namespace
