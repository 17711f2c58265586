/*
 * Raises a new division from a country's reservists and gives it a numbered name.
 * embarkNewDivision checks the reservists and the country's army type, creates the troop, names it
 * through nameTDdivision, sets its count and endurance, takes the men from the reservists and then
 * loads it on the ship. Any check that fails returns 0 before anything is written.
 */
#include "nations/army_buildup.h"

#include <array>
#include <cstdio>
#include <span>

#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_records.h"
#include "data/runtime_state.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/number_text.h"
#include "strategy/unit_moves.h"

namespace {
constexpr std::size_t kSerialAt = kTroopNameSize - 2;
constexpr WORD kAboard = 225;
} // namespace

void nameTDdivision(WORD country, WORD troop) {
    BYTE* current = pgetTDsName(country, troop);
    if (current == nullptr) return;
    // The name copied from the unit type says nothing about a number; it must not hold one.
    current[kSerialAt] = ' ';
    current[kSerialAt + 1] = ' ';
    // The search runs only after this troop's serial bytes are blanked, so the bytes copied from
    // the unit type cannot count as a number already taken.
    const WORD number = searchTDfreeNameNo(country);
    char text[32];
    std::snprintf(text, sizeof text, sj("第%d師団"), number);
    std::array<BYTE, kTroopNameSize> name{};
    // The full-width text may fill only the first kSerialAt bytes. The array starts zeroed, so a
    // shorter name is padded with zeros.
    convertStrFullWidth(std::span<char>(reinterpret_cast<char*>(name.data()), kSerialAt), text);
    // The serial is number - 1, stored low byte first. For example, number 12 gives serial 11,
    // stored as bytes 0x0B then 0x00.
    const WORD serial = static_cast<WORD>(number - 1);
    name[kSerialAt] = static_cast<BYTE>(serial & 0xFF);
    name[kSerialAt + 1] = static_cast<BYTE>(serial >> 8);
    setTDsName(country, troop, name.data());
}

int embarkNewDivision(WORD country, WORD ship) {
    const DWORD men = getCDreservist(country);
    if (men < kDivisionMen) return 0;
    const WORD type = searchUDkind1(country);
    if (type >= kScenarioUnitTypes) return 0;
    const WORD troop = newTroopData(country, kAboard, type);
    if (troop == kNoTroopNumber) return 0;
    nameTDdivision(country, troop);
    setTDnum(country, troop, 1);
    setTDendurance(country, troop, 0, static_cast<WORD>(kDivisionMen));
    // The reservists are taken only once the troop exists. For example, 1200 reservists become
    // 700.
    setCDreservist(country, men - kDivisionMen);
    loadTDonCarrier(country, troop, ship);
    return 1;
}
