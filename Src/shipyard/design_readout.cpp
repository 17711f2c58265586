/*
 * Turns the working design into its figures (weight, cost, power, range, speed, aircraft,
 * durability, engine shift), formats them as readout lines and draws a scrolled window of those
 * lines. drowDesignPerformance is the refresh path: it computes figures from the design parameters
 * and equipment slots, builds the lines, caches both in gReadout, copies the weight and cost into
 * gWeight and gCost, and draws. startDesignSession resets the cache for a new hull while keeping
 * the shown flag, and the scrolling and visibility calls only redraw the cached lines. The
 * game-stage reset clears everything.
 */
#include "shipyard/design_readout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Class/window_handles.h"
#include "data/country_table.h"
#include "data/troop_table.h"
#include "platform/sys/cp932.h"
#include "platform/win/paint.h"
#include "shell/drawing.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_parts.h"
#include "shipyard/equipment_tables.h"

namespace {

constexpr BYTE kHighAngleKind = 2;
constexpr BYTE kDieselFactorKind = 9;
constexpr BYTE kTurbineSlot = 12;
constexpr BYTE kBatterySlot = 13;
constexpr BYTE kHangarSlot = 15;
constexpr BYTE kForwardBridgeSlot = 16;
constexpr BYTE kAftBridgeSlot = 17;
// Upper bound of any finite cruising range from compCruiseRange.
constexpr DWORD kMostRange = 65000;
// Cap on the power-to-weight ratio before engine factors apply.
constexpr DWORD kMostR = 200;

// 25-50 by 1, 52-100 by 2, 103-130 by 3, 134-198 by 4, then 200.
constexpr std::array<BYTE, 79> makeSpeedTable() {
    // Counts: 26 + 25 + 10 + 17 values plus the closing 200 fill all 79 entries.
    std::array<BYTE, 79> table{};
    std::size_t i = 0;
    for (int v = 25; v <= 50; ++v)
        table[i++] = static_cast<BYTE>(v);
    for (int v = 52; v <= 100; v += 2)
        table[i++] = static_cast<BYTE>(v);
    for (int v = 103; v <= 130; v += 3)
        table[i++] = static_cast<BYTE>(v);
    for (int v = 134; v <= 198; v += 4)
        table[i++] = static_cast<BYTE>(v);
    table[i] = 200;
    return table;
}
constexpr std::array<BYTE, 79> kSpeedTable = makeSpeedTable();
static_assert(kSpeedTable[78] == 200 && kSpeedTable[77] == 198);

bool isSubmarineHull(BYTE hullKind) {
    return hullClassOf(hullKind) == HullClass::Submarine;
}

// Whether a placed entry counts in the figures: a laid-out part, or a submarine's group load.
bool counts(const WorkingDesign& d, WORD n) {
    const PlacedPart& part = d.parts()[n];
    // Group entries 123-129 only count on a submarine hull and only when their kind byte is set.
    if (n >= kFirstGroupPart) return isSubmarineHull(d.hullKind) && part.code[1] != 0xFF;
    // A row past the hull's list is treated like an empty entry.
    return !part.empty() && part.row < d.hull.listRows;
}

// A paired part off the centre line stands twice.
int standing(const WorkingDesign& d, WORD n) {
    const PlacedPart& part = d.parts()[n];
    if (n >= kFirstGroupPart || part.row >= d.hull.listRows) return 1;
    const BYTE flags = d.rowOf(part).placeFlags;
    // Paired parts that are not on the centre line have a mirrored copy, so their weight and cost
    // count twice.
    return (flags & kPlacePaired) != 0 && (flags & kPlaceCentreLine) == 0 ? 2 : 1;
}

struct WeightCost {
    long weight = 0;
    long cost = 0;
};

// Both values are read as signed 16-bit, so a stored negative lowers the totals rather than adding
// about 65,000.
WeightCost pairAt(const WorkingDesign& d, std::uint32_t at) {
    return {static_cast<std::int16_t>(designParameter(d, at)),
            static_cast<std::int16_t>(designParameter(d, at + 2))};
}

WeightCost partWeightCost(const WorkingDesign& d, const PlacedPart& part) {
    const BYTE kind = part.code[1], g = part.code[2], n = part.code[3], t = part.code[4];
    const bool submarine = isSubmarineHull(d.hullKind);
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        WeightCost wc = pairAt(d, gunParameterAt(g, t, n));
        // Guns on a submarine weigh four times their table weight; cost is unchanged.
        if (submarine) wc.weight *= 4;
        return wc;
    }
    case 3: {
        WeightCost wc = pairAt(d, machineGunParameterAt(g, n));
        if (submarine) {
            // On a submarine, byte 4 of a machine-gun group is a count, scaling both weight and
            // cost.
            wc.weight *= t;
            wc.cost *= t;
        }
        return wc;
    }
    case 4:
    case 24:
        if (submarine) {
            // A submarine torpedo or guided group is its storage mount plus its tube set; torpedo
            // groups also add the stored count (storage row + 4) times one torpedo.
            const WeightCost mount = pairAt(d, submarineStorageParameterAt(n));
            const WeightCost tubes = pairAt(d, submarineTubesParameterAt(t));
            WeightCost wc{mount.weight + tubes.weight, mount.cost + tubes.cost};
            if (kind == kTorpedoKind) {
                const long count = designParameter(d, submarineStorageParameterAt(n) + 4);
                const WeightCost one = pairAt(d, torpedoParameterAt(g));
                wc.weight += count * one.weight;
                wc.cost += count * one.cost;
            }
            return wc;
        }
        return kind == kTorpedoKind ? pairAt(d, torpedoMountParameterAt(g, n))
                                    : pairAt(d, guidedMountParameterAt(n));
    case 5:
        return pairAt(d, kDepthChargeParameterAt);
    case 6:
        return pairAt(d, kRocketParameterAt);
    case 7:
        return pairAt(d, kRayParameterAt);
    case 8:
    case 9:
    case 10:
    case 11: {
        const std::uint32_t at = engineParameterAt(g, n);
        // Engine weight and cost are at row + 2 and row + 4 and are not sign-extended, unlike
        // pairAt.
        return {designParameter(d, at + 2), designParameter(d, at + 4)};
    }
    case 12: {
        const std::uint32_t at = turbineParameterAt(n, d.hullKind);
        return {designParameter(d, at), designParameter(d, at + 2)};
    }
    case 13:
        return pairAt(d, kBatteryParameterAt);
    case 14:
        return pairAt(d, kElevatorParameterAt);
    case 15:
        return pairAt(d, kHangarParameterAt);
    case 16:
    case 17:
        return pairAt(d, bridgeParameterAt(g));
    case 18:
        return pairAt(d, catapultParameterAt(g));
    case 21:
        return pairAt(d, kLateRocketParameterAt);
    case 22:
        return pairAt(d, kAsRocketParameterAt);
    case 23:
        return pairAt(d, kCannonParameterAt);
    // Kinds 19, 20 and anything past 24 add nothing.
    default:
        return {};
    }
}

