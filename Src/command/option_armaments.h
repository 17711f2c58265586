// The option-armament lists of the order dialogs, which offer the optional loads of an air unit's
// type (weapon slots 2 to 6) with the load it carries marked.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

// An entry of an option-armament list: the weapon slot, with this bit on the slot in use.
inline constexpr WORD kArmamentInUse = 0x8000;
inline constexpr int kArmamentSlotCount = 5;

// The slots 2-6 of the unit type that hold an armament, in slot order, the slot in use marked;
// the number of entries.
int listOptionArmaments(WORD unitType, WORD slotInUse, std::span<WORD, kArmamentSlotCount> entries);

// The list of the troop's type, centred on the main window (x and y are not used): the chosen entry
// or -1. A type without optional loads says so and gives -1. In the tactical mode a slot other than
// the one in use asks first, as re-arming takes an hour; "no" keeps the list open.
int selectOptionArmament(HWND owner, int x, int y, WORD country, WORD troop);
// The same for a group of the unit selection's grouped air view, named by its unit type: the slot
// in use is the group's (position and country are not used).
int selectGroupOptionArmament(HWND owner, int x, int y, WORD country, WORD unitType, WORD groupType);
