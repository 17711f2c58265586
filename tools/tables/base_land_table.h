// The land of each base's battle map (content/geography/basemaps.txt, made by
// tools/geography/make-basemaps.sh), read the same way by the terrain maker and its tests.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

inline constexpr const char* kBaseMapsSource = "geography/basemaps.txt";
inline constexpr int kBaseMapSide = 64;
inline constexpr int kBaseMapCells = kBaseMapSide * kBaseMapSide;

struct BaseLand {
    std::string code;
    int x = 0, y = 0;
    std::bitset<kBaseMapCells> land; // cell y * 64 + x
};

// Reads the text: "size 64 64", then for each base "base CODE X Y" and 64 rows of 16 hex digits
// (bit 3 of the first digit is column 0), runs written D*N. False, with a message naming the line,
// on anything out of form.
bool parseBaseLand(std::string_view text, std::vector<BaseLand>& out, std::string& error);

} // namespace tables
