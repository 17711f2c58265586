// The ending player on the virtual clock, over a container of our own made here: the printer's
// pauses and blinks, the text box scrolling, the fades, the staff roll, the stream's stops and the
// faults of a damaged stream.
#include "flow/ending_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Class/window_handles.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_system.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/reder_archive.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "support/back_buffer_probe.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace qorv::test {
namespace {

// The main window, the back bitmap and every picture share this size, so picture() fills one byte
// per pixel: 640 × 400 = 256000 bytes at 8 bits.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
// Only the top-left 312 × 216 block of entry 0 carries this index, so a back-buffer pixel inside
// that block shows testColour(40) once the face is drawn.
constexpr BYTE kFaceIndex = 40; // the face's colour on the sheet
// Entry 1 is filled with this index alone, which lets the fade test follow one palette slot from
// black to testColour(90) and back.
constexpr BYTE kPictureIndex = 90;

// The test palette: every index its own grey-blue shade, index 0 black.
RGBQUAD testColour(int i) {
    // Red is i, green 255 - i and blue i / 2, so every index has its own red. Index 90 gives (90,
    // 165, 45), which the fade test compares against.
    return RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
}

// The loop starts at 1 and index 0 is then set to black explicitly, so a fade to black and an
// unpainted pixel look the same.
std::vector<RGBQUAD> testColours() {
    std::vector<RGBQUAD> colours(256);
    for (int i = 1; i < 256; ++i)
        colours[static_cast<std::size_t>(i)] = testColour(i);
    colours[0] = RGBQUAD{0, 0, 0, 0};
    return colours;
}

// A 640 × 400 picture of one colour, with the face sheet's faces when faces is set.
std::vector<std::uint8_t> picture(BYTE fill, bool faces = false) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(kWidth) * kHeight, fill);
    if (faces) {
        // With faces set, the single fill colour is dropped: the sheet becomes index 0 with the
        // face block painted over it.
        std::fill(bits.begin(), bits.end(), BYTE{0});
        // Bottom-up rows: sheet row y is stored at row kHeight - 1 - y.
        for (int y = 0; y < 216; ++y)
            for (int x = 0; x < 312; ++x)
                bits[static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x] = kFaceIndex;
    }
    // The pixels are packed with the test palette as an 8-bit DIB, and the file bytes of that DIB
    // become the container entry.
    const auto dib = makePackedDIB(kWidth, kHeight, 8, testColours(), bits);
    return dibFileBytes(*dib);
}

