/*
 * Checks the runtime view, clock, selection and label state that the data layer keeps between
 * calls. The fixture starts each test from a fresh tiny scenario. Setters that reject a value
 * report one message each, and `reportedErrors` returns them in call order, so the expected lists
 * must follow the order of the calls. Rejected values leave the stored state unchanged.
 */
#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_records.h"
#include "platform/sys/cp932.h"
#include "shell/window_placement.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

class RuntimeStateTest : public qorv::test::TinyScenarioTest {};

// Null labels become "(null)" so a missing entry fails the string comparison instead of
// dereferencing a null pointer.
std::string utf8(const char* cp932) {
    return cp932 != nullptr ? cp932ToUtf8(cp932) : "(null)";
}

TEST_F(RuntimeStateTest, StartValues) {
    WORD size[2] = {};
    getMainClientSize(size);
    EXPECT_EQ(size[0], 640);
    EXPECT_EQ(size[1], 400);
    WORD pos[2] = {};
    getViewPosition(1, pos);
    EXPECT_EQ(pos[1], 28);
    WORD kind = 0, index = 0;
    getSelectedUnit(&kind, &index);
    // 255 for both kind and index means no unit is selected.
    EXPECT_EQ(std::make_tuple(kind, index), std::make_tuple(255, 255));
    EXPECT_EQ(getSpecialLaunchUnit(&kind, &index, nullptr), 0);
    EXPECT_EQ(getUnitRef(0), kNoTroopNumber);
}

// 63 is the largest accepted origin coordinate. A rejected call keeps the last good origin and
// reports each bad coordinate separately, so {70, 80} adds both an X and a Y message after the X
// message from {64, 0}.
TEST_F(RuntimeStateTest, ViewSettersCheckTheirValues) {
    const BYTE edge[2] = {63, 63};
    setViewOrigin(edge);
    const BYTE pastX[2] = {64, 0};
    setViewOrigin(pastX);
    const BYTE pastBoth[2] = {70, 80};
    setViewOrigin(pastBoth);
    BYTE origin[2] = {};
    getViewOrigin(origin);
    EXPECT_EQ(std::make_tuple(origin[0], origin[1]), std::make_tuple(63, 63));

    const BYTE mapSize[2] = {20, 15};
    setViewMapSize(mapSize);
    BYTE doubled[2] = {};
    // Mode 1 doubles the stored size (20 x 15 becomes 40 x 30), while mode 2, scale 2, view mode
    // 10, break value 2 and country 10 are all out of range.
    getViewMapSize(1, doubled);
    EXPECT_EQ(std::make_tuple(doubled[0], doubled[1]), std::make_tuple(40, 30));
    getViewMapSize(2, doubled);
    setViewScale(2);
    setViewMode(10);
    setUserBreak(2);
    EXPECT_EQ(getMaxTroop(10), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "Ｘ座標(setViewOrigin)\n",
                                    "Ｘ座標(setViewOrigin)\n",
                                    "Ｙ座標(setViewOrigin)\n",
                                    "ビューサイズ(getViewMapSize)\n",
                                    "ビュースケール(setViewScale)\n",
                                    "ビューモード(setViewMode)\n",
                                    "ユーザブレークフラグにセットする値(setUserBreak)\n",
                                    "国番号(getMaxTroop)\n",
                                }));
}

// The two flags are linked so that at least one stays on: clearing one while the other is off
// turns the other back on.
TEST_F(RuntimeStateTest, OneLinkedViewFlagStaysOn) {
    setViewFlag1(0);
    EXPECT_EQ(std::make_tuple(getViewFlag1(), getViewFlag2()), std::make_tuple(0u, 1u));
    setViewFlag2(0);
    EXPECT_EQ(std::make_tuple(getViewFlag1(), getViewFlag2()), std::make_tuple(1u, 0u));
    setViewFlag2(1);
    setViewFlag1(0);
    EXPECT_EQ(std::make_tuple(getViewFlag1(), getViewFlag2()), std::make_tuple(0u, 1u));
}

