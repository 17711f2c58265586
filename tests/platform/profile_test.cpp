/*
 * Tests for the private-profile functions, driven through the CP932 names they take: defaults from
 * missing files, in-place edits that keep foreign lines, line endings and spelling, profiles held
 * only in memory, double-byte names, value parsing and listing. Profile state is kept between
 * calls, so tests that need a clean start use freshHeadless and resetProfiles, and
 * holdProfileInMemory changes how one name is handled for later calls. The last tests check the
 * size bound on damaged files: what is past it is not read, the notice is logged once to the
 * headless debug log, and a write keeps only the bounded part.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/sys/profile.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::makeScratchDir;
using qorv::test::readFileBytes;
using qorv::test::writeFileBytes;

// The A functions take names in CP932, so each UTF-8 path is converted first.
std::string cp(const fs::path& p) {
    return utf8ToCp932(p.string());
}

// The 80-byte buffer means longer values come back cut; the default "none" marks a key that was
// not found.
std::string readString(const std::string& ini, const char* section, const char* key,
                       const char* def = "none") {
    char buffer[80];
    GetPrivateProfileStringA(section, key, def, buffer, sizeof buffer, ini.c_str());
    return buffer;
}

TEST(ProfileTest, AMissingFileGivesDefaultsAndIsNotMadeByReadsOrDeletions) {
    auto dir = makeScratchDir("ini-missing");
    std::string ini = cp(dir / "game.ini");
    EXPECT_EQ(readString(ini, "Enviroment", "GameSpeed", "fast"), "fast");
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("WINDOW", "MAINPOSX", -7, ini.c_str())), -7);
    // Deleting a key or a whole section of a missing file still reports success and must not
    // create it.
    EXPECT_TRUE(WritePrivateProfileStringA("WINDOW", "MAINPOSX", nullptr, ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("WINDOW", nullptr, nullptr, ini.c_str()));
    EXPECT_FALSE(fs::exists(dir / "game.ini"));
}

// Settings with no file to keep them in: what is written reads back, sections and keys list as
// from a file, and nothing is ever made on disk under the name; another name is still a file.
TEST(ProfileTest, AProfileHeldInMemoryReadsBackWhatWasWrittenAndMakesNoFile) {
    auto dir = makeScratchDir("ini-memory");
    const std::string held = cp(dir / "held.ini");
    const std::string other = cp(dir / "other.ini");
    platform::holdProfileInMemory(held.c_str());
    EXPECT_EQ(readString(held, "WINDOW", "MAINPOSX"), "none");
    EXPECT_TRUE(WritePrivateProfileStringA("WINDOW", "MAINPOSX", "12", held.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Enviroment", "BGM", "OFF", held.c_str()));
    // Section and key match without regard to case, so this replaces 12 with 13, and the listing
    // shows the first spelling, WINDOW, kept.
    EXPECT_TRUE(WritePrivateProfileStringA("window", "mainposx", "13", held.c_str()));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("WINDOW", "MAINPOSX", 0, held.c_str())), 13);
    EXPECT_EQ(readString(held, "ENVIROMENT", "bgm"), "OFF");
    char list[80] = {};
    // A null section and key list the section names, each ending in a NUL: "WINDOW\0" is 7 bytes
    // and "Enviroment\0" 11, giving the 18 counted.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, held.c_str()), 18u);
    EXPECT_EQ(std::string(list, 18), std::string("WINDOW\0Enviroment\0", 18));
    EXPECT_TRUE(WritePrivateProfileStringA("Enviroment", nullptr, nullptr, held.c_str()));
    EXPECT_EQ(readString(held, "Enviroment", "BGM"), "none");
    // A 70000-byte value is refused even in memory.
    EXPECT_FALSE(
        WritePrivateProfileStringA("WINDOW", "MAINPOSY", std::string(70000, '9').c_str(), held.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("WINDOW", "MAINPOSX", "5", other.c_str()));
    EXPECT_FALSE(fs::exists(dir / "held.ini"));
    EXPECT_EQ(readFileBytes(dir / "other.ini"), "[WINDOW]\r\nMAINPOSX=5\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(ProfileTest, WritesKeepEverythingElseInPlace) {
    auto dir = makeScratchDir("ini-edit");
    fs::path file = dir / "game.ini";
    writeFileBytes(file, "; kept comment\r\n"
                         "[Enviroment]\r\n"
                         "GameSpeed=fast\r\n"
                         "MusicMode = ON\r\n"
                         "\r\n"
                         "[WINDOW]\r\n"
                         "MAINPOSX=10\r\n"
                         "odd line without equals\r\n");
    std::string ini = cp(file);
    // An existing key keeps its spelling and place but is rewritten without the spaces round "=".
    // A new key goes after the section's last key line and before the blank line, an unparsable
    // line stays, and a new section is added at the end.
    EXPECT_TRUE(WritePrivateProfileStringA("enviroment", "MUSICMODE", "OFF", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Enviroment", "SEMode", "ON", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("window", "MAINPOSY", "20", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("New", "Key", "v", ini.c_str()));
    EXPECT_EQ(readFileBytes(file), "; kept comment\r\n"
                                   "[Enviroment]\r\n"
                                   "GameSpeed=fast\r\n"
                                   "MusicMode=OFF\r\n"
                                   "SEMode=ON\r\n"
                                   "\r\n"
                                   "[WINDOW]\r\n"
                                   "MAINPOSX=10\r\n"
                                   "odd line without equals\r\n"
                                   "MAINPOSY=20\r\n"
                                   "[New]\r\n"
                                   "Key=v\r\n");

    // Deleting the section removes its header and every line up to the next section, including the
    // odd line; the blank line before [WINDOW] belongs to the section above and stays.
    EXPECT_TRUE(WritePrivateProfileStringA("Enviroment", "gamespeed", nullptr, ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("window", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(readFileBytes(file), "; kept comment\r\n"
                                   "[Enviroment]\r\n"
                                   "MusicMode=OFF\r\n"
                                   "SEMode=ON\r\n"
                                   "\r\n"
                                   "[New]\r\n"
                                   "Key=v\r\n");
    // Only the file itself is left: the new version was written beside it and renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(ProfileTest, FirstWriteMakesTheFileAndUnixLineEndsSurviveEdits) {
    auto dir = makeScratchDir("ini-new");
    std::string ini = cp(dir / "made.ini");
    // A new file is written with CRLF line ends.
    EXPECT_TRUE(WritePrivateProfileStringA("WINDOW", "HQ", "TRUE", ini.c_str()));
    EXPECT_EQ(readFileBytes(dir / "made.ini"), "[WINDOW]\r\nHQ=TRUE\r\n");

    writeFileBytes(dir / "unix.ini", "[A]\nx=1\n");
    std::string unix = cp(dir / "unix.ini");
    // An existing LF file gets its new line with LF too.
    EXPECT_TRUE(WritePrivateProfileStringA("A", "y", "2", unix.c_str()));
    EXPECT_EQ(readFileBytes(dir / "unix.ini"), "[A]\nx=1\ny=2\n");

    // An unchanged value leaves the file as it is, byte for byte.
    writeFileBytes(dir / "same.ini", "[A]\r\nx = 1 ; note\r\n");
    std::string same = cp(dir / "same.ini");
    // The stored value reads back as "1 ; note" once the spaces round "=" are trimmed, so writing
    // it again changes nothing; the semicolon is part of the value, not a comment.
    EXPECT_TRUE(WritePrivateProfileStringA("A", "x", "1 ; note", same.c_str()));
    EXPECT_EQ(readFileBytes(dir / "same.ini"), "[A]\r\nx = 1 ; note\r\n");
}

TEST(ProfileTest, DoubleByteNamesAndValuesKeepTheirBytes) {
    auto dir = makeScratchDir("ini-sjis");
    std::string ini = cp(dir / "game.ini");
    // "ア" and "ヂ" differ only in a second byte that looks like 'A' and 'a'.
    ASSERT_TRUE(WritePrivateProfileStringA("Enviroment", sj("ア"), sj("１月"), ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Enviroment", sj("ヂ"), sj("遅い"), ini.c_str()));
    // The upper-case section name still folds, while the two keys stay apart because only their
    // second bytes differ.
    EXPECT_EQ(cp932ToUtf8(readString(ini, "ENVIROMENT", sj("ア"))), "１月");
    EXPECT_EQ(cp932ToUtf8(readString(ini, "Enviroment", sj("ヂ"))), "遅い");
    EXPECT_EQ(cp932ToUtf8(readFileBytes(dir / "game.ini")), "[Enviroment]\r\nア=１月\r\nヂ=遅い\r\n");

    // A small buffer is cut before a character, never through it.
    char small[4];
    // "遅い" is four CP932 bytes; a 4-byte buffer leaves room for three, and stopping at three would
    // split the second character, so two bytes are copied and 2 is returned.
    EXPECT_EQ(GetPrivateProfileStringA("Enviroment", sj("ヂ"), "", small, sizeof small, ini.c_str()), 2u);
    EXPECT_EQ(cp932ToUtf8(small), "遅");
}

TEST(ProfileTest, ValuesAreTrimmedUnquotedAndReadAsNumbers) {
    auto dir = makeScratchDir("ini-values");
    fs::path file = dir / "v.ini";
    writeFileBytes(file, "[S]\n"
                         "plain =  spaced out  \n"
                         "quoted=\"  inside  \"\n"
                         "neg=-5\n"
                         "pad= 42 \n"
                         "tail=12abc\n"
                         "word=abc\n"
                         "huge=99999999999\n"
                         "empty=\n");
    std::string ini = cp(file);
    // Outer spaces are trimmed and surrounding quotes removed with the spaces inside them kept; an
    // empty value gives "" rather than the default, and a missing section gives the default.
    EXPECT_EQ(readString(ini, "S", "plain"), "spaced out");
    EXPECT_EQ(readString(ini, "S", "quoted"), "  inside  ");
    EXPECT_EQ(readString(ini, "S", "empty"), "");
    EXPECT_EQ(readString(ini, "T", "plain"), "none");

    struct IntCase {
        const char* key;
        int value;
    };
    // Numbers are read from leading digits: "12abc" gives 12, "abc" and an empty value give 0
    // rather than the default, a value too large is held at INT_MAX, and only a missing key gives
    // 99. Section "s" finds "[S]".
    const IntCase ints[] = {{"neg", -5},  {"pad", 42},          {"tail", 12},   {"word", 0},
                            {"empty", 0}, {"huge", 2147483647}, {"missing", 99}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("s", c.key, 99, ini.c_str())), c.value);
    }
}

TEST(ProfileTest, NullNamesListSectionsAndKeys) {
    auto dir = makeScratchDir("ini-list");
    fs::path file = dir / "l.ini";
    writeFileBytes(file, "[A]\nx=1\ny=2\n[B]\n");
    std::string ini = cp(file);
    char buffer[32];
    // The list ends in a double NUL; the count leaves out the final one, so n + 1 bytes are
    // compared. Section B is listed though it has no keys.
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("A\0B\0\0", 5));
    n = GetPrivateProfileStringA("a", nullptr, "", buffer, sizeof buffer, ini.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("x\0y\0\0", 5));
}

TEST(ProfileTest, AFileThatCannotBeWrittenReportsFailure) {
    auto dir = makeScratchDir("ini-fail");
    std::string ini = cp(dir / "missing-folder" / "game.ini");
    // The write fails when the folder is missing, and the folder is not created.
    EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", ini.c_str()));
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

} // namespace

namespace {

// A name is looked up letter case aside: a name read once as written still finds its file by
// another case when the file as written goes, and follows a file replaced under the same name.
TEST(ProfileTest, ANameReadAgainFollowsTheFileNowThere) {
    // Each read looks at the folder as it is now: a removed file is not served from memory, a file
    // whose name differs only in case is found, and a replacement with longer contents is read
    // whole.
    auto dir = makeScratchDir("ini-again");
    const std::string exact = cp(dir / "game.ini");
    writeFileBytes(dir / "game.ini", "[A]\r\nk=first\r\n");
    EXPECT_EQ(readString(exact, "A", "k"), "first");
    fs::remove(dir / "game.ini");
    writeFileBytes(dir / "GAME.INI", "[A]\r\nk=folded\r\n");
    EXPECT_EQ(readString(exact, "A", "k"), "folded");
    fs::remove(dir / "GAME.INI");
    EXPECT_EQ(readString(exact, "A", "k"), "none");
    writeFileBytes(dir / "game.ini", "[A]\r\nk=second, longer\r\n");
    EXPECT_EQ(readString(exact, "A", "k"), "second, longer");
}

} // namespace

namespace {

// A damaged settings file far longer than settings need: what lies past the bound is not read, the
// notice comes once, and the next write leaves the settings, not the damage.
TEST(ProfileTest, AFileLongerThanSettingsNeedIsReadOnlyAsFarAsTheBound) {
    auto& headless = qorv::test::freshHeadless();
    const std::string settings = "[WINDOW]\r\nMAINPOSX=10\r\n; my own note\r\n";
    // Every byte value once in each 256, so each line between two line breaks holds control bytes.
    std::string binary(1 << 20, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 239 % 256);
    std::string keys;
    for (int i = 0; i < 2000; ++i)
        keys += "k" + std::to_string(i) + "=v\r\n";
    struct Case {
        const char* name;
        std::string rest;
        std::size_t keptForeignLines; // of the rest, as lines of ini form
    };
    // Each rest ends up with no lines of its own kept except the key list: the settings' 3 lines
    // plus 509 keys make 512, the number the checks imply is read. The written file then has those
    // lines plus MAINPOSY, and stays within 32 KiB plus 20 bytes.
    const Case cases[] = {
        {"a megabyte without a line break", std::string(1 << 20, 'x'), 0},
        {"many short lines of junk",
         [] {
             std::string r;
             for (int i = 0; i < 100000; ++i)
                 r += "junk\r\n";
             return r;
         }(),
         0},
        {"one line of a megabyte", std::string(1 << 20, 'y') + "=z\r\n", 0},
        {"binary bytes", binary, 0},
        {"keys past the lines kept", keys, 512 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The debug log is cleared per case so the notice count covers only this file.
        headless.reset();
        auto dir = makeScratchDir("ini-long");
        const fs::path file = dir / "game.ini";
        writeFileBytes(file, settings + c.rest + "[Late]\r\nkey=late\r\n");
        const std::string ini = cp(file);
        EXPECT_EQ(readString(ini, "WINDOW", "MAINPOSX"), "10");
        EXPECT_EQ(readString(ini, "Late", "key"), "none");
        EXPECT_TRUE(WritePrivateProfileStringA("WINDOW", "MAINPOSY", "5", ini.c_str()));
        EXPECT_EQ(readString(ini, "WINDOW", "MAINPOSY"), "5");
        const std::string written = readFileBytes(file);
        EXPECT_LE(written.size(), 32u * 1024 + 20);
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'),
                  static_cast<std::ptrdiff_t>(4 + c.keptForeignLines));
        EXPECT_EQ(written.rfind(settings, 0), 0u) << "the settings stay first, as they were";
        EXPECT_NE(written.find("MAINPOSY=5\r\n"), std::string::npos);
        // The [Late] section lies past the bound, so it is neither read nor written back.
        EXPECT_EQ(written.find("late"), std::string::npos);
        // Said once, however often the file was read or written.
        const auto& said = headless.debugLog();
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [](const std::string& line) {
                                    return line.find("is longer than") != std::string::npos;
                                }),
                  1)
            << (said.empty() ? "" : said.front());
        // Clears the profile state kept from this case before the next case uses the same name
        // again.
        platform::resetProfiles();
    }
}

} // namespace

namespace {

// A file just within the bound, which the write takes past it, is cut as a damaged one before the
// write: the setting written reads back.
TEST(ProfileTest, AWriteThatTakesAFilePastTheBoundKeepsTheSettingWritten) {
    auto& headless = qorv::test::freshHeadless();
    auto dir = makeScratchDir("ini-full");
    const fs::path file = dir / "game.ini";
    // One header plus k1 to k1023 make 1024 lines, read whole with no notice.
    std::string keys = "[A]\r\n";
    for (int i = 1; i < 1024; ++i)
        keys += "k" + std::to_string(i) + "=v\r\n";
    writeFileBytes(file, keys);
    const std::string ini = cp(file);
    EXPECT_EQ(readString(ini, "A", "k1023"), "v") << "read whole";
    EXPECT_TRUE(headless.debugLog().empty());

    // Adding [B] would take the file past the bound, so it is first cut to its first 512 lines
    // (the header and k1 to k511), then [B] is added; this logs one notice.
    EXPECT_TRUE(WritePrivateProfileStringA("B", "new", "1", ini.c_str()));
    EXPECT_EQ(readString(ini, "B", "new"), "1");
    EXPECT_EQ(readString(ini, "A", "k511"), "v");
    EXPECT_EQ(readString(ini, "A", "k512"), "none");
    EXPECT_EQ(headless.debugLog().size(), 1u);
    // A value no settings file can hold is refused, and the file stays.
    const std::string before = readFileBytes(file);
    // The refused write leaves the file byte for byte as it was.
    EXPECT_FALSE(WritePrivateProfileStringA("B", "huge", std::string(70000, 'x').c_str(), ini.c_str()));
    EXPECT_TRUE(readFileBytes(file) == before);
}

} // namespace
