// The line-up dialogs as the player works them: marks dragged on the grid land from (0, 0) to
// (56, 56) in steps of 4 and are drawn there; the later ship in the list wins a shared place; cancel
// and closing put every place back after several drags; 決定 with every ship back where it stood
// gives 0; a ship picked on the grid out of the list's view is scrolled into its middle; and the
// squadron twin places ships relative to its flagship, or shows nothing without one. The gallery
// keeps pictures of both dialogs for a person to look at.
#include "command/line_up_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command/damage_status_dialog.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/hot_spots.h"
#include "shell/startup.h"
#include "strategy/fleet_organisation.h"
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
POINT pickPoint(WORD place) {
    const POINT m = markOf(place);
    return POINT{m.x + 4, m.y + 4};
}
// The pointer position that puts a dragged mark on drag cell (cx, cy).
POINT cellPoint(int cx, int cy) {
    return POINT{kLineGridLeft + 8 * cx + 3, kLineGridTop + 8 * cy + 3};
}

class LineUpDialogTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // The list and the grid are windows of the global classes, which the game registers at
        // start-up.
        ASSERT_EQ(registerGlobalClasses(nullptr), 1);
        // The list's scroll buttons come from the icon sheet, which the game loads at start-up.
        if (ready()) {
            ASSERT_EQ(loadIconBitmap(), 1);
        }
        clearForces();
    }
    void TearDown() override {
        freeIconBitmap();
        headless().clearScheduled();
        NoticeTest::TearDown();
    }
    bool ready() const { return pictures(); }

    // A squadron of the player's with ships of the types, joined in order (the first leads).
    static WORD squadron(std::vector<WORD> types) {
        const WORD corps = newCorpsData(0, kNoSquadron);
        bresetCpDstatus(0, corps, 0x02);
        for (std::size_t i = 0; i < types.size(); ++i)
            EXPECT_EQ(
                joinTDtoCorps(nullptr, 0, corps, newTroopData(0, corps, types[i]), static_cast<WORD>(i)), 1);
        return corps;
    }
    static WORD fleet(std::vector<WORD> squadrons) {
        const WORD f = newFleetData(0);
        for (std::size_t i = 0; i < squadrons.size(); ++i)
            EXPECT_EQ(joinCpDtoFleet(nullptr, 0, f, squadrons[i], static_cast<WORD>(i)), 1);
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

TEST_F(LineUpDialogTest, DroppedMarksLandFromTheCornerToFiftySixInStepsOfFourAndAreDrawnThere) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = fleet({squadron({unit::kBattleship, unit::kDestroyer}), squadron({unit::kCarrier})});
    const std::vector<WORD> ships = shipsOf(f);
    ASSERT_EQ(ships.size(), 3u);
    const WORD destroyer = ships[1];
    const WORD start = relation(destroyer);
    struct Case {
        const char* name;
        POINT to;
        WORD place;
    };
    const Case cases[] = {
        {"above and left of the grid", {-20, -40}, formationPlace(0, 0)},
        {"the top-left cell", cellPoint(0, 0), formationPlace(0, 0)},
        {"a cell inside", cellPoint(5, 9), formationPlace(20, 36)},
        {"the last cell", cellPoint(14, 14), formationPlace(56, 56)},
        {"far past the grid", {400, 500}, formationPlace(56, 56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTDrelaFleet(0, destroyer, &start);
        int before = -1, after = -1, selected = -1;
        const int result = runFleet(f, {[&](const LineUpView& v) { drag(v.grid, pickPoint(start), c.to); },
                                        [&](const LineUpView& v) {
                                            before = markPixels(v.grid, markOf(start));
                                            after = markPixels(v.grid, markOf(c.place));
                                            selected = v.selected;
                                            if (c.place == formationPlace(20, 36))
                                                picture("line_up_fleet_dialog");
                                            press(kFleetLineDecide);
                                        }});
        EXPECT_EQ(result, 1);
        EXPECT_EQ(relation(destroyer), c.place);
        EXPECT_GT(after, 8) << "the mark is drawn at its new place";
        EXPECT_EQ(before, 0) << "and no longer at its old one";
        EXPECT_EQ(selected, 1) << "the dropped ship is selected in the list";
    }
    EXPECT_EQ(relation(ships[0]), formationPlace(kFleetSlotX[0], kFleetSlotY[0])) << "the others stay";
    EXPECT_EQ(relation(ships[2]), formationPlace(kFleetSlotX[1], kFleetSlotY[1]));
}

TEST_F(LineUpDialogTest, TheLaterShipInTheListWinsAPlaceTwoShare) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = fleet({squadron({unit::kBattleship, unit::kDestroyer}), squadron({unit::kCarrier})});
    const std::vector<WORD> ships = shipsOf(f);
    const WORD shared = relation(ships[2]);
    // The destroyer (second in the list) is dropped on the carrier (third): a press there picks the
    // carrier, whichever moved last.
    std::vector<int> picked;
    const int result =
        runFleet(f, {[&](const LineUpView& v) {
                         POINT to = pickPoint(shared);
                         to.x -= 4;
                         to.y -= 4;
                         drag(v.grid, pickPoint(relation(ships[1])), to);
                     },
                     [&](const LineUpView& v) { drag(v.grid, pickPoint(shared), pickPoint(shared)); },
                     [&](const LineUpView& v) {
                         picked.push_back(v.selected);
                         press(kFleetLineCancel);
                     }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(picked, std::vector<int>{2});
}

TEST_F(LineUpDialogTest, CancelOrClosingAfterSeveralDragsPutsEveryPlaceBack) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = fleet({squadron({unit::kBattleship, unit::kDestroyer}), squadron({unit::kCarrier})});
    const std::vector<WORD> ships = shipsOf(f);
    const std::vector<WORD> start = relations(ships);
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "取消");
        std::vector<WORD> moved;
        const int result =
            runFleet(f, {[&](const LineUpView& v) { drag(v.grid, pickPoint(start[0]), cellPoint(1, 1)); },
                         [&](const LineUpView& v) { drag(v.grid, pickPoint(start[1]), cellPoint(12, 2)); },
                         [&](const LineUpView& v) { drag(v.grid, pickPoint(start[2]), cellPoint(3, 13)); },
                         [&](const LineUpView& v) {
                             moved = relations(ships);
                             if (close)
                                 PostMessageA(v.dialog, WM_CLOSE, 0, 0);
                             else
                                 press(kFleetLineCancel);
                         }});
        EXPECT_EQ(result, 0);
        EXPECT_EQ(moved,
                  (std::vector<WORD>{formationPlace(4, 4), formationPlace(48, 8), formationPlace(12, 52)}))
            << "the drags changed the records while the dialog was open";
        EXPECT_EQ(relations(ships), start);
    }
}

