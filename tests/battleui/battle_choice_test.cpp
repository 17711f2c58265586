// The battle-occurred choice: the forces each country brings, counted from the tactical troop
// table; the countries listed and their lines; the dialog's size, buttons and answers.
#include "battleui/battle_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/gdi/surface.h"
#include "platform/sys/cp932.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "support/combat_fixture.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::combat_unit;
using qorv::test::NoticeWindow;

class BattleChoiceTest : public qorv::test::CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        window_.open();
    }
    void TearDown() override {
        window_.close();
        CombatTest::TearDown();
    }

    // A troop of the type in the battle.
    static void join(WORD country, WORD troop, WORD type, BYTE strength = 1) {
        makeTroop(country, troop, type, strength);
        ASSERT_EQ(setTTTtroop(country, troop), 1);
    }
    static void setKind(WORD type, BYTE kind) { pgetUDrecord(type)[unit_field::kKind] = kind; }

    // The dialog's window rectangle, its buttons (visible ones only, by id) and its answer when the
    // button given is clicked.
    struct Shown {
        RECT window{};
        SIZE client{};
        std::vector<std::pair<int, RECT>> buttons;
        int result = -2;
    };
    Shown run(DWORD checkOnly, WORD lead, int click) {
        Shown shown;
        NoticeWindow::later(20, [&](HWND w) {
            if (w == nullptr || w == window_.main()) return;
            GetWindowRect(w, &shown.window);
            shown.client = NoticeWindow::clientSize(w);
            for (int id : {kBattleFightId, kBattleDelegateId, kBattleConfirmId}) {
                HWND button = GetDlgItem(w, id);
                if (button == nullptr || !IsWindowVisible(button)) continue;
                RECT r{};
                GetWindowRect(button, &r);
                POINT origin{0, 0};
                ClientToScreen(w, &origin);
                r = {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
                shown.buttons.emplace_back(id, r);
            }
            if (HWND button = GetDlgItem(w, click)) {
                RECT r{};
                GetWindowRect(button, &r);
                POINT origin{0, 0};
                ClientToScreen(w, &origin);
                NoticeWindow::clickClient(w, (r.left + r.right) / 2 - origin.x,
                                          (r.top + r.bottom) / 2 - origin.y);
            }
        });
        shown.result = showBattleChoice(checkOnly, lead);
        NoticeWindow::headless().clearScheduled();
        return shown;
    }

    NoticeWindow window_;
};

TEST_F(BattleChoiceTest, EachTroopCountsInItsCountrysColumnByKind) {
    setKind(unit::kDodger, 0x82);   // a carrier by the class table
    setKind(unit::kArmoured, 0x95); // a ship kind past the table
    join(0, 1, unit::kShip);        // 0x81: battleship
    join(0, 2, unit::kShip);
    join(0, 3, unit::kDodger);
    join(0, 4, unit::kTransport); // 0x90: transport
    join(0, 5, unit::kSub);
    join(0, 6, unit::kBomber, 12); // twelve aircraft
    join(0, 7, unit::kDivision);   // its men: section 0's endurance
    setTDendurance(0, 7, 0, 480);
    join(1, 1, unit::kArmoured); // counts nowhere
    join(1, 2, unit::kCarried, 9);
    join(1, 3, unit::kDivision);
    setTDendurance(1, 3, 0, 65535);
    join(1, 4, unit::kDivision); // the men wrap past 65535
    setTDendurance(1, 4, 0, 3);
    BattleForces forces{};
    countBattleForces(forces);
    EXPECT_EQ(forces[0], (ForceCounters{1, 2, 0, 0, 1, 1, 12, 480}));
    EXPECT_EQ(forces[1], (ForceCounters{0, 0, 0, 0, 0, 0, 9, 2}));
    for (WORD c = 2; c < kMaxCountries; ++c)
        EXPECT_EQ(forces[c], ForceCounters{}) << c;
}

TEST_F(BattleChoiceTest, TheLeadCountryComesFirstWhenItTakesPartAndTheOthersAscend) {
    struct Case {
        WORD mask;
        WORD lead;
        std::vector<WORD> listed;
    } const cases[] = {
        {0b0000000101, 2, {2, 0}},
        {0b0000000101, 0, {0, 2}},
        {0b1000001010, 3, {3, 1, 9}},
        {0b0000001010, 2, {1, 3}}, // the lead is not in the battle: not listed
        {0b0000000001, 0, {0}},
        {0b0000000000, 0, {}},
        {0b1111111111, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " lead " + std::to_string(c.lead));
        EXPECT_EQ(battleChoiceCountries(c.mask, c.lead), c.listed);
    }
}

