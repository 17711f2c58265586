/*
 * Runs the shipyard's repair and refit screens for a fleet or a single squadron. selectFleetRepair
 * and enterCorpsRepair draw the yard screen, then walk the player from squadron to ship to the
 * work itself through gCalls, the table of pickers, dialogs and popups that tests swap with
 * setRepairCallsForTest and the state reset puts back. A repair on a submarine takes every section
 * after a yes/no. A repair on any other ship goes through dialog 191, where clicks toggle sections
 * into a bit mask via toggleRepairSection. A refit gathers a mask of refit rows from the refit
 * menu, checks national points, confirms and applies it. Once any work starts, the squadron or
 * fleet is marked under repair.
 */
#include "shipyard/unit_repair.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "Class/window_handles.h"
#include "command/corps_member_dialog.h"
#include "command/damage_status_dialog.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/screen_size.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_commands.h"
#include "strategy/map_marks.h"
#include "strategy/strategic_map_view.h"

namespace {

constexpr UINT kBackdropName = 1319; // "REPAIR.KTQ"
constexpr DWORD kHullMaskBytes = 3072;
constexpr int kHullWidth = 32;
constexpr int kHullHeight = 96;
constexpr int kSectionWidth = 208;
constexpr int kSectionHeight = 328;
constexpr int kSectionLeft = 96;
constexpr int kSectionTop = 128;
constexpr int kWeaponSections = 7;
// Bit of the unit type (getUDtype) that marks a submarine; submarines skip the section dialog.
constexpr WORD kSubmarineBit = 0x20;
// Unit kinds at 0x80 or above are not offered refit row 5.
constexpr BYTE kSurfaceKinds = 0x80;
// Indices into kRefitLabels and kRefitRowMasks: row 5 is the ray projector, row 3 the rocket
// launcher with its own sub-menu.
constexpr int kRayProjectorRow = 5;
constexpr int kRocketRow = 3;
// List text colours: kUnderWork for a ship under repair (or a squadron holding one), kNeedsRepair
// for one needing it, kUnderRefit for a refit in progress.
constexpr COLORREF kUnderWork = 0x0000FFFF;
constexpr COLORREF kNeedsRepair = 0x000000FF;
constexpr COLORREF kUnderRefit = 0x00FF8000;
constexpr COLORREF kDamagedText = 0x02003396;

// The labels and frames of dialog 191's sections, by bit.
struct SectionBox {
    const char* label;
    int left, top, right, bottom;
};
// Entry i is the box of section bit i, in dialog client pixels; hit tests include the right and
// bottom edges.
constexpr std::array<SectionBox, kRepairSectionCount> kSectionBoxes{{
    {"右舷", 79, 95, 112, 112},
    {"左舷", 15, 95, 48, 112},
    {"艦首", 47, 31, 80, 48},
    {"艦尾", 47, 159, 80, 176},
    {"甲板", 119, 199, 152, 216},
    {"兵１", 119, 31, 152, 48},
    {"兵２", 119, 55, 152, 72},
    {"兵３", 119, 79, 152, 96},
    {"兵４", 119, 103, 152, 120},
    {"兵５", 119, 127, 152, 144},
    {"兵６", 119, 151, 152, 168},
    {"兵７", 119, 175, 152, 192},
    {"機関", 119, 223, 152, 240},
}};
// Where each hull section lies in the outline's mask (bow, sides, stern), by bit.
struct MaskPart {
    int section;
    RECT source;
};
// Four regions of the 32 × 96 mask: the top 24 rows are section 2, the middle rows split into
// section 1 (left half) and section 0 (right half), and the bottom 24 rows are section 3.
constexpr std::array<MaskPart, 4> kMaskParts{{
    {2, RECT{0, 0, 32, 24}},
    {1, RECT{0, 24, 16, 72}},
    {0, RECT{16, 24, 32, 72}},
    {3, RECT{0, 72, 32, 96}},
}};
// The top-left of the hull bitmap and its mask in the dialog.
constexpr int kHullX = 40;
constexpr int kHullY = 64;

constexpr std::array<const char*, kRefitRowCount> kRefitLabels{
    "機関", "電波探信儀", "電波照準儀", "噴進弾発射装置", "電波妨害装置", "怪力線照射装置"};

// ---- the game's popups ----

void gameNotice(HWND window, const char* text) {
    NoticeDesc notice{-1, -1, 0, text, kPaletteWhite, kDialogPanel, 1};
    showNotice(window, &notice);
}

int gameYesNo(HWND window, const char* question) {
    YesNoDesc ask{-1, -1, 0, question, kPaletteWhite, kDialogPanel};
    return confirmYesNo(window, &ask);
}

// Extends LineMenuDesc so the paint and draw callbacks, handed the base pointer, can cast back to
// it; that holds only because selectLineMenu is given a UnitListMenu. `keys` points at the
// caller's list, which must outlive the menu call.
struct UnitListMenu : LineMenuDesc {
    WORD country = 0;
    WORD owner = 0; // the fleet or squadron
    const std::vector<WORD>* keys = nullptr;
    int mode = kRepairMode;
    // Work space for drawCorpsMemberLine; gamePickShip sizes it to kTroopListCapacity.
    std::vector<WORD> scratch;
};

// A squadron shows kUnderWork when any of its ships is under repair, else kNeedsRepair when the
// squadron needs repair, else white. List entries are masked with 0xFFF to get the troop number.
COLORREF squadronColour(WORD country, WORD corps) {
    std::array<WORD, kTroopListCapacity> ships{};
    const int n = std::min<int>(getTDlistSubordFor(country, corps, ships, 0), static_cast<int>(ships.size()));
    for (int i = 0; i < n; ++i)
        if (checkTDrepair(country, static_cast<WORD>(ships[static_cast<std::size_t>(i)] & 0xFFF)) == 1)
            return kUnderWork;
    return checkCpDneedRepair(country, corps) == 1 ? kNeedsRepair : kPaletteWhite;
}

// In repair mode, a ship that needs no repair is white. In refit mode, a ship is kUnderRefit only
// when it can be refitted and a refit is under way.
COLORREF shipColour(WORD country, WORD troop, int mode) {
    if (mode == kRepairMode) {
        if (checkTDneedRepair(country, troop) != 1) return kPaletteWhite;
        return checkTDrepair(country, troop) == 1 ? kUnderWork : kNeedsRepair;
    }
    if (getTDremodelAble(country, troop) == 0) return kPaletteWhite;
    return checkTDremodel(country, troop) == 1 ? kUnderRefit : kPaletteWhite;
}

// A 16-pixel title bar at (8, 8) and, from y 31, the list's frame, `listHeight` pixels tall;
// `titleBytes` caps how much of the title is drawn.
void paintListFrame(LineMenuDesc* desc, int width, int listHeight, const char* title, int titleBytes) {
    fillRectTiled(0, 0, desc->width, desc->height, 0);
    drawBevelFrame(7, 7, 8 + width, 24, kPanelDark, kPanelLight);
    fillBox(8, 8, width, 16, 0x021414C8);
    drawTextN(8, 8, title, kPaletteWhite, titleBytes);
    drawBevelFrame(7, 31, 8 + width, 32 + listHeight, kPanelDark, kPanelLight);
}

void paintSquadronMenu(LineMenuDesc* desc) {
    auto* m = static_cast<UnitListMenu*>(desc);
    const BYTE* name = pgetFDsName(m->country, m->owner);
    // At most 16 bytes of the fleet's name; an empty title when the fleet has no name.
    paintListFrame(desc, 128, 96, name != nullptr ? reinterpret_cast<const char*>(name) : "", 16);
}

void drawSquadronRows(LineMenuDesc* desc, int current) {
    auto* m = static_cast<UnitListMenu*>(desc);
    // Every visible row is repainted, including those past the list's end, so a shorter list
    // leaves no stale rows.
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int y = 32 + 16 * r;
        fillBox(8, y, 128, 16, r == current ? kHighlight : kDialogPanel);
        drawLine(8, y + 15, 135, y + 15, 0x02FF0000);
        const int row = desc->firstRow + r;
        if (row >= static_cast<int>(m->keys->size())) continue;
        const WORD corps = (*m->keys)[static_cast<std::size_t>(row)];
        char name[kCorpsNameSize + 1] = {};
        getCpDsName(m->country, corps, name);
        // The 0x02000000 bit makes the colour palette-relative, like the fixed colours used here.
        drawTextN(8, y, name, squadronColour(m->country, corps) | 0x02000000, 16);
    }
}

