// The tactical map painter and the unit information panel, on the small battle at base 0 with a
// main window and back buffer of its own. The pictures are the test's own: every terrain tile,
// map pattern and sheet cell has pixel values that say where they come from, so a pixel of the
// back buffer tells what was drawn there last.
#include "tactics/tactical_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "battleui/tactical_info_window.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/terrain_attributes.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "game/tactical_mode.h"
#include "platform/frame_backend.h"
#include "platform/gdi/objects.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/window_placement.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/range_circles.h"
#include "strategy/view_sel_map.h"
#include "support/golden_pictures.h"
#include "support/mark_sheets.h"
#include "support/tac_order_fixture.h"
#include "support/test_env.h"
#include "tactics/tactical_movement.h"
#include "tactics/unit_operations.h"

namespace {

namespace unit = qorv::test::combat_unit;
using qorv::test::kBattleLand;
using qorv::test::kBattleSea;
using qorv::test::markSheetValue;

constexpr int kPaper = 7; // the back buffer before a paint
constexpr int kTop = 28;

// Tile and pattern values: a large tile holds its terrain + 10, a small one + 90; patterns 70 to
// 75 hold 200 + (p − 70) and every other pattern is black (transparent).
constexpr int largeTile(int terrain) {
    return terrain + 10;
}
constexpr int smallTile(int terrain) {
    return terrain + 90;
}
constexpr int pattern(int p) {
    return 200 + p - 70;
}

// An 8-bit BMP in the ramp colours, each pixel's index given by the function.
std::vector<std::uint8_t> bmpOf(int width, int height, const std::function<int(int, int)>& index) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[static_cast<std::size_t>((height - 1 - y) * width + x)] =
                static_cast<std::uint8_t>(index(x, y));
    return dibFileBytes(*makePackedDIB(width, height, 8, qorv::test::rampTable(), bits));
}

// A fleet of country 0 with two squadrons, the first its flagship squadron.
struct TwoSquadrons {
    WORD fleet, lead, other;
};
TwoSquadrons twoSquadronFleet() {
    TwoSquadrons f{};
    f.fleet = newFleetData(0);
    f.lead = newCorpsData(0, f.fleet);
    f.other = newCorpsData(0, f.fleet);
    setFDnoFlagship(0, f.fleet, static_cast<BYTE>(f.lead));
    return f;
}

class TacticalPainterTest : public qorv::test::TacOrderTest {
  protected:
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        setUDmode(1); // the battle runs
        // 640 × 448 pixels at either scale.
        const BYTE cells[2] = {20, 14};
        setViewMapSize(cells);
        // The back buffer in the pictures' colours: a pixel's colour gives back its index.
        const auto ramp = qorv::test::rampTable();
        std::copy(ramp.begin(), ramp.end(), gGameColors);
        DeleteObject(gBackBitmap);
        createBackBitmap(main_);
        writePictures();
        blank();
    }

    void writePictures() {
        auto tiles = [](int x, int y) {
            if (y < 320) return largeTile(x / 32 + y / 32 * 8);
            if (x < 128) return smallTile(x / 16 + (y - 320) / 16 * 8);
            return 1;
        };
        std::vector<std::uint8_t> archive;
        const std::vector<std::vector<std::uint8_t>> entries = {bmpOf(256, 480, tiles)};
        ASSERT_EQ(encodeRederArchive(entries, archive), RederError::None);
        qorv::test::writeBytes(scratch("LANDGRAP.KTQ"), archive);
        auto patterns = [](int side) {
            return [side](int x, int y) {
                const int p = x / side + y / side * 20;
                return p >= 70 ? pattern(p) : 0;
            };
        };
        qorv::test::writeBytes(scratch("MPATTL.KTQ"), bmpOf(640, 128, patterns(32)));
        qorv::test::writeBytes(scratch("MPATTS.KTQ"), bmpOf(320, 64, patterns(16)));
        qorv::test::writeMarkSheets(scratch(""));
        loadLandGraphic(0);
        loadMapPattern();
        ASSERT_EQ(loadUnitMarkSheets("UMARKL.KTQ", "UMARKS.KTQ"), 1);
        ASSERT_EQ(loadSFlagBitmap(), 1);
    }
    void TearDown() override {
        freeSFlagBitmap();
        loadCountryMarks(kMarkModeNone);
        TacOrderTest::TearDown();
    }

    static COLORREF paper() {
        const RGBQUAD q = qorv::test::rampTable()[kPaper];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // The paper everywhere and no cell marked for a repaint.
    static void blank() {
        getMemDC(0);
        fillBox(0, 0, 1024, 768, paper());
        releaseMemDC(0);
        rresetMCredrow(0, 0, 64, 64);
    }
    static void paint(int flag = 0) {
        getMemDC(0);
        drawTacMap(flag);
        releaseMemDC(0);
    }
    // The whole view marked and painted.
    static void paintAll() {
        rsetMCredrow(0, 0, 64, 64);
        paint();
    }
    static int at(int x, int y) {
        const auto surface = platform::bitmapSurface(gBackBitmap);
        return static_cast<int>(surface->value(x, y));
    }
    // The client pixel where a unit at the map position starts its cell at the view's scale.
    static POINT unitPixel(int mx, int my) {
        const int unit = getViewScale() == 0 ? 4 : 2;
        return {(mx - 4) * unit, kTop + (my - 4) * unit};
    }
    // The value a mark cell's sheet pixel (dx, dy) from its corner carries, large or small sheet.
    static int markValue(int n, int dx, int dy, bool large = true) {
        const int side = large ? 40 : 20;
        return markSheetValue(side * (n % 8) + dx, side * (n / 8) + dy);
    }
    static DWORD selAt(POINT p) {
        return getViewSelMap(static_cast<WORD>(p.x / 4), static_cast<WORD>((p.y - kTop) / 4));
    }
    static void named(WORD country, WORD troop, const char* utf8) {
        BYTE name[20] = {};
        const std::string text = utf8ToCp932(utf8);
        std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), sizeof name));
        setTDsName(country, troop, name);
    }
    static std::string line(int n) { return cp932ToUtf8(getTacPanelLine(n)); }
    static std::vector<std::string> lines() {
        std::vector<std::string> all;
        for (int i = 0; i < kTacPanelLines; ++i)
            all.push_back(line(i));
        return all;
    }
    // A window in the slot that keeps the private messages it is sent, from now on.
    static std::vector<UINT>& received() {
        static std::vector<UINT> messages;
        return messages;
    }
    static void openRecorder(int slot) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m >= WM_USER) received().push_back(m);
            return DefWindowProcA(w, m, wp, lp);
        };
        wc.lpszClassName = "PainterTestRecorder";
        RegisterClassA(&wc); // already there after an earlier test in the same window system
        setWindowHandle(slot, CreateWindowExA(0, "PainterTestRecorder", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                              nullptr, nullptr, nullptr));
        received().clear();
    }
    static void closeRecorder(int slot) {
        DestroyWindow(getWindowHandle(slot));
        setWindowHandle(slot, nullptr);
    }
    static void hover(POINT p) {
        clearTacPanelLines();
        drawTroopInfoPanel(MAKELPARAM(p.x, p.y));
    }
    // Two of the player's ships standing by, 甲艦 and 乙艦, whose marks overlap at (400-415, 412).
    static void twoShipsSideBySide() {
        enter(0, 1, unit::kShip, 1, 100, 100, 4);
        enter(0, 2, unit::kShip, 1, 104, 100, 4);
        named(0, 1, "甲艦");
        named(0, 2, "乙艦");
        setTDfOperation(0, 1, kOpStandBy);
        setTDfOperation(0, 2, kOpStandBy);
    }
};

