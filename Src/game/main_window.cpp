#include "game/main_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Class/window_handles.h"
#include "battleui/tactical_side_windows.h"
#include "command/strategic_side_windows.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "flow/national_power_setup.h"
#include "flow/weapon_detail.h"
#include "game/game_modes.h"
#include "game/options_dialog.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/media/win_help.h"
#include "platform/sys/cp932.h"
#include "platform/win/common_controls.h"
#include "platform/win/controls_button.h"
#include "platform/win/controls_static.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bgm_test_dialog.h"
#include "shell/bitmap_files.h"
#include "shell/cd_music.h"
#include "shell/data_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/notices.h"
#include "shell/opening_movie.h"
#include "shell/palette.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"
#include "shipyard/design_requests.h"
#include "strategy/command_bar.h"
#include "strategy/day_cycle.h"
#include "strategy/main_menu.h"
#include "strategy/main_mode.h"
#include "strategy/map_marks.h"
#include "strategy/opening_screen.h"
#include "strategy/status_windows.h"

const char* gameTitle() {
    return sj("蒼海の盤 ―太平洋戦線一九四一―");
}

const char* gameMakerName() {
    return sj("Qorv 制作室");
}

const char* gameVersion() {
    return QORV_VERSION;
}

namespace {

// Configuration, set once at start-up: no reset clears it.
GameFileCommands gFileCommands{};

const char* gameVersionText() {
    static const std::string text = std::string("ver.") + gameVersion();
    return text.c_str();
}

const DialogTemplateRegistration kAboutTemplate{[] {
    DialogTemplate t;
    t.id = kAboutDialogId;
    t.caption = sj("ﾊﾞｰｼﾞｮﾝ情報");
    t.width = 320;
    t.height = 150;
    const DWORD text = WS_VISIBLE | SS_CENTER;
    t.items.push_back({"STATIC", -1, gameTitle(), text, 0, 10, 16, 300, 18});
    t.items.push_back({"STATIC", -1, gameMakerName(), text, 0, 10, 42, 300, 18});
    t.items.push_back({"STATIC", -1, gameVersionText(), text, 0, 10, 68, 300, 18});
    t.items.push_back({"BUTTON", 1, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 120, 106, 80, 26});
    return t;
}()};

// The child windows every mode shares, made once the main window exists.
void createSharedWindows(HWND window) {
    const DWORD popupStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;
    setWindowHandle(1, CreateWindowExA(0, getWindowClassName(1), "", popupStyle, 0, 0, 0, 0, window, nullptr,
                                       gInstance, nullptr));
    setWindowHandle(10, CreateWindowExA(0, getWindowClassName(10), "", popupStyle, 0, 0, 0, 0, window,
                                        nullptr, gInstance, nullptr));
    setWindowHandle(11, CreateWindowExA(WS_EX_TRANSPARENT, getWindowClassName(11), "", WS_POPUP, 0, 0, 0, 0,
                                        window, nullptr, gInstance, nullptr));
}

// The files the game cannot start without: the palette, the shared pictures and the opening
// picture. One that cannot be opened goes to the disk error box, named once a try: retry looks for
// it again, abort or ignore end the game. One that opens but is damaged is named once, by its reader
// or else by the manifest; the game then ends with its fatal message, as on any failed start.
bool readStartUpFiles(HWND window) {
    if (!loadGamePalette()) return false;
    createBackBitmap(window);
    return loadCommonBitmaps() && holdOpeningBack();
}

LRESULT onCreate(HWND window) {
    registerPalWindow(window);
    if (!readStartUpFiles(window)) abortGameOnError();
    gFont16 = createFixedFont(16);
    gFont12 = createFixedFont(12);
    loadMainCursors();
    createSharedWindows(window);
    return 0;
}

void onPaint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = beginPalPaint(window, &paint);
    WORD size[2] = {};
    getMainClientSize(size);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, gBackBitmap);
    // The back buffer carries gGameColors already: the copy needs no colour table of its own.
    BitBlt(dc, 0, 0, size[0], size[1], memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    endPalPaint(window, &paint);
}

