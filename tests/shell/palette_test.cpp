/*
 * Tests the game palette: the check of a palette file, the reading of its colours into
 * gGameColors, the logical palette built from colours 10 to 255, and loadGamePalette on a good, a
 * damaged and an unopenable PAL.KTQ in the working directory. paletteFile builds a minimal 8-bit
 * BMP in memory, which each test damages or writes out. A damaged file gives a single error box
 * and 0. A file that cannot be opened goes to the disk error box, where abort or ignore ends the
 * process with code 255 and retry opens the file again. A last test draws into the back bitmap
 * sized from the main client.
 */
#include "shell/palette.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Class/window_handles.h"
#include "data/runtime_state.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/sys/file_api.h"
#include "platform/win/message_box.h"
#include "platform/win_fixture.h"
#include "shell/drawing.h"
#include "shell/window_placement.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

using qorv::test::WindowTest;

// A palette file: headers of an 8-bit BMP and 256 colours where colour i is (i, 255 - i, i / 2).
std::vector<std::uint8_t> paletteFile() {
    // The buffer holds 14 bytes of file header, 40 of info header, 1024 for 256 four-byte colours,
    // and 16 spare bytes.
    std::vector<std::uint8_t> b(14 + 40 + 1024 + 16, 0);
    b[0] = 'B';
    b[1] = 'M';
    // A biSize of 40 marks a BITMAPINFOHEADER. The "core header" case sets 12 and is refused.
    b[14] = 40;
    b[14 + 12] = 1; // planes
    b[14 + 14] = 8; // bits
    for (int i = 0; i < 256; ++i) {
        // Entries are in RGBQUAD order: blue, green, red. Colour 200 is therefore stored as 100,
        // 55, 200 and read back as red 200, green 55, blue 100.
        std::size_t at = 54 + 4 * static_cast<std::size_t>(i);
        b[at] = static_cast<std::uint8_t>(i / 2);
        b[at + 1] = static_cast<std::uint8_t>(255 - i);
        b[at + 2] = static_cast<std::uint8_t>(i);
    }
    return b;
}

TEST(PaletteFile, DamagedHeadersAndLengthsAreNamed) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool good;
    };
    // Offsets 14 + 32 and 14 + 33 are the low bytes of biClrUsed. 0x0101 = 257 colours is refused,
    // while 0x0100 = 256 is accepted. A file of exactly 14 + 40 + 1024 = 1078 bytes passes, but
    // cutting the table to 1000 bytes fails.
    const Case cases[] = {
        {"whole", [](auto&) {}, true},
        {"exactly long enough", [](auto& b) { b.resize(14 + 40 + 1024); }, true},
        {"too short for the headers", [](auto& b) { b.resize(30); }, false},
        {"not a bitmap", [](auto& b) { b[0] = 'X'; }, false},
        {"core header", [](auto& b) { b[14] = 12; }, false},
        {"24-bit picture", [](auto& b) { b[14 + 14] = 24; }, false},
        {"too many colours",
         [](auto& b) {
             b[14 + 32] = 1;
             b[14 + 33] = 1;
         },
         false},
        {"all 256 colours named", [](auto& b) { b[14 + 33] = 1; }, true},
        {"colour table cut short", [](auto& b) { b.resize(14 + 40 + 1000); }, false},
        {"empty", [](auto& b) { b.clear(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = paletteFile();
        c.damage(bytes);
        // An empty answer means the file is good. Otherwise the answer is the reason, which is
        // printed when the expectation fails.
        EXPECT_EQ(checkPaletteFile(bytes).empty(), c.good) << checkPaletteFile(bytes);
    }
}

TEST(PaletteFile, OnlyColoursTenToTwoHundredFiftyFiveEnterTheLogicalPalette) {
    auto bytes = paletteFile();
    readPaletteColours(bytes);
    EXPECT_EQ(gGameColors[200].rgbRed, 200);
    EXPECT_EQ(gGameColors[200].rgbGreen, 55);
    EXPECT_EQ(gGameColors[200].rgbBlue, 100);
    HPALETTE first = createGamePalette();
    // Colours 0 to 9 may be anything: the palette does not change.
    for (int i = 0; i < 10; ++i)
        gGameColors[i] = RGBQUAD{1, 2, 3, 4};
    HPALETTE second = createGamePalette();
    ASSERT_NE(first, nullptr);
    std::vector<PALETTEENTRY> a(256), b(256);
    // 256 − 10 = 246 entries. Entry k holds file colour k + 10, so entry 0 has red 10 and green
    // 245. The palette made after colours 0 to 9 were overwritten matches the first one.
    EXPECT_EQ(GetPaletteEntries(first, 0, 256, a.data()), 246u);
    EXPECT_EQ(GetPaletteEntries(second, 0, 256, b.data()), 246u);
    for (int k = 0; k < 246; ++k) {
        EXPECT_EQ(a[k].peRed, k + 10);
        EXPECT_EQ(a[k].peGreen, 255 - (k + 10));
        EXPECT_EQ(a[k].peFlags, 0);
        EXPECT_EQ(b[k].peRed, a[k].peRed);
    }
    DeleteObject(first);
    DeleteObject(second);
}

// A palette file that opens but is damaged: its reader says what is wrong, in one box, and answers
// 0: the main window's creation then ends the game. Nothing asks to retry.
TEST(PaletteFile, ADamagedPaletteFileIsNamedOnceAndRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"cut short",
         [](const auto& file) {
             auto bytes = paletteFile();
             bytes.resize(100);
             qorv::test::writeFileBytes(file, std::string(bytes.begin(), bytes.end()));
         },
         "(its colour table is cut short)"},
        {"empty", [](const auto& file) { qorv::test::writeFileBytes(file, ""); },
         "(the file is too short for its headers)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh headless state, so the boxes shown belong to that case
        // alone.
        qorv::test::freshHeadless();
        const auto dir = qorv::test::makeScratchDir("palette-damaged");
        c.make(dir / "PAL.KTQ");
        // The file is opened by the relative name PAL.KTQ, so the working directory is switched to
        // the case's scratch folder and switched back when the guard ends.
        const qorv::test::CwdGuard cwd(dir.string());
        int loaded = -1;
        std::vector<std::string> shown;
        {
            // The texts are read while the guard is still in scope. The 100-byte file passes the
            // 54 bytes of headers but cuts the colour table short, while the empty file fails on
            // the headers.
            const qorv::test::ExpectedErrorBoxes expected;
            loaded = loadGamePalette();
            shown = expected.texts();
        }
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(gPalette, nullptr);
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
        EXPECT_EQ(shown.front(), std::string("PAL.KTQ：パレットファイルが壊れています\n") + c.why);
        EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"エラー"});
    }
}

