#include "game/scenario_loading.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/default_names.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/text_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "game/save_file.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/error_report.h"
#include "shell/random.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/fleet_organisation.h"
#include "strategy/main_mode.h"
#include "strategy/strategic_result_log.h"
#include "tactics/battle_setup.h"
#include "tactics/battle_start.h"

namespace {

constexpr std::array<const char*, kScenarioNameRows> kScenarioNames = {
    "scen001.scn", "scen002.scn", "scen003.scn", "scen004.scn", "scen005.scn",
    "scen006.scn", "scen007.scn", "scen008.scn", "scen009.scn", ""};
constexpr const char* kTaimanScenario = "taiman.scn";

// setUDphase only adds a flag, so a phase is written over a clean set of phase flags; otherwise
// flags left by the prepared game would make the phase read back as another one.
void putPhase(BYTE phase) {
    for (const PhaseFlag& p : kPhaseFlags)
        resetUDfGlobal(p.flag);
    setUDphase(phase);
}

// A scenario that failed is named unless a data file reported since errorsBefore was the cause: that
// file's own box has said what to mend, and the scenario named here may well be whole.
void reportFailedScenario(const char* file, int errorsBefore) {
    if (dataFileErrorCount() != errorsBefore) return;
    std::string text = sj("シナリオを読み込めませんでした: ");
    text += file;
    showErrorMessage(text.c_str());
}

// Production lines that survive a new game in the player's country: the phases that start with
// ships already on the slips keep them.
WORD keptPlayerLines(BYTE phase) {
    switch (phase) {
    case 1:
    case 5:
    case 7:
    case 8:
        return 3;
    case 4:
        return 5;
    default:
        return 0;
    }
}

} // namespace

int loadScenarioFiles() {
    // Each file is read even after one failed, so that every missing one is reported at once.
    const bool events =
        loadEventTable(scenarioNameField(pgetSDeventFile(), kScenarioLongNameSize).c_str()) == 1;
    const std::string unitFile = scenarioNameField(pgetSDunitFile(), kScenarioShortNameSize);
    const std::string armFile = scenarioNameField(pgetSDarmFile(), kScenarioShortNameSize);
    const std::string armFile2 = scenarioNameField(pgetSDarmFile2(), kScenarioShortNameSize);
    const std::string moveMap = scenarioNameField(pgetSDmoveMapFile(), kScenarioShortNameSize);
    const bool unitTypes = loadUnitTypeFile(unitFile.c_str()) != 0;
    const bool armaments = loadArmamentFile(armFile.c_str()) != 0;
    const bool armaments2 = loadArmamentFile2(armFile2.c_str()) != 0;
    const bool map = loadMoveMap(moveMap.c_str()) == 1;
    const bool texts = checkScenarioTextTable() == 1;
    // The lanes belong to the map just read; a scenario without a lane file has none rather than
    // the previous scenario's, but a lane file that the tree lists or that is there must read
    // whole: one gone since the tree's check fails the pass like the scenario's other files.
    bool lanes = true;
    if (findListedGameFile(movTableFileName(moveMap.c_str())) == DataFileListing::Listed ||
        findMovRouteTable(moveMap.c_str()))
        lanes = loadMovRouteTable(moveMap.c_str()) == 1;
    else
        clearMovRouteTable();
    return events && unitTypes && armaments && armaments2 && map && lanes && texts ? 1 : 0;
}

void clearNewGameProductionLines(BYTE phase) {
    const WORD kept = keptPlayerLines(phase);
    for (WORD country = 0; country < 5; ++country) {
        for (WORD line = 0; line < 20; ++line) {
            if (country == 0 && line < kept) continue;
            for (WORD category = 0; category < 2; ++category) {
                setPLno(country, category, line, 0);
                setPLday(country, category, line, 0);
            }
        }
    }
}

