#include "data/weather_grid.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/data_module.h"
#include "data/game_state.h"
#include "shell/random.h"
#include "shell/state_resets.h"

namespace {

ModuleTable gWeather;
const StateReset kStateReset(ResetStage::Values, [] { freeWeatherGrid(); });

constexpr BYTE kClear = 0;
constexpr BYTE kRain = 2;
constexpr BYTE kFog = 3;
constexpr BYTE kSnow = 4;

// Chance of each new weather (columns) next to a cell of the row's weather.
constexpr int kWeights[6][6] = {
    {62, 36, 2, 0, 2, 0},  {32, 36, 31, 2, 31, 0}, {2, 53, 20, 20, 20, 5},
    {50, 35, 2, 13, 2, 0}, {2, 53, 20, 20, 20, 5}, {70, 28, 0, 0, 0, 2},
};

// Season of each month: 0 spring, 1 summer, 2 autumn, 3 winter.
int seasonOf(int month) {
    if (month == 12 || month <= 2) return 3;
    if (month <= 4) return 0;
    if (month <= 10) return 1;
    return 2;
}

constexpr int kNorthernRows = 19;

// The top of the draw next to a cell of the row's weather: the weights' sum less one.
constexpr int drawTop(BYTE from) {
    int total = 0;
    for (int k = 0; k < 6; ++k)
        total += kWeights[from][k];
    return total > 1 ? total - 1 : total;
}

// The weather a draw of x picks next to a cell of the row's weather.
constexpr BYTE pickWeather(BYTE from, int x) {
    for (BYTE k = 0; k < 5; ++k) {
        if (x < kWeights[from][k]) return k;
        x -= kWeights[from][k];
    }
    return kStormWeather;
}

// Every pick of every draw, worked out when compiling: the weather is drawn for each of the grid's
// cells every day.
constexpr int kPickSpan = 256;
constexpr auto kPicks = [] {
    std::array<std::array<BYTE, kPickSpan>, 6> picks{};
    for (BYTE from = 0; from < 6; ++from)
        for (int x = 0; x < kPickSpan; ++x)
            picks[from][static_cast<std::size_t>(x)] = pickWeather(from, x);
    return picks;
}();
constexpr std::array<int, 6> kDrawTops = {drawTop(0), drawTop(1), drawTop(2),
                                          drawTop(3), drawTop(4), drawTop(5)};
static_assert(std::ranges::all_of(kDrawTops, [](int top) { return top < kPickSpan; }));

BYTE drawWeather(BYTE from) {
    const int x = getRandomRange(0, kDrawTops[from]);
    // A test's own random numbers may fall outside the draw.
    if (x < 0 || x >= kPickSpan) return pickWeather(from, x);
    return kPicks[from][static_cast<std::size_t>(x)];
}

BYTE adjustForSeason(BYTE w, int row, int season) {
    if (row >= kNorthernRows) return w == kSnow ? kRain : w;
    switch (season) {
    case 0:
        if (w == kSnow && getRandomRange(0, 3) != 0) return kRain;
        return w;
    case 1:
        return w == kSnow ? kRain : w;
    case 3:
        return (w == kRain || w == kFog) ? kSnow : w;
    default:
        return w;
    }
}

} // namespace

int allocWeatherGrid() {
    return gWeather.allocate(kWeatherGridSize) ? 1 : 0;
}
int freeWeatherGrid() {
    return gWeather.release() ? 1 : 0;
}
std::uint32_t sizeWeatherGrid() {
    return kWeatherGridSize;
}
int saveWeatherGrid(HANDLE file) {
    return saveRawBlock(file, gWeather.bytes());
}

int loadWeatherGrid(HANDLE file) {
    if (!gWeather.allocated()) return 0;
    std::vector<BYTE> grid(kWeatherGridSize);
    if (loadRawBlock(file, grid) == 0) return 0;
    // The codes index the weight table on the next update: a damaged cell must not get there.
    if (std::any_of(grid.begin(), grid.end(), [](BYTE w) { return w > kStormWeather; })) return 0;
    std::copy(grid.begin(), grid.end(), gWeather.bytes().begin());
    return 1;
}

void clearWeatherGrid() {
    if (gWeather.allocated()) std::fill(gWeather.bytes().begin(), gWeather.bytes().end(), kClear);
}

std::span<const BYTE> viewWeatherGrid() {
    return gWeather.bytes();
}

void setWeatherCell(int column, int row, BYTE weather) {
    if (gWeather.allocated() && column >= 0 && column < kWeatherColumns && row >= 0 && row < kWeatherRows &&
        weather <= kStormWeather)
        gWeather.data()[row * kWeatherColumns + column] = weather;
}

void updateWeatherMap() {
    if (!gWeather.allocated()) return;
    GameDate today{};
    getUDdate(&today);
    const int season = seasonOf(today.month);
    const bool regenerate = checkUDfGlobal(kWeatherCycleFlags[0]) == 0 &&
                            checkUDfGlobal(kWeatherCycleFlags[1]) == 0 &&
                            checkUDfGlobal(kWeatherCycleFlags[2]) == 0;

    for (int r = 0; r < kWeatherRows; ++r) {
        BYTE* row = gWeather.data() + r * kWeatherColumns;
        std::array<BYTE, kWeatherColumns> old;
        std::copy(row, row + kWeatherColumns, old.begin());
        for (int c = 0; c < kWeatherColumns; ++c) {
            // Cells 0 and 1 both look west across the wrap to cell 79.
            const BYTE neighbour =
                std::min<BYTE>(c < 2 ? old[kWeatherColumns - 1] : old[c - 1], kStormWeather);
            // The draw is made in both modes so that the random sequence does not depend on it.
            BYTE w = drawWeather(neighbour);
            if (!regenerate) w = neighbour;
            row[c] = adjustForSeason(w, r, season);
        }
    }

    if (checkUDfGlobal(kWeatherCycleFlags[0]) == 0)
        setUDfGlobal(kWeatherCycleFlags[0]);
    else if (checkUDfGlobal(kWeatherCycleFlags[1]) == 0)
        setUDfGlobal(kWeatherCycleFlags[1]);
    else
        setUDfGlobal(kWeatherCycleFlags[2]);
    if (checkUDfGlobal(kWeatherCycleFlags[0]) == 1 && checkUDfGlobal(kWeatherCycleFlags[1]) == 1 &&
        checkUDfGlobal(kWeatherCycleFlags[2]) == 1) {
        for (ProgressFlag f : kWeatherCycleFlags)
            resetUDfGlobal(f);
    }
}

BYTE getWeatherAt(WORD* position) {
    if (position == nullptr || !gWeather.allocated()) return 0;
    if (position[1] / 10 > kWeatherRows - 1) position[1] = 0;
    if (position[0] / 10 > kWeatherColumns - 1) position[0] = 0;
    return gWeather.data()[(position[1] / 10) * kWeatherColumns + position[0] / 10];
}
