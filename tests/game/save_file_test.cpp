#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/scenario_record.h"
#include "data/ship_designs.h"
#include "data/tactical_map.h"
#include "data/tactical_troop_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "game/save_file.h"
#include "game/user_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "shell/data_files.h"
#include "shell/popup_menus.h"
#include "strategy/strategic_result_log.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/notice_fixture.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/window_pixels.h"
#include "tactics/tactical_result_log.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::readFileBytes;
using qorv::test::writeFileBytes;

std::vector<std::pair<std::string, std::string>> gNotices;
SYSTEMTIME gNow{2001, 1, 3, 3, 9, 5, 0, 0};

void fixedClock(SYSTEMTIME* out) {
    *out = gNow;
}
void recordNotice(const char* a, const char* b) {
    gNotices.emplace_back(cp932ToUtf8(a), b ? cp932ToUtf8(b) : "");
}
int gRebuilds = 0;
int countRebuild() {
    ++gRebuilds;
    return 1;
}
std::uint64_t gFree = ~std::uint64_t{0};
std::uint64_t fakeFree(const char*) {
    return gFree;
}

// Every module the save file carries, allocated over the tiny scenario.
class SaveFileTest : public qorv::test::TacMapTest {
  protected:
    void SetUp() override {
        TacMapTest::SetUp();
        qorv::test::setUpSavedForceTables();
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
        // A battle save is read over the map of the battle base; the container holds a map for each
        // number the tiny bases name (a save naming one past them is damaged).
        qorv::test::TacMapSpec map;
        map.set(5, 6, 30);
        std::uint8_t maps = 0;
        for (const qorv::test::BaseSpec& base : qorv::test::kTinyBases)
            maps = std::max<std::uint8_t>(maps, base.map + 1);
        qorv::test::writeTacMapFile(scratch(""), std::vector<qorv::test::TacMapSpec>(maps, map));
        // Every terrain set, day and night: a load whose battle finds no flags for its set fails.
        qorv::test::writeLandFile(scratch(""), std::vector<std::array<std::uint16_t, 80>>(8));
    }
    void TearDown() override {
        setSaveClock(nullptr);
        setSaveFreeBytes(nullptr);
        setSaveNoticeShow(nullptr);
        setSaveRebuild(nullptr);
        qorv::test::tearDownSavedForceTables();
        TacMapTest::TearDown();
    }

    // Some forces and points so that the blocks hold more than zeros.
    static void putGame() {
        const WORD fleet = newFleetData(1);
        const WORD corps = newCorpsData(1, fleet);
        setCpDkind(1, corps, 2);
        setCDcPoint(2, 98765);
        setUDfGlobal(ProgressFlag::StoryMark17);
    }

