// The drawing every paint makes, on a whole 1024 × 768 back buffer and a 1280 × 1024 desktop. Each
// benchmark also times a plain memcpy (or memset) of the bytes it writes, in the same run, and
// reports the ratio as x_baseline: 1 is memory speed, 0.5 half of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "support/baseline.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Buffers {
    Buffers() {
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colours[256];
        } info{};
        info.h = {40, kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
        for (int i = 0; i < 256; ++i)
            info.colours[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
        back = CreateDIBitmap(nullptr, &info.h, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                              DIB_RGB_COLORS);
        other = CreateDIBitmap(nullptr, &info.h, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS);
        auto s = platform::bitmapSurface(back);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                s->setValue(x, y, static_cast<std::uint32_t>((x * 7 + y) & 0xFF));
        HDC screen = GetDC(nullptr);
        window = CreateCompatibleBitmap(screen, kWidth, kHeight);
        backDC = CreateCompatibleDC(screen);
        otherDC = CreateCompatibleDC(screen);
        windowDC = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        SelectObject(backDC, back);
        SelectObject(otherDC, other);
        SelectObject(windowDC, window);
        brush = CreateSolidBrush(RGB(30, 60, 90));
    }
    HBITMAP back, other, window;
    HDC backDC, otherDC, windowDC;
    HBRUSH brush;
};

Buffers& buffers() {
    static Buffers b;
    return b;
}

