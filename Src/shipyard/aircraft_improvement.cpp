/*
 * Runs the aircraft improvement flow: a list of improvable types, a dialog for one chosen type,
 * and the rules that turn chosen items into a new improved type. openImproveAircraft loops over
 * chooseAircraft and openImproveWeapon. The dialog holds an AircraftImprovement whose slot is a
 * candidate type copied from the source and rebuilt after every click, so the right-hand column
 * shows the result before it is paid for. Carrying out asks for a name, checks the cost against
 * national points and asks for confirmation; completeAircraftImprovement then writes the name,
 * deducts the points and marks the slot. Cancelling, or carrying out with nothing chosen, drops
 * the candidate slot. Every prompt goes through ImprovePrompts, which setImprovePrompts can
 * replace and which is reset to the game prompts at the value reset stage.
 */
#include "shipyard/aircraft_improvement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/improved_unit_types.h"
#include "data/unit_types.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/input_dialogs.h"
#include "shell/list_colours.h"
#include "shell/notices.h"
#include "shell/palette.h"
#include "shell/popup_menus.h"
#include "shell/screen_size.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "strategy/map_commands.h"
#include "strategy/strategic_map_view.h"

namespace {

constexpr UINT kBackdropName = 1318; // "IMPROV.KTQ"
constexpr int kDialogLeft = 128;
constexpr int kDialogTop = 96;
constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 272;
constexpr int kItemLeft = 272;
constexpr int kItemTop = 56;
constexpr int kItemStep = 24;
constexpr int kItemWidth = 96;
constexpr int kButtonTop = 216;
// listImprovableAircraft stops collecting once this many types are listed.
constexpr std::size_t kMaxListed = 101;
constexpr WORD kRadarSPoints = 480;
constexpr WORD kEngineMargin = 60;
// The two gun items and the bullet item start as offered for every type. improvementOfferMask then
// clears a gun bit when that slot does not take a gun.
constexpr BYTE kOfferAlways = kImproveGun1 | kImproveGun2 | kImproveBullet;
constexpr BYTE kNoRadarSearch = 80;
constexpr BYTE kArmamentFixedGun = 13;
constexpr WORD kImprovedEntry = 3;
constexpr COLORREF kPanel = 0x02800000;

// Indexed by item bit, so bit i of chosen adds kCosts[i]; for example, bits 0 and 2 together cost
// 200 + 1000 = 1200.
constexpr std::array<DWORD, kImproveItemCount> kCosts{200, 200, 1000, 600, 500, 1000};
constexpr std::array<const char*, kImproveItemCount> kItemLabels{
    " 固定武装１", " 固定武装２", "   発動機", "   防弾性", " 航空用電探", "電波妨害装置"};

const DialogTemplateRegistration gTemplate{[] {
    DialogTemplate t;
    t.id = kImproveDialog;
    t.caption = sj("航空機の改良");
    t.width = kDialogWidth;
    t.height = kDialogHeight;
    return t;
}()};

// State for one dialog, kept on openImproveWeapon's stack. Its address arrives through lParam and
// is stored in DWLP_USER. underPointer is the hot spot that trackHotSpot last returned, or -1;
// result is the value openImproveWeapon returns.
struct ImproveDialog {
    AircraftImprovement work;
    HWND window = nullptr;
    std::vector<HotSpot> spots;
    int underPointer = -1;
    int result = 0;
};
// Null means the game's own prompts are used. The StateReset puts it back to null at
// ResetStage::Values.
const ImprovePrompts* gPrompts = nullptr;
const StateReset kStateReset(ResetStage::Values, [] { gPrompts = nullptr; });

// Stored weapon numbers are one-based, with 0 meaning empty. An empty slot takes a gun; an
// occupied slot takes one only if armament stored - 1 is not of type kArmamentFixedGun.
bool slotTakesGun(WORD type, WORD slot) {
    const WORD stored = getUDwpNo(type, slot);
    return stored == 0 || getWDtype(static_cast<WORD>(stored - 1)) != kArmamentFixedGun;
}

// A gun bit is set only while that slot's gun differs from the source's, so picking the source gun
// again clears it; changing only slot 1 gives 0b10.
BYTE chosenGunBits(const AircraftImprovement& w) {
    BYTE bits = 0;
    for (std::size_t s = 0; s < 2; ++s)
        if (w.guns[s] != w.sourceGuns[s]) bits = static_cast<BYTE>(bits | (1u << s));
    return bits;
}

// The larger of the two fixed guns by rank (0 none, 8 the heaviest of the menu).
int gunSize(WORD type) {
    const int base = aircraftGunBase();
    int size = 0;
    for (WORD s = 0; s < 2; ++s)
        if (const WORD stored = getUDwpNo(type, s); stored != 0) size = std::max(size, base - stored + 10);
    return size;
}

// For an empty slot this returns the "none" label. Otherwise it returns the name of armament
// stored - 1 followed by the formatted count.
std::string weaponText(WORD type, WORD slot) {
    const WORD stored = getUDwpNo(type, slot);
    if (stored == 0) return sj("なし");
    char name[kArmamentNameBufferSize] = {};
    getWDsName(static_cast<WORD>(stored - 1), name);
    char count[16];
    std::snprintf(count, sizeof count, sj("×%d"), getUDwpNum(type, slot));
    return std::string(name) + count;
}

// The performance rows of one type, in the dialog's order.
std::vector<std::string> performanceOf(WORD type) {
    std::vector<std::string> rows;
    char text[64];
    // The buffer is shared by every call, so each row is copied into the vector as soon as it is
    // formatted.
    auto add = [&](const char* utf8, unsigned v) {
        std::snprintf(text, sizeof text, sj(utf8), v);
        rows.emplace_back(text);
    };
    add("%u", static_cast<unsigned>(gunSize(type)));
    // The speed is held in tenths; 4235 is shown as "423.5km/h".
    const WORD speed = getUDspMax(type, 8);
    std::snprintf(text, sizeof text, "%4u.%ukm/h", speed / 10u, speed % 10u);
    rows.emplace_back(text);
    const WORD fuel = getUDnFPoint(type);
    // A range of 0xFFFF is shown as the infinity text rather than as a number.
    if (fuel == 0xFFFF)
        rows.emplace_back(sj("∞浬"));
    else
        add("%5u浬", fuel);
    add("%u", getUDavoid(type));
    add("%u", getUDendurance(type));
    add("%u秒/4000m", getUDspClass(type, 0));
    add("%u秒/4000m", getUDspClass(type, 1));
    add("%um", getUDmaxClass(type));
    rows.push_back(weaponText(type, 0));
    rows.push_back(weaponText(type, 1));
    add("%u", getUDscAir(type));
    add("%u", getUDscWat(type));
    add("%u", getUDscUnd(type));
    add("%uＰ", getUDnCPoint(type));
    // paintDialog indexes these rows by its 14 labels, so the rows must stay 14 and keep the same
    // order.
    return rows;
}

// Draws the labels, the source values and the candidate values, then the item boxes (coloured
// chosen, offered or unavailable) and the two buttons.
void paintDialog(const ImproveDialog& d) {
    static constexpr std::array<const char*, 14> kLabels{
        "機銃サイズ", "最大速力",   "航続距離",   "機動性",   "耐久力",     "上昇速度",   "下降速度",
        "最大高度",   "固定武装１", "固定武装２", "対空索敵", "対水上索敵", "対水中索敵", "生産コスト"};
    fillBox(0, 0, kDialogWidth, kDialogHeight, kPanel);
    drawBevelFrame(2, 2, kDialogWidth - 3, kDialogHeight - 3, kPanelDark, kPanelLight);
    drawText(8, 4, sj("元型機種"), kPaletteWhite);
    const BYTE* name = pgetUDsName(d.work.source);
    if (name != nullptr) drawTextN(88, 4, reinterpret_cast<const char*>(name), kHighlight, kUnitNameSize);
    const auto before = performanceOf(d.work.source);
    const auto after = performanceOf(d.work.slot);
    for (std::size_t r = 0; r < kLabels.size(); ++r) {
        const int y = 24 + 16 * static_cast<int>(r);
        drawTextAlt(8, y + 2, sj(kLabels[r]), kPaletteWhite);
        drawTextAlt(80, y + 2, before[r].c_str(), kPaletteWhite);
        // The comparison is on the formatted text, so a change that formats the same is drawn
        // plain.
        drawTextAlt(176, y + 2, after[r].c_str(), before[r] == after[r] ? kPaletteWhite : kHighlight);
    }
    for (int i = 0; i < kImproveItemCount; ++i) {
        const int y = kItemTop + kItemStep * i;
        const bool offered = (d.work.offer & (1u << i)) != 0;
        const bool chosen = (d.work.chosen & (1u << i)) != 0;
        fillBox(kItemLeft, y, kItemWidth, 16, chosen ? kHighlight : offered ? 0x02400000 : 0x02404040);
        drawFrame(kItemLeft, y, kItemLeft + kItemWidth - 1, y + 15, offered ? kPaletteWhite : kPanelFill);
        drawText(kItemLeft, y, sj(kItemLabels[static_cast<std::size_t>(i)]),
                 chosen    ? kPanelBlack
                 : offered ? kPaletteWhite
                           : kPanelFill);
    }
    for (int b = 0; b < 2; ++b) {
        const int x = kItemLeft + 52 * b;
        fillBox(x, kButtonTop, 44, 24, 0x02C0C0C0);
        drawBevelFrame(x, kButtonTop, x + 43, kButtonTop + 23, kPanelLight, kPanelDark);
        drawText(x + 6, kButtonTop + 4, sj(b == 0 ? "実行" : "取消"), kPanelBlack);
    }
}

// Only offered items get a spot, with the item index as its id, so unoffered boxes cannot be
// clicked. The button spots follow with their own ids. The spots are built only in onInit; none of
// the dialog's handlers change offer.
void setSpots(ImproveDialog& d) {
    d.spots.clear();
    auto add = [&](int x, int y, int w, int h, int id) {
        HotSpot s{};
        setHotSpot(&s, x, y, w, h, kInvertedSpot, id, 0, 0, 0);
        d.spots.push_back(s);
    };
    for (int i = 0; i < kImproveItemCount; ++i)
        if ((d.work.offer & (1u << i)) != 0) add(kItemLeft, kItemTop + kItemStep * i, kItemWidth, 16, i);
    add(kItemLeft, kButtonTop, 44, 24, kImproveCarryOut);
    add(kItemLeft + 52, kButtonTop, 44, 24, kImproveCancel);
}

void gameNotice(HWND parent, const char* cp932) {
    NoticeDesc notice{-1, -1, 0, cp932, kPaletteWhite, kDialogPanel, 1};
    showNotice(parent, &notice);
}

int gameName(HWND parent, char* buffer) {
    InputNameDesc input{
        -1, -1, 0, buffer, static_cast<std::uint16_t>(kUnitNameChars), sj("兵器名称入力(全角１０文字まで)")};
    return inputName(parent, &input);
}

int gameYesNo(HWND parent, const char* cp932) {
    YesNoDesc ask{-1, -1, 0, cp932, kPaletteWhite, kDialogPanel};
    return confirmYesNo(parent, &ask);
}

// Used whenever setImprovePrompts has installed no override.
constexpr ImprovePrompts kGamePrompts{
    .name = gameName,
    .notice = gameNotice,
    .yesNo = gameYesNo,
};

const ImprovePrompts& prompts() {
    return gPrompts != nullptr ? *gPrompts : kGamePrompts;
}

// sj converts the literal before it reaches the prompt, which takes converted text.
void showNoticeText(HWND parent, const char* utf8) {
    prompts().notice(parent, sj(utf8));
}

// Cancel drops the candidate and ends the dialog with 0. Carry out ends it with its result unless
// that result is -1. Gun items choose from a nine-line menu; the other items toggle. Either way
// the candidate is rebuilt and the whole dialog repainted.
void runItem(ImproveDialog& d, int id) {
    if (id == kImproveCancel) {
        dropAircraftImprovement(d.work);
        EndDialog(d.window, 0);
        return;
    }
    if (id == kImproveCarryOut) {
        const int made = carryOutAircraftImprovement(d.window, d.work);
        if (made == -1) return; // back to the dialog
        d.result = made;
        EndDialog(d.window, made);
        return;
    }
    if (id == 0 || id == 1) {
        const int line = selectTextMenu(d.window, 368, 128,
                                        {"57mm機関砲", "40mm機関砲", "30mm機関砲", "25mm機関砲", "20mm機関砲",
                                         " 13mm機銃", "12.7mm機銃", " 7.7mm機銃", "   なし"},
                                        10);
        // An out-of-range line, such as a negative one, is ignored by chooseImprovementGun, so the
        // gun stays as it was.
        chooseImprovementGun(d.work, id, line);
    } else {
        toggleImprovementItem(d.work, id);
    }
    rebuildImprovedType(d.work);
    // The full repaint draws over any inverted spot, so none is tracked as highlighted.
    d.underPointer = -1;
    InvalidateRect(d.window, nullptr, FALSE);
}

// Bounds are inclusive and the first matching spot wins; the result is -1 when no spot contains
// the point.
int spotAt(const ImproveDialog& d, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    for (const HotSpot& s : d.spots)
        if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) return s.id;
    return -1;
}

