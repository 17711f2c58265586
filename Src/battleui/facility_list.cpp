/*
 * Shows one building of the battle base in a small palette dialog, and lists every standing
 * building of a base in a line menu. showBuildingInfo fills the file-wide InfoState before it runs
 * the dialog, and the dialog's init, paint and command handlers read that state. The facility list
 * keeps its rows in a FacilityMenu on the caller's stack, and the menu callbacks reach it by
 * casting the LineMenuDesc pointer they receive. Both windows format durability through
 * buildingDurability. Two reset hooks destroy a leftover dialog and then clear the shared state.
 */
#include "battleui/facility_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Class/palette_dialog.h"
#include "Class/window_handles.h"
#include "battleui/tactical_unit_picks.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"

namespace {

// Bounds on the info dialog's position in main-window client coordinates, applied by
// placeBuildingInfo before any placement.
constexpr int kInfoRight = 480;
constexpr int kInfoBottom = 288;
// A current endurance at or above this switches both printed numbers from four-digit to five-digit
// columns.
constexpr WORD kWideFrom = 10000;
// The most carried-unit keys read for one building; the count that listTDcarried returns is
// clamped to this so the loop never reads past the buffer.
constexpr WORD kHolderCapacity = 2040;
constexpr std::size_t kNameBytes = 32;
constexpr HotSpot kFacilityRowSpot{0, 0, 271, 15, 3, 0, 0, 0, 0};

// showBuildingInfo writes this and the dialog's handlers read it, so it must be complete before
// the dialog runs; dialog holds the open window's handle until destroyDialog clears it.
struct InfoState {
    HWND dialog = nullptr;
    int x = 0;
    int y = 0;
    WORD base = 0;
    WORD building = 0;
    bool friendly = false;
    bool sortie = false;
};
InfoState gInfo;

// Derived from LineMenuDesc so that the paint, row and hook callbacks, which receive only the base
// pointer, can cast back to reach the base and its rows.
struct FacilityMenu : LineMenuDesc {
    WORD base = 0;
    std::vector<FacilityRow> rows;
};
// Points at the menu on showFacilityList's stack only while selectLineMenu runs, and is null
// otherwise.
FacilityMenu* gFacilityMenu = nullptr;

// The window stage destroys a still-open info dialog; the value stage then zeroes the dialog state
// and drops the list pointer.
const StateReset kWindowReset(ResetStage::Windows, [] {
    if (gInfo.dialog != nullptr && IsWindow(gInfo.dialog)) DestroyWindow(gInfo.dialog);
});
const StateReset kStateReset(ResetStage::Values, [] {
    gInfo = InfoState{};
    gFacilityMenu = nullptr;
});

// The wide string is two characters longer than the narrow one, so the callers pass a wideX that
// is 8 smaller than narrowX.
void drawDurability(WORD base, WORD b, int x, int narrowX, int wideX, int y) {
    bool wide = false;
    const std::string text = buildingDurability(base, b, &wide);
    drawText(x + (wide ? wideX : narrowX), y, text.c_str(), kPaletteWhite);
}

class BuildingInfoDialog : public PaletteDialog {
  public:
    LONG initDialog(WindowMessage&) override {
        // Recorded so that getBuildingInfoDialog can return the open window.
        gInfo.dialog = own;
        // gInfo holds main-window client coordinates; they become screen coordinates when a main
        // window exists, and are used unchanged otherwise.
        POINT at{gInfo.x, gInfo.y};
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        // The client takes the size asked; the frame and caption are added to it.
        placeDialog(own, at.x, at.y, kBuildingInfoWidth, kBuildingInfoHeight, kPlaceClientSize | 0x80);
        // The sortie button is enabled only when showBuildingInfo found the base friendly and the
        // building a kind that holds aircraft.
        HWND sortie = GetDlgItem(own, kBuildingSortieButton);
        MoveWindow(sortie, 96, 62, 52, 18, FALSE);
        EnableWindow(sortie, gInfo.sortie ? TRUE : FALSE);
        return 1;
    }
    void destroyDialog() override { gInfo.dialog = nullptr; }
    void paint() override {
        const WORD base = gInfo.base;
        const WORD b = gInfo.building;
        fillWinBack(0, 0, kBuildingInfoWidth, kBuildingInfoHeight);
        drawBevelFrame(7, 7, 7 + 152, 7 + 84, kPanelDark, kPanelLight);
        fillRectTiled(8, 8, 144, 76, 1);
        drowFlag(16, 14, getBDnoCountry(base));
        char code[kBaseCodeBytes + 1] = {};
        // The buffer is one byte longer than the copied code, so the text stays terminated even
        // when the code fills every byte; a null name leaves it empty.
        if (const BYTE* name = pgetBDnamebase(base)) std::memcpy(code, name, kBaseCodeBytes);
        drawText(40, 12, code, kPaletteWhite);
        fillBox(16, 28, 128, 16, kMaroonBand);
        char name[kNameBytes] = {};
        getBdDsName(base, b, name);
        drawText(16, 28, name, kPaletteWhite);
        drawText(16, 44, sj("耐久度"), kPaletteWhite);
        drawDurability(base, b, 0, 72, 64, 44);
    }
    LONG onCommand(WindowMessage& msg) override {
        // Escape closes the window as its close box does.
        if (getCmdId(msg) == IDCANCEL) closeWindow(*this, 0);
        // The handler checks gInfo.sortie as well as the click, so a command from a disabled
        // button still sends nothing off.
        if (getCmdId(msg) == kBuildingSortieButton && getCmdNotify(msg) == BN_CLICKED && gInfo.sortie)
            sortieCarriedAircraft(own, gInfo.x, gInfo.y, gInfo.building, kBaseHolder);
        return 1;
    }
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }
};