    void roundTrip(BYTE mode) {
        setUDmode(mode);
        const fs::path first = scratch("first.ktq");
        ASSERT_EQ(saveAllData(first.string().c_str()), 1);
        const std::string saved = readFileBytes(first);
        ASSERT_GT(saved.size(), kUserHeaderSize);
        EXPECT_EQ(saved.substr(0, 18), "VERQORV95 USERVER5");
        // The free-space check asks for room for every byte the save writes, the battle's tables
        // with them (it has always reserved a little more).
        EXPECT_GE(sizeAllData(), saved.size());

        // The load replaces what changed since.
        setCDcPoint(2, 1);
        resetUDfGlobal(ProgressFlag::StoryMark17);
        ASSERT_EQ(loadAllData(first.string().c_str()), 1);
        EXPECT_EQ(getCDcPoint(2), 98765u);
        EXPECT_EQ(checkUDfGlobal(ProgressFlag::StoryMark17), 1);
        EXPECT_EQ(getUDmode(), mode);
        EXPECT_EQ(gSaveVersion, 5);
        EXPECT_EQ(gRebuilds, 1);
        EXPECT_TRUE(save("second.ktq") == saved);
        EXPECT_FALSE(fs::exists(scratch("first.ktq.undo")));
    }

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

// An unfinished version of the file that a run ended while saving left beside it goes at the next
// save to the file, whether that save is made or refused for room: it is never kept, and never
// taken for the save.
TEST_F(SaveFileTest, AStaleUnfinishedSaveGoesAtTheNextSave) {
    const fs::path slot = scratch("USER03.KTQ");
    const fs::path stale = scratch("USER03.KTQ.tmp");
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room ? "saved" : "refused for room");
        writeFileBytes(slot, "old save");
        writeFileBytes(stale, std::string(430 * 1024, 'x'));
        gFree = room ? ~std::uint64_t{0} : 0;
        EXPECT_EQ(saveAllData(slot.string().c_str()), room ? 1 : 0);
        EXPECT_FALSE(fs::exists(stale));
        const std::string saved = readFileBytes(slot);
        if (room)
            EXPECT_EQ(saved.substr(0, 18), "VERQORV95 USERVER5");
        else
            EXPECT_EQ(saved, "old save");
    }
}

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
        {"strategic",
         {16, 12, 8, 6, 0, 0},
         0,
         false,
         {2001, 1, 3, 3, 9, 5, 0, 0},
         "照和16年12月08日  戦略モード     01/01/03 09:05 "},
        {"first year at midnight",
         {0, 1, 2, 0, 0, 0},
         1,
         false,
         {2010, 11, 0, 30, 0, 0, 0, 0},
         "照和 0年01月02日  戦術モード     10/11/30 00:00 "},
        {"exercise",
         {5, 6, 7, 0, 0, 0},
         1,
         true,
         {1999, 12, 0, 31, 23, 59, 0, 0},
         "照和05年06月07日  演習モード     99/12/31 23:59 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUDdate(&c.date);
        setUDmode(c.mode);
        if (c.exercise)
            setUDfGlobal(ProgressFlag::Exercise);
        else
            resetUDfGlobal(ProgressFlag::Exercise);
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

TEST_F(SaveFileTest, TheMagicNamesTheVersionAndAnythingElseReadsAsHeaderless) {
    const std::pair<std::string, BYTE> cases[] = {
        {"VERQORV95 USERDATA", 1}, {"VERQORV95 USERVER2", 2}, {"VERQORV95 USERVER3", 3},
        {"VERQORV95 USERVER4", 4}, {"VERQORV95 USERVER5", 5}, {"VERQORV95 USERVER6", 0},
        {"verqorv95 userver5", 0}, {"VERQORV95 USERVER", 0},  {"", 0}};
    for (const auto& [magic, version] : cases) {
        SCOPED_TRACE(magic);
        EXPECT_EQ(
            saveVersionOfMagic(reinterpret_cast<const BYTE*>(magic.data()), static_cast<DWORD>(magic.size())),
            version);
        const fs::path file = scratch("magic.bin");
        writeFileBytes(file, magic + std::string(100, 'x'));
        EXPECT_EQ(qorv::test::loadWith(file, [](HANDLE h) { return readUserHeader(h, nullptr); }), 1);
        EXPECT_EQ(gSaveVersion, version);
    }
    gSaveVersion = 5;
}

// The new file is written whole beside the old one before it takes its place, so the old file's
// room is not free while the new one is written.
TEST_F(SaveFileTest, TooLittleFreeSpaceLeavesTheOldSaveAndSaysSo) {
    const fs::path slot = scratch("slot.ktq");
    writeFileBytes(slot, "old save");
    const std::string whole = save("size.ktq");
    for (const std::uint64_t shortBy : {std::uint64_t{1}, std::uint64_t{8}}) {
        gNotices.clear();
        gFree = sizeAllData() - shortBy;
        EXPECT_EQ(saveAllData(slot.string().c_str()), 0);
        EXPECT_EQ(readFileBytes(slot), "old save");
        ASSERT_EQ(gNotices.size(), 1u);
        EXPECT_EQ(gNotices[0].first, "ディスクの空き容量が足りません");
    }
    gFree = sizeAllData(); // exactly enough for the new file beside the old
    EXPECT_EQ(saveAllData(slot.string().c_str()), 1);
    EXPECT_TRUE(readFileBytes(slot) == whole);
}

TEST_F(SaveFileTest, ADamagedFileFailsTheLoadAndChangesNothing) {
    const std::string saved = save("good.ktq");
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
        EXPECT_EQ(loadAllData(bad.string().c_str()), 0);
        EXPECT_EQ(getCDcPoint(2), 4242u);
        EXPECT_TRUE(save("after.ktq") == running);
        EXPECT_FALSE(fs::exists(scratch("bad.ktq.undo")));
    }
    EXPECT_EQ(loadAllData(scratch("missing.ktq").string().c_str()), 0);
    EXPECT_EQ(gRebuilds, 0);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

// Older saves differ from the current one by version: below 5 the intelligence plan dates are
// absent (zeroed on loading), below 4 the troop blocks carry 16-bit lengths, below 3 the
// production lines come in their older form of 16 lines a category and are converted (lines
// 16-19 zeroed). Each fixture is the current save rewritten into the older layout.
// A prepared game lies in the data folder and is named bare; the running game is kept meanwhile in
// the player's folder, since the data folder need not be writable, and nothing is left behind.
TEST_F(SaveFileTest, AFileOfTheDataFolderLoadsByItsBareName) {
    const fs::path src = scratch("src"), dst = scratch("dst");
    fs::create_directories(src / "game");
    fs::create_directories(dst);
    fs::create_directories(scratch("elsewhere"));
    std::string saved;
    {
        qorv::test::EnvGuard srcPath("QORV_SRCPATH", (src.string() + "/").c_str());
        qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dst.string() + "/").c_str());
        readInstallPaths();
        saved = save("src/game/prep.ktq");
        qorv::test::CwdGuard cwd(scratch("elsewhere").string());
        setCDcPoint(2, 1);
        EXPECT_EQ(loadAllData("prep.ktq"), 1);
        EXPECT_EQ(getCDcPoint(2), 98765u);
        EXPECT_EQ(loadAllData("absent.ktq"), 0);
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty()) << "a missing file is no disk error";
    }
    readInstallPaths();
    for (const fs::path& folder : {src / "game", dst, scratch("elsewhere")})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), "prep.ktq") << entry.path();
    EXPECT_TRUE(readFileBytes(src / "game/prep.ktq") == saved);
}

