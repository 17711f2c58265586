// The aircraft improvement's rules with the test's answers for the name and the questions: what is
// offered, what the items cost, the gun menu's "   なし", "実行" with nothing chosen, and a
// completed improvement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/country_table.h"
#include "data/improved_unit_types.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "shell/work_buffers.h"
#include "shipyard/aircraft_improvement.h"
#include "shipyard/unit_improvements.h"
#include "support/data_fixture.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::UnitRecord;

constexpr WORD kFighter = 0;    // a 13 mm gun (armament 146) in slot 0
constexpr WORD kBomber = 1;     // no guns; entry value 300
constexpr WORD kRadarPlane = 3; // air search 80, jammer already fitted

// Scripted replies for the improvement prompts. An empty name cancels the name dialog, and yes is
// what every yes/no question returns. Notices and questions are kept in UTF-8 for comparison.
struct Answers {
    std::string name = "改良機";
    int yes = 1;
    std::vector<std::string> notices;
    std::vector<std::string> questions;
};
// Global because the prompt callbacks are captureless. It points at the fixture's answers_ from
// SetUp to TearDown.
Answers* gAnswers = nullptr;

constexpr ImprovePrompts kTestPrompts{
    .name =
        [](HWND, char* buffer) {
            // An empty name answers 0, as if the player closed the name dialog.
            if (gAnswers->name.empty()) return 0;
            std::strcpy(buffer, sj(gAnswers->name));
            return 1;
        },
    .notice = [](HWND, const char* text) { gAnswers->notices.push_back(cp932ToUtf8(text)); },
    .yesNo =
        [](HWND, const char* text) {
            gAnswers->questions.push_back(cp932ToUtf8(text));
            return gAnswers->yes;
        },
};

class AircraftImprovementTest : public qorv::test::TinyScenarioTest {
  protected:
    void SetUp() override {
        TinyScenarioTest::SetUp();
        qorv::test::setUpTroopTables();
        ASSERT_EQ(allocWorkBuffers(), 1);
        using unit_field::kAvoid, unit_field::kElect, unit_field::kEnter, unit_field::kScAir,
            unit_field::kSpeedHigh, unit_field::kCPoint;
        // Types 0 to 4: fighter, bomber, battleship, radar plane and a plane of country 1. Only 0,
        // 1 and 3 are the player's own aircraft.
        qorv::test::setUpUnitTypes(scratch(""),
                                   {
                                       UnitRecord(0x45, 0, "試験戦闘機")
                                           .u8(kAvoid, 50)
                                           .u16(kSpeedHigh, 400)
                                           .u16(kCPoint, 30)
                                           .weapon(0, 146, 2, 1),
                                       UnitRecord(0x48, 0, "試験爆撃機").u16(kEnter, 300).u16(kCPoint, 40),
                                       UnitRecord(0x80, 0, "試験戦艦"),
                                       UnitRecord(0x45, 0, "電探機").u8(kScAir, 80).u8(kElect, 0x08),
                                       UnitRecord(0x45, 1, "外国機"),
                                   });
        std::vector<std::uint8_t> others = qorv::test::makeTinyArmamentFile2();
        // Row 147 ("75mm砲", type 26) is where the aircraft guns' ranks start.
        for (std::size_t row : {2u, 3u}) {
            // Rows 2 and 3 of the second armament file get type byte 26 and a CP932 name two bytes
            // into the record.
            const std::size_t at = row * kOtherArmamentRecordSize;
            others[at] = 26;
            const std::string text = utf8ToCp932(row == 2 ? "13mm機銃" : "75mm砲");
            std::memcpy(others.data() + at + 2, text.data(), text.size());
        }
        qorv::test::writeBytes(scratch("a.arm"), qorv::test::makeTinyGunFile());
        qorv::test::writeBytes(scratch("a2.arm"), others);
        ASSERT_EQ(loadArmamentFile(scratch("a.arm").c_str()), kGunTableSize);
        ASSERT_EQ(loadArmamentFile2(scratch("a2.arm").c_str()), kOtherArmamentTableSize);
        clearUserUnitTypes();
        // Country 0 gets 400 s-points, under the radar's 480, and 5000 c-points, enough for every
        // improvement tested.
        setCDsPoint(0, 400);
        setCDcPoint(0, 5000);
        gAnswers = &answers_;
        setImprovePrompts(&kTestPrompts);
    }
    void TearDown() override {
        // The prompts are removed before gAnswers is cleared, so no prompt can run with a null
        // gAnswers.
        setImprovePrompts(nullptr);
        gAnswers = nullptr;
        freeUnitTables();
        freeWorkBuffers();
        qorv::test::tearDownTroopTables();
        TinyScenarioTest::TearDown();
    }
    Answers answers_;
};

