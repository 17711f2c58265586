#include "shell/run_length.h"

#include <cstring>

namespace {

// Units are read and written little-endian whatever the host, so the word form matches the files.
struct ByteUnits {
    static constexpr std::uint32_t kMaxCount = 0xFF;
    static std::uint32_t get(const std::uint8_t* p, std::size_t i) { return p[i]; }
    static void put(std::uint8_t* p, std::size_t i, std::uint32_t v) { p[i] = static_cast<std::uint8_t>(v); }
    static void fill(std::uint8_t* p, std::size_t i, std::size_t n, std::uint32_t v) {
        std::memset(p + i, static_cast<int>(v & 0xFF), n);
    }
};

struct WordUnits {
    static constexpr std::uint32_t kMaxCount = 0xFFFF;
    static std::uint32_t get(const std::uint8_t* p, std::size_t i) {
        return static_cast<std::uint32_t>(p[2 * i]) | (static_cast<std::uint32_t>(p[2 * i + 1]) << 8);
    }
    static void put(std::uint8_t* p, std::size_t i, std::uint32_t v) {
        p[2 * i] = static_cast<std::uint8_t>(v);
        p[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    static void fill(std::uint8_t* p, std::size_t i, std::size_t n, std::uint32_t v) {
        for (std::size_t k = 0; k < n; ++k)
            put(p, i + k, v);
    }
};

// Writes units into out and reports when the code has grown as long as the input.
template <class U> class Packer {
  public:
    Packer(std::uint8_t* out, std::size_t n) : out_(out), n_(n) {}
    // False once the output has reached n units: no gain.
    bool put(std::uint32_t v) {
        U::put(out_, len_++, v);
        return len_ < n_;
    }
    std::size_t length() const { return len_; }

  private:
    std::uint8_t* out_;
    std::size_t n_;
    std::size_t len_ = 0;
};

// Returns the packed length in units, or 0 for no gain.
template <class U> std::size_t packUnits(std::uint8_t* out, const std::uint8_t* in, std::size_t n) {
    if (n == 0) return 0;
    Packer<U> p(out, n);
    std::uint32_t value = U::get(in, 0);
    std::size_t pos = 1;
    if (!p.put(value)) return 0;
    for (;;) {
        if (pos >= n) return p.length();
        if (U::get(in, pos) == value) {
            ++pos;
            if (!p.put(value)) return 0;
            std::uint32_t count = 2;
            if (pos >= n) return p.put(count) ? p.length() : 0;
            while (U::get(in, pos) == value) {
                ++count;
                ++pos;
                if (pos >= n) return p.put(count) ? p.length() : 0;
                // A full count is only written at the very end; elsewhere the run is split in
                // groups of max - 2 so that each new group again opens with the value twice.
                if (count == U::kMaxCount) {
                    if (!p.put(U::kMaxCount - 2) || !p.put(value) || !p.put(value)) return 0;
                    count = 2;
                }
            }
            if (!p.put(count)) return 0;
            if (pos >= n) return p.length();
        }
        value = U::get(in, pos);
        ++pos;
        if (!p.put(value)) return 0;
    }
}

template <class U>
RunLengthDecoded unpackUnits(std::uint8_t* out, std::size_t limit, const std::uint8_t* in, std::size_t n) {
    RunLengthDecoded r;
    if (n == 0 || limit == 0) {
        r.truncated = n != 0;
        return r;
    }
    std::uint32_t value = U::get(in, 0);
    std::size_t pos = 1;
    std::size_t len = 0;
    for (;;) {
        if (len >= limit) {
            r.truncated = true;
            break;
        }
        U::put(out, len++, value);
        if (pos >= n) break;
        if (U::get(in, pos) == value) {
            // A repeat with no count after it is a damaged end: stop without reading further.
            if (pos + 1 >= n) {
                r.truncated = true;
                pos = n;
                break;
            }
            std::uint32_t count = U::get(in, pos + 1);
            pos += 2;
            if (count > 1) {
                std::size_t more = count - 1;
                if (more > limit - len) {
                    more = limit - len;
                    r.truncated = true;
                }
                U::fill(out, len, more, value);
                len += more;
            }
            if (r.truncated || pos >= n) break;
            if (len >= limit) {
                r.truncated = true;
                break;
            }
        }
        value = U::get(in, pos);
        ++pos;
    }
    r.units = len;
    r.consumed = pos;
    return r;
}

} // namespace

std::size_t encodeRunLength(std::span<std::uint8_t> out, std::span<const std::uint8_t> in, int mode) {
    if (out.size() < in.size()) return 0;
    std::size_t packed = 0;
    if (mode == kRunLengthBytes) {
        packed = packUnits<ByteUnits>(out.data(), in.data(), in.size());
    } else if (mode == kRunLengthWords) {
        // An odd byte cannot be coded in words: store such a block raw.
        if (in.size() % 2 == 0) packed = packUnits<WordUnits>(out.data(), in.data(), in.size() / 2) * 2;
    } else {
        return 0;
    }
    if (packed == 0 && !in.empty()) std::memcpy(out.data(), in.data(), in.size());
    return packed;
}

RunLengthDecoded decodeRunLength(std::span<std::uint8_t> out, std::span<const std::uint8_t> in, int mode) {
    if (mode == kRunLengthBytes) return unpackUnits<ByteUnits>(out.data(), out.size(), in.data(), in.size());
    if (mode == kRunLengthWords)
        return unpackUnits<WordUnits>(out.data(), out.size() / 2, in.data(), in.size() / 2);
    return {};
}

int packRunLength(void* out, const void* in, int mode, int size) {
    if (size <= 0 || out == nullptr || in == nullptr) return 0;
    auto n = static_cast<std::size_t>(size);
    return static_cast<int>(encodeRunLength({static_cast<std::uint8_t*>(out), n},
                                            {static_cast<const std::uint8_t*>(in), n}, mode));
}

int unpackRunLengthLimited(void* out, const void* in, int mode, int packedLen, int limit) {
    if (packedLen <= 0 || out == nullptr || in == nullptr) return 0;
    // Without a limit the caller vouches for the room.
    std::size_t room = limit < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(limit);
    auto* o = static_cast<std::uint8_t*>(out);
    const auto* i = static_cast<const std::uint8_t*>(in);
    auto n = static_cast<std::size_t>(packedLen);
    if (mode == kRunLengthBytes) return static_cast<int>(unpackUnits<ByteUnits>(o, room, i, n).units);
    if (mode == kRunLengthWords) return static_cast<int>(unpackUnits<WordUnits>(o, room / 2, i, n / 2).units);
    return 0;
}

int unpackRunLength(void* out, const void* in, int mode, int packedLen) {
    return unpackRunLengthLimited(out, in, mode, packedLen, -1);
}
