/*
 * Loads defname.ktq into the single file-wide gNames, serves its entries by number, and lists the
 * free names and free class names of a unit kind's categories. The file holds eight u16 category
 * starts and a u16 count, 18 bytes in all, followed by count 12-byte entries. loadDefaultNames
 * checks the header before reading the entries and fills gNames only after every read succeeds.
 * freeDefaultNames empties it, as does the Values reset stage. markUsedDefaultNames loads the file
 * itself, rebuilds each entry's flag from country 0's troop and production-line names, then frees
 * the names again.
 */
#include "data/default_names.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "data/data_module.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/list_out.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"

namespace {

constexpr const char* kDefaultNameFile = "defname.ktq";
// The count follows the eight 2-byte starts, at offset 16; together they make the 18-byte header.
constexpr std::uint32_t kCountOffset = kDefaultNameCategories * 2;

// The names read for the current use; empty when none is loaded.
struct LoadedNames {
    bool loaded = false;
    std::array<WORD, kDefaultNameCategories> starts{};
    WORD count = 0;
    std::vector<BYTE> entries;
};
LoadedNames gNames;
const StateReset kStateReset(ResetStage::Values, [] { freeDefaultNames(); });

// Surface kinds 0x80-0x91 by class, and the categories of each class.
constexpr BYTE kSurfaceClass[18] = {2, 2, 0, 1, 1, 3, 4, 5, 5, 2, 2, 0, 3, 4, 5, 0, 5, 2};
// Only the first count slots of categories are used; the slots after them are zero.
struct ClassCategories {
    BYTE count;
    BYTE categories[3];
};
constexpr ClassCategories kClassCategories[6] = {
    {3, {0, 2, 3}}, {2, {0, 1, 0}}, {2, {2, 3, 0}}, {2, {3, 4, 0}}, {1, {4, 0, 0}}, {1, {5, 0, 0}},
};

// A category runs up to the next category's start, and the last one (7) up to the name count. For
// example, with starts 0 and 5, category 0 covers entries 0-4. The header check keeps starts
// non-decreasing and no larger than count, so the ranges stay inside the entries.
WORD categoryEnd(WORD category) {
    return category + 1 < kDefaultNameCategories ? gNames.starts[category + 1] : gNames.count;
}

int visibleLength(const BYTE* text, int limit) {
    return breakTextLine(reinterpret_cast<const char*>(text), limit);
}

// Every entry of the kind's categories in offer order, handed to take until it gives false.
template <typename Take> void forEachEntryOfKind(BYTE kind, Take take) {
    // With nothing loaded no entry is visited, so both list functions return 0.
    if (!gNames.loaded) return;
    std::array<BYTE, 3> categories{};
    const int n = getDefaultNameCategories(kind, categories);
    for (int i = 0; i < n; ++i)
        for (WORD e = gNames.starts[categories[i]]; e < categoryEnd(categories[i]); ++e)
            if (!take(e)) return;
}

// Marks the first entry that a name of nameLimit bytes is, padding aside; entryLengths holds each
// entry's visible length.
void markEntryOf(const BYTE* name, int nameLimit, std::span<const int> entryLengths) {
    // A null name is skipped without marking anything.
    if (name == nullptr) return;
    const int length = visibleLength(name, nameLimit);
    for (WORD e = 0; e < gNames.count; ++e) {
        const BYTE* entry = gNames.entries.data() + e * kDefaultNameSize;
        // Lengths must match exactly before the bytes are compared, so one name cannot match a
        // longer entry that begins with it. Only the first equal entry is marked, even if the file
        // repeats a name.
        if (entryLengths[e] == length && std::memcmp(entry, name, length) == 0) {
            setUDfGlobal(defaultNameFlag(e));
            return;
        }
    }
}

} // namespace

std::vector<BYTE> encodeDefaultNames(const DefaultNameFile& file) {
    // For example, 3 names take 18 + 3 * 12 = 54 bytes.
    std::vector<BYTE> bytes(kDefaultNameHeaderSize + file.names.size() * kDefaultNameSize);
    for (WORD i = 0; i < kDefaultNameCategories; ++i)
        storeLe16(bytes.data() + 2 * i, file.starts[i]);
    storeLe16(bytes.data() + kCountOffset, static_cast<WORD>(file.names.size()));
    for (std::size_t n = 0; n < file.names.size(); ++n)
        std::copy(file.names[n].begin(), file.names[n].end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(kDefaultNameHeaderSize + n * kDefaultNameSize));
    return bytes;
}

