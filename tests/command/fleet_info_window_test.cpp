// The fleet/squadron information window as the player opens and works it: the page it opens on and
// remembers, the command row's enable rules for a force at sea, in port, of another country and in
// bad weather, a base's pages, the texts that follow the day step, organisation mode and its client
// sizes, the pictures two windows share, the flagship change by double click, the title line's
// commander, the developer gate on Shift, and organisation by drag and drop between the panels.
#include "command/fleet_info_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command/merge_replenish_dialog.h"
#include "command/organisation_steps.h"
#include "command/unit_selection_dialog.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/gdi/surface.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/shared_bitmaps.h"
#include "shell/startup.h"
#include "shell/text_cutting.h"
#include "strategy/fleet_organisation.h"
#include "strategy/map_orders.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_settings.h"
#include "support/env_guard.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

// Used in two roles: as the base index when a base's window opens, and by place() as the whole
// position word stored for a fleet in port.
constexpr WORD kHome = 0; // Japan's base, with a port
// place() packs the sea position as x in the low word and y in the high word, and the weather test
// reads the cell at x/10, y/10, which is cell (30, 10).
constexpr WORD kSeaX = 300;
constexpr WORD kSeaY = 100;

using Step = std::function<void(HWND)>;

// Each test starts with no forces, day step 0 and Shift up. The helpers build forces directly
// through the data tables, then run a real window and script its input with steps scheduled inside
// its message loop.
class FleetInfoWindowTest : public qorv::test::NoticeTest {
  protected:
    // The base fixture is set up first, then the state a previous test may have changed: forces,
    // the day step that picks the move button's text, and the Shift key that opens the developer
    // gate.
    void SetUp() override {
        NoticeTest::SetUp();
        clearForces();
        setUDdayStep(0);
        platform::setKeyDown(VK_SHIFT, false);
        // The row buttons' picture is the program's own resource, looked up by its instance.
        gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    }
    // Clearing the scheduled steps matters when a window closed before its own closing step fired,
    // as the aircraft pick does; otherwise that step would land in the next test's window.
    void TearDown() override {
        platform::setKeyDown(VK_SHIFT, false);
        headless().clearScheduled();
        NoticeTest::TearDown();
    }

    // A squadron of the country with ships of the types, joined in order (the first leads).
    static WORD squadron(WORD country, std::vector<WORD> types) {
        // Each ship joins at its loop index, so types[0] is joined at place 0. A join that does
        // not return 1 is recorded as a failure, but the helper still returns the squadron.
        const WORD corps = newCorpsData(country, kNoSquadron);
        bresetCpDstatus(country, corps, 0x02);
        for (std::size_t i = 0; i < types.size(); ++i) {
            const WORD troop = newTroopData(country, corps, types[i]);
            EXPECT_EQ(joinTDtoCorps(nullptr, country, corps, troop, static_cast<WORD>(i)), 1);
        }
        return corps;
    }
    // A fleet of the squadrons, at sea or in the home port.
    static WORD fleet(WORD country, std::vector<WORD> squadrons, bool atSea) {
        // Squadrons join at places 0, 1, … in the order given. The fleet's position and its status
        // bit 0x80 are then set by place(), which also serves on its own to move an existing
        // fleet.
        const WORD f = newFleetData(country);
        bresetFDstatus(country, f, 0x08);
        for (std::size_t i = 0; i < squadrons.size(); ++i)
            EXPECT_EQ(joinCpDtoFleet(nullptr, country, f, squadrons[i], static_cast<WORD>(i)), 1);
        place(country, f, atSea);
        return f;
    }
    static void place(WORD country, WORD f, bool atSea) {
        // At sea the word is 300 | 100 << 16 = 6553900. In port it is kHome, and bit 0x80 is set
        // instead of cleared.
        const DWORD at = atSea ? static_cast<DWORD>(kSeaX | kSeaY << 16) : kHome;
        setFDposition(country, f, &at);
        if (atSea)
            bresetFDstatus(country, f, 0x80);
        else
            bsetFDstatus(country, f, 0x80);
    }
    // An air unit of the type aboard the carrier troop.
    static WORD aboard(WORD country, WORD type, WORD carrier) {
        // The unit is made under kAboardCorps and then retyped. Its carrier is stored as the
        // carrier's troop number plus one, which is why the drag tests compare getTDnoCarrier with
        // carrier_ + 1. Its count of 12 is what fills carrier places in the capacity test.
        const WORD troop = newTroopData(country, kAboardCorps, type);
        setTDtype(country, troop, kAboardType);
        setTDnoCorps(country, troop, kAboardCorps);
        setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
        setTDnum(country, troop, 12);
        return troop;
    }
    // The player's carrier fleet at sea: a battleship squadron and a carrier with two air units.
    WORD carrierFleet(bool atSea = true) {
        // The battle squadron is joined first, so squadronsOfFleet(…).front() finds it and its
        // flagship leads the fleet. Only the first of the two air units is remembered in flier_.
        const WORD battle = squadron(0, {unit::kBattleship, unit::kDestroyer});
        const WORD carriers = squadron(0, {unit::kCarrier});
        carrier_ = getCpDnoFlagship(0, carriers);
        flier_ = aboard(0, unit::kFighter, carrier_);
        aboard(0, unit::kFighter, carrier_);
        return fleet(0, {battle, carriers}, atSea);
    }

    // The member's row of the page, drawn as its list draws it, at the top of the main window.
    void drawMemberRow(GroupMember member, BYTE page) const {
        // The item data is the address of the local member, so it is valid only for the call. The
        // 446 by 16 rectangle at the window's top left is where the row tests read pixels back
        // from main_, rows 0 to 14.
        PaletteDrawing drawing(main_);
        DRAWITEMSTRUCT item{ODT_LISTBOX,
                            0,
                            0,
                            ODA_DRAWENTIRE,
                            0,
                            main_,
                            getDrawDC(),
                            RECT{0, 0, 446, 16},
                            static_cast<UINT_PTR>(reinterpret_cast<PtrArrayItem>(&member))};
        drawFleetInfoRow(&item, page);
    }

    // Runs the window with the steps 20 ms apart inside its loop; the last closes it.
    static LONG run(FleetInfoWindow& window, WORD country, WORD unit, DWORD kind, BYTE page,
                    std::vector<Step> steps) {
        // The close is appended last, so with two steps they fire at 20 and 40 ms and the close at
        // 60 ms. A step meant for the selection window is placed in the same list at the time that
        // window is up.
        steps.push_back([](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); });
        std::uint64_t at = 0;
        for (auto& s : steps)
            later(at += 20, std::move(s));
        // The window's result is returned so tests can check how it ended, for example 1 after an
        // aircraft pick.
        return runFleetInfoWindow(window, nullptr, country, unit, kind, page);
    }
    static bool enabled(HWND w, int id) { return IsWindowEnabled(GetDlgItem(w, id)) != FALSE; }
    // A label longer than 63 bytes comes back cut off, which is enough for the button texts
    // compared here.
    static std::string text(HWND w, int id) {
        char buffer[64] = {};
        GetWindowTextA(GetDlgItem(w, id), buffer, sizeof buffer);
        return buffer;
    }
    // The results keep the order of the ids, so a case's expected vector lists them in that order.
    static std::vector<bool> enabledRange(HWND w, std::vector<int> ids) {
        std::vector<bool> out;
        for (int id : ids)
            out.push_back(enabled(w, id));
        return out;
    }
    // Every window test returns early through QORV_MISSING when this is false.
    // AFleetTitleNamesItsOwnCommander opens no window and does not check it.
    bool ready() const { return pictures(); }

    // Set only by carrierFleet(). They hold the carrier's troop and its first air unit, which the
    // aircraft drag tests check stays aboard.
    WORD carrier_ = 0;
    WORD flier_ = 0;
};

