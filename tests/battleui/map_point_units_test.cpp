#include "battleui/map_point_units.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/merge_replenish_dialog.h"
#include "data/base_table.h"
#include "data/data_module.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "support/battle_setup_fixture.h"
#include "support/combat_fixture.h"
#include "support/menu_clicks.h"
#include "support/scripted_random.h"
#include "support/tac_order_fixture.h"
#include "tactics/tactical_selection.h"

namespace {

namespace unit = qorv::test::combat_unit;

class MapPointUnitsTest : public qorv::test::BattleSetupTest {};

// One candidate is taken at once; none gives −1 without a list.
TEST_F(MapPointUnitsTest, ASingleCandidateIsTakenAtOnce) {
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    const WORD point[2] = {100, 100};
    WORD country = 9, troop = 9;
    setMultiSelect(1);
    EXPECT_EQ(selectTacUnitsAtPoint(nullptr, 0, 0, point, &country, &troop), 0);
    EXPECT_EQ(country, 0);
    EXPECT_EQ(troop, 1);
    EXPECT_EQ(checkMultiSelect(), 0u) << "outside a pick the multi-selection flag is cleared";
    const WORD empty[2] = {300, 300};
    EXPECT_EQ(selectTacUnitsAtPoint(nullptr, 0, 0, empty, &country, &troop), -1);
}

// ---- the list at a point ----

// The list over a main window of its own: the player's steps run one after another inside the
// list's loop (and the windows it opens), each on the window that is up.
class TacPointListTest : public qorv::test::TacOrderTest {
  protected:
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
    static void clickRow(HWND list, int row) { click(list, 8 + 96, 8 + 16 * row + 8); }
    // The middle of a button of the list's foot.
    static void press(HWND list, WORD id) {
        const int x = id == kTacPointDecide      ? 135
                      : id == kTacPointCancel    ? 175
                      : id == kTacPointSelectAll ? 87
                                                 : 39;
        click(list, x, 117);
    }
    static std::vector<int> marks(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            out.push_back(getTacPointEntry(i).selected);
        return out;
    }
    static std::vector<int> selected(std::initializer_list<std::array<WORD, 2>> troops) {
        std::vector<int> out;
        for (const auto& t : troops)
            out.push_back(checkTacSelected(t[0], t[1]));
        return out;
    }
    int choose(const WORD* point) {
        return selectTacUnitsAtPoint(main_, 200, 200, point, &country_, &troop_);
    }

