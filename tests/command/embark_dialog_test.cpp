// The embark/disembark dialog on one port with a garrison of divisions and a squadron of
// transports: divisions aboard the first ship that has room and back ashore, a squadron with no
// room, the action popup of a division under orders, and what 決定 and 取消 leave in the tables.
#include "command/embark_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "strategy/troop_action_popup.h"
#include "strategy/unit_moves.h"
#include "support/data_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

// The one port used by every test: SetUp sets it as the base number, squadrons are placed there,
// and ashore() treats a division whose corps field equals it as back at this base.
constexpr WORD kHome = 0;
// The kind given to every squadron that transports() makes.
constexpr BYTE kTransportCorps = 6;

using Step = std::function<void()>;

// Each test schedules steps first and then calls run(), which blocks in the modal dialog while the
// scheduled steps drive it one by one.
class EmbarkDialogTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // Every test starts from empty force tables, so troop and corps numbers come out in
        // creation order.
        clearForces();
        setCDnoBase(0, kHome);
        setUDdayStep(0);
    }
    // Drops any steps still pending, so a test that failed midway cannot fire clicks into the next
    // test's dialog.
    void TearDown() override {
        headless().clearScheduled();
        NoticeTest::TearDown();
    }

    // The delays add up, so the actions run 30 apart in the order given: three actions fire at 30,
    // 60 and 90. A later step therefore sees whatever the earlier ones changed.
    static void steps(std::vector<Step> actions) {
        std::uint64_t at = 0;
        for (auto& a : actions)
            later(at += 30, [a = std::move(a)](HWND) { a(); });
    }
    static Step pressing(int id) {
        // The window is looked up when the step runs, not when it is built, because the dialog
        // does not exist until run() opens it.
        return [id] { pressItem(embarkWindow(), id); };
    }
    static Step answering(int id) {
        // Presses the button in whichever window is active, such as the action popup that the step
        // before opened over the dialog.
        return [id] { pressItem(GetActiveWindow(), id); };
    }
    static Step clickingGarrison(int row) {
        // Clicks 20 pixels into the garrison list and 9 pixels into the row. Row 2 lands at
        // kEmbarkListTop + 2 * kEmbarkRowHeight + 9. Rows count from the list's current scroll
        // position, not from the first garrison entry.
        return [row] {
            clickClient(embarkWindow(), kEmbarkGarrisonX + 20, kEmbarkListTop + kEmbarkRowHeight * row + 9);
        };
    }
    static Step clickingShip(int row) {
        return [row] {
            clickClient(embarkWindow(), kEmbarkShipX + 20, kEmbarkListTop + kEmbarkRowHeight * row + 9);
        };
    }
    static Step choosingSquadron(int index) {
        return [index] {
            HWND d = embarkWindow();
            // CB_SETCURSEL changes the selection without notifying the parent, so the step sends
            // CBN_SELCHANGE itself to make the dialog load the chosen squadron.
            SendDlgItemMessageA(d, kEmbarkSquadronBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(kEmbarkSquadronBox, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, kEmbarkSquadronBox)));
        };
    }

    // The new infantry division is stationed at home with its strength in section 0. Its action is
    // cleared, so choosing it opens no popup.
    static WORD division(WORD men = 300) {
        const WORD t = newTroopData(0, kAboardCorps, unit::kInfantry);
        stationTDatBase(0, t, kHome);
        setTDendurance(0, t, 0, men);
        setTDstrAction(0, t, 0);
        return t;
    }
    // A deployed squadron of transports in port at home, with n ships.
    static std::vector<WORD> transports(int n) {
        const WORD s = newCorpsData(0, kCorpsOutsideFleet);
        setCpDkind(0, s, kTransportCorps);
        setCpDseqNo(0, s, 1);
        bresetCpDstatus(0, s, 0x02);
        // The squadron's position packs the home port into both the low and the high word.
        const DWORD point = kHome | static_cast<DWORD>(kHome) << 16;
        setCpDposition(0, s, &point);
        bsetCpDstatus(0, s, kCorpsInPort);
        std::vector<WORD> ships;
        for (int i = 0; i < n; ++i) {
            const WORD t = newTroopData(0, s, unit::kTransport);
            setTDnoCorps(0, t, s);
            // The first ship becomes the squadron's flagship, the rest members, and each takes its
            // creation index as its sequence number.
            setTDtype(0, t, i == 0 ? kFlagshipType : kMemberType);
            setTDseqNo(0, t, static_cast<BYTE>(i));
            if (i == 0) setCpDnoFlagship(0, s, t);
            ships.push_back(t);
        }
        return ships;
    }
    static bool aboard(WORD division, WORD ship) {
        // The carrier field holds the ship's troop number plus one, so the check adds one to the
        // ship before comparing.
        return getTDtype(0, division) == kAboardType && getTDnoCarrier(0, division) == ship + 1;
    }
    static bool ashore(WORD division) {
        return getTDtype(0, division) == kAtBaseType && getTDnoCorps(0, division) == kHome;
    }

    // The saved fleet, corps and troop tables are joined in that order. Comparing two such
    // snapshots byte for byte shows whether anything at all changed in between.
    std::vector<std::uint8_t> tables() {
        std::vector<std::uint8_t> out;
        for (auto saver : {saveFleetData, saveCorpsData, saveTroopTables}) {
            const auto bytes = qorv::test::saveWith(scratch("tables.bin"), saver);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        return out;
    }

    // Blocks until the dialog closes. The tests expect 1 after 決定 and 0 after 取消.
    int run() { return showEmbarkDialog(main_, 100, 100, kHome); }
};

