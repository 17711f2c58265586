/*
 * Provides the line, field and number parsing that the table readers build on. splitLines cuts
 * text into lines, and rowLines drops blank and '#' lines while keeping file line numbers.
 * splitFields and splitTabs cut a row at tabs, and parseTable takes the first remaining line as
 * its header. The views returned by splitLines, rowLines and splitFields point into the caller's
 * text, which must outlive them.
 */
#include "tables/source_table.h"

#include <charconv>
#include <locale>
#include <sstream>
#include <system_error>
#include <utility>

namespace tables {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // The loop ends when nothing is left, so "a\r\nb\n" gives "a" and "b" with no empty third
    // line, while "a\n\nb" keeps its empty middle line.
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::vector<SourceLine> rowLines(std::string_view text) {
    std::vector<SourceLine> out;
    int number = 0;
    for (const std::string_view line : splitLines(text)) {
        // Counts every line, skipped ones too, so messages cite the file's own line numbers.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        out.push_back({number, line});
    }
    return out;
}

std::vector<std::string_view> splitFields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    // An empty line gives one empty field, and "a\t\tb" gives "a", "" and "b".
    while (true) {
        const auto at = line.find(separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return fields;
        line.remove_prefix(at + 1);
    }
}

std::vector<std::string> splitTabs(std::string_view line) {
    std::vector<std::string> out;
    for (const std::string_view field : splitFields(line))
        out.emplace_back(field);
    return out;
}

int Table::column(std::string_view name) const {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

bool parseTable(std::string_view text, Table& out, std::string& error) {
    // Resets out first, so a failed parse leaves an empty table.
    out = Table{};
    for (const SourceLine& line : rowLines(text)) {
        auto fields = splitTabs(line.text);
        if (out.header.empty()) {
            out.header = std::move(fields);
            out.headerLine = line.number;
            continue;
        }
        out.rows.push_back(std::move(fields));
        out.lineOf.push_back(line.number);
    }
    if (out.header.empty()) {
        error = "no header line";
        return false;
    }
    return true;
}

bool parseInteger(std::string_view text, long long& out, int base) {
    const char* end = text.data() + text.size();
    long long value = 0;
    const auto [stop, failure] = std::from_chars(text.data(), end, value, base);
    // from_chars rejects leading spaces, '+' and out-of-range values, and stop != end rejects
    // trailing text such as "12x"; out is written only on success.
    if (text.empty() || failure != std::errc() || stop != end) return false;
    out = value;
    return true;
}

bool parseInteger(std::string_view text, long long lo, long long hi, long long& out) {
    long long value = 0;
    if (!parseInteger(text, value) || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool parseIndex(std::string_view text, int limit, int& out) {
    long long value = 0;
    // hi is computed in long long: with a limit of 2, "1" passes and "2" fails, and a limit of 0
    // accepts nothing.
    if (!parseInteger(text, 0, static_cast<long long>(limit) - 1, value)) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseReal(std::string_view text, double& out) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    // eof() demands that the whole field be read, so "1.5x" or a trailing space fails, though
    // operator>> still skips leading spaces.
    return static_cast<bool>(in >> out) && in.eof();
}

} // namespace tables
