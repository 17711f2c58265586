// The tiny scenario with forces: its countries, bases and commanders, the troop, squadron and
// fleet tables, an empty sea-lane table, and ship, aircraft and army types of three countries, for
// the tests of code that builds and moves whole fleets.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/data_fixture.h"

namespace qorv::test {

// The campaign fixture's unit types, by number.
namespace campaign_unit {
inline constexpr WORD kBattleship = 0;   // Japan, kind 0x80, speed 25
inline constexpr WORD kDestroyer = 1;    // Japan, kind 0x87, speed 35
inline constexpr WORD kCarrier = 2;      // Japan, kind 0x82, room for 60 aircraft
inline constexpr WORD kFighter = 3;      // Japan, kind 0x45, takes 1 place aboard
inline constexpr WORD kInfantry = 4;     // Japan, kind 1
inline constexpr WORD kTransport = 5;    // Japan, kind 0x90
inline constexpr WORD kUsBattleship = 6; // America from here on
inline constexpr WORD kUsDestroyer = 7;
inline constexpr WORD kUsCarrier = 8;        // room for 60
inline constexpr WORD kUsFighter = 9;        // takes 1 place
inline constexpr WORD kUkInfantry = 10;      // Britain, kind 1
inline constexpr WORD kUsEscortCarrier = 11; // room for 10 (below one air group)
inline constexpr WORD kUsTransport = 12;     // kind 0x90, carries divisions
inline constexpr WORD kUsInfantry = 13;      // kind 1
inline constexpr WORD kUsSubmarine = 14;     // kind 0x20
inline constexpr WORD kUsBomber = 15;        // kind 0x48, takes 2 places
} // namespace campaign_unit

class TinyCampaignTest : public TinyScenarioTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Existing troops of the country, and those of one unit type, in number order.
    static std::vector<WORD> troopsOf(WORD country);
    static std::vector<WORD> troopsOfType(WORD country, WORD type);
    static std::vector<WORD> fleetsOf(WORD country);
    // Existing squadrons of the country, in number order.
    static std::vector<WORD> squadronsOf(WORD country);
    // Names as UTF-8, up to the first NUL (troop names: of their first 18 bytes).
    static std::string troopName(WORD country, WORD troop);
    static std::string fleetName(WORD country, WORD fleet);
    static DWORD fleetPosition(WORD country, WORD fleet);
    static WORD fleetPlace(WORD country, WORD troop);
    // A sea lane from base `from`, slot `slot`, to base `to` (one way).
    static void setLane(WORD from, WORD slot, WORD to);
    // A new ship of the type, unassigned (troop type 3).
    static WORD newReserveShip(WORD country, WORD type);
    // A squadron of the kind outside any fleet, in port at the base, numbered after its record.
    static WORD squadronInPort(WORD country, WORD base, BYTE kind);
    // Replaces the tiny bases with six ports (with airfields) for the network tests (sea lanes are
    // set by the test):
    // 0 Japan's, 1 America's home, 2 Britain's (America's ally), 3 America's "PNM", 4 nobody's,
    // 5 America's without a port. Base b stands at map point (100 + 10 b, 50 + b). Route nodes
    // join 0-1, 1-2, 2-3, 3-4 and 1-5, all by road but 1-2.
    void loadNavalBases();
    // Replaces the tiny bases with these (as many as the scenario has) and looks up the bases the
    // story names by code again, as a load does.
    void loadBases(const std::vector<BaseSpec>& bases);
    // Empties the forces of the countries (troops, squadrons, fleets) between runs of a test.
    static void clearForces();
};

} // namespace qorv::test
