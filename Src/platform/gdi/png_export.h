// PNG pictures: of surfaces, for tests and for looking at what the game draws, and of ARGB pictures
// such as the desktop icons the content build makes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace platform {

// Writes the surface as an RGB PNG (indexed surfaces through their colour table), through a
// temporary file so that a failure leaves no half-written picture. False when it cannot.
[[nodiscard]] bool savePng(const Surface& surface, const std::filesystem::path& path);
// The same for the pixels behind a bitmap, or what a DC draws on.
[[nodiscard]] bool saveBitmapPng(HBITMAP bitmap, const std::filesystem::path& path);
[[nodiscard]] bool saveDCPng(HDC dc, const std::filesystem::path& path);

// The bytes of an RGBA PNG of top-down rows of 0xAARRGGBB pixels, the alpha kept; the same picture
// always gives the same bytes. Empty when the size does not match the pixels.
std::vector<std::uint8_t> encodeArgbPng(int width, int height, std::span<const std::uint32_t> argb);

} // namespace platform
