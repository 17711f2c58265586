// The selections of the design screen driven through their entries with the test's answers: the
// rows each menu enables by technology, phase, status and the hull's part list; the protection
// setting; the torpedo and machine-gun loads; and the developer key, which only a developer has.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/game_state.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "shipyard/design_layout.h"
#include "shipyard/design_parameters.h"
#include "shipyard/design_rules.h"
#include "shipyard/design_selections.h"
#include "support/data_fixture.h"
#include "support/design_fixture.h"
#include "support/env_guard.h"

namespace {

using namespace qorv::test;

// Records one menu as it was shown; the tests read row i as enabled when bit 0x80000000 >> i of
// the mask is set, so row 2 is bit 0x20000000.
struct Shown {
    std::vector<std::string> items;
    DWORD mask;
};

// Scripted replies and a log of every prompt. Each prompt takes its reply from the front of its
// queue, so the queues list replies in the order the code under test asks.
struct Answers {
    std::deque<int> menus; // -1 when they run out
    std::deque<long> numbers;
    // Returned unchanged to every yes/no question, so a test that needs two different answers sets
    // it again between calls.
    int yesNo = 0;
    std::vector<Shown> menusShown;
    std::vector<std::pair<long, long>> numbersAsked; // most, initial
    std::vector<std::string> notices;
    std::vector<std::string> questions;
};
// The prompt lambdas capture nothing, so they reach the running test's answers through this
// pointer; it is valid only between SetUp and TearDown.
Answers* gAnswers = nullptr;

// Fills bytes 0 to 3 and byte 9 of a blank code, and every other byte keeps its blank value; size
// and slot become 255 when left out, and byte 4 is set by the callers that need it.
PartCode code(BYTE group, BYTE kind, BYTE grade, BYTE size = 255, BYTE slot = 255) {
    PartCode c = blankPartCode();
    c[0] = group;
    c[1] = kind;
    c[2] = grade;
    c[3] = size;
    c[9] = slot;
    return c;
}

class DesignSelectionsTest : public TinyScenarioTest {
  protected:
    // The base scenario is set up first, and the prompts are installed after it, so every design
    // call a test makes is answered from answers_.
    void SetUp() override {
        TinyScenarioTest::SetUp();
        gAnswers = &answers_;
        setDesignPrompts({
            .notice = [](const char* text) { gAnswers->notices.push_back(text); },
            .yesNo =
                [](const char* q) {
                    gAnswers->questions.push_back(q);
                    return gAnswers->yesNo;
                },
            .menu =
                [](const std::vector<std::string>& items, DWORD mask) {
                    gAnswers->menusShown.push_back({items, mask});
                    // An exhausted queue answers -1, which the tests use to leave a menu, so a
                    // short list of answers backs out of every menu opened after it.
                    if (gAnswers->menus.empty()) return -1;
                    const int item = gAnswers->menus.front();
                    gAnswers->menus.pop_front();
                    return item;
                },
            .number =
                [](const char*, long most, long initial) {
                    gAnswers->numbersAsked.emplace_back(most, initial);
                    // -1 here leaves the offered number in place, as the torpedo cases that give
                    // no answer show.
                    if (gAnswers->numbers.empty()) return -1L;
                    const long n = gAnswers->numbers.front();
                    gAnswers->numbers.pop_front();
                    return n;
                },
        });
    }
    // The prompts are removed before the pointer is cleared and the design is freed before the
    // base teardown, so no prompt runs against a null pointer.
    void TearDown() override {
        resetDesignPrompts();
        freeWorkingDesign();
        gAnswers = nullptr;
        TinyScenarioTest::TearDown();
    }