// A stream: commands first, then the texts they name by their marks.
class StreamBuilder {
  public:
    // Each value keeps only its low byte, so the command codes and the 255 arguments go in as
    // single bytes.
    StreamBuilder& bytes(std::initializer_list<int> b) {
        for (int v : b)
            out_.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Low byte first: word(7) writes 07 00 and word(0xFFFF) writes FF FF.
    StreamBuilder& word(int v) { return bytes({v & 0xFF, (v >> 8) & 0xFF}); }
    // A text offset to be filled in when the text is placed.
    StreamBuilder& text(const char* utf8) {
        // The offset is not known until build(), so the position of a zero placeholder is recorded
        // together with the converted text.
        fixups_.push_back({out_.size(), sjis(utf8)});
        return word(0);
    }
    // The texts go after all the commands, in the order text() was called, each ending in a 0.
    // Each placeholder gets the text's start. For bytes({1}).text(...).bytes({8, 8}) the commands
    // take 4 bytes, so the text starts at 4 and the placeholder becomes 04 00.
    std::vector<std::uint8_t> build() {
        std::vector<std::uint8_t> s = out_;
        for (const auto& f : fixups_) {
            const std::size_t at = s.size();
            s[f.at] = static_cast<std::uint8_t>(at & 0xFF);
            s[f.at + 1] = static_cast<std::uint8_t>(at >> 8);
            s.insert(s.end(), f.text.begin(), f.text.end());
            s.push_back(0);
        }
        return s;
    }
    // Line feeds become carriage returns, the line break of the texts the tests build. The
    // talking-head test's four lines depend on it.
    static std::string sjis(const char* utf8) {
        std::string t = utf8ToCp932(utf8);
        for (char& c : t)
            if (c == '\n') c = '\r';
        return t;
    }

  private:
    struct Fixup {
        std::size_t at;
        std::string text;
    };
    std::vector<std::uint8_t> out_;
    std::vector<Fixup> fixups_;
};

// Collects everything the player's hooks report during one playEnding. Each test, or each case,
// clears it with gRecord = {} before playing.
struct Record {
    std::vector<int> waits;
    std::vector<int> blinks;
    int scrolled = 0;
    std::vector<std::vector<RGBQUAD>> fades;
    int rollSteps = 0;
    std::vector<EndingStreamError> faults;
};
// A global because the hooks set in SetUp are lambdas without captures, and those can reach
// nothing else.
Record gRecord;

class EndingPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own scratch directory and makes it the working directory.
        // writeContainer writes ending.ktq there, so no test sees another's container.
        dir_ = makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        cwd_ = std::make_unique<CwdGuard>(dir_.string());
        freshHeadless();
        platform::resetWindowSystem();
        // The registry must be freshly allocated as the first one; TearDown frees it after the
        // window is gone.
        ASSERT_EQ(allocWindowRegistry(), 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "EndingTestMain";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The main window gets the picture's size and is stored in handle slot 0, where the
        // drawing code is given it.
        main_ = CreateWindowExA(0, "EndingTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        setWindowHandle(0, main_);
        const WORD size[2] = {kWidth, kHeight};
        setMainClientSize(size);
        // The test colours are copied into gGameColors before createGamePalette, so the palette
        // and the pixels checked later come from testColour.
        const auto colours = testColours();
        std::copy(colours.begin(), colours.end(), gGameColors);
        gPalette = createGamePalette();
        // The back bitmap is what backBufferPixel reads in the talking-head test.
        createBackBitmap(main_);
        gFont16 = createFixedFont(16);
        gRecord = {};
        EndingTestHooks hooks;
        hooks.onWait = [](int t) { gRecord.waits.push_back(t); };
        hooks.onBlink = [](BYTE f) { gRecord.blinks.push_back(f); };
        hooks.onScroll = [](int p) { gRecord.scrolled += p; };
        hooks.onFadeStep = [](int, std::span<const RGBQUAD> c) {
            gRecord.fades.emplace_back(c.begin(), c.end());
        };
        hooks.onRollStep = [](int) { ++gRecord.rollSteps; };
        hooks.onFault = [](EndingStreamError e) { gRecord.faults.push_back(e); };
        // The hooks are set last, after gRecord is cleared, so nothing recorded during setup stays
        // in the record.
        setEndingTestHooks(hooks);
    }
    void TearDown() override {
        // Clearing the hooks first keeps the teardown from calling the lambdas. Destroyed-window
        // messages are pumped before the registry is freed.
        setEndingTestHooks({});
        DeleteObject(gFont16);
        gFont16 = nullptr;
        setWindowHandle(0, nullptr);
        if (IsWindow(main_)) DestroyWindow(main_);
        platform::pumpReadyMessages();
        freeWindowRegistry();
        platform::resetWindowSystem();
        cwd_.reset();
    }

    // Writes "ending.ktq" with the face sheet, two pictures (entries 1 and 2), the given stream as
    // ending 0's and the given staff roll.
    void writeContainer(const std::vector<std::uint8_t>& stream,
                        const std::vector<std::uint8_t>& roll = {14}) {
        // The layout is: entry 0 the face sheet, 1 and 2 the pictures, 16 to 24 each the single
        // byte 8, and 25 the staff roll. Entry 16 is then replaced by ending 0's stream.
        std::vector<std::vector<std::uint8_t>> entries(26);
        entries[0] = picture(0, true);
        entries[1] = picture(kPictureIndex);
        entries[2] = picture(120);
        for (int n = 16; n <= 24; ++n)
            entries[static_cast<std::size_t>(n)] = {8};
        entries[16] = stream;
        entries[25] = roll;
        std::vector<std::uint8_t> file;
        // Encoding must succeed; ASSERT returns from this helper only, so the caller still plays
        // whatever file is on disk.
        ASSERT_EQ(encodeRederArchive(entries, file), RederError::None);
        writeFileBytes(dir_ / "ending.ktq", std::string(file.begin(), file.end()));
    }

    // The waits of the sequence before its closing 300.
    static std::vector<int> waitsBeforeEnd() {
        std::vector<int> w = gRecord.waits;
        // Only one trailing 300 is dropped. A sequence that ended early still shows its 300 in
        // gRecord.waits, as the stop-code test expects.
        if (!w.empty() && w.back() == 300) w.pop_back();
        return w;
    }

    std::filesystem::path dir_;
    std::unique_ptr<CwdGuard> cwd_;
    HWND main_ = nullptr;
};

TEST_F(EndingPlayerTest, ThePrinterPausesAfterEachCharacterByThePauseTable) {
    struct Case {
        const char* text;
        std::vector<int> waits;
    };
    // Each character's wait follows it, and 60 closes the text. In "あ。い" the kana wait 5 and 。
    // waits 30, giving {5, 30, 5, 60}.
    const Case cases[] = {
        {"あ。い", {5, 30, 5, 60}},
        {"「え」、お！", {2, 5, 2, 10, 5, 10, 60}},
        {"か・き？（く）　", {5, 5, 5, 10, 2, 5, 2, 5, 60}},
    };
    for (const auto& c : cases) {
        gRecord = {};
        // The stream is command 1 with one text, then two bytes of 8; the first 8 stops it.
        writeContainer(StreamBuilder().bytes({1}).text(c.text).bytes({8, 8}).build());
        playEnding(0);
        EXPECT_EQ(waitsBeforeEnd(), c.waits) << c.text;
        EXPECT_TRUE(gRecord.faults.empty());
    }
}

TEST_F(EndingPlayerTest, TheFaceBlinksAtLongPausesOnlyWhenItsEyesAreLeftToThePrinter) {
    struct Case {
        const char* text;
        int eye;
        std::vector<int> blinks;
    };
    // With eye 255, each 。 gives the blink frames 1, 2, 1, 0, so two 。 give them twice. 、 and ！
    // give none, and eye 0 gives none even at 。.
    const Case cases[] = {
        {"あ。", 255, {1, 2, 1, 0}},
        {"あ、い。う。", 255, {1, 2, 1, 0, 1, 2, 1, 0}},
        {"あ、い！", 255, {}},
        {"あ。", 0, {}},
    };
    for (const auto& c : cases) {
        gRecord = {};
        writeContainer(StreamBuilder().bytes({0}).text(c.text).bytes({0, c.eye, 255, 1, 15, 8}).build());
        playEnding(0);
        EXPECT_EQ(gRecord.blinks, c.blinks) << c.text << " eye " << c.eye;
    }
}

TEST_F(EndingPlayerTest, TheTalkingHeadDrawsTheSheetsFaceAndTheBoxScrollsWhenFull) {
    // Command 0's box holds two lines: the third and fourth scroll it by 16 each.
    writeContainer(StreamBuilder().bytes({0}).text("あ\nい\nう\nえ").bytes({0, 0, 0, 0, 15, 8}).build());
    playEnding(0);
    EXPECT_EQ(gRecord.scrolled, 32);
    // Flag 0 leaves the face on the screen after the box is cleared.
    const RGBQUAD face = testColour(kFaceIndex);
    EXPECT_EQ(backBufferPixel(170, 100), RGB(face.rgbRed, face.rgbGreen, face.rgbBlue));
    EXPECT_TRUE(gRecord.faults.empty());
}

TEST_F(EndingPlayerTest, FadesReachTheirGoalInEightSteps) {
    // Command 11 names entry 1 and fades in; command 12 fades out. Eight steps each give the 16
    // palettes recorded.
    writeContainer(StreamBuilder().bytes({11}).word(1).bytes({0, 0}).bytes({12, 0, 0}).bytes({8}).build());
    playEnding(0);
    ASSERT_EQ(gRecord.fades.size(), 16u);
    const RGBQUAD goal = testColour(kPictureIndex);
    // In from black: 32 a step, never past the picture's own colour.
    const RGBQUAD first = gRecord.fades[0][kPictureIndex];
    // Red for index 90 goes 0 → 32 on the first step, since min(32, 90) is 32. Green is min(32,
    // 165), also 32.
    EXPECT_EQ(first.rgbRed, std::min<int>(32, goal.rgbRed));
    EXPECT_EQ(first.rgbGreen, std::min<int>(32, goal.rgbGreen));
    // By the eighth step, index 7, all three channels equal the goal; blue (45) gets there in two
    // steps and then holds.
    const RGBQUAD in = gRecord.fades[7][kPictureIndex];
    EXPECT_EQ(in.rgbRed, goal.rgbRed);
    EXPECT_EQ(in.rgbGreen, goal.rgbGreen);
    EXPECT_EQ(in.rgbBlue, goal.rgbBlue);
    // Out to black from the kept colours.
    for (const RGBQUAD& c : gRecord.fades[15])
        EXPECT_EQ(c.rgbRed + c.rgbGreen + c.rgbBlue, 0);
}

TEST_F(EndingPlayerTest, TheStaffRollScrollsEveryLineThroughWithoutWaitingForNoMusic) {
    // Three rows, the middle one empty, then the end row.
    std::vector<std::uint8_t> roll = {0, 12, 0, 0, 0xFF, 0xFF, 0, 12, 0, 14};
    // The name's CP932 bytes are placed at byte 12 after zero padding, with a terminating 0.
    const std::string name = utf8ToCp932("制作");
    roll.resize(12);
    roll.insert(roll.end(), name.begin(), name.end());
    roll.push_back(0);
    // Command 9 starts the roll; the word 7 after command 10 is the wait the test looks for last.
    writeContainer(StreamBuilder().bytes({9}).word(2).word(0xFFFF).bytes({10}).word(7).bytes({8}).build(),
                   roll);
    playEnding(0);
    EXPECT_TRUE(gRecord.faults.empty());
    // 197 + 3 × 18 + 1 = 252 steps for the three rows.
    EXPECT_EQ(gRecord.rollSteps, 197 + 3 * 18 + 1);
    // The command after the roll ran: the roll did not wait on music that was never played.
    const auto w = waitsBeforeEnd();
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w.back(), 7);
}

