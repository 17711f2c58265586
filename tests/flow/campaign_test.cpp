// A campaign played day by day through the game's own entry: the opening screen's ｹﾞｰﾑ(&G) →
// 正規ｹﾞｰﾑ (the scenario of 1 December 1941), then the automatic player answers every wait while
// the days run, 92 of them, under each of the StrategyTurn settings that stop the day; and sixty
// days of every other new game the menu starts.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Class/window_handles.h"
#include "battleui/map_point_units.h"
#include "battleui/unit_order_dialog.h"
#include "command/deployment_frame.h"
#include "command/fleet_info_window.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/table_checks.h"
#include "data/text_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/strategic_mode.h"
#include "game/tactical_mode.h"
#include "nations/computer_phases.h"
#include "nations/daily_planning.h"
#include "nations/offensives.h"
#include "nations/plan_selection.h"
#include "nations/production_choice.h"
#include "nations/redeployment.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/notices.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shipyard/deployment_dialogs.h"
#include "strategy/army_buildup.h"
#include "strategy/command_bar.h"
#include "strategy/day_cycle.h"
#include "strategy/event_messages.h"
#include "strategy/fleet_reorganisation.h"
#include "strategy/main_mode.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_result_log.h"
#include "strategy/target_picking.h"
#include "strategy/view_sel_map.h"
#include "strategy/window_places.h"
#include "support/auto_player.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/game_script.h"
#include "support/golden_texts.h"
#include "support/menu_clicks.h"
#include "support/player_month.h"
#include "support/progress_flag_text.h"
#include "support/rects.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::AutoPlayer;

// The opening screen's game menu and its second line, 正規ｹﾞｰﾑ; the file menu's load, save and quit.
constexpr const char* kRegularGame = qorv::test::kRegularGameMenuItemLines;
constexpr const char* kLoadLines = qorv::test::kLoadMenuItemLines;
constexpr const char* kSaveLines = qorv::test::kSaveMenuItemLines;
constexpr const char* kQuitLines = qorv::test::kQuitMenuItemLines;

constexpr int kCampaignDays = 92;
constexpr int kDropTankFuel = 600;
// Training stops at 150, battles go on to 250: with the computer powers attacking, troops above
// 150 gain in battle from the first days, so no rise may pass the battle's cap.
constexpr BYTE kExperienceCap = 250;
constexpr std::size_t kMaxBrokenLines = 200;

int dayNumber(const GameDate& d) {
    return d.year * 512 + d.month * 32 + d.day;
}

std::string dateText(const GameDate& d) {
    return std::to_string(d.year + 1925) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Today as YYYY-MM-DD.
std::string eraDate() {
    GameDate d{};
    getUDdate(&d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year + 1925, d.month, d.day);
    return text;
}

// The invariants of every table at a day's first stop, and what carries from one day to the next.
class DayChecks {
  public:
    void check(int day) {
        GameDate today{};
        getUDdate(&today);
        const std::string when = "day " + std::to_string(day) + " (" + dateText(today) + "): ";
        if (day > 1 && !restarted_) {
            GameDate expected = yesterday_;
            nextDate(&expected);
            if (dayNumber(expected) != dayNumber(today))
                broken(when + "the date came after " + dateText(yesterday_) + " instead of the next day");
            // The month's income is the points of the bases the player reaches times his morale
            // (monthly_step): a player whose morale has fallen to 0 earns none.
            if (today.day == 1 && getCDmPoint(0) > 0) {
                const DWORD points = getCDcPoint(0);
                if (points <= cPoints_)
                    broken(when + "no income: c-points " + std::to_string(cPoints_) + " then " +
                           std::to_string(points));
                else
                    incomeDays_.push_back(dateText(today));
            }
        }
        restarted_ = false;
        yesterday_ = today;
        cPoints_ = getCDcPoint(0);
        // The rules every table keeps are the load's own checks of a save.
        for (const std::string& field : brokenTableFields(kMaxBrokenLines))
            broken(when + field);
        const WORD countries = getSDnumCountry();
        for (WORD c = 1; c < kMajorPowerCount && c < countries; ++c)
            for (WORD kind = 0; kind < 2; ++kind)
                for (WORD line = 0; line < kProductionLines; ++line)
                    if (getPLno(c, kind, line) != 0) ordering_.insert(c);
        for (WORD c = 0; c < countries; ++c)
            for (WORD t = 0; t < getMaxTroop(c); ++t)
                if (checkTDexistence(c, t) != 0)
                    checkTroop(when + "country " + std::to_string(c) + " ", c, t);
    }

    // The campaign started again in the next era: its first day follows no day before it.
    void startAgain() {
        restarted_ = true;
        experience_.clear();
    }

    const std::vector<std::string>& broken() const { return broken_; }
    const std::vector<std::string>& incomeDays() const { return incomeDays_; }
    // The computer powers seen with an order on one of their production lines.
    const std::set<WORD>& ordering() const { return ordering_; }

  private:
    void broken(const std::string& what) {
        // A fault seen every day is worth one line a field, not ninety.
        if (broken_.size() < kMaxBrokenLines) broken_.push_back(what);
    }

    void checkTroop(const std::string& country, WORD c, WORD t) {
        const std::string troop = country + "troop " + std::to_string(t) + " ";
        const WORD type = getTDnoUnit(c, t);
        const WORD fuel = getTDfuel(c, t);
        // An aircraft's drop tank adds its 600 to the type's fuel.
        const int capacity = getUDnFPoint(type) + (isAircraftKind(getUDtype(type)) ? kDropTankFuel : 0);
        if (fuel != kUnlimitedFuel && fuel > capacity)
            broken(troop + "fuel " + std::to_string(fuel) + " past the type's " + std::to_string(capacity));
        const BYTE exp = getTDexp(c, t);
        const int key = c << 16 | t;
        const auto before = experience_.find(key);
        if (exp > kExperienceCap && before != experience_.end() && exp > before->second)
            broken(troop + "experience raised to " + std::to_string(exp));
        experience_[key] = exp;
    }

    GameDate yesterday_{};
    bool restarted_ = false;
    DWORD cPoints_ = 0;
    std::map<int, BYTE> experience_;
    std::vector<std::string> broken_;
    std::vector<std::string> incomeDays_;
    std::set<WORD> ordering_;
};

// The entries into the strategic map mode: a load enters it again at the same day's stop.
int gModeEntries = 0;
LRESULT countedStrategicMode(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (message == kMsgModeEnter) ++gModeEntries;
    return runStrMapPhase(window, message, wParam, lParam, handled);
}

struct CampaignRun {
    int exitCode = -1;
    std::string log;
    std::vector<AutoPlayer::Stop> stops;
    std::vector<std::string> answers;
    std::string failure;
    std::vector<std::string> boxCaptions;
    std::vector<std::string> boxTexts;
    int days = 0;
    fs::path dst;
};

// What a test does at a stop: called with the day number (1 the scenario's first); true when it
// put input of its own on the timeline.
using StopAction = std::function<bool(AutoPlayer&, const AutoPlayer::Stop&, int day, bool firstOfDay)>;

// Plays a regular game under the StrategyTurn setting through the given number of days: at the
// start of the day after them the player presses 更新 while the day runs, so that the day stops
// once more, and quits there through the file menu.
// newGame gives the lines that start the game from the opening screen (after the opening movie's
// click); a seed other than 0 fixes
// the random draws of the run. With windowsOpen the four strategic windows (HQ, information, war
// record, list) open with the map as their settings ask.
// look, when given, is called at every look of the player while the day runs or no day is under
// way (the ending, the opening screen), before anything else; true when it put input of its own on
// the timeline. gameAnswers gives the player the answers of a whole game (AutoPlayer::useGameAnswers).
CampaignRun playCampaign(const std::string& name, int turn, int days, const StopAction& action = {},
                         const std::string& newGame = kRegularGame, std::uint32_t seed = 0,
                         bool windowsOpen = false, const std::function<bool(AutoPlayer&)>& look = {},
                         bool gameAnswers = false) {
    // Each run starts from what a fresh process has, as the game's own start expects.
    qorv::test::resetProgramState();
    CampaignRun run;
    const fs::path dir = qorv::test::makeScratchDir(name);
    run.dst = dir / "dst";
    fs::create_directories(run.dst);
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (run.dst.string() + "/").c_str());
    auto& backend = platform::headless::backend();
    AutoPlayer player;
    int day = 0;
    int lastDate = -1;
    bool stopAsked = false;
    bool quitting = false;
    int stopEntry = -1;
    int stopDate = -1;
    const auto countDay = [&] {
        GameDate today{};
        getUDdate(&today);
        if (dayNumber(today) == lastDate) return false;
        lastDate = dayNumber(today);
        ++day;
        return true;
    };
    player.useGameAnswers(gameAnswers);
    player.onLook([&] {
        if (quitting) return;
        countDay();
        if (look && look(player)) return;
        if (day > days && !stopAsked) stopAsked = player.pressUpdate();
    });
    player.onStop([&](const AutoPlayer::Stop& stop) {
        countDay();
        if (quitting) return false;
        GameDate today{};
        getUDdate(&today);
        const bool first = dayNumber(today) != stopDate;
        stopDate = dayNumber(today);
        if (day > days) {
            quitting = true;
            return player.useMainMenu(kQuitLines);
        }
        if (first || run.stops.empty() || run.stops.back().day != stop.day ||
            run.stops.back().row != stop.row || stopEntry != gModeEntries)
            run.stops.push_back(stop);
        stopEntry = gModeEntries;
        return action && action(player, stop, day, first);
    });
    const auto game = qorv::test::runGameScript(
        qorv::test::kOpeningLines + newGame, qorv::test::testOutputDir() / name, [&] {
            makeIniPath(reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}));
            if (seed != 0) {
                fixStartSeed(seed);
                setRandomSeed(seed);
            }
            setStrategyTurn(turn);
            if (windowsOpen) {
                // Open, and clear of the main window and its floating button.
                struct Window {
                    const char* key;
                    const char* x;
                    const char* y;
                    const char* left;
                    const char* top;
                };
                const Window windows[] = {{"HQ", "HQPOSX", "HQPOSY", "0", "600"},
                                          {"INFO", "INFOPOSX", "INFOPOSY", "800", "0"},
                                          {"RESULT", "RESULTPOSX", "RESULTPOSY", "800", "300"},
                                          {"LIST", "LISTPOSX", "LISTPOSY", "800", "620"}};
                for (const Window& w : windows) {
                    EXPECT_TRUE(writeIniString("WINDOW", w.key, "TRUE"));
                    EXPECT_TRUE(writeIniString("WINDOW", w.x, w.left));
                    EXPECT_TRUE(writeIniString("WINDOW", w.y, w.top));
                }
            }
            gModeEntries = 0;
            setGameModeHandlerForTest(1, countedStrategicMode);
            player.start(backend);
        });
    player.stop();
    setGameModeHandlerForTest(1, nullptr);
    run.exitCode = game.exitCode;
    run.log = game.log;
    run.answers = player.log();
    run.failure = player.failure();
    run.days = day - 1;
    for (const auto& box : backend.messageBoxLog()) {
        run.boxCaptions.push_back(cp932ToUtf8(box.caption));
        run.boxTexts.push_back(cp932ToUtf8(box.text));
    }
    return run;
}

bool haveData() {
    const char* built = std::getenv("QORV_SRCPATH");
    return built != nullptr && fs::exists(fs::path(built) / "game/scen002.ktq");
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// The run ended as a player ends it, with nothing the player could not answer and no error box.
void expectCleanRun(const CampaignRun& run, int days = kCampaignDays) {
    EXPECT_EQ(run.failure, "") << joined(run.answers);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.days, days) << joined(run.answers);
    for (std::size_t i = 0; i < run.boxCaptions.size(); ++i) {
        EXPECT_NE(run.boxCaptions[i], "ERROR") << run.boxTexts[i];
        EXPECT_NE(run.boxCaptions[i], "エラー") << run.boxTexts[i];
    }
}

// The stops of a run, one a line: month-day row.
std::string stopList(const CampaignRun& run) {
    std::string out;
    for (const auto& s : run.stops)
        out += std::to_string(s.month) + "-" + std::to_string(s.day) + " " + std::to_string(s.row) + "\n";
    return out;
}

using qorv::test::expectSameSave;

