// The unit settings dialogs from the strategic map, run as the player uses them: the division
// dialog's withdraw button with and without a pending move, the fuel averaging dialog's two
// answers, the movement mode and speed popups, and the placement beside a unit's mark.
#include "strategy/unit_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "strategy/map_picture.h"
#include "strategy/troop_action_popup.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/menu_clicks.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::campaign_unit;

// The tiny scenario's base that every division here stands at and advances on; a withdrawal set by
// the pick is expected to target this same base.
constexpr WORD kBase = 1;

// Gives each test a 640 × 400 pixel map view at the origin and runs it inside a scratch directory
// holding the tiny map picture, which the withdrawal's view reset draws.
class UnitSettingsTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        const WORD view[2] = {640, 400};
        setMapViewPixelSize(view);
        const WORD at[2] = {0, 0};
        setUDviewPos(at);
        // The withdrawal resets the map view, which draws the tiny scenario's picture.
        const auto dir = qorv::test::makeScratchDir("unit_settings");
        qorv::test::writeBytes(dir / "TMAP.KTQ", qorv::test::makeTinyMapPicture());
        // Held in a unique_ptr so TearDown can restore the working directory at a chosen point:
        // after the bitmap cache is freed and before the base fixture tears down.
        cwd_ = std::make_unique<qorv::test::CwdGuard>(dir.string());
    }
    void TearDown() override {
        freeStrMapBitmapCache();
        cwd_.reset();
        NoticeTest::TearDown();
    }
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
    // A new infantry troop with no squadron, marked as at a base, stationed at kBase and set
    // advancing on kBase in direction 2, with `night` passed as the last value.
    static WORD division(WORD country, int night) {
        const WORD troop = newTroopData(country, kNoSquadron, unit::kInfantry);
        setTDtype(country, troop, kAtBaseType);
        setTDnoCorps(country, troop, kBase);
        setTDarmyOverrun(country, troop, kBase, 2, static_cast<WORD>(night));
        return troop;
    }
    // The division dialog's button: enabled or not, and its text (cp932).
    static void readButton(HWND dialog, bool* enabled, std::string* text) {
        HWND button = GetDlgItem(dialog, kOverrunButtonId);
        *enabled = IsWindowEnabled(button) != FALSE;
        // Sixteen bytes hold the two-kanji button texts, which take four bytes in cp932.
        char buffer[16] = {};
        GetWindowTextA(button, buffer, sizeof buffer);
        *text = buffer;
    }
    // The dialog that is up: its own, or the action popup over it.
    static bool isActionPopup(HWND w) { return GetDlgItem(w, kTroopActionOkId) != nullptr; }
};

// Three paths: with no pending move the withdrawal is picked at once (result 1, unit selected);
// with a pending move the popup's 取消 swaps it for withdrawal action 7 on kBase, while 了解 keeps
// action 1, returns 0 and selects nothing.
TEST_F(UnitSettingsTest, WithdrawGoesStraightToThePickOrAsksThePopupWhenAMoveIsPending) {
    struct Case {
        const char* what;
        BYTE action;     // before
        int popupAnswer; // -1: no popup expected
        bool popupSeen;
        int result;
        BYTE actionAfter;
        bool selected;
    };
    const Case cases[] = {
        {"no pending move", 0, -1, false, 1, 0, true},
        // 取消 cancels the pending move for the withdrawal; 了解 keeps it.
        {"a pending move cancelled", 1, kTroopActionCancelId, true, 1, 7, true},
        {"a pending move kept", 1, kTroopActionOkId, true, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD d = division(0, 1);
        setTDstrAction(0, d, c.action);
        // Step 0 gives the button its withdraw text; the next test shows that step 3 turns it to
        // attack.
        setUDdayStep(0);
        // Clears the selection, so that a selection of `d` afterwards can only come from this
        // dialog.
        setSelectedUnit(255, 255);
        bool popupSeen = false;
        bool buttonEnabled = false;
        std::string buttonText;
        // Callbacks at 10, 20 and 30: press the button, answer the popup only if it is up, then
        // right-click the division dialog away if it is still open.
        later(10, [&](HWND w) {
            readButton(w, &buttonEnabled, &buttonText);
            PostMessageA(w, WM_COMMAND, kOverrunButtonId, 0);
        });
        later(20, [&](HWND w) {
            if (!isActionPopup(w)) return;
            popupSeen = true;
            PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(c.popupAnswer), 0);
        });
        // Still up after a kept move: closed with the right button.
        later(30, [&](HWND w) {
            // Only the kept-move case leaves the division dialog open; the other cases have
            // already closed it.
            if (GetDlgItem(w, kOverrunButtonId) != nullptr) clickClient(w, 100, 10, 1);
        });
        // The tiny scenario's base 1 has road nodes to bases 12 and 13, which it lacks: the pick's
        // list of linked bases reports their numbers.
        const qorv::test::ExpectedErrorBoxes missingNeighbours;
        EXPECT_EQ(openOverrunDialog(main_, 0, d), c.result);
        for (const std::string& text : missingNeighbours.texts())
            EXPECT_EQ(text.rfind("ERROR:基地番号(", 0), 0u) << text;
        // Drops any callback that did not fire, so it cannot act on the next case's windows.
        headless().clearScheduled();
        EXPECT_TRUE(buttonEnabled);
        EXPECT_EQ(cp932ToUtf8(buttonText), "撤退");
        EXPECT_EQ(popupSeen, c.popupSeen);
        EXPECT_EQ(getTDstrAction(0, d), c.actionAfter);
        // A target exists only once the withdrawal has been set.
        if (c.actionAfter == 7) {
            EXPECT_EQ(getTDstrActionTarget(0, d), kBase);
        }
        WORD country = 0, selected = 0;
        getSelectedUnit(&country, &selected);
        EXPECT_EQ(selected == d, c.selected);
    }
}

