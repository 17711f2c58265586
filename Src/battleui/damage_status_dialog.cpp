/*
 * Shows the damage status of one troop, either as a modeless window (openDamageStatusWindow) or as
 * a modal dialog that can offer scuttling (showDamageStatusDialog). Both go through
 * prepareDamageStatus, which counts the damage notes and fills the single gDamage state, and both
 * refuse while a window already exists. describeDamageStatus turns the troop's data into a
 * DamageDrawing of texts, lines, tinted hull sections and carried-unit marks at fixed positions;
 * paintDialog draws it over the hull picture on each paint. A copy of the troop record taken at
 * init lets kMsgDamageRefresh repaint only when the record has changed. gaugeColour grades a value
 * against its maximum for other callers.
 */
#include "battleui/damage_status_dialog.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Class/window_handles.h"
#include "command/list_page_drawing.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/list_filters.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_button.h"
#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/owner_draw.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/error_report.h"
#include "shell/fatal_error.h"
#include "shell/memory.h"
#include "shell/notices.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shipyard/unit_repair.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/unit_moves.h"
#include "tactics/attack_resolution.h"

namespace {

// PALETTERGB values written out (high byte 0x02, then blue, green, red), so 0x020066CC is red 204,
// green 102, blue 0.
constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr COLORREF kOrange = 0x020066CC;
constexpr COLORREF kGreen = 0x0214CC14;
// The figures stand on the dark window pattern: a red, orange or black there is drawn in a lighter
// red, a lighter orange or grey that can be read on it (the hull's tint keeps the state colours).
constexpr COLORREF kNoneLeft = PALETTERGB(255, 102, 153);
constexpr COLORREF kReadableOrange = PALETTERGB(255, 153, 51);
constexpr COLORREF kReadableBlack = PALETTERGB(160, 160, 160);
constexpr DWORD kMaskFileSize = 3072;
// Size of the hull picture and of its one-bit mask; the section source rectangles index into this
// 32 × 96 mask.
constexpr int kHullWidth = 32;
constexpr int kHullHeight = 96;
constexpr int kRow = 18;
constexpr WORD kWeaponSlots = 7;
// getWDtype value shown as a flight deck, whose count is scaled by the deck section's endurance.
constexpr BYTE kFlightDeckArmament = 4;
// Bits of getTDfScout that add the rocket and strength rows; the rocket rounds are read from slot
// 6.
constexpr BYTE kRocketBit = 0x01;
constexpr BYTE kStrengthBit = 0x04;
constexpr WORD kRocketSlot = 6;

// marker -1 marks the modeless form and any other value the modal one. count is the number of
// damage notes. snapshot is a troop record buffer from allocTroopBuf, freed on destroy. hull and
// mask are GDI bitmaps owned here.
struct DamageState {
    HWND window = nullptr;
    WORD country = 0;
    WORD troop = 0;
    int marker = -1;
    BYTE allowScuttle = 0;
    WORD count = 0;
    WORD height = kDamageClientHeight;
    WORD notesY = kDamageNotesY;
    BYTE* snapshot = nullptr;
    HBITMAP hull = nullptr;
    HBITMAP mask = nullptr;
    // A short mask file is told about once a run.
    bool shortMaskTold = false;
};

DamageState gDamage;

void freeBitmaps() {
    if (gDamage.hull != nullptr) DeleteObject(gDamage.hull);
    if (gDamage.mask != nullptr) DeleteObject(gDamage.mask);
    gDamage.hull = nullptr;
    gDamage.mask = nullptr;
}

void freeSnapshot() {
    if (gDamage.snapshot != nullptr) freeMemory(gDamage.snapshot);
    gDamage.snapshot = nullptr;
}

// The Windows stage destroys a live window, and its WM_DESTROY does the per-window cleanup; the
// Handles stage frees the bitmaps and buffer and clears the whole state.
const StateReset kWindowReset(ResetStage::Windows, [] {
    if (gDamage.window != nullptr && IsWindow(gDamage.window)) DestroyWindow(gDamage.window);
});
const StateReset kStateReset(ResetStage::Handles, [] {
    freeBitmaps();
    freeSnapshot();
    gDamage = DamageState{};
});

// A share of a whole; a zero whole (a type without fuel points or endurance) gives 0.
unsigned share(unsigned part, unsigned scale, unsigned whole) {
    // The product is taken before the division: 4 decks with endurance 150 of 300 give 4 × 150 /
    // 300 = 2.
    return whole == 0 ? 0u : part * scale / whole;
}

BYTE kindOf(WORD country, WORD troop) {
    return getUDtype(getTDnoUnit(country, troop));
}

COLORREF sectionColour(WORD country, WORD troop, WORD section) {
    // The colour comes from getDamageStateName's out-parameter, preset to white; the state's name
    // is not used.
    COLORREF colour = kWhite;
    getDamageStateName(country, troop, section, &colour, 0);
    return colour;
}

COLORREF figureColour(COLORREF stateColour) {
    switch (stateColour) {
    case kRed:
        return kNoneLeft;
    case kOrange:
        return kReadableOrange;
    case kPanelBlack:
        return kReadableBlack;
    default:
        // White, green and any other colour pass through unchanged.
        return stateColour;
    }
}

// A section's state colour for its figures.
COLORREF sectionFigureColour(WORD country, WORD troop, WORD section) {
    return figureColour(sectionColour(country, troop, section));
}

// The hull: one endurance for a unit that is not a ship, else the four sections on the plan.
void describeHull(DamageDrawing& d, WORD country, WORD troop, WORD typeEndurance) {
    // A non-ship shows section 0 against the type's endurance.
    if (!d.ship) {
        d.texts.push_back({16, 48, sj("耐久"), kWhite});
        d.texts.push_back({56, 48,
                           formatPageText("%4u/%4u", getTDendurance(country, troop, 0), typeEndurance),
                           sectionFigureColour(country, troop, 0)});
        return;
    }
    // Ship sections by label: 2 bow, 1 port, 0 starboard, 3 stern. Each pushes a mask rectangle
    // and the spot on the hull (drawn at 56,80) to tint. The bow takes mask rows 0 to 24 at y 80,
    // the sides rows 24 to 72 at y 104, and the stern rows 72 to 96 at y 152. Port is the mask's
    // left half at x 56, starboard the right half at 72.
    d.texts.push_back({56, 48, sj("艦首"), kWhite});
    d.texts.push_back({24, 104, sj("左舷"), kWhite});
    d.texts.push_back({88, 104, sj("右舷"), kWhite});
    d.texts.push_back({56, 176, sj("艦尾"), kWhite});
    const COLORREF bow = sectionColour(country, troop, 2);
    d.texts.push_back({32, 64, formatPageText("%4u/%4u", getTDendurance(country, troop, 2), typeEndurance),
                       figureColour(bow)});
    d.sections.push_back({56, 80, RECT{0, 0, 32, 24}, bow});
    struct Side {
        WORD section;
        int x;
        RECT mask;
        int maskX;
    };
    for (const Side& s : {Side{1, 24, RECT{0, 24, 16, 72}, 56}, Side{0, 88, RECT{16, 24, 32, 72}, 72}}) {
        const COLORREF colour = sectionColour(country, troop, s.section);
        d.texts.push_back({s.x, 120, formatPageText("%4u", getTDendurance(country, troop, s.section)),
                           figureColour(colour)});
        // Each side shows its current endurance over a rule over the type's endurance.
        d.lines.push_back(RECT{s.x, 137, s.x + 31, 137});
        d.texts.push_back({s.x, 138, formatPageText("%4u", typeEndurance), figureColour(colour)});
        d.sections.push_back({s.maskX, 104, s.mask, colour});
    }
    const COLORREF stern = sectionColour(country, troop, 3);
    d.texts.push_back({32, 192, formatPageText("%4u/%4u", getTDendurance(country, troop, 3), typeEndurance),
                       figureColour(stern)});
    d.sections.push_back({56, 152, RECT{0, 72, 32, 96}, stern});
}

std::string fraction(unsigned value, unsigned whole) {
    return formatPageText("%3u/%3u", value, whole);
}

// One row for each armed slot, then the rocket and strength rows the scout flags ask for; gives
// the y below them.
void describeWeapons(DamageDrawing& d, WORD country, WORD troop, WORD type, WORD typeEndurance) {
    // Rows start at y 48 and step 18. Weapon numbers are stored one above the armament index, so 0
    // is an empty slot that takes no row.
    int y = 48;
    for (WORD slot = 0; slot < kWeaponSlots; ++slot) {
        const WORD number = getUDwpNo(type, slot);
        if (number == 0) continue;
        const WORD armament = static_cast<WORD>(number - 1);
        std::array<char, kArmamentNameBufferSize> name{};
        getWDsName(armament, name.data());
        d.texts.push_back({136, y, name.data(), kWhite});
        const BYTE armType = getWDtype(armament);
        const unsigned count = getUDwpNum(type, slot);
        // Guns show working mounts against the slot's count. A flight deck on a ship shows its
        // count scaled by deck endurance. Anything else shows rounds left against the type's full
        // rounds, or ∞ for unlimited rounds, which is placed further right.
        if (armType == kArmamentGun) {
            const unsigned working = getTDparGun(country, troop, slot);
            d.texts.push_back({248, y, fraction(working, count), working == 0 ? kNoneLeft : kWhite});
        } else if (armType == kFlightDeckArmament && d.ship) {
            const unsigned left = share(count, getTDendurance(country, troop, kDeckSection), typeEndurance);
            d.texts.push_back({248, y, fraction(left, count), left == 0 ? kNoneLeft : kWhite});
        } else {
            const unsigned rest = compgetTDrestGun(country, troop, slot);
            if (rest == kUnlimitedRounds)
                d.texts.push_back({288, y, sj("∞"), kWhite});
            else
                d.texts.push_back(
                    {248, y, fraction(rest, getUDwpGun(type, slot)), rest == 0 ? kNoneLeft : kWhite});
        }
        y += kRow;
    }
    const BYTE scout = getTDfScout(country, troop);
    if ((scout & kRocketBit) != 0) {
        const unsigned rest = compgetTDrestGun(country, troop, kRocketSlot);
        // Rockets are shown against 12 for a heavy cruiser and 24 for any other kind.
        const unsigned full = kindOf(country, troop) == kHeavyCruiserKind ? 12u : 24u;
        d.texts.push_back({136, y, sj("噴進"), kWhite});
        d.texts.push_back({176, y, fraction(rest, full), rest == 0 ? kNoneLeft : kWhite});
        y += kRow;
    }
    if ((scout & kStrengthBit) != 0) {
        d.texts.push_back({136, y, sj("怪力"), kWhite});
        d.texts.push_back({176, y, sj("∞"), kWhite});
    }
}

// Deck, fuel, morale, grade and speed from y 192; gives the y of the carried units.
int describeFigures(DamageDrawing& d, WORD country, WORD troop, WORD type, WORD typeEndurance) {
    int y = 192;
    // A ship gets a deck row first, which pushes the other rows down by 18.
    if (d.ship) {
        d.texts.push_back({136, y, sj("甲板"), kWhite});
        d.texts.push_back(
            {176, y, formatPageText("%4u/%4u", getTDendurance(country, troop, kDeckSection), typeEndurance),
             sectionFigureColour(country, troop, kDeckSection)});
        y += kRow;
    }
    d.texts.push_back({136, y, sj("燃料"), kWhite});
    const WORD range = compTDfuelRange(country, troop);
    if (range == kUnlimitedFuel) {
        d.texts.push_back({192, y, sj("∞"), kWhite});
    } else {
        d.texts.push_back({168, y, formatPageText("%5u", range), kWhite});
        // The fuel share is a percentage of the type's fuel points: 300 of 1200 gives 25％. The
        // range and the share take two rows, and both rows are reserved even for unlimited fuel.
        d.texts.push_back(
            {168, y + kRow,
             formatPageText(sj("%3u％"), share(getTDfuel(country, troop), 100, getUDnFPoint(type))), kWhite});
    }
    y += 2 * kRow;
    d.texts.push_back({136, y, sj("士気"), kWhite});
    if (country == 0) d.texts.push_back({192, y, formatPageText("%2u", getTDmorale(country, troop)), kWhite});
    y += kRow;
    d.texts.push_back({136, y, sj("練度"), kWhite});
    d.texts.push_back({192, y, getTDexpGrade(country, troop), kWhite});
    y += kRow;
    d.texts.push_back({136, y, sj("速度"), kWhite});
    const unsigned speed = compTDmaxSpeed(country, troop);
    // Speed is held in tenths, so 315 reads 31.5kt. It is drawn in the warning colour when it is
    // below the troop's own maximum speed.
    d.texts.push_back({184, y, formatPageText("%4u.%1ukt", speed / 10, speed % 10),
                       speed == getTDmaxSpeed(country, troop) ? kWhite : kNoneLeft});
    // For a ship the speed row is at 282, so the carried units start at 300; a non-ship starts
    // them at 282.
    return y + kRow;
}

void describeCarried(DamageDrawing& d, WORD country, WORD troop, int y) {
    std::vector<WORD> carried(kCarriedListSize);
    // The count is capped at the buffer's size.
    const WORD n = std::min<WORD>(listTDcarried(country, troop, carried.data(), 1), kCarriedListSize);
    if (n == 0) return;
    const bool tactical = getUDmode() == 1;
    const WORD first = carried[0];
    // If the first carried unit is a division, a single army mark stands for the load. Otherwise
    // each unit gets an air mark, 8 to a row, 12 apart and 14 down, so the ninth unit is at (136,
    // y + 14).
    if (kindOf(unitKeyCountry(first), unitKeyIndex(first)) == kDivisionKind) {
        d.marks.push_back({136, y, true, tactical, unitKeyCountry(first)});
        return;
    }
    for (WORD i = 0; i < n; ++i)
        d.marks.push_back(
            {136 + 12 * (i % 8), y + 14 * (i / 8), false, tactical, unitKeyCountry(carried[i])});
}

void describeNotes(DamageDrawing& d, WORD country, WORD troop, WORD count) {
    int y = kDamageNotesY;
    const auto note = [&](const char* text) {
        d.texts.push_back({16, y, sj(text), kWhite});
        y += kRow;
    };
    // With no damage counted there is a single line, "その他損傷なし".
    if (count == 0) {
        note("その他損傷なし");
        return;
    }
    if (checkTDstatusDamage(country, troop, kDamageFire) != 0) note("火災発生中");
    // Active flooding and its emergency repair are mutually exclusive notes. The engine note also
    // appears for a second kind of speed loss without the engine bit.
    if (checkTDstatusDamage(country, troop, kDamageFlooding) != 0)
        note("浸水中");
    else if (getTDdecSpeed(country, troop) != 0)
        note("浸水応急処置中");
    if (checkTDstatusDamage(country, troop, kDamageEngine) != 0 || getTDdecSpeed2(country, troop) != 0)
        note("機関損傷");
    if (checkTDstatusDamage(country, troop, kDamageDeck) != 0) {
        const BYTE kind = kindOf(country, troop);
        // Deck damage on the kinds listed here is a flight deck; on any other kind it is the
        // catapult.
        const bool deck =
            kind == 0x81 || kind == 0x82 || kind == 0x83 || kind == 0x84 || kind == 0x8B || kind == 0x8F;
        note(deck ? "飛行甲板損傷" : "射出機損傷");
    }
}

// The hull picture and its section mask. The mask file is read into a zeroed buffer, so that a
// short file masks nothing where it ends rather than failing the dialog.
void loadHullBitmaps() {
    freeBitmaps();
    const std::string picture = loadResString(kHullPictureName);
    gDamage.hull = loadBitmapFile(picture.c_str());
    std::vector<BYTE> bits(kMaskFileSize, 0);
    const std::string maskName = loadResString(kHullMaskName);
    const DWORD read = loadFileUpTo(maskName.c_str(), bits.data(), kMaskFileSize);
    // Reported once through shortMaskTold; the bitmap is still made from the padded buffer.
    if (read < kMaskFileSize && !gDamage.shortMaskTold) {
        gDamage.shortMaskTold = true;
        showErrorMessage((maskName + sj(": ファイルが短すぎます\n")).c_str());
    }
    gDamage.mask = CreateBitmap(kHullWidth, kHullHeight, 1, 1, bits.data());
}

void paintDialog(HWND window) {
    const PalettePaint scope(window);
    // WM_ERASEBKGND is swallowed, so the background is filled here. The description is rebuilt
    // from the troop's current data on every paint.
    fillWinBack(0, 0, kDamageClientWidth, gDamage.height);
    drawBevelFrame(7, 7, 7 + 312, 7 + 350, kPanelDark, kPanelLight);
    fillRectTiled(8, 8, 304, 342, 1);
    const WORD c = gDamage.country;
    const WORD t = gDamage.troop;
    const WORD type = getTDnoUnit(c, t);
    drawText(8, 10, getUnitTypeName(getUDtype(type)), kWhite);
    drawTextN(16, 28, reinterpret_cast<const char*>(pgetUDsName(type)), kWhite, 20);
    const DamageDrawing d = describeDamageStatus(c, t, gDamage.count);
    if (d.ship) {
        fillBox(24, 48, 96, 160, kShadowGrey);
        if (gDamage.hull != nullptr) blitBitmap(56, 80, gDamage.hull, 0, 0, kHullWidth, kHullHeight);
        // Each section is tinted through its part of the mask in its state colour, over the hull
        // picture.
        if (gDamage.mask != nullptr)
            for (const DamageSection& s : d.sections)
                blitMonoTransparent(s.x, s.y, gDamage.mask, s.source.left, s.source.top,
                                    s.source.right - s.source.left, s.source.bottom - s.source.top, s.colour);
    }
    for (const RECT& l : d.lines)
        drawLine(l.left, l.top, l.right, l.bottom, kWhite);
    for (const DamageText& text : d.texts)
        drawText(text.x, text.y, text.text.c_str(), text.colour);
    for (const DamageMark& m : d.marks) {
        // In tactical mode the 20-pixel marks are drawn by number; otherwise the strategic army or
        // air mark of the unit's country is used.
        if (m.tactical)
            drowMark20(m.x, m.y, m.army ? 125 : 101);
        else if (m.army)
            drowStrMarkArmy(m.x, m.y, m.country);
        else
            drowStrMarkAir(m.x, m.y, m.country, 0);
    }
}

void initDialog(HWND window) {
    registerPalWindow(window);
    // The snapshot taken now is what onRefresh compares against. If allocation fails it stays
    // null, and refreshes never repaint.
    gDamage.snapshot = allocTroopBuf();
    if (gDamage.snapshot != nullptr) getTroopRecord(gDamage.country, gDamage.troop, gDamage.snapshot);
    gDamage.window = window;
    // Centred on its owner, the main window for every caller.
    HWND owner = GetParent(window) != nullptr ? GetParent(window) : mainWindow();
    RECT at{};
    if (owner != nullptr) GetWindowRect(owner, &at);
    placeDialog(window, (at.left + at.right) / 2, (at.top + at.bottom) / 2, kDamageClientWidth,
                gDamage.height, 0x01 | 0x02 | 0x10 | 0x0400 | 0x0800);
    loadHullBitmaps();
    SetWindowTextA(window, pageName(pgetTDsName(gDamage.country, gDamage.troop), 20).c_str());
    HWND scuttle = GetDlgItem(window, kScuttleButton);
    if (scuttle == nullptr) return;
    MoveWindow(scuttle, 24, gDamage.height - 30, 36, 18, FALSE);
    // Scuttling is offered only when the caller allows it, and then only for country 0 unless the
    // override key is set.
    const bool offered = gDamage.allowScuttle != 0 && (gDamage.country == 0 || checkOverrideKey() != 0);
    ShowWindow(scuttle, offered ? SW_SHOW : SW_HIDE);
}

void endDialog(HWND window, INT_PTR result) {
    // The modeless form is destroyed. The modal one ends, and its result is what DialogBoxParamA
    // returns.
    if (gDamage.marker == -1)
        DestroyWindow(window);
    else
        EndDialog(window, result);
}

// Scuttling: the loss is counted and cleaned up, the troop goes with what it carried, and its
// squadron and fleet get their speeds anew.
void scuttle(HWND window) {
    // Only a confirmed yes goes on.
    YesNoDesc ask{-1, -1, 0, sj("本当に自沈してよろしいですか"), kDialogText, kDialogPanel};
    if (confirmYesNo(window, &ask) != 1) return;
    const WORD c = gDamage.country;
    const WORD t = gDamage.troop;
    const BYTE kind = kindOf(c, t);
    // A division's loss is counted by its endurance; any other kind by getTDnum. The loss is
    // counted and cleaned up first, and the squadron and fleet are read before killTroopData,
    // which removes the record they come from.
    addUDlossCount(c, kind, kind == kDivisionKind ? getTDendurance(c, t, 0) : getTDnum(c, t));
    cleanupTDloss(c, t);
    // Troop types 3 and 4 have no squadron, so no speeds are refreshed for them.
    const bool inSquadron = getTDtype(c, t) != 3 && getTDtype(c, t) != 4;
    const WORD squadron = getTDnoCorps(c, t);
    const WORD fleet = inSquadron && squadron < kSquadronsPerPower ? getCpDnoFleet(c, squadron) : kNoFleet;
    killTroopData(c, t, 1);
    if (inSquadron && squadron < kSquadronsPerPower) refreshFlCpSpeed(c, fleet, squadron);
    endDialog(window, 0);
}

void onDestroy(HWND window) {
    freeBitmaps();
    RECT at{};
    GetWindowRect(window, &at);
    rememberIniInt("WINDOW", "TroopStatusX", at.left);
    rememberIniInt("WINDOW", "TroopStatusY", at.top);
    // Clearing the window record lets a new damage window open. The position is saved under
    // TroopStatusX and TroopStatusY.
    gDamage.window = nullptr;
    freeSnapshot();
    unregisterPalWindow(window);
}

void onRefresh(HWND window) {
    // A compareTroopRecord result of 1 leaves the window as it is; any other result takes a new
    // snapshot and repaints.
    if (gDamage.snapshot == nullptr ||
        compareTroopRecord(gDamage.country, gDamage.troop, gDamage.snapshot) == 1)
        return;
    getTroopRecord(gDamage.country, gDamage.troop, gDamage.snapshot);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

INT_PTR damageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        initDialog(window);
        return TRUE;
    case WM_PAINT:
        paintDialog(window);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_DRAWITEM:
        return ownerDrawButtonProc(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == kScuttleButton && HIWORD(wParam) == BN_CLICKED) scuttle(window);
        return TRUE;
    case kMsgDamageRefresh:
        onRefresh(window);
        return TRUE;
    case WM_CLOSE:
        endDialog(window, 0);
        return TRUE;
    case WM_DESTROY:
        onDestroy(window);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    default:
        return FALSE;
    }
}

