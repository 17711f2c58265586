/*
 * Tests FwString, a byte string that has no buffer until it first holds text, yet still reads as
 * empty text through c_str. The cases cover buffer ownership under copy and move, and assign,
 * append and concat given text from the string's own buffer. They also cover strcmp-like byte
 * comparison, the length rules of assignN and appendN, and the zero-filled results of resize and
 * withLength. Out-of-range index access is a death test: the child process must exit with code 255
 * after printing the source path and the accessor's line.
 */
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "Class/swcstr.h"
#include "support/test_env.h"

namespace {

// Builds the std::string from c_str and length, not from c_str alone, so the NUL bytes that
// assignN and resize leave inside the length are kept in comparisons.
std::string bytesOf(const FwString& s) {
    return std::string(s.c_str(), s.length());
}

TEST(FwStringTest, EmptyStringHasNoBufferButReadsAsEmptyText) {
    FwString s;
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.getStringPtr(), nullptr);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_TRUE(s == "");

    FwString copy(s);
    EXPECT_EQ(copy.getStringPtr(), nullptr);
    // Concatenating nullptr onto an empty string gives an empty result.
    EXPECT_EQ(s.concat(nullptr).length(), 0u);
}

TEST(FwStringTest, CopiesAndMovesOwnTheirBuffers) {
    FwString a = FwString::fromText("艦隊");
    FwString b(a);
    ASSERT_NE(a.getStringPtr(), b.getStringPtr());
    // The copy has its own buffer, so writing byte 0 of b leaves the multi-byte text in a whole.
    b.setAt(0, 'x');
    EXPECT_EQ(bytesOf(a), "艦隊");

    FwString c;
    c = a;
    FwString& alias = c;
    // Assigning through a reference reaches the self-assignment path, which must not free the
    // buffer before copying from it.
    c = alias; // self-assignment keeps the contents
    EXPECT_EQ(bytesOf(c), "艦隊");

    const char* buffer = a.getStringPtr();
    // A move takes over the buffer pointer itself, and the moved-from string then reads as empty
    // text; move assignment below does the same.
    FwString d(std::move(a));
    EXPECT_EQ(d.getStringPtr(), buffer);
    EXPECT_EQ(a.length(), 0u);
    EXPECT_STREQ(a.c_str(), "");

    c = std::move(d);
    EXPECT_EQ(c.getStringPtr(), buffer);
    EXPECT_EQ(d.length(), 0u);
}

TEST(FwStringTest, AssignAppendAndConcatSurviveTextsFromTheirOwnBuffer) {
    FwString s = FwString::fromText("abcdef");
    // The source points two bytes into s's own buffer, so assign must read it before replacing
    // that buffer: "abcdef" becomes "cdef".
    s.assign(s.c_str() + 2);
    EXPECT_EQ(bytesOf(s), "cdef");

    // Appending the string to itself doubles it and still ends in a NUL.
    s.append(s.c_str());
    EXPECT_EQ(bytesOf(s), "cdefcdef");
    EXPECT_EQ(s.getStringPtr()[s.length()], '\0');

    // Taking three bytes from offset 1 of "cdefcdef" gives "def".
    s.assignN(s.c_str() + 1, 3);
    EXPECT_EQ(bytesOf(s), "def");

    // concat builds a new string and leaves s unchanged.
    const FwString joined = s.concat("gh");
    EXPECT_EQ(bytesOf(joined), "defgh");
    EXPECT_EQ(bytesOf(s), "def");

    // nullptr is taken as empty text by both assign and append.
    s.assign(nullptr);
    EXPECT_EQ(s.length(), 0u);
    s.append(nullptr);
    EXPECT_EQ(s.length(), 0u);
}

TEST(FwStringTest, ComparesByteWiseLikeStrcmp) {
    struct Case {
        const char* contents;
        const char* text;
        int sign;
    };
    const Case cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1}, {"abd", "abc", 1},
        {"ab", "abc", -1}, {"", "a", -1},      {"\x93\xfa", "a", 1}, // a lead byte is above any ASCII byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contents) + " vs " + c.text);
        const FwString s = FwString::fromText(c.contents);
        EXPECT_EQ(s == c.text, c.sign == 0);
        EXPECT_EQ(s < c.text, c.sign < 0);
        EXPECT_EQ(s > c.text, c.sign > 0);
    }
    // A default string has no buffer but compares as "", so it is below "a".
    EXPECT_TRUE(FwString() < "a");
}

