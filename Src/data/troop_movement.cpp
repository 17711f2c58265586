/*
 * Computes a troop's speeds and their damage losses, records its moves between layers and its
 * tactical targets, lists the troops it carries and the room left aboard, and tests whether it
 * serves under a corps, all through the checked record accessors. The speed functions build on
 * each other: getTDmaxSpeed gives the layer maximum plus bonus, compTDdamageSpeed cuts a speed by
 * hull and loss bytes, and adjustTDspeed stores the current speed capped by both together. Carrier
 * room is the carrier's capacity less the load of each troop listTDcarried finds, and
 * checkTrooptoCarrier compares a load with that room. In battle (mode 1) carried troops come from
 * the tactical troop table; otherwise they come from a country block, or from the kept carrier
 * lists while a CarriedTroopsScope lives.
 */
#include "data/troop_movement.h"

#include <algorithm>
#include <vector>

#include "data/base_table.h"
#include "data/force_records.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_membership.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/unit_types.h"

namespace {

using Rec = TroopRecordKind;
using Bound = TroopCountryBound;

// Layers 0 to 10, as moveTDcPosition checks; any of them fits the five low bits of kUpDown.
constexpr WORD kLayerCount = 11;
// Four points of two words each, so the target list spans 16 bytes from kTarget.
constexpr std::uint32_t kTargetSlots = 4;
// carrierRoom answers 0 once this many troops or more are aboard, when asked to apply the limit.
constexpr std::size_t kTroopLimitAboard = 12;

// getTDmaxSpeed and listTDcarried take their battle paths in mode 1.
bool inTacticalMode() {
    return getUDmode() == 1;
}

// A (country, troop) named by data, not by the caller: tested quietly before its record is read.
bool troopExists(WORD country, WORD troop) {
    // No report and no existence bit: only that the pair lies inside a block, so that
    // troopRecordOf may be called on it.
    return country < kTroopCountryCount && troop < getMaxTroop(country);
}

// The layer a checked troop is on in battle; 0 when its tactical row was reported.
WORD layerOf(WORD country, WORD troop, std::string_view accessor) {
    // Bound::All, so a troop of any of the ten blocks passes, not only the scenario's countries.
    const BYTE* layer =
        troopFieldAt(Rec::Tactical, tac_troop_field::kLayer, country, troop, accessor, Bound::All);
    return layer != nullptr ? *layer : WORD{0};
}

// Each point of loss takes 10 off the speed, floored at 0: speed 50 with loss 3 gives 20, and with
// loss 6 gives 0.
WORD lessLoss(std::uint32_t speed, BYTE loss) {
    const std::uint32_t cut = std::uint32_t{loss} * 10;
    return static_cast<WORD>(speed < cut ? 0 : speed - cut);
}

// The target of an attack (tCountry/tTroop) or a move (mCountry/mTroop).
struct TargetFields {
    std::uint32_t country;
    std::uint32_t troop;
};
constexpr TargetFields kAttackTarget{tac_troop_field::kTCountry, tac_troop_field::kTTroop};
constexpr TargetFields kMoveTarget{tac_troop_field::kMCountry, tac_troop_field::kMTroop};

// Reads a target's code and number; false when the troop was reported or has no target.
bool targetOf(WORD country, WORD troop, TargetFields fields, std::string_view accessor, BYTE& code,
              WORD& number) {
    // Offset 0 gives the whole tactical record, so both target fields are read from one pointer.
    const BYTE* record = troopFieldAt(Rec::Tactical, 0, country, troop, accessor);
    if (record == nullptr) return false;
    code = record[fields.country];
    // The number is stored plus one, so a stored 0 becomes 0xFFFF; code 0 means there is no target
    // at all.
    number = static_cast<WORD>(loadLe16(record + fields.troop) - 1);
    return code != 0;
}

// The battle's base and building number of a building target, checked.
bool buildingOf(WORD number, std::string_view accessor, WORD& base) {
    // A building target is one of the battle's base, checked against the scenario's base count and
    // kBuildingsPerBase.
    base = getBattleBase();
    return checkRange(base, getSDnumBase(), "基地番号", accessor) &&
           checkRange(number, kBuildingsPerBase, "施設番号", accessor);
}

// Writes the target's tactical point to out[0] and out[1] when out is not null and returns 1;
// returns 0, with out untouched, when there is no target or a check fails.
int targetPosition(WORD country, WORD troop, WORD* out, TargetFields fields, std::string_view accessor) {
    BYTE code = 0;
    WORD number = 0;
    if (!targetOf(country, troop, fields, accessor, code, number)) return 0;
    if (code == kBuildingTarget) {
        WORD base = 0;
        if (!buildingOf(number, accessor, base)) return 0;
        BYTE cell[2] = {};
        getBdDposition(base, number, cell);
        if (out != nullptr) {
            // Eight units per cell, at the cell's centre: cell (3, 5) gives the point (28, 44).
            out[0] = static_cast<WORD>(cell[0] * 8 + 4);
            out[1] = static_cast<WORD>(cell[1] * 8 + 4);
        }
        return 1;
    }
    // A target that is no troop has no position: report it rather than answer with a stale point.
    if (!checkTroopIndex(static_cast<WORD>(code - 1), number, accessor, Bound::All)) return 0;
    if (out != nullptr) getTDposition(static_cast<WORD>(code - 1), number, out);
    return 1;
}

// A building counts while it can be entered and is not broken; a troop while its existence bit is
// set and kStatus2 bit 0, which listTDcarried reads as loaded, is clear.
BYTE targetOnMap(WORD country, WORD troop, TargetFields fields, std::string_view accessor) {
    BYTE code = 0;
    WORD number = 0;
    if (!targetOf(country, troop, fields, accessor, code, number)) return 0;
    if (code == kBuildingTarget) {
        WORD base = 0;
        if (!buildingOf(number, accessor, base)) return 0;
        return checkBdDenter(base, number) == 1 && checkBdDbreak(base, number) == 0 ? 1 : 0;
    }
    const WORD target = static_cast<WORD>(code - 1);
    // A troop target outside the table answers 0 without a report.
    if (!troopExists(target, number)) return 0;
    const BYTE* record = troopRecordOf(target, number);
    return (record[troop_field::kStatus] & 0x01) != 0 && (record[troop_field::kStatus2] & 0x01) == 0 ? 1 : 0;
}

// Room aboard a carrier; withTroopLimit applies the limit of 12 troops aboard.
WORD carrierRoom(WORD country, WORD troop, bool withTroopLimit, std::string_view accessor) {
    const BYTE* record = troopRecordAt(country, troop, accessor);
    if (record == nullptr) return 0;
    // Flight-deck damage stops all carrying.
    if ((record[troop_field::kStatus3] & 0x10) != 0) return 0;
    // Capacity is the type's carrying figure times the troop's number, and each troop aboard takes
    // its own figure times its number: 3 ships of 6 give 18, and two troops of 2 needing 4 each
    // leave 2. The 64-bit sum lets the result fall below 0 before the clamp.
    std::int64_t room = std::int64_t{getUDrCarrier(unitOf(record))} * record[troop_field::kNum];
    if (room == 0) return 0;
    // Room for as many keys as the largest block has troops.
    std::vector<WORD> carried(kLargestTroopBlock);
    // With includeUnloaded 0, in battle only loaded troops count against the room.
    const WORD count = listTDcarried(country, troop, carried.data(), 0);
    if (withTroopLimit && count >= kTroopLimitAboard) return 0;
    for (WORD i = 0; i < count; ++i) {
        const WORD c = unitKeyCountry(carried[i]);
        const WORD t = unitKeyIndex(carried[i]);
        const BYTE* aboard = troopRecordOf(c, t);
        room -= std::int64_t{getUDrCarrier(unitOf(aboard))} * aboard[troop_field::kNum];
    }
    // An overloaded carrier (its group lost ships) has no room left, not a wrapped-around lot.
    return static_cast<WORD>(std::clamp<std::int64_t>(room, 0, 0xFFFF));
}

} // namespace

