// The battle part of the end-to-end play, run by the game executable headless over the
// battle-interface save loaded from slot 1 with 更新 clicked, as `qorv --headless --script FILE --log
// LOG --seed N` runs it (the lines of game_script.h load the save). Each shot is checked for what
// its step changed: the box of the window, dialog, rows or marks the step touched differs from the
// shot before, and the boxes it must leave alone match it to the pixel. The saves are read back in
// the test: the one made in the battle holds the battle's attacks and loads back with its windows,
// the one made right after it holds the losses the reports showed and the war record's new entry, and
// loads back and saves byte for byte the same. A second run gives the same shots and saves. The
// whole play runs the strategic part's lines before the battle part's in one run and gives both
// parts' checks.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/fleet_info_window.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "end_to_end_battle_part.h"
#include "end_to_end_strategic_checks.h"
#include "end_to_end_strategic_part.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "organisation_lines.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "strategy/fleet_organisation.h"
#include "strategy/strategic_result_log.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tactics/tactical_result_log.h"

namespace {

namespace fs = std::filesystem;
using namespace qorv::test::end_to_end;
using qorv::test::ArgbPicture;

// Under this seed the computer powers add no battle of their own to the day (none at a garrison of
// the player's, whose battle-occurred choice the lines do not answer), so that the war record's
// newest entry and the loss counters are this battle's.
constexpr std::uint32_t kSeed = 9;

// What checking a run of the battle part needs besides its shots: the slots its saves went to, the
// place of the strategic war record window, which opens after the battle, and the traced lines of
// the play before the battle-occurred choice.
struct BattlePart {
    BattleSaveSlots slots;
    POINT mapResultPlace;
    std::vector<std::string> tracesBefore;
    std::vector<std::string> tracesAtNextDay = {};   // of the lines played at the next day's orders
    std::vector<std::string> tracesAfterReload = {}; // of those played once that save was reloaded
};
const BattlePart kBattleOnly{
    kBattlePartSlots,
    kMapResultPlace,
    {"trace question: データをロードしていいですか", "trace notice: ロードを完了しました"}};

fs::path slotFile(const ScriptRun& run, int slot) {
    return run.dir / "dst" / ("USER0" + std::to_string(slot) + ".KTQ");
}

ScriptRun runEndToEndBattle(const std::string& name) {
    return runFromUiBattleSave(name,
                               qorv::test::kLoadSlotOneLines + "wait 1500\n" + kUpdateClick + "wait 3000\n" +
                                   kEndToEndBattleLines + "quit\n",
                               kEndToEndBattleSettings, kSeed);
}

// Where things stand on the desktop: the main window, its view in the battle, the client areas of
// the four windows (their captions change with the focus) and of the member list, a corner of the
// desktop that no window reaches, and the middle where the reports stand.
constexpr Box kMainWindow{120, 100, 640, 420};
constexpr Box kMainView{128, 177, 600, 300};
inline Box clientBox(POINT place, int width, int height) {
    const POINT c = clientAt(place, width, height);
    return {c.x, c.y, width, height};
}
const Box kHqWindow = clientBox(kHqPlace, kTacHqWidth, kTacHqHeight);
const Box kInfoWindow = clientBox(kInfoPlace, kTacInfoWidth, kTacInfoHeight);
const Box kResultWindow = clientBox(kResultPlace, kTacResultWidth, kTacResultHeight);
const Box kListWindow = clientBox(kListPlace, 480, kTacListStripHeight + kTacListPageHeight);
constexpr Box kMembersWindow{20, 830, 704, 180};
constexpr Box kEmptyDesktop{1215, 780, 65, 244};
constexpr Box kReports{300, 240, 320, 260};

struct Step {
    const char* shot;
    Box changed;           // the step's window, dialog, rows or marks
    int minChanged;        // at least this many of its pixels differ from the shot before
    std::vector<Box> kept; // these match the shot before to the pixel
};

std::string savedBytes(const fs::path& save) {
    std::string bytes = qorv::test::readFileBytes(save);
    if (bytes.size() >= kUserHeaderSize)
        std::fill(bytes.begin() + kUserHeaderStampOffset, bytes.begin() + kUserHeaderSize, ' ');
    return bytes;
}

// The height of the navy fill through a point of a report: 16 a row plus 22.
int navyRunThrough(const ArgbPicture& p, int x, int y) {
    if (pixel(p, x, y) != kNavy) return 0;
    int top = y, bottom = y;
    while (pixel(p, x, top - 1) == kNavy)
        --top;
    while (pixel(p, x, bottom + 1) == kNavy)
        ++bottom;
    return bottom - top + 1;
}
// The rows of the result report in the shot: its fill's right column, beside the 確認 button.
int reportRows(const ArgbPicture& p) {
    constexpr int kFillRightColumn = 566;
    return (navyRunThrough(p, kFillRightColumn, kCentreY) - 22) / 16;
}

ArgbPicture shotOf(const ScriptRun& run, const std::string& name) {
    return qorv::test::readPngFile(run.dir / name);
}

void expectRunsToTheEndWithTheExpectedNoticesAndQuestions(const ScriptRun& run, const BattlePart& part) {
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;
    // Every notice, question and report on the way, in order, and no other.
    std::vector<std::string> expected = part.tracesBefore;
    expected.insert(
        expected.end(),
        {
            "trace report: 香港 にて戦闘発生",
            "trace question: 全従属艦船に通達しますか？",
            "trace question: 囮魚雷を発射しますか",
            "trace question: データをセーブしていいですか",
            "trace notice: セーブを完了しました",
            "trace notice: 戦闘作戦時間が経過しました",
            "trace report: 第二機動艦隊 が全滅しました",
            // No operation of the player's ran before the battle: the proposals come with no verdict.
            "trace operation adopted: 陸軍提案",
        });
    expected.insert(expected.end(), part.tracesAtNextDay.begin(), part.tracesAtNextDay.end());
    expected.insert(expected.end(),
                    {
                        "trace question: データをセーブしていいですか",
                        "trace notice: セーブを完了しました",
                        "trace question: 現在のゲームモードを中断し、他のモードを開始しますか",
                        "trace question: データをロードしていいですか",
                        "trace notice: ロードを完了しました",
                        "trace question: データをセーブしていいですか",
                        "trace notice: セーブを完了しました",
                    });
    expected.insert(expected.end(), part.tracesAfterReload.begin(), part.tracesAfterReload.end());
    expected.insert(expected.end(),
                    {
                        "trace question: 現在のゲームモードを中断し、他のモードを開始しますか",
                        "trace question: データをロードしていいですか",
                        "trace notice: ロードを完了しました",
                    });
    std::vector<std::string> traced;
    std::size_t at = 0;
    while ((at = run.log.find("trace ", at)) != std::string::npos) {
        const std::size_t end = run.log.find('\n', at);
        const std::string line = run.log.substr(at, end - at);
        if (line.rfind("trace opening movie", 0) != 0) traced.push_back(line);
        at = end;
    }
    EXPECT_EQ(traced, expected) << run.log;
}

void expectEachStepsChange(const ScriptRun& run, const std::vector<Step>& steps);

void expectEachShotShowsWhatItsStepChanged(const ScriptRun& run, const BattlePart& part) {
    const Box hqPicture{kHqWindow.x, kHqWindow.y + kTacHqToolbarHeight, kTacHqPicture, kTacHqPicture};
    // The right of the whole map, which the air units' list (up to x 848) leaves uncovered.
    const Box hqRight{850, kHqWindow.y, kHqWindow.x + kHqWindow.width - 850, kHqWindow.height};
    const std::vector<Step> steps = {
        {"battle_choice.png", kMainWindow, 0, {}},
        {"battle_occurred_report.png", {137, 280, 620, 240}, 50000, {kHqWindow, kListWindow, kEmptyDesktop}},
        {"tactical_map.png", kMainView, 100000, {kHqWindow, kListWindow, kEmptyDesktop}},
        {"whole_map_window.png", hqPicture, 30000, {kInfoWindow, kResultWindow, kListWindow, kEmptyDesktop}},
        {"information_window.png", kInfoWindow, 30000, {kHqWindow, kResultWindow, kListWindow}},
        {"result_window.png", kResultWindow, 30000, {kHqWindow, kInfoWindow, kListWindow}},
        {"list_window.png", kListWindow, 50000, {kHqWindow, kResultWindow, kMainView}},
        {"carrier_order_dialog.png", {160, 345, 250, 190}, 20000, {kHqWindow, kResultWindow}},
        {"carrier_speed_menu.png", {164, 347, 232, 185}, 5000, {kHqWindow, kInfoWindow, kResultWindow}},
        {"attack_settings.png", {192, 311, 288, 227}, 30000, {kHqWindow, kInfoWindow, kResultWindow}},
        {"attack_settings_carrier_ranked.png",
         {204, 366, 176, 48},
         1000,
         {kHqWindow, kInfoWindow, kResultWindow, {120, 100, 80, 200}}},
        {"attack_settings_fleet_question.png",
         {330, 290, 230, 70},
         3000,
         {kHqWindow, kInfoWindow, kResultWindow}},
        {"attack_settings_passed_to_fleet.png", {192, 311, 288, 227}, 10000, {kHqWindow, kResultWindow}},
        {"fleet_line_up.png",
         {130, 150, 600, 300},
         90000,
         {kHqWindow, kInfoWindow, kResultWindow, kListWindow}},
        {"fleet_line_up_cancelled.png", {130, 150, 600, 300}, 90000, {kHqWindow, kInfoWindow, kResultWindow}},
        {"submarine_special_weapons.png",
         {160, 333, 300, 205},
         20000,
         {kHqWindow, kResultWindow, kListWindow}},
        {"decoy_torpedo_pick.png", {128, 150, 320, 24}, 500, {kHqWindow, kResultWindow, kListWindow}},
        {"decoy_torpedo_question.png", {330, 290, 230, 60}, 3000, {kHqWindow, kResultWindow, kListWindow}},
        {"decoy_torpedo_launched.png", {330, 290, 230, 60}, 3000, {kHqWindow, kResultWindow, kListWindow}},
        {"battle_paused.png", kResultWindow, 3000, {kEmptyDesktop}},
        {"result_line_clicked.png", kMainView, 100000, {kListWindow, kEmptyDesktop}},
        {"corps_member_list.png", kMembersWindow, 50000, {kMainView, kHqWindow, kInfoWindow, kResultWindow}},
        {"corps_member_selected.png",
         {24, 895, 696, 18},
         5000,
         {kMainWindow, kHqWindow, kListWindow, kResultWindow, kInfoWindow}},
        {"hit_ship_damage_status.png",
         {270, 118, 330, 384},
         60000,
         {kHqWindow, kListWindow, kResultWindow, kInfoWindow}},
        {"damage_status_closed.png",
         {270, 118, 330, 384},
         60000,
         {kHqWindow, kListWindow, kResultWindow, kInfoWindow}},
        {"battle_saved.png",
         kMembersWindow,
         50000,
         {kMainWindow, kHqWindow, kListWindow, kInfoWindow, kResultWindow}},
        {"battle_late_paused.png", kResultWindow, 1000, {kEmptyDesktop}},
        {"air_units_waiting.png", {256, 179, 592, 205}, 50000, {hqRight, kResultWindow, kListWindow}},
        {"air_units_all_chosen.png",
         {268, 208, 536, 40},
         5000,
         {hqRight, kResultWindow, kListWindow, kInfoWindow}},
        {"air_entry_direction.png", {256, 179, 592, 205}, 30000, {kResultWindow, kListWindow}},
        {"air_units_entered.png", kMainView, 50000, {kResultWindow, kListWindow}},
        {"crowded_point_list.png", {128, 330, 260, 190}, 20000, {kHqWindow, kResultWindow, kListWindow}},
        {"crowded_point_all_selected.png",
         {142, 382, 200, 30},
         3000,
         {kHqWindow, kResultWindow, kListWindow, kInfoWindow, {400, 177, 328, 300}}},
        {"selection_order_dialog.png", {128, 300, 260, 210}, 20000, {kHqWindow, kResultWindow, kListWindow}},
        {"battle_time_over.png", {300, 270, 270, 80}, 5000, {kEmptyDesktop}},
        {"fleet_lost_report.png", {340, 240, 220, 230}, 20000, {kEmptyDesktop}},
        {"battle_results_report.png", kReports, 5000, {kListWindow, kEmptyDesktop}},
        {"battle_losses_report.png", kReports, 5000, {kListWindow, kEmptyDesktop}},
        {"war_record_window.png",
         kReports,
         5000,
         {kListWindow, kEmptyDesktop, {part.mapResultPlace.x, part.mapResultPlace.y, 264, 160}}},
    };
    expectEachStepsChange(run, steps);
}

// Each shot of the steps against the one before: the step's box changed, the kept boxes did not.
void expectEachStepsChange(const ScriptRun& run, const std::vector<Step>& steps) {
    const ArgbPicture* before = nullptr;
    std::vector<ArgbPicture> shots;
    shots.reserve(steps.size());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shot);
        shots.push_back(shotOf(run, step.shot));
        const ArgbPicture& after = shots.back();
        ASSERT_EQ(after.width, 1280);
        if (before != nullptr) {
            EXPECT_GE(differingPixels(*before, after, step.changed), step.minChanged) << "the step's change";
            for (const Box& kept : step.kept)
                EXPECT_EQ(differingPixels(*before, after, kept), 0)
                    << "left alone: " << kept.x << "," << kept.y << " " << kept.width << "x" << kept.height;
        }
        before = &after;
    }
}

