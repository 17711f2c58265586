// Event files of arbitrary bytes loaded and every entry's script run over a small database, the
// dialogs and questions answered at once: nothing crashes or reads outside the table, and every
// script ends, by its end instruction or stopped where it runs out of the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "flow/event_table.h"
#include "game/hook_hand_over.h"
#include "platform/backend/headless/headless_backend.h"
#include "shell/settings.h"
#include "shell/work_buffers.h"

namespace {

std::string scratch(const char* what) {
    return "/tmp/qorv-event-fuzz-" + std::to_string(::getpid()) + what;
}

void shown(int) {}
void spoken(int, int) {}
void titled(int, int) {}
int yes(int msg) {
    return msg & 1;
}
void closed() {}
int notRenewed() {
    return 0;
}
int noRequest(HWND) {
    return 1;
}

constexpr EventScriptCalls kQuiet = {
    .showEventMessage = shown,
    .showEventPortrait = spoken,
    .showEventTitled = titled,
    .askQuestion = yes,
    .openEventPicture = shown,
    .closeEventPicture = closed,
    .updateOperationPlan = notRenewed,
    .startDesignRequestEvent = noRequest,
    .enterDesignMode = closed,
};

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
                    allocUnitTables() && allocWorkBuffers() && allocEventTable();
    if (!ok) std::abort();
    std::vector<BYTE> record(kScenarioRecordSize, 0);
    record[scenario_field::kNumCountry] = 6;
    record[scenario_field::kNumBase] = 12;
    if (!installSDrecord(record)) std::abort();
    clearUserData();
    setEventScriptCallsForTest(&kQuiet);
    return true;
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
    const std::string path = scratch(".evt");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::headless::backend().clearMessageBoxLog();
    if (loadEventTable(path.c_str()) == 1) {
        for (WORD n = 0; n < getEventCount(); ++n) {
            const int result = runEventScript(getEventScriptStart(n));
            if (result != 0 && result != 1) std::abort();
        }
    }
    ::unlink(path.c_str());
    return 0;
}
