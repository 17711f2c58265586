/*
 * Runs the air-units and divisions pages of the tactical list window through one procedure,
 * unitPageProc, driven by a UnitPageKind that holds each page's control ids, row width, refresh
 * message and column places. Both kinds share the single gPage state, so only one set of rows,
 * selection, scroll bar and open sheet is held at a time; initPage and onDestroy reset it. rebuild
 * fills the rows from the entered-troop table under the list filter. paintPage draws the lines the
 * update area reaches and records what each shows, and a refresh message repaints only the lines
 * whose recorded facts no longer match.
 */
#include "battleui/tactical_unit_pages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "Class/window_handles.h"
#include "battleui/corps_member_list.h"
#include "battleui/damage_status_dialog.h"
#include "battleui/tactical_list_window.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "flow/weapon_detail.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/list_colours.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "tactics/unit_operations.h"

namespace {

// A fuel word equal to this is drawn as the ∞ sign on the air page; the divisions page prints fuel
// as a number whatever its value.
constexpr WORD kEndlessFuel = 0xFFFF;
constexpr int kBarWidth = 16;
// Byte limits for the division name and action columns, narrower than the kTroopNameSize the air
// page uses for names.
constexpr int kDivisionNameBytes = 12;
constexpr int kDivisionActionBytes = 16;

// A column heading; paintPage draws each one at its x on the header line at y 19.
struct Title {
    int x;
    const char* text;
};

// Where a page puts what it shows of a row; the position column's four places.
struct PositionColumns {
    // dash and hidden are where the "-" and "***,***" forms start; x, comma and y place the first
    // coordinate, the comma and the second coordinate.
    int dash, hidden, x, comma, y;
};

// What differs between the two pages; kAirPage and kDivisionPage are its two instances, and each
// handler takes one to choose ids and layout.
struct UnitPageKind {
    int dialog;
    int bar;
    int sheetButton;
    int carrierButton;
    // Width of a row in pixels; the scroll bar is placed just to its right in the template.
    int rowWidth;
    // Message id that makes the page rebuild and repaint changed lines; it is matched in the
    // default branch of unitPageProc because it is not a case label.
    UINT refresh;
    PositionColumns position;
    // Selects the air behaviour: sort buttons, home column, ∞ fuel and buildTacAirRows instead of
    // buildTacDivisionRows.
    bool air;
};

constexpr UnitPageKind kAirPage{kTacAirPageDialog,
                                kTacAirScrollBar,
                                kTacAirSheetButton,
                                kTacAirCarrierButton,
                                656,
                                kMsgTacListAir,
                                {496, 472, 472, 496, 504},
                                true};
constexpr UnitPageKind kDivisionPage{kTacDivisionPageDialog,
                                     kTacDivisionScrollBar,
                                     kTacDivisionSheetButton,
                                     kTacDivisionCarrierButton,
                                     424,
                                     kMsgTacListDivisions,
                                     {272, 240, 240, 264, 272},
                                     false};

// rows holds unit keys in display order; selected indexes rows (-1 for none); sort is 0 for by
// carrier and 1 for by type; bar is the page's scroll bar and sheet the last performance sheet
// opened from it.
struct UnitPageState {
    std::vector<WORD> rows;
    // What each line shows, as rowFacts gives it; empty before the line is painted.
    std::array<std::string, kTacUnitRows> shown{};
    int selected = -1;
    int sort = 0;
    HWND bar = nullptr;
    HWND sheet = nullptr;
};

UnitPageState gPage;
// Cleared at the Values reset stage, so no rows, selection or window handles carry over.
const StateReset kStateReset(ResetStage::Values, [] { gPage = UnitPageState{}; });

// Builds the child dialog: a vertical scroll bar to the right of the rows spanning the ten lines
// below the 36-pixel header, and the sheet and carrier buttons on the top strip. The air page also
// gets two 160-wide sort buttons at y 18, placed over the home and name columns.
DialogTemplate pageTemplate(const UnitPageKind& kind) {
    DialogTemplate t;
    t.id = kind.dialog;
    t.style = WS_CHILD | WS_VISIBLE;
    t.items.push_back({"SCROLLBAR", kind.bar, "", WS_VISIBLE | SBS_VERT, 0, kind.rowWidth, kTacUnitHeader,
                       kBarWidth, kTacUnitRows * kTacUnitRowHeight});
    // The buttons start at x 424 on the air page and 272 on the divisions page; the carrier button
    // sits 48 pixels further right.
    const int sheetX = kind.air ? 424 : 272;
    t.items.push_back({"BUTTON", kind.sheetButton, sj(kind.air ? "性能" : "能力"), WS_VISIBLE | BS_OWNERDRAW,
                       0, sheetX, 0, 36, 18});
    t.items.push_back(
        {"BUTTON", kind.carrierButton, sj("搭載艦へ"), WS_VISIBLE | BS_OWNERDRAW, 0, sheetX + 48, 0, 68, 18});
    if (kind.air) {
        t.items.push_back(
            {"BUTTON", kTacAirSortCarrier, sj("所属"), WS_VISIBLE | BS_OWNERDRAW, 0, 0, 18, 160, 18});
        t.items.push_back(
            {"BUTTON", kTacAirSortType, sj("機種"), WS_VISIBLE | BS_OWNERDRAW, 0, 160, 18, 160, 18});
    }
    return t;
}

const DialogTemplateRegistration gAirTemplate{pageTemplate(kAirPage)};
const DialogTemplateRegistration gDivisionTemplate{pageTemplate(kDivisionPage)};

// Ascending by key: each place takes the first of the smallest keys from it on.
template <typename Key> void selectionSort(std::vector<WORD>& rows, Key key) {
    // Example with keys [3, 1, 1]: at place 0 the first 1 is chosen, giving [1, 3, 1]; at place 1
    // the remaining 1 is chosen, giving [1, 1, 3]. key is called twice per comparison, so it is
    // read afresh each time.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (key(rows[j]) < key(rows[best])) best = j;
        std::swap(rows[i], rows[best]);
    }
}

