// The weather over the strategic map: 80 x 40 cells of 10 x 10 map cells, codes 0 晴, 1 曇,
// 2 雨, 3 霧, 4 雪, 5 嵐. Regenerated at day start in a cycle of one fresh draw and two drifts.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

inline constexpr int kWeatherColumns = 80;
inline constexpr int kWeatherRows = 40;
inline constexpr std::uint32_t kWeatherGridSize = kWeatherColumns * kWeatherRows;
// The worst weather code, 嵐; nothing is worse.
inline constexpr BYTE kStormWeather = 5;
// The worst weather the computer's plans take for fair: 晴 or 曇.
inline constexpr BYTE kFairWeatherLimit = 1;

[[nodiscard]] int allocWeatherGrid();
int freeWeatherGrid();
// 3,200 raw bytes. load gives 1 when the grid was read whole and every cell holds a weather code,
// else 0 with the grid unchanged.
[[nodiscard]] int loadWeatherGrid(HANDLE file);
[[nodiscard]] int saveWeatherGrid(HANDLE file);
std::uint32_t sizeWeatherGrid();
void clearWeatherGrid();

// Recomputes the grid for the current date.
void updateWeatherMap();
// Weather under a strategic map position {x, y}; a coordinate past the map is taken as 0 and
// written back.
BYTE getWeatherAt(WORD* position);

// The grid's bytes, row-major, for drawing and tests.
std::span<const BYTE> viewWeatherGrid();
void setWeatherCell(int column, int row, BYTE weather);
