/*
 * Gathers what stands at one strategic map cell into a bounded vector of MapCandidate and offers
 * it in popup line menus. collectMapCandidates fills the vector in a fixed order: the base, then
 * fleets, then squadrons, then overrunning divisions. Each adder stops once mapCandidateCapacity
 * entries are held. pickMapCandidate, listAirAttackTargets and listCursorCandidates show or return
 * those entries. collectAirMoveTargets builds a separate list of WORD keys (bases and carrying
 * ships), which listAirMoveTargets offers. The menus keep only spans into the caller's local
 * vectors, so each vector must outlive its selectLineMenu call.
 */
#include "strategy/map_candidates.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "shell/drawing.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/popup_menus.h"
#include "shell/window_placement.h"
#include "strategy/map_marks.h"
#include "strategy/map_orders.h"
#include "strategy/view_sel_map.h"

namespace {

// With these two constants the capacity grows one entry per three bases; for example, 300 bases
// give (300 + 3360) / 3 = 1220 entries.
constexpr int kCandidateExtraBytes = 3360;
constexpr int kCandidateEntryBytes = 3;
constexpr int kListWidth = 192;
constexpr int kListHeight = 112;
constexpr int kListHeightWithButtons = 136;
constexpr int kAirMoveListWidth = 320;
constexpr int kListRows = 6;
constexpr COLORREF kRowMarked = 0x02FFC080;

// Ids of the three buttons, past any row id.
constexpr WORD kSelectAllSpot = 100;
constexpr WORD kDecideSpot = 101;
constexpr WORD kCancelSpot = 102;

WORD countries() {
    return getSDnumCountry();
}
// Fleets and squadrons are looked for only among the first majors() countries; divisions are
// looked for among every country.
WORD majors() {
    return std::min<WORD>(kMajorPowerCount, countries());
}

// A mark at m covers the 2 x 2 cells from it.
bool markCovers(DWORD mark, DWORD point) {
    // A point packs x in its low word and y in its high word; a mark at (10, 5) covers x 10-11 and
    // y 5-6.
    const int mx = static_cast<int>(mark & 0xFFFF), my = static_cast<int>(mark >> 16);
    const int x = static_cast<int>(point & 0xFFFF), y = static_cast<int>(point >> 16);
    return mx <= x && x <= mx + 1 && my <= y && y <= my + 1;
}

// searchBDposition gives a 1-based base number or 0; 0 becomes kMaxBases, which callers treat as
// no base, so a result of 1 means base 0.
WORD baseAt(DWORD point) {
    WORD at[2] = {static_cast<WORD>(point & 0xFFFF), static_cast<WORD>(point >> 16)};
    const WORD found = searchBDposition(at);
    return found == 0 ? kMaxBases : static_cast<WORD>(found - 1);
}

// A fleet or squadron counts only when its existence check gives 1 and its stay and nondeploy
// checks both give 0.
bool fleetAtSea(WORD c, WORD f) {
    return checkFDexistence(c, f) == 1 && checkFDstay(c, f) == 0 && checkFDnondeploy(c, f) == 0;
}
bool squadronAtSea(WORD c, WORD s) {
    return checkCpDexistence(c, s) == 1 && checkCpDstay(c, s) == 0 && checkCpDnondeploy(c, s) == 0;
}
DWORD fleetMark(WORD c, WORD f) {
    DWORD p = 0;
    getFDposition(c, f, &p);
    return p;
}
DWORD squadronMark(WORD c, WORD s) {
    DWORD p = 0;
    getCpDposition(c, s, &p);
    return p;
}

// Where an overrunning division is shown: its overrun base moved two cells by the direction.
bool overrunMark(WORD c, WORD t, DWORD* mark) {
    // The overrun state keeps the base in its low byte and the direction in bits 8-10. x wraps
    // around the map's width, so base x 799 moved +2 lands on x 1 of the 800-cell map; a y past
    // either edge gives no mark.
    if (checkTDarmyOverrun(c, t) != 1) return false;
    WORD value = 0;
    const WORD state = getTDarmyOverrun(c, t, &value);
    const WORD base = state & 0xFF;
    if (base >= getSDnumBase()) return false;
    WORD at[2] = {0, 0};
    getBDposition(base, at);
    const POINT d = overrunOffset(state >> 8 & 7);
    const int x = (at[0] + d.x + kStrMapWidth) % kStrMapWidth;
    const int y = at[1] + d.y;
    if (y < 0 || y >= kStrMapHeight) return false;
    *mark = packMapPoint(static_cast<WORD>(x), static_cast<WORD>(y));
    return true;
}

// Country 0's divisions are the only rows the buttons and the multiple marking work on.
bool ownDivision(const MapCandidate& c) {
    return c.country == 0 && (c.index & kCandidateDivision) != 0;
}

// add refuses once capacity entries are held, and its false tells each caller to stop collecting.
struct Collector {
    std::vector<MapCandidate>* out;
    std::size_t capacity;
    bool add(BYTE country, WORD index) {
        if (out->size() >= capacity) return false;
        out->push_back({country, index});
        return true;
    }
};

// The overrunning divisions under the point, until the array is full.
void collectDivisions(DWORD point, Collector& into) {
    // Returns at the first refused add, so the divisions of later countries are not visited at
    // all.
    for (WORD c = 0; c < countries(); ++c) {
        const WORD max = getMaxTroop(c);
        for (WORD t = 0; t < max; ++t) {
            if (checkTDexistence(c, t) != 1) continue;
            DWORD mark = 0;
            if (!overrunMark(c, t, &mark) || !markCovers(mark, point)) continue;
            if (!into.add(static_cast<BYTE>(c), static_cast<WORD>(t | kCandidateDivision))) return;
        }
    }
}

// Name fields need not end in a terminator, so strnlen keeps the copy within n bytes; a null field
// gives an empty name.
std::string fieldText(const BYTE* bytes, std::size_t n) {
    if (bytes == nullptr) return {};
    const char* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, strnlen(text, n));
}