// Walks the tactical troop table in order and keeps each troop that passes the country filter, has
// entered the battle (checkTDenter 1) and whose unit type take accepts. Each kept troop becomes a
// unit key, so the result is in table order before any sort.
template <typename Take> std::vector<WORD> enteredTroops(WORD filter, Take take) {
    std::vector<WORD> rows;
    const WORD entries = getTTTtroopCount();
    for (WORD i = 0; i < entries; ++i) {
        WORD country = 0xFFFF, troop = 0xFFFF;
        getTTTtroop(i, &country, &troop);
        if (!passesTacListFilter(country, filter) || checkTDenter(country, troop) != 1) continue;
        if (take(getUDtype(getTDnoUnit(country, troop)))) rows.push_back(makeUnitKey(country, troop));
    }
    return rows;
}

// Highest scroll position: with 14 rows and 10 lines it is 4, so the last line can show row 13;
// with 10 rows or fewer it is 0.
int scrollMax() {
    const int n = static_cast<int>(gPage.rows.size());
    return n > kTacUnitRows ? n - kTacUnitRows : 0;
}

int scrollPos() {
    // 0 until the scroll bar is found, so row n then maps to line n.
    return gPage.bar != nullptr ? GetScrollPos(gPage.bar, SB_CTL) : 0;
}

// Refetches the rows under the current filter without repainting. A selection past the new end is
// dropped, but otherwise it stays as an index, so it marks whatever unit now sits at that place.
// The scroll range shrinks to fit, and the position is pulled back when it lies beyond it.
void rebuild(const UnitPageKind& kind) {
    gPage.rows =
        kind.air ? buildTacAirRows(getTacListFilter(), gPage.sort) : buildTacDivisionRows(getTacListFilter());
    if (gPage.selected >= static_cast<int>(gPage.rows.size())) gPage.selected = -1;
    if (gPage.bar == nullptr) return;
    SetScrollRange(gPage.bar, SB_CTL, 0, scrollMax(), FALSE);
    if (GetScrollPos(gPage.bar, SB_CTL) > scrollMax()) SetScrollPos(gPage.bar, SB_CTL, scrollMax(), FALSE);
}

// The troop's fixed-size name field as text, limited to kTroopNameSize by nameFieldText.
std::string troopName(WORD country, WORD troop) {
    return nameFieldText(pgetTDsName(country, troop), kTroopNameSize);
}

