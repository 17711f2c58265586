// Our movie files and the "avivideo" device: the reader against the writer in both codings,
// damaged files refused, and the device's window, play, notification and errors.
#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/shapes.h"
#include "platform/media/avi_file.h"
#include "platform/media_fixture.h"
#include "platform/sys/cp932.h"

namespace {

using qorv::test::MediaTest;
using qorv::test::writeFileBytes;

// Marks where the frame chunks end, because the index chunk that follows the movie list repeats
// the same chunk tags; patchedLast searches only up to the first place this tag appears.
constexpr std::string_view kIndexTag = "idx1";
// withFrameBody finds this list type and steps back 8 bytes to reach the LIST header in front of
// it, whose size field it must correct after changing a frame body.
constexpr std::string_view kMoviesTag = "movi";

// MCI commands take their parameter block as a DWORD_PTR, so every call here casts the struct's
// address with this.
DWORD_PTR ptr(void* p) {
    return reinterpret_cast<DWORD_PTR>(p);
}

// Three 20 × 12 frames at 100 ms: a bar that moves right over stripes, with runs and single
// pixels, so both codings meet literals and repeats.
platform::AviMovie testMovie() {
    platform::AviMovie m;
    m.width = 20;
    m.height = 12;
    m.microsecondsPerFrame = 100000;
    // Palette entry i has blue i, green 255 - i and red 0 (RGBQUAD order is blue, green, red,
    // reserved); so entry 77 has green 178, and the bar's entry 200 shows as RGB(0, 55, 200), the
    // two colours the tests check.
    for (int i = 0; i < 256; ++i)
        m.colours[static_cast<std::size_t>(i)] =
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 0, 0};
    // Frame f puts the bar over x in [5f, 5f + 4): frame 0 covers 0..3, frame 1 covers 5..8 (the
    // frame the playback test samples), and frame 2 covers 10..13.
    for (int f = 0; f < 3; ++f) {
        // One palette index per pixel, rows of 20 from the top, 240 bytes in all.
        std::vector<std::uint8_t> frame(20 * 12);
        // Background: a pixel where (7x + y) % 3 == 0 gets its own index 10 + x, and any other
        // pixel gets 40. For example, (0,0) gives 10, (1,0) gives 40 and (3,0) gives 13. This mix
        // of single pixels and runs gives the encoder both literals and repeats.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                frame[static_cast<std::size_t>(y * 20 + x)] =
                    (x >= 5 * f && x < 5 * f + 4)
                        ? 200
                        : static_cast<std::uint8_t>((x * 7 + y) % 3 == 0 ? 10 + x : 40);
        m.frames.push_back(frame);
    }
    return m;
}

TEST(AviFileTest, ReadsBackWhatItWritesInBothCodings) {
    const auto movie = testMovie();
    // The same movie is written in each coding and read back; the ASSERT stops that pass early,
    // because nothing after it means anything if the read failed.
    for (bool rle : {false, true}) {
        SCOPED_TRACE(rle ? "RLE8" : "uncompressed");
        platform::AviMovie back;
        ASSERT_EQ(platform::readAvi(platform::aviFileBytes(movie, rle), back), platform::AviError::None);
        EXPECT_EQ(back.width, 20);
        EXPECT_EQ(back.height, 12);
        EXPECT_EQ(back.microsecondsPerFrame, 100000u);
        // Three frames of 100,000 µs each give 300 ms.
        EXPECT_EQ(back.lengthMs(), 300u);
        EXPECT_EQ(back.frames, movie.frames);
        // Entry 77 has green 255 - 77 = 178, which shows the palette survives the round trip as
        // well as the pixels.
        EXPECT_EQ(back.colours[77].rgbGreen, 178);
    }
}

