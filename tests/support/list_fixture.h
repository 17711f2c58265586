// Forces over the tiny scenario for the list and map query tests: the tiny countries and bases,
// empty troop, fleet and corps tables and a few unit types of every family, with helpers that
// place troops, squadrons and fleets at a base or at sea.
#pragma once

#include <vector>

#include "platform/win/types.h"
#include "support/data_fixture.h"
#include "support/notice_fixture.h"
#include "support/troop_fixture.h"

namespace qorv::test {

namespace list_unit {
inline constexpr WORD kDestroyer = 0;       // 0x87
inline constexpr WORD kBigCarrier = 1;      // 0x82, capacity 60, carries mask 0x18
inline constexpr WORD kSmallCarrier = 2;    // 0x83, capacity 40, carries mask 0x18
inline constexpr WORD kFighter = 3;         // 0x40, boards mask 0x08, takes 1 per aircraft
inline constexpr WORD kTransport = 4;       // 144, capacity 100, carries mask 0x01
inline constexpr WORD kSpecialSub = 5;      // 0x21
inline constexpr WORD kDivision = 6;        // 1, boards mask 0x01
inline constexpr WORD kFlyingBoat = 7;      // 0x4B: air kind 1
inline constexpr WORD kBattleship = 8;      // 0x80
inline constexpr WORD kTender = 9;          // 0x84, capacity 20, carries mask 0x08 only
inline constexpr WORD kForeignFighter = 10; // 0x40 of country 2
} // namespace list_unit

class UnitListTest : public TinyScenarioTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // An existing troop of the unit type under corps (225 for none), strength num.
    static void putTroop(WORD country, WORD troop, WORD unit, WORD corps, BYTE num = 1) {
        placeTroop(country, troop, unit, corps, num);
    }
    // A troop stationed at a base (type 4).
    static void putStationed(WORD country, WORD troop, WORD unit, WORD base);
    // Puts troop aboard carrier.
    static void putAboard(WORD country, WORD troop, WORD carrier);
    // A deployed squadron of the kind, in the fleet (96 for none), staying at base or at sea at
    // (x, y) when base is 225.
    static WORD putSquadron(WORD country, WORD kind, WORD fleet, WORD base, WORD x = 0, WORD y = 0);
    // A deployed fleet staying at base, or at sea at (x, y) when base is 225.
    static WORD putFleet(WORD country, WORD base, WORD x = 0, WORD y = 0);
};

// The strategic list window over the notice fixture's main window: opened, told which country and
// page to show as the player tells it, with ten countries to choose from when a test asks.
class StrListWindowTest : public NoticeTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Ten countries, the first inPlay of them in play (0-3 as the tiny scenario has them, 4-9
    // minor countries with their own names), the player allied with none.
    void useTenCountries(int inPlay);
    void open();
    // A click on the country's button; the choice of a combo entry.
    void chooseCountry(WORD country);
    void chooseEntry(int entry);
    // The country buttons' places in the bar, for the countries whose button is shown.
    std::vector<POINT> shownButtons() const;
    // Holds Shift down (or lets it go).
    static void holdShift(bool down);
    // Delivers what was posted.
    static void pump();

    HWND window_ = nullptr;
};

} // namespace qorv::test
