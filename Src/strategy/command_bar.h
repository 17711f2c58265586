// The command bar along the top of the main window (a toolbar of 22 pictogram buttons from bitmap
// 211, 28 pixels high) and the floating button (window slot 11) that mirrors its resume or update
// button so that it can be pressed while dialogs disable the rest of the bar.
//
// Bar modes pick which buttons are shown and enabled: 0 and 3 the tactical battle, 1 a target
// choice, 2 and 4 to 9 the strategic map's phases.
#pragma once

#include "platform/win/types.h"

inline constexpr int kCommandBarId = 211;
inline constexpr int kCommandBarHeight = 28;
inline constexpr int kCommandBarButtons = 22;
inline constexpr int kCommandBarEntries = 28; // the buttons and six separators

// The buttons' commands (WM_COMMAND ids), their one home; the main window's modes take them.
// In a battle (bar modes 0 and 3):
inline constexpr WORD kCmdTacScale = 107;      // 視野
inline constexpr WORD kCmdTacTroop = 109;      // 航空
inline constexpr WORD kCmdTacFacilities = 111; // 施設
inline constexpr WORD kCmdTacResume = 114;     // 再開
inline constexpr WORD kCmdTacHq2 = 150;        // 全体
inline constexpr WORD kCmdTacList = 151;       // リスト
inline constexpr WORD kCmdTacSurrender = 152;  // 降伏
inline constexpr WORD kCmdTacPause = 153;      // the running battle's pause, on the floating button only
// A target choice (bar mode 1), on the battle map and on the strategic map:
inline constexpr WORD kCmdTargetHq = 123;     // 全体
inline constexpr WORD kCmdTargetDecide = 124; // 決定
// The strategic map's phases (bar modes 2 and 4 to 9):
inline constexpr WORD kCmdStrMapHq = 115;        // 全体
inline constexpr WORD kCmdStrMapList = 116;      // リスト
inline constexpr WORD kCmdStrOperations = 117;   // 作戦
inline constexpr WORD kCmdStrDiplomacy = 118;    // 外交
inline constexpr WORD kCmdStrDeploy = 119;       // 生産
inline constexpr WORD kCmdStrDesign = 120;       // 開発
inline constexpr WORD kCmdStrPolicy = 121;       // 政策
inline constexpr WORD kCmdStrResume = 122;       // 更新
inline constexpr WORD kCmdStrPersonnel = 143;    // 人事
inline constexpr WORD kCmdStrIntelligence = 144; // 諜報
inline constexpr WORD kCmdStrEndTurn = 154;      // ends the turn when the day goes phase by phase
// A scouting choice on the strategic map (bar mode 5):
inline constexpr WORD kCmdScoutHq = 136; // 全体

// Messages of the floating button: clear its pressed flag; take a command (lParam); move to its
// place for that command.
inline constexpr UINT kMsgFloatRelease = 1098;
inline constexpr UINT kMsgFloatCommand = 1099;
inline constexpr UINT kMsgFloatPlace = 1100;

// Makes the bar on the first call, then shows and enables its buttons for the mode and gives the
// floating button the last shown of kCmdTacResume, kCmdTacPause, kCmdStrResume and kCmdStrEndTurn.
void refreshCommandBar(int mode);
// Answers the bar's tool-tip request (WM_NOTIFY, TTN_NEEDTEXT) with the button's text.
void getCommandBarTip(HWND window, WPARAM wParam, LPARAM lParam);
// Deletes the bar's bitmap, destroys the bar and hides the floating button.
void closeCommandBar();
// Fits the bar to the main window's client width and puts the floating button back on it.
void resizeCommandBar();
// Between the update (kCmdStrResume) and end-of-turn (kCmdStrEndTurn) buttons: which 1 shows the
// end of the turn.
void swapBarButtonsA(int which);
// Between the resume (kCmdTacResume) and pause (kCmdTacPause) buttons: which 1 shows the resume,
// and the floating button takes the one shown, under every StrategyTurn setting.
void swapBarButtonsB(int which);
// Enables or disables the floating button only: the bar itself follows its owner.
void enableCommandBar(int flag);

// The bar window, null while there is none.
HWND getCommandBar();

LRESULT floatButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
