// The data tree damaged as a hostile disk damages it: each file of the build's game folder cut at a
// record boundary, emptied, with a byte flipped, replaced by a folder, or unreadable. Each time the
// file is named in a box by its path in the data folder. A file that opens but is damaged stops the
// new game or the load: the player is told which file to mend rather than playing on with tables
// that are not the game's. One that cannot be opened goes to the disk error box, which waits for the
// player to mend it (retry) or ends the game.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/base_table.h"
#include "data/event_references.h"
#include "data/game_state.h"
#include "data/improved_unit_types.h"
#include "data/scenario_files.h"
#include "data/scenario_record.h"
#include "data/unit_types.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "game/strategic_mode.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/win/message_box.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/reder_archive.h"
#include "strategy/main_mode.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { CutAtRecord, Empty, FlippedByte, Folder, Unreadable };

const char* damageName(Damage damage) {
    switch (damage) {
    case Damage::CutAtRecord:
        return "cut at a record boundary";
    case Damage::Empty:
        return "empty";
    case Damage::FlippedByte:
        return "a flipped byte";
    case Damage::Folder:
        return "a folder";
    case Damage::Unreadable:
        return "unreadable";
    }
    return "";
}

// The record sizes of the table files; any other file is cut in half, its header kept.
std::uintmax_t recordSize(const std::string& name) {
    static const std::map<std::string, std::uintmax_t> kRecords = {{"game/ARMDATA1.KTQ", 30},
                                                                   {"game/ARMDATA2.KTQ", 28},
                                                                   {"game/UNITDATA.KTQ", 130},
                                                                   {"game/LAND.KTQ", 160}};
    const auto it = kRecords.find(name);
    return it == kRecords.end() ? 0 : it->second;
}

// Puts the damaged file in the place of the tree's link to the built one.
void damage(const fs::path& place, const fs::path& built, Damage kind, const std::string& name) {
    fs::remove(place);
    const std::string bytes = qorv::test::readFileBytes(built);
    switch (kind) {
    case Damage::CutAtRecord: {
        const std::uintmax_t record = recordSize(name);
        const std::size_t keep =
            record != 0 && bytes.size() > record ? bytes.size() - record : bytes.size() / 2;
        qorv::test::writeFileBytes(place, bytes.substr(0, keep));
        break;
    }
    case Damage::Empty:
        qorv::test::writeFileBytes(place, {});
        break;
    case Damage::FlippedByte: {
        std::string flipped = bytes;
        if (!flipped.empty())
            flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
        qorv::test::writeFileBytes(place, flipped);
        break;
    }
    case Damage::Folder:
        fs::create_directories(place / "x");
        break;
    case Damage::Unreadable:
        qorv::test::writeFileBytes(place, bytes);
        ::chmod(place.c_str(), 0);
        // The superuser reads any file: a named pipe in its place is what no one reads as a file.
        if (::access(place.c_str(), R_OK) == 0) {
            fs::remove(place);
            ::mkfifo(place.c_str(), 0644);
        }
        break;
    }
}

void restore(const fs::path& place, const fs::path& built) {
    ::chmod(place.c_str(), 0644);
    fs::remove_all(place);
    fs::create_symlink(built, place);
}

// What a run whose disk error box named the file, and whose abort ended the game, printed of its
// boxes (printShownBoxesAtExit): the one box, then the fatal one.
std::string diskErrorThenEnd(const std::string& name) {
    std::string escaped;
    for (const char c : name) {
        if (c == '.') escaped += '\\';
        escaped += c;
    }
    return "boxes: デイスクエラー: " + escaped +
           " \\| エラー: もうしわけありません。ゲームを強制終了します\n";
}

// The files the game plays without, by their path in the data folder: the help pages, the music
// tracks and the movies (of either case). One of them missing or damaged is named and the game goes
// on without it; any other file stops the pass.
const struct {
    const char* folder; // the path starts so ("" for any)
    const char* ending; // and ends so, compared without case ("" for any)
} kPlayedWithout[] = {
    {"help/", ""},
    {"music/", ""},
    {"", ".avi"},
};

bool gamePlaysWithout(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::any_of(std::begin(kPlayedWithout), std::end(kPlayedWithout), [&](const auto& kind) {
        return lower.starts_with(kind.folder) && lower.ends_with(kind.ending);
    });
}

// The save notices as the player reads them ("text1/text2").
std::vector<std::string> gNotices;

// Kept instead of shown.
void takeNotice(const char* text1, const char* text2) {
    gNotices.push_back(cp932ToUtf8(text1) + (text2 ? "/" + cp932ToUtf8(text2) : std::string()));
}

// A refused new game's notice over a running game, and where none runs (the opening screen).
constexpr const char* kNewGameRefused = "ゲームを始められませんでした。/ゲームは元のまま続きます。";
constexpr const char* kNewGameNotStarted = "ゲームを始められませんでした。";
// The notice naming the one file the game plays without found missing or damaged, up to its name.
const std::string kOneFilePlayedWithout = "次のファイルがないか壊れています。ゲームはそのまま遊べます。/";

class DamagedDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* env = std::getenv("QORV_SRCPATH");
        if (env == nullptr || !fs::exists(fs::path(env) / kDataManifestName)) {
            QORV_MISSING("the build's data tree with its manifest is not made");
            return;
        }
        built_ = fs::path(env);
        dir_ = qorv::test::makeScratchDir("damaged_data");
        // The tree: a link to each built file, so that a case replaces one link and puts it back.
        for (const auto& entry : fs::recursive_directory_iterator(built_)) {
            const fs::path relative = entry.path().lexically_relative(built_);
            if (entry.is_directory())
                fs::create_directories(dir_ / "src" / relative);
            else
                fs::create_symlink(entry.path(), dir_ / "src" / relative);
        }
        // The save loaded: the prepared regular game, outside the data folder as a player's save is.
        fs::copy_file(built_ / "game/scen002.ktq", dir_ / "save.ktq");
        srcPath_ = std::make_unique<qorv::test::EnvGuard>("QORV_SRCPATH", (dir_ / "src/").c_str());
    }
    void TearDown() override {
        setSaveNoticeShow(nullptr);
        srcPath_.reset();
        readInstallPaths();
    }

    // A new run of the game over the scratch tree: what the last one compared is forgotten. Its
    // notices are kept, not shown.
    void restart() const {
        qorv::test::resetProgramState();
        ::setenv("QORV_SRCPATH", (dir_ / "src/").c_str(), 1);
        readInstallPaths();
        gNotices.clear();
        setSaveNoticeShow(takeNotice);
    }

    // The files of the game folder as the manifest lists them, by their path in the data folder,
    // and the first of each other folder given.
    std::vector<std::string> gameFiles(std::initializer_list<const char*> firstOf = {}) const {
        DataManifest manifest;
        EXPECT_TRUE(parseDataManifest(qorv::test::readFileBytes(built_ / kDataManifestName), manifest));
        std::vector<std::string> names;
        for (const auto& [key, entry] : manifest)
            if (entry.path.rfind("game/", 0) == 0) names.push_back(entry.path);
        for (const char* folder : firstOf) {
            const auto first = std::find_if(manifest.begin(), manifest.end(),
                                            [&](const auto& e) { return e.second.path.starts_with(folder); });
            EXPECT_NE(first, manifest.end()) << folder;
            if (first != manifest.end()) names.push_back(first->second.path);
        }
        return names;
    }

    // The manifest's keys of the files that the load of the save reads: what its scenario record
    // names.
    std::set<std::string> filesReadWithTheSave() const {
        const std::string save = qorv::test::readFileBytes(dir_ / "save.ktq");
        const std::span<const BYTE> record(reinterpret_cast<const BYTE*>(save.data()) + kUserHeaderSize,
                                           kScenarioRecordSize);
        std::set<std::string> keys;
        for (const std::string& name : scenarioFilesRead(record))
            keys.insert(dataManifestKey("game/" + cp932ToUtf8(name)));
        return keys;
    }

    fs::path built_;
    fs::path dir_;
    std::unique_ptr<qorv::test::EnvGuard> srcPath_;
};

