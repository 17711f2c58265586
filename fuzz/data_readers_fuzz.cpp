// The readers of the game's data files over arbitrary contents, one chosen by the first byte and fed
// the rest as the file it reads (under the name the game gives it, in a scratch data folder): the
// unit-type and both armament tables, the terrain flags (LAND.KTQ), the battle maps (TACMAP.KTQ)
// with the count of maps a save's bases are held against, the default names, the movement map and
// its route table (WORLD.MAP, WORLD.mov), a scenario's tables (.scn), the scenario's text table
// check, the manifest, and the music length reader. Nothing crashes, a table file that is refused
// leaves its table as it was, and a refused movement map leaves the map all impassable (never the
// previous scenario's).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/default_names.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "data/text_table.h"
#include "data/unit_types.h"
#include "platform/media/audio_formats.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/reder_archive.h"
#include "shell/work_buffers.h"

namespace {

namespace fs = std::filesystem;

fs::path gFolder;

void removeFolder() {
    std::error_code ec;
    fs::remove_all(gFolder, ec);
}

bool setUp() {
    gFolder = fs::temp_directory_path() / ("qorv-readers-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(gFolder / "game");
    std::atexit(removeFolder);
    ::setenv("QORV_SRCPATH", gFolder.c_str(), 1);
    readInstallPaths();
    if (!(allocScenarioData() && allocCountryData() && allocBaseData() && allocCommanderData() &&
          allocUnitTables() && allocMoveMap() && allocWorkBuffers() && initTacMap()))
        std::abort();
    return true;
}

std::string put(const char* name, std::span<const std::uint8_t> bytes) {
    const fs::path path = gFolder / "game" / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// A table file read over a table of known bytes: refused, the bytes stay.
void tableFile(DWORD (*load)(const char*), std::span<const std::uint8_t> bytes, BYTE (*probe)()) {
    const BYTE before = probe();
    if (load(put("table.dat", bytes).c_str()) == 0 && probe() != before) std::abort();
}

void scenarioTables(std::span<const std::uint8_t> bytes) {
    const std::string path = put("fuzz.scn", bytes);
    HANDLE file = nullptr;
    if (openDataFile(&file, path.c_str(), 0) != 1) std::abort();
    if (loadSDrecord(file) == kScenarioRecordSize && loadCountryData(file) == 1)
        (void)(loadBaseData(file) == 1 && loadCommanderData(file) == 1);
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    // A record naming a text table: the check reads it through the data folder.
    put("scen002.msg", bytes);
    (void)checkScenarioTextTable();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const BYTE which = data[0];
    switch (which % 11) {
    case 0:
        tableFile(loadUnitTypeFile, bytes, [] { return getUDtype(0); });
        break;
    case 1:
        tableFile(loadArmamentFile, bytes, [] { return static_cast<BYTE>(getWDcentimeter(0)); });
        break;
    case 2:
        tableFile(loadArmamentFile2, bytes,
                  [] { return static_cast<BYTE>(getWDcentimeter(kGunArmamentCount)); });
        break;
    case 3:
        put("LAND.KTQ", bytes);
        loadLandTable(static_cast<WORD>(which / 11 % 8));
        (void)checkMGmove(0, 0x80);
        break;
    case 4: {
        // The map's loader reads its terrain flags too; the game always has them beside the maps (a
        // missing file is the disk box, whose answers end the game).
        const std::vector<std::uint8_t> flags(std::size_t{kLandRecordSize} * 2 * kTerrainSetCount);
        put("LAND.KTQ", flags);
        put("TACMAP.KTQ", bytes);
        // The count a save's map numbers are held against: every map that loads is one it counts.
        const int count = rederEntryCount("TACMAP.KTQ");
        const WORD n = static_cast<WORD>(which / 11);
        loadTacMap(n);
        if (checkMCmapLoaded() == 1 && n >= count) std::abort();
        break;
    }
    case 5:
        put("defname.ktq", bytes);
        (void)loadDefaultNames();
        freeDefaultNames();
        break;
    case 6: {
        // A refused map leaves no part of itself nor of the map before: all impassable.
        const bool read = (put("WORLD.MAP", bytes), loadMoveMap("WORLD.MAP")) == 1;
        const auto map = viewMoveMap();
        if (read != (isMoveMapLoaded() == 1) ||
            (!read && std::any_of(map.begin(), map.end(), [](BYTE b) { return b != 0; })))
            std::abort();
        break;
    }
    case 7:
        put("WORLD.mov", bytes);
        (void)loadMovRouteTable("WORLD.MAP");
        (void)getMovHead(0, 0);
        break;
    case 8:
        scenarioTables(bytes);
        break;
    case 9: {
        DataManifest manifest;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (parseDataManifest(text, manifest)) {
            // What parses writes back to lines that parse to the same entries, whatever its line ends.
            std::string lines;
            for (const auto& [key, entry] : manifest)
                lines += dataManifestLine(entry);
            DataManifest again;
            if (!parseDataManifest(lines, again) || again.size() != manifest.size()) std::abort();
            for (const auto& [key, entry] : manifest) {
                const auto found = again.find(key);
                if (found == again.end() || found->second.path != entry.path ||
                    found->second.size != entry.size || found->second.hash != entry.hash)
                    std::abort();
            }
        }
        break;
    }
    default:
        (void)platform::oggVorbisLengthMs(bytes);
        break;
    }
    return 0;
}
