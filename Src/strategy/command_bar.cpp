#include "strategy/command_bar.h"

#include <array>

#include "Class/window_handles.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/tactical_troop_table.h"
#include "data/troop_status.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"

namespace {

// Mode sets as bits: bit n = bar mode n.
constexpr WORD modes(std::initializer_list<int> list) {
    WORD bits = 0;
    for (int m : list)
        bits = static_cast<WORD>(bits | (1u << m));
    return bits;
}

constexpr WORD kBattle = modes({0, 3});
constexpr WORD kMapPhases = modes({2, 4, 6, 7, 8, 9});
constexpr WORD kMapOrders = modes({2, 6, 8, 9});

struct BarButton {
    int id;
    const char* tip; // UTF-8; null for none
    WORD shown;
    WORD enabled;
    bool separatorAfter;
};

// In bar order: the k-th button shows picture k of bitmap 211.
constexpr std::array<BarButton, kCommandBarButtons> kButtons = {{
    {kCmdTacScale, "視野", kBattle, kBattle, false},
    {kCmdTacHq2, "全体", kBattle, kBattle, false},
    {kCmdTacList, "リスト", kBattle, kBattle, false},
    {kCmdTacFacilities, "施設", kBattle, modes({0}), true},
    {kCmdTacTroop, "航空", kBattle, modes({0}), false},
    {kCmdTacSurrender, "降伏", kBattle, kBattle, true},
    {kCmdTacResume, "再開", kBattle, kBattle, false},
    {kCmdTacPause, nullptr, 0, 0, false},
    {kCmdTargetHq, "全体", modes({1}), modes({1}), true},
    {kCmdTargetDecide, "決定", modes({1}), modes({1}), false},
    {kCmdStrMapHq, "全体", kMapPhases, kMapPhases, false},
    {kCmdStrMapList, "リスト", kMapPhases, kMapPhases, true},
    {kCmdStrPolicy, "政策", kMapPhases, kMapOrders, false},
    {kCmdStrPersonnel, "人事", kMapPhases, kMapOrders, false},
    {kCmdStrOperations, "作戦", kMapPhases, kMapOrders, false},
    {kCmdStrDiplomacy, "外交", kMapPhases, kMapOrders, false},
    {kCmdStrIntelligence, "諜報", kMapPhases, kMapOrders, true},
    {kCmdStrDesign, "開発", kMapPhases, kMapOrders, false},
    {kCmdStrDeploy, "生産", kMapPhases, kMapOrders, true},
    {kCmdStrResume, "更新", modes({2, 4, 8, 9}), modes({2, 4}), false},
    {kCmdStrEndTurn, nullptr, modes({6, 7}), modes({6, 7}), false},
    {kCmdScoutHq, "全体", modes({5}), modes({5}), false},
}};

constexpr int kBarBitmap = 211;
constexpr int kImageWidth = 32;
constexpr int kImageHeight = 16;
// The toolbar puts a 3-pixel border around each image.
constexpr int kButtonWidth = kImageWidth + 7;
constexpr int kButtonHeight = kImageHeight + 6;
constexpr int kFloatWidth = 40;
constexpr int kFloatHeight = 22;

HWND gBar = nullptr;
HBITMAP gBarBitmap = nullptr;
// The floating button's mirrored command (0 none) and whether the player holds it down.
int gFloatCommand = 0;
bool gFloatPressed = false;
const StateReset kStateReset(ResetStage::Windows, [] {
    closeCommandBar();
    gFloatCommand = 0;
    gFloatPressed = false;
});

HWND floatButton() {
    return getWindowHandle(11);
}

int clientWidth() {
    RECT r{};
    GetClientRect(mainWindow(), &r);
    return r.right - r.left;
}

int buttonIndex(int id) {
    for (std::size_t k = 0; k < kButtons.size(); ++k)
        if (kButtons[k].id == id) return static_cast<int>(k);
    return -1;
}

void setButton(int id, bool shown, bool enabled) {
    SendMessageA(gBar, TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELONG(shown ? FALSE : TRUE, 0));
    SendMessageA(gBar, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELONG(enabled ? TRUE : FALSE, 0));
}
void enableButton(int id, bool enabled) {
    SendMessageA(gBar, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELONG(enabled ? TRUE : FALSE, 0));
}

void floatTo(int command) {
    HWND button = floatButton();
    if (button == nullptr) return;
    SendMessageA(button, kMsgFloatCommand, 0, command);
    SendMessageA(button, kMsgFloatPlace, 0, 0);
    ShowWindow(button, SW_SHOWNOACTIVATE);
}

bool makeBar() {
    gBar = createToolbar(mainWindow(), kCommandBarId, clientWidth(), kCommandBarHeight);
    if (gBar == nullptr) return false;
    SendMessageA(gBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(gBar, TB_SETBITMAPSIZE, 0, MAKELONG(kImageWidth, kImageHeight));
    SendMessageA(gBar, TB_SETBUTTONSIZE, 0, MAKELONG(kButtonWidth, kButtonHeight));
    gBarBitmap = LoadBitmapA(gInstance, MAKEINTRESOURCEA(kBarBitmap));
    if (gBarBitmap != nullptr) {
        TBADDBITMAP images{nullptr, reinterpret_cast<UINT_PTR>(gBarBitmap)};
        SendMessageA(gBar, TB_ADDBITMAP, kCommandBarButtons, reinterpret_cast<LPARAM>(&images));
    }
    std::array<TBBUTTON, kCommandBarEntries> entries{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < kButtons.size(); ++k) {
        entries[n++] =
            TBBUTTON{static_cast<int>(k), kButtons[k].id, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
        if (kButtons[k].separatorAfter) entries[n++] = TBBUTTON{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0};
    }
    SendMessageA(gBar, TB_ADDBUTTONSA, n, reinterpret_cast<LPARAM>(entries.data()));
    ShowWindow(gBar, SW_SHOW);
    return true;
}

// Some troop of the player on the battle map has not entered it yet: the air command can send it.
bool playerHasTroopsToEnter() {
    for (WORD i = 0; i < getTTTtroopCount(); ++i) {
        WORD country = 0;
        WORD troop = 0;
        getTTTtroop(i, &country, &troop);
        if (country == 0 && checkTDnonEnter(country, troop)) return true;
    }
    return false;
}

bool beforeWarOpens() {
    GameDate date{};
    getUDdate(&date);
    return date.year < 16 || (date.year == 16 && date.month < 12);
}

// The two buttons of a pair share one place on the bar. Outside the phase-by-phase turn, `which`
// 1 shows the first and hides the second (0 the other way) and the floating button follows; turn by
// phase, only the second is enabled or (which 1) disabled.
// A running battle can be paused only through the floating button (its pause is on no bar mode), so the
// battle's pair swaps this way under every setting.
void swapPair(int first, int second, int which, bool everySetting = false) {
    if (gBar == nullptr) return;
    if (everySetting || getStrategyTurn() != 0) {
        const int shown = which == 1 ? first : second;
        const int hidden = which == 1 ? second : first;
        setButton(shown, true, true);
        setButton(hidden, false, false);
        floatTo(shown);
    } else {
        enableButton(second, which != 1);
    }
}

// The floating button is drawn as the bar button it covers: the picture of its command on a
// raised (or, held down, sunken) face.
void paintFloatButton(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT r{0, 0, kFloatWidth, kFloatHeight};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &r, face);
    DeleteObject(face);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = gFloatPressed ? 0 : GetSysColor(COLOR_BTNSHADOW);
    const COLORREF topLeft = gFloatPressed ? dark : light;
    const COLORREF bottomRight = gFloatPressed ? light : dark;
    // The edges as lines, in this order: the upright ones own the corners.
    auto edge = [dc](RECT line, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    };
    edge(RECT{0, 0, kFloatWidth, 1}, topLeft);
    edge(RECT{0, kFloatHeight - 1, kFloatWidth, kFloatHeight}, bottomRight);
    edge(RECT{0, 0, 1, kFloatHeight}, topLeft);
    edge(RECT{kFloatWidth - 1, 0, kFloatWidth, kFloatHeight}, bottomRight);
    const int k = buttonIndex(gFloatCommand);
    if (gBarBitmap != nullptr && k >= 0) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, gBarBitmap);
        const int shift = gFloatPressed ? 1 : 0;
        BitBlt(dc, (kFloatWidth - kImageWidth) / 2 + shift, (kFloatHeight - kImageHeight) / 2 + shift,
               kImageWidth, kImageHeight, source, k * kImageWidth, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(window, &ps);
}

} // namespace

HWND getCommandBar() {
    return gBar;
}

void refreshCommandBar(int mode) {
    if (gBar == nullptr && !makeBar()) return;
    const WORD bit = static_cast<WORD>(mode >= 0 && mode < 16 ? 1u << mode : 0);
    // Each button's state is worked out whole and set once: a button enabled and then disabled
    // again would repaint the bar for nothing.
    const bool noAir = (mode == 0 && !playerHasTroopsToEnter()) || checkUDfGlobal(ProgressFlag::ShipTest);
    const bool noOperations = mode == 2 && beforeWarOpens();
    const bool noBattleCommands = checkUDfGlobal(ProgressFlag::ShipTest);
    int floating = 0;
    for (const BarButton& b : kButtons) {
        const bool shown = (b.shown & bit) != 0;
        bool enabled = shown && (b.enabled & bit) != 0;
        if ((b.id == kCmdTacTroop && noAir) || (b.id == kCmdStrOperations && noOperations) ||
            ((b.id == kCmdTacFacilities || b.id == kCmdTacSurrender) && noBattleCommands))
            enabled = false;
        setButton(b.id, shown, enabled);
        if (shown && (b.id == kCmdTacResume || b.id == kCmdTacPause || b.id == kCmdStrResume ||
                      b.id == kCmdStrEndTurn))
            floating = b.id;
    }
    UpdateWindow(gBar);
    if (floating != 0) {
        floatTo(floating);
    } else if (HWND button = floatButton()) {
        // No button of this mode floats: a hidden floating button cannot send a command the bar
        // no longer offers.
        ShowWindow(button, SW_HIDE);
        gFloatCommand = 0;
    }
}

void getCommandBarTip(HWND, WPARAM, LPARAM lParam) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    if (info == nullptr) return;
    const int k = buttonIndex(static_cast<int>(info->hdr.idFrom));
    const char* tip = k >= 0 && kButtons[static_cast<std::size_t>(k)].tip != nullptr
                          ? sj(kButtons[static_cast<std::size_t>(k)].tip)
                          : "";
    info->hinst = gInstance;
    info->lpszText = const_cast<char*>(tip);
}

