// New games: the phase script, the player's surviving production lines, the scenario name table
// and a scenario that cannot be read.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/default_names.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/event_table.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "shell/data_files.h"
#include "shell/random.h"
#include "shell/work_buffers.h"
#include "strategy/main_mode.h"
#include "strategy/strategic_result_log.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/list_fixture.h"
#include "support/progress_flag_text.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "tactics/battle_start.h"
#include "tactics/tactical_result_log.h"
#include <span>

namespace {

// A flag no rule reads nor sets, which shows whose game state is the running one.
constexpr ProgressFlag kMarkFlag = scriptFlag(40);

using qorv::test::reportedErrors;
using namespace qorv::test::list_unit;

class ScenarioSetupTest : public qorv::test::TinyScenarioTest {
  protected:
    // The movement map the tiny record names ("TINY.MAP"): sea only at cell (10, 20). Its lanes
    // file ("TINY.mov") holds one lane, from base 1 (slot 0) to base 3.
    void writeMoveMapFiles() {
        std::vector<std::uint8_t> map(kMoveMapSize, 0);
        map[10 * 50 + 0] = 0x04; // cell (10, 20): block column 5, row 10
        qorv::test::writeBytes(scratch("TINY.MAP"), map);
        std::vector<std::uint8_t> lanes(kMovTableSize, 0);
        lanes[1 * 6 + 0] = 4;
        qorv::test::writeBytes(scratch("TINY.mov"), lanes);
    }
    static DWORD cell(WORD x, WORD y) { return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16; }
};

TEST(ScenarioNames, RowsAreTheNineScenariosThenEmpty) {
    EXPECT_STREQ(scenarioFileName(0), "scen001.scn");
    EXPECT_STREQ(scenarioFileName(2), "scen003.scn");
    EXPECT_STREQ(scenarioFileName(8), "scen009.scn");
    EXPECT_STREQ(scenarioFileName(9), "");
    EXPECT_STREQ(scenarioFileName(10), "");
    EXPECT_STREQ(scenarioFileName(-1), "");
}

TEST(TestBattle, ShipKindsGiveTheirSquadronKinds) {
    struct Case {
        BYTE kind;
        WORD corps;
    };
    const Case cases[] = {{0x80, 2}, {0x81, 2}, {0x89, 2}, {0x8A, 2}, {0x91, 2}, {0x82, 1},
                          {0x83, 1}, {0x84, 1}, {0x8B, 1}, {0x8F, 1}, {0x85, 3}, {0x8C, 3},
                          {0x86, 4}, {0x87, 4}, {0x88, 4}, {0x8D, 4}, {0x8E, 4}, {0x90, 6},
                          {0x92, 5}, {0x20, 5}, {0x45, 5}, {0x01, 5}, {0x00, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(testBattleCorpsKind(c.kind), c.corps) << std::hex << static_cast<int>(c.kind);
}

TEST_F(ScenarioSetupTest, PlayerKeepsTheLinesOfThePhase) {
    struct Case {
        BYTE phase;
        WORD kept;
    };
    const Case cases[] = {{0, 0}, {1, 3}, {2, 0}, {3, 0}, {4, 5}, {5, 3}, {6, 0}, {7, 3}, {8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        for (WORD country = 0; country < 4; ++country) {
            for (WORD line = 0; line < 20; ++line) {
                for (WORD category = 0; category < 2; ++category) {
                    setPLno(country, category, line, 7);
                    setPLday(country, category, line, 30);
                }
            }
        }
        clearNewGameProductionLines(c.phase);
        for (WORD line = 0; line < 20; ++line) {
            const WORD expected = line < c.kept ? 7 : 0;
            EXPECT_EQ(getPLno(0, 0, line), expected) << "line " << line;
            EXPECT_EQ(getPLno(0, 1, line), expected) << "line " << line;
            EXPECT_EQ(getPLday(0, 1, line), line < c.kept ? 30 : 0) << "line " << line;
            // Other countries never keep theirs.
            EXPECT_EQ(getPLno(1, 0, line), 0);
            EXPECT_EQ(getPLday(3, 1, line), 0);
        }
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ScenarioSetupTest, EveryPhaseEndsWithItsFlagsAndIntelligenceDates) {
    GameDate today{17, 3, 4, 9, 0, 0};
    setUDdate(&today);
    applyPhaseScript(3);
    EXPECT_TRUE(checkUDfGlobal(ProgressFlag::StoryMark213));
    EXPECT_TRUE(checkUDfGlobal(ProgressFlag::StoryMark214));
    for (WORD country = 1; country < 4; ++country) {
        GameDate added{};
        getAddIntelDate(country, &added);
        EXPECT_EQ(std::memcmp(&added, &today, sizeof today), 0) << "country " << country;
    }
    // The player's country keeps no intelligence on itself: it has no row to date.
    GameDate player{};
    getAddIntelDate(0, &player);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国番号が範囲外です(getAddIntelDate)\n"});
}

// Commanders 10 on bear the surnames of the given references.
void nameCommandersAfter(std::span<const int> refs) {
    WORD no = 10;
    for (int ref : refs) {
        BYTE* name = pgetADname(no++);
        std::memset(name, 0, 16);
        std::memcpy(name, commanderRefName(ref), 4);
    }
    resolveEventReferences();
}

std::vector<BYTE> commanderStatuses() {
    std::vector<BYTE> out;
    for (WORD no = 0; no < kCommanderCount; ++no)
        out.push_back(getADstatus(no));
    return out;
}

TEST_F(ScenarioSetupTest, PhaseSixSetsItsFlagsAndOpensTheFirstLamBase) {
    nameCommandersAfter(kPhase6LostRefs);
    ASSERT_EQ(getCommanderRef(kPhase6NewHeadRef), 2) << "the fixture's third commander bears the name";
    std::vector<BYTE> expected = commanderStatuses();
    for (WORD no = 10; no < 17; ++no)
        expected[no] = 3;
    setUDfGlobal(ProgressFlag::StoryMark12);
    std::memcpy(pgetBDnamebase(3), "LAM", 3);
    std::memcpy(pgetBDnamebase(4), "LAM", 3);
    setBDstatus(4, 0x09);
    const BYTE before = getBDstatus(3);
    ASSERT_EQ(before & 0x08, 0x08);
    applyPhaseScript(6);
    using enum ProgressFlag;
    for (ProgressFlag f :
         {StoryMark13, StoryMark17, StoryMark18, LosAlamosFound, StoryMark62, LosAlamosWorksDestroyed,
          StoryMark58, StoryMark84, Country6EntersWar, WarWithAmericaBegun, StoryMark22, StoryMark11,
          NurembergRumoured, StoryMark19, StoryMark24})
        EXPECT_TRUE(checkUDfGlobal(f)) << "flag " << f;
    EXPECT_FALSE(checkUDfGlobal(ProgressFlag::StoryMark12));
    EXPECT_EQ(getBDstatus(3), before & ~0x08);
    EXPECT_EQ(getBDstatus(4), 0x09) << "only the first such base";
    EXPECT_EQ(commanderStatuses(), expected) << "the seven named commanders are lost, nobody else";
    EXPECT_EQ(getCDnoPresident(1), 2);
    CountrySummary intel{};
    getIntelPower(1, &intel);
    EXPECT_EQ(intel.president, 2);
    EXPECT_TRUE(reportedErrors().empty()) << ::testing::PrintToString(reportedErrors());
}

TEST_F(ScenarioSetupTest, PhaseSevenLosesItsTwoCommanders) {
    nameCommandersAfter(std::array<int, 3>{10, 11, 12});
    std::vector<BYTE> expected = commanderStatuses();
    expected[10] = 3;
    expected[12] = 3;
    applyPhaseScript(7);
    EXPECT_EQ(commanderStatuses(), expected);
}

// A scenario whose table names none of the story's commanders loses nobody, commander 0 included,
// and keeps its head of state; references of the scenario before do not linger.
TEST_F(ScenarioSetupTest, CommandersTheScenarioDoesNotNameAreLeftAlone) {
    nameCommandersAfter(kPhase6LostRefs);
    for (WORD no = 0; no < kCommanderCount; ++no)
        std::memset(pgetADname(no), 0, 16);
    resolveEventReferences();
    for (int ref = 0; ref < kCommanderRefCount; ++ref)
        EXPECT_EQ(getCommanderRef(ref), kNoCommanderRef) << ref;
    const std::vector<BYTE> before = commanderStatuses();
    const BYTE head = getCDnoPresident(1);
    applyPhaseScript(6);
    applyPhaseScript(7);
    EXPECT_EQ(commanderStatuses(), before);
    EXPECT_EQ(getCDnoPresident(1), head);
}

TEST_F(ScenarioSetupTest, PhaseSevenGoesToWarWithOneOfThreePointSets) {
    applyPhaseScript(7);
    // The player's declarations toward countries 1 and 2 ask their offensives.
    for (ProgressFlag f : {ProgressFlag::Country6EntersWar, ProgressFlag::WarWithAmericaBegun,
                           ProgressFlag::StoryMark22, ProgressFlag::StoryMark213, ProgressFlag::StoryMark214,
                           offensiveRequestFlag(1), offensiveRequestFlag(2)})
        EXPECT_TRUE(checkUDfGlobal(f)) << "flag " << f;
    // The tiny scenario has four countries: 1 and 2 are at war both ways, 3 is left alone.
    for (WORD enemy : {1, 2}) {
        EXPECT_EQ(getCDdiplo(0, enemy), 3);
        EXPECT_EQ(getCDdiplo(enemy, 0), 3);
    }
    EXPECT_EQ(getCDdiplo(0, 3), qorv::test::kTinyCountries[0].relations[3]);
    struct Points {
        DWORD c0;
        WORD s0, m0;
        DWORD c1;
        WORD s1, m1;
    };
    const Points sets[] = {{50000, 250, 0, 600000, 200, 90},
                           {30000, 200, 10, 300000, 400, 80},
                           {20000, 250, 20, 450000, 300, 99}};
    bool matched = false;
    for (const Points& p : sets) {
        if (getCDcPoint(0) != p.c0) continue;
        matched = true;
        EXPECT_EQ(getCDsPoint(0), p.s0);
        EXPECT_EQ(getCDmPoint(0), p.m0);
        EXPECT_EQ(getCDcPoint(1), p.c1);
        EXPECT_EQ(getCDsPoint(1), p.s1);
        EXPECT_EQ(getCDmPoint(1), p.m1);
    }
    EXPECT_TRUE(matched) << getCDcPoint(0);
}

TEST_F(ScenarioSetupTest, ScenarioNumbersOutOfRangeStartNothing) {
    EXPECT_EQ(loadScenarioNo(9), 0);
    EXPECT_EQ(loadScenarioNo(-1), 0);
    EXPECT_EQ(initGameFromScenario(""), 0);
    EXPECT_FALSE(checkUDfGlobal(ProgressFlag::StoryMark213));
}

// The developer key builds the game from the scenario file's own tables, written here by the
// fixture's makers into one file with the unit-type and armament files beside it.
class ScenarioTablesTest : public ScenarioSetupTest {
  protected:
    void SetUp() override {
        ScenarioSetupTest::SetUp();
        ASSERT_EQ(allocTroopTables(), 1);
        ASSERT_EQ(allocUnitTables(), 1);
        ASSERT_EQ(allocCorpsData(), 1);
        ASSERT_EQ(allocFleetData(), 1);
        ASSERT_EQ(allocMoveMap(), 1);
        ASSERT_EQ(allocWorkBuffers(), 1);
        // Every table a saved game holds, so that the running game can be kept aside.
        ASSERT_EQ(allocStrResultLog(), 1);
        ASSERT_EQ(allocShipDesigns(), 1);
        writeMoveMapFiles();
        std::vector<std::uint8_t> file = qorv::test::makeScenarioRecord(spec_);
        for (const auto& part : {qorv::test::makeCountryGroup(qorv::test::kTinyCountries),
                                 qorv::test::makeBaseTable(qorv::test::kTinyBases),
                                 qorv::test::makeCommanderTable(qorv::test::kTinyCommanders)})
            file.insert(file.end(), part.begin(), part.end());
        scenario_ = file;
        qorv::test::writeBytes(scratch("scen005.scn"), file);
        qorv::test::writeBytes(scratch("TINYUNIT.KTQ"), std::vector<std::uint8_t>(2 * kUnitRecordSize, 3));
        qorv::test::writeBytes(scratch("TINYARM1.KTQ"), std::vector<std::uint8_t>(kGunTableSize, 4));
        qorv::test::writeBytes(scratch("TINYARM2.KTQ"),
                               std::vector<std::uint8_t>(kOtherArmamentTableSize, 5));
        // One entry (trigger 2, script at 0) and a one-byte script.
        qorv::test::writeBytes(scratch("tiny.evt"), {1, 0, 4, 0, 2, 0, 0, 0xFF});
        qorv::test::writeBytes(scratch("tiny.msg"), {0, 0, 0, 0}); // an empty text table
        platform::setKeyDown(VK_SHIFT, true);
    }
    // Scenario 5 as a record with other counts (6 countries, 3 bases), then a country group that
    // breaks off.
    void writeCutScenario() {
        qorv::test::TinyScenario other = spec_;
        other.countries = 6;
        other.bases = 3;
        scenario_ = qorv::test::makeScenarioRecord(other);
        scenario_.resize(kScenarioRecordSize + 10);
        qorv::test::writeBytes(scratch("scen005.scn"), scenario_);
    }
    void TearDown() override {
        platform::setKeyDown(VK_SHIFT, false);
        freeShipDesigns();
        freeStrResultLog();
        freeWorkBuffers();
        freeMoveMap();
        freeFleetData();
        freeCorpsData();
        freeUnitTables();
        freeTroopTables();
        ScenarioSetupTest::TearDown();
    }

    // A running game with marks of its own, saved (in the current folder) to compare with what a
    // new game that did not start leaves. The saves' headers keep the clock that stands still: with
    // the real one two saves differ whenever a minute turns between them.
    static void putRunningGame() {
        setSaveClock(qorv::test::fixedSaveClock);
        setUDfGlobal(kMarkFlag);
        setCDcPoint(2, 777);
        ASSERT_EQ(saveAllData("before.ktq"), 1);
    }
    void expectRunningGameBack() {
        EXPECT_TRUE(checkUDfGlobal(kMarkFlag)) << "the game state was not replaced";
        EXPECT_EQ(getCDcPoint(2), 777u) << "nor the countries";
        ASSERT_EQ(saveAllData("after.ktq"), 1);
        EXPECT_TRUE(qorv::test::readFileBytes(scratch("after.ktq")) ==
                    qorv::test::readFileBytes(scratch("before.ktq")));
    }

    std::vector<std::uint8_t> scenario_;
    qorv::test::EnvGuard developer_{"QORV_DEVELOPER", "1"};
};

TEST_F(ScenarioTablesTest, ScenarioFourStartsFromItsTablesAndReadsBackAsPhaseFour) {
    qorv::test::CwdGuard cwd(scratch("").string());
    const BYTE status = getADstatus(0);
    setADstatus(0, static_cast<BYTE>((status + 1) % 3));
    const GameDate later{18, 1, 2, 0, 0, 0};
    setUDdate(&later);
    setUDphase(7);
    setUDfGlobal(kMarkFlag);

    ASSERT_EQ(loadScenarioNo(4), 1) << ::testing::PrintToString(reportedErrors());
    EXPECT_EQ(getUDphase(), 4);
    EXPECT_EQ(getADstatus(0), status) << "the commanders come from the file";
    GameDate today{};
    getUDdate(&today);
    EXPECT_EQ(std::memcmp(&today, &spec_.start, sizeof today), 0) << "a new game starts on the start date";
    EXPECT_FALSE(checkUDfGlobal(kMarkFlag)) << "the game state is a new one";
    EXPECT_TRUE(checkUDfGlobal(ProgressFlag::StoryMark213));
    EXPECT_EQ(getEventCount(), 1) << "the event table named by the record";
    EXPECT_EQ(checkMoveMapBit(cell(10, 20)), 1) << "the movement map named by the record";
    EXPECT_EQ(checkMoveMapBit(cell(12, 20)), 0);
    EXPECT_EQ(getMovHead(1, 0), 4) << "and its lanes";

    // Restarting the current scenario loads the file just loaded, in its phase.
    setUDfGlobal(kMarkFlag);
    ASSERT_EQ(loadCurrentScenario(), 1);
    EXPECT_EQ(getUDphase(), 4);
    EXPECT_FALSE(checkUDfGlobal(kMarkFlag));
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        if (missing)
            std::filesystem::remove(scratch("scen005.scn"));
        else
            qorv::test::writeBytes(scratch("scen005.scn"), {});
        qorv::test::freshHeadless();
        EXPECT_EQ(loadCurrentScenario(), 0);
        const auto errors = reportedErrors();
        ASSERT_EQ(errors.size(), 1u) << "reported once, and no disk error box: "
                                     << ::testing::PrintToString(errors);
        EXPECT_NE(errors.back().find("scen005.scn"), std::string::npos) << errors.back();
    }
}

// Every numbered scenario reads back as its own phase, and restarting the current scenario loads
// that same scenario again: only its file is there to be found.
TEST_F(ScenarioTablesTest, EveryScenarioReadsBackAsItsPhaseAndRestartsItself) {
    qorv::test::CwdGuard cwd(scratch("").string());
    std::filesystem::remove(scratch("scen005.scn"));
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        qorv::test::writeBytes(scratch(scenarioFileName(n)), scenario_);
        ASSERT_EQ(loadScenarioNo(n), 1) << ::testing::PrintToString(reportedErrors());
        EXPECT_EQ(getUDphase(), n);
        EXPECT_EQ(loadCurrentScenario(), 1) << ::testing::PrintToString(reportedErrors());
        EXPECT_EQ(getUDphase(), n);
        std::filesystem::remove(scratch(scenarioFileName(n)));
    }
}

std::vector<std::string> gNewGameNotices;
void recordNewGameNotice(const char* text1, const char* text2) {
    gNewGameNotices.push_back(cp932ToUtf8(text1) + "/" + (text2 ? cp932ToUtf8(text2) : std::string()));
}

// The notice of a new game that did not start and could not put the running game back either: the
// load's warning in the same case.
constexpr const char* kNotPutBack =
    "ゲームを始められませんでした。/システムに異常が発生する可能性があります。";

// The reports of a new game refused for a missing movement map that the running game names too:
// the map, once or more, and nothing else in a box; then the notice that the running game could not
// be put back without it.
void expectMapNamedThenNotPutBack(const std::vector<std::string>& errors) {
    ASSERT_GE(errors.size(), 1u) << ::testing::PrintToString(errors);
    for (const std::string& error : errors)
        EXPECT_EQ(error.rfind("TINY.MAP: ", 0), 0u) << ::testing::PrintToString(errors);
    EXPECT_EQ(gNewGameNotices, std::vector<std::string>{kNotPutBack});
}

// Without its movement map no fleet could move: the scenario is reported and not started, and no
// disk error box ends the program. A scenario without a lanes file has no lanes.
TEST_F(ScenarioTablesTest, AScenarioWithoutItsMovementMapStartsNothing) {
    qorv::test::CwdGuard cwd(scratch("").string());
    std::filesystem::remove(scratch("TINY.mov"));
    BYTE* lanes = getWorkBuffer(1);
    lanes[0] = 9;
    ASSERT_EQ(loadScenarioNo(4), 1) << ::testing::PrintToString(reportedErrors());
    EXPECT_EQ(getMovHead(0, 0), 0) << "the previous scenario's lanes are gone";
    EXPECT_TRUE(reportedErrors().empty()) << ::testing::PrintToString(reportedErrors());

    // The scenario's tables are read before its movement map turns out to be missing: the
    // running game's tables, kept aside, come back. The map is named (again when the running game's
    // own files, which name it too, are read back); the scenario, which is whole, is not blamed.
    // The running game's own map is missing too, so it is not the game kept, and that is said last.
    std::filesystem::remove(scratch("TINY.MAP"));
    putRunningGame();
    gNewGameNotices.clear();
    setSaveNoticeShow(recordNewGameNotice);
    EXPECT_EQ(loadScenarioNo(4), 0);
    setSaveNoticeShow(nullptr);
    expectRunningGameBack();
    expectMapNamedThenNotPutBack(reportedErrors());
}

// The scenario's data files are each read even after one failed: with the unit types and the
// second armament table gone, both are named by the one read of them (as a load reads them, its
// disk errors quiet), in the order they are read.
TEST_F(ScenarioTablesTest, EveryMissingDataFileOfAScenarioIsNamedByOnePass) {
    qorv::test::CwdGuard cwd(scratch("").string());
    ASSERT_EQ(loadScenarioNo(4), 1) << ::testing::PrintToString(reportedErrors());
    std::filesystem::remove(scratch("TINYUNIT.KTQ"));
    std::filesystem::remove(scratch("TINYARM2.KTQ"));
    qorv::test::freshHeadless();
    const QuietDiskErrors quiet;
    EXPECT_EQ(loadScenarioFiles(), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"TINYUNIT.KTQ: ファイルがありません\n",
                                                          "TINYARM2.KTQ: ファイルがありません\n"}));
}

// The running game is kept aside before a new game reads anything, so that a scenario failing
// half-way can put it back. When it cannot be written aside, nothing could put it back: the new
// game stops before reading a byte and says so in a notice, as a load does, naming a full disk
// and blaming no scenario file. No disk error box shows (its answers would end the game), and once
// the copy can be written the new game goes on.
TEST_F(ScenarioTablesTest, ANewGameThatCannotKeepTheRunningGameStartsNothing) {
    qorv::test::CwdGuard cwd(scratch("").string());
    putRunningGame();
    setSaveNoticeShow(recordNewGameNotice);
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
        const char* notice;
    };
    const Case cases[] = {
        // A block with nothing to write fails the copy, as it fails a save.
        {"a block that cannot be written", [] { ASSERT_EQ(freeShipDesigns(), 1); },
         [] { ASSERT_EQ(allocShipDesigns(), 1); },
         "ゲームを始められませんでした。/ゲームは元のまま続きます。"},
        {"the copy fills the disk",
         [] { platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL); },
         [] { platform::clearFileFaults(); },
         "ゲームを始められませんでした。/ディスクの空き容量が足りません"},
        {"the copy cannot be made",
         [] { platform::failNextFileCalls(platform::FileCall::Create, 1, ERROR_ACCESS_DENIED); },
         [] { platform::clearFileFaults(); }, "ゲームを始められませんでした。/ゲームは元のまま続きます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gNewGameNotices.clear();
        qorv::test::freshHeadless();
        c.fail();
        EXPECT_EQ(loadScenarioNo(4), 0);
        c.mend();
        expectRunningGameBack();
        EXPECT_EQ(gNewGameNotices, std::vector<std::string>{c.notice});
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty())
            << ::testing::PrintToString(qorv::test::shownBoxTexts());
    }
    setSaveNoticeShow(nullptr);
    ASSERT_EQ(loadScenarioNo(4), 1) << ::testing::PrintToString(reportedErrors());
    EXPECT_FALSE(checkUDfGlobal(kMarkFlag)) << "the new game replaced the running one";
    for (const auto& entry : std::filesystem::directory_iterator(scratch("")))
        EXPECT_EQ(entry.path().filename().string().find(".undo"), std::string::npos) << entry.path();
}

