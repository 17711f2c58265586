#include "data/force_file.h"

#include <string>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "shell/data_files.h"
#include "shell/error_report.h"

namespace {

// The forces in play while a formation file is read, so that a file that reads only in part can
// be undone.
constexpr const char* kKeptForcesName = "RESTRUCT.undo";

int writeForces(const char* name) {
    HANDLE file = nullptr;
    if (openDataFile(&file, name, 1) != 1) return 0;
    if (saveFleetData(file) != 1 || saveCorpsData(file) != 1 || saveTroopTables(file) != 1) {
        discardDataFile(file);
        return 0;
    }
    return closeDataFile(file);
}

// Each loader installs its part only when that part read whole; the caller undoes the earlier
// parts when a later one fails.
int readForces(const char* name) {
    HANDLE file = nullptr;
    if (openDataFile(&file, name, 0) != 1) return 0;
    const bool ok = loadFleetData(file) == 1 && loadCorpsData(file) == 1 && loadTroopTables(file) == 1;
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    return ok ? 1 : 0;
}

void report(const char* what, const char* name) {
    const std::string text = std::string(sj(what)) + " " + name + "(readForceFile)\n";
    showErrorMessage(text.c_str());
}

} // namespace

int writeForceFile(const char* name) {
    return writeForces(name);
}

int readForceFile(const char* name) {
    const std::string kept = joinDataPath(getDstPath(), kKeptForcesName);
    {
        QuietDiskErrors quiet;
        if (writeForces(kept.c_str()) != 1) {
            report("編成データを退避できません", kept.c_str());
            return 0;
        }
    }
    const int ok = readForces(name);
    if (ok != 1) {
        QuietDiskErrors quiet;
        report("編成データが読めません", name);
        if (readForces(kept.c_str()) != 1) report("編成データを戻せません", kept.c_str());
    }
    removeScratchFile(kept.c_str());
    return ok;
}
