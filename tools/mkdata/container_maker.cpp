// Packed containers assembled from files under content/: each content/containers/NAME.list names
// the entry sources of game/NAME, one path (relative to content/) per line, in entry order.
// Blank lines and lines starting with '#' are skipped.
#include <string>

#include "content_registry.h"
#include "source_files.h"
#include "tables/source_table.h"

namespace {

bool makeContainers(mkdata::ContentContext& ctx) {
    constexpr std::string_view kSuffix = ".list";
    bool ok = true;
    for (const auto& manifest : mkdata::sourceFiles(ctx, "containers", kSuffix)) {
        mkdata::Bytes text;
        if (!ctx.readSource(manifest, text)) {
            ok = false;
            continue;
        }
        std::vector<mkdata::Bytes> entries;
        bool manifestOk = true;
        for (const tables::SourceLine& row : tables::rowLines(mkdata::textOf(text))) {
            const std::string line(row.text);
            const std::string where = manifest.filename().string() + ":" + std::to_string(row.number);
            if (!mkdata::isContentRelative(line)) {
                manifestOk = ctx.fail(where + ": " + line + " is not a path inside content/");
                continue;
            }
            mkdata::Bytes entry;
            if (!ctx.readSource(line, entry)) {
                manifestOk = ctx.fail(where + ": entry " + std::to_string(entries.size()) + " is missing");
                continue;
            }
            entries.push_back(std::move(entry));
        }
        std::string name = manifest.filename().string();
        name.resize(name.size() - kSuffix.size());
        if (manifestOk)
            ok = ctx.writeRederContainer(ctx.gameDir() / name, entries) && ok;
        else
            ok = false;
    }
    return ok;
}

} // namespace

QORV_CONTENT_MAKER(containers, makeContainers);