TEST_F(ScenarioTablesTest, CutScenarioFileIsReportedAndStartsNothing) {
    qorv::test::CwdGuard cwd(scratch("").string());
    writeCutScenario();
    setUDphase(7);
    EXPECT_EQ(loadScenarioNo(4), 0);
    EXPECT_EQ(getUDphase(), 7);
    EXPECT_FALSE(checkUDfGlobal(ProgressFlag::StoryMark213));
    ASSERT_FALSE(reportedErrors().empty());
    EXPECT_NE(reportedErrors().back().find("scen005.scn"), std::string::npos);
    EXPECT_EQ(getSDnumCountry(), spec_.countries);
    EXPECT_EQ(getSDnumBase(), spec_.bases);
}

TEST_F(ScenarioTablesTest, ACutScenarioBeforeAnyOtherIsReportedOnceAndLeavesNoScenario) {
    qorv::test::CwdGuard cwd(scratch("").string());
    writeCutScenario();
    // The record as the start-up leaves it, before the first new game.
    clearSDrecord();
    const std::size_t before = reportedErrors().size();
    EXPECT_EQ(loadScenarioNo(4), 0);
    const std::vector<std::string> errors = reportedErrors();
    ASSERT_EQ(errors.size(), before + 1) << ::testing::PrintToString(errors);
    EXPECT_NE(errors.back().find("scen005.scn"), std::string::npos);
    EXPECT_EQ(getSDnumCountry(), 0);
    EXPECT_EQ(getSDnumBase(), 0);
}