// kFleetInfoLastPage asks for the page remembered from the last window. The first window, with
// nothing remembered yet, must open on ships, and pressing the next page button must be what gets
// remembered.
TEST_F(FleetInfoWindowTest, TheFirstOpeningShowsTheShipPageAndLaterOnesThePageLastShown) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    FleetInfoWindow first;
    // 9 is no page, so a step that never ran fails the comparison instead of passing by chance.
    BYTE shown = 9;
    run(first, 0, f, 0, kFleetInfoLastPage,
        {[&](HWND) { shown = first.page[0]; }, [](HWND w) { pressItem(w, kFleetInfoPageButton + 1); }});
    EXPECT_EQ(shown, kFleetInfoShipPage);
    EXPECT_EQ(fleetInfoRememberedPage(), kFleetInfoAirPage);
    FleetInfoWindow second;
    run(second, 0, f, 0, kFleetInfoLastPage, {[&](HWND) { shown = second.page[0]; }});
    EXPECT_EQ(shown, kFleetInfoAirPage);
    // An explicit page wins over the remembered one.
    FleetInfoWindow third;
    run(third, 0, f, 0, kFleetInfoDivisionPage, {[&](HWND) { shown = third.page[0]; }});
    EXPECT_EQ(shown, kFleetInfoDivisionPage);
}

// Per case: an own fleet at sea may take all four orders and organisation; the same fleet in port
// only organisation; another country's fleet nothing. The ids 505 to 508 are read in that order.
TEST_F(FleetInfoWindowTest, TheForceOrdersFollowWhereTheForceIsAndWhoOwnsIt) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        const char* name;
        WORD country;
        bool atSea;
        std::vector<bool> orders; // 505-508
        bool organise;            // 509
    };
    const Case cases[] = {
        {"own fleet at sea", 0, true, {true, true, true, true}, true},
        {"own fleet in port", 0, false, {false, false, false, false}, true},
        {"foreign fleet at sea", 1, true, {false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forces are cleared per case, so each window sees only its own fleet. Country 1 is given
        // its own battleship type.
        clearForces();
        const WORD f =
            fleet(c.country,
                  {squadron(c.country, {c.country == 0 ? unit::kBattleship : unit::kUsBattleship})}, c.atSea);
        FleetInfoWindow window;
        std::vector<bool> orders;
        bool organise = false;
        run(window, c.country, f, 0, kFleetInfoShipPage, {[&](HWND w) {
                orders = enabledRange(w, {505, 506, 507, 508});
                organise = enabled(w, kFleetInfoOrganise);
            }});
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(organise, c.organise);
    }
}

// A base is opened by passing kFleetInfoBaseCountry as the country and the base index as the unit.
// Although the ship page is asked for, its button 600 is disabled and the window falls back to
// aircraft.
TEST_F(FleetInfoWindowTest, ABaseHasNoShipPageAndOpensOnItsAircraft) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    FleetInfoWindow window;
    std::vector<bool> pages;
    BYTE shown = 9;
    run(window, kFleetInfoBaseCountry, kHome, 0, kFleetInfoShipPage, {[&](HWND w) {
            pages = enabledRange(w, {600, 601, 602});
            shown = window.page[0];
        }});
    EXPECT_EQ(pages, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(shown, kFleetInfoAirPage);
}

// A base's group rows are named by its three-letter code, then the group and its number: nothing
// of the base record that follows the code.
TEST_F(FleetInfoWindowTest, ABasesGroupsAreNamedByItsCode) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    // The division is made under kAboardCorps and then stationed, so it appears in the base's
    // garrison as its first group.
    const WORD division = newTroopData(0, kAboardCorps, unit::kInfantry);
    stationTDatBase(0, division, kHome);
    FleetInfoWindow window;
    char first[64] = {};
    run(window, kFleetInfoBaseCountry, kHome, 0, kFleetInfoDivisionPage, {[&](HWND w) {
            // Row 0 of the first panel's group combo is read with CB_GETLBTEXT into the 64-byte
            // buffer.
            SendMessageA(GetDlgItem(w, kFleetInfoCombo), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        }});
    // Exactly kBaseCodeBytes of the name record are taken as the code. Whatever follows it in the
    // record must not appear in the row text.
    const std::string code(reinterpret_cast<const char*>(pgetBDnamebase(kHome)), kBaseCodeBytes);
    EXPECT_EQ(cp932ToUtf8(first), cp932ToUtf8(code) + " 師団1");
}

// The weather is written into the cell under the fleet before each window opens. Values 0 and 1
// leave the four aircraft orders 520 to 523 enabled; 3 and 5 disable all four together.
TEST_F(FleetInfoWindowTest, BadWeatherAtTheForceStopsTheAircraftOrders) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    struct Case {
        BYTE weather;
        bool orders;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{3, false}, Case{5, false}}) {
        SCOPED_TRACE(static_cast<int>(c.weather));
        setWeatherCell(kSeaX / 10, kSeaY / 10, c.weather);
        FleetInfoWindow window;
        std::vector<bool> orders;
        run(window, 0, f, 0, kFleetInfoAirPage, {[&](HWND w) {
                orders = enabledRange(w, {520, 521, 522, 523});
            }});
        EXPECT_EQ(orders, std::vector<bool>(4, c.orders));
    }
}

// A fleet (kind 0) and a lone squadron (kind 1) get different move texts at day step 0. At step 3
// both buttons change their text, and the unit move button changes too.
TEST_F(FleetInfoWindowTest, TheMoveButtonSaysAttackInTheSecondOrderStop) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    const WORD lone = squadron(0, {unit::kDestroyer});
    struct Case {
        BYTE step;
        WORD unit;
        DWORD kind;
        const char* move;
        const char* unitMove;
    };
    const Case cases[] = {
        {0, f, 0, "艦隊移動", "移動"}, {0, lone, 1, "戦隊移動", "移動"}, {3, f, 0, "攻撃行動", "出撃"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        setUDdayStep(c.step);
        FleetInfoWindow window;
        std::string move, unitMove;
        run(window, 0, c.unit, c.kind, kFleetInfoShipPage, {[&](HWND w) {
                move = text(w, kFleetInfoMove);
                unitMove = text(w, kFleetInfoUnitMove);
            }});
        EXPECT_EQ(move, sj(c.move));
        EXPECT_EQ(unitMove, sj(c.unitMove));
    }
}

