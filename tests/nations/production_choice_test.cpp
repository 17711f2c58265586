// The computer countries' production choice on the tiny campaign world (five countries, so that
// country 4 takes part), with the draws scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "nations/production_choice.h"
#include "platform/sys/cp932.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/scripted_random.h"
#include "support/unit_fixture.h"

namespace {

namespace unit = qorv::test::campaign_unit;
using qorv::test::ScriptedRandom;
constexpr WORD kUs = 1;
constexpr WORD kUsSPoints = 900;
constexpr WORD kShips = 0;
constexpr WORD kAircraft = 1;

// Types of the test's own beyond the campaign fixture's.
constexpr WORD kUsDiveBomber = 16; // kind 0x49, on the fighter's lines 5 and 6
constexpr WORD kUsTorpedoBomber = 17;
constexpr WORD kGermanTransport = 18;
constexpr WORD kUsCruiser = 19; // kind 0x85, lines 4 to 7, named so that a byte scan goes wrong

class ProductionChoiceTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        qorv::test::TinyScenario five = spec_;
        five.countries = 5;
        ASSERT_TRUE(installSDrecord(qorv::test::makeScenarioRecord(five)));
        setCDstatus(4, 1);
        addType(kUsDiveBomber, qorv::test::UnitRecord(0x49, 1, "ドーントレス"));
        addType(kUsTorpedoBomber, qorv::test::UnitRecord(0x59, 1, "アヴェンジャー"));
        addType(kGermanTransport, qorv::test::UnitRecord(0x90, 4, "ハンザ型輸送船"));
        addType(kUsCruiser, qorv::test::UnitRecord(0x85, 1, "ガル河級巡洋艦"));
        for (WORD c : {kUs, WORD{4}}) {
            setCDsPoint(c, kUsSPoints);
            setCDcPoint(c, 500000);
            setCDprofPoint(c, 50000);
        }
    }
    void TearDown() override {
        EXPECT_TRUE(qorv::test::reportedErrors().empty());
        TinyCampaignTest::TearDown();
    }
    static void addType(WORD type, const qorv::test::UnitRecord& record) {
        std::copy(record.bytes().begin(), record.bytes().end(), pgetUDrecord(type));
    }
    static void putWord(WORD type, std::uint32_t offset, WORD value) {
        BYTE* r = pgetUDrecord(type);
        r[offset] = static_cast<BYTE>(value & 0xFF);
        r[offset + 1] = static_cast<BYTE>(value >> 8);
    }
    // The type becomes known to its maker at the cost, within the technology window.
    static void offer(WORD type, WORD cost, WORD from = 0, WORD to = 2000) {
        putWord(type, unit_field::kCPoint, cost);
        putWord(type, unit_field::kRelishStart, from);
        putWord(type, unit_field::kRelishEnd, to);
        setUDfUseableUnit(type);
    }
    static void emptyLines(WORD country) {
        for (WORD kind : {kShips, kAircraft})
            for (WORD line = 0; line < kProductionLines; ++line) {
                setPLno(country, kind, line, 0);
                setPLday(country, kind, line, 0);
            }
    }
    // The type the line builds, or -1 for an empty line.
    static int product(WORD country, WORD kind, WORD line) {
        return static_cast<int>(getPLno(country, kind, line)) - 1;
    }
    static std::string lineName(WORD country, WORD line) {
        const BYTE* name = pgetPLname(country, line);
        return std::string(reinterpret_cast<const char*>(name), kPlNameSize);
    }
};

