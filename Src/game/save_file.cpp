#include "game/save_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_files.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/table_checks.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "flow/event_table.h"
#include "game/scenario_loading.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/drawing.h"
#include "shell/notices.h"
#include "shell/state_resets.h"
#include "shipyard/unit_improvements.h"
#include "strategy/strategic_result_log.h"
#include "tactics/detour_routes.h"
#include "tactics/tactical_ai_memory.h"
#include "tactics/tactical_result_log.h"

namespace {

constexpr DWORD kMagicSize = 18;
constexpr std::array<std::string_view, 5> kMagics = {"VERQORV95 USERDATA", "VERQORV95 USERVER2",
                                                     "VERQORV95 USERVER3", "VERQORV95 USERVER4",
                                                     "VERQORV95 USERVER5"};

SaveClock gClock = nullptr;
SaveFreeBytes gFreeBytes = nullptr;
SaveNoticeShow gNoticeShow = nullptr;
SaveRebuild gRebuild = nullptr;
bool gScenarioFilesComplete = false;
std::string gKeptGame;
const StateReset kStateReset(ResetStage::Values, [] {
    dropRunningGame();
    gClock = nullptr;
    gFreeBytes = nullptr;
    gNoticeShow = nullptr;
    gRebuild = nullptr;
    gScenarioFilesComplete = false;
});

void putDigits(BYTE* at, unsigned value) {
    at[0] = static_cast<BYTE>('0' + (value / 10) % 10);
    at[1] = static_cast<BYTE>('0' + value % 10);
}

void putText(BYTE* at, const char* text, std::size_t limit) {
    if (!text) return;
    std::memcpy(at, text, std::min(std::strlen(text), limit));
}

std::uint64_t systemFreeBytes(const char* fileName) {
    DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
    if (!GetDiskFreeSpaceA(fileName, &sectors, &bytes, &freeClusters, &total)) return 0;
    return static_cast<std::uint64_t>(freeClusters) * sectors * bytes;
}

bool battleRunning() {
    return getUDmode() == 1;
}

int loadTacMapRow(HANDLE file) {
    // The saved block holds the cells the battle changed; the battle base's map lies under it. A
    // battle base the scenario lacks, or whose map the installed container lacks, is the save's
    // damage: it is refused here, before the map is looked for and the container blamed.
    WORD map = 0;
    if (isBaseBattle()) {
        const WORD base = getBattleBase();
        if (base >= liveBases() || !tacMapInstalled(getBDnoMap(base))) {
            OutputDebugStringA("load refused: the battle base or its map is not the tree's");
            return 0;
        }
        map = getBDnoMap(base);
    }
    loadTacMap(map);
    return loadTacMapSave(file);
}

// One section of the save file: the bytes it takes, its write and its read (each 0 when it failed),
// and, for a section the file holds only sometimes, whether it is there.
struct SaveSection {
    std::uint32_t (*size)();
    int (*save)(HANDLE file);
    int (*load)(HANDLE file);
    bool (*present)() = nullptr; // null: always there
};

// The file's layout, in its order: the header, then every module's blocks; the battle's tables only
// while a battle runs (when loading, the mode just read with the game state decides). The room a
// save needs, the write and the read all walk it.
constexpr SaveSection kSaveLayout[] = {
    {.size = sizeUserHeader,
     .save = writeUserHeader,
     .load = [](HANDLE f) { return readUserHeader(f, nullptr); }},
    {.size = sizeScenarioData,
     .save = saveSDrecord,
     .load = [](HANDLE f) { return loadSDrecord(f) == kScenarioRecordSize ? 1 : 0; }},
    {.size = sizeUserData, .save = saveUserData, .load = loadUserData},
    {.size = sizeWeatherGrid, .save = saveWeatherGrid, .load = loadWeatherGrid},
    {.size = sizeCountryData, .save = saveCountryData, .load = loadCountryData},
    {.size = sizeBaseData, .save = saveBaseData, .load = loadBaseData},
    {.size = sizeCommanderData, .save = saveCommanderData, .load = loadCommanderData},
    {.size = sizeFleetData, .save = saveFleetData, .load = loadFleetData},
    {.size = sizeCorpsData, .save = saveCorpsData, .load = loadCorpsData},
    {.size = sizeTroopTables, .save = saveTroopTables, .load = loadTroopTables},
    {.size = sizeTacAIMemory, .save = saveTacAIMemory, .load = loadTacAIMemory},
    {.size = getRouteTableSize, .save = saveRouteTable, .load = loadRouteTable},
    {.size = sizeUnitImproveData, .save = saveUnitImproveData, .load = loadUnitImproveData},
    {.size = sizeStrResultLog, .save = saveStrResultLog, .load = loadStrResultLog},
    {.size = sizeTTT, .save = saveTTT, .load = loadTTT, .present = battleRunning},
    {.size = getTacMapSaveSize, .save = saveTacMap, .load = loadTacMapRow, .present = battleRunning},
    {.size = getTacResultLogSize,
     .save = saveTacResultLog,
     .load = loadTacResultLog,
     .present = battleRunning},
    {.size = getShipDesignsSize, .save = saveShipDesigns, .load = loadShipDesigns},
};

bool inFile(const SaveSection& section) {
    return section.present == nullptr || section.present();
}

// 1 when every section the file holds was passed; the first that fails ends the walk.
int walkSections(HANDLE file, int (*SaveSection::*pass)(HANDLE)) {
    for (const SaveSection& section : kSaveLayout)
        if (inFile(section) && (section.*pass)(file) == 0) return 0;
    return 1;
}

} // namespace

