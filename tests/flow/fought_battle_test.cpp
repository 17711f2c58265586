// A battle fought end to end: the regular game's ヴェルトラ艦隊 against Alexandria, computer against
// computer on the virtual clock from the first order wait to the 14:00 time limit and back to the
// strategic map, its outcome kept as a golden digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "game/save_file.h"
#include "game/tactical_mode.h"
#include "game/user_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "platform/win_fixture.h"
#include "shell/drawing.h"
#include "shell/settings.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_map_units.h"
#include "strategy/strategic_result_log.h"
#include "strategy/view_sel_map.h"
#include "support/auto_player.h"
#include "support/battle_run_fixture.h"
#include "support/fresh_state.h"
#include "support/golden_texts.h"
#include "support/progress_flag_text.h"
#include "support/test_env.h"
#include "tactics/tactical_result_log.h"

namespace {

using qorv::test::BattleRunResult;
using qorv::test::BattleTroop;
using qorv::test::FoughtBattle;

constexpr int kTimeLimit = 14 * 60;
constexpr BYTE kDivision = 1;
constexpr WORD kDivisionLosses = 10; // the loss class of men

WORD le16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}

// What the battle log says each target lost: a troop's (section 0) and a building's endurance
// from its first shot's before to its last shot's after, by unit key.
struct LoggedLoss {
    WORD first = 0;
    WORD last = 0;
};
std::map<WORD, LoggedLoss> lossesInTheLog() {
    std::map<WORD, LoggedLoss> out;
    const auto log = viewTacResultLog();
    for (WORD i = 0; i < getTacResultWriteIndex(); ++i) {
        const BYTE* r = log.data() + i * kTacResultRecordSize;
        const WORD target = le16(r + 9);
        auto [at, added] = out.try_emplace(target, LoggedLoss{le16(r + 13), le16(r + 15)});
        at->second.last = le16(r + 15);
    }
    return out;
}

class FoughtBattleTest : public qorv::test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        open();
    }
    void TearDown() override {
        qorv::test::closeBattleRunWindow();
        WindowTest::TearDown();
    }
    void open() {
        ASSERT_EQ(qorv::test::openBattleRunWindow(qorv::test::makeScratchDir("fought_battle")), "");
    }
    // The battle set up and at its first order wait; false (the test skipped) without the data tree.
    bool start(FoughtBattle& battle) {
        const std::string error = qorv::test::startFoughtBattle(battle);
        if (error.find("is not made") != std::string::npos) {
            skipped_ = error;
            return false;
        }
        EXPECT_EQ(error, "");
        return error.empty();
    }
    std::string skipped_;

    // Two runs, each from a freshly opened window, give the same digest, and it is the golden one.
    // run writes its digest, or leaves it empty when it failed or skipped.
    void expectTheSameTwiceAndGolden(const std::function<void(std::string&)>& run, const char* golden) {
        std::string digests[2];
        for (std::string& digest : digests) {
            if (&digest != &digests[0]) {
                qorv::test::closeBattleRunWindow();
                open();
            }
            run(digest);
            if (digest.empty()) return;
        }
        EXPECT_EQ(digests[0], digests[1]) << "a second run from the same start";
        qorv::test::expectGoldenText(digests[0], "flow", golden);
    }
};

void expectTheBattleIsRecordedAndOver(const FoughtBattle& battle, std::initializer_list<ProgressFlag> clear);

