// The default ship names in the data tree: the game loads them, every category offers names, and
// each name is distinct and padded as the game measures it. A bad source stops the build.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>

#include "data/default_names.h"
#include "shell/data_files.h"
#include "shell/text_cutting.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::runTool;

TEST(DefaultNamesMakerTest, TheGameLoadsTheNamesOfEveryCategory) {
    const fs::path out = qorv::test::makeScratchDir("default_names_maker") / "data";
    ASSERT_EQ(
        runTool("mkdata", {"--only", "defaultnames", fs::path(QORV_SOURCE_DIR) / "content", out}).exitCode,
        0);
    // Any headless game state left by earlier tests is reset here, before the names are loaded.
    qorv::test::freshHeadless();
    {
        // The guard points QORV_SRCPATH at the freshly made tree only for this block, so the load
        // reads the maker's output rather than the build's data tree.
        qorv::test::EnvGuard srcpath("QORV_SRCPATH", out.c_str());
        readInstallPaths();
        ASSERT_EQ(loadDefaultNames(), 1);
    }
    // Install paths are read again once the guard has restored the environment, so later code sees
    // the original paths.
    readInstallPaths();

    const WORD count = getDefaultNameCount();
    EXPECT_GT(count, 0);
    EXPECT_LT(count, kDefaultNameLimit);
    for (BYTE kind : {0x80, 0x82, 0x83, 0x85, 0x86, 0x87, 0x20, 0x21}) {
        std::array<WORD, kDefaultNameLimit> offered{};
        EXPECT_GE(listDefaultNames(kind, offered), 5) << std::hex << int{kind};
    }
    std::set<std::string> seen;
    for (WORD n = 0; n < count; ++n) {
        const char* name = reinterpret_cast<const char*>(getDefaultName(n));
        // The visible length stops where the padding begins, so a name is compared on its visible
        // part and two names that differ only in padding still count as duplicates.
        const int visible = breakTextLine(name, kDefaultNameSize);
        EXPECT_GT(visible, 0) << n;
        EXPECT_TRUE(seen.insert(std::string(name, static_cast<std::size_t>(visible))).second) << n;
        // The rest of the field is checked in two-byte steps; the i + 1 bound skips a lone final
        // byte.
        for (int i = visible; i + 1 < static_cast<int>(kDefaultNameSize); i += 2)
            EXPECT_EQ(std::string(name + i, 2), "\x81\x40") << "padding of " << n;
    }
    freeDefaultNames();
}

TEST(DefaultNamesMakerTest, ABadSourceStopsTheBuild) {
    const fs::path dir = qorv::test::makeScratchDir("default_names_bad");
    // Each source breaks exactly one rule, so a non-zero exit can be pinned to that rule.
    const struct {
        const char* what;
        const char* source;
    } cases[] = {
        {"too long", "0\t一二三四五六七\n"},           {"no category", "8\t朝凪\n"},   {"no tab", "0 朝凪\n"},
        {"the same name twice", "0\t朝凪\n5\t朝凪\n"}, {"outside cp932", "1\t海鷗\n"},
    };
    for (const auto& c : cases) {
        // The content tree is rebuilt for each case so that no earlier case's source stays behind.
        fs::remove_all(dir / "content");
        fs::create_directories(dir / "content" / "names");
        qorv::test::writeFileBytes(dir / "content" / "names" / "default_names.tsv", c.source);
        EXPECT_NE(runTool("mkdata", {"--only", "defaultnames", dir / "content", dir / "out"}).exitCode, 0)
            << c.what;
        // A failed build must not leave a names file behind.
        EXPECT_FALSE(fs::exists(dir / "out" / "game" / "defname.ktq")) << c.what;
    }
}

} // namespace