TEST_F(ProductionChoiceTest, LineNineteenBuildsTransportsUntilTheStockReachesAThousand) {
    offer(unit::kUsTransport, 100);
    offer(kGermanTransport, 100);
    const struct {
        const char* what;
        WORD country;
        WORD stock;
        DWORD c;
        WORD prof;
        int expected;
    } kCases[] = {
        {"an empty stock", kUs, 0, 500000, 50000, unit::kUsTransport},
        {"one short of the thousand", kUs, 999, 500000, 50000, unit::kUsTransport},
        {"no floor: the points spent to the last", kUs, 0, 5000, 450, unit::kUsTransport},
        {"the thousand reached", kUs, 1000, 500000, 50000, -1},
        {"c points one short", kUs, 0, 4999, 50000, -1},
        {"industry one short", kUs, 0, 500000, 449, -1},
        {"country 4 never", 4, 0, 500000, 50000, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        emptyLines(c.country);
        setPNnum(c.country, searchUDkind144(c.country), c.stock);
        setCDcPoint(c.country, c.c);
        setCDprofPoint(c.country, c.prof);
        ScriptedRandom none({});
        EXPECT_EQ(chooseCompProduct(c.country, kShips, kTransportLine), 1);
        EXPECT_EQ(product(c.country, kShips, kTransportLine), c.expected);
        if (c.expected < 0) {
            EXPECT_EQ(getCDcPoint(c.country), c.c);
            EXPECT_EQ(getCDprofPoint(c.country), c.prof);
            continue;
        }
        // Fifty transports' worth, counted out over fifty days, with four and a half times a
        // transport's cost from the month's industry.
        EXPECT_EQ(getPLday(c.country, kShips, kTransportLine), 50);
        EXPECT_EQ(getCDcPoint(c.country), c.c - 5000);
        EXPECT_EQ(getCDprofPoint(c.country), c.prof - 450);
        EXPECT_EQ(lineName(c.country, kTransportLine),
                  utf8ToCp932("リバティ級輸送船") + std::string(kPlNameSize - 16, '\0'));
    }
}

TEST_F(ProductionChoiceTest, ShipAndAircraftOrdersKeepTwentyThousandPoints) {
    offer(unit::kUsBattleship, 30000);
    offer(unit::kUsBomber, 1000); // the only aircraft of line 9
    const struct {
        const char* what;
        WORD kind;
        WORD line;
        DWORD c;
        WORD prof;
        bool ordered;
    } kCases[] = {
        {"ship, the floor kept exactly", kShips, 3, 50000, 2700, true},
        {"ship, one point below the floor", kShips, 3, 49999, 50000, false},
        {"ship, industry one short of 9 in 100", kShips, 3, 500000, 2699, false},
        {"aircraft, the floor kept exactly", kAircraft, 9, 21000, 90, true},
        {"aircraft, one point below the floor", kAircraft, 9, 20999, 50000, false},
        {"aircraft, industry one short", kAircraft, 9, 500000, 89, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        emptyLines(kUs);
        setUDfProductUnit(unit::kUsBattleship); // so that the ship is a random pick
        setCDcPoint(kUs, c.c);
        setCDprofPoint(kUs, c.prof);
        ScriptedRandom draws({c.kind == kShips ? 0 : 1});
        if (c.ordered && c.kind == kAircraft) draws.add({45});
        chooseCompProduct(kUs, c.kind, c.line);
        EXPECT_EQ(draws.left(), 0u);
        EXPECT_EQ(product(kUs, c.kind, c.line) >= 0, c.ordered);
        if (c.ordered) {
            EXPECT_EQ(getCDcPoint(kUs), 20000u);
            EXPECT_EQ(getCDprofPoint(kUs), 0);
        } else {
            EXPECT_EQ(getCDcPoint(kUs), c.c);
            EXPECT_EQ(getCDprofPoint(kUs), c.prof);
        }
    }
}

TEST_F(ProductionChoiceTest, LaterAircraftCandidatesAreDrawnMoreOften) {
    // Three candidates of line 5 in type order: the fighter, the dive bomber, the torpedo bomber.
    for (WORD type : {unit::kUsFighter, kUsDiveBomber, kUsTorpedoBomber})
        offer(type, 100);
    std::map<int, int> picked;
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        emptyLines(kUs);
        ScriptedRandom draws({r, 40 + r});
        chooseCompProduct(kUs, kAircraft, 5);
        ASSERT_EQ(draws.asked().size(), 2u);
        EXPECT_EQ(draws.asked()[0], std::make_pair(1, 6));
        EXPECT_EQ(draws.asked()[1], std::make_pair(40, 60));
        ++picked[product(kUs, kAircraft, 5)];
        EXPECT_EQ(getPLnum(kUs, 5), 40 + r);
        EXPECT_GT(getPLday(kUs, kAircraft, 5), 0);
    }
    EXPECT_EQ(picked, (std::map<int, int>{{unit::kUsFighter, 1}, {kUsDiveBomber, 2}, {kUsTorpedoBomber, 3}}));
    // The order is priced at the chosen type's cost times the three candidates.
    emptyLines(kUs);
    setCDcPoint(kUs, 100000);
    ScriptedRandom draws({6, 50});
    chooseCompProduct(kUs, kAircraft, 6);
    EXPECT_EQ(getCDcPoint(kUs), 100000u - 300);
}

TEST_F(ProductionChoiceTest, AShipTypeNeverProducedGoesFirst) {
    // Line 2 takes the battleship and both carriers.
    for (WORD type : {unit::kUsBattleship, unit::kUsCarrier, unit::kUsEscortCarrier})
        offer(type, 1000);
    setUDfProductUnit(unit::kUsBattleship);
    setUDfProductUnit(unit::kUsCarrier);
    {
        ScriptedRandom none({});
        chooseCompProduct(kUs, kShips, 2);
        EXPECT_EQ(product(kUs, kShips, 2), unit::kUsEscortCarrier);
        EXPECT_GT(getPLday(kUs, kShips, 2), 0);
    }
    // All produced: a random one of the three.
    setUDfProductUnit(unit::kUsEscortCarrier);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        emptyLines(kUs);
        ScriptedRandom draws({r});
        chooseCompProduct(kUs, kShips, 2);
        EXPECT_EQ(draws.asked(), (std::vector<std::pair<int, int>>{{0, 2}}));
        const WORD kOrder[] = {unit::kUsBattleship, unit::kUsCarrier, unit::kUsEscortCarrier};
        EXPECT_EQ(product(kUs, kShips, 2), kOrder[r]);
    }
}

