/*
 * Tests the default names read from game/defname.ktq under the folder named by QORV_SRCPATH. It
 * covers which name categories each unit kind draws from, the free names offered when used ones
 * are flagged, the marking of names held by troops and production lines, the class names excluded
 * by ship types, and damaged files that load nothing. The fixture writes a small valid file before
 * each test and frees the names and restores the environment afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/default_names.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_status.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/list_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::reportedErrors;

// Copies a name's CP932 bytes, then pads with the CP932 full-width space 0x81 0x40 up to
// kDefaultNameSize.
std::array<BYTE, kDefaultNameSize> entry(const char* utf8) {
    std::array<BYTE, kDefaultNameSize> out{};
    const std::string text = utf8ToCp932(utf8);
    std::size_t i = 0;
    for (; i < text.size(); ++i)
        out[i] = static_cast<BYTE>(text[i]);
    for (; i + 2 <= kDefaultNameSize; i += 2) {
        out[i] = 0x81;
        out[i + 1] = 0x40;
    }
    return out;
}

// Two names in each of categories 0, 2, 3 and 5, one in category 7, none in the others.
DefaultNameFile smallFile() {
    DefaultNameFile f;
    // starts[k] is the index of category k's first name, and a category ends where the next
    // begins: category 2 spans names 2 and 3, while category 1 (2 to 2) is empty.
    f.starts = {0, 2, 2, 4, 6, 6, 8, 8};
    for (const char* name : {"翔鷲", "瑞鶚", "葦原", "八洲", "白峰", "雲取", "朝凪", "夕凪", "海神"})
        f.names.push_back(entry(name));
    return f;
}

// The tiny forces with srcpath at a scratch folder whose game/ holds the names file.
class DefaultNamesTest : public qorv::test::UnitListTest {
  protected:
    void SetUp() override {
        UnitListTest::SetUp();
        // The variable is set before readInstallPaths so that the paths take it; TearDown re-reads
        // them once it is dropped.
        src_.emplace("QORV_SRCPATH", scratch("src").c_str());
        fs::create_directories(scratch("src") / "game");
        readInstallPaths();
        writeNames(encodeDefaultNames(smallFile()));
    }
    void TearDown() override {
        freeDefaultNames();
        src_.reset();
        readInstallPaths();
        UnitListTest::TearDown();
    }
    void writeNames(const std::vector<BYTE>& bytes) {
        qorv::test::writeBytes(scratch("src") / "game" / "defname.ktq", bytes);
    }
    static std::vector<WORD> offered(BYTE kind) {
        std::vector<WORD> out(kDefaultNameLimit);
        // The buffer allows the limit, then is cut to the count that listDefaultNames returns.
        out.resize(static_cast<std::size_t>(listDefaultNames(kind, out)));
        return out;
    }
    static std::vector<WORD> offeredClasses(BYTE kind) {
        std::vector<WORD> out(kDefaultNameLimit);
        out.resize(static_cast<std::size_t>(listDefaultClassNames(kind, out)));
        return out;
    }
    static void nameTroop(WORD troop, const std::string& cp932) {
        std::array<BYTE, 20> name{};
        std::copy(cp932.begin(), cp932.end(), name.begin());
        setTDsName(0, troop, name.data());
    }

  private:
    std::optional<qorv::test::EnvGuard> src_;
};

TEST(DefaultNameCategories, EachKindDrawsFromItsCategories) {
    struct Case {
        BYTE kind;
        std::vector<BYTE> categories;
    } const cases[] = {
        {0x82, {0, 2, 3}}, {0x83, {0, 1}}, {0x80, {2, 3}}, {0x85, {3, 4}}, {0x86, {4}},
        {0x87, {5}},       {0x90, {5}},    {0x91, {2, 3}}, {0x20, {6}},    {0x25, {6}},
        {0x21, {7}},       {0x40, {}},     {0x01, {}},     {0x00, {}},
    };
    for (const Case& c : cases) {
        std::array<BYTE, 3> out{};
        const int n = getDefaultNameCategories(c.kind, out);
        EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + n), c.categories) << std::hex << int{c.kind};
    }
}

TEST_F(DefaultNamesTest, FreeNamesComeCategoryByCategory) {
    ASSERT_EQ(loadDefaultNames(), 1);
    EXPECT_EQ(getDefaultNameCount(), 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(getDefaultName(8)), kDefaultNameSize),
              utf8ToCp932("海神　　　　"));
    EXPECT_EQ(getDefaultName(9), nullptr);

    EXPECT_EQ(offered(0x82), (std::vector<WORD>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(offered(0x86), (std::vector<WORD>{})) << "category 4 is empty";
    EXPECT_EQ(offered(0x21), (std::vector<WORD>{8}));
    EXPECT_EQ(offered(0x40), (std::vector<WORD>{}));
    // With name 2 flagged as used, kind 0x80 (categories 2 and 3, names 2 to 5) offers only 3, 4
    // and 5.
    setUDfGlobal(defaultNameFlag(2));
    EXPECT_EQ(offered(0x80), (std::vector<WORD>{3, 4, 5}));
    std::array<WORD, 2> two{};
    // A short buffer receives 2 names. An empty span returns the number free, 5 (0, 1, 3, 4 and
    // 5), with nothing written.
    EXPECT_EQ(listDefaultNames(0x82, two), 2);
    EXPECT_EQ(listDefaultNames(0x82, {}), 5);

    freeDefaultNames();
    EXPECT_EQ(offered(0x82), (std::vector<WORD>{})) << "no file, no names";
}

TEST_F(DefaultNamesTest, NamesInUseByTroopsAndShipLinesAreMarked) {
    using namespace qorv::test::list_unit;
    // Marking starts by clearing earlier marks: name 7's stale flag does not survive.
    setUDfGlobal(defaultNameFlag(7)); // a stale mark
    putTroop(0, 3, kDestroyer, 225);
    nameTroop(3, utf8ToCp932("翔鷲　　　　　　　　")); // a default name padded to 20 bytes
    putTroop(0, 4, kDestroyer, 225);
    nameTroop(4, utf8ToCp932("瑞鶚改")); // begins with a default name
    putTroop(0, 5, kDestroyer, 225);
    nameTroop(5, utf8ToCp932("葦原"));
    // Clearing status bit 0x01 drops troop 5, so its name is not marked.
    bresetTDstatus(0, 5, 0x01); // gone
    setPLno(0, 0, 6, kDestroyer + 1);
    const std::string line = utf8ToCp932("朝凪");
    setPLname(0, 6, reinterpret_cast<const BYTE*>(line.c_str()));
    const std::string idle = utf8ToCp932("八洲");
    setPLname(0, 7, reinterpret_cast<const BYTE*>(idle.c_str())); // a line that builds nothing

    markUsedDefaultNames();
    EXPECT_EQ(getDefaultName(0), nullptr) << "the file is freed again";
    std::vector<WORD> marked;
    for (WORD n = 0; n < 9; ++n)
        if (checkUDfGlobal(defaultNameFlag(n)) == 1) marked.push_back(n);
    EXPECT_EQ(marked, (std::vector<WORD>{0, 6}));

    ASSERT_EQ(loadDefaultNames(), 1);
    // Kind 0x87 draws from category 5, names 6 and 7, and name 6 is now taken.
    EXPECT_EQ(offered(0x87), (std::vector<WORD>{7}));
}

TEST_F(DefaultNamesTest, ClassNamesTakenByAShipTypeAreLeftOut) {
    using qorv::test::UnitRecord;
    qorv::test::tearDownTinyUnits();
    qorv::test::setUpUnitTypes(scratch(""), {
                                                UnitRecord(0x80, 0, "葦原型"),
                                                UnitRecord(0x40, 0, "八洲型"), // an aircraft: no clash
                                                UnitRecord(0x80, 0, "白峰型改"),
                                            });
    ASSERT_EQ(loadDefaultNames(), 1);
    setUDfGlobal(defaultNameFlag(5)); // given as a ship name: still free as a class name
    // A ship type whose name begins with a default name plus the class suffix excludes that name:
    // 2 and 4 go, while 3 survives because its match is an aircraft.
    EXPECT_EQ(offeredClasses(0x80), (std::vector<WORD>{3, 5})) << "葦原型 and 白峰型 are ship types";
}

TEST_F(DefaultNamesTest, ADamagedFileLoadsNothing) {
    const std::vector<BYTE> good = encodeDefaultNames(smallFile());
    // Overwrites one little-endian word of the valid file.
    auto withWord = [&good](std::size_t at, WORD value) {
        std::vector<BYTE> bytes = good;
        bytes[at] = static_cast<BYTE>(value);
        bytes[at + 1] = static_cast<BYTE>(value >> 8);
        return bytes;
    };
    DefaultNameFile huge;
    huge.names.assign(kDefaultNameLimit, entry("名"));
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } const cases[] = {
        {"starts out of order", withWord(6, 1)},
        {"a start past the names", withWord(14, 10)},
        {"more names than flags", encodeDefaultNames(huge)},
        {"names cut short", std::vector<BYTE>(good.begin(), good.end() - 5)},
        {"header cut short", std::vector<BYTE>(good.begin(), good.begin() + 10)},
    };
    for (const Case& c : cases) {
        // Each case loads the good file first, so the failed load must also drop names already
        // held.
        qorv::test::freshHeadless();
        ASSERT_EQ(loadDefaultNames(), 1);
        writeNames(c.bytes);
        EXPECT_EQ(loadDefaultNames(), 0) << c.what;
        EXPECT_EQ(reportedErrors(),
                  (std::vector<std::string>{"game/defname.ktq: デフォルト名称ファイルが壊れています\n"}))
            << c.what;
        EXPECT_EQ(getDefaultName(0), nullptr) << c.what;
        EXPECT_TRUE(offered(0x82).empty()) << c.what;
        // Name 0 is marked so that the failed reload in markUsedDefaultNames can be seen to leave
        // the marks alone.
        setUDfGlobal(defaultNameFlag(0));
        {
            // It reads the file again, which is reported again.
            const qorv::test::ExpectedErrorBoxes again;
            markUsedDefaultNames();
            EXPECT_EQ(again.texts(), (std::vector<std::string>{
                                         "ERROR:game/defname.ktq: デフォルト名称ファイルが壊れています\n\n"}))
                << c.what;
        }
        EXPECT_EQ(checkUDfGlobal(defaultNameFlag(0)), 1) << c.what << ": the marks stay as they were";
        // The good file is restored for the next case's first load.
        writeNames(good);
    }
}

} // namespace
