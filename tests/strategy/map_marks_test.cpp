// Map marks: each draw function cuts its cell from the right sheet, out-of-range numbers report and
// draw nothing, and the sheets load, switch with the mark mode and free as the game expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/hot_spots.h"
#include "strategy/map_marks.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/mark_sheets.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"

namespace {

using qorv::test::markSheetValue;
using qorv::test::reportedErrors;

// Fixture for the mark draws. It raises the scenario to ten countries and writes the mark sheets
// into the scratch directory. It then sends all drawing to a 120×100 indexed memory DC filled with
// 255, so any pixel a draw sets can be told from one it left alone.
class MapMarksTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        // Ten countries, so that the marks shared by the minor countries can be drawn.
        const auto view = viewSDrecord();
        // The view is copied into a writable vector because the country count is changed in the
        // copy and the whole record is installed again; the next assertion checks that the byte at
        // offset 70 is the count that getSDnumCountry reads back.
        std::vector<BYTE> record(view.begin(), view.end());
        record[70] = 10;
        ASSERT_TRUE(installSDrecord(record));
        ASSERT_EQ(getSDnumCountry(), 10);
        // The sheets are written into scratch before the working directory moves there, so the
        // loaders, which open sheet files by bare name such as STRMARK.KTQ, find these files and
        // no others.
        qorv::test::writeMarkSheets(scratch(""));
        target_.fill(kBackground);
        setDrawDC(target_.dc());
        // The guard is held in a unique_ptr so TearDown can restore the working directory at a
        // chosen point, after the sheets are freed and before the base fixture tears down.
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
    }
    void TearDown() override {
        // Every group of sheets a test may have loaded is freed here, so no test starts with a
        // sheet left loaded by the one before; the draw target is detached only afterwards.
        freeCommonBitmaps();
        freeFormationBitmap();
        cwd_.reset();
        setDrawDC(nullptr);
        TinyScenarioTest::TearDown();
    }

    // Scans every pixel of the target and returns false at the first one that is not kBackground,
    // so a true result shows that a call drew nothing at all.
    bool untouched() {
        for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x)
                if (target_.at(x, y) != kBackground) return false;
        return true;
    }

    // expectCell compares against the literal 255, so this value and that check must change
    // together.
    static constexpr std::uint32_t kBackground = 255;
    static constexpr int kTargetW = 120, kTargetH = 100;
    qorv::test::MemoryDC target_ = qorv::test::MemoryDC::indexed(kTargetW, kTargetH);
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

// One expected cut: the sheet rectangle (sx, sy, w, h) must appear at the draw point moved by (dx,
// dy).
struct CellCase {
    const char* what;
    std::function<void()> draw; // draws at (40, 30)
    int sx, sy, w, h;
    int dx = 0, dy = 0; // where the cell lands relative to (40, 30)
};

// Four probes fix the cell exactly. The two corners must equal the sheet pixels at the matching
// coordinates, and the pixels just right of and just below the cell must stay 255. For drowFlag(…,
// 3), (40,30) must equal sheet (48,0), (55,41) must equal (63,11), and (56,41) and (55,42) stay
// untouched.
void expectCell(qorv::test::MemoryDC& target, const CellCase& c) {
    const int x = 40 + c.dx, y = 30 + c.dy;
    EXPECT_EQ(target.at(x, y), markSheetValue(c.sx, c.sy)) << c.what << " top-left";
    EXPECT_EQ(target.at(x + c.w - 1, y + c.h - 1), markSheetValue(c.sx + c.w - 1, c.sy + c.h - 1))
        << c.what << " bottom-right";
    EXPECT_EQ(target.at(x + c.w, y + c.h - 1), 255u) << c.what << " right of the cell";
    EXPECT_EQ(target.at(x + c.w - 1, y + c.h), 255u) << c.what << " below the cell";
}

