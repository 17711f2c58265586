// The game executable run headless with a script over the battle test save, looking at the
// tactical view: the map at its first scale, the view after an Alt-drag, the map at the other
// scale (command 107). The game runs once for the suite; each test reads the shots it needs and
// checks what they must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;

std::uint32_t pixel(const ArgbPicture& p, int x, int y) {
    return p.argb[static_cast<std::size_t>(y * p.width + x)] & 0xFFFFFF;
}

// The loaded battle keeps the main window where the opening screen put it: its client area starts
// at (128, 147) of the desktop, the map at (0, 28) of it, 19 × 10 cells of 32 pixels at the first
// scale. The bar's 視野 button (command 107) stands at (148, 161).
constexpr int kViewLeft = 128;
constexpr int kViewTop = 175;
constexpr int kViewWidth = 608;
constexpr int kViewHeight = 320;
constexpr int kCell = 32;
// The Alt-drag: 64 pixels to the left in two moves of 32, each moving the view 4 cells.
constexpr int kDragCells = 8;

// The run: the settings of the ini file beside the game (the detailed fight, every report, the
// slow message wait), then the script: the view at its first scale, an Alt-drag, the other scale.
constexpr const char* kSettings = "[Enviroment]\r\n"
                                  "RealFightMode=詳細\r\n"
                                  "ReportMode=全て\r\n"
                                  "TacMessSpeed=遅い\r\n";
std::string script() {
    return R"(wait 1500
shot scale0.png
hold Alt
wait 50
drag 600 450 536 450 32
wait 50
release Alt
wait 500
shot alt_drag.png
click 148 161
wait 500
shot scale1.png
quit
)";
}

struct View {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

View viewOf(const ArgbPicture& shot) {
    View v{kViewWidth, kViewHeight, {}};
    v.rgb.reserve(static_cast<std::size_t>(kViewWidth) * kViewHeight);
    for (int y = 0; y < kViewHeight; ++y)
        for (int x = 0; x < kViewWidth; ++x)
            v.rgb.push_back(pixel(shot, kViewLeft + x, kViewTop + y));
    return v;
}

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
    return d;
}

// The share of the overlap where `after` shows `before` moved by (dx, dy) pixels, sampled every
// `step` pixels.
double sameMoved(const View& before, const View& after, int dx, int dy, int step) {
    int same = 0, all = 0;
    for (int y = std::max(0, dy); y < std::min(after.height, before.height + dy); y += step)
        for (int x = std::max(0, dx); x < std::min(after.width, before.width + dx); x += step) {
            ++all;
            if (after.at(x, y) == before.at(x - dx, y - dy)) ++same;
        }
    return all == 0 ? 0.0 : static_cast<double>(same) / all;
}

class TacticalViewScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const fs::path built = fs::path(QORV_BIN_DIR) / "qorv";
        const char* data = std::getenv("QORV_SRCPATH");
        if (!fs::exists(built)) {
            skip_ = "the game executable is not built";
            return;
        }
        if (data == nullptr || !fs::exists(fs::path(data) / "game/tacbattle.ktq")) {
            skip_ = "the build's data tree is not made";
            return;
        }
        dir_ = qorv::test::testOutputDir() / "tactical_view_script";
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "dst");
        std::error_code ec;
        fs::copy_file(fs::path(data) / "game/tacbattle.ktq", dir_ / "dst/USER01.KTQ", ec);
        // The game runs from a link of its own, so that its ini file (beside the program) is this
        // run's: the detailed fight, every report, the slow message wait.
        const fs::path game = dir_ / "qorv";
        if (!ec) fs::create_hard_link(built, game, ec);
        if (ec) fs::copy_file(built, game, ec);
        if (ec) {
            setupError_ = ec.message();
            return;
        }
        qorv::test::writeFileBytes(dir_ / "qorv.ini", utf8ToCp932(kSettings));
        qorv::test::writeFileBytes(dir_ / "run.txt",
                                   std::string("wait 500\n") + qorv::test::kLoadSlotOneLines + script());
        setenv("QORV_DSTPATH", (dir_ / "dst/").c_str(), 1);
        const auto run = qorv::test::runTool(
            fs::relative(game, QORV_BIN_DIR).string(),
            {"--headless", "--script", (dir_ / "run.txt").string(), "--log", (dir_ / "run.log").string()},
            true);
        unsetenv("QORV_DSTPATH");
        exitCode_ = run.exitCode;
        log_ = run.out + qorv::test::readFileBytes(dir_ / "run.log");
    }

    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        ASSERT_EQ(exitCode_, 0) << log_;
        ASSERT_EQ(log_.find("message box"), std::string::npos) << log_;
    }

    static void shot(const char* name, View& out) {
        ArgbPicture picture;
        ASSERT_TRUE(qorv::test::readPngPicture(qorv::test::fileBytes(dir_ / name), picture)) << name;
        ASSERT_EQ(picture.width, 1280) << name;
        ASSERT_EQ(picture.height, 1024) << name;
        out = viewOf(picture);
    }

    // The whole view painted: hardly a black pixel, and the colours of the tiles and marks.
    static void expectPainted(const View& v, const char* name) {
        std::set<std::uint32_t> colours;
        int black = 0;
        for (std::uint32_t c : v.rgb) {
            colours.insert(c);
            if (c == 0) ++black;
        }
        EXPECT_LT(black, static_cast<int>(v.rgb.size()) / 100) << name;
        EXPECT_GT(colours.size(), 8u) << name;
    }

    static inline std::string skip_;
    static inline std::string setupError_;
    static inline fs::path dir_;
    static inline int exitCode_ = -1;
    static inline std::string log_;
};

TEST_F(TacticalViewScript, TheOtherScaleShowsTheSameMapAtHalfItsSize) {
    View large, small;
    ASSERT_NO_FATAL_FAILURE(shot("alt_drag.png", large));
    ASSERT_NO_FATAL_FAILURE(shot("scale1.png", small));
    expectPainted(large, "scale0");
    expectPainted(small, "scale1");
    // The half-size cells are the large ones' 2 × 2 averages: find where the large view's cells
    // stand in the small view (the scale keeps the view's centre, the map's edges may move it).
    const int cellsX = kViewWidth / kCell, cellsY = kViewHeight / kCell;
    int best = 1 << 30;
    for (int cy = 0; cy + cellsY / 2 <= small.height / (kCell / 2); ++cy)
        for (int cx = 0; cx + cellsX / 2 <= small.width / (kCell / 2); ++cx) {
            long long distance = 0;
            int samples = 0;
            for (int y = 0; y + 1 < kViewHeight; y += 4)
                for (int x = 0; x + 1 < kViewWidth; x += 4) {
                    const int sx = cx * kCell / 2 + x / 2, sy = cy * kCell / 2 + y / 2;
                    if (sx >= small.width || sy >= small.height) continue;
                    distance += channelDistance(small.at(sx, sy), large.at(x, y));
                    ++samples;
                }
            if (samples > 0) best = std::min(best, static_cast<int>(distance / samples));
        }
    // The same terrain differs by a pixel's detail, another place by whole colours.
    EXPECT_LT(best, 60);
    EXPECT_NE(large.rgb, small.rgb);
}

TEST_F(TacticalViewScript, AnAltDragMovesTheViewByWholeCells) {
    View before, after;
    ASSERT_NO_FATAL_FAILURE(shot("scale0.png", before));
    ASSERT_NO_FATAL_FAILURE(shot("alt_drag.png", after));
    expectPainted(after, "alt_drag");
    EXPECT_LT(sameMoved(before, after, 0, 0, 2), 0.5) << "the view moved";
    // The drag to the left moved the view's origin left: the map moves right under it.
    EXPECT_GT(sameMoved(before, after, kDragCells * kCell, 0, 1), 0.97);
}

} // namespace