TEST(Campaign, NinetyTwoDaysWithASaveAndALoadOnTheFortySixth) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    DayChecks checks;
    int saveStep = 0;
    GameDate savedOn{};
    const auto run = playCampaign("campaign_phases", 0, kCampaignDays,
                                  [&](AutoPlayer& player, const AutoPlayer::Stop&, int day, bool first) {
                                      if (first) checks.check(day);
                                      if (day != 46) return false;
                                      // Saved to slot 2, loaded back, saved to slot 3, each through the file
                                      // menu; the load starts the mode again, which stops at its first order
                                      // phase.
                                      switch (saveStep) {
                                      case 0:
                                          ++saveStep;
                                          getUDdate(&savedOn);
                                          player.pickMenuItem(1);
                                          return player.useMainMenu(kSaveLines);
                                      case 1:
                                          ++saveStep;
                                          player.pickMenuItem(1);
                                          return player.useMainMenu(kLoadLines);
                                      case 2: {
                                          ++saveStep;
                                          GameDate now{};
                                          getUDdate(&now);
                                          EXPECT_EQ(dayNumber(now), dayNumber(savedOn))
                                              << "the load went back to the saved day";
                                          player.pickMenuItem(2);
                                          return player.useMainMenu(kSaveLines);
                                      }
                                      default:
                                          return false;
                                      }
                                  });
    expectCleanRun(run);
    EXPECT_EQ(saveStep, 3) << joined(run.answers);
    EXPECT_EQ(joined(checks.broken()), "");
    const std::vector<std::string> income = {"1942-1-1", "1942-2-1", "1942-3-1"};
    EXPECT_EQ(checks.incomeDays(), income);
    // Every major computer power orders production on its empty lines (America once its early-war
    // pause is over).
    EXPECT_EQ(checks.ordering(), (std::set<WORD>{1, 2, 3, 4}));
    // The commander told each month's income in his message, which the player closed.
    const std::string told = "trace message 長官: 今月の我が国の収入です";
    std::size_t messages = 0;
    for (auto at = run.log.find(told); at != std::string::npos; at = run.log.find(told, at + 1))
        ++messages;
    EXPECT_EQ(messages, income.size()) << run.log;
    const auto closed = std::count_if(run.answers.begin(), run.answers.end(), [](const std::string& a) {
        return a.find("OK message") != std::string::npos;
    });
    EXPECT_GE(static_cast<std::size_t>(closed), messages) << joined(run.answers);
    EXPECT_EQ(savedOn.month, 1);
    EXPECT_EQ(savedOn.day, 15);
    expectSameSave(run.dst / "USER02.KTQ", run.dst / "USER03.KTQ");
    // The save, the load and the second save were told in that order.
    const auto saved = run.log.find("trace notice: セーブを完了しました");
    const auto loaded = run.log.find("trace notice: ロードを完了しました");
    ASSERT_NE(saved, std::string::npos) << run.log;
    ASSERT_NE(loaded, std::string::npos) << run.log;
    EXPECT_NE(run.log.find("trace notice: セーブを完了しました", loaded), std::string::npos) << run.log;
    EXPECT_LT(saved, loaded);

    // Two stops a day, and the day of the load once more at its first order phase.
    std::string expected;
    GameDate date{16, 12, 1, 0, 0, 0};
    for (int day = 1; day <= kCampaignDays; ++day, nextDate(&date)) {
        const std::string d = std::to_string(date.month) + "-" + std::to_string(date.day);
        expected += d + " 4\n" + (day == 46 ? d + " 4\n" : "") + d + " 7\n";
    }
    EXPECT_EQ(stopList(run), expected);
}

// A country's aircraft that hold an attack order: actions 4 to 9, on a base, a fleet or a squadron
// by day, then the same by night; strikeOrders counts those of countries 1 to 4.
constexpr BYTE kLastAttackAction = 9;
int strikeOrdersOf(WORD c) {
    int orders = 0;
    for (WORD t = 0; t < getMaxTroop(c); ++t) {
        if (checkTDexistence(c, t) != 1 || (getUDtype(getTDnoUnit(c, t)) & kAircraftKindBit) == 0) continue;
        const BYTE action = getTDstrAction(c, t);
        if (action >= kActionDayAttack && action <= kLastAttackAction) ++orders;
    }
    return orders;
}
int strikeOrders() {
    int orders = 0;
    for (WORD c = 1; c < kMajorPowerCount && c < getSDnumCountry(); ++c)
        orders += strikeOrdersOf(c);
    return orders;
}

// The computer's strike orders are given by the plan phase after the day's last stop, carried out by
// the battle phases that follow it and cleared at the next day's start, so no stop ever sees them:
// the plan phase is wrapped to count them as it leaves them.
int gStrikeOrders = 0;
int planAndCountStrikes() {
    const int done = planComputerCountries();
    gStrikeOrders += strikeOrders();
    return done;
}
// The game's own computer powers with their plan phase replaced.
ComputerPowerCalls planningBy(int (*plan)()) {
    ComputerPowerCalls calls = realComputerPowerCalls();
    calls.planComputerCountries = plan;
    return calls;
}

// What the computer powers do in the field, seen at the stops of the days: fleets that lay in port
// at one stop and at sea at a later one, divisions found at another base than before, and aircraft
// out scouting or covering.
class FieldWatch {
  public:
    void look() {
        for (WORD c = 1; c < kMajorPowerCount && c < getSDnumCountry(); ++c) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f) {
                if (checkFDexistence(c, f) != 1 || checkFDnondeploy(c, f) == 1) continue;
                const int key = c * kFleetsPerCountry + f;
                if (checkFDstay(c, f) == 1)
                    inPort_.insert(key);
                else if (inPort_.count(key) != 0)
                    sailed_.insert(key);
            }
        }
        for (WORD c = 1; c < getSDnumCountry(); ++c) {
            for (WORD t = 0; t < getMaxTroop(c); ++t) {
                if (checkTDexistence(c, t) != 1) continue;
                const WORD type = getTDnoUnit(c, t);
                const BYTE kind = getUDtype(type);
                const BYTE action = getTDstrAction(c, t);
                if (kind == kDivisionKind && getTDtype(c, t) == kAtBaseType) {
                    const auto key = std::make_pair(c, t);
                    const auto [at, fresh] =
                        divisionBase_.try_emplace(key, std::make_pair(type, getTDnoCorps(c, t)));
                    if (!fresh && at->second.first == type && at->second.second != getTDnoCorps(c, t))
                        ++divisionMoves_;
                    at->second = {type, getTDnoCorps(c, t)};
                }
                if ((kind & kAircraftKindBit) != 0 && c < kMajorPowerCount &&
                    (action == kActionScout || action == kActionCover))
                    ++scouts_;
            }
        }
    }
    std::size_t fleetsSailed() const { return sailed_.size(); }
    int divisionMoves() const { return divisionMoves_; }
    int scouts() const { return scouts_; }

  private:
    std::set<int> inPort_;
    std::set<int> sailed_;
    std::map<std::pair<WORD, WORD>, std::pair<WORD, BYTE>> divisionBase_;
    int divisionMoves_ = 0;
    int scouts_ = 0;
};

// Sixty days of the regular game with the computer powers acting in full: their fleets put to sea,
// their divisions march, their aircraft strike and scout, and the battles they bring are answered.
TEST(Campaign, SixtyDaysOfTheComputerPowersInTheField) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    constexpr int kDays = 60;
    FieldWatch watch;
    gStrikeOrders = 0;
    int strikesSeenAtStops = 0;
    const auto run = playCampaign(
        "campaign_field", 0, kDays,
        [&](AutoPlayer&, const AutoPlayer::Stop&, int, bool first) {
            // Installed at the first stop, before the first plan phase (the run's start resets them).
            if (first) {
                const ComputerPowerCalls counting = planningBy(planAndCountStrikes);
                setComputerPowerCallsForTest(&counting);
            }
            watch.look();
            strikesSeenAtStops += strikeOrders();
            return false;
        },
        // Strikes are rare in this world (a bomber reaches 200 to 500 miles, the powers' bases lie far
        // apart and most aircraft fly cover): this seed's days bring some.
        kRegularGame, 16);
    setComputerPowerCallsForTest(nullptr);
    expectCleanRun(run, kDays);
    EXPECT_GT(watch.fleetsSailed(), 0u);
    EXPECT_GT(watch.divisionMoves(), 0);
    EXPECT_GT(watch.scouts(), 0);
    EXPECT_GT(gStrikeOrders, 0);
    // Carried out (or dropped) within their own day: none is left over for the next day's orders.
    EXPECT_EQ(strikesSeenAtStops, 0);
    const auto battles = std::count_if(run.answers.begin(), run.answers.end(), [](const std::string& a) {
        return a.find("battle") != std::string::npos;
    });
    EXPECT_GT(battles, 0) << joined(run.answers);
}

// The enemy's first heavy raid on the capital: the bombers the day step brings to Chengdu on
// 17 April 1942 fly at the capital on a fair day up to the month's end (the raid's flag), and from
// May they strike as they please. A player who gives no orders at all sees the capital damaged, not
// lost, but for a rare raid's draw: the raid hits the capital building or the headquarters, whose
// fall would hand the capital over, and both stand to the end of May, so the war goes on into June;
// the story's script after the battle tells of the raid (its mark, a flag). A few seeds here (each
// plays six months): those under which the capital used to fall (1, 7 and 57), and the game's three
// closest calls, found by playing seeds 1 to 200 to 1 June 1942 as this test plays them and keeping
// the three whose raid left the capital building or the headquarters lowest: 103 (the capital
// building at 103 of its 12,500), 94 (834) and 110 (1,124). None of those 200 games loses its
// capital (the same 50 bombers as ever, whose first strike does anything from a few points to over
// 12,500). In one (46) the weather is never fair over the bombers' base and the three cities on one
// day of the raid's, so the raid is not flown; in two (73 and 155) it is flown but leaves the
// capital building whole, and the story does not tell of it.
// The story marks the raid told with its flag 189.
constexpr ProgressFlag kRaidToldFlag = scriptFlag(189);
constexpr int kDaysToJune1942 = 182;
constexpr std::array<std::uint32_t, 6> kRaidSeeds = {1, 7, 57, 103, 94, 110};

// The lowest endurance one of the capital's two buildings came to after the raid, of its maximum;
// a building gone counts as 0.
struct RaidedBuilding {
    BuildingKind kind = BuildingKind::Headquarters;
    const char* name = "";
    int lowest = -1; // -1 until looked at after the raid
    int maximum = 0;

    void look(WORD base) {
        const WORD b = searchBdDkind(base, kind);
        const int now = b < kBuildingsPerBase && checkBdDenter(base, b) == 1 ? getBdDendurance(base, b) : 0;
        if (b < kBuildingsPerBase) maximum = getBdDmaxEndu(base, b);
        lowest = lowest < 0 ? now : std::min(lowest, now);
    }
    bool hit() const { return lowest >= 0 && lowest < maximum; }
};

struct RaidWatch {
    bool restarted = false;
    bool raidSent = false;
    bool capitalHeld = true;
    bool told = false;
    std::array<RaidedBuilding, 2> buildings = {
        {{BuildingKind::Capital, "capital building"}, {BuildingKind::Headquarters, "headquarters"}}};
    int lastDay = 0;

    void look(int day) {
        GameDate today{};
        getUDdate(&today);
        const int date = dayNumber(today);
        if (date < lastDay) restarted = true;
        lastDay = date;
        const WORD capital = getEventBaseRef("TKY");
        if (capital >= getSDnumBase() || getCDnoCapital(0) != capital || getBDnoCountry(capital) != 0)
            capitalHeld = false;
        if (checkUDfGlobal(ProgressFlag::SpecialRaidFlown) != 1 || day < 2) return;
        raidSent = true;
        told = told || checkUDfGlobal(kRaidToldFlag) == 1;
        if (capital < getSDnumBase())
            for (RaidedBuilding& b : buildings)
                b.look(capital);
    }
};

TEST(Campaign, APassivePlayersCapitalOutlivesTheFirstHeavyRaid) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    for (const std::uint32_t seed : kRaidSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RaidWatch watch;
        const auto run = playCampaign(
            "campaign_raid_" + std::to_string(seed), 0, kDaysToJune1942,
            [&](AutoPlayer&, const AutoPlayer::Stop&, int day, bool first) {
                if (first) watch.look(day);
                return false;
            },
            kRegularGame, seed);
        expectCleanRun(run, kDaysToJune1942);
        std::printf("seed %u: raid %s, capital building at %d of %d, headquarters at %d of %d, %s\n", seed,
                    watch.raidSent ? "sent" : "not sent", watch.buildings[0].lowest,
                    watch.buildings[0].maximum, watch.buildings[1].lowest, watch.buildings[1].maximum,
                    watch.restarted || !watch.capitalHeld ? "the capital lost" : "the capital held");
        EXPECT_TRUE(watch.raidSent);
        EXPECT_FALSE(watch.restarted);
        EXPECT_TRUE(watch.capitalHeld);
        for (const RaidedBuilding& b : watch.buildings)
            EXPECT_GT(b.lowest, 0) << "the " << b.name << " fell";
        EXPECT_TRUE(watch.buildings[0].hit() || watch.buildings[1].hit())
            << "the raid left the capital building and the headquarters whole";
        EXPECT_TRUE(watch.told);
        EXPECT_GT(getEventScriptsActed(EventTrigger::AfterBattle), 0u);
    }
}

// The story of a regular game's first year as a player who gives no orders meets it: on each day a
// script acted, the triggers whose scripts acted (how many) and what they showed, in order. The
// shows are watched on their way to the real dialogs, which the player answers as ever.
struct StoryDay {
    std::string date;
    std::array<DWORD, kEventTriggerTypes> acted{};
    std::vector<std::string> shown;
};
std::vector<StoryDay> gStoryDays;
std::array<DWORD, kEventTriggerTypes> gStoryActed{};

StoryDay& storyDay() {
    const std::string today = eraDate();
    if (gStoryDays.empty() || gStoryDays.back().date != today) gStoryDays.push_back({today, {}, {}});
    return gStoryDays.back();
}

