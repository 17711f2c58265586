// The rules every table of a running game keeps: numbers that name a record of another table, or an
// entry of an installed data file (a base's battle map), name one that exists, values with a cap
// stay under it, positions lie on the map. A load checks a save against them before the game is
// replaced, and the long campaign runs check the live game.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/types.h"

// The broken fields, in table order, up to limit of them (each "country 2 s-points 65535 past
// 3000" and the like); empty when every table keeps its rules. Reads only through indices it has
// checked first, so a damaged table raises no error report while it is looked at.
std::vector<std::string> brokenTableFields(std::size_t limit);
// The first of them, or empty.
std::string firstBrokenTableField();
