/*
 * Tests the game's data file layer. It covers lookup of a name in the current folder and then
 * under srcpath's "game" folder, the disk error box with its retry, abort and ignore answers, and
 * saves whose new bytes replace the old file only at the close. It also covers whole-file loads
 * and saves, seeks, path joining and wildcard existence checks. The fixture gives each test a
 * scratch folder, sets QORV_SRCPATH to its "src" folder, moves into its "cwd" folder and rereads
 * the install paths. Faults are set with failNextFileCalls, and box answers are queued with
 * queueMessageBoxAnswer before the call under test.
 */
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Class/swcstr.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/win/message_box.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::CwdGuard;
using qorv::test::EnvGuard;
using qorv::test::readFileBytes;
using qorv::test::shownBoxCaptions;
using qorv::test::shownBoxTexts;
using qorv::test::writeFileBytes;

// Turns a path into the CP932 bytes the data file functions take as names, so scratch paths can be
// passed to them.
std::string cp(const fs::path& p) {
    return utf8ToCp932(p.string());
}

// A private folder that is the current one, with srcpath pointing at its "src" folder (given
// without a trailing slash, so the join is tested on every lookup). The folder's manifest lists a
// file of its own; the files the tests write are not listed, so not checked.
class DataFilesTest : public ::testing::Test {
  protected:
    // Members are built in declaration order (dir_, src_, cwd_), so the scratch folder exists
    // before the variable and the current folder point into it. The comma expression creates "cwd"
    // before CwdGuard is given its path.
    DataFilesTest()
        : dir_(qorv::test::makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name())),
          src_("QORV_SRCPATH", (dir_ / "src").c_str()),
          cwd_((fs::create_directories(dir_ / "cwd"), (dir_ / "cwd").string())) {
        writeFileBytes(dir_ / "src" / "listed.txt", "the data folder's own file");
        EXPECT_EQ(qorv::test::writeDataManifest(dir_ / "src"), "");
        qorv::test::freshHeadless();
        // Clears faults left by an earlier test, so only the faults a test sets itself take
        // effect.
        platform::clearFileFaults();
        // Runs after src_ has set QORV_SRCPATH, so the paths read are this test's folder.
        readInstallPaths();
        // The handle count is taken last, after the setup's own file work, so the destructor
        // compares only what the test body opened.
        handlesBefore_ = platform::openFileHandleCount();
    }
    ~DataFilesTest() override {
        EXPECT_EQ(platform::openFileHandleCount(), handlesBefore_) << "a handle was left open";
        // Clears faults again, so one set but never used does not reach the next test.
        platform::clearFileFaults();
    }

    fs::path dir_;
    EnvGuard src_;
    CwdGuard cwd_;
    std::size_t handlesBefore_ = 0;
};

// Opens the name for reading (mode 0), reads at most 64 bytes and closes it. The string holds
// exactly the count read, so longer content would come back cut at 64 bytes.
std::string readThrough(const char* name) {
    HANDLE h = INVALID_HANDLE_VALUE;
    EXPECT_EQ(openDataFile(&h, name, 0), 1);
    char buffer[64] = {};
    DWORD n = readDataFile(h, buffer, sizeof buffer);
    EXPECT_EQ(closeDataFile(h), 1);
    return std::string(buffer, n);
}

// BOTH.KTQ shows that the current folder comes first, and ONLYSRC.KTQ shows the fallback to
// src/game. SCEN001.SCN, asked for in capitals, finds scen001.scn.
TEST_F(DataFilesTest, DataFilesAreLookedForAsGivenThenUnderTheSourceGameFolder) {
    writeFileBytes(dir_ / "cwd" / "BOTH.KTQ", "from cwd");
    writeFileBytes(dir_ / "src" / "game" / "BOTH.KTQ", "from src");
    writeFileBytes(dir_ / "src" / "game" / "ONLYSRC.KTQ", "only src");
    writeFileBytes(dir_ / "src" / "game" / "scen001.scn", "scenario");
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {{"BOTH.KTQ", "from cwd"}, {"ONLYSRC.KTQ", "only src"}, {"SCEN001.SCN", "scenario"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readThrough(c.name), c.content);
    }
    EXPECT_TRUE(shownBoxTexts().empty());
    // getSrcPath ends in "/" even though QORV_SRCPATH was given without one.
    EXPECT_EQ(std::string(getSrcPath()), cp(dir_ / "src") + "/");
}