// The save made right after the battle (at the next day's first wait for orders), loaded and saved
// again, is the same file but for the header's time of saving.
void expectTheSaveMadeAfterTheBattleLoadsBackTheSame(const ScriptRun& run, const BattlePart& part) {
    const std::string saved = savedBytes(slotFile(run, part.slots.afterBattle));
    const std::string again = savedBytes(slotFile(run, part.slots.reloaded));
    ASSERT_GT(saved.size(), kUserHeaderSize);
    EXPECT_TRUE(saved == again) << "sizes " << saved.size() << " and " << again.size();
}

// The save made in the battle loads back into the battle with the four windows where they stood,
// in place of the strategic ones: the fleets page, the date and time and the newest attacks are as
// they were when it was made.
void expectTheSaveMadeInTheBattleLoadsBackWithItsWindows(const ScriptRun& run) {
    const ArgbPicture saved = shotOf(run, "battle_saved.png"), loaded = shotOf(run, "battle_save_loaded.png"),
                      map = shotOf(run, "after_battle_loaded.png");
    for (const Box& window : {kHqWindow, kInfoWindow, kResultWindow, kListWindow})
        EXPECT_GT(differingPixels(map, loaded, window), window.width * window.height / 4)
            << "the battle's window at " << window.x << "," << window.y;
    EXPECT_EQ(differingPixels(saved, loaded, kListWindow), 0) << "the fleets page";
    const POINT info = clientAt(kInfoPlace, kTacInfoWidth, kTacInfoHeight);
    EXPECT_EQ(differingPixels(saved, loaded, {info.x, info.y, 200, 24}), 0) << "the date and time";
    EXPECT_EQ(
        differingPixels(saved, loaded,
                        {kResultWindow.x, kResultWindow.y, kResultWindow.width - 20, kResultWindow.height}),
        0)
        << "the newest attacks";
    EXPECT_GT(differingPixels(map, loaded, kMainView), 100000) << "the battle's map";
}

