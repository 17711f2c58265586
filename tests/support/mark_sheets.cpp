/*
 * Writes 8-bit picture files over the ramp colour table for the mark tests. Each file's pixel
 * value encodes its 4 x 4 block on the sheet, so a drawn mark shows which part of which sheet it
 * came from.
 */
#include "support/mark_sheets.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi_fixtures.h"
#include "shell/bitmap_files.h"
#include "support/data_fixture.h"

namespace qorv::test {

std::uint8_t markSheetValue(int x, int y) {
    // Values run from 1 to 250 and stay equal within each 4 x 4 block. For example, (5, 9) gives 1
    // + (1 + 37 × 2) % 250 = 76.
    return static_cast<std::uint8_t>(1 + (x / 4 + 37 * (y / 4)) % 250);
}

void writeSheetFile(const std::filesystem::path& file, int w, int h,
                    const std::function<std::uint8_t(int x, int y)>& value) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[static_cast<std::size_t>((h - 1 - y) * w + x)] = value(x, y);
    auto dib = makePackedDIB(w, h, 8, rampTable(), bits);
    ASSERT_NE(dib, nullptr);
    writeBytes(file, dibFileBytes(*dib));
}

void writeMarkSheets(const std::filesystem::path& dir) {
    const struct {
        const char* name;
        int w, h;
    } sheets[] = {{"NTFLAG.KTQ", 512, 24},   {"ICON01.KTQ", 48, 16},   {"weather.KTQ", 96, 16},
                  {"HQMARK.KTQ", 128, 8},    {"SFLG001.KTQ", 256, 80}, {"STRMARK.KTQ", 416, 400},
                  {"UMARKL.KTQ", 320, 1560}, {"UMARKS.KTQ", 160, 780}, {"MAKEMARK.KTQ", 288, 48},
                  {"WINBACK.KTQ", 8, 8},     {"winback2.ktq", 8, 8}};
    for (const auto& s : sheets)
        writeSheetFile(dir / s.name, s.w, s.h);
}

} // namespace qorv::test
