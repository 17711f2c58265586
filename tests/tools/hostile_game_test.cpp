// The game run headless on a hostile machine: its save folder, slots and settings file replaced by
// what a game's files should never be, a battle ended from outside, a script that stops at a
// question. Each run ends by itself with the code expected, shows the player what went wrong, and
// leaves the files it was given as they were.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/scenario_files.h"
#include "game/save_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win/single_instance.h"
#include "shell/data_manifest.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

struct HostileCase {
    const char* name;
    // Makes the case's files in its folder (dst is the save folder's path, not yet made).
    std::function<void(const fs::path& dir, const fs::path& dst)> prepare;
    std::string script;
    int exitCode;
    std::vector<std::string> seen;    // in the run's log or on standard error
    std::vector<std::string> notSeen; // never in either
    bool iniIsOwn = true;             // false: the case's settings file is made by prepare
    // What the case checks of the files after the run.
    std::function<void(const fs::path& dir)> after = {};
    // What the shell does before it starts the game (a limit, the environment).
    std::string shellPrefix = {};
    // Another copy of the game holds the save folder's lock during the run.
    bool anotherCopyRuns = false;
    // The --ini file's path in the case's folder; empty: the case's own settings file.
    std::string iniName = {};
    // Given after the run's own arguments; one written "LOG:NAME" is NAME in the case's folder.
    std::vector<std::string> extraArgs = {};
};

const char* const kNeverForced[] = {"デイスクエラー", "強制終了"};

void makeFifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

fs::path dataFolder() {
    const char* data = std::getenv("QORV_SRCPATH");
    return data != nullptr ? fs::path(data) : fs::path();
}

// A data folder of the case's own, "src" in its folder, made the run's: a link to each file of the
// build's, the manifest given as `manifest` (none when null).
void useOwnDataFolder(const fs::path& dir, const std::string* manifest) {
    const fs::path built = dataFolder();
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        const fs::path relative = entry.path().lexically_relative(built);
        if (entry.is_directory())
            fs::create_directories(dir / "src" / relative);
        else if (relative != kDataManifestName)
            fs::create_symlink(entry.path(), dir / "src" / relative);
    }
    if (manifest != nullptr) qorv::test::writeFileBytes(dir / "src" / kDataManifestName, *manifest);
    setenv("QORV_SRCPATH", (dir / "src/").c_str(), 1);
}

