// The day's detection in the regular game (正規ｹﾞｰﾑ) driven as a player drives it: a save made here
// of the scenario's prepared game, at war with America alone and every American unit already
// known but one fleet, is loaded through the file menu and the day resumed into its movement and
// detection phase. Near the player's home base the fleet is found and reported; on the lane of the
// player's only convoy it meets the convoy and the convoy report is shown. Each is pictured and
// clicked away.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "shell/data_files.h"
#include "strategy/command_bar.h"
#include "strategy/unit_moves.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

constexpr WORD kUs = 1;
// A move method without a hiding rule: a search of chance 100 finds it for sure.
constexpr WORD kPlainMove = 6;

enum class Scene { Discovery, Convoy };

DWORD point(WORD x, WORD y) {
    return x | static_cast<DWORD>(y) << 16;
}

// A lane of one of the player's bases whose first lane leads to another of them and has a turning
// point; the base and that point, or false.
bool findConvoyLane(WORD& base, DWORD& turn) {
    for (WORD b = 0; b < liveBases(); ++b) {
        if (checkBDenter(b) != 1 || getBDnoCountry(b) != 0) continue;
        for (WORD slot = 0; slot < 6; ++slot) {
            const BYTE head = getMovHead(b, slot);
            if (head == 0) continue;
            if (getBDnoCountry(static_cast<WORD>(head - 1)) != 0) break;
            DWORD p = 0;
            getMovValue(b, slot, 1, &p);
            if ((p & 0xFFFF) == 0xFFFF || (p >> 16) == 0xFFFF) break;
            base = b;
            turn = p & 0x7FFF7FFF;
            return true;
        }
    }
    return false;
}

// The regular game at war with America alone, no convoys, every American unit already known; one
// American fleet put to sea where the setup wants it and left unknown for the discovery. Saved to
// slot 1; the fleet's position comes back.
bool prepareSave(const fs::path& file, Scene setup, DWORD& where) {
    if (initModules() != 1 || loadScenarioNo(1) != 1) return false;
    for (WORD c = 1; c < getSDnumCountry(); ++c) {
        setCDdiplo(0, c, c == kUs ? 3 : 1);
        setCDdiplo(c, 0, c == kUs ? 3 : 1);
    }
    for (WORD b = 0; b < liveBases(); ++b)
        setBDtrans(b, 0);
    WORD fleet = kNoFleet;
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(kUs, f) != 1) continue;
        bsetFDstatusScout(kUs, f, 0);
        if (fleet == kNoFleet && checkFDnondeploy(kUs, f) == 0) fleet = f;
    }
    for (WORD k = 0; k < kSquadronsPerPower; ++k)
        if (checkCpDexistence(kUs, k) == 1) bsetCpDstatusScout(kUs, k, 0);
    if (fleet == kNoFleet) return false;
    stopFDmove(kUs, fleet);
    setFDmove(kUs, fleet, kPlainMove);
    if (setup == Scene::Discovery) {
        WORD home[2] = {};
        getBDposition(getCDnoBase(0), home);
        where = point(static_cast<WORD>(home[0] + 1), home[1]);
        bresetFDstatusScout(kUs, fleet, 0);
    } else {
        WORD base = 0;
        if (!findConvoyLane(base, where)) return false;
        setBDtrans(base, 5);
    }
    setFDposition(kUs, fleet, &where);
    const bool saved = saveAllData(file.string().c_str()) == 1;
    exitModules();
    return saved;
}

// Loads slot 1 through the file menu, resumes the day and pictures what it shows, then clicks
// the middle of the map, where the report stands.
qorv::test::GameScriptRun runDay(const char* name, Scene setup, DWORD& where) {
    const fs::path dir = qorv::test::makeScratchDir(name);
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    readInstallPaths();
    if (!prepareSave(dir / "dst/USER01.KTQ", setup, where)) return {};
    const std::string script = qorv::test::kLoadSlotOneLines + R"(wait 1500
# the command bar's resume button runs the day into its movement and detection
click 544 160
wait 600
shot report.png
click 447 330
wait 600
shot after.png
quit
)";
    qorv::test::GameScriptRun run = qorv::test::runGameScript(script, qorv::test::testOutputDir() / name);
    // The game ended by WM_QUIT inside the map mode: its bar goes here, as leaving would take it.
    closeCommandBar();
    return run;
}

bool dataTreeMade() {
    const char* built = std::getenv("QORV_SRCPATH");
    return built != nullptr && fs::exists(fs::path(built) / "game/scen002.ktq");
}

class DetectionScript : public ::testing::Test {
  protected:
    // The day run cleanly from the save of the setup; where_ is the American fleet's position.
    void runCleanDay(const char* name, Scene setup) {
        run_ = runDay(name, setup, where_);
        ASSERT_TRUE(run_.scheduled) << run_.log;
        EXPECT_EQ(run_.exitCode, 0) << run_.log;
        EXPECT_FALSE(run_.messageBoxes) << run_.log;
    }
    // The format (two %3u) filled with the fleet's position.
    std::string atFleet(const char* format) const {
        char text[96] = {};
        std::snprintf(text, sizeof text, format, where_ & 0xFFFF, where_ >> 16);
        return text;
    }

    qorv::test::GameScriptRun run_;
    DWORD where_ = 0;
};

TEST_F(DetectionScript, AnEnemyFleetNearTheHomeBaseIsReported) {
    if (!dataTreeMade()) QORV_MISSING("the build's data tree is not made");
    ASSERT_NO_FATAL_FAILURE(runCleanDay("detection_script_discovery", Scene::Discovery));
    const std::string& log = run_.log;
    const std::size_t found = log.find("艦隊を発見せり");
    ASSERT_NE(found, std::string::npos) << log;
    const std::size_t report = log.rfind("trace notice: ", found);
    ASSERT_NE(report, std::string::npos) << log;
    const std::string shown = log.substr(report, log.find('\n', report) - report);
    EXPECT_NE(shown.find("より、 / 我、  艦隊を発見せり。"), std::string::npos) << shown;
    EXPECT_NE(shown.find(atFleet("座標%3u,%3uの海域を航海中")), std::string::npos) << shown;
    // Once only: the fleet is known from then on.
    EXPECT_EQ(log.find("艦隊を発見せり", report + shown.size()), std::string::npos) << log;
}

TEST_F(DetectionScript, AnEnemyFleetOnTheConvoysLaneMeetsIt) {
    if (!dataTreeMade()) QORV_MISSING("the build's data tree is not made");
    ASSERT_NO_FATAL_FAILURE(runCleanDay("detection_script_convoy", Scene::Convoy));
    const std::string& log = run_.log;
    const std::size_t report = log.find("trace convoy report: 我が方の");
    ASSERT_NE(report, std::string::npos) << log;
    EXPECT_NE(log.find(atFleet("[%3u,%3u]海域で敵艦隊に遭遇。"), report), std::string::npos) << log;
    EXPECT_EQ(log.find("trace convoy report", report + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("艦隊を発見せり"), std::string::npos) << log;
}

} // namespace
