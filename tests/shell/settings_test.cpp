#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "platform/sys/profile.h"
#include "shell/settings.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::readFileBytes;
using qorv::test::writeFileBytes;

std::string cp(const fs::path& p) {
    return utf8ToCp932(p.string());
}

// Every test gets an ini path of its own that does not exist yet.
class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest()
        : dir_(qorv::test::makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        file_ = dir_ / "qorv.ini";
        gIniPath = cp(file_);
    }

    std::string stored(const char* key) {
        char buffer[80];
        GetPrivateProfileStringA("Enviroment", key, "<missing>", buffer, sizeof buffer, gIniPath.c_str());
        return cp932ToUtf8(buffer);
    }

    fs::path dir_;
    fs::path file_;
};

struct Getter {
    const char* key;
    std::function<int()> get;
    int defaultValue;
};

const Getter kGetters[] = {
    {"GameSpeed", getGameSpeed, 0},
    {"RealFightMode", getRealFightMode, 0},
    {"ReportMode", getReportMode, 0},
    {"StrMessPause", getStrMessPause, 1},
    {"TacMessPause", getTacMessPause, 1},
    {"StrMessSpeed", getStrMessSpeed, 0},
    {"TacMessSpeed", getTacMessSpeed, 0},
    {"MusicMode", getMusicMode, 1},
    {"SEMode", getSEMode, 1},
    {"WeatherMode", getWeatherMode, 99},
    {"SupportMode", getSupportMode, 1},
    {"ScoutMode", getScoutMode, 1},
    {"EnemyFightMode", getEnemyFightMode, 1},
    {"StrategyTurn", getStrategyTurn, 0},
    {"DisplayFightMode", getDisplayFightMode, 1},
};

TEST_F(SettingsTest, WithoutAnIniFileEverySettingHasItsDefaultAndNothingIsWritten) {
    for (const auto& g : kGetters) {
        SCOPED_TRACE(g.key);
        EXPECT_EQ(g.get(), g.defaultValue);
    }
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsTest, SettersWriteTheOptionWordAndGettersReadItBack) {
    struct Case {
        const char* key;
        std::function<BOOL()> set;
        const char* word;
        std::function<int()> get;
        int value;
    };
    const Case cases[] = {
        {"GameSpeed", [] { return setGameSpeed(1); }, "普通", getGameSpeed, 1},
        {"GameSpeed", [] { return setGameSpeed(-4); }, "遅い", getGameSpeed, 2},
        {"RealFightMode", [] { return setRealFightMode(2); }, "簡易", getRealFightMode, 2},
        {"RealFightMode", [] { return setRealFightMode(9); }, "なし", getRealFightMode, 3},
        {"ReportMode", [] { return setReportMode(1); }, "少し", getReportMode, 1},
        {"ReportMode", [] { return setReportMode(5); }, "なし", getReportMode, 2},
        {"StrMessPause", [] { return setStrMessPause(0); }, "OFF", getStrMessPause, 0},
        {"TacMessPause", [] { return setTacMessPause(0); }, "OFF", getTacMessPause, 0},
        {"StrMessSpeed", [] { return setStrMessSpeed(2); }, "遅い", getStrMessSpeed, 2},
        {"TacMessSpeed", [] { return setTacMessSpeed(1); }, "普通", getTacMessSpeed, 1},
        {"MusicMode", [] { return setMusicMode(0); }, "OFF", getMusicMode, 0},
        {"MusicMode", [] { return setMusicMode(7); }, "ON", getMusicMode, 1},
        {"SEMode", [] { return setSEMode(0); }, "OFF", getSEMode, 0},
        {"WeatherMode", [] { return setWeatherMode(3); }, "3", getWeatherMode, 3},
        {"WeatherMode", [] { return setWeatherMode(-2); }, "-2", getWeatherMode, -2},
        {"SupportMode", [] { return setSupportMode(0); }, "OFF", getSupportMode, 0},
        {"ScoutMode", [] { return setScoutMode(0); }, "OFF", getScoutMode, 0},
        {"EnemyFightMode", [] { return setEnemyFightMode(0); }, "OFF", getEnemyFightMode, 0},
        {"StrategyTurn", [] { return setStrategyTurn(2); }, "１週間", getStrategyTurn, 2},
        {"StrategyTurn", [] { return setStrategyTurn(7); }, "１月", getStrategyTurn, 3},
        {"DisplayFightMode", [] { return setDisplayFightMode(0); }, "固定", getDisplayFightMode, 0},
        {"DisplayFightMode", [] { return setDisplayFightMode(1); }, "追尾", getDisplayFightMode, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.word);
        EXPECT_TRUE(c.set());
        EXPECT_EQ(stored(c.key), c.word);
        EXPECT_EQ(c.get(), c.value);
    }
    // The values are kept in the program's own words: cp932 on disk.
    EXPECT_NE(readFileBytes(file_).find(std::string("StrategyTurn=") + sj("１月")), std::string::npos);
}

