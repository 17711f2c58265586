/*
 * Builds the map order tests' world over the tiny scenario: force tables, work buffers, ten unit
 * types, six bases, a movement map, the view at the origin and scripted prompts. The prompt
 * callbacks carry no captures, so they answer from the static answers and record into the static
 * notices and asked lists, which SetUp empties for each test. The fleetAt, squadronAt, airUnitAt
 * and divisionAt helpers add forces afterwards. The code and click helpers map cell coordinates
 * onto the view selection grid and the client pixels that dispatchMapOrder takes.
 */
#include "support/map_order_fixture.h"

#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/event_references.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/work_buffers.h"
#include "strategy/map_orders.h"
#include "strategy/view_sel_map.h"
#include "support/message_answers.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace qorv::test {

// Static so that the captureless prompt callbacks can reach them; SetUp resets all three.
MapOrderTest::Answers MapOrderTest::answers;
std::vector<std::string> MapOrderTest::notices;
std::vector<std::string> MapOrderTest::asked;

namespace {

void recordNotice(HWND, const char* text) {
    MapOrderTest::notices.push_back(cp932ToUtf8(text));
}

} // namespace

void MapOrderTest::SetUp() {
    TinyScenarioTest::SetUp();
    // The messages draw their speakers' portraits from the data files.
    readInstallPaths();
    // Message dialogs shown during the orders get their OK button clicked, rather than the
    // headless run stopping.
    answerMessageDialogs();
    setUpForceTables();
    ASSERT_EQ(allocWorkBuffers(), 1);
    clearMovRouteTable();
    // Every type shares the same speeds and endurance, so tests differ only in kind, country and
    // the carrier or boarding fields.
    auto type = [](BYTE kind, BYTE country, const char* name) {
        return UnitRecord(kind, country, name)
            .u16(unit_field::kSpeedHigh, 30)
            .u16(unit_field::kSpeedLow, 30)
            .u16(unit_field::kEndurance, 1000);
    };
    // A carrier type is a Japanese type with the carrier flag and room for `room` places.
    auto carrier = [&](BYTE kind, const char* name, WORD room) {
        return type(kind, 0, name).u8(unit_field::kCarrier, 0x80).u16(unit_field::kCapacity, room);
    };
    // An aircraft type has the boarding flag and takes one place.
    auto aircraft = [&](BYTE kind, const char* name) {
        return type(kind, 0, name).u8(unit_field::kBoarding, 0x80).u16(unit_field::kCapacity, 1);
    };
    // The list position is the type number, so the order here must match the order_unit constants:
    // 岩戸型戦艦 is 0 and 米歩兵 is 9.
    setUpUnitTypes(scratch(""), {
                                    type(0x80, 0, "岩戸型戦艦"),
                                    type(0x20, 0, "伊号潜水艦"),
                                    carrier(35, "千代田型支援艦", 10),
                                    aircraft(74, "零式水偵"),
                                    aircraft(0x45, "烈風改"),
                                    carrier(0x82, "翔鶴型空母", 60),
                                    carrier(0x82, "小型空母", 2),
                                    type(1, 0, "第一歩兵"),
                                    type(0x87, 1, "ホーク級駆逐艦"),
                                    type(1, 1, "米歩兵"),
                                });
    const BuildingSpec port{2, BuildingKind::Port, 10, 500, 1, 1};
    const BuildingSpec airfield{2, BuildingKind::Airfield, 10, 500, 2, 2};
    // Only owner, name, code, b and facilities vary. The sixth value grows by 10 per base, so base
    // 0 gives 10 and base 5 gives 60, the same step basePoint uses.
    auto base = [&](BYTE owner, const char* name, const char* code, WORD b, bool facilities) {
        return BaseSpec{
            0x01, owner,
            name, code,
            1,    static_cast<std::uint16_t>(10 + 10 * b),
            10,   100,
            100,  {},
            0,    facilities ? std::vector<BuildingSpec>{port, airfield} : std::vector<BuildingSpec>{}};
    };
    const std::vector<BaseSpec> bases = {
        base(0, "鷹ノ浦", "TKN", 0, true),       base(1, "ハワイ", "HWI", 1, true),
        base(2, "ミルフォード", "MLF", 2, true), base(0, "ヴェルトラ", "KPT", 3, true),
        base(10, "無人環礁", "RCF", 4, true),    base(0, "内陸", "INL", 5, false),
    };
    // The table must hold exactly as many bases as the scenario declares, or the loaded data would
    // not line up.
    ASSERT_EQ(bases.size(), getSDnumBase());
    writeBytes(scratch("orders.bdt"), makeBaseTable(bases));
    ASSERT_EQ(loadWith(scratch("orders.bdt"), loadBaseData), 1);
    resolveEventReferences();
    ASSERT_EQ(allocMoveMap(), 1);
    // Sets the bit on every cell whose x and y are both even.
    for (int y = 0; y < kStrMapHeight; y += 2)
        for (int x = 0; x < kStrMapWidth; x += 2)
            setMoveMapBit(point(x, y));
    const WORD origin[2] = {0, 0};
    setUDviewPos(origin);
    clearViewSelMap();
    // Restores the default answers and empties the logs so nothing carries over from an earlier
    // test.
    answers = Answers{};
    notices.clear();
    asked.clear();
    // Static, so the pointer handed to setMapOrderPrompts stays valid after SetUp returns; it is
    // built once and only reads the statics.
    static const MapOrderPrompts prompts{
        .notice = recordNotice,
        .askBerth =
            [](HWND, int, int) {
                asked.push_back("berth");
                return answers.berth;
            },
        .dayOrNight =
            [](HWND, int, int) {
                asked.push_back("daynight");
                return answers.dayNight;
            },
        .yesNo =
            [](HWND, const char* question) {
                asked.push_back(cp932ToUtf8(question));
                return answers.yes;
            },
        .stayRisk =
            [](HWND, WORD, WORD, int variant) {
                asked.push_back("stayrisk " + std::to_string(variant));
                return answers.stayRisk;
            },
        .pickCandidate =
            [](HWND, int, int, DWORD, BYTE* country, WORD* index) {
                asked.push_back("candidates");
                // A negative country leaves the output arguments untouched and reports -1.
                if (answers.candidateCountry < 0) return -1;
                *country = static_cast<BYTE>(answers.candidateCountry);
                *index = answers.candidateIndex;
                return 0;
            },
        .airMoveTargets =
            [](HWND, int, int, DWORD, WORD* country, WORD* unit) {
                asked.push_back("airmove");
                if (answers.candidateCountry < 0) return -1;
                *country = static_cast<WORD>(answers.candidateCountry);
                *unit = answers.candidateIndex;
                return 0;
            },
        .airAttackTargets =
            [](HWND, int, int, DWORD, WORD* country, WORD* unit) {
                asked.push_back("airattack");
                // Unlike the other two lists, no choice is reported here as 2.
                if (answers.candidateCountry < 0) return 2;
                *country = static_cast<WORD>(answers.candidateCountry);
                *unit = answers.candidateIndex;
                return 0;
            },
    };
    setMapOrderPrompts(&prompts);
    freshHeadless();
}

