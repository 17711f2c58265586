// The national-affairs commands over the regular game's data, as the player meets them: the policy
// menu with its daily limits, the budget bar of public investment and technology development,
// conscription, and intelligence with its count of uses. The shots go to the test output for a
// person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/unit_lists.h"
#include "national_screens.h"
#include "nations/commander_card.h"
#include "nations/national_affairs.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shell/notices.h"
#include "strategy/event_messages.h"
#include "support/env_guard.h"
#include "support/window_pixels.h"

namespace {

using qorv::test::shownDialog;

// The policy dialog's bar: cell n (0..9) spans x 16 + 16n .. 31 + 16n at y 56..71; a click at x
// gives x / 16 steps.
constexpr int barX(int steps) {
    return 16 * steps + 8;
}
constexpr int kBarY = 62;

class NationalAffairsScreensTest : public qorv::test::NationalScreensTest {
  protected:
    void open(const char* scratch) { openRegularGame(scratch); }
    // A drag with the left button held from one x of the bar to another.
    void drag(HWND dialog, int fromX, int toX) {
        POINT a{fromX, kBarY}, b{toX, kBarY};
        ClientToScreen(dialog, &a);
        ClientToScreen(dialog, &b);
        auto& backend = headless();
        using K = platform::InputEvent::Kind;
        const std::uint64_t t = backend.now();
        backend.injectAt(t, {K::MouseMove, a.x, a.y, 0, 0, {}});
        backend.injectAt(t, {K::MouseDown, a.x, a.y, 0, 0, {}});
        const int step = toX < fromX ? -8 : 8;
        for (int x = a.x + step; step < 0 ? x > b.x : x < b.x; x += step)
            backend.injectAt(t + 1, {K::MouseMove, x, a.y, 0, 0, {}});
        backend.injectAt(t + 1, {K::MouseMove, b.x, b.y, 0, 0, {}});
        backend.injectAt(t + 2, {K::MouseUp, b.x, b.y, 0, 0, {}});
    }
    // Picks the policy menu's item, then plays the dialog's steps.
    int policy(int item, const std::function<void(qorv::test::DialogPlayer&)>& steps) {
        qorv::test::DialogPlayer player(headless());
        player.then([item] { qorv::test::clickMenuItem(GetActiveWindow(), item); });
        steps(player);
        return showNationalPolicyMenu(main_, 0);
    }
};

// At morale 95 a full bar of public investment costs 20,000 P and the morale stops at 99; the
// day's investment is then spent, and a second one only shows the notice.
TEST_F(NationalAffairsScreensTest, PublicInvestmentFillsTheBarAndStopsAt99) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("investment");
    setCDmPoint(0, 95);
    setCDcPoint(0, 50000);
    const int ran = policy(0, [&](qorv::test::DialogPlayer& player) {
        player.then([&] {
            HWND dialog = shownDialog(kPolicyTemplate);
            ASSERT_NE(dialog, nullptr);
            player.click(dialog, barX(10), kBarY);
        });
        player.then([&] {
            qorv::test::shootNations("policy_investment.png");
            press(player, shownDialog(kPolicyTemplate), kPolicyDecideButton);
        });
    });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(getCDmPoint(0), 99);
    EXPECT_EQ(getCDcPoint(0), 30000u);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::InvestedToday), 1);
    // The second use of the day: the notice's OK, nothing bought.
    bool noticed = false;
    setCDmPoint(0, 50);
    const int again = policy(0, [&](qorv::test::DialogPlayer& player) {
        player.then([&] {
            HWND notice = shownDialog(kNoticeTemplate);
            noticed = notice != nullptr;
            if (notice != nullptr) PostMessageA(notice, WM_COMMAND, kNoticeOkId, 0);
        });
    });
    EXPECT_EQ(again, 0);
    EXPECT_TRUE(noticed);
    EXPECT_EQ(getCDmPoint(0), 50);
    EXPECT_EQ(getCDcPoint(0), 30000u);
}

