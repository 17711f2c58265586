// The main window's menu bar (menu 1000) and the functions that enable and grey its items.
#pragma once

#include "platform/win/types.h"

inline constexpr int kMainMenuId = 1000;

// Command ids of the menu.
enum MainMenuCommand : UINT {
    kCmdOpenGame = 40002,
    kCmdSaveGame = 40003,
    kCmdExercise = 40005,
    kCmdShipTest = 40006,
    kCmdStrHq = 40011,
    kCmdStrInfo = 40012,
    kCmdStrResult = 40013,
    kCmdStrList = 40014,
    kCmdBgmTest = 40015,
    kCmdOptions = 40020,
    kCmdRegularGame = 40023,
    kCmdWeaponTable = 40025,
    kCmdHelpContents = 40026,
    kCmdHelpSearch = 40027,
    kCmdHelpOnHelp = 40028,
    kCmdHardStart = 40029,
    kCmdEasyStart = 40030,
    kCmdMainMenu = 40031,
    kCmdCampaign1 = 40032,
    kCmdCampaign2 = 40033,
    kCmdCampaign3 = 40034,
    kCmdCampaign4 = 40035,
    kCmdExtraGame = 30000,
    kCmdGuide = 30001,
    kCmdAbout = 1111,
    kCmdQuit = 1113,
};

// Sets the menu of the main window for the current game mode; the first call also appends the
// extra game and the guide.
void setupMainMenu();
// 1 enables the five menus of the bar; anything else greys them.
void enableMenuBar(int flag);
// 1 greys the game-starting commands; anything else enables them.
void enableGameMenu(int flag);
void enableStrategicMenu(int flag);
void disableMainMenu();