// The paint copies the back buffer over the whole client whenever the buffer covers it: erasing
// the client with the class brush first would only be painted over.
bool paintCoversClient(HWND window) {
    if (gBackBitmap == nullptr) return false;
    BITMAP bitmap{};
    if (GetObjectA(gBackBitmap, sizeof bitmap, &bitmap) == 0) return false;
    RECT client{};
    GetClientRect(window, &client);
    WORD size[2] = {};
    getMainClientSize(size);
    const LONG width = std::min<LONG>(bitmap.bmWidth, size[0]);
    const LONG height = std::min<LONG>(std::abs(bitmap.bmHeight), size[1]);
    return width >= client.right && height >= client.bottom;
}

void onClose(HWND window) {
    enableCommandBar(0);
    const std::string question = std::string(gameTitle()) + sj("を終了していいですか");
    YesNoDesc desc{-1, -1, 0, question.c_str(), kDialogText, kDialogPanel};
    if (confirmYesNo(window, &desc) == 1) PostMessageA(window, kMsgEndProgram, 0, 0);
    enableCommandBar(1);
}

template <typename Handle> void deleteAndClear(Handle& handle) {
    if (handle) {
        DeleteObject(handle);
        handle = nullptr;
    }
}

void onDestroy(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    // Only a place the next start would keep: never one with the caption off the desktop.
    const POINT at = keepCaptionOnDesktop(POINT{r.left, r.top}, r.right - r.left);
    rememberIniInt("WINDOW", "MAINPOSX", at.x);
    rememberIniInt("WINDOW", "MAINPOSY", at.y);
    if (!IsIconic(window) && gMainMode != 0) {
        WORD view[2] = {};
        getMapViewPixelSize(view);
        rememberIniInt("WINDOW", "MAINSTRCW", view[0]);
        rememberIniInt("WINDOW", "MAINSTRCH", view[1]);
    }
    freeCommonBitmaps();
    deleteAndClear(gBackBitmap);
    deleteAndClear(gPalette);
    deleteAndClear(gFont16);
    deleteAndClear(gFont12);
    unregisterPalWindow(window);
    PostQuitMessage(0);
}

// Asked before a command leaves a running game.
bool modeChangeAllowed(HWND window) {
    return gMainMode == 0 || confirmModeChange(window) == 1;
}

int loadedGameMode() {
    return checkUDfGlobal(ProgressFlag::Exercise) == 1 ? 5 : 1;
}

void openSavedGame(HWND window) {
    if (!modeChangeAllowed(window) || gFileCommands.loadGame(window) != 1) return;
    if (gMainMode == 1)
        postModeChange(loadedGameMode(), 1);
    else if (gMainMode == 2)
        PostMessageA(window, kMsgEndBattle, 0, 0);
    else
        PostMessageA(window, kMsgSetMode, static_cast<WPARAM>(loadedGameMode()), 1);
}

// Into the mode from the one running: the strategic map leaves through postModeChange, a battle
// is closed first.
void switchToMode(HWND window, int mode) {
    if (gMainMode == 1) {
        postModeChange(mode, 0);
        return;
    }
    if (gMainMode == 2) SendMessageA(window, kMsgBattleLeave, 0, 0);
    PostMessageA(window, kMsgSetMode, static_cast<WPARAM>(mode), 0);
}

void startSideMode(HWND window, int mode) {
    if (!modeChangeAllowed(window)) return;
    switchToMode(window, mode);
}

void toggleStatusWindow(int which) {
    static void (*const kStr[])() = {toggleStrHq, toggleStrInfo, toggleStrResult, toggleStrList};
    static void (*const kTac[])() = {toggleTacHq, toggleTacInfo, toggleTacResult, toggleTacList};
    (gMainMode == 1 ? kStr : kTac)[which]();
}

void returnToMenu(HWND window) {
    if (confirmReturnToMenu(window) != 1) return;
    if (gMainMode == 1)
        postModeChange(0, 1);
    else if (gMainMode == 2)
        PostMessageA(window, kMsgBattleToMenu, 0, 0);
}

