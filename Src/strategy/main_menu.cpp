/*
 * Builds the main window's menu bar from a template registered at static start and sets its items
 * for the current game mode. setupMainMenu reads gMainMode: 0 is treated as the opening, and 1 or
 * 2 as a game running. In every other mode the mode-bound commands are greyed, apart from Quit. On
 * its first call for a menu it appends the extra game and guide items. While a game runs, it
 * checks the four window commands from the settings. The other functions grey or enable groups of
 * commands around work that must not be interrupted, and they act on whatever menu the main window
 * holds.
 */
#include "strategy/main_menu.h"

#include <cstring>

#include "Class/window_handles.h"
#include "platform/sys/cp932.h"
#include "platform/win/accelerators.h"
#include "platform/win/input.h"
#include "platform/win/menus.h"
#include "platform/win/window.h"
#include "shell/settings.h"
#include "strategy/main_window.h"
#include "strategy/status_windows.h"

namespace {

MenuTemplateItem item(const char* utf8, UINT id, UINT flags = 0) {
    return MenuTemplateItem{sj(utf8), id, flags, {}};
}
MenuTemplateItem separator() {
    return MenuTemplateItem{"", 0, MF_SEPARATOR, {}};
}
MenuTemplateItem popup(const char* utf8, std::vector<MenuTemplateItem> items) {
    return MenuTemplateItem{sj(utf8), 0, 0, std::move(items)};
}

MenuTemplate mainMenuTemplate() {
    MenuTemplate t;
    t.id = kMainMenuId;
    t.items = {
        popup("ﾌｧｲﾙ(&F)", {item("ｹﾞｰﾑを開く(&O)", kCmdOpenGame), separator(), item("保存(&S)", kCmdSaveGame),
                           separator(), item("軍事演習", kCmdExercise), item("艦船性能実験", kCmdShipTest),
                           item("BGMﾃｽﾄ", kCmdBgmTest), separator(), item("ﾒｲﾝﾒﾆｭｰへ戻る", kCmdMainMenu),
                           separator(), item("終了(&X)", kCmdQuit)}),
        popup("ｹﾞｰﾑ(&G)", {popup("開戦準備", {item("易しい", kCmdEasyStart), item("難しい", kCmdHardStart)}),
                           item("正規ｹﾞｰﾑ", kCmdRegularGame), item("オストレル大和", kCmdCampaign1),
                           item("オストレルアメリカ", kCmdCampaign2), item("南洋資源戦役", kCmdCampaign3),
                           item("北方航路戦役", kCmdCampaign4)}),
        popup("ｳｨﾝﾄﾞｳ(&W)",
              {item("全体マップ", kCmdStrHq), item("情報", kCmdStrInfo), item("戦歴", kCmdStrResult),
               item("リスト", kCmdStrList), separator(), item("兵器性能表", kCmdWeaponTable)}),
        popup("ｵﾌﾟｼｮﾝ(&O)", {item("ｵﾌﾟｼｮﾝ", kCmdOptions)}),
        popup("ﾍﾙﾌﾟ(&H)", {item("目次(&C)", kCmdHelpContents), item("キーワードで検索(&S)", kCmdHelpSearch),
                           separator(), item("ヘルプの使い方(&H)", kCmdHelpOnHelp), separator(),
                           item("このゲームについて", kCmdAbout)}),
    };
    return t;
}

// The template is built and registered once, when static objects are constructed.
const MenuTemplateRegistration kMainMenuRegistration{mainMenuTemplate()};

// The program's keys: F1 the help contents, Ctrl+S saving, Ctrl+O opening a game. The message loop
// does not translate them; they are kept with the program's resources for its windows to use.
const AcceleratorRegistration kAppAccel{AcceleratorTemplate{0,
                                                            "AppAccel",
                                                            {ACCEL{FVIRTKEY, VK_F1, kCmdHelpContents},
                                                             ACCEL{FVIRTKEY | FCONTROL, 'S', kCmdSaveGame},
                                                             ACCEL{FVIRTKEY | FCONTROL, 'O', kCmdOpenGame}}}};

// Positions follow the template's popup order: game is the second menu, help the fifth, and the
// bar holds five in all.
constexpr int kGameMenuPosition = 1;
constexpr int kHelpMenuPosition = 4;
constexpr int kMenuBarItems = 5;

// kCmdExtraGame is listed too; before appendExtras adds it, EnableMenuItem finds no such item and
// changes nothing.
constexpr UINT kNewGameCommands[] = {kCmdEasyStart, kCmdRegularGame, kCmdHardStart, kCmdCampaign1,
                                     kCmdCampaign2, kCmdCampaign3,   kCmdCampaign4, kCmdExtraGame};
// The order must match kStatusWindowKeys, since checkWindowCommands pairs them by index.
constexpr UINT kWindowCommands[] = {kCmdStrHq, kCmdStrInfo, kCmdStrResult, kCmdStrList};

HMENU mainMenu() {
    return GetMenu(mainWindow());
}

void setCommand(HMENU menu, UINT id, bool enabled) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// The "開戦準備" submenu is item 0 of the game menu.
void setPrepareSubmenu(HMENU menu, bool enabled) {
    // The prepare submenu has no command id, so it is reached by its position in the game menu.
    EnableMenuItem(GetSubMenu(menu, kGameMenuPosition), 0,
                   MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

void setNewGameCommands(HMENU menu, bool enabled) {
    setPrepareSubmenu(menu, enabled);
    for (UINT id : kNewGameCommands)
        setCommand(menu, id, enabled);
}

void appendExtras(HMENU menu) {
    HMENU game = GetSubMenu(menu, kGameMenuPosition);
    AppendMenuA(game, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(game, MF_STRING, kCmdExtraGame, sj("お・ま・け"));
    HMENU help = GetSubMenu(menu, kHelpMenuPosition);
    AppendMenuA(help, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(help, MF_STRING, kCmdGuide, sj("平和への手引き"));
}

void checkWindowCommands(HMENU menu) {
    // Four keys, one for each entry of kWindowCommands.
    for (int i = 0; i < 4; ++i) {
        char value[80] = {};
        // A missing key reads as "FALSE"; any other value gives a check mark.
        readIniString("WINDOW", kStatusWindowKeys[i], "FALSE", value, sizeof(value));
        CheckMenuItem(menu, kWindowCommands[i],
                      MF_BYCOMMAND | (std::strcmp(value, "FALSE") == 0 ? MF_UNCHECKED : MF_CHECKED));
    }
}

} // namespace

void setupMainMenu() {
    HMENU menu = mainMenu();
    if (!menu) return;
    // Appended once per menu: the bar keeps them through every later mode change.
    if (GetMenuState(menu, kCmdExtraGame, MF_BYCOMMAND) == static_cast<UINT>(-1)) appendExtras(menu);
    const BYTE mode = gMainMode;
    const bool opening = mode == 0;
    const bool running = mode == 1 || mode == 2;
    setCommand(menu, kCmdOpenGame, opening || running);
    setCommand(menu, kCmdSaveGame, running);
    setCommand(menu, kCmdExercise, opening || running);
    setCommand(menu, kCmdShipTest, opening || running);
    setCommand(menu, kCmdBgmTest, opening);
    setCommand(menu, kCmdMainMenu, running);
    setCommand(menu, kCmdQuit, true);
    // This call only enables the prepare submenu, in the opening or a running game; otherwise it
    // keeps whatever state it already had.
    if (opening || running) setPrepareSubmenu(menu, true);
    for (UINT id : kNewGameCommands)
        setCommand(menu, id, opening || running);
    setCommand(menu, kCmdWeaponTable, running);
    for (UINT id : kWindowCommands)
        setCommand(menu, id, running);
    // Check marks are refreshed only while a game runs.
    if (running) checkWindowCommands(menu);
    DrawMenuBar(mainWindow());
}

void enableMenuBar(int flag) {
    HMENU menu = mainMenu();
    for (int i = 0; i < kMenuBarItems; ++i)
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (flag == 1 ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(mainWindow());
}

void enableGameMenu(int flag) {
    HMENU menu = mainMenu();
    // The flag is the reverse of enableMenuBar's: 1 greys, and any other value enables.
    const bool enabled = flag != 1;
    for (UINT id : {kCmdMainMenu, kCmdOpenGame, kCmdSaveGame, kCmdExercise, kCmdShipTest})
        setCommand(menu, id, enabled);
    setNewGameCommands(menu, enabled);
}

void enableStrategicMenu(int flag) {
    HMENU menu = mainMenu();
    const bool enabled = flag != 1;
    for (UINT id : {kCmdOpenGame, kCmdSaveGame, kCmdExercise, kCmdShipTest, kCmdMainMenu})
        setCommand(menu, id, enabled);
    setNewGameCommands(menu, enabled);
    for (UINT id : kWindowCommands)
        setCommand(menu, id, enabled);
    // Quit and the weapon table stay enabled whatever the flag.
    setCommand(menu, kCmdQuit, true);
    setCommand(menu, kCmdWeaponTable, true);
}

void disableMainMenu() {
    HMENU menu = mainMenu();
    // Unlike the functions above, this one also greys Quit, the music test and the weapon table.
    for (UINT id : {kCmdOpenGame, kCmdSaveGame, kCmdExercise, kCmdShipTest, kCmdBgmTest, kCmdMainMenu,
                    kCmdQuit, kCmdWeaponTable})
        setCommand(menu, id, false);
    setNewGameCommands(menu, false);
    for (UINT id : kWindowCommands)
        setCommand(menu, id, false);
}
