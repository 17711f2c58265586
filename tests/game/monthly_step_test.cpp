// The monthly step over the tiny campaign (income, reservists, technology and its developments,
// unit types, peacetime confidence, the stock refill), and the technology news dialog: closing by
// itself, by its button, and sharing the button bitmap with a second dialog open at once.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/base_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/movement_map.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "game/day_step.h"
#include "game/monthly_step.h"
#include "platform/gdi/objects.h"
#include "shell/bitmap_files.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/shared_bitmaps.h"
#include "shell/startup.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"
#include "support/day_fixture.h"
#include "support/dialog_fixture.h"

namespace {

using namespace qorv::test::campaign_unit;
using qorv::test::reportedErrors;

// Base indexes used by the tests below. In the refill tests this base's stock is left unchanged,
// kGrey's is refilled once it stops waiting for support, and kAtoll's runs up to the stock limit.
constexpr WORD kHome = 0;
constexpr WORD kGrey = 1;
constexpr WORD kAtoll = 4;

using MonthlyStepTest = qorv::test::TinyDayTest;

TEST_F(MonthlyStepTest, IncomeComesFromTheReachedBasesByTheMPointsAndGermanyDoublesItsOwnFirst) {
    // Countries are indexed as in the table comment below: Japan 0, America 1, Britain 2, Germany
    // 3.
    setCDstatus(3, 1);
    setCDmPoint(3, 50);
    setCDmPoint(1, 50);
    const DWORD germany = listBDreachable(3, 1);
    const DWORD america = listBDreachable(1, 1);
    ASSERT_GT(germany, 0u);
    ASSERT_GT(america, 0u);
    const std::array<DWORD, 4> before = {getCDcPoint(0), getCDcPoint(1), getCDcPoint(2), getCDcPoint(3)};
    runMonthlyStep();
    // Germany's reachable-base income is doubled and then scaled by 50 m-points out of 100: 40
    // reachable becomes 80 and then 40, a gain equal to the reachable count.
    EXPECT_EQ(getCDcPoint(3) - before[3], germany) << "doubled, then halved by 50 m-points";
    EXPECT_EQ(getCDcPoint(1) - before[1], america * 50 / 100);
    // Japan's m-points are left as the campaign sets them, so the expected value is worked out
    // from them.
    EXPECT_EQ(getCDcPoint(0) - before[0], listBDreachable(0, 1) * getCDmPoint(0) / 100);
    EXPECT_EQ(getCDprofPoint(1), getCDfPoint(1));
}

TEST_F(MonthlyStepTest, ReservistsGrowByTheCountrysRateUpToTheLimit) {
    setCDreservist(1, 1000);
    setCDreservist(2, 999000);
    runMonthlyStep();
    // Growth is 300 × 100 × m-points / 99 in integer arithmetic. With 33 m-points the gain is
    // 10000, so 1000 becomes 11000.
    EXPECT_EQ(getCDreservist(1), 1000u + 300u * 100u * getCDmPoint(1) / 99u);
    // 999000 plus any month's growth stops at 999999.
    EXPECT_EQ(getCDreservist(2), 999999u);
}

TEST_F(MonthlyStepTest, TheAllianceSituationFollowsThePlayersAllies) {
    struct Case {
        BYTE r1, r2, r3;
        int situation;
    };
    for (const Case& c :
         {Case{0, 0, 1, 3}, Case{1, 0, 0, 1}, Case{0, 1, 0, 2}, Case{0, 1, 1, 1}, Case{1, 1, 3, 0}}) {
        // Only relations are set and the step is not run, so the situation depends on the player's
        // relations to countries 1 to 3 alone.
        relation(0, 1, c.r1);
        relation(0, 2, c.r2);
        relation(0, 3, c.r3);
        EXPECT_EQ(getAllianceSituation(), c.situation) << int{c.r1} << int{c.r2} << int{c.r3};
    }
}

// A month's technology points by the player's alliance situation (0-3, getAllianceSituation) and
// major power (Japan, America, Britain, Germany, the Soviet Union): in every phase but 3, and in
// phase 3, whose campaign presses every power's research harder.
using GainsBySituation = std::array<std::array<int, 5>, 4>;
constexpr GainsBySituation kUsualGains = {{
    {6, 10, 8, 12, 10},
    {7, 10, 9, 12, 10},
    {10, 12, 10, 15, 10},
    {8, 11, 11, 15, 10},
}};
constexpr GainsBySituation kPhase3Gains = {{
    {6, 12, 10, 15, 10},
    {7, 12, 11, 15, 10},
    {10, 15, 13, 18, 10},
    {8, 14, 12, 18, 10},
}};
// Phase 1 with no ally of the player's: Japan 6, America 10, Britain 8, Germany 12, the Soviet
// Union 10.
constexpr std::array<int, 5> kGainAlone = kUsualGains[0];

TEST_F(MonthlyStepTest, TechnologyPointsRiseByTheTableAndStopAt3000) {
    setCDstatus(3, 1);
    setCDsPoint(3, 2995);
    setCDsPoint(2, 100);
    setCDsPoint(1, 100);
    setUDfGlobal(ProgressFlag::FleetLeadersLost); // America's research doubled
    setUDfGlobal(ProgressFlag::DiscSeenByEnemy);
    // Germany: 2995 + 12 = 3007, held at 3000. Britain: 100 + 8. America, with both flags set: 100
    // + 2 × 10 + 16 = 136.
    runMonthlyStep();
    // Phase 1, nobody allied with the player: situation 0.
    EXPECT_EQ(getCDsPoint(3), 3000);
    EXPECT_EQ(getCDsPoint(2), 100 + kGainAlone[2]);
    EXPECT_EQ(getCDsPoint(1), 100 + 2 * kGainAlone[1] + 16);
    // Every phase's gains, by situation and power: phase 3 has its own block.
    for (std::size_t phase = 0; phase < kTechGainTable.size(); ++phase)
        for (std::size_t situation = 0; situation < 4; ++situation)
            for (std::size_t power = 0; power < 5; ++power)
                EXPECT_EQ(kTechGainTable[phase][situation][power],
                          (phase == 3 ? kPhase3Gains : kUsualGains)[situation][power])
                    << "phase " << phase << ", situation " << situation << ", power " << power;
}

TEST_F(MonthlyStepTest, TheImprovedFuzeCanFollowTheFirstInTheSameMonth) {
    // Clearing the fuze bit and setting the points decide whether the fuze is developed this
    // month.
    bresetCDstatus2(0, 0x80);
    // 795 + 6 = 801 in one month gives Japan the fuze and also its improved form.
    setCDsPoint(0, 795);
    bresetCDstatus2(1, 0x80);
    setCDsPoint(1, 400);
    runMonthlyStep();
    EXPECT_EQ(checkCDvt(0), 1);
    EXPECT_EQ(checkUDfGlobal(improvedFuzeFlag(0)), 1);
    EXPECT_EQ(checkCDvt(1), 0) << "America has not reached 450 yet";
    EXPECT_EQ(checkUDfGlobal(improvedFuzeFlag(1)), 0);
}

TEST_F(MonthlyStepTest, DevelopmentsSetTheirBitsAtTheirThresholds) {
    struct Case {
        WORD country, points, bit;
        bool set;
    };
    const Case cases[] = {
        {0, 400, 0x20, true}, {0, 390, 0x20, false}, {0, 500, 0x04, true},   {1, 330, 0x04, false},
        {2, 800, 0x02, true}, {2, 790, 0x02, false}, {0, 1000, 0x100, true}, {1, 2990, 0x100, false},
    };
    for (const Case& c : cases) {
        bresetCDstatus2(c.country, c.bit);
        // The month's gain is taken off first, so the step lands exactly on the listed value:
        // Japan 394 + 6 = 400 sets 0x20, while 384 + 6 = 390 does not.
        setCDsPoint(c.country, static_cast<WORD>(c.points - kGainAlone[c.country]));
        runMonthlyStep();
        EXPECT_EQ((getCDstatus2(c.country) & c.bit) != 0, c.set)
            << "country " << c.country << " at " << c.points << " bit " << c.bit;
    }
}

TEST_F(MonthlyStepTest, TheBaseRadarStandsUpTheRadarBuildingsOfTheCountrysBases) {
    bresetCDstatus2(0, 0x40);
    setCDsPoint(0, 360);
    // Building 4 at status 1 is a radar that is not yet standing; the development raises it to 2.
    setBdDstatus(kHome, 4, 1); // the radar, not yet standing
    compBDstrScout(kHome);
    ASSERT_EQ(getBDstrScout(kHome), 50);
    // 360 + 6 = 366 points is enough for the base radar.
    runMonthlyStep();
    EXPECT_EQ(checkCDleader(0), 1);
    EXPECT_EQ(getBdDstatus(kHome, 4), 2);
    // With the radar standing, the recomputed scout range goes from 50 to 200.
    EXPECT_EQ(getBDstrScout(kHome), 200);
}

TEST_F(MonthlyStepTest, TheRayDeviceNeedsGermanysFriendshipAndResearch) {
    setCDstatus(3, 1);
    struct Case {
        BYTE relation;
        WORD germanPoints;
        signed char confidence;
        bool set;
    };
    // The first case meets every condition; each of the others misses one of them: relation 1,
    // German points 1400 or confidence 89.
    for (const Case& c : {Case{0, 1500, 90, true}, Case{1, 1500, 90, false}, Case{0, 1400, 90, false},
                          Case{0, 1500, 89, false}}) {
        relation(0, 3, c.relation);
        bresetCDstatus2(0, 0x01);
        setCDsPoint(0, 2500);
        setCDsPoint(3, c.germanPoints); // read before Germany researches this month
        setCDconf(3, 0, c.confidence);
        runMonthlyStep();
        EXPECT_EQ((getCDstatus2(0) & 0x01) != 0, c.set) << int{c.relation} << " " << c.germanPoints;
    }
}

TEST_F(MonthlyStepTest, UnitTypesBecomeUsableAndKnownWhenTheirCountryIsAnAlly) {
    resetUDfUseableUnit(kBattleship);
    resetUDfUseableUnit(kUsBattleship);
    resetUDfUseableUnit(kUkInfantry);
    relation(0, 2, 0);
    // Set 100 above America's points, so this type's entry point is out of reach this month.
    setUDnEnter(kUsBattleship, getCDsPoint(1) + 100); // America has not reached it yet
    runMonthlyStep();
    EXPECT_EQ(checkUDfUseableUnit(kBattleship), 1);
    EXPECT_EQ(checkUDfInfoUnit(kBattleship), 1);
    EXPECT_EQ(checkUDfUseableUnit(kUsBattleship), 0);
    // Lowering the entry point to 0 makes the type usable on the next step.
    setUDnEnter(kUsBattleship, 0);
    runMonthlyStep();
    EXPECT_EQ(checkUDfUseableUnit(kUsBattleship), 1);
    EXPECT_EQ(checkUDfInfoUnit(kUsBattleship), 0) << "America is no ally";
    EXPECT_EQ(checkUDfUseableUnit(kUkInfantry), 1);
    // relation(0, 2, 0) above made Britain the player's ally, so its unit types also become known.
    EXPECT_EQ(checkUDfInfoUnit(kUkInfantry), 1) << "Britain is";
}

TEST_F(MonthlyStepTest, ConfidenceFallsInPeacetimeOnlyWhileNobodyFightsThePlayer) {
    setUDfGlobal(ProgressFlag::PeaceWearsConfidence);
    setCDconf(1, 0, -95);
    setCDconf(2, 0, 25);
    runMonthlyStep();
    // 25 falls by 10 to 15, while -95 stops at -99.
    EXPECT_EQ(getCDconf(1, 0), -99);
    EXPECT_EQ(getCDconf(2, 0), 15);
    // Once a country fights the player, confidence holds where it was.
    relation(0, 1, 3);
    runMonthlyStep();
    EXPECT_EQ(getCDconf(2, 0), 15);
}

TEST_F(MonthlyStepTest, BasesAreRefilledUnlessTheyWaitForSupportOrArePlayers) {
    setBDcts(kHome, 100);
    setBDcts(kGrey, 100);
    // 59990 plus any refill is held at 60000.
    setBDcts(kAtoll, 59990);
    setBDwaitSupport(kGrey, 1);
    runMonthlyStep();
    EXPECT_EQ(getBDcts(kHome), 100);
    EXPECT_EQ(getBDcts(kGrey), 100);
    EXPECT_EQ(getBDcts(kAtoll), 60000);
    setBDwaitSupport(kGrey, 0);
    runMonthlyStep();
    // The refill adds 500 to 1000 to a stock of 100.
    EXPECT_GE(getBDcts(kGrey), 600);
    EXPECT_LE(getBDcts(kGrey), 1100);
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(MonthlyStepTest, ADockDoublesTheRefill) {
    const struct {
        BYTE status;
        WORD least, most;
    } kCases[] = {{0x01, 500, 1000}, {0x01 | kBaseStatusDock, 1000, 2000}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.status);
        setBDstatus(kGrey, c.status);
        // Twenty seeds give a spread of random draws; the stock is emptied before each draw so
        // that each result is the refill alone.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            setRandomSeed(seed);
            setBDcts(kGrey, 0);
            setBDwaitSupport(kGrey, 0);
            runMonthlyStep();
            EXPECT_GE(getBDcts(kGrey), c.least);
            EXPECT_LE(getBDcts(kGrey), c.most);
        }
    }
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{});
}

