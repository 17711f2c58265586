#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "data/scenario_record.h"
#include "data/text_table.h"
#include "platform/sys/cp932.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A text file from its texts, with offsets as the game's files have them.
Bytes textFile(const std::vector<std::string>& texts) {
    Bytes offsets, body;
    for (const auto& t : texts) {
        offsets.push_back(static_cast<std::uint8_t>(body.size()));
        offsets.push_back(static_cast<std::uint8_t>(body.size() >> 8));
        body.insert(body.end(), t.begin(), t.end());
        body.push_back(0);
    }
    std::size_t size = offsets.size() + body.size();
    Bytes file = {static_cast<std::uint8_t>(texts.size()), static_cast<std::uint8_t>(texts.size() >> 8),
                  static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)};
    file.insert(file.end(), offsets.begin(), offsets.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(TextTableTest, TextsAreFoundByTheirOffsets) {
    std::vector<std::string> texts = {sj("真珠湾"), "", "Midway", sj("第一航空艦隊出撃")};
    Bytes encoded;
    ASSERT_TRUE(encodeTextTable(texts, encoded));
    EXPECT_EQ(encoded, textFile(texts));
    TextTable table;
    ASSERT_TRUE(parseTextTable(encoded, table));
    EXPECT_EQ(table.count, 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::string(textTableEntry(table, k)), texts[k]) << k;
}

TEST(TextTableTest, OutOfRangeAndDamagedEntriesGiveTheEmptyText) {
    Bytes file = textFile({"one", "two"});
    TextTable table;
    ASSERT_TRUE(parseTextTable(file, table));
    for (int k : {-1, 2, 1000})
        EXPECT_STREQ(textTableEntry(table, k), "") << k;

    Bytes offsetOutside = file;
    offsetOutside[4 + 2] = 0xFF; // offset of text 1 far past the block
    ASSERT_TRUE(parseTextTable(offsetOutside, table));
    EXPECT_STREQ(textTableEntry(table, 0), "one");
    EXPECT_STREQ(textTableEntry(table, 1), "");

    Bytes noTerminator = file;
    noTerminator.back() = 'x'; // the last text runs to the block's end
    ASSERT_TRUE(parseTextTable(noTerminator, table));
    EXPECT_STREQ(textTableEntry(table, 1), "");
}

TEST(TextTableTest, FilesThatDoNotHoldTheirBlockAreRejected) {
    Bytes file = textFile({"alpha", "beta"});
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only part", {2, 0, 1}},
        {"block cut short", Bytes(file.begin(), file.end() - 1)},
        {"offsets larger than the block", {3, 0, 4, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TextTable table;
        EXPECT_FALSE(parseTextTable(c.bytes, table)) << c.name;
        EXPECT_EQ(table.count, 0) << c.name;
    }
}

TEST(TextTableTest, EncoderRefusesWhatTheFormatCannotHold) {
    Bytes out;
    EXPECT_FALSE(encodeTextTable(std::vector<std::string>{std::string("a\0b", 3)}, out));
    EXPECT_FALSE(encodeTextTable(std::vector<std::string>{std::string(70000, 'x')}, out));
    // 65,535 bytes in all is the largest block: 2 offset bytes, 65,532 text bytes and the NUL.
    EXPECT_TRUE(encodeTextTable(std::vector<std::string>{std::string(65532, 'x')}, out));
    EXPECT_FALSE(encodeTextTable(std::vector<std::string>{std::string(65533, 'x')}, out));
}

TEST(TextTableTest, LoadsTheNamedFileAndFreesIt) {
    auto& headless = qorv::test::freshHeadless();
    (void)headless;
    auto dir = qorv::test::makeScratchDir("text_table");
    Bytes bytes = textFile({"first", sj("二番目")});
    qorv::test::writeFileBytes(dir / "TEXT.KTQ", std::string(bytes.begin(), bytes.end()));
    std::string name = (dir / "TEXT.KTQ").string();

    ASSERT_EQ(loadTextTable(name.c_str()), 1);
    EXPECT_STREQ(getTextEntry(0), "first");
    EXPECT_STREQ(getTextEntry(1), sj("二番目"));
    EXPECT_STREQ(getTextEntry(2), "");
    freeTextTable();
    EXPECT_STREQ(getTextEntry(0), "");

    // A damaged file is reported and leaves no table.
    Bytes cut(bytes.begin(), bytes.end() - 3);
    qorv::test::writeFileBytes(dir / "CUT.KTQ", std::string(cut.begin(), cut.end()));
    std::string cutName = (dir / "CUT.KTQ").string();
    ASSERT_EQ(loadTextTable(name.c_str()), 1);
    const qorv::test::ExpectedErrorBoxes expected;
    EXPECT_EQ(loadTextTable(cutName.c_str()), 0);
    EXPECT_STREQ(getTextEntry(0), "");
    const std::vector<std::string> shown = expected.texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("CUT.KTQ"), std::string::npos) << shown.front();
}

TEST(TextTableTest, LoadsTheFileTheScenarioNames) {
    qorv::test::freshHeadless();
    auto dir = qorv::test::makeScratchDir("text_table_scenario");
    // A name that fills its whole 18-byte field, the record's last: nothing terminates it.
    const std::string name = "SCENARIO_TEXT1.MSG";
    ASSERT_EQ(name.size(), 18u);
    Bytes bytes = textFile({"from the scenario"});
    qorv::test::writeFileBytes(dir / name, std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(allocScenarioData(), 1);
    std::vector<BYTE> record(kScenarioRecordSize, 0);
    record[scenario_field::kNumCountry] = 1;
    std::copy(name.begin(), name.end(), record.begin() + scenario_field::kTextFile);
    ASSERT_TRUE(installSDrecord(record));

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir); // data files are looked for as named first
    int loaded = loadTextTable();
    std::filesystem::current_path(previous);
    freeScenarioData();

    ASSERT_EQ(loaded, 1);
    EXPECT_STREQ(getTextEntry(0), "from the scenario");
    freeTextTable();
}

// A damaged scenario may name anything in its text file field: what is there but will not open (a
// folder, a named pipe as no one reads a file) is refused with its name in the box, as a missing file
// is, and the game goes on (the disk box's answers would end it).
TEST(TextTableTest, AScenarioNamingWhatWillNotOpenIsRefusedWithTheNameShown) {
    qorv::test::freshHeadless();
    auto dir = qorv::test::makeScratchDir("text_table_unopened");
    std::filesystem::create_directories(dir / "FOLDER.MSG");
    ASSERT_EQ(::mkfifo((dir / "PIPE.MSG").c_str(), 0644), 0);
    ASSERT_EQ(allocScenarioData(), 1);
    for (const std::string name : {"FOLDER.MSG", "PIPE.MSG"}) {
        SCOPED_TRACE(name);
        std::vector<BYTE> record(kScenarioRecordSize, 0);
        record[scenario_field::kNumCountry] = 1;
        std::copy(name.begin(), name.end(), record.begin() + scenario_field::kTextFile);
        ASSERT_TRUE(installSDrecord(record));

        const qorv::test::ExpectedErrorBoxes expected;
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        const int checked = checkScenarioTextTable();
        std::filesystem::current_path(previous);

        EXPECT_EQ(checked, 0);
        const std::vector<std::string> shown = expected.texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown.front().find(name), std::string::npos) << shown.front();
    }
    freeScenarioData();
}

} // namespace
