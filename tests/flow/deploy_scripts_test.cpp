/*
 * Tests the reader and applier of deployment scripts, the CP932 text files that set up each
 * country's starting forces. The tokenizer splits the bytes into comma-separated fields, and these
 * tests cover quoting, comments, the 80-byte limit, character boundaries across buffer refills,
 * and the end of input. applyDeployScript is run over a small campaign database. The checks cover
 * the fleets, squadrons, ships, cargo, garrisons, stock, training and formations it builds, and
 * the message boxes it shows for bad lines. The last tests read scripts from the data folder by
 * menu row and drive the script menu itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/commander_table.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/fleet_table.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/troop_accessors.h"
#include "data/troop_lifecycle.h"
#include "data/troop_status.h"
#include "data/unit_types.h"
#include "flow/deploy_scripts.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/popup_fixture.h"
#include "shell/popup_menus.h"
#include "shell/settings.h"
#include "strategy/fleet_organisation.h"
#include "support/campaign_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/test_env.h"

namespace {

using qorv::test::ExpectedErrorBoxes;
using qorv::test::freshHeadless;
using qorv::test::shownBoxTexts;

// A tokenizer over bytes, handed out `chunk` bytes at a time (the refill boundary).
ScriptTokenizer tokenizerOver(const std::string& bytes, std::size_t chunk = kScriptReadBuffer) {
    // The position sits behind a shared_ptr because the capture is const inside a non-mutable
    // lambda and the tokenizer may copy the callable, so every copy has to advance the same
    // counter.
    auto at = std::make_shared<std::size_t>(0);
    return ScriptTokenizer([bytes, at, chunk](std::span<BYTE> buffer) {
        // Each refill hands over the smallest of the chunk, the room in the buffer and what is
        // left. For example, with 5 bytes left and both limits at 4096 it copies 5, and once the
        // input is used up it returns 0, which the tokenizer treats as end of input.
        const std::size_t n = std::min({chunk, buffer.size(), bytes.size() - *at});
        std::memcpy(buffer.data(), bytes.data() + *at, n);
        *at += n;
        return n;
    });
}

// Every field of the input, as the tokenizer gives them, in UTF-8.
std::vector<std::string> fieldsOf(const std::string& cp932, std::size_t chunk = kScriptReadBuffer) {
    ScriptTokenizer in = tokenizerOver(cp932, chunk);
    std::vector<std::string> fields;
    ScriptField field{};
    // readScriptToken returns 1 for each field it delivers and 0 once the input is exhausted, so
    // this loop collects every field, including empty ones.
    while (readScriptToken(in, field) == 1)
        fields.push_back(cp932ToUtf8(field.data()));
    return fields;
}

std::string cp(const char* utf8) {
    return sj(utf8);
}

// Each case maps one CP932 input to the exact field list expected. Every line ending, comma,
// quote, blank and semicolon matters.
TEST(DeployScriptTokenizer, SplitsFieldsAsTheScriptsWriteThem) {
    using Fields = std::vector<std::string>;
    const struct {
        const char* name;
        std::string input;
        Fields fields;
    } kCases[] = {
        {"header line of seven empty fields", cp("日本,,,,,,,\n"), {"日本", "", "", "", "", "", "", ""}},
        {"quotes and leading blanks", cp("  \t\"大和型\",x\n"), {"大和型", "x"}},
        {"blanks inside a field stay", cp("a b ,c\n"), {"a b ", "c"}},
        {"carriage returns dropped", cp("第１艦隊\r\n,戦隊１\r\n"), {"第１艦隊", "", "戦隊１"}},
        {"comment line up to the line feed", cp(";全部無視\n日本,x\n"), {"日本", "x"}},
        {"comma ends a comment, rest of the line is fields", cp("; note, a,b\n"), {"a", "b"}},
        {"semicolon inside a field is ordinary", cp("a;b,c\n"), {"a;b", "c"}},
        {"comment after blanks", cp("  ;x\ny\n"), {"y"}},
        // "ソ" and "表" end in the byte 0x5C, which must not end or split the field.
        {"trail byte 0x5C", cp("ソ連,表示\n"), {"ソ連", "表示"}},
        {"last field without a line feed", cp("a,END_MARK"), {"a", "END_MARK"}},
        {"empty fields at double separators", cp(",,\n"), {"", "", ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // State is reset for every case so that a message box from one case cannot satisfy or
        // spoil the next.
        freshHeadless();
        EXPECT_EQ(fieldsOf(c.input), c.fields);
        EXPECT_TRUE(shownBoxTexts().empty());
    }
}

// Fields hold at most 80 bytes; an overflow is cut to the limit and reported with a single box,
// however many bytes are lost.
TEST(DeployScriptTokenizer, EightyOneBytesAreReportedOnceAndCutOnWholeCharacters) {
    freshHeadless();
    const std::string eighty(80, 'a');
    std::vector<std::string> fields = fieldsOf(eighty + ",b\n");
    EXPECT_EQ(fields, (std::vector<std::string>{eighty, "b"}));
    EXPECT_TRUE(shownBoxTexts().empty());

    // The guard is declared before the inputs that overflow, so the error box it expects stays in
    // scope for the rest of the test.
    const ExpectedErrorBoxes tooLong;
    freshHeadless();
    fields = fieldsOf(eighty + "xyz,b\n");
    EXPECT_EQ(fields, (std::vector<std::string>{eighty, "b"}));
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{"文字列が最大数をこえました"}));

    // 79 bytes then a two-byte character: it does not fit whole and goes entirely.
    freshHeadless();
    // 79 bytes plus the two bytes of 艦 would make 81, so the whole character is dropped rather
    // than half of it, leaving exactly 79 bytes.
    fields = fieldsOf(std::string(79, 'a') + cp("艦") + ",b\n");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], std::string(79, 'a'));
    EXPECT_EQ(shownBoxTexts().size(), 1u);
}

// 4093 line feeds plus "x," fill 4095 bytes, so the lead byte of 艦 lands at offset 4095. That is
// the last byte of the first fill, and its trail byte arrives only with the refill.
TEST(DeployScriptTokenizer, ACharacterSplitAcrossARefillStaysWhole) {
    // Put the lead byte of "艦" as the last byte of the first 4096-byte fill.
    std::string input = std::string(kScriptReadBuffer - 3, '\n') + "x," + cp("艦隊") + "\n";
    std::vector<std::string> fields = fieldsOf(input);
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[fields.size() - 2], "x");
    // Getting 艦隊 back intact shows the lead byte was held over the refill and joined with its
    // trail byte, not emitted on its own.
    EXPECT_EQ(fields.back(), "艦隊");
    // And refills of a single byte read the same fields.
    EXPECT_EQ(fieldsOf(cp("ソ連,\"大和型\",;c,d\n"), 1), (std::vector<std::string>{"ソ連", "大和型", "d"}));
}

TEST(DeployScriptTokenizer, EndOfInputEndsTheFields) {
    // The input ends with a single byte 0x88 after a complete line, with no byte after it.
    ScriptTokenizer in = tokenizerOver(cp("a\n") + "\x88");
    ScriptField field{};
    ASSERT_EQ(readScriptToken(in, field), 1);
    EXPECT_STREQ(field.data(), "a");
    // A lone lead byte at the end is no character.
    ASSERT_EQ(readScriptToken(in, field), 1);
    EXPECT_STREQ(field.data(), "");
    // The end stays reported: a second call after the end again returns 0 and delivers nothing.
    EXPECT_EQ(readScriptToken(in, field), 0);
    EXPECT_EQ(readScriptToken(in, field), 0);
}

TEST(DeployScriptFiles, MenuRowsNameTheirFiles) {
    // Rows 0 to 13 of the menu map to file names, some in ASCII and some in CP932. Both -1 and 14
    // fall outside and give nullptr.
    EXPECT_STREQ(deployScriptFileName(0), "easydipl.txt");
    EXPECT_STREQ(deployScriptFileName(3), "supedipl.txt");
    EXPECT_EQ(cp932ToUtf8(deployScriptFileName(4)), "オストレル大和.txt");
    EXPECT_EQ(cp932ToUtf8(deployScriptFileName(8)), "おまけ.txt");
    EXPECT_STREQ(deployScriptFileName(13), "ensyuu5.txt");
    EXPECT_EQ(deployScriptFileName(-1), nullptr);
    EXPECT_EQ(deployScriptFileName(14), nullptr);
}

// ---- the line grammar over a small database ----

namespace unit = qorv::test::campaign_unit;

// Gives each test a tiny campaign and runs scripts written here in UTF-8, converted to CP932 first
// as the reader expects.
class DeployScriptTest : public qorv::test::TinyCampaignTest {
  protected:
    // Runs a script written in UTF-8 with the difficulty rule of `index`.
    static int run(const std::string& utf8, int index = 1) {
        ScriptTokenizer in = tokenizerOver(utf8ToCp932(utf8));
        // The index picks the difficulty rule. The result is 1 when the script reached END_MARK
        // and 0 when it did not.
        return applyDeployScript(in, index);
    }
    static WORD place(WORD country, WORD troop) { return fleetPlace(country, troop); }
};

// A country line for country 0 with the other seven fields empty; every script line must carry
// eight fields.
const char* const kHeader = "日本,,,,,,,\n";

// The fields of a line are, in order: fleet, squadron, sequence number, unit type, unit name,
// count, base and commander. An empty fleet or squadron field continues the one above.
TEST_F(DeployScriptTest, AFleetLineBuildsFleetSquadronsShipsAndWhatTheyCarry) {
    const std::string script = std::string(kHeader) +
                               "第１艦隊,戦隊１,3,\"岩戸型戦艦\",岩戸,,グレイヘイヴン,鷹野\n"
                               ",,,  岩戸型戦艦,天城,,,\n"
                               ",航空戦隊,1,翔鶴型空母,翔鶴,,,\n"
                               ",,,,烈風改,18,,\n"
                               ",,,,第一歩兵,,,\n"
                               "END_MARK\n";
    EXPECT_EQ(run(script), 1);
    // gtest evaluates the streamed message only when the expectation fails, so front() is called
    // only when a box was actually shown.
    EXPECT_TRUE(shownBoxTexts().empty()) << shownBoxTexts().front();

    ASSERT_EQ(fleetsOf(0), (std::vector<WORD>{0}));
    EXPECT_EQ(fleetName(0, 0), "第１艦隊");
    // The admiral is stored as the commander's index plus one, so commander 0 (鷹野) reads back as
    // 1.
    EXPECT_EQ(getFDnoAdmiral(0, 0), 1); // commander 0 + 1
    EXPECT_EQ(checkFDstay(0, 0), 1);
    // The base named in the fleet line, index 1, appears in both 16-bit halves of the position.
    EXPECT_EQ(fleetPosition(0, 0), 0x00010001u); // in port at base 1, both halves

    const std::vector<WORD> battleships = troopsOfType(0, unit::kBattleship);
    ASSERT_EQ(battleships.size(), 2u);
    EXPECT_EQ(troopName(0, battleships[0]), "岩戸");
    EXPECT_EQ(troopName(0, battleships[1]), "天城");
    const WORD line = getTDnoCorps(0, battleships[0]);
    EXPECT_EQ(getTDnoCorps(0, battleships[1]), line);
    // The squadron name sets its kind: 戦隊 gives kind 2, 航空戦隊 gives 1 and, in a later test, 水雷戦隊
    // gives 4. The "3" in the fleet line becomes the squadron's sequence number.
    EXPECT_EQ(getCpDkind(0, line), 2);
    EXPECT_EQ(pgetCpDseqNo(0, line), 3);
    EXPECT_EQ(getCpDnoFleet(0, line), 0);
    EXPECT_EQ(getCpDnoFlagship(0, line), battleships[0]);
    EXPECT_EQ(getCpDmaxSpeed(0, line), 25);

    const std::vector<WORD> carriers = troopsOfType(0, unit::kCarrier);
    ASSERT_EQ(carriers.size(), 1u);
    const WORD air = getTDnoCorps(0, carriers[0]);
    EXPECT_EQ(getCpDkind(0, air), 1);
    // The low byte of the relation holds the squadron's order within its fleet, so the second
    // squadron reads 1.
    EXPECT_EQ(getCpDrela(0, air) & 0xFF, 1);

    // Carried units board the last ship: the aircraft as 18 planes, the division by its number.
    const std::vector<WORD> fighters = troopsOfType(0, unit::kFighter);
    ASSERT_EQ(fighters.size(), 1u);
    EXPECT_EQ(getTDtype(0, fighters[0]), 2);
    EXPECT_EQ(checkTDfCarry(0, fighters[0]), 1);
    // Carried units record their carrier as its troop number plus one, the same off-by-one scheme
    // as the admiral, so zero can mean "none".
    EXPECT_EQ(getTDnoCarrier(0, fighters[0]), carriers[0] + 1);
    EXPECT_EQ(getTDnum(0, fighters[0]), 18);
    // An aircraft line's count is its number of planes, and the endurance is 30 per plane: 18
    // planes give 540.
    EXPECT_EQ(getTDendurance(0, fighters[0], 0), 18 * 30);
    const std::vector<WORD> divisions = troopsOfType(0, unit::kInfantry);
    ASSERT_EQ(divisions.size(), 1u);
    EXPECT_EQ(getTDnoCarrier(0, divisions[0]), carriers[0] + 1);
    // The division line left its name empty, and the division is named from its running number.
    EXPECT_EQ(troopName(0, divisions[0]), "第１師団");

    // Squadrons follow their fleet into port.
    EXPECT_EQ(getCpDstatus(0, air) & 0x10, 0x10);
    DWORD corpsAt = 0;
    getCpDposition(0, air, &corpsAt);
    EXPECT_EQ(corpsAt, 0x00010001u);
}

// Three kinds of line have no fleet. 未所属 makes a squadron outside any fleet, 未配備 makes reserve
// ships or sets production stock, and 守備隊 makes garrisons at a base. The last field of a garrison
// line is its training grade.
TEST_F(DeployScriptTest, StandAloneSquadronsReserveShipsGarrisonsAndStock) {
    const std::string script = std::string(kHeader) + "未所属,水雷戦隊,5,疾風型駆逐艦,疾風,,鷹ノ浦,\n"
                                                      "未配備,,,疾風型駆逐艦,予備艦,,,\n"
                                                      ",,,烈風改,120,,,\n"
                                                      "守備隊,,,第一歩兵,ignored,,ミルフォード,B\n"
                                                      ",,,第一歩兵,,,,Q\n"
                                                      ",,,烈風改,x,24,鷹ノ浦,A\n"
                                                      "END_MARK\n";
    // Grade Q is invalid and must raise exactly one box, the one checked at the end of this test.
    const ExpectedErrorBoxes badGrade;
    EXPECT_EQ(run(script), 1);

    const std::vector<WORD> destroyers = troopsOfType(0, unit::kDestroyer);
    ASSERT_EQ(destroyers.size(), 2u);
    const WORD corps = getTDnoCorps(0, destroyers[0]);
    EXPECT_EQ(getCpDnoFleet(0, corps), kCorpsOutsideFleet);
    EXPECT_EQ(getCpDkind(0, corps), 4);
    // Bit 0x10 is set and bit 0x02 is clear: the squadron is deployed and in port.
    EXPECT_EQ(getCpDstatus(0, corps) & 0x12, 0x10); // deployed, in port
    EXPECT_EQ(getTDtype(0, destroyers[1]), 3);
    EXPECT_EQ(troopName(0, destroyers[1]), "予備艦");

    // The stock line sets the stock and makes no troop.
    EXPECT_EQ(getPNnum(0, unit::kFighter), 120);
    const std::vector<WORD> fighters = troopsOfType(0, unit::kFighter);
    ASSERT_EQ(fighters.size(), 1u);
    EXPECT_EQ(getTDtype(0, fighters[0]), 4);
    EXPECT_EQ(getTDnum(0, fighters[0]), 24);
    // Grade A gives training 225 and grade B gives 175; any other letter gives 0 and the box.
    EXPECT_EQ(getTDexp(0, fighters[0]), 225);

    const std::vector<WORD> divisions = troopsOfType(0, unit::kInfantry);
    ASSERT_EQ(divisions.size(), 2u);
    // Garrison divisions are named by number in order, and the 'ignored' name in the first line
    // has no effect.
    EXPECT_EQ(troopName(0, divisions[0]), "第１師団");
    EXPECT_EQ(troopName(0, divisions[1]), "第２師団");
    EXPECT_EQ(getTDexp(0, divisions[0]), 175);
    EXPECT_EQ(getTDexp(0, divisions[1]), 0); // a grade that is not A to E
    // A named base (ミルフォード) becomes the division's corps number, here 2.
    EXPECT_EQ(getTDnoCorps(0, divisions[0]), 2);
    EXPECT_EQ(getTDnoCorps(0, divisions[1]), getCDnoBase(0)); // no base named: the home base
    for (WORD d : divisions)
        EXPECT_EQ(getTDtype(0, d), 4);
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{"練度の指定ミス Q\n"}));
}

// Lines with no grade take their training from the difficulty. Rows 0 (kScriptEasy) and
// kScriptSuper give 0, while rows 1 and 2 give 150 to ships, 70 to divisions and 160 to aircraft,
// and only 20 to ships of the second country, America.
TEST_F(DeployScriptTest, DifficultySetsTheStartingTraining) {
    const std::string script = std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\n"
                                                      "守備隊,,,第一歩兵,,,鷹ノ浦,\n"
                                                      ",,,烈風改,,20,鷹ノ浦,\n"
                                                      "アメリカ,,,,,,,\n"
                                                      "未配備,,,グレイ級戦艦,Grey,,,\n"
                                                      "END_MARK\n";
    const struct {
        int index;
        BYTE ship, division, aircraft, usShip;
    } kCases[] = {
        {kScriptEasy, 0, 0, 0, 0}, {1, 150, 70, 160, 20}, {2, 150, 70, 160, 20}, {kScriptSuper, 0, 0, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        // The forces are cleared before each run so that troopsOfType(...).at(0) finds the troop
        // this run made.
        clearForces();
        ASSERT_EQ(run(script, c.index), 1);
        EXPECT_EQ(getTDexp(0, troopsOfType(0, unit::kBattleship).at(0)), c.ship);
        EXPECT_EQ(getTDexp(0, troopsOfType(0, unit::kInfantry).at(0)), c.division);
        EXPECT_EQ(getTDexp(0, troopsOfType(0, unit::kFighter).at(0)), c.aircraft);
        EXPECT_EQ(getTDexp(1, troopsOfType(1, unit::kUsBattleship).at(0)), c.usShip);
    }
}

TEST_F(DeployScriptTest, TheEndGivesThePlayersFleetsTheirFormationAndTheDerivedValues) {
    // These flags are set before the run so the finishing steps can be seen clearing the first and
    // keeping the second.
    setUDfGlobal(planSupportFlag(0));
    setUDfGlobal(ProgressFlag::Phase1);
    const std::string script = std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\n"
                                                      ",,,岩戸型戦艦,天城,,,\n"
                                                      ",水雷戦隊,,疾風型駆逐艦,疾風,,,\n"
                                                      ",,,疾風型駆逐艦,早風,,,\n"
                                                      ",,,疾風型駆逐艦,東風,,,\n"
                                                      "END_MARK\n";
    ASSERT_EQ(run(script), 1);
    const std::vector<WORD> battleships = troopsOfType(0, unit::kBattleship);
    const std::vector<WORD> destroyers = troopsOfType(0, unit::kDestroyer);
    ASSERT_EQ(battleships.size(), 2u);
    ASSERT_EQ(destroyers.size(), 3u);
    EXPECT_EQ(getFDnoFlagship(0, 0), getTDnoCorps(0, battleships[0]));
    // In a player fleet each squadron takes a column 8 apart, starting at 24, and its ships take
    // rows 8, 16, 24 and so on. The battleships go at (24, 8) and (24, 16), and the destroyers at
    // (32, 8), (32, 16) and (32, 24).
    EXPECT_EQ(place(0, battleships[0]), formationPlace(24, 8));
    EXPECT_EQ(place(0, battleships[1]), formationPlace(24, 16));
    EXPECT_EQ(place(0, destroyers[0]), formationPlace(32, 8));
    EXPECT_EQ(place(0, destroyers[1]), formationPlace(32, 16));
    EXPECT_EQ(place(0, destroyers[2]), formationPlace(32, 24));

    EXPECT_EQ(checkUDfGlobal(planSupportFlag(0)), 0);
    EXPECT_EQ(checkUDfGlobal(ProgressFlag::Phase1), 1);
    // The finishing steps also mark the battleship type as producible, give 60 transports in stock
    // and reset the game speed to 0.
    EXPECT_EQ(checkUDfProductUnit(unit::kBattleship), 1);
    EXPECT_EQ(getPNnum(0, unit::kTransport), 60);
    EXPECT_EQ(getGameSpeed(), 0);
}

// Country 1's fleet lists its carrier squadron first, but the battleship squadron is ordered first
// and becomes the flagship, with the carrier squadron second and the destroyer squadron third.
TEST_F(DeployScriptTest, ComputerFleetsAreArrangedWithTheCarriersSecond) {
    const std::string script = "アメリカ,,,,,,,\n"
                               "第１任務部隊,航空戦隊,,ハリアー級空母,Harrier,,グレイヘイヴン,ウィンスレイ\n"
                               ",戦隊１,,グレイ級戦艦,Grey,,,\n"
                               ",水雷戦隊,,ホーク級駆逐艦,Hawk,,,\n"
                               "END_MARK\n";
    ASSERT_EQ(run(script), 1);
    ASSERT_EQ(fleetsOf(1), (std::vector<WORD>{0}));
    // ウィンスレイ is commander 2 in the tiny campaign, stored plus one as 3.
    EXPECT_EQ(getFDnoAdmiral(1, 0), 3);
    const WORD battleship = troopsOfType(1, unit::kUsBattleship).at(0);
    const WORD carrier = troopsOfType(1, unit::kUsCarrier).at(0);
    const WORD destroyer = troopsOfType(1, unit::kUsDestroyer).at(0);
    EXPECT_EQ(getFDnoFlagship(1, 0), getTDnoCorps(1, battleship));
    EXPECT_EQ(getCpDrela(1, getTDnoCorps(1, battleship)), 0);
    EXPECT_EQ(getCpDrela(1, getTDnoCorps(1, carrier)), 1);
    EXPECT_EQ(getCpDrela(1, getTDnoCorps(1, destroyer)), 2);
    // Formation 0 or 1: both start at (20, 12) and share rows 1 and 2.
    EXPECT_EQ(place(1, battleship), formationPlace(20, 12));
    EXPECT_EQ(place(1, carrier), formationPlace(24, 20));
    EXPECT_EQ(place(1, destroyer), formationPlace(28, 0));
}

// 第９艦隊 is placed at slot 8, and slots 2 to 7 are filled with held-open fleets. A later ヴェルトラ艦隊
// removes them and takes 9, which lets 第３艦隊 take slot 2.
TEST_F(DeployScriptTest, TheNinthFleetStandsAtNumberEightAndOnlyItsStandInsGo) {
    // Two fleets, then the ninth: stand-ins hold 2 to 7 until the named fleet removes them.
    std::string script = std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\n"
                                                "第２艦隊,戦隊１,,岩戸型戦艦,天城,,鷹ノ浦,\n"
                                                "第９艦隊,水雷戦隊,,疾風型駆逐艦,疾風,,鷹ノ浦,\n"
                                                "ヴェルトラ艦隊,水雷戦隊,,疾風型駆逐艦,早風,,鷹ノ浦,\n"
                                                "第３艦隊,水雷戦隊,,疾風型駆逐艦,東風,,鷹ノ浦,\n"
                                                "END_MARK\n";
    ASSERT_EQ(run(script), 1);
    // The result holds no fleets 3 to 7, so every held-open fleet was removed and no other fleet
    // went with them.
    EXPECT_EQ(fleetsOf(0), (std::vector<WORD>{0, 1, 2, 8, 9}));
    EXPECT_EQ(fleetName(0, 8), "第９艦隊");
    EXPECT_EQ(fleetName(0, 9), "ヴェルトラ艦隊");
    EXPECT_EQ(fleetName(0, 2), "第３艦隊");

    // The named fleet without the ninth before it removes nothing.
    clearForces();
    script = std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\n"
                                    "ヴェルトラ艦隊,水雷戦隊,,疾風型駆逐艦,早風,,鷹ノ浦,\n"
                                    "END_MARK\n";
    ASSERT_EQ(run(script), 1);
    // Without 第９艦隊 first, ヴェルトラ艦隊 simply takes the next free slot, 1.
    EXPECT_EQ(fleetsOf(0), (std::vector<WORD>{0, 1}));

    // In phase 4 the stand-ins go at once; left over in other phases, they go at the end.
    for (BYTE phase : {BYTE{4}, BYTE{1}}) {
        SCOPED_TRACE(phase);
        // Phase 4 removes the held-open fleets as soon as they are made, and phase 1 removes them
        // at the end of the script. Either way only slots 0 and 8 remain.
        setUDphase(phase);
        clearForces();
        script = std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\n"
                                        "第９艦隊,水雷戦隊,,疾風型駆逐艦,疾風,,鷹ノ浦,\n"
                                        "END_MARK\n";
        ASSERT_EQ(run(script), 1);
        EXPECT_EQ(fleetsOf(0), (std::vector<WORD>{0, 8}));
    }
}

// Each refused line raises one box and leaves nothing behind. That includes an unknown type, cargo
// with no ship, a seventh ship in a squadron, cargo on a refused ship, a seventh squadron in a
// fleet and an unknown squadron kind. The ships of a refused squadron are dropped without a box of
// their own.
TEST_F(DeployScriptTest, UnitsThatCannotBeMadeAreReportedAndNothingStraysBehind) {
    const std::string script = std::string(kHeader) +
                               "第１艦隊,戦隊１,,無名型戦艦,X,,鷹ノ浦,\n" // unknown type
                               ",,,,烈風改,10,,\n"                        // its cargo has no ship
                               ",,,疾風型駆逐艦,a,,,\n"
                               ",,,疾風型駆逐艦,b,,,\n"
                               ",,,疾風型駆逐艦,c,,,\n"
                               ",,,疾風型駆逐艦,d,,,\n"
                               ",,,疾風型駆逐艦,e,,,\n"
                               ",,,疾風型駆逐艦,f,,,\n"
                               ",,,疾風型駆逐艦,g,,,\n" // a seventh ship
                               ",,,,烈風改,10,,\n"      // aboard the refused one
                               ",潜水戦隊,,疾風型駆逐艦,h,,,\n"
                               ",水雷戦隊,,疾風型駆逐艦,i,,,\n"
                               ",水雷戦隊,,疾風型駆逐艦,j,,,\n"
                               ",水雷戦隊,,疾風型駆逐艦,k,,,\n"
                               ",水雷戦隊,,疾風型駆逐艦,l,,,\n"
                               ",水雷戦隊,,疾風型駆逐艦,m,,,\n" // a seventh squadron
                               ",,,疾風型駆逐艦,n,,,\n"         // ... and its ships
                               ",謎戦隊,,疾風型駆逐艦,o,,,\n"   // unknown kind
                               "END_MARK\n";
    const ExpectedErrorBoxes refused;
    ASSERT_EQ(run(script), 1);
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{
                                   "兵器型名がない 無名型戦艦\n",
                                   "搭載する艦がない 烈風改\n",
                                   "戦隊に入りきらない 疾風型駆逐艦\n",
                                   "搭載する艦がない 烈風改\n",
                                   "艦隊に入りきらない戦隊 水雷戦隊\n",
                                   "戦隊種類がない 謎戦隊\n",
                               }));
    // Six destroyers in the first squadron, one in each of the five squadrons after it.
    EXPECT_EQ(troopsOfType(0, unit::kDestroyer).size(), 11u);
    EXPECT_TRUE(troopsOfType(0, unit::kFighter).empty());
    for (WORD t : troopsOf(0)) {
        SCOPED_TRACE(t);
        // No stray ship is left outside the fleet: every troop stays in a squadron of fleet 0.
        EXPECT_LE(getTDtype(0, t), 1); // every ship is in a squadron
        EXPECT_EQ(getCpDnoFleet(0, getTDnoCorps(0, t)), 0);
    }
}

// A line with too few fields or too many is reported by its first field, yet still applied. Blank
// lines, a bare carriage return and comment lines are skipped silently, so the lines that follow
// are read in step.
TEST_F(DeployScriptTest, BlankShortAndLongLinesDoNotShiftTheLinesAfterThem) {
    const std::string script = "\n日本\n"
                               "\r\n"
                               "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,鷹野,余分,余分\n"
                               "; a note of its own\n"
                               ",,,岩戸型戦艦,天城\n"
                               "\n"
                               "END_MARK\n";
    const ExpectedErrorBoxes badLines;
    EXPECT_EQ(run(script), 1);
    EXPECT_EQ(shownBoxTexts(),
              (std::vector<std::string>{"項目が足りない行 日本\n", "項目が多すぎる行 第１艦隊\n",
                                        "項目が足りない行 \n"}));
    ASSERT_EQ(fleetsOf(0), (std::vector<WORD>{0}));
    // The commander 鷹野 is still read from the long line, and the extra fields after it are
    // ignored.
    EXPECT_EQ(getFDnoAdmiral(0, 0), 1);
    const std::vector<WORD> battleships = troopsOfType(0, unit::kBattleship);
    ASSERT_EQ(battleships.size(), 2u);
    EXPECT_EQ(troopName(0, battleships[1]), "天城");
    EXPECT_EQ(getTDnoCorps(0, battleships[1]), getTDnoCorps(0, battleships[0]));
}

TEST_F(DeployScriptTest, AScriptWithoutItsEndIsReportedAndFinishedAsIfItHadOne) {
    // The last line is cut off after its fourth field and there is no END_MARK.
    const std::string script = std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\n,,,岩戸";
    const ExpectedErrorBoxes noEnd;
    EXPECT_EQ(run(script), 0);
    // The box names the script by file name, here the one for row 1, the index run() uses by
    // default.
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{"END_MARKがない normdipl.txt\n"}));
    // The whole lines are in and the finishing steps ran; the cut line adds nothing.
    EXPECT_EQ(troopsOfType(0, unit::kBattleship).size(), 1u);
    // The finishing steps still ran, as the stock of 60 transports and the squadron speed of 25
    // show.
    EXPECT_EQ(getPNnum(0, unit::kTransport), 60);
    EXPECT_EQ(getCpDmaxSpeed(0, getTDnoCorps(0, troopsOfType(0, unit::kBattleship).at(0))), 25);
}

TEST_F(DeployScriptTest, ScriptsAreReadFromTheDataFolderUnderTheirOnDiskNames) {
    // The script is written under game/ inside a scratch data folder, with its CP932 file name and
    // contents, as the reader expects on disk.
    const std::filesystem::path data = scratch("data");
    qorv::test::writeFileBytes(
        data / "game" / "オストレル大和.txt",
        utf8ToCp932(std::string(kHeader) + "第１艦隊,戦隊１,,岩戸型戦艦,岩戸,,鷹ノ浦,\nEND_MARK\n"));
    {
        qorv::test::EnvGuard src("QORV_SRCPATH", data.c_str());
        // Install paths are read from QORV_SRCPATH, so they are reread after setting it and again
        // after the guard restores it.
        readInstallPaths();
        EXPECT_EQ(runDeployScript(4), 1);
        const ExpectedErrorBoxes missing;
        // Row 5's file does not exist, so it shows one box and returns 0. Row 14 has no file name
        // and returns 0 without a box.
        EXPECT_EQ(runDeployScript(5), 0); // not there: reported, nothing read
        EXPECT_EQ(runDeployScript(14), 0);
    }
    readInstallPaths();
    EXPECT_EQ(troopsOfType(0, unit::kBattleship).size(), 1u);
    EXPECT_EQ(shownBoxTexts(),
              (std::vector<std::string>{"スクリプトファイルがない オストレルアメリカ.txt\n"}));
}

// ---- the script menu ----

class DeployScriptMenuTest : public qorv::test::PopupTest {
  protected:
    // QORV_SRCPATH points at an empty scratch folder, so a chosen row only reports a missing file
    // and changes no game data.
    void SetUp() override {
        PopupTest::SetUp();
        // No scripts where the menu looks, so a chosen row reports its missing file and stops.
        srcpath_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH",
                                                          qorv::test::makeScratchDir("menu").c_str());
        readInstallPaths();
    }
    void TearDown() override {
        // The guard is reset before the paths are reread, so the paths come from the restored
        // environment.
        srcpath_.reset();
        readInstallPaths();
        PopupTest::TearDown();
    }
    // The menu's hot spot of a row, laid out as the command lays its menu out.
    static POINT rowPoint(int row) {
        // Builds one NUL-ended label per row in a single string, as the menu description takes its
        // items.
        std::string items;
        for (int i = 0; i < kDeployScriptCount; ++i)
            items += std::string(1, 'x') + '\0';
        // These values must match those the command passes for its menu; otherwise the computed
        // spot misses the row.
        SelectMenuDesc d{};
        d.x = 160;
        d.y = 64;
        d.count = kDeployScriptCount;
        d.itemWidth = 12;
        d.items = items.c_str();
        d.mask = 0xFFFFFFFFu;
        HotSpot spots[kMenuMaxItems]{};
        const int n = layoutMenuHotSpots(&d, spots, kMenuMaxItems);
        for (int i = 0; i < n; ++i) {
            // The point is 3 pixels inside the top-left corner of the row's spot, well within it.
            // {0, 0} is returned if no spot carries that row's id.
            if (spots[i].id == row) return POINT{spots[i].left + 3, spots[i].top + 3};
        }
        return POINT{0, 0};
    }

  private:
    std::unique_ptr<qorv::test::EnvGuard> srcpath_;
};

TEST_F(DeployScriptMenuTest, TheChosenRowRunsItsScriptAndACancelDoesNothing) {
    {
        const ExpectedErrorBoxes missing;
        // The click is scheduled through later before the command opens its menu, and it picks row
        // 5 by its hot spot.
        later(10, [](HWND menu) {
            const POINT p = rowPoint(5);
            clickClient(menu, p.x, p.y);
        });
        chooseDeployScript(main_);
        EXPECT_EQ(shownBoxTexts(),
                  (std::vector<std::string>{"スクリプトファイルがない オストレルアメリカ.txt\n"}));
    }

    // The box record is reset so the cancel case checks only its own boxes.
    freshHeadless();
    // A click at (2, 2) with the extra argument 1 leaves the menu without choosing a row, so no
    // script runs and no box appears.
    later(10, [](HWND menu) { clickClient(menu, 2, 2, 1); });
    chooseDeployScript(main_);
    EXPECT_TRUE(shownBoxTexts().empty());
}

} // namespace
