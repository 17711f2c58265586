// The shots on the tactical view, watched through the main window's paints: what each frame shows
// and where, the waits on the virtual clock, the view following the action, the sounds, the
// settings that show less or nothing, and the atomic bomb that ends the game.
#include "tactics/attack_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/runtime_state.h"
#include "data/tactical_map.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_export.h"
#include "platform/gdi/surface.h"
#include "platform/gdi_fixtures.h"
#include "platform/media/wave_sound.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"
#include "platform/sys/profile.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/sound_effects.h"
#include "shell/window_placement.h"
#include "support/battle_setup_fixture.h"
#include "support/test_env.h"
#include "tactics/attack_resolution.h"

namespace {

namespace unit = qorv::test::combat_unit;
namespace gun = qorv::test::combat_gun;
using platform::MediaEvent;

constexpr int kViewCells[2] = {20, 16};
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 28 + 512;
constexpr std::uint8_t kBackground = 7;
// Pattern p of the test sheets is a solid square of colour index kPatternIndex + p.
constexpr int kPatternIndex = 100;

// The box of a colour in the back buffer; empty when it is not there.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    bool operator==(const Box&) const = default;
    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// A square of side pixels at (x, y), right and bottom outside.
Box square(int x, int y, int side) {
    return {x, y, x + side, y + side};
}

// One paint of the main window: the patterns the back buffer showed in the painted area, the
// virtual time and whether a shot was playing.
struct Frame {
    std::map<int, Box> patterns;
    std::uint64_t time = 0;
    BYTE animating = 0;
};

std::vector<std::uint8_t> patternSheet(int side) {
    const auto table = qorv::test::rampTable();
    const int width = side * 20, height = side * 4;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) // bottom-up rows
            bits[static_cast<std::size_t>((height - 1 - y) * width + x)] =
                static_cast<std::uint8_t>(kPatternIndex + x / side + y / side * 20);
    return dibFileBytes(*makePackedDIB(width, height, 8, table, bits));
}

class AttackAnimationTest : public qorv::test::BattleSetupTest {
  protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        if (HasFatalFailure()) return;
        gTest = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = windowProc;
        wc.lpszClassName = "AttackAnimationTestMain";
        RegisterClassA(&wc);
        main_ = CreateWindowExA(0, "AttackAnimationTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth,
                                kClientHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        setWindowHandle(0, main_);
        const WORD client[2] = {kClientWidth, kClientHeight};
        setMainClientSize(client);
        const auto table = qorv::test::rampTable();
        std::copy(table.begin(), table.end(), gGameColors);
        createBackBitmap(main_);
        clearBackBuffer();
        const BYTE cells[2] = {kViewCells[0], kViewCells[1]};
        setViewMapSize(cells);
        setViewScale(0);
        viewAt(0, 0);
        qorv::test::writeBytes(scratch("MPATTL.KTQ"), patternSheet(32));
        qorv::test::writeBytes(scratch("MPATTS.KTQ"), patternSheet(16));
        loadMapPattern();
        baseBattle(0);
        // The effects' files, short and our own, where the sound layer looks for them.
        std::filesystem::create_directories(scratch("game"));
        for (int n = 0; n < kWaveEffectCount; ++n)
            if (const char* file = waveEffectFile(n))
                qorv::test::writeFileBytes(scratch("game") / file, qorv::test::testWaveBytes(10));
        srcpath_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH", scratch("").string().c_str());
        platform::resetWaveSound();
        headless().clearMediaLog();
        // The window's first paint, out of the way of the frames the tests look at.
        UpdateWindow(main_);
        frames_.clear();
    }
    void TearDown() override {
        gTest = nullptr;
        setWindowHandle(0, nullptr);
        if (main_ != nullptr) DestroyWindow(main_);
        freeMapPattern();
        platform::resetWaveSound();
        srcpath_.reset();
        BattleSetupTest::TearDown();
    }

    static platform::headless::HeadlessBackend& headless() { return platform::headless::backend(); }