// Everything the battle changed agrees with what it logged, and the battle is over in every flag.
void expectTheOutcomeAgreesWithTheLog(const FoughtBattle& battle) {
    const std::map<WORD, LoggedLoss> logged = lossesInTheLog();
    WORD menLost[2] = {0, 0};
    for (const BattleTroop& t : battle.troops) {
        SCOPED_TRACE(std::to_string(t.country) + ":" + std::to_string(t.troop));
        const bool exists = checkTDexistence(t.country, t.troop) == 1;
        const BYTE kind = getUDtype(getTDnoUnit(t.country, t.troop));
        const auto shot = logged.find(makeUnitKey(t.country, t.troop));
        if (exists) {
            EXPECT_EQ(getTDwWork(t.country, t.troop), 10) << "the day's battle is in its work code";
            EXPECT_GT(getTDexp(t.country, t.troop), t.experience) << "it gained experience";
        } else {
            EXPECT_EQ(kind, kDivision) << "only a division is lost in this battle";
            ASSERT_NE(shot, logged.end()) << "a troop lost without a shot in the log";
            EXPECT_EQ(shot->second.last, 0);
        }
        if (kind != kDivision) continue;
        const WORD now = exists ? getTDendurance(t.country, t.troop, 0) : WORD{0};
        if (shot == logged.end()) {
            EXPECT_EQ(now, t.endurance) << "untouched";
            continue;
        }
        EXPECT_EQ(shot->second.first, t.endurance) << "the first shot found it as the battle began";
        EXPECT_EQ(shot->second.last, now);
        menLost[t.country == 0 ? 0 : 1] =
            static_cast<WORD>(menLost[t.country == 0 ? 0 : 1] + t.endurance - now);
    }
    for (WORD side = 0; side < 2; ++side)
        for (WORD lossClass = 0; lossClass < kLossClasses; ++lossClass)
            EXPECT_EQ(getUDlossCount(side, lossClass), lossClass == kDivisionLosses ? menLost[side] : 0)
                << "side " << side << " class " << lossClass;

    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(battle.base, b) != 1) continue;
        const auto shot = logged.find(makeUnitKey(kBuildingCountry, b));
        EXPECT_EQ(getBdDendurance(battle.base, b),
                  shot == logged.end() ? battle.buildings[b] : shot->second.last)
            << "building " << b;
    }
    expectTheBattleIsRecordedAndOver(
        battle, {ProgressFlag::BaseBattle, ProgressFlag::Surrender, ProgressFlag::BaseBattleStart});
}

// The base held out; the war record's new entry names the battle; the flags of a running battle
// are clear; the day is the battle's.
void expectTheBattleIsRecordedAndOver(const FoughtBattle& battle, std::initializer_list<ProgressFlag> clear) {
    EXPECT_EQ(getBDnoCountry(battle.base), battle.owner) << "the base held out";
    // The war record's new entry: the battle at this base, held by its owner before and after.
    ASSERT_EQ(getStrResultNext(), 1) << "one entry, the battle's";
    const BYTE* entry = viewStrResultLog().data();
    WORD at[2] = {};
    getBDposition(battle.base, at);
    EXPECT_EQ(entry[0], 1) << "a base battle";
    EXPECT_EQ(entry[1], battle.base);
    EXPECT_EQ(le16(entry + 2), getUDbattleCountries());
    EXPECT_EQ(le16(entry + 4), at[0]);
    EXPECT_EQ(le16(entry + 6), at[1]);
    EXPECT_EQ(le16(entry + 8), battle.owner << 8 | battle.owner);
    EXPECT_EQ(entry[10], battle.date[0]);
    EXPECT_EQ(entry[11], battle.date[1]);
    EXPECT_EQ(entry[12], battle.date[2]);

    for (ProgressFlag flag : clear)
        EXPECT_EQ(checkUDfGlobal(flag), 0) << "flag " << flag;
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(date.year, battle.date[0]);
    EXPECT_EQ(date.month, battle.date[1]);
    EXPECT_EQ(date.day, battle.date[2]);
}

// The run's checks; turns is the number of minutes it ran, fromRow the wait it started in.
void checkRun(const FoughtBattle& battle, const BattleRunResult& run, int turns, int fromRow = 6) {
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.noticeMinute, kTimeLimit) << "the clock ran to the time limit";
    EXPECT_EQ(run.turns, turns) << "every minute to 14:00";
    // From a wait in row 6: the turns' last rows, then every row of each turn after; from the
    // wait of row 1, every row but the first of the first turn. The last turn ends in row 9.
    for (int row = 0; row < kTacPhaseRows; ++row) {
        const int missed = row == 0 ? turns : row <= fromRow ? 1 : 0;
        EXPECT_EQ(run.rows[static_cast<std::size_t>(row)], turns - missed) << "row " << row;
    }
    ASSERT_EQ(run.notices.size(), 1u) << ::testing::PrintToString(run.notices);
    EXPECT_EQ(run.notices[0], "戦闘作戦時間が経過しました");
    EXPECT_TRUE(run.backOnMap);
    EXPECT_EQ(run.endKind, 1);
    EXPECT_TRUE(run.dayWentOn) << "the day-battle phase's scan went on to its end";
    EXPECT_EQ(platform::headless::backend().messageBoxLog().size(), 0u) << "no range or data error";
    expectTheOutcomeAgreesWithTheLog(battle);
}

