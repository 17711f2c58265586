// The campaign's story as content/events holds it: every scenario's source assembles into a table
// the game takes, lists back exactly as its committed listing, and between them the scripts use
// every trigger and instruction, set the progress flags the game's rules read, answer every monthly
// incident and show only pictures that the picture container holds; the README names the eras the
// texts name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_table.h"
#include "flow/event_table.h"
#include "platform/sys/cp932.h"
#include "shell/reder_archive.h"
#include "support/test_env.h"
#include "tables/event_assembler.h"
#include "tables/world_tables.h"
#include "tool_runner.h"
#include "tools/pictures.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWarRelation = 3;

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// One scenario's assembled story and what its instructions name.
struct Story {
    std::string stem;
    world::Scenario scenario;
    evasm::Output out;
    std::vector<std::string> errors;
    std::set<int> triggers;
    std::set<int> opcodes;
    std::set<int> flagsSet;
    std::set<int> flagsTested;
    std::set<int> monthlyFlagsTested;
    std::set<int> pictures;
    std::set<int> bases;
    std::set<int> commanders;
    std::set<int> speakers;
};

// Walks the scripts of an event file instruction by instruction (the scripts lie end to end), and
// for each entry's script from its start to its end instruction, noting the operands by kind.
void walk(Story& s) {
    const auto& b = s.out.events;
    const std::size_t count = le16(b, 0);
    const std::size_t base = 4 + 3 * count;
    for (std::size_t n = 0; n < count; ++n) {
        const int trigger = b[4 + 3 * n];
        s.triggers.insert(trigger);
        for (std::size_t pc = base + le16(b, 4 + 3 * n + 1); pc < b.size();) {
            const int op = b[pc];
            const std::size_t len =
                op < kEventOpcodeCount ? kEventOperandBytes[static_cast<std::size_t>(op)] : 0;
            ASSERT_LE(pc + 1 + len, b.size()) << s.stem << ": an instruction runs out of the table";
            const std::uint8_t* o = &b[pc + 1];
            s.opcodes.insert(op);
            switch (op) {
            case 7:
                s.speakers.insert(o[0]);
                break;
            case 10:
                s.flagsSet.insert(o[0] | o[1] << 8);
                break;
            case 12:
                s.flagsTested.insert(o[0] | o[1] << 8);
                if (trigger == static_cast<BYTE>(EventTrigger::Monthly))
                    s.monthlyFlagsTested.insert(o[0] | o[1] << 8);
                break;
            case 13:
            case 26:
            case 27:
            case 29:
            case 30:
            case 32:
            case 42:
                s.bases.insert(o[0]);
                break;
            case 14:
                for (int i = 0; i < std::min<int>(o[0], kNoForcesBases); ++i)
                    s.bases.insert(o[1 + i]);
                break;
            case 48:
                for (int i = 0; i < std::min<int>(o[1], kHeldBases); ++i)
                    s.bases.insert(o[2 + i]);
                break;
            case 22:
                s.bases.insert(o[0]);
                s.bases.insert(o[1]);
                break;
            case 28:
                s.bases.insert(o[1]);
                break;
            case 21:
            case 24:
                s.commanders.insert(o[1]);
                break;
            case 25:
                s.commanders.insert(o[0]);
                break;
            case 36:
                s.pictures.insert(o[0]);
                break;
            default:
                break;
            }
            if (op == 0) break;
            pc += 1 + len;
        }
    }
}

// A kanji number of one to two digits ("八", "十二", "三十一") taken off the text's front; 0 when
// the text opens with none.
int takeKanjiNumber(std::string_view& text) {
    static constexpr std::string_view kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    int tens = 0, units = 0;
    bool any = false;
    for (bool more = true; more;) {
        more = false;
        if (text.starts_with("十")) {
            tens = (units == 0 ? 1 : units) * 10;
            units = 0;
            text.remove_prefix(std::string_view("十").size());
            any = more = true;
            continue;
        }
        for (int d = 0; d < 9; ++d)
            if (text.starts_with(kDigits[d])) {
                units = d + 1;
                text.remove_prefix(kDigits[d].size());
                any = more = true;
                break;
            }
    }
    return any ? tens + units : 0;
}