TEST(AviFileTest, DamagedFilesAreRefusedWithAReason) {
    const auto plain = platform::aviFileBytes(testMovie(), false);
    const auto rle = platform::aviFileBytes(testMovie(), true);
    // Copies the file and overwrites one byte at offset bytes from the first place the 4-byte tag
    // appears. Offsets count from the tag itself, so 4..7 are the chunk's size field and 8 is its
    // first body byte.
    auto patched = [](std::vector<std::uint8_t> b, const char* tag, std::size_t offset, std::uint8_t value) {
        auto it = std::search(b.begin(), b.end(), tag, tag + 4);
        b[static_cast<std::size_t>(it - b.begin()) + offset] = value;
        return b;
    };
    auto patchedLast = [](std::vector<std::uint8_t> b, const char* tag, std::size_t offset,
                          std::uint8_t value) {
        // The last frame chunk, before the index that names them again.
        const auto index = std::search(b.begin(), b.end(), kIndexTag.begin(), kIndexTag.end());
        // find_end returns the last match in the range, which is the last frame chunk of the tag
        // rather than the first.
        auto it = std::find_end(b.begin(), index, tag, tag + 4);
        b[static_cast<std::size_t>(it - b.begin()) + offset] = value;
        return b;
    };
    // Keeps only the first n bytes, as a file cut off while it was being written would look.
    auto cut = [](std::vector<std::uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    using E = platform::AviError;
    // Each offset targets a known field. In strf, 8 skips the chunk header and then 14 lands on
    // BITMAPINFOHEADER's biBitCount, while 5 lands on byte 1 of biWidth, making the width 0x7F14.
    // In 00db, 7 is the top byte of the size field. In 00dc, 8 is the first RLE byte, and a run of
    // 255 is longer than the 20-pixel row.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        E error;
    } cases[] = {
        {"not RIFF", patched(plain, "RIFF", 0, 'X'), E::NotAvi},
        {"cut short", cut(plain, plain.size() / 2), E::Truncated},
        {"24-bit frames", patched(plain, "strf", 8 + 14, 24), E::BadFormat},
        {"audio only", patched(plain, "vids", 0, 'a'), E::NoVideo},
        {"frame chunk longer than its list", patched(plain, "00db", 7, 0x40), E::Truncated},
        // An RLE run that runs past the right edge of the last row.
        {"RLE run off the picture", patched(rle, "00dc", 8, 0xFF), E::BadFrame},
        {"huge picture", patched(plain, "strf", 8 + 5, 0x7F), E::TooLarge},
        // The same run in the last frame: the frames shown one at a time are still checked at open.
        {"RLE run off the picture in the last frame", patchedLast(rle, "00dc", 8, 0xFF), E::BadFrame},
    };
    // Each damaged file must be refused the same way by both readers: readAvi, which reads every
    // frame, and AviFrames::open, which decodes frames only when they are asked for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AviMovie out;
        // readAvi is called a second time only to build the message text, so a failure shows the
        // reason as words.
        EXPECT_EQ(platform::readAvi(c.bytes, out), c.error)
            << platform::aviErrorText(platform::readAvi(c.bytes, out));
        EXPECT_TRUE(out.frames.empty()) << "nothing is half read";
        platform::AviFrames shown;
        // The same AviFrames object is not reused across cases; a fresh one must still report no
        // frames after a failed open.
        EXPECT_EQ(shown.open(c.bytes), c.error);
        EXPECT_EQ(shown.frameCount(), 0u);
    }
}

