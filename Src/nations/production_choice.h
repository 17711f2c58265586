// The computer countries' choice of what an empty production line builds: transports on ship line
// 19 while the stock is short, else a ship or aircraft type the country makes, that its technology
// admits and that suits the line, ordered when the country's points allow.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/win/types.h"

// Lines 0-15 may build a type; the higher lines never have one.
inline constexpr WORD kLinesWithTypes = 16;

// Lines a type of the unit kind may be built on, as bits 0-15 (lines 16-19 never have one): ship
// kinds (surface and submarine) for ship lines, aircraft kinds for aircraft lines; 0 for a kind of
// the other family or one built on no line.
WORD shipLineMask(BYTE kind);
WORD aircraftLineMask(BYTE kind);

// The ship line that builds transports, and the stock at which it stops doing so.
inline constexpr WORD kTransportLine = 19;
inline constexpr WORD kTransportStockWanted = 1000;
// c points a country keeps after a ship or aircraft order.
inline constexpr DWORD kKeptCPoints = 20000;

// The name a computer's ship order gives its ship: the type's 20-byte name with each "型" and "級"
// turned into a full-width space, its length kept.
std::array<BYTE, 20> compShipOrderName(WORD type);

// Offers the empty line (kind 0 ships, 1 aircraft) of a major computer country an order; the line
// stays empty when nothing suits it or the points fall short. Always 1.
int chooseCompProduct(WORD country, WORD kind, WORD line);

// The types on each line of each family, read from the unit table once for a run of choices (a
// day's development phase) instead of once for every empty line. While one lives,
// chooseCompProduct takes its candidates from it, in the same order, so the types' kinds must not
// change meanwhile. They nest; the one made last is the one used.
class CompProductLineTypes {
  public:
    CompProductLineTypes();
    ~CompProductLineTypes();
    CompProductLineTypes(const CompProductLineTypes&) = delete;
    CompProductLineTypes& operator=(const CompProductLineTypes&) = delete;
    // The ship (or aircraft) types of the line, in type order; empty for lines without types.
    std::span<const WORD> types(bool ships, WORD line) const;

  private:
    std::array<std::vector<WORD>, kLinesWithTypes> ship_;
    std::array<std::vector<WORD>, kLinesWithTypes> aircraft_;
    const CompProductLineTypes* outer_ = nullptr;
};