// The window opens at full width and kFleetInfoHeight, grows to kFleetInfoOrganiseHeight while
// organising, and comes back. Panel 1 keeps the fleet chosen for it, though panelView(1) reports
// nothing to show.
TEST_F(FleetInfoWindowTest, LeavingOrganisationShrinksTheWindowButKeepsTheSecondPanel) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet(false);
    const WORD other = fleet(0, {squadron(0, {unit::kDestroyer})}, false);
    FleetInfoWindow window;
    std::vector<SIZE> sizes;
    WORD kept = kFleetInfoEmpty;
    PanelView view;
    bool panelOneWhileOff = true;
    run(window, 0, f, 0, kFleetInfoShipPage,
        {[&](HWND w) {
             sizes.push_back(clientSize(w));
             pressItem(w, kFleetInfoOrganise);
         },
         // The selection window offers the base's air units, its garrison, then the other fleet.
         [](HWND select) { clickClient(select, 40, 8 + 18 * 2 + 8); },
         [&](HWND w) {
             sizes.push_back(clientSize(w));
             pressItem(w, kFleetInfoOrganise);
         },
         [&](HWND w) {
             sizes.push_back(clientSize(w));
             kept = window.unit[1];
             panelOneWhileOff = window.panelView(1, view);
         }});
    // Asserted so the indexing below cannot read past the three sizes taken.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].cx, kFleetInfoWidth);
    EXPECT_EQ(sizes[0].cy, kFleetInfoHeight);
    EXPECT_EQ(sizes[1].cy, kFleetInfoOrganiseHeight);
    EXPECT_EQ(sizes[2].cy, kFleetInfoHeight);
    EXPECT_EQ(kept, other);
    EXPECT_FALSE(panelOneWhileOff);
}

// Each panel's list header shows its labels whole: the group box above the band and the member
// list below it leave every label's ink in sight, as much as the band shows without them.
TEST_F(FleetInfoWindowTest, EachPanelsListHeaderShowsItsLabelsWhole) {
    // The upper panel's band is checked before organising, then both bands after the second fleet
    // is chosen. For each, the label ink counted with the combo and list showing must equal the
    // ink with them hidden.
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet(false);
    fleet(0, {squadron(0, {unit::kDestroyer})}, false);
    constexpr platform::Pixel32 kLabel = 0xFFCC33;
    // The bands start at 36 for panel 0 and at 204 * 1 + 36 = 240 for panel 1, both at x 137 and
    // 446 wide.
    constexpr int kBandX = 137, kBandWidth = 446, kBandHeight = 16;
    struct Seen {
        int shown = 0, bare = 0;
    };
    std::vector<Seen> seen;
    // The point is turned into screen coordinates because the composed desktop is read in screen
    // pixels. The top byte is masked off so only the colour is compared with kLabel.
    const auto labelInk = [&](HWND w, int top) {
        POINT origin{kBandX, top};
        ClientToScreen(w, &origin);
        const platform::Surface& desktop = platform::composeDesktop();
        int n = 0;
        for (int y = 0; y < kBandHeight; ++y)
            for (int x = 0; x < kBandWidth; ++x)
                n += (desktop.colourAt(origin.x + x, origin.y + y) & 0xFFFFFF) == kLabel;
        return n;
    };
    // The panel's combo and list are hidden for the second count and shown again afterwards, so
    // later steps find the window as it was.
    const auto look = [&](HWND w, int panel) {
        const int top = 204 * panel + 36;
        Seen s;
        s.shown = labelInk(w, top);
        const HWND neighbours[] = {GetDlgItem(w, kFleetInfoCombo + panel),
                                   GetDlgItem(w, kFleetInfoList + panel)};
        for (HWND n : neighbours)
            ShowWindow(n, SW_HIDE);
        // The window is repainted before the bare count, so the hidden controls leave no old
        // pixels in the band.
        UpdateWindow(w);
        s.bare = labelInk(w, top);
        for (HWND n : neighbours)
            ShowWindow(n, SW_SHOW);
        seen.push_back(s);
    };
    FleetInfoWindow window;
    run(window, 0, f, 0, kFleetInfoShipPage,
        {[&](HWND w) {
             look(w, 0);
             pressItem(w, kFleetInfoOrganise);
         },
         [](HWND select) { clickClient(select, 40, 8 + 18 * 2 + 8); },
         [&](HWND w) {
             look(w, 0);
             look(w, 1);
         }});
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        // More than 100 pixels of label ink proves the band really holds labels, so equal counts
        // cannot come from two empty bands.
        EXPECT_GT(s.bare, 100);
        EXPECT_EQ(s.shown, s.bare);
    }
}

// A window that counts the commands it is sent and closes itself once one has come round far
// more often than its presses could send it: a command that sends itself again would otherwise
// hold the test for ever.
class CountingFleetInfoWindow : public FleetInfoWindow {
  public:
    // Counts per command id. The 101st arrival of one id closes the window with 0 and returns 1
    // without passing the command on, so a self-resending button ends the run instead of looping.
    LONG onCommand(WindowMessage& msg) override {
        if (++commands[getCmdId(msg)] > kRunaway) {
            runaway = true;
            closeWindow(*this, 0);
            return 1;
        }
        return FleetInfoWindow::onCommand(msg);
    }
    static constexpr int kRunaway = 100;
    std::map<int, int> commands;
    bool runaway = false;
};

// After organisation opens with the other fleet below, every upper page is paired with every lower
// page. For each pair the test records both panels' pages, the six group button states and whether
// the lower panel's row button shows.
TEST_F(FleetInfoWindowTest, EachPanelShowsThePagePressedForItInEveryPairOfPages) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet(false);
    fleet(0, {squadron(0, {unit::kDestroyer})}, false);
    CountingFleetInfoWindow window;
    struct Seen {
        BYTE upper, lower;
        std::vector<int> states; // 600-602, then 700-702
        bool rowButtons;         // the lower panel's row buttons, shown on its aircraft page only
    };
    std::vector<Seen> seen;
    std::vector<Step> steps = {
        [](HWND w) { pressItem(w, kFleetInfoOrganise); },
        // The selection window offers the base's air units, its garrison, then the other fleet.
        [](HWND select) { clickClient(select, 40, 8 + 18 * 2 + 8); },
    };
    for (int upper = 0; upper < 3; ++upper)
        for (int lower = 0; lower < 3; ++lower) {
            // upper and lower are captured by value because the loops move on before the steps
            // run.
            steps.push_back([upper](HWND w) { pressItem(w, kFleetInfoPageButton + upper); });
            steps.push_back(
                [lower](HWND w) { pressItem(w, kFleetInfoPageButton + kFleetInfoPanelStep + lower); });
            // window and seen are captured by reference. Both live until run() returns, after the
            // last step has fired.
            steps.push_back([&](HWND w) {
                Seen s{window.page[0], window.page[1], {}, false};
                for (int id : {600, 601, 602, 700, 701, 702})
                    s.states.push_back(window.buttons.getGroupButtonState(id));
                // kFleetInfoRowButtonStep shifts to the lower panel's first row button. It must
                // show only while that panel is on aircraft.
                s.rowButtons = IsWindowVisible(GetDlgItem(w, kFleetInfoRowButton + kFleetInfoRowButtonStep));
                seen.push_back(s);
            });
        }
    // With 2 setup steps, 27 pair steps and the close, the steps are scheduled 20 ms apart up to
    // 600 ms.
    run(window, 0, f, 0, kFleetInfoShipPage, std::move(steps));
    EXPECT_FALSE(window.runaway) << "a page button kept sending itself";
    ASSERT_EQ(seen.size(), 9u);
    for (int upper = 0; upper < 3; ++upper)
        for (int lower = 0; lower < 3; ++lower) {
            SCOPED_TRACE(std::to_string(upper) + " over " + std::to_string(lower));
            // Pairs were recorded upper-major, so upper 2 over lower 1 is entry 2 * 3 + 1 = 7.
            const Seen& s = seen[static_cast<std::size_t>(upper * 3 + lower)];
            EXPECT_EQ(s.upper, upper);
            EXPECT_EQ(s.lower, lower);
            // Exactly one button per panel is down: the pressed page's button among 600 to 602 and
            // among 700 to 702.
            std::vector<int> states(6, kGroupButtonUp);
            states[static_cast<std::size_t>(upper)] = kGroupButtonDown;
            states[static_cast<std::size_t>(3 + lower)] = kGroupButtonDown;
            EXPECT_EQ(s.states, states);
            EXPECT_EQ(s.rowButtons, lower == kFleetInfoAirPage);
        }
}