// A palette file that cannot be opened goes to the disk error box naming it: abort or ignore end
// the game with its fatal message; retry looks again, and a file that is there by then is read.
TEST(PaletteFile, APaletteFileThatCannotBeOpenedAsksToRetryOrEndsTheGame) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"missing", [](const auto&) {}},
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file / "x"); }},
        {"a named pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        // Abort and ignore are each tried on every kind of unopenable file.
        for (const int answer : {IDABORT, IDIGNORE}) {
            SCOPED_TRACE(std::string(c.what) + ", answer " + std::to_string(answer));
            const auto dir = qorv::test::makeScratchDir("palette-unopened");
            c.make(dir / "PAL.KTQ");
            const qorv::test::CwdGuard cwd(dir.string());
            // EXPECT_EXIT runs the block in a child process. It passes only if the child exits
            // with code 255; stderr may hold anything.
            EXPECT_EXIT(
                {
                    qorv::test::freshHeadless().queueMessageBoxAnswer(answer);
                    (void)loadGamePalette();
                    // Not reached: the lines below name what was shown instead of the end.
                    for (const std::string& caption : qorv::test::shownBoxCaptions())
                        std::fprintf(stderr, "shown: %s\n", caption.c_str());
                },
                ::testing::ExitedWithCode(255), "");
        }
    }
    // The player puts the file back and answers retry: the open that failed as on a missing file
    // is tried again and the palette is read.
    const auto dir = qorv::test::makeScratchDir("palette-retried");
    const auto bytes = paletteFile();
    qorv::test::writeFileBytes(dir / "PAL.KTQ", std::string(bytes.begin(), bytes.end()));
    const qorv::test::CwdGuard cwd(dir.string());
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    // The one failing Create call makes the first open fail as if the file were missing, even
    // though it exists. The queued IDRETRY then leads to a second open, which reads the file.
    platform::failNextFileCalls(platform::FileCall::Create, 1, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(loadGamePalette(), 1);
    platform::clearFileFaults();
    EXPECT_NE(gPalette, nullptr);
    // Only the disk error box appears, and its text is just the file name.
    EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
    EXPECT_EQ(qorv::test::shownBoxTexts(), std::vector<std::string>{"PAL.KTQ"});
}

TEST(PaletteFile, LoadGamePaletteReadsTheFile) {
    auto dir = qorv::test::makeScratchDir("palette-good");
    auto bytes = paletteFile();
    qorv::test::writeFileBytes(dir / "PAL.KTQ", std::string(bytes.begin(), bytes.end()));
    // The directory is restored before the ASSERTs, because an ASSERT returns early and would
    // otherwise leave the process in the scratch folder.
    auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const int loaded = loadGamePalette();
    std::filesystem::current_path(saved);
    ASSERT_EQ(loaded, 1);
    ASSERT_NE(gPalette, nullptr);
    PALETTEENTRY e{};
    GetPaletteEntries(gPalette, 0, 1, &e);
    // Entry 0 of the logical palette is colour 10 of the file, while gGameColors still holds all
    // 256 colours.
    EXPECT_EQ(e.peRed, 10);
    EXPECT_EQ(gGameColors[255].rgbRed, 255);
}

class BackBufferTest : public WindowTest {};

TEST_F(BackBufferTest, MemoryDCDrawsIntoTheBackBufferOfTheMainClientSize) {
    registerPlainClass("Main");
    HWND main = CreateWindowExA(0, "Main", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                                nullptr, nullptr);
    // The size is passed as width then height, matching the 320 by 200 bitmap checked below.
    WORD size[2] = {320, 200};
    setMainClientSize(size);
    // The colours are loaded first, so that RGB(200, 55, 100) below is exactly colour 200.
    readPaletteColours(paletteFile());
    createBackBitmap(main);
    ASSERT_NE(getBackBitmap(), nullptr);
    BITMAP info{};
    GetObjectA(getBackBitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 320);
    EXPECT_EQ(info.bmHeight, 200);
    EXPECT_EQ(info.bmBitsPixel, 8);
    setWindowHandle(0, main);
    // Index 0 is the slot set to the main window just above. The drawing DC exists only between
    // getMemDC and releaseMemDC, and it is null again afterwards.
    getMemDC(0);
    HDC dc = getDrawDC();
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 3, 4, RGB(200, 55, 100)); // exactly colour 200
    releaseMemDC(0);
    EXPECT_EQ(getDrawDC(), nullptr);
    auto surface = platform::bitmapSurface(getBackBitmap());
    ASSERT_TRUE(surface);
    // The stored pixel is palette index 200, and no DC is left open afterwards.
    EXPECT_EQ(surface->value(3, 4), 200u);
    setWindowHandle(0, nullptr);
    EXPECT_EQ(platform::liveDCCount(), 0u);
}

} // namespace
