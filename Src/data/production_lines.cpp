/*
 * Keeps the five major powers' production lines in one table of 600-byte country blocks and the
 * weapon stock in a second table of u16 counts. Each accessor reaches its bytes through blockAt,
 * linePair, lineField or stockAt. These check the country, then the category, line or type, and
 * return null when a check fails, so a bad read gives 0 and a bad write changes nothing. Loading
 * reads both tables into temporaries and installs them only when both were read whole. compPLday
 * derives an order's days from the type's points and the country's technology, industry and war
 * state.
 */
#include "data/production_lines.h"

#include <algorithm>
#include <vector>

#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "shell/state_resets.h"

namespace {

// Five country blocks of kProductionBlockSize bytes, country n's starting at n * 600.
ModuleTable gLines;
// Two rows of u16 counts per unit type: row 0 for country 0, row 1 shared by every other country.
ModuleTable gStock;
const StateReset kStateReset(ResetStage::Values, [] { freeProductionData(); });

constexpr std::string_view kCategoryKind = "生産カテゴリ番号が範囲外です";
constexpr std::string_view kLineKind = "生産ライン番号が範囲外です";

// Offsets inside a country's 600-byte block.
constexpr std::uint32_t kLinePairs = 0; // 2 categories x 20 x {u16 type + 1, u16 days}
// Twenty names of kPlNameSize bytes, running from 160 to 559; the line pairs fill 0 to 159 (2 x 20
// x 4 bytes).
constexpr std::uint32_t kNames = 160;
// Twenty u16 ordered counts, running from 560 to the block's end at 600.
constexpr std::uint32_t kCounts = 560;

BYTE* blockAt(WORD country, std::string_view accessor) {
    if (!checkRange(country, kMajorPowerCount, kCountryOutOfRange, accessor) || !gLines.allocated())
        return nullptr;
    return gLines.data() + country * kProductionBlockSize;
}

// The {type + 1, days} pair of a line, after the country, category and line checks in that order.
BYTE* linePair(WORD country, WORD category, WORD line, std::string_view accessor) {
    BYTE* block = blockAt(country, accessor);
    if (block == nullptr || !checkRange(category, 2, kCategoryKind, accessor) ||
        !checkRange(line, kProductionLines, kLineKind, accessor))
        return nullptr;
    return block + kLinePairs + (category * kProductionLines + line) * 4u;
}

BYTE* lineField(WORD country, WORD line, std::uint32_t offset, std::uint32_t width,
                std::string_view accessor) {
    BYTE* block = blockAt(country, accessor);
    if (block == nullptr || !checkRange(line, kProductionLines, kLineKind, accessor)) return nullptr;
    return block + offset + line * width;
}

BYTE* stockAt(WORD country, WORD type, std::string_view accessor) {
    if (!checkRange(country, getSDnumCountry(), "国番号", accessor) ||
        !checkRange(type, kUnitTypeCount, "兵器番号", accessor) || !gStock.allocated())
        return nullptr;
    // Any country other than 0 lands on the shared row, so a stock change made for one of them is
    // seen by all of them.
    const std::uint32_t row = country == 0 ? 0 : 1;
    return gStock.data() + (row * kUnitTypeCount + type) * 2u;
}

// The block of saves before version 3: 16 lines a category, 16 names and 16 counts.
void convertOldBlock(const BYTE* old, BYTE* block) {
    constexpr std::uint32_t kOldLines = 16;
    std::fill(block, block + kProductionBlockSize, BYTE{0});
    for (std::uint32_t category = 0; category < 2; ++category)
        std::copy_n(old + category * kOldLines * 4, kOldLines * 4,
                    block + kLinePairs + category * kProductionLines * 4);
    std::copy_n(old + 128, kOldLines * kPlNameSize, block + kNames);
    std::copy_n(old + 448, kOldLines * 2, block + kCounts);
}

} // namespace

int allocProductionData() {
    return gLines.allocate(kProductionTableSize) && gStock.allocate(kStockTableSize) ? 1 : 0;
}

