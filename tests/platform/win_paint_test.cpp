// Painting through window DCs onto the window pictures, and what the composed desktop shows.
#include "platform/gdi/objects.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/surface.h"
#include "platform/win/desktop.h"
#include "platform/win/paint.h"
#include "platform/win_fixture.h"

namespace {

using qorv::test::WindowTest;

// Paints its client area in the colour kept in its first extra long.
LRESULT solidProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Only WM_PAINT is handled. The colour comes from the first four extra bytes, which PaintTest
    // registers with cbWndExtra 4.
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT r;
        GetClientRect(w, &r);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongA(w, 0)));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class PaintTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        registerPlainClass("Solid", solidProc, 0, 4);
    }
    HWND solid(DWORD style, int x, int y, int w, int h, COLORREF colour, HWND parent = nullptr) {
        HWND h_ = CreateWindowExA(0, "Solid", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        // The colour is stored after creation, and the invalidation leaves a paint pending that
        // reads it on the next pump.
        SetWindowLongA(h_, 0, static_cast<LONG>(colour));
        InvalidateRect(h_, nullptr, TRUE);
        return h_;
    }
    // Composes the whole desktop on each call. Values read back as 0xRRGGBB, so RGB(255, 0, 0) is
    // 0xFF0000, the reverse byte order of a COLORREF.
    static std::uint32_t pixel(int x, int y) { return platform::composeDesktop().colourAt(x, y); }
};

TEST_F(PaintTest, ChildrenPaintAgainOverTheirParentsPainting) {
    HWND parent = solid(WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 100, 100, 200, 100, RGB(255, 0, 0));
    // The child covers screen 120..160 on both axes, so 130,130 is blue and 105,105 is the
    // parent's red.
    solid(WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, RGB(0, 0, 255), parent);
    platform::pumpReadyMessages();
    EXPECT_EQ(pixel(105, 105), 0xFF0000u);
    EXPECT_EQ(pixel(130, 130), 0x0000FFu);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent); // the parent paints over the child's place at once
    platform::pumpReadyMessages();
    // After the parent's repaint and the pump, 130,130 must show the child's blue again.
    EXPECT_EQ(pixel(130, 130), 0x0000FFu);
}

TEST_F(PaintTest, DrawingStaysInsideTheWindowAndItsParentsClientArea) {
    HWND parent = solid(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 100, 100, RGB(255, 0, 0));
    // The border puts the parent's client at 101..198. The child starts at 101 + 80 = 181 and
    // would reach 230, so its drawing is cut at the parent's client edge.
    HWND child = solid(WS_CHILD | WS_VISIBLE, 80, 80, 50, 50, RGB(0, 255, 0), parent); // sticks out
    platform::pumpReadyMessages();
    HDC dc = GetDC(child);
    RECT everything{-500, -500, 500, 500};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &everything, white);
    DeleteObject(white);
    ReleaseDC(child, dc);
    // Here 186 is inside both the child and the clip, 180 lies just left of the child in the
    // parent, 100 is the border and 205 is past the parent.
    EXPECT_EQ(pixel(101 + 85, 101 + 85), 0xFFFFFFu);
    EXPECT_EQ(pixel(101 + 79, 101 + 79), 0xFF0000u); // the parent beside the child
    EXPECT_EQ(pixel(100, 150), 0x000000u);           // the parent's border
    EXPECT_EQ(pixel(205, 150), platform::kDesktopColour);
}

TEST_F(PaintTest, WindowCaptureHasTheWindowsSize) {
    HWND w = solid(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 123, 77, RGB(9, 9, 9));
    platform::pumpReadyMessages();
    auto path = qorv::test::testOutputDir() / "window_capture.png";
    ASSERT_TRUE(platform::captureWindowPng(w, path));
    auto png = qorv::test::readFileBytes(path);
    ASSERT_GT(png.size(), 24u);
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // A PNG's IHDR holds the width at byte 16 and the height at byte 20, big-endian, after the
    // 8-byte signature, the chunk length and the chunk type.
    EXPECT_EQ(be32(16), 123);
    EXPECT_EQ(be32(20), 77);
    // A handle that names no window makes the capture fail.
    EXPECT_FALSE(platform::captureWindowPng(reinterpret_cast<HWND>(std::uintptr_t{0x7777}), path));
}

TEST_F(PaintTest, HiddenAndMinimisedWindowsAreNotOnTheDesktop) {
    HWND a = solid(WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, RGB(0, 255, 0));
    platform::pumpReadyMessages();
    EXPECT_EQ(pixel(310, 310), 0x00FF00u);
    ShowWindow(a, SW_MINIMIZE);
    // Minimising or hiding takes the window off the desktop at once, with no pump, while restoring
    // needs a pump for the repaint.
    EXPECT_EQ(pixel(310, 310), platform::kDesktopColour);
    ShowWindow(a, SW_RESTORE);
    platform::pumpReadyMessages();
    EXPECT_EQ(pixel(310, 310), 0x00FF00u);
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(pixel(310, 310), platform::kDesktopColour);
}

// A resized window keeps its picture where the new size still covers it; everything the old picture
// did not cover is black, also where a smaller size had cut it off before.
TEST_F(PaintTest, AResizedWindowKeepsItsPictureAndIsBlackBeyondIt) {
    // This class paints nothing and the window is not visible, so the surface keeps only what the
    // test fills into it.
    registerPlainClass("Quiet");
    HWND w = CreateWindowExA(0, "Quiet", "", WS_POPUP, 10, 10, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    platform::windowSurface(w)->fill(0x123456);
    struct Step {
        int width, height;
        int keptWidth, keptHeight; // the corner that still shows the picture
    };
    // 40x30 to 70x50 keeps 40x30, and 70x50 to 20x60 keeps 20x30. 20x60 to 90x20 keeps only 20x20,
    // because the 20-wide step had already cut off the rest.
    const Step steps[] = {{70, 50, 40, 30}, {20, 60, 20, 30}, {90, 20, 20, 20}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.width << " x " << step.height);
        // FALSE asks for no repaint, so the surface holds just the kept picture and black.
        MoveWindow(w, 10, 10, step.width, step.height, FALSE);
        auto surface = platform::windowSurface(w);
        ASSERT_EQ(surface->width(), step.width);
        ASSERT_EQ(surface->height(), step.height);
        int wrong = 0;
        for (int y = 0; y < step.height; ++y)
            for (int x = 0; x < step.width; ++x) {
                const std::uint32_t want = x < step.keptWidth && y < step.keptHeight ? 0x123456u : 0u;
                wrong += surface->value(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
    DestroyWindow(w);
}

} // namespace
