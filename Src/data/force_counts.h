// The force counters that the country information page shows and that intelligence records.
#pragma once

#include "platform/win/types.h"

// Aircraft of the country: its stock of every aircraft type it makes, and the strength of its
// existing aircraft units.
DWORD countCDaircraft(WORD country);
// Transports of the country: its stock of its transport type, the strength of its existing
// transport units and the transport capacity of the bases it holds.
WORD countCDtransports(WORD country);
// The summed strength of the country's existing surface ships and submarines, transports aside.
WORD countCDwarships(WORD country);
// Men of the country under arms: the first-section endurance of its existing divisions.
DWORD sumCDgroundStrength(WORD country);