// The bar does not rise past what the points pay for, and lowering it by a drag gives back
// exactly the cells taken off; technology gains what the bar shows when decided.
TEST_F(NationalAffairsScreensTest, TheBarStaysWithinThePointsAndRefundsExactly) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("technology");
    setCDcPoint(0, 5500);
    setCDsPoint(0, 100);
    const int ran = policy(1, [&](qorv::test::DialogPlayer& player) {
        player.then([&] { player.click(shownDialog(kPolicyTemplate), barX(10), kBarY); }); // 10,000: no
        player.then([&] { player.click(shownDialog(kPolicyTemplate), barX(5), kBarY); });  // 5,000
        player.then([&] { player.click(shownDialog(kPolicyTemplate), barX(6), kBarY); });  // 6,000: no
        player.then([&] { drag(shownDialog(kPolicyTemplate), barX(5), barX(2)); });        // back to 2
        player.then([&] {
            qorv::test::shootNations("policy_technology.png");
            press(player, shownDialog(kPolicyTemplate), kPolicyDecideButton);
        });
    });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(getCDsPoint(0), 102);
    EXPECT_EQ(getCDcPoint(0), 3500u);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::DevelopedToday), 1);
    // 取消 keeps everything and leaves the day's development unused.
    resetUDfGlobal(ProgressFlag::DevelopedToday);
    const int cancelled = policy(1, [&](qorv::test::DialogPlayer& player) {
        player.then([&] { player.click(shownDialog(kPolicyTemplate), barX(3), kBarY); });
        player.then([&] { press(player, shownDialog(kPolicyTemplate), kPolicyCancelButton); });
    });
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(getCDsPoint(0), 102);
    EXPECT_EQ(getCDcPoint(0), 3500u);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::DevelopedToday), 0);
}

// Conscription calls up morale × 25 men at the cost of 10 morale; at morale 0 nobody comes, and the
// day's conscription is still used.
TEST_F(NationalAffairsScreensTest, ConscriptionCallsUpMoraleTimes25) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("conscription");
    struct Case {
        WORD morale;
        DWORD reservists;
        DWORD after;
        WORD moraleAfter;
    };
    const Case cases[] = {{40, 1000, 2000, 30}, {0, 1000, 1000, 0}, {99, 998000, 999999, 89}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.morale);
        resetUDfGlobal(ProgressFlag::ConscriptedToday);
        setCDmPoint(0, c.morale);
        setCDreservist(0, c.reservists);
        const int ran = policy(2, [&](qorv::test::DialogPlayer& player) {
            player.then([&] { press(player, shownDialog(kDraftTemplate), kDraftRunButton); });
            player.then([&] {
                if (c.morale == 40) qorv::test::shootNations("conscription.png");
                press(player, shownDialog(kDraftTemplate), kDraftConfirmButton);
            });
        });
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(getCDreservist(0), c.after);
        EXPECT_EQ(getCDmPoint(0), c.moraleAfter);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::ConscriptedToday), 1);
    }
}

// Five uses of intelligence a day: with the first four counted the fifth is made (20 P); once the
// fifth is counted a sixth only shows the notice.
TEST_F(NationalAffairsScreensTest, TheFifthIntelligenceUseIsAllowedAndTheSixthRefused) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("intelligence");
    for (std::size_t i = 0; i < 4; ++i)
        setUDfGlobal(kIntelligenceUseFlags[i]);
    // No discovery is due on the regular game's first day.
    setCDcPoint(0, 1000);
    qorv::test::DialogPlayer player(headless());
    bool menu = false;
    player.then([&] {
        // The country line menu: the first country offered.
        HWND top = GetActiveWindow();
        menu = top != nullptr && top != main_;
        player.click(top, 40, 26);
    });
    // The spy's report, a page at a time.
    player.then([&] {
        qorv::test::shootNations("intelligence.png");
        HWND top = GetActiveWindow();
        if (top != nullptr && top != main_) player.click(top, 8, 8);
    });
    for (int page = 0; page < 3; ++page)
        player.then([&] {
            HWND top = GetActiveWindow();
            if (top != nullptr && top != main_) player.click(top, 8, 8);
        });
    EXPECT_EQ(doIntelligence(main_), 1);
    EXPECT_TRUE(menu);
    EXPECT_EQ(getCDcPoint(0), 980u);
    setUDfGlobal(ProgressFlag::IntelligenceUse5);
    bool noticed = false;
    qorv::test::DialogPlayer second(headless());
    second.then([&] {
        HWND notice = shownDialog(kNoticeTemplate);
        noticed = notice != nullptr;
        if (notice != nullptr) PostMessageA(notice, WM_COMMAND, kNoticeOkId, 0);
    });
    EXPECT_EQ(doIntelligence(main_), 0);
    EXPECT_TRUE(noticed);
    EXPECT_EQ(getCDcPoint(0), 980u);
}

} // namespace