TEST_F(TacticalPainterTest, OnlyCellsMarkedForRedrawArePaintedAndPaintingClearsTheirMarks) {
    setMCredrow(2, 3);
    paint();
    // Cell (2, 3) is sea (row 3 is land in the small battle map: terrain 2).
    EXPECT_EQ(at(2 * 32, kTop + 3 * 32), largeTile(kBattleLand));
    EXPECT_EQ(at(2 * 32 + 31, kTop + 3 * 32 + 31), largeTile(kBattleLand));
    EXPECT_EQ(at(3 * 32, kTop + 3 * 32), kPaper) << "an unmarked cell keeps what it showed";
    EXPECT_EQ(at(2 * 32, kTop + 4 * 32), kPaper);
    EXPECT_EQ(checkMCredrow(2, 3), 0) << "the mark is cleared";

    // Painting again repaints nothing: the paper drawn over the cell stays.
    getMemDC(0);
    fillBox(2 * 32, kTop + 3 * 32, 32, 32, paper());
    releaseMemDC(0);
    paint();
    EXPECT_EQ(at(2 * 32, kTop + 3 * 32), kPaper);

    // The small scale paints 16-pixel tiles at the scrolled origin; a cell off the view keeps its mark.
    setViewScale(1);
    const BYTE origin[2] = {4, 10};
    setViewOrigin(origin);
    setMCredrow(5, 13);  // sea
    setMCredrow(50, 13); // past the 40 columns in view
    paint();
    EXPECT_EQ(at(16, kTop + 3 * 16), smallTile(kBattleSea));
    EXPECT_EQ(at(16 + 15, kTop + 3 * 16 + 15), smallTile(kBattleSea));
    EXPECT_EQ(at(32, kTop + 3 * 16), kPaper);
    EXPECT_EQ(checkMCredrow(5, 13), 0);
    EXPECT_EQ(checkMCredrow(50, 13), 1);
}

TEST_F(TacticalPainterTest, ASubmarineCellAndABurningUnitCarryTheirPatterns) {
    setMCsubmarine(3, 12);
    enter(0, 1, unit::kShip, 1, 100, 100, 4);
    setTDtype(0, 1, kMemberType);
    setTDstatusDamage(0, 1, 0x80);
    paintAll();
    // Pattern 73 over the submarine's cell (its first row and column).
    EXPECT_EQ(at(3 * 32, kTop + 12 * 32), pattern(73));
    EXPECT_EQ(at(4 * 32, kTop + 12 * 32), largeTile(kBattleSea));
    // The mark, then pattern 70 at the same point.
    const POINT p = unitPixel(100, 100);
    EXPECT_EQ(at(p.x, p.y), pattern(70));
    EXPECT_EQ(at(p.x + 31, p.y + 31), pattern(70));
    EXPECT_EQ(at(p.x - 4, p.y - 4), markValue(getTacUnitMarkNo(0, 1, 0), 0, 0)) << "the mark's own corner";
}