// All three strategic groups are loaded first; a draw whose sheet is not loaded draws nothing, as
// the tactical and damaged-sheet tests show, so a missing load would fail only on the corner
// probes.
TEST_F(MapMarksTest, EachStrategicDrawCutsItsCell) {
    ASSERT_EQ(loadCommonBitmaps(), 1);
    ASSERT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
    ASSERT_EQ(loadFormationBitmap(), 1);
    // Each row names a call and the cell it must cut. Flags step 16 pixels along the row: flag 3
    // starts at x 48. drowFlag2 keeps the same cell and clips it to a half or a quarter by its
    // last argument. drowSmallSFlag 15 starts at x 240, which is 15·16.
    const CellCase cases[] = {
        {"drowFlag", [] { drowFlag(40, 30, 3); }, 48, 0, 16, 12},
        {"drowFlag2 top half", [] { drowFlag2(40, 30, 2, 1); }, 32, 0, 16, 6},
        {"drowFlag2 bottom half", [] { drowFlag2(40, 30, 2, 2); }, 32, 6, 16, 6},
        {"drowFlag2 right half", [] { drowFlag2(40, 30, 2, 7); }, 40, 0, 8, 12},
        {"drowFlag2 left half", [] { drowFlag2(40, 30, 2, 8); }, 32, 0, 8, 12},
        {"drowFlag2 bottom-right", [] { drowFlag2(40, 30, 2, 3); }, 40, 6, 8, 6},
        {"drowFlag2 bottom-left", [] { drowFlag2(40, 30, 2, 4); }, 32, 6, 8, 6},
        {"drowFlag2 top-right", [] { drowFlag2(40, 30, 2, 5); }, 40, 0, 8, 6},
        {"drowFlag2 top-left", [] { drowFlag2(40, 30, 2, 0); }, 32, 0, 8, 6},
        {"drowScrollButton down", [] { drowScrollButton(40, 30, 1); }, 24, 0, 24, 16},
        {"drowBigSFlag 9", [] { drowBigSFlag(40, 30, 9); }, 32, 32, 32, 32},
        {"drowSmallSFlag", [] { drowSmallSFlag(40, 30, 15); }, 240, 64, 16, 16},
        {"drowStrMarkDir", [] { drowStrMarkDir(40, 30, 7, 0); }, 272, 96, 16, 16},
        {"drowStrMark mode 1", [] { drowStrMark(40, 30, 24, 0, 3, 1); }, 48, 384, 16, 16},
        {"drowStrMark kind 5", [] { drowStrMark(40, 30, 2, 5, 3, 0); }, 256, 32, 16, 16},
        {"drowStrMark other kind", [] { drowStrMark(40, 30, 2, 1, 3, 0); }, 176, 32, 16, 16},
        {"drowStrMarkArmy 7 as 5", [] { drowStrMarkArmy(40, 30, 7); }, 80, 64, 16, 16},
        {"drowStrMarkAir", [] { drowStrMarkAir(40, 30, 3, 2); }, 320, 48, 16, 16},
        {"drowStrMarkAir minor", [] { drowStrMarkAir(40, 30, 4, 6); }, 400, 64, 16, 16},
        {"drowUnitMark 0x8000", [] { drowUnitMark(40, 30, 0x8000 | 35); }, 224, 80, 32, 16},
        {"drowUnitMark 0x80", [] { drowUnitMark(40, 30, 128 + 7); }, 272, 64, 32, 16},
        {"drowUnitMark 0x20", [] { drowUnitMark(40, 30, 0x20); }, 336, 64, 32, 16},
        {"drawCorpsMemberMark", [] { drawCorpsMemberMark(40, 30, 128 + 5); }, 96, 0, 32, 16},
        {"drowFormationMark 0", [] { drowFormationMark(40, 30, 128 + 5, 0); }, 48, 16, 16, 16},
        {"drowFormationMark 1", [] { drowFormationMark(40, 30, 128 + 5, 1); }, 176, 16, 16, 16},
        {"drowFormationMark 2", [] { drowFormationMark(40, 30, 0x20, 2); }, 112, 32, 16, 16},
        {"drowFormationMark 4", [] { drowFormationMark(40, 30, 0x20, 4); }, 240, 32, 16, 16},
        {"drowMarkSmall16", [] { drowMarkSmall16(40, 30, 2); }, 48, 96, 16, 16},
        {"drawSheet2Mark", [] { drawSheet2Mark(40, 30, 5); }, 80, 0, 16, 16},
        {"drawSheet3Mark", [] { drawSheet3Mark(40, 30, 3); }, 24, 0, 8, 8},
        {"drawSheet3MarkAlt", [] { drawSheet3MarkAlt(40, 30, 3); }, 64, 0, 8, 8},
        {"drawSheet3Level capped", [] { drawSheet3Level(40, 30, 9); }, 120, 0, 8, 8},
        {"drawUnitSheetCell144", [] { drawUnitSheetCell144(40, 30); }, 144, 96, 16, 16},
        {"drawUnitSheetCell96", [] { drawUnitSheetCell96(40, 30); }, 96, 64, 16, 16},
        {"drawUnitSheetDot", [] { drawUnitSheetDot(40, 30); }, 0, 96, 8, 8},
        {"drawMakeMarkCell", [] { drawMakeMarkCell(40, 30); }, 256, 0, 16, 16},
        {"drawMakeMarkDot", [] { drawMakeMarkDot(40, 30); }, 272, 0, 8, 8},
    };
    // The target is refilled for each case, because pixels left by an earlier cell could otherwise
    // pass the right-of and below probes.
    for (const CellCase& c : cases) {
        target_.fill(kBackground);
        c.draw();
        expectCell(target_, c);
    }
    // The table covers only numbers in range, so not a single case may have reported an error.
    EXPECT_TRUE(reportedErrors().empty());
}

