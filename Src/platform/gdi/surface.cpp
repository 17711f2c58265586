/*
 * Allocates a surface's pixel memory, reads and writes single pixels in each of the three formats,
 * and turns colours into stored values through the colour table. Small blocks come from the heap.
 * Large ones are private anonymous mappings, and a freed mapping is parked in one process-wide
 * cache so that the next surface of exactly that length can reuse it. Every table change goes
 * through tableChanged, which recomputes the 32-bit colours, draws a fresh stamp and empties the
 * nearest-colour memo and the index maps. The caches are therefore only consulted against the
 * table they were built from.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORV_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Clang reports the sanitizer through __has_feature and GCC through this macro; either sets the
// same flag.
#define QORV_ASAN 1
#endif
#if defined(QORV_ASAN)
#include <sanitizer/asan_interface.h>
// A kept block is poisoned while it waits, so that a read through a freed surface's bits is still
// caught as it was when the block went straight back to the system.
#define QORV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QORV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// Without the sanitizer the arguments are still evaluated and discarded, so call sites compile the
// same either way.
#define QORV_POISON(p, n) ((void)(p), (void)(n))
#define QORV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "platform/gdi/pixel_rows.h"

namespace platform {

// Channels come out of 0x00RRGGBB; the largest squared distance, 3 × 255², fits an int. The strict
// less-than keeps the first of equal entries, and an empty table returns 0. Example: 0x00FF0000
// against {black, red} gives 65025 for entry 0, then 0 for entry 1, which stops the search and
// returns 1.
int nearestColourIndex(std::span<const RGBQUAD> table, Pixel32 colour) {
    int r = static_cast<int>((colour >> 16) & 0xFF);
    int g = static_cast<int>((colour >> 8) & 0xFF);
    int b = static_cast<int>(colour & 0xFF);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < table.size(); ++i) {
        int dr = table[i].rgbRed - r;
        int dg = table[i].rgbGreen - g;
        int db = table[i].rgbBlue - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            // Nothing can beat a distance of zero, and later equal entries would lose the tie
            // anyway.
            if (d == 0) break;
        }
    }
    return best;
}

namespace {
// Stamps of colour tables, never reused.
std::uint64_t gNextColourStamp = 0;
// Pixel memory from this size up is mapped on its own (a 256 × 256 8-bit picture and larger).
constexpr std::size_t kMappedFrom = std::size_t{64} * 1024;

// Mapped pixel memory given back is kept for the next surface of the same size: windows and dialogs
// come and go with surfaces of a few sizes, and unmapping one costs the kernel far more (a TLB flush
// on every core, then a page fault for every page of the next mapping) than clearing it again.
// A few blocks and a few megabytes at most; the oldest go back to the system first.
class KeptBlocks {
  public:
    // Both limits are enforced after each give: the count of held blocks and the sum of their
    // sizes must each stay within them.
    static constexpr std::size_t kMaxBlocks = 8;
    static constexpr std::size_t kMaxBytes = std::size_t{8} * 1024 * 1024;

    // A kept block of exactly this size, or null.
    std::uint8_t* take(std::size_t size) {
        // Searches from the newest block back, so the most recently given block of that size is
        // reused first. Subtracting its size keeps bytes_ equal to the total held, and it is
        // unpoisoned because the caller will write it.
        std::lock_guard<std::mutex> hold(mutex_);
        for (std::size_t i = blocks_.size(); i-- > 0;) {
            if (blocks_[i].size != size) continue;
            std::uint8_t* p = blocks_[i].bits;
            bytes_ -= size;
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
            QORV_UNPOISON(p, size);
            return p;
        }
        return nullptr;
    }

    // A block larger than the whole budget could never be kept, so it is unmapped at once.
    // Otherwise the oldest blocks are unmapped until both limits hold again. Example: eight 1 MiB
    // blocks held, then 2 MiB given: nine blocks evicts one (9 MiB), then over 8 MiB evicts
    // another, leaving seven blocks and 8 MiB.
    void give(std::uint8_t* p, std::size_t size) {
        if (size > kMaxBytes) {
            munmap(p, size);
            return;
        }
        QORV_POISON(p, size);
        std::lock_guard<std::mutex> hold(mutex_);
        blocks_.push_back(Block{p, size});
        bytes_ += size;
        while (blocks_.size() > kMaxBlocks || bytes_ > kMaxBytes) {
            // Unpoisoned before unmapping, so a later mapping at the same addresses does not start
            // out marked as poisoned.
            QORV_UNPOISON(blocks_.front().bits, blocks_.front().size);
            munmap(blocks_.front().bits, blocks_.front().size);
            bytes_ -= blocks_.front().size;
            blocks_.erase(blocks_.begin());
        }
    }

  private:
    struct Block {
        std::uint8_t* bits;
        std::size_t size;
    };
    std::mutex mutex_;
    std::vector<Block> blocks_;
    std::size_t bytes_ = 0;
};

// Created on the first call; the language makes that one-time creation safe across threads.
KeptBlocks& keptBlocks() {
    // Never destroyed: surfaces held by other statics may be freed after it would have been.
    static auto* kept = new KeptBlocks;
    return *kept;
}
} // namespace

// A non-zero length means the block came from a mapping, directly or through the cache, and goes
// back to the cache, which may unmap it.
void Surface::Free::operator()(std::uint8_t* p) const {
    if (mapped != 0)
        keptBlocks().give(p, mapped);
    else
        std::free(p);
}

// A reused mapping still holds the previous surface's pixels, so only it is cleared, and only when
// asked; a new anonymous mapping already reads as zero. Example: a 256 × 256 8-bit surface has
// stride 256 and size 65536, exactly kMappedFrom, so it takes the mapped path.
Surface::Bits Surface::allocateBits(std::size_t size, bool zeroed) {
    if (size >= kMappedFrom) {
        if (std::uint8_t* kept = keptBlocks().take(size)) {
            if (zeroed) std::memset(kept, 0, size);
            return Bits(kept, Free{size});
        }
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return Bits(static_cast<std::uint8_t*>(p), Free{size});
    }
    // size is at least 4 here, because width and height are clamped to 1 and the stride rounds up
    // to 4 bytes, so a null result can only mean failure.
    auto* p = static_cast<std::uint8_t*>(zeroed ? std::calloc(size, 1) : std::malloc(size));
    if (p == nullptr) throw std::bad_alloc();
    return Bits(p, Free{0});
}

// A width or height below 1 is raised to 1 rather than refused.
Surface::Surface(PixelFormat format, int width, int height, bool topDown)
    : format_(format), width_(std::max(width, 1)), height_(std::max(height, 1)), topDown_(topDown) {
    allocate(true);
}

Surface::Surface(PixelFormat format, int width, int height, bool topDown, Unfilled)
    : format_(format), width_(std::max(width, 1)), height_(std::max(height, 1)), topDown_(topDown) {
    allocate(false);
}

void Surface::allocate(bool zeroed) {
    // Rounds the bits of a row up to a 32-bit multiple. Example: width 10 gives 4 bytes at 1 bit,
    // (80 + 31) / 32 × 4 = 12 bytes at 8 bits, and 40 bytes at 32 bits.
    stride_ = ((width_ * bitsPerPixel() + 31) / 32) * 4;
    size_ = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    bits_ = allocateBits(size_, zeroed);
    // Entry 0 is already black from the zeroed table; for an 8-bit surface all 256 entries start
    // black.
    if (format_ == PixelFormat::Mono1) table_[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    tableChanged();
}

// The stamp is copied along with the identical table, so index maps built against the original
// also serve the copy. The bits are left unfilled because memcpy overwrites every byte, padding
// included.
Surface::Surface(const Surface& other)
    : format_(other.format_), width_(other.width_), height_(other.height_), topDown_(other.topDown_),
      stride_(other.stride_), size_(other.size_), bits_(allocateBits(other.size_, false)),
      table_(other.table_), colours_(other.colours_), colourStamp_(other.colourStamp_) {
    std::memcpy(bits_.get(), other.bits_.get(), size_);
}

// The return after each of these switches is reached only by a value outside the enum.
int Surface::bitsPerPixel() const {
    switch (format_) {
    case PixelFormat::Mono1:
        return 1;
    case PixelFormat::Indexed8:
        return 8;
    case PixelFormat::Rgb32:
        return 32;
    }
    return 32;
}

std::uint32_t Surface::valueMask() const {
    switch (format_) {
    case PixelFormat::Mono1:
        return 1;
    case PixelFormat::Indexed8:
        return 0xFF;
    case PixelFormat::Rgb32:
        return 0xFFFFFF;
    }
    return 0xFFFFFF;
}

std::size_t Surface::tableSize() const {
    switch (format_) {
    case PixelFormat::Mono1:
        return 2;
    case PixelFormat::Indexed8:
        return 256;
    case PixelFormat::Rgb32:
        return 0;
    }
    return 0;
}

// Takes at most tableSize entries and blacks out the rest. Example: 16 colours into an 8-bit
// surface leave entries 16 to 255 black. For 32 bits nothing is copied, but the stamp still
// changes.
void Surface::setColourTable(std::span<const RGBQUAD> colours) {
    std::span<RGBQUAD> table(table_.data(), tableSize());
    std::size_t n = std::min(table.size(), colours.size());
    std::copy_n(colours.begin(), n, table.begin());
    std::fill(table.begin() + static_cast<std::ptrdiff_t>(n), table.end(), RGBQUAD{0, 0, 0, 0});
    tableChanged();
}

// The new stamp also stales other surfaces' maps from this one, since those are keyed on the old
// stamp. The memo and this surface's own maps are emptied because they hold indices into this
// table.
void Surface::tableChanged() {
    for (std::size_t i = 0; i < tableSize(); ++i)
        colours_[i] = pixelFromQuad(table_[i]);
    colourStamp_ = ++gNextColourStamp;
    nearest_ = {};
    for (auto& map : indexMaps_)
        map.reset();
}

// Looks for a map built from the source's current stamp. On a miss it replaces the four slots in
// turn, oldest first. "Identical" needs equal lengths as well as equal colours, so a 1-bit source
// is never identical to an 8-bit target. The returned reference lasts until four more misses or a
// change to this table.
const Surface::IndexMap& Surface::indexMapFrom(const Surface& source) const {
    for (const auto& map : indexMaps_)
        if (map && map->sourceStamp == source.colourStamp()) return *map;
    auto& slot = indexMaps_[nextIndexMap_];
    nextIndexMap_ = (nextIndexMap_ + 1) % indexMaps_.size();
    slot = std::make_unique<IndexMap>();
    slot->sourceStamp = source.colourStamp();
    auto from = source.colours();
    auto here = colours();
    slot->identical = std::equal(from.begin(), from.end(), here.begin(), here.end());
    for (std::size_t i = 0; i < from.size(); ++i)
        slot->values[i] = slot->identical ? static_cast<std::uint32_t>(i) : valueForColour(from[i]);
    return *slot;
}

// A 1-bit row keeps its leftmost pixel in the top bit. Example: x = 10 reads byte 1 shifted right
// by 5. A 32-bit pixel is stored as blue, green, red, with the fourth byte ignored.
std::uint32_t Surface::value(int x, int y) const {
    assert(contains(x, y));
    const std::uint8_t* r = row(y);
    switch (format_) {
    case PixelFormat::Mono1:
        return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case PixelFormat::Indexed8:
        return r[x];
    case PixelFormat::Rgb32: {
        const std::uint8_t* p = r + 4 * x;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16);
    }
    }
    return 0;
}

// Only the bits the format holds are taken from v: the low bit, the low byte, or three bytes with
// the fourth set to 0.
void Surface::setValue(int x, int y, std::uint32_t v) {
    assert(contains(x, y));
    std::uint8_t* r = row(y);
    switch (format_) {
    case PixelFormat::Mono1: {
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        if (v & 1)
            r[x >> 3] |= bit;
        else
            r[x >> 3] &= static_cast<std::uint8_t>(~bit);
        break;
    }
    case PixelFormat::Indexed8:
        r[x] = static_cast<std::uint8_t>(v);
        break;
    case PixelFormat::Rgb32: {
        std::uint8_t* p = r + 4 * x;
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = 0;
        break;
    }
    }
}

// For table formats the stored value is at most 1 or 255, so it always indexes within colours_.
Pixel32 Surface::colourAt(int x, int y) const {
    std::uint32_t v = value(x, y);
    if (format_ == PixelFormat::Rgb32) return v;
    return colours_[v];
}

// 32-bit colours lose only the top byte. Otherwise the colour hashes into one of 16 slots, and a
// collision just overwrites the slot. Example: 0x00112233 ^ 0x00001122 ^ 0x00000011 = 0x00113300,
// slot 0.
std::uint32_t Surface::valueForColour(Pixel32 colour) const {
    if (format_ == PixelFormat::Rgb32) return colour & 0xFFFFFF;
    // The same few colours (text, background, brushes) are asked for again and again.
    NearestMemo& memo = nearest_[(colour ^ (colour >> 8) ^ (colour >> 16)) % nearest_.size()];
    if (!memo.known || memo.colour != colour)
        memo =
            NearestMemo{colour, static_cast<std::uint32_t>(nearestColourIndex(colourTable(), colour)), true};
    return memo.value;
}

// v is a stored value (an index, a bit or 0x00RRGGBB), not a colour; the area is the whole
// surface.
void Surface::fill(std::uint32_t v) {
    gdi::rop2Area(*this, RECT{0, 0, width_, height_}, R2_COPYPEN, v);
}

} // namespace platform
