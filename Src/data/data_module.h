// What every data module shares: its table block, the snapshot copy, the range checks with their
// fixed messages, little-endian field access and the block forms of the save file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

// Reports "<kind>(<accessor>)\n" without a test, for checks that are not a plain bound.
void reportRange(std::string_view kind, std::string_view accessor);

// Range check of one index or value. Out of range, it reports "<kind>(<accessor>)\n" through
// showErrorMessage and gives false; the caller then returns its default and changes nothing.
// kind and accessor are UTF-8 source text; the message is shown in cp932. Inline: every accessor
// of every table passes here, and nearly always in range.
inline bool checkRange(std::uint32_t value, std::uint32_t bound, std::string_view kind,
                       std::string_view accessor) {
    if (value < bound) [[likely]]
        return true;
    reportRange(kind, accessor);
    return false;
}

// The kinds a country number out of range reports: the short form of the fleet, corps and list
// queries, the long form of the country and production tables.
inline constexpr std::string_view kCountryKind = "国番号";
inline constexpr std::string_view kCountryOutOfRange = "国番号が範囲外です";

// Little-endian fields inside a table's bytes.
inline std::uint16_t loadLe16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t loadLe32(const BYTE* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void storeLe16(BYTE* p, std::uint16_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline void storeLe32(BYTE* p, std::uint32_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// A field of width sizeof(T) (1, 2 or 4 bytes), for accessors generated from field tables.
template <typename T> T loadLe(const BYTE* p) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(*p);
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(loadLe16(p));
    else
        return static_cast<T>(loadLe32(p));
}

template <typename T> void storeLe(BYTE* p, T v) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
    if constexpr (sizeof(T) == 1)
        *p = static_cast<BYTE>(v);
    else if constexpr (sizeof(T) == 2)
        storeLe16(p, static_cast<std::uint16_t>(v));
    else
        storeLe32(p, static_cast<std::uint32_t>(v));
}

// Block layout version of the save file being read: 1-5 from the header's magic, 0 without a
// header. The loaders of the country group and the troop tables test it.
extern BYTE gSaveVersion;
inline constexpr BYTE kCurrentSaveVersion = 5;

// Raw blocks at the file's current position. load reads into a scratch copy first and replaces
// the table only when the whole block was read: it gives 1 then, 0 for a short file.
[[nodiscard]] int loadRawBlock(HANDLE file, std::span<BYTE> table);
// 1 when written; 0 for an empty block or a failed write. The file stays open either way: the pass
// that wrote it drops the unfinished file (discardDataFile), so the old one stays.
[[nodiscard]] int saveRawBlock(HANDLE file, std::span<const BYTE> table);

// A ring of records saved behind its two u16 indices: a 4-byte block {first, second}, then the
// ring whole. 1 when both were written.
[[nodiscard]] int saveIndexedRing(HANDLE file, std::span<const BYTE> ring, WORD first, WORD second);
// Reads what saveIndexedRing wrote for a ring of count records of recordSize bytes. The ring and
// the indices change only when both blocks were read whole, both indices are below count and
// every record passes validRecord: 1 then, else 0 and nothing changed.
[[nodiscard]] int loadIndexedRing(HANDLE file, std::span<BYTE> ring, WORD count, std::size_t recordSize,
                                  bool (*validRecord)(const BYTE* record), WORD& first, WORD& second);

// One module's table: a fixed-size byte block that is also its save-file image, and the snapshot
// copy that force-organisation dialogs take and may restore.
class ModuleTable {
  public:
    // Takes the block from the runtime allocator; false when memory is short, so that start-up can
    // stop instead of ending the program. The contents are zeroed either way: a table read before
    // anything was loaded then reads as empty rather than as leftover heap bytes.
    [[nodiscard]] bool allocate(std::size_t size);
    // False when there was nothing to free.
    bool release();
    bool allocated() const { return !bytes_.empty(); }

    BYTE* data() { return bytes_.data(); }
    const BYTE* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    std::span<BYTE> bytes() { return bytes_; }
    std::span<const BYTE> bytes() const { return bytes_; }

    // Snapshot of the bytes [offset, offset + length): mode 1 takes a fresh copy (dropping any
    // earlier one); any other mode copies it back when restore is 1, then drops it.
    void snap(int mode, int restore, std::size_t offset, std::size_t length);
    void snap(int mode, int restore) { snap(mode, restore, 0, size()); }
    bool hasSnapshot() const { return snapshotHeld_; }

  private:
    std::vector<BYTE> bytes_;
    std::vector<BYTE> snapshot_;
    std::size_t snapshotOffset_ = 0;
    bool snapshotHeld_ = false;
};