TEST_F(LineUpDialogTest, DecideWithEveryShipBackWhereItStoodGivesZero) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = fleet({squadron({unit::kBattleship, unit::kDestroyer})});
    const std::vector<WORD> ships = shipsOf(f);
    const std::vector<WORD> start = relations(ships);
    const WORD place = start[1];
    const POINT home = cellPoint((place & 0xFF) / kLinePlaceStep, (place >> 8) / kLinePlaceStep);
    const int result =
        runFleet(f, {[&](const LineUpView& v) { drag(v.grid, pickPoint(place), cellPoint(0, 0)); },
                     [&](const LineUpView& v) { drag(v.grid, pickPoint(formationPlace(0, 0)), home); },
                     [&](const LineUpView&) { press(kFleetLineDecide); }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(relations(ships), start);
    EXPECT_EQ(runFleet(f, {[&](const LineUpView&) { press(kFleetLineDecide); }}), 0) << "nothing dragged";
}

TEST_F(LineUpDialogTest, AShipPickedOnTheGridOutOfTheListsViewIsScrolledIntoItsMiddle) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    std::vector<WORD> squadrons;
    for (int s = 0; s < 4; ++s)
        squadrons.push_back(squadron(std::vector<WORD>(6, unit::kDestroyer)));
    const WORD f = fleet(squadrons);
    const std::vector<WORD> ships = shipsOf(f);
    ASSERT_EQ(ships.size(), 24u);
    const WORD last = ships[22];
    // Alone at the far corner, so that nothing shares its place.
    const WORD corner = formationPlace(56, 56);
    setTDrelaFleet(0, last, &corner);
    LineUpView picked, scrolledBack, listPicked;
    runFleet(f, {[&](const LineUpView& v) { drag(v.grid, pickPoint(corner), pickPoint(corner)); },
                 [&](const LineUpView& v) {
                     picked = v;
                     // The up button of the list's scroll bar, twice.
                     clickClient(v.list, 310, 12);
                 },
                 [&](const LineUpView& v) { clickClient(v.list, 310, 12); },
                 [&](const LineUpView& v) {
                     scrolledBack = v;
                     clickClient(v.list, 40, 32 + 16 * 3 + 4); // the fourth row shown
                 },
                 [&](const LineUpView& v) {
                     listPicked = v;
                     press(kFleetLineCancel);
                 }});
    EXPECT_EQ(picked.selected, 22);
    EXPECT_EQ(picked.first, 24 - 19) << "22 - 19 / 2 held to the last full page";
    EXPECT_EQ(scrolledBack.first, 3);
    EXPECT_EQ(listPicked.selected, 6);
}