// The normal path: the scenario's prepared game is a save file beside it, made here by the save
// pass from the tiny scenario with every module the save carries.
class PreparedGameTest : public ScenarioSetupTest {
  protected:
    void SetUp() override {
        ScenarioSetupTest::SetUp();
        qorv::test::setUpSavedForceTables();
        // Saves made a second apart would differ in their time stamps alone.
        setSaveClock(qorv::test::fixedSaveClock);
        ASSERT_EQ(initTacMap(), 1);
        ASSERT_EQ(allocMoveMap(), 1);
        ASSERT_EQ(allocWorkBuffers(), 1);
        writeMoveMapFiles();
        qorv::test::writeBytes(scratch("TINYUNIT.KTQ"), std::vector<std::uint8_t>(2 * kUnitRecordSize, 3));
        qorv::test::writeBytes(scratch("TINYARM1.KTQ"), std::vector<std::uint8_t>(kGunTableSize, 4));
        qorv::test::writeBytes(scratch("TINYARM2.KTQ"),
                               std::vector<std::uint8_t>(kOtherArmamentTableSize, 5));
        qorv::test::writeBytes(scratch("tiny.evt"), {0, 0, 0, 0});
        qorv::test::writeBytes(scratch("tiny.msg"), {0, 0, 0, 0}); // an empty text table
        // A new game marks the names its ships already bear, so the names file lies beside it.
        DefaultNameFile names;
        names.names.push_back({});
        qorv::test::writeBytes(scratch("defname.ktq"), encodeDefaultNames(names));
    }
    void TearDown() override {
        freeWorkBuffers();
        freeMoveMap();
        freeDefaultNames();
        exitTacMap();
        qorv::test::tearDownSavedForceTables();
        ScenarioSetupTest::TearDown();
    }
    qorv::test::EnvGuard developer_{"QORV_DEVELOPER", nullptr};
};

