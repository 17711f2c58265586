// The whole road through the game, driven as a player drives it: a new game from the opening
// screen's menu, saved to slot 1 through the file menu and loaded back through it, with the game's
// notices of both. The scenario is a prepared game written here by the game's own save pass; the
// other data files come from the build's data tree.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/default_names.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "game/strategic_mode.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/data_files.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> gNotices;

// The notices are recorded and then shown as the game shows them, for the script to close.
void recordAndShow(const char* text1, const char* text2) {
    gNotices.push_back(cp932ToUtf8(text1) + (text2 ? "/" + cp932ToUtf8(text2) : std::string()));
    setSaveNoticeShow(nullptr);
    showSaveNotice(text1, text2);
    setSaveNoticeShow(recordAndShow);
}

// Each entry of the map mode: its argument (1 resuming a loaded game) and country 0's points.
struct Entry {
    LPARAM argument;
    DWORD points;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> gEntries;

// The strategic map mode itself, its entries recorded.
LRESULT strategicEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (message == kMsgModeEnter) gEntries.push_back({lParam, getCDcPoint(0)});
    return runStrMapPhase(window, message, wParam, lParam, handled);
}

// The data folder: the build's data files, with the tiny scenario, its prepared game and its own
// files in place of any scenario there, and the manifest of the files it holds.
bool makeDataFolder(const fs::path& src, const fs::path& built) {
    fs::create_directories(src / "game");
    for (const auto& entry : fs::directory_iterator(built / "game")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("scen", 0) == 0 || name.rfind("taiman", 0) == 0) continue;
        fs::create_symlink(entry.path(), src / "game" / name);
    }
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        qorv::test::writeBytes(src / "game" / name, bytes);
    };
    write("TINYUNIT.KTQ", std::vector<std::uint8_t>(2 * kUnitRecordSize, 3));
    write("TINYARM1.KTQ", std::vector<std::uint8_t>(kGunTableSize, 4));
    write("TINYARM2.KTQ", std::vector<std::uint8_t>(kOtherArmamentTableSize, 5));
    write("tiny.evt", {0, 0, 0, 0});
    write("tiny.msg", {0, 0, 0, 0}); // an empty text table
    write("TINY.MAP", std::vector<std::uint8_t>(kMoveMapSize, 0xFF));
    write("TMAP.KTQ", qorv::test::makeTinyMapPicture());
    // The scenario file, whose record tells the files of each kind a save may name.
    std::vector<std::uint8_t> scenario = qorv::test::makeScenarioRecord({});
    for (const auto& part : {qorv::test::makeCountryGroup(qorv::test::kTinyCountries),
                             qorv::test::makeBaseTable(qorv::test::kTinyBases),
                             qorv::test::makeCommanderTable(qorv::test::kTinyCommanders)})
        scenario.insert(scenario.end(), part.begin(), part.end());
    write("scen001.scn", scenario);

    // The prepared game, made below, is not listed: the game does not hold it against anything.
    if (!qorv::test::writeDataManifest(src).empty()) return false;

    // The prepared game: the tiny scenario's tables saved by the game's own pass.
    if (initModules() != 1) return false;
    const fs::path tmp = src / "parts";
    fs::create_directories(tmp);
    qorv::test::writeBytes(tmp / "record", qorv::test::makeScenarioRecord({}));
    qorv::test::writeBytes(tmp / "countries", qorv::test::makeCountryGroup(qorv::test::kTinyCountries));
    qorv::test::writeBytes(tmp / "bases", qorv::test::makeBaseTable(qorv::test::kTinyBases));
    qorv::test::writeBytes(tmp / "commanders", qorv::test::makeCommanderTable(qorv::test::kTinyCommanders));
    bool ok =
        qorv::test::loadWith(tmp / "record", [](HANDLE h) { return static_cast<int>(loadSDrecord(h)); }) ==
            static_cast<int>(kScenarioRecordSize) &&
        qorv::test::loadWith(tmp / "countries", loadCountryData) == 1 &&
        qorv::test::loadWith(tmp / "bases", loadBaseData) == 1 &&
        qorv::test::loadWith(tmp / "commanders", loadCommanderData) == 1;
    clearUserData();
    const qorv::test::TinyScenario spec;
    setUDdate(&spec.start);
    clearWeatherGrid();
    EXPECT_NE(newFleetData(0), kNoFleet);
    setCDcPoint(0, 424242);
    ok = ok && saveAllData((src / "game/scen001.ktq").string().c_str()) == 1;
    exitModules();
    fs::remove_all(tmp);
    return ok;
}

