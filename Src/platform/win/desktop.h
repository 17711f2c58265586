// The virtual desktop: the layer draws every window's frame, caption, close box and menu strip,
// and composes the visible top-level windows in z-order into one picture.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/win/types.h"

namespace platform {

class Surface;

// Draws the window's non-client parts onto its picture.
void drawNonClient(HWND topLevel);
// Composes the desktop (background, then the visible windows from the bottom up) and returns it.
const Surface& composeDesktop();
// Hands the backend what changed on the desktop since its last frame, at most once every few
// milliseconds unless forced: the frames and captions are brought up to date, then the marked
// rectangles (drawing into visible windows, windows shown, hidden, moved, resized or restacked,
// frames that changed) are composed and handed over. Nothing is handed over when nothing changed;
// the first frame, and one after the backend lost its picture, is the whole desktop.
void presentDesktop(bool force = false);
// Marks a rectangle of the desktop to be composed and handed over with the next frame.
void markDesktop(const RECT& area);

// PNG captures: the whole desktop, or one top-level window with its frame. False when the file
// cannot be written or the window does not exist.
[[nodiscard]] bool captureDesktopPng(const std::filesystem::path& path);
[[nodiscard]] bool captureWindowPng(HWND window, const std::filesystem::path& path);

// The desktop's background colour (0x00RRGGBB).
inline constexpr std::uint32_t kDesktopColour = 0x00408080;

} // namespace platform