TEST_F(PreparedGameTest, ScenarioStartsFromItsPreparedGameInItsPhase) {
    qorv::test::CwdGuard cwd(scratch("").string());
    for (WORD line = 0; line < 6; ++line) {
        setPLno(0, 0, line, 9);
        setPLno(1, 0, line, 9);
    }
    setUDfGlobal(kMarkFlag);
    setUDphase(6);
    const BYTE day[3] = {17, 5, 1};
    addStrResultPoint(0x03, 0x00400020, day);
    ASSERT_EQ(getStrResultNext(), 1);
    ASSERT_EQ(saveAllData("scen002.ktq"), 1);

    // The running game moves on before the new game is asked for.
    resetUDfGlobal(kMarkFlag);
    GameDate later{18, 1, 2, 0, 0, 0};
    setUDdate(&later);

    ASSERT_EQ(loadScenarioNo(1), 1) << ::testing::PrintToString(reportedErrors());
    EXPECT_EQ(getUDphase(), 1) << "the prepared game's own phase flags give way to the scenario's";
    EXPECT_TRUE(checkUDfGlobal(kMarkFlag)) << "the game state comes from the prepared game";
    EXPECT_TRUE(checkUDfGlobal(ProgressFlag::StoryMark213));
    EXPECT_EQ(getStrResultNext(), 0) << "a new game starts with an empty war record";
    for (WORD line = 0; line < 6; ++line) {
        EXPECT_EQ(getPLno(0, 0, line), line < 3 ? 9 : 0) << "line " << line;
        EXPECT_EQ(getPLno(1, 0, line), 0) << "line " << line;
    }
    GameDate today{};
    getUDdate(&today);
    EXPECT_NE(std::memcmp(&today, &later, sizeof today), 0);
    EXPECT_EQ(checkMoveMapBit(cell(10, 20)), 1) << "the movement map named by the prepared game's record";
    EXPECT_EQ(getMovHead(1, 0), 4);
}

