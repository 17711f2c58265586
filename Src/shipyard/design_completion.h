// A finished design becomes a user unit type: its 130-byte unit record written from the working
// design and its figures (kind, name, costs, machinery, speeds, protection, aircraft and the weapon
// slots of its armament groups), its picture record built and the design kept in its record.
#pragma once

#include <span>

#include "data/unit_types.h"
#include "platform/win/types.h"
#include "shipyard/design_readout.h"

// The armament number + 1 a weapon slot names for a gun of the grade (calibre 80 cm down to
// 10 cm) and barrel step (45 to 65 calibres); 0 when there is no such gun.
WORD designGunArmament(BYTE grade, BYTE barrel);

// The unit kind a hull kind makes (130 carriers ... 32 submarines).
BYTE designUnitKind(BYTE hullKind);

// Fills the weapon slots (+74, eight bytes each) of a unit record from the design's armament
// groups, in group order, filled slots only.
void writeDesignWeaponSlots(const WorkingDesign& design, std::span<BYTE, kUnitRecordSize> record);
// The whole unit record of the design (zeroed first). techPoints decides a submarine's diving
// figures; `request` marks a type designed for an ally's request.
void writeDesignUnitRecord(const WorkingDesign& design, const DesignFigures& figures, DWORD techPoints,
                           bool request, std::span<BYTE, kUnitRecordSize> record);

// Design record n of user type 525 + n takes the working design: hull kind, name, parts,
// protection, electronics and the seven torpedo loads.
void storeDesignRecord(WORD type);
// The working design becomes unit type `type` (525-588): picture record, design record, unit
// record; the type is known, and usable at once only with the developer key held.
void completeDesign(WORD type);