// The battle's log in the save made at 10:05: every record an attack of this battle's first
// minutes, by the enemy's ships on the player's.
void expectTheBattleLogHoldsTheBattlesAttacks(const ScriptRun& run, const BattlePart& part) {
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData(slotFile(run, part.slots.inBattle).string().c_str()), 1);
    const std::span<const BYTE> log = viewTacResultLog();
    const WORD written = getTacResultWriteIndex();
    ASSERT_EQ(isTacResultLogWrapped(), 0u);
    EXPECT_GE(written, 5) << "the attacks of five minutes";
    bool playerHit = false;
    for (WORD r = 0; r < kTacResultCount; ++r) {
        const BYTE* record = log.data() + r * kTacResultRecordSize;
        if (r >= written) {
            EXPECT_EQ(record[0], 0) << "record " << r;
            continue;
        }
        SCOPED_TRACE("record " + std::to_string(r));
        EXPECT_EQ(record[0], 1) << "an attack";
        EXPECT_EQ(record[1], 10);
        EXPECT_LE(record[2], 5);
        const WORD attacker = static_cast<WORD>(record[5] | record[6] << 8);
        const WORD target = static_cast<WORD>(record[9] | record[10] << 8);
        EXPECT_NE(attacker >> 12, 0) << "the enemy fires";
        playerHit = playerHit || target >> 12 == 0;
    }
    EXPECT_TRUE(playerHit);
    exitModules();
}