// The build's manifest with CR LF line ends.
std::string crLfManifest() {
    std::string crlf;
    for (const char c : qorv::test::readFileBytes(dataFolder() / kDataManifestName)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// How often text stands in the run's log.
int countInLog(const fs::path& dir, const std::string& text) {
    const std::string log = qorv::test::readFileBytes(dir / "run.log");
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++n;
    return n;
}

// The lines that load slot 2 through the file menu from the strategic map: the question of leaving
// the running game, the slot, the question's yes; the notice is answered with Enter.
constexpr const char* kMapLoadSlotTwoLines = "key Alt+F\nwait 100\nkey Return\nwait 300\nclick 415 352\n"
                                             "wait 300\nclick 498 340\nwait 300\nclick 415 352\nwait 300\n"
                                             "key Return\nwait 300\n";
// The lines that load slot 2 from the opening screen: the file menu's first line, the slot, the
// question's yes; the notice is answered with Enter.
constexpr const char* kOpeningScreenLoadSlotTwoLines =
    "key Alt+F\nwait 100\nkey Return\nwait 300\nclick 499 340\n"
    "wait 300\nclick 415 352\nwait 300\nkey Return\nwait 1500\n";
// The game menu's regular game from the strategic map, with the question of leaving the running
// game; a notice that follows is answered with Enter.
constexpr const char* kMapRegularGameLines =
    "key Alt+G\nwait 100\nkey Down\nkey Return\nwait 300\nclick 415 352\nwait 1500\nkey Return\nwait 300\n";

// The run's log file holds the text: it is written however the run ends.
void expectInLog(const fs::path& dir, const std::string& text) {
    ASSERT_TRUE(fs::exists(dir / "run.log")) << "no log";
    EXPECT_NE(qorv::test::readFileBytes(dir / "run.log").find(text), std::string::npos) << text;
}

// A settings file whose window place is followed by megabytes of what no settings file holds.
std::function<void(const fs::path&, const fs::path&)> settingsWithJunk(std::string junk) {
    return [junk = std::move(junk)](const fs::path& dir, const fs::path&) {
        qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                                   "[WINDOW]\r\nMAINPOSX=10\r\nMAINPOSY=99999999999\r\n" + junk);
    };
}

// The settings read up to their bound, said once; what is written back is the settings in use,
// none of the junk.
void expectSettingsWithoutJunk(const fs::path& dir) {
    EXPECT_EQ(countInLog(dir, "is longer than"), 1) << qorv::test::readFileBytes(dir / "run.log");
    const std::string settings = qorv::test::readFileBytes(qorv::test::ownIniPath(dir));
    EXPECT_LT(settings.size(), 1024u);
    EXPECT_EQ(settings.find("junk"), std::string::npos);
    EXPECT_NE(settings.find("MAINPOSX=10\r\n"), std::string::npos) << settings;
    // The stored top, far below the desktop, was not used: the top in use is written back.
    const auto at = settings.find("MAINPOSY=");
    ASSERT_NE(at, std::string::npos) << settings;
    const int y = std::stoi(settings.substr(at + 9));
    EXPECT_GE(y, 0) << settings;
    EXPECT_LT(y, 1024) << settings;
}

TEST(HostileGame, EachRunEndsByItselfAndShowsWhatFailed) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (dataFolder().empty() || !fs::exists(dataFolder() / "game/tacbattle.ktq"))
        QORV_MISSING("the build's data tree is not made");
    const std::string loadSlotOne = qorv::test::kLoadSlotOneLines + "wait 500\n";
    const std::string sound = qorv::test::readFileBytes(dataFolder() / "game/scen002.ktq");
    // A damaged save in slot 1, loaded from the opening screen: it is refused with the damaged
    // save's notice, no box names a loader, and the file is left as it was.
    const auto damagedSave = [&](const char* name, const std::string& bytes) {
        return HostileCase{name,
                           [bytes](const fs::path&, const fs::path& dst) {
                               qorv::test::writeFileBytes(dst / "USER01.KTQ", bytes);
                           },
                           loadSlotOne + "quit\n",
                           0,
                           {"trace notice: ロードに失敗しました。 / ゲームは元のまま続きます。"},
                           {"ロードを完了しました", "message box"},
                           true,
                           [bytes](const fs::path& dir) {
                               EXPECT_TRUE(qorv::test::readFileBytes(dir / "dst/USER01.KTQ") == bytes);
                           }};
    };
    std::string badMagic = sound;
    badMagic[17] = '9';
    // A save whose scenario record names, in one field, something other than the data file the
    // tree holds for it, in slot 1, and the sound save in slot 2. Loaded from the opening screen,
    // the first is refused with the damaged save's notice before anything it names is opened (no
    // box, no forced end); the run goes on: the second loads, and the regular game starts.
    const auto damagedRecord = [&](const char* name, ScenarioFile file, const std::string& fileName) {
        const ScenarioFileSlot& slot = scenarioFileSlot(file);
        std::string bytes = sound;
        bytes.replace(kUserHeaderSize + slot.offset, slot.width, std::string(slot.width, '\0'));
        bytes.replace(kUserHeaderSize + slot.offset, fileName.size(), fileName);
        return HostileCase{
            name,
            [bytes, &sound](const fs::path&, const fs::path& dst) {
                qorv::test::writeFileBytes(dst / "USER01.KTQ", bytes);
                qorv::test::writeFileBytes(dst / "USER02.KTQ", sound);
            },
            loadSlotOne + kOpeningScreenLoadSlotTwoLines + qorv::test::kRegularGameMenuItemLines +
                "wait 300\nclick 415 352\nwait 1500\n" + qorv::test::kOperationEndLines +
                qorv::test::kQuitFromMapLines,
            0,
            {"trace notice: ロードに失敗しました。 / ゲームは元のまま続きます。",
             "trace load refused: the save's scenario record", "trace operation adopted"},
            {"message box"},
            true,
            [bytes](const fs::path& dir) {
                EXPECT_EQ(countInLog(dir, "trace notice: ロードを完了しました"), 1) << "slot 2";
                EXPECT_TRUE(qorv::test::readFileBytes(dir / "dst/USER01.KTQ") == bytes);
            }};
    };
    // The run's script replaced by something no script may be: the run ends with 2 before the
    // game takes its save folder, naming the script and why.
    const auto scriptReplaced = [](const char* name, std::function<void(const fs::path& script)> make,
                                   std::string why = "not a regular file") {
        return HostileCase{name,
                           [make](const fs::path& dir, const fs::path&) {
                               fs::remove(dir / "run.txt");
                               make(dir / "run.txt");
                           },
                           "",
                           2,
                           {"run.txt: " + why},
                           {"the script ended with a window open"},
                           true,
                           [](const fs::path& dir) {
                               EXPECT_FALSE(fs::exists(dir / "dst")) << "the saves folder was taken";
                           }};
    };
    // The run's log replaced by a path no log can be written at: the run ends with 1 at once, before
    // the game takes its save folder, naming the log and why. (A blocking open would hang here: the
    // shell's timeout ends such a run.)
    const auto logRefused = [](const char* name, std::string log,
                               std::function<void(const fs::path& log)> make, std::string why) {
        return HostileCase{name,
                           [log, make](const fs::path& dir, const fs::path&) { make(dir / log); },
                           "wait 500\nquit\n",
                           1,
                           {"cannot write the log", ": " + why},
                           {"the script ended with a window open"},
                           true,
                           [](const fs::path& dir) {
                               EXPECT_FALSE(fs::exists(dir / "dst")) << "the saves folder was taken";
                           },
                           "timeout -s KILL 60 ",
                           false,
                           "",
                           {"--log", "LOG:" + log}};
    };
    const std::string crlf = crLfManifest();
    const std::vector<HostileCase> cases = {
        {"a folder in a save slot's place",
         [](const fs::path&, const fs::path& dst) { fs::create_directories(dst / "USER01.KTQ"); },
         loadSlotOne + "quit\n",
         0,
         {"ロードに失敗しました。"},
         {}},
        {"a named pipe in a save slot's place",
         [](const fs::path&, const fs::path& dst) {
             fs::create_directories(dst);
             makeFifo(dst / "USER01.KTQ");
         },
         loadSlotOne + "quit\n",
         0,
         {"ロードに失敗しました。"},
         {}},
        {"a named pipe as the settings file",
         [](const fs::path& dir, const fs::path&) { makeFifo(dir / "qorv.ini"); },
         "wait 500\nquit\n",
         2,
         {"not a regular file"},
         {},
         false},
        {"a save folder that cannot be made (a file in its place)",
         [](const fs::path&, const fs::path& dst) { qorv::test::writeFileBytes(dst, "not a folder"); },
         "wait 500\nquit\n",
         1,
         {"cannot use the save folder", "セーブ用のフォルダが使えません"},
         {}},
        {"a signal in a battle",
         [](const fs::path&, const fs::path& dst) {
             fs::create_directories(dst);
             fs::copy_file(dataFolder() / "game/tacbattle.ktq", dst / "USER01.KTQ");
         },
         loadSlotOne + "wait 1500\nsignal TERM\nwait 60000\n",
         0,
         {"signal TERM"},
         {"message box"}},
        {"a main window stored far off the desktop",
         [](const fs::path& dir, const fs::path&) {
             qorv::test::writeFileBytes(qorv::test::ownIniPath(dir),
                                        "[WINDOW]\r\nMAINPOSX=-700\r\nMAINPOSY=-300\r\n");
         },
         qorv::test::kOpeningLines +
             "shot opening.png\nkey Alt+G\nwait 100\nkey Down\nkey Return\nwait 8000\nshot map.png\n"
             "signal TERM\nwait 1000\n",
         0,
         {"signal TERM"},
         {},
         false,
         [](const fs::path& dir) {
             // The window kept 96 pixels of its caption on the desktop at the opening screen's
             // width and the map's, and the position written back is one the next start keeps.
             const std::string settings = qorv::test::readFileBytes(qorv::test::ownIniPath(dir));
             const auto at = settings.find("MAINPOSX=");
             ASSERT_NE(at, std::string::npos) << settings;
             const int x = std::stoi(settings.substr(at + 9));
             EXPECT_GE(x + 648, 96) << settings; // the opening screen's window, frame and all
             EXPECT_LT(x, 0) << "moved only as far as the caption needs";
             EXPECT_NE(settings.find("MAINPOSY=0"), std::string::npos) << settings;
             for (const char* shot : {"opening.png", "map.png"})
                 EXPECT_TRUE(fs::exists(dir / shot)) << shot;
         }},
        {"a script that ends at the quit question",
         [](const fs::path&, const fs::path&) {},
         qorv::test::kOpeningLines + "key Alt+F\nwait 50\nkey Up\nkey Return\nwait 300\n",
         4,
         {"the script ended with a window open"},
         {}},
        // The limit lets the settings, the log and the game's own files be written, not a save: the
        // write fails as on a full disk, the old save in the slot stays, and the game goes on.
        {"a file-size limit under a save",
         [](const fs::path&, const fs::path& dst) {
             fs::create_directories(dst);
             fs::copy_file(dataFolder() / "game/autobattle.ktq", dst / "USER01.KTQ");
             qorv::test::writeFileBytes(dst / "USER02.KTQ", "old save");
         },
         loadSlotOne + qorv::test::kSaveSlotTwoLines + "wait 500\nquit\n",
         0,
         {"セーブに失敗しました。", "ディスクの空き容量が足りません"},
         {"セーブを完了しました"},
         true,
         [](const fs::path& dir) {
             EXPECT_EQ(qorv::test::readFileBytes(dir / "dst/USER02.KTQ"), "old save");
             EXPECT_TRUE(fs::exists(dir / "run.log"));
         },
         "ulimit -f 64; "},
        {"another copy of the game on the save folder",
         [](const fs::path&, const fs::path& dst) { fs::create_directories(dst); },
         qorv::test::kOpeningLines + "shot opening.png\nquit\n",
         5,
         {"another copy of the game is running on the save folder", "the script was not run"},
         {},
         true,
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::exists(dir / "run.log")) << "the log is written however the run ends";
             EXPECT_FALSE(fs::exists(dir / "opening.png")) << "nothing of the script runs";
         },
         "",
         true},
        // What a run ended while saving or loading left beside the slots (an unfinished save of
        // up to a save's size, the running game kept aside) goes at the next start: the copy that
        // holds the save folder removes it (the check after every case finds none left), and
        // never reads it as a save. A copy that finds another on the save folder leaves it: the
        // other copy may be writing it.
        {"unfinished saves beside the slots",
         [](const fs::path&, const fs::path& dst) {
             fs::create_directories(dst);
             fs::copy_file(dataFolder() / "game/autobattle.ktq", dst / "USER01.KTQ");
             fs::copy_file(dataFolder() / "game/tacbattle.ktq", dst / "USER01.KTQ.tmp");
             qorv::test::writeFileBytes(dst / "USER02.KTQ.tmp", std::string(430 * 1024, 'x'));
             qorv::test::writeFileBytes(dst / "USER10.KTQ.undo", std::string(1000, 'x'));
         },
         loadSlotOne + "quit\n",
         0,
         {"trace notice: ロードを完了しました"},
         {"message box"},
         true,
         [](const fs::path& dir) {
             EXPECT_TRUE(qorv::test::readFileBytes(dir / "dst/USER01.KTQ") ==
                         qorv::test::readFileBytes(dataFolder() / "game/autobattle.ktq"));
             EXPECT_FALSE(fs::exists(dir / "dst/USER02.KTQ")) << "an unfinished save became a slot";
         }},
        {"an unfinished save while another copy of the game runs on the save folder",
         [](const fs::path&, const fs::path& dst) {
             fs::create_directories(dst);
             qorv::test::writeFileBytes(dst / "USER01.KTQ.tmp", "being written");
         },
         "wait 500\nquit\n",
         5,
         {"another copy of the game is running on the save folder"},
         {},
         true,
         [](const fs::path& dir) {
             EXPECT_EQ(qorv::test::readFileBytes(dir / "dst/USER01.KTQ.tmp"), "being written");
             fs::remove(dir / "dst/USER01.KTQ.tmp"); // the other copy's, not this run's
         },
         "",
         true},
        // A full save folder (a file-size limit far below a save's size) lets the game load a save
        // from the opening screen, where there is no running game to keep aside; from the map it
        // keeps a load or a new game from writing the running game aside. Each is refused with a
        // notice that says the disk is full, no scenario file is blamed, and the game goes on.
        {"a full save folder under a load and a new game",
         [&sound](const fs::path&, const fs::path& dst) {
             fs::create_directories(dst);
             fs::copy_file(dataFolder() / "game/autobattle.ktq", dst / "USER01.KTQ");
             qorv::test::writeFileBytes(dst / "USER02.KTQ", sound);
         },
         loadSlotOne + kMapLoadSlotTwoLines + kMapRegularGameLines + qorv::test::kQuitFromMapLines,
         0,
         {"trace notice: ロードに失敗しました。 / ディスクの空き容量が足りません",
          "trace notice: ゲームを始められませんでした。 / ディスクの空き容量が足りません"},
         {"シナリオを読み込めませんでした", "ゲームは元のまま続きます", "message box"},
         true,
         [&sound](const fs::path& dir) {
             EXPECT_EQ(countInLog(dir, "trace notice: ロードを完了しました"), 1) << "slot 1 alone";
             EXPECT_TRUE(qorv::test::readFileBytes(dir / "dst/USER02.KTQ") == sound);
         },
         "ulimit -f 64; "},
        damagedSave("a save with bytes past its last section", sound + std::string(100, 'x')),
        damagedSave("a save whose magic is damaged", badMagic),
        damagedRecord("a save whose map picture's name has a flipped byte", ScenarioFile::MapPicture,
                      "\xACTRMAP"),
        damagedRecord("a save whose unit types' name has a flipped byte", ScenarioFile::UnitTypes,
                      "\xAANITDATA.KTQ"),
        damagedRecord("a save whose unit types climb out of the data folder", ScenarioFile::UnitTypes,
                      "../../bin/qorv"),
        damagedRecord("a save whose movement map is a folder", ScenarioFile::MoveMap, "AviFile"),
        // A table of the tree whose size a unit-type table can have, but of another kind.
        damagedRecord("a save whose unit types are the aircraft directions", ScenarioFile::UnitTypes,
                      "AIRDIR.KTQ"),
        // A table of the tree that its scenarios name in another slot.
        damagedRecord("a save whose map picture is the unit types", ScenarioFile::MapPicture, "UNITDATA"),
        // Without the manifest no file of the data folder can be vouched for: its absence is named
        // in one box as the game starts and in one more as the regular game is refused, which says
        // only that the game could not be started: no game runs on the opening screen.
        {"a data folder without its manifest",
         [](const fs::path& dir, const fs::path&) { useOwnDataFolder(dir, nullptr); },
         qorv::test::kNewRegularGameLines + "quit\n",
         0,
         {"message box [ERROR] ERROR:MANIFEST.txt: ファイルがありません",
          "trace notice: ゲームを始められませんでした。\n"},
         {"trace operation adopted", "シナリオを読み込めませんでした", "ゲームは元のまま続きます"},
         true,
         [](const fs::path& dir) {
             EXPECT_EQ(countInLog(dir, "message box"), 2);
             EXPECT_EQ(countInLog(dir, "message box [ERROR] ERROR:MANIFEST.txt: ファイルがありません"), 2);
         }},
        {"a manifest with CR LF line ends",
         [&crlf](const fs::path& dir, const fs::path&) { useOwnDataFolder(dir, &crlf); },
         qorv::test::kNewRegularGameLines + "quit\n",
         0,
         {"trace operation adopted"},
         {"message box"}},
        // Without HOME the saves would have no folder of the player's own: the game names the
        // variables and does not start.
        {"no HOME nor XDG folders",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nquit\n",
         1,
         {"no folder for the saves: set HOME", "XDG_DATA_HOME", "QORV_DSTPATH",
          "セーブ用のフォルダがありません"},
         {},
         true,
         [](const fs::path& dir) { EXPECT_TRUE(fs::exists(dir / "run.log")); },
         "env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u QORV_DSTPATH "},
        // A settings file the game cannot write ends the run before it starts; its log is still
        // written, with why.
        {"a settings file in a folder that does not exist",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nquit\n",
         2,
         {"cannot keep the settings in"},
         {},
         false,
         [](const fs::path& dir) {
             expectInLog(dir, "cannot keep the settings in");
             EXPECT_FALSE(fs::exists(dir / "missing")) << "a mistyped folder is not made";
         },
         "",
         false,
         "missing/qorv.ini"},
        // A script is a regular file of bounded size, read before the game takes the save folder:
        // anything else ends the run at once, saying why, and holds nothing.
        scriptReplaced("a script that never ends",
                       [](const fs::path& script) { fs::create_symlink("/dev/zero", script); }),
        scriptReplaced("a named pipe as the script", [](const fs::path& script) { makeFifo(script); }),
        scriptReplaced("a folder as the script",
                       [](const fs::path& script) { fs::create_directories(script); }),
        scriptReplaced(
            "a script longer than a script may be",
            [](const fs::path& script) { qorv::test::writeFileBytes(script, std::string(17 << 20, '#')); },
            "longer than 16 MiB"),
        // A log that cannot be written is said, and the run that would have passed fails.
        {"a log on a full disk",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nquit\n",
         1,
         {"cannot write the log /dev/full"},
         {},
         true,
         {},
         "",
         false,
         "",
         {"--log", "/dev/full"}},
        // A log that cannot be opened ends the run at once, before it takes the save folder, with
        // why and exit 1: a named pipe that nobody reads is not waited on.
        logRefused(
            "a log that is a named pipe nobody reads", "pipe.log", [](const fs::path& log) { makeFifo(log); },
            "a named pipe that nobody reads"),
        logRefused(
            "a log that is a folder", "folder.log", [](const fs::path& log) { fs::create_directories(log); },
            "Is a directory"),
        logRefused(
            "a log in a folder that does not exist", "missing/run.log", [](const fs::path&) {},
            "No such file or directory"),
        // A log named like the script: the script is read before the log empties the file, so the
        // run runs it, and the file then holds the log.
        {"a log named like its script",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nquit\n",
         0,
         {},
         {"cannot write the log", "the script ended with a window open"},
         true,
         [](const fs::path& dir) {
             const std::string log = qorv::test::readFileBytes(dir / "run.txt");
             EXPECT_NE(log.find(" quit\n"), std::string::npos) << log;
         },
         "",
         false,
         "",
         {"--log", "LOG:run.txt"}},
        // A pipe with a reader takes the log.
        {"a log read through a pipe",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nquit\n",
         0,
         {" quit\n", "trace "},
         {"cannot write the log"},
         true,
         {},
         "",
         false,
         "",
         {"--log", "/dev/stdout"}},
        {"a script that does not read",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nwave\n",
         2,
         {"run.txt:2: unknown command"},
         {},
         true,
         [](const fs::path& dir) { expectInLog(dir, "run.txt:2: unknown command"); }},
        // Megabytes of junk in the settings file are not read, nor written back.
        {"a settings file with many lines of junk",
         settingsWithJunk([] {
             std::string junk;
             for (int i = 0; i < 300000; ++i)
                 junk += "junk\r\n";
             return junk;
         }()),
         qorv::test::kOpeningLines + "wait 1000\nsignal TERM\nwait 1000\n",
         0,
         {"is longer than 64 KiB"},
         {},
         false,
         expectSettingsWithoutJunk},
        {"a settings file with one line of megabytes",
         settingsWithJunk("junk" + std::string(2 << 20, '=') + "\r\n"),
         qorv::test::kOpeningLines + "wait 1000\nsignal TERM\nwait 1000\n",
         0,
         {"is longer than 64 KiB"},
         {},
         false,
         expectSettingsWithoutJunk},
        // A look at the options makes no folder.
        {"--help",
         [](const fs::path&, const fs::path&) {},
         "wait 500\nquit\n",
         0,
         {"usage:", "saves"},
         {},
         true,
         [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "dst")) << "the saves folder was made"; },
         "",
         false,
         "",
         {"--help"}},
    };
    const std::string builtData = dataFolder().string();
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("QORV_SRCPATH", builtData.c_str(), 1);
        const fs::path dir =
            qorv::test::makeScratchDir(std::string("hostile_game_") + std::to_string(&c - cases.data()));
        const fs::path dst = dir / "dst";
        // The script first: a case may put something else in its place.
        qorv::test::writeFileBytes(dir / "run.txt", c.script);
        c.prepare(dir, dst);
        if (c.iniIsOwn) qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
        setenv("QORV_DSTPATH", dst.c_str(), 1);
        std::optional<platform::SingleInstance> otherCopy;
        if (c.anotherCopyRuns) {
            ASSERT_TRUE(otherCopy.emplace().acquire(dst));
        }
        std::vector<std::string> args = {"--ini",
                                         c.iniName.empty() ? qorv::test::ownIniPath(dir).string()
                                                           : (dir / c.iniName).string(),
                                         "--headless",
                                         "--script",
                                         (dir / "run.txt").string(),
                                         "--log",
                                         (dir / "run.log").string()};
        for (const std::string& arg : c.extraArgs)
            args.push_back(arg.starts_with("LOG:") ? (dir / arg.substr(4)).string() : arg);
        const auto run = qorv::test::runTool("qorv", args, true, c.shellPrefix);
        if (otherCopy) {
            EXPECT_TRUE(otherCopy->raiseRequested()) << "the running copy is asked to show itself";
        }
        otherCopy.reset();
        unsetenv("QORV_DSTPATH");
        setenv("QORV_SRCPATH", builtData.c_str(), 1);
        const std::string log = run.out + qorv::test::readFileBytes(dir / "run.log");
        EXPECT_EQ(run.exitCode, c.exitCode) << log;
        for (const std::string& text : c.seen)
            EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        for (const std::string& text : c.notSeen)
            EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
        for (const char* text : kNeverForced)
            EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
        if (c.after) c.after(dir);
        // Nothing of the run is left behind in the save folder but the lock.
        if (fs::is_directory(dst)) {
            for (const auto& entry : fs::directory_iterator(dst))
                for (const char* left : {".undo", ".tmp", ".raise"})
                    EXPECT_NE(entry.path().extension(), left) << entry.path();
        }
    }
}

