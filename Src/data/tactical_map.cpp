#include "data/tactical_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_module.h"
#include "data/runtime_state.h"
#include "data/terrain_attributes.h"
#include "platform/sys/cp932.h"
#include "shell/block_packing.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/reder_archive.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"

BYTE gTacTerrainSet = 0;

namespace {

ModuleTable gMapBlock;
ModuleTable gMarks;
bool gMapLoaded = false;
// The installed container's map count and the data folder it was read from.
int gMapCount = -1;
std::string gMapCountFolder;
const StateReset kStateReset(ResetStage::Values, [] {
    exitTacMap();
    gTacTerrainSet = 0;
    gMapCount = -1;
    gMapCountFolder.clear();
});

// Block layout: entry cells of ships and of divisions (8 x u16 each), the terrain set, the cells.
constexpr std::uint32_t kShipEntries = 0;
constexpr std::uint32_t kDivisionEntries = 16;
constexpr std::uint32_t kTerrainSetWord = 32;
constexpr std::uint32_t kCells = 34;

constexpr BYTE kMarkLanding = 0x01;
constexpr BYTE kMarkSubmarineArea = 0x20;
constexpr BYTE kMarkSubmarine = 0x40;
constexpr BYTE kMarkRedraw = 0x80;
// Night battles use the terrain flags of the set four records on.
constexpr WORD kNightSetOffset = 4;
constexpr UINT kTacMapFile = 1324;

// The cell's index, or false after reporting x, then y.
bool cellIndex(WORD x, WORD y, std::string_view accessor, std::uint32_t& index) {
    if (!checkRange(x, kTacMapSide, "マップＸ座標", accessor)) return false;
    if (!checkRange(y, kTacMapSide, "マップＹ座標", accessor)) return false;
    index = std::uint32_t{y} * kTacMapSide + x;
    return true;
}

// The terrain set picks a record of four day and four night sets, every cell a terrain of the
// flag table, and every entry cell (x low, y high) a cell where units are put: a map that names
// others is damaged.
bool soundMapEntry(const std::uint8_t* data) {
    if (loadLe16(data + kTerrainSetWord) >= kNightSetOffset) return false;
    for (std::uint32_t at = kShipEntries; at < kTerrainSetWord; at += 2)
        if (data[at] >= kTacMapSide || data[at + 1] >= kTacMapSide) return false;
    return std::all_of(data + kCells, data + kTacMapBlockSize,
                       [](std::uint8_t code) { return code < kTerrainCount; });
}

} // namespace

int initTacMap() {
    if (!gMapBlock.allocate(kTacMapBlockSize) || !gMarks.allocate(kTacMarkLayerSize)) {
        gMapBlock.release();
        gMarks.release();
        return 0;
    }
    return 1;
}

int exitTacMap() {
    gMapLoaded = false;
    const bool block = gMapBlock.release();
    const bool marks = gMarks.release();
    return block && marks ? 1 : 0;
}

void clearTacMarkLayer() {
    if (gMarks.allocated()) std::fill(gMarks.bytes().begin(), gMarks.bytes().end(), BYTE{0});
}

void loadTacMap(WORD n) {
    if (!gMapBlock.allocated()) return;
    gMapLoaded = false;
    RederEntry entry;
    const std::uint8_t* data = loadRederEntry(&entry, loadResString(kTacMapFile), n);
    if (data == nullptr || entry.data.size() < kTacMapBlockSize || !soundMapEntry(data)) {
        // Without a whole map there is nothing to fight on; an empty map at least holds no stray cells.
        std::fill(gMapBlock.bytes().begin(), gMapBlock.bytes().end(), BYTE{0});
        reportDataFileError(loadResString(kTacMapFile), sj("戦闘マップが読めません"));
    } else {
        std::copy_n(data, kTacMapBlockSize, gMapBlock.data());
        gMapLoaded = true;
    }
    clearTacMarkLayer();
    const WORD set = getMCterrainSet();
    gTacTerrainSet = static_cast<BYTE>(set);
    loadLandTable(static_cast<WORD>(checkNightBattle() != 0 ? set + kNightSetOffset : set));
}

int saveTacMap(HANDLE file) {
    if (!gMapBlock.allocated() || !gMarks.allocated()) return 0;
    if (saveBlock(file, gMapBlock.data(), kTacMapBlockSize, BlockLength::U16) == 0) return 0;
    return saveBlock(file, gMarks.data(), kTacMarkLayerSize, BlockLength::U16);
}

std::uint32_t getTacMapSaveSize() {
    if (!gMapBlock.allocated() || !gMarks.allocated()) return 0;
    return packedBlockSize(gMapBlock.data(), kTacMapBlockSize, BlockLength::U16) +
           packedBlockSize(gMarks.data(), kTacMarkLayerSize, BlockLength::U16);
}

