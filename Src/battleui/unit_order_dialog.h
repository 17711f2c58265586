// The unit order dialog of the battle (template 159, "部隊情報"): a click on one of the player's
// units opens a panel on it (names, flag, damage, speed, fuel, morale, grade) beside the order
// buttons its kind takes; each button gives an order through the tactical engine or opens a smaller
// dialog. Orders are refused in a storm for all but submarines, and a unit the player may not
// order keeps only its look-up buttons. Also what it does to a squadron that leaves its fleet,
// which the computer player's landings do too.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/types.h"

inline constexpr int kTacOrderDialog = 159;
inline constexpr int kTacOrderWidth = 232;
inline constexpr int kTacOrderHeight = 168;

// The buttons of the dialog.
inline constexpr WORD kOrderTarget = 1142;      // 目標
inline constexpr WORD kOrderSpeed = 1143;       // 速力
inline constexpr WORD kOrderAbility = 1144;     // 性能, 能力 for a division
inline constexpr WORD kOrderStatus = 1145;      // 状況
inline constexpr WORD kOrderArmament = 1146;    // 兵装
inline constexpr WORD kOrderAttack = 1147;      // 攻撃設定
inline constexpr WORD kOrderLineUp = 1148;      // 隊列
inline constexpr WORD kOrderSurface = 1149;     // 浮上
inline constexpr WORD kOrderDive = 1150;        // 潜航
inline constexpr WORD kOrderNormal = 1151;      // 通常
inline constexpr WORD kOrderAirCover = 1152;    // 制空
inline constexpr WORD kOrderEscort = 1153;      // 護衛
inline constexpr WORD kOrderStandBy = 1154;     // 待機
inline constexpr WORD kOrderReturn = 1155;      // 帰還
inline constexpr WORD kOrderEmbark = 1156;      // 乗船
inline constexpr WORD kOrderIndependent = 1157; // 独航
inline constexpr WORD kOrderSubordinate = 1158; // 従属
inline constexpr WORD kOrderSpecial = 1159;     // 特殊兵装
inline constexpr WORD kOrderCarriedAir = 1160;  // the strip of carried aircraft units
inline constexpr WORD kOrderCarriedArmy = 1161; // the mark of the carried divisions
inline constexpr WORD kOrderLanding = 1162;     // 上陸

// At most this many carried units are shown as marks.
inline constexpr int kOrderCarriedMarks = 13;

// Opens the dialog for the troop at (x, y) of the main window's client area (the click): the place
// is kept so that the whole client lies in the main client area, y even. When it ends with 1 (an
// order that changes the map) the panels and the view are drawn anew. The dialog's result; one that
// cannot be made ends the game.
int showTacOrderDialog(HWND parent, int x, int y, WORD country, WORD troop);
// Where the dialog opens for a click at (x, y).
POINT placeTacOrderDialog(int x, int y);

// One button as the dialog lays it out for the unit.
struct TacOrderButton {
    WORD id;
    int x;
    int y;
    int width;
    bool enabled;
};
// The buttons the unit's kind takes, in their places, each enabled or not by the unit's situation
// and whether the player may order it (country 0 not held in port, or the developer key).
std::array<TacOrderButton, 16> tacOrderButtons(WORD country, WORD troop, int* count);
// 1 when the player may order the unit.
int mayOrderTacUnit(WORD country, WORD troop);
// Whether the mode button is drawn pressed for the unit's state (independence, operation).
bool tacOrderButtonPressed(WORD country, WORD troop, WORD id);
// The carried units shown: their keys (country << 12 | troop) into keys (13 at most), the count;
// turned is set when more than 13 are carried (the last mark is then drawn turned).
int tacOrderCarried(WORD country, WORD troop, WORD* keys, bool* turned);
// The small flagship flag the status line shows for a squadron's flagship, or -1 for none: the
// flag sheet holds 16, so a country's number past it gives no flag.
int tacOrderSmallFlag(WORD country, WORD troop);
// The same for a country's squadron that leads its fleet or not.
int smallFleetFlag(WORD country, bool fleetLead);

// In a storm every unit but a submarine is refused with the notice: 1 refused.
int refuseTacOrderInStorm(HWND parent, WORD country, WORD troop);
// Gives the operation to the unit: to its squadron for a flagship, to every troop of the
// multi-selection while one is active (each marked with status bit 0x40), else to the unit itself.
// The embark code (kOpEmbark) opens the transport choice at (dialogX + 32, dialogY + 96). 1 when
// the dialog should end (the division boarded), else 0.
int setTacOrder(HWND parent, WORD country, WORD troop, BYTE code);
// The speed menu at (x, y): "全  速", "巡  航", "通  常", "微  速", "停  止", the items the kind
// allows enabled; the speed type chosen (0x8000 full, 0x4000 cruise or normal, 0x2000 slow, 0x1000
// stop) or 0 when cancelled.
WORD selectSpeedMenu(HWND parent, int x, int y, BYTE kind);
// The speed button: a squadron member is refused with its notice; the speed type goes to the
// squadron (and its fleet's or its own speeds are worked out again), or to each selected troop or
// the unit. 1 when it changed.
int setTacSpeed(HWND parent, WORD country, WORD troop);
// 独航 and 従属: an independent squadron rejoins its fleet (the fleet's speeds and a fleet move
// step), another leaves it (makeCpDindependent, tactics/tactical_movement.h, and a squadron move
// step).
void toggleCpDindependent(WORD country, WORD squadron);

// The open order dialog (null when none), for tests and the scripts' players.
HWND getTacOrderDialog();
