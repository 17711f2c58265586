// The storm strikes on the player's fleets and squadrons at sea, with a scripted random source, and
// the report window each hit shows.
#include "strategy/storms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "data/weather_grid.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "support/notice_fixture.h"
#include "support/scripted_random.h"
#include "support/test_env.h"

namespace {

using qorv::test::ScriptedRandom;
namespace unit = qorv::test::campaign_unit;

constexpr WORD kSea[2] = {300, 100};

class StormsTest : public qorv::test::NoticeTest {
  protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // Destroyers and transports ride low enough for a storm; battleships do not.
        setTypeEndurance(unit::kDestroyer, 100);
        setTypeEndurance(unit::kTransport, 100);
        setTypeEndurance(unit::kBattleship, 101);
        fleet_ = newFleetData(0);
        setFDsName(0, fleet_, sj("第二水雷戦隊"));
        const DWORD at = kSea[0] | static_cast<DWORD>(kSea[1]) << 16;
        setFDposition(0, fleet_, &at);
        squadron_ = newCorpsData(0, fleet_);
        storm(kSea[0], kSea[1]);
    }

    static void setTypeEndurance(WORD type, WORD value) {
        BYTE* record = pgetUDrecord(type);
        record[unit_field::kEndurance] = static_cast<BYTE>(value);
        record[unit_field::kEndurance + 1] = static_cast<BYTE>(value >> 8);
    }
    static void storm(int x, int y) { setWeatherCell(x / 10, y / 10, kStormWeather); }

    WORD ship(WORD type, const char* name, WORD hull = 200) {
        const WORD troop = newTroopData(0, squadron_, type);
        std::string bytes = utf8ToCp932(name);
        bytes.resize(20, '\0');
        setTDsName(0, troop, reinterpret_cast<const BYTE*>(bytes.data()));
        setTDendurance(0, troop, 2, hull);
        return troop;
    }

    // Runs the storm step; every report is read and closed with a click where it lies.
    std::vector<std::string> strike() {
        std::vector<std::string> reports;
        StormReportWindow report;
        for (int i = 1; i <= 6; ++i) {
            later(20 * i, [&, this](HWND w) {
                if (w == nullptr || w == main_) return;
                reports.push_back(cp932ToUtf8(report.reportText()));
                const SIZE size = clientSize(w);
                EXPECT_EQ(size.cx, 8 * static_cast<int>(report.reportText().size()) + 16);
                EXPECT_EQ(size.cy, 76);
                clickClient(w, 10, 10);
            });
        }
        runStormEvents(&report, main_, 0);
        platform::pumpReadyMessages();
        headless().clearScheduled();
        return reports;
    }

    WORD fleet_ = 0;
    WORD squadron_ = 0;
};

TEST_F(StormsTest, AFleetInPortIsNeverStruckWhateverTheWeather) {
    ship(unit::kDestroyer, "疾風");
    bsetFDstatus(0, fleet_, kFleetInPort);
    ScriptedRandom random({});
    EXPECT_TRUE(strike().empty());
    EXPECT_TRUE(random.asked().empty());
}

TEST_F(StormsTest, OnlyShipsOfLowEnduranceAtAStormAreDrawnFor) {
    ship(unit::kBattleship, "岩戸");
    ship(unit::kDestroyer, "疾風");
    EXPECT_NE(newTroopData(0, squadron_, unit::kFighter), kNoTroopNumber); // not a ship
    {
        // One draw, for the destroyer alone; it misses.
        ScriptedRandom random({2});
        EXPECT_TRUE(strike().empty());
        EXPECT_EQ(random.asked(), (std::vector<std::pair<int, int>>{{0, 99}}));
    }
    // Fair weather: nothing is drawn.
    clearWeatherGrid();
    ScriptedRandom random({});
    EXPECT_TRUE(strike().empty());
}