std::string storyText(int msg) {
    return cp932ToUtf8(getTextEntry(msg));
}

// Scripts are counted once they have run: at the player's next look, within their day.
void lookAtTheStory() {
    for (int trigger = 0; trigger < kEventTriggerTypes; ++trigger) {
        const DWORD acted = getEventScriptsActed(static_cast<EventTrigger>(trigger));
        if (acted > gStoryActed[trigger]) storyDay().acted[trigger] += acted - gStoryActed[trigger];
        gStoryActed[trigger] = acted;
    }
}

// The calls the scripts had before the watch: the game's own.
EventScriptCalls gStoryCalls{};

struct StoryWatch {
    static void message(int msg) {
        storyDay().shown.push_back("message " + storyText(msg));
        gStoryCalls.showEventMessage(msg);
    }
    static void portrait(int speaker, int msg) {
        storyDay().shown.push_back("portrait " + std::to_string(speaker) + " " + storyText(msg));
        gStoryCalls.showEventPortrait(speaker, msg);
    }
    static void titled(int heading, int msg) {
        storyDay().shown.push_back("titled " + storyText(heading) + " / " + storyText(msg));
        gStoryCalls.showEventTitled(heading, msg);
    }
    static int ask(int msg) {
        storyDay().shown.push_back("ask " + storyText(msg));
        return gStoryCalls.askQuestion(msg);
    }
    static void picture(int n) {
        storyDay().shown.push_back("picture " + std::to_string(n));
        gStoryCalls.openEventPicture(n);
    }
    static void closePicture() { gStoryCalls.closeEventPicture(); }
    static int plan() {
        storyDay().shown.push_back("plan");
        return gStoryCalls.updateOperationPlan();
    }
    static int design(HWND window) { return gStoryCalls.startDesignRequestEvent(window); }
    static void designMode() { gStoryCalls.enterDesignMode(); }
};
constexpr EventScriptCalls kStoryWatch = {
    .showEventMessage = StoryWatch::message,
    .showEventPortrait = StoryWatch::portrait,
    .showEventTitled = StoryWatch::titled,
    .askQuestion = StoryWatch::ask,
    .openEventPicture = StoryWatch::picture,
    .closeEventPicture = StoryWatch::closePicture,
    .updateOperationPlan = StoryWatch::plan,
    .startDesignRequestEvent = StoryWatch::design,
    .enterDesignMode = StoryWatch::designMode,
};

void watchTheStory() {
    if (getEventScriptCalls().showEventMessage == StoryWatch::message) return;
    gStoryCalls = getEventScriptCalls();
    setEventScriptCallsForTest(&kStoryWatch);
}

std::string storyList() {
    constexpr const char* kTriggerNames[kEventTriggerTypes] = {"day_start", "diplomacy", "after_battle",
                                                               "monthly", "map_entry"};
    std::string out;
    for (const StoryDay& day : gStoryDays) {
        out += day.date;
        for (int trigger = 0; trigger < kEventTriggerTypes; ++trigger)
            if (day.acted[trigger] != 0)
                out += " " + std::string(kTriggerNames[trigger]) + " " + std::to_string(day.acted[trigger]);
        out += "\n";
        for (const std::string& line : day.shown)
            out += "  " + line + "\n";
    }
    return out;
}

// Through 1942 to its last day.
constexpr int kDaysOfTheFirstYear = 396;
constexpr std::uint32_t kFirstYearStorySeed = 1;
constexpr const char* kFirstYearStory = "first_year_story";

// The regular game's dated scenes and the month's incidents, as a passive player meets them in the
// first year: each on its date, the incidents from the first months on.
TEST(Campaign, TheStoryOfAPassivePlayersFirstYear) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    gStoryDays.clear();
    gStoryActed = {};
    bool thaiAllied = false;
    const auto run = playCampaign(
        "campaign_first_year_story", 0, kDaysOfTheFirstYear,
        [&](AutoPlayer&, const AutoPlayer::Stop&, int, bool first) {
            // Installed at the first stop, before the first day a script may show anything.
            if (first) watchTheStory();
            thaiAllied = getCDdiplo(0, 7) == kRelationAlliance;
            GameDate today{};
            getUDdate(&today);
            if (first && today.day == 1)
                std::printf("%s event level %u counter %u\n", eraDate().c_str(), getUDeventLevel(),
                            getUDeventCounter());
            lookAtTheStory();
            return false;
        },
        kRegularGame, kFirstYearStorySeed, false,
        [](AutoPlayer&) {
            lookAtTheStory();
            return false;
        });
    setEventScriptCallsForTest(nullptr);
    expectCleanRun(run, kDaysOfTheFirstYear);
    const std::string story = storyList();
    std::printf("%s", story.c_str());
    qorv::test::expectGoldenText(story, "flow", kFirstYearStory);
    // The month's incidents from the first months on; Thailand at the player's side from its date.
    std::vector<std::string> incidentMonths;
    for (const StoryDay& day : gStoryDays)
        if (day.acted[static_cast<BYTE>(EventTrigger::Monthly)] != 0)
            incidentMonths.push_back(day.date.substr(0, 7));
    ASSERT_FALSE(incidentMonths.empty());
    EXPECT_LE(incidentMonths.front(), "1942-02");
    EXPECT_TRUE(thaiAllied);
}

// Under "１週間" and "１月" the first order phase stops only on the days of the rule, the second
// never; the mode's first order phase stops whatever the day.
TEST(Campaign, TheWeeklyAndMonthlyTurnsStopOnTheirDays) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    struct Case {
        int turn;
        std::string expected;
    };
    const Case cases[] = {
        {2, "12-1 4\n12-8 4\n12-15 4\n12-22 4\n12-29 4\n1-1 4\n1-8 4\n1-15 4\n1-22 4\n1-29 4\n"
            "2-1 4\n2-8 4\n2-15 4\n2-22 4\n3-1 4\n"},
        {3, "12-1 4\n1-1 4\n2-1 4\n3-1 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        const auto run = playCampaign("campaign_turn" + std::to_string(c.turn), c.turn, kCampaignDays);
        expectCleanRun(run);
        std::string stops;
        for (const auto& s : run.stops)
            stops +=
                std::to_string(s.month) + "-" + std::to_string(s.day) + " " + std::to_string(s.row) + "\n";
        EXPECT_EQ(stops, c.expected);
    }
}

TEST(Campaign, NinetyTwoDaysWithTheFourStrategicWindowsOpen) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    DayChecks checks;
    const auto run = playCampaign(
        "campaign_windows", 0, kCampaignDays,
        [&](AutoPlayer&, const AutoPlayer::Stop&, int day, bool first) {
            if (first) checks.check(day);
            return false;
        },
        kRegularGame, 0, true);
    expectCleanRun(run);
    EXPECT_EQ(joined(checks.broken()), "");
    std::string expected;
    GameDate date{16, 12, 1, 0, 0, 0};
    for (int day = 1; day <= kCampaignDays; ++day, nextDate(&date)) {
        const std::string d = std::to_string(date.month) + "-" + std::to_string(date.day);
        expected += d + " 4\n" + d + " 7\n";
    }
    EXPECT_EQ(stopList(run), expected);
}

// Every new game of the game menu, started as a player starts it, plays sixty days of its story
// with the automatic player answering every message and question.
// The player's part in a battle the day finds and the player fights: at the battle's first order
// wait a click on the map where several units stand brings up the list of the units there, an own
// unit's row and 決定 open its order dialog, and one order is given there (速力's 停  止 for a
// division or a ship, 待機 for an aircraft unit); the automatic player then closes the dialog and
// gives 再開. Every step is taken only once the window it needs stands enabled.
class BattleOrderPlayer {
  public:
    explicit BattleOrderPlayer(fs::path shots) : shots_(std::move(shots)) {}

    bool look(AutoPlayer& player) {
        if (!armed_) {
            armed_ = true;
            player.fightNextBattle();
        }
        HWND main = getWindowHandle(0);
        if (gMainMode != 2 || main == nullptr) return false;
        switch (step_) {
        case Step::Map:
            return gTacInputOpen == 1 && IsWindowEnabled(main) && clickUnitsAtAPoint(player, main);
        case Step::List:
            return pickOwnRow(player);
        case Step::Dialog:
            return giveOrder(player);
        case Step::Given:
            return seeOrder(player);
        case Step::Done:
            break;
        }
        return false;
    }

    // What the battle showed at its first order wait.
    WORD base = 0;       // the battle's base + 1 (0 at sea)
    WORD baseOwner = 10; // its owner then (the tables are gone once the game has quit)
    std::string date;
    bool sideWindowsShut = false;
    int unitsAtPoint = 0;
    WORD country = 0xFFFF;
    WORD troop = 0xFFFF;
    WORD button = 0;
    // The order's field before and after (the speed state or the operation).
    WORD before = 0;
    WORD after = 0;
    WORD expected = 0;

    // The order was given and seen, or the battle's part failed.
    bool done() const { return step_ == Step::Done; }

  private:
    enum class Step { Map, List, Dialog, Given, Done };

    bool clickAt(AutoPlayer& player, HWND window, POINT p, const std::string& shot) {
        ClientToScreen(window, &p);
        std::string lines = "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 300\n";
        if (!shot.empty()) lines = "shot " + (shots_ / shot).string() + "\n" + lines;
        return player.play(lines);
    }

    static HWND enabledTopDialog(int templateId) {
        for (HWND w : platform::windowSystem().topLevels)
            if (IsWindowVisible(w) && IsWindowEnabled(w) && w != getWindowHandle(0) &&
                (templateId == 0 || dialogTemplateId(w) == templateId))
                return w;
        return nullptr;
    }

    // A point of the view where the painter registered several units, one of them the player's.
    bool clickUnitsAtAPoint(AutoPlayer& player, HWND main) {
        base = getUDselBase();
        if (base != 0) baseOwner = getBDnoCountry(static_cast<WORD>(base - 1));
        date = AutoPlayer::dateText();
        sideWindowsShut = true;
        for (int slot = 6; slot <= 9; ++slot)
            sideWindowsShut = sideWindowsShut && getWindowHandle(slot) == nullptr;
        WORD view[2] = {0, 0};
        getViewPosition(getViewScale(), view);
        for (WORD gy = 0; gy < kViewSelSide; ++gy)
            for (WORD gx = 0; gx < kViewSelSide; ++gx) {
                if (getViewSelMap(gx, gy) != kViewSelSeveral) continue;
                const POINT p{view[0] + gx * 4 + 2, view[1] + gy * 4 + 2};
                const int count = listTacUnitsAtScreenPoint(p.x, p.y, nullptr);
                int own = -1;
                for (int i = 0; i < count && own < 0; ++i)
                    if (getTacPointEntry(i).country == 0) own = i;
                if (count < 2 || own < 0) continue;
                unitsAtPoint = count;
                step_ = Step::List;
                return clickAt(player, main, p, "battle_orders.png");
            }
        ADD_FAILURE() << "no point of the battle's view holds several units with one of the player's";
        step_ = Step::Done;
        return false;
    }

    // The list at the point: an own unit's row (a division or an aircraft unit first), then 決定.
    bool pickOwnRow(AutoPlayer& player) {
        HWND list = enabledTopDialog(0);
        if (list == nullptr || dialogTemplateId(list) == kTacOrderDialog) return false;
        int row = -1;
        for (int i = 0; i < unitsAtPoint && i < kTacPointRows; ++i) {
            const TacPointEntry e = getTacPointEntry(i);
            if (e.country != 0) continue;
            if (row < 0 || e.ownGroup == 1) row = i;
            if (e.ownGroup == 1) break;
        }
        if (row < 0) {
            ADD_FAILURE() << "the list shows none of the player's units in its first rows";
            step_ = Step::Done;
            return false;
        }
        const TacPointEntry e = getTacPointEntry(row);
        country = e.country;
        troop = e.index;
        step_ = Step::Dialog;
        POINT decide{kTacPointListWidth / 2 + 16, kTacPointListHeight - 15};
        POINT r{8 + 40, 8 + 16 * row + 8};
        ClientToScreen(list, &r);
        ClientToScreen(list, &decide);
        return player.play("click " + std::to_string(r.x) + " " + std::to_string(r.y) + "\nwait 200\nshot " +
                           (shots_ / "battle_unit_list.png").string() + "\nclick " +
                           std::to_string(decide.x) + " " + std::to_string(decide.y) + "\nwait 300\n");
    }

    // The field the order writes: the speed state of the unit, or of its squadron for a flagship;
    // the operation of an aircraft unit.
    WORD field() const {
        if (button == kOrderStandBy) return getTDfOperation(country, troop);
        if (getTDtype(country, troop) == 0)
            return static_cast<WORD>(getCpDspeed(country, getTDnoCorps(country, troop)) & 0xF000);
        return static_cast<WORD>(getTDspeedType(country, troop) & 0xF000);
    }

