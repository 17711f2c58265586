// The desktop's icons made from the game's icon: each size a whole-step enlargement of resource 220
// with its see-through pixels kept, and an icon that no size is a whole multiple of stops the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/mkdata/content_registry.h"
#include "platform/gdi/icon_file.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(QORV_SOURCE_DIR) / "content";

using qorv::test::ArgbPicture;

TEST(DesktopIconMakerTest, EachSizeEnlargesTheGameIconByWholeSteps) {
    const fs::path out = qorv::test::makeScratchDir("desktop_icon_maker");
    ASSERT_EQ(
        qorv::test::runTool("mkdata", {"--only", "palette,resources,desktopicons", kContent, out}).exitCode,
        0);
    const auto icon =
        platform::readIconFile(qorv::test::fileBytes(out / "res/220.ico"), platform::IconFileKind::Icon);
    ASSERT_TRUE(icon.has_value());
    for (int size : {32, 256}) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ArgbPicture png;
        ASSERT_TRUE(qorv::test::readPngPicture(
            qorv::test::fileBytes(out / "icons/hicolor" / name / "apps/qorv.png"), png));
        ASSERT_EQ(png.width, size);
        ASSERT_EQ(png.height, size);
        const int step = size / icon->width;
        int mismatches = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint32_t want = icon->at(x / step, y / step);
                const std::uint32_t got = png.argb[static_cast<std::size_t>(y * size + x)];
                // A see-through pixel's colour does not matter, only that it stays see-through.
                mismatches += (want >> 24) == 0 ? (got >> 24 != 0) : got != want;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// The resources maker draws the icon 32 pixels square, and mkdata makes it before the desktop's icons,
// so the maker, built into this program, runs here over a tree holding an icon of 24.
TEST(DesktopIconMakerTest, AnIconThatDoesNotDivideTheSizesStopsTheBuild) {
    const fs::path out = qorv::test::makeScratchDir("desktop_icon_maker_odd") / "out";
    platform::IconPicture odd;
    odd.width = odd.height = 24;
    odd.argb.assign(24 * 24, 0xFF102030u);
    const auto bytes = platform::writeIconFile(platform::IconFileKind::Icon, odd);
    qorv::test::writeFileBytes(out / "res/220.ico", std::string(bytes.begin(), bytes.end()));
    const auto& makers = mkdata::registeredContentMakers();
    const auto maker = std::ranges::find(makers, "desktopicons", &mkdata::ContentMakerEntry::name);
    ASSERT_NE(maker, makers.end());
    mkdata::ContentContext ctx(kContent, out);
    ctx.setCurrentMaker(maker->name);
    EXPECT_FALSE(maker->make(ctx));
    EXPECT_EQ(ctx.errorCount(), 2) << "one for each size";
    EXPECT_FALSE(fs::exists(out / "icons/hicolor/256x256/apps/qorv.png"));
}

} // namespace
