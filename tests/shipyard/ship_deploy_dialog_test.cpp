// The ship deployment page's upkeep of the squadron it shows: when the page leaves a squadron (for
// another, or on 決定) a squadron left without ships goes, but one whose members are air groups
// rather than ships is only looked at and keeps them. The production pages of the ship and air
// dialogs show the points an order spends. The division page sends back only the country's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command/deployment_frame.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shipyard/deployment_dialogs.h"
#include "shipyard/deployment_rules.h"
#include "shipyard/production_page.h"
#include "strategy/fleet_organisation.h"
#include "support/notice_fixture.h"
#include "support/window_pixels.h"

namespace {

namespace unit = qorv::test::campaign_unit;

constexpr WORD kHome = 0;

class ShipDeployTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        clearForces();
        setCDnoBase(0, kHome);
    }
    void TearDown() override {
        headless().clearScheduled();
        NoticeTest::TearDown();
    }

    // The page of the open tab dialog made from the template.
    static HWND pageOf(int templateId) {
        for (HWND w = GetWindow(deployTabWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (dialogTemplateId(w) == templateId) return w;
        return nullptr;
    }
    // The deployment page among the tab dialog's children.
    static HWND deployPage() { return pageOf(kShipDeployPage); }
    // The combo's entry picked as the player's click on it does.
    static void choose(int id, int index) {
        HWND page = deployPage();
        SendDlgItemMessageA(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    static int comboCount(int id) {
        return static_cast<int>(SendDlgItemMessageA(deployPage(), id, CB_GETCOUNT, 0, 0));
    }

    // A squadron of the carriers' kind in port at the home base, outside any fleet.
    static WORD carrierSquadron() {
        return squadronInPort(0, kHome, squadronKindOf(getUDtype(unit::kCarrier)));
    }
};

TEST_F(ShipDeployTest, ASquadronLeftIsKeptOnlyWhileSomethingBelongsToIt) {
    struct Case {
        const char* name;
        bool airGroup;   // the squadron's member is an air group rather than no one
        bool thenAccept; // 決定 leaves it; otherwise the page shows the new-squadron entry next
        bool kept;
    };
    const Case kCases[] = {
        {"an air group's squadron, then 決定", true, true, true},
        {"an air group's squadron, then another squadron", true, false, true},
        {"an empty squadron, then 決定", false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        // An idle carrier puts the carriers' kind on the page.
        newReserveShip(0, unit::kCarrier);
        const WORD squadron = carrierSquadron();
        WORD group = kNoTroopNumber;
        if (c.airGroup) {
            group = newTroopData(0, kNoSquadron, unit::kFighter);
            EXPECT_EQ(joinTDtoCorps(nullptr, 0, squadron, group, 0), 1);
        }
        const std::vector<BYTE> kinds = deploymentKinds(0);
        const auto carrierKind = static_cast<int>(
            std::find(kinds.begin(), kinds.end(), getUDtype(unit::kCarrier)) - kinds.begin());
        ASSERT_LT(static_cast<std::size_t>(carrierKind), kinds.size());
        int squadronEntries = 0;
        std::uint64_t at = 0;
        later(at += 30, [&](HWND) { choose(kShipKindBox, carrierKind); });
        // The box lists 新規戦隊 and then the squadron.
        later(at += 30, [&](HWND) {
            squadronEntries = comboCount(kSquadronBox);
            choose(kSquadronBox, 1);
        });
        if (!c.thenAccept) later(at += 30, [&](HWND) { choose(kSquadronBox, 0); });
        later(at += 30, [&](HWND) { pressItem(deployPage(), kShipAccept); });
        openShipDeployDialog(main_, 0);
        EXPECT_EQ(deployTabWindow(), nullptr);
        EXPECT_EQ(squadronEntries, 2);
        EXPECT_EQ(checkCpDexistence(0, squadron), c.kept ? 1 : 0);
        if (c.airGroup) {
            EXPECT_EQ(checkTDexistence(0, group), 1);
            EXPECT_EQ(getTDnoCorps(0, group), squadron) << "the air group still names its squadron";
        }
    }
}

// The keyboard at the dialog: Return is the shown page's 決定 (the empty squadron it leaves goes),
// Escape its 取消 (the forces as they were, the squadron with them).
TEST_F(ShipDeployTest, ReturnIsThePagesDecideAndEscapeItsCancel) {
    const struct {
        const char* name;
        int vk;
        bool kept;
    } kCases[] = {{"Return", VK_RETURN, false}, {"Escape", VK_ESCAPE, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        newReserveShip(0, unit::kCarrier);
        const WORD squadron = carrierSquadron();
        const std::vector<BYTE> kinds = deploymentKinds(0);
        const auto carrierKind = static_cast<int>(
            std::find(kinds.begin(), kinds.end(), getUDtype(unit::kCarrier)) - kinds.begin());
        std::uint64_t at = 0;
        later(at += 30, [&](HWND) { choose(kShipKindBox, carrierKind); });
        later(at += 30, [&](HWND) { choose(kSquadronBox, 1); });
        later(at += 30, [&](HWND) {
            using K = platform::InputEvent::Kind;
            headless().injectAt(headless().now(), {K::KeyDown, 0, 0, 0, c.vk, {}});
            headless().injectAt(headless().now() + 1, {K::KeyUp, 0, 0, 0, c.vk, {}});
        });
        // Should the key go astray, the dialog's close box ends it.
        later(at += 300, [&](HWND) {
            if (HWND tab = deployTabWindow()) PostMessageA(tab, WM_CLOSE, 0, 0);
        });
        const std::uint64_t start = headless().now();
        openShipDeployDialog(main_, 0);
        headless().clearScheduled();
        EXPECT_LT(headless().now() - start, at - 100) << "the key did not close the dialog";
        EXPECT_EQ(checkCpDexistence(0, squadron), c.kept ? 1 : 0);
    }
}

// The capital's list shows the allies' divisions beside the country's own: "←" sends back only its
// own, into the reservists, and says why it leaves an ally's where it is.
TEST_F(ShipDeployTest, OnlyTheCountrysOwnDivisionGoesBackAndAnAllysIsRefusedWithANotice) {
    constexpr WORD kBritain = 2;
    struct Case {
        const char* name;
        WORD country;
        WORD type;
        bool sentBack;
        std::vector<std::string> shown;
    };
    const Case kCases[] = {
        {"Japan's own", 0, unit::kInfantry, true, {}},
        {"Britain's", kBritain, unit::kUkInfantry, false, {"notice: 他国の師団は戻せません"}}};
    setCDnoCapital(0, kHome);
    setCDdiplo(0, kBritain, kRelationAlliance);
    setCDdiplo(kBritain, 0, kRelationAlliance);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clearForces();
        headless().clearDebugLog();
        setCDreservist(0, 0);
        const WORD division = newTroopData(c.country, kHome, c.type);
        ASSERT_NE(division, kNoTroopNumber);
        setTDtype(c.country, division, kAtBaseType);
        setTDendurance(c.country, division, 0, 500);
        std::uint64_t at = 0;
        // The list's first row, then "←".
        later(at += 30, [](HWND) { clickClient(pageOf(kDivisionDeployPage), 224, 31); });
        later(at += 30, [](HWND) { pressItem(pageOf(kDivisionDeployPage), kDivisionReturn); });
        if (!c.shown.empty()) later(at += 30, [](HWND notice) { pressItem(notice, kNoticeOkId); });
        later(at += 30, [](HWND) { pressItem(pageOf(kDivisionDeployPage), kDivisionAccept); });
        openDivisionDeployDialog(main_, 0);
        headless().clearScheduled();
        EXPECT_EQ(deployTabWindow(), nullptr);
        EXPECT_EQ(checkTDexistence(c.country, division), c.sentBack ? 0 : 1);
        EXPECT_EQ(getCDreservist(0), c.sentBack ? 500u : 0u);
        EXPECT_EQ(shownNotices(), c.shown);
    }
}

// Both production pages show the country's national points and this month's industrial points
// under their lists, the figures an order is refused for.
TEST_F(ShipDeployTest, TheProductionPagesShowThePointsAnOrderSpends) {
    struct Case {
        const char* name;
        void (*open)(HWND, int);
        int page;
        int close; // the page's 取消
    };
    const Case kCases[] = {{"ships", openShipDeployDialog, kShipConstructionPage, kBuildClose},
                           {"aircraft", openAirDeployDialog, kAirProductionPage, kAirOrderClose}};
    static constexpr int kWidth = 296;
    // The strip as the page shows it for the country's points; the blank background when blank.
    const auto strip = [&](const Case& c, DWORD national, WORD industrial, bool blank) {
        setCDcPoint(0, national);
        setCDprofPoint(0, industrial);
        std::vector<COLORREF> pixels;
        later(30, [&](HWND) {
            // The page's tab chosen: it alone is shown.
            HWND page = nullptr;
            for (HWND w = GetWindow(deployTabWindow(), GW_CHILD); w != nullptr;
                 w = GetWindow(w, GW_HWNDNEXT)) {
                if (dialogTemplateId(w) == c.page) page = w;
                if (dialogTemplateId(w) != 0)
                    ShowWindow(w, dialogTemplateId(w) == c.page ? SW_SHOW : SW_HIDE);
            }
            ASSERT_NE(page, nullptr);
            InvalidateRect(page, nullptr, FALSE);
            UpdateWindow(page);
            pixels = blank ? qorv::test::referencePixels(page, 8, kPointsLineY, kWidth, 16,
                                                         [] { fillWinBack(8, kPointsLineY, kWidth, 16); })
                           : qorv::test::windowPixels(page, 8, kPointsLineY, kWidth, 16);
            pressItem(page, c.close);
        });
        c.open(main_, 0);
        return pixels;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto shown = strip(c, 1234, 56, false);
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(shown, strip(c, 1234, 56, true)) << "the line is drawn";
        EXPECT_NE(shown, strip(c, 1234, 57, false)) << "this month's industrial points";
        EXPECT_NE(shown, strip(c, 1235, 56, false)) << "the national points";
        EXPECT_EQ(shown, strip(c, 1234, 56, false)) << "the same points, the same line";
    }
}

} // namespace