// The names of the eras the game shows, the first era's first. A text names one only after @3,
// which the dialogs replace by the era the game is in.
constexpr std::string_view kEraNames[] = {"照和", "紹和", "正和", "昭和"};
constexpr std::string_view kEraMark = "@3";

// The date a text opens with, as the story writes it ("@3照和十六年十二月八日", the era's year and
// the day each may be left out): Gregorian year, month and day, 0 for a part left out; the month 0
// when the text opens with no date.
world::Date datedText(std::string_view text) {
    world::Date d;
    const auto era = std::ranges::find_if(kEraNames, [text](std::string_view name) {
        return text.starts_with(kEraMark) && text.substr(kEraMark.size()).starts_with(name);
    });
    if (era != std::end(kEraNames)) {
        text.remove_prefix(kEraMark.size() + era->size());
        const int year = takeKanjiNumber(text);
        if (year == 0 || !text.starts_with("年")) return {};
        text.remove_prefix(std::string_view("年").size());
        d.year = 1925 + year;
    }
    d.month = takeKanjiNumber(text);
    if (d.month == 0 || !text.starts_with("月")) return {};
    text.remove_prefix(std::string_view("月").size());
    std::string_view rest = text;
    const int day = takeKanjiNumber(rest);
    if (day != 0 && rest.starts_with("日")) d.day = day;
    return d;
}

// Whether the day agrees with the date a text gives (the parts it gives).
bool toldOn(const world::Date& told, const world::Date& day) {
    return (told.year == 0 || told.year == day.year) && told.month == day.month &&
           (told.day == 0 || told.day == day.day);
}

std::string dateText(const world::Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

const fs::path& contentDir() {
    static const fs::path dir = fs::path(QORV_SOURCE_DIR) / "content";
    return dir;
}

class EventStoryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        world::World w;
        ok_ = world::readWorld(contentDir(), w, error) && evasm::loadNames(contentDir(), names_, error);
        error_ = error;
        if (!ok_) return;
        countries_ = w.countries;
        for (const world::Scenario& sc : w.scenarios) {
            Story s;
            s.stem = fs::path(sc.file).stem().string();
            s.scenario = sc;
            const fs::path source = contentDir() / "events" / (s.stem + ".evs");
            std::vector<std::string> first;
            if (!evasm::scenarioTexts(contentDir(), source, first, error) ||
                !evasm::assemble(source, evasm::diskReader(), names_, first, s.out, s.errors))
                s.errors.push_back(error);
            else
                walk(s);
            stories_.push_back(std::move(s));
        }
    }
    void SetUp() override {
        ASSERT_TRUE(ok_) << error_;
        ASSERT_EQ(stories_.size(), 10u);
    }

    static inline bool ok_ = false;
    static inline std::string error_;
    static inline evasm::Names names_;
    static inline std::vector<Story> stories_;
    static inline std::vector<world::Country> countries_;
};

TEST_F(EventStoryTest, EveryScenarioAssemblesWithinTheTableAndListsAsItsCommittedListing) {
    for (const Story& s : stories_) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        ASSERT_GE(s.out.events.size(), 4u);
        EXPECT_EQ(le16(s.out.events, 2), s.out.events.size() - 4);
        EXPECT_LE(s.out.events.size() - 4, kEventTableSize);
        EXPECT_GT(le16(s.out.events, 0), 0) << "every scenario has its story";
        std::string listing, error;
        ASSERT_TRUE(evasm::disassemble(s.out.events, &s.out.texts, names_, listing, error)) << error;
        const fs::path committed = contentDir() / "events" / (s.stem + ".lst");
        ASSERT_TRUE(fs::exists(committed)) << "evasm -d of the assembled source, committed beside it";
        EXPECT_EQ(qorv::test::readFileBytes(committed), listing)
            << committed << " is not the listing of the source: list it anew with evasm -d";
    }
}

