// The division dialog in the regular game (正規ｹﾞｰﾑ) opened as a player opens it: a save made here of
// the scenario's prepared game, with one of the player's divisions advancing on a foreign base next
// to its own, is loaded through the file menu; at the first stop the army's mark, two cells from
// that base, is clicked, the dialog is pictured and closed, and the game is quit from its menu.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/troop_combat.h"
#include "data/unit_lists.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "strategy/command_bar.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Where the army's cell stands in the view, in cells from its top left corner.
constexpr int kViewColumn = 20;
constexpr int kViewRow = 12;

struct Army {
    WORD division = 0;
    WORD target = 0;
};

// The army's direction from the base it attacks (south first, clockwise), toward the division's
// own base: the way it came.
BYTE directionToward(const WORD from[2], const WORD to[2]) {
    int dx = to[0] - from[0];
    if (dx > kStrMapWidth / 2) dx -= kStrMapWidth;
    if (dx < -kStrMapWidth / 2) dx += kStrMapWidth;
    const int dy = to[1] - from[1];
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    constexpr BYTE kBySign[3][3] = {{3, 4, 5}, {2, 0, 6}, {1, 0, 7}}; // [sy + 1][sx + 1]
    return kBySign[sy + 1][sx + 1];
}

// The first of the player's divisions at a base with a foreign base joined by road, set advancing
// on that base; the view put so that its mark is at kViewColumn, kViewRow. Saved to slot 1.
bool prepareSave(const fs::path& file, Army& army) {
    if (initModules() != 1 || loadScenarioNo(1) != 1) return false;
    bool found = false;
    for (WORD b = 0; b < liveBases() && !found; ++b) {
        if (getBDnoCountry(b) != 0) continue;
        std::array<WORD, 64> ground{};
        std::array<BYTE, 64> foreign{};
        if (getTDlistGroundAtBase(0, b, ground) < 1 || getBDlistNeighbourForeign(0, b, foreign) < 1) continue;
        WORD home[2] = {}, target[2] = {};
        getBDposition(b, home);
        getBDposition(foreign[0], target);
        const BYTE direction = directionToward(target, home);
        // The army's mark stands two cells from the base it attacks, in its direction.
        constexpr int kSteps[8][2] = {{0, 2}, {-2, 2}, {-2, 0}, {-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}};
        const int x = (target[0] + kSteps[direction][0] - kViewColumn) * kStrCellPixels;
        const int y = (target[1] + kSteps[direction][1] - kViewRow) * kStrCellPixels;
        if (y < 0) continue;
        army = {ground[0], foreign[0]};
        setTDarmyOverrun(0, army.division, army.target, direction, 0);
        const int wide = kStrMapWidth * kStrCellPixels;
        const WORD view[2] = {static_cast<WORD>((x + wide) % wide), static_cast<WORD>(y)};
        setUDviewPos(view);
        found = true;
    }
    const bool saved = found && saveAllData(file.string().c_str()) == 1;
    exitModules();
    return saved;
}

TEST(UnitSettingsScript, ClickingAnAdvancingArmysMarkOpensTheDivisionDialog) {
    const char* built = std::getenv("QORV_SRCPATH");
    if (built == nullptr || !fs::exists(fs::path(built) / "game/scen002.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("unit_settings_script");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    readInstallPaths();
    Army army;
    ASSERT_TRUE(prepareSave(dir / "dst/USER01.KTQ", army))
        << ::testing::PrintToString(qorv::test::reportedErrors());

    // The map mode's window puts its client's corner at 128, 148 of the screen and the view 28
    // below that: the army's mark, 16 pixels square, is clicked in its middle. The dialog is shut
    // with Escape, which the main window's menu needs before it opens for the quit question.
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
shot map.png
click 296 280
wait 400
shot dialog.png
key Escape
wait 200
shot closed.png
key Alt+F
wait 50
key Up
key Return
wait 200
click 414 350
wait 200
)";
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "unit_settings_script");
    // The game ended inside the map mode: its bar goes here, as leaving the mode would take it.
    closeCommandBar();
    ASSERT_TRUE(run.scheduled) << run.log;
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_FALSE(run.messageBoxes) << log;
    const std::size_t shown = log.find("trace division dialog: 0 " + std::to_string(army.division) + "\n");
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_EQ(log.find("trace division dialog", shown + 1), std::string::npos) << "opened once: " << log;
    // Closed: the file menu's quit question came after it.
    EXPECT_NE(log.find("trace question: ", shown), std::string::npos) << log;
    const fs::path shots = qorv::test::testOutputDir() / "unit_settings_script";
    const std::string map = qorv::test::readFileBytes(shots / "map.png");
    ASSERT_FALSE(map.empty());
    EXPECT_NE(qorv::test::readFileBytes(shots / "dialog.png"), map) << "the dialog is drawn over the map";
    EXPECT_EQ(qorv::test::readFileBytes(shots / "closed.png"), map) << "the map drawn again as it was";
}

} // namespace