// The row picked in the selection window decides the lower panel's page. Base air units open on
// aircraft and the garrison on divisions, whatever is above, while a fleet opens on the page the
// upper panel shows.
TEST_F(FleetInfoWindowTest, TheSecondPanelOpensOnThePagePickedForIt) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet(false);
    fleet(0, {squadron(0, {unit::kDestroyer})}, false);
    // The rows of the selection window: the base's air units, its garrison, the other fleet.
    struct Case {
        const char* what;
        BYTE upper;
        int row;
        BYTE lower;
    };
    const Case cases[] = {
        {"the base's air units under the ships", kFleetInfoShipPage, 0, kFleetInfoAirPage},
        {"the garrison under the ships", kFleetInfoShipPage, 1, kFleetInfoDivisionPage},
        {"the garrison under the aircraft", kFleetInfoAirPage, 1, kFleetInfoDivisionPage},
        {"the base's air units under the divisions", kFleetInfoDivisionPage, 0, kFleetInfoAirPage},
        {"a fleet under the aircraft", kFleetInfoAirPage, 2, kFleetInfoAirPage},
        {"a fleet under the divisions", kFleetInfoDivisionPage, 2, kFleetInfoDivisionPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FleetInfoWindow window;
        BYTE shown = 9;
        // kGroupButtonUnknown stays if the reading step never ran, so the case fails rather than
        // matching.
        int pressed = kGroupButtonUnknown;
        run(window, 0, f, 0, c.upper,
            {[](HWND w) { pressItem(w, kFleetInfoOrganise); },
             [&](HWND select) { clickClient(select, 40, 8 + 18 * c.row + 8); },
             [&](HWND) {
                 shown = window.page[1];
                 pressed =
                     window.buttons.getGroupButtonState(kFleetInfoPageButton + kFleetInfoPanelStep + c.lower);
             }});
        EXPECT_EQ(shown, c.lower);
        EXPECT_EQ(pressed, kGroupButtonDown);
    }
}

// A division's row shows its men, as the division pick does, not its count of one.
TEST_F(FleetInfoWindowTest, ADivisionsRowShowsItsMen) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    // The reference column is a navy box with white text, so the drawn row must match it pixel for
    // pixel over the 36 by 15 men column at x 126.
    constexpr COLORREF kNavy = PALETTERGB(0, 0, 128);
    constexpr int kMenX = 126, kMenWidth = 36;
    const WORD division = newTroopData(0, kAboardCorps, unit::kInfantry);
    // A fresh division counts 1, so a row showing the count could not pass for one showing the
    // men.
    ASSERT_EQ(getTDnum(0, division), 1);
    for (WORD men : {500, 37}) {
        SCOPED_TRACE(men);
        // Section 0 of a division's endurance holds its men. The values 500 and 37 print as "500"
        // and " 37" under %3u, the second with a leading blank.
        setTDendurance(0, division, 0, men);
        drawMemberRow(GroupMember{division, 0, 0}, kFleetInfoDivisionPage);
        const auto shown = qorv::test::windowPixels(main_, kMenX, 0, kMenWidth, 15);
        const auto column = [&](const std::string& text) {
            // The reference is drawn with the same fill and text calls, one pixel below the top.
            return qorv::test::referencePixels(main_, kMenX, 0, kMenWidth, 15, [&] {
                fillBox(kMenX, 0, kMenWidth, 15, kNavy);
                drawTextAlt(kMenX, 1, sj(text.c_str()), kPaletteWhite);
            });
        };
        char men3[8];
        std::snprintf(men3, sizeof men3, "%3u", static_cast<unsigned>(men));
        EXPECT_EQ(shown, column(std::string(men3) + "人"));
    }
}

