/*
 * Extends the tiny scenario with the troop, squadron and fleet tables, the work buffers, an empty
 * route table and sixteen unit types of three countries, for tests that build and move whole
 * fleets. SetUp builds the types through small lambdas that share the speed and endurance fields
 * and add a carrier or boarding mask; the list's order fixes the numbers that campaign_unit names.
 * The other helpers read the tables back by country or lay out test scenery: sea lanes in work
 * buffer 1, reserve ships, squadrons in port and a six-base network. TearDown frees what SetUp
 * made in the reverse order.
 */
#include "support/campaign_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/work_buffers.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace qorv::test {

void TinyCampaignTest::SetUp() {
    TinyScenarioTest::SetUp();
    setUpForceTables();
    // A fatal failure in SetUp stops it here, and gtest then skips the test body.
    ASSERT_EQ(allocWorkBuffers(), 1);
    clearMovRouteTable();
    // Both speed fields get the same value, so every type has one speed.
    auto type = [](BYTE kind, BYTE country, const char* name, WORD speed, WORD endurance) {
        return UnitRecord(kind, country, name)
            .u16(unit_field::kSpeedHigh, speed)
            .u16(unit_field::kSpeedLow, speed)
            .u16(unit_field::kEndurance, endurance);
    };
    // Aircraft fit carriers through mask 0x80, divisions transports through 0x08.
    auto carrier = [&](BYTE country, const char* name, WORD room) {
        // Carriers take aircraft through mask 0x80; their capacity is the room for aircraft.
        return type(0x82, country, name, 32, 5000)
            .u8(unit_field::kCarrier, 0x80)
            .u16(unit_field::kCapacity, room);
    };
    // For an aircraft the capacity is the places it takes aboard, such as 2 for the bomber type.
    auto aircraft = [&](BYTE kind, BYTE country, const char* name, WORD places) {
        return type(kind, country, name, 300, 30)
            .u8(unit_field::kBoarding, 0x80)
            .u16(unit_field::kCapacity, places);
    };
    auto transport = [&](BYTE country, const char* name) {
        return type(0x90, country, name, 10, 800)
            .u8(unit_field::kCarrier, 0x08)
            .u16(unit_field::kCapacity, 1);
    };
    // An army's capacity of 1 fills a transport's capacity of 1, so each transport carries one
    // division.
    auto army = [&](BYTE country, const char* name) {
        return type(1, country, name, 2, 500).u8(unit_field::kBoarding, 0x08).u16(unit_field::kCapacity, 1);
    };
    // Entry i becomes unit type i: the third army entry, "英歩兵", is type 10 and belongs to country
    // 2, not country 1.
    setUpUnitTypes(scratch(""), {
                                    type(0x80, 0, "岩戸型戦艦", 25, 9000),
                                    type(0x87, 0, "疾風型駆逐艦", 35, 1200),
                                    carrier(0, "翔鶴型空母", 60),
                                    aircraft(0x45, 0, "烈風改", 1),
                                    army(0, "第一歩兵"),
                                    transport(0, "浜風丸型輸送船"),
                                    type(0x80, 1, "グレイ級戦艦", 21, 8000),
                                    type(0x87, 1, "ホーク級駆逐艦", 36, 1100),
                                    carrier(1, "ハリアー級空母", 60),
                                    aircraft(0x45, 1, "ワスプ戦闘機", 1),
                                    army(2, "英歩兵"),
                                    carrier(1, "ジャック級護衛空母", 10),
                                    transport(1, "リバティ級輸送船"),
                                    army(1, "米歩兵"),
                                    type(0x20, 1, "ドルフィン級潜水艦", 12, 1500),
                                    aircraft(0x48, 1, "ヴァリアント爆撃機", 2),
                                });
    setUDphase(1);
    freshHeadless();
}

void TinyCampaignTest::TearDown() {
    tearDownTinyUnits();
    freeWorkBuffers();
    tearDownForceTables();
    TinyScenarioTest::TearDown();
}

std::vector<WORD> TinyCampaignTest::troopsOf(WORD country) {
    std::vector<WORD> troops;
    // Only an existence answer of exactly 1 counts; the scan runs to the country's troop maximum,
    // not to a count of live troops.
    for (WORD t = 0; t < getMaxTroop(country); ++t) {
        if (checkTDexistence(country, t) == 1) troops.push_back(t);
    }
    return troops;
}

std::vector<WORD> TinyCampaignTest::troopsOfType(WORD country, WORD type) {
    std::vector<WORD> out;
    for (WORD t : troopsOf(country)) {
        // Filters troopsOf, so the result keeps number order.
        if (getTDnoUnit(country, t) == type) out.push_back(t);
    }
    return out;
}

std::vector<WORD> TinyCampaignTest::fleetsOf(WORD country) {
    std::vector<WORD> out;
    // Scans every fleet slot up to the fixed bound, since existing fleets need not be numbered
    // consecutively.
    for (WORD f = 0; f < kFleetsPerCountry; ++f) {
        if (checkFDexistence(country, f) == 1) out.push_back(f);
    }
    return out;
}

std::vector<WORD> TinyCampaignTest::squadronsOf(WORD country) {
    std::vector<WORD> out;
    for (WORD s = 0; s < kSquadronsPerPower; ++s) {
        if (checkCpDexistence(country, s) == 1) out.push_back(s);
    }
    return out;
}

