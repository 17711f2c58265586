// The weapon list ("兵器リスト"): the unit types the player knows of, by country and class, sortable
// by speed, range or endurance; a row opens the type's detail window.
#pragma once

#include <vector>

#include "platform/win/types.h"

inline constexpr int kWeaponListDialog = 201;
inline constexpr int kWeaponListCountryCombo = 1037;
inline constexpr int kWeaponListClassCombo = 1167;
// The sort buttons: kind order, speed, range, endurance.
inline constexpr int kWeaponListFirstSort = 146;
inline constexpr int kWeaponListSortCount = 4;
inline constexpr int kWeaponListRows = 10;
inline constexpr BYTE kWeaponListClassCount = 9;
inline constexpr BYTE kNoWeaponListClass = 9;

// The list class (0-8) of a unit kind, kNoWeaponListClass for none.
BYTE weaponListClassOf(BYTE kind);
// The types of the country and class the player knows of and that are in service, ascending.
std::vector<WORD> listWeaponTypes(WORD country, BYTE classIndex);
// The classes with at least one listed type for the country, in class order.
std::vector<BYTE> listWeaponClasses(WORD country);
// Sorts ascending by the key (1 speed, 2 range, 3 endurance) while its bit is in the mask; by kind,
// entry value and type number otherwise.
void sortWeaponList(std::vector<WORD>& list, int key, BYTE mask);
// The range the sort uses: fuel × 10 / consumption in 16 bits, 65535 for unlimited fuel.
WORD weaponListRange(WORD type);
// The first shown row after the type at index is brought into view.
int weaponListFirstRowFor(int index, int firstRow, int count);

// Opens the list over the parent (modal) and returns when it closes.
void runWeaponList(HWND parent);
