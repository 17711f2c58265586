// The ending stream reader: command lengths, texts and container names checked against the entry,
// the staff roll's rows, and the fade step.
#include "data/ending_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names with either slash, a drive colon or any ".." are refused, as is the empty name; a single
// leading dot is allowed.
TEST(EndingStream, ContainerNamesMustBePlainFileNames) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"ending.ktq", true}, {"ENDING2.KTQ", true}, {"../x", false},    {"..", false},
        {"a/b", false},       {"a\\b", false},       {"c:x.ktq", false}, {"", false},
        {"/etc", false},      {"x..ktq", false},     {".hidden", true},  {"..\\up", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainDataFileName(c.name), c.plain) << c.name;
}

TEST(EndingStream, AContainerNameFillingAllThirteenBytesIsRefused) {
    // Byte 0 is the container command and the 13 bytes after it hold the name. With no zero among
    // them the name is refused; a zero in the last byte leaves a 12-byte name.
    std::vector<std::uint8_t> stream(14, 'a');
    stream[0] = kEndContainer;
    EndingCommand command;
    ASSERT_EQ(readEndingCommand(stream, 0, command), EndingStreamError::None);
    std::string name;
    EXPECT_EQ(readEndingFileName(command, name), EndingStreamError::BadFileName);
    stream[13] = 0;
    ASSERT_EQ(readEndingCommand(stream, 0, command), EndingStreamError::None);
    EXPECT_EQ(readEndingFileName(command, name), EndingStreamError::None);
    EXPECT_EQ(name, std::string(12, 'a'));
}

TEST(EndingStream, WalkingAStreamFindsTheFirstFault) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        EndingStreamError fault;
    };
    // The walk returns the first fault it meets. An empty stream already faults as a command past
    // the end, and a text cut short is reported apart from a command cut short.
    const Case cases[] = {
        {"text after the stop", {1, 5, 0, 15, 8, 'a', 0}, EndingStreamError::None},
        {"a text at the very end", {1, 5, 0, 15, 8}, EndingStreamError::TextPastEnd},
        {"a typewriter text past the entry",
         {19, 0xFF, 0x7F, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 8},
         EndingStreamError::TextPastEnd},
        {"a part command cut off", {6, 1, 2, 3}, EndingStreamError::CommandPastEnd},
        {"an empty stream", {}, EndingStreamError::CommandPastEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkEndingStream(c.stream), c.fault) << c.name;
}

TEST(EndingStream, TheStaffRollReadsRowsToItsEndRow) {
    // Each row's text becomes one line, and the end row adds an empty line and stops the read.
    const std::vector<std::uint8_t> roll = {1, 10, 0, 0, 0xFF, 0xFF, 14, 0, 0, 0, 'A', 'B', 0};
    std::vector<std::string> lines;
    ASSERT_EQ(readStaffRoll(roll, lines), EndingStreamError::None);
    EXPECT_EQ(lines, (std::vector<std::string>{"AB", ""}));
    // No end row: the bytes after the one row run out inside the next.
    const std::vector<std::uint8_t> open = {1, 3, 0, 'A', 0};
    EXPECT_EQ(readStaffRoll(open, lines), EndingStreamError::RollPastEnd);
    // This input fails with TextPastEnd rather than RollPastEnd, so a text overrun and a roll
    // without its end row are reported apart.
    const std::vector<std::uint8_t> wild = {1, 0x40, 0x00, 14};
    EXPECT_EQ(readStaffRoll(wild, lines), EndingStreamError::TextPastEnd);
}

TEST(EndingStream, AFadeStepMovesThirtyTwoAndNeverPassesTheGoal) {
    std::vector<RGBQUAD> colours = {{0, 100, 250, 0}, {20, 20, 20, 0}};
    const std::vector<RGBQUAD> goal = {{40, 60, 255, 0}, {20, 0, 200, 0}};
    // One step moves each channel by at most 32 toward its goal and stops on it. Blue goes from 0
    // to 32 under a goal of 40, green from 100 down to 68 above 60, and red from 250 to its goal
    // of 255; the second colour's blue already equals its goal and stays at 20.
    stepEndingFade(colours, goal);
    EXPECT_EQ(colours[0].rgbBlue, 32);
    EXPECT_EQ(colours[0].rgbGreen, 68);
    EXPECT_EQ(colours[0].rgbRed, 255);
    EXPECT_EQ(colours[1].rgbBlue, 20);
    EXPECT_EQ(colours[1].rgbGreen, 0);
    EXPECT_EQ(colours[1].rgbRed, 52);
    // The second colour's red needs six steps from 20 to 200: five steps of 32 reach 180, and the
    // sixth is stopped at 200. The full run of steps must therefore land on the goal.
    for (int step = 1; step < kEndingFadeSteps; ++step)
        stepEndingFade(colours, goal);
    EXPECT_EQ(colours[1].rgbRed, 200);
}

TEST(EndingStream, ThePauseTableGivesEachMarkItsTicks) {
    // The marks are given as CP932 bytes; any other character, single-byte or double-byte, pauses
    // 0 ticks.
    EXPECT_EQ(endingPause("\x81\x42"), 30); // 。
    EXPECT_EQ(endingPause("\x81\x41"), 10); // 、
    EXPECT_EQ(endingPause("\x82\xA0"), 0);  // あ
    EXPECT_EQ(endingPause("a"), 0);
}

} // namespace