int freeProductionData() {
    const bool lines = gLines.release();
    const bool stock = gStock.release();
    return lines && stock ? 1 : 0;
}

std::uint32_t sizeProductionData() {
    return kProductionTableSize + kStockTableSize;
}

// Both tables are read into temporaries first, so a read that stops partway leaves the installed
// data as it was.
int loadProductionData(HANDLE file) {
    if (!gLines.allocated() || !gStock.allocated()) return 0;
    std::vector<BYTE> lines(kProductionTableSize);
    if (gSaveVersion < 3) {
        // Five old blocks of 480 bytes (2400 bytes in all) are read at once and widened block by
        // block.
        std::vector<BYTE> old(5 * kOldProductionBlockSize);
        if (loadRawBlock(file, old) == 0) return 0;
        for (std::uint32_t country = 0; country < 5; ++country)
            convertOldBlock(old.data() + country * kOldProductionBlockSize,
                            lines.data() + country * kProductionBlockSize);
    } else if (loadRawBlock(file, lines) == 0) {
        return 0;
    }
    std::vector<BYTE> stock(kStockTableSize);
    if (loadRawBlock(file, stock) == 0) return 0;
    std::copy(lines.begin(), lines.end(), gLines.bytes().begin());
    std::copy(stock.begin(), stock.end(), gStock.bytes().begin());
    return 1;
}

int saveProductionData(HANDLE file) {
    if (saveRawBlock(file, gLines.bytes()) == 0) return 0;
    return saveRawBlock(file, gStock.bytes());
}

void snapProductionData(WORD country, int mode, int restore) {
    if (country < kMajorPowerCount)
        gLines.snap(mode, restore, country * kProductionBlockSize, kProductionBlockSize);
    else
        gLines.snap(0, 0); // no lines of its own: a snapshot of another country's is dropped
    gStock.snap(mode, restore);
}

WORD getPLno(WORD country, WORD category, WORD line) {
    const BYTE* pair = linePair(country, category, line, "getPLno");
    return pair != nullptr ? loadLe16(pair) : 0;
}

void setPLno(WORD country, WORD category, WORD line, WORD value) {
    BYTE* pair = linePair(country, category, line, "setPLno");
    // Country 0 may build the types designed during play (up to 689); the others only the
    // scenario's types.
    const std::uint32_t bound = country == 0 ? 691 : 526;
    if (pair == nullptr || !checkRange(value, bound, kUnitTypeOutOfRange, "setPLno")) return;
    storeLe16(pair, value);
}

WORD getPLday(WORD country, WORD category, WORD line) {
    const BYTE* pair = linePair(country, category, line, "getPLday");
    return pair != nullptr ? loadLe16(pair + 2) : 0;
}

void setPLday(WORD country, WORD category, WORD line, WORD days) {
    if (BYTE* pair = linePair(country, category, line, "setPLday")) storeLe16(pair + 2, days);
}

WORD getPLnum(WORD country, WORD line) {
    const BYTE* count = lineField(country, line, kCounts, 2, "getPLnum");
    return count != nullptr ? loadLe16(count) : 0;
}

void setPLnum(WORD country, WORD line, WORD count) {
    if (BYTE* field = lineField(country, line, kCounts, 2, "setPLnum")) storeLe16(field, count);
}

BYTE* pgetPLname(WORD country, WORD line) {
    return lineField(country, line, kNames, kPlNameSize, "pgetPLname");
}

void setPLname(WORD country, WORD line, const BYTE* text) {
    BYTE* name = lineField(country, line, kNames, kPlNameSize, "setPLname");
    if (name == nullptr) return;
    // Callers pass both full 20-byte fields and shorter terminated texts: never read past the end
    // of the latter.
    std::uint32_t length = 0;
    if (text != nullptr)
        while (length < kPlNameSize && text[length] != 0)
            ++length;
    std::copy_n(text, length, name);
    std::fill(name + length, name + kPlNameSize, BYTE{0});
}

WORD getPNnum(WORD country, WORD type) {
    const BYTE* count = stockAt(country, type, "getPNnum");
    return count != nullptr ? loadLe16(count) : 0;
}