struct Readout {
    BYTE hullKind = 0;
    WORD type = 0xFFFF;
    // One line fewer for submarines, set by startDesignSession; top is the first line shown.
    int lineCount = kReadoutLines;
    int top = 0;
    bool shown = false;
    DesignFigures figures;
    ReadoutLines lines;
};
Readout gReadout;
// Kept apart from gReadout.figures so setDesignTotals can override them without recomputing.
DWORD gWeight = 0;
DWORD gCost = 0;
// The last design's figures and totals stay after the design mode ends; a new game or a load starts
// without them.
const StateReset kStateReset(ResetStage::Game, [] {
    gReadout = Readout{};
    gWeight = gCost = 0;
});

std::string format(const char* utf8Format, auto... values) {
    char buffer[128];
    // snprintf truncates anything past 127 bytes, so values widen a line only up to the buffer.
    std::snprintf(buffer, sizeof buffer, sj(utf8Format), values...);
    return buffer;
}

// Keeps a line under 48 bytes without splitting a character.
std::string fitLine(std::string text) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes 0x81-0x9F and 0xE0-0xFC are Shift JIS lead bytes, so each starts a two-byte
        // character that is kept or dropped whole.
        const std::size_t width = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
        // A two-byte character that would end past the limit is dropped entirely, leaving the line
        // one byte short rather than cut mid-character.
        if (i + width > static_cast<std::size_t>(kReadoutLineSize - 1)) break;
        i += width;
        keep = i;
    }
    text.resize(keep);
    return text;
}

std::string nameText(const BYTE* bytes, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    // Cuts at the first NUL; a name that fills every byte is kept whole.
    text.resize(std::strlen(text.c_str()));
    return text;
}

