// Our movie files: RIFF AVI with one video stream of 8-bit frames, uncompressed or RLE8, with a
// 256-colour table. The reader checks every length and index; the writer makes such files for the
// content tools and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform {

struct AviMovie {
    int width = 0;
    int height = 0;
    std::uint32_t microsecondsPerFrame = 0;
    std::array<RGBQUAD, 256> colours{};
    // Every frame decoded, top row first, width × height colour indices each.
    std::vector<std::vector<std::uint8_t>> frames;

    std::uint32_t lengthMs() const;
};

enum class AviError { None, NotAvi, Truncated, NoVideo, BadFormat, BadFrame, TooLarge };
const char* aviErrorText(AviError error);

AviError readAvi(std::span<const std::uint8_t> bytes, AviMovie& out);

// The AVI form of a movie; frames are stored RLE8-coded when rle is set, else uncompressed.
std::vector<std::uint8_t> aviFileBytes(const AviMovie& movie, bool rle);

} // namespace platform