// Each figure of a member row keeps to its column: a long number ends before the next column
// starts, with a blank between, whatever the values. A ship's 9000-point endurance against a range
// of five digits, an air unit's count against fuel of five digits, a division's full-length name
// against its men.
TEST_F(FleetInfoWindowTest, AMemberRowsFiguresStayApartAtTheirWidest) {
    // A full-width name, a ship at the largest fuel tried and an air unit's five-digit fuel are
    // each drawn in a row. The blank columns after the figure must hold only background, with ink
    // on both sides.
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD ships = squadron(0, {unit::kBattleship, unit::kDestroyer});
    const WORD battleship = getCpDnoFlagship(0, ships);
    const WORD carriers = squadron(0, {unit::kCarrier});
    const WORD flier = aboard(0, unit::kFighter, getCpDnoFlagship(0, carriers));
    const WORD division = newTroopData(0, kAboardCorps, unit::kInfantry);
    const std::string longName = sj("第百二十三歩兵師団");
    BYTE name[kTroopNameSize] = {};
    // The name is cut at kTroopNameSize bytes and the rest of the buffer stays zero.
    std::memcpy(name, longName.data(), std::min(longName.size(), sizeof name));
    setTDsName(0, division, name);
    setTDendurance(0, division, 0, 500);
    struct Case {
        const char* what;
        BYTE page;
        WORD troop;
        WORD fuel;
        // Where the figure before the blank lies, and the blank that must part it from the next.
        int figureFrom, blankFrom, blankTo;
    };
    // For the ship cases the figure lies in 188 to 256, the blank is 256 to 260, and ink must
    // follow within 260 to 284.
    const Case cases[] = {
        {"a four-digit range", kFleetInfoShipPage, battleship, 9999, 188, 256, 260},
        {"a five-digit range", kFleetInfoShipPage, battleship, 12345, 188, 256, 260},
        {"the longest range", kFleetInfoShipPage, battleship, 65000, 188, 256, 260},
        {"five digits of aircraft fuel", kFleetInfoAirPage, flier, 12345, 152, 182, 188},
        {"a division's longest name", kFleetInfoDivisionPage, division, 100, 0, 120, 126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same fuel field is set on every page. On the division page it is a fixed 100 and the
        // row is checked against the name instead.
        setTDfuel(0, c.troop, c.fuel);
        drawMemberRow(GroupMember{c.troop, 0, 0}, c.page);
        // Above the row's closing line; the row's far end holds nothing but the background.
        const COLORREF ground = qorv::test::windowPixels(main_, 444, 4, 1, 1).front();
        const auto inkIn = [&](int from, int to) {
            const auto pixels = qorv::test::windowPixels(main_, from, 0, to - from, 15);
            return std::count_if(pixels.begin(), pixels.end(), [&](COLORREF p) { return p != ground; });
        };
        EXPECT_GT(inkIn(c.figureFrom, c.blankFrom), 0) << "the figure before the blank";
        EXPECT_EQ(inkIn(c.blankFrom, c.blankTo), 0) << "the blank";
        // Ink just past the blank proves the next column was drawn at all, so an empty row cannot
        // pass the blank check.
        EXPECT_GT(inkIn(c.blankTo, c.blankTo + 24), 0) << "the figure after the blank";
    }
}

// A ship's endurance ends a blank cell before the fuel column, whatever its figures, so that
// "889/889" and "10000" do not read as one number; its state name stays clear of it too.
TEST_F(FleetInfoWindowTest, AShipsEnduranceStandsApartFromItsStateAndItsFuel) {
    // Each ship type is drawn at full endurance and at a fifth of it, for example 889 and 177. The
    // row must show only navy at 188, 189 and 190 after the state and at 254, 257 and 259 before
    // the fuel at 260, with ink between them.
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    constexpr COLORREF kNavy = PALETTERGB(0, 0, 128);
    constexpr int kStateEnd = 164 + 24, kFuelX = 260, kGutter = 6;
    for (WORD type : {unit::kBattleship, unit::kDestroyer, unit::kCarrier}) {
        SCOPED_TRACE(type);
        const WORD ship = getCpDnoFlagship(0, squadron(0, {type}));
        const WORD full = getUDendurance(getTDnoUnit(0, ship));
        // Integer division gives the fifth, so 889 becomes 177 and the figure gets shorter than at
        // full.
        for (WORD left : {full, static_cast<WORD>(full / 5)}) {
            SCOPED_TRACE(left);
            // All four endurance sections are set, so the figure reflects the same value whichever
            // section it draws.
            for (WORD section = 0; section < 4; ++section)
                setTDendurance(0, ship, section, left);
            drawMemberRow(GroupMember{ship, 0, 0}, kFleetInfoShipPage);
            const auto row = qorv::test::windowPixels(main_, 0, 0, 446, 15);
            const auto navy =
                qorv::test::referencePixels(main_, 0, 0, 446, 15, [] { fillBox(0, 0, 446, 15, kNavy); });
            // Nothing but the row's ground in the blank cells before and after the figures.
            for (int y = 0; y < 15; ++y)
                for (int x :
                     {kStateEnd, kStateEnd + 1, kStateEnd + 2, kFuelX - kGutter, kFuelX - 3, kFuelX - 1}) {
                    // Both pixel vectors are row-major with a stride of 446.
                    const std::size_t i = static_cast<std::size_t>(y * 446 + x);
                    ASSERT_EQ(row[i], navy[i]) << "ink at " << x << ", " << y;
                }
            // And the figures are there between them.
            bool ink = false;
            // The search starts past the three blank columns and stops at the gutter, so only the
            // endurance figure can supply ink.
            for (int y = 0; y < 15 && !ink; ++y)
                for (int x = kStateEnd + 3; x < kFuelX - kGutter && !ink; ++x)
                    ink = row[static_cast<std::size_t>(y * 446 + x)] !=
                          navy[static_cast<std::size_t>(y * 446 + x)];
            EXPECT_TRUE(ink);
        }
    }
}

// Selecting an air unit and pressing move or scout must end the window with 1 and leave the map in
// the matching pick mode.
TEST_F(FleetInfoWindowTest, TheAircraftMoveAndScoutStartTheirPickAndEndTheWindowWithOne) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    struct Case {
        const char* what;
        int button;
        BYTE viewMode;
    };
    for (const Case& c :
         {Case{"移動", kFleetInfoUnitMove, kViewAirPick}, Case{"索敵", kFleetInfoScout, kViewScoutPick}}) {
        SCOPED_TRACE(c.what);
        // The view mode is reset before each case, so a mode left by the previous case cannot
        // satisfy the check.
        setViewMode(kViewPlainMap);
        FleetInfoWindow window;
        const LONG result = run(window, 0, f, 0, kFleetInfoAirPage,
                                {[](HWND w) {
                                     HWND list = GetDlgItem(w, kFleetInfoList);
                                     // LB_SETCURSEL sends no LBN_SELCHANGE notification, so the
                                     // test sends it by hand for the window to take up the
                                     // selection.
                                     SendMessageA(list, LB_SETCURSEL, 0, 0);
                                     SendMessageA(w, WM_COMMAND, MAKEWPARAM(kFleetInfoList, LBN_SELCHANGE),
                                                  reinterpret_cast<LPARAM>(list));
                                 },
                                 [&](HWND w) { pressItem(w, c.button); }});
        // The closing step the window did not wait for must not close the next one.
        headless().clearScheduled();
        // The window ends itself on the press, before run()'s close step.
        EXPECT_EQ(getViewMode(), c.viewMode);
        EXPECT_EQ(result, 1);
        setViewMode(kViewPlainMap);
    }
}

// A base's picture stands on its ground (a port, or land without one) on either page.
TEST_F(FleetInfoWindowTest, ABasesPictureHasTheSameGroundOnTheAircraftAndTheDivisionPage) {
    // The same 100 by 12 strip, at x 24 and y 50 of the client, is cut from a base's aircraft page
    // and its division page; the two must be identical.
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    std::vector<std::vector<COLORREF>> pictures;
    for (BYTE page : {kFleetInfoAirPage, kFleetInfoDivisionPage}) {
        FleetInfoWindow window;
        run(window, kFleetInfoBaseCountry, kHome, 0, page, {[&](HWND w) {
                // Right of the marker column, where an empty base draws nothing but the ground.
                pictures.push_back(qorv::test::windowPixels(w, 24, 48 + 2, 100, 12));
            }});
    }
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], pictures[1]);
}

// An inner window is run from a step inside the outer one's loop. While both are open there are
// two window users but one user of the row button picture; after the inner closes there is one of
// each, and after both none.
TEST_F(FleetInfoWindowTest, TwoOpenWindowsShareThePicturesAndTheLastToCloseFreesThem) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    FleetInfoWindow outer;
    int usersInside = 0, buttonUsersInside = 0, usersBetween = 0, buttonUsersBetween = 0;
    // The outer step runs the inner window to its end before posting WM_CLOSE to the outer one, so
    // the counts taken between the windows see only the outer.
    later(20, [&](HWND w) {
        FleetInfoWindow inner;
        // This step is scheduled while the inner window's loop starts, and it closes the window it
        // receives after taking the counts.
        later(20, [&](HWND up) {
            usersInside = fleetInfoWindowUsers();
            buttonUsersInside = sharedBitmapUsers(kRowButtonsBitmap);
            PostMessageA(up, WM_CLOSE, 0, 0);
        });
        runFleetInfoWindow(inner, nullptr, 0, f, 0, kFleetInfoShipPage);
        usersBetween = fleetInfoWindowUsers();
        buttonUsersBetween = sharedBitmapUsers(kRowButtonsBitmap);
        PostMessageA(w, WM_CLOSE, 0, 0);
    });
    runFleetInfoWindow(outer, nullptr, 0, f, 0, kFleetInfoShipPage);
    EXPECT_EQ(usersInside, 2);
    EXPECT_EQ(buttonUsersInside, 1);
    EXPECT_EQ(usersBetween, 1);
    EXPECT_EQ(buttonUsersBetween, 1);
    EXPECT_EQ(fleetInfoWindowUsers(), 0);
    EXPECT_EQ(sharedBitmapUsers(kRowButtonsBitmap), 0);
}