// Tactical marks land up and to the left of the draw point: a 40-pixel mark by 4 pixels and a
// 20-pixel mark by 2. Mark 305 at (40,1520) and mark 13 at (100,20) both fit eight cells to a row:
// 305 is row 38, column 1 of 40-pixel cells, and 13 is row 1, column 5 of 20-pixel cells.
TEST_F(MapMarksTest, TacticalMarksAreOffsetAndFollowTheMode) {
    ASSERT_EQ(loadMarkBitmaps(), 1);
    EXPECT_EQ(loadCountryMarks(kMarkModeTactical), kMarkModeTactical);
    const CellCase cases[] = {
        {"drowMark40", [] { drowMark40(40, 30, 305); }, 40, 1520, 40, 40, -4, -4},
        {"drowMark20", [] { drowMark20(40, 30, 13); }, 100, 20, 20, 20, -2, -2},
    };
    for (const CellCase& c : cases) {
        target_.fill(kBackground);
        c.draw();
        expectCell(target_, c);
    }
    // Leaving for another mode frees both tactical sheets.
    EXPECT_EQ(loadCountryMarks(0), 0);
    target_.fill(kBackground);
    drowMark40(40, 30, 0);
    drowMark20(40, 30, 0);
    EXPECT_TRUE(untouched());
}

