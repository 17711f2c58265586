// The strategic part of the end-to-end play (tests/tools/end_to_end_strategic_part.h) run through
// the game's executable from the battle-interface save: the attacking fleet's information window
// picked from the map's candidates and its three pages, the map's four status windows and every
// list page, the home base found from its row, its supply dialog and the forces in its port, its air
// units replenished from the stock and, in organisation mode with the free squadron, one taken
// aboard the carrier and one refused, the game saved, and the day run into the battle-occurred
// choice. Each shot is checked for what the
// step changed and for what it left; the save is read back through the game's tables; a second run
// gives the same shots and save byte for byte (its folder is named so that the gallery of the
// end-to-end folders does not show them twice). The shots stay in the test's output folder for a
// person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/troop_movement.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "end_to_end_strategic_checks.h"
#include "end_to_end_strategic_part.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The seed of the run's draws: the battle's chances once it runs.
constexpr std::uint32_t kEndToEndSeed = 7;

struct EndToEndRun {
    fs::path dir;
    qorv::test::GameRun game;
    std::string save; // slot 2, the header's time of saving blanked
};

bool runPossible() {
    const char* data = std::getenv("QORV_SRCPATH");
    return fs::exists(fs::path(QORV_BIN_DIR) / "qorv") && data != nullptr &&
           fs::exists(fs::path(data) / "game/uibattle.ktq");
}

std::string readSave(const fs::path& file) {
    std::string bytes = qorv::test::readFileBytes(file);
    if (bytes.size() >= kUserHeaderSize)
        std::fill(bytes.begin() + kUserHeaderStampOffset, bytes.begin() + kUserHeaderSize, ' ');
    return bytes;
}

// The save in slot 1 of the run's own saves folder, its settings placing the windows, the lines run
// with the seed; the saves folder named for the run while it lasts.
EndToEndRun runEndToEnd(const std::string& name, const std::string& lines) {
    EndToEndRun run;
    run.dir = qorv::test::testOutputDir() / name;
    fs::remove_all(run.dir);
    EXPECT_EQ(qorv::test::putInSlotOne(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq",
                                       run.dir / "dst"),
              "");
    qorv::test::writeFileBytes(qorv::test::ownIniPath(run.dir),
                               "[WINDOW]\r\n" + qorv::test::kEndToEndStrategicWindowSettings);
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (run.dir / "dst/").c_str());
    run.game = qorv::test::runOwnGame(run.dir, lines + "quit\n", kEndToEndSeed);
    run.save = readSave(run.dir / "dst/USER02.KTQ");
    return run;
}

// The notices and questions of a run's log, in order.
std::vector<std::string> promptsOf(const std::string& log) {
    std::vector<std::string> prompts;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("trace notice: ", 0) == 0 || line.rfind("trace question: ", 0) == 0)
            prompts.push_back(line);
    return prompts;
}

TEST(EndToEndStrategicScript, TheFleetWindowTheStatusWindowsTheHomePortAndTheDayIntoTheBattleChoice) {
    if (!runPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    const EndToEndRun run = runEndToEnd("end_to_end_strategic", qorv::test::kEndToEndStrategicLines);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.out << run.game.log;
    EXPECT_EQ(run.game.log.find("message box"), std::string::npos) << run.game.log;
    // The load's and the save's questions and notices, and nothing else on the way.
    const std::vector<std::string> expected = {
        "trace question: データをロードしていいですか", "trace notice: ロードを完了しました",
        "trace notice: 搭載タイプが違います", "trace question: データをセーブしていいですか",
        "trace notice: セーブを完了しました"};
    EXPECT_EQ(promptsOf(run.game.log), expected) << run.game.log;

    qorv::test::end_to_end_strategic::expectEachShotShowsWhatItsStepChanged(run.dir);
    ASSERT_FALSE(run.save.empty());
    qorv::test::end_to_end_strategic::expectTheHomeBaseAsPlayed(run.dir / "dst/USER02.KTQ");

    // The same lines again give the same shots and the same save, byte for byte.
    const EndToEndRun again =
        runEndToEnd("repeat_of_end_to_end_strategic", qorv::test::kEndToEndStrategicLines);
    ASSERT_EQ(again.game.exitCode, 0) << again.game.out << again.game.log;
    for (const std::string& shot : qorv::test::end_to_end_strategic::kShotNames)
        EXPECT_TRUE(qorv::test::readFileBytes(run.dir / shot) == qorv::test::readFileBytes(again.dir / shot))
            << shot;
    EXPECT_TRUE(again.save == run.save) << "the saves of the two runs differ";
}

// The desktop point of the mark of the player's fleet at sea under a day attack order, on the
// loaded view of the save; (-1, -1) for none.
POINT attackingFleetMark(const fs::path& save) {
    POINT mark{-1, -1};
    readInstallPaths();
    if (initModules() == 1 && loadAllData(save.string().c_str()) == 1) {
        WORD view[2] = {};
        getUDviewPos(view);
        for (WORD f = 0; f < kFleetsPerCountry && mark.x < 0; ++f) {
            if (checkFDexistence(0, f) != 1 || checkFDstay(0, f) == 1) continue;
            const WORD flagship = getCpDnoFlagship(0, getFDnoFlagship(0, f));
            if (getTDstrAction(0, flagship) == 0) continue;
            DWORD at = 0;
            getFDposition(0, f, &at);
            POINT p{};
            if (qorv::test::cellOnGameView(at, view, SIZE{640, 336}, p)) mark = p;
        }
    }
    exitModules();
    return mark;
}

TEST(EndToEndStrategicScript, TheAttackingFleetsMarkIsWhereTheLinesClick) {
    if (!runPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    const POINT mark = attackingFleetMark(fs::path(std::getenv("QORV_SRCPATH")) / "game/uibattle.ktq");
    EXPECT_EQ(mark.x, qorv::test::kEndToEndAttackingFleet.x);
    EXPECT_EQ(mark.y, qorv::test::kEndToEndAttackingFleet.y);
}

} // namespace