void onInit(HWND dialog, ImproveDialog& d) {
    // The pointer is stored first so that every later message can find the state.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&d));
    d.window = dialog;
    registerPalWindow(dialog);
    POINT at{kDialogLeft, kDialogTop};
    // The position is relative to the main window's client area when that window exists; otherwise
    // it is taken as screen coordinates.
    if (mainWindow() != nullptr) ClientToScreen(mainWindow(), &at);
    placeDialog(dialog, at.x, at.y, kDialogWidth, kDialogHeight, 0x01 | 0x02 | 0x10);
    setSpots(d);
}

INT_PTR improveProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        onInit(dialog, *reinterpret_cast<ImproveDialog*>(lParam));
        return TRUE;
    }
    // Before WM_INITDIALOG, and after WM_DESTROY clears the pointer, this is null and the message
    // is left unhandled.
    auto* d = reinterpret_cast<ImproveDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (d == nullptr) return FALSE;
    switch (message) {
    case WM_PAINT: {
        // Painting removes any inverted spot, so tracking restarts from none.
        d->underPointer = -1;
        PalettePaint scope(dialog);
        paintDialog(*d);
        return TRUE;
    }
    // Background erasing is suppressed; paintDialog fills the whole panel itself.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_MOUSEMOVE: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        PaletteDrawing drawing(dialog);
        d->underPointer =
            trackHotSpot(static_cast<int>(d->spots.size()), d->spots.data(), point, 0, 0, d->underPointer);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
        if (const int id = spotAt(*d, lParam); id >= 0) runItem(*d, id);
        return TRUE;
    // A right click, IDCANCEL and closing the window all cancel, which drops the candidate slot.
    case WM_RBUTTONDOWN:
        runItem(*d, kImproveCancel);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) runItem(*d, kImproveCancel);
        return TRUE;
    case WM_CLOSE:
        runItem(*d, kImproveCancel);
        return TRUE;
    case WM_DESTROY:
        unregisterPalWindow(dialog);
        // Clearing the pointer keeps late messages away from the ImproveDialog, which is gone once
        // openImproveWeapon returns.
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        return TRUE;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

