/*
 * Serves the program's numbered bitmaps, icons and cursors from files under the data tree named by
 * the registry's srcpath value. A numeric resource name becomes a path, and the file at that path
 * is read whole. A BMP file becomes a new device bitmap on each call. Icon and cursor files are
 * parsed once and cached for the run in a map keyed by path. The handles given out are the
 * addresses of those cached records, and later calls find a record by comparing addresses, never
 * by dereferencing a handle.
 */
#include "platform/win/resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/sys/file_api.h"
#include "platform/sys/little_endian.h"
#include "platform/sys/registry.h"
#include "platform/win/window.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The data tree's root as the game's registry key gives it (cp932, as the file layer takes it).
std::string srcPath() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, platform::gameRegistryKey(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != 0)
        return {};
    DWORD type = 0;
    DWORD size = 0;
    std::string path;
    // The first query asks only for the type and size; a value that is not a string, or is empty,
    // leaves the path empty.
    if (RegQueryValueExA(key, "srcpath", nullptr, &type, nullptr, &size) == 0 && type == REG_SZ && size > 0) {
        std::vector<BYTE> bytes(size);
        // The stored data may or may not end in a terminator, so the copy stops at the first zero
        // byte within size.
        if (RegQueryValueExA(key, "srcpath", nullptr, &type, bytes.data(), &size) == 0)
            path.assign(reinterpret_cast<const char*>(bytes.data()),
                        strnlen(reinterpret_cast<const char*>(bytes.data()), size));
    }
    RegCloseKey(key);
    return path;
}

// "res/<number><extension>" under srcpath; empty for a name that is not a number.
std::string resourcePath(const char* name, const char* extension) {
    // Only a number packed into the pointer, as MAKEINTRESOURCE makes it, maps to a file; string
    // names give an empty path. For id 130, ".ico" and srcpath "D:/data" the result is
    // "D:/data/res/130.ico".
    if (name == nullptr || !IS_INTRESOURCE(name)) return {};
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
    std::string path = srcPath();
    // A separator is added only when one is missing, so srcpath with or without a trailing slash
    // gives the same path; an empty srcpath gives a relative "res/..." path.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + "res/" + std::to_string(id) + extension;
}

// Resource files are small: anything above this is not one of ours.
constexpr DWORD kMaxResourceFile = 16u << 20;

bool readWholeFile(const std::string& path, Bytes& out) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(file, nullptr);
    // An unreadable size, or a file over the cap, fails before anything is allocated.
    bool ok = size != INVALID_FILE_SIZE && size <= kMaxResourceFile;
    if (ok) {
        out.resize(size);
        DWORD got = 0;
        // An empty file succeeds without a read; otherwise a short read counts as failure.
        ok = size == 0 || (ReadFile(file, out.data(), size, &got, nullptr) && got == size);
    }
    (void)CloseHandle(file); // opened for reading: a failed close loses nothing read
    return ok;
}

std::uint32_t get16(const Bytes& b, std::size_t at) {
    return platform::le::get16(b.data() + at);
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return platform::le::get32(b.data() + at);
}

