/*
 * Shows a fleet's, a squadron's or a base's forces in a window of two panels, each made of a
 * 128-pixel picture, a group combo and an owner-drawn member list; the lower panel exists only
 * while organising. runFleetInfoWindow stores the upper panel's country, unit, kind and page and
 * loads the shared pictures, then onInitDialog makes the controls and one bitmap that holds both
 * panels. A panel's contents flow from buildGroupRows (its GroupRow vector) through
 * buildFormationView, fillCombo and fillMemberList into drawing on that bitmap, which onPaint
 * copies to the screen. The list items point into the rows, so rows are always rebuilt before the
 * list is refilled. Dragging a unit runs through hitTestPanel, dropUnit and the ship or carried
 * rules, then rebuilds both panels. gShared holds what all open information windows share.
 */
#include "command/fleet_info_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "Class/window_handles.h"
#include "command/damage_status_dialog.h"
#include "command/fleet_select_window.h"
#include "command/merge_replenish_dialog.h"
#include "command/option_armaments.h"
#include "command/organisation_steps.h"
#include "command/status_notices.h"
#include "command/unit_selection_dialog.h"
#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_listbox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/input_dialogs.h"
#include "shell/palette.h"
#include "shell/shared_bitmaps.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/weapon_sheets.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/opening_screen.h"
#include "strategy/selection_handlers.h"
#include "strategy/strategic_map_view.h"
#include "strategy/target_picking.h"
#include "strategy/troop_action_popup.h"
#include "strategy/unit_moves.h"
#include "strategy/unit_settings.h"
#include "tactics/air_sortie.h"

void openFleetInfoFromMap(HWND window, WORD country, WORD number, int fleetFlag) {
    // fleetFlag 1 opens a fleet, which is kind 0; any other value opens a squadron, kind 1. The
    // page shown is the one remembered from the last window.
    selectStrListFleet(country, number, static_cast<WORD>(fleetFlag == 1 ? 1 : 0));
    FleetInfoWindow info;
    runFleetInfoWindow(info, window, country, number, fleetFlag == 1 ? 0 : 1, kFleetInfoLastPage);
}

