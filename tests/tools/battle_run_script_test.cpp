// The game executable run headless with scripts over the battle test save (ヴェルトラ艦隊 against
// Alexandria's garrison, stopped at its first wait for orders at 10:00): the whole day battle with
// shots at its stages, the first attack row with the shots' animation at its fullest, and a shot's
// two clips played in the movie window.
//
// The battle is paced by the virtual clock: a turn (a battle minute) takes three ticks of the
// 10 ms phase timer at the fastest game speed, so the waits below land on known battle minutes.
// A break asked for during the turn of 11:59 stops the battle at the order wait of 12:00, and the
// game saved there through the file menu shows the clock the shot was taken at.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_date.h"
#include "data/game_state.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

// The main window as the loaded battle leaves it on the 1280 x 1024 desktop: the tactical view
// below the command bar, the resume button (再開, the pause button while the battle runs), and the
// time-out notice's 確認 button with the panel round it.
struct Box {
    int x, y, width, height;
};
constexpr Box kView{128, 176, 600, 316};
constexpr Box kNotice{430, 280, 200, 80};
constexpr const char* kResumeClick = "click 398 161\n";
constexpr const char* kNoticeClick = "click 530 319\n";
// Back on the map the result reports of both sides come up in turn in its middle; a click closes
// each.
constexpr const char* kResultReportClicks = "click 448 343\nwait 500\nclick 448 343\nwait 500\n";

// Save slot 2 through the file menu's third line, with the dialogs centred on the battle's window:
// the title bar clicked first (the running battle's floating pause button kept the activation),
// then the slot, the question's yes and the notice's 確認.
constexpr const char* kSaveSlotTwoLines = "click 500 118\nwait 100\nkey Alt+F\nwait 100\nkey Down\n"
                                          "key Return\nwait 300\nclick 502 309\nwait 300\n"
                                          "click 405 334\nwait 300\nclick 506 320\nwait 300\n";

struct ScriptRun {
    fs::path dir;
    int exitCode = -1;
    std::string out;
    std::string log;
};

// Runs the script with its own folder's settings file; the battle test save is slot 1. The units' reports are
// off ("なし"): the fleet's shots destroy buildings, and each destruction's unit event would wait for a
// click. The strategic turn of a day ("１日") puts the pause button in the resume button's place once the
// battle runs (with turns of a phase the pause is not on the bar).
ScriptRun runBattleScript(const std::string& name, const std::string& fightMode, const std::string& script,
                          std::optional<std::uint32_t> seed = std::nullopt) {
    ScriptRun run;
    const char* data = std::getenv("QORV_SRCPATH");
    if (data == nullptr) return run;
    run.dir = qorv::test::testOutputDir() / name;
    fs::remove_all(run.dir);
    fs::create_directories(run.dir / "dst");
    std::error_code ec;
    fs::copy_file(fs::path(data) / "game/tacbattle.ktq", run.dir / "dst/USER01.KTQ", ec);
    EXPECT_FALSE(ec) << ec.message();
    qorv::test::writeFileBytes(
        qorv::test::ownIniPath(run.dir),
        "[Enviroment]\r\nReportMode=" + utf8ToCp932("なし") + "\r\nRealFightMode=" + utf8ToCp932(fightMode) +
            "\r\nStrategyTurn=" + utf8ToCp932("１日") + "\r\n" + qorv::test::kBattleWindowsShut);
    const std::string dst = (run.dir / "dst/").string();
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", dst.c_str());
    const auto result = qorv::test::runOwnGame(
        run.dir, qorv::test::kLoadSlotOneLines + "wait 1500\n" + script + "quit\n", seed);
    run.exitCode = result.exitCode;
    run.out = result.out;
    run.log = result.log;
    return run;
}

bool skipWithoutGame() {
    const char* data = std::getenv("QORV_SRCPATH");
    return !fs::exists(fs::path(QORV_BIN_DIR) / "qorv") || data == nullptr ||
           !fs::exists(fs::path(data) / "game/tacbattle.ktq");
}

// The pixels of the box that differ between two shots of the desktop.
int differingPixels(const ArgbPicture& a, const ArgbPicture& b, const Box& box) {
    if (a.width != b.width || a.height != b.height || a.width < box.x + box.width ||
        a.height < box.y + box.height)
        return -1;
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const auto at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x);
            if (a.argb[at] != b.argb[at]) ++count;
        }
    return count;
}

// The clock and step of a game saved into a slot of the run.
struct SavedClock {
    bool loaded = false;
    GameDate date{};
    BYTE tacStep = 0;
    BYTE mode = 0;
};

