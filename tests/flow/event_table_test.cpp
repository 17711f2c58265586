#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "flow/event_table.h"
#include "support/data_fixture.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An event file: the two counts, then the body as given.
Bytes eventFile(std::uint16_t count, std::uint16_t size, const Bytes& body) {
    Bytes out(4 + body.size());
    out[0] = static_cast<BYTE>(count);
    out[1] = static_cast<BYTE>(count >> 8);
    out[2] = static_cast<BYTE>(size);
    out[3] = static_cast<BYTE>(size >> 8);
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

// Two entries (day start at script 0, monthly at script 2) and a 4-byte script area.
const Bytes kBody = {0, 0, 0, 3, 2, 0, 0xA1, 0xA2, 0xA3, 0xA4};

class EventTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = qorv::test::makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        qorv::test::freshHeadless();
        ASSERT_EQ(allocEventTable(), 1);
    }
    void TearDown() override { freeEventTable(); }
    std::string write(const std::string& name, const Bytes& bytes) const {
        qorv::test::writeBytes(dir_ / name, bytes);
        return (dir_ / name).string();
    }
    static void expectGoodTable() {
        ASSERT_EQ(getEventCount(), 2);
        EXPECT_EQ(getEventBodySize(), kBody.size());
        EXPECT_EQ(getEventTrigger(0), 0);
        EXPECT_EQ(getEventTrigger(1), 3);
        EXPECT_EQ(getEventScriptStart(1), 2);
        const auto scripts = viewEventScripts();
        EXPECT_EQ(Bytes(scripts.begin(), scripts.end()), Bytes({0xA1, 0xA2, 0xA3, 0xA4}));
    }

    std::filesystem::path dir_;
};

TEST_F(EventTableTest, LoadsEntriesAndScripts) {
    ASSERT_EQ(loadEventTable(write("ev.dat", eventFile(2, 10, kBody)).c_str()), 1);
    expectGoodTable();
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());

    // The largest body the block holds.
    Bytes full(kEventTableSize, 0);
    ASSERT_EQ(loadEventTable(write("full.dat", eventFile(0, kEventTableSize, full)).c_str()), 1);
    EXPECT_EQ(viewEventScripts().size(), kEventTableSize);
}

// Each damaged file is named once, in the words every reader of the game's files uses: cut short
// is the wrong length, counts that do not fit or an entry that points nowhere is damage.
TEST_F(EventTableTest, DamagedFilesAreReportedAndRunNoEvents) {
    constexpr const char* kLength = "データファイルの長さが不正です";
    constexpr const char* kDamaged = "データファイルが壊れています";
    struct Case {
        const char* what;
        Bytes file;
        const char* words;
    };
    Bytes badTrigger = kBody;
    badTrigger[3] = kEventTriggerTypes;
    Bytes badStart = kBody;
    badStart[4] = 4; // past the 4 script bytes
    const Case cases[] = {
        {"body larger than the block", eventFile(0, kEventTableSize + 1, Bytes(kEventTableSize + 1, 0)),
         kDamaged},
        {"entries larger than the body", eventFile(4, 10, kBody), kDamaged},
        {"body shorter than its size", eventFile(2, 11, kBody), kLength},
        {"counts cut short", Bytes{2, 0, 10}, kLength},
        {"unknown trigger type", eventFile(2, 10, badTrigger), kDamaged},
        {"script start past the scripts", eventFile(2, 10, badStart), kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(loadEventTable(write("good.dat", eventFile(2, 10, kBody)).c_str()), 1);
        qorv::test::freshHeadless();
        const qorv::test::ExpectedErrorBoxes damaged;
        const std::string bad = write("bad.dat", c.file);
        EXPECT_EQ(loadEventTable(bad.c_str()), 0);
        EXPECT_EQ(getEventCount(), 0);
        EXPECT_EQ(getEventBodySize(), 0);
        EXPECT_TRUE(viewEventScripts().empty());
        EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{bad + ": " + c.words + "\n"});
    }
}

} // namespace