// The box names the file as the player finds it: by its path in the data folder.
TEST_F(DataFilesTest, AFailedOpenShowsThePathInTheDataFolderAndRetryLooksAgain) {
    writeFileBytes(dir_ / "src" / "game" / "PAL.KTQ", "palette");
    // One create fails with a sharing violation, which brings up the box. The queued IDRETRY makes
    // the open try again, and that attempt succeeds.
    platform::failNextFileCalls(platform::FileCall::Create, 1, ERROR_SHARING_VIOLATION);
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(readThrough("PAL.KTQ"), "palette");
    EXPECT_EQ(shownBoxTexts(), std::vector<std::string>{"game/PAL.KTQ"});
    EXPECT_EQ(shownBoxCaptions(), std::vector<std::string>{"デイスクエラー"});
}

TEST_F(DataFilesTest, AFilePresentNowhereEndsTheGameWhenNotRetried) {
    // Abort and ignore both end the process with code 255; only retry goes on. Each answer runs in
    // a death-test child, so the exit does not end the test run.
    for (int answer : {IDABORT, IDIGNORE}) {
        EXPECT_EXIT(
            {
                qorv::test::freshHeadless().queueMessageBoxAnswer(answer);
                HANDLE h;
                (void)openDataFile(&h, "MISSING.KTQ", 0);
            },
            ::testing::ExitedWithCode(255), "");
    }
}

// Mode 1 opens for writing. saveWholeFile creates a file that did not exist. After a write-mode
// open the old content stays until closeDataFile, and discardDataFile drops the new bytes and
// leaves no ".tmp" file beside the save.
TEST_F(DataFilesTest, SavingMakesAMissingFileAndReplacesAnOldOneOnlyWhenComplete) {
    std::string fresh = cp(dir_ / "USER01.KTQ");
    EXPECT_EQ(saveWholeFile(fresh.c_str(), "first", 5), 1);
    EXPECT_EQ(readFileBytes(dir_ / "USER01.KTQ"), "first");

    HANDLE h = INVALID_HANDLE_VALUE;
    ASSERT_EQ(openDataFile(&h, fresh.c_str(), 1), 1);
    EXPECT_EQ(writeDataFile(h, "second", 6), 1);
    EXPECT_EQ(readFileBytes(dir_ / "USER01.KTQ"), "first"); // the old save stands until the close
    EXPECT_EQ(closeDataFile(h), 1);
    EXPECT_EQ(readFileBytes(dir_ / "USER01.KTQ"), "second");

    ASSERT_EQ(openDataFile(&h, fresh.c_str(), 1), 1);
    EXPECT_EQ(writeDataFile(h, "half", 4), 1);
    discardDataFile(h);
    EXPECT_EQ(readFileBytes(dir_ / "USER01.KTQ"), "second");
    EXPECT_FALSE(fs::exists(dir_ / "USER01.KTQ.tmp"));
    EXPECT_TRUE(shownBoxTexts().empty());
}

TEST_F(DataFilesTest, RetryAfterAFailedWriteWritesTheBlockAgain) {
    std::string save = cp(dir_ / "USER02.KTQ");
    HANDLE h = INVALID_HANDLE_VALUE;
    ASSERT_EQ(openDataFile(&h, save.c_str(), 1), 1);
    EXPECT_EQ(writeDataFile(h, "head-", 5), 1);
    // Only the write of "body" fails. Retry writes that same block again, so the file ends as
    // "head-body-tail", with nothing lost or doubled.
    platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL);
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(writeDataFile(h, "body", 4), 1);
    EXPECT_EQ(writeDataFile(h, "-tail", 5), 1);
    EXPECT_EQ(closeDataFile(h), 1);
    EXPECT_EQ(readFileBytes(dir_ / "USER02.KTQ"), "head-body-tail");
    EXPECT_EQ(shownBoxTexts(), std::vector<std::string>{"書き込みエラー"});
}

