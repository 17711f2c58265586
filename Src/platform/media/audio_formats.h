// The sound files the media layer reads itself: RIFF WAVE effects and the lengths of music tracks.
// Only what is needed to check a file and time it; the sound device decodes what it plays.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct WaveFormat {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    std::uint32_t lengthMs() const;
};

// Reads a PCM RIFF WAVE image (8 or 16 bits, 1 or 2 channels): every chunk length is checked
// against the bytes there are. Nothing for anything else.
std::optional<WaveFormat> parseWave(std::span<const std::uint8_t> bytes);

// The length of an Ogg Vorbis stream from its identification header and the granule position of
// its last page. Nothing when the bytes are not such a stream.
std::optional<std::uint32_t> oggVorbisLengthMs(std::span<const std::uint8_t> bytes);

// The playing time of a music file (.wav or .ogg, by its contents), nothing when it cannot be read
// or is not one of those.
std::optional<std::uint32_t> audioFileLengthMs(const std::string& utf8Path);

} // namespace platform
