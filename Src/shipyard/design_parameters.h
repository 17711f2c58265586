// Where the figures of a design's parts lie in the parameter table "hlg_para.ktq" (3,349 bytes,
// little-endian): the hull rows, the weight and cost rows by part kind and code, the machinery
// rows, the protection rows and the odd figures the readout and the completed type take.
#pragma once

#include <cstdint>

#include "shipyard/design_parts.h"

inline constexpr std::uint32_t kHullParameterRow = 25;

// The hull row of a hull kind, and its fields.
constexpr std::uint32_t hullParameterAt(BYTE hullKind) {
    return kHullParameterRow * hullKind;
}
inline constexpr std::uint32_t kHullDurabilityAt = 0; // u16 by technology tier 0-3
inline constexpr std::uint32_t kHullFuelAt = 8;
inline constexpr std::uint32_t kHullWeightAt = 12;
inline constexpr std::uint32_t kHullHangarAt = 14; // u8: 255 counts hangar parts, 0 none
inline constexpr std::uint32_t kHullSearchAt = 15; // three u8
inline constexpr std::uint32_t kHullLimitAt = 18;
inline constexpr std::uint32_t kHullCostAt = 20;
inline constexpr std::uint32_t kHullTransFuelAt = 23;

// Weight and cost pairs (two 16-bit figures) by kind and code fields.
constexpr std::uint32_t gunParameterAt(BYTE grade, BYTE barrel, BYTE mount) {
    return 800u + 80u * grade + 16u * barrel + 4u * mount;
}
constexpr std::uint32_t machineGunParameterAt(BYTE grade, BYTE mount) {
    return 2160u + 16u * grade + 4u * mount;
}
constexpr std::uint32_t torpedoMountParameterAt(BYTE grade, BYTE mount) {
    return 2256u + 24u * grade + 4u * mount;
}
constexpr std::uint32_t torpedoParameterAt(BYTE grade) {
    return 2400u + 4u * grade;
}
// Weight, cost and the torpedoes a submarine's torpedo room holds.
constexpr std::uint32_t submarineStorageParameterAt(BYTE storage) {
    return 2424u + 6u * storage;
}
constexpr std::uint32_t submarineTubesParameterAt(BYTE tubes) {
    return 2466u + 4u * tubes;
}
inline constexpr std::uint32_t kRayParameterAt = 2490;
// Power, weight, cost, then three fuel bytes (the cruise figure in the middle).
inline constexpr std::uint32_t kEngineParameterRow = 9;
constexpr std::uint32_t engineParameterAt(BYTE grade, BYTE step) {
    return 2494u + 54u * grade + 9u * step;
}
inline constexpr std::uint32_t kDepthChargeParameterAt = 2926; // weight, cost, charges, launchers
inline constexpr std::uint32_t kRocketParameterAt = 2934;      // weight, cost, rounds
inline constexpr std::uint32_t kBatteryParameterAt = 2940;
inline constexpr std::uint32_t kBatteryCapacityAt = 2944;
// Weight, cost and power factor (percent) of a turbine; submarines and destroyers have their own.
constexpr std::uint32_t turbineParameterAt(BYTE step, BYTE hullKind) {
    return (hullKind < 23 ? 2946u : 2982u) + 6u * step;
}
inline constexpr std::uint32_t kElevatorParameterAt = 3018; // then a byte by elevator count from 3022
// Weight, cost, then a byte by catapult count from +4.
constexpr std::uint32_t catapultParameterAt(BYTE grade) {
    return 3027u + 6u * grade;
}
inline constexpr std::uint32_t kHangarParameterAt = 3063;
// Armour and underwater percent, then weight and cost of a hull protected over its whole length.
constexpr std::uint32_t protectionParameterAt(BYTE setting) {
    return 3067u + 8u * setting;
}
// Weight, cost, then the floatplanes a bridge of this grade houses.
constexpr std::uint32_t bridgeParameterAt(BYTE grade) {
    return 3263u + 5u * grade;
}
constexpr std::uint32_t gunRateParameterAt(BYTE grade) {
    return 3288u + grade;
}
inline constexpr std::uint32_t kLateRocketParameterAt = 3305; // kind 21: weight, cost, rounds
inline constexpr std::uint32_t kAsRocketParameterAt = 3311;   // kind 22: weight, cost, rounds
constexpr std::uint32_t guidedMountParameterAt(BYTE mount) {
    return 3317u + 4u * mount;
}
inline constexpr std::uint32_t kGuidedRoundParameterAt = 3341;
inline constexpr std::uint32_t kCannonParameterAt = 3345;