TEST(NewGameScript, ANewGameIsSavedToSlotOneAndLoadedBackThroughTheMenus) {
    const char* built = std::getenv("QORV_SRCPATH");
    if (built == nullptr || !fs::exists(fs::path(built) / "game/PAL.KTQ"))
        QORV_MISSING("the build's data tree is not made");
    const fs::path dir = qorv::test::makeScratchDir("new_game_script");
    const fs::path builtDir = fs::path(built);
    qorv::test::EnvGuard srcPath("QORV_SRCPATH", (dir / "src/").c_str());
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
    fs::create_directories(dir / "dst");
    readInstallPaths();
    ASSERT_TRUE(makeDataFolder(dir / "src", builtDir));

    // The main window opens centred on the 1280 x 1024 desktop with a 640 x 400 client area; the
    // slot menu, its question and the notices open over it where the clicks below find them.
    const std::string script = qorv::test::kOpeningLines +
                               R"(# the game menu, its first submenu and its first scenario
key Alt+G
wait 100
key Return
wait 100
key Return
wait 1500
)" + qorv::test::kOperationEndLines +
                               R"(shot new_game.png
# saving: the file menu's third line, slot 1, yes, and the notice's button
key Alt+F
wait 100
key Down
key Return
wait 300
click 499 314
wait 300
click 415 352
wait 300
click 513 338
wait 300
# loading: the file menu's first line, leaving the running game, slot 1, yes, the notice
key Alt+F
wait 100
key Return
wait 300
click 415 352
wait 300
shot load_slots.png
click 499 314
wait 300
click 415 352
wait 300
shot loaded.png
click 513 338
wait 300
# quitting through the file menu's last line with a yes
key Alt+F
wait 100
key Up
key Return
wait 300
click 415 352
wait 300
)";
    gNotices.clear();
    gEntries.clear();
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "new_game_script", [] {
            setSaveNoticeShow(recordAndShow);
            setGameModeHandlerForTest(1, strategicEntry);
        });
    setGameModeHandlerForTest(1, nullptr);
    setSaveNoticeShow(nullptr);
    ASSERT_TRUE(run.scheduled) << run.log;
    const std::string& log = run.log;
    EXPECT_EQ(run.exitCode, 0) << log;
    EXPECT_FALSE(run.messageBoxes) << log;
    EXPECT_EQ(log.find("quit"), std::string::npos) << "the game ended through its menu: " << log;

    const std::vector<std::string> notices = {"セーブを完了しました", "ロードを完了しました"};
    EXPECT_EQ(gNotices, notices);
    // The script's log shows both notices, in order, as the executable's --log file does.
    const auto saved = log.find("trace notice: セーブを完了しました");
    const auto loaded = log.find("trace notice: ロードを完了しました");
    EXPECT_NE(saved, std::string::npos) << log;
    EXPECT_NE(loaded, std::string::npos) << log;
    EXPECT_LT(saved, loaded) << log;
    // The map mode was entered for the new game and again for the loaded one, each time with the
    // prepared game's points.
    ASSERT_EQ(gEntries.size(), 2u);
    EXPECT_EQ(gEntries[0], (Entry{0, 424242}));
    EXPECT_EQ(gEntries[1], (Entry{1, 424242}));

    const std::string slot = qorv::test::readFileBytes(dir / "dst/USER01.KTQ");
    ASSERT_GT(slot.size(), kUserHeaderSize);
    EXPECT_EQ(slot.substr(0, 18), "VERQORV95 USERVER5");
    EXPECT_EQ(cp932ToUtf8(slot.substr(22, 24)), "16年12月08日  戦略モード");
}

} // namespace