// Each case draws just past the range its function accepts in the first test, for example flag 11,
// strategic direction 8, country 25 in mode 1 and unit code 0x8000|36. It must draw nothing and
// log exactly the given message, or nothing when the message is null.
TEST_F(MapMarksTest, OutOfRangeNumbersReportAndDrawNothing) {
    ASSERT_EQ(loadCommonBitmaps(), 1);
    loadCountryMarks(kMarkModeStrategic);
    ASSERT_EQ(loadFormationBitmap(), 1);
    const struct {
        std::function<void()> draw;
        const char* message; // nullptr: silently nothing
    } cases[] = {
        {[] { drowFlag(0, 0, 11); }, "国旗番号が範囲外です(drowFlag)\n"},
        {[] { drowFlag2(0, 0, 11, 1); }, "国旗番号が範囲外です(drowFlag2)\n"},
        {[] { drowScrollButton(0, 0, 2); }, "アイコン番号が範囲外です(drowScrollButton)\n"},
        {[] { drowBigSFlag(0, 0, 16); }, "旗艦用国旗番号が範囲外です(drowBigSFlag)\n"},
        {[] { drowBigSFlag(0, 0, -1); }, "旗艦用国旗番号が範囲外です(drowBigSFlag)\n"},
        {[] { drowSmallSFlag(0, 0, 16); }, "旗艦用国旗番号が範囲外です(drowSmallSFlag)\n"},
        {[] { drowStrMarkDir(5, 5, 8, 1); }, "方向(drowStrMarkDir)\n"},
        {[] { drowStrMark(0, 0, 25, 0, 0, 1); }, "国番号(drowStrMark)\n"},
        {[] { drowStrMarkArmy(0, 0, 10); }, "国番号(drowStrMarkArmy)\n"},
        {[] { drowStrMarkAir(0, 0, 10, 0); }, "国番号(drowStrMarkAir)\n"},
        // Codes past the kind tables name no mark.
        {[] { drowUnitMark(0, 0, 0x8000 | 36); }, nullptr},
        {[] { drowUnitMark(0, 0, 128 + 16); }, nullptr},
        {[] { drowUnitMark(0, 0, 0xFF); }, nullptr},
        {[] { drowUnitMark(0, 0, 0x01); }, nullptr},
        {[] { drawCorpsMemberMark(0, 0, 128 + 16); }, nullptr},
        {[] { drowFormationMark(0, 0, 0x01, 0); }, nullptr},
    };
    for (const auto& c : cases) {
        // The headless state is reset before each case, so the equality below sees only the error
        // this case reported.
        qorv::test::freshHeadless();
        target_.fill(kBackground);
        c.draw();
        EXPECT_TRUE(untouched()) << (c.message ? c.message : "silent");
        if (c.message)
            EXPECT_EQ(reportedErrors(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(reportedErrors().empty());
    }
}

// After setFlagRow2, flags come from the second row, 12 pixels down: flag 1 is cut from (16,12),
// and its bottom half from (16,18), which is 12 plus 6. Reloading the flags goes back to row 0.
TEST_F(MapMarksTest, FlagRowSwitchAndSelectedDirectionBox) {
    ASSERT_EQ(loadCommonBitmaps(), 1);
    loadCountryMarks(kMarkModeStrategic);
    setFlagRow2();
    drowFlag(40, 30, 1);
    expectCell(target_, {"second row", nullptr, 16, 12, 16, 12});
    target_.fill(kBackground);
    drowFlag2(40, 30, 1, 2);
    expectCell(target_, {"second row bottom half", nullptr, 16, 18, 16, 6});
    // Reloading the flags goes back to the first row.
    ASSERT_EQ(loadFlagBitmaps(), 1);
    target_.fill(kBackground);
    drowFlag(40, 30, 1);
    expectCell(target_, {"first row", nullptr, 16, 0, 16, 12});

    target_.fill(kBackground);
    // A direction mark drawn with 1 as its last argument frames the cell with a one-pixel border.
    // The border's corners (39,29) and (56,46) share a colour that is not the background. The cell
    // itself still starts at sheet (160,96), and nothing lies past (56,46).
    drowStrMarkDir(40, 30, 0, 1);
    EXPECT_NE(target_.at(39, 29), kBackground);
    EXPECT_EQ(target_.at(39, 29), target_.at(56, 46));
    EXPECT_EQ(target_.at(40, 30), markSheetValue(160, 96));
    EXPECT_EQ(target_.at(57, 47), kBackground);
}

// The strategic sheet is read once per mode. The common free then releases every group, and a
// damaged flag file makes the common load fail before the icons are read.
TEST_F(MapMarksTest, StrategicSheetLoadsOnceAndDamagedSheetsFailTheCommonLoad) {
    ASSERT_EQ(loadCommonBitmaps(), 1);
    EXPECT_EQ(getMarkMode(), kMarkModeNone);
    EXPECT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
    // A second call in the same mode reads nothing: a damaged file now would empty the sheet.
    qorv::test::writeBytes(scratch("STRMARK.KTQ"), {'B', 'M', 0, 0});
    // The reset clears the shown boxes, so the empty check below shows the second load opened no
    // file.
    qorv::test::freshHeadless();
    EXPECT_EQ(loadCountryMarks(kMarkModeStrategic), kMarkModeStrategic);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
    drowUnitMark(40, 30, 0x20);
    expectCell(target_, {"unit mark", nullptr, 336, 64, 32, 16});

    // Every group is freed, whatever the first one had.
    EXPECT_EQ(freeCommonBitmaps(), 1);
    // Once freeCommonBitmaps has run, each separate free finds nothing left and returns 0.
    EXPECT_EQ(freeFlagBitmaps(), 0);
    EXPECT_EQ(freeIconBitmap(), 0);
    EXPECT_EQ(freeSFlagBitmap(), 0);
    EXPECT_EQ(getMarkMode(), kMarkModeNone);

    // A damaged flag sheet stops the load before the icons.
    qorv::test::writeBytes(scratch("NTFLAG.KTQ"), {'B', 'M', 0, 0});
    {
        // Error boxes shown while this object lives are collected instead of failing the test;
        // texts() returns them in order.
        const qorv::test::ExpectedErrorBoxes expected;
        EXPECT_EQ(loadCommonBitmaps(), 0);
        const std::vector<std::string> shown = expected.texts();
        ASSERT_EQ(shown.size(), 1u);
        // rfind with position 0 tests only a match at the start: the one box must begin with the
        // file's name.
        EXPECT_EQ(shown.front().rfind("ERROR:NTFLAG.KTQ: ", 0), 0u) << shown.front();
    }
    target_.fill(kBackground);
    drowScrollButton(40, 30, 0);
    drowFlag(40, 30, 0);
    // Neither the icons nor the flags were loaded, so both draws leave the target as it was.
    EXPECT_TRUE(untouched());
}

// A framed label with no text must match the caption panel pixel for pixel. With text, it changes
// only pixels in the text band.
TEST_F(MapMarksTest, FramedLabelIsTheCaptionPanelWithTextCentredInIt) {
    auto snapshot = [&] {
        std::vector<std::uint32_t> p;
        for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x)
                p.push_back(target_.at(x, y));
        return p;
    };
    // The panel is drawn on the target as SetUp filled it, and the label is drawn after a refill,
    // so both start from the same pixels.
    drawCaptionBox(10, 20, 100, 40, nullptr);
    const auto panel = snapshot();
    target_.fill(kBackground);
    drawFramedLabel(10, 20, 100, 40, nullptr);
    EXPECT_EQ(snapshot(), panel);

    target_.fill(kBackground);
    drawFramedLabel(10, 20, 100, 40, "Label");
    const auto labelled = snapshot();
    // The text lies in the band of 16 rows centred in the panel, starting at its left edge.
    int changed = 0;
    for (int y = 0; y < kTargetH; ++y)
        for (int x = 0; x < kTargetW; ++x) {
            // Same row-major order as the snapshot lambda: index y·120 + x.
            const std::size_t i = static_cast<std::size_t>(y * kTargetW + x);
            if (labelled[i] == panel[i]) continue;
            ++changed;
            // The panel spans rows 20 to 59, so its centre is row 40, and a 16-row band around it
            // covers rows 32 to 47; x starts at the panel's left edge, 10.
            EXPECT_TRUE(y >= 32 && y < 48 && x >= 10) << x << "," << y;
        }
    EXPECT_GT(changed, 0);
}

// Black pixels in a masked mark keep the target's own pixel: only the one non-black pixel of cell
// 0 reaches the target.
TEST_F(MapMarksTest, MaskedMarksKeepTheTargetUnderBlack) {
    // A weather sheet whose cell 0 is black but for one pixel.
    std::vector<std::uint8_t> bits(96 * 16, 0);
    // DIB rows are stored bottom-up, so row 15−3 of the buffer is image row 3, and this byte is
    // pixel (5,3) of cell 0.
    bits[(15 - 3) * 96 + 5] = 77;
    const auto table = qorv::test::rampTable();
    const auto file = dibFileBytes(*makePackedDIB(96, 16, 8, table, bits));
    qorv::test::writeBytes(scratch("weather.KTQ"), {file.begin(), file.end()});
    ASSERT_EQ(loadMarkBitmaps(), 1);
    drawSheet2Mark(40, 30, 0);
    // The target is indexed, so the pixel reads back as the same 77; (40,30) and (55,45) are
    // opposite corners of the 16×16 cell and keep the background.
    EXPECT_EQ(target_.at(45, 33), 77u);
    EXPECT_EQ(target_.at(40, 30), kBackground);
    EXPECT_EQ(target_.at(55, 45), kBackground);
}

} // namespace