// The manual is a page of the data tree shown by the desktop's browser. Where it cannot be shown,
// the player is told which file to open, or that the page is not there (the game plays on without
// it).
void openManual(HWND window, const char* helpFile, UINT command, std::uintptr_t data) {
    if (WinHelpA(window, helpFile, command, data)) return;
    const std::string page = platform::helpPagePath(helpFile, command);
    const bool there = platform::helpPageExists(page);
    const std::string text =
        sj(there ? "マニュアルを開けませんでした。\nブラウザで次のファイルを開いてください。\n"
                 : "マニュアルを開けませんでした。\n次のファイルがありません。\n") +
        utf8ToCp932(page);
    MessageBoxA(window, text.c_str(), sj("ヘルプ"), MB_OK | MB_ICONEXCLAMATION);
}

// The command and, for the dialogs, the wrapping that keeps the resume button out of reach.
template <typename Action> void runWrapped(Action action, HWND window) {
    enableCommandBar(0);
    action(window);
    enableCommandBar(1);
}

void onCommand(HWND window, WORD id) {
    switch (id) {
    case kCmdOpenGame:
        runWrapped(openSavedGame, window);
        break;
    case kCmdSaveGame:
        runWrapped([](HWND w) { gFileCommands.saveGame(w); }, window);
        break;
    case kCmdExercise:
        runWrapped([](HWND w) { startSideMode(w, 5); }, window);
        break;
    case kCmdShipTest:
        runWrapped([](HWND w) { startSideMode(w, 4); }, window);
        break;
    case kCmdStrHq:
        runWrapped([](HWND) { toggleStatusWindow(0); }, window);
        break;
    case kCmdStrInfo:
        runWrapped([](HWND) { toggleStatusWindow(1); }, window);
        break;
    case kCmdStrResult:
        runWrapped([](HWND) { toggleStatusWindow(2); }, window);
        break;
    case kCmdStrList:
        runWrapped([](HWND) { toggleStatusWindow(3); }, window);
        break;
    case kCmdBgmTest:
        runWrapped(openBGMTestDialog, window);
        break;
    case kCmdOptions:
        runWrapped(openOptionDialog, window);
        break;
    case kCmdWeaponTable:
        runWrapped(openWeaponDetailFromMenu, window);
        break;
    case kCmdHelpContents:
        runWrapped([](HWND w) { openManual(w, getHelpFileName(), HELP_FINDER, 0); }, window);
        break;
    case kCmdHelpSearch:
        runWrapped(
            [](HWND w) {
                openManual(w, getHelpFileName(), HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(""));
            },
            window);
        break;
    case kCmdHelpOnHelp:
        runWrapped([](HWND w) { openManual(w, getHelpFileName(), HELP_HELPONHELP, 0); }, window);
        break;
    case kCmdGuide:
        runWrapped([](HWND w) { openManual(w, getGuideFileName(), HELP_CONTENTS, 0); }, window);
        break;
    case kCmdMainMenu:
        runWrapped(returnToMenu, window);
        break;
    case kCmdAbout:
        runWrapped(
            [](HWND w) {
                DialogBoxParamA(gInstance, MAKEINTRESOURCEA(kAboutDialogId), w, aboutDialogProc, 0);
            },
            window);
        break;
    case kCmdQuit:
        SendMessageA(window, WM_CLOSE, 0, 0);
        break;
    case kCmdEasyStart:
        startNewGame(window, 0);
        break;
    case kCmdRegularGame:
        startNewGame(window, 1);
        break;
    case kCmdHardStart:
        startNewGame(window, 3);
        break;
    case kCmdCampaign1:
        startNewGame(window, 4);
        break;
    case kCmdCampaign2:
        startNewGame(window, 5);
        break;
    case kCmdCampaign3:
        startNewGame(window, 6);
        break;
    case kCmdCampaign4:
        startNewGame(window, 7);
        break;
    case kCmdExtraGame:
        startNewGame(window, 8);
        break;
    default:
        break;
    }
}