constexpr std::array<const char*, 6> kMountNames{"単装", "連装", "3連装", "4連装", "5連装", "7連装"};

const char* kindName(BYTE kind) {
    switch (kind) {
    case 0:
    case 1:
        return "砲　";
    case 2:
        return "高角砲　";
    case 3:
        return "機銃　";
    case 4:
        return "魚雷  ";
    case 5:
        return "爆雷　";
    case 6:
        return "噴進弾　";
    case 7:
        return "怪力線　";
    case 21:
        return "ン式噴進弾　";
    case 22:
        return "対潜噴進弾　";
    case 23:
        return "機関砲　";
    case 24:
        return "誘導魚雷　";
    default:
        return "";
    }
}

std::string groupLine(const WorkingDesign& d, int k) {
    static constexpr std::array<const char*, 7> kGroupNames{"兵装１　", "兵装２　", "兵装３　", "兵装４　",
                                                            "兵装５　", "兵装６　", "兵装７　"};
    std::string line = sj(kGroupNames[static_cast<std::size_t>(k)]);
    const EquipmentSlotRow& slot = d.equipment[static_cast<std::size_t>(k)];
    // An empty group shows only its label and the fixed text, with no kind or count.
    if (slot.count == 0) return line + sj("配置されていません");
    const BYTE kind = slot.code[1], grade = slot.code[2], size = slot.code[3], extra = slot.code[4];
    line += sj(kindName(kind));
    const bool gun = kind <= kHighAngleKind;
    if (gun && grade < kGunCalibres) {
        line += sj(kGunCalibreRows[grade].name);
        // Adds the name of every barrel row whose value equals byte 4, so an unmatched length adds
        // nothing.
        for (const TechRow& barrel : kGunBarrelRows)
            if (barrel.value == extra) line += sj(barrel.name);
    } else if (kind == kMachineGunKind && grade < kMachineGunRows.size()) {
        line += sj(kMachineGunRows[grade].name);
    } else if ((kind == kTorpedoKind) && grade < kTorpedoRows.size()) {
        line += sj(kTorpedoRows[grade].name);
    }
    if ((gun || kind == kMachineGunKind || kind == kTorpedoKind) && size < kMountNames.size())
        line += sj(kMountNames[size]);
    // Gun counts use a three-wide field, every other kind two-wide.
    line += gun ? format("%3u基", static_cast<unsigned>(slot.count))
                : format("%2d基", static_cast<int>(slot.count));
    // Only non-submarine torpedo and guided groups show a separate load, matching the loads
    // computeDesignFigures adds.
    if ((kind == kTorpedoKind || kind == kGuidedKind) && !isSubmarineHull(d.hullKind))
        line += format("  %2d本搭載　", static_cast<int>(d.torpedoLoad[static_cast<std::size_t>(k)]));
    return line;
}

void drawReadout() {
    HWND window = mainWindow();
    // Nothing is drawn while hidden or before the main window exists; the lines stay cached for
    // the next draw.
    if (!gReadout.shown || window == nullptr) return;
    getMemDC(0);
    // Clears the whole visible area first so shorter lines do not leave old text behind.
    fillBox(kReadoutLeft, kReadoutTop, 384, kReadoutShown * kReadoutLineHeight, 0x02000000);
    int y = kReadoutTop;
    for (int i = 0; i < kReadoutShown; ++i, y += kReadoutLineHeight) {
        int line = gReadout.top + i;
        if (line >= gReadout.lineCount) break;
        // A submarine's list skips the protection line.
        if (gReadout.lineCount < kReadoutLines && line >= kProtectionLine) ++line;
        drawText(kReadoutLeft, y, gReadout.lines[static_cast<std::size_t>(line)].c_str(), 0x02FFFFFF);
    }
    releaseMemDC(0);
    RECT area{kReadoutLeft, kReadoutTop, kReadoutLeft + 384,
              kReadoutTop + kReadoutShown * kReadoutLineHeight};
    // Marks only the readout area for repaint without erasing, so the memory-DC drawing appears on
    // the next paint.
    InvalidateRect(window, &area, FALSE);
}

} // namespace