// The file with frame chunk `index` (of those tagged `tag`) given another body; the sizes of the
// chunk, of the movie list and of the file follow.
std::vector<std::uint8_t> withFrameBody(std::vector<std::uint8_t> b, const char* tag, int index,
                                        const std::vector<std::uint8_t>& body) {
    // Writes v little-endian at byte at, as all RIFF size fields are stored.
    auto set32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto get32 = [&](std::size_t at) {
        return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
               std::uint32_t{b[at + 3]} << 24;
    };
    // Finds the occurrence number index of the tag; each search starts 4 bytes past the previous
    // match, so the same chunk is never found twice. Index 0 means the first.
    auto it = b.begin();
    for (int i = 0; i <= index; ++i)
        it = std::search(i == 0 ? b.begin() : it + 4, b.end(), tag, tag + 4);
    const auto at = static_cast<std::size_t>(it - b.begin());
    const std::uint32_t old = get32(at + 4);
    // RIFF pads an odd-sized body with one byte that its size field leaves out, so both old and
    // new pads count toward the change in file length.
    const std::uint32_t padOld = old & 1, padNew = body.size() & 1;
    // The signed change in bytes on disk. For example, replacing an old body of 41 bytes (stored
    // as 42) with an empty body gives grow = -42.
    const auto grow =
        static_cast<std::int64_t>(body.size() + padNew) - static_cast<std::int64_t>(old + padOld);
    // Removes the old body and its pad byte; the 8-byte tag and size header stay in place.
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at + 8),
            b.begin() + static_cast<std::ptrdiff_t>(at + 8 + old + padOld));
    std::vector<std::uint8_t> padded = body;
    if (padNew) padded.push_back(0);
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at + 8), padded.begin(), padded.end());
    // The size field holds the unpadded length, while the pad byte inserted just before it keeps
    // the next chunk on an even offset.
    set32(at + 4, static_cast<std::uint32_t>(body.size()));
    // The LIST tag and its size field sit just before the list type, so subtracting 8 gives the
    // LIST header.
    const auto movi = static_cast<std::size_t>(
                          std::search(b.begin(), b.end(), kMoviesTag.begin(), kMoviesTag.end()) - b.begin()) -
                      8;
    // The movie list and the whole file (the RIFF size at offset 4) both grow or shrink by the
    // same amount as the chunk.
    set32(movi + 4, static_cast<std::uint32_t>(get32(movi + 4) + grow));
    set32(4, static_cast<std::uint32_t>(get32(4) + grow));
    return b;
}