// The drawing against its baseline, with the bytes it writes.
template <typename Draw, typename Baseline>
void againstBaseline(benchmark::State& state, std::size_t bytes, Draw draw, Baseline baseline) {
    qorv::bench::againstBaseline(state, draw, baseline);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void memcpyOf(benchmark::State& state, std::size_t bytes, auto draw) {
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    againstBaseline(state, bytes, draw, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

void memsetOf(benchmark::State& state, std::size_t bytes, auto draw) {
    std::vector<std::uint8_t> to(bytes);
    int round = 0;
    againstBaseline(state, bytes, draw, [&] {
        std::memset(to.data(), ++round, bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

constexpr std::size_t kIndexedBytes = static_cast<std::size_t>(kWidth) * kHeight;

// The back buffer whole onto another surface with a raster operation.
void backBufferOnto(benchmark::State& state, HDC dest, DWORD rop, std::size_t bytes) {
    auto& b = buffers();
    memcpyOf(state, bytes, [&] { BitBlt(dest, 0, 0, kWidth, kHeight, b.backDC, 0, 0, rop); });
}

// Copying the back buffer: the same format and table, one memcpy a row.
void BM_IndexedCopy(benchmark::State& state) {
    backBufferOnto(state, buffers().otherDC, SRCCOPY, kIndexedBytes);
}
// The paint handler's copy: 8-bit back buffer onto a 32-bit window through the colour table.
void BM_BackBufferToWindow(benchmark::State& state) {
    backBufferOnto(state, buffers().windowDC, SRCCOPY, kIndexedBytes * 4);
}
// The two steps of a masked picture on 8-bit surfaces, combining colour indices.
void BM_IndexedSrcAnd(benchmark::State& state) {
    backBufferOnto(state, buffers().otherDC, SRCAND, kIndexedBytes);
}
void BM_IndexedSrcPaint(benchmark::State& state) {
    backBufferOnto(state, buffers().otherDC, SRCPAINT, kIndexedBytes);
}

// Clearing the back buffer and a window with a solid brush.
void BM_IndexedFillRect(benchmark::State& state) {
    auto& b = buffers();
    RECT r{0, 0, kWidth, kHeight};
    memsetOf(state, kIndexedBytes, [&] { FillRect(b.otherDC, &r, b.brush); });
}
void BM_WindowFillRect(benchmark::State& state) {
    auto& b = buffers();
    RECT r{0, 0, kWidth, kHeight};
    memsetOf(state, kIndexedBytes * 4, [&] { FillRect(b.windowDC, &r, b.brush); });
}

// The map zoom: the back buffer doubled onto a window.
void BM_StretchTwice(benchmark::State& state) {
    auto& b = buffers();
    memcpyOf(state, kIndexedBytes * 4, [&] {
        StretchBlt(b.windowDC, 0, 0, kWidth, kHeight, b.backDC, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
    });
}

// The main window's client area at the benchmark's default size.
constexpr int kClientWidth = 1008;
constexpr int kClientHeight = 748;

// A window whose paint copies the 8-bit back buffer onto its client area, as the main window's does.
LRESULT backBufferPaint(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_PAINT) return DefWindowProcA(w, m, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    BitBlt(dc, 0, 0, kClientWidth, kClientHeight, buffers().backDC, 0, 0, SRCCOPY);
    EndPaint(w, &ps);
    return 0;
}

HWND paintedWindow() {
    static const HWND window = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = backBufferPaint;
        wc.lpszClassName = "BenchPaintedWindow";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "BenchPaintedWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, kClientWidth,
                               kClientHeight, nullptr, nullptr, nullptr, nullptr);
    }();
    return window;
}

// A repaint of the whole client area: WM_PAINT converts the back buffer onto the 32-bit window
// picture through its colour table.
void BM_RepaintWholeClient(benchmark::State& state) {
    HWND w = paintedWindow();
    memcpyOf(state, static_cast<std::size_t>(kClientWidth) * kClientHeight * 4, [w] {
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    });
}

// Two 16 × 16 cells at opposite corners invalidated: the paint converts their pixels only. Against
// a memcpy of the whole client's bytes, it shows what a repaint of a few cells saves.
void BM_RepaintTwoCellsFarApart(benchmark::State& state) {
    HWND w = paintedWindow();
    const RECT cells[] = {{16, 16, 32, 32},
                          {kClientWidth - 32, kClientHeight - 32, kClientWidth - 16, kClientHeight - 16}};
    memcpyOf(state, static_cast<std::size_t>(kClientWidth) * kClientHeight * 4, [&] {
        for (const RECT& r : cells)
            InvalidateRect(w, &r, FALSE);
        UpdateWindow(w);
    });
}

// Unit marks over the tactical view: 16 × 16 sprites with a black background, each drawn as the
// game draws one (a 1-bit mask made from the sprite's black, SRCAND with it, SRCPAINT the sprite)
// at every cell of an 896 × 704 view. The baseline draws the same sprites with one plain SRCCOPY
// each.
constexpr int kMark = 16;
constexpr int kViewWidth = 896;
constexpr int kViewHeight = 704;

struct MarkSheet {
    MarkSheet() {
        auto& b = buffers();
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        // A sheet of eight marks in the back buffer's table: a ring of colours round a black middle.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colours[256];
        } info{};
        info.h = {40, 8 * kMark, kMark, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
        auto table = platform::bitmapSurface(b.back)->colourTable();
        std::copy(table.begin(), table.end(), info.colours);
        sheet = CreateDIBitmap(nullptr, &info.h, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS);
        auto s = platform::bitmapSurface(sheet);
        const std::uint32_t black = s->valueForColour(0);
        for (int y = 0; y < kMark; ++y)
            for (int x = 0; x < 8 * kMark; ++x) {
                const int dx = x % kMark - kMark / 2, dy = y - kMark / 2;
                const bool ring = dx * dx + dy * dy < 40 && dx * dx + dy * dy > 12;
                s->setValue(x, y, ring ? static_cast<std::uint32_t>(1 + (x * 5 + y) % 254) : black);
            }
        SelectObject(dc, sheet);
    }
    HBITMAP sheet;
    HDC dc;
};

MarkSheet& markSheet() {
    static MarkSheet m;
    return m;
}

void BM_MaskedMarksOverTheView(benchmark::State& state) {
    auto& b = buffers();
    MarkSheet& m = markSheet();
    auto marks = [&](auto draw) {
        int n = 0;
        for (int y = 0; y + kMark <= kViewHeight; y += kMark)
            for (int x = 0; x + kMark <= kViewWidth; x += kMark, ++n)
                draw(x, y, (n % 8) * kMark);
    };
    qorv::bench::againstBaseline(
        state,
        [&] {
            marks([&](int x, int y, int sx) {
                HBITMAP maskBitmap = CreateBitmap(kMark, kMark, 1, 1, nullptr);
                HDC mask = CreateCompatibleDC(b.otherDC);
                HGDIOBJ old = SelectObject(mask, maskBitmap);
                SetBkColor(m.dc, RGB(0, 0, 0));
                BitBlt(mask, 0, 0, kMark, kMark, m.dc, sx, 0, SRCCOPY);
                SetTextColor(b.otherDC, RGB(0, 0, 0));
                SetBkColor(b.otherDC, RGB(255, 255, 255));
                BitBlt(b.otherDC, x, y, kMark, kMark, mask, 0, 0, SRCAND);
                BitBlt(b.otherDC, x, y, kMark, kMark, m.dc, sx, 0, SRCPAINT);
                SelectObject(mask, old);
                DeleteDC(mask);
                DeleteObject(maskBitmap);
            });
        },
        [&] {
            marks([&](int x, int y, int sx) { BitBlt(b.otherDC, x, y, kMark, kMark, m.dc, sx, 0, SRCCOPY); });
        });
}

// The desktop picture from three overlapping framed windows, frames drawn as every composition does.
void BM_ComposeDesktop(benchmark::State& state) {
    static const bool made = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchWindow";
        RegisterClassA(&wc);
        const RECT places[] = {{0, 0, 1000, 800}, {400, 300, 1280, 1024}, {150, 500, 900, 1000}};
        for (const RECT& r : places)
            CreateWindowExA(0, "BenchWindow", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        return true;
    }();
    benchmark::DoNotOptimize(made);
    memcpyOf(state, static_cast<std::size_t>(platform::kDesktopWidth) * platform::kDesktopHeight * 4,
             [] { benchmark::DoNotOptimize(&platform::composeDesktop()); });
}

BENCHMARK(BM_IndexedCopy);
BENCHMARK(BM_BackBufferToWindow);
BENCHMARK(BM_IndexedSrcAnd);
BENCHMARK(BM_IndexedSrcPaint);
BENCHMARK(BM_IndexedFillRect);
BENCHMARK(BM_WindowFillRect);
BENCHMARK(BM_StretchTwice);
BENCHMARK(BM_ComposeDesktop);
BENCHMARK(BM_RepaintWholeClient);
BENCHMARK(BM_RepaintTwoCellsFarApart);
BENCHMARK(BM_MaskedMarksOverTheView);

} // namespace