const char* hullMenuName(BYTE hullKind) {
    static constexpr std::array<const char*, kHullKindCount> kNames{
        "空母A",     "空母B",     "空母C",     "空母D",     "軽空母A",   "軽空母B",   "戦艦A",
        "戦艦B",     "戦艦C",     "戦艦D",     "戦艦E",     "戦艦F",     "航空戦艦A", "航空戦艦B",
        "重巡洋艦A", "重巡洋艦B", "重巡洋艦C", "重巡洋艦D", "重巡洋艦E", "軽巡洋艦A", "軽巡洋艦B",
        "軽巡洋艦C", "軽巡洋艦D", "駆逐艦A",   "駆逐艦B",   "駆逐艦C",   "駆逐艦D",   "潜水艦A",
        "潜水艦B",   "潜水艦C",   "潜水艦D",   "潜水艦E",
    };
    // Kinds past 31 give an empty name.
    return hullKind < kHullKindCount ? kNames[hullKind] : "";
}

WORD designParameter(const WorkingDesign& design, std::uint32_t at) {
    // Returns 0 when fewer than two bytes remain at at, including at equal to the last byte.
    if (at >= design.parameters.size() || design.parameters.size() - at < 2) return 0;
    return static_cast<WORD>(design.parameters[at] | design.parameters[at + 1] << 8);
}

BYTE designParameterByte(const WorkingDesign& design, std::uint32_t at) {
    return at < design.parameters.size() ? design.parameters[at] : 0;
}

BYTE designTechTier(DWORD points) {
    // 0-599 points give tier 0, 600-1199 tier 1, 1200-1799 tier 2, 1800 and up tier 3.
    return points < 600 ? 0 : points < 1200 ? 1 : points < 1800 ? 2 : 3;
}

DWORD compCruiseRange(DWORD fuel, DWORD consumption) {
    if (fuel == kUnlimitedFuel) return kUnlimitedFuel;
    if (consumption == 0) consumption = 1;
    // Zero consumption is treated as 1; fuel 3000 with consumption 4 gives 7500, and any result
    // above 65000 is capped.
    return std::min<DWORD>(fuel * 10 / consumption, kMostRange);
}

int designSpeedIndex(DWORD r) {
    // Returns the first step at or above r; any r above 200 gets the last index, 78.
    for (std::size_t i = 0; i < kSpeedTable.size(); ++i)
        if (kSpeedTable[i] >= r) return static_cast<int>(i);
    return static_cast<int>(kSpeedTable.size()) - 1;
}

WORD designSpeed(DWORD power, DWORD weight, BYTE engineKind) {
    // Ratio of ten times power to weight, rounded up; zero weight gives 0 and so speed 0.
    DWORD r = weight == 0 ? 0 : (10 * power + weight - 1) / weight;
    r = std::min(r, kMostR);
    // The factors apply after the 200 cap, so a reactor can reach 240 and a diesel-factor engine
    // at most 140.
    if (engineKind == kDieselFactorKind) r = r * 7 / 10;
    if (engineKind == kReactorKind) r = r * 12 / 10;
    const DWORD i = static_cast<DWORD>(designSpeedIndex(r));
    // Power 3000 and weight 1000 give r 30, index 5, 30 × 95 × 10 = 28500, so the result 285 reads
    // as 28.5 knots.
    const DWORD tenths = (r * (100 - i) * 10) & 0xFFFF;
    return static_cast<WORD>(tenths / 100);
}

BYTE designShifted(const WorkingDesign& design) {
    int first = -1;
    // Finds the counted boiler-to-reactor part nearest x 0; on equal x the earliest entry is kept.
    for (WORD n = 0; n < kLaidOutParts; ++n) {
        const PlacedPart& p = design.parts()[n];
        if (!counts(design, n) || p.code[1] < kBoilerKind || p.code[1] > kReactorKind) continue;
        if (first < 0 || p.x < design.parts()[static_cast<std::size_t>(first)].x) first = n;
    }
    if (first < 0) return 0;
    const int start = design.parts()[static_cast<std::size_t>(first)].x;
    for (WORD t = 0; t < kLaidOutParts; ++t) {
        const PlacedPart& turbine = design.parts()[t];
        // Looks for a turbine further along x than that first machinery part with more machinery
        // further along still; boilers at x 40 and 80 with a turbine at 60 give 1.
        if (!counts(design, t) || turbine.code[1] != kTurbineKind || turbine.x <= start) continue;
        for (WORD n = 0; n < kLaidOutParts; ++n) {
            const PlacedPart& p = design.parts()[n];
            if (counts(design, n) && p.code[1] >= kBoilerKind && p.code[1] <= kReactorKind && p.x > turbine.x)
                return 1;
        }
    }
    return 0;
}

