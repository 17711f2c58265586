// The index of existing troops and squadron members against the walk over every troop number it
// stands in for, after each way a troop is made, lost, wiped or moved to another squadron, and
// after each way a block or the whole table is written.
#include "data/troop_membership.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/corps_table.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_movement.h"
#include "data/troop_status.h"
#include "data/troop_table.h"
#include "support/data_fixture.h"
#include "support/force_fixture.h"

namespace {

using namespace qorv::test::force_unit;

constexpr WORD kCountry = 1;
constexpr WORD kAboard = 225;

class TroopMembershipTest : public qorv::test::ForceTableTest {
  protected:
    void SetUp() override {
        ForceTableTest::SetUp();
        if (HasFatalFailure()) return;
        placeTroops();
    }
    static void placeTroops() {
        clearTroopTables();
        putTroop(kCountry, 3, kDestroyer, 0);
        putTroop(kCountry, 7, kBattleship, 0);
        putTroop(kCountry, 12, kDestroyer, 1);
        putTroop(kCountry, 20, kFighter, 1); // aircraft lead no squadron
        putTroop(kCountry, 25, kSubmarine, 2);
        putTroop(kCountry, 30, kFighter, kAboard);
        putTroop(kCountry, 40, kDivision, 0); // nor do divisions
        putTroop(kCountry, 50, kDestroyer, 1);
        setTDtype(kCountry, 50, 3); // not yet in service
        putTroop(0, 3, kDestroyer, 0);
    }

    // Every squadron's members and the existing troops, by the index and by a walk over every
    // troop number, for both countries.
    static void expectIndexAsWalk() {
        for (WORD country : {WORD{0}, kCountry}) {
            SCOPED_TRACE(country);
            const WORD count = getMaxTroop(country);
            for (WORD corps = 0; corps < kSquadronsPerPower; ++corps) {
                std::vector<WORD> walked;
                for (WORD t = 0; t < count; ++t)
                    if (checkTDsubordFor(country, t, corps) == 1) walked.push_back(t);
                EXPECT_EQ(troopsOfSquadron(country, corps), walked) << "squadron " << corps;
            }
            std::vector<WORD> existing, aboard, listed, listedAboard;
            for (WORD t = 0; t < count; ++t) {
                if (checkTDexistence(country, t) != 1) continue;
                existing.push_back(t);
                if (getTDnoCorps(country, t) == kAboard) aboard.push_back(t);
            }
            for (WORD t = nextExistingTroop(country, 0); t < count; t = nextExistingTroop(country, t + 1))
                listed.push_back(t);
            for (WORD t = nextTroopWithCorpsByte(country, kAboard, 0); t < count;
                 t = nextTroopWithCorpsByte(country, kAboard, t + 1))
                listedAboard.push_back(t);
            EXPECT_EQ(listed, existing);
            EXPECT_EQ(listedAboard, aboard);
        }
    }
};

TEST_F(TroopMembershipTest, EveryWayATroopJoinsLeavesIsMadeOrLostKeepsTheIndexAsTheWalk) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const auto file = scratch("troops.sav");
    const Case cases[] = {
        {"moved to another squadron", [] { setTDnoCorps(kCountry, 3, 2); }},
        {"taken aboard", [] { setTDnoCorps(kCountry, 12, kAboard); }},
        {"its existence bit set", [] { bsetTDstatus(kCountry, 60, 0x01); }},
        {"its existence bit cleared", [] { bresetTDstatus(kCountry, 12, 0x01); }},
        {"made", [] { ASSERT_NE(newTroopData(kCountry, 1, kBattleship), kNoTroopNumber); }},
        {"killed", [] { killTroopData(kCountry, 7, 0); }},
        {"wiped by the day step",
         [] {
             killTroopData(kCountry, 25, 0);
             checkprocTDdeleteFlag(kCountry, 25);
         }},
        {"of a unit type of another kind", [] { setTDnoUnit(kCountry, 3, kFighter); }},
        {"put back in service", [] { setTDtype(kCountry, 50, 0); }},
        {"its country's block cleared", [] { allclrTroopData(kCountry); }},
        {"the tables cleared", [] { clearTroopTables(); }},
        {"a copy of the block put back",
         [] {
             snapTroopTables(kCountry, 1, 0);
             setTDnoCorps(kCountry, 3, 2);
             bresetTDstatus(kCountry, 7, 0x01);
             expectIndexAsWalk();
             snapTroopTables(kCountry, 0, 1);
         }},
        {"loaded from a save",
         [file] {
             qorv::test::saveWith(file, saveTroopTables);
             setTDnoCorps(kCountry, 3, 2);
             bresetTDstatus(kCountry, 7, 0x01);
             expectIndexAsWalk();
             EXPECT_EQ(qorv::test::loadWith(file, loadTroopTables), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeTroops();
        expectIndexAsWalk(); // the index is made
        c.change();
        expectIndexAsWalk();
    }
}

// A walk round a squadron that loses a member on the way finds the members after it, as a walk
// over every troop number testing each in its turn does.
TEST_F(TroopMembershipTest, AMemberLostDuringAWalkIsSkippedAndTheRestFound) {
    std::vector<WORD> seen;
    for (WORD t = nextSquadronCandidate(kCountry, 0, 0); t < getMaxTroop(kCountry);
         t = nextSquadronCandidate(kCountry, 0, t + 1)) {
        if (checkTDsubordFor(kCountry, t, 0) != 1) continue;
        seen.push_back(t);
        if (t == 3) {
            bresetTDstatus(kCountry, 7, 0x01);
            putTroop(kCountry, 9, kBattleship, 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<WORD>{3, 9}));
}

// A walk over the existing troops that makes or loses troops on the way, or that asks out of turn
// (another walk in between, a step back), finds what the walk over every troop number finds.
TEST_F(TroopMembershipTest, AWalkThatChangesTroopsOrAsksOutOfTurnFindsWhatTheWalkOverEveryNumberFinds) {
    struct Case {
        const char* what;
        std::function<void()> atTroop12;
    };
    const Case cases[] = {
        {"the troop just found lost", [] { bresetTDstatus(kCountry, 12, 0x01); }},
        {"the next one lost", [] { bresetTDstatus(kCountry, 20, 0x01); }},
        {"one made just after", [] { putTroop(kCountry, 13, kDestroyer, 0); }},
        {"one made behind", [] { putTroop(kCountry, 5, kDestroyer, 0); }},
        {"the last ones lost",
         [] {
             bresetTDstatus(kCountry, 40, 0x01);
             bresetTDstatus(kCountry, 50, 0x01);
         }},
        {"another walk in between",
         [] {
             for (WORD t = nextExistingTroop(kCountry, 0); t < getMaxTroop(kCountry);
                  t = nextExistingTroop(kCountry, t + 1)) {
             }
         }},
        {"a step back", [] { EXPECT_EQ(nextExistingTroop(kCountry, 4), 7); }},
        {"a squadron's walk in between", [] { EXPECT_EQ(nextTroopWithCorpsByte(kCountry, 1, 13), 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WORD> walked, listed;
        placeTroops();
        for (WORD t = 0; t < getMaxTroop(kCountry); ++t) {
            if (checkTDexistence(kCountry, t) != 1) continue;
            walked.push_back(t);
            if (t == 12) c.atTroop12();
        }
        placeTroops();
        forEachExistingTroop(kCountry, [&](WORD t) {
            listed.push_back(t);
            if (t == 12) c.atTroop12();
        });
        EXPECT_EQ(listed, walked);
    }
}

} // namespace