// The division flag is tested before the squadron flag; a division's troop number is the low 12
// bits, a squadron's number the low 8 bits.
std::string candidateName(const MapCandidate& c) {
    if (c.country == kCandidateBase) return fieldText(pgetBDnameBase(c.index), kBaseNameBytes);
    if ((c.index & kCandidateDivision) != 0) return fieldText(pgetTDsName(c.country, c.index & 0xFFF), 16);
    if ((c.index & kCandidateSquadron) != 0) {
        char name[kCorpsNameSize + 1] = {};
        getCpDsName(c.country, c.index & 0xFF, name);
        return fieldText(reinterpret_cast<const BYTE*>(name), 16);
    }
    return fieldText(pgetFDsName(c.country, c.index), 16);
}

// A base row shows the flag of the country that owns the base; other rows show their own country's
// flag.
WORD flagOwner(const MapCandidate& c) {
    return c.country == kCandidateBase ? getBDnoCountry(c.index) : c.country;
}

void paintPanel(LineMenuDesc* d) {
    fillBox(0, 0, d->width, d->height, kPanelBlack);
    // The frame encloses the six 16-pixel rows, which start at y 8.
    drawBevelFrame(7, 7, d->width - 8, 8 + kListRows * 16, kPanelDark, kPanelLight);
}

// The general and attack list.
struct CandidateMenu : LineMenuDesc {
    // A view into the caller's vector, not a copy; marks holds one byte per row and is nonzero
    // when that row is marked.
    std::span<const MapCandidate> rows;
    std::vector<BYTE> marks;
    bool buttons = false;
};

void drawButton(int x, int y, int width, const char* label) {
    fillBox(x, y, width, 16, kPanelFill);
    drawBevelFrame(x, y, x + width - 1, y + 15, kPanelLight, kPanelDark);
    // The label is drawn twice: grey one pixel down and right as a shadow, then white on top.
    drawText(x + 1, y + 1, label, kShadowGrey);
    drawText(x, y, label, kPaletteWhite);
}

void paintCandidateMenu(LineMenuDesc* desc) {
    auto* menu = static_cast<CandidateMenu*>(desc);
    paintPanel(desc);
    if (!menu->buttons) return;
    // These boxes match kButtonSpots' rectangles, so a click on a drawn button hits its spot.
    drawButton(16, 110, 48, sj("全選択"));
    drawButton(72, 110, 32, sj("決定"));
    drawButton(112, 110, 32, sj("取消"));
}