std::uint64_t sizeAllData() {
    std::uint64_t total = 0;
    for (const SaveSection& section : kSaveLayout)
        if (inFile(section)) total += section.size();
    return total;
}

namespace {

// The whole pass into a new version of fileName; the old file stays until every block is written.
int writeSaveFile(const char* fileName) {
    HANDLE file = nullptr;
    if (openDataFile(&file, fileName, 1) != 1) return 0;
    if (walkSections(file, &SaveSection::save) != 1) {
        discardDataFile(file);
        return 0;
    }
    return closeDataFile(file) == 1 ? 1 : 0;
}

// Reads the pass from an opened file and closes it. The pass must end where the file ends: bytes
// past the last section are no part of any save the game writes.
int readOpenedFile(HANDLE file) {
    clearTroopTables();
    int ok = walkSections(file, &SaveSection::load);
    BYTE past = 0;
    if (ok == 1 && readDataFile(file, &past, 1) != 0) {
        OutputDebugStringA("load refused: bytes past the save's last section");
        ok = 0;
    }
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    return ok;
}

// Writes the running game to fileName, to be put back if what replaces it fails; why it could not.
KeptGame writeRunningGame(const char* fileName) {
    SetLastError(ERROR_SUCCESS); // a failure without a system error of its own is no full disk
    if (writeSaveFile(fileName) == 1) return KeptGame::Kept;
    return GetLastError() == ERROR_DISK_FULL ? KeptGame::FolderFull : KeptGame::FolderFailed;
}

// True when the opened file starts with a header the game knows, whose text the game could have
// written; the file is left at its start.
bool hasKnownHeader(HANDLE file) {
    BYTE header[kUserHeaderSize]{};
    const DWORD got = readDataFile(file, header, kUserHeaderSize);
    seekDataFile(file, 0, 0);
    return got == kUserHeaderSize && saveVersionOfMagic(header, got) != 0 && userHeaderTextShowable(header);
}

// What keeps the scenario record of a player's save out of the game (data/scenario_files.h), read
// from the opened file, which starts with its header; the file is left at its start.
std::string unsafeSavedRecord(HANDLE file) {
    std::vector<BYTE> record(kScenarioRecordSize);
    seekDataFile(file, static_cast<LONG>(kUserHeaderSize), 0);
    record.resize(readDataFile(file, record.data(), kScenarioRecordSize));
    seekDataFile(file, 0, 0);
    return firstUnsafeScenarioField(record);
}

// The names of the files a pass reads with the game file found at `found`: the file itself and the
// data files its scenario record names. The record follows the header of a file that has one, and
// opens one that has none (a scenario). Only the file's start is read, beside the file layer, so
// that the pass's own reads meet the disk as they would without it; a file that cannot be read
// names only itself. A record that fails its check names nothing either: its names are never
// looked up, so that a save naming something outside the tree touches nothing there, and the load
// refuses it as damaged.
std::vector<std::string> filesReadWith(const std::string& found) {
    std::vector<std::string> names{found};
    std::vector<std::uint8_t> start;
    if (!platform::readFileStart(platform::resolvePath(found.c_str()), kUserHeaderSize + kScenarioRecordSize,
                                 start))
        return names;
    const std::size_t at =
        saveVersionOfMagic(start.data(), static_cast<DWORD>(start.size())) != 0 ? kUserHeaderSize : 0;
    if (start.size() < at + kScenarioRecordSize) return names;
    const std::span<const BYTE> record = std::span<const BYTE>(start).subspan(at, kScenarioRecordSize);
    if (!firstUnsafeScenarioField(record).empty()) return names;
    for (std::string& name : scenarioFilesRead(record))
        names.push_back(std::move(name));
    return names;
}

// Whether the manifest lists the game file as a file of the tree's game folder (a prepared game or
// a scenario, named bare as the new game names it).
bool listedGameFile(const char* name) {
    return findListedGameFile(name) == DataFileListing::Listed;
}

// The files named in the scenario record come from the scenario's folder, not the save.
int rebuildFromScenario() {
    const int files = loadScenarioFiles();
    resolveEventReferences();
    return files;
}

enum class LoadOutcome : std::uint8_t { Loaded, Damaged, FilesFailed };

// Reads the opened file over the running game and closes it, then holds the tables it gave against
// their rules (a save that breaks one would flood the game with range reports, or play on with
// values no game reaches) and reads the data files its scenario names: a game without them could
// not be played.
LoadOutcome readCheckedGame(HANDLE file) {
    if (readOpenedFile(file) != 1) return LoadOutcome::Damaged;
    const std::string broken = firstBrokenTableField();
    if (!broken.empty()) {
        OutputDebugStringA(("load refused: the save breaks " + broken).c_str());
        return LoadOutcome::Damaged;
    }
    if ((gRebuild ? gRebuild : rebuildFromScenario)() != 1) {
        OutputDebugStringA("load refused: the scenario's data files could not be read");
        return LoadOutcome::FilesFailed;
    }
    return LoadOutcome::Loaded;
}

// The running game is kept in the player's folder, which is writable wherever the file being read
// lies (the data folder of a prepared game need not be); beside the file without one.
std::string undoFileName(const std::string& found) {
    const std::string dst = getDstPath();
    if (dst.empty()) return found + ".undo";
    const std::size_t slash = found.find_last_of('/');
    return joinDataPath(dst, (slash == std::string::npos ? found : found.substr(slash + 1)) + ".undo");
}

} // namespace

