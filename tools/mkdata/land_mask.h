// The land mask of the strategic map (content/geography/landmask.txt) and its projection, shared by
// the makers that derive the movement map and the map pictures and by their tests.
//
// The text: a comment line "# ...", then "size COLUMNS ROWS", "west LONGITUDE", "north LATITUDE",
// "south LATITUDE", then one line per map row, north first. A row is a sequence of tokens separated
// by blanks: a token "D*N" is N cells of the hex digit D, any other token is one cell per hex digit.
// A digit is the land in the cell in fifteenths: 0 all water, F all land.
//
// The necks (content/geography/necks.tsv): cells that the makers take as wholly land, where the
// mask's cells of partly water part one land whose bases a player sees joined (an isthmus or a
// narrow neck narrower than a cell, a lake district). One cell a line: x, y and the land it joins,
// tab-separated. The mask's own file stays as its recipe made it; every maker reads the mask with
// the necks mended (readLandMask, move_map.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "tables/source_table.h"

namespace geography {

inline constexpr const char* kLandMaskSource = "geography/landmask.txt";
inline constexpr const char* kNecksSource = "geography/necks.tsv";
inline constexpr int kMapColumns = 800;
inline constexpr int kMapRows = 400;
inline constexpr int kFullLand = 15;

struct MapPosition {
    double x = 0; // columns from the west edge, fractional
    double y = 0; // rows from the north edge, fractional
};

struct LandMask {
    double west = 0;                  // longitude of the west edge of column 0
    double north = 0;                 // latitude of the top edge of row 0
    double south = 0;                 // latitude of the bottom edge of the last row
    std::vector<std::uint8_t> levels; // kMapColumns x kMapRows, row-major

    // Land in fifteenths; x wraps east-west, y is clamped to the map.
    int level(int x, int y) const {
        x = ((x % kMapColumns) + kMapColumns) % kMapColumns;
        y = y < 0 ? 0 : (y >= kMapRows ? kMapRows - 1 : y);
        return levels[static_cast<std::size_t>(y * kMapColumns + x)];
    }
    double landFraction(int x, int y) const { return level(x, y) / double(kFullLand); }
    // Mostly land.
    bool isLand(int x, int y) const { return level(x, y) * 2 > kFullLand; }
    // Some land in the cell, and water in it or beside it: where a port can stand.
    bool isCoast(int x, int y) const {
        if (level(x, y) == 0) return false;
        if (level(x, y) < kFullLand) return true;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (level(x + dx, y + dy) < kFullLand) return true;
        return false;
    }

    // The map position of a longitude and latitude (degrees, east and north positive).
    MapPosition toMap(double longitude, double latitude) const {
        double x = std::fmod(longitude - west, 360.0);
        if (x < 0) x += 360.0;
        const double top = mercator(north), bottom = mercator(south);
        return {x * kMapColumns / 360.0, (top - mercator(latitude)) / (top - bottom) * kMapRows};
    }
    // The latitude at a fractional row.
    double latitudeAt(double y) const {
        const double top = mercator(north), bottom = mercator(south);
        const double m = top + (bottom - top) * y / kMapRows;
        return (2 * std::atan(std::exp(m)) - std::numbers::pi / 2) * 180 / std::numbers::pi;
    }

