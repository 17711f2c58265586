/*
 * Tests the scenario record: its getters over the installed tiny scenario, the bounds on the
 * map-piece index, the country and base counts loadSDrecord accepts, and a save and load that copy
 * the raw record byte for byte. Errors are read back through reportedErrors, and each failing call
 * must leave the installed record as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/scenario_record.h"
#include "support/data_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::reportedErrors;

class ScenarioRecordTest : public qorv::test::TinyScenarioTest {};

// Stops at the first NUL or at the field width, so a field that fills its width with no terminator
// still reads.
std::string fieldText(const BYTE* p, std::size_t width) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), width));
}

TEST_F(ScenarioRecordTest, GettersReadTheRecord) {
    EXPECT_EQ(getSDnumCountry(), 4);
    EXPECT_EQ(getSDnumBase(), 6);
    GameDate start{}, second{};
    getSDstartDate(&start);
    getSDsecondDate(&second);
    EXPECT_EQ(std::make_tuple(start.year, start.month, start.day, start.hour), std::make_tuple(16, 12, 8, 6));
    EXPECT_EQ(std::make_tuple(second.year, second.month, second.day), std::make_tuple(20, 8, 15));
    EXPECT_EQ(fieldText(pgetSDunitFile(), 14), "TINYUNIT.KTQ");
    EXPECT_EQ(fieldText(pgetSDarmFile(), 14), "TINYARM1.KTQ");
    EXPECT_EQ(fieldText(pgetSDarmFile2(), 14), "TINYARM2.KTQ");
    EXPECT_EQ(fieldText(pgetSDmoveMapFile(), 14), "TINY.MAP");
    EXPECT_EQ(fieldText(pgetSDeventFile(), 18), "tiny.evt");
    EXPECT_EQ(fieldText(pgetSDtextFile(), 18), "tiny.msg");
    EXPECT_EQ(fieldText(pgetSDmapGraphFile(), 8), "TMAP");
}

// The index is y * 10 + x over a 10 by 8 grid: (9, 7) gives 79 and (3, 2) gives 23.
TEST_F(ScenarioRecordTest, MapPieceIndexAndItsRange) {
    EXPECT_EQ(getSDstrMap(0, 0), 0);
    EXPECT_EQ(getSDstrMap(9, 7), 79);
    EXPECT_EQ(getSDstrMap(3, 2), 23);
    EXPECT_TRUE(reportedErrors().empty());
    // Out-of-range coordinates return 0 and report. For (10, 8) only the X message appears, so the
    // X check ends the call first.
    EXPECT_EQ(getSDstrMap(10, 0), 0);
    EXPECT_EQ(getSDstrMap(0, 8), 0);
    EXPECT_EQ(getSDstrMap(10, 8), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{"Ｘ座標が範囲外です(getSDstrMap)\n",
                                                          "Ｙ座標が範囲外です(getSDstrMap)\n",
                                                          "Ｘ座標が範囲外です(getSDstrMap)\n"}));
}

// The accepted ranges are 1 to 10 countries and 0 to 225 bases. Values just past them, 255 and
// 0xFFFF are refused with one message each.
TEST_F(ScenarioRecordTest, ImpossibleCountsAreRejectedAndTheRecordKept) {
    struct CountCase {
        std::uint8_t countries;
        std::uint16_t bases;
        const char* message; // null: accepted
    };
    const CountCase cases[] = {
        {1, 0, nullptr},
        {10, 225, nullptr},
        {0, 6, "シナリオの国数が範囲外です(loadSDrecord)\n"},
        {11, 6, "シナリオの国数が範囲外です(loadSDrecord)\n"},
        {255, 6, "シナリオの国数が範囲外です(loadSDrecord)\n"},
        {4, 226, "シナリオの基地数が範囲外です(loadSDrecord)\n"},
        {4, 0xFFFF, "シナリオの基地数が範囲外です(loadSDrecord)\n"},
    };
    for (const CountCase& c : cases) {
        qorv::test::TinyScenario spec;
        // The default record is installed again before each case, so a refused load can be seen to
        // keep 4 countries and 6 bases.
        ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(spec)));
        qorv::test::freshHeadless();
        spec.countries = c.countries;
        spec.bases = c.bases;
        qorv::test::writeBytes(scratch("case.scn"), qorv::test::makeScenarioRecord(spec));
        const int read =
            qorv::test::loadWith(scratch("case.scn"), [](HANDLE h) { return int(loadSDrecord(h)); });
        if (c.message == nullptr) {
            // An accepted load returns 343, the number of bytes it read.
            EXPECT_EQ(read, 343);
            EXPECT_EQ(getSDnumCountry(), c.countries);
            EXPECT_EQ(getSDnumBase(), c.bases);
            EXPECT_TRUE(reportedErrors().empty());
        } else {
            EXPECT_EQ(read, 0) << int(c.countries) << " countries, " << c.bases << " bases";
            EXPECT_EQ(getSDnumCountry(), 4);
            EXPECT_EQ(getSDnumBase(), 6);
            EXPECT_EQ(reportedErrors(), std::vector<std::string>{c.message});
        }
    }
}

TEST_F(ScenarioRecordTest, RawRecordRoundTripsByteForByte) {
    // The fields no code reads travel along unchanged.
    auto record = qorv::test::makeScenarioRecord(spec_);
    // Bytes 213 to 306 get i * 7 truncated to a byte, distinct values that no getter reads, so the
    // save must copy the raw record rather than rebuild it from fields.
    for (std::size_t i = 213; i < 307; ++i)
        record[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(installSDrecord(record));
    const auto saved = qorv::test::saveWith(scratch("sd.bin"), saveSDrecord);
    EXPECT_EQ(saved, record);
    EXPECT_EQ(sizeScenarioData(), saved.size());

    // A file one byte short fails with 0, and the record installed before it stays unchanged.
    auto shortFile = saved;
    shortFile.pop_back();
    qorv::test::writeBytes(scratch("short.bin"), shortFile);
    ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(spec_)));
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), [](HANDLE h) { return int(loadSDrecord(h)); }), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(viewSDrecord().begin(), viewSDrecord().end()),
              qorv::test::makeScenarioRecord(spec_));
}

} // namespace
