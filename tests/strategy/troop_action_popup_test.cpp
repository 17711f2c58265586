// The troop action popup as the player sees it: its label, target line, size and buttons for each
// action and day step, what its buttons answer; and the collection of idle air units.
#include "strategy/troop_action_popup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "shell/text_cutting.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::campaign_unit;

class TroopActionPopupTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        fleet_ = newFleetData(0);
        setFDsName(0, fleet_, sj("第一艦隊"));
        squadron_ = newCorpsData(0, fleet_);
        troop_ = newTroopData(0, squadron_, unit::kFighter);
    }
    // Sets the troop's action code and target and the global day step, the three inputs that
    // describeTroopAction and showTroopActionPopup read back.
    void act(BYTE action, WORD target, BYTE step) {
        setTDstrAction(0, troop_, action);
        setTDstrActionTarget(0, troop_, target);
        setUDdayStep(step);
    }
    WORD fleet_ = 0;
    WORD squadron_ = 0;
    WORD troop_ = 0;
};

// In every case shown, an offered cancel goes with a height of 78 and no cancel with 62. A day
// attack has no label during step 0 and only shows one in step 3. Scouting with a target of 8
// keeps its label but shows no direction text.
TEST_F(TroopActionPopupTest, EachActionShowsItsLabelTargetAndSizeByTheDayStep) {
    // Base 1's 16-byte name field, converted from CP932, is the expected target text for the cases
    // that attack or move with target 1.
    const std::string baseName = cp932ToUtf8(nameFieldText(pgetBDnameBase(1), 16));
    struct Case {
        const char* what;
        BYTE action;
        WORD target;
        BYTE step;
        const char* label;
        std::string target_text;
        bool cancellable;
        int height;
    };
    // For action 8 the target is a unit key, so the text is the fleet's name set in SetUp. Action
    // 17 falls outside the table and yields an empty popup with no cancel.
    const Case cases[] = {
        {"no action", 0, 0, 0, "", "", false, 62},
        {"a day attack in the move step", 4, 1, 0, "", "", false, 62},
        {"a day attack in the attack step", 4, 1, 3, "攻撃目標  [昼戦]", baseName, true, 78},
        {"a night attack on a fleet", 8, makeUnitKey(0, 0), 3, "攻撃目標  [夜戦]", "第一艦隊", true, 78},
        {"scouting east", 15, 2, 0, "索敵行動", " 東", true, 78},
        {"scouting after the move step", 15, 2, 3, "行動済み", "", false, 62},
        {"scouting towards no compass direction", 15, 8, 0, "索敵行動", "", true, 78},
        {"a move to a base", 1, 1, 0, "移動目標", baseName, true, 78},
        {"joining", 12, 0, 0, "補充・合流中", "", false, 62},
        {"direct cover in the attack step", 16, 0, 3, "直接援護", "", false, 62},
        {"an action code beyond the table", 17, 0, 3, "", "", false, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        act(c.action, c.target, c.step);
        const TroopActionView view = describeTroopAction(0, troop_);
        EXPECT_EQ(cp932ToUtf8(view.label), c.label);
        EXPECT_EQ(cp932ToUtf8(view.target), c.target_text);
        EXPECT_EQ(view.cancellable, c.cancellable);
        EXPECT_EQ(view.height, c.height);
    }
}

// Opens the real dialog. The scheduled callback measures it while it is open, then posts the
// chosen button's WM_COMMAND so the modal call returns that button's answer.
TEST_F(TroopActionPopupTest, ThePopupIsSizedByItsTargetAndOnlyAnOfferedCancelAnswersOne) {
    struct Case {
        const char* what;
        BYTE action;
        BYTE step;
        int button; // clicked
        int height;
        bool cancelEnabled;
        int result;
    };
    const Case cases[] = {
        {"了解 on no action", 0, 0, kTroopActionOkId, 62, false, kTroopActionOk},
        {"取消 on a day attack", 4, 3, kTroopActionCancelId, 78, true, kTroopActionCancel},
        {"了解 on a day attack", 4, 3, kTroopActionOkId, 78, true, kTroopActionOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses target 1, so only the action and step decide the height and whether
        // cancel is enabled.
        act(c.action, 1, c.step);
        SIZE size{};
        bool cancelEnabled = false;
        RECT ok{};
        later(10, [&](HWND w) {
            size = clientSize(w);
            cancelEnabled = IsWindowEnabled(GetDlgItem(w, kTroopActionCancelId)) != FALSE;
            GetWindowRect(GetDlgItem(w, kTroopActionOkId), &ok);
            // GetWindowRect gives screen coordinates. Subtracting the client origin's screen
            // position turns them into client coordinates, so the OK button can be checked at left
            // 64 and top height minus 30 whatever the screen placement.
            POINT origin{0, 0};
            ClientToScreen(w, &origin);
            ok.left -= origin.x;
            ok.top -= origin.y;
            PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        // Whatever the height, the client width stays 176.
        EXPECT_EQ(showTroopActionPopup(main_, 999, 999, 0, troop_), c.result);
        EXPECT_EQ(size.cx, 176);
        EXPECT_EQ(size.cy, c.height);
        EXPECT_EQ(cancelEnabled, c.cancelEnabled);
        EXPECT_EQ(ok.left, 64);
        EXPECT_EQ(ok.top, c.height - 30);
    }
    // A disabled 取消 answers nothing: the popup waits for 了解.
    act(0, 0, 0);
    // The disabled cancel is posted first. If it answered, the call would return
    // kTroopActionCancel instead of waiting for the OK posted later.
    later(10, [](HWND w) { PostMessageA(w, WM_COMMAND, kTroopActionCancelId, 0); });
    later(20, [](HWND w) { PostMessageA(w, WM_COMMAND, kTroopActionOkId, 0); });
    EXPECT_EQ(showTroopActionPopup(main_, 0, 0, 0, troop_), kTroopActionOk);
}

// troop_ and second are idle fighters with 300 fuel each. busy has only 10 fuel but carries action
// 4, and the fourth key belongs to another country's fighter. Only the two idle country-0 units
// are listed, in key order, and second wins the fuel tie because it comes later.
TEST_F(TroopActionPopupTest, IdleAirUnitsAreListedAndTheOneWithLeastFuelTheLaterOnATie) {
    const WORD second = newTroopData(0, squadron_, unit::kFighter);
    const WORD busy = newTroopData(0, squadron_, unit::kFighter);
    const WORD american = newTroopData(1, newCorpsData(1, newFleetData(1)), unit::kUsFighter);
    setTDfuel(0, troop_, 300);
    setTDfuel(0, second, 300);
    setTDfuel(0, busy, 10);
    setTDstrAction(0, busy, 4);
    const std::array<WORD, 4> keys = {makeUnitKey(0, troop_), makeUnitKey(1, american),
                                      makeUnitKey(0, second), makeUnitKey(0, busy)};
    clearUnitRefList();
    EXPECT_EQ(addIdleAirUnitRefs(0, 4, keys), second);
    ASSERT_EQ(getUnitRefCount(), 2);
    EXPECT_EQ(getUnitRef(0), makeUnitKey(0, troop_));
    EXPECT_EQ(getUnitRef(1), makeUnitKey(0, second));
    EXPECT_EQ(getListedAirKindFlag(), 0u);
    // Another country's entry of air kind 1 (a seaplane kind) sets the flag all the same.
    pgetUDrecord(unit::kUsFighter)[unit_field::kKind] = 74;
    addIdleAirUnitRefs(0, 4, keys);
    EXPECT_EQ(getListedAirKindFlag(), 1u);

    clearUnitRefList();
    const std::array<WORD, 1> none = {makeUnitKey(0, busy)};
    // When no key qualifies, the call returns 2040 and the list stays empty.
    EXPECT_EQ(addIdleAirUnitRefs(0, 1, none), 2040);
    EXPECT_EQ(getUnitRefCount(), 0);
    // A count beyond the list reads no further than the list.
    EXPECT_EQ(addIdleAirUnitRefs(0, 50, none), 2040);
}

} // namespace

namespace {

// Reuses the popup fixture so each picture starts from the same fleet, squadron and fighter.
class TroopActionPopupGallery : public TroopActionPopupTest {};

TEST_F(TroopActionPopupGallery, ThePopupWithAndWithoutATarget) {
    // Pictures need the built data tree, so the test is marked missing rather than failed without
    // it.
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        BYTE action;
        WORD target;
        BYTE step;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 0, "troop_action_none"},
        {4, 1, 3, "troop_action_day_attack"},
        {15, 2, 0, "troop_action_scouting"},
    };
    for (const Case& c : cases) {
        act(c.action, c.target, c.step);
        bool pictured = false;
        // The picture is taken while the popup is shown, then OK closes it so the modal call
        // returns.
        later(10, [&](HWND w) {
            pictured = picture(c.name);
            PostMessageA(w, WM_COMMAND, kTroopActionOkId, 0);
        });
        EXPECT_EQ(showTroopActionPopup(main_, 0, 0, 0, troop_), kTroopActionOk) << c.name;
        EXPECT_TRUE(pictured) << c.name;
    }
}

} // namespace
