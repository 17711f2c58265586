#include "support/battle_run_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Class/window_handles.h"
#include "battleui/battle_reports.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_table.h"
#include "flow/event_table.h"
#include "flow/game_end.h"
#include "game/battle_finder.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/startup_chain.h"
#include "game/strategic_mode.h"
#include "game/tactical_mode.h"
#include "nations/computer_phases.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/data_files.h"
#include "shell/notices.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "strategy/command_bar.h"
#include "strategy/event_messages.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/strategic_result_log.h"
#include "strategy/view_sel_map.h"
#include "tactics/battle_outcome.h"
#include "tactics/battle_setup.h"
#include "tactics/delegated_battles.h"
#include "tactics/tactical_result_log.h"

namespace qorv::test {

namespace {

namespace fs = std::filesystem;

constexpr char kPreparedGame[] = "game/scen002.ktq";
constexpr char kBattleSave[] = "game/tacbattle.ktq";
constexpr WORD kPlayerFleet = 9; // ヴェルトラ艦隊
constexpr char kBaseCode[] = "ALX";
constexpr BYTE kDayBattleStep = 4;
constexpr BYTE kDayBaseAttack = 4; // the strategic action of a day attack on a base
constexpr int kRealFightNone = 3;
constexpr int kReportNone = 2;
constexpr WORD kMaxEndurance = 60000;
// The virtual time one run may take at most: 240 turns of ten rows at 10 ms each, and then some.
constexpr std::uint64_t kRunLimit = 200'000;
constexpr std::uint64_t kSlice = 10;
constexpr BYTE kOrderWaitRow = 6;
constexpr BYTE kTurnStartWaitRow = 1;

BattleRunResult* gRun = nullptr;
int gStrategicEntries = 0;

// The strategic mode as the game runs it, but that the day does not go on after the battle: the
// run ends with the return to the map.
LRESULT strategicModeUntilTheDayGoesOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       int* handled) {
    if (message == kMsgModeEnter) ++gStrategicEntries;
    if (gRun != nullptr) {
        if (message == kMsgDayTimer) {
            gRun->dayWentOn = true;
            *handled = 1;
            return 0;
        }
        if (message == kMsgBattleDone) gRun->endKind = lParam;
    }
    const LRESULT result = runStrMapPhase(window, message, wParam, lParam, handled);
    if (gRun != nullptr && message == kMsgBattleDone) gRun->backOnMap = true;
    return result;
}

// The tactical mode as the game runs it, with the rows it enters counted.
LRESULT tacticalModeCountingRows(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (gRun != nullptr && message == kMsgTacNextRow && gTacPhase < kTacPhaseRows)
        ++gRun->rows[TacPhaseTable[gTacPhase].next];
    return handleMainWindowMessage(window, message, wParam, lParam, handled);
}

int fightTheBattle(DWORD, WORD) {
    return 1;
}

int delegateTheBattle(DWORD, WORD) {
    return 0;
}

int battleMinute() {
    GameDate date{};
    getUDdate(&date);
    return date.hour * 60 + date.minute;
}

// The 確認 of the battle reports and the button of the message dialogs, by their dialogs.
int reportConfirmOf(HWND window) {
    switch (dialogTemplateId(window)) {
    case kBattleOccurredTemplate:
        return kBattleOccurredOkId;
    case kUnitLostTemplate:
        return kUnitLostOkId;
    case kBattleResultTemplate:
        return kBattleResultOkId;
    case kMessageTemplate: // the spoken messages after the battle, page by page
        return kMessageButtonId;
    default:
        return 0;
    }
}

// Every battle report that opens is closed by its 確認, and with notices every notice over the
// main window is acknowledged, as the player's 確認 would.
void dismissFrom(std::uint64_t at, bool notices) {
    auto& headless = platform::headless::backend();
    headless.scheduleAt(at, [notices] {
        HWND active = GetActiveWindow();
        if (active != nullptr && active != getWindowHandle(0)) {
            if (const int confirm = reportConfirmOf(active)) {
                PostMessageA(active, WM_COMMAND, static_cast<WPARAM>(confirm), 0);
            } else if (notices) {
                if (gRun != nullptr) gRun->noticeMinute = battleMinute();
                PostMessageA(active, WM_COMMAND, kNoticeOkId, 0);
            }
        }
        dismissFrom(platform::headless::backend().now() + 20, notices);
    });
}

void collectNotices(BattleRunResult& run, std::size_t from) {
    const auto& log = platform::headless::backend().debugLog();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].rfind("notice: ", 0) == 0) run.notices.push_back(cp932ToUtf8(log[i].substr(8)));
}