DialogTemplate damageTemplate() {
    DialogTemplate t;
    t.id = kDamageStatusDialog;
    // There is no WS_VISIBLE: openDamageStatusWindow shows the window itself. The button's place
    // here is overridden by initDialog, which moves it to 30 above the bottom.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("被害状況");
    t.width = kDamageClientWidth;
    t.height = kDamageClientHeight;
    t.items.push_back({"BUTTON", kScuttleButton, sj("処分"), WS_VISIBLE | BS_OWNERDRAW, 0, 24, 328, 36, 18});
    return t;
}

const DialogTemplateRegistration gDamageTemplate{damageTemplate()};

} // namespace

// Returns the first text at exactly this position, or null.
const DamageText* DamageDrawing::textAt(int x, int y) const {
    for (const DamageText& t : texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

// Returns the first text equal to this one, or null.
const DamageText* DamageDrawing::find(const std::string& text) const {
    for (const DamageText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

void prepareDamageStatus(int x, int /*y*/, WORD country, WORD troop) {
    WORD count = 0;
    // Counts the set bits among the eight damage bits 0x80 to 0x01, plus one for each speed loss
    // shown without its engine or flooding bit, matching describeNotes' extra lines. A fire bit
    // plus a speed loss without flooding gives 2. y is not used, and x becomes the marker.
    for (BYTE bit = 0x80; bit != 0; bit = static_cast<BYTE>(bit >> 1))
        count += checkTDstatusDamage(country, troop, bit) != 0 ? 1 : 0;
    if (checkTDstatusDamage(country, troop, kDamageEngine) == 0 && getTDdecSpeed2(country, troop) != 0)
        ++count;
    if (checkTDstatusDamage(country, troop, kDamageFlooding) == 0 && getTDdecSpeed(country, troop) != 0)
        ++count;
    gDamage.count = count;
    gDamage.height = kDamageClientHeight;
    gDamage.notesY = kDamageNotesY;
    gDamage.country = country;
    gDamage.troop = troop;
    gDamage.marker = x;
}

HWND openDamageStatusWindow(HWND parent, int x, int y, WORD country, WORD troop) {
    // Returns null while any damage window exists. The marker is forced to -1 so the window is
    // modeless, and scuttling is never offered.
    if (gDamage.window != nullptr) return nullptr;
    prepareDamageStatus(x, y, country, troop);
    gDamage.marker = -1;
    gDamage.allowScuttle = 0;
    HWND window =
        CreateDialogParamA(gInstance, MAKEINTRESOURCEA(kDamageStatusDialog), parent, damageDialogProc, 0);
    if (window != nullptr) ShowWindow(window, SW_SHOW);
    return window;
}

int showDamageStatusDialog(HWND parent, int x, int y, WORD country, WORD troop, BYTE allowScuttle) {
    if (gDamage.window != nullptr) return 0;
    prepareDamageStatus(x, y, country, troop);
    // The modal form is told apart from the modeless one by its marker.
    if (gDamage.marker == -1) gDamage.marker = 0;
    gDamage.allowScuttle = allowScuttle;
    const INT_PTR result =
        DialogBoxParamA(gInstance, MAKEINTRESOURCEA(kDamageStatusDialog), parent, damageDialogProc, 0);
    // A failure of DialogBoxParamA (-1) ends the game.
    if (result == -1) abortGameOnError();
    return static_cast<int>(result);
}

WORD getDamageStatusCount() {
    return gDamage.count;
}

HWND getDamageStatusWindow() {
    return gDamage.window;
}

COLORREF gaugeColour(WORD value, WORD max) {
    // With max 100: 100 is white, below 25 red, below 75 orange, and 75 to 99 green. Integer
    // division applies, and a max of 0 with value 0 is white.
    if (value == max) return kWhite;
    if (value < max / 4) return kRed;
    if (value < (3u * max) / 4) return kOrange;
    return kGreen;
}

COLORREF getGaugeColour(int x, int y, WORD value, WORD max) {
    const COLORREF colour = gaugeColour(value, max);
    // The value is drawn four wide in its colour, and the colour is returned.
    drawNumber(x, y, value, colour, 4, 0);
    return colour;
}

DamageDrawing describeDamageStatus(WORD country, WORD troop, WORD count) {
    DamageDrawing d;
    const WORD type = getTDnoUnit(country, troop);
    // The troop counts as a ship when its kind has kSurfaceKindBit. The carried marks start at the
    // y returned by describeFigures.
    d.ship = (getUDtype(type) & kSurfaceKindBit) != 0;
    const WORD typeEndurance = getUDendurance(type);
    describeHull(d, country, troop, typeEndurance);
    describeWeapons(d, country, troop, type, typeEndurance);
    const int y = describeFigures(d, country, troop, type, typeEndurance);
    describeCarried(d, country, troop, y);
    describeNotes(d, country, troop, count);
    return d;
}
