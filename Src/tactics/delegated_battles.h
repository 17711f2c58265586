// Battles the player does not fight on the map: the battle-start notice, the occupation notice, the
// automatic resolution of a delegated battle or of the rest of a tactical one, and the sinking
// report of a ship test battle.
#pragma once

#include <array>

#include "platform/win/types.h"

// 1 while a delegated battle is resolved.
extern BYTE gAutoBattleMode;
// 1 for each country in the battle's country mask, for the notice's flags.
extern std::array<DWORD, 10> gBattleNoticeCountries;

inline constexpr int kBattleNoticeTemplate = 170;
inline constexpr int kOccupationNoticeTemplate = 171;
// Posted by the battle notice's first paint: the battle is resolved under it.
inline constexpr UINT kMsgResolveBattle = 1044;

// A battle the tactical map does not show, after its set-up: the notice of the battle (when the
// player's "EnemyFightMode" is "ON") and its resolution, then its entry in the war record.
void showBattleNotice();

// The occupation notice of a base battle whose base changed hands.
void showOccupationNotice(HWND window);

// Resolves the current battle without the map and writes its aftermath quietly.
void resolveBattleAuto();

// Resolves the current battle's combat without the map: mode 1 for a delegated battle, 0 to
// finish a tactical battle the player has left.
void runAutoCombat(int mode);

// The target a troop attacks in a battle without the map, by score with a random spread; its weapon
// slot, or -1 with no target.
int chooseAutoCombatTarget(WORD country, WORD troop, WORD* targetCountry, WORD* targetTroop);

// The troop a battery or an anti-aircraft battery of the base fires at; 1 when one was found.
int chooseBaseGunTarget(WORD base, WORD building, WORD* targetCountry, WORD* targetTroop);

// The report of the ship sunk last in a ship test battle.
void reportSinkings(HWND window);
