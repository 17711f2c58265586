/*
 * Lists, for one part code, where its figures lie in the parameter table: each entry pairs a table
 * offset with a field width (2 for a 16-bit figure, 1 for a byte). The kind byte code[1] chooses
 * the row formula, and code[2] to code[4] pick the row. The hull kind only matters for submarines
 * and turbines.
 */
#include "shipyard/design_parameters.h"

std::vector<DesignParameter> partParameters(const PartCode& code, BYTE hullKind) {
    const BYTE kind = code[1], grade = code[2], step = code[3], extra = code[4];
    const bool submarine = hullClassOf(hullKind) == HullClass::Submarine;
    // The first two figures of most kinds are weight and cost, at the row start and two bytes on.
    const auto pair = [](std::uint32_t at) { return std::vector<DesignParameter>{{at, 2}, {at + 2, 2}}; };
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        // The extra field picks the barrel count and step picks the mount. For example, grade 1,
        // extra 2, step 3 gives 800+80+32+12 = 924, so the list is 924, 926, then the rate byte at
        // 3289.
        auto figures = pair(gunParameterAt(grade, extra, step));
        figures.push_back({gunRateParameterAt(grade), 1});
        return figures;
    }
    case 3:
        return pair(machineGunParameterAt(grade, step));
    case 4:
    case 24:
        // This test comes before the kind-24 branch, so on a submarine both kinds 4 and 24 read
        // the torpedo room: weight, cost and torpedoes held (+4), then the tube row.
        if (submarine) {
            auto figures = pair(submarineStorageParameterAt(step));
            figures.push_back({submarineStorageParameterAt(step) + 4, 2});
            figures.push_back({submarineTubesParameterAt(extra), 2});
            figures.push_back({submarineTubesParameterAt(extra) + 2, 2});
            return figures;
        }
        if (kind == 24) {
            auto figures = pair(guidedMountParameterAt(step));
            figures.push_back({kGuidedRoundParameterAt, 2});
            figures.push_back({kGuidedRoundParameterAt + 2, 2});
            return figures;
        } else {
            auto figures = pair(torpedoMountParameterAt(grade, step));
            figures.push_back({torpedoParameterAt(grade), 2});
            figures.push_back({torpedoParameterAt(grade) + 2, 2});
            return figures;
        }
    case 5: {
        constexpr std::uint32_t at = kDepthChargeParameterAt;
        return {{at, 2}, {at + 2, 2}, {at + 4, 2}, {at + 6, 2}};
    }
    case 6:
        return {{kRocketParameterAt, 2}, {kRocketParameterAt + 2, 2}, {kRocketParameterAt + 4, 2}};
    case 7:
        return pair(kRayParameterAt);
    case 8:
    case 9:
    case 10:
    case 11: {
        const std::uint32_t at = engineParameterAt(grade, step);
        // Offsets +0, +2 and +4 are power, weight and cost, and +7 is the middle (cruise) fuel
        // byte of the three at +6.
        return {{at, 2}, {at + 2, 2}, {at + 4, 2}, {at + 7, 1}};
    }
    case 12: {
        // Hull kinds below 23 use the block at 2946, others the one at 2982.
        const std::uint32_t at = turbineParameterAt(step, hullKind);
        return {{at, 2}, {at + 2, 2}, {at + 4, 2}};
    }
    case 13:
        return {{kBatteryParameterAt, 2}, {kBatteryParameterAt + 2, 2}, {kBatteryCapacityAt, 2}};
    case 14:
        return {{kElevatorParameterAt, 2}, {kElevatorParameterAt + 2, 2}, {kElevatorParameterAt + 4, 1}};
    case 15:
        return pair(kHangarParameterAt);
    case 16:
    case 17:
        return pair(bridgeParameterAt(grade));
    case 18: {
        const std::uint32_t at = catapultParameterAt(grade);
        return {{at, 2}, {at + 2, 2}, {at + 4, 1}};
    }
    case 21:
        return {
            {kLateRocketParameterAt, 2}, {kLateRocketParameterAt + 2, 2}, {kLateRocketParameterAt + 4, 2}};
    case 22:
        return {{kAsRocketParameterAt, 2}, {kAsRocketParameterAt + 2, 2}, {kAsRocketParameterAt + 4, 2}};
    case 23:
        return pair(kCannonParameterAt);
    // Kinds 19, 20 and any above 24 have no figures.
    default:
        return {};
    }
}
