// Repair and refit at a base: what picking a ship starts (a submarine's whole repair after the days
// question, a surface ship's chosen sections), which sections can be chosen, the refit rows offered
// and paid for, and the status a fleet or squadron keeps when nothing was started.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "data/troop_combat.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shipyard/unit_repair.h"
#include "support/campaign_fixture.h"
#include "support/notice_fixture.h"

namespace {

using namespace qorv::test::campaign_unit;
// Every repair call in these tests takes base 0.
constexpr WORD kBase = 0;

// Scripted answers for the stubbed dialogs. The picks are queues taken from the front, while
// sections, refit and yes are returned as set. sectionCalls and questions count the calls, and
// notices keep each notice's text in UTF-8.
struct Answers {
    std::vector<int> squadronPicks;
    std::vector<int> shipPicks;
    WORD sections = 0;
    BYTE refit = 0;
    int yes = 1;
    int sectionCalls = 0;
    int questions = 0;
    std::vector<std::string> notices;
};
// The stubs are captureless lambdas in a constexpr table, so they reach the answers through this
// pointer, which SetUp sets and TearDown clears.
Answers* gAnswers = nullptr;

// Returns -1 once the queue is empty. For example, {0} answers 0 on the first pick and -1 on every
// pick after.
int next(std::vector<int>& picks) {
    if (picks.empty()) return -1;
    const int pick = picks.front();
    picks.erase(picks.begin());
    return pick;
}

// Stands in for every dialog the repair code asks through. Each entry reads or records the state
// in gAnswers.
constexpr RepairCalls kTestCalls{
    .pickSquadron = [](HWND, WORD, WORD, const std::vector<WORD>&,
                       int) { return next(gAnswers->squadronPicks); },
    .pickShip = [](HWND, WORD, WORD, const std::vector<WORD>&, int) { return next(gAnswers->shipPicks); },
    .sections =
        [](HWND, WORD, WORD) {
            ++gAnswers->sectionCalls;
            return gAnswers->sections;
        },
    .refitMenu =
        [](HWND, WORD, WORD, WORD* rocket) {
            *rocket = kNoRocket;
            const BYTE mask = gAnswers->refit;
            gAnswers->refit = 0; // a second menu is left
            return mask;
        },
    .yesNo =
        [](HWND, const char*) {
            ++gAnswers->questions;
            return gAnswers->yes;
        },
    .notice = [](HWND, const char* text) { gAnswers->notices.push_back(cp932ToUtf8(text)); },
};

class UnitRepairTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        gAnswers = &answers_;
        // The stubs are installed after gAnswers is set, and in TearDown removed before it is
        // cleared, so no stub runs on a null pointer.
        setRepairCallsForTest(&kTestCalls);
    }
    void TearDown() override {
        setRepairCallsForTest(nullptr);
        gAnswers = nullptr;
        TinyCampaignTest::TearDown();
    }
    // A squadron of the player's of the types, in the fleet (none: outside any).
    static WORD squadronOf(std::initializer_list<WORD> types, WORD fleet = kCorpsOutsideFleet) {
        // The corps belongs to player 0. Each type becomes a new troop in it, in the order given.
        const WORD corps = newCorpsData(0, fleet);
        for (WORD type : types)
            setTDtype(0, newTroopData(0, corps, type), kMemberType);
        return corps;
    }
    static std::vector<WORD> shipsOf(WORD corps) {
        // Ships come in troopsOf order among player 0's troops, so [0] is the troop of the first
        // type passed to squadronOf.
        std::vector<WORD> ships;
        for (WORD t : troopsOf(0))
            if (getTDnoCorps(0, t) == corps) ships.push_back(t);
        return ships;
    }
    Answers answers_;
};

// Damaging section 0 is enough to start a submarine's repair. It asks one question and never opens
// the section picker, then marks all thirteen section bits and the squadron's repair status.
TEST_F(UnitRepairTest, ASubmarineRepairsEverySectionWithoutTheSectionDialog) {
    const WORD corps = squadronOf({kUsSubmarine});
    const WORD sub = shipsOf(corps)[0];
    setTDendurance(0, sub, 0, 700);
    answers_.shipPicks = {0};
    enterCorpsRepair(nullptr, 0, corps, kBase, kRepairMode);
    EXPECT_EQ(answers_.sectionCalls, 0);
    EXPECT_EQ(answers_.questions, 1);
    EXPECT_EQ(checkTDrepair(0, sub), 1);
    // Every section's bit (the record keeps the thirteen of them).
    EXPECT_EQ(getTDflagRepair(0, sub) & 0x1FFF, 0x1FFF);
    EXPECT_NE(getCpDstatus(0, corps) & kCorpsUnderRepair, 0);
}