TEST_F(FoughtBattleTest, RunsToTheTimeLimitAndBackToTheMapTheSameTwice) {
    expectTheSameTwiceAndGolden(
        [this](std::string& digest) {
            FoughtBattle battle;
            if (!start(battle)) {
                if (!skipped_.empty()) QORV_MISSING(skipped_);
                return;
            }
            ASSERT_GT(battle.troops.size(), 1u);
            // The first order wait stands at 10:00.
            checkRun(battle, qorv::test::runFoughtBattle(), kTimeLimit - 10 * 60);
            digest = qorv::test::battleDigest(battle);
        },
        "fought_battle");
}

// The slot's file saved through the file menu's 保存 in the running battle: the slot picked, the
// question answered はい and the notice acknowledged as the player would.
std::string saveThroughTheMenu(int slot) {
    const std::string file = saveSlotFileName(slot);
    std::filesystem::remove(cp932ToUtf8(file));
    qorv::test::AutoPlayer player;
    player.pickMenuItem(slot);
    player.start(platform::headless::backend());
    SendMessageA(mainWindow(), WM_COMMAND, kCmdSaveGame, 0);
    player.stop();
    platform::headless::backend().clearScheduled();
    EXPECT_EQ(player.failure(), "");
    return qorv::test::readFileBytes(cp932ToUtf8(file));
}

// A break asked for at 11:59 opens the first order wait of 12:00; the battle saved there through the menu,
// loaded back (through the strategic mode, whose resume brings the battle back in its order wait)
// and saved again gives the same bytes, and runs on to the time limit.
TEST_F(FoughtBattleTest, SavedAndLoadedAtTheNoonOrderWaitItRunsOnToTheTimeLimit) {
    FoughtBattle battle;
    if (!start(battle)) {
        if (!skipped_.empty()) QORV_MISSING(skipped_);
        return;
    }
    setSaveClock(qorv::test::fixedSaveClock);
    const BattleRunResult morning = qorv::test::runFoughtBattle(11 * 60 + 59);
    ASSERT_EQ(morning.error, "");
    EXPECT_TRUE(morning.notices.empty()) << ::testing::PrintToString(morning.notices);
    GameDate date{};
    getUDdate(&date);
    EXPECT_EQ(date.hour * 60 + date.minute, 12 * 60) << "the order wait of 12:00";
    ASSERT_EQ(gTacInputOpen, 1);
    EXPECT_EQ(gTacPhase, 1) << "the minute's first wait holds the battle";
    EXPECT_EQ(getUDtacStep(), 0) << "saved at the turn's start, it resumes in the same wait";

    const std::string saved = saveThroughTheMenu(0);
    ASSERT_FALSE(saved.empty());

    // The load: はい to leaving the running mode, the slot, はい, the notice.
    qorv::test::AutoPlayer player;
    player.pickMenuItem(0);
    player.start(platform::headless::backend());
    SendMessageA(mainWindow(), WM_COMMAND, kCmdOpenGame, 0);
    const int entries = qorv::test::strategicModeEntries();
    for (int i = 0;
         i < 500 && !(gMainMode == 2 && gTacInputOpen == 1 && qorv::test::strategicModeEntries() > entries);
         ++i)
        platform::runFor(10);
    player.stop();
    platform::headless::backend().clearScheduled();
    EXPECT_EQ(player.failure(), "");
    EXPECT_EQ(qorv::test::strategicModeEntries(), entries + 1) << "the load goes through the strategic mode";
    ASSERT_EQ(gMainMode, 2);
    ASSERT_EQ(gTacInputOpen, 1) << "the battle came back in its order wait";
    getUDdate(&date);
    EXPECT_EQ(date.hour * 60 + date.minute, 12 * 60);

    EXPECT_TRUE(saved == saveThroughTheMenu(1)) << "the loaded battle saves to the same bytes";
    checkRun(battle, qorv::test::runFoughtBattle(), kTimeLimit - 12 * 60, 1);
    // The save keeps all the battle is: it ends as the battle run without a break.
    qorv::test::expectGoldenText(qorv::test::battleDigest(battle), "flow", "fought_battle");
}