// A file of the data tree taken away under a running game, and put back: what the save notices
// do to it, and what they said ("text1 / text2").
struct GoneFile {
    fs::path place; // its link in the run's own data folder
    fs::path built; // the build's file
    bool readByTheLoad = false;
    int saves = 0;
    std::vector<std::string> notices;
};
GoneFile gGone;

// The first save's notice takes the file away, the second's puts it back; each is shown, for the
// script to answer. A file the load reads is put back by the player while the disk error box
// that names it stands, who then answers retry.
void goneFileNotice(const char* text1, const char* text2) {
    const std::string said = cp932ToUtf8(text1) + (text2 != nullptr ? " / " + cp932ToUtf8(text2) : "");
    gGone.notices.push_back(said);
    if (said == "セーブを完了しました" && ++gGone.saves == 1) {
        fs::remove(gGone.place);
        if (gGone.readByTheLoad) {
            platform::headless::backend().queueMessageBoxAnswer(
                IDRETRY, [] { fs::create_symlink(gGone.built, gGone.place); });
        }
    } else if (said == "セーブを完了しました" && gGone.saves == 2) {
        fs::create_symlink(gGone.built, gGone.place);
    }
    setSaveNoticeShow(nullptr);
    showSaveNotice(text1, text2);
    setSaveNoticeShow(goneFileNotice);
}