// The save made after the battle: its loss counters give the rows the two result reports showed
// (the player's losses, the results with the damaged buildings of the enemy's base), and the war
// record's newest entry is this battle, at Hong Kong on the day of the first save.
void expectTheLossesAndTheWarRecordAreThoseTheReportsShowed(const ScriptRun& run, const BattlePart& part) {
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadAllData((run.dir / "dst/USER01.KTQ").string().c_str()), 1);
    GameDate battleDay{};
    getUDdate(&battleDay);
    ASSERT_EQ(loadAllData(slotFile(run, part.slots.afterBattle).string().c_str()), 1);
    const WORD next = getStrResultNext();
    ASSERT_GT(next, 0);
    const BYTE* entry = viewStrResultLog().data() + (next - 1) * kStrResultEntrySize;
    EXPECT_EQ(entry[0], 1) << "a battle at a base";
    const WORD base = entry[1];
    const BYTE* name = pgetBDnameBase(base);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 4), utf8ToCp932("香港"));
    EXPECT_EQ(entry[10], battleDay.year);
    EXPECT_EQ(entry[11], battleDay.month);
    EXPECT_EQ(entry[12], battleDay.day);
    EXPECT_NE(entry[2] & 1, 0) << "the player in it";
    // The strategic war record window (opened with the battle's windows, whose shown keys it shares)
    // shows it: its date and "香港で戦闘発生" in white on its first two lines.
    const POINT record = clientAt(part.mapResultPlace, 256, 144);
    EXPECT_GT(pixelsOf(shotOf(run, "war_record_window.png"), {record.x, record.y, 240, 36}, kWhite), 300);

    int rows[2] = {0, 0};
    for (WORD side = 0; side < 2; ++side)
        for (WORD kind = 0; kind < 11; ++kind)
            rows[side] += getUDlossCount(side, kind) != 0 ? 1 : 0;
    // The base was the enemy's: its damaged buildings are rows of the results.
    for (WORD b = 0; b < 8; ++b)
        if (getBdDmaxEndu(base, b) != 0 && getBdDendurance(base, b) < getBdDmaxEndu(base, b)) ++rows[1];
    exitModules();
    EXPECT_GT(rows[0], 0) << "the fleet was lost";
    EXPECT_EQ(reportRows(shotOf(run, "battle_losses_report.png")), rows[0]);
    EXPECT_EQ(reportRows(shotOf(run, "battle_results_report.png")), std::max(rows[1], 1))
        << "one row at least";
}

// Every check of a run through the battle part.
void expectTheBattlePartPlayedThrough(const ScriptRun& run, const BattlePart& part) {
    {
        SCOPED_TRACE("RunsToTheEndWithTheExpectedNoticesAndQuestions");
        expectRunsToTheEndWithTheExpectedNoticesAndQuestions(run, part);
    }
    {
        SCOPED_TRACE("EachShotShowsWhatItsStepChanged");
        expectEachShotShowsWhatItsStepChanged(run, part);
    }
    {
        SCOPED_TRACE("TheSaveMadeAfterTheBattleLoadsBackTheSame");
        expectTheSaveMadeAfterTheBattleLoadsBackTheSame(run, part);
    }
    {
        SCOPED_TRACE("TheSaveMadeInTheBattleLoadsBackWithItsWindows");
        expectTheSaveMadeInTheBattleLoadsBackWithItsWindows(run);
    }
    {
        SCOPED_TRACE("TheBattleLogHoldsTheBattlesAttacks");
        expectTheBattleLogHoldsTheBattlesAttacks(run, part);
    }
    {
        SCOPED_TRACE("TheLossesAndTheWarRecordAreThoseTheReportsShowed");
        expectTheLossesAndTheWarRecordAreThoseTheReportsShowed(run, part);
    }
}

// The run into test-output/end_to_end_battle, where the gallery finds its shots, and every check of it.
TEST(EndToEndBattleScript, TheBattleIsFoughtThroughTheWholeInterface) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    expectTheBattlePartPlayedThrough(runEndToEndBattle("end_to_end_battle"), kBattleOnly);
}

// A second run of the same script gives the same shots and saves.
TEST(EndToEndBattleScript, TwoRunsGiveTheSameShotsAndSaves) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const ScriptRun run = runEndToEndBattle("repeat_of_end_to_end_battle_1");
    const ScriptRun again = runEndToEndBattle("repeat_of_end_to_end_battle_2");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.log;
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(run.dir)) {
        if (entry.path().extension() != ".png") continue;
        ++shots;
        const fs::path other = again.dir / entry.path().filename();
        EXPECT_TRUE(qorv::test::readFileBytes(entry.path()) == qorv::test::readFileBytes(other))
            << entry.path().filename();
    }
    EXPECT_GT(shots, 40);
    for (int slot = kBattlePartSlots.inBattle; slot <= kBattlePartSlots.reloaded; ++slot) {
        const std::string file = "USER0" + std::to_string(slot) + ".KTQ";
        EXPECT_TRUE(savedBytes(run.dir / "dst" / file) == savedBytes(again.dir / "dst" / file)) << file;
    }
    ASSERT_FALSE(HasFailure());
    fs::remove_all(run.dir);
    fs::remove_all(again.dir);
}

// At the next day's first wait for orders, where organisation is open again: the home base's fleet
// list, 新規艦隊 and 編成; a fleet founded and named, both free squadrons moved into it, reordered and
// one shown with 情報; on the 戦隊 page a ship of the right combo's squadron (another fleet's) moved
// with ← into the new fleet's squadron on the left; 決定. Then 乗船／下船: the new fleet's transports
// chosen, the first division ashore embarked with →, 決定; the supply dialog closed.
const std::string kNextDayOrganisationLines = [] {
    using namespace qorv::test::organisation;
    return kOrganisationOpened + kFleetFoundedOnly +
           kSquadronMoves.substr(0, kSquadronMoves.find("click 450 300")) +
           "click 700 317\nwait 300\nclick 619 317\nwait 500\nshot ship_joined.png\nclick 765 412\nwait "
           "800\n" +
           kEmbarkOpened.substr(kEmbarkOpened.find("click 270 275")) +
           kEmbarkMoves.substr(0, kEmbarkMoves.find("click 439 300")) +
           "click 525 396\nwait 800\nclick 329 188\nwait 500\nshot next_day_organised.png\n";
}();