TEST_F(AircraftImprovementTest, OnlyOwnAircraftWithoutAnImprovedVersionAreListed) {
    EXPECT_EQ(listImprovableAircraft(), (std::vector<WORD>{kFighter, kBomber, kRadarPlane}));
    AircraftImprovement work;
    // Beginning places a candidate type in kFirstImprovedType. From then on the fighter has an
    // improved version and drops out of the list.
    ASSERT_TRUE(beginAircraftImprovement(work, kFighter));
    EXPECT_EQ(work.slot, kFirstImprovedType);
    EXPECT_EQ(listImprovableAircraft(), (std::vector<WORD>{kBomber, kRadarPlane}));
}

TEST_F(AircraftImprovementTest, ItemsCostTheirTableSums) {
    struct Case {
        BYTE chosen;
        DWORD cost;
    };
    // The first three sums add up to the 3500 of all six bits 0x3F. Bullet-proofing alone costs
    // 600 in the completed improvement below, so radar costs 500.
    for (const Case& c :
         {Case{kImproveGun1 | kImproveGun2 | kImproveJammer, 1400}, Case{kImproveEngine, 1000},
          Case{kImproveBullet | kImproveRadar, 1100}, Case{0x3F, 3500}, Case{0, 0}})
        EXPECT_EQ(improvementCost(c.chosen), c.cost) << int(c.chosen);
}

// Engine from the entry value + 60 s-points; radar from 480 unless the type already searches 80;
// the jammer while the country has developed it and the type lacks it.
TEST_F(AircraftImprovementTest, OffersFollowTheCountrysPointsAndTheTypesEquipment) {
    struct Case {
        WORD sPoints;
        bool jammerKnown;
        WORD type;
        BYTE offer;
    };
    // Both guns and bullet-proofing are offered in every case here.
    const BYTE base = kImproveGun1 | kImproveGun2 | kImproveBullet;
    // 359/360 is the bomber's entry value 300 plus 60. 479/480 is the radar threshold. The jammer
    // needs bit 0x02, and the radar plane gets neither radar nor jammer.
    for (const Case& c : {Case{359, false, kBomber, base}, Case{360, false, kBomber, base | kImproveEngine},
                          Case{479, false, kFighter, base | kImproveEngine},
                          Case{480, false, kFighter, base | kImproveEngine | kImproveRadar},
                          Case{480, true, kFighter, base | kImproveEngine | kImproveRadar | kImproveJammer},
                          Case{480, true, kRadarPlane, base | kImproveEngine}}) {
        setCDsPoint(0, c.sPoints);
        if (c.jammerKnown)
            bsetCDstatus2(0, 0x02);
        else
            bresetCDstatus2(0, 0x02);
        EXPECT_EQ(improvementOfferMask(c.type), c.offer) << c.sPoints << " " << c.type;
    }
}

// The bomber has no guns, so "no gun" on slot 0 is no change. Menu entry 0 chooses armament
// aircraftGunBase() + 2 and sets kImproveGun1, and "no gun" clears it again.
TEST_F(AircraftImprovementTest, NoGunOnAnEmptySlotLeavesTheItemUnchosen) {
    AircraftImprovement work;
    ASSERT_TRUE(beginAircraftImprovement(work, kBomber));
    chooseImprovementGun(work, 0, kImproveNoGun);
    EXPECT_EQ(work.chosen, 0);
    chooseImprovementGun(work, 0, 0); // 57 mm
    EXPECT_EQ(work.chosen, kImproveGun1);
    EXPECT_EQ(work.guns[0], aircraftGunBase() + 2);
    chooseImprovementGun(work, 0, kImproveNoGun);
    EXPECT_EQ(work.chosen, 0);
    // Removing the fighter's gun is a change.
    AircraftImprovement fighter;
    ASSERT_TRUE(beginAircraftImprovement(fighter, kFighter));
    // The fighter carries armament 146 in slot 0, so removing it counts as a change. The -1
    // afterwards leaves the choice as it was.
    chooseImprovementGun(fighter, 0, kImproveNoGun);
    EXPECT_EQ(fighter.chosen, kImproveGun1);
    chooseImprovementGun(fighter, 0, -1);
    EXPECT_EQ(fighter.chosen, kImproveGun1);
}

