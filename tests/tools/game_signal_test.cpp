// The game ended from outside (a logout's SIGTERM, a shell's Ctrl+C) while a dialog is open: it
// ends at once, as its quit command ends it but without waiting for an answer, and writes its
// settings.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/game_script.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

TEST(GameSignal, TermAndIntEndTheGameWithADialogOpenAndWriteTheSettings) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    for (const char* name : {"TERM", "INT"}) {
        SCOPED_TRACE(name);
        const fs::path dir = qorv::test::makeScratchDir(std::string("game_signal_") + name);
        const fs::path ini = dir / "qorv.ini";
        // The quit question is open (from the file menu) when the signal comes: the game ends
        // without its answer. A shot a second later must never be taken: the game has ended by then.
        const std::string script = qorv::test::kOpeningLines +
                                   "key Alt+F\n"
                                   "wait 50\n"
                                   "key Up\n"
                                   "key Return\n"
                                   "wait 300\n"
                                   "shot asked.png\n"
                                   "signal " +
                                   name +
                                   "\n"
                                   "wait 1000\n"
                                   "shot late.png\n"
                                   "wait 60000\n";
        qorv::test::writeFileBytes(dir / "run.txt", script);
        setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
        const auto run =
            qorv::test::runTool("qorv", {"--ini", ini.string(), "--headless", "--script",
                                         (dir / "run.txt").string(), "--log", (dir / "run.log").string()});
        unsetenv("QORV_DSTPATH");

        // Without the signal the script would run out and the headless world would end with 3.
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(exists(dir / "asked.png"));
        EXPECT_FALSE(exists(dir / "late.png"));
        const std::string log = qorv::test::readFileBytes(dir / "run.log");
        EXPECT_NE(log.find("signal " + std::string(name)), std::string::npos) << log;
        // No question was asked on the way out.
        EXPECT_EQ(log.find("message box"), std::string::npos) << log;
        const std::string settings = qorv::test::readFileBytes(ini);
        EXPECT_NE(settings.find("MAINPOSX="), std::string::npos) << settings;
        EXPECT_NE(settings.find("MAINPOSY="), std::string::npos) << settings;
    }
}

// A signal that comes during a run of shots due at once ends the run before the next of them: the
// run takes none of the shots after it, however many are due. (The signal comes from the script
// after its fifth shot, as it would from outside while one is taken.)
TEST(GameSignal, TermAndIntEndARunOfBackToBackShotsBeforeItsNextShot) {
    const fs::path game = fs::path(QORV_BIN_DIR) / "qorv";
    if (!fs::exists(game)) QORV_MISSING("the game executable is not built");
    constexpr int kShots = 600;
    constexpr int kShotsBefore = 5;
    for (const char* name : {"TERM", "INT"}) {
        SCOPED_TRACE(name);
        const fs::path dir = qorv::test::makeScratchDir(std::string("game_signal_shots_") + name);
        std::string script = qorv::test::kOpeningLines;
        for (int i = 0; i < kShots; ++i) {
            if (i == kShotsBefore) script += std::string("signal ") + name + "\n";
            script += "shot s" + std::to_string(i) + ".png\n";
        }
        script += "wait 60000\n";
        qorv::test::writeFileBytes(dir / "run.txt", script);
        setenv("QORV_DSTPATH", (dir / "dst").c_str(), 1);
        const auto run =
            qorv::test::runTool("qorv", {"--ini", (dir / "qorv.ini").string(), "--headless", "--script",
                                         (dir / "run.txt").string(), "--log", (dir / "run.log").string()});
        unsetenv("QORV_DSTPATH");

        EXPECT_EQ(run.exitCode, 0) << run.out;
        int written = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            written += entry.path().extension() == ".png" ? 1 : 0;
        EXPECT_EQ(written, kShotsBefore) << "shots taken";
        const std::string log = qorv::test::readFileBytes(dir / "run.log");
        EXPECT_NE(log.find("signal " + std::string(name)), std::string::npos) << log;
    }
}

} // namespace
