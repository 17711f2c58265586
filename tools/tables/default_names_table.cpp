/*
 * Turns the default names source into fixed-size cp932 name records. Each row line from rowLines
 * is checked for a one-digit category and a name, then converted to cp932. It must convert back to
 * the same UTF-8 and is padded by padName. It is dropped with a message if its cp932 bytes repeat
 * an earlier name. Errors accumulate, so one pass reports every bad line.
 */
#include "tables/default_names_table.h"

#include <set>

#include "platform/sys/cp932.h"
#include "tables/source_table.h"

namespace tables {

namespace {

// Copies the bytes and fills the remainder with two-byte full-width spaces; if an odd number of
// bytes is left over, the last one is an ASCII space.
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

} // namespace

bool readDefaultNames(std::string_view text, std::vector<DefaultName>& out,
                      std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    std::set<std::string> seen;
    for (const SourceLine& line : rowLines(text)) {
        const std::string where = std::string(kDefaultNamesSource) + ":" + std::to_string(line.number) + ": ";
        // The name is the rest of the line after the category's tab.
        const auto fields = splitFields(line.text);
        const std::string_view category = fields[0];
        if (fields.size() < 2 || category.size() != 1 || category[0] < '0' ||
            category[0] >= '0' + kDefaultNameCategories) {
            errors.push_back(where + "expected a category 0-7, a tab and a name");
            continue;
        }
        // substr(2) relies on the check above: the category is one character and is followed by
        // the tab.
        const std::string utf8(line.text.substr(2));
        const std::string cp932 = utf8ToCp932(utf8);
        DefaultName e{category[0] - '0', {}};
        // A round trip that does not give back the same UTF-8 means some character has no cp932
        // form.
        if (cp932ToUtf8(cp932) != utf8 || !padName(cp932, e.name)) {
            errors.push_back(where + "a name is 1 to 12 bytes of cp932");
            continue;
        }
        // Duplicates are compared by their cp932 bytes before padding, and the first line with a
        // name is the one kept.
        if (!seen.insert(cp932).second) {
            errors.push_back(where + "the name is already in the list");
            continue;
        }
        out.push_back(e);
    }
    return errors.size() == before;
}

} // namespace tables