TEST_F(MonthlyStepTest, TheMonthlyStepRunsOnTheFirstAfterTheDateIsStored) {
    // The stored date is the last day of December, so the next day step moves to 1 January and
    // runs the monthly step.
    GameDate d{16, 12, 31, 6, 0, 0};
    setUDdate(&d);
    setCDsPoint(3, 0);
    setBDcts(kGrey, 100);
    ASSERT_EQ(runDayStep(), 0);
    EXPECT_GT(getBDcts(kGrey), 100) << "refilled on 1 January";
    // Each of these later steps lands on a day other than the 1st, so the stock must stay where it
    // is.
    runDayStep();
    const WORD stock = getBDcts(kGrey);
    runDayStep();
    EXPECT_EQ(getBDcts(kGrey), stock) << "and not on the 2nd";
}

TEST(TechNewsTextTest, EveryCodeHasItsLineAndPicture) {
    struct Case {
        int code;
        const char* text;
        int picture;
    };
    const Case cases[] = {
        {0x100, "噴進弾発射装置が開発されました", 2}, {0x80, "近接信管が開発されました", 1},
        {0x81, "近接信管の性能が向上しました", 1},    {0x40, "基地用電探が開発されました", 0},
        {0x20, "電波探信儀が開発されました", 0},      {4, "電波照準儀が開発されました", 0},
        {2, "電波妨害装置が開発されました", 0},       {1, "怪力線照射装置が開発されました", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932ToUtf8(techNewsText(c.code)), c.text) << c.code;
        EXPECT_EQ(techNewsPicture(c.code), c.picture) << c.code;
    }
}