// Each tick adds one minute and carries into the hour, day, month and year. February 28 rolls to
// the 29th only in a leap year, and December 31 rolls into the next year.
TEST_F(RuntimeStateTest, BattleClockRollsIntoTheCalendar) {
    struct ClockCase {
        GameDate from;
        GameDate to;
    };
    const ClockCase cases[] = {
        {{16, 12, 8, 10, 0, 0}, {16, 12, 8, 10, 1, 0}}, {{16, 12, 8, 10, 59, 0}, {16, 12, 8, 11, 0, 0}},
        {{15, 2, 28, 23, 59, 0}, {15, 2, 29, 0, 0, 0}}, // 1940: leap
        {{16, 2, 28, 23, 59, 0}, {16, 3, 1, 0, 0, 0}},  {{16, 12, 31, 23, 59, 0}, {17, 1, 1, 0, 0, 0}},
    };
    for (const ClockCase& c : cases) {
        GameDate d = c.from;
        tickBattleClock(&d);
        EXPECT_EQ(std::make_tuple(d.year, d.month, d.day, d.hour, d.minute),
                  std::make_tuple(c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute));
    }
    // A day step of 4 is reported as day and 5 as night.
    setUDdayStep(4);
    EXPECT_EQ(checkNightBattle(), 0);
    setUDdayStep(5);
    EXPECT_EQ(checkNightBattle(), 1);
}

// Each key is kind x 4096 + index, so (3, 17) is 12305. The list holds 2048 keys: after the first
// entry, only indices 1 to 2047 of kind 1 fit, and later adds are dropped. Unused slots read as
// kNoTroopNumber.
TEST_F(RuntimeStateTest, UnitRefListHoldsKeysUpToItsCapacity) {
    addUnitRef(3, 17);
    EXPECT_EQ(getUnitRef(0), 3 * 4096 + 17);
    EXPECT_EQ(getUnitRef(1), kNoTroopNumber);
    for (int i = 1; i < 2100; ++i)
        addUnitRef(1, static_cast<WORD>(i));
    EXPECT_EQ(getUnitRefCount(), 2048);
    EXPECT_EQ(getUnitRef(2047), 4096 + 2047);
    clearUnitRefList();
    EXPECT_EQ(getUnitRef(0), kNoTroopNumber);

    clearActionTargetMarks();
    setActionTargetMark(3);
    setActionTargetMark(8);
    EXPECT_EQ(getActionTargetMark(3), 3);
    EXPECT_EQ(getActionTargetMark(4), 8);
}

// The origin counts 8 map units per step, so x origin 2 sits at map 16 and the point is 24 units
// to its right. At the default scale each unit is 4 pixels and the result is shifted by 16 for the
// mark, with y measured from the view top at 28. At scale 1 it is 2 pixels and 8.
TEST_F(RuntimeStateTest, MarkPositionFollowsScaleAndOrigin) {
    const BYTE origin[2] = {2, 3};
    setViewOrigin(origin);
    const WORD point[2] = {40, 24}; // 24 map units right of the origin, none below
    std::int32_t x = 0, y = 0;
    mapToViewPos(point, &x, &y);
    EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(0 + 4 * 24 - 16, 28 + 0 - 16));
    setViewScale(1);
    mapToViewPos(point, &x, &y);
    EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(0 + 2 * 24 - 8, 28 - 8));
    // Left of the origin the distance is negative.
    const WORD left[2] = {8, 24};
    mapToViewPos(left, &x, &y);
    EXPECT_EQ(x, 2 * -8 - 8);
}

// A held value v takes serial v + 1, so {0, 1, 3} takes 1, 2 and 4 and leaves 3 as the lowest free
// serial. Values at or past the limit are not counted.
TEST(NameSerialTest, LowestFreeSerialIgnoresSerialsOutsideTheTable) {
    struct SerialCase {
        std::vector<WORD> held;
        WORD limit;
        WORD expected;
    };
    const SerialCase cases[] = {
        {{}, 850, 1},
        {{0, 1, 3}, 850, 3},
        {{0x2020, kLargestTroopBlock, 65535, 0}, 850, 2}, // no serial, past the table, damaged
        {{0, 1, 2}, 3, 4},                                // every searched entry taken
        {{0, 1}, kLargestTroopBlock, 3},
    };
    for (const SerialCase& c : cases)
        EXPECT_EQ(lowestFreeNameSerial(c.held, c.limit), c.expected);
}

