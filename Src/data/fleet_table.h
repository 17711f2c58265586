// Fleet table: 16 fleets of 57 bytes for each of the major powers 0 to 4.
#pragma once

#include "platform/win/types.h"

// Status bit 0x01: 1 when the fleet exists.
BYTE checkFDexistence(WORD country, WORD fleet);
// Commander number + 1 of the fleet's admiral; 0 for none.
BYTE getFDnoAdmiral(WORD country, WORD fleet);