// The same battle left to the automatic resolution under the battle notice: dialog 170 shows it
// and closes by its own timer, the base holds (so no occupation notice), the aftermath writes the
// outcome back quietly, and the scan goes on to the day.
TEST_F(FoughtBattleTest, DelegatedItIsResolvedUnderTheBattleNoticeAndKeptAsAGoldenDigest) {
    expectTheSameTwiceAndGolden(
        [](std::string& digest) {
            FoughtBattle battle;
            const qorv::test::DelegatedRunResult run = qorv::test::runDelegatedBattle(battle);
            if (run.error.find("is not made") != std::string::npos) QORV_MISSING(run.error);
            ASSERT_EQ(run.error, "");
            ASSERT_GT(battle.troops.size(), 1u);
            ASSERT_EQ(run.notices.size(), 1u) << ::testing::PrintToString(run.notices);
            EXPECT_EQ(run.notices[0].rfind("battle notice: ", 0), 0u) << run.notices[0];
            EXPECT_GE(run.elapsed, static_cast<std::uint64_t>(getMessageWait(getStrMessSpeed())))
                << "the notice stayed until its timer closed it";
            EXPECT_EQ(run.boxes, 0u) << "no range or data error";
            EXPECT_TRUE(run.dayWentOn);
            EXPECT_EQ(getUDmode(), 0) << "no battle runs";
            // The battle log is the map's: a battle without it leaves none, and its losses are what
            // the troops lost.
            EXPECT_EQ(getTacResultWriteIndex(), 0);
            WORD menLost[2] = {0, 0};
            for (const BattleTroop& t : battle.troops) {
                SCOPED_TRACE(std::to_string(t.country) + ":" + std::to_string(t.troop));
                ASSERT_EQ(checkTDexistence(t.country, t.troop), 1) << "nothing is lost in this battle";
                EXPECT_EQ(getTDwWork(t.country, t.troop), 10);
                EXPECT_GT(getTDexp(t.country, t.troop), t.experience);
                if (getUDtype(getTDnoUnit(t.country, t.troop)) == kDivision)
                    menLost[t.country == 0 ? 0 : 1] += t.endurance - getTDendurance(t.country, t.troop, 0);
            }
            for (WORD side = 0; side < 2; ++side)
                for (WORD lossClass = 0; lossClass < kLossClasses; ++lossClass)
                    EXPECT_EQ(getUDlossCount(side, lossClass),
                              lossClass == kDivisionLosses ? menLost[side] : 0)
                        << "side " << side << " class " << lossClass;
            // Flag 138 (a base battle's start) is cleared by the battle clock or the return to the map,
            // neither of which a delegated battle of the player's passes; nothing reads it after the
            // battle, so it is left to the next battle's scan.
            expectTheBattleIsRecordedAndOver(battle, {ProgressFlag::BaseBattle, ProgressFlag::Surrender});
            digest = qorv::test::battleDigest(battle);
        },
        "delegated_battle");
}

constexpr WORD kFleetsPerSide = 16;
constexpr int kViewWidth = 448; // the smallest map view
constexpr int kViewHeight = 224;
constexpr int kMapTop = 28; // the command bar over the map
constexpr std::uint32_t kBackground = 7;

// The first of the player's fleets the map shows at sea; kFleetsPerSide when none is.
WORD firstFleetAtSea() {
    for (WORD f = 0; f < kFleetsPerSide; ++f)
        if (checkFDexistence(0, f) == 1 && checkFDstay(0, f) == 0 && checkFDnondeploy(0, f) == 0) return f;
    return kFleetsPerSide;
}

struct MapMarks {
    std::vector<std::uint32_t> pixels; // row by row
    int fleetX = 0, fleetY = 0;        // the fleet's cell in it
};

// The strategic map's marks (bases, fleets, squadrons) as the map draws them over a view whose
// middle is the fleet's cell.
MapMarks drawMarksAround(WORD fleet) {
    const int width = kViewWidth + 16;
    const int height = kViewHeight + kMapTop + 16;
    const qorv::test::MemoryDC target = qorv::test::MemoryDC::indexed(width, height);
    target.fill(kBackground);
    DWORD point = 0;
    getFDposition(0, fleet, &point);
    const int column = std::max(0, static_cast<int>(LOWORD(point)) - kViewWidth / 16);
    const int row = std::max(0, static_cast<int>(HIWORD(point)) - kViewHeight / 16);
    const WORD at[2] = {static_cast<WORD>(column * 8), static_cast<WORD>(row * 8)};
    const WORD size[2] = {kViewWidth, kViewHeight};
    setUDviewPos(at);
    setMapViewPixelSize(size);
    setDrawDC(target.dc());
    clearViewSelMap();
    drawStrMapUnits();
    setDrawDC(nullptr);
    MapMarks marks;
    marks.fleetX = (LOWORD(point) - column) * 8;
    marks.fleetY = (HIWORD(point) - row) * 8 + kMapTop;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            marks.pixels.push_back(target.at(x, y));
    return marks;
}

