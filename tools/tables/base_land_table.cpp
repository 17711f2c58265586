/*
 * Parses the base map text into one BaseLand per base. The text is a fixed size line, then for
 * each base a header naming its code and position, followed by 64 row lines. expandRow turns each
 * row line into 16 hex digits, and each digit sets four cells of that base's 64x64 land bitset,
 * most significant bit first. rowsLeft carries the state between lines: zero means the next
 * content line must be a base header, and any other value counts the rows still owed to the last
 * base.
 */
#include "tables/base_land_table.h"

#include <cstdio>

namespace tables {

namespace {

constexpr int kSide = kBaseMapSide;

// Only uppercase hex digits are accepted; lowercase letters return -1, which the caller reports as
// a malformed row.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A row of digits with runs written D*N.
bool expandRow(std::string_view line, std::string& digits) {
    digits.clear();
    while (!line.empty()) {
        const auto blank = line.find(' ');
        std::string_view token = line.substr(0, blank);
        line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
        if (token.empty()) continue;
        const auto star = token.find('*');
        if (star == std::string_view::npos) {
            digits += token;
            continue;
        }
        if (star != 1) return false;
        int count = 0;
        for (char c : token.substr(2)) {
            // Accumulation stops once count passes kSide, so the largest count that gets through
            // is 649 and a long digit string cannot overflow int.
            if (c < '0' || c > '9' || count > kSide) return false;
            count = count * 10 + (c - '0');
        }
        if (count == 0 || token.size() < 3) return false;
        digits.append(static_cast<std::size_t>(count), token[0]);
    }
    return true;
}

} // namespace

bool parseBaseLand(std::string_view text, std::vector<BaseLand>& out, std::string& error) {
    out.clear();
    int lineNo = 0;
    bool sized = false;
    int rowsLeft = 0;
    std::string digits;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (!sized) {
            // The size line must match exactly, single spaces included; any other map size is
            // rejected.
            if (line != "size 64 64") return bad("the first line must be \"size 64 64\"");
            sized = true;
            continue;
        }
        if (rowsLeft == 0) {
            if (!line.starts_with("base ")) return bad("expected \"base CODE X Y\"");
            BaseLand b;
            const std::string rest(line.substr(5));
            char code[4] = {};
            int x = -1, y = -1;
            char tail = 0;
            // The %c after the two numbers catches any trailing character, so a result of 4 (extra
            // text, even one trailing space) is rejected. %3s reads at most three characters, so a
            // longer code breaks the number reads that follow.
            if (std::sscanf(rest.c_str(), "%3s %d %d%c", code, &x, &y, &tail) != 3 || x < 0 || y < 0)
                return bad("expected \"base CODE X Y\"");
            b.code = code;
            b.x = x;
            b.y = y;
            out.push_back(std::move(b));
            rowsLeft = kSide;
            continue;
        }
        if (!expandRow(line, digits) || digits.size() != kSide / 4)
            return bad("a row must hold 16 hex digits");
        // Rows fill from top to bottom: with rowsLeft at 64 the row is 0. Digit i covers columns
        // 4i to 4i+3, so digit 'A' (1010) at i=0 sets columns 0 and 2 of that row.
        const int row = kSide - rowsLeft;
        for (int i = 0; i < kSide / 4; ++i) {
            const int v = hexDigit(digits[static_cast<std::size_t>(i)]);
            if (v < 0) return bad("a row must hold 16 hex digits");
            for (int bit = 0; bit < 4; ++bit)
                out.back().land[static_cast<std::size_t>(row * kSide + i * 4 + bit)] = (v & (8 >> bit)) != 0;
        }
        --rowsLeft;
    }
    // An empty text, a text with only the size line, or one cut off partway through a base all
    // fail here.
    if (!sized || rowsLeft != 0 || out.empty()) {
        error = "the file ends before its last base's rows";
        return false;
    }
    return true;
}

} // namespace tables