void drawCandidateRows(LineMenuDesc* desc, int) {
    auto* menu = static_cast<CandidateMenu*>(desc);
    // All six slots are painted every time; a slot past the last row gets only its background and
    // rule, which blanks rows left over from scrolling.
    for (int r = 0; r < kListRows; ++r) {
        const int y = 8 + 16 * r;
        const std::size_t row = static_cast<std::size_t>(menu->firstRow + r);
        const bool marked = row < menu->marks.size() && menu->marks[row] != 0;
        fillBox(8, y, desc->width - 16, 16, marked ? kRowMarked : kDialogPanel);
        drawLine(8, y + 15, desc->width - 9, y + 15, kRowRule);
        if (row >= menu->rows.size()) continue;
        const MapCandidate& c = menu->rows[row];
        drowFlag(8, y + 2, flagOwner(c));
        drawTextN(32, y, candidateName(c).c_str(), kPaletteWhite, 16);
    }
}

void candidateCallback(HWND window, int choice, LineMenuDesc* desc) {
    auto* menu = static_cast<CandidateMenu*>(desc);
    // A negative choice and 取消 both end the dialog with 0.
    if (choice < 0 || choice == kCancelSpot) {
        EndDialog(window, 0);
        return;
    }
    if (choice == kSelectAllSpot) {
        // 全選択 marks exactly the country 0 divisions and clears every other mark.
        for (std::size_t r = 0; r < menu->rows.size(); ++r)
            menu->marks[r] = ownDivision(menu->rows[r]) ? 1 : 0;
        return;
    }
    if (choice == kDecideSpot) {
        const auto first = std::find(menu->marks.begin(), menu->marks.end(), BYTE{1});
        // 決定 ends the dialog with the first marked row plus one, so row 0 gives 1 and no mark
        // gives 0.
        EndDialog(window, first == menu->marks.end() ? 0 : (first - menu->marks.begin()) + 1);
        return;
    }
    // Any other choice past the rows is ignored.
    if (choice < static_cast<int>(menu->rows.size())) markCandidateRow(menu->rows, menu->marks, choice);
}

// A row spot spans the list's inner width less one: 192 - 16 - 1 = 175, and 320 - 16 - 1 = 303 for
// the wide list.
constexpr HotSpot kRowSpot{0, 0, 175, 15, 3, 0, 0, 0, 0};
constexpr HotSpot kWideRowSpot{0, 0, 303, 15, 3, 0, 0, 0, 0};
constexpr std::array<HotSpot, 3> kButtonSpots{{
    {16, 110, 63, 125, 3, kSelectAllSpot, 0, 0, 0},
    {72, 110, 103, 125, 3, kDecideSpot, 0, 0, 0},
    {112, 110, 143, 125, 3, kCancelSpot, 0, 0, 0},
}};

// Six visible 16-pixel rows start at (8, 8), matching what paintPanel and the row drawers draw;
// totalRows is the full count, so the menu can scroll past six.
void fillRowsOf(LineMenuDesc& d, int width, int height, std::size_t rows, const HotSpot* spot) {
    d.width = static_cast<std::int16_t>(width);
    d.height = static_cast<std::int16_t>(height);
    d.rowHeight = 16;
    d.visibleRows = kListRows;
    d.totalRows = static_cast<std::uint16_t>(rows);
    d.rowX = 8;
    d.firstRowY = 8;
    d.spotsPerRow = 1;
    d.rowTemplate = spot;
    d.scrollX = -1;
}

// The max with 0 keeps std::clamp's upper bound from falling below its lower one when the client
// area is smaller than the list.
void placeList(LineMenuDesc& d, int x, int y, int maxX, int maxY) {
    d.x = static_cast<std::int16_t>(std::clamp(x, 0, std::max(maxX, 0)));
    d.y = static_cast<std::int16_t>(std::clamp(y, 0, std::max(maxY, 0)));
}

void mainClient(int* width, int* height) {
    WORD size[2] = {0, 0};
    getMainClientSize(size);
    *width = size[0];
    *height = size[1];
}

