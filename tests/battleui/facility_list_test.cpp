// The buildings of a battle's base: where the information window opens, its durability text and
// the 航空隊 button by friendship and kind; the facility list's rows, its height and a row's scroll.
#include "battleui/facility_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "support/combat_fixture.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/tac_order_fixture.h"

namespace {

namespace unit = qorv::test::combat_unit;

// Base 0 stands with a headquarters (0), an airfield (1, kind 1), a port (2, kind 2), a factory (3)
// and a radar (4); base 2 has no building.
constexpr WORD kBase = 0;
constexpr WORD kBare = 2;
constexpr WORD kAirfield = 1;
constexpr WORD kPort = 2;

class FacilityListTest : public qorv::test::TacOrderTest {
  protected:
    // An aircraft unit of num waiting at the battle base's building.
    static void waiting(WORD troop, WORD building, BYTE num) {
        enter(0, troop, unit::kBomber, num, 80, 40, 0);
        setTDnoCarrier(0, troop, static_cast<WORD>((0x8000 | building) + 1));
    }
    static void later(std::uint64_t ms, std::function<void()> action) {
        auto& headless = platform::headless::backend();
        headless.scheduleAt(headless.now() + ms, std::move(action));
    }
};

TEST_F(FacilityListTest, TheInformationWindowStaysWithin480By288) {
    struct Case {
        int x, y, wantX, wantY;
    };
    for (const Case c : {Case{500, 10, 480, 10}, Case{481, 300, 480, 288}, Case{-3, -4, 0, 0},
                         Case{480, 288, 480, 288}, Case{100, 289, 100, 288}}) {
        const POINT p = placeBuildingInfo(c.x, c.y);
        EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y;
    }
}

TEST_F(FacilityListTest, DurabilityWidensFrom10000) {
    setBdDmaxEndu(kBase, 0, 12000);
    struct Case {
        WORD endurance;
        const char* text;
        bool wide;
    };
    for (const Case c : {Case{9999, "9999/12000", false}, Case{10000, "10000/12000", true},
                         Case{650, " 650/12000", false}}) {
        setBdDendurance(kBase, 0, c.endurance);
        bool wide = !c.wide;
        EXPECT_EQ(buildingDurability(kBase, 0, &wide), c.text);
        EXPECT_EQ(wide, c.wide);
    }
}

TEST_F(FacilityListTest, TheSortieIsForAFriendlyBasesAircraftBuildings) {
    struct Case {
        BYTE owner;
        BYTE relation; // of the owner toward country 0
        WORD building;
        int offered;
    };
    const Case cases[] = {{0, 0, kAirfield, 1}, {0, 0, kPort, 1}, {0, 0, 0, 0},         {2, 0, kAirfield, 1},
                          {1, 3, kAirfield, 0}, {2, 1, kPort, 0}, {10, 0, kAirfield, 0}};
    for (const Case& c : cases) {
        setBDnoCountry(kBase, c.owner);
        if (c.owner < 10) {
            setCDdiplo(c.owner, 0, c.relation);
            setCDdiplo(0, c.owner, c.relation);
        }
        EXPECT_EQ(buildingSortieOffered(kBase, c.building), c.offered)
            << "owner " << int{c.owner} << " building " << c.building;
    }
    // Shift outside the developer mode makes no enemy friendly; inside it, any base is.
    setBDnoCountry(kBase, 1);
    setCDdiplo(1, 0, 3);
    {
        const qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
        using K = platform::InputEvent::Kind;
        auto& headless = platform::headless::backend();
        headless.injectAt(headless.now(), {K::KeyDown, 0, 0, 0, VK_SHIFT, {}});
        platform::pumpReadyMessages();
        EXPECT_EQ(buildingSortieOffered(kBase, kAirfield), 0);
        const qorv::test::EnvGuard on("QORV_DEVELOPER", "1");
        EXPECT_EQ(buildingSortieOffered(kBase, kAirfield), 1);
        headless.injectAt(headless.now(), {K::KeyUp, 0, 0, 0, VK_SHIFT, {}});
        platform::pumpReadyMessages();
    }
    // The window of an enemy base's airfield: 航空隊 is there but greyed.
    setBDnoCountry(kBase, 1);
    setCDdiplo(1, 0, 3);
    bool enabled = true;
    RECT client{};
    later(20, [&] {
        HWND d = getBuildingInfoDialog();
        ASSERT_NE(d, nullptr);
        enabled = IsWindowEnabled(GetDlgItem(d, kBuildingSortieButton)) != 0;
        GetClientRect(d, &client);
        PostMessageA(d, WM_CLOSE, 0, 0);
    });
    showBuildingInfo(main_, 600, 10, kAirfield);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(client.right, kBuildingInfoWidth);
    EXPECT_EQ(client.bottom, kBuildingInfoHeight);
}

TEST_F(FacilityListTest, RowsCountTheAircraftOfTheLastBuildingOfEachKind) {
    waiting(30, kAirfield, 5);
    waiting(31, kAirfield, 2);
    waiting(32, kPort, 3);
    const std::vector<FacilityRow> rows = facilityRows(kBase);
    ASSERT_EQ(rows.size(), 5u);
    const int want[] = {-1, 7, 3, -1, -1};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].building, i);
        EXPECT_EQ(rows[i].aircraft, want[i]) << i;
    }
    // A building that falls is left out.
    setBdDstatus(kBase, 3, 1);
    EXPECT_EQ(facilityRows(kBase).size(), 4u);
}

