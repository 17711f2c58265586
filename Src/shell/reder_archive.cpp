/*
 * Reads, checks, decodes and builds REDER containers: a 20-byte header with the magic and a 16-bit
 * entry count at offset 16, then 16-byte directory entries, then the entry data. In-memory reads
 * go parseRederHeader, readRederDirEntry, checkRederDirEntry and decodeRederData, in that order.
 * The game's loaders take the same route one entry at a time through DiskFile and keep the result
 * in a RederEntry, or in a device bitmap for BMP entries. RederEntryList owns heap entries kept as
 * PtrArray items, which the release functions delete.
 */
#include "shell/reder_archive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/sys/file_api.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/disk_file.h"
#include "shell/run_length.h"

namespace {

// Little-endian; p must have two readable bytes.
std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes only the low 16 bits of v, low byte first; higher bits are dropped.
void putU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// A value outside the enumerators falls through the switch to "unknown error".
const char* rederErrorText(RederError error) {
    switch (error) {
    case RederError::None:
        return "no error";
    case RederError::BadMagic:
        return "not a REDER container";
    case RederError::Truncated:
        return "header or directory cut short";
    case RederError::NoSuchEntry:
        return "no such entry";
    case RederError::BadEntry:
        return "directory entry is inconsistent";
    case RederError::TooLarge:
        return "entry size is beyond any the game uses";
    case RederError::OutsideFile:
        return "entry data lies outside the file";
    case RederError::BadCode:
        return "entry data does not decode to its size";
    case RederError::TooManyEntries:
        return "too many entries or too much data for one container";
    }
    return "unknown error";
}

// Compares sizeof kRederMagic bytes, the terminator included, so header must have that many
// readable bytes.
int isRederHeader(const void* header) {
    if (header == nullptr) return 0;
    // The magic is NUL-terminated text inside its 16-byte field; the field bounds the compare.
    const auto* p = static_cast<const char*>(header);
    return std::memcmp(p, kRederMagic, sizeof kRederMagic) == 0 ? 1 : 0;
}

RederError parseRederHeader(std::span<const std::uint8_t> file, std::uint16_t& count) {
    count = 0;
    // A file too short for the magic still gets told apart from a cut container when it can be.
    const std::size_t magicSize = std::min(file.size(), sizeof kRederMagic);
    if (magicSize > 0 && std::memcmp(file.data(), kRederMagic, magicSize) != 0) return RederError::BadMagic;
    if (file.size() < kRederHeaderSize) return RederError::Truncated;
    std::uint16_t n = readU16(file.data() + 16);
    // The directory must fit behind the header: 3 entries need 20 + 3 × 16 = 68 bytes.
    if (file.size() < kRederHeaderSize + kRederDirEntrySize * n) return RederError::Truncated;
    count = n;
    return RederError::None;
}

// Only the low byte of the first 32-bit field is read, so a stored value of 0x100 reads as method
// 0.
RederDirEntry parseRederDirEntry(std::span<const std::uint8_t, kRederDirEntrySize> bytes) {
    RederDirEntry e;
    e.method = bytes[0];
    e.unpackedSize = readU32(bytes.data() + 4);
    e.packedSize = readU32(bytes.data() + 8);
    e.offset = readU32(bytes.data() + 12);
    return e;
}

RederError checkRederDirEntry(const RederDirEntry& entry, std::uint64_t fileSize) {
    // The methods are 0, 1 and 2, so anything above kRederStored is unknown.
    if (entry.method > kRederStored) return RederError::BadEntry;
    if (entry.unpackedSize > kRederMaxEntrySize || entry.packedSize > kRederMaxEntrySize)
        return RederError::TooLarge;
    // Stored bytes shorter than the entry would leave part of it undefined.
    if (entry.method == kRederStored && entry.packedSize < entry.unpackedSize) return RederError::BadEntry;
    // Word code works in 2-byte units, so both sizes must be even.
    if (entry.method == kRederWordCode && (entry.unpackedSize % 2 != 0 || entry.packedSize % 2 != 0))
        return RederError::BadEntry;
    // A code needs at least one unit to give anything.
    if (entry.method != kRederStored && entry.unpackedSize != 0 && entry.packedSize == 0)
        return RederError::BadEntry;
    // Summed in 64 bits so the offset cannot wrap: 0xFFFFFFF0 + 0x20 is 0x100000010, beyond any
    // 32-bit file size.
    if (fileSize != 0 && std::uint64_t{entry.offset} + entry.packedSize > fileSize)
        return RederError::OutsideFile;
    return RederError::None;
}

RederError decodeRederData(const RederDirEntry& entry, std::span<const std::uint8_t> packed,
                           std::vector<std::uint8_t>& out) {
    // fileSize 0 skips the range check; the length of packed is checked against packedSize
    // instead.
    RederError check = checkRederDirEntry(entry, 0);
    if (check != RederError::None) return check;
    if (packed.size() < entry.packedSize) return RederError::OutsideFile;
    // Trailing bytes are cut off so the consumed check below compares against packedSize exactly.
    packed = packed.first(entry.packedSize);
    out.assign(entry.unpackedSize, 0);
    if (entry.method == kRederStored) {
        // Only unpackedSize bytes are copied; packedSize may be larger and the extra bytes are
        // ignored.
        std::copy_n(packed.begin(), entry.unpackedSize, out.begin());
        return RederError::None;
    }
    int mode = entry.method == kRederByteCode ? kRunLengthBytes : kRunLengthWords;
    RunLengthDecoded d = decodeRunLength(out, packed, mode);
    std::size_t unit = mode == kRunLengthWords ? 2 : 1;
    // The code must fill out exactly and use every packed unit: a word-coded entry of 8 bytes
    // needs 4 units written and consumed × 2 equal to packedSize. On any mismatch out is cleared,
    // so no partial data is returned.
    if (d.truncated || d.units * unit != entry.unpackedSize || d.consumed * unit != packed.size()) {
        out.clear();
        return RederError::BadCode;
    }
    return RederError::None;
}

RederError readRederDirEntry(std::span<const std::uint8_t> file, int n, RederDirEntry& entry) {
    std::uint16_t count = 0;
    RederError error = parseRederHeader(file, count);
    if (error != RederError::None) return error;
    if (n < 0 || n >= count) return RederError::NoSuchEntry;
    entry =
        parseRederDirEntry(file.subspan(kRederHeaderSize + kRederDirEntrySize * static_cast<std::size_t>(n))
                               .first<kRederDirEntrySize>());
    return checkRederDirEntry(entry, file.size());
}

RederError decodeRederEntry(std::span<const std::uint8_t> file, int n, std::vector<std::uint8_t>& out) {
    out.clear();
    RederDirEntry entry;
    RederError error = readRederDirEntry(file, n, entry);
    if (error != RederError::None) return error;
    // readRederDirEntry has already checked offset + packedSize against the file size, so this
    // subspan stays in range.
    return decodeRederData(entry, file.subspan(entry.offset, entry.packedSize), out);
}

RederError encodeRederArchive(std::span<const std::vector<std::uint8_t>> entries,
                              std::vector<std::uint8_t>& out) {
    out.clear();
    // The header's count field holds 16 bits.
    if (entries.size() > 0xFFFF) return RederError::TooManyEntries;
    // Zero-filled, so the header bytes after the magic and after the count stay zero.
    std::vector<std::uint8_t> dir(kRederHeaderSize + kRederDirEntrySize * entries.size(), 0);
    std::memcpy(dir.data(), kRederMagic, sizeof kRederMagic);
    putU16(dir.data() + 16, static_cast<std::uint32_t>(entries.size()));

    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> work;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& in = entries[i];
        if (in.size() > kRederMaxEntrySize) return RederError::TooLarge;
        std::uint8_t method = kRederStored;
        std::span<const std::uint8_t> stored = in;
        std::vector<std::uint8_t> best;
        work.assign(in.size(), 0);
        // Each code is kept only when it is strictly smaller than the best so far. With a 100-byte
        // input where both codes give 40 bytes, the byte code stays, and with nothing smaller the
        // entry is stored raw.
        for (int mode : {kRunLengthBytes, kRunLengthWords}) {
            std::size_t packed = encodeRunLength(work, in, mode);
            if (packed != 0 && packed < stored.size()) {
                best.assign(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(packed));
                stored = best;
                method = mode == kRunLengthBytes ? kRederByteCode : kRederWordCode;
            }
        }
        // Offsets count from the start of the file: with two entries the directory ends at 20 + 32
        // = 52, so the first entry's data starts at 52.
        std::uint64_t offset = dir.size() + data.size();
        // Offsets are written as 32-bit fields.
        if (offset + stored.size() > 0xFFFFFFFFu) return RederError::TooManyEntries;
        std::uint8_t* e = dir.data() + kRederHeaderSize + kRederDirEntrySize * i;
        putU32(e, method);
        putU32(e + 4, static_cast<std::uint32_t>(in.size()));
        putU32(e + 8, static_cast<std::uint32_t>(stored.size()));
        putU32(e + 12, static_cast<std::uint32_t>(offset));
        data.insert(data.end(), stored.begin(), stored.end());
    }
    out = std::move(dir);
    out.insert(out.end(), data.begin(), data.end());
    return RederError::None;
}

