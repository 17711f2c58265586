// Production lines of the major powers (ships and aircraft, 20 lines each) and the weapon stock:
// one row of counts for country 0 and one row shared by every other country. Both are allocated,
// saved and snapshot with the country group (country_table.h).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kProductionLines = 20;
inline constexpr std::uint32_t kProductionBlockSize = 600;
inline constexpr std::uint32_t kProductionTableSize = 5 * kProductionBlockSize;
inline constexpr std::uint32_t kStockTableSize = 2 * 690 * 2;
inline constexpr std::uint32_t kPlNameSize = 20;
// The per-country block of saves before version 3: 16 lines a category.
inline constexpr std::uint32_t kOldProductionBlockSize = 480;

[[nodiscard]] int allocProductionData();
int freeProductionData();
// The production block (3000 bytes, or the older 5 x 480 converted when the save version is
// below 3) and the stock (2760 bytes). 1 when both were read and installed; 0 on a short file,
// which changes nothing.
[[nodiscard]] int loadProductionData(HANDLE file);
[[nodiscard]] int saveProductionData(HANDLE file);
std::uint32_t sizeProductionData();
// Snapshot of a major power's production block (none for other countries) and the whole stock.
void snapProductionData(WORD country, int mode, int restore);

// The production lines' categories.
inline constexpr WORD kShipCategory = 0;
inline constexpr WORD kAircraftCategory = 1;
// Line accessors: country 0-4, category 0 ships / 1 aircraft, line 0-19.
// The unit type + 1 the line builds; 0 for an empty line.
WORD getPLno(WORD country, WORD category, WORD line);
void setPLno(WORD country, WORD category, WORD line, WORD value);
WORD getPLday(WORD country, WORD category, WORD line);
void setPLday(WORD country, WORD category, WORD line, WORD days);
// Ordered count of a line number (the aircraft of an aircraft order).
WORD getPLnum(WORD country, WORD line);
void setPLnum(WORD country, WORD line, WORD count);
// The 20-byte cp932 name the line's ship will bear; null out of range.
BYTE* pgetPLname(WORD country, WORD line);
// Copies the name up to its terminator or 20 bytes, padding with NULs.
void setPLname(WORD country, WORD line, const BYTE* text);

// Weapon stock of a unit type: country 0 has its own row, countries 1-9 share one.
WORD getPNnum(WORD country, WORD type);
void setPNnum(WORD country, WORD type, WORD count);
// A stock of this count never runs down.
inline constexpr WORD kUnlimitedStock = 0xFFFF;
// Takes n units of the type from the stock (down to 0 at most); an unlimited stock stays as it is.
void takePNstock(WORD country, WORD type, WORD n);

// Days an order of count units of the type takes on the country's lines.
WORD compPLday(WORD country, WORD type, WORD count);