// A file of the data tree that the running game's load or new game does not read (another
// scenario's events) taken away under it: the load of a slot and the regular game's new game are
// each refused, the file named once each as missing, and the running game goes on as it was (saved
// before and after, byte for byte the same); once the file is back a load completes. A help page,
// a music track or a movie, which the game plays without, is named once, in a notice, and the load
// completes. A table that the load reads is named in the disk error box instead, and the load goes
// on once the player has put it back. Nothing ends the game.
TEST(HostileGame, AFileTakenFromTheDataTreeUnderARunningGameCostsItNothing) {
    if (dataFolder().empty() || !fs::exists(dataFolder() / kDataManifestName))
        QORV_MISSING("the build's data tree with its manifest is not made");
    // The load of slot 1 from the map: the question of leaving the running game, the slot, the
    // question's yes; the notice is answered with Enter.
    const std::string mapLoadSlotOne = std::string(qorv::test::kLoadMenuItemLines) +
                                       "wait 300\nclick 415 352\nwait 300\nclick 498 314\nwait 300\n"
                                       "click 415 352\nwait 300\nkey Return\nwait 300\n";
    const std::string saveSlotThree = "key Alt+F\nwait 100\nkey Down\nkey Return\nwait 300\nclick 498 366\n"
                                      "wait 300\nclick 415 352\nwait 300\nclick 513 338\nwait 300\n";
    const std::string begin = qorv::test::kLoadSlotOneLines + "wait 500\n" + qorv::test::kSaveSlotTwoLines;
    enum class Gone : std::uint8_t { PlaysWithout, NotRead, ReadByTheLoad };
    struct Case {
        const char* file;
        Gone gone;
    };
    const Case cases[] = {{"help/help.html", Gone::PlaysWithout},
                          {"music/track02.ogg", Gone::PlaysWithout},
                          {"game/AviFile/Ta001.AVI", Gone::PlaysWithout},
                          {"game/scen001.evt", Gone::NotRead},
                          {"game/UNITDATA.KTQ", Gone::ReadByTheLoad}};
    const std::string manifest = qorv::test::readFileBytes(dataFolder() / kDataManifestName);
    const std::string builtData = dataFolder().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case is a run of its own.
        qorv::test::resetProgramState();
        const fs::path dir = qorv::test::makeScratchDir("hostile_gone_" + std::to_string(&c - cases));
        useOwnDataFolder(dir, &manifest);
        ASSERT_EQ(qorv::test::putInSlotOne(dataFolder() / "game/scen002.ktq", dir / "dst"), "");
        const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst/").c_str());
        const bool readByTheLoad = c.gone == Gone::ReadByTheLoad;
        gGone = GoneFile{dir / "src" / c.file, fs::path(builtData) / c.file, readByTheLoad, 0, {}};
        ASSERT_TRUE(fs::is_symlink(gGone.place));
        const std::string script = c.gone == Gone::ReadByTheLoad
                                       ? begin + mapLoadSlotOne + qorv::test::kQuitFromMapLines
                                   : c.gone == Gone::PlaysWithout
                                       ? begin + mapLoadSlotOne + "key Return\nwait 300\n" + saveSlotThree +
                                             mapLoadSlotOne + qorv::test::kQuitFromMapLines
                                       : begin + mapLoadSlotOne + kMapRegularGameLines + saveSlotThree +
                                             mapLoadSlotOne + qorv::test::kQuitFromMapLines;
        const qorv::test::ExpectedErrorBoxes expected;
        const qorv::test::GameScriptRun run = qorv::test::runGameScript(script, dir / "run", [] {
            setSaveClock(qorv::test::fixedSaveClock);
            setSaveNoticeShow(goneFileNotice);
        });
        setSaveNoticeShow(nullptr);
        setSaveClock(nullptr);
        setenv("QORV_SRCPATH", builtData.c_str(), 1);
        ASSERT_TRUE(run.scheduled) << run.log;
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(fs::is_symlink(gGone.place)) << "the file was not put back";
        const std::vector<std::string> named = qorv::test::reportedErrors();
        const std::string missing = std::string(c.file) + ": ファイルがありません\n";
        if (c.gone == Gone::PlaysWithout) {
            // Named by the first load without it, in a notice before the load's own and in no
            // box; the second, with it back, names nothing.
            EXPECT_TRUE(named.empty()) << run.log;
            EXPECT_EQ(
                gGone.notices,
                (std::vector<std::string>{
                    "ロードを完了しました", "セーブを完了しました",
                    std::string("次のファイルがないか壊れています。ゲームはそのまま遊べます。 / ") + c.file,
                    "ロードを完了しました", "セーブを完了しました", "ロードを完了しました"}))
                << run.log;
            continue;
        }
        if (readByTheLoad) {
            EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
            EXPECT_EQ(named, std::vector<std::string>{c.file}) << run.log;
            EXPECT_EQ(gGone.notices, (std::vector<std::string>{"ロードを完了しました", "セーブを完了しました",
                                                               "ロードを完了しました"}))
                << run.log;
            continue;
        }
        EXPECT_EQ(named, (std::vector<std::string>{missing, missing})) << run.log;
        EXPECT_EQ(gGone.notices,
                  (std::vector<std::string>{"ロードを完了しました", "セーブを完了しました",
                                            "ロードに失敗しました。 / ゲームは元のまま続きます。",
                                            "ゲームを始められませんでした。 / ゲームは元のまま続きます。",
                                            "セーブを完了しました", "ロードを完了しました"}))
            << run.log;
        qorv::test::expectSameSave(dir / "dst/USER02.KTQ", dir / "dst/USER03.KTQ");
    }
}

