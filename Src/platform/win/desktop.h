// The virtual desktop: the layer draws every window's frame, caption, close box and menu strip,
// and composes the visible top-level windows in z-order into one picture.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/win/types.h"

namespace platform {

class Surface;

// Draws the window's non-client parts onto its picture.
void drawNonClient(HWND topLevel);
// Composes the desktop (background, then the visible windows from the bottom up) and returns it.
const Surface& composeDesktop();
// Composes and hands the picture to the backend, at most once every few milliseconds unless forced.
void presentDesktop(bool force = false);

// PNG captures: the whole desktop, or one top-level window with its frame. False when the file
// cannot be written or the window does not exist.
bool captureDesktopPng(const std::filesystem::path& path);
bool captureWindowPng(HWND window, const std::filesystem::path& path);

// The desktop's background colour (0x00RRGGBB).
inline constexpr std::uint32_t kDesktopColour = 0x00408080;

} // namespace platform