// One hot spot per row, matching each menu's row size: 128 × 16 for squadrons, 168 × 32 for ships.
constexpr HotSpot kSquadronRow{0, 0, 127, 15, 1, 0, 0, 0, 0};
constexpr HotSpot kShipRow{0, 0, 167, 31, 1, 0, 0, 0, 0};

// Six 16-pixel rows make the 96-pixel list. The chosen index is returned, or -1 when the menu is
// cancelled or returns an index outside the list.
int gamePickSquadron(HWND window, WORD country, WORD fleet, const std::vector<WORD>& squadrons, int mode) {
    UnitListMenu menu{};
    menu.x = 16;
    menu.y = 40;
    menu.width = 160;
    menu.height = 32 + 96 + 8;
    menu.rowHeight = 16;
    menu.visibleRows = 6;
    menu.totalRows = static_cast<std::uint16_t>(squadrons.size());
    menu.paint = paintSquadronMenu;
    menu.drawItems = drawSquadronRows;
    menu.rowX = 8;
    menu.firstRowY = 32;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kSquadronRow;
    menu.scrollX = 140;
    menu.scrollY = 32;
    menu.country = country;
    menu.owner = fleet;
    menu.keys = &squadrons;
    menu.mode = mode;
    const int chosen = selectLineMenu(window, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(squadrons.size()) ? chosen : -1;
}

void paintShipMenu(LineMenuDesc* desc) {
    auto* m = static_cast<UnitListMenu*>(desc);
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(m->country, m->owner, name);
    paintListFrame(desc, 168, 192, name, static_cast<int>(kCorpsNameSize));
}

void drawShipRows(LineMenuDesc* desc, int current) {
    auto* m = static_cast<UnitListMenu*>(desc);
    for (int r = 0; r < desc->visibleRows; ++r) {
        const int y = 32 + 32 * r;
        fillBox(8, y, 168, 32, r == current ? kHighlight : kDialogPanel);
        drawLine(8, y + 31, 175, y + 31, 0x02FF0000);
        const int row = desc->firstRow + r;
        if (row >= static_cast<int>(m->keys->size())) continue;
        const WORD troop = static_cast<WORD>((*m->keys)[static_cast<std::size_t>(row)] & 0xFFF);
        drawCorpsMemberLine(0, y, m->country, troop, shipColour(m->country, troop, m->mode) | 0x02000000, 0,
                            m->scratch.data());
    }
}

// Six 32-pixel rows make the 192-pixel list; the result is an index into `ships`, or -1.
int gamePickShip(HWND window, WORD country, WORD corps, const std::vector<WORD>& ships, int mode) {
    UnitListMenu menu{};
    menu.x = 200;
    menu.y = 40;
    menu.width = 200;
    menu.height = 32 + 192 + 8;
    menu.rowHeight = 32;
    menu.visibleRows = 6;
    menu.totalRows = static_cast<std::uint16_t>(ships.size());
    menu.paint = paintShipMenu;
    menu.drawItems = drawShipRows;
    menu.rowX = 8;
    menu.firstRowY = 32;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kShipRow;
    menu.scrollX = 180;
    menu.scrollY = 32;
    menu.country = country;
    menu.owner = corps;
    menu.keys = &ships;
    menu.mode = mode;
    menu.scratch.assign(kTroopListCapacity, 0);
    const int chosen = selectLineMenu(window, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(ships.size()) ? chosen : -1;
}

// ---- the refit menu ----

struct RefitMenu : LineMenuDesc {
    std::vector<int> rows;
    BYTE chosen = 0;
};

void paintRefitMenu(LineMenuDesc* desc) {
    fillRectTiled(0, 0, desc->width, desc->height, 0);
    drawText(8, 8, sj("改装項目"), kPaletteWhite);
}

// Rows 0 to n-1 are the offered refit rows with a tick for each chosen bit; row n is 実行 and row
// n+1 is 取消. Each row sits 24 pixels below the last (16 high plus the 8-pixel gap), from y 40.
void drawRefitRows(LineMenuDesc* desc, int current) {
    auto* m = static_cast<RefitMenu*>(desc);
    const int n = static_cast<int>(m->rows.size());
    for (int r = 0; r < n + 2; ++r) {
        const int y = 40 + 24 * r;
        const char* label = r < n
                                ? kRefitLabels[static_cast<std::size_t>(m->rows[static_cast<std::size_t>(r)])]
                            : r == n ? " 実行"
                                     : " 取消";
        fillBox(8, y, 112, 16, r == current ? kHighlight : kDialogPanel);
        drawCaptionBox(8, y, 112, 16, sj(label));
        if (r >= n) continue;
        const bool on =
            (m->chosen & kRefitRowMasks[static_cast<std::size_t>(m->rows[static_cast<std::size_t>(r)])]) != 0;
        drowMarkSmall16(128, y, on ? kSmallMarkTicked : kSmallMarkUnticked);
    }
}

constexpr HotSpot kRefitRow{0, 0, 111, 15, 1, 0, 0, 0, 0};

// Loops until 実行 returns the chosen bits, which may be 0, or a cancel returns 0. Choosing a row
// flips its bit; for n = 3 the menu has five rows and is 40 + 24 × 5 = 160 pixels tall.
BYTE gameRefitMenu(HWND window, WORD country, WORD troop, WORD* rocket) {
    RefitMenu menu{};
    menu.rows = refitRowsOffered(country, troop);
    const int n = static_cast<int>(menu.rows.size());
    menu.x = 420;
    menu.y = 40;
    menu.width = 160;
    menu.height = static_cast<std::int16_t>(40 + 24 * (n + 2));
    menu.rowHeight = 16;
    menu.rowGap = 8;
    menu.visibleRows = static_cast<std::uint16_t>(n + 2);
    menu.totalRows = static_cast<std::uint16_t>(n + 2);
    menu.paint = paintRefitMenu;
    menu.drawItems = drawRefitRows;
    menu.rowX = 8;
    menu.firstRowY = 40;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kRefitRow;
    menu.scrollX = -1;
    *rocket = kNoRocket;
    for (;;) {
        const int choice = selectLineMenu(window, &menu, nullptr);
        if (choice < 0 || choice == n + 1) return 0;
        if (choice == n) return menu.chosen;
        const int row = menu.rows[static_cast<std::size_t>(choice)];
        const BYTE bit = kRefitRowMasks[static_cast<std::size_t>(row)];
        if ((menu.chosen & bit) != 0) {
            menu.chosen = static_cast<BYTE>(menu.chosen & ~bit);
        } else if (row == kRocketRow) {
            const int line =
                selectTextMenu(window, 440, 120, {"対空噴進弾", "対地噴進弾", "対艦噴進弾", "   取消"}, 10);
            const WORD armament = rocketArmamentOfLine(line);
            if (armament == kNoRocket) continue;
            *rocket = armament;
            menu.chosen = static_cast<BYTE>(menu.chosen | bit);
        } else {
            menu.chosen = static_cast<BYTE>(menu.chosen | bit);
        }
    }
}

constexpr RepairCalls kGameCalls{
    .pickSquadron = gamePickSquadron,
    .pickShip = gamePickShip,
    .sections = runRepairSectionDialog,
    .refitMenu = gameRefitMenu,
    .yesNo = gameYesNo,
    .notice = gameNotice,
};
// The calls in use: a copy of kGameCalls that tests may replace, and that the state reset and a
// null setRepairCallsForTest restore.
RepairCalls gCalls = kGameCalls;

// ---- dialog 191 ----

struct SectionDialog {
    WORD country = 0;
    WORD troop = 0;
    WORD mask = 0;
    HWND window = nullptr;
    HBITMAP hull = nullptr;
    HBITMAP hullMask = nullptr;
};
// Points at the open section dialog's state from WM_INITDIALOG to WM_DESTROY, and is null
// otherwise.
SectionDialog* gSection = nullptr;
const StateReset kStateReset(ResetStage::Values, [] {
    gCalls = kGameCalls;
    gSection = nullptr;
});

bool isSubmarine(WORD country, WORD troop) {
    return (getUDtype(getTDnoUnit(country, troop)) & kSubmarineBit) != 0;
}

// A hull section is full at the unit type's endurance. A weapon section is full at the slot's
// per-gun endurance times its gun count, so three guns of 20 give 60.
DWORD sectionFull(WORD country, WORD troop, int section) {
    const WORD type = getTDnoUnit(country, troop);
    if (section < kHullSections) return getUDendurance(type);
    const auto slot = static_cast<WORD>(section - kHullSections);
    return static_cast<DWORD>(getUDgunEndurance(type, slot)) * getUDwpGun(type, slot);
}

// A slot with a stored armament number from 1 to kGunArmamentCount counts as holding a gun; boxes
// for other slots are neither drawn nor clickable.
bool slotHoldsGun(WORD type, int slot) {
    const WORD stored = getUDwpNo(type, static_cast<WORD>(slot));
    return stored >= 1 && stored <= kGunArmamentCount;
}

// The engine counts as damaged on its damage status or on either speed reduction.
bool engineDamaged(WORD country, WORD troop) {
    return checkTDstatusDamage(country, troop, kDamageEngine) != 0 || getTDdecSpeed2(country, troop) != 0 ||
           getTDdecSpeed(country, troop) != 0;
}

// The full value is clipped to 0xFFFF because gaugeColour takes a WORD.
COLORREF sectionTint(WORD country, WORD troop, int section) {
    const DWORD full = sectionFull(country, troop, section);
    return gaugeColour(getTDendurance(country, troop, static_cast<WORD>(section)),
                       static_cast<WORD>(std::min<DWORD>(full, 0xFFFF)));
}

void paintSections(const SectionDialog& d) {
    const WORD c = d.country, t = d.troop;
    const WORD type = getTDnoUnit(c, t);
    fillWinBack(0, 0, kSectionWidth, kSectionHeight);
    drawBevelFrame(1, 1, kSectionWidth - 2, kSectionHeight - 2, kPanelLight, kPanelDark);
    drawText(8, 8, sj("修理個所を選択して下さい"), kPaletteWhite);
    fillBox(15, 30, 98 - 15, 164 - 30, kShadowGrey);
    if (d.hull != nullptr) blitBitmap(kHullX, kHullY, d.hull, 0, 0, kHullWidth, kHullHeight);
    // Each mask region is drawn in its own section's gauge colour over the hull picture.
    if (d.hullMask != nullptr)
        for (const MaskPart& p : kMaskParts)
            blitMonoTransparent(kHullX + p.source.left, kHullY + p.source.top, d.hullMask, p.source.left,
                                p.source.top, p.source.right - p.source.left, p.source.bottom - p.source.top,
                                sectionTint(c, t, p.section));
    for (int s = 0; s < kRepairSectionCount; ++s) {
        const SectionBox& b = kSectionBoxes[static_cast<std::size_t>(s)];
        const bool weapon = s >= kHullSections && s < kHullSections + kWeaponSections;
        if (weapon && !slotHoldsGun(type, s - kHullSections)) continue;
        const bool chosen = (d.mask & (1u << s)) != 0;
        // Hull and weapon boxes show their gauge colour; other boxes show white. Chosen boxes get
        // the highlight, a sunken frame and black text.
        const COLORREF face = s < kHullSections || weapon ? sectionTint(c, t, s) : kPaletteWhite;
        fillBox(b.left + 1, b.top + 1, b.right - b.left - 1, b.bottom - b.top - 1,
                chosen ? kHighlight : kDialogPanel);
        if (chosen)
            drawBevelFrame(b.left, b.top, b.right, b.bottom, kPanelDark, kPanelLight);
        else
            drawBevelFrame(b.left, b.top, b.right, b.bottom, kPanelLight, kPanelDark);
        drawText(b.left + 1, b.top + 1, sj(b.label), chosen ? kPanelBlack : face);
    }
    const bool damaged = engineDamaged(c, t);
    drawText(160, 224, sj(damaged ? "損傷" : "正常"), damaged ? kDamagedText : kPaletteWhite);
    char text[48];
    // Speeds are kept in tenths of a knot: 125 prints as "12.5". The top speed adds the troop's
    // speed increase to the type's getUDspMax value at index 4.
    const int now = getTDmaxSpeed(c, t);
    const int top = getUDspMax(type, 4) + getTDupSpeed(c, t);
    std::snprintf(text, sizeof text, "%2d.%d/%2d.%dkt", now / 10, now % 10, top / 10, top % 10);
    drawText(112, 248, text, kPaletteWhite);
    for (int b = 0; b < 2; ++b) {
        const int x = b == 0 ? 120 : 160;
        fillBox(x, 272, 36, 18, 0x02C0C0C0);
        drawBevelFrame(x, 272, x + 35, 289, kPanelLight, kPanelDark);
        drawText(x + 2, 273, sj(b == 0 ? "性能" : "決定"), kPanelBlack);
    }
    drawText(88, 292, sj("必要日数"), kPaletteWhite);
    // With nothing chosen, the days show 0 without asking compTDrepairDays.
    std::snprintf(text, sizeof text, sj("%4d日"),
                  d.mask == 0 ? 0 : static_cast<int>(compTDrepairDays(c, t, d.mask)));
    drawText(152, 292, text, kPaletteWhite);
}

void clickSection(SectionDialog& d, int x, int y) {
    // The two drawn buttons are tested before the boxes: 決定 (x 160-195) ends the dialog with the
    // mask, and 性能 (x 120-155) opens the weapon details.
    if (y >= 272 && y < 290 && x >= 160 && x < 196) {
        EndDialog(d.window, d.mask);
        return;
    }
    if (y >= 272 && y < 290 && x >= 120 && x < 156) {
        openWeaponDetailOfUnit(d.window, d.country, d.troop);
        return;
    }
    const WORD type = getTDnoUnit(d.country, d.troop);
    for (int s = 0; s < kRepairSectionCount; ++s) {
        const SectionBox& b = kSectionBoxes[static_cast<std::size_t>(s)];
        // The first box containing the click wins; a click on an empty weapon slot does nothing.
        if (x < b.left || x > b.right || y < b.top || y > b.bottom) continue;
        if (s >= kHullSections && s < kHullSections + kWeaponSections &&
            !slotHoldsGun(type, s - kHullSections))
            return;
        bool refused = false;
        d.mask = toggleRepairSection(d.country, d.troop, d.mask, s, &refused);
        // A section already at full strength is refused with a notice, and the mask is left
        // unchanged.
        if (refused) gCalls.notice(d.window, sj("修理の必要はありません"));
        InvalidateRect(d.window, nullptr, FALSE);
        return;
    }
}

void loadHull(SectionDialog& d) {
    d.hull = loadBitmapFile(loadResString(kHullPictureName));
    std::vector<BYTE> bits(kHullMaskBytes, 0);
    // A short or missing mask leaves the rest of the hull clear, which only shows less of it.
    (void)loadFileUpTo(loadResString(kHullMaskName), bits.data(), kHullMaskBytes);
    // A 32 × 96 one-bit bitmap built from the mask bytes; the bytes stay zero where the file is
    // short.
    d.hullMask = CreateBitmap(kHullWidth, kHullHeight, 1, 1, bits.data());
}

INT_PTR sectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state pointer comes through lParam. Until it is stored, messages find null in DWLP_USER
    // and get FALSE.
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<SectionDialog*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        d->window = dialog;
        gSection = d;
        registerPalWindow(dialog);
        POINT at{kSectionLeft, kSectionTop};
        // The dialog's top-left is (96, 128) in the main window's client area, turned into screen
        // coordinates.
        if (HWND main = mainWindow()) ClientToScreen(main, &at);
        placeDialog(dialog, at.x, at.y, kSectionWidth, kSectionHeight, kPlaceClientSize);
        return TRUE;
    }
    auto* d = reinterpret_cast<SectionDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (d == nullptr) return FALSE;
    switch (message) {
    case WM_PAINT: {
        PalettePaint scope(dialog);
        paintSections(*d);
        return TRUE;
    }
    // Skipping the erase is fine because WM_PAINT fills the whole client area.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_LBUTTONDOWN:
        clickSection(*d, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return TRUE;
    case WM_RBUTTONDOWN:
    // Right-click and closing end with 0, which callers take as "nothing chosen".
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        // Return is the drawn 決定, Escape the right button.
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, d->mask);
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        unregisterPalWindow(dialog);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        gSection = nullptr;
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

// Registers dialog 191's template at start-up with the dialog's caption and its 208 × 328 size.
const DialogTemplateRegistration gSectionTemplate{[] {
    DialogTemplate t;
    t.id = kRepairSectionTemplate;
    t.caption = sj("艦船修理");
    t.width = kSectionWidth;
    t.height = kSectionHeight;
    return t;
}()};

// ---- the yard's screen ----

void showPoints(WORD country) {
    char line[32];
    std::snprintf(line, sizeof line, sj("国力Ｐ%8d"), static_cast<int>(getCDcPoint(country)));
    setCursorLine(kCursorStatusLine, line);
    setCursorLineColor(kPaletteWhite);
    notifyCursorLines();
}

// Draws into memory DC 0 between getMemDC and releaseMemDC, then repaints the window at once. With
// no backdrop file the screen is filled black, and the title moves to x 16 for a fleet.
void drawYardScreen(WORD country, int mode, bool fleet) {
    HWND main = mainWindow();
    // Without the game's window there is no screen to lay out (the lists still run).
    if (main == nullptr) return;
    resizeClientArea(main, kScreenWidth, kScreenHeight);
    closeStrMapView();
    showPoints(country);
    getMemDC(0);
    if (HBITMAP backdrop = loadBitmapFile(loadResString(kBackdropName))) {
        blitBitmap(0, 0, backdrop, 0, 0, kScreenWidth, kScreenHeight);
        DeleteObject(backdrop);
    } else {
        fillBox(0, 0, kScreenWidth, kScreenHeight, kPanelBlack);
    }
    drawShadowText(fleet ? 16 : 2, 8, sj(mode == kRepairMode ? "艦船の修理" : "艦船の改装"));
    releaseMemDC(0);
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
}

// Clipped to kTroopListCapacity, the size of the ship menu's scratch buffer.
std::vector<WORD> squadronShips(WORD country, WORD corps) {
    std::vector<WORD> ships = corpsShipsInSequence(country, corps);
    if (ships.size() > kTroopListCapacity) ships.resize(kTroopListCapacity);
    return ships;
}

} // namespace

// A chosen bit is always removed. Adding one is refused when the section is already full: for the
// engine, when it is undamaged; otherwise, when its endurance is at or above sectionFull (60 of 60
// is refused, 59 is added). Sections outside 0 to kRepairSectionCount - 1 leave the mask
// unchanged, and `refused` may be null.
WORD toggleRepairSection(WORD country, WORD troop, WORD mask, int section, bool* refused) {
    if (refused != nullptr) *refused = false;
    if (section < 0 || section >= kRepairSectionCount) return mask;
    const WORD bit = static_cast<WORD>(1u << section);
    if ((mask & bit) != 0) return static_cast<WORD>(mask & ~bit);
    bool full = false;
    if (bit == kEngineSection)
        full = !engineDamaged(country, troop);
    else
        full = getTDendurance(country, troop, static_cast<WORD>(section)) >=
               sectionFull(country, troop, section);
    if (full) {
        if (refused != nullptr) *refused = true;
        return mask;
    }
    return static_cast<WORD>(mask | bit);
}

// Runs dialog 191 modally and returns its mask, or 0 when it was cancelled. The bitmaps stay alive
// for every paint and are deleted only after the dialog returns; -1, a dialog that could not be
// created, aborts the game.
WORD runRepairSectionDialog(HWND parent, WORD country, WORD troop) {
    SectionDialog d;
    d.country = country;
    d.troop = troop;
    loadHull(d);
    const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kRepairSectionTemplate), parent,
                                           sectionProc, reinterpret_cast<LPARAM>(&d));
    if (d.hull != nullptr) DeleteObject(d.hull);
    if (d.hullMask != nullptr) DeleteObject(d.hullMask);
    if (result == -1) abortGameOnError();
    return static_cast<WORD>(result);
}