// From the opening screen (no game running), as the player meets it: the regular game's new game,
// then, in a run of its own, the load of a save. Neither starts on a file that opens damaged, nor
// on one that cannot be opened: the file is named once, in the words for what is wrong with it (a
// new game says besides that it could not be started). A file the pass reads and cannot open is
// waited for in the disk error box until the player mends it. A movie, which the game plays
// without, is named once in the run and both start; so is a help page and a music track.
TEST_F(DamagedDataTest, EveryGameFileDamagedIsNamedAndNoGameStartsOrLoads) {
    if (built_.empty()) return;
    const std::vector<std::string> names = gameFiles({"help/", "music/"});
    ASSERT_GT(names.size(), 30u);
    // The load reads what the save's record names; the new game, its prepared game besides.
    const std::set<std::string> readByLoad = filesReadWithTheSave();
    std::set<std::string> readByNewGame = readByLoad;
    readByNewGame.insert(dataManifestKey("game/scen002.ktq"));
    // The tree whole: both start, and nothing is reported.
    for (bool load : {false, true}) {
        restart();
        ASSERT_EQ(initModules(), 1);
        EXPECT_EQ(load ? loadAllData((dir_ / "save.ktq").c_str()) : loadScenarioNo(1), 1);
        EXPECT_TRUE(qorv::test::reportedErrors().empty())
            << ::testing::PrintToString(qorv::test::reportedErrors());
        exitModules();
    }
    for (const std::string& name : names) {
        for (Damage kind :
             {Damage::CutAtRecord, Damage::Empty, Damage::FlippedByte, Damage::Folder, Damage::Unreadable}) {
            SCOPED_TRACE(name + ", " + damageName(kind));
            const fs::path place = dir_ / "src" / name;
            const bool unopened = kind == Damage::Folder || kind == Damage::Unreadable;
            for (bool load : {false, true}) {
                SCOPED_TRACE(load ? "load" : "new game");
                damage(place, built_ / name, kind, name);
                restart();
                ASSERT_EQ(initModules(), 1);
                const auto pass = [&] {
                    return load ? loadAllData((dir_ / "save.ktq").c_str()) : loadScenarioNo(1);
                };
                if (gamePlaysWithout(name)) {
                    // A movie: named once in the run, in a notice and in no box, and the game
                    // starts without it (as a second pass of the same run does, naming it no more).
                    const std::size_t before = qorv::test::reportedErrors().size();
                    EXPECT_EQ(pass(), 1);
                    EXPECT_EQ(pass(), 1);
                    const std::vector<std::string> errors = qorv::test::reportedErrors();
                    EXPECT_EQ(errors.size(), before) << ::testing::PrintToString(errors);
                    EXPECT_EQ(gNotices, std::vector<std::string>{kOneFilePlayedWithout + name});
                    exitModules();
                    restore(place, built_ / name);
                    continue;
                }
                if (unopened && (load ? readByLoad : readByNewGame).contains(dataManifestKey(name))) {
                    // A file the pass reads that cannot be opened: the disk error box names it
                    // before anything is set up; the player mends it while the box stands and
                    // answers retry, and the game goes on. (Its abort ends the game:
                    // ATableRemovedUnderTheRunningGame... below.)
                    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY,
                                                                      [&] { restore(place, built_ / name); });
                    EXPECT_EQ(pass(), 1);
                    EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
                    EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{name});
                    exitModules();
                    restore(place, built_ / name);
                    continue;
                }
                // One box, naming the damaged file: a second one would blame a file that is whole.
                // A file the run read as it started was named then, and is named again by the pass.
                const std::size_t before = qorv::test::reportedErrors().size();
                EXPECT_EQ(pass(), 0) << "the game started";
                EXPECT_EQ(getSDnumCountry(), 0) << "a game was set up";
                const std::vector<std::string> errors = qorv::test::reportedErrors();
                ASSERT_EQ(errors.size(), before + 1) << ::testing::PrintToString(errors);
                EXPECT_EQ(errors.back().rfind(name + ": ", 0), 0u) << errors.back();
                if (unopened) {
                    EXPECT_EQ(errors.back(), name + ": 読み込めません\n");
                }
                EXPECT_EQ(gNotices,
                          load ? std::vector<std::string>{} : std::vector<std::string>{kNewGameNotStarted});
                exitModules();
                restore(place, built_ / name);
            }
        }
    }
}

// The manifest itself: without it no file of the tree can be vouched for, so its absence is the
// damage, named in one box by each pass, and neither a new game nor a load starts (the files it
// would have caught, an emptied map picture, say, are not read into a game). With CR LF line ends
// it reads as written: both start, and nothing is reported.
TEST_F(DamagedDataTest, AMissingManifestIsNamedAndACrLfOneReadsAsWritten) {
    if (built_.empty()) return;
    const fs::path manifest = dir_ / "src" / kDataManifestName;
    std::string crlf;
    for (const char c : qorv::test::readFileBytes(built_ / kDataManifestName)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* error; // null: the tree is whole
    };
    const Case cases[] = {
        {"missing, the map picture emptied besides",
         [&] {
             fs::remove(manifest);
             damage(dir_ / "src/game/STRMAP.KTQ", built_ / "game/STRMAP.KTQ", Damage::Empty,
                    "game/STRMAP.KTQ");
         },
         "MANIFEST.txt: ファイルがありません"},
        {"with CR LF line ends",
         [&] {
             fs::remove(manifest);
             qorv::test::writeFileBytes(manifest, crlf);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        for (bool load : {false, true}) {
            SCOPED_TRACE(load ? "load" : "new game");
            restart();
            ASSERT_EQ(initModules(), 1);
            const std::size_t before = qorv::test::reportedErrors().size();
            const int started = load ? loadAllData((dir_ / "save.ktq").c_str()) : loadScenarioNo(1);
            std::vector<std::string> errors = qorv::test::reportedErrors();
            errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(before));
            if (c.error == nullptr) {
                EXPECT_EQ(started, 1);
                EXPECT_TRUE(qorv::test::reportedErrors().empty())
                    << ::testing::PrintToString(qorv::test::reportedErrors());
            } else {
                EXPECT_EQ(started, 0);
                EXPECT_EQ(getSDnumCountry(), 0) << "a game was set up";
                EXPECT_EQ(errors, std::vector<std::string>{std::string(c.error) + "\n"})
                    << ::testing::PrintToString(errors);
                EXPECT_EQ(gNotices,
                          load ? std::vector<std::string>{} : std::vector<std::string>{kNewGameNotStarted});
            }
            exitModules();
        }
        restore(manifest, built_ / kDataManifestName);
        restore(dir_ / "src/game/STRMAP.KTQ", built_ / "game/STRMAP.KTQ");
    }
}

} // namespace

