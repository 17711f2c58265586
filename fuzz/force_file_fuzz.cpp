// The formation file read over arbitrary contents, with the fleet, corps and troop tables of a
// small game allocated (force_file_game.h; the seeds are the prepared games' forces written for
// it): nothing crashes, and a file that does not read whole leaves the forces exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/force_file.h"
#include "data/tactical_troop_table.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "force_file_game.h"
#include "shell/data_files.h"

namespace {

std::string scratch(const char* what) {
    return "/tmp/qorv-force-fuzz-" + std::to_string(::getpid()) + what;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool setUp() {
    if (!(allocScenarioData() && allocTroopTables() && allocCorpsData() && allocFleetData() &&
          allocUnitTables() && allocTTT()))
        std::abort();
    clearTroopTables();
    loadForceFileGameScenario();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string input = scratch(".ddd");
    const std::string before = scratch("-before.ddd");
    const std::string after = scratch("-after.ddd");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (writeForceFile(before.c_str()) != 1) std::abort();
    if (readForceFile(input.c_str()) != 1) {
        if (writeForceFile(after.c_str()) != 1) std::abort();
        if (readAll(before) != readAll(after)) std::abort();
    }
    ::unlink(input.c_str());
    ::unlink(before.c_str());
    ::unlink(after.c_str());
    return 0;
}
