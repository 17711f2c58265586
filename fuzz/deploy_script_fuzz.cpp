// Deployment scripts of arbitrary bytes read into a small database: nothing crashes, and whatever
// the script says, no ship is left in a squadron that is gone or overfull, no squadron in a fleet
// that is gone or overfull, and nothing aboard a ship that is not there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/deploy_scripts.h"
#include "game/hook_hand_over.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "shell/settings.h"
#include "shell/work_buffers.h"

namespace {

constexpr WORD kCountries = 4;

std::string scratch(const char* what) {
    return "/tmp/qorv-deploy-fuzz-" + std::to_string(::getpid()) + what;
}

void putUnit(std::vector<std::uint8_t>& file, BYTE kind, BYTE country, const char* utf8Name) {
    std::vector<std::uint8_t> record(kUnitRecordSize, 0);
    record[unit_field::kKind] = kind;
    record[unit_field::kCountry] = country;
    const std::string name = utf8ToCp932(utf8Name);
    std::memcpy(record.data() + unit_field::kName, name.data(),
                std::min<std::size_t>(name.size(), kUnitNameSize));
    record[unit_field::kEndurance] = 100;
    record[unit_field::kSpeedHigh] = 20;
    record[unit_field::kSpeedLow] = 20;
    file.insert(file.end(), record.begin(), record.end());
}

void removeScratchIni() {
    ::unlink(scratch(".ini").c_str());
}

bool setUp() {
    gIniPath = scratch(".ini");
    // The settings file the code under test may write goes with the process, not into the
    // temporary folder for good.
    std::atexit(removeScratchIni);
    const bool ok = allocScenarioData() && allocCommanderData() && allocUserData() && allocBaseData() &&
                    allocCountryData() && allocTroopTables() && allocCorpsData() && allocFleetData() &&
                    allocUnitTables() && allocWorkBuffers();
    if (!ok) std::abort();
    std::vector<BYTE> record(kScenarioRecordSize, 0);
    record[scenario_field::kNumCountry] = kCountries;
    record[scenario_field::kNumBase] = 6;
    if (!installSDrecord(record)) std::abort();
    clearUserData();

    std::vector<std::uint8_t> units;
    putUnit(units, 0x80, 0, "戦艦");
    putUnit(units, 0x87, 0, "駆逐艦");
    putUnit(units, 0x82, 0, "空母");
    putUnit(units, 0x45, 0, "戦闘機");
    putUnit(units, 1, 0, "歩兵");
    putUnit(units, 0x90, 0, "輸送船");
    putUnit(units, 0x80, 1, "米戦艦");
    putUnit(units, 0x45, 1, "米機");
    const std::string path = scratch(".unt");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(units.data()), static_cast<std::streamsize>(units.size()));
    if (loadUnitTypeFile(path.c_str()) != units.size()) std::abort();
    ::unlink(path.c_str());
    return true;
}

void clearForces() {
    clearTroopTables();
    for (WORD c = 0; c < kCountries; ++c) {
        allclrFleetData(c);
        allclrCorpsData(c);
    }
    platform::headless::backend().clearMessageBoxLog();
}

void checkForces() {
    for (WORD c = 0; c < kCountries; ++c) {
        std::vector<int> shipsIn(kSquadronsPerPower, 0);
        std::vector<int> squadronsIn(kFleetsPerCountry, 0);
        for (WORD t = 0; t < getMaxTroop(c); ++t) {
            if (checkTDexistence(c, t) != 1) continue;
            const BYTE type = getTDtype(c, t);
            if (type <= 1) {
                const WORD corps = getTDnoCorps(c, t);
                if (corps >= kSquadronsPerPower || checkCpDexistence(c, corps) != 1) std::abort();
                ++shipsIn[corps];
            } else if (type == 2) {
                const WORD carrier = getTDnoCarrier(c, t);
                if (carrier == 0 || carrier > getMaxTroop(c) || checkTDexistence(c, carrier - 1) != 1)
                    std::abort();
            }
        }
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            if (shipsIn[s] > 6) std::abort();
            if (checkCpDexistence(c, s) != 1) continue;
            const WORD fleet = getCpDnoFleet(c, s);
            if (fleet == kCorpsOutsideFleet) continue;
            if (fleet >= kFleetsPerCountry || checkFDexistence(c, fleet) != 1) std::abort();
            ++squadronsIn[fleet];
        }
        for (WORD f = 0; f < kFleetsPerCountry; ++f) {
            if (squadronsIn[f] > 6) std::abort();
        }
    }
}

} // namespace

// The scripts run what the game runs: the higher floors' functions handed over as the game's main
// hands them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    handOverHooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0) return 0;
    clearForces();
    // The first byte picks the difficulty rule; the rest is the script, fed a few bytes at a time
    // so that characters split across refills are exercised too.
    const int index = data[0] % kDeployScriptCount;
    const std::uint8_t* text = data + 1;
    const std::size_t length = size - 1;
    std::size_t at = 0;
    const std::size_t chunk = 1 + data[0] % 7;
    ScriptTokenizer in([&](std::span<BYTE> buffer) {
        const std::size_t n = std::min({chunk, buffer.size(), length - at});
        std::memcpy(buffer.data(), text + at, n);
        at += n;
        return n;
    });
    applyDeployScript(in, index);
    checkForces();
    return 0;
}