namespace {

int gMapEntries = 0;

// Shown as well as kept, for a script that answers it.
void recordNotice(const char* text1, const char* text2) {
    takeNotice(text1, text2);
    setSaveNoticeShow(nullptr);
    showSaveNotice(text1, text2);
    setSaveNoticeShow(recordNotice);
}

LRESULT countMapEntries(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    if (message == kMsgModeEnter) ++gMapEntries;
    return runStrMapPhase(window, message, wParam, lParam, handled);
}

// The player's road: the regular game's new game from the opening screen's menu, then the load of
// slot 1 through the file menu, with the scenario's text table empty. Both are refused with the file
// named, once each, and a notice that the game goes on as it was; the map is never entered.
TEST_F(DamagedDataTest, AnEmptyTextTableStopsTheNewGameAndTheLoadFromTheMenus) {
    if (built_.empty()) return;
    damage(dir_ / "src/game/scen002.msg", built_ / "game/scen002.msg", Damage::Empty, "game/scen002.msg");
    ASSERT_EQ(qorv::test::putInSlotOne(dir_ / "save.ktq", dir_ / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
    const std::string script = qorv::test::kNewRegularGameMenuLines +
                               "shot refused.png\nkey Return\nwait 300\n" +
                               qorv::test::kOpeningScreenLoadSlotOneLines + "wait 300\nquit\n";
    gNotices.clear();
    gMapEntries = 0;
    const qorv::test::ExpectedErrorBoxes expected;
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "damaged_text_table", [] {
            setSaveNoticeShow(recordNotice);
            setGameModeHandlerForTest(1, countMapEntries);
        });
    setGameModeHandlerForTest(1, nullptr);
    setSaveNoticeShow(nullptr);
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(gMapEntries, 0) << run.log;
    EXPECT_EQ(std::count(gNotices.begin(), gNotices.end(), "ロードを完了しました"), 0)
        << ::testing::PrintToString(gNotices);
    EXPECT_NE(run.log.find("game/scen002.msg: "), std::string::npos) << run.log;
    // One box each, naming the file; the new game's refusal says only that it could not be started,
    // there being no game to go on with, and the load's that the game goes on.
    const std::vector<std::string> shown = expected.texts();
    ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
    for (const std::string& box : shown)
        EXPECT_EQ(box.rfind("ERROR:game/scen002.msg: ", 0), 0u) << box;
    EXPECT_EQ(gNotices, (std::vector<std::string>{kNewGameNotStarted,
                                                  "ロードに失敗しました。/ゲームは元のまま続きます。"}));
    // The refused new game's notice over the opening screen, as the player sees it: the main
    // window's client area.
    const auto shots =
        qorv::test::readDesktopShots(qorv::test::testOutputDir() / "damaged_text_table", {"refused.png"});
    if (shots[0].argb.empty()) return;
    const qorv::test::ArgbPicture client{
        640, 400,
        qorv::test::pictureArea(shots[0], qorv::test::kGameClientLeft, qorv::test::kGameClientTop, 640, 400)};
    qorv::test::expectGoldenPicture(client, "game", "new_game_refused_on_the_opening_screen.png");
}

// A table replaced under the running game (new bytes of its size: a tool, or another copy, wrote
// it) is compared again when a load checks the tree: the load is refused, the file named in one
// box, and the running game goes on as it was, not on the changed table.
TEST_F(DamagedDataTest, ATableChangedUnderTheRunningGameIsNamedOnceAndTheLoadRefused) {
    if (built_.empty()) return;
    setSaveClock(qorv::test::fixedSaveClock);
    std::mt19937 draws(20261216);
    const auto randomBytes = [&draws](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(draws() & 0xFF);
        return bytes;
    };
    for (const char* name :
         {"game/UNITDATA.KTQ", "game/ARMDATA1.KTQ", "game/WORLD.MAP", "game/scen002.evt"}) {
        SCOPED_TRACE(name);
        restart();
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(loadScenarioNo(1), 1) << ::testing::PrintToString(qorv::test::reportedErrors());
        ASSERT_EQ(saveAllData((dir_ / "before.ktq").c_str()), 1);
        const fs::path place = dir_ / "src" / name;
        const std::string bytes = randomBytes(fs::file_size(built_ / name));
        fs::remove(place);
        qorv::test::writeFileBytes(place, bytes);
        EXPECT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::Refused);
        EXPECT_EQ(qorv::test::reportedErrors(),
                  std::vector<std::string>{std::string(name) + ": データファイルが壊れています\n"});
        ASSERT_EQ(saveAllData((dir_ / "after.ktq").c_str()), 1);
        qorv::test::expectSameSave(dir_ / "before.ktq", dir_ / "after.ktq");
        exitModules();
        restore(place, built_ / name);
    }
    setSaveClock(nullptr);
}

// A table removed under the running game, then a load: the file is named once, in the disk error
// box (as a file that cannot be opened is), before the load touches the running game; abort ends
// the game. Nothing names it as a file of the wrong length.
TEST_F(DamagedDataTest, ATableRemovedUnderTheRunningGameIsNamedOnceInTheDiskErrorBox) {
    if (built_.empty()) return;
    for (const char* name :
         {"game/UNITDATA.KTQ", "game/ARMDATA1.KTQ", "game/WORLD.MAP", "game/scen002.evt"}) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(
            {
                restart();
                (void)initModules();
                if (loadScenarioNo(1) != 1) std::_Exit(3);
                fs::remove(dir_ / "src" / name);
                qorv::test::freshHeadless().queueMessageBoxAnswer(IDABORT);
                qorv::test::printShownBoxesAtExit();
                (void)loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player);
                std::_Exit(4); // the load went on without the file
            },
            ::testing::ExitedWithCode(255), diskErrorThenEnd(name));
        // The run that ended was another process, on the same tree.
        restore(dir_ / "src" / name, built_ / name);
    }
    // The player puts the file back while the box stands and answers retry: the load goes on.
    restart();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadScenarioNo(1), 1);
    fs::remove(dir_ / "src/game/UNITDATA.KTQ");
    qorv::test::freshHeadless().queueMessageBoxAnswer(
        IDRETRY, [this] { restore(dir_ / "src/game/UNITDATA.KTQ", built_ / "game/UNITDATA.KTQ"); });
    EXPECT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::Loaded);
    EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
    EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{"game/UNITDATA.KTQ"});
    exitModules();
}

