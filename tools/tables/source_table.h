// The tab-separated source tables of content/ as the content tools read them: lines, fields split at tabs, a
// header line naming the columns, and numbers. Each table keeps its own rules and messages on top.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tables {

// The lines of a text, without their ends (LF, or CR LF); a final empty line is dropped.
std::vector<std::string_view> splitLines(std::string_view text);

// A line that carries a row: its number in the file (from 1) and its text.
struct SourceLine {
    int number = 0;
    std::string_view text;
};
// The lines of a table: blank lines and lines starting with '#' are left out.
std::vector<SourceLine> rowLines(std::string_view text);

// The fields of a line, split at every separator: n separators give n + 1 fields.
std::vector<std::string_view> splitFields(std::string_view line, char separator = '\t');
// The same as strings.
std::vector<std::string> splitTabs(std::string_view line);

// A table with a header line: the first row line names the columns, every further one is a row
// of as many fields as it has (the table's reader decides how many it needs).
struct Table {
    std::vector<std::string> header;
    int headerLine = 0;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lineOf; // source line of each row, for messages

    // The first column of the name, -1 for none.
    int column(std::string_view name) const;
};
// False with "no header line" when the text has no row line at all.
bool parseTable(std::string_view text, Table& out, std::string& error);

// A whole field as an integer in the base (10 or 16): digits only, '-' before them for a
// negative number; no spaces, no '+', no prefix.
bool parseInteger(std::string_view text, long long& out, int base = 10);
// A decimal integer from lo to hi.
bool parseInteger(std::string_view text, long long lo, long long hi, long long& out);
// A decimal integer from 0 to limit - 1: a number, index or cell coordinate below a limit.
bool parseIndex(std::string_view text, int limit, int& out);
// A whole field as a real number, in the C locale.
bool parseReal(std::string_view text, double& out);

} // namespace tables
