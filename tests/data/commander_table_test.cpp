#include <gtest/gtest.h>

#include <cstring>

#include "data/commander_table.h"
#include "platform/sys/cp932.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

class CommanderTableTest : public qorv::test::TinyScenarioTest {};

TEST_F(CommanderTableTest, GettersReadTheirFieldsOfEachRecord)
{
    struct Getter {
        const char* name;
        BYTE (*get)(WORD);
        int offset;
    };
    const Getter getters[] = {
        {"getADnoCountry", getADnoCountry, 1}, {"getADtype", getADtype, 18},   {"getADadjShip", getADadjShip, 19},
        {"getADadjLand", getADadjLand, 20},    {"getADadjAir", getADadjAir, 21}, {"getADadjSab", getADadjSab, 22},
        {"getADadjAvoid", getADadjAvoid, 23},  {"getADspecial", getADspecial, 24},
    };
    const auto table = qorv::test::makeCommanderTable(qorv::test::kTinyCommanders);
    for (WORD no = 0; no < 5; ++no) {
        for (const Getter& g : getters)
            EXPECT_EQ(g.get(no), table[no * kCommanderRecordSize + g.offset]) << g.name << " of " << no;
    }
    EXPECT_EQ(getADstatus(1), 1);
    EXPECT_EQ(checkADadmiral(1), 1);
    EXPECT_EQ(checkADadmiral(0), 0);
    const BYTE* name = pgetADname(0);
    EXPECT_EQ(cp932ToUtf8(std::string_view(reinterpret_cast<const char*>(name), 10)), "鷹野宗一郎");
    EXPECT_EQ(name[10], 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CommanderTableTest, IndexPastTheTableReportsAndGivesZero)
{
    // The last record is reachable and the next is not.
    setADstatus(22, 4);
    EXPECT_EQ(getADstatus(22), 4);
    EXPECT_TRUE(reportedErrors().empty());

    qorv::test::freshHeadless();
    EXPECT_EQ(getADstatus(23), 0);
    EXPECT_EQ(getADnoCountry(23), 0);
    EXPECT_EQ(pgetADname(0xFFFF), nullptr);
    setADadmiral(23);
    EXPECT_EQ(searchADnoFleet(23), 16);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "司令官番号(getADstatus)\n",
                                    "司令官番号(getADnoCountry)\n",
                                    "司令官番号(pgetADname)\n",
                                    "司令官番号(setADadmiral)\n",
                                    "司令官番号(searchADnoFleet)\n",
                                }));
}

TEST_F(CommanderTableTest, StatusKeepsTheAdmiralBitAndRejectsFiveOrMore)
{
    setADadmiral(0);
    setADstatus(0, 4);
    EXPECT_EQ(getADstatus(0), 4);
    EXPECT_EQ(checkADadmiral(0), 1);

    setADstatus(0, 5);
    EXPECT_EQ(getADstatus(0), 4);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"司令官状態(setADstatus)\n"});
}

TEST_F(CommanderTableTest, CommandersWithoutFleetsFindNone)
{
    // Commander 4 belongs to country 6, which has no fleet block; the rest lead no fleet yet.
    for (WORD no = 0; no < 5; ++no)
        EXPECT_EQ(searchADnoFleet(no), 16) << no;
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CommanderTableTest, PortraitNumberIsChecked)
{
    drowADgraph(0, 0, 40, 1);
    EXPECT_TRUE(reportedErrors().empty());
    drowADgraph(0, 0, 41, 0);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"人物番号(drowADgraph)\n"});
}

TEST_F(CommanderTableTest, SnapshotRestoresOnlyWhenAsked)
{
    snapCommanderData(0, 1); // no copy held: nothing happens
    snapCommanderData(1, 0);
    setADstatus(2, 0);
    snapCommanderData(1, 0); // the second snapshot replaces the first
    setADstatus(2, 3);
    snapCommanderData(0, 1);
    EXPECT_EQ(getADstatus(2), 0);

    snapCommanderData(1, 0);
    setADstatus(2, 4);
    snapCommanderData(0, 0);
    EXPECT_EQ(getADstatus(2), 4);
    snapCommanderData(0, 1); // dropped already
    EXPECT_EQ(getADstatus(2), 4);
}

TEST_F(CommanderTableTest, RawBlockRoundTripsAndShortFilesChangeNothing)
{
    setADstatus(3, 3);
    setADadmiral(4);
    const auto saved = qorv::test::saveWith(scratch("adt.bin"), saveCommanderData);
    ASSERT_EQ(saved.size(), sizeCommanderData());

    setADstatus(3, 0);
    ASSERT_EQ(qorv::test::loadWith(scratch("adt.bin"), loadCommanderData), 1);
    EXPECT_EQ(qorv::test::saveWith(scratch("again.bin"), saveCommanderData), saved);

    auto shortFile = saved;
    shortFile.resize(574);
    qorv::test::writeBytes(scratch("short.bin"), shortFile);
    setADstatus(3, 1);
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadCommanderData), 0);
    EXPECT_EQ(getADstatus(3), 1);
    EXPECT_EQ(checkADadmiral(4), 1);
}

} // namespace
