// The selection handlers called as the strategic windows call them: the air squadron lists'
// scouting, cover and move or attack picks, and the aircraft a fleet carries.
#include "strategy/selection_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "strategy/map_orders.h"
#include "strategy/unit_moves.h"
#include "support/map_order_fixture.h"

namespace {

using qorv::test::MapOrderTest;
namespace unit = qorv::test::order_unit;
namespace base = qorv::test::order_base;

// Every unit in these tests stands at the fixture's home base, so no case turns on where a unit
// is.
constexpr WORD kHere = base::kHome;

// Swaps the handlers' yes/no question and map view reset for a recorder, so a test chooses the
// answer and reads back each call in order.
class SelectionHandlersTest : public MapOrderTest {
  public:
    // The answer the recorded question returns; SetUp puts it back to 1 for each test.
    static int yes;
    // Each recorded call in order: "ask " plus the question turned from CP932 to UTF-8, or "view"
    // for a map view reset. Both members are static because the recorder's lambdas capture
    // nothing.
    static std::vector<std::string> calls;

  protected:
    void SetUp() override {
        MapOrderTest::SetUp();
        calls.clear();
        yes = 1;
        // Static so that the recorder outlives SetUp; setSelectionCallsForTest is given its
        // address, and the handlers call through it for the rest of the test.
        static const SelectionCalls recorder{
            .yesNo =
                [](HWND, const char* question) {
                    calls.push_back("ask " + cp932ToUtf8(question));
                    return yes;
                },
            .resetMapView = [] { calls.push_back("view"); },
        };
        setSelectionCallsForTest(&recorder);
    }
};

int SelectionHandlersTest::yes = 1;
std::vector<std::string> SelectionHandlersTest::calls;

using Strings = std::vector<std::string>;

TEST_F(SelectionHandlersTest, SeveralAirUnitsForAMoveFollowTheOneWithTheLeastFuel) {
    // Day step 0 makes this a move pick; the air pick test of the map units file treats step 3 as
    // an attack.
    setUDdayStep(0);
    const WORD a = airUnitAt(0, unit::kFighter, kHere, 900);
    const WORD b = airUnitAt(0, unit::kFighter, kHere, 300);
    const WORD c = airUnitAt(0, unit::kFighter, kHere, 600);
    // The least fuel of the four, but the scouting action given below makes it busy, so no case
    // picks it.
    const WORD busy = airUnitAt(0, unit::kFighter, kHere, 100);
    setTDstrAction(0, busy, kActionScout);
    struct Case {
        const char* what;
        std::vector<WORD> chosen;
        WORD selected; // 2040: no pick
        std::vector<WORD> listed;
    };
    // In the third case the busy unit's 100 is passed over, so c (600) beats a (900), and only a
    // and c are listed.
    const Case cases[] = {
        {"one chosen leads whatever its fuel", {a}, a, {}},
        {"the least fuel of several", {a, b, c}, b, {a, b, c}},
        {"the least fuel among the idle ones", {a, busy, c}, c, {a, c}},
        {"every one busy: no pick", {busy, busy}, 2040, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from the plain map, no selection (255, 255) and an empty call log, so
        // the no-pick case can show that nothing was touched.
        setViewMode(kViewPlainMap);
        setSelectedUnit(255, 255);
        calls.clear();
        applyAirCorpsSelection(nullptr, static_cast<int>(k.chosen.size()), k.chosen);
        WORD country = 0, selected = 0;
        getSelectedUnit(&country, &selected);
        if (k.selected == 2040) {
            EXPECT_EQ(getViewMode(), kViewPlainMap);
            EXPECT_EQ(selected, 255);
            EXPECT_EQ(checkMultiSelect(), 0u);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(getViewMode(), kViewAirPick);
        EXPECT_EQ(country, 0);
        // The selection is the lead troop's number with 0x4000 set.
        EXPECT_EQ(selected, k.selected | 0x4000);
        // A unit list is kept only when more than one idle unit is chosen.
        EXPECT_EQ(checkMultiSelect(), k.listed.empty() ? 0u : 1u);
        ASSERT_EQ(getUnitRefCount(), k.listed.size());
        for (std::size_t i = 0; i < k.listed.size(); ++i)
            EXPECT_EQ(getUnitRef(static_cast<WORD>(i)), k.listed[i]);
        // A pick resets the map view once and asks nothing.
        EXPECT_EQ(calls, Strings{"view"});
        stepBackTargetPick();
    }
}

TEST_F(SelectionHandlersTest, ScoutingMarksTheDirectionsTakenAndSelectsTheFirstChosen) {
    setUDdayStep(0);
    const WORD north = airUnitAt(0, unit::kSeaplane, kHere, 500);
    setTDactionScout(0, north, 0);
    const WORD west = airUnitAt(0, unit::kSeaplane, kHere, 500);
    setTDactionScout(0, west, 6);
    const WORD idle = airUnitAt(0, unit::kSeaplane, kHere, 500);
    const WORD second = airUnitAt(0, unit::kSeaplane, kHere, 500);
    const std::vector<WORD> listed{north, idle, west, second};
    const std::vector<WORD> chosen{idle, second};
    // Of the four listed units, two already scout (directions 0 and 6); the two chosen are idle.
    applyAirScoutSelection(nullptr, 2, chosen, 4, listed);
    // A taken direction's mark holds its own number; a free direction holds 8.
    for (WORD d = 0; d < 8; ++d)
        EXPECT_EQ(getActionTargetMark(d), d == 0 || d == 6 ? d : 8) << d;
    WORD country = 9, selected = 0;
    getSelectedUnit(&country, &selected);
    EXPECT_EQ(country, 0);
    EXPECT_EQ(selected, idle | 0x4000);
    EXPECT_EQ(getViewMode(), kViewScoutPick);
    EXPECT_EQ(checkMultiSelect(), 1u);
    ASSERT_EQ(getUnitRefCount(), 2);
    EXPECT_EQ(getUnitRef(1), second);

    // An empty choice changes nothing.
    stepBackTargetPick();
    setSelectedUnit(255, 255);
    // The count 0 is what makes the choice empty; the chosen vector is passed unchanged.
    applyAirScoutSelection(nullptr, 0, chosen, 4, listed);
    getSelectedUnit(&country, &selected);
    EXPECT_EQ(selected, 255);
    EXPECT_EQ(getViewMode(), kViewPlainMap);
}

TEST_F(SelectionHandlersTest, DirectCoverAsksOnceForAll) {
    // For either answer each unit gets the cover action; the answer becomes each unit's continue
    // flag.
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        yes = answer;
        calls.clear();
        // New units each round, so the second round cannot pass on flags the first round set.
        const WORD a = airUnitAt(0, unit::kFighter, kHere, 500);
        const WORD b = airUnitAt(0, unit::kFighter, kHere, 500);
        const std::vector<WORD> chosen{a, b};
        confirmDirectCover(nullptr, 2, chosen);
        EXPECT_EQ(calls, Strings{"ask 直接援護を継続させますか"});
        for (WORD t : chosen) {
            EXPECT_EQ(getTDstrAction(0, t), kActionCover);
            EXPECT_EQ(checkTDstrActionContinue(0, t), answer);
        }
    }
    calls.clear();
    confirmDirectCover(nullptr, 0, {});
    EXPECT_TRUE(calls.empty());
}

TEST_F(SelectionHandlersTest, TheAircraftAboardAFleetOrASquadron) {
    // The test takes ship_ and squadron_, as fleetAt leaves them, for the carrier and its
    // squadron.
    const WORD fleet = fleetAt(0, 20, 12, unit::kCarrier);
    const WORD carrier = ship_;
    const WORD first = squadron_;
    const WORD second = newCorpsData(0, fleet);
    const WORD tender = newTroopData(0, second, unit::kTender);
    std::vector<WORD> planes;
    // Fighters of strength 3, 4 and 5 go aboard the carrier and a seaplane of 2 aboard the tender
    // in the second squadron; the fighter of 7 stays ashore and no count includes it.
    for (BYTE strength : {3, 4, 5}) {
        const WORD t = airUnitAt(0, unit::kFighter, kHere, 500, strength);
        loadTDonCarrier(0, t, carrier);
        planes.push_back(t);
    }
    const WORD seaplane = airUnitAt(0, unit::kSeaplane, kHere, 500, 2);
    loadTDonCarrier(0, seaplane, tender);
    const WORD ashore = airUnitAt(0, unit::kFighter, kHere, 500, 7);
    (void)ashore;

    // With last argument 1 the key is a fleet and all its squadrons count (3 + 4 + 5 + 2 = 14);
    // with 0 it is one squadron: 12 for the carrier's, 2 for the tender's.
    EXPECT_EQ(countFDaircraft(0, fleet, 1), 3u + 4 + 5 + 2);
    EXPECT_EQ(countFDaircraft(0, first, 0), 3u + 4 + 5);
    EXPECT_EQ(countFDaircraft(0, second, 0), 2u);
    // The keys only while there is room; the count is whole.
    std::array<WORD, 2> keys{};
    int written = -1;
    // Room for two keys among three aircraft: the first two planes' keys are written, written is
    // 2, and the total is still 12.
    EXPECT_EQ(countFDaircraft(0, first, 0, keys, &written), 12u);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(keys[0], planes[0]);
    EXPECT_EQ(keys[1], planes[1]);
}

} // namespace
