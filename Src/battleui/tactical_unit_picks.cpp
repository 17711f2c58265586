/*
 * Handles the tactical commands that pick units: a modal picker for an aircraft's three allowed
 * entry directions, bringing air units onto the map cell by cell, launching carried aircraft,
 * listing carried divisions, and choosing a nearby carrier to embark on. pickAirEntryDirection
 * fills gAirDir's hot spots before running AirDirDialog, which reads them and ends with a spot's
 * id (direction plus 1) or 0. The embark list reuses the line-menu routines through EmbarkMenu,
 * whose keys its row drawer reads.
 */
#include "battleui/tactical_unit_picks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "battleui/map_point_units.h"
#include "battleui/tactical_side_windows.h"
#include "command/unit_selection_dialog.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/list_colours.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "strategy/command_bar.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/unit_moves.h"
#include "tactics/air_sortie.h"
#include "tactics/battle_scenes.h"
#include "tactics/unit_operations.h"

namespace {

// String resource id whose text is the file name of the direction picture.
constexpr UINT kAirDirPictureName = 1327;
// Slot of the whole-map window, which is sent kMsgTacHqRefresh after units are placed.
constexpr int kTacWholeMapSlot = 6;
// The most carriers listEmbarkCarriers counts, and the size of the key buffer chooseEmbarkCarrier
// gives it.
constexpr WORD kEmbarkCapacity = 2040;

// ---- the direction picker ----

struct AirDirState {
    std::array<HotSpot, 8> spots{};
    int count = 0;
    int hovered = -1;
    WORD country = 0;
    WORD troop = 0;
};
AirDirState gAirDir;
const StateReset kStateReset(ResetStage::Values, [] { gAirDir = AirDirState{}; });

// Direction 0–7 is allowed when one of the set spots carries id direction + 1.
bool allowed(int direction) {
    for (int i = 0; i < gAirDir.count; ++i)
        if (gAirDir.spots[static_cast<std::size_t>(i)].id == direction + 1) return true;
    return false;
}

class AirDirDialog : public PaletteDialog {
  public:
    // kAirDirAt is in the main window's client coordinates and is turned into screen coordinates
    // before the dialog is placed; without a main window it is used as it stands.
    LONG initDialog(WindowMessage&) override {
        POINT at = kAirDirAt;
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        placeDialog(own, at.x, at.y, kAirDirWidth, kAirDirHeight, 0x01 | 0x02);
        picture_ = loadBitmapFile(loadResString(kAirDirPictureName));
        return 1;
    }
    void destroyDialog() override {
        if (picture_ != nullptr) DeleteObject(picture_);
        picture_ = nullptr;
    }
    // Covers the mark of each disallowed direction with the panel colour, then resets hovered so
    // the next mouse move starts tracking from none.
    void paint() override {
        if (picture_ != nullptr)
            blitBitmap(0, 0, picture_, 0, 0, kAirDirWidth, kAirDirHeight);
        else
            fillWinBack(0, 0, kAirDirWidth, kAirDirHeight);
        for (int d = 0; d < 8; ++d)
            if (!allowed(d)) {
                const POINT p = kAirDirPlaces[static_cast<std::size_t>(d)];
                fillBox(p.x, p.y, kAirDirMark, kAirDirMark, kDialogPanel);
            }
        gAirDir.hovered = -1;
    }
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message != WM_MOUSEMOVE) return 0;
        PaletteDrawing drawing(own);
        gAirDir.hovered = trackHotSpot(gAirDir.count, gAirDir.spots.data(), POINT{getMsgX(msg), getMsgY(msg)},
                                       0, 0, gAirDir.hovered);
        return 0;
    }
    // A click on a spot ends the dialog with that spot's id, and a click elsewhere keeps it open;
    // right click and close end it with 0.
    LONG onLButtonDown(WindowMessage& msg) override {
        int hit = -1;
        {
            PaletteDrawing drawing(own);
            hit = trackHotSpot(gAirDir.count, gAirDir.spots.data(), POINT{getMsgX(msg), getMsgY(msg)}, 0, 0,
                               gAirDir.hovered);
            gAirDir.hovered = hit;
        }
        if (hit >= 0) closeWindow(*this, gAirDir.spots[static_cast<std::size_t>(hit)].id);
        return 1;
    }
    LONG onRButtonDown(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }

  private:
    HBITMAP picture_ = nullptr;
};

DialogTemplate airDirTemplate() {
    DialogTemplate t;
    t.id = kAirDirDialog;
    t.style = WS_POPUP | DS_MODALFRAME;
    t.width = kAirDirWidth;
    t.height = kAirDirHeight;
    return t;
}
const DialogTemplateRegistration gAirDirTemplate{airDirTemplate()};

// ---- the air command ----

