/*
 * Runs the reder tool as a separate process and checks it through its exit codes and output. The
 * first test packs five inputs with the c command, extracts them with x and lists them with t.
 * Each input is chosen so that a particular method shows up in the listing. The second test feeds
 * the tool bad command lines and bad files and expects 2 for a usage error and 1 for a file that
 * cannot be read or made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"
#include "tool_runner.h"

namespace {

using qorv::test::runTool;

TEST(RederToolTest, PacksExtractsAndListsInputsUnchanged) {
    const auto dir = qorv::test::makeScratchDir("reder_tool");
    // Byte i is i*131+7 kept to its low eight bits (0→7, 1→138, 2→13). Because 131 is odd, any 256
    // neighbouring bytes are all different, so the input has no runs to pack.
    std::string noise(500, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 131 + 7);
    std::string words;
    // 600 bytes: the pair 01 02 repeated 150 times, then 03 04 repeated 150 times.
    for (int i = 0; i < 300; ++i)
        words += i < 150 ? std::string("\x01\x02", 2) : std::string("\x03\x04", 2);
    std::string byteRuns;
    // 50 runs of five equal bytes cycling through 'a'..'t', 250 bytes in all.
    for (int i = 0; i < 50; ++i)
        byteRuns += std::string(5, static_cast<char>('a' + i % 20));
    const struct {
        const char* file;
        std::string bytes;
        const char* method;
    } inputs[] = {
        {"noise.bin", noise, "stored"},  {"zeros.bin", std::string(4000, '\0'), "words"},
        {"empty.bin", "", "stored"},     {"words.bin", words, "words"},
        {"runs.bin", byteRuns, "bytes"},
    };
    const auto container = (dir / "OUT.KTQ").string();
    std::vector<std::string> args = {"c", container};
    for (const auto& in : inputs) {
        qorv::test::writeFileBytes(dir / in.file, in.bytes);
        args.push_back((dir / in.file).string());
    }
    auto pack = runTool("reder", args);
    ASSERT_EQ(pack.exitCode, 0);

    auto extract = runTool("reder", {"x", container, (dir / "out").string()});
    ASSERT_EQ(extract.exitCode, 0);
    // Extracted entries are named by their position in the c command line, from 0000.bin to
    // 0004.bin, so the comparison depends on the order of inputs.
    for (std::size_t n = 0; n < std::size(inputs); ++n) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "%04zu.bin", n);
        EXPECT_EQ(qorv::test::readFileBytes(dir / "out" / leaf), inputs[n].bytes) << inputs[n].file;
    }
    // A sixth name must not exist, so the container holds exactly the five entries.
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "0005.bin"));

    auto list = runTool("reder", {"t", container});
    ASSERT_EQ(list.exitCode, 0);
    std::istringstream lines(list.out);
    std::string line;
    std::getline(lines, line); // heading
    for (std::size_t n = 0; n < std::size(inputs); ++n) {
        ASSERT_TRUE(std::getline(lines, line)) << n;
        std::istringstream fields(line);
        std::size_t index, unpacked, packed;
        std::string method;
        // Each row reads as index, method, unpacked size and packed size, separated by white
        // space.
        fields >> index >> method >> unpacked >> packed;
        EXPECT_EQ(index, n);
        EXPECT_EQ(method, inputs[n].method) << inputs[n].file;
        EXPECT_EQ(unpacked, inputs[n].bytes.size());
        // Only packed entries must shrink; a stored entry may come out as large as its input.
        if (method != "stored") {
            EXPECT_LT(packed, unpacked);
        }
    }
    // After the five rows the listing must end.
    EXPECT_FALSE(std::getline(lines, line));
}

TEST(RederToolTest, ExitCodesTellUsageFromBadFiles) {
    const auto dir = qorv::test::makeScratchDir("reder_tool_errors");
    qorv::test::writeFileBytes(dir / "plain.txt", "not a container");
    // A container whose only entry claims data past the end of the file.
    std::string damaged("REDER Ver1.00\0\0\0\x01\0\0\0", 20);
    damaged += std::string("\x02\0\0\0\x10\0\0\0\x10\0\0\0\x24\0\0\0", 16);
    damaged += "short";
    qorv::test::writeFileBytes(dir / "damaged.KTQ", damaged);
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {"no command", {}, 2},
        {"unknown command", {"z", "file"}, 2},
        {"list without file", {"t"}, 2},
        {"create without inputs", {"c", (dir / "x.KTQ").string()}, 2},
        {"missing container", {"t", (dir / "absent.KTQ").string()}, 1},
        {"not a container", {"t", (dir / "plain.txt").string()}, 1},
        {"damaged entry listed", {"t", (dir / "damaged.KTQ").string()}, 1},
        {"damaged entry extracted", {"x", (dir / "damaged.KTQ").string(), (dir / "out").string()}, 1},
        {"missing input", {"c", (dir / "y.KTQ").string(), (dir / "absent.bin").string()}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE puts the case name on any failure, because all cases run through this one
        // line.
        EXPECT_EQ(runTool("reder", c.args).exitCode, c.code);
    }
    // A failed create leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "y.KTQ"));
}

} // namespace