WORD getTDmaxSpeed(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "getTDmaxSpeed", Bound::All);
    if (record == nullptr) return 0;
    // On the strategic map the surface layer's figure is used; in battle the tactical row's layer,
    // or layer 0 when that row was reported.
    const WORD layer = inTacticalMode() ? layerOf(country, troop, "getTDmaxSpeed") : kSurfaceLayer;
    return static_cast<WORD>(getUDspMax(unitOf(record), layer) + record[troop_field::kUpSpeed]);
}

WORD compTDdamageSpeed(WORD country, WORD troop, WORD speed) {
    const BYTE* record = troopRecordAt(country, troop, "compTDdamageSpeed", Bound::All);
    if (record == nullptr) return 0;
    std::uint32_t result = speed;
    const WORD unit = unitOf(record);
    if (isSurfaceKind(getUDtype(unit))) {
        // Bow and stern damage slow a ship; a type without endurance has nothing to measure by.
        const std::int64_t e = getUDendurance(unit);
        if (e != 0) {
            const std::int64_t bow = loadLe16(record + troop_field::kEndurance + 2 * 2);
            const std::int64_t stern = loadLe16(record + troop_field::kEndurance + 2 * 3);
            // Bow and stern are endurance sections 2 and 3. With endurance 100, bow 60 and stern
            // 80, the bow loss is 12 and the stern loss 15, so p is 15 and speed 40 becomes 34. p
            // is never above 75, reached with the stern at 0.
            const std::int64_t p = std::max((e - bow) * 30 / e, (e - stern) * 75 / e);
            if (p > 0)
                result = std::min<std::uint32_t>(result, static_cast<std::uint32_t>(speed * (100 - p) / 100));
        }
    }
    // The losses do not add: the lowest of the cut speeds is kept.
    if (const BYTE d1 = record[troop_field::kDecSpeed]; d1 != 0)
        result = std::min<std::uint32_t>(result, lessLoss(speed, d1));
    if (const BYTE d2 = record[troop_field::kDecSpeed2]; d2 != 0)
        result = std::min<std::uint32_t>(result, lessLoss(speed, d2));
    return static_cast<WORD>(result);
}