// A prepared game that cannot be read leaves the game where it was and says so; the caller is
// told not to start the game. (The running game has every table a save holds, so it can be kept
// aside meanwhile.)
TEST_F(PreparedGameTest, UnreadablePreparedGameChangesNothingAndIsReported) {
    qorv::test::EnvGuard developer("QORV_DEVELOPER", nullptr);
    qorv::test::CwdGuard cwd(scratch("").string());
    qorv::test::writeBytes(scratch("scen003.ktq"), {});
    setUDphase(5);
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(loadScenarioNo(2), 0);
    EXPECT_EQ(getUDphase(), 5);
    EXPECT_FALSE(checkUDfGlobal(ProgressFlag::StoryMark213));
    GameDate after{};
    getUDdate(&after);
    EXPECT_EQ(std::memcmp(&date, &after, sizeof date), 0);
    const auto errors = reportedErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("scen003.ktq"), std::string::npos) << errors.back();
}

// The prepared game is read before its movement map turns out to be missing: the running game's
// tables, kept aside, come back, rather than a half-made new game; its own map is missing too, and
// the player is told it could not be put back.
TEST_F(PreparedGameTest, APreparedGameWithoutItsMovementMapIsNotStarted) {
    qorv::test::CwdGuard cwd(scratch("").string());
    ASSERT_EQ(saveAllData("scen002.ktq"), 1);
    std::filesystem::remove(scratch("TINY.MAP"));
    setCDcPoint(2, 777);
    setUDfGlobal(kMarkFlag);
    ASSERT_EQ(saveAllData("running.ktq"), 1);
    const std::string before = qorv::test::readFileBytes(scratch("running.ktq"));

    gNewGameNotices.clear();
    setSaveNoticeShow(recordNewGameNotice);
    EXPECT_EQ(loadScenarioNo(1), 0);
    setSaveNoticeShow(nullptr);
    EXPECT_FALSE(checkUDfGlobal(ProgressFlag::StoryMark213)) << "no phase script ran";
    EXPECT_EQ(getCDcPoint(2), 777u) << "the running game is back";
    ASSERT_EQ(saveAllData("after.ktq"), 1);
    EXPECT_TRUE(qorv::test::readFileBytes(scratch("after.ktq")) == before);
    // The map is named (again when the running game's own files are read back); the prepared
    // game, which is whole, is not blamed.
    expectMapNamedThenNotPutBack(reportedErrors());
    for (const auto& entry : std::filesystem::directory_iterator(scratch("")))
        EXPECT_NE(entry.path().extension(), ".undo") << entry.path();
}

