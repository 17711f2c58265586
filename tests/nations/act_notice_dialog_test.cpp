// The notice of a diplomatic act over the regular game's data: its picture (the act in its own colour
// beside the country's flag and first character), its button from the shared bitmap, and the
// click that closes it. The shot goes to the test output for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/unit_types.h"
#include "game/scenario_loading.h"
#include "national_screens.h"
#include "nations/ally_cooperation.h"
#include "nations/diplomacy_events.h"
#include "nations/diplomatic_acts.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/png_export.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/palette.h"
#include "shell/shared_bitmaps.h"
#include "shell/startup.h"
#include "support/dialog_fixture.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::shownDialog;

HWND actNotice() {
    return shownDialog(kActNoticeTemplate);
}

void shoot(const char* name) {
    qorv::test::shootNations(name);
}

class ActNoticeDialogTest : public qorv::test::MainWindowFixture {
  protected:
    void TearDown() override {
        if (main_ != nullptr) closeMainWindow();
        MainWindowFixture::TearDown();
    }
};

TEST_F(ActNoticeDialogTest, TheNoticeShowsTheActInItsOwnColourAndClosesOnAClickAnywhere) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    openMainWindow("act_notice");
    ASSERT_EQ(loadScenarioNo(1), 1);
    // The program's own resources are looked up by its instance (the fresh state clears it).
    gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    qorv::test::DialogPlayer player(headless());
    int labelPixels = 0;
    std::set<std::uint32_t> labelColours;
    bool labelIsText = true;
    int users = -1;
    RECT client{};
    player.then([&] {
        HWND notice = actNotice();
        ASSERT_NE(notice, nullptr);
        GetClientRect(notice, &client);
        users = sharedBitmapUsers(kSmallButtonsBitmap);
        const auto& desktop = platform::composeDesktop();
        POINT origin{0, 0};
        ClientToScreen(notice, &origin);
        // The label's strokes, between "に対して" and the particle, are all of one colour of their
        // own: neither the panel's nor that of the text beside them.
        const auto panel = desktop.colourAt(origin.x + 200, origin.y + 60);
        std::set<std::uint32_t> textColours;
        for (int y = 16; y < 32; ++y)
            for (int x = 144; x < 208; ++x)
                if (desktop.colourAt(origin.x + x, origin.y + y) != panel)
                    textColours.insert(desktop.colourAt(origin.x + x, origin.y + y));
        for (int y = 16; y < 32; ++y) {
            for (int x = 208; x < 272; ++x) {
                const auto colour = desktop.colourAt(origin.x + x, origin.y + y);
                if (colour == panel) continue;
                ++labelPixels;
                labelColours.insert(colour);
            }
        }
        labelIsText = std::any_of(labelColours.begin(), labelColours.end(),
                                  [&](std::uint32_t c) { return textColours.count(c) != 0; });
        shoot("act_notice.png");
        player.click(notice, 20, 90);
    });
    showDeclareWarDialog(main_, 1, 0, sj("を"), sj("通達しました。"));
    EXPECT_EQ(actNotice(), nullptr) << "closed by the click";
    EXPECT_EQ(client.right, 376);
    EXPECT_EQ(client.bottom, 112);
    EXPECT_EQ(users, 1) << "the button drawn from the shared bitmap";
    EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 0);
    EXPECT_GT(labelPixels, 20);
    EXPECT_EQ(labelColours.size(), 1u);
    EXPECT_FALSE(labelIsText);
}