// The second row of the ship list, the battle squadron's destroyer, is selected and double
// clicked. It must become the squadron's flagship with type kFlagshipType, lead the rebuilt first
// row, and be the entry the formation picture marks as flagship.
TEST_F(FleetInfoWindowTest, ADoubleClickOnAShipMakesItItsSquadronsFlagship) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    const WORD battle = squadronsOfFleet(0, f).front();
    const WORD oldFlagship = getCpDnoFlagship(0, battle);
    FleetInfoWindow window;
    DWORD flagshipEntry = 99;
    WORD leader = 0;
    run(window, 0, f, 0, kFleetInfoShipPage, {[&](HWND w) {
            HWND list = GetDlgItem(w, kFleetInfoList);
            // LB_SETCURSEL is followed by a hand-sent LBN_SELCHANGE because selecting through the
            // message alone sends the window no notification.
            SendMessageA(list, LB_SETCURSEL, 1, 0);
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(kFleetInfoList, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
            SendMessageA(w, WM_COMMAND, MAKEWPARAM(kFleetInfoList, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
            // Both are read inside the step, while the window still holds the panel it rebuilt
            // after the double click.
            flagshipEntry = window.formation[0].flagship;
            leader = window.rows[0][0].members[0].key;
        }});
    const WORD newFlagship = getCpDnoFlagship(0, battle);
    EXPECT_NE(newFlagship, oldFlagship);
    EXPECT_EQ(getTDtype(0, newFlagship), kFlagshipType);
    // The panel was rebuilt: the new flagship leads its row and the picture marks it.
    EXPECT_EQ(leader, newFlagship);
    EXPECT_EQ(window.formation[0].entries[flagshipEntry].key, newFlagship);
}

// Commanders are stored one-based in the fleet, so 2 names commander 1. The title must contain
// that 12-byte name field and not commander 2's, unless the two read the same or commander 2 is
// blank.
TEST_F(FleetInfoWindowTest, AFleetTitleNamesItsOwnCommander) {
    const WORD f = carrierFleet();
    setFDnoAdmiral(0, f, 2); // commander 1
    const std::string title = fleetInfoTitle(0, f, 0);
    const std::string own = nameFieldText(pgetADname(1), 12);
    const std::string next = nameFieldText(pgetADname(2), 12);
    ASSERT_FALSE(own.empty());
    EXPECT_NE(title.find(own), std::string::npos) << title;
    if (!next.empty() && next != own) {
        EXPECT_EQ(title.find(next), std::string::npos) << title;
    }
    // No commander: blanks where the name stands.
    setFDnoAdmiral(0, f, 0);
    EXPECT_EQ(fleetInfoTitle(0, f, 0).find(own), std::string::npos);
}

// The window is opened from the map with Shift held on another country's fleet. The move order is
// enabled only when QORV_DEVELOPER is set to "1".
TEST_F(FleetInfoWindowTest, ShiftWithoutDeveloperModeOpensNoForeignFleetForOrders) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        const char* developer;
        bool move;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"1", true}}) {
        SCOPED_TRACE(c.developer == nullptr ? "off" : "on");
        clearForces();
        const WORD foreign = fleet(1, {squadron(1, {unit::kUsBattleship})}, true);
        // The guard restores the variable when the case's scope ends, so the second case's setting
        // does not leak into later tests.
        qorv::test::EnvGuard developer("QORV_DEVELOPER", c.developer);
        platform::setKeyDown(VK_SHIFT, true);
        // move starts opposite to the expected value, so a step that never ran fails the case.
        bool move = !c.move;
        later(20, [&](HWND w) {
            move = enabled(w, kFleetInfoMove);
            PostMessageA(w, WM_CLOSE, 0, 0);
        });
        openUnitInfoFromMap(main_, 1, foreign, 1, 0);
        EXPECT_EQ(move, c.move);
    }
}

// ---- organisation by drag and drop ----

constexpr int kOutsideY = 190;        // the command row: in neither picture
constexpr POINT kEmptyCell{120, 120}; // no ship stands this far out (picture coordinates)
// A drop here is stored as half the cell: 96 / 2 = 48 in the low byte and 80 / 2 = 40 in the high
// byte, 10288 in all.
constexpr POINT kOwnCell{96, 80};     // free too, and on the grid inside the picture's edges

// Adds the geometry of the two formation pictures, the upper at client y 48 and the lower at 252,
// and a way to fill the lower panel without the selection window.
class FleetInfoDragTest : public FleetInfoWindowTest {
  protected:
    // Spreads the fleet's ships along a row of the formation so that each has a cell of its own.
    static void spread(WORD country, WORD f) {
        // The low 12 bits of a list key are the troop number. Ship i is placed at (8 * i, 8), so
        // the fourth ship stands at (24, 8).
        std::array<WORD, kFleetTroopCapacity> keys{};
        const int n = getTDlistOfFleet(country, f, keys, 0);
        for (int i = 0; i < n; ++i)
            setTDformationPos(country, static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF),
                              static_cast<BYTE>(8 * i), 8);
    }
    // The client point of the troop's mark in the panel's formation picture.
    static POINT markOf(FleetInfoWindow& window, int panel, WORD country, WORD troop) {
        // Entries are keyed by country << 12 | troop, so troop 5 of country 1 is 0x1005. The + 4
        // moves into the mark so a hit test finds it.
        const FormationView& f = window.formation[static_cast<std::size_t>(panel)];
        for (DWORD i = 0; i < f.count; ++i)
            if (f.entries[i].key == (country << 12 | troop))
                return {static_cast<LONG>(f.entries[i].x) + 4,
                        picture(panel, static_cast<int>(f.entries[i].y) + 4)};
        ADD_FAILURE() << "no mark for troop " << troop;
        return {0, 0};
    }
    // The two pictures are 204 pixels apart, the same step as the list header bands.
    static int picture(int panel, int y) { return (panel == 0 ? 48 : 252) + y; }
    // Panel 1 shows the fleet on the page (as the selection window and a press of the page's button
    // would have made it).
    static void secondPanel(FleetInfoWindow& window, WORD country, WORD f, BYTE page) {
        // The fields are set before the page buttons and the rebuild, since the rebuild draws
        // panel 1 from the country, unit and kind it finds in them.
        window.organising = 1;
        window.country[1] = country;
        window.unit[1] = f;
        window.kind[1] = 0;
        window.enablePageButtons(1, page);
        window.rebuildPanelContents(1);
    }
    // Press, move and release from one client point to another; the answer (an item of the notice
    // or question that comes) is given when one comes.
    static void drag(HWND w, POINT from, POINT to, int answer) {
        // The answer is scheduled before the messages are sent, so it is pending when a notice or
        // question opens during them. The item check makes it do nothing when no dialog comes.
        later(5, [answer](HWND d) {
            if (GetDlgItem(d, answer) != nullptr) pressItem(d, answer);
        });
        // The mouse messages carry client coordinates, as markOf() and picture() give them.
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    // Every troop record of Japan and America, byte for byte.
    static std::vector<BYTE> troopBlockBytes() {
        // Every record of both countries is read in full, 118 bytes each, so any change to any
        // troop shows up in a comparison.
        constexpr std::size_t kRecordBytes = 118;
        std::vector<BYTE> out;
        for (WORD country : {0, 1})
            for (WORD t = 0; t < getMaxTroop(country); ++t) {
                BYTE record[kRecordBytes] = {};
                getTroopRecord(country, t, record);
                out.insert(out.end(), record, record + kRecordBytes);
            }
        return out;
    }
    // The notices and questions shown since the log was cleared, in cp932.
    static std::vector<std::string> told() {
        std::vector<std::string> out;
        for (const std::string& line : headless().debugLog())
            if (line.rfind("notice: ", 0) == 0 || line.rfind("question: ", 0) == 0) out.push_back(line);
        return out;
    }
};