class TechNewsDialogTest : public qorv::test::GameDialogTest {
  protected:
    void SetUp() override {
        GameDialogTest::SetUp();
        // A button sheet of the resource's size, so that the dialog has a bitmap to share, and a
        // picture strip.
        std::filesystem::create_directories(dataDir() / "res");
        // 72 × 72 matches the button resource's size; the dialog loads this sheet as its shared
        // bitmap.
        writePicture(dataDir() / "res/213.bmp", 72, 72);
        writePicture(dataDir() / "game/NEWWPN.KTQ", 640, 160);
        gNoticeSwitch = 1;
        // The program's own resources are looked up by its instance (the fresh state clears it).
        gInstance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000});
    }
    static void writePicture(const std::filesystem::path& path, int width, int height) {
        std::vector<RGBQUAD> colours(256);
        // An 8-bit DIB with a 256-entry palette in which every pixel uses colour index 3.
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(width * height), 3);
        const auto dib = makePackedDIB(width, height, 8, colours, bits);
        const auto bytes = dibFileBytes(*dib);
        qorv::test::writeFileBytes(path, std::string(bytes.begin(), bytes.end()));
    }
    // Null once the dialog has closed.
    static HWND news() { return FindWindowA(kDialogClassName, sj("新兵器開発")); }
};