// The pixels of two drawings that differ within three cells of the fleet's.
int differingNearTheFleet(const MapMarks& a, const MapMarks& b) {
    const int width = kViewWidth + 16;
    const int height = static_cast<int>(a.pixels.size()) / width;
    int differing = 0;
    for (int y = std::max(0, a.fleetY - 24); y < std::min(height, a.fleetY + 24); ++y)
        for (int x = std::max(0, a.fleetX - 24); x < std::min(width, a.fleetX + 24); ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            differing += a.pixels[i] != b.pixels[i] ? 1 : 0;
        }
    return differing;
}

// A battle takes the tactical sheets for its marks and gives the strategic map its own back: a
// battle ordered on the map, and the battle test save loaded as the opening screen loads it (over
// no sheets, and over a battle's), each fought to its time-out. Back on the map every fleet is drawn
// from the strategic sheet, as the sheet freshly loaded draws it, and not as an empty ring.
TEST_F(FoughtBattleTest, BackOnTheMapTheFleetsAreDrawnFromTheStrategicSheet) {
    struct Case {
        const char* what;
        bool saved;
        BYTE sheetsBefore; // in force before the save is loaded
    };
    const Case cases[] = {
        {"ordered on the map", false, kMarkModeNone},
        {"the battle save over no sheets", true, kMarkModeNone},
        {"the battle save over a battle's sheets", true, kMarkModeTactical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) {
            qorv::test::closeBattleRunWindow();
            open();
        }
        FoughtBattle battle;
        std::string error;
        if (c.saved) {
            loadCountryMarks(c.sheetsBefore);
            error = qorv::test::startSavedBattle();
        } else {
            error = qorv::test::startFoughtBattle(battle);
        }
        if (error.find("is not made") != std::string::npos) QORV_MISSING(error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(getMarkMode(), kMarkModeTactical) << "the battle's own sheets";
        const BattleRunResult run = qorv::test::runFoughtBattle();
        ASSERT_EQ(run.error, "");
        EXPECT_EQ(run.noticeMinute, kTimeLimit) << "the clock ran to the time limit";
        EXPECT_EQ(run.endKind, 1);

        EXPECT_EQ(getMarkMode(), kMarkModeStrategic);
        const WORD fleet = firstFleetAtSea();
        ASSERT_LT(fleet, kFleetsPerSide) << "a fleet of the player's at sea";
        const MapMarks after = drawMarksAround(fleet);
        loadCountryMarks(kMarkModeNone);
        const MapMarks bare = drawMarksAround(fleet);
        ASSERT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
        const MapMarks fresh = drawMarksAround(fleet);
        EXPECT_GE(differingNearTheFleet(bare, fresh), 64) << "the fleet's picture is on the map";
        EXPECT_TRUE(after.pixels == fresh.pixels)
            << differingNearTheFleet(after, fresh) << " pixels differ near fleet " << fleet;
    }
}

// The player's fleet commander killed in the battle: back on the map, what the player is told, in
// the order he is told it (the message dialogs and the reports of bases and fleets lost, as traced).
TEST_F(FoughtBattleTest, BackOnTheMapTheStaffMournsTheKilledFleetCommander) {
    FoughtBattle battle;
    if (!start(battle)) {
        if (!skipped_.empty()) QORV_MISSING(skipped_);
        return;
    }
    const BYTE admiral = getFDnoAdmiral(0, battle.fleet);
    ASSERT_NE(admiral, 0) << "the fleet has a commander";
    const WORD no = static_cast<WORD>(admiral - 1);
    ASSERT_EQ(checkTacAdmiral(no), 1) << "he takes part";
    setADstatus(no, 3);
    auto& headless = platform::headless::backend();
    const std::size_t from = headless.debugLog().size();
    const BattleRunResult run = qorv::test::runFoughtBattle();
    ASSERT_EQ(run.error, "");
    std::vector<std::string> told;
    for (std::size_t i = from; i < headless.debugLog().size(); ++i) {
        const std::string& line = headless.debugLog()[i];
        if (line.rfind("message", 0) == 0 || line.rfind("report: ", 0) == 0)
            told.push_back(cp932ToUtf8(line));
    }
    const BYTE* field = pgetADname(no);
    ASSERT_NE(field, nullptr);
    const auto* chars = reinterpret_cast<const char*>(field);
    const std::string name = cp932ToUtf8(std::string(chars, strnlen(chars, 12)));
    const std::string speaker0 = cp932ToUtf8(getSpeakerName(0));
    EXPECT_EQ(told, (std::vector<std::string>{"message " + speaker0 + ": なんですと！" + name +
                                              "司令が戦死！？@0・・・そうですか・・残念です・・・"}));
    EXPECT_EQ(getGameResult(), 0) << "admirals are left";
}

} // namespace
