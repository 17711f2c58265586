// Commander table: 23 commanders of 25 bytes, the fleet each leads and their portraits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

inline constexpr WORD kCommanderCount = 23;
inline constexpr std::uint32_t kCommanderRecordSize = 25;
inline constexpr std::uint32_t kCommanderTableSize = kCommanderCount * kCommanderRecordSize;
// Portraits in the strip, one per message speaker.
inline constexpr int kPortraitCount = 41;
inline constexpr int kPortraitSize = 80;

[[nodiscard]] int allocCommanderData();
int freeCommanderData();
// Raw 575-byte block at the file's current position. load gives 1 when it was read whole (the
// table is then replaced), 0 when it was short (the table is left as it was).
[[nodiscard]] int loadCommanderData(HANDLE file);
[[nodiscard]] int saveCommanderData(HANDLE file);
std::uint32_t sizeCommanderData();
// Whole-table snapshot: mode 1 takes it, any other mode drops it, restoring it when restore is 1.
void snapCommanderData(int mode, int restore);

// Status 0-4 in bits 0-2 of byte 0; 3 marks a commander who is lost.
BYTE getADstatus(WORD no);
void setADstatus(WORD no, BYTE status);
inline constexpr BYTE kCommanderLost = 3;
// Admiral rank, bit 7 of byte 0: set once, never cleared.
BYTE checkADadmiral(WORD no);
void setADadmiral(WORD no);
BYTE getADnoCountry(WORD no);
// The 16-byte cp932 name (not terminated); null out of range.
BYTE* pgetADname(WORD no);
inline constexpr std::size_t kCommanderNameSize = 16;
// The bytes of a name the lists and messages show.
inline constexpr int kCommanderNameBytes = 12;
BYTE getADtype(WORD no);
BYTE getADadjShip(WORD no);
BYTE getADadjLand(WORD no);
BYTE getADadjAir(WORD no);
BYTE getADadjSab(WORD no);
BYTE getADadjAvoid(WORD no);
BYTE getADspecial(WORD no);

// The fleet of the commander's country whose admiral the commander is; 16 for none.
WORD searchADnoFleet(WORD no);
// searchADnoFleet's answer for a commander who leads no fleet.
inline constexpr WORD kNoFleetLed = 16;

// Draws portrait `person` (0-40) at (x, y) on the current drawing surface, framed when framed is 1.
void drowADgraph(int x, int y, WORD person, int framed);
