// The computer countries' choice of what an empty production line builds: transports on ship line
// 19 while the stock is short, else a ship or aircraft type the country makes, that its technology
// admits and that suits the line, ordered when the country's points allow.
#pragma once

#include <array>

#include "platform/win/types.h"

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