// The button reads 攻撃 and is enabled only for the player's own division in day step 3; another
// country's division, or one under a storm, gets a disabled 撤退.
TEST_F(UnitSettingsTest, TheButtonAttacksInTheAttackStepAndIsDisabledForOthersAndUnderAStorm) {
    struct Case {
        const char* what;
        WORD country;
        BYTE step;
        bool storm;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"own, attack step", 0, 3, false, "攻撃", true},
        {"another country's", 1, 0, false, "撤退", false},
        {"own under a storm", 0, 0, true, "撤退", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the grid so the storm from one case does not carry over into the next.
        clearWeatherGrid();
        if (c.storm) {
            WORD at[2] = {};
            getBDposition(kBase, at);
            // The weather grid is indexed by the base's map position divided by 10.
            setWeatherCell(at[0] / 10, at[1] / 10, 5);
        }
        const WORD d = division(c.country, 0);
        setUDdayStep(c.step);
        bool enabled = true;
        std::string text;
        later(10, [&](HWND w) {
            readButton(w, &enabled, &text);
            clickClient(w, 100, 10, 1);
        });
        // A multiple selection is set up before the dialog opens, so the test can check that
        // closing the dialog clears it.
        setMultiSelect(1);
        addUnitRef(0, 0);
        EXPECT_EQ(openOverrunDialog(main_, c.country, d), 0);
        EXPECT_EQ(cp932ToUtf8(text), c.text);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checkMultiSelect(), 0u) << "closing forgets the multiple selection";
        EXPECT_EQ(getUnitRefCount(), 0);
    }
}

// A fleet with one squadron of three destroyers whose fuels (100, 900, 500) are unequal, so any
// averaging visibly changes them.
class FuelAverageTest : public UnitSettingsTest {
  protected:
    void SetUp() override {
        UnitSettingsTest::SetUp();
        fleet_ = newFleetData(0);
        squadron_ = newCorpsData(0, fleet_);
        for (WORD fuel : {100, 900, 500}) {
            const WORD ship = newTroopData(0, squadron_, unit::kDestroyer);
            setTDfuel(0, ship, fuel);
            ships_.push_back(ship);
        }
    }
    // Reads the fuels in creation order, so vectors compare ship by ship.
    std::vector<WORD> fuels() const {
        std::vector<WORD> out;
        for (WORD ship : ships_)
            out.push_back(getTDfuel(0, ship));
        return out;
    }
    WORD fleet_ = 0;
    WORD squadron_ = 0;
    std::vector<WORD> ships_;
};

// Both cancelling and closing return 1 and restore every fuel. Confirming returns 0 and keeps the
// averaged values, and it comes last so that `before` still holds for the earlier cases.
TEST_F(FuelAverageTest, CancellingOrClosingLeavesEveryFuelAsItWasAndConfirmingKeepsTheAverage) {
    struct Case {
        const char* what;
        int fleetFlag;
        UINT message;
        WPARAM wParam;
        int result;
        bool kept;
    };
    const Case cases[] = {
        {"取消 for the fleet", 1, WM_COMMAND, kFuelAverageCancelId, 1, false},
        {"closed for the squadron", 0, WM_CLOSE, 0, 1, false},
        {"決定 for the squadron", 0, WM_COMMAND, kFuelAverageOkId, 0, true},
    };
    const std::vector<WORD> before = fuels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WORD> shown;
        later(10, [&](HWND w) {
            // Read inside the callback, while the dialog is up, to see the values it has already
            // averaged.
            shown = fuels();
            PostMessageA(w, c.message, c.wParam, 0);
        });
        EXPECT_EQ(openFuelAverageDialog(main_, 0, c.fleetFlag == 1 ? fleet_ : squadron_, c.fleetFlag),
                  c.result);
        EXPECT_NE(shown, before) << "the fuel is averaged while the dialog shows it";
        EXPECT_EQ(fuels() == before, !c.kept);
    }
}