// Once the next day's save was loaded and saved again: the home base's fleet list, the new fleet's
// row and 編成 open its information window (on its aircraft page, the last one shown); its ships'
// page; 編成▼ and 第１航空艦隊 picked from the forces in port for the lower panel. A click on the new
// fleet's carriers picks their squadron in the upper combo; 瑞鶴 (第５航空戦隊, not its flagship)
// dragged from the lower formation onto the upper one's open water joins that squadron; 蒼龍, the
// flagship of 第２航空戦隊, dragged there brings its squadron into the new fleet. The window and the
// supply dialog closed, the game saved into the slot after the reloaded one.
constexpr POINT kKureFleetInfoClient{460, 240};
inline std::string kureFleetPoint(const char* verb, int x, int y) {
    return at(verb, kKureFleetInfoClient, x, y);
}
inline std::string kureFleetDrag(POINT from, POINT to) {
    const POINT a{kKureFleetInfoClient.x + from.x, kKureFleetInfoClient.y + from.y},
        b{kKureFleetInfoClient.x + to.x, kKureFleetInfoClient.y + to.y};
    return "drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " +
           std::to_string(b.y) + "\n";
}
// Formation points (client) of the upper and lower pictures.
constexpr int kUpperPicture = 48, kLowerPicture = 252;
// Two cells of open water of the upper picture: the squadron is dropped clear of the ship dropped
// before it (a squadron's flagship dropped on a ship swaps the two squadrons between the fleets).
constexpr POINT kUpperCarriers{56, kUpperPicture + 58}, kUpperOpenWater{100, kUpperPicture + 100},
    kUpperOtherOpenWater{40, kUpperPicture + 100};
constexpr POINT kZuikaku{40, kLowerPicture + 26}, kSoryu{72, kLowerPicture + 26};
const std::string kNextDayInformationWindowLines =
    "click 448 358\nwait 800\nclick 186 236\nwait 800\nclick 321 232\nwait 500\nclick 186 236\nwait 800\n"
    "shot kure_fleet_listed.png\nclick 225 313\nwait 400\nclick 301 407\nwait 800\n"
    "shot kure_fleet_information.png\n" +
    kureFleetPoint("click", 16, 30 + 9) + "wait 300\nshot kure_fleet_ships.png\n" +
    kureFleetPoint("click", 536 + 24, 180 + 10) + "wait 500\nshot kure_fleet_forces_in_port.png\n" +
    "click 731 313\nwait 500\nshot kure_fleet_organising.png\n" +
    kureFleetPoint("click", kUpperCarriers.x, kUpperCarriers.y) +
    "wait 300\nshot kure_carrier_squadron_picked.png\n" + kureFleetDrag(kZuikaku, kUpperOpenWater) +
    "wait 500\nshot ship_dragged_between_squadrons.png\n" + kureFleetDrag(kSoryu, kUpperOtherOpenWater) +
    "wait 500\nshot squadron_dragged_into_fleet.png\n" + kureFleetPoint("click", kFleetInfoWidth - 10, -10) +
    "wait 500\nclick 329 188\nwait 500\nshot kure_fleet_organised.png\n";

// Then a fleet at sea sent to an enemy base and given a day attack on it: the list's fleet page and
// a double click on ヴェルトラ艦隊's row centre the map on it; its mark opens its information window;
// 艦隊移動 and a point two cells short of ジョンストン (clicked twice: the route's end); 更新 runs the
// day to its orders, the fleet within reach of the base; its mark, 攻撃行動, the base, 昼戦: the order
// is given, and the game saved. 更新 runs into its consequence: the battle-occurred choice at the
// base (the fleet against its garrison), 委任, the battle's results and losses reports, and the day
// run on to the next one.
constexpr POINT kDistantFleetInfoClient{172, 240}, kDistantFleetAtOrdersInfoClient{468, 248};
constexpr POINT kFleetInfoMoveButton{32, 180 + 9};
const std::string kDayAttackLines =
    "click 829 413\nwait 100\nkey Down\nkey Down\nkey Return\nwait 300\nshot list_fleet_page.png\n"
    "dclick 836 591\nwait 800\nshot map_on_distant_fleet.png\nclick 447 358\nwait 800\n"
    "shot distant_fleet_information.png\n" +
    at("click", kDistantFleetInfoClient, kFleetInfoMoveButton.x, kFleetInfoMoveButton.y) +
    "wait 500\nshot distant_fleet_route_pick.png\nclick 439 366\nwait 300\nclick 439 366\nwait 500\n"
    "shot distant_fleet_routed.png\nclick 500 118\nwait 300\n" +
    kUpdateClick + "wait 3000\nshot orders_step_fleet_moved.png\nclick 440 367\nwait 800\n" +
    "shot fleet_information_at_orders.png\n" +
    at("click", kDistantFleetAtOrdersInfoClient, kFleetInfoMoveButton.x, kFleetInfoMoveButton.y) +
    "wait 500\nshot attack_target_pick.png\nclick 423 382\nwait 800\nshot day_or_night.png\n"
    "click 460 414\nwait 800\nshot day_attack_ordered.png\n";
