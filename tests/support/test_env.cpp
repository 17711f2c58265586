/*
 * Provides the per-program scratch folder and the file, folder and message-box helpers that the
 * tests share. HeadlessEnvironment::SetUp creates the folder under the system temporary directory,
 * names it from the process id and a random number, and points QORV_DSTPATH at its dst subfolder.
 * Every scratch helper builds paths under gScratch, so it relies on SetUp having run first. The
 * box helpers read the headless backend's message-box log and convert captions and texts from
 * CP932 to UTF-8.
 */
#include "support/test_env.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "shell/data_manifest.h"

namespace qorv::test {

namespace {
std::filesystem::path gScratch;
}

void HeadlessEnvironment::SetUp() {
    auto base = std::filesystem::temp_directory_path();
    // The process id together with a random number keeps test programs that run side by side from
    // sharing a folder.
    gScratch =
        base / ("qorv-test-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(gScratch / "dst");
    ::setenv("QORV_DSTPATH", (gScratch / "dst").c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
}

void HeadlessEnvironment::TearDown() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(gScratch, ec);
}

const std::filesystem::path& scratchRoot() {
    return gScratch;
}

std::filesystem::path makeScratchDir(const std::string& name) {
    auto dir = gScratch / name;
    std::error_code ec;
    // Anything an earlier run or test left under the same name is removed first, so the folder
    // returned is empty.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path testOutputDir() {
    // A run of its own may name its own folder, so that runs of one program side by side do not
    // write over each other's pictures.
    const char* own = std::getenv("QORV_TEST_OUTPUT_DIR");
    // An unset or empty variable falls back to the build-time QORV_TEST_OUTPUT_DIR.
    std::filesystem::path dir = own != nullptr && *own != '\0' ? own : QORV_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

platform::headless::HeadlessBackend& freshHeadless() {
    auto& b = platform::headless::backend();
    b.clearMessageBoxAnswers();
    b.clearMessageBoxLog();
    return b;
}

std::vector<std::string> shownBoxTexts() {
    std::vector<std::string> out;
    for (const auto& box : platform::headless::backend().messageBoxLog())
        out.push_back(cp932ToUtf8(box.text));
    return out;
}

void printShownBoxesAtExit() {
    // The hook returns the exit code it was given, so the process still ends with the game's code
    // after the line is printed.
    platform::setProcessExitHook([](int code) {
        std::string line = "boxes:";
        // A space separates the prefix from the first box, and " | " separates each later box.
        const char* between = " ";
        for (const auto& box : platform::headless::backend().messageBoxLog()) {
            line += between + cp932ToUtf8(box.caption) + ": " + cp932ToUtf8(box.text);
            between = " | ";
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        return code;
    });
}

std::vector<std::string> shownBoxCaptions() {
    std::vector<std::string> out;
    for (const auto& box : platform::headless::backend().messageBoxLog())
        out.push_back(cp932ToUtf8(box.caption));
    return out;
}

bool dataRequired() {
    const char* required = std::getenv("QORV_REQUIRE_DATA");
    // Any set value other than "0" counts as required.
    return required != nullptr && *required != 0 && std::string(required) != "0";
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent to create, so folders are made only when the path names one.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string writeDataManifest(const std::filesystem::path& folder) {
    std::string text;
    std::string error;
    // On failure the error text from building the manifest is returned and no file is written.
    if (!makeDataManifest(folder, text, error)) return error;
    writeFileBytes(folder / kDataManifestName, text);
    return {};
}

} // namespace qorv::test