TEST_F(TacticalPainterTest, AHigherAltitudeClassIsDrawnOverALowerOneWhateverTheTableOrder) {
    // The aircraft comes first in the troop table, the ship after it, at the same place.
    enter(0, 1, unit::kBomber, 1, 100, 100, 8);
    setTDfDirection(0, 1, 2);
    enter(0, 2, unit::kShip, 1, 100, 100, 4);
    setTDtype(0, 2, kMemberType);
    setTDfDirection(0, 2, 5);
    const int air = getTacUnitMarkNo(0, 1, 2);
    const int ship = getTacUnitMarkNo(0, 2, 5);
    ASSERT_NE(markValue(air, 12, 12), markValue(ship, 12, 12));
    paintAll();
    const POINT p = unitPixel(100, 100);
    EXPECT_EQ(at(p.x + 8, p.y + 8), markValue(air, 12, 12));
    // Turned round, the ship climbs above the aircraft.
    setTDcPosition(0, 2, 9);
    paintAll();
    EXPECT_EQ(at(p.x + 8, p.y + 8), markValue(ship, 12, 12));
}

TEST_F(TacticalPainterTest, AnUnfoundEnemyAndATroopAboardAreNeitherDrawnNorClickable) {
    ASSERT_EQ(checkJapanEnemy(1), 1);
    enter(1, 1, unit::kShip, 1, 100, 100, 4);
    embark(0, 3, unit::kCarried, 4);
    const WORD aboard[2] = {60, 60};
    setTDposition(0, 3, aboard);
    paintAll();
    const POINT enemy = unitPixel(100, 100);
    const POINT carried = unitPixel(60, 60);
    EXPECT_EQ(at(enemy.x + 8, enemy.y + 8), largeTile(kBattleSea));
    EXPECT_EQ(selAt(enemy), kViewSelNone);
    EXPECT_EQ(selAt(carried), kViewSelNone);
    hover({enemy.x + 8, enemy.y + 8});
    EXPECT_EQ(lines(), std::vector<std::string>(6)) << "nothing to tell about";

    // Once found, it is drawn and answers a click.
    setTDscout(1, 1);
    paintAll();
    EXPECT_EQ(selAt(enemy), 0x40000000u | 1u << 12 | 2u);
    EXPECT_NE(at(enemy.x + 8, enemy.y + 8), largeTile(kBattleSea));
}

TEST_F(TacticalPainterTest, OverlappingUnitsReadSeveralAndThePanelListsEach) {
    twoShipsSideBySide();
    paintAll();
    // The blocks are 32 pixels from (384, 412) and (400, 412): they share x 400-415.
    EXPECT_EQ(selAt({400, 412}), kViewSelSeveral);
    EXPECT_EQ(selAt({396, 412}), 0x40000000u | 2u);
    EXPECT_EQ(selAt({416, 412}), 0x40000000u | 3u);
    hover({405, 417});
    const std::string standBy = "待機中";
    EXPECT_EQ(lines(), (std::vector<std::string>{"甲艦" + std::string(16, ' ') + standBy,
                                                 "乙艦" + std::string(16, ' ') + standBy, "", "", "", ""}));
}

TEST_F(TacticalPainterTest, SevenUnitsAtOnePointShowFiveNamesAndAnEllipsis) {
    for (WORD t = 1; t <= 7; ++t) {
        enter(0, t, unit::kShip, 1, 100, 100, 4);
        named(0, t, ("艦" + std::to_string(t)).c_str());
    }
    enter(0, 8, unit::kShip, 1, 104, 100, 4); // makes the point one of several
    paintAll();
    hover({390, 417});
    const auto shown = lines();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown[static_cast<std::size_t>(i)].rfind("艦" + std::to_string(i + 1), 0), 0u) << shown[i];
    EXPECT_EQ(shown[5], " ：");
}

TEST_F(TacticalPainterTest, FlagsShowTheFlagshipSquadronAndNoneWithoutAPicture) {
    // A fifth country for the flags the sheet has no picture for.
    qorv::test::TinyScenario five = spec_;
    five.countries = 5;
    qorv::test::writeBytes(scratch("five.scn"), qorv::test::makeScenarioRecord(five));
    ASSERT_EQ(
        qorv::test::loadWith(scratch("five.scn"), [](HANDLE h) { return static_cast<int>(loadSDrecord(h)); }),
        static_cast<int>(kScenarioRecordSize));
    // Country 0's flagship of its fleet's flagship squadron, a flagship of another squadron of the
    // same fleet, and country 4's flagship: pictures 1, 9 and 17 on the odd minute.
    const auto [fleet, lead, other] = twoSquadronFleet();
    enter(0, 1, unit::kShip, 1, 60, 100, 4);
    setTDnoCorps(0, 1, lead);
    enter(0, 2, unit::kShip, 1, 100, 100, 4);
    setTDnoCorps(0, 2, other);
    enter(4, 1, unit::kShip, 1, 140, 100, 4);
    gTacFlagFrame = 1;
    paintAll();
    // The flag sheet's picture n (32 × 32) sits at (32 (n mod 8), 32 (n / 8)).
    const auto flag = [](int n, int dx, int dy) {
        return markSheetValue(32 * (n % 8) + dx, 32 * (n / 8) + dy);
    };
    const POINT a = unitPixel(60, 100);
    const POINT b = unitPixel(100, 100);
    const POINT c = unitPixel(140, 100);
    EXPECT_EQ(at(a.x + 20, a.y + 20), flag(1, 20, 20));
    EXPECT_EQ(at(b.x + 20, b.y + 20), flag(9, 20, 20));
    EXPECT_EQ(at(c.x + 20, c.y + 20), markValue(getTacUnitMarkNo(4, 1, 0), 24, 24)) << "the mark, no flag";
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << "no error box on the paint";
    // At the large scale the flag's neighbour cells are painted afresh on every paint.
    blank();
    paint();
    EXPECT_EQ(at(6 * 32, kTop + 13 * 32), largeTile(kBattleSea)) << "the cell down and left of the flagship";
    EXPECT_EQ(at(0, kTop), kPaper);
}

