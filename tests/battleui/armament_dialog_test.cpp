// The armament dialog of a battle: the rows a troop's weapons give (aircraft loads, the missile and
// the ray device, nine rows at most), the shells a gun still has rounds of, the group setting over
// a fleet's ships with its last-gun rule and fall-through, and the buttons only the player's own
// ships get.
#include "battleui/armament_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "support/combat_fixture.h"
#include "support/data_fixture.h"
#include "support/menu_clicks.h"
#include "support/tac_order_fixture.h"
#include "support/test_env.h"

namespace {

namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;
using qorv::test::TacAnswer;

// kShip carries kMain (slot 0) and kSure (slot 1), guns of type 1, and kDeck (slot 2), a gun of
// another type. Here kMain is made heavy (warhead 0) and kSure a high-angle gun (warhead 2).
class ArmamentDialogTest : public qorv::test::TacOrderTest {
  protected:
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        std::string guns = qorv::test::readFileBytes(scratch("combat.arm"));
        ASSERT_EQ(guns.size(), kGunTableSize);
        auto* bytes = reinterpret_cast<BYTE*>(guns.data());
        storeLe16(bytes + gun::kMain * kGunRecordSize + 2, 200);
        bytes[gun::kSure * kGunRecordSize + 1] = 40;
        qorv::test::writeBytes(scratch("combat.arm"), std::vector<std::uint8_t>(guns.begin(), guns.end()));
        ASSERT_EQ(loadArmamentFile(scratch("combat.arm").c_str()), kGunTableSize);
        ASSERT_EQ(compWDgunHead(gun::kMain), 0);
        ASSERT_EQ(compWDgunHead(gun::kSure), 2);
        ASSERT_EQ(compWDgunHead(gun::kDeck), 1);
    }
    static void arm(WORD type, WORD slot, WORD armament) {
        storeLe16(pgetUDrecord(type) + unit_field::kWeapons + kWeaponSlotSize * slot,
                  static_cast<std::uint16_t>(armament + 1));
    }
    // Rounds of every shell kind of the slots, n each.
    static void fill(WORD country, WORD troop, BYTE n) {
        for (WORD i = 0; i < kWeaponSlotCount * kWarheadKinds; ++i)
            setTDrestGun(country, troop, i, n);
    }
    // A fleet of the country: its flagship squadron of the types, and a second squadron of the
    // types (independent when told), all entered, the squadrons in the battle's list; the troops
    // of the flagship squadron, then of the second.
    static std::vector<WORD> fleet(WORD country, std::initializer_list<WORD> types, bool independent,
                                   std::initializer_list<WORD> second) {
        const WORD f = newFleetData(country);
        std::vector<WORD> troops;
        for (int s = 0; s < 2; ++s) {
            const WORD corps = newCorpsData(country, f);
            if (s == 0) setFDnoFlagship(country, f, static_cast<BYTE>(corps));
            if (s == 1 && independent) setCpDindepend(country, corps);
            EXPECT_EQ(setTTTcorps(country, corps), 1);
            for (WORD type : s == 0 ? types : second) {
                const WORD t = newTroopData(country, corps, type);
                setTDnum(country, t, 1);
                bringIn(country, t, 100, 100, 4);
                fill(country, t, 5);
                troops.push_back(t);
            }
        }
        return troops;
    }
    static std::vector<BYTE> shells(WORD country, WORD troop) {
        return {getTDkGunHead(country, troop, 0), getTDkGunHead(country, troop, 1),
                getTDkGunHead(country, troop, 2)};
    }
    // Runs the dialog; each step 30 ms after the one before, the last followed by its close.
    void run(WORD country, WORD troop, std::vector<std::function<void(HWND)>> steps) {
        auto& headless = platform::headless::backend();
        std::uint64_t at = headless.now();
        steps.push_back([](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); });
        for (auto& step : steps)
            headless.scheduleAt(at += 30, [step] {
                HWND up = GetActiveWindow();
                step(up != nullptr ? up : getArmamentDialog());
            });
        EXPECT_EQ(runArmamentDialog(main_, 40, 40, country, troop, 1), 0);
        EXPECT_EQ(getArmamentDialog(), nullptr);
    }
    static void press(HWND dialog, WORD id) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static bool shown(HWND dialog, WORD id) {
        HWND button = GetDlgItem(dialog, id);
        return button != nullptr && IsWindowVisible(button);
    }
};