// Releases in the reverse order of SetUp's allocations, after the order state is reset.
void MapOrderTest::TearDown() {
    resetMapOrderState();
    freeMoveMap();
    tearDownTinyUnits();
    freeWorkBuffers();
    tearDownForceTables();
    TinyScenarioTest::TearDown();
}

// Creates the fleet, then one squadron inside it, then one ship inside that squadron. The fleet
// and the squadron both get the packed cell. The ship becomes the squadron's flagship and the
// squadron the fleet's. squadron_ and ship_ are overwritten on each call, so a test must read them
// before it adds more forces.
WORD MapOrderTest::fleetAt(WORD country, int x, int y, WORD type, WORD kind) {
    const WORD fleet = newFleetData(country);
    bresetFDstatus(country, fleet, 0x08);
    const DWORD at = point(x, y);
    setFDposition(country, fleet, &at);
    squadron_ = newCorpsData(country, fleet);
    setCpDkind(country, squadron_, kind);
    bresetCpDstatus(country, squadron_, 0x02);
    setCpDposition(country, squadron_, &at);
    ship_ = newTroopData(country, squadron_, type);
    setCpDnoFlagship(country, squadron_, ship_);
    // The fleet's flagship field takes the squadron number as a BYTE, so only its low 8 bits are
    // kept.
    setFDnoFlagship(country, fleet, static_cast<BYTE>(squadron_));
    return fleet;
}

WORD MapOrderTest::squadronAt(WORD country, int x, int y, WORD type, WORD kind) {
    // The squadron's fleet is kCorpsOutsideFleet, so no fleet is created or linked.
    squadron_ = newCorpsData(country, kCorpsOutsideFleet);
    setCpDkind(country, squadron_, kind);
    bresetCpDstatus(country, squadron_, 0x02);
    const DWORD at = point(x, y);
    setCpDposition(country, squadron_, &at);
    ship_ = newTroopData(country, squadron_, type);
    setCpDnoFlagship(country, squadron_, ship_);
    return squadron_;
}

WORD MapOrderTest::airUnitAt(WORD country, WORD type, WORD base, WORD fuel, BYTE strength) {
    // Created outside any corps; the corps field is then overwritten with the base number.
    const WORD troop = newTroopData(country, kCorpsOutsideFleet, type);
    setTDnoCorps(country, troop, base);
    setTDtype(country, troop, 4);
    setTDfuel(country, troop, fuel);
    setTDnum(country, troop, strength);
    return troop;
}

WORD MapOrderTest::divisionAt(WORD country, WORD type, WORD base, int direction, WORD target) {
    const WORD troop = newTroopData(country, kCorpsOutsideFleet, type);
    setTDnoCorps(country, troop, base);
    setTDtype(country, troop, 4);
    // Overrun is set only for a non-negative direction; the default -1 leaves the division idle.
    if (direction >= 0) setTDarmyOverrun(country, troop, target, static_cast<BYTE>(direction), 1);
    return troop;
}

void MapOrderTest::code(int x, int y, DWORD value) {
    // The selection grid is twice as fine as the map cells, so cell (x, y) fills the 2 x 2 block
    // at (2x, 2y).
    setViewSelMap(static_cast<WORD>(2 * x), static_cast<WORD>(2 * y), 2, 2, value);
}

void MapOrderTest::click(int x, int y) {
    // For example, cell (2, 1) becomes client pixel (19, 39): 8 pixels per cell, 28 pixels below
    // the top and 3 pixels into the cell.
    dispatchMapOrder(8 * x + 3, 8 * y + 28 + 3);
}

} // namespace qorv::test
