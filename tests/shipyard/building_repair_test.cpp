// The daily building work: every base in play that has an owner takes one day of its ordered
// fortification, paid by the owner; an unowned base and a base out of play wait.
#include <gtest/gtest.h>

#include "data/base_table.h"
#include "data/country_table.h"
#include "shipyard/building_repair.h"
#include "support/data_fixture.h"

namespace {

constexpr WORD kGrey = 1;    // America's
constexpr WORD kMilford = 2; // out of play
constexpr WORD kAtoll = 4;   // nobody's

using BuildingRepairTest = qorv::test::TinyScenarioTest;

TEST_F(BuildingRepairTest, OnlyOwnedBasesInPlayTakeADayOfWork) {
    copyBdD(kMilford, kGrey);
    copyBdD(kAtoll, kGrey);
    for (WORD base : {kGrey, kMilford, kAtoll}) {
        setBdDendurance(base, 0, getBdDmaxEndu(base, 0));
        setBdDfortress(base, 0, 2);
    }
    const WORD maximum = getBdDmaxEndu(kGrey, 0);
    const DWORD points = getCDcPoint(1);
    progressBaseRepairs();
    EXPECT_EQ(getBdDfortress(kGrey, 0), 1);
    EXPECT_EQ(getBdDmaxEndu(kGrey, 0), maximum + kEnduranceStep);
    EXPECT_EQ(getCDcPoint(1), points - kEnduranceStep);
    EXPECT_EQ(getBdDfortress(kMilford, 0), 2);
    EXPECT_EQ(getBdDfortress(kAtoll, 0), 2);
    EXPECT_EQ(getBdDmaxEndu(kAtoll, 0), maximum);
    EXPECT_TRUE(qorv::test::reportedErrors().empty());
}

} // namespace