TEST_F(TacticalPainterTest, EveryFlagshipInViewGetsItsFlagPastThreeHundredAndEightyFour) {
    // 399 squadron flagships on one spot and the 400th on its own: the last to be listed is drawn.
    setViewScale(1);
    WORD n = 0;
    for (WORD country = 0; country < 4 && n < 400; ++country)
        for (WORD troop = 1; troop <= 100 && n < 400; ++troop, ++n) {
            const bool last = n == 399;
            enter(country, troop, unit::kShip, 1, last ? 200 : 60, 100, 4);
            if (checkJapanEnemy(country) == 1) setTDscout(country, troop);
        }
    paintAll();
    const POINT p = unitPixel(200, 100);
    // Country 3's other squadron on the even minute: picture 8 + 6 = 14, small (16 × 16 at (16 n, 64)).
    EXPECT_EQ(at(p.x + 8, p.y + 8), markSheetValue(16 * 14 + 8, 64 + 8));
}

TEST_F(TacticalPainterTest, TheBattleBasesBuildingsAreClickableAndARuinShows) {
    // Base 0's headquarters stands at cell (10, 10); its radar (50, 18) lies past the view.
    setBdDendurance(0, 0, 0);
    paintAll();
    EXPECT_EQ(at(10 * 32, kTop + 10 * 32), pattern(75));
    EXPECT_EQ(selAt({10 * 32 + 31, kTop + 10 * 32 + 31}), 0x80000001u);
    EXPECT_EQ(selAt({10 * 32 + 32, kTop + 10 * 32}), kViewSelNone);
    hover({10 * 32 + 4, kTop + 10 * 32 + 4});
    char name[24] = "";
    getBdDsName(0, 0, name);
    EXPECT_EQ(line(0), cp932ToUtf8(name));
    EXPECT_EQ(line(1), "耐久度     0/  400");
    EXPECT_EQ(line(2), "");
    // The airfield (building 1) tells the aircraft it holds on the ground: two units of 3 and 2,
    // not the division it also holds nor a unit of its in the air.
    const auto heldBy = [](WORD troop, WORD unitType, BYTE num, WORD building) {
        embark(0, troop, unitType, 0, num);
        setTDnoCarrier(0, troop, static_cast<WORD>((0x8000 | building) + 1));
    };
    heldBy(7, unit::kBomber, 3, 1);
    heldBy(8, unit::kBomber, 2, 1);
    heldBy(9, unit::kDivision, 50, 1);
    heldBy(10, unit::kBomber, 4, 1);
    resetTDfCarry(0, 10);
    heldBy(11, unit::kBomber, 6, 2); // the port's
    setViewScale(1);
    paintAll();
    hover({20 * 16 + 2, kTop + 12 * 16 + 2});
    EXPECT_EQ(line(0), "飛行場");
    EXPECT_EQ(line(1), "耐久度   600/  600");
    EXPECT_EQ(line(2), "航空機   5機");
}

// A ship's move in a turn: the paint after it repaints the cells round where it was and where it
// went, and those cells alone reach the screen; every other cell, a neighbour's included, keeps
// its pixels.
TEST_F(TacticalPainterTest, AMoveRepaintsAndPresentsOnlyTheCellsTheUnitLeftAndEntered) {
    constexpr WORD kFullSpeed = 0x8000;
    enter(0, 1, unit::kShip, 1, 100, 100, 4); // the mover, bound east
    setTDtype(0, 1, kMemberType);
    setTDfDirection(0, 1, 2);
    setTDspeedType(0, 1, kFullSpeed);
    setTDspeed(0, 1, 150);
    const WORD goal[2] = {180, 100};
    setTDtarget(0, 1, goal, 0);
    setTDmoveCourse(0, 1, goal, 1, 1);
    enter(0, 2, unit::kShip, 1, 60, 140, 4); // a neighbour that stays
    setTDtype(0, 2, kMemberType);

    qorv::test::FrameBackend screen;
    platform::installBackend(&screen);
    paintAll();
    UpdateWindow(main_);
    platform::presentDesktop(true);
    screen.frames.clear();
    const platform::Surface before = *platform::bitmapSurface(gBackBitmap);

    WORD from[2] = {}, to[2] = {};
    getTDposition(0, 1, from);
    procTacCorpsMove(0, 1);
    getTDposition(0, 1, to);
    ASSERT_GT(to[0], from[0]) << "the ship moved";
    // The cells the movement marks round a unit at a map position (the unit's picture lies in them).
    std::set<std::pair<int, int>> expected;
    for (const WORD* at : {from, to})
        for (int dy = 0; dy < (at[1] % 8 == 0 ? 2 : 3); ++dy)
            for (int dx = 0; dx < (at[0] % 8 == 0 ? 2 : 3); ++dx)
                expected.insert({at[0] / 8 - 1 + dx, at[1] / 8 - 1 + dy});
    paint();
    UpdateWindow(main_);
    platform::presentDesktop(true);
    platform::installBackend(nullptr);

    // What reached the screen: whole cells of the view, those cells and no others.
    std::set<std::pair<int, int>> presented;
    for (const std::vector<RECT>& frame : screen.frames)
        for (const RECT& r : frame) {
            EXPECT_EQ((r.top - kTop) % 32, 0) << "rows of whole cells";
            EXPECT_EQ((r.bottom - kTop) % 32, 0);
            EXPECT_EQ(r.left % 32, 0);
            EXPECT_EQ(r.right % 32, 0);
            for (int y = r.top; y < r.bottom; y += 32)
                for (int x = r.left; x < r.right; x += 32)
                    presented.insert({x / 32, (y - kTop) / 32});
        }
    EXPECT_EQ(presented, expected);
    // In the back buffer nothing changed outside them.
    const platform::Surface after = *platform::bitmapSurface(gBackBitmap);
    for (int y = kTop; y < kTop + 14 * 32; ++y)
        for (int x = 0; x < 20 * 32; ++x)
            if (!expected.contains({x / 32, (y - kTop) / 32}) && after.value(x, y) != before.value(x, y)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") changed outside the unit's cells";
                return;
            }
    // And what was repainted is what a paint of the whole view shows.
    paintAll();
    for (const auto& [cx, cy] : expected)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int px = cx * 32 + x, py = kTop + cy * 32 + y;
                if (after.value(px, py) != platform::bitmapSurface(gBackBitmap)->value(px, py)) {
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") differs from a whole paint";
                    return;
                }
            }
}