// The list screen: the backdrop, its caption and the national points on the status line.
void drawListScreen(HWND parent) {
    char line[32];
    std::snprintf(line, sizeof line, sj("国力Ｐ%8d"), static_cast<int>(getCDcPoint(0)));
    setCursorLine(kCursorStatusLine, line);
    setCursorLineColor(kPaletteWhite);
    notifyCursorLines();
    getMemDC(0);
    // The backdrop bitmap is deleted straight after the blit. If it fails to load, the screen is
    // filled black instead.
    HBITMAP backdrop = loadBitmapFile(loadResString(kBackdropName));
    if (backdrop != nullptr) {
        blitBitmap(0, 0, backdrop, 0, 0, kScreenWidth, kScreenHeight);
        DeleteObject(backdrop);
    } else {
        fillBox(0, 0, kScreenWidth, kScreenHeight, kPanelBlack);
    }
    drawShadowText(16, 8, sj("航空機の改良"));
    releaseMemDC(0);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
}

// drawAircraftRows casts the desc back to this type, which holds only because chooseAircraft
// passes an AircraftMenu.
struct AircraftMenu : LineMenuDesc {
    const std::vector<WORD>* types = nullptr;
};

constexpr int kMenuRows = 10;
constexpr HotSpot kMenuRow{0, 0, 159, 15, 1, 0, 0, 0, 0};