    static void viewAt(int x, int y) {
        const BYTE origin[2] = {static_cast<BYTE>(x), static_cast<BYTE>(y)};
        setViewOrigin(origin);
    }
    static std::vector<int> viewOrigin() {
        BYTE origin[2] = {};
        getViewOrigin(origin);
        return {origin[0], origin[1]};
    }
    static void clearBackBuffer() {
        auto surface = platform::bitmapSurface(gBackBitmap);
        for (int y = 0; y < surface->height(); ++y)
            std::fill_n(surface->row(y), surface->width(), kBackground);
    }
    static std::uint8_t pixel(int x, int y) { return platform::bitmapSurface(gBackBitmap)->row(y)[x]; }
    // The top left of the picture of a map point in the view.
    static Box pictureAt(int mx, int my, int side = 32) {
        const WORD at[2] = {static_cast<WORD>(mx), static_cast<WORD>(my)};
        std::int32_t x = 0, y = 0;
        mapToViewPos(at, &x, &y);
        return square(x, y, side);
    }

    // Ships of countries 0 and 1 at the two map points, the shooter troop 0 of country 0 and the
    // target troop 0 of country 1.
    static void ships(int fx, int fy, int tx, int ty, WORD targetUnit = unit::kShip) {
        enter(0, 0, unit::kShip, 1, static_cast<WORD>(fx), static_cast<WORD>(fy), 4);
        enter(1, 0, targetUnit, 1, static_cast<WORD>(tx), static_cast<WORD>(ty), 4);
    }
    // The shot of ship 0 of country 0 at ship 0 of country 1; the paints it made.
    std::vector<Frame> shoot(WORD type, WORD hit, WORD special = 0) {
        frames_.clear();
        drawAttackAnimation(0, 0, 1, 0, type, special, hit);
        return frames_;
    }
    // The frames that show pattern p, and the box of each.
    static std::vector<Box> showing(const std::vector<Frame>& frames, int p) {
        std::vector<Box> out;
        for (const Frame& f : frames)
            if (auto it = f.patterns.find(p); it != f.patterns.end()) out.push_back(it->second);
        return out;
    }
    static std::vector<std::string> waves() {
        std::vector<std::string> out;
        for (const auto& e : headless().mediaLog())
            if (e.event.kind == MediaEvent::Kind::Wave) out.push_back(e.event.name);
        return out;
    }
    static void setRealFightWord(const char* word) {
        ASSERT_TRUE(WritePrivateProfileStringA("Enviroment", "RealFightMode", word, gIniPath.c_str()));
    }

    std::unique_ptr<qorv::test::EnvGuard> srcpath_;
    // Called at every paint after the frame is recorded.
    std::function<void()> onPaint_;
    std::vector<Frame> frames_;
    HWND main_ = nullptr;

  private:
    static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_PAINT || gTest == nullptr) return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        gTest->record(paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
    }
    void record(const RECT& area) {
        Frame f;
        f.time = headless().now();
        f.animating = gAnimating;
        auto surface = platform::bitmapSurface(gBackBitmap);
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, surface->height()); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, surface->width()); ++x) {
                const int v = surface->row(y)[x];
                if (v >= kPatternIndex && v < kPatternIndex + kMapPatternCount)
                    f.patterns[v - kPatternIndex].add(x, y);
            }
        frames_.push_back(std::move(f));
        if (onPaint_) onPaint_();
    }
    static inline AttackAnimationTest* gTest = nullptr;
};

// ---- What the settings show ----

TEST_F(AttackAnimationTest, NothingButTheReactionLinesWithoutAnAnimationSetting) {
    for (const char* word : {"なし", "全部"}) {
        SCOPED_TRACE(word);
        setRealFightWord(sj(word));
        ships(40, 40, 80, 40);
        headless().clearMediaLog();
        const auto start = headless().now();
        frames_.clear();
        playAttackShot(0, 0, 1, 0, gun::kMain, 0, 1);
        EXPECT_TRUE(frames_.empty());
        EXPECT_TRUE(waves().empty());
        EXPECT_EQ(headless().now(), start);
        EXPECT_EQ(gAnimating, 0);
        // Called for the picture alone, it draws nothing either.
        EXPECT_TRUE(shoot(1, 1).empty());
    }
    // A known word shows the shot.
    setRealFightWord(sj("簡易"));
    EXPECT_FALSE(shoot(1, 1).empty());
}