TEST_F(TacticalPainterTest, APaintTellsTheWholeMapWindowOnlyWhenAsked) {
    openRecorder(6);
    paint(0);
    EXPECT_TRUE(received().empty());
    paint(1);
    EXPECT_EQ(received(), std::vector<UINT>{kMsgTacRepaint});
    closeRecorder(6);
}

// ---- the picked unit's route ----

class TacticalRouteTest : public TacticalPainterTest {
  protected:
    void SetUp() override {
        TacticalPainterTest::SetUp();
        if (HasFatalFailure()) return;
        // The main window as wide as the view and its scroll bar, as the game sizes it.
        const WORD client[2] = {640 + 16, kTop + 448 + 16};
        setMainClientSize(client);
        setViewMode(1);
    }
    static constexpr int kWhite = 255;
    static POINT pixel(int mx, int my) { return {mx * 4, kTop + my * 4}; }
    static bool white(int mx, int my) {
        const POINT p = pixel(mx, my);
        return at(p.x, p.y) == kWhite;
    }
    static void route(WORD country, WORD troop, std::initializer_list<std::pair<WORD, WORD>> points) {
        WORD slot = 0;
        for (auto [x, y] : points) {
            const WORD p[2] = {x, y};
            setTDtarget(country, troop, p, slot++);
        }
        for (; slot < 4; ++slot) {
            const WORD none[2] = {0xF0C0, 0xF0C0};
            setTDtarget(country, troop, none, slot);
        }
    }
};

TEST_F(TacticalRouteTest, AnAircraftsRouteRunsFromItToEachPointAndOnToItsTarget) {
    airborne(0, 1, unit::kBomber, 5, 40, 40, 6);
    setTDfOperation(0, 1, 1);
    route(0, 1, {{80, 40}, {80, 80}});
    enter(1, 2, unit::kShip, 1, 120, 80, 4);
    setTDscout(1, 2);
    setTDtCountry(0, 1, 2);
    setTDtTroop(0, 1, 3);
    setSelectedUnit(0, 1);
    paintAll();
    EXPECT_TRUE(white(60, 40));
    EXPECT_TRUE(white(80, 60));
    EXPECT_TRUE(white(100, 80)) << "on to the target";
    EXPECT_FALSE(white(60, 60));
    // The target mark: pattern 74 with its corner 16 pixels up and left of the target.
    const POINT t = pixel(120, 80);
    EXPECT_EQ(at(t.x - 16 + 1, t.y - 16 + 1), pattern(74));
    // Out of view mode 1 nothing of it is drawn.
    setViewMode(0);
    blank();
    paintAll();
    EXPECT_FALSE(white(60, 40));
}

TEST_F(TacticalRouteTest, LinesAreCutAtTheViewsEdgeAndTargetMarksKeepClearOfIt) {
    airborne(0, 1, unit::kBomber, 5, 40, 40, 6);
    route(0, 1, {{400, 40}});
    setSelectedUnit(0, 1);
    paintAll();
    // The view ends at map x 159.75: pixel 639 is the last one drawn.
    EXPECT_EQ(at(639, kTop + 160), kWhite);
    EXPECT_NE(at(640, kTop + 160), kWhite);
    // A route wholly outside the view draws nothing.
    blank();
    route(0, 1, {{400, 40}, {400, 300}});
    const WORD outside[2] = {300, 40};
    setTDposition(0, 1, outside);
    paintAll();
    EXPECT_NE(at(639, kTop + 160), kWhite);
    // A target mark that would reach over the scroll bar is left out; one just inside is drawn.
    const auto mark = [](int mx) {
        blank();
        const POINT p = pixel(mx, 60);
        getMemDC(0);
        drawTacTargetMark(p.x, p.y, 0);
        releaseMemDC(0);
        return at(p.x - 16 + 1, p.y - 16 + 1);
    };
    EXPECT_EQ(mark(155), pattern(74));
    EXPECT_EQ(mark(156), kPaper) << "its corner at 608 would reach past 656 − 16 − 32";
}

