// PNG pictures of surfaces, for tests and for looking at what the game draws.
#pragma once

#include <filesystem>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace platform {

// Writes the surface as an RGB PNG (indexed surfaces through their colour table), through a
// temporary file so that a failure leaves no half-written picture. False when it cannot.
bool savePng(const Surface& surface, const std::filesystem::path& path);
// The same for the pixels behind a bitmap, or what a DC draws on.
bool saveBitmapPng(HBITMAP bitmap, const std::filesystem::path& path);
bool saveDCPng(HDC dc, const std::filesystem::path& path);

} // namespace platform