// Offered rows keep their table order and are those whose mask bit is in the troop's remodel-able
// bits.
std::vector<int> refitRowsOffered(WORD country, WORD troop) {
    std::vector<int> rows;
    const BYTE able = getTDremodelAble(country, troop);
    const BYTE kind = getUDtype(getTDnoUnit(country, troop));
    for (int r = 0; r < kRefitRowCount; ++r) {
        if ((able & kRefitRowMasks[static_cast<std::size_t>(r)]) == 0) continue;
        if (r == kRayProjectorRow && kind >= kSurfaceKinds) continue;
        rows.push_back(r);
    }
    return rows;
}

WORD rocketArmamentOfLine(int line) {
    if (line < 0 || line > 2) return kNoRocket;
    const WORD base = getEventArmamentRef("対空噴進弾");
    if (base == kNoTypeRef) return kNoRocket;
    return static_cast<WORD>(base + line);
}

// Returns 1 only when the points suffice, the player confirms the cost and days, and
// applyTDremodel succeeds. The rocket armament is set only when the missile bit is in the mask and
// a rocket was chosen.
int carryOutRefit(HWND window, WORD country, WORD troop, BYTE mask, WORD rocket) {
    if (mask == 0) return 0;
    const DWORD cost = compTDremodelCost(mask);
    if (getCDcPoint(country) < cost) {
        gCalls.notice(window, sj("国力ポイントが足りません"));
        return 0;
    }
    char question[128];
    std::snprintf(question, sizeof question, sj("改装には%u国力Ｐと%u日要します。よろしいですか？"),
                  static_cast<unsigned>(cost), static_cast<unsigned>(compTDremodelDays(mask)));
    if (gCalls.yesNo(window, question) != 1) return 0;
    if (applyTDremodel(country, troop, mask) != 1) return 0;
    if ((mask & kRefitMissile) != 0 && rocket != kNoRocket)
        setTDnoMissile(country, troop, static_cast<BYTE>(rocket));
    return 1;
}