TEST_F(StormsTest, OneCandidateGivesOneHitWhenThreeAreDrawn) {
    const WORD hit = ship(unit::kDestroyer, "疾風");
    const WORD spared = ship(unit::kDestroyer, "朝凪");
    // The first ship is a candidate, the second not; three victims are asked for; the one
    // candidate is taken; the damage keeps 19 % off the full hull (200 × 81 / 100 = 162).
    ScriptedRandom random({1, 2, 3, 0, 19});
    const auto reports = strike();
    EXPECT_EQ(reports, (std::vector<std::string>{"「駆逐艦・疾風が嵐により大破」"}));
    EXPECT_EQ(getTDendurance(0, hit, 2), 200 - 162);
    EXPECT_EQ(getTDendurance(0, spared, 2), 200);
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(random.asked()[2], (std::pair<int, int>{1, 3}));
}

TEST_F(StormsTest, VictimsAreDistinctAndARepeatedDrawIsDrawnAgain) {
    const WORD a = ship(unit::kDestroyer, "疾風");
    const WORD b = ship(unit::kDestroyer, "朝凪");
    ship(unit::kDestroyer, "夕凪");
    // All three are candidates; two victims; the second pick repeats the first and is drawn again.
    ScriptedRandom random({0, 0, 1, 2, 2, 2, 1, 10, 10});
    const auto reports = strike();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "「駆逐艦・夕凪が嵐により大破」");
    EXPECT_EQ(reports[1], "「駆逐艦・朝凪が嵐により大破」");
    EXPECT_EQ(getTDendurance(0, a, 2), 200);
    EXPECT_EQ(getTDendurance(0, b, 2), 200 - 180);
    EXPECT_EQ(random.left(), 0u);
}

TEST_F(StormsTest, ATransportIsReportedWithoutItsNameAndASunkShipIsRemovedAfterItsReport) {
    const WORD transport = ship(unit::kTransport, "浜風丸");
    const WORD destroyer = ship(unit::kDestroyer, "疾風", 1);
    // Both candidates, two victims, the transport first; full damage sinks the destroyer (1 × 81 /
    // 100 would leave it afloat, so the draw is 0: all of it).
    ScriptedRandom random({0, 0, 2, 0, 1, 10, 0});
    bool existedAtItsReport = false;
    later(30, [&](HWND) { existedAtItsReport = checkTDexistence(0, destroyer) == 1; });
    const auto reports = strike();
    EXPECT_EQ(reports,
              (std::vector<std::string>{"「輸送船が嵐により大破」", "「駆逐艦・疾風が嵐により沈没」"}));
    EXPECT_TRUE(existedAtItsReport);
    EXPECT_EQ(checkTDexistence(0, destroyer), 0);
    EXPECT_EQ(checkTDexistence(0, transport), 1);
}

TEST_F(StormsTest, AStandAloneSquadronAtSeaIsStruckAndNamedInItsReport) {
    const WORD alone = newCorpsData(0, kCorpsOutsideFleet);
    const DWORD at = 520 | static_cast<DWORD>(210) << 16;
    setCpDposition(0, alone, &at);
    storm(520, 210);
    const WORD troop = newTroopData(0, alone, unit::kDestroyer);
    setTDendurance(0, troop, 2, 100);
    ScriptedRandom random({0, 1, 0, 0});
    StormReportWindow report;
    std::string mover;
    later(20, [&](HWND w) {
        mover = report.moverName();
        clickClient(w, 10, 10);
    });
    runStormEvents(&report, main_, 0);
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(0, alone, name);
    EXPECT_EQ(mover, name);
    EXPECT_EQ(report.mover, alone | kSquadronMover);
    EXPECT_EQ(checkTDexistence(0, troop), 0);
}

// The report over the main window, for a person to look at.
class StormReportGallery : public StormsTest {};

TEST_F(StormReportGallery, IsShownAndPictured) {
    if (!pictures()) QORV_MISSING("the build's data tree is not made");
    ship(unit::kDestroyer, "疾風");
    ScriptedRandom random({0, 1, 0, 5});
    StormReportWindow report;
    bool pictured = false;
    later(20, [&](HWND w) {
        pictured = picture("storm_report");
        clickClient(w, 10, 10);
    });
    runStormEvents(&report, main_, 0);
    EXPECT_TRUE(pictured);
}

} // namespace
