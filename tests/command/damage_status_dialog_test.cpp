// The damage status dialog: the damage conditions counted at opening, the gauge colours, what the
// picture holds for ships and other units (weapon rows, the deck row, fuel, morale, the notes),
// one dialog at a time, the modeless close box, the refresh that repaints only after a change,
// and scuttling from the modal form.
#include "command/damage_status_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "Class/window_handles.h"
#include "data/corps_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/colour_contrast.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "support/combat_fixture.h"
#include "support/env_guard.h"
#include "support/notice_fixture.h"
#include "support/test_env.h"
#include "support/window_pixels.h"

namespace {

using namespace qorv::test;
using namespace qorv::test::combat_unit;

constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr COLORREF kRed = 0x021414C8;
constexpr COLORREF kOrange = 0x020066CC;
constexpr COLORREF kGreen = 0x0214CC14;

class DamageStatusTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        window_.open();
    }
    void TearDown() override {
        if (HWND open = getDamageStatusWindow()) DestroyWindow(open);
        window_.close();
        CombatTest::TearDown();
    }
    // The dialog loads its hull pictures from the data tree.
    static bool hullFiles() {
        const std::filesystem::path game = std::filesystem::path(QORV_DATA_DIR) / "game";
        return std::filesystem::exists(game / "SSTATUS1.KTQ") &&
               std::filesystem::exists(game / "SSTATUS2.KTQ");
    }
    static std::string textAt(const DamageDrawing& d, int x, int y) {
        const DamageText* t = d.textAt(x, y);
        return t != nullptr ? t->text : std::string("(none)");
    }

    // A press and release on the centre of a dialog's item.
    static void clickItem(HWND dialog, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(dialog, &c);
        NoticeWindow::clickClient(dialog, c.x, c.y);
    }

    NoticeWindow window_;
};

TEST_F(DamageStatusTest, EachDamageBitCountsAndSpeedLossCountsOnlyWithoutItsBit) {
    struct Case {
        const char* what;
        BYTE bits;
        BYTE loss1;
        BYTE loss2;
        WORD count;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0},
        {"fire and deck", kDamageFire | kDamageDeck, 0, 0, 2},
        {"all eight bits", 0xFF, 0, 0, 8},
        {"speed loss 1 without flooding", 0, 3, 0, 1},
        {"speed loss 1 under flooding", kDamageFlooding, 3, 0, 1},
        {"speed loss 2 without engine damage", 0, 0, 2, 1},
        {"speed loss 2 with engine damage", kDamageEngine, 0, 2, 1},
        {"both losses, neither bit", 0, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTroop(0, 4, kShip);
        resetTDstatusDamage(0, 4, 0xFF);
        setTDstatusDamage(0, 4, c.bits);
        setTDdecSpeed(0, 4, c.loss1);
        setTDdecSpeed2(0, 4, c.loss2);
        prepareDamageStatus(-1, -1, 0, 4);
        EXPECT_EQ(getDamageStatusCount(), c.count);
    }
}

TEST_F(DamageStatusTest, AGaugeIsWhiteAtItsMaximumEvenAZeroOneAndRedOrangeGreenBelow) {
    struct Case {
        WORD value;
        WORD max;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, 0, kWhite},     {100, 100, kWhite}, {0, 100, kRed},    {24, 100, kRed}, {25, 100, kOrange},
        {74, 100, kOrange}, {75, 100, kGreen},  {99, 100, kGreen}, {2, 3, kGreen},  {0, 3, kOrange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gaugeColour(c.value, c.max), c.colour) << c.value << "/" << c.max;
}