int loadTacMapSave(HANDLE file) {
    if (!gMapBlock.allocated() || !gMarks.allocated()) return 0;
    std::vector<BYTE> block(kTacMapBlockSize);
    std::vector<BYTE> marks(kTacMarkLayerSize);
    if (loadBlock(file, block.data(), kTacMapBlockSize, BlockLength::U16) == 0) return 0;
    if (loadBlock(file, marks.data(), kTacMarkLayerSize, BlockLength::U16) == 0) return 0;
    // The terrain set and the cell codes index the flag table and the tiles.
    if (!soundMapEntry(block.data())) return 0;
    std::copy(block.begin(), block.end(), gMapBlock.data());
    std::copy(marks.begin(), marks.end(), gMarks.data());
    gMapLoaded = true;
    return 1;
}

int tacMapCount() {
    // A load checks every base against it: the directory is read once, not at each load.
    if (gMapCount < 0 || gMapCountFolder != getSrcPath()) {
        gMapCount = rederEntryCount(loadResString(kTacMapFile));
        gMapCountFolder = getSrcPath();
    }
    return gMapCount;
}

bool tacMapInstalled(WORD n) {
    const int count = tacMapCount();
    return count < 0 || n < count;
}

BYTE checkMCmapLoaded() {
    return gMapLoaded && gMapBlock.allocated() ? 1 : 0;
}

void getMCpos(WORD kind, WORD direction, WORD* out) {
    if (!checkRange(kind, 2, "艦船・師団が範囲外です", "getMCpos")) return;
    if (!checkRange(direction, 8, "方角が範囲外です", "getMCpos")) return;
    if (out == nullptr || !gMapBlock.allocated()) return;
    const std::uint32_t table = kind == 0 ? kShipEntries : kDivisionEntries;
    *out = loadLe16(gMapBlock.data() + table + direction * 2);
}

BYTE getMCcode(WORD x, WORD y) {
    std::uint32_t at = 0;
    if (!cellIndex(x, y, "getMCcode", at) || !gMapBlock.allocated()) return 0;
    return gMapBlock.data()[kCells + at];
}

void setMCcode(WORD x, WORD y, BYTE code) {
    std::uint32_t at = 0;
    if (!cellIndex(x, y, "setMCcode", at)) return;
    if (!checkRange(code, kTerrainCount, "地形コード", "setMCcode") || !gMapBlock.allocated()) return;
    gMapBlock.data()[kCells + at] = code;
}

WORD getMCterrainSet() {
    return gMapBlock.allocated() ? loadLe16(gMapBlock.data() + kTerrainSetWord) : 0;
}

namespace {

// One mark bit of one cell: tested, set or cleared after the cell's range check.
BYTE testMark(WORD x, WORD y, BYTE bit, std::string_view accessor) {
    std::uint32_t at = 0;
    if (!cellIndex(x, y, accessor, at) || !gMarks.allocated()) return 0;
    return (gMarks.data()[at] & bit) != 0 ? 1 : 0;
}

void changeMark(WORD x, WORD y, BYTE bit, bool set, std::string_view accessor) {
    std::uint32_t at = 0;
    if (!cellIndex(x, y, accessor, at) || !gMarks.allocated()) return;
    BYTE& mark = gMarks.data()[at];
    mark = static_cast<BYTE>(set ? mark | bit : mark & ~bit);
}

} // namespace

BYTE checkMClanding(WORD x, WORD y) {
    return testMark(x, y, kMarkLanding, "checkMClanding");
}

void setMClanding(WORD x, WORD y) {
    changeMark(x, y, kMarkLanding, true, "setMClanding");
}

BYTE checkMCredrow(WORD x, WORD y) {
    return testMark(x, y, kMarkRedraw, "checkMCredrow");
}

void setMCredrow(WORD x, WORD y) {
    changeMark(x, y, kMarkRedraw, true, "setMCredrow");
}

void resetMCredrow(WORD x, WORD y) {
    changeMark(x, y, kMarkRedraw, false, "resetMCredrow");
}

namespace {

// Sets or clears the redraw mark over a rectangle of cells after checking it lies on the map.
void markRedrawRect(WORD x, WORD y, WORD width, WORD height, bool set, std::string_view accessor) {
    if (!checkRange(x, kTacMapSide, "マップＸ座標", accessor)) return;
    if (!checkRange(y, kTacMapSide, "マップＹ座標", accessor)) return;
    if (!checkRange(std::uint32_t{x} + width, kTacMapSide + 1, "マップ横幅", accessor)) return;
    if (!checkRange(std::uint32_t{y} + height, kTacMapSide + 1, "マップ縦幅", accessor)) return;
    if (!gMarks.allocated()) return;
    for (std::uint32_t row = y; row < std::uint32_t{y} + height; ++row)
        for (std::uint32_t column = x; column < std::uint32_t{x} + width; ++column) {
            BYTE& mark = gMarks.data()[row * kTacMapSide + column];
            mark = static_cast<BYTE>(set ? mark | kMarkRedraw : mark & ~kMarkRedraw);
        }
}

// Start and extent on one axis of the cells around a unit at map unit p.
void aroundUnit(WORD p, int& start, int& extent) {
    start = p / 8 - 1;
    extent = p % 8 == 0 ? 2 : 3;
    if (start < 0) start = 0;
    if (start + extent > kTacMapSide) extent = kTacMapSide - start;
}

} // namespace