    bool giveOrder(AutoPlayer& player) {
        HWND dialog = enabledTopDialog(kTacOrderDialog);
        if (dialog == nullptr) return false;
        const bool aircraft = isAircraftKind(getUDtype(getTDnoUnit(country, troop)));
        button = aircraft ? kOrderStandBy : kOrderSpeed;
        expected = aircraft ? WORD{3} : WORD{0x1000};
        before = field();
        HWND b = GetDlgItem(dialog, button);
        if (b == nullptr || !IsWindowEnabled(b)) {
            ADD_FAILURE() << "the order dialog offers no enabled button " << button;
            step_ = Step::Done;
            return false;
        }
        RECT r{};
        GetWindowRect(b, &r);
        if (!aircraft) player.pickMenuItem(4); // 停  止
        step_ = Step::Given;
        return player.play("click " + std::to_string((r.left + r.right) / 2) + " " +
                           std::to_string((r.top + r.bottom) / 2) + "\nwait 300\n");
    }

    bool seeOrder(AutoPlayer& player) {
        HWND dialog = enabledTopDialog(kTacOrderDialog);
        if (dialog == nullptr) return false;
        after = field();
        step_ = Step::Done;
        // The dialog with the order given, for a person to look at; the automatic player closes it.
        return player.play("shot " + (shots_ / "battle_order_given.png").string() + "\nwait 50\n");
    }

    fs::path shots_;
    bool armed_ = false;
    Step step_ = Step::Map;
};

// A battle found in ordinary play, fought by the player: seed 1's regular game brings the first
// battle the player may fight to a defended base of his on 1 December 1941. It is fought on the
// map (no side window opens, as a first game's settings file names none), an order is given through
// the unit list at a point and the order dialog, 再開 runs it to its end, both result reports are
// acknowledged and the next day runs to its stops.
TEST(Campaign, ABattleFoundInPlayIsFoughtThroughItsOrdersAndTheDaysGoOn) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    constexpr int kDays = 2; // through 2 December
    const fs::path shots = qorv::test::testOutputDir() / "campaign_fought_battle_shots";
    fs::create_directories(shots);
    BattleOrderPlayer battle(shots);
    const auto run = playCampaign("campaign_fought_battle", 0, kDays, {}, kRegularGame, 1, false,
                                  [&](AutoPlayer& player) { return battle.look(player); });
    expectCleanRun(run, kDays);
    const std::string answers = joined(run.answers);
    const auto fight = std::find_if(run.answers.begin(), run.answers.end(), [](const std::string& a) {
        return a.find("戦闘 battle choice") != std::string::npos;
    });
    ASSERT_NE(fight, run.answers.end()) << answers;
    EXPECT_EQ(fight->substr(0, 10), "1941-12-01") << answers;
    EXPECT_EQ(battle.date, "1941-12-01");
    ASSERT_NE(battle.base, 0) << "the battle is at a base";
    EXPECT_EQ(battle.baseOwner, 0) << "a base of the player's";
    EXPECT_TRUE(battle.sideWindowsShut) << "a side window opened over the battle's map";
    EXPECT_GE(battle.unitsAtPoint, 2);
    EXPECT_EQ(battle.country, 0);
    EXPECT_NE(battle.before, battle.expected) << "the order changes nothing";
    EXPECT_EQ(battle.after, battle.expected) << "the order was not taken";
    // The dialog closed, 再開, then the battle's end: both result reports before the day's next 更新.
    std::vector<std::string> after(fight + 1, run.answers.end());
    const auto at = [&](const std::string& what, std::size_t from) {
        for (std::size_t i = from; i < after.size(); ++i)
            if (after[i].find(what) != std::string::npos) return i;
        return after.size();
    };
    const std::size_t closed = at("close unit order dialog", 0);
    const std::size_t resumed = at("再開 battle orders", closed);
    const std::size_t firstReport = at("確認 battle result", resumed);
    const std::size_t secondReport = at("確認 battle result", firstReport + 1);
    const std::size_t update = at("更新 row", resumed);
    EXPECT_LT(closed, after.size()) << answers;
    EXPECT_LT(resumed, after.size()) << answers;
    EXPECT_LT(secondReport, update) << answers;
    EXPECT_EQ(at("再開 battle orders", resumed + 1), after.size()) << "the battle waited again";
    // The next day ran to its stops.
    EXPECT_TRUE(std::any_of(run.stops.begin(), run.stops.end(), [](const AutoPlayer::Stop& s) {
        return s.month == 12 && s.day == 2;
    })) << stopList(run);
}

// ---- a new player's first hour ----

// The game's own menus: the select menus (production, design, day or night, a ship's naming) and
// the line menus (the free names) have ten templates each, one a nesting level.
constexpr int kFirstGameMenuTemplate = 104;
constexpr int kFirstLineMenuTemplate = 181;
constexpr int kFloatButtonSlot = 11;
// A storm is weather 5.
constexpr BYTE kStormWeather = 5;
// A fleet's attack on a base by day.
constexpr BYTE kDayBaseAttack = 4;
// The construction page's type list starts 8 pixels in; the name list's rows 8 in and 8 down.
constexpr int kShipyardTypeX = 8 + 60;
constexpr int kNameRowX = 8;
constexpr int kNameRowY = 8;

// The windows shown, but for the command bar's tool tips, which come and go under the pointer.
std::set<HWND> shownTopLevels() {
    std::set<HWND> shown;
    for (HWND w : platform::windowSystem().topLevels) {
        const platform::WindowRecord* r = platform::windowSystem().find(w);
        const bool tip = r != nullptr && r->windowClass && r->windowClass->name == kToolTipClassName;
        if (IsWindowVisible(w) && !tip) shown.insert(w);
    }
    return shown;
}

std::string windowText(HWND w) {
    char text[128] = {};
    GetWindowTextA(w, text, sizeof text);
    return cp932ToUtf8(text);
}

HWND shownWindowTitled(const char* utf8) {
    for (HWND w : platform::windowSystem().topLevels)
        if (IsWindowVisible(w) && windowText(w) == utf8) return w;
    return nullptr;
}

HWND shownDialog(int templateId) {
    for (HWND w : platform::windowSystem().topLevels)
        if (IsWindowVisible(w) && dialogTemplateId(w) == templateId) return w;
    return nullptr;
}

// A game menu (the production, design, day-or-night menus) among the windows shown.
HWND shownGameMenu() {
    for (HWND w : platform::windowSystem().topLevels) {
        const int id = dialogTemplateId(w);
        if (IsWindowVisible(w) && id >= kFirstGameMenuTemplate && id < kFirstGameMenuTemplate + 10) return w;
    }
    return nullptr;
}

std::string at(const char* what, POINT p) {
    return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// A pause after input that ends with the pointer resting where it was, so that the player looks
// again only once the pause is over.
std::string pause(POINT rest, int ms) {
    return "wait " + std::to_string(ms) + "\n" + at("move", rest);
}

POINT centreOf(const RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool itemCentre(HWND dialog, int id, POINT& out) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr || !IsWindowVisible(item) || !IsWindowEnabled(item)) return false;
    RECT r{};
    GetWindowRect(item, &r);
    out = centreOf(r);
    return true;
}