TEST_F(ProductionChoiceTest, TheShipsNameLosesItsClassWordsAndKeepsItsLength) {
    const struct {
        WORD type;
        WORD line;
        const char* expected;
    } kCases[] = {
        {unit::kUsBattleship, 3, "グレイ　戦艦"},
        // "ル河" holds the bytes of "級" across its two characters; only the real one goes.
        {kUsCruiser, 5, "ガル河　巡洋艦"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expected);
        offer(c.type, 1000);
        emptyLines(kUs);
        ScriptedRandom none({});
        chooseCompProduct(kUs, kShips, c.line);
        ASSERT_EQ(product(kUs, kShips, c.line), c.type);
        const std::string expected = utf8ToCp932(c.expected);
        EXPECT_EQ(lineName(kUs, c.line), expected + std::string(kPlNameSize - expected.size(), '\0'));
    }
    // "型" goes the same way, and a name that fills its 20 bytes keeps them all.
    const std::string full = utf8ToCp932("岩戸型戦艦岩戸型戦艦");
    ASSERT_EQ(full.size(), 20u);
    std::copy(full.begin(), full.end(), pgetUDsName(unit::kBattleship));
    const auto name = compShipOrderName(unit::kBattleship);
    EXPECT_EQ(std::string(name.begin(), name.end()), utf8ToCp932("岩戸　戦艦岩戸　戦艦"));
}

TEST_F(ProductionChoiceTest, TheHighestLinesStayEmpty) {
    // Every type of the United States on offer, with points to spare: nothing fits these lines.
    for (WORD type = unit::kUsBattleship; type <= kUsCruiser; ++type) {
        if (getUDfCountry(type) == kUs) offer(type, 100);
    }
    setPNnum(kUs, unit::kUsTransport, 1000); // line 19 goes on as any other ship line
    const struct {
        WORD kind;
        WORD line;
    } kCases[] = {{kShips, 16},    {kShips, 17},    {kShips, 18},    {kShips, 19},
                  {kAircraft, 16}, {kAircraft, 17}, {kAircraft, 18}, {kAircraft, 19}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.line));
        ScriptedRandom none({});
        chooseCompProduct(kUs, c.kind, c.line);
        EXPECT_EQ(product(kUs, c.kind, c.line), -1);
        EXPECT_EQ(getCDcPoint(kUs), 500000u);
    }
}

