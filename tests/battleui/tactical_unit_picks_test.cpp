#include "battleui/tactical_unit_picks.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/unit_selection_dialog.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "strategy/unit_moves.h"
#include "support/combat_fixture.h"
#include "support/tac_order_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::combat_unit;

class TacUnitPicksTest : public qorv::test::TacOrderTest {
  protected:
    // The picker's picture in the test's own folder (the working one): a plain grey field.
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<RGBQUAD> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[static_cast<std::size_t>(i)] =
                RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(kAirDirWidth * kAirDirHeight), 90);
        auto dib = makePackedDIB(kAirDirWidth, kAirDirHeight, 8, colours, bits);
        const auto bytes = dibFileBytes(*dib);
        qorv::test::writeFileBytes("AIRDIR.KTQ", std::string(bytes.begin(), bytes.end()));
    }
    void steps(std::vector<std::function<void(HWND)>> actions) {
        auto& headless = platform::headless::backend();
        std::uint64_t at = headless.now();
        for (auto& a : actions)
            headless.scheduleAt(at += 30, [a = std::move(a)] { a(GetActiveWindow()); });
    }
    static void click(HWND window, int x, int y, int button = 0) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        auto& headless = platform::headless::backend();
        using K = platform::InputEvent::Kind;
        headless.injectAt(headless.now(), {K::MouseMove, p.x, p.y, 0, 0, {}});
        headless.injectAt(headless.now(), {K::MouseDown, p.x, p.y, button, 0, {}});
        headless.injectAt(headless.now(), {K::MouseUp, p.x, p.y, button, 0, {}});
    }
    static void press(HWND dialog, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &c);
        click(dialog, c.x, c.y);
    }
    // The middle of a direction's mark on the picker.
    static void clickDirection(HWND picker, int d) {
        const POINT p = kAirDirPlaces[static_cast<std::size_t>(d)];
        click(picker, p.x + 8, p.y + 8);
    }
    // An aircraft unit of the player's waiting outside the battle.
    static void outside(WORD troop, BYTE heading) {
        enter(0, troop, unit::kBomber, 1, 10, 10, 6);
        bsetTDstatus2(0, troop, 0x08);
        setTDfDirection(0, troop, heading);
    }
};

// The picker offers the heading and one direction either side of it, round the compass.
TEST_F(TacUnitPicksTest, TheHeadingAllowsItselfAndItsNeighbours) {
    struct Case {
        int heading;
        std::array<int, 3> allowed;
    };
    for (const Case& c : {Case{0, {7, 0, 1}}, Case{7, {6, 7, 0}}, Case{3, {2, 3, 4}}})
        EXPECT_EQ(allowedAirDirections(c.heading), c.allowed) << c.heading;
    outside(1, 0);
    // A click on a covered square does nothing; an offered one is the answer; a right click is −1.
    steps({[](HWND picker) { clickDirection(picker, 4); }, [](HWND picker) { clickDirection(picker, 7); }});
    EXPECT_EQ(pickAirEntryDirection(main_, 0, 1), 7);
    steps({[](HWND picker) { clickDirection(picker, 2); }, [](HWND picker) { click(picker, 48, 10, 1); }});
    EXPECT_EQ(pickAirEntryDirection(main_, 0, 1), -1);
}

