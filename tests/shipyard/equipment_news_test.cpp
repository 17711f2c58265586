// The development news as country 0's technology points rise: what each rise announces, and in
// which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/cp932.h"
#include "shipyard/equipment_news.h"

namespace {

std::vector<std::string> announced(WORD before, WORD now) {
    std::vector<std::string> texts;
    setDevelopNoticeSink([&texts](const char* text) { texts.push_back(text); });
    announceNewEquipment(now, before);
    setDevelopNoticeSink(nullptr);
    return texts;
}

bool has(const std::vector<std::string>& texts, const char* utf8) {
    for (const std::string& t : texts)
        if (t == sj(utf8)) return true;
    return false;
}

TEST(EquipmentNewsTest, AnItemIsNewWhenTheRisePassesItsThreshold) {
    struct Case {
        WORD before, now;
        const char* item;
        bool told;
    };
    const Case cases[] = {
        {299, 300, "ボイラーⅡ", true},
        {299, 300, "ボイラーⅠ", false}, // everyone's from the start
        {300, 301, "ボイラーⅡ", false},
        {299, 300, "38.1cm45口径砲", true},
        {299, 300, "62.0cm 魚雷", true},
        {0, 9998, "37.0mm機銃", false},
        {9998, 9999, "37.0mm機銃", true},
        {0, 400, "40.0mm機銃", true},
        {1799, 1800, "誘導魚雷", true},
        {1799, 1800, "原子力Ⅰ", true},
        {1299, 1300, "対潜噴進弾", true},
        {0, 3000, "80.0cm65口径砲", false},  // a threshold of 0 is never passed
        {720, 300, "61.0cm45口径砲", false}, // points falling announce nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(has(announced(c.before, c.now), c.item), c.told)
            << c.before << "→" << c.now << " " << c.item;
}

TEST(EquipmentNewsTest, WeaponsComeBeforeEnginesInTableOrder) {
    // 279 → 300: guns by calibre then barrel, the machine gun, the torpedo, then the boiler.
    const std::vector<std::string> texts = announced(279, 300);
    std::vector<std::string> expected;
    for (const char* utf8 : {"38.1cm45口径砲", "15.2cm55口径砲", "14.0cm55口径砲", "10.0cm65口径砲",
                             "28.0mm機銃", "62.0cm 魚雷", "ボイラーⅡ"})
        expected.emplace_back(sj(utf8));
    EXPECT_EQ(texts, expected);
}

} // namespace