struct EnemyInSight {
    bool present = false;
    WORD country = 0;
    WORD speaker = kNoSceneSpeaker;
};

// 1 while a troop of the player's has not entered the battle; the first troop of country 1 or 2
// not at peace with the player goes to enemy.
bool playerTroopsOutside(EnemyInSight& enemy) {
    bool outside = false;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c == 0 && checkTDnonEnter(c, t) != 0) outside = true;
        if ((c == 1 || c == 2) && getCDdiplo(0, c) != 0 && !enemy.present)
            enemy = EnemyInSight{true, c, getTDadmiral(c, t)};
    }
    return outside;
}

// ---- the embark list ----

struct EmbarkMenu : LineMenuDesc {
    std::vector<WORD> keys;
};

void paintEmbarkHeader(LineMenuDesc* d) {
    fillWinBack(0, 0, d->width, d->height);
    drawBevelFrame(7, 7, 7 + 200, 7 + (d->height - 8), kPanelDark, kPanelLight);
    fillBox(8, 8, 192, d->height - 16, kDialogPanel);
}

// Draws visibleRows lines of 16 pixels from firstRow; lines past the keys get only background and
// rule. The flag is drawn only while the ShipTest progress flag is clear.
void drawEmbarkRows(LineMenuDesc* d, int) {
    const auto* menu = static_cast<EmbarkMenu*>(d);
    for (int r = 0; r < d->visibleRows; ++r) {
        const std::size_t row = static_cast<std::size_t>(d->firstRow + r);
        const int x = d->rowX, y = d->firstRowY + 16 * r;
        fillBox(x, y, 192, 16, kDialogPanel);
        drawLine(x, y + 15, x + 191, y + 15, kRowRule);
        if (row >= menu->keys.size()) continue;
        const WORD c = unitKeyCountry(menu->keys[row]), t = unitKeyIndex(menu->keys[row]);
        if (checkUDfGlobal(ProgressFlag::ShipTest) == 0) drowFlag(x + 16, y + 2, c);
        drawTextN(x + 32, y, reinterpret_cast<const char*>(pgetTDsName(c, t)), kPaletteWhite,
                  static_cast<int>(kTroopNameSize));
    }
}

constexpr HotSpot kEmbarkRowSpot{0, 0, 191, 15, 3, 0, 0, 0, 0};

} // namespace

// Wraps any heading into 0–7, negatives included, and returns it with its two neighbours: heading
// 0 gives {7, 0, 1}, and heading -1 becomes 7 and gives {6, 7, 0}.
std::array<int, 3> allowedAirDirections(int heading) {
    const int h = ((heading % 8) + 8) % 8;
    return {(h + 7) % 8, h, (h + 1) % 8};
}

// gAirDir must be filled before the dialog runs, since its paint and clicks read it. Returns the
// direction 0–7, or -1 when the dialog is cancelled; a runDialog result of -1 aborts the game.
int pickAirEntryDirection(HWND parent, WORD country, WORD troop) {
    gAirDir = AirDirState{};
    gAirDir.country = country;
    gAirDir.troop = troop;
    for (int d : allowedAirDirections(getTDfDirection(country, troop))) {
        const POINT p = kAirDirPlaces[static_cast<std::size_t>(d)];
        setHotSpot(&gAirDir.spots[static_cast<std::size_t>(gAirDir.count++)], p.x, p.y, kAirDirMark,
                   kAirDirMark, 3, d + 1, 0, 0, 0);
    }
    AirDirDialog dialog;
    const LONG result = runDialog(dialog, parent, kAirDirDialog);
    if (result == -1) abortGameOnError();
    return result > 0 ? static_cast<int>(result) - 1 : -1;
}

// Repeats until the player picks no units or no troop of the player's is still outside. The
// direction comes from the first picked unit's heading, a cancelled direction asks for units
// again, and only country 0's picks are placed. Always returns 1.
int bringOnAirUnits(HWND parent) {
    std::vector<WORD> picked(kUnitSelectListCapacity);
    bool discs = false;
    EnemyInSight enemy;
    for (;;) {
        const int n = selectTacUnitsAtCell(parent, 128, 32, picked.data());
        if (n <= 0) break;
        const int direction =
            pickAirEntryDirection(parent, unitKeyCountry(picked[0]), unitKeyIndex(picked[0]));
        if (direction < 0) continue;
        WORD lastC = 0, lastT = kNoTroopNumber;
        for (int i = 0; i < n; ++i) {
            const WORD c = unitKeyCountry(picked[static_cast<std::size_t>(i)]);
            const WORD t = unitKeyIndex(picked[static_cast<std::size_t>(i)]);
            if (c != 0) continue;
            placeTacTroop(c, t, static_cast<WORD>(direction));
            if (getUDnoMark(getTDnoUnit(c, t)) == kDiscAircraftMark) discs = true;
            lastC = c;
            lastT = t;
        }
        if (lastT != kNoTroopNumber) {
            WORD at[2] = {0, 0};
            getTDposition(lastC, lastT, at);
            // Positions are divided by 8 before the view scrolls, so a unit at (800, 400) scrolls
            // it to point (100, 50).
            scrollViewToPoint(POINT{at[0] / 8, at[1] / 8}, 1);
        }
        if (HWND whole = getWindowHandle(kTacWholeMapSlot)) PostMessageA(whole, kMsgTacHqRefresh, 0, 0);
        notifyTacListAll();
        if (!playerTroopsOutside(enemy)) {
            refreshCommandBar(0);
            break;
        }
    }
    // The sighting scene plays once, after the loop, and only when a disc-marked aircraft was
    // placed and an enemy was found.
    if (discs && enemy.present) showDiscAircraftSighting(0, enemy.country, enemy.speaker);
    return 1;
}

