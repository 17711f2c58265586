// Reading the pictures the content tools make: an 8-bit DIB unpacked top-down, from a file or from
// bytes, and the palette ramps the strategic map's sea and land are drawn in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../../tools/mkdata/land_mask.h"
#include "platform/gdi/surface.h"
#include "shell/bitmap_files.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tools/tool_runner.h"

namespace qorv::test {

inline bool seaColour(int index) {
    return index >= 38 && index <= 53;
}
inline bool landColour(int index) {
    return index >= 54 && index <= 97;
}

struct Picture {
    int width = 0, height = 0;
    int bitCount = 0;
    bool topDown = false;             // stored top row first
    std::vector<std::uint8_t> pixels; // top-down
    std::vector<RGBQUAD> colours;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline Picture pictureOf(std::span<const std::uint8_t> bmp) {
    PackedDIBPtr dib;
    Picture p;
    EXPECT_EQ(readDIB(bmp, dib), DIBError::None);
    if (!dib) return p;
    const auto& h = dib->header();
    EXPECT_EQ(h.biBitCount, 8);
    p.width = h.biWidth;
    p.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    p.bitCount = h.biBitCount;
    p.topDown = h.biHeight < 0;
    p.colours.assign(dib->colours().begin(), dib->colours().end());
    if (p.bitCount != 8) return p; // no pixels
    const int stride = (p.width + 3) & ~3;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int row = h.biHeight < 0 ? y : p.height - 1 - y;
            p.pixels[static_cast<std::size_t>(y * p.width + x)] = dib->bits()[row * stride + x];
        }
    return p;
}

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    const std::string s = readFileBytes(path);
    return {s.begin(), s.end()};
}

// The picture in a BMP file.
inline Picture pictureFile(const std::filesystem::path& path) {
    return pictureOf(fileBytes(path));
}

// Both pictures carry the same 256 colours.
inline void expectSameColours(const Picture& a, const Picture& b) {
    ASSERT_EQ(a.colours.size(), 256u);
    ASSERT_EQ(b.colours.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(a.colours[i].rgbRed, b.colours[i].rgbRed) << i;
        EXPECT_EQ(a.colours[i].rgbGreen, b.colours[i].rgbGreen) << i;
        EXPECT_EQ(a.colours[i].rgbBlue, b.colours[i].rgbBlue) << i;
    }
}

// The strategic map the content tool makes into a scratch folder: the land mask it is drawn from
// and its 80 pieces of 640 x 400.
struct StrategicMapPieces {
    std::filesystem::path out;
    geography::LandMask mask;
    std::vector<Picture> pieces;
    // A pixel of the whole 6400 x 3200 map, through the piece that holds it.
    int mapPixel(int x, int y) const {
        return pieces[static_cast<std::size_t>(y / 400 * 10 + x / 640)].at(x % 640, y % 400);
    }
};

// Runs the content tool's `makers` (among them "mappictures") into the scratch folder `scratch`
// and reads the mask and the pieces back; a fault fails the test.
inline void makeStrategicMap(const char* scratch, const char* makers, StrategicMapPieces& map) {
    namespace fs = std::filesystem;
    // Made once per program: a fixture's gallery suite shares its tests' pieces.
    if (!map.pieces.empty()) return;
    map.out = makeScratchDir(scratch);
    ASSERT_EQ(runTool("mkdata",
                      {"--only", makers, (fs::path(QORV_SOURCE_DIR) / "content").string(), map.out.string()})
                  .exitCode,
              0);
    std::string error;
    ASSERT_TRUE(geography::parseLandMask(
        readFileBytes(fs::path(QORV_SOURCE_DIR) / "content" / geography::kLandMaskSource), map.mask, error))
        << error;
    const std::vector<std::uint8_t> file = fileBytes(map.out / "game/STRMAP.KTQ");
    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(file, count), RederError::None);
    ASSERT_EQ(count, 80);
    for (int n = 0; n < count; ++n) {
        std::vector<std::uint8_t> entry;
        ASSERT_EQ(decodeRederEntry(file, n, entry), RederError::None);
        map.pieces.push_back(pictureOf(entry));
        ASSERT_EQ(map.pieces.back().width, 640);
        ASSERT_EQ(map.pieces.back().height, 400);
    }
}

} // namespace qorv::test