TEST_F(TacticalRouteTest, AShipSailingWithItsFleetIsShownItsOwnPlaceInTheFormation) {
    // The fleet's flagship squadron leads with ship 1; ship 2 of another squadron keeps 8 units to
    // the side of it. The leader's route point (100, 40) with the squadron facing north puts ship 2's
    // own end at (108, 40).
    const auto [fleet, lead, other] = twoSquadronFleet();
    enter(0, 1, unit::kShip, 1, 100, 100, 4);
    setTDnoCorps(0, 1, lead);
    setCpDnoFlagship(0, lead, 1);
    enter(0, 2, unit::kShip, 1, 48, 100, 4);
    setTDtype(0, 2, kMemberType);
    setTDnoCorps(0, 2, other);
    const WORD here = 0, aside = 8;
    setTDrelaFleet(0, 1, &here);
    setTDrelaFleet(0, 2, &aside);
    setCpDfDirection(0, lead, 0);
    const DWORD point = 100u | 40u << 16;
    setCpDtarget(0, lead, 0, &point);
    const DWORD none = 0xF0C0F0C0;
    for (WORD i = 1; i < 4; ++i)
        setCpDtarget(0, lead, i, &none);
    setSelectedUnit(0, 2);
    paintAll();
    EXPECT_TRUE(white(108, 40));
    EXPECT_FALSE(white(100, 40)) << "not the leader's own point";
    // Sailing on its own, it takes its own squadron's route.
    setCpDindepend(0, other);
    const DWORD own = 48u | 60u << 16;
    setCpDtarget(0, other, 0, &own);
    for (WORD i = 1; i < 4; ++i)
        setCpDtarget(0, other, i, &none);
    blank();
    paintAll();
    EXPECT_TRUE(white(48, 80));
    EXPECT_FALSE(white(108, 40));
}

// ---- the unit panel ----