TEST_F(TechNewsDialogTest, TheNewsClosesItselfAfterTheMessageWaitWithoutPause) {
    setStrMessPause(0);
    // Message speed 0 waits 500 ms and speed 2 waits 3000 ms, measured on the headless clock.
    for (const auto [speed, wait] : {std::array<int, 2>{0, 500}, {2, 3000}}) {
        setStrMessSpeed(speed);
        const auto start = headless().now();
        // Returns only after the dialog has closed, so the time taken is the full wait.
        showTechNews(nullptr, 0x80);
        const auto took = headless().now() - start;
        EXPECT_GE(took, static_cast<std::uint64_t>(wait));
        EXPECT_LT(took, static_cast<std::uint64_t>(wait) + 500);
        EXPECT_EQ(news(), nullptr);
        // Closing the dialog releases its share of the button bitmap.
        EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 0);
    }
}

TEST_F(TechNewsDialogTest, WithPauseItWaitsForItsButton) {
    setStrMessPause(1);
    qorv::test::DialogPlayer player(headless());
    bool seen = false;
    player.then(
        [&] {
            ASSERT_NE(news(), nullptr);
            seen = true;
        },
        10000);
    // Clicks the dialog's button at a point in dialog coordinates.
    player.then([&] { player.click(news(), 208 + 18, 204 + 9); });
    showTechNews(nullptr, 0x40);
    EXPECT_TRUE(seen) << "still open ten seconds on";
    EXPECT_EQ(news(), nullptr);
}

