// The line-up dialogs open over their background with the ships' marks on the grid: the gallery
// keeps pictures of both dialogs for a person to look at and checks that every mark is drawn. The
// fixture's runner and drag helper are ready for the dialogs' drag tests.
#include "command/line_up_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battleui/damage_status_dialog.h"
#include "command/fleet_organisation.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "platform/backend/backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/startup.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

using Step = std::function<void(const LineUpView&)>;

constexpr std::uint64_t kStepGap = 700; // longer than a blink's four waits and a double click

// Where a place's mark stands on the grid, and a point inside it that picks it.
POINT markOf(WORD place) {
    return POINT{kLineGridLeft + 2 * static_cast<std::int8_t>(place & 0xFF),
                 kLineGridTop + 2 * static_cast<std::int8_t>(place >> 8)};
}
class LineUpDialogTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // The list and the grid are windows of the global classes, which the game registers at
        // start-up.
        ASSERT_EQ(registerGlobalClasses(nullptr), 1);
        clearForces();
    }
    void TearDown() override {
        headless().clearScheduled();
        NoticeTest::TearDown();
    }
    bool ready() const { return pictures(); }

    // A squadron of the player's with ships of the types, joined in order (the first leads).
    static WORD squadron(std::vector<WORD> types) {
        const WORD corps = newCorpsData(0, kNoSquadron);
        bresetCpDstatus(0, corps, 0x02);
        for (std::size_t i = 0; i < types.size(); ++i)
            joinTDtoCorps(nullptr, 0, corps, newTroopData(0, corps, types[i]), static_cast<WORD>(i));
        return corps;
    }
    static WORD fleet(std::vector<WORD> squadrons) {
        const WORD f = newFleetData(0);
        for (std::size_t i = 0; i < squadrons.size(); ++i)
            joinCpDtoFleet(nullptr, 0, f, squadrons[i], static_cast<WORD>(i));
        return f;
    }
    // The fleet's ships in the dialog's order: squadrons by slot, ships by sequence number.
    static std::vector<WORD> shipsOf(WORD f) {
        std::vector<WORD> out;
        for (WORD s : listSquadronsOf(0, f, 1))
            for (WORD t : listTroopsOf(0, s, 0))
                out.push_back(t);
        return out;
    }
    static WORD relation(WORD troop) {
        WORD place = 0;
        getTDrelaFleet(0, troop, &place);
        return place;
    }
    static std::vector<WORD> relations(const std::vector<WORD>& ships) {
        std::vector<WORD> out;
        for (WORD t : ships)
            out.push_back(relation(t));
        return out;
    }

    // A press at from, the pointer moved to to, and the release there, in the window's client
    // coordinates.
    static void drag(HWND window, POINT from, POINT to) {
        ClientToScreen(window, &from);
        ClientToScreen(window, &to);
        using K = platform::InputEvent::Kind;
        const std::uint64_t t = headless().now();
        headless().injectAt(t, {K::MouseMove, from.x, from.y, 0, 0, {}});
        headless().injectAt(t, {K::MouseDown, from.x, from.y, 0, 0, {}});
        headless().injectAt(t + 1, {K::MouseMove, (from.x + to.x) / 2, (from.y + to.y) / 2, 0, 0, {}});
        headless().injectAt(t + 2, {K::MouseMove, to.x, to.y, 0, 0, {}});
        headless().injectAt(t + 3, {K::MouseUp, to.x, to.y, 0, 0, {}});
    }
    static void press(int id) {
        const LineUpView v = lineUpView();
        if (v.dialog != nullptr) pressItem(v.dialog, id);
    }

    // Runs the steps kStepGap apart inside the dialog's loop; a last step closes a dialog the steps
    // left open, so that a failing test still ends.
    template <typename Run> static int run(Run open, std::vector<Step> steps) {
        std::uint64_t at = 0;
        for (Step& s : steps)
            later(at += kStepGap, [s](HWND) { s(lineUpView()); });
        later(at + kStepGap, [](HWND) {
            const LineUpView v = lineUpView();
            if (v.dialog != nullptr) PostMessageA(v.dialog, WM_CLOSE, 0, 0);
        });
        const int result = open();
        headless().clearScheduled(); // the closing step, when the steps ended the dialog themselves
        return result;
    }
    int runFleet(WORD f, std::vector<Step> steps) {
        return run([&] { return runFleetLineDialog(main_, 0, f); }, std::move(steps));
    }
    int runCorps(WORD corps, std::vector<Step> steps) {
        return run([&] { return runCorpsLineDialog(main_, 0, corps); }, std::move(steps));
    }

    // Pixels of the 16 × 16 box at (x, y) of the grid that are neither the grid's body nor its
    // lines: a mark's.
    static int markPixels(HWND grid, POINT at) {
        int n = 0;
        for (COLORREF c : qorv::test::windowPixels(grid, at.x, at.y, 16, 16)) {
            const COLORREF rgb = c & 0xFFFFFF;
            if (rgb != RGB(0, 0, 128) && rgb != RGB(0, 0, 255)) ++n;
        }
        return n;
    }
};

// Pictures of the grid for a person to look at: the fleet's six ships at the four corners of the
// places a drop reaches, one in the middle and one half over it (drawn later, so on top); and the
// squadron's ships in their line behind the flagship.
class LineUpGallery : public LineUpDialogTest {};

TEST_F(LineUpGallery, MarksAtTheCornersTheMiddleAndOverlapping) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = fleet({squadron({unit::kBattleship, unit::kDestroyer, unit::kDestroyer}),
                          squadron({unit::kCarrier, unit::kTransport, unit::kDestroyer})});
    const std::vector<WORD> ships = shipsOf(f);
    ASSERT_EQ(ships.size(), 6u);
    const WORD places[] = {formationPlace(0, 0),   formationPlace(56, 0),  formationPlace(0, 56),
                           formationPlace(56, 56), formationPlace(28, 28), formationPlace(32, 32)};
    for (std::size_t i = 0; i < ships.size(); ++i)
        setTDrelaFleet(0, ships[i], &places[i]);
    std::vector<int> drawn;
    runFleet(f, {[&](const LineUpView& v) {
                 ASSERT_NE(v.grid, nullptr);
                 for (WORD p : places)
                     drawn.push_back(markPixels(v.grid, markOf(p)));
                 picture("line_up_grid_corners");
                 press(kFleetLineCancel);
             }});
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_GT(drawn[i], 8) << "mark " << i;

    const WORD corps = squadron({unit::kBattleship, unit::kCarrier, unit::kDestroyer, unit::kTransport});
    runCorps(corps, {[&](const LineUpView&) {
                 picture("line_up_grid_squadron");
                 press(kCorpsLineCancel);
             }});
}

} // namespace