// Registered once at static initialisation, so runDialog can build the window from
// kBuildingInfoDialog.
DialogTemplate infoTemplate() {
    DialogTemplate t;
    t.id = kBuildingInfoDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("建物情報");
    t.width = kBuildingInfoWidth;
    t.height = kBuildingInfoHeight;
    t.items.push_back(
        {"BUTTON", kBuildingSortieButton, sj("航空隊"), WS_VISIBLE | BS_OWNERDRAW, 0, 96, 62, 52, 18});
    return t;
}
const DialogTemplateRegistration gInfoTemplate{infoTemplate()};

// ---- the facility list ----

void drawFacilityHeader(LineMenuDesc* desc) {
    // The frame and the title band are sized from the menu's width and height, which
    // showFacilityList derives from the number of rows.
    const int w = desc->width;
    const int h = desc->height;
    fillWinBack(0, 0, w, h);
    drawBevelFrame(7, 7, 7 + (w - 8), 7 + (h - 8), kPanelDark, kPanelLight);
    fillBox(8, 8, w - 16, h - 16, kDialogPanel);
    fillBox(8, 14, 272, 16, kDialogTitle);
    drawText(24, 14, sj("施設名称     耐久力    待機部隊"), kPaletteWhite);
}

void drawFacilityRows(LineMenuDesc* d, int) {
    auto* menu = static_cast<FacilityMenu*>(d);
    for (std::size_t r = 0; r < menu->rows.size(); ++r) {
        const FacilityRow& row = menu->rows[r];
        const int x = menu->rowX;
        // Rows are 16 pixels apart from firstRowY. Because visibleRows equals the row count, every
        // row is drawn and none is scrolled away.
        const int y = menu->firstRowY + 16 * static_cast<int>(r);
        fillBox(x + 8, y + 8, 152, 16, kDialogPanel);
        char name[kNameBytes] = {};
        getBdDsName(menu->base, row.building, name);
        drawText(x, y, name, kPaletteWhite);
        drawDurability(menu->base, row.building, x, 88, 80, y);
        // Buildings that hold no aircraft carry -1 and show a horizontal rule in place of a count.
        if (row.aircraft >= 0) {
            char text[32] = {};
            std::snprintf(text, sizeof text, sj("航空 %3u機"), static_cast<unsigned>(row.aircraft));
            drawText(x + 176, y, text, kPaletteWhite);
        } else {
            drawLine(x + 176, y + 7, x + 255, y + 7, kPaletteWhite);
        }
    }
}

// Picking a row moves the view and the cursor but leaves the menu open; only a choice outside the
// rows, such as a negative cancel, ends it with 0.
void facilityListHook(HWND menu, int choice, LineMenuDesc* d) {
    auto* desc = static_cast<FacilityMenu*>(d);
    if (choice < 0 || choice >= static_cast<int>(desc->rows.size())) {
        EndDialog(menu, 0);
        return;
    }
    BYTE cell[2] = {0, 0};
    getBdDposition(desc->base, desc->rows[static_cast<std::size_t>(choice)].building, cell);
    scrollViewToPoint(POINT{cell[0], cell[1]}, 1);
    // Cell coordinates times 8 plus 4 give the cursor's pixel position: cell (10, 5) puts the
    // cursor at (84, 44).
    drawTacticalCursor(POINT{cell[0] * 8 + 4, cell[1] * 8 + 4}, 3);
    // Posted rather than sent, so the menu lays itself out again after this hook returns.
    PostMessageA(menu, kMenuLayoutMessage, 0, 0);
}

} // namespace

POINT placeBuildingInfo(int x, int y) {
    // Each coordinate is clamped on its own: (500, -3) becomes (480, 0).
    return POINT{std::clamp(x, 0, kInfoRight), std::clamp(y, 0, kInfoBottom)};
}