// The ally of the open request, attacked by the player, declares total war: its head of state's
// dialog closes on a click, and the alliance, the trust and the request are gone.
TEST_F(ActNoticeDialogTest, TheBetrayedAllyDeclaresTotalWar) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    openMainWindow("betrayal");
    ASSERT_EQ(loadScenarioNo(1), 1);
    constexpr WORD kAlly = 3;
    setCDdiplo(0, kAlly, kRelationAlliance);
    setCDdiplo(kAlly, 0, kRelationAlliance);
    setCDconf(kAlly, 0, 60);
    setCDmPoint(kAlly, 40);
    setUDcoopRequest(0, kAlly, 1);
    setUDfGlobal(ProgressFlag::BrokenPromise);
    qorv::test::DialogPlayer player(headless());
    bool shown = false;
    player.then([&] {
        HWND dialog = shownDialog(kBetrayalTemplate);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        shoot("betrayal.png");
        player.click(dialog, 100, 40);
    });
    declareWarOnBetrayal(main_);
    EXPECT_TRUE(shown);
    EXPECT_EQ(shownDialog(kBetrayalTemplate), nullptr);
    EXPECT_EQ(getCDconf(kAlly, 0), -99);
    EXPECT_EQ(getCDdiplo(kAlly, 0), kRelationWar);
    EXPECT_EQ(getCDdiplo(0, kAlly), kRelationWar);
    EXPECT_EQ(getCDmPoint(kAlly), 99);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::BrokenPromise), 0);
    EXPECT_EQ(getUDcoopRequest(0, nullptr, nullptr), 0);
}

// What the other powers do to the player, each dialog as he sees it and answered by a click on
// its button: the surrender demand refused, the gift closed, the aid request promised (the text
// turns and only the close button is left), the reminder, and the news of a war.
TEST_F(ActNoticeDialogTest, TheOtherPowersDialogsAnswerWithTheirButtons) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    openMainWindow("power_events");
    ASSERT_EQ(loadScenarioNo(1), 1);
    gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    struct Step {
        int dialog;
        const char* shot;
        int button;
        int width;
    };
    auto answer = [&](qorv::test::DialogPlayer& player, const Step& step, bool& seen) {
        player.then([&player, step, &seen] {
            HWND dialog = shownDialog(step.dialog);
            ASSERT_NE(dialog, nullptr) << step.shot;
            RECT client{};
            GetClientRect(dialog, &client);
            EXPECT_EQ(client.right, step.width) << step.shot;
            EXPECT_EQ(client.bottom, 112) << step.shot;
            seen = true;
            shoot(step.shot);
            HWND button = GetDlgItem(dialog, step.button);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(IsWindowVisible(button)) << step.shot;
            RECT r{};
            GetWindowRect(button, &r);
            POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ScreenToClient(dialog, &at);
            player.click(dialog, at.x, at.y);
        });
    };
    bool seen[6] = {};
    {
        qorv::test::DialogPlayer player(headless());
        answer(player, {kSurrenderDemandTemplate, "surrender_demand.png", kSurrenderRefuseButton, 408},
               seen[0]);
        EXPECT_EQ(showSurrenderDemand(main_, 1), 0);
    }
    {
        qorv::test::DialogPlayer player(headless());
        answer(player, {kAircraftGiftTemplate, "aircraft_gift.png", kAircraftGiftOkButton, 408}, seen[1]);
        WORD aircraft = 0;
        while (aircraft + 1 < kUnitTypeCount && !isAircraftKind(getUDtype(aircraft)))
            ++aircraft;
        showAircraftGift(main_, 3, aircraft, 5);
    }
    {
        qorv::test::DialogPlayer player(headless());
        answer(player, {kAidRequestTemplate, "aid_request.png", kAidPromiseButton, 408}, seen[2]);
        answer(player, {kAidRequestTemplate, "aid_promised.png", kAidCloseButton, 408}, seen[3]);
        EXPECT_EQ(showAidRequest(main_, 3, kAidAsked), 1);
    }
    {
        qorv::test::DialogPlayer player(headless());
        answer(player, {kAidRequestTemplate, "aid_reminder.png", kAidCloseButton, 408}, seen[4]);
        EXPECT_EQ(showAidRequest(main_, 3, kAidReminded), 0);
    }
    {
        qorv::test::DialogPlayer player(headless());
        answer(player, {kRelationNewsTemplate, "war_declared.png", kRelationNewsOkButton, 376}, seen[5]);
        showRelationNews(main_, 1, kWarDeclared);
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
    EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 0);
    EXPECT_EQ(getGameResult(), 0);
}

} // namespace