TEST_F(DataFilesTest, AbortingAFailedSaveKeepsTheOldFileAndLeavesNoTemporaryBehind) {
    writeFileBytes(dir_ / "USER03.KTQ", "old save");
    std::string save = cp(dir_ / "USER03.KTQ");
    // No answer is queued here, so the box takes abort. The child exits with 255 in the middle of
    // the save, and the parent then finds the old save intact and no ".tmp" left.
    EXPECT_EXIT(
        {
            qorv::test::freshHeadless();
            HANDLE h;
            (void)openDataFile(&h, save.c_str(), 1);
            (void)writeDataFile(h, "new", 3);
            platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL);
            (void)writeDataFile(h, "more", 4); // the box takes its first answer: abort
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(readFileBytes(dir_ / "USER03.KTQ"), "old save");
    EXPECT_FALSE(fs::exists(dir_ / "USER03.KTQ.tmp"));
}

TEST_F(DataFilesTest, ARenameThatFailsOnceIsRetriedAtTheClose) {
    writeFileBytes(dir_ / "MOVE.MAP", "old");
    std::string name = cp(dir_ / "MOVE.MAP");
    HANDLE h = INVALID_HANDLE_VALUE;
    EXPECT_EQ(openDataFile(&h, name.c_str(), 1), 1);
    EXPECT_EQ(writeDataFile(h, "new", 3), 1);
    // The move that puts the new MOVE.MAP in place at the close fails once. Retry repeats the
    // move, so the close still returns 1, the new content is there, and exactly one box was shown.
    platform::failNextFileCalls(platform::FileCall::Move, 1, ERROR_ACCESS_DENIED);
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(closeDataFile(h), 1);
    EXPECT_EQ(readFileBytes(dir_ / "MOVE.MAP"), "new");
    EXPECT_EQ(shownBoxTexts().size(), 1u);
}

TEST_F(DataFilesTest, ARetriedReadReadsTheSameBytesAgain) {
    writeFileBytes(dir_ / "cwd" / "DATA.KTQ", "0123456789");
    HANDLE h = INVALID_HANDLE_VALUE;
    ASSERT_EQ(openDataFile(&h, "DATA.KTQ", 0), 1);
    char buffer[4] = {};
    ASSERT_EQ(readDataFile(h, buffer, 4), 4u);
    // The failed read after 4 bytes does not move the position, so the retry reads "4567" rather
    // than later bytes.
    platform::failNextFileCalls(platform::FileCall::Read, 1, ERROR_READ_FAULT);
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    ASSERT_EQ(readDataFile(h, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    EXPECT_EQ(shownBoxTexts(), std::vector<std::string>{"リードエラー"});

    // The end of the file is a short count, not an error.
    EXPECT_EQ(readDataFile(h, buffer, 4), 2u);
    // The file has 10 bytes and starts at position 8. Origins 0, 1 and 2 count from the start, the
    // current position and the end: 3, then 3 + 2 = 5, then 10 − 1 = 9. Origin 7 also lands at 10
    // − 4 = 6.
    struct SeekCase {
        LONG distance;
        int origin;
        DWORD position;
    };
    for (const SeekCase& s : {SeekCase{3, 0, 3}, SeekCase{2, 1, 5}, SeekCase{-1, 2, 9}, SeekCase{-4, 7, 6}}) {
        SCOPED_TRACE(s.origin);
        EXPECT_EQ(seekDataFile(h, s.distance, s.origin), s.position);
    }
    EXPECT_EQ(closeDataFile(h), 1);
}

// loadWholeFile copies and returns the count only when the file holds at least that many bytes. A
// shorter or empty file returns 0 and leaves the buffer untouched. loadFileUpTo instead takes what
// there is, up to the limit: 10 of 12.
TEST_F(DataFilesTest, WholeFileLoadsNeedTheWholeCountAndLeaveTheBufferAloneOtherwise) {
    writeFileBytes(dir_ / "cwd" / "TEN.KTQ", "0123456789");
    writeFileBytes(dir_ / "cwd" / "EMPTY.KTQ", "");
    struct Case {
        const char* name;
        DWORD count;
        DWORD result;
        const char* buffer;
    };
    const Case cases[] = {
        {"TEN.KTQ", 10, 10, "0123456789.."},
        {"TEN.KTQ", 4, 4, "0123........"},  // the front of a longer file
        {"TEN.KTQ", 12, 0, "............"}, // too short: nothing changes
        {"EMPTY.KTQ", 4, 0, "............"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.count));
        // The '.' fill shows any byte written past the count, or any byte written on a failed
        // load.
        std::array<char, 12> buffer;
        buffer.fill('.');
        EXPECT_EQ(loadWholeFile(c.name, buffer.data(), c.count), c.result);
        EXPECT_EQ(std::string(buffer.data(), buffer.size()), c.buffer);
    }
    std::array<char, 12> buffer;
    buffer.fill('.');
    EXPECT_EQ(loadFileUpTo("TEN.KTQ", buffer.data(), 12), 10u);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), "0123456789..");
}