void setSaveClock(SaveClock clock) {
    gClock = clock;
}

void setSaveFreeBytes(SaveFreeBytes probe) {
    gFreeBytes = probe;
}

void setSaveRebuild(SaveRebuild rebuild) {
    gRebuild = rebuild;
}

void noOpUserHook() {}

KeptGame keepRunningGame() {
    QuietDiskErrors quiet;
    dropRunningGame();
    if (getSDnumCountry() == 0) return KeptGame::Kept;
    const std::string file = joinDataPath(getDstPath(), "RUNNING.undo");
    const KeptGame kept = writeRunningGame(file.c_str());
    if (kept == KeptGame::Kept) gKeptGame = file;
    return kept;
}

int restoreRunningGame() {
    if (gKeptGame.empty()) return 0;
    QuietDiskErrors quiet;
    const BYTE version = gSaveVersion;
    HANDLE file = nullptr;
    int ok = 0;
    // The new game may have read its own scenario's files over the kept game's: those are read
    // again, and a game without them is not the one kept.
    if (openDataFile(&file, gKeptGame.c_str(), 0) == 1 && readOpenedFile(file) == 1)
        ok = (gRebuild ? gRebuild : rebuildFromScenario)() == 1 ? 1 : 0;
    gSaveVersion = version;
    dropRunningGame();
    return ok;
}

