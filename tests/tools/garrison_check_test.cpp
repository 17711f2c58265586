#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/garrison_check.h"

namespace {

using tables::EmptyBaseReason;
using tables::StartingBase;

// Four bases: ハワイ and ハノイ share their first character, as names a script gives by their
// beginning do.
std::vector<StartingBase> someBases() {
    return {{"東京", true, 2}, {"ハワイ", true, 0}, {"ハノイ", true, 0}, {"ドーファン", false, 0}};
}

TEST(GarrisonCheck, ReasonsAreReadFromTheirCommentLinesOnly) {
    const std::string script = "日本,,,,,,,\n"
                               ";守備隊の一覧\n"
                               "守備隊,,,歩兵師団,,1,東京,B\n"
                               ";守備隊なし ハノ：　北部の後方で敵は来ない　\r\n"
                               "守備隊なし ハワイ：a line, not a comment\n"
                               "  ;守備隊なし ハワイ：not at the line's start\n"
                               ";守備隊なし　ハワイ　：秘密基地\n"
                               "END_MARK,,,,,,,\n";
    std::vector<EmptyBaseReason> reasons;
    std::string error;
    ASSERT_TRUE(tables::readEmptyBaseReasons(script, someBases(), reasons, error)) << error;
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[0].line, 4);
    EXPECT_EQ(reasons[0].base, 2);
    EXPECT_EQ(reasons[0].reason, "北部の後方で敵は来ない");
    EXPECT_EQ(reasons[1].line, 7);
    EXPECT_EQ(reasons[1].base, 1);
    EXPECT_EQ(reasons[1].reason, "秘密基地");
}

TEST(GarrisonCheck, AReasonOutOfFormNamesItsLine) {
    struct Case {
        const char* name;
        const char* script;
        const char* error;
    } const cases[] = {
        {"no base", "END\n;守備隊なし ：秘密基地\n", "line 2: no base named after ;守備隊なし"},
        {"an unknown base", ";守備隊なし パリ：遠い\n", "line 1: no base named パリ"},
        {"no colon", ";守備隊なし ハワイ 遠い\n", "line 1: no ： between the base and the reason"},
        {"an empty reason", ";守備隊なし ハワイ：　\n", "line 1: no reason after ： for ハワイ"},
        {"a base twice", ";守備隊なし ハワイ：遠い\n;守備隊なし ハ：近い\n",
         "line 2: ハワイ is left empty twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EmptyBaseReason> reasons;
        std::string error;
        EXPECT_FALSE(tables::readEmptyBaseReasons(c.script, someBases(), reasons, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(GarrisonCheck, AHeldBaseWithNoGarrisonNeedsAReasonAndAReasonAnEmptyHeldBase) {
    struct Case {
        const char* name;
        std::vector<StartingBase> bases;
        std::vector<EmptyBaseReason> reasons;
        std::vector<std::string> faults;
    } const cases[] = {
        {"garrisoned", {{"東京", true, 1}}, {}, {}},
        {"held by nobody", {{"ドーファン", false, 0}}, {}, {}},
        {"empty with no reason",
         {{"東京", true, 1}, {"ハワイ", true, 0}},
         {},
         {"ハワイ is held with no garrison and no reason given (;守備隊なし ハワイ：…)"}},
        {"empty for a reason", {{"ハワイ", true, 0}}, {{12, 0, "秘密基地"}}, {}},
        {"a reason for a garrisoned base",
         {{"東京", true, 2}},
         {{3, 0, "秘密基地"}},
         {"line 3: 東京 is left empty, but holds 2 divisions"}},
        {"a reason for a base nobody holds",
         {{"ドーファン", false, 0}},
         {{5, 0, "遠い"}},
         {"line 5: ドーファン is left empty, but no country holds it"}},
        {"every fault at once",
         {{"東京", true, 1}, {"ハワイ", true, 0}, {"ハノイ", true, 0}},
         {{9, 0, "遠い"}, {10, 2, "遠い"}},
         {"line 9: 東京 is left empty, but holds 1 division",
          "ハワイ is held with no garrison and no reason given (;守備隊なし ハワイ：…)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tables::garrisonFaults(c.bases, c.reasons), c.faults);
    }
}

} // namespace
