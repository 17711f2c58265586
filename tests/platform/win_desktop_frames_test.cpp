// Frames handed to a backend with a screen: nothing while nothing changes, only the rectangles that
// changed otherwise, and those rectangles put together give the same desktop as composing it whole.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/frame_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/surface.h"
#include "platform/win/desktop.h"
#include "platform/win/menus.h"
#include "platform/win/system_metrics.h"
#include "platform/win_controls_fixture.h"

namespace {

using qorv::test::ControlTest;
using Kind = platform::InputEvent::Kind;
using platform::Pixel32;
using platform::Surface;
using qorv::test::FrameBackend;

// SetUp loads the menu bar by this id, so the registration below has to carry the same number.
constexpr int kMenuId = 9311;
// One File popup with Open as 11 and Exit as 12; the ampersand makes F the mnemonic that the last
// test reaches with Alt+F.
const MenuTemplateRegistration kMenu{
    MenuTemplate{kMenuId, "FramesMenu", {{"&File", 0, 0, {{"&Open", 11, 0, {}}, {"E&xit", 12, 0, {}}}}}}};

// Empty rectangles count as zero. Otherwise the area is width times height, worked in long: the
// 1280 × 1024 desktop gives 1310720.
long area(const RECT& r) {
    return platform::rectEmpty(r) ? 0 : static_cast<long>(r.right - r.left) * (r.bottom - r.top);
}

// Edges count as inside, so checking both ways round is true only for two equal rectangles, which
// is how the menu test spots a whole-desktop rectangle.
bool inside(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The pixels of `target` that no rectangle of the frames covers.
long uncovered(const RECT& target, const std::vector<std::vector<RECT>>& frames) {
    // Each pixel is tested against every rectangle of every frame, so a target covered only by the
    // union of several frames still counts zero; the cost is area times rectangle count.
    long missing = 0;
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x) {
            // Once hit is true the || skips the remaining rectContains calls.
            bool hit = false;
            for (const auto& f : frames)
                for (const RECT& r : f)
                    hit = hit || platform::rectContains(r, x, y);
            missing += hit ? 0 : 1;
        }
    return missing;
}

// An 8-bit back buffer copied whole onto the client area at every paint, as the game's main window
// does: what the paint changes is only what its update area lets it.
HBITMAP gBackBuffer = nullptr;

// Every paint copies the whole buffer at the client's size, whatever ps.rcPaint says, so only the
// clipping set up by BeginPaint limits what reaches the screen.
LRESULT backBufferProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_PAINT) return DefWindowProcA(w, m, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    // The bitmap goes into a memory DC as the source; the old object is put back before DeleteDC.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, gBackBuffer);
    RECT client;
    GetClientRect(w, &client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    EndPaint(w, &ps);
    return 0;
}

// Rectangles become "left,top,right,bottom" strings, sorted so that two lists compare equal
// whatever order the backend handed them in.
std::vector<std::string> sortedText(std::span<const RECT> rects) {
    std::vector<std::string> out;
    for (const RECT& r : rects)
        out.push_back(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                      "," + std::to_string(r.bottom));
    std::sort(out.begin(), out.end());
    return out;
}

// A framed, menu-bearing top-level at 500,60, sized 400 × 300, beside the host, with a recording
// backend installed as the screen.
class DesktopFramesTest : public ControlTest {
  protected:
    HWND framed = nullptr;
    FrameBackend screen;
    void SetUp() override {
        ControlTest::SetUp();
        framed =
            CreateWindowExA(0, "ControlHost", "frames", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 60, 400, 300,
                            nullptr, LoadMenuA(nullptr, MAKEINTRESOURCEA(kMenuId)), nullptr, nullptr);
        ASSERT_NE(framed, nullptr);
        // The backend goes in before settle, so the first present reaches it and settle then
        // empties its log.
        platform::installBackend(&screen);
        settle();
    }
    void TearDown() override {
        // The backend is taken out before the base teardown, while screen, a member, still exists.
        platform::installBackend(nullptr);
        ControlTest::TearDown();
    }
    // Everything ready is handled and the next frame handed over; the log starts empty again.
    void settle() {
        // Pending messages run first so the present carries their painting. Clearing afterwards
        // leaves the test only the frames it causes itself.
        platform::pumpReadyMessages();
        platform::presentDesktop(true);
        screen.frames.clear();
    }
    // The program's own loop until the quit, which comes at `ms` from now.
    void runLoop(std::uint64_t ms) {
        // Without the scheduled quit GetMessageA would never return zero and the loop would not
        // end; input and actions scheduled earlier are dispatched inside it.
        headless().scheduleAt(headless().now() + ms, [] { PostQuitMessage(0); });
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    void later(int ms, Kind kind, int x, int y) {
        // The time is taken from the headless clock when later is called, so several calls in a
        // row share one base.
        headless().injectAt(headless().now() + static_cast<std::uint64_t>(ms), {kind, x, y, 0, 0, {}});
    }
    POINT fileItem() const {
        // From the window's corner, past the sizing frame and the caption, then 10 right and 8
        // down into the menu bar, where File is the first item.
        return POINT{500 + platform::kSizingFrame + 10,
                     60 + platform::kSizingFrame + platform::kCaptionHeight + 8};
    }
    void expectSameAsWholeComposition() {
        // The picture built from the handed-over rectangles must match a full composition row for
        // row.
        EXPECT_EQ(qorv::test::rowsDifferingFromWholeDesktop(screen.picture), 0);
    }
};

TEST_F(DesktopFramesTest, AnIdleDesktopHandsOverNoFrame) {
    // The loop wakes now and then for nothing (an action with no effect) and finds nothing to show.
    for (int s = 1; s < 10; ++s)
        headless().scheduleAt(headless().now() + 1000 * static_cast<std::uint64_t>(s), [] {});
    // The quit comes at 10 s, after the nine empty wake-ups at 1 s to 9 s.
    runLoop(10000);
    EXPECT_TRUE(screen.frames.empty()) << screen.frames.size() << " frames";
}

TEST_F(DesktopFramesTest, AMenuOpenedAndClosedHandsOverItsRectangleNotTheDesktop) {
    const RECT desktop{0, 0, 1280, 1024};
    // These are static so the scheduled lambda can write them without capturing them.
    static RECT popup;
    static std::size_t framesWhileOpen;
    popup = RECT{};
    framesWhileOpen = 0;
    FrameBackend* seen = &screen;
    POINT file = fileItem();
    // Frames come at most every 15 ms: the last one is older than that when the menu opens.
    headless().advanceClock(20);
    // At 40 ms the menu should be open: the snapshot takes the popup's place and the number of
    // frames handed over so far.
    headless().scheduleAt(headless().now() + 40, [seen] {
        HWND menu = FindWindowA(kPopupMenuClassName, nullptr);
        if (menu != nullptr) GetWindowRect(menu, &popup);
        framesWhileOpen = seen->frames.size();
    });
    // At 50 ms, after the snapshot, a click far from the menu closes it.
    later(50, Kind::MouseDown, 1200, 900);
    later(50, Kind::MouseUp, 1200, 900);
    click(file.x, file.y);
    platform::pumpReadyMessages();
    ASSERT_FALSE(platform::rectEmpty(popup));
    ASSERT_GT(framesWhileOpen, 0u);
    // The frames up to the snapshot must together have covered the popup.
    const std::vector<std::vector<RECT>> opened(screen.frames.begin(),
                                                screen.frames.begin() + static_cast<long>(framesWhileOpen));
    EXPECT_EQ(uncovered(popup, opened), 0);
    // Closed: the popup's place goes again.
    platform::presentDesktop(true);
    // The frames after the snapshot, including the present just made, must cover the popup's place
    // again.
    const std::vector<std::vector<RECT>> closed(screen.frames.begin() + static_cast<long>(framesWhileOpen),
                                                screen.frames.end());
    EXPECT_EQ(uncovered(popup, closed), 0);
    long handed = 0;
    for (const auto& f : screen.frames)
        for (const RECT& r : f) {
            // No single rectangle may be the whole desktop.
            EXPECT_FALSE(inside(r, desktop) && inside(desktop, r));
            handed += area(r);
        }
    // The popup twice and the menu bar's item: far less than one desktop.
    EXPECT_LT(handed, area(desktop) / 4);
    expectSameAsWholeComposition();
}

TEST_F(DesktopFramesTest, DrawingIntoAWindowHandsOverTheAreaItsDCCovers) {
    // Settling after the static is made keeps its own first paint out of the log.
    HWND child = make("STATIC", "", 0, 7, 20, 30, 60, 40);
    settle();
    HDC dc = GetDC(child);
    RECT fill{0, 0, 60, 40};
    // COLORREF holds red in its low byte, so 0x000000FF is red.
    HBRUSH red = CreateSolidBrush(0x000000FF);
    FillRect(dc, &fill, red);
    DeleteObject(red);
    ReleaseDC(child, dc);
    platform::presentDesktop(true);
    // The child's rectangle in desktop coordinates, with kHostX and kHostY as the host's client
    // origin.
    const RECT onDesktop{kHostX + 20, kHostY + 30, kHostX + 80, kHostY + 70};
    ASSERT_EQ(screen.frames.size(), 1u);
    for (const RECT& r : screen.frames[0])
        EXPECT_TRUE(inside(onDesktop, r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(uncovered(onDesktop, screen.frames), 0);
    expectSameAsWholeComposition();
}

TEST_F(DesktopFramesTest, InvalidatedRectanglesAreThePaintedAndPresentedOnes) {
    constexpr int kX = 200, kY = 150, kWidth = 300, kHeight = 200;
    registerPlainClass("BackBufferWindow", backBufferProc);
    // The header is followed directly by a 256-entry colour table, as BITMAPINFO lays it out.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // An 8-bit bottom-up bitmap the size of the window, using all 256 colours.
    BITMAPINFOHEADER h{sizeof h, kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    std::memcpy(info.data(), &h, sizeof h);
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof h);
    // RGBQUAD holds blue, green, red: entry i is blue i, green i*3 wrapped to a byte, red 255-i.
    // Neighbouring indices therefore never share a colour.
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), 0};
    // No initial bits are passed; the surface is filled directly below.
    gBackBuffer = CreateDIBitmap(nullptr, &h, 0, nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                 DIB_RGB_COLORS);
    Surface& back = *platform::bitmapSurface(gBackBuffer);
    HWND w = CreateWindowExA(0, "BackBufferWindow", "", WS_POPUP | WS_VISIBLE, kX, kY, kWidth, kHeight,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // Index 1 fills the window once, matching the index the loop starts from.
    back.fill(1);
    InvalidateRect(w, nullptr, FALSE);
    settle();
    const struct {
        const char* name;
        std::vector<RECT> invalidated;
        std::vector<RECT> presented; // client coordinates
    } cases[] = {
        {"one cell", {{10, 20, 26, 36}}, {{10, 20, 26, 36}}},
        {"two cells far apart",
         {{4, 4, 20, 20}, {260, 170, 276, 186}},
         {{4, 4, 20, 20}, {260, 170, 276, 186}}},
        {"a cell left and the one entered beside it",
         {{40, 40, 56, 56}, {56, 40, 72, 56}},
         {{40, 40, 72, 56}}},
        {"cells at three corners",
         {{0, 0, 16, 16}, {284, 0, 300, 16}, {0, 184, 16, 200}},
         {{0, 0, 16, 16}, {284, 0, 300, 16}, {0, 184, 16, 200}}},
        {"partly outside the client area", {{290, 190, 320, 220}}, {{290, 190, 300, 200}}},
    };
    // Index 1 yields before as 0xFE0301 (red 254, green 3, blue 1); ++index then gives after as
    // 0xFD0602 for the first case.
    std::uint32_t index = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole back buffer changes; the window shows only the invalidated parts of it.
        const Pixel32 before = table[index].rgbRed << 16 | table[index].rgbGreen << 8 | table[index].rgbBlue;
        back.fill(++index);
        const Pixel32 after = table[index].rgbRed << 16 | table[index].rgbGreen << 8 | table[index].rgbBlue;
        for (const RECT& r : c.invalidated)
            InvalidateRect(w, &r, FALSE);
        // UpdateWindow paints at once, so the present that follows carries the painting.
        UpdateWindow(w);
        platform::presentDesktop(true);
        // One present gives exactly one frame, and the two adjacent cells come back as a single
        // rectangle.
        ASSERT_EQ(screen.frames.size(), 1u);
        std::vector<RECT> expected;
        for (const RECT& r : c.presented)
            expected.push_back(RECT{r.left + kX, r.top + kY, r.right + kX, r.bottom + kY});
        EXPECT_EQ(sortedText(screen.frames[0]), sortedText(expected));
        const Surface& desktop = platform::composeDesktop();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool painted = std::any_of(c.presented.begin(), c.presented.end(), [&](const RECT& r) {
                    return platform::rectContains(r, x, y);
                });
                // ASSERT stops at the first wrong pixel, where EXPECT would report thousands.
                ASSERT_EQ(desktop.colourAt(kX + x, kY + y), painted ? after : before) << x << "," << y;
            }
        expectSameAsWholeComposition();
        // What was not painted keeps the old colour: the next case starts from one colour again.
        InvalidateRect(w, nullptr, FALSE);
        settle();
    }
    // The window goes before the bitmap its paint selects.
    DestroyWindow(w);
    DeleteObject(gBackBuffer);
}

TEST_F(DesktopFramesTest, AMovedWindowHandsOverItsOldAndNewPlaceOnly) {
    RECT before;
    GetWindowRect(framed, &before);
    // Same size, new place, and TRUE asks for a repaint.
    MoveWindow(framed, 100, 500, 400, 300, TRUE);
    RECT after;
    GetWindowRect(framed, &after);
    platform::pumpReadyMessages();
    platform::presentDesktop(true);
    ASSERT_FALSE(screen.frames.empty());
    for (const auto& f : screen.frames)
        for (const RECT& r : f)
            EXPECT_TRUE(inside(before, r) || inside(after, r))
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(uncovered(before, screen.frames), 0);
    EXPECT_EQ(uncovered(after, screen.frames), 0);
    expectSameAsWholeComposition();
}

TEST_F(DesktopFramesTest, FramesAfterMenusAndADraggedWindowComposeTheWholeDesktop) {
    // The menu opened and closed by keys, the window dragged by its caption, raised over the host
    // and lowered again, its title changed.
    SetActiveWindow(framed);
    later(5, Kind::KeyDown, 0, 0);
    // Escape twice, at 5 and 6 ms, after Alt+F opened the menu.
    headless().injectAt(headless().now() + 5, {Kind::KeyDown, 0, 0, 0, VK_ESCAPE, {}});
    headless().injectAt(headless().now() + 6, {Kind::KeyDown, 0, 0, 0, VK_ESCAPE, {}});
    // Alt is set held only around the injected F, so F arrives as Alt+F.
    platform::setKeyDown(VK_MENU, true);
    inject({Kind::KeyDown, 0, 0, 0, 'F', {}});
    platform::setKeyDown(VK_MENU, false);
    runLoop(50);
    const int captionY = 60 + platform::kSizingFrame + 8;
    // Eight moves of -20, +30 take the cursor from 600 to 440 and down 240 before the release at
    // 20 ms.
    later(10, Kind::MouseDown, 600, captionY);
    for (int i = 1; i <= 8; ++i)
        later(10 + i, Kind::MouseMove, 600 - 20 * i, captionY + 30 * i);
    later(20, Kind::MouseUp, 440, captionY + 240);
    runLoop(100);
    // The host is raised over the framed window and later lowered again, each change run through
    // the loop.
    SetWindowPos(host, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    runLoop(50);
    SetWindowTextA(framed, "moved");
    SetWindowPos(host, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    runLoop(50);
    platform::presentDesktop(true);
    expectSameAsWholeComposition();
}

} // namespace