bool checkDefaultNameHeader(std::span<const BYTE> header, std::string* error) {
    auto fail = [error](const char* why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (header.size() < kDefaultNameHeaderSize) return fail("the header is short");
    const WORD count = loadLe16(header.data() + kCountOffset);
    // The count must stay below kDefaultNameLimit so that every entry number has a
    // defaultNameFlag.
    if (count >= kDefaultNameLimit) return fail("too many names");
    WORD previous = 0;
    for (WORD i = 0; i < kDefaultNameCategories; ++i) {
        const WORD start = loadLe16(header.data() + 2 * i);
        // A start equal to count is allowed and makes that category, and every one after it,
        // empty.
        if (start < previous || start > count) return fail("category starts out of order or past the names");
        previous = start;
    }
    return true;
}

int loadDefaultNames() {
    // Freeing first means any failure below leaves no names loaded.
    freeDefaultNames();
    HANDLE file = nullptr;
    // Only a quiet open comes back without a file (the disk box otherwise retries or ends the game).
    if (openDataFile(&file, kDefaultNameFile, 0) != 1) {
        reportDataFileError(kDefaultNameFile, sj("読み込めません"));
        return 0;
    }
    std::array<BYTE, kDefaultNameHeaderSize> header{};
    const bool headerRead =
        readDataFile(file, header.data(), kDefaultNameHeaderSize) == kDefaultNameHeaderSize;
    // A damaged file offers no names rather than names read past its end or flags past the table.
    if (!headerRead || !checkDefaultNameHeader(header, nullptr)) {
        (void)closeDataFile(file); // opened for reading: its close cannot fail
        reportDataFileError(kDefaultNameFile, sj("デフォルト名称ファイルが壊れています"));
        return 0;
    }
    const WORD count = loadLe16(header.data() + kCountOffset);
    // The entries follow the header directly: count * 12 bytes.
    std::vector<BYTE> entries(static_cast<std::size_t>(count) * kDefaultNameSize);
    const DWORD want = static_cast<DWORD>(entries.size());
    // A file with no names skips the read and still loads, with every category empty.
    const bool entriesRead = want == 0 || readDataFile(file, entries.data(), want) == want;
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    if (!entriesRead) {
        reportDataFileError(kDefaultNameFile, sj("デフォルト名称ファイルが壊れています"));
        return 0;
    }
    // gNames is filled only here, after the header and entries were both read whole.
    for (WORD i = 0; i < kDefaultNameCategories; ++i)
        gNames.starts[i] = loadLe16(header.data() + 2 * i);
    gNames.count = count;
    gNames.entries = std::move(entries);
    gNames.loaded = true;
    return 1;
}

void freeDefaultNames() {
    gNames = LoadedNames{};
}

const BYTE* getDefaultName(WORD n) {
    if (!gNames.loaded || n >= gNames.count) return nullptr;
    return gNames.entries.data() + static_cast<std::size_t>(n) * kDefaultNameSize;
}

WORD getDefaultNameCount() {
    return gNames.count;
}

int getDefaultNameCategories(BYTE kind, std::span<BYTE, 3> out) {
    if (isSurfaceKind(kind)) {
        const BYTE shipClass =
            kind - 0x80 < static_cast<int>(std::size(kSurfaceClass)) ? kSurfaceClass[kind - 0x80] : 5;
        const ClassCategories& c = kClassCategories[shipClass];
        std::copy_n(c.categories, c.count, out.begin());
        return c.count;
    }
    if (isSubmarineKind(kind)) {
        // Kind 0x21 draws from category 7; every other submarine kind draws from category 6.
        out[0] = kind == 0x21 ? 7 : 6;
        return 1;
    }
    return 0;
}

int listDefaultNames(BYTE kind, std::span<WORD> out) {
    ListOut<WORD> list(out);
    forEachEntryOfKind(kind, [&](WORD e) {
        // Names already given are passed over without ending the walk.
        if (checkUDfGlobal(defaultNameFlag(e)) != 0) return true;
        // The walk ends when list.add gives false.
        return list.add(e);
    });
    return list.count();
}

int listDefaultClassNames(BYTE kind, std::span<WORD> out) {
    ListOut<WORD> list(out);
    const std::string suffix = sj("型");
    forEachEntryOfKind(kind, [&](WORD e) {
        const BYTE* entry = getDefaultName(e);
        std::string className(reinterpret_cast<const char*>(entry),
                              static_cast<std::size_t>(visibleLength(entry, kDefaultNameSize)));
        className += suffix;
        // Names for which checkNameUnique does not give 1 are passed over.
        if (checkNameUnique(className.c_str(), 0) != 1) return true;
        return list.add(e);
    });
    return list.count();
}

void markUsedDefaultNames() {
    // When the file cannot be loaded, every flag is left as it was.
    if (loadDefaultNames() != 1) return;
    // All flags are cleared first, so a name no longer borne by any troop or line becomes free
    // again.
    for (WORD e = 0; e < gNames.count; ++e)
        resetUDfGlobal(defaultNameFlag(e));
    // Each entry's visible length is computed once here rather than on every comparison in
    // markEntryOf.
    std::vector<int> lengths(gNames.count);
    for (WORD e = 0; e < gNames.count; ++e)
        lengths[e] = visibleLength(gNames.entries.data() + e * kDefaultNameSize, kDefaultNameSize);
    const WORD troops = getMaxTroop(0);
    for (WORD t = 0; t < troops; ++t)
        if (checkTDexistence(0, t) == 1) markEntryOf(pgetTDsName(0, t), kTroopNameSize, lengths);
    for (WORD line = 0; line < kProductionLines; ++line)
        if (getPLno(0, 0, line) != 0) markEntryOf(pgetPLname(0, line), kTroopNameSize, lengths);
    // The names are freed again afterwards, so anything that lists them must load the file once
    // more.
    freeDefaultNames();
}