// The entry: a unit picked, the picker cancelled (the list comes back), picked again and brought in
// from the side chosen; while the other unit is still outside the list comes once more, and its
// close ends the entry.
TEST_F(TacUnitPicksTest, TheEntryRepeatsWhileUnitsRemainOutside) {
    outside(1, 0);
    outside(2, 0);
    int lists = 0, pickers = 0;
    auto pickFirst = [&](HWND list) {
        ++lists;
        click(list, 40, 8 + 9);
    };
    // The list's 出撃 takes the ticked units.
    auto decide = [](HWND list) { press(list, kUnitSelectMove); };
    steps({pickFirst, decide,
           [&](HWND picker) {
               ++pickers;
               click(picker, 48, 10, 1);
           },
           pickFirst, decide,
           [&](HWND picker) {
               ++pickers;
               clickDirection(picker, 1);
           },
           [&](HWND list) {
               ++lists;
               PostMessageA(list, WM_CLOSE, 0, 0);
           }});
    EXPECT_EQ(bringOnAirUnits(main_), 1);
    EXPECT_EQ(lists, 3);
    EXPECT_EQ(pickers, 2);
    const int in = (checkTDnonEnter(0, 1) == 0 ? 1 : 0) + (checkTDnonEnter(0, 2) == 0 ? 1 : 0);
    EXPECT_EQ(in, 1) << "one unit brought in, the other still outside";
    const WORD t = checkTDnonEnter(0, 1) == 0 ? 1 : 2;
    EXPECT_EQ(getTDfDirection(0, t), 1);
    EXPECT_EQ(positionOf(0, t), (std::vector<WORD>{4, 508})) << "from the edge behind heading 1";
}

// The transports a division may board: of its country, in the battle, of the transport flag,
// closer than 16 map units on both axes and empty.
TEST_F(TacUnitPicksTest, OnlyNearEmptyTransportsAreOffered) {
    pgetUDrecord(unit::kTransport)[unit_field::kCarrier] = kEmbarkCarrierFlag;
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    struct Case {
        WORD country, troop, x, y;
        bool offered;
    };
    const Case cases[] = {
        {0, 5, 115, 100, true},   {0, 6, 116, 100, false},
        {0, 7, 100, 84, false},   {0, 8, 90, 110, false}, // carries a division
        {1, 9, 100, 100, false},                          // another country's
        {0, 10, 101, 101, false},                         // not in the battle
        {0, 11, 85, 115, true},
    };
    for (const Case& c : cases)
        enter(c.country, c.troop, unit::kTransport, 1, c.x, c.y, 4);
    enter(0, 12, unit::kDivision, 1, 90, 110, 4);
    loadTDonCarrier(0, 12, 8);
    resetTDenter(0, 10);
    std::vector<WORD> keys(2040);
    std::vector<WORD> want;
    for (const Case& c : cases)
        if (c.offered) want.push_back(static_cast<WORD>(c.country << 12 | c.troop));
    const int n = listEmbarkCarriers(0, 1, keys.data());
    keys.resize(static_cast<std::size_t>(std::max(n, 0)));
    EXPECT_EQ(keys, want);
    EXPECT_EQ(listEmbarkCarriers(0, 1, nullptr), n) << "counted without a buffer";

    // The second row chosen: the division goes aboard and is carried.
    steps({[](HWND list) { click(list, 100, 8 + 16 + 8); }});
    EXPECT_EQ(chooseEmbarkCarrier(main_, 100, 100, 0, 1), 1);
    EXPECT_EQ(getTDnoCarrier(0, 1), 12) << "aboard troop 11";
    EXPECT_EQ(checkTDfCarry(0, 1), 1);
    // Closing the list loads nothing.
    steps({[](HWND list) { click(list, 100, 30, 1); }});
    enter(0, 2, unit::kDivision, 1, 100, 100, 4);
    EXPECT_EQ(chooseEmbarkCarrier(main_, 100, 100, 0, 2), 0);
    EXPECT_EQ(checkTDfCarry(0, 2), 0);
}

// The transport flag is one bit of the carrier flag: a type with other bits beside it is boarded too.
TEST_F(TacUnitPicksTest, ATransportIsKnownByItsCarrierFlagBit) {
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    enter(0, 5, unit::kTransport, 1, 104, 100, 4);
    struct Case {
        BYTE flag;
        int offered;
    };
    for (const Case& c : {Case{0x08, 1}, Case{0x0C, 1}, Case{0x09, 1}, Case{0x04, 0}, Case{0x00, 0}}) {
        SCOPED_TRACE(testing::Message() << "carrier flag " << int(c.flag));
        pgetUDrecord(unit::kTransport)[unit_field::kCarrier] = c.flag;
        EXPECT_EQ(listEmbarkCarriers(0, 1, nullptr), c.offered);
    }
}

} // namespace