// A button of the command bar on the desktop.
bool barButtonCentre(int command, POINT& out) {
    HWND bar = getCommandBar();
    if (bar == nullptr) return false;
    const LRESULT index = SendMessageA(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
    RECT r{};
    if (index < 0 ||
        SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == 0)
        return false;
    out = centreOf(r);
    ClientToScreen(bar, &out);
    return true;
}

// A map cell on the strategic view of the main window, well inside it; false when it lies outside.
bool cellOnMap(DWORD cell, POINT& out) {
    HWND main = getWindowHandle(0);
    RECT client{};
    if (main == nullptr || !GetClientRect(main, &client)) return false;
    WORD view[2] = {};
    getUDviewPos(view);
    const int x = static_cast<int>(cell & 0x7FFF) - view[0] / 8;
    const int y = static_cast<int>((cell >> 16) & 0x7FFF) - view[1] / 8;
    if (x < 2 || x >= client.right / 8 - 4 || y < 2 || y >= (client.bottom - kCommandBarHeight) / 8 - 4)
        return false;
    POINT p{x * 8 + 4, kCommandBarHeight + y * 8 + 4};
    ClientToScreen(main, &p);
    out = p;
    return true;
}

// The view selection code under a desktop point of the map.
DWORD codeAtDesktop(POINT p) {
    ScreenToClient(getWindowHandle(0), &p);
    return codeAtPixel(p.x, p.y);
}

DWORD cellOf(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

int cellDistance(DWORD a, DWORD b) {
    return std::max(std::abs(static_cast<int>(a & 0x7FFF) - static_cast<int>(b & 0x7FFF)),
                    std::abs(static_cast<int>((a >> 16) & 0x7FFF) - static_cast<int>((b >> 16) & 0x7FFF)));
}

DWORD basePoint(WORD base) {
    WORD p[2] = {};
    getBDposition(base, p);
    return cellOf(p[0], p[1]);
}

DWORD fleetPoint(WORD fleet) {
    DWORD p = 0;
    getFDposition(0, fleet, &p);
    return p & 0x7FFF7FFF;
}

bool fleetAtSea(WORD fleet) {
    return checkFDexistence(0, fleet) == 1 && checkFDnondeploy(0, fleet) == 0 && checkFDstay(0, fleet) == 0;
}

// The troops of the player's fleet.
std::vector<WORD> fleetTroops(WORD fleet) {
    std::array<WORD, kFleetTroopCapacity> keys{};
    const int n = getTDlistOfFleet(0, fleet, keys, 0);
    std::vector<WORD> troops;
    for (int i = 0; i < n; ++i)
        troops.push_back(static_cast<WORD>(keys[static_cast<std::size_t>(i)] & 0xFFF));
    return troops;
}

// A base of a country at war with the player that a fleet can be sent against: on the coast (with
// port facilities), in fair weather.
bool attackableBase(WORD base) {
    const WORD owner = getBDnoCountry(base);
    if (owner == 0 || owner >= getSDnumCountry() || getCDdiplo(0, owner) != kRelationWar) return false;
    if (searchBdDkind(base, BuildingKind::Port) == kNoBuilding) return false;
    WORD p[2] = {};
    getBDposition(base, p);
    return getWeatherAt(p) != kStormWeather;
}

// One window of the first hour's tour: opened from the window menu's line, or the command bar's
// button (and, when given, an item of the menu the button opens), and closed with Esc.
struct Opener {
    const char* name;
    int windowLine;
    int barButton;
    int menuItem;
};
constexpr Opener kFirstHourWindows[] = {
    {"window_menu_whole_map", 0, 0, -1},           {"window_menu_information", 1, 0, -1},
    {"window_menu_war_record", 2, 0, -1},          {"window_menu_list", 3, 0, -1},
    {"window_menu_weapon_table", 4, 0, -1},        {"bar_whole_map", -1, kCmdStrMapHq, -1},
    {"bar_list", -1, kCmdStrMapList, -1},          {"bar_policy", -1, kCmdStrPolicy, -1},
    {"bar_personnel", -1, kCmdStrPersonnel, -1},   {"bar_operation", -1, kCmdStrOperations, -1},
    {"bar_diplomacy", -1, kCmdStrDiplomacy, -1},   {"bar_intelligence", -1, kCmdStrIntelligence, -1},
    {"bar_development", -1, kCmdStrDesign, -1},    {"bar_aircraft_improvement", -1, kCmdStrDesign, 1},
    {"bar_production", -1, kCmdStrDeploy, -1},     {"bar_ship_dialog", -1, kCmdStrDeploy, 0},
    {"bar_aircraft_dialog", -1, kCmdStrDeploy, 1}, {"bar_division_dialog", -1, kCmdStrDeploy, 2},
};

// A new player's first hour played through the windows: at the first wait for orders every window
// of the window menu and the command bar is opened, looked at and closed with Esc; a fleet at sea is
// given a route in 移動／編成 and a ship is ordered in the shipyard (or on the first day of the next
// month, when this month's industrial points do not pay for it); in the first 戦闘指示 that finds one
// of the player's fleets beside an enemy base, the base is attacked; the next battle the player may
// fight is fought (BattleOrderPlayer); then the game is saved, loaded and saved again. Each step is
// taken once the window it needs stands shown, and its shots are named in order.
class FirstHourPlayer {
  public:
    FirstHourPlayer(fs::path folder, BattleOrderPlayer& battle)
        : folder_(std::move(folder)), battle_(battle) {}

    bool look(AutoPlayer& player) {
        if (next_) {
            auto step = std::move(next_);
            next_ = nullptr;
            return step(player);
        }
        if (attackOrdered) {
            const bool acted = battle_.look(player);
            if (battle_.done()) battleDone_ = true;
            if (acted) return true;
        }
        if (!mapWaits()) return false;
        const BYTE step = getUDdayStep();
        if (!windowsDone_) return step == kMoveStep && openWindow(player, 0);
        if (step == kMoveStep && movedFleet == kNoFleet && !moveTried_) return startMove(player);
        if (step == kMoveStep && shipOrderedOn.empty() && shipDue()) return startShipOrder(player);
        if (step == kAttackStep && movedFleet != kNoFleet && movedTo == 0) movedTo = fleetPoint(movedFleet);
        if (step == kAttackStep && !attackOrdered) {
            if (startAttack(player)) return true;
        }
        if (step == kMoveStep && battleDone_ && !shipOrderedOn.empty() && saveStep_ < kSaveSteps)
            return saveAndLoad(player);
        return false;
    }

    // What the player met, for the test to check.
    std::vector<std::string> problems; // a window out of place, left open by Esc, a step not taken
    std::vector<std::string> opened;   // the openers whose windows were seen
    WORD movedFleet = kNoFleet;
    DWORD routeFrom = 0;
    DWORD routeTo = 0;     // the route's point clicked
    DWORD routeStored = 0; // the fleet's first waypoint once the order was given
    DWORD movedTo = 0;     // where the fleet stood at the day's 戦闘指示
    std::string shipRefusedOn;
    std::string shipOrderedOn;
    WORD shipLines = 0; // the player's ship lines in use before the order
    WORD shipLinesAfter = 0;
    bool attackOrdered = false;
    WORD attackFleet = kNoFleet;
    WORD attackBase = kMaxBases;
    std::string attackDate;
    int saveSteps() const { return saveStep_; }
    GameDate savedOn{};
    GameDate loadedOn{};
    const std::vector<std::string>& shots() const { return shots_; }

  private:
    static constexpr BYTE kMoveStep = 0;
    static constexpr BYTE kAttackStep = 3;
    static constexpr int kSaveSteps = 4;
    static constexpr int kMaxDrags = 24;
    static constexpr int kScrollBarSide = 16;
    // The farthest an enemy base may lie from the fleet sent against it (a day's sailing).
    static constexpr int kMaxApproach = 12;

    static bool mapWaits() {
        HWND main = getWindowHandle(0);
        return gMainMode == 1 && getStrPauseFlag() == 1 && main != nullptr && IsWindowEnabled(main) &&
               shownGameMenu() == nullptr && shownDialog(kNoticeTemplate) == nullptr;
    }

    std::string shot(const std::string& name) {
        char file[80];
        std::snprintf(file, sizeof file, "%02zu_%s.png", shots_.size() + 1, name.c_str());
        shots_.emplace_back(file);
        return "shot " + (folder_ / file).string() + "\n";
    }

    void problem(const std::string& what) { problems.push_back(AutoPlayer::dateText() + " " + what); }

    static POINT restPoint() {
        RECT r{};
        GetWindowRect(getWindowHandle(0), &r);
        return {r.right + 8, r.bottom + 8};
    }

    // The item of the game menu shown, clicked after the lines, and `then` at the next look; a
    // problem when no menu is shown.
    bool pickMenuItem(AutoPlayer& player, int item, const char* missing, const std::string& lines,
                      std::function<bool(AutoPlayer&)> then) {
        HWND menu = shownGameMenu();
        if (menu == nullptr) {
            problem(missing);
            return false;
        }
        qorv::test::clickMenuItem(menu, item);
        player.play(lines + pause(restPoint(), 500));
        next_ = std::move(then);
        return true;
    }

    // ---- the windows ----

    bool openWindow(AutoPlayer& player, std::size_t i) {
        if (i >= std::size(kFirstHourWindows)) {
            windowsDone_ = true;
            return look(player);
        }
        const Opener& o = kFirstHourWindows[i];
        before_ = shownTopLevels();
        bool scheduled = false;
        if (o.windowLine >= 0) {
            std::string lines = "key Alt+W\nwait 100\n";
            for (int k = 0; k < o.windowLine; ++k)
                lines += "key Down\n";
            scheduled = player.useMainMenu(lines + "key Return\n" + pause(restPoint(), 400));
        } else {
            POINT button{};
            if (barButtonCentre(o.barButton, button))
                scheduled =
                    player.play(at("click", button) + at("move", restPoint()) + pause(restPoint(), 400));
        }
        if (!scheduled) {
            problem(std::string(o.name) + ": not offered");
            return openWindow(player, i + 1);
        }
        next_ = [this, i](AutoPlayer& p) {
            const Opener& o = kFirstHourWindows[i];
            if (o.menuItem < 0) return inspectWindow(p, i);
            HWND menu = shownGameMenu();
            if (menu == nullptr) {
                problem(std::string(o.name) + ": its menu did not open");
                return openWindow(p, i + 1);
            }
            before_.insert(menu);
            qorv::test::clickMenuItem(menu, o.menuItem);
            p.play(pause(restPoint(), 500));
            next_ = [this, i](AutoPlayer& q) { return inspectWindow(q, i); };
            return true;
        };
        return true;
    }

    // The windows the opener brought up stand clear of the main window's menu bar and command bar
    // and of the floating button; Esc then closes them.
    bool inspectWindow(AutoPlayer& player, std::size_t i) {
        const Opener& o = kFirstHourWindows[i];
        std::vector<HWND> fresh;
        for (HWND w : shownTopLevels())
            if (before_.count(w) == 0) fresh.push_back(w);
        if (fresh.empty()) {
            problem(std::string(o.name) + ": no window opened");
            return openWindow(player, i + 1);
        }
        opened.emplace_back(o.name);
        const RECT header = mainWindowHeader();
        RECT floating{};
        GetWindowRect(getWindowHandle(kFloatButtonSlot), &floating);
        for (HWND w : fresh) {
            // A game menu drops from its button over the bar's lower edge, as the menu bar's own
            // menus drop from theirs; the windows it leads to are held to the rule.
            const int id = dialogTemplateId(w);
            if (id >= kFirstGameMenuTemplate && id < kFirstGameMenuTemplate + 10) continue;
            RECT r{};
            GetWindowRect(w, &r);
            if (qorv::test::rectsOverlap(r, header) || qorv::test::rectsOverlap(r, floating))
                problem(std::string(o.name) + ": \"" + windowText(w) + "\" at " + qorv::test::rectText(r) +
                        " covers the main window's header " + qorv::test::rectText(header) +
                        " or the floating button " + qorv::test::rectText(floating));
        }
        player.play(shot(o.name) + "key Escape\n" + pause(restPoint(), 400));
        next_ = [this, i, fresh](AutoPlayer& p) {
            const Opener& o = kFirstHourWindows[i];
            for (HWND w : fresh) {
                if (!IsWindow(w) || !IsWindowVisible(w)) continue;
                problem(std::string(o.name) + ": \"" + windowText(w) + "\" stays open after Esc");
                PostMessageA(w, WM_CLOSE, 0, 0);
            }
            return openWindow(p, i + 1);
        };
        return true;
    }

    // ---- the fleet's route ----

    // The player's fleet at sea nearest a base it may attack, and a point of open sea beside that
    // base which a route reaches: the fleet sails there in the day's movement, to attack the base in
    // the day's 戦闘指示. The view is paged with the scroll bars until both stand on it, and the fleet's
    // mark, alone at its point, is clicked.
    bool startMove(AutoPlayer& player) {
        int nearest = kMaxApproach + 1;
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            if (!fleetAtSea(f)) continue;
            const DWORD from = fleetPoint(f);
            for (WORD b = 0; b < getSDnumBase(); ++b) {
                const int d = cellDistance(basePoint(b), from);
                if (d >= nearest || !attackableBase(b)) continue;
                const DWORD to = besideBase(from, b);
                if (to == 0) continue;
                nearest = d;
                movedFleet = f;
                attackBase = b;
                routeFrom = from;
                routeTo = to;
            }
        }
        if (movedFleet == kNoFleet) {
            moveTried_ = true;
            problem("no fleet of the player's at sea can reach an enemy base");
            return false;
        }
        POINT mark{}, to{};
        if (!cellOnMap(routeFrom, mark) || !cellOnMap(routeTo, to)) {
            const WORD fleet = movedFleet;
            movedFleet = kNoFleet;
            if (drags_ < kMaxDrags) {
                ++drags_;
                const DWORD middle = ((routeFrom & 0x7FFF) + (routeTo & 0x7FFF)) / 2 |
                                     (((routeFrom >> 16) + (routeTo >> 16)) / 2) << 16;
                return scrollTowards(player, middle);
            }
            moveTried_ = true;
            problem("fleet " + std::to_string(fleet) + " and its route do not come onto the view");
            return false;
        }
        moveTried_ = true;
        const DWORD code = codeAtDesktop(mark);
        if (code == kViewSelNone || code == kViewSelSeveral) {
            problem("fleet " + std::to_string(movedFleet) + " does not stand alone at its point");
            movedFleet = kNoFleet;
            return false;
        }
        player.play(shot("map_first_orders") + at("click", mark) + pause(mark, 600));
        next_ = [this](AutoPlayer& p) { return pressFleetButton(p, "fleet_window_route"); };
        return true;
    }

    // Open sea within a fleet's attack reach of the base (two cells), away from every other base,
    // that a route from `from` reaches in a straight leg; 0 when there is none.
    static DWORD besideBase(DWORD from, WORD base) {
        const DWORD b = basePoint(base);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(b & 0x7FFF) + dx, y = static_cast<int>(b >> 16) + dy;
                if (x < 0 || y < 0 || (std::abs(dx) < 2 && std::abs(dy) < 2)) continue;
                const DWORD cell = cellOf(static_cast<WORD>(x), static_cast<WORD>(y));
                bool alone = true;
                for (WORD other = 0; other < getSDnumBase() && alone; ++other)
                    alone = other == base || cellDistance(basePoint(other), cell) > 2;
                if (alone && checkMoveMapBit(cell) == 1 && checkRouteLine(from, cell) == 1 &&
                    checkPosNearWrap(b, cell) == 1)
                    return cell;
            }
        return 0;
    }

    // In the fleet's window: 艦隊移動 (or 攻撃行動 in 戦闘指示).
    bool pressFleetButton(AutoPlayer& player, const char* shotName) {
        HWND window = shownWindowTitled("艦隊戦隊情報");
        POINT button{};
        if (window == nullptr || !itemCentre(window, kFleetInfoMove, button)) {
            problem(std::string(shotName) + ": the fleet's window or its move button is not there");
            return false;
        }
        player.play(shot(shotName) + at("click", button) + pause(button, 500));
        next_ = [this](AutoPlayer& p) { return getUDdayStep() == kMoveStep ? pickRoute(p) : pickTarget(p); };
        return true;
    }

    // The route's point clicked, then clicked again, which gives the order.
    bool pickRoute(AutoPlayer& player) {
        POINT to{};
        if (getViewMode() != kViewFleetPick || !cellOnMap(routeTo, to)) {
            problem("艦隊移動 started no route pick");
            return false;
        }
        player.play(at("click", to) + pause(to, 300) + shot("route_point") + at("click", to) +
                    pause(to, 500));
        next_ = [this](AutoPlayer& p) {
            if (getViewMode() != kViewPlainMap) problem("the route pick did not end");
            getFDstrTarget(0, movedFleet, 1, &routeStored);
            routeStored &= 0x7FFF7FFF;
            return look(p);
        };
        return true;
    }

    // ---- the ship ----

    bool shipDue() const {
        if (shipRefusedOn.empty()) return !shipTried_;
        GameDate today{};
        getUDdate(&today);
        return today.day == 1 && AutoPlayer::dateText() != shipRefusedOn && shipTried_;
    }

    static WORD shipLinesInUse() {
        WORD n = 0;
        for (WORD line = 0; line < kProductionLines; ++line)
            if (getPLno(0, 0, line) != 0) ++n;
        return n;
    }

    bool startShipOrder(AutoPlayer& player) {
        shipTried_ = true;
        POINT button{};
        if (!barButtonCentre(kCmdStrDeploy, button)) {
            problem("生産 is not offered");
            return false;
        }
        shipLines = shipLinesInUse();
        player.play(at("click", button) + at("move", restPoint()) + pause(restPoint(), 400));
        next_ = [this](AutoPlayer& p) {
            return pickMenuItem(p, 0, "生産 opened no menu", "",
                                [this](AutoPlayer& q) { return openConstructionPage(q); });
        };
        return true;
    }

    static HWND constructionPage() {
        HWND tabs = shownDialog(kShipDeployDialog);
        if (tabs == nullptr) return nullptr;
        for (HWND w = GetWindow(tabs, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (dialogTemplateId(w) == kShipConstructionPage) return w;
        return nullptr;
    }

    // The shipyard's 建造 tab.
    bool openConstructionPage(AutoPlayer& player) {
        HWND tabs = shownDialog(kShipDeployDialog);
        HWND tab = tabs != nullptr ? GetDlgItem(tabs, kShipTabControl) : nullptr;
        RECT r{};
        if (tab == nullptr || SendMessageA(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)) == 0) {
            problem("艦船 opened no shipyard");
            return false;
        }
        POINT t = centreOf(r);
        ClientToScreen(tab, &t);
        player.play(at("click", t) + pause(t, 400));
        next_ = [this](AutoPlayer& p) { return orderFirstType(p); };
        return true;
    }

    // The first type of the kind the page shows, then →.
    bool orderFirstType(AutoPlayer& player) {
        HWND page = constructionPage();
        POINT order{};
        if (page == nullptr || !IsWindowVisible(page) || !itemCentre(page, kBuildOrder, order)) {
            problem("the shipyard shows no 建造 page");
            return false;
        }
        POINT type{kShipyardTypeX, kDeployListTop + kDeployRowHeight / 2};
        ClientToScreen(page, &type);
        logged_ = platform::headless::backend().debugLog().size();
        player.play(at("click", type) + pause(type, 200) + shot("shipyard_type_chosen") + at("click", order) +
                    pause(order, 500));
        next_ = [this](AutoPlayer& p) { return nameShip(p); };
        return true;
    }

    // A refusal says why in a notice, which the automatic player acknowledges, and 取消 leaves the
    // shipyard; an order asks how the ship is named: the first of the free names.
    bool nameShip(AutoPlayer& player) {
        const auto& log = platform::headless::backend().debugLog();
        for (std::size_t i = logged_; i < log.size(); ++i)
            if (log[i].find(sj("工業力ポイント")) != std::string::npos ||
                log[i].find(sj("国力ポイント")) != std::string::npos) {
                shipRefusedOn = AutoPlayer::dateText();
                player.play(shot("shipyard_refused"));
                next_ = [this](AutoPlayer&) {
                    next_ = [this](AutoPlayer& q) { return leaveShipyard(q, kBuildClose); };
                    return false;
                };
                return true;
            }
        HWND menu = shownGameMenu();
        if (menu == nullptr) {
            problem("→ asked for no name and told no refusal");
            return false;
        }
        qorv::test::clickMenuItem(menu, 0);
        player.play(pause(restPoint(), 500));
        next_ = [this](AutoPlayer& p) {
            HWND names = nullptr;
            for (HWND w : platform::windowSystem().topLevels)
                if (IsWindowVisible(w) && dialogTemplateId(w) >= kFirstLineMenuTemplate &&
                    dialogTemplateId(w) < kFirstLineMenuTemplate + 10)
                    names = w;
            if (names == nullptr) {
                problem("艦名候補 offered no names");
                return false;
            }
            POINT first{kNameRowX + 40, kNameRowY + 8};
            ClientToScreen(names, &first);
            p.play(shot("ship_names") + at("click", first) + pause(first, 500));
            next_ = [this](AutoPlayer& q) {
                shipLinesAfter = shipLinesInUse();
                if (shipLinesAfter > shipLines) shipOrderedOn = AutoPlayer::dateText();
                q.play(shot("shipyard_ordered"));
                next_ = [this](AutoPlayer& r) { return leaveShipyard(r, kBuildAccept); };
                return true;
            };
            return true;
        };
        return true;
    }

    bool leaveShipyard(AutoPlayer& player, int button) {
        HWND page = constructionPage();
        POINT b{};
        if (page == nullptr || !itemCentre(page, button, b)) {
            problem("the shipyard's 決定 or 取消 is not there");
            return false;
        }
        player.play(at("click", b) + pause(restPoint(), 500));
        return true;
    }

    // ---- the attack ----

    // The fleet that sailed beside the enemy base, once it stands within reach of it, both on the
    // view (paged there with the scroll bars first when they are not).
    bool startAttack(AutoPlayer& player) {
        if (movedFleet == kNoFleet || attackBase >= kMaxBases || !fleetAtSea(movedFleet) ||
            checkPosNearWrap(basePoint(attackBase), fleetPoint(movedFleet)) != 1)
            return false;
        POINT mark{}, base{};
        if (!cellOnMap(fleetPoint(movedFleet), mark) || !cellOnMap(basePoint(attackBase), base)) {
            if (drags_ >= kMaxDrags) return false;
            ++drags_;
            return scrollTowards(player, fleetPoint(movedFleet));
        }
        const DWORD code = codeAtDesktop(mark), baseCode = codeAtDesktop(base);
        if (code == kViewSelNone || code == kViewSelSeveral || baseCode == kViewSelNone ||
            baseCode == kViewSelSeveral) {
            problem("the fleet or the base does not stand alone at its point");
            attackBase = kMaxBases;
            return false;
        }
        attackFleet = movedFleet;
        player.play(shot("map_attack_orders") + at("click", mark) + pause(mark, 600));
        next_ = [this](AutoPlayer& p) { return pressFleetButton(p, "fleet_window_attack"); };
        return true;
    }

    // A click on a map scroll bar's trough pages the view toward the cell: the horizontal bar first,
    // then the vertical one.
    bool scrollTowards(AutoPlayer& player, DWORD cell) {
        HWND main = getWindowHandle(0);
        RECT client{};
        GetClientRect(main, &client);
        WORD view[2] = {};
        getUDviewPos(view);
        const int viewWidth = client.right - kScrollBarSide,
                  viewHeight = client.bottom - kCommandBarHeight - kScrollBarSide;
        const int dx = static_cast<int>(cell & 0x7FFF) * 8 - (view[0] + viewWidth / 2);
        const int dy = static_cast<int>((cell >> 16) & 0x7FFF) * 8 - (view[1] + viewHeight / 2);
        POINT trough{};
        if (std::abs(dx) > viewWidth / 4)
            trough = {dx > 0 ? viewWidth - kScrollBarSide - 8 : kScrollBarSide + 8,
                      client.bottom - kScrollBarSide / 2};
        else if (std::abs(dy) > viewHeight / 4)
            trough = {client.right - kScrollBarSide / 2, dy > 0 ? client.bottom - 2 * kScrollBarSide - 8
                                                                : kCommandBarHeight + kScrollBarSide + 8};
        else
            return false;
        ClientToScreen(main, &trough);
        return player.play(at("click", trough) + at("move", restPoint()) + pause(restPoint(), 300));
    }

    // The base clicked in the attack pick, then 昼 of the day-or-night menu.
    bool pickTarget(AutoPlayer& player) {
        POINT base{};
        if (getViewMode() != kViewFleetPick || !cellOnMap(basePoint(attackBase), base)) {
            problem("攻撃行動 started no target pick");
            return false;
        }
        player.play(at("click", base) + pause(base, 400));
        next_ = [this](AutoPlayer& p) {
            return pickMenuItem(p, 0, "the attack asked neither day nor night", shot("attack_day_or_night"),
                                [this](AutoPlayer& q) {
                                    for (WORD t : fleetTroops(attackFleet))
                                        if (getTDstrAction(0, t) == kDayBaseAttack &&
                                            getTDstrActionTarget(0, t) == attackBase)
                                            attackOrdered = true;
                                    if (!attackOrdered) problem("the fleet holds no attack on the base");
                                    attackDate = AutoPlayer::dateText();
                                    return look(q);
                                });
        };
        return true;
    }

    // ---- saving and loading ----

    // Saved to slot 2, loaded back (the load starts the map's mode again, which stops at its first
    // order phase), looked at, saved to slot 3: each through the file menu.
    bool saveAndLoad(AutoPlayer& player) {
        switch (saveStep_++) {
        case 0:
            getUDdate(&savedOn);
            player.pickMenuItem(1);
            return player.useMainMenu(kSaveLines);
        case 1:
            player.pickMenuItem(1);
            return player.useMainMenu(kLoadLines);
        case 2:
            getUDdate(&loadedOn);
            return player.play(shot("map_after_load") + pause(restPoint(), 100));
        default:
            player.pickMenuItem(2);
            return player.useMainMenu(kSaveLines);
        }
    }

    fs::path folder_;
    BattleOrderPlayer& battle_;
    std::function<bool(AutoPlayer&)> next_;
    std::set<HWND> before_;
    std::vector<std::string> shots_;
    bool windowsDone_ = false;
    bool moveTried_ = false;
    bool shipTried_ = false;
    bool battleDone_ = false;
    int saveStep_ = 0;
    int drags_ = 0;
    std::size_t logged_ = 0;
};

// A new player's first hour, as the README's guide tells it: a new 正規ｹﾞｰﾑ from the opening screen;
// every window of the window menu and the command bar opened and closed with Esc, none over the
// menu bar, the command bar or the floating 更新; a fleet's route; a ship ordered; an attack on an
// enemy base in 戦闘指示; the days run with 更新 to a battle, fought with one order and 再開 to its
// end; the game saved, loaded and found the same. The shots go to the gallery.
TEST(FirstHourGallery, ANewRegularGamePlayedThroughItsWindowsOrdersShipyardBattleAndSave) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    constexpr int kDays = 33; // through 2 January 1942, the month after the first
    const std::string name = "end_to_end_first_hour";
    const fs::path folder = qorv::test::testOutputDir() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    BattleOrderPlayer battle(folder);
    FirstHourPlayer hour(folder, battle);
    const auto run = playCampaign(name, 0, kDays, {}, kRegularGame, 17, false,
                                  [&](AutoPlayer& player) { return hour.look(player); });
    std::string shotList;
    for (const std::string& s : hour.shots())
        shotList += "shot " + s + "\n";
    for (const char* s : {"battle_orders.png", "battle_unit_list.png", "battle_order_given.png"})
        shotList += std::string("shot ") + s + "\n";
    qorv::test::writeFileBytes(folder / "shots.txt", shotList);
    expectCleanRun(run, kDays);
    const std::string answers = joined(run.answers);
    EXPECT_EQ(joined(hour.problems), "") << answers;

    // Every window came up, out of the way, and went with Esc.
    std::vector<std::string> expectedWindows;
    for (const Opener& o : kFirstHourWindows)
        expectedWindows.emplace_back(o.name);
    EXPECT_EQ(hour.opened, expectedWindows);

    // The fleet's route was taken and sailed.
    ASSERT_NE(hour.movedFleet, kNoFleet);
    EXPECT_EQ(hour.routeStored & 0x7FFF7FFF, hour.routeTo);
    EXPECT_NE(hour.movedTo, 0u);
    EXPECT_NE(hour.movedTo, hour.routeFrom) << "the fleet did not sail";
    EXPECT_LE(cellDistance(hour.movedTo, hour.routeTo), cellDistance(hour.routeFrom, hour.routeTo));

    // The ship: on the first day, or else on the first day of the next month with its points.
    EXPECT_FALSE(hour.shipOrderedOn.empty()) << answers;
    if (!hour.shipRefusedOn.empty()) {
        EXPECT_EQ(hour.shipRefusedOn, "1941-12-01");
        EXPECT_EQ(hour.shipOrderedOn, "1942-01-01");
        EXPECT_NE(run.log.find("trace notice: 今月の工業力ポイントでは足りません"), std::string::npos)
            << run.log;
    } else {
        EXPECT_EQ(hour.shipOrderedOn, "1941-12-01");
    }
    EXPECT_EQ(hour.shipLinesAfter, hour.shipLines + 1);

    // The attack, given in 戦闘指示.
    EXPECT_TRUE(hour.attackOrdered) << answers;

    // The battle: 戦闘, one order through the list at a point and the order dialog, 再開 to its end.
    const auto fight = std::find_if(run.answers.begin(), run.answers.end(), [](const std::string& a) {
        return a.find("戦闘 battle choice") != std::string::npos;
    });
    ASSERT_NE(fight, run.answers.end()) << answers;
    EXPECT_GE(fight->substr(0, 10), hour.attackDate);
    EXPECT_GE(battle.unitsAtPoint, 2);
    EXPECT_EQ(battle.country, 0);
    EXPECT_NE(battle.before, battle.expected) << "the order changes nothing";
    EXPECT_EQ(battle.after, battle.expected) << "the order was not taken";
    const auto resumed = std::find_if(fight, run.answers.end(), [](const std::string& a) {
        return a.find("再開 battle orders") != std::string::npos;
    });
    ASSERT_NE(resumed, run.answers.end()) << answers;
    EXPECT_NE(
        std::find_if(resumed, run.answers.end(),
                     [](const std::string& a) { return a.find("確認 battle result") != std::string::npos; }),
        run.answers.end())
        << answers;

    // Saved, loaded back to the same day, and saved again the same.
    EXPECT_EQ(hour.saveSteps(), 4) << answers;
    EXPECT_EQ(dayNumber(hour.loadedOn), dayNumber(hour.savedOn));
    expectSameSave(run.dst / "USER02.KTQ", run.dst / "USER03.KTQ");
    const auto saved = run.log.find("trace notice: セーブを完了しました");
    const auto loaded = run.log.find("trace notice: ロードを完了しました");
    ASSERT_NE(saved, std::string::npos) << run.log;
    ASSERT_NE(loaded, std::string::npos) << run.log;
    EXPECT_LT(saved, loaded);
}