// The monthly step sets flags 67-81 for the scripts of trigger 3 to answer; the other flags are
// those the game's rules read and only the story sets.
TEST_F(EventStoryTest, TheStoryUsesEveryTriggerAndInstructionAndSetsTheFlagsTheRulesRead) {
    std::set<int> triggers, opcodes, flags;
    for (const Story& s : stories_) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(s.errors.empty());
        triggers.insert(s.triggers.begin(), s.triggers.end());
        opcodes.insert(s.opcodes.begin(), s.opcodes.end());
        flags.insert(s.flagsSet.begin(), s.flagsSet.end());
        for (int f = 67; f <= 81; ++f)
            EXPECT_TRUE(s.monthlyFlagsTested.count(f)) << "monthly flag " << f << " goes unanswered";
        EXPECT_TRUE(s.triggers.count(static_cast<BYTE>(EventTrigger::DayStart)));
        EXPECT_TRUE(s.triggers.count(static_cast<BYTE>(EventTrigger::Monthly)));
    }
    for (int t = 0; t < kEventTriggerTypes; ++t)
        EXPECT_TRUE(triggers.count(t)) << "trigger " << t;
    for (int op = 0; op < kEventOpcodeCount; ++op)
        EXPECT_TRUE(opcodes.count(op)) << "opcode " << op;
    for (int f : {0,   9,   14,  16,  25,  28,  92,  94,  97,  137, 147, 215,
                  216, 217, 218, 219, 220, 221, 230, 234, 235, 236, 260})
        EXPECT_TRUE(flags.count(f)) << "flag " << f;
}

// The story's dates agree with the game's: a text that opens with a date is shown on that date (its
// script runs on that day only), the scenario's introduction names its first day, and the war with
// America begins where the opening relations and the story put it alike: a scenario at war from its
// first day declares no war on America, one at peace declares it on a day of its story.
TEST_F(EventStoryTest, EveryDatedTextIsShownOnItsDateAndTheWarBeginsOnceAsTheOpeningSays) {
    for (const Story& s : stories_) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(s.errors.empty());
        const world::Date introDate = datedText(s.scenario.intro);
        if (introDate.month != 0) {
            EXPECT_TRUE(toldOn(introDate, s.scenario.start)) << s.scenario.intro;
        }
        std::string listing, error;
        ASSERT_TRUE(evasm::disassemble(s.out.events, &s.out.texts, names_, listing, error)) << error;
        std::istringstream lines(listing);
        world::Date scriptDay;
        bool dated = false; // within a script that runs on one day only
        bool declaresWar = false;
        for (std::string line; std::getline(lines, line);) {
            const std::string_view op =
                std::string_view(line).substr(std::min(line.find_first_not_of(' '), line.size()));
            if (op == "end") dated = false;
            if (op.starts_with("if_date ==, ")) {
                world::Date day;
                ASSERT_TRUE(world::parseDate(std::string(op.substr(12, 10)), day)) << line;
                scriptDay = day;
                dated = true;
            }
            if (op == "diplomacy japan, usa, war" || op == "diplomacy usa, japan, war") {
                declaresWar = true;
                EXPECT_TRUE(dated) << "the war declared on no day of its own";
            }
            for (std::size_t open = line.find('"'); open != std::string::npos;
                 open = line.find('"', open + 1)) {
                const std::size_t close = line.find('"', open + 1);
                if (close == std::string::npos) break;
                const std::string_view text = std::string_view(line).substr(open + 1, close - open - 1);
                open = close;
                const world::Date told = datedText(text);
                if (told.month == 0) continue;
                ASSERT_TRUE(dated) << "a dated text on no day of its own: " << text;
                EXPECT_TRUE(toldOn(told, scriptDay)) << "shown on " << dateText(scriptDay) << ": " << text;
            }
        }
        const world::Country* japan = nullptr;
        for (const world::Country& c : countries_)
            if (c.no == 0 && c.era == s.scenario.era) japan = &c;
        ASSERT_NE(japan, nullptr) << s.scenario.era;
        EXPECT_NE(japan->relations[1] == kWarRelation, declaresWar) << "relation " << japan->relations[1];
    }
}

