// The strategic map mode's own state between its phases.
#pragma once

#include "platform/win/types.h"

void setStrNewGameFlag();
