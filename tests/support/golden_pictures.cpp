/*
 * Turns pixels into and out of PNG and checks drawings against golden pictures kept in the source
 * tree. readPngPicture decodes through libpng's simplified API and is the decoder the others use:
 * readPngFile wraps it with a gtest expectation, and expectGoldenPicture uses it to read the
 * golden file back. expectGoldenPicture encodes the drawn picture once and uses those bytes both
 * for the copy in the test output folder and, under QORV_UPDATE_GOLDEN=1, for the new golden file.
 * backBufferPicture and pictureArea cut rectangles out of the back buffer and out of a decoded
 * picture.
 */
#include "support/golden_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <png.h>

#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "shell/palette.h"
#include "support/test_env.h"

namespace qorv::test {

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

ArgbPicture readPngFile(const std::filesystem::path& file) {
    const std::string bytes = readFileBytes(file);
    ArgbPicture picture;
    // When decoding fails the picture stays at its default, 0 x 0 with no pixels, so the caller
    // gets an empty picture after the recorded failure.
    EXPECT_TRUE(readPngPicture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), picture)) << file;
    return picture;
}

std::vector<std::uint32_t> pictureArea(const ArgbPicture& picture, int x, int y, int width, int height) {
    std::vector<std::uint32_t> out;
    // Rows and columns are clamped to the picture on both sides, so the parts outside are dropped
    // rather than padded: x = -2 and width 5 on a 4-wide picture give columns 0, 1 and 2.
    for (int row = std::max(0, y); row < y + height && row < picture.height; ++row)
        for (int column = std::max(0, x); column < x + width && column < picture.width; ++column)
            out.push_back(picture.argb[static_cast<std::size_t>(row * picture.width + column)]);
    return out;
}

bool readPngPicture(const std::vector<std::uint8_t>& bytes, ArgbPicture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_BGRA; // in memory, a little-endian 0xAARRGGBB word
    // A row stride of 0 lets libpng use the packed stride of width pixels, which matches a vector
    // of width * height words.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        // A failed finish returns before out is assigned, so the caller's picture is left as it
        // was.
        png_image_free(&image);
        return false;
    }
    out = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels)};
    return true;
}

ArgbPicture backBufferPicture(int x, int y, int width, int height) {
    ArgbPicture picture{width, height, {}};
    const auto surface = platform::bitmapSurface(gBackBitmap);
    // Without a surface the picture keeps the asked size but has no pixels at all.
    if (!surface) return picture;
    picture.argb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            picture.argb.push_back(0xFF000000u |
                                   (surface->contains(column, row) ? surface->colourAt(column, row) : 0));
    return picture;
}

void expectGoldenPicture(const ArgbPicture& drawn, const std::string& folder, const std::string& name) {
    const std::vector<std::uint8_t> png = platform::encodeArgbPng(drawn.width, drawn.height, drawn.argb);
    ASSERT_FALSE(png.empty()) << name << ": nothing drawn to compare";
    const std::filesystem::path seen = testOutputDir() / name;
    // The drawn picture is written before any assertion, so it is on disk to look at even when one
    // of the assertions below stops the test.
    writeFileBytes(seen, std::string(png.begin(), png.end()));
    const std::filesystem::path golden =
        std::filesystem::path(QORV_SOURCE_DIR) / "tests" / folder / "golden" / name;
    if (const char* update = std::getenv("QORV_UPDATE_GOLDEN");
        update != nullptr && std::string(update) == "1") {
        writeFileBytes(golden, std::string(png.begin(), png.end()));
        return;
    }
    ArgbPicture want;
    ASSERT_TRUE(std::filesystem::exists(golden))
        << golden << " is missing: run the test with QORV_UPDATE_GOLDEN=1";
    ASSERT_TRUE(readPngPicture(bytesOf(readFileBytes(golden)), want)) << golden << " is not a PNG";
    // Both sizes are asserted equal first because the loop below indexes drawn.argb with want's
    // indices.
    ASSERT_EQ(want.width, drawn.width) << name;
    ASSERT_EQ(want.height, drawn.height) << name;
    // first starts past every index and only a differing pixel lowers it; it is shown as (column,
    // row) through the golden width, so index 650 in a 640-wide picture is (10, 1).
    std::size_t differ = 0, first = want.argb.size();
    for (std::size_t i = 0; i < want.argb.size(); ++i)
        if (want.argb[i] != drawn.argb[i]) {
            ++differ;
            first = std::min(first, i);
        }
    EXPECT_EQ(differ, 0u) << name << ": " << differ
                          << " pixels differ from the golden picture, the first at ("
                          << first % static_cast<std::size_t>(want.width) << ", "
                          << first / static_cast<std::size_t>(want.width) << "); drawn: " << seen;
}

} // namespace qorv::test
