// The betrayal as a player meets it, played through the game's executable over the battle test save
// (ヴェルトラ艦隊 against Alexandria, stopped at its first wait for orders): the save is given an open
// request of the player's to Germany and the broken-promise flag, as a player who dropped the
// operation Germany joined would have them; the battle's first turn ends in Germany's declaration
// of total war, closed by a click, and Germany is at war with the player in the game saved after.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/country_table.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kGermany = 3;

// The battle test save with the request to Germany (for the objective of its first entry) and the
// flag, written into slot 1 of dst.
std::string prepareSave(const fs::path& from, const fs::path& dst) {
    std::string problem = qorv::test::putInSlotOne(from, dst);
    if (!problem.empty()) return problem;
    const std::string slot = (dst / "USER01.KTQ").string();
    readInstallPaths();
    if (initModules() != 1 || loadAllData(slot.c_str()) != 1) {
        problem = slot + ": not loaded";
    } else if (getCDdiplo(0, kGermany) != kRelationAlliance) {
        problem = "Germany is not the player's ally in the battle test save";
    } else {
        setUDcoopRequest(0, static_cast<BYTE>(kGermany), 0);
        setUDfGlobal(ProgressFlag::BrokenPromise);
        if (saveAllData(slot.c_str()) != 1) problem = slot + ": not saved";
    }
    exitModules();
    return problem;
}

// Germany's relation to the player in a save of the run.
BYTE germanyInSave(const fs::path& save) {
    BYTE relation = 0xFF;
    readInstallPaths();
    if (initModules() == 1 && loadAllData(save.string().c_str()) == 1) relation = getCDdiplo(kGermany, 0);
    exitModules();
    return relation;
}

// The loaded battle's resume button at (398, 161); the declaration, centred on the window, closes on
// a click anywhere on it, at (440, 310). The same button then breaks the battle at its next wait for
// orders, where the game is saved into slot 2 with the dialogs centred on the battle's window: its
// title bar clicked first, the slot, the question's yes and the notice's 確認.
constexpr const char* kScript = "shot loaded.png\nclick 398 161\nwait 1500\nshot betrayal.png\n"
                                "click 440 310\nwait 300\nshot closed.png\n"
                                "click 398 161\nwait 1000\n"
                                "click 500 118\nwait 100\nkey Alt+F\nwait 100\nkey Down\n"
                                "key Return\nwait 300\nclick 502 309\nwait 300\n"
                                "click 405 334\nwait 300\nclick 506 320\nwait 300\n";

TEST(BetrayalScript, TheBrokenPromiseEndsTheBattlesFirstTurnInTheAllysDeclarationOfWar) {
    const char* data = std::getenv("QORV_SRCPATH");
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv") || data == nullptr ||
        !fs::exists(fs::path(data) / "game/tacbattle.ktq"))
        QORV_MISSING("the game executable or the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("betrayal_script");
    ASSERT_EQ(prepareSave(fs::path(data) / "game/tacbattle.ktq", dir / "dst"), "");
    qorv::test::writeFileBytes(
        qorv::test::ownIniPath(dir),
        "[Enviroment]\r\nReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932("なし") +
            "\r\nStrategyTurn=" + utf8ToCp932("１日") + "\r\n" + qorv::test::kBattleWindowsShut);
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    const auto run =
        qorv::test::runOwnGame(dir, qorv::test::kLoadSlotOneLines + "wait 1500\n" + kScript + "quit\n", 1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("betrayal: 裏切りは許されざる行為である。"), std::string::npos) << run.log;
    EXPECT_EQ(germanyInSave(dir / "dst/USER01.KTQ"), kRelationAlliance) << "the slot loaded was the ally's";
    EXPECT_EQ(germanyInSave(dir / "dst/USER02.KTQ"), kRelationWar) << run.log;
    const auto shot = [&](const char* name) { return qorv::test::readFileBytes(dir / name); };
    for (const char* name : {"loaded.png", "betrayal.png", "closed.png"}) {
        SCOPED_TRACE(name);
        ASSERT_GT(shot(name).size(), 8u);
        fs::copy_file(dir / name, qorv::test::testOutputDir() / (std::string("betrayal_") + name),
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(shot("betrayal.png") != shot("closed.png"));
}

} // namespace
