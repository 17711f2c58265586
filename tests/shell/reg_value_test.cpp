/*
 * Checks RegValue, which opens one registry key when it is built and then reads or writes one
 * named value of a declared type through query() and set(). Each test starts and ends with a reset
 * registry, so values written under kTestKey are not seen by later tests. The tests cover reading
 * the install paths, how size and stored type are reported, short buffers, copying of the key and
 * value names, missing values, a failed open, and closing the key in the destructor.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/registry.h"
#include "shell/reg_value.h"

namespace {

constexpr const char* kTestKey = "SOFTWARE\\QorvTests\\RegValue";

class RegValueTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::resetRegistry(); }
    void TearDown() override { platform::resetRegistry(); }
};

TEST_F(RegValueTest, ReadsTheInstallPathsLikeTheStartUpReader) {
    for (const char* name : {"dstpath", "srcpath"}) {
        SCOPED_TRACE(name);
        RegValue value(HKEY_LOCAL_MACHINE, platform::gameRegistryKey(), name, REG_SZ);
        char buffer[261] = {};
        // The buffer holds 261 bytes but only 260 are offered, so a spare zero byte always ends
        // the string even if the value fills the offered space.
        DWORD size = 260;
        ASSERT_EQ(value.query(reinterpret_cast<BYTE*>(buffer), &size), static_cast<LONG>(ERROR_SUCCESS));
        EXPECT_EQ(value.type(), REG_SZ);
        const std::string expected = utf8ToCp932(std::string(name) == "dstpath" ? platform::defaultDstPath()
                                                                                : platform::defaultSrcPath());
        EXPECT_EQ(std::string(buffer), expected);
        // The reported size includes the terminating zero, so a path of 10 characters gives a size
        // of 11.
        EXPECT_EQ(size, expected.size() + 1);
    }
}

TEST_F(RegValueTest, SetValuesReadBackWithTheirTypeAndSize) {
    const std::vector<BYTE> data = {1, 2, 3, 0, 5};
    {
        RegValue writer(HKEY_CURRENT_USER, kTestKey, "Blob", REG_BINARY);
        ASSERT_EQ(writer.set(data.data(), static_cast<DWORD>(data.size())), static_cast<LONG>(ERROR_SUCCESS));
    }
    // A second object of another type reads it from a newly opened key and learns the stored type.
    RegValue reader(HKEY_CURRENT_USER, kTestKey, "blob", REG_SZ);
    BYTE small[2] = {};
    DWORD size = sizeof small;
    // A 2-byte buffer is too small for the 5 stored bytes, so the call fails with ERROR_MORE_DATA
    // and sets size to the 5 bytes needed. The name "blob" still finds "Blob", so value names must
    // match without regard to case.
    EXPECT_EQ(reader.query(small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, data.size());

    // The buffer is prefilled with 0xEE so that only the first size bytes are compared and a short
    // read cannot match by accident.
    std::vector<BYTE> buffer(8, 0xEE);
    size = static_cast<DWORD>(buffer.size());
    ASSERT_EQ(reader.query(buffer.data(), &size), static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_EQ(reader.type(), REG_BINARY);
    ASSERT_EQ(size, data.size());
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), data);
}

TEST_F(RegValueTest, KeepsItsOwnCopiesOfTheNames) {
    char subKey[64];
    char name[16];
    std::strcpy(subKey, kTestKey);
    std::strcpy(name, "Mode");
    RegValue value(HKEY_CURRENT_USER, subKey, name, REG_SZ);
    // The caller's arrays are overwritten after construction, yet set() below must still write
    // kTestKey\Mode, which is then read back through a fresh object.
    std::strcpy(subKey, "elsewhere");
    std::strcpy(name, "Other");

    const char text[] = "night";
    ASSERT_EQ(value.set(reinterpret_cast<const BYTE*>(text), sizeof text), static_cast<LONG>(ERROR_SUCCESS));
    RegValue check(HKEY_CURRENT_USER, kTestKey, "Mode", REG_SZ);
    char buffer[16] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(check.query(reinterpret_cast<BYTE*>(buffer), &size), static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_STREQ(buffer, "night");
}

TEST_F(RegValueTest, MissingValueReportsTheRegistryCodeAndLeavesTheBuffer) {
    RegValue value(HKEY_LOCAL_MACHINE, platform::gameRegistryKey(), "nosuchvalue", REG_SZ);
    char buffer[8] = "keep";
    DWORD size = sizeof buffer;
    EXPECT_EQ(value.query(reinterpret_cast<BYTE*>(buffer), &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_STREQ(buffer, "keep");
    // A failed query leaves type() at the type given to the constructor.
    EXPECT_EQ(value.type(), REG_SZ);
}

TEST_F(RegValueTest, AFailedOpenIsReportedByEveryCallAndNothingIsClosed) {
    // This handle is not a valid root key, so the open fails, key() stays null and openResult()
    // holds the error.
    const HKEY bogusRoot = reinterpret_cast<HKEY>(std::uintptr_t{0x7777});
    RegValue value(bogusRoot, kTestKey, "x", REG_SZ);
    EXPECT_EQ(value.key(), nullptr);
    EXPECT_NE(value.openResult(), static_cast<LONG>(ERROR_SUCCESS));

    char buffer[8] = "keep";
    DWORD size = sizeof buffer;
    EXPECT_EQ(value.query(reinterpret_cast<BYTE*>(buffer), &size), value.openResult());
    // query() returns the open error without touching size or the buffer.
    EXPECT_EQ(size, sizeof buffer);
    EXPECT_EQ(value.set(reinterpret_cast<const BYTE*>("a"), 2), value.openResult());
}

TEST_F(RegValueTest, TheKeyIsClosedWhenTheObjectGoes) {
    HKEY key = nullptr;
    {
        RegValue value(HKEY_CURRENT_USER, kTestKey, "x", REG_SZ);
        key = value.key();
        ASSERT_NE(key, nullptr);
        DWORD size = 0;
        // While the object lives the handle is open: the unwritten value gives
        // ERROR_FILE_NOT_FOUND, not ERROR_INVALID_HANDLE.
        EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, &size),
                  static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    }
    DWORD size = 0;
    // The same handle is invalid once the object is gone, which shows that the destructor closed
    // it.
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_INVALID_HANDLE));
}

} // namespace