const std::string kDayAttackConsequenceLines =
    std::string("click 500 118\nwait 300\n") + kUpdateClick +
    "wait 3000\nshot day_attack_battle_choice.png\n" + kDelegateClick +
    "wait 4500\n"
    "shot day_attack_results_report.png\nclick 544 374\nwait 1500\nshot day_attack_losses_report.png\n"
    "click 544 357\nwait 3000\nshot day_attack_next_day.png\n";

// The save made at the next day's orders: the fleet founded there stays at the home base with the
// two squadrons in relation slots 0 and 1, the flagship squadron first, each ship at its formation
// place; one division left the base and is aboard one of its ships (against the save made before
// the battle).
void expectTheFleetFoundedAtTheNextDay(const fs::path& before, const fs::path& after) {
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    std::vector<WORD> keys(kTroopListCapacity);
    std::vector<WORD> fleetShips;
    const auto carried = [&keys, &fleetShips] {
        int aboard = 0;
        for (WORD ship : fleetShips)
            aboard += listTDcarried(0, ship, keys.data(), 0);
        return aboard;
    };
    ASSERT_EQ(loadAllData(after.string().c_str()), 1);
    const WORD base = getCDnoBase(0);
    WORD founded = kFleetsPerCountry;
    for (WORD f = 0; f < kFleetsPerCountry; ++f)
        if (checkFDexistence(0, f) == 1 &&
            std::string(reinterpret_cast<const char*>(pgetFDsName(0, f)), 6) == utf8ToCp932("呉艦隊"))
            founded = f;
    ASSERT_LT(founded, kFleetsPerCountry) << "the named fleet";
    EXPECT_EQ(checkFDstay(0, founded), 1) << "in the home port";
    const std::vector<WORD> squadrons = listSquadronsOf(0, founded, 1);
    ASSERT_EQ(squadrons.size(), 2u);
    EXPECT_EQ(getFDnoFlagship(0, founded), squadrons[0]);
    for (std::size_t slot = 0; slot < squadrons.size(); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(getCpDrela(0, squadrons[slot]) & 0xFF, slot);
        const std::vector<WORD> ships = listTroopsOf(0, squadrons[slot], 1);
        ASSERT_FALSE(ships.empty());
        for (std::size_t j = 0; j < ships.size(); ++j) {
            WORD place = 0;
            getTDrelaFleet(0, ships[j], &place);
            EXPECT_EQ(place,
                      formationPlace(kFleetSlotX[slot], static_cast<BYTE>(kFleetSlotY[slot] + kLineStep * j)))
                << "ship " << j;
            fleetShips.push_back(ships[j]);
        }
    }
    const int ashoreAfter = getTDlistGroundAtBase(0, base, keys);
    const int aboardAfter = carried();
    ASSERT_EQ(loadAllData(before.string().c_str()), 1);
    EXPECT_EQ(ashoreAfter, getTDlistGroundAtBase(0, base, keys) - 1) << "one division left the base";
    EXPECT_EQ(aboardAfter, carried() + 1) << "for the fleet's ships";
    exitModules();
}

// The information window's steps at the next day, each shot against the one before.
void expectTheInformationWindowsStepsShowWhatTheyChanged(const ScriptRun& run) {
    const POINT c = kKureFleetInfoClient;
    const Box window{c.x, c.y, kFleetInfoWidth, kFleetInfoHeight};
    const Box upperTitle{c.x, c.y, kFleetInfoWidth, 16}, upperPicture{c.x, c.y + kUpperPicture, 128, 128},
        upperList{c.x + 137, c.y + kUpperPicture, 440, 128};
    const Box lowerPanel{c.x, c.y + 204, kFleetInfoWidth, kFleetInfoOrganiseHeight - 204},
        lowerList{c.x + 137, c.y + kLowerPicture, 440, 128};
    const Box mapLeft{128, 460, 300, 50}; // the map's view below the supply dialog's lists
    expectEachStepsChange(
        run, {
                 {"kure_fleet_listed.png", window, 0, {}},
                 {"kure_fleet_information.png", window, 50000, {mapLeft, kEmptyDesktop}},
                 {"kure_fleet_ships.png", upperPicture, 3000, {mapLeft, upperTitle}},
                 {"kure_fleet_forces_in_port.png", {c.x + 180, c.y + 10, 200, 150}, 10000, {upperPicture}},
                 {"kure_fleet_organising.png", lowerPanel, 50000, {upperPicture, mapLeft}},
                 {"kure_carrier_squadron_picked.png", upperList, 3000, {lowerPanel, mapLeft}},
                 {"ship_dragged_between_squadrons.png", upperList, 1000, {upperTitle, mapLeft}},
                 {"squadron_dragged_into_fleet.png", upperTitle, 50, {mapLeft}},
                 {"kure_fleet_organised.png",
                  {c.x, c.y, kFleetInfoWidth, kFleetInfoOrganiseHeight},
                  100000,
                  {kEmptyDesktop}},
             });
    // The dragged ship left the lower list's squadron; the dragged squadron's ships left the lower
    // formation (its range is the new fleet's now: the title band's change above).
    const ArgbPicture picked = shotOf(run, "kure_carrier_squadron_picked.png"),
                      shipDragged = shotOf(run, "ship_dragged_between_squadrons.png"),
                      squadronDragged = shotOf(run, "squadron_dragged_into_fleet.png");
    EXPECT_GT(differingPixels(picked, shipDragged, lowerList), 200);
    EXPECT_GT(differingPixels(shipDragged, squadronDragged, {c.x, c.y + kLowerPicture, 128, 128}), 100);
}

