// Starting a new game from a scenario file.
#pragma once

#include "platform/win/types.h"

int loadScenarioNo(int n);