// Where an aircraft unit belongs: its base's air group, the carrier it is aboard, or none.
std::string homeOf(WORD country, WORD troop) {
    // Units of the at-base type show the name of their corps' air group; makeAirCorpsName is given
    // kAnyCountry, not the troop's country.
    if (getTDtype(country, troop) == kAtBaseType) {
        char name[kAirCorpsNameSize] = {};
        makeAirCorpsName(kAnyCountry, getTDnoCorps(country, troop), name);
        return name;
    }
    // Otherwise the carrier word decides. 0 means unassigned. With the kCarrierIsBuilding bit set,
    // the other bits hold a base building numbered from 1. Any other value is a ship of the same
    // country plus 1, so 5 names troop 4.
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0) return sj("未所属");
    if ((carrier & kCarrierIsBuilding) != 0) {
        char name[32] = {};
        // A building's name is read only in a base battle; otherwise the returned name is empty.
        if (isBaseBattle())
            getBdDsName(getBattleBase(), static_cast<WORD>((carrier & ~kCarrierIsBuilding) - 1), name);
        return name;
    }
    return troopName(country, static_cast<WORD>(carrier - 1));
}

// Draws one of three forms: a dash for a carried unit or a hidden enemy, "***,***" when the status
// word has the hidden-position bit, or else both coordinates as three-digit numbers with a comma
// between them.
void drawPosition(const PositionColumns& at, WORD country, WORD troop, int y) {
    if (checkTDfCarry(country, troop) == 1 || isHiddenEnemy(country, troop)) {
        drawText(at.dash, y, "-", kPaletteWhite);
        return;
    }
    if ((getTDstatus2(country, troop) & kHiddenPosition) != 0) {
        drawText(at.hidden, y, "***,***", kPaletteWhite);
        return;
    }
    WORD point[2] = {};
    getTDposition(country, troop, point);
    drawNumber(at.x, y, point[0], kPaletteWhite, 3, 0);
    drawText(at.comma, y, ",", kPaletteWhite);
    drawNumber(at.y, y, point[1], kPaletteWhite, 3, 0);
}

// Columns: home at 0, name at 160, aircraft count at 320, fuel, morale for country 0 only,
// training grade at 448, position, and action text at 528.
void drawAirRow(WORD country, WORD troop, int y) {
    drawTextN(0, y, homeOf(country, troop).c_str(), kPaletteWhite, static_cast<int>(kTroopNameSize));
    drawTextN(160, y, troopName(country, troop).c_str(), kPaletteWhite, static_cast<int>(kTroopNameSize));
    drawNumber(320, y, getTDnum(country, troop), kPaletteWhite, 4, 0);
    const WORD fuel = getTDfuel(country, troop);
    // The ∞ sign is drawn at 368, inside the span the six-digit fuel number would otherwise use
    // from 352.
    if (fuel == kEndlessFuel)
        drawText(368, y, sj("∞"), kPaletteWhite);
    else
        drawNumber(352, y, fuel, kPaletteWhite, 6, 0);
    // Morale is shown only for country 0's units; other countries' rows leave this column blank.
    if (country == 0) drawNumber(400, y, getTDmorale(country, troop), kPaletteWhite, 2, 0);
    drawText(448, y, getTDexpGrade(country, troop), kPaletteWhite);
    drawPosition(kAirPage.position, country, troop, y);
    char action[kActionTextSize] = {};
    getTDactionText(country, troop, action);
    drawText(528, y, action, kPaletteWhite);
}

// Columns: name cut to 12 bytes, getTDendurance with argument 0, fuel, morale for country 0,
// grade, position, and then the action, which is drawn for country 0 only.
void drawDivisionRow(WORD country, WORD troop, int y) {
    drawTextN(0, y, troopName(country, troop).c_str(), kPaletteWhite, kDivisionNameBytes);
    drawNumber(104, y, getTDendurance(country, troop, 0), kPaletteWhite, 3, 0);
    drawNumber(128, y, getTDfuel(country, troop), kPaletteWhite, 6, 0);
    if (country == 0) drawNumber(184, y, getTDmorale(country, troop), kPaletteWhite, 2, 0);
    drawText(224, y, getTDexpGrade(country, troop), kPaletteWhite);
    drawPosition(kDivisionPage.position, country, troop, y);
    if (country != 0) return;
    const std::string action = divisionActionText(country, troop);
    // A unit preparing to sortie has its action text start at 296 instead of 312.
    const int x = checkTDfTakeoff(country, troop) == 1 ? 296 : 312;
    drawTextN(x, y, action.c_str(), kPaletteWhite, kDivisionActionBytes);
}