namespace {

// A commander who leads a fleet is dismissed from it after the question, his card beside the list;
// the list then stays for the next choice, and a right click ends the command.
TEST_F(NationalAffairsScreensTest, ACommanderLeadingAFleetIsDismissedAfterTheQuestion) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("appointment");
    std::array<BYTE, 256> list{};
    const int n = getADlistFree(0, list);
    int row = -1;
    for (int i = 0; i < n && i < 7 && row < 0; ++i)
        if (searchADnoFleet(list[static_cast<std::size_t>(i)]) < kNoFleet) row = i;
    ASSERT_GE(row, 0) << "no commander of the player leads a fleet";
    const BYTE commander = list[static_cast<std::size_t>(row)];
    const WORD fleet = searchADnoFleet(commander);
    qorv::test::DialogPlayer player(headless());
    bool asked = false;
    player.then([&player, row] { player.click(GetActiveWindow(), 60, 24 + 16 * row + 8); });
    player.then([&] {
        HWND question = shownDialog(kYesNoTemplate);
        asked = question != nullptr;
        qorv::test::shootNations("appointment.png");
        if (question != nullptr) press(player, question, kYesId);
    });
    player.then([&player] {
        HWND menu = GetActiveWindow();
        RECT r{};
        GetClientRect(menu, &r);
        player.click(menu, r.right / 2, r.bottom / 2, 1);
    });
    showCommanderAppointment(main_, 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(getFDnoAdmiral(0, fleet), 0);
    EXPECT_EQ(searchADnoFleet(commander), kNoFleet);
}

// The commander list's name and post columns: a full name leaves a blank cell before the fleet it
// leads, and the fleet's name is shown whole ("第１航空艦隊", not "第１航空艦").
TEST_F(NationalAffairsScreensTest, TheCommanderListShowsNameAndFleetApartAndWhole) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("appointment_columns");
    constexpr int kRowX = 8, kPostX = kRowX + 96, kGutter = 6;
    std::array<BYTE, 256> list{};
    const int n = getADlistFree(0, list);
    int row = -1;
    for (int i = 0; i < n && i < 7 && row < 0; ++i) {
        const BYTE c = list[static_cast<std::size_t>(i)];
        if (searchADnoFleet(c) < kNoFleet && strnlen(reinterpret_cast<const char*>(pgetADname(c)), 16) >= 12)
            row = i;
    }
    ASSERT_GE(row, 0) << "no commander of the player with a full name leads a fleet";
    setFDsName(0, searchADnoFleet(list[static_cast<std::size_t>(row)]), sj("第１航空艦隊"));
    qorv::test::DialogPlayer player(headless());
    std::vector<COLORREF> shown;
    COLORREF ground = 0;
    const int top = 24 + 16 * row;
    player.then([&] {
        HWND menu = GetActiveWindow();
        shown = qorv::test::windowPixels(menu, 0, top, 216, 16);
        ground = shown[static_cast<std::size_t>(kRowX + 204)];
        qorv::test::shootNations("appointment_columns.png");
        RECT r{};
        GetClientRect(menu, &r);
        player.click(menu, r.right / 2, r.bottom / 2, 1);
    });
    showCommanderAppointment(main_, 0);
    ASSERT_EQ(shown.size(), 216u * 16u);
    bool lastGlyph = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = kPostX - kGutter; x < kPostX; ++x)
            ASSERT_EQ(shown[static_cast<std::size_t>(y * 216 + x)], ground) << "ink at " << x << ", " << y;
        // The sixth character of the fleet's name.
        for (int x = kPostX + 82; x < kPostX + 94; ++x)
            lastGlyph = lastGlyph || shown[static_cast<std::size_t>(y * 216 + x)] != ground;
    }
    EXPECT_TRUE(lastGlyph);
}

} // namespace