TEST_F(TacticalPainterTest, OneUnitsPanelLines) {
    struct Case {
        const char* what;
        WORD country;
        std::function<void()> make; // troop 1 of the country, at (100, 100)
        std::vector<std::string> want;
    };
    const WORD fleet = newFleetData(0);
    setFDsName(0, fleet, utf8ToCp932("第一艦隊").c_str());
    const WORD corps = newCorpsData(0, fleet);
    const auto submarine = [](BYTE upDown) {
        return [upDown] {
            enter(0, 1, unit::kSub, 1, 100, 100, 2);
            setTDnoCorps(0, 1, kAboardCorps);
            bsetTDfUpDown1(0, 1, upDown);
            setTDfuel(0, 1, 65535);
        };
    };
    const Case cases[] = {
        {"a ship of a fleet, at full speed, unlimited fuel",
         0,
         [&] {
             enter(0, 1, unit::kShip, 1, 100, 100, 4);
             setTDnoCorps(0, 1, corps);
             setCpDspeedType(0, corps, 0x8000);
             setTDmorale(0, 1, 87);
             setTDfuel(0, 1, 65535);
         },
         {"第一艦隊 ", "航空戦艦 甲", "正常 待機   ０ｍ", "全速    3.0kt  燃料 ∞", "士気 87        練度 e",
          ""}},
        {"a submarine surfacing, in no squadron",
         0,
         submarine(0x80),
         {" ", "特殊潜水艦 甲", "正常 待機 浅深度", "停止   浮上中  燃料 ∞", "士気  0        練度 e", ""}},
        {"a submarine diving",
         0,
         submarine(0x40),
         {" ", "特殊潜水艦 甲", "正常 待機 浅深度", "停止   沈降中  燃料 ∞", "士気  0        練度 e", ""}},
        {"a carrier's aircraft climbing",
         0,
         [] {
             enter(0, 5, unit::kCarrier, 1, 40, 40, 4);
             named(0, 5, "翔空");
             airborne(0, 1, unit::kBomber, 5, 100, 100, 6, 3);
             bsetTDfUpDown1(0, 1, 0x80);
             setTDfuel(0, 1, 65535);
         },
         {"翔空航空隊", "戦闘機 甲", "  3機 待機   低空", "停止   上昇中  燃料 ∞", "士気  0        練度 e",
          ""}},
        {"an enemy's base aircraft coming down",
         1,
         [] {
             enter(1, 1, unit::kBomber, 1, 100, 100, 6);
             setTDscout(1, 1);
             setTDtype(1, 1, kAtBaseType);
             setTDnoCorps(1, 1, 0);
             bsetTDfUpDown1(1, 1, 0x40);
             setTDfuel(1, 1, 65535);
         },
         {"鷹ノ浦基地航空隊", "戦闘機 甲", "  1機 待機   低空", "停止   下降中  燃料 ∞",
          "士気           練度 e", ""}},
        {"a garrison of men",
         0,
         [] {
             enter(0, 1, unit::kDivision, 1, 100, 100, 4);
             setTDtype(0, 1, kAtBaseType);
             setTDnoCorps(0, 1, 0);
             setTDendurance(0, 1, 0, 850);
             setTDfuel(0, 1, 65535);
         },
         {"鷹ノ浦基地守備隊", "陸上部隊 甲", "850人 待機   ０ｍ", "停止    0.0kt  燃料 ∞",
          "士気  0        練度 e", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        c.make();
        named(c.country, 1, "甲");
        setTDfOperation(c.country, 1, kOpStandBy);
        paintAll();
        const POINT p = unitPixel(100, 100);
        hover({p.x + 4, p.y + 4});
        EXPECT_EQ(lines(), c.want);
    }
    // A unit with a fuel range: five places.
    setTDfuel(0, 1, 1);
    hover({unitPixel(100, 100).x + 4, unitPixel(100, 100).y + 4});
    char range[8];
    std::snprintf(range, sizeof range, "%5d", compTDfuelRange(0, 1));
    EXPECT_EQ(line(3), std::string("停止    0.0kt  燃料 ") + range);
}

TEST_F(TacticalPainterTest, ThePanelTellsTheInformationWindowOnlyOfAChange) {
    openRecorder(7);
    enter(0, 1, unit::kShip, 1, 100, 100, 4);
    paintAll();
    const POINT p = unitPixel(100, 100);
    hover({p.x + 4, p.y + 4});
    syncTacInfoPanel();
    EXPECT_EQ(received(), (std::vector<UINT>{kMsgTacInfoPoint, kMsgTacInfoPanel}));
    EXPECT_EQ(cp932ToUtf8(getTacPanelShownLine(1)), line(1));
    received().clear();
    hover({p.x + 6, p.y + 6});
    syncTacInfoPanel();
    EXPECT_EQ(received(), std::vector<UINT>{kMsgTacInfoPoint}) << "the same lines: no news";
    received().clear();
    hover({600, 600}); // nothing there: the lines empty, the panel clears
    syncTacInfoPanel();
    EXPECT_EQ(received(), (std::vector<UINT>{kMsgTacInfoPoint, kMsgTacInfoPanel}));
    EXPECT_EQ(std::string(getTacPanelShownLine(1)), "");
    closeRecorder(7);
}

// What the panel describes is told anew at a turn's end, the pointer unmoved: a building's
// endurance and a unit's state as they are now; a unit gone from the map drops out of the lines.
TEST_F(TacticalPainterTest, TheTurnsEndTellsThePanelWhatItDescribesAsItIsNow) {
    const std::string ko = "甲艦" + std::string(16, ' ') + "待機中"; // 20 bytes of name in cp932
    char headquarters[24] = "";
    getBdDsName(0, 0, headquarters);
    const std::vector<std::string> empty(kTacPanelLines);
    struct Case {
        const char* what;
        POINT pointer;
        std::function<void()> turn;
        std::vector<std::string> want; // none: what a pointer move there shows now
    };
    const POINT lone{unitPixel(100, 100).x + 4, unitPixel(100, 100).y + 4};
    const POINT crowded{405, 417}; // where the two ships' blocks overlap
    const Case cases[] = {
        {"the headquarters destroyed",
         {10 * 32 + 4, kTop + 10 * 32 + 4},
         [] { setBdDendurance(0, 0, 0); },
         {cp932ToUtf8(headquarters), "耐久度     0/  400", "", "", "", ""}},
        {"a ship's morale fallen", lone, [] { setTDmorale(0, 1, 55); }, {}},
        {"a ship sunk", lone, [] { killTroopData(0, 1, 0); }, empty},
        {"one ship of a crowded point sunk",
         crowded,
         [] { killTroopData(0, 2, 0); },
         {ko, "", "", "", "", ""}},
        {"nothing under the pointer, a ship come there", unitPixel(150, 150),
         [] { enter(0, 3, unit::kShip, 1, 150, 150, 4); }, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearTTT();
        setBdDendurance(0, 0, getBdDmaxEndu(0, 0));
        twoShipsSideBySide();
        setTDmorale(0, 1, 80);
        paintAll();
        hover(c.pointer);
        const std::vector<std::string> before = lines();
        c.turn();
        paintAll();
        refreshTroopInfoPanel();
        const std::vector<std::string> told = lines();
        std::vector<std::string> want = c.want;
        if (want.empty()) {
            hover(c.pointer);
            want = lines();
        }
        if (before != empty) {
            EXPECT_NE(want, before) << "the turn changed nothing the panel tells";
        }
        EXPECT_EQ(told, want);
    }
}

// The wait rows at a turn's end tell the information window of what changed; a new battle's
// window starts blank.
TEST_F(TacticalPainterTest, TheWaitRowTellsTheWindowAndANewBattleForgetsTheLines) {
    openRecorder(7);
    paintAll();
    hover({10 * 32 + 4, kTop + 10 * 32 + 4});
    syncTacInfoPanel();
    const std::string endurance = cp932ToUtf8(getTacPanelShownLine(1));
    EXPECT_EQ(endurance, "耐久度   400/  400");
    received().clear();
    setBdDendurance(0, 0, 120);
    setUserBreak(1);
    runTacOrderWait(0, 0);
    EXPECT_EQ(std::count(received().begin(), received().end(), kMsgTacInfoPanel), 1);
    EXPECT_EQ(cp932ToUtf8(getTacPanelShownLine(1)), "耐久度   120/  400");
    forgetTroopInfoPanel();
    for (int i = 0; i < kTacPanelLines; ++i)
        EXPECT_STREQ(getTacPanelShownLine(i), "") << i;
    setBdDendurance(0, 0, 60);
    refreshTroopInfoPanel();
    EXPECT_EQ(lines(), std::vector<std::string>(kTacPanelLines)) << "nothing described any more";
    closeRecorder(7);
}

// ---- golden pictures ----

// A painted view in the game's own pictures and palette, at both scales, against the pictures kept
// in tests/tactics/golden: the coast by base 0 with its headquarters, a ruined airfield and the port,
// the player's fleet flagship picking its route to an enemy ship (route, target mark and weapon
// ranges), a second squadron's flagship, a burning ship, an aircraft, a division, a submarine cell;
// an unfound enemy is left out. QORV_UPDATE_GOLDEN=1 writes new pictures (see golden_pictures.h).
class TacticalPainterGoldenTest : public qorv::test::TacOrderTest {
  protected:
    void SetUp() override {
        TacOrderTest::SetUp();
        if (HasFatalFailure()) return;
        readInstallPaths();
        const std::filesystem::path game = std::filesystem::path(getSrcPath()) / "game";
        for (const char* file : {"PAL.KTQ", "LANDGRAP.KTQ", "MPATTL.KTQ", "UMARKL.KTQ", "SFLG001.KTQ"})
            if (!std::filesystem::exists(game / file)) {
                skipped_ = true;
                return;
            }
        ASSERT_EQ(loadGamePalette(), 1);
        DeleteObject(gBackBitmap);
        createBackBitmap(main_);
        useMap(coast());
        loadLandGraphic(0);
        loadMapPattern();
        loadCountryMarks(kMarkModeTactical);
        ASSERT_EQ(loadSFlagBitmap(), 1);
        const WORD client[2] = {640 + 16, 28 + 448 + 16};
        setMainClientSize(client);
        const BYTE cells[2] = {20, 14};
        setViewMapSize(cells);
        battle();
    }
    void TearDown() override {
        freeSFlagBitmap();
        loadCountryMarks(kMarkModeNone);
        TacOrderTest::TearDown();
    }

    // Land to the west with hills, forest and fields, a beach, shallows, then open sea; base 0's
    // headquarters (12, 8), airfield (16, 11) and port (22, 9) on it.
    static qorv::test::TacMapSpec coast() {
        qorv::test::TacMapSpec map = qorv::test::smallBattleMap();
        const auto land = [](int x, int y) { return x <= (y <= 9 ? 22 : 18); };
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                BYTE code = 0;
                if (land(x, y)) {
                    const bool shore = !land(x + 1, y) || !land(x, y + 1);
                    code = shore ? 9 : x < 3 ? 4 : x < 6 ? 3 : (x + y) % 7 == 0 ? 24 : y < 4 ? 6 : 2;
                } else if (land(x - 1, y) || land(x - 2, y) || land(x, y - 1) || land(x, y - 2)) {
                    code = 5;
                }
                map.set(x, y, code);
            }
        map.set(12, 8, 55);
        map.set(16, 11, 52);
        map.set(22, 9, 48);
        return map;
    }
    static void building(WORD b, BYTE x, BYTE y) {
        const BYTE cell[2] = {x, y};
        setBdDposition(0, b, cell);
    }
    static void mark(WORD type, BYTE n) { pgetUDrecord(type)[unit_field::kMark] = n; }

    static void battle() {
        building(0, 12, 8);
        building(1, 16, 11);
        building(2, 22, 9);
        setBdDendurance(0, 1, 0);
        mark(unit::kShip, 1);
        mark(unit::kBomber, 6);
        mark(unit::kDivision, 7);
        const auto [fleet, lead, other] = twoSquadronFleet();
        setCpDnoFlagship(0, lead, 1);
        ship(0, 1, 200, 60, 6, lead, kFlagshipType);
        ship(0, 2, 212, 72, 6, lead, kMemberType);
        ship(0, 3, 196, 100, 0, other, kFlagshipType);
        ship(0, 4, 214, 110, 0, other, kMemberType);
        setTDstatusDamage(0, 4, 0x80);
        airborne(0, 5, unit::kBomber, 1, 150, 40, 7);
        setTDfDirection(0, 5, 2);
        enter(0, 6, unit::kDivision, 1, 110, 70, 4);
        setTDtype(0, 6, kAtBaseType);
        enter(1, 1, unit::kShip, 1, 206, 30, 4);
        setTDscout(1, 1);
        setTDfDirection(1, 1, 4);
        enter(1, 2, unit::kShip, 1, 180, 44, 4); // not found: not drawn
        setMCsubmarine(26, 12);
        // The flagship's route south then north-east, and its attack target, while it is picked.
        const DWORD points[4] = {205u | 110u << 16, 220u | 50u << 16, 0xF0C0F0C0, 0xF0C0F0C0};
        for (WORD i = 0; i < 4; ++i)
            setCpDtarget(0, lead, i, &points[i]);
        setTDfOperation(0, 1, 1);
        setTDtCountry(0, 1, 2);
        setTDtTroop(0, 1, 2);
        setSelectedUnit(0, 1);
        for (WORD slot = 0; slot < 3; ++slot)
            setTDrestGun(0, 1, static_cast<WORD>(slot * 3), 10);
        computeRangeCircles(0, 1);
        setViewMode(1);
    }
    static void ship(WORD country, WORD troop, WORD x, WORD y, BYTE heading, WORD corps, BYTE type) {
        enter(country, troop, unit::kShip, 1, x, y, 4);
        setTDfDirection(country, troop, heading);
        setTDnoCorps(country, troop, corps);
        setTDtype(country, troop, type);
    }
    static void paintView() {
        getMemDC(0);
        fillBox(0, 0, 1024, 768, PALETTEINDEX(0));
        redrawViewAt(0);
        releaseMemDC(0);
    }
    bool skipped_ = false;
};

TEST_F(TacticalPainterGoldenTest, TheViewAtBothScalesMatchesItsPictures) {
    if (skipped_) QORV_MISSING("the build's data tree has no battle pictures");
    setViewScale(0);
    const BYTE origin[2] = {8, 2};
    setViewOrigin(origin);
    paintView();
    qorv::test::expectGoldenPicture(qorv::test::backBufferPicture(0, 28, 640, 448), "tactics",
                                    "tactical_view_large.png");
    setViewScale(1);
    const BYTE corner[2] = {0, 0};
    setViewOrigin(corner);
    gTacFlagFrame = 1;
    paintView();
    qorv::test::expectGoldenPicture(qorv::test::backBufferPicture(0, 28, 640, 448), "tactics",
                                    "tactical_view_small.png");
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