// The garrison has fortified its headquarters and batteries as far as they go, as in the battle
// test save, so that the base holds out to the time limit.
void fortifyBase(WORD base) {
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        const BuildingKind kind = getBdDkind(base, b);
        if (checkBdDenter(base, b) != 1 ||
            (kind != BuildingKind::Headquarters && kind != BuildingKind::Battery))
            continue;
        setBdDmaxEndu(base, b, kMaxEndurance);
        setBdDendurance(base, b, kMaxEndurance);
    }
}

std::string gOrderNotices;
void orderNotice(HWND, const char* text) {
    gOrderNotices += cp932ToUtf8(text) + "; ";
}
int dayAttack(HWND, int, int) {
    return 0;
}

// The attack order as the player gives it on the strategic map: the fleet, picked, clicked onto
// the base and the day chosen. The route has brought the fleet beside the base, two cells off on
// the side it came from, so that it enters the battle from that side.
std::string orderAttack(WORD fleet, WORD base) {
    DWORD at = 0;
    getFDposition(0, fleet, &at);
    WORD point[2] = {};
    getBDposition(base, point);
    const int dx = static_cast<int>(LOWORD(at)) - point[0];
    const int dy = static_cast<int>(HIWORD(at)) - point[1];
    const int far = std::max({std::abs(dx), std::abs(dy), 1});
    const DWORD beside = MAKELONG(point[0] + 2 * dx / far, point[1] + 2 * dy / far);
    setFDposition(0, fleet, &beside);
    gOrderNotices.clear();
    MapOrderPrompts prompts{};
    prompts.notice = orderNotice;
    prompts.dayOrNight = dayAttack;
    setMapOrderPrompts(&prompts);
    checkAttackOrder(0, 0, 0, fleet, MAKELONG(point[0], point[1]), kSelBase | base);
    setMapOrderPrompts(nullptr);
    const WORD flagship = getCpDnoFlagship(0, getFDnoFlagship(0, fleet));
    if (getTDstrAction(0, flagship) != kDayBaseAttack || getTDstrActionTarget(0, flagship) != base)
        return "the attack order was not given: " + gOrderNotices;
    return {};
}

} // namespace

std::string openBattleRunWindow(const fs::path& dir) {
    platform::headless::backend().reset();
    platform::resetWindowSystem();
    fs::create_directories(dir);
    makeIniPath(nullptr);
    gIniPath = utf8ToCp932((dir / "qorv.ini").string());
    fs::remove(dir / "qorv.ini");
    readInstallPaths();
    gMainMode = 0;
    if (initModules() != 1) return "the game's tables cannot be allocated";
    if (registerWindowClasses(nullptr) != 1 || createMainWindow(nullptr, SW_SHOW) != 1 ||
        registerGlobalClasses(nullptr) != 1)
        return "the main window cannot be opened";
    setGameModeHandlerForTest(1, strategicModeUntilTheDayGoesOn);
    setGameModeHandlerForTest(2, tacticalModeCountingRows);
    return {};
}

void closeBattleRunWindow() {
    platform::headless::backend().clearScheduled();
    for (BYTE mode = 0; mode < kGameModeCount; ++mode)
        setGameModeHandlerForTest(mode, nullptr);
    setBattleFinderCallsForTest(nullptr);
    HWND main = getWindowHandle(0);
    if (main && IsWindow(main)) DestroyWindow(main);
    platform::pumpReadyMessages();
    exitModules();
    gMainMode = 0;
    platform::resetWindowSystem();
    platform::headless::backend().reset();
}

int strategicModeEntries() {
    return gStrategicEntries;
}

namespace {

// The prepared game with the run's settings and seed, the base fortified and the attack ordered.
std::string prepareBattle(FoughtBattle& battle) {
    const std::string game = std::string(getSrcPath()) + kPreparedGame;
    if (!fs::exists(game)) return game + " is not made";
    if (loadAllData(game.c_str()) != 1) return game + " does not load";
    if (!setRealFightMode(kRealFightNone) || !setReportMode(kReportNone) || !setGameSpeed(0))
        return "the settings cannot be written";
    setUDflag8(1);
    setUDflag15(1);
    setRandomSeed(kBattleRunSeed);

    battle.fleet = kPlayerFleet;
    if (checkFDexistence(0, battle.fleet) != 1)
        return "the player has no fleet " + std::to_string(battle.fleet);
    battle.base = getSDnumBase();
    for (WORD base = 0; base < getSDnumBase(); ++base) {
        const BYTE* code = pgetBDnamebase(base);
        if (code != nullptr && std::memcmp(code, kBaseCode, 3) == 0) battle.base = base;
    }
    if (battle.base == getSDnumBase()) return std::string("no base ") + kBaseCode;
    fortifyBase(battle.base);
    return orderAttack(battle.fleet, battle.base);
}

// The battle as its set-up left it: the participants and what is compared after it.
void takeStart(FoughtBattle& battle) {
    battle.troops.clear();
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        battle.troops.push_back({c, t, getTDexp(c, t), getTDnum(c, t), getTDendurance(c, t, 0)});
    }
    getUDdate(reinterpret_cast<GameDate*>(battle.date));
    battle.owner = getBDnoCountry(battle.base);
    battle.buildings.clear();
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        battle.buildings.push_back(checkBdDenter(battle.base, b) == 1 ? getBdDendurance(battle.base, b)
                                                                      : WORD{0});
}