RederEntry::~RederEntry() {
    resetRederEntry(this);
}

void initRederEntry(RederEntry* entry) {
    if (entry != nullptr) resetRederEntry(entry);
}

// The bitmap is deleted only when the entry owns it; one handed out with returnOnly leaves
// isBitmap 0 and is not touched.
void resetRederEntry(RederEntry* entry) {
    if (entry == nullptr) return;
    if (entry->isBitmap != 0 && entry->bitmap != nullptr) DeleteObject(entry->bitmap);
    entry->bitmap = nullptr;
    entry->data = {};
    entry->unpackedSize = 0;
    entry->packedSize = 0;
    entry->method = kRederStored;
    entry->isBitmap = 0;
}

void freeRederEntry(RederEntry* entry) {
    resetRederEntry(entry);
}

// Released to a raw pointer for PtrArray; deleteRederEntry takes ownership back into a unique_ptr,
// and a null pointer deletes nothing.
RederEntry* newRederEntry() {
    return std::make_unique<RederEntry>().release();
}

void deleteRederEntry(RederEntry* entry) {
    std::unique_ptr<RederEntry> owned(entry);
}

namespace {

// Reads entry n through the game's file object. The directory is checked against the file size
// first, so a damaged container fails quietly instead of raising read-error boxes.
bool readRederEntryFromFile(DiskFile& file, int n, RederDirEntry& dir, std::vector<std::uint8_t>& packed) {
    DWORD high = 0;
    const DWORD fileSize = GetFileSize(file.handle(), &high);
    // Files of 4 GB or more are refused, since offsets are 32-bit, and so is a file shorter than
    // the header.
    if (fileSize == INVALID_FILE_SIZE || high != 0 || fileSize < kRederHeaderSize) return false;
    std::uint8_t header[kRederHeaderSize];
    if (file.readFileData(header, kRederHeaderSize) != kRederHeaderSize || !isRederHeader(header))
        return false;
    const int count = readU16(header + 16);
    if (n < 0 || n >= count) return false;
    const std::uint64_t at = kRederHeaderSize + kRederDirEntrySize * static_cast<std::uint64_t>(n);
    // Only directory entry n is bounds-checked and read, not the whole directory.
    if (at + kRederDirEntrySize > fileSize) return false;
    std::uint8_t raw[kRederDirEntrySize];
    if (!file.seekFile(static_cast<LONG>(at), 0) ||
        file.readFileData(raw, kRederDirEntrySize) != kRederDirEntrySize)
        return false;
    dir = parseRederDirEntry(raw);
    if (checkRederDirEntry(dir, fileSize) != RederError::None) return false;
    // The check above limits packedSize to kRederMaxEntrySize; a failed allocation still ends in
    // false, not an exception.
    try {
        packed.resize(dir.packedSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A zero-length entry needs no seek or read.
    if (dir.packedSize == 0) return true;
    return file.seekFile(static_cast<LONG>(dir.offset), 0) &&
           file.readFileData(packed.data(), dir.packedSize) == dir.packedSize;
}

} // namespace

std::uint8_t* loadRederEntry(RederEntry* entry, const char* fileName, int n) {
    if (entry == nullptr) return nullptr;
    // Emptied first, so a failed load leaves the entry empty and whatever it held before is freed.
    resetRederEntry(entry);
    if (fileName == nullptr) return nullptr;
    DiskFile file;
    if (file.openReadFile(fileName) != 1) return nullptr;
    RederDirEntry dir;
    std::vector<std::uint8_t> packed;
    bool read = readRederEntryFromFile(file, n, dir, packed);
    (void)file.closeFile(); // opened for reading: its close cannot fail
    if (!read || file.isFileError()) return nullptr;
    std::vector<std::uint8_t> data;
    try {
        if (decodeRederData(dir, packed, data) != RederError::None) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // An entry that unpacks to nothing has no data to hand out.
    if (data.empty()) return nullptr;
    entry->data = std::move(data);
    entry->unpackedSize = dir.unpackedSize;
    entry->packedSize = dir.packedSize;
    entry->method = dir.method;
    return entry->data.data();
}

int rederEntryCount(const char* fileName) {
    if (fileName == nullptr) return -1;
    // Scoped for the whole function, so the open and read below run without the disk error box.
    QuietDiskErrors quiet;
    HANDLE file = nullptr;
    if (openDataFile(&file, fileName, 0) != 1) return -1;
    DWORD high = 0;
    const DWORD fileSize = GetFileSize(file, &high);
    std::uint8_t header[kRederHeaderSize];
    const DWORD got = readDataFile(file, header, kRederHeaderSize);
    (void)closeDataFile(file); // opened for reading: its close cannot fail
    // Checked after the close, so the handle is closed on every path.
    if (fileSize == INVALID_FILE_SIZE || high != 0 || got != kRederHeaderSize || !isRederHeader(header))
        return -1;
    const std::uint16_t count = readU16(header + 16);
    if (kRederHeaderSize + kRederDirEntrySize * std::uint64_t{count} > fileSize) return -1;
    return count;
}

HBITMAP loadRederBitmap(RederEntry* entry, const char* fileName, int n, int returnOnly) {
    if (loadRederEntry(entry, fileName, n) == nullptr) return nullptr;
    // The entry is a whole BMP file; its headers are checked like any other picture's, so a
    // damaged entry fails here instead of making a bitmap from stray bytes.
    PackedDIBPtr dib;
    const bool read = readDIB(entry->data, dib) == DIBError::None;
    // Emptied whatever the outcome, so afterwards the entry holds nothing or only the bitmap.
    resetRederEntry(entry);
    if (!read) return nullptr;
    HBITMAP bitmap = createDDBfromDIB(dib.get(), 0);
    // With returnOnly nonzero the entry stays empty and the caller must delete the bitmap.
    if (bitmap != nullptr && returnOnly == 0) {
        entry->bitmap = bitmap;
        entry->isBitmap = 1;
    }
    return bitmap;
}

RederEntryList::~RederEntryList() {
    freeRederEntryList(this);
}

RederEntry* getRederListEntry(RederEntryList* list, int i) {
    if (list == nullptr || i < 0) return nullptr;
    if (static_cast<std::uint32_t>(i) >= list->items.getPtrArrayCount()) return nullptr;
    PtrArrayItem item = list->items.getPtrArrayAt(static_cast<std::uint32_t>(i));
    // An empty slot reads as null, as does any index at or past the count.
    return item == kPtrArrayEmpty ? nullptr : reinterpret_cast<RederEntry*>(item);
}

namespace {

// The entry of slot i, or a new one appended to the list.
RederEntry* listSlot(RederEntryList* list, int i) {
    // A missing slot is not filled at index i: the new entry is appended at the end. If the append
    // fails, the unique_ptr deletes it.
    if (RederEntry* entry = getRederListEntry(list, i)) return entry;
    std::unique_ptr<RederEntry> fresh(newRederEntry());
    if (list->items.addPtrArray(reinterpret_cast<PtrArrayItem>(fresh.get()), 0) < 0) return nullptr;
    return fresh.release();
}

} // namespace

std::uint8_t* loadRederListEntry(RederEntryList* list, int i, const char* fileName, int n) {
    if (list == nullptr) return nullptr;
    RederEntry* entry = listSlot(list, i);
    return entry == nullptr ? nullptr : loadRederEntry(entry, fileName, n);
}

HBITMAP loadRederListBitmap(RederEntryList* list, int i, const char* fileName, int n) {
    if (list == nullptr) return nullptr;
    RederEntry* entry = listSlot(list, i);
    return entry == nullptr ? nullptr : loadRederBitmap(entry, fileName, n, 0);
}

void releaseRederListEntry(RederEntryList* list, int i) {
    if (list == nullptr) return;
    if (i == -1) {
        // Empty slots give null, which deleteRederEntry ignores.
        for (std::uint32_t k = 0; k < list->items.getPtrArrayCount(); ++k)
            deleteRederEntry(getRederListEntry(list, static_cast<int>(k)));
        list->items.clearPtrArray();
        return;
    }
    if (RederEntry* entry = getRederListEntry(list, i)) {
        deleteRederEntry(entry);
        // The slot is marked empty rather than removed, so later slots keep their numbers.
        list->items.emptyPtrArrayAt(static_cast<std::uint32_t>(i));
    }
}

void freeRederEntryList(RederEntryList* list) {
    releaseRederListEntry(list, -1);
}