void dropRunningGame() {
    if (gKeptGame.empty()) return;
    removeScratchFile(gKeptGame.c_str());
    gKeptGame.clear();
}

int loadedScenarioFilesComplete() {
    return gScenarioFilesComplete ? 1 : 0;
}

void setSaveNoticeShow(SaveNoticeShow show) {
    gNoticeShow = show;
}

void showSaveNotice(const char* text1, const char* text2) {
    if (gNoticeShow) {
        gNoticeShow(text1, text2);
        return;
    }
    HWND main = mainWindow();
    if (text2) {
        Notice2Desc notice{-1, -1, 0, text1, text2, kDialogText, kDialogPanel, 1};
        showNotice2(main, &notice);
    } else {
        NoticeDesc notice{-1, -1, 0, text1, kDialogText, kDialogPanel, 1};
        showNotice(main, &notice);
    }
}

BYTE saveVersionOfMagic(const BYTE* magic, DWORD length) {
    if (length < kMagicSize) return 0;
    const std::string_view text(reinterpret_cast<const char*>(magic), kMagicSize);
    for (std::size_t i = 0; i < kMagics.size(); ++i)
        if (text == kMagics[i]) return static_cast<BYTE>(i + 1);
    return 0;
}

void makeUserHeader(const SYSTEMTIME& now, BYTE out[kUserHeaderSize]) {
    std::memset(out, ' ', kUserHeaderSize);
    std::memcpy(out, kMagics[kCurrentSaveVersion - 1].data(), kMagicSize);
    putText(out + 18, getEraName(), 4);
    std::memcpy(out + 22, sj("  年  月  日"), 12);
    GameDate date{};
    getUDdate(&date);
    // The first year of the count reads " 0", as the game has always written it.
    if (date.year == 0) {
        out[22] = ' ';
        out[23] = '0';
    } else {
        putDigits(out + 22, date.year);
    }
    putDigits(out + 26, date.month);
    putDigits(out + 30, date.day);
    const char* mode = checkUDfGlobal(ProgressFlag::Exercise) ? sj("演習モード")
                       : battleRunning()                      ? sj("戦術モード")
                                                              : sj("戦略モード");
    putText(out + 36, mode, 10);
    BYTE* stamp = out + kUserHeaderStampOffset;
    putDigits(stamp, now.wYear % 100);
    stamp[2] = '/';
    putDigits(stamp + 3, now.wMonth);
    stamp[5] = '/';
    putDigits(stamp + 6, now.wDay);
    stamp[8] = ' ';
    putDigits(stamp + 9, now.wHour);
    stamp[11] = ':';
    putDigits(stamp + 12, now.wMinute);
}

bool userHeaderTextShowable(const BYTE header[kUserHeaderSize]) {
    for (DWORD i = kUserHeaderTextOffset; i < kUserHeaderSize; ++i) {
        const BYTE c = header[i];
        if (c < 0x20 || c == 0x7F) return false;
        if (isCp932LeadByte(c)) {
            // The trail byte of a double-byte character: never a control byte, nor cut off.
            if (++i == kUserHeaderSize || header[i] < 0x40 || header[i] == 0x7F) return false;
        }
    }
    return true;
}

DWORD sizeUserHeader() {
    return kUserHeaderSize;
}

int writeUserHeader(HANDLE file) {
    SYSTEMTIME now{};
    (gClock ? gClock : GetLocalTime)(&now);
    BYTE header[kUserHeaderSize];
    makeUserHeader(now, header);
    return writeDataFile(file, header, kUserHeaderSize);
}

