// Where the game keeps its settings: the file --ini or QORV_INI names, else the file beside the
// program (a build tree's), and a named file the game cannot write refused with the reason before
// anything runs. The game is linked into a folder of each case's own, so that the file beside it is
// the case's too.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "support/env_guard.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// The built game hard-linked (else copied) into the folder as qorv: run from there, the file beside
// it is the folder's.
void linkGameInto(const fs::path& dir) {
    std::error_code ec;
    fs::create_hard_link(fs::path(QORV_BIN_DIR) / "qorv", dir / "qorv", ec);
    if (ec) fs::copy_file(fs::path(QORV_BIN_DIR) / "qorv", dir / "qorv", ec);
    ASSERT_FALSE(ec) << ec.message();
}

// The files a run could write its settings to, each with the variables it sees; all under the case's
// folder, the player's configuration folder included.
struct Places {
    fs::path dir;
    fs::path beside; // the default of a game in a build tree
    fs::path option; // given with --ini
    fs::path env;    // given in QORV_INI
    fs::path config; // $XDG_CONFIG_HOME
};

Places placesFor(const std::string& name) {
    Places p;
    p.dir = qorv::test::testOutputDir() / "game_settings_file" / name;
    fs::remove_all(p.dir);
    fs::create_directories(p.dir / "dst");
    fs::create_directories(p.dir / "chosen");
    p.beside = p.dir / "qorv.ini";
    p.option = p.dir / "chosen/option.ini";
    p.env = p.dir / "chosen/variable.ini";
    p.config = p.dir / "config";
    return p;
}

// The game run with the arguments from a link in the case's folder, QORV_INI set to `variable`
// (unset when none), its standard error in `out`.
qorv::test::ToolRun runLinked(const Places& p, const std::vector<std::string>& args,
                              const std::optional<std::string>& variable) {
    const qorv::test::EnvGuard dst("QORV_DSTPATH", (p.dir / "dst").c_str());
    const qorv::test::EnvGuard config("XDG_CONFIG_HOME", p.config.c_str());
    const qorv::test::EnvGuard ini("QORV_INI", variable ? variable->c_str() : nullptr);
    return qorv::test::runTool(fs::relative(p.dir / "qorv", QORV_BIN_DIR).string(), args, true);
}

// A short run that ends as a logout ends it, writing its settings.
std::vector<std::string> signalledRun(const Places& p) {
    qorv::test::writeFileBytes(p.dir / "run.txt", "wait 500\nsignal TERM\n");
    return {"--headless", "--script", (p.dir / "run.txt").string()};
}

TEST(GameSettingsFile, TheNamedFileOrElseTheOneBesideTheProgramTakesTheSettings) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    enum class Where { Beside, Option, Env };
    struct Case {
        const char* name;
        bool option;
        std::optional<std::string> variable; // "ENV" for the case's own variable file
        Where expected;
    };
    const Case cases[] = {
        {"option", true, std::nullopt, Where::Option},        {"variable", false, "ENV", Where::Env},
        {"option_over_variable", true, "ENV", Where::Option}, {"neither", false, std::nullopt, Where::Beside},
        {"empty_variable", false, "", Where::Beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Places p = placesFor(c.name);
        ASSERT_NO_FATAL_FAILURE(linkGameInto(p.dir));
        std::vector<std::string> args = signalledRun(p);
        if (c.option) args.insert(args.begin(), {"--ini", p.option.string()});
        std::optional<std::string> variable = c.variable;
        if (variable == "ENV") variable = p.env.string();
        const auto run = runLinked(p, args, variable);

        EXPECT_EQ(run.exitCode, 0) << run.out;
        const fs::path expected = c.expected == Where::Option ? p.option
                                  : c.expected == Where::Env  ? p.env
                                                              : p.beside;
        EXPECT_NE(qorv::test::readFileBytes(expected).find("MAINPOSX="), std::string::npos) << expected;
        for (const fs::path& other : {p.beside, p.option, p.env}) {
            EXPECT_TRUE(other == expected || !fs::exists(other)) << other;
        }
        EXPECT_FALSE(fs::exists(p.config)) << "nothing in the configuration folder";
    }
}

// A named file the game cannot write ends the run with 2 before it starts, saying which file, where
// the name came from and why; nothing is written anywhere, and no folder is made for it.
TEST(GameSettingsFile, ANamedFileTheGameCannotWriteIsRefusedWithTheReason) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    struct Case {
        const char* name;
        const char* relative; // under the case's folder
        bool byVariable;
        const char* reason;
    };
    const Case cases[] = {
        {"missing_folder", "missing/qorv.ini", false, "No such file or directory"},
        {"a_folder", "chosen", false, "Is a directory"},
        {"under_a_file", "run.txt/qorv.ini", false, "Not a directory"},
        {"variable_missing_folder", "missing/qorv.ini", true, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Places p = placesFor(c.name);
        ASSERT_NO_FATAL_FAILURE(linkGameInto(p.dir));
        std::vector<std::string> args = signalledRun(p);
        const std::string named = (p.dir / c.relative).string();
        if (!c.byVariable) args.insert(args.begin(), {"--ini", named});
        const auto run = runLinked(p, args, c.byVariable ? std::optional<std::string>(named) : std::nullopt);

        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(named), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.byVariable ? "(QORV_INI)" : "(--ini)"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(p.dir / "missing"));
        EXPECT_FALSE(fs::exists(p.beside));
        EXPECT_FALSE(fs::exists(p.config));
        EXPECT_TRUE(fs::is_empty(p.dir / "dst")) << "the game never started";
    }
}

// The help shows the file a run would use; --ini is given once, with its file.
TEST(GameSettingsFile, TheHelpShowsTheNamedFileAndTheOptionTakesOneFile) {
    if (!fs::exists(fs::path(QORV_BIN_DIR) / "qorv")) QORV_MISSING("the game executable is not built");
    const Places p = placesFor("help");
    ASSERT_NO_FATAL_FAILURE(linkGameInto(p.dir));
    const auto help = runLinked(p, {"--ini", p.option.string(), "--help"}, p.env.string());
    EXPECT_EQ(help.exitCode, 0) << help.out;
    EXPECT_NE(help.out.find("settings   " + p.option.string() + "  (--ini FILE or QORV_INI)"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("--ini FILE"), std::string::npos) << help.out;
    EXPECT_FALSE(fs::exists(p.option)) << "the check leaves no file behind";

    EXPECT_EQ(runLinked(p, {"--help", "--ini"}, std::nullopt).exitCode, 2);
    EXPECT_EQ(
        runLinked(p, {"--ini", p.option.string(), "--ini", p.env.string(), "--help"}, std::nullopt).exitCode,
        2);
}

} // namespace