TEST_F(EmbarkDialogTest, DivisionsGoAboardTheFirstShipWithRoomAndBackAshore) {
    const WORD first = division(), second = division(), third = division();
    const std::vector<WORD> ships = transports(3);
    // Row 1 chosen: the first division boards ship 1, the next (no room from row 1 on but ship 2)
    // ship 2, the third finds room only back at row 0.
    steps({choosingSquadron(0), clickingShip(1), clickingGarrison(0), pressing(kEmbarkAboard),
           pressing(kEmbarkAboard), pressing(kEmbarkAboard), clickingShip(2), pressing(kEmbarkAshore),
           pressing(kEmbarkDecide)});
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(aboard(first, ships[1]));
    EXPECT_TRUE(aboard(third, ships[0]));
    // The second division boarded ship 2, and clicking ship row 2 then pressing 陸揚 put it back
    // ashore.
    EXPECT_TRUE(ashore(second)) << "put ashore again from ship 2";
}

TEST_F(EmbarkDialogTest, ASquadronWithoutRoomRefusesSilently) {
    const std::vector<WORD> ships = transports(2);
    std::vector<WORD> aboardAlready;
    for (WORD s : ships) {
        const WORD d = division();
        // Both ships are filled before the dialog opens, so the waiting division finds no room on
        // any row.
        loadTDonCarrier(0, d, s);
        aboardAlready.push_back(d);
    }
    const WORD waiting = division();
    int windows = 0;
    steps({choosingSquadron(0), clickingGarrison(0), pressing(kEmbarkAboard),
           [&] { windows = GetActiveWindow() == embarkWindow() ? 1 : 0; }, pressing(kEmbarkDecide)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(windows, 1) << "nothing was shown";
    EXPECT_TRUE(ashore(waiting));
    for (std::size_t i = 0; i < ships.size(); ++i)
        EXPECT_TRUE(aboard(aboardAlready[i], ships[i]));
}

TEST_F(EmbarkDialogTest, ADivisionUnderOrdersEmbarksOnlyWhenThePlayerCancelsTheOrders) {
    struct Case {
        const char* name;
        int answer;
        bool embarked;
    };
    const Case kCases[] = {{"了解 keeps the orders", kTroopActionOkId, false},
                           {"取消 clears them", kTroopActionCancelId, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        const std::vector<WORD> ships = transports(1);
        const WORD d = division();
        setTDstrAction(0, d, kActionMove);
        setTDstrActionTarget(0, d, 1);
        // Records the template of the window active just after the click, which should be the
        // troop action popup.
        int popup = 0;
        steps({choosingSquadron(0), clickingGarrison(0), [&] { popup = dialogTemplateId(GetActiveWindow()); },
               answering(c.answer), pressing(kEmbarkAboard), pressing(kEmbarkDecide)});
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(popup, kTroopActionTemplate);
        EXPECT_EQ(aboard(d, ships[0]), c.embarked);
        // Cancelling the orders clears both the action and its target, while 了解 leaves both as
        // they were.
        EXPECT_EQ(getTDstrAction(0, d), c.embarked ? 0 : kActionMove);
        EXPECT_EQ(getTDstrActionTarget(0, d), c.embarked ? 0 : 1);
    }
}

TEST_F(EmbarkDialogTest, CancelAfterSeveralTransfersRestoresEveryDivisionAndShip) {
    division();
    division();
    const std::vector<WORD> ships = transports(2);
    // A third division starts aboard ship 2, so the script has someone to put ashore as well as
    // two to embark.
    loadTDonCarrier(0, division(), ships[1]);
    const std::vector<std::uint8_t> before = tables();
    std::vector<std::uint8_t> during;
    steps({choosingSquadron(0), clickingGarrison(0), pressing(kEmbarkAboard), clickingShip(1),
           pressing(kEmbarkAshore), clickingGarrison(1), pressing(kEmbarkAboard), [&] { during = tables(); },
           pressing(kEmbarkCancel)});
    EXPECT_EQ(run(), 0);
    // Guards the test itself: if the moves had not changed the tables, the restore check below
    // would prove nothing.
    EXPECT_NE(during == before, true) << "the moves changed the tables";
    EXPECT_EQ(tables() == before, true);
}

} // namespace

namespace {

class EmbarkDialogGallery : public EmbarkDialogTest {};

TEST_F(EmbarkDialogGallery, EmbarkingAndDisembarkingChangeOnlyTheListRows) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    const WORD first = division(420);
    division(280);
    const WORD third = division(150);
    setTDstrAction(0, third, kActionMove);
    setTDstrActionTarget(0, third, 1);
    const std::vector<WORD> ships = transports(3);
    // A division already aboard ship 3 gives the ship row 2 someone to put ashore.
    loadTDonCarrier(0, division(500), ships[2]);
    // The lists' bodies: the garrison rows and the ship rows.
    const std::vector<RECT> lists = {
        {kEmbarkGarrisonX, kEmbarkListTop, kEmbarkGarrisonX + kEmbarkGarrisonWidth, kEmbarkListTop + 108},
        {kEmbarkShipX, kEmbarkListTop, kEmbarkShipX + kEmbarkShipWidth, kEmbarkListTop + 108}};
    std::vector<COLORREF> before;
    std::vector<std::pair<int, int>> seen;
    auto shot = [] {
        // Pending paints are flushed first, so the capture shows the state after the last step
        // rather than a half-painted one.
        UpdateWindow(embarkWindow());
        return qorv::test::windowPixels(embarkWindow(), 0, 0, 464, 166);
    };
    auto mark = [&] { before = shot(); };
    auto compare = [&] {
        const std::vector<COLORREF> after = shot();
        int changed = 0, outside = 0;
        // The capture is row-major and 464 wide, so index i maps to x = i % 464 and y = i / 464;
        // for example, i = 1000 is x 72, y 2. Any changed pixel outside both list bodies is
        // counted separately.
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            ++changed;
            const int x = static_cast<int>(i) % 464, y = static_cast<int>(i) / 464;
            bool in = false;
            for (const RECT& r : lists)
                in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            if (!in) ++outside;
        }
        seen.emplace_back(changed, outside);
    };
    // The first press takes the focus from the squadron box; the moves compared come after it.
    steps({choosingSquadron(0), [] { picture("embark_opened"); }, clickingShip(1), clickingGarrison(1),
           pressing(kEmbarkAboard), clickingGarrison(0), mark, pressing(kEmbarkAboard), compare,
           [] { picture("embark_aboard"); }, clickingShip(2), pressing(kEmbarkAshore), mark, clickingShip(1),
           pressing(kEmbarkAshore), compare, [] { picture("embark_ashore"); }, pressing(kEmbarkDecide)});
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(aboard(first, ships[0]));
    // Only the two mark/compare pairs record, one for boarding and one for going ashore.
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [changed, outside] : seen) {
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace

namespace {

TEST_F(EmbarkDialogTest, TheGarrisonScrollsByALineFourRowsOrToTheThumb) {
    struct Case {
        const char* name;
        std::vector<WPARAM> moves;
        // With ten divisions and six visible rows, the first row can show entry 4 at most. Two
        // page moves therefore stop at 4, the same as one.
        std::size_t top; // the garrison entry the first row then shows
    };
    const Case kCases[] = {
        {"a line", {SB_LINEDOWN}, 1},
        {"a page", {SB_PAGEDOWN}, 4},
        {"two pages, held to the last six", {SB_PAGEDOWN, SB_PAGEDOWN}, 4},
        {"the thumb dragged", {static_cast<WPARAM>(SB_THUMBTRACK | 3u << 16)}, 3},
        {"a page down and a line up", {SB_PAGEDOWN, SB_LINEUP}, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        std::vector<WORD> garrison;
        for (int i = 0; i < 10; ++i)
            garrison.push_back(division());
        const std::vector<WORD> ships = transports(1);
        std::vector<Step> script{choosingSquadron(0)};
        for (WPARAM move : c.moves)
            script.push_back([move] {
                HWND d = embarkWindow();
                // The scroll bar's handle goes as lParam, as a control's scroll notification
                // carries it.
                SendMessageA(d, WM_VSCROLL, move, reinterpret_cast<LPARAM>(GetDlgItem(d, kEmbarkScroll)));
            });
        script.push_back(clickingGarrison(0));
        script.push_back(pressing(kEmbarkAboard));
        script.push_back(pressing(kEmbarkDecide));
        steps(script);
        EXPECT_EQ(run(), 1);
        // Row 0 is clicked after scrolling, so the division that boards shows which entry the
        // scroll brought to the top.
        EXPECT_TRUE(aboard(garrison[c.top], ships[0]));
    }
}

} // namespace
