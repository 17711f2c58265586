/*
 * Shows, for each major power passing the tactical list filter, one two-line row per fleet and per
 * fleet-less squadron. Each row gives ship counts by class (intact on the top line, damaged on the
 * lower one), plus the aircraft and divisions carried aboard. buildTacFleetTables tallies the
 * troop table into gPage.tables. The dialog procedure paints from those tables and remembers what
 * each visible line last showed, so that a refresh message rebuilds the tables and repaints only
 * the lines whose facts changed. A click opens the member list for the row, and a double click
 * scrolls the map to the flagship.
 */
#include "battleui/tactical_fleet_page.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "battleui/corps_member_list.h"
#include "battleui/tactical_list_window.h"
#include "data/commander_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/runtime_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/column_text.h"
#include "shell/drawing.h"
#include "shell/list_colours.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/window_registry.h"
#include "strategy/map_marks.h"
#include "tactics/attack_animation.h"

namespace {

// Page geometry: rows stop at x 464, where the 16-wide scroll bar begins; the six class columns
// start at x 152, 40 apart.
constexpr int kPageWidth = 480;
constexpr int kRowWidth = 464;
constexpr int kBarWidth = 16;
constexpr int kClassSpacing = 40;
// Large mark numbers for the six class column headings, in slot order.
constexpr std::array<int, kTacFleetClasses> kClassMarks = {11, 3, 19, 27, 43, 35};
constexpr COLORREF kDamaged = 0x026688AA;
constexpr int kAdmiralBytes = 12;
// The state column; the names before it are held to its left.
constexpr int kStateX = 112;
// Class slot every submarine falls into, whatever its ship table entry.
constexpr BYTE kSubmarineSlot = 4;
// Fleets first, then the squadrons, each with its row mark.
constexpr std::size_t kRowMarks = kFleetsPerCountry + kSquadronsPerPower;
using RowMarks = std::array<std::array<bool, kRowMarks>, kMajorPowerCount>;

// What a line of the page shows: its row code (kNoRow past the last row) with everything its
// drawing reads; two lines with equal facts draw the same pixels.
constexpr WORD kNoRow = 0xFFFF;
// Rows are compared to decide whether a line must be painted again, so every field that drawRow
// reads must take part in operator==.
struct ShownRow {
    WORD code = kNoRow;
    TacShipCounts counts;
    std::string names;
    bool operator==(const ShownRow& o) const {
        return code == o.code && counts.classes == o.counts.classes && counts.aircraft == o.counts.aircraft &&
               counts.divisions == o.counts.divisions && names == o.names;
    }
};

// All page state lives in one global; kStateReset puts it back to its defaults.
struct FleetPageState {
    TacFleetTables tables;
    // Each line's facts as last painted; nullopt before the line is painted.
    std::array<std::optional<ShownRow>, kTacFleetRows> shown{};
    HWND bar = nullptr;
    HWND members = nullptr;
    WORD selection = kNoTacFleetSelection;
};

FleetPageState gPage;
const StateReset kStateReset(ResetStage::Values, [] { gPage = FleetPageState{}; });

// The page template holds only the vertical scroll bar, placed to the right of the rows and
// spanning the visible row lines below the header.
DialogTemplate pageTemplate() {
    DialogTemplate t;
    t.id = kTacFleetPageDialog;
    t.style = WS_CHILD | WS_VISIBLE;
    t.items.push_back({"SCROLLBAR", kTacFleetScrollBar, "", WS_VISIBLE | SBS_VERT, 0, kRowWidth,
                       kTacFleetHeader, kBarWidth, kTacFleetRowHeight * kTacFleetRows});
    return t;
}

const DialogTemplateRegistration gPageTemplate{pageTemplate()};

// Null when the squadron belongs to no fleet, i.e. getCpDnoFleet gives kFleetsPerCountry or more.
TacShipCounts* fleetOf(TacFleetTables& t, WORD country, WORD squadron) {
    const BYTE fleet = getCpDnoFleet(country, squadron);
    return fleet < kFleetsPerCountry ? &t.fleets[country][fleet] : nullptr;
}

// The squadron of the carrier a carried unit is aboard, when that carrier is on the map; a unit
// held by a base building has none.
std::optional<WORD> carrierSquadron(WORD country, WORD troop) {
    // A carrier value of 0 means the unit is not carried. Otherwise it is the carrying troop's
    // number plus one, unless kCarrierIsBuilding is set.
    const WORD carrier = getTDnoCarrier(country, troop);
    if (carrier == 0 || (carrier & kCarrierIsBuilding) != 0) return std::nullopt;
    const auto ship = static_cast<WORD>(carrier - 1);
    if (checkTDentryMap(country, ship) != 1) return std::nullopt;
    const BYTE squadron = getTDnoCorps(country, ship);
    if (squadron >= kSquadronsPerPower) return std::nullopt;
    return squadron;
}

// The same count into a squadron and, when it has one, its fleet.
template <typename Add> void addToSquadron(TacFleetTables& t, WORD country, WORD squadron, Add add) {
    // The squadron always receives the count; its fleet receives it too when fleetOf finds one.
    add(t.squadrons[country][squadron]);
    if (TacShipCounts* fleet = fleetOf(t, country, squadron)) add(*fleet);
}

// Aircraft and divisions only add to the squadron of their carrier and never mark a row. Ships add
// to their class slot and mark their fleet's row, or their squadron's row when it has no fleet. A
// ship in a fleet marks only the fleet, so its squadron gets no row of its own.
void countTroop(TacFleetTables& t, WORD country, WORD troop, RowMarks& marked) {
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    if ((kind & kAircraftKindBit) != 0) {
        const std::optional<WORD> squadron = carrierSquadron(country, troop);
        const BYTE n = getTDnum(country, troop);
        if (squadron)
            addToSquadron(t, country, *squadron,
                          [n](TacShipCounts& c) { c.aircraft = static_cast<WORD>(c.aircraft + n); });
        return;
    }
    if (kind == kDivisionKind) {
        if (const std::optional<WORD> squadron = carrierSquadron(country, troop))
            addToSquadron(t, country, *squadron, [](TacShipCounts& c) { ++c.divisions; });
        return;
    }
    const int slot = tacShipClassSlot(kind);
    const BYTE squadron = getTDnoCorps(country, troop);
    if (slot < 0 || squadron >= kSquadronsPerPower) return;
    // Each class word keeps two byte counts. A zero result from compTDendurance adds to the low
    // byte, drawn on the 正常 line; any other result adds 0x100 to the high byte, drawn on the 異常
    // line. Example: two of the first kind and one of the second give 0x0102.
    const WORD add = compTDendurance(country, troop, kAllSections) == 0 ? 1 : 0x100;
    const auto s = static_cast<std::size_t>(slot);
    addToSquadron(t, country, squadron,
                  [add, s](TacShipCounts& c) { c.classes[s] = static_cast<WORD>(c.classes[s] + add); });
    const BYTE fleet = getCpDnoFleet(country, squadron);
    marked[country][fleet < kFleetsPerCountry ? fleet : kFleetsPerCountry + squadron] = true;
}

int rowCount() {
    return static_cast<int>(gPage.tables.rows.size());
}

// Without a scroll bar, the page always shows its rows from the first.
int scrollPos() {
    return gPage.bar != nullptr ? GetScrollPos(gPage.bar, SB_CTL) : 0;
}

// The scroll range is the number of rows beyond the visible six. For example, 10 rows give a range
// of 0-4, and 7 rows or fewer give 0-0. The position is pulled back when the range has shrunk
// below it.
void rebuild() {
    buildTacFleetTables(getTacListFilter(), gPage.tables);
    if (gPage.bar == nullptr) return;
    const int max = rowCount() > kTacFleetRows ? rowCount() - kTacFleetRows : 0;
    int shownMin = 0, shownMax = 0;
    GetScrollRange(gPage.bar, SB_CTL, &shownMin, &shownMax);
    // The bar is drawn again only when its range changed.
    SetScrollRange(gPage.bar, SB_CTL, 0, max, shownMin != 0 || shownMax != max);
    if (GetScrollPos(gPage.bar, SB_CTL) > max) SetScrollPos(gPage.bar, SB_CTL, max, TRUE);
}

// Formats one unsigned count into a buffer of 32 characters.
std::string counted(const char* format, unsigned n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

void drawCounts(int y, const TacShipCounts& counts, bool damaged, COLORREF colour) {
    for (int k = 0; k < kTacFleetClasses; ++k) {
        const WORD word = counts.classes[static_cast<std::size_t>(k)];
        // The damaged line reads the high byte and the intact line the low byte of each class
        // word.
        const unsigned n = damaged ? word >> 8 : word & 0xFFu;
        const std::string text = n == 0 ? std::string("  -  ") : counted(sj("%3u隻"), n);
        drawText(152 + kClassSpacing * k, y, text.c_str(), colour);
    }
}

// The row's name texts: the squadron's name, or the fleet's name and its admiral's.
std::string rowNames(WORD country, bool squadron, WORD index) {
    if (squadron) {
        char name[kCorpsNameSize] = {};
        getCpDsName(country, index, name);
        return std::string(name, strnlen(name, sizeof name));
    }
    std::string names;
    if (const BYTE* name = pgetFDsName(country, index))
        names.assign(reinterpret_cast<const char*>(name),
                     strnlen(reinterpret_cast<const char*>(name), kFleetNameBytes));
    names += '\0';
    const BYTE admiral = getFDnoAdmiral(country, index);
    if (admiral != 0)
        if (const BYTE* name = pgetADname(static_cast<WORD>(admiral - 1)))
            names.append(reinterpret_cast<const char*>(name),
                         strnlen(reinterpret_cast<const char*>(name), kAdmiralBytes));
    return names;
}

// A row number outside the table gives the default facts with code kNoRow, which drawRow paints as
// an empty line.
ShownRow rowFacts(int n) {
    ShownRow facts;
    if (n < 0 || n >= rowCount()) return facts;
    facts.code = gPage.tables.rows[static_cast<std::size_t>(n)];
    // The row code holds the country from bit 12 up, the kTacSquadronRow flag, and the fleet or
    // squadron index in the low byte.
    const auto country = static_cast<WORD>(facts.code >> 12);
    const bool squadron = (facts.code & kTacSquadronRow) != 0;
    const auto index = static_cast<WORD>(facts.code & 0xFF);
    facts.counts = squadron ? gPage.tables.squadrons[country][index] : gPage.tables.fleets[country][index];
    facts.names = rowNames(country, squadron, index);
    return facts;
}

void drawRow(const ShownRow& row, int y) {
    // The background and bottom rule are drawn even for empty lines, so an empty line wipes
    // whatever was there before.
    fillBox(0, y, kRowWidth, kTacFleetRowHeight, kDialogPanel);
    drawLine(0, y + kTacFleetRowHeight - 1, kRowWidth - 1, y + kTacFleetRowHeight - 1, kRowRule);
    if (row.code == kNoRow) return;
    const auto country = static_cast<WORD>(row.code >> 12);
    const bool squadron = (row.code & kTacSquadronRow) != 0;
    const TacShipCounts& counts = row.counts;
    if (squadron) {
        drawColumnText(0, y + 1, row.names, kPaletteWhite, kStateX);
    } else {
        const std::size_t split = row.names.find('\0');
        const std::string fleet = row.names.substr(0, split);
        const std::string admiral = row.names.substr(split + 1);
        drawColumnText(0, y + 1, fleet, kPaletteWhite, kStateX);
        // The admiral name sits on the lower line, indented to x 16 and cut at kAdmiralBytes.
        if (!admiral.empty()) drawTextN(16, y + 19, admiral.c_str(), kPaletteWhite, kAdmiralBytes);
    }
    drawText(kStateX, y + 1, sj("正常"), kPaletteWhite);
    drawCounts(y + 1, counts, false, kPaletteWhite);
    drowMark20(392, y + 1, tacAircraftMark(country));
    drawText(408, y + 1, counted(sj("%4u機"), counts.aircraft).c_str(), kPaletteWhite);
    drawText(112, y + 19, sj("異常"), kDamaged);
    drawCounts(y + 19, counts, true, kDamaged);
    drowMark20(392, y + 19, tacDivisionMark(country));
    drawText(416, y + 19, counted(sj("%3u個"), counts.divisions).c_str(), kPaletteWhite);
    // The country flag is drawn across the two text lines at the left edge.
    drawTacListFlag(0, y + 16, country);
}

int lineTop(int line) {
    return kTacFleetHeader + kTacFleetRowHeight * line;
}

void paintPage(HWND page) {
    RECT area{};
    // The update area is read before the paint scope opens and decides which parts are drawn.
    GetUpdateRect(page, &area, FALSE);
    const PalettePaint scope(page);
    // The header strip is drawn only when the update area reaches above the first row line.
    if (area.top < kTacFleetHeader) {
        fillBox(0, 0, kPageWidth, kTacFleetHeader, kDialogTitle);
        drawText(32, 14, sj("艦隊名"), kPaletteWhite);
        drawText(112, 14, sj("状態"), kPaletteWhite);
        for (int k = 0; k < kTacFleetClasses; ++k)
            drowMark40(152 + kClassSpacing * k, 4, kClassMarks[static_cast<std::size_t>(k)]);
        drawText(392, 14, sj("搭載部隊"), kPaletteWhite);
    }
    // Only the lines the paint's area reaches are drawn; the rest stand as drawn.
    const int first = scrollPos();
    for (int line = 0; line < kTacFleetRows; ++line) {
        const int y = lineTop(line);
        if (y >= area.bottom || y + kTacFleetRowHeight <= area.top) continue;
        ShownRow row = rowFacts(first + line);
        drawRow(row, y);
        // Each line that is drawn records its facts, so repaintChangedRows can later tell whether
        // it is out of date.
        gPage.shown[static_cast<std::size_t>(line)] = std::move(row);
    }
}

// Used after a scroll. Every row line, bar column included, is invalidated, and the paint runs at
// once.
void repaintRows(HWND page) {
    RECT rows{0, kTacFleetHeader, kPageWidth, lineTop(kTacFleetRows)};
    InvalidateRect(page, &rows, FALSE);
    UpdateWindow(page);
}

// The lines whose facts differ from what they show are painted again; none when nothing shown
// changed.
void repaintChangedRows(HWND page) {
    const int first = scrollPos();
    bool any = false;
    for (int line = 0; line < kTacFleetRows; ++line) {
        if (gPage.shown[static_cast<std::size_t>(line)] == rowFacts(first + line)) continue;
        // The line only: the scroll bar beside it stays as it is.
        RECT row{0, lineTop(line), kRowWidth, lineTop(line + 1)};
        InvalidateRect(page, &row, FALSE);
        any = true;
    }
    if (any) UpdateWindow(page);
}

void initPage(HWND page) {
    registerPalWindow(page);
    RECT r{};
    GetClientRect(GetParent(page), &r);
    // The page fills the parent's client area below the tab strip of height kTacListStripHeight.
    MoveWindow(page, 0, kTacListStripHeight, r.right, r.bottom - kTacListStripHeight, FALSE);
    gPage.bar = GetDlgItem(page, kTacFleetScrollBar);
    gPage.selection = kNoTacFleetSelection;
    if (gPage.bar != nullptr) SetScrollPos(gPage.bar, SB_CTL, 0, FALSE);
    rebuild();
}

// Maps a client y to a row code through the scroll position. For example, y = kTacFleetHeader + 2
// × kTacFleetRowHeight + 3 with the scroll position at 4 gives row 6. The header area, and points
// past the last row, give nothing.
std::optional<WORD> rowAt(int y) {
    if (y < kTacFleetHeader) return std::nullopt;
    const int n = (y - kTacFleetHeader) / kTacFleetRowHeight + scrollPos();
    if (n >= rowCount()) return std::nullopt;
    return gPage.tables.rows[static_cast<std::size_t>(n)];
}

void onClick(HWND page, int y) {
    if (const std::optional<WORD> code = rowAt(y))
        showTacFleetMembers(page, static_cast<WORD>(*code & 0x0FFF));
}

void onDoubleClick(int y) {
    // Double clicks are ignored while gAnimating is nonzero.
    if (gAnimating != 0) return;
    const std::optional<WORD> code = rowAt(y);
    if (!code) return;
    const auto country = static_cast<WORD>(*code >> 12);
    WORD squadron = *code & 0xFF;
    if ((*code & kTacSquadronRow) == 0) {
        // A fleet row goes to the fleet's flagship squadron. A fleet with no valid flagship
        // squadron does nothing.
        squadron = getFDnoFlagship(country, squadron);
        if (squadron >= kSquadronsPerPower) return;
    }
    const WORD troop = getCpDnoFlagship(country, squadron);
    // No scroll happens when the squadron has no flagship troop or the troop is a hidden enemy.
    if (troop >= kNoTroopNumber || isHiddenEnemy(country, troop)) return;
    scrollTacMapToTroop(country, troop);
}

void onRefresh(HWND page, WPARAM wParam, LPARAM lParam) {
    // lParam carries the country in its low word and the fleet in its high word; wParam names the
    // squadron. Messages for a country other than kAnyCountry or the current filter are dropped
    // entirely, forwarding included.
    const WORD country = LOWORD(static_cast<DWORD>(lParam));
    const WORD fleet = HIWORD(static_cast<DWORD>(lParam));
    if (country != kAnyCountry && country != getTacListFilter()) return;
    // The tables are rebuilt only for all fleets or all squadrons. A message about one fleet or
    // squadron is only passed on to the open member list.
    if (fleet == kAllFleets || wParam == kAllSquadrons) {
        rebuild();
        repaintChangedRows(page);
    }
    if (gPage.members != nullptr) SendMessageA(gPage.members, kMsgTacListFleets, wParam, lParam);
}

// wParam is the country and lParam the troop. The troop's fleet is selected, or its squadron when
// it has no fleet. The same message is then posted to the opened member list, so the list handles
// it after it has been set up.
void onShowSquadron(HWND page, WPARAM wParam, LPARAM lParam) {
    const auto country = static_cast<WORD>(wParam);
    const auto troop = static_cast<WORD>(lParam);
    const BYTE squadron = getTDnoCorps(country, troop);
    if (squadron >= kSquadronsPerPower || country >= kMajorPowerCount) return;
    const BYTE fleet = getCpDnoFleet(country, squadron);
    const WORD selection = fleet < kFleetsPerCountry ? fleet : static_cast<WORD>(kTacSquadronRow | squadron);
    if (HWND list = showTacFleetMembers(page, selection))
        PostMessageA(list, kMsgTacListShowSquadron, wParam, lParam);
}

// The member list is destroyed with the page. The counts and selection stay, but the rows and
// shown lines are cleared, so later row lookups find nothing.
void onDestroy(HWND page) {
    if (gPage.members != nullptr && IsWindow(gPage.members)) DestroyWindow(gPage.members);
    gPage.members = nullptr;
    gPage.bar = nullptr;
    gPage.tables.rows.clear();
    gPage.shown = {};
    unregisterPalWindow(page);
}

} // namespace

// The submarine bit is tested before the ship table, so every submarine kind gets the submarine
// slot. Kinds outside the table give −1 and are not counted.
int tacShipClassSlot(BYTE kind) {
    if ((kind & kSubmarineKindBit) != 0) return kSubmarineSlot;
    if (!inShipTable(kind)) return -1;
    return kTroopClassOfShip[static_cast<std::size_t>(kind - kFirstTableShipKind)];
}

// Every count and row is cleared first, so out can be reused. Troops outside the major powers,
// troops failing the filter, troops that have not entered, and troops of kAtBaseType are skipped.
void buildTacFleetTables(WORD filter, TacFleetTables& out) {
    for (auto& country : out.fleets)
        country.fill(TacShipCounts{});
    for (auto& country : out.squadrons)
        country.fill(TacShipCounts{});
    out.rows.clear();
    RowMarks marked{};
    const WORD entries = getTTTtroopCount();
    for (WORD i = 0; i < entries; ++i) {
        WORD country = 0xFFFF, troop = 0xFFFF;
        getTTTtroop(i, &country, &troop);
        if (country >= kMajorPowerCount || !passesTacListFilter(country, filter)) continue;
        if (checkTDenter(country, troop) != 1 || getTDtype(country, troop) == kAtBaseType) continue;
        countTroop(out, country, troop, marked);
    }
    // Rows come out country by country, with the fleets first and then the fleet-less squadrons,
    // each in index order.
    for (WORD country = 0; country < kMajorPowerCount; ++country) {
        for (WORD n = 0; n < kFleetsPerCountry; ++n)
            if (marked[country][n]) out.rows.push_back(static_cast<WORD>(country << 12 | n));
        for (WORD n = 0; n < kSquadronsPerPower; ++n)
            if (marked[country][kFleetsPerCountry + n])
                out.rows.push_back(static_cast<WORD>(country << 12 | kTacSquadronRow | n));
    }
}

INT_PTR tacFleetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initPage(page);
        return TRUE;
    case WM_PAINT:
        paintPage(page);
        return TRUE;
    case WM_VSCROLL:
        if (scrollTacListPage(gPage.bar, wParam)) repaintRows(page);
        return TRUE;
    case WM_LBUTTONDOWN:
        // The y coordinate is the signed high word of lParam.
        onClick(page, static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    case kMsgTacListFleets:
        onRefresh(page, wParam, lParam);
        return TRUE;
    case kMsgTacListShowSquadron:
        onShowSquadron(page, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        onDestroy(page);
        return TRUE;
    default:
        // Other messages go to the shared tactical list dialog handler.
        return answerTacListDialog(page, message, wParam, lParam);
    }
}

const TacFleetTables& getTacFleetTables() {
    return gPage.tables;
}

int getTacFleetScrollPos() {
    return scrollPos();
}

WORD getTacFleetSelection() {
    return gPage.selection;
}

HWND getTacFleetMemberList() {
    return gPage.members;
}

void setTacFleetMemberList(HWND list) {
    gPage.members = list;
}

// The selection is stored before the member list opens, which lets the list read it through
// getTacFleetSelection.
HWND showTacFleetMembers(HWND page, WORD selection) {
    gPage.selection = selection;
    return openCorpsMemberList(page);
}
