// Default ship names: content/names/default_names.tsv (category, tab, name) becomes
// game/defname.ktq through the game's own writer. Names are padded to 12 bytes with full-width
// spaces; a name that is too long, outside cp932, repeated, or a category out of range fails the
// build, as does a list too long for the progress flags that mark the names given.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "content_registry.h"
#include "data/default_names.h"
#include "platform/sys/cp932.h"
#include "source_files.h"
#include "tables/source_table.h"

namespace {

struct Entry {
    int category;
    std::array<BYTE, kDefaultNameSize> name;
};

bool padName(const std::string& cp932, std::array<BYTE, kDefaultNameSize>& out) {
    if (cp932.empty() || cp932.size() > kDefaultNameSize) return false;
    std::size_t i = 0;
    for (; i < cp932.size(); ++i)
        out[i] = static_cast<BYTE>(cp932[i]);
    for (; i + 2 <= kDefaultNameSize; i += 2) {
        out[i] = 0x81; // full-width space
        out[i + 1] = 0x40;
    }
    if (i < kDefaultNameSize) out[i] = ' ';
    return true;
}

bool makeDefaultNames(mkdata::ContentContext& ctx) {
    const std::string sourceName = "names/default_names.tsv";
    mkdata::Bytes text;
    if (!ctx.readSource(sourceName, text)) return false;
    std::vector<Entry> entries;
    std::set<std::string> seen;
    bool ok = true;
    for (const tables::SourceLine& line : tables::rowLines(mkdata::textOf(text))) {
        const std::string where = sourceName + ":" + std::to_string(line.number) + ": ";
        // The name is the rest of the line after the category's tab.
        const auto fields = tables::splitFields(line.text);
        const std::string_view category = fields[0];
        if (fields.size() < 2 || category.size() != 1 || category[0] < '0' ||
            category[0] >= '0' + kDefaultNameCategories) {
            ok = ctx.fail(where + "expected a category 0-7, a tab and a name");
            continue;
        }
        const std::string utf8(line.text.substr(2));
        const std::string cp932 = utf8ToCp932(utf8);
        Entry e{category[0] - '0', {}};
        if (cp932ToUtf8(cp932) != utf8 || !padName(cp932, e.name)) {
            ok = ctx.fail(where + "a name is 1 to 12 bytes of cp932");
            continue;
        }
        if (!seen.insert(cp932).second) {
            ok = ctx.fail(where + "the name is already in the list");
            continue;
        }
        entries.push_back(e);
    }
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
