/*
 * Lists, reads and checks content sources. sourceFiles gives a sorted listing, textOf views bytes
 * as text without copying, splitLines copies each line out of that view, and isContentRelative
 * screens paths named in sources.
 */
#include "source_files.h"

#include <algorithm>
#include <system_error>

#include "tables/source_table.h"

namespace mkdata {

std::vector<std::filesystem::path> sourceFiles(const ContentContext& ctx, std::string_view folder,
                                               std::string_view suffix) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    const auto dir = ctx.contentDir() / folder;
    if (!std::filesystem::is_directory(dir, ec)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // A file-system error makes is_regular_file report false, so that entry is skipped. The
        // strict length test rejects a file named only the suffix, such as ".txt".
        if (entry.is_regular_file(ec) && name.size() > suffix.size() && name.ends_with(suffix))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string_view textOf(const Bytes& text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::vector<std::string> splitLines(const Bytes& text) {
    std::vector<std::string> lines;
    // Each view points into text, so the lines are copied into strings that outlive it.
    for (const std::string_view line : tables::splitLines(textOf(text)))
        lines.emplace_back(line);
    return lines;
}

bool isContentRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    // Every component is checked, so even "a/../b", which stays inside, is refused.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace mkdata
