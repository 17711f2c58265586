// Pictures kept in the source tree that a drawing must match pixel for pixel, and reading PNG
// files back into pixels.
//
// A golden picture lives in tests/<folder>/golden/<name>.png. A test compares what it drew with it
// and always writes what it drew to the test output folder for a person to look at. When a change
// to the drawing or to the content it draws from is meant, run the test with QORV_UPDATE_GOLDEN=1:
// it then writes the new picture over the golden one (look at it before committing it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qorv::test {

struct ArgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // top-down rows of 0xAARRGGBB
};

// Reads a PNG into 0xAARRGGBB pixels; false when the bytes are not one.
bool readPngPicture(const std::vector<std::uint8_t>& bytes, ArgbPicture& out);

// The PNG file's pixels; a file that is no PNG is a gtest failure naming it (and an empty picture).
ArgbPicture readPngFile(const std::filesystem::path& file);

// The pixels of [x, x + width) x [y, y + height) that lie inside the picture, row by row.
std::vector<std::uint32_t> pictureArea(const ArgbPicture& picture, int x, int y, int width, int height);

// The part of the back buffer (gBackBitmap) from (x, y), opaque.
ArgbPicture backBufferPicture(int x, int y, int width, int height);

// Compares the picture with tests/<folder>/golden/<name> (a gtest failure naming the number of
// pixels that differ and where the drawn picture was written), or replaces the golden picture
// under QORV_UPDATE_GOLDEN=1.
void expectGoldenPicture(const ArgbPicture& drawn, const std::string& folder, const std::string& name);

} // namespace qorv::test
