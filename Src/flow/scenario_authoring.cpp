#include "flow/scenario_authoring.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "Class/window_handles.h"
#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/map_point.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "flow/deploy_scripts.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "shell/settings.h"

namespace {

// The first base type whose name begins with the text; kScenarioUnitTypes when there is none.
WORD findTypeByName(const char* name) {
    const std::size_t length = std::strlen(name);
    for (WORD type = 0; type < kScenarioUnitTypes; ++type) {
        const BYTE* typeName = pgetUDsName(type);
        if (typeName != nullptr && std::memcmp(typeName, name, std::min<std::size_t>(length, 20)) == 0)
            return type;
    }
    return kScenarioUnitTypes;
}

struct ShipOrder {
    const char* typeName; // UTF-8, converted when used
    const char* shipName;
    WORD days;
};

void enterOrders(std::span<const ShipOrder> orders) {
    WORD line = 0;
    for (const ShipOrder& order : orders) {
        const char* typeName = sj(order.typeName);
        const WORD type = findTypeByName(typeName);
        if (type >= kScenarioUnitTypes) {
            char text[96];
            std::snprintf(text, sizeof text, sj("兵器型名がない %s\n"), typeName);
            MessageBoxA(mainWindow(), text, "ERROR", MB_OK);
            ++line;
            continue;
        }
        // A ship order on its line: the type + 1, the name the ship will bear and the days left.
        setPLno(0, 0, line, static_cast<WORD>(type + 1));
        std::array<BYTE, kPlNameSize> name{};
        const std::string_view shipName = sj(order.shipName);
        std::memcpy(name.data(), shipName.data(), cp932CutLength(shipName, kPlNameSize - 1));
        setPLname(0, line, name.data());
        setPLday(0, 0, line, order.days);
        ++line;
    }
}

} // namespace

void resetForScenarioBuild() {
    initUDfUnits();
    const WORD bases = getSDnumBase();
    for (WORD base = 0; base < bases; ++base)
        if (checkBDexistence(base)) compBDstrScout(base);
    resetProgressFlagsButPhase();
    for (WORD rank = 0; rank <= 6; ++rank)
        setUDatRank(rank, static_cast<BYTE>(rank));
    setScoutMode(0);
    setProgressFlags139(9);
}

void enterPhaseProductionPresets(BYTE phase) {
    constexpr std::array<ShipOrder, 3> kDestroyers = {
        ShipOrder{"夕雲型", "夕雲", 4}, ShipOrder{"夕雲型", "巻雲", 103}, ShipOrder{"夕雲型", "風雲", 117}};
    constexpr std::array<ShipOrder, 5> kBattleshipsFirst = {ShipOrder{"大和型", "大和", 15},
                                                            ShipOrder{"大和型", "武蔵", 247}, kDestroyers[0],
                                                            kDestroyers[1], kDestroyers[2]};
    switch (phase) {
    case 1:
    case 5:
    case 7:
    case 8:
        enterOrders(kDestroyers);
        break;
    case 4:
        enterOrders(kBattleshipsFirst);
        break;
    default:
        break;
    }
}

void placePhaseFleets(BYTE phase) {
    struct Place {
        WORD fleet;
        WORD x, y;
    };
    constexpr std::array<Place, 4> kPlaces = {Place{0, 422, 176}, Place{1, 452, 156}, Place{8, 460, 186},
                                              Place{9, 492, 216}};
    std::size_t count = 0;
    if (phase == 1 || phase == 5 || phase == 8)
        count = 4;
    else if (phase == 4)
        count = 3;
    for (std::size_t i = 0; i < count; ++i) {
        const WORD fleet = kPlaces[i].fleet;
        // A fleet the script did not make has no position to set.
        if (!checkFDexistence(0, fleet)) continue;
        const DWORD point = packMapPoint(kPlaces[i].x, kPlaces[i].y);
        setFDposition(0, fleet, &point);
        // At sea now: a fleet still marked as staying in port would have its map point read as a
        // base number far past the base table. Its squadrons, which took its port, go with it.
        bresetFDstatus(0, fleet, 0x80);
        // With no move to make, as a fleet put out of port has: a target list of zeros reads as a
        // route from the map's corner, and the first day's movement would sail the fleet there.
        for (WORD slot = 0; slot < kStrTargetCount; ++slot)
            setFDstrTarget(0, fleet, slot, &kNoStrTarget);
        for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
            if (!checkCpDexistence(0, corps) || getCpDnoFleet(0, corps) != fleet) continue;
            setCpDposition(0, corps, &point);
            bresetCpDstatus(0, corps, 0x10);
        }
    }
}

int buildScenarioForces(int scriptIndex) {
    const BYTE phase = getUDphase();
    resetForScenarioBuild();
    enterPhaseProductionPresets(phase);
    const int read = runDeployScript(scriptIndex);
    placePhaseFleets(phase);
    return read;
}
