// The garrison check of the deployment scripts: its reasons and faults on small tables, and the
// content build that runs it on every scenario's script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "tables/garrison_check.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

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

// The prepared games' maker checks the garrisons of the regular game's script once it has run: a
// script that leaves 京城 with no division and no reason, and gives a reason for 東京, which has
// its garrison, fails the build with a fault for each, naming the script, the base and the line
// (the comment's line, or the comment that would excuse the base).
TEST(GarrisonCheck, ThePreparedGamesMakerRefusesAScriptThatLeavesAHeldBaseEmptyWithNoReason) {
    const fs::path dir = qorv::test::makeScratchDir("garrison_check_maker");
    // The sources as they are but for the regular game's script.
    const fs::path content = fs::path(QORV_SOURCE_DIR) / "content";
    fs::create_directories(dir / "content/scripts");
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "scripts")
            fs::create_directory_symlink(entry.path(), dir / "content" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / "scripts"))
        if (entry.path().filename() != "normdipl.txt")
            fs::create_symlink(entry.path(), dir / "content/scripts" / entry.path().filename());
    const std::string garrison = "守備隊,,,歩兵師団,,1,京城,C\n";
    std::string script = qorv::test::readFileBytes(content / "scripts/normdipl.txt");
    const std::size_t at = script.find(garrison);
    ASSERT_NE(at, std::string::npos) << "京城's garrison line";
    script.erase(at, garrison.size());
    ASSERT_EQ(script.find("京城,"), std::string::npos) << "京城 has one garrison line";
    script.insert(script.find('\n') + 1, ";守備隊なし 東京：首都\n");
    qorv::test::writeFileBytes(dir / "content/scripts/normdipl.txt", script);

    // The maker plays the game over the whole tree, which mkdata makes first from these sources.
    const auto run = qorv::test::runTool(
        "mkdata", {"--only", "preparedgames", (dir / "content").string(), (dir / "out").string()}, true);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("normdipl.txt: 京城 is held with no garrison and no reason given "
                           "(;守備隊なし 京城：…)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("normdipl.txt: line 2: 東京 is left empty, but holds "), std::string::npos)
        << run.out;
}

} // namespace