namespace {

// The first threshold a value reaches gives its grade; below the fourth it is Ｅ.
TEST(CommanderCardTest, AGradeIsTheFirstThresholdTheValueReaches) {
    const BYTE evasion[4] = {30, 25, 20, 15};
    const std::pair<BYTE, const char*> cases[] = {{30, "Ａ"}, {29, "Ｂ"}, {25, "Ｂ"}, {20, "Ｃ"},
                                                  {15, "Ｄ"}, {14, "Ｅ"}, {0, "Ｅ"},  {255, "Ａ"}};
    for (const auto& [value, grade] : cases)
        EXPECT_EQ(skillGrade(value, evasion), sj(grade)) << int(value);
}

} // namespace

namespace {

// On its date LAM comes to light before any choice: the use counts (1), its flag is set, no country
// is asked for and no point is spent.
TEST_F(NationalAffairsScreensTest, ADiscoveryOnItsDateUsesATurnAndNoPoints) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("discovery");
    const GameDate due{18, 12, 1, 6, 0, 0};
    setUDdate(&due);
    resetUDfGlobal(ProgressFlag::LosAlamosFound);
    setCDstatus(1, 1);
    setCDcPoint(0, 1000);
    const WORD lam = getEventBaseRef("LAM");
    ASSERT_LT(lam, getSDnumBase());
    setBDstatus(lam, static_cast<BYTE>(getBDstatus(lam) | 0x08));
    // The story's report of the discovery comes up as a message; it and whatever follows are
    // clicked away.
    qorv::test::DialogPlayer player(headless());
    bool reported = false;
    for (int page = 0; page < 4; ++page)
        player.then([&player, &reported, page, this] {
            HWND top = GetActiveWindow();
            if (page == 0) {
                reported = shownDialog(kMessageTemplate) != nullptr;
                qorv::test::shootNations("discovery.png");
            }
            if (top != nullptr && top != main_) player.click(top, 8, 8);
        });
    EXPECT_EQ(doIntelligence(main_), 1);
    EXPECT_TRUE(reported);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::LosAlamosFound), 1);
    EXPECT_EQ(getBDstatus(lam) & 0x08, 0);
    EXPECT_EQ(getCDcPoint(0), 1000u);
}

} // namespace

namespace {

// Shift alone is no developer's key: with developer mode off the day's investment and the sixth
// intelligence use are still refused.
TEST_F(NationalAffairsScreensTest, ShiftWithoutDeveloperModeKeepsTheDailyLimits) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("shift_limits");
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    platform::setKeyDown(VK_SHIFT, true);
    setUDfGlobal(ProgressFlag::InvestedToday);
    setUDfGlobal(ProgressFlag::IntelligenceUse5);
    setCDmPoint(0, 50);
    setCDcPoint(0, 50000);
    int notices = 0;
    const auto acknowledge = [&] {
        HWND notice = shownDialog(kNoticeTemplate);
        notices += notice != nullptr ? 1 : 0;
        if (notice != nullptr) PostMessageA(notice, WM_COMMAND, kNoticeOkId, 0);
    };
    EXPECT_EQ(policy(0, [&](qorv::test::DialogPlayer& player) { player.then(acknowledge); }), 0);
    qorv::test::DialogPlayer player(headless());
    player.then(acknowledge);
    EXPECT_EQ(doIntelligence(main_), 0);
    platform::setKeyDown(VK_SHIFT, false);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(getCDmPoint(0), 50);
    EXPECT_EQ(getCDcPoint(0), 50000u);
}

} // namespace
