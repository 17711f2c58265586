// The battle map's pictures as the terrain picture maker makes them: the terrain tiles of every set
// by day, at night and in bad weather, and the two map pattern sheets, read back by the game.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/terrain_attributes.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tables/terrain_tables.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::Picture;

// Filled with sums first, then divided into means by `lightOf`.
struct Light {
    double luminance = 0, saturation = 0;
};

// Mean luminance and saturation of the large tiles of a sheet.
Light lightOf(const Picture& p) {
    Light l;
    int n = 0;
    // The large tiles cover the top 256 × 320 pixels, 8 columns by 10 rows of 32, which is the 80
    // codes; n is always 81920, so the division never sees zero.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 256; ++x) {
            const RGBQUAD& c = p.colours[static_cast<std::size_t>(p.at(x, y))];
            const int hi = std::max({c.rgbRed, c.rgbGreen, c.rgbBlue}),
                      lo = std::min({c.rgbRed, c.rgbGreen, c.rgbBlue});
            // Luminance is a weighted sum with green counting most; saturation is the spread
            // between the largest and smallest channel.
            l.luminance += 0.3 * c.rgbRed + 0.6 * c.rgbGreen + 0.1 * c.rgbBlue;
            l.saturation += hi - lo;
            ++n;
        }
    l.luminance /= n;
    l.saturation /= n;
    return l;
}

// The pixels of the tile of code n at the large scale.
std::vector<int> tileOf(const Picture& p, int n) {
    std::vector<int> out;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            out.push_back(p.at(n % 8 * 32 + x, n / 8 * 32 + y));
    return out;
}

class TerrainPicturesTest : public qorv::test::TinyScenarioTest {
  protected:
    static void SetUpTestSuite() {
        // The content is made only once in the process; if making it fails, `tree_` stays empty
        // and every test stops in `SetUp`.
        if (tree_.empty()) qorv::test::makeContent("terrain_pictures", "palette,terrain_pictures", tree_);
    }
    void SetUp() override {
        ASSERT_FALSE(tree_.empty());
        TinyScenarioTest::SetUp();
        inMade_ = std::make_unique<qorv::test::CwdGuard>((tree_ / "game").string());
    }
    void TearDown() override {
        inMade_.reset();
        // Clears the terrain state the game's loaders filled, so that the next test starts from
        // the reset state.
        resetTerrainAttributes();
        TinyScenarioTest::TearDown();
    }

    static inline fs::path tree_;
    std::unique_ptr<qorv::test::CwdGuard> inMade_;
};

TEST_F(TerrainPicturesTest, EachSetHasItsTilesByDayDarkerAtNightAndGreyerInBadWeather) {
    const auto file = qorv::test::fileBytes(tree_ / "game/LANDGRAP.KTQ");
    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(file, count), RederError::None);
    // Entry e holds set e % 4: 0 to 3 by day, 4 to 7 at night, 8 to 11 in bad weather, and 12 to
    // 15 in bad weather at night.
    ASSERT_EQ(count, 16);
    const Picture palette = qorv::test::pictureFile(tree_ / "game/PAL.KTQ");
    std::array<Picture, 16> sheets;
    for (int e = 0; e < 16; ++e) {
        std::vector<std::uint8_t> entry;
        ASSERT_EQ(decodeRederEntry(file, e, entry), RederError::None);
        sheets[static_cast<std::size_t>(e)] = qorv::test::pictureOf(entry);
        const Picture& p = sheets[static_cast<std::size_t>(e)];
        ASSERT_EQ(p.width, 256);
        ASSERT_EQ(p.height, 480);
        ASSERT_NO_FATAL_FAILURE(qorv::test::expectSameColours(p, palette));
        // The game's loader must accept each entry without reporting errors, not only the picture
        // reader.
        loadLandGraphic(static_cast<WORD>(e));
        EXPECT_TRUE(qorv::test::reportedErrors().empty()) << "entry " << e;
    }
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(testing::Message() << "set " << s);
        const Light day = lightOf(sheets[static_cast<std::size_t>(s)]);
        const Light night = lightOf(sheets[static_cast<std::size_t>(s + 4)]);
        const Light bad = lightOf(sheets[static_cast<std::size_t>(s + 8)]);
        const Light badNight = lightOf(sheets[static_cast<std::size_t>(s + 12)]);
        // Night must darken by more than 40 %, bad weather must cut saturation by more than 30 %,
        // and night in bad weather must darken the bad-weather sheet the same way.
        EXPECT_LT(night.luminance, day.luminance * 0.6);
        EXPECT_LT(bad.saturation, day.saturation * 0.7);
        EXPECT_LT(badNight.luminance, bad.luminance * 0.6);
        // Every building code shows something of its own: no tile of a building is the plain ground's.
        const Picture& sheet = sheets[static_cast<std::size_t>(s)];
        const auto plain = tileOf(sheet, getPlainGroundCode(static_cast<WORD>(s)));
        // Only codes 48 to 63 are checked, and only those the game lists as a building in this
        // set.
        for (int code = 48; code < 64; ++code) {
            if (getBuildingKindOfCode(static_cast<WORD>(s), static_cast<BYTE>(code)) == BuildingKind::None)
                continue;
            EXPECT_NE(tileOf(sheet, code), plain) << code;
        }
        // The small and overview tiles of deep sea are blue like the large one.
        const RGBQUAD& small = sheet.colours[static_cast<std::size_t>(sheet.at(8, 328))];
        const RGBQUAD& overview = sheet.colours[static_cast<std::size_t>(sheet.at(130, 322))];
        EXPECT_GT(small.rgbBlue, small.rgbRed);
        EXPECT_GT(overview.rgbBlue, overview.rgbRed);
    }
}

// Each sheet is 20 patterns across and 4 rows down, 80 slots in all; slots before
// `kMapPatternCount` must show more than a quarter of their side's length in non-zero pixels and
// keep a 0 corner pixel, while the later slots must be all 0.
TEST_F(TerrainPicturesTest, BothPatternSheetsHoldSeventySixPatternsOnTransparentBlack) {
    const struct {
        const char* name;
        int width, height, side;
    } sheets[] = {{"MPATTL.KTQ", 640, 128, 32}, {"MPATTS.KTQ", 320, 64, 16}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.name);
        Picture p;
        ASSERT_NO_FATAL_FAILURE(qorv::test::readGamePicture(tree_, s.name, s.width, s.height, p));
        for (int n = 0; n < 80; ++n) {
            // For example, pattern 25 on the large sheet starts at (160, 32).
            const int ox = n % 20 * s.side, oy = n / 20 * s.side;
            int shown = 0;
            for (int y = 0; y < s.side; ++y)
                for (int x = 0; x < s.side; ++x)
                    shown += p.at(ox + x, oy + y) != 0 ? 1 : 0;
            if (n < kMapPatternCount) {
                EXPECT_GT(shown, s.side / 4) << "pattern " << n;
                EXPECT_EQ(p.at(ox, oy), 0) << "pattern " << n;
            } else {
                EXPECT_EQ(shown, 0) << "past the last pattern, " << n;
            }
        }
    }
    // The game's loader must read both pattern sheets from the made folder without reporting
    // errors.
    loadMapPattern();
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
