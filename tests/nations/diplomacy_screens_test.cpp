// The diplomacy screen over the regular game's data, as the player meets it: the relation table
// behind dialog 129, the act menu of a country's row with the acts its relation offers, the points
// each act reserves and gives back, and the once-a-day limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "national_screens.h"
#include "nations/diplomacy_menu.h"
#include "nations/diplomatic_acts.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/desktop.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shell/notices.h"
#include "support/env_guard.h"
#include "support/scripted_random.h"

namespace {

using qorv::test::shownDialog;

constexpr WORD kEnemy = 1;
constexpr WORD kNeutral = 2;

class DiplomacyScreensTest : public qorv::test::NationalScreensTest {
  protected:
    void open(const char* scratch) {
        openRegularGame(scratch);
        for (auto [other, relation] :
             {std::pair{kEnemy, kRelationWar}, std::pair{kNeutral, kRelationNeutral}}) {
            setCDdiplo(0, other, relation);
            setCDdiplo(other, 0, relation);
        }
    }
    // A click on the country's row button, then on the act of the menu it opens.
    static void chooseAct(qorv::test::DialogPlayer& player, WORD country, int act) {
        player.then([&player, country] {
            HWND dialog = shownDialog(kDiplomacyTemplate);
            ASSERT_NE(dialog, nullptr);
            press(player, dialog, kDiplomacyFirstRowButton + country - 1);
        });
        player.then([act] { qorv::test::clickMenuItem(GetActiveWindow(), act); });
    }
    static void end(qorv::test::DialogPlayer& player, int button) {
        player.then([&player, button] { press(player, shownDialog(kDiplomacyTemplate), button); });
    }
};

// Peace with an enemy reserves 2,000 P and an alliance with a neutral 5,000; 取り消し on the first
// row gives its 2,000 back, and 取消 every reservation left: the points end as they began and no
// act is carried out.
TEST_F(DiplomacyScreensTest, CancellingGivesEveryReservationBack) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_cancel");
    setCDcPoint(0, 10000);
    qorv::test::DialogPlayer player(headless());
    DWORD afterBoth = 0, afterUndo = 0;
    chooseAct(player, kEnemy, kActPeace);
    chooseAct(player, kNeutral, kActAlliance);
    player.then([&] {
        afterBoth = getCDcPoint(0);
        qorv::test::shootNations("diplomacy.png");
    });
    chooseAct(player, kEnemy, kActNone);
    player.then([&] { afterUndo = getCDcPoint(0); });
    end(player, kDiplomacyCancelButton);
    EXPECT_EQ(showDiplomacyMenu(main_), 0);
    EXPECT_EQ(afterBoth, 3000u);
    EXPECT_EQ(afterUndo, 5000u);
    EXPECT_EQ(getCDcPoint(0), 10000u);
    EXPECT_EQ(getCDdiplo(0, kEnemy), kRelationWar);
    EXPECT_EQ(getCDdiplo(0, kNeutral), kRelationNeutral);
}

// An alliance the points cannot pay for only shows what is missing, however often it is tried:
// the points stay, the row stays empty.
TEST_F(DiplomacyScreensTest, AnActThePointsCannotPayForChangesNothing) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_short");
    setCDcPoint(0, 4000);
    qorv::test::DialogPlayer player(headless());
    int notices = 0;
    player.then([&player] {
        press(player, shownDialog(kDiplomacyTemplate), kDiplomacyFirstRowButton + kNeutral - 1);
    });
    for (int attempt = 0; attempt < 2; ++attempt) {
        player.then([] { qorv::test::clickMenuItem(GetActiveWindow(), kActAlliance); });
        player.then([&] {
            HWND notice = shownDialog(kNoticeTemplate);
            if (notice != nullptr) {
                ++notices;
                PostMessageA(notice, WM_COMMAND, kNoticeOkId, 0);
            }
        });
    }
    // The menu is still up: closed with a right click.
    player.then([&player] {
        HWND menu = GetActiveWindow();
        RECT r{};
        GetClientRect(menu, &r);
        player.click(menu, r.right / 2, r.bottom / 2, 1);
    });
    end(player, kDiplomacyDecideButton);
    EXPECT_EQ(showDiplomacyMenu(main_), 0);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(getCDcPoint(0), 4000u);
    EXPECT_EQ(getCDdiplo(0, kNeutral), kRelationNeutral);
}