DesignFigures computeDesignFigures(const WorkingDesign& d, DWORD techPoints) {
    DesignFigures f;
    const bool submarine = isSubmarineHull(d.hullKind);
    const std::uint32_t hull = hullParameterAt(d.hullKind);

    // Weight and cost.
    long weight = 0, cost = 0;
    // Covers all 130 entries, so submarine group loads are included through counts.
    for (WORD n = 0; n < kPlacedParts; ++n) {
        if (!counts(d, n)) continue;
        const WeightCost wc = partWeightCost(d, d.parts()[n]);
        const int times = standing(d, n);
        weight += wc.weight * times;
        cost += wc.cost * times;
    }
    // Non-submarines carry torpedo and guided rounds per group as load × one round; submarines
    // already got theirs in partWeightCost.
    if (!submarine) {
        for (std::size_t k = 0; k < kArmamentGroups; ++k) {
            const EquipmentSlotRow& group = d.equipment[k];
            if (group.count == 0) continue;
            WeightCost one{};
            if (group.code[1] == kTorpedoKind) one = pairAt(d, torpedoParameterAt(group.code[2]));
            if (group.code[1] == kGuidedKind) one = pairAt(d, kGuidedRoundParameterAt);
            weight += one.weight * d.torpedoLoad[k];
            cost += one.cost * d.torpedoLoad[k];
        }
    }
    // Each electronics bit group adds a fixed weight and cost, checked with the same masks
    // designReadoutLines uses for its three lines.
    if ((d.electronics & 0xE0) != 0) weight += 10, cost += 200;
    if ((d.electronics & 0x10) != 0) weight += 10, cost += 150;
    if ((d.electronics & 0x08) != 0) weight += 10, cost += 300;
    weight += designParameter(d, hull + kHullWeightAt);
    cost += designParameter(d, hull + kHullCostAt);
    if (d.protectedPercent != 0 && d.protection < kProtectionSettings) {
        const std::uint32_t at = protectionParameterAt(d.protection);
        // Protection scales by the protected percentage: a row weight of 500 at 40 percent adds
        // 200.
        weight += static_cast<long>(designParameter(d, at + 4)) * d.protectedPercent / 100;
        cost += static_cast<long>(designParameter(d, at + 6)) * d.protectedPercent / 100;
    }
    // Negative totals from signed parameters clamp to 0.
    f.weight = static_cast<DWORD>(std::max(weight, 0L));
    f.cost = static_cast<DWORD>(std::max(cost, 0L));
    f.weightLimit = designParameter(d, hull + kHullLimitAt);

    // Power, range and speed.
    f.fuel = designParameter(d, hull + kHullFuelAt);
    // Takes the first of slots 8-10 with any count; engineKind stays 255 when none is fitted.
    for (BYTE slot = 8; slot <= 10 && f.engineKind == 255; ++slot) {
        const EquipmentSlotRow& engine = d.equipment[slot];
        if (engine.count == 0) continue;
        f.engineKind = engine.code[1];
        const std::uint32_t row = engineParameterAt(engine.code[2], engine.code[3]);
        f.surfacePower = static_cast<DWORD>(engine.count) * designParameter(d, row);
        const BYTE grade = engine.code[2];
        // Grades 0-3 and 6 also need the turbine slot: power becomes count × factor percent of
        // itself, so no turbines means no surface power.
        if (grade <= 3 || grade == 6) {
            const EquipmentSlotRow& turbine = d.equipment[kTurbineSlot];
            const auto factor = static_cast<std::int16_t>(
                designParameter(d, turbineParameterAt(turbine.code[3], d.hullKind) + 4));
            const long percent = turbine.count == 0 ? 0 : static_cast<long>(turbine.count) * factor;
            f.surfacePower =
                static_cast<DWORD>(std::max(0L, static_cast<long>(f.surfacePower) * percent / 100));
        }
        // Fuel use is the byte at engine row + 7 times the engine count.
        const DWORD consumption = static_cast<DWORD>(designParameterByte(d, row + 7)) * engine.count;
        f.surfaceRange = compCruiseRange(f.fuel, consumption);
    }
    if (f.engineKind == kReactorKind) f.fuel = kUnlimitedFuel, f.surfaceRange = kUnlimitedFuel;
    f.submergedPower = f.surfacePower;
    f.submergedRange = f.surfaceRange;
    // Boilers give no submerged power or range except on a submarine, where the motor slot and
    // battery capacity replace them.
    if (f.engineKind == kBoilerKind) {
        f.submergedPower = 0;
        f.submergedRange = 0;
        if (submarine) {
            const EquipmentSlotRow& motor = d.equipment[kMotorSlot];
            const std::uint32_t row = engineParameterAt(motor.code[2], motor.code[3]);
            f.submergedPower =
                motor.count == 0 ? 0 : static_cast<DWORD>(motor.count) * designParameter(d, row);
            f.battery =
                static_cast<WORD>(d.equipment[kBatterySlot].count * designParameter(d, kBatteryCapacityAt));
            f.submergedRange = compCruiseRange(
                f.battery,
                motor.count == 0 ? 0 : static_cast<DWORD>(designParameterByte(d, row + 7)) * motor.count);
        }
    }
    // Surface speed always uses the neutral factor; only submerged speed applies the engine kind's
    // factor.
    f.surfaceSpeed = designSpeed(f.surfacePower, f.weight, 0);
    f.submergedSpeed = designSpeed(f.submergedPower, f.weight, f.engineKind);

    // Aircraft.
    const BYTE hangar = designParameterByte(d, hull + kHullHangarAt);
    // Sums the floatplane byte (bridge row + 4) of every counted laid-out part whose slot byte
    // equals slot.
    const auto floatplanes = [&](BYTE slot) {
        int planes = 0;
        for (WORD n = 0; n < kLaidOutParts; ++n)
            if (counts(d, n) && d.parts()[n].code[9] == slot)
                planes += designParameterByte(d, bridgeParameterAt(d.parts()[n].code[2]) + 4);
        return planes;
    };
    // Hangar byte 255 marks a carrier-type count taken from the hangar slot; otherwise floatplanes
    // count only when a catapult is fitted.
    if (hangar == 255) {
        f.aircraftKind = 1;
        f.aircraft = static_cast<BYTE>(d.equipment[kHangarSlot].count);
    } else if (hangar != 0 || (submarine && floatplanes(kForwardBridgeSlot) != 0)) {
        f.aircraftKind = 2;
        if (d.equipment[kCatapultSlot].count > 0)
            f.aircraft =
                static_cast<BYTE>(hangar + floatplanes(kForwardBridgeSlot) + floatplanes(kAftBridgeSlot));
    }

    f.tier = designTechTier(techPoints);
    // Durability values are 16-bit per tier, so tier 2 reads two words past the base.
    f.durability = designParameter(d, hull + kHullDurabilityAt + 2u * f.tier);
    f.shifted = designShifted(d);
    return f;
}