TEST_F(ArmamentDialogTest, ATroopWithoutWeaponsOnlyHearsSo) {
    enter(0, 20, unit::kTransport, 1, 100, 100, 4);
    answer({TacAnswer::Ok});
    EXPECT_EQ(runArmamentDialog(main_, 40, 40, 0, 20, 1), 0);
    EXPECT_EQ(takeShown(), std::vector<std::string>{"notice: 兵装はありません"});
}

TEST_F(ArmamentDialogTest, TheRowsFollowTheKindOfTroop) {
    resolveTDspecialArmament();
    ASSERT_EQ(getTDspecialArmament(), gun::kRay);
    struct Row {
        BYTE kind;
        WORD armament;
    };
    struct Case {
        const char* what;
        WORD type;
        BYTE load; // an aircraft's loaded slot
        BYTE fitted;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"ship", unit::kShip, 0, 0, {{0, gun::kMain}, {1, gun::kSure}, {2, gun::kDeck}}},
        {"ship with missile and ray",
         unit::kShip,
         0,
         0x05,
         {{0, gun::kMain}, {1, gun::kSure}, {2, gun::kDeck}, {7, gun::kMissile}, {8, gun::kRay}}},
        // The torpedo plane's loads are slots 2 (torpedo) and 3 (extra tank): the loaded one shows.
        {"torpedo plane, torpedo",
         unit::kTorpedoPlane,
         2,
         0,
         {{0, gun::kMG}, {1, gun::kMG}, {2, gun::kTorpedo}}},
        {"torpedo plane, tank",
         unit::kTorpedoPlane,
         3,
         0,
         {{0, gun::kMG}, {1, gun::kMG}, {2, gun::kExtraTank}}},
        // A heavy bomber's slot 1 is empty: its bomb in slot 2 is its load.
        {"heavy bomber", unit::kHeavyBomber, 2, 0, {{0, gun::kMG}, {2, gun::kBomb}}},
        // Fitted flags mean nothing to an aircraft.
        {"bomber", unit::kBomber, 0, 0x05, {{0, gun::kMG}, {1, gun::kBomb}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(0, 20, c.type, 1, 100, 100, 4);
        setTDkGunHead(0, 20, 0, c.load);
        bsetTDfScout(0, 20, c.fitted);
        setTDnoMissile(0, 20, static_cast<BYTE>(gun::kMissile));
        const std::vector<ArmamentRow> rows = buildArmamentRows(0, 20);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].kind, c.rows[i].kind) << i;
            EXPECT_EQ(rows[i].value, c.rows[i].armament + 1) << i;
        }
    }
}

