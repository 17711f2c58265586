#include "support/list_fixture.h"

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace qorv::test {

namespace {

DWORD point(WORD x, WORD y) {
    return static_cast<DWORD>(x) | static_cast<DWORD>(y) << 16;
}

} // namespace

void UnitListTest::SetUp() {
    TinyScenarioTest::SetUp();
    setUpForceTables();
    using namespace unit_field;
    setUpUnitTypes(scratch(""), {
                                    UnitRecord(0x87, 0, "漣型駆逐艦"),
                                    UnitRecord(0x82, 0, "大鵬型空母").u8(kCarrier, 0x18).u16(kCapacity, 60),
                                    UnitRecord(0x83, 0, "小鵬型空母").u8(kCarrier, 0x18).u16(kCapacity, 40),
                                    UnitRecord(0x40, 0, "疾風艦戦").u8(kBoarding, 0x08).u16(kCapacity, 1),
                                    UnitRecord(144, 0, "第一輸送艦").u8(kCarrier, 0x01).u16(kCapacity, 100),
                                    UnitRecord(0x21, 0, "潮騒型特潜"),
                                    UnitRecord(1, 0, "第一師団").u8(kBoarding, 0x01).u16(kCapacity, 1),
                                    UnitRecord(0x4B, 0, "海燕飛行艇"),
                                    UnitRecord(0x80, 0, "岩戸型戦艦"),
                                    UnitRecord(0x84, 0, "千波型母艦").u8(kCarrier, 0x08).u16(kCapacity, 20),
                                    UnitRecord(0x40, 2, "グレイ艦戦"),
                                });
    freshHeadless();
}

void UnitListTest::TearDown() {
    tearDownTinyUnits();
    tearDownForceTables();
    TinyScenarioTest::TearDown();
}

void UnitListTest::putStationed(WORD country, WORD troop, WORD unit, WORD base) {
    putTroop(country, troop, unit, base, 20);
    setTDtype(country, troop, 4);
}

void UnitListTest::putAboard(WORD country, WORD troop, WORD carrier) {
    setTDnoCorps(country, troop, 225);
    setTDtype(country, troop, 2);
    setTDnoCarrier(country, troop, static_cast<WORD>(carrier + 1));
}

WORD UnitListTest::putSquadron(WORD country, WORD kind, WORD fleet, WORD base, WORD x, WORD y) {
    const WORD corps = newCorpsData(country, fleet);
    setCpDkind(country, corps, kind);
    bresetCpDstatus(country, corps, 0x02);
    const DWORD at = base == 225 ? point(x, y) : point(base, 0);
    setCpDposition(country, corps, &at);
    if (base != 225) bsetCpDstatus(country, corps, 0x10);
    return corps;
}

WORD UnitListTest::putFleet(WORD country, WORD base, WORD x, WORD y) {
    const WORD fleet = newFleetData(country);
    bresetFDstatus(country, fleet, 0x08);
    const DWORD at = base == 225 ? point(x, y) : point(base, 0);
    setFDposition(country, fleet, &at);
    if (base != 225) bsetFDstatus(country, fleet, 0x80);
    return fleet;
}

} // namespace qorv::test
