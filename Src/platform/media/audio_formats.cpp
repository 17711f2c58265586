#include "platform/media/audio_formats.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>

#include <sys/stat.h>

namespace platform {

namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool tagAt(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

} // namespace

std::uint32_t WaveFormat::lengthMs() const {
    const std::uint64_t bytesPerSecond =
        static_cast<std::uint64_t>(sampleRate) * channels * (bitsPerSample / 8);
    if (bytesPerSecond == 0) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(dataBytes) * 1000 / bytesPerSecond);
}

namespace {

// The chunks of a RIFF WAVE whose first bytes are `head` and whose whole length is `total`: the
// headers must lie in `head`, the chunks inside `total`.
std::optional<WaveFormat> parseWaveHead(std::span<const std::uint8_t> head, std::size_t total) {
    if (head.size() < 12 || !tagAt(head, 0, "RIFF") || !tagAt(head, 8, "WAVE")) return std::nullopt;
    // A RIFF length longer than the file is cut to the file: some writers leave it wrong.
    const std::size_t end = std::min<std::size_t>(total, 8 + static_cast<std::size_t>(le32(head, 4)));
    std::size_t at = 12;
    std::optional<WaveFormat> format;
    while (at + 8 <= end && at + 8 <= head.size()) {
        const std::uint32_t size = le32(head, at + 4);
        const std::size_t body = at + 8;
        if (size > end - body) return std::nullopt;
        if (tagAt(head, at, "fmt ")) {
            if (size < 16 || body + 16 > head.size() || le16(head, body) != 1)
                return std::nullopt; // PCM only
            WaveFormat f;
            f.channels = le16(head, body + 2);
            f.sampleRate = le32(head, body + 4);
            f.bitsPerSample = le16(head, body + 14);
            if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
                f.sampleRate < 1000 || f.sampleRate > 192000)
                return std::nullopt;
            format = f;
        } else if (tagAt(head, at, "data")) {
            if (!format) return std::nullopt;
            format->dataBytes = size;
            return format;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The sample rate of an Ogg Vorbis stream from the identification packet on its first page.
std::optional<std::uint32_t> vorbisRate(std::span<const std::uint8_t> head) {
    if (head.size() < 28 || !tagAt(head, 0, "OggS")) return std::nullopt;
    const std::size_t packet = 27 + static_cast<std::size_t>(head[26]);
    if (packet + 16 > head.size() || head[packet] != 1 ||
        std::memcmp(head.data() + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    const std::uint32_t rate = le32(head, packet + 12);
    if (rate == 0) return std::nullopt;
    return rate;
}

// The granule position of the last page that ends a packet, searched from the end.
std::optional<std::uint64_t> lastGranule(std::span<const std::uint8_t> tail) {
    if (tail.size() < 27) return std::nullopt;
    for (std::size_t at = tail.size() - 27 + 1; at-- > 0;) {
        if (!tagAt(tail, at, "OggS")) continue;
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | tail[at + 6 + static_cast<std::size_t>(i)];
        if (granule == ~std::uint64_t{0}) continue; // a page where no packet ends
        return granule;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> oggLength(std::span<const std::uint8_t> head,
                                       std::span<const std::uint8_t> tail) {
    auto rate = vorbisRate(head);
    auto granule = lastGranule(tail);
    if (!rate || !granule) return std::nullopt;
    const std::uint64_t ms = *granule / *rate * 1000 + *granule % *rate * 1000 / *rate;
    if (ms > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(ms);
}

} // namespace

std::optional<WaveFormat> parseWave(std::span<const std::uint8_t> bytes) {
    return parseWaveHead(bytes, bytes.size());
}

std::optional<std::uint32_t> oggVorbisLengthMs(std::span<const std::uint8_t> bytes) {
    return oggLength(bytes, bytes);
}

namespace {

// The lengths found, by path, while the file there is the same one unchanged (device, inode, size,
// modification time): the CD device times every track each time it opens.
struct KnownLength {
    struct stat st {};
    std::optional<std::uint32_t> ms;
};
std::map<std::string, KnownLength> gKnownLengths;
constexpr std::size_t kMaxKnownLengths = 256;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::optional<std::uint32_t> readLengthMs(const std::string& utf8Path) {
    // Only the head (the format) and the tail (the last Ogg page) are read: music files are large.
    constexpr std::size_t kPart = 64 * 1024;
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto total = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    // The parts are read into memory left unfilled: only the bytes read are looked at.
    struct Part {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
        std::span<const std::uint8_t> view() const { return {bytes.get(), size}; }
    };
    auto readAt = [&](std::size_t at, std::size_t n) {
        Part out{std::make_unique_for_overwrite<std::uint8_t[]>(n), 0};
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(out.bytes.get()), static_cast<std::streamsize>(n));
        out.size = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
        return out;
    };
    const Part head = readAt(0, std::min(total, kPart));
    if (auto wave = parseWaveHead(head.view(), total)) return wave->lengthMs();
    const std::size_t tailStart = total > kPart ? total - kPart : 0;
    return oggLength(head.view(), readAt(tailStart, total - tailStart).view());
}

} // namespace

std::optional<std::uint32_t> audioFileLengthMs(const std::string& utf8Path) {
    struct stat st {};
    if (::stat(utf8Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return readLengthMs(utf8Path);
    if (auto known = gKnownLengths.find(utf8Path);
        known != gKnownLengths.end() && sameFile(known->second.st, st))
        return known->second.ms;
    const auto ms = readLengthMs(utf8Path);
    if (gKnownLengths.size() >= kMaxKnownLengths) gKnownLengths.clear();
    gKnownLengths[utf8Path] = KnownLength{st, ms};
    return ms;
}

} // namespace platform
