// The game executable run headless with a script, as a player drives the operation: the regular
// game from the game menu, the staffs' proposals at the first day's start (the army's taken), 作戦
// on the command bar (the objective dialog), a click on its first row (the map moves there),
// 協力要請 to Germany for that objective with its payment, the request's state, abandoning refused
// while the request waits, the days until Germany answers, and abandoning offered once it has.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "nations/daily_planning.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "ui_battle_positions.h"

namespace {

namespace fs = std::filesystem;

// The window as the opening screen placed it (client at (128, 147)): 作戦 on the command bar at
// (334, 160), 更新 at (544, 160). The objective dialog, centred: its first row at (460, 330),
// 協力要請 at (373, 389), 作戦中止 at (523, 389). The request's menus, centred: the first ally at
// (402, 334) (Germany, the one ally at the start), the first objective at (439, 345). The
// cooperation dialogs (376 × 112, centred): their left button at (509, 360), their right one at
// (589, 360), the bitmap OK at (606, 364).
std::string script() {
    std::string s = qorv::test::kNewRegularGameLines;
    s += "shot map.png\nclick 334 160\nwait 800\nshot objective.png\n"
         "click 460 330\nwait 500\nshot objective_row.png\n"
         "click 373 389\nwait 800\nshot allies.png\n"
         "click 402 334\nwait 800\nshot objectives.png\n"
         "click 439 345\nwait 800\nshot request.png\n"
         "click 509 360\nwait 800\nshot request_sent.png\n"
         "click 589 360\nwait 1000\n"
         "click 334 160\nwait 800\nclick 373 389\nwait 800\nshot request_state.png\n"
         "click 606 364\nwait 1000\n"
         "click 334 160\nwait 800\nclick 523 389\nwait 800\nshot abandon_blocked.png\n"
         "click 589 360\nwait 1000\n";
    // Two days on, Germany answers at a diplomacy phase (two pages).
    for (int day = 0; day < 4; ++day)
        s += "click 544 160\nwait 3000\n";
    s += "shot answer.png\nclick 606 364\nwait 800\nshot answer_reply.png\nclick 606 364\nwait 800\n"
         "click 334 160\nwait 800\nclick 523 389\nwait 800\nshot abandon.png\n"
         "click 589 360\nwait 800\nquit\n";
    return s;
}

TEST(OperationScript, TheObjectiveDialogLeadsToARequestThatBlocksAbandoningUntilTheAllyAnswers) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.scn")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("operation_script");
    setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
    // Under this seed (the first from 1 up) no battle of the player's comes up in the days the
    // lines run, which they do not answer.
    const auto run = qorv::test::runOwnGame(dir, script(), 5);
    unsetenv("QORV_DSTPATH");

    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.log.find("trace operation adopted: "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace cooperation answer: "), std::string::npos) << run.log;
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    const char* shots[] = {"map.png",          "objective.png",     "objective_row.png",
                           "allies.png",       "objectives.png",    "request.png",
                           "request_sent.png", "request_state.png", "abandon_blocked.png",
                           "answer.png",       "answer_reply.png",  "abandon.png"};
    for (const char* name : shots) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
    }
    // Each step showed something new: the dialog over the map, the map moved under it, the
    // menus and dialogs of the request, and abandoning with one button and then with two.
    for (auto [a, b] :
         {std::pair{"map.png", "objective.png"}, std::pair{"objective.png", "objective_row.png"},
          std::pair{"allies.png", "objectives.png"}, std::pair{"request.png", "request_sent.png"},
          std::pair{"abandon_blocked.png", "abandon.png"}, std::pair{"answer.png", "answer_reply.png"}}) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_NE(shot(a), shot(b));
    }
    for (const char* name : shots)
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("operation_") + name),
                      fs::copy_options::overwrite_existing);
}