// Everything a row's drawing reads, in one text: two rows draw the same pixels when their facts
// are the same.
std::string rowFacts(const UnitPageKind& kind, int n) {
    // The first character records selection, so selecting or clearing a line changes its facts
    // even when the unit has not changed. A line past the rows holds only that character, which
    // keeps the text from ever being empty.
    std::string facts = n == gPage.selected ? "S" : "-";
    if (n < 0 || n >= static_cast<int>(gPage.rows.size())) return facts;
    const WORD key = gPage.rows[static_cast<std::size_t>(n)];
    const WORD country = unitKeyCountry(key);
    const WORD troop = unitKeyIndex(key);
    // Each piece ends with byte 0x01 so neighbouring pieces cannot run together: "12" then "3" and
    // "1" then "23" give different texts.
    auto add = [&facts](const std::string& text) {
        facts += text;
        facts += '\x01';
    };
    auto number = [&add](long value) { add(std::to_string(value)); };
    // These are the values drawPosition and the row drawers read. A column added to a drawer must
    // be added here too, or a change in it will not repaint the line on refresh.
    number(key);
    number(checkTDfCarry(country, troop));
    number(isHiddenEnemy(country, troop) ? 1 : 0);
    number(getTDstatus2(country, troop) & kHiddenPosition);
    WORD point[2] = {};
    getTDposition(country, troop, point);
    number(point[0]);
    number(point[1]);
    number(getTDfuel(country, troop));
    // 0 for other countries, matching the morale column their rows leave blank.
    number(country == 0 ? getTDmorale(country, troop) : 0);
    const char* grade = getTDexpGrade(country, troop);
    add(grade != nullptr ? grade : "");
    add(troopName(country, troop));
    if (kind.air) {
        add(homeOf(country, troop));
        number(getTDnum(country, troop));
        char action[kActionTextSize] = {};
        getTDactionText(country, troop, action);
        add(action);
    } else {
        number(getTDendurance(country, troop, 0));
        number(checkTDfTakeoff(country, troop));
        add(divisionActionText(country, troop));
    }
    return facts;
}

int lineTop(int line) {
    return kTacUnitHeader + kTacUnitRowHeight * line;
}

// Fills the background (highlight for the selected row), rules the row's bottom pixel, then draws
// the unit one pixel lower. Lines past the rows still get background and rule, so they show empty.
void drawRow(const UnitPageKind& kind, int n, int y) {
    fillBox(0, y, kind.rowWidth, kTacUnitRowHeight, n == gPage.selected ? kHighlight : kDialogPanel);
    drawLine(0, y + kTacUnitRowHeight - 1, kind.rowWidth - 1, y + kTacUnitRowHeight - 1, kRowRule);
    if (n < 0 || n >= static_cast<int>(gPage.rows.size())) return;
    const WORD key = gPage.rows[static_cast<std::size_t>(n)];
    if (kind.air)
        drawAirRow(unitKeyCountry(key), unitKeyIndex(key), y + 1);
    else
        drawDivisionRow(unitKeyCountry(key), unitKeyIndex(key), y + 1);
}