void closeCommandBar() {
    if (gBar != nullptr) DestroyWindow(gBar);
    gBar = nullptr;
    if (gBarBitmap != nullptr) DeleteObject(gBarBitmap);
    gBarBitmap = nullptr;
    if (HWND button = floatButton()) ShowWindow(button, SW_HIDE);
}

void resizeCommandBar() {
    if (gBar != nullptr) MoveWindow(gBar, 0, 0, clientWidth(), kCommandBarHeight, TRUE);
    if (HWND button = floatButton()) SendMessageA(button, kMsgFloatPlace, 0, 0);
}

void swapBarButtonsA(int which) {
    swapPair(kCmdStrEndTurn, kCmdStrResume, which);
}

void swapBarButtonsB(int which) {
    swapPair(kCmdTacResume, kCmdTacPause, which, true);
}

void enableCommandBar(int flag) {
    if (HWND button = floatButton()) EnableWindow(button, flag ? TRUE : FALSE);
}

LRESULT floatButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kMsgFloatCommand:
        gFloatCommand = static_cast<int>(lParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case kMsgFloatPlace: {
        // The update and end-of-turn buttons share one place on the bar, the resume and pause
        // buttons another: the end-of-turn button floats where the update button does, not over the
        // diplomacy and intelligence buttons.
        const bool updatePlace = gFloatCommand == kCmdStrResume || gFloatCommand == kCmdStrEndTurn;
        POINT at{updatePlace ? 398 : 250, 4};
        ClientToScreen(mainWindow(), &at);
        MoveWindow(window, at.x, at.y, kFloatWidth, kFloatHeight, TRUE);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case kMsgFloatRelease:
        gFloatPressed = false;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        if (gFloatCommand == 0) return 0;
        PostMessageA(gBar, TB_PRESSBUTTON, static_cast<WPARAM>(gFloatCommand), MAKELONG(TRUE, 0));
        SetCapture(window);
        gFloatPressed = true;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != window) return 0;
        ReleaseCapture();
        gFloatPressed = false;
        InvalidateRect(window, nullptr, FALSE);
        PostMessageA(gBar, TB_PRESSBUTTON, static_cast<WPARAM>(gFloatCommand), MAKELONG(FALSE, 0));
        PostMessageA(mainWindow(), WM_COMMAND, static_cast<WPARAM>(gFloatCommand), 0);
        // The press activated the button: the keyboard (the menu's Alt keys) goes back to the game.
        SetFocus(mainWindow());
        return 0;
    case WM_PAINT:
        paintFloatButton(window);
        return 0;
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(window, message, wParam, lParam);
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
