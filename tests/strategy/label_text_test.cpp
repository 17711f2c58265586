/*
 * Checks the label helpers: grade letters and counter words looked up from a value or a unit kind,
 * air-group names built from a carrier's or a base's name field, and squadron full names that lead
 * with their fleet's name or with blanks. Names are stored as CP932 bytes, so each result is
 * converted to UTF-8 before it is compared with the expected text. The names fixture loads the
 * naval bases on top of the tiny campaign so that base names exist for the air groups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "data/base_table.h"
#include "data/corps_table.h"
#include "data/fleet_table.h"
#include "data/troop_accessors.h"
#include "platform/sys/cp932.h"
#include "strategy/label_text.h"
#include "support/campaign_fixture.h"
#include "support/data_fixture.h"

namespace {

// Country 1 owns every troop, fleet and corps these tests create.
constexpr WORD kUs = 1;

// Each pair of entries pins the edge of a letter on both sides, such as 23 still giving e and 24
// giving E, up to 255 giving A.
TEST(LabelWords, GradesAndCounterWords) {
    const struct {
        int value;
        const char* grade;
    } grades[] = {{0, "e"},   {23, "e"},  {24, "E"},  {48, "E"},  {49, "d"},  {74, "D"},
                  {98, "D"},  {99, "c"},  {124, "C"}, {149, "b"}, {173, "b"}, {174, "B"},
                  {198, "B"}, {199, "a"}, {223, "a"}, {224, "A"}, {255, "A"}};
    for (const auto& g : grades)
        EXPECT_STREQ(getGradeLetter(g.value), g.grade) << g.value;

    // getCounterWord returns CP932 bytes, so each word is converted to UTF-8 before the
    // comparison.
    const struct {
        BYTE kind;
        const char* word; // UTF-8
    } words[] = {{0x45, "機"}, {0x48, "機"}, {1, "人"}, {0x80, "隻"}, {0x20, "隻"}, {0x90, "隻"}};
    for (const auto& w : words)
        EXPECT_EQ(cp932ToUtf8(getCounterWord(w.kind)), w.word) << int{w.kind};
}

class LabelNamesTest : public qorv::test::TinyCampaignTest {
  protected:
    void SetUp() override {
        TinyCampaignTest::SetUp();
        loadNavalBases();
    }
    // The buffer is filled with '#' and has eight bytes to spare, so a name written without its
    // terminator inside kAirCorpsNameSize makes strlen reach the limit and fails the check.
    static std::string airGroup(WORD owner, WORD unit) {
        char out[kAirCorpsNameSize + 8];
        std::memset(out, '#', sizeof out);
        makeAirCorpsName(owner, unit, out);
        EXPECT_LT(std::strlen(out), kAirCorpsNameSize);
        return cp932ToUtf8(out);
    }
};

TEST_F(LabelNamesTest, AirGroupsAreNamedAfterTheirBaseOrCarrierCutAtABlank) {
    namespace unit = qorv::test::campaign_unit;
    // One reserve carrier serves every case; the loop rewrites its name field each time.
    const WORD carrier = newReserveShip(kUs, unit::kUsCarrier);
    const struct {
        const char* name; // UTF-8, the troop's 20-byte field
        const char* group;
    } carriers[] = {
        {"赤城", "赤城航空隊"},
        {"ABCDEFGHIJ KLMNOPQRS", "ABCDEFGHIJ航空隊"},   // the blank before 12 bytes
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL航空隊"}, // no blank: 12 bytes
        {"ABCDEFGHIJK赤城", "ABCDEFGHIJK航空隊"},       // 12 bytes would split a character
    };
    // Each name is copied into a zero-filled 20-byte field and cut at 20 bytes; the group name
    // keeps at most 12 bytes of it, stopping at a blank or before a split double-byte character,
    // and then gains 航空隊.
    for (const auto& c : carriers) {
        BYTE field[20] = {};
        const std::string name = utf8ToCp932(c.name);
        std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
        setTDsName(kUs, carrier, field);
        EXPECT_EQ(airGroup(kUs, carrier), c.group) << c.name;
    }

    // Owner 10 with index 3 names base 3, so the group takes the base's three-byte code and 基地航空隊.
    EXPECT_EQ(airGroup(10, 3), "PNM基地航空隊");
    // With a blank written into the code, the name is cut at that blank and leaves only "A".
    std::memcpy(pgetBDnamebase(3), "A B", 3);
    EXPECT_EQ(airGroup(10, 3), "A基地航空隊");
    // None of these names may report an error.
    EXPECT_TRUE(qorv::test::reportedErrors().empty()) << testing::PrintToString(qorv::test::reportedErrors());
}

TEST_F(LabelNamesTest, SquadronFullNamesLeadWithTheFleetOrBlanks) {
    const WORD fleet = newFleetData(kUs);
    setFDsName(kUs, fleet, utf8ToCp932("第一機動艦隊").c_str());
    const WORD member = newCorpsData(kUs, fleet);
    const WORD alone = newCorpsData(kUs, kCorpsOutsideFleet);
    for (WORD corps : {member, alone}) {
        // Kind 4 and a sequence number distinct for each corps give both corps a squadron name;
        // the ASSERT below checks that it is not empty.
        setCpDkind(kUs, corps, 4);
        setCpDseqNo(kUs, corps, static_cast<BYTE>(corps + 2));
    }
    const auto squadronName = [](WORD corps) {
        char name[kCorpsNameSize] = {};
        getCpDsName(kUs, corps, name);
        return cp932ToUtf8(name);
    };
    ASSERT_FALSE(squadronName(member).empty());
    char out[kCpDfullNameSize] = {};
    makeCpDfullName(kUs, member, out);
    // 第一機動艦隊 is 12 CP932 bytes, and only 10 are kept: five characters, then a blank, then the
    // squadron name.
    EXPECT_EQ(cp932ToUtf8(out), "第一機動艦 " + squadronName(member)); // 10 bytes of the fleet
    makeCpDfullName(kUs, alone, out);
    // A corps outside any fleet leads with ten blanks in place of the fleet name.
    EXPECT_EQ(cp932ToUtf8(out), std::string(10, ' ') + " " + squadronName(alone));
}

} // namespace
