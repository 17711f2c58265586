// The shots of the end-to-end plays laid out for a person to look at: every shot of each
// test-output/end_to_end_* folder (the first hour's among them), in the order its script took them, on sheets
// of sixteen at a quarter of their size (test-output/gallery_end_to_end/<folder>_<n>.png), and a page that
// shows them at full size under their names (index.html there). Ctest runs it after the plays; a folder not
// made yet is left out.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDesktopWidth = 1280, kDesktopHeight = 1024;
constexpr int kScale = 4, kColumns = 4, kPerSheet = 16;
constexpr int kTileWidth = kDesktopWidth / kScale, kTileHeight = kDesktopHeight / kScale;
constexpr int kGap = 4;

// The shots in the order the folder's script (run.txt) names them, then those a test's player took
// while the script ran, as its shots.txt names them in the same form; those named but not taken, and
// pictures nothing names, are left out.
std::vector<std::string> shotsInScriptOrder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const char* list : {"run.txt", "shots.txt"}) {
        std::ifstream script(folder / list);
        std::string line;
        while (std::getline(script, line)) {
            if (line.rfind("shot ", 0) != 0) continue;
            const std::string name = line.substr(5);
            if (fs::exists(folder / name) && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

// A shot at a quarter of its size, each pixel the mean of its 4 x 4 block, into the sheet's tile.
void drawTile(platform::Surface& sheet, int left, int top, const qorv::test::ArgbPicture& shot) {
    for (int y = 0; y < kTileHeight && (y + 1) * kScale <= shot.height; ++y)
        for (int x = 0; x < kTileWidth && (x + 1) * kScale <= shot.width; ++x) {
            std::uint32_t r = 0, g = 0, b = 0;
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx) {
                    const std::uint32_t p = shot.argb[static_cast<std::size_t>(y * kScale + dy) *
                                                          static_cast<std::size_t>(shot.width) +
                                                      static_cast<std::size_t>(x * kScale + dx)];
                    r += p >> 16 & 0xFF;
                    g += p >> 8 & 0xFF;
                    b += p & 0xFF;
                }
            constexpr std::uint32_t n = kScale * kScale;
            sheet.setValue(left + x, top + y, (r / n) << 16 | (g / n) << 8 | b / n);
        }
}

TEST(EndToEndGallery, LaysOutEveryShotOfTheEndToEndPlays) {
    const fs::path root = qorv::test::testOutputDir();
    const fs::path out = root / "gallery_end_to_end";
    fs::remove_all(out);
    fs::create_directories(out);
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory() && entry.path().filename().string().rfind("end_to_end_", 0) == 0)
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());

    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>End-to-end shots</title></head>\n"
            "<body>\n";
    int laidOut = 0;
    for (const fs::path& folder : folders) {
        const std::string name = folder.filename().string();
        const std::vector<std::string> shots = shotsInScriptOrder(folder);
        page << "<h1>" << name << "</h1>\n";
        if (shots.empty()) page << "<p>No shots.</p>\n";
        for (std::size_t first = 0; first < shots.size(); first += kPerSheet) {
            const int count = static_cast<int>(std::min<std::size_t>(kPerSheet, shots.size() - first));
            const int rows = (count + kColumns - 1) / kColumns;
            platform::Surface sheet(platform::PixelFormat::Rgb32, kColumns * (kTileWidth + kGap),
                                    rows * (kTileHeight + kGap), true);
            for (int i = 0; i < count; ++i) {
                const qorv::test::ArgbPicture shot =
                    qorv::test::readPngFile(folder / shots[first + static_cast<std::size_t>(i)]);
                drawTile(sheet, i % kColumns * (kTileWidth + kGap), i / kColumns * (kTileHeight + kGap),
                         shot);
            }
            const std::string sheetName = name + "_" + std::to_string(first / kPerSheet + 1) + ".png";
            ASSERT_TRUE(platform::savePng(sheet, out / sheetName)) << sheetName;
        }
        for (std::size_t i = 0; i < shots.size(); ++i)
            page << "<figure><img src=\"../" << name << "/" << shots[i] << "\" alt=\"" << shots[i]
                 << "\"><figcaption>" << i + 1 << ". " << shots[i] << " (sheet " << i / kPerSheet + 1
                 << ")</figcaption></figure>\n";
        laidOut += static_cast<int>(shots.size());
    }
    page << "</body></html>\n";
    qorv::test::writeFileBytes(out / "index.html", page.str());
    std::cout << laidOut << " shots of " << folders.size() << " end-to-end folders laid out in " << out
              << "\n";
}

} // namespace