int readUserHeader(HANDLE file, BYTE* out) {
    BYTE magic[kMagicSize]{};
    const DWORD got = readDataFile(file, magic, kMagicSize);
    seekDataFile(file, 0, 0);
    gSaveVersion = saveVersionOfMagic(magic, got);
    if (out)
        readDataFile(file, out, kUserHeaderSize);
    else if (gSaveVersion != 0)
        seekDataFile(file, static_cast<LONG>(kUserHeaderSize), 0);
    return 1;
}

int saveAllData(const char* fileName) {
    if (!fileName || !*fileName) return 0;
    // An unfinished version left by a run ended while saving goes first: nothing reads it, and its
    // room is the new version's.
    removeScratchFile((std::string(fileName) + ".tmp").c_str());
    // The pass writes the whole new file beside the old one before it takes the old one's place,
    // so the old file's room is not free while the new one needs it.
    const std::uint64_t needed = sizeAllData();
    const std::uint64_t room = (gFreeBytes ? gFreeBytes : systemFreeBytes)(fileName);
    if (room < needed) {
        showSaveNotice(sj("ディスクの空き容量が足りません"), nullptr);
        return 0;
    }
    QuietDiskErrors quiet;
    if (writeSaveFile(fileName) != 1) {
        // Nothing was replaced: the old file, if any, is as it was. A disk that filled during the
        // write (or a file-size limit reached) is named as the check above names it.
        const bool full = GetLastError() == ERROR_DISK_FULL;
        showSaveNotice(sj("セーブに失敗しました。"),
                       full ? sj("ディスクの空き容量が足りません") : sj("ゲームは元のまま続きます。"));
        return 0;
    }
    return 1;
}

namespace {

// The bytes of the notice's line of names before the count of the files it leaves out: with that
// count the line stays within the opening screen's width, where a new game's notice shows.
constexpr std::size_t kNamesLineBytes = 60;

std::string countWords(std::size_t count) {
    return std::to_string(count) + sj("個");
}

} // namespace

void showFilesPlayedWithout(std::span<const std::string> names) {
    if (names.empty()) return;
    std::string first = sj("次のファイル");
    if (names.size() > 1) first += countWords(names.size());
    first += sj("がないか壊れています。ゲームはそのまま遊べます。");
    // The first names, as many as the line holds (the first always).
    std::string second = names.front();
    std::size_t named = 1;
    const std::string comma = sj("、");
    while (named < names.size() && second.size() + comma.size() + names[named].size() <= kNamesLineBytes)
        second += comma + names[named++];
    if (named < names.size()) second += sj(" ほか") + countWords(names.size() - named);
    showSaveNotice(first.c_str(), second.c_str());
    markFilesPlayedWithoutNamed(names);
}

int checkDataTreeForGame(const char* gameFile, std::vector<std::string>& playedWithout) {
    const std::string found = findGameFile(gameFile);
    std::vector<std::string> listed;
    int whole = 1;
    if (!found.empty()) {
        whole = checkWholeDataTree(filesReadWith(found), &listed);
    } else if (listedGameFile(gameFile)) {
        // A game file the tree lists that is gone is one the pass reads, as one with a folder in
        // its place is: the disk error box asks for it.
        whole = checkWholeDataTree(std::vector<std::string>{gameFile}, &listed);
    } else {
        whole = checkWholeDataTree({}, &listed);
    }
    // A new game checks the tree, then its prepared game's load checks it again: both lists go to
    // the one notice, a file in it once.
    for (std::string& name : listed)
        if (std::find(playedWithout.begin(), playedWithout.end(), name) == playedWithout.end())
            playedWithout.push_back(std::move(name));
    return whole;
}