// The popups' answers: a choice of the value already set changes nothing.
TEST_F(FuelAverageTest, TheModeAndSpeedPopupsStoreOnlyAChangedChoice) {
    qorv::test::keepDrawnMenus();
    setCpDmove(0, squadron_, 0);
    setFDtypeSpeed(0, fleet_, 1);
    struct Case {
        const char* what;
        bool speed;
        int fleetFlag;
        int row; // the item clicked; -1 closes with the right button
        int result;
        int after;
    };
    const Case cases[] = {
        {"mode 2 for the squadron", false, 0, 2, 1, 2},
        {"mode 2 again", false, 0, 2, 0, 2},
        {"a closed mode menu", false, 0, -1, 0, 2},
        {"speed 3 for the fleet", true, 1, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        later(10, [&](HWND w) {
            if (c.row < 0)
                clickClient(w, 10, 10, 1);
            else
                qorv::test::clickMenuItem(w, c.row);
        });
        const WORD unit = c.fleetFlag == 1 ? fleet_ : squadron_;
        const int result = c.speed ? setFDspeedType(main_, 0, unit, c.fleetFlag)
                                   : setFDmoveMode(main_, 0, unit, c.fleetFlag);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(c.speed ? getFDtypeSpeed(0, fleet_) : getCpDmove(0, squadron_), c.after);
    }
    resetMenuDrawProc();
}

// Worked case: a view at cell 100, 20 with the mark at cell 110, 22 places the mark at pixel 80,
// 16. That is the left half, so x = 80 + 32, and the top quarter of 400, so y = 16 + kOverrun[0].
// In the right half the dialog goes 184 pixels left of the mark.
TEST_F(UnitSettingsTest, ADialogSitsBesideTheMarkByTheViewsHalvesAndQuarters) {
    const WORD view[2] = {640, 400}; // 80 × 50 cells
    setMapViewPixelSize(view);
    constexpr int kOverrun[4] = {44, 12, -20, -52};
    struct Case {
        const char* what;
        WORD viewX, viewY; // cells
        POINT cell;
        POINT at;
    };
    const Case cases[] = {
        {"left half, top quarter", 100, 20, {110, 22}, {80 + 32, 16 + 44}},
        {"right half, second quarter", 100, 20, {150, 40}, {400 - 184, 160 + 12}},
        {"across the seam, third quarter", 780, 0, {10, 30}, {240 + 32, 240 - 20}},
        {"bottom quarter", 0, 0, {79, 45}, {632 - 184, 360 - 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD at[2] = {static_cast<WORD>(c.viewX * 8), static_cast<WORD>(c.viewY * 8)};
        setUDviewPos(at);
        const POINT p = placeBesideCell(c.cell, 32, -184, kOverrun);
        EXPECT_EQ(p.x, c.at.x);
        EXPECT_EQ(p.y, c.at.y);
    }
}

} // namespace

namespace {

class UnitSettingsGallery : public FuelAverageTest {};

TEST_F(UnitSettingsGallery, TheDivisionAndFuelDialogs) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    const WORD d = division(0, 1);
    // The view a little north-west of the base, so that the dialog sits beside its mark.
    WORD base[2] = {};
    getBDposition(kBase, base);
    // Puts the view 10 cells up and left of the base, clamped at 0 and converted at 8 pixels per
    // cell, so the base's mark is inside the view.
    const WORD view[2] = {static_cast<WORD>(std::max(0, base[0] - 10) * 8),
                          static_cast<WORD>(std::max(0, base[1] - 10) * 8)};
    setUDviewPos(view);
    // Day step 0 pictures the withdraw button and day step 3 the attack button.
    for (BYTE step : {0, 3}) {
        setUDdayStep(step);
        const std::string name = step == 3 ? "division_dialog_attack" : "division_dialog_withdraw";
        bool pictured = false;
        later(10, [&](HWND w) {
            pictured = picture(name);
            clickClient(w, 100, 10, 1);
        });
        EXPECT_EQ(openOverrunDialog(main_, 0, d), 0) << name;
        EXPECT_TRUE(pictured) << name;
    }
    bool pictured = false;
    later(10, [&](HWND w) {
        pictured = picture("fuel_average_dialog");
        PostMessageA(w, WM_COMMAND, kFuelAverageCancelId, 0);
    });
    // Cancelling the fleet's averaging returns 1, as in the fuel test above.
    EXPECT_EQ(openFuelAverageDialog(main_, 0, fleet_, 1), 1);
    EXPECT_TRUE(pictured);
}

} // namespace
