#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "../../tools/mkdata/content_registry.h"
#include "data/movement_map.h"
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

// A maker made alone, into an empty folder, has the makers whose files it reads made first: its
// files come out as the whole build's, the scenarios with the route table's sea lanes in their node
// slots and the desktop's icons from the game's icon.
TEST(MkdataTest, AMakerMadeAloneReadsWhatTheWholeBuildGivesIt) {
    const auto dir = qorv::test::makeScratchDir("mkdata_alone");
    const fs::path content = fs::path(QORV_SOURCE_DIR) / "content";
    ASSERT_EQ(runTool("mkdata", {content, dir / "whole"}).exitCode, 0);
    const auto whole = treeOf(dir / "whole");
    const struct {
        const char* maker;
        std::vector<std::string> files; // of the whole tree, that the maker alone must make
    } cases[] = {
        {"world", {"game/scen001.scn", "game/scen002.scn", "game/scen009.scn", "game/taiman.scn"}},
        {"desktopicons", {"icons/hicolor/32x32/apps/qorv.png", "icons/hicolor/256x256/apps/qorv.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maker);
        const auto run = runTool("mkdata", {"--only", c.maker, content, dir / c.maker}, true);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const auto alone = treeOf(dir / c.maker);
        for (const std::string& file : c.files) {
            ASSERT_TRUE(whole.count(file)) << file;
            EXPECT_TRUE(alone.count(file)) << file;
        }
        // The manifest lists what the run made, which is less than the whole tree.
        for (const auto& [path, bytes] : alone)
            if (path != "MANIFEST.txt") {
                ASSERT_TRUE(whole.count(path)) << path;
                EXPECT_TRUE(whole.at(path) == bytes) << path;
            }
    }
}

// A run given the sources' folder as a relative path reads each source as one given it absolute does,
// those found by listing a folder (the deployment scripts, the help pages) as well.
TEST(MkdataTest, ARelativeSourceFolderGivesTheSameTree) {
    const auto dir = qorv::test::makeScratchDir("mkdata_relative");
    const std::string makers = "deployscripts,help";
    ASSERT_EQ(runTool("mkdata", {"--only", makers, fs::path(QORV_SOURCE_DIR) / "content", dir / "absolute"})
                  .exitCode,
              0);
    const auto run = runTool("mkdata", {"--only", makers, "content", dir / "relative"}, true,
                             "cd " + qorv::test::shellQuoted(QORV_SOURCE_DIR) + " && ");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto tree = treeOf(dir / "absolute");
    EXPECT_TRUE(tree.count("game/normdipl.txt") && tree.count("help/help.html"));
    EXPECT_EQ(treeOf(dir / "relative"), tree);
}

// What the makers did, which only their developer reads, comes with --verbose: each round of the
// route table's at each port, named by its code, with the lane it gave up and the road that took its
// slot, where one did. Over today's content 舞鶴 gives up its lanes to オハ and 択捉 for its roads to
// 大阪 and 名古屋, 釜山 its lane to 大連 for its road to 京城, and アムステルダム its lane to ヴィルヘルム港,
// which carried their road (it keeps its slot: no other road takes one), then its lane to
// トロンヘイム for its road to ハンブルク. Each lane said given up is gone from the table written.
TEST(MkdataTest, TheMakersSayWhatTheyDidOnlyWhenVerbose) {
    const auto dir = qorv::test::makeScratchDir("mkdata_verbose");
    const std::string content = (fs::path(QORV_SOURCE_DIR) / "content").string();
    const auto quiet = runTool("mkdata", {"--only", "movemap,routetable", content, dir / "quiet"}, true);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.out;
    EXPECT_EQ(quiet.out, "");
    const auto verbose =
        runTool("mkdata", {"--verbose", "--only", "movemap,routetable", content, dir / "verbose"}, true);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.out;
    EXPECT_EQ(verbose.out, "routetable: MZR gives a lane up (to OHA) and keeps a slot for a road (to OSK)\n"
                           "routetable: PUS gives a lane up (to DRN) and keeps a slot for a road (to SOU)\n"
                           "routetable: AMS gives a lane up (to WHH)\n"
                           "routetable: MZR gives a lane up (to ETR) and keeps a slot for a road (to NGY)\n"
                           "routetable: AMS gives a lane up (to TRH) and keeps a slot for a road (to HMB)\n");
    const std::string table = qorv::test::readFileBytes(dir / "verbose/game/WORLD.mov");
    EXPECT_EQ(qorv::test::readFileBytes(dir / "quiet/game/WORLD.mov"), table);
    ASSERT_EQ(table.size(), kMovTableSize);

    // The bases by their numbers in content/world/bases.tsv.
    constexpr int kMaizuru = 4, kBusan = 22, kAmsterdam = 153;
    constexpr int kOha = 176, kEtorofu = 13, kDairen = 26, kWilhelmshaven = 147, kTrondheim = 155;
    const struct {
        int port;
        std::vector<int> lanesGone;
    } rounds[] = {
        {kMaizuru, {kOha, kEtorofu}},
        {kBusan, {kDairen}},
        {kAmsterdam, {kWilhelmshaven, kTrondheim}},
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE("base " + std::to_string(r.port));
        for (int slot = 0; slot < static_cast<int>(kMovSlots); ++slot) {
            const auto head =
                static_cast<std::uint8_t>(table[static_cast<std::size_t>(r.port) * kMovSlots + slot]);
            for (const int gone : r.lanesGone)
                EXPECT_NE(head, gone + 1) << "a lane to base " << gone;
        }
    }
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

// The makers of the running order's tests say their names as they run.
std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
}
bool recordingMaker(mkdata::ContentContext& ctx) {
    ran().push_back(ctx.currentMaker());
    return true;
}
bool failingMaker(mkdata::ContentContext& ctx) {
    ran().push_back(ctx.currentMaker());
    return false;
}

struct MakerSketch {
    std::string name;
    std::vector<std::string> needs;
    bool fails = false;
};
std::vector<mkdata::ContentMakerEntry> makersOf(std::span<const MakerSketch> sketches) {
    std::vector<mkdata::ContentMakerEntry> makers;
    for (const MakerSketch& m : sketches)
        makers.push_back({m.name, m.fails ? failingMaker : recordingMaker, m.needs});
    return makers;
}
std::vector<std::string> namesOf(const std::vector<mkdata::ContentMakerEntry>& makers) {
    std::vector<std::string> names;
    for (const auto& m : makers)
        names.push_back(m.name);
    return names;
}

const std::string kEvery(mkdata::kEveryOtherMaker);

// A maker runs after those it needs, whatever their names and the order they registered in; of the
// makers free to run, the first by name runs first.
TEST(ContentMakerOrder, AMakerRunsAfterTheMakersItNeedsElseInNameOrder) {
    const struct {
        const char* what;
        std::vector<MakerSketch> makers;
        std::vector<std::string> order;
    } cases[] = {
        {"by name",
         {{"world", {"routetable"}}, {"routetable", {}}, {"palette", {}}},
         {"palette", "routetable", "world"}},
        {"a need named later",
         {{"apple", {"zebra"}}, {"mango", {}}, {"zebra", {}}},
         {"mango", "zebra", "apple"}},
        {"a chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}, {"d", {}}}, {"c", "b", "a", "d"}},
        {"every other maker",
         {{"games", {kEvery}}, {"icons", {"res"}}, {"res", {}}, {"alpha", {}}},
         {"alpha", "res", "icons", "games"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool reversed : {false, true}) {
            std::vector<MakerSketch> sketches = c.makers;
            if (reversed) std::ranges::reverse(sketches);
            std::vector<std::string> mistakes;
            EXPECT_EQ(namesOf(mkdata::runningOrder(makersOf(sketches), mistakes)), c.order);
            EXPECT_TRUE(mistakes.empty());
            const auto dir = qorv::test::makeScratchDir("content_maker_order");
            mkdata::ContentContext ctx(dir, dir / "out");
            ran().clear();
            EXPECT_EQ(mkdata::runContentMakers(ctx, makersOf(sketches)), 0);
            EXPECT_EQ(ran(), c.order);
        }
    }
}

// A need that names no maker, makers that need each other round and two makers of one name are
// mistakes of the build: each is named, and no maker runs.
TEST(ContentMakerOrder, AMistakeInTheMakersIsNamedAndNoMakerRuns) {
    const struct {
        const char* what;
        std::vector<MakerSketch> makers;
        const char* mistake;
    } cases[] = {
        {"a need of no maker",
         {{"routetable", {}}, {"world", {"routetabel"}}},
         "world needs routetabel, but no content maker is called so"},
        {"a round",
         {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {}}},
         "content makers need each other round: a needs b, b needs c, c needs a"},
        {"a maker that needs itself",
         {{"a", {}}, {"b", {"b"}}},
         "content makers need each other round: b needs b"},
        {"two that need every other",
         {{"x", {kEvery}}, {"y", {kEvery}}, {"a", {}}},
         "content makers need each other round: x needs y, y needs x"},
        {"two of one name", {{"a", {}}, {"b", {}}, {"a", {}}}, "two content makers are called a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> mistakes;
        EXPECT_TRUE(mkdata::runningOrder(makersOf(c.makers), mistakes).empty());
        EXPECT_EQ(mistakes, std::vector<std::string>{c.mistake});
        const auto dir = qorv::test::makeScratchDir("content_maker_mistake");
        mkdata::ContentContext ctx(dir, dir / "out");
        ran().clear();
        EXPECT_NE(mkdata::runContentMakers(ctx, makersOf(c.makers)), 0);
        EXPECT_TRUE(ran().empty());
        ran().clear();
        EXPECT_NE(mkdata::runContentMakers(ctx, makersOf(c.makers), {"a"}), 0);
        EXPECT_TRUE(ran().empty());
    }
}

// Only the makers named, and before them the makers they need and theirs in turn; a maker whose need
// failed is not run.
TEST(ContentMakerOrder, OnlyTheNamedMakersRunAfterTheMakersTheyNeed) {
    const std::vector<MakerSketch> makers = {
        {"apple", {"zebra"}}, {"mango", {}}, {"zebra", {"kiwi"}}, {"kiwi", {}}, {"pear", {"kiwi"}}};
    const auto dir = qorv::test::makeScratchDir("content_maker_only");
    mkdata::ContentContext ctx(dir, dir / "out");
    ran().clear();
    EXPECT_EQ(mkdata::runContentMakers(ctx, makersOf(makers), {"apple"}), 0);
    EXPECT_EQ(ran(), (std::vector<std::string>{"kiwi", "zebra", "apple"}));
    ran().clear();
    EXPECT_EQ(mkdata::runContentMakers(ctx, makersOf(makers), {"pear", "kiwi"}), 0);
    EXPECT_EQ(ran(), (std::vector<std::string>{"kiwi", "pear"}));

    const std::vector<MakerSketch> failing = {{"apple", {"zebra"}}, {"zebra", {}, true}, {"mango", {}}};
    ran().clear();
    EXPECT_EQ(mkdata::runContentMakers(ctx, makersOf(failing)), 1);
    EXPECT_EQ(ran(), (std::vector<std::string>{"mango", "zebra"}));
    ran().clear();
    EXPECT_EQ(mkdata::runContentMakers(ctx, makersOf(failing), {"apple"}), 1);
    EXPECT_EQ(ran(), std::vector<std::string>{"zebra"});
}

} // namespace
