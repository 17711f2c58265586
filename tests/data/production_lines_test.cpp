#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/data_module.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "support/data_fixture.h"
#include "support/test_env.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::reportedErrors;

class ProductionLinesTest : public qorv::test::TinyScenarioTest {
  protected:
    // Ten countries, for the stock rows and the minor powers.
    void useTenCountries() {
        qorv::test::TinyScenario ten = spec_;
        ten.countries = 10;
        ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(ten)));
    }
};

TEST_F(ProductionLinesTest, LinesKeepTypeDaysCountAndName) {
    setPLno(2, 1, 19, 44);
    setPLday(2, 1, 19, 120);
    setPLno(2, 0, 19, 45);
    setPLnum(2, 19, 30);
    EXPECT_EQ(getPLno(2, 1, 19), 44);
    EXPECT_EQ(getPLday(2, 1, 19), 120);
    EXPECT_EQ(getPLno(2, 0, 19), 45);
    EXPECT_EQ(getPLday(2, 0, 19), 0);
    EXPECT_EQ(getPLnum(2, 19), 30);
    EXPECT_EQ(getPLno(3, 1, 19), 0);

    // A short text is padded; a full field is taken whole, with no terminator needed.
    const std::string shortName = utf8ToCp932("暁光");
    setPLname(0, 3, reinterpret_cast<const BYTE*>(shortName.c_str()));
    const BYTE* name = pgetPLname(0, 3);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), shortName.size()), shortName);
    for (std::size_t i = shortName.size(); i < kPlNameSize; ++i)
        EXPECT_EQ(name[i], 0) << i;
    BYTE full[kPlNameSize];
    std::memset(full, 'A', sizeof full);
    setPLname(0, 4, full);
    EXPECT_EQ(std::memcmp(pgetPLname(0, 4), full, kPlNameSize), 0);
    EXPECT_EQ(pgetPLname(0, 3)[0], static_cast<BYTE>(shortName[0])); // the neighbour is untouched
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ProductionLinesTest, IndicesAreCheckedCountryCategoryLineThenValue) {
    // Country 0 may order the types made in play; the others only the scenario's.
    struct Case {
        WORD country;
        WORD value;
        bool stored;
    };
    const Case cases[] = {{0, 690, true}, {0, 691, false}, {2, 525, true}, {2, 526, false}};
    for (const Case& c : cases) {
        qorv::test::freshHeadless();
        setPLno(c.country, 0, 0, 1);
        setPLno(c.country, 0, 0, c.value);
        EXPECT_EQ(getPLno(c.country, 0, 0), c.stored ? c.value : 1) << c.country << " " << c.value;
        EXPECT_EQ(reportedErrors().empty(), c.stored);
    }

    qorv::test::freshHeadless();
    EXPECT_EQ(getPLno(0, 2, 0), 0);
    EXPECT_EQ(getPLday(5, 2, 20), 0);
    setPLday(0, 0, 20, 3);
    setPLnum(1, 20, 3);
    EXPECT_EQ(pgetPLname(5, 0), nullptr);
    setPLname(0, 20, reinterpret_cast<const BYTE*>("x"));
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "生産カテゴリ番号が範囲外です(getPLno)\n",
                                    "国番号が範囲外です(getPLday)\n",
                                    "生産ライン番号が範囲外です(setPLday)\n",
                                    "生産ライン番号が範囲外です(setPLnum)\n",
                                    "国番号が範囲外です(pgetPLname)\n",
                                    "生産ライン番号が範囲外です(setPLname)\n",
                                }));
}

TEST_F(ProductionLinesTest, StockRowOneIsSharedByEveryCountryButZero) {
    useTenCountries();
    setPNnum(3, 200, 5);
    for (WORD c = 1; c < 10; ++c)
        EXPECT_EQ(getPNnum(c, 200), 5) << c;
    EXPECT_EQ(getPNnum(0, 200), 0);
    setPNnum(0, 689, 8);
    EXPECT_EQ(getPNnum(0, 689), 8);
    EXPECT_EQ(getPNnum(9, 689), 0);
    EXPECT_TRUE(reportedErrors().empty());

    ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(spec_))); // back to four countries
    EXPECT_EQ(getPNnum(4, 200), 0);
    setPNnum(0, 690, 1);
    EXPECT_EQ(reportedErrors(), (std::vector<std::string>{
                                    "国番号(getPNnum)\n",
                                    "兵器番号(setPNnum)\n",
                                }));
}