void paintAircraftMenu(LineMenuDesc* desc) {
    fillRectTiled(0, 0, desc->width, desc->height, 0);
    drawText(8, 4, sj("改良対象航空機"), kPaletteWhite);
    drawBevelFrame(7, 23, 168, 24 + 16 * kMenuRows, kPanelDark, kPanelLight);
}

void drawAircraftRows(LineMenuDesc* desc, int current) {
    const auto* menu = static_cast<AircraftMenu*>(desc);
    for (int r = 0; r < kMenuRows; ++r) {
        const int y = 24 + 16 * r;
        fillBox(8, y, 160, 16, r == current ? kHighlight : kPanel);
        drawLine(8, y + 15, 167, y + 15, 0x02FF0000);
        const int row = menu->firstRow + r;
        // Rows past the end are still filled and ruled, so the box stays complete when the list is
        // short.
        if (row >= menu->totalRows) continue;
        if (const BYTE* name = pgetUDsName((*menu->types)[static_cast<std::size_t>(row)]))
            drawTextN(8, y, reinterpret_cast<const char*>(name), kPaletteWhite, kUnitNameSize);
    }
}

// Returns an index into types, or -1 when the menu is cancelled or returns a value out of range.
int chooseAircraft(HWND parent, const std::vector<WORD>& types) {
    AircraftMenu menu{};
    menu.x = menu.y = -1;
    menu.width = 200;
    menu.height = 32 + 16 * kMenuRows;
    menu.rowHeight = 16;
    menu.visibleRows = kMenuRows;
    menu.totalRows = static_cast<std::uint16_t>(types.size());
    menu.paint = paintAircraftMenu;
    menu.drawItems = drawAircraftRows;
    menu.rowX = 8;
    menu.firstRowY = 24;
    menu.spotsPerRow = 1;
    menu.rowTemplate = &kMenuRow;
    menu.scrollX = 176;
    menu.scrollY = 24;
    menu.types = &types;
    const int chosen = selectLineMenu(parent, &menu, nullptr);
    return chosen >= 0 && chosen < static_cast<int>(types.size()) ? chosen : -1;
}

} // namespace