TEST_F(ProductionChoiceTest, OnlyTheCountrysOwnTypesWithinTheirWindowAreChosen) {
    // Line 3 of the battleships: the United States' own, and Japan's, which it never builds.
    offer(unit::kBattleship, 1000);
    const struct {
        const char* what;
        WORD from, to;
        bool usable;
        bool chosen;
    } kCases[] = {
        {"the window opens at the country's level", kUsSPoints, 2000, true, true},
        {"the window closes at it", 0, kUsSPoints, true, true},
        {"the window not open yet", kUsSPoints + 1, 2000, true, false},
        {"the window closed", 0, kUsSPoints - 1, true, false},
        {"not known to the country", 0, 2000, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        emptyLines(kUs);
        offer(unit::kUsBattleship, 1000, c.from, c.to);
        if (!c.usable) resetUDfUseableUnit(unit::kUsBattleship);
        ScriptedRandom none({});
        chooseCompProduct(kUs, kShips, 3);
        EXPECT_EQ(product(kUs, kShips, 3), c.chosen ? unit::kUsBattleship : -1);
    }
}

TEST_F(ProductionChoiceTest, TheLinesTypesReadOnceForAPhaseAreTheTablesAndChooseAlike) {
    for (WORD type : {unit::kUsFighter, kUsDiveBomber, kUsTorpedoBomber, unit::kUsBattleship,
                      unit::kUsCarrier, unit::kUsEscortCarrier, kUsCruiser})
        offer(type, 100);
    // What each line offers, read from the table type by type.
    auto scanned = [](bool ships, WORD line) {
        std::vector<WORD> types;
        for (WORD type = 0; type < kUnitTypeCount; ++type) {
            const BYTE kind = pgetUDrecord(type)[unit_field::kKind];
            const WORD mask = ships ? shipLineMask(kind) : aircraftLineMask(kind);
            if (line < 16 && (mask >> line & 1) != 0) types.push_back(type);
        }
        return types;
    };
    // The aircraft line 5 draw and the ship line 2 draw, each answered with every candidate in turn.
    auto choices = [&] {
        std::vector<int> made;
        // The aircraft draw picks the fighter (6 of 6), the dive bomber (4), the torpedo bomber (1).
        const int kAircraftDraws[] = {6, 4, 1};
        for (int i = 0; i < 3; ++i) {
            emptyLines(kUs);
            ScriptedRandom draws({kAircraftDraws[i], 50, i});
            chooseCompProduct(kUs, kAircraft, 5);
            setUDfProductUnit(unit::kUsBattleship);
            setUDfProductUnit(unit::kUsCarrier);
            setUDfProductUnit(unit::kUsEscortCarrier);
            chooseCompProduct(kUs, kShips, 2);
            made.push_back(product(kUs, kAircraft, 5));
            made.push_back(product(kUs, kShips, 2));
        }
        return made;
    };
    const std::vector<int> direct = choices();
    {
        const CompProductLineTypes lineTypes;
        for (WORD line = 0; line < kProductionLines; ++line) {
            SCOPED_TRACE(line);
            for (bool ships : {true, false}) {
                const std::span<const WORD> listed = lineTypes.types(ships, line);
                EXPECT_EQ(std::vector<WORD>(listed.begin(), listed.end()), scanned(ships, line));
            }
        }
        EXPECT_EQ(choices(), direct);
        EXPECT_EQ(direct, (std::vector<int>{unit::kUsFighter, unit::kUsBattleship, kUsDiveBomber,
                                            unit::kUsCarrier, kUsTorpedoBomber, unit::kUsEscortCarrier}));
    }
    // Once the lists are gone the table is read again: a type turned into a transport leaves line 5.
    qorv::test::UnitRecord transport(0x90, 1, "ドーントレス");
    addType(kUsDiveBomber, transport);
    offer(kUsDiveBomber, 100);
    emptyLines(kUs);
    ScriptedRandom draws({2, 50});
    chooseCompProduct(kUs, kAircraft, 5);
    EXPECT_EQ(product(kUs, kAircraft, 5), kUsTorpedoBomber);
}

} // namespace