namespace {

// Why a new game did not start: the save folder was full; it could not be written, or a data file
// named before stopped the game; or, besides, the running game could not be put back.
enum class NotStarted : std::uint8_t { FolderFull, Refused, NotPutBack };

// The notice of a new game that did not start. Where a game runs (running), it goes on as it was
// unless it could not be put back: the tables may then hold parts of both games, and the player is
// warned in the words a load that could not put the running game back uses. Where none does (the
// opening screen), there is nothing to go on with.
void showNewGameNotStarted(bool running, NotStarted why) {
    const char* second = why == NotStarted::FolderFull ? sj("ディスクの空き容量が足りません")
                         : why == NotStarted::NotPutBack ? sj("システムに異常が発生する可能性があります。")
                         : running                       ? sj("ゲームは元のまま続きます。")
                                                         : nullptr;
    showSaveNotice(sj("ゲームを始められませんでした。"), second);
}

// The prepared game of a scenario: its file with the extension "ktq"; empty for a name too short.
std::string preparedGameName(const char* scenarioFile) {
    std::string name = scenarioFile;
    if (name.size() < 3) return {};
    name.replace(name.size() - 3, 3, "ktq");
    return name;
}

// The files the game plays without that the load's check finds missing or damaged go to
// playedWithout, for the new game to name once it goes on.
int initFromPreparedGame(const char* scenarioFile, BYTE phase, std::vector<std::string>& playedWithout) {
    const int errors = dataFileErrorCount();
    const std::string name = preparedGameName(scenarioFile);
    if (name.empty()) {
        reportFailedScenario(scenarioFile, errors);
        return 0;
    }
    // Only a running game is written aside by the load, so a folder that fails it means one runs.
    const LoadResult loaded = loadGameFile(name.c_str(), SaveOrigin::DataTree, &playedWithout);
    if (loaded == LoadResult::FolderFull || loaded == LoadResult::FolderFailed) {
        showNewGameNotStarted(true, loaded == LoadResult::FolderFull ? NotStarted::FolderFull
                                                                     : NotStarted::Refused);
        return 0;
    }
    if (loaded != LoadResult::Loaded) {
        reportFailedScenario(name.c_str(), errors);
        return 0;
    }
    // The prepared game is in, but a game without its unit types or movement map could not be
    // played: it is not started (the missing file has been reported by its loader).
    if (!loadedScenarioFilesComplete()) {
        reportFailedScenario(scenarioFile, errors);
        return 0;
    }
    markUsedDefaultNames();
    clearNewGameProductionLines(phase);
    refillScenarioTroops();
    resetStrResultLog();
    return 1;
}

int initFromScenarioTables(const char* scenarioFile) {
    if (!loadScenarioTables(scenarioFile)) return 0;
    // As after a load (the prepared game's path goes through one): nothing of the game before.
    resetGameState();
    clearUserData();
    for (WORD country = 0; country < kMaxCountries; ++country)
        allclrTroopData(country);
    initUDfUnits();
    clearWeatherGrid();
    updateWeatherMap();
    for (WORD country = 0; country < kMajorPowerCount; ++country) {
        allclrFleetData(country);
        allclrCorpsData(country);
    }
    GameDate start{};
    getSDstartDate(&start);
    setUDdate(&start);
    return 1;
}

// Status 3 (lost) on the commanders the references name; a reference the scenario's table does
// not name loses nobody (rather than commander 0, the main fleet's).
void loseCommanders(std::span<const int> refs) {
    for (int ref : refs) {
        const BYTE no = getCommanderRef(ref);
        if (no != kNoCommanderRef) setADstatus(no, 3);
    }
}

void applyPhase6() {
    // The story so far, in this order: the first mark, with StoryMark12 cleared after it, then the rest.
    using enum ProgressFlag;
    constexpr std::array<ProgressFlag, 16> kFlags = {
        StoryMark13,         StoryMark17, StoryMark18,
        LosAlamosFound,      StoryMark62, LosAlamosWorksDestroyed,
        StoryMark58,         StoryMark84, Country6EntersWar,
        WarWithAmericaBegun, StoryMark22, StoryMark11,
        NurembergRumoured,   StoryMark19, StoryMark22,
        StoryMark24};
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        setUDfGlobal(kFlags[i]);
        if (i == 0) resetUDfGlobal(StoryMark12);
    }
    loseCommanders(kPhase6LostRefs);
    // Country 1's new head, when the scenario has him and the country.
    const BYTE head = getCommanderRef(kPhase6NewHeadRef);
    if (head != kNoCommanderRef && getSDnumCountry() > 1) changeCDpresident(1, head);
    const WORD bases = getSDnumBase();
    for (WORD base = 0; base < bases; ++base) {
        // The code, not the display name: names are in the game's own text.
        const BYTE* code = pgetBDnamebase(base);
        if (code != nullptr && std::memcmp(code, "LAM", 3) == 0) {
            setBDstatus(base, static_cast<BYTE>(getBDstatus(base) & ~0x08));
            break;
        }
    }
    setUDfGlobal(ProgressFlag::LosAlamosFound);
}