int repairOrRefitShip(HWND window, WORD country, WORD troop, WORD, int mode) {
    if (mode == kRepairMode) {
        // Nothing happens for a ship that needs no repair or is already under repair.
        if (checkTDneedRepair(country, troop) != 1 || checkTDrepair(country, troop) == 1) return 0;
        if (isSubmarine(country, troop)) {
            char question[96];
            std::snprintf(question, sizeof question, sj("修理には%u日要します。よろしいですか？"),
                          static_cast<unsigned>(compTDrepairDays(country, troop, kAllSections)));
            if (gCalls.yesNo(window, question) != 1) return 0;
            // A submarine is repaired in every section once the player confirms the days.
            startTDrepair(country, troop, 0, kAllSections);
        } else {
            const WORD mask = gCalls.sections(window, country, troop);
            if (mask == 0) return 0;
            startTDrepair(country, troop, 0, mask);
        }
        showPoints(country);
        return 1;
    }
    // Only a ship that can be refitted and is not already under refit gets the menu. A mask the
    // country cannot pay for brings the menu back instead of returning.
    if (getTDremodelAble(country, troop) == 0 || checkTDremodel(country, troop) == 1) return 0;
    // A refit the country cannot pay for leaves the menu open.
    for (;;) {
        WORD rocket = kNoRocket;
        const BYTE mask = gCalls.refitMenu(window, country, troop, &rocket);
        if (mask == 0) return 0;
        if (compTDremodelCost(mask) > getCDcPoint(country)) {
            gCalls.notice(window, sj("国力ポイントが足りません"));
            continue;
        }
        const int done = carryOutRefit(window, country, troop, mask, rocket);
        if (done == 1) showPoints(country);
        return done;
    }
}