// Both ends out of view and the view left where it is: nothing on the map, but the waits for the
// hidden impact (and, in the simple mode, for the hidden shooter) still pass.
TEST_F(AttackAnimationTest, AShotWithBothEndsOffScreenAndNoFollowingOnlyWaits) {
    setDisplayFightMode(0);
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        setRealFightMode(mode);
        ships(300, 300, 400, 300);
        const auto start = headless().now();
        EXPECT_TRUE(shoot(1, 1).empty());
        // Waits of 2 ticks, 33 ms each: the hidden target's, and the hidden shooter's in mode 2.
        EXPECT_EQ(headless().now() - start, mode == 2 ? 66u : 33u);
        EXPECT_EQ(viewOrigin(), (std::vector<int>{0, 0}));
    }
}

// ---- Where a shot goes ----

TEST(AttackAnimationFlight, TheSpriteStepsAlongTheTwoPixelGridAndEndsOnItsEndPoint) {
    struct Case {
        const char* name;
        POINT start, end;
        int steps;
        std::vector<POINT> frames;
    };
    const Case cases[] = {
        {"east, 8 steps a frame", {0, 0}, {40, 0}, 8, {{0, 0}, {16, 0}, {32, 0}, {40, 0}}},
        {"north-west, 2 steps a frame", {20, 20}, {12, 12}, 2, {{20, 20}, {16, 16}, {12, 12}}},
        {"shallow: y steps every other x step",
         {0, 0},
         {16, 8},
         2,
         {{0, 0}, {4, 2}, {8, 4}, {12, 6}, {16, 8}}},
        // The end lies off the grid of the start: the last frame is the end point all the same.
        {"off the grid", {0, 0}, {7, 3}, 1, {{0, 0}, {2, 0}, {4, 2}, {7, 3}}},
        {"off the grid backwards", {9, 9}, {0, 4}, 4, {{9, 9}, {0, 4}}},
        {"no way to go", {5, 5}, {5, 5}, 8, {{5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = flightFramePoints(c.start, c.end, c.steps);
        ASSERT_EQ(frames.size(), c.frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].x, c.frames[i].x) << i;
            EXPECT_EQ(frames[i].y, c.frames[i].y) << i;
        }
    }
}

// A gun's shell flies east from the shooter with the muzzle flash; a hit stops 4 units before the
// target and explodes on it, a miss falls 4 units short and splashes there.
TEST_F(AttackAnimationTest, ADirectedMissLandsFourUnitsShortOfTheTarget) {
    struct Case {
        const char* name;
        WORD hit;
        int splashX; // map x of the splash or explosion
        int endX;    // map x of the shell's last frame
        int firstImpactPattern;
    };
    const Case cases[] = {{"hit", 1, 120, 116, 28}, {"miss", 0, 116, 112, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ships(40, 60, 120, 60);
        const auto frames = shoot(1, c.hit);
        const auto shells = showing(frames, 38 + 2); // pattern 38 + east
        ASSERT_FALSE(shells.empty());
        EXPECT_EQ(shells.front(), pictureAt(40, 60));
        EXPECT_EQ(shells.back(), pictureAt(c.endX, 60));
        // The flash frames at the shooter, one a flight frame; the shell covers the first two as
        // it leaves.
        for (int n = 2; n < 14; ++n)
            EXPECT_EQ(showing(frames, 14 + n), std::vector<Box>{pictureAt(40, 60)}) << n;
        const auto impact = showing(frames, c.firstImpactPattern);
        EXPECT_EQ(impact, std::vector<Box>{pictureAt(c.splashX, 60)});
        for (const Frame& f : frames)
            EXPECT_EQ(f.animating, 1);
        EXPECT_EQ(gAnimating, 0);
    }
}

TEST_F(AttackAnimationTest, ShotsToAndFromTheMapsEdgeStayOnTheMap) {
    // The target at the map's west edge, the shooter further west still: the miss falls 4 units
    // west of the target, which is at most to x 0. Moved below 0 it would have wrapped round to
    // the east edge, and the view would have followed the shot there.
    setDisplayFightMode(1);
    ships(0, 100, 3, 100);
    viewAt(0, 6);
    shoot(1, 0);
    EXPECT_EQ(viewOrigin()[0], 0) << "the view stays at the west edge";
    // The same at the north edge.
    ships(100, 0, 100, 3);
    viewAt(6, 0);
    shoot(1, 0);
    EXPECT_EQ(viewOrigin()[1], 0) << "the view stays at the north edge";
}

// The shooter in view, the target far off to the east: the shell flies with the flash to the view's
// edge; following, the view moves to the target and the shell comes in from that view's west edge.
TEST_F(AttackAnimationTest, AShotLeavingTheViewIsFollowedToItsTarget) {
    for (const int follow : {1, 0}) {
        SCOPED_TRACE(follow ? "following" : "fixed");
        setDisplayFightMode(follow);
        viewAt(0, 0);
        ships(40, 60, 400, 60);
        const Box shooter = pictureAt(40, 60);
        const auto frames = shoot(1, 1);
        const auto shells = showing(frames, 38 + 2);
        ASSERT_FALSE(shells.empty());
        EXPECT_EQ(shells.front(), shooter);
        if (follow == 0) {
            EXPECT_EQ(viewOrigin(), (std::vector<int>{0, 0}));
            // The first part reaches the view's east edge (x 156) and no further.
            EXPECT_EQ(shells.back().left, 156 * 4 - 16);
            EXPECT_TRUE(showing(frames, 28).empty()) << "no explosion out of view";
            continue;
        }
        // The target's cell 50 centred: origin 40 of the 64 cells, and the impact in view.
        EXPECT_EQ(viewOrigin(), (std::vector<int>{40, 0}));
        EXPECT_EQ(shells.back(), pictureAt(396, 60));
        EXPECT_EQ(showing(frames, 28), std::vector<Box>{pictureAt(400, 60)});
        // The second part starts at the new view's west edge (x 324) without a flash.
        const auto entered =
            std::find_if(shells.begin(), shells.end(), [](const Box& b) { return b.left < 100; });
        ASSERT_NE(entered, shells.end());
        EXPECT_EQ(*entered, pictureAt(324, 60));
    }
}

// ---- The base's guns ----

TEST_F(AttackAnimationTest, ABasesGunFiresFromItsBuildingWithTheTypeOfItsRecord) {
    BYTE cell[2] = {};
    getBdDposition(0, 0, cell);
    const int bx = cell[0] * 8 + 4, by = cell[1] * 8 + 4;
    enter(1, 0, unit::kShip, 1, static_cast<WORD>(bx + 60), static_cast<WORD>(by), 4);
    // Armament 0 of the table is a type-1 gun too; the record's type is what counts.
    gCurrentAttack = WeaponShotInfo{0, 4, 10, 50, 6, 1, 3, 255};
    frames_.clear();
    playAttackShot(10, 0, 1, 0, 0, 0, 0);
    // Type 4, a machine gun: its own sound and a dot, no shell.
    EXPECT_EQ(waves(), std::vector<std::string>{"BGE03.KTQ"});
    EXPECT_TRUE(showing(frames_, 38 + 2).empty());
    gCurrentAttack.type = 1;
    headless().clearMediaLog();
    frames_.clear();
    playAttackShot(10, 0, 1, 0, 0, 0, 1);
    const auto shells = showing(frames_, 38 + 2);
    ASSERT_FALSE(shells.empty());
    EXPECT_EQ(shells.front(), pictureAt(bx, by));
    EXPECT_EQ(waves().front(), "BGE02.KTQ");
}

// ---- Sounds ----

TEST_F(AttackAnimationTest, EachWeaponSoundsAsItFiresAndTheImpactAsItLands) {
    struct Case {
        const char* name;
        WORD type;
        WORD hit;
        WORD targetUnit;
        WORD damage, part;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"a gun's hit", 1, 1, unit::kShip, 10, 0, {"BGE02.KTQ", "BGE10.KTQ"}},
        {"a gun's hit through the hull", 1, 1, unit::kShip, 1000, 0, {"BGE02.KTQ", "BGE12.KTQ"}},
        {"a heavy hit on the deck sinks nothing", 1, 1, unit::kShip, 1000, 4, {"BGE02.KTQ", "BGE10.KTQ"}},
        {"a gun's miss on a ship", 1, 0, unit::kShip, 0, 0, {"BGE02.KTQ", "BGE05.KTQ"}},
        {"a gun's miss on a division", 1, 0, unit::kDivision, 0, 0, {"BGE02.KTQ"}},
        {"a torpedo", 3, 1, unit::kShip, 10, 0, {"BGE05.KTQ"}},
        {"a rocket's miss", 6, 0, unit::kShip, 0, 0, {"BGE07.KTQ", "BGE05.KTQ"}},
        {"a machine gun's miss", 4, 0, unit::kShip, 0, 0, {"BGE03.KTQ"}},
        {"a bomb destroying a division", 11, 1, unit::kDivision, 1000, 0, {"BGE12.KTQ"}},
        {"a bomb past the style table", 29, 1, unit::kShip, 10, 0, {"BGE10.KTQ"}},
        {"a type past every table", 200, 0, unit::kShip, 0, 0, {}},
        {"the ray", 8, 1, unit::kShip, 10, 0, {"BGE06.KTQ", "BGE10.KTQ"}},
        {"the ray's miss", 8, 0, unit::kShip, 0, 0, {"BGE06.KTQ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ships(40, 60, 120, 60, c.targetUnit);
        gAnimDamage = c.damage;
        gAnimPart = c.part;
        headless().clearMediaLog();
        shoot(c.type, c.hit);
        EXPECT_EQ(waves(), c.sounds);
        EXPECT_EQ(gTargetDestroyed, 0) << "left set for the next explosion";
    }
    // A building of the base falls to a hit of its whole endurance.
    enter(0, 0, unit::kShip, 1, 40, 100, 4);
    const WORD endurance = getBdDendurance(0, 0);
    ASSERT_GT(endurance, 0);
    for (const WORD damage : {static_cast<WORD>(endurance - 1), endurance}) {
        gAnimDamage = damage;
        headless().clearMediaLog();
        drawAttackAnimation(0, 0, 10, 0, 1, 0, 1);
        EXPECT_EQ(waves(),
                  (std::vector<std::string>{"BGE02.KTQ", damage < endurance ? "BGE10.KTQ" : "BGE12.KTQ"}));
    }
}

// ---- The simple setting ----

TEST_F(AttackAnimationTest, TheSimpleSettingShowsTheFlashAndTheImpactWithoutAFlight) {
    setRealFightMode(2);
    ships(40, 60, 120, 60);
    const auto start = headless().now();
    const auto frames = shoot(1, 1);
    EXPECT_TRUE(showing(frames, 38 + 2).empty());
    for (int n = 0; n < 14; ++n)
        EXPECT_EQ(showing(frames, 14 + n), std::vector<Box>{pictureAt(40, 60)}) << n;
    EXPECT_EQ(showing(frames, 28), std::vector<Box>{pictureAt(120, 60)});
    // 14 flash frames and 10 explosion frames of 2 ticks each.
    EXPECT_EQ(headless().now() - start, 24u * 33u);
}

// ---- Beams ----

TEST_F(AttackAnimationTest, ABeamIsACoreLineWithEdgesAcrossItsDirection) {
    struct Case {
        const char* name;
        WORD scale;
        int fx, fy, tx, ty;
        bool vertical; // the edges above and below
        int sides;
    };
    const Case cases[] = {
        {"eastward, large view", 0, 40, 60, 120, 60, true, 2},
        {"southward, large view", 0, 60, 20, 60, 100, false, 2},
        {"eastward, small view", 1, 40, 60, 200, 60, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setViewScale(c.scale);
        viewAt(0, 0);
        clearBackBuffer();
        ships(c.fx, c.fy, c.tx, c.ty);
        // The middle of the beam, looked at across it when the white core first shows.
        const int pixels = c.scale == 0 ? 4 : 2;
        const int mx = (c.fx + c.tx) / 2 * pixels, my = 28 + (c.fy + c.ty) / 2 * pixels;
        std::vector<int> across;
        onPaint_ = [&] {
            if (!across.empty() || pixel(mx, my) != 255) return;
            for (int k = -3; k <= 3; ++k)
                across.push_back(c.vertical ? pixel(mx, my + k) : pixel(mx + k, my));
        };
        shoot(8, 0);
        onPaint_ = nullptr;
        ASSERT_EQ(across.size(), 7u);
        for (int k = -3; k <= 3; ++k) {
            const int v = across[static_cast<std::size_t>(k + 3)];
            if (k == 0)
                EXPECT_EQ(v, 255);
            else if (std::abs(k) <= c.sides)
                EXPECT_TRUE(v != 255 && v != kBackground) << "edge at " << k;
            else
                EXPECT_EQ(v, kBackground) << "nothing at " << k;
        }
    }
}

// A ray whose target lies beyond the view: the beam to the view's edge, then, once the view has
// followed, from the new view's west edge to the target, which explodes.
TEST_F(AttackAnimationTest, ABeamLeavingTheViewIsDrawnInTwoParts) {
    ships(40, 60, 400, 60);
    const int row = 28 + 60 * 4;
    bool first = false, second = false;
    onPaint_ = [&] {
        const int origin = viewOrigin()[0];
        first = first || (origin == 0 && pixel(600, row) == 255);
        second = second || (origin == 40 && pixel(60, row) == 255);
    };
    const auto frames = shoot(8, 1);
    onPaint_ = nullptr;
    EXPECT_TRUE(first) << "the part from the shooter to the edge";
    EXPECT_TRUE(second) << "the part from the edge to the target";
    EXPECT_EQ(viewOrigin(), (std::vector<int>{40, 0}));
    EXPECT_EQ(showing(frames, 28), std::vector<Box>{pictureAt(400, 60)});
}

// ---- The atomic bomb ----

TEST_F(AttackAnimationTest, TheAtomicBombWhitensAndDarkensTheScreenAndEndsTheGame) {
    std::vector<double> white, black;
    auto share = [](std::uint8_t value) {
        int n = 0;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x)
                n += pixel(x, y) == value ? 1 : 0;
        return static_cast<double>(n) / (kClientWidth * kClientHeight);
    };
    onPaint_ = [&] {
        white.push_back(share(255));
        black.push_back(share(0));
    };
    setGameResult(0);
    const auto start = headless().now();
    drawAtomicBomb();
    onPaint_ = nullptr;
    EXPECT_EQ(getGameResult(), 11);
    EXPECT_EQ(gAnimating, 0);
    EXPECT_EQ(waves(), std::vector<std::string>{"BGE14.KTQ"});
    // 120 ticks, ten frames of 5 and ten of 10, then 150.
    EXPECT_EQ(headless().now() - start, 2000u + 10 * 83 + 10 * 166 + 2500);
    ASSERT_EQ(white.size(), 20u);
    for (std::size_t n = 1; n < 10; ++n)
        EXPECT_GT(white[n], white[n - 1]) << n;
    EXPECT_NEAR(white[0], 0.1, 0.01);
    EXPECT_EQ(white[9], 1.0);
    for (std::size_t n = 11; n < 20; ++n)
        EXPECT_GT(black[n], black[n - 1]) << n;
    // The last frame: black but for the white text in the middle.
    const Box text = square(kClientWidth / 2 - 96, kClientHeight / 2 - 8, 16);
    Box whiteBox;
    int others = 0;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            if (pixel(x, y) == 255) whiteBox.add(x, y);
            others += pixel(x, y) != 255 && pixel(x, y) != 0 ? 1 : 0;
        }
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(whiteBox.empty());
    EXPECT_GE(whiteBox.left, text.left);
    EXPECT_GE(whiteBox.top, text.top);
    EXPECT_LE(whiteBox.right, text.left + 192);
    EXPECT_LE(whiteBox.bottom, text.bottom);
    EXPECT_GT(whiteBox.right - whiteBox.left, 150) << "the whole line";
}

// ---- Pictures ----

// The game's own palette, map patterns and terrain under a shell in flight and an explosion, kept
// as pictures for a person to look at.
class AttackAnimationGallery : public AttackAnimationTest {
  protected:
    void SetUp() override {
        AttackAnimationTest::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::remove(scratch("MPATTL.KTQ"));
        std::filesystem::remove(scratch("MPATTS.KTQ"));
        srcpath_.reset();
        readInstallPaths();
        if (!std::filesystem::exists(std::string(getSrcPath()) + "game/MPATTL.KTQ"))
            QORV_MISSING("the build's data tree has no map patterns");
        ASSERT_EQ(loadGamePalette(), 1);
        createBackBitmap(main_);
        loadMapPattern();
        loadLandGraphic(getMCterrainSet());
        getMemDC(0);
        for (int y = 0; y < kViewCells[1]; ++y)
            for (int x = 0; x < kViewCells[0]; ++x)
                drowMGbig(x * 32, 28 + y * 32, getMCcode(static_cast<WORD>(x), static_cast<WORD>(y)));
        releaseMemDC(0);
    }
    // The pixels of the square that differ from the picture before the shot.
    int changedIn(const Box& b) const {
        int n = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                n += pixel(x, y) != before_[static_cast<std::size_t>(y * kClientWidth + x)] ? 1 : 0;
        return n;
    }
    void keep() {
        before_.clear();
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x)
                before_.push_back(pixel(x, y));
    }
    static void save(const char* name) {
        const auto out = qorv::test::testOutputDir() / "tactics";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(platform::savePng(*platform::bitmapSurface(gBackBitmap), out / name));
    }

    std::vector<std::uint8_t> before_;
};

TEST_F(AttackAnimationGallery, AShellInFlightAndItsExplosion) {
    // A gun's shell from the sea south of the base toward a ship to the east.
    ships(40, 120, 136, 100);
    keep();
    const Box shooter = pictureAt(40, 120), target = pictureAt(136, 100);
    int paints = 0, explosionFrames = 0;
    bool flightKept = false, explosionKept = false;
    onPaint_ = [&] {
        ++paints;
        if (paints == 6 && !flightKept) {
            // The sixth flight frame: the shell well clear of the shooter, the flash still there,
            // nothing yet at the target.
            flightKept = true;
            EXPECT_GT(changedIn(shooter), 0) << "the muzzle flash";
            EXPECT_EQ(changedIn(target), 0);
            save("shell_in_flight.png");
        }
        if (changedIn(target) > 0 && ++explosionFrames == 4) {
            explosionKept = true;
            EXPECT_GT(changedIn(target), 100) << "the explosion's fourth frame";
            EXPECT_EQ(changedIn(shooter), 0) << "the flash is over";
            save("explosion.png");
        }
    };
    gAnimDamage = 10;
    shoot(1, 1);
    onPaint_ = nullptr;
    EXPECT_TRUE(flightKept);
    EXPECT_TRUE(explosionKept);
    // Everything put back after the shot.
    EXPECT_EQ(changedIn(Box{0, 28, kClientWidth, kClientHeight}), 0);
}

// ---- The movie window ----

TEST_F(AttackAnimationTest, TheMovieWindowWithoutATargetClipOpensNothingAndGoesAway) {
    AttackAnimationWindow* window = initAttackAnimationWindow();
    ASSERT_NE(window, nullptr);
    BattleMovieRequest request{0, 0, 1, 0, 1, 0, 1, 0};
    request.attackerMovie = 3;
    request.targetMovie = kNoBattleMovie;
    EXPECT_EQ(window->showMovie(main_, request), 0);
    EXPECT_EQ(window->own, nullptr);
    const auto start = headless().now();
    window->waitForMovie(1);
    EXPECT_EQ(headless().now(), start);
    closeAttackAnimationWindow(window);
    deleteAttackAnimationWindow(window, 1);
}

} // namespace