TEST_F(SettingsTest, WordsAreComparedExactlySoAnyOtherWordIsTheLastChoice) {
    struct Case {
        const char* key;
        const char* word;
        std::function<int()> get;
        int value;
    };
    const Case cases[] = {
        {"MusicMode", "on", getMusicMode, 0},
        {"SEMode", "On", getSEMode, 0},
        {"GameSpeed", "速い ", getGameSpeed, 0}, // surrounding blanks are not part of a value
        {"GameSpeed", "fast", getGameSpeed, 2},
        {"RealFightMode", "", getRealFightMode, 3},
        {"StrategyTurn", "1日", getStrategyTurn, 3}, // half-width digit: not the word
        {"DisplayFightMode", "ON", getDisplayFightMode, 0},
        {"WeatherMode", "-3", getWeatherMode, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.word);
        ASSERT_TRUE(
            WritePrivateProfileStringA("Enviroment", c.key, utf8ToCp932(c.word).c_str(), gIniPath.c_str()));
        EXPECT_EQ(c.get(), c.value);
    }
}

// A number the file does not hold as a number gives the default, and the default takes its place
// in the file; a missing key is read as its default and not written.
TEST_F(SettingsTest, ANumberThatIsNoneIsReadAndWrittenAsTheDefault) {
    const struct {
        const char* stored;
        int value;
        const char* after;
    } cases[] = {
        {"abc", 99, "99"}, {"", 99, "99"},  {"12x", 99, "99"}, {"-", 99, "99"},
        {" 7 ", 7, "7"},   {"+8", 8, "+8"}, {"-2", -2, "-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("WeatherMode=") + c.stored);
        ASSERT_TRUE(WritePrivateProfileStringA("Enviroment", "WeatherMode", c.stored, gIniPath.c_str()));
        EXPECT_EQ(getWeatherMode(), c.value);
        EXPECT_EQ(stored("WeatherMode"), c.after);
    }
    EXPECT_EQ(readIniInt("WINDOW", "MAINPOSX", 40), 40);
    EXPECT_EQ(readFileBytes(file_).find("MAINPOSX"), std::string::npos);
}

TEST_F(SettingsTest, IntegersAreWrittenAsSignedDecimalText) {
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINPOSX", -5));
    EXPECT_TRUE(writeIniInt("WINDOW", "MAINPOSY", 2147483647));
    EXPECT_EQ(readFileBytes(file_), "[WINDOW]\r\nMAINPOSX=-5\r\nMAINPOSY=2147483647\r\n");
    EXPECT_EQ(readIniInt("window", "mainposx", 0), -5);
    EXPECT_EQ(readIniInt("WINDOW", "MAINSTRCW", 640), 640);
    char buffer[80];
    EXPECT_EQ(readIniString("WINDOW", "HQ", "FALSE", buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "FALSE");
}

TEST(MessageWaitTest, EachSpeedHasItsWait) {
    const std::pair<int, int> cases[] = {{0, 500}, {1, 1500}, {2, 3000}, {5, 3000}, {-1, 3000}};
    for (auto [speed, wait] : cases)
        EXPECT_EQ(getMessageWait(speed), wait) << speed;
}

TEST(IniPathTest, TheIniGoesBesideABuildTreeProgramElseToTheConfigFolder) {
    auto dir = qorv::test::makeScratchDir("ini-path");
    fs::create_directories(dir / "qorv.d" / "bin");
    fs::create_directories(dir / "prefix" / "bin");
    fs::create_directories(dir / "prefix" / "share" / "qorv");
    qorv::test::EnvGuard config("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    struct Case {
        fs::path program;
        fs::path ini;
    };
    const Case cases[] = {
        {dir / "qorv.d" / "bin" / "qorv", dir / "qorv.d" / "bin" / "qorv.ini"},
        {dir / "qorv.d" / "bin" / "GAME.EXE", dir / "qorv.d" / "bin" / "GAME.ini"},
        {dir / "qorv.d" / "bin" / "a.b.c", dir / "qorv.d" / "bin" / "a.b.ini"},
        // A folder where nothing can be written sends the ini to the player's configuration folder.
        {dir / "missing" / "qorv", dir / "cfg" / "qorv" / "qorv.ini"},
        // An installed game writes nothing under its prefix, however writable it is.
        {dir / "prefix" / "bin" / "qorv", dir / "cfg" / "qorv" / "qorv.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.string());
        EXPECT_EQ(cp932ToUtf8(iniPathForProgram(cp(c.program))), c.ini.string());
    }
    EXPECT_TRUE(fs::is_directory(dir / "cfg" / "qorv"));
}

// Without a settings folder that can be made (a file in the configuration folder's place), an
// installed game still writes nothing beside its program, nor does a build-tree one whose folder
// cannot be written: no ini file keeps their settings. A build-tree program whose folder can be
// written keeps its settings beside it.
TEST(IniPathTest, WithoutASettingsFolderNoIniGoesBesideAnInstalledProgram) {
    auto dir = qorv::test::makeScratchDir("ini-path-unkept");
    fs::create_directories(dir / "build" / "bin");
    fs::create_directories(dir / "prefix" / "bin");
    fs::create_directories(dir / "prefix" / "share" / "qorv");
    writeFileBytes(dir / "config", "not a folder");
    qorv::test::EnvGuard config("XDG_CONFIG_HOME", (dir / "config").c_str());
    EXPECT_EQ(iniPathForProgram(cp(dir / "prefix" / "bin" / "qorv")), "");
    EXPECT_EQ(iniPathForProgram(cp(dir / "missing" / "qorv")), "");
    EXPECT_EQ(cp932ToUtf8(iniPathForProgram(cp(dir / "build" / "bin" / "qorv"))),
              (dir / "build" / "bin" / "qorv.ini").string());
}

TEST(IniPathTest, TheIniSitsBesideTheProgramUnderItsOwnName) {
    makeIniPath(nullptr);
    fs::path program = fs::canonical("/proc/self/exe");
    EXPECT_EQ(cp932ToUtf8(gIniPath), (program.parent_path() / (program.stem().string() + ".ini")).string());
    EXPECT_STREQ(getHelpFileName(), "QorvWin.hlp");
    EXPECT_STREQ(getGuideFileName(), "HandBook.hlp");
}

// A chosen file takes the place of the default: a relative name is taken from the current folder,
// and the check that the game can write it leaves a file there as it found it (none, or its
// settings). One the game cannot write is refused with the reason and the choice stays as it was.
TEST(IniPathTest, AChosenFileTakesTheDefaultsPlaceWhenTheGameCanWriteIt) {
    const fs::path dir = qorv::test::makeScratchDir("chosen-ini");
    writeFileBytes(dir / "kept.ini", "[WINDOW]\r\nMAINPOSX=12\r\n");
    struct Case {
        const char* name;
        bool accepted;
        fs::path expected; // the file the settings go to afterwards
    };
    const Case cases[] = {
        {"new.ini", true, dir / "new.ini"},
        {"kept.ini", true, dir / "kept.ini"},
        {"", false, dir / "kept.ini"},
        {"missing/qorv.ini", false, dir / "kept.ini"},
        {"kept.ini/qorv.ini", false, dir / "kept.ini"},
        {".", false, dir / "kept.ini"},
        {"again.ini", true, dir / "again.ini"},
    };
    const qorv::test::CwdGuard cwd(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = chooseIniPath(c.name);
        EXPECT_EQ(problem.empty(), c.accepted) << problem;
        makeIniPath(nullptr);
        EXPECT_EQ(cp932ToUtf8(gIniPath), c.expected.string());
    }
    EXPECT_FALSE(fs::exists(dir / "new.ini")) << "the check made no file";
    EXPECT_FALSE(fs::exists(dir / "missing")) << "nor a folder";
    EXPECT_EQ(readFileBytes(dir / "kept.ini"), "[WINDOW]\r\nMAINPOSX=12\r\n");
    EXPECT_EQ(writeIniInt("WINDOW", "MAINPOSY", 7), TRUE);
    EXPECT_EQ(readIniInt("WINDOW", "MAINPOSY", 0), 7);
    EXPECT_TRUE(fs::exists(dir / "again.ini"));
}

} // namespace