// A table found damaged under the running game refuses every load while it stays so, named once a
// load; put back as it was, it serves the next load and new game without a new run.
TEST_F(DamagedDataTest, ADamagedTablePutBackServesTheNextLoad) {
    if (built_.empty()) return;
    restart();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadScenarioNo(1), 1);
    const fs::path place = dir_ / "src/game/UNITDATA.KTQ";
    damage(place, built_ / "game/UNITDATA.KTQ", Damage::FlippedByte, "game/UNITDATA.KTQ");
    const std::string named = "game/UNITDATA.KTQ: データファイルが壊れています\n";
    for (std::size_t tries = 1; tries <= 2; ++tries) {
        SCOPED_TRACE(tries);
        EXPECT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::Refused);
        EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>(tries, named));
    }
    restore(place, built_ / "game/UNITDATA.KTQ");
    EXPECT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::Loaded);
    EXPECT_EQ(loadScenarioNo(1), 1);
    EXPECT_EQ(qorv::test::reportedErrors().size(), 2u);
    exitModules();
}

// The file the pass reads first, taken away after the tree's check found it whole.
fs::path gGoes;
int rebuildAfterTheFileWent() {
    if (!gGoes.empty()) {
        fs::remove(gGoes);
        gGoes.clear();
    }
    const int files = loadScenarioFiles();
    resolveEventReferences();
    return files;
}

// Each file the load reads (every one its scenario record names but the map picture, read once
// the map is drawn) that goes after the tree's check, before the load reads it: whichever reader
// finds it gone names it once, in the same words, as a file that is not there (not as one of the
// wrong length, nor again when the running game's files are read back); no load completes without
// it, and the load says that the running game could not be put back.
TEST_F(DamagedDataTest, AFileGoneAfterTheTreesCheckIsNamedOnceAsMissing) {
    if (built_.empty()) return;
    DataManifest manifest;
    ASSERT_TRUE(parseDataManifest(qorv::test::readFileBytes(built_ / kDataManifestName), manifest));
    const std::string save = qorv::test::readFileBytes(dir_ / "save.ktq");
    const std::string picture = dataManifestKey(
        "game/" + cp932ToUtf8(scenarioFileName(
                      std::span<const BYTE>(reinterpret_cast<const BYTE*>(save.data()) + kUserHeaderSize,
                                            kScenarioRecordSize),
                      ScenarioFile::MapPicture)));
    std::vector<std::string> names;
    for (const std::string& key : filesReadWithTheSave()) {
        ASSERT_TRUE(manifest.contains(key)) << key;
        if (key != picture) names.push_back(manifest.at(key).path);
    }
    ASSERT_EQ(names.size(), 7u) << ::testing::PrintToString(names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        restart();
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(loadScenarioNo(1), 1);
        gGoes = dir_ / "src" / name;
        setSaveRebuild(rebuildAfterTheFileWent);
        EXPECT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::RestoreFailed);
        setSaveRebuild(nullptr);
        EXPECT_EQ(qorv::test::reportedErrors(),
                  std::vector<std::string>{std::string(name) + ": ファイルがありません\n"});
        exitModules();
        restore(dir_ / "src" / name, built_ / name);
    }
}

// The file gGoes taken away as the new game first reads the scenario's files, and put back (a link
// to gGoesFrom) before the running game's are read again.
fs::path gGoesFrom;
int gGoneReads = 0;
int rebuildWithTheFileGoneOnce() {
    if (++gGoneReads == 1)
        fs::remove(gGoes);
    else if (!fs::is_symlink(gGoes))
        fs::create_symlink(gGoesFrom, gGoes);
    const int files = loadScenarioFiles();
    resolveEventReferences();
    return files;
}

// A new game over a running one, during which a data file is named (its event file gone after the
// tree's check): the running game is put back as it was, and the player is told that the new game
// could not be started and the running one goes on.
TEST_F(DamagedDataTest, ANewGameThatNamedAFileSaysTheRunningGameGoesOn) {
    if (built_.empty()) return;
    setSaveClock(qorv::test::fixedSaveClock);
    restart();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadScenarioNo(1), 1);
    ASSERT_EQ(saveAllData((dir_ / "before.ktq").c_str()), 1);
    gGoes = dir_ / "src/game/scen002.evt";
    gGoesFrom = built_ / "game/scen002.evt";
    gGoneReads = 0;
    setSaveRebuild(rebuildWithTheFileGoneOnce);
    EXPECT_EQ(loadScenarioNo(1), 0);
    setSaveRebuild(nullptr);
    EXPECT_EQ(gGoneReads, 3) << "the new game's files, the running game's by the load, then again";
    EXPECT_EQ(qorv::test::reportedErrors(),
              std::vector<std::string>{"game/scen002.evt: ファイルがありません\n"});
    EXPECT_EQ(gNotices, std::vector<std::string>{kNewGameRefused});
    ASSERT_EQ(saveAllData((dir_ / "after.ktq").c_str()), 1);
    qorv::test::expectSameSave(dir_ / "before.ktq", dir_ / "after.ktq");
    exitModules();
    setSaveClock(nullptr);
}

// A help page, a music track and a movie missing, and another track damaged: the game plays without
// them. From the opening screen the regular game's new game starts, a save loads and a new game
// starts again; the files are named together once in the run, in one notice of the first of them
// (how many, and the first names its line holds), and nothing else is said.
TEST_F(DamagedDataTest, AHelpPageATrackOrAMovieMissingNeverStopsAGame) {
    if (built_.empty()) return;
    const std::vector<std::string> gone = {"help/help.html", "music/track02.ogg", "game/AviFile/Ta001.AVI"};
    for (const std::string& name : gone)
        fs::remove(dir_ / "src" / name);
    damage(dir_ / "src/music/track03.ogg", built_ / "music/track03.ogg", Damage::FlippedByte,
           "music/track03.ogg");
    restart();
    ASSERT_EQ(initModules(), 1);
    EXPECT_EQ(loadScenarioNo(1), 1);
    EXPECT_GT(getSDnumCountry(), 0);
    const std::vector<std::string> named = {
        "次のファイル4個がないか壊れています。ゲームはそのまま遊べます。/"
        "game/AviFile/Ta001.AVI、help/help.html、music/track02.ogg ほか1個"};
    EXPECT_EQ(gNotices, named);
    EXPECT_EQ(loadAllData((dir_ / "save.ktq").c_str()), 1);
    EXPECT_EQ(loadScenarioNo(1), 1);
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
    EXPECT_EQ(gNotices, named);
    exitModules();
    for (const std::string& name : gone)
        restore(dir_ / "src" / name, built_ / name);
    restore(dir_ / "src/music/track03.ogg", built_ / "music/track03.ogg");
}

