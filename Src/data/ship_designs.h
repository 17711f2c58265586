// The player's ship designs: 64 records of 3,158 bytes, record n belonging to the user-designed
// unit type 525 + n, and the questions the design menu asks of them. The reference-ship list
// dialog comes with the ship-design mode.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

inline constexpr std::uint32_t kShipDesignCount = 64;
inline constexpr std::uint32_t kShipDesignSize = 3158;
inline constexpr std::uint32_t kShipDesignTableSize = kShipDesignCount * kShipDesignSize;
inline constexpr std::uint32_t kShipDesignNameSize = 20;
inline constexpr std::uint32_t kShipDesignPartsSize = 3120;
inline constexpr WORD kShipDesignGroups = 7;
inline constexpr WORD kFirstDesignType = 525;
// The hull byte of a free record.
inline constexpr BYTE kFreeHull = 255;
inline constexpr BYTE kHullKinds = 32;

// The table, every record cleared; 0 when memory is short (start-up then stops).
[[nodiscard]] int allocShipDesigns();
// 0 when there was no table.
int freeShipDesigns();
// Every record zeroed with hull 255.
void clearShipDesigns();
// The 202,112 bytes raw; 1 when written, 0 when a write failed.
[[nodiscard]] int saveShipDesigns(HANDLE file);
// Reads the same; the table changes only when the whole block read and every record's hull is a
// hull kind or free and its armour 0-15. 0 otherwise.
[[nodiscard]] int loadShipDesigns(HANDLE file);
// 202,112.
std::uint32_t getShipDesignsSize();
// Record n; null when the table is absent or n is past it.
BYTE* getShipDesign(WORD n);

// Field accessors of record n (0-63). Out of range they report and change nothing; getters give 0.
BYTE getShipDesignHull(WORD n);
void setShipDesignHull(WORD n, BYTE hull);
BYTE getShipDesignArmour(WORD n);
void setShipDesignArmour(WORD n, BYTE armour);
// 20 name bytes out of / into the record.
void copyShipDesignName(WORD n, BYTE* out);
void setShipDesignName(WORD n, const BYTE* name);
// 3,120 part bytes out of / into the record.
void copyShipDesignParts(WORD n, BYTE* out);
void setShipDesignParts(WORD n, const BYTE* parts);
// Torpedoes carried by armament group k (0-6).
WORD getShipDesignTorpedoLoad(WORD n, WORD k);
void setShipDesignTorpedoLoad(WORD n, WORD k, WORD load);
BYTE getShipDesignElectronics(WORD n);
void setShipDesignElectronics(WORD n, BYTE bits);
// Record n zeroed with hull 255 (its user type was deleted).
void clearShipDesign(WORD n);

// A player design: a record in use whose unit type belongs to country 0.
BYTE hasPlayerDesign();
// 1 when some player design's type is not in use (may be deleted).
BYTE hasDeletableDesign();
// 0 when a ship production line of country 0 builds the type or a troop of country 0 is of it.
BYTE isDesignTypeUnused(WORD type);
// Class rows: 0 carriers, 1 battleships, 2 cruisers, 3 destroyers, 4 submarines.
inline constexpr WORD kDesignClassCount = 5;
// 1 when a player design has a hull of the class; listAll 0 counts only designs not in use.
BYTE classHasDesigns(WORD classRow, BYTE listAll);
// 1 when record n is a player design of the class that a list shows (listAll 0: only one not in
// use).
BYTE isDesignOfClass(WORD n, WORD classRow, BYTE listAll);