SavedClock clockOfSave(const fs::path& file) {
    SavedClock saved;
    const std::string folder = file.parent_path().string() + "/";
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", folder.c_str());
    readInstallPaths();
    if (initModules() != 1) return saved;
    if (loadAllData(file.string().c_str()) == 1) {
        saved.loaded = true;
        getUDdate(&saved.date);
        saved.tacStep = getUDtacStep();
        saved.mode = getUDmode();
    }
    exitModules();
    return saved;
}

TEST(BattleRunScript, TheDayBattleShownAtTenNoonAndItsTimeOutThenTheMap) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    // 10:00 is the loaded order wait; the orders' end runs the battle, the break asked for in the
    // turn of 11:59 (119 turns of 30 ms on, half a turn in) opens the order wait of 12:00, saved
    // there into slot 2; the battle then runs on to its time limit.
    const std::string script = std::string("shot ten.png\n") + kResumeClick + "wait 3585\n" + kResumeClick +
                               "wait 1000\nshot noon.png\n" + kSaveSlotTwoLines + kResumeClick +
                               "wait 20000\nshot time_limit.png\n" + kNoticeClick + "wait 2000\n" +
                               kResultReportClicks + "shot map.png\n";
    const ScriptRun run = runBattleScript("battle_run_script", "なし", script);
    ASSERT_FALSE(run.dir.empty());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    const auto loaded = run.log.find("trace notice: ロードを完了しました");
    const auto saved = run.log.find("trace notice: セーブを完了しました");
    const auto limit = run.log.find("trace notice: 戦闘作戦時間が経過しました");
    ASSERT_NE(loaded, std::string::npos) << run.log;
    ASSERT_NE(saved, std::string::npos) << run.log;
    ASSERT_NE(limit, std::string::npos) << run.log;
    EXPECT_LT(loaded, saved);
    EXPECT_LT(saved, limit);

    // The noon shot was taken at the order wait of 12:00 of the same battle.
    const SavedClock noon = clockOfSave(run.dir / "dst/USER02.KTQ");
    ASSERT_TRUE(noon.loaded);
    EXPECT_EQ(noon.date.hour, 12);
    EXPECT_EQ(noon.date.minute, 0);
    EXPECT_EQ(noon.mode, 1) << "saved in the tactical mode";
    const SavedClock ten = clockOfSave(run.dir / "dst/USER01.KTQ");
    ASSERT_TRUE(ten.loaded);
    EXPECT_EQ(ten.date.hour, 10);
    EXPECT_EQ(ten.date.minute, 0);
    EXPECT_EQ(noon.date.day, ten.date.day);

    const ArgbPicture shotTen = qorv::test::readPngFile(run.dir / "ten.png");
    const ArgbPicture shotNoon = qorv::test::readPngFile(run.dir / "noon.png");
    const ArgbPicture shotLimit = qorv::test::readPngFile(run.dir / "time_limit.png");
    const ArgbPicture shotMap = qorv::test::readPngFile(run.dir / "map.png");
    // Two hours of battle changed the view (ships moved, buildings fell, flags turned); the notice
    // stands over the battle at the time-out; the strategic map replaced the battle.
    EXPECT_GT(differingPixels(shotTen, shotNoon, kView), 0) << "the battle moved between 10:00 and 12:00";
    EXPECT_GT(differingPixels(shotNoon, shotLimit, kNotice), 1000) << "the time-out notice is shown";
    EXPECT_EQ(differingPixels(shotTen, shotNoon, kNotice) > 1000, false) << "no notice at the order waits";
    EXPECT_GT(differingPixels(shotLimit, shotMap, kView), kView.width * kView.height / 4)
        << "the strategic map came back";
    EXPECT_GT(differingPixels(shotNoon, shotMap, kView), kView.width * kView.height / 4)
        << "the strategic map is not the battle view";
}

TEST(BattleRunScript, TheFullAnimationShowsShotsInFlightAtTheFirstAttackRow) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    // A burst of shots after the orders' end, the same in both runs: with "詳細" the first attack
    // row's shots fly and explode over the view, frame by frame on the virtual clock; without
    // animation ("なし") the same moments show the plain view of the running battle.
    std::string script = kResumeClick;
    constexpr int kFrames = 60;
    for (int i = 0; i < kFrames; ++i)
        script += "wait 25\nshot f" + std::to_string(i) + ".png\n";
    const ScriptRun full = runBattleScript("battle_run_script_full", "詳細", script);
    ASSERT_FALSE(full.dir.empty());
    EXPECT_EQ(full.exitCode, 0) << full.out << full.log;
    EXPECT_EQ(full.log.find("message box"), std::string::npos) << full.log;
    const ScriptRun plain = runBattleScript("battle_run_script_plain", "なし", script);
    EXPECT_EQ(plain.exitCode, 0) << plain.out << plain.log;

    int differentFromPlain = 0;
    int changesWithin = 0;
    ArgbPicture previous;
    for (int i = 0; i < kFrames; ++i) {
        const std::string name = "f" + std::to_string(i) + ".png";
        const ArgbPicture animated = qorv::test::readPngFile(full.dir / name);
        const ArgbPicture still = qorv::test::readPngFile(plain.dir / name);
        if (differingPixels(animated, still, kView) > 0) ++differentFromPlain;
        if (i > 0 && differingPixels(animated, previous, kView) > 0) ++changesWithin;
        previous = animated;
    }
    // Most frames show a shot on its way or its explosion where the plain run shows none, and the
    // animation moves from frame to frame.
    EXPECT_GT(differentFromPlain, kFrames / 2);
    EXPECT_GT(changesWithin, kFrames / 2);
}