// Before any game is set up (a new game asked for on the opening screen) there is no running game
// to keep aside, and none could be saved: the load reads the file all the same.
TEST_F(SaveFileTest, ALoadBeforeAnyGameReadsTheFile) {
    const std::string saved = save("good.ktq");
    writeFileBytes(scratch("bad.ktq"), saved.substr(0, saved.size() - 3));
    ASSERT_EQ(freeScenarioData(), 1);
    ASSERT_EQ(allocScenarioData(), 1);
    ASSERT_EQ(getSDnumCountry(), 0);
    EXPECT_EQ(loadAllData(scratch("bad.ktq").string().c_str()), 0);
    EXPECT_EQ(loadAllData(scratch("good.ktq").string().c_str()), 1);
    EXPECT_EQ(getSDnumCountry(), spec_.countries);
    EXPECT_TRUE(save("again.ktq") == saved);
    for (const auto& entry : fs::directory_iterator(scratch("")))
        EXPECT_NE(entry.path().extension(), ".undo") << entry.path();
}

TEST_F(SaveFileTest, OlderVersionsLoadWithTheirLayoutsConverted) {
    const GameDate planned{17, 3, 1, 0, 0, 0};
    setAddIntelPlanDate(1, &planned);
    bsetTDstatus(1, 5, 0x01);
    setTDnum(1, 5, 7);
    setPLno(0, 1, 3, 42);
    setPLday(0, 1, 3, 11);
    setPLno(2, 0, 17, 9);
    const std::string v5 = save("v5.ktq");

    // Where the rows lie in the current save.
    auto sizeOf = [&](int (*saver)(HANDLE)) {
        return qorv::test::saveWith(scratch("part.bin"), saver).size();
    };
    std::size_t at = kUserHeaderSize;
    for (auto saver : {saveSDrecord, saveUserData, saveWeatherGrid})
        at += sizeOf(saver);
    const std::size_t countries = at;
    // The plan dates follow the country records, the plans (40) and the intelligence (140); the
    // production lines follow them, the force patterns (40) and the scout ring (1210).
    const std::size_t planDates = countries + spec_.countries * kCountryRecordSize + 40 + 140;
    const std::size_t production = planDates + 24 + 40 + 1210;
    std::size_t troops = countries;
    for (auto saver : {saveCountryData, saveBaseData, saveCommanderData, saveFleetData, saveCorpsData})
        troops += sizeOf(saver);
    const std::size_t troopBytes = sizeOf(saveTroopTables);

    auto sixteenBitTroops = [&](std::string& bytes) {
        const std::string section = bytes.substr(troops, troopBytes);
        std::string out;
        std::size_t pos = 0;
        while (section.size() - pos > kTroopTacIndexSize) {
            const auto* p = reinterpret_cast<const BYTE*>(section.data() + pos);
            const std::uint32_t length = loadLe32(p);
            ASSERT_TRUE(length > 0 && length < 0x10000) << length;
            out += static_cast<char>(length & 0xFF);
            out += static_cast<char>(length >> 8);
            out += section.substr(pos + 4, length);
            pos += 4 + length;
        }
        bytes.replace(troops, troopBytes, out + section.substr(pos));
    };
    auto olderProduction = [&](std::string& bytes) {
        std::string old;
        for (std::size_t c = 0; c < 5; ++c) {
            const std::string block =
                bytes.substr(production + c * kProductionBlockSize, kProductionBlockSize);
            old +=
                block.substr(0, 64) + block.substr(80, 64) + block.substr(160, 320) + block.substr(560, 32);
        }
        ASSERT_EQ(old.size(), 5 * kOldProductionBlockSize);
        bytes.replace(production, kProductionTableSize, old);
    };

    struct Case {
        BYTE version;
        const char* magic;
    };
    for (const Case c :
         {Case{4, "VERQORV95 USERVER4"}, Case{3, "VERQORV95 USERVER3"}, Case{2, "VERQORV95 USERVER2"}}) {
        SCOPED_TRACE(c.magic);
        std::string bytes = v5;
        // Later rows first, so that the earlier offsets still hold.
        if (c.version < 4) sixteenBitTroops(bytes);
        if (c.version < 3) olderProduction(bytes);
        bytes.erase(planDates, 24);
        bytes.replace(0, 18, c.magic);
        writeFileBytes(scratch("old.ktq"), bytes);

        setCDcPoint(2, 1);
        setTDnum(1, 5, 1);
        setPLno(0, 1, 3, 0);
        ASSERT_EQ(loadAllData(scratch("old.ktq").string().c_str()), 1);
        EXPECT_EQ(gSaveVersion, c.version);
        EXPECT_EQ(getCDcPoint(2), 98765u);
        EXPECT_EQ(getTDnum(1, 5), 7);
        EXPECT_EQ(getPLno(0, 1, 3), 42);
        EXPECT_EQ(getPLday(0, 1, 3), 11);
        EXPECT_EQ(getPLno(2, 0, 17), c.version < 3 ? 0 : 9) << "the older form has 16 lines";
        GameDate date{1, 1, 1, 1, 1, 1};
        getAddIntelPlanDate(1, &date);
        EXPECT_EQ(date.year, 0);
        EXPECT_EQ(date.month, 0);
        EXPECT_EQ(date.day, 0);
        // Put the plan date back for the next case's own check.
        setAddIntelPlanDate(1, &planned);
    }
    gSaveVersion = 5;
}