// The save made after the information window's drags against the one before them: 瑞鶴 left its
// squadron of 第１航空艦隊 for the new fleet's carrier squadron; 蒼龍's squadron, with it as its
// flagship, is the new fleet's third, the fleet's flagship squadron still first.
WORD troopNamed(const char* name) {
    const std::string wanted = utf8ToCp932(name);
    for (WORD t = 0; t < getMaxTroop(0); ++t) {
        const BYTE* at = pgetTDsName(0, t);
        if (checkTDexistence(0, t) == 1 && at != nullptr &&
            std::string(reinterpret_cast<const char*>(at), wanted.size()) == wanted &&
            (at[wanted.size()] == 0 || at[wanted.size()] == ' '))
            return t;
    }
    return kTroopListCapacity;
}
void expectTheDragsInTheSave(const fs::path& before, const fs::path& after) {
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    struct Read {
        WORD fleet = kFleetsPerCountry;
        std::vector<WORD> squadrons;
        WORD zuikaku = 0, zuikakuSquadron = 0, soryu = 0, soryuSquadron = 0;
        BYTE zuikakuSquadronKind = 0;
        bool zuikakuLeads = false;
    };
    const auto read = [](const fs::path& save, Read& r) {
        ASSERT_EQ(loadAllData(save.string().c_str()), 1);
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (checkFDexistence(0, f) == 1 &&
                std::string(reinterpret_cast<const char*>(pgetFDsName(0, f)), 6) == utf8ToCp932("呉艦隊"))
                r.fleet = f;
        ASSERT_LT(r.fleet, kFleetsPerCountry);
        r.squadrons = listSquadronsOf(0, r.fleet, 1);
        r.zuikaku = troopNamed("瑞鶴");
        r.soryu = troopNamed("蒼龍");
        ASSERT_LT(r.zuikaku, kTroopListCapacity);
        ASSERT_LT(r.soryu, kTroopListCapacity);
        r.zuikakuSquadron = getTDnoCorps(0, r.zuikaku);
        r.soryuSquadron = getTDnoCorps(0, r.soryu);
        r.zuikakuSquadronKind = getCpDkind(0, r.zuikakuSquadron);
        r.zuikakuLeads = getCpDnoFlagship(0, r.zuikakuSquadron) == r.zuikaku;
        EXPECT_EQ(getCpDnoFlagship(0, r.soryuSquadron), r.soryu) << "蒼龍 leads its squadron";
        EXPECT_EQ(getFDnoFlagship(0, r.fleet), r.squadrons.front());
    };
    Read was, is;
    {
        SCOPED_TRACE("before");
        read(before, was);
    }
    {
        SCOPED_TRACE("after");
        read(after, is);
    }
    exitModules();
    if (::testing::Test::HasFailure()) return;
    EXPECT_EQ(is.fleet, was.fleet);
    ASSERT_EQ(was.squadrons.size(), 2u);
    EXPECT_EQ(std::count(was.squadrons.begin(), was.squadrons.end(), was.zuikakuSquadron), 0);
    EXPECT_EQ(std::count(was.squadrons.begin(), was.squadrons.end(), was.soryuSquadron), 0);
    EXPECT_FALSE(was.zuikakuLeads) << "瑞鶴 was not its squadron's flagship";
    EXPECT_FALSE(is.zuikakuLeads);
    // The ship into the new fleet's carrier squadron (the second, behind the transports' one).
    EXPECT_NE(std::count(was.squadrons.begin(), was.squadrons.end(), is.zuikakuSquadron), 0);
    EXPECT_EQ(is.zuikakuSquadronKind, was.zuikakuSquadronKind) << "of its kind";
    // The squadron into the fleet, behind its two.
    ASSERT_EQ(is.squadrons.size(), 3u);
    EXPECT_EQ(is.soryuSquadron, was.soryuSquadron);
    EXPECT_EQ(std::vector<WORD>(is.squadrons.begin(), is.squadrons.begin() + 2), was.squadrons);
    EXPECT_EQ(is.squadrons[2], is.soryuSquadron);
}

// The day attack's steps, each shot against the one before: the list's page, the map moved to the
// fleet, its window, the pick (the window gone), the route, the day's orders step, the window at the
// orders, the attack pick, the day-or-night choice and the order given; 更新: the battle choice, the
// two reports, the next day.
void expectTheDayAttacksStepsShowWhatTheyChanged(const ScriptRun& run) {
    // The command bar: the pick's own (its ✓) while a target is picked, the map's again after.
    const Box list{780, 430, 420, 200}, view{128, 177, 600, 300}, commandBar{130, 148, 420, 24};
    const Box firstWindow{kDistantFleetInfoClient.x, kDistantFleetInfoClient.y, kFleetInfoWidth,
                          kFleetInfoHeight},
        secondWindow{kDistantFleetAtOrdersInfoClient.x, kDistantFleetAtOrdersInfoClient.y, kFleetInfoWidth,
                     kFleetInfoHeight};
    const Box choiceOrReport{250, 290, 400, 100}, dayOrNight{420, 365, 80, 100};
    expectEachStepsChange(
        run, {
                 {"list_fleet_page.png", list, 0, {}},
                 {"map_on_distant_fleet.png", view, 100000, {kEmptyDesktop}},
                 {"distant_fleet_information.png", firstWindow, 50000, {list, kEmptyDesktop}},
                 {"distant_fleet_route_pick.png", firstWindow, 50000, {list, kEmptyDesktop}},
                 {"distant_fleet_routed.png", commandBar, 500, {list, kEmptyDesktop}},
                 {"orders_step_fleet_moved.png", view, 100, {kEmptyDesktop}},
                 {"fleet_information_at_orders.png", secondWindow, 50000, {kEmptyDesktop, commandBar}},
                 {"attack_target_pick.png", commandBar, 500, {kEmptyDesktop}},
                 {"day_or_night.png", dayOrNight, 3000, {kEmptyDesktop, list, commandBar}},
                 {"day_attack_ordered.png", commandBar, 500, {kEmptyDesktop, list}},
                 {"day_attack_battle_choice.png", choiceOrReport, 10000, {kEmptyDesktop, list}},
                 {"day_attack_results_report.png", choiceOrReport, 10000, {kEmptyDesktop, list}},
                 {"day_attack_losses_report.png", choiceOrReport, 3000, {kEmptyDesktop, list}},
                 {"day_attack_next_day.png", choiceOrReport, 10000, {kEmptyDesktop, list}},
             });
}

