// Default ship names: content/names/default_names.tsv (category, tab, name) becomes
// game/defname.ktq through the game's own writer. Names are padded to 12 bytes with full-width
// spaces; a name that is too long, outside cp932, repeated, or a category out of range fails the
// build, as does a list too long for the progress flags that mark the names given.
#include <algorithm>
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/default_names.h"
#include "source_files.h"
#include "tables/default_names_table.h"

namespace {

using Entry = tables::DefaultName;

bool makeDefaultNames(mkdata::ContentContext& ctx) {
    mkdata::Bytes text;
    if (!ctx.readSource(tables::kDefaultNamesSource, text)) return false;
    std::vector<Entry> entries;
    std::vector<std::string> errors;
    const bool ok = tables::readDefaultNames(mkdata::textOf(text), entries, errors);
    for (const std::string& error : errors)
        ctx.fail(error);
    if (!ok) return false;
    if (entries.size() >= kDefaultNameLimit) return ctx.fail("more names than progress flags to mark them");

    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.category < b.category; });
    DefaultNameFile file;
    for (int c = 0; c < kDefaultNameCategories; ++c)
        file.starts[c] = static_cast<WORD>(
            std::find_if(entries.begin(), entries.end(), [c](const Entry& e) { return e.category >= c; }) -
            entries.begin());
    for (const Entry& e : entries)
        file.names.push_back(e.name);
    const std::vector<BYTE> bytes = encodeDefaultNames(file);
    if (!checkDefaultNameHeader(bytes, nullptr)) return ctx.fail("the file would not load");
    return ctx.writeGameFile("defname.ktq", bytes);
}

} // namespace

QORV_CONTENT_MAKER(defaultnames, makeDefaultNames);