struct NewGame {
    const char* name;
    const char* lines;
    GameDate start;
    // A text of the game's story told within the days, or null for a game whose story starts later.
    const char* told;
};

class CampaignNewGames : public ::testing::TestWithParam<NewGame> {};

TEST_P(CampaignNewGames, SixtyDaysWithEveryWaitAnswered) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    constexpr int kDays = 60;
    const NewGame& game = GetParam();
    GameDate first{};
    bool firstSeen = false;
    const auto run = playCampaign(
        std::string("campaign_new_") + game.name, 0, kDays,
        [&](AutoPlayer&, const AutoPlayer::Stop&, int, bool) {
            if (!firstSeen) getUDdate(&first);
            firstSeen = true;
            return false;
        },
        game.lines, 11);
    expectCleanRun(run, kDays);
    ASSERT_TRUE(firstSeen);
    EXPECT_EQ(compareGameDates(first, game.start), 0) << "the menu line started " << dateText(first);
    if (game.told != nullptr) {
        EXPECT_NE(run.log.find(game.told), std::string::npos) << run.log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameMenu, CampaignNewGames,
    ::testing::Values(
        NewGame{
            "easy", "key Alt+G\nwait 100\nkey Right\nwait 100\nkey Return\n", {16, 7, 1, 0, 0, 0}, nullptr},
        NewGame{"hard",
                "key Alt+G\nwait 100\nkey Right\nwait 100\nkey Down\nkey Return\n",
                {16, 11, 1, 0, 0, 0},
                "trace message: 十二月八日未明、帝国は米英両国に対し戦闘状態に入った。"},
        NewGame{"regular",
                kRegularGame,
                {16, 12, 1, 0, 0, 0},
                "trace message: 大本営は採用された作戦の決行を命じた。"},
        NewGame{"campaign1",
                "key Alt+G\nwait 100\nkey Down\nkey Down\nkey Return\n",
                {17, 6, 1, 0, 0, 0},
                "trace message オストレル大和: @3照和十七年六月。"},
        NewGame{"campaign2",
                "key Alt+G\nwait 100\nkey Down\nkey Down\nkey Down\nkey Return\n",
                {18, 4, 1, 0, 0, 0},
                "trace message オストレルアメリカ: @3照和十八年四月。"},
        NewGame{"campaign3",
                "key Alt+G\nwait 100\nkey Down\nkey Down\nkey Down\nkey Down\nkey Return\n",
                {19, 6, 1, 0, 0, 0},
                "trace message 歪の兆候: @3照和十九年六月。"},
        NewGame{"campaign4",
                "key Alt+G\nwait 100\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Return\n",
                {16, 12, 8, 0, 0, 0},
                "trace message 最悪の開戦: @3照和十六年十二月十五日。"}),
    [](const ::testing::TestParamInfo<NewGame>& info) { return std::string(info.param.name); });

