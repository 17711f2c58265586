// Forces over six ports of the tiny scenario for the map order and candidate list tests: unit types
// of a surface fleet, submarines, a seaplane support ship, seaplanes, fighters, carriers of two
// sizes and divisions; a movement map open everywhere; the map view at the map's corner, so that
// cell (x, y) lies under pixel (8x, 8y + 28) and view selection cell (2x, 2y); and the player's
// answers scripted through the order checks' prompts, with the notices they were shown.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/data_fixture.h"

namespace qorv::test {

namespace order_unit {
inline constexpr WORD kBattleship = 0;   // Japan, 0x80
inline constexpr WORD kSubmarine = 1;    // Japan, 0x20
inline constexpr WORD kTender = 2;       // Japan, kind 35: seaplane support ship, room 10
inline constexpr WORD kSeaplane = 3;     // Japan, kind 74 (air kind 1), 1 place
inline constexpr WORD kFighter = 4;      // Japan, 0x45, 1 place
inline constexpr WORD kCarrier = 5;      // Japan, 0x82, room 60
inline constexpr WORD kSmallCarrier = 6; // Japan, 0x82, room 2
inline constexpr WORD kDivision = 7;     // Japan, kind 1
inline constexpr WORD kUsDestroyer = 8;  // America, 0x87
inline constexpr WORD kUsDivision = 9;   // America, kind 1
} // namespace order_unit

// The ports: base b at cell (10 + 10 b, 10), each with a port and an airfield but 5.
namespace order_base {
inline constexpr WORD kHome = 0;    // Japan's "TKN"
inline constexpr WORD kHawaii = 1;  // America's "HWI"
inline constexpr WORD kBritish = 2; // Britain's "MLF"
inline constexpr WORD kIsland = 3;  // Japan's "KPT": only submarines berth
inline constexpr WORD kEmpty = 4;   // nobody's "RCF"
inline constexpr WORD kInland = 5;  // Japan's "INL", without port or airfield
} // namespace order_base

class MapOrderTest : public TinyScenarioTest {
  public:
    // What the scripted player answers (-1 closes the menu), and what he was shown or asked.
    struct Answers {
        int berth = 1;
        int dayNight = 0;
        int yes = 1;
        int stayRisk = 1;
        int candidateCountry = -1; // -1: the list closes without a choice
        WORD candidateIndex = 0;
    };
    static Answers answers;
    static std::vector<std::string> notices; // UTF-8
    static std::vector<std::string> asked;   // "berth", "daynight", the question, "stayrisk N"

  protected:
    void SetUp() override;
    void TearDown() override;

    static DWORD point(int x, int y) { return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16; }
    static DWORD basePoint(WORD base) { return point(10 + 10 * base, 10); }

    // A deployed fleet at sea at the cell, with one squadron of the kind holding a ship of the
    // type; the fleet's number (squadron_ and ship_ get the others).
    WORD fleetAt(WORD country, int x, int y, WORD type, WORD kind = 1);
    // A deployed squadron at sea outside any fleet with a ship of the type.
    WORD squadronAt(WORD country, int x, int y, WORD type, WORD kind = 1);
    // An air unit stationed at the base, with the fuel.
    static WORD airUnitAt(WORD country, WORD type, WORD base, WORD fuel, BYTE strength = 1);
    // A division at the base, overrunning toward `target` in the direction when direction < 8.
    static WORD divisionAt(WORD country, WORD type, WORD base, int direction = -1, WORD target = 0);

    // The view selection code under cell (x, y).
    static void code(int x, int y, DWORD value);
    // A left click on cell (x, y) through the dispatch.
    static void click(int x, int y);

    WORD squadron_ = 0;
    WORD ship_ = 0;
};

} // namespace qorv::test