namespace {

// The sprite sheet, loaded once and kept while any information window is open.
constexpr const char* kBackFile = "fi_Back.ktq";
// Side of a panel picture and of each of the four large sprites.
constexpr int kPicture = 128;
// Cell of the formation grid, size of the small sprites and of each face of the row-button
// picture.
constexpr int kGrid = 16;
constexpr int kRowHeight = 16;
// On the air page the list narrows to 430 pixels: 137 + 430 = 567 ends just before the row buttons
// at x 568, which the full width of 446 would cover.
constexpr int kListWidth = 446;
constexpr int kAirListWidth = 430;
constexpr int kListHeight = 130;
constexpr int kListX = 137;
// The lower panel lies 204 pixels below the upper one, so its picture starts at 48 + 204 = 252.
constexpr int kPanelStepY = 204;
// The group box stands between the title band (16 high) and the list header band at 36: its
// closed field keeps to those 20 pixels, frame included, so the header's labels stay in sight.
constexpr int kComboY = 16;
constexpr int kHeaderY = 36;
constexpr int kComboFieldFrame = 6;
// Works out to 36 - 16 - 6 = 14 pixels for the closed field's item.
constexpr int kComboFieldItem = kHeaderY - kComboY - kComboFieldFrame;
// Eight group rows of 16 pixels fill the 128-pixel picture of a stacked page.
constexpr int kVisibleGroups = 8;

constexpr COLORREF kYellow = PALETTERGB(255, 204, 51);
constexpr COLORREF kBlue = PALETTERGB(0, 0, 255);
constexpr COLORREF kCyan = PALETTERGB(0, 255, 255);
constexpr COLORREF kActionText = PALETTERGB(0, 128, 255);

// The sprites of the background sheet.
constexpr int kSpriteSea = 0;
constexpr int kSpritePort = 1;
constexpr int kSpriteSky = 2;
constexpr int kSpriteLand = 3;
constexpr int kSpriteGroupMarker = 4;
constexpr int kSpriteLandAircraft = 7;
constexpr int kSpriteCountryMark = 9;

// What every information window shares: the sprite sheet and the row button picture while any is
// open, the page the upper panel showed last, and the developer flag of the window open now.
struct SharedState {
    // The sheet is deleted by this file; the row-button picture is shared and is released by its
    // id.
    HBITMAP back = nullptr;
    HBITMAP rowButtons = nullptr;
    // Counts open windows; the pictures are freed only when it falls back to 0.
    int users = 0;
    DWORD developer = 0;
    // page[0] of the last window closed, used when kFleetInfoLastPage is asked for.
    BYTE rememberedPage = kFleetInfoLastPage;
    // Top-left of the drag mark now on screen; x below 0 means none is drawn.
    POINT dragIcon{-1, -1};
    // Set by onDrawItem before each list draws, because the draw function captures nothing.
    BYTE drawingPage = 0; // the page of the list whose row is being drawn
};
SharedState gShared;

void freeSharedPictures() {
    // The sheet is owned here and deleted; the row-button picture is only released.
    if (gShared.back != nullptr) DeleteObject(gShared.back);
    if (gShared.rowButtons != nullptr) releaseSharedBitmap(kRowButtonsBitmap);
    gShared.back = nullptr;
    gShared.rowButtons = nullptr;
}

const StateReset kStateReset(ResetStage::Handles, [] {
    // The handles are freed before the struct is cleared, so no handle is lost at a reset.
    freeSharedPictures();
    gShared = SharedState{};
});

// The button table; texts that follow the state are set after the group is made.
constexpr std::uint8_t kPush = kGroupButtonPush;
// Page buttons act as radio buttons that stay down once pressed; every command is a plain push
// button.
constexpr std::uint8_t kPage = kGroupButtonRadio | kGroupButtonSticky;
// Client-pixel button table. Ids 600 and up belong to the upper panel, and 700 and up to the lower
// one, placed 204 pixels lower. Entries without text are labelled by setCommandTexts.
const ButtonItem kButtons[] = {
    {600, 0, 30, 32, 18, kPage, 1, "\x8a\xcd\x91\x44"},          // 艦船
    {601, 32, 30, 48, 18, kPage, 1, "\x8d\x71\x8b\xf3\x8b\x40"}, // 航空機
    {602, 80, 30, 32, 18, kPage, 1, "\x8e\x74\x92\x63"},         // 師団
    {700, 0, 234, 32, 18, kPage, 2, "\x8a\xcd\x91\x44"},
    {701, 32, 234, 48, 18, kPage, 2, "\x8d\x71\x8b\xf3\x8b\x40"},
    {702, 80, 234, 32, 18, kPage, 2, "\x8e\x74\x92\x63"},
    {603, 394, 16, 32, 18, kPush, 0, "\x8f\xf3\x8b\xb5"}, // 状況
    {604, 434, 16, 32, 18, kPush, 0, "\x90\xab\x94\x5c"}, // 性能
    {703, 394, 220, 32, 18, kPush, 0, "\x8f\xf3\x8b\xb5"},
    {704, 434, 220, 32, 18, kPush, 0, "\x90\xab\x94\x5c"},
    {505, 0, 180, 64, 18, kPush, 0, nullptr},
    {506, 64, 180, 32, 18, kPush, 0, nullptr},
    {507, 96, 180, 64, 18, kPush, 0, nullptr},
    {508, 160, 180, 80, 18, kPush, 0, "\x94\x52\x97\xbf\x95\xbd\x8b\xcf\x89\xbb"}, // 燃料平均化
    {520, 256, 180, 32, 18, kPush, 0, nullptr},
    {522, 288, 180, 32, 18, kPush, 0, "\x92\xbc\x89\x87"}, // 直援
    {523, 320, 180, 32, 18, kPush, 0, "\x8d\xf5\x93\x47"}, // 索敵
    {524, 360, 180, 32, 18, kPush, 0, "\x95\xe2\x8f\x5b"}, // 補充
    {521, 400, 180, 48, 18, kPush, 0, nullptr},
    {509, 536, 180, 48, 20, kPush, 0, nullptr},
};

bool isRowButton(int id) {
    // Two banks of kFleetInfoGroupSize ids each, the second starting kFleetInfoRowButtonStep after
    // the first, one bank per panel.
    return (id >= kFleetInfoRowButton && id < kFleetInfoRowButton + kFleetInfoGroupSize) ||
           (id >= kFleetInfoRowButton + kFleetInfoRowButtonStep &&
            id < kFleetInfoRowButton + kFleetInfoRowButtonStep + kFleetInfoGroupSize);
}

// Row buttons are cut from their picture; every other button has the plain face.
LONG drawFleetInfoButton(const DRAWITEMSTRUCT* item) {
    // A null item reports the message as not handled.
    if (item == nullptr) return 0;
    // Without the shared picture, row buttons fall back to the plain face too.
    if (!isRowButton(static_cast<int>(item->CtlID)) || gShared.rowButtons == nullptr) {
        drawGroupButtonDefault(item);
        return 1;
    }
    DCHolder holder;
    holder.setDCHandle(item->hDC);
    // The picture holds the up face at x 0 and the pressed face at x 16, each 16 by 16.
    const int source = (item->itemState & ODS_SELECTED) != 0 ? kGrid : 0;
    holder.blitBitmapDC(0, 0, gShared.rowButtons, source, 0, kGrid, kGrid);
    holder.setDCHandle(nullptr);
    return 1;
}

WORD keyCountry(WORD key) {
    // A key keeps the country in its top 4 bits and the index in its low 12. Example: country 2,
    // index 5 gives 0x2005.
    return static_cast<WORD>(key >> 12);
}
WORD keyIndex(WORD key) {
    return static_cast<WORD>(key & 0xFFF);
}
WORD makeKey(WORD country, WORD index) {
    return static_cast<WORD>(country << 12 | index);
}
WORD unitKind(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

bool isBase(const PanelView& v) {
    return v.country == kFleetInfoBaseCountry;
}
bool isEmpty(const PanelView& v) {
    return v.country == kFleetInfoEmpty;
}
int isFleetFlag(const PanelView& v) {
    // A fleet panel (kind other than 1) gives 1 and a squadron gives 0, the value the unit-list
    // calls take.
    return v.kind == 1 ? 0 : 1;
}

// Where the panel's force stays (a base is its own place), kPlaceAtSea at sea.
WORD stayBase(const PanelView& v) {
    // A base counts as its own place; a fleet or squadron asks with 1 for a squadron and 0 for a
    // fleet.
    if (isBase(v)) return v.unit;
    return getUnitStayBase(v.country, v.unit, v.kind == 1 ? 1 : 0);
}

// The force's map point {x, y}: a base's, else the fleet's or squadron's.
void mapPosition(const PanelView& v, WORD* at) {
    if (isBase(v)) {
        // A base writes x and y straight into at.
        getBDposition(v.unit, at);
        return;
    }
    DWORD p = 0;
    if (v.kind == 1)
        getCpDposition(v.country, v.unit, &p);
    else
        getFDposition(v.country, v.unit, &p);
    // A fleet's or squadron's position arrives packed, with x in the low word and y in the high
    // word.
    at[0] = LOWORD(p);
    at[1] = HIWORD(p);
}

bool baseHasPort(WORD base) {
    // A search result at or above kNoBuilding means there is no port; a found port counts only
    // when checkBdDenter gives 1.
    const WORD b = searchBdDkind(base, BuildingKind::Port);
    return b < kNoBuilding && checkBdDenter(base, b) == 1;
}

// A fixed-width name field as text, padded with blanks to its width.
std::string fieldText(const BYTE* bytes, int n) {
    // Blank padding keeps the columns that follow a name aligned when the name is short.
    std::string s = nameFieldText(bytes, n);
    if (static_cast<int>(s.size()) < n) s.resize(static_cast<std::size_t>(n), ' ');
    return s;
}

std::string squadronName(WORD country, WORD corps) {
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(country, corps, name);
    // A squadron name always takes 20 bytes.
    return fieldText(reinterpret_cast<const BYTE*>(name), 20);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

template <typename... Args> std::string format(const char* pattern, Args... args) {
    // snprintf cuts any text longer than 159 bytes.
    char text[160] = {};
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// A sprite of the background sheet at (x, y), black transparent.
void drawSprite(int x, int y, int sprite) {
    // Sprites 0 to 3 are 128-pixel pictures along the top row; 4 to 6 are 16-pixel group markers
    // at y 128; 7 and 8 are 12-wide aircraft marks from x 48; from 9 on, 8-by-10 country marks at
    // x 8 × sprite. Example: sprite 10 is taken from x 80.
    if (gShared.back == nullptr) return;
    int sx = 0, sy = 0, w = 0, h = 0;
    if (sprite <= kSpriteLand) {
        sx = kPicture * sprite;
        w = h = kPicture;
    } else if (sprite < kSpriteLandAircraft) {
        sx = kGrid * (sprite - kSpriteGroupMarker);
        sy = kPicture;
        w = h = kGrid;
    } else if (sprite < kSpriteCountryMark) {
        sx = 48 + 12 * (sprite - kSpriteLandAircraft);
        sy = kPicture;
        w = 12;
        h = kGrid;
    } else {
        sx = 8 * sprite;
        sy = kPicture;
        w = 8;
        h = 10;
    }
    DCHolder holder;
    // Black pixels of the sheet are left out, so the picture under the sprite shows through.
    holder.setDCHandle(getDrawDC());
    holder.blitTransparentDC(x, y, gShared.back, sx, sy, w, h);
    holder.setDCHandle(nullptr);
}

// The window bitmap as the drawing DC for the length of a scope.
class BitmapDrawing {
  public:
    // Makes the window bitmap the drawing target for a scope. The destructor ends the memory DC
    // and restores the DC that was current before, so calls inside the scope draw into the bitmap.
    BitmapDrawing(HWND window, HBITMAP bitmap) : window_(window), before_(getDrawDC()) {
        beginMemDC(window, bitmap);
    }
    ~BitmapDrawing() {
        endMemDC(window_);
        setDrawDC(before_);
    }
    // Copying is forbidden so that endMemDC runs only once per scope.
    BitmapDrawing(const BitmapDrawing&) = delete;
    BitmapDrawing& operator=(const BitmapDrawing&) = delete;

  private:
    HWND window_;
    HDC before_;
};

} // namespace

const char* getStrActionLabel(BYTE action) {
    // The high bit of the action is masked off. Codes 1 and 14 share a label, and any unknown code
    // gives an empty string.
    switch (action & 127) {
    case 1:
    case 14:
        return "\x88\xda\x93\xae"; // 移動
    case 12:
        return "\x8d\x87\x97\xac"; // 合流
    case 13:
        return "\x95\xd2\x90\xac"; // 編成
    case 15:
        return "\x8d\xf5\x93\x47"; // 索敵
    case 16:
        return "\x92\xbc\x89\x87"; // 直援
    default:
        return "";
    }
}

int fleetInfoWindowUsers() {
    return gShared.users;
}

BYTE fleetInfoRememberedPage() {
    return gShared.rememberedPage;
}

namespace {
// The ship page's endurance column and the fuel column after it.
constexpr int kShipEnduranceX = 188;
constexpr int kShipFuelX = 260;
} // namespace

LONG drawFleetInfoRow(const DRAWITEMSTRUCT* item, BYTE page) {
    // A null item reports the message as not handled.
    if (item == nullptr) return 0;
    // The previous drawing DC is saved and restored on every return, so drawing a row never leaves
    // the list's DC current.
    const HDC before = getDrawDC();
    setDrawDC(item->hDC);
    const int x = item->rcItem.left;
    const int y = item->rcItem.top;
    const int width = item->rcItem.right - item->rcItem.left;
    const auto* member = reinterpret_cast<const GroupMember*>(item->itemData);
    // A row is empty when it holds the empty marker, no pointer, or a member without a key. Empty
    // rows get only their background and rule and are never drawn as selected.
    const bool empty = static_cast<PtrArrayItem>(item->itemData) == kPtrArrayEmpty || member == nullptr ||
                       member->key == kFleetInfoNoMember;
    const bool selected = !empty && (item->itemState & ODS_SELECTED) != 0;
    fillBox(x, y, width, kRowHeight, selected ? kYellow : kNavy);
    drawLine(x, y + kRowHeight - 1, x + width - 1, y + kRowHeight - 1, kBlue);
    if (empty) {
        setDrawDC(before);
        return 1;
    }
    const WORD country = keyCountry(member->key);
    const WORD troop = keyIndex(member->key);
    const WORD type = getTDnoUnit(country, troop);
    const WORD kind = getUDtype(type);
    const BYTE action = getTDstrAction(country, troop);
    // Black on the yellow selection, kActionText for a unit with a pending action, otherwise
    // white.
    const COLORREF ink = selected ? kPanelBlack : (action & 127) != 0 ? kActionText : kPaletteWhite;
    const int ty = y + 1;
    const std::string name = fieldText(pgetTDsName(country, troop), 16);
    // Units with kUnlimitedFuel show a fixed mark instead of a figure.
    const bool noFuel = getTDfuel(country, troop) == kUnlimitedFuel;
    // The columns are those of the header, laid out in the small font; in the normal one a long
    // figure runs into the next column.
    if (page == kFleetInfoShipPage && (kind & 0xA0) != 0) {
        // Ship rows are drawn only for unit kinds with one of the 0xA0 bits, air rows for the 0x40
        // bit and division rows for kind 1. A row whose kind does not suit the page stays blank.
        drowUnitMark(x, ty, kind);
        drawTextAlt(x + 32, ty, name.c_str(), ink);
        // The damage state supplies its own colour, which is replaced by black on a selected row
        // so the text stays readable.
        COLORREF damage = ink;
        const char* state = getDamageStateName(country, troop, 0, &damage, 0);
        if (selected) damage = kPanelBlack;
        drawTextAlt(x + 164, ty, state != nullptr ? state : "", damage);
        // Endurance shows as the current minimum over the type's full value.
        drawTextAlt(x + kShipEnduranceX, ty,
                    format("%5d/%d", compTDminEndurance(country, troop), getUDendurance(type)).c_str(),
                    damage);
        drawTextAlt(x + kShipFuelX, ty,
                    noFuel ? " \x81\x87" : format("%5d", compTDfuelRange(country, troop)).c_str(), ink);
        drawTextAlt(x + 308, ty, format("%2d", getTDmorale(country, troop)).c_str(), ink);
        drawTextAlt(x + 338, ty, getTDexpGrade(country, troop), ink);
        // A transport (flag 8, set in buildGroupRows) shows an army mark; any other ship with
        // aircraft aboard shows an air mark and the count.
        if (member->transport == 8) {
            drowStrMarkArmy(x + 356, ty, country);
        } else if (member->carried != 0) {
            drowStrMarkAir(x + 356, ty, country, 0);
            drawTextAlt(x + 370, ty, format("\x81\x7e%d", member->carried).c_str(), ink);
        }
    } else if (page == kFleetInfoAirPage && (kind & 0x40) != 0) {
        drowStrMarkAir(x, ty, country, 0);
        drawTextAlt(x + 32, ty, name.c_str(), ink);
        drawTextAlt(x + 152, ty, format(" %4d", getTDnum(country, troop)).c_str(), ink);
        if (noFuel)
            drawTextAlt(x + 188, ty, " \x81\x87", ink);
        else
            drawTextAlt(x + 182, ty, format(" %5d", getTDfuel(country, troop)).c_str(), ink);
        drawTextAlt(x + 230, ty, format(" %2d", getTDmorale(country, troop)).c_str(), ink);
        drawTextAlt(x + 268, ty, getTDexpGrade(country, troop), ink);
        drawTextAlt(x + 284, ty, getStrActionLabel(action), ink);
        // The low three bits of the action target give the direction mark.
        if ((action & 127) != 0) drowStrMarkDir(x + 308, ty, getTDstrActionTarget(country, troop) & 7, 0);
        const char* gun = getTDgunHeadName(country, troop);
        drawTextAlt(x + 326, ty, gun != nullptr ? gun : "", ink);
    } else if (page == kFleetInfoDivisionPage && kind == 1) {
        drawTextAlt(x, ty, name.c_str(), ink);
        // A division's men are its first section's endurance; its count is 1 for any division.
        drawTextAlt(x + 126, ty, format("%3d\x90\x6c", getTDendurance(country, troop, 0)).c_str(), ink); // 人
        drawTextAlt(x + 162, ty, format("%5d", getTDfuel(country, troop)).c_str(), ink);
        drawTextAlt(x + 204, ty, format("%2d", getTDmorale(country, troop)).c_str(), ink);
        drawTextAlt(x + 234, ty, getTDexpGrade(country, troop), ink);
        drawTextAlt(x + 258, ty, getStrActionLabel(action), ink);
    }
    setDrawDC(before);
    return 1;
}

FleetInfoWindow::FleetInfoWindow() = default;

// The controls are reset before anything else because list items point into the group rows; the
// bitmap is deleted last.
FleetInfoWindow::~FleetInfoWindow() {
    // The lists' rows point into the group rows: the controls go first.
    for (auto& l : lists)
        l.reset();
    for (auto& s : scrolls)
        s.reset();
    for (auto& c : combos)
        c.reset();
    buttons.clearButtonGroup();
    if (bitmap != nullptr) DeleteObject(bitmap);
    bitmap = nullptr;
}

bool FleetInfoWindow::panelView(int panel, PanelView& view) {
    // Panel 1 exists only while organising. The view holds pointers to the window's controls, rows
    // and formation, but copies of page, country, unit and kind, so a change to view.page does not
    // reach page[].
    if (panel != 0 && (panel != 1 || organising == 0)) return false;
    const auto p = static_cast<std::size_t>(panel);
    view.combo = combos[p].get();
    view.scroll = scrolls[p].get();
    view.list = lists[p].get();
    view.rows = &rows[p];
    view.formation = &formation[p];
    view.page = page[p];
    view.country = country[p];
    view.unit = unit[p];
    view.kind = kind[p];
    view.originX = 0;
    // The upper picture starts at y 48 and the lower one at 252.
    view.originY = panel == 0 ? 48 : 252;
    view.firstPageButton = kFleetInfoPageButton + kFleetInfoPanelStep * panel;
    view.panel = panel;
    return true;
}

WORD FleetInfoWindow::selectedMember(int panel) {
    PanelView v;
    if (!panelView(panel, v) || v.list == nullptr) return kFleetInfoNoMember;
    // Reads the list's cached selection, which onCommand updates on LBN_SELCHANGE.
    const int sel = v.list->selection;
    if (sel < 0) return kFleetInfoNoMember;
    const auto data = static_cast<PtrArrayItem>(v.list->getListItemData(sel));
    if (data == kPtrArrayEmpty || data == 0) return kFleetInfoNoMember;
    // The item data is a pointer to a GroupMember inside the panel's rows, set by fillMemberList.
    return reinterpret_cast<const GroupMember*>(data)->key;
}

LONG FleetInfoWindow::onInitDialog(WindowMessage&) {
    setWindowText(sj("艦隊戦隊情報"));
    registerPalWindow(own);
    const POINT place = getUnitInfoShown().place;
    // A saved place in the main window's client area is used; otherwise the window is placed with
    // the other flag set.
    if (place.x != 0 || place.y != 0) {
        POINT at = place;
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        fitWindowToClient(*this, at.x, at.y, kFleetInfoWidth, kFleetInfoHeight, 0x13);
    } else {
        fitWindowToClient(*this, 0, 0, kFleetInfoWidth, kFleetInfoHeight, 0x8003013);
    }
    buttons.customDraw = drawFleetInfoButton;
    // The command buttons are made first and the row buttons after them, as a second group.
    buttons.createButtonGroup(own, kButtons, static_cast<int>(std::size(kButtons)), 1);
    std::vector<ButtonItem> rowButtons;
    // Each panel gets a hidden column of 16-by-16 row buttons at x 568, from y 49 or 253 in
    // 16-pixel steps, one per list row.
    for (int panel = 0; panel < 2; ++panel)
        for (int i = 0; i < kFleetInfoGroupSize; ++i)
            rowButtons.push_back(
                {static_cast<std::uint32_t>(kFleetInfoRowButton + kFleetInfoRowButtonStep * panel + i), 568,
                 static_cast<std::int16_t>((panel == 0 ? 49 : 253) + 16 * i), 16, 16,
                 static_cast<std::uint8_t>(kPush | kGroupButtonNoText | kGroupButtonHidden), 0, nullptr});
    buttons.createButtonGroup(own, rowButtons.data(), static_cast<int>(rowButtons.size()), 0);
    for (int panel = 0; panel < 2; ++panel) {
        const auto p = static_cast<std::size_t>(panel);
        const int y0 = kPanelStepY * panel;
        scrolls[p] = std::make_unique<ScrollBarControl>(ControlCreateBlock{
            0, SBS_VERT, static_cast<DWORD>(112 | (y0 + 48) << 16), static_cast<DWORD>(16 | kPicture << 16)});
        scrolls[p]->create(own, kFleetInfoScrollBar + panel, 0);
        combos[p] = std::make_unique<ComboControl>(ControlCreateBlock{
            0, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, static_cast<DWORD>(136 | (y0 + kComboY) << 16),
            static_cast<DWORD>(220 | 108 << 16)});
        combos[p]->create(own, kFleetInfoCombo + panel, 0);
        combos[p]->setWindowFont(gFont16, TRUE);
        // Item index -1 sets the height of the closed field rather than of the drop-down items.
        SendMessageA(combos[p]->own, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kComboFieldItem);
        lists[p] = std::make_unique<ListBoxControl>(ControlCreateBlock{
            0, WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED, static_cast<DWORD>(kListX | (y0 + 48) << 16),
            static_cast<DWORD>(kListWidth | kListHeight << 16)});
        lists[p]->create(own, kFleetInfoList + panel, 0);
        lists[p]->setWindowFont(gFont16, TRUE);
        lists[p]->setListItemHeight(0, kRowHeight);
        // The lambda captures nothing, so the page reaches drawFleetInfoRow through
        // gShared.drawingPage.
        lists[p]->drawFunction = [](const DRAWITEMSTRUCT* item) {
            return drawFleetInfoRow(item, gShared.drawingPage);
        };
    }
    // The bitmap is tall enough for both panels, whether or not the lower one is shown.
    bitmap = createWindowBitmap(own, kFleetInfoWidth, kFleetInfoOrganiseHeight, gGameColors);
    {
        const BitmapDrawing scope(own, bitmap);
        fillBox(0, 0, kFleetInfoWidth, kFleetInfoOrganiseHeight, kPanelFill);
        // Draws the fixed parts of both panels: title band, picture frame and list-header band.
        for (int y0 : {0, kPanelStepY}) {
            fillBox(0, y0, kFleetInfoWidth, 16, kRed);
            drawBevelFrame(0, y0 + 48, kPicture - 1, y0 + 48 + kPicture - 1, kPanelDark, kPanelLight);
            fillBox(kListX, y0 + kHeaderY, 398, 16, kRed);
        }
    }
    rebuildPanel(0);
    setCommandTexts();
    PanelView v;
    panelView(0, v);
    // Move starts disabled and is enabled only for a fleet or squadron at sea.
    buttons.enableGroupButton(kFleetInfoMove, FALSE);
    if (!isBase(v) && stayBase(v) == kPlaceAtSea) buttons.enableGroupButton(kFleetInfoMove, TRUE);
    // Another country's force, or the player's force in port, loses Move through Fuel. Example: a
    // player's fleet at sea has country 0 and stays at sea, so the condition is false.
    if (!isBase(v) && v.country < kMaxCountries && (v.country != 0 || stayBase(v) != kPlaceAtSea))
        for (int id = kFleetInfoMove; id <= kFleetInfoFuel; ++id)
            buttons.enableGroupButton(id, FALSE);
    // A base with none of country 0's fleets or squadrons cannot be organised.
    if (isBase(v) && getFDCpDlistAtPlace(0, v.unit, {}) == 0)
        buttons.enableGroupButton(kFleetInfoOrganise, FALSE);
    // In the developer mode Move is enabled again whatever the force.
    if (gShared.developer != 0) buttons.enableGroupButton(kFleetInfoMove, TRUE);
    return 1;
}

void FleetInfoWindow::setCommandTexts() {
    PanelView v;
    panelView(0, v);
    // Day step 3 relabels the move buttons for attack orders.
    const bool orderStep = getUDdayStep() == 3;
    const bool squadron = v.kind == 1;
    buttons.setGroupButtonText(kFleetInfoMove, orderStep  ? sj("攻撃行動")
                                               : squadron ? sj("戦隊移動")
                                                          : sj("艦隊移動"));
    buttons.setGroupButtonText(kFleetInfoUnitMove, orderStep ? sj("出撃") : sj("移動"));
    // With no fleet or squadron there are no speed or move modes to read, so fixed labels are
    // used.
    if (isBase(v) || isEmpty(v)) {
        buttons.setGroupButtonText(kFleetInfoSpeed, sj("速度"));
        buttons.setGroupButtonText(kFleetInfoMoveMode, sj("移動"));
    } else {
        const BYTE speed = squadron ? getCpDtypeSpeed(v.country, v.unit) : getFDtypeSpeed(v.country, v.unit);
        const BYTE move = squadron ? getCpDmove(v.country, v.unit) : getFDmove(v.country, v.unit);
        buttons.setGroupButtonText(kFleetInfoSpeed, pgetSpeedName(speed));
        buttons.setGroupButtonText(kFleetInfoMoveMode, pgetMoveName(move));
    }
    buttons.setGroupButtonText(kFleetInfoUnitPick,
                               v.page == kFleetInfoDivisionPage ? sj("師団") : sj("航空隊"));
    buttons.setGroupButtonText(kFleetInfoOrganise, organising != 0 ? sj("編成▲") : sj("編成▼"));
}

void FleetInfoWindow::rebuildPanel(int panel) {
    PanelView v;
    if (!panelView(panel, v)) return;
    // The lower panel is offered page[0] as its wish; enablePageButtons may replace it.
    enablePageButtons(panel, panel == 1 ? page[0] : v.page);
    rebuildPanelContents(panel);
}

void FleetInfoWindow::rebuildPanelContents(int panel) {
    PanelView v;
    if (!panelView(panel, v)) return;
    // The order matters: controls first, then rows, the formation that reads them, the combo that
    // names them, and the list that points into them; the repaint comes last.
    layoutPanelControls(panel);
    if (panel == 0) enableCommandButtons();
    buildGroupRows(panel);
    buildFormationView(panel);
    fillCombo(panel);
    fillMemberList(panel);
    repaintPanel(panel);
}

void FleetInfoWindow::repaintPanel(int panel) {
    drawPanelPicture(panel, nullptr);
    drawTitleLine(panel);
    drawListHeader(panel);
    // Invalidates the panel's band from its title down to the end of its picture, 48 + 128 pixels.
    repaintWindowArea(own, 0, kPanelStepY * panel, kFleetInfoWidth, 48 + kPicture, FALSE);
}

void FleetInfoWindow::enablePageButtons(int panel, BYTE wanted) {
    PanelView v;
    if (!panelView(panel, v)) return;
    // firstPageButton + 0 to 2 are the page buttons; + 3 and + 4 open the damage status and the
    // weapon details (see onCommand).
    const int first = v.firstPageButton;
    std::array<bool, 3> on{true, true, true};
    if (isEmpty(v)) {
        on = {false, false, false};
        buttons.enableGroupButton(first + 3, FALSE);
        buttons.enableGroupButton(first + 4, FALSE);
    } else if (panel == 0) {
        // A base has no ship page, and another country's force shows only its ships.
        if (isBase(v))
            on = {false, true, true};
        else if (v.country != 0)
            on = {true, false, false};
    } else {
        buttons.enableGroupButton(first + 3, TRUE);
        buttons.enableGroupButton(first + 4, TRUE);
        if (isBase(v)) on[0] = false;
        // The lower panel's status button goes off while the upper panel shows aircraft or
        // divisions.
        if (page[0] == kFleetInfoAirPage || page[0] == kFleetInfoDivisionPage)
            buttons.enableGroupButton(first + 3, FALSE);
    }
    for (int i = 0; i < 3; ++i)
        buttons.enableGroupButton(first + i, on[static_cast<std::size_t>(i)] ? TRUE : FALSE);
    // A page that is out of range or turned off gives way to the first page that is on. Example: a
    // base asked for page 0 gets page 1. With every page off, 0 is kept.
    if (wanted > 2 || !on[wanted]) {
        wanted = 0;
        while (wanted < 3 && !on[wanted])
            ++wanted;
        if (wanted == 3) wanted = 0;
    }
    page[static_cast<std::size_t>(panel)] = wanted;
    for (int i = 0; i < 3; ++i)
        if (on[static_cast<std::size_t>(i)])
            buttons.setGroupButtonState(first + i, i == wanted ? kGroupButtonDown : kGroupButtonUp);
}

void FleetInfoWindow::layoutPanelControls(int panel) {
    PanelView v;
    if (!panelView(panel, v)) return;
    const bool ships = v.page == kFleetInfoShipPage;
    const int status = kFleetInfoStatus + kFleetInfoPanelStep * panel;
    // The ship page shows a formation grid with no scrolling; the other pages scroll their group
    // stacks.
    if (v.scroll != nullptr) v.scroll->setWindowVisible(ships ? FALSE : TRUE);
    buttons.enableGroupButton(status, ships ? TRUE : FALSE);
    const bool air = v.page == kFleetInfoAirPage;
    // Row buttons appear only on the air page, where the list narrows to make room for them.
    for (int i = 0; i < kFleetInfoGroupSize; ++i)
        buttons.showGroupButton(kFleetInfoRowButton + kFleetInfoRowButtonStep * panel + i,
                                air ? TRUE : FALSE);
    if (v.list != nullptr)
        v.list->moveWindowRect(kListX, v.originY, air ? kAirListWidth : kListWidth, kListHeight, TRUE);
    if (isBase(v)) buttons.enableGroupButton(v.firstPageButton, FALSE);
    if (isEmpty(v))
        for (int i = 0; i < 3; ++i)
            buttons.enableGroupButton(v.firstPageButton + i, FALSE);
    if (isEmpty(v)) {
        buttons.enableGroupButton(status, FALSE);
        buttons.enableGroupButton(status + 1, FALSE);
    }
}

void FleetInfoWindow::enableCommandButtons() {
    // The later checks only ever disable, so they override what the page checks enabled.
    PanelView v;
    panelView(0, v);
    auto enable = [this](int from, int to, BOOL on) {
        for (int id = from; id <= to; ++id)
            buttons.enableGroupButton(id, on);
    };
    if (isEmpty(v)) return;
    // Another country's force has no commands at all.
    if (!isBase(v) && v.country != 0) {
        enable(kFleetInfoMove, kFleetInfoFuel, FALSE);
        enable(kFleetInfoUnitMove, kFleetInfoReplenish, FALSE);
        buttons.enableGroupButton(kFleetInfoOrganise, FALSE);
        return;
    }
    const WORD place = stayBase(v);
    // A fleet or squadron stays in port when it is not a base and its place is not kPlaceAtSea.
    const bool inPort = !isBase(v) && place != kPlaceAtSea;
    WORD at[2] = {0, 0};
    mapPosition(v, at);
    if (v.page == kFleetInfoAirPage) {
        enable(kFleetInfoSpeed, kFleetInfoFuel, FALSE);
        enable(kFleetInfoUnitMove, kFleetInfoReplenish, TRUE);
        buttons.enableGroupButton(kFleetInfoOrganise, TRUE);
        buttons.setGroupButtonText(kFleetInfoUnitPick, sj("航空隊"));
        if (inPort) enable(kFleetInfoUnitMove, kFleetInfoScout, FALSE);
    } else if (v.page == kFleetInfoDivisionPage) {
        enable(kFleetInfoSpeed, kFleetInfoFuel, FALSE);
        buttons.enableGroupButton(kFleetInfoReplenish, TRUE);
        buttons.setGroupButtonText(kFleetInfoUnitPick, sj("師団"));
        buttons.enableGroupButton(kFleetInfoUnitMove, isBase(v) ? TRUE : FALSE);
        buttons.enableGroupButton(kFleetInfoUnitPick, isBase(v) ? TRUE : FALSE);
        enable(kFleetInfoCover, kFleetInfoScout, FALSE);
        buttons.enableGroupButton(kFleetInfoOrganise, TRUE);
    } else {
        enable(kFleetInfoSpeed, kFleetInfoFuel, place == kPlaceAtSea ? TRUE : FALSE);
        enable(kFleetInfoUnitMove, kFleetInfoScout, FALSE);
        buttons.enableGroupButton(kFleetInfoOrganise, TRUE);
        buttons.enableGroupButton(kFleetInfoReplenish, FALSE);
    }
    // Replenishing is offered only on a base.
    if (!isBase(v)) buttons.enableGroupButton(kFleetInfoReplenish, FALSE);
    if (v.page == kFleetInfoAirPage) {
        const BYTE weather = getWeatherAt(at);
        // Any weather other than 0 and 1 at the force's map point grounds the air commands.
        if (weather != 0 && weather != 1) enable(kFleetInfoUnitMove, kFleetInfoScout, FALSE);
    }
    WORD owner = v.country;
    if (isBase(v)) {
        // A base with getBDcts below 1 cannot launch or move units.
        if (getBDcts(v.unit) < 1) enable(kFleetInfoUnitMove, kFleetInfoScout, FALSE);
        owner = getBDnoCountry(v.unit);
    }
    // Organising is left for forces of country 0 and for bases that country 0 owns.
    if (owner != 0) buttons.enableGroupButton(kFleetInfoOrganise, FALSE);
}

void FleetInfoWindow::buildGroupRows(int panel) {
    PanelView v;
    if (!panelView(panel, v)) return;
    // The rows are cleared first, so an empty panel or an unknown page ends with no rows.
    auto& out = *v.rows;
    out.clear();
    if (v.page > 2 || isEmpty(v)) return;
    auto addGroups = [&](std::span<const WORD> keys, WORD container, DWORD rowKind) {
        // Cuts keys into rows of kFleetInfoGroupSize. With a group size G, 2G + 1 keys give rows
        // of G, G and 1 members, numbered 0, 1 and 2.
        for (std::size_t first = 0, n = 0; first < keys.size(); first += kFleetInfoGroupSize, ++n) {
            GroupRow row;
            row.page = v.page;
            row.kind = rowKind;
            // Base rows carry kFleetInfoBaseCountry as their country, which fillCombo and
            // drawPanelPicture use to recognise base groups.
            row.country = kFleetInfoBaseCountry;
            row.container = container;
            row.row = static_cast<WORD>(n);
            row.count = static_cast<WORD>(std::min<std::size_t>(kFleetInfoGroupSize, keys.size() - first));
            for (WORD i = 0; i < row.count; ++i)
                row.members[i].key = keys[first + i];
            out.push_back(row);
        }
    };
    // The buffer is reused by both air lists; the first list's groups are copied into rows before
    // the second call overwrites it.
    std::vector<WORD> keys(kTroopListCapacity);
    if (isBase(v)) {
        if (v.page == kFleetInfoAirPage) {
            // The base's air units are listed for the owner and its allies, as two lists with
            // containers 1 and 2.
            int n = getTDlistAirKind0AtBase(kOwnerAndAllies, v.unit, keys);
            addGroups(std::span<const WORD>(keys.data(), static_cast<std::size_t>(n)), 1, 0);
            n = getTDlistAirKind1AtBase(kOwnerAndAllies, v.unit, keys);
            addGroups(std::span<const WORD>(keys.data(), static_cast<std::size_t>(n)), 2, 1);
        } else if (v.page == kFleetInfoDivisionPage) {
            const int n = getTDlistGroundAtBase(kOwnerAndAllies, v.unit, keys);
            addGroups(std::span<const WORD>(keys.data(), static_cast<std::size_t>(n)), 0, 0);
        }
    } else {
        const int fleetFlag = isFleetFlag(v);
        auto group = [&](WORD container) {
            GroupRow row;
            row.page = v.page;
            row.kind = v.kind;
            row.country = v.country;
            row.container = container;
            row.row = 0;
            row.count = 0;
            return row;
        };
        std::array<WORD, kFleetSquadronCapacity> squadrons{};
        int nSquadrons = 0;
        // A fleet supplies its squadrons: all of them for ships, only those with carriers for
        // divisions. A lone squadron supplies itself, on the division page only when it has a
        // transport.
        if (v.page == kFleetInfoShipPage || v.page == kFleetInfoDivisionPage) {
            if (fleetFlag == 1) {
                nSquadrons = v.page == kFleetInfoShipPage
                                 ? getCpDlistSubordFor(v.country, v.unit, squadrons, 0)
                                 : getCpDlistWithCarrier(v.country, v.unit, squadrons);
            } else {
                std::array<WORD, kFleetInfoGroupSize> transports{};
                if (v.page == kFleetInfoShipPage ||
                    getTDlistCarrierInCpD(v.country, v.unit, transports) > 0) {
                    squadrons[0] = makeKey(v.country, v.unit);
                    nSquadrons = 1;
                }
            }
        }
        if (v.page == kFleetInfoShipPage) {
            for (int s = 0; s < nSquadrons; ++s) {
                const WORD corps = keyIndex(squadrons[static_cast<std::size_t>(s)]);
                GroupRow row = group(makeKey(v.country, corps));
                std::array<WORD, kFleetInfoGroupSize> ships{};
                const int n = getTDlistSubordFor(v.country, corps, ships, 0);
                std::vector<std::pair<BYTE, WORD>> ordered;
                for (int i = 0; i < n; ++i) {
                    const WORD t = keyIndex(ships[static_cast<std::size_t>(i)]);
                    ordered.emplace_back(getTDseqNo(v.country, t), t);
                }
                // Ships are ordered by sequence number; the stable sort keeps list order among
                // equal numbers.
                std::stable_sort(ordered.begin(), ordered.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& [seq, t] : ordered) {
                    (void)seq;
                    GroupMember& m = row.members[row.count++];
                    m.key = makeKey(v.country, t);
                    // A ship whose carrier flags are exactly 8 is marked as a transport; any other
                    // ship records how many units it carries.
                    if (getUDfCarrier(getTDnoUnit(v.country, t)) == 8)
                        m.transport = 8;
                    else
                        m.carried = static_cast<BYTE>(listTDcarried(v.country, t, nullptr, 1));
                }
                out.push_back(row);
            }
        } else if (v.page == kFleetInfoAirPage) {
            std::array<WORD, kFleetTroopCapacity> carriers{};
            // The air page gets one row for each carrier in the force.
            const int n = getTDlistOtherCarrier(v.country, v.unit, fleetFlag, carriers);
            for (int i = 0; i < n; ++i) {
                const WORD carrier = keyIndex(carriers[static_cast<std::size_t>(i)]);
                GroupRow row = group(makeKey(v.country, carrier));
                std::vector<WORD> carried(kTroopListCapacity);
                const WORD c = listTDcarried(v.country, carrier, carried.data(), 1);
                // Members are capped at the group size even if the ship carries more.
                for (WORD k = 0; k < c && row.count < kFleetInfoGroupSize; ++k)
                    row.members[row.count++].key = carried[k];
                out.push_back(row);
            }
        } else {
            for (int s = 0; s < nSquadrons; ++s) {
                const WORD corps = keyIndex(squadrons[static_cast<std::size_t>(s)]);
                GroupRow row = group(makeKey(v.country, corps));
                std::array<WORD, kFleetInfoGroupSize> carried{};
                const int n = getTDlistCarriedInCpD(v.country, corps, carried);
                for (int i = 0; i < n && row.count < kFleetInfoGroupSize; ++i)
                    row.members[row.count++].key = carried[static_cast<std::size_t>(i)];
                out.push_back(row);
            }
        }
    }
    if (v.scroll != nullptr) {
        // Eight rows show at once. The maximum is the row count and the position returns to the
        // top after every rebuild.
        v.scroll->setScrollPage(kVisibleGroups, 1);
        v.scroll->setScrollMax(static_cast<int>(out.size()));
        v.scroll->setScrollPosition(0);
    }
}

void FleetInfoWindow::fillCombo(int panel) {
    PanelView v;
    if (!panelView(panel, v) || v.combo == nullptr) return;
    // The index chosen before is kept when it still exists after the rebuild.
    const int before = v.combo->selection;
    v.combo->resetCombo();
    for (const GroupRow& row : *v.rows) {
        std::string text;
        if (row.country == kFleetInfoBaseCountry) {
            const std::string base = nameFieldText(pgetBDnamebase(v.unit), kBaseCodeBytes);
            const char* what = row.container == 0 ? "\x20\x8e\x74\x92\x63"                      // 師団
                               : row.kind == 1 ? "\x20\x90\x85\x8f\xe3\x8d\x71\x8b\xf3\x91\xe0" // 水上航空隊
                                               : "\x20\x8d\x71\x8b\xf3\x91\xe0";                // 航空隊
            // Base groups are named by the base code, the group's kind and a number counted from
            // 1, so row 0 shows 1.
            text = trimmed(base) + what + format("%d", row.row + 1);
        } else if (row.page == kFleetInfoAirPage) {
            const WORD carrier = keyIndex(row.container);
            // Air rows name the squadron of the carrier and then the carrier itself.
            text = trimmed(squadronName(row.country, getTDnoCorps(row.country, carrier))) + " " +
                   trimmed(fieldText(pgetTDsName(row.country, carrier), 16)) + sj("航空隊");
        } else {
            text = trimmed(squadronName(row.country, keyIndex(row.container)));
        }
        v.combo->addComboString(text.c_str());
    }
    const int count = static_cast<int>(v.rows->size());
    if (count == 0) {
        // With no rows the cached selection is set to -1, which fillMemberList treats as nothing
        // chosen.
        v.combo->selection = -1;
        return;
    }
    v.combo->setComboSelection(before >= 0 && before < count ? before : 0);
}

void FleetInfoWindow::fillMemberList(int panel) {
    PanelView v;
    if (!panelView(panel, v) || v.list == nullptr) return;
    v.list->resetListBox();
    const int sel = v.combo != nullptr ? v.combo->selection : -1;
    if (sel < 0 || sel >= static_cast<int>(v.rows->size())) {
        // Without a chosen group the list still gets a full set of empty rows, so it keeps its
        // height.
        v.list->addListEmptyItems(kFleetInfoGroupSize);
        return;
    }
    GroupRow& row = (*v.rows)[static_cast<std::size_t>(sel)];
    // The list always gets kFleetInfoGroupSize items. Members beyond the row's count carry the
    // empty marker, and the others carry pointers that stay valid until the rows are rebuilt.
    for (int i = 0; i < kFleetInfoGroupSize; ++i) {
        const int item = v.list->addListString("");
        GroupMember& m = row.members[static_cast<std::size_t>(i)];
        if (i < row.count && m.key != kFleetInfoNoMember)
            v.list->setListItemData(item, static_cast<LPARAM>(reinterpret_cast<PtrArrayItem>(&m)));
        else
            v.list->setListItemData(item, static_cast<LPARAM>(kPtrArrayEmpty));
    }
}

void FleetInfoWindow::buildFormationView(int panel) {
    PanelView v;
    if (!panelView(panel, v)) return;
    FormationView& f = *v.formation;
    // The view is reset even for bases and empty panels, so no old entries remain.
    f = FormationView{};
    if (isBase(v) || isEmpty(v)) return;
    WORD flagship = kFleetInfoNoMember;
    std::array<WORD, kFleetTroopCapacity> ships{};
    int n = 0;
    if (v.kind == 1) {
        flagship = getCpDnoFlagship(v.country, v.unit);
        n = getTDlistSubordFor(v.country, v.unit, ships, 0);
    } else {
        // A fleet's flagship is the flagship of its flagship squadron; a squadron number of
        // kSquadronsPerPower or more means there is none.
        const BYTE corps = getFDnoFlagship(v.country, v.unit);
        if (corps < kSquadronsPerPower) flagship = getCpDnoFlagship(v.country, corps);
        n = getTDlistOfFleet(v.country, v.unit, ships, 0);
    }
    for (int i = 0; i < n && f.count < kFleetInfoFormationSize; ++i) {
        const WORD key = ships[static_cast<std::size_t>(i)];
        const WORD t = keyIndex(key);
        WORD place = 0;
        // A squadron keeps a ship's place in its flagship field, a fleet in its relative-position
        // field.
        if (v.kind == 1)
            place = getTDfFlagship(v.country, t);
        else
            getTDrelaFleet(v.country, t, &place);
        FormationEntry& e = f.entries[f.count];
        e.key = key;
        // The low byte is x and the high byte y, both signed, doubled into picture pixels.
        // Example: place 0x0305 gives x 10, y 6.
        e.x = static_cast<DWORD>(2 * static_cast<std::int8_t>(place & 0xFF));
        e.y = static_cast<DWORD>(2 * static_cast<std::int8_t>(place >> 8));
        // The flagship is recorded by its index in the entries, which drowFormationMark uses to
        // pick the flagship mark.
        if (t == flagship) f.flagship = f.count;
        ++f.count;
    }
}

void FleetInfoWindow::drawPanelPicture(int panel, const HitInfo* selection) {
    PanelView v;
    // All drawing goes into the bitmap; the caller invalidates the picture to show it.
    if (!panelView(panel, v) || bitmap == nullptr) return;
    const BitmapDrawing scope(own, bitmap);
    const int ox = v.originX, oy = v.originY;
    fillBox(ox, oy, kPicture, kPicture, kPanelBlack);
    if (isEmpty(v)) return;
    const WORD place = stayBase(v);
    int sprite = kSpriteSea;
    // A base shows its port or land picture, the air page the sky, and ships the port or the sea
    // depending on where they stay.
    if (isBase(v))
        sprite = baseHasPort(v.unit) ? kSpritePort : kSpriteLand;
    else if (v.page == kFleetInfoAirPage)
        sprite = kSpriteSky;
    else
        sprite = place != kPlaceAtSea ? kSpritePort : kSpriteSea;
    drawSprite(ox, oy, sprite);
    const WORD selectedKey = selectedMember(panel);
    const int comboSel = v.combo != nullptr ? v.combo->selection : -1;
    if (v.page == kFleetInfoShipPage) {
        for (int d = kGrid; d < kPicture; d += kGrid) {
            drawLine(ox + d, oy, ox + d, oy + kPicture - 1, kBlue);
            drawLine(ox, oy + d, ox + kPicture - 1, oy + d, kBlue);
        }
        // Ships of the squadron chosen in the combo are framed yellow; the selected member gets a
        // yellow fill.
        const WORD comboCorps = comboSel >= 0 && comboSel < static_cast<int>(v.rows->size())
                                    ? keyIndex((*v.rows)[static_cast<std::size_t>(comboSel)].container)
                                    : kFleetInfoNoMember;
        const FormationView& f = *v.formation;
        for (DWORD i = 0; i < f.count; ++i) {
            const FormationEntry& e = f.entries[i];
            const int x = ox + static_cast<int>(e.x), y = oy + static_cast<int>(e.y);
            const WORD c = keyCountry(e.key), t = keyIndex(e.key);
            if (e.key == selectedKey) fillBox(x, y, kGrid, kGrid, kYellow);
            if (getTDnoCorps(c, t) == comboCorps) drawFrame(x, y, x + kGrid, y + kGrid, kYellow);
            // During a drag, ships whose carrier flags share a bit with the dragged unit's
            // boarding flags are framed cyan as possible landings.
            if (selection != nullptr && dragging != 0 && selection->key >= 0) {
                const WORD dragged = static_cast<WORD>(selection->key);
                const BYTE flags = getUDfCarrier(getTDnoUnit(c, t));
                const BYTE boards = getUDfhCarrier(getTDnoUnit(keyCountry(dragged), keyIndex(dragged)));
                if ((flags & boards) != 0) drawFrame(x, y, x + kGrid, y + kGrid, kCyan);
            }
            drowFormationMark(x, y, unitKind(c, t), i == f.flagship ? 1 : 0);
            // Country 0 has no mark; any other country's ship gets its country's sprite beside it.
            if (c != 0) drawSprite(x + kGrid, y, kSpriteCountryMark + c);
        }
        return;
    }
    drawLine(ox + kGrid, oy, ox + kGrid, oy + kPicture - 1, kBlue);
    // Stacked pages show eight group rows from the scroll position, with a 16-pixel marker column
    // on the left.
    const int first = v.scroll != nullptr ? v.scroll->getScrollPos() : 0;
    for (int r = 0; r < kVisibleGroups; ++r) {
        const int y = oy + kGrid * r;
        drawLine(ox, y + kGrid - 1, ox + kPicture - 1, y + kGrid - 1, kBlue);
        const int index = first + r;
        if (index >= static_cast<int>(v.rows->size())) continue;
        const GroupRow& row = (*v.rows)[static_cast<std::size_t>(index)];
        if (index == comboSel) drawFrame(ox, y, ox + kGrid, y + kGrid, kCyan);
        if (row.country == kFleetInfoBaseCountry) {
            // The marker follows the container numbers from buildGroupRows: 0 gives the ground
            // marker 2, kind 1 air gives 1, other air gives 0.
            const int groupKind = row.container == 0 ? 2 : row.kind == 1 ? 1 : 0;
            drawSprite(ox, y, kSpriteGroupMarker + groupKind);
        } else if (v.page == kFleetInfoAirPage) {
            drowFormationMark(ox, y, unitKind(row.country, keyIndex(row.container)), 0);
        }
        for (int i = 0; i < row.count; ++i) {
            const GroupMember& m = row.members[static_cast<std::size_t>(i)];
            if (m.key == kFleetInfoNoMember) continue;
            // Members stand in 12-pixel steps right of the marker column.
            const int x = ox + kGrid + 12 * i;
            const WORD c = keyCountry(m.key), t = keyIndex(m.key);
            if (m.key == selectedKey) fillBox(x, y, 12, kGrid, kYellow);
            // During a drag, every member of the same unit type as the dragged one is framed,
            // showing where a merge is possible.
            if (selection != nullptr && dragging != 0 && selection->key >= 0 &&
                getTDnoUnit(c, t) == getTDnoUnit(keyCountry(static_cast<WORD>(selection->key)),
                                                 keyIndex(static_cast<WORD>(selection->key))))
                drawFrame(x, y, x + 12, y + kGrid, kYellow);
            if (unitKind(c, t) == 1)
                drowStrMarkArmy(x - 2, y, c);
            else
                drawSprite(x, y, kSpriteLandAircraft + (getUDairKind(getTDnoUnit(c, t)) == 1 ? 1 : 0));
        }
    }
}

// Builds the title line. Speed is held in tenths of a knot: 123 prints as 12.3kt. A range of
// kUnlimitedRange prints the mark instead of a figure.
std::string fleetInfoTitle(WORD country, WORD unit, DWORD kind) {
    if (country == kFleetInfoEmpty) return {};
    if (country == kFleetInfoBaseCountry) return fieldText(pgetBDnameBase(unit), 16);
    std::string text;
    WORD speed = 0;
    WORD daily = 0;
    DWORD range = 0;
    if (kind == 1) {
        text = squadronName(country, unit) + " ";
        speed = getCpDmaxSpeed(country, unit);
        daily = getCpDcruiseSpeed(country, unit);
        range = compCpDrange(country, unit);
    } else {
        text = fieldText(pgetFDsName(country, unit), 16) + " ";
        // The field holds the commander's number + 1, 0 for none.
        const BYTE admiral = getFDnoAdmiral(country, unit);
        text +=
            admiral == 0 ? std::string(12, ' ') : fieldText(pgetADname(static_cast<WORD>(admiral - 1)), 12);
        text += " ";
        speed = getFDmaxSpeed(country, unit);
        daily = getFDcruiseSpeed(country, unit);
        range = compFDrange(country, unit);
    }
    if (speed == 0xFFFF) speed = 0; // a fleet without squadrons
    text += format("%5u.%1ukt", speed / 10u, speed % 10u) + " ";
    if (range == kUnlimitedRange)
        text += format(sj("%5d浬/日 ∞浬"), static_cast<int>(daily));
    else
        text += format(sj("%5d浬/日 %6d浬"), static_cast<int>(daily), static_cast<int>(range));
    return text;
}

void FleetInfoWindow::drawTitleLine(int panel) {
    PanelView v;
    if (!panelView(panel, v) || bitmap == nullptr) return;
    const BitmapDrawing scope(own, bitmap);
    const int y0 = kPanelStepY * panel;
    fillBox(0, y0, kFleetInfoWidth, 16, kRed);
    if (isEmpty(v)) return;
    // A base shows its owner's flag; a fleet or squadron shows its own country's.
    drowFlag(0, y0, isBase(v) ? getBDnoCountry(v.unit) : v.country);
    drawText(16, y0 + 2, fleetInfoTitle(v.country, v.unit, v.kind).c_str(), kPaletteWhite);
}

void FleetInfoWindow::drawListHeader(int panel) {
    PanelView v;
    if (!panelView(panel, v) || bitmap == nullptr) return;
    const BitmapDrawing scope(own, bitmap);
    const int y = kPanelStepY * panel + kHeaderY;
    // The band is cleared even for an empty panel, which then shows no labels.
    fillBox(kListX, y, kListWidth, 16, kRed);
    const char* text =
        v.page == kFleetInfoShipPage ? sj("      部隊名　　　　　　　 状態    耐久     燃料  士気 練度 搭載")
        : v.page == kFleetInfoAirPage ? sj("      部隊名　　　　　　　 機数 燃料  士気 練度 行動　 装備")
                                      : sj("部隊名　　　　　　　 人数  燃料  士気 練度 行動");
    // The labels are spaced for the small font: six pixels a half-width character puts each over
    // its column of the rows, which the normal font draws at eight. In that font they would run
    // past the band and the window and stand over the wrong columns. The member list covers the
    // band's last four rows, so the labels stand at its top, where all twelve rows show.
    if (!isEmpty(v)) drawTextAlt(kListX, y, text, kYellow);
}

LONG FleetInfoWindow::onPaint(WindowMessage&) {
    const PalettePaint scope(own);
    // Without the bitmap only the palette handling of the paint runs.
    if (bitmap == nullptr) return 1;
    DCHolder holder;
    holder.setDCHandle(getDrawDC());
    // The whole bitmap is copied, lower panel included; the window's client size decides how much
    // of it is seen.
    holder.blitBitmapDC(0, 0, bitmap, 0, 0, kFleetInfoWidth, kFleetInfoOrganiseHeight);
    holder.setDCHandle(nullptr);
    return 1;
}

LONG FleetInfoWindow::onDrawItem(WindowMessage& msg) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(msg.lParam);
    if (item == nullptr) return 0;
    // Buttons are tried first; only a list's own items reach the row drawing.
    if (buttons.drawButtonGroupItem(item) == 1) return 1;
    for (int panel = 0; panel < 2; ++panel) {
        auto& list = lists[static_cast<std::size_t>(panel)];
        if (!list || item->hwndItem != list->own) continue;
        // The page is set just before drawing, so each list draws with its own panel's page.
        gShared.drawingPage = page[static_cast<std::size_t>(panel)];
        return list->drawItem(item) == 1 ? 1 : 0;
    }
    return 0;
}

LONG FleetInfoWindow::onMessage(WindowMessage& msg) {
    return answerPalette(own, msg);
}

// ---- organisation by drag and drop ----

namespace {

// The lower picture spans y 252 to 380, which is 252 + 128.
constexpr int kPanel1Top = 252;
constexpr int kPanel1Bottom = 380;
// Formation hits snap to 8-pixel cells.
constexpr int kCellStep = 8;
// Cells stop at 112 = 128 - 16, so a 16-pixel mark placed there stays inside the picture.
constexpr int kLastCell = 112;
constexpr int kMemberWidth = 12;
constexpr int kMemberColumns = 8;
constexpr int kIconSize = 16;
// A drag mark within 4 pixels of a stack's top or bottom scrolls the stack.
constexpr int kScrollEdge = 4;
constexpr WORD kFullCarrier = 7; // a carrier with more units aboard takes no other

bool sameCell(const HitInfo& a, const HitInfo& b) {
    return a.column == b.column && a.row == b.row;
}

bool isUnitKey(SHORT key) {
    // -1 marks a hit on no unit.
    return key != -1;
}

WORD unitOfKey(SHORT key) {
    return static_cast<WORD>(key);
}

int clampTo(int v, int low, int high) {
    return std::clamp(v, low, high);
}

} // namespace

int FleetInfoWindow::hitTestPanel(int x, int y, HitInfo& out) {
    // Fills out even when it returns 0: it gives 1 only when the point lies in a panel's picture
    // and any unit hit there is the player's or the developer mode is on.
    out = HitInfo{};
    int panel = -1;
    if (y >= 48 && y < 48 + kPicture + 1)
        panel = 0;
    else if (organising != 0 && y >= kPanel1Top && y <= kPanel1Bottom)
        panel = 1;
    PanelView v;
    if (panel < 0 || !panelView(panel, v) || v.page > 2) return 0;
    out.panel = static_cast<BYTE>(panel);
    out.page = v.page;
    if (v.page == kFleetInfoShipPage) {
        // On the ship page another country's formation is not hit-tested at all unless the
        // developer mode is on.
        if (gShared.developer == 0 && v.country != 0) return 0;
        // Example: a point 45 pixels right of and 30 below the picture's corner snaps to column
        // 40, row 24.
        const int column = clampTo(x - v.originX, 0, kLastCell) / kCellStep * kCellStep;
        const int row = clampTo(y - v.originY, 0, kLastCell) / kCellStep * kCellStep;
        out.column = static_cast<BYTE>(column);
        out.row = static_cast<BYTE>(row);
        const FormationView& f = *v.formation;
        for (DWORD i = 0; i < f.count; ++i) {
            const int ex = static_cast<int>(f.entries[i].x), ey = static_cast<int>(f.entries[i].y);
            // A ship counts as hit when the snapped cell lies within 8 pixels right of and below
            // its place.
            if (ex <= column && column <= ex + kCellStep && ey <= row && row <= ey + kCellStep) {
                out.key = static_cast<SHORT>(f.entries[i].key);
                break;
            }
        }
    } else {
        // Stacks end at x 16 + 12 × 8 = 112, so anything to the right is outside.
        if (x >= kGrid + kMemberWidth * kMemberColumns) return 0;
        const int row = (y - v.originY) / kRowHeight;
        out.row = static_cast<BYTE>(row);
        if (x >= kGrid) {
            // Column 0 is the marker strip, and members count from column 1.
            const int column = (x - kGrid) / kMemberWidth + 1;
            if (column > kMemberColumns) return 0;
            out.column = static_cast<BYTE>(column);
            const int index = row + (v.scroll != nullptr ? v.scroll->getScrollPos() : 0);
            if (index >= 0 && index < static_cast<int>(v.rows->size())) {
                const GroupRow& g = (*v.rows)[static_cast<std::size_t>(index)];
                const GroupMember& m = g.members[static_cast<std::size_t>(column - 1)];
                if (column - 1 < g.count && m.key != kFleetInfoNoMember) out.key = static_cast<SHORT>(m.key);
            }
        }
    }
    out.inside = 1;
    // A hit on a foreign unit still fills out but returns 0, so it cannot start a drag.
    if (!isUnitKey(out.key) || gShared.developer != 0 || keyCountry(unitOfKey(out.key)) == 0) return 1;
    return 0;
}

void FleetInfoWindow::selectFromHit(const HitInfo& hit) {
    PanelView v;
    if (!panelView(hit.panel, v) || v.combo == nullptr || v.list == nullptr) return;
    // On the ship page a hit selects the unit's squadron in the combo and the unit in the list.
    if (v.page == kFleetInfoShipPage) {
        if (!isUnitKey(hit.key)) return;
        const WORD key = unitOfKey(hit.key);
        const WORD corps = getTDnoCorps(keyCountry(key), keyIndex(key));
        for (std::size_t r = 0; r < v.rows->size(); ++r) {
            const GroupRow& g = (*v.rows)[r];
            if (keyIndex(g.container) != corps) continue;
            v.combo->setComboSelection(static_cast<int>(r));
            fillMemberList(hit.panel);
            for (int i = 0; i < g.count; ++i)
                if (g.members[static_cast<std::size_t>(i)].key == key) v.list->setListSelection(i);
            return;
        }
        return;
    }
    // On stacked pages the hit row plus the scroll position gives the group, and the column gives
    // the member.
    const int index = hit.row + (v.scroll != nullptr ? v.scroll->getScrollPos() : 0);
    if (index < 0 || index >= static_cast<int>(v.rows->size())) return;
    v.combo->setComboSelection(index);
    fillMemberList(hit.panel);
    if (hit.column > 0) v.list->setListSelection(hit.column - 1);
}

void FleetInfoWindow::eraseDragIcon() {
    if (gShared.dragIcon.x < 0) return;
    // The old mark's square is invalidated and painted at once from the bitmap before a new mark
    // is drawn.
    repaintWindowArea(own, gShared.dragIcon.x, gShared.dragIcon.y, kIconSize, kIconSize, FALSE);
    UpdateWindow(own);
    gShared.dragIcon = POINT{-1, -1};
}

void FleetInfoWindow::dragUnitMark(int mx, int my) {
    PanelView source;
    if (!panelView(dragSource.panel, source) || !isUnitKey(dragSource.key)) return;
    HitInfo under;
    hitTestPanel(mx, my, under);
    int x = mx, y = my;
    // Stack marks are 12 by 16, so they are shifted to sit under the cursor's point.
    if (source.page != kFleetInfoShipPage) {
        x -= 6;
        y -= 8;
    }
    x = std::max(x, 0);
    y = std::max(y, 0);
    // Away from a formation grid the mark stays within the left 100 pixels of the window.
    if (under.page != kFleetInfoShipPage) x = std::min(x, 100);
    eraseDragIcon();
    PanelView target;
    if (under.inside != 0 && under.page == kFleetInfoShipPage && panelView(under.panel, target)) {
        // Over a formation grid the mark snaps to the cell the drop would use.
        x = target.originX + under.column;
        y = target.originY + under.row;
    }
    {
        const PaletteDrawing drawing(own);
        const WORD key = unitOfKey(dragSource.key);
        const WORD c = keyCountry(key), t = keyIndex(key);
        if (source.page == kFleetInfoShipPage)
            drowFormationMark(x, y, unitKind(c, t), 0);
        else if (unitKind(c, t) == 1)
            drowStrMarkArmy(x, y, c);
        else
            drawSprite(x, y, kSpriteLandAircraft + (getUDairKind(getTDnoUnit(c, t)) == 1 ? 1 : 0));
    }
    gShared.dragIcon = POINT{x, y};
    // Near the top or the bottom of the source stack the stack scrolls by a row.
    if (source.page != kFleetInfoShipPage && under.inside != 0 && under.panel == dragSource.panel &&
        source.scroll != nullptr) {
        const int inPicture = my - source.originY;
        int step = 0;
        if (inPicture < kScrollEdge) step = -1;
        if (inPicture >= kPicture - kScrollEdge) step = 1;
        const int before = source.scroll->getScrollPos();
        if (step != 0) source.scroll->setScrollPosition(before + step);
        if (source.scroll->getScrollPos() != before) {
            // The picture is redrawn with the drag source, so the drag frames stay on the scrolled
            // rows.
            drawPanelPicture(dragSource.panel, &dragSource);
            repaintWindowArea(own, 0, source.originY, kPicture, kPicture, FALSE);
        }
    }
}

// The panel a drop lands in for the rules: its own, or while organising, panel 1 for a drop
// outside both pictures.
bool FleetInfoWindow::dropPanel(PanelView& view) {
    // A drop outside both pictures lands in panel 1 while organising and in no panel otherwise.
    if (dropTarget.inside != 0) return panelView(dropTarget.panel, view);
    return organising != 0 && panelView(1, view);
}

int FleetInfoWindow::dropUnit() {
    PanelView s;
    // Returns 1 only when the forces changed, which makes the mouse handler rebuild both panels.
    if (!panelView(dragSource.panel, s) || isEmpty(s) || !isUnitKey(dragSource.key)) return 0;
    PanelView landing;
    // A drop that needs a landing panel fails when that panel is missing or empty.
    if ((dropTarget.inside != 0 || organising != 0) && (!dropPanel(landing) || isEmpty(landing))) return 0;
    const WORD key = unitOfKey(dragSource.key);
    const WORD c = keyCountry(key), t = keyIndex(key);
    // A force of another country (an ally's at the same base) takes nothing of this one's.
    if (dropTarget.inside != 0 && !isBase(landing) && landing.country != c) return 0;
    // Ships follow the formation rules; aircraft and divisions follow the carrying rules.
    if (s.page == kFleetInfoShipPage) return dropShip(s, landing, c, t);
    return dropCarried(s, landing, c, t);
}

int FleetInfoWindow::dropShip(PanelView& s, PanelView& t, WORD c, WORD troop) {
    const WORD corps = getTDnoCorps(c, troop);
    const bool fleetFlagship = checkTDfleetFlagship(c, troop) == 1;
    const bool corpsFlagship = checkTDcorpsFlagship(c, troop) == 1;
    // atHome means the force stays at the country's home base, where removed ships and units
    // return instead of being deleted.
    const bool atHome = !isBase(s) && stayBase(s) == getCDnoBase(0);
    auto emptySource = [&] { country[static_cast<std::size_t>(s.panel)] = kFleetInfoEmpty; };
    auto ask = [&](const char* text) { return confirmOrgAction(own, -1, -1, sj(text)) == 1; };
    auto refuse = [&](const char* text) {
        showOrgNotice(own, -1, -1, sj(text));
        return 0;
    };
    // A drop outside the pictures removes: a fleet flagship dissolves its fleet, a lone squadron's
    // flagship dissolves or deletes it, a fleet squadron's flagship takes its squadron out, and
    // any other ship goes back or is deleted.
    if (dropTarget.inside == 0) {
        if (fleetFlagship) {
            if (!ask("艦隊を解散します")) return 0;
            dissolveFleet(c, getCpDnoFleet(c, corps));
            // The panel whose force no longer exists is marked empty.
            emptySource();
            return 1;
        }
        if (corpsFlagship && s.kind == 1) {
            if (!ask(atHome ? "戦隊を解散します" : "戦隊を削除します")) return 0;
            if (atHome)
                dissolveCorps(c, corps);
            else
                deleteCorps(c, corps);
            emptySource();
            return 1;
        }
        if (corpsFlagship) {
            if (!ask("艦隊から戦隊をはずします")) return 0;
            detachCpDfromFleet(c, corps);
            return 1;
        }
        // Gives 1 whether or not the player agreed, so the panels are rebuilt either way.
        if (ask(atHome ? "艦船を未配備に戻します" : "艦船を削除します")) removeTDship(c, troop);
        return 1;
    }
    if (dropTarget.panel == dragSource.panel && dropTarget.page == kFleetInfoShipPage) {
        if (sameCell(dropTarget, dragSource)) return 0;
        // Halves the snapped cell back into the stored place, the inverse of buildFormationView.
        // Example: column 40, row 24 gives 0x0C14.
        const WORD place = static_cast<WORD>(dropTarget.column / 2 | (dropTarget.row / 2) << 8);
        if (s.kind == 1)
            setTDfFlagship(c, troop, place);
        else
            setTDrelaFleet(c, troop, &place);
        return 1;
    }
    if (dropTarget.page != kFleetInfoShipPage) return 0;
    if (fleetFlagship) return refuse("艦隊旗艦は編成できません");
    // On an empty cell a squadron's flagship moves its whole squadron into the target fleet; any
    // other ship joins the squadron chosen in the target's combo, at that cell.
    if (!isUnitKey(dropTarget.key)) {
        if (corpsFlagship) {
            if (t.kind == 1) return refuse("艦隊ではありません");
            if (checkFleetHasRoom(t.country, t.unit) == 0) return refuse("これ以上艦隊編成できません");
            moveCpDtoFleet(c, corps, t.unit);
            if (s.kind == 1 && s.unit == corps) emptySource();
            return 1;
        }
        const int sel = t.combo != nullptr ? t.combo->selection : -1;
        if (sel < 0 || sel >= static_cast<int>(t.rows->size())) return 0;
        const WORD into = keyIndex((*t.rows)[static_cast<std::size_t>(sel)].container);
        if (getUDcorpsKind(getTDnoUnit(c, troop)) != getCpDkind(t.country, into))
            return refuse("戦隊の種類が異なります");
        if (checkCorpsHasRoom(t.country, into) == 0) return refuse("これ以上戦隊編成できません");
        moveTDtoCorps(c, troop, into);
        setTDformationPos(c, troop, static_cast<BYTE>(dropTarget.column / 2),
                          static_cast<BYTE>(dropTarget.row / 2));
        return 1;
    }
    const WORD other = unitOfKey(dropTarget.key);
    const WORD oc = keyCountry(other), ot = keyIndex(other);
    if (checkTDfleetFlagship(oc, ot) == 1) return refuse("艦隊旗艦は編成できません");
    // Dropping a squadron's flagship on another ship swaps the two squadrons between their fleets.
    if (corpsFlagship) {
        if (s.kind == 1 && t.kind == 1) return refuse("意味の無い行動です");
        const WORD otherCorps = getTDnoCorps(oc, ot);
        // A fleet number of kFleetsPerCountry or more means the squadron is in no fleet.
        const bool ownAlone = getCpDnoFleet(c, corps) >= kFleetsPerCountry;
        const bool otherAlone = getCpDnoFleet(oc, otherCorps) >= kFleetsPerCountry;
        swapCpDbetweenFleets(c, corps, oc, otherCorps);
        // The panel that showed a squadron in no fleet now shows the one that took its place.
        if (ownAlone != otherAlone) {
            // Only when exactly one squadron was alone does a panel's unit change, to the squadron
            // that took its place.
            const int alone = ownAlone ? s.panel : t.panel;
            unit[static_cast<std::size_t>(alone)] = ownAlone ? otherCorps : corps;
            kind[static_cast<std::size_t>(alone)] = 1;
        }
        return 1;
    }
    // Two ships of the same squadron kind trade places.
    if (getUDcorpsKind(getTDnoUnit(c, troop)) != getUDcorpsKind(getTDnoUnit(oc, ot)))
        return refuse("戦隊の種類が異なります");
    (void)swapTDships(c, troop, oc, ot); // the one refusal, squadron kinds that differ, was told above
    return 1;
}

int FleetInfoWindow::dropCarried(PanelView& s, PanelView& t, WORD c, WORD troop) {
    // Handles aircraft and divisions dropped anywhere; returns 1 when something changed or a
    // notice was shown after a merge.
    auto ask = [&](const char* text) { return confirmOrgAction(own, -1, -1, sj(text)) == 1; };
    auto refuse = [&](const char* text) {
        showOrgNotice(own, -1, -1, sj(text));
        return 0;
    };
    const WORD type = getTDnoUnit(c, troop);
    const bool division = getUDtype(type) == 1;
    // Aircraft onto a ship that carries them; full, or too many aircraft, the units merge.
    auto ontoCarrier = [&](WORD ship, bool rowDrop) {
        const WORD shipType = getTDnoUnit(c, ship);
        if ((getUDfhCarrier(type) & getUDfCarrier(shipType)) == 0) return refuse("搭載タイプが違います");
        // A ship with more than 7 units aboard takes no more.
        if (listTDcarried(c, ship, nullptr, 1) > kFullCarrier)
            return refuse("搭載量を超えます。最大８部隊までです");
        const DWORD sum = compTDcarriedNum(c, ship) + getTDnum(c, troop);
        const DWORD room = getUDrCarrier(shipType);
        // On a row the notice comes only past the capacity; on a ship at it already.
        const bool over = rowDrop ? room < sum : room <= sum;
        if (!rowDrop && !over) {
            loadTDonCarrier(c, troop, ship);
            return 1;
        }
        if (over) showOrgNotice(own, -1, -1, sj("搭載量を超えます。合流します"));
        mergeTDunits(own, static_cast<WORD>(ship | kNewCarriedUnitBit), makeKey(c, troop));
        return 1;
    };
    if (dropTarget.inside == 0) {
        // A base's units cannot be removed by dropping them outside.
        if (isBase(s)) return 0;
        // At the home base the unit goes ashore there; anywhere else it is deleted.
        if (stayBase(s) == getCDnoBase(0)) {
            if (ask("基地に配備します")) unloadTDtoBase(c, troop, getCDnoBase(0));
        } else if (ask("部隊を削除します")) {
            deleteTroop(c, troop);
        }
        return 1;
    }
    // A stack accepts drops only from its own page; the formation grid accepts any page.
    if (dropTarget.page != kFleetInfoShipPage && dropTarget.page != dragSource.page) return 0;
    if (isUnitKey(dropTarget.key) && dropTarget.page != kFleetInfoShipPage) {
        const WORD other = unitOfKey(dropTarget.key);
        // A unit dropped on itself, or on a unit of another type, is ignored.
        if (other == makeKey(c, troop)) return 0;
        if (getTDnoUnit(keyCountry(other), keyIndex(other)) != type) return 0;
        mergeTDunits(own, makeKey(c, troop), other);
        return 1;
    }
    // A base takes divisions as they are, and aircraft only when it has a building for them.
    if (isBase(t)) {
        // Moving within the same base panel changes nothing.
        if (dropTarget.panel == dragSource.panel) return 0;
        if (division) {
            stationTDatBase(c, troop, t.unit);
            return 1;
        }
        if (searchBdDforUnit(c, troop, t.unit) == kNoBuilding)
            return refuse(getUDairKind(type) == 1 ? "港が有りません" : "空港が有りません");
        unloadTDtoBase(c, troop, t.unit);
        return 1;
    }
    if (dropTarget.page == kFleetInfoShipPage) {
        // Only a ship can take a drop on the grid.
        if (!isUnitKey(dropTarget.key)) return 0;
        const WORD ship = keyIndex(unitOfKey(dropTarget.key));
        if (!division) return ontoCarrier(ship, false);
        if ((getUDfhCarrier(type) & getUDfCarrier(getTDnoUnit(c, ship))) == 0)
            return refuse("搭載タイプが違います");
        // A ship takes a division only when it is empty.
        if (listTDcarried(c, ship, nullptr, 1) > 0) return refuse("搭載量を超えます。");
        loadTDonCarrier(c, troop, ship);
        return 1;
    }
    // The row dropped on is found with the target's scroll, the source row with the source's, so
    // the same group in the same panel is ignored.
    const int index = dropTarget.row + (t.scroll != nullptr ? t.scroll->getScrollPos() : 0);
    if (index < 0 || index >= static_cast<int>(t.rows->size())) return 0;
    const int sourceIndex = dragSource.row + (s.scroll != nullptr ? s.scroll->getScrollPos() : 0);
    if (dropTarget.panel == dragSource.panel && index == sourceIndex) return 0;
    const GroupRow& row = (*t.rows)[static_cast<std::size_t>(index)];
    if (!division) return ontoCarrier(keyIndex(row.container), true);
    std::array<WORD, kFleetInfoGroupSize> transports{};
    // A division boards the first empty transport of the row's squadron.
    const int n = getTDlistCarrierInCpD(c, keyIndex(row.container), transports);
    for (int i = 0; i < n; ++i) {
        const WORD ship = keyIndex(transports[static_cast<std::size_t>(i)]);
        if (listTDcarried(c, ship, nullptr, 1) == 0) {
            loadTDonCarrier(c, troop, ship);
            return 1;
        }
    }
    return refuse("これ以上搭載できません");
}

void FleetInfoWindow::endDrag() {
    // Ends the capture, clears both hits and the mark, then repaints both panels to drop the drag
    // frames.
    ReleaseCapture();
    dragging = 0;
    dragSource = HitInfo{};
    dropTarget = HitInfo{};
    eraseDragIcon();
    for (int panel = 0; panel < 2; ++panel)
        if (PanelView v; panelView(panel, v)) repaintPanel(panel);
}

LONG FleetInfoWindow::onMouse(WindowMessage& msg) {
    const int x = getMsgX(msg), y = getMsgY(msg);
    switch (msg.message) {
    case WM_LBUTTONDOWN: {
        // A press outside the pictures or on a foreign unit clears the source and is not handled.
        if (hitTestPanel(x, y, dragSource) != 1) {
            dragSource = HitInfo{};
            return 0;
        }
        selectFromHit(dragSource);
        for (int panel = 0; panel < 2; ++panel)
            if (PanelView v; panelView(panel, v)) repaintPanel(panel);
        // Only a press on a unit starts a drag; a press on an empty place just selects.
        if (isUnitKey(dragSource.key)) {
            SetCapture(own);
            dragging = 1;
        }
        return 1;
    }
    case WM_MOUSEMOVE:
        // Moves count only while a drag runs and the button is still down.
        if (dragging == 0 || (msg.wParam & MK_LBUTTON) == 0) return 0;
        dragUnitMark(x, y);
        return 1;
    case WM_LBUTTONUP: {
        if (dragging == 0) return 0;
        // The button is up: the notices and questions of the drop take the mouse.
        ReleaseCapture();
        // The hit result is ignored, so a drop on a foreign unit still fills dropTarget for the
        // rules.
        hitTestPanel(x, y, dropTarget);
        if (isUnitKey(dragSource.key) && dropUnit() == 1) {
            // Each panel keeps the page it shows: a drop changes the forces, not the pages.
            for (int panel = 0; panel < 2; ++panel)
                if (PanelView v; panelView(panel, v)) rebuildPanelContents(panel);
            // The command buttons may change with what now stands in the upper panel.
            enableCommandButtons();
        }
        endDrag();
        return 1;
    }
    case WM_LBUTTONDBLCLK: {
        // A double click on a formation ship makes it the fleet flagship.
        if (hitTestPanel(x, y, dropTarget) != 1 || dropTarget.page != kFleetInfoShipPage ||
            !isUnitKey(dropTarget.key)) {
            dropTarget = HitInfo{};
            return 0;
        }
        const WORD key = unitOfKey(dropTarget.key);
        const int panel = dropTarget.panel;
        dropTarget = HitInfo{};
        // When the flagship does not change, nothing is rebuilt.
        if (makeFleetFlagship(keyCountry(key), keyIndex(key)) != 1) return 1;
        buildGroupRows(panel);
        buildFormationView(panel);
        fillCombo(panel);
        fillMemberList(panel);
        repaintPanel(panel);
        return 1;
    }
    default:
        return 0;
    }
}

LONG FleetInfoWindow::onScroll(WindowMessage& msg) {
    for (int panel = 0; panel < 2; ++panel) {
        auto& bar = scrolls[static_cast<std::size_t>(panel)];
        // The bar is found by the handle carried in lParam.
        if (!bar || reinterpret_cast<HWND>(msg.lParam) != bar->own) continue;
        bar->handleScrollBar(msg.wParam, msg.lParam);
        // Only the picture follows the bar; the list and combo stay as they are.
        drawPanelPicture(panel, nullptr);
        repaintWindowArea(own, 0, kPanelStepY * panel + 48, kPicture, kPicture, FALSE);
        return 1;
    }
    return 0;
}

bool FleetInfoWindow::actionGivenUp(WORD c, WORD troop) {
    // A unit without a pending action has nothing to give up.
    if ((getTDstrAction(c, troop) & 127) == 0) return true;
    RECT r{};
    getWindowRect(&r);
    // The popup stands 32 and 160 pixels inside the window's top-left corner; anything but cancel
    // keeps the order.
    if (showTroopActionPopup(own, r.left + 32, r.top + 160, c, troop) != kTroopActionCancel) return false;
    setTDstrAction(c, troop, 0);
    setTDstrActionTarget(c, troop, 0);
    return true;
}

void FleetInfoWindow::setPage(int panel, BYTE newPage) {
    PanelView v;
    // Choosing the page already shown does nothing.
    if (!panelView(panel, v) || v.page == newPage) return;
    page[static_cast<std::size_t>(panel)] = newPage;
    // The pressed button shows the page already; the page buttons are left as they are, so that
    // the lower panel keeps the page pressed for it instead of taking the upper one's.
    rebuildPanelContents(panel);
    // Only the upper panel's page changes the command labels.
    if (panel == 0) setCommandTexts();
}

void FleetInfoWindow::startFleetMove() {
    PanelView v;
    panelView(0, v);
    if (isBase(v) || isEmpty(v)) return;
    // For attack orders the squadron's flagship (for a fleet, its first squadron's) must give up a
    // pending action first.
    if (getUDdayStep() == 3) {
        WORD corps = v.unit;
        if (v.kind != 1) {
            const std::vector<WORD> squadrons = listSquadronsOf(v.country, v.unit, 1);
            corps = squadrons.empty() ? kSquadronsPerPower : squadrons.front();
        }
        if (corps < kSquadronsPerPower) {
            const WORD flagship = getCpDnoFlagship(v.country, corps);
            if (checkTDexistence(v.country, flagship) == 1 && !actionGivenUp(v.country, flagship)) return;
        }
    }
    // The 0x8000 bit marks the chosen unit as a squadron.
    setSelectedUnit(v.country, static_cast<WORD>(v.unit | (v.kind == 1 ? 0x8000 : 0)));
    startTargetPick();
    resetStrMapView();
    // Closing with 1 tells the caller that a map pick has begun.
    closeWindow(*this, 1);
}

void FleetInfoWindow::setSpeedOrMoveMode(int id) {
    PanelView v;
    panelView(0, v);
    if (isBase(v) || isEmpty(v)) return;
    const int fleetFlag = isFleetFlag(v);
    int changed = 0;
    // The speed and move-mode setters report 1 on a change; the fuel dialog reports 0 on success.
    if (id == kFleetInfoSpeed)
        changed = setFDspeedType(own, v.country, v.unit, fleetFlag);
    else if (id == kFleetInfoMoveMode)
        changed = setFDmoveMode(own, v.country, v.unit, fleetFlag);
    else
        changed = openFuelAverageDialog(own, v.country, v.unit, fleetFlag) == 0 ? 1 : 0;
    // The fuel dialog always refreshes the labels and the title, whatever it reports.
    if (id != kFleetInfoFuel && changed != 1) return;
    setCommandTexts();
    drawTitleLine(0);
    repaintWindowArea(own, 0, 0, kFleetInfoWidth, 16, FALSE);
}

void FleetInfoWindow::toggleOrganisation() {
    if (organising == 0) {
        organising = 1;
        // A cancelled pick leaves organising off.
        if (openSecondPanel() == 0) organising = 0;
    } else {
        organising = 0;
        // Shrinks the window back to the upper panel only.
        fitWindowToClient(*this, 0, 0, kFleetInfoWidth, kFleetInfoHeight, 0x30013);
    }
    setCommandTexts();
}

int FleetInfoWindow::openSecondPanel() {
    PanelView v;
    panelView(0, v);
    if (isEmpty(v)) return 0;
    FleetSelectWindow select;
    // The pick comes back as a key: country in the top 4 bits, unit in the low byte, a squadron
    // mark bit, and the base garrison key in the high byte for bases.
    const WORD key = runFleetSelectWindow(select, own, v.country, v.unit, static_cast<WORD>(v.kind));
    if (key == kNoFleetPicked) return 0;
    const WORD c = keyCountry(key);
    country[1] = c;
    unit[1] = static_cast<WORD>(key & 0xFF);
    kind[1] = (key & kSquadronKeyMark) != 0 && c != kFleetInfoBaseCountry ? 1 : 0;
    if (c == kFleetInfoBaseCountry)
        page[1] = (key & 0xFF00) == kBaseGarrisonKey ? kFleetInfoDivisionPage : kFleetInfoAirPage;
    else
        page[1] = page[0];
    // A base's garrison opens on the division page, its air units on the aircraft page, whatever
    // page the upper panel shows.
    enablePageButtons(1, page[1]);
    rebuildPanelContents(1);
    // The window grows to show both panels once the lower one is filled.
    fitWindowToClient(*this, 0, 0, kFleetInfoWidth, kFleetInfoOrganiseHeight, 0x30013);
    repaintWindow();
    return 1;
}

void FleetInfoWindow::startUnitMove(int pick) {
    PanelView v;
    panelView(0, v);
    if (isEmpty(v)) return;
    // Pick 1 opens a selection for the place; pick 0 acts on the unit chosen in the list.
    if (pick == 1) {
        int result = 0;
        if (v.page == kFleetInfoAirPage) {
            const WORD base = isBase(v) ? v.unit : stayBase(v);
            result = selectAirCorps(own, 0, base, isBase(v) ? 0 : isFleetFlag(v),
                                    isBase(v) ? getBDnoCountry(v.unit) : v.country, v.unit);
        } else if (v.page == kFleetInfoDivisionPage && isBase(v)) {
            // A pick there starts the map's order and ends this window itself.
            pickDivisionsAtBase(own, v.unit);
        }
        // A completed air selection closes the window with 1 for its caller.
        if (result == 1) closeWindow(*this, 1);
        return;
    }
    const WORD key = selectedMember(0);
    // Only the player's units can be moved.
    if (key == kFleetInfoNoMember || keyCountry(key) != 0) return;
    const WORD troop = keyIndex(key);
    if (v.page != kFleetInfoAirPage && v.page != kFleetInfoDivisionPage) return;
    if (!actionGivenUp(0, troop)) {
        // The list is repainted because the popup may have covered it.
        repaintWindowArea(lists[0]->own, 0, 0, kListWidth, kListHeight, FALSE);
        return;
    }
    if (v.page == kFleetInfoAirPage) {
        const std::array<WORD, 1> picked{key};
        // Starts the air order with the one chosen unit, then closes if the map entered the pick
        // mode.
        applyAirCorpsSelection(own, 1, picked);
        closeOnPick(kViewAirPick);
        return;
    }
    clearUnitRefList();
    // A division's order goes through the unit reference list with a single entry.
    addUnitRef(0, troop);
    setMultiSelect(1);
    setSelectedUnit(0, troop);
    startDivisionTargetPick(getUDdayStep() == 0 ? 0 : 1);
    resetStrMapView();
    closeWindow(*this, 1);
}

void FleetInfoWindow::toggleDirectCover() {
    const WORD key = selectedMember(0);
    if (key == kFleetInfoNoMember || keyCountry(key) != 0 || page[0] != kFleetInfoAirPage) return;
    const WORD troop = keyIndex(key);
    // A unit with an action gets the popup, which can clear it; one without gets the cover
    // question.
    if ((getTDstrAction(0, troop) & 127) != 0) {
        actionGivenUp(0, troop);
    } else {
        const std::array<WORD, 1> picked{key};
        confirmDirectCover(own, 1, picked);
    }
    if (lists[0]) lists[0]->repaintWindow();
}

void FleetInfoWindow::startAirScout() {
    PanelView v;
    panelView(0, v);
    const WORD key = selectedMember(0);
    if (key == kFleetInfoNoMember || keyCountry(key) != 0 || v.page != kFleetInfoAirPage) return;
    const WORD troop = keyIndex(key);
    if (!actionGivenUp(0, troop)) return;
    // Every air unit at the place: the directions they already scout are marked.
    std::vector<WORD> listed(kTroopListCapacity);
    int n = 0;
    if (isBase(v)) {
        n = getTDlistAirKind0AtBase(kOwnerAndAllies, v.unit, listed);
        n += getTDlistAirKind1AtBase(kOwnerAndAllies, v.unit,
                                     std::span<WORD>(listed).subspan(static_cast<std::size_t>(n)));
    } else {
        n = getTDlistAirAtPlace(v.country, v.unit, isFleetFlag(v), listed);
    }
    const std::array<WORD, 1> picked{key};
    applyAirScoutSelection(own, 1, picked, n, listed);
    closeOnPick(kViewScoutPick);
}

void FleetInfoWindow::closeOnPick(BYTE viewMode) {
    // The selection handlers end their dialog with 0, as the unit selection dialog wants; this
    // window tells its caller with 1 that a map pick has started (the supply dialog closes then).
    if (getViewMode() == viewMode) closeWindow(*this, 1);
}

void FleetInfoWindow::replenishSelected() {
    PanelView v;
    panelView(0, v);
    const WORD key = selectedMember(0);
    // Only the player's units at a base can be replenished.
    if (!isBase(v) || key == kFleetInfoNoMember || keyCountry(key) != 0) return;
    const WORD troop = keyIndex(key);
    if (!actionGivenUp(0, troop)) return;
    RECT r{};
    getWindowRect(&r);
    // The dialog opens a quarter of the way into the window.
    replenishAirOrGarrison(own, r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4, v.unit, 0,
                           troop);
    // The strategic windows are told of the change.
    notifyStrListCountry(0);
    notifyStrListBase(0, kNoBase);
    notifyStrHq();
    if (lists[0]) lists[0]->repaintWindow();
}

void FleetInfoWindow::makeSelectedFlagship(int panel) {
    PanelView v;
    if (!panelView(panel, v) || v.page != kFleetInfoShipPage) return;
    const WORD key = selectedMember(panel);
    if (key == kFleetInfoNoMember) return;
    const WORD c = keyCountry(key), t = keyIndex(key);
    // Foreign ships can be made flagships only in the developer mode.
    if (c != 0 && gShared.developer == 0) return;
    // When swapCorpsFlagship reports 0, nothing is rebuilt.
    if (swapCorpsFlagship(c, getTDnoCorps(c, t), t) == 0) return;
    buildGroupRows(panel);
    buildFormationView(panel);
    fillCombo(panel);
    fillMemberList(panel);
    repaintPanel(panel);
}

void FleetInfoWindow::chooseRowEquipment(int id) {
    // Example: kFleetInfoRowButton + kFleetInfoRowButtonStep + 3 gives panel 1, row 3.
    const int panel = id >= kFleetInfoRowButton + kFleetInfoRowButtonStep ? 1 : 0;
    const int row = id - kFleetInfoRowButton - kFleetInfoRowButtonStep * panel;
    PanelView v;
    if (!panelView(panel, v) || v.list == nullptr) return;
    // The row button first selects its row, so the picture shows which unit is being equipped.
    v.list->setListSelection(row);
    const WORD key = selectedMember(panel);
    drawPanelPicture(panel, nullptr);
    repaintWindowArea(own, 0, v.originY, kPicture, kPicture, FALSE);
    if (key == kFleetInfoNoMember) return;
    const WORD c = keyCountry(key), t = keyIndex(key);
    // Only the player's units are equipped, and only after any pending action is given up.
    if (!actionGivenUp(c, t) || c != 0) return;
    const int chosen = selectOptionArmament(own, 0, 0, c, t);
    // -1 is a cancel; the kArmamentInUse bit marks the loadout already carried, so nothing
    // changes.
    if (chosen == -1 || (chosen & kArmamentInUse) != 0) return;
    // The window runs on the strategic map, where a load is never refused.
    (void)changeTDpack(c, t, static_cast<BYTE>(chosen));
    // The window's own paint of the place the list stood under is still due, and it covers the
    // list: let it come first, or the list, drawn before it, is painted over and stays blank.
    UpdateWindow(own);
    // Redraws the list so the new equipment shows.
    v.list->repaintWindow();
}

LONG FleetInfoWindow::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    const int notify = getCmdNotify(msg);
    switch (id) {
    case IDCANCEL: // Escape closes the window as its close box does
        closeWindow(*this, 0);
        return 1;
    case kFleetInfoMove:
        startFleetMove();
        return 1;
    case kFleetInfoSpeed:
    case kFleetInfoMoveMode:
    case kFleetInfoFuel:
        setSpeedOrMoveMode(id);
        return 1;
    case kFleetInfoOrganise:
        toggleOrganisation();
        return 1;
    case kFleetInfoUnitMove:
        startUnitMove(0);
        return 1;
    case kFleetInfoUnitPick:
        startUnitMove(1);
        return 1;
    case kFleetInfoCover:
        toggleDirectCover();
        return 1;
    case kFleetInfoScout:
        startAirScout();
        return 1;
    case kFleetInfoReplenish:
        replenishSelected();
        return 1;
    case kFleetInfoCombo:
    case kFleetInfoCombo + 1: {
        if (notify != CBN_SELCHANGE) return 1;
        const int panel = id - kFleetInfoCombo;
        PanelView v;
        if (!panelView(panel, v) || v.combo == nullptr) return 1;
        // The cached selection is refreshed from the control before the list reads it.
        v.combo->selection = static_cast<int>(v.combo->sendControlMessage(CB_GETCURSEL, 0, 0));
        fillMemberList(panel);
        // The stack scrolls so that the chosen group comes into view.
        if (v.scroll != nullptr) v.scroll->setScrollPosInRange(v.combo->selection);
        drawPanelPicture(panel, nullptr);
        repaintWindowArea(own, 0, v.originY, kPicture, kPicture, FALSE);
        return 1;
    }
    case kFleetInfoList:
    case kFleetInfoList + 1: {
        const int panel = id - kFleetInfoList;
        PanelView v;
        if (!panelView(panel, v) || v.list == nullptr) return 1;
        if (notify == LBN_SELCHANGE) {
            // The list's cached selection is refreshed for selectedMember.
            v.list->selection = static_cast<int>(v.list->sendControlMessage(LB_GETCURSEL, 0, 0));
            drawPanelPicture(panel, nullptr);
            repaintWindowArea(own, 0, v.originY, kPicture, kPicture, FALSE);
        } else if (notify == LBN_DBLCLK) {
            makeSelectedFlagship(panel);
        }
        return 1;
    }
    default:
        break;
    }
    for (int panel = 0; panel < 2; ++panel) {
        // Each panel's buttons run from base: three pages, then damage status at base + 3 and
        // weapon details at base + 4.
        const int base = kFleetInfoPageButton + kFleetInfoPanelStep * panel;
        if (id >= base && id < base + 3) {
            setPage(panel, static_cast<BYTE>(id - base));
            return 1;
        }
        if (id == base + 3 || id == base + 4) {
            const WORD key = selectedMember(panel);
            if (key == kFleetInfoNoMember) return 1;
            RECT r{};
            getWindowRect(&r);
            // The damage status opens at the window's top-left corner.
            if (id == base + 3)
                showDamageStatusDialog(own, r.left, r.top, keyCountry(key), keyIndex(key), 0);
            else
                openWeaponDetailOfUnit(own, keyCountry(key), keyIndex(key));
            return 1;
        }
    }
    if (isRowButton(id)) {
        chooseRowEquipment(id);
        return 1;
    }
    return 0;
}

LONG runFleetInfoWindow(FleetInfoWindow& window, HWND, WORD country, WORD unit, DWORD kind, BYTE page) {
    // Returns the dialog's result, 1 after a map pick has started and 0 after Escape or the close
    // box.
    const UnitInfoShown& shown = getUnitInfoShown();
    // Whether the window may be used on another country's force was settled when it was asked
    // for (the developer key on the map); Shift held now changes nothing.
    gShared.developer = country != 0 && shown.editable == 1 ? 1 : 0;
    window.country[0] = country;
    window.unit[0] = unit;
    window.kind[0] = kind;
    // kFleetInfoLastPage asks for the page remembered from the last window; anything out of range
    // falls back to the ship page.
    BYTE first = page == kFleetInfoLastPage ? gShared.rememberedPage : page;
    if (first >= kFleetInfoLastPage) first = kFleetInfoShipPage;
    window.page[0] = first;
    // A damaged sheet is reported by its loader; the window then draws without the marks.
    (void)loadFormationBitmap();
    // The shared pictures are loaded only by the first window to open.
    if (gShared.back == nullptr) {
        gShared.back = loadPackedBitmap(kBackFile);
        gShared.rowButtons = acquireSharedBitmap(kRowButtonsBitmap);
    }
    ++gShared.users;
    const LONG result = runDialog(window, mainWindow(), kInputNumberTemplate);
    // The last window to close frees the shared pictures.
    if (--gShared.users <= 0) {
        gShared.users = 0;
        freeSharedPictures();
    }
    // The upper panel's page is kept for the next window.
    gShared.rememberedPage = window.page[0];
    freeFormationBitmap();
    // Rows are cleared after the dialog ends, when no list points into them any more.
    for (auto& r : window.rows)
        r.clear();
    // The bitmap is deleted and nulled here, so the destructor finds nothing left to delete.
    if (window.bitmap != nullptr) DeleteObject(window.bitmap);
    window.bitmap = nullptr;
    return result;
}

int showFleetInfoWindow(HWND owner) {
    auto window = std::make_unique<FleetInfoWindow>();
    // Opens country 0's unit 0 as a fleet, on the remembered page.
    runFleetInfoWindow(*window, owner, 0, 0, 0, 0);
    deleteFleetInfoWindow(window.release(), 1);
    return 1;
}

void deleteFleetInfoWindow(FleetInfoWindow* window, DWORD flags) {
    // Bit 0 of flags deletes the window; without it the pointer is released again and left to the
    // caller.
    if (window == nullptr) return;
    std::unique_ptr<FleetInfoWindow> owned(window);
    if ((flags & 1) == 0) owned.release();
}
