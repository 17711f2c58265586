#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flow/deploy_scripts.h"
#include "platform/sys/cp932.h"
#include "support/test_env.h"

namespace {

using qorv::test::freshHeadless;
using qorv::test::shownBoxTexts;

// A tokenizer over bytes, handed out `chunk` bytes at a time (the refill boundary).
ScriptTokenizer tokenizerOver(const std::string& bytes, std::size_t chunk = kScriptReadBuffer) {
    auto at = std::make_shared<std::size_t>(0);
    return ScriptTokenizer([bytes, at, chunk](std::span<BYTE> buffer) {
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
    while (readScriptToken(in, field) == 1)
        fields.push_back(cp932ToUtf8(field.data()));
    return fields;
}

std::string cp(const char* utf8) { return sj(utf8); }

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
        freshHeadless();
        EXPECT_EQ(fieldsOf(c.input), c.fields);
        EXPECT_TRUE(shownBoxTexts().empty());
    }
}

TEST(DeployScriptTokenizer, EightyOneBytesAreReportedOnceAndCutOnWholeCharacters) {
    freshHeadless();
    const std::string eighty(80, 'a');
    std::vector<std::string> fields = fieldsOf(eighty + ",b\n");
    EXPECT_EQ(fields, (std::vector<std::string>{eighty, "b"}));
    EXPECT_TRUE(shownBoxTexts().empty());

    freshHeadless();
    fields = fieldsOf(eighty + "xyz,b\n");
    EXPECT_EQ(fields, (std::vector<std::string>{eighty, "b"}));
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{"文字列が最大数をこえました"}));

    // 79 bytes then a two-byte character: it does not fit whole and goes entirely.
    freshHeadless();
    fields = fieldsOf(std::string(79, 'a') + cp("艦") + ",b\n");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], std::string(79, 'a'));
    EXPECT_EQ(shownBoxTexts().size(), 1u);
}

TEST(DeployScriptTokenizer, ACharacterSplitAcrossARefillStaysWhole) {
    // Put the lead byte of "艦" as the last byte of the first 4096-byte fill.
    std::string input = std::string(kScriptReadBuffer - 3, '\n') + "x," + cp("艦隊") + "\n";
    std::vector<std::string> fields = fieldsOf(input);
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[fields.size() - 2], "x");
    EXPECT_EQ(fields.back(), "艦隊");
    // And refills of a single byte read the same fields.
    EXPECT_EQ(fieldsOf(cp("ソ連,\"大和型\",;c,d\n"), 1),
              (std::vector<std::string>{"ソ連", "大和型", "d"}));
}

TEST(DeployScriptTokenizer, EndOfInputEndsTheFields) {
    ScriptTokenizer in = tokenizerOver(cp("a\n") + "\x88");
    ScriptField field{};
    ASSERT_EQ(readScriptToken(in, field), 1);
    EXPECT_STREQ(field.data(), "a");
    // A lone lead byte at the end is no character.
    ASSERT_EQ(readScriptToken(in, field), 1);
    EXPECT_STREQ(field.data(), "");
    EXPECT_EQ(readScriptToken(in, field), 0);
    EXPECT_EQ(readScriptToken(in, field), 0);
}

TEST(DeployScriptFiles, MenuRowsNameTheirFiles) {
    EXPECT_STREQ(deployScriptFileName(0), "easydipl.txt");
    EXPECT_STREQ(deployScriptFileName(3), "supedipl.txt");
    EXPECT_EQ(cp932ToUtf8(deployScriptFileName(4)), "オストレル大和.txt");
    EXPECT_EQ(cp932ToUtf8(deployScriptFileName(8)), "おまけ.txt");
    EXPECT_STREQ(deployScriptFileName(13), "ensyuu5.txt");
    EXPECT_EQ(deployScriptFileName(-1), nullptr);
    EXPECT_EQ(deployScriptFileName(14), nullptr);
}

} // namespace