namespace {

// Installs four unit types whose mark bytes are 5, 37, 38 and 12, in that order, so type numbers 0
// to 3 below stand for those marks.
class TacUnitMarkTest : public qorv::test::TroopTableTest {
  protected:
    void SetUp() override {
        TroopTableTest::SetUp();
        auto marked = [](BYTE mark) {
            return qorv::test::UnitRecord(1, 0, "試験部隊").u8(unit_field::kMark, mark);
        };
        qorv::test::setUpUnitTypes(scratch(""), {marked(5), marked(37), marked(38), marked(12)});
    }
    void TearDown() override {
        qorv::test::tearDownTinyUnits();
        TroopTableTest::TearDown();
    }
};

TEST_F(TacUnitMarkTest, CellFollowsTheTypeMarkPositionAndDirection) {
    const struct {
        WORD type;
        WORD position;
        int direction;
        int cell;
    } cases[] = {
        {3, 0, 5, 12 * 8 + 5},                       // the plain rule
        {3, 7, 0, 12 * 8},     {0, 3, 2, 6 * 8 + 2}, // mark 5 ashore counts as 6
        {0, 4, 2, 5 * 8 + 2},  {1, 3, 7, 305},       // mark 37: fixed cells by position
        {1, 4, 7, 304},        {2, 0, 6, 296},       // mark 38: one fixed cell
    };
    // Each case rewrites the same troop's type and position and then asks for its cell. Under the
    // plain rule the cell is mark·8 plus direction: type 3 with direction 5 gives 12·8+5 = 101,
    // and position 7 with direction 0 gives 96.
    for (const auto& c : cases) {
        setTDnoUnit(1, 2, c.type);
        setTDcPosition(1, 2, c.position);
        EXPECT_EQ(getTacUnitMarkNo(1, 2, c.direction), c.cell)
            << "type " << c.type << " position " << c.position;
    }
}

} // namespace