// Seven weapons, a missile and the ray device: nine rows, the dialog as tall as they need and a
// button on every gun's row.
TEST_F(ArmamentDialogTest, ASeventhWeaponAMissileAndTheRayDeviceShowNineRows) {
    resolveTDspecialArmament();
    for (WORD slot = 0; slot < kWeaponSlotCount; ++slot)
        arm(unit::kDodger, slot, slot % 2 == 0 ? gun::kMain : gun::kTorpedo);
    const std::vector<WORD> troops = fleet(0, {unit::kDodger}, false, {});
    const WORD t = troops[0];
    bsetTDfScout(0, t, 0x05);
    setTDnoMissile(0, t, static_cast<BYTE>(gun::kMissile));
    ASSERT_EQ(buildArmamentRows(0, t).size(), 9u);
    const POINT size = armamentDialogSize(0, t, 1);
    EXPECT_EQ(size.x, 240);
    EXPECT_EQ(size.y, 16 * 9 + 32 + (getTDtype(0, t) == 0 ? 18 : 0));
    POINT client{};
    std::vector<bool> buttons;
    run(0, t, {[&](HWND d) {
            RECT r{};
            GetClientRect(d, &r);
            client = {r.right, r.bottom};
            for (WORD id : kArmamentRowButtons)
                buttons.push_back(shown(d, id));
        }});
    EXPECT_EQ(client.x, size.x);
    EXPECT_EQ(client.y, size.y);
    EXPECT_EQ(buttons, (std::vector<bool>{true, false, true, false, true, false, true}));
}