    WORD country_ = 99, troop_ = 99;
};

// In a pick the list has no buttons and is 112 high; the first row clicked is the answer.
TEST_F(TacPointListTest, InAPickARowIsTakenAtOnce) {
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    enter(1, 1, unit::kShip, 1, 102, 100, 4);
    setTDscout(1, 1);
    enter(0, 2, unit::kBomber, 1, 100, 102, 6);
    setViewMode(1);
    SIZE size{};
    steps({[&](HWND list) {
               RECT r{};
               GetClientRect(list, &r);
               size = {r.right, r.bottom};
           },
           [](HWND list) { clickRow(list, 1); }});
    const WORD point[2] = {100, 100};
    EXPECT_EQ(choose(point), 1);
    EXPECT_EQ(country_, 1);
    EXPECT_EQ(troop_, 1);
    EXPECT_EQ(size.cx, kTacPointListWidth);
    EXPECT_EQ(size.cy, kTacPointPickHeight);
    EXPECT_EQ(getTacSelectionCount(), 0) << "a pick selects nothing";
}

// 全選択 with own divisions and aircraft units asks which group; the answer selects that group
// alone (the enemy row is never marked), 決定 then makes it the multi-selection.
TEST_F(TacPointListTest, SelectAllAsksForTheGroupAndSelectsItAlone) {
    struct Case {
        const char* name;
        int item; // of the group menu; -1 closes it
        std::vector<int> marks;
        std::vector<int> selection;
        int answer;
    };
    const Case cases[] = {
        {"aircraft", 0, {0, 0, 1, 1, 0}, {0, 0, 1, 1}, 3},
        {"divisions", 1, {1, 1, 0, 0, 0}, {1, 1, 0, 0}, 1},
        {"neither", -1, {0, 0, 0, 0, 0}, {0, 0, 0, 0}, -1},
    };
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    enter(0, 2, unit::kDivision, 1, 101, 100, 4);
    enter(0, 3, unit::kBomber, 1, 100, 101, 6);
    enter(0, 4, unit::kBomber, 1, 101, 101, 6);
    enter(1, 1, unit::kBomber, 1, 102, 102, 6);
    setTDscout(1, 1);
    const WORD point[2] = {100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTacSelection(0);
        std::vector<int> seenMarks, seenSelection;
        std::string title;
        steps({[](HWND list) { press(list, kTacPointSelectAll); },
               [&](HWND menu) {
                   if (c.item >= 0)
                       qorv::test::clickMenuItem(menu, c.item);
                   else
                       click(menu, 2, 2, 1);
               },
               [&](HWND list) {
                   seenMarks = marks(5);
                   seenSelection = selected({{0, 1}, {0, 2}, {0, 3}, {0, 4}});
                   press(list, kTacPointDecide);
               }});
        EXPECT_EQ(choose(point), c.answer);
        EXPECT_EQ(seenMarks, c.marks);
        EXPECT_EQ(seenSelection, c.selection);
        EXPECT_EQ(checkMultiSelect(), c.answer >= 0 ? 1u : 0u) << "two marked rows make a multi-selection";
    }
}

// Units already selected start marked. A row the selection refuses (the other group) clears it and
// starts it afresh with that row; a row clicked again leaves it; 決定 with nothing marked is −1.
TEST_F(TacPointListTest, ARefusedRowStartsTheSelectionAfresh) {
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    enter(0, 3, unit::kBomber, 1, 100, 101, 6);
    ASSERT_EQ(addTacSelection(0, 1), 1);
    std::vector<std::vector<int>> seenMarks, seenSelection;
    auto look = [&] {
        seenMarks.push_back(marks(2));
        seenSelection.push_back(selected({{0, 1}, {0, 3}}));
    };
    steps({[&](HWND list) {
               look();
               clickRow(list, 1);
           },
           [&](HWND list) {
               look();
               clickRow(list, 1);
           },
           [&](HWND list) {
               look();
               press(list, kTacPointDecide);
           }});
    const WORD point[2] = {100, 100};
    EXPECT_EQ(choose(point), -1);
    const std::vector<std::vector<int>> wantMarks{{1, 0}, {0, 1}, {0, 0}};
    const std::vector<std::vector<int>> wantSelection{{1, 0}, {0, 1}, {0, 0}};
    EXPECT_EQ(seenMarks, wantMarks);
    EXPECT_EQ(seenSelection, wantSelection);
}

// A single own unit marked and confirmed is the click's unit and leaves no selection behind; with
// Ctrl held it is a confirmed selection (the click opens no order dialog).
TEST_F(TacPointListTest, DecideTakesTheLastMarkedRow) {
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    enter(1, 1, unit::kShip, 1, 101, 100, 4);
    setTDscout(1, 1);
    const WORD point[2] = {100, 100};
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl" : "plain");
        clearTacSelection(0);
        gTacCtrlConfirm = 0;
        platform::setKeyDown(VK_CONTROL, ctrl);
        steps({[](HWND list) { clickRow(list, 0); }, [](HWND list) { press(list, kTacPointDecide); }});
        EXPECT_EQ(choose(point), 0);
        EXPECT_EQ(gTacCtrlConfirm, ctrl ? 1u : 0u);
        EXPECT_EQ(getTacSelectionCount(), ctrl ? 1 : 0);
        platform::setKeyDown(VK_CONTROL, false);
    }
    // An enemy row is marked alone and returned.
    steps({[](HWND list) { clickRow(list, 1); }, [](HWND list) { press(list, kTacPointDecide); }});
    EXPECT_EQ(choose(point), 1);
    EXPECT_EQ(country_, 1);
}

// Return is the list's 決定: the marked enemy row is the answer (a stray key leaves the right
// button to cancel).
TEST_F(TacPointListTest, ReturnIsDecide) {
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    enter(1, 1, unit::kShip, 1, 101, 100, 4);
    setTDscout(1, 1);
    const WORD point[2] = {100, 100};
    steps({[](HWND list) { clickRow(list, 1); },
           [](HWND) {
               auto& headless = platform::headless::backend();
               using K = platform::InputEvent::Kind;
               headless.injectAt(headless.now(), {K::KeyDown, 0, 0, 0, VK_RETURN, {}});
               headless.injectAt(headless.now() + 1, {K::KeyUp, 0, 0, 0, VK_RETURN, {}});
           },
           [](HWND list) { click(list, 2, 2, 1); }});
    EXPECT_EQ(choose(point), 1);
    EXPECT_EQ(country_, 1);
    platform::headless::backend().clearScheduled();
}