TEST_F(TechNewsDialogTest, NothingIsShownWhileTheNoticesAreOff) {
    gNoticeSwitch = 0;
    setStrMessPause(1);
    const auto start = headless().now();
    showTechNews(nullptr, 0x20);
    // The headless clock does not move at all, so no dialog ran.
    EXPECT_EQ(headless().now(), start);
}

TEST_F(TechNewsDialogTest, TwoDialogsOpenAtOnceShareOneButtonBitmapDeletedWithTheSecond) {
    setStrMessPause(1);
    qorv::test::DialogPlayer player(headless());
    HBITMAP shared = nullptr;
    player.then([&] {
        EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 1);
        // Acquiring and releasing again reads the handle without changing the count of users.
        shared = acquireSharedBitmap(kSmallButtonsBitmap);
        releaseSharedBitmap(kSmallButtonsBitmap);
        // The second news opens over the first and shares its load.
        qorv::test::DialogPlayer inner(headless());
        inner.then([&] {
            EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 2);
            EXPECT_EQ(acquireSharedBitmap(kSmallButtonsBitmap), shared);
            releaseSharedBitmap(kSmallButtonsBitmap);
            // Closes the inner dialog only; news() finds the topmost one.
            PostMessageA(news(), WM_COMMAND, kTechNewsOkId, 0);
        });
        showTechNews(nullptr, 0x20);
        // The inner dialog's release leaves the first dialog's share, and the bitmap is still
        // valid.
        EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 1);
        BITMAP info{};
        EXPECT_NE(GetObjectA(shared, sizeof info, &info), 0) << "the first dialog still draws with it";
        PostMessageA(news(), WM_COMMAND, kTechNewsOkId, 0);
    });
    showTechNews(nullptr, 0x40);
    EXPECT_EQ(sharedBitmapUsers(kSmallButtonsBitmap), 0);
    BITMAP info{};
    // The last release deletes the bitmap, so GetObjectA can no longer read it.
    EXPECT_EQ(GetObjectA(shared, sizeof info, &info), 0) << "deleted with its last user";
}

} // namespace