// A pass refused while a help page and a movie are missing, by the tree's check (a file the game
// needs gone or damaged) or after it (a player's save with no header the game knows, or read over
// the running game and found damaged at its end; the running game not kept aside; the scenario's
// events gone half-way through a new game): it shows what a refusal shows, and no notice says that
// the game plays on. Nothing is used up: once the refusal is mended and the help page put back,
// the next pass names the movie, which is still missing, and not the help page. Each pass comes
// over a running game that started with the tree whole.
TEST_F(DamagedDataTest, ARefusedPassNamesNoFilePlayedWithoutAndTheNextThatGoesOnDoes) {
    if (built_.empty()) return;
    const std::string sound = qorv::test::readFileBytes(dir_ / "save.ktq");
    const fs::path save = dir_ / "pass.ktq";
    const fs::path events = dir_ / "src/game/scen001.evt";
    const fs::path units = dir_ / "src/game/UNITDATA.KTQ";
    const auto fillTheDisk = [] {
        platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL);
    };
    const auto emptyTheDisk = [] { platform::clearFileFaults(); };
    const auto soundSave = [&] { qorv::test::writeFileBytes(save, sound); };
    struct Case {
        const char* name;
        bool load; // else the regular game's new game
        std::function<void()> refuse;
        std::function<void()> mend;
        std::vector<std::string> errors;  // the data files the refused pass names
        std::vector<std::string> notices; // and its notices
    };
    const Case cases[] = {
        {"another scenario's events gone",
         true,
         [&] { fs::remove(events); },
         [&] { restore(events, built_ / "game/scen001.evt"); },
         {"game/scen001.evt: ファイルがありません\n"},
         {}},
        {"the unit types damaged",
         false,
         [&] { damage(units, built_ / "game/UNITDATA.KTQ", Damage::FlippedByte, "game/UNITDATA.KTQ"); },
         [&] { restore(units, built_ / "game/UNITDATA.KTQ"); },
         {"game/UNITDATA.KTQ: データファイルが壊れています\n"},
         {kNewGameRefused}},
        {"a save whose header the game does not know",
         true,
         [&] { qorv::test::writeFileBytes(save, std::string(18, '\0') + sound.substr(18)); },
         soundSave,
         {},
         {}},
        {"a save with a byte past its last section",
         true,
         [&] { qorv::test::writeFileBytes(save, sound + std::string(1, '\0')); },
         soundSave,
         {},
         {}},
        {"the running game not kept aside (load)", true, fillTheDisk, emptyTheDisk, {}, {}},
        {"the running game not kept aside (new game)",
         false,
         fillTheDisk,
         emptyTheDisk,
         {},
         {"ゲームを始められませんでした。/ディスクの空き容量が足りません"}},
        {"the scenario's events gone half-way",
         false,
         [&] {
             gGoes = dir_ / "src/game/scen002.evt";
             gGoesFrom = built_ / "game/scen002.evt";
             gGoneReads = 0;
             setSaveRebuild(rebuildWithTheFileGoneOnce);
         },
         [] { setSaveRebuild(nullptr); },
         {"game/scen002.evt: ファイルがありません\n"},
         {kNewGameRefused}},
    };
    const std::vector<std::string> gone = {"help/help.html", "game/AviFile/Ta001.AVI"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        soundSave();
        restart();
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(loadScenarioNo(1), 1);
        for (const std::string& name : gone)
            fs::remove(dir_ / "src" / name);
        const auto pass = [&] {
            return c.load ? loadGameFile(save.c_str(), SaveOrigin::Player) == LoadResult::Loaded
                          : loadScenarioNo(1) == 1;
        };
        c.refuse();
        const std::size_t before = qorv::test::reportedErrors().size();
        EXPECT_FALSE(pass()) << "the pass went on";
        c.mend();
        std::vector<std::string> errors = qorv::test::reportedErrors();
        errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(gNotices, c.notices);
        gNotices.clear();
        restore(dir_ / "src" / gone[0], built_ / gone[0]);
        EXPECT_TRUE(pass()) << "the pass did not go on";
        EXPECT_EQ(qorv::test::reportedErrors().size(), before + c.errors.size())
            << ::testing::PrintToString(qorv::test::reportedErrors());
        EXPECT_EQ(gNotices, std::vector<std::string>{kOneFilePlayedWithout + gone[1]});
        exitModules();
        restore(dir_ / "src" / gone[1], built_ / gone[1]);
    }
}

// The player's road: ﾌｧｲﾙ → ｹﾞｰﾑを開く from the opening screen, with another scenario's events
// gone and a help page gone. The load is refused: the box names the events, and the notice says
// that the load failed; none says that the game plays on. The player puts the events back and
// loads again: the help page is named, then the load is done.
fs::path gPutBack;
fs::path gPutBackFrom;
void noticePuttingBack(const char* text1, const char* text2) {
    takeNotice(text1, text2);
    if (std::string_view(text1) == sj("ロードに失敗しました。") && !gPutBack.empty()) {
        restore(gPutBack, gPutBackFrom);
        gPutBack.clear();
    }
    setSaveNoticeShow(nullptr);
    showSaveNotice(text1, text2);
    setSaveNoticeShow(noticePuttingBack);
}

TEST_F(DamagedDataTest, ALoadRefusedFromTheMenuLeavesTheHelpPageToTheNextLoad) {
    if (built_.empty()) return;
    fs::remove(dir_ / "src/game/scen001.evt");
    fs::remove(dir_ / "src/help/help.html");
    gPutBack = dir_ / "src/game/scen001.evt";
    gPutBackFrom = built_ / "game/scen001.evt";
    ASSERT_EQ(qorv::test::putInSlotOne(dir_ / "save.ktq", dir_ / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
    // Each load's last click answers its first notice; the second load's own notice follows.
    const std::string script = qorv::test::kLoadSlotOneLines + "wait 300\n" +
                               qorv::test::kOpeningScreenLoadSlotOneLines +
                               "wait 300\nkey Return\nwait 500\n" + qorv::test::kQuitFromMapLines;
    gNotices.clear();
    const qorv::test::ExpectedErrorBoxes expected;
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "load_refused_help_page_gone",
                                  [] { setSaveNoticeShow(noticePuttingBack); });
    setSaveNoticeShow(nullptr);
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(gPutBack.empty()) << "the load was not refused";
    const std::vector<std::string> shown = expected.texts();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0].rfind("ERROR:game/scen001.evt: ", 0), 0u) << shown[0];
    EXPECT_EQ(gNotices,
              (std::vector<std::string>{"ロードに失敗しました。/ゲームは元のまま続きます。",
                                        kOneFilePlayedWithout + "help/help.html", "ロードを完了しました"}))
        << run.log;
    restore(dir_ / "src/help/help.html", built_ / "help/help.html");
}