// At 300 of 400 the state is still 1 and at 299 it drops to 2. A maximum of 0 counts as undamaged,
// and 0 of 1 gives state 4. A nonzero third argument selects the alternative label for state 0,
// and a null colour pointer is accepted.
TEST(DamageStateTest, ClassificationAndLabels) {
    struct DamageCase {
        std::uint32_t current;
        std::uint32_t maximum;
        int state;
        const char* label;
        COLORREF colour;
    };
    const DamageCase cases[] = {
        {400, 400, 0, "正常", 0x02FFFFFF}, {399, 400, 1, "小破", 0x0214CC14},
        {299, 400, 2, "中破", 0x020066CC}, {300, 400, 1, "小破", 0x0214CC14},
        {99, 400, 3, "大破", 0x021414C8},  {0, 400, 3, "大破", 0x021414C8},
        {0, 0, 0, "正常", 0x02FFFFFF},     {0, 3, 2, "中破", 0x020066CC},
        {0, 1, 4, "破壊", 0x02000000},
    };
    for (const DamageCase& c : cases) {
        const int state = classifyDamage(c.current, c.maximum);
        EXPECT_EQ(state, c.state) << c.current << " of " << c.maximum;
        COLORREF colour = 0;
        EXPECT_EQ(utf8(damageStateLabel(state, &colour, 0)), c.label);
        EXPECT_EQ(colour, c.colour);
    }
    COLORREF colour = 0;
    EXPECT_EQ(utf8(damageStateLabel(4, &colour, 0)), "破壊");
    EXPECT_EQ(colour, 0x02000000u);
    EXPECT_EQ(utf8(damageStateLabel(0, nullptr, 1)), "損害なし");
}

// For the same bits 0x4000, the flag selects a different speed label.
TEST_F(RuntimeStateTest, LabelTables) {
    struct SpeedCase {
        WORD bits;
        int flag;
        const char* label;
    };
    const SpeedCase speeds[] = {{0x4000, 1, "通常"}, {0x4000, 0, "巡航"}, {0, 0, "停止"},
                                {0xC000, 0, "全速"}, {0x6000, 1, "巡航"}, {0x2000, 0, "微速"}};
    for (const SpeedCase& s : speeds)
        EXPECT_EQ(utf8(getSpeedTypeName(s.bits, s.flag)), s.label) << std::hex << s.bits;

    EXPECT_EQ(utf8(getUnitTypeName(0x80)), "戦艦");
    EXPECT_EQ(utf8(getUnitTypeName(0x5C)), "重要撃機");
    EXPECT_EQ(utf8(getUnitTypeName(0x01)), "陸上部隊");
    EXPECT_EQ(utf8(getClassName(4)), "  ０ｍ");
    EXPECT_EQ(utf8(getOpeTypeName(20)), "帰還");
    // Order type 15 gives an empty label with no error, while 21 is out of range and reports one.
    EXPECT_EQ(utf8(getOpeTypeName(15)), "");
    EXPECT_EQ(utf8(getCountryName(9)), "中国");
    EXPECT_EQ(utf8(getSpeakerName(26)), "長官");
    EXPECT_EQ(utf8(getSpeakerName(40)), "側近Ｂ");
    EXPECT_EQ(utf8(pgetMoveName(5)), "訓練移動");
    EXPECT_EQ(utf8(pgetSpeedName(3)), "停止");
    EXPECT_TRUE(reportedErrors().empty());

    EXPECT_EQ(getUnitTypeName(0x93), nullptr);
    EXPECT_EQ(getTroopTypeName(3), nullptr);
    EXPECT_EQ(getOpeTypeName(21), nullptr);
    EXPECT_EQ(getClassName(11), nullptr);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "該当する兵器タイプがありません(getUnitTypeName)\n",
                                    "該当する部隊タイプがありません(getTroopTypeName)\n",
                                    "該当する命令タイプがありません(getOpeTypeName)\n",
                                    "高度が範囲外です(getClassName)\n",
                                }));
}

// The newest restart flag that is set decides the era. After the third flag is cleared, the second
// takes over even though the first is still set.
TEST_F(RuntimeStateTest, EraFollowsTheLatestEraFlag) {
    EXPECT_EQ(utf8(getEraName()), "照和");
    setUDfGlobal(ProgressFlag::FirstRestart);
    EXPECT_EQ(utf8(getEraName()), "紹和");
    setUDfGlobal(ProgressFlag::ThirdRestart);
    EXPECT_EQ(utf8(getEraName()), "昭和");
    resetUDfGlobal(ProgressFlag::ThirdRestart);
    setUDfGlobal(ProgressFlag::SecondRestart);
    EXPECT_EQ(utf8(getEraName()), "正和");
}

// Each of the ten countries has its own capacity, and together they total 5790.
TEST_F(RuntimeStateTest, TroopCapacities) {
    const WORD expected[10] = {850, 2040, 600, 1550, 400, 45, 100, 25, 80, 100};
    int total = 0;
    for (WORD c = 0; c < 10; ++c) {
        EXPECT_EQ(getMaxTroop(c), expected[c]);
        total += getMaxTroop(c);
    }
    EXPECT_EQ(total, 5790);
}

} // namespace