// 合流 is offered with two own aircraft units only; the merge dialog comes up under its title,
// and a merge carried out ends the list with gTacMergeDone set; a merge called off keeps it open.
TEST_F(TacPointListTest, MergeIsOfferedForTwoOwnAircraftUnits) {
    enter(0, 3, unit::kBomber, 1, 100, 101, 6);
    enter(0, 1, unit::kDivision, 1, 100, 100, 4);
    const WORD point[2] = {100, 100};
    // One aircraft unit: 合流's place does nothing, the list stays for 取消.
    steps({[](HWND list) { press(list, kTacPointMerge); },
           [&](HWND list) {
               EXPECT_EQ(findLineMenuLevel(list), 0) << "still the list";
               press(list, kTacPointCancel);
           }});
    EXPECT_EQ(choose(point), -1);
    EXPECT_EQ(gTacMergeDone, 0u);

    enter(0, 4, unit::kBomber, 1, 101, 101, 6);
    std::string title;
    ASSERT_EQ(addTacSelection(0, 3), 1);
    steps({[](HWND list) { press(list, kTacPointMerge); },
           [&](HWND merge) {
               char text[64] = {};
               GetWindowTextA(merge, text, sizeof text);
               title = cp932ToUtf8(text);
               PostMessageA(merge, WM_COMMAND, kMergeCancel, 0);
           },
           [](HWND list) { press(list, kTacPointMerge); },
           [](HWND merge) { PostMessageA(merge, WM_COMMAND, kMergeDecide, 0); }});
    EXPECT_EQ(choose(point), -1);
    EXPECT_EQ(title, "部隊合流");
    EXPECT_EQ(gTacMergeDone, 1u);
    EXPECT_EQ(getTacSelectionCount(), 0) << "the selection is cleared";
}

// ---- special weapons ----

// A submarine of the player's at (200, 120) on the sea (land lies above row 96) with the three
// special weapons in slots 0 to 2, three rounds each, its launch of the slot waiting.
class SpecialWeaponTest : public TacPointListTest {
  protected:
    void SetUp() override {
        TacPointListTest::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's armaments 148 to 150: types 18 (range 4, hit 60), 19 and 20 (range 5).
        const WORD weapons[3] = {148, 149, 150};
        for (WORD slot = 0; slot < 3; ++slot) {
            BYTE* w = pgetUDrecord(unit::kSub) + unit_field::kWeapons + slot * 8;
            storeLe16(w, static_cast<WORD>(weapons[slot] + 1));
            w[2] = 1;
            w[3] = 1;
        }
        enter(0, 1, unit::kSub, 1, 200, 120, 4);
        for (WORD slot = 0; slot < 3; ++slot)
            compsetTDrestGun(0, 1, slot, 3);
    }
    void TearDown() override {
        setSpecialLaunchUnit(kNoLaunchCountry, 0, 0);
        TacPointListTest::TearDown();
    }
    void launch(WORD slot, int mx, int my) {
        setSpecialLaunchUnit(0, 1, slot);
        setViewMode(1);
        const LPARAM p = pointOf(mx, my);
        launchSpecialWeapon(main_, LOWORD(p), HIWORD(p));
    }
    static bool pending() { return getSpecialLaunchUnit(nullptr, nullptr, nullptr) == 1; }
};

