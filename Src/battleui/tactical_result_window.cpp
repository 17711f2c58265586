/*
 * Draws the tactical battle log in its result window and lets a click on a line scroll the battle
 * map to the unit that line names. paintTacResult walks the ring of records from the top index,
 * and drawRecord draws each record as up to three lines while storing its index in gWindow.lines.
 * jumpToTacResultLine reads that same row map back, so a click only finds the records of the last
 * paint. Formatted text is cached per record in kept, and the scroll bar's position is mirrored
 * into the log through setTacResultScrollPos. Closing the window empties both the row map and the
 * cache.
 */
#include "battleui/tactical_result_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/tactical_map.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "strategy/main_menu.h"
#include "strategy/map_geometry.h"
#include "strategy/map_marks.h"
#include "strategy/status_windows.h"
#include "tactics/attack_animation.h"
#include "tactics/battle_panels.h"
#include "tactics/tactical_result_log.h"

namespace {

constexpr int kListWidth = 432;
constexpr int kBarWidth = 16;
constexpr COLORREF kRecordRule = 0x02FF0000;
constexpr WORD kSeaBedTorpedo = 2040;
constexpr int kTroopNameBytes = 20;
constexpr int kArmamentNameBytes = 16;
constexpr BYTE kFirstSlotPart = 5;
constexpr BYTE kLastSlotPart = 11;

// The lines of a record as last formatted, kept while its bytes stay the same: the window shows
// the same few records again at every paint.
struct KeptText {
    // kNoTacResultLine marks an empty slot, so a fresh slot never matches a real record index.
    WORD index = kNoTacResultLine;
    std::array<BYTE, kTacResultRecordSize> bytes{};
    TacResultText text;
};
// Nine lines of three give at most three records per paint, and consecutive indices fall in
// different slots of index % 4, so the records on screen never push each other out.
constexpr std::size_t kKeptTexts = 4;

struct ResultWindowState {
    HWND bar = nullptr;
    std::array<KeptText, kKeptTexts> kept{};
    // One entry per drawn line, holding the record index or kNoTacResultLine; jumpToTacResultLine
    // and getTacResultLineRecord read it.
    std::array<WORD, kTacResultLines> lines{};
    int linesDrawn = 0;
    // Set while a jump is under way, so a click arriving then is ignored.
    BYTE busy = 0;
};

ResultWindowState freshState() {
    ResultWindowState state;
    // A value-initialised array would hold 0, which is a real record index, so the lines are
    // filled with the empty marker instead.
    state.lines.fill(kNoTacResultLine);
    return state;
}

ResultWindowState gWindow = freshState();
// Puts the window state back to its fresh form when the game's values are reset.
const StateReset kStateReset(ResetStage::Values, [] { gWindow = freshState(); });

const BYTE* recordBytes(WORD index) {
    // Records sit back to back in the log at kTacResultRecordSize bytes each, so record i starts i
    // times that size in.
    return viewTacResultLog().data() + static_cast<std::size_t>(index) * kTacResultRecordSize;
}

struct Record {
    BYTE hour, minute;
    WORD armament;
    WORD attackerCountry, attackerTroop;
    WORD shots;
    WORD targetCountry, targetTroop;
    WORD hits;
    WORD before, after;
    BYTE part, state;
};

Record readRecord(WORD index) {
    const BYTE* r = recordBytes(index);
    // Attacker and target are each stored as one packed unit key and split into country and troop
    // here.
    const WORD attacker = loadLe16(r + 5);
    const WORD target = loadLe16(r + 9);
    return {r[1],
            r[2],
            loadLe16(r + 3),
            unitKeyCountry(attacker),
            unitKeyIndex(attacker),
            loadLe16(r + 7),
            unitKeyCountry(target),
            unitKeyIndex(target),
            loadLe16(r + 11),
            loadLe16(r + 13),
            loadLe16(r + 15),
            r[13],
            r[14]};
}

std::string cut(const char* text, int limit) {
    if (text == nullptr) return {};
    // Keeps only the prefix that breakTextLine allows within limit; a null name gives an empty
    // string.
    return std::string(text, static_cast<std::size_t>(breakTextLine(text, limit)));
}

std::string troopName(WORD country, WORD troop) {
    return nameFieldText(pgetTDsName(country, troop), kTroopNameBytes);
}

std::string armamentName(WORD armament) {
    char name[kArmamentNameBufferSize] = {};
    getWDsName(armament, name);
    return cut(name, kArmamentNameBytes);
}

std::string buildingName(WORD building) {
    char name[32] = {};
    // Outside a base battle the buffer stays zeroed, so the name is empty.
    if (isBaseBattle()) getBdDsName(getBattleBase(), building, name);
    return name;
}

// The flag of the battle's base's owner; none for a base nobody holds (or no base).
WORD baseOwner() {
    return isBaseBattle() ? getBDnoCountry(getBattleBase()) : kNoOwner;
}

std::string damageState(BYTE state, WORD targetCountry) {
    static const char* const kStates[] = {"損害なし", "小破", "中破", "大破"};
    // States 0 to 3 name the damage directly, and state 4 has a separate word for country 0's own
    // ship.
    if (state < std::size(kStates)) return sj(kStates[state]);
    if (state == 4) return sj(targetCountry == 0 ? "沈没" : "撃沈");
    return sj("小破");
}

// The part a ship was hit in. A weapon slot names its armament; an empty slot has none, and a
// part past the slots (a damaged save) names nothing.
std::string hitPart(const Record& r) {
    static const char* const kSides[] = {"右舷被弾", "左舷被弾", "艦首被弾", "艦尾被弾", "甲板被弾"};
    // Parts below kFirstSlotPart are hull sides indexed straight into kSides.
    if (r.part < kFirstSlotPart) return sj(kSides[r.part]);
    if (r.part > kLastSlotPart) return {};
    const WORD type = getTDnoUnit(r.targetCountry, r.targetTroop);
    // Slot parts count from kFirstSlotPart, so part 7 reads the type's weapon slot 2; the armament
    // number comes back one above the armament index, with 0 for an empty slot.
    const WORD armament = getUDwpNo(type, static_cast<WORD>(r.part - kFirstSlotPart));
    if (armament == 0) return sj("被弾");
    return armamentName(static_cast<WORD>(armament - 1)) + sj("被弾");
}

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char text[160];
    // snprintf cuts any text longer than 159 bytes and always ends it with a terminator.
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::string attackerLine(const Record& r) {
    // For a kBuildingLosses record the shots field holds the building number, not a shot count.
    if (r.attackerCountry == kBuildingLosses)
        return format(sj("%s損壊により"), buildingName(r.shots).c_str());
    // The sea-bed torpedo is a kBuildingCountry attacker with no building behind it, so it is
    // tested before the building case.
    if (r.attackerCountry == kBuildingCountry && r.attackerTroop == kSeaBedTorpedo)
        return format(sj("海底魚雷  %d発発射"), r.shots);
    if (r.attackerCountry == kBuildingCountry)
        return format(sj("%s  %d発発射"), buildingName(r.attackerTroop).c_str(), r.shots);
    return format(sj("%s  %s  %4d発発射"), troopName(r.attackerCountry, r.attackerTroop).c_str(),
                  armamentName(r.armament).c_str(), r.shots);
}

std::string targetLine(const Record& r) {
    const std::string name = r.targetCountry == kBuildingCountry ? buildingName(r.targetTroop)
                                                                 : troopName(r.targetCountry, r.targetTroop);
    // Building-loss records report the units lost in the building as before and after counts, with
    // a separate wording when none are left.
    if (r.attackerCountry == kBuildingLosses) {
        if (r.after == 0) return format(sj("%s 全滅"), name.c_str());
        return format(sj("%s %d機→%d機"), name.c_str(), r.before, r.after);
    }
    if (r.targetCountry == kBuildingCountry) {
        const std::string head = format(sj("%s  %d発命中 "), name.c_str(), r.hits);
        return head + (r.after == 0 ? std::string(sj("破壊")) : format(sj("%d→%d"), r.before, r.after));
    }
    const BYTE kind = getUDtype(getTDnoUnit(r.targetCountry, r.targetTroop));
    // Ships report their damage state rather than counts; only ships with kSurfaceKindBit set also
    // name the part that was hit.
    if (isShipKind(kind)) {
        const std::string state = damageState(r.state, r.targetCountry);
        if ((kind & kSurfaceKindBit) == 0)
            return format(sj("%s  %d発命中  %s"), name.c_str(), r.hits, state.c_str());
        return format(sj("%s  %d発命中  %s  %s"), name.c_str(), r.hits, hitPart(r).c_str(), state.c_str());
    }
    const std::string head = format(sj("%s  %d発命中  "), name.c_str(), r.hits);
    if (r.after == 0) return head + sj("撃破");
    // Other units show before and after counts, in aircraft for aircraft kinds and in people
    // otherwise.
    return head + format(sj(isAircraftKind(kind) ? "%d機→%d機" : "%d人→%d人"), r.before, r.after);
}

WORD attackerFlag(const Record& r) {
    if (r.attackerCountry == kBuildingLosses || r.attackerCountry == kBuildingCountry) {
        // The torpedo gets kNoOwner, which flag() skips, so its line has no flag; other building
        // lines take the base owner's flag.
        if (r.attackerTroop == kSeaBedTorpedo && r.attackerCountry == kBuildingCountry) return kNoOwner;
        return baseOwner();
    }
    return r.attackerCountry;
}

WORD targetFlag(const Record& r) {
    return r.targetCountry == kBuildingCountry ? baseOwner() : r.targetCountry;
}

void flag(int x, int y, WORD country) {
    // Any country number at or above kNoOwner draws nothing, which covers unheld bases and
    // non-base battles.
    if (country < kNoOwner) drowFlag(x, y, country);
}

const TacResultText& recordText(WORD index) {
    KeptText& kept = gWindow.kept[index % kKeptTexts];
    const BYTE* bytes = recordBytes(index);
    // The slot is re-formatted when it holds a different record or when the record's bytes changed
    // since they were copied, for instance once the ring wraps and the record is written again.
    if (kept.index != index || !std::equal(kept.bytes.begin(), kept.bytes.end(), bytes)) {
        kept.index = index;
        std::copy(bytes, bytes + kTacResultRecordSize, kept.bytes.begin());
        kept.text = formatTacResultRecord(index);
    }
    return kept.text;
}

// Up to three lines while the window has room, each recorded on the row map first.
void drawRecord(WORD index) {
    const Record r = readRecord(index);
    const TacResultText& text = recordText(index);
    for (int part = 0; part < 3 && gWindow.linesDrawn < kTacResultLines; ++part) {
        const int line = gWindow.linesDrawn++;
        gWindow.lines[static_cast<std::size_t>(line)] = index;
        const int y = kTacResultLineHeight * line;
        switch (part) {
        case 0:
            drawText(0, y + 1, text.time.c_str(), kPaletteWhite);
            break;
        case 1:
            flag(0, y + 3, attackerFlag(r));
            drawText(16, y + 1, text.attacker.c_str(), kPaletteWhite);
            break;
        default:
            flag(16, y + 3, targetFlag(r));
            drawText(32, y + 1, text.target.c_str(), kPaletteWhite);
            // The rule under the target line closes off the record.
            drawLine(0, y + 17, kListWidth, y + 17, kRecordRule);
            break;
        }
    }
}

void repaint(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void paintWindow(HWND window) {
    PalettePaint scope(window);
    paintTacResult();
}

// A troop's point when the player may see it there: on the map, not carried, and scouted when it
// is an enemy's.
std::optional<POINT> troopPoint(WORD country, WORD troop) {
    // The checks go in order: the unit must be on the map, an enemy unit must be scouted, and a
    // carried unit is hidden.
    if (checkTDenter(country, troop) != 1) return std::nullopt;
    if (checkJapanEnemy(country) == 1 && checkTDscout(country, troop) != 1) return std::nullopt;
    if (checkTDfCarry(country, troop) == 1) return std::nullopt;
    WORD at[2] = {};
    getTDposition(country, troop, at);
    return POINT{at[0], at[1]};
}

std::optional<POINT> buildingPoint(WORD building) {
    if (!isBaseBattle()) return std::nullopt;
    BYTE cell[2] = {};
    getBdDposition(getBattleBase(), building, cell);
    // Building cells are converted to map units with an offset of 4 units into the cell.
    return POINT{cell[0] * kUnitsPerCell + 4, cell[1] * kUnitsPerCell + 4};
}

std::optional<POINT> pointOfLine(WORD index, int part) {
    const Record r = readRecord(index);
    // A building-loss record points to the damaged building on every one of its lines.
    if (r.attackerCountry == kBuildingLosses) return buildingPoint(r.shots);
    // Parts 0 and 1, the time and attacker lines, both lead to the attacker; part 2 leads to the
    // target.
    const WORD country = part < 2 ? r.attackerCountry : r.targetCountry;
    const WORD troop = part < 2 ? r.attackerTroop : r.targetTroop;
    if (country == kBuildingCountry) {
        if (troop == kSeaBedTorpedo) return std::nullopt;
        return buildingPoint(troop);
    }
    return troopPoint(country, troop);
}

void onCreate(HWND window) {
    onSlotWindowCreate(window, kTacResultSlot, kCmdStrResult, "RESULT");
    resizeClientArea(window, kTacResultWidth, kTacResultHeight);
    gWindow.bar = createScrollBarWindow(window, SBS_VERT, kListWidth, 0, kBarWidth, kTacResultHeight);
    // The range and position come from the log, so a reopened window shows the place it was left
    // at.
    SetScrollRange(gWindow.bar, SB_CTL, 0, getTacResultScrollMax(), FALSE);
    SetScrollPos(gWindow.bar, SB_CTL, getTacResultScrollPos(), TRUE);
    ShowWindow(gWindow.bar, SW_SHOW);
}

void onDestroy(HWND window) {
    if (gWindow.bar != nullptr && IsWindow(gWindow.bar)) DestroyWindow(gWindow.bar);
    gWindow.bar = nullptr;
    // The lines are painted afresh when the window opens again.
    gWindow.lines.fill(kNoTacResultLine);
    // Clearing the cache makes the next open format every record again.
    gWindow.kept.fill(KeptText{});
    onSlotWindowDestroy(window, kTacResultSlot, "TACRESULTPOSX", "TACRESULTPOSY");
}

} // namespace

TacResultText formatTacResultRecord(WORD index) {
    // An out-of-range index or an empty log gives three empty lines.
    if (index >= kTacResultCount || viewTacResultLog().empty()) return {};
    const Record r = readRecord(index);
    return {format(sj("%2u時%2u分"), static_cast<unsigned>(r.hour), static_cast<unsigned>(r.minute)),
            attackerLine(r), targetLine(r)};
}

void paintTacResult() {
    fillWinBack(0, 0, kListWidth, kTacResultHeight);
    gWindow.linesDrawn = 0;
    // The row map is rebuilt on every paint, so it always matches what is on screen.
    gWindow.lines.fill(kNoTacResultLine);
    if (viewTacResultLog().empty()) return;
    // The top record is drawn even when it is the next one to write: in a full ring that is the
    // oldest, at the top of the scroll range.
    WORD i = getTacResultTopIndex();
    for (int n = 0; n < kTacResultCount && gWindow.linesDrawn < kTacResultLines; ++n) {
        // The walk stops when it reaches the write index again, once at least one record is drawn,
        // or at a record whose first byte is 0, meaning it was never written.
        if (n > 0 && i == getTacResultWriteIndex()) break;
        if (recordBytes(i)[0] == 0) break;
        drawRecord(i);
        i = static_cast<WORD>((i + 1) % kTacResultCount);
    }
}

void scrollTacResult(int delta) {
    if (gWindow.bar == nullptr) return;
    const int current = GetScrollPos(gWindow.bar, SB_CTL);
    // Example: at position 3 with a maximum of 5, a delta of +4 clamps to 5, and a delta of -7
    // clamps to 0.
    const int position = std::clamp(current + delta, 0, getTacResultScrollMax());
    // A move that clamps back to the current position changes nothing and triggers no repaint.
    if (position == current) return;
    SetScrollPos(gWindow.bar, SB_CTL, position, TRUE);
    setTacResultScrollPos(position);
    if (HWND window = getWindowHandle(kTacResultSlot)) repaint(window);
}

void jumpToTacResultLine(int y) {
    if (gAnimating != 0 || gWindow.busy != 0) return;
    const int line = y / kTacResultLineHeight;
    if (y < 0 || line >= kTacResultLines) return;
    const WORD index = gWindow.lines[static_cast<std::size_t>(line)];
    // Lines below the last drawn record hold kNoTacResultLine and are rejected here.
    if (index >= kTacResultCount) return;
    // Records are drawn whole from the top line, so a line's place in its record counts from the
    // first line that holds the record.
    int first = line;
    while (first > 0 && gWindow.lines[static_cast<std::size_t>(first - 1)] == index)
        --first;
    const int part = line - first;
    const std::optional<POINT> point = pointOfLine(index, part);
    if (!point) return;
    gWindow.busy = 1;
    // The map is scrolled by cells, while the cursor is drawn at the point in map units.
    scrollViewToPoint(POINT{point->x / kUnitsPerCell, point->y / kUnitsPerCell}, 1);
    if (gTacInputOpen == 1) drawTacticalCursor(*point, kCursorBlinks);
    gWindow.busy = 0;
}

LRESULT tacResultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        onCreate(window);
        return 0;
    case WM_CLOSE:
        onSlotWindowClose(window, kCmdStrResult, "RESULT");
        return 0;
    case WM_DESTROY:
        onDestroy(window);
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case WM_VSCROLL: {
        // The asked-for position is turned into a delta so that scrollTacResult clamps it and
        // syncs the log.
        const int current = gWindow.bar != nullptr ? GetScrollPos(gWindow.bar, SB_CTL) : 0;
        if (const std::optional<int> asked = requestedScrollPosition(wParam, current, 2))
            scrollTacResult(*asked - current);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The cast to short keeps a y above the client area negative, so jumpToTacResultLine
        // rejects it.
        jumpToTacResultLine(static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return 0;
    default:
        return answerSlotWindow(window, message, wParam, lParam);
    }
}

WORD getTacResultLineRecord(int line) {
    if (line < 0 || line >= kTacResultLines) return kNoTacResultLine;
    return gWindow.lines[static_cast<std::size_t>(line)];
}

bool isTacResultRecordShown(WORD record) {
    return std::find(gWindow.lines.begin(), gWindow.lines.end(), record) != gWindow.lines.end();
}

HWND getTacResultScrollBar() {
    // The bar handle is returned only while the window slot has a handle, so a closed window
    // yields null.
    return getWindowHandle(kTacResultSlot) != nullptr ? gWindow.bar : nullptr;
}