// A BMP file into a device bitmap; null for anything damaged or of a form we do not read.
HBITMAP bitmapFromBmp(const Bytes& file) {
    // Both headers must be present and the BM signature must match before any field is read.
    if (file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    // The pixel offset from the file header; every later bound is checked against it.
    const std::uint32_t bitsAt = get32(file, 10);
    const std::uint32_t headerSize = get32(file, kBmpFileHeaderSize);
    // The info header may be longer than the fields read here, but it must fit in the file, and
    // the colour table starts right after it.
    if (headerSize < kBmpInfoHeaderSize || headerSize > file.size() - kBmpFileHeaderSize) return nullptr;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = static_cast<LONG>(get32(file, kBmpFileHeaderSize + 4));
    h.biHeight = static_cast<LONG>(get32(file, kBmpFileHeaderSize + 8));
    h.biPlanes = static_cast<WORD>(get16(file, kBmpFileHeaderSize + 12));
    h.biBitCount = static_cast<WORD>(get16(file, kBmpFileHeaderSize + 14));
    h.biCompression = get32(file, kBmpFileHeaderSize + 16);
    h.biClrUsed = get32(file, kBmpFileHeaderSize + 32);
    const int bits = h.biBitCount;
    // Only uncompressed, single-plane pictures of the listed depths are accepted.
    if (h.biPlanes != 1 || h.biCompression != 0) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    // A negative height marks a top-down picture; only its magnitude is bounded.
    const long long height = std::llabs(static_cast<long long>(h.biHeight));
    if (h.biWidth < 1 || h.biWidth > platform::kMaxBitmapSide || height < 1 ||
        height > platform::kMaxBitmapSide)
        return nullptr;
    // An 8-bit picture with biClrUsed 0 takes 256 entries. A 24-bit picture allows none, so any
    // nonzero biClrUsed on it is refused.
    const std::uint32_t tableMax = bits <= 8 ? (1u << bits) : 0;
    const std::uint32_t colours = h.biClrUsed != 0 ? h.biClrUsed : tableMax;
    if (colours > tableMax) return nullptr;
    const std::size_t tableAt = kBmpFileHeaderSize + headerSize;
    // The colour table, 4 bytes an entry, must end at or before the pixel offset.
    if (tableAt + 4 * static_cast<std::size_t>(colours) > bitsAt) return nullptr;
    const std::size_t imageSize = platform::dibStride(h.biWidth, bits) * static_cast<std::size_t>(height);
    // The rows, at dibStride's row size, must lie wholly inside the file; the subtraction runs
    // only once bitsAt is known to be in range.
    if (bitsAt > file.size() || imageSize > file.size() - bitsAt) return nullptr;

    // The header and its colour table in one aligned block, as BITMAPINFO lays them out.
    std::vector<std::uint32_t> info((40 + 4 * static_cast<std::size_t>(colours) + 3) / 4 + 1, 0);
    // 32-bit words keep the block aligned for BITMAPINFO. For 256 colours it is (40 + 1024 + 3) /
    // 4 + 1 = 267 words, and the unused tail stays zero.
    std::memcpy(info.data(), &h, sizeof h);
    std::memcpy(reinterpret_cast<std::uint8_t*>(info.data()) + 40, file.data() + tableAt,
                4 * static_cast<std::size_t>(colours));
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
    return CreateDIBitmap(nullptr, &bmi->bmiHeader, CBM_INIT, file.data() + bitsAt, bmi, DIB_RGB_COLORS);
}

// Loaded icons and cursors live for the run, one record a file, so that loading a number twice
// gives the same handle as it does for a resource.
struct IconRecord {
    platform::IconPicture picture;
    // Set only for files read as cursors; cursorPicture hands out only these records.
    bool cursor = false;
};

std::map<std::string, std::unique_ptr<IconRecord>>& loadedIcons() {
    // Never cleared, so every icon or cursor handle stays valid for the whole run.
    static std::map<std::string, std::unique_ptr<IconRecord>> icons;
    return icons;
}

IconRecord* loadIconFile(const char* name, const char* extension, platform::IconFileKind kind) {
    const std::string path = resourcePath(name, extension);
    if (path.empty()) return nullptr;
    auto& icons = loadedIcons();
    // A second request for the same number returns the cached record, so the handles compare
    // equal. Failed loads are not cached and are tried again on the next call.
    if (auto it = icons.find(path); it != icons.end()) return it->second.get();
    Bytes bytes;
    if (!readWholeFile(path, bytes)) return nullptr;
    auto picture = platform::readIconFile(bytes, kind);
    if (!picture) return nullptr;
    auto record = std::make_unique<IconRecord>();
    record->picture = std::move(*picture);
    record->cursor = kind == platform::IconFileKind::Cursor;
    IconRecord* made = record.get();
    icons.emplace(path, std::move(record));
    return made;
}

const IconRecord* findRecord(const void* handle) {
    // A linear scan that only compares addresses, so any handle value can be tested without being
    // dereferenced.
    for (const auto& [path, record] : loadedIcons())
        if (record.get() == handle) return record.get();
    return nullptr;
}

} // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) {
    // A null instance names the system's bitmaps, and there are none.
    if (instance == nullptr) return nullptr;
    const std::string path = resourcePath(name, ".bmp");
    Bytes bytes;
    if (path.empty() || !readWholeFile(path, bytes)) return nullptr;
    return bitmapFromBmp(bytes);
}

HICON LoadIconA(HINSTANCE instance, const char* name) {
    if (instance == nullptr) return nullptr;
    return reinterpret_cast<HICON>(loadIconFile(name, ".ico", platform::IconFileKind::Icon));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    const IconRecord* record = findRecord(icon);
    if (record == nullptr || info == nullptr) return FALSE;
    const auto& p = record->picture;
    // Two new surfaces on each call, so every call yields bitmaps of its own.
    auto mask = std::make_shared<platform::Surface>(platform::PixelFormat::Mono1, p.width, p.height);
    auto colour = std::make_shared<platform::Surface>(platform::PixelFormat::Rgb32, p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Alpha in the top byte decides the mask: only a fully transparent pixel gives 1. The
            // colour keeps the low 24 bits.
            mask->setValue(x, y, (p.at(x, y) >> 24) == 0 ? 1 : 0);
            colour->setValue(x, y, p.at(x, y) & 0xFFFFFF);
        }
    }
    // fIcon is FALSE only for records loaded from cursor files.
    info->fIcon = record->cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(p.hotX);
    info->yHotspot = static_cast<DWORD>(p.hotY);
    // The surfaces are registered as GDI bitmap objects, and the handles returned are those
    // objects.
    info->hbmMask = reinterpret_cast<HBITMAP>(
        platform::gdi::addObject(std::make_shared<platform::gdi::BitmapObject>(std::move(mask))));
    info->hbmColor = reinterpret_cast<HBITMAP>(
        platform::gdi::addObject(std::make_shared<platform::gdi::BitmapObject>(std::move(colour))));
    return TRUE;
}

namespace platform {

HCURSOR loadResourceCursor(int id) {
    // Cursors share the icon cache, keyed by their .cur path.
    return reinterpret_cast<HCURSOR>(loadIconFile(MAKEINTRESOURCEA(id), ".cur", IconFileKind::Cursor));
}

const IconPicture* iconPicture(HICON icon) {
    const IconRecord* record = findRecord(icon);
    return record != nullptr ? &record->picture : nullptr;
}

const IconPicture* cursorPicture(HCURSOR cursor) {
    const IconRecord* record = findRecord(cursor);
    // An icon handle gives null here, because only cursor records qualify.
    return record != nullptr && record->cursor ? &record->picture : nullptr;
}

} // namespace platform
