// The log of a headless run: opened without waiting, refused with why where it cannot be written,
// and written whole through a pipe whose reader takes it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/backend/log_file.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Paths a log cannot be opened at: each is refused at once (a named pipe with no reader is not
// waited on), and says why.
TEST(LogFile, APathThatCannotTakeALogIsRefusedAtOnceWithWhy) {
    const fs::path dir = qorv::test::makeScratchDir("log_file_refused");
    struct Case {
        const char* what;
        const char* path; // in the test's folder
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a named pipe that nobody reads", "pipe",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "a named pipe that nobody reads"},
        {"a folder", "folder", [](const fs::path& p) { fs::create_directories(p); }, "Is a directory"},
        {"in a folder that does not exist", "missing/run.log", [](const fs::path&) {},
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir / c.path;
        c.make(path);
        platform::LogFile log;
        std::string why;
        EXPECT_FALSE(log.open(path, why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(log.isOpen());
        EXPECT_FALSE(log.writeAndClose("text\n", why)) << "a log not opened takes nothing";
    }
}

// A regular file is emptied as the log opens and holds the whole text once written; a pipe with a
// reader carries it whole; a full disk and a reader gone are said, and neither ends the program.
TEST(LogFile, TheLogIsWrittenWholeOrItsFailureSaid) {
    const fs::path dir = qorv::test::makeScratchDir("log_file_written");
    const std::string text(20000, 'x');
    {
        qorv::test::writeFileBytes(dir / "run.log", "an older run's log, longer than nothing");
        platform::LogFile log;
        std::string why;
        ASSERT_TRUE(log.open(dir / "run.log", why)) << why;
        EXPECT_EQ(qorv::test::readFileBytes(dir / "run.log"), "") << "emptied as it opens";
        EXPECT_TRUE(log.writeAndClose(text, why)) << why;
        EXPECT_EQ(qorv::test::readFileBytes(dir / "run.log"), text);
        EXPECT_FALSE(log.isOpen());
    }
    // A named pipe with a reader (its read end, opened without waiting), and the log opened on it.
    const auto pipeWithReader = [&dir](const char* name, platform::LogFile& log) {
        const fs::path fifo = dir / name;
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        std::string why;
        EXPECT_TRUE(log.open(fifo, why)) << why;
        return reader;
    };
    {
        // A reader that reads the pipe after the write: the text fits in the pipe.
        platform::LogFile log;
        const int reader = pipeWithReader("pipe", log);
        ASSERT_GE(reader, 0);
        std::string why;
        EXPECT_TRUE(log.writeAndClose("the run's lines\n", why)) << why;
        char got[64] = {};
        EXPECT_EQ(::read(reader, got, sizeof got), 16);
        EXPECT_EQ(std::string(got), "the run's lines\n");
        ::close(reader);
    }
    {
        platform::LogFile log;
        const int reader = pipeWithReader("pipe-gone", log);
        ASSERT_GE(reader, 0);
        ::close(reader);
        std::string why;
        EXPECT_FALSE(log.writeAndClose(text, why));
        EXPECT_EQ(why, "Broken pipe");
    }
    if (fs::exists("/dev/full")) {
        platform::LogFile log;
        std::string why;
        ASSERT_TRUE(log.open("/dev/full", why)) << why;
        EXPECT_FALSE(log.writeAndClose(text, why));
        EXPECT_EQ(why, "No space left on device");
    }
}

} // namespace
