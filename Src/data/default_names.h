// Default ship names from "defname.ktq": eight categories of 12-byte cp932 names padded with
// full-width spaces. Progress flag defaultNameFlag(n) marks name n as given; the name input dialog
// offers the free names, and the free class names, of a unit kind's categories.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/progress_flags.h"
#include "platform/win/types.h"

inline constexpr WORD kDefaultNameCategories = 8;
inline constexpr std::uint32_t kDefaultNameSize = 12;
inline constexpr std::uint32_t kDefaultNameHeaderSize = 18;
// Progress flags end at 1023, so a file holds fewer names than this.
inline constexpr WORD kDefaultNameLimit =
    static_cast<WORD>(kProgressFlagCount - flagNumber(ProgressFlag::DefaultNameFirst));

// The file's contents: the first entry of each category and the names in entry order.
struct DefaultNameFile {
    std::array<WORD, kDefaultNameCategories> starts{};
    std::vector<std::array<BYTE, kDefaultNameSize>> names;
};

// The file's bytes; the header's count is the number of names.
std::vector<BYTE> encodeDefaultNames(const DefaultNameFile& file);
// Checks the header: fewer than 524 names, category starts in order and within the count. The
// reason in *error (UTF-8) when it fails.
bool checkDefaultNameHeader(std::span<const BYTE> header, std::string* error);

// Reads the file (1). A damaged file is reported and nothing is loaded (0).
[[nodiscard]] int loadDefaultNames();
void freeDefaultNames();
// Entry n (12 bytes, no terminator); null when no file is loaded or n is past its names.
const BYTE* getDefaultName(WORD n);
WORD getDefaultNameCount();

// The categories a unit kind draws its names from, in the order offered; the count (0 for kinds
// that are neither surface ships nor submarines).
int getDefaultNameCategories(BYTE kind, std::span<BYTE, 3> out);
// The numbers of the free names of the kind's categories, category by category; the count. It
// stops when the array is full; an empty array only counts. Needs the file loaded.
int listDefaultNames(BYTE kind, std::span<WORD> out);
// The numbers of the names whose class name (the name and "型") no ship type bears yet.
int listDefaultClassNames(BYTE kind, std::span<WORD> out);
// Marks the names already borne by country 0's troops and ship production lines as given, and
// clears the marks of the rest.
void markUsedDefaultNames();