// The update rectangle is read before the PalettePaint scope is made, because it decides which
// parts are drawn.
void paintPage(const UnitPageKind& kind, HWND page) {
    static constexpr Title kAirTitles[] = {{320, "機数"}, {360, "燃料"}, {400, "士気"},
                                           {440, "練度"}, {488, "位置"}, {528, "行動"}};
    static constexpr Title kDivisionTitles[] = {{24, "部隊名"}, {96, "人数"},  {136, "燃料"}, {176, "士気"},
                                                {216, "練度"},  {256, "位置"}, {312, "行動"}};
    RECT area{};
    GetUpdateRect(page, &area, FALSE);
    const PalettePaint scope(page);
    RECT r{};
    GetClientRect(page, &r);
    // The header strip and its titles are redrawn only when the update area reaches above y 36, so
    // repaints limited to rows leave the header alone.
    if (area.top < kTacUnitHeader) {
        fillBox(0, 0, r.right, kTacUnitHeader, kDialogTitle);
        if (kind.air)
            for (const Title& t : kAirTitles)
                drawText(t.x, 19, sj(t.text), kHighlight);
        else
            for (const Title& t : kDivisionTitles)
                drawText(t.x, 19, sj(t.text), kHighlight);
    }
    // Only the lines the paint's area reaches are drawn; the rest stand as drawn.
    const int first = scrollPos();
    for (int line = 0; line < kTacUnitRows; ++line) {
        const int y = lineTop(line);
        if (y >= area.bottom || y + kTacUnitRowHeight <= area.top) continue;
        drawRow(kind, first + line, y);
        // Records what the line now shows, for repaintChangedRows; lines that are not drawn keep
        // their old record.
        gPage.shown[static_cast<std::size_t>(line)] = rowFacts(kind, first + line);
    }
}

// The lines whose facts differ from what they show are painted again; none when nothing shown
// changed.
void repaintChangedRows(const UnitPageKind& kind, HWND page) {
    // A line that has never been painted holds an empty record. rowFacts never returns empty, so
    // that line always counts as changed.
    const int first = scrollPos();
    bool any = false;
    for (int line = 0; line < kTacUnitRows; ++line) {
        if (gPage.shown[static_cast<std::size_t>(line)] == rowFacts(kind, first + line)) continue;
        // 4096 reaches past either row width, so the whole line, scroll bar side included, is
        // invalidated.
        RECT row{0, lineTop(line), 4096, lineTop(line + 1)};
        InvalidateRect(page, &row, FALSE);
        any = true;
    }
    // UpdateWindow paints at once, so only the invalidated lines are redrawn before the refresh
    // returns.
    if (any) UpdateWindow(page);
}

// Invalidates all ten lines below the header without erasing and paints them at once; used after
// scrolling, re-sorting and selecting a carried unit.
void repaintRows(HWND page) {
    RECT rows{0, kTacUnitHeader, 4096, kTacUnitHeader + kTacUnitRows * kTacUnitRowHeight};
    InvalidateRect(page, &rows, FALSE);
    UpdateWindow(page);
}

void repaintRow(HWND page, int n) {
    const int line = n - scrollPos();
    if (n < 0 || line < 0 || line >= kTacUnitRows) return;
    const int y = kTacUnitHeader + kTacUnitRowHeight * line;
    RECT row{0, y, 4096, y + kTacUnitRowHeight};
    InvalidateRect(page, &row, FALSE);
    UpdateWindow(page);
}

// Sizes the page to the parent's client area below the list strip. It then clears all state shared
// by both kinds, finds this page's scroll bar, builds the rows and scrolls to the top.
void initPage(const UnitPageKind& kind, HWND page) {
    registerPalWindow(page);
    RECT r{};
    GetClientRect(GetParent(page), &r);
    MoveWindow(page, 0, kTacListStripHeight, r.right, r.bottom - kTacListStripHeight, FALSE);
    gPage = UnitPageState{};
    gPage.bar = GetDlgItem(page, kind.bar);
    rebuild(kind);
    if (gPage.bar != nullptr) SetScrollPos(gPage.bar, SB_CTL, 0, TRUE);
}

// Empty when nothing is selected or the index no longer falls inside the rows.
std::optional<WORD> selectedKey() {
    if (gPage.selected < 0 || gPage.selected >= static_cast<int>(gPage.rows.size())) return std::nullopt;
    return gPage.rows[static_cast<std::size_t>(gPage.selected)];
}

// Maps y to a row: y 100 at scroll 2 gives (100 − 36) / 18 = 3, plus 2, which is row 5. Clicks on
// the header, past the last row or on the selected row change nothing; otherwise the new and old
// rows are repainted.
void onClick(HWND page, int y) {
    if (y < kTacUnitHeader) return;
    const int n = (y - kTacUnitHeader) / kTacUnitRowHeight + scrollPos();
    if (n >= static_cast<int>(gPage.rows.size()) || n == gPage.selected) return;
    const int old = gPage.selected;
    gPage.selected = n;
    repaintRow(page, n);
    repaintRow(page, old);
}