// The act menu offers by the relation: to an ally only war, cancelling, aid and 取り消し; to an
// enemy peace, alliance, aid, the recommendation, surrender and 取り消し; to a neutral war,
// alliance, aid and 取り消し, but no war on or before 16/11/30.
TEST_F(DiplomacyScreensTest, TheActMenuOffersWhatTheRelationAllows) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_masks");
    setCDdiplo(0, 3, kRelationAlliance);
    setCDdiplo(3, 0, kRelationAlliance);
    struct Case {
        WORD country;
        GameDate date;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {3, {16, 12, 1, 6, 0, 0}, 0x80000000u | 0x10000000u | 0x08000000u | 0x01000000u},
        {kEnemy,
         {16, 12, 1, 6, 0, 0},
         0x40000000u | 0x20000000u | 0x08000000u | 0x04000000u | 0x02000000u | 0x01000000u},
        {kNeutral, {16, 12, 1, 6, 0, 0}, 0x80000000u | 0x20000000u | 0x08000000u | 0x01000000u},
        {kNeutral, {16, 11, 30, 6, 0, 0}, 0x20000000u | 0x08000000u | 0x01000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        setUDdate(&c.date);
        std::uint32_t mask = 0;
        qorv::test::DialogPlayer player(headless());
        player.then([&player, &c] {
            press(player, shownDialog(kDiplomacyTemplate), kDiplomacyFirstRowButton + c.country - 1);
        });
        player.then([&player, &mask] {
            mask = qorv::test::lastDrawnMenu().mask;
            HWND menu = GetActiveWindow();
            RECT r{};
            GetClientRect(menu, &r);
            player.click(menu, r.right / 2, r.bottom / 2, 1);
        });
        end(player, kDiplomacyCancelButton);
        EXPECT_EQ(showDiplomacyMenu(main_), 0);
        EXPECT_EQ(mask, c.mask);
    }
}

// Once the day's diplomacy is done only the notice comes.
TEST_F(DiplomacyScreensTest, ASecondUseOnADayOnlyShowsTheNotice) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_twice");
    setUDfGlobal(ProgressFlag::DiplomacyUsedToday);
    bool noticed = false, dialog = false;
    qorv::test::DialogPlayer player(headless());
    player.then([&] {
        dialog = shownDialog(kDiplomacyTemplate) != nullptr;
        HWND notice = shownDialog(kNoticeTemplate);
        noticed = notice != nullptr;
        if (notice != nullptr) PostMessageA(notice, WM_COMMAND, kNoticeOkId, 0);
    });
    EXPECT_EQ(showDiplomacyMenu(main_), 0);
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(dialog);
}

} // namespace

namespace {

// Shift alone is no developer's key: the relation table shows its words, pixel for pixel as without
// Shift.
TEST_F(DiplomacyScreensTest, ShiftWithoutDeveloperModeShowsTheRelationWords) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_shift");
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    std::vector<std::uint32_t> tables[2];
    for (int shift = 0; shift < 2; ++shift) {
        platform::setKeyDown(VK_SHIFT, shift == 1);
        qorv::test::DialogPlayer player(headless());
        player.then([&, shift] {
            const auto desktop = platform::composeDesktop();
            POINT origin{16, 180};
            ClientToScreen(main_, &origin);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 440; ++x)
                    tables[shift].push_back(desktop.colourAt(origin.x + x, origin.y + y));
        });
        end(player, kDiplomacyCancelButton);
        EXPECT_EQ(showDiplomacyMenu(main_), 0);
    }
    platform::setKeyDown(VK_SHIFT, false);
    ASSERT_FALSE(tables[0].empty());
    EXPECT_EQ(tables[0], tables[1]);
}

// War on a neutral chosen in the act menu and carried out on 決定 (a war costs no points): the
// notice of the act (dialog 130) comes over the map and closes on its button, the relation is war
// both ways, and the answer 1 tells the map command to use up the day's diplomacy.
TEST_F(DiplomacyScreensTest, DecidingCarriesTheActOutWithItsNotice) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_decide");
    constexpr WORD kMinor = 7;
    setCDdiplo(0, kMinor, kRelationNeutral);
    setCDdiplo(kMinor, 0, kRelationNeutral);
    setCDstatus(kMinor, 1);
    const GameDate date{16, 12, 8, 6, 0, 0};
    setUDdate(&date);
    resetUDfGlobal(ProgressFlag::DiplomacyUsedToday);
    setCDcPoint(0, 10000);
    qorv::test::DialogPlayer player(headless());
    DWORD reserved = 0;
    bool noticeShown = false;
    chooseAct(player, kMinor, kActWar);
    player.then([&] { reserved = getCDcPoint(0); });
    end(player, kDiplomacyDecideButton);
    player.then([&] {
        HWND notice = shownDialog(kActNoticeTemplate);
        ASSERT_NE(notice, nullptr);
        noticeShown = true;
        qorv::test::shootNations("diplomacy_war_notice.png");
        press(player, notice, kActNoticeOkId);
    });
    EXPECT_EQ(showDiplomacyMenu(main_), 1);
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(reserved, 10000u);
    EXPECT_EQ(getCDcPoint(0), 10000u);
    EXPECT_EQ(getCDdiplo(0, kMinor), kRelationWar);
    EXPECT_EQ(getCDdiplo(kMinor, 0), kRelationWar);
}