// RLE frames that draw over the one before (a skip, then a run) and an empty chunk that repeats
// it: frames asked in any order come out as the whole read decodes them, and as drawn by hand.
TEST(AviFileTest, FramesDecodedOneAtATimeInAnyOrderMatchTheWholeRead) {
    const auto movie = testMovie();
    // Skip 4 right and 2 up from the bottom-left corner, three pixels of 77, end of picture.
    const std::vector<std::uint8_t> delta{0, 2, 4, 2, 3, 77, 0, 1};
    const auto bytes =
        withFrameBody(withFrameBody(platform::aviFileBytes(movie, true), "00dc", 1, delta), "00dc", 2, {});
    // The delta draws over the frame before it, so the expected picture starts from frame 0. Rows
    // are stored bottom-up, so two rows up from the bottom is row 12 - 1 - 2 = 9 from the top, and
    // the three pixels of 77 go at x 4..6.
    auto expected1 = movie.frames[0];
    for (int x = 4; x < 7; ++x)
        expected1[static_cast<std::size_t>((12 - 1 - 2) * 20 + x)] = 77;

    platform::AviMovie whole;
    ASSERT_EQ(platform::readAvi(bytes, whole), platform::AviError::None);
    ASSERT_EQ(whole.frames.size(), 3u);
    EXPECT_EQ(whole.frames[0], movie.frames[0]);
    EXPECT_EQ(whole.frames[1], expected1);
    EXPECT_EQ(whole.frames[2], expected1);

    platform::AviFrames shown;
    ASSERT_EQ(shown.open(bytes), platform::AviError::None);
    EXPECT_EQ(shown.frameCount(), 3u);
    EXPECT_EQ(shown.lengthMs(), 300u);
    // The order goes backwards, repeats a frame and jumps, so each frame must be rebuilt from the
    // frames before it whatever was decoded last; 9 is past the end and must give the last frame,
    // as the min shows.
    for (std::size_t n : {2u, 0u, 1u, 1u, 2u, 0u, 2u, 1u, 9u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(shown.frame(n), whole.frames[std::min<std::size_t>(n, 2)]);
    }
    // Stored uncompressed, any frame is the same too.
    ASSERT_EQ(shown.open(platform::aviFileBytes(movie, false)), platform::AviError::None);
    for (std::size_t n : {1u, 0u, 2u})
        EXPECT_EQ(shown.frame(n), movie.frames[n]);
}

// These are global because a window procedure has no object to record into; SetUp clears them for
// each test.
std::vector<std::pair<WPARAM, LPARAM>> gNotes;
std::vector<POINT> gClicks;
LRESULT hostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // wParam carries the notify result and lParam the device id, the pair the tests compare.
    if (m == MM_MCINOTIFY) gNotes.emplace_back(wp, lp);
    if (m == WM_LBUTTONDOWN) gClicks.push_back(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    // Every message, recorded or not, still gets its default handling.
    return DefWindowProcA(w, m, wp, lp);
}

class AviVideoTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        gNotes.clear();
        gClicks.clear();
        registerPlainClass("MovieHost", hostProc);
        // The host sits at screen (100, 100) with a 200 × 150 size and no border, so its client
        // area is 200 × 150. The click test relies on that origin, and the other-window test
        // relies on that size.
        host = CreateWindowExA(0, "MovieHost", "host", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
        // The path is converted to CP932 because the A-suffixed MCI calls take strings in that
        // code page.
        movieFile = utf8ToCp932((dataDir() / "game/Ta001.AVI").string());
        // The file is written as RLE8, so playback decodes frames that depend on the frame before.
        writeFileBytes(dataDir() / "game/Ta001.AVI",
                       std::string(reinterpretBytes(platform::aviFileBytes(testMovie(), true))));
    }
    static std::string reinterpretBytes(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

    // Opens by element name with the device type given, asking for a child window of the host.
    MCIERROR openMovie(const std::string& file, MCIDEVICEID& id) {
        MCI_ANIM_OPEN_PARMSA p{};
        p.lpstrDeviceType = "avivideo";
        p.lpstrElementName = file.c_str();
        p.dwStyle = WS_CHILD;
        p.hWndParent = host;
        MCIERROR e =
            mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT, ptr(&p));
        // The id is copied even when the open fails, so the error test can check that a failed
        // open leaves 0.
        id = p.wDeviceID;
        return e;
    }
    // A failing status is reported as a test failure but does not stop the test, so a bad call
    // returns dwReturn as the device left it.
    static DWORD_PTR status(MCIDEVICEID d, DWORD item) {
        MCI_STATUS_PARMS p{};
        p.dwItem = item;
        EXPECT_EQ(mciSendCommandA(d, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, ptr(&p)), 0u);
        return p.dwReturn;
    }

    HWND host = nullptr;
    std::string movieFile;
};