    static double mercator(double latitude) {
        return std::log(std::tan(std::numbers::pi / 4 + latitude * std::numbers::pi / 360));
    }
};

namespace detail {

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline bool parseNumber(std::string_view text, double& out) {
    std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && std::isfinite(out);
}

} // namespace detail

// Reads the mask text. False, with a message naming the line, on anything out of form: a wrong
// size, a missing field, a row of the wrong length, a bad digit or count.
inline bool parseLandMask(std::string_view text, LandMask& out, std::string& error) {
    out = LandMask{};
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    auto field = [&](std::size_t i, std::string_view key, std::string_view& value) {
        if (i >= lines.size() || !lines[i].starts_with(key) || lines[i].size() <= key.size() ||
            lines[i][key.size()] != ' ') {
            error =
                "line " + std::to_string(i + 1) + " of the fields should be \"" + std::string(key) + " ...\"";
            return false;
        }
        value = lines[i].substr(key.size() + 1);
        return true;
    };
    std::string_view value;
    if (!field(0, "size", value)) return false;
    if (value != std::to_string(kMapColumns) + " " + std::to_string(kMapRows)) {
        error = "the mask must be " + std::to_string(kMapColumns) + " x " + std::to_string(kMapRows);
        return false;
    }
    const struct {
        const char* key;
        double* target;
    } numbers[] = {{"west", &out.west}, {"north", &out.north}, {"south", &out.south}};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!field(i + 1, numbers[i].key, value)) return false;
        if (!detail::parseNumber(value, *numbers[i].target)) {
            error = std::string(numbers[i].key) + " is not a number";
            return false;
        }
    }
    if (!(out.north < 89 && out.south > -89 && out.south < out.north)) {
        error = "north and south must lie between the poles, north above south";
        return false;
    }
    if (lines.size() != 4 + static_cast<std::size_t>(kMapRows)) {
        error = std::to_string(lines.size() - 4) + " rows, not " + std::to_string(kMapRows);
        return false;
    }
    out.levels.reserve(static_cast<std::size_t>(kMapColumns) * kMapRows);
    for (int row = 0; row < kMapRows; ++row) {
        std::string_view line = lines[4 + static_cast<std::size_t>(row)];
        const std::size_t rowStart = out.levels.size();
        auto bad = [&](const std::string& why) {
            error = "row " + std::to_string(row) + ": " + why;
            return false;
        };
        while (!line.empty()) {
            auto blank = line.find(' ');
            auto token = line.substr(0, blank);
            line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
            if (token.empty()) continue;
            const auto star = token.find('*');
            std::size_t cells = out.levels.size() - rowStart;
            if (star != std::string_view::npos) {
                const int digit = star == 1 ? detail::hexDigit(token[0]) : -1;
                const auto countText = token.substr(star + 1);
                long count = 0;
                for (char c : countText) {
                    if (c < '0' || c > '9' || count > kMapColumns)
                        return bad("bad run \"" + std::string(token) + "\"");
                    count = count * 10 + (c - '0');
                }
                if (digit < 0 || countText.empty() || count < 1)
                    return bad("bad run \"" + std::string(token) + "\"");
                if (cells + static_cast<std::size_t>(count) > kMapColumns) return bad("more than 800 cells");
                out.levels.insert(out.levels.end(), static_cast<std::size_t>(count),
                                  static_cast<std::uint8_t>(digit));
            } else {
                if (cells + token.size() > kMapColumns) return bad("more than 800 cells");
                for (char c : token) {
                    const int digit = detail::hexDigit(c);
                    if (digit < 0) return bad("bad digit in \"" + std::string(token) + "\"");
                    out.levels.push_back(static_cast<std::uint8_t>(digit));
                }
            }
        }
        if (out.levels.size() - rowStart != kMapColumns)
            return bad(std::to_string(out.levels.size() - rowStart) + " cells, not 800");
    }
    return true;
}

// Makes the cells the necks' text names wholly land, and gives them (y * kMapColumns + x, in the
// text's order) where asked. False, with a message naming the line, on a line out of form (a cell
// off the map, no land named) or a cell the mask already holds as wholly land (the mask was made
// again and needs the line no more); the mask is then left as it was.
inline bool mendNecks(std::string_view text, LandMask& mask, std::string& error,
                      std::vector<std::size_t>* mended = nullptr) {
    std::vector<std::size_t> cells;
    for (const tables::SourceLine& line : tables::rowLines(text)) {
        const auto fields = tables::splitFields(line.text);
        int x = 0, y = 0;
        const std::string where = std::string(kNecksSource) + ":" + std::to_string(line.number) + ": ";
        if (fields.size() != 3 || !tables::parseIndex(fields[0], kMapColumns, x) ||
            !tables::parseIndex(fields[1], kMapRows, y) || fields[2].empty()) {
            error =
                where + "expected a cell x below 800, a tab, a cell y below 400, a tab and the land it joins";
            return false;
        }
        const std::size_t cell = static_cast<std::size_t>(y * kMapColumns + x);
        if (mask.levels[cell] == kFullLand || std::find(cells.begin(), cells.end(), cell) != cells.end()) {
            error = where + "cell " + std::to_string(x) + "," + std::to_string(y) + " is wholly land already";
            return false;
        }
        cells.push_back(cell);
    }
    for (std::size_t cell : cells)
        mask.levels[cell] = kFullLand;
    if (mended != nullptr) *mended = std::move(cells);
    return true;
}

} // namespace geography
