// The reference-ship list "参照艦船": a modal dialog of the player's designs by class, from which
// the design menu takes a design to start from or one to delete.
#pragma once

#include <vector>

#include "platform/win/types.h"

inline constexpr int kDesignMenuDialog = 237;
inline constexpr int kDesignMenuOk = 1257;
inline constexpr int kDesignMenuCancel = 1258;
inline constexpr int kDesignMenuDetail = 1259;
inline constexpr int kDesignMenuCombo = 1260;
inline constexpr int kDesignMenuList = 1261;
inline constexpr int kDesignMenuWidth = 144;
inline constexpr int kDesignMenuHeight = 212;
inline constexpr int kDesignMenuRows = 10;
inline constexpr WORD kNoDesignChosen = 65535;

// The class rows (0 carriers - 4 submarines) that have a design to list; listAll 0 lists only
// designs not in use.
std::vector<WORD> listDesignClasses(BYTE listAll);
// The records of a class row's listable designs, in record order.
std::vector<WORD> listClassDesigns(WORD classRow, BYTE listAll);
// The class's name in the combo box (UTF-8).
const char* designClassName(WORD classRow);

// Every player design listed: the chosen record, or 65535.
WORD runReferenceShipList(HWND parent);
// Only designs not in use listed: the chosen record, or 65535.
WORD runDeleteShipList(HWND parent);