    // The fixture hull with guns of every calibre and barrel in its list, and an engine counted.
    static WorkingDesign& begin(BYTE hullKind = 6) {
        // Copies the fixture hull by value; the rows appended below change only this design's
        // list, not the fixture.
        DesignHull hull = fixtureHull(hullKind);
        WORD r = hull.listRows;
        // Appends 17 × 5 = 85 gun rows after the hull's own; grade g with barrel b lands at
        // listRows + 5g + b, so grade 7 with barrel 4 sits at listRows + 39.
        for (BYTE grade = 0; grade < 17; ++grade)
            for (BYTE barrel = 0; barrel < 5; ++barrel) {
                // Each row starts as a copy of the turret row, so it keeps that row's other
                // fields; only the code is replaced.
                hull.partList[r] = hull.partList[kTurretRow];
                hull.partList[r].code = code(0, 0, grade, 1);
                hull.partList[r].code[4] = barrel;
                ++r;
            }
        hull.listRows = r;
        WorkingDesign& d = beginWorkingDesign(hull, fixturePatterns());
        // Places two engines of kind 8 in equipment slot 8; protection is refused while this count
        // is zero.
        d.equipment[8].code = code(1, 8, 0, 0, 8);
        d.equipment[8].count = 2;
        return d;
    }

