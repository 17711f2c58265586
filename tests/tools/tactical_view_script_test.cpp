// The game executable run headless with a script over the battle test save, looking at the
// tactical view: the map at its first scale, after the first turn's moves, during a shot's flight
// under the detailed fight setting, under a damage report, after an Alt-drag and at the other
// scale (kCmdTacScale). The game runs once in a process; each test reads the shots it needs and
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
#include "support/env_guard.h"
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

// The loaded battle keeps the main window where the opening screen put it: its client area of
// 624 × 364 starts at (128, 147) of the desktop, the map at (0, 28) of it, 19 × 10 cells of 32
// pixels at the first scale. The bar's 視野 button (kCmdTacScale) stands at (148, 161), its 再開
// button at (398, 161), where the 中断 button takes its place while the battle runs.
constexpr int kClientLeft = qorv::test::kGameClientLeft;
constexpr int kClientTop = qorv::test::kGameClientTop;
constexpr int kClientWidth = 624;
constexpr int kClientHeight = 364;
constexpr int kViewLeft = kClientLeft;
constexpr int kViewTop = kClientTop + 28;
constexpr int kViewWidth = 608;
constexpr int kViewHeight = 320;
constexpr int kCell = 32;
// The Alt-drag: 64 pixels to the left in two moves of 32, each moving the view 4 cells.
constexpr int kDragCells = 8;

// The run: the settings of the ini file beside the game (the detailed fight, every report, the
// slow message wait, and a turn of one day; the 中断 button stands in the 再開 button's place
// while the battle runs under every turn setting), then the script.
constexpr const char* kSettings = "[Enviroment]\r\n"
                                  "RealFightMode=詳細\r\n"
                                  "ReportMode=全て\r\n"
                                  "TacMessSpeed=遅い\r\n"
                                  "StrategyTurn=１日\r\n";
// The save waits for orders before the attacks of its first turn. 再開 runs the battle and 中断, in
// its place a moment later, stops it at the next wait for orders: the next turn's first, before
// its moves. A second 再開 and 中断 run the moves to the wait before the attacks, a third pair the
// attacks: the first shot's flight is taken every 10 ms, the first report's wait of 3 seconds every
// half second; the battle then waits again, for the Alt-drag and the other scale.
constexpr int kFlightShots = 40;
constexpr std::uint32_t kSeed = 1;
constexpr int kReportShots = 6;
std::string script() {
    std::string s = R"(wait 1500
shot scale0.png
click 398 161
wait 2
shot running.png
wait 3
click 398 161
wait 3000
shot first_turn.png
click 398 161
wait 5
click 398 161
wait 3000
shot moves.png
click 398 161
wait 5
click 398 161
)";
    for (int i = 0; i < kFlightShots; ++i)
        s += "wait 10\nshot flight" + std::to_string(i) + ".png\n";
    for (int i = 0; i < kReportShots; ++i)
        s += "wait 500\nshot report" + std::to_string(i) + ".png\n";
    s += R"(wait 60000
shot before_drag.png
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
    return s;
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
    // The game runs once in the process, for its first test, into a folder named after that test: a
    // process of its own for each test (as ctest runs them) runs it into a folder of its own.
    static void runTheGame(const std::string& folder) {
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
        dir_ = qorv::test::testOutputDir() / "tactical_view_script" / folder;
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "dst");
        std::error_code ec;
        fs::copy_file(fs::path(data) / "game/tacbattle.ktq", dir_ / "dst/USER01.KTQ", ec);
        if (ec) {
            setupError_ = ec.message();
            return;
        }
        qorv::test::writeFileBytes(qorv::test::ownIniPath(dir_),
                                   utf8ToCp932(kSettings) + qorv::test::kBattleWindowsShut);
        const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
        // The battle's draws repeat from a fixed seed, so that its first shots hit as recorded.
        const auto run = qorv::test::runOwnGame(dir_, qorv::test::kLoadSlotOneLines + script(), kSeed);
        exitCode_ = run.exitCode;
        log_ = run.out + run.log;
    }

    void SetUp() override {
        if (!ran_) {
            ran_ = true;
            runTheGame(::testing::UnitTest::GetInstance()->current_test_info()->name());
        }
        if (!skip_.empty()) QORV_MISSING(skip_);
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        ASSERT_EQ(exitCode_, 0) << log_;
        ASSERT_EQ(log_.find("message box"), std::string::npos) << log_;
    }

    static void picture(const std::string& name, ArgbPicture& out) {
        ASSERT_TRUE(qorv::test::readPngPicture(qorv::test::fileBytes(dir_ / name), out)) << name;
        ASSERT_EQ(out.width, 1280) << name;
        ASSERT_EQ(out.height, 1024) << name;
    }
    static void shot(const std::string& name, View& out) {
        ArgbPicture whole;
        ASSERT_NO_FATAL_FAILURE(picture(name, whole));
        out = viewOf(whole);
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

    static inline bool ran_ = false;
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
    expectPainted(large, "alt_drag");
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
    ASSERT_NO_FATAL_FAILURE(shot("before_drag.png", before));
    ASSERT_NO_FATAL_FAILURE(shot("alt_drag.png", after));
    expectPainted(after, "alt_drag");
    EXPECT_LT(sameMoved(before, after, 0, 0, 2), 0.5) << "the view moved";
    // The drag to the left moved the view's origin left: the map moves right under it.
    EXPECT_GT(sameMoved(before, after, kDragCells * kCell, 0, 1), 0.97);
}

