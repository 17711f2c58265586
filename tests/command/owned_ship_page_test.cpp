// The owned-ship rows: ships counted by type name (types of one name in one row), aircraft and
// divisions left out, surface kinds before submarines, each by kind code; and the page's scroll
// range over the rows.
#include "command/owned_ship_page.h"

#include "command/list_page_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "support/list_fixture.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

class OwnedShipRowsTest : public qorv::test::UnitListTest {
  protected:
    void SetUp() override {
        UnitListTest::SetUp();
        // The fixture's unit types are freed first so type indices are positions in this list.
        // Types 0 and 1 share one destroyer name.
        freeUnitTables();
        qorv::test::setUpUnitTypes(scratch(""), {
                                                    qorv::test::UnitRecord(0x87, 0, "漣型駆逐艦"),
                                                    qorv::test::UnitRecord(0x87, 0, "漣型駆逐艦"),
                                                    qorv::test::UnitRecord(0x80, 0, "岩戸型戦艦"),
                                                    qorv::test::UnitRecord(0x21, 0, "潮騒型特潜"),
                                                    qorv::test::UnitRecord(0x40, 0, "疾風艦戦"),
                                                    qorv::test::UnitRecord(0x82, 0, "大鵬型空母"),
                                                    qorv::test::UnitRecord(144, 0, "第一輸送艦"),
                                                    qorv::test::UnitRecord(1, 0, "第一師団"),
                                                    qorv::test::UnitRecord(0x20, 0, "伊号潜水艦"),
                                                });
    }
    struct Row {
        int kind;
        std::string name;
        int count;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows(WORD country) {
        std::vector<Row> out;
        for (const OwnedShipRow& r : buildOwnedShipRows(country))
            out.push_back({r.kind, pageName(r.name, 20), r.count});
        return out;
    }
};

TEST_F(OwnedShipRowsTest, ShipsCountByTypeNameSurfaceKindsFirstThenByKindCode) {
    // Type, in troop order.
    const WORD fleet[] = {3, 0, 6, 1, 4, 8, 2, 0, 7, 5, 3};
    WORD troop = 0;
    for (WORD type : fleet)
        putTroop(0, troop++, type, 225);
    const std::vector<Row> expected = {
        {0x80, sj("岩戸型戦艦"), 1}, {0x82, sj("大鵬型空母"), 1}, {0x87, sj("漣型駆逐艦"), 3},
        {144, sj("第一輸送艦"), 1},  {0x20, sj("伊号潜水艦"), 1}, {0x21, sj("潮騒型特潜"), 2},
    };
    EXPECT_EQ(rows(0), expected);
    // Country 1 owns no troops, so it gets no rows.
    EXPECT_TRUE(rows(1).empty());
}

} // namespace