// A log whose reader takes nothing (a pipe held full) holds the run's end only until the run is
// asked to end: SIGTERM ends it, the run says the log could not be written and fails, and the save
// folder is free for the next run. (The wait for the end is a guard against a run that hangs, not a
// measure of how soon it ends.)
TEST(HostileGame, ARunWhoseLogIsNeverReadEndsOnSigterm) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    const fs::path dir = qorv::test::makeScratchDir("hostile_log_never_read");
    const fs::path pipe = dir / "log.pipe";
    makeFifo(pipe);
    // The test holds both ends: the pipe has a reader, so the log opens, and is full, so its first
    // write must wait.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    const int filler = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    (void)::fcntl(reader, F_SETPIPE_SZ, 4096); // the least a pipe holds; any size does
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    qorv::test::writeFileBytes(dir / "run.txt", "wait 500\nquit\n");
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
    const fs::path dst = dir / "dst";
    const std::vector<std::string> args = {game.string(), "--ini",      qorv::test::ownIniPath(dir).string(),
                                           "--headless",  "--script",   (dir / "run.txt").string(),
                                           "--log",       pipe.string()};
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    setenv("QORV_DSTPATH", dst.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("QORV_DSTPATH");
    ASSERT_EQ(spawned, 0);
    // Once the run holds its save folder its signal handlers are in; a moment later its script has
    // run out and the log waits, or soon will.
    const auto waitFor = [pid](std::chrono::seconds limit, int& status) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    int status = 0;
    const auto held = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(dst / "qorv.lock") && std::chrono::steady_clock::now() < held)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(waitFor(std::chrono::seconds(2), status)) << "the run ended with its log unwritten";
    ::kill(pid, SIGTERM);
    const bool ended = waitFor(std::chrono::seconds(30), status);
    if (!ended) {
        ::kill(pid, SIGKILL);
        (void)::waitpid(pid, &status, 0);
    }
    ::close(filler);
    ::close(reader);
    const std::string out = qorv::test::readFileBytes(dir / "out.txt");
    ASSERT_TRUE(ended) << "SIGTERM did not end the run\n" << out;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("cannot write the log " + pipe.string() + ": "), std::string::npos) << out;
    platform::SingleInstance next;
    EXPECT_TRUE(next.acquire(dst)) << "the save folder is still held";
}