// The pixels of the button in 再開's place on the bar (the floating button at (250, 4) of the client
// area, 40 × 22).
std::vector<std::uint32_t> resumeButton(const ArgbPicture& shot) {
    std::vector<std::uint32_t> out;
    for (int y = kClientTop + 4; y < kClientTop + 26; ++y)
        for (int x = kClientLeft + 250; x < kClientLeft + 290; ++x)
            out.push_back(pixel(shot, x, y));
    return out;
}

TEST_F(TacticalViewScript, AfterTheFirstTurnsMovesTheBattleWaitsForOrdersAgain) {
    ArgbPicture waiting, running, moved;
    ASSERT_NO_FATAL_FAILURE(picture("scale0.png", waiting));
    ASSERT_NO_FATAL_FAILURE(picture("running.png", running));
    ASSERT_NO_FATAL_FAILURE(picture("moves.png", moved));
    EXPECT_NE(resumeButton(running), resumeButton(waiting)) << "中断 stands in 再開's place while it runs";
    EXPECT_EQ(resumeButton(moved), resumeButton(waiting)) << "再開 is back: the battle waits for orders";
    // The turn's update repainted the whole view over the same map; the save's fleet holds its
    // station and its base's troops stay where they stand, so the units are where they were.
    const View before = viewOf(waiting), after = viewOf(moved);
    expectPainted(after, "moves");
    EXPECT_GT(sameMoved(before, after, 0, 0, 1), 0.95);
}

TEST_F(TacticalViewScript, UnderTheDetailedSettingAShotFliesAcrossTheView) {
    View rest;
    ASSERT_NO_FATAL_FAILURE(shot("moves.png", rest));
    // In flight the view is the view at rest but for the shell and the muzzle's flash: a few
    // pixels, elsewhere from one frame to the next. (Later frames may show the view following the
    // shot to its target.)
    std::set<std::vector<int>> places;
    for (int i = 0; i < kFlightShots; ++i) {
        View frame;
        ASSERT_NO_FATAL_FAILURE(shot("flight" + std::to_string(i) + ".png", frame));
        int changed = 0;
        std::vector<int> box{kViewWidth, kViewHeight, -1, -1};
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x)
                if (frame.at(x, y) != rest.at(x, y)) {
                    ++changed;
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
                }
        if (changed > 0 && changed < kViewWidth * kViewHeight / 100) places.insert(box);
    }
    EXPECT_GE(places.size(), 3u) << "frames of a small sprite, each in its own place";
}

// The report's navy box (the client area less 8 pixels all round) found in the shot: its left,
// top and width; width 0 when there is none.
struct ReportBox {
    int left = 0;
    int top = 0;
    int width = 0;
};

ReportBox findReport(const ArgbPicture& shot) {
    constexpr std::uint32_t kNavy = 0x000080, kRed = 0xC81414;
    auto colour = [&](int x, int y) { return pixel(shot, x, y); };
    auto runOf = [&](int x, int y, std::uint32_t c) {
        int n = 0;
        while (x + n < shot.width && colour(x + n, y) == c)
            ++n;
        return n;
    };
    for (int y = kClientTop; y + 72 <= kClientTop + kClientHeight; ++y)
        for (int x = kClientLeft; x < kClientLeft + kClientWidth; ++x) {
            if (colour(x, y) != kNavy || (x > 0 && colour(x - 1, y) == kNavy)) continue;
            const int width = runOf(x, y, kNavy);
            if (width != 160 && width != 240) continue;
            // The red band at 20 rows down, 16 rows high, under the white name at its left; the
            // box ends at 72.
            bool band = true;
            for (int r = 20; r < 36; ++r) {
                int red = 0;
                for (int i = 0; i < width; ++i)
                    red += colour(x + i, y + r) == kRed ? 1 : 0;
                band = band && red >= width / 2 && colour(x + width - 1, y + r) == kRed &&
                       colour(x + width, y + r) != kRed;
            }
            if (band && runOf(x, y + 71, kNavy) == width && colour(x, y + 72) != kNavy) return {x, y, width};
        }
    return {};
}

TEST_F(TacticalViewScript, AHitShowsItsReportCentredOverTheMainWindow) {
    EXPECT_NE(log_.find("trace damage report: "), std::string::npos) << log_;
    int shown = 0;
    for (int i = 0; i < kReportShots; ++i) {
        ArgbPicture whole;
        const std::string name = "report" + std::to_string(i) + ".png";
        ASSERT_NO_FATAL_FAILURE(picture(name, whole));
        const ReportBox box = findReport(whole);
        if (box.width == 0) continue;
        ++shown;
        // The client area (the box and 8 pixels round it) centred in the main window's.
        EXPECT_EQ(box.left - 8 + (box.width + 16) / 2, kClientLeft + kClientWidth / 2) << name;
        EXPECT_EQ(box.top - 8 + 44, kClientTop + kClientHeight / 2) << name;
    }
    EXPECT_GT(shown, 0);
}

} // namespace