// The save made once the day attack was ordered: the fleet's flagship holds a day attack (action 4)
// on the base ジョンストン, which the save before it did not.
void expectTheDayAttackInTheSave(const fs::path& before, const fs::path& after) {
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    const auto order = [](const fs::path& save, BYTE& action, WORD& target, WORD& base) {
        ASSERT_EQ(loadAllData(save.string().c_str()), 1);
        const std::string fleetName = utf8ToCp932("ヴェルトラ艦隊"), baseName = utf8ToCp932("ジョンストン");
        WORD fleet = kFleetsPerCountry;
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (checkFDexistence(0, f) == 1 &&
                std::string(reinterpret_cast<const char*>(pgetFDsName(0, f)), fleetName.size()) == fleetName)
                fleet = f;
        ASSERT_LT(fleet, kFleetsPerCountry);
        base = getSDnumBase();
        for (WORD b = 0; b < getSDnumBase(); ++b)
            if (std::string(reinterpret_cast<const char*>(pgetBDnameBase(b)), baseName.size()) == baseName)
                base = b;
        ASSERT_LT(base, getSDnumBase());
        const WORD flagship = getCpDnoFlagship(0, getFDnoFlagship(0, fleet));
        action = getTDstrAction(0, flagship);
        target = getTDstrActionTarget(0, flagship);
    };
    BYTE actionBefore = 0, action = 0;
    WORD targetBefore = 0, target = 0, base = 0;
    {
        SCOPED_TRACE("before");
        order(before, actionBefore, targetBefore, base);
    }
    {
        SCOPED_TRACE("after");
        order(after, action, target, base);
    }
    exitModules();
    EXPECT_FALSE(actionBefore == 4 && targetBefore == base);
    EXPECT_EQ(action, 4) << "a day attack on a base";
    EXPECT_EQ(target, base);
}

// The whole play in one run: the strategic part's lines from the loaded save to the battle-occurred
// choice (the game saved into slot 2 on the way), then the battle part's, its saves in the slots
// after that one, with a fleet founded and filled and a division embarked at the next day's orders.
// The run's settings place the tactical windows as the battle part wants them and the strategic ones
// as the map's part does.
constexpr BattleSaveSlots kAfterTheMapSlots{3, 4, 5};
// The save made after the information window's drags.
constexpr int kDraggedSlot = 6;
// The save made once the day attack was ordered.
constexpr int kDayAttackSlot = 7;
// Under this seed (the first from 1 up) the day the map's part ran into brings the battle part's
// pauses and its war record entry as the battle alone under its own seed does.
constexpr std::uint32_t kWholePlaySeed = 17;

TEST(EndToEnd, TheWholePlayFromTheMapThroughTheBattle) {
    if (skipWithoutGame()) QORV_MISSING("the game executable or the build's data tree is not made");
    const ScriptRun run = runFromUiBattleSave(
        "end_to_end_whole_play",
        qorv::test::kEndToEndStrategicLines +
            endToEndBattleLines(kAfterTheMapSlots, kNextDayOrganisationLines,
                                kNextDayInformationWindowLines + saveSlotLines(kDraggedSlot, kMapDialogs) +
                                    kDayAttackLines + saveSlotLines(kDayAttackSlot, kMapDialogs) +
                                    kDayAttackConsequenceLines) +
            "quit\n",
        endToEndBattleSettings(qorv::test::kEndToEndStrategicWindowSettings), kWholePlaySeed);
    {
        SCOPED_TRACE("the map's part");
        qorv::test::end_to_end_strategic::expectEachShotShowsWhatItsStepChanged(run.dir);
        qorv::test::end_to_end_strategic::expectTheHomeBaseAsPlayed(slotFile(run, 2));
    }
    {
        SCOPED_TRACE("the battle's part");
        const BattlePart part{
            kAfterTheMapSlots,
            qorv::test::kEndToEndResultAt,
            {"trace question: データをロードしていいですか", "trace notice: ロードを完了しました",
             "trace notice: 搭載タイプが違います", "trace question: データをセーブしていいですか",
             "trace notice: セーブを完了しました"},
            {"trace notice: すでに艦隊名が使用されています"},
            {"trace question: データをセーブしていいですか", "trace notice: セーブを完了しました",
             "trace question: データをセーブしていいですか", "trace notice: セーブを完了しました",
             "trace battle notice: ジョンストン", "trace battle notice: ジブラルタル"}};
        expectTheBattlePartPlayedThrough(run, part);
    }
    {
        SCOPED_TRACE("the next day's organisation");
        expectTheFleetFoundedAtTheNextDay(slotFile(run, 2), slotFile(run, kAfterTheMapSlots.afterBattle));
    }
    SCOPED_TRACE("the information window's organisation");
    expectTheInformationWindowsStepsShowWhatTheyChanged(run);
    expectTheDragsInTheSave(slotFile(run, kAfterTheMapSlots.reloaded), slotFile(run, kDraggedSlot));
    SCOPED_TRACE("the day attack");
    expectTheDayAttacksStepsShowWhatTheyChanged(run);
    expectTheDayAttackInTheSave(slotFile(run, kDraggedSlot), slotFile(run, kDayAttackSlot));
}

} // namespace