TEST_F(DamageStatusTest, WeaponRowsFollowTheArmedSlotsAndTheDeckRowStandsOnlyForShips) {
    makeTroop(0, 1, kShip);
    makeTroop(0, 2, kHullless);
    makeTroop(0, 3, kBomber);
    makeTroop(0, 5, kDivision);
    // The armed ship: its three slots at 48, 66 and 84, nothing below them.
    const DamageDrawing ship = describeDamageStatus(0, 1, 0);
    EXPECT_TRUE(ship.ship);
    for (int y : {48, 66, 84})
        EXPECT_NE(ship.textAt(136, y), nullptr) << y;
    EXPECT_EQ(ship.textAt(136, 102), nullptr);
    ASSERT_NE(ship.find(sj("甲板")), nullptr);
    EXPECT_EQ(ship.find(sj("甲板"))->y, 192);
    EXPECT_EQ(ship.sections.size(), 4u);

    // A ship without weapons has no weapon rows at all.
    const DamageDrawing bare = describeDamageStatus(0, 2, 0);
    for (const DamageText& t : bare.texts) {
        if (t.x != 136) continue;
        EXPECT_GE(t.y, 192) << t.text;
    }

    // Aircraft and divisions: no deck row, no hull plan, one endurance line.
    for (WORD troop : {WORD{3}, WORD{5}}) {
        const DamageDrawing other = describeDamageStatus(0, troop, 0);
        EXPECT_FALSE(other.ship);
        EXPECT_EQ(other.find(sj("甲板")), nullptr);
        EXPECT_TRUE(other.sections.empty());
        EXPECT_EQ(textAt(other, 16, 48), sj("耐久"));
        EXPECT_EQ(other.find(sj("燃料"))->y, 192);
    }
}

