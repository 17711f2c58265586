// The selections of the design screen: the popup menus that put a part in the player's hand
// (armament, machinery, superstructure and electronics), the protection setting, and the torpedo
// and machine-gun loads asked for by number.
#pragma once

#include <span>

#include "platform/win/types.h"
#include "shipyard/design_parts.h"

struct DesignMenuRow {
    const char* label; // UTF-8
    BYTE value;        // put into the code field being chosen
    WORD threshold;    // the technology points the row needs
};

// Whether country 0's technology points reach the threshold; in game phase 8 every threshold
// counts as 0.
bool designTechReaches(WORD threshold);
// Bit 31 - i enables row i when the row's value in field `field` of `base` gives a code some row
// of the hull's part list matches, and the points reach the row's threshold.
DWORD setMenuPlaceMask(const PartCode& base, WORD field, std::span<const DesignMenuRow> rows);
// Bit 31 - i enables row i when the points reach its threshold.
DWORD setMenuAffordMask(std::span<const DesignMenuRow> rows);

// Command 1129: the protection setting of the working design from a menu of sixteen.
void setProtection();
// Before each new selection: the torpedo load of the group of the part last in hand (surface ships,
// kinds 4 and 24), first lowered to what its mounts hold, then asked for.
void askTorpedoLoad(const PartCode& lastInHand);
// A submarine's machine guns of armament group `group`, asked for as a count; 0 removes them.
void askGunLoad(BYTE group);
// The most machine guns a submarine hull carries in one group.
BYTE submarineGunLimit(BYTE hullKind);

// Commands 1126-1128: true when a part was chosen; it is then in `inHand`.
bool selectArmament(PartCode& inHand);
bool selectMachinery(PartCode& inHand);
bool selectSuperstructure(PartCode& inHand);
