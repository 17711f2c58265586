// The default ship names source (content/names/default_names.tsv): a category 0-7, a tab and the
// name (the rest of the line) a line; blank lines and lines starting with "#" are skipped.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/default_names.h"

namespace tables {

inline constexpr const char* kDefaultNamesSource = "names/default_names.tsv";

struct DefaultName {
    int category;
    std::array<BYTE, kDefaultNameSize> name; // cp932, padded with full-width spaces
};

// The names in source order. A name that is too long, outside cp932 or repeated, or a category out
// of range, adds a message naming the file and line to errors and leaves the line out; true when
// there was none.
bool readDefaultNames(std::string_view text, std::vector<DefaultName>& out, std::vector<std::string>& errors);

} // namespace tables
