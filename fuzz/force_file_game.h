// The small game the formation file is read over in force_file_fuzz, and for which its seeds are
// written (force_file_seeds): a scenario record of four countries and six bases. The troop tables a
// formation file holds are as many as the scenario's countries, so a seed written for another
// scenario would not read.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "data/scenario_record.h"
#include "shell/data_files.h"

inline constexpr BYTE kForceFileGameCountries = 4;
inline constexpr BYTE kForceFileGameBases = 6;

// Reads the small game's scenario record into the scenario table (allocated); aborts when it does
// not read.
inline void loadForceFileGameScenario() {
    std::string record(kScenarioRecordSize, '\0');
    record[scenario_field::kNumCountry] = static_cast<char>(kForceFileGameCountries);
    record[scenario_field::kNumBase] = static_cast<char>(kForceFileGameBases);
    const std::string path = "/tmp/qorv-force-fuzz-" + std::to_string(::getpid()) + ".scn";
    std::ofstream(path, std::ios::binary).write(record.data(), static_cast<std::streamsize>(record.size()));
    HANDLE file = nullptr;
    if (openDataFile(&file, path.c_str(), 0) != 1 || loadSDrecord(file) != kScenarioRecordSize) std::abort();
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    ::unlink(path.c_str());
}
