// Drawing a whole 1024 × 768 back buffer: the copies every paint makes, against a plain memcpy of
// the same bytes measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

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
    }
    HBITMAP back, other, window;
    HDC backDC, otherDC, windowDC;
};

Buffers& buffers() {
    static Buffers b;
    return b;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    std::vector<std::uint8_t> from(kWidth * kHeight * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

// The paint handler's copy: 8-bit back buffer onto a 32-bit window through the colour table.
void BM_BackBufferToWindow(benchmark::State& state) {
    auto& b = buffers();
    for (auto _ : state)
        BitBlt(b.windowDC, 0, 0, kWidth, kHeight, b.backDC, 0, 0, SRCCOPY);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

// A masked picture step: 8-bit onto 8-bit with SRCAND, which combines every pixel.
void BM_IndexedSrcAnd(benchmark::State& state) {
    auto& b = buffers();
    for (auto _ : state)
        BitBlt(b.otherDC, 0, 0, kWidth, kHeight, b.backDC, 0, 0, SRCAND);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_BackBufferToWindow);
BENCHMARK(BM_IndexedSrcAnd);

} // namespace
