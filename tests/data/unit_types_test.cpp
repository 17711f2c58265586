/*
 * Tests the unit-type and armament tables end to end: that each getter reads its own record bytes,
 * that bad indices report one message and return zero, the derived altitude and calibre classes,
 * the searches and evolution rules, the pictures of improved types, loading files of wrong length,
 * saving played rows, and drawing a unit picture. Each test starts from the tiny scenario with the
 * tiny unit and gun tables loaded and an empty error log. Tests check both a call's result and the
 * messages collected by reportedErrors, so a silent failure and a reported one are told apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/unit_types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi_fixtures.h"
#include "platform/sys/cp932.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/reder_archive.h"
#include "shell/work_buffers.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::reportedErrors;
using qorv::test::UnitRecord;
namespace tu = qorv::test::tiny_unit;
namespace tg = qorv::test::tiny_gun;

// Fixture for every test here; derived fixtures below build on its SetUp and TearDown.
class UnitTypesTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        // Runs after the scenario's SetUp because the tiny unit files go under that fixture's
        // scratch directory, passed here as scratch("").
        qorv::test::setUpTinyUnits(scratch(""));
        // Empties the error log, so later checks of reportedErrors see only what the test itself
        // caused.
        qorv::test::freshHeadless();
    }
    void TearDown() override {
        // Undoes the unit setup before the scenario it was built on, the reverse of SetUp.
        qorv::test::tearDownTinyUnits();
        TinyScenarioTest::TearDown();
    }
    // Replaces the unit-type file with these records and reads it. Unless told to keep them, the
    // fixture's other types are cleared by empty records after them.
    void loadTypes(const std::vector<UnitRecord>& records, bool keepTheRest = false) {
        std::vector<std::uint8_t> file;
        for (const auto& r : records)
            file.insert(file.end(), r.bytes().begin(), r.bytes().end());
        // With the default, one record gives a file of tu::kCount zero-padded records, so rows 1
        // to kCount-1 turn empty; with keepTheRest the file ends after the given rows and later
        // rows keep the fixture's values.
        if (!keepTheRest && records.size() < tu::kCount) file.resize(tu::kCount * kUnitRecordSize, 0);
        qorv::test::writeBytes(scratch("own.unt"), file);
        // The loader returns the bytes it took; a failure here ends only this helper, not the
        // calling test.
        ASSERT_EQ(loadUnitTypeFile(scratch("own.unt").c_str()), file.size());
    }
};

// Table names are CP932 bytes; converting them lets tests compare against UTF-8 literals.
std::string nameOf(const char* bytes) {
    return cp932ToUtf8(bytes);
}

TEST_F(UnitTypesTest, EveryFieldIsReadFromItsOwnBytes) {
    // Each field gets a value made of its own offset, so a getter reading a neighbour shows it.
    UnitRecord r(0x85, 3, "利根");
    // Byte at offset n holds n, so a 16-bit field at 22 reads 22 | 23 << 8 = 5910, exactly what
    // le(22) gives.
    for (std::uint32_t at = unit_field::kCPoint; at < unit_field::kWeapons; ++at)
        r.u8(at, static_cast<BYTE>(at));
    // Fills weapon slot 6 so the weapon getters below have known values; its number 99 reads back
    // as 100.
    r.weapon(6, 99, 7, 8, 9, 10, 11);
    loadTypes({r});
    struct Field {
        const char* name;
        std::function<unsigned()> get;
        unsigned expected;
    };
    auto le = [](unsigned at) { return at | ((at + 1) << 8); };
    // Several getters share one byte: bomb, forTube and shift all read 57. The speed-type and
    // altitude arguments pick among neighbouring fields, such as 0x2000, 0x4000 and 0xC000 for
    // bytes 28, 29 and 30.
    const Field fields[] = {
        {"getUDtype", [] { return getUDtype(0); }, 0x85},
        {"getUDfCountry", [] { return getUDfCountry(0); }, 3},
        {"getUDnCPoint", [] { return getUDnCPoint(0); }, le(22)},
        {"getUDnFPoint", [] { return getUDnFPoint(0); }, le(24)},
        {"getUDnEPoint", [] { return getUDnEPoint(0); }, le(26)},
        {"getUDfCarrier", [] { return getUDfCarrier(0); }, 34},
        {"getUDfhCarrier", [] { return getUDfhCarrier(0); }, 35},
        {"getUDrCarrier", [] { return getUDrCarrier(0); }, le(36)},
        {"getUDnoMark", [] { return getUDnoMark(0); }, 38},
        {"getUDnEnter", [] { return getUDnEnter(0); }, le(40)},
        {"getUDendurance", [] { return getUDendurance(0); }, le(42)},
        {"getUDgunEnd", [] { return getUDgunEnd(0); }, 44},
        {"getUDdefType", [] { return getUDdefType(0); }, 45},
        {"getUDspMax high", [] { return getUDspMax(0, 4); }, le(46)},
        {"getUDspMax low", [] { return getUDspMax(0, 3); }, le(48)},
        {"getUDspClass climb", [] { return getUDspClass(0, 0); }, le(50)},
        {"getUDspClass descent", [] { return getUDspClass(0, 1); }, le(52)},
        {"getUDmaxClass", [] { return getUDmaxClass(0); }, le(54)},
        {"getUDturnSpeed", [] { return getUDturnSpeed(0); }, 56},
        {"getUDbomb", [] { return getUDbomb(0); }, 57},
        {"getUDforTube", [] { return getUDforTube(0); }, 57},
        {"getUDshift", [] { return getUDshift(0); }, 57},
        {"getUDscAir", [] { return getUDscAir(0); }, 58},
        {"getUDscWat", [] { return getUDscWat(0); }, 59},
        {"getUDscUnd", [] { return getUDscUnd(0); }, 60},
        {"getUDelect", [] { return getUDelect(0); }, 61},
        {"getUDrateMag", [] { return getUDrateMag(0); }, 63},
        {"getUDtimeTakeoff", [] { return getUDtimeTakeoff(0); }, 64},
        {"getUDavoid", [] { return getUDavoid(0); }, 65},
        {"getUDrelishStart", [] { return getUDrelishStart(0); }, le(66)},
        {"getUDrelishEnd", [] { return getUDrelishEnd(0); }, le(68)},
        {"getUDtransFuel", [] { return getUDtransFuel(0); }, le(70)},
        {"getUDevolution", [] { return getUDevolution(0); }, 72},
        {"getUDfconv 0x2000", [] { return getUDfconv(0, 0x2000); }, 28},
        {"getUDfconv 0x4000", [] { return getUDfconv(0, 0x4000); }, 29},
        {"getUDfconv 0xC000", [] { return getUDfconv(0, 0xC000); }, 30},
        {"getUDeconv 0x2000", [] { return getUDeconv(0, 0x2000); }, 31},
        {"getUDeconv 0x6000", [] { return getUDeconv(0, 0x6000); }, 32},
        {"getUDeconv 0x8000", [] { return getUDeconv(0, 0x8000); }, 33},
        {"getUDwpNo", [] { return getUDwpNo(0, 6); }, 100},
        {"getUDwpGun", [] { return getUDwpGun(0, 6); }, 7},
        {"getUDwpNum", [] { return getUDwpNum(0, 6); }, 8},
        {"getUDwpRelaNum 0", [] { return getUDwpRelaNum(0, 6, 0); }, 9},
        {"getUDwpRelaNum 4", [] { return getUDwpRelaNum(0, 6, 4); }, 10},
        {"getUDwpRelaNum 2", [] { return getUDwpRelaNum(0, 6, 2); }, 11},
        {"getUDwpRelaNum 7", [] { return getUDwpRelaNum(0, 6, 7); }, 11},
    };
    // The getter's name goes with each failure, so a wrong offset is named directly.
    for (const Field& f : fields)
        EXPECT_EQ(f.get(), f.expected) << f.name;
    // The name comes back as raw bytes from the record and must match the text given to
    // UnitRecord.
    EXPECT_EQ(nameOf(reinterpret_cast<const char*>(pgetUDsName(0))), "利根");
    EXPECT_TRUE(reportedErrors().empty());
}

// Each case goes one step past a valid range: type 690 while 689 still works, weapon slot 7,
// altitude 690, climb index 2, speed types 0x1000 and 0, warhead 3, target class 6, armament index
// 268 or 144.
TEST_F(UnitTypesTest, BadIndicesReportTheirOwnMessageAndGiveZero) {
    struct Case {
        std::function<unsigned()> call;
        const char* message;
    };
    const Case cases[] = {
        {[] { return getUDtype(690); }, "兵器番号(getUDtype)\n"},
        {[] { return pgetUDsName(0xFFFF) == nullptr ? 0u : 1u; }, "兵器番号(pgetUDsName)\n"},
        {[] { return getUDwpNo(0, 7); }, "兵装インデックス(getUDwpNo)\n"},
        {[] { return getUDwpRelaNum(1, 7, 0); }, "兵装インデックス(getUDwpRelaNum)\n"},
        {[] { return getUDspMax(0, 690); }, "高度(getUDspMax)\n"},
        {[] { return getUDspClass(0, 2); }, "上昇下降(getUDspClass)\n"},
        {[] { return getUDfconv(0, 0x1000); }, "速度タイプ(getUDfconv)\n"},
        {[] { return getUDeconv(0, 0); }, "速度タイプ(getUDeconv)\n"},
        {[] { return getUDgunEndurance(0, 7); }, "砲種類(getUDgunEndurance)\n"},
        {[] { return getUDgunDeffence(690, 0); }, "兵器番号(getUDgunDeffence)\n"},
        {[] { return getWDtype(268); }, "兵装番号(getWDtype)\n"},
        {[] { return getWDgunAttPower(0, 3); }, "弾頭種類(getWDgunAttPower)\n"},
        {[] { return getWDgunHitPower(0, 6, 0); }, "目標種類(getWDgunHitPower)\n"},
        {[] { return getWDcentimeter(144); }, "兵装番号(getWDcentimeter)\n"},
        {[] { return compWDgunHead(144); }, "兵装番号(compWDgunHead)\n"},
    };
    for (const Case& c : cases) {
        // A fresh log per case, so the check below demands exactly this case's message and nothing
        // more.
        qorv::test::freshHeadless();
        EXPECT_EQ(c.call(), 0u) << c.message;
        EXPECT_EQ(reportedErrors(), std::vector<std::string>{c.message});
    }
    // The last type is reachable.
    qorv::test::freshHeadless();
    // Row 689 is the last valid type: it takes a value without a report, while 690 above fails.
    setUDnEnter(689, 12);
    EXPECT_EQ(getUDnEnter(689), 12);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, AltitudeAndDepthClasses) {
    // A non-aircraft and a bad index both give class 4; only the bad index adds a message, which
    // makes the two reports counted below.
    EXPECT_EQ(getUDmaxHi(tu::kFighter), 7);     // ceiling 4000
    EXPECT_EQ(getUDmaxHi(tu::kFlyingBoat), 5);  // ceiling 50
    EXPECT_EQ(getUDmaxHi(tu::kBattleship), 4);  // not an aircraft
    EXPECT_EQ(getUDmaxLow(tu::kSubmarine), 1);  // depth 150
    EXPECT_EQ(getUDmaxLow(tu::kSpecialSub), 0); // depth 151
    EXPECT_EQ(getUDmaxLow(tu::kFighter), 4);
    EXPECT_TRUE(reportedErrors().empty());
    EXPECT_EQ(getUDmaxHi(690), 4);
    EXPECT_EQ(getUDmaxLow(690), 4);
    EXPECT_EQ(reportedErrors().size(), 2u);

    // The pairs pin each step: 51 and 3999 give 6 while the fighter's 4000 gives 7, 7999 gives 7
    // and 8000 gives 8, 15999 gives 9 and 16000 gives 10.
    const struct {
        WORD ceiling;
        BYTE hi;
    } ceilings[] = {{51, 6}, {3999, 6}, {7999, 7}, {8000, 8}, {15999, 9}, {16000, 10}};
    for (const auto& c : ceilings) {
        // Each pass reloads row 0 as an aircraft-kind record with only the ceiling changed, so the
        // ceiling alone picks the class.
        loadTypes({UnitRecord(0x45, 0, "試験機").u16(unit_field::kCeiling, c.ceiling)});
        EXPECT_EQ(getUDmaxHi(0), c.hi) << c.ceiling;
    }
}

TEST_F(UnitTypesTest, GunEnduranceAndDefenceComeFromTheCalibreTable) {
    const struct {
        WORD gun;
        WORD endurance;
        BYTE defence;
    } cases[] = {
        {tg::k127L40, 12, 6}, {tg::k130, 20, 7}, // 130 mm counts as the 133 mm row
        {tg::k900, 1500, 95}, {tg::k356, 200, 30}, {tg::k76L60, 8, 3},
    };
    for (const auto& c : cases) {
        // The gun sits in slot 2, so the lookup has to follow the slot's weapon number to the
        // calibre row.
        loadTypes({UnitRecord(0x80, 0, "標的艦").weapon(2, c.gun, 1, 1)});
        EXPECT_EQ(getUDgunEndurance(0, 2), c.endurance) << c.gun;
        EXPECT_EQ(getUDgunDeffence(0, 2), c.defence) << c.gun;
    }
    // An empty slot and a slot holding no gun have none.
    loadTypes({UnitRecord(0x80, 0, "標的艦").weapon(1, tg::kTorpedo, 1, 1)});
    EXPECT_EQ(getUDgunEndurance(0, 0), 0);
    EXPECT_EQ(getUDgunEndurance(0, 1), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, GunNamesClassesAndSearch) {
    char name[kArmamentNameBufferSize];
    // Names are padded to a fixed width, so the short 7.6 cm calibre gains a leading space.
    getWDsName(tg::k76L60, name);
    EXPECT_EQ(nameOf(name), " 7.6cm60口径砲");
    getWDsName(tg::k127L40, name);
    EXPECT_EQ(nameOf(name), "12.7cm40口径砲");
    getWDsName(tg::kRay, name);
    EXPECT_EQ(nameOf(name), "怪力線");

    EXPECT_EQ(compWDgunHead(tg::k127L40), 2);
    EXPECT_EQ(compWDgunHead(tg::k127L50), 1);
    EXPECT_EQ(compWDgunHead(tg::k150), 0);
    EXPECT_EQ(compWDgunHead(tg::k76L60), 2);
    EXPECT_EQ(getWDcentimeter(tg::k356), 356);

    // The search returns the gun's table index plus one, leaving 0 for no match, as with calibre
    // 127 and length 45.
    EXPECT_EQ(searchWDgun(50, 127), tg::k127L50 + 1);
    EXPECT_EQ(searchWDgun(45, 127), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, ArmamentFieldsOfBothTables) {
    EXPECT_EQ(getWDtype(tg::k127L40), 2);
    EXPECT_EQ(getWDrange(tg::k127L40), 12);
    EXPECT_EQ(getWDcharge(tg::k127L40), 6);
    // Warhead k of gun g: attack 100 g + 10 k + 1, hit power of class c 10 k + c.
    EXPECT_EQ(getWDgunAttPower(tg::k150, 2), 321);
    EXPECT_EQ(getWDgunHitPower(tg::k150, 5, 1), 15);
    EXPECT_EQ(getWDgunHitPower(tg::k150, 0, 2), 20);

    // The ray and the torpedo live in the second table, read through the same getters as the guns.
    EXPECT_EQ(getWDtype(tg::kRay), 8);
    EXPECT_EQ(getWDtype(tg::kTorpedo), 3);
    EXPECT_EQ(getWDcharge(tg::kRay), 3);
    EXPECT_EQ(getWDrange(tg::kTorpedo), 25);
    // One attack power for every warhead in the second table.
    EXPECT_EQ(getWDgunAttPower(tg::kRay, 0), 900);
    EXPECT_EQ(getWDgunAttPower(tg::kRay, 2), 900);
    EXPECT_EQ(getWDgunHitPower(tg::kTorpedo, 4, 2), 54);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, SecondTableNameUsesAllSixteenBytes) {
    auto file = qorv::test::makeTinyArmamentFile2();
    // Each full-width character takes two CP932 bytes, so nine characters are 18 bytes; the first
    // 16 keep eight characters.
    const std::string full = utf8ToCp932("３０ｍｍ回転機関砲"); // 18 bytes: cut at 16
    // Only 16 name bytes are written, starting at byte 2 of the first record, so the stored name
    // has no terminator of its own.
    std::memcpy(file.data() + 2, full.data(), kArmamentNameSize);
    qorv::test::writeBytes(scratch("full.arm"), file);
    ASSERT_EQ(loadArmamentFile2(scratch("full.arm").c_str()), kOtherArmamentTableSize);
    char name[kArmamentNameBufferSize];
    // Pre-filled with 'x', a buffer without an added terminator would give a longer strlen; 16
    // shows the getter ends the string itself.
    std::memset(name, 'x', sizeof name);
    getWDsName(tg::kRay, name);
    EXPECT_EQ(std::strlen(name), kArmamentNameSize);
    EXPECT_EQ(nameOf(name), "３０ｍｍ回転機関");
}

TEST_F(UnitTypesTest, KindsAndSearches) {
    const struct {
        BYTE kind;
        BYTE airKind;
    } kinds[] = {{74, 1},   {75, 1},   {78, 1},   {81, 1}, {86, 1},
                 {0x40, 0}, {0x45, 0}, {0x80, 2}, {1, 2},  {0x21, 2}};
    // Kinds 74 to 86 give 1, 0x40 and 0x45 give 0, and the others listed give 2.
    for (const auto& k : kinds)
        EXPECT_EQ(classifyUDairKind(k.kind), k.airKind) << int(k.kind);
    EXPECT_EQ(getUDairKind(tu::kFlyingBoat), 1);
    EXPECT_EQ(checkUDexistence(tu::kDestroyer), 1);
    // tu::kCount is one past the fixture's last type, so that row holds nothing.
    EXPECT_EQ(checkUDexistence(tu::kCount), 0);

    EXPECT_EQ(searchUDkind144(0), tu::kTransportJp);
    EXPECT_EQ(searchUDkind144(1), tu::kTransportUs);
    EXPECT_EQ(searchUDkind144(7), tu::kTransportJp); // minor countries search for country 0
    // A country with no matching transport gets 525; the type file never reaches that row (see the
    // test on played rows).
    EXPECT_EQ(searchUDkind144(2), 525);
    EXPECT_EQ(searchUDkind1(0), tu::kDivisionJp);
    EXPECT_EQ(searchUDkind1(2), tu::kDivisionUk);
    EXPECT_EQ(searchUDkind1(3), 525);

    // sj turns the literal into the CP932 bytes the table holds. The refitted name is a longer
    // string, yet the search still tells it apart from its prefix.
    EXPECT_EQ(searchUDname(sj("伊６０１")), tu::kSpecialSub);
    EXPECT_EQ(searchUDname(sj("伊６０１改")), tu::kSpecialSubRefit);
    // An unknown name gives kUnitTypeCount, unlike the kind searches, which give 525.
    EXPECT_EQ(searchUDname(sj("伊５００")), kUnitTypeCount);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, ArmyEvolutionTakesTheLastDivisionTheLevelAllows) {
    // Divisions of country 2 around its own level: entry 0, at the level, past it, and a later
    // division of another maker and a later ship, which never count.
    const WORD level = getCDsPoint(2);
    // Rows 0, 2, 3 and 5 are divisions of country 2 with entry points 0, level, level + 1 and 0;
    // row 1 is a ship and row 4 belongs to country 3.
    loadTypes({UnitRecord(1, 2, "基準師団"), UnitRecord(0x87, 2, "駆逐艦").u16(unit_field::kEnter, 0),
               UnitRecord(1, 2, "新師団").u16(unit_field::kEnter, level),
               UnitRecord(1, 2, "未来師団").u16(unit_field::kEnter, level + 1),
               UnitRecord(1, 3, "他国師団").u16(unit_field::kEnter, 0),
               UnitRecord(1, 2, "旧式師団").u16(unit_field::kEnter, 0)});
    // Row 5 enters at 0 and row 2 at the level, both allowed; row 5 wins because it comes later in
    // the table, not because of a higher entry point.
    EXPECT_EQ(getUDevolutionArmy(0), 5);
    EXPECT_EQ(getUDevolutionArmy(2), 5);
    EXPECT_EQ(getUDevolutionArmy(3), 5); // a type above the level still moves to the last allowed
    EXPECT_EQ(getUDevolutionArmy(5), 5);
    // Not a division, or a maker without its own army types: unchanged.
    EXPECT_EQ(getUDevolutionArmy(1), 1);
    loadTypes({UnitRecord(1, 5, "義勇師団"), UnitRecord(1, 5, "義勇師団二")});
    // Country 5 has division records, yet row 0 stays row 0, so the maker decides, not whether
    // such records exist.
    EXPECT_EQ(getUDevolutionArmy(0), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, ArmyEvolutionFollowsTheMakersPoints) {
    // The fixture's British divisions enter at 0, 300 and 500.
    const struct {
        WORD points;
        WORD answer;
    } cases[] = {{299, tu::kDivisionUk}, {400, tu::kDivisionUk300}, {500, tu::kDivisionUk500}};
    for (const auto& c : cases) {
        // Setting country 2's points moves the level used by the evolution rule: 299 stays on the
        // base division, 400 reaches the 300 one, and 500 reaches the 500 one at exactly its entry
        // point.
        setCDsPoint(2, c.points);
        EXPECT_EQ(getUDevolutionArmy(tu::kDivisionUk), c.answer) << c.points;
    }
}

TEST_F(UnitTypesTest, EvolutionCodesAndTheWithheldHomeFleet) {
    // Evolution codes 1 and 2 depend on whether getCDdiplo(0, 3) is 0, and exactly one of them is
    // open either way.
    const bool allied = getCDdiplo(0, 3) == 0;
    EXPECT_EQ(checkUDevolution(tu::kBattleship), 1);
    EXPECT_EQ(checkUDevolution(tu::kEvolution1), allied ? 1 : 0);
    EXPECT_EQ(checkUDevolution(tu::kEvolution2), allied ? 0 : 1);
    EXPECT_EQ(checkUDevolution(tu::kEvolution3), 0);
    EXPECT_EQ(checkUDevolution(tu::kForeignEvolution3), 1); // any other maker is open

    // After Phase3, ships of maker 0 are closed while transports, aircraft, divisions and other
    // makers' types stay open.
    setUDfGlobal(ProgressFlag::Phase3);
    EXPECT_EQ(checkUDevolution(tu::kBattleship), 0);
    EXPECT_EQ(checkUDevolution(tu::kSpecialSub), 0);
    EXPECT_EQ(checkUDevolution(tu::kTransportJp), 1); // transports stay
    EXPECT_EQ(checkUDevolution(tu::kFighter), 1);     // aircraft are no ships
    EXPECT_EQ(checkUDevolution(tu::kDivisionJp), 1);
    EXPECT_EQ(checkUDevolution(tu::kForeignEvolution3), 1);
}

TEST_F(UnitTypesTest, ImprovedTypesTakeTheirSourcesPicture) {
    EXPECT_EQ(getUDsNameUser(tu::kFighter), tu::kFighter);
    // Row 588 still maps to itself; the free row 600 also has no source and does the same.
    EXPECT_EQ(getUDsNameUser(588), 588);
    EXPECT_EQ(getUDimproveSource(600), kNoImproveSource);
    EXPECT_EQ(getUDsNameUser(600), 600); // a free row stands for itself

    setUDimproveSource(600, tu::kFighter);
    EXPECT_EQ(getUDsNameUser(600), tu::kFighter);
    // The flying boat maps to picture 525 instead of its own row.
    setUDimproveSource(601, tu::kFlyingBoat); // "２式飛行艇" has a picture of its own
    EXPECT_EQ(getUDsNameUser(601), 525);

    // Rows 1 and 3 share kind 0x49, yet only row 1 gets a separate picture (528) while row 3 keeps
    // 3, so the name picks the picture, not the kind.
    loadTypes({UnitRecord(0x52, 0, "９６式陸攻１１型"), UnitRecord(0x49, 0, "紫電１１型甲"),
               UnitRecord(0x57, 0, "１００式司偵"), UnitRecord(0x49, 0, "紫電")});
    const WORD pictures[] = {527, 528, 526, 3};
    for (WORD source = 0; source < 4; ++source) {
        setUDimproveSource(689, source);
        EXPECT_EQ(getUDsNameUser(689), pictures[source]) << source;
    }
    EXPECT_TRUE(reportedErrors().empty());
    // Row 588 refuses a source with a message, while rows 600 to 689 accept one.
    setUDimproveSource(588, 1);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"兵器番号(setUDimproveSource)\n"});
}

TEST_F(UnitTypesTest, TypeFileNeverReachesThePlayedRows) {
    // A played type restored from the save, then a unit-type file of the whole table's size.
    setUDnEnter(600, 7);
    // The file marks every row with type 0x80 and entry 99, so any row it reaches shows those
    // values.
    std::vector<std::uint8_t> file(kUnitTableSize, 0);
    for (std::size_t row = 0; row < kUnitTypeCount; ++row) {
        file[row * kUnitRecordSize] = 0x80;
        file[row * kUnitRecordSize + unit_field::kEnter] = 99;
    }
    qorv::test::writeBytes(scratch("big.unt"), file);
    // Reading stops at kUnitFileMaxSize: row 524 is loaded, 525 stays empty, and played row 600
    // keeps its 7.
    EXPECT_EQ(loadUnitTypeFile(scratch("big.unt").c_str()), kUnitFileMaxSize);
    EXPECT_EQ(getUDtype(524), 0x80);
    EXPECT_EQ(getUDnEnter(524), 99);
    EXPECT_EQ(getUDtype(525), 0);
    EXPECT_EQ(getUDnEnter(600), 7);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitTypesTest, DamagedFilesChangeNothing) {
    auto file = qorv::test::makeTinyUnitFile();
    // Every byte set to 0x20 means a partial load would change the battleship's type, which the
    // check below would see.
    std::fill(file.begin(), file.end(), 0x20);
    file.resize(2 * kUnitRecordSize + 5); // ends inside the third record
    qorv::test::writeBytes(scratch("cut.unt"), file);
    EXPECT_EQ(loadUnitTypeFile(scratch("cut.unt").c_str()), 0u);
    qorv::test::writeBytes(scratch("empty.arm"), {});
    EXPECT_EQ(loadArmamentFile(scratch("empty.arm").c_str()), 0u);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    scratch("cut.unt").string() + ": データファイルの長さが不正です\n",
                                    scratch("empty.arm").string() + ": データファイルの長さが不正です\n"}));
    EXPECT_EQ(getUDtype(tu::kBattleship), 0x80);
    EXPECT_EQ(getWDcentimeter(tg::k356), 356);

    // An armament file holds its whole table: one cut at a record boundary would lose the weapons
    // past the cut without a word.
    struct Cut {
        DWORD (*load)(const char*);
        std::uint32_t size;
    };
    // The gun file lacks one record and the second table ten; each cut falls on a record boundary
    // and is still refused whole.
    for (const Cut& cut : {Cut{loadArmamentFile, kGunTableSize - kGunRecordSize},
                           Cut{loadArmamentFile2, kOtherArmamentTableSize - 10 * kOtherArmamentRecordSize}}) {
        // A fresh log per cut, so each pass expects just its own message.
        qorv::test::freshHeadless();
        qorv::test::writeBytes(scratch("cut.arm"), std::vector<std::uint8_t>(cut.size, 0));
        EXPECT_EQ(cut.load(scratch("cut.arm").c_str()), 0u) << cut.size;
        EXPECT_EQ(reportedErrors(), std::vector<std::string>{scratch("cut.arm").string() +
                                                             ": データファイルの長さが不正です\n"})
            << cut.size;
        EXPECT_EQ(getWDcentimeter(tg::k356), 356) << cut.size;
    }

    // A short file of whole records replaces only its own rows.
    loadTypes({UnitRecord(0x87, 1, "Fletcher")}, true);
    EXPECT_EQ(getUDtype(0), 0x87);
    EXPECT_EQ(getUDtype(tu::kDestroyer), 0x87);
    EXPECT_EQ(getUDfCountry(tu::kDestroyer), 0);
}

// The saved block of played types includes a work buffer, so these tests allocate the buffers
// first and free them before the base TearDown.
class PlayedTypesBlockTest : public UnitTypesTest {
  protected:
    void SetUp() override {
        UnitTypesTest::SetUp();
        // A failed allocation stops the test here, before any save or load touches a buffer.
        ASSERT_EQ(allocWorkBuffers(), 1);
    }
    void TearDown() override {
        freeWorkBuffers();
        UnitTypesTest::TearDown();
    }
};

TEST_F(PlayedTypesBlockTest, RoundTripsPlayedRowsSourcesAndWorkBuffer) {
    setUDnEnter(525, 30);
    setUDnEnter(689, 0xBEEF);
    setUDimproveSource(650, tu::kFighter);
    // Index 32767 is the last byte of a 32 KiB buffer, so the round trip covers the buffer's full
    // length.
    getWorkBuffer(3)[32767] = 0x5A;
    const auto saved = qorv::test::saveWith(scratch("block.bin"), saveUserUnitTypes);
    EXPECT_EQ(saved.size(), sizeUserUnitTypes());

    // Clearing resets played rows, improve sources and the work buffer, but leaves the scenario's
    // rows.
    clearUserUnitTypes();
    EXPECT_EQ(getUDnEnter(689), 0);
    EXPECT_EQ(getUDimproveSource(650), kNoImproveSource);
    EXPECT_EQ(getWorkBuffer(3)[32767], 0);
    EXPECT_EQ(getUDtype(tu::kBattleship), 0x80); // the scenario's rows stay

    ASSERT_EQ(qorv::test::loadWith(scratch("block.bin"), loadUserUnitTypes), 1);
    EXPECT_EQ(getUDnEnter(525), 30);
    EXPECT_EQ(getUDnEnter(689), 0xBEEF);
    EXPECT_EQ(getUDimproveSource(650), tu::kFighter);
    EXPECT_EQ(getWorkBuffer(3)[32767], 0x5A);
    // Saving the restored state again gives identical bytes, so load and save are exact inverses
    // here.
    EXPECT_EQ(qorv::test::saveWith(scratch("again.bin"), saveUserUnitTypes), saved);
}

TEST_F(PlayedTypesBlockTest, TruncatedBlockInstallsNothing) {
    setUDnEnter(600, 5);
    auto saved = qorv::test::saveWith(scratch("block.bin"), saveUserUnitTypes);
    // Values are changed after saving, so any part of a cut block that got installed would show
    // below.
    setUDnEnter(600, 6);
    setUDimproveSource(600, 1);
    // Cut inside each part in turn: the rows, the sources, the work buffer.
    for (std::size_t keep : {std::size_t{1}, saved.size() - 1}) {
        auto cut = saved;
        cut.resize(keep);
        qorv::test::writeBytes(scratch("cut.bin"), cut);
        // A cut block returns 0 and installs nothing: both changed values stay as they were before
        // the load.
        EXPECT_EQ(qorv::test::loadWith(scratch("cut.bin"), loadUserUnitTypes), 0) << keep;
        EXPECT_EQ(getUDnEnter(600), 6);
        EXPECT_EQ(getUDimproveSource(600), 1);
    }
}

// The picture container: entry n is a 240 x 92 picture filled with colour 20 + n.
class UnitPictureTest : public UnitTypesTest {
  protected:
    void SetUp() override {
        UnitTypesTest::SetUp();
        const auto table = qorv::test::rampTable();
        std::vector<std::vector<std::uint8_t>> entries;
        for (int n = 0; n <= 12; ++n) {
            std::vector<std::uint8_t> bits(240 * 92, static_cast<std::uint8_t>(20 + n));
            auto dib = makePackedDIB(240, 92, 8, table, bits);
            entries.push_back(dibFileBytes(*dib));
        }
        std::vector<std::uint8_t> container;
        ASSERT_EQ(encodeRederArchive(entries, container), RederError::None);
        // The drawing code finds the container by this name in the current directory, which is why
        // the tests switch into scratch first.
        qorv::test::writeBytes(scratch("unitgrap.ktq"), container);
        target_.fill(kBackground);
        // The palette index that white maps to depends on the target's colour table, so it is read
        // back from one drawn pixel and the target is then cleared.
        setDrawDC(target_.dc());
        fillBox(0, 0, 1, 1, 0x02FFFFFF);
        white_ = target_.at(0, 0);
        target_.fill(kBackground);
    }
    void TearDown() override {
        setDrawDC(nullptr);
        UnitTypesTest::TearDown();
    }
    // The name is drawn in the band of rows 124 to 149, below the picture, so only that band is
    // searched for white.
    bool whiteIn(int left, int right) {
        for (int y = 124; y < 150; ++y)
            for (int x = left; x < right; ++x)
                if (target_.at(x, y) == white_) return true;
        return false;
    }
    static constexpr std::uint32_t kBackground = 3;
    qorv::test::MemoryDC target_ = qorv::test::MemoryDC::indexed(480, 160);
    std::uint32_t white_ = 0;
};

TEST_F(UnitPictureTest, DrawsThePictureAndCentresTheName) {
    qorv::test::CwdGuard inScratch(scratch("").string());
    // At origin (0, 0) the picture covers x 200 to 439 and y 24 to 115, and the checks on each
    // side of those edges show no overflow.
    drawUDgraph(0, 0, tu::kDestroyer, 0);
    EXPECT_EQ(target_.at(200, 24), 20u + tu::kDestroyer);
    EXPECT_EQ(target_.at(439, 115), 20u + tu::kDestroyer);
    EXPECT_EQ(target_.at(199, 24), kBackground);
    EXPECT_EQ(target_.at(440, 24), kBackground);
    EXPECT_EQ(target_.at(200, 116), kBackground);
    // "吹雪" is 4 bytes: x = 200 + 13 * 8 = 304, two full-width characters 32 pixels.
    EXPECT_TRUE(whiteIn(304, 336));
    EXPECT_FALSE(whiteIn(200, 304));
    EXPECT_FALSE(whiteIn(337, 440));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(UnitPictureTest, RefittedSpecialSubmarineShowsTheNextPicture) {
    qorv::test::CwdGuard inScratch(scratch("").string());
    // No troop is remodellable yet, so the troop's picture is the refitted one.
    drawUDgraph(0, 5, tu::kSpecialSub, 1);
    EXPECT_EQ(target_.at(300, 50), 20u + tu::kSpecialSubRefit);
    // The type itself, not a troop of it, keeps its own picture; so does any other submarine.
    drawUDgraph(0, 5, tu::kSpecialSub, 0);
    EXPECT_EQ(target_.at(300, 50), 20u + tu::kSpecialSub);
    drawUDgraph(0, 5, tu::kSubmarine, 1);
    EXPECT_EQ(target_.at(300, 50), 20u + tu::kSubmarine);
}

TEST_F(UnitPictureTest, MissingPictureReportsAndDrawsNothing) {
    qorv::test::CwdGuard inScratch(scratch("").string());
    // The whole target is checked afterwards, so a reported failure must not draw even part of a
    // picture or name.
    drawUDgraph(0, 0, tu::kForeignEvolution3, 0); // entry 16 is past the container's 13
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"兵器画像がありません(drawUDgraph)\n"});
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 480; ++x)
            ASSERT_EQ(target_.at(x, y), kBackground) << x << "," << y;
}

} // namespace