WORD compTDmaxSpeed(WORD country, WORD troop) {
    // Checking here first means a troop out of range is reported once and not again by each call
    // below.
    if (!checkTroopIndex(country, troop, "compTDmaxSpeed", Bound::All)) return 0;
    return compTDdamageSpeed(country, troop, getTDmaxSpeed(country, troop));
}

WORD compTDspeed(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "compTDspeed", Bound::All);
    return record != nullptr ? loadLe16(record + troop_field::kSpeed) : WORD{0};
}

void adjustTDspeed(WORD country, WORD troop) {
    BYTE* record = troopRecordAt(country, troop, "adjustTDspeed");
    if (record == nullptr) return;
    // The layer maximum plus bonus goes through speedOfStateBits with the port word, whose
    // speed-type bits apply, and is then capped by the damaged maximum before it is stored.
    std::uint32_t v = getUDspMax(unitOf(record), layerOf(country, troop, "adjustTDspeed")) +
                      std::uint32_t{record[troop_field::kUpSpeed]};
    v = speedOfStateBits(v, loadLe16(record + troop_field::kPortWord));
    v = std::min<std::uint32_t>(v, compTDmaxSpeed(country, troop));
    storeLe16(record + troop_field::kSpeed, static_cast<WORD>(v));
}

void moveTDcPosition(WORD country, WORD troop, WORD layer, int forced) {
    BYTE* record = troopRecordAt(country, troop, "moveTDcPosition");
    if (record == nullptr || !checkRange(layer, kLayerCount, "階層番号", "moveTDcPosition")) return;
    BYTE* tac = troopFieldAt(Rec::Tactical, 0, country, troop, "moveTDcPosition");
    if (tac == nullptr) return;
    BYTE& upDown = tac[tac_troop_field::kUpDown];
    const WORD current = tac[tac_troop_field::kLayer];
    // Asking for the layer the troop is already on cancels any pending move.
    if (layer == current) {
        upDown = 0;
        return;
    }
    // A lower layer number sets 0x40 and a higher one 0x80: from layer 5 to layer 2 gives 0x42, or
    // 0x62 when forced.
    const BYTE direction = layer < current ? 0x40 : 0x80;
    // The same move already pending is left as it is, keeping its forced bit and its count.
    if ((upDown & direction) != 0 && (upDown & 0x1F) == layer) return;
    upDown = static_cast<BYTE>(direction | layer | (forced == 1 ? 0x20 : 0));
    // Climbing (0) or descending (1) takes the unit type's time for it.
    storeLe16(record + troop_field::kUdCount, getUDspClass(unitOf(record), layer < current ? 1 : 0));
}