// Each case drags one ship of the upper fleet onto a place in the lower fleet or outside. It
// checks what is told, whether any squadron, ship or the fleet itself changed, and that both
// panels keep their pages and the lower page button stays down.
TEST_F(FleetInfoDragTest, ShipsDroppedOnTheOtherPanelMoveOrSwapOrAreRefused) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    enum From { kFleetFlagship, kSquadronFlagship, kOrdinary };
    enum To { kEmpty, kOrdinaryDestroyer, kOrdinaryBattleship, kOutside, kOwnEmptyCell };
    struct Case {
        const char* name;
        From from;
        To to;
        // Four more squadrons on top of the two make the second fleet six, which the squadron
        // flagship drop must then refuse.
        int extraSquadrons; // added to the second fleet first
        int answer;
        const char* kind; // "notice", "question", or nullptr when nothing is told
        const char* text;
        bool changed;                    // a ship's squadron or a squadron's fleet, or the fleet itself
        BYTE lower = kFleetInfoShipPage; // the page the lower panel shows, before and after
    };
    const Case cases[] = {
        {"fleet flagship onto the other panel", kFleetFlagship, kEmpty, 0, kNoticeOkId, "notice",
         "艦隊旗艦は編成できません", false},
        {"fleet flagship outside, answered no", kFleetFlagship, kOutside, 0, kNoId, "question",
         "艦隊を解散します", false},
        {"squadron flagship onto empty water", kSquadronFlagship, kEmpty, 0, 0, nullptr, nullptr, true},
        {"squadron flagship into a full fleet", kSquadronFlagship, kEmpty, 4, kNoticeOkId, "notice",
         "これ以上艦隊編成できません", false},
        {"ordinary ship onto one of its class", kOrdinary, kOrdinaryDestroyer, 0, 0, nullptr, nullptr, true},
        {"ordinary ship onto another class", kOrdinary, kOrdinaryBattleship, 0, kNoticeOkId, "notice",
         "戦隊の種類が異なります", false},
        // Drops that change the forces while the panels show different pages: each keeps its own.
        {"ordinary ship to another place of its formation, divisions below", kOrdinary, kOwnEmptyCell, 0, 0,
         nullptr, nullptr, false, kFleetInfoDivisionPage},
        {"fleet flagship outside, answered yes, aircraft below", kFleetFlagship, kOutside, 0, kYesId,
         "question", "艦隊を解散します", true, kFleetInfoAirPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // Forces are rebuilt for every case, since the changed cases move ships and squadrons
        // between the fleets.
        const WORD f = carrierFleet();
        const WORD battle = squadronsOfFleet(0, f).front();
        const WORD carriers = squadronsOfFleet(0, f).back();
        const WORD escorts = squadron(0, {unit::kDestroyer, unit::kDestroyer});
        const WORD heavies = squadron(0, {unit::kBattleship, unit::kBattleship});
        std::vector<WORD> second{escorts, heavies};
        for (int i = 0; i < c.extraSquadrons; ++i)
            second.push_back(squadron(0, {unit::kDestroyer}));
        const WORD other = fleet(0, second, true);
        spread(0, f);
        spread(0, other);
        // The battle squadron joined first, so its flagship is also the fleet's flagship.
        const WORD fleetFlagship = getCpDnoFlagship(0, battle);
        const WORD carrierShip = getCpDnoFlagship(0, carriers);
        const WORD destroyer = fleetFlagship + 1; // the battle squadron's second ship
        const WORD otherDestroyer = getCpDnoFlagship(0, escorts) + 1;
        const WORD otherBattleship = getCpDnoFlagship(0, heavies) + 1;
        // Asserted so the + 1 guesses at the second ships above really name ships of those
        // squadrons before any drag relies on them.
        ASSERT_EQ(getTDnoCorps(0, destroyer), battle);
        ASSERT_EQ(getTDnoCorps(0, otherDestroyer), escorts);
        ASSERT_EQ(getTDnoCorps(0, otherBattleship), heavies);
        const WORD dragged = c.from == kFleetFlagship      ? fleetFlagship
                             : c.from == kSquadronFlagship ? carrierShip
                                                           : destroyer;
        // Taken before the drag, so any of the three kinds of change can be seen afterwards.
        const BYTE fleetBefore = getCpDnoFleet(0, carriers);
        const WORD corpsBefore = getTDnoCorps(0, dragged);
        FleetInfoWindow window;
        std::array<BYTE, 2> pages{};
        std::vector<int> pressed;
        run(window, 0, f, 0, kFleetInfoShipPage, {[&](HWND w) {
                // The log is cleared after the panel is filled, so only what the drop says is
                // counted.
                secondPanel(window, 0, other, c.lower);
                headless().clearDebugLog();
                const POINT from = markOf(window, 0, 0, dragged);
                // By default the target is the empty cell of the lower picture, at (120, 252 + 120
                // = 372).
                POINT to{kEmptyCell.x, picture(1, kEmptyCell.y)};
                if (c.to == kOrdinaryDestroyer) to = markOf(window, 1, 0, otherDestroyer);
                if (c.to == kOrdinaryBattleship) to = markOf(window, 1, 0, otherBattleship);
                // y 190 lies in the command row, outside both pictures.
                if (c.to == kOutside) to = POINT{300, kOutsideY};
                // Inside the upper picture: (96, 48 + 80 = 128).
                if (c.to == kOwnEmptyCell) to = POINT{kOwnCell.x, picture(0, kOwnCell.y)};
                drag(w, from, to, c.answer);
                // Read after the drag returns, so any rebuild the drop made is reflected.
                pages = window.page;
                for (int id = 0; id < 3; ++id)
                    pressed.push_back(
                        window.buttons.getGroupButtonState(kFleetInfoPageButton + kFleetInfoPanelStep + id));
            }});
        EXPECT_EQ(pages[0], kFleetInfoShipPage);
        EXPECT_EQ(pages[1], c.lower);
        std::vector<int> lowerButtons(3, kGroupButtonUp);
        lowerButtons[c.lower] = kGroupButtonDown;
        EXPECT_EQ(pressed, lowerButtons);
        const std::vector<std::string> said = told();
        if (c.kind == nullptr) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said.front(), std::string(c.kind) + ": " + sj(c.text));
        }
        // A moved squadron, a ship in another squadron, or a disbanded fleet each counts as a
        // change.
        const bool changed = getCpDnoFleet(0, carriers) != fleetBefore ||
                             getTDnoCorps(0, dragged) != corpsBefore || checkFDexistence(0, f) != 1;
        EXPECT_EQ(changed, c.changed);
        // A squadron flagship that moves must take its whole squadron into the lower fleet.
        if (c.from == kSquadronFlagship && c.changed) {
            EXPECT_EQ(getCpDnoFleet(0, carriers), other);
        }
        if (c.to == kOwnEmptyCell) {
            // Half the grid cell it was dropped on: (x, y) in the low and the high byte.
            WORD place = 0;
            getTDrelaFleet(0, destroyer, &place);
            // The place is checked with the formula from the drop point, which is 48 | 40 << 8 =
            // 10288.
            EXPECT_EQ(place, kOwnCell.x / 2 | kOwnCell.y / 2 << 8);
        }
        // A drop onto a ship of the same class swaps the two, each taking the other's squadron.
        if (c.to == kOrdinaryDestroyer) {
            EXPECT_EQ(getTDnoCorps(0, destroyer), escorts);
            EXPECT_EQ(getTDnoCorps(0, otherDestroyer), battle);
        }
    }
}