// Two buildings of one aircraft kind: the factory (building 3) loaded as a second airfield, then as
// a second port. Both rows of that kind show the count of the later one; once it falls, the first
// shows its own.
TEST_F(FacilityListTest, TwoBuildingsOfAnAircraftKindBothShowTheLaterOnesCount) {
    struct Case {
        BuildingKind kind;
        WORD first;   // the base's own building of that kind
        WORD other;   // the one building of the other kind
        int otherOwn; // the other one's count
    };
    const Case cases[] = {{BuildingKind::Airfield, kAirfield, kPort, 3},
                          {BuildingKind::Port, kPort, kAirfield, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<qorv::test::BaseSpec> bases = qorv::test::kTinyBases;
        bases[kBase].buildings[3].kind = c.kind;
        const std::string file = "two_of_kind" + std::to_string(kindByte(c.kind)) + ".bdt";
        qorv::test::writeBytes(scratch(file), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch(file), loadBaseData), 1);
        ASSERT_EQ(getBdDkind(kBase, 3), c.kind);
        waiting(30, c.first, 5);
        waiting(31, 3, 2);
        waiting(32, c.other, 3);
        std::vector<FacilityRow> rows = facilityRows(kBase);
        ASSERT_EQ(rows.size(), 5u);
        int want[] = {-1, -1, -1, 2, -1};
        want[c.first] = 2;
        want[c.other] = c.otherOwn;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].aircraft, want[i]) << i;
        setBdDstatus(kBase, 3, 1);
        rows = facilityRows(kBase);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[c.first].aircraft, 5);
    }
}

TEST_F(FacilityListTest, TheListIsSizedByItsRowsAndARowScrollsTheViewKeepingItOpen) {
    for (const WORD base : {kBare, kBase}) {
        RECT client{};
        later(20, [&] {
            HWND list = getFacilityListWindow();
            ASSERT_NE(list, nullptr);
            GetClientRect(list, &client);
            PostMessageA(list, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(showFacilityList(main_, base), 1);
        EXPECT_EQ(client.right, kFacilityListWidth);
        EXPECT_EQ(client.bottom, kFacilityListFrame + 16 * static_cast<int>(facilityRows(base).size()));
    }
    EXPECT_EQ(facilityRows(kBare).size(), 0u);
    // The port's row (the third) moves the view to its cell (30, 14), and the list stays.
    BYTE before[2] = {0, 0};
    getViewOrigin(before);
    BYTE after[2] = {0, 0};
    bool open = false;
    later(20, [&] {
        HWND list = getFacilityListWindow();
        ASSERT_NE(list, nullptr);
        POINT p{kFacilityListX + 100, kFacilityListY + 32 + 2 * 16 + 8};
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(p.x - kFacilityListX, p.y - kFacilityListY));
    });
    later(200, [&] {
        getViewOrigin(after);
        open = getFacilityListWindow() != nullptr;
        if (HWND list = getFacilityListWindow()) PostMessageA(list, WM_CLOSE, 0, 0);
    });
    showFacilityList(main_, kBase);
    EXPECT_TRUE(open);
    EXPECT_NE(after[0], before[0]);
}

} // namespace