// The regular game's prepared save moved to the evening of 2 December 1941 at the second wait for
// orders with its opening plan still empty, and with the flag that keeps the ヴェルトラ会 out of the
// proposals when asked; written into slot 1 of dst.
std::string prepareEvening(const fs::path& dst, bool withoutVertra) {
    std::string problem = qorv::test::putInSlotOne(fs::path(QORV_DATA_DIR) / "game/scen002.ktq", dst);
    if (!problem.empty()) return problem;
    const std::string slot = (dst / "USER01.KTQ").string();
    readInstallPaths();
    if (initModules() != 1 || loadAllData(slot.c_str()) != 1) {
        problem = slot + ": not loaded";
    } else {
        const GameDate evening{16, 12, 2, 18, 0, 0};
        setUDdate(&evening);
        setUDmode(0);
        setUDdayStep(3);
        if (withoutVertra) setUDfGlobal(ProgressFlag::CommanderDPromoted);
        if (saveAllData(slot.c_str()) != 1) problem = slot + ": not saved";
    }
    exitModules();
    return problem;
}

// The day start after 更新 ends the empty operation: the staffs' words (Return), then the proposal
// screen with its menu, whose first item (the army's) is taken.
std::string proposalsShot(const char* name, bool withoutVertra) {
    const fs::path dir = qorv::test::makeScratchDir(name);
    if (std::string problem = prepareEvening(dir / "dst", withoutVertra); !problem.empty()) {
        ADD_FAILURE() << problem;
        return {};
    }
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
    const auto run = qorv::test::runOwnGame(
        dir,
        qorv::test::kLoadSlotOneLines + "wait 1000\nclick 544 160\nwait 3000\nkey Return\nwait 500\n"
                                        "shot proposals.png\nclick 677 355\nwait 1500\nshot map.png\nquit\n",
        1);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.log.find("trace operation adopted: "), std::string::npos) << run.log;
    for (const char* shot : {"proposals.png", "map.png"})
        if (fs::exists(dir / shot))
            fs::copy_file(dir / shot, qorv::test::testOutputDir() / (std::string(name) + "_" + shot),
                          fs::copy_options::overwrite_existing);
    return qorv::test::readFileBytes(dir / "proposals.png");
}

TEST(OperationScript, TheProposalScreenShowsTwoPanelsWhenTheVertraIsOut) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.ktq")) QORV_MISSING("the data tree is not made");
    const std::string three = proposalsShot("operation_proposals_three", false);
    const std::string two = proposalsShot("operation_proposals_two", true);
    ASSERT_GT(three.size(), 8u);
    ASSERT_GT(two.size(), 8u);
    EXPECT_TRUE(three != two);
}

// Germany's acceptance as a player meets it: the regular game's evening of 2 December with the
// player's operation the occupation of a base of a power at war with him that lies one sea leg from
// a German port where a German fleet that can move lies, and China at peace with him (its attacks
// on Shanghai would ask the player to fight); the request for it is accepted, and the answer's two
// pages are followed by the fleet's arrival date.
constexpr WORD kGermany = 3;
constexpr WORD kChina = 9;

// A German port with a German fleet in it that can move.
bool germanFleetIn(WORD base) {
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(kGermany, f) != 1 || checkFDstay(kGermany, f) != 1 ||
            getFDcruiseSpeed(kGermany, f) == 0)
            continue;
        DWORD at = 0;
        getFDposition(kGermany, f, &at);
        if ((at & 0xFFFF) == base) return true;
    }
    return false;
}

// The first base of a power at war with the player whose sea neighbours hold such a port.
WORD reachableEnemyBase() {
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        const BYTE owner = getBDnoCountry(b);
        if (checkBDenter(b) != 1 || owner == 0 || owner >= getSDnumCountry() ||
            getCDdiplo(0, owner) != kRelationWar)
            continue;
        for (WORD slot = 0; slot < kMovSlots; ++slot) {
            const BYTE head = getMovHead(b, slot);
            if (head == 0 || head - 1 >= getSDnumBase()) continue;
            const WORD port = static_cast<WORD>(head - 1);
            if (getBDnoCountry(port) == kGermany && germanFleetIn(port)) return b;
        }
    }
    return getSDnumBase();
}