// Scans types below kFirstUserType in order. It keeps those that exist, are marked improvable,
// have country value 0 and have evolution value 1.
std::vector<WORD> listImprovableAircraft() {
    std::vector<WORD> types;
    for (WORD t = 0; t < kFirstUserType && types.size() < kMaxListed; ++t) {
        if (checkUDexistence(t) == 0 || checkUDimprov(t) == 0) continue;
        if (getUDfCountry(t) != 0 || checkUDevolution(t) != 1) continue;
        types.push_back(t);
    }
    return types;
}

BYTE improvementOfferMask(WORD type) {
    BYTE offer = kOfferAlways;
    const WORD sPoints = getCDsPoint(0);
    // With 500 S points and an entry value of 400, 500 >= 400 + 60, so the engine is offered. 500
    // >= 480 also offers radar, unless the air search value equals kNoRadarSearch.
    if (sPoints >= static_cast<DWORD>(getUDnEnter(type)) + kEngineMargin) offer |= kImproveEngine;
    if (sPoints >= kRadarSPoints && getUDscAir(type) != kNoRadarSearch) offer |= kImproveRadar;
    // The jammer needs status bit 0x02 of country 0 set and the type's bit 0x08 clear.
    if ((getCDstatus2(0) & 0x02) != 0 && (getUDelect(type) & 0x08) == 0) offer |= kImproveJammer;
    // A slot holding a fixed armament of its own cannot change its gun.
    for (WORD s = 0; s < 2; ++s)
        if (!slotTakesGun(type, s)) offer = static_cast<BYTE>(offer & ~(1u << s));
    return offer;
}

