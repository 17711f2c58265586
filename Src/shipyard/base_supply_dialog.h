// The base supply dialog ("基地情報"): what lies at a base and the doors to its replenishment,
// embarking, its fleets' fuel, repair and refit, and its buildings.
#pragma once

#include "platform/win/types.h"

inline constexpr int kSupplyDialogTemplate = 253;
inline constexpr int kSupplyDialogWidth = 248;
inline constexpr int kSupplyDialogHeight = 156;

// The dialog's buttons.
enum SupplyButtonId : int {
    kSupplyShips = 1171,
    kSupplyAircraft = 1176,
    kSupplyDivisions = 1186,
    kSupplyTransports = 1185,
    kSupplyStockpile = 1190,
    kSupplyStatus = 1189,
    kSupplyEmbark = 1188,
};

// The dialog for the base (fromMap 1 places it beside the base on the map view); the base becomes
// the supply dialog's base first. 1 for every ending; a dialog that cannot be made ends the game.
int openSupplyDialogFromMap(HWND parent, WORD base, LPARAM fromMap);
int openSupplyDialog(HWND parent, WORD base, LPARAM fromMap);
// The base whose supply dialog was opened last: the fleets and squadrons there are the ones its
// lists act on. 225 before any.
WORD getSupplyDialogBase();
void setSupplyDialogBase(WORD base);
// Lays the buttons out (first 1) or enables them again, applies the button rules and shows the
// counts anew; nothing for a window that is not the open dialog.
void refreshSupplyDialog(HWND dialog, int first);

// Whether the base's figures may be shown: the player's and his allies' bases, any base while the
// developer key is held.
bool supplyDetailsVisible(WORD base);

// Which buttons work, by the details shown, the day step and the base's buildings.
struct SupplyButtons {
    bool ships = false;
    bool aircraft = false;
    bool divisions = false;
    bool transports = false;
    bool stockpile = false;
    bool embark = false;
    bool status = true;
};
SupplyButtons supplyButtonRules(WORD base, bool detailsVisible);

// What lies at the base, as the dialog counts it.
struct SupplyCounts {
    DWORD ships = 0;
    DWORD aircraft = 0;
    DWORD divisions = 0;
    DWORD transports = 0;
    DWORD stockpile = 0;
};
SupplyCounts countSupplyBase(WORD base);

// Where the dialog's client area goes in the main window's client area when opened from the map:
// beside the base, on the side of the view's middle away from it (the map wraps at 800 cells).
// view: origin and size in cells.
POINT supplyDialogPlace(WORD base, int viewX, int viewY, int viewWidth, int viewHeight);
