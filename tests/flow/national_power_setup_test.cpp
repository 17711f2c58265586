// The national power setup of the extra game over the regular game's data, as the player meets it:
// the relation to Germany toggled, the buttons each country shows, figures typed on the number
// input, and the working table written back however the dialog closes. A shot of the edited
// dialog goes to the test output for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/country_table.h"
#include "flow/national_power_setup.h"
#include "nations/national_screens.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shell/input_dialogs.h"

namespace {

using qorv::test::DialogPlayer;

constexpr WORD kGermany = 3;

class NationalPowerSetupTest : public qorv::test::NationalScreensTest {
  protected:
    void SetUp() override {
        qorv::test::NationalScreensTest::SetUp();
        if (!qorv::test::regularGameBuilt()) return;
        openRegularGame("power_setup");
    }
    static HWND setup() { return nationalPowerSetupWindow(); }
    static void pressSetup(DialogPlayer& player, int id) {
        player.then([&player, id] { press(player, setup(), id); });
    }
    // The figure's command, then C, the digits and Enter on the number input (which starts from the
    // figure shown).
    static void typeFigure(DialogPlayer& player, int id, const std::vector<int>& digits) {
        player.then([id] { PostMessageA(setup(), WM_COMMAND, static_cast<WPARAM>(id), 0); });
        std::vector<int> keys = {kCalcKeyClear};
        keys.insert(keys.end(), digits.begin(), digits.end());
        for (int key : keys)
            player.then(
                [&player, key] {
                    HWND input = qorv::test::shownDialog(kInputNumberTemplate);
                    ASSERT_NE(input, nullptr);
                    const POINT p = calcKeyCentre(key);
                    player.click(input, p.x, p.y);
                },
                200);
    }
    static std::string text(int id) {
        char buffer[64] = {};
        GetWindowTextA(GetDlgItem(setup(), id), buffer, sizeof buffer);
        return buffer;
    }
};

// 408 turns war into alliance and anything else into war, for the player's row only, and country 3
// takes row 0's value toward the player.
TEST_F(NationalPowerSetupTest, RelationToGermanyTogglesBetweenWarAndAlliance) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        BYTE start;
        int clicks;
        BYTE expected;
    };
    for (const Case& c : std::vector<Case>{{3, 2, 3}, {3, 1, 0}, {1, 1, 3}, {2, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << int(c.start) << " x" << c.clicks);
        setCDdiplo(0, kGermany, c.start);
        const BYTE otherToGermany = getCDdiplo(1, kGermany);
        DialogPlayer player(headless());
        for (int i = 0; i < c.clicks; ++i)
            pressSetup(player, kSetupRelationButton);
        pressSetup(player, kSetupStartButton);
        EXPECT_EQ(showNationalPowerSetup(main_), 1);
        EXPECT_EQ(getCDdiplo(0, kGermany), c.expected);
        EXPECT_EQ(getCDdiplo(kGermany, 0), c.expected);
        EXPECT_EQ(getCDdiplo(1, kGermany), otherToGermany);
    }
}

// Germany's row shows "－" and every row but the player's has the relation button off; the chosen
// country's button stays down.
TEST_F(NationalPowerSetupTest, EachCountryShowsItsFiguresAndOnlyJapanItsRelation) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    setCDdiplo(0, kGermany, 1);
    struct Seen {
        std::string points, relation;
        bool relationOn;
    };
    std::vector<Seen> seen;
    DialogPlayer player(headless());
    for (int country : {1, 2, 3, 4, 0}) {
        pressSetup(player, kSetupCountryButton + country);
        player.then([&] {
            HWND relation = GetDlgItem(setup(), kSetupRelationButton);
            seen.push_back(
                {text(kSetupPointsButton), text(kSetupRelationButton), IsWindowEnabled(relation) != 0});
        });
    }
    pressSetup(player, kSetupStartButton);
    ASSERT_EQ(showNationalPowerSetup(main_), 1);
    ASSERT_EQ(seen.size(), 5u);
    const int order[] = {1, 2, 3, 4, 0};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const WORD country = static_cast<WORD>(order[i]);
        SCOPED_TRACE(country);
        EXPECT_EQ(seen[i].points, std::to_string(getCDcPoint(country)) + sj("Ｐ"));
        EXPECT_EQ(seen[i].relationOn, country == 0);
        if (country == kGermany) {
            EXPECT_EQ(seen[i].relation, sj("－"));
        } else if (country == 0) {
            EXPECT_EQ(seen[i].relation, sj("中立"));
        }
    }
}

// Figures typed for one country stay with that country, the technology input stops at 3,000, and
// the table goes back to the records whether 開始, the close box or Escape ends the dialog.
TEST_F(NationalPowerSetupTest, ClosingByAnyPathWritesTheTableBack) {
    if (!qorv::test::regularGameBuilt()) QORV_MISSING("the build's data tree is not made");
    enum class Close { Start, CloseBox, Escape };
    for (Close close : {Close::Start, Close::CloseBox, Close::Escape}) {
        SCOPED_TRACE(static_cast<int>(close));
        setCDcPoint(1, 100);
        setCDsPoint(1, 10);
        setCDreservist(2, 5);
        const DWORD japanPoints = getCDcPoint(0);
        DialogPlayer player(headless());
        pressSetup(player, kSetupCountryButton + 1);
        typeFigure(player, kSetupPointsButton, {1, 2, 3, 4, kCalcKeyEnter});
        // 5,000 is past the technology's limit: the input clears and 3,000 is taken.
        typeFigure(player, kSetupTechnologyButton, {5, 0, 0, 0, kCalcKeyEnter, 3, 0, 0, 0, kCalcKeyEnter});
        pressSetup(player, kSetupCountryButton + 2);
        typeFigure(player, kSetupReservesButton, {7, 7, kCalcKeyEnter});
        std::string shownPoints;
        pressSetup(player, kSetupCountryButton + 1);
        player.then([&] {
            shownPoints = text(kSetupPointsButton);
            if (close == Close::Start) qorv::test::shootNations("power_setup.png");
        });
        if (close == Close::Start)
            pressSetup(player, kSetupStartButton);
        else if (close == Close::CloseBox)
            player.then([] { PostMessageA(setup(), WM_CLOSE, 0, 0); });
        else
            player.then([&player] { player.key(VK_ESCAPE); });
        EXPECT_EQ(showNationalPowerSetup(main_), close == Close::Start ? 1 : 0);
        EXPECT_EQ(shownPoints, std::string("1234") + sj("Ｐ"));
        EXPECT_EQ(getCDcPoint(1), 1234u);
        EXPECT_EQ(getCDsPoint(1), 3000u);
        EXPECT_EQ(getCDreservist(2), 77u);
        EXPECT_EQ(getCDcPoint(0), japanPoints);
        EXPECT_EQ(nationalPowerSetupWindow(), nullptr);
    }
}

} // namespace
