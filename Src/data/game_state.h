// The game-state record (654 bytes: date, modes, steps, the 1,024 progress flags, the unit-type
// knowledge nibbles, special dates and battle counters) and its three side tables: the player's
// per-troop attack settings, the troops' fleet relations and the cooperation requests.
#pragma once

#include <array>
#include <cstdint>

#include "data/game_date.h"
#include "data/progress_flags.h"
#include "platform/win/types.h"

inline constexpr std::uint32_t kUserDataSize = 654;
inline constexpr std::uint32_t kTroopAttackRowSize = 17;
inline constexpr std::uint32_t kCoopRequestTableSize = 20;

// Field offsets of the record.
namespace user_field {
inline constexpr std::uint32_t kFlags = 0;
inline constexpr std::uint32_t kDate = 128;
inline constexpr std::uint32_t kMode = 134;
inline constexpr std::uint32_t kDayStep = 135;
inline constexpr std::uint32_t kTacStep = 136;
inline constexpr std::uint32_t kName = 137; // 14 bytes
inline constexpr std::uint32_t kSelBase = 165;
inline constexpr std::uint32_t kWeather = 166;
inline constexpr std::uint32_t kSwitches = 167; // u16
inline constexpr std::uint32_t kAtLong = 169;
inline constexpr std::uint32_t kAtRank = 170;  // 7 bytes
inline constexpr std::uint32_t kViewPos = 177; // 2 x u16
inline constexpr std::uint32_t kEventLevel = 181;
inline constexpr std::uint32_t kBattleScanCountry = 183; // u16
inline constexpr std::uint32_t kBattleScanTroop = 185;   // u16
inline constexpr std::uint32_t kUnitFlags = 195;         // 345 bytes
inline constexpr std::uint32_t kBattlePos = 540;         // u32
inline constexpr std::uint32_t kSpecialDates = 544;      // 10 x 6
inline constexpr std::uint32_t kEventCounter = 604;      // u16
inline constexpr std::uint32_t kLossCounts = 606;        // 2 x 11 x u16
inline constexpr std::uint32_t kBattleWord = 650;        // u16
inline constexpr std::uint32_t kBattleCountries = 652;   // u16
} // namespace user_field
// The classes of the loss counts, each side.
inline constexpr WORD kLossClasses = 11;

// Module lifecycle.
[[nodiscard]] int allocUserData();
int freeUserData();
// Blocks: the record, the attack rows and the five relation arrays as packed blocks, then the
// cooperation table raw. load gives 1 when every block was read soundly and then replaces the
// tables; on a damaged or short file it gives 0 and keeps every table as it was.
[[nodiscard]] int saveUserData(HANDLE file);
[[nodiscard]] int loadUserData(HANDLE file);
std::uint32_t sizeUserData();
// Snapshot of the attack rows only.
void snapUserData(int mode, int restore);
// A new game's record: all zero.
void clearUserData();

// Progress flags (data/progress_flags.h); flag n is bit 0x80 >> (n % 8) of byte n / 8.
void setUDfGlobal(ProgressFlag flag);
void resetUDfGlobal(ProgressFlag flag);
BYTE checkUDfGlobal(ProgressFlag flag);
// Every flag but the campaign phase's cleared.
void resetProgressFlagsButPhase();
void resetDiplomacyFlags();
// The four switches from BuildSwitchFirst on from bits 0-3 of the argument, and back.
void setProgressFlags139(BYTE bits);
BYTE getProgressFlags139();

// Campaign phase 0-8, kept in progress flags (kPhaseFlags).
void setUDphase(BYTE phase);
BYTE getUDphase();