TEST_F(ProductionLinesTest, OlderBlocksFillTheFirstSixteenLines) {
    // Five old blocks of 480 bytes: country 1 has its last old ship line, first aircraft line, the
    // name and count of line 15.
    std::vector<std::uint8_t> file(5 * kOldProductionBlockSize + kStockTableSize, 0);
    const std::size_t old = kOldProductionBlockSize;
    file[old + 15 * 4] = 9;
    file[old + 15 * 4 + 2] = 30;
    file[old + 64] = 4;
    file[old + 64 + 2] = 5;
    const std::string name = utf8ToCp932("旧式艦");
    std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(old + 128 + 15 * 20));
    file[old + 448 + 15 * 2] = 7;
    file[5 * old + 2 * 42] = 6; // stock of type 42 for country 0
    qorv::test::writeBytes(scratch("v2.bin"), file);

    setPLno(1, 0, 16, 3);
    setPLday(1, 1, 19, 3);
    setPLname(1, 17, reinterpret_cast<const BYTE*>("stale"));
    setPLnum(1, 19, 3);
    gSaveVersion = 2;
    ASSERT_EQ(qorv::test::loadWith(scratch("v2.bin"), loadProductionData), 1);
    gSaveVersion = 5;

    EXPECT_EQ(getPLno(1, 0, 15), 9);
    EXPECT_EQ(getPLday(1, 0, 15), 30);
    EXPECT_EQ(getPLno(1, 1, 0), 4);
    EXPECT_EQ(getPLday(1, 1, 0), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pgetPLname(1, 15)), name.size()), name);
    EXPECT_EQ(getPLnum(1, 15), 7);
    EXPECT_EQ(getPNnum(0, 42), 6);
    for (WORD line = 16; line < kProductionLines; ++line) {
        for (WORD category = 0; category < 2; ++category) {
            EXPECT_EQ(getPLno(1, category, line), 0) << line;
            EXPECT_EQ(getPLday(1, category, line), 0) << line;
        }
        EXPECT_EQ(getPLnum(1, line), 0) << line;
        EXPECT_EQ(pgetPLname(1, line)[0], 0) << line;
    }

    // A short old block changes nothing.
    file.resize(5 * old + 10);
    qorv::test::writeBytes(scratch("v2short.bin"), file);
    gSaveVersion = 2;
    EXPECT_EQ(qorv::test::loadWith(scratch("v2short.bin"), loadProductionData), 0);
    gSaveVersion = 5;
    EXPECT_EQ(getPLno(1, 0, 15), 9);
}

// Unit types 0-7 of each kind that production handles, with their construction points.
struct TypeSpec {
    BYTE kind;
    WORD cPoints;
};
constexpr TypeSpec kTypes[] = {
    {128, 1500},   // 0 battleship class: c x r / 75000
    {144, 800},    // 1 transport: by count
    {33, 900},     // 2 submarine: c x r / 24000
    {0x45, 30},    // 3 aircraft: c x count x r / d
    {135, 1200},   // 4 destroyer class: c x r / 24000
    {131, 2000},   // 5 light carrier class: c x r / 54000
    {1, 100},      // 6 division: as aircraft
    {0x40, 65535}, // 7
};

class PlanDaysTest : public ProductionLinesTest {
  protected:
    void SetUp() override {
        ProductionLinesTest::SetUp();
        ASSERT_EQ(allocUnitTables(), 1);
        std::vector<std::uint8_t> file;
        for (const TypeSpec& t : kTypes) {
            const auto record = qorv::test::UnitRecord(t.kind, 0, "試験型").u16(22, t.cPoints).bytes();
            file.insert(file.end(), record.begin(), record.end());
        }
        qorv::test::writeBytes(scratch("plan.unt"), file);
        ASSERT_EQ(loadUnitTypeFile(scratch("plan.unt").string().c_str()), file.size());
    }
    void TearDown() override {
        freeUnitTables();
        ProductionLinesTest::TearDown();
    }
};