// With QuietDiskErrors in scope no box asks, so each failed step makes saveWholeFile return 0. In
// every case "old" stays, no ".tmp" remains, and no box text is recorded.
TEST_F(DataFilesTest, AQuietWholeFileSaveThatCannotBeFinishedFailsAndKeepsTheOldFile) {
    const struct {
        const char* label;
        platform::FileCall call;
        DWORD error;
    } cases[] = {
        {"the new file cannot be made", platform::FileCall::Create, ERROR_ACCESS_DENIED},
        {"the disk is full", platform::FileCall::Write, ERROR_DISK_FULL},
        {"the new file cannot replace the old", platform::FileCall::Move, ERROR_ACCESS_DENIED},
    };
    writeFileBytes(dir_ / "MOVE.MAP", "old");
    const std::string name = cp(dir_ / "MOVE.MAP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QuietDiskErrors quiet;
        platform::failNextFileCalls(c.call, 1, c.error);
        EXPECT_EQ(saveWholeFile(name.c_str(), "new", 3), 0);
        // Cleared inside the loop, so a fault left unused cannot fail the next case's save.
        platform::clearFileFaults();
        EXPECT_EQ(readFileBytes(dir_ / "MOVE.MAP"), "old");
        EXPECT_FALSE(fs::exists(dir_ / "MOVE.MAP.tmp"));
    }
    EXPECT_TRUE(shownBoxTexts().empty());
}

// The join adds "/" only when the folder lacks a separator, drops a leading "/" from the name, and
// gives the name alone for an empty folder. In the last case, a byte 0x5C that is the second byte
// of a CP932 character is not taken as a backslash.
TEST(DataFilePathTest, JoinsWithExactlyOneSeparator) {
    struct Case {
        std::string folder;
        std::string name;
        std::string joined;
    };
    const Case cases[] = {
        {"/data/", "game", "/data/game"},
        {"/data", "game", "/data/game"},
        {"/data/", "/game", "/data/game"},
        {"C:\\KTQ\\", "game", "C:\\KTQ\\game"},
        {"", "game/PAL.KTQ", "game/PAL.KTQ"},
        // The folder ends in a double-byte character whose second byte is 0x5C: not a separator.
        {sj("/データソ"), "game", std::string(sj("/データソ")) + "/game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " + " + c.name);
        EXPECT_EQ(joinDataPath(c.folder, c.name), c.joined);
    }
}

// makeSrcPath and makeDstPath fill an FwString with the same text that getSrcPath and getDstPath
// return. existFile ignores case here and takes the ? and * wildcards.
TEST_F(DataFilesTest, InstallPathsReachFrameworkStringsAndExistFileTakesWildcards) {
    FwString src;
    FwString dst;
    makeSrcPath(src);
    makeDstPath(dst);
    EXPECT_STREQ(src.c_str(), getSrcPath());
    EXPECT_STREQ(dst.c_str(), getDstPath());
    EXPECT_NE(std::string(getDstPath()), "");

    writeFileBytes(dir_ / "cwd" / "USER05.KTQ", "");
    EXPECT_EQ(existFile("user05.ktq"), 1);
    EXPECT_EQ(existFile("USER0?.KTQ"), 1);
    EXPECT_EQ(existFile("USER1*.KTQ"), 0);
}

} // namespace