// The plain list over the rows: the chosen row or -1.
int runPlainList(HWND window, CandidateMenu& menu) {
    // All marks stay zero here, so no row is drawn highlighted; any result outside the rows, such
    // as a closed menu, becomes -1.
    menu.paint = paintCandidateMenu;
    menu.drawItems = drawCandidateRows;
    menu.marks.assign(menu.rows.size(), 0);
    const int chosen = selectLineMenu(window, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(menu.rows.size()) ? chosen : -1;
}

// Air move list rows: a base name at 112, or the ship's squadron name and its own name.
struct AirMoveMenu : LineMenuDesc {
    // A view into the caller's key vector, in the form collectAirMoveTargets gives.
    std::span<const WORD> keys;
};

void paintAirMoveMenu(LineMenuDesc* desc) {
    paintPanel(desc);
}

void drawAirMoveRows(LineMenuDesc* desc, int) {
    auto* menu = static_cast<AirMoveMenu*>(desc);
    for (int r = 0; r < kListRows; ++r) {
        const int y = 8 + 16 * r;
        fillBox(8, y, desc->width - 16, 16, kDialogPanel);
        drawLine(8, y + 15, desc->width - 9, y + 15, kRowRule);
        const std::size_t row = static_cast<std::size_t>(menu->firstRow + r);
        if (row >= menu->keys.size()) continue;
        const WORD key = menu->keys[row];
        // A base key shows only the base name, in the right-hand column at x 120.
        if ((key & 0xF000) == kAirMoveBaseKey) {
            drawTextN(8 + 112, y, fieldText(pgetBDnameBase(key & 0xFFF), kBaseNameBytes).c_str(),
                      kPaletteWhite, 16);
            continue;
        }
        // A ship key shows the ship's squadron name (up to 12 bytes, left blank when its corps
        // number is out of range) and then the ship's name.
        const WORD c = key >> 12, t = key & 0xFFF;
        char squadron[kCorpsNameSize + 1] = {};
        const WORD corps = getTDnoCorps(c, t);
        if (corps < kSquadronsPerPower) getCpDsName(c, corps, squadron);
        drawTextN(8, y, squadron, kPaletteWhite, 12);
        drawTextN(8 + 112, y, fieldText(pgetTDsName(c, t), kTroopNameSize).c_str(), kPaletteWhite, 20);
    }
}

} // namespace

int mapCandidateCapacity() {
    // Depends on the running scenario's base count, so it is computed again on each collection
    // rather than kept.
    return (getSDnumBase() + kCandidateExtraBytes) / kCandidateEntryBytes;
}

POINT overrunOffset(int direction) {
    // Index 0 points 2 cells down (+y), and each next index turns a further eighth; direction 2
    // gives (-2, 0), and only the low three bits are used.
    static constexpr std::array<POINT, 8> kOffsets{
        {{0, 2}, {-2, 2}, {-2, 0}, {-2, -2}, {0, -2}, {2, -2}, {2, 0}, {2, 2}}};
    return kOffsets[static_cast<std::size_t>(direction & 7)];
}

DWORD mapPointAtPixel(int x, int y) {
    WORD view[2] = {0, 0};
    getUDviewPos(view);
    // The view position and the pixel are each divided into cells before they are added; negative
    // pixels count as 0, and the map view starts 28 pixels down.
    int cx = view[0] / kStrCellPixels + std::max(x, 0) / kStrCellPixels;
    int cy = view[1] / kStrCellPixels + std::max(y - 28, 0) / kStrCellPixels;
    cx %= kStrMapWidth;
    cy %= kStrMapHeight;
    return packMapPoint(static_cast<WORD>(cx), static_cast<WORD>(cy));
}

// Returns at the first refused add, so once the array is full, later kinds of candidates are left
// out.
int collectMapCandidates(DWORD point, std::vector<MapCandidate>* out) {
    out->clear();
    Collector into{out, static_cast<std::size_t>(mapCandidateCapacity())};
    const WORD base = baseAt(point);
    if (base < kMaxBases) into.add(kCandidateBase, base);
    // Fleets come before squadrons, so a list shows fleets first. Only squadrons whose
    // subordination check is not 1 are added, and the header calls these fleetless.
    for (WORD c = 0; c < majors(); ++c)
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (fleetAtSea(c, f) && markCovers(fleetMark(c, f), point) && !into.add(static_cast<BYTE>(c), f))
                return static_cast<int>(out->size());
    for (WORD c = 0; c < majors(); ++c)
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (squadronAtSea(c, s) && checkCpDsubord(c, s) != 1 && markCovers(squadronMark(c, s), point) &&
                !into.add(static_cast<BYTE>(c), static_cast<WORD>(s | kCandidateSquadron)))
                return static_cast<int>(out->size());
    collectDivisions(point, into);
    return static_cast<int>(out->size());
}