void clrTDtarget(WORD country, WORD troop) {
    BYTE* tac = troopFieldAt(Rec::Tactical, tac_troop_field::kTarget, country, troop, "clrTDtarget");
    if (tac == nullptr) return;
    // All eight words, x and y of each point alike, become kNoTargetPoint.
    for (std::uint32_t i = 0; i < kTargetSlots * 2; ++i)
        storeLe16(tac + 2 * i, kNoTargetPoint);
}

void cutTDtarget(WORD country, WORD troop) {
    BYTE* tac = troopFieldAt(Rec::Tactical, tac_troop_field::kTarget, country, troop, "cutTDtarget");
    if (tac == nullptr) return;
    // Points 1 to 3 (bytes 4 to 15) move to points 0 to 2, and point 3's two words become the
    // no-target point.
    std::copy(tac + 4, tac + 4 * kTargetSlots, tac);
    storeLe16(tac + 12, kNoTargetPoint);
    storeLe16(tac + 14, kNoTargetPoint);
}

int compTDtPosition(WORD country, WORD troop, WORD* out) {
    return targetPosition(country, troop, out, kAttackTarget, "compTDtPosition");
}

int compTDmPosition(WORD country, WORD troop, WORD* out) {
    return targetPosition(country, troop, out, kMoveTarget, "compTDmPosition");
}

BYTE checkTDtEnter(WORD country, WORD troop) {
    return targetOnMap(country, troop, kAttackTarget, "checkTDtEnter");
}

BYTE checkTDmEnter(WORD country, WORD troop) {
    return targetOnMap(country, troop, kMoveTarget, "checkTDmEnter");
}

WORD listTDcarried(WORD country, WORD carrier, WORD* out, int includeUnloaded) {
    const bool tactical = inTacticalMode();
    const bool baseHolds = carrier == kBaseHolder;
    // A troop held by a base carries (0x8000 | country) + 1, one aboard a carrier its number + 1.
    const WORD match = baseHolds ? static_cast<WORD>(0x8000 | country) : carrier;
    auto carriedBy = [match](const BYTE* record) {
        // The stored field is the number plus 1, so a stored 0 becomes 0xFFFF, which no match
        // value equals.
        return static_cast<WORD>(loadLe16(record + troop_field::kNoCarrier) - 1) == match;
    };
    WORD count = 0;
    auto take = [&](WORD c, WORD t) {
        // With out null only the count is made.
        if (out != nullptr) out[count] = makeUnitKey(c, t);
        ++count;
    };

    if (tactical) {
        // In battle the tactical troop table is walked: a base's holdings may be of any country, a
        // carrier's only of its own.
        const WORD entries = getTTTtroopCount();
        for (WORD i = 0; i < entries; ++i) {
            WORD c = 0xFFFF, t = 0xFFFF;
            getTTTtroop(i, &c, &t);
            if (!troopExists(c, t) || (!baseHolds && c != country)) continue;
            const BYTE* record = troopRecordOf(c, t);
            const BYTE status2 = record[troop_field::kStatus2];
            // Only troops whose kStatus2 bits 1 to 3 read 001 count; of those, unloaded ones count
            // only with includeUnloaded 1.
            const bool active = (status2 & 0x0E) == 0x02;
            const bool loaded = (status2 & 0x01) != 0;
            if (active && (loaded || includeUnloaded == 1) && carriedBy(record)) take(c, t);
        }
        return count;
    }

    // Off the battle map a base's holdings are looked for in the block of the country that owns
    // the battle's base; an owner past the table gives 0 without a report.
    const WORD owner = baseHolds ? getBDnoCountry(getBattleBase()) : country;
    if (owner >= kTroopCountryCount) return 0;
    const WORD troops = getMaxTroop(owner);
    // The country's records lie one after another: the first found once, the rest by stepping.
    const BYTE* first = troops > 0 ? troopRecordOf(owner, 0) : nullptr;
    auto takeIfAboard = [&](WORD t) {
        const BYTE* record = first + static_cast<std::size_t>(t) * kTroopRecordSize;
        const bool exists = (record[troop_field::kStatus] & 0x01) != 0;
        // Type 3 in kTypeSeq is left out, as in subordinate.
        const bool isNew = (record[troop_field::kTypeSeq] & 0x0F) == 3;
        if (exists && !isNew && carriedBy(record)) take(owner, t);
    };
    // A battle's set-up keeps who carries whom: only the troops whose carrier field names this
    // carrier are looked at, in the same rising order.
    std::vector<WORD> kept;
    if (troops > 0 && keptCarriedCandidates(owner, match, kept)) {
        for (const WORD t : kept)
            if (t < troops) takeIfAboard(t);
        return count;
    }
    for (WORD t = 0; t < troops; ++t)
        takeIfAboard(t);
    return count;
}

