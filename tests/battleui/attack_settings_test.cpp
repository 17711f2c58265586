// The attack settings dialog: the target kinds a battle uses, the compare-and-write that keeps a
// matching troop's target, the fleet's ships the settings pass to, and aircraft without distances.
#include "battleui/attack_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/unit_lists.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "support/combat_fixture.h"
#include "support/tac_order_fixture.h"
#include "tactics/tactical_selection.h"

namespace {

namespace unit = qorv::test::combat_unit;
using qorv::test::TacAnswer;

// Battle fixture for the attack settings dialog; its helpers set up troops and their target and
// rank fields, and script mouse clicks into the open dialog through the headless backend's clock.
class AttackSettingsTest : public qorv::test::TacOrderTest {
  protected:
    // Enters one troop at the given cell and layer, then marks it kNoSquadronType so that it
    // stands outside any squadron.
    static void loose(WORD country, WORD troop, WORD type, WORD x, WORD y, BYTE layer) {
        enter(country, troop, type, 1, x, y, layer);
        setTDtype(country, troop, kNoSquadronType);
    }
    // Gives every target kind, including those shown only at a base, the same rank, and sets the
    // troop's long-range distance.
    static void ranks(WORD country, WORD troop, BYTE rank, BYTE longRange) {
        for (WORD k = 0; k < kAttackTargetKinds; ++k)
            setTDrankAttack(country, troop, k, rank);
        setTDlongAttack(country, troop, longRange);
    }
    // Gives the troop a target of country 1, troop 7, which a changing write is expected to clear.
    static void aim(WORD country, WORD troop) {
        setTDtCountry(country, troop, 1);
        setTDtTroop(country, troop, 7);
    }
    // Checks the troop number only, so a cleared target reads as false.
    static bool aimed(WORD country, WORD troop) { return getTDtTroop(country, troop) == 7; }
    // Clicks on the open dialog, 30 ms apart, then its 決定 (or 取消).
    static void clicks(std::vector<POINT> points, WORD end) {
        auto& headless = platform::headless::backend();
        std::uint64_t at = headless.now();
        for (POINT p : points)
            headless.scheduleAt(at += 30, [p, &headless] {
                HWND d = getAttackSettingsDialog();
                ASSERT_NE(d, nullptr);
                POINT s{p.x + 4, p.y + 4};
                ClientToScreen(d, &s);
                using K = platform::InputEvent::Kind;
                headless.injectAt(headless.now(), {K::MouseMove, s.x, s.y, 0, 0, {}});
                headless.injectAt(headless.now(), {K::MouseDown, s.x, s.y, 0, 0, {}});
                headless.injectAt(headless.now(), {K::MouseUp, s.x, s.y, 0, 0, {}});
            });
        // The closing button comes 30 ms after the last click and is posted only while the dialog
        // is still open.
        headless.scheduleAt(at + 30, [end] {
            if (HWND d = getAttackSettingsDialog())
                PostMessageA(d, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
        });
    }
};

// With no base selected, kind 9 lies past the kAttackUnitKinds shown; with base 1 selected, every
// kAttackTargetKinds kind and the wider dialog appear.
TEST_F(AttackSettingsTest, OutsideABaseOnlyTheEightUnitKindsAreShownAndWritten) {
    loose(0, 20, unit::kShip, 100, 100, 4);
    ranks(0, 20, 2, 0);
    setTDrankAttack(0, 20, 9, 3);
    struct Case {
        BYTE base;
        WORD kinds;
        int width;
    };
    for (const Case c :
         {Case{0, kAttackUnitKinds, kAttackWidth}, Case{1, kAttackTargetKinds, kAttackBaseWidth}}) {
        setUDselBase(c.base);
        EXPECT_EQ(readAttackSettings(0, 20).kinds, c.kinds);
        RECT client{};
        auto& headless = platform::headless::backend();
        // Read at 20 ms, before the first click at 30 ms, while the dialog is open.
        headless.scheduleAt(headless.now() + 20, [&] { GetClientRect(getAttackSettingsDialog(), &client); });
        // The pen starts at 2; rank 3 then kind 0 and, when shown, kind 9's cell.
        clicks({attackRankBox(3), attackKindCell(0), attackKindCell(9)}, kAttackCancel);
        EXPECT_EQ(showAttackSettings(main_, 10, 10, 0, 20), 1);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, kAttackHeight);
        EXPECT_EQ(getTDrankAttack(0, 20, 0), 2) << "cancel writes nothing";
    }
    setUDselBase(0);
    // Kind 9 gets 1, which differs from both the pen's 3 and the other kinds' 2, so its surviving
    // value proves the click on its hidden cell wrote nothing.
    setTDrankAttack(0, 20, 9, 1);
    clicks({attackRankBox(3), attackKindCell(0), attackKindCell(9), attackDistanceBox(2)}, kAttackDecide);
    showAttackSettings(main_, 10, 10, 0, 20);
    EXPECT_EQ(getTDrankAttack(0, 20, 0), 3);
    EXPECT_EQ(getTDrankAttack(0, 20, 9), 1) << "a building's kind keeps its rank outside a base";
    EXPECT_EQ(getTDlongAttack(0, 20), 2);
}

// A write equal to what the troop holds returns 0 and keeps the target; a change of one rank or of
// the distance returns 1 and clears it.
TEST_F(AttackSettingsTest, ATroopWhoseSettingsMatchKeepsItsTarget) {
    loose(0, 20, unit::kBomber, 100, 100, 6);
    ranks(0, 20, 2, 1);
    aim(0, 20);
    AttackSettings same = readAttackSettings(0, 20);
    EXPECT_EQ(writeAttackSettings(0, 20, same), 0);
    EXPECT_TRUE(aimed(0, 20));
    for (int change = 0; change < 2; ++change) {
        AttackSettings other = same;
        if (change == 0)
            other.ranks[3] = 1;
        else
            other.longRange = 2;
        aim(0, 20);
        EXPECT_EQ(writeAttackSettings(0, 20, other), 1) << change;
        EXPECT_FALSE(aimed(0, 20)) << change;
        EXPECT_EQ(getTDrankAttack(0, 20, 3), other.ranks[3]);
        EXPECT_EQ(getTDlongAttack(0, 20), other.longRange);
        // Puts the original settings back so that the next case changes exactly one field.
        writeAttackSettings(0, 20, same);
    }
}

TEST_F(AttackSettingsTest, TheFleetLeaderAsksAndNoKeepsToItsOwnSquadron) {
    // A fleet of three ships in its flagship squadron, plus a second squadron with one ship, of
    // which only two ships of the first squadron and the second squadron's ship are brought into
    // the battle.
    const WORD fleet = fleetOf(0, {unit::kShip, unit::kShip, unit::kShip}, 0);
    const WORD lead = getFDnoFlagship(0, fleet);
    const std::vector<WORD> own = listTroopsOf(0, lead, 0);
    ASSERT_EQ(own.size(), 3u);
    const WORD second = newCorpsData(0, fleet);
    bresetCpDstatus(0, second, 0x02);
    const WORD other = newTroopData(0, second, unit::kShip);
    setCpDnoFlagship(0, second, other);
    // The third ship of the leading squadron stays out of the battle.
    bringIn(0, own[0], 100, 100, 4);
    bringIn(0, own[1], 104, 100, 4);
    bringIn(0, other, 110, 100, 4);
    const WORD flagship = getCpDnoFlagship(0, lead);
    // Each round resets every ship's ranks and target, then answers the leader's question: No
    // keeps the change inside the leading squadron, Yes also reaches the other squadron's ship.
    for (const TacAnswer a : {TacAnswer::No, TacAnswer::Yes}) {
        for (WORD t : {own[0], own[1], own[2], other}) {
            ranks(0, t, 2, 0);
            aim(0, t);
        }
        AttackSettings s = readAttackSettings(0, flagship);
        s.ranks[1] = 1;
        answer({a});
        applyAttackSettings(main_, 0, flagship, s);
        EXPECT_EQ(takeShown(), std::vector<std::string>{"question: 全従属艦船に通達しますか？"});
        const bool yes = a == TacAnswer::Yes;
        EXPECT_EQ(getTDrankAttack(0, own[0], 1), 1);
        EXPECT_EQ(getTDrankAttack(0, own[1], 1), 1);
        EXPECT_FALSE(aimed(0, own[1]));
        EXPECT_EQ(getTDrankAttack(0, own[2], 1), 2) << "not in the battle";
        EXPECT_EQ(getTDrankAttack(0, other, 1), yes ? 1 : 2);
        EXPECT_EQ(aimed(0, other), !yes);
    }
    // The other squadron's ship asks nothing and writes its own squadron.
    AttackSettings s = readAttackSettings(0, other);
    s.ranks[2] = 3;
    applyAttackSettings(main_, 0, other, s);
    EXPECT_TRUE(takeShown().empty());
    EXPECT_EQ(getTDrankAttack(0, other, 2), 3);
    EXPECT_EQ(getTDrankAttack(0, own[0], 2), 2);
}

// Troop 21 is joined to the selection with several troops selectable, so the settings written for
// troop 20 reach it too.
TEST_F(AttackSettingsTest, AircraftHaveNoDistanceAndPassTheirOwnToTheSelection) {
    loose(0, 20, unit::kBomber, 100, 100, 6);
    loose(0, 21, unit::kBomber, 104, 100, 6);
    ranks(0, 20, 2, 2);
    ranks(0, 21, 2, 0);
    ASSERT_EQ(addTacSelection(0, 21), 1);
    setMultiSelect(1);
    // A click where the distances would be changes nothing.
    clicks({attackDistanceBox(0), attackRankBox(1), attackKindCell(4)}, kAttackDecide);
    showAttackSettings(main_, 10, 10, 0, 20);
    EXPECT_EQ(getTDlongAttack(0, 20), 2);
    // Troop 21 started with distance 0 and ends with troop 20's 2, while the rank clicked for kind
    // 4 reaches both troops.
    EXPECT_EQ(getTDlongAttack(0, 21), 2) << "the unit's own distance";
    EXPECT_EQ(getTDrankAttack(0, 20, 4), 1);
    EXPECT_EQ(getTDrankAttack(0, 21, 4), 1);
}

} // namespace
