// Shared test support: a headless world with private folders, message-box answers and a log.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"

namespace qorv::test {

// Sets up once per test program: a private temporary folder that becomes dstpath (QORV_DSTPATH)
// and the place for scratch files.
class HeadlessEnvironment : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;
};

// The program's scratch folder; removed when the program ends.
const std::filesystem::path& scratchRoot();

// A fresh, empty folder for one test.
std::filesystem::path makeScratchDir(const std::string& name);

// Where tests put files meant for a person to look at (PNG captures and the like).
std::filesystem::path testOutputDir();

// The headless backend with its answers and log reset: use at the start of a test that shows boxes.
platform::headless::HeadlessBackend& freshHeadless();

// The captions and texts of the boxes shown so far, converted to UTF-8.
std::vector<std::string> shownBoxTexts();
std::vector<std::string> shownBoxCaptions();

// Writes bytes to a file, making its folders.
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readFileBytes(const std::filesystem::path& path);

} // namespace qorv::test
