// The game's message dialogs (plain, spoken and titled) answered in tests that drive the turn code
// directly: whenever the program waits with one of them up and nothing else could wake it, a click
// on its OK button, page by page. Any other wait fails the test as before. The texts shown stay in
// the backend's trace ("message NAME: TEXT", cp932).
#pragma once

#include <string>
#include <vector>

namespace qorv::test {

// From now until the backend is reset (every test starts fresh).
void answerMessageDialogs();
// The texts of the messages shown so far ("NAME: TEXT", or ": TEXT" without a heading; UTF-8), in
// order.
std::vector<std::string> shownMessages();

} // namespace qorv::test
