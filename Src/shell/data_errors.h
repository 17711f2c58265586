// Errors of the game's data files. Each names its file as the player finds it, relative to the data
// folder, and each is counted: a new game or a load during which one was reported would play on
// tables that are not the ones it was made with, so the pass compares the count before and after.
#pragma once

#include <string>
#include <string_view>

// The name a data file is shown by: where the file layer finds it (as named, else in the data
// folder's game/), relative to the data folder when it lies inside it, else as named.
std::string shownDataFileName(std::string_view name);

// Shows "ERROR:<shown name>: <reason>\n" (reason in cp932) and counts it. While a
// OneReportPerFile lives, a file already named in it is counted but not shown again.
void reportDataFileError(std::string_view name, std::string_view reason);

// A pass that may read one file twice (a load reads the scenario's files, then reads the running
// game's again to put it back) names each damaged or missing file once.
class OneReportPerFile {
  public:
    OneReportPerFile();
    ~OneReportPerFile();
    OneReportPerFile(const OneReportPerFile&) = delete;
    OneReportPerFile& operator=(const OneReportPerFile&) = delete;
};

// The data file errors reported since start-up.
int dataFileErrorCount();