// The section picker is asked once and no question follows. The repair flags equal the picker's
// answer exactly: 0x04 is 1 << 2, the damaged section 2.
TEST_F(UnitRepairTest, ASurfaceShipRepairsTheSectionsChosen) {
    const WORD corps = squadronOf({kBattleship});
    const WORD ship = shipsOf(corps)[0];
    setTDendurance(0, ship, 2, 100);
    answers_.shipPicks = {0};
    answers_.sections = 0x04;
    enterCorpsRepair(nullptr, 0, corps, kBase, kRepairMode);
    EXPECT_EQ(answers_.sectionCalls, 1);
    EXPECT_EQ(answers_.questions, 0);
    EXPECT_EQ(checkTDrepair(0, ship), 1);
    EXPECT_EQ(getTDflagRepair(0, ship), 0x04);
}

// The section picker's drawn 決定 answers Return with the sections chosen; Escape is its right
// button, nothing chosen.
TEST_F(UnitRepairTest, TheSectionPickerTakesReturnAsItsDecide) {
    qorv::test::NoticeWindow window;
    window.open();
    const WORD corps = squadronOf({kBattleship});
    const WORD ship = shipsOf(corps)[0];
    setTDendurance(0, ship, 2, 100); // the bow
    const struct {
        const char* name;
        int vk;
        WORD sections;
    } kCases[] = {{"Return", VK_RETURN, 0x04}, {"Escape", VK_ESCAPE, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        using qorv::test::NoticeWindow;
        // The click lands on the bow section, which is damaged, so Return must answer 0x04.
        NoticeWindow::later(10, [](HWND d) { NoticeWindow::clickClient(d, 63, 39); }); // 艦首
        NoticeWindow::later(20, [&c](HWND) {
            using K = platform::InputEvent::Kind;
            auto& headless = NoticeWindow::headless();
            // Key down and key up are injected one tick apart at the current headless time.
            headless.injectAt(headless.now(), {K::KeyDown, 0, 0, 0, c.vk, {}});
            headless.injectAt(headless.now() + 1, {K::KeyUp, 0, 0, 0, c.vk, {}});
        });
        // A key gone astray: the picker is ended with an answer no case expects.
        NoticeWindow::later(300, [](HWND d) {
            // 0xFFFF differs from both 0x04 and 0, so a picker that ignored the key fails the
            // check instead of hanging. WM_NULL wakes the modal loop so it sees the end.
            EndDialog(d, 0xFFFF);
            PostMessageA(d, WM_NULL, 0, 0);
        });
        EXPECT_EQ(runRepairSectionDialog(window.main(), 0, ship), c.sections);
        // Clears the remaining scheduled calls, such as the 300 ms fallback, so they cannot reach
        // the next case's picker.
        NoticeWindow::headless().clearScheduled();
    }
    window.close();
}

// The fleet's status byte is checked against its value before. It must not change when the picker
// is cancelled or when an undamaged ship is picked, and must gain kFleetUnderRepair once a repair
// starts.
TEST_F(UnitRepairTest, AFleetWhoseSquadronsGetNoWorkKeepsItsStatus) {
    const WORD fleet = newFleetData(0);
    const WORD corps = squadronOf({kBattleship, kDestroyer}, fleet);
    const WORD ship = shipsOf(corps)[0];
    const BYTE before = getFDstatus(0, fleet);
    struct Case {
        const char* what;
        WORD sections; // the dialog's answer
        bool damaged;
    };
    for (const Case& c :
         {Case{"the dialog cancelled", 0, true}, Case{"an undamaged ship picked", 0x04, false}}) {
        SCOPED_TRACE(c.what);
        // Undamaged means section 2 is set back to the type's full endurance from the unit data.
        setTDendurance(0, ship, 2, c.damaged ? 100 : getUDendurance(kBattleship));
        answers_.squadronPicks = {0};
        answers_.shipPicks = {0};
        answers_.sections = c.sections;
        selectFleetRepair(nullptr, 0, fleet, kBase, kRepairMode);
        EXPECT_EQ(getFDstatus(0, fleet), before);
        EXPECT_EQ(checkTDrepair(0, ship), 0);
    }
    // A repair started marks the fleet.
    setTDendurance(0, ship, 2, 100);
    answers_.squadronPicks = {0};
    answers_.shipPicks = {0};
    answers_.sections = 0x04;
    selectFleetRepair(nullptr, 0, fleet, kBase, kRepairMode);
    EXPECT_NE(getFDstatus(0, fleet) & kFleetUnderRepair, 0);
}

// toggleRepairSection returns the new section mask. Damaged section 1 turns bit 0x02 on, and a
// second call turns it off. Full section 0 and section 12, while the engine is sound, are refused
// with the mask left at 0. Once kDamageEngine is set, section 12 gives kEngineSection.
TEST_F(UnitRepairTest, FullSectionsAndASoundEngineAreRefused) {
    const WORD corps = squadronOf({kBattleship});
    const WORD ship = shipsOf(corps)[0];
    setTDendurance(0, ship, 1, 10);
    bool refused = false;
    EXPECT_EQ(toggleRepairSection(0, ship, 0, 1, &refused), 0x02);
    EXPECT_FALSE(refused);
    EXPECT_EQ(toggleRepairSection(0, ship, 0x02, 1, &refused), 0);
    EXPECT_EQ(toggleRepairSection(0, ship, 0, 0, &refused), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(toggleRepairSection(0, ship, 0, 12, &refused), 0);
    EXPECT_TRUE(refused);
    bsetTDstatus3(0, ship, kDamageEngine);
    EXPECT_EQ(toggleRepairSection(0, ship, 0, 12, &refused), kEngineSection);
    EXPECT_FALSE(refused);
}

TEST_F(UnitRepairTest, RefitRowsFollowTheOpenRefitsAndNeverOfferTheRayToShips) {
    const WORD corps = squadronOf({kBattleship, kUsSubmarine});
    const auto ships = shipsOf(corps);
    // Every country status bit and 9000 points are set so the refits open. Each row then turns
    // only on getTDremodelAble and the unit kind.
    bsetCDstatus2(0, 0xFFFF);
    setCDsPoint(0, 9000);
    for (WORD ship : ships) {
        SCOPED_TRACE(ship);
        const std::vector<int> rows = refitRowsOffered(0, ship);
        const BYTE able = getTDremodelAble(0, ship);
        for (int r = 0; r < kRefitRowCount; ++r) {
            const bool open = (able & kRefitRowMasks[static_cast<std::size_t>(r)]) != 0;
            const bool shipKind = getUDtype(getTDnoUnit(0, ship)) >= 0x80;
            const bool offered = std::find(rows.begin(), rows.end(), r) != rows.end();
            // Row r is offered exactly when its mask bit is open, except row 5 on any unit whose
            // type is 0x80 or more.
            EXPECT_EQ(offered, open && !(r == 5 && shipKind)) << r;
        }
        EXPECT_EQ(std::find(rows.begin(), rows.end(), 5), rows.end()) << "no ray projector at kind 128+";
    }
    // The battleship is offered at least one row, so the loop above did not pass on empty lists.
    EXPECT_FALSE(refitRowsOffered(0, ships[0]).empty());
}

TEST_F(UnitRepairTest, ARefitIsPaidAfterTheQuestionAndRefusedWithoutThePoints) {
    const WORD corps = squadronOf({kBattleship});
    const WORD ship = shipsOf(corps)[0];
    bsetCDstatus2(0, 0xFFFF);
    setCDsPoint(0, 9000);
    const BYTE mask = kRefitFlag10;
    const DWORD cost = compTDremodelCost(mask);
    // One point short: carryOutRefit must refuse with the notice before any question is asked.
    setCDcPoint(0, cost - 1);
    EXPECT_EQ(carryOutRefit(nullptr, 0, ship, mask, kNoRocket), 0);
    ASSERT_EQ(answers_.notices.size(), 1u);
    EXPECT_EQ(answers_.notices[0], "国力ポイントが足りません");
    EXPECT_EQ(answers_.questions, 0);
    setCDcPoint(0, cost + 10);
    answers_.yes = 0;
    // Enough points but a no answer: nothing is paid.
    EXPECT_EQ(carryOutRefit(nullptr, 0, ship, mask, kNoRocket), 0);
    EXPECT_EQ(getCDcPoint(0), cost + 10);
    answers_.yes = 1;
    answers_.shipPicks = {0};
    answers_.refit = mask;
    enterCorpsRepair(nullptr, 0, corps, kBase, kRefitMode);
    // cost + 10 minus the refit's cost leaves 10. The refit is started and its flag set on the
    // ship.
    EXPECT_EQ(getCDcPoint(0), 10u);
    EXPECT_EQ(checkTDremodel(0, ship), 1);
    EXPECT_NE(getTDfScout(0, ship) & kRefitFlag10, 0);
}

} // namespace