ReadoutLines designReadoutLines(const WorkingDesign& d, const DesignFigures& f) {
    ReadoutLines lines;
    const bool submarine = isSubmarineHull(d.hullKind);
    lines[0] = sj("艦　種　") + std::string(sj(hullMenuName(d.hullKind))) + "  " +
               nameText(d.hull.name.data(), d.hull.name.size());
    for (int k = 0; k < kArmamentGroups; ++k)
        lines[static_cast<std::size_t>(1 + k)] = groupLine(d, k);
    lines[8] = sj((d.electronics & 0xE0) != 0 ? "電　探　有" : "電　探　無");
    lines[9] = sj((d.electronics & 0x10) != 0 ? "電　照　有" : "電　照　無");
    lines[10] = sj((d.electronics & 0x08) != 0 ? "電　防　有" : "電　防　無");
    lines[11] = format("速　度　水上%4d.%dノット", f.surfaceSpeed / 10, f.surfaceSpeed % 10);
    if (submarine) lines[11] += format(" 　水中%4d.%dノット", f.submergedSpeed / 10, f.submergedSpeed % 10);
    const bool unlimited = f.engineKind == kReactorKind;
    if (!submarine)
        lines[12] = unlimited ? sj("航続力　    ∞浬")
                              : format("航続力　%6lu浬（巡航）", static_cast<unsigned long>(f.surfaceRange));
    else if (unlimited)
        lines[12] = sj("航続力　水上    ∞浬　　 　水中    ∞浬");
    else
        lines[12] =
            format("航続力　水上%6lu浬　　 　水中%6lu浬（巡航）", static_cast<unsigned long>(f.surfaceRange),
                   static_cast<unsigned long>(f.submergedRange));
    lines[13] = format("出力Ｐ　水上%7lu  水中%7lu", static_cast<unsigned long>(f.surfacePower),
                       static_cast<unsigned long>(f.submergedPower));
    // An out-of-range protection setting shows setting 0 instead of indexing past the tables.
    const BYTE setting = d.protection < kProtectionSettings ? d.protection : 0;
    const std::uint32_t at = protectionParameterAt(setting);
    lines[14] = sj("防御力　") + std::string(sj(kProtectionNames[setting])) +
                format("　装甲%2d%%　水中%2d%%　ＶＰ%2d%%", designParameter(d, at),
                       designParameter(d, at + 2), static_cast<int>(d.protectedPercent));
    lines[15] = format("耐久力　%4d", static_cast<int>(f.durability));
    lines[16] = f.aircraftKind == 1   ? format("搭載数　航空機%d機", static_cast<int>(f.aircraft))
                : f.aircraftKind == 2 ? format("搭載数　水上機%d機", static_cast<int>(f.aircraft))
                                      : sj("搭載数　搭載不可能");
    lines[17] = format("重量Ｐ　%6ld／%d", static_cast<long>(f.weight), static_cast<int>(f.weightLimit));
    // Industry figure drops hundreds before multiplying: cost 1250 shows 108.
    lines[18] = format("国力Ｐ　%6ldポイント　工業力　%6ldポイント", static_cast<long>(f.cost),
                       static_cast<long>(f.cost / 100 * 9));
    lines[19] = sj("機　関　シフト配置") + std::string(sj(f.shifted != 0 ? "ＯＮ" : "ＯＦＦ"));
    // Every line is trimmed here so drawReadout never needs to measure.
    for (std::string& line : lines)
        line = fitLine(line);
    return lines;
}