// The mode byte is set first so that the resent message reaches that mode's handler. When that
// mode is already the current one, its handler has just left the message: sending it again would
// only come back here without end.
LRESULT resendInMode(HWND window, BYTE mode, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gMainMode == mode) return 0;
    gMainMode = mode;
    return SendMessageA(window, message, wParam, lParam);
}

} // namespace

LRESULT mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GameModeHandler handler = gameModeHandler(gMainMode)) {
        int handled = 0;
        const LRESULT result = handler(window, message, wParam, lParam, &handled);
        if (handled == 1) return result;
    }
    switch (message) {
    case WM_CREATE:
        return onCreate(window);
    case WM_ERASEBKGND:
        if (paintCoversClient(window)) return 1;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT:
        onPaint(window);
        return 0;
    case WM_CLOSE:
        onClose(window);
        return 0;
    case WM_DESTROY:
        onDestroy(window);
        return 0;
    case WM_NOTIFY:
        if (lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_NEEDTEXTA)
            getCommandBarTip(window, wParam, lParam);
        return 0;
    case WM_QUERYNEWPALETTE: {
        HDC dc = GetDC(window);
        HPALETTE old = SelectPalette(dc, gPalette, FALSE);
        const UINT changed = realizeGamePalette(dc);
        SelectPalette(dc, old, FALSE);
        ReleaseDC(window, dc);
        if (changed) repaintAllWindows();
        return 0;
    }
    case WM_PALETTECHANGED:
        return onPaletteChanged(window, message, wParam, lParam);
    case WM_MOVE:
        // The floating button is a window of its own over the command bar: it goes with the window.
        if (HWND button = getWindowHandle(11)) SendMessageA(button, kMsgFloatPlace, 0, 0);
        return 0;
    case WM_COMMAND:
        onCommand(window, LOWORD(wParam));
        return 0;
    case kMsgSetMode:
        gMainMode = static_cast<BYTE>(wParam);
        SendMessageA(window, kMsgModeEnter, wParam, lParam);
        return 0;
    case kMsgStartUp:
        playOpeningMovie(window);
        PostMessageA(window, kMsgSetMode, 0, 0);
        return 0;
    case kMsgEndProgram:
        DestroyWindow(window);
        return 0;
    case kMsgDesignDone:
    case kMsgOpenMapView:
    case kMsgBattleDone:
        return resendInMode(window, 1, message, wParam, lParam);
    case kMsgDesignRequest: {
        const LRESULT result = resendInMode(window, 1, message, wParam, lParam);
        completeDesignRequest();
        return result;
    }
    case kMsgTestDesignDone:
    case kMsgTestBattleDone:
        return resendInMode(window, 4, message, wParam, lParam);
    case kMsgExerciseBattleDone:
        return resendInMode(window, 5, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void setGameFileCommands(const GameFileCommands& commands) {
    gFileCommands = commands;
}

void startNewGame(HWND window, int scenario) {
    runWrapped(
        [scenario](HWND w) {
            if (!modeChangeAllowed(w)) return;
            // A scenario that did not load has been reported and left the running game as it was:
            // the player stays where the command was given instead of playing on with half a new game.
            if (!gFileCommands.newGame(scenario)) return;
            if (scenario == 8) showNationalPowerSetup(w);
            setStrNewGameFlag();
            switchToMode(w, 1);
        },
        window);
}

INT_PTR aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        registerPalWindow(dialog);
        // Over the middle of the main window, where it covers neither the menu bar nor the command
        // bar.
        RECT r{};
        GetWindowRect(dialog, &r);
        placeDialog(dialog, 0, 0, r.right - r.left, r.bottom - r.top, kPlaceCentredOnParent);
        return 1;
    }
    case WM_DESTROY:
        unregisterPalWindow(dialog);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 1;
    case WM_COMMAND:
        if (wParam == 1) EndDialog(dialog, 0);
        return 1;
    case WM_QUERYNEWPALETTE:
        onQueryNewPalette(dialog, message, wParam, lParam);
        return 0;
    case WM_PALETTECHANGED:
        onPaletteChanged(dialog, message, wParam, lParam);
        return 1;
    default:
        return 0;
    }
}
