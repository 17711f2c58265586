// Troops with unit types and weapons of known values, over the tiny scenario: for the combat,
// speed and carrying tests. The guns and weapons are this fixture's own, chosen so that every
// rule of the firing data shows in a small number.
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "support/data_fixture.h"

namespace qorv::test {

// Unit types, by number.
namespace combat_unit {
inline constexpr WORD kShip = 0;          // 0x81, endurance 1000, main gun, 99-hit gun, deck mounts
inline constexpr WORD kBomber = 1;        // 0x45 with bombs: machine gun slot 0, bomb slot 1
inline constexpr WORD kDivision = 2;      // kind 1, gun endurance 10
inline constexpr WORD kSub = 3;           // 0x21
inline constexpr WORD kCarrier = 4;       // 0x81, carries mask 0x01, room 10 per ship
inline constexpr WORD kCarried = 5;       // 0x45, boards mask 0x01, takes 2 per aircraft
inline constexpr WORD kDodger = 6;        // 0x81, avoidance 99
inline constexpr WORD kAce = 7;           // 0x81, avoidance 95
inline constexpr WORD kArmoured = 8;      // 0x81, defence type 1
inline constexpr WORD kNoArmour = 9;      // 0x81, defence type 2
inline constexpr WORD kBadArmour = 10;    // 0x81, gun endurance 16 (a damaged file)
inline constexpr WORD kHullless = 11;     // 0x81, endurance 0 (a damaged file)
inline constexpr WORD kStrike41 = 12;     // 0x41, highest class 7, machine gun
inline constexpr WORD kTorpedoPlane = 13; // 0x45, class 8, fuel 300; MG, MG, torpedo, extra tank
inline constexpr WORD kBatterySub = 14;   // 0x21, battery 100, lowest class 1
inline constexpr WORD kDeckCarrier = 15;  // 129 (flight deck), carries mask 0x01, room 10, take-off 9
inline constexpr WORD kCatapultShip = 16; // 133 (catapult), carries mask 0x01, room 10, take-off 9
inline constexpr WORD kSeaplane = 17;     // 74 (air kind 1), boards mask 0x01, takes 1
inline constexpr WORD kTransport = 18;    // 0x90, carries divisions
inline constexpr WORD kHeavyBomber = 19;  // 66 (0x42), boards mask 0x01, takes 2; bomb in slot 2
inline constexpr WORD kCount = 20;
} // namespace combat_unit

// Armaments: guns (table 1) and others (table 2).
namespace combat_gun {
inline constexpr WORD kMain = 0;        // type 1, range 10; warhead k: attack 100 + k, hit 20 + 10 k + class
inline constexpr WORD kSure = 1;        // type 1, range 10, hit 99 for everything
inline constexpr WORD kDeck = 2;        // type 4, range 6, hit 40
inline constexpr WORD kBomb = 3;        // type 11, range 2, attack 40, hit 10
inline constexpr WORD kMG = 4;          // type 3, range 3, hit 30
inline constexpr WORD kRay = 144;       // "怪力線": type 8, range 20, hit 60
inline constexpr WORD kMissile = 145;   // type 6, range 30, hit 70
inline constexpr WORD kTorpedo = 146;   // type 9, range 2, hit 50
inline constexpr WORD kExtraTank = 147; // type 24: fuel, not rounds
} // namespace combat_gun

// The tiny scenario (4 countries) plus empty troop tables, an empty tactical troop table and the
// fixture's unit types and armaments.
class CombatTest : public TinyScenarioTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // An existing troop of the given unit type with num strength, fuel and full endurance; in
    // battle at tactical row `row` when row is not 0xFFFF.
    static void makeTroop(WORD country, WORD troop, WORD unit, BYTE num = 1, WORD row = 0xFFFF);
};

} // namespace qorv::test
