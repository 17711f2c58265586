/*
 * Runs the modeless squadron member list and builds the action text of a single troop.
 * openCorpsMemberList creates the dialog, or refreshes the open one, and corpsMemberListProc
 * routes its messages to handlers that all share the one gList state. fillCombo loads the combo
 * with squadron keys and sets the shown squadron through showEntry; buildRows turns that
 * squadron's members into rows; paintList draws the header and six row boxes from those rows.
 * Clicks select a row, and the buttons act on the selected troop. The damage and weapon windows
 * the buttons open are remembered so that refreshes and closes reach them, and the whole state is
 * cleared on destroy and at the Values reset stage.
 */
#include "battleui/corps_member_list.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "Class/window_handles.h"
#include "battleui/damage_status_dialog.h"
#include "battleui/tactical_fleet_page.h"
#include "battleui/tactical_list_window.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "flow/weapon_detail.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/list_colours.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/text_cutting.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/window_places.h"
#include "tactics/attack_animation.h"
#include "tactics/unit_operations.h"

namespace {

// Bit of getTDsAttack's value that orderText tests for strike-type orders; when it is set, the
// text is "目標撃破済み" instead of the order's name.
constexpr BYTE kTargetDestroyed = 0x02;

// Copies at most kActionTextSize - 1 bytes so that out always keeps room for its terminator; a
// 70-byte text copies 63 bytes plus '\0'. A null or empty text leaves out empty, and
// cutTextToLimit is given the copied length.
void put(char* out, const char* text) {
    const std::size_t n = text != nullptr ? strnlen(text, kActionTextSize - 1) : 0;
    if (n != 0) std::memcpy(out, text, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}

// The text shared by the three branches of getTDactionText that report a target which is gone.
const char* destroyed() {
    return sj("目標撃破済み");
}

// The text of a troop without a target to name (or landing, or carried).
const char* orderText(WORD country, WORD troop, BYTE operation) {
    // The order of the checks below sets precedence: return, then supply, then re-arming, then
    // standing by. A carried troop skips return and standby, and gets empty text unless it is
    // being supplied or re-armed.
    const bool carried = checkTDfCarry(country, troop) == 1;
    if (operation == kOpReturnAttacked && !carried) return sj("帰還");
    if (checkTDsupply(country, troop) == 1) return sj("補給中");
    if (checkTDchangePack(country, troop) == 1) return sj("兵装交換中");
    if (operation == kOpStandBy && !carried) return sj("待機中");
    if (carried) return "";
    const bool strike =
        operation == kOpStrike || operation == 5 || operation == kOpAirAttack || operation == kOpAutoBombing;
    // Only the strike-type operations look at the target bit; any other operation falls through to
    // its name.
    if (strike && (getTDsAttack(country, troop) & kTargetDestroyed) != 0) return destroyed();
    return getOpeTypeName(operation);
}

} // namespace

void getTDactionText(WORD country, WORD troop, char* out) {
    if (out == nullptr) return;
    // Cleared first so that every early return below leaves an empty string.
    out[0] = '\0';
    if (country != 0) return;
    const BYTE operation = getTDfOperation(country, troop);
    if (checkTDfTakeoff(country, troop) == 1) {
        put(out, sj("出撃準備中"));
        return;
    }
    const BYTE targetCountry = getTDtCountry(country, troop);
    // With no target country, while landing, or while carried, the troop is described by its order
    // rather than by a target.
    if (targetCountry == 0 || operation == kOpLanding || checkTDfCarry(country, troop) == 1) {
        put(out, orderText(country, troop, operation));
        return;
    }
    const WORD target = getTDtTroop(country, troop);
    // Target numbers are stored one above the index, so 0 means no target and leaves the text
    // empty; target 5 is index 4.
    if (target == 0) return;
    const auto index = static_cast<WORD>(target - 1);
    // A building target names a building of the battle's base, so it shows only in a base battle.
    if (targetCountry == kBuildingTarget) {
        if (!isBaseBattle()) return;
        const auto base = getBattleBase();
        if (checkBdDbreak(base, index) == 1) {
            put(out, destroyed());
        } else {
            char name[kActionTextSize] = "";
            getBdDsName(base, index, name);
            put(out, name);
        }
        return;
    }
    // The target country is also stored plus one. A target troop that is no longer entered
    // (checkTDenter not 1) is reported as destroyed.
    const auto c = static_cast<WORD>(targetCountry - 1);
    if (checkTDenter(c, index) != 1) {
        put(out, destroyed());
        return;
    }
    const BYTE* name = pgetTDsName(c, index);
    if (name == nullptr) return;
    // The name field is bounded by kTroopNameSize because it need not end in a terminator; after
    // copying, it is cut like the other texts.
    const std::size_t n = strnlen(reinterpret_cast<const char*>(name), kTroopNameSize);
    std::memcpy(out, name, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}

namespace {

// Bit of the unit type's getUDfCarrier value; buildRows counts a flagged ship's carried units in
// the row's first count.
constexpr BYTE kTransportFlag = 0x08;
// Room handed to getTDlistSubordFor for the squadron's member keys.
constexpr std::size_t kMemberCapacity = 2040;

// keys holds the combo's squadrons in the same order as its strings, so a combo entry index is
// also an index into keys. shown is a squadron index, with kSquadronsPerPower meaning none.
// selected indexes rows and is -1 for none. damage and sheet are the windows opened from the
// buttons.
struct MemberListState {
    std::vector<WORD> keys;
    WORD shown = kSquadronsPerPower;
    std::vector<CorpsMemberRow> rows;
    int selected = -1;
    HWND damage = nullptr;
    HWND sheet = nullptr;
};

MemberListState gList;
// Clears the list state at the Values reset stage.
const StateReset kStateReset(ResetStage::Values, [] { gList = MemberListState{}; });

DialogTemplate listTemplate() {
    DialogTemplate t;
    t.id = kCorpsMemberDialog;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("戦隊構成部隊一覧");
    t.width = kCorpsMemberWidth;
    t.height = kCorpsMemberHeight;
    // A combo's height includes its drop-down list; the three owner-drawn buttons sit in the top
    // strip to the right of the combo.
    t.items = {
        {"COMBOBOX", kCorpsMemberCombo, "", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 0, 200, 144},
        {"BUTTON", kCorpsMemberStateButton, sj("状況"), WS_VISIBLE | BS_OWNERDRAW, 0, 264, 3, 36, 18},
        {"BUTTON", kCorpsMemberSheetButton, sj("性能"), WS_VISIBLE | BS_OWNERDRAW, 0, 304, 3, 36, 18},
        {"BUTTON", kCorpsMemberCarriedButton, sj("搭載部隊へ"), WS_VISIBLE | BS_OWNERDRAW, 0, 344, 3, 84, 18},
    };
    return t;
}

// Registers the template under kCorpsMemberDialog, the id that openCorpsMemberList creates the
// dialog from.
const DialogTemplateRegistration gListTemplate{listTemplate()};

// Only the major powers own squadrons: the list shows the filter's country when it is one of them.
WORD listCountry() {
    return getTacListFilter();
}

HWND combo(HWND dialog) {
    return GetDlgItem(dialog, kCorpsMemberCombo);
}

std::string squadronName(WORD country, WORD squadron) {
    // The buffer is zeroed so that the string still ends when getCpDsName writes nothing.
    char name[kCorpsNameSize] = {};
    getCpDsName(country, squadron, name);
    return name;
}

std::string comboText(HWND box) {
    const LRESULT at = SendMessageA(box, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when nothing is selected, so an empty string comes back.
    if (at < 0) return {};
    char text[128] = {};
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

int findName(HWND box, const std::string& name) {
    // Passing -1 as the start searches the whole list. A name that is not found falls back to
    // entry 0.
    const LRESULT at = SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(name.c_str()));
    return at < 0 ? 0 : static_cast<int>(at);
}

void showEntry(HWND box, int entry) {
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    // The shown squadron is the low byte of the entry's key, so a key with low byte 7 shows
    // squadron 7. An entry outside keys (-1, or any entry of an empty combo) gives
    // kSquadronsPerPower, and then buildRows makes no rows.
    gList.shown = static_cast<std::size_t>(entry) < gList.keys.size()
                      ? static_cast<WORD>(gList.keys[static_cast<std::size_t>(entry)] & 0xFF)
                      : kSquadronsPerPower;
}

// With keep set, the selected name is read before the reset and looked up again afterwards, so a
// refresh keeps the player's squadron while it is still listed; otherwise the first entry is
// shown.
void fillCombo(HWND dialog, bool keep) {
    HWND box = combo(dialog);
    const std::string chosen = keep ? comboText(box) : std::string();
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    gList.keys.clear();
    const WORD country = listCountry();
    const WORD selection = getTacFleetSelection();
    // A squadron row of the fleets page gives that squadron alone. A fleet row gives its
    // subordinate squadrons. Any other selection leaves the combo empty and nothing shown.
    if (country < kMajorPowerCount && selection != kNoTacFleetSelection) {
        if ((selection & kTacSquadronRow) != 0) {
            gList.keys.push_back(makeUnitKey(country, selection & 0xFF));
        } else if (selection < kFleetsPerCountry) {
            std::array<WORD, kSquadronsPerPower> keys{};
            const int n = getCpDlistSubordFor(country, selection, keys, 1);
            gList.keys.assign(keys.begin(), keys.begin() + n);
        }
    }
    for (WORD key : gList.keys)
        SendMessageA(box, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(squadronName(country, unitKeyIndex(key)).c_str()));
    showEntry(box, keep && !chosen.empty() ? findName(box, chosen) : 0);
}

void buildRows() {
    // The selection is dropped because the row indices change.
    gList.rows.clear();
    gList.selected = -1;
    const WORD country = listCountry();
    if (country >= kMajorPowerCount || gList.shown >= kSquadronsPerPower) return;
    std::vector<WORD> members(kMemberCapacity);
    const int n = getTDlistSubordFor(country, gList.shown, members, 1);
    for (int i = 0; i < n; ++i) {
        const WORD troop = unitKeyIndex(members[static_cast<std::size_t>(i)]);
        // Called without a buffer and only its return is used, as the carried count. A ship with
        // the transport flag that carries 3 becomes {troop, 3, 0}; one without the flag becomes
        // {troop, 0, 3}.
        const WORD carried = listTDcarried(country, troop, nullptr, 0);
        const bool flagged = (getUDfCarrier(getTDnoUnit(country, troop)) & kTransportFlag) != 0;
        gList.rows.push_back({troop, flagged ? carried : WORD{0}, flagged ? WORD{0} : carried});
    }
}

// Destroys whichever opened window is still alive, and forgets both handles in any case so that no
// stale handle is kept.
void closeOpened() {
    for (HWND* opened : {&gList.damage, &gList.sheet}) {
        if (*opened != nullptr && IsWindow(*opened)) DestroyWindow(*opened);
        *opened = nullptr;
    }
}

// Asks each opened window that is alive to recheck its troop; the damage window repaints only when
// the troop's record has changed.
void refreshOpened() {
    for (HWND opened : {gList.damage, gList.sheet})
        if (opened != nullptr && IsWindow(opened)) SendMessageA(opened, kMsgDamageRefresh, 0, 0);
}

void repaintRows(HWND dialog) {
    // Only the area below the header is invalidated, without erasing, because paintList fills
    // every row box; UpdateWindow paints at once.
    RECT rows{0, kCorpsMemberHeader, kCorpsMemberWidth, kCorpsMemberHeight};
    InvalidateRect(dialog, &rows, FALSE);
    UpdateWindow(dialog);
}

void repaintRow(HWND dialog, int n) {
    if (n < 0 || n >= kCorpsMemberRows) return;
    // Row n starts at 42 + 18n, so row 2 covers y 78 to 96. The -1 of "no old selection" is
    // ignored by the check above.
    const int y = kCorpsMemberHeader + kCorpsMemberRowHeight * n;
    RECT row{0, y, kCorpsMemberWidth, y + kCorpsMemberRowHeight};
    InvalidateRect(dialog, &row, FALSE);
    UpdateWindow(dialog);
}

// The pattern is given both numbers; the result is cut to the 47 characters the buffer can hold.
std::string format(const char* pattern, int a, int b = 0) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Column x positions line up with paintList's titles. Morale shows only for country 0. The carry
// column shows a division mark for a flagged ship, or an aircraft mark with a count. The position
// is "-" for a carried troop or a hidden enemy, masked for a hidden position, and otherwise shown
// as x,y.
void drawMember(WORD country, const CorpsMemberRow& row, int y) {
    const WORD troop = row.troop;
    drawTextN(0, y, nameFieldText(pgetTDsName(country, troop), kTroopNameSize).c_str(), kPaletteWhite,
              static_cast<int>(kTroopNameSize));
    COLORREF stateColour = kPaletteWhite;
    const char* state = getDamageStateName(country, troop, kAllSections, &stateColour, 0);
    if (state != nullptr) drawText(168, y, state, stateColour);
    drawText(
        208, y,
        format("%5d/%5d", compTDminEndurance(country, troop), getUDendurance(getTDnoUnit(country, troop)))
            .c_str(),
        kPaletteWhite);
    drawNumber(304, y, compTDfuelRange(country, troop), kPaletteWhite, 5, 0);
    if (country == 0) drawNumber(352, y, getTDmorale(country, troop), kPaletteWhite, 2, 0);
    drawText(392, y, getTDexpGrade(country, troop), kPaletteWhite);
    if (row.flagged != 0) {
        drowMark20(480, y, tacDivisionMark(country));
    } else if (row.other != 0) {
        drowMark20(488, y, tacAircraftMark(country));
        drawText(504, y, format(sj("×%d"), row.other).c_str(), kPaletteWhite);
    }
    if (checkTDfCarry(country, troop) == 1 || isHiddenEnemy(country, troop)) {
        drawText(448, y, "-", kPaletteWhite);
    } else if ((getTDstatus2(country, troop) & kHiddenPosition) != 0) {
        drawText(424, y, "***,***", kPaletteWhite);
    } else {
        WORD at[2] = {};
        getTDposition(country, troop, at);
        drawNumber(424, y, at[0], kPaletteWhite, 3, 0);
        drawText(448, y, ",", kPaletteWhite);
        drawNumber(456, y, at[1], kPaletteWhite, 3, 0);
    }
    char action[kActionTextSize] = {};
    getTDactionText(country, troop, action);
    drawText(536, y, action, kPaletteWhite);
}

void paintList(HWND dialog) {
    static constexpr std::pair<int, const char*> kTitles[] = {{56, "部隊名"}, {168, "状態"}, {232, "耐久"},
                                                              {304, "燃料"},  {344, "士気"}, {384, "練度"},
                                                              {432, "位置"},  {496, "搭載"}, {536, "行動"}};
    const PalettePaint scope(dialog);
    fillBox(0, 0, kCorpsMemberWidth, 24, kDialogTitle);
    fillBox(0, 24, kCorpsMemberWidth, 18, kDialogTitle);
    for (const auto& [x, text] : kTitles)
        drawText(x, 25, sj(text), kHighlight);
    const WORD country = listCountry();
    // All six row boxes are painted even when there are fewer rows, so a shrunken list leaves no
    // stale rows; members are drawn one pixel below the box top.
    for (int n = 0; n < kCorpsMemberRows; ++n) {
        const int y = kCorpsMemberHeader + kCorpsMemberRowHeight * n;
        fillBox(0, y, kCorpsMemberWidth, kCorpsMemberRowHeight,
                n == gList.selected ? kHighlight : kDialogPanel);
        drawLine(0, y + kCorpsMemberRowHeight - 1, kCorpsMemberWidth - 1, y + kCorpsMemberRowHeight - 1,
                 kRowRule);
        if (static_cast<std::size_t>(n) < gList.rows.size())
            drawMember(country, gList.rows[static_cast<std::size_t>(n)], y + 1);
    }
}

void initList(HWND dialog) {
    registerPalWindow(dialog);
    // Records the dialog as the fleets page's member list, which is how openCorpsMemberList finds
    // it open.
    setTacFleetMemberList(dialog);
    RECT list{};
    if (HWND window = getWindowHandle(kTacListSlot)) GetWindowRect(window, &list);
    // A client of 696 x 150 inside the dialog's own frame and caption.
    RECT outer{0, 0, kCorpsMemberWidth, kCorpsMemberHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    // Uses the position remembered under these keys, or else the tactical list window's top-left
    // corner (0,0 when that window is missing).
    const POINT at =
        keptOrClearPlace("TacListConstiDetailX", "TacListConstiDetailY", size, POINT{list.left, list.top});
    fitWindowToDesktop(dialog, at.x, at.y, size.cx, size.cy, FALSE, 1);
    SendMessageA(combo(dialog), WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), TRUE);
    // fillCombo must come before buildRows, since buildRows reads the shown squadron that
    // fillCombo sets.
    fillCombo(dialog, false);
    buildRows();
}

void onDestroy(HWND dialog) {
    // Saves the position under the keys initList reads back. The fleets page's record is cleared
    // only if it still points at this dialog.
    closeOpened();
    RECT at{};
    GetWindowRect(dialog, &at);
    rememberIniInt("WINDOW", "TacListConstiDetailX", at.left);
    rememberIniInt("WINDOW", "TacListConstiDetailY", at.top);
    gList = MemberListState{};
    if (getTacFleetMemberList() == dialog) setTacFleetMemberList(nullptr);
    unregisterPalWindow(dialog);
}

void onRefresh(HWND dialog, WPARAM wParam) {
    // wParam names the squadron that changed, or kAllSquadrons for all of them. The combo and rows
    // are rebuilt only in those cases, but the opened windows are asked to refresh every time.
    if (wParam == kAllSquadrons || wParam == gList.shown) {
        fillCombo(dialog, true);
        buildRows();
        repaintRows(dialog);
    }
    refreshOpened();
}

void onShowTroop(HWND dialog, WORD troop) {
    const WORD country = listCountry();
    if (country >= kMajorPowerCount) return;
    HWND box = combo(dialog);
    // For a fleet row, the combo switches to the troop's own squadron (entry 0 if its squadron
    // number is out of range); a squadron row has a single entry.
    if ((getTacFleetSelection() & kTacSquadronRow) == 0) {
        const BYTE squadron = getTDnoCorps(country, troop);
        showEntry(box, squadron < kSquadronsPerPower ? findName(box, squadronName(country, squadron)) : 0);
    } else {
        showEntry(box, 0);
    }
    buildRows();
    // Selects the row holding the troop; when the troop is not a member, the selection stays -1.
    for (std::size_t n = 0; n < gList.rows.size(); ++n)
        if (gList.rows[n].troop == troop) gList.selected = static_cast<int>(n);
    repaintRows(dialog);
}

std::optional<WORD> selectedTroop() {
    if (gList.selected < 0 || static_cast<std::size_t>(gList.selected) >= gList.rows.size())
        return std::nullopt;
    return gList.rows[static_cast<std::size_t>(gList.selected)].troop;
}

void onCommand(HWND dialog, WPARAM wParam) {
    const int id = LOWORD(wParam);
    if (id == kCorpsMemberCombo) {
        if (HIWORD(wParam) != CBN_SELCHANGE) return;
        // Rows are rebuilt only if the chosen entry actually changes the squadron shown.
        const WORD before = gList.shown;
        showEntry(combo(dialog), static_cast<int>(SendMessageA(combo(dialog), CB_GETCURSEL, 0, 0)));
        if (gList.shown == before) return;
        buildRows();
        repaintRows(dialog);
        return;
    }
    // Every button needs a selected row; a click without one does nothing.
    if (HIWORD(wParam) != BN_CLICKED) return;
    const std::optional<WORD> troop = selectedTroop();
    if (!troop) return;
    const WORD country = listCountry();
    switch (id) {
    case kCorpsMemberCarriedButton:
        if (HWND list = getWindowHandle(kTacListSlot))
            PostMessageA(list, kMsgTacListShowCarried, country, *troop);
        break;
    case kCorpsMemberStateButton:
        // openDamageStatusWindow returns null while any damage window is open, so the list's own
        // one is destroyed first; its WM_DESTROY clears that record.
        if (gList.damage != nullptr && IsWindow(gList.damage)) DestroyWindow(gList.damage);
        gList.damage = openDamageStatusWindow(mainWindow(), -1, -1, country, *troop);
        break;
    case kCorpsMemberSheetButton:
        // The sheet handle is replaced only when a sheet is made.
        if (HWND sheet = showWeaponSheet(mainWindow(), country, *troop)) gList.sheet = sheet;
        break;
    default:
        break;
    }
}

void onClick(HWND dialog, int y) {
    // y 41 and above is the header. Row n is (y - 42) / 18, so y 80 is row 2. A click on an empty
    // row, past row six, or on the row already selected changes nothing.
    if (y <= kCorpsMemberHeader - 1) return;
    const int n = (y - kCorpsMemberHeader) / kCorpsMemberRowHeight;
    if (n >= static_cast<int>(gList.rows.size()) || n >= kCorpsMemberRows || n == gList.selected) return;
    const int old = gList.selected;
    gList.selected = n;
    // Both rows are repainted: the new one to highlight it and the old one to clear it.
    repaintRow(dialog, n);
    repaintRow(dialog, old);
}

void onDoubleClick(int y) {
    // Ignored while gAnimating is set. The map scrolls only to a troop that is entered, not a
    // hidden enemy, and not carried.
    if (gAnimating != 0 || y < kCorpsMemberHeader) return;
    const int n = (y - kCorpsMemberHeader) / kCorpsMemberRowHeight;
    if (n >= static_cast<int>(gList.rows.size()) || n >= kCorpsMemberRows) return;
    const WORD country = listCountry();
    const WORD troop = gList.rows[static_cast<std::size_t>(n)].troop;
    if (checkTDenter(country, troop) != 1 || isHiddenEnemy(country, troop) ||
        checkTDfCarry(country, troop) == 1)
        return;
    scrollTacMapToTroop(country, troop);
}

} // namespace

HWND openCorpsMemberList(HWND fleetPage) {
    // An open list is reused: the windows it opened are closed and its combo is refilled without
    // keeping the old choice, so it shows the first squadron of the new selection.
    HWND open = getTacFleetMemberList();
    if (open == nullptr || !IsWindow(open))
        return CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kCorpsMemberDialog), fleetPage,
                                  corpsMemberListProc, 0);
    closeOpened();
    fillCombo(open, false);
    buildRows();
    InvalidateRect(open, nullptr, FALSE);
    UpdateWindow(open);
    return open;
}

INT_PTR corpsMemberListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initList(dialog);
        return TRUE;
    case WM_PAINT:
        paintList(dialog);
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, wParam);
        return TRUE;
    case WM_LBUTTONDOWN:
        // The click's y is the high word of lParam, read as a signed short.
        onClick(dialog, static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
        return TRUE;
    case kMsgTacListFleets:
        onRefresh(dialog, wParam);
        return TRUE;
    case kMsgTacListShowSquadron:
        onShowTroop(dialog, static_cast<WORD>(lParam));
        return TRUE;
    case WM_DESTROY:
        onDestroy(dialog);
        return TRUE;
    default:
        // All other messages go to the shared tactical list handling.
        return answerTacListDialog(dialog, message, wParam, lParam);
    }
}

// Read-only views of gList; after the dialog is destroyed they give the empty state.
const std::vector<WORD>& getCorpsMemberKeys() {
    return gList.keys;
}

WORD getCorpsMemberShown() {
    return gList.shown;
}

const std::vector<CorpsMemberRow>& getCorpsMemberRows() {
    return gList.rows;
}

int getCorpsMemberSelection() {
    return gList.selected;
}

HWND getCorpsMemberDamageWindow() {
    return gList.damage;
}