// Every movie gone (the opening's and every battle clip): 正規ｹﾞｰﾑ from the opening screen, as the
// player meets it, names them in one notice, shown over the opening screen (how many, and the first
// names), and no box; the game starts, and is quit from its map.
TEST_F(DamagedDataTest, EveryMovieGoneIsNamedInOneNoticeAndTheRegularGameStarts) {
    if (built_.empty()) return;
    std::size_t movies = 0;
    for (const std::string& name : gameFiles())
        if (dataManifestKey(name).ends_with(".avi")) ++movies;
    ASSERT_GT(movies, 3u);
    fs::remove(dir_ / "src/game/open.avi");
    fs::remove_all(dir_ / "src/game/AviFile");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
    const fs::path out = qorv::test::testOutputDir() / "every_movie_gone";
    const std::string script = qorv::test::kOpeningLines + qorv::test::kRegularGameMenuItemLines +
                               "wait 1500\nshot notice.png\nkey Return\nwait 1500\n" +
                               qorv::test::kOperationEndLines + qorv::test::kQuitFromMapLines;
    const qorv::test::GameScriptRun run = qorv::test::runGameScript(script, out);
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(qorv::test::reportedErrors().empty())
        << ::testing::PrintToString(qorv::test::reportedErrors());
    std::vector<std::string> notices;
    for (std::size_t at = run.log.find("trace notice: "); at != std::string::npos;
         at = run.log.find("trace notice: ", at + 1))
        notices.push_back(run.log.substr(at, run.log.find('\n', at) - at));
    EXPECT_EQ(notices, std::vector<std::string>{"trace notice: 次のファイル" + std::to_string(movies) +
                                                "個がないか壊れています。ゲームはそのまま遊べます。 / "
                                                "game/AviFile/Ta000.avi、game/AviFile/Ta001.AVI ほか" +
                                                std::to_string(movies - 2) + "個"})
        << run.log;
    // The notice over the opening screen, as the player sees it: the main window's client area.
    const auto shots = qorv::test::readDesktopShots(out, {"notice.png"});
    if (shots[0].argb.empty()) return;
    const qorv::test::ArgbPicture client{
        640, 400,
        qorv::test::pictureArea(shots[0], qorv::test::kGameClientLeft, qorv::test::kGameClientTop, 640, 400)};
    qorv::test::expectGoldenPicture(client, "game", "every_movie_gone_on_the_opening_screen.png");
}

// The prepared game behind the regular game's new game, gone or with a folder in its place: a file
// the new game reads, so the disk error box names it either way; the player puts it back while the
// box stands and answers retry, and the game starts.
TEST_F(DamagedDataTest, ThePreparedGameGoneOrAFolderInItsPlaceIsAskedForInTheDiskErrorBox) {
    if (built_.empty()) return;
    const fs::path place = dir_ / "src/game/scen002.ktq";
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "gone");
        fs::remove(place);
        if (folder) fs::create_directory(place);
        restart();
        ASSERT_EQ(initModules(), 1);
        qorv::test::freshHeadless().queueMessageBoxAnswer(
            IDRETRY, [&] { restore(place, built_ / "game/scen002.ktq"); });
        EXPECT_EQ(loadScenarioNo(1), 1);
        EXPECT_EQ(qorv::test::shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
        EXPECT_EQ(qorv::test::reportedErrors(), std::vector<std::string>{"game/scen002.ktq"});
        EXPECT_TRUE(gNotices.empty()) << ::testing::PrintToString(gNotices);
        exitModules();
        restore(place, built_ / "game/scen002.ktq");
    }
}

// The prepared game taken away while the load's own check of the tree looks at the manifest's
// last file, after it found the prepared game whole. (A new game checks the tree first, then loads
// the prepared game, whose load checks it again.)
fs::path gGoesInTheCheck;
std::string gLastListed;
int gLastListedSeen = 0;
platform::FileStamp stampTakingTheGameAway(const std::string& path) {
    if (!gGoesInTheCheck.empty() && path.ends_with(gLastListed) && ++gLastListedSeen == 2) {
        fs::remove(gGoesInTheCheck);
        gGoesInTheCheck.clear();
    }
    return platform::fileStamp(path);
}

// The prepared game behind the regular game's new game, gone after the tree's check found it: the
// load that reads it names it as the other readers name a file gone so, and the new game is
// refused with the running game as it was.
TEST_F(DamagedDataTest, ThePreparedGameGoneAfterTheTreesCheckIsNamedAsMissing) {
    if (built_.empty()) return;
    DataManifest manifest;
    ASSERT_TRUE(parseDataManifest(qorv::test::readFileBytes(built_ / kDataManifestName), manifest));
    gLastListed = manifest.rbegin()->second.path;
    ASSERT_GT(dataManifestKey(gLastListed), std::string("game/scen002.ktq"));
    setSaveClock(qorv::test::fixedSaveClock);
    restart();
    ASSERT_EQ(initModules(), 1);
    ASSERT_EQ(loadScenarioNo(1), 1);
    ASSERT_EQ(saveAllData((dir_ / "before.ktq").c_str()), 1);
    gGoesInTheCheck = dir_ / "src/game/scen002.ktq";
    gLastListedSeen = 0;
    setDataFileStamper(stampTakingTheGameAway);
    EXPECT_EQ(loadScenarioNo(1), 0);
    setDataFileStamper(nullptr);
    EXPECT_TRUE(gGoesInTheCheck.empty()) << "the check did not look at " << gLastListed;
    EXPECT_EQ(qorv::test::reportedErrors(),
              std::vector<std::string>{"game/scen002.ktq: ファイルがありません\n"});
    EXPECT_EQ(gNotices, std::vector<std::string>{kNewGameRefused});
    ASSERT_EQ(saveAllData((dir_ / "after.ktq").c_str()), 1);
    qorv::test::expectSameSave(dir_ / "before.ktq", dir_ / "after.ktq");
    exitModules();
    restore(dir_ / "src/game/scen002.ktq", built_ / "game/scen002.ktq");
    setSaveClock(nullptr);
}

int gRebuilds = 0;
// The scenario's files read for the new game, then never again: the load that follows fails them,
// and so does the putting back of the running game.
int rebuildOnceOnly() {
    if (++gRebuilds > 1) return 0;
    const int files = loadScenarioFiles();
    resolveEventReferences();
    return files;
}

