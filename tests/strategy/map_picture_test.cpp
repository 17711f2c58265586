/*
 * Tests the strategic map picture: the background put together from pieces of the map container,
 * and the movement-map overlay drawn over it. The fixture writes an archive whose first 20 entries
 * are whole pieces in two rows of ten, each one flat colour. It runs from its scratch folder and
 * draws into an indexed memory DC whose view begins at pixel row 28. Tests move the view, draw,
 * and read pixels back. Loaded pieces stay cached across draws until freeStrMapBitmapCache, which
 * TearDown calls before it frees the move map and the draw DC.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi_fixtures.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/reder_archive.h"
#include "shell/work_buffers.h"
#include "strategy/map_picture.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/list_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

// The map picture of the tiny scenario ("TMAP.KTQ"): the pieces of the two top rows, each of one
// colour of its own (index 20 + entry), the rest one pixel.
class StrMapPictureTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        const auto table = qorv::test::rampTable();
        std::vector<std::vector<std::uint8_t>> entries;
        // Entries from 20 on are one pixel, so only the two top rows hold whole pieces.
        for (int e = 0; e < 80; ++e) {
            const bool whole = e < 20;
            const int w = whole ? kStrMapPieceWidth : 1, h = whole ? kStrMapPieceHeight : 1;
            std::vector<std::uint8_t> bits(static_cast<std::size_t>(w * h),
                                           static_cast<std::uint8_t>(20 + e));
            auto dib = makePackedDIB(w, h, 8, table, bits);
            ASSERT_NE(dib, nullptr);
            entries.push_back(dibFileBytes(*dib));
        }
        ASSERT_EQ(encodeRederArchive(entries, container_), RederError::None);
        qorv::test::writeBytes(scratch("TMAP.KTQ"), container_);
        // The guard makes the scratch folder the working folder so the container is found by its
        // bare name; TearDown resets it before the base fixture tears down.
        cwd_ = std::make_unique<qorv::test::CwdGuard>(scratch("").string());
        target_.fill(kBackground);
        setDrawDC(target_.dc());
        ASSERT_EQ(allocMoveMap(), 1);
    }
    void TearDown() override {
        freeStrMapBitmapCache();
        freeMoveMap();
        setDrawDC(nullptr);
        cwd_.reset();
        TinyScenarioTest::TearDown();
    }
    static void view(WORD x, WORD y, WORD w, WORD h) {
        const WORD at[2] = {x, y}, size[2] = {w, h};
        setUDviewPos(at);
        setMapViewPixelSize(size);
    }
    // The colour a whole piece of the entry leaves on the target.
    std::uint32_t colourOf(int entry) {
        // Reading the colour back through the same drawing call keeps the tests from depending on
        // how index 20 + entry maps onto the target's palette.
        qorv::test::MemoryDC probe = qorv::test::MemoryDC::indexed(8, 8);
        setDrawDC(probe.dc());
        drawStrMapPiece(entry, 0, 0, 0, 0, 8, 8, 11);
        // The target must be the draw DC again before the caller draws or reads on.
        setDrawDC(target_.dc());
        return probe.at(4, 4);
    }

    static constexpr std::uint32_t kBackground = 7;
    static constexpr int kW = 200, kH = 140;
    qorv::test::MemoryDC target_ = qorv::test::MemoryDC::indexed(kW, kH);
    std::vector<std::uint8_t> container_;
    std::unique_ptr<qorv::test::CwdGuard> cwd_;
};

TEST_F(StrMapPictureTest, AViewAcrossPieceBordersAndTheSeamDrawsEachPartFromItsPiece) {
    struct Case {
        const char* what;
        WORD x, y;
        int leftEntry, rightEntry, lowerLeftEntry, lowerRightEntry;
    };
    // A 100 x 60 view 40 pixels left of a piece border and 20 above one.
    const Case cases[] = {
        {"inside the map", 600, 380, 0, 1, 10, 11},
        {"across the seam", 6360, 380, 9, 0, 19, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target_.fill(kBackground);
        view(c.x, c.y, 100, 60);
        drawStrMapBackground();
        // With the view from row 28, rows 28..47 show the 20 pixel rows above the border at 400
        // and rows 48..87 the 40 below it; columns 0..39 lie left of 640 and 40..99 right of it.
        // Across the seam, x 6360 is 40 pixels short of 6400, the width of ten pieces, so the
        // right part wraps to entries 0 and 10.
        const struct {
            int x, y, entry;
        } spots[] = {{0, 28, c.leftEntry},        {39, 47, c.leftEntry},      {40, 28, c.rightEntry},
                     {99, 47, c.rightEntry},      {0, 48, c.lowerLeftEntry},  {39, 87, c.lowerLeftEntry},
                     {40, 48, c.lowerRightEntry}, {99, 87, c.lowerRightEntry}};
        for (const auto& spot : spots)
            EXPECT_EQ(target_.at(spot.x, spot.y), colourOf(spot.entry)) << spot.x << "," << spot.y;
        // Nothing above the map's top line, right of the view or below it.
        for (const auto& [x, y] : {std::pair{0, 27}, std::pair{100, 40}, std::pair{50, 88}})
            EXPECT_EQ(target_.at(x, y), kBackground) << x << "," << y;
    }
    // Without distinct colours the spot checks would pass even if a wrong piece were drawn.
    EXPECT_NE(colourOf(0), colourOf(1));
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
}

TEST_F(StrMapPictureTest, CachedPiecesAreDrawnWithoutTheFileUntilTheCacheIsFreed) {
    view(600, 380, 100, 60);
    drawStrMapBackground();
    const std::uint32_t upperLeft = target_.at(0, 28);
    // With the container gone, the four pieces still come from their slots.
    std::filesystem::remove(scratch("TMAP.KTQ"));
    target_.fill(kBackground);
    drawStrMapBackground();
    EXPECT_EQ(target_.at(0, 28), upperLeft);
    EXPECT_EQ(target_.at(99, 87), colourOf(11));
    qorv::test::writeBytes(scratch("TMAP.KTQ"), container_);
    // Freeing empties every slot; the empty file written next leaves the following draw nothing to
    // load.
    freeStrMapBitmapCache();
    qorv::test::writeBytes(scratch("TMAP.KTQ"), {});
    // An empty container loads nothing: the freed cache has nothing left to draw from.
    target_.fill(kBackground);
    drawStrMapBackground();
    EXPECT_EQ(target_.at(0, 28), kBackground);
}

TEST_F(StrMapPictureTest, AViewLoadsEachPieceItShowsOnceAndNoOther) {
    struct Case {
        const char* what;
        WORD x, y, w, h;
        std::size_t pieces;
    };
    // Pieces are 640 x 400. The aligned 1280 x 800 view at (640, 400) covers columns 1-2 and rows
    // 1-2. One pixel off, pixels 641..1920 reach a third column and row, so 3 x 3 = 9. At (320,
    // 200), 1920 x 896 spans x 320..2239, four columns, and y 200..1095, three rows, so 12.
    const Case cases[] = {
        {"one piece, aligned", 0, 0, 640, 400, 1},
        {"four pieces, aligned", 640, 400, 1280, 800, 4},
        {"the same a pixel off", 641, 401, 1280, 800, 9},
        {"896 high across three bands", 320, 200, 1920, 896, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qorv::test::writeBytes(scratch("TMAP.KTQ"), container_);
        freeStrMapBitmapCache();
        // The 28 extra rows make room for the view, which is drawn from row 28.
        qorv::test::MemoryDC screen = qorv::test::MemoryDC::indexed(c.w, c.h + 28);
        screen.fill(kBackground);
        setDrawDC(screen.dc());
        // Each loaded piece holds one live GDI object, so the growth in the count is the number of
        // pieces loaded.
        const std::size_t before = platform::gdi::liveObjectCount();
        view(c.x, c.y, c.w, c.h);
        drawStrMapBackground();
        EXPECT_EQ(platform::gdi::liveObjectCount() - before, c.pieces);
        std::vector<std::uint32_t> first;
        // Every eighth pixel is sampled, enough to catch any piece drawn wrong or left out.
        for (int y = 28; y < c.h + 28; y += 8)
            for (int x = 0; x < c.w; x += 8)
                first.push_back(screen.at(x, y));

        // With nothing left to load, the view is drawn again whole from the cached pieces.
        qorv::test::writeBytes(scratch("TMAP.KTQ"), {});
        screen.fill(kBackground);
        drawStrMapBackground();
        std::vector<std::uint32_t> again;
        for (int y = 28; y < c.h + 28; y += 8)
            for (int x = 0; x < c.w; x += 8)
                again.push_back(screen.at(x, y));
        EXPECT_EQ(again, first);
        // An unchanged count shows the second draw loaded nothing new.
        EXPECT_EQ(platform::gdi::liveObjectCount() - before, c.pieces);
        setDrawDC(target_.dc());
    }
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
}

TEST_F(StrMapPictureTest, TheOverlayMarksImpassableBlocksOnly) {
    view(16, 8, 64, 32); // cells from (2, 1): blocks 1 to 4 across, rows 0 to 1 down
    for (WORD x = 2; x < 10; x += 2)
        setMoveMapBit(static_cast<DWORD>(x));        // the top row is sea
    // A cell packs x in the low word and y in the high word.
    setMoveMapBit(static_cast<DWORD>(4) | 3u << 16); // and the second block of the second row
    drawMoveMapOverlay();
    struct Block {
        int px, py;
        bool marked;
    };
    // Going by the table, blocks whose cells got a bit stay blank: the whole first row and the
    // block at 16 in the second row. The other blocks of the second row are marked.
    const Block blocks[] = {{0, 0, false},   {16, 0, false}, {48, 0, false}, {0, 16, true},
                            {16, 16, false}, {32, 16, true}, {48, 16, true}};
    for (const Block& b : blocks) {
        SCOPED_TRACE(testing::Message() << b.px << "," << b.py);
        // Block rows are offset by 28, where the view begins on the DC.
        const int y = b.py + 28;
        EXPECT_EQ(target_.at(b.px + 8, y + 8) != kBackground, b.marked) << "the square";
        EXPECT_EQ(target_.at(b.px, y) != kBackground, b.marked) << "the frame";
        EXPECT_EQ(target_.at(b.px + 15, y + 15) != kBackground, b.marked) << "the frame's far corner";
        // Two pixels in, the gap between frame and square stays background even on marked blocks.
        EXPECT_EQ(target_.at(b.px + 2, y + 2), kBackground) << "between frame and square";
    }
    // Block (0, 16) puts its square at (8, 52) and its frame at (0, 44).
    EXPECT_NE(target_.at(8, 52), target_.at(0, 44)) << "black square, white frame";
    // The row just above the view stays untouched.
    EXPECT_EQ(target_.at(70, 27), kBackground);
}

} // namespace