// The regular game played to its end with the computer on both sides: country 0 moved each month by
// the computer powers' own routines, every power planning, building and attacking, every battle
// left to the automatic resolution. Each 1 January the game is saved, loaded back and saved again
// through the file menu; a digest of the year goes into a golden text. Under the sanitizers only the
// first year is played (the whole game takes them too long).
#if defined(__SANITIZE_ADDRESS__)
#define QORV_SOAK_FIRST_YEAR_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORV_SOAK_FIRST_YEAR_ONLY 1
#endif
#endif
#ifdef QORV_SOAK_FIRST_YEAR_ONLY
constexpr int kSoakYears = 1;
#else
constexpr int kSoakYears = 0; // to the game's own end
#endif

// With this seed the capital outlives the enemy's first raid in April 1942 (damaged, which the
// story's script after that battle tells) and every raid after it, so the one era goes on into the
// years the later story needs (the hidden bases the player's intelligence uncovers from the autumn
// of 1943) and ends at the close of 1947 with result 3. Its first year (all the sanitizers play) has
// every computer power strike. The start again after a lost capital has a test of its own.
constexpr std::uint32_t kWholeGameSeed = 26;
constexpr int kNoDayLimit = 1 << 20;
// Looks (a quarter second each) between the shots of the staff roll, and before the shot of the
// opening screen once it is back.
constexpr int kStaffRollShotLooks = 8;
constexpr int kStaffRollShots = 3;
constexpr int kOpeningSettleLooks = 8;
// A portrait holds many colours; the dialog's tiled background a few.
constexpr std::size_t kPortraitColours = 8;
constexpr int kPortraitX = 16;
constexpr int kPortraitY = 32;
constexpr int kPortraitSize = 48;

std::array<int, kMajorPowerCount> gStrikesBy{};
int planAndCountStrikesBy() {
    const int done = planComputerCountries();
    for (WORD c = 0; c < kMajorPowerCount && c < getSDnumCountry(); ++c)
        gStrikesBy[c] += strikeOrdersOf(c);
    return done;
}

// What the major powers did over the run, seen at the days' first stops.
class PowerDeeds {
  public:
    // After a start or a restart the forces there are the scenario's, not formed by anyone.
    void prime() { primed_ = false; }

    void look() {
        const WORD powers = std::min<WORD>(kMajorPowerCount, getSDnumCountry());
        for (WORD c = 0; c < powers; ++c) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f) {
                const int key = c * kFleetsPerCountry + f;
                if (checkFDexistence(c, f) != 1) {
                    fleets_.erase(key);
                    inPort_.erase(key);
                    continue;
                }
                if (fleets_.insert(key).second && primed_) ++formed[c];
                if (checkFDnondeploy(c, f) == 1) continue;
                if (checkFDstay(c, f) == 1)
                    inPort_.insert(key);
                else if (inPort_.erase(key) != 0)
                    ++sailed[c];
            }
            for (WORD s = 0; s < kSquadronsPerPower; ++s) {
                const int key = c * kSquadronsPerPower + s;
                if (checkCpDexistence(c, s) != 1)
                    squadrons_.erase(key);
                else if (squadrons_.insert(key).second && primed_)
                    ++formed[c];
            }
            std::array<BYTE, 6> plan{};
            getCDplan(c, plan.data());
            if (primed_ && plan != plans_[c]) ++planChanges[c];
            plans_[c] = plan;
        }
        primed_ = true;
    }

    std::array<int, kMajorPowerCount> formed{};
    std::array<int, kMajorPowerCount> sailed{};
    std::array<int, kMajorPowerCount> planChanges{};
    qorv::test::PlayerMonthDeeds player;

  private:
    bool primed_ = false;
    std::set<int> fleets_;
    std::set<int> inPort_;
    std::set<int> squadrons_;
    std::array<std::array<BYTE, 6>, kMajorPowerCount> plans_{};
};

// The battles of the war record since the last look: all of them, and those at a base that
// changed hands.
class BattleCount {
  public:
    void startAgain() { seen_ = 0; }
    void look() {
        const auto ring = viewStrResultLog();
        const WORD next = getStrResultNext();
        for (; seen_ != next; seen_ = static_cast<WORD>((seen_ + 1) % kStrResultCount)) {
            const BYTE* e = ring.data() + std::size_t{seen_} * kStrResultEntrySize;
            if (e[0] == 1 || e[0] == 2) ++battles;
            if (e[0] == 1 && e[8] != e[9]) ++captures;
        }
    }
    int battles = 0;
    int captures = 0;

  private:
    WORD seen_ = 0;
};

// One year's lines of the digest.
std::string yearDigest(int restarts, const BattleCount& battles) {
    std::string out = eraDate() + " era " + std::to_string(restarts) + "\n";
    for (WORD c = 0; c < getSDnumCountry(); ++c) {
        int bases = 0, fleets = 0, squadrons = 0, troops = 0;
        for (WORD b = 0; b < liveBases(); ++b)
            if (checkBDexistence(b) != 0 && getBDnoCountry(b) == c) ++bases;
        if (c < kMajorPowerCount) {
            for (WORD f = 0; f < kFleetsPerCountry; ++f)
                fleets += checkFDexistence(c, f) == 1;
            for (WORD s = 0; s < kSquadronsPerPower; ++s)
                squadrons += checkCpDexistence(c, s) == 1;
        }
        for (WORD t = 0; t < getMaxTroop(c); ++t)
            troops += checkTDexistence(c, t) != 0;
        std::string lines;
        if (c < kMajorPowerCount) {
            int ships = 0, aircraft = 0;
            for (WORD line = 0; line < kProductionLines; ++line) {
                ships += getPLno(c, 0, line) != 0;
                aircraft += getPLno(c, 1, line) != 0;
            }
            lines = " lines " + std::to_string(ships) + "/" + std::to_string(aircraft) + " at war with";
            for (WORD other = 0; other < getSDnumCountry(); ++other)
                if (getCDdiplo(c, other) == kRelationWar) lines += " " + std::to_string(other);
        }
        out += "  country " + std::to_string(c) + (checkCDenter(c) != 0 ? "" : " (out)") + ": points " +
               std::to_string(getCDcPoint(c)) + " bases " + std::to_string(bases) + " fleets " +
               std::to_string(fleets) + " squadrons " + std::to_string(squadrons) + " troops " +
               std::to_string(troops) + lines + "\n";
    }
    out += "  battles " + std::to_string(battles.battles) + " captured " + std::to_string(battles.captures) +
           "\n  events";
    for (int trigger = 0; trigger < kEventTriggerTypes; ++trigger)
        out += " " + std::to_string(trigger) + ":" +
               std::to_string(getEventScriptsActed(static_cast<EventTrigger>(trigger)));
    return out + "\n";
}

HWND topShownWindow() {
    for (HWND top : platform::windowSystem().topLevels)
        if (IsWindowVisible(top)) return top;
    return nullptr;
}

struct WholeGame {
    CampaignRun run;
    std::string digest;
    DayChecks checks;
    PowerDeeds deeds;
    BattleCount battles;
    std::vector<fs::path> yearSaves;                        // the first save of each 1 January, kept
    std::vector<std::pair<fs::path, fs::path>> reloadSaves; // each year's save and its reload's save
    int restarts = 0;
    std::vector<WORD> powers; // the major powers in play at the last stop
    std::vector<WORD> results;
    bool openingBack = false;
    std::vector<std::string> messages; // the event messages shown, as their trace lines
    fs::path shots;
    fs::path speakerShot;
    RECT speakerWindow{};
    std::vector<fs::path> staffRollShots;
    fs::path openingShot;
};

// A day of every era on whose first stop the player's capital passes to America, as a capture leaves
// it; month 0 for none.
struct CapitalFall {
    int month = 0;
    int day = 0;
};
constexpr BYTE kCapitalTaker = 1;