TEST_F(PlanDaysTest, DaysByKindCountryAndIndustry) {
    // Full industry everywhere but country 3 (12000 of 15000 f-points: factor 40 becomes 48).
    struct Case {
        WORD country;
        WORD type;
        WORD count;
        std::optional<ProgressFlag> flag; // progress flag set for the case
        WORD days;
    };
    constexpr std::nullopt_t none = std::nullopt;
    const ProgressFlag atWar = warDeclaredFlag(1);
    const Case cases[] = {
        {0, 0, 1, none, 60},                // 48 days, raised to the ships' minimum
        {0, 4, 1, none, 120},               // 1200 x 2400 / 24000
        {0, 5, 1, none, 89},                // 88.9 rounded up
        {0, 1, 11, none, 3},                // (11 + 4) / 5
        {0, 2, 1, none, 90},                // submarines have no minimum
        {0, 3, 50, none, 60},               // 30 x 50 x 2400 / 60000
        {0, 3, 1, none, 2},                 // 1.2 rounded up
        {0, 6, 1, none, 4},                 // divisions go as aircraft
        {0, 3, 50, warDeclaredFlag(0), 60}, // country 0 never gets the shortening
        {1, 3, 50, none, 6},                // 21 x 30 / 100
        {1, 3, 50, atWar, 4},               // then x 7 / 10
        {1, 2, 1, none, 23},                // 79 x 30 / 100
        {1, 2, 1, atWar, 16},
        {1, 1, 11, none, 1}, // 3 x 30 / 100 is 0: at least 1
        {1, 0, 1, atWar, 60},
        {3, 2, 1, none, 39}, // 83 x 48 / 100
    };
    for (const Case& c : cases) {
        if (c.flag) setUDfGlobal(*c.flag);
        EXPECT_EQ(compPLday(c.country, c.type, c.count), c.days)
            << "country " << c.country << " type " << c.type << " count " << c.count << " flag "
            << (c.flag ? flagNumber(*c.flag) : 0);
        if (c.flag) resetUDfGlobal(*c.flag);
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(PlanDaysTest, ExtremeFiguresStayInRange) {
    // The product passes 32 bits before the division; the result is held at the largest day count.
    setCDsPoint(0, 0);
    EXPECT_EQ(compPLday(0, 7, 65535), 65535);
    // A technology level past 3000 gives no negative time: only the minimums remain.
    setCDsPoint(0, 3500);
    EXPECT_EQ(compPLday(0, 0, 1), 60);
    EXPECT_EQ(compPLday(0, 3, 50), 1);

    // No maximum f-points (a minor power): the industry step is left out, not divided by zero.
    useTenCountries();
    setCDsPoint(5, 0);
    EXPECT_EQ(compPLday(5, 3, 50), 30); // 30 x 50 x 3000 / 150000
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(PlanDaysTest, OutputPastTwiceTheMaximumGivesNoNegativeTime) {
    // A kind-8 factory at country 1's key base: 40000 f-points against a maximum of 12000.
    std::vector<qorv::test::BaseSpec> bases = qorv::test::kTinyBases;
    bases[1].buildings = {{2, BuildingKind::KeyFactory, 2, 100, 3, 3}};
    qorv::test::writeBytes(scratch("industry.bdt"), qorv::test::makeBaseTable(bases));
    ASSERT_EQ(qorv::test::loadWith(scratch("industry.bdt"), loadBaseData), 1);
    ASSERT_EQ(getCDfPoint(1), 40000);
    EXPECT_EQ(compPLday(1, 2, 1), 1);
    EXPECT_EQ(compPLday(1, 4, 1), 60);
}

} // namespace