std::string TinyCampaignTest::troopName(WORD country, WORD troop) {
    const BYTE* name = pgetTDsName(country, troop);
    // Reads exactly 18 bytes and cuts them at the first NUL; with no NUL, find returns npos and
    // substr keeps all 18 bytes before the CP932 text is converted.
    std::string text(reinterpret_cast<const char*>(name), 18);
    return cp932ToUtf8(text.substr(0, text.find('\0')));
}

std::string TinyCampaignTest::fleetName(WORD country, WORD fleet) {
    const BYTE* name = pgetFDsName(country, fleet);
    std::string text(reinterpret_cast<const char*>(name), kFleetNameBytes);
    return cp932ToUtf8(text.substr(0, text.find('\0')));
}

DWORD TinyCampaignTest::fleetPosition(WORD country, WORD fleet) {
    DWORD p = 0;
    // Starts from zero, so 0 comes back when the getter writes no position.
    getFDposition(country, fleet, &p);
    return p;
}

WORD TinyCampaignTest::fleetPlace(WORD country, WORD troop) {
    WORD p = 0;
    getTDrelaFleet(country, troop, &p);
    return p;
}

void TinyCampaignTest::setLane(WORD from, WORD slot, WORD to) {
    // Work buffer 1 holds kMovSlots bytes per base, storing the target plus one: a lane from base
    // 2, slot 1, to base 3 writes 4 at byte 2 * kMovSlots + 1.
    getWorkBuffer(1)[from * kMovSlots + slot] = static_cast<BYTE>(to + 1);
}

WORD TinyCampaignTest::newReserveShip(WORD country, WORD type) {
    // Made with kNoSquadron as its squadron, so the ship belongs to no squadron.
    const WORD troop = newTroopData(country, kNoSquadron, type);
    setTDtype(country, troop, 3);
    return troop;
}

WORD TinyCampaignTest::squadronInPort(WORD country, WORD base, BYTE kind) {
    const WORD s = newCorpsData(country, kCorpsOutsideFleet);
    setCpDkind(country, s, kind);
    // Numbered one above the record, so squadron 0 gets 1.
    setCpDseqNo(country, s, static_cast<BYTE>(s + 1));
    bresetCpDstatus(country, s, 0x02);
    // The base number goes into both 16-bit halves: base 3 gives 0x00030003.
    const DWORD point = base | static_cast<DWORD>(base) << 16;
    setCpDposition(country, s, &point);
    // Status bit 0x02 is cleared before the in-port bit is set.
    bsetCpDstatus(country, s, kCorpsInPort);
    return s;
}

void TinyCampaignTest::loadNavalBases() {
    // One port and one airfield record, shared by every base that has a port.
    const BuildingSpec port{2, BuildingKind::Port, 10, 500, 1, 1};
    const BuildingSpec airfield{2, BuildingKind::Airfield, 10, 500, 2, 2};
    struct Links {
        std::uint8_t nodes[6];
        std::uint8_t roads;
    };
    // Base b is placed at (100 + 10 b, 50 + b); base 3, for example, stands at (130, 53).
    auto base = [&](BYTE owner, const char* name, const char* code, WORD b, bool hasPort, Links links) {
        BaseSpec spec{0x01,
                      owner,
                      name,
                      code,
                      1,
                      static_cast<std::uint16_t>(100 + 10 * b),
                      static_cast<std::uint16_t>(50 + b),
                      100,
                      100,
                      {},
                      links.roads,
                      hasPort ? std::vector<BuildingSpec>{port, airfield} : std::vector<BuildingSpec>{}};
        // Node entries not listed stay zero. A node holds a base number plus one, and bit i of
        // roads marks nodes[i] as joined by road: base 1's {1, 3, 6} with 0b101 reaches bases 0
        // and 5 by road and base 2 without one.
        std::copy(std::begin(links.nodes), std::end(links.nodes), spec.nodes);
        return spec;
    };
    const std::vector<BaseSpec> bases = {
        base(0, "鷹ノ浦", "TKN", 0, true, {{2}, 0b1}),
        base(1, "グレイヘイヴン", "GRH", 1, true, {{1, 3, 6}, 0b101}),
        base(2, "ミルフォード", "MLF", 2, true, {{2, 4}, 0b10}),
        base(1, "パナム", "PNM", 3, true, {{3, 5}, 0b11}),
        base(10, "無人環礁", "RCF", 4, true, {{4}, 0b1}),
        base(1, "浅瀬", "SHL", 5, false, {{2}, 0b1}),
    };
    loadBases(bases);
}

void TinyCampaignTest::loadBases(const std::vector<BaseSpec>& bases) {
    // The list must have exactly as many bases as the scenario; otherwise this helper returns
    // before writing the file.
    ASSERT_EQ(bases.size(), getSDnumBase());
    writeBytes(scratch("world.bdt"), makeBaseTable(bases));
    ASSERT_EQ(loadWith(scratch("world.bdt"), loadBaseData), 1);
    // As after a load: the bases named by code ("PNM") are looked up again.
    resolveEventReferences();
}

void TinyCampaignTest::clearForces() {
    clearTroopTables();
    // Stops at whichever is smaller, the major powers or the scenario's countries.
    for (WORD c = 0; c < kMajorPowerCount && c < getSDnumCountry(); ++c) {
        allclrFleetData(c);
        allclrCorpsData(c);
    }
}

} // namespace qorv::test
