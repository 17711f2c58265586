// The event assembler: sources into event files and text tables, listings back into sources, and
// errors that name the file, the line and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "flow/event_table.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"
#include "tables/event_assembler.h"

namespace {

namespace fs = std::filesystem;

// Built once, on first call, by a function-local static that a lambda fills. Each table maps a
// source word to the number the assembler writes. Both spellings of the commander map to 3, so
// either one assembles to the same byte.
const evasm::Names& names() {
    static const evasm::Names n = [] {
        evasm::Names out;
        out.bases = {{"TKY", 0}, {"KRE", 1}, {"HWI", 7}};
        out.commanders = {{"山本　五十六", 3}, {"山本", 3}};
        out.unitTypes = {{"鹵獲戦艦", 500}};
        out.speakers = {{"長官", 26}};
        return out;
    }();
    return n;
}

// Sources kept in memory, by file name.
evasm::SourceReader memoryFiles(std::map<std::string, std::string> files) {
    // The lambda captures the map by value, so it still holds the sources after memoryFiles
    // returns. Only the file-name part of the path is looked up, so any folder is ignored. An
    // unknown name returns false, which the assembler reports as "cannot read", as the errors test
    // expects.
    return [files](const fs::path& path, std::string& text) {
        const auto it = files.find(path.filename().string());
        if (it == files.end()) return false;
        text = it->second;
        return true;
    };
}

// Every source is assembled as "main.evs", and each expected error message starts with that name.
// 題 and 序 are passed as the first texts, so they take text-table entries 0 and 1 before any text
// the source adds.
bool assemble(const std::string& source, evasm::Output& out, std::vector<std::string>& errors,
              std::map<std::string, std::string> includes = {}) {
    const std::vector<std::string> first = {sj("題"), sj("序")};
    return evasm::assembleText(source, "main.evs", memoryFiles(std::move(includes)), names(), first, out,
                               errors);
}

// One instruction of every opcode, with operands of every kind.
const char* kEveryOpcode = R"(; every instruction once
event map_entry
    message "一"
    pause
    if_date >=, 1941-12-01, next, next
    ask "問い", next, next
    nop5
    nop6
    portrait 長官, "二"
    titled "見出し", "三"
    diplomacy japan, usa, war
    set_flag 10
    clear_flag 11
    if_flag 12, next, next
    if_owner TKY, japan, next, next
    if_no_forces [TKY, KRE], next, next
    if_relation japan, britain, !=, alliance, next, next
    confidence usa, japan, -5
    add_spoints japan, 300
    skip next
    if_confidence usa, japan, <, 10, next, next
    if_since 3, >, 0, 1, 0, next, next
    president usa, 山本
    copy_buildings TKY, KRE
    nop23
    if_president usa, 4, next, next
    if_commander 3, ==, 1, next, next
    if_taken_by HWI, usa, next, next
    if_taken HWI, next, next
    capital japan, KRE
    if_taken_by_enemy HWI, japan, next, next
    if_friendly HWI, japan, next, next
    if_annual <=, 12-08, next, next
    hand_over HWI, japan
    reinforcements
    mystery_fleet
    mark_date 3
    picture 1
    close_picture
    add_mpoints usa, -3
    if_spoints japan, >=, 600, next, next
    count_event
    if_counter ==, 2, next, next
    if_main_fleet_at KRE, next, next
    map_music
    sound
    if_admiral next, next
    message2 "一"
    if_bases usa, <, unit(鹵獲戦艦), next, next
    if_holds 2, [TKY, KRE, HWI], done, next
    if_spoints_lead japan, usa, >, 100, next, next
    plan_step
done:
    end
)";

