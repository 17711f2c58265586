#include "battleui/corps_member_list.h"

#include <cstring>

#include "data/base_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "platform/sys/cp932.h"
#include "shell/text_cutting.h"
#include "tactics/unit_operations.h"

namespace {

constexpr BYTE kTargetDestroyed = 0x02;

void put(char* out, const char* text) {
    const std::size_t n = text != nullptr ? strnlen(text, kActionTextSize - 1) : 0;
    if (n != 0) std::memcpy(out, text, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}

const char* destroyed() {
    return sj("目標撃破済み");
}

// The text of a troop without a target to name (or landing, or carried).
const char* orderText(WORD country, WORD troop, BYTE operation) {
    const bool carried = checkTDfCarry(country, troop) == 1;
    if (operation == kOpReturnAttacked && !carried) return sj("帰還");
    if (checkTDsupply(country, troop) == 1) return sj("補給中");
    if (checkTDchangePack(country, troop) == 1) return sj("兵装交換中");
    if (operation == kOpStandBy && !carried) return sj("待機中");
    if (carried) return "";
    const bool strike =
        operation == kOpStrike || operation == 5 || operation == kOpAirAttack || operation == kOpAutoBombing;
    if (strike && (getTDsAttack(country, troop) & kTargetDestroyed) != 0) return destroyed();
    return getOpeTypeName(operation);
}

} // namespace

void getTDactionText(WORD country, WORD troop, char* out) {
    if (out == nullptr) return;
    out[0] = '\0';
    if (country != 0) return;
    const BYTE operation = getTDfOperation(country, troop);
    if (checkTDfTakeoff(country, troop) == 1) {
        put(out, sj("出撃準備中"));
        return;
    }
    const BYTE targetCountry = getTDtCountry(country, troop);
    if (targetCountry == 0 || operation == kOpLanding || checkTDfCarry(country, troop) == 1) {
        put(out, orderText(country, troop, operation));
        return;
    }
    const WORD target = getTDtTroop(country, troop);
    if (target == 0) return;
    const auto index = static_cast<WORD>(target - 1);
    if (targetCountry == kBuildingTarget) {
        if (!isBaseBattle()) return;
        const auto base = getBattleBase();
        if (checkBdDbreak(base, index) == 1) {
            put(out, destroyed());
        } else {
            char name[kActionTextSize] = "";
            getBdDsName(base, index, name);
            put(out, name);
        }
        return;
    }
    const auto c = static_cast<WORD>(targetCountry - 1);
    if (checkTDenter(c, index) != 1) {
        put(out, destroyed());
        return;
    }
    const BYTE* name = pgetTDsName(c, index);
    if (name == nullptr) return;
    const std::size_t n = strnlen(reinterpret_cast<const char*>(name), kTroopNameSize);
    std::memcpy(out, name, n);
    out[n] = '\0';
    cutTextToLimit(out, static_cast<int>(n));
}