// The range is d < 8r, or d = 8r along the launcher's row or column; land, an obstacle on the line
// of fire and a point out of range each have their notice; every refusal and a "no" keep the launch.
TEST_F(SpecialWeaponTest, TheChecksRefuseWithTheirNoticesAndKeepTheLaunch) {
    enter(1, 2, unit::kShip, 1, 200, 150, 4); // across the line to (200, 160)
    setTDscout(1, 2);
    struct Case {
        const char* name;
        int x, y;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"exactly 8r along the row", 240, 120, {"question: 囮魚雷を発射しますか"}},
        {"exactly 8r along the column", 200, 80 + 80, {"notice: 間に障害物があります"}},
        {"exactly 8r on a diagonal", 224, 152, {"notice: 射程外です"}},
        {"past 8r on the row", 241, 120, {"notice: 射程外です"}},
        {"land", 200, 90, {"notice: 陸地には発射できません"}},
        {"inside the range", 180, 130, {"question: 囮魚雷を発射しますか"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takeShown();
        answer({qorv::test::TacAnswer::No});
        launch(1, c.x, c.y);
        EXPECT_EQ(takeShown(), c.shown);
        EXPECT_TRUE(pending());
        EXPECT_EQ(compgetTDrestGun(0, 1, 1), 3) << "no round used";
    }
}

// The 海遊 needs a submarine: no unit at the point, and a surface ship, are refused. A hit on a
// submarine of morale 60 with a drop of 70 leaves morale 1; the round is used and the launch ends.
TEST_F(SpecialWeaponTest, TheLureConfusesOnlyASubmarine) {
    enter(1, 2, unit::kShip, 1, 220, 120, 4);
    setTDscout(1, 2);
    enter(1, 3, unit::kSub, 1, 200, 140, 4);
    setTDscout(1, 3);
    setTDmorale(1, 3, 60);
    const std::vector<std::string> none = {"notice: 目標には部隊を選択してください"};
    const std::vector<std::string> ship = {"notice: 目標は潜水艦のみです"};
    answer({qorv::test::TacAnswer::Ok});
    launch(0, 180, 110);
    EXPECT_EQ(takeShown(), none);
    answer({qorv::test::TacAnswer::Ok});
    launch(0, 220, 120);
    EXPECT_EQ(takeShown(), ship);
    EXPECT_TRUE(pending());

    qorv::test::ScriptedRandom draws({59, 70});
    answer({qorv::test::TacAnswer::Yes, qorv::test::TacAnswer::Ok});
    launch(0, 200, 140);
    const std::vector<std::string> hit = {"question: 海遊を発射しますか",
                                          "notice: 敵が海遊から流れる音により混乱しています"};
    EXPECT_EQ(takeShown(), hit);
    EXPECT_EQ(getTDmorale(1, 3), 1);
    EXPECT_EQ(compgetTDrestGun(0, 1, 0), 2);
    EXPECT_FALSE(pending());
    EXPECT_EQ(getViewMode(), 0);
}

// The decoy turns the enemy squadrons to the point; the seabed torpedo marks its cell; each uses
// one round and a slot at none stays at none.
TEST_F(SpecialWeaponTest, TheTorpedoesMarkThePointAndUseARound) {
    const WORD point[2] = {230, 150};
    EXPECT_EQ(checkMCsubmarine(230 / 8, 150 / 8), 0);
    fireSeabedTorpedo(0, 1, 2, point);
    EXPECT_NE(checkMCsubmarine(230 / 8, 150 / 8), 0);
    EXPECT_EQ(compgetTDrestGun(0, 1, 2), 2);
    compsetTDrestGun(0, 1, 2, 0);
    fireSeabedTorpedo(0, 1, 2, point);
    EXPECT_EQ(compgetTDrestGun(0, 1, 2), 0) << "never below none";
}

// The menu lists the special weapon slots; a slot without rounds keeps it open, another becomes
// the waiting launch; a close chooses nothing.
TEST_F(SpecialWeaponTest, ASlotWithoutRoundsCannotBeChosen) {
    std::vector<WORD> slots(7);
    ASSERT_EQ(listSpecialWeaponSlots(0, 1, slots.data()), 3);
    compsetTDrestGun(0, 1, 0, 0);
    setSpecialLaunchUnit(kNoLaunchCountry, 0, 0);
    SIZE size{};
    steps({[&](HWND menu) {
               RECT r{};
               GetClientRect(menu, &r);
               size = {r.right, r.bottom};
               clickRow(menu, 0);
           },
           [](HWND menu) { clickRow(menu, 1); }});
    EXPECT_EQ(selectSpecialWeapon(main_, 100, 100, 0, 1), 1);
    EXPECT_EQ(size.cx, kSpecialWeaponMenuWidth);
    EXPECT_EQ(size.cy, kSpecialWeaponMenuHeight);
    WORD c = 9, t = 9, slot = 9;
    ASSERT_EQ(getSpecialLaunchUnit(&c, &t, &slot), 1);
    EXPECT_EQ(slot, 1);
    setSpecialLaunchUnit(kNoLaunchCountry, 0, 0);
    steps({[](HWND menu) { click(menu, 50, 50, 1); }});
    EXPECT_EQ(selectSpecialWeapon(main_, 100, 100, 0, 1), 0);
    EXPECT_FALSE(pending());
}

} // namespace
