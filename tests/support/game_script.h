// The whole game run headless with a script of input, as `qorv --headless --script` runs it: the
// script is written as run.txt into its folder (where its shots go too), the game's own entry runs
// it to the end, and the run's log is written as run.log beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/game_date.h"
#include "platform/win/types.h"
#include "support/golden_pictures.h"

namespace qorv::test {

struct GameScriptRun {
    bool scheduled = false; // false: the script did not parse (log holds why)
    int exitCode = -1;
    std::string log;
    bool messageBoxes = false; // a message box was shown
};

// A game started from the opening screen keeps the main window where the opening screen put it
// (640 x 400 in the middle of the 1280 x 1024 desktop): its client area starts at (128, 147) of
// the desktop, whatever size the map or the battle gives it afterwards.
inline constexpr int kGameClientLeft = 128;
inline constexpr int kGameClientTop = 147;

// The main window's outer rectangle on the desktop of a game whose window the opening screen
// placed, for a client area of the size (640 x 400 on the strategic map of a new game).
RECT gameMainWindowRect(SIZE client);

// Script lines from start-up to the opening screen: the opening movie plays over the main window,
// which it puts at the desktop's top-left corner, until a click on it (left of where the window goes
// back to, so that the pointer rests off the game); the opening screen follows. Every script that
// starts at the opening screen begins with these, directly or through the lines below.
inline const std::string kOpeningMovieClick = "click 60 120\n";
inline const std::string kOpeningLines = "wait 500\n" + kOpeningMovieClick + "wait 500\n";

// Script lines for a day start that ends the player's operation (an empty plan, as a new game and
// the prepared saves have, counts as done): Return on the staffs' spoken words, then the first item
// (the army's) of the proposals' menu, which stands at (464, 160) of the client area of a window the
// opening screen placed; then the wait for the map.
inline const std::string kOperationEndLines = "key Return\nwait 500\nclick 677 355\nwait 1500\n";

// The main menu's lines (as AutoPlayer::useMainMenu plays them after its click on the caption): the
// game menu's second line, 正規ｹﾞｰﾑ; the file menu's first line (load), third (save) and last (quit).
inline constexpr const char* kRegularGameMenuItemLines = "key Alt+G\nwait 100\nkey Down\nkey Return\n";
inline constexpr const char* kLoadMenuItemLines = "key Alt+F\nwait 100\nkey Return\n";
inline constexpr const char* kSaveMenuItemLines = "key Alt+F\nwait 100\nkey Down\nkey Return\n";
inline constexpr const char* kQuitMenuItemLines = "key Alt+F\nwait 100\nkey Up\nkey Return\n";

// Script lines that start a new regular game from start-up: the game menu's second line and the
// wait for the first day, whose start shows the day's events and then ends the empty opening
// operation.
inline const std::string kNewRegularGameMenuLines = kOpeningLines + kRegularGameMenuItemLines + "wait 1500\n";
// The same with the operation's end answered, and the wait for the first day's map.
inline const std::string kNewRegularGameLines = kNewRegularGameMenuLines + kOperationEndLines;

// Script lines that open the production command's dialogs on the strategic map of a game whose
// window the opening screen placed: 生産 is the factory picture of the command bar, and its menu
// has " 艦船", "航空機" and " 師団" 24 pixels apart.
inline const std::string kProductionMenuLines = "click 498 159\nwait 300\n";
inline const std::string kShipDialogLines = kProductionMenuLines + "click 532 211\nwait 500\n";
inline const std::string kAirDialogLines = kProductionMenuLines + "click 532 235\nwait 500\n";
inline const std::string kDivisionDialogLines = kProductionMenuLines + "click 532 259\nwait 500\n";

// Script lines that open the ship-design mode on the strategic map of a game whose window the
// opening screen placed: 開発 on the command bar, its " 艦船設計", and 確認 on the notice of the
// designs that remain.
inline const std::string kShipDesignModeLines = "click 460 160\nwait 300\nclick 546 223\nwait 800\n"
                                                "click 513 338\nwait 300\n";

// Script lines that quit a game on the strategic map through the file menu's last line and the
// question's yes.
inline const std::string kQuitFromMapLines = "key Alt+F\nwait 100\nkey Up\nkey Return\nwait 300\n"
                                             "click 414 350\nwait 300\n";

// Script lines that load save slot 1 from the opening screen (640 x 400 in the middle of the
// 1280 x 1024 desktop): the file menu's first line, the slot, the question's yes and the notice's
// button.
inline const std::string kOpeningScreenLoadSlotOneLines = "key Alt+F\nwait 100\nkey Return\nwait 300\n"
                                                          "click 499 314\nwait 300\nclick 415 352\nwait 300\n"
                                                          "click 513 338\n";
// The same from start-up.
inline const std::string kLoadSlotOneLines = kOpeningLines + kOpeningScreenLoadSlotOneLines;

// Script lines that save into slot 2 through the file menu's third line from the strategic map of a
// loaded game (its window where the opening screen put it): the slot, the question's yes and the
// notice's button.
inline constexpr const char* kSaveSlotTwoLines = "key Alt+F\nwait 100\nkey Down\nkey Return\nwait 300\n"
                                                 "click 498 340\nwait 300\nclick 415 352\nwait 300\n"
                                                 "click 513 338\nwait 300\n";

// Copies a save into slot 1 ("USER01.KTQ") of the saves folder `dst` (made when missing), where the
// load lines above find it once QORV_DSTPATH names that folder; the empty text when done, else why
// not.
std::string putInSlotOne(const std::filesystem::path& save, const std::filesystem::path& dst);

// Gives the player of the game in memory an operation with days left (the defence of his capital),
// as a game some days in has: the day starts a test runs through then end no operation and bring
// no proposals.
void keepPlayerOperationRunning();
// The same for a save file: loaded, given the operation and saved again in place; the empty text
// when done, else why not. The modules are left as a fresh process has them.
std::string keepPlayerOperationRunningIn(const std::filesystem::path& save);

// The start seed of a run's draws unless its `beforeRun` fixes another with fixStartSeed (the game
// reseeds at start-up, so a plain setRandomSeed there does not last).
inline constexpr std::uint32_t kDefaultScriptSeed = 1;

// `beforeRun` is called once the script is scheduled, just before the game starts, for a test's own
// seams. The run keeps its settings in qorv.ini in its folder, made afresh for each run.
GameScriptRun runGameScript(const std::string& script, const std::filesystem::path& folder,
                            const std::function<void()>& beforeRun = {});

// The shots a script took into its folder, in the order named; a shot that is missing or not of the
// whole 1280 x 1024 desktop is reported as a failure of the calling test (and comes back empty).
std::vector<ArgbPicture> readDesktopShots(const std::filesystem::path& folder,
                                          const std::vector<std::string>& names);

// The desktop pixel of a map cell (x in the low half, y in the high) on the map view of a game
// whose window the opening screen placed, the view's top-left pixel and size given, when the cell
// lies well inside the view (two cells from its top and left, four from its right and bottom).
bool cellOnGameView(DWORD cell, const WORD view[2], SIZE viewSize, POINT& out);

// Save files equal byte for byte but for the header's stamp of the local time they were written at;
// the first difference is named.
void expectSameSave(const std::filesystem::path& a, const std::filesystem::path& b);

// The loaded game stands on the expected day (its time of day is not compared).
void expectGameDay(const GameDate& expected);

} // namespace qorv::test