TEST(EventAssembler, EveryOpcodeListsBackAndAssemblesToTheSameBytes) {
    evasm::Output out;
    std::vector<std::string> errors;
    ASSERT_TRUE(assemble(kEveryOpcode, out, errors)) << (errors.empty() ? "" : errors[0]);
    // Every opcode from 0 to 50 is in the script.
    std::vector<bool> seen(kEventOpcodeCount, false);
    // The walk starts past the first 7 bytes. In the expected vectors below, these are 1,0, a
    // 16-bit count of the bytes after those four, then three entry bytes. For example,
    // {1,0,17,0,...} holds 21 bytes in all, and 17 of them follow the first four.
    const std::size_t base = 4 + 3;
    for (std::size_t pc = base; pc < out.events.size();) {
        const int op = out.events[pc];
        // The ASSERT stops the walk before an out-of-range opcode could index seen or
        // kEventOperandBytes.
        ASSERT_LT(op, kEventOpcodeCount);
        seen[static_cast<std::size_t>(op)] = true;
        // Each instruction is one opcode byte plus its fixed operand bytes. A wrong size in
        // kEventOperandBytes would throw the walk off, and later opcodes would go unseen.
        pc += 1 + kEventOperandBytes[static_cast<std::size_t>(op)];
    }
    for (int op = 0; op < kEventOpcodeCount; ++op)
        EXPECT_TRUE(seen[static_cast<std::size_t>(op)]) << op;

    std::string listing, error;
    // With the texts passed, the listing can write the message operands back as text. Each
    // mnemonic must show up indented by four spaces, as an instruction line.
    ASSERT_TRUE(evasm::disassemble(out.events, &out.texts, names(), listing, error)) << error;
    for (std::string_view mnemonic : evasm::mnemonics())
        EXPECT_NE(listing.find(std::string("    ") + std::string(mnemonic)), std::string::npos) << mnemonic;
    evasm::Output again;
    // The listing is fed back in as a source. Equal bytes and texts show that labels, names and
    // texts survive the round trip.
    ASSERT_TRUE(assemble(listing, again, errors)) << listing << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(again.events, out.events) << listing;
    EXPECT_EQ(again.texts, out.texts);

    // Two builds of one source are the same bytes.
    evasm::Output twice;
    ASSERT_TRUE(assemble(kEveryOpcode, twice, errors));
    EXPECT_EQ(twice.events, out.events);
    EXPECT_EQ(twice.texts, out.texts);
}

TEST(EventAssembler, TextsFollowTheTitleAndIntroductionEachStoredOnce) {
    evasm::Output out;
    std::vector<std::string> errors;
    // The second "甲" reuses entry 2 rather than adding one, so the table holds 4 entries. #1 names
    // entry 1 (序) directly, and 26 is given as a number instead of a speaker name.
    ASSERT_TRUE(assemble("event day_start\n    message \"甲\"\n    portrait 26, \"乙\"\n    message "
                         "\"甲\"\n    message #1\n    end\n",
                         out, errors));
    TextTable table;
    ASSERT_TRUE(parseTextTable(out.texts, table));
    ASSERT_EQ(table.count, 4);
    EXPECT_EQ(cp932ToUtf8(textTableEntry(table, 0)), "題");
    EXPECT_EQ(cp932ToUtf8(textTableEntry(table, 1)), "序");
    EXPECT_EQ(cp932ToUtf8(textTableEntry(table, 2)), "甲");
    EXPECT_EQ(cp932ToUtf8(textTableEntry(table, 3)), "乙");
    // The entry, then message 2, portrait 26 with 3, message 2, message 1.
    const std::vector<std::uint8_t> expected = {1,  0, 17, 0, 0, 0, 0, 1, 2, 0, 7,
                                                26, 3, 0,  1, 2, 0, 1, 1, 0, 0};
    EXPECT_EQ(out.events, expected);
}

TEST(EventAssembler, IncludesAndLabelsGiveForwardSkips) {
    evasm::Output out;
    std::vector<std::string> errors;
    // The event starts in the included file and jumps to a label defined in main.evs after the
    // include, so labels resolve across files.
    ASSERT_TRUE(assemble("include \"part.evs\"\nlater:\n    end\n", out, errors,
                         {{"part.evs", "event monthly\n    if_flag 5, later, next\n    set_flag 6\n"}}))
        << (errors.empty() ? "" : errors[0]);
    // Trace: if_flag is 12, then flag 5 as 16 bits, then the skips 3 and 0, where "next" gives 0.
    // set_flag 10,6,0 is 3 bytes, so a skip of 3 lands on end (0). The count 12 is the 3 entry
    // bytes plus 9 body bytes.
    const std::vector<std::uint8_t> expected = {1, 0, 12, 0, 3, 0, 0, 12, 5, 0, 3, 0, 10, 6, 0, 0};
    EXPECT_EQ(out.events, expected) << "the skip of 3 jumps over set_flag";
}

