// The load pass over arbitrary file contents, with every module's table allocated: nothing crashes,
// a load that fails leaves the running game exactly as it was, and a save slot's file loads only
// with a header the game knows and a scenario record whose names the game may open. The data
// folder holds the battle maps a battle save lays under its cells, with their manifest: no input
// is ever reported as damage of the tree, and a game that loads names only maps the tree has.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_files.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "game/hook_hand_over.h"
#include "game/save_file.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/reder_archive.h"
#include "strategy/strategic_result_log.h"
#include "tactics/tactical_result_log.h"

namespace {

// Every save closes with a flush to the disk (the game's saves must outlive a crash); three of them
// an input on a disk-backed folder kept the fuzzer at a few inputs a second. The memory file system
// flushes at once.
std::string scratch(const char* what) {
    std::error_code ec;
    const char* folder = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/qorv-save-fuzz-" + std::to_string(::getpid()) + what;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, std::span<const char> bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string gTree;

void removeTree() {
    std::error_code ec;
    std::filesystem::remove_all(gTree, ec);
}

// The data folder: as many battle maps as the content build makes at most (the open sea and one for
// each base), each open sea of terrain set 0, their terrain flags by day and by night, and the
// manifest. A save names other files of a data folder, which this one lacks: a player's save that
// names them is refused for it, as a save naming files of no tree is.
void makeTree() {
    gTree = scratch("-data");
    std::filesystem::create_directories(gTree + "/game");
    std::atexit(removeTree);
    const std::vector<std::vector<std::uint8_t>> maps(kMaxBases + 1,
                                                      std::vector<std::uint8_t>(kTacMapBlockSize));
    std::vector<std::uint8_t> container;
    if (encodeRederArchive(maps, container) != RederError::None) std::abort();
    writeAll(gTree + "/game/TACMAP.KTQ",
             std::span(reinterpret_cast<const char*>(container.data()), container.size()));
    writeAll(gTree + "/game/LAND.KTQ",
             std::string(std::size_t{kLandRecordSize} * 2 * kTerrainSetCount, '\0'));
    std::string manifest;
    std::string error;
    if (!makeDataManifest(gTree, manifest, error)) std::abort();
    writeAll(gTree + "/" + kDataManifestName, manifest);
    // The running game a load keeps aside goes to a save folder of the fuzzer's own.
    std::filesystem::create_directories(gTree + "/dst");
    ::setenv("QORV_SRCPATH", (gTree + "/").c_str(), 1);
    ::setenv("QORV_DSTPATH", (gTree + "/dst/").c_str(), 1);
    readInstallPaths();
}

bool setUp() {
    makeTree();
    const bool ok = allocScenarioData() && allocCommanderData() && allocUserData() && allocWeatherGrid() &&
                    allocBaseData() && allocCountryData() && allocProductionData() && allocTroopTables() &&
                    allocCorpsData() && allocFleetData() && allocUnitTables() && allocStrResultLog() &&
                    allocTTT() && initTacResultLog() && allocShipDesigns() && initTacMap();
    if (!ok) std::abort();
    clearTroopTables();
    clearUserData();
    // A game needs countries and bases to be saved at all.
    std::string record(kScenarioRecordSize, '\0');
    record[scenario_field::kNumCountry] = 4;
    record[scenario_field::kNumBase] = 6;
    const std::string path = scratch(".scn");
    writeAll(path, record);
    HANDLE file = nullptr;
    if (openDataFile(&file, path.c_str(), 0) != 1 || loadSDrecord(file) != kScenarioRecordSize) std::abort();
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    ::unlink(path.c_str());
    setSaveFreeBytes([](const char*) { return ~std::uint64_t{0} >> 1; });
    setSaveNoticeShow([](const char*, const char*) {});
    setSaveClock([](SYSTEMTIME* t) { *t = SYSTEMTIME{2001, 1, 3, 3, 9, 5, 0, 0}; });
    setSaveRebuild([] { return 1; });
    return true;
}

} // namespace

// A load runs what the game runs: the higher floors' functions handed over as the game's main
// hands them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    handOverHooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string input = scratch(".ktq");
    const std::string before = scratch("-before.ktq");
    const std::string after = scratch("-after.ktq");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The running game as saved, made again only after a load changed it (most inputs fail).
    static std::string saved;
    if (saved.empty()) {
        if (saveAllData(before.c_str()) != 1) std::abort();
        saved = readAll(before);
        ::unlink(before.c_str());
    }
    // Half the inputs as a player's save, whose header must be known and whose scenario record's
    // counts and file names must pass their check, the others as a prepared game of the data tree,
    // which may start with its first block.
    const SaveOrigin origin = size % 2 != 0 ? SaveOrigin::Player : SaveOrigin::DataTree;
    const LoadResult result = loadGameFile(input.c_str(), origin);
    if (result == LoadResult::Loaded && origin == SaveOrigin::Player &&
        (saveVersionOfMagic(data, static_cast<DWORD>(std::min<std::size_t>(size, 18))) == 0 ||
         !firstUnsafeScenarioField(viewSDrecord()).empty()))
        std::abort();
    // The check itself over the input taken as a record, wherever it stands in a save.
    (void)firstUnsafeScenarioField(
        std::span<const BYTE>(data, std::min<std::size_t>(size, kScenarioRecordSize)));
    if (dataFileErrorCount() != 0) std::abort();
    if (result == LoadResult::Loaded)
        for (WORD b = 0; b < liveBases(); ++b)
            if (getBDnoMap(b) >= tacMapCount()) std::abort();
    if (result != LoadResult::Loaded) {
        if (saveAllData(after.c_str()) != 1) std::abort();
        if (readAll(after) != saved) std::abort();
    } else {
        saved.clear();
    }
    ::unlink(input.c_str());
    ::unlink(after.c_str());
    return 0;
}