void setUDdate(const GameDate* date);
void getUDdate(GameDate* out);
// 0 strategic, 1 a battle is running.
void setUDmode(BYTE mode);
BYTE getUDmode();
// The day's step: the movement orders are given at kMoveStep, the attack orders at kAttackStep.
inline constexpr BYTE kMoveStep = 0;
inline constexpr BYTE kAttackStep = 3;
void setUDdayStep(BYTE step);
BYTE getUDdayStep();
void setUDtacStep(BYTE step);
BYTE getUDtacStep();
BYTE* pgetUDname();
void setUDname(const BYTE* name14);
// Battle base + 1; 0 at sea.
void setUDselBase(BYTE base);
BYTE getUDselBase();
// Whether the battle is fought at a base, and that base: the selected base less one (0xFFFF at
// sea, which every base accessor refuses).
bool isBaseBattle();
WORD getBattleBase();
void setUDweather(BYTE weather);
BYTE getUDweather();
BYTE checkUDflag8();
BYTE checkUDflag15();
void setUDflag8(int on);
void setUDflag15(int on);
void setUDatlong(BYTE distance);
BYTE getUDatlong();
BYTE getUDatRank(WORD index);
void setUDatRank(WORD index, BYTE rank);
void setUDviewPos(const WORD* xy);
void getUDviewPos(WORD* xy);
void setUDeventLevel(BYTE level);
BYTE getUDeventLevel();
void setUDbattleScanPos(WORD country, WORD troop);
void getUDbattleScanPos(WORD* country, WORD* troop);
void setUDbattlePos(DWORD position);
DWORD getUDbattlePos();
void getUDspecialDate(WORD index, GameDate* out);
void setUDspecialDate(WORD index, const GameDate* date);
WORD getUDeventCounter();
void incUDeventCounter();
void setUDbattleWord(WORD value);
WORD getUDbattleWord();
void setUDbattleCountries(WORD mask);
WORD getUDbattleCountries();

// Unit-type knowledge: bit 3 usable, bit 2 known, bit 1 produced in the type's nibble.
void setUDfUseableUnit(WORD type);
void resetUDfUseableUnit(WORD type);
void setUDfInfoUnit(WORD type);
void setUDfProductUnit(WORD type);
BYTE checkUDfUseableUnit(WORD type);
BYTE checkUDfInfoUnit(WORD type);
BYTE checkUDfProductUnit(WORD type);
void initUDfUnits();

// Attack priorities.
BYTE getUDatRankOfKind(BYTE kind);
BYTE getTDrankAttack(WORD country, WORD troop, WORD targetClass);
void setTDrankAttack(WORD country, WORD troop, WORD targetClass, BYTE value);
BYTE getTDlongAttack(WORD country, WORD troop);
void setTDlongAttack(WORD country, WORD troop, BYTE value);
BYTE getTDrankAttackOfKind(WORD troop, BYTE kind);
BYTE getTDrankAttackMapped(WORD troop, WORD i);
BYTE getDefaultRankOfKind(BYTE kind);
BYTE getDefaultRankMapped(WORD i);
void initTDattack(WORD country, WORD troop);

// Fleet relation of a troop of a major power.
void getTDrelaFleet(WORD country, WORD troop, WORD* out);
void setTDrelaFleet(WORD country, WORD troop, const WORD* in);

// Cooperation requests of the major powers.
void setUDcoopRequest(WORD country, BYTE a, BYTE b);
void clearUDcoopRequest(WORD country);
int countUDcoopRequest(WORD country);
BYTE getUDcoopRequestWait(WORD country);
int getUDcoopRequest(WORD country, BYTE* a, BYTE* b);

// The ship kinds 0x80-0x93 the class tables cover, and each one's class among the troop classes:
// 0 carriers, 1 battleships, 2 cruisers, 3 destroyers, 5 transports (4 is the submarines').
inline constexpr BYTE kFirstTableShipKind = 0x80;
inline constexpr BYTE kLastTableShipKind = 0x93;
inline constexpr std::array<BYTE, kLastTableShipKind - kFirstTableShipKind + 1> kTroopClassOfShip = {
    1, 1, 0, 0, 0, 2, 2, 3, 3, 1, 1, 0, 2, 2, 3, 0, 5, 1, 0, 0};
constexpr bool inShipTable(BYTE kind) {
    return kind >= kFirstTableShipKind && kind <= kLastTableShipKind;
}

// Battle losses: side 0 the player, side 1 the countries at war with the player; 11 classes.
void addUDlossCount(WORD country, BYTE kind, WORD count);
WORD getUDlossCount(WORD side, WORD lossClass);
void clearTacParticipation();

// Participation of fleets and commanders in the current battle.
void setTacFleet(WORD country, WORD fleet);
void resetTacFleet(WORD country, WORD fleet);
BYTE checkTacFleet(WORD country, WORD fleet);
void clearTacFleets();
void setTacAdmiral(WORD no);
void resetTacAdmiral(WORD no);
BYTE checkTacAdmiral(WORD no);
void clearTacAdmirals();

// 1 when today's date stands in the relation op to (year, month, day): 0 the same day, 2 later,
// 3 earlier, 4 the same or later, 5 the same or earlier; 0 for op 1 and any other code.
BYTE checkGameDate(int op, BYTE year, BYTE month, BYTE day);

// Special date n moved on by the span (months and days normalised), compared with today as
// checkGameDate does.
BYTE checkUDspecialDateAfter(WORD n, int op, BYTE years, BYTE months, BYTE days);