TEST_F(AviVideoTest, PlaysInAChildWindowAndNotifiesAtTheEnd) {
    MCIDEVICEID d = 0;
    ASSERT_EQ(openMovie(movieFile, d), 0u);
    HWND screen = reinterpret_cast<HWND>(status(d, MCI_ANIM_STATUS_HWND));
    ASSERT_TRUE(IsWindow(screen));
    EXPECT_EQ(GetParent(screen), host);
    EXPECT_FALSE(IsWindowVisible(screen)) << "hidden until shown or played";
    // For this device the length is counted in frames: the three frames of the test movie.
    EXPECT_EQ(status(d, MCI_STATUS_LENGTH), 3u) << "frames";

    // The movie player's way: move the window, show it, play with notification.
    MoveWindow(screen, 0, 16, 40, 24, TRUE);
    MCI_ANIM_WINDOW_PARMSA w{};
    w.nCmdShow = SW_SHOW;
    ASSERT_EQ(mciSendCommandA(d, MCI_WINDOW, MCI_ANIM_WINDOW_STATE | MCI_WAIT, ptr(&w)), 0u);
    EXPECT_TRUE(IsWindowVisible(screen));
    MCI_PLAY_PARMS play{};
    // The callback is the host, so the notification reaches hostProc and lands in gNotes.
    play.dwCallback = reinterpret_cast<DWORD_PTR>(host);
    ASSERT_EQ(mciSendCommandA(d, MCI_PLAY, MCI_NOTIFY, ptr(&play)), 0u);
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_PLAY);

    // Frame 1 shows from 100 ms: the bar covers x 5..8, stretched twice over.
    platform::runFor(150);
    EXPECT_EQ(status(d, MCI_STATUS_POSITION), 1u);
    HDC dc = GetDC(screen);
    // Window pixel (13, 0) maps to movie pixel (6, 0), which is inside frame 1's bar at x 5..8 and
    // so has index 200. Window pixel (1, 1) maps to movie pixel (0, 0), which is background.
    const COLORREF bar = GetPixel(dc, 13, 0), before = GetPixel(dc, 1, 1);
    ReleaseDC(screen, dc);
    EXPECT_EQ(bar, RGB(0, 55, 200));
    EXPECT_NE(before, bar);
    EXPECT_TRUE(gNotes.empty());

    // 350 ms in all is past the 300 ms the movie lasts, so play has ended.
    platform::runFor(200);
    EXPECT_EQ(status(d, MCI_STATUS_MODE), MCI_MODE_STOP);
    ASSERT_EQ(gNotes.size(), 1u);
    EXPECT_EQ(gNotes[0], (std::pair<WPARAM, LPARAM>{MCI_NOTIFY_SUCCESSFUL, d}));

    // A click on the picture reaches the window it sits in, in that window's coordinates.
    const platform::InputEvent down{platform::InputEvent::Kind::MouseDown, 100 + 10, 100 + 20, 0, 0, {}};
    inject(down);
    ASSERT_EQ(gClicks.size(), 1u);
    EXPECT_EQ(gClicks[0].x, 10);
    EXPECT_EQ(gClicks[0].y, 20);

    MCI_GENERIC_PARMS g{};
    ASSERT_EQ(mciSendCommandA(d, MCI_CLOSE, MCI_WAIT, ptr(&g)), 0u);
    // Closing the device destroys the window it made.
    EXPECT_FALSE(IsWindow(screen)) << "closing takes the window away";
}

TEST_F(AviVideoTest, ShowsInAnotherWindowWhenGivenOne) {
    MCIDEVICEID d = 0;
    ASSERT_EQ(openMovie(movieFile, d), 0u);
    MCI_ANIM_WINDOW_PARMSA w{};
    w.hWnd = host;
    w.nCmdShow = SW_SHOW;
    // With MCI_ANIM_WINDOW_HWND the device draws into the given window; the status then reports a
    // window whose client area is 200 × 150, the host's size.
    ASSERT_EQ(mciSendCommandA(d, MCI_WINDOW, MCI_ANIM_WINDOW_HWND | MCI_ANIM_WINDOW_STATE, ptr(&w)), 0u);
    HWND screen = reinterpret_cast<HWND>(status(d, MCI_ANIM_STATUS_HWND));
    RECT r{};
    GetClientRect(screen, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 150);
    EXPECT_TRUE(IsWindowVisible(screen));
}

TEST_F(AviVideoTest, AMissingOrDamagedFileFailsTheOpenCleanly) {
    // A file that begins like a movie but is far shorter than any real movie, so it is found but
    // cannot be read.
    writeFileBytes(dataDir() / "game/bad.avi", "RIFF\x10\0\0\0AVI LIST");
    const struct {
        std::string file;
        MCIERROR error;
    } cases[] = {
        {utf8ToCp932((dataDir() / "game/none.avi").string()), MCIERR_FILE_NOT_FOUND},
        {utf8ToCp932((dataDir() / "game/bad.avi").string()), MCIERR_INVALID_FILE},
        {"", MCIERR_MISSING_DEVICE_NAME}, // no element, no type: nothing says which device
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The id starts at 77 rather than 0, so the check below proves a failed open writes 0.
        MCIDEVICEID d = 77;
        EXPECT_EQ(openMovie(c.file, d), c.error);
        EXPECT_EQ(d, 0u);
    }
    // The host has no child window after the failed opens, so a failed open leaves no window
    // behind.
    HWND child = GetWindow(host, GW_CHILD);
    EXPECT_EQ(child, nullptr) << "no window is left behind";
}

} // namespace
