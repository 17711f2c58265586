// The sound content: every wave effect the game names is a short, small PCM WAVE; the BGM test
// picture is 232 × 104 in the game palette with its fields where the dialog looks for them; the
// data tree has the music folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png_export.h"
#include "platform/media/audio_formats.h"
#include "shell/bitmap_files.h"
#include "shell/sound_effects.h"
#include "support/test_env.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

// Runs mkdata once for the whole suite, building only the palette and sound parts of the content
// tree into a scratch folder; every test then reads what that one run wrote.
class SoundMakerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = qorv::test::makeScratchDir("sound_maker");
        // An ASSERT here fails the suite's setup when the tool exits nonzero, so no test reads a
        // half-built tree.
        ASSERT_EQ(qorv::test::runTool(
                      "mkdata", {"--only", "palette,sounds", fs::path(QORV_SOURCE_DIR) / "content", out_})
                      .exitCode,
                  0);
    }
    static fs::path out_;
};
fs::path SoundMakerTest::out_;

TEST_F(SoundMakerTest, EveryEffectTheTableNamesIsAShortSmallWave) {
    int files = 0;
    // Table entries whose file name is null are skipped, so only the named effects are counted
    // toward the total below.
    for (int n = 0; n < kWaveEffectCount; ++n) {
        const char* name = waveEffectFile(n);
        if (name == nullptr) continue;
        SCOPED_TRACE(name);
        const auto bytes = qorv::test::fileBytes(out_ / "game" / name);
        auto format = platform::parseWave(bytes);
        // A file that does not parse as a wave stops this test there, since lengthMs below needs a
        // format.
        ASSERT_TRUE(format);
        EXPECT_GE(format->lengthMs(), 200u);
        EXPECT_LE(format->lengthMs(), 2000u);
        // The size limit is 32 x 1024 = 32768 bytes of the whole file, header included.
        EXPECT_LE(bytes.size(), 32u * 1024);
        ++files;
    }
    EXPECT_EQ(files, 11); // 0, 3 and 7 have no file
    EXPECT_TRUE(fs::is_directory(out_ / "music"));
    // The run makes the music folder but puts nothing in it.
    EXPECT_TRUE(fs::is_empty(out_ / "music"));
}

TEST_F(SoundMakerTest, TheBgmPictureHasItsFieldsInTheGamePalette) {
    const auto picture = qorv::test::pictureFile(out_ / "game/MUSIC.KTQ");
    ASSERT_EQ(picture.width, 232);
    ASSERT_EQ(picture.height, 104);
    ASSERT_FALSE(picture.topDown);
    ASSERT_EQ(picture.bitCount, 8);
    ASSERT_NO_FATAL_FAILURE(
        qorv::test::expectSameColours(picture, qorv::test::pictureFile(out_ / "game/PAL.KTQ")));
    // Looks the pixel's palette index up and packs the entry as 0xRRGGBB, so mid grey (0x80, 0x80,
    // 0x80) compares as 0x808080.
    auto rgb = [&](int x, int y) {
        const RGBQUAD c = picture.colours[static_cast<std::size_t>(picture.at(x, y))];
        return (c.rgbRed << 16) | (c.rgbGreen << 8) | c.rgbBlue;
    };
    EXPECT_EQ(rgb(90, 20), 0x000000) << "the track name field";
    EXPECT_EQ(rgb(210, 28), 0x000000);
    // Twelve squares in rows of five, 16 pixels apart from (16, 40), each sampled 2 pixels in;
    // square 7 is column 2, row 1, at (50, 58).
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rgb(16 + 16 * (i % 5) + 2, 40 + 16 * (i / 5) + 2), 0x808080) << "track square " << i;
    EXPECT_EQ(rgb(146, 70), 0x808080) << "play again";
    EXPECT_EQ(rgb(214, 58), 0x808080) << "stop";

    // For a person to look at.
    PackedDIBPtr dib;
    ASSERT_EQ(readDIB(qorv::test::fileBytes(out_ / "game/MUSIC.KTQ"), dib), DIBError::None);
    // The packed DIB is turned into a GDI bitmap only so saveBitmapPng can write it, and the
    // bitmap is deleted afterwards.
    HBITMAP bitmap =
        CreateDIBitmap(nullptr, &dib->header(), CBM_INIT, dib->bits(), dib->info(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(platform::saveBitmapPng(bitmap, qorv::test::testOutputDir() / "music_ktq.png"));
    DeleteObject(bitmap);
}

} // namespace