void onDoubleClick(const UnitPageKind& kind, int y) {
    if (y < kTacUnitHeader) return;
    const int n = (y - kTacUnitHeader) / kTacUnitRowHeight + scrollPos();
    if (n >= static_cast<int>(gPage.rows.size())) return;
    const WORD key = gPage.rows[static_cast<std::size_t>(n)];
    const WORD country = unitKeyCountry(key), troop = unitKeyIndex(key);
    // A division aboard a base building stays out of sight.
    if (!kind.air && checkTDfCarry(country, troop) == 1 &&
        (getTDnoCarrier(country, troop) & kCarrierIsBuilding) != 0)
        return;
    scrollTacMapToTroop(country, troop);
}

// The handle is kept so refreshes can update the sheet and onDestroy can close it; a failed open
// leaves the previous handle in place.
void openSheet() {
    const std::optional<WORD> key = selectedKey();
    if (!key) return;
    if (HWND sheet = showWeaponSheet(mainWindow(), unitKeyCountry(*key), unitKeyIndex(*key)))
        gPage.sheet = sheet;
}

// Acts only on an entered unit whose carrier word names a ship, not 0 and not a building, that is
// itself on the entry map. The list window is posted the country and the ship number, so a carrier
// word of 8 gives ship 7.
void toCarrier() {
    const std::optional<WORD> key = selectedKey();
    if (!key) return;
    const WORD country = unitKeyCountry(*key), troop = unitKeyIndex(*key);
    if (checkTDenter(country, troop) != 1) return;
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0 || (carrier & kCarrierIsBuilding) != 0) return;
    const auto ship = static_cast<WORD>(carrier - 1);
    if (checkTDentryMap(country, ship) != 1) return;
    if (HWND list = getWindowHandle(kTacListSlot)) PostMessageA(list, kMsgTacListShowSquadron, country, ship);
}

// Only button clicks count. A sort button sets sort to 0 for carrier or 1 for type, rebuilds the
// rows and repaints every line, because any row may have moved.
void onCommand(const UnitPageKind& kind, HWND page, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return;
    if (id == kind.sheetButton) {
        openSheet();
    } else if (id == kind.carrierButton) {
        toCarrier();
    } else if (kind.air && (id == kTacAirSortCarrier || id == kTacAirSortType)) {
        gPage.sort = id == kTacAirSortCarrier ? 0 : 1;
        rebuild(kind);
        repaintRows(page);
    }
}

// The low word of lParam is the country whose data changed. The page reacts when it is
// kAnyCountry, equals the filter, or when both the filter and the country are above 3; so filter 5
// with country 4 rebuilds, while filter 1 with country 2 does not. An open sheet whose window
// still exists is then sent kMsgDamageRefresh and handles it before this returns.
void onRefresh(const UnitPageKind& kind, HWND page, LPARAM lParam) {
    const WORD country = LOWORD(static_cast<DWORD>(lParam));
    const WORD filter = getTacListFilter();
    if (country != kAnyCountry && country != filter && !(filter > 3 && country > 3)) return;
    rebuild(kind);
    repaintChangedRows(kind, page);
    if (gPage.sheet != nullptr && IsWindow(gPage.sheet)) SendMessageA(gPage.sheet, kMsgDamageRefresh, 0, 0);
}

// Selects the row for the country in wParam and the troop in lParam and scrolls it to the top line
// where it can: with 14 rows, row 12 gives position min(12, 4) = 4. A unit not listed changes
// nothing.
void onShowCarried(HWND page, WPARAM wParam, LPARAM lParam) {
    const WORD key = makeUnitKey(static_cast<WORD>(wParam), static_cast<WORD>(lParam));
    const auto at = std::find(gPage.rows.begin(), gPage.rows.end(), key);
    if (at == gPage.rows.end()) return;
    gPage.selected = static_cast<int>(at - gPage.rows.begin());
    if (gPage.bar != nullptr) SetScrollPos(gPage.bar, SB_CTL, std::min(gPage.selected, scrollMax()), TRUE);
    repaintRows(page);
}

// Closes the sheet opened from this page, if it still exists, before the shared state forgets its
// handle.
void onDestroy(HWND page) {
    if (gPage.sheet != nullptr && IsWindow(gPage.sheet)) DestroyWindow(gPage.sheet);
    gPage = UnitPageState{};
    unregisterPalWindow(page);
}

