// The main window's client at start, which the mode screens fill.
#pragma once

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