// Only the player's ships in the changing mode get the row buttons, and only a leading ship the
// group button: 艦隊兵装 for the fleet's flagship squadron, 戦隊兵装 for another.
TEST_F(ArmamentDialogTest, ButtonsAreForThePlayersOwnShips) {
    const std::vector<WORD> own = fleet(0, {unit::kShip}, false, {unit::kShip});
    const std::vector<WORD> enemy = fleet(1, {unit::kShip}, false, {});
    ASSERT_EQ(getTDtype(0, own[0]), 0);
    ASSERT_EQ(getTDtype(0, own[1]), 0);
    struct Case {
        WORD country, troop;
        std::vector<bool> rows;
        bool fleetButton, corpsButton;
    };
    const Case cases[] = {
        {0, own[0], {true, true, true}, true, false},
        {0, own[1], {true, true, true}, false, true},
        {1, enemy[0], {false, false, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        std::vector<bool> rows;
        bool fleetButton = false, corpsButton = false;
        run(c.country, c.troop, {[&](HWND d) {
                for (int i = 0; i < 3; ++i)
                    rows.push_back(shown(d, kArmamentRowButtons[i]));
                EXPECT_FALSE(shown(d, kArmamentRowButtons[3]));
                fleetButton = shown(d, kArmamentFleetButton);
                corpsButton = shown(d, kArmamentCorpsButton);
            }});
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(fleetButton, c.fleetButton);
        EXPECT_EQ(corpsButton, c.corpsButton);
    }
}

// The shell menu offers the shells the gun has rounds of: with only anti-aircraft rounds left only
// 対空弾, which the gun then loads; a gun without rounds opens no menu.
TEST_F(ArmamentDialogTest, TheShellMenuOffersOnlyShellsWithRoundsLeft) {
    const WORD t = fleet(0, {unit::kShip}, false, {})[0];
    fill(0, t, 0);
    setTDrestGun(0, t, 0 * 3 + 2, 7);
    EXPECT_EQ(shellMenuMask(0, t, 0), 0x20000000u);
    EXPECT_EQ(shellMenuMask(0, t, 1), 0u);
    setTDkGunHead(0, t, 0, 1);
    std::uint32_t offered = 0;
    bool menuForEmptyGun = true;
    run(0, t,
        {[](HWND d) { press(d, kArmamentRowButtons[0]); },
         [&](HWND menu) {
             offered = qorv::test::lastDrawnMenu().mask;
             qorv::test::clickMenuItem(menu, 2);
         },
         [](HWND d) { press(d, kArmamentRowButtons[1]); },
         [&](HWND d) { menuForEmptyGun = d != getArmamentDialog(); }});
    EXPECT_EQ(offered, 0x20000000u);
    EXPECT_EQ(getTDkGunHead(0, t, 0), 2);
    EXPECT_FALSE(menuForEmptyGun);
}

// The group setting over the fleet: every gun but the last takes the setting; the last keeps its
// own warhead under 対艦, takes it under 対地 unless it is 0 (then 1), and 2 under 対空. An
// independent squadron is left alone; the squadron's setting reaches only its own ships.
TEST_F(ArmamentDialogTest, TheGroupSettingFollowsTheLastGunRule) {
    // kShip: kMain (warhead 0) then kSure (2); kDodger the other way round.
    arm(unit::kDodger, 0, gun::kSure);
    arm(unit::kDodger, 1, gun::kMain);
    struct Case {
        BYTE setting;
        std::vector<BYTE> ship, reversed;
    };
    const Case cases[] = {
        {0, {0, 2, 0}, {0, 0, 0}},
        {1, {1, 2, 0}, {1, 1, 0}},
        {2, {2, 2, 0}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        clearTTT();
        const std::vector<WORD> follows = fleet(0, {unit::kShip, unit::kDodger}, false, {unit::kShip});
        const std::vector<WORD> alone = fleet(0, {unit::kShip}, true, {unit::kShip});
        for (const std::vector<WORD>* group : {&follows, &alone})
            for (WORD t : *group)
                for (WORD slot = 0; slot < 3; ++slot)
                    setTDkGunHead(0, t, slot, 0);
        setGroupShells(0, alone[0], true, c.setting);
        EXPECT_EQ(shells(0, alone[0]), c.ship);
        EXPECT_EQ(shells(0, alone[1]), (std::vector<BYTE>{0, 0, 0})) << "an independent squadron";
        setGroupShells(0, follows[0], true, c.setting);
        EXPECT_EQ(shells(0, follows[0]), c.ship);
        EXPECT_EQ(shells(0, follows[1]), c.reversed);
        EXPECT_EQ(shells(0, follows[2]), c.ship) << "the fleet's second squadron";
    }
    // The squadron's button reaches its own ships only.
    clearTTT();
    const std::vector<WORD> troops = fleet(0, {unit::kShip}, false, {unit::kShip});
    for (WORD t : troops)
        for (WORD slot = 0; slot < 3; ++slot)
            setTDkGunHead(0, t, slot, 1);
    setGroupShells(0, troops[1], false, 2);
    EXPECT_EQ(shells(0, troops[1]), (std::vector<BYTE>{2, 2, 1}));
    EXPECT_EQ(shells(0, troops[0]), (std::vector<BYTE>{1, 1, 1}));
}

// A shell without rounds gives way to the next kind that has some (2 is followed by 0); a gun with
// none keeps its shell. Troops not entered are left alone.
TEST_F(ArmamentDialogTest, AShellWithoutRoundsFallsThroughToTheNext) {
    const std::vector<WORD> troops = fleet(0, {unit::kShip, unit::kShip}, false, {});
    for (WORD t : troops)
        for (WORD slot = 0; slot < 3; ++slot)
            setTDkGunHead(0, t, slot, 0);
    fill(0, troops[0], 0);
    setTDrestGun(0, troops[0], 0 * 3 + 0, 3); // slot 0: armour-piercing only
    setTDrestGun(0, troops[0], 1 * 3 + 1, 3); // slot 1: ordinary only
    setTDkGunHead(0, troops[0], 2, 1);
    bsetTDstatus2(0, troops[1], 0x08); // still to enter
    setGroupShells(0, troops[0], true, 2);
    EXPECT_EQ(shells(0, troops[0]), (std::vector<BYTE>{0, 1, 1}));
    EXPECT_EQ(shells(0, troops[1]), (std::vector<BYTE>{0, 0, 0}));
    // Through the dialog: 艦隊兵装, 対空.
    const WORD t = troops[1];
    resetTDenter(0, t);
    bsetTDstatus2(0, t, 0x02);
    ASSERT_EQ(checkTDenter(0, t), 1);
    run(0, troops[0],
        {[](HWND d) { press(d, kArmamentFleetButton); },
         [](HWND menu) { qorv::test::clickMenuItem(menu, 2); }});
    EXPECT_EQ(shells(0, t), (std::vector<BYTE>{2, 2, 0}));
}

} // namespace