DWORD improvementCost(BYTE chosen) {
    DWORD cost = 0;
    for (std::size_t i = 0; i < kCosts.size(); ++i)
        if ((chosen & (1u << i)) != 0) cost += kCosts[i];
    return cost;
}

// Returns false with work untouched when no free slot exists. Otherwise it resets work so chosen
// is 0 and copies the source into the slot, so both columns start equal.
bool beginAircraftImprovement(AircraftImprovement& work, WORD source) {
    const WORD slot = findFreeImproveType();
    if (slot == kNoFreeUnitType) return false;
    work = AircraftImprovement{};
    work.source = source;
    work.slot = slot;
    for (WORD s = 0; s < 2; ++s)
        work.sourceGuns[s] = work.guns[s] = getUDwpNo(source, s);
    work.offer = improvementOfferMask(source);
    copyUnitAirImprov(slot, source);
    return true;
}

void chooseImprovementGun(AircraftImprovement& work, int slot, int menuLine) {
    if (slot < 0 || slot > 1 || menuLine < 0 || menuLine > kImproveNoGun) return;
    if ((work.offer & (1u << slot)) == 0) return;
    work.guns[static_cast<std::size_t>(slot)] =
        menuLine == kImproveNoGun ? WORD{0} : static_cast<WORD>(aircraftGunBase() + menuLine + 2);
    // Only the two gun bits are recomputed; the other chosen bits are kept.
    work.chosen = static_cast<BYTE>((work.chosen & ~(kImproveGun1 | kImproveGun2)) | chosenGunBits(work));
}

void toggleImprovementItem(AircraftImprovement& work, int item) {
    // Only items 2 and above that are offered can be toggled; the gun bits change only through
    // chooseImprovementGun.
    if (item < 2 || item >= kImproveItemCount || (work.offer & (1u << item)) == 0) return;
    work.chosen = static_cast<BYTE>(work.chosen ^ (1u << item));
}

void rebuildImprovedType(const AircraftImprovement& work) {
    // Each rebuild starts from a fresh copy of the source, so an item toggled off leaves no trace.
    copyUnitAirImprov(work.slot, work.source);
    int points = getUDnCPoint(work.source);
    for (WORD s = 0; s < 2; ++s) {
        if ((work.chosen & (1u << s)) == 0) continue;
        improvUDAgun(work.slot, work.source, s, work.guns[s]);
        points += improvUDAgunCPoint(work.slot, work.source, s);
    }
    if ((work.chosen & kImproveEngine) != 0) improvUDAengine(work.slot);
    if ((work.chosen & kImproveBullet) != 0) improvUDAbullet(work.slot);
    if ((work.chosen & kImproveRadar) != 0) improvUDAuntiair(work.slot);
    if ((work.chosen & kImproveJammer) != 0) improvUDAchef(work.slot);
    // The cost starts from the source's cost plus each chosen gun's change and is clamped to
    // 1..65535; a source cost of 120 with a change of -150 gives 1.
    improvUDAnCPoint(work.slot, static_cast<WORD>(std::clamp(points, 1, 0xFFFF)));
}

