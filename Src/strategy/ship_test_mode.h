// The ship performance test (game mode 4): one ship type for the player against one for the
// computer in a tactical battle of their own, on the test game "taiman". Either ship is one of the
// four major powers' types or one of the player's designs; a new design can be made, or one
// deleted, without leaving the test, and every such change is written to the test data file at
// once. The mode's handler is shipTestHandler (strategy/game_modes.h).
#pragma once

#include <vector>

#include "platform/win/messages.h"
#include "platform/win/window.h"

// The steps of the mode, posted to the main window: the player's ship, the computer's ship, and
// the question whether to test again.
inline constexpr UINT kMsgTestPlayerShip = WM_USER + 33;
inline constexpr UINT kMsgTestEnemyShip = WM_USER + 34;
inline constexpr UINT kMsgTestAgain = WM_USER + 35;

// Dialog 192: whose ship comes from where.
inline constexpr int kShipSourceDialog = 192;
inline constexpr int kShipSourceWidth = 376;
inline constexpr int kShipSourceHeight = 112;
// Its answers.
inline constexpr int kOwnDesignSource = 0;
inline constexpr int kExistingShipSource = 1;

// The test game's file of designs, written after every new design and every deletion.
inline constexpr const char* kShipTestDataFile = "taiman.ktq";
inline constexpr WORD kNoShipChosen = 65535;

// What the test needs of the game above the strategic map: the test game set up, the game saved,
// and the battle of two ship types started (kMsgTestBattleDone comes back when it ends).
struct ShipTestServices {
    int (*loadTaimanScenario)();
    int (*saveAllData)(const char* fileName);
    void (*setupTestBattle)(WORD playerType, WORD enemyType);
};
void setShipTestServices(const ShipTestServices& services);

// The windows and menus the test asks in, replaceable so that a test can answer them. Null (or a
// null member) puts the real ones back.
struct ShipTestDialogs {
    // Dialog 192 for side 0 (the player) or 1 (the computer): kOwnDesignSource,
    // kExistingShipSource or -1.
    int (*chooseSource)(HWND window, int side);
    // The own-design, retest and country menus: the item chosen, or -1.
    int (*ownDesignMenu)(HWND window);
    int (*retestMenu)(HWND window);
    int (*countryMenu)(HWND window);
    // The ship list: the type chosen, or kNoShipChosen.
    WORD (*shipList)(HWND window, const std::vector<WORD>& types);
    // The deletion asked: 1 yes.
    int (*confirmDelete)(HWND window);
    // The test screen drawn over the main window.
    void (*drawScreen)(HWND window);
};
void setShipTestDialogsForTest(const ShipTestDialogs* dialogs);

// The ship types of a country the list offers, in type order: its surface ships and submarines,
// without fast transports or types that enter later unless the developer key is held.
std::vector<WORD> shipTestCandidates(WORD country);
// The player's designs that exist, in type order.
std::vector<WORD> shipTestOwnDesigns();

// The type chosen for the player's side.
WORD shipTestPlayerType();

// The title screen of the side modes: the main menu for the mode, a 640 × 400 client area with the
// plan picture and the caption (cp932) shadowed at its top left.
void drawModeTitleScreen(HWND window, const char* caption);
// WM_WINDOWPOSCHANGING of a side mode: the size is forced back to a 640 × 400 client unless letPass
// is set (the window was just restored from an icon), which lets this one change through and is
// cleared.
void keepModeClientSize(HWND window, WINDOWPOS* pos, BYTE& letPass);

// Dialog 192 as the player answers it, and the ship list with its own painters.
int runShipSourceDialog(HWND window, int side);
WORD runShipList(HWND window, const std::vector<WORD>& types);