// Divisions and fleets keep 12 bits of their number, squadrons 8, each beside their country
// shifted by kSelCountryShift.
DWORD candidateToCode(BYTE country, WORD index) {
    if (country == kCandidateBase) return kSelBase | index;
    const DWORD owner = static_cast<DWORD>(country) << kSelCountryShift;
    if ((index & kCandidateDivision) != 0) return kSelArmy | owner | (index & 0xFFF);
    if ((index & kCandidateSquadron) != 0) return kSelSquadron | owner | (index & 0xFF);
    return kSelFleet | owner | (index & 0xFFF);
}

void markCandidateRow(std::span<const MapCandidate> rows, std::span<BYTE> marks, int row) {
    // Out-of-range rows, and marks shorter than rows, leave every mark unchanged.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || marks.size() < rows.size()) return;
    const std::size_t r = static_cast<std::size_t>(row);
    auto clear = [&] { std::fill(marks.begin(), marks.end(), BYTE{0}); };
    // A row that is not a country 0 division becomes the only mark, so such a row never shares a
    // mark with another.
    if (!ownDivision(rows[r])) {
        clear();
        marks[r] = 1;
        return;
    }
    if (marks[r] != 0) {
        marks[r] = 0;
        return;
    }
    // Country 0 divisions accumulate. With only a base at row 0 marked, a click on division row 2
    // clears row 0 and marks row 2; a click on division row 3 then keeps row 2, because the first
    // mark is a division, and marks both.
    const auto first = std::find(marks.begin(), marks.end(), BYTE{1});
    if (first == marks.end() || !ownDivision(rows[static_cast<std::size_t>(first - marks.begin())])) clear();
    marks[r] = 1;
}

int pickMapCandidate(HWND window, int x, int y, DWORD point, BYTE* country, WORD* index) {
    std::vector<MapCandidate> rows;
    collectMapCandidates(point, &rows);
    if (rows.empty()) return -1;
    CandidateMenu menu{};
    menu.rows = rows;
    // Buttons appear only with two or more country 0 divisions; with one or none the plain list is
    // enough.
    const auto own = std::count_if(rows.begin(), rows.end(), ownDivision);
    menu.buttons = own >= 2;
    int width = 0, height = 0;
    mainClient(&width, &height);
    const int listHeight = menu.buttons ? kListHeightWithButtons : kListHeight;
    fillRowsOf(menu, kListWidth, listHeight, rows.size(), &kRowSpot);
    // The position is clamped so that a list of kListWidth stays inside the main window's client
    // area.
    placeList(menu, x, y, width - kListWidth, height - kListHeight);
    int chosen = -1;
    if (!menu.buttons) {
        chosen = runPlainList(window, menu);
    } else {
        menu.paint = paintCandidateMenu;
        menu.drawItems = drawCandidateRows;
        menu.marks.assign(rows.size(), 0);
        // The buttons are extra spots beside the row spots, and 決定's id is set as the menu's
        // accept spot.
        menu.extraCount = static_cast<std::uint16_t>(kButtonSpots.size());
        menu.extraSpots = kButtonSpots.data();
        menu.acceptSpot = kDecideSpot;
        chosen = selectLineMenu(window, &menu, candidateCallback);
        // A result past the rows, such as a button id, counts as no choice.
        if (chosen >= static_cast<int>(rows.size())) chosen = -1;
        if (chosen >= 0 && ownDivision(rows[static_cast<std::size_t>(chosen)])) {
            // When the chosen row is a country 0 division, every marked row goes into the unit
            // reference list by its troop number with the flag bits removed.
            setMultiSelect(1);
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (menu.marks[r] != 0) addUnitRef(rows[r].country, rows[r].index & 0xFFF);
        }
    }
    if (chosen < 0) return -1;
    if (country != nullptr) *country = rows[static_cast<std::size_t>(chosen)].country;
    // The returned index keeps its kCandidateDivision or kCandidateSquadron flag.
    if (index != nullptr) *index = rows[static_cast<std::size_t>(chosen)].index;
    return chosen;
}

