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
#include "content_mask.h"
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

// Runs the content tool's `makers` (a comma list) over content/ into a fresh scratch folder `scratch`;
// the folder, or a failed test.
inline void makeContent(const char* scratch, const char* makers, std::filesystem::path& out) {
    out = makeScratchDir(scratch);
    ASSERT_EQ(runTool("mkdata", {"--only", makers,
                                 (std::filesystem::path(QORV_SOURCE_DIR) / "content").string(), out.string()})
                  .exitCode,
              0);
}

// The picture `name` of a data tree's game folder: a bottom-up 8-bit DIB of width x height in the
// game palette (the PAL.KTQ beside it); a fault fails the test.
inline void readGamePicture(const std::filesystem::path& tree, const char* name, int width, int height,
                            Picture& out) {
    out = pictureFile(tree / "game" / name);
    ASSERT_EQ(out.width, width);
    ASSERT_EQ(out.height, height);
    ASSERT_FALSE(out.topDown);
    ASSERT_EQ(out.bitCount, 8);
    ASSERT_NO_FATAL_FAILURE(expectSameColours(out, pictureFile(tree / "game/PAL.KTQ")));
}

// makeContent and readGamePicture for a picture made from the game palette by its makers.
inline void makeGamePicture(const char* scratch, const char* makers, const char* name, int width, int height,
                            Picture& out) {
    std::filesystem::path tree;
    ASSERT_NO_FATAL_FAILURE(makeContent(scratch, makers, tree));
    ASSERT_NO_FATAL_FAILURE(readGamePicture(tree, name, width, height, out));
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
    ASSERT_NO_FATAL_FAILURE(makeContent(scratch, makers, map.out));
    ASSERT_TRUE(readContentMask(map.mask));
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

// Test suites over the strategic map, its pictures and its movement map, made once for the test
// program.
class StrategicMapSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (map_.pieces.empty()) makeStrategicMap("strategic_map", "movemap,mappictures", map_);
    }
    static int mapPixel(int x, int y) { return map_.mapPixel(x, y); }

    // The small world maps of the overview windows.
    struct WorldMap {
        const char* name;
        int width, height;
    };
    static constexpr WorldMap kWorldMaps[] = {
        {"WORLDMAB.KTQ", 640, 320}, {"WORLDMAM.KTQ", 320, 160}, {"WORLDMAS.KTQ", 160, 80}};
    static void readWorldMap(const WorldMap& m, Picture& out) {
        out = pictureFile(out_ / "game" / m.name);
        ASSERT_EQ(out.width, m.width);
        ASSERT_EQ(out.height, m.height);
    }

    static inline StrategicMapPieces map_;
    static inline const std::filesystem::path& out_ = map_.out;
    static inline const geography::LandMask& mask_ = map_.mask;
    static inline const std::vector<Picture>& pieces_ = map_.pieces;
};

} // namespace qorv::test