// The regular game from the opening screen to its end (or, with years above 0, to the first stop of
// the 1 January after that many), then quit from the opening screen (or the map).
WholeGame playWholeGame(const std::string& name, int years, CapitalFall fall = {}) {
    WholeGame g;
    g.shots = qorv::test::testOutputDir() / name;
    gStrikesBy = {};
    int saveStep = 0;
    int yearsDone = 0;
    bool ended = false;
    bool quitting = false;
    int lastMonth = -1;
    std::string lastDay;
    std::size_t traceSeen = 0;
    int staffRollLooks = -1;
    int openingLooks = 0;
    auto& backend = platform::headless::backend();
    const auto stopAction = [&](AutoPlayer& player, const AutoPlayer::Stop& stop, int day, bool first) {
        if (quitting) return false;
        if (ended && getGameResult() == 0) {
            // The defeat let the campaign start again in the next era.
            ended = false;
            ++g.restarts;
            g.checks.startAgain();
            g.deeds.prime();
            g.battles.startAgain();
            lastMonth = -1;
        }
        if (first) {
            const ComputerPowerCalls counting = planningBy(planAndCountStrikesBy);
            setComputerPowerCallsForTest(&counting);
            if (fall.month == stop.month && fall.day == stop.day)
                setBDnoCountry(getCDnoCapital(0), kCapitalTaker);
            lastDay = eraDate();
            g.powers.clear();
            for (WORD c = 0; c < kMajorPowerCount && c < getSDnumCountry(); ++c)
                if (checkCDenter(c) != 0) g.powers.push_back(c);
            g.checks.check(day);
            g.battles.look();
            g.deeds.look();
            if (stop.month != lastMonth) {
                lastMonth = stop.month;
                qorv::test::playPlayerMonth(g.deeds.player);
            }
            qorv::test::playPlayerDay(g.deeds.player);
        }
        // The month's intelligence (on a day other than 1 January, whose first stop saves).
        if (qorv::test::playPlayerIntelligence(player, stop, g.deeds.player)) return true;
        if (stop.month != 1 || stop.day != 1 || stop.row != 4) return false;
        switch (saveStep) {
        case 0:
            if (!first) return false;
            if (years > 0 && yearsDone == years) {
                quitting = true;
                return player.useMainMenu(kQuitLines);
            }
            g.digest += yearDigest(g.restarts, g.battles);
            ++saveStep;
            player.pickMenuItem(1);
            return player.useMainMenu(kSaveLines);
        case 1:
            ++saveStep;
            player.pickMenuItem(1);
            return player.useMainMenu(kLoadLines);
        case 2:
            ++saveStep;
            player.pickMenuItem(2);
            return player.useMainMenu(kSaveLines);
        default: {
            saveStep = 0;
            ++yearsDone;
            const std::string year = std::to_string(g.restarts) + "_" + std::to_string(stop.year);
            // The saves folder is the run's own (playCampaign names it in QORV_DSTPATH).
            const fs::path dst = std::getenv("QORV_DSTPATH");
            const fs::path kept = dst.parent_path().parent_path() / ("year_" + year + ".ktq");
            const fs::path again = dst.parent_path().parent_path() / ("year_" + year + "_reload.ktq");
            std::error_code ec;
            fs::copy_file(dst / "USER02.KTQ", kept, fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << ec.message();
            fs::copy_file(dst / "USER03.KTQ", again, fs::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << ec.message();
            g.yearSaves.push_back(kept);
            g.reloadSaves.emplace_back(kept, again);
            return false;
        }
        }
    };
    const auto look = [&](AutoPlayer& player) {
        if (quitting) return false;
        const auto& trace = backend.debugLog();
        if (trace.size() < traceSeen) traceSeen = 0;
        std::string lastMessage;
        for (; traceSeen < trace.size(); ++traceSeen) {
            const std::string& line = trace[traceSeen];
            if (line.rfind("message", 0) == 0) lastMessage = line;
            if (staffRollLooks < 0 && line.rfind("ending ", 0) == 0 &&
                line.find(": command 9 ") != std::string::npos)
                staffRollLooks = 0;
        }
        const WORD result = getGameResult();
        if (result != 0 && !ended) {
            ended = true;
            g.results.push_back(result);
            // Seen once the day is over (after a restart's reload): the last day played names it.
            g.digest += "end " + lastDay + " result " + std::to_string(result) + "\n";
        }
        HWND top = topShownWindow();
        if (g.speakerShot.empty() && top != nullptr && dialogTemplateId(top) == kMessageTemplate &&
            lastMessage.rfind("message ", 0) == 0 && lastMessage.rfind("message: ", 0) != 0) {
            g.speakerShot = g.shots / "speaker_message.png";
            GetWindowRect(top, &g.speakerWindow);
            EXPECT_TRUE(platform::captureDesktopPng(g.speakerShot));
        }
        if (staffRollLooks >= 0 && g.staffRollShots.size() < kStaffRollShots &&
            staffRollLooks++ % kStaffRollShotLooks == 0) {
            g.staffRollShots.push_back(g.shots /
                                       ("staff_roll_" + std::to_string(g.staffRollShots.size()) + ".png"));
            EXPECT_TRUE(platform::captureDesktopPng(g.staffRollShots.back()));
        }
        if (!ended || gMainMode != 0) return false;
        g.openingBack = true;
        if (++openingLooks < kOpeningSettleLooks) return false;
        g.openingShot = g.shots / "opening_after_the_end.png";
        EXPECT_TRUE(platform::captureDesktopPng(g.openingShot));
        quitting = true;
        g.digest += "opening screen\n";
        return player.useMainMenu(kQuitLines);
    };
    fs::create_directories(g.shots);
    g.run = playCampaign(name, 0, kNoDayLimit, stopAction, kRegularGame, kWholeGameSeed, false, look, true);
    setComputerPowerCallsForTest(nullptr);
    for (const std::string& line : backend.debugLog())
        if (line.rfind("message", 0) == 0) g.messages.push_back(cp932ToUtf8(line));
    return g;
}

// The opening screen as a fresh start shows it, shot after the opening movie.
qorv::test::ArgbPicture freshOpeningScreen(const std::string& name) {
    qorv::test::resetProgramState();
    const fs::path folder = qorv::test::testOutputDir() / name;
    qorv::test::runGameScript(qorv::test::kOpeningLines + "wait 2000\nshot fresh_opening.png\nquit\n",
                              folder);
    const auto shots = qorv::test::readDesktopShots(folder, {"fresh_opening.png"});
    return shots.empty() ? qorv::test::ArgbPicture{} : shots.front();
}

constexpr const char* kWholeGameDigest = "whole_game";

// A shorter run's digest is the whole game's first lines.
void expectWholeGameDigestBegins(const std::string& digest) {
    const std::string golden = qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "tests/flow/golden" /
                                                         (std::string(kWholeGameDigest) + ".txt"));
    std::size_t at = 0;
    for (std::size_t lines = std::count(digest.begin(), digest.end(), '\n'); lines > 0 && at < golden.size();
         --lines) {
        const std::size_t end = golden.find('\n', at);
        at = end == std::string::npos ? golden.size() : end + 1;
    }
    EXPECT_EQ(qorv::test::changedLines(golden.substr(0, at), digest), "");
}

std::size_t coloursIn(const qorv::test::ArgbPicture& picture, int x, int y, int size) {
    const auto area = qorv::test::pictureArea(picture, x, y, size, size);
    return std::set<std::uint32_t>(area.begin(), area.end()).size();
}

TEST(Campaign, TheRegularGamePlayedToItsEnd) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    const WholeGame g = playWholeGame("campaign_whole_game", kSoakYears);
    const CampaignRun& run = g.run;
    EXPECT_EQ(run.failure, "") << joined(run.answers);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    for (std::size_t i = 0; i < run.boxCaptions.size(); ++i)
        EXPECT_TRUE(run.boxCaptions[i] != "ERROR" && run.boxCaptions[i] != "エラー") << run.boxTexts[i];
    EXPECT_EQ(joined(g.checks.broken()), "");
    EXPECT_EQ(run.log.find("ロードに失敗しました"), std::string::npos) << run.log;
    ASSERT_FALSE(g.reloadSaves.empty());
    for (const auto& [saved, again] : g.reloadSaves) {
        SCOPED_TRACE(saved.filename().string());
        expectSameSave(saved, again);
    }
    if (kSoakYears == 0)
        qorv::test::expectGoldenText(g.digest, "flow", kWholeGameDigest);
    else
        expectWholeGameDigestBegins(g.digest);
    std::printf("whole game: %d days, %zu yearly saves, %d restarts\n%s", run.days, g.yearSaves.size(),
                g.restarts, g.digest.c_str());
    // What every power in play did: the computer's, and country 0 through its monthly moves.
    ASSERT_FALSE(g.powers.empty());
    for (WORD c : g.powers) {
        SCOPED_TRACE("country " + std::to_string(c));
        std::printf("country %u: formed %d sailed %d strikes %d plan changes %d\n", c, g.deeds.formed[c],
                    g.deeds.sailed[c], gStrikesBy[c], g.deeds.planChanges[c]);
        // Country 4's troop block has numbers for aircraft and land forces only, so it can field no
        // ship: its ship types are in no service window (the unit maker refuses one that is), its
        // lines order none, and it has no squadron to form or fleet to sail.
        if (c != 4) {
            EXPECT_GT(g.deeds.formed[c], 0);
            EXPECT_GT(g.deeds.sailed[c], 0);
        }
        // The computer powers' strike orders; country 0's player gives none (no routine of the
        // computer's orders strikes for it, and the order dialogs are not played).
        // Country 4 holds back through the first year (the sanitizer build's shortened run) and
        // strikes later in the war: its strikes are counted over the whole game only.
        if (c != 0 && (c != 4 || kSoakYears == 0)) {
            EXPECT_GT(gStrikesBy[c], 0);
        }
    }
    std::printf("country 0: lines filled %d, divisions raised %d, air units formed %d, fleets fuelled %d, "
                "air strikes %d, air moves %d\n",
                g.deeds.player.linesFilled, g.deeds.player.divisionsRaised, g.deeds.player.airUnitsFormed,
                g.deeds.player.fleetsFuelled, g.deeds.player.airStrikes, g.deeds.player.airMoves);
    EXPECT_EQ(g.checks.ordering(), (std::set<WORD>{1, 2, 3, 4}));
    EXPECT_GT(g.deeds.player.linesFilled, 0);
    EXPECT_GT(g.deeds.player.divisionsRaised, 0);
    EXPECT_GT(g.deeds.player.airUnitsFormed, 0);
    EXPECT_GT(g.deeds.player.fleetsFuelled, 0);
    EXPECT_GT(g.battles.captures, 0);
    int planChanges = 0;
    for (int n : g.deeds.planChanges)
        planChanges += n;
    EXPECT_GT(planChanges, 0);
    // The story's scripts of the day's start and the month's incidents act within the first year
    // (the war's first day lifts the event level to the incidents' first band); those after battles
    // and after intelligence (its discoveries come from the autumn of 1943) are checked below for
    // the whole run.
    EXPECT_GT(getEventScriptsActed(EventTrigger::DayStart), 0u)
        << "trigger " << static_cast<int>(EventTrigger::DayStart);
    EXPECT_GT(getEventScriptsActed(EventTrigger::Monthly), 0u)
        << "trigger " << static_cast<int>(EventTrigger::Monthly);
    // A portrait stands out of the message's background.
    ASSERT_FALSE(g.speakerShot.empty());
    const auto speaker = qorv::test::readPngFile(g.speakerShot);
    EXPECT_GE(coloursIn(speaker, g.speakerWindow.left + kPortraitX, g.speakerWindow.top + kPortraitY,
                        kPortraitSize),
              kPortraitColours);
    if (kSoakYears != 0) return;
    // The bases of the enemy's bombers within reach of the capital were struck.
    EXPECT_GT(g.deeds.player.airStrikes, 0);
    // The player's monthly intelligence comes back with the hidden bases on their dates, and the story's
    // scripts after intelligence tell of them (the first falls due in the autumn of 1943).
    std::printf("country 0: intelligence used %d times\n", g.deeds.player.intelligenceUses);
    EXPECT_GT(g.deeds.player.intelligenceUses, 0);
    // The story's scripts after battles first act after the first year of this seed (the raid on
    // the capital). The map's entry tells only of a start again, which this seed does not meet.
    EXPECT_GT(getEventScriptsActed(EventTrigger::AfterBattle), 0u)
        << "trigger " << static_cast<int>(EventTrigger::AfterBattle);
    EXPECT_GT(getEventScriptsActed(EventTrigger::Diplomacy), 0u);
    // The game ended with a result and the opening screen came back as a fresh start shows it.
    ASSERT_FALSE(g.results.empty());
    EXPECT_TRUE(g.openingBack);
    ASSERT_FALSE(g.openingShot.empty());
    EXPECT_EQ(qorv::test::readPngFile(g.openingShot).argb, freshOpeningScreen("campaign_fresh_opening").argb)
        << g.openingShot;
    // An ending that has a sequence plays its staff roll, whose pictures move on.
    const WORD last = g.results.back();
    if (last >= 1 && last <= 9) {
        ASSERT_EQ(g.staffRollShots.size(), static_cast<std::size_t>(kStaffRollShots));
        for (std::size_t i = 1; i < g.staffRollShots.size(); ++i)
            EXPECT_NE(qorv::test::readPngFile(g.staffRollShots[i - 1]).argb,
                      qorv::test::readPngFile(g.staffRollShots[i]).argb)
                << g.staffRollShots[i];
    }
}

// The capital lost on 2 January of every era: the campaign starts again in the next era three times,
// each told by the commander on entering the map (the last time as the last chance), and the fourth
// loss ends the game with no restart and brings back the opening screen. Every era passes a 1 January
// (saved, loaded and saved again, its income seen) and its day checks run on from the era's first
// day; the eras' digest is a golden text.
constexpr CapitalFall kFallEveryEra = {1, 2};
constexpr int kRestarts = 3;
constexpr WORD kResultCapitalLost = 12;
constexpr const char* kRestartToldAgain = "歴史は再び動き出しました";
constexpr const char* kRestartToldLast = "これが最後の機会です";

TEST(Campaign, EachLostCapitalStartsTheGameAgainInTheNextEraUntilTheThirdTime) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    const WholeGame g = playWholeGame("campaign_restarts", 0, kFallEveryEra);
    const CampaignRun& run = g.run;
    EXPECT_EQ(run.failure, "") << joined(run.answers);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    for (std::size_t i = 0; i < run.boxCaptions.size(); ++i)
        EXPECT_TRUE(run.boxCaptions[i] != "ERROR" && run.boxCaptions[i] != "エラー") << run.boxTexts[i];
    EXPECT_EQ(run.log.find("ロードに失敗しました"), std::string::npos) << run.log;
    qorv::test::expectGoldenText(g.digest, "flow", "restarts");
    EXPECT_EQ(joined(g.checks.broken()), "");
    EXPECT_EQ(g.restarts, kRestarts);
    EXPECT_EQ(g.results, std::vector<WORD>(kRestarts + 1, kResultCapitalLost));
    EXPECT_EQ(g.checks.incomeDays(), std::vector<std::string>(kRestarts + 1, "1942-1-1"));
    ASSERT_EQ(g.reloadSaves.size(), static_cast<std::size_t>(kRestarts + 1));
    for (const auto& [saved, again] : g.reloadSaves) {
        SCOPED_TRACE(saved.filename().string());
        expectSameSave(saved, again);
    }
    // Entering the map after each restart, and only then, the story tells of it.
    std::vector<std::string> told;
    for (const std::string& line : g.messages)
        for (const char* words : {kRestartToldAgain, kRestartToldLast})
            if (line.find(words) != std::string::npos) told.emplace_back(words);
    EXPECT_EQ(told, (std::vector<std::string>{kRestartToldAgain, kRestartToldAgain, kRestartToldLast}));
    EXPECT_EQ(getEventScriptsActed(EventTrigger::MapEntry), static_cast<DWORD>(kRestarts));
    ASSERT_TRUE(g.openingBack);
    ASSERT_FALSE(g.openingShot.empty());
    EXPECT_EQ(qorv::test::readPngFile(g.openingShot).argb,
              freshOpeningScreen("campaign_restarts_opening").argb)
        << g.openingShot;
}

// Two runs with the same seed play the same first year: the same digest and the same save.
TEST(Campaign, TheSameSeedPlaysTheSameFirstYear) {
    if (!haveData()) QORV_MISSING("the build's data tree is not made");
    const WholeGame a = playWholeGame("campaign_same_seed_a", 1);
    const WholeGame b = playWholeGame("campaign_same_seed_b", 1);
    EXPECT_EQ(a.run.failure, "");
    EXPECT_EQ(b.run.failure, "");
    EXPECT_EQ(qorv::test::changedLines(a.digest, b.digest), "");
    expectWholeGameDigestBegins(a.digest);
    ASSERT_EQ(a.yearSaves.size(), 1u);
    ASSERT_EQ(b.yearSaves.size(), 1u);
    expectSameSave(a.yearSaves.front(), b.yearSaves.front());
}
} // namespace