void setPNnum(WORD country, WORD type, WORD count) {
    if (BYTE* field = stockAt(country, type, "setPNnum")) storeLe16(field, count);
}

// The stock is clamped at 0 rather than wrapped. A stock of 3 with n = 5 becomes 0.
void takePNstock(WORD country, WORD type, WORD n) {
    const WORD stock = getPNnum(country, type);
    if (stock != kUnlimitedStock) setPNnum(country, type, static_cast<WORD>(stock - std::min(stock, n)));
}

namespace {

// Division rounded up: divideUp(7, 2) = 4. It assumes d is not 0.
std::uint64_t divideUp(std::uint64_t x, std::uint64_t d) {
    return (x + d - 1) / d;
}

// Divisor of the base days of a surface ship by its kind - 128; 0 for the transport.
std::uint64_t shipDivisor(BYTE kind) {
    switch (kind - 128) {
    case 0:
    case 1:
    case 2:
    case 9:
    case 10:
    case 11:
    case 17:
        return 75000;
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 13:
    case 15:
        return 54000;
    case 16:
        return 0;
    default:
        return 24000;
    }
}

// A percentage applied to the days. At 30, country 1 takes 30% of the time that a country at 100
// would.
std::uint64_t countryFactor(WORD country) {
    switch (country) {
    case 1:
        return 30;
    case 2:
    case 4:
        return 60;
    case 3:
        return 40;
    default:
        return 100;
    }
}

} // namespace

WORD compPLday(WORD country, WORD type, WORD count) {
    const BYTE kind = getUDtype(type);
    const std::uint64_t points = getUDnCPoint(type);
    const int sPoints = getCDsPoint(country);
    // A technology level past 3000 makes no time negative.
    const std::uint64_t r = sPoints < 3000 ? static_cast<std::uint64_t>(3000 - sPoints) : 0;

    std::uint64_t days = 0;
    if (isSurfaceKind(kind)) {
        const std::uint64_t divisor = shipDivisor(kind);
        // The transport ignores points and technology and takes a day for every five units,
        // rounded up: 12 units give (12 + 4) / 5 = 3 days.
        days = divisor == 0 ? (static_cast<std::uint64_t>(count) + 4) / 5 : divideUp(points * r, divisor);
    } else if (isSubmarineKind(kind)) {
        days = divideUp(points * r, 24000);
    } else {
        // The count only scales this branch. Country 0 divides by 60000 and everyone else by
        // 150000, so the same order takes country 0 two and a half times as long.
        days = divideUp(points * count * r, country == 0 ? 60000 : 150000);
    }

    // Damaged industry (f-points below the maximum) lengthens production. Without a maximum there
    // is nothing to compare with, and output beyond twice the maximum does not make time negative.
    const std::int64_t maxF = getCDmaxfPoint(country);
    const std::int64_t f = getCDfPoint(country);
    std::uint64_t factor = countryFactor(country);
    if (maxF > 0) {
        // With maxF 1000, f 500 and factor 100, q = (2000 - 500) * 100 / 1000 = 150. At f = maxF
        // the factor is unchanged, and at f = 2 * maxF or above it drops to 0.
        const std::int64_t q = (2 * maxF - f) * static_cast<std::int64_t>(factor) / maxF;
        factor = q > 0 ? static_cast<std::uint64_t>(q) : 0;
    }
    days = days * factor / 100;

    // Production is cut to 70% of the time once the player has declared war on this country;
    // country 0 never takes this branch.
    if (country != 0 && checkUDfGlobal(warDeclaredFlag(country)) == 1) days = days * 7 / 10;

    // Surface ships other than the transport take at least 60 days. Everything else takes at least
    // 1 day, so a factor of 0 cannot give a zero-day order.
    if (isSurfaceKind(kind) && kind != kTransportKind)
        days = std::max<std::uint64_t>(days, 60);
    else if (days == 0)
        days = 1;
    // Days beyond what a WORD holds are clamped to 0xFFFF instead of wrapping.
    return static_cast<WORD>(std::min<std::uint64_t>(days, 0xFFFF));
}