std::string prepareReachableOperation(const fs::path& dst) {
    std::string problem = qorv::test::putInSlotOne(fs::path(QORV_DATA_DIR) / "game/scen002.ktq", dst);
    if (!problem.empty()) return problem;
    const std::string slot = (dst / "USER01.KTQ").string();
    readInstallPaths();
    if (initModules() != 1 || loadAllData(slot.c_str()) != 1) {
        problem = slot + ": not loaded";
    } else if (const WORD target = reachableEnemyBase(); target >= getSDnumBase()) {
        problem = "no enemy base lies one leg from a German fleet";
    } else {
        const GameDate evening{16, 12, 2, 18, 0, 0};
        setUDdate(&evening);
        setUDmode(0);
        setUDdayStep(3);
        const BYTE plan[6] = {kPlanOccupation, static_cast<BYTE>(target), 0, 0, 0, 0};
        setCDplan(0, plan, 1);
        setCDelapsedDate(0, 60);
        setCDdiplo(0, kChina, kRelationNeutral);
        setCDdiplo(kChina, 0, kRelationNeutral);
        if (saveAllData(slot.c_str()) != 1) problem = slot + ": not saved";
    }
    exitModules();
    return problem;
}

TEST(OperationScript, AnAllyThatCanReachTheObjectiveAcceptsAndGivesItsFleetsArrivalDate) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.ktq")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("operation_accepted_script");
    ASSERT_EQ(prepareReachableOperation(dir / "dst"), "");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
    // 更新 to the next morning (the commands wait for the day's first orders); then, as in the run
    // above, 作戦, 協力要請, Germany, the objective, 要請する and 確認; then the days until the
    // answer's two pages and the arrival notice, each closed with its OK.
    std::string script =
        qorv::test::kLoadSlotOneLines +
        "wait 1000\nclick 544 160\nwait 3000\nclick 334 160\nwait 800\nclick 373 389\nwait 800\n"
        "click 402 334\nwait 800\nclick 439 345\nwait 800\nshot request.png\n"
        "click 509 360\nwait 800\nclick 589 360\nwait 1000\n";
    for (int day = 0; day < 4; ++day)
        script += "click 544 160\nwait 3000\n";
    script += "shot answer.png\nclick 606 364\nwait 800\nshot answer_reply.png\nclick 606 364\nwait 800\n"
              "shot arrival.png\nclick 606 364\nwait 800\nshot map.png\nquit\n";
    // Under this seed no battle notice of the other powers' wars comes up in the days the lines run
    // (the first such seed from 1 up).
    const auto run = qorv::test::runOwnGame(dir, script, 3);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_NE(run.log.find("trace cooperation answer: 『我が国は喜んで貴国の作戦に協力"), std::string::npos)
        << run.log;
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    for (const char* name : {"request.png", "answer.png", "answer_reply.png", "arrival.png", "map.png"}) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("operation_accepted_") + name),
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(shot("answer_reply.png") != shot("arrival.png"));
    EXPECT_TRUE(shot("arrival.png") != shot("map.png"));
}

// An ally's own ask to join its operation as a player meets it: the regular game's evening of 2
// December with the player's operation under way (no proposals at the day starts) and China at
// peace with him; Germany and the Soviet Union his allies trusting him enough to ask, each planning
// the occupation of the first base next to one of his. The ask is a draw of one in a hundred and
// one per ally a day, so the run is long: each half-day's messages (the story's, a ship's
// completion) are closed the same way, and with the seed kept the run repeats itself up to the ask.
constexpr WORD kSoviet = 4;
constexpr signed char kAskingTrust = 60;

// The first base not the player's with a road node or a sea lane to one of his.
WORD baseNextToThePlayer() {
    for (WORD b = 0; b < getSDnumBase(); ++b) {
        if (getBDnoCountry(b) == 0) continue;
        for (WORD slot = 0; slot < kMovSlots; ++slot)
            for (BYTE node : {getBDnode(b, slot), getMovHead(b, slot)})
                if (node != 0 && node - 1 < getSDnumBase() &&
                    getBDnoCountry(static_cast<WORD>(node - 1)) == 0)
                    return b;
    }
    return getSDnumBase();
}