void applyPhase7() {
    setUDfGlobal(ProgressFlag::Country6EntersWar);
    // War between the player and countries 1, 2, 5 and 6 (those the scenario has).
    for (WORD enemy : {1, 2, 5, 6}) {
        if (enemy < getSDnumCountry()) changeDiplomacy(0, enemy, kRelationWar);
    }
    setUDfGlobal(ProgressFlag::WarWithAmericaBegun);
    setUDfGlobal(ProgressFlag::StoryMark22);
    killFleetDataDown(0, 0);
    killFleetDataDown(0, 1);
    loseCommanders(kPhase7LostRefs);
    struct Points {
        DWORD c;
        WORD s;
        WORD m;
    };
    constexpr Points kPoints[3][2] = {
        {{50000, 250, 0}, {600000, 200, 90}},
        {{30000, 200, 10}, {300000, 400, 80}},
        {{20000, 250, 20}, {450000, 300, 99}},
    };
    const int r = getRandomRange(0, 2);
    for (WORD country = 0; country < 2; ++country) {
        const Points& p = kPoints[r][country];
        setCDcPoint(country, p.c);
        setCDsPoint(country, p.s);
        setCDmPoint(country, p.m);
    }
}

} // namespace

const char* scenarioFileName(int row) {
    if (row < 0 || row >= kScenarioNameRows) return "";
    return kScenarioNames[static_cast<std::size_t>(row)];
}

void applyPhaseScript(BYTE phase) {
    if (phase == 6) applyPhase6();
    if (phase == 7) applyPhase7();
    setUDfGlobal(ProgressFlag::StoryMark213);
    setUDfGlobal(ProgressFlag::StoryMark214);
    GameDate today{};
    getUDdate(&today);
    for (WORD country = 1; country <= 4; ++country) {
        if (country >= getSDnumCountry()) break;
        setIntelPower(country);
        setAddIntelDate(country, &today);
    }
}

int loadScenarioTables(const char* scenarioFile) {
    gSaveVersion = 5;
    const int errors = dataFileErrorCount();
    // A scenario that is not there is reported like one that cannot be read, without the disk
    // error box that would end the game.
    const std::string found = findGameFile(scenarioFile);
    if (found.empty()) {
        reportFailedScenario(scenarioFile, errors);
        return 0;
    }
    HANDLE file = nullptr;
    if (!openDataFile(&file, found.c_str(), 0)) return 0;
    // The record bounds every country and base number, so a file that breaks off after it must
    // not leave its counts over the running game's tables.
    const std::span<const BYTE> current = viewSDrecord();
    const std::vector<BYTE> oldRecord(current.begin(), current.end());
    const bool whole = loadSDrecord(file) == kScenarioRecordSize && loadCountryData(file) == 1 &&
                       loadBaseData(file) == 1 && loadCommanderData(file) == 1;
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    if (!whole) {
        // A record installed before passes its checks again. Before the first scenario the record
        // is all zero, which no check passes: it is put back as it was, with nothing to report.
        if (oldRecord.size() == kScenarioRecordSize) {
            if (oldRecord[scenario_field::kNumCountry] != 0)
                (void)installSDrecord(oldRecord);
            else
                clearSDrecord();
        }
        reportFailedScenario(scenarioFile, errors);
        return 0;
    }
    // The data files named by the new record; a game without its unit types or its movement map
    // could not be played, so it is not started.
    if (!loadScenarioFiles()) {
        reportFailedScenario(scenarioFile, errors);
        return 0;
    }
    clearUserUnitTypes();
    resolveEventReferences();
    return 1;
}

namespace {

// The set-up of a new game in the given phase; the phase flags themselves are the caller's. A
// scenario that fails half-way (its tables read, its unit types or movement map not) must not
// leave the player in a game that is neither the old one nor the new: the running game is kept
// aside first and put back. A running game that cannot be kept aside stops the new game before
// anything is read, as a load stops, since nothing could put it back. (Before any game there is
// nothing to keep.) The files the game plays without that the checks of the tree found missing or
// damaged are named only once the new game is set up: a new game refused, whatever refused it,
// names none of them, and leaves them to the next pass.
int initGameInPhase(const char* scenarioFile, BYTE phase) {
    if (scenarioFile == nullptr || scenarioFile[0] == '\0') return 0;
    const bool running = getSDnumCountry() != 0;
    // Putting the running game back reads its files again: a file that failed is named once.
    const OneReportPerFile once;
    // A file of the tree missing or damaged would leave the new game playing on tables other than
    // its own, or stop it on the file later: the file is named, the scenario is not blamed besides,
    // and the player is told that the game goes on as it was. A file put right since is taken again.
    const bool tables = checkOverrideKey();
    const std::string gameFile = tables ? std::string(scenarioFile) : preparedGameName(scenarioFile);
    std::vector<std::string> playedWithout;
    if (checkDataTreeForGame(gameFile.c_str(), playedWithout) != 1) {
        showNewGameNotStarted(running, NotStarted::Refused);
        return 0;
    }
    const KeptGame kept = keepRunningGame();
    if (kept != KeptGame::Kept) {
        showNewGameNotStarted(running,
                              kept == KeptGame::FolderFull ? NotStarted::FolderFull : NotStarted::Refused);
        return 0;
    }
    const int errors = dataFileErrorCount();
    const int ok = (tables ? initFromScenarioTables(scenarioFile)
                           : initFromPreparedGame(scenarioFile, phase, playedWithout)) &&
                   dataFileErrorCount() == errors;
    if (!ok) {
        if (running && restoreRunningGame() != 1)
            showNewGameNotStarted(running, NotStarted::NotPutBack);
        else if (dataFileErrorCount() != errors)
            showNewGameNotStarted(running, NotStarted::Refused);
        return 0;
    }
    dropRunningGame();
    applyPhaseScript(phase);
    showFilesPlayedWithout(playedWithout);
    return 1;
}

} // namespace

