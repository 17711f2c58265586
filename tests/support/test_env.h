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
// For a death test whose process the game ends: as it ends, the boxes it showed are printed on
// standard error in one line, "boxes: CAPTION: TEXT | CAPTION: TEXT" (UTF-8), for the test's pattern.
void printShownBoxesAtExit();

// Whether the build must hold all a test needs: the data tree, the game program, the prepared saves,
// the fonts and tools installed (QORV_REQUIRE_DATA set, as test.sh and so CI do).
bool dataRequired();

// Writes bytes to a file, making its folders.
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readFileBytes(const std::filesystem::path& path);

// Writes the manifest of a data folder a test made, as the content build writes one for its tree:
// the game holds the folder's files against it and names a folder without one as damaged. The
// empty text when done, else why not.
std::string writeDataManifest(const std::filesystem::path& folder);

} // namespace qorv::test

// Ends the test when something it needs (`what`, a text saying what is missing) is not there: a skip
// in a developer's partial build, a failure under QORV_REQUIRE_DATA, so that a full run never passes
// a test that did not run.
#define QORV_MISSING(what)                                                                                   \
    do {                                                                                                     \
        if (::qorv::test::dataRequired())                                                                    \
            GTEST_FAIL() << (what) << " (a test.sh run, QORV_REQUIRE_DATA set, needs it)";                   \
        else                                                                                                 \
            GTEST_SKIP() << (what);                                                                          \
    } while (false)