std::vector<std::string> gNotices;

const DiplomaticActCalls kQuietActs = {
    .showPortraitMessage = [](HWND, int, const char*) {},
    .showMessageDialog = [](HWND, const char*, const char*) {},
    .showDeclareWarDialog =
        [](HWND, WORD country, int kind, const char*, const char* outcome) {
            gNotices.push_back(std::to_string(country) + " " + std::to_string(kind) + " " + outcome);
        },
    .makeCompOperationPlan = [](WORD) {},
    .launchCompOffensive = [](WORD) { return 0; },
};

// Peace offered to country 6 at war: its confidence (70, or 60 on the first phase) and its
// commander leading no fleet raise flag 66, under which the peace succeeds without a roll (and
// spends the flag); one point short, the peace fails, also without a roll, and the pending mark is
// spent all the same.
TEST_F(DiplomacyScreensTest, PeaceWithCountry6HangsOnItsConfidence) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_country6");
    setDiplomaticActCallsForTest(&kQuietActs);
    constexpr WORD kCountry6 = 6;
    struct Case {
        BYTE phase;
        int confidence;
        bool peace;
    };
    for (const Case& c : {Case{1, 70, true}, Case{1, 69, false}, Case{0, 60, true}, Case{0, 59, false}}) {
        SCOPED_TRACE(std::to_string(c.phase) + " " + std::to_string(c.confidence));
        setCDstatus(kCountry6, 1);
        setCDdiplo(0, kCountry6, kRelationWar);
        setCDdiplo(kCountry6, 0, kRelationWar);
        setCDconf(kCountry6, 0, static_cast<signed char>(c.confidence));
        setUDphase(c.phase);
        resetUDfGlobal(ProgressFlag::Country6Peace);
        gNotices.clear();
        DiplomacyActionRow rows[kDiplomacyRows] = {};
        for (auto& row : rows)
            row.kind = kActNone;
        rows[kCountry6].kind = kActPeace;
        qorv::test::ScriptedRandom none({});
        runDiplomacyActions(main_, 0, rows);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::Country6Peace), 0);
        EXPECT_EQ(getCDdiplo(0, kCountry6), c.peace ? kRelationNeutral : kRelationWar);
        ASSERT_EQ(gNotices.size(), 1u);
        EXPECT_FALSE(country6ActPending());
    }
    resetUDfGlobal(ProgressFlag::Country6Peace);
    setDiplomaticActCallsForTest(nullptr);
}

// Peace offered to country 1 at war, with the joining allowed (flag 147), its commander alive,
// WST not the player's and its confidence at 75: country 1 joins (flag 65) in place of the act,
// which is not carried out. At 74 the peace is offered as any other.
TEST_F(DiplomacyScreensTest, Country1JoinsInPlaceOfThePeace) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    open("diplomacy_joining");
    setDiplomaticActCallsForTest(&kQuietActs);
    for (int confidence : {74, 75}) {
        SCOPED_TRACE(confidence);
        setCDdiplo(0, 1, kRelationWar);
        setCDdiplo(1, 0, kRelationWar);
        setCDconf(1, 0, static_cast<signed char>(confidence));
        setUDfGlobal(ProgressFlag::AmericaJoiningAllowed);
        resetUDfGlobal(ProgressFlag::AmericaJoined);
        gNotices.clear();
        DiplomacyActionRow rows[kDiplomacyRows] = {};
        for (auto& row : rows)
            row.kind = kActNone;
        rows[1].kind = kActPeace;
        qorv::test::ScriptedRandom draws({100});
        runDiplomacyActions(main_, 0, rows);
        const bool joined = confidence >= 75;
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::AmericaJoined), joined ? 1 : 0);
        EXPECT_EQ(gNotices.size(), joined ? 0u : 1u);
        EXPECT_EQ(draws.left(), joined ? 1u : 0u);
    }
    resetUDfGlobal(ProgressFlag::AmericaJoiningAllowed);
    resetUDfGlobal(ProgressFlag::AmericaJoined);
    setDiplomaticActCallsForTest(nullptr);
}

} // namespace