// The files the game reads as it starts (the palette, the shared pictures, the opening picture).
// One that cannot be opened (removed, a link to nothing, a folder or a named pipe in its place) goes
// to the disk error box, which names it once a try: retry looks again, abort (the box's first
// button) ends the game with its fatal message. One that opens but is cut or emptied is named in
// one box (the palette by its own reader, which says what is wrong; the others by the manifest),
// nothing asks to retry, and the game ends with its fatal message. A named pipe never holds it up.
TEST(HostileGame, EachStartUpFileThatCannotBeOpenedAsksToRetryAndADamagedOneIsNamedOnce) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    if (dataFolder().empty() || !fs::exists(dataFolder() / kDataManifestName))
        QORV_MISSING("the build's data tree with its manifest is not made");
    const fs::path built = dataFolder();
    const char* const files[] = {"game/PAL.KTQ",     "game/HQMARK.KTQ",  "game/ICON01.KTQ",
                                 "game/NTFLAG.KTQ",  "game/OP01.KTQ",    "game/SFLG001.KTQ",
                                 "game/WINBACK.KTQ", "game/weather.KTQ", "game/winback2.ktq"};
    struct Damage {
        const char* name;
        std::function<void(const fs::path& place, const fs::path& whole)> make;
        // The file cannot be opened: the disk error box asks, once for each try.
        bool unopened;
    };
    const Damage damages[] = {
        {"cut",
         [](const fs::path& place, const fs::path& whole) {
             const std::string bytes = qorv::test::readFileBytes(whole);
             qorv::test::writeFileBytes(place, bytes.substr(0, bytes.size() / 2));
         },
         false},
        {"emptied", [](const fs::path& place, const fs::path&) { qorv::test::writeFileBytes(place, ""); },
         false},
        {"removed", [](const fs::path&, const fs::path&) {}, true},
        {"a folder", [](const fs::path& place, const fs::path&) { fs::create_directories(place / "x"); },
         true},
        {"a link to nothing",
         [](const fs::path& place, const fs::path&) { fs::create_symlink(place.string() + ".gone", place); },
         true},
        {"a named pipe", [](const fs::path& place, const fs::path&) { makeFifo(place); }, true},
    };
    const fs::path dir = qorv::test::makeScratchDir("hostile_start_up_files");
    const qorv::test::EnvGuard srcPath("QORV_SRCPATH", built.c_str());
    const qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir / "dst").c_str());
    const std::string manifest = qorv::test::readFileBytes(built / kDataManifestName);
    useOwnDataFolder(dir, &manifest);
    // The boxes of a run, each "[caption] text".
    const auto boxesOf = [](const std::string& log) {
        std::vector<std::string> boxes;
        for (std::size_t at = log.find("message box ["); at != std::string::npos;
             at = log.find("message box [", at + 1))
            boxes.push_back(log.substr(at + 12, log.find('\n', at) - at - 12));
        return boxes;
    };
    for (const char* file : files) {
        for (const Damage& damage : damages) {
            // A removed file is also tried twice: retry, then abort.
            for (const bool retried : {false, true}) {
                if (retried && std::string(damage.name) != "removed") continue;
                SCOPED_TRACE(std::string(file) + ", " + damage.name + (retried ? ", retried" : ""));
                const fs::path place = dir / "src" / file;
                fs::remove(place);
                damage.make(place, built / file);
                qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
                qorv::test::writeFileBytes(dir / "run.txt",
                                           std::string(retried ? "answer Retry\n" : "") + "wait 500\nquit\n");
                fs::remove(dir / "run.log");
                const auto run = qorv::test::runTool("qorv",
                                                     {"--ini", qorv::test::ownIniPath(dir).string(),
                                                      "--headless", "--script", (dir / "run.txt").string(),
                                                      "--log", (dir / "run.log").string()},
                                                     true);
                fs::remove_all(place);
                fs::create_symlink(built / file, place);
                const std::string log = run.out + qorv::test::readFileBytes(dir / "run.log");
                EXPECT_EQ(run.exitCode, 255) << log;
                const std::vector<std::string> boxes = boxesOf(log);
                // Each try names the file once; the last box is the game's fatal message.
                const std::size_t tries = damage.unopened ? (retried ? 2 : 1) : 1;
                ASSERT_EQ(boxes.size(), tries + 1) << log;
                for (std::size_t i = 0; i < tries; ++i) {
                    EXPECT_NE(boxes[i].find(file), std::string::npos) << boxes[i];
                    EXPECT_EQ(boxes[i].starts_with("[デイスクエラー] "), damage.unopened) << boxes[i];
                    if (!damage.unopened && std::string(file) == "game/PAL.KTQ") {
                        EXPECT_NE(boxes[i].find("パレットファイルが壊れています"), std::string::npos)
                            << boxes[i];
                    }
                }
                EXPECT_EQ(boxes.back(), "[エラー] もうしわけありません。ゲームを強制終了します") << log;
            }
        }
    }
}

} // namespace
