/*
 * Provides what the data modules share: the report for a failed range check, the ModuleTable byte
 * block with its single snapshot, and the raw and ring block readers and writers of the save file.
 * Every loader reads into a scratch buffer and copies into the table only after all checks pass,
 * so a short or bad file leaves the table unchanged. The ring pair is built on the raw block pair:
 * a 4-byte index block is written first, then the ring bytes. gSaveVersion goes back to the
 * current version whenever the Values reset stage runs.
 */
#include "data/data_module.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/error_report.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"

BYTE gSaveVersion = kCurrentSaveVersion;
const StateReset kStateReset(ResetStage::Values, [] { gSaveVersion = kCurrentSaveVersion; });

void reportRange(std::string_view kind, std::string_view accessor) {
    std::string text;
    // The 3 extra bytes are "(", ")" and the newline; for example, a 4-byte kind and a 6-byte
    // accessor reserve 13.
    text.reserve(kind.size() + accessor.size() + 3);
    text.append(kind).append("(").append(accessor).append(")\n");
    // sj() keeps each distinct message once, so repeated reports cost no further memory.
    showErrorMessage(sj(text));
}

bool ModuleTable::allocate(std::size_t size) {
    try {
        // assign zeroes every byte and replaces any earlier block; on bad_alloc the block is
        // cleared so that allocated() reports false.
        bytes_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        bytes_.clear();
        return false;
    }
    return true;
}

bool ModuleTable::release() {
    if (bytes_.empty()) return false;
    // Swapping with an empty vector gives the memory back, which clear() would keep; any snapshot
    // is dropped along with the block.
    std::vector<BYTE>().swap(bytes_);
    std::vector<BYTE>().swap(snapshot_);
    snapshotHeld_ = false;
    return true;
}

void ModuleTable::snap(int mode, int restore, std::size_t offset, std::size_t length) {
    if (mode == 1) {
        // Written as length > size - offset so that offset + length cannot overflow; offset equal
        // to size with length 0 takes an empty snapshot. A request out of range leaves any earlier
        // snapshot in place.
        if (offset > bytes_.size() || length > bytes_.size() - offset) return;
        try {
            snapshot_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                             bytes_.begin() + static_cast<std::ptrdiff_t>(offset + length));
        } catch (const std::bad_alloc&) {
            // A snapshot is working memory like any other: running out ends the game.
            abortGameOnError();
        }
        snapshotOffset_ = offset;
        snapshotHeld_ = true;
        return;
    }
    // Without a snapshot the other modes do nothing, so a second restore or drop is ignored.
    if (!snapshotHeld_) return;
    // The copy back is skipped, but the snapshot still dropped, when it no longer fits the block,
    // for example after allocate gave the table a smaller size.
    if (restore == 1 && snapshotOffset_ + snapshot_.size() <= bytes_.size())
        std::copy(snapshot_.begin(), snapshot_.end(),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(snapshotOffset_));
    std::vector<BYTE>().swap(snapshot_);
    snapshotHeld_ = false;
}

int loadRawBlock(HANDLE file, std::span<BYTE> table) {
    if (table.empty()) return 0;
    std::vector<BYTE> scratch(table.size());
    const auto got = readDataFile(file, scratch.data(), static_cast<DWORD>(scratch.size()));
    // Any count short of the block's size returns 0 and leaves the table untouched.
    if (got != scratch.size()) return 0;
    std::copy(scratch.begin(), scratch.end(), table.begin());
    return 1;
}

int saveRawBlock(HANDLE file, std::span<const BYTE> table) {
    if (table.empty()) return 0;
    return writeDataFile(file, table.data(), static_cast<DWORD>(table.size())) != 0 ? 1 : 0;
}

int saveIndexedRing(HANDLE file, std::span<const BYTE> ring, WORD first, WORD second) {
    std::array<BYTE, 4> indices{};
    storeLe16(indices.data(), first);
    storeLe16(indices.data() + 2, second);
    // When the index block fails, the ring is never written.
    if (saveRawBlock(file, indices) == 0) return 0;
    return saveRawBlock(file, ring);
}

int loadIndexedRing(HANDLE file, std::span<BYTE> ring, WORD count, std::size_t recordSize,
                    bool (*validRecord)(const BYTE* record), WORD& first, WORD& second) {
    std::array<BYTE, 4> indices{};
    std::vector<BYTE> scratch(ring.size());
    if (loadRawBlock(file, indices) == 0 || loadRawBlock(file, scratch) == 0) return 0;
    const WORD loadedFirst = loadLe16(indices.data());
    const WORD loadedSecond = loadLe16(indices.data() + 2);
    if (loadedFirst >= count || loadedSecond >= count) return 0;
    for (WORD n = 0; n < count; ++n) {
        // Record n starts at n * recordSize in a scratch buffer of ring.size() bytes, so count *
        // recordSize must not exceed ring.size().
        if (!validRecord(scratch.data() + static_cast<std::size_t>(n) * recordSize)) return 0;
    }
    std::copy(scratch.begin(), scratch.end(), ring.begin());
    first = loadedFirst;
    second = loadedSecond;
    return 1;
}