// The day-battle phase's scan from the first troop, which finds the order, with the game's own
// calls but the battle notice and the battle-occurred choice.
void scanDayBattles(void (*notice)(), int (*choice)(DWORD, WORD)) {
    BattleFinderCalls calls = realBattleFinderCalls();
    calls.showBattleNotice = notice;
    calls.showBattleChoice = choice;
    setBattleFinderCallsForTest(&calls);
    setUDdayStep(kDayBattleStep);
    setUDbattleScanPos(0, 0);
    gMainMode = 1;
    // The strategic map's unit sheets, which its mode loads on entry.
    loadCountryMarks(kMarkModeStrategic);
    findStrBattles();
    setBattleFinderCallsForTest(nullptr);
}

FoughtBattle* gDelegated = nullptr;

// The battle notice with the battle's start taken first: the notice resolves it.
void noticeAfterTheStart() {
    if (gDelegated != nullptr) takeStart(*gDelegated);
    showBattleNotice();
}

} // namespace

std::string startFoughtBattle(FoughtBattle& battle) {
    if (std::string error = prepareBattle(battle); !error.empty()) return error;
    // The player's answer to the battle-occurred choice is to fight; the report that follows is
    // closed by its 確認.
    auto& headless = platform::headless::backend();
    dismissFrom(headless.now() + 20, false);
    scanDayBattles(showBattleNotice, fightTheBattle);
    headless.clearScheduled();
    for (int i = 0; i < 2000 && gTacInputOpen == 0; ++i)
        platform::runFor(kSlice);
    if (gMainMode != 2 || gTacInputOpen != 1) return "the battle did not come to its first order wait";
    takeStart(battle);
    return {};
}

std::string startSavedBattle() {
    const std::string save = std::string(getSrcPath()) + kBattleSave;
    if (!fs::exists(save)) return save + " is not made";
    if (loadAllData(save.c_str()) != 1) return save + " does not load";
    if (!setRealFightMode(kRealFightNone) || !setReportMode(kReportNone) || !setGameSpeed(0))
        return "the settings cannot be written";
    setRandomSeed(kBattleRunSeed);
    PostMessageA(getWindowHandle(0), kMsgSetMode, 1, 1);
    for (int i = 0; i < 2000 && (gMainMode != 2 || gTacInputOpen == 0); ++i)
        platform::runFor(kSlice);
    if (gMainMode != 2 || gTacInputOpen != 1) return "the saved battle did not come back to its order wait";
    return {};
}

DelegatedRunResult runDelegatedBattle(FoughtBattle& battle) {
    DelegatedRunResult run;
    if (run.error = prepareBattle(battle); !run.error.empty()) return run;
    if (!setEnemyFightMode(1)) {
        run.error = "the settings cannot be written";
        return run;
    }
    auto& headless = platform::headless::backend();
    const std::size_t boxesBefore = headless.messageBoxLog().size();
    const std::size_t traceBefore = headless.debugLog().size();
    const std::uint64_t before = headless.now();
    BattleRunResult strategic;
    gRun = &strategic;
    gDelegated = &battle;
    // The player's answer to the battle-occurred choice is 委任; the result reports after the
    // battle are closed by their 確認, the notice by its own timer.
    dismissFrom(headless.now() + 20, false);
    scanDayBattles(noticeAfterTheStart, delegateTheBattle);
    headless.clearScheduled();
    run.elapsed = headless.now() - before;
    platform::pumpReadyMessages();
    gDelegated = nullptr;
    gRun = nullptr;
    run.dayWentOn = strategic.dayWentOn;
    const auto& log = headless.debugLog();
    for (std::size_t i = traceBefore; i < log.size(); ++i)
        if (log[i].find("notice") != std::string::npos) run.notices.push_back(cp932ToUtf8(log[i]));
    run.boxes = headless.messageBoxLog().size() - boxesBefore;
    if (battle.troops.empty()) run.error = "the battle was not resolved under its notice";
    return run;
}