void rsetMCredrow(WORD x, WORD y, WORD width, WORD height) {
    markRedrawRect(x, y, width, height, true, "rsetMCredrow");
}

void rresetMCredrow(WORD x, WORD y, WORD width, WORD height) {
    markRedrawRect(x, y, width, height, false, "rresetMCredrow");
}

static_assert(kTacMapSide <= 64, "a row's redraw marks fit one word");

std::uint64_t getMCredrowRow(WORD y) {
    if (!checkRange(y, kTacMapSide, "マップＹ座標", "getMCredrowRow") || !gMarks.allocated()) return 0;
    const BYTE* row = gMarks.data() + std::uint32_t{y} * kTacMapSide;
    std::uint64_t marked = 0;
    // Eight cells at a time: most rows have no mark at all.
    constexpr std::uint64_t kRedrawBits = 0x0101010101010101ull * kMarkRedraw;
    std::uint32_t x = 0;
    for (; x + 8 <= kTacMapSide; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, row + x, sizeof eight);
        if ((eight & kRedrawBits) == 0) continue;
        for (std::uint32_t i = x; i < x + 8; ++i)
            if ((row[i] & kMarkRedraw) != 0) marked |= std::uint64_t{1} << i;
    }
    for (; x < kTacMapSide; ++x)
        if ((row[x] & kMarkRedraw) != 0) marked |= std::uint64_t{1} << x;
    return marked;
}

void setMCredrowAround(WORD x, WORD y) {
    int sx = 0, w = 0, sy = 0, h = 0;
    aroundUnit(x, sx, w);
    aroundUnit(y, sy, h);
    // A position past the map leaves no extent; the check below reports it.
    rsetMCredrow(static_cast<WORD>(sx), static_cast<WORD>(sy), static_cast<WORD>(std::max(w, 0)),
                 static_cast<WORD>(std::max(h, 0)));
}

namespace {

// Columns either side of a submarine's column on each row from y - 3 to y + 3: the area reaches
// one column further left than right.
struct AreaRow {
    int left, right;
};
constexpr AreaRow kSubmarineArea[7] = {{2, 1}, {3, 2}, {3, 2}, {4, 3}, {3, 2}, {3, 2}, {2, 1}};

void laySubmarine(int x, int y) {
    BYTE* marks = gMarks.data();
    marks[y * kTacMapSide + x] |= kMarkSubmarine;
    for (int dy = -3; dy <= 3; ++dy) {
        const int row = y + dy;
        if (row < 0 || row >= kTacMapSide) continue;
        const AreaRow& r = kSubmarineArea[dy + 3];
        for (int column = std::max(x - r.left, 0); column <= std::min(x + r.right, kTacMapSide - 1); ++column)
            marks[row * kTacMapSide + column] |= kMarkSubmarineArea;
    }
}

} // namespace

void setMCsubmarine(WORD x, WORD y) {
    // Callers pass a unit's cell; one past the map would write past the layer.
    if (x >= kTacMapSide || y >= kTacMapSide || !gMarks.allocated()) return;
    laySubmarine(x, y);
}

void setMCsubmarineAt(WORD x, WORD y) {
    setMCsubmarine(x / kUnitsPerCell, y / kUnitsPerCell);
}

BYTE checkMCsubmarine(WORD x, WORD y) {
    return testMark(x, y, kMarkSubmarine, "checkMCsubmarine");
}

BYTE checkMCsubmarineArea(WORD x, WORD y) {
    return testMark(x, y, kMarkSubmarineArea, "checkMCsubmarineArea");
}

void killMCsubmarineArea(WORD x, WORD y) {
    std::uint32_t at = 0;
    if (!cellIndex(x, y, "killMCsubmarineArea", at) || !gMarks.allocated()) return;
    std::vector<std::uint32_t> submarines;
    for (std::uint32_t i = 0; i < kTacMarkLayerSize; ++i) {
        BYTE& mark = gMarks.data()[i];
        if ((mark & kMarkSubmarine) != 0) submarines.push_back(i);
        mark = static_cast<BYTE>(mark & ~(kMarkSubmarine | kMarkSubmarineArea));
    }
    if (submarines.empty()) return;
    auto distance = [x, y](std::uint32_t i) {
        return std::abs(static_cast<int>(i % kTacMapSide) - x) +
               std::abs(static_cast<int>(i / kTacMapSide) - y);
    };
    // min_element keeps the first of equals, the lower index.
    const auto nearest =
        std::min_element(submarines.begin(), submarines.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return distance(a) < distance(b); });
    for (auto it = submarines.begin(); it != submarines.end(); ++it)
        if (it != nearest)
            laySubmarine(static_cast<int>(*it % kTacMapSide), static_cast<int>(*it / kTacMapSide));
    gMarks.data()[*nearest] |= kMarkRedraw;
}