    Answers answers_;
};

TEST_F(DesignSelectionsTest, ProtectionRowsOpenByHullClassAndTechnology) {
    struct Case {
        const char* what;
        BYTE hull;
        WORD points;
        BYTE phase; // 2: no phase flag set
        int row;
        bool enabled;
    };
    const Case cases[] = {
        {"no protection, always", 23, 0, 2, 0, true},
        {"56 cm at 539 points", 6, 539, 2, 2, false},
        {"56 cm at 540 points", 6, 540, 2, 2, true},
        {"61 cm at 719 points", 6, 719, 2, 1, false},
        {"61 cm at 720 points", 6, 720, 2, 1, true},
        {"61 cm in phase 8", 6, 0, 8, 1, true},
        {"a battleship's own lightest", 6, 0, 2, 3, true},
        {"56 cm on a cruiser whatever its points", 14, 3000, 2, 2, false},
        {"past a cruiser's minimum", 14, 0, 2, 6, false},
        {"at a cruiser's minimum", 14, 0, 2, 7, true},
        {"a carrier's minimum", 0, 0, 2, 4, true},
        {"past a destroyer's minimum", 23, 0, 2, 9, false},
        {"at a destroyer's minimum", 23, 0, 2, 10, true},
    };
    for (const Case& c : cases) {
        begin(c.hull);
        // Sets the points that decide which rows open; for example, the 56 cm row opens from 540
        // points and the 61 cm row from 720.
        setCDsPoint(0, c.points);
        // Clears every phase flag before the phase is set, so a flag left by an earlier case
        // cannot open a row.
        for (const PhaseFlag& p : kPhaseFlags)
            resetUDfGlobal(p.flag);
        setUDphase(c.phase);
        // Resets the log so that menusShown holds only this call's menu.
        answers_ = Answers{};
        setProtection();
        ASSERT_EQ(answers_.menusShown.size(), 1u) << c.what;
        EXPECT_EQ(answers_.menusShown[0].items.size(), 16u);
        // For row 2 the bit tested is 0x80000000 >> 2 = 0x20000000; the 16 items are always
        // listed, and only the mask changes with hull, points and phase.
        EXPECT_EQ((answers_.menusShown[0].mask & (0x80000000u >> c.row)) != 0, c.enabled) << c.what;
    }
}

TEST_F(DesignSelectionsTest, TheProtectionChosenIsKeptAndRefusedWhereThereIsNone) {
    WorkingDesign& d = begin(6);
    // Row 5 is open at 0 points on this hull, so it is stored.
    answers_.menus = {5};
    setProtection();
    EXPECT_EQ(d.protection, 5);
    // The log is not reset here; only the menu queue is replaced, and the refused row leaves
    // protection at 5.
    answers_.menus = {1}; // not open at 0 points
    setProtection();
    EXPECT_EQ(d.protection, 5);

    // With no engine counted, the menu never opens and the only output is a notice.
    d.equipment[8].count = 0;
    answers_ = Answers{};
    setProtection();
    EXPECT_TRUE(answers_.menusShown.empty());
    EXPECT_EQ(answers_.notices, std::vector<std::string>{sj("機関を配置してください")});

    // Hull 27 is refused before any menu opens, with a notice of its own.
    begin(27);
    answers_ = Answers{};
    setProtection();
    EXPECT_TRUE(answers_.menusShown.empty());
    EXPECT_EQ(answers_.notices, std::vector<std::string>{sj("潜水艦に防御設定は出来ません")});
}

TEST_F(DesignSelectionsTest, TheTorpedoLoadIsLoweredToWhatTheMountsHoldThenAskedFor) {
    struct Case {
        const char* what;
        BYTE hull;
        BYTE kind;
        WORD mounts;
        WORD load;
        std::deque<long> answers;
        long most;    // -1 not asked
        long initial; // offered
        WORD after;
    };
    // Triple mounts (size 2): the next size 3, so two mounts hold 3 × 2 × 2 = 12.
    const Case cases[] = {
        {"a load above the new maximum, then kept", 6, 4, 2, 20, {}, 12, 12, 12},
        {"a load within it, then changed", 6, 4, 2, 8, {5}, 12, 8, 5},
        {"guided torpedoes alike", 6, 24, 1, 9, {}, 6, 6, 6},
        {"no mounts left: no load", 6, 4, 0, 8, {}, -1, 0, 0},
        {"a submarine keeps its own", 27, 4, 2, 8, {}, -1, 0, 8},
    };
    for (const Case& c : cases) {
        WorkingDesign& d = begin(c.hull);
        answers_ = Answers{};
        // A case with no answers makes the prompt return -1, which keeps the offered load.
        answers_.numbers = c.answers;
        // The equipment slot and the code passed in agree (kind, grade 3, size 2, slot 2), so the
        // maximum is taken from this slot's mount count: one guided mount holds 3 × 2 = 6.
        d.equipment[2].code = code(0, c.kind, 3, 2, 2);
        d.equipment[2].count = c.mounts;
        d.torpedoLoad[2] = c.load;
        askTorpedoLoad(code(0, c.kind, 3, 2, 2));
        // A most of -1 means the prompt must not appear at all: with no mounts the load drops to
        // 0, and the submarine keeps 8 untouched.
        if (c.most < 0) {
            EXPECT_TRUE(answers_.numbersAsked.empty()) << c.what;
        } else {
            ASSERT_EQ(answers_.numbersAsked.size(), 1u) << c.what;
            EXPECT_EQ(answers_.numbersAsked[0], std::make_pair(c.most, c.initial)) << c.what;
        }
        EXPECT_EQ(d.torpedoLoad[2], c.after) << c.what;
    }
}

TEST_F(DesignSelectionsTest, ASubmarinesMachineGunsAreACountInTheirGroupsEntry) {
    WorkingDesign& d = begin(29);
    // 9 exceeds the hull's limit and 0 is kept for the second call.
    answers_.numbers = {9, 0};
    // The first ask offers 0, because no entry exists yet in group entry kFirstGroupPart + 3, and
    // the answer is cut to submarineGunLimit(29) in both the entry's byte 4 and the slot-3 count.
    askGunLoad(3);
    const PlacedPart& entry = d.parts()[kFirstGroupPart + 3];
    EXPECT_EQ(entry.code[1], 3);
    EXPECT_EQ(entry.code[4], submarineGunLimit(29)) << "held to the hull's limit";
    EXPECT_EQ(d.equipment[3].count, submarineGunLimit(29));
    EXPECT_EQ(answers_.numbersAsked.back(), std::make_pair(long{submarineGunLimit(29)}, 0L));
    // The second ask offers the stored count as its initial value; its answer 0 marks the entry's
    // kind byte 255 and zeroes the count.
    askGunLoad(3);
    EXPECT_EQ(answers_.numbersAsked.back().second, long{submarineGunLimit(29)});
    EXPECT_EQ(d.parts()[kFirstGroupPart + 3].code[1], 255) << "0 removes the entry";
    EXPECT_EQ(d.equipment[3].count, 0);
}

// The hull's list holds no machine-gun rows for a submarine: the armament's kind menu still offers
// them, and the choice asks for the count.
TEST_F(DesignSelectionsTest, ASubmarinesArmamentOffersMachineGunsAndAsksForTheirCount) {
    // The game's hull lists hold no machine-gun rows for submarines; here neither hull does.
    const auto withoutMachineGunRows = [](WorkingDesign& d) {
        // Compacts the list in place, keeping the order of every row whose kind byte is not 3.
        WORD kept = 0;
        for (WORD r = 0; r < d.hull.listRows; ++r)
            if (d.hull.partList[r].code[1] != 3) d.hull.partList[kept++] = d.hull.partList[r];
        d.hull.listRows = kept;
    };
    // Item 2 of the kind menu is the machine-gun row.
    constexpr DWORD kMachineGunItem = 0x80000000u >> 2;
    WorkingDesign& d = begin(27);
    withoutMachineGunRows(d);
    // Menu item 1 picks the second group, then item 2 picks machine guns; the count 2 lands in
    // group entry kFirstGroupPart + 1, not in hand.
    answers_.menus = {1, 2}; // group 2, machine guns
    answers_.numbers = {2};
    PartCode inHand = blankPartCode();
    EXPECT_FALSE(selectArmament(inHand)) << "nothing is taken in hand";
    ASSERT_EQ(answers_.menusShown.size(), 2u);
    EXPECT_NE(answers_.menusShown[1].mask & kMachineGunItem, 0u) << "機銃 offered";
    ASSERT_EQ(answers_.numbersAsked.size(), 1u);
    EXPECT_EQ(d.parts()[kFirstGroupPart + 1].code[1], 3);
    EXPECT_EQ(d.parts()[kFirstGroupPart + 1].code[4], 2);

    withoutMachineGunRows(begin(6));
    answers_ = Answers{};
    // The empty queue answers -1 at the kind menu, so its mask is logged without any kind being
    // chosen.
    answers_.menus = {1}; // group 2; the kind menu left
    EXPECT_FALSE(selectArmament(inHand));
    ASSERT_GE(answers_.menusShown.size(), 2u);
    EXPECT_EQ(answers_.menusShown[1].mask & kMachineGunItem, 0u) << "a surface ship places its own";
}

// Holds Shift down (or lets it go) as the player would.
void holdShift(bool down) {
    using Kind = platform::InputEvent::Kind;
    // The event is injected at the backend's current time and pumped at once, so the key state is
    // already updated when selectArmament reads it.
    auto& headless = platform::headless::backend();
    headless.injectAt(headless.now(), {down ? Kind::KeyDown : Kind::KeyUp, 0, 0, 0, VK_SHIFT, {}});
    platform::pumpReadyMessages();
}

TEST_F(DesignSelectionsTest, TheDeveloperKeyOpensTheRaysAndTheBiggestGunOnlyToADeveloper) {
    struct Case {
        const char* what;
        const char* developer;
        bool shift;
        bool flag1;
        bool statusSet;
        bool bigGun;
    };
    const Case cases[] = {
        {"shift without developer mode", "0", true, false, false, false},
        {"developer mode without shift", "1", false, false, false, false},
        {"shift in developer mode", "1", true, false, true, true},
        {"progress flag 1", "0", false, true, false, true},
    };
    for (const Case& c : cases) {
        // The variable is set per case, inside the loop, so each case sees its own value.
        const EnvGuard developer("QORV_DEVELOPER", c.developer);
        begin(6);
        // Both status bits are cleared before each case, so the check below sees only what this
        // call set.
        bresetCDstatus2(0, 0x00FF);
        bresetCDstatus2(0, 0x0100);
        if (c.flag1)
            setUDfGlobal(ProgressFlag::Gun80cmOpen);
        else
            resetUDfGlobal(ProgressFlag::Gun80cmOpen);
        holdShift(c.shift);
        answers_ = Answers{};
        // Two answers, then -1 at the calibre menu; leaving it reopens the kind and group menus,
        // which are left in turn, giving five menus in all, the calibre menu third.
        answers_.menus = {0, 0}; // group 1, guns; then the calibre menu is left, and each before it
        PartCode inHand = blankPartCode();
        EXPECT_FALSE(selectArmament(inHand)) << c.what;
        holdShift(false);
        // Both bits 0x0001 and 0x0100 end up set only when Shift is held in developer mode;
        // progress flag 1 opens the big gun without them.
        EXPECT_EQ((getCDstatus2(0) & 0x0101) == 0x0101, c.statusSet) << c.what;
        ASSERT_EQ(answers_.menusShown.size(), 5u) << c.what;
        const Shown& calibres = answers_.menusShown[2];
        ASSERT_EQ(calibres.items.size(), 17u);
        EXPECT_EQ(calibres.items[0], sj("80.0cm"));
        // Row 0 is bit 0x80000000; it opens on Shift in developer mode or with the progress flag,
        // and in no other case.
        EXPECT_EQ((calibres.mask & 0x80000000u) != 0, c.bigGun) << c.what;
    }
}

TEST_F(DesignSelectionsTest, AGunIsChosenByCalibreMountAndBarrelWithinTheTechnology) {
    WorkingDesign& d = begin(6);
    setCDsPoint(0, 300);
    // Group 3, guns, 38.1 cm (row 7), twin (row 4), 45 calibres (row 4).
    answers_.menus = {2, 0, 7, 4, 4};
    PartCode inHand = blankPartCode();
    ASSERT_TRUE(selectArmament(inHand));
    // The expected code has grade 7, size 1 and slot 2 from the calibre row and the third group,
    // with byte 4 left at 0.
    EXPECT_EQ(inHand, [] {
        PartCode c = code(0, 0, 7, 1, 2);
        c[4] = 0;
        return c;
    }());
    // The barrel menu opened the 45-calibre barrel only: 50 calibres need 400 points.
    const DWORD barrels = answers_.menusShown.back().mask;
    EXPECT_EQ(barrels, 0x80000000u >> 4);
    // The hull lists no single mounts, so the mount menu offers only twins.
    EXPECT_EQ(answers_.menusShown[3].mask, 0x80000000u >> 4);

    // The group holds a gun of another kind: the choice asks to clear it, and no keeps it.
    PlacedPart held = emptyPlacedPart();
    // A gun of grade 4 in the same slot 2 is placed in part 0, so the grade-7 choice differs from
    // what the group holds.
    held.row = 0;
    held.code = code(0, 0, 4, 1, 2);
    held.code[4] = 0;
    d.parts()[0] = held;
    answers_ = Answers{};
    answers_.menus = {2, 0, 7, 4, 4};
    // Answering no returns false and leaves part 0 as it was.
    answers_.yesNo = 0;
    EXPECT_FALSE(selectArmament(inHand));
    EXPECT_EQ(answers_.questions, std::vector<std::string>{sj("変更されました クリアします")});
    EXPECT_FALSE(d.parts()[0].empty());
    answers_ = Answers{};
    answers_.menus = {2, 0, 7, 4, 4};
    answers_.yesNo = 1;
    EXPECT_TRUE(selectArmament(inHand));
    EXPECT_TRUE(d.parts()[0].empty());
}

TEST_F(DesignSelectionsTest, TheForwardBridgeRowIsHiddenWhereNoBridgeCanServe) {
    struct Case {
        const char* what;
        BYTE hull;
        BYTE engine;
        BYTE bridgeGrade; // of the hull's listed forward bridge
        BYTE aircraft;    // its grade's figure in the parameter table
        bool shown;
    };
    const Case cases[] = {
        {"a battleship", 6, 8, 0, 0, true},
        {"a light carrier on boilers", 4, 8, 3, 0, false},
        {"a light carrier on a Walter engine", 4, 9, 3, 0, true},
        {"a fleet carrier on boilers", 2, 8, 3, 0, true},
        {"a submarine whose bridge houses no aircraft", 27, 8, 2, 0, false},
        {"a submarine whose bridge houses aircraft", 27, 8, 1, 2, true},
        {"the figure of another grade", 31, 8, 2, 0, false},
    };
    constexpr std::size_t kBridgeItem = 2;
    for (const Case& c : cases) {
        WorkingDesign& d = begin(c.hull);
        // Clears the fixture's slot-8 engine so that only the case's engine counts.
        d.equipment[8] = {};
        d.equipment[c.engine].code = code(1, c.engine, 0, 0, c.engine);
        d.equipment[c.engine].count = 2;
        // Sets the grade of the hull's listed forward bridge, which picks the parameter figure
        // that decides the row.
        d.hull.partList[kBridgeRow].code[2] = c.bridgeGrade;
        d.parameters[bridgeParameterAt(c.bridgeGrade) + 4] = c.aircraft;
        // Another grade's figure never opens this hull's bridge.
        d.parameters[bridgeParameterAt(1) + 4] = c.bridgeGrade == 1 ? c.aircraft : 2;
        answers_ = Answers{};
        PartCode inHand = blankPartCode();
        // Item 2 is answered even when it is disabled; the return then shows that a disabled row
        // puts nothing in hand.
        answers_.menus = {static_cast<int>(kBridgeItem)};
        const bool chosen = selectSuperstructure(inHand);
        ASSERT_EQ(answers_.menusShown.size(), 1u) << c.what;
        const Shown& menu = answers_.menusShown[0];
        ASSERT_GT(menu.items.size(), kBridgeItem);
        EXPECT_EQ((menu.mask & (0x80000000u >> kBridgeItem)) != 0, c.shown) << c.what;
        EXPECT_EQ(chosen, c.shown) << c.what << ": a hidden row puts nothing in hand";
        if (chosen) {
            EXPECT_EQ(inHand[1], 16) << c.what;
        }
    }
}

TEST_F(DesignSelectionsTest, AnotherEngineAsksBeforeTheOldOneIsCleared) {
    WorkingDesign& d = begin(6);
    // Adds a grade-5 row of kind 9 in slot 9 just past the fixture rows, so the machinery menu has
    // a second engine to offer.
    d.hull.partList[kFixtureRows] = d.hull.partList[kBoilerRow];
    d.hull.partList[kFixtureRows].code = code(1, 9, 5, 0, 9);
    // Places a kind-8 engine in part 0 and lays the design out, so the new choice conflicts with
    // an engine already in place.
    d.parts()[0] = fixtureCandidate(kBoilerRow, 100, 60, 8);
    d.parts()[0].code = code(1, 8, 0, 0, 8);
    layOutDesign(d, nullptr);
    // Walter engine (row 1), grade I.
    answers_.menus = {1, 0};
    answers_.yesNo = 0;
    PartCode inHand = blankPartCode();
    // Answering no keeps the old engine and returns false; both menu answers are used up, so they
    // are queued again below.
    EXPECT_FALSE(selectMachinery(inHand));
    EXPECT_FALSE(d.parts()[0].empty());
    answers_.menus = {1, 0};
    answers_.yesNo = 1;
    EXPECT_TRUE(selectMachinery(inHand));
    EXPECT_EQ(inHand[1], 9);
    EXPECT_EQ(inHand[2], 5);
    EXPECT_EQ(inHand[3], 0);
    EXPECT_TRUE(d.parts()[0].empty());
    // The log was not reset between the calls, so the two questions are one from each attempt.
    EXPECT_EQ(answers_.questions.size(), 2u);
}

} // namespace
