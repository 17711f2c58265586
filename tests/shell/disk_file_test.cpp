/*
 * Tests how DiskFile reacts to failed file calls in the headless backend. Each test writes a
 * ten-byte file "0123456789", opens it by its CP932 name and uses failNextFileCalls to make chosen
 * reads, writes or seeks fail. It also queues answers for the message boxes, then checks the bytes
 * returned, the box texts, errorState and isFileError. A retry answer repeats the failed call,
 * while abort or ignore close the file at once. The fixture takes the open-handle count after
 * setup, and its destructor expects the same count, so every test also checks that no handle stays
 * open.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/win/message_box.h"
#include "shell/data_files.h"
#include "shell/disk_file.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::readFileBytes;
using qorv::test::shownBoxTexts;
using qorv::test::writeFileBytes;

// Converts the path's string with utf8ToCp932, the form every file name passed to DiskFile here
// takes.
std::string cp(const fs::path& p) {
    return utf8ToCp932(p.string());
}

class DiskFileTest : public ::testing::Test {
  protected:
    // The scratch directory is named after the running test, so tests never share files. Leftover
    // faults are cleared before the entry file is written.
    DiskFileTest()
        : dir_(qorv::test::makeScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        qorv::test::freshHeadless();
        platform::clearFileFaults();
        writeFileBytes(dir_ / "ENTRY.KTQ", "0123456789");
        name_ = cp(dir_ / "ENTRY.KTQ");
        // Taken last, after the fixture's own file work, so the baseline counts only handles that
        // existed before the test body.
        handlesBefore_ = platform::openFileHandleCount();
    }
    // Runs after every test body, so each test also asserts that DiskFile released its handle.
    ~DiskFileTest() override {
        EXPECT_EQ(platform::openFileHandleCount(), handlesBefore_) << "a handle was left open";
        platform::clearFileFaults();
    }

    fs::path dir_;
    std::string name_;
    std::size_t handlesBefore_ = 0;
};

TEST_F(DiskFileTest, AReadThatFailsOnceSucceedsOnRetryAndLeavesNoError) {
    DiskFile file;
    ASSERT_EQ(file.openReadFile(name_.c_str()), 1);
    // Offset 2 from origin 0, so the four bytes read next are "2345".
    ASSERT_EQ(file.seekFile(2, 0), 1);
    platform::failNextFileCalls(platform::FileCall::Read, 1, ERROR_READ_FAULT);
    // The single queued IDRETRY answers the box that the one injected read failure raises, and the
    // repeated read then succeeds.
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    char buffer[4] = {};
    EXPECT_EQ(file.readFileData(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "2345");
    // A retried failure leaves no error behind, so isFileError stays 0.
    EXPECT_EQ(file.isFileError(), 0);
    EXPECT_EQ(shownBoxTexts(), std::vector<std::string>{"リードエラー"});
    EXPECT_EQ(file.closeFile(), 1);
}

TEST_F(DiskFileTest, AbortOrIgnoreClosesTheFileAndEveryLaterStepDoesNothing) {
    struct Case {
        int answer;
        std::int8_t state;
    };
    // Each answer is paired with the error state it must leave: IDABORT gives kAborted and
    // IDIGNORE gives kIgnored.
    for (const Case& c : {Case{IDABORT, DiskFile::kAborted}, Case{IDIGNORE, DiskFile::kIgnored}}) {
        SCOPED_TRACE(c.answer);
        qorv::test::freshHeadless().queueMessageBoxAnswer(c.answer);
        DiskFile file;
        ASSERT_EQ(file.openReadFile(name_.c_str()), 1);
        platform::failNextFileCalls(platform::FileCall::Read, 1, ERROR_READ_FAULT);
        char buffer[4] = {};
        // After abort or ignore the read returns 0 bytes, not a partial count.
        EXPECT_EQ(file.readFileData(buffer, 4), 0u);
        EXPECT_EQ(file.errorState(), c.state);
        EXPECT_EQ(platform::openFileHandleCount(), handlesBefore_); // closed at once
        EXPECT_EQ(file.seekFile(0, 0), 0);
        EXPECT_EQ(file.readFileData(buffer, 4), 0u);
        EXPECT_EQ(file.closeFile(), 0); // the owner's own close finds nothing to close
        EXPECT_EQ(file.isFileError(), 1);
        EXPECT_EQ(shownBoxTexts().size(), 1u); // the later steps asked nothing
    }
}

TEST_F(DiskFileTest, ATruncatedFileIsAReadErrorThatStopsWhenThePlayerStopsRetrying) {
    DiskFile file;
    ASSERT_EQ(file.openReadFile(name_.c_str()), 1);
    // Only four bytes lie after offset 6, so each eight-byte read falls short and counts as a read
    // error.
    ASSERT_EQ(file.seekFile(6, 0), 1);
    // Two retries, then the box's first answer (abort): three boxes, no endless loop.
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    platform::headless::backend().queueMessageBoxAnswer(IDRETRY);
    char buffer[8] = {};
    EXPECT_EQ(file.readFileData(buffer, 8), 0u);
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{"リードエラー", "リードエラー", "リードエラー"}));
    EXPECT_EQ(file.errorState(), DiskFile::kAborted);
}

TEST_F(DiskFileTest, MissingHandleAndMissingBufferAreReported) {
    struct Case {
        const char* label;
        bool open;
        bool write;
        const char* box;
    };
    // Without a handle, a read and a write both report a handle error. With a handle but a null
    // buffer, each reports its own read or write error.
    const Case cases[] = {
        {"read without handle", false, false, "ハンドルエラー"},
        {"write without handle", false, true, "ハンドルエラー"},
        {"read into nothing", true, false, "リードエラー"},
        {"write from nothing", true, true, "書き込みエラー"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qorv::test::freshHeadless().queueMessageBoxAnswer(IDIGNORE);
        DiskFile file;
        if (c.open) {
            ASSERT_EQ(file.openReadFile(name_.c_str()), 1);
        }
        if (c.write) {
            EXPECT_EQ(file.writeFileData(nullptr, 4), 0);
        } else {
            EXPECT_EQ(file.readFileData(nullptr, 4), 0u);
        }
        EXPECT_EQ(shownBoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(file.isFileError(), 1);
    }
}

// The file is first seeded with "old", so the test can see when a write actually reaches the
// target.
TEST_F(DiskFileTest, AWrittenFileReplacesItsTargetOnlyWhenNoErrorWasRecorded) {
    writeFileBytes(dir_ / "OUT.KTQ", "old");
    std::string out = cp(dir_ / "OUT.KTQ");
    {
        DiskFile file;
        ASSERT_EQ(file.createWriteFile(out.c_str()), 1);
        platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL);
        qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
        // After a retried disk-full failure the write reports 1, yet the target still holds "old"
        // until closeFile.
        EXPECT_EQ(file.writeFileData("new", 3), 1);
        EXPECT_EQ(readFileBytes(dir_ / "OUT.KTQ"), "old");
        EXPECT_EQ(file.closeFile(), 1);
        EXPECT_EQ(readFileBytes(dir_ / "OUT.KTQ"), "new");
    }
    {
        DiskFile file;
        EXPECT_EQ(file.createWriteFile(out.c_str()), 1);
        EXPECT_EQ(file.writeFileData("par", 3), 1);
        platform::failNextFileCalls(platform::FileCall::Write, 1, ERROR_DISK_FULL);
        qorv::test::freshHeadless().queueMessageBoxAnswer(IDIGNORE);
        // An ignored write failure returns 0 and records the error. closeFile then returns 0 and
        // does not replace the target, so "new" survives.
        EXPECT_EQ(file.writeFileData("tial", 4), 0);
        EXPECT_EQ(file.closeFile(), 0);
    }
    EXPECT_EQ(readFileBytes(dir_ / "OUT.KTQ"), "new");
    // Neither the failed write nor the good one leaves a file named after the target plus ".tmp".
    EXPECT_FALSE(fs::exists(dir_ / "OUT.KTQ.tmp"));

    qorv::test::freshHeadless().queueMessageBoxAnswer(IDIGNORE);
    DiskFile nowhere;
    // The folder does not exist, so createWriteFile fails. With IDIGNORE answered, the box's text
    // is the file name itself.
    std::string bad = cp(dir_ / "no" / "such" / "FOLDER.KTQ");
    EXPECT_EQ(nowhere.createWriteFile(bad.c_str()), 0);
    EXPECT_EQ(nowhere.errorState(), DiskFile::kIgnored);
    EXPECT_EQ(cp932ToUtf8(platform::headless::backend().messageBoxLog().back().text), cp932ToUtf8(bad));
}

TEST_F(DiskFileTest, AQuietOpenOfAMissingFileFailsWithoutABox) {
    // While this object lives, a failed open shows no box, returns 0 and leaves the handle at
    // INVALID_HANDLE_VALUE.
    QuietDiskErrors quiet;
    DiskFile file;
    const std::string missing = cp(dir_ / "MISSING.KTQ");
    EXPECT_EQ(file.openReadFile(missing.c_str()), 0);
    EXPECT_EQ(file.handle(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(shownBoxTexts().empty());
}

// DiskFile's destructor closes a handle that the owner never closed.
TEST_F(DiskFileTest, AFileTheOwnerForgotIsClosedWithTheObject) {
    {
        DiskFile file;
        ASSERT_EQ(file.openReadFile(name_.c_str()), 1);
        EXPECT_EQ(platform::openFileHandleCount(), handlesBefore_ + 1);
    }
    EXPECT_EQ(platform::openFileHandleCount(), handlesBefore_);
}

TEST_F(DiskFileTest, ASeekThatFailsIsRetriedWhileThePlayerAsks) {
    DiskFile file;
    ASSERT_EQ(file.openReadFile(name_.c_str()), 1);
    // Two injected seek failures each raise a box, and each queued IDRETRY answers one of them.
    platform::failNextFileCalls(platform::FileCall::Seek, 2, ERROR_INVALID_PARAMETER);
    qorv::test::freshHeadless().queueMessageBoxAnswer(IDRETRY);
    platform::headless::backend().queueMessageBoxAnswer(IDRETRY);
    // Origin 2 counts from the end: 10 - 3 gives offset 7, so the next byte read is '7'.
    EXPECT_EQ(file.seekFile(-3, 2), 1);
    char c = 0;
    EXPECT_EQ(file.readFileData(&c, 1), 1u);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(shownBoxTexts(), (std::vector<std::string>{"シークエラー", "シークエラー"}));
    EXPECT_EQ(file.closeFile(), 1);
}

} // namespace
