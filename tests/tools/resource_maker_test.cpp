// The program's numbered resources as the content build makes them: the command bar's 22
// pictograms side by side in the game palette, the two cursors with their hot spots on a drawn
// pixel, the game's icon; and a damaged source stops the build with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/icon_file.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

// The content sources kept in the source tree, which both tests build from.
const fs::path kContent = fs::path(QORV_SOURCE_DIR) / "content";

TEST(ResourceMakerTest, ThePictogramsCursorsAndIconComeOutAsTheGameLoadsThem) {
    const fs::path out = qorv::test::makeScratchDir("resource_maker");
    ASSERT_EQ(qorv::test::runTool("mkdata", {"--only", "palette,resources", kContent, out}).exitCode, 0);

    const auto bar = qorv::test::pictureFile(out / "res/211.bmp");
    // 704 is the 22 pictograms of 32 columns each, laid in one row 16 pixels high.
    ASSERT_EQ(bar.width, 704);
    ASSERT_EQ(bar.height, 16);
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::expectSameColours(bar, qorv::test::pictureFile(out / "game/PAL.KTQ")));
    // Every pictogram draws something on the button face; the same command name (全体, リスト)
    // shares its picture, all others differ.
    const int face = bar.at(0, 0);
    std::set<std::vector<std::uint8_t>> cells;
    for (int k = 0; k < 22; ++k) {
        std::vector<std::uint8_t> cell;
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                cell.push_back(static_cast<std::uint8_t>(bar.at(k * 32 + x, y)));
                drawn += bar.at(k * 32 + x, y) != face ? 1 : 0;
            }
        // More than ten drawn pixels in a cell shows that it holds a pictogram and not a blank
        // face.
        EXPECT_GT(drawn, 10) << "pictogram " << k;
        cells.insert(cell);
    }
    // Equal cells collapse in the set, so 18 distinct cells means four of the 22 repeat another
    // cell.
    EXPECT_EQ(cells.size(), 22u - 3u - 1u);

    struct IconCase {
        const char* file;
        platform::IconFileKind kind;
        int hotX;
        int hotY;
    };
    // The 216 cursor has its hot spot at the corner (0, 0), the 217 cursor near its centre (15,
    // 16), and the icon at (16, 16).
    for (const IconCase& c : {IconCase{"res/216.cur", platform::IconFileKind::Cursor, 0, 0},
                              IconCase{"res/217.cur", platform::IconFileKind::Cursor, 15, 16},
                              IconCase{"res/220.ico", platform::IconFileKind::Icon, 16, 16}}) {
        SCOPED_TRACE(c.file);
        const auto bytes = qorv::test::fileBytes(out / c.file);
        const auto picture = platform::readIconFile(bytes, c.kind);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 32);
        EXPECT_EQ(picture->hotX, c.hotX);
        EXPECT_EQ(picture->hotY, c.hotY);
        // The top byte of a pixel is the one the two checks read: non-zero where the picture is
        // drawn, zero where it is see-through.
        EXPECT_NE(picture->at(c.hotX, c.hotY) >> 24, 0u); // the hot spot lies on the picture
        EXPECT_EQ(picture->at(31, 31) >> 24, 0u);         // the corner is see-through
    }
}

TEST(ResourceMakerTest, ADamagedPictureSourceStopsTheBuild) {
    struct Damage {
        const char* file;
        const char* from;
        const char* to;
    };
    // Each damage breaks one thing: a missing space in a keyword, a hot spot at column 40 outside
    // the 32-wide cursor, a five-digit colour, and a 31-character row where the other rows have
    // 32.
    for (const Damage& d : {Damage{"command_bar.txt", "picture 136", "picture136"},
                            Damage{"pointer.txt", "hotspot 0 0", "hotspot 40 0"},
                            Damage{"game_icon.txt", "colour r E02020 sun", "colour r E0202 sun"},
                            Damage{"drag_hand.txt", "--------kwwwwwwwwwwwwwwwk-------\n",
                                   "--------kwwwwwwwwwwwwwwwk------\n"}}) {
        SCOPED_TRACE(d.file);
        // Each damage gets its own scratch directory named after the file, so one broken copy
        // never leaks into the next case.
        const fs::path dir = qorv::test::makeScratchDir(std::string("resource_maker_damaged_") + d.file);
        fs::create_directories(dir / "content/palette");
        fs::create_directories(dir / "content/resources");
        // Only the palette and the four resource sources are copied, which is all that --only
        // palette,resources reads.
        fs::copy_file(kContent / "palette/game_palette.tsv", dir / "content/palette/game_palette.tsv");
        for (const char* name : {"command_bar.txt", "pointer.txt", "drag_hand.txt", "game_icon.txt"})
            fs::copy_file(kContent / "resources" / name, dir / "content/resources" / name);
        std::string text = qorv::test::readFileBytes(dir / "content/resources" / d.file);
        const auto at = text.find(d.from);
        // If the text to damage is no longer in the source, the test fails here instead of
        // building a copy that is not damaged.
        ASSERT_NE(at, std::string::npos);
        // Only the first occurrence is replaced, so exactly one line of the copy is damaged.
        text.replace(at, std::string(d.from).size(), d.to);
        qorv::test::writeFileBytes(dir / "content/resources" / d.file, text);
        // Any non-zero exit passes; the test does not ask for a particular code.
        EXPECT_NE(qorv::test::runTool("mkdata", {"--only", "palette,resources", (dir / "content").string(),
                                                 (dir / "out").string()})
                      .exitCode,
                  0);
    }
}

} // namespace
