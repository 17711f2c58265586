// The data tree damaged as a hostile disk damages it: each file of the build's game folder cut at a
// record boundary, emptied, with a byte flipped, replaced by a folder, or unreadable. Each time the
// file is named in a box by its path in the data folder, and neither a new game nor a load starts:
// the player is told which file to mend rather than playing on with tables that are not the game's.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/scenario_record.h"
#include "game/game_modes.h"
#include "game/save_file.h"
#include "game/scenario_loading.h"
#include "game/startup_chain.h"
#include "game/strategic_mode.h"
#include "platform/sys/cp932.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "strategy/main_mode.h"
#include "support/data_fixture.h"
#include "support/env_guard.h"
#include "support/fresh_state.h"
#include "support/game_script.h"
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
        srcPath_.reset();
        readInstallPaths();
    }

    // A new run of the game over the scratch tree: what the last one compared is forgotten.
    void restart() const {
        qorv::test::resetProgramState();
        ::setenv("QORV_SRCPATH", (dir_ / "src/").c_str(), 1);
        readInstallPaths();
    }

    // The files of the game folder as the manifest lists them, by their path in the data folder.
    std::vector<std::string> gameFiles() const {
        DataManifest manifest;
        EXPECT_TRUE(parseDataManifest(qorv::test::readFileBytes(built_ / kDataManifestName), manifest));
        std::vector<std::string> names;
        for (const auto& [key, entry] : manifest)
            if (entry.path.rfind("game/", 0) == 0) names.push_back(entry.path);
        return names;
    }

    fs::path built_;
    fs::path dir_;
    std::unique_ptr<qorv::test::EnvGuard> srcPath_;
};

// From the opening screen (no game running), as the player meets it: the regular game's new game,
// then, in a run of its own, the load of a save.
TEST_F(DamagedDataTest, EveryGameFileDamagedIsNamedAndNoGameStartsOrLoads) {
    if (built_.empty()) return;
    const std::vector<std::string> names = gameFiles();
    ASSERT_GT(names.size(), 30u);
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
            damage(place, built_ / name, kind, name);
            // One box, naming the damaged file: a second one would blame a file that is whole.
            const auto named = [&name] {
                const std::vector<std::string> errors = qorv::test::reportedErrors();
                return errors.size() == 1 && errors.front().rfind(name + ": ", 0) == 0;
            };
            for (bool load : {false, true}) {
                restart();
                ASSERT_EQ(initModules(), 1);
                if (load)
                    EXPECT_EQ(loadAllData((dir_ / "save.ktq").c_str()), 0) << "the save was loaded";
                else
                    EXPECT_EQ(loadScenarioNo(1), 0) << "the new game started";
                EXPECT_EQ(getSDnumCountry(), 0) << "a game was set up";
                EXPECT_TRUE(named()) << (load ? "load: " : "new game: ")
                                     << ::testing::PrintToString(qorv::test::reportedErrors());
                exitModules();
            }
            restore(place, built_ / name);
        }
    }
}

// The manifest itself: without it no file of the tree can be vouched for, so its absence is the
// damage, named in one box, and neither a new game nor a load starts (the files it would have
// caught, an emptied map picture, say, are not read into a game). With CR LF line ends it reads as
// written: both start, and nothing is reported.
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
            const int started = load ? loadAllData((dir_ / "save.ktq").c_str()) : loadScenarioNo(1);
            const std::vector<std::string> errors = qorv::test::reportedErrors();
            if (c.error == nullptr) {
                EXPECT_EQ(started, 1);
                EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
            } else {
                EXPECT_EQ(started, 0);
                EXPECT_EQ(getSDnumCountry(), 0) << "a game was set up";
                EXPECT_EQ(errors, std::vector<std::string>{std::string(c.error) + "\n"})
                    << ::testing::PrintToString(errors);
            }
            exitModules();
        }
        restore(manifest, built_ / kDataManifestName);
        restore(dir_ / "src/game/STRMAP.KTQ", built_ / "game/STRMAP.KTQ");
    }
}

} // namespace

namespace {

std::vector<std::string> gNotices;
int gMapEntries = 0;

void recordNotice(const char* text1, const char* text2) {
    gNotices.push_back(cp932ToUtf8(text1) + (text2 ? "/" + cp932ToUtf8(text2) : std::string()));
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
// named, and the map is never entered.
TEST_F(DamagedDataTest, AnEmptyTextTableStopsTheNewGameAndTheLoadFromTheMenus) {
    if (built_.empty()) return;
    damage(dir_ / "src/game/scen002.msg", built_ / "game/scen002.msg", Damage::Empty, "game/scen002.msg");
    ASSERT_EQ(qorv::test::putInSlotOne(dir_ / "save.ktq", dir_ / "dst"), "");
    qorv::test::EnvGuard dstPath("QORV_DSTPATH", (dir_ / "dst/").c_str());
    const std::string script = qorv::test::kNewRegularGameMenuLines +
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
    // One box, naming the file; the refused load's notice says the game goes on.
    const std::vector<std::string> shown = expected.texts();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.front().rfind("ERROR:game/scen002.msg: ", 0), 0u) << shown.front();
    EXPECT_EQ(
        std::count(gNotices.begin(), gNotices.end(), "ロードに失敗しました。/ゲームは元のまま続きます。"), 1)
        << ::testing::PrintToString(gNotices);
}

} // namespace
