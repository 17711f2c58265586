// The movie class of a unit type and the class labels the reports print.
#include "data/battle_movies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"
#include "support/troop_fixture.h"
#include "support/unit_fixture.h"

namespace {

using qorv::test::UnitRecord;

struct ClassCase {
    BYTE kind;
    BYTE mark;
    BYTE movieClass;
    const char* label; // null: none
};

// Every folded group, a kind that stays as it is, both sides of the aircraft mark rule and the
// ends of the ranges.
const std::vector<ClassCase> kCases = {
    {128, 0, 128, "戦艦"},   {145, 0, 128, "戦艦"},   {132, 0, 130, "空母"},      {143, 0, 130, "空母"},
    {134, 0, 133, "巡洋艦"}, {141, 0, 133, "巡洋艦"}, {136, 0, 135, "駆逐艦"},    {142, 0, 135, "駆逐艦"},
    {144, 0, 144, "輸送船"}, {146, 0, 146, nullptr},  {64, 12, 74, "大型航空機"}, {92, 41, 74, "大型航空機"},
    {69, 13, 64, "航空機"},  {93, 12, 93, nullptr},   {32, 0, 32, "潜水艦"},      {38, 0, 32, "潜水艦"},
    {39, 0, 39, nullptr},    {1, 0, 1, nullptr},
};

class BattleMoviesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<UnitRecord> records;
        for (const ClassCase& c : kCases)
            records.push_back(UnitRecord(c.kind, 0, "試験").u8(unit_field::kMark, c.mark));
        qorv::test::setUpUnitTypes(qorv::test::makeScratchDir("battle_movies"), records);
    }
    void TearDown() override { qorv::test::tearDownTinyUnits(); }
};

TEST_F(BattleMoviesTest, UnitTypesFoldIntoTheirMovieClassesAndTheirLabels) {
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        const ClassCase& c = kCases[i];
        const BYTE movieClass = getUDmovieClass(static_cast<WORD>(i));
        EXPECT_EQ(movieClass, c.movieClass) << "kind " << int(c.kind) << " mark " << int(c.mark);
        const char* label = pgetUDkindLabel(movieClass);
        if (c.label == nullptr)
            EXPECT_EQ(label, nullptr) << int(c.kind);
        else
            EXPECT_EQ(label != nullptr ? cp932ToUtf8(label) : "(none)", c.label) << int(c.kind);
    }
}

} // namespace
