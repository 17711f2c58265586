#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/tactical_map.h"
#include "platform/sys/cp932.h"
#include "support/data_fixture.h"
#include "support/fresh_state.h"
#include "support/tactical_map_fixture.h"
#include "support/test_env.h"

namespace {

using qorv::test::kTinyBases;
using qorv::test::reportedErrors;
using Errors = std::vector<std::string>;

class BaseTableTest : public qorv::test::TinyScenarioTest {};

std::string text(const BYTE* p, std::size_t width) {
    std::string raw(reinterpret_cast<const char*>(p), width);
    raw.resize(std::strlen(raw.c_str()));
    return cp932ToUtf8(raw);
}

TEST_F(BaseTableTest, HeadFieldsReadAsLoaded) {
    for (WORD base = 0; base < kTinyBases.size(); ++base) {
        const auto& spec = kTinyBases[base];
        SCOPED_TRACE(base);
        EXPECT_EQ(getBDstatus(base), spec.status);
        EXPECT_EQ(getBDnoCountry(base), spec.owner);
        EXPECT_EQ(text(pgetBDnameBase(base), 16), spec.name);
        EXPECT_EQ(text(pgetBDnamebase(base), 3), spec.code);
        EXPECT_EQ(getBDnoMap(base), spec.map);
        WORD position[2] = {};
        getBDposition(base, position);
        EXPECT_EQ(position[0], spec.x);
        EXPECT_EQ(position[1], spec.y);
        EXPECT_EQ(getBDcts(base), spec.cts);
        for (WORD n = 0; n < 6; ++n) {
            EXPECT_EQ(getBDnode(base, n), spec.nodes[n]);
            EXPECT_EQ(checkBDnodeRoad(base, n), (spec.roads >> n) & 1);
        }
    }
    // Status 1 is in play, 3 is not; bit 3 is the secret flag and keeps a base in play.
    const BYTE entered[] = {1, 1, 0, 1, 1, 0};
    const BYTE existing[] = {1, 1, 1, 1, 1, 0};
    for (WORD base = 0; base < 6; ++base) {
        EXPECT_EQ(checkBDenter(base), entered[base]) << base;
        EXPECT_EQ(checkBDexistence(base), existing[base]) << base;
        EXPECT_EQ(checkBDscecret(base), base == 3 ? 1 : 0) << base;
    }
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(BaseTableTest, SettersStoreAndTheOwnerStopsAtTen) {
    setBDcts(1, 54321);
    setBDtrans(1, 77);
    setBDwaitSupport(1, 3);
    setBDstatus(1, 0x0B);
    setBDnoCountry(1, 10);
    EXPECT_EQ(getBDcts(1), 54321);
    EXPECT_EQ(getBDtrans(1), 77);
    EXPECT_EQ(getBDwaitSupport(1), 3);
    EXPECT_EQ(getBDstatus(1), 0x0B);
    EXPECT_EQ(getBDnoCountry(1), 10);
    EXPECT_TRUE(reportedErrors().empty());

    setBDnoCountry(1, 11);
    EXPECT_EQ(getBDnoCountry(1), 10);
    EXPECT_EQ(reportedErrors(), Errors{"国番号(setBDnoCountry)\n"});
}

TEST_F(BaseTableTest, IndicesAreCheckedInArgumentOrderWithTheirDefaults) {
    // The scenario has 6 bases: 5 is the last one reachable.
    EXPECT_EQ(getBDstatus(5), 0);
    EXPECT_TRUE(reportedErrors().empty());

    EXPECT_EQ(getBDstatus(6), 0);
    EXPECT_EQ(getBDwaitSupport(6), 8);
    EXPECT_EQ(pgetBDnameBase(0xFFFF), nullptr);
    // The base is reported, the building then not checked; the kind out of range is the byte 0.
    EXPECT_EQ(kindByte(getBdDkind(6, 8)), 0);
    EXPECT_EQ(kindByte(getBdDkind(0, 8)), 0);
    EXPECT_EQ(checkBdDrepair(0, 8), 1);
    EXPECT_EQ(checkBdDfortress(0, 8), 1);
    EXPECT_EQ(searchBdDkind(6, BuildingKind::Port), kNoBuilding);
    EXPECT_EQ(getBDnode(0, 6), 0);
    EXPECT_EQ(checkBDnodeRoad(0, 6), 0);
    setBdDendurance(0, 9, 1);
    EXPECT_EQ(reportedErrors(), (Errors{
                                    "基地番号(getBDstatus)\n",
                                    "基地番号(getBDwaitSupport)\n",
                                    "基地番号(pgetBDnameBase)\n",
                                    "基地番号(getBdDkind)\n",
                                    "建物番号(getBdDkind)\n",
                                    "建物番号(checkBdDrepair)\n",
                                    "建物番号(checkBdDfortress)\n",
                                    "基地番号(searchBdDkind)\n",
                                    "ノードインデックス(getBDnode)\n",
                                    "ノードインデックス(checkBDnodeRoad)\n",
                                    "建物番号(setBdDendurance)\n",
                                }));
    EXPECT_EQ(getBdDendurance(0, 7), 0);
}

TEST_F(BaseTableTest, StatusAndRepairSettingShareOneByteWithoutDisturbingEachOther) {
    // value given to setBdDrepair -> what checkBdDrepair reports
    const struct {
        BYTE value;
        BYTE check;
    } cases[] = {{0, 2}, {1, 0}, {200, 0}};
    for (const auto& c : cases) {
        setBdDrepair(0, 2, c.value);
        EXPECT_EQ(checkBdDrepair(0, 2), c.check) << int(c.value);
        EXPECT_EQ(getBdDstatus(0, 2), 2);
        EXPECT_EQ(checkBdDenter(0, 2), 1);
    }
    setBdDrepair(0, 2, 0);
    setBdDstatus(0, 2, 1);
    EXPECT_EQ(getBdDstatus(0, 2), 1);
    EXPECT_EQ(checkBdDenter(0, 2), 0);
    EXPECT_EQ(checkBdDexisntece(0, 2), 1);
    EXPECT_EQ(checkBdDrepair(0, 2), 2);
    // A status too wide for its six bits does not reach the repair setting.
    setBdDstatus(0, 2, 0xC2);
    EXPECT_EQ(getBdDstatus(0, 2), 2);
    EXPECT_EQ(checkBdDrepair(0, 2), 2);
    setBdDstatus(0, 2, 0);
    EXPECT_EQ(checkBdDexisntece(0, 2), 0);
    EXPECT_EQ(checkBdDrepair(0, 2), 2);
    resetBdDrepair(0, 2);
    EXPECT_EQ(checkBdDrepair(0, 2), 1);
    EXPECT_EQ(getBdDstatus(0, 2), 0);
}

TEST_F(BaseTableTest, EnduranceAndFortressAreKeptInStepsOfFifty) {
    EXPECT_EQ(getBdDmaxEndu(0, 0), 400);
    EXPECT_EQ(getBdDendurance(0, 0), 400);
    EXPECT_EQ(getBdDnoNormal(0, 0), 1);
    setBdDmaxEndu(0, 0, 449);
    EXPECT_EQ(getBdDmaxEndu(0, 0), 400);
    // One byte of steps cannot hold more than 12,750; the setter must not wrap to a small value.
    setBdDmaxEndu(0, 0, 12800);
    EXPECT_EQ(getBdDmaxEndu(0, 0), 12750);

    // value stored -> levels, value read back, pending-work check
    const struct {
        int value;
        std::int16_t levels;
        int readBack;
        BYTE check;
    } cases[] = {
        {149, 2, 100, 0}, {50, 1, 50, 0},      {49, 0, 0, 1},
        {-49, 0, 0, 1},   {-149, -2, -100, 2}, {-350, -7, -350, 2},
    };
    for (const auto& c : cases) {
        setBdDfortressValue(0, 1, c.value);
        EXPECT_EQ(getBdDfortress(0, 1), c.levels) << c.value;
        EXPECT_EQ(getBdDfortressValue(0, 1), c.readBack) << c.value;
        EXPECT_EQ(checkBdDfortress(0, 1), c.check) << c.value;
    }
    resetBdDfortress(0, 1);
    EXPECT_EQ(getBdDfortress(0, 1), 0);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(BaseTableTest, PointsFollowTheFactorysState) {
    // Base 0: 800 points, factory at 250 of 1,000. Base 1: its factory has no maximum, which must
    // not be divided by. Base 2 has no factory.
    EXPECT_EQ(getBDpoint(0), 200);
    EXPECT_EQ(getBDpoint(1), 600);
    EXPECT_EQ(getBDpoint(2), 300);
    setBdDendurance(0, 3, 1000);
    EXPECT_EQ(getBDpoint(0), 800);
    setBdDendurance(0, 3, 0);
    EXPECT_EQ(getBDpoint(0), 0);
    // A factory that no longer stands does not count.
    setBdDstatus(0, 3, 0);
    EXPECT_EQ(getBDpoint(0), 800);
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(BaseTableTest, ScoutingStrengthComesFromAStandingRadar) {
    compBDstrScout(0);
    EXPECT_EQ(getBDstrScout(0), 200);
    // Base 1's radar stands but is destroyed: it is counted, yet scouts as a base without one.
    EXPECT_EQ(checkBdDbreak(1, 1), 1);
    EXPECT_EQ(checkBdDbreak(0, 4), 0);
    compBDstrScout(1);
    EXPECT_EQ(getBDstrScout(1), 50);
    setBdDendurance(1, 1, 10);
    EXPECT_EQ(getBDstrScout(1), 200);
    compBDstrScout(2);
    EXPECT_EQ(getBDstrScout(2), 50);
    setBdDstatus(0, 4, 1);
    compBDstrScout(0);
    EXPECT_EQ(getBDstrScout(0), 50);
}

TEST_F(BaseTableTest, PortAndAirfieldServeAboveAQuarterOfTheirMaximum) {
    // base -> checkBDstayPort, checkEnablePort, checkEnableAirport
    const struct {
        WORD base;
        BYTE stay, port, airport;
    } cases[] = {
        {0, 0, 1, 1}, // intact port and airfield
        {1, 1, 0, 0}, // port at exactly a quarter (125 of 500); no airfield
        {3, 2, 0, 0}, // its port does not stand
        {4, 2, 0, 0}, // no buildings
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkBDstayPort(c.base), c.stay) << c.base;
        EXPECT_EQ(checkEnablePort(c.base), c.port) << c.base;
        EXPECT_EQ(checkEnableAirport(c.base), c.airport) << c.base;
    }
    setBdDendurance(1, 0, 126);
    EXPECT_EQ(checkBDstayPort(1), 0);
    EXPECT_TRUE(reportedErrors().empty());

    // A base that is not there has no port to stay in.
    EXPECT_EQ(checkBDstayPort(6), 2);
    EXPECT_EQ(checkEnablePort(6), 0);
    EXPECT_EQ(reportedErrors(), (Errors{"基地番号(checkBDstayPort)\n", "基地番号(checkEnablePort)\n"}));
}

TEST_F(BaseTableTest, PositionSearchCoversTwoByTwoCellsOfBasesInPlay) {
    // Bases 2 and 3 both stand at (119, 39); base 2 is out of play, so base 3 answers (as 4).
    const struct {
        WORD x, y;
        WORD found;
    } cases[] = {
        {0x8000 + 120, 40, 4}, {119, 39, 4},  {120 | 0x8000, 40 | 0x8000, 4},
        {121, 40, 0},          {118, 39, 0},  {119, 41, 0},
        {612, 150, 1},         {613, 151, 1}, {700, 201, 2},
        {300, 300, 5},
    };
    for (const auto& c : cases) {
        const WORD point[2] = {c.x, c.y};
        EXPECT_EQ(searchBDposition(point), c.found) << c.x << "," << c.y;
    }
}

TEST_F(BaseTableTest, BuildingSearchesFindTheFirstStandingMatch) {
    EXPECT_EQ(searchBdDkind(0, BuildingKind::Factory), 3);
    EXPECT_EQ(searchBdDkind(0, BuildingKind::City), kNoBuilding);
    EXPECT_EQ(searchBdDkind2(0), 2);
    EXPECT_EQ(searchBdDkind2(3), kNoBuilding); // its port does not stand
    const BYTE onPort[2] = {30, 14};
    const BYTE beside[2] = {31, 14};
    EXPECT_EQ(searchBdDposition(0, onPort), 3);
    EXPECT_EQ(searchBdDposition(0, beside), 0);
    setBdDstatus(0, 2, 0);
    EXPECT_EQ(searchBdDposition(0, onPort), 0);
    EXPECT_EQ(searchBdDkind2(0), kNoBuilding);

    const BYTE cell[2] = {3, 4};
    setBdDposition(0, 1, cell);
    BYTE back[2] = {};
    getBdDposition(0, 1, back);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[1], 4);
    EXPECT_EQ(searchBdDposition(0, cell), 2);
}

TEST_F(BaseTableTest, BuildingNamesByKind) {
    const char* const names[] = {"基地司令部", "飛行場", "港湾施設", "基地砲台",   "電探施設", "都市", "首都",
                                 "工場",       "工場",   "工場",     "燃料タンク", "基地砲台", "閘門", ""};
    for (BYTE kind = 0; kind < 14; ++kind) {
        // The kind has no setter: load a table that holds it.
        auto table = qorv::test::makeBaseTable(kTinyBases);
        table[kBaseHeadSize + 1] = kind;
        qorv::test::writeBytes(scratch("kinds.bdt"), table);
        ASSERT_EQ(qorv::test::loadWith(scratch("kinds.bdt"), loadBaseData), 1);
        char out[16];
        std::memset(out, 'x', sizeof out);
        getBdDsName(0, 0, out);
        EXPECT_EQ(cp932ToUtf8(out), names[kind]) << int(kind);
    }
    // Past the base's eight buildings: the range is reported and the name is empty.
    const qorv::test::ExpectedErrorBoxes expected;
    char out[16] = "x";
    getBdDsName(0, 8, out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(expected.texts(), std::vector<std::string>{"ERROR:建物番号(getBdDsName)\n\n"});
}

TEST_F(BaseTableTest, CopyMovesTheMapAndAllBuildingsOnly) {
    copyBdD(4, 0);
    EXPECT_EQ(getBDnoMap(4), 1);
    for (WORD b = 0; b < 8; ++b) {
        EXPECT_EQ(getBdDkind(4, b), getBdDkind(0, b));
        EXPECT_EQ(getBdDendurance(4, b), getBdDendurance(0, b));
        EXPECT_EQ(getBdDstatus(4, b), getBdDstatus(0, b));
    }
    EXPECT_EQ(getBDnoCountry(4), 10);
    EXPECT_EQ(text(pgetBDnameBase(4), 16), "無人環礁");
    EXPECT_EQ(getBDpoint(4), 0); // points are the head's: the copied factory scales nothing
}

TEST_F(BaseTableTest, RawBlockIsTheLiveBasesAndShortFilesChangeNothing) {
    EXPECT_EQ(sizeBaseData(), 6u * 153u);
    setBDcts(2, 4242);
    const auto saved = qorv::test::saveWith(scratch("bdt.bin"), saveBaseData);
    ASSERT_EQ(saved.size(), sizeBaseData());
    auto expected = qorv::test::makeBaseTable(kTinyBases);
    expected[2 * kBaseRecordSize + 28] = 4242 & 0xFF;
    expected[2 * kBaseRecordSize + 29] = 4242 >> 8;
    EXPECT_EQ(saved, expected);

    auto shortFile = saved;
    shortFile.pop_back();
    qorv::test::writeBytes(scratch("short.bin"), shortFile);
    setBDcts(2, 1);
    EXPECT_EQ(qorv::test::loadWith(scratch("short.bin"), loadBaseData), 0);
    EXPECT_EQ(getBDcts(2), 1);
    ASSERT_EQ(qorv::test::loadWith(scratch("bdt.bin"), loadBaseData), 1);
    EXPECT_EQ(getBDcts(2), 4242);
}

// What one day of fortification work changes: the building's pending levels, maximum and
// endurance, and its owner's c-points.
struct FortState {
    int fortress;
    WORD maximum, endurance;
    DWORD points;
    bool operator==(const FortState&) const = default;
};

void PrintTo(const FortState& s, std::ostream* os) {
    *os << "{fortress " << s.fortress << ", " << s.maximum << "/" << s.endurance << ", P " << s.points << "}";
}

// Fortification work paid from the owners' c-points.
class FortificationTest : public BaseTableTest {
  protected:
    void SetUp() override {
        BaseTableTest::SetUp();
        // Base 0's factory is damaged in the fixture, which would hold up everything after it.
        setBdDendurance(0, 3, 1000);
        setBdDmaxEndu(0, 1, 400);
        setBdDendurance(0, 1, 400);
    }
    using State = FortState;
    static State state(WORD base, WORD b, WORD country) {
        return {getBdDfortress(base, b), getBdDmaxEndu(base, b), getBdDendurance(base, b),
                getCDcPoint(country)};
    }
};

TEST_F(FortificationTest, EachDayBuildsOneLevelWhileTheOwnerCanPay) {
    setBdDfortress(0, 1, 3);
    setCDcPoint(0, 120);
    EXPECT_EQ(stepBDrepair(0), 1);
    EXPECT_EQ(state(0, 1, 0), (State{2, 450, 450, 70}));
    EXPECT_EQ(stepBDrepair(0), 1);
    EXPECT_EQ(state(0, 1, 0), (State{1, 500, 500, 20}));
    EXPECT_EQ(stepBDrepair(0), 0);
    EXPECT_EQ(state(0, 1, 0), (State{1, 500, 500, 20}));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(FortificationTest, RemovalTakesEveryLevelAtOnceWithARefundPerFive) {
    // fortress, maximum, endurance, points before -> after
    const struct {
        std::int16_t fortress;
        WORD maximum, endurance;
        DWORD points;
        State after;
    } cases[] = {
        {-7, 600, 600, 0, {0, 250, 250, 100}},
        {-4, 600, 600, 30, {0, 400, 400, 30}},
        {-10, 600, 600, 999950, {0, 100, 100, 999999}}, // the points stop at 999,999
        {-300, 600, 600, 0, {0, 0, 0, 6000}},           // more levels than the building has: bare
    };
    for (const auto& c : cases) {
        setBdDfortress(0, 1, c.fortress);
        setBdDmaxEndu(0, 1, c.maximum);
        setBdDendurance(0, 1, c.endurance);
        setCDcPoint(0, c.points);
        EXPECT_EQ(stepBDrepair(0), 1) << c.fortress;
        EXPECT_EQ(state(0, 1, 0), c.after) << c.fortress;
    }
}

TEST_F(FortificationTest, LevelsStopAtTheLargestMaximum) {
    setBdDmaxEndu(0, 1, 12750);
    setBdDendurance(0, 1, 12750);
    setBdDfortress(0, 1, 2);
    setCDcPoint(0, 500);
    EXPECT_EQ(stepBDrepair(0), 1);
    EXPECT_EQ(state(0, 1, 0), (State{1, 12750, 12750, 450}));

    // A building without a maximum takes the payment and the level but gains nothing.
    setBdDmaxEndu(0, 1, 0);
    setBdDendurance(0, 1, 0);
    EXPECT_EQ(stepBDrepair(0), 1);
    EXPECT_EQ(state(0, 1, 0), (State{0, 0, 0, 400}));
}

TEST_F(FortificationTest, ADamagedBuildingHoldsUpTheRestOfItsBase) {
    setBdDfortress(0, 1, -5);
    setBdDendurance(0, 1, 399);
    setBdDfortress(0, 4, 1);
    setCDcPoint(0, 1000);
    EXPECT_EQ(stepBDrepair(0), 0);
    EXPECT_EQ(state(0, 1, 0), (State{-5, 400, 399, 1000}));
    EXPECT_EQ(state(0, 4, 0), (State{1, 200, 200, 1000}));

    // Work that is stopped or set to the other mode is passed over.
    setBdDrepair(0, 1, 1);
    EXPECT_EQ(stepBDrepair(0), 1);
    EXPECT_EQ(state(0, 4, 0), (State{0, 250, 250, 950}));
    setBdDrepair(0, 1, 0);
    setBdDfortress(0, 4, 1);
    EXPECT_EQ(stepBDrepair(0), 1);
    EXPECT_EQ(state(0, 4, 0), (State{0, 300, 300, 900}));
}

TEST_F(FortificationTest, AnOwnerlessBaseHasNoOneToPay) {
    copyBdD(4, 0);
    setBdDfortress(4, 1, 1);
    EXPECT_EQ(stepBDrepair(4), 0);
    EXPECT_EQ(getBdDfortress(4, 1), 1);
    EXPECT_EQ(getBdDmaxEndu(4, 1), 400);
    EXPECT_TRUE(reportedErrors().empty());
}

// Building placement on a base's battle map. Terrain 5 allows landing; the map is of set 0 unless a
// case says otherwise.
class PlacementTest : public qorv::test::TacMapTest {
  protected:
    void SetUp() override {
        TacMapTest::SetUp();
        std::array<std::uint16_t, 80> flags{};
        flags[5] = 0x0010;
        qorv::test::writeLandFile(scratch(""), std::vector<std::array<std::uint16_t, 80>>(8, flags));
        setUDdayStep(4); // a day battle
    }
    void load(const qorv::test::TacMapSpec& map) {
        qorv::test::writeTacMapFile(scratch(""), {map});
        loadTacMap(0);
        qorv::test::freshHeadless();
    }
    static std::pair<int, int> cellOf(WORD base, WORD b) {
        BYTE cell[2] = {};
        getBdDposition(base, b, cell);
        return {cell[0], cell[1]};
    }
};

TEST_F(PlacementTest, BuildingsTakeTheirKindsCellsInScanOrder) {
    // Base 0: 0 headquarters, 1 airfield, 2 port, 3 factory, 4 radar.
    qorv::test::TacMapSpec map;
    map.set(40, 2, 49); // port: first in scan order, so it gets the port
    map.set(5, 3, 48);  // a second port cell: cleared to ground
    map.set(7, 7, 52);  // airfield
    map.set(8, 8, 57);  // no building kind in this set: left alone
    map.set(9, 9, 60);  // a battery, which the base does not have
    map.set(12, 40, 55);
    map.set(13, 41, 53);
    map.set(20, 20, 47); // not a building code
    load(map);

    placeBdD(0);
    EXPECT_EQ(cellOf(0, 2), std::make_pair(40, 2));
    EXPECT_EQ(cellOf(0, 1), std::make_pair(7, 7));
    EXPECT_EQ(cellOf(0, 0), std::make_pair(12, 40));
    EXPECT_EQ(cellOf(0, 4), std::make_pair(13, 41));
    EXPECT_EQ(getMCcode(40, 2), 49);
    EXPECT_EQ(getMCcode(5, 3), 2);
    EXPECT_EQ(getMCcode(8, 8), 57);
    EXPECT_EQ(getMCcode(9, 9), 2);
    EXPECT_EQ(getMCcode(20, 20), 47);
    // The factory has no cell on this map: it is gone, its repair setting kept.
    for (WORD b : {0, 1, 2, 4})
        EXPECT_EQ(checkBdDenter(0, b), 1) << b;
    EXPECT_EQ(getBdDstatus(0, 3), 0);
    EXPECT_EQ(cellOf(0, 3), std::make_pair(40, 16));
    EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(PlacementTest, ClearedCellsBecomeTheGroundOfTheirSet) {
    // terrain set, code of a port cell in that set, the plain ground it clears to
    const struct {
        WORD set;
        BYTE portCode;
        BYTE ground;
    } cases[] = {{0, 48, 2}, {1, 51, 1}, {2, 61, 1}, {3, 48, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        qorv::test::TacMapSpec map;
        map.terrainSet = c.set;
        map.set(1, 1, c.portCode);
        map.set(2, 2, c.portCode);
        load(map);
        // Base 1 has one port; its second cell has no building left for it.
        setBdDstatus(1, 0, 2);
        placeBdD(1);
        EXPECT_EQ(cellOf(1, 0), std::make_pair(1, 1));
        EXPECT_EQ(getMCcode(2, 2), c.ground);
    }
    // Code 48 holds no building in set 2.
    qorv::test::TacMapSpec map;
    map.terrainSet = 2;
    map.set(1, 1, 48);
    load(map);
    placeBdD(1);
    EXPECT_EQ(getMCcode(1, 1), 48);
    EXPECT_EQ(getBdDstatus(1, 0), 0);
}

TEST_F(PlacementTest, LandingCellsMarkTheirNeighboursAwayFromTheEdges) {
    qorv::test::TacMapSpec map;
    map.set(10, 10, 5);
    map.set(1, 20, 5);  // the neighbour at x 0 is not marked
    map.set(62, 30, 5); // nor the one at x 63
    map.set(30, 1, 5);
    map.set(40, 62, 5);
    load(map);
    placeBdD(0);

    std::vector<std::pair<int, int>> marked;
    for (WORD y = 0; y < 64; ++y)
        for (WORD x = 0; x < 64; ++x)
            if (checkMClanding(x, y)) marked.emplace_back(x, y);
    // In scan order, row by row.
    const std::vector<std::pair<int, int>> expected = {
        {29, 1}, {31, 1}, {30, 2},  {10, 9},  {9, 10},  {11, 10}, {10, 11}, {1, 19},
        {2, 20}, {1, 21}, {62, 29}, {61, 30}, {62, 31}, {40, 61}, {39, 62}, {41, 62},
    };
    EXPECT_EQ(marked, expected);
}

TEST_F(PlacementTest, AMapThatDidNotLoadLeavesTheBaseAlone) {
    // A damaged map (terrain set 4) is refused at load; the base must not lose its buildings to it.
    qorv::test::TacMapSpec map;
    map.terrainSet = 4;
    map.set(1, 1, 48);
    qorv::test::writeTacMapFile(scratch(""), {map});
    loadTacMap(0);
    ASSERT_EQ(reportedErrors(), Errors{"TACMAP.KTQ: 戦闘マップが読めません\n"});
    qorv::test::freshHeadless();
    placeBdD(0);
    EXPECT_TRUE(reportedErrors().empty());
    for (WORD b = 0; b < 5; ++b)
        EXPECT_EQ(checkBdDenter(0, b), 1) << b;
}

} // namespace