TEST(EventAssembler, ErrorsNameTheFileTheLineAndTheReason) {
    struct Case {
        std::string source;
        std::string error;
    };
    // The 90 set_flag lines of 3 bytes each put the label 270 bytes on. A skip operand holds at
    // most 255.
    const std::string far = "event day_start\n    if_flag 1, far, next\n" + std::string() + [] {
        std::string s;
        for (int i = 0; i < 90; ++i)
            s += "    set_flag 1\n";
        return s;
    }() + "far:\n    end\n";
    // Only the first error is compared. The last case has the 3 entry bytes plus 6001 db bytes
    // ("0" and 6000 ",0"), so the table needs 6004 bytes.
    const Case cases[] = {
        {"event day_start\n    fly 3\n", "main.evs:2: unknown instruction \"fly\""},
        {"event day_start\nback:\n    skip back\n",
         "main.evs:3: label back lies 2 bytes back: skips go forward"},
        {far, "main.evs:2: label far lies 270 bytes on, past a skip of 255"},
        {"event day_start\n    if_owner XYZ, japan, next, next\n", "main.evs:2: \"XYZ\" is not a base"},
        {"event day_start\n    set_flag 70000\n",
         "main.evs:2: 70000 is out of range for a number (0 to 65535)"},
        {"event day_start\n    if_no_forces [1,2,3,4,5,6,7,8,9,10,11,12,13], next, next\n",
         "main.evs:2: a list of at most 12 bases"},
        {"event day_start\n    set_flag 1, 2\n", "main.evs:2: too many operands for set_flag"},
        {"event weekly\n    end\n", "main.evs:1: \"weekly\" is not a trigger"},
        {"include \"missing.evs\"\n", "main.evs:1: cannot read missing.evs"},
        {"event day_start\n    message \"open\n", "main.evs:2: a text without its closing quote"},
        {"event day_start\n    if_date ==, 1941-13-01, next, next\n",
         "main.evs:2: \"1941-13-01\" is not a date (YYYY-MM-DD)"},
        {"event day_start\n    db " +
             [] {
                 std::string s = "0";
                 for (int i = 0; i < 6000; ++i)
                     s += ",0";
                 return s;
             }() +
             "\n",
         "the event table needs 6004 bytes, more than 6000"},
    };
    // Each case gets a fresh output and error list, so nothing carries over from the case before.
    for (const Case& c : cases) {
        evasm::Output out;
        std::vector<std::string> errors;
        EXPECT_FALSE(assemble(c.source, out, errors)) << c.error;
        ASSERT_FALSE(errors.empty()) << c.error;
        EXPECT_EQ(errors[0], c.error);
    }
}

TEST(EventAssembler, AListingRefusesFilesTheGameWouldNotTake) {
    std::string listing, error;
    // Two bytes are fewer than the four-byte header that every other vector starts with.
    EXPECT_FALSE(evasm::disassemble(std::vector<std::uint8_t>{1, 0}, nullptr, names(), listing, error));
    // The size of 3 covers exactly the entry 7,0,0. Its first byte, 7, is not a trigger; day_start
    // gives 0 and monthly gives 3 in the vectors above.
    EXPECT_FALSE(
        evasm::disassemble(std::vector<std::uint8_t>{1, 0, 3, 0, 7, 0, 0}, nullptr, names(), listing, error))
        << "an unknown trigger";
    // Read little-endian, 0x71,0x17 is 6001, one more than the 6000 bytes the table may hold.
    EXPECT_FALSE(
        evasm::disassemble(std::vector<std::uint8_t>{0, 0, 0x71, 0x17}, nullptr, names(), listing, error))
        << "a body larger than the table";
    // Bytes that are no instruction list as bytes and come back the same.
    const std::vector<std::uint8_t> odd = {1, 0, 6, 0, 0, 0, 0, 60, 10, 0};
    ASSERT_TRUE(evasm::disassemble(odd, nullptr, names(), listing, error)) << error;
    evasm::Output again;
    std::vector<std::string> errors;
    ASSERT_TRUE(assemble(listing, again, errors)) << listing;
    EXPECT_EQ(again.events, odd) << listing;
}

} // namespace