int buildingBaseFriendly(WORD base) {
    // The override key makes every base friendly, whatever its owner.
    if (checkOverrideKey() != 0) return 1;
    const BYTE owner = getBDnoCountry(base);
    if (owner == 0) return 1;
    // Owner 0 counts as the player's own. Any other owner must have an index below kMaxCountries
    // and a diplomacy value of 0 toward country 0.
    return owner < kMaxCountries && getCDdiplo(owner, 0) == 0 ? 1 : 0;
}

int buildingSortieOffered(WORD base, WORD building) {
    return buildingBaseFriendly(base) == 1 && holdsAircraft(getBdDkind(base, building)) ? 1 : 0;
}

std::string buildingDurability(WORD base, WORD building, bool* wide) {
    // Only the current endurance decides the width: 950 of 1200 gives " 950/1200", while 12000 of
    // 15000 gives "12000/15000". wide may be null.
    const unsigned endurance = getBdDendurance(base, building);
    const unsigned most = getBdDmaxEndu(base, building);
    const bool w = endurance >= kWideFrom;
    if (wide != nullptr) *wide = w;
    char text[32] = {};
    std::snprintf(text, sizeof text, w ? "%5u/%5u" : "%4u/%4u", endurance, most);
    return text;
}

void showBuildingInfo(HWND parent, int x, int y, WORD building) {
    const POINT at = placeBuildingInfo(x, y);
    gInfo.x = at.x;
    gInfo.y = at.y;
    // getUDselBase counts from one, so one is subtracted to get the table index.
    gInfo.base = static_cast<WORD>(getUDselBase() - 1);
    gInfo.building = building;
    gInfo.friendly = buildingBaseFriendly(gInfo.base) == 1;
    gInfo.sortie = buildingSortieOffered(gInfo.base, building) == 1;
    // gInfo is complete at this point because the dialog's handlers read nothing else.
    BuildingInfoDialog dialog;
    if (runDialog(dialog, parent, kBuildingInfoDialog) == -1) abortGameOnError();
}

int aircraftWaitingAt(WORD building) {
    std::vector<WORD> keys(kHolderCapacity);
    const WORD n = std::min<WORD>(listTDcarried(building, kBaseHolder, keys.data(), 1), kHolderCapacity);
    int sum = 0;
    for (WORD i = 0; i < n; ++i)
        sum += getTDnum(unitKeyCountry(keys[i]), unitKeyIndex(keys[i]));
    return sum;
}

std::vector<FacilityRow> facilityRows(WORD base) {
    std::vector<FacilityRow> rows;
    // The last standing building of each aircraft kind gives the count every row of its kind shows.
    WORD last[2] = {kBuildingsPerBase, kBuildingsPerBase};
    // Only buildings for which checkBdDenter reports 1 get a row, kept in table order. In last,
    // slot 0 is for non-Port aircraft holders and slot 1 is for Ports; a later building of a kind
    // overwrites an earlier one.
    for (WORD b = 0; b < kBuildingsPerBase; ++b) {
        if (checkBdDenter(base, b) != 1) continue;
        rows.push_back({b, -1});
        const BuildingKind kind = getBdDkind(base, b);
        if (holdsAircraft(kind)) last[kind == BuildingKind::Port ? 1 : 0] = b;
    }
    int counts[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        if (last[k] < kBuildingsPerBase) counts[k] = aircraftWaitingAt(last[k]);
    for (FacilityRow& row : rows) {
        const BuildingKind kind = getBdDkind(base, row.building);
        if (holdsAircraft(kind)) row.aircraft = counts[kind == BuildingKind::Port ? 1 : 0];
    }
    return rows;
}

int showFacilityList(HWND parent, WORD base) {
    FacilityMenu menu{};
    menu.base = base;
    menu.rows = facilityRows(base);
    const int n = static_cast<int>(menu.rows.size());
    menu.x = kFacilityListX;
    menu.y = kFacilityListY;
    menu.width = kFacilityListWidth;
    // Three buildings give a height of 16 × 3 + 48 = 96 pixels.
    menu.height = static_cast<std::int16_t>(16 * n + kFacilityListFrame);
    menu.rowHeight = 16;
    menu.visibleRows = static_cast<std::uint16_t>(n);
    menu.totalRows = static_cast<std::uint16_t>(n);
    menu.rowX = 16;
    menu.firstRowY = 32;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kFacilityRowSpot;
    menu.scrollX = -1;
    menu.paint = drawFacilityHeader;
    menu.drawItems = drawFacilityRows;
    // Published only while the menu runs, because the menu lives in this frame.
    gFacilityMenu = &menu;
    selectLineMenu(parent, &menu, facilityListHook);
    gFacilityMenu = nullptr;
    return 1;
}

HWND getBuildingInfoDialog() {
    return gInfo.dialog;
}

HWND getFacilityListWindow() {
    return gFacilityMenu != nullptr ? gFacilityMenu->window : nullptr;
}