TEST(FwStringTest, AssignNKeepsExactlyNBytesPaddedWithNuls) {
    struct Case {
        const char* text;
        std::uint32_t n;
        std::string_view expected;
    };
    // The length is always n: shorter text is padded with NULs up to n and longer text is cut to
    // n; n = 0 takes the whole text, and nullptr counts as empty text.
    const Case cases[] = {
        {"ab", 4, std::string_view("ab\0\0", 4)},
        {"abcdef", 3, "abc"},
        {"abc", 0, "abc"}, // 0 means the whole text
        {"", 2, std::string_view("\0\0", 2)},
        {nullptr, 1, std::string_view("\0", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Each case starts from longer contents, so no byte of the old buffer may show through.
        FwString s = FwString::fromText("previous contents");
        s.assignN(c.text, c.n);
        EXPECT_EQ(s.length(), c.expected.size());
        EXPECT_EQ(bytesOf(s), c.expected);
        EXPECT_EQ(s.getStringPtr()[s.length()], '\0');
    }
}

TEST(FwStringTest, AppendNAddsAtMostNBytesOfTheText) {
    FwString s = FwString::fromText("ab");
    s.appendN("cdef", 2);
    EXPECT_EQ(bytesOf(s), "abcd");
    // appendN stops at the text's terminator, so asking for 3 bytes of "x" adds only one; n = 0
    // adds the whole text.
    s.appendN("x", 3); // the padding of the short text is not appended
    EXPECT_EQ(bytesOf(s), "abcdx");
    s.appendN("yz", 0);
    EXPECT_EQ(bytesOf(s), "abcdxyz");
}

TEST(FwStringTest, ResizeAndWithLengthGiveZeroedBytes) {
    FwString s = FwString::fromText("abc");
    // resize does not keep the old bytes: "abc" resized to 5 gives five zero bytes.
    s.resize(5);
    EXPECT_EQ(bytesOf(s), std::string(5, '\0'));
    const FwString w = FwString::withLength(3);
    EXPECT_EQ(bytesOf(w), std::string(3, '\0'));
    EXPECT_NE(w.getStringPtr(), nullptr);
    // Unlike a default string, a string resized to 0 keeps a buffer.
    s.resize(0);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_NE(s.getStringPtr(), nullptr);
}

TEST(FwStringTest, IndexAccessorsReadAndWriteInsideTheString) {
    FwString s = FwString::fromText("abc");
    // setAt returns the byte it replaced.
    EXPECT_EQ(s.setAt(1, 'X'), 'b');
    EXPECT_EQ(s.getAt(1), 'X');
    *s.at(2) = 'Y';
    EXPECT_EQ(bytesOf(s), "aXY");
    // assignN padding is inside the length and may be written.
    s.assignN("a", 3);
    EXPECT_EQ(s.setAt(2, 'z'), '\0');
}

TEST(FwStringDeathTest, IndexAtOrBeyondTheLengthReportsFileAndLineAndEndsTheGame) {
    struct Case {
        const char* name;
        void (*access)(FwString&, std::uint32_t);
        int line;
    };
    const Case cases[] = {
        {"setAt", [](FwString& s, std::uint32_t i) { s.setAt(i, 'x'); }, kFwStringSetAtLine},
        {"getAt", [](FwString& s, std::uint32_t i) { (void)s.getAt(i); }, kFwStringGetAtLine},
        {"at", [](FwString& s, std::uint32_t i) { (void)s.at(i); }, kFwStringAtLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = "Src/Class/swcstr\nLine: " + std::to_string(c.line);
        // Index 3 equals the length of "abc", and 0xFFFFFFFF is the largest unsigned index, so
        // neither may count as in range.
        for (std::uint32_t index : {3u, 0xFFFFFFFFu}) {
            EXPECT_EXIT(
                {
                    qorv::test::freshHeadless();
                    FwString s = FwString::fromText("abc");
                    c.access(s, index);
                },
                ::testing::ExitedWithCode(255), expected);
        }
        // A string that never held anything has no valid index at all.
        EXPECT_EXIT(
            {
                qorv::test::freshHeadless();
                FwString s;
                c.access(s, 0);
            },
            ::testing::ExitedWithCode(255), expected);
    }
}

} // namespace