// A new game over a running game whose prepared game is refused (its scenario's files cannot be
// read), when the running game's own files cannot be read again either: the scenario is named, and
// the notice warns, as a load's does in the same case, that the tables may hold parts of both games.
TEST_F(PreparedGameTest, ANewGameThatCannotPutTheRunningGameBackSaysSo) {
    qorv::test::CwdGuard cwd(scratch("").string());
    ASSERT_EQ(saveAllData("scen002.ktq"), 1);
    gNewGameNotices.clear();
    setSaveNoticeShow(recordNewGameNotice);
    setSaveRebuild([] { return 0; });
    EXPECT_EQ(loadScenarioNo(1), 0);
    setSaveRebuild(nullptr);
    setSaveNoticeShow(nullptr);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"シナリオを読み込めませんでした: scen002.ktq"});
    EXPECT_EQ(gNewGameNotices, std::vector<std::string>{kNotPutBack});
}

// The one-ship test battle and the battle start it runs, over the unit list fixture's types with
// the battle tables allocated and a battle map file in the scratch folder.
class TestBattleTest : public qorv::test::UnitListTest {
  protected:
    void SetUp() override {
        UnitListTest::SetUp();
        ASSERT_EQ(allocTTT(), 1);
        ASSERT_EQ(initTacResultLog(), 1);
        ASSERT_EQ(initTacMap(), 1);
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        qorv::test::TacMapSpec map;
        map.set(1, 2, 7);
        qorv::test::writeTacMapFile(scratch(""), {map});
        // The day set and, four sets on, the night one: the test battles start by day and by night.
        qorv::test::writeLandFile(scratch(""), std::vector<std::array<std::uint16_t, 80>>(5));
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override {
        cwd_.reset();
        exitTacMap();
        exitTacResultLog();
        freeTTT();
        UnitListTest::TearDown();
    }
    // Something in every battle table, as a battle before this one would leave it.
    static void fillBattleTables() {
        EXPECT_EQ(setTTTcorps(2, 5), 1);
        const BYTE date[6] = {16, 12, 8, 11, 30, 0};
        addTacResultAttack(date, 0, 1, 0, 1, 1, 1, 1, 0, 0);
    }
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

TEST_F(TestBattleTest, ABattleStartsWithEmptyTablesAtTenOrTwentyTwoAndOneOfThreeFlags) {
    using enum ProgressFlag;
    std::set<ProgressFlag> seen;
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        const WORD night = seed % 2;
        setRandomSeed(seed);
        const int r = getRandomRange(0, 9);
        const ProgressFlag expected = r < 4 ? AssaultHold : r < 8 ? AssaultWait : Assault;
        setRandomSeed(seed);
        fillBattleTables();
        for (ProgressFlag f : {AssaultHold, AssaultWait, Assault})
            setUDfGlobal(f);
        const GameDate before{16, 12, 8, 6, 45, 0};
        setUDdate(&before);

        startTacticalBattle(0, 3, night);
        GameDate now{};
        getUDdate(&now);
        EXPECT_EQ(now.hour, night ? 22 : 10);
        EXPECT_EQ(now.minute, 0);
        EXPECT_EQ(now.day, before.day);
        EXPECT_EQ(getUDweather(), 3);
        EXPECT_EQ(getTTTcorpsCount(), 0);
        EXPECT_EQ(getTacResultWriteIndex(), 0);
        EXPECT_EQ(getMCcode(1, 2), 7) << "the battle's map is loaded";
        for (ProgressFlag f : {AssaultHold, AssaultWait, Assault})
            EXPECT_EQ(checkUDfGlobal(f), f == expected ? 1 : 0) << "flag " << f;
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TestBattleTest, OneShipOfEachTypeInASquadronOfItsOwnAtWar) {
    // Forces of every kind before the test battle.
    const WORD fleet0 = putFleet(0, 1);
    putSquadron(0, 2, fleet0, 1);
    putTroop(0, 4, kDestroyer, 0);
    putSquadron(1, 1, 96, 2);
    putTroop(1, 7, kBattleship, 0);
    putFleet(3, 3);
    putSquadron(3, 1, 96, 3);
    putTroop(3, 2, kDestroyer, 0);
    setCDdiplo(0, 1, 1);
    setCDdiplo(1, 0, 0);
    setUDselBase(4);
    setUDdayStep(9);

    setupTestBattle(kBattleship, kSpecialSub);

    for (WORD country = 0; country < 4; ++country) {
        SCOPED_TRACE(country);
        for (WORD fleet = 0; fleet < 16; ++fleet)
            EXPECT_EQ(checkFDexistence(country, fleet), 0) << "fleet " << fleet;
        WORD squadrons = 0, ships = 0;
        for (WORD corps = 0; corps < 96; ++corps)
            squadrons += checkCpDexistence(country, corps);
        for (WORD troop = 0; troop < getMaxTroop(country); ++troop)
            ships += checkTDexistence(country, troop);
        EXPECT_EQ(squadrons, country < 2 ? 1 : 0);
        EXPECT_EQ(ships, country < 2 ? 1 : 0);
    }
    struct Side {
        WORD country, type;
        BYTE kind;
        WORD x, y, heading;
    };
    EXPECT_EQ(getTTTcorpsCount(), 2);
    EXPECT_EQ(getTTTtroopCount(), 2);
    for (const Side& side : {Side{0, kBattleship, 2, 256, 192, 3}, Side{1, kSpecialSub, 5, 256, 320, 7}}) {
        SCOPED_TRACE(side.country);
        WORD corps = 0;
        while (corps < 96 && !checkCpDexistence(side.country, corps))
            ++corps;
        ASSERT_LT(corps, 96);
        EXPECT_EQ(getCpDkind(side.country, corps), side.kind);
        EXPECT_EQ(pgetCpDseqNo(side.country, corps), 1);
        EXPECT_EQ(getCpDstatus(side.country, corps) & 0x10, 0);
        const WORD flagship = getCpDnoFlagship(side.country, corps);
        ASSERT_LT(flagship, getMaxTroop(side.country));
        EXPECT_EQ(getTDnoUnit(side.country, flagship), side.type);
        EXPECT_EQ(getTDnoCorps(side.country, flagship), corps);
        EXPECT_EQ(getTDnum(side.country, flagship), 1);
        // Each side's ship is in the battle at its point, facing the other.
        EXPECT_EQ(checkTDenter(side.country, flagship), 1);
        WORD at[2] = {0, 0};
        getTDposition(side.country, flagship, at);
        EXPECT_EQ(at[0], side.x);
        EXPECT_EQ(at[1], side.y);
        EXPECT_EQ(getTDfDirection(side.country, flagship), side.heading);
    }
    EXPECT_EQ(getCDdiplo(0, 1), 3);
    EXPECT_EQ(getCDdiplo(1, 0), 3);
    EXPECT_EQ(getUDselBase(), 0);
    EXPECT_EQ(getUDdayStep(), 4);
    EXPECT_TRUE(checkUDfGlobal(ProgressFlag::ShipTest));
    GameDate now{};
    getUDdate(&now);
    EXPECT_EQ(now.hour, 10) << "a day battle";
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, kMsgSetMode, kMsgSetMode, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "the switch to the tactical battle";
    EXPECT_TRUE(reportedErrors().empty()) << ::testing::PrintToString(reportedErrors());
}

TEST_F(ScenarioSetupTest, ChangingARelationSetsBothWaysAndThePlayersFlags) {
    struct Case {
        WORD a, b;
        BYTE relation;
        std::optional<ProgressFlag> flag;
        bool mPointsFloor;
    };
    using enum ProgressFlag;
    const Case cases[] = {
        {0, 1, 3, OffensiveRequestCountry1, true},
        {1, 0, 0, std::nullopt, true},
        {0, 2, 1, OffensiveRequestCountry2, false},
        {0, 3, 3, OffensiveRequestCountry3, false},
        {2, 3, 3, std::nullopt, false},
    };
    const ProgressFlag requests[] = {EarlyEnd, OffensiveRequestCountry1, OffensiveRequestCountry2,
                                     OffensiveRequestCountry3, OffensiveRequestCountry4};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
        for (ProgressFlag f : requests)
            resetUDfGlobal(f);
        setCDmPoint(1, 20);
        changeDiplomacy(c.a, c.b, c.relation);
        EXPECT_EQ(getCDdiplo(c.a, c.b), c.relation);
        EXPECT_EQ(getCDdiplo(c.b, c.a), c.relation);
        for (ProgressFlag f : requests)
            EXPECT_EQ(checkUDfGlobal(f), f == c.flag ? 1 : 0) << "flag " << f;
        EXPECT_EQ(getCDmPoint(1), c.mPointsFloor ? 50 : 20);
    }
    setCDmPoint(1, 70);
    changeDiplomacy(0, 1, 3);
    EXPECT_EQ(getCDmPoint(1), 70) << "more than 50 stays";
    EXPECT_TRUE(reportedErrors().empty()) << ::testing::PrintToString(reportedErrors());
}

} // namespace
