/*
 * Compares a text with a golden text in the source tree line for line and reports the changed
 * lines as a short difference. linesOf splits a text at newlines, changedLines diffs two texts
 * through a longest-common-subsequence table, and expectGoldenText writes the text to the test
 * output folder, then either overwrites the golden file under QORV_UPDATE_GOLDEN=1 or fails with
 * changedLines' listing.
 */
#include "support/golden_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/test_env.h"

namespace qorv::test {

namespace {

// A trailing newline adds no empty last line, so "a\nb\n" and "a\nb" both give two lines, an empty
// text gives none, and "a\n\nb" keeps its empty middle line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

bool updating() {
    const char* update = std::getenv("QORV_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

} // namespace

std::string changedLines(const std::string& want, const std::string& got, std::size_t maxLines) {
    const std::vector<std::string> a = linesOf(want);
    const std::vector<std::string> b = linesOf(got);
    // The longest common subsequence of lines, so that one inserted line shows as one line and not
    // as every line after it.
    const std::size_t n = a.size(), m = b.size();
    // common[i][j] holds the length of the longest common subsequence of a[i..] and b[j..]; the
    // extra row and column of zeros stand for the end of either text.
    std::vector<std::vector<std::uint32_t>> common(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] =
                a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    std::size_t shown = 0, hidden = 0;
    auto add = [&](char sign, std::size_t line, const std::string& text) {
        // Once maxLines lines are listed the rest are only counted, so with maxLines 0 the output
        // is only the count line.
        if (shown == maxLines) {
            ++hidden;
            return;
        }
        ++shown;
        out += sign + std::to_string(line + 1) + ": " + text + "\n";
    };
    std::size_t i = 0, j = 0;
    // The walk follows the table: equal lines are passed together, a line of got is listed as
    // added only when passing it keeps strictly more in common, and ties remove from want first,
    // so a replaced line shows its - line before its + line.
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] > common[i + 1][j])) {
            add('+', j, b[j]);
            ++j;
        } else {
            add('-', i, a[i]);
            ++i;
        }
    }
    if (hidden != 0) out += "… and " + std::to_string(hidden) + " more changed lines\n";
    return out;
}

void expectGoldenText(const std::string& text, const std::string& folder, const std::string& name) {
    const std::string file = name + ".txt";
    const std::filesystem::path seen = testOutputDir() / file;
    writeFileBytes(seen, text);
    const std::filesystem::path golden =
        std::filesystem::path(QORV_SOURCE_DIR) / "tests" / folder / "golden" / file;
    // Update mode makes the golden folder when it is missing and skips the comparison.
    if (updating()) {
        std::filesystem::create_directories(golden.parent_path());
        writeFileBytes(golden, text);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(golden))
        << golden << " is missing: run the test with QORV_UPDATE_GOLDEN=1";
    const std::string want = readFileBytes(golden);
    const std::string changed = changedLines(want, text);
    EXPECT_TRUE(changed.empty()) << name << " differs from " << golden
                                 << " (- golden, + this run; the run's digest: " << seen << "):\n"
                                 << changed;
}

} // namespace qorv::test
