#include "platform/media/audio_formats.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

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

std::optional<WaveFormat> parseWave(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
    // A RIFF length longer than the file is cut to the file: some writers leave it wrong.
    std::size_t end = std::min<std::size_t>(bytes.size(), 8 + static_cast<std::size_t>(le32(bytes, 4)));
    std::size_t at = 12;
    std::optional<WaveFormat> format;
    while (at + 8 <= end) {
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > end - body) return std::nullopt;
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16 || le16(bytes, body) != 1) return std::nullopt; // PCM only
            WaveFormat f;
            f.channels = le16(bytes, body + 2);
            f.sampleRate = le32(bytes, body + 4);
            f.bitsPerSample = le16(bytes, body + 14);
            if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
                f.sampleRate < 1000 || f.sampleRate > 192000)
                return std::nullopt;
            format = f;
        } else if (tagAt(bytes, at, "data")) {
            if (!format) return std::nullopt;
            format->dataBytes = size;
            return format;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> oggVorbisLengthMs(std::span<const std::uint8_t> bytes) {
    // First page: "OggS", 27-byte header, segment table, then the identification packet.
    if (bytes.size() < 28 || !tagAt(bytes, 0, "OggS")) return std::nullopt;
    const std::size_t segments = bytes[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    const std::uint32_t rate = le32(bytes, packet + 12);
    if (rate == 0) return std::nullopt;
    // The last page, found from the end; its granule position counts the samples of the stream.
    if (bytes.size() < 27) return std::nullopt;
    for (std::size_t at = bytes.size() - 27 + 1; at-- > 0;) {
        if (!tagAt(bytes, at, "OggS")) continue;
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | bytes[at + 6 + static_cast<std::size_t>(i)];
        if (granule == ~std::uint64_t{0}) continue; // a page where no packet ends
        const std::uint64_t ms = granule * 1000 / rate;
        if (ms > 0xFFFFFFFFu) return std::nullopt;
        return static_cast<std::uint32_t>(ms);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> audioFileLengthMs(const std::string& utf8Path) {
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto wave = parseWave(bytes)) return wave->lengthMs();
    return oggVorbisLengthMs(bytes);
}

} // namespace platform
