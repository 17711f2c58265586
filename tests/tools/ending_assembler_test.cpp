// The ending assembler: commands laid out as the game reads them with their texts after them, the
// faults it refuses with their line, and the staff roll's rows; and the nine sequences of content/
// assembled whole, using every command between them.
#include "tables/ending_assembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/ending_stream.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"

namespace {

// Each test feeds source text to assembleEnding or assembleStaffRoll and reads the bytes back with
// readEndingCommand, readEndingFileName or readStaffRoll, so every layout check depends on the
// assembler and the readers agreeing. This helper turns a failed assembly into a test failure that
// shows the assembler's message, and it still returns whatever bytes were produced. The last test
// walks each content ending command by command, stepping by each command's byte count until a stop
// code, and gathers every code it meets.
std::vector<std::uint8_t> assemble(const std::string& source) {
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(endasm::assembleEnding(source, out, error)) << error;
    return out;
}

TEST(EndingAssembler, CommandsComeFirstAndTheirTextsAfterWithOffsetsFilledIn) {
    // The expected bytes trace as follows: narrate is 1, its text offset 16 as a little-endian
    // word, then 15; wait is 10 with 0x102 as 2, 1; tint takes eight bytes; end is 8; the comment
    // after ';' adds nothing.
    const auto out = assemble("narrate \"あ\\nい\" 15\nwait 0x102 ; a comment\ntint 4 255 1 2\nend\n");
    // The escaped newline in the source becomes a carriage return between the two CP932 texts.
    const std::string text = utf8ToCp932("あ") + "\r" + utf8ToCp932("い");
    // The text starts after the 16 bytes of commands: offset 16.
    std::vector<std::uint8_t> expected = {1, 16, 0, 15, 10, 2, 1, 13, 4, 0, 0, 0, 255, 1, 2, 8};
    // The text follows the 16 command bytes and ends with a zero byte.
    expected.insert(expected.end(), text.begin(), text.end());
    expected.push_back(0);
    EXPECT_EQ(out, expected);
}

TEST(EndingAssembler, OperandsLandWhereTheGameReadsThem) {
    const auto type = assemble("type \"x\" 1 2 -3 4 0x11223344 1 9\nend\n");
    // The type command takes 18 bytes and end takes 1; the text "x" and its terminating zero take
    // the other 2.
    ASSERT_EQ(type.size(), 18u + 1 + 2);
    EndingCommand c;
    ASSERT_EQ(readEndingCommand(type, 0, c), EndingStreamError::None);
    EXPECT_EQ(c.word(3), 1);
    EXPECT_EQ(c.word(5), 2);
    // A negative operand is stored as a two's-complement word, so it is read back through a signed
    // cast.
    EXPECT_EQ(static_cast<std::int16_t>(c.word(7)), -3);
    EXPECT_EQ(c.word(9), 4);
    // A 32-bit operand spans two words, low word first.
    EXPECT_EQ(c.word(11) | c.word(13) << 16, 0x11223344);
    EXPECT_EQ(c.byte(15), 1);
    EXPECT_EQ(c.word(16), 9);
    const auto caption = assemble("caption \"y\" 0xFFFF 200 8\ncontainer \"other.ktq\"\nend\n");
    ASSERT_EQ(readEndingCommand(caption, 0, c), EndingStreamError::None);
    EXPECT_EQ(c.word(3), 0xFFFF);
    EXPECT_EQ(c.word(5), 200);
    EXPECT_EQ(c.byte(7), 8);
    // The caption command ends at byte 8 (words at 3 and 5, a byte at 7), so the container command
    // starts there.
    ASSERT_EQ(readEndingCommand(caption, 8, c), EndingStreamError::None);
    std::string name;
    ASSERT_EQ(readEndingFileName(c, name), EndingStreamError::None);
    EXPECT_EQ(name, "other.ktq");
}

TEST(EndingAssembler, FaultsAreRefusedWithTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"wait 5\n", "line 2: the stream has no end"},
        {"jump 3\nend\n", "line 1: unknown command \"jump\""},
        {"wait\nend\n", "line 1: wait takes 1 operands"},
        {"wait 70000\nend\n", "line 1: \"70000\" is out of range"},
        {"fill 1 2 256\nend\n", "line 1: \"256\" is out of range"},
        {"end\nwait 1\n", "line 2: a command after the end of the stream"},
        {"container \"../x\"\nend\n",
         "line 1: a container is named by a plain file name of at most 12 bytes"},
        {"container \"a/b.ktq\"\nend\n",
         "line 1: a container is named by a plain file name of at most 12 bytes"},
        {"narrate 5 15\nend\n", "line 1: narrate needs a quoted text"},
        {"narrate \"open 15\nend\n", "line 1: a text without its closing quote"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        std::string error;
        EXPECT_FALSE(endasm::assembleEnding(c.source, out, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(EndingAssembler, TheStaffRollHasARowALineAndItsTextsAfterTheEndRow) {
    std::vector<std::uint8_t> roll;
    std::string error;
    // The ';' line is dropped and the blank line stays as an empty row.
    ASSERT_TRUE(endasm::assembleStaffRoll("; heading\nAB\n\nC\n", roll, error)) << error;
    std::vector<std::string> lines;
    ASSERT_EQ(readStaffRoll(roll, lines), EndingStreamError::None);
    EXPECT_EQ(lines, (std::vector<std::string>{"AB", "", "C"}));
    // After the three rows, the end row sits at byte 9.
    EXPECT_EQ(roll[9], kStaffRollEnd);
}

TEST(EndingAssembler, TheNineEndingsOfTheContentAssembleAndUseEveryCommand) {
    const std::filesystem::path dir = std::filesystem::path(QORV_SOURCE_DIR) / "content" / "endings";
    std::set<int> used;
    for (int n = 0; n < 9; ++n) {
        const std::string source = qorv::test::readFileBytes(dir / ("ending" + std::to_string(n) + ".ens"));
        std::vector<std::uint8_t> out;
        std::string error;
        ASSERT_TRUE(endasm::assembleEnding(source, out, error)) << n << ": " << error;
        for (std::size_t at = 0;;) {
            EndingCommand c;
            ASSERT_EQ(readEndingCommand(out, at, c), EndingStreamError::None);
            used.insert(c.code);
            if (isEndingStop(c.code)) break;
            at += c.bytes.size();
        }
    }
    // Codes 0 to 20 must all occur, so any new command needs an ending that uses it.
    for (int code = 0; code <= 20; ++code)
        EXPECT_TRUE(used.count(code) == 1) << "command " << code << " is used by no ending";
}

} // namespace