// The dialog's figures stand on the window pattern: each text there, in white or in the colour of
// a damage state, a gun without rounds or a lost speed, reads on every colour of the pattern.
TEST_F(DamageStatusTest, EveryTextOnTheWindowPatternReadsOnEachOfItsColours) {
    HBITMAP pattern = getWindowBackground(1);
    if (pattern == nullptr) QORV_MISSING("the window pattern winback2.ktq of the data tree");
    std::set<COLORREF> ground;
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, pattern);
        for (int y = 0; y < kWindowBackgroundTile; ++y)
            for (int x = 0; x < kWindowBackgroundTile; ++x)
                ground.insert(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    makeTroop(0, 1, kShip);
    makeTroop(0, 3, kBomber);
    const WORD endurance = getUDendurance(getTDnoUnit(0, 1));
    ASSERT_GE(endurance, 8);
    // Every damage state of the deck (and so of its figures), weapons out of action, speed lost.
    const struct {
        const char* what;
        WORD deck;
    } cases[] = {
        {"whole", endurance},
        {"light", static_cast<WORD>(endurance - 1)},
        {"medium", static_cast<WORD>(endurance / 2)},
        {"heavy", static_cast<WORD>(endurance / 4 - 1)},
        {"none left", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (WORD section = 0; section < 5; ++section)
            setTDendurance(0, 1, section, c.deck);
        for (WORD slot = 0; slot < 7; ++slot)
            setTDparGun(0, 1, slot, 0);
        setTDdecSpeed(0, 1, 10);
        setTDendurance(0, 3, 0, 0);
        for (WORD troop : {WORD{1}, WORD{3}}) {
            const DamageDrawing d = describeDamageStatus(0, troop, 0);
            for (const DamageText& t : d.texts) {
                // The ship's hull figures stand in the hull's own box.
                if (d.ship && t.x >= 24 && t.x < 120 && t.y >= 48 && t.y < 208) continue;
                for (COLORREF g : ground)
                    EXPECT_GE(contrastRatio(t.colour, g), kReadableContrast)
                        << cp932ToUtf8(t.text.c_str()) << " at " << t.x << ", " << t.y << " in " << std::hex
                        << t.colour << " on " << g;
            }
        }
    }
}

TEST_F(DamageStatusTest, FuelShowsInfinityWithoutAPercentageAndZeroDivisorsShowZero) {
    makeTroop(0, 1, kShip);
    // Unlimited fuel: the infinity sign at x 192 and no percentage below.
    setTDfuel(0, 1, 0xFFFF);
    DamageDrawing d = describeDamageStatus(0, 1, 0);
    EXPECT_EQ(textAt(d, 192, 210), sj("∞"));
    for (const DamageText& t : d.texts)
        EXPECT_EQ(t.text.find(sj("％")), std::string::npos) << t.text;

    // The type has no fuel points: 0 %, not a division by zero.
    setTDfuel(0, 1, 500);
    d = describeDamageStatus(0, 1, 0);
    EXPECT_EQ(textAt(d, 168, 228), sj("  0％"));

    // The type's endurance is 0: the flight-deck mounts show 0 of their count.
    BYTE* record = pgetUDrecord(kShip);
    ASSERT_NE(record, nullptr);
    record[unit_field::kEndurance] = 0;
    record[unit_field::kEndurance + 1] = 0;
    d = describeDamageStatus(0, 1, 0);
    EXPECT_EQ(textAt(d, 248, 84), "  0/ 10");
}

TEST_F(DamageStatusTest, MoraleShowsForCountry0AloneAndTheNotesStartAtY217) {
    makeTroop(0, 1, kShip);
    makeTroop(1, 1, kShip);
    setTDmorale(0, 1, 77);
    setTDmorale(1, 1, 77);
    const DamageDrawing own = describeDamageStatus(0, 1, 0);
    const DamageDrawing foreign = describeDamageStatus(1, 1, 0);
    const int moraleY = own.find(sj("士気"))->y;
    EXPECT_EQ(textAt(own, 192, moraleY), "77");
    EXPECT_EQ(foreign.textAt(192, moraleY), nullptr);

    // The notes in their order from y 217, by the count the dialog fixed.
    EXPECT_EQ(textAt(own, 16, kDamageNotesY), sj("その他損傷なし"));
    setTDstatusDamage(0, 1, kDamageFire | kDamageDeck);
    setTDdecSpeed(0, 1, 2);
    const DamageDrawing burning = describeDamageStatus(0, 1, 3);
    EXPECT_EQ(textAt(burning, 16, 217), sj("火災発生中"));
    EXPECT_EQ(textAt(burning, 16, 235), sj("浸水応急処置中"));
    // Kind 0x81 carries aircraft on a flight deck.
    EXPECT_EQ(textAt(burning, 16, 253), sj("飛行甲板損傷"));
}

TEST_F(DamageStatusTest, AShortMaskFileIsReportedOnceAndTheDialogStillOpens) {
    if (!hullFiles()) QORV_MISSING("the build's data tree is not made");
    makeTroop(0, 1, kShip);
    const std::filesystem::path data = scratch("data");
    std::filesystem::create_directories(data / "game");
    std::filesystem::copy_file(std::filesystem::path(QORV_DATA_DIR) / "game" / "SSTATUS1.KTQ",
                               data / "game" / "SSTATUS1.KTQ");
    writeFileBytes(data / "game" / "SSTATUS2.KTQ", std::string(100, '\xFF'));
    {
        EnvGuard src("QORV_SRCPATH", data.c_str());
        readInstallPaths();
        for (int opening = 0; opening < 2; ++opening) {
            HWND dialog = openDamageStatusWindow(mainWindow(), -1, -1, 0, 1);
            ASSERT_NE(dialog, nullptr);
            UpdateWindow(dialog);
            DestroyWindow(dialog);
        }
    }
    readInstallPaths();
    int told = 0;
    for (const std::string& e : reportedErrors())
        told += e.find("SSTATUS2.KTQ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(reportedErrors().size(), 1u);
}

TEST_F(DamageStatusTest, OneDialogAtATimeAndTheCloseBoxDestroysTheModelessOne) {
    if (!hullFiles()) QORV_MISSING("the build's data tree is not made");
    makeTroop(0, 1, kShip);
    makeTroop(0, 2, kShip);
    HWND first = openDamageStatusWindow(mainWindow(), -1, -1, 0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getDamageStatusWindow(), first);
    EXPECT_EQ(openDamageStatusWindow(mainWindow(), -1, -1, 0, 2), nullptr);
    EXPECT_EQ(showDamageStatusDialog(mainWindow(), 0, 0, 0, 2, 1), 0);
    // The modeless form never offers scuttling.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(first, kScuttleButton)));
    RECT client{};
    GetClientRect(first, &client);
    EXPECT_EQ(client.right, kDamageClientWidth);
    EXPECT_EQ(client.bottom, kDamageClientHeight);

    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(getDamageStatusWindow(), nullptr);
    EXPECT_NE(openDamageStatusWindow(mainWindow(), -1, -1, 0, 2), nullptr);
}

TEST_F(DamageStatusTest, ARefreshRepaintsOnlyAfterTheRecordChangedAndKeepsTheCount) {
    if (!hullFiles()) QORV_MISSING("the build's data tree is not made");
    makeTroop(0, 1, kShip);
    setTDstatusDamage(0, 1, kDamageFire);
    HWND dialog = openDamageStatusWindow(mainWindow(), -1, -1, 0, 1);
    ASSERT_NE(dialog, nullptr);
    UpdateWindow(dialog);
    // A mark drawn over the dialog survives until the dialog paints itself again.
    const auto pixel = [&] { return windowPixels(dialog, 26, 200, 1, 1)[0]; };
    const COLORREF painted = pixel();
    {
        PaletteDrawing drawing(dialog);
        fillBox(26, 200, 2, 2, painted == 0 ? kWhite : 0x02000000);
    }
    const COLORREF marked = pixel();
    ASSERT_NE(marked, painted);
    SendMessageA(dialog, kMsgDamageRefresh, 0, 0);
    EXPECT_EQ(pixel(), marked);
    resetTDstatusDamage(0, 1, kDamageFire);
    SendMessageA(dialog, kMsgDamageRefresh, 0, 0);
    EXPECT_EQ(pixel(), painted);
    // The count stays what it was at opening.
    EXPECT_EQ(getDamageStatusCount(), 1);
}

TEST_F(DamageStatusTest, ScuttlingRemovesTheTroopCountsTheLossAndIsOfferedOnlyForTheOwnSide) {
    if (!hullFiles()) QORV_MISSING("the build's data tree is not made");
    EnvGuard developer("QORV_DEVELOPER", nullptr);
    struct Case {
        const char* what;
        WORD country;
        BYTE allow;
        bool offered;
    };
    const Case cases[] = {
        {"own, allowed", 0, 1, true},
        {"own, not allowed", 0, 0, false},
        {"foreign, allowed", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTroop(c.country, 1, kShip);
        bool shown = false;
        NoticeWindow::later(10, [&](HWND) {
            HWND dialog = getDamageStatusWindow();
            HWND button = GetDlgItem(dialog, kScuttleButton);
            shown = button != nullptr && IsWindowVisible(button);
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(showDamageStatusDialog(mainWindow(), 0, 0, c.country, 1, c.allow), 0);
        EXPECT_EQ(shown, c.offered);
        EXPECT_EQ(checkTDexistence(c.country, 1), 1);
    }

    // Yes to the question: the ship is gone and its side's losses grew by it.
    const auto lost = [] {
        unsigned sum = 0;
        for (WORD lossClass = 0; lossClass < 11; ++lossClass)
            sum += getUDlossCount(0, lossClass);
        return sum;
    };
    const unsigned lostBefore = lost();
    NoticeWindow::later(10, [](HWND) {
        NoticeWindow::later(30, [](HWND ask) { clickItem(ask, kYesId); });
        clickItem(getDamageStatusWindow(), kScuttleButton);
    });
    EXPECT_EQ(showDamageStatusDialog(mainWindow(), 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(checkTDexistence(0, 1), 0);
    EXPECT_EQ(lost(), lostBefore + 1);
}

} // namespace
