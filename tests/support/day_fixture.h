// The tiny campaign for the tests of the day and the month: the notices off (no dialog opens
// while the day runs), a fixed random seed, and relations set both ways.
#pragma once

#include "data/country_table.h"
#include "game/day_step.h"
#include "shell/random.h"
#include "support/campaign_fixture.h"

namespace qorv::test {

class TinyDayTest : public TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        gNoticeSwitch = 0;
        setRandomSeed(7);
    }
    static void relation(WORD a, WORD b, BYTE r) {
        setCDdiplo(a, b, r);
        setCDdiplo(b, a, r);
    }
};

} // namespace qorv::test