// Every text of every table, the scenario's title and introduction among them, names an era only
// as the game shows it: after @3, so that a war started again in the next era tells its own years.
// The README tells the player the same eras: the first for 1941, then the others in their order.
TEST_F(EventStoryTest, EveryEraATextNamesIsTheOneTheGameShows) {
    const std::string readme = qorv::test::readFileBytes(fs::path(QORV_SOURCE_DIR) / "README.md");
    const std::size_t year1941 = readme.find("16年 is 1941");
    ASSERT_NE(year1941, std::string::npos) << "README.md gives no era's year for 1941";
    ASSERT_GE(year1941, kEraNames[0].size());
    EXPECT_EQ(readme.substr(year1941 - kEraNames[0].size(), kEraNames[0].size()), kEraNames[0]);
    // The eras the README names after it in its paragraph, in the order it names them.
    const std::string_view paragraph =
        std::string_view(readme).substr(year1941, readme.find("\n\n", year1941) - year1941);
    std::map<std::size_t, std::string_view> named;
    for (const std::string_view era : kEraNames)
        for (std::size_t at = paragraph.find(era); at != std::string_view::npos;
             at = paragraph.find(era, at + 1))
            named[at] = era;
    std::vector<std::string_view> later;
    for (const auto& [at, era] : named)
        later.push_back(era);
    EXPECT_EQ(later, std::vector<std::string_view>(std::begin(kEraNames) + 1, std::end(kEraNames)))
        << "README.md, after 1941: " << paragraph;
    for (const Story& s : stories_) {
        SCOPED_TRACE(s.stem);
        ASSERT_TRUE(s.errors.empty());
        TextTable table;
        ASSERT_TRUE(parseTextTable(s.out.texts, table));
        ASSERT_GE(table.count, 2u);
        for (int k = 0; k < static_cast<int>(table.count); ++k) {
            const std::string text = cp932ToUtf8(textTableEntry(table, k));
            for (const std::string_view era : kEraNames)
                for (std::size_t at = text.find(era); at != std::string::npos; at = text.find(era, at + 1))
                    EXPECT_TRUE(at >= kEraMark.size() &&
                                text.compare(at - kEraMark.size(), kEraMark.size(), kEraMark) == 0)
                        << "text " << k << ": " << text;
        }
    }
}

// The bases, commanders and speakers the scripts name are records of the world: each base number
// one code of bases.tsv, each commander a row of commanders.tsv.
TEST_F(EventStoryTest, WhatTheScriptsNameIsARecordOfTheWorld) {
    std::map<int, int> codesOfBase;
    for (const auto& [code, no] : names_.bases)
        ++codesOfBase[no];
    std::set<int> commanders;
    for (const auto& [name, no] : names_.commanders)
        commanders.insert(no);
    std::set<int> speakers;
    for (const auto& [name, no] : names_.speakers)
        speakers.insert(no);
    for (const Story& s : stories_) {
        SCOPED_TRACE(s.stem);
        for (int b : s.bases)
            EXPECT_EQ(codesOfBase[b], 1) << "base " << b;
        for (int c : s.commanders)
            EXPECT_TRUE(commanders.count(c)) << "commander " << c;
        for (int p : s.speakers)
            EXPECT_TRUE(speakers.count(p)) << "speaker " << p;
    }
}

// Each picture a script shows, and the two scenes of the special weapons' discovery, is a picture
// of its own in the container.
TEST_F(EventStoryTest, EveryPictureTheStoryShowsIsDrawnInTheContainer) {
    std::set<int> wanted = {11, 12};
    for (const Story& s : stories_)
        wanted.insert(s.pictures.begin(), s.pictures.end());
    fs::path tree;
    ASSERT_NO_FATAL_FAILURE(qorv::test::makeContent("event_story_pictures", "palette,eventpictures", tree));
    const std::vector<std::uint8_t> file = qorv::test::fileBytes(tree / "game/EVGRP01.KTQ");
    std::uint16_t count = 0;
    ASSERT_EQ(parseRederHeader(file, count), RederError::None);
    std::set<std::vector<std::uint8_t>> seen;
    for (int n : wanted) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, count);
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(decodeRederEntry(file, n, bytes), RederError::None);
        ASSERT_FALSE(bytes.empty());
        const qorv::test::Picture picture = qorv::test::pictureOf(bytes);
        EXPECT_EQ(picture.width, 240);
        EXPECT_EQ(picture.height, 160);
        std::set<int> colours;
        for (int y = 0; y < picture.height; y += 4)
            for (int x = 0; x < picture.width; x += 4)
                colours.insert(picture.at(x, y));
        EXPECT_GT(colours.size(), 8u) << "a scene, not a plain field";
        EXPECT_TRUE(seen.insert(bytes).second) << "the same picture as another entry";
    }
}

} // namespace
