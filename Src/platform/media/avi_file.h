// Our movie files: RIFF AVI with one video stream of 8-bit frames, uncompressed or RLE8, with a
// 256-colour table. The reader checks every length and index; the writer makes such files for the
// content tools and the tests. A movie that is shown is read through AviFrames, which checks the
// whole file when it opens it but decodes a frame only when it is asked for.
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

// A movie file kept as its bytes: open() reads the header and checks every frame's coding (a file
// open() accepts decodes whole), frame() decodes the pictures on from the last one asked for.
class AviFrames {
  public:
    // On an error the reader stays empty (no frames).
    AviError open(std::vector<std::uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t microsecondsPerFrame() const { return microsecondsPerFrame_; }
    const std::array<RGBQUAD, 256>& colours() const { return colours_; }
    std::size_t frameCount() const { return chunks_.size(); }
    std::uint32_t lengthMs() const;

    // Frame n (< frameCount()), top row first, width × height colour indices; valid until the next
    // call. An RLE frame draws over the one before, so an earlier frame starts again from the first.
    const std::vector<std::uint8_t>& frame(std::size_t n);

  private:
    struct FrameChunk {
        std::size_t at = 0;
        std::uint32_t size = 0; // 0 repeats the frame before
    };
    void apply(const FrameChunk& chunk);

    std::vector<std::uint8_t> bytes_;
    std::vector<FrameChunk> chunks_;
    int width_ = 0;
    int height_ = 0;
    bool rle_ = false;
    bool topDown_ = false;
    std::uint32_t microsecondsPerFrame_ = 0;
    std::array<RGBQUAD, 256> colours_{};
    std::vector<std::uint8_t> current_;
    std::size_t decoded_ = 0; // frames applied to current_
};

// Every frame decoded at once (the content tools and the tests).
AviError readAvi(std::span<const std::uint8_t> bytes, AviMovie& out);

// The AVI form of a movie; frames are stored RLE8-coded when rle is set, else uncompressed.
std::vector<std::uint8_t> aviFileBytes(const AviMovie& movie, bool rle);

} // namespace platform