// Both page procedures forward here. Every handled message returns TRUE; anything else, including
// the other kind's refresh message, goes to answerTacListDialog.
INT_PTR unitPageProc(const UnitPageKind& kind, HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initPage(kind, page);
        return TRUE;
    case WM_PAINT:
        paintPage(kind, page);
        return TRUE;
    case WM_COMMAND:
        onCommand(kind, page, wParam);
        return TRUE;
    case WM_VSCROLL:
        // The lines are repainted only when scrollTacListPage returns true.
        if (scrollTacListPage(gPage.bar, wParam)) repaintRows(page);
        return TRUE;
    case WM_LBUTTONDOWN:
        // The y word is cast through short so it keeps its sign; a negative y then fails the
        // header test and is ignored.
        onClick(page, static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(kind, static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    case kMsgTacListShowCarried:
        onShowCarried(page, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        onDestroy(page);
        return TRUE;
    default:
        if (message == kind.refresh) {
            onRefresh(kind, page, lParam);
            return TRUE;
        }
        return answerTacListDialog(page, message, wParam, lParam);
    }
}

} // namespace

// Aircraft are units whose type has kAircraftKindBit. Sort 0 orders by carrier word, which puts
// unassigned units (0) first; any other sort value orders by unit type number.
std::vector<WORD> buildTacAirRows(WORD filter, int sort) {
    std::vector<WORD> rows = enteredTroops(filter, [](BYTE kind) { return (kind & kAircraftKindBit) != 0; });
    if (sort == 0)
        selectionSort(rows, [](WORD k) { return getTDnoCarrier(unitKeyCountry(k), unitKeyIndex(k)); });
    else
        selectionSort(rows, [](WORD k) { return getTDnoUnit(unitKeyCountry(k), unitKeyIndex(k)); });
    return rows;
}

// Divisions are units whose type equals kDivisionKind exactly, ordered by unit key.
std::vector<WORD> buildTacDivisionRows(WORD filter) {
    std::vector<WORD> rows = enteredTroops(filter, [](BYTE kind) { return kind == kDivisionKind; });
    selectionSort(rows, [](WORD k) { return k; });
    return rows;
}

// Checked in order. Preparing to sortie wins. A target counts only when the unit is not carried. A
// target troop of 0 gives empty text. kBuildingTarget names a building of the battle base numbered
// from 1; any other nonzero target is a country plus 1 and a troop plus 1, so target country 3
// with troop 10 reads country 2, troop 9. Without a target, a carried unit gets the aboard text,
// and anything else gets its operation's name or empty text.
std::string divisionActionText(WORD country, WORD troop) {
    if (country != 0) return {};
    if (checkTDfTakeoff(country, troop) == 1) return sj("出撃準備中");
    const bool carried = checkTDfCarry(country, troop) == 1;
    const BYTE targetCountry = getTDtCountry(country, troop);
    if (targetCountry != 0 && !carried) {
        const WORD target = getTDtTroop(country, troop);
        if (target == 0) return {};
        const auto index = static_cast<WORD>(target - 1);
        if (targetCountry == kBuildingTarget) {
            // Outside a base battle a building target is always reported as destroyed.
            if (!isBaseBattle() || checkBdDbreak(getBattleBase(), index) == 1) return sj("目標撃破済み");
            char name[32] = {};
            getBdDsName(getBattleBase(), index, name);
            return name;
        }
        const auto c = static_cast<WORD>(targetCountry - 1);
        if (checkTDenter(c, index) != 1) return sj("目標撃破済み");
        return troopName(c, index);
    }
    if (carried) return sj("待機(乗船)");
    const char* order = getOpeTypeName(getTDfOperation(country, troop));
    return order != nullptr ? order : "";
}

INT_PTR tacAirPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return unitPageProc(kAirPage, page, message, wParam, lParam);
}

INT_PTR tacDivisionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return unitPageProc(kDivisionPage, page, message, wParam, lParam);
}

// These read the shared state, which belongs to whichever page kind last ran initPage.
const std::vector<WORD>& getTacUnitRows() {
    return gPage.rows;
}

int getTacUnitSelection() {
    return gPage.selected;
}

int getTacUnitScrollPos() {
    return scrollPos();
}
