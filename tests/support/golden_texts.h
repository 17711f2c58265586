// Texts kept in the source tree that a run's digest must match line for line.
//
// A golden text lives in tests/<folder>/golden/<name>.txt. A test compares the digest it made with
// it and always writes the digest to the test output folder; on a difference it fails and lists the
// lines that changed. When a change is meant, run the test with QORV_UPDATE_GOLDEN=1: it then
// writes the new digest over the golden one (read the difference before committing it).
#pragma once

#include <string>

namespace qorv::test {

// The lines that differ between two texts, in order: "-N: line" for a line of want that got lacks,
// "+N: line" for one got has in its place (N the line's number in its own text), at most maxLines
// of them and a count of the rest. Empty when the texts are equal.
std::string changedLines(const std::string& want, const std::string& got, std::size_t maxLines = 60);

// Compares the text with tests/<folder>/golden/<name>.txt (a gtest failure with the changed
// lines), or replaces the golden text under QORV_UPDATE_GOLDEN=1.
void expectGoldenText(const std::string& text, const std::string& folder, const std::string& name);

} // namespace qorv::test