BattleRunResult runFoughtBattle(int breakAt) {
    BattleRunResult run;
    auto& headless = platform::headless::backend();
    if (gMainMode != 2 || gTacInputOpen != 1) {
        run.error = "the battle is not at an order wait";
        return run;
    }
    const std::size_t boxesBefore = headless.messageBoxLog().size();
    const std::size_t traceBefore = headless.debugLog().size();
    gRun = &run;
    dismissFrom(headless.now() + 20, true);
    SendMessageA(getWindowHandle(0), WM_COMMAND, kCmdTacResume, 0);
    bool breakAsked = false;
    int lastMinute = battleMinute();
    const std::uint64_t until = headless.now() + kRunLimit;
    while (!run.backOnMap && headless.now() < until) {
        // Row by row while a break is to be asked, so that no row goes by unseen.
        platform::runFor(breakAt >= 0 && !breakAsked ? 1 : kSlice);
        const int minute = battleMinute();
        // The last minute's tick and the return may fall in one slice: each minute on counts.
        if (minute == lastMinute + 1) ++run.turns;
        lastMinute = minute;
        if (breakAt < 0 || gMainMode != 2) continue;
        // Asked once the minute's last order wait has been entered, the break opens the next minute's.
        if (!breakAsked && minute == breakAt && gTacPhase >= kOrderWaitRow) {
            SendMessageA(getWindowHandle(0), WM_COMMAND, kCmdTacPause, 0);
            breakAsked = true;
        }
        // The next minute's first wait (row 1) opens the input and holds the turn there.
        if (breakAsked && gTacInputOpen == 1) break;
    }
    headless.clearScheduled();
    gRun = nullptr;
    collectNotices(run, traceBefore);
    run.boxes = headless.messageBoxLog().size() - boxesBefore;
    const bool done =
        breakAt >= 0 ? gTacInputOpen == 1 && gTacPhase == kTurnStartWaitRow && gMainMode == 2 : run.backOnMap;
    if (!done)
        run.error =
            breakAt >= 0 ? "no order wait opened after the break" : "the battle did not come back to the map";
    return run;
}

namespace {

void digestTroop(std::ostringstream& out, const BattleTroop& t) {
    const WORD c = t.country, n = t.troop;
    out << "troop " << c << ':' << n << " exists " << int{checkTDexistence(c, n)};
    if (checkTDexistence(c, n) == 1) {
        out << " endurance";
        for (WORD section = 0; section < 12; ++section)
            out << ' ' << getTDendurance(c, n, section);
        out << " strength " << int{getTDnum(c, n)} << " experience " << int{t.experience} << "->"
            << int{getTDexp(c, n)} << " morale " << int{getTDmorale(c, n)} << " fuel " << getTDfuel(c, n)
            << " work " << int{getTDwWork(c, n)};
    }
    out << '\n';
}

std::string hexOf(const BYTE* bytes, std::size_t n) {
    std::string text;
    char two[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        text += two;
    }
    return text;
}

} // namespace

std::string battleDigest(const FoughtBattle& battle) {
    std::ostringstream out;
    for (const BattleTroop& t : battle.troops)
        digestTroop(out, t);
    out << "base " << battle.base << " owner " << int{getBDnoCountry(battle.base)} << " buildings";
    for (WORD b = 0; b < kBuildingsPerBase; ++b)
        if (checkBdDenter(battle.base, b) == 1)
            out << ' ' << int{kindByte(getBdDkind(battle.base, b))} << ':' << getBdDendurance(battle.base, b);
    out << '\n';
    for (WORD side = 0; side < 2; ++side) {
        out << "losses " << side;
        for (WORD lossClass = 0; lossClass < 11; ++lossClass)
            out << ' ' << getUDlossCount(side, lossClass);
        out << '\n';
    }
    const auto record = viewStrResultLog();
    const WORD next = getStrResultNext();
    const WORD last = static_cast<WORD>((next + kStrResultCount - 1) % kStrResultCount);
    if (record.size() >= (last + 1u) * kStrResultEntrySize)
        out << "war record " << last << ' '
            << hexOf(record.data() + last * kStrResultEntrySize, kStrResultEntrySize) << '\n';
    const auto log = viewTacResultLog();
    const WORD written = getTacResultWriteIndex();
    const bool wrapped = isTacResultLogWrapped() != 0;
    out << "battle log " << (wrapped ? kTacResultCount : written) << " records"
        << (wrapped ? " (wrapped)" : "") << '\n';
    for (int k = 10; k >= 1; --k) {
        if (!wrapped && written < k) continue;
        const WORD i = static_cast<WORD>((written + kTacResultCount - k) % kTacResultCount);
        if (log.size() < (i + 1u) * kTacResultRecordSize) continue;
        out << "log " << i << ' ' << hexOf(log.data() + i * kTacResultRecordSize, kTacResultRecordSize)
            << '\n';
    }
    return out.str();
}

} // namespace qorv::test