int repairSquadronShips(HWND window, WORD country, WORD corps, WORD base, int mode) {
    int result = 0;
    for (;;) {
        // The list is rebuilt on each pass, so colours reflect work started on the last pass. The
        // result becomes 1 once any ship's work starts and stays 1 until the player cancels.
        const std::vector<WORD> ships = squadronShips(country, corps);
        const int pick = gCalls.pickShip(window, country, corps, ships, mode);
        if (pick < 0) return result;
        const WORD troop = static_cast<WORD>(ships[static_cast<std::size_t>(pick)] & 0xFFF);
        if (repairOrRefitShip(window, country, troop, base, mode) == 1) result = 1;
    }
}

void selectFleetRepair(HWND window, WORD country, WORD fleet, WORD base, int mode) {
    drawYardScreen(country, mode, true);
    std::array<WORD, kSquadronsPerPower> buffer{};
    // The squadron list is read once, clipped to the buffer, and treated as empty when the count
    // is negative.
    const int n =
        std::min<int>(getCpDlistSubordFor(country, fleet, buffer, 0), static_cast<int>(buffer.size()));
    std::vector<WORD> squadrons(buffer.begin(), buffer.begin() + std::max(n, 0));
    for (;;) {
        const int pick = gCalls.pickSquadron(window, country, fleet, squadrons, mode);
        if (pick < 0) return;
        // The fleet is marked under repair each time a squadron had work started, and the squadron
        // list then reopens.
        if (repairSquadronShips(window, country, squadrons[static_cast<std::size_t>(pick)], base, mode) == 1)
            bsetFDstatus(country, fleet, kFleetUnderRepair);
    }
}

void enterCorpsRepair(HWND window, WORD country, WORD corps, WORD base, int mode) {
    drawYardScreen(country, mode, false);
    // The corps is marked under repair only when at least one of its ships had work started.
    if (repairSquadronShips(window, country, corps, base, mode) == 1)
        bsetCpDstatus(country, corps, kCorpsUnderRepair);
}

void setRepairCallsForTest(const RepairCalls* calls) {
    // A null pointer puts back the game's own calls.
    gCalls = calls != nullptr ? *calls : kGameCalls;
}
