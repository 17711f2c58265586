// The drawing every paint makes, on a whole 1024 × 768 back buffer and a 1280 × 1024 desktop. Each
// benchmark also times a plain memcpy (or memset) of the bytes it writes, in the same run, and
// reports the ratio as x_baseline: 1 is memory speed, 0.5 half of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"
#include "platform/win/message_queue.h"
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

} // namespace
