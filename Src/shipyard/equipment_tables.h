// The equipment a country's technology points open to ship design: each row a name, the value it
// puts into a part code and the points it needs (0 from the start). The design menus offer the
// rows and the day's news announces them as the points pass their thresholds.
#pragma once

#include <array>
#include <span>

#include "platform/win/types.h"

struct TechRow {
    const char* name; // UTF-8
    BYTE value;
    WORD threshold;
};

inline constexpr int kGunCalibres = 17;
inline constexpr int kGunBarrels = 5;
// Calibres "80.0cm" to "10.0cm" (value = grade) and barrel lengths "65口径" to "45口径" (value 4-0).
extern const std::array<TechRow, kGunCalibres> kGunCalibreRows;
extern const std::array<TechRow, kGunBarrels> kGunBarrelRows;
// The points a gun of the calibre's row and barrel row (0 = 65口径) needs.
WORD gunThreshold(int calibre, int barrel);
extern const std::array<TechRow, 6> kMachineGunRows;
extern const std::array<TechRow, 6> kTorpedoRows;
// The anti-submarine rocket, the cannon, the late rocket and the guided torpedo, by part kind.
extern const std::array<TechRow, 4> kSingleItemRows;
// Engine grades I to VI of boilers, diesels, Walter engines, reactors, motors and turbines.
inline constexpr int kEngineFamilies = 6;
extern const std::array<std::array<TechRow, 6>, kEngineFamilies> kEngineRows;

// The sixteen protection settings, none first, then against ever smaller shells.
inline constexpr int kProtectionRows = 16;
extern const std::array<const char*, kProtectionRows> kProtectionNames;
