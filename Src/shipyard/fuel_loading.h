// The fuel loading window: transport fuel moved between one fleet or squadron and the stock of the
// base it lies at, in decimal steps, and taken over on 決定.
#pragma once

#include <array>

#include "Class/palette_dialog.h"
#include "platform/win/types.h"

// The window's buttons: everything aboard, a step aboard, a step ashore, everything ashore,
// accept and cancel.
enum FuelButtonId : int {
    kFuelAllAboard = 400,
    kFuelStepAboard = 401,
    kFuelStepAshore = 402,
    kFuelAllAshore = 403,
    kFuelAccept = 404,
    kFuelCancel = 405,
};
inline constexpr int kFuelWindowWidth = 416;
inline constexpr int kFuelWindowHeight = 80;
// The decimal places of the six-character figures, 0 the hundred-thousands; none selected.
inline constexpr BYTE kFuelPlaces = 6;
inline constexpr BYTE kNoFuelPlace = 255;
// The most a base's stock takes in from the ships.
inline constexpr DWORD kFuelStockLimit = 60000;
inline constexpr std::size_t kFuelUnitCapacity = 36;

// What the window edits: the ships counted, their fuel and capacity summed, the base's stock.
struct FuelLoad {
    std::array<WORD, kFuelUnitCapacity> units{}; // UnitKeys
    WORD unitCount = 0;
    WORD country = 0;
    WORD number = 0;
    BYTE isSquadron = 0;
    WORD base = 0;
    DWORD carried = 0;
    DWORD capacity = 0;
    DWORD stock = 0;
    DWORD stockLimit = kFuelStockLimit;
    BYTE placeCarried = kFuelPlaces - 1;
    BYTE placeStock = kNoFuelPlace;
};

// The fleet's or squadron's ships (key country << 12 | number, 0x100 for a squadron) whose fuel is
// not unlimited, their transport fuel and its capacity, and the base's stock.
FuelLoad gatherFuelLoad(WORD key, WORD base);
// One of the arrow buttons 400-403; the step buttons move the carried figure's selected place.
void pressFuelButton(FuelLoad& load, int id);
// A click in the window's client area: on a digit of the carried figure it selects that place.
void clickFuelFigure(FuelLoad& load, int x, int y);
// 決定: the fleet or squadron marked as supplied, the base's stock set, every ship resupplied there
// and the carried fuel spread over the ships by their share of the capacity.
void acceptFuelLoad(const FuelLoad& load);
// True when the place of the value's six-character figure is a leading blank.
bool fuelPlaceIsBlank(DWORD value, BYTE place);

// The caller makes the window, runs it and destroys it.
class FuelLoadWindow : public PaletteDialog {
  public:
    LONG onClose(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onDrawItem(WindowMessage& msg) override;
    LONG onCommand(WindowMessage& msg) override;

    FuelLoad load;
    POINT at{0, 0};

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void destroyDialog() override;
    void paint() override;

  private:
    HBITMAP faces_ = nullptr;
};

// Runs the window modally for the fleet or squadron (key country << 12 | number, with 0x100 for a
// squadron) at the base, at (x, y) of the screen (both 0: a quarter inside the owner); 1.
LONG runFuelLoadWindow(FuelLoadWindow& window, HWND owner, WORD key, WORD base, int x, int y);