// The lower fleet's carrier already holds eight air units. Dragging an air unit onto its carrier
// row must give a single notice and leave the unit on its own carrier, which is stored one-based.
TEST_F(FleetInfoDragTest, AnAircraftUnitOnACarrierHoldingEightIsRefused) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    const WORD otherCarriers = squadron(0, {unit::kCarrier});
    const WORD full = getCpDnoFlagship(0, otherCarriers);
    for (int i = 0; i < 8; ++i)
        aboard(0, unit::kFighter, full);
    const WORD other = fleet(0, {squadron(0, {unit::kDestroyer}), otherCarriers}, true);
    const WORD flier = flier_;
    FleetInfoWindow window;
    run(window, 0, f, 0, kFleetInfoAirPage, {[&](HWND w) {
            secondPanel(window, 0, other, kFleetInfoAirPage);
            headless().clearDebugLog();
            // From the first member of the first carrier row onto the other panel's carrier row,
            // by its group marker (the row's empty place: all eight member places are taken).
            drag(w, POINT{16 + 6, picture(0, 8)}, POINT{8, picture(1, 8)}, kNoticeOkId);
        }});
    const std::vector<std::string> said = told();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front(), std::string("notice: ") + sj("搭載量を超えます。最大８部隊までです"));
    EXPECT_EQ(getTDnoCarrier(0, flier), carrier_ + 1);
}

// The lower panel shows country 1's carrier fleet. A drop there must tell nothing and leave every
// troop record of both countries byte for byte as before.
TEST_F(FleetInfoDragTest, ADropOnAnAlliesPanelChangesNoRecord) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    const WORD ally = fleet(1, {squadron(1, {unit::kUsCarrier})}, true);
    const WORD flier = flier_;
    const std::vector<BYTE> before = troopBlockBytes();
    FleetInfoWindow window;
    run(window, 0, f, 0, kFleetInfoAirPage, {[&](HWND w) {
            secondPanel(window, 1, ally, kFleetInfoAirPage);
            headless().clearDebugLog();
            // The target lies three 12-pixel member places into the ally carrier's row.
            drag(w, POINT{16 + 6, picture(0, 8)}, POINT{16 + 12 * 3, picture(1, 8)}, kNoticeOkId);
        }});
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(troopBlockBytes(), before);
    EXPECT_EQ(getTDnoCarrier(0, flier), carrier_ + 1);
}

// The carrier ends with exactly as many places taken as it holds. A drop on the carrier's mark
// warns before the merge dialog, while a drop on its row goes straight to the dialog, which is
// cancelled in both cases.
TEST_F(FleetInfoDragTest, AtACapacityEqualToTheSumOnlyADropOnTheShipWarnsBeforeTheMerge) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        const char* name;
        bool onShip;
        bool warned;
    };
    for (const Case& c :
         {Case{"on the carrier's row", false, false}, Case{"on the carrier's mark", true, true}}) {
        SCOPED_TRACE(c.name);
        clearForces();
        const WORD f = carrierFleet();
        const WORD carriers = squadron(0, {unit::kCarrier});
        const WORD carrier = getCpDnoFlagship(0, carriers);
        // 60 places: four units of 12 aboard and the dragged one's 12 fill it exactly.
        for (int i = 0; i < 4; ++i)
            aboard(0, unit::kFighter, carrier);
        const WORD other = fleet(0, {carriers}, true);
        spread(0, other);
        FleetInfoWindow window;
        int dropped = -1;
        run(window, 0, f, 0, kFleetInfoAirPage, {[&](HWND) {
                secondPanel(window, 0, other, kFleetInfoAirPage);
                headless().clearDebugLog();
                // The source and target are found with hitTestPanel and then dropUnit() is called
                // directly, without the mouse, so both targets go through the same drop code.
                window.hitTestPanel(16 + 6, picture(0, 8), window.dragSource);
                if (c.onShip) {
                    // For the mark, the lower panel is switched to ships and its picture rebuilt,
                    // because the carrier's mark exists only in the formation view.
                    window.page[1] = kFleetInfoShipPage;
                    window.buildFormationView(1);
                    const POINT mark = markOf(window, 1, 0, carrier);
                    window.hitTestPanel(mark.x, mark.y, window.dropTarget);
                } else {
                    window.hitTestPanel(8, picture(1, 8), window.dropTarget);
                }
                // The notice first when it comes, then the merge dialog, given up.
                later(5, [](HWND d) {
                    if (GetDlgItem(d, kNoticeOkId) != nullptr) pressItem(d, kNoticeOkId);
                });
                later(15, [](HWND d) {
                    if (GetDlgItem(d, kMergeCancel) != nullptr) pressItem(d, kMergeCancel);
                });
                dropped = window.dropUnit();
            }});
        // dropUnit() returns 1 in both cases, whether the merge was warned of or not.
        EXPECT_EQ(dropped, 1);
        const std::vector<std::string> said = told();
        EXPECT_EQ(said, c.warned ? std::vector<std::string>{std::string("notice: ") +
                                                            sj("搭載量を超えます。合流します")}
                                 : std::vector<std::string>{});
    }
}

// With Shift held and no developer mode, a foreign ship's mark in the lower panel is no hit, and a
// shifted button-down on it starts no drag.
TEST_F(FleetInfoDragTest, ShiftWithoutDeveloperModeTakesNoForeignShip) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = carrierFleet();
    const WORD foreignCorps = squadron(1, {unit::kUsBattleship, unit::kUsDestroyer});
    const WORD foreign = fleet(1, {foreignCorps}, true);
    spread(1, foreign);
    const WORD ship = getCpDnoFlagship(1, foreignCorps);
    FleetInfoWindow window;
    int hit = -1;
    // dragging starts at 1, so only the window clearing it after the button-down makes the check
    // pass.
    DWORD dragging = 1;
    run(window, 0, f, 0, kFleetInfoShipPage, {[&](HWND w) {
            secondPanel(window, 1, foreign, kFleetInfoShipPage);
            platform::setKeyDown(VK_SHIFT, true);
            const POINT mark = markOf(window, 1, 1, ship);
            HitInfo probe;
            hit = window.hitTestPanel(mark.x, mark.y, probe);
            // The drag state is read between button-down and button-up. The release is still sent
            // so the window is not left holding the mouse.
            SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(mark.x, mark.y));
            dragging = window.dragging;
            SendMessageA(w, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(mark.x, mark.y));
        }});
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(dragging, 0u);
}

// A transport in the home port carries a division. Dragging the division outside the picture asks
// a question, and the yes answer stations it at the base.
TEST_F(FleetInfoDragTest, ADivisionDroppedOutsideAtTheHomeBaseIsStationedThere) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    // kHome is set as the country's base, so the fleet's in-port position is that base.
    setCDnoBase(0, static_cast<BYTE>(kHome));
    const WORD transports = squadron(0, {unit::kTransport});
    const WORD transport = getCpDnoFlagship(0, transports);
    const WORD division = newTroopData(0, kAboardCorps, unit::kInfantry);
    // The division is loaded onto the transport so it appears on the division page as the first
    // member of the transport's row.
    loadTDonCarrier(0, division, transport);
    const WORD f = fleet(0, {transports}, false);
    FleetInfoWindow window;
    run(window, 0, f, 0, kFleetInfoDivisionPage, {[&](HWND w) {
            headless().clearDebugLog();
            drag(w, POINT{16 + 6, picture(0, 8)}, POINT{300, kOutsideY}, kYesId);
        }});
    EXPECT_EQ(told(), std::vector<std::string>{std::string("question: ") + sj("基地に配備します")});
    // Stationed in the base (its headquarters takes divisions).
    ASSERT_EQ(checkTDexistence(0, division), 1);
    // A stationed division takes kAtBaseType, and its corps field then holds the base index.
    EXPECT_EQ(getTDtype(0, division), kAtBaseType);
    EXPECT_EQ(getTDnoCorps(0, division), kHome);
}

} // namespace
