// The action text of a troop, as the unit panel and the tactical lists show it.
#include "battleui/corps_member_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "platform/sys/cp932.h"
#include "support/tac_unit_fixture.h"
#include "tactics/unit_operations.h"

namespace {

namespace unit = qorv::test::combat_unit;

// Each test starts with the player's bomber (country 0, troop 1) and an enemy ship (country 1,
// troop 2) in the battle. The ship carries a name longer than its 20-byte field.
class ActionTextTest : public qorv::test::TacUnitTest {
  protected:
    void SetUp() override {
        TacUnitTest::SetUp();
        if (HasFatalFailure()) return;
        setUDselBase(1); // a battle at base 0: its headquarters is building 0
        enter(0, 1, unit::kBomber, 1, 100, 100, 6);
        enter(1, 2, unit::kShip, 1, 200, 200, 4);
        named(1, 2, "敵艦ノ名前ハ長クテ二十バイト超");
    }
    static void named(WORD country, WORD troop, const char* utf8) {
        BYTE name[20] = {};
        const std::string text = utf8ToCp932(utf8);
        // At most 20 bytes are copied, and no terminator is kept when the text fills them, as the
        // ship's name does.
        std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), sizeof name));
        setTDsName(country, troop, name);
    }
    static std::string actionOf(WORD country, WORD troop) {
        char out[kActionTextSize];
        // The buffer is filled with 'x' first, so text left unterminated would run on and fail the
        // length check below.
        std::memset(out, 'x', sizeof out);
        getTDactionText(country, troop, out);
        EXPECT_LT(std::strlen(out), kActionTextSize);
        return cp932ToUtf8(out);
    }
    // The attack target in its + 1 form; country 10 is a building of the battle's base (written
    // straight into the record: the setter takes no more than the scenario's country count + 1).
    static void target(WORD country, WORD troop) {
        *troopFieldAt(TroopRecordKind::Tactical, tac_troop_field::kTCountry, 0, 1, "test") =
            static_cast<BYTE>(country + 1);
        // The target troop is stored plus one as well. target(10, 0) writes country 11 and troop
        // 1, which is building 0 of the base, its headquarters.
        setTDtTroop(0, 1, static_cast<WORD>(troop + 1));
    }
};

TEST_F(ActionTextTest, WhatThePlayersTroopIsDoing) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string want;
    };
    // Cases that set two things show which wins: take-off preparation beats supply. Being aboard
    // gives no text, whether with a stand-by order or with a target.
    const Case cases[] = {
        {"getting ready to take off, whatever else", [] { setTDfTakeoff(0, 1), setTDsupply(0, 1); },
         "出撃準備中"},
        {"returning after an attack", [] { setTDfOperation(0, 1, kOpReturnAttacked); }, "帰還"},
        {"supplied aboard", [] { setTDfCarry(0, 1), setTDsupply(0, 1); }, "補給中"},
        {"re-arming", [] { setTDchangePack(0, 1); }, "兵装交換中"},
        {"standing by", [] { setTDfOperation(0, 1, kOpStandBy); }, "待機中"},
        {"aboard and told to stand by", [] { setTDfCarry(0, 1), setTDfOperation(0, 1, kOpStandBy); }, ""},
        {"a strike whose target went", [] { setTDfOperation(0, 1, kOpStrike), bsetTDsAttack(0, 1, 0x02); },
         "目標撃破済み"},
        {"a strike under way", [] { setTDfOperation(0, 1, kOpAutoBombing); }, "自動爆撃"},
        {"a patrol", [] { setTDfOperation(0, 1, kOpPatrol); }, "哨戒"},
        {"attacking an enemy ship: its name in 20 bytes", [] { setTDfOperation(0, 1, 1), target(1, 2); },
         "敵艦ノ名前ハ長クテ二"},
        {"attacking a ship that left the battle", [] { target(1, 2), resetTDenter(1, 2); }, "目標撃破済み"},
        {"attacking the base's headquarters", [] { target(10, 0); }, "基地司令部"},
        {"the headquarters destroyed", [] { target(10, 0), setBdDendurance(0, 0, 0); }, "目標撃破済み"},
        {"landing: its order, not the landing point it keeps in the target",
         [] { setTDfOperation(0, 1, kOpLanding), target(1, 2); }, "上陸行動"},
        {"aboard with a target", [] { setTDfCarry(0, 1), target(1, 2); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The troops and the headquarters' endurance are set afresh for each case, so a case that
        // destroys the headquarters or takes the ship out of the battle does not leak into the
        // next.
        enter(0, 1, unit::kBomber, 1, 100, 100, 6);
        enter(1, 2, unit::kShip, 1, 200, 200, 4);
        named(1, 2, "敵艦ノ名前ハ長クテ二十バイト超");
        setBdDendurance(0, 0, 400);
        c.make();
        EXPECT_EQ(actionOf(0, 1), c.want);
    }
    // Another country's troop tells nothing, whatever it does.
    setTDfOperation(1, 2, kOpStandBy);
    EXPECT_EQ(actionOf(1, 2), "");
}

} // namespace