TEST_F(EndingPlayerTest, EveryStopCodeEndsTheStream) {
    // For each code, the wait of 7 before it runs and the wait of 9 after it never does, so the
    // only waits are 7 and the closing 300.
    for (int stop : {8, 14, 21, 255}) {
        gRecord = {};
        writeContainer(
            StreamBuilder().bytes({10}).word(7).bytes({stop}).bytes({10}).word(9).bytes({8}).build());
        playEnding(0);
        EXPECT_EQ(gRecord.waits, (std::vector<int>{7, 300})) << "code " << stop;
    }
}

TEST_F(EndingPlayerTest, ADamagedStreamEndsTheSequenceWithOneReport) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        EndingStreamError fault;
    };
    // Command 17 followed by the name "../x", zero-padded to 14 bytes, then a wait of 9 and a
    // stop. The loop below checks that the 9 never ran.
    std::vector<std::uint8_t> container = {17};
    const std::string up = "../x";
    container.insert(container.end(), up.begin(), up.end());
    container.resize(14, 0);
    container.insert(container.end(), {10, 9, 0, 8});
    // The same command with "a/ending.ktq", a name inside a folder, zero-padded to 14 bytes and
    // then a stop.
    std::vector<std::uint8_t> folder = {17};
    const std::string sub = "a/ending.ktq";
    folder.insert(folder.end(), sub.begin(), sub.end());
    folder.resize(14, 0);
    folder.push_back(8);
    const Case cases[] = {
        {"a text offset past the entry", {1, 0xF0, 0x00, 15, 8}, EndingStreamError::TextPastEnd},
        {"a text with no end", {1, 4, 0, 15, 'a', 'b'}, EndingStreamError::TextPastEnd},
        {"a command cut off", {10, 5, 0, 6, 0, 0}, EndingStreamError::CommandPastEnd},
        {"a stream with no stop", {10, 5, 0}, EndingStreamError::CommandPastEnd},
        {"a container name that climbs out", container, EndingStreamError::BadFileName},
        {"a container name in a folder", folder, EndingStreamError::BadFileName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gRecord = {};
        // Each case starts from a fresh headless state, so shownBoxTexts counts only this case's
        // box.
        freshHeadless();
        writeContainer(c.stream);
        const ExpectedErrorBoxes damaged;
        playEnding(0);
        // Exactly one fault of the expected kind: the sequence must stop at the first one and
        // report no second.
        EXPECT_EQ(gRecord.faults, std::vector<EndingStreamError>{c.fault});
        EXPECT_EQ(shownBoxTexts().size(), 1u);
        EXPECT_EQ(damaged.texts().size(), 1u);
        // Nothing of the stream after the fault ran.
        for (int w : gRecord.waits)
            EXPECT_NE(w, 9);
    }
}

} // namespace
} // namespace qorv::test