LoadResult loadGameFile(const char* fileName, SaveOrigin origin, std::vector<std::string>* playedWithout) {
    gScenarioFilesComplete = false;
    if (!fileName || !*fileName) return LoadResult::Refused;
    // Putting the running game back reads its files again: a file that failed is named once.
    const OneReportPerFile once;
    // A game loaded while a file of the tree is missing or damaged would play on tables other than
    // its own, or stop on the file later: the file is named, and the running game stays. A file
    // put right since is taken again. The files the game plays without are named only once the
    // load has succeeded: "the game plays on" is no word for a load refused, and the next pass
    // must still name them.
    std::vector<std::string> ownPlayedWithout;
    std::vector<std::string>& filesPlayedWithout =
        playedWithout != nullptr ? *playedWithout : ownPlayedWithout;
    if (checkDataTreeForGame(fileName, filesPlayedWithout) != 1) {
        OutputDebugStringA("load refused: a file of the data tree is missing or damaged");
        return LoadResult::Refused;
    }
    const int errors = dataFileErrorCount();
    QuietDiskErrors quiet;
    const std::string found = findGameFile(fileName);
    HANDLE file = nullptr;
    if (found.empty() || openDataFile(&file, found.c_str(), 0) != 1) {
        // A game file of the tree gone since the check is named as every reader of the pass names
        // a file it cannot open; a save of the player's that is gone is the caller's to tell.
        if (listedGameFile(fileName)) reportUnopenedDataFile(fileName);
        return LoadResult::Refused;
    }
    // The game writes every save with its header: one without is damaged, and its blocks would
    // be read from the start of the file as if it were a prepared game. Its scenario record names
    // the data files the load opens: a name that is no file of the tree, or not of its kind, is
    // damage too, refused before it is opened and before the running game is touched, so that it
    // ends nothing, reads nothing outside the tree and is never reported as damage of the tree.
    if (origin == SaveOrigin::Player) {
        std::string refused;
        if (!hasKnownHeader(file))
            refused = "the save has no header the game knows";
        else if (const std::string unsafe = unsafeSavedRecord(file); !unsafe.empty())
            refused = "the save's scenario record: " + unsafe;
        if (!refused.empty()) {
            OutputDebugStringA(("load refused: " + refused).c_str());
            (void)closeDataFile(file); // opened for reading: its close cannot fail
            return LoadResult::Refused;
        }
    }
    // The running game goes to a file first, to be put back if the save is damaged. Before any
    // game is set up (the opening screen's new game) there is none to keep: its tables do not
    // even make a save, and nothing can be saved or played from what a failed load leaves.
    const std::string undo = undoFileName(found);
    const BYTE version = gSaveVersion;
    const bool running = getSDnumCountry() != 0;
    if (running) {
        const KeptGame kept = writeRunningGame(undo.c_str());
        if (kept != KeptGame::Kept) {
            (void)closeDataFile(file); // opened for reading: its close cannot fail
            return kept == KeptGame::FolderFull ? LoadResult::FolderFull : LoadResult::FolderFailed;
        }
    }
    LoadOutcome outcome = readCheckedGame(file);
    // A data file reported on the way (the prepared game itself, or a file its scenario names that
    // its reader still took) fails the load like a file that could not be read.
    if (outcome == LoadOutcome::Loaded && dataFileErrorCount() != errors) outcome = LoadOutcome::FilesFailed;
    if (outcome == LoadOutcome::Loaded) {
        if (running) removeScratchFile(undo.c_str());
        gScenarioFilesComplete = true;
        // What the modules kept of the game before is not this game's: the loaded game goes on as
        // it would in a fresh run. A refused load above leaves it, with the running game.
        resetGameState();
        if (playedWithout == nullptr) showFilesPlayedWithout(ownPlayedWithout);
        return LoadResult::Loaded;
    }
    bool restored = true;
    if (running) {
        HANDLE back = nullptr;
        restored = openDataFile(&back, undo.c_str(), 0) == 1 && readOpenedFile(back) == 1;
        // The failed files were read over the game's own: those are read again.
        if (restored && outcome == LoadOutcome::FilesFailed)
            restored = (gRebuild ? gRebuild : rebuildFromScenario)() == 1;
        removeScratchFile(undo.c_str());
    }
    gSaveVersion = version;
    if (!restored) {
        OutputDebugStringA("load refused, and the running game could not be put back");
        return LoadResult::RestoreFailed;
    }
    return LoadResult::Refused;
}

int loadAllData(const char* fileName) {
    return loadGameFile(fileName, SaveOrigin::DataTree) == LoadResult::Loaded ? 1 : 0;
}