TEST_F(BattleChoiceTest, AForcesLineShowsTheCountersThatAreNotZeroUpToFortyBytes) {
    struct Case {
        ForceCounters counters;
        const char* line;
    } const cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {{2, 0, 1, 0, 0, 0, 36, 0}, " 空母2 巡洋艦1 航空機36"},
        {{0, 0, 0, 0, 1, 0, 0, 65535}, " 潜水艦1 兵員65535"},
        // 6 + 8 + 10 + 10 + 6 bytes: exactly 40, all shown.
        {{1, 100, 100, 100, 0, 0, 0, 5}, " 空母1 戦艦100 巡洋艦100 駆逐艦100 兵員5"},
        // A last piece of 7 bytes would make 41: it is left out and the line ends.
        {{1, 100, 100, 100, 0, 0, 0, 50}, " 空母1 戦艦100 巡洋艦100 駆逐艦100 ・・"},
        // The line ends at the first piece that crosses, whatever follows.
        {{1, 10, 100, 10, 1, 1, 1, 1}, " 空母1 戦艦10 巡洋艦100 駆逐艦10 潜水艦1 ・・"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(cp932ToUtf8(battleForcesLine(c.counters)), c.line);
    }
}

TEST_F(BattleChoiceTest, ThePlaceIsTheBaseByNameOrThePointOfTheSea) {
    setUDselBase(2); // base 1
    EXPECT_EQ(cp932ToUtf8(battleChoicePlaceLine()), "グレイヘイヴンで戦闘発生");
    setUDselBase(0);
    setUDbattlePos(MAKELONG(799, 12));
    EXPECT_EQ(cp932ToUtf8(battleChoicePlaceLine()), "[799,12]地点にて戦闘発生");
}

TEST_F(BattleChoiceTest, TheDialogGrowsARowACountryAndAnswersByItsButtons) {
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        const char* what;
        WORD mask;
        DWORD checkOnly;
        int click;
        std::vector<int> shown;
        int result;
    } const cases[] = {
        {"one country, fought", 0b1, 0, kBattleFightId, {kBattleFightId, kBattleDelegateId}, 1},
        {"three countries, delegated", 0b1011, 0, kBattleDelegateId, {kBattleFightId, kBattleDelegateId}, 0},
        {"look-only", 0b11, 1, kBattleConfirmId, {kBattleConfirmId}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUDbattleCountries(c.mask);
        int n = 0;
        for (WORD b = 0; b < 10; ++b)
            n += (c.mask >> b) & 1;
        const Shown shown = run(c.checkOnly, 0, c.click);
        EXPECT_EQ(shown.result, c.result);
        EXPECT_EQ(shown.window.right - shown.window.left, 2 * frameX + 384);
        EXPECT_EQ(shown.window.bottom - shown.window.top, caption + 2 * frameY + 18 * n + 44)
            << "18 pixels a country over the fixed part";
        // Centred on the main window's client area (1024 × 768 at the origin), to the pixel an odd
        // size allows.
        EXPECT_NEAR(shown.window.left + shown.window.right, 1024, 1);
        EXPECT_NEAR(shown.window.top + shown.window.bottom, 768, 1);
        std::vector<int> ids;
        for (const auto& [id, r] : shown.buttons) {
            ids.push_back(id);
            EXPECT_EQ(r.top, 18 * n + 22) << id;
            EXPECT_EQ(r.right - r.left, 48);
            EXPECT_EQ(r.bottom - r.top, 18);
            EXPECT_EQ(r.left, id == kBattleFightId ? 136 : id == kBattleDelegateId ? 200 : 168);
        }
        EXPECT_EQ(ids, c.shown);
        // The place it closed at is kept, though it always opens centred.
        EXPECT_EQ(readIniInt("WINDOW", "ConfFightPosX", -1), shown.window.left);
        EXPECT_EQ(readIniInt("WINDOW", "ConfFightPosY", -1), shown.window.top);
    }
}

// The dialog of a battle at a foreign base with two countries, one of which brings nothing: a flag
// and an empty line for it. For a person to look at.
class BattleChoiceGallery : public BattleChoiceTest {};

TEST_F(BattleChoiceGallery, AFlagAndALineForEachCountry) {
    if (!window_.pictures()) QORV_MISSING("the build's data tree is not made");
    setUDselBase(2);
    setUDbattleCountries(0b111);
    join(0, 1, unit::kShip);
    join(0, 2, unit::kBomber, 24);
    join(2, 1, unit::kDivision);
    setTDendurance(2, 1, 0, 500);
    bool pictured = false;
    platform::Pixel32 flagPixel = 0, emptyLine = 0;
    NoticeWindow::later(20, [&](HWND w) {
        pictured = NoticeWindow::picture("battle_choice");
        // Country 1 brings nothing: its row (the third) has a flag and no text.
        POINT flag{16 + 7, 18 * 3 + 3 + 5};
        POINT text{32 + 8, 18 * 3 + 8};
        ClientToScreen(w, &flag);
        ClientToScreen(w, &text);
        const platform::Surface& desktop = platform::composeDesktop();
        flagPixel = desktop.colourAt(flag.x, flag.y);
        emptyLine = desktop.colourAt(text.x, text.y);
        NoticeWindow::clickClient(w, 200 + 24, 18 * 3 + 22 + 9);
    });
    EXPECT_EQ(showBattleChoice(0, 2), 0);
    EXPECT_TRUE(pictured);
    EXPECT_NE(flagPixel, emptyLine) << "the flag is drawn on the navy field";
}

} // namespace
