// The error boxes the headless backend showed (captioned "ERROR", or with the stop icon: a range
// check, a data file that would not read), kept apart from its box log: neither clearing that log
// nor the backend's reset forgets them, only forgetErrorBoxes(), so that their reader (the tests'
// check that no error box goes unnoticed) sees every one shown since it last looked.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::headless {

bool isErrorBox(const MessageBoxRequest& request);
const std::vector<MessageBoxRequest>& errorBoxLog();
// Forgets the error boxes from the index on (all of them by default).
void forgetErrorBoxes(std::size_t from = 0);

} // namespace platform::headless