void startDesignSession(BYTE hullKind, WORD type) {
    // The visibility flag survives the reset; the scroll position returns to 0 and totals clear
    // until the next refresh.
    const bool shown = gReadout.shown;
    gReadout = Readout{};
    gReadout.shown = shown;
    gReadout.hullKind = hullKind;
    gReadout.type = type;
    gReadout.lineCount = isSubmarineHull(hullKind) ? kReadoutLines - 1 : kReadoutLines;
    gWeight = gCost = 0;
}

void drowDesignPerformance() {
    // Without a working design nothing is recomputed and the previous figures stay.
    const WorkingDesign* d = getWorkingDesign();
    if (d == nullptr) return;
    gReadout.figures = computeDesignFigures(*d, getCDsPoint(0));
    gReadout.lines = designReadoutLines(*d, gReadout.figures);
    gWeight = gReadout.figures.weight;
    gCost = gReadout.figures.cost;
    drawReadout();
}

const DesignFigures& designFigures() {
    return gReadout.figures;
}

int readoutLineCount() {
    return gReadout.lineCount;
}

int readoutTopLine() {
    return gReadout.top;
}

int scrollDesignReadout(int action, int y) {
    // Actions: 0 scrolls up one, 2 down one, 1 jumps to the track position y.
    const int most = std::max(0, gReadout.lineCount - kReadoutShown);
    int top = gReadout.top;
    if (action == 0) top = std::max(0, top - 1);
    if (action == 2) top = std::min(most, top + 1);
    if (action == 1) {
        // The track runs from 296 to 368.
        const int place = std::clamp(y - 296, 0, 71);
        // With a maximum top of 4, y 332 gives place 36 and top 36 × 5 / 72 = 2.
        top = place * (most + 1) / 72;
    }
    // Returns 1 and redraws only when the top line actually moved.
    if (top == gReadout.top) return 0;
    gReadout.top = top;
    drawReadout();
    return 1;
}

void setReadoutShown(bool shown) {
    gReadout.shown = shown;
    // Hiding only clears the flag; what was drawn stays on screen.
    if (shown) drawReadout();
}

DWORD getDesignWeight() {
    // Holds the last value from drowDesignPerformance or setDesignTotals; startDesignSession and
    // the game reset return it to 0.
    return gWeight;
}

DWORD getDesignCost() {
    return gCost;
}

void setDesignTotals(DWORD weight, DWORD cost) {
    gWeight = weight;
    gCost = cost;
}
