// The operation's screens over the regular game's data, as the player meets them: the staffs'
// proposals over the plan room (three panels, or two without the ヴェルトラ会), the operation
// objective dialog, abandoning the operation, and an ally's answer to a request. The shots go to
// the test output for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "data/country_table.h"
#include "data/game_state.h"
#include "game/scenario_loading.h"
#include "national_screens.h"
#include "nations/ally_cooperation.h"
#include "nations/operation_plans.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/png_export.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/dialog_fixture.h"
#include "support/main_window_fixture.h"
#include "support/menu_clicks.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kAlly = 3;

using qorv::test::shownDialog;

bool shownItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && IsWindowVisible(item);
}

class OperationScreensTest : public qorv::test::NationalScreensTest {
  protected:
    void open(const char* scratch) {
        openRegularGame(scratch);
        for (auto [a, b] : {std::pair{WORD{0}, kAlly}, std::pair{kAlly, WORD{0}}})
            setCDdiplo(a, b, kRelationAlliance);
    }
    // The colour of a pixel of the main window's client area on the desktop.
    std::uint32_t clientColour(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(main_, &p);
        return platform::composeDesktop().colourAt(p.x, p.y);
    }
};

// The three staffs' panels sit at y 8, 136 and 264; without the ヴェルトラ会 (flag 98) the two left
// sit at 72 and 200, so the plan room shows above the army's. The player picks the army's proposal.
TEST_F(OperationScreensTest, TheProposalsShowThreePanelsOrTwoWithoutTheVertra) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("proposals");
    qorv::test::keepDrawnMenus();
    for (bool without : {false, true}) {
        SCOPED_TRACE(without);
        if (without) setUDfGlobal(ProgressFlag::CommanderDPromoted);
        qorv::test::DialogPlayer player(headless());
        std::uint32_t top = 0, middle = 0, panel = 0;
        player.then([&] {
            top = clientColour(36, 20);
            middle = clientColour(36, 150);
            panel = clientColour(36, 210);
            qorv::test::shootNations(without ? "proposals_two.png" : "proposals_three.png");
            HWND menu = GetActiveWindow();
            qorv::test::clickMenuItem(menu, 0);
        });
        makeOperationProposals(main_, 0, 0);
        EXPECT_EQ(isOperationBusy(), 0);
        EXPECT_EQ(getCDproponent(0), kStaffArmy);
        EXPECT_EQ(isOperationRunning(0), 1);
        // The army's panel at y 200..327 in both layouts; at y 20 only with three panels; at y 150
        // the ヴェルトラ会's or (with two) the army's.
        EXPECT_EQ(middle, panel);
        if (without)
            EXPECT_NE(top, panel) << "the plan room above the army's panel";
        else
            EXPECT_EQ(top, panel);
    }
}

// The objective dialog draws the plan's rows and keeps its place in the ini file on closing.
TEST_F(OperationScreensTest, TheObjectiveDialogShowsThePlanAndKeepsItsPlace) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("objective");
    const PlanEntries plan{1, 10, 2, 20, 3, 0};
    setCDplan(0, plan.data(), kStaffNavy);
    qorv::test::DialogPlayer player(headless());
    bool shown = false;
    player.then([&] {
        HWND dialog = shownDialog(kOperationTargetTemplate);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, 320);
        EXPECT_EQ(client.bottom, 135);
        qorv::test::shootNations("operation_target.png");
        press(player, dialog, kPlanContinueButton);
    });
    EXPECT_EQ(showOperationTarget(main_), 0);
    EXPECT_TRUE(shown);
    EXPECT_NE(readIniInt("WINDOW", "ConfPlanPosX", -1), -1);
    EXPECT_NE(readIniInt("WINDOW", "ConfPlanPosY", -1), -1);
}

// While a cooperation runs the operation cannot be abandoned: only 確認; without one, 作戦中止
// abandons it at the cost of a point of morale.
TEST_F(OperationScreensTest, ACooperationUnderWayBlocksAbandoning) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("abandon");
    setUDcoopRequest(0, kAlly, 0);
    setCDmPoint(0, 40);
    qorv::test::DialogPlayer player(headless());
    player.then([&] {
        HWND dialog = shownDialog(kCoopCancelTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(shownItem(dialog, kCoopStateButton));
        EXPECT_FALSE(shownItem(dialog, kCoopRefuseButton));
        EXPECT_FALSE(shownItem(dialog, kCoopContinueButton));
        qorv::test::shootNations("abandon_blocked.png");
        press(player, dialog, kCoopStateButton);
    });
    EXPECT_EQ(cancelCoopOperation(main_, 0), 0);
    EXPECT_EQ(getCDmPoint(0), 40);
    clearUDcoopRequest(0);
    player.then([&] {
        HWND dialog = shownDialog(kCoopCancelTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(shownItem(dialog, kCoopStateButton));
        qorv::test::shootNations("abandon.png");
        press(player, dialog, kCoopRefuseButton);
    });
    EXPECT_EQ(cancelCoopOperation(main_, 0), 1);
    EXPECT_EQ(getCDmPoint(0), 39);
}

// An ally with too little trust answers in two pages, a click each, and the request is dropped.
TEST_F(OperationScreensTest, TheAllysRefusalTurnsItsPagesAndDropsTheRequest) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("answer");
    const PlanEntries plan{1, 10, 0, 0, 0, 0};
    setCDplan(0, plan.data(), kStaffArmy);
    setUDcoopRequest(0, kAlly, 0);
    setCDconf(kAlly, 0, 30);
    qorv::test::DialogPlayer player(headless());
    int pages = 0;
    auto page = [&](const char* name) {
        HWND dialog = shownDialog(kCoopAnswerTemplate);
        ASSERT_NE(dialog, nullptr);
        ++pages;
        qorv::test::shootNations(name);
        player.click(dialog, 60, 60);
    };
    player.then([&] { page("coop_answer.png"); }).then([&] { page("coop_reply.png"); });
    answerCoopRequest(main_, kAlly, 0, 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(shownDialog(kCoopAnswerTemplate), nullptr);
    EXPECT_EQ(getUDcoopRequest(0, nullptr, nullptr), 0);
}

} // namespace