// Carrying out with nothing chosen must not leave the candidate in its slot: the slot would be lost
// and the source could never be improved again.
TEST_F(AircraftImprovementTest, CarryingOutNothingLeavesNoImprovedTypeBehind) {
    // While its candidate exists, the fighter reports no improvability. Carrying out with nothing
    // chosen returns 0, removes the candidate, frees the slot, makes the fighter improvable again,
    // asks nothing and charges nothing.
    AircraftImprovement work;
    ASSERT_TRUE(beginAircraftImprovement(work, kFighter));
    EXPECT_EQ(checkUDimprov(kFighter), 0);
    EXPECT_EQ(carryOutAircraftImprovement(nullptr, work), 0);
    EXPECT_EQ(checkUDexistence(kFirstImprovedType), 0);
    EXPECT_EQ(checkUDimprov(kFighter), 1);
    EXPECT_EQ(findFreeImproveType(), kFirstImprovedType);
    EXPECT_TRUE(answers_.questions.empty());
    EXPECT_EQ(getCDcPoint(0), 5000u);
}

TEST_F(AircraftImprovementTest, ACompletedImprovementIsANamedTypeReadyInThreeDays) {
    AircraftImprovement work;
    ASSERT_TRUE(beginAircraftImprovement(work, kFighter));
    // Item 3 is bullet-proofing, which costs 600.
    toggleImprovementItem(work, 3); // bullet-proofing
    rebuildImprovedType(work);
    EXPECT_EQ(carryOutAircraftImprovement(nullptr, work), 1);
    EXPECT_GE(work.slot, kFirstImprovedType);
    // Seven bytes compare the stored name and its terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pgetUDsName(work.slot)), 7),
              std::string(sj("改良機")) + '\0');
    EXPECT_EQ(getUDnEnter(work.slot), 3);
    EXPECT_EQ(getUDimproveSource(work.slot), kFighter);
    EXPECT_EQ(getCDcPoint(0), 5000u - 600u);
    EXPECT_EQ(answers_.questions,
              (std::vector<std::string>{"改良に600国力ポイントを消費します。よろしいですか"}));
    EXPECT_LT(getUDavoid(work.slot), getUDavoid(kFighter));
}

TEST_F(AircraftImprovementTest, TooFewPointsOrANoKeepTheDialogOpenAndChangeNothing) {
    AircraftImprovement work;
    ASSERT_TRUE(beginAircraftImprovement(work, kFighter));
    toggleImprovementItem(work, 2);
    // Item 2 costs 1000, so 999 is one point short. This case, the No answer and the cancelled
    // name each return -1 and charge nothing.
    setCDcPoint(0, 999);
    EXPECT_EQ(carryOutAircraftImprovement(nullptr, work), -1);
    EXPECT_EQ(answers_.notices, (std::vector<std::string>{"改良する為の国力ポイントが足りません"}));
    setCDcPoint(0, 1000);
    answers_.yes = 0;
    EXPECT_EQ(carryOutAircraftImprovement(nullptr, work), -1);
    EXPECT_EQ(getCDcPoint(0), 1000u);
    answers_.name.clear();
    EXPECT_EQ(carryOutAircraftImprovement(nullptr, work), -1);
    // The candidate stays for the player to go on with.
    EXPECT_EQ(checkUDexistence(work.slot), 1);
}

// An item not offered does not toggle, and the candidate is always rebuilt from the source.
TEST_F(AircraftImprovementTest, TheCandidateIsRebuiltFromItsSourceAfterEachChange) {
    // Zero s-points keep the radar off the offer, so toggling item 4 is ignored.
    setCDsPoint(0, 0);
    AircraftImprovement work;
    ASSERT_TRUE(beginAircraftImprovement(work, kFighter));
    toggleImprovementItem(work, 4); // radar: not offered
    EXPECT_EQ(work.chosen, 0);
    toggleImprovementItem(work, 3);
    rebuildImprovedType(work);
    const BYTE once = getUDavoid(work.slot);
    // A second rebuild gives the same value because it starts again from the source, not from the
    // candidate.
    rebuildImprovedType(work);
    EXPECT_EQ(getUDavoid(work.slot), once);
    toggleImprovementItem(work, 3);
    rebuildImprovedType(work);
    EXPECT_EQ(getUDavoid(work.slot), getUDavoid(kFighter));
}

} // namespace