int collectAirMoveTargets(WORD k, WORD u, DWORD point, std::vector<WORD>* out) {
    const WORD type = getTDnoUnit(k, u);
    const BYTE airKind = getUDairKind(type);
    const BYTE boards = getUDfhCarrier(type);
    // needed is the selected unit's carrier need times its strength; for example, 2 per unit × 9
    // gives 18, and a listed unit needing 1 × 6 raises it to 24.
    DWORD needed = static_cast<DWORD>(getUDrCarrier(type)) * getTDnum(k, u);
    std::vector<WORD>& keys = *out;
    keys.clear();
    const WORD base = baseAt(point);
    // The base key's top nibble, 0xA, equals kCandidateBase (10).
    if (base < kMaxBases && checkBDenterable(k, base) == 1)
        keys.push_back(static_cast<WORD>(kAirMoveBaseKey | base));
    bool shipsToo = true;
    if (checkMultiSelect() != 0) {
        // The unit reference list ends at the first key whose troop number is kNoTroopNumber.
        for (WORD i = 0; i < getUnitRefCount(); ++i) {
            const WORD key = getUnitRef(i);
            if ((key & 0xFFF) == kNoTroopNumber) break;
            const WORD lt = getTDnoUnit(key >> 12, key & 0xFFF);
            // One listed unit whose carrier bits share none of the selected unit's bits rules out
            // every ship, so only the base can remain.
            if ((getUDfhCarrier(lt) & boards) == 0) {
                shipsToo = false;
                break;
            }
            // The selected unit is counted once, whether or not it is listed.
            if (key != static_cast<WORD>(k << 12 | u))
                needed += static_cast<DWORD>(getUDrCarrier(lt)) * getTDnum(key >> 12, key & 0xFFF);
        }
    }
    if (shipsToo && k < majors()) {
        std::array<bool, kFleetsPerCountry> fleets{};
        std::array<bool, kSquadronsPerPower> squadrons{};
        // A squadron at sea inside a fleet counts as here when its fleet's mark covers the point;
        // a squadron without a fleet is tested by its own mark.
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            fleets[f] = fleetAtSea(k, f) && markCovers(fleetMark(k, f), point);
        for (WORD s = 0; s < kSquadronsPerPower; ++s) {
            if (!squadronAtSea(k, s)) continue;
            const WORD f = getCpDnoFleet(k, s);
            squadrons[s] = f < kFleetsPerCountry ? fleets[f] : markCovers(squadronMark(k, s), point);
        }
        const WORD max = getMaxTroop(k);
        // The cap also counts the base key already added.
        for (WORD t = 0; t < max && keys.size() < static_cast<std::size_t>(kAirMoveKeyCapacity); ++t) {
            if (checkTDexistence(k, t) != 1 || getTDtype(k, t) == 3) continue;
            const WORD st = getTDnoUnit(k, t);
            const BYTE kind = getUDtype(st);
            // Only surface ships and submarines can take the air units aboard.
            if ((kind & (kSurfaceKindBit | kSubmarineKindBit)) == 0) continue;
            const WORD s = getTDnoCorps(k, t);
            if (s >= kSquadronsPerPower || !squadrons[s]) continue;
            // A seaplane (air kind 1) may always use a seaplane tender. Any other ship needs a
            // shared carrier bit and remaining capacity at least equal to the total need.
            const bool tender = airKind == 1 && kind == kSeaplaneTenderKind;
            const bool room = (getUDfCarrier(st) & boards) != 0 && compTDrCarrier(k, t) >= needed;
            if (tender || room) keys.push_back(static_cast<WORD>(k << 12 | t));
        }
    }
    return static_cast<int>(keys.size());
}