void sortieCarriedAircraft(HWND parent, int x, int y, WORD country, WORD troop) {
    std::vector<WORD> picked(kUnitSelectListCapacity);
    const int n = selectAirSortieUnits(parent, x, y, country, troop, picked.data());
    // A refused take-off shows its own notice.
    for (int i = 0; i < n; ++i)
        (void)launchAirUnit(unitKeyCountry(picked[static_cast<std::size_t>(i)]),
                            unitKeyIndex(picked[static_cast<std::size_t>(i)]));
}

// On a take-off result of 1 the unit is set to stand by and its target is cleared; any result is
// returned unchanged.
int launchAirUnit(WORD country, WORD troop) {
    const int started = takeoffTDairUnit(country, troop, 1);
    if (started == 1) {
        applyTDoperation(country, troop, kOpStandBy);
        clrTDtarget(country, troop);
    }
    return started;
}

void showCarriedDivisions(HWND parent, int x, int y, WORD country, WORD troop) {
    std::vector<WORD> picked(kUnitSelectListCapacity);
    selectCarriedDivisions(parent, x, y, country, troop, picked.data());
}

// Counts entered troops of the same country whose unit type has the embark-carrier flag, whose
// position differs by less than kEmbarkReach on both axes, and for which listTDcarried with 1
// returns 0. keys may be null to count only, and counting stops at kEmbarkCapacity.
int listEmbarkCarriers(WORD country, WORD troop, WORD* keys) {
    WORD from[2] = {0, 0};
    getTDposition(country, troop, from);
    std::vector<WORD> carried(kUnitSelectListCapacity);
    int n = 0;
    const WORD count = getTTTtroopCount();
    for (WORD i = 0; i < count && n < kEmbarkCapacity; ++i) {
        WORD c = 0, t = 0;
        getTTTtroop(i, &c, &t);
        if (c != country || checkTDenter(c, t) != 1) continue;
        if ((getUDfCarrier(getTDnoUnit(c, t)) & kEmbarkCarrierFlag) == 0) continue;
        WORD at[2] = {0, 0};
        getTDposition(c, t, at);
        // The WORD coordinates are promoted to int, so a position of 10 against 14 gives −4, whose
        // absolute value is 4.
        if (std::abs(at[0] - from[0]) >= kEmbarkReach || std::abs(at[1] - from[1]) >= kEmbarkReach) continue;
        if (listTDcarried(c, t, carried.data(), 1) != 0) continue;
        if (keys != nullptr) keys[n] = makeUnitKey(c, t);
        ++n;
    }
    return n;
}

// Returns 0 when no carrier is near or the menu is cancelled. Otherwise it loads the troop onto
// the chosen carrier's troop number, which is of the same country because the list keeps only that
// country. It clears an overrun mark first, sets the carried flag and returns 1.
int chooseEmbarkCarrier(HWND parent, int x, int y, WORD country, WORD troop) {
    EmbarkMenu menu{};
    menu.keys.assign(kEmbarkCapacity, 0);
    const int n = listEmbarkCarriers(country, troop, menu.keys.data());
    if (n <= 0) return 0;
    // keys is trimmed to n so drawEmbarkRows leaves lines past the last carrier blank.
    menu.keys.resize(static_cast<std::size_t>(n));
    setBattleListRows(menu, x, y, kEmbarkListWidth, kEmbarkListHeight, 6, n, &kEmbarkRowSpot);
    menu.paint = paintEmbarkHeader;
    menu.drawItems = drawEmbarkRows;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    if (chosen < 0 || chosen >= n) return 0;
    const WORD carrier = unitKeyIndex(menu.keys[static_cast<std::size_t>(chosen)]);
    if (checkTDarmyOverrun(country, troop) == 1) clearTDarmyOverrun(country, troop);
    loadTDonCarrier(country, troop, carrier);
    setTDfCarry(country, troop);
    return 1;
}