int initGameFromScenario(const char* scenarioFile) {
    return initGameInPhase(scenarioFile, getUDphase());
}

// The phase is written only once the game is set up, so a scenario that fails to load leaves the
// running game as it was; the loaded game's own phase flags are cleared so that the phase reads
// back as the scenario's number.
int loadScenarioNo(int n) {
    if (n < 0 || n > 8) return 0;
    const BYTE phase = static_cast<BYTE>(n);
    if (!initGameInPhase(scenarioFileName(n), phase)) return 0;
    putPhase(phase);
    return 1;
}

int loadTaimanScenario() {
    return initGameFromScenario(kTaimanScenario);
}

int loadCurrentScenario() {
    const BYTE phase = getUDphase();
    if (phase > 8) return 0;
    if (!initGameInPhase(scenarioFileName(phase), phase)) return 0;
    putPhase(phase);
    return 1;
}

WORD testBattleCorpsKind(BYTE unitKind) {
    if (!isSurfaceKind(unitKind)) return 5;
    switch (unitKind) {
    case 0x80:
    case 0x81:
    case 0x89:
    case 0x8A:
    case 0x91:
        return 2;
    case 0x82:
    case 0x83:
    case 0x84:
    case 0x8B:
    case 0x8F:
        return 1;
    case 0x85:
    case 0x8C:
        return 3;
    case 0x86:
    case 0x87:
    case 0x88:
    case 0x8D:
    case 0x8E:
        return 4;
    case 0x90:
        return 6;
    default:
        return 5;
    }
}

namespace {

struct TestSide {
    WORD x, y, heading;
};
constexpr TestSide kTestSides[2] = {{256, 192, 3}, {256, 320, 7}};

// One squadron of one ship of the type for the country; the squadron, or kNoSquadron when the
// country has no room for it (reported by the tables).
WORD putTestShip(WORD country, WORD unitType) {
    const WORD corps = newCorpsData(country, kNoSquadron);
    if (corps == kNoSquadron) return kNoSquadron;
    setCpDkind(country, corps, testBattleCorpsKind(getUDtype(unitType)));
    setCpDseqNo(country, corps, 1);
    const WORD troop = newTroopData(country, kNoSquadron, unitType);
    if (troop == kNoTroopNumber) {
        killCorpsData(country, corps);
        return kNoSquadron;
    }
    setTDnum(country, troop, 1);
    (void)joinTDtoCorps(nullptr, country, corps, troop, 0); // slot 0 of the squadron just made
    bresetCpDstatus(country, corps, 0x10);
    return corps;
}

} // namespace

void setupTestBattle(WORD unitTypeA, WORD unitTypeB) {
    // Only the countries of the scenario have forces to clear.
    const WORD countries = std::min<WORD>(5, getSDnumCountry());
    for (WORD country = 0; country < countries; ++country) {
        for (WORD fleet = 0; fleet < 16; ++fleet)
            killFleetData(country, fleet);
        for (WORD corps = 0; corps < kNoSquadron; ++corps)
            killCorpsData(country, corps);
        allclrTroopData(country);
    }
    if (countries < 2) return;
    setUDselBase(0);
    setCDdiplo(0, 1, kRelationWar);
    setCDdiplo(1, 0, kRelationWar);
    setUDdayStep(4);
    startTacticalBattle(0, 0, 0);
    const WORD types[2] = {unitTypeA, unitTypeB};
    for (WORD side = 0; side < 2; ++side) {
        const WORD corps = putTestShip(side, types[side]);
        if (corps == kNoSquadron) continue;
        const WORD point[2] = {kTestSides[side].x, kTestSides[side].y};
        setupTacticalSquadron(side, corps, point, kTestSides[side].heading);
    }
    // The battle windows leave the weather out of a test battle.
    setUDfGlobal(ProgressFlag::ShipTest);
    PostMessageA(mainWindow(), kMsgSetMode, 2, 0);
}