void dropAircraftImprovement(AircraftImprovement& work) {
    // Only a slot in the improved range is freed. The slot is then set to kNoFreeUnitType, so a
    // second drop does nothing.
    if (work.slot >= kFirstImprovedType && work.slot <= kLastImprovedType) killUnitAirImprov(work.slot);
    work.slot = kNoFreeUnitType;
}

int completeAircraftImprovement(AircraftImprovement& work, const char* name) {
    const DWORD cost = improvementCost(work.chosen);
    // If nothing is chosen or points are short, this returns 0 and changes nothing. It otherwise
    // rebuilds once more so the stored type matches chosen.
    if (work.chosen == 0 || cost > getCDcPoint(0)) return 0;
    rebuildImprovedType(work);
    improvUDAsName(work.slot, name);
    setCDcPoint(0, getCDcPoint(0) - cost);
    setUDnEnter(work.slot, kImprovedEntry);
    return 1;
}

int openImproveWeapon(HWND parent, WORD type) {
    ImproveDialog d;
    // Without a free slot only a notice is shown, and the result is 0.
    if (!beginAircraftImprovement(d.work, type)) {
        showNoticeText(parent, "これ以上兵器を改良できません");
        return 0;
    }
    const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kImproveDialog), parent, improveProc,
                                           reinterpret_cast<LPARAM>(&d));
    // -1 means the dialog could not be run; the candidate slot is freed before the game is
    // aborted.
    if (result == -1) {
        dropAircraftImprovement(d.work);
        abortGameOnError();
    }
    // This is 1 only after completeAircraftImprovement succeeds, and it stays 0 on cancel.
    return d.result;
}

int openImproveAircraft(HWND parent) {
    closeStrMapView();
    resizeClientArea(parent, kScreenWidth, kScreenHeight);
    drawListScreen(parent);
    const std::vector<WORD> types = listImprovableAircraft();
    if (types.empty()) {
        showNoticeText(parent, "改良できる航空機はありません");
        return 0;
    }
    // Cancelling the list returns 0 and a completed improvement returns 1. Any other outcome
    // redraws the list and reopens the menu on the same types.
    for (;;) {
        const int row = chooseAircraft(parent, types);
        if (row < 0) return 0;
        if (openImproveWeapon(parent, types[static_cast<std::size_t>(row)]) == 1) return 1;
        drawListScreen(parent);
    }
}

void setImprovePrompts(const ImprovePrompts* p) {
    gPrompts = p;
}

int carryOutAircraftImprovement(HWND parent, AircraftImprovement& work) {
    if (work.chosen == 0) {
        // Nothing chosen: the candidate goes, as on "取消", so that its slot is free again and its
        // source can still be improved.
        dropAircraftImprovement(work);
        return 0;
    }
    // The buffer is 2 * kUnitNameChars + 2 bytes, and at most 2 * kUnitNameChars bytes of the
    // source name are copied, so the last two bytes stay zero.
    std::array<char, 2 * kUnitNameChars + 2> name{};
    if (const BYTE* source = pgetUDsName(work.source))
        std::memcpy(name.data(), source, std::min<std::size_t>(kUnitNameSize, 2 * kUnitNameChars));
    // -1 keeps the dialog open with the candidate intact, as do the point check and a "no" answer
    // below.
    if (prompts().name(parent, name.data()) != 1) return -1;
    const DWORD cost = improvementCost(work.chosen);
    // The cost is checked here after naming so the player gets a notice;
    // completeAircraftImprovement checks it again before deducting.
    if (cost > getCDcPoint(0)) {
        showNoticeText(parent, "改良する為の国力ポイントが足りません");
        return -1;
    }
    char question[96];
    std::snprintf(question, sizeof question, sj("改良に%u国力ポイントを消費します。よろしいですか"),
                  static_cast<unsigned>(cost));
    if (prompts().yesNo(parent, question) != 1) return -1;
    return completeAircraftImprovement(work, name.data());
}