TEST_F(LineUpDialogTest, TheSquadronDialogPlacesShipsRelativeToItsFlagshipOrShowsNothingWithout) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD corps = squadron({unit::kBattleship, unit::kDestroyer, unit::kCarrier});
    const std::vector<WORD> ships = listTroopsOf(0, corps, 0);
    ASSERT_EQ(ships.size(), 3u);
    std::vector<WORD> start;
    for (WORD t : ships)
        start.push_back(getTDfFlagship(0, t));

    int drawn = 0, rowSelected = -1;
    const int result = runCorps(corps, {[&](const LineUpView& v) {
                                            for (WORD p : start)
                                                drawn += markPixels(v.grid, markOf(p)) > 8;
                                            clickClient(v.list, 40, 32 + 32 * 2 + 8);
                                        },
                                        [&](const LineUpView& v) {
                                            rowSelected = v.selected;
                                            drag(v.grid, pickPoint(start[2]), cellPoint(2, 6));
                                        },
                                        [&](const LineUpView&) {
                                            picture("line_up_corps_dialog");
                                            press(kCorpsLineDecide);
                                        }});
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(rowSelected, 2);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(getTDfFlagship(0, ships[2]), formationPlace(8, 24));
    EXPECT_EQ(getTDfFlagship(0, ships[0]), start[0]);

    // Without a flagship: no marks, and a press where one stood picks nothing.
    setCpDnoFlagship(0, corps, kNoTroopNumber);
    ASSERT_EQ(getCpDnoFlagship(0, corps), kNoTroopNumber);
    int marks = 0;
    LineUpView after;
    const int none =
        runCorps(corps, {[&](const LineUpView& v) {
                             for (WORD t : ships)
                                 marks += markPixels(v.grid, markOf(getTDfFlagship(0, t)));
                             drag(v.grid, pickPoint(getTDfFlagship(0, ships[1])), cellPoint(9, 9));
                         },
                         [&](const LineUpView& v) {
                             after = v;
                             press(kCorpsLineDecide);
                         }});
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(after.selected, -1);
    EXPECT_FALSE(after.dragging);
    EXPECT_EQ(none, 0);
}

TEST_F(LineUpDialogTest, StatusShowsTheSelectedShipsDamageDialogAndNothingWithoutASelection) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    const WORD f = fleet({squadron({unit::kBattleship, unit::kDestroyer})});
    std::vector<int> shown;
    auto look = [&] { shown.push_back(dialogTemplateId(GetActiveWindow())); };
    const int result =
        runFleet(f, {[&](const LineUpView&) { press(kFleetLineStatus); }, [&](const LineUpView&) { look(); },
                     [&](const LineUpView& v) { clickClient(v.list, 200, 32 + 16 + 4); },
                     [&](const LineUpView&) { press(kFleetLineStatus); },
                     [&](const LineUpView&) {
                         look();
                         PostMessageA(GetActiveWindow(), WM_CLOSE, 0, 0);
                     },
                     [&](const LineUpView&) {
                         look();
                         press(kFleetLineCancel);
                     }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, (std::vector<int>{kFleetLineTemplate, kDamageStatusDialog, kFleetLineTemplate}));
}

// Pictures of the grid for a person to look at: the fleet's six ships at the four corners of the
// places a drop reaches, one in the middle and one half over it (drawn later, so on top); and the
// squadron's ships in their line behind the flagship.
class LineUpGallery : public LineUpDialogTest {};

TEST_F(LineUpGallery, MarksAtTheCornersTheMiddleAndOverlapping) {
    if (!ready()) QORV_MISSING("the build's data tree is not made");
    // A transport has no formation mark, so the overlapping pair is a battleship under a destroyer.
    const WORD first = squadron({unit::kBattleship, unit::kDestroyer, unit::kDestroyer});
    const WORD second = squadron({unit::kCarrier, unit::kBattleship, unit::kDestroyer});
    const WORD f = fleet({first, second});
    // Named, so that the list shows its title and the squadrons' names on their flagships' rows.
    setFDsName(0, f, sj("第一艦隊"));
    for (WORD corps : {first, second}) {
        setCpDkind(0, corps, 1);
        setCpDseqNo(0, corps, static_cast<BYTE>(corps + 1));
    }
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