// The battle movie window: a 160 x 112 client (with its frame) centred across the main window (its
// outer edges at 124 and 756 in the battle) just below the command bar (at 147 + 28).
constexpr Box kMovieWindow{357, 175, 166, 116};
constexpr Box kMovieStrip{357, 175, 166, 18};

// The pixels of the box that are black.
int blackPixels(const ArgbPicture& a, const Box& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height && y < a.height; ++y)
        for (int x = box.x; x < box.x + box.width && x < a.width; ++x)
            count += (a.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                             static_cast<std::size_t>(x)] &
                      0xFFFFFF) == 0
                         ? 1
                         : 0;
    return count;
}

// The lines of the run's log that hold the text.
int countIn(const std::string& log, const std::string& text) {
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

TEST(BattleRunScript, TheShotsClipsPlayInTheMovieWindowAttackerFirst) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    // With "詳細" a hit has its clips when both sides have one: a ship's shot at a building has them
    // when the building falls. Under this seed the cruiser 鳴門 destroys the airfield 82.3 s after
    // the orders' end: its firing clip, then the airfield's, each opened, played to its end and
    // closed through the movie device while the shot waits, the window's frames caught every
    // 100 ms for the three seconds of each clip and a little after.
    constexpr std::uint32_t kSeed = 2;
    std::string script = std::string("shot before.png\n") + kResumeClick + "wait 82300\n";
    constexpr int kFrames = 75;
    for (int i = 0; i < kFrames; ++i)
        script += "wait 100\nshot m" + std::to_string(i) + ".png\n";
    const ScriptRun run = runBattleScript("battle_movie_script", "詳細", script, kSeed);
    ASSERT_FALSE(run.dir.empty());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    EXPECT_EQ(countIn(run.log, "movie open: "), 2) << run.log;
    EXPECT_EQ(countIn(run.log, "movie play: "), 2);
    EXPECT_EQ(countIn(run.log, "movie close: "), 2);
    const auto attacker = run.log.find("AviFile/Ta057.AVI");
    const auto target = run.log.find("AviFile/Ta009.AVI");
    ASSERT_NE(attacker, std::string::npos) << "a cruiser's gun";
    ASSERT_NE(target, std::string::npos) << "the airfield falls";
    EXPECT_LT(attacker, target);

    // The window is not there before; then its frames move on, and the caption strip names the
    // attacker for the first clip's three seconds and the target for the second's. The window stands
    // over the battle's map, which moves on too: a shot shows it when its strip is mostly black, as
    // no map is.
    const ArgbPicture before = qorv::test::readPngFile(run.dir / "before.png");
    EXPECT_LT(blackPixels(before, kMovieStrip), kMovieStrip.width * kMovieStrip.height / 2);
    std::vector<ArgbPicture> shown;
    int changes = 0;
    for (int i = 0; i < kFrames; ++i) {
        ArgbPicture shot = qorv::test::readPngFile(run.dir / ("m" + std::to_string(i) + ".png"));
        if (blackPixels(shot, kMovieStrip) < kMovieStrip.width * kMovieStrip.height / 2) continue;
        if (!shown.empty() && differingPixels(shown.back(), shot, kMovieWindow) > 0) ++changes;
        shown.push_back(std::move(shot));
    }
    ASSERT_GT(shown.size(), 50u) << "the movie window was seen through both clips";
    EXPECT_GT(changes, 40) << "its frames moved on";
    EXPECT_GT(differingPixels(shown.front(), shown.back(), kMovieStrip), 50) << "the strip named the target";
    int attackerShots = 0;
    for (const ArgbPicture& shot : shown)
        attackerShots += differingPixels(shown.front(), shot, kMovieStrip) == 0 ? 1 : 0;
    const int targetShots = static_cast<int>(shown.size()) - attackerShots;
    EXPECT_GE(attackerShots, 25) << "the attacker's clip played to its end";
    EXPECT_GE(targetShots, 25) << "the target's clip played to its end";
}

} // namespace
