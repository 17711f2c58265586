// The options dialog: the "Enviroment" settings of the ini file as check boxes and radio buttons,
// with two small dialogs for the weather marker's place and the update unit of the strategic day.
// Every setting is written back when the dialog closes; music, supply lines, search ranges and the
// weather marker also take effect at once.
#pragma once

#include "Class/window_object.h"
#include "shell/window_placement.h"

inline constexpr int kOptionDialog = 195;
inline constexpr int kWeatherPosDialog = 116;
inline constexpr int kUpdateUnitDialog = 232;

// The client area: the settings of the strategic and tactical views fill the top 180 pixels, the
// message pause and speed rows the 60 below them.
inline constexpr int kOptionClientWidth = 448;
inline constexpr int kOptionClientHeight = 240;

// Control ids of the options dialog.
namespace option_item {
inline constexpr int kMusic = 1006;
inline constexpr int kSoundEffects = 1007;
inline constexpr int kEnemyFight = 1008;
inline constexpr int kSupport = 1009;
inline constexpr int kScout = 1010;
inline constexpr int kWeatherButton = 1011;
inline constexpr int kUpdateButton = 1012;
inline constexpr int kStrMessPause = 1013;
inline constexpr int kStrMessSpeed = 1014; // to 1016
inline constexpr int kRealFight = 11017;   // to 11020
inline constexpr int kReport = 1020;       // to 1022
inline constexpr int kGameSpeed = 1023;    // to 1025, never shown
inline constexpr int kFollowFight = 1026;  // 1027 keeps the view
inline constexpr int kTacMessSpeed = 1028; // to 1030
inline constexpr int kTacMessPause = 1031;
} // namespace option_item

inline constexpr int kUpdateUnitFirst = 1216; // to 1219

// Where the options dialog's items lie in its client area.
extern const DlgItemRow kOptionItemRows[];
extern const int kOptionItemRowCount;

// Each runs its dialog modally over the parent; a dialog that cannot be made ends the game.
void openOptionDialog(HWND parent);
void openWeatherPosDialog(HWND parent);
void openUpdateUnitDialog(HWND parent);

// Store the check box of the options dialog at once and, on the strategic map, redraw the map.
void applySupportMode(WindowObject& dialog);
void applyScoutMode(WindowObject& dialog);
