// The single organisation steps of the fleet windows on the tiny scenario's forces: squadron
// classes, flagships, removing ships at home and away, swapping squadrons between fleets, putting
// carried units ashore, and the checks and keys the windows read.
#include "command/organisation_steps.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "strategy/fleet_organisation.h"
#include "strategy/fleet_reorganisation.h"
#include "support/list_fixture.h"
#include "support/troop_fixture.h"

namespace {

namespace unit = qorv::test::list_unit;

// Base indices. SetUp makes kHome country 0's home base, and the carrier case makes the port-only
// base kForeign home with its own setCDnoBase call.
constexpr WORD kHome = 0;    // headquarters 0, airfield 1, port 2
constexpr WORD kForeign = 1; // port 0 only
// Passed as a base, this value places a squadron at sea, so removing or dissolving that squadron
// takes the away path.
constexpr WORD kAtSea = 225;

class OrganisationStepsTest : public qorv::test::UnitListTest {
  protected:
    // Country 0's home is set before every test, so squadrons placed at kHome count as at home in
    // the removal, unloading and dissolution steps.
    void SetUp() override {
        UnitListTest::SetUp();
        setCDnoBase(0, kHome);
    }

    // A squadron of country 0 at the base (225: at sea) in the fleet (96: none), its ships the
    // troops given, joined in order.
    static WORD squadronOf(WORD fleet, WORD base, std::initializer_list<std::pair<WORD, WORD>> ships,
                           WORD kind = 4) {
        // The squadron record is made first so each putTroop can name it as the troop's corps
        // before the join.
        const WORD corps = putSquadron(0, kind, fleet, base, 100, 100);
        WORD slot = 0;
        for (const auto& [troop, type] : ships) {
            putTroop(0, troop, type, corps);
            // Joining with slots 0, 1, 2 in list order gives each ship that sequence number. The
            // ship in slot 0 is the squadron's flagship, as the flagship test reads back for ship
            // 10.
            EXPECT_EQ(joinTDtoCorps(nullptr, 0, corps, troop, slot++), 1);
        }
        return corps;
    }
    static bool exists(WORD troop) { return checkTDexistence(0, troop) == 1; }
    // Tables are emptied between table-driven cases so each case starts without earlier troops,
    // fleets or squadrons. Country 0's home base is left as it was.
    static void clearForces() {
        clearTroopTables();
        allclrFleetData(0);
        allclrCorpsData(0);
    }
};

// Rows pair a ship kind byte with its squadron class. 0x20, 0x21, 0x2F, 0x3F and 0xA0 all give 5,
// while kinds outside the table, such as 0x92, 0x5F, 0x40 or 0, give 0.
TEST_F(OrganisationStepsTest, SquadronClassesFollowTheKindTableAndEverySubmarineIsFive) {
    const struct {
        BYTE kind;
        BYTE cls;
    } kKinds[] = {{0x80, 2}, {0x82, 1}, {0x85, 3}, {0x87, 4}, {0x8E, 4}, {0x8F, 1},
                  {0x90, 6}, {0x91, 2}, {0x20, 5}, {0x21, 5}, {0x2F, 5}, {0x3F, 5},
                  {0xA0, 5}, {0x92, 0}, {0x5F, 0}, {0x40, 0}, {0x01, 0}, {0x00, 0}};
    for (const auto& k : kKinds) {
        // The cast makes the trace print the kind as a number rather than as a character.
        SCOPED_TRACE(static_cast<int>(k.kind));
        EXPECT_EQ(squadronKindOfShip(k.kind), k.cls);
    }
    // The unit type's kind decides.
    EXPECT_EQ(getUDcorpsKind(unit::kDestroyer), 4);
    // The list fixture's types land in the classes their kinds give above: big carrier 1,
    // transport 6, special submarine 5, battleship 2.
    EXPECT_EQ(getUDcorpsKind(unit::kBigCarrier), 1);
    EXPECT_EQ(getUDcorpsKind(unit::kTransport), 6);
    EXPECT_EQ(getUDcorpsKind(unit::kSpecialSub), 5);
    EXPECT_EQ(getUDcorpsKind(unit::kBattleship), 2);
}

TEST_F(OrganisationStepsTest, ANewFlagshipExchangesPlacesInLineButNotFormationPlaces) {
    const WORD corps =
        squadronOf(96, kHome, {{10, unit::kDestroyer}, {11, unit::kDestroyer}, {12, unit::kDestroyer}});
    // A formation place is held on ship 12 before it becomes flagship. After the swap it must
    // still be on ship 12 and not handed to ship 10.
    setTDfFlagship(0, 12, 0x3020);
    // The flagship itself: nothing changes.
    EXPECT_EQ(swapCorpsFlagship(0, corps, 10), 0);
    EXPECT_EQ(getCpDnoFlagship(0, corps), 10);
    EXPECT_EQ(getTDtype(0, 10), kFlagshipType);
    EXPECT_EQ(getTDseqNo(0, 10), 0);

    // Ships 12 and 10 trade sequence numbers 2 and 0, so 12 leads the line and 10 takes last
    // place, while ship 11 keeps 1.
    EXPECT_EQ(swapCorpsFlagship(0, corps, 12), 1);
    EXPECT_EQ(getCpDnoFlagship(0, corps), 12);
    EXPECT_EQ(getTDtype(0, 12), kFlagshipType);
    EXPECT_EQ(getTDtype(0, 10), kMemberType);
    EXPECT_EQ(getTDseqNo(0, 12), 0);
    EXPECT_EQ(getTDseqNo(0, 10), 2);
    EXPECT_EQ(getTDfFlagship(0, 12), 0x3020);
    EXPECT_EQ(checkTDcorpsFlagship(0, 12), 1);
    EXPECT_EQ(checkTDcorpsFlagship(0, 10), 0);
}

TEST_F(OrganisationStepsTest, KeysAndChecksOfFleetsAndSquadrons) {
    const WORD fleet = putFleet(0, kHome);
    const WORD inFleet = squadronOf(fleet, kHome, {{10, unit::kDestroyer}, {11, unit::kDestroyer}});
    appendCpDtoFleet(0, inFleet, fleet);
    const WORD free = squadronOf(96, kHome, {{20, unit::kDestroyer}});
    const WORD full = squadronOf(96, kHome, {{30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 0}});

    // A fleet member's top unit key is its fleet's key. A ship of a squadron outside any fleet
    // gets its squadron's key with 0x100 set, which keeps the two kinds of key apart.
    EXPECT_EQ(getTDtopUnitKey(0, 11), makeUnitKey(0, fleet));
    EXPECT_EQ(getTDtopUnitKey(0, 20), makeUnitKey(0, free) | 0x100);
    // The fleet's flagship key is that of its first squadron's flagship, ship 10.
    EXPECT_EQ(getFleetFlagshipKey(0, fleet), makeUnitKey(0, 10));
    const struct {
        WORD troop;
        int fleetFlag, corpsFlag, any;
    } kFlags[] = {{10, 1, 1, 1}, {11, 0, 0, 0}, {20, 0, 1, 1}, {31, 0, 0, 0}};
    for (const auto& f : kFlags) {
        SCOPED_TRACE(f.troop);
        EXPECT_EQ(checkTDfleetFlagship(0, f.troop), f.fleetFlag);
        EXPECT_EQ(checkTDcorpsFlagship(0, f.troop), f.corpsFlag);
        EXPECT_EQ(checkTDanyFlagship(0, f.troop), f.any);
    }
    EXPECT_EQ(checkCorpsHasRoom(0, free), 1);
    // A squadron of six ships has no room, while one of a single ship does.
    EXPECT_EQ(checkCorpsHasRoom(0, full), 0);
    // With one squadron the fleet has room; five more make six and the check turns 0.
    EXPECT_EQ(checkFleetHasRoom(0, fleet), 1);
    for (int i = 0; i < 5; ++i)
        appendCpDtoFleet(0, squadronOf(96, kHome, {{static_cast<WORD>(40 + i), 0}}), fleet);
    EXPECT_EQ(checkFleetHasRoom(0, fleet), 0);

    // A formation place goes where the ship's squadron keeps it.
    EXPECT_EQ(setTDformationPos(0, 11, 5, 6), 1);
    WORD place = 0;
    getTDrelaFleet(0, 11, &place);
    EXPECT_EQ(place, 0x0605);
    EXPECT_EQ(setTDformationPos(0, 20, 7, 8), 1);
    EXPECT_EQ(getTDfFlagship(0, 20), 0x0807);
}

TEST_F(OrganisationStepsTest, RemovingAShipAwayDeletesItAndTheNextShipTakesOverAFlagship) {
    struct Case {
        const char* name;
        std::vector<WORD> ships;
        WORD removed;
        WORD flagshipAfter; // 0xFFFF: the squadron keeps the old record
        std::vector<WORD> seqAfter;
    };
    // Removing the only ship leaves the squadron record still naming it. Removing flagship 10 of
    // three hands the flag to 11, and removing member 11 keeps 10. Both three-ship cases renumber
    // the two ships left to 0 and 1 with no gap.
    const Case kCases[] = {
        {"the only ship", {10}, 10, 0xFFFF, {}},
        {"the flagship of three", {10, 11, 12}, 10, 11, {0, 1}},
        {"a member of three", {10, 11, 12}, 11, 10, {0, 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // At kAtSea the removal is away from home, so the ship record is deleted outright.
        const WORD corps = putSquadron(0, 4, 96, kAtSea, 300, 300);
        for (std::size_t i = 0; i < c.ships.size(); ++i) {
            putTroop(0, c.ships[i], unit::kDestroyer, corps);
            EXPECT_EQ(joinTDtoCorps(nullptr, 0, corps, c.ships[i], static_cast<WORD>(i)), 1);
        }
        EXPECT_EQ(removeTDship(0, c.removed), 1);
        EXPECT_FALSE(exists(c.removed));
        const std::vector<WORD> left = listTroopsOf(0, corps, 0);
        EXPECT_EQ(left.size(), c.ships.size() - 1);
        if (c.flagshipAfter != 0xFFFF) {
            EXPECT_EQ(getCpDnoFlagship(0, corps), c.flagshipAfter);
            EXPECT_EQ(getTDtype(0, c.flagshipAfter), kFlagshipType);
        } else {
            EXPECT_EQ(getCpDnoFlagship(0, corps), c.removed);
        }
        std::vector<WORD> seq;
        for (WORD t : left)
            seq.push_back(getTDseqNo(0, t));
        EXPECT_EQ(seq, c.seqAfter);
    }
}

TEST_F(OrganisationStepsTest, RemovingACarrierAtHomePutsItsAircraftAshoreWhereABuildingTakesThem) {
    struct Case {
        const char* name;
        WORD home;
        WORD fighterCarrier; // 0: deleted
        WORD boatCarrier;
    };
    // Carrier fields read 0x8000 plus one more than the building's index at the base: airfield 1
    // gives 0x8002, port 2 gives 0x8003, and the foreign base's port 0 gives 0x8001. With no
    // airfield, the fighter has nowhere to go and is deleted.
    const Case kCases[] = {
        {"a base with airfield and port", kHome, 0x8002, 0x8003},
        {"a base with a port alone", kForeign, 0, 0x8001},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // clearForces keeps the home setting, so each case makes its own base home before building
        // the squadron there.
        setCDnoBase(0, static_cast<BYTE>(c.home));
        // Kind 1 is the carrier class. The destroyer joins second and is left to take the flag.
        const WORD corps = squadronOf(96, c.home, {{10, unit::kBigCarrier}, {11, unit::kDestroyer}}, 1);
        putTroop(0, 100, unit::kFighter, 225, 12);
        putAboard(0, 100, 10);
        putTroop(0, 101, unit::kFlyingBoat, 225, 6);
        putAboard(0, 101, 10);

        EXPECT_EQ(removeTDship(0, 10), 1);
        // At home the carrier itself survives without a squadron instead of being deleted.
        ASSERT_TRUE(exists(10));
        EXPECT_EQ(getTDtype(0, 10), kNoSquadronType);
        EXPECT_EQ(listTroopsOf(0, corps, 0), std::vector<WORD>{11});
        EXPECT_EQ(getCpDnoFlagship(0, corps), 11);
        for (const auto& [troop, carrier] :
             {std::pair{WORD{100}, c.fighterCarrier}, std::pair{WORD{101}, c.boatCarrier}}) {
            SCOPED_TRACE(troop);
            if (carrier == 0) {
                EXPECT_FALSE(exists(troop));
                continue;
            }
            ASSERT_TRUE(exists(troop));
            EXPECT_EQ(getTDtype(0, troop), kAtBaseType);
            EXPECT_EQ(getTDnoCorps(0, troop), c.home);
            EXPECT_EQ(getTDnoCarrier(0, troop), carrier);
        }
    }
}

TEST_F(OrganisationStepsTest, RemovingATransportAtHomeStocksIt) {
    // Three transports are in stock before. Removing a transport ship at home deletes its record
    // and raises the count to 4.
    setPNnum(0, unit::kTransport, 3);
    squadronOf(96, kHome, {{10, unit::kTransport}}, 6);
    EXPECT_EQ(removeTDship(0, 10), 1);
    EXPECT_FALSE(exists(10));
    EXPECT_EQ(getPNnum(0, unit::kTransport), 4);
}

TEST_F(OrganisationStepsTest, SwappingWithAFreeSquadronFreesTheFleetsOneAndAppendsTheOther) {
    const WORD fleet = putFleet(0, kHome);
    const WORD lead = squadronOf(96, kHome, {{10, unit::kDestroyer}});
    const WORD second = squadronOf(96, kHome, {{11, unit::kDestroyer}});
    const WORD third = squadronOf(96, kHome, {{12, unit::kDestroyer}});
    // The three single-ship squadrons join in order, so lead becomes the fleet's flagship
    // squadron.
    for (WORD q : {lead, second, third})
        moveCpDtoFleet(0, q, fleet);
    const WORD free = squadronOf(96, kHome, {{20, unit::kDestroyer}, {21, unit::kDestroyer}});

    // The second pass reverses the arguments. After pass one free is in the fleet and second is
    // outside, so pass two frees free again and appends second.
    for (const auto& [a, b] : {std::pair{second, free}, std::pair{free, second}}) {
        SCOPED_TRACE(a == second ? "the fleet's squadron first" : "the free squadron first");
        EXPECT_EQ(swapCpDbetweenFleets(0, a, 0, b), 1);
        const WORD nowFree = a == second ? second : free;
        const WORD joined = a == second ? free : second;
        EXPECT_EQ(getCpDnoFleet(0, nowFree), kCorpsOutsideFleet);
        // The joining squadron goes to the end of the list, not into the freed squadron's place.
        EXPECT_EQ(listSquadronsOf(0, fleet, 1), (std::vector<WORD>{lead, third, joined}));
        EXPECT_EQ(getFDnoFlagship(0, fleet), lead);
    }
}

TEST_F(OrganisationStepsTest, SwappingTwoFlagshipSquadronsTakesEachFleetsRoleAlong) {
    const WORD f1 = putFleet(0, kHome);
    const WORD f2 = putFleet(0, kHome);
    const WORD a = squadronOf(96, kHome, {{10, unit::kDestroyer}});
    const WORD a2 = squadronOf(96, kHome, {{11, unit::kDestroyer}});
    const WORD b = squadronOf(96, kHome, {{20, unit::kDestroyer}});
    const WORD b2 = squadronOf(96, kHome, {{21, unit::kDestroyer}});
    // a and b are each moved into their fleet first, so each leads its fleet.
    moveCpDtoFleet(0, a, f1);
    moveCpDtoFleet(0, a2, f1);
    moveCpDtoFleet(0, b, f2);
    moveCpDtoFleet(0, b2, f2);
    EXPECT_EQ(swapCpDbetweenFleets(0, a, 0, b), 1);
    EXPECT_EQ(getCpDnoFleet(0, a), f2);
    EXPECT_EQ(getCpDnoFleet(0, b), f1);
    EXPECT_EQ(getFDnoFlagship(0, f1), b);
    EXPECT_EQ(getFDnoFlagship(0, f2), a);
}

TEST_F(OrganisationStepsTest, DetachingAMemberSquadronLeavesTheFleetsFlagshipAlone) {
    const WORD fleet = putFleet(0, kHome);
    const WORD lead = squadronOf(96, kHome, {{10, unit::kDestroyer}});
    const WORD member = squadronOf(96, kHome, {{11, unit::kDestroyer}, {12, unit::kDestroyer}});
    moveCpDtoFleet(0, lead, fleet);
    moveCpDtoFleet(0, member, fleet);
    // Detaching a member changes neither the fleet's flagship squadron nor either squadron's
    // flagship ship.
    EXPECT_EQ(detachCpDfromFleet(0, member), 1);
    EXPECT_EQ(getCpDnoFleet(0, member), kCorpsOutsideFleet);
    EXPECT_EQ(getFDnoFlagship(0, fleet), lead);
    EXPECT_EQ(getCpDnoFlagship(0, lead), 10);
    EXPECT_EQ(getCpDnoFlagship(0, member), 11);
    EXPECT_EQ(listSquadronsOf(0, fleet, 0), std::vector<WORD>{lead});
}

TEST_F(OrganisationStepsTest, ShipsOfDifferentClassesAreNotSwappedAndLikeShipsTradePlaces) {
    const WORD s1 = squadronOf(96, kHome, {{10, unit::kDestroyer}, {11, unit::kDestroyer}});
    const WORD s2 = squadronOf(96, kHome, {{20, unit::kDestroyer}, {21, unit::kBattleship}});
    // Ship 11 is a destroyer and 21 a battleship, classes 4 and 2, so the swap returns 0 and moves
    // neither.
    EXPECT_EQ(swapTDships(0, 11, 0, 21), 0);
    EXPECT_EQ(getTDnoCorps(0, 11), s1);
    EXPECT_EQ(getTDnoCorps(0, 21), s2);

    EXPECT_EQ(swapTDships(0, 10, 0, 21 - 1), 1); // both flagships, both destroyers
    EXPECT_EQ(getTDnoCorps(0, 10), s2);
    EXPECT_EQ(getTDnoCorps(0, 20), s1);
    // Each swapped ship takes over the flagship role in the squadron it entered.
    EXPECT_EQ(getCpDnoFlagship(0, s1), 20);
    EXPECT_EQ(getCpDnoFlagship(0, s2), 10);
    EXPECT_EQ(getTDtype(0, 20), kFlagshipType);
}

TEST_F(OrganisationStepsTest, UnloadingStationsACarriedUnitInItsBuildingOrDeletesIt) {
    const struct {
        WORD type;
        WORD base;
        WORD carrier; // 0: deleted
    } kCases[] = {
        {unit::kFighter, kHome, 0x8002},       {unit::kFlyingBoat, kHome, 0x8003},
        {unit::kDivision, kHome, 0x8001},      {unit::kFighter, kForeign, 0},
        {unit::kFlyingBoat, kForeign, 0x8001},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.base);
        clearForces();
        // The carrier squadron is at sea, so only the base passed to unloadTDtoBase decides where
        // the unit lands.
        squadronOf(96, kAtSea, {{10, unit::kBigCarrier}}, 1);
        putTroop(0, 100, c.type, 225, 3);
        putAboard(0, 100, 10);
        // A nonzero strAction is set so the check below shows that unloading resets it to 0.
        setTDstrAction(0, 100, 12);
        EXPECT_EQ(unloadTDtoBase(0, 100, c.base), 1);
        if (c.carrier == 0) {
            EXPECT_FALSE(exists(100));
            continue;
        }
        EXPECT_EQ(getTDtype(0, 100), kAtBaseType);
        EXPECT_EQ(getTDnoCorps(0, 100), c.base);
        EXPECT_EQ(getTDnoCarrier(0, 100), c.carrier);
        EXPECT_EQ(getTDstrAction(0, 100), 0);
    }
}

TEST_F(OrganisationStepsTest, DissolvingEmptiesAndDeletesTheFleetOrSquadron) {
    const WORD fleet = putFleet(0, kHome);
    const WORD a = squadronOf(96, kHome, {{10, unit::kDestroyer}});
    const WORD b = squadronOf(96, kHome, {{11, unit::kDestroyer}});
    moveCpDtoFleet(0, a, fleet);
    moveCpDtoFleet(0, b, fleet);
    // Dissolving a fleet deletes only the fleet record; its two squadrons survive outside any
    // fleet.
    EXPECT_EQ(dissolveFleet(0, fleet), 1);
    EXPECT_EQ(checkFDexistence(0, fleet), 0);
    EXPECT_EQ(getCpDnoFleet(0, a), kCorpsOutsideFleet);
    EXPECT_EQ(getCpDnoFleet(0, b), kCorpsOutsideFleet);

    // At home the ships go to the reserve; away they are lost. Either way the squadron goes.
    const WORD away = squadronOf(96, kAtSea, {{20, unit::kDestroyer}, {21, unit::kDestroyer}});
    EXPECT_EQ(dissolveCorps(0, away), 1);
    EXPECT_EQ(checkCpDexistence(0, away), 0);
    EXPECT_FALSE(exists(20));
    EXPECT_FALSE(exists(21));
    // deleteCorps on home squadron a, left fleetless above, removes the squadron but keeps ship 10
    // without a squadron.
    EXPECT_EQ(deleteCorps(0, a), 1);
    EXPECT_EQ(checkCpDexistence(0, a), 0);
    ASSERT_TRUE(exists(10));
    EXPECT_EQ(getTDtype(0, 10), kNoSquadronType);
}

} // namespace