WORD compTDrCarrier(WORD country, WORD troop) {
    return carrierRoom(country, troop, true, "compTDrCarrier");
}

WORD compTDrCarriernonTroop(WORD country, WORD troop) {
    return carrierRoom(country, troop, false, "compTDrCarriernonTroop");
}

BYTE checkTrooptoCarrier(WORD country, WORD troop, WORD carrier, int checkRoom) {
    // All ten countries are allowed, and the load and the carrier must be troops of the same
    // country.
    if (!checkRange(country, kTroopCountryCount, "国番号", "checkTrooptoCarrier") ||
        !checkRange(troop, getMaxTroop(country), "搭載部隊番号", "checkTrooptoCarrier") ||
        !checkRange(carrier, getMaxTroop(country), "搭載先部隊番号", "checkTrooptoCarrier"))
        return 0;
    const BYTE* load = troopRecordOf(country, troop);
    const BYTE* ship = troopRecordOf(country, carrier);
    const WORD loadUnit = unitOf(load);
    // The kinds match when the load's carried-by bits and the ship's carrier bits share a bit.
    if ((getUDfhCarrier(loadUnit) & getUDfCarrier(unitOf(ship))) == 0) return 0;
    if (checkRoom == 0) return 1;
    const bool aboard = (load[troop_field::kStatus2] & 0x01) != 0 &&
                        static_cast<WORD>(loadLe16(load + troop_field::kNoCarrier) - 1) == carrier;
    // A troop already loaded on this carrier fits without asking for room.
    if (aboard) return 1;
    const std::uint32_t needs = std::uint32_t{load[troop_field::kNum]} * getUDrCarrier(loadUnit);
    // The load needs its figure times its number; compTDrCarrier applies the 12-troop limit as
    // well.
    return needs <= compTDrCarrier(country, carrier) ? 1 : 0;
}

namespace {

BYTE subordinate(const BYTE* record) {
    // Existence bit set and type not 3, then a unit kind that is neither the division kind nor an
    // aircraft kind.
    if ((record[troop_field::kStatus] & 0x01) == 0 || (record[troop_field::kTypeSeq] & 0x0F) == 3) return 0;
    const BYTE kind = getUDtype(unitOf(record));
    return kind != kDivisionKind && !isAircraftKind(kind) ? 1 : 0;
}

} // namespace

BYTE checkTDsubord(WORD country, WORD troop) {
    const BYTE* record = troopRecordAt(country, troop, "checkTDsubord");
    return record != nullptr ? subordinate(record) : BYTE{0};
}

BYTE checkTDsubordFor(WORD country, WORD troop, WORD corps) {
    const BYTE* record = troopRecordAt(country, troop, "checkTDsubordFor");
    // Corps numbers run below 96; any other is reported and gives 0.
    if (record == nullptr || !checkRange(corps, 96, "戦隊番号", "checkTDsubordFor")) return 0;
    return subordinate(record) == 1 && record[troop_field::kNoCorps] == corps ? 1 : 0;
}
