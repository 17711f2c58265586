/*
 * Tests the whole-game save file. saveAllData writes a header and then each module's block, and
 * loadAllData reads them back over the running state. A save, a load and a second save must give
 * identical bytes. The fixture allocates every module's tables over the tactical-map fixture and
 * puts nonzero values into several blocks. It also replaces the clock, the free-space query, the
 * notice display and the rebuild step with hooks that record into namespace globals, so tests can
 * fix their inputs and observe their calls. The tests cover the header text, the version magic,
 * low disk space, damaged files, an older version, a block that cannot be written and the slot
 * lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battleui/tactical_result_log.h"
#include "command/strategic_result_log.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/runtime_state.h"
#include "data/save_file.h"
#include "data/scenario_record.h"
#include "data/weather_grid.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/user_file.h"
#include "platform/sys/cp932.h"
#include "shipyard/ship_designs.h"
#include "support/data_fixture.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "tactics/tactical_map.h"
#include "tactics/tactical_troop_table.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::readFileBytes;
using qorv::test::writeFileBytes;

// Notices shown during a save, converted to UTF-8 so tests compare them with UTF-8 literals; a
// null second text becomes an empty string.
std::vector<std::pair<std::string, std::string>> gNotices;
SYSTEMTIME gNow{2001, 1, 3, 3, 9, 5, 0, 0};

// Saves read the time through this hook, so every header carries gNow and two saves of the same
// state can be compared byte for byte.
void fixedClock(SYSTEMTIME* out) {
    *out = gNow;
}
void recordNotice(const char* a, const char* b) {
    gNotices.emplace_back(cp932ToUtf8(a), b ? cp932ToUtf8(b) : "");
}
// roundTrip expects exactly one call per successful load; the damaged-file test expects none after
// failed loads.
int gRebuilds = 0;
int countRebuild() {
    ++gRebuilds;
    return 1;
}
// Starts at the largest value so the free-space check passes unless a test lowers it.
std::uint64_t gFree = ~std::uint64_t{0};
std::uint64_t fakeFree(const char*) {
    return gFree;
}

// Every module the save file carries, allocated over the tiny scenario.
class SaveFileTest : public qorv::test::TacMapTest {
  protected:
    // Each allocator returns 1 on success; an ASSERT here stops the setup, so no test runs over a
    // table that was not allocated.
    void SetUp() override {
        TacMapTest::SetUp();
        qorv::test::setUpTroopTables();
        ASSERT_EQ(allocCorpsData(), 1);
        ASSERT_EQ(allocFleetData(), 1);
        ASSERT_EQ(allocUnitTables(), 1);
        ASSERT_EQ(allocStrResultLog(), 1);
        ASSERT_EQ(allocTTT(), 1);
        ASSERT_EQ(initTacResultLog(), 1);
        ASSERT_EQ(allocShipDesigns(), 1);
        // These globals outlive each test, so they are reset here before the hooks that use them
        // are installed.
        gNotices.clear();
        gFree = ~std::uint64_t{0};
        gNow = SYSTEMTIME{2001, 1, 3, 3, 9, 5, 0, 0};
        setSaveClock(fixedClock);
        setSaveFreeBytes(fakeFree);
        setSaveNoticeShow(recordNotice);
        // The scenario files read again after a load belong to their own modules' tests.
        gRebuilds = 0;
        setSaveRebuild(countRebuild);
        putGame();
        // A battle save is read over the map of the battle base.
        qorv::test::TacMapSpec map;
        // One map entry with a single marked cell, plus a zeroed terrain record, gives a
        // battle-mode save a base map and flag set to load over.
        map.set(5, 6, 30);
        qorv::test::writeTacMapFile(scratch(""), {map});
        qorv::test::writeLandFile(scratch(""), {std::array<std::uint16_t, 80>{}});
    }
    // Hooks are set back to null so no later test calls into this file's globals; tables are freed
    // in the reverse order of SetUp.
    void TearDown() override {
        setSaveClock(nullptr);
        setSaveFreeBytes(nullptr);
        setSaveNoticeShow(nullptr);
        setSaveRebuild(nullptr);
        freeShipDesigns();
        exitTacResultLog();
        freeTTT();
        freeStrResultLog();
        freeUnitTables();
        freeFleetData();
        freeCorpsData();
        qorv::test::tearDownTroopTables();
        TacMapTest::TearDown();
    }

    // Some forces and points so that the blocks hold more than zeros.
    static void putGame() {
        // Links the new corps to the new fleet. Point value 98765 and global flag 17 are the
        // values roundTrip changes and then expects the load to bring back.
        const WORD fleet = newFleetData(1);
        const WORD corps = newCorpsData(1, fleet);
        setCpDkind(1, corps, 2);
        setCDcPoint(2, 98765);
        setUDfGlobal(17);
    }

    // Mode 0 saves on the map and mode 1 in battle, as the two tests that call this name them.
    void roundTrip(BYTE mode) {
        setUDmode(mode);
        const fs::path first = scratch("first.ktq");
        ASSERT_EQ(saveAllData(first.string().c_str()), 1);
        const std::string saved = readFileBytes(first);
        // The file must be longer than the header, so at least part of a block followed it.
        ASSERT_GT(saved.size(), kUserHeaderSize);
        EXPECT_EQ(saved.substr(0, 18), "VERQORV95 USERVER5");

        // The load replaces what changed since.
        setCDcPoint(2, 1);
        resetUDfGlobal(17);
        ASSERT_EQ(loadAllData(first.string().c_str()), 1);
        EXPECT_EQ(getCDcPoint(2), 98765u);
        EXPECT_EQ(checkUDfGlobal(17), 1);
        EXPECT_EQ(getUDmode(), mode);
        // The load sets gSaveVersion from the file's magic, which the save wrote as version 5.
        EXPECT_EQ(gSaveVersion, 5);
        EXPECT_EQ(gRebuilds, 1);
        // Equality holds only if the load restored every byte the save writes; the fixed clock
        // keeps the header stamp the same.
        EXPECT_TRUE(save("second.ktq") == saved);
        // A successful load leaves no undo file beside the save.
        EXPECT_FALSE(fs::exists(scratch("first.ktq.undo")));
    }

    // EXPECT rather than ASSERT because the helper returns a value; the file name is streamed so a
    // failure names the save.
    std::string save(const std::string& name) {
        const fs::path path = scratch(name);
        EXPECT_EQ(saveAllData(path.string().c_str()), 1) << name;
        return readFileBytes(path);
    }
};

TEST_F(SaveFileTest, SaveLoadSaveIsByteIdenticalOnTheMap) {
    roundTrip(0);
}

TEST_F(SaveFileTest, SaveLoadSaveIsByteIdenticalInBattle) {
    roundTrip(1);
}

// Each case sets the game date, the mode and global flag 202, builds a header for a given time,
// and compares bytes 18 to 65 with the cp932 form of the expected text.
TEST_F(SaveFileTest, HeaderBytesCarryTheGameDateModeAndSavingTime) {
    struct Case {
        const char* name;
        GameDate date;
        BYTE mode;
        bool exercise;
        SYSTEMTIME now;
        const char* expected; // bytes 18 to 65 in UTF-8
    };
    const Case cases[] = {
        {"strategic", {16, 12, 8, 6, 0, 0}, 0, false, {2001, 1, 3, 3, 9, 5, 0, 0},
         "昭和16年12月08日  戦略モード     01/01/03 09:05 "},
        {"first year at midnight", {0, 1, 2, 0, 0, 0}, 1, false, {2010, 11, 0, 30, 0, 0, 0, 0},
         "昭和 0年01月02日  戦術モード     10/11/30 00:00 "},
        {"exercise", {5, 6, 7, 0, 0, 0}, 1, true, {1999, 12, 0, 31, 23, 59, 0, 0},
         "昭和05年06月07日  演習モード     99/12/31 23:59 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUDdate(&c.date);
        setUDmode(c.mode);
        // Flag 202 switches the header's mode label from the tactical one to the exercise one, as
        // the third case shows.
        if (c.exercise) setUDfGlobal(202);
        else resetUDfGlobal(202);
        BYTE header[kUserHeaderSize];
        makeUserHeader(c.now, header);
        const std::string text(reinterpret_cast<const char*>(header), kUserHeaderSize);
        EXPECT_EQ(text.substr(0, 18), "VERQORV95 USERVER5");
        std::string expected = utf8ToCp932(c.expected);
        // The era label comes from the game's own label table.
        expected.replace(0, 4, std::string(getEraName(), 4));
        EXPECT_EQ(text.substr(18), expected);
    }
}

// Only the exact, case-sensitive 18-byte magics map to versions 1 to 5. An unknown version number,
// lower case, a shorter string or an empty one all give 0.
TEST_F(SaveFileTest, TheMagicNamesTheVersionAndAnythingElseReadsAsHeaderless) {
    const std::pair<std::string, BYTE> cases[] = {
        {"VERQORV95 USERDATA", 1}, {"VERQORV95 USERVER2", 2}, {"VERQORV95 USERVER3", 3},
        {"VERQORV95 USERVER4", 4}, {"VERQORV95 USERVER5", 5}, {"VERQORV95 USERVER6", 0},
        {"verqorv95 userver5", 0}, {"VERQORV95 USERVER", 0},  {"", 0}};
    for (const auto& [magic, version] : cases) {
        SCOPED_TRACE(magic);
        EXPECT_EQ(saveVersionOfMagic(reinterpret_cast<const BYTE*>(magic.data()),
                                     static_cast<DWORD>(magic.size())),
                  version);
        const fs::path file = scratch("magic.bin");
        writeFileBytes(file, magic + std::string(100, 'x'));
        // readUserHeader still returns 1 when no magic matches; it only records version 0 in
        // gSaveVersion.
        EXPECT_EQ(qorv::test::loadWith(file, [](HANDLE h) { return readUserHeader(h, nullptr); }), 1);
        EXPECT_EQ(gSaveVersion, version);
    }
    // gSaveVersion is a global, so it is put back to 5 for the tests that follow.
    gSaveVersion = 5;
}

TEST_F(SaveFileTest, TooLittleFreeSpaceLeavesTheOldSaveAndSaysSo) {
    const fs::path slot = scratch("slot.ktq");
    writeFileBytes(slot, "old save");
    const std::string whole = save("size.ktq");
    // With N as sizeAllData, free is N-9, and the 8 bytes of the old file count toward it, leaving
    // room for N-1 bytes: one short.
    gFree = sizeAllData() - 8 - 1; // the old file's bytes count as free, one byte short
    // The save is refused before the slot is touched, and one notice reports the lack of space.
    EXPECT_EQ(saveAllData(slot.string().c_str()), 0);
    EXPECT_EQ(readFileBytes(slot), "old save");
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].first, "ディスクの空き容量が足りません");

    // Free is now N-8, which with the old file's 8 bytes is exactly N, so the save goes through
    // and writes the full file.
    gFree += 1; // exactly enough once the old file's room is counted
    EXPECT_EQ(saveAllData(slot.string().c_str()), 1);
    EXPECT_TRUE(readFileBytes(slot) == whole);
}

TEST_F(SaveFileTest, ADamagedFileFailsTheLoadAndChangesNothing) {
    const std::string saved = save("good.ktq");
    // Changing the point after the good save makes the running state differ from that file, so a
    // partial load would show up in getCDcPoint or in the next save.
    setCDcPoint(2, 4242);
    const std::string running = save("running.ktq");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut in the header", saved.substr(0, 40)},
        {"cut after the scenario record", saved.substr(0, kUserHeaderSize + 200)},
        {"cut before the last block", saved.substr(0, saved.size() - 3)},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const fs::path bad = scratch("bad.ktq");
        writeFileBytes(bad, bytes);
        // Each damaged file fails the load, leaves the state and its next save unchanged, and
        // leaves no undo file.
        EXPECT_EQ(loadAllData(bad.string().c_str()), 0);
        EXPECT_EQ(getCDcPoint(2), 4242u);
        EXPECT_TRUE(save("after.ktq") == running);
        EXPECT_FALSE(fs::exists(scratch("bad.ktq.undo")));
    }
    // A missing file fails the same way; the rebuild hook never ran and no message box was shown
    // for any failure.
    EXPECT_EQ(loadAllData(scratch("missing.ktq").string().c_str()), 0);
    EXPECT_EQ(gRebuilds, 0);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

TEST_F(SaveFileTest, AnOlderVersionLoadsWithItsMissingTableZeroed) {
    const GameDate planned{17, 3, 1, 0, 0, 0};
    // A plan date for entry 1 is stored so the version-5 file carries nonzero plan-date bytes.
    setAddIntelPlanDate(1, &planned);
    std::string bytes = save("v5.ktq");
    // The plan dates sit after the country records, the plans (40) and the intelligence (140).
    std::size_t at = kUserHeaderSize;
    // Adds up the sizes that the header, the scenario record, the user data and the weather grid
    // each write, which are the blocks that come before the country records.
    for (auto saver : {saveSDrecord, saveUserData, saveWeatherGrid})
        at += qorv::test::saveWith(scratch("part.bin"), saver).size();
    at += spec_.countries * kCountryRecordSize + 40 + 140;
    // Removes the 24 plan-date bytes and relabels the magic as version 4, imitating a file written
    // before the table existed.
    bytes.erase(at, 24);
    bytes.replace(0, 18, "VERQORV95 USERVER4");
    writeFileBytes(scratch("v4.ktq"), bytes);

    setCDcPoint(2, 1);
    // The older file still loads and restores the other data, and the plan date it lacks reads
    // back as zeros.
    ASSERT_EQ(loadAllData(scratch("v4.ktq").string().c_str()), 1);
    EXPECT_EQ(gSaveVersion, 4);
    EXPECT_EQ(getCDcPoint(2), 98765u);
    GameDate date{1, 1, 1, 1, 1, 1};
    getAddIntelPlanDate(1, &date);
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.day, 0);
}

TEST_F(SaveFileTest, ABlockThatCannotBeWrittenFailsTheSaveAndKeepsTheOldFile) {
    const fs::path slot = scratch("slot.ktq");
    writeFileBytes(slot, "old save");
    // With the ship-design table freed, the last block cannot be written. The save fails without
    // replacing the old file, and the table is allocated again straight away.
    ASSERT_EQ(freeShipDesigns(), 1); // the last block has nothing to write
    EXPECT_EQ(saveAllData(slot.string().c_str()), 0);
    ASSERT_EQ(allocShipDesigns(), 1);
    EXPECT_EQ(readFileBytes(slot), "old save");
    // Nothing half-written is left beside it either.
    for (const auto& entry : fs::directory_iterator(scratch("")))
        EXPECT_EQ(entry.path().filename().string().find("slot.ktq."), std::string::npos) << entry.path();
}

TEST_F(SaveFileTest, SlotLinesShowTheHeaderOrEmpty) {
    // The line a slot shows when it has no valid save: 22 spaces and a full-width dash in cp932.
    const std::string empty = std::string(22, ' ') + sj("－");
    const std::string saved = save("slot.ktq");
    const std::pair<const char*, std::string> cases[] = {
        {"a save", saved}, {"empty", ""}, {"short", saved.substr(0, 10)}, {"no magic", "x" + saved}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeFileBytes(saveSlotFileName(3), bytes);
        std::string line;
        // Only the complete save counts as occupied; a truncated file or one without the magic at
        // its start reads as empty.
        const bool occupied = bytes == saved;
        EXPECT_EQ(readSaveSlotLine(3, line), occupied ? 1 : 0);
        // An occupied slot's line is the header text after the 18-byte magic.
        EXPECT_EQ(line, occupied ? saved.substr(18, kUserHeaderSize - 18) : empty);
    }
    // A deleted slot file also gives the empty line, with a return of 0 and no message box.
    fs::remove(saveSlotFileName(3));
    std::string line;
    EXPECT_EQ(readSaveSlotLine(3, line), 0);
    EXPECT_EQ(line, empty);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

} // namespace
