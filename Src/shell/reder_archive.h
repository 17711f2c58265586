// Packed data containers ("REDER Ver1.00"): numbered entries, each stored raw or run-length coded.
// The pure functions check every size and offset against the bytes they are given; the game's
// loaders read one entry at a time through DiskFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Class/ptr_array.h"
#include "platform/win/types.h"

inline constexpr char kRederMagic[] = "REDER Ver1.00";
inline constexpr std::size_t kRederHeaderSize = 20;
inline constexpr std::size_t kRederDirEntrySize = 16;
// No entry of the game comes near this; a directory that claims more is damaged, not a reason to
// allocate gigabytes.
inline constexpr std::uint32_t kRederMaxEntrySize = 64u << 20;

enum RederMethod : std::uint8_t { kRederByteCode = 0, kRederWordCode = 1, kRederStored = 2 };

struct RederDirEntry {
    std::uint8_t method = kRederStored; // the low byte of the stored 32-bit field
    std::uint32_t unpackedSize = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t offset = 0;
};

enum class RederError {
    None,
    BadMagic,       // not a container
    Truncated,      // header or directory cut short
    NoSuchEntry,    // entry number outside the directory
    BadEntry,       // directory entry inconsistent: unknown method, sizes that cannot go together
    TooLarge,       // a size beyond kRederMaxEntrySize
    OutsideFile,    // stored bytes reach past the end of the file
    BadCode,        // the code does not give exactly the unpacked size
    TooManyEntries, // encoder: more than 65,535 entries or a file past 4 GB
};

// An English description for tools and logs.
const char* rederErrorText(RederError error);

// 1 when the 20-byte header's magic is "REDER Ver1.00" (compared as NUL-terminated text).
int isRederHeader(const void* header);

// Entry count of a container held in memory; checks the magic and that the directory fits.
RederError parseRederHeader(std::span<const std::uint8_t> file, std::uint16_t& count);

// Reads directory entry n from 16 bytes.
RederDirEntry parseRederDirEntry(std::span<const std::uint8_t, kRederDirEntrySize> bytes);

// Checks an entry's sizes against each other and the limits; fileSize 0 skips the file-size check
// (the game's reader checks it by the length of what it reads instead).
RederError checkRederDirEntry(const RederDirEntry& entry, std::uint64_t fileSize);

// Decodes the stored bytes of a checked entry into exactly entry.unpackedSize bytes.
RederError decodeRederData(const RederDirEntry& entry, std::span<const std::uint8_t> packed,
                           std::vector<std::uint8_t>& out);

// Directory entry n of a container held in memory, checked against the file.
RederError readRederDirEntry(std::span<const std::uint8_t> file, int n, RederDirEntry& entry);

// Entry n of a container held in memory, unpacked.
RederError decodeRederEntry(std::span<const std::uint8_t> file, int n, std::vector<std::uint8_t>& out);

// Builds a container of the given entries, in order, each with the method that stores it smallest
// (stored when coding gains nothing). Returns TooManyEntries when the format cannot hold them.
RederError encodeRederArchive(std::span<const std::vector<std::uint8_t>> entries,
                              std::vector<std::uint8_t>& out);

// One loaded entry: the unpacked bytes, or a device bitmap when isBitmap is 1.
struct RederEntry {
    std::vector<std::uint8_t> data; // the unpacked bytes
    std::uint32_t unpackedSize = 0;
    std::uint32_t packedSize = 0;
    std::uint8_t method = kRederStored;
    std::uint8_t isBitmap = 0; // 1: bitmap holds the entry, data is empty
    HBITMAP bitmap = nullptr;  // owned when isBitmap is 1

    RederEntry() = default;
    RederEntry(const RederEntry&) = delete;
    RederEntry& operator=(const RederEntry&) = delete;
    ~RederEntry();
};

void initRederEntry(RederEntry* entry);
// Frees what the entry holds and empties it (sizes 0, method 2, flag 0).
void resetRederEntry(RederEntry* entry);
void freeRederEntry(RederEntry* entry); // as the destructor
// A heap entry for lists, and its deleting destructor.
RederEntry* newRederEntry();
void deleteRederEntry(RederEntry* entry);

// Loads entry n of the container fileName (the data-file lookup applies; a missing file gets the
// fatal retry box). Returns the entry's data, or null: wrong magic, n outside the directory, a
// damaged or empty entry, or a read answered with abort or ignore. The directory is checked
// against the file's size before anything is read or allocated.
std::uint8_t* loadRederEntry(RederEntry* entry, const char* fileName, int n);

// The entries of the container fileName (the data-file lookup applies, without the disk error box),
// from its header alone: -1 when it does not open or is no container whose directory fits the file.
int rederEntryCount(const char* fileName);

// Loads entry n, a whole BMP file, as a device bitmap realised with the game palette. With
// returnOnly 0 the entry keeps the bitmap (isBitmap 1) and deletes it when freed; otherwise the
// caller owns it and the entry is left empty. Null when the entry does not load or is not a sound
// BMP image.
HBITMAP loadRederBitmap(RederEntry* entry, const char* fileName, int n, int returnOnly);

// A list of loaded entries that the list owns, kept in a PtrArray.
struct RederEntryList {
    PtrArray items;

    RederEntryList() = default;
    RederEntryList(const RederEntryList&) = delete;
    RederEntryList& operator=(const RederEntryList&) = delete;
    ~RederEntryList();
};

// Reloads the entry in slot i, or (i = -1, beyond the end, or an empty slot) appends a new entry.
std::uint8_t* loadRederListEntry(RederEntryList* list, int i, const char* fileName, int n);
HBITMAP loadRederListBitmap(RederEntryList* list, int i, const char* fileName, int n);
// The entry of slot i by number, or null.
RederEntry* getRederListEntry(RederEntryList* list, int i);
// Deletes the entry of slot i and marks the slot empty; -1 deletes every entry and empties the list.
void releaseRederListEntry(RederEntryList* list, int i);
void freeRederEntryList(RederEntryList* list);
