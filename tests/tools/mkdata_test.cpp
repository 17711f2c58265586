#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/sys/cp932.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::runTool;

// Every file under root by its relative path, with its bytes.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).generic_string()] = qorv::test::readFileBytes(e.path());
        else if (e.is_directory())
            files[fs::relative(e.path(), root).generic_string() + "/"] = "";
    }
    return files;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

const fs::path kFixture = fs::path(QORV_SOURCE_DIR) / "tests/tools/fixtures/content";

// A run over the whole content as the build runs it prints nothing but the one line that names the
// list of the pairs without a road: a player building the game reads no maker's working notes.
TEST(MkdataTest, TwoRunsGiveTheSameTree) {
    const auto dir = qorv::test::makeScratchDir("mkdata_twice");
    const fs::path roads = dir / "world-no-roads.txt";
    const auto built =
        runTool("mkdata", {"--roads", roads, fs::path(QORV_SOURCE_DIR) / "content", dir / "a"}, true);
    ASSERT_EQ(built.exitCode, 0) << built.out;
    const std::string roadsLine =
        " links and pairs without a road, with why, listed in " + roads.string() + "\n";
    EXPECT_TRUE(built.out.starts_with("world: ") && built.out.ends_with(roadsLine) &&
                std::count(built.out.begin(), built.out.end(), '\n') == 1)
        << built.out;
    ASSERT_EQ(runTool("mkdata", {fs::path(QORV_SOURCE_DIR) / "content", dir / "b"}).exitCode, 0);
    auto a = treeOf(dir / "a");
    EXPECT_TRUE(a.count("game/")) << "the data files live in game/";
    // The files drawn or derived by rules seeded from the sources, not copied from them.
    for (const char* name : {"game/TACMAP.KTQ", "game/LANDGRAP.KTQ", "game/MPATTL.KTQ", "game/MPATTS.KTQ"})
        EXPECT_TRUE(a.count(name)) << name;
    EXPECT_EQ(a, treeOf(dir / "b"));
    for (const auto& [path, bytes] : a)
        EXPECT_FALSE(path.ends_with(".part")) << path;

    // A build over a tree whose prepared games an earlier build made otherwise (its content was
    // other then): the games are made anew, the regular game's read again as the later ones are
    // made from it, and the tree is the same as a first build's.
    std::string earlier = qorv::test::readFileBytes(dir / "a/game/scen002.ktq");
    ASSERT_GT(earlier.size(), 1000u);
    earlier[earlier.size() / 2] = static_cast<char>(earlier[earlier.size() / 2] ^ 0x5A);
    qorv::test::writeFileBytes(dir / "a/game/scen002.ktq", earlier);
    const auto again = runTool(
        "mkdata", {"--only", "preparedgames", fs::path(QORV_SOURCE_DIR) / "content", dir / "a"}, true);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(treeOf(dir / "a"), a);
}

// What the makers did, which only their developer reads, comes with --verbose: the ports of the
// route table that keep a slot for a road, named by their codes.
TEST(MkdataTest, TheMakersSayWhatTheyDidOnlyWhenVerbose) {
    const auto dir = qorv::test::makeScratchDir("mkdata_verbose");
    const std::string content = (fs::path(QORV_SOURCE_DIR) / "content").string();
    const auto quiet = runTool("mkdata", {"--only", "movemap,routetable", content, dir / "quiet"}, true);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.out;
    EXPECT_EQ(quiet.out, "");
    const auto verbose =
        runTool("mkdata", {"--verbose", "--only", "movemap,routetable", content, dir / "verbose"}, true);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("routetable: "), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find(" keeps a slot for a road\n"), std::string::npos) << verbose.out;
    EXPECT_EQ(qorv::test::readFileBytes(dir / "quiet/game/WORLD.mov"),
              qorv::test::readFileBytes(dir / "verbose/game/WORLD.mov"));
}

TEST(MkdataTest, MakesContainersAndTextTablesFromTheirSources) {
    const auto dir = qorv::test::makeScratchDir("mkdata_fixture");
    ASSERT_EQ(runTool("mkdata", {"--only", "containers,texts", kFixture, dir / "one"}).exitCode, 0);
    ASSERT_EQ(runTool("mkdata", {"--only", "texts,containers", kFixture, dir / "two"}).exitCode, 0);
    EXPECT_EQ(treeOf(dir / "one"), treeOf(dir / "two"));

    // The container holds the listed sources in order, read back with the game's reader.
    const auto container = bytesOf(qorv::test::readFileBytes(dir / "one/game/SAMPLE.KTQ"));
    const auto stripes = bytesOf(qorv::test::readFileBytes(kFixture / "pieces/stripes.bin"));
    const auto note = bytesOf(qorv::test::readFileBytes(kFixture / "pieces/note.txt"));
    const std::vector<std::vector<std::uint8_t>> expected = {stripes, note, stripes};
    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(container, count), RederError::None);
    ASSERT_EQ(count, expected.size());
    for (int n = 0; n < count; ++n) {
        std::vector<std::uint8_t> entry;
        ASSERT_EQ(decodeRederEntry(container, n, entry), RederError::None);
        EXPECT_EQ(entry, expected[n]) << n;
    }

    TextTable table;
    ASSERT_TRUE(parseTextTable(bytesOf(qorv::test::readFileBytes(dir / "one/game/SAMPLE.MSG")), table));
    ASSERT_EQ(table.count, 4);
    EXPECT_STREQ(textTableEntry(table, 0), sj("真珠湾へ向かう"));
    EXPECT_STREQ(textTableEntry(table, 1), "");
    EXPECT_STREQ(textTableEntry(table, 2), "Line one\nline two");
    EXPECT_STREQ(textTableEntry(table, 3), "back\\slash");
}

TEST(MkdataTest, BadSourcesFailTheRunWithoutHalfWrittenFiles) {
    const auto dir = qorv::test::makeScratchDir("mkdata_bad");
    const struct {
        const char* name;
        const char* file;
        std::string text;
    } cases[] = {
        {"missing entry", "containers/BAD.KTQ.list", "pieces/absent.bin\n"},
        {"entry outside content", "containers/BAD.KTQ.list", "../secret.bin\n"},
        {"unknown escape", "texts/BAD.MSG.texts", "tab\\there\n"},
        {"character outside cp932", "texts/BAD.MSG.texts", "\xF0\x9F\x98\x80\n"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = dir / ("content" + std::to_string(run));
        const auto out = dir / ("out" + std::to_string(run++));
        qorv::test::writeFileBytes(content / c.file, c.text);
        EXPECT_EQ(runTool("mkdata", {"--only", "containers,texts", content, out}).exitCode, 1);
        EXPECT_FALSE(fs::exists(out / "game/BAD.KTQ"));
        EXPECT_FALSE(fs::exists(out / "game/BAD.MSG"));
    }
    EXPECT_EQ(runTool("mkdata", {"--only", "nosuchmaker", kFixture, dir / "x"}).exitCode, 1);
    EXPECT_EQ(runTool("mkdata", {kFixture}).exitCode, 2);
    EXPECT_EQ(runTool("mkdata", {"--verbose", kFixture}).exitCode, 2);
    EXPECT_EQ(runTool("mkdata", {kFixture, dir / "y", "--only"}).exitCode, 2);
    EXPECT_EQ(runTool("mkdata", {"--only", "texts", "--roads"}).exitCode, 2);
}

} // namespace