std::string prepareAllysAsk(const fs::path& dst) {
    std::string problem = qorv::test::putInSlotOne(fs::path(QORV_DATA_DIR) / "game/scen002.ktq", dst);
    if (!problem.empty()) return problem;
    const std::string slot = (dst / "USER01.KTQ").string();
    readInstallPaths();
    if (initModules() != 1 || loadAllData(slot.c_str()) != 1) {
        problem = slot + ": not loaded";
    } else if (const WORD target = baseNextToThePlayer(); target >= getSDnumBase()) {
        problem = "no base lies next to one of the player's";
    } else {
        const GameDate evening{16, 12, 2, 18, 0, 0};
        setUDdate(&evening);
        setUDmode(0);
        setUDdayStep(3);
        qorv::test::keepPlayerOperationRunning();
        setCDdiplo(0, kChina, kRelationNeutral);
        setCDdiplo(kChina, 0, kRelationNeutral);
        const BYTE plan[6] = {kPlanOccupation, static_cast<BYTE>(target), 0, 0, 0, 0};
        for (WORD ally : {kGermany, kSoviet}) {
            setCDdiplo(0, ally, kRelationAlliance);
            setCDdiplo(ally, 0, kRelationAlliance);
            setCDconf(ally, 0, kAskingTrust);
            setCDplan(ally, plan, 1);
            setCDelapsedDate(ally, 60);
        }
        if (saveAllData(slot.c_str()) != 1) problem = slot + ": not saved";
    }
    exitModules();
    return problem;
}

// One half-day: 更新, then Return on the story's spoken words, the OK of a portrait message and
// the OK of a ship's completion notice; a battle at one of the player's bases is left to the
// automatic resolution (委任) and its two result reports are closed.
std::string halfDay() {
    using namespace qorv::test::ui_battle;
    return "click 544 160\nwait 3000\nkey Return\nwait 300\n"
           "click 605 480\nwait 300\nclick 645 387\nwait 300\n" +
           std::string(kDelegateClick) + "wait 3000\n" + kReportClick + "wait 300\n" + kReportClick +
           "wait 300\n";
}

// With seed 120 (the first from 1 up that brings it) Germany asks at the ninth 更新 (7 December,
// after the story's opening scene), for グアム. The ask is accepted (受諾する, the dialog's left button at
// (509, 360)), and Germany's thanks follow.
TEST(OperationScript, AnAllyAsksThePlayerToJoinItsOperationAndThanksHimForAccepting) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    if (!fs::exists(fs::path(QORV_DATA_DIR) / "game/scen002.ktq")) QORV_MISSING("the data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("operation_ally_ask_script");
    ASSERT_EQ(prepareAllysAsk(dir / "dst"), "");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
    constexpr int kHalfDaysBeforeTheAsk = 8;
    std::string script = qorv::test::kLoadSlotOneLines + "wait 1000\n";
    for (int n = 0; n < kHalfDaysBeforeTheAsk; ++n)
        script += halfDay();
    script += "shot before.png\n" + halfDay() +
              "shot ask.png\nclick 509 360\nwait 800\n"
              "shot thanks.png\nclick 605 388\nwait 800\nshot map.png\nquit\n";
    const auto run = qorv::test::runOwnGame(dir, script, 120);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    const std::string asked = "trace cooperation asked: ドイツ グアムの占領\n";
    const std::size_t at = run.log.find(asked);
    ASSERT_NE(at, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("trace cooperation asked: ", at + asked.size()), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("我が国は貴国の対応に感謝する。", at), std::string::npos) << run.log;
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    for (const char* name : {"before.png", "ask.png", "thanks.png", "map.png"}) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("operation_ally_ask_") + name),
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(shot("before.png") != shot("ask.png"));
    EXPECT_TRUE(shot("ask.png") != shot("thanks.png"));
    EXPECT_TRUE(shot("thanks.png") != shot("map.png"));
}

} // namespace