// ｹﾞｰﾑを開く over a running game, when neither the save's data files nor, after them, the running
// game's could be read: the notice warns that the tables may hold parts of both games rather than
// saying the game goes on as it was.
TEST_F(DamagedDataTest, ALoadFromTheMenuThatCannotPutTheRunningGameBackWarns) {
    if (built_.empty()) return;
    ASSERT_EQ(qorv::test::putInSlotOne(dir_ / "save.ktq", dir_ / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
    // The file menu's load from the map: the question of leaving the running game, slot 1, the
    // question's yes, Return on the notice.
    const std::string script = qorv::test::kNewRegularGameLines + qorv::test::kLoadMenuItemLines +
                               "wait 300\nclick 415 352\nwait 300\nclick 498 314\nwait 300\n"
                               "click 415 352\nwait 300\nkey Return\nwait 300\n" +
                               qorv::test::kQuitFromMapLines;
    gNotices.clear();
    gRebuilds = 0;
    const qorv::test::GameScriptRun run =
        qorv::test::runGameScript(script, qorv::test::testOutputDir() / "load_not_put_back", [] {
            setSaveNoticeShow(recordNotice);
            setSaveRebuild(rebuildOnceOnly);
        });
    setSaveRebuild(nullptr);
    setSaveNoticeShow(nullptr);
    ASSERT_TRUE(run.scheduled) << run.log;
    EXPECT_EQ(gRebuilds, 3) << "the new game's files, the save's, the running game's again\n" << run.log;
    EXPECT_EQ(gNotices,
              std::vector<std::string>{"ロードに失敗しました。/システムに異常が発生する可能性があります。"})
        << run.log;
}

} // namespace

// A player's save whose scenario record names data files that are not the tree's: each byte of the
// record flipped, and names made to climb out of the data folder, to name a folder (a folder
// outside the tree with a wildcard), another kind of file or nothing. Each such save is refused
// before the running game is touched, reporting no data file and opening nothing outside the tree,
// not even a folder to list it; the run goes on as it was: a sound save then loads and a new game
// starts.
namespace {

// Every file opened in the watched folders while it lives (inotify), as "folder/name", and each of
// the folders `listed` opened itself (to be listed), as "folder/".
class OpenedFiles {
  public:
    explicit OpenedFiles(const std::vector<fs::path>& folders, const std::vector<fs::path>& listed = {})
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const fs::path& folder : folders)
            folders_[::inotify_add_watch(fd_, folder.c_str(), IN_OPEN)] = folder;
        for (const fs::path& folder : listed) {
            const int watch = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
            folders_[watch] = folder;
            listed_.insert(watch);
        }
    }
    ~OpenedFiles() { ::close(fd_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;
    bool watching() const { return fd_ >= 0 && folders_.count(-1) == 0; }

    // The files opened since the last call (a folder listed is not a file opened).
    std::vector<std::string> take() {
        std::vector<std::string> opened;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len != 0 && (event->mask & IN_ISDIR) == 0)
                    opened.push_back((folders_[event->wd] / event->name).string());
                else if (event->len == 0 && listed_.contains(event->wd))
                    opened.push_back(folders_[event->wd].string() + "/");
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

  private:
    int fd_;
    std::map<int, fs::path> folders_;
    std::set<int> listed_;
};

class DamagedRecordTest : public DamagedDataTest {
  protected:
    void SetUp() override {
        DamagedDataTest::SetUp();
        if (built_.empty()) return;
        sound_ = qorv::test::readFileBytes(dir_ / "save.ktq");
        fs::create_directories(work());
        setSaveClock(qorv::test::fixedSaveClock);
    }
    void TearDown() override {
        setSaveClock(nullptr);
        DamagedDataTest::TearDown();
    }

    // A new run, whose saves keep the fixed stamp: the run's reset puts the real clock back, and a
    // minute turning between two saves would differ in the header.
    void restart() const {
        DamagedDataTest::restart();
        setSaveClock(qorv::test::fixedSaveClock);
    }

    // A run whose game is the sound save, loaded as the player loads a save.
    void startWithTheSoundSave() {
        restart();
        ASSERT_EQ(initModules(), 1);
        ASSERT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::Loaded);
        running_ = runningGame();
    }

    // The running game as the save pass writes it.
    std::string runningGame() const {
        EXPECT_EQ(saveAllData((work() / "running.ktq").c_str()), 1);
        return qorv::test::readFileBytes(work() / "running.ktq");
    }

    // Loads the sound save with its record's bytes changed, as the player's save. Whatever the load
    // came to, no data file was reported; a refused load left the running game as it was, and a
    // loaded one names only files of the tree (its map picture, read only once the map is drawn,
    // among them).
    LoadResult loadChanged(const std::function<void(std::string& record)>& change) {
        std::string save = sound_;
        std::string record = save.substr(kUserHeaderSize, kScenarioRecordSize);
        change(record);
        save.replace(kUserHeaderSize, kScenarioRecordSize, record);
        qorv::test::writeFileBytes(work() / "changed.ktq", save);
        const LoadResult result = loadGameFile((work() / "changed.ktq").c_str(), SaveOrigin::Player);
        EXPECT_TRUE(result == LoadResult::Loaded || result == LoadResult::Refused)
            << static_cast<int>(result);
        EXPECT_TRUE(qorv::test::reportedErrors().empty())
            << ::testing::PrintToString(qorv::test::reportedErrors());
        if (result != LoadResult::Loaded) {
            const std::string now = runningGame();
            std::size_t first = 0;
            while (first < now.size() && first < running_.size() && now[first] == running_[first])
                ++first;
            EXPECT_TRUE(now == running_)
                << "the refused load changed the running game, first at byte " << first << " (sizes "
                << now.size() << ", " << running_.size() << ")";
            return result;
        }
        for (const ScenarioFileSlot& slot : scenarioFileSlots()) {
            const std::string name = installedScenarioFileName(slot.file);
            EXPECT_TRUE(fs::is_regular_file(platform::resolvePath((dir_ / "src/game" / name).c_str())))
                << slot.what << ": " << name;
        }
        running_ = runningGame();
        return result;
    }

    // The run goes on: the sound save loads, and the regular game's new game starts.
    void expectTheRunGoesOn() {
        EXPECT_EQ(loadGameFile((dir_ / "save.ktq").c_str(), SaveOrigin::Player), LoadResult::Loaded);
        EXPECT_EQ(loadScenarioNo(1), 1) << "the new game did not start";
        EXPECT_TRUE(qorv::test::reportedErrors().empty())
            << ::testing::PrintToString(qorv::test::reportedErrors());
        exitModules();
    }

    std::string sound_;
    std::string running_;
    // Where the saves the test writes lie, apart from the folders it watches.
    fs::path work() const { return dir_ / "work"; }
};

TEST_F(DamagedRecordTest, EachByteOfASavesScenarioRecordFlippedLeavesTheRunAsItWas) {
    if (built_.empty()) return;
    startWithTheSoundSave();
    // Every name field is refused as soon as one of its bytes up to its terminator is flipped.
    std::vector<bool> nameByte(kScenarioRecordSize, false);
    for (const ScenarioFileSlot& slot : scenarioFileSlots()) {
        const std::size_t length =
            scenarioNameField(reinterpret_cast<const BYTE*>(sound_.data()) + kUserHeaderSize + slot.offset,
                              slot.width)
                .size();
        for (std::size_t i = 0; i <= length && i < slot.width; ++i)
            nameByte[slot.offset + i] = true;
    }
    for (std::size_t at = 0; at < kScenarioRecordSize; ++at) {
        SCOPED_TRACE("record byte " + std::to_string(at));
        const LoadResult result =
            loadChanged([at](std::string& record) { record[at] = static_cast<char>(~record[at]); });
        if (nameByte[at]) {
            EXPECT_EQ(result, LoadResult::Refused);
        }
    }
    expectTheRunGoesOn();
}

TEST_F(DamagedRecordTest, ASaveNamingFilesOutsideTheTreeOrOfAnotherKindIsRefusedUnopened) {
    if (built_.empty()) return;
    // Files outside the game folder that a name could reach: beside the tree, through an absolute
    // path, and the tree's own manifest.
    fs::create_directories(dir_ / "o");
    const std::string unitFile = qorv::test::readFileBytes(built_ / "game/UNITDATA.KTQ");
    qorv::test::writeFileBytes(dir_ / "o/U.KTQ", unitFile);
    qorv::test::writeFileBytes(dir_ / "o.KTQ", qorv::test::readFileBytes(built_ / "game/STRMAP.KTQ"));
    qorv::test::writeFileBytes(dir_ / "o/e.evt", qorv::test::readFileBytes(built_ / "game/scen002.evt"));
    const std::string absolute = "/tmp/q" + std::to_string(::getpid()) + ".evt";
    fs::remove(absolute);
    fs::create_symlink(dir_ / "o/e.evt", absolute);
    struct RemoveLink {
        std::string path;
        ~RemoveLink() { fs::remove(path); }
    } removeLink{absolute};
    fs::create_directories(dir_ / "src/game/FOLDER.MAP");
    // A folder outside the tree that a name with a wildcard would have the game list.
    const fs::path outside = "/tmp/q" + std::to_string(::getpid()) + "f";
    fs::remove_all(outside);
    fs::create_directories(outside);
    qorv::test::writeFileBytes(outside / "U.KTQ", unitFile);
    struct RemoveFolder {
        fs::path path;
        ~RemoveFolder() { fs::remove_all(path); }
    } removeFolder{outside};
    struct Case {
        ScenarioFile file;
        std::string name;
    };
    const Case cases[] = {
        {ScenarioFile::Events, outside.string() + "/*"},
        {ScenarioFile::UnitTypes, "../../o/U.KTQ"},
        {ScenarioFile::UnitTypes, "..\\..\\o\\U.KTQ"},
        {ScenarioFile::MapPicture, "../../o"},
        {ScenarioFile::Events, "../../o/e.evt"},
        {ScenarioFile::Events, absolute},
        {ScenarioFile::Texts, "../MANIFEST.txt"},
        {ScenarioFile::UnitTypes, ""},
        {ScenarioFile::MoveMap, "."},
        {ScenarioFile::MoveMap, ".."},
        {ScenarioFile::MoveMap, "FOLDER.MAP"},
        {ScenarioFile::MoveMap, "UNITDATA.KTQ"},
        {ScenarioFile::Armaments, "UNITDATA.KTQ"},
        {ScenarioFile::Events, "scen002.msg"},
        {ScenarioFile::Texts, "scen002.evt"},
    };
    startWithTheSoundSave();
    OpenedFiles opened({dir_, dir_ / "o", dir_ / "src"}, {outside});
    ASSERT_TRUE(opened.watching());
    for (const Case& c : cases) {
        SCOPED_TRACE(scenarioFileSlot(c.file).what + std::string(": \"") + c.name + "\"");
        ASSERT_LE(c.name.size(), scenarioFileSlot(c.file).width);
        const LoadResult result = loadChanged([&c](std::string& record) {
            const ScenarioFileSlot& slot = scenarioFileSlot(c.file);
            record.replace(slot.offset, slot.width, slot.width, '\0');
            record.replace(slot.offset, c.name.size(), c.name);
        });
        EXPECT_EQ(result, LoadResult::Refused);
        for (const std::string& file : opened.take())
            ADD_FAILURE() << file << " was opened";
    }
    expectTheRunGoesOn();
}

// A save whose numbers name entries the tree's files do not have: a base's battle map past the
// installed container (the battle save's battle base, whose map the load lays under the saved
// cells, and a base of a strategic save, whose map would be looked for once a battle came there),
// a battle base the scenario lacks, and an improved aircraft made from none of the scenario's
// types, whose picture it shows (the tree has none for an improved type). Each is refused as damaged,
// reporting nothing, and leaves the running game as it was; the tree's last map loads.
TEST_F(DamagedRecordTest, ASaveNamingEntriesPastTheTreesFilesIsRefused) {
    if (built_.empty()) return;
    const std::string container = qorv::test::readFileBytes(built_ / "game/TACMAP.KTQ");
    std::uint16_t maps = 0;
    ASSERT_EQ(
        parseRederHeader({reinterpret_cast<const std::uint8_t*>(container.data()), container.size()}, maps),
        RederError::None);
    ASSERT_LT(maps, 256) << "no map number is past the tree's";
    // The map byte of a base's record.
    constexpr std::size_t kMapByte = 21;
    enum class Field { BattleBaseMap, LastBaseMap, BattleBase, ImprovedSource };
    struct Case {
        const char* name;
        const char* game;
        Field field;
        int map; // of the base: past the tree's when at least `maps`
        bool loads;
    };
    const Case cases[] = {
        {"the battle base's map, the first past", "tacbattle.ktq", Field::BattleBaseMap, maps, false},
        {"the battle base's map, the last a byte holds", "tacbattle.ktq", Field::BattleBaseMap, 255, false},
        {"the battle base's map, the tree's last", "tacbattle.ktq", Field::BattleBaseMap, maps - 1, true},
        {"a strategic save's last base's map, the first past", "scen002.ktq", Field::LastBaseMap, maps,
         false},
        {"the battle base, the first past the scenario's", "tacbattle.ktq", Field::BattleBase, 0, false},
        {"an improved aircraft made from an improved one", "scen002.ktq", Field::ImprovedSource, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        ASSERT_EQ(initModules(), 1);
        const fs::path game = built_ / "game" / c.game;
        ASSERT_EQ(loadGameFile(game.c_str(), SaveOrigin::Player), LoadResult::Loaded);
        const bool battle = std::string(c.game) == "tacbattle.ktq";
        ASSERT_EQ(getUDmode() == 1, battle) << "a battle save, or a strategic one";
        const WORD base = battle ? getBattleBase() : static_cast<WORD>(liveBases() - 1);
        ASSERT_LT(base, liveBases());
        ASSERT_LT(getBDnoMap(base), maps) << "the prepared game's map is the tree's";
        std::string changed = qorv::test::readFileBytes(game);
        if (c.field == Field::BattleBase || c.field == Field::ImprovedSource) {
            // Fields of packed blocks: the save pass writes the changed game.
            if (c.field == Field::BattleBase) {
                setUDselBase(static_cast<BYTE>(liveBases() + 1));
            } else {
                WORD aircraft = 0;
                while (aircraft < kFirstUserType && checkUDimprov(aircraft) == 0)
                    ++aircraft;
                ASSERT_LT(aircraft, kFirstUserType);
                const WORD improved = findFreeImproveType();
                copyUnitAirImprov(improved, aircraft);
                ASSERT_EQ(checkUDexistence(improved), 1);
                setUDimproveSource(improved, kFirstImprovedType);
            }
            ASSERT_EQ(saveAllData((work() / "changed.ktq").c_str()), 1);
            changed = qorv::test::readFileBytes(work() / "changed.ktq");
            ASSERT_EQ(loadGameFile(game.c_str(), SaveOrigin::Player), LoadResult::Loaded);
        } else {
            // The base table lies in the save as the table holds it.
            const std::vector<std::uint8_t> table = qorv::test::saveWith(work() / "bases.bin", saveBaseData);
            const std::size_t at = changed.find(std::string(table.begin(), table.end()));
            ASSERT_NE(at, std::string::npos);
            changed[at + base * kBaseRecordSize + kMapByte] = static_cast<char>(c.map);
        }
        qorv::test::writeFileBytes(work() / "changed.ktq", changed);
        running_ = runningGame();
        const LoadResult result = loadGameFile((work() / "changed.ktq").c_str(), SaveOrigin::Player);
        EXPECT_TRUE(qorv::test::reportedErrors().empty())
            << ::testing::PrintToString(qorv::test::reportedErrors());
        if (c.loads) {
            EXPECT_EQ(result, LoadResult::Loaded);
            EXPECT_EQ(getBDnoMap(base), c.map);
        } else {
            EXPECT_EQ(result, LoadResult::Refused);
            EXPECT_TRUE(runningGame() == running_) << "the refused load changed the running game";
        }
        expectTheRunGoesOn();
    }
}

} // namespace
