/*
 * Tests the commander table's byte getters, bounds reports, status and admiral bits, portrait
 * drawing, snapshot and raw save and load. Each test runs on the tiny scenario set up by
 * TinyScenarioTest. Getters are checked against the fixture's raw table at fixed offsets inside
 * each record. A number past the table is expected to give zero or null and to append one message
 * naming the function to reportedErrors. The portrait tests write a made-up MAN.KTQ strip into the
 * scratch directory and read pixels back from an indexed memory target set as the draw DC.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/commander_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

class CommanderTableTest : public qorv::test::TinyScenarioTest {};

TEST_F(CommanderTableTest, GettersReadTheirFieldsOfEachRecord) {
    struct Getter {
        const char* name;
        BYTE (*get)(WORD);
        int offset;
    };
    // Each getter reads one byte at its offset inside its record. For example, getADtype of
    // commander 2 must equal table[2 * kCommanderRecordSize + 18].
    const Getter getters[] = {
        {"getADnoCountry", getADnoCountry, 1}, {"getADtype", getADtype, 18},
        {"getADadjShip", getADadjShip, 19},    {"getADadjLand", getADadjLand, 20},
        {"getADadjAir", getADadjAir, 21},      {"getADadjSab", getADadjSab, 22},
        {"getADadjAvoid", getADadjAvoid, 23},  {"getADspecial", getADspecial, 24},
    };
    const auto table = qorv::test::makeCommanderTable(qorv::test::kTinyCommanders);
    for (WORD no = 0; no < 5; ++no) {
        for (const Getter& g : getters)
            EXPECT_EQ(g.get(no), table[no * kCommanderRecordSize + g.offset]) << g.name << " of " << no;
    }
    // Commander 1 of the tiny table starts with status 1 and the admiral bit set, while commander
    // 0 has no admiral bit.
    EXPECT_EQ(getADstatus(1), 1);
    EXPECT_EQ(checkADadmiral(1), 1);
    EXPECT_EQ(checkADadmiral(0), 0);
    // The name is 10 CP932 bytes followed by a zero byte at index 10.
    const BYTE* name = pgetADname(0);
    EXPECT_EQ(cp932ToUtf8(std::string_view(reinterpret_cast<const char*>(name), 10)), "鷹野宗一郎");
    EXPECT_EQ(name[10], 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CommanderTableTest, IndexPastTheTableReportsAndGivesZero) {
    // The last record is reachable and the next is not.
    setADstatus(22, 4);
    EXPECT_EQ(getADstatus(22), 4);
    EXPECT_TRUE(reportedErrors().empty());

    // The state is reset here, so the expected list below holds only the messages of the calls
    // that follow.
    qorv::test::freshHeadless();
    EXPECT_EQ(getADstatus(23), 0);
    EXPECT_EQ(getADnoCountry(23), 0);
    EXPECT_EQ(pgetADname(0xFFFF), nullptr);
    setADadmiral(23);
    // 16 is the same value a commander with no fleet gets in CommandersWithoutFleetsFindNone, so
    // callers cannot tell a bad number from a commander without a fleet by the result alone.
    EXPECT_EQ(searchADnoFleet(23), 16);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "司令官番号(getADstatus)\n",
                                    "司令官番号(getADnoCountry)\n",
                                    "司令官番号(pgetADname)\n",
                                    "司令官番号(setADadmiral)\n",
                                    "司令官番号(searchADnoFleet)\n",
                                }));
}

// The admiral bit set first must survive setADstatus. Status 4 is accepted, but 5 is rejected,
// leaving 4 in place and reporting.
TEST_F(CommanderTableTest, StatusKeepsTheAdmiralBitAndRejectsFiveOrMore) {
    setADadmiral(0);
    setADstatus(0, 4);
    EXPECT_EQ(getADstatus(0), 4);
    EXPECT_EQ(checkADadmiral(0), 1);

    setADstatus(0, 5);
    EXPECT_EQ(getADstatus(0), 4);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"司令官状態(setADstatus)\n"});
}

TEST_F(CommanderTableTest, CommandersWithoutFleetsFindNone) {
    // Commander 4 belongs to country 6, which has no fleet block; the rest lead no fleet yet.
    for (WORD no = 0; no < 5; ++no)
        EXPECT_EQ(searchADnoFleet(no), 16) << no;
    EXPECT_TRUE(reportedErrors().empty());
}

// A portrait strip whose portrait p is filled with value 10 + p, drawn onto an 8-bit target.
class PortraitTest : public CommanderTableTest {
  protected:
    // Every pixel of cell p holds 10 + p, because col / kPortraitSize is the cell index. The pixel
    // checks below treat a cell as 80 by 80 and person 40 as the last cell.
    void SetUp() override {
        CommanderTableTest::SetUp();
        const auto table = qorv::test::rampTable();
        std::vector<std::uint8_t> bits(kPortraitCount * kPortraitSize * kPortraitSize);
        for (int row = 0; row < kPortraitSize; ++row)
            for (int col = 0; col < kPortraitCount * kPortraitSize; ++col)
                bits[row * kPortraitCount * kPortraitSize + col] =
                    static_cast<std::uint8_t>(10 + col / kPortraitSize);
        auto dib = makePackedDIB(kPortraitCount * kPortraitSize, kPortraitSize, 8, table, bits);
        ASSERT_NE(dib, nullptr);
        const auto file = dibFileBytes(*dib);
        qorv::test::writeBytes(scratch("MAN.KTQ"), {file.begin(), file.end()});
        target_.fill(kBackground);
        setDrawDC(target_.dc());
        // The grey and white of the frames as this target's palette gives them.
        fillBox(0, 0, 1, 1, 0x02808080);
        fillBox(1, 0, 1, 1, 0x02FFFFFF);
        grey_ = target_.at(0, 0);
        white_ = target_.at(1, 0);
        target_.fill(kBackground);
    }
    void TearDown() override {
        setDrawDC(nullptr);
        CommanderTableTest::TearDown();
    }
    static constexpr std::uint32_t kBackground = 3;
    qorv::test::MemoryDC target_ = qorv::test::MemoryDC::indexed(200, 120);
    std::uint32_t grey_ = 0;
    std::uint32_t white_ = 0;
};

TEST_F(PortraitTest, DrawsThePersonsCellOfTheStrip) {
    qorv::test::CwdGuard inScratch(scratch("").string());
    // The arguments are x, y, person and frame flag. Person 7 maps to cell 7 and so to pixel value
    // 17, filling (10, 20) through (89, 99).
    drowADgraph(10, 20, 7, 0);
    EXPECT_EQ(target_.at(10, 20), 17u);
    EXPECT_EQ(target_.at(89, 99), 17u);
    // The pixels one past the left, right and bottom edges must stay untouched.
    EXPECT_EQ(target_.at(9, 20), kBackground);
    EXPECT_EQ(target_.at(90, 99), kBackground);
    EXPECT_EQ(target_.at(10, 100), kBackground);

    drowADgraph(100, 20, 40, 0); // the last cell of the strip
    EXPECT_EQ(target_.at(100, 20), 50u);
    EXPECT_EQ(target_.at(179, 99), 50u);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(PortraitTest, FrameIsThreeOutlinesGreyWhiteGrey) {
    qorv::test::CwdGuard inScratch(scratch("").string());
    drowADgraph(10, 20, 0, 1);
    // Outlines from (x - 1, y - 1) to (x + 80, y + 80), one pixel further out each.
    EXPECT_EQ(target_.at(9, 19), grey_);
    EXPECT_EQ(target_.at(8, 18), white_);
    EXPECT_EQ(target_.at(7, 17), grey_);
    EXPECT_EQ(target_.at(89, 50), grey_);
    EXPECT_EQ(target_.at(90, 50), white_);
    EXPECT_EQ(target_.at(91, 50), grey_);
    EXPECT_EQ(target_.at(92, 50), kBackground);
    // Inside the frame the cell of person 0 is drawn with value 10.
    EXPECT_EQ(target_.at(50, 60), 10u);
}

TEST_F(PortraitTest, BadPersonOrDamagedStripDrawsNothing) {
    qorv::test::CwdGuard inScratch(scratch("").string());
    // Person 41 is one past the strip and is rejected before the file is read.
    drowADgraph(0, 0, 41, 1);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"人物番号(drowADgraph)\n"});

    // A file holding only the two signature bytes and two zeros cannot be read as a bitmap, so an
    // error box naming the file is expected.
    qorv::test::writeBytes(scratch("MAN.KTQ"), {'B', 'M', 0, 0});
    {
        const qorv::test::ExpectedErrorBoxes expected;
        drowADgraph(10, 20, 3, 1);
        const std::vector<std::string> shown = expected.texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().rfind("ERROR:MAN.KTQ: ", 0), 0u) << shown.front();
    }
    // Neither the rejected person nor the damaged file drew anything, not even the frame.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(target_.at(x, y), kBackground) << x << "," << y;
}

// The first argument takes a copy. When the first argument is 0, the second chooses between
// restoring the copy (1) and dropping it (0). Only one copy is kept.
TEST_F(CommanderTableTest, SnapshotRestoresOnlyWhenAsked) {
    snapCommanderData(0, 1); // no copy held: nothing happens
    snapCommanderData(1, 0);
    setADstatus(2, 0);
    snapCommanderData(1, 0); // the second snapshot replaces the first
    setADstatus(2, 3);
    snapCommanderData(0, 1);
    EXPECT_EQ(getADstatus(2), 0);

    snapCommanderData(1, 0);
    setADstatus(2, 4);
    // The copy is dropped without restoring, so the later value 4 stays.
    snapCommanderData(0, 0);
    EXPECT_EQ(getADstatus(2), 4);
    snapCommanderData(0, 1); // dropped already
    EXPECT_EQ(getADstatus(2), 4);
}

TEST_F(CommanderTableTest, RawBlockRoundTripsAndShortFilesChangeNothing) {
    setADstatus(3, 3);
    setADadmiral(4);
    const auto saved = qorv::test::saveWith(scratch("adt.bin"), saveCommanderData);
    ASSERT_EQ(saved.size(), sizeCommanderData());

    setADstatus(3, 0);
    // After the reload, saving again must give byte for byte the first file.
    ASSERT_EQ(qorv::test::loadWith(scratch("adt.bin"), loadCommanderData), 1);
    EXPECT_EQ(qorv::test::saveWith(scratch("again.bin"), saveCommanderData), saved);

    auto shortFile = saved;
    // A file of 574 bytes is short of a full block. The load returns 0 and leaves both the status
    // and the admiral bit as they were before it.
    shortFile.resize(574);
    qorv::test::writeBytes(scratch("short.bin"), shortFile);
    setADstatus(3, 1);
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadCommanderData), 0);
    EXPECT_EQ(getADstatus(3), 1);
    EXPECT_EQ(checkADadmiral(4), 1);
}

} // namespace