TEST_F(SaveFileTest, ABlockThatCannotBeWrittenFailsTheSaveAndKeepsTheOldFile) {
    const fs::path slot = scratch("slot.ktq");
    writeFileBytes(slot, "old save");
    ASSERT_EQ(freeShipDesigns(), 1); // the last block has nothing to write
    EXPECT_EQ(saveAllData(slot.string().c_str()), 0);
    ASSERT_EQ(allocShipDesigns(), 1);
    EXPECT_EQ(readFileBytes(slot), "old save");
    // Nothing half-written is left beside it either.
    for (const auto& entry : fs::directory_iterator(scratch("")))
        EXPECT_EQ(entry.path().filename().string().find("slot.ktq."), std::string::npos) << entry.path();
}

// A file with no known header is listed as damaged, not as an empty slot that a save could go over
// unwarned.
TEST_F(SaveFileTest, SlotLinesShowTheHeaderEmptyOrDamaged) {
    const std::string empty = std::string(22, ' ') + sj("－");
    const std::string damaged = std::string(22, ' ') + sj("データが壊れています");
    const std::string saved = save("slot.ktq");
    const struct {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {{"a save", saved, 1},
                 {"empty", "", 0},
                 {"short", saved.substr(0, 10), -1},
                 {"no magic", "x" + saved, -1},
                 {"another program's file", "PK\x03\x04 not a save", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(saveSlotFileName(3), c.bytes);
        std::string line;
        EXPECT_EQ(readSaveSlotLine(3, line), c.result);
        EXPECT_EQ(line, c.result == 1   ? saved.substr(18, kUserHeaderSize - 18)
                        : c.result == 0 ? empty
                                        : damaged);
    }
    fs::remove(saveSlotFileName(3));
    std::string line;
    EXPECT_EQ(readSaveSlotLine(3, line), 0);
    EXPECT_EQ(line, empty);
    EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
}

} // namespace

namespace {

using platform::FileCall;

const std::vector<std::string>& traceLines() {
    return platform::headless::backend().debugLog();
}

bool traced(const std::string& text) {
    for (const std::string& line : traceLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A file call that fails once, with the error the file layer gives.
struct DiskFault {
    const char* name;
    FileCall call;
    DWORD error;
};

// The running game and the file a case makes, and what each must be after a refused load.
class HostileSaveTest : public SaveFileTest {
  protected:
    void SetUp() override {
        SaveFileTest::SetUp();
        // One troop in the squadron putGame made, so that the troop rules have something to hold.
        squadron_ = 0;
        while (squadron_ < kSquadronsPerPower && checkCpDexistence(1, squadron_) == 0)
            ++squadron_;
        qorv::test::placeTroop(1, kTroop, 2, squadron_);
        setTDtype(1, kTroop, kMemberType);
        running_ = save("running.ktq");
        gNotices.clear();
        platform::headless::backend().clearDebugLog();
    }
    void TearDown() override {
        platform::clearFileFaults();
        SaveFileTest::TearDown();
    }

    // The load was refused and changed nothing: the game saves as it did, no box was shown and
    // nothing was left beside the file.
    void expectUnchanged() {
        EXPECT_TRUE(save("after.ktq") == running_);
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty())
            << ::testing::PrintToString(qorv::test::shownBoxTexts());
        for (const auto& entry : fs::directory_iterator(scratch("")))
            for (const char* left : {".undo", ".tmp"})
                EXPECT_NE(entry.path().extension(), left) << entry.path();
    }

    static constexpr WORD kTroop = 4;
    WORD squadron_ = 0;
    std::string running_;
};

// Values a damaged file can hold that index another table or pass a cap: the save is refused
// before the game is replaced, and the log names the field. A value in range stays as read.
TEST_F(HostileSaveTest, ASaveWhoseTablesBreakTheirRulesIsRefusedNamingTheField) {
    // A battle save is read over the battle base's map files, which lie in the scratch folder:
    // the terrain of every map set, by day and by night.
    qorv::test::CwdGuard cwd(scratch("").string());
    qorv::test::writeLandFile(scratch(""), std::vector<std::array<std::uint16_t, 80>>(16));
    // The running game changed and saved: the setters keep their own ranges, so what they refuse
    // is written into the troop records directly.
    const auto savedWith = [this](const std::function<void()>& change) {
        change();
        return save("mutant.ktq");
    };
    const auto troopField = [](std::uint32_t offset, std::uint16_t value) {
        BYTE* record = troopRecords().data() + (kTroopFirstIndex[1] + kTroop) * kTroopRecordSize;
        record[offset] = static_cast<BYTE>(value);
        if (value > 0xFF) record[offset + 1] = static_cast<BYTE>(value >> 8);
    };
    // The running game's save with `bytes` where a field of an unpacked block lies: the first
    // byte that differs between saves with two values the setter takes.
    const auto patched = [this](const std::function<void(WORD)>& set, const std::string& bytes) {
        set(1);
        const std::string one = save("probe.ktq");
        set(2);
        std::string mutant = save("probe.ktq");
        std::size_t at = kUserHeaderSize;
        while (at < one.size() && one[at] == mutant[at])
            ++at;
        EXPECT_LT(at, one.size());
        mutant.replace(at, bytes.size(), bytes);
        return mutant;
    };
    struct Case {
        const char* name;
        std::function<std::string()> mutant;
        const char* field; // empty: the save loads
    };
    const Case cases[] = {
        {"a production line of 0xFFFF",
         [&] { return patched([](WORD v) { setPLno(1, 0, 2, v); }, "\xFF\xFF"); },
         "country 1 production line 0/2"},
        {"s-points of 65535", [&] { return savedWith([] { setCDsPoint(1, 65535); }); },
         "country 1 s-points 65535 past 3000"},
        {"s-points at their cap", [&] { return savedWith([] { setCDsPoint(1, kMaxSPoints); }); }, ""},
        {"a base stock of 65535", [&] { return savedWith([] { setBDcts(0, 65535); }); },
         "base 0 stock 65535"},
        {"a base stock at its cap", [&] { return savedWith([] { setBDcts(0, kMaxBaseStock); }); }, ""},
        {"a base owner past the countries",
         [&] { return patched([](WORD v) { setBDnoCountry(0, static_cast<BYTE>(v)); }, "\xFF"); },
         "base 0 owner 255"},
        {"a troop of unit type 0xFFFF",
         [&] { return savedWith([&] { troopField(troop_field::kNoUnit, 0xFFFF); }); },
         "troop 4 unit type 65535"},
        {"a troop at a base that does not exist",
         [&] {
             return savedWith([&] {
                 setTDtype(1, kTroop, kAtBaseType);
                 troopField(troop_field::kNoCorps, 200);
             });
         },
         "troop 4 base field 200 names no base"},
        // In a battle at a base, an aircraft of the base keeps the building it stands on (slot + 1,
        // with the building bit) where a carried one keeps its carrier.
        {"an aircraft on the base's eighth building",
         [&] { return savedWith([] { setTDnoCarrier(1, kTroop, kCarrierIsBuilding | kBuildingsPerBase); }); },
         ""},
        {"an aircraft on a building past the base's eight",
         [&] {
             return savedWith(
                 [] { setTDnoCarrier(1, kTroop, kCarrierIsBuilding | (kBuildingsPerBase + 1)); });
         },
         "troop 4 carrier field 32777 names no building"},
        {"a battle troop whose row is 0xFFFF",
         [&] {
             return savedWith([] {
                 setUDmode(1);
                 EXPECT_EQ(setTTTtroop(1, kTroop), 1);
                 qorv::test::putTacRow(1, kTroop, 0xFFFF);
             });
         },
         "troop 4 battle row 65535"},
        {"a battle troop in its row",
         [&] {
             return savedWith([] {
                 setUDmode(1);
                 EXPECT_EQ(setTTTtroop(1, kTroop), 1);
             });
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mutant = c.mutant();
        writeFileBytes(scratch("mutant.ktq"), mutant);
        ASSERT_EQ(loadAllData(scratch("running.ktq").string().c_str()), 1);
        ASSERT_TRUE(save("after.ktq") == running_);
        platform::headless::backend().clearDebugLog();
        gRebuilds = 0;
        const bool loads = *c.field == '\0';
        EXPECT_EQ(loadAllData(scratch("mutant.ktq").string().c_str()), loads ? 1 : 0);
        EXPECT_EQ(readFileBytes(scratch("mutant.ktq")), mutant) << "the file read is left alone";
        if (loads) {
            EXPECT_TRUE(save("again.ktq") == mutant) << "values in range stay as read";
            ASSERT_EQ(loadAllData(scratch("running.ktq").string().c_str()), 1);
            continue;
        }
        EXPECT_TRUE(traced("load refused: the save breaks ")) << ::testing::PrintToString(traceLines());
        EXPECT_TRUE(traced(c.field)) << ::testing::PrintToString(traceLines());
        EXPECT_EQ(gRebuilds, 0) << "nothing of the refused game's scenario was read";
        expectUnchanged();
    }
}

// The scenario's data files are read after the save: when they fail, the load is refused like a
// new game, and the running game comes back with its own files read again.
TEST_F(HostileSaveTest, ALoadWhoseScenarioFilesFailIsRefusedAndTheRunningGameComesBack) {
    setCDcPoint(2, 31337);
    const std::string other = save("other.ktq");
    setCDcPoint(2, 98765);
    static int rebuilds = 0;
    rebuilds = 0;
    setSaveRebuild([] { return ++rebuilds == 1 ? 0 : 1; });
    EXPECT_EQ(loadAllData(scratch("other.ktq").string().c_str()), 0);
    EXPECT_EQ(loadedScenarioFilesComplete(), 0);
    EXPECT_EQ(rebuilds, 2) << "the running game's own files are read again";
    EXPECT_TRUE(traced("load refused: the scenario's data files could not be read"));
    EXPECT_EQ(getCDcPoint(2), 98765u);
    setSaveRebuild(countRebuild);
    expectUnchanged();
    EXPECT_EQ(readFileBytes(scratch("other.ktq")), other);
}

// A refused load whose running game cannot be read back leaves tables that may hold parts of both
// games: the load says so (the player is warned, not told the game goes on as it was), and nothing
// is left beside the file.
fs::path gUndoCopy;
TEST_F(HostileSaveTest, ALoadThatCannotPutTheRunningGameBackSaysSo) {
    setCDcPoint(2, 31337);
    const std::string other = save("other.ktq");
    setCDcPoint(2, 98765);
    gUndoCopy = scratch("other.ktq.undo");
    const struct {
        const char* name;
        SaveRebuild rebuild;
    } cases[] = {
        // The save's own scenario files fail, and so do the running game's when read again.
        {"the running game's files cannot be read again", [] { return 0; }},
        // The save's scenario files fail, and the running game's copy is gone by then.
        {"the running game's copy cannot be read back",
         [] {
             fs::remove(gUndoCopy);
             return 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fs::exists(scratch("other.ktq")));
        platform::headless::backend().clearDebugLog();
        setSaveRebuild(c.rebuild);
        EXPECT_EQ(loadGameFile(scratch("other.ktq").string().c_str(), SaveOrigin::Player),
                  LoadResult::RestoreFailed);
        setSaveRebuild(countRebuild);
        EXPECT_TRUE(traced("load refused, and the running game could not be put back"))
            << ::testing::PrintToString(traceLines());
        EXPECT_EQ(loadedScenarioFilesComplete(), 0);
        EXPECT_FALSE(fs::exists(gUndoCopy));
        EXPECT_EQ(readFileBytes(scratch("other.ktq")), other);
    }
}

// The running game kept aside for a new game is put back with the data files its scenario names
// read again: when they cannot be, the tables are not the game kept, and the putting back fails.
TEST_F(HostileSaveTest, PuttingTheKeptGameBackFailsWhenItsFilesCannotBeReadAgain) {
    const struct {
        const char* name;
        SaveRebuild rebuild;
        int put;
    } cases[] = {
        {"its files read again", countRebuild, 1},
        {"its files cannot be read again", [] { return 0; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCDcPoint(2, 31337);
        ASSERT_EQ(keepRunningGame(), KeptGame::Kept);
        setCDcPoint(2, 98765); // the new game's tables over it
        setSaveRebuild(c.rebuild);
        EXPECT_EQ(restoreRunningGame(), c.put);
        setSaveRebuild(countRebuild);
        EXPECT_EQ(getCDcPoint(2), 31337u) << "the kept tables are read back either way";
        EXPECT_EQ(restoreRunningGame(), 0) << "the copy is gone";
    }
}

// A disk that fails under a save or a load ends nothing: the old file stays, nothing half-written
// is left, a notice says what failed (a full disk by name), and the game goes on as it was.
TEST_F(HostileSaveTest, DiskFailuresUnderASaveKeepTheOldFileAndTheGame) {
    const DiskFault cases[] = {
        {"the temporary file cannot be made", FileCall::Create, ERROR_ACCESS_DENIED},
        {"the disk fills while writing", FileCall::Write, ERROR_DISK_FULL},
        {"the disk fills at the flush", FileCall::Flush, ERROR_DISK_FULL},
        {"the flush fails", FileCall::Flush, ERROR_WRITE_FAULT},
        {"the new file cannot take the old one's place", FileCall::Move, ERROR_ACCESS_DENIED},
    };
    const fs::path slot = scratch("slot.ktq");
    for (const DiskFault& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(slot, "old save");
        gNotices.clear();
        platform::failNextFileCalls(c.call, 1, c.error);
        EXPECT_EQ(saveAllData(slot.string().c_str()), 0);
        platform::clearFileFaults();
        EXPECT_EQ(readFileBytes(slot), "old save");
        ASSERT_EQ(gNotices.size(), 1u);
        EXPECT_EQ(gNotices[0].first, "セーブに失敗しました。");
        EXPECT_EQ(gNotices[0].second, c.error == ERROR_DISK_FULL ? "ディスクの空き容量が足りません"
                                                                 : "ゲームは元のまま続きます。");
        for (const auto& entry : fs::directory_iterator(slot.parent_path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        expectUnchanged();
    }
}

// What refused the load is told apart: a full save folder, which kept the running game from being
// written aside, is not the save's fault, and the player is told so.
TEST_F(HostileSaveTest, DiskFailuresUnderALoadRefuseItAndKeepTheGame) {
    setCDcPoint(2, 31337);
    const std::string other = save("other.ktq");
    setCDcPoint(2, 98765);
    const struct {
        DiskFault fault;
        LoadResult result;
    } cases[] = {
        {{"the save cannot be opened", FileCall::Create, ERROR_ACCESS_DENIED}, LoadResult::Refused},
        {{"the save cannot be read", FileCall::Read, ERROR_READ_FAULT}, LoadResult::Refused},
        {{"the running game's copy fills the disk", FileCall::Write, ERROR_DISK_FULL},
         LoadResult::FolderFull},
        {{"the running game's copy fills the disk at the flush", FileCall::Flush, ERROR_DISK_FULL},
         LoadResult::FolderFull},
        {{"the running game's copy cannot be flushed", FileCall::Flush, ERROR_WRITE_FAULT},
         LoadResult::FolderFailed},
    };
    for (const auto& [c, result] : cases) {
        SCOPED_TRACE(c.name);
        platform::failNextFileCalls(c.call, 1, c.error);
        EXPECT_EQ(loadGameFile(scratch("other.ktq").string().c_str(), SaveOrigin::Player), result);
        platform::clearFileFaults();
        EXPECT_EQ(getCDcPoint(2), 98765u);
        expectUnchanged();
        EXPECT_EQ(readFileBytes(scratch("other.ktq")), other);
    }
}

// A save ends where its last section ends: bytes past it are no part of any save the game writes,
// and the file is refused as damaged whatever they hold. The running game is left as it was.
TEST_F(HostileSaveTest, BytesPastTheLastSectionRefuseTheSave) {
    setCDcPoint(2, 31337);
    const std::string other = save("other.ktq");
    setUDmode(1);
    const std::string battle = save("battle.ktq");
    setUDmode(0);
    setCDcPoint(2, 98765);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one byte", other + std::string(1, '\0')},
        {"a hundred bytes", other + std::string(100, 'x')},
        {"the save twice", other + other},
        {"a battle's save and one byte", battle + std::string(1, '\xFF')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(scratch("long.ktq"), c.bytes);
        platform::headless::backend().clearDebugLog();
        EXPECT_EQ(loadAllData(scratch("long.ktq").string().c_str()), 0);
        EXPECT_TRUE(traced("load refused: bytes past the save's last section"))
            << ::testing::PrintToString(traceLines());
        EXPECT_EQ(getCDcPoint(2), 98765u);
        expectUnchanged();
        EXPECT_EQ(readFileBytes(scratch("long.ktq")), c.bytes);
    }
    // The saves as written load, on the map and in a battle.
    ASSERT_EQ(loadAllData(scratch("battle.ktq").string().c_str()), 1);
    EXPECT_EQ(getUDmode(), 1);
    ASSERT_EQ(loadAllData(scratch("other.ktq").string().c_str()), 1);
    EXPECT_EQ(getCDcPoint(2), 31337u);
}

// A slot file whose header the game does not know, or whose header text it never writes, is listed
// as damaged and refused at its header: none of its bytes is read as blocks (from the file's start,
// as a prepared game without a header is read), so no box names a loader, and the running game is
// left as it was.
TEST_F(HostileSaveTest, ASaveWithADamagedHeaderIsRefusedAtItsHeader) {
    setCDcPoint(2, 31337);
    const std::string other = save("other.ktq");
    setCDcPoint(2, 98765);
    const auto changed = [&other](std::size_t at, char byte) {
        std::string bytes = other;
        bytes[at] = byte;
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"its first byte", changed(0, 'v')},
        {"its version digit", changed(17, '9')},
        {"its magic zeroed", std::string(18, '\0') + other.substr(18)},
        {"shorter than a magic", other.substr(0, 10)},
        // A header text the game never writes: the slot lists would show it cut or over two rows.
        {"a NUL in its date", changed(24, '\0')},
        {"a line break in its time of saving", changed(60, '\n')},
        {"a double-byte character cut at its end", changed(kUserHeaderSize - 1, '\x82')},
    };
    const fs::path slot = saveSlotFileName(3);
    const std::string damaged = std::string(22, ' ') + sj("データが壊れています");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(slot, c.bytes);
        std::string line;
        EXPECT_EQ(readSaveSlotLine(3, line), -1);
        EXPECT_EQ(line, damaged);
        platform::headless::backend().clearDebugLog();
        EXPECT_EQ(loadGameFile(slot.string().c_str(), SaveOrigin::Player), LoadResult::Refused);
        EXPECT_TRUE(traced("load refused: the save has no header the game knows"))
            << ::testing::PrintToString(traceLines());
        EXPECT_EQ(getCDcPoint(2), 98765u);
        expectUnchanged();
        EXPECT_EQ(readFileBytes(slot), c.bytes);
    }
    fs::remove(slot);
}

// Something in a slot's place that is not a save file the game can read: listed as unreadable,
// never opened for ever or through the disk error box; a load of it fails, a save over a folder
// fails with its notice, and the game goes on.
TEST_F(HostileSaveTest, ASlotThatCannotBeReadIsListedAndEndsNothing) {
    const std::string unreadable = std::string(22, ' ') + sj("読み込めません");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool saveReplacesIt;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
        {"a file the player may not read",
         [](const fs::path& p) {
             writeFileBytes(p, "x");
             // Run as any user, the refusal comes from the file layer.
             platform::failNextFileCalls(FileCall::Create, 1, ERROR_ACCESS_DENIED);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path slot = saveSlotFileName(3);
        fs::remove_all(slot);
        c.make(slot);
        std::string line;
        EXPECT_EQ(readSaveSlotLine(3, line), -1);
        EXPECT_EQ(line, unreadable);
        platform::clearFileFaults();
        EXPECT_EQ(loadAllData(slot.string().c_str()), 0);
        expectUnchanged();
        gNotices.clear();
        EXPECT_EQ(saveAllData(slot.string().c_str()), c.saveReplacesIt ? 1 : 0);
        if (!c.saveReplacesIt) {
            ASSERT_EQ(gNotices.size(), 1u);
            EXPECT_EQ(gNotices[0].first, "セーブに失敗しました。");
        }
        EXPECT_TRUE(qorv::test::shownBoxTexts().empty());
        fs::remove_all(slot);
    }
}

} // namespace

namespace {

// The rows of the last save slots' menu drawn, each item's text as the menu takes it, and the menu.
std::vector<std::string> gMenuRows;
SelectMenuDesc gMenuDrawn{};
void recordMenuRows(const SelectMenuDesc* desc) {
    gMenuDrawn = *desc;
    gMenuRows.clear();
    const char* item = desc->items;
    for (int i = 0; i < desc->count; ++i, item += std::strlen(item) + 1)
        gMenuRows.push_back(cp932ToUtf8(item));
    drawMenuItems(desc);
}

using SlotMenuTest = qorv::test::NoticeTest;

// Each slot is one row of the load and save menus whatever its header holds: a header text with a
// NUL in it would end its row early and put its tail in the next row, so that every row after it
// showed the slot above the one it picks.
TEST_F(SlotMenuTest, EachSlotIsOneRowWhateverItsHeaderHolds) {
    const fs::path dst = qorv::test::makeScratchDir("slot_menu_rows");
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", dst.c_str());
    (void)readInstallPaths(); // always 1
    const auto header = [](const std::string& text) {
        std::string bytes = "VERQORV95 USERVER5" + text;
        bytes.resize(kUserHeaderSize, ' ');
        return bytes;
    };
    writeFileBytes(saveSlotFileName(0), header(std::string("slot one") + '\0' + "and its tail"));
    writeFileBytes(saveSlotFileName(1), header("slot two"));
    writeFileBytes(saveSlotFileName(3), header("slot four"));
    const std::string empty = std::string(22, ' ') + "－";
    const std::vector<std::string> rows = {std::string(22, ' ') + "データが壊れています",
                                           std::string("slot two").append(40, ' '),
                                           empty,
                                           std::string("slot four").append(39, ' '),
                                           empty,
                                           empty,
                                           empty,
                                           empty,
                                           empty,
                                           empty};
    // The menu as drawn from those rows, one a slot (cp932, one after another).
    std::string items;
    for (const std::string& row : rows)
        items += utf8ToCp932(row) + '\0';
    const MenuDrawProc before = setMenuDrawProc(recordMenuRows);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "save" : "load");
        gMenuRows.clear();
        std::vector<COLORREF> shown, expected;
        later(300, [&](HWND menu) {
            // What the open menu shows, against the same menu drawn from the rows above.
            SelectMenuDesc reference = gMenuDrawn;
            reference.items = items.c_str();
            const SIZE size = clientSize(menu);
            shown = qorv::test::windowPixels(menu, 0, 0, size.cx, size.cy);
            expected =
                qorv::test::referencePixels(menu, 0, 0, size.cx, size.cy, [&] { drawMenuItems(&reference); });
            clickClient(menu, 4, 4, 1); // a right click closes it
        });
        EXPECT_LT(pickSaveSlot(main_, mode), 0);
        EXPECT_EQ(gMenuRows, rows);
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown == expected) << "the menu does not show one row a slot";
    }
    (void)setMenuDrawProc(before);
}

} // namespace
