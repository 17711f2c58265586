/*
 * Tests for the registry functions on the game's key: srcpath and dstpath come from QORV_SRCPATH
 * and QORV_DSTPATH, or else from the program's location and the data home, always with a trailing
 * slash. The fixture resets the registry and opens the game key before each test and resets it
 * again afterwards, so values set in one test do not reach the next. EnvGuard holds each
 * environment change only for its scope, and query reads a string value and checks its type and
 * size on the way.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "platform/sys/registry.h"
#include "support/env_guard.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

using qorv::test::EnvGuard;

// SetUp opens or creates the game's key into key_, and TearDown closes it; both reset the registry
// so values set by a test do not last.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::resetRegistry();
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, platform::gameRegistryKey(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  0);
    }
    void TearDown() override {
        RegCloseKey(key_);
        platform::resetRegistry();
    }

    // Nonzero results come back as "error N". A success must be REG_SZ, with the reported size
    // counting the closing NUL; the CP932 value is returned as UTF-8.
    std::string query(const char* name) {
        char buffer[1024];
        DWORD size = sizeof buffer;
        DWORD type = 0;
        LONG r = RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        if (r != 0) return "error " + std::to_string(r);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, std::strlen(buffer) + 1);
        return cp932ToUtf8(buffer);
    }

    HKEY key_ = nullptr;
};

TEST_F(RegistryTest, InstallPathsComeFromTheEnvironmentWithATrailingSlash) {
    auto dir = qorv::test::makeScratchDir("reg-env");
    EnvGuard src("QORV_SRCPATH", (dir / "src").c_str());
    EnvGuard dst("QORV_DSTPATH", (dir / "dst" / "deep").c_str());
    // Value names match regardless of case, and a trailing slash is added to the environment's
    // path.
    EXPECT_EQ(query("srcpath"), (dir / "src").string() + "/");
    EXPECT_EQ(query("DSTPATH"), (dir / "dst" / "deep").string() + "/");
    // Reading dstpath creates its folder.
    EXPECT_TRUE(fs::is_directory(dir / "dst" / "deep")); // made on demand
}

TEST_F(RegistryTest, WithoutOverridesThePathsFollowTheProgramAndTheDataHome) {
    auto dir = qorv::test::makeScratchDir("reg-default");
    // A null value leaves the variable unset, as the "neither" case below relies on.
    EnvGuard src("QORV_SRCPATH", nullptr);
    EnvGuard dst("QORV_DSTPATH", nullptr);
    EnvGuard xdg("XDG_DATA_HOME", dir.c_str());
    EXPECT_EQ(query("dstpath"), (dir / "qorv").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir / "qorv"));

    // The default srcpath is "data" beside the folder that holds the executable's folder, made
    // canonical when it exists.
    fs::path data = fs::canonical("/proc/self/exe").parent_path().parent_path() / "data";
    std::string expected =
        (fs::exists(data) ? fs::canonical(data) : fs::weakly_canonical(data)).string() + "/";
    EXPECT_EQ(query("srcpath"), expected);
}

// The data home is XDG_DATA_HOME when it is an absolute path, else under HOME; with neither there is
// no folder of the player's own, and the path is empty rather than a shared temporary folder.
TEST_F(RegistryTest, WithoutADataHomeTheSavesGoUnderHomeOrNowhere) {
    auto dir = qorv::test::makeScratchDir("reg-home");
    EnvGuard dst("QORV_DSTPATH", nullptr);
    const struct {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"HOME only", nullptr, dir.c_str(), (dir / ".local/share/qorv").string() + "/"},
        {"a relative XDG_DATA_HOME", "rel", dir.c_str(), (dir / ".local/share/qorv").string() + "/"},
        {"neither", nullptr, nullptr, ""},
        {"an empty HOME", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(platform::defaultDstPath(), c.expected);
    }
}

TEST_F(RegistryTest, QueriesReportSizesAndMissingValues) {
    EnvGuard src("QORV_SRCPATH", "/opt/qorv/data/");
    DWORD size = 0;
    DWORD type = 0;
    // With no buffer the call still succeeds and reports the size needed: 15 characters plus the
    // NUL.
    EXPECT_EQ(RegQueryValueExA(key_, "srcpath", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(size, std::string("/opt/qorv/data/").size() + 1);

    BYTE small[4] = {'x', 'x', 'x', 'x'};
    DWORD smallSize = sizeof small;
    // A buffer too small gives ERROR_MORE_DATA with the needed size, and none of the value is
    // copied.
    EXPECT_EQ(RegQueryValueExA(key_, "srcpath", nullptr, &type, small, &smallSize), ERROR_MORE_DATA);
    EXPECT_EQ(smallSize, size);
    EXPECT_EQ(small[0], 'x'); // nothing half-copied

    // 2 is ERROR_FILE_NOT_FOUND; once the key is closed, both querying it and closing it again
    // give 6, ERROR_INVALID_HANDLE.
    EXPECT_EQ(query("nosuchvalue"), "error 2");
    EXPECT_EQ(RegCloseKey(key_), 0);
    EXPECT_EQ(RegQueryValueExA(key_, "srcpath", nullptr, &type, nullptr, &size), 6);
    EXPECT_EQ(RegCloseKey(key_), 6);
    key_ = nullptr;
}

TEST_F(RegistryTest, SetValuesLastForTheRunAndKeyNamesIgnoreCase) {
    EnvGuard src("QORV_SRCPATH", "/from/env/");
    const char text[] = "/set/by/program/";
    // A set value overrides the environment for the rest of the run.
    ASSERT_EQ(RegSetValueExA(key_, "SrcPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              0);

    HKEY other = nullptr;
    DWORD disposition = 0;
    std::string lower = std::string("software\\tressolvin\\") + sj("ヴェルトラの艦隊kormine") + "\\1.0";
    // The same key path in other letter case opens the existing key; the swaps let query read
    // through that second handle.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, lower.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &other, &disposition),
              0);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    std::swap(other, key_);
    EXPECT_EQ(query("srcpath"), "/set/by/program/");
    std::swap(other, key_);
    RegCloseKey(other);

    HKEY fresh = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Elsewhere", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &fresh, &disposition),
              0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    DWORD size = 0;
    // The type and data pointers may be null.
    EXPECT_EQ(RegQueryValueExA(fresh, "srcpath", nullptr, nullptr, nullptr, &size), 2); // only the game's key
    RegCloseKey(fresh);
}

} // namespace