int listAirMoveTargets(HWND window, int x, int y, DWORD point, WORD* country, WORD* unit) {
    std::vector<WORD> keys;
    collectAirMoveTargets(*country, *unit, point, &keys);
    if (keys.empty()) {
        NoticeDesc notice{
            -1, -1, 0, sj("移動目標に設定できる基地／部隊がありません"), kPaletteWhite, kDialogPanel, 1};
        showNotice(window, &notice);
        return -1;
    }
    int chosen = 0;
    // A single base key is taken without showing a list, and chosen stays 0; a single ship key is
    // still shown.
    if (keys.size() != 1 || (keys[0] & 0xF000) != kAirMoveBaseKey) {
        AirMoveMenu menu{};
        menu.keys = keys;
        fillRowsOf(menu, kAirMoveListWidth, kListHeight, keys.size(), &kWideRowSpot);
        // Unlike the general list, this one is clamped to fixed bounds of 320 by 288, not to the
        // client size.
        placeList(menu, x, y, 320, 288);
        menu.paint = paintAirMoveMenu;
        menu.drawItems = drawAirMoveRows;
        chosen = selectLineMenu(window, &menu, nullptr);
        if (chosen < 0 || chosen >= static_cast<int>(keys.size())) return -1;
    }
    const WORD key = keys[static_cast<std::size_t>(chosen)];
    // For a base, country and unit become kCandidateBase and the base number; for a ship they
    // become the key's country nibble and troop number.
    if ((key & 0xF000) == kAirMoveBaseKey) {
        *country = kCandidateBase;
        *unit = key & 0xFFF;
    } else {
        *country = key >> 12;
        *unit = key & 0xFFF;
    }
    return chosen;
}

int listAirAttackTargets(HWND window, int x, int y, DWORD point, WORD* country, WORD* unit) {
    const WORD k = *country;
    const WORD u = *unit;
    const BYTE airKind = getUDairKind(getTDnoUnit(k, u));
    // A seaplane may aim at its own fleets and squadrons that carry a support ship: it refuels there.
    std::array<bool, kFleetsPerCountry> ownFleets{};
    std::array<bool, kSquadronsPerPower> ownSquadrons{};
    // Outside the seaplane case both tables stay false, which leaves out every fleet and squadron
    // of the unit's own country.
    if (airKind == 1 && k < majors()) {
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            ownFleets[f] = checkSeaplaneTender(k, f, 1) == 1;
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            ownSquadrons[s] = getCpDnoFleet(k, s) >= kFleetsPerCountry && checkSeaplaneTender(k, s, 0) == 1;
    }
    std::vector<MapCandidate> rows;
    Collector into{&rows, static_cast<std::size_t>(mapCandidateCapacity())};
    const WORD base = baseAt(point);
    if (base < kMaxBases) into.add(kCandidateBase, base);
    for (WORD c = 0; c < majors(); ++c)
        for (WORD f = 0; f < kFleetsPerCountry; ++f)
            if (fleetAtSea(c, f) && markCovers(fleetMark(c, f), point) && (c != k || ownFleets[f]))
                into.add(static_cast<BYTE>(c), f);
    for (WORD c = 0; c < majors(); ++c)
        for (WORD s = 0; s < kSquadronsPerPower; ++s)
            if (squadronAtSea(c, s) && checkCpDsubord(c, s) != 1 && markCovers(squadronMark(c, s), point) &&
                (c != k || ownSquadrons[s]))
                into.add(static_cast<BYTE>(c), static_cast<WORD>(s | kCandidateSquadron));
    collectDivisions(point, into);
    // 1 when there is nothing to attack and 2 when the list closes without a choice; the list is
    // placed within 448 by 288.
    if (rows.empty()) return 1;
    CandidateMenu menu{};
    menu.rows = rows;
    fillRowsOf(menu, kListWidth, kListHeight, rows.size(), &kRowSpot);
    placeList(menu, x, y, 448, 288);
    const int chosen = runPlainList(window, menu);
    if (chosen < 0) return 2;
    *country = rows[static_cast<std::size_t>(chosen)].country;
    *unit = rows[static_cast<std::size_t>(chosen)].index;
    return 0;
}

int listCursorCandidates(int x, int y, DWORD codes[3]) {
    std::vector<MapCandidate> rows;
    const int count = collectMapCandidates(mapPointAtPixel(x, y), &rows);
    // Unused slots are set to 0, while the return value is the full count, which may exceed three.
    for (std::size_t i = 0; i < 3; ++i)
        codes[i] = i < rows.size() ? candidateToCode(rows[i].country, rows[i].index) : 0;
    return count;
}
