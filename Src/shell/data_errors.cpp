#include "shell/data_errors.h"

#include <set>

#include "shell/data_files.h"
#include "shell/error_report.h"
#include "shell/state_resets.h"

namespace {

int gErrors = 0;
// How many OneReportPerFile live, and the files named while any does.
int gOnceDepth = 0;
std::set<std::string, std::less<>> gNamedOnce;
const StateReset kStateReset(ResetStage::Values, [] {
    gErrors = 0;
    gOnceDepth = 0;
    gNamedOnce.clear();
});

// True when path lies under folder, compared without regard to ASCII case or the separator's kind,
// as the file layer finds names.
bool startsWithFolder(std::string_view path, std::string_view folder) {
    if (folder.empty() || path.size() <= folder.size()) return false;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        char a = path[i], b = folder[i];
        if (a == '\\') a = '/';
        if (b == '\\') b = '/';
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    const char last = folder.back();
    return last == '/' || last == '\\' || path[folder.size()] == '/' || path[folder.size()] == '\\';
}

} // namespace

std::string shownDataFileName(std::string_view name) {
    const std::string given(name);
    const std::string_view folder = getSrcPath();
    // A path already in the data folder (a file gone from it, say) is shown from there.
    const std::string found = existFile(given.c_str()) || startsWithFolder(given, folder)
                                  ? given
                                  : joinDataPath(joinDataPath(folder, "game"), given);
    if (!startsWithFolder(found, folder)) return given;
    std::string_view rest = std::string_view(found).substr(folder.size());
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
        rest.remove_prefix(1);
    return std::string(rest);
}

void reportDataFileError(std::string_view name, std::string_view reason) {
    ++gErrors;
    std::string text = shownDataFileName(name);
    if (gOnceDepth > 0 && !gNamedOnce.insert(text).second) return;
    text.append(": ").append(reason).append("\n");
    showErrorMessage(text.c_str());
}

OneReportPerFile::OneReportPerFile() {
    ++gOnceDepth;
}

OneReportPerFile::~OneReportPerFile() {
    if (--gOnceDepth == 0) gNamedOnce.clear();
}

int dataFileErrorCount() {
    return gErrors;
}
