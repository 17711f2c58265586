/*
 * Checks the per-country table against a four-country tiny scenario: record getters, setters with
 * clamping, floors and status bits, diplomacy side effects on a progress flag and special date,
 * factory-derived f-points, plans, intelligence snapshots, force patterns, the scout ring, the
 * saved byte layout and per-country backup. Each test starts from the fixture's freshly loaded
 * scenario. Each also inspects reportedErrors() to prove that valid calls report nothing and that
 * each rejected call adds exactly one message, in call order, while changing nothing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data/base_table.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/random.h"
#include "support/data_fixture.h"
#include "support/progress_flag_text.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::kTinyCountries;
using qorv::test::reportedErrors;

// An empty subclass, so that these tests share TinyScenarioTest's setup under one fixture name.
class CountryTableTest : public qorv::test::TinyScenarioTest {};

TEST_F(CountryTableTest, GettersReadEachCountrysRecord) {
    // Each getter is compared with the country's spec; SCOPED_TRACE tags any failure with the
    // country number.
    for (WORD c = 0; c < kTinyCountries.size(); ++c) {
        const auto& spec = kTinyCountries[c];
        SCOPED_TRACE(c);
        EXPECT_EQ(getCDstatus(c), spec.status);
        // Entry is derived from status: it reads 1 only when status is exactly 1.
        EXPECT_EQ(checkCDenter(c), spec.status == 1 ? 1 : 0);
        EXPECT_EQ(getCDnoCapital(c), spec.capital);
        EXPECT_EQ(getCDnoBase(c), spec.keyBase);
        EXPECT_EQ(getCDnoPresident(c), spec.president);
        EXPECT_EQ(getCDcPoint(c), spec.cPoint);
        EXPECT_EQ(getCDsPoint(c), spec.sPoint);
        EXPECT_EQ(getCDmPoint(c), spec.mPoint);
        EXPECT_EQ(getCDprofPoint(c), spec.profPoint);
        EXPECT_EQ(getCDmaxfPoint(c), spec.maxFPoint);
        EXPECT_EQ(getCDreservist(c), spec.reservist);
        EXPECT_EQ(getCDstatus2(c), spec.status2);
        // Relations and conf form a square table with one entry per country pair, the country's
        // own entry included.
        for (WORD k = 0; k < kTinyCountries.size(); ++k) {
            EXPECT_EQ(getCDdiplo(c, k), spec.relations[k]) << k;
            EXPECT_EQ(getCDconf(c, k), spec.conf[k]) << k;
        }
        // Names are stored as CP932 bytes, so the UTF-8 spec name is converted first; only the
        // name's own length is compared, so padding after it is not checked.
        const std::string name = utf8ToCp932(spec.name);
        EXPECT_EQ(std::memcmp(pgetCDnameCountry(c), name.data(), name.size()), 0);
    }
    // Fixed facts of the tiny scenario: country 0 has the vt bit and country 1 is a leader.
    EXPECT_EQ(checkCDvt(0), 1);
    EXPECT_EQ(checkCDleader(1), 1);
    EXPECT_EQ(checkCDleader(0), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CountryTableTest, CountryPastTheScenarioReportsAndChangesNothing) {
    // The tiny scenario has four countries: 3 is the last.
    setCDcPoint(3, 5);
    EXPECT_EQ(getCDcPoint(3), 5u);
    EXPECT_TRUE(reportedErrors().empty());

    // Country 4 is the first number past the scenario. Getters return 0 or nullptr, setters write
    // nothing, and each call adds one message naming the function.
    EXPECT_EQ(getCDcPoint(4), 0u);
    setCDreservist(4, 7);
    EXPECT_EQ(pgetCDnameCountry(4), nullptr);
    EXPECT_EQ(checkCDleader(4), 0);
    EXPECT_EQ(getCDdiplo(0, 4), 0);
    setCDdiplo(4, 0, 3);
    // Here the first index is valid but the second, 9, is past the four countries.
    setCDconf(1, 9, 5);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "国番号が範囲外です(getCDcPoint)\n",
                                    "国番号が範囲外です(setCDreservist)\n",
                                    "国番号が範囲外です(pgetCDnameCountry)\n",
                                    "国番号(checkCDleader)\n",
                                    "国番号が範囲外です(getCDdiplo)\n",
                                    "国番号が範囲外です(setCDdiplo)\n",
                                    "国番号が範囲外です(setCDconf)\n",
                                }));
    // The rejected setCDdiplo(4, 0, 3) left the neighbouring row of country 3 untouched.
    EXPECT_EQ(getCDdiplo(3, 0), kTinyCountries[3].relations[0]);
}

TEST_F(CountryTableTest, PointSettersApplyTheirRules) {
    // C-points are capped at 999999: 1000000 is stored as 999999, and the cap value itself is kept
    // as given.
    setCDcPoint(0, 1000000);
    EXPECT_EQ(getCDcPoint(0), 999999u);
    setCDcPoint(0, 999999);
    EXPECT_EQ(getCDcPoint(0), 999999u);

    // Countries 1 and 3 keep their m-points from falling while their flag stands.
    struct Case {
        WORD country;
        ProgressFlag flag;
        WORD value;
        WORD expected;
    };
    constexpr ProgressFlag kFleetLeaders = ProgressFlag::FleetLeadersLost;
    constexpr ProgressFlag kStaffOfficer = ProgressFlag::StaffOfficerLost;
    // Only country 1 under FleetLeadersLost and country 3 under StaffOfficerLost refuse a fall:
    // {1, kFleetLeaders, 40, 50} tries 40 from 50 and 50 stays, while {1, kFleetLeaders, 60, 60}
    // rises freely. Country 2 is never held, whatever the flag.
    const Case cases[] = {
        {1, kFleetLeaders, 40, 50}, {1, kFleetLeaders, 60, 60}, {1, kStaffOfficer, 40, 40},
        {3, kStaffOfficer, 40, 50}, {3, kFleetLeaders, 40, 40}, {2, kFleetLeaders, 40, 40},
        {2, kStaffOfficer, 40, 40},
    };
    for (const Case& c : cases) {
        // Each case starts from 50 with its flag raised, so the floor under test is the value set
        // here.
        setCDmPoint(c.country, 50);
        setUDfGlobal(c.flag);
        setCDmPoint(c.country, c.value);
        EXPECT_EQ(getCDmPoint(c.country), c.expected) << c.country << " under flag " << c.flag;
        // The flag is cleared so that it does not leak into the next case.
        resetUDfGlobal(c.flag);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CountryTableTest, StatusKeepsTheExtraBitAndRejectsThree) {
    // Bit 0x100 of the second status is raised before the status changes, to show that setCDstatus
    // keeps it.
    bsetCDstatus2(1, 0x100);
    setCDstatus(1, 2);
    EXPECT_EQ(getCDstatus(1), 2);
    EXPECT_EQ(checkCDenter(1), 0);
    // Status 2 also sets bit 0x40 of the second status, beside the kept 0x100 bit.
    EXPECT_EQ(getCDstatus2(1), 0x100 | 0x40);

    // Status 3 is rejected: the earlier 2 stays, and one message is reported.
    setCDstatus(1, 3);
    EXPECT_EQ(getCDstatus(1), 2);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国状態が範囲外です(setCDstatus)\n"});
}

TEST_F(CountryTableTest, SecondStatusHasItsNinthBitInTheStatusByte) {
    // bsetCDstatus2 ORs bits in and bresetCDstatus2 clears only the bits given. The 0x100 bit is
    // held with the status but never shows in getCDstatus, which stays 1 throughout.
    bsetCDstatus2(2, 0x100);
    EXPECT_EQ(getCDstatus2(2), 0x100);
    EXPECT_EQ(getCDstatus(2), 1);
    bsetCDstatus2(2, 0x80 | 0x02);
    EXPECT_EQ(getCDstatus2(2), 0x182);
    // checkCDvt reads the 0x80 bit just set.
    EXPECT_EQ(checkCDvt(2), 1);
    bresetCDstatus2(2, 0x100);
    EXPECT_EQ(getCDstatus2(2), 0x82);
    bresetCDstatus2(2, 0x80);
    EXPECT_EQ(getCDstatus2(2), 0x02);
    EXPECT_EQ(getCDstatus(2), 1);
}

TEST_F(CountryTableTest, FirstWarOnCountryOneDatesTheOutbreakOnce) {
    const GameDate outbreak{16, 12, 8, 6, 0, 0};
    // The first war of country 0 on country 1 raises WarWithAmericaBegun and records the current
    // game date, the fixture's starting date, as special date 2.
    setCDdiplo(0, 1, 3);
    EXPECT_EQ(getCDdiplo(0, 1), 3);
    EXPECT_EQ(getCDdiplo(1, 0), 1); // the other direction is a call of its own
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::WarWithAmericaBegun), 1);
    GameDate recorded{};
    getUDspecialDate(2, &recorded);
    EXPECT_EQ(std::memcmp(&recorded, &outbreak, sizeof recorded), 0);

    // Later changes of the relation leave the date alone.
    GameDate later{17, 3, 1, 0, 0, 0};
    // The clock moves on, yet setting war again records no new date; the outbreak date stays.
    setUDdate(&later);
    setCDdiplo(0, 1, 2);
    setCDdiplo(0, 1, 3);
    getUDspecialDate(2, &recorded);
    EXPECT_EQ(std::memcmp(&recorded, &outbreak, sizeof recorded), 0);
    EXPECT_EQ(getCDdiplo(0, 1), 3);

    // Other wars do not touch the flag.
    resetUDfGlobal(ProgressFlag::WarWithAmericaBegun);
    setCDdiplo(0, 2, 3);
    setCDdiplo(1, 0, 3);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::WarWithAmericaBegun), 0);

    // Relation 4 is out of range: the earlier 3 stays and one message is reported.
    setCDdiplo(0, 2, 4);
    EXPECT_EQ(getCDdiplo(0, 2), 3);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"国関係が範囲外です(setCDdiplo)\n"});
}

TEST_F(CountryTableTest, EnemiesOfCountryZeroAndTheVtFactor) {
    // checkJapanEnemy(k) follows country 0's relation to k being 3; country 0's relation to itself
    // never counts.
    setCDdiplo(0, 2, 3);
    EXPECT_EQ(checkJapanEnemy(2), 1);
    EXPECT_EQ(checkJapanEnemy(1), 0);
    setCDdiplo(0, 0, 3);
    EXPECT_EQ(checkJapanEnemy(0), 0);

    struct Case {
        WORD country;
        bool vt;
        WORD sPoints;
        WORD factor;
    };
    // With the vt bit clear the factor is 1. With it set, country 1 gets 3 below 900 s-points and
    // 4 from 900, country 3 gets 3 below 800 and 4 from 800, and country 0 gets 2 below 800 and 3
    // from 800.
    const Case cases[] = {
        {1, false, 900, 1}, {1, true, 899, 3}, {1, true, 900, 4}, {0, true, 799, 2},
        {0, true, 800, 3},  {2, true, 800, 3}, {3, true, 799, 3}, {3, true, 800, 4},
    };
    for (const Case& c : cases) {
        // Each case sets both the bit and the s-points afresh, so earlier cases do not carry over.
        if (c.vt)
            bsetCDstatus2(c.country, 0x80);
        else
            bresetCDstatus2(c.country, 0x80);
        setCDsPoint(c.country, c.sPoints);
        EXPECT_EQ(getCDvtFactor(c.country), c.factor) << c.country << " at " << c.sPoints;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

// Bases with factories (building kind 8) for the f-points, each at 50 of 100 where not said: base 0
// is country 0's key base, base 1 country 1's and country 2's capital; country 2's key base 4 has
// only a factory of another kind; country 3's base 3 has a factory without a maximum endurance.
class IndustryTest : public CountryTableTest {
  protected:
    // Rewrites the tiny base table with these building lists and reloads it through loadBaseData
    // before each test; the loader returns 1 on success.
    void SetUp() override {
        CountryTableTest::SetUp();
        using qorv::test::BaseSpec;
        std::vector<BaseSpec> bases = qorv::test::kTinyBases;
        bases[0].buildings = {{2, BuildingKind::Port, 4, 200, 1, 1},
                              {2, BuildingKind::KeyFactory, 2, 50, 2, 2}};
        bases[1].buildings = {{2, BuildingKind::KeyFactory, 2, 50, 3, 3}};
        bases[3].buildings = {{2, BuildingKind::KeyFactory, 0, 40, 4, 4}};
        bases[4].buildings = {{2, BuildingKind::Factory, 2, 100, 5, 5}};
        qorv::test::writeBytes(scratch("industry.bdt"), qorv::test::makeBaseTable(bases));
        ASSERT_EQ(qorv::test::loadWith(scratch("industry.bdt"), loadBaseData), 1);
    }
};

TEST_F(IndustryTest, FactoryStateScalesTheOutput) {
    EXPECT_EQ(getCDfPoint(1), 30000);
    // Country 0's industry weighs more in the campaign's first phase.
    setUDphase(1);
    // In phase 1 the output is 50 * 1000 / 100 + 3000 = 3500; in phase 0 it is 50 * 1500 / 100 +
    // 4500 = 5250.
    EXPECT_EQ(getCDfPoint(0), 50 * 1000 / 100 + 3000);
    setUDphase(0);
    ASSERT_EQ(getUDphase(), 0);
    EXPECT_EQ(getCDfPoint(0), 50 * 1500 / 100 + 4500);

    // Country 2's key base has no factory of kind 8: its capital's counts.
    EXPECT_EQ(getCDfPoint(2), 9000);
    // Without a factory in either place the output is fixed.
    setCDnoCapital(2, 5);
    EXPECT_EQ(getCDfPoint(2), 12000);
    // A factory without a maximum endurance is not divided by: it counts as undamaged.
    EXPECT_EQ(getCDfPoint(3), 15000);
    // Country 5 is past the scenario and yields 0.
    EXPECT_EQ(getCDfPoint(5), 0);
}

TEST_F(CountryTableTest, PlansKeepTheProponentBitsApart) {
    // Fixing the seed makes the elapsed date that setCDplan draws repeatable.
    setRandomSeed(7);
    const BYTE plan[6] = {0x81, 4, 2, 5, 0x83, 0};
    setCDplan(2, plan, 1);
    BYTE out[6] = {};
    getCDplan(2, out);
    // The 0x80 bits of bytes 0 and 4 are not part of the plan read back: 0x81 reads as 1 and 0x83
    // as 3.
    EXPECT_EQ(std::vector<BYTE>(out, out + 6), (std::vector<BYTE>{1, 4, 2, 5, 3, 0}));
    // setCDplan draws an elapsed date between 30 and 60 inclusive.
    EXPECT_GE(getCDelapsedDate(2), 30);
    EXPECT_LE(getCDelapsedDate(2), 60);
    // The third argument to setCDplan is read back as the proponent.
    EXPECT_EQ(getCDproponent(2), 1);
    EXPECT_EQ(checkCDproponent(2, 0), 1);
    EXPECT_EQ(checkCDproponent(2, 1), 0);

    // Setting a proponent bit for entry 1 leaves the plan bytes unchanged: out[2] still reads 2.
    setCDproponent(2, 1);
    EXPECT_EQ(checkCDproponent(2, 1), 1);
    getCDplan(2, out);
    EXPECT_EQ(out[2], 2);
    // Clearing entry 0 zeroes byte 0 only; byte 1 keeps its 4.
    clearCDplan(2, 0);
    getCDplan(2, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 4);
    setCDelapsedDate(2, 9);
    EXPECT_EQ(getCDelapsedDate(2), 9);
    EXPECT_TRUE(reportedErrors().empty());

    // Country 5 and entry 3 are out of range; note that setCDproponent reports under the name
    // getCDproponent.
    getCDplan(5, out);
    setCDproponent(5, 0);
    checkCDproponent(2, 3);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "国番号が範囲外です(getCDplan)\n",
                                    "国番号が範囲外です(getCDproponent)\n",
                                    "計画番号が範囲外です(checkCDproponent)\n",
                                }));
}

TEST_F(CountryTableTest, IntelligenceRecordsTheLiveFigures) {
    setCDdiplo(2, 0, 0);
    setCDconf(2, 0, -30);
    setCDmPoint(2, 61);
    // setIntelPower copies the live figures into the country's intelligence row; the row is a
    // snapshot.
    setIntelPower(2);
    // Later changes are not seen until the next refresh.
    setCDcPoint(2, 1);

    CountrySummary summary{};
    getIntelPower(2, &summary);
    EXPECT_EQ(summary.country, 2);
    EXPECT_EQ(summary.president, kTinyCountries[2].president);
    EXPECT_EQ(summary.cPoint, kTinyCountries[2].cPoint);
    EXPECT_EQ(summary.sPoint, kTinyCountries[2].sPoint);
    // Conf and m-point share one field: conf in the high byte, which reads 70 after conf was set
    // to -30, and the m-point 61 in the low byte.
    EXPECT_EQ(summary.confAndMPoint, (70 << 8) | 61);
    EXPECT_EQ(summary.fPoint, getCDfPoint(2));
    EXPECT_EQ(summary.reservist, kTinyCountries[2].reservist);

    // Only the president of the stored row is overwritten; the other figures stay as copied.
    setIntelPowerPresident(2, 22);
    getIntelPower(2, &summary);
    EXPECT_EQ(summary.president, 22);

    const BYTE plan[6] = {0x82, 3, 1, 1, 0, 0};
    setCDplan(2, plan, 2);
    // setIntelPlan copies the plan raw, so the 0x82 byte keeps its high bit here, unlike
    // getCDplan.
    setIntelPlan(2);
    BYTE out[6] = {};
    getIntelPlan(2, out);
    EXPECT_EQ(std::vector<BYTE>(out, out + 6), std::vector<BYTE>(plan, plan + 6));

    const GameDate learnt{16, 12, 24, 0, 0, 0};
    const GameDate planLearnt{17, 1, 2, 0, 0, 0};
    // The date the power was learnt and the date its plan was learnt are held apart.
    setAddIntelDate(2, &learnt);
    setAddIntelPlanDate(2, &planLearnt);
    GameDate read{};
    getAddIntelDate(2, &read);
    EXPECT_EQ(std::memcmp(&read, &learnt, sizeof read), 0);
    getAddIntelPlanDate(2, &read);
    EXPECT_EQ(std::memcmp(&read, &planLearnt, sizeof read), 0);
    EXPECT_TRUE(reportedErrors().empty());

    // Country 0 has no intelligence row of its own.
    CountrySummary untouched{};
    untouched.cPoint = 77;
    // The rejected read leaves the caller's summary untouched, so the 77 survives.
    getIntelPower(0, &untouched);
    EXPECT_EQ(untouched.cPoint, 77u);
    setIntelPower(5);
    // Country 1 is valid here; president 23 is what is rejected.
    setIntelPowerPresident(1, 23);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "国番号が範囲外です(getIntelPower)\n",
                                    "国番号が範囲外です(setIntelPower)\n",
                                    "提督番号(setIntelPowerPresident)\n",
                                }));
}

// Intelligence counts a power's aircraft and transports from its stock of the types it makes and
// from the transport capacity of its bases.
TEST_F(CountryTableTest, IntelligenceCountsStockAndBases) {
    // Unit tables must be allocated before a type file loads and are freed at the end;
    // loadUnitTypeFile returns the bytes it read.
    ASSERT_EQ(allocUnitTables(), 1);
    const std::vector<std::vector<std::uint8_t>> types = {
        qorv::test::UnitRecord(0x45, 2, "甲").bytes(), // 0: aircraft of country 2
        qorv::test::UnitRecord(0x45, 1, "乙").bytes(), // 1: aircraft of country 1
        qorv::test::UnitRecord(144, 2, "丙").bytes(),  // 2: transport of country 2
        qorv::test::UnitRecord(128, 2, "丁").bytes(),  // 3: warship of country 2
    };
    std::vector<std::uint8_t> file;
    for (const auto& record : types)
        file.insert(file.end(), record.begin(), record.end());
    qorv::test::writeBytes(scratch("intel.unt"), file);
    ASSERT_EQ(loadUnitTypeFile(scratch("intel.unt").string().c_str()), file.size());

    setPNnum(2, 0, 40);
    setPNnum(1, 1, 7); // the shared row, but another maker's type
    setPNnum(2, 2, 5);
    setPNnum(2, 3, 9);
    setBDtrans(2, 3);
    setBDtrans(1, 4); // country 1's
    setIntelPower(2);
    CountrySummary summary{};
    getIntelPower(2, &summary);
    // Only type 0 counts: it is an aircraft made by country 2. Type 1's stock of 7 belongs to
    // another maker.
    EXPECT_EQ(summary.aircraft, 40);
    // Transports add stock and bases: 5 of type 2 plus base 2's transport capacity of 3 gives 8.
    // The warship stock of 9 does not reach warships.
    EXPECT_EQ(summary.transports, 8);
    EXPECT_EQ(summary.warships, 0);
    // Country 1 makes no transport: the first played type's stock is not taken for one.
    setPNnum(1, 525, 6);
    setIntelPower(1);
    getIntelPower(1, &summary);
    // The stock of 6 is ignored, so country 1's 4 transports come from base 1 alone.
    EXPECT_EQ(summary.transports, 4);

    // The aircraft count is held at what its field can show.
    setPNnum(2, 0, 65535);
    setPNnum(2, 1, 0);
    std::vector<std::uint8_t> more = file;
    const auto extra = qorv::test::UnitRecord(0x45, 2, "戊").bytes();
    more.insert(more.end(), extra.begin(), extra.end());
    qorv::test::writeBytes(scratch("intel.unt"), more);
    // Reloading the file with a fifth record makes type 4 another aircraft of country 2.
    ASSERT_EQ(loadUnitTypeFile(scratch("intel.unt").string().c_str()), more.size());
    setPNnum(2, 4, 2);
    setIntelPower(2);
    getIntelPower(2, &summary);
    EXPECT_EQ(summary.aircraft, 65535);
    EXPECT_TRUE(reportedErrors().empty());
    freeUnitTables();
}

TEST_F(CountryTableTest, ForcePatternsByKind) {
    // This table accepts country 4, one past the scenario's countries; kinds run from 0 to 6.
    setTWcorpsConstiNum(4, 6, 3);
    setTWfleetPatt(4, 2);
    EXPECT_EQ(getTWcorpsConstiNum(4, 6), 3);
    EXPECT_EQ(getTWcorpsConstiNum(4, 5), 0);
    EXPECT_EQ(getTWfleetPatt(4), 2);
    EXPECT_TRUE(reportedErrors().empty());

    // Kind 7 and country 5 are rejected, and the earlier pattern 2 stays.
    setTWcorpsConstiNum(4, 7, 1);
    EXPECT_EQ(getTWfleetPatt(4), 2);
    EXPECT_EQ(getTWfleetPatt(5), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "戦隊種類(setTWcorpsConstiNum)\n",
                                    "国番号(getTWfleetPatt)\n",
                                }));
}

// Report i of a run is told apart by its sighted country, 100 + i, and its day.
void scoutReports(WORD country, int count) {
    // Each report falls on day i of month 1 of year 17, at position 0, with the last argument
    // alternating between 1 and 0.
    for (int i = 1; i <= count; ++i) {
        const GameDate day{17, 1, static_cast<std::uint8_t>(i), 0, 0, 0};
        setUDdate(&day);
        setScoutInfo(country, static_cast<WORD>(100 + i), 0, i % 2);
    }
}

TEST_F(CountryTableTest, ScoutRingKeepsTheLatestSixteen) {
    // An empty ring yields 0, even with every output pointer null.
    EXPECT_EQ(getScoutInfo(1, 0, nullptr, nullptr, nullptr, nullptr), 0);

    // Seventeen reports overrun the sixteen slots. Index 0 is the newest, 117 on day 17, and index
    // 15 the oldest kept, 102 on day 2.
    scoutReports(1, 17);
    BYTE date[3] = {};
    DWORD position = 1;
    WORD sighted = 0;
    // The 9s show that counts are overwritten with zeros.
    BYTE counts[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(getScoutInfo(1, 0, date, &position, &sighted, counts), 1);
    EXPECT_EQ(sighted, 117);
    EXPECT_EQ(std::vector<BYTE>(date, date + 3), (std::vector<BYTE>{17, 1, 17}));
    EXPECT_EQ(std::vector<BYTE>(counts, counts + 6), std::vector<BYTE>(6, 0));
    ASSERT_EQ(getScoutInfo(1, 15, date, &position, &sighted, counts), 1);
    EXPECT_EQ(sighted, 102);
    EXPECT_EQ(date[2], 2);
    // The first report has been overwritten, and nothing older than sixteen is kept.
    EXPECT_EQ(getScoutInfo(1, 16, date, &position, &sighted, counts), 0);
    EXPECT_EQ(getScoutInfo(1, 0xFFFF, date, &position, &sighted, counts), 0);
    // Rings are per country.
    EXPECT_EQ(getScoutInfo(2, 0, date, &position, &sighted, counts), 0);
    EXPECT_TRUE(reportedErrors().empty());

    // Country 5 is rejected by both the writer and the reader.
    setScoutInfo(5, 1, 0, 1);
    EXPECT_EQ(getScoutInfo(5, 0, date, &position, &sighted, counts), 0);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "国番号(setScoutInfo)\n",
                                    "国番号(getScoutInfo)\n",
                                }));
}

// Offset of a side table inside the saved group of the tiny scenario.
constexpr std::size_t kPlansAt = 4 * kCountryRecordSize;
constexpr std::size_t kIntelDatesAt = kPlansAt + 40 + 140;
constexpr std::size_t kForcePatternsAt = kIntelDatesAt + 24;
constexpr std::size_t kScoutAt = kForcePatternsAt + 40;
constexpr std::size_t kProductionAt = kScoutAt + 1210;

TEST_F(CountryTableTest, GroupRoundTripsInItsSavedLayout) {
    const BYTE plan[6] = {1, 2, 3, 4, 5, 6};
    setCDplan(1, plan, 0);
    const GameDate date{18, 2, 3, 4, 5, 6};
    setAddIntelPlanDate(4, &date);
    setTWfleetPatt(0, 4);
    scoutReports(3, 2);
    setPLno(2, 1, 19, 7);
    setPNnum(0, 689, 12);

    const auto saved = qorv::test::saveWith(scratch("cdt.bin"), saveCountryData);
    // The saved group is the four records, the side tables, then 5760 bytes of production blocks
    // and stock.
    ASSERT_EQ(saved.size(), sizeCountryData());
    ASSERT_EQ(saved.size(), 4 * kCountryRecordSize + kCountrySideTablesSize + 5760u);
    EXPECT_EQ(saved[kPlansAt + 8], 1);
    EXPECT_EQ(saved[kIntelDatesAt + 18], 18);
    EXPECT_EQ(saved[kForcePatternsAt + 7], 4);
    // A ring begins with its next index, here 2 after two reports.
    EXPECT_EQ(saved[kScoutAt + 3 * kScoutRingSize], 2); // next index of country 3's ring
    EXPECT_EQ(saved[kProductionAt + 2 * 600 + 80 + 19 * 4], 7);
    // The stock follows five 600-byte blocks, two bytes per type: type 689 sits at 3000 + 1378.
    EXPECT_EQ(saved[kProductionAt + 3000 + 689 * 2], 12);

    // Values are changed before reloading, so the byte-equal resave proves the load restored them.
    setTWfleetPatt(0, 0);
    setPNnum(0, 689, 0);
    ASSERT_EQ(qorv::test::loadWith(scratch("cdt.bin"), loadCountryData), 1);
    EXPECT_EQ(qorv::test::saveWith(scratch("again.bin"), saveCountryData), saved);
}

TEST_F(CountryTableTest, VersionFourSavesLackThePlanDates) {
    setTWfleetPatt(3, 2);
    auto saved = qorv::test::saveWith(scratch("cdt.bin"), saveCountryData);
    // A version 4 save is the same group without the 24 bytes of plan dates.
    saved.erase(saved.begin() + kIntelDatesAt, saved.begin() + kIntelDatesAt + 24);
    qorv::test::writeBytes(scratch("v4.bin"), saved);

    const GameDate date{18, 2, 3, 4, 5, 6};
    setAddIntelPlanDate(1, &date);
    setTWfleetPatt(3, 0);
    // The loader consults gSaveVersion; it is put back to 5 so that later reads use the current
    // layout.
    gSaveVersion = 4;
    ASSERT_EQ(qorv::test::loadWith(scratch("v4.bin"), loadCountryData), 1);
    gSaveVersion = 5;
    GameDate read{1, 1, 1, 1, 1, 1};
    getAddIntelPlanDate(1, &read);
    // The missing dates load as zeros, replacing both the earlier date and the 1s in read.
    EXPECT_EQ(read.year, 0);
    EXPECT_EQ(read.day, 0);
    // The tables after the missing one were read from their own place.
    EXPECT_EQ(getTWfleetPatt(3), 2);
}

TEST_F(CountryTableTest, ShortOrDamagedGroupChangesNothing) {
    const auto saved = qorv::test::saveWith(scratch("cdt.bin"), saveCountryData);
    setCDcPoint(0, 123);
    setPNnum(0, 5, 9);
    // Cut inside the records, inside the side tables, and inside the stock read last.
    for (std::size_t length : {std::size_t{100}, kScoutAt + 5, saved.size() - 1}) {
        auto cut = saved;
        cut.resize(length);
        qorv::test::writeBytes(scratch("short.bin"), cut);
        EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadCountryData), 0) << length;
        EXPECT_EQ(getCDcPoint(0), 123u) << length;
        EXPECT_EQ(getPNnum(0, 5), 9) << length;
    }

    // A ring index from a damaged file past 15 is taken modulo 16.
    auto damaged = saved;
    // The stored index is little-endian, 0x1234; modulo 16 it is 4, so the next report goes to
    // slot 4 and the index becomes 5.
    damaged[kScoutAt + kScoutRingSize] = 0x34;
    damaged[kScoutAt + kScoutRingSize + 1] = 0x12;
    qorv::test::writeBytes(scratch("ring.bin"), damaged);
    ASSERT_EQ(qorv::test::loadWith(scratch("ring.bin"), loadCountryData), 1);
    scoutReports(1, 1);
    WORD sighted = 0;
    ASSERT_EQ(getScoutInfo(1, 0, nullptr, nullptr, &sighted, nullptr), 1);
    EXPECT_EQ(sighted, 101);
    const auto after = qorv::test::saveWith(scratch("after.bin"), saveCountryData);
    EXPECT_EQ(after[kScoutAt + kScoutRingSize], 0x34 % 16 + 1);
    // Byte 7 of a report holds the low byte of the sighted country, here 101.
    EXPECT_EQ(after[kScoutAt + kScoutRingSize + 2 + (0x34 % 16) * kScoutReportSize + 7], 101);
}

TEST_F(CountryTableTest, BackupRestoresOneCountryWhenCancelled) {
    // backupGameData(1) snapshots country 1's record, its production block, the whole stock and
    // the commander table. endBackupGameData(1, 1) restores them all, so country 2's record and
    // country 0's production block keep their changes.
    backupGameData(1);
    setCDcPoint(1, 7);
    setCDcPoint(2, 8); // not part of country 1's snapshot
    setPLno(1, 0, 0, 3);
    setPLno(0, 0, 0, 4);
    setPNnum(0, 10, 5); // the stock is taken whole
    setADstatus(0, 3);
    endBackupGameData(1, 1);
    EXPECT_EQ(getCDcPoint(1), kTinyCountries[1].cPoint);
    EXPECT_EQ(getCDcPoint(2), 8u);
    EXPECT_EQ(getPLno(1, 0, 0), 0);
    EXPECT_EQ(getPLno(0, 0, 0), 4);
    EXPECT_EQ(getPNnum(0, 10), 0);
    EXPECT_EQ(getADstatus(0), 0);

    // Confirmed changes stay, and the snapshot is gone afterwards.
    backupGameData(1);
    setCDcPoint(1, 9);
    setPNnum(2, 10, 6);
    // Ending with 0 keeps the changes and discards the snapshot, so the later restore finds
    // nothing to undo.
    endBackupGameData(1, 0);
    endBackupGameData(1, 1);
    EXPECT_EQ(getCDcPoint(1), 9u);
    EXPECT_EQ(getPNnum(2, 10), 6);

    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(CountryTableTest, MinorPowerBackupHasNoProductionBlock) {
    qorv::test::TinyScenario ten = spec_;
    // With ten countries, country 7 lies past the major powers that hold production blocks.
    ten.countries = 10;
    ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(ten)));
    backupGameData(7);
    setCDcPoint(7, 1);
    setPNnum(7, 11, 2);
    setPLno(4, 1, 19, 5); // production blocks other than a major power's are not in the snapshot
    endBackupGameData(7, 1);
    EXPECT_EQ(getCDcPoint(7), 0u);
    EXPECT_EQ(getPNnum(7, 11), 0);
    EXPECT_EQ(getPLno(4, 1, 19), 5);

    // A minor power's backup replaces a major power's whole: nothing of the earlier one is left to
    // restore later.
    backupGameData(1);
    // Only one snapshot is held: country 7's replaces country 1's, so ending country 1 afterwards
    // restores nothing.
    backupGameData(7);
    setPLno(1, 0, 0, 3);
    endBackupGameData(7, 1);
    endBackupGameData(1, 1);
    EXPECT_EQ(getPLno(1, 0, 0), 3);
    EXPECT_TRUE(reportedErrors().empty());
}

} // namespace
